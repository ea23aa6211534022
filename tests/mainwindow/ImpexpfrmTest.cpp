// The Import/Export dialog: its two lists, the name checks and fixed messages, imports into the open book
// (the quiz files as the learning platform ships them, CSV, a book with content files), exports with the
// overwrite question and the backup beside the file, the groups held while a run goes on, the main
// window's command, and a round trip of the sample book through every export format.
#include "mainwindow/dialogs/Impexpfrm2.h"
#include "tests/mainwindow/ImpExpControls.h"

#include "interchange/DelimitedText.h"
#include "interchange/ExchangeFormats.h"
#include "model/items/Datatypes.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/TextTrim.h"
#include "tests/mainwindow/MainWindowTestSupport.h"

#include <QFileDialog>
#include <QImage>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace lf::test
{
namespace
{

namespace fs = std::filesystem;
using lf::qt::MsgKind;

// Stored question texts are rich markup, so the tests compare them through this:
// GetPlainTextFromXML turns the markup into plain text and Trim drops the spaces around it.
// "Capital of France?" therefore matches whatever formatting the import stored around it.
std::string PlainText(const std::string& stored)
{
    // The conversion needs a document to work in, but only the plain string is returned; nothing
    // reads the document afterwards.
    lf::RichDocument view;
    std::string plain;
    GetPlainTextFromXML(stored, view, plain, true);
    return lf::sys::Trim(plain);
}

// Records whether the dialog's controls were enabled whenever the storage let events run.
class StatePump final : public IEventPump
{
public:
    explicit StatePump(Tm_ImpExpFrm2& dialog) : m_dialog(dialog) {}
    // Each call finds the controls again by object name, counts itself, and counts once more if
    // any of the five controls (Import, Export, Done and both Open buttons) is live. The test then
    // expects calls above zero and enabledDuringRun at zero, so the groups were held every time
    // events ran.
    void ProcessPendingEvents() override
    {
        const lf::test::SImpExpControls form(m_dialog);
        ++calls;
        if (form.m_ImportBtn->isEnabled() || form.m_ExportBtn->isEnabled() || form.m_DoneBtn->isEnabled() ||
            form.m_OpenBtn->isEnabled() || form.m_Open2Btn->isEnabled())
            ++enabledDuringRun;
    }
    // A non-zero call count shows the storage really pumped events during the runs. Without it, a
    // zero enabledDuringRun would prove nothing.
    int calls = 0;
    int enabledDuringRun = 0;

private:
    // This is a reference, so the pump must not be used after the dialog it watches is destroyed.
    Tm_ImpExpFrm2& m_dialog;
};

// Records the value of the dialog's progress bar whenever the storage let events run.
class ProgressPump final : public IEventPump
{
public:
    explicit ProgressPump(Tm_ImpExpFrm2& dialog) : m_dialog(dialog) {}
    // A value is kept only while the bar is visible in the dialog, so the hidden bar before a run
    // adds nothing. The test wants the values non-decreasing, at least one strictly between 0 and
    // 100, and 100 as the last.
    void ProcessPendingEvents() override
    {
        const QProgressBar& bar = *lf::test::SImpExpControls(m_dialog).m_ProgressBar;
        if (bar.isVisibleTo(&m_dialog))
            values.push_back(bar.value());
    }
    std::vector<int> values;

private:
    Tm_ImpExpFrm2& m_dialog;
};

// Each test starts with the three-question book open for editing. Files go to the temporary folder
// `work`, and `saves` counts how often a dialog asked for the book to be saved.
class ImpExpDialog : public ::testing::Test
{
protected:
    void SetUp() override { app.OpenBook(ThreeQuestions, EPhase::Edit); }

    // The dialog works on the harness's storage and preferences, with the main window as its
    // parent. Its save callback only counts, so the book stays unsaved; with two imports into a
    // never-saved book the count is 2.
    std::unique_ptr<Tm_ImpExpFrm2> MakeDialog()
    {
        return std::make_unique<Tm_ImpExpFrm2>(
            app.Storage(), app.Prefs(), [this] { ++saves; }, &app.Main());
    }
    // The name is joined to the temporary folder, so every written file lands where
    // fs::is_empty(work.path()) can check it.
    std::string File(const std::string& name) { return work.file(name); }
    // OK for the next count notices.
    void Ok(int count = 1)
    {
        // Each OK is queued in the scripted dialogs, ahead of the message it is meant to answer.
        for (int i = 0; i < count; ++i)
            app.dialogs.AnswerMessage(lf::qt::mrOk);
    }
    // What an export of the entry would leave out of the open book.
    SExportLosses LossesOf(int exportIndex)
    {
        int index = 0;
        for (const lf::SExchangeFormat& row : lf::ExchangeFormatTable())
            if (row.write != nullptr && index++ == exportIndex)
                return CountExportLosses(app.Items(), row.writeHolds);
        // An index past the last writing row gives default-constructed losses.
        return {};
    }
    // Answers an export of the entry of the open book as it goes through: Yes to the warning of what the
    // file leaves out, when there is one, and OK to the message after it; the texts shown, in order.
    std::vector<std::string> AnswerExport(int exportIndex)
    {
        const SExportLosses losses = LossesOf(exportIndex);
        std::vector<std::string> texts;
        if (losses.Any())
        {
            app.dialogs.AnswerMessage(lf::qt::mrYes);
            // The warning is the description of what is lost, a blank line (two CRLFs), then the
            // dialog's fixed question. One changed character in either part breaks the comparison.
            texts.push_back(DescribeExportLosses(losses) + "\r\n\r\n" + Tm_ImpExpFrm2::kExportAnyway);
        }
        Ok();
        // The count of questions written goes into the closing text; the mixed book below expects
        // "1 question was written."
        texts.push_back(Tm_ImpExpFrm2::ExportedText(losses.written));
        return texts;
    }

    // This gives the main window, the storage, the preferences and the scripted dialogs whose
    // queued answers and recorded messages the tests read.
    MainWindowHarness app;
    TempDir work;
    int saves = 0;
};

// The list texts must equal the static ImportFormats and ExportFormats exactly, both as shown and
// as returned. At start nothing is chosen, every control but Done is grey, and the progress bar is
// hidden.
TEST_F(ImpExpDialog, ListsHoldTheirEntriesExactlyAndNothingIsChosenAtStart)
{
    const auto dialog = MakeDialog();
    const lf::test::SImpExpControls form(*dialog);
    // Some entries end in a space, and that space is part of the expected text. Trimming either
    // the list or this vector fails the comparison.
    const std::vector<std::string> imports = {"Moodle XML",
                                              "Lernfold V3",
                                              "Lernfold V4 ",
                                              "CSV Q,A ",
                                              "CSV Q,A,X ",
                                              "FlashCardExchange ",
                                              "Quizlet (with TAB delimiter)"};
    const std::vector<std::string> exports = {"Moodle XML",         "Lernfold V4 ",
                                              "CSV Q,A ",           "CSV Q,A,X ",
                                              "FlashCardExchange ", "Quizlet (with TAB delimiter)"};
    std::vector<std::string> shownImports;
    std::vector<std::string> shownExports;
    for (int i = 0; i < form.m_ImportFormatList->count(); ++i)
        shownImports.push_back(form.m_ImportFormatList->itemText(i).toStdString());
    for (int i = 0; i < form.m_ExportFormatList->count(); ++i)
        shownExports.push_back(form.m_ExportFormatList->itemText(i).toStdString());
    EXPECT_EQ(shownImports, imports);
    EXPECT_EQ(shownExports, exports);
    EXPECT_EQ(Tm_ImpExpFrm2::ImportFormats(), imports);
    EXPECT_EQ(Tm_ImpExpFrm2::ExportFormats(), exports);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Import/Export");

    // In a QComboBox, -1 means no current entry, so no group has been enabled by a choice.
    EXPECT_EQ(form.m_ImportFormatList->currentIndex(), -1);
    EXPECT_EQ(form.m_ExportFormatList->currentIndex(), -1);
    for (QWidget* control :
         std::initializer_list<QWidget*>{form.m_ImpotrFileNameStr, form.m_OpenBtn, form.m_ImportBtn,
                                         form.m_ExpotrFileNameStr, form.m_Open2Btn, form.m_ExportBtn})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(form.m_DoneBtn->isEnabled());
    EXPECT_FALSE(form.m_ProgressBar->isVisibleTo(dialog.get()));

    // A choice enables its own group only.
    ChooseImport(*dialog, kImportCsv, "");
    EXPECT_TRUE(form.m_ImpotrFileNameStr->isEnabled());
    EXPECT_TRUE(form.m_OpenBtn->isEnabled());
    EXPECT_TRUE(form.m_ImportBtn->isEnabled());
    // Export stays grey because no export entry was chosen, even though an import entry was.
    EXPECT_FALSE(form.m_ExportBtn->isEnabled());
}

TEST_F(ImpExpDialog, FileChoicesAndNamesFollowTheChosenEntry)
{
    // An SFileChoice pairs the chooser's filter, written as "description|pattern", with the
    // extension the entry uses.
    EXPECT_EQ(Tm_ImpExpFrm2::ImportFileChoice(0), (Tm_ImpExpFrm2::SFileChoice{"Moodle XML|*.xml", ".xml"}));
    EXPECT_EQ(Tm_ImpExpFrm2::ImportFileChoice(6),
              (Tm_ImpExpFrm2::SFileChoice{"Quizlet file(*.txt)|*.txt", ".txt"}));
    EXPECT_EQ(Tm_ImpExpFrm2::ExportFileChoice(1),
              (Tm_ImpExpFrm2::SFileChoice{"Lernfold v4 (*.lnf4)|*.lnf4", ".lnf4"}));
    // An index outside the list gives an empty choice rather than failing.
    EXPECT_EQ(Tm_ImpExpFrm2::ImportFileChoice(-1), Tm_ImpExpFrm2::SFileChoice{});

    // ExportTargetName adds the entry's extension only when the typed name lacks it, ignoring
    // letter case. So "/b/Week1" becomes "/b/Week1.xml", "/b/Week1.XML" is kept, and "/b/cards"
    // under entry 4 gets ".csv". With index -1 the result is empty.
    const struct
    {
        int index;
        const char* typed;
        const char* target;
    } targets[] = {{0, "/b/Week1", "/b/Week1.xml"},
                   {0, "/b/Week1.XML", "/b/Week1.XML"},
                   {1, "/b/a", "/b/a.lnf4"},
                   {2, "/b/quiz.csv", "/b/quiz.csv"},
                   {4, "/b/cards", "/b/cards.csv"},
                   {5, "/b/set.txt", "/b/set.txt"},
                   {-1, "/b/x", ""}};
    for (const auto& t : targets)
        EXPECT_EQ(Tm_ImpExpFrm2::ExportTargetName(t.index, t.typed), t.target) << t.typed;
    // The backup sits beside the file, with its extension replaced by ".bak".
    EXPECT_EQ(Tm_ImpExpFrm2::BackupFileName("/b/quiz.csv"), "/b/quiz.bak");
    // The folder part is dropped only when the file lies under the given folder; otherwise the
    // full path is shown.
    EXPECT_EQ(Tm_ImpExpFrm2::ShownFileName("/opt/lf/quiz.csv", "/opt/lf/"), "quiz.csv");
    EXPECT_EQ(Tm_ImpExpFrm2::ShownFileName("/home/u/quiz.csv", "/opt/lf/"), "/home/u/quiz.csv");
    // The content-book check ignores letter case, and the plain book extension ".lnf" does not
    // count.
    EXPECT_TRUE(Tm_ImpExpFrm2::IsContentBookName("/b/BOOK.LNF4"));
    EXPECT_FALSE(Tm_ImpExpFrm2::IsContentBookName("/b/book.lnf"));
    // A name in upper case with a trailing space still counts as tab-separated.
    EXPECT_TRUE(Tm_ImpExpFrm2::IsTabSeparatedName("/b/cards.TSV "));

    // The chooser opens in the books folder with the entry's filter; the picked file goes into the edit.
    const auto dialog = MakeDialog();
    // Entry 5 is the one whose filter, checked below, offers both ".csv" and ".tsv" files.
    ChooseImport(*dialog, 5, "");
    // The queued path is what the scripted chooser returns. openRequests records each chooser the
    // dialog opened, with its starting folder and filter.
    app.dialogs.AnswerOpen(File("cards.tsv"));
    dialog->m_OpenBtnClick();
    ASSERT_EQ(app.dialogs.openRequests.size(), 1u);
    EXPECT_EQ(app.dialogs.openRequests[0].initialFolder, app.Prefs().GetBooksDirectory());
    EXPECT_EQ(app.dialogs.openRequests[0].filter, "FlashCardExchange file (*.csv; *.tsv)|*.csv; *.tsv");
    EXPECT_EQ(lf::test::SImpExpControls(*dialog).m_ImpotrFileNameStr->text().toStdString(),
              File("cards.tsv"));
}

// Every row of the exchange table through the dialog's calls: listed where it goes, offered with its
// filter and extension, and run: an export writes the file the dialog names for the typed name, and a
// format that reads takes that file back.
TEST_F(ImpExpDialog, EveryRowOfTheExchangeTableRunsThroughTheDialog)
{
    // Separate counters give each row its place in each list. A row that both writes and reads
    // takes one index in each, and a row that only reads advances the import counter alone.
    int importIndex = 0;
    int exportIndex = 0;
    for (const lf::SExchangeFormat& row : lf::ExchangeFormatTable())
    {
        SCOPED_TRACE(row.name);
        std::string written;
        if (row.write != nullptr)
        {
            const int index = exportIndex++;
            ASSERT_LT(static_cast<std::size_t>(index), Tm_ImpExpFrm2::ExportFormats().size());
            EXPECT_EQ(Tm_ImpExpFrm2::ExportFormats()[static_cast<std::size_t>(index)], row.name);
            EXPECT_EQ(Tm_ImpExpFrm2::ExportFileChoice(index),
                      (Tm_ImpExpFrm2::SFileChoice{row.writeFilter, row.writeExtension}));
            // The name is typed without an extension. ExportTargetName then gives the path the
            // dialog will write, which must start with the typed name.
            const std::string typed = File("walk" + std::to_string(index));
            written = Tm_ImpExpFrm2::ExportTargetName(index, typed);
            EXPECT_EQ(written.rfind(typed, 0), 0u) << written;
            // Earlier runs' messages are cleared, so MessageTexts holds only what this export
            // showed.
            app.dialogs.messages.clear();
            const auto dialog = MakeDialog();
            ChooseExport(*dialog, index, typed);
            const std::vector<std::string> shown = AnswerExport(index);
            dialog->m_ExportBtnClick();
            EXPECT_EQ(app.MessageTexts(), shown);
            EXPECT_TRUE(fs::is_regular_file(written)) << written;
        }
        if (row.read != nullptr)
        {
            const int index = importIndex++;
            ASSERT_LT(static_cast<std::size_t>(index), Tm_ImpExpFrm2::ImportFormats().size());
            EXPECT_EQ(Tm_ImpExpFrm2::ImportFormats()[static_cast<std::size_t>(index)], row.name);
            EXPECT_EQ(Tm_ImpExpFrm2::ImportFileChoice(index),
                      (Tm_ImpExpFrm2::SFileChoice{row.readFilter, row.readExtension}));
            // `written` is empty when the row cannot write, so a read-only row is checked for its
            // listing and filter only; there is no file to read back.
            if (written.empty())
                continue;
            app.dialogs.messages.clear();
            // The import must add to the book, so the count is taken before the dialog runs.
            const int before = app.Items().GetCount();
            const auto dialog = MakeDialog();
            ChooseImport(*dialog, index, written);
            Ok();
            dialog->m_ImportBtnClick();
            EXPECT_EQ(app.MessageTexts(), std::vector<std::string>{Tm_ImpExpFrm2::kImported});
            EXPECT_GT(app.Items().GetCount(), before);
        }
    }
    // After the loop both counters must equal the list sizes, so every entry has a table row and
    // no writing or reading row is left unlisted.
    EXPECT_EQ(static_cast<std::size_t>(importIndex), Tm_ImpExpFrm2::ImportFormats().size());
    EXPECT_EQ(static_cast<std::size_t>(exportIndex), Tm_ImpExpFrm2::ExportFormats().size());
}

TEST_F(ImpExpDialog, ImportOfAMissingFileAsksForTheNameAndReadsNothing)
{
    const auto dialog = MakeDialog();
    // An empty name and a name whose file does not exist must both give the same warning. The book
    // stays at its three questions.
    for (const std::string& name : {std::string(), File("missing.csv")})
    {
        app.dialogs.messages.clear();
        Ok();
        ChooseImport(*dialog, kImportCsv, name);
        dialog->m_ImportBtnClick();
        ASSERT_EQ(app.dialogs.messages.size(), 1u) << name;
        EXPECT_EQ(app.dialogs.messages[0].text, Tm_ImpExpFrm2::kNoImportFile);
        EXPECT_EQ(app.dialogs.messages[0].kind, MsgKind::Warning);
    }
    EXPECT_EQ(app.Items().GetCount(), 3);
}

TEST_F(ImpExpDialog, TwoLineCsvImportAddsTwoQuestionsAndMarksTheBookModified)
{
    // Rows end in CRLF, and the quoted field keeps its comma, so the second question reads "Two,
    // spelled" with 2 as its answer.
    WriteFile(File("two.csv"), "Capital of France?,Paris\r\n\"Two, spelled\",2\r\n");
    // The flag is cleared first, so the check at the end shows that the import itself marked the
    // book modified.
    app.Items().SetModified(false);
    const auto dialog = MakeDialog();
    ChooseImport(*dialog, kImportCsv, File("two.csv"));
    Ok();
    dialog->m_ImportBtnClick();
    EXPECT_EQ(app.MessageTexts(), std::vector<std::string>{Tm_ImpExpFrm2::kImported});
    EXPECT_EQ(app.dialogs.messages.at(0).kind, MsgKind::Information);
    // 3 questions + 2 rows = 5, and the imported ones are appended at indices 3 and 4.
    ASSERT_EQ(app.Items().GetCount(), 5);
    EXPECT_EQ(PlainText(app.Items().GetItem(3)->GetQuestionText()), "Capital of France?");
    EXPECT_EQ(PlainText(app.Items().GetItem(4)->GetQuestionText()), "Two, spelled");
    EXPECT_TRUE(app.Items().IsModified());
    // The run showed its progress in the dialog and gave every control back.
    EXPECT_TRUE(lf::test::SImpExpControls(*dialog).m_ProgressBar->isVisibleTo(dialog.get()));
    EXPECT_EQ(lf::test::SImpExpControls(*dialog).m_ProgressBar->value(), 100);
    EXPECT_TRUE(lf::test::SImpExpControls(*dialog).m_ImportBtn->isEnabled());
    EXPECT_TRUE(lf::test::SImpExpControls(*dialog).m_DoneBtn->isEnabled());
    // IsRunning must be false once the click returns, so the run is over before the next command.
    EXPECT_FALSE(dialog->IsRunning());
}

TEST_F(ImpExpDialog, NativeBookImportsMoveTheProgressBar)
{
    // The open book saved as a plain book and as a book with content files, each imported back through
    // its own entry: the bar goes from its start through the questions to the end.
    ASSERT_TRUE(app.Storage().SaveXML(File("again.lnf"), &app.Items(), false, true));
    ASSERT_TRUE(app.Storage().SaveWithContentXML(File("again.lnf4"), &app.Items(), false));
    const struct
    {
        int index;
        const char* name;
    } imports[] = {{kImportBookV3, "again.lnf"}, {kImportBookV4, "again.lnf"}, {kImportBookV4, "again.lnf4"}};
    for (const auto& import : imports)
    {
        const std::int32_t before = app.Items().GetCount();
        app.dialogs.messages.clear();
        const auto dialog = MakeDialog();
        ProgressPump pump(*dialog);
        // The previous pump is restored right after the click. Without that, the storage would
        // keep a pump that points at this iteration's dialog, which is destroyed at the end of the
        // loop body.
        IEventPump* previous = app.Storage().GetEventPump();
        app.Storage().SetEventPump(&pump);
        ChooseImport(*dialog, import.index, File(import.name));
        Ok();
        dialog->m_ImportBtnClick();
        app.Storage().SetEventPump(previous);
        EXPECT_EQ(app.MessageTexts(), std::vector<std::string>{Tm_ImpExpFrm2::kImported}) << import.name;
        // Each import appends exactly the three questions of the saved book.
        EXPECT_EQ(app.Items().GetCount() - before, 3) << import.name;
        EXPECT_EQ(lf::test::SImpExpControls(*dialog).m_ProgressBar->value(), 100) << import.name;
        // Seen moving: a value between the ends while the questions were read, never going back.
        EXPECT_TRUE(
            std::any_of(pump.values.begin(), pump.values.end(), [](int v) { return v > 0 && v < 100; }))
            << import.name;
        // std::is_sorted checks that the values never go down. The ASSERT below keeps back() from
        // reading an empty vector.
        EXPECT_TRUE(std::is_sorted(pump.values.begin(), pump.values.end())) << import.name;
        ASSERT_FALSE(pump.values.empty());
        EXPECT_EQ(pump.values.back(), 100) << import.name;
    }
}

TEST_F(ImpExpDialog, QuizFilesAsThePlatformShipsThemAreImported)
{
    // tests/data/interchange/moodle holds the two quiz files the platform's own tests use, unchanged.
    const struct
    {
        const char* file;
        int questions;
    } files[] = {{"interchange/moodle/multichoice.xml", 1}, {"interchange/moodle/truefalse.xml", 2}};
    for (const auto& f : files)
    {
        const std::int32_t before = app.Items().GetCount();
        app.dialogs.messages.clear();
        const auto dialog = MakeDialog();
        // DataFile resolves the name under the tests' data folder.
        ChooseImport(*dialog, kImportMoodle, DataFile(f.file));
        Ok();
        dialog->m_ImportBtnClick();
        EXPECT_EQ(app.MessageTexts(), std::vector<std::string>{Tm_ImpExpFrm2::kImported}) << f.file;
        EXPECT_EQ(app.Items().GetCount() - before, f.questions) << f.file;
    }
}

// The queued answers go to the messages in order. First Yes to what the CSV file leaves out, then
// No to overwriting, then OK to the aborted notice. Neither the file nor a backup may change.
TEST_F(ImpExpDialog, ExportOverAnExistingFileAsksAndKeepsABackupBesideIt)
{
    const std::string quiz = File("quiz.csv");
    WriteFile(quiz, "old,content\r\n");
    const auto dialog = MakeDialog();
    ChooseExport(*dialog, kExportCsv, quiz);

    // Yes to what the file leaves out, then the question of the file.
    app.dialogs.AnswerMessage(lf::qt::mrYes);
    app.dialogs.AnswerMessage(lf::qt::mrNo);
    Ok();
    dialog->m_ExportBtnClick();
    // Three messages: the loss warning, the overwrite question, and the aborted notice.
    ASSERT_EQ(app.dialogs.messages.size(), 3u);
    EXPECT_EQ(app.dialogs.messages[1].text, "File \"" + quiz + "\" exists. Overwrite the file?");
    EXPECT_EQ(app.dialogs.messages[1].kind, MsgKind::Confirmation);
    EXPECT_EQ(app.dialogs.messages[2].text, Tm_ImpExpFrm2::kExportAborted);
    EXPECT_EQ(ReadFile(quiz), "old,content\r\n");
    EXPECT_FALSE(fs::exists(File("quiz.bak")));

    // This time Yes twice: the old content moves to quiz.bak, and quiz.csv gets one row per
    // question with its right answer "a".
    app.dialogs.messages.clear();
    app.dialogs.AnswerMessage(lf::qt::mrYes);
    app.dialogs.AnswerMessage(lf::qt::mrYes);
    Ok();
    dialog->m_ExportBtnClick();
    EXPECT_EQ(app.MessageTexts().back(), Tm_ImpExpFrm2::ExportedText(3));
    EXPECT_EQ(ReadFile(File("quiz.bak")), "old,content\r\n");
    EXPECT_EQ(ReadFile(quiz), "First?,a\r\nSecond?,a\r\nThird?,a\r\n");
    // The export leaves the book's modified flag alone.
    EXPECT_FALSE(app.Items().IsModified());
}

// A quiz file and its backup copy marked read-only: the export fails and replaces neither.
TEST_F(ImpExpDialog, ExportOverAReadOnlyFileFailsAndKeepsItAndItsBackup)
{
    const std::string quiz = File("quiz.csv");
    const std::string backup = File("quiz.bak");
    WriteFile(quiz, "old,content\r\n");
    WriteFile(backup, "older,content\r\n");
    // Mode 0444 makes both files read-only for everyone, so writing the backup and replacing the
    // file must both fail.
    ASSERT_EQ(chmod(quiz.c_str(), 0444), 0);
    ASSERT_EQ(chmod(backup.c_str(), 0444), 0);
    const auto dialog = MakeDialog();
    ChooseExport(*dialog, kExportCsv, quiz);
    app.dialogs.AnswerMessage(lf::qt::mrYes);
    app.dialogs.AnswerMessage(lf::qt::mrYes);
    Ok();
    dialog->m_ExportBtnClick();

    EXPECT_EQ(app.MessageTexts().back(), Tm_ImpExpFrm2::kExportFailed);
    EXPECT_EQ(ReadFile(quiz), "old,content\r\n");
    EXPECT_EQ(ReadFile(backup), "older,content\r\n");
    for (const std::string& path : {quiz, backup})
    {
        struct stat info
        {
        };
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        // The mask keeps the permission bits only, so the file-type bits of st_mode do not spoil
        // the comparison with 0444.
        EXPECT_EQ(info.st_mode & 07777, 0444u) << path;
        // Each path that could not be written must also be named in the program's log.
        EXPECT_TRUE(app.LogHas(path + ", a file this user may not write")) << path;
    }
}

TEST_F(ImpExpDialog, EveryFinishedExportShowsTheWholeBar)
{
    const struct
    {
        int index;
        const char* name;
    } exports[] = {{kExportMoodle, "quiz.xml"},
                   {kExportContentBook, "book.lnf4"},
                   {kExportCsv, "qa.csv"},
                   {kExportCsvWithExplanation, "qax.csv"},
                   {kExportFlashCardExchange, "cards.csv"},
                   {kExportQuizlet, "set.txt"}};
    for (const auto& e : exports)
    {
        app.dialogs.messages.clear();
        const auto dialog = MakeDialog();
        ChooseExport(*dialog, e.index, File(e.name));
        const std::vector<std::string> shown = AnswerExport(e.index);
        dialog->m_ExportBtnClick();
        EXPECT_EQ(app.MessageTexts(), shown) << e.name;
        EXPECT_TRUE(lf::test::SImpExpControls(*dialog).m_ProgressBar->isVisibleTo(dialog.get())) << e.name;
        EXPECT_EQ(lf::test::SImpExpControls(*dialog).m_ProgressBar->value(), 100) << e.name;
    }
}

TEST_F(ImpExpDialog, NameWithoutTheWritersExtensionAsksAboutTheFileThatWouldBeReplaced)
{
    // The existing file carries the extension while the typed name does not. The overwrite
    // question must name Week1.xml, so the extension is added before the existence check.
    WriteFile(File("Week1.xml"), "<quiz/>");
    const auto dialog = MakeDialog();
    ChooseExport(*dialog, kExportMoodle, File("Week1"));
    app.dialogs.AnswerMessage(lf::qt::mrYes); // the chapters stay behind
    // No to overwriting leaves the existing content untouched.
    app.dialogs.AnswerMessage(lf::qt::mrNo);
    Ok();
    dialog->m_ExportBtnClick();
    ASSERT_EQ(app.dialogs.messages.size(), 3u);
    EXPECT_EQ(app.dialogs.messages[1].text, "File \"" + File("Week1.xml") + "\" exists. Overwrite the file?");
    EXPECT_EQ(ReadFile(File("Week1.xml")), "<quiz/>");
}

// A delimited export holds the right answer of each multiple-choice question only: before it writes it says
// what stays behind, No writes nothing, and after the write the message counts the questions written.
TEST_F(ImpExpDialog, DelimitedExportSaysWhatItLeavesOutAndCountsWhatItWrote)
{
    // The book has a multiple-choice question with an explanation, a true/false question and an
    // essay, all in chapter "Cells". Only the first can go into a delimited file.
    app.OpenBook(
        [](BookBuilder& book)
        {
            book.chapter("Cells")
                .multipleChoice("Kept?", {"a", "b"}, 0)
                .explanation("Why.")
                .trueFalse("True?", true)
                .item(EQuestionType::qtEssay, "Write.");
        },
        EPhase::Edit, "Mixed.lnf");
    // The whole text, with its CRLF line ends, must match what the dialog shows before writing.
    // Each line counts one kind of loss across the book.
    const std::string warning = "This file format cannot hold everything in the book:\r\n"
                                "- 2 questions left out: 1 True/False, 1 Essay.\r\n"
                                "- 1 question keeps only its first right answer, no other choice.\r\n"
                                "- 1 question loses its explanation.\r\n"
                                "- 1 question loses its chapter.\r\n"
                                "- 1 question loses its \"#\" number.\r\n\r\n"
                                "Do you want to export all the same?";
    const auto dialog = MakeDialog();
    ChooseExport(*dialog, kExportCsv, File("qa.csv"));
    // No to the warning means nothing is written: the folder stays empty and Export is live again
    // for a second try.
    app.dialogs.AnswerMessage(lf::qt::mrNo);
    dialog->m_ExportBtnClick();
    EXPECT_EQ(app.MessageTexts(), std::vector<std::string>{warning});
    EXPECT_EQ(app.dialogs.messages[0].kind, MsgKind::Confirmation);
    EXPECT_TRUE(fs::is_empty(work.path()));
    EXPECT_TRUE(lf::test::SImpExpControls(*dialog).m_ExportBtn->isEnabled());

    app.dialogs.messages.clear();
    app.dialogs.AnswerMessage(lf::qt::mrYes);
    Ok();
    dialog->m_ExportBtnClick();
    EXPECT_EQ(app.MessageTexts(),
              (std::vector<std::string>{warning, "Questions were exported.\n1 question was written."}));
    // The single row written is the multiple-choice question with its first right answer.
    EXPECT_EQ(ReadFile(File("qa.csv")), "Kept?,a\r\n");
}

// AnswerExport is called only to queue the answers each export needs, and its texts are ignored.
// One dialog runs both exports in turn.
TEST_F(ImpExpDialog, ExplanationColumnIsWrittenByTheEntriesThatNameIt)
{
    const auto dialog = MakeDialog();
    AnswerExport(kExportCsv);
    ChooseExport(*dialog, kExportCsv, File("qa.csv"));
    dialog->m_ExportBtnClick();
    AnswerExport(kExportCsvWithExplanation);
    ChooseExport(*dialog, kExportCsvWithExplanation, File("qax.csv"));
    dialog->m_ExportBtnClick();
    EXPECT_EQ(ReadFile(File("qa.csv")), "First?,a\r\nSecond?,a\r\nThird?,a\r\n");
    // The entry with the explanation column adds "Because." as the third field of each row.
    EXPECT_EQ(ReadFile(File("qax.csv")), "First?,a,Because.\r\nSecond?,a,Because.\r\nThird?,a,Because.\r\n");
}

TEST_F(ImpExpDialog, FailedExportLeavesNoFile)
{
    // A book with only a true/false question leaves the delimited writer nothing to write. The
    // export fails and leaves no file behind.
    app.OpenBook([](BookBuilder& book) { book.trueFalse("Only true/false?", true); }, EPhase::Edit, "Tf.lnf");
    const auto dialog = MakeDialog();
    ChooseExport(*dialog, kExportCsv, File("none.csv"));
    app.dialogs.AnswerMessage(lf::qt::mrYes); // the true/false question stays behind
    Ok();
    dialog->m_ExportBtnClick();
    // Two messages: the loss warning answered Yes, then the failure notice as information.
    ASSERT_EQ(app.dialogs.messages.size(), 2u);
    EXPECT_EQ(app.dialogs.messages[1].text, Tm_ImpExpFrm2::kExportFailed);
    EXPECT_EQ(app.dialogs.messages[1].kind, MsgKind::Information);
    EXPECT_TRUE(fs::is_empty(work.path()));
}

TEST_F(ImpExpDialog, ContentBookIntoANeverSavedBookAsksForASaveFirst)
{
    // A book with content files, written from the open book.
    ASSERT_TRUE(app.Storage().SaveWithContentXML(File("pack.lnf4"), &app.Items(), false));
    // A copy with an upper-case name checks that the extension test ignores letter case.
    fs::copy_file(File("pack.lnf4"), File("PACK.LNF4"));
    // Closing and starting a new book leaves one with no file name, which is what makes a
    // content-book import ask for a save first.
    app.Storage().CloseBook();
    app.Storage().NewBook();
    ASSERT_TRUE(app.Storage().GetFileName().empty());
    const std::int32_t before = app.Items().GetCount();

    // The letter case of the extension does not matter: both names ask for the save, and the user
    // cancelling it leaves the import failed with nothing read.
    for (const char* name : {"pack.lnf4", "PACK.LNF4"})
    {
        app.dialogs.messages.clear();
        const auto dialog = MakeDialog();
        ChooseImport(*dialog, kImportBookV4, File(name));
        // Two OKs are queued, for kSaveBookFirst and kImportFailed. The save callback here only
        // counts, so the book stays unsaved and nothing is read.
        Ok(2);
        dialog->m_ImportBtnClick();
        EXPECT_EQ(app.MessageTexts(),
                  (std::vector<std::string>{Tm_ImpExpFrm2::kSaveBookFirst, Tm_ImpExpFrm2::kImportFailed}))
            << name;
        EXPECT_EQ(app.Items().GetCount(), before) << name;
    }
    EXPECT_EQ(saves, 2);
}

TEST_F(ImpExpDialog, ContentBookCarriesAPictureChosenOutsideTheBookAndTheImportingBookShowsIt)
{
    // The picture was chosen outside the book's folder, so the question names it by its full path.
    TempDir outside;
    // A 4×3 red picture is saved as PNG. Its bytes are kept so the copy the import makes can be
    // compared with them after the original is removed.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(outside.file("sunset.png"))));
    const std::string pictureBytes = ReadFile(outside.file("sunset.png"));
    CBaseItem* first = FindByName(app.Items(), "First?");
    ASSERT_NE(first, nullptr);
    // The question refers to the picture by its full path, outside the book's folder.
    first->SetImageToDisplay(outside.file("sunset.png"));

    const auto exporter = MakeDialog();
    ChooseExport(*exporter, kExportContentBook, File("carry.lnf4"));
    Ok();
    exporter->m_ExportBtnClick();
    EXPECT_EQ(app.MessageTexts(), std::vector<std::string>{Tm_ImpExpFrm2::ExportedText(3)});
    // The export copies the picture into the content book and leaves the question's own reference
    // unchanged.
    EXPECT_EQ(first->GetImageToDisplay(), outside.file("sunset.png"));
    // From here only the copy in the exported book can show the picture.
    fs::remove(outside.file("sunset.png"));

    // A new book named Target.lnf. The import must place the picture in the folder "Target" beside
    // it and refer to it by its file name alone.
    app.OpenBook([](BookBuilder& book) { book.description("Own question"); }, EPhase::Edit, "Target.lnf");
    app.dialogs.messages.clear();
    const auto importer = MakeDialog();
    ChooseImport(*importer, kImportBookV4, File("carry.lnf4"));
    Ok();
    importer->m_ImportBtnClick();
    EXPECT_EQ(app.MessageTexts(), std::vector<std::string>{Tm_ImpExpFrm2::kImported});
    ASSERT_TRUE(fs::is_regular_file(app.BookPath("Target/sunset.png")));
    EXPECT_EQ(ReadFile(app.BookPath("Target/sunset.png")), pictureBytes);
    CBaseItem* imported = FindByName(app.Items(), "First?");
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->GetImageToDisplay(), "sunset.png");

    // The question view shows the picture, with no warning about a missing file.
    app.dialogs.messages.clear();
    // Showing the question must raise no message about a missing file and must put exactly one
    // picture into the view's document.
    app.Probe().ShowQuestionView(imported, false, true);
    EXPECT_TRUE(app.MessageTexts().empty());
    const auto& shown = app.Probe().QuestionView()->Document().content.items;
    EXPECT_EQ(
        std::count_if(shown.begin(), shown.end(), [](const lf::SRichItem& item) { return item.IsPicture(); }),
        1);
}

// The scripted answers of the harness, except that the file dialogs are the program's own, shown for real.
class RealFileDialogs final : public lf::qt::Dialogs
{
public:
    // Clearing the installed service first makes CurrentDialogs give the program's own, which is
    // kept in m_real. This object is then installed in its place.
    explicit RealFileDialogs(ScriptedDialogs& scripted) : m_scripted(scripted)
    {
        lf::qt::SetDialogs(nullptr);
        m_real = &lf::qt::CurrentDialogs();
        lf::qt::SetDialogs(this);
    }
    // Scripted answers are put back on destruction. So the object must live within the test and
    // not outlast the ScriptedDialogs it refers to.
    ~RealFileDialogs() override { lf::qt::SetDialogs(&m_scripted); }
    RealFileDialogs(const RealFileDialogs&) = delete;
    RealFileDialogs& operator=(const RealFileDialogs&) = delete;

    int Message(MsgKind kind, const std::string& text, lf::qt::MsgButtons buttons,
                const std::string& caption) override
    {
        return m_scripted.Message(kind, text, buttons, caption);
    }
    // Only choosing a file to open or to save goes to the real dialogs; every other call keeps its
    // scripted answer.
    std::optional<std::string> OpenFile(const lf::qt::SFileDialog& dialog) override
    {
        return m_real->OpenFile(dialog);
    }
    std::optional<std::string> SaveFile(const lf::qt::SFileDialog& dialog) override
    {
        return m_real->SaveFile(dialog);
    }
    std::optional<std::string> PickFolder(QWidget* owner, const std::string& title,
                                          const std::string& initialFolder) override
    {
        return m_scripted.PickFolder(owner, title, initialFolder);
    }
    bool ChooseFont(QWidget* owner, lf::qt::SFontChoice& font) override
    {
        return m_scripted.ChooseFont(owner, font);
    }
    bool ChoosePrint(QWidget* owner, QPrinter& printer, lf::qt::SPrintChoice& choice) override
    {
        return m_scripted.ChoosePrint(owner, printer, choice);
    }
    bool ChoosePaper(QWidget* owner, QPrinter& printer) override
    {
        return m_scripted.ChoosePaper(owner, printer);
    }
    int RunModal(QDialog& dialog) override { return m_scripted.RunModal(dialog); }

private:
    ScriptedDialogs& m_scripted;
    lf::qt::Dialogs* m_real = nullptr;
};

TEST_F(ImpExpDialog, SaveAsAskedForByAnImportStandsOverTheImportWindow)
{
    ASSERT_TRUE(app.Storage().SaveWithContentXML(File("pack.lnf4"), &app.Items(), false));
    app.StartSession();
    app.Trigger("NewBook1");
    ASSERT_TRUE(app.Storage().GetFileName().empty());

    RealFileDialogs fileDialogs(app.dialogs);
    bool saveAsShown = false;
    // The lambda runs in place of the modal run of the import dialog. It shows the window itself,
    // so the real Save As has a window to stand over.
    app.dialogs.AnswerModal(
        [&](QDialog& window)
        {
            // Shown as the dialog service shows it: modal over the whole program.
            window.setWindowModality(Qt::ApplicationModal);
            window.show();
            auto& dialog = dynamic_cast<Tm_ImpExpFrm2&>(window);
            ChooseImport(dialog, kImportBookV4, File("pack.lnf4"));
            Ok(2);
            // The Save As is answered once it shows; none within five seconds fails the test.
            QTimer watch;
            int waited = 0;
            QObject::connect(&watch, &QTimer::timeout,
                             [&]
                             {
                                 auto* saveAs = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                                 if (!saveAs && ++waited < 500)
                                     return;
                                 watch.stop();
                                 ASSERT_NE(saveAs, nullptr) << "no Save As dialog";
                                 saveAsShown = true;
                                 // The Save As must have the import window as its transient
                                 // parent, so it stacks over that window. Rejecting it cancels the
                                 // save, so the import fails with the two notices.
                                 EXPECT_EQ(saveAs->windowHandle()->transientParent(), window.windowHandle());
                                 saveAs->reject();
                             });
            watch.start(10);
            lf::test::SImpExpControls(dialog).m_ImportBtn->click();
            // The timer is stopped again in case the click returned before the Save As was seen.
            watch.stop();
            window.hide();
            return int(lf::qt::mrOk);
        });
    app.Trigger("ImportandExport1");
    EXPECT_EQ(app.MessageTexts(),
              (std::vector<std::string>{Tm_ImpExpFrm2::kSaveBookFirst, Tm_ImpExpFrm2::kImportFailed}));
    EXPECT_TRUE(saveAsShown);
}

// The pump is asked during both runs, export first and then import. The queued answers are Yes to
// the CSV losses and OK to each closing notice.
TEST_F(ImpExpDialog, BothGroupsAndDoneAreHeldWhileARunGoesOn)
{
    const auto dialog = MakeDialog();
    StatePump pump(*dialog);
    IEventPump* previous = app.Storage().GetEventPump();
    app.Storage().SetEventPump(&pump);
    // Both groups are chosen first, so all their buttons would be live during a run if the dialog
    // did not hold them.
    ChooseImport(*dialog, kImportMoodle, DataFile("interchange/moodle/truefalse.xml"));
    ChooseExport(*dialog, kExportCsv, File("held.csv"));
    app.dialogs.AnswerMessage(lf::qt::mrYes);
    Ok(2);
    dialog->m_ExportBtnClick();
    dialog->m_ImportBtnClick();
    app.Storage().SetEventPump(previous);
    EXPECT_GT(pump.calls, 0);
    EXPECT_EQ(pump.enabledDuringRun, 0);
    // After both runs the buttons are live again.
    EXPECT_TRUE(lf::test::SImpExpControls(*dialog).m_ImportBtn->isEnabled());
    EXPECT_TRUE(lf::test::SImpExpControls(*dialog).m_ExportBtn->isEnabled());
}

TEST_F(ImpExpDialog, MainWindowCommandRunsTheDialogAndShowsTheBookFromItsStart)
{
    WriteFile(File("one.csv"), "Imported?,Yes\r\n");
    // The lambda stands in for the modal run the main-window command starts: it imports one CSV
    // row and closes with OK.
    app.dialogs.AnswerModal(
        [this](QDialog& window)
        {
            auto& dialog = dynamic_cast<Tm_ImpExpFrm2&>(window);
            ChooseImport(dialog, kImportCsv, File("one.csv"));
            Ok();
            dialog.m_ImportBtnClick();
            return int(lf::qt::mrOk);
        });
    app.StartSession();
    app.Trigger("ImportandExport1");
    // modalWindows records the object name of each window run modally, so exactly the import
    // dialog ran.
    EXPECT_EQ(app.dialogs.modalWindows, std::vector<std::string>{"m_ImpExpFrm2"});
    // 3 + 1 = 4 questions. The view then moves back to the book's start, so the current item is
    // the first question, "First?".
    EXPECT_EQ(app.Items().GetCount(), 4);
    EXPECT_TRUE(app.Items().IsModified());
    ASSERT_NE(app.Items().GetCurrentItem(), nullptr);
    EXPECT_EQ(app.Items().GetCurrentItem()->GetName(), "First?");
}

// Save As to a reader book answers Yes to the loss warning. Each question element of the written
// file must hold "Because." at x/tc/t, and there must be three of them.
TEST_F(ImpExpDialog, SaveAsReaderBookWritesItBesideItsPicturesFolderAndKeepsTheBooksName)
{
    const std::string bookName = app.Storage().GetFileName();
    app.dialogs.AnswerSave(File("Reader.lnf2"));
    app.dialogs.AnswerMessage(lf::qt::mrYes); // the "#" numbers stay behind
    app.Trigger("SaveBookas1");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(File("Reader.lnf2").c_str()));
    int questions = 0;
    for (pugi::xml_node question : doc.child("book").child("questions").children("question"))
    {
        EXPECT_STREQ(question.child("x").child("tc").child_value("t"), "Because.");
        ++questions;
    }
    EXPECT_EQ(questions, 3);
    // The folder named after the file is created beside it.
    EXPECT_TRUE(fs::is_directory(File("Reader")));
    // The open book keeps its own name, and the reader book is not added to the book list.
    EXPECT_EQ(app.Storage().GetFileName(), bookName);
    EXPECT_EQ(app.Books().IndexOf(File("Reader.lnf2")), -1);
}

