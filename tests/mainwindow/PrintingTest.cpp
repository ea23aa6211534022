// Printing as the user meets it: File > Print with its settings dialog, the shared preview with its page
// moves, zoom box and Save, the print dialog's choices written to PDF files, and Print Score.
#include "mainwindow/dialogs/PreviewFrm.h"
#include "mainwindow/dialogs/Printprefsdlg.h"
#include "mainwindow/dialogs/Scoredlg.h"
#include "platform/qt/RichPrint.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/support/qt/RecordingDesktop.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <filesystem>
#include <regex>

namespace lf::test
{
namespace
{

using lf::qt::MsgKind;

// A book long enough for several pages: forty questions with five answers each.
void ManyQuestions(BookBuilder& book)
{
    book.chapter("Long");
    // Each question gets five answers with index 1 as the right one, the same form the sheet test
    // uses where index 1 comes out as "*b.\tJupiter". Forty of them push the preview past one
    // page, which the tests using this book assert.
    for (int i = 1; i <= 40; ++i)
        book.multipleChoice("Question number " + std::to_string(i) + "?",
                            {"one", "two", "three", "four", "five"}, 1)
            .explanation("Explanation " + std::to_string(i) + ".");
}

// Builds the print dialog's answer with only the last page and the upper bound set to the count;
// every other field keeps SPrintChoice's defaults. Every caller here passes 0, so the answer
// carries no real page count, and the tests read that count from the recorded request instead.
lf::qt::SPrintChoice AllPages(int pages)
{
    lf::qt::SPrintChoice choice;
    choice.maxPage = pages;
    choice.toPage = pages;
    return choice;
}

// The size of a PDF file's first page in points, as its media box gives it.
QSizeF PdfPageSize(const std::string& path)
{
    // The whole file is read as bytes and the first /MediaBox array found in it is taken. The box
    // is [x0 y0 x1 y1], so width is x1 - x0 and height is y1 - y0: [0 0 595.28 419.53] gives
    // 595.28 by 419.53 points.
    const std::string pdf = ReadFile(path);
    std::smatch box;
    const std::regex mediaBox(R"(/MediaBox\s*\[\s*([-0-9.]+)\s+([-0-9.]+)\s+([-0-9.]+)\s+([-0-9.]+)\s*\])");
    // With no media box in the file, a default-constructed QSizeF comes back, which is invalid
    // with width and height -1, so a size check against real paper fails.
    if (!std::regex_search(pdf, box, mediaBox))
        return {};
    return {std::stod(box[3]) - std::stod(box[1]), std::stod(box[4]) - std::stod(box[2])};
}

// Fixture shared by the printing tests. h drives the main window and records each dialog it raises
// along with the answers queued for it, out holds the PDF and text files written, and previewPages
// is filled in by the preview answers.
class Printing : public ::testing::Test
{
protected:
    MainWindowHarness h;
    TempDir out;
    // Written by preview callbacks that capture the fixture, then compared with the print dialog's
    // request and the PDF's page count; it stays 0 if no preview runs.
    int previewPages = 0;
};

TEST_F(Printing, PrintWithoutABookAsksForOneAndGoesToTheEditPhase)
{
    h.OpenBook(ThreeQuestions, EPhase::Test);
    h.Trigger("CloseBook1");
    // This Ok is queued after the close, so it answers the warning raised by the print button;
    // that warning is the only message recorded, and no modal window opens.
    h.dialogs.AnswerMessage(lf::qt::mrOk);
    h.Trigger("m_PrintBtn");
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_EQ(h.dialogs.messages[0].text, "Please select a book.");
    EXPECT_EQ(h.dialogs.messages[0].kind, MsgKind::Warning);
    // Without a book the command switches storage to the Edit phase instead of opening the
    // settings dialog.
    EXPECT_EQ(h.Storage().GetPhase(), EPhase::Edit);
    EXPECT_TRUE(h.dialogs.modalWindows.empty());
}

TEST_F(Printing, EachPrintPhaseWritesAPdfOfTheChosenQuestions)
{
    h.OpenBook(ManyQuestions, EPhase::Review);
    int lastPages = 0;
    // Phases 0 to 3 are the indices of the settings dialog's type box (Test, Review, Flash,
    // Edit.), and each pass checks that the preferences store the choice as that same number.
    for (int phase = 0; phase <= 3; ++phase)
    {
        SCOPED_TRACE(phase);
        const std::string pdf = out.file("phase" + std::to_string(phase) + ".pdf");
        h.AnswerPrintSettings(phase);
        h.AnswerPreviewPrint(&previewPages);
        // The print dialog is offered pages 1 to the count, all of them chosen.
        h.dialogs.AnswerPrintToPdf(AllPages(0), pdf);
        h.Trigger("Print1");
        // Each of the three queued answers (settings, preview, print) was consumed, so no step of
        // the command was skipped.
        ASSERT_TRUE(h.dialogs.AllAnswersUsed());
        // More than one page is required so that the range and page-count checks below compare a
        // real multi-page layout.
        ASSERT_GT(previewPages, 1);
        // printRequests records what the print dialog was offered; its last entry belongs to this
        // pass.
        const lf::qt::SPrintChoice offered = h.dialogs.printRequests.back();
        EXPECT_EQ(offered.minPage, 1);
        EXPECT_EQ(offered.maxPage, previewPages);
        EXPECT_EQ(offered.range, lf::qt::SPrintChoice::AllPages);
        // The PDF has exactly the preview's page count, so the print run uses the layout the
        // preview showed.
        EXPECT_EQ(PdfPageCount(pdf), previewPages);
        EXPECT_EQ(h.Prefs().GetPrintPhase(), phase);
        lastPages = previewPages;
    }
    EXPECT_GT(lastPages, 0);
    // The print bit stays on the chosen questions.
    EXPECT_TRUE(h.Items().GetItem(0)->TestStatus(qsPrint));
}

// The paper is chosen in the preview: its pages are laid out on it there, the print dialog opens on it, the
// file printed has the preview's pages on that paper, and the next print of the run starts on it, the score
// sheet's too.
TEST_F(Printing, ThePaperChosenInThePreviewIsPrintedAndKeptForTheNextPrint)
{
    h.OpenBook(ManyQuestions, EPhase::Review);
    // Landscape A5 is the paper answered in the page setup that is opened from inside the preview.
    const lf::qt::SPaperChoice a5Landscape{QPageSize::A5, true};
    const std::string pdf = out.file("a5.pdf");
    int firstPages = 0;
    h.AnswerPrintSettings(3);
    // Answers the paper dialog that the preview's page setup button opens in the callback below.
    h.dialogs.AnswerPaper(a5Landscape);
    h.dialogs.AnswerModal(
        [&](QDialog& dialog)
        {
            auto& preview = static_cast<Tm_pPreviewFrm&>(dialog);
            // Counted before page setup, so this is the layout on the paper the preview opened
            // with; the count taken after the click is the layout on A5 landscape.
            firstPages = preview.PageCount();
            Named<QToolButton>(preview, "m_pPageSetupBtn")->click();
            previewPages = preview.PageCount();
            // The "of N" label follows the new count straight after the page setup.
            EXPECT_EQ(Named<QLabel>(preview, "m_pPagesInfo")->text().toStdString(),
                      "of " + std::to_string(previewPages));
            return Tm_pPreviewFrm::kPrint;
        });
    h.dialogs.AnswerPrintToPdf(AllPages(0), pdf);
    h.Trigger("Print1");
    ASSERT_TRUE(h.dialogs.AllAnswersUsed());
    ASSERT_EQ(h.dialogs.paperRequests.size(), 1u);
    // The paper dialog opened on a paper other than the one answered, so the checks below show the
    // choice carried through rather than a default.
    EXPECT_NE(h.dialogs.paperRequests[0], a5Landscape); // the printer's own paper at first
    // A5 on its side holds less than the paper the preview opened on.
    EXPECT_GT(previewPages, firstPages);
    // The print dialog offers as many pages as the preview showed after the paper change, and
    // printPapers records the paper that dialog opened on.
    EXPECT_EQ(h.dialogs.printRequests.back().maxPage, previewPages);
    EXPECT_EQ(h.dialogs.printPapers.back(), a5Landscape);
    EXPECT_EQ(PdfPageCount(pdf), previewPages);
    // A5 is 148 by 210 mm, about 419.5 by 595.3 points. On its side the PDF page should be about
    // 595.3 wide and 419.5 high, so its width is compared with A5's height and its height with
    // A5's width, each within one point.
    const QSizeF a5 = QPageSize(QPageSize::A5).size(QPageSize::Point);
    EXPECT_NEAR(PdfPageSize(pdf).width(), a5.height(), 1.0);
    EXPECT_NEAR(PdfPageSize(pdf).height(), a5.width(), 1.0);

    // The next print previews and prints on A5 on its side from the start.
    int secondPages = 0;
    // No paper answer is queued this time, so the preview's page count can only match the A5
    // layout if the paper was kept from the first print.
    h.AnswerPrintSettings(3);
    h.AnswerPreviewPrint(&secondPages);
    // A cancelled print dialog still records the paper it was opened on.
    h.dialogs.AnswerPrint(std::nullopt);
    h.Trigger("Print1");
    EXPECT_EQ(secondPages, previewPages);
    EXPECT_EQ(h.dialogs.printPapers.back(), a5Landscape);

    // So does the score sheet: its page setup starts from A5 on its side.
    h.StartSession();
    // The score sheet is filled by FormShow before its Print button is clicked. That click opens a
    // preview of its own, answered below, and the sheet itself is then closed with continue.
    h.dialogs.AnswerModal(
        [](QDialog& score)
        {
            static_cast<Tm_ScoreDlg&>(score).FormShow();
            Named<QPushButton>(score, "m_pPrintBtn")->click();
            return Tm_ScoreDlg::kContinue;
        });
    // A cancelled page setup still records the paper it was opened on, which is the request
    // checked below.
    h.dialogs.AnswerPaper(std::nullopt);
    h.dialogs.AnswerModal(
        [](QDialog& preview)
        {
            Named<QToolButton>(preview, "m_pPageSetupBtn")->click();
            return Tm_pPreviewFrm::kCancel;
        });
    h.Trigger("Score1");
    EXPECT_TRUE(h.dialogs.AllAnswersUsed());
    // There are two paper requests in all: one from the book's preview and one from the score
    // sheet's preview.
    ASSERT_EQ(h.dialogs.paperRequests.size(), 2u);
    EXPECT_EQ(h.dialogs.paperRequests[1], a5Landscape);
}

// Another paper chosen in the print dialog itself: the pages are laid out on it again, and where their count
// changes the dialog is asked again with the new count, so that the file has the pages the dialog says; the
// next print starts on that paper. Where the dialog is cancelled then, nothing is printed.
TEST_F(Printing, APaperChangedInThePrintDialogPrintsThePagesItsRangeSays)
{
    h.OpenBook(ManyQuestions, EPhase::Review);
    // Legal landscape is chosen in the preview and Legal portrait in the print dialog, so the two
    // layouts give different page counts.
    const lf::qt::SPaperChoice legalLandscape{QPageSize::Legal, true};
    const lf::qt::SPaperChoice legalPortrait{QPageSize::Legal, false};
    // The same steps run twice: once printing when the print dialog is asked again, once
    // cancelling it then.
    for (const bool confirm : {true, false})
    {
        SCOPED_TRACE(confirm ? "printed" : "cancelled when asked again");
        const std::string pdf = out.file(confirm ? "portrait.pdf" : "cancelled.pdf");
        // Cleared so that indices 0 and 1 below refer to this pass's two print dialogs.
        h.dialogs.printRequests.clear();
        h.AnswerPrintSettings(3);
        h.dialogs.AnswerPaper(legalLandscape);
        h.dialogs.AnswerModal(
            [&](QDialog& dialog)
            {
                auto& preview = static_cast<Tm_pPreviewFrm&>(dialog);
                Named<QToolButton>(preview, "m_pPageSetupBtn")->click();
                previewPages = preview.PageCount();
                return Tm_pPreviewFrm::kPrint;
            });
        // This answer switches the paper to Legal portrait, which makes the command lay the pages
        // out again and show the message answered next.
        h.dialogs.AnswerPrintToPdf(AllPages(0), pdf, legalPortrait);
        h.dialogs.AnswerMessage(lf::qt::mrOk);
        // The last answer is for the print dialog asked again with the new count.
        if (confirm)
            h.dialogs.AnswerPrintToPdf(AllPages(0), pdf);
        else
            h.dialogs.AnswerPrint(std::nullopt);
        h.Trigger("Print1");
        ASSERT_TRUE(h.dialogs.AllAnswersUsed());
        ASSERT_EQ(h.dialogs.printRequests.size(), 2u);
        // The first print dialog was offered the preview's landscape count; the second is offered
        // the portrait count with all of its pages chosen.
        EXPECT_EQ(h.dialogs.printRequests[0].maxPage, previewPages);
        const lf::qt::SPrintChoice asked = h.dialogs.printRequests[1];
        // Upright, the pages hold more lines.
        EXPECT_LT(asked.maxPage, previewPages);
        EXPECT_EQ(asked.toPage, asked.maxPage);
        EXPECT_EQ(h.dialogs.printPapers.back(), legalPortrait);
        // The message names the count the dialog was asked again with: if the portrait layout came
        // to 9 pages, it reads "now has 9 pages".
        EXPECT_EQ(h.dialogs.messages.back().text, "Laid out on the paper chosen, the document now has " +
                                                      std::to_string(asked.maxPage) +
                                                      " pages. Please choose the pages to print.");
        // Each pass writes to its own file name, so the printed pass's file cannot upset the
        // cancelled pass's check.
        if (confirm)
            EXPECT_EQ(PdfPageCount(pdf), asked.maxPage);
        else
            EXPECT_FALSE(std::filesystem::exists(pdf));
    }
    // The next preview opens on the paper of the print dialog.
    h.AnswerPrintSettings(3);
    // The preview that follows both passes is laid out on Legal portrait, so the print dialog is
    // offered exactly its page count.
    h.AnswerPreviewPrint(&previewPages);
    h.dialogs.AnswerPrint(std::nullopt);
    h.Trigger("Print1");
    EXPECT_EQ(h.dialogs.printPapers.back(), legalPortrait);
    EXPECT_EQ(h.dialogs.printRequests.back().maxPage, previewPages);
}

TEST_F(Printing, APageRangePrintsThosePagesOnly)
{
    h.OpenBook(ManyQuestions, EPhase::Test);
    const std::string pdf = out.file("range.pdf");
    h.AnswerPrintSettings(3);
    h.AnswerPreviewPrint(&previewPages);
    lf::qt::SPrintChoice range;
    range.range = lf::qt::SPrintChoice::PageNums;
    range.fromPage = 2;
    range.toPage = 3;
    // A PageNums range from 2 to 3 asks for those two pages only.
    h.dialogs.AnswerPrintToPdf(range, pdf);
    h.Trigger("m_PrintBtn");
    // At least four pages must exist so that pages 2 to 3 are a real sub-range, giving a two-page
    // PDF.
    ASSERT_GT(previewPages, 3);
    EXPECT_EQ(PdfPageCount(pdf), 2);
}

TEST_F(Printing, CancellingThePreviewOrThePrintDialogPrintsNothing)
{
    h.OpenBook(ThreeQuestions, EPhase::Test);
    const std::string pdf = out.file("never.pdf");
    h.AnswerPrintSettings(0);
    // The preview's Cancel ends the command before any print dialog opens, so printRequests stays
    // empty.
    h.dialogs.AnswerModal(Tm_pPreviewFrm::kCancel);
    h.Trigger("m_PrintBtn");
    EXPECT_TRUE(h.dialogs.printRequests.empty());

    h.AnswerPrintSettings(0);
    h.AnswerPreviewPrint(&previewPages);
    // A cancelled print dialog writes no file.
    h.dialogs.AnswerPrint(std::nullopt);
    h.Trigger("m_PrintBtn");
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_TRUE(h.dialogs.AllAnswersUsed());

    // Cancel in the settings dialog ends the command before any preview.
    h.dialogs.AnswerModal(Tm_PrintPrefsDlg::kCancel);
    h.Trigger("m_PrintBtn");
    EXPECT_EQ(h.dialogs.modalWindows.back(), "Tm_PrintPrefsDlg");
}

// --- The settings dialog ---

class PrintSettings : public Printing
{
protected:
    // Each settings test starts on the three-question book in Review phase.
    void SetUp() override { h.OpenBook(ThreeQuestions, EPhase::Review); }
    // Builds the dialog directly on the book's items and preferences with the given chapter id and
    // phase. FormShow fills the list and boxes, so the tests read them only after this call.
    std::unique_ptr<Tm_PrintPrefsDlg> Dialog(std::int32_t chapterFilter, EPhase phase)
    {
        auto dialog = std::make_unique<Tm_PrintPrefsDlg>(h.Items(), h.Prefs(), chapterFilter, phase);
        dialog->FormShow();
        return dialog;
    }
    // Returns the check states in list order, which for this book is Unfiled, One, Two.
    static std::vector<bool> Ticks(Tm_PrintPrefsDlg& dialog)
    {
        std::vector<bool> ticks;
        auto* list = Named<QListWidget>(dialog, "m_MainCategoryListBox");
        for (int i = 0; i < list->count(); ++i)
            ticks.push_back(list->item(i)->checkState() == Qt::Checked);
        return ticks;
    }
};

TEST_F(PrintSettings, OpensOnTheChaptersOfTheFilterAndThePhaseWithItsTextsAsWritten)
{
    // The window title and the box texts are checked letter for letter, including trailing spaces
    // and the period of "Edit.".
    auto all = Dialog(kAllCategoriesID, EPhase::Review);
    EXPECT_EQ(all->windowTitle(), "Print Preference");
    // "Unfiled", "One" and "Two".
    EXPECT_EQ(Ticks(*all), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(Named<QCheckBox>(*all, "m_SelectAllCatCheck")->isChecked());
    auto* type = Named<QComboBox>(*all, "m_pAvtiveModeComboBox");
    // Review phase selects index 1 of the type box.
    EXPECT_EQ(type->currentIndex(), 1);
    const std::vector<std::pair<const char*, std::vector<std::string>>> combos = {
        {"m_pAvtiveModeComboBox", {"Test ", "Review", "Flash", "Edit."}},
        {"m_pFilterComboBox",
         {"All", "Marked", "Selected", "Correct", "Incorrect", "Answered", "Unanswered"}},
        {"m_NumberType",
         {"Sequential (1, 2, 3, 4, 5, 6,...)", "Layers (1, 1.1, 1.2, 1.2.1, 1.2.2, 2,  2.1, 2.2,...) "}},
        {"m_pModeComoBox", {"Page Saver", "Presentation"}},
    };
    for (const auto& [name, entries] : combos)
    {
        auto* combo = Named<QComboBox>(*all, name);
        std::vector<std::string> shown;
        for (int i = 0; i < combo->count(); ++i)
            shown.push_back(combo->itemText(i).toStdString());
        EXPECT_EQ(shown, entries) << name;
        EXPECT_FALSE(combo->isEditable()) << name;
    }

    // GetOrAddCategoryByName gives an index, which GetCategoryIDAt turns into a chapter id; "Two"
    // already exists in the book, so nothing is added here.
    const std::int32_t two = h.Items().GetCategoryIDAt(h.Items().GetOrAddCategoryByName("Two"));
    auto one = Dialog(two, EPhase::None);
    // Filtered on one chapter, only that chapter's tick is set and select-all is off; EPhase::None
    // leaves the type box with no selection (-1).
    EXPECT_EQ(Ticks(*one), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(Named<QCheckBox>(*one, "m_SelectAllCatCheck")->isChecked());
    EXPECT_EQ(Named<QComboBox>(*one, "m_pAvtiveModeComboBox")->currentIndex(), -1);
}

TEST_F(PrintSettings, SelectAllAndTheChapterTicksFollowEachOther)
{
    auto dialog = Dialog(kAllCategoriesID, EPhase::Test);
    auto* all = Named<QCheckBox>(*dialog, "m_SelectAllCatCheck");
    // Every chapter starts ticked, so clicking select-all unticks each of them.
    all->click();
    EXPECT_EQ(Ticks(*dialog), (std::vector<bool>{false, false, false}));
    auto* list = Named<QListWidget>(*dialog, "m_MainCategoryListBox");
    list->item(0)->setCheckState(Qt::Checked);
    list->item(1)->setCheckState(Qt::Checked);
    // Two ticks out of three leave select-all off; the third tick turns it on.
    EXPECT_FALSE(all->isChecked());
    list->item(2)->setCheckState(Qt::Checked);
    EXPECT_TRUE(all->isChecked());
    EXPECT_EQ(Ticks(*dialog), (std::vector<bool>{true, true, true}));
}

TEST_F(PrintSettings, PrintChecksFilterThenTypeThenChaptersAndStaysOpen)
{
    // The filter is cleared to -1, no chapter is ticked and phase None gives no type, so every
    // check fails at first.
    auto dialog = Dialog(kAllCategoriesID, EPhase::None);
    Named<QComboBox>(*dialog, "m_pFilterComboBox")->setCurrentIndex(-1);
    Named<QCheckBox>(*dialog, "m_SelectAllCatCheck")->click();
    auto* print = Named<QPushButton>(*dialog, "m_PrintBtn");
    // Three Oks for three clicks. Each click shows one warning, for the first check still failing
    // in the order filter, type, chapters, and one setting is fixed between clicks.
    for (int i = 0; i < 3; ++i)
        h.dialogs.AnswerMessage(lf::qt::mrOk);
    print->click();
    Named<QComboBox>(*dialog, "m_pFilterComboBox")->setCurrentIndex(0);
    print->click();
    Named<QComboBox>(*dialog, "m_pAvtiveModeComboBox")->setCurrentIndex(2);
    print->click();
    EXPECT_EQ(h.MessageTexts(),
              (std::vector<std::string>{"Please select a filter.", "Please select a print mode.",
                                        "Please select the chapter(s)."}));
    for (const auto& message : h.dialogs.messages)
        EXPECT_EQ(message.kind, MsgKind::Warning);
    // QDialog::result() stays 0 until the dialog is closed with a result, so the dialog is still
    // open after all three refusals.
    EXPECT_EQ(dialog->result(), 0); // still open
}

TEST_F(PrintSettings, AChoiceThatTakesNothingIsRefusedWithTheReason)
{
    auto dialog = Dialog(kAllCategoriesID, EPhase::Test);
    // Marked is index 1; a freshly built book has no marked question, so this filter leaves
    // nothing to print.
    Named<QComboBox>(*dialog, "m_pFilterComboBox")->setCurrentIndex(1); // Marked: none is
    h.dialogs.AnswerMessage(lf::qt::mrOk);
    Named<QPushButton>(*dialog, "m_PrintBtn")->click();
    EXPECT_EQ(h.MessageTexts(),
              (std::vector<std::string>{
                  "Your filter was too strict. \n\n Change your filter, and then repeat your request."}));
    EXPECT_EQ(dialog->result(), 0);

    // An empty chapter has no questions at all.
    auto empty = Dialog(h.Items().GetCategoryIDAt(h.Items().GetOrAddCategoryByName("Empty")), EPhase::Test);
    h.dialogs.AnswerMessage(lf::qt::mrOk);
    Named<QPushButton>(*empty, "m_PrintBtn")->click();
    EXPECT_EQ(h.MessageTexts().back(), "There are no questions in that chapter.");

    // A choice that takes questions closes with Print and keeps the numbering and mode.
    auto good = Dialog(kAllCategoriesID, EPhase::Test);
    // Index 1 of the numbering box is Layers and index 1 of the mode box is Presentation; index 3
    // of the type box is Edit.
    Named<QComboBox>(*good, "m_NumberType")->setCurrentIndex(1);
    Named<QComboBox>(*good, "m_pModeComoBox")->setCurrentIndex(1);
    Named<QComboBox>(*good, "m_pAvtiveModeComboBox")->setCurrentIndex(3);
    Named<QPushButton>(*good, "m_PrintBtn")->click();
    EXPECT_EQ(good->result(), Tm_PrintPrefsDlg::kPrint);
    EXPECT_EQ(good->GetNumberType(), 1);
    EXPECT_EQ(good->GetModeType(), 1);
    // Print with a valid choice stores the type index in the preferences as the print phase, here
    // 3.
    EXPECT_EQ(h.Prefs().GetPrintPhase(), 3);
}

// --- The preview ---

TEST_F(Printing, SettingsDialogHasTheFixedSizeOfItsForm)
{
    // The settings dialog is shown inside the modal answer so its size is laid out. A minimum and
    // maximum equal to the shown size mean it cannot be resized from 440 by 420.
    h.OpenBook(ThreeQuestions, EPhase::Edit);
    QSize shown, smallest, largest;
    h.dialogs.AnswerModal(
        [&](QDialog& settings)
        {
            settings.show();
            shown = settings.size();
            smallest = settings.minimumSize();
            largest = settings.maximumSize();
            // The mrCancel result ends the command at the settings dialog.
            return int(lf::qt::mrCancel);
        });
    h.Trigger("Print1");
    EXPECT_EQ(shown, QSize(440, 420));
    EXPECT_EQ(smallest, shown);
    EXPECT_EQ(largest, shown);
}

TEST_F(Printing, SheetSavedAsTextKeepsTheAnswerLettersAndMarksTheRightOnes)
{
    h.OpenBook(
        [](BookBuilder& book)
        {
            // The correct index 1 makes Jupiter the right answer; the true/false question is right
            // when True.
            book.multipleChoice("Largest planet?", {"Mars", "Jupiter", "Venus"}, 1)
                .trueFalse("The Sun is a star.", true);
        },
        EPhase::Edit);
    // Phase 0 (Test) lists the answers without marks. Phase 3 (Edit) puts '*' before the right
    // answer's letter, as in "*b.\tJupiter" and "*a.\tTrue".
    const struct
    {
        int phase;
        const char* answers; // the lines of the two answer blocks
    } sheets[] = {
        {0, "a.\tMars\nb.\tJupiter\nc.\tVenus\n2\nThe Sun is a star.\na.\tTrue\nb.\tFalse\n"},
        {3, "a.\tMars\n*b.\tJupiter\nc.\tVenus\n2\nThe Sun is a star.\n*a.\tTrue\nb.\tFalse\n"},
    };
    for (const auto& sheet : sheets)
    {
        // File > Print, the sheet of the phase, and the preview's Save as a text file.
        const std::string text = out.file("sheet" + std::to_string(sheet.phase) + ".txt");
        h.AnswerPrintSettings(sheet.phase);
        // The .txt name makes the preview save plain text rather than RTF.
        h.dialogs.AnswerSave(text);
        h.dialogs.AnswerModal(
            [](QDialog& preview)
            {
                Named<QToolButton>(preview, "m_pSaveBtn")->click();
                return int(Tm_pPreviewFrm::kCancel);
            });
        h.Trigger("Print1");
        ASSERT_TRUE(h.dialogs.AllAnswersUsed());
        // rfind(..., 0) == 0 means the file begins with the number line, the question and the
        // given answer lines; on failure the whole file is printed.
        EXPECT_EQ(ReadFile(text).rfind(std::string("1\nLargest planet?\n") + sheet.answers, 0), 0u)
            << ReadFile(text);
    }
}

class Preview : public Printing
{
protected:
    // Builds a preview outside the main window from one heading and 150 lines, formatted for a
    // high-resolution printer into several pages.
    Preview() : printer(QPrinter::HighResolution)
    {
        doc.content.AddText("Printed text", 0, 0);
        for (int i = 0; i < 150; ++i)
            doc.content.AddText("Line " + std::to_string(i), 0, 0);
        engine.AssignSource(&doc);
        // The pages are formatted before the preview is attached, so its page count matches the
        // engine's from the start.
        engine.FormatPages(printer);
        // The folder given here is the save dialog's initial folder, as the Save test checks.
        preview = std::make_unique<Tm_pPreviewFrm>(out.folder());
        preview->SetPrint(&engine, &printer);
        preview->SetRichView(&doc);
    }
    // "cmb" is the zoom box.
    QComboBox* Zoom() { return Named<QComboBox>(*preview, "cmb"); }
    void TypeZoom(const char* text)
    {
        Zoom()->setCurrentText(QString::fromLatin1(text));
        // cmbExit applies the typed text as when focus leaves the box; a refused value raises an
        // error message that needs a queued answer.
        preview->cmbExit();
    }
    QLineEdit* PageEdit() { return Named<QLineEdit>(*preview, "m_pPageNum"); }
    // Sends one key press with no modifiers straight to the widget; text is the character the key
    // types, left empty for keys such as Return.
    void Key(QWidget* target, int key, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }

    // The preview holds pointers to doc, engine and printer. Declared last, it is destroyed first,
    // before anything it points to.
    lf::RichDocument doc;
    QPrinter printer;
    lf::qt::RichPrint engine;
    std::unique_ptr<Tm_pPreviewFrm> preview;
};

TEST_F(Preview, ShowsTheEnginesPagesAndMovesBetweenThem)
{
    // At least three pages, so next, last and first each land on a different page.
    ASSERT_GT(engine.PagesCount(), 2);
    EXPECT_EQ(preview->PageCount(), engine.PagesCount());
    EXPECT_EQ(preview->windowTitle(), "Print Preview");
    EXPECT_EQ(Named<QLabel>(*preview, "m_pPagesInfo")->text().toStdString(),
              "of " + std::to_string(engine.PagesCount()));
    auto* first = Named<QToolButton>(*preview, "m_FirstBtn");
    auto* prev = Named<QToolButton>(*preview, "m_PrevBtn");
    auto* next = Named<QToolButton>(*preview, "m_NextBtn");
    auto* last = Named<QToolButton>(*preview, "m_LastBtn");
    // On page 1 First and Prev are disabled; on the last page Next and Last are.
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(prev->isEnabled());
    next->click();
    EXPECT_EQ(preview->CurrentPage(), 2);
    EXPECT_EQ(PageEdit()->text(), "2");
    EXPECT_TRUE(prev->isEnabled());
    last->click();
    EXPECT_EQ(preview->CurrentPage(), engine.PagesCount());
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(last->isEnabled());
    first->click();
    EXPECT_EQ(preview->CurrentPage(), 1);
}

TEST_F(Preview, ThePageEditTakesDigitsAndJumpsWithinThePages)
{
    // RecordingDesktop counts beeps, so the test sees that a letter typed into the page box is
    // refused with one beep.
    RecordingDesktop desktop;
    Key(PageEdit(), Qt::Key_A, "a");
    EXPECT_EQ(desktop.beeps, 1);
    const struct
    {
        const char* typed;
        int page;
    } cases[] = {{"2", 2}, {"0", 1}, {"-4", 1}, {"999", engine.PagesCount()}, {"", engine.PagesCount()}};
    for (const auto& c : cases)
    {
        PageEdit()->setText(QString::fromLatin1(c.typed));
        Key(PageEdit(), Qt::Key_Return);
        EXPECT_EQ(preview->CurrentPage(), c.page) << c.typed;
    }
}

TEST_F(Preview, TheZoomBoxTakesPercentagesAndTheTwoFits)
{
    // The % sign is optional: "150" is taken as 150% and shown back with the sign.
    TypeZoom("75%");
    EXPECT_NEAR(preview->Preview()->zoomFactor(), 0.75, 1e-9);
    EXPECT_EQ(Zoom()->currentText(), "75%");
    TypeZoom("150");
    EXPECT_NEAR(preview->Preview()->zoomFactor(), 1.5, 1e-9);
    EXPECT_EQ(Zoom()->currentText(), "150%");
    TypeZoom("75");
    EXPECT_NEAR(preview->Preview()->zoomFactor(), 0.75, 1e-9);

    h.dialogs.AnswerMessage(lf::qt::mrOk);
    h.dialogs.AnswerMessage(lf::qt::mrOk);
    // 5% is below the range 10 to 500 and "many" is no number; each raises an error titled "Scale"
    // and leaves the zoom at 0.75.
    TypeZoom("5%");
    TypeZoom("many");
    ASSERT_EQ(h.dialogs.messages.size(), 2u);
    EXPECT_EQ(h.dialogs.messages[0], (lf::qt::SMessage{MsgKind::Error, "Please enter number from 10 to 500",
                                                       lf::qt::MsgButtons::Ok, "Scale"}));
    EXPECT_NEAR(preview->Preview()->zoomFactor(), 0.75, 1e-9); // a refused number changes nothing

    // The two fits are chosen by their text, with surrounding spaces ignored.
    TypeZoom("Page width");
    EXPECT_EQ(preview->Preview()->zoomMode(), QPrintPreviewWidget::FitToWidth);
    TypeZoom(" Full page ");
    EXPECT_EQ(preview->Preview()->zoomMode(), QPrintPreviewWidget::FitInView);
    // Enter in the box applies it and goes no further.
    Zoom()->setCurrentText("50%");
    // Return in the box applies 50% to the preview.
    Key(Zoom(), Qt::Key_Return);
    EXPECT_NEAR(preview->Preview()->zoomFactor(), 0.5, 1e-9);
}

TEST_F(Preview, SaveWritesRtfOrTextByTheExtension)
{
    const std::string folder = out.folder();
    // "x.doc" is no format of the preview's.
    h.dialogs.AnswerSave(folder + "x.doc");
    h.dialogs.AnswerMessage(lf::qt::mrOk);
    Named<QToolButton>(*preview, "m_pSaveBtn")->click();
    EXPECT_EQ(h.dialogs.messages.back(),
              (lf::qt::SMessage{MsgKind::Error, "Unknown file format.", lf::qt::MsgButtons::Ok, {}}));
    EXPECT_FALSE(std::filesystem::exists(folder + "x.doc"));
    const lf::qt::SFileDialog asked = h.dialogs.saveRequests.back();
    // The filter is written as description|pattern pairs with RTF first, matching the .rtf
    // default.
    EXPECT_EQ(asked.filter, "RTF file|*.rtf|TXT file|*.txt");
    EXPECT_EQ(asked.defaultExt, ".rtf");
    EXPECT_EQ(asked.initialFolder, folder);

    // A bare name takes the default extension and becomes an RTF file.
    h.dialogs.AnswerSave(folder + "x");
    preview->m_pSaveBtnClick();
    ASSERT_TRUE(std::filesystem::exists(folder + "x.rtf"));
    EXPECT_EQ(ReadFile(folder + "x.rtf").rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(ReadFile(folder + "x.rtf").find("Printed text"), std::string::npos);

    // Both the upper-case, space-padded name and the plain .txt name are saved. Afterwards x.txt
    // holds the document's lines one per line, starting with the heading.
    h.dialogs.AnswerSave(folder + "x.TXT ");
    h.dialogs.AnswerSave(folder + "x.txt");
    preview->m_pSaveBtnClick();
    preview->m_pSaveBtnClick();
    EXPECT_EQ(ReadFile(folder + "x.txt").rfind("Printed text\nLine 0\n", 0), 0u);

    // An existing file is overwritten only when the user says Yes.
    WriteFile(folder + "x.txt", "old");
    h.dialogs.AnswerSave(folder + "x.txt");
    h.dialogs.AnswerMessage(lf::qt::mrNo);
    preview->m_pSaveBtnClick();
    EXPECT_EQ(h.dialogs.messages.back().text, "File \"" + folder + "x.txt\" exists. Overwrite the file?");
    EXPECT_EQ(h.dialogs.messages.back().kind, MsgKind::Confirmation);
    EXPECT_EQ(ReadFile(folder + "x.txt"), "old");
    h.dialogs.AnswerSave(folder + "x.txt");
    h.dialogs.AnswerMessage(lf::qt::mrYes);
    preview->m_pSaveBtnClick();
    EXPECT_NE(ReadFile(folder + "x.txt"), "old");

    // A file that cannot be written is said to be so.
    h.dialogs.AnswerSave(folder + "missing/x.rtf");
    h.dialogs.AnswerMessage(lf::qt::mrOk);
    preview->m_pSaveBtnClick();
    EXPECT_EQ(h.dialogs.messages.back().text, "Can't save the file \"" + folder + "missing/x.rtf\".");
    EXPECT_EQ(h.dialogs.messages.back().kind, MsgKind::Error);
    EXPECT_TRUE(h.dialogs.AllAnswersUsed());
}

TEST_F(Preview, PrintAndCloseAnswerOneAndTwo)
{
    // Each button closes the preview with its own result code; in the command tests, kPrint leads
    // on to the print dialog and kCancel ends the command.
    Named<QToolButton>(*preview, "m_pPrintBtn")->click();
    EXPECT_EQ(preview->result(), Tm_pPreviewFrm::kPrint);
    Named<QToolButton>(*preview, "m_pCancelBtn")->click();
    EXPECT_EQ(preview->result(), Tm_pPreviewFrm::kCancel);
}

// --- Print Score ---

TEST_F(Printing, PrintScoreGoesThroughThePreviewAndPrintsTheReport)
{
    h.OpenBook(ThreeQuestions, EPhase::Test);
    h.StartSession();
    // The score sheet here is built directly on the storage rather than opened through Score1.
    Tm_ScoreDlg score(h.Storage());
    score.FormShow();
    const std::string pdf = out.file("score.pdf");
    h.dialogs.AnswerModal(
        [this](QDialog& dialog)
        {
            auto& preview = static_cast<Tm_pPreviewFrm&>(dialog);
            // The score sheet's report is laid out on one page, and the PDF printed from it has
            // that one page too.
            previewPages = preview.PageCount();
            // No document is given to the score sheet's preview: Save writes only its log line.
            preview.m_pSaveBtnClick();
            return Tm_pPreviewFrm::kPrint;
        });
    h.dialogs.AnswerPrintToPdf(AllPages(0), pdf);
    Named<QPushButton>(score, "m_pPrintBtn")->click();
    EXPECT_EQ(previewPages, 1);
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_TRUE(h.LogHas("Tm_pPreviewFrm::m_pSaveBtnClick - ERROR m_pRichView == NULL!"));
    EXPECT_TRUE(h.dialogs.saveRequests.empty());
}

} // namespace
} // namespace lf::test
