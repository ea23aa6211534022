// The question display of the main window, headless: captions, counter and buttons by phase, the Review
// verdict, the question's picture, the data-set row of a calculated question, the empty sequence, the
// text zoom and the answer table's references.
#include "editing/frames/Playerframe.h"
#include "mainwindow/dialogs/Skins.h"
#include "mainwindow/rules/AnswerTables.h"
#include "mainwindow/rules/QuestionPane.h"
#include "model/items/Datatypes_Kinds.h"
#include "platform/qt/QtFormat.h"
#include "platform/qt/RichView.h"
#include "platform/richtext/PlainText.h"
#include "platform/sys/SystemServices.h"
#include "tests/editing/frames/FakeMedia.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/model/ItemBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/qt/RecordingDesktop.h"
#include "tests/support/qt/ScriptedDialogs.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace lf::display;
using lf::test::MultipleChoice;

namespace
{

// Fixture that drives the real main window without showing it. Tests insert questions with Add,
// open a phase with ShowFirst, step with Next, and read the result through Probe and named child
// widgets. Every test starts in the Moodle question style.
// CounterAndButtonsThroughFiveQuestionsByPhase relies on that style for when the explanation
// button appears.
class MainfrmDisplay : public testing::Test, public lf::test::MainWindowHarness
{
protected:
    MainfrmDisplay()
    {
        Start();
        Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
        Prefs().m_QAX_TYPE_LEARN = 0;
    }
    // The window goes before the desktop recorder it plays sounds through.
    ~MainfrmDisplay() override { windows.reset(); }

    // Hands ownership to the item collection and returns a non-owning pointer. Tests use it to
    // change the item after it is inserted, for example its sound file or its user answer.
    CBaseItem* Add(std::unique_ptr<CBaseItem> item)
    {
        CBaseItem* raw = item.get();
        Items().InsertItem(std::move(item), false, -1);
        return raw;
    }
    // Five multiple-choice questions.
    void AddFive()
    {
        // Question n reads "Qn" and has two answers: "yes" marked "1" and "no" marked "0".
        for (int i = 0; i < 5; ++i)
            Add(MultipleChoice()
                    .question("Q" + std::to_string(i + 1))
                    .answer("yes", "1")
                    .answer("no", "0")
                    .build());
    }
    // Shows the first question of the phase, the way the session start shows it.
    void ShowFirst(EPhase phase)
    {
        // The phase is set first, then every chapter is chosen, the list is refiltered and the
        // first item is made current. Only after that is the question view drawn with every part,
        // so the counter, buttons and caption all reflect the new phase.
        Storage().SetCurrentMode(phase);
        Items().SetActiveCategory(kAllCategoriesID, false);
        Items().Refilter(true);
        Items().First();
        Probe().SetActiveView(EView::Question, CViewParts::All(), true);
    }
    // Redraws only the pane, not every part, the way stepping to the next question does.
    void Next()
    {
        Items().Next();
        Probe().SetActiveView(EView::Question, EViewPart::Pane, true);
    }
    // Flattens the rich content to plain text so a whole question can be compared as one string.
    std::string ViewText() { return lf::RichPlainText(Probe().QuestionView()->Document().content); }
    std::string Caption() { return Child<QLabel>("m_ActiveViewModeCaption")->text().toStdString(); }
    // Uses isVisibleTo against the main window, so the answer does not depend on the window itself
    // being on screen.
    bool Shown(QWidget* w) { return w->isVisibleTo(&Main()); }
    bool Shown(const char* name) { return Shows(name); }

    // As a member it is destroyed before the harness base class, which is why the destructor drops
    // the windows first.
    lf::test::RecordingDesktop desktop;
};

} // namespace

// The caption has the form "<view> (<kind>) : ". Clicking the answer and explanation buttons
// changes only the view word, not the kind.
TEST_F(MainfrmDisplay, CaptionsCarryTheViewAndTheKind)
{
    Add(lf::test::TrueFalse("1"));
    ShowFirst(EPhase::Review);
    EXPECT_EQ(Caption(), "Question (True/False) : ");
    Click("m_AnswerBtn");
    EXPECT_EQ(Caption(), "Answers (True/False) : ");
    Click("m_ExplainBtn");
    EXPECT_EQ(Caption(), "Explanation (True/False) : ");
}