// --- Round trip ---

// What a format keeps of the sample book: every question (with its kind, name, text, answers, grades and
// feedbacks, and with or without its chapter), or the multiple-choice questions as question and right
// answer, with or without the explanation. A question whose chapter is not kept lands in "Unfiled".
struct RoundTrip
{
    const char* name;
    int exportIndex;
    int importIndex;
    const char* file;
    bool everyKind;
    bool chapter;
    bool explanation;
};

const RoundTrip kRoundTrips[] = {
    {"MoodleXml", kExportMoodle, kImportMoodle, "trip", true, false, true},
    {"ContentBook", kExportContentBook, kImportBookV4, "trip", true, true, true},
    {"CsvQA", kExportCsv, kImportCsv, "trip.csv", false, false, false},
    {"CsvQAX", kExportCsvWithExplanation, kImportCsvWithExplanation, "trip.csv", false, false, true},
    {"FlashCardExchange", kExportFlashCardExchange, kImportFlashCardExchange, "trip.csv", false, false, true},
    {"Quizlet", kExportQuizlet, kImportQuizlet, "trip.txt", false, false, false},
};

// The sorted export indices must be exactly 0..n-1, so each export entry has one round trip. A
// duplicate or a gap fails.
TEST(ImpExpRoundTrips, EveryExportOfTheDialogHasItsRoundTrip)
{
    std::vector<int> exports;
    for (const RoundTrip& trip : kRoundTrips)
        exports.push_back(trip.exportIndex);
    std::sort(exports.begin(), exports.end());
    std::vector<int> every(Tm_ImpExpFrm2::ExportFormats().size());
    for (std::size_t i = 0; i < every.size(); ++i)
        every[i] = static_cast<int>(i);
    EXPECT_EQ(exports, every);
}

