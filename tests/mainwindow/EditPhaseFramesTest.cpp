// The Edit phase through the real window: the frame docked for the kind and style, paging through the
// answer slots, deleting a page, the chapter-number field and the Marked box.
#include "editing/frames/Baseeditanswerframe.h"
#include "mainwindow/frame/MainfrmProbe.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/items/Grades.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichTextOps.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/model/ItemBuilder.h"
#include "tests/support/qt/RecordingDesktop.h"
#include "tests/support/qt/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace
{

using ItemList = std::vector<std::unique_ptr<CBaseItem>>;

// Fixture that drives the real main window on a fake clock; each test, or each pass of a test's
// loop, opens its own one-question book through Open, so no question carries over from the pass
// before.
class EditFrames : public testing::Test, public lf::test::MainWindowHarness
{
protected:
    // Each test starts in the Moodle question style with a fixed window size; tests that need
    // another style set it before Open, since the frame docked for a kind follows the style.
    EditFrames() : MainWindowHarness(EClock::Fake)
    {
        Start();
        Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
        Prefs().m_QAX_TYPE_LEARN = 1;
        Main().resize(1100, 800);
    }
    // Resetting the windows in the derived destructor tears them down while the base parts of the
    // harness still exist.
    ~EditFrames() override { windows.reset(); }

    CBaseItem* Current() { return Items().GetCurrentItem(); }
    void Open(std::unique_ptr<CBaseItem> item, EPhase phase)
    {
        // A lambda holding a unique_ptr could not be copied, so the item travels in a shared list;
        // the builder moves it out of the list, so it can be added to one book only.
        auto shared = std::make_shared<ItemList>();
        shared->push_back(std::move(item));
        OpenBook([shared](lf::test::BookBuilder& book) { book.add(std::move(shared->front())); }, phase);
        StartSession();
        // A fatal assertion in this helper returns only from Open; the calling test goes on unless
        // it checks again.
        ASSERT_NE(Current(), nullptr);
    }
    // Null while no edit frame is docked, for example before the Answer pane is opened.
    TCBaseEditAnswerFrame* Frame() { return Child<TCBaseEditAnswerFrame>("m_pEditFrame"); }
    // The field events sent to the list window from now on.
    std::vector<EFormEvent>& TraceListEvents()
    {
        // The trace keeps recording into listEvents while it stays set; the list is not cleared
        // here, so each caller clears it at the point from which it wants to count.
        windows->GetFormManager().SetTrace(
            [this](EFormTarget target, EFormEvent event, const SFormRecord&)
            {
                // Only field changes aimed at the list window are kept, so other form traffic
                // during focus moves does not show in the comparisons.
                if (target == EFormTarget::ListWindow && IsFieldChange(event))
                    listEvents.push_back(event);
            });
        return listEvents;
    }
    // The focus moves from one control to another as a click on it moves it.
    void MoveFocus(QWidget* to)
    {
        // Qt gives a widget the focus, and sends focus-in and focus-out, only while its window is
        // active, so the window is activated first; processing events then runs the handlers a
        // field's exit would run after a real click.
        Main().activateWindow();
        QApplication::setActiveWindow(&Main());
        to->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    std::vector<EFormEvent> listEvents;
};

// Appends answers "a1" to "aN" with only the first marked correct: a count of 3 gives a1 with "1",
// and a2 and a3 with "0".
std::unique_ptr<CBaseItem> Answers(std::unique_ptr<CBaseItem> item, int count)
{
    for (int i = 1; i <= count; ++i)
    {
        SAnswerItem answer;
        answer.AnswerText = "a" + std::to_string(i);
        answer.Correct = i == 1 ? "1" : "0";
        item->AddAnswer(answer);
    }
    return item;
}

} // namespace

TEST_F(EditFrames, ElevenShortAnswersPageToTheThirdPageAndStoreOnlyWhatWasTyped)
{
    Open(Answers(MakeItemOfKind(EQuestionType::qtShortAnswer), 11), EPhase::Edit);
    Click("m_AnswerBtn");
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->Kind(), EEditFrame::ShortAnswer);
    // Pages hold five slots: two steps forward from answers 1 to 5 reach the third page, answers
    // 11 to 15, which is also the last, so Inc turns off.
    Child<QToolButton>("m_pQuestionGroupInc")->click();
    Child<QToolButton>("m_pQuestionGroupInc")->click();
    EXPECT_EQ(Child<QGroupBox>("m_pAnswerGroup1")->title(), "Answer 11 ");
    EXPECT_EQ(Child<QGroupBox>("m_pAnswerGroup5")->title(), "Answer 15 ");
    EXPECT_EQ(Child<QLineEdit>("m_pAnswer1")->text(), "a11");
    EXPECT_FALSE(Child<QToolButton>("m_pQuestionGroupInc")->isEnabled());
    // Slot 2 of the third page is answer 12, zero-based index 11, one past the eleven stored
    // answers.
    Child<QLineEdit>("m_pAnswer2")->setText("twelve");
    bool changed = false;
    ASSERT_TRUE(Probe().OnStorageData(&changed));
    EXPECT_EQ(changed, 1);
    // The empty slots after it add no answers.
    EXPECT_EQ(Current()->GetAnswerCount(), 12);
    SAnswerItem* twelfth = nullptr;
    ASSERT_TRUE(Current()->GetAnswer(11, twelfth));
    EXPECT_EQ(twelfth->AnswerText, "twelve");
    EXPECT_EQ(twelfth->Correct, "0");
}

TEST_F(EditFrames, StartSessionAgainOnTheSameQuestionShowsItsFirstAnswerPage)
{
    Open(Answers(MakeItemOfKind(EQuestionType::qtShortAnswer), 11), EPhase::Edit);
    Click("m_AnswerBtn");
    // One step forward shows answers 6 to 10.
    Child<QToolButton>("m_pQuestionGroupInc")->click();
    ASSERT_EQ(Child<QGroupBox>("m_pAnswerGroup1")->title(), "Answer 6 ");

    // Back to the session panel (saving what the page showed) and the same question again.
    dialogs.AnswerMessage(lf::qt::mrYes);
    // The reply queued above answers the prompt this phase change raises about the page's content.
    ASSERT_TRUE(ChoosePhase(EPhase::Edit));
    StartSession();
    Click("m_AnswerBtn");
    // A new session starts again at the first page, though the question is the same one.
    EXPECT_EQ(Child<QGroupBox>("m_pAnswerGroup1")->title(), "Answer 1 ");
    EXPECT_EQ(Child<QLineEdit>("m_pAnswer1")->text(), "a1");
    EXPECT_FALSE(Child<QToolButton>("m_pQuestionGroupDec")->isEnabled());
}

TEST_F(EditFrames, DeletingAPageWithContentAsksAndKeepsOneUndoEntry)
{
    Open(Answers(MakeItemOfKind(EQuestionType::qtMultipleChoice), 7), EPhase::Edit);
    Click("m_AnswerBtn");
    ASSERT_NE(Frame(), nullptr);
    // Clearing the flag first makes the IsModified check at the end show only the delete.
    Items().SetModified(false);
    const int entries = Items().GetBackupItem().GetCount();

    // The reply is queued before the click; answering No must leave all seven answers and the undo
    // list as they were.
    dialogs.AnswerMessage(lf::qt::mrNo);
    Child<QToolButton>("m_pQuestionGroupDelete")->click();
    EXPECT_EQ(Current()->GetAnswerCount(), 7);
    EXPECT_EQ(Items().GetBackupItem().GetCount(), entries);

    dialogs.AnswerMessage(lf::qt::mrYes);
    Child<QToolButton>("m_pQuestionGroupDelete")->click();
    // Both clicks asked, so the second prompt is the one that was answered Yes.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "Are you sure you want to delete these answer choices?");
    // A page of five taken from seven answers leaves two, a6 and a7.
    ASSERT_GE(Current()->GetAnswerCount(), 2);
    SAnswerItem* first = nullptr;
    ASSERT_TRUE(Current()->GetAnswer(0, first));
    // Deleting the shown first page removes answers 1 to 5, so a6 moves to the front.
    EXPECT_NE(first->AnswerText.find("a6"), std::string::npos);
    // The whole page delete adds one undo entry, not one per answer.
    EXPECT_EQ(Items().GetBackupItem().GetCount(), entries + 1);
    EXPECT_TRUE(Items().IsModified());
}

