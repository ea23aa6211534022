/*
 * Shows the book tree as a popup under the book combo box and reports the node the user picks. The
 * combo box never opens its own list: showPopup places and shows the popup form instead, and its
 * event filter forwards keys to the tree while it is open. Each tree item carries its node's data
 * and image number in two user roles; the image number separates pickable nodes from folders,
 * which only expand. The pick is left as the tree's selection: hiding the popup calls OnClose, and
 * the owner then reads the pick with GetSelectedNode.
 */
#include "mainwindow/dialogs/TreeViewPopup.h"

#include "platform/qt/QtText.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using lf::qt::ToQString;
using lf::qt::ToStdString;

namespace
{

// A node is identified by the pair (data, image), so FindItem matches both roles.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

// When the desktop's theme lacks a name, the fallback icon given here is used, or an empty icon
// when there is none.
QIcon NodeIcon(int image)
{
    switch (image)
    {
    case kCreateNodeImage:
        return QIcon::fromTheme("document-new");
    case kBrowseNodeImage:
        return QIcon::fromTheme("document-open");
    case kFolderNodeImage:
        return QIcon::fromTheme("folder");
    case kExternalNodeImage:
        return QIcon::fromTheme("folder-remote", QIcon::fromTheme("folder"));
    default:
        return QIcon::fromTheme("x-office-document", QIcon::fromTheme("text-x-generic"));
    }
}

void AddNodes(QTreeWidget* tree, QTreeWidgetItem* parent, const std::vector<SBookTreeNode>& nodes)
{
    for (const SBookTreeNode& node : nodes)
    {
        // Top-level nodes go into the tree itself, children under their parent item; the recursion
        // adds each whole subtree depth first, keeping the input order.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, ToQString(node.text));
        item->setData(0, kDataRole, node.data);
        item->setData(0, kImageRole, node.image);
        item->setIcon(0, NodeIcon(node.image));
        AddNodes(tree, item, node.children);
    }
}

// Depth-first search of one subtree: the item itself, then each child in order. The first match
// wins, so a duplicate (data, image) pair finds the earliest one.
QTreeWidgetItem* FindItem(QTreeWidgetItem* item, std::int32_t data, int image)
{
    if (item->data(0, kDataRole).toInt() == data && item->data(0, kImageRole).toInt() == image)
        return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = FindItem(item->child(i), data, image))
            return found;
    return nullptr;
}

} // namespace

// Qt::Popup makes the form a top-level popup that closes on a click outside it, which reaches
// hideEvent like any other close.
TTreeViewPopupForm::TTreeViewPopupForm(QWidget* parent) : QWidget(parent, Qt::Popup)
{
    setObjectName("m_pTreeViewPopupForm");
    resize(283, 209);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pTreeView = new QTreeWidget(this);
    m_pTreeView->setObjectName("m_pTreeView");
    m_pTreeView->setHeaderHidden(true);
    m_pTreeView->setIndentation(19);
    m_pTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_pTreeView);
    // A click on a book, the create or the browse node picks it; folders only open and close.
    connect(m_pTreeView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { OnItemChosen(item); });
    // Activation by keyboard reaches the same handler as a click, so a node can be picked without
    // the mouse.
    connect(m_pTreeView, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { OnItemChosen(item); });
    // Switching to another application closes the tree, as a click elsewhere does.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state)
            {
                // Acts only while the popup is shown.
                if (state != Qt::ApplicationActive && isVisible())
                    close();
            });
}

void TTreeViewPopupForm::Fill(const CBookTree& tree)
{
    // Rebuilds the tree from scratch, opens every folder, and leaves nothing current or selected,
    // so GetSelectedNode answers false until the user picks or SelectNode marks a node.
    m_pTreeView->clear();
    AddNodes(m_pTreeView, nullptr, tree);
    m_pTreeView->expandAll();
    m_pTreeView->setCurrentItem(nullptr);
    m_pTreeView->clearSelection();
}

void TTreeViewPopupForm::Clear()
{
    m_pTreeView->clear();
}

