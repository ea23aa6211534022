// Keys act where the user types: Undo and Redo are the book's one history of typings and question commands
// from every control, Redo never takes a typing away, a move by keys leaves the focus where it was, the
// number fields let the control keys through, the list window's text fields keep their keys, and the dialogs'
// fields redo with Ctrl+Y.
#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "editing/ListfrmProbe.h"
#include "model/storage/NativeBook.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/mainwindow/TypedFields.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace lf::test
{
namespace
{

class KeysWhereTyped : public MainWindowHarness
{
public:
    // Three multiple-choice questions in the Moodle style, the second on show.
    void EditSession()
    {
        Start();
        Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
        Prefs().m_MoveToTrusShowAskMsg = true; // no question before a move to the Trash
        OpenBook(ThreeQuestions, EPhase::Edit);
        StartSession();
        QApplication::setActiveWindow(&Main());
        Click("m_NextBtn");
        QApplication::processEvents();
    }
    QWidget* Focused() { return QApplication::focusWidget(); }
    void FocusOn(QWidget* control, Qt::FocusReason reason = Qt::MouseFocusReason)
    {
        ASSERT_NE(control, nullptr);
        control->setFocus(reason);
        QApplication::processEvents();
        ASSERT_EQ(Focused(), control);
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(Focused(), nullptr);
        QTest::keyClick(Focused(), key, modifiers);
        QApplication::processEvents();
    }
    void Type(const char* text)
    {
        ASSERT_NE(Focused(), nullptr);
        QTest::keyClicks(Focused(), text);
        QApplication::processEvents();
    }
    // The question editor with the caret at the end of its text.
    lf::qt::RichViewEdit* QuestionEditor()
    {
        auto* editor = Child<lf::qt::RichViewEdit>("m_DescriptionStr");
        FocusOn(editor);
        editor->moveCursor(QTextCursor::End);
        return editor;
    }
    CBaseItem* Second() { return Items().GetRecord(1); }
    bool InTrash(CBaseItem* item) { return item->TestStatus(qsInTrash | qsDeleted); }
};

// --- Undo and Redo on the book's one history ---

// Redo of the key or of the menu.
struct SRedoCase
{
    const char* name;
    std::function<void(KeysWhereTyped&)> redo;
};

const SRedoCase kRedoCases[] = {
    {"CtrlY", [](KeysWhereTyped& t) { t.Press(Qt::Key_Y, Qt::ControlModifier); }},
    {"CtrlShiftZ", [](KeysWhereTyped& t) { t.Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }},
    {"EditRedo", [](KeysWhereTyped& t) { t.Trigger("Redo1"); }},
};

class RedoAfterTyping : public KeysWhereTyped, public testing::TestWithParam<SRedoCase>
{
};

TEST_P(RedoAfterTyping, NeverDoesAgainADeleteTakenBackBeforeTheTyping)
{
    EditSession();
    CBaseItem* second = Second();
    QuestionEditor();
    Trigger("Delete1");
    ASSERT_TRUE(InTrash(second));
    Trigger("Undo1");
    ASSERT_FALSE(InTrash(second));
    ASSERT_EQ(Items().GetCurrentItem(), second);
    lf::qt::RichViewEdit* editor = QuestionEditor();
    Type(" abc");
    GetParam().redo(*this);
    EXPECT_FALSE(InTrash(second)) << "the question went to the Trash again";
    EXPECT_TRUE(editor->toPlainText().endsWith(" abc"));
    // The typing is kept when the question is stored.
    Click("m_NextBtn");
    EXPECT_NE(second->GetQuestionText().find("abc"), std::string::npos);
    EXPECT_FALSE(Items().CanRedo());
    // Nor does the list window's Redo button offer it.
    if (windows->ListFrm().isVisible())
    {
        EXPECT_FALSE(windows->ListFrm().findChild<QAbstractButton*>("m_RedoBtn")->isEnabled());
    }
}

TEST_P(RedoAfterTyping, NeverDoesAgainADuplicateIntoTakenBackBeforeTheTyping)
{
    EditSession();
    const int count = Items().GetCount();
    QuestionEditor();
    Trigger("m_pDuplicateToEssayMenuItem");
    ASSERT_EQ(Items().GetSequenceCount(), count + 1);
    Trigger("Undo1");
    ASSERT_EQ(Items().GetSequenceCount(), count);
    QuestionEditor();
    Type(" abc");
    GetParam().redo(*this);
    EXPECT_EQ(Items().GetSequenceCount(), count);
}

TEST_P(RedoAfterTyping, InAOneLineFieldKeepsTheTyping)
{
    EditSession();
    // The field of that name: Undo and Redo show the question again in a frame built anew.
    const auto name = [this] { return Child<QLineEdit>("m_pQuestionNameStr"); };
    FocusOn(name());
    name()->end(false);
    const QString before = name()->text();
    Type("xyz");
    GetParam().redo(*this);
    EXPECT_EQ(name()->text(), before + "xyz");
    GetParam().redo(*this);
    EXPECT_EQ(name()->text(), before + "xyz");
    // Undo takes it back and Redo brings it again, once; the focus stays in the field.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(name()->text(), before);
    EXPECT_EQ(Focused(), name());
    GetParam().redo(*this);
    EXPECT_EQ(name()->text(), before + "xyz");
    GetParam().redo(*this);
    EXPECT_EQ(name()->text(), before + "xyz");
    EXPECT_EQ(Second()->GetName(), (before + "xyz").toStdString());
}

INSTANTIATE_TEST_SUITE_P(Redo, RedoAfterTyping, testing::ValuesIn(kRedoCases),
                         [](const testing::TestParamInfo<SRedoCase>& info) { return info.param.name; });

// The control Delete leaves the focus on (the editor typed into before, a one-line field, a box).
struct SUndoFocusCase
{
    const char* name;
    const char* control;
    const char* typed; // typed there before the Delete; null for none
};

const SUndoFocusCase kUndoFocusCases[] = {
    {"EditorTypedInto", "m_DescriptionStr", " abc"},
    {"EditorUntouched", "m_DescriptionStr", nullptr},
    {"NameFieldTypedInto", "m_pQuestionNameStr", "xyz"},
    {"SetTo", "m_RecordCategoryList", nullptr},
};

class UndoAfterDelete : public KeysWhereTyped, public testing::TestWithParam<SUndoFocusCase>
{
};

TEST_P(UndoAfterDelete, CtrlZTakesBackTheDeleteWhereverTheFocusIsThenTheTyping)
{
    EditSession();
    const SUndoFocusCase& c = GetParam();
    CBaseItem* second = Second();
    auto* control = Child<QWidget>(c.control);
    FocusOn(control);
    if (auto* editor = qobject_cast<QTextEdit*>(control))
        editor->moveCursor(QTextCursor::End);
    if (c.typed)
        Type(c.typed);
    Trigger("Delete1");
    ASSERT_TRUE(InTrash(second));
    // Delete shows the next question; the user takes the focus back to the same control.
    FocusOn(Child<QWidget>(c.control));
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(InTrash(second));
    EXPECT_EQ(Items().GetCurrentItem(), second);
    if (c.typed)
    {
        EXPECT_NE((second->GetQuestionText() + second->GetName()).find(c.typed), std::string::npos)
            << "the typing stays";
    }
    // Ctrl+Y does the Delete again from there.
    FocusOn(Child<QWidget>(c.control));
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(InTrash(second));
}

INSTANTIATE_TEST_SUITE_P(Focus, UndoAfterDelete, testing::ValuesIn(kUndoFocusCases),
                         [](const testing::TestParamInfo<SUndoFocusCase>& info) { return info.param.name; });

// --- A move by keys leaves the focus where it was ---

struct SMoveFocusCase
{
    const char* name;
    const char* control;
    const char* viewButton;
    Qt::Key key;
};

const SMoveFocusCase kMoveFocusCases[] = {
    {"SetToAltUp", "m_RecordCategoryList", "m_QuestionBtn", Qt::Key_Up},
    {"SetToAltDown", "m_RecordCategoryList", "m_QuestionBtn", Qt::Key_Down},
    {"NameFieldAltDown", "m_pQuestionNameStr", "m_QuestionBtn", Qt::Key_Down},
    {"NumberAltP", "m_LayerStr", "m_QuestionBtn", Qt::Key_P},
    {"TrueFalseListAltUp", "m_pTrueFalseComboBox", "m_AnswerBtn", Qt::Key_Up},
    {"NextButtonAltUp", "m_NextBtn", "m_QuestionBtn", Qt::Key_Up},
};

class MoveByKeys : public KeysWhereTyped, public testing::TestWithParam<SMoveFocusCase>
{
};

TEST_P(MoveByKeys, LeavesTheFocusOnTheControlThatHadItSoTheNextLetterGoesThere)
{
    const SMoveFocusCase& c = GetParam();
    Start();
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
    OpenBook(
        [](BookBuilder& book)
        {
            book.chapter("One").chapter("gamma");
            for (const char* text : {"First.", "Second.", "Third."})
                book.trueFalse(text, true);
        },
        EPhase::Edit);
    StartSession();
    QApplication::setActiveWindow(&Main());
    Click("m_NextBtn");
    Click(c.viewButton);
    QApplication::processEvents();
    FocusOn(Child<QWidget>(c.control), Qt::TabFocusReason);
    const std::string text = Items().GetRecord(0)->GetQuestionText() +
                             Items().GetRecord(1)->GetQuestionText() +
                             Items().GetRecord(2)->GetQuestionText();
    Press(c.key, Qt::AltModifier);
    ASSERT_NE(Items().GetCurrentItem(), Items().GetRecord(1)) << "no move";
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused()->objectName().toStdString(), c.control);
    Type("g");
    Click("m_NextBtn");
    EXPECT_EQ(Items().GetRecord(0)->GetQuestionText() + Items().GetRecord(1)->GetQuestionText() +
                  Items().GetRecord(2)->GetQuestionText(),
              text)
        << "the letter landed in a question's text";
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveByKeys, testing::ValuesIn(kMoveFocusCases),
                         [](const testing::TestParamInfo<SMoveFocusCase>& info) { return info.param.name; });

// A move by keys onto a question of another kind, whose pane has no control of the name that had the
// focus: the focus goes to a control that takes no typing, so the next letter lands in no text.
struct SOtherKindCase
{
    const char* name;
    int from; // the question on show before the move
    const char* viewButton;
    const char* control;
    Qt::Key key;
};

const SOtherKindCase kOtherKindCases[] = {
    {"TrueFalseListOntoMultipleChoice", 0, "m_AnswerBtn", "m_pTrueFalseComboBox", Qt::Key_Down},
    {"AcceptedErrorOntoMultipleChoice", 2, "m_AnswerBtn", "m_pAcceptedError1Str", Qt::Key_Up},
    {"MatchingEditorOntoNumerical", 3, "m_AnswerBtn", "m_pQuestion1RVE", Qt::Key_Up},
    {"PageButtonOntoTrueFalse", 1, "m_AnswerBtn", "m_pQuestionGroupAdd", Qt::Key_Up},
};

class MoveOntoOtherKind : public KeysWhereTyped, public testing::TestWithParam<SOtherKindCase>
{
protected:
    // Every question as its element in a book file.
    std::string Book()
    {
        pugi::xml_document doc;
        pugi::xml_node questions = doc.append_child("Questions");
        for (int i = 0; i < Items().GetCount(); ++i)
            WriteQuestionXml(questions, &Items(), Items().GetRecord(i), true);
        std::ostringstream out;
        doc.save(out, "", pugi::format_raw);
        return out.str();
    }
};

TEST_P(MoveOntoOtherKind, LeavesTheFocusOnAControlThatTakesNoTyping)
{
    const SOtherKindCase& c = GetParam();
    Start();
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
    OpenBook(
        [](BookBuilder& book)
        {
            book.chapter("One")
                .trueFalse("Moon?", true)
                .multipleChoice("Which?", {"a", "b"}, 0)
                .numerical("How many?", {{"4", "1", "0.5"}})
                .matching("Pair?", {{"x", "y"}, {"z", "w"}});
        },
        EPhase::Edit);
    StartSession();
    QApplication::setActiveWindow(&Main());
    for (int i = 0; i < c.from; ++i)
        Click("m_NextBtn");
    Click(c.viewButton);
    QApplication::processEvents();
    FocusOn(Child<QWidget>(c.control), Qt::TabFocusReason);
    const std::string book = Book();
    CBaseItem* before = Items().GetCurrentItem();
    Press(c.key, Qt::AltModifier);
    ASSERT_NE(Items().GetCurrentItem(), before) << "no move";
    QWidget* focused = Focused();
    ASSERT_NE(focused, nullptr);
    EXPECT_FALSE(TakesText(focused) || qobject_cast<QComboBox*>(focused) ||
                 qobject_cast<QAbstractItemView*>(focused) || qobject_cast<QAbstractSpinBox*>(focused))
        << "the focus went into " << focused->objectName().toStdString();
    Type("q");
    Click("m_NextBtn");
    EXPECT_EQ(Book(), book) << "the letter landed in a question";
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveOntoOtherKind, testing::ValuesIn(kOtherKindCases),
                         [](const testing::TestParamInfo<SOtherKindCase>& info) { return info.param.name; });

// --- The number fields of the Moodle header let the control keys through ---

class NumberFieldKeys : public KeysWhereTyped, public testing::TestWithParam<const char*>
{
};

TEST_P(NumberFieldKeys, UndoRedoSelectAllAndTheClipboardKeysReachTheField)
{
    EditSession();
    auto* field = Child<QLineEdit>(GetParam());
    FocusOn(field);
    field->end(false);
    const QString before = field->text();
    Type("5x");
    EXPECT_EQ(field->text(), before + "5") << "the filter still drops letters";
    // Undo and Redo are the book's: the pane shows the question again, the focus in the field of that name.
    Press(Qt::Key_Z, Qt::ControlModifier);
    field = Child<QLineEdit>(GetParam());
    EXPECT_EQ(field->text(), before);
    EXPECT_EQ(Focused(), field);
    Press(Qt::Key_Y, Qt::ControlModifier);
    field = Child<QLineEdit>(GetParam());
    EXPECT_EQ(field->text(), before + "5");
    EXPECT_EQ(Focused(), field);
    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), field->text());
    QApplication::clipboard()->clear();
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), before + "5");
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), before + "5");
}