TEST_F(EditFrames, FrameStaysForTheSameKindAndGoesForAnotherStyle)
{
    Open(Answers(MakeItemOfKind(EQuestionType::qtMultipleChoice), 3), EPhase::Edit);
    Click("m_AnswerBtn");
    TCBaseEditAnswerFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Kind(), EEditFrame::MultiChoice);
    // A refresh with the kind and style unchanged keeps the very same frame object.
    Probe().OnUpdateForm(EViewPart::Pane, false);
    EXPECT_EQ(Frame(), frame);
    // Under the MultipleChoice style the same kind gets another frame, so the refresh replaces it.
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::MultipleChoice);
    Probe().OnUpdateForm(EViewPart::Pane, false);
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->Kind(), EEditFrame::MultiChoiceV3);
}

TEST_F(EditFrames, ChapterNumberTakesDigitsAndPointsAndStoresOnEnter)
{
    Open(Answers(MakeItemOfKind(EQuestionType::qtMultipleChoice), 2), EPhase::Edit);
    auto* layer = Child<QLineEdit>("m_LayerStr");
    layer->setFocus();
    layer->clear();
    // The letter is refused as it is typed, so "a1.2" leaves "1.2" in the field.
    QTest::keyClicks(layer, "a1.2");
    EXPECT_EQ(layer->text(), "1.2");
    // Return alone stores the field into the current question; no pane switch is needed.
    QTest::keyClick(layer, Qt::Key_Return);
    EXPECT_EQ(Current()->GetLayersStr(), "1.2");
}

TEST_F(EditFrames, MarkedInTestMarksTheQuestion)
{
    Open(Answers(MakeItemOfKind(EQuestionType::qtMultipleChoice), 2), EPhase::Test);
    // Clearing the flag first shows that the click itself marks the book as changed.
    Items().SetModified(false);
    Child<QCheckBox>("m_MarkChek")->click();
    EXPECT_TRUE(Current()->IsMarked());
    EXPECT_TRUE(Items().IsModified());
}

