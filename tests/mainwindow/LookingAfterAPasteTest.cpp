// What one book or paste leaves in the main window's editors never reaches another book: after a styled
// page was parsed into one book, a question of another book kept as HTML with a table is only looked at in
// the Edit phase, and that book stays as it was, its text read as a new run of the program reads it.
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichTextOps.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/support/qt/ScriptedDialogs.h"
#include "tests/support/qt/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <string>

namespace lf::test
{
namespace
{

constexpr const char* kStoredHtml =
    "<p>Which <i>row</i> holds the capital?</p><table border=\"1\"><tr><td>France</td><td><b>Paris</b></td>"
    "</tr><tr><td>Italy</td><td><font color=\"#008000\">Rome</font></td></tr></table>";

class LookingAfterAPasteTest : public MainWindowHarness, public ::testing::Test
{
protected:
    ~LookingAfterAPasteTest() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(LookingAfterAPasteTest, AQuestionKeptAsHtmlOnlyLookedAtStaysAsItWas)
{
    OpenBook(ThreeQuestions, EPhase::Edit);
    StartSession();
    Prefs().m_ParserNumberingType = 1;
    Prefs().m_ParserNumberingFormat = 0;
    Prefs().m_ParserFeedbackExist = false;
    CopyHtml(
        "<p style=\"font-family:Calibri;font-size:11pt;color:#c00000\">12. What is the <b>capital</b> of "
        "<span style=\"font-size:20pt\">France</span>?</p><p>a. Lyon</p><p><i>b. Paris</i></p>");
    Trigger("Parse1");
    ASSERT_EQ(Items().GetCount(), 4);
    Items().SetModified(false); // the parse's book goes without a save question

    OpenBook(
        [](BookBuilder& book) {
            book.multipleChoice(kStoredHtml, {"France", "Italy"}, 0);
        },
        EPhase::Edit, "Capitals.lnf");
    StartSession();
    Items().First();
    Probe().SetActiveView(EView::Question, EViewPart::Pane, false);
    Click("m_AnswerBtn");
    Click("m_QuestionBtn");
    CBaseItem* question = Items().GetItem(0);
    EXPECT_EQ(question->GetQuestionText(), kStoredHtml);
    EXPECT_FALSE(Items().IsModified());
    std::string fresh = kStoredHtml;
    ASSERT_TRUE(NormalizeTextToXML(fresh));
    std::string shown;
    GetXMLFormRE(shown, Probe().DescriptionEditor()->Document());
    EXPECT_EQ(shown, fresh);
    EXPECT_TRUE(Main().close());
    EXPECT_TRUE(dialogs.messages.empty()) << MessageTexts().front();
}

} // namespace
} // namespace lf::test