bool TTreeViewPopupForm::GetSelectedNode(std::string& text, std::int32_t& data, int& image) const
{
    // Reports the first selected item. With nothing selected it returns false and leaves the
    // outputs untouched.
    const QList<QTreeWidgetItem*> selected = m_pTreeView->selectedItems();
    if (selected.isEmpty())
        return false;
    const QTreeWidgetItem* item = selected.front();
    text = ToStdString(item->text(0));
    data = item->data(0, kDataRole).toInt();
    image = item->data(0, kImageRole).toInt();
    return true;
}

bool TTreeViewPopupForm::SelectNode(std::int32_t data, int image)
{
    // Searches each top-level subtree in turn. On a match that item becomes the only selected one
    // and the current one; with no match it returns false and the selection stays as it was.
    for (int i = 0; i < m_pTreeView->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* item = FindItem(m_pTreeView->topLevelItem(i), data, image))
        {
            m_pTreeView->clearSelection();
            m_pTreeView->setCurrentItem(item);
            item->setSelected(true);
            return true;
        }
    return false;
}

void TTreeViewPopupForm::OnItemChosen(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Any image number above kBrowseNodeImage counts as a folder and is never picked.
    if (item->data(0, kImageRole).toInt() > kBrowseNodeImage)
    {
        // Folders only open and close; the tree stays up.
        item->setExpanded(!item->isExpanded());
        return;
    }
    // The chosen item becomes the only selection before the close, because the owner reads the
    // pick from the selection after OnClose.
    m_pTreeView->clearSelection();
    item->setSelected(true);
    close();
}

void TTreeViewPopupForm::hideEvent(QHideEvent* event)
{
    // Every way of hiding the popup ends here (a pick, Escape, a click outside, leaving the
    // application), so OnClose runs on each hide; it is skipped when unset.
    QWidget::hideEvent(event);
    if (OnClose)
        OnClose();
}

void TTreeViewPopupForm::keyPressEvent(QKeyEvent* event)
{
    // Escape closes without a choice.
    if (event->key() == Qt::Key_Escape)
    {
        // Clearing the selection first makes GetSelectedNode answer false, so the owner sees no
        // choice.
        m_pTreeView->clearSelection();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

TMyComboBox::TMyComboBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName("m_pBookComboBox");
    // Editable with a read-only line edit: the combo shows the book name as text that cannot be
    // typed into, and NoInsert keeps any text from becoming an item.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setReadOnly(true);
    // Filtering both the line edit and the combo itself catches presses on the text and keys at
    // whichever of the two has focus.
    lineEdit()->installEventFilter(this);
    installEventFilter(this);
    setToolTip("Book");
    setStatusTip("Choose the book to study.");
}

void TMyComboBox::showPopup()
{
    // Without a tree form nothing opens. The popup is the combo's width but at least 283 px, and
    // sits just under the combo in global coordinates.
    if (!m_pTreeForm)
        return;
    m_pTreeForm->resize(std::max(width(), 283), 209);
    m_pTreeForm->move(mapToGlobal(QPoint(0, height())));
    m_pTreeForm->show();
    m_pTreeForm->m_pTreeView->setFocus();
}

bool TMyComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the text opens the tree and is consumed, so the read-only text never takes a
    // caret or a selection.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
    {
        showPopup();
        return true;
    }
    // While the tree is open its keys go to the tree, and Enter and Space close it. A closed tree leaves
    // the keys to the combo: Tab and Shift+Tab move on, Enter goes to the panel, F4 and Alt+Down open the
    // tree; its text is read-only, so typing changes nothing.
    const bool open = m_pTreeForm && m_pTreeForm->isVisible();
    if (open && (watched == lineEdit() || watched == this) &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
    {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space))
            m_pTreeForm->close();
        else
        {
            // A new copy goes to the tree while the original is still being delivered to the
            // combo; sendEvent delivers it before the filter returns true, which stops the
            // original.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(m_pTreeForm->m_pTreeView, &copy);
        }
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void TMyComboBox::hidePopup()
{
    // Closes the tree only when it is shown, so repeated calls do nothing more.
    if (m_pTreeForm && m_pTreeForm->isVisible())
        m_pTreeForm->close();
}