namespace
{

TEST_F(EditFrames, TrueFalseShowsTrueOnlyForAStoredOne)
{
    // Stored "1" must show entry 1; "0" and any other text such as "abc" show entry 0.
    const std::pair<const char*, int> cases[] = {{"1", 1}, {"0", 0}, {"abc", 0}};
    for (const auto& [stored, index] : cases)
    {
        auto item = MakeItemOfKind(EQuestionType::qtTrueFalse);
        SAnswerItem answer;
        answer.Correct = stored;
        // The maker may already give a true/false question its answer; either way the first answer
        // ends up holding the stored string.
        if (item->GetAnswerCount() == 0)
            item->AddAnswer(answer);
        else
        {
            SAnswerItem* first = nullptr;
            ASSERT_TRUE(item->GetAnswer(0, first));
            first->Correct = stored;
        }
        // Each pass opens a new book, so the question and frame of the pass before are not reused.
        Open(std::move(item), EPhase::Edit);
        Click("m_AnswerBtn");
        ASSERT_NE(Frame(), nullptr) << stored;
        EXPECT_EQ(Frame()->Kind(), EEditFrame::TrueFalseAnswer);
        EXPECT_EQ(Child<QComboBox>("m_pTrueFalseComboBox")->currentIndex(), index) << stored;
        // Leaving the pane stores nothing that was not changed.
        Items().SetModified(false);
        // Leaving the pane runs a store that must not rewrite an unchanged entry, so "abc" stays
        // "abc" rather than becoming "0", and the book stays unmodified.
        Click("m_QuestionBtn");
        SAnswerItem* first = nullptr;
        ASSERT_TRUE(Current()->GetAnswer(0, first));
        EXPECT_EQ(first->Correct, stored);
        EXPECT_FALSE(Items().IsModified()) << stored;
    }
}

// A frame field's value as the user sees it: a box's entry index, a check box as "1" or "0", a line's
// text, a rich editor's plain text.
std::string ValueOf(QWidget* control)
{
    if (auto* box = qobject_cast<QComboBox*>(control))
        return std::to_string(box->currentIndex());
    if (auto* check = qobject_cast<QCheckBox*>(control))
        return check->isChecked() ? "1" : "0";
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->text().toStdString();
    if (auto* editor = qobject_cast<lf::qt::RichViewEdit*>(control))
        return editor->toPlainText().toStdString();
    return "?";
}

// The user puts a value into a frame field, written as ValueOf gives it.
// The whole text of an editor replaced as a user does it (Select All, then the new text put in), so the
// caret stands at the end of the change.
void ReplaceText(QTextEdit* editor, const QString& text)
{
    // Select All then insert replaces the whole text through the editor's own editing, leaving the
    // caret at the end of the inserted text.
    editor->selectAll();
    editor->insertPlainText(text);
}

// A box takes the value as an index through std::stoi, which throws on text that is no number; a
// control of any other type is left as it is.
void Put(QWidget* control, const std::string& value)
{
    if (auto* box = qobject_cast<QComboBox*>(control))
        box->setCurrentIndex(std::stoi(value));
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        check->setChecked(value == "1");
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(QString::fromStdString(value));
    else if (auto* editor = qobject_cast<lf::qt::RichViewEdit*>(control))
        ReplaceText(editor, QString::fromStdString(value));
}

// When the item has no answer a blank one is added first, so both the fill and the read of a case
// have a first answer to work on.
SAnswerItem& FirstAnswer(CBaseItem& item)
{
    SAnswerItem* first = nullptr;
    if (!item.GetAnswer(0, first))
    {
        item.AddAnswer(SAnswerItem{});
        item.GetAnswer(0, first);
    }
    return *first;
}

// Each field a kind's frame shows beside its answer slots: the question's value shows in its control, and
// what the user puts there is what the store writes (an emptied header field writes its default).
TEST_F(EditFrames, EachKindsOwnFieldsShowTheQuestionAndStoreWhatIsPutThere)
{
    // control names the field and pane the button clicked to show it; fill sets the question
    // before Open, shown is ValueOf before the edit, put is handed to Put, and stored reads the
    // model back after the store.
    struct SCase
    {
        const char* control;
        EQuestionType kind;
        const char* pane;
        void (*fill)(CBaseItem&);
        std::string shown;
        std::string put;
        std::string (*stored)(CBaseItem&);
        std::string expected; // for a rich field, a part of the stored text
    };
    // Box entries are not the stored numbers: LetMultipleAnswers 1 shows entry 0, and entry 1
    // stores 0; the question-count box starts at 2, so a stored 4 shows entry 2 and entry 5 stores
    // 7. An emptied name stores "Unnamed", an emptied grade "1" and an emptied penalty "0.1",
    // while an emptied sound file stays empty.
    const SCase cases[] = {
        // Entry 1 of the box is "One answer only".
        {"m_pLetMultipleAnswersComboBox", EQuestionType::qtMultipleChoice, "m_AnswerBtn",
         [](CBaseItem& q) { q.GetMultipleChoice()->SetLetMultipleAnswers(1); }, "0", "1",
         [](CBaseItem& q) { return std::to_string(q.GetMultipleChoice()->GetLetMultipleAnswers()); }, "0"},
        {"m_pLetMultipleAnswersComboBox", EQuestionType::qtMultipleChoice, "m_AnswerBtn",
         [](CBaseItem& q) { q.GetMultipleChoice()->SetLetMultipleAnswers(0); }, "1", "0",
         [](CBaseItem& q) { return std::to_string(q.GetMultipleChoice()->GetLetMultipleAnswers()); }, "1"},
        {"m_pNumberTypeComboBox", EQuestionType::qtMultipleChoice, "m_AnswerBtn",
         [](CBaseItem& q) { q.GetMultipleChoice()->SetNumberAnswerType(2); }, "2", "1",
         [](CBaseItem& q) { return std::to_string(q.GetMultipleChoice()->GetNumberAnswerType()); }, "1"},
        {"m_pShuffleCheck", EQuestionType::qtMultipleChoice, "m_AnswerBtn",
         [](CBaseItem& q) { q.GetMultipleChoice()->SetShuffle(1); }, "1", "0",
         [](CBaseItem& q) { return std::to_string(q.GetMultipleChoice()->GetShuffle()); }, "0"},
        {"m_pCaseSensitivityComboBox", EQuestionType::qtShortAnswer, "m_AnswerBtn",
         [](CBaseItem& q) { q.GetShortAnswer()->SetCaseSensitivity(1); }, "1", "0",
         [](CBaseItem& q) { return std::to_string(q.GetShortAnswer()->GetCaseSensitivity()); }, "0"},
        {"m_pShuffleCheck", EQuestionType::qtMatching, "m_AnswerBtn",
         [](CBaseItem& q) { q.GetMatching()->SetShuffle(0); }, "0", "1",
         [](CBaseItem& q) { return std::to_string(q.GetMatching()->GetShuffle()); }, "1"},
        {"m_pTrueFalseComboBox", EQuestionType::qtTrueFalse, "m_AnswerBtn",
         [](CBaseItem& q) { FirstAnswer(q).Correct = "0"; }, "0", "1",
         [](CBaseItem& q) { return FirstAnswer(q).Correct; }, "1"},
        // The box lists the counts from 2.
        {"m_pQuestionNumberComboBox", EQuestionType::qtRandomShortAnswerMatching, "m_AnswerBtn",
         [](CBaseItem& q) { q.GetRandomShortAnswerMatching()->SetNumberOfQuestionsToSelect(4); }, "2", "5",
         [](CBaseItem& q)
         { return std::to_string(q.GetRandomShortAnswerMatching()->GetNumberOfQuestionsToSelect()); },
         "7"},
        {"m_pQuestionNameStr", EQuestionType::qtMultipleChoice, "m_QuestionBtn",
         [](CBaseItem& q) { q.SetName("Planets"); }, "Planets", "", [](CBaseItem& q) { return q.GetName(); },
         "Unnamed"},
        {"m_pImageStr", EQuestionType::qtMultipleChoice, "m_QuestionBtn",
         [](CBaseItem& q) { q.SetImageToDisplay("map.png"); }, "map.png", "globe.png",
         [](CBaseItem& q) { return q.GetImageToDisplay(); }, "globe.png"},
        {"m_pVoiceStr", EQuestionType::qtMultipleChoice, "m_QuestionBtn",
         [](CBaseItem& q) { q.SetAudioFileName("note.wav"); }, "note.wav", "",
         [](CBaseItem& q) { return q.GetAudioFileName(); }, ""},
        {"m_pDefaultQuestionGrade", EQuestionType::qtMultipleChoice, "m_QuestionBtn",
         [](CBaseItem& q) { q.SetDefaultQuestionGrade("3"); }, "3", "",
         [](CBaseItem& q) { return q.GetDefaultQuestionGrade(); }, "1"},
        {"m_pPenaltyFactor", EQuestionType::qtMultipleChoice, "m_QuestionBtn",
         [](CBaseItem& q) { q.SetPenaltyFactor("0.5"); }, "0.5", "",
         [](CBaseItem& q) { return q.GetPenaltyFactor(); }, "0.1"},
        {"m_pOverallFeedback1RVE", EQuestionType::qtMultipleChoice, "m_ExplainBtn",
         [](CBaseItem& q) { q.GetMultipleChoice()->SetFeedbackForAnyCorrectResponse("Right."); }, "Right.",
         "Well done.", [](CBaseItem& q) { return q.GetMultipleChoice()->GetFeedbackForAnyCorrectResponse(); },
         "Well done."},
        {"m_pOverallFeedback2RVE", EQuestionType::qtMultipleChoice, "m_ExplainBtn",
         [](CBaseItem& q) { q.GetMultipleChoice()->SetFeedbackForAnyPartiallyCorrectResponse("Half."); },
         "Half.", "Nearly.",
         [](CBaseItem& q) { return q.GetMultipleChoice()->GetFeedbackForAnyPartiallyCorrectResponse(); },
         "Nearly."},
        {"m_pOverallFeedback3RVE", EQuestionType::qtMultipleChoice, "m_ExplainBtn",
         [](CBaseItem& q) { q.GetMultipleChoice()->SetFeedbackForAnyIncorrectResponse("Wrong."); }, "Wrong.",
         "Try again.",
         [](CBaseItem& q) { return q.GetMultipleChoice()->GetFeedbackForAnyIncorrectResponse(); },
         "Try again."},
        {"m_pFeedBackForTrueRVE", EQuestionType::qtTrueFalse, "m_ExplainBtn",
         [](CBaseItem& q) { q.GetTrueFalse()->SetFeedbackForTheResponseTrue("Yes."); }, "Yes.", "Indeed.",
         [](CBaseItem& q) { return q.GetTrueFalse()->GetFeedbackForTheResponseTrue(); }, "Indeed."},
        {"m_pFeedBackForFalseRVE", EQuestionType::qtTrueFalse, "m_ExplainBtn",
         [](CBaseItem& q) { q.GetTrueFalse()->SetFeedbackForTheResponseFalse("No."); }, "No.", "Not so.",
         [](CBaseItem& q) { return q.GetTrueFalse()->GetFeedbackForTheResponseFalse(); }, "Not so."},
        {"m_pFeedBackRVE", EQuestionType::qtEssay, "m_ExplainBtn",
         [](CBaseItem& q) { FirstAnswer(q).Feedback = "Long."; }, "Long.", "Short.",
         [](CBaseItem& q) { return FirstAnswer(q).Feedback; }, "Short."},
    };
    // Each case opens a new book, so the fill of one case never carries into the next.
    for (const SCase& c : cases)
    {
        // Names the control and the kind's code in every failure of this pass.
        SCOPED_TRACE(std::string(c.control) + " of kind " + std::to_string(QuestionTypeCode(c.kind)));
        auto item = MakeItemOfKind(c.kind);
        c.fill(*item);
        Open(std::move(item), EPhase::Edit);
        Click(c.pane);
        // Looked up as a plain QWidget so that ValueOf and Put choose their handling by the
        // control's real type.
        auto* control = Child<QWidget>(c.control);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(ValueOf(control), c.shown);
        Put(control, c.put);
        bool changed = false;
        ASSERT_TRUE(Probe().OnStorageData(&changed));
        // Every case puts a value other than the one shown, so the store must report a change.
        EXPECT_TRUE(changed);
        const std::string stored = c.stored(*Current());
        // A rich field stores more than its plain text, so only the expected part is looked for.
        if (qobject_cast<lf::qt::RichViewEdit*>(control))
            EXPECT_NE(stored.find(c.expected), std::string::npos) << stored;
        else
            EXPECT_EQ(stored, c.expected);
    }
}

TEST_F(EditFrames, LeavingTheChapterNumberWithTabOrEscapeSendsEventNineOnce)
{
    // The Tab pass and the Escape pass each open a new book.
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Escape})
    {
        Open(Answers(MakeItemOfKind(EQuestionType::qtMultipleChoice), 2), EPhase::Edit);
        // The header frame's first store names the unnamed question; that is no part of this.
        Probe().OnStorageData(nullptr);
        // Tracing starts only after that first store, so its event is not counted.
        std::vector<EFormEvent>& events = TraceListEvents();
        events.clear();
        auto* layer = Child<QLineEdit>("m_LayerStr");
        MoveFocus(layer);
        layer->clear();
        // "4a" leaves "4": the letter is refused as it is typed.
        QTest::keyClicks(layer, "4a");
        QTest::keyClick(layer, key);
        QApplication::processEvents();
        EXPECT_EQ(Current()->GetLayersStr(), "4") << key;
        // The key alone stores the number and sends exactly one layer event.
        EXPECT_EQ(events, std::vector<EFormEvent>{EFormEvent::LayerChanged}) << key;
        // Tab leaves the field, Escape stays in it.
        EXPECT_EQ(QApplication::focusWidget() == layer, key == Qt::Key_Escape) << key;
        // Leaving the field after the key has already stored sends no second event.
        MoveFocus(Probe().DescriptionEditor());
        EXPECT_EQ(events, std::vector<EFormEvent>{EFormEvent::LayerChanged}) << key;
        // Through the field and out again without a change: no event.
        MoveFocus(layer);
        QTest::keyClick(layer, key);
        MoveFocus(Probe().DescriptionEditor());
        EXPECT_EQ(events, std::vector<EFormEvent>{EFormEvent::LayerChanged}) << key;
    }
}

