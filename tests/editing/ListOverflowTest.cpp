// The list window as narrow as a small screen makes it: each row of controls cuts commands off, and its
// overflow button offers every one of them in a menu, opened and walked by mouse and by keyboard.
#include "tests/editing/ListWindowTestSupport.h"

#include "interchange/ExchangeFormats.h"
#include "model/storage/Datastorage.h"
#include "platform/richtext/RichDocument.h"
#include "platform/sys/Clipboard.h"
#include "tests/support/qt/ScriptedDialogs.h"
#include "windows/ListPasteHost.h"
#include "windows/dialogs/MoveToTrashAskDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using lf::test::BookBuilder;

namespace
{

class NoParser final : public IListPasteHost
{
public:
    bool ParsePasteQuestion() override { return false; }
    lf::RichDocument& ScratchDocument() override { return scratch; }
    bool PasteClipboardIntoScratchEditor() override { return false; }
    lf::RichDocument scratch;
};

// Each control of the rows by the name its overflow item shows, and the chapter a list is set to.
const std::map<std::string, std::string> kCaptions = {
    {"m_CategoryList", "View Chapter"},
    {"m_RefilterBtn", "Refresh Rows"},
    {"m_RecordCategoryList", "Set highlighted rows to"},
    {"m_NewQuestion", "New"},
    {"m_UndoBtn", "Undo"},
    {"m_RedoBtn", "Redo"},
    {"m_CutBtn", "Cut"},
    {"m_CopyBtn", "Copy"},
    {"m_PasteBtn", "Paste"},
    {"m_DeleteRecordsBtn", "Delete Rows"},
    {"m_ReNumber_Btn", "Renumber"},
    {"m_pNormalizeAllFontSizeBtn", "Aa"},
    {"m_ClearTrush_Btn", "Empty Trash"},
    {"m_FindBtn", "Search"},
    {"m_SelectedChek", "Only Marked Question"},
};

// The drop-down arrows beside commands: cut off the row, a command and its arrow are one entry, the
// command first, then the arrow's menu.
constexpr const char* kArrows[] = {"m_NewQuestionMenuBtn", "m_CutDropDownBtn", "m_CopyDropDownBtn",
                                   "m_PasteDropDownBtn"};

class ListOverflowTest : public lf::test::ListWindowFixture
{
protected:
    ListOverflowTest()
    {
        lf::sys::SetClipboard(&clipboard);
        storage.SetExchangeFormats(formats.get());
    }
    ~ListOverflowTest() override
    {
        manager.SetListWindow(nullptr);
        list.reset();
        storage.SetExchangeFormats(nullptr);
        lf::sys::SetClipboard(nullptr);
    }

    static QToolButton* Overflow(QToolBar& bar)
    {
        return bar.findChild<QToolButton*>("qt_toolbar_ext_button", Qt::FindDirectChildrenOnly);
    }
    static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    static QAction* Item(QMenu& menu, const std::string& caption)
    {
        for (QAction* action : menu.actions())
            if (action->text().toStdString() == caption)
                return action;
        return nullptr;
    }
    static void CloseMenus()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // The window as narrow as the width, with the clipboard's services and the first two rows highlighted.
    void NarrowWithTwoRowsHighlighted(int width)
    {
        list->SetClipboardServices(&storage, &parser);
        list->setMinimumWidth(0);
        list->resize(width, 500);
        QApplication::setActiveWindow(list.get());
        QApplication::processEvents();
        Click(0, 0);
        Click(1, 0, Qt::ControlModifier);
    }

    // Opens the row's overflow by a click and clicks the item (and the entry of a list's submenu).
    static void PickByMouse(QToolButton& overflow, const std::string& caption, const QString& entry)
    {
        QTest::mouseClick(&overflow, Qt::LeftButton);
        QMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr) << caption;
        QAction* item = Item(*menu, caption);
        ASSERT_NE(item, nullptr) << caption;
        ASSERT_TRUE(item->isEnabled()) << caption;
        QMenu* entries = item->menu();
        if (!entries)
            return QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // A list's entries open as the pointer rests on its item.
        menu->setActiveAction(item);
        ASSERT_TRUE(QTest::qWaitFor([&] { return entries->isVisible(); })) << caption;
        {
            const QList<QAction*> choices = entries->actions();
            const auto chosen = std::find_if(choices.begin(), choices.end(),
                                             [&](QAction* choice) { return choice->text() == entry; });
            ASSERT_NE(chosen, choices.end()) << caption;
            QTest::mouseClick(entries, Qt::LeftButton, {}, entries->actionGeometry(*chosen).center());
        }
    }