// On a narrow window (beside the list on a screen of 1024x768) the caption shows whole, on two lines when
// its row has no room for one; on a wide window it keeps one line.
TEST_F(MainfrmDisplay, CaptionShowsWholeOnANarrowWindow)
{
    // The program's own look, whose caption is large and bold.
    Prefs().m_EnableSkin = true;
    // The default skin is applied to the whole application, which is why the style sheet is
    // cleared at the end of the test.
    Prefs().m_UseDefaultSkin = true;
    ApplySkin(Prefs());
    AddFive();
    ShowFirst(EPhase::Flash);
    ASSERT_EQ(Caption(), "Question (Multiple Choice) : ");
    auto* label = Child<QLabel>("m_ActiveViewModeCaption");
    // Placed beside the list, the window's smallest width gives way to the screen.
    Main().setMinimumSize(0, 0);
    // 480 and 570 are narrow widths where the caption may wrap. 1000 is wide, and the one-line
    // check after the loop relies on it being the last width tried.
    for (const int width : {480, 570, 1000})
    {
        // processEvents lets the layout settle before the label's rectangle is measured.
        Main().resize(width, 700);
        QApplication::processEvents();
        const QRect room = label->contentsRect();
        // The text is measured with the label's own alignment and word wrapping inside its content
        // rectangle. A caption that fits must need no more width or height than the label has.
        const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect needs = label->fontMetrics().boundingRect(room, flags, label->text());
        EXPECT_LE(needs.width(), room.width())
            << "at " << width << " the caption is " << room.width() << " wide";
        EXPECT_LE(needs.height(), room.height()) << "at " << width;
    }
    // lineSpacing is the height of one text line. A label shorter than two of them holds a single
    // line.
    EXPECT_LT(label->height(), 2 * label->fontMetrics().lineSpacing()) << "one line on a wide window";
    // Clears the application-wide style sheet so the skin does not carry into later tests.
    qApp->setStyleSheet(QString());
}

TEST_F(MainfrmDisplay, CounterAndButtonsThroughFiveQuestionsByPhase)
{
    AddFive();
    // Every phase is checked against the same five questions. ShowFirst restarts from question 1
    // each time.
    for (const EPhase phase : {EPhase::Test, EPhase::Review, EPhase::Flash, EPhase::Edit})
    {
        ShowFirst(phase);
        for (int n = 1; n <= 5; ++n)
        {
            SCOPED_TRACE("phase " + std::to_string(ToNumber(phase)) + " question " + std::to_string(n));
            // The counter is one-based, "n/5". The scroll bar's value follows it from 1 to a
            // maximum of 5.
            EXPECT_EQ(Child<QLabel>("m_CurrentNumStr")->text().toStdString(), std::to_string(n) + "/5");
            // Previous is hidden only on the first question. Next is hidden only on the last
            // question, and only in Edit.
            EXPECT_EQ(Shown("m_PrevBtn"), n > 1);
            EXPECT_EQ(Shown("m_NextBtn"), phase != EPhase::Edit || n < 5);
            EXPECT_EQ(Child<QScrollBar>("m_QuestionScroll")->value(), n);
            EXPECT_EQ(Child<QScrollBar>("m_QuestionScroll")->maximum(), 5);
            // No Next after the fifth question, so the following phase starts from a fresh
            // ShowFirst.
            if (n < 5)
                Next();
        }
        // Multiple Choice and Moodle styles show the explanation outside Test.
        EXPECT_EQ(Shown("m_ExplainBtn"), phase != EPhase::Test);
    }
    // Stepping through every phase raises no message box.
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainfrmDisplay, ReviewVerdictInTheStatusLabel)
{
    // Items in order: a true/false answered right, one answered wrong, a matching item whose dog
    // pair has "woof" against "meow", an unanswered multiple choice, and a description item.
    Add(lf::test::TrueFalse("1", "1"));
    Add(lf::test::TrueFalse("1", "0"));
    Add(lf::test::Matching().answer("cat", "meow", "meow").answer("dog", "woof", "meow").build());
    Add(MultipleChoice().answer("x", "1").build());
    Add(std::make_unique<CDescriptionItem>());
    ShowFirst(EPhase::Review);
    // Each entry is the verdict text and colour expected on the status label for the item at the
    // same position. Unanswered and non-question items get no text and the window's text colour.
    const struct
    {
        const char* text;
        lf::RichColor colour;
    } expected[] = {{"Correct", 0xFF0000},
                    {"Incorrect", 0x0000FF},
                    {"Partially correct", 0x0000FF},
                    {"", kWindowTextColour},
                    {"", kWindowTextColour}};
    for (const auto& e : expected)
    {
        EXPECT_EQ(Child<QLabel>("m_TimeStr")->text().toStdString(), e.text);
        // The colours are compared through lf::qt::ToQColor, so the expected values are written in
        // RichColor's own form.
        EXPECT_EQ(Child<QLabel>("m_TimeStr")->palette().color(QPalette::WindowText),
                  lf::qt::ToQColor(e.colour))
            << e.text;
        Next();
    }
}