// A question of a book as a format can carry it: its answers as plain text with their grades, feedback
// and tolerance, and the feedbacks of its kind.
struct SRoundTripQuestion
{
    EQuestionType kind;
    std::string chapter;
    std::string name;
    std::string text;
    std::string rightAnswer;
    std::string explanation;
    std::vector<std::string> answers;
    std::vector<std::string> grades;
    std::vector<std::string> feedbacks;
};

// Items are read from `offset` to the end, so only the questions the import appended are taken.
// Each answer becomes "text | feedback | tolerance", so one comparison covers all three, and its
// grade is kept in a separate list.
std::vector<SRoundTripQuestion> QuestionsFrom(CItemsArray2& items, std::int32_t offset)
{
    std::vector<SRoundTripQuestion> questions;
    for (std::int32_t i = offset; i < items.GetCount(); ++i)
    {
        CBaseItem* item = items.GetItem(i);
        SRoundTripQuestion q{item->GetQuestionType(),
                             items.GetCategoryName(item->GetCategoryID()),
                             item->GetName(),
                             PlainText(item->GetQuestionText()),
                             "",
                             PlainText(item->GetGeneralFeedback()),
                             {},
                             {},
                             {}};
        for (std::int32_t a = 0; a < item->GetAnswerCount(); ++a)
        {
            SAnswerItem* answer = nullptr;
            // An answer that GetAnswer cannot give is skipped, not recorded as empty.
            if (!item->GetAnswer(a, answer))
                continue;
            q.answers.push_back(PlainText(answer->AnswerText) + " | " + PlainText(answer->Feedback) + " | " +
                                answer->Tolerance);
            q.grades.push_back(answer->Correct);
        }
        // rightAnswer is filled for multiple-choice items only, so it stays empty for other kinds
        // in both the original and the imported list.
        if (item->GetQuestionType() == EQuestionType::qtMultipleChoice)
            q.rightAnswer = PlainText(DelimitedAnswerText(item));
        // Three feedbacks for multiple choice, two for true/false, none for any other kind.
        if (CMultipleChoiceItem* choice = item->GetMultipleChoice())
            q.feedbacks = {PlainText(choice->GetFeedbackForAnyCorrectResponse()),
                           PlainText(choice->GetFeedbackForAnyPartiallyCorrectResponse()),
                           PlainText(choice->GetFeedbackForAnyIncorrectResponse())};
        if (CTrueFalseItem* statement = item->GetTrueFalse())
            q.feedbacks = {PlainText(statement->GetFeedbackForTheResponseTrue()),
                           PlainText(statement->GetFeedbackForTheResponseFalse())};
        questions.push_back(q);
    }
    return questions;
}

