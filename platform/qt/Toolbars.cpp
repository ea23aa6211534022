#include "platform/qt/Toolbars.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace lf::qt
{
namespace
{

// Qt names the overflow button of every toolbar so.
const char* const kOverflowButton = "qt_toolbar_ext_button";

QToolButton* OverflowOf(const QToolBar& toolbar)
{
    return toolbar.findChild<QToolButton*>(kOverflowButton, Qt::FindDirectChildrenOnly);
}

// A label's caption as the name of the control after it: "Set highlighted rows to:" names a list.
QString CaptionOfLabel(const QLabel& label)
{
    QString caption = label.text().remove(QLatin1Char('&')).trimmed();
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

bool HasLetterOrDigit(const QString& text)
{
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

// What a drop-down arrow drops down, kept on the arrow (OfferDropDownWithItsCommand).
class CDropDown final : public QObject
{
public:
    static constexpr const char* kName = "lf_dropDown";

    CDropDown(QAbstractButton& arrow, QAbstractButton& command, QMenu& menu, std::function<void()> prepare)
        : QObject(&arrow), m_Command(&command), m_Menu(&menu), m_Prepare(std::move(prepare))
    {
        setObjectName(QLatin1String(kName));
    }

    static CDropDown* Of(const QWidget* control)
    {
        return control ? dynamic_cast<CDropDown*>(
                             control->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
                       : nullptr;
    }

    QAbstractButton* Command() const { return m_Command; }

    // The command, then the menu's items got ready as the arrow gets them ready, but for one that names
    // the command again. The items stand in for the menu's own, which a menu shared by two arrows shows
    // otherwise for each.
    void Fill(QMenu& beside) const
    {
        beside.clear();
        if (!m_Command || !m_Menu)
            return;
        if (m_Prepare)
            m_Prepare();
        AddButton(beside, *m_Command, m_Command->text());
        beside.addSeparator();
        const QString name = QString(m_Command->text()).remove(QLatin1Char('&'));
        for (QAction* item : m_Menu->actions())
        {
            if (!item->isVisible() || QString(item->text()).remove(QLatin1Char('&')) == name)
                continue;
            if (item->isSeparator())
            {
                beside.addSeparator();
                continue;
            }
            QAction* standIn = beside.addAction(item->icon(), item->text());
            standIn->setEnabled(item->isEnabled());
            standIn->setCheckable(item->isCheckable());
            standIn->setChecked(item->isChecked());
            standIn->setToolTip(item->toolTip());
            standIn->setStatusTip(item->statusTip());
            // The menu gets ready again as it opens (a shared one for the arrow it opens for), so that the
            // item picked acts as the arrow's own would.
            connect(standIn, &QAction::triggered, item, [item] { item->trigger(); });
        }
    }

    // An item that clicks the button; the connection goes with the button.
    static void AddButton(QMenu& menu, QAbstractButton& button, const QString& caption)
    {
        QAction* item = menu.addAction(button.icon(), caption);
        item->setEnabled(button.isEnabled());
        item->setCheckable(button.isCheckable());
        item->setChecked(button.isChecked());
        item->setToolTip(button.toolTip());
        item->setStatusTip(button.statusTip());
        connect(item, &QAction::triggered, &button,
                [&button]
                {
                    if (button.isEnabled())
                        button.click();
                });
    }

private:
    QPointer<QAbstractButton> m_Command;
    QPointer<QMenu> m_Menu;
    std::function<void()> m_Prepare;
};

// The menu of the commands a narrow toolbar cut off, made afresh each time it opens so that it shows the
// row as it is: what is cut off, enabled, checked or chosen now.
class COverflowMenu final : public QObject
{
public:
    COverflowMenu(QToolBar& toolbar, QToolButton& overflow) : QObject(&toolbar), m_Toolbar(toolbar)
    {
        // Qt leaves the button out of the Tab chain; the keyboard reaches it after the row's last control.
        overflow.setFocusPolicy(Qt::TabFocus);
        const QList<QAction*> actions = toolbar.actions();
        for (auto it = actions.crbegin(); it != actions.crend(); ++it)
            if (QWidget* last = toolbar.widgetForAction(*it))
            {
                QWidget::setTabOrder(last, &overflow);
                break;
            }
        overflow.installEventFilter(this);
        // A toolbar that changes its size lays its row out anew: the menu of the old row closes.
        toolbar.installEventFilter(this);
        KeepEnabled(overflow);
    }

protected:
    // The overflow button's own handling opens out a row, which shows nothing outside a main window and
    // cannot show controls that live on the toolbar: it gets no press, click or key that would start it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_Toolbar)
        {
            const QEvent::Type type = event->type();
            if ((type == QEvent::Resize || type == QEvent::Hide) && m_pMenu && m_pMenu->isVisible())
                m_pMenu->close();
            return false;
        }
        // A button being destroyed is a QToolButton no more: its last events pass on.
        auto* overflow = qobject_cast<QToolButton*>(watched);
        if (overflow == nullptr)
            return false;
        switch (event->type())
        {
        case QEvent::EnabledChange:
            KeepEnabled(*overflow);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                Open(*overflow, false);
            return true;
        case QEvent::MouseButtonRelease:
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            switch (static_cast<QKeyEvent*>(event)->key())
            {
            case Qt::Key_Space:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Down:
            case Qt::Key_Select:
                if (event->type() == QEvent::KeyPress)
                    Open(*overflow, true);
                return true;
            default:
                return false;
            }
        default:
            return false;
        }
    }

private:
    // Qt disables the button of a row that cuts off only controls, which its own menu cannot offer.
    static void KeepEnabled(QToolButton& overflow)
    {
        if (overflow.testAttribute(Qt::WA_Disabled))
            overflow.setEnabled(true);
    }

    // The menu stays for the next opening: a command picked from it may run a modal window of its own
    // while the menu's item is still being triggered.
    void Open(QToolButton& overflow, bool byKeyboard)
    {
        if (!m_pMenu)
        {
            m_pMenu = new QMenu(&m_Toolbar);
            m_pMenu->setObjectName(QStringLiteral("m_OverflowMenu"));
        }
        QMenu* menu = m_pMenu;
        menu->clear();
        qDeleteAll(menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
        Fill(*menu);
        if (menu->isEmpty())
            return;
        menu->popup(PopupPlaceUnder(overflow));
        if (byKeyboard)
        {
            // Opened from the keyboard, the menu starts on its first usable item, as Down would choose it.
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &down);
        }
    }

    void Fill(QMenu& menu) const
    {
        QString previous; // the caption of the control before, cut off or not
        const QLabel* label = nullptr;
        const QList<QAction*> actions = m_Toolbar.actions();
        for (qsizetype at = 0; at < actions.size(); ++at)
        {
            QAction* action = actions[at];
            QWidget* control = m_Toolbar.widgetForAction(action);
            const QLabel* labelBefore = label;
            label = qobject_cast<const QLabel*>(control);
            if (!action->isVisible() || action->isSeparator() || !control)
                continue;
            const bool cutOff = !control->isVisibleTo(&m_Toolbar);
            if (!action->inherits("QWidgetAction"))
            {
                // A button the toolbar made for an action.
                if (cutOff)
                    AddAction(menu, *action, control);
                previous = action->text();
            }
            else if (auto* box = qobject_cast<QComboBox*>(control))
            {
                const QString name = labelBefore ? CaptionOfLabel(*labelBefore) : box->toolTip();
                if (cutOff)
                    AddList(menu, *box, name);
                previous = name;
            }
            else if (auto* button = qobject_cast<QAbstractButton*>(control))
            {
                // A drop-down arrow tied to its command offers the two as one entry, where the arrow is.
                if (CDropDown* dropDown = CDropDown::Of(button))
                {
                    if (cutOff)
                        AddDropDown(menu, *dropDown, *button);
                    previous = dropDown->Command() ? dropDown->Command()->text() : previous;
                    continue;
                }
                if (cutOff && DropsDownFor(actions, at, *button))
                {
                    previous = button->text();
                    continue;
                }
                // A bare drop-down arrow opens the menu of the command before it, and is named after it.
                const QString caption = HasLetterOrDigit(button->text()) || previous.isEmpty()
                                            ? button->text()
                                            : previous + QLatin1Char(' ') + button->text();
                if (cutOff)
                    AddButton(menu, *button, caption);
                previous = caption;
            }
        }
    }

    static void AddButton(QMenu& menu, QAbstractButton& button, const QString& caption)
    {
        CDropDown::AddButton(menu, button, caption);
    }

    // Whether the next control shown on the row after the one at the place is a drop-down arrow tied to
    // it, which offers the command with its menu.
    bool DropsDownFor(const QList<QAction*>& actions, qsizetype at, const QAbstractButton& command) const
    {
        for (qsizetype next = at + 1; next < actions.size(); ++next)
        {
            if (!actions[next]->isVisible() || actions[next]->isSeparator())
                continue;
            const CDropDown* dropDown = CDropDown::Of(m_Toolbar.widgetForAction(actions[next]));
            return dropDown && dropDown->Command() == &command;
        }
        return false;
    }

    // The command of a drop-down arrow with the arrow's menu beside it, made ready as it opens.
    static void AddDropDown(QMenu& menu, CDropDown& dropDown, QAbstractButton& arrow)
    {
        QAbstractButton* command = dropDown.Command();
        if (!command)
            return;
        QMenu* beside = menu.addMenu(command->icon(), command->text());
        beside->setEnabled(command->isEnabled() || arrow.isEnabled());
        beside->menuAction()->setToolTip(command->toolTip());
        beside->menuAction()->setStatusTip(command->statusTip());
        dropDown.Fill(*beside);
        connect(beside, &QMenu::aboutToShow, &dropDown, [beside, &dropDown] { dropDown.Fill(*beside); });
    }

    // Picking an entry chooses it in the list as the user's own choice would.
    static void AddList(QMenu& menu, QComboBox& box, const QString& name)
    {
        QMenu* entries = menu.addMenu(name);
        entries->setEnabled(box.isEnabled());
        entries->menuAction()->setToolTip(box.toolTip());
        entries->menuAction()->setStatusTip(box.statusTip());
        for (int index = 0; index < box.count(); ++index)
        {
            QAction* entry = entries->addAction(box.itemIcon(index), box.itemText(index));
            entry->setCheckable(true);
            entry->setChecked(index == box.currentIndex());
            // The connection goes with the list.
            connect(entry, &QAction::triggered, &box,
                    [&box, index]
                    {
                        if (!box.isEnabled() || index >= box.count())
                            return;
                        box.setCurrentIndex(index);
                        emit box.activated(index);
                        emit box.textActivated(box.itemText(index));
                    });
        }
    }

    // An action shows as itself; a button that carries a menu of its own brings that menu beside it,
    // headed by the button's command unless the menu offers that command under the same name already.
    static void AddAction(QMenu& menu, QAction& action, QWidget* button)
    {
        auto* toolButton = qobject_cast<QToolButton*>(button);
        if (!toolButton || !toolButton->menu() || action.menu<QMenu*>())
        {
            menu.addAction(&action);
            return;
        }
        QMenu* beside = menu.addMenu(action.icon(), action.text());
        beside->setEnabled(action.isEnabled());
        const QList<QAction*> own = toolButton->menu()->actions();
        const QString name = QString(action.text()).remove(QLatin1Char('&'));
        if (std::none_of(own.begin(), own.end(),
                         [&name](const QAction* item)
                         { return QString(item->text()).remove(QLatin1Char('&')) == name; }))
        {
            beside->addAction(&action);
            beside->addSeparator();
        }
        beside->addActions(own);
    }

    QToolBar& m_Toolbar;
    QMenu* m_pMenu = nullptr;
};

} // namespace

void KeepOverflowButtonVisible(QToolBar& toolbar)
{
    // Reached by Tab a button shows the focus as the edit fields do, a blue frame round it: a skin draws
    // its buttons flat, and a focused one drawn as an idle one leaves Space acting on a button the user
    // cannot see was chosen.
    const QString button = QStringLiteral("QToolButton#") + QLatin1String(kOverflowButton);
    const QString focus = QStringLiteral(":focus { border: 1px solid #3d7bd9; background-color: #dce8f8; }");
    toolbar.setStyleSheet(QStringLiteral("QToolButton") + focus + QLatin1Char(' ') + button +
                          QStringLiteral(" { padding: 0px; margin: 0px; border-radius: 0px; } ") + button +
                          focus);
}

std::vector<QWidget*> TabChainOf(const QToolBar& toolbar)
{
    std::vector<QWidget*> chain;
    for (QAction* action : toolbar.actions())
        if (QWidget* control = toolbar.widgetForAction(action))
            chain.push_back(control);
    if (QToolButton* overflow = OverflowOf(toolbar))
        chain.push_back(overflow);
    return chain;
}

void OfferCutOffCommandsInOverflow(QToolBar& toolbar)
{
    if (QToolButton* overflow = OverflowOf(toolbar))
        new COverflowMenu(toolbar, *overflow);
}

void OfferDropDownWithItsCommand(QAbstractButton& arrow, QAbstractButton& command, QMenu& menu,
                                 std::function<void()> prepare)
{
    delete arrow.findChild<QObject*>(QLatin1String(CDropDown::kName), Qt::FindDirectChildrenOnly);
    new CDropDown(arrow, command, menu, std::move(prepare));
}

bool IsOverflowButton(const QObject& widget)
{
    return widget.objectName() == QLatin1String(kOverflowButton) &&
           qobject_cast<const QToolBar*>(widget.parent());
}

QPoint PopupPlaceUnder(const QWidget& button)
{
    const QWidget* anchor = &button;
    if (!button.isVisible())
        if (const auto* toolbar = qobject_cast<const QToolBar*>(button.parentWidget()))
            if (const QToolButton* overflow = OverflowOf(*toolbar); overflow && overflow->isVisible())
                anchor = overflow;
    return anchor->mapToGlobal(QPoint(0, anchor->height()));
}

} // namespace lf::qt