TEST_F(MainfrmDisplay, QuestionPictureFollowsTheTextCentredOrIsRefused)
{
    lf::test::TempDir dir;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    // A real 8x8 JPEG, so the first question's picture can be loaded and shown.
    ASSERT_TRUE(image.save(QString::fromStdString(dir.file("pic.jpeg")), "JPEG"));
    // The .tif file exists, so its warning comes from the format and not from a missing file.
    lf::test::WriteFile(dir.file("scan.tif"), "II*");
    const auto pictured = [&](const std::string& file)
    {
        auto item = MultipleChoice().question("Look at it.").answer("ok", "1").build();
        // The name is padded with blanks. The JPEG still shows, so the surrounding blanks are
        // trimmed before the file is looked up.
        item->SetImageToDisplay(" " + file + " ");
        return item;
    };
    Add(pictured(dir.file("pic.jpeg")));
    Add(pictured(dir.file("scan.tif")));
    Add(pictured(dir.file("gone.png")));
    ShowFirst(EPhase::Flash);

    const lf::RichDocument& doc = Probe().QuestionView()->Document();
    // Item 0 is the question text and item 1 the picture, which starts a new paragraph in the
    // "Centered" paragraph style.
    ASSERT_GE(doc.ItemCount(), 2);
    EXPECT_EQ(doc.content.items[0].text, "Look at it.");
    const lf::SRichItem& picture = doc.content.items[1];
    EXPECT_EQ(picture.styleNo, lf::kRichStylePicture);
    EXPECT_TRUE(picture.newParagraph);
    EXPECT_EQ(doc.styles.paraStyles.at(static_cast<std::size_t>(picture.paraNo)).name, "Centered");
    EXPECT_TRUE(dialogs.messages.empty());

    // Two answers are queued for the two warnings expected, one for the .tif file and one for the
    // missing .png.
    dialogs.AnswerMessage(1);
    dialogs.AnswerMessage(1);
    Next();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Format '.tif' is not supported!");
    EXPECT_EQ(dialogs.messages[0].kind, lf::qt::MsgKind::Warning);
    Next();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    // The missing file is named by its full path in the message, whose text is kept exactly as
    // shown.
    EXPECT_EQ(dialogs.messages[1].text, "File '" + dir.file("gone.png") + "' is not exist!");
    // The text stays on show.
    EXPECT_EQ(Probe().QuestionView()->Document().content.items.at(0).text, "Look at it.");
}

// A missing picture of a long name (a file name has no blank the message box could break it at) is named
// by the beginning and the end of its path, so the warning fits the screen.
TEST_F(MainfrmDisplay, MissingPictureOfALongNameIsNamedShortenedInTheMiddle)
{
    lf::test::TempDir dir;
    // A file name of 200 'n's plus "_tail.png" that is never created. The path has no blank the
    // message box could wrap at.
    const std::string path = dir.file(std::string(200, 'n') + "_tail.png");
    auto item = MultipleChoice().question("Look at it.").answer("ok", "1").build();
    item->SetImageToDisplay(path);
    Add(std::move(item));
    // The answer is queued before ShowFirst because the warning already appears when the first
    // question is drawn.
    dialogs.AnswerMessage(1);
    ShowFirst(EPhase::Flash);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    const std::string& text = dialogs.messages[0].text;
    EXPECT_EQ(dialogs.messages[0].kind, lf::qt::MsgKind::Warning);
    // The message keeps the first 40 and the last 30 characters of the path. If they meet at a
    // single ellipsis, the text is 6 + 40 + 3 + 30 + 15 = 94 characters, within the 100 checked.
    EXPECT_TRUE(text.starts_with("File '" + path.substr(0, 40) + "...")) << text;
    EXPECT_TRUE(text.ends_with("..." + path.substr(path.size() - 30) + "' is not exist!")) << text;
    EXPECT_LE(text.size(), 100u) << text;
}