TEST_F(EditFrames, EachPaneSendsItsFieldEventOnExitAndTheStudyPhasesNone)
{
    // style is set before the book opens; editor names a frame editor, or is null for the main
    // description editor; event is the single field event expected when the focus leaves after
    // typing.
    struct SCase
    {
        EQuestionStyle style;
        const char* pane;
        const char* editor; // the editor typed into: the main editor or a frame editor
        EFormEvent event;
    };
    // The main editor sends its pane's event (question or explanation), except in the Flashcard
    // answer pane, where it sends AnswersChanged; every frame editor, the explanation pane's
    // feedback editor included, sends AnswersChanged.
    const SCase cases[] = {
        {EQuestionStyle::Moodle, "m_QuestionBtn", nullptr, EFormEvent::QuestionChanged},
        {EQuestionStyle::Moodle, "m_AnswerBtn", "m_pAnswer1RVE", EFormEvent::AnswersChanged},
        {EQuestionStyle::Moodle, "m_ExplainBtn", nullptr, EFormEvent::ExplanationChanged},
        {EQuestionStyle::Moodle, "m_ExplainBtn", "m_pOverallFeedback1RVE", EFormEvent::AnswersChanged},
        {EQuestionStyle::Flashcard, "m_AnswerBtn", nullptr, EFormEvent::AnswersChanged},
        {EQuestionStyle::MultipleChoice, "m_AnswerBtn", "m_pAnswer2RVE", EFormEvent::AnswersChanged},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.pane) + " " + (c.editor ? c.editor : "main"));
        // The style is set before Open, since the frame docked for the pane follows it.
        Prefs().m_ViewMode = ToNumber(c.style);
        Open(Answers(MakeItemOfKind(EQuestionType::qtMultipleChoice), 2), EPhase::Edit);
        // The first store names the unnamed question, so it runs before tracing starts.
        Probe().OnStorageData(nullptr);
        Click(c.pane);
        lf::qt::RichViewEdit* editor =
            c.editor ? Child<lf::qt::RichViewEdit>(c.editor) : Probe().DescriptionEditor();
        ASSERT_NE(editor, nullptr) << c.pane;
        std::vector<EFormEvent>& events = TraceListEvents();
        MoveFocus(editor);
        // Cleared after the focus arrives, so only the typing and the exit below are counted.
        events.clear();
        ReplaceText(editor, "typed");
        // Moving the focus to the chapter field is the exit that must send exactly one event.
        MoveFocus(Child<QLineEdit>("m_LayerStr"));
        EXPECT_EQ(events, std::vector<EFormEvent>{c.event})
            << c.pane << " " << (c.editor ? c.editor : "main");
    }
    // Test: nothing the user does there is a field change of the list.
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::Flashcard);
    // The same typing and exit that send an event in Edit must send none in Test.
    Open(Answers(MakeItemOfKind(EQuestionType::qtMultipleChoice), 2), EPhase::Test);
    std::vector<EFormEvent>& events = TraceListEvents();
    MoveFocus(Probe().DescriptionEditor());
    events.clear();
    Probe().DescriptionEditor()->setPlainText("typed");
    MoveFocus(Child<QLineEdit>("m_LayerStr"));
    EXPECT_TRUE(events.empty());
}

// A calculated question with one answer that holds the formula and is marked correct with "1".
std::unique_ptr<CBaseItem> CalculatedWithFormula(const std::string& formula)
{
    auto item = MakeItemOfKind(EQuestionType::qtCalculated);
    SCalculatedAnswerItem answer;
    answer.AnswerFormula = formula;
    answer.Correct = "1";
    item->GetCalculated()->AddCalculatedAnswer(answer);
    return item;
}

TEST_F(EditFrames, AnUnbalancedFormulaIsRefusedByNextPage)
{
    Open(CalculatedWithFormula("{a}+1"), EPhase::Edit);
    Click("m_AnswerBtn");
    ASSERT_NE(Frame(), nullptr);
    auto* formula = Child<QLineEdit>("m_pAnswerFormula");
    // "({a}+1" has an opening parenthesis with no closing one.
    formula->setText("({a}+1");
    // The OK reply is queued for the message the click is expected to raise.
    dialogs.AnswerMessage(lf::qt::mrOk);
    Child<QAbstractButton>("m_pCalculateNextPageBtn")->click();
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{"Formula is incorrect!"});
    // The typed formula is kept and the first page stays.
    SCalculatedAnswerItem* answer = nullptr;
    ASSERT_TRUE(Current()->GetCalculated()->GetCalculatedAnswer(0, answer));
    EXPECT_EQ(answer->AnswerFormula, "({a}+1");
    EXPECT_TRUE(formula->isVisibleTo(&Main()));
}