    // Opens the focused overflow by a key, walks down to the item with the arrows and picks it with Enter
    // (a list's submenu opened with Right).
    static void PickByKeyboard(QToolButton& overflow, Qt::Key opener, const std::string& caption,
                               const QString& entry)
    {
        ASSERT_EQ(QApplication::focusWidget(), &overflow);
        QTest::keyClick(&overflow, opener);
        QMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr) << caption;
        for (int step = 0;
             step < 40 && menu->activeAction() && menu->activeAction()->text().toStdString() != caption;
             ++step)
            QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_TRUE(menu->activeAction() && menu->activeAction()->text().toStdString() == caption) << caption;
        if (QMenu* entries = menu->activeAction()->menu())
        {
            QTest::keyClick(menu, Qt::Key_Right);
            ASSERT_TRUE(QTest::qWaitFor([&] { return entries->isVisible(); })) << caption;
            for (int step = 0;
                 step < 40 && (!entries->activeAction() || entries->activeAction()->text() != entry); ++step)
                QTest::keyClick(entries, Qt::Key_Down);
            QTest::keyClick(entries, Qt::Key_Return);
        }
        else
            QTest::keyClick(menu, Qt::Key_Return);
    }

    std::unique_ptr<IExchangeFormats> formats = lf::MakeExchangeFormats();
    CDataStorage storage;
    lf::sys::MemoryClipboard clipboard;
    lf::test::ScriptedDialogs dialogs;
    NoParser parser;
};

TEST_F(ListOverflowTest, NarrowWindowOffersEveryCutOffCommandThroughItsRowsOverflowByMouseAndByKeyboard)
{
    Open(EPhase::Edit,
         [](BookBuilder& b)
         {
             Questions(b, 4);
             b.chapter("Two");
             b.multipleChoice("old", {"a"}, 0).trashed();
         });
    // The window's smallest width gives way to a small screen (800 by 600 at twice the scale).
    NarrowWithTwoRowsHighlighted(320);
    Control<QAbstractButton>("m_CopyBtn")->click(); // something to paste
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::ClipboardChanged);

    std::vector<std::string> reached;
    const Qt::Key openers[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Down};
    int opened = 0;
    for (const char* name : {"m_pChapterBar", "m_pCommandBar", "m_pFindBar"})
    {
        QToolBar& bar = *Control<QToolBar>(name);
        QToolButton* overflow = Overflow(bar);
        ASSERT_TRUE(overflow && overflow->isVisible()) << name;
        std::vector<QWidget*> cut;
        QWidget* lastShown = nullptr;
        for (QAction* action : bar.actions())
        {
            QWidget* control = bar.widgetForAction(action);
            if (!action->isVisible() || qobject_cast<QLabel*>(control))
                continue;
            (control->isVisible() ? lastShown : cut.emplace_back()) = control;
        }
        ASSERT_FALSE(cut.empty()) << name;
        // Tab goes on from the row's last control shown to its overflow button.
        ASSERT_NE(lastShown, nullptr);
        lastShown->setFocus();
        QTest::keyClick(lastShown, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), overflow) << name;

        for (QWidget* control : cut)
        {
            const std::string controlName = control->objectName().toStdString();
            // An arrow comes with its command.
            if (std::find(std::begin(kArrows), std::end(kArrows), controlName) != std::end(kArrows))
                continue;
            ASSERT_TRUE(kCaptions.count(controlName)) << controlName << " has no known caption";
            const std::string& caption = kCaptions.at(controlName);
            auto* box = qobject_cast<QComboBox*>(control);
            QSignalSpy used(control, box ? SIGNAL(activated(int)) : SIGNAL(clicked(bool)));
            // A list's entry, or a command's own item in the menu of its arrow.
            const QString entry = box ? QStringLiteral("Two") : QString::fromStdString(caption);
            for (const bool byKeyboard : {false, true})
            {
                // The commands that ask are answered as a user who changes their mind.
                if (controlName == "m_DeleteRecordsBtn")
                    dialogs.AnswerModal(TCMoveQuestionToRecycleBinAskDlg::kNo);
                else if (controlName == "m_ReNumber_Btn")
                    dialogs.AnswerModal(
                        [](QDialog& shown)
                        {
                            // A shown dialog runs its own event loop while the picked item is triggered.
                            QEventLoop loop;
                            QTimer::singleShot(0, &loop, &QEventLoop::quit);
                            loop.exec();
                            return lf::test::RenumberWith(7, 1, "2")(shown);
                        });
                else if (controlName == "m_ClearTrush_Btn" || controlName == "m_pNormalizeAllFontSizeBtn")
                    dialogs.AnswerMessage(lf::qt::mrNo);
                else if (controlName == "m_SelectedChek")
                    dialogs.AnswerMessage(lf::qt::mrOk); // no question is marked
                if (byKeyboard)
                {
                    QApplication::setActiveWindow(list.get()); // back from a dialog
                    overflow->setFocus();
                    PickByKeyboard(*overflow, openers[opened++ % 3], caption, entry);
                }
                else
                    PickByMouse(*overflow, caption, entry);
                CloseMenus();
                EXPECT_EQ(used.count(), byKeyboard ? 2 : 1) << caption << (byKeyboard ? " by keyboard" : "");
            }
            reached.push_back(caption);
        }
    }
    // The commands a small screen cut off are among them; those that ask were asked.
    for (const char* command : {"Set highlighted rows to", "Paste", "Delete Rows", "Renumber", "Aa",
                                "Empty Trash", "Only Marked Question"})
        EXPECT_NE(std::find(reached.begin(), reached.end(), command), reached.end()) << command;
    EXPECT_TRUE(dialogs.AllAnswersUsed());
    // The picks did what the controls do: the highlighted rows went to chapter Two and were renumbered,
    // the pasted copies came in, the marked-only filter was ticked and unticked.
    const std::int32_t two = items.GetCategoryIDAt(items.FindCategoryIndexByName("Two"));
    EXPECT_EQ(items.GetGridListItem(0)->GetCategoryID(), two);
    EXPECT_EQ(items.GetGridListItem(0)->GetLayersStr(), "2.7");
    EXPECT_FALSE(Control<QAbstractButton>("m_SelectedChek")->isChecked());
}