// The questions of a book without a file (as the fixture's are): a relative picture name has no media
// folder to be found in and is not looked for beside the program; the warning names it as stored.
TEST_F(MainfrmDisplay, RelativePictureOfABookWithoutAFileIsNamedInTheWarning)
{
    // The fixture's book has no file name, which is what this test depends on.
    ASSERT_TRUE(Storage().GetFileName().empty());
    lf::test::TempDir dir;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    std::filesystem::create_directories(dir.file("Pics"));
    ASSERT_TRUE(image.save(QString::fromStdString(dir.file("Pics/cell.png")), "PNG"));
    // The working directory becomes the temporary folder, so Pics/cell.png would be found if a
    // relative name were resolved against it.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());

    // The same relative file is stored two ways: with a backslash, and with a slash and
    // surrounding blanks.
    for (const char* stored : {"Pics\\cell.png", " Pics/cell.png "})
    {
        auto item = MultipleChoice().question("Look at it.").answer("ok", "1").build();
        item->SetImageToDisplay(stored);
        Add(std::move(item));
    }
    // A blank name is no picture at all.
    auto blank = MultipleChoice().question("Nothing to see.").answer("ok", "1").build();
    // This blank-named question is shown last and raises no warning, because two messages in total
    // are expected.
    blank->SetImageToDisplay("   ");
    Add(std::move(blank));

    dialogs.AnswerMessage(1);
    dialogs.AnswerMessage(1);
    ShowFirst(EPhase::Flash);
    Next();
    Next();
    // The old working directory is restored before the ASSERT below, so a failed assertion cannot
    // leave later tests running inside the deleted folder.
    std::filesystem::current_path(before);

    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "File 'Pics\\cell.png' is not exist!");
    // The blanks are trimmed from the warning's name, while the backslash form is kept as stored.
    EXPECT_EQ(dialogs.messages[1].text, "File 'Pics/cell.png' is not exist!");
    EXPECT_EQ(dialogs.messages[1].kind, lf::qt::MsgKind::Warning);
    const lf::RichDocument& doc = Probe().QuestionView()->Document();
    EXPECT_EQ(doc.content.items.at(0).text, "Nothing to see.");
    EXPECT_TRUE(std::none_of(doc.content.items.begin(), doc.content.items.end(),
                             [](const lf::SRichItem& item) { return item.IsPicture(); }));
}