// The digits of the numeric keypad type digits: no frame takes them with Ctrl or Alt, while the digits of
// the main row do what the frame gives them.
TEST_F(EditFrames, KeypadDigitsAreNeverTakenByAFrame)
{
    Open(Answers(MakeItemOfKind(EQuestionType::qtMultipleChoice), 3), EPhase::Edit);
    Click("m_AnswerBtn");
    ASSERT_NE(Frame(), nullptr);
    auto* grade = Child<QComboBox>("m_pGrade3ComboBox");
    auto* first = Child<lf::qt::RichViewEdit>("m_pAnswer1RVE");
    MoveFocus(first);
    // Taken before the keys, since Ctrl with a main-row 3 must change this grade while the keypad
    // 3 must not.
    const int before = grade->currentIndex();
    for (const Qt::KeyboardModifiers modifiers : {Qt::ControlModifier, Qt::AltModifier})
    {
        // KeypadModifier marks the 3 as a keypad key; both the Ctrl pass and the Alt pass must
        // leave the grade and the focus as they were.
        QTest::keyClick(first, Qt::Key_3, modifiers | Qt::KeypadModifier);
        EXPECT_EQ(grade->currentIndex(), before) << modifiers;
        EXPECT_EQ(QApplication::focusWidget(), first) << modifiers;
    }
    // The same digit from the main row with Ctrl does reach the frame and changes that grade.
    QTest::keyClick(first, Qt::Key_3, Qt::ControlModifier);
    EXPECT_NE(grade->currentIndex(), before);
}

// A value still being typed into a cell of the variables grid is what every store reads, and the redraw
// after the store shows it.
TEST_F(EditFrames, AValueStillBeingTypedIntoTheVariablesGridIsStoredByEveryStore)
{
    Open(CalculatedWithFormula("{a}+1"), EPhase::Edit);
    Click("m_AnswerBtn");
    Child<QAbstractButton>("m_pCalculateNextPageBtn")->click();
    QLineEdit* cell = nullptr;
    // The store actions are built before any cell exists; the inner lambdas capture cell by
    // reference, so when they run they press the keys on the cell editor opened in that pass.
    const auto keys = [&](int key, Qt::KeyboardModifiers modifiers)
    { return [&cell, key, modifiers] { QTest::keyClick(cell, static_cast<Qt::Key>(key), modifiers); }; };
    const std::vector<std::pair<const char*, std::function<void()>>> stores = {
        {"Ctrl+S", keys(Qt::Key_S, Qt::ControlModifier)},
        {"Save button", [this] { Trigger("m_SaveBtn"); }},
        {"Alt+Down", keys(Qt::Key_Down, Qt::AltModifier)},
        {"timed backup", [this] { clock.Advance(Probe().BackupTimer().Interval()); }},
    };
    // A new value on each pass (42, 43, 44, 45), so each store must write its own value and not
    // one left from the pass before.
    int typed = 42;
    for (const auto& [store, run] : stores)
    {
        auto* grid = Child<QTableWidget>("m_pVariablesGrid");
        ASSERT_NE(grid, nullptr) << store;
        ASSERT_GE(grid->rowCount(), 4) << store;
        MoveFocus(grid);
        // Row 3, column 1 is the cell expected to hold the first data-set value of a, which is
        // read back below.
        grid->setCurrentCell(3, 1);
        grid->editItem(grid->item(3, 1));
        // The line editor opened on the cell; the digits are typed into it, and the store runs
        // while it is still open.
        cell = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(3, 1)));
        ASSERT_NE(cell, nullptr) << store;
        // Selecting all makes the typed digits replace the old value.
        cell->selectAll();
        QTest::keyClicks(cell, QString::number(typed));
        run();
        // Lets queued work from the store, such as the redraw, run before the checks.
        QApplication::processEvents();
        SCalculatedAnswerItem* answer = nullptr;
        ASSERT_TRUE(Current()->GetCalculated()->GetCalculatedAnswer(0, answer));
        std::string value;
        ASSERT_TRUE(GetDatasetValue(*answer, "a", value, 0));
        EXPECT_EQ(value, std::to_string(typed)) << store;
        // The grid is looked up again after the redraw, and its cell must show the typed value.
        EXPECT_EQ(Child<QTableWidget>("m_pVariablesGrid")->item(3, 1)->text(), QString::number(typed))
            << store;
        ++typed;
    }
}

TEST_F(EditFrames, AFirstFormulaTypedOnABlankCalculatedQuestionKeepsTheShownSettings)
{
    // A new calculated question has no answer yet: the page shows the frame's settings, and the answer the
    // first store makes must hold what the page showed, so the page looks the same when it comes back.
    Open(MakeItemOfKind(EQuestionType::qtCalculated), EPhase::Edit);
    Click("m_AnswerBtn");
    ASSERT_NE(Frame(), nullptr);
    auto* shows = Child<QComboBox>("m_pCorrctAnswerShowsDropdownList");
    auto* grade = Child<QComboBox>("m_pGradeComboBox");
    const QString shown = shows->currentText();
    const QString shownGrade = grade->currentText();
    // A blank question's page shows the frame's own settings, here 2 in the correct-answer-shows
    // box.
    ASSERT_EQ(shown, "2");
    Child<QLineEdit>("m_pAnswerFormula")->setText("{a}*2");
    // Clicking the unit Add button stores the page here; after it the first answer must exist and
    // carry the settings that were shown.
    Child<QAbstractButton>("m_pUnitNumberAdd")->click();
    SCalculatedAnswerItem* answer = nullptr;
    ASSERT_TRUE(Current()->GetCalculated()->GetCalculatedAnswer(0, answer));
    EXPECT_EQ(answer->AnswerFormula, "{a}*2");
    // The stored length equals the 2 the box showed, and the box still shows it after the redraw.
    EXPECT_EQ(answer->FormulaParams.CorrectAnswerLength, 2);
    EXPECT_EQ(shows->currentText(), shown);
    // The grade too: an answer stored without one would count as right under a grade shown as none.
    EXPECT_EQ(answer->Correct, GradeIndexToFraction(grade->currentIndex()));
    EXPECT_EQ(grade->currentText(), shownGrade);
}

TEST_F(EditFrames, DeletePageOnACalculatedQuestionOnlyWritesTheLog)
{
    Open(CalculatedWithFormula("{a}+1"), EPhase::Edit);
    Click("m_AnswerBtn");
    ASSERT_NE(Frame(), nullptr);
    Items().SetModified(false);
    // On a calculated question the page delete only logs: the answer, the modified flag and the
    // dialogs are left untouched.
    Probe().DeleteAnswerPageClick();
    EXPECT_TRUE(LogHas("Tm_MainFrm::DeleteAnswerPageClick - ERROR: GetItemType() == eqtCalculated"));
    EXPECT_EQ(Current()->GetAnswerCount(), 1);
    EXPECT_FALSE(Items().IsModified());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(EditFrames, DeleteUnitAsksForAUnitWithContentAndRemovesIt)
{
    auto item = Answers(MakeItemOfKind(EQuestionType::qtNumerical), 1);
    // Two units: m with value 1 and cm with value 100.
    for (const auto& [value, name] : {std::pair<const char*, const char*>{"1", "m"}, {"100", "cm"}})
    {
        SUnitItem unit;
        unit.Value = value;
        unit.Description = name;
        item->GetUnitList()->AddUnit(unit);
    }
    Open(std::move(item), EPhase::Edit);
    Click("m_AnswerBtn");
    ASSERT_NE(Frame(), nullptr);
    // One step forward shows the second unit, cm.
    Child<QAbstractButton>("m_pUnitNumberInc")->click();
    EXPECT_EQ(Child<QLineEdit>("m_pUnitDescriptionStr")->text(), "cm");
    Items().SetModified(false);

    dialogs.AnswerMessage(lf::qt::mrNo);
    Child<QAbstractButton>("m_pUnitNumberDelete")->click();
    // No keeps both units and leaves the book unchanged.
    EXPECT_EQ(Current()->GetUnitCount(), 2);
    EXPECT_FALSE(Items().IsModified());

    dialogs.AnswerMessage(lf::qt::mrYes);
    Child<QAbstractButton>("m_pUnitNumberDelete")->click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "Are you sure you want to delete these unit choices?");
    // Yes removes the shown unit, leaving m as the only one.
    ASSERT_EQ(Current()->GetUnitCount(), 1);
    SUnitItem* base = nullptr;
    ASSERT_TRUE(Current()->GetUnitList()->GetUnit(0, base));
    EXPECT_EQ(base->Description, "m");
    EXPECT_TRUE(Items().IsModified());
}

