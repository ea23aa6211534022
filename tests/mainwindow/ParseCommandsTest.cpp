// The parse commands of the main window through the window system's clipboard: each parser reads what
// another program copied, the views follow, a failure says so, and the updating flag comes back as it was.
#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "interchange/parsers/ScratchPaste.h"
#include "model/items/Datatypes.h"
#include "platform/richtext/RichXml.h"
#include "tests/interchange/parsers/PasteTestSupport.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/platform/qt/RichTestDocs.h"
#include "tests/support/qt/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <filesystem>
#include <fstream>

namespace lf::test
{
namespace
{

// The exact text that every case of ClipboardThatCannotBeParsedGivesTheMessage compares against,
// word for word; the \r\n pairs are part of the text, so a change to the line endings of the shown
// message breaks the comparison.
constexpr const char* kParseFailed =
    "The question could not be parsed with the current settings.\r\nVerify that the question has been copied "
    "to the clipboard.\r\nThen make sure the parsing options have the proper settings for the "
    "data.\r\nFinally, "
    "try parsing it again.";

// Each test gets a fresh main-window harness together with the gtest fixture; the window system's
// clipboard is shared by the whole process, so the fixture must not leave anything on it.
class ParseCommandsTest : public MainWindowHarness, public ::testing::Test
{
protected:
    // Clears the clipboard after every test, so text copied by one test can never be parsed by the
    // next.
    ~ParseCommandsTest() override { QGuiApplication::clipboard()->clear(); }

