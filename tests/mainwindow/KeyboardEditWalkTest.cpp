// The Edit phase by keys alone, as a user without a mouse works in it: a new book (Alt+F, N), the Moodle
// style (Alt+V, S, O), a question of every kind that New Question of Kind offers (Alt+E, K, the arrows,
// Enter) with every field of every pane typed into, reached by Tab and Ctrl+Tab (the calculated
// question's data-set page too), a chapter made and a question moved to it, a typing undone and redone by
// Ctrl+Z and Ctrl+Y, a question deleted and one converted; the book saved by Ctrl+S, opened again, and
// every field compared with what was typed. Every key goes to the control that has the focus; the modal
// windows run through the dialog service, where the keys go to their focused control as well.
#include "mainwindow/frame/MainfrmProbe.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "platform/qt/RichViewEdit.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/mainwindow/TypedFields.h"
#include "windows/QuestionCommands.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace keyboard_walk
{

using lf::test::FieldKey;
using lf::test::MainWindowHarness;
using lf::test::SerialWord;
using lf::test::ShownKindRow;
using lf::test::ShownTextFields;
using lf::test::TakesText;
using lf::test::TextOf;

// A control in which Tab is typed: Ctrl+Tab leaves it.
bool TypesTab(const QWidget* widget)
{
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly() && !text->tabChangesFocus();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly() && !plain->tabChangesFocus();
    return false;
}

const char* const kViews[] = {"m_QuestionBtn", "m_AnswerBtn", "m_ExplainBtn"};
const Qt::Key kViewKeys[] = {Qt::Key_Q, Qt::Key_A, Qt::Key_X};

class KeyboardEditWalk : public testing::Test, public MainWindowHarness
{
protected:
    KeyboardEditWalk() : MainWindowHarness(EClock::Fake) {}

    static QWidget* Focus()
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : QApplication::activeWindow();
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (!Focus())
        {
            ADD_FAILURE() << "no control has the focus for the key " << key;
            return;
        }
        QTest::keyClick(Focus(), key, modifiers);
        QApplication::processEvents();
    }
    static void Type(const QString& text)
    {
        QTest::keyClicks(Focus(), text);
        QApplication::processEvents();
    }
    // The offscreen platform leaves a closed menu the active window, where a window manager gives the
    // activation back to the window under it.
    void BackToMain()
    {
        Main().activateWindow();
        QApplication::setActiveWindow(&Main());
        QApplication::processEvents();
    }
    // A menu command by its letters: Alt and the menu's letter, then a letter for each entry; with
    // arrows, that many Down keys and Enter in the last menu opened.
    void Menu(Qt::Key menu, const std::vector<Qt::Key>& letters, int arrows = -1)
    {
        Key(menu, Qt::AltModifier);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "no menu opened by Alt+" << menu;
        for (const Qt::Key letter : letters)
            QTest::keyClick(QApplication::activePopupWidget(), letter);
        if (arrows >= 0)
        {
            QWidget* last = QApplication::activePopupWidget();
            ASSERT_NE(last, nullptr);
            for (int down = 0; down < arrows; ++down)
                QTest::keyClick(last, Qt::Key_Down);
            QTest::keyClick(last, Qt::Key_Return);
        }
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        BackToMain();
    }
    // On by Tab, or by Ctrl+Tab out of a control that types Tab.
    static void Next()
    {
        QWidget* focus = Focus();
        Key(Qt::Key_Tab, TypesTab(focus) ? Qt::ControlModifier : Qt::NoModifier);
    }
    // On by Tab and Ctrl+Tab until the control has the focus; false when it is not reached.
    static bool TabTo(const QWidget* control)
    {
        for (int step = 0; step < 200 && Focus() != control; ++step)
            Next();
        return Focus() == control;
    }
    // The fields of the pane on show that take typing.
    std::vector<QWidget*> PaneFields() { return ShownTextFields(*Child<QWidget>("m_pQuestionPane"), Main()); }
    // Types into the focused field, its text selected first; a field that takes only numbers gets digits
    // and the formula of a calculated answer a formula of one variable.
    void TypeIntoFocus()
    {
        QWidget* field = Focus();
        const auto replaceWith = [](const QString& text)
        {
            Key(Qt::Key_A, Qt::ControlModifier);
            Type(text);
        };
        if (field->objectName() == "m_pAnswerFormula")
            return replaceWith("{a}*2");
        if (field->objectName().contains("Tolerance"))
            return replaceWith(QString("0.0%1").arg(++serial % 9 + 1));
        const QString word = SerialWord("Walk", ++serial);
        replaceWith(word);
        if (!TextOf(field).contains(word))
            replaceWith(QString::number(70 + serial));
    }
    // Every field of the pane on show typed into, each reached by Tab and Ctrl+Tab from where the pane
    // left the focus, round the window's whole chain.
    void FillPane(const char* view, std::map<std::string, QString>& typed)
    {
        const std::vector<QWidget*> fields = PaneFields();
        const QWidget* pane = Child<QWidget>("m_pQuestionPane");
        std::set<const QWidget*> done;
        const QWidget* start = Focus();
        for (int step = 0; step < 300 && done.size() < fields.size(); ++step)
        {
            QWidget* focus = Focus();
            if (step > 0 && focus == start)
                break;
            if (pane->isAncestorOf(focus) && TakesText(focus) && !done.contains(focus))
            {
                TypeIntoFocus();
                typed[FieldKey(view, focus, fields)] = TextOf(focus);
                done.insert(focus);
            }
            Next();
        }
        for (const QWidget* field : fields)
            EXPECT_TRUE(done.contains(field))
                << view << "/" << field->objectName().toStdString() << " was not reached by Tab";
    }
    // The data-set page of the calculated question on show: Next Page, the minimum, the maximum and the
    // first value of the variable typed into the grid by the arrows, Calculate, Prev Page.
    void FillDataSet(std::map<std::string, QString>& typed)
    {
        auto* next = Child<QPushButton>("m_pCalculateNextPageBtn");
        ASSERT_TRUE(TabTo(next));
        Key(Qt::Key_Space);
        auto* grid = Child<QTableWidget>("m_pVariablesGrid");
        ASSERT_EQ(Focus(), grid);
        ASSERT_GE(grid->rowCount(), 4);
        ASSERT_EQ(grid->item(0, 1)->text(), "a");
        Key(Qt::Key_Home, Qt::ControlModifier);
        Key(Qt::Key_Right);
        for (const char* value : {"2", "9", "5"})
        {
            Key(Qt::Key_Down);
            Type(value);
            Key(Qt::Key_Return);
            ASSERT_EQ(Focus(), grid);
        }
        typed["grid/min"] = grid->item(1, 1)->text();
        typed["grid/max"] = grid->item(2, 1)->text();
        typed["grid/value1"] = grid->item(3, 1)->text();
        EXPECT_EQ(typed["grid/min"], "2");
        EXPECT_EQ(typed["grid/value1"], "5");
        ASSERT_TRUE(TabTo(Child<QPushButton>("m_pCalculateBtn")));
        Key(Qt::Key_Space);
        EXPECT_TRUE(Child<QPlainTextEdit>("m_pPreviewStr")->toPlainText().contains("10"))
            << Child<QPlainTextEdit>("m_pPreviewStr")->toPlainText().toStdString();
        ASSERT_TRUE(TabTo(Child<QPushButton>("m_pCalculatePrevPageBtn")));
        Key(Qt::Key_Space);
        EXPECT_EQ(Focus(), Child<QLineEdit>("m_pAnswerFormula"));
    }

    int serial = 0;
};