TEST_F(EditFrames, FontBoxesShowTheCaretsFontAndSetTheChosenOneOnTheSelection)
{
    // Records beeps, which are counted below for the refused size and font name.
    lf::test::RecordingDesktop desktop;
    Open(Answers(MakeItemOfKind(EQuestionType::qtMultipleChoice), 2), EPhase::Edit);
    lf::qt::RichViewEdit* editor = Probe().DescriptionEditor();
    MoveFocus(editor);
    editor->setPlainText("some words");
    // Selects "some", the first four characters, so each format change applies to that word only.
    const auto selectSome = [editor]
    {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    };
    selectSome();
    auto* font = Child<QComboBox>("cmbFont");
    auto* size = Child<QComboBox>("cmbFontSize");
    ASSERT_GT(font->count(), 0);
    ASSERT_GT(size->count(), 0);
    // A family other than the one shown, chosen from the list.
    const int other = font->currentIndex() == 0 ? font->count() - 1 : 0;
    const QString family = font->itemText(other);
    font->setCurrentIndex(other);
    // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice, so
    // it is emitted here to act as a pick from the list.
    emit font->activated(other);
    EXPECT_EQ(editor->textCursor().charFormat().fontFamilies().toStringList().value(0), family);
    // After the pick the focus goes back to the editor.
    EXPECT_EQ(QApplication::focusWidget(), editor);

    // A typed size applies on Enter; a size that is no whole number beeps and changes nothing.
    selectSome();
    size->setEditText("23");
    QTest::keyClick(size->lineEdit(), Qt::Key_Return);
    // The editor's point size carries its zoom step on top of the size the user sees, so the step
    // is taken off before comparing with the typed 23.
    EXPECT_EQ(static_cast<int>(editor->textCursor().charFormat().fontPointSize()) - editor->ZoomStep(), 23);
    selectSome();
    size->setEditText("1x");
    QTest::keyClick(size->lineEdit(), Qt::Key_Return);
    // "1x" is no whole number: one beep, and the selection keeps 23.
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_EQ(static_cast<int>(editor->textCursor().charFormat().fontPointSize()) - editor->ZoomStep(), 23);
    // Passing through the name box without typing applies nothing and does not beep; a typed name that
    // is no installed font beeps when the user leaves the box.
    MoveFocus(font->lineEdit());
    MoveFocus(editor);
    // Entering and leaving the name box without typing gives no beep, so the count stays 1.
    EXPECT_EQ(desktop.beeps, 1);
    MoveFocus(font->lineEdit());
    font->lineEdit()->selectAll();
    QTest::keyClicks(font->lineEdit(), "No Such Font 123");
    MoveFocus(editor);
    // Leaving the box after typing a name that no font has beeps once more, and the selection
    // keeps the family picked before.
    EXPECT_EQ(desktop.beeps, 2);
    EXPECT_EQ(editor->textCursor().charFormat().fontFamilies().toStringList().value(0), family);

    // The boxes follow the caret, and the stored text keeps the new look.
    QTextCursor caret = editor->textCursor();
    // Position 8 lies in "words", past the formatted "some", so the boxes must move off the new
    // family and size; position 2 lies inside "some".
    caret.setPosition(8);
    editor->setTextCursor(caret);
    EXPECT_NE(font->currentText(), family);
    EXPECT_NE(size->currentText(), "23");
    caret.setPosition(2);
    editor->setTextCursor(caret);
    EXPECT_EQ(font->currentText(), family);
    EXPECT_EQ(size->currentText(), "23");
    // Switching panes stores the question text, which must now name the picked family.
    Click("m_AnswerBtn");
    EXPECT_NE(Current()->GetQuestionText().find(family.toStdString()), std::string::npos)
        << Current()->GetQuestionText();
}

// File > New Book, a new question and each pane fill the font boxes with the look at the caret at once,
// before any click into the text.
TEST_F(EditFrames, NewBookAndEachPaneShowTheCaretsFontAtOnce)
{
    auto* font = Child<QComboBox>("cmbFont");
    auto* size = Child<QComboBox>("cmbFontSize");
    // The normal look is text style 0 of the description editor's document; its name and size are
    // copied for the comparisons.
    const lf::SRichTextStyle& normal = Probe().DescriptionEditor()->Document().styles.textStyles[0];
    const std::string name = normal.fontName;
    const std::string points = std::to_string(normal.size);
    ASSERT_FALSE(name.empty());
    const auto boxes = [&]
    { return font->currentText().toStdString() + " " + size->currentText().toStdString(); };

    // New Book opens the Edit phase with the boxes already showing that look.
    Click("m_NewBtn");
    ASSERT_EQ(Storage().GetPhase(), EPhase::Edit);
    EXPECT_EQ(boxes(), name + " " + points);

    for (const char* step : {"NewQuestion", "m_AnswerBtn", "m_ExplainBtn", "m_QuestionBtn"})
    {
        SCOPED_TRACE(step);
        // The boxes are emptied before each step, so the check sees what that step itself filled
        // in.
        font->setEditText(QString());
        size->setEditText(QString());
        if (std::string(step) == "NewQuestion")
            Trigger("m_NewRecordBtn");
        else
            Click(step);
        EXPECT_EQ(boxes(), name + " " + points);
    }
}

// The question bar under the pane moves through the questions: a new book's one question has nothing to
// move through, so no bar shows under it (it would only read as a scroll bar of the text).
TEST_F(EditFrames, QuestionBarShowsOnlyWithASecondQuestionToMoveTo)
{
    Click("m_NewBtn");
    ASSERT_EQ(Items().GetSequenceCount(), 1);
    // A new book's only question shows no bar.
    EXPECT_FALSE(Shows("m_QuestionScroll"));
    Trigger("m_NewRecordBtn");
    ASSERT_EQ(Items().GetSequenceCount(), 2);
    EXPECT_TRUE(Shows("m_QuestionScroll"));
    // The delete confirmation is a modal dialog; its Yes button is clicked, and the dialog's
    // result is returned as the answer.
    dialogs.AnswerModal(
        [](QDialog& ask)
        {
            ask.findChild<QPushButton*>("m_pYesBtn")->click();
            return ask.result();
        });
    Trigger("m_DeleteRecordBtn");
    ASSERT_EQ(Items().GetSequenceCount(), 1);
    // Deleting back to one question hides the bar again.
    EXPECT_FALSE(Shows("m_QuestionScroll"));
}

