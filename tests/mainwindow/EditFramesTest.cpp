// The Edit phase through the real window: the frame docked for the kind and style, paging through the
// answer slots, deleting a page, the chapter-number field and the Marked box.
#include "editing/frames/Baseeditanswerframe.h"
#include "mainwindow/frame/MainfrmProbe.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/model/ItemBuilder.h"
#include "tests/support/qt/ScriptedDialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using ItemList = std::vector<std::unique_ptr<CBaseItem>>;

// Fixture that drives the real main window on a fake clock; every test opens its own one-question
// book through Open before it touches any pane.
class EditFrames : public testing::Test, public lf::test::MainWindowHarness
{
protected:
    // Each test starts in the Moodle question style with a fixed window size, so the frame docked
    // for a kind is the Moodle one unless a test changes the style.
    EditFrames() : MainWindowHarness(EClock::Fake)
    {
        Start();
        Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
        Prefs().m_QAX_TYPE_LEARN = 1;
        Main().resize(1100, 800);
    }
    // Resetting the windows in the derived destructor tears them down before any base part of the
    // harness is destroyed.
    ~EditFrames() override { windows.reset(); }

    CBaseItem* Current() { return Items().GetCurrentItem(); }
    void Open(std::unique_ptr<CBaseItem> item, EPhase phase)
    {
        // A lambda holding a unique_ptr could not be copied, so the item travels in a shared list;
        // the builder moves it out, so the lambda can add it to one book only.
        auto shared = std::make_shared<ItemList>();
        shared->push_back(std::move(item));
        OpenBook([shared](lf::test::BookBuilder& book) { book.add(std::move(shared->front())); }, phase);
        StartSession();
        // A fatal assertion in this helper returns only from Open, so the calling test goes on
        // unless it checks again.
        ASSERT_NE(Current(), nullptr);
    }
    // Null while no edit frame is docked, for example before the Answer pane is opened.
    TCBaseEditAnswerFrame* Frame() { return Child<TCBaseEditAnswerFrame>("m_pEditFrame"); }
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

TEST_F(EditFrames, ElevenShortAnswersPageToTheThirdPageAndStoreItFull)
{
    Open(Answers(MakeItemOfKind(qtShortAnswer), 11), EPhase::Edit);
    Click("m_AnswerBtn");
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->Kind(), EEditFrame::ShortAnswer);
    // Pages hold five slots: two steps forward from the first page (answers 1 to 5) reach the
    // third page (answers 11 to 15), which is also the last, so Inc turns off.
    Child<QToolButton>("m_pQuestionGroupInc")->click();
    Child<QToolButton>("m_pQuestionGroupInc")->click();
    EXPECT_EQ(Child<QGroupBox>("m_pAnswerGroup1")->title(), "Answer 11 ");
    EXPECT_EQ(Child<QGroupBox>("m_pAnswerGroup5")->title(), "Answer 15 ");
    EXPECT_EQ(Child<QLineEdit>("m_pAnswer1")->text(), "a11");
    EXPECT_FALSE(Child<QToolButton>("m_pQuestionGroupInc")->isEnabled());
    // Slot 2 of the third page is answer 12, zero-based index 11, one past the eleven stored
    // answers.
    Child<QLineEdit>("m_pAnswer2")->setText("twelve");
    std::uint8_t changed = 0;
    ASSERT_TRUE(Probe().OnStorageData(&changed));
    EXPECT_EQ(changed, 1);
    // The store is expected to keep all fifteen slots of the shown pages as answers, the three
    // untyped ones included.
    EXPECT_EQ(Current()->GetAnswerCount(), 15);
    SAnswerItem* twelfth = nullptr;
    ASSERT_TRUE(Current()->GetAnswer(11, twelfth));
    EXPECT_EQ(twelfth->AnswerText, "twelve");
    EXPECT_EQ(twelfth->Correct, "0");
}

TEST_F(EditFrames, DeletingAPageWithContentAsksAndKeepsOneUndoEntry)
{
    Open(Answers(MakeItemOfKind(qtMultipleChoice), 7), EPhase::Edit);
    Click("m_AnswerBtn");
    ASSERT_NE(Frame(), nullptr);
    // Clearing the flag first makes the later IsModified check show only the delete.
    Items().SetModified(false);
    const int entries = Items().GetBackupItem().GetCount();

    // The reply is queued before the click: No must leave the answers and the undo list as they
    // were.
    dialogs.AnswerMessage(lf::qt::mrNo);
    Child<QToolButton>("m_pQuestionGroupDelete")->click();
    EXPECT_EQ(Current()->GetAnswerCount(), 7);
    EXPECT_EQ(Items().GetBackupItem().GetCount(), entries);

    dialogs.AnswerMessage(lf::qt::mrYes);
    Child<QToolButton>("m_pQuestionGroupDelete")->click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "Are you sure you want to delete these answer choices?");
    ASSERT_GE(Current()->GetAnswerCount(), 2);
    SAnswerItem* first = nullptr;
    ASSERT_TRUE(Current()->GetAnswer(0, first));
    // Deleting the shown first page removes answers 1 to 5, so a6 moves to the front.
    EXPECT_NE(first->AnswerText.find("a6"), std::string::npos);
    EXPECT_EQ(Items().GetBackupItem().GetCount(), entries + 1);
    EXPECT_TRUE(Items().IsModified());
}

TEST_F(EditFrames, FrameStaysForTheSameKindAndGoesForAnotherStyle)
{
    Open(Answers(MakeItemOfKind(qtMultipleChoice), 3), EPhase::Edit);
    Click("m_AnswerBtn");
    TCBaseEditAnswerFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Kind(), EEditFrame::MultiChoice);
    // A refresh with the kind and style unchanged keeps the very same frame object; only the style
    // change below replaces it.
    Probe().OnUpdateForm(1, 0);
    EXPECT_EQ(Frame(), frame);
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::MultipleChoice);
    Probe().OnUpdateForm(1, 0);
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->Kind(), EEditFrame::MultiChoiceV3);
}

TEST_F(EditFrames, ChapterNumberTakesDigitsAndPointsAndStoresOnEnter)
{
    Open(Answers(MakeItemOfKind(qtMultipleChoice), 2), EPhase::Edit);
    auto* layer = Child<QLineEdit>("m_LayerStr");
    layer->setFocus();
    layer->clear();
    // The letter is refused as it is typed, so only the digits and the point reach the field.
    QTest::keyClicks(layer, "a1.2");
    EXPECT_EQ(layer->text(), "1.2");
    QTest::keyClick(layer, Qt::Key_Return);
    EXPECT_EQ(Current()->GetLayersStr(), "1.2");
}

TEST_F(EditFrames, MarkedInTestMarksTheQuestion)
{
    Open(Answers(MakeItemOfKind(qtMultipleChoice), 2), EPhase::Test);
    Items().SetModified(false);
    Child<QCheckBox>("m_MarkChek")->click();
    EXPECT_TRUE(Current()->IsMarked());
    EXPECT_TRUE(Items().IsModified());
}