INSTANTIATE_TEST_SUITE_P(Header, NumberFieldKeys,
                         testing::Values("m_pDefaultQuestionGrade", "m_pPenaltyFactor"));

// --- A number field takes only what its key filter lets a user type, by every road ---

// A number field of the pane: where it shows and the value it stores.
struct SNumberField
{
    const char* name;
    const char* field;
    const char* viewButton;
    std::string (*stored)(CBaseItem&);
};

// A road by which a text comes into the focused field.
struct STextRoad
{
    const char* name;
    void (*put)(KeysWhereTyped&, QLineEdit&, const QString&);
};

const SNumberField kNumberFields[] = {
    {"DefaultGrade", "m_pDefaultQuestionGrade", "m_QuestionBtn",
     [](CBaseItem& item) { return item.GetDefaultQuestionGrade(); }},
    {"Penalty", "m_pPenaltyFactor", "m_QuestionBtn", [](CBaseItem& item) { return item.GetPenaltyFactor(); }},
    {"AcceptedError", "m_pAcceptedError1Str", "m_AnswerBtn",
     [](CBaseItem& item)
     {
         SAnswerItem* answer = nullptr;
         return item.GetAnswer(0, answer) ? answer->Tolerance : std::string("none");
     }},
    {"ChapterNumber", "m_LayerStr", "m_QuestionBtn", [](CBaseItem& item) { return item.GetLayersStr(); }},
};