    // Every test starts from this state: the book is open in the edit phase, a session has
    // started, and three parser preferences are fixed after the session starts.
    void OpenInEdit(const BookFill& fill)
    {
        OpenBook(fill, EPhase::Edit);
        StartSession();
        // The expected parses in these tests rest on numbering type 1, format 0 and no feedback;
        // WithPreviewParsesOnlyAfterOk shows the preview dialog moving the numbering type from 1
        // to 0.
        Prefs().m_ParserNumberingType = 1;
        Prefs().m_ParserNumberingFormat = 0;
        Prefs().m_ParserFeedbackExist = false;
    }
    // Question text is stored as rich XML; Plain reduces it to text so it can be compared with a
    // literal.
    std::string QuestionOf(CBaseItem* item) { return Plain(item->GetQuestionText()); }
    // Reads back whatever the description editor holds, first as XML and then as plain text, so a
    // test can check that the window shows the same text the current item stores.
    std::string EditorText()
    {
        std::string xml;
        GetXMLFormRE(xml, Probe().DescriptionEditor()->Document());
        return Plain(xml);
    }
};

// ThreeQuestions holds three items, so one parsed question makes four; the new one lands at index
// 1, and its number "12" becomes its layer.
TEST_F(ParseCommandsTest, ParseMakesOneQuestionFromCopiedHtmlAndShowsIt)
{
    OpenInEdit(ThreeQuestions);
    // Only answer b is bold, and it is the one parsed as correct: answer 0 gets Correct "0" and
    // answer 1 gets "1".
    CopyHtml("<p>12. What is the capital of France?</p><p>a. Lyon</p><p><b>b. Paris</b></p>");
    Trigger("Parse1");
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(Items().GetCount(), 4);
    CBaseItem* made = Items().GetItem(1);
    EXPECT_EQ(made->GetLayersStr(), "12");
    EXPECT_EQ(QuestionOf(made), "What is the capital of France?");
    ASSERT_EQ(made->GetAnswerCount(), 2);
    EXPECT_EQ(AnswerOf(made, 0)->Correct, "0");
    EXPECT_EQ(AnswerOf(made, 1)->Correct, "1");
    // The new question is current and on show.
    EXPECT_EQ(Items().GetCurrentItem(), made);
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
    EXPECT_EQ(EditorText(), "What is the capital of France?");
    // The parse turned the updating flag on while it worked; it must be off again afterwards, as
    // it was before.
    EXPECT_FALSE(Probe().IsUpdating());
    EXPECT_TRUE(Items().IsModified());
}

// A page copied from a file names its pictures relative to its own folder: the parsed answer holds the
// picture from that folder, not the placeholder of one that could not be found.
TEST_F(ParseCommandsTest, ParsedHtmlTakesItsPicturesFromThePagesFolder)
{
    OpenInEdit(ThreeQuestions);
    // The page's folder is a temporary directory, and the picture is written under img/, so the
    // relative src "img/map.png" can only be found by resolving it against the base href.
    TempDir page;
    std::filesystem::create_directories(page.path() / "img");
    // A 7×5 blue PNG; the parsed answer must hold these exact bytes, so a placeholder picture
    // fails the byte comparison.
    const SRichPicture png = SolidPng(7, 5, Qt::blue);
    {
        // Binary mode writes the PNG bytes unchanged, so they can match byte for byte later.
        std::ofstream out(page.file("img/map.png"), std::ios::binary);
        out << png.data;
    }
    CopyHtml("<html><head><base href=\"file://" + page.folder() +
             "exam.html\"></head><body><p>12. Which map?</p><p>a. <img src=\"img/map.png\"></p>"
             "<p><b>b. None</b></p></body></html>");
    Trigger("Parse1");
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(Items().GetCount(), 4);
    ASSERT_EQ(Items().GetItem(1)->GetAnswerCount(), 2);
    RichDocument answer;
    // The answer text is rich XML and has to load before its pictures can be counted.
    ASSERT_EQ(ReadRichXml(AnswerOf(Items().GetItem(1), 0)->AnswerText, answer), RichXmlResult::Loaded);
    int pictures = 0;
    for (const SRichItem& item : answer.content.items)
    {
        if (item.IsPicture())
        {
            ++pictures;
            EXPECT_EQ(item.picture.data, png.data);
        }
    }
    // Exactly one picture is expected: answer a holds the image and nothing else.
    EXPECT_EQ(pictures, 1);
}

// Parse21 reads several questions at once. The leading paragraph "Chapter text." goes before each
// question, joined to it by a line of stars, and the two questions added to three items give five.
TEST_F(ParseCommandsTest, ParseQuestionsAndAnswersReadsCopiedText)
{
    OpenInEdit(ThreeQuestions);
    CopyText("Chapter text.\n1. One?\na. x\nb. y\n\n2. Two?\na. p\nb. q\n");
    Trigger("Parse21");
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(Items().GetCount(), 5);
    EXPECT_EQ(QuestionOf(Items().GetItem(1)), "Chapter text.||***************||One?");
    EXPECT_EQ(QuestionOf(Items().GetItem(2)), "Chapter text.||***************||Two?");
    // After a multi-question parse, the last question made is the current one.
    EXPECT_EQ(Items().GetCurrentItem(), Items().GetItem(2));
}

TEST_F(ParseCommandsTest, ParseDescriptionsStoresTheCopiedKey)
{
    OpenInEdit(
        [](BookBuilder& book)
        {
            // A correct index of -1 leaves both questions with no correct answer, so any answer
            // marked correct later must come from the key.
            book.multipleChoice("One?", {"a", "b"}, -1)
                .layer("1")
                .multipleChoice("Two?", {"a", "b"}, -1)
                .layer("2");
        });
    // Cleared here so the IsModified check at the end proves that the parse itself marked the book
    // modified.
    Items().SetModified(false);
    // In the key "1. b. Because.", question 1's answer b becomes correct and "b. Because." becomes
    // its explanation. So answer index 1 of item 0 and answer index 0 of item 1 become Correct
    // "1".
    CopyText("1. b. Because.\n2. a. Since.");
    Trigger("ParseDescriptions1");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Plain(Items().GetItem(0)->GetGeneralFeedback()), "b. Because.");
    EXPECT_EQ(AnswerOf(Items().GetItem(0), 1)->Correct, "1");
    EXPECT_EQ(AnswerOf(Items().GetItem(1), 0)->Correct, "1");
    EXPECT_TRUE(Items().IsModified());
}

// Two chapters of three numbered questions, each with its own name and explanation.
void TwoChaptersOfThree(BookBuilder& book)
{
    // Questions 1–3 go into chapter "One" and 4–6 into "Two"; each question's layer is its number
    // n, with name "Name n" and explanation "Old n.".
    for (int n = 1; n <= 6; ++n)
    {
        if (n == 1 || n == 4)
            book.chapter(n == 1 ? "One" : "Two");
        const std::string number = std::to_string(n);
        book.multipleChoice("Question " + number + "?", {"a", "b"}, -1)
            .layer(number)
            .name("Name " + number)
            .explanation("Old " + number + ".");
    }
}

// A key parsed while the fifth question is on show, from its question, answers or explanation view, in
// the Moodle style (whose header holds the name): whether the key matches the first questions or not,
// every question keeps its own text, chapter, number and name through the save, and the window shows the
// question the book is on.
TEST_F(ParseCommandsTest, ParseDescriptionsFromTheFifthQuestionGivesNoQuestionAnothersText)
{
    struct SCase
    {
        const char* key;
        bool matches;
        EView view;
    };
    const SCase cases[] = {
        {"1. b. Because one.\n2. a. Because two.", true, EView::Question},
        {"1. b. Because one.\n2. a. Because two.", true, EView::Explanation},
        {"4. a. Not the first.", false, EView::Question},
        {"4. a. Not the first.", false, EView::Answers},
        {"Just a sentence.", false, EView::Question},
    };
    for (const SCase& c : cases)
    {
        // Names the key and the view, so a failure shows which case produced it.
        SCOPED_TRACE(std::string(c.key) + " view " + std::to_string(static_cast<int>(c.view)));
        // The book is reopened for every case, so no case carries over edits or a saved file from
        // the case before it.
        OpenInEdit(TwoChaptersOfThree);
        Trigger("Moodle1MenuItem");
        // Four clicks of Next move from the first question to the fifth; the assertion that
        // follows confirms it by checking layer "5".
        for (int n = 1; n < 5; ++n)
            Click("m_NextBtn");
        ASSERT_EQ(Items().GetCurrentItem()->GetLayersStr(), "5");
        Probe().SetActiveView(c.view, EViewPart::Pane, false);
        dialogs.messages.clear();
        CopyText(c.key);
        // Each key that does not match queues an OK for the message it raises; the keys that begin
        // with "4" queue one more answer.
        if (!c.matches)
            dialogs.AnswerMessage(lf::qt::mrOk);
        if (!c.matches && std::string(c.key).front() == '4')
            dialogs.AnswerMessage(lf::qt::mrOk);
        Trigger("ParseDescriptions1");
        // Messages appear exactly when the key does not match the first questions.
        EXPECT_EQ(dialogs.messages.empty(), c.matches);

        // The window shows the question the book is on.
        CBaseItem* current = Items().GetCurrentItem();
        ASSERT_NE(current, nullptr);
        // The editor is compared only while the question view is still active, since the other
        // views do not show the question text.
        if (Probe().ActiveView() == EView::Question)
        {
            EXPECT_EQ(EditorText(), QuestionOf(current));
        }
        // Saving and then loading the file from disk means the checks see what was written, not
        // what is held in memory.
        Trigger("m_SaveBtn");
        ASSERT_FALSE(Items().IsModified());

        CItemsArray2 saved;
        CDataStorage reader;
        ASSERT_TRUE(reader.LoadXML(BookPath("Quiz.lnf"), &saved, 0, true, false));
        ASSERT_EQ(saved.GetCount(), 6);
        for (int i = 0; i < 6; ++i)
        {
            CBaseItem* item = saved.GetItem(i);
            const std::string number = std::to_string(i + 1);
            EXPECT_EQ(Plain(item->GetQuestionText()), "Question " + number + "?") << number;
            EXPECT_EQ(item->GetLayersStr(), number);
            EXPECT_EQ(item->GetName(), "Name " + number);
            EXPECT_EQ(saved.GetCategoryName(item->GetCategoryID()), i < 3 ? "One" : "Two") << number;
            // Explanations of questions 1 and 2 are replaced only when the key matches; every
            // other explanation must still read "Old n.".
            if (!c.matches || i > 1)
            {
                EXPECT_EQ(Plain(item->GetGeneralFeedback()), "Old " + number + ".") << number;
            }
        }
        if (c.matches)
        {
            EXPECT_EQ(Plain(saved.GetItem(0)->GetGeneralFeedback()), "b. Because one.");
            EXPECT_EQ(Plain(saved.GetItem(1)->GetGeneralFeedback()), "a. Because two.");
        }
    }
}

TEST_F(ParseCommandsTest, ParseExamBlocksFromCopiedText)
{
    OpenInEdit(ThreeQuestions);
    // The header "Question #12 Torts" supplies the chapter "Torts". The line after each answer,
    // "Incorrect." or "Correct.", marks that answer, so answer B, at index 1, is the correct one.
    CopyText("Question #12 Torts\nWhich claim?\nA. Negligence\nIncorrect.\nB. Trespass\nCorrect.");
    Trigger("m_pParseQuestionsandAnswersMBEMenuItem");
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(Items().GetCount(), 4);
    CBaseItem* made = Items().GetItem(1);
    EXPECT_EQ(Items().GetCategoryName(made->GetCategoryID()), "Torts");
    EXPECT_EQ(AnswerOf(made, 1)->Correct, "1");
}

// Three clipboards that cannot be parsed: an empty one, one holding only an image, and a sentence
// with no answers. Each must give exactly one information message, add no item (the count stays 3)
// and leave the updating flag off.
TEST_F(ParseCommandsTest, ClipboardThatCannotBeParsedGivesTheMessage)
{
    OpenInEdit(ThreeQuestions);
    struct SCase
    {
        const char* name;
        std::function<void()> copy;
    };
    const SCase cases[] = {
        {"empty", [] { QGuiApplication::clipboard()->clear(); }},
        {"picture only",
         []
         {
             auto* data = new QMimeData;
             QImage image(4, 4, QImage::Format_RGB32);
             image.fill(Qt::red);
             data->setImageData(image);
             // QClipboard takes ownership of the QMimeData passed to setMimeData, so the heap
             // object is not deleted here.
             QGuiApplication::clipboard()->setMimeData(data);
         }},
        {"text without answers", [] { CopyText("Just a sentence."); }},
    };
    for (const SCase& c : cases)
    {
        dialogs.messages.clear();
        c.copy();
        // The answer is queued before the command is triggered, because the message box is raised
        // during the parse itself.
        dialogs.AnswerMessage(lf::qt::mrOk);
        Trigger("Parse1");
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.name;
        EXPECT_EQ(dialogs.messages[0].text, kParseFailed) << c.name;
        EXPECT_EQ(dialogs.messages[0].kind, lf::qt::MsgKind::Information) << c.name;
        EXPECT_EQ(Items().GetCount(), 3) << c.name;
        EXPECT_FALSE(Probe().IsUpdating()) << c.name;
    }
}

// A paste that added questions and then stopped says how many it added and that the rest is left out,
// never that nothing could be parsed.
TEST_F(ParseCommandsTest, PartialParseSaysHowManyQuestionsWereAdded)
{
    OpenInEdit(ThreeQuestions);
    // The third question's last label "b." holds no text, so parsing stops there after three
    // questions are made; three plus the original three gives six.
    CopyText("1. One?\na. x\n\n2. Two?\na. y\n\n3. Three?\na. z\nb.");
    dialogs.AnswerMessage(lf::qt::mrOk);
    Trigger("Parse21");
    EXPECT_EQ(Items().GetCount(), 6);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"3 questions were added.\r\nThe rest of the text could not "
                                       "be parsed with the current settings and was left out."});
}