TEST_F(MainfrmDisplay, SoundPlaysInADockedPlayerWhenTheFileExistsAndNotOnAFlashReset)
{
    // Records every player created, with its file name and the calls made on it.
    lf::test::FakeMediaBackend media;
    lf::test::TempDir dir;
    lf::test::WriteFile(dir.file("hello.wav"), "RIFF");
    CBaseItem* item = Add(MultipleChoice().question("Hear.").answer("ok", "1").build());
    item->SetAudioFileName(dir.file("hello.wav"));
    // The player frame is searched for afresh each time because switching views removes it and
    // creates a new one.
    const auto player = [this] { return Main().findChild<TCPlayerFrame*>(); };
    ShowFirst(EPhase::Flash);
    ASSERT_NE(player(), nullptr);
    EXPECT_TRUE(Shown(player()));
    ASSERT_EQ(media.players.size(), 1u);
    EXPECT_EQ(media.players[0]->fileName, dir.file("hello.wav"));
    // The sound goes through the docked player, opened and then played, and not through the
    // desktop recorder.
    EXPECT_EQ(media.players[0]->calls, (std::vector<std::string>{"open", "play"}));
    EXPECT_TRUE(desktop.played.empty());
    // Drawn again for a flash reset: the same player goes on.
    Probe().ShowQuestionView(item, false, true);
    EXPECT_EQ(media.players.size(), 1u);
    EXPECT_NE(player(), nullptr);
    // The answers view takes the player away.
    Probe().SetActiveView(EView::Answers, EViewPart::Pane, true);
    EXPECT_EQ(player(), nullptr);
    Probe().SetActiveView(EView::Question, EViewPart::Pane, true);
    ASSERT_NE(player(), nullptr);
    // Coming back to the question view creates a second player.
    EXPECT_EQ(media.players.size(), 2u);
    // A question whose file is missing shows no player.
    item->SetAudioFileName(dir.file("missing.wav"));
    // A redraw with a missing sound file removes the player without creating a new one.
    Probe().OnUpdateForm(EViewPart::Pane, false);
    EXPECT_EQ(player(), nullptr);
    EXPECT_EQ(media.players.size(), 2u);
    // In the Edit phase the question's sound is edited, not played.
    item->SetAudioFileName(dir.file("hello.wav"));
    // In Edit the player stays absent even though the file exists again, and the desktop plays
    // nothing either.
    ShowFirst(EPhase::Edit);
    EXPECT_EQ(player(), nullptr);
    EXPECT_EQ(media.players.size(), 2u);
    EXPECT_TRUE(desktop.played.empty());
}

TEST_F(MainfrmDisplay, CalculatedRowIsDrawnAgainUntilAnsweredThenKept)
{
    auto item = std::make_unique<CCalculatedItem>();
    item->SetQuestionText("Double {a}.");
    SCalculatedAnswerItem answer;
    answer.AnswerFormula = "{a}*2";
    answer.Correct = "1";
    SCalculatedVariableItem a;
    a.Name = "a";
    // Five values, so data-set row r shows the number 10 + r in the question.
    for (const char* v : {"10", "11", "12", "13", "14"})
        a.Values.Add(v);
    answer.Variables.Add(a);
    item->AddCalculatedAnswer(answer);
    CCalculatedItem* calculated = static_cast<CCalculatedItem*>(Add(std::move(item)));

    // The rows the generator gives next: a seed whose first two draws differ.
    std::uint32_t seed = 1;
    std::vector<int> rows;
    // Tries seeds from 1 upward until the first two draws of Random(5) differ, so a redraw visibly
    // changes the question text.
    for (;; ++seed)
    {
        lf::sys::SeedRandom(seed);
        rows = {lf::sys::Random(5), lf::sys::Random(5)};
        if (rows[0] != rows[1])
            break;
    }
    // Reseeds with the chosen seed so the display consumes exactly the draws just recorded.
    lf::sys::SeedRandom(seed);
    ShowFirst(EPhase::Test);
    // The first show uses rows[0] and the unanswered redraw uses rows[1].
    EXPECT_EQ(ViewText(), "Double " + std::to_string(10 + rows[0]) + ".");
    Probe().OnUpdateForm(EViewPart::Pane, false);
    EXPECT_EQ(ViewText(), "Double " + std::to_string(10 + rows[1]) + ".");
    SCommonUserAnswerInfo info = calculated->GetCommonUserAnswerInfo();
    // Any answer counts here; "24" does not need to match the row shown. Once an answer is set,
    // three more redraws keep rows[1].
    info.UserAnswer = "24";
    calculated->SetCommonUserAnswerInfo(info);
    for (int i = 0; i < 3; ++i)
        Probe().OnUpdateForm(EViewPart::Pane, false);
    EXPECT_EQ(ViewText(), "Double " + std::to_string(10 + rows[1]) + ".");
}

TEST_F(MainfrmDisplay, EmptySequenceSaysTheSearchWasTooStrict)
{
    AddFive();
    ShowFirst(EPhase::Test);
    // The marked-only view matches nothing, because no question in AddFive is marked.
    Storage().GetItemsPtr2()->SetCurrentView(1, true); // marked only: none is marked
    dialogs.AnswerMessage(1);
    Probe().OnUpdateForm(CViewParts::All(), false);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Your search was too strict. \n\n Set your filter to All, and then repeat your request.");
    EXPECT_EQ(dialogs.messages[0].kind, lf::qt::MsgKind::Warning);
    // With no question in the sequence, the counter reads "0/0".
    EXPECT_EQ(Child<QLabel>("m_CurrentNumStr")->text().toStdString(), "0/0");
}