const STextRoad kTextRoads[] = {
    {"CtrlV",
     [](KeysWhereTyped& t, QLineEdit&, const QString& text)
     {
         QApplication::clipboard()->setText(text);
         t.Press(Qt::Key_V, Qt::ControlModifier);
     }},
    {"ShiftInsert",
     [](KeysWhereTyped& t, QLineEdit&, const QString& text)
     {
         QApplication::clipboard()->setText(text);
         t.Press(Qt::Key_Insert, Qt::ShiftModifier);
     }},
    {"ContextMenu",
     [](KeysWhereTyped&, QLineEdit& field, const QString& text)
     {
         QApplication::clipboard()->setText(text);
         const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
         QAction* paste = nullptr;
         for (QAction* action : menu->actions())
             if (action->text().startsWith("&Paste"))
                 paste = action;
         ASSERT_NE(paste, nullptr);
         paste->trigger();
     }},
    {"Drop",
     [](KeysWhereTyped&, QLineEdit& field, const QString& text)
     {
         // Dragged over the field's end and dropped there, as a mouse drags it.
         QMimeData mime;
         mime.setText(text);
         const QPointF at(field.width() - 4, field.height() / 2.0);
         QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(&field, &enter);
         QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(&field, &move);
         QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(&field, &drop);
     }},
    {"EditPaste",
     [](KeysWhereTyped& t, QLineEdit&, const QString& text)
     {
         QApplication::clipboard()->setText(text);
         t.Trigger("Paste1");
     }},
    {"InsertedByCode", [](KeysWhereTyped&, QLineEdit& field, const QString& text) { field.insert(text); }},
};