// A paste that leaves paragraphs out says how many and what they were.
TEST_F(ParseCommandsTest, ParseSaysWhatItLeftOut)
{
    OpenInEdit(ThreeQuestions);
    // Five paragraphs are left out: "Answer: b" and "It is y." after question 1's last answer,
    // plus the three paragraphs of the answer key.
    CopyText("1. One?\na. x\nb. y\nAnswer: b\nIt is y.\n\n2. Two?\na. p\nb. q\n\nAnswer Key\n1. b\n2. a\n");
    dialogs.AnswerMessage(lf::qt::mrOk);
    Trigger("Parse21");
    EXPECT_EQ(Items().GetCount(), 5);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"2 questions were added. 5 paragraphs were left out: the "
                                       "text after the last answer of question 1, an answer key."});
}

TEST_F(ParseCommandsTest, QuestionLeftByAFailedParseIsShownInTheMainWindowAndTheList)
{
    OpenInEdit(ThreeQuestions);
    // Clicking the list button only when the list is hidden leaves it shown in either case;
    // processEvents lets the show take effect before visibility is checked.
    if (!windows->ListFrm().isVisible())
        Click("m_ListBtn");
    QApplication::processEvents();
    ASSERT_TRUE(windows->ListFrm().isVisible());
    ASSERT_EQ(ListProbe().Model().rowCount(), 3);

    // The last label holds nothing: the parse fails after the question was made, and says it added one.
    CopyText("7. Partial?\na. kept\nb.");
    dialogs.AnswerMessage(lf::qt::mrOk);
    Trigger("Parse1");
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"1 question was added.\r\nThe rest of the text could not be "
                                       "parsed with the current settings and was left out."});
    ASSERT_EQ(Items().GetCount(), 4);
    CBaseItem* partial = Items().GetItem(1);
    EXPECT_EQ(partial->GetAnswerCount(), 1);
    EXPECT_EQ(Items().GetCurrentItem(), partial);
    EXPECT_EQ(EditorText(), "Partial?");
    // The list follows the new question as well: its row count goes from 3 to 4.
    EXPECT_EQ(ListProbe().Model().rowCount(), 4);
    EXPECT_FALSE(Probe().IsUpdating());
}