// Cut off the row, a command and its drop-down arrow are one entry: the command, then the items of the
// arrow's menu as the arrow shows them (Cut and Copy share one menu, got ready for each), the command's
// own item not a second time; an item picked there does what it does in the arrow's menu.
TEST_F(ListOverflowTest, ACommandAndItsArrowAreOneEntryWithTheArrowsMenu)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 4); });
    NarrowWithTwoRowsHighlighted(200); // Cut with its arrow off the row too
    QToolButton* overflow = Overflow(*Control<QToolBar>("m_pCommandBar"));
    ASSERT_TRUE(overflow && overflow->isVisible());
    QTest::mouseClick(overflow, Qt::LeftButton);
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    const auto shown = [&](const char* caption)
    {
        QAction* item = Item(*menu, caption);
        EXPECT_TRUE(item && item->menu()) << caption;
        if (!item || !item->menu())
            return std::string();
        std::string captions;
        for (const QAction* inside : item->menu()->actions())
            if (inside->isVisible() && !inside->isSeparator())
                captions += (captions.empty() ? "" : "|") + inside->text().toStdString();
        return captions;
    };
    EXPECT_EQ(shown("Paste"),
              "Paste|Paste into|Paste Copies|Parse|Parse With Preview|MS Excel (Lernfold v3)|MS "
              "Excel Q A|MS Excel Q A X|Quizlet");
    EXPECT_EQ(shown("Cut"), "Cut");
    EXPECT_EQ(shown("Copy"),
              "Copy|MS Excel Q A|MS Excel Q A X|FlashCardExchange (with TAB delimiter)|Quizlet "
              "(with TAB delimiter)");
    // Copy's "MS Excel Q A" copies the two highlighted rows and cuts nothing.
    const int rows = items.GetGridCount();
    QAction* copyEntry = Item(*menu, "Copy");
    ASSERT_TRUE(copyEntry && copyEntry->menu());
    QMenu* copy = copyEntry->menu();
    menu->setActiveAction(copyEntry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return copy->isVisible(); }));
    QAction* excel = Item(*copy, "MS Excel Q A");
    ASSERT_NE(excel, nullptr);
    dialogs.AnswerMessage(lf::qt::mrYes); // the lines leave the other choices out
    QTest::mouseClick(copy, Qt::LeftButton, {}, copy->actionGeometry(excel).center());
    CloseMenus();
    EXPECT_EQ(items.GetGridCount(), rows);
    const std::string copied = clipboard.Data(lf::sys::kClipboardText);
    EXPECT_NE(copied.find("Q1"), std::string::npos) << copied;
    EXPECT_NE(copied.find("Q2"), std::string::npos) << copied;
}

