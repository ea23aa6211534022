// A book that is only looked at stays as it was: every page of the Edit phase shown in every question
// style, then Flash, Review and Test gone through, and the window closes without a save question and
// without touching the file.
#include "mainwindow/frame/MainfrmProbe.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/support/qt/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lf::test
{
namespace
{

namespace fs = std::filesystem;

constexpr const char* kStyleItems[] = {"MultipleChoice1MenuItem", "Moodle1MenuItem", "Flashcard1MenuItem",
                                       "Flashcard1PlusMenuItem"};

class LookingChangesNothingTest : public MainWindowHarness, public ::testing::Test
{
protected:
    LookingChangesNothingTest()
    {
        Start();
        Main().resize(1100, 800);
    }

    // The sample book copied into the books folder; its bytes as they were.
    std::string CopySample()
    {
        const std::string path = BookPath("Sample.lnf");
        fs::copy_file(SampleBookPath(), path, fs::copy_options::overwrite_existing);
        return ReadFile(path);
    }
    // Every question of the session from the first on, each view shown in turn; the score dialog at the
    // end is never reached.
    void LookAtEveryQuestion(bool explanation)
    {
        const int count = Items().GetSequenceCount();
        ASSERT_GT(count, 0);
        for (int n = 1; n <= count; ++n)
        {
            Click("m_AnswerBtn");
            if (explanation)
                Click("m_ExplainBtn");
            Click("m_QuestionBtn");
            EXPECT_FALSE(Items().IsModified())
                << Items().GetCurrentItem()->GetName() << " changed by looking at it";
            if (n < count)
                Click("m_NextBtn");
        }
    }
    void StartPhase(EPhase phase)
    {
        ASSERT_TRUE(ChoosePhase(phase));
        Probe().OnUpdateSeesionView();
        auto* chapters = Child<QComboBox>("m_TestList");
        chapters->setCurrentIndex(chapters->findData(kAllCategoriesID));
        StartSession();
    }
};

TEST_F(LookingChangesNothingTest, AnswersPagesOnlyLookedAtAddNoAnswers)
{
    // Questions with two answers of every paged kind: showing their five slots adds none.
    OpenBook(
        [](BookBuilder& book)
        {
            book.multipleChoice("Choose?", {"a", "b"}, 0)
                .shortAnswer("Name?", {{"x", "1"}, {"y", "0"}})
                .numerical("Count?", {{"1", "1", ""}, {"2", "0", "0.5"}})
                .matching("Match?", {{"p", "q"}, {"r", "s"}});
        },
        EPhase::Edit);
    StartSession();
    for (const char* style : {"MultipleChoice1MenuItem", "Moodle1MenuItem"})
    {
        Trigger(style);
        Items().First();
        Probe().SetActiveView(EView::Question, EViewPart::Pane, false);
        LookAtEveryQuestion(true);
        for (int i = 0; i < Items().GetCount(); ++i)
            EXPECT_EQ(Items().GetItem(i)->GetAnswerCount(), 2) << style << " " << i;
    }
    EXPECT_TRUE(Main().close());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LookingChangesNothingTest, TheSampleBookOnlyLookedAtInEveryPhaseClosesWithoutASaveQuestion)
{
    const std::string before = CopySample();
    OpenBookFile("Sample.lnf", EPhase::Edit);
    StartSession();
    for (const char* style : kStyleItems)
    {
        Trigger(style);
        Items().First();
        Probe().SetActiveView(EView::Question, EViewPart::Pane, false);
        LookAtEveryQuestion(true);
    }
    Trigger("MultipleChoice1MenuItem");
    for (const EPhase phase : {EPhase::Flash, EPhase::Review, EPhase::Test})
    {
        StartPhase(phase);
        LookAtEveryQuestion(phase != EPhase::Test);
    }
    StartPhase(EPhase::Edit);
    EXPECT_FALSE(Items().IsModified());
    EXPECT_TRUE(Main().close());
    EXPECT_TRUE(dialogs.messages.empty()) << MessageTexts().front();
    EXPECT_EQ(ReadFile(BookPath("Sample.lnf")), before);
}

} // namespace
} // namespace lf::test