TEST_F(ParseCommandsTest, UpdatingFlagComesBackAsItWas)
{
    OpenInEdit(ThreeQuestions);
    CopyText("1. Q?\na. x");
    // With the flag already on before the parse, the parse must leave it on rather than switching
    // it off.
    Probe().SetUpdating(true);
    Trigger("Parse1");
    EXPECT_TRUE(Probe().IsUpdating());
    EXPECT_EQ(Items().GetCount(), 4);
    // The flag is switched back off once the checks are done.
    Probe().SetUpdating(false);
}

TEST_F(ParseCommandsTest, WithPreviewParsesOnlyAfterOk)
{
    OpenInEdit(ThreeQuestions);
    CopyText("1. Q?\na. x");
    // On the first run the preview is cancelled: its modal window opens once, and no message
    // appears and no item is added.
    dialogs.AnswerModal(lf::qt::mrCancel);
    Trigger("ParsewithPreview1");
    EXPECT_EQ(dialogs.modalWindows, std::vector<std::string>{"Tm_pParsePreviewFrm"});
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Items().GetCount(), 3);

    // The options as the dialog leaves them are those the parse reads.
    dialogs.AnswerModal(
        [](QDialog& preview)
        {
            preview.show();
            auto* numbering = preview.findChild<QComboBox*>("m_pNumberingComboBox");
            // setCurrentIndex does not emit activated in Qt, so the signal is emitted by hand, as
            // a user's pick would emit it.
            numbering->setCurrentIndex(0);
            emit numbering->activated(0);
            return static_cast<int>(lf::qt::mrOk);
        });
    // With numbering type 0 from the dialog, the answers "1. one" and "2. two" are read as two
    // answers, and the preference stays at 0 after the parse.
    CopyText("1. Q?\n1. one\n2. two");
    Trigger("ParsewithPreview1");
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(Items().GetCount(), 4);
    EXPECT_EQ(Items().GetCurrentItem()->GetAnswerCount(), 2);
    EXPECT_EQ(Prefs().GetParserNumberingType(), 0);
}