// At every width, from a small screen at twice the scale to a wide one, no control of a row lies over
// another or over the row's overflow button, and each one shown lies wholly on its row.
TEST_F(ListOverflowTest, NoTwoControlsOfARowOverlapAtAnyWidth)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 4); });
    list->SetClipboardServices(&storage, &parser);
    list->setMinimumWidth(0);
    bool someCutOff = false;
    for (const int width : {320, 400, 512, 640, 800, 1024, 1400})
    {
        list->resize(width, 500);
        QApplication::processEvents();
        for (const char* name : {"m_pChapterBar", "m_pCommandBar", "m_pFindBar"})
        {
            QToolBar& bar = *Control<QToolBar>(name);
            std::vector<QWidget*> shown;
            for (QAction* action : bar.actions())
                if (QWidget* control = bar.widgetForAction(action); action->isVisible() && control)
                {
                    if (control->isVisible())
                        shown.push_back(control);
                    else
                        someCutOff = true;
                }
            if (QToolButton* overflow = Overflow(bar); overflow && overflow->isVisible())
                shown.push_back(overflow);
            for (std::size_t i = 0; i < shown.size(); ++i)
            {
                const std::string control = std::string(name) + " at " + std::to_string(width) + ": " +
                                            shown[i]->objectName().toStdString();
                EXPECT_TRUE(bar.rect().contains(shown[i]->geometry())) << control;
                for (std::size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                        << control << " and " << shown[j]->objectName().toStdString();
            }
        }
    }
    // The narrow widths did cut commands off.
    EXPECT_TRUE(someCutOff);
}

// What of the box's text shows: the whole of it, or only the part the box scrolled to. The text is
// whole when the caret, put at its end and at its start, lies as far apart as the text is wide.
bool ShowsItsWholeText(QLineEdit& box)
{
    box.end(false);
    box.grab(); // the box scrolls its text as it paints
    const int end = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    box.home(false);
    box.grab();
    const int start = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    return end - start >= box.fontMetrics().horizontalAdvance(box.text());
}

// The find box has the room to show the search in force, a long Power Search query too, beside the main
// window on a screen of 1024x768 and on a wide one; the commands after it give way to the overflow. A row
// too narrow for the query keeps the box on it whole, beside the overflow, from a wide window down too.
TEST_F(ListOverflowTest, FindBoxShowsTheWholeSearchInForce)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 4); });
    list->SetClipboardServices(&storage, &parser);
    list->setMinimumWidth(0);
    const std::string query = "?number of correct answers=1?Q";
    ASSERT_TRUE(items.Search(query, false, true, true, true, true, true));
    list->ReloadAll();
    auto* box = Control<QLineEdit>("m_FindStr");
    ASSERT_EQ(box->text().toStdString(), query);
    QToolBar& bar = *Control<QToolBar>("m_pFindBar");
    for (const int width : {450, 1024, 1400})
    {
        list->resize(width, 500);
        QApplication::processEvents();
        ASSERT_TRUE(box->isVisible()) << width;
        EXPECT_TRUE(ShowsItsWholeText(*box)) << "at " << width << " the box is " << box->width() << " wide";
        EXPECT_TRUE(bar.rect().contains(box->geometry())) << width;
    }
    // Narrower than the query: the box keeps its place on the row, beside the overflow.
    for (const int width : {256, 320})
    {
        list->resize(width, 500);
        QApplication::processEvents();
        EXPECT_TRUE(box->isVisible()) << width;
        EXPECT_TRUE(bar.rect().contains(box->geometry())) << width;
        const QToolButton* overflow = Overflow(bar);
        ASSERT_TRUE(overflow && overflow->isVisible()) << width;
        EXPECT_FALSE(box->geometry().intersects(overflow->geometry())) << width;
    }
}

} // namespace