TEST_F(MainfrmDisplay, ZoomIsAppliedOnceHoweverOftenThePaneIsRedrawn)
{
    AddFive();
    // The zoom is raised three steps before any question is shown.
    for (int i = 0; i < 3; ++i)
        Click("m_IncreaseBtn");
    ShowFirst(EPhase::Review);
    lf::qt::RichView* view = Probe().QuestionView();
    // The stored size of the first text style. It must stay unchanged, because zoom is applied
    // only to the displayed Qt document.
    const int stored = view->Document().styles.textStyles.at(0).size;
    for (int i = 0; i < 5; ++i)
    {
        Next();
        // Each pass redraws the pane twice, once for Next and once for the chapter list. None of
        // these redraws may add the zoom again.
        Probe().OnUpdateForm(EViewPart::ChapterList,
                             false); // the list window's selection and the chapter choice redraw the bar
    }
    EXPECT_EQ(view->ZoomStep(), 3);
    EXPECT_EQ(view->Document().styles.textStyles.at(0).size, stored);
    QTextCursor cursor(view->document());
    // Moves past the first character to read that character's format. With three steps the size is
    // stored + 3, one point per step.
    cursor.movePosition(QTextCursor::NextCharacter);
    EXPECT_DOUBLE_EQ(cursor.charFormat().fontPointSize(), stored + 3.0);
}

TEST_F(MainfrmDisplay, AnswerTableReferencesGoStaleWhenThePaneIsRebuilt)
{
    Add(MultipleChoice().question("Pick.").answer("a", "1").answer("b", "0").build());
    ShowFirst(EPhase::Test);
    // The table has one row per answer, two here. The first cell of row 0 is highlighted in
    // kHighlightColor.
    lf::RichTable* table = Probe().AnswerTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->RowCount(), 2);
    ASSERT_NE(Probe().HighlightedCell(), nullptr);
    EXPECT_EQ(Probe().HighlightedCell(), &table->Cell(0, 0));
    EXPECT_EQ(Probe().HighlightedCell()->color, kHighlightColor);
    EXPECT_EQ(Probe().HighlightedRow(), 0);

    // The table and highlight point into the pane's content, so clearing the display must drop
    // both references.
    Probe().ClearQuestionDisplay();
    EXPECT_EQ(Probe().AnswerTable(), nullptr);
    EXPECT_EQ(Probe().HighlightedCell(), nullptr);
    Probe().OnUpdateForm(EViewPart::Pane, false);
    EXPECT_NE(Probe().AnswerTable(), nullptr);
    // The explanation content has no answer table, so the reference goes back to null.
    Probe().SetActiveView(EView::Explanation, EViewPart::Pane, false); // the explanation replaces the content
    EXPECT_EQ(Probe().AnswerTable(), nullptr);
}

TEST_F(MainfrmDisplay, TypedAnswerInTestGoesToTheEditorOnTheAnswersView)
{
    // A short-answer question whose typed answer "Pari" differs from the correct "Paris".
    Add(lf::test::ShortAnswer().question("Capital?").answer("Paris", "1").typed("Pari").build());
    ShowFirst(EPhase::Test);
    // In Test, the answers view swaps the question view for the description editor holding the
    // typed answer.
    Probe().SetActiveView(EView::Answers, EViewPart::Pane, true);
    EXPECT_TRUE(Shown(Probe().DescriptionEditor()));
    EXPECT_FALSE(Shown(Probe().QuestionView()));
    const lf::RichDocument& editor = Probe().DescriptionEditor()->Document();
    ASSERT_EQ(editor.ItemCount(), 1);
    EXPECT_EQ(editor.content.items[0].text, "Pari");
    // The single item carries kAnswerTag, which marks it as the user's answer.
    EXPECT_EQ(editor.content.items[0].tag, kAnswerTag);
    EXPECT_TRUE(Shown("m_AnswerBtn"));
}