class ImpExpRoundTrip : public ImpExpDialog, public ::testing::WithParamInterface<RoundTrip>
{
protected:
    // This replaces the fixture's SetUp, so the three-question book is never opened. The sample
    // book is copied into the books folder as Sample.lnf and opened for editing.
    void SetUp() override
    {
        app.Start();
        const std::string sample = app.BookPath("Sample.lnf");
        fs::copy_file(SampleBookPath(), sample);
        app.OpenBookFile("Sample.lnf", EPhase::Edit);
    }
};

TEST_P(ImpExpRoundTrip, QuestionsComeBackWithWhatTheFormatKeeps)
{
    const RoundTrip& trip = GetParam();
    const std::vector<SRoundTripQuestion> original = QuestionsFrom(app.Items(), 0);

    auto exporter = MakeDialog();
    ChooseExport(*exporter, trip.exportIndex, File(trip.file));
    const std::vector<std::string> shown = AnswerExport(trip.exportIndex);
    exporter->m_ExportBtnClick();
    ASSERT_EQ(app.MessageTexts(), shown);
    // The exporter is destroyed before its book is closed.
    exporter.reset();

    app.Storage().CloseBook();
    app.Storage().NewBook();
    // Whatever the new book holds is skipped through this offset, so `back` holds only imported
    // questions.
    const std::int32_t blank = app.Items().GetCount();
    app.dialogs.messages.clear();
    // The new book is saved when the import asks for it (a book with content files needs its folder).
    Tm_ImpExpFrm2 importerDialog(
        app.Storage(), app.Prefs(),
        [this] { ASSERT_TRUE(app.Storage().SaveBookAs(File("Fresh.lnf"), true)); }, &app.Main());
    Tm_ImpExpFrm2* importer = &importerDialog;
    // The same name the export wrote, worked out the same way from the typed name.
    const std::string written = Tm_ImpExpFrm2::ExportTargetName(trip.exportIndex, File(trip.file));
    ChooseImport(*importer, trip.importIndex, written);
    // A content-book import into the unsaved new book first shows kSaveBookFirst, so it needs one
    // more OK.
    Ok(trip.importIndex == kImportBookV4 ? 2 : 1);
    importer->m_ImportBtnClick();
    EXPECT_EQ(app.MessageTexts().back(), Tm_ImpExpFrm2::kImported);
    const std::vector<SRoundTripQuestion> back = QuestionsFrom(app.Items(), blank);

    // What is left out is exactly the questions of the kinds the format cannot hold.
    std::vector<SRoundTripQuestion> expected;
    std::vector<std::string> leftOut;
    for (const SRoundTripQuestion& q : original)
        if (trip.everyKind || q.kind == EQuestionType::qtMultipleChoice)
            expected.push_back(q);
    // A question counts as left out when no imported question has its text. These must be exactly
    // the non-multiple-choice questions when the format cannot hold every kind.
    for (const SRoundTripQuestion& q : original)
        if (std::none_of(back.begin(), back.end(),
                         [&](const SRoundTripQuestion& b) { return b.text == q.text; }))
            leftOut.push_back(q.text);
    std::vector<std::string> notHeld;
    for (const SRoundTripQuestion& q : original)
        if (!trip.everyKind && q.kind != EQuestionType::qtMultipleChoice)
            notHeld.push_back(q.text);
    EXPECT_EQ(leftOut, notHeld);
    // The lists are compared by position, so the import must keep the order of the export.
    ASSERT_EQ(back.size(), expected.size());
    for (std::size_t i = 0; i < back.size(); ++i)
    {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(back[i].text, expected[i].text);
        EXPECT_EQ(back[i].rightAnswer, expected[i].rightAnswer);
        if (trip.everyKind)
        {
            EXPECT_EQ(back[i].kind, expected[i].kind);
            EXPECT_EQ(back[i].name, expected[i].name);
            EXPECT_EQ(back[i].feedbacks, expected[i].feedbacks);
            EXPECT_EQ(back[i].answers, expected[i].answers);
            EXPECT_EQ(back[i].grades, expected[i].grades);
        }
        else
        {
            // The right answer comes back as the question's one answer.
            EXPECT_EQ(back[i].kind, EQuestionType::qtMultipleChoice);
            // A delimited format carries one answer, which comes back with grade "1".
            EXPECT_EQ(back[i].grades, std::vector<std::string>{"1"});
        }
        // A question whose chapter the format drops comes back in "Unfiled".
        EXPECT_EQ(back[i].chapter, trip.chapter ? expected[i].chapter : std::string("Unfiled"));
        if (trip.explanation)
            EXPECT_EQ(back[i].explanation, expected[i].explanation);
        else
            EXPECT_EQ(back[i].explanation, "");
    }
}

using lf::test::PrintTo;
// Each test is named after its round trip, as in HistoryOffered.
INSTANTIATE_TEST_SUITE_P(EveryExportFormat, ImpExpRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lf::test