class NumberFieldRoads : public KeysWhereTyped,
                         public testing::TestWithParam<std::tuple<SNumberField, STextRoad>>
{
protected:
    // Three numerical questions in the Moodle style, the second on show in the field's view, the field
    // focused with its text selected.
    QLineEdit* FocusField()
    {
        const SNumberField& f = std::get<0>(GetParam());
        Start();
        Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
        OpenBook(
            [](BookBuilder& book)
            {
                book.chapter("One");
                for (const char* text : {"One?", "Two?", "Three?"})
                    book.numerical(text, {{"4", "1", "0.5"}}).layer("12");
            },
            EPhase::Edit);
        StartSession();
        QApplication::setActiveWindow(&Main());
        Click("m_NextBtn");
        Click(f.viewButton);
        auto* field = Child<QLineEdit>(f.field);
        FocusOn(field);
        field->selectAll();
        return field;
    }
};

TEST_P(NumberFieldRoads, LettersComingByAnyRoadChangeNothingAndTheNumberIsKept)
{
    const auto& [f, road] = GetParam();
    QLineEdit* field = FocusField();
    CBaseItem* second = Items().GetCurrentItem();
    const QString before = field->text();
    const std::string stored = f.stored(*second);
    ASSERT_FALSE(before.isEmpty());
    road.put(*this, *field, "abc");
    QApplication::processEvents();
    EXPECT_EQ(field->text(), before) << "the field took letters";
    Click("m_NextBtn");
    Click("m_PrevBtn");
    Click(f.viewButton);
    ASSERT_EQ(Items().GetCurrentItem(), second);
    EXPECT_EQ(Child<QLineEdit>(f.field)->text(), before);
    EXPECT_EQ(f.stored(*second), stored);
}