TEST_F(EditFrames, FormattingButtonsActOnTheActiveEditorsSelectionAndShowTheCaretsLook)
{
    Open(Answers(MakeItemOfKind(EQuestionType::qtMultipleChoice), 2), EPhase::Edit);
    lf::qt::RichViewEdit* editor = Probe().DescriptionEditor();
    MoveFocus(editor);
    editor->setPlainText("some words");
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);

    // The three actions apply to the selected "some"; underline was not touched and stays off.
    Trigger("rvActionBold");
    Trigger("rvActionItalic");
    Trigger("rvActionAlignCenter");
    EXPECT_TRUE(editor->HasCharLook(lf::qt::ERichCharLook::Bold));
    EXPECT_TRUE(editor->HasCharLook(lf::qt::ERichCharLook::Italic));
    EXPECT_FALSE(editor->HasCharLook(lf::qt::ERichCharLook::Underline));
    EXPECT_EQ(editor->ParagraphAlign(), lf::RichAlign::Center);
    // The toolbar actions follow the look at the caret: Bold and Center are checked, Left is not.
    EXPECT_TRUE(Probe().FindAction("rvActionBold")->isChecked());
    EXPECT_TRUE(Probe().FindAction("rvActionAlignCenter")->isChecked());
    EXPECT_FALSE(Probe().FindAction("rvActionAlignLeft")->isChecked());

    // The toggles follow the caret: plain text past the bold word.
    cursor.setPosition(8);
    editor->setTextCursor(cursor);
    EXPECT_FALSE(Probe().FindAction("rvActionBold")->isChecked());
    cursor.setPosition(2);
    editor->setTextCursor(cursor);
    EXPECT_TRUE(Probe().FindAction("rvActionBold")->isChecked());

    // Bold again takes it off; the stored question keeps the italic and the centring only.
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    // Bold on an all-bold selection takes the bold off.
    Trigger("rvActionBold");
    EXPECT_FALSE(editor->HasCharLook(lf::qt::ERichCharLook::Bold));
    Click("m_AnswerBtn");
    lf::RichDocument stored;
    // The stored question text is parsed back into a rich document, so the style of its first item
    // can be read.
    LoadXMLToRE(Current()->GetQuestionText(), stored, true, true);
    ASSERT_FALSE(stored.content.Empty()) << Current()->GetQuestionText();
    const lf::SRichItem& first = stored.content.items.front();
    // styleNo is checked against the style table before it is used as an index into it.
    ASSERT_TRUE(stored.styles.HasTextStyle(first.styleNo));
    EXPECT_EQ(first.text, "some");
    EXPECT_TRUE(stored.styles.textStyles[static_cast<std::size_t>(first.styleNo)].italic);
    EXPECT_FALSE(stored.styles.textStyles[static_cast<std::size_t>(first.styleNo)].bold);
}

TEST_F(EditFrames, InsertPictureAsksForAFileAndPutsThePictureAtTheCaret)
{
    Open(Answers(MakeItemOfKind(EQuestionType::qtMultipleChoice), 2), EPhase::Edit);
    lf::qt::RichViewEdit* editor = Probe().DescriptionEditor();
    MoveFocus(editor);
    editor->setPlainText("see");
    editor->moveCursor(QTextCursor::End);
    // A 12 by 8 PNG saved in the book folder, so its size and format can be checked after it is
    // inserted.
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const std::string path = BookPath("blue.png");
    ASSERT_TRUE(image.save(QString::fromStdString(path)));

    // A cancelled dialog inserts nothing; the document still holds only the text item "see".
    dialogs.AnswerOpen(std::nullopt);
    Trigger("Photo1");
    EXPECT_EQ(editor->Document().ItemCount(), 1);
    // A chosen file that does not exist raises a message and inserts nothing.
    dialogs.AnswerOpen(BookPath("elsewhere/missing.png"));
    dialogs.AnswerMessage(lf::qt::mrOk);
    Trigger("Photo1");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find("is not exist!"), std::string::npos);
    EXPECT_EQ(editor->Document().ItemCount(), 1);
    // The existing file is inserted at the caret as a second item.
    dialogs.AnswerOpen(path);
    Trigger("Photo1");
    ASSERT_EQ(editor->Document().ItemCount(), 2);
    // The dialog offers the picture types, and starts among the books, then where a picture was chosen.
    ASSERT_EQ(dialogs.openRequests.size(), 3u);
    for (const lf::qt::SFileDialog& request : dialogs.openRequests)
        EXPECT_EQ(lf::qt::ToQtFileFilter(request.filter),
                  "Pictures (*.png *.jpg *.jpeg *.gif *.bmp *.dib *.ico);;All Files (*)");
    EXPECT_EQ(dialogs.openRequests[0].initialFolder, BooksFolder());
    EXPECT_EQ(dialogs.openRequests[1].initialFolder, BooksFolder());
    // The start folder follows the last chosen path even when that file was missing: the cancel
    // leaves the books folder, and the third request starts in elsewhere/.
    EXPECT_EQ(dialogs.openRequests[2].initialFolder, BooksFolder() + "elsewhere/");
    const lf::SRichItem& picture = editor->Document().content.items.back();
    // The picture keeps the image's own 12 by 8 size and its PNG format.
    EXPECT_EQ(picture.width, 12);
    EXPECT_EQ(picture.height, 8);
    EXPECT_EQ(picture.picture.format, "png");
    EXPECT_FALSE(picture.picture.Empty());
}

TEST_F(EditFrames, FormattingButtonsLeaveAReadOnlyEditorAlone)
{
    // In the Test phase the description editor is read-only.
    Open(Answers(MakeItemOfKind(EQuestionType::qtMultipleChoice), 2), EPhase::Test);
    lf::qt::RichViewEdit* editor = Probe().DescriptionEditor();
    MoveFocus(editor);
    const QString before = editor->toHtml();
    Trigger("rvActionBold");
    Trigger("Table1");
    // The whole HTML is compared, so any change made by Bold or by the table action fails it.
    EXPECT_EQ(editor->toHtml(), before);
    EXPECT_FALSE(Probe().FindAction("rvActionBold")->isChecked());
}