TEST_F(ParseCommandsTest, MultiplePasteRefusesWithoutArchiveOrTarget)
{
    OpenInEdit(ThreeQuestions);
    dialogs.AnswerMessage(lf::qt::mrOk);
    // With the clipboard archive empty, the command stops with a message.
    Trigger("MultiplePaste1");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Clipboard archive is empty!"});

    SClipboardArchiveItem entry;
    entry.Text = "kept text";
    entry.Kind = 3;
    Storage().GetClipboardArchive()->AddTextItem(entry);
    // With one text item now archived, focus sits on the Next button rather than in a text editor,
    // so the command asks the user to select text and opens no modal window.
    Child<QWidget>("m_NextBtn")->setFocus();
    dialogs.AnswerMessage(lf::qt::mrOk);
    Trigger("MultiplePaste1");
    EXPECT_EQ(MessageTexts().back(), "Please select the text to try to copy and paste again.");
    EXPECT_TRUE(dialogs.modalWindows.empty());
}

TEST_F(ParseCommandsTest, PasteMenuOffersTheParseCommands)
{
    OpenInEdit(ThreeQuestions);
    auto* menu = Main().findChild<QMenu*>("m_pPastePopupMenu");
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> shown;
    // Collects the text of each visible, non-separator action in menu order; the list has to match
    // exactly, order included.
    for (QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            shown.push_back(action->text().toStdString());
    EXPECT_EQ(shown, (std::vector<std::string>{"Paste", "Parse", "Parse With Preview", "Parse With Preview 2",
                                               "Parse Descriptions", "Parse Description With Preview",
                                               "Parse Questions and Answers MBE"}));
}

TEST(ScratchPaste, PrefersOurRichTextThenHtmlThenPlainText)
{
    // An in-memory clipboard stands in for the process clipboard during this test, and it is unset
    // again at the end.
    lf::sys::MemoryClipboard clipboard;
    lf::sys::SetClipboard(&clipboard);
    lf::RichDocument view;
    const auto pasted = [&view]
    {
        std::string xml;
        GetXMLFormRE(xml, view);
        return Plain(xml);
    };

    // An empty clipboard pastes nothing and returns false. Plain joins paragraphs with "|", so
    // "one\ntwo" reads back as "one|two".
    EXPECT_FALSE(PasteClipboardIntoScratch(view, {}, false));
    clipboard.SetData(lf::sys::kClipboardText, "one\ntwo");
    EXPECT_TRUE(PasteClipboardIntoScratch(view, {}, false));
    EXPECT_EQ(pasted(), "one|two");
    // HTML is preferred over plain text when both are present, and the application's own rich
    // stream, set next, is preferred over both.
    clipboard.SetData(lf::sys::kClipboardHtml, "<p>html <b>bold</b></p>");
    EXPECT_TRUE(PasteClipboardIntoScratch(view, {}, false));
    EXPECT_EQ(pasted(), "html bold");
    lf::RichDocument own;
    own.content.AddText("own", 0, 0, true);
    clipboard.SetData(lf::sys::kClipboardRichView, lf::SaveRichStream(own, true));
    EXPECT_TRUE(PasteClipboardIntoScratch(view, {}, false));
    EXPECT_EQ(pasted(), "own");
    // RTF alone goes through our reader; RTF that holds no text leaves the view empty.
    clipboard.Clear();
    clipboard.SetData(lf::sys::kClipboardRtf, "{\\rtf1 {\\b rtf} text}");
    EXPECT_TRUE(PasteClipboardIntoScratch(view, {}, false));
    EXPECT_EQ(pasted(), "rtf text");
    // RTF holding only a font table yields no text, so the paste returns false.
    clipboard.SetData(lf::sys::kClipboardRtf, "{\\rtf1 {\\fonttbl x}}");
    EXPECT_FALSE(PasteClipboardIntoScratch(view, {}, false));
    lf::sys::SetClipboard(nullptr);
}

} // namespace
} // namespace lf::test