// Digits are what a user may type: they come in by every road.
TEST_P(NumberFieldRoads, DigitsComeInByTheSameRoad)
{
    const auto& [f, road] = GetParam();
    QLineEdit* field = FocusField();
    const QString before = field->text();
    road.put(*this, *field, "7");
    QApplication::processEvents();
    // A drop goes in where it falls; the other roads replace the selected text.
    if (std::string_view(road.name) == "Drop")
        EXPECT_EQ(field->text(), before + "7");
    else
        EXPECT_EQ(field->text(), "7");
}

INSTANTIATE_TEST_SUITE_P(FieldsAndRoads, NumberFieldRoads,
                         testing::Combine(testing::ValuesIn(kNumberFields), testing::ValuesIn(kTextRoads)),
                         [](const testing::TestParamInfo<std::tuple<SNumberField, STextRoad>>& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// --- The list window's text fields keep their keys ---

class ListTextKeys : public KeysWhereTyped, public testing::Test
{
protected:
    void OpenWithList()
    {
        EditSession();
        if (!windows->ListFrm().isVisible())
            Click("m_ListBtn");
        QApplication::processEvents();
        ASSERT_TRUE(windows->ListFrm().isVisible());
        windows->ListFrm().activateWindow();
        QApplication::setActiveWindow(&windows->ListFrm());
        QApplication::processEvents();
    }
    Tm_ListFrmProbe ListProbe() { return Tm_ListFrmProbe(windows->ListFrm()); }
    int InTrashCount()
    {
        int count = 0;
        for (int i = 0; i < Items().GetCount(); ++i)
            count += InTrash(Items().GetRecord(i)) ? 1 : 0;
        return count;
    }
};

TEST_F(ListTextKeys, FindBoxCutsUndoesAndRedoesItsTextNotTheRows)
{
    OpenWithList();
    auto* find = windows->ListFrm().findChild<QLineEdit*>("m_FindStr");
    FocusOn(find);
    // A question highlighted in the table, as when the user worked there before.
    Items().GetRecord(1)->SetStatus(qsSelected, true);
    Type("Sec");
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(find->text(), "");
    EXPECT_EQ(InTrashCount(), 0) << "Ctrl+X cut a question";
    EXPECT_EQ(QApplication::clipboard()->text(), "Sec");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(find->text(), "Sec");
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(find->text(), "");
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(find->text(), "Sec");
    EXPECT_EQ(InTrashCount(), 0);
}

TEST_F(ListTextKeys, CellEditorRedoesItsTypingAndCutsNoQuestion)
{
    OpenWithList();
    // Something to redo in the list: a mark taken back.
    Items().GetRecord(1)->SetStatus(qsSelected, true);
    QTableView* view = ListProbe().TableView();
    const QRect layer = view->visualRect(ListProbe().Model().index(0, 3));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, layer.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, layer.center());
    QLineEdit* editor = ListProbe().LayerEditor();
    ASSERT_TRUE(editor->isVisible());
    FocusOn(editor);
    editor->clear();
    Type("42");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "");
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "42");
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(InTrashCount(), 0);
}