TEST_F(KeyboardEditWalk, EveryKindWrittenByKeysAloneIsReadBackAsTyped)
{
    Start();
    Main().resize(1100, 800);
    BackToMain();
    Menu(Qt::Key_F, {Qt::Key_N}); // File > New Book
    ASSERT_EQ(Storage().GetPhase(), EPhase::Edit);
    Menu(Qt::Key_V, {Qt::Key_S, Qt::Key_O}); // View > Question Style > Moodle
    ASSERT_EQ(Prefs().GetQuestionStyle(), EQuestionStyle::Moodle);

    // A question of every kind, every field of its panes typed into; by question ID and field.
    std::map<std::int32_t, std::map<std::string, QString>> typed;
    std::map<std::int32_t, EQuestionType> kinds;
    int shownRow = 0;
    for (const auto& row : lf::commands::KindMenuRows())
    {
        if (row.hidden)
            continue;
        SCOPED_TRACE(row.caption);
        Menu(Qt::Key_E, {Qt::Key_K}, shownRow++); // Edit > New Question of Kind
        CBaseItem* made = Items().GetCurrentItem();
        ASSERT_EQ(made->GetQuestionType(), row.kind);
        kinds[made->GetID()] = row.kind;
        for (int v = 0; v < 3; ++v)
        {
            if (!Shows(kViews[v]))
                continue;
            Key(kViewKeys[v], Qt::AltModifier);
            ASSERT_EQ(Probe().ActiveView(), static_cast<EView>(v)) << kViews[v];
            FillPane(kViews[v], typed[made->GetID()]);
            if (v == 1 && row.kind == EQuestionType::qtCalculated)
                FillDataSet(typed[made->GetID()]);
        }
    }

    // A chapter made in the chapter editor, from the View Chapter box's last entry, and a question moved
    // to it by the Set to box.
    dialogs.AnswerModal(
        [](QDialog& editor)
        {
            editor.show();
            QApplication::setActiveWindow(&editor);
            editor.activateWindow();
            QApplication::processEvents();
            EXPECT_TRUE(TabTo(editor.findChild<QPushButton*>("m_NewBtn")));
            Key(Qt::Key_Space);
            // The window manager's part once the chapter dialog is closed.
            QApplication::setActiveWindow(&editor);
            QApplication::processEvents();
            EXPECT_TRUE(TabTo(editor.findChild<QPushButton*>("m_OkBtn")));
            Key(Qt::Key_Space);
            return editor.result();
        });
    dialogs.AnswerModal(
        [](QDialog& chapter)
        {
            chapter.show();
            QApplication::setActiveWindow(&chapter);
            chapter.activateWindow();
            QApplication::processEvents();
            EXPECT_EQ(Focus(), chapter.findChild<QLineEdit*>("m_NameStr"));
            Type("Genetics");
            Next(); // past the Copy and Paste buttons into the information
            EXPECT_TRUE(TabTo(chapter.findChild<QPlainTextEdit*>("m_DescriptionStr")));
            Type("Cells and genes");
            Next();
            EXPECT_NE(Focus(), chapter.findChild<QPlainTextEdit*>("m_DescriptionStr"));
            EXPECT_TRUE(TabTo(chapter.findChild<QLineEdit*>("m_NameStr")));
            Key(Qt::Key_Return);
            return chapter.result();
        });
    BackToMain();
    auto* viewChapter = Child<QComboBox>("m_CategoryList");
    ASSERT_TRUE(TabTo(viewChapter));
    Key(Qt::Key_End);
    BackToMain();
    const std::int32_t genetics = Items().FindCategoryIndexByName("Genetics");
    ASSERT_GE(genetics, 0);
    const std::int32_t geneticsID = Items().GetCategoryIDAt(genetics);
    // Back to every chapter; the question on show goes to the new chapter.
    ASSERT_TRUE(TabTo(viewChapter));
    Key(Qt::Key_Home);
    BackToMain();
    // Past the book's first, blank question to the first one written here (Alt+Down).
    for (int move = 0;
         move < 3 && Items().GetCurrentItem() && !typed.contains(Items().GetCurrentItem()->GetID()); ++move)
        Key(Qt::Key_Down, Qt::AltModifier);
    CBaseItem* moved = Items().GetCurrentItem();
    ASSERT_NE(moved, nullptr);
    const std::int32_t movedID = moved->GetID();
    ASSERT_TRUE(typed.contains(movedID));
    ASSERT_TRUE(TabTo(Child<QComboBox>("m_RecordCategoryList")));
    Type("Genetics");
    EXPECT_EQ(moved->GetCategoryID(), geneticsID);

    // A typing undone by Ctrl+Z and done again by Ctrl+Y.
    Key(Qt::Key_Q, Qt::AltModifier);
    lf::qt::RichViewEdit* text = Probe().DescriptionEditor();
    ASSERT_TRUE(TabTo(text));
    Key(Qt::Key_End, Qt::ControlModifier);
    const QString before = text->toPlainText();
    Type(" again");
    ASSERT_EQ(text->toPlainText(), before + " again");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text->toPlainText(), before);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text->toPlainText(), before + " again");
    for (auto& [field, value] : typed[movedID])
        if (field.starts_with("m_QuestionBtn/m_DescriptionStr"))
            value = text->toPlainText();

    // A question duplicated into true/false and converted to short answer; another made and deleted.
    Menu(Qt::Key_E, {Qt::Key_I}, ShownKindRow(EQuestionType::qtTrueFalse)); // Edit > Duplicate Into
    ASSERT_NE(Items().GetCurrentItem()->GetID(), movedID);
    EXPECT_EQ(Items().GetCurrentItem()->GetQuestionType(), EQuestionType::qtTrueFalse);
    const std::int32_t questions = Items().GetCount();
    dialogs.AnswerMessage(lf::qt::mrYes); // some information is lost in a conversion
    Menu(Qt::Key_E, {Qt::Key_O}, ShownKindRow(EQuestionType::qtShortAnswer)); // Edit > Convert To
    EXPECT_EQ(Items().GetCount(), questions);
    EXPECT_EQ(Items().GetCurrentItem()->GetQuestionType(), EQuestionType::qtShortAnswer);
    kinds[Items().GetCurrentItem()->GetID()] = EQuestionType::qtShortAnswer;
    Menu(Qt::Key_E, {Qt::Key_K}, ShownKindRow(EQuestionType::qtEssay));
    const std::int32_t deletedID = Items().GetCurrentItem()->GetID();
    dialogs.AnswerModal(
        [](QDialog& ask)
        {
            ask.show();
            QApplication::setActiveWindow(&ask);
            QApplication::processEvents();
            Key(Qt::Key_Return); // Yes is the default button
            return ask.result();
        });
    Menu(Qt::Key_E, {Qt::Key_E}); // Edit > Delete
    EXPECT_TRUE(Items().GetCurrentItem() == nullptr || Items().GetCurrentItem()->GetID() != deletedID);

    dialogs.AnswerSave(BookPath("Walk"));
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(Storage().GetItemsPtr2()->IsModified());

    // Read back: every question's fields as typed.
    Trigger("CloseBook1");
    OpenBookFile("Walk.lnf", EPhase::Edit);
    StartSession();
    std::map<std::int32_t, EQuestionType> read;
    std::int32_t trashed = -1;
    for (std::int32_t i = 0; i < Items().GetCount(); ++i)
    {
        const CBaseItem* item = Items().GetItem(i);
        if (item->TestStatus(qsInTrash))
            trashed = item->GetID();
        else
            read[item->GetID()] = item->GetQuestionType();
    }
    EXPECT_EQ(trashed, deletedID);
    for (const auto& [id, kind] : kinds)
        EXPECT_EQ(read[id], kind) << id;
    for (std::int32_t i = 0; i < Items().GetCount(); ++i)
    {
        const CBaseItem* item = Items().GetItem(i);
        EXPECT_TRUE(item->GetID() != movedID || item->GetCategoryID() == geneticsID);
    }
    ASSERT_TRUE(Items().First());
    std::size_t compared = 0;
    do
    {
        CBaseItem* item = Items().GetCurrentItem();
        const auto fields = typed.find(item->GetID());
        if (fields == typed.end())
            continue;
        ++compared;
        SCOPED_TRACE(static_cast<int>(item->GetQuestionType()));
        Probe().SetActiveView(EView::Question, CViewParts::All(), true);
        std::map<std::string, QString> shown;
        for (const char* view : kViews)
        {
            if (!Shows(view))
                continue;
            Click(view);
            const std::vector<QWidget*> onShow = PaneFields();
            for (QWidget* field : onShow)
                shown[FieldKey(view, field, onShow)] = TextOf(field);
            if (std::string(view) == "m_AnswerBtn" && item->GetQuestionType() == EQuestionType::qtCalculated)
            {
                Click("m_pCalculateNextPageBtn");
                auto* grid = Child<QTableWidget>("m_pVariablesGrid");
                shown["grid/min"] = grid->item(1, 1)->text();
                shown["grid/max"] = grid->item(2, 1)->text();
                shown["grid/value1"] = grid->item(3, 1)->text();
                Click("m_pCalculatePrevPageBtn");
            }
        }
        for (const auto& [field, text] : fields->second)
            EXPECT_EQ(shown[field].toStdString(), text.toStdString()) << field;
    } while (Items().Next());
    EXPECT_EQ(compared, typed.size());
}

} // namespace keyboard_walk