// The whole road through the sample book: a question's text, an answer on a new page with its grade, the
// explanation and the chapter number edited in the window, saved and opened again.
TEST_F(EditFrames, EditsOfTheSampleBookSurviveUndoSaveAndReopenAndNothingElseChanges)
{
    // The sample book is copied into the book folder so that saving writes the copy, and the
    // sample file is loaded on its own to compare against after saving.
    const std::string sample = lf::test::SampleBookPath();
    ASSERT_TRUE(std::filesystem::exists(sample));
    std::filesystem::copy_file(sample, BookPath("Sample.lnf"));
    CItemsArray2 original;
    {
        CDataStorage reader;
        ASSERT_TRUE(reader.LoadXML(sample, &original, 0, true, false));
    }
    OpenBookFile("Sample.lnf", EPhase::Edit);
    StartSession();
    // Steps forward to the first multiple-choice question; the guard stops after 50 steps, so a
    // book without one ends the loop and fails the assertion below.
    for (int guard = 0;
         Current() && Current()->GetQuestionType() != EQuestionType::qtMultipleChoice && guard < 50; ++guard)
        Click("m_NextBtn");
    ASSERT_NE(Current(), nullptr);
    ASSERT_EQ(Current()->GetQuestionType(), EQuestionType::qtMultipleChoice);
    // The edited question's index in the book, used to pick both its original and its saved form.
    const std::int32_t edited = Items().IndexOfItem(Current());
    const CBaseItem& before = *original.GetItem(edited);
    const int answersBefore = before.GetAnswerCount();

    Click("m_QuestionBtn");
    Probe().DescriptionEditor()->setPlainText("Which planet is largest?");
    // A slip typed at the end and taken back with the Undo button never reaches the book.
    MoveFocus(Probe().DescriptionEditor());
    Probe().DescriptionEditor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(Probe().DescriptionEditor(), " Saturn?");
    ASSERT_NE(Probe().DescriptionEditor()->toPlainText().indexOf("Saturn"), -1);
    Trigger("m_UndoBtn");
    ASSERT_EQ(Probe().DescriptionEditor()->toPlainText().indexOf("Saturn"), -1);
    Click("m_AnswerBtn");
    ASSERT_NE(Frame(), nullptr);
    // Add opens a new page, and its first slot is where Jupiter is typed.
    Child<QAbstractButton>("m_pQuestionGroupAdd")->click();
    ReplaceText(Child<lf::qt::RichViewEdit>("m_pAnswer1RVE"), "Jupiter");
    // The grade entry is found from the fraction "0.5", which the saved answer must hold.
    Choose("m_pGrade1ComboBox", GradeFractionToIndex("0.5"));
    Click("m_ExplainBtn");
    ReplaceText(Probe().DescriptionEditor(), "It is the largest.");
    auto* layer = Child<QLineEdit>("m_LayerStr");
    MoveFocus(layer);
    layer->clear();
    QTest::keyClicks(layer, "7.5");
    QTest::keyClick(layer, Qt::Key_Return);
    Trigger("m_SaveBtn");
    // Saving clears the modified flag.
    ASSERT_FALSE(Items().IsModified());

    CItemsArray2 saved;
    {
        CDataStorage reader;
        ASSERT_TRUE(reader.LoadXML(BookPath("Sample.lnf"), &saved, 0, true, false));
    }
    // Every other question must come back the same, its name and text included.
    ASSERT_EQ(saved.GetCount(), original.GetCount());
    for (std::int32_t i = 0; i < original.GetCount(); ++i)
    {
        if (i == edited)
            continue;
        const CBaseItem* a = original.GetItem(i);
        const CBaseItem* b = saved.GetItem(i);
        EXPECT_TRUE(b->IsEqual(a, true, true, true, true, true, true)) << i;
        EXPECT_EQ(b->GetQuestionText(), a->GetQuestionText()) << i;
        EXPECT_EQ(b->GetName(), a->GetName()) << i;
    }
    CBaseItem* after = saved.GetItem(edited);
    EXPECT_NE(after->GetQuestionText().find("Which planet is largest?"), std::string::npos);
    EXPECT_EQ(after->GetQuestionText().find("Saturn"), std::string::npos);
    EXPECT_NE(after->GetGeneralFeedback().find("It is the largest."), std::string::npos);
    EXPECT_EQ(after->GetLayersStr(), "7.5");
    EXPECT_EQ(after->GetName(), before.GetName());
    // The answer typed into the first slot of a new page is the question's next answer: no blank answers
    // are made for the slots before it, and later stores add it no second time.
    ASSERT_EQ(after->GetAnswerCount(), answersBefore + 1);
    for (int i = 0; i < answersBefore; ++i)
    {
        SAnswerItem* was = nullptr;
        SAnswerItem* is = nullptr;
        // GetAnswer is called on a non-const item, so the const original is cast only to read it.
        ASSERT_TRUE(const_cast<CBaseItem&>(before).GetAnswer(i, was));
        ASSERT_TRUE(after->GetAnswer(i, is));
        EXPECT_EQ(is->AnswerText, was->AnswerText) << i;
        EXPECT_EQ(is->Correct, was->Correct) << i;
    }
    SAnswerItem* added = nullptr;
    ASSERT_TRUE(after->GetAnswer(answersBefore, added));
    EXPECT_NE(added->AnswerText.find("Jupiter"), std::string::npos) << added->AnswerText;
    EXPECT_EQ(added->Correct, "0.5");
}

} // namespace

// The data-set page by keys: Next Page gives the focus to the variables grid, Tab walks the page's
// controls in order without leaving it for the rest of the window, and Prev Page brings the focus back to
// the formula.
TEST_F(EditFrames, TheDataSetPageIsWalkedByKeysFromNextPageToPrevPage)
{
    Open(CalculatedWithFormula("{a}+1"), EPhase::Edit);
    Click("m_AnswerBtn");
    ASSERT_NE(Frame(), nullptr);
    // Tab from the formula reaches Next Page (an editor types Tab: Ctrl+Tab leaves it).
    const auto TabTo = [](QWidget* control)
    {
        // At most 40 presses, so a Tab chain that never reaches the control ends with false
        // instead of looping.
        for (int tab = 0; tab < 40 && QApplication::focusWidget() != control; ++tab)
        {
            QWidget* focus = QApplication::focusWidget();
            const bool editor = qobject_cast<lf::qt::RichViewEdit*>(focus) != nullptr;
            // A rich editor types a Tab character, so Ctrl+Tab is pressed to leave it.
            QTest::keyClick(focus, Qt::Key_Tab, editor ? Qt::ControlModifier : Qt::NoModifier);
        }
        return QApplication::focusWidget() == control;
    };
    auto* next = Child<QPushButton>("m_pCalculateNextPageBtn");
    MoveFocus(Child<QLineEdit>("m_pAnswerFormula"));
    ASSERT_TRUE(TabTo(next));
    // Space presses the focused Next Page button; the grid then shows and must take the focus.
    QTest::keyClick(next, Qt::Key_Space);
    auto* grid = Child<QTableWidget>("m_pVariablesGrid");
    ASSERT_TRUE(grid->isVisibleTo(&Main()));
    EXPECT_EQ(QApplication::focusWidget(), grid);
    // On a window so small that the pane scrolls, the grid that takes the keys is scrolled into view.
    auto* prev = Child<QPushButton>("m_pCalculatePrevPageBtn");
    // Short enough for that beside the compact toolbars of a short window: the least size the placement
    // kept for the screen of the start is given back to the window's layout.
    Main().setMinimumSize(0, 0);
    // Resized to 800 by 330 and settled twice, so the pane is short enough to scroll.
    for (int step = 0; step < 2; ++step)
    {
        Main().resize(800, 330);
        QApplication::processEvents();
    }
    // Back to the first page, then Tab down to Next Page, which must scroll the pane down to reach
    // it.
    MoveFocus(prev);
    QTest::keyClick(prev, Qt::Key_Space);
    ASSERT_TRUE(TabTo(next));
    QScrollArea* pane = nullptr;
    // Walks up from the grid to the nearest scroll area, the pane that scrolls.
    for (QWidget* up = grid->parentWidget(); up && !pane; up = up->parentWidget())
        pane = qobject_cast<QScrollArea*>(up);
    ASSERT_NE(pane, nullptr);
    ASSERT_GT(pane->verticalScrollBar()->value(), 0); // scrolled down to Next Page
    QTest::keyClick(next, Qt::Key_Space);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    QApplication::processEvents();
    // The grid's top-left corner, mapped into viewport coordinates, must lie inside the viewport
    // after Next Page.
    const QPoint gridTop = grid->mapTo(pane->viewport(), QPoint(0, 0));
    EXPECT_TRUE(pane->viewport()->rect().contains(gridTop)) << gridTop.y();
    // The full size is given back before the Tab walk.
    Main().resize(1100, 800);
    QApplication::processEvents();

    std::vector<QString> walked;
    // Seven Tabs from the grid visit the page's controls in order and stop at Prev Page without
    // leaving the page.
    for (int tab = 0; tab < 7; ++tab)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(QApplication::focusWidget()->objectName());
    }
    const std::vector<QString> page = {
        "m_pCountItemsList", "m_pAddVariablesBtn", "m_pDeleteVariablesBtn",  "m_pUpdateVariableBtn",
        "m_pCalculateBtn",   "m_pPreviewStr",      "m_pCalculatePrevPageBtn"};
    EXPECT_EQ(walked, page);
    // Seven Backtabs retrace the walk back to the grid.
    for (int tab = 0; tab < 7; ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), grid);

    MoveFocus(prev);
    QTest::keyClick(prev, Qt::Key_Space);
    // Prev Page hides the grid and gives the focus to the formula.
    EXPECT_FALSE(grid->isVisibleTo(&Main()));
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>("m_pAnswerFormula"));
}