TEST_F(ListTextKeys, CtrlZOnACommandBarButtonTakesBackTheListsLastChange)
{
    OpenWithList();
    // A "#" typed into its cell in place: the list's last change.
    CBaseItem* first = Items().GetGridListItem(0);
    const std::string before = first->GetLayersStr();
    QTableView* view = ListProbe().TableView();
    const QRect layer = view->visualRect(ListProbe().Model().index(0, 3));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, layer.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, layer.center());
    ASSERT_TRUE(ListProbe().LayerEditor()->isVisible());
    ListProbe().LayerEditor()->clear();
    QTest::keyClicks(ListProbe().LayerEditor(), "77");
    QTest::keyClick(ListProbe().LayerEditor(), Qt::Key_Return);
    ASSERT_EQ(first->GetLayersStr(), "77");
    auto* button = windows->ListFrm().findChild<QAbstractButton*>("m_FindBtn");
    FocusOn(button, Qt::TabFocusReason);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(first->GetLayersStr(), before);
}

// --- Every place follows the one table of command keys ---

// A key of the table as the user presses it.
struct SRowKey
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

SRowKey KeyOfRow(const lf::keys::SCommandKeyRow& row)
{
    Qt::Key key = Qt::Key_unknown;
    if (row.key >= 'A' && row.key <= 'Z')
        key = static_cast<Qt::Key>(Qt::Key_A + (row.key - 'A'));
    else if (row.key == lf::keys::kKeyUp)
        key = Qt::Key_Up;
    else if (row.key == lf::keys::kKeyDown)
        key = Qt::Key_Down;
    else if (row.key == 45)
        key = Qt::Key_Insert;
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ControlModifier, row.ctrl);
    modifiers.setFlag(Qt::ShiftModifier, row.shift);
    modifiers.setFlag(Qt::AltModifier, row.alt);
    return {key, modifiers};
}

std::string NameOfRow(const lf::keys::SCommandKeyRow& row)
{
    return std::string(row.ctrl ? "Ctrl" : "") + (row.shift ? "Shift" : "") + (row.alt ? "Alt" : "") +
           (row.key >= 'A' && row.key <= 'Z' ? std::string(1, static_cast<char>(row.key))
                                             : std::to_string(row.key));
}

class CommandKeyRow : public ListTextKeys, public testing::WithParamInterface<lf::keys::SCommandKeyRow>
{
};
class TextCommandKeyRow : public CommandKeyRow
{
};
class MoveKeyRow : public CommandKeyRow
{
};
class HistoryKeyRow : public CommandKeyRow
{
};

// The rows of the table that give one of the commands.
std::vector<lf::keys::SCommandKeyRow> RowsOf(std::initializer_list<lf::keys::ECommandKey> commands)
{
    std::vector<lf::keys::SCommandKeyRow> rows;
    for (const lf::keys::SCommandKeyRow& row : lf::keys::CommandKeyRows())
        if (std::find(commands.begin(), commands.end(), row.command) != commands.end())
            rows.push_back(row);
    return rows;
}

// Cut, Copy, Paste and Select All in the text fields of both windows, a number field among them: what the
// row's command does where the table routes it.
TEST_P(TextCommandKeyRow, ActsInEachTextFieldAsTheTableRoutesIt)
{
    using lf::keys::ECommandKey;
    const lf::keys::SCommandKeyRow& row = GetParam();
    OpenWithList();
    const SRowKey key = KeyOfRow(row);
    struct SPlace
    {
        QLineEdit* field;
        lf::keys::EFocusKind kind;
    };
    QApplication::setActiveWindow(&Main());
    const SPlace places[] = {
        {Child<QLineEdit>("m_pDefaultQuestionGrade"), lf::keys::EFocusKind::TextField},
        {Child<QLineEdit>("m_pQuestionNameStr"), lf::keys::EFocusKind::TextField},
        {windows->ListFrm().findChild<QLineEdit*>("m_FindStr"), lf::keys::EFocusKind::ListTextField},
    };
    for (const SPlace& place : places)
    {
        const std::string at = place.field->objectName().toStdString();
        QApplication::setActiveWindow(place.field->window());
        FocusOn(place.field);
        place.field->setText("12");
        place.field->selectAll();
        QApplication::clipboard()->setText("7");
        Press(key.key, key.modifiers);
        const bool acts = lf::keys::RouteCommandKey(row.command, place.kind) == lf::keys::EKeyTarget::Control;
        const QString text = place.field->text();
        const QString clip = QApplication::clipboard()->text();
        switch (row.command)
        {
        case ECommandKey::Cut:
            EXPECT_EQ(text, acts ? "" : "12") << at;
            EXPECT_EQ(clip, acts ? "12" : "7") << at;
            break;
        case ECommandKey::Copy:
            EXPECT_EQ(text, "12") << at;
            EXPECT_EQ(clip, acts ? "12" : "7") << at;
            break;
        case ECommandKey::Paste:
            EXPECT_EQ(text, acts ? "7" : "12") << at;
            break;
        default:
            place.field->deselect();
            place.field->end(false);
            Press(key.key, key.modifiers);
            EXPECT_EQ(place.field->selectedText(), acts ? "12" : "") << at;
            break;
        }
    }
}

// The moves by the table's keys, from a text field, a number field, a box and a button of the main window
// and from the list window's table and Find box: each shows the next or the previous question.
TEST_P(MoveKeyRow, MovesFromEveryKindOfControlAsTheTableRoutesIt)
{
    using lf::keys::ECommandKey;
    const lf::keys::SCommandKeyRow& row = GetParam();
    OpenWithList();
    const SRowKey key = KeyOfRow(row);
    QWidget* const controls[] = {
        Child<QWidget>("m_pQuestionNameStr"),
        Child<QWidget>("m_pDefaultQuestionGrade"),
        Child<QWidget>("m_RecordCategoryList"),
        Child<QWidget>("m_NextBtn"),
        ListProbe().TableView(),
        windows->ListFrm().findChild<QWidget*>("m_FindStr"),
    };
    for (QWidget* control : controls)
    {
        QApplication::setActiveWindow(control->window());
        Items().SetCurrentItem(Second());
        Probe().OnUpdateForm(EViewPart::Pane, false);
        FocusOn(control, Qt::TabFocusReason);
        Press(key.key, key.modifiers);
        EXPECT_EQ(Items().GetCurrentItem(),
                  Items().GetRecord(row.command == ECommandKey::NextQuestion ? 2 : 0))
            << control->objectName().toStdString();
    }
}

// The dialogs' fields undo and redo by every Undo and Redo key of the table.
TEST_P(HistoryKeyRow, UndoesAndRedoesInADialogsField)
{
    using lf::keys::ECommandKey;
    const lf::keys::SCommandKeyRow& row = GetParam();
    OpenWithList();
    QApplication::setActiveWindow(&Main());
    const SRowKey key = KeyOfRow(row);
    QString typed;
    QString afterKey;
    dialogs.AnswerModal(
        [&](QDialog& shown)
        {
            shown.show();
            auto* field = shown.findChild<QLineEdit*>("m_DefaultFolderStr");
            field->setFocus();
            field->end(false);
            QTest::keyClicks(field, "abc");
            typed = field->text();
            // A Redo key has a typing taken back to do again.
            if (row.command == ECommandKey::Redo)
                field->undo();
            QTest::keyClick(field, key.key, key.modifiers);
            afterKey = field->text();
            shown.reject();
            return shown.result();
        });
    Trigger("Preferences1");
    ASSERT_TRUE(typed.endsWith("abc"));
    if (row.command == ECommandKey::Redo)
        EXPECT_EQ(afterKey, typed);
    else
        EXPECT_EQ(afterKey + "abc", typed);
}

std::string RowName(const testing::TestParamInfo<lf::keys::SCommandKeyRow>& info)
{
    return NameOfRow(info.param);
}

using lf::keys::ECommandKey;
INSTANTIATE_TEST_SUITE_P(Table, TextCommandKeyRow,
                         testing::ValuesIn(RowsOf({ECommandKey::Cut, ECommandKey::Copy, ECommandKey::Paste,
                                                   ECommandKey::SelectAll})),
                         RowName);
INSTANTIATE_TEST_SUITE_P(Table, MoveKeyRow,
                         testing::ValuesIn(RowsOf({ECommandKey::PrevQuestion, ECommandKey::NextQuestion})),
                         RowName);
INSTANTIATE_TEST_SUITE_P(Table, HistoryKeyRow,
                         testing::ValuesIn(RowsOf({ECommandKey::Undo, ECommandKey::Redo})), RowName);

// --- The dialogs' fields redo with Ctrl+Y ---

TEST_F(ListTextKeys, DialogFieldsRedoWithCtrlYAsWithCtrlShiftZ)
{
    OpenWithList();
    QApplication::setActiveWindow(&Main());
    QString typed;
    QString afterUndo;
    QString afterRedo;
    dialogs.AnswerModal(
        [&](QDialog& shown)
        {
            shown.show();
            auto* field = shown.findChild<QLineEdit*>("m_DefaultFolderStr");
            field->setFocus();
            field->end(false);
            QTest::keyClicks(field, "abc");
            typed = field->text();
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            afterUndo = field->text();
            QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
            afterRedo = field->text();
            shown.reject();
            return shown.result();
        });
    Trigger("Preferences1");
    EXPECT_TRUE(typed.endsWith("abc"));
    EXPECT_NE(afterUndo, typed);
    EXPECT_EQ(afterRedo, typed);
}

} // namespace
} // namespace lf::test
