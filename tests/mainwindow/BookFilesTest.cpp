// The book commands of the main window headless: New, Open, Append, Save, Save As, Delete, Restore, the
// save question before a book is left, the backup timer, the book chooser with the Open Book menu, the
// Restore and Books Filter dialogs and the book-tree popup.
#include "mainwindow/dialogs/Booksfilterfrm.h"
#include "mainwindow/dialogs/Restorefrm.h"
#include "mainwindow/dialogs/TreeViewPopup.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/storage/Booklist.h"
#include "model/storage/ExportLosses.h"
#include "model/support/Folders.h"
#include "platform/qt/Pictures.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/AtomicFile.h"
#include "tests/mainwindow/MainWindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;
using lf::test::MainWindowHarness;
using lf::test::Named;
using lf::test::OneQuestion;
using lf::test::ReadFile;
using lf::test::ThreeQuestions;
using lf::test::WriteFile;

// The question asked before a changed book is left. Tests compare the messages shown against it
// exactly, so the window's wording and this text must stay the same.
constexpr const char* kSaveQuestion = "Do you want to save the changes?";
// The message expected when an empty book file is opened. The empty-file test answers it with Ok
// before it goes on.
constexpr const char* kCorrupted = "ERROR. File is corrupted. Try to use the restore feature in Edit Phase.";
// Asked first when Save As picks a .pdb name. Its lines are split by "\r\n" and compared character
// for character. The narrow-format test appends the list of losses to it after a blank line.
constexpr const char* kOldFormatQuestion =
    "Would you like to save data in the old format, \r\nwhich is compatible with Lernfold 2.0 for handheld "
    "devices? \r\n\r\nImages and font styles will not be saved in this file format. \r\n\r\nAfter you save "
    "the file in the old .PDB format, \r\nLernfold will continue to work with the file in the current .LNF "
    "format, which includes your images and font styles.";
// Expected in full for the read-only Ctrl+S save. The reader-book test checks only that the error
// begins with "File save error.".
constexpr const char* kSaveError =
    "File save error. \r\nYou do not have write permission or enough free space. \r\nPlease try a different "
    "location.";
// Three pairs of a label and a pattern, separated by "|". Every open and save request the tests
// inspect must carry this exact text.
constexpr const char* kBookFilter = "Lernfold v4|*.lnf|Lernfold v3|*.lnf3|PDB file (*.pdb)|*.pdb";

// Puts the path between quotes as given. Tests therefore pass the name of the file really written,
// such as "notes.txt.lnf" rather than the "notes.txt" typed into the dialog.
std::string Overwrite(const std::string& path)
{
    return "File \"" + path + "\" exists. Overwrite the file?";
}

// Gives a file a modification time that many days back.
void Age(const std::string& path, int days)
{
    // Subtracts 24 hours per day from now; for example, 3 gives a time 72 hours back and 0 gives
    // now. Distinct ages give the backup pruning and the date filter a definite order to work on.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(24 * days));
}

// Returns bare file names, not paths, so tests can compare them with literal vectors.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // The error_code overload makes a missing folder end the loop at once instead of throwing. The
    // timed-backup test relies on this when it expects an empty list before any Temp folder
    // exists.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    // Sorted so results do not depend on the order the file system lists entries in. Backup names
    // then sort by the date written into them.
    std::sort(names.begin(), names.end());
    return names;
}

// Three questions in the chapters "Cells" and "Plants".
void CellsAndPlants(lf::test::BookBuilder& book)
{
    // Two questions come under "Cells" and one under "Plants", so a test can look for either name
    // in the chapter list. Every answer list puts the correct answer at index 0.
    book.chapter("Cells")
        .multipleChoice("First?", {"a", "b"}, 0)
        .multipleChoice("Second?", {"a", "b"}, 0)
        .chapter("Plants")
        .multipleChoice("Third?", {"a", "b"}, 0);
}

// A question text holding a 600 x 900 picture, which the reader book cuts into two bands.
std::string TallPictureText()
{
    // The top 450 rows stay red and the lower 450 rows are painted blue. This gives the picture
    // two plainly different halves at the band boundary.
    QImage image(600, 900, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter(&image).fillRect(0, 450, 600, 450, Qt::blue);
    lf::RichDocument doc;
    doc.content.AddText("Look:", 0, 0, true);
    doc.content.AddPicture(lf::qt::ToPng(image), 0, 0, 0, false);
    std::string text;
    // Serialises the document into the rich text form that the builder takes as a question's text.
    GetXMLFormRE(text, doc);
    return text;
}

// The disk fills up after the first file a save creates: every later file fails with "no space left".
class DiskFullAfterFirstFile
{
public:
    // Resets the count before installing the hook, so each guard starts again at the first file.
    // The count is static because the hook is a plain function pointer with no object of its own.
    DiskFullAfterFirstFile()
    {
        s_created = 0;
        lf::sys::SetFileFaultHook(&Fault);
    }
    // Removing the hook here lets later saves write normally. The reader-book test closes a block
    // around the guard so the hook is gone before its checks run.
    ~DiskFullAfterFirstFile() { lf::sys::SetFileFaultHook(nullptr); }
    // Copying is deleted because any copy's destructor would clear the hook while the original
    // still expects it.
    DiskFullAfterFirstFile(const DiskFullAfterFirstFile&) = delete;
    DiskFullAfterFirstFile& operator=(const DiskFullAfterFirstFile&) = delete;

private:
    static int Fault(lf::sys::FileCall call)
    {
        // "&&" binds before "?:", and the increment runs only for Create calls, so other file
        // calls never touch the count. The first Create makes the count 1 and returns 0 (success).
        // The second makes it 2 and returns ENOSPC, as does every later one.
        return call == lf::sys::FileCall::Create && ++s_created > 1 ? ENOSPC : 0;
    }
    static inline int s_created = 0;
};

// Test fixture: Start, Click, dialogs, Storage, Items, Probe and the other helpers used below all
// come from the harness base. The fixture adds ways to reach a book in a phase and to read
// questions back from disk.
class BookFilesTest : public testing::Test, public MainWindowHarness
{
public:
    // A listed book opened in a phase through the book tree and Start Session.
    Tm_MainFrm& OpenInPhase(const std::string& path, EPhase phase)
    {
        // Reuses the window when it is already running. This lets one test open books several
        // times, as the Close Book loop does on every pass.
        Tm_MainFrm& main = Started() ? Main() : Start();
        EXPECT_TRUE(ChoosePhase(phase));
        // Rereads the folder so that a book written just before is in the list PickBook searches.
        Storage().ReloadBookList();
        PickBook(path);
        // Outside the Edit phase the first chapter entry is chosen before the session starts.
        if (phase != EPhase::Edit)
            Child<QComboBox>("m_TestList")->setCurrentIndex(0);
        StartSession();
        // EXPECT rather than ASSERT, so the window is still returned when loading fails and the
        // caller's own checks report what went wrong.
        EXPECT_TRUE(Storage().IsBookLoaded());
        return main;
    }
    // The Edit phase on a changed book a.lnf, and a second book b.lnf beside it.
    Tm_MainFrm& ChangedEditBook()
    {
        // The second book gives commands that switch books a target other than the open one.
        WriteBook(BookPath("a.lnf"), ThreeQuestions);
        WriteBook(BookPath("b.lnf"), OneQuestion("Other?"));
        Tm_MainFrm& main = OpenInPhase(BookPath("a.lnf"), EPhase::Edit);
        // Marks the book changed without editing it, which is enough to make every command that
        // leaves it ask the save question.
        Items().SetModified(true);
        // Keeps the bytes on disk so tests can prove that a command left the file untouched.
        original = ReadFile(BookPath("a.lnf"));
        return main;
    }
    std::string OpenFileName() { return Storage().GetFileName(); }
    // The question of that ID in the book file as it is on disk, read into back.
    CBaseItem* QuestionOnDisk(const std::string& path, std::int32_t id, CItemsArray2& back)
    {
        // The caller owns back, so the returned pointer stays valid as long as back does. A
        // missing ID records a failure and yields nullptr rather than stopping the test.
        EXPECT_TRUE(Storage().LoadXML(path, &back, 0, true, false));
        for (std::int32_t i = 0; i < back.GetCount(); ++i)
            if (back.GetItem(i)->GetID() == id)
                return back.GetItem(i);
        ADD_FAILURE() << "no question " << id << " in " << path;
        return nullptr;
    }

    // Holds a.lnf's bytes as ChangedEditBook found them; it is empty in tests that never call it.
    std::string original;
};

// --- Saving ---

TEST_F(BookFilesTest, UnchangedListedBookWritesNothingUntilItsFileIsDeleted)
{
    const std::string path = BookPath("a.lnf");
    WriteBook(path, ThreeQuestions);
    OpenInPhase(path, EPhase::Flash);
    // Moving the time three days back means any rewrite, stamped now, would show up as a different
    // time.
    Age(path, 3);
    const auto written = fs::last_write_time(path);
    Click("m_SaveBtn");
    EXPECT_EQ(fs::last_write_time(path), written);
    EXPECT_EQ(Probe().StatusText(), "");

    // With the file gone, the same unchanged book is written again by Save, and no message is
    // shown.
    fs::remove(path);
    Click("m_SaveBtn");
    ASSERT_TRUE(fs::exists(path));
    EXPECT_NE(ReadFile(path).find("First?"), std::string::npos);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BookFilesTest, SaveOnANewBookGoesStraightToSaveAs)
{
    Tm_MainFrm& main = Start();
    Click("m_NewBtn");
    ASSERT_EQ(Storage().GetPhase(), EPhase::Edit);
    // The name is given without an extension; the check below expects ".lnf" to have been added.
    dialogs.AnswerSave(BookPath("Chem"));
    Click("m_SaveBtn");

    const std::string path = BookPath("Chem.lnf");
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].filter, kBookFilter);
    EXPECT_EQ(dialogs.saveRequests[0].defaultExt, ".lnf");
    ASSERT_TRUE(fs::exists(path));
    EXPECT_GE(Books().IndexOf(path), 0);
    EXPECT_EQ(Storage().GetCurrentBookIndex(), Books().IndexOf(path));
    EXPECT_EQ(main.windowTitle().toStdString(), "Chem.lnf (Edit Phase) - Korvanta Lernfold");
    // The size is whole kilobytes by integer division; a 5000-byte file, for example, reads "4kb".
    EXPECT_EQ(Probe().StatusText(),
              "Information saved to " + path + ", " + std::to_string(fs::file_size(path) / 1024) + "kb.");
}

TEST_F(BookFilesTest, ANewBookIsOfferedForSavingWhenTheWindowCloses)
{
    Tm_MainFrm& main = Start();
    Click("m_NewBtn");
    // Answers are queued before close() and used in the order the questions come: first Yes to the
    // save question, then the file name for Save As.
    dialogs.AnswerMessage(lf::qt::mrYes);
    dialogs.AnswerSave(BookPath("Chem"));
    EXPECT_TRUE(main.close());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kSaveQuestion});
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_TRUE(fs::exists(BookPath("Chem.lnf")));
}

// The one-question book that stands in for an empty file is saved under its name when it is left, so the
// file is a book from then on.
TEST_F(BookFilesTest, AnEmptyBookFileLeftAfterItsWarningIsWrittenAndOpensWithoutOne)
{
    const std::string path = BookPath("Empty.lnf");
    // A zero-length file; opening it shows the corruption message, which the queued Ok answers.
    WriteFile(path, "");
    Tm_MainFrm& main = Start();
    dialogs.AnswerMessage(lf::qt::mrOk);
    OpenInPhase(path, EPhase::Edit);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kCorrupted});

    dialogs.AnswerMessage(lf::qt::mrYes);
    EXPECT_TRUE(main.close());
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kCorrupted, kSaveQuestion}));
    ASSERT_TRUE(fs::exists(path));
    EXPECT_GT(fs::file_size(path), 0u);
    // A separate storage object reads the file, independent of the window. It checks that the
    // written file holds one unchanged question.
    CDataStorage reader;
    ASSERT_TRUE(reader.OpenBook(path));
    EXPECT_EQ(reader.GetItemsPtr2()->GetCount(), 1);
    EXPECT_FALSE(reader.GetItemsPtr2()->IsModified());
}

TEST_F(BookFilesTest, PalmSaveWithOverwriteDeclinedWritesNothing)
{
    const std::string palm = BookPath("Chem.pdb");
    WriteFile(palm, "old handheld book");
    Start();
    Click("m_NewBtn");
    // Three answers in order: the .pdb name, Yes to the old-format question, and No to the
    // overwrite question.
    dialogs.AnswerSave(palm);
    dialogs.AnswerMessage(lf::qt::mrYes);
    dialogs.AnswerMessage(lf::qt::mrNo);
    Click("m_SaveAsBtn");
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kOldFormatQuestion, Overwrite(palm)}));
    EXPECT_EQ(ReadFile(palm), "old handheld book");
    // Only the old file and the log remain, so no .lnf or other file was made on the way.
    EXPECT_EQ(FilesIn(BooksFolder()), (std::vector<std::string>{"Chem.pdb", "Lernfold.log"}));
    // Declining leaves the new book unlisted, with no current book index.
    EXPECT_EQ(Storage().GetCurrentBookIndex(), -1);
}

// The writers append ".lnf" to a name with another extension: the question names that file, and only when
// it exists; the list records it.
TEST_F(BookFilesTest, OverwriteQuestionNamesTheFileReallyWritten)
{
    Start();
    Click("m_NewBtn");

    // "notes.txt" exists, "notes.txt.lnf" does not: nothing is asked.
    WriteFile(BookPath("notes.txt"), "text");
    dialogs.AnswerSave(BookPath("notes.txt"));
    Click("m_SaveAsBtn");
    EXPECT_TRUE(dialogs.messages.empty());
    // The chosen file keeps its text because the writer appends ".lnf" and writes beside it.
    EXPECT_EQ(ReadFile(BookPath("notes.txt")), "text");
    EXPECT_TRUE(fs::exists(BookPath("notes.txt.lnf")));
    EXPECT_EQ(Storage().GetCurrentBookIndex(), Books().IndexOf(BookPath("notes.txt.lnf")));

    // Now "notes.txt.lnf" exists: one question, naming it; No leaves it as it is.
    const std::string before = ReadFile(BookPath("notes.txt.lnf"));
    // Marks the book changed again so Save As has something to write the second time.
    Items().SetModified(true);
    dialogs.AnswerSave(BookPath("notes.txt"));
    dialogs.AnswerMessage(lf::qt::mrNo);
    Click("m_SaveAsBtn");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{Overwrite(BookPath("notes.txt.lnf"))});
    EXPECT_EQ(ReadFile(BookPath("notes.txt.lnf")), before);
}

// Save As asks one question before it replaces a file, for every format, naming the file really written.
TEST_F(BookFilesTest, SaveAsAsksOnceNamingTheWrittenFileOfEveryFormat)
{
    Start();
    Click("m_NewBtn");
    // For each case: the name chosen, the file the writer really produces, and whether the
    // old-format question comes first.
    const struct
    {
        const char* chosen;
        const char* written;
        bool palm;
    } cases[] = {{"Bio.lnf", "Bio.lnf", false},
                 {"notes.txt", "notes.txt.lnf", false},
                 {"Chem.lnf2", "Chem.lnf2", false},
                 {"Chem.pdb", "Chem.pdb", true}};
    for (const auto& c : cases)
    {
        const std::string written = BookPath(c.written);
        // Writing "old" to the real target makes the overwrite question appear.
        WriteFile(written, "old");
        // Cleared per case so MessageTexts holds only this case's questions.
        dialogs.messages.clear();
        dialogs.AnswerSave(BookPath(c.chosen));
        // The reader book says first that the question's "#" number stays behind.
        const bool reader = std::string_view(c.chosen).ends_with(".lnf2");
        // The .pdb and .lnf2 cases each get a Yes to their first question before the No to
        // overwriting. This ensures it is the overwrite question that stops the save.
        if (c.palm || reader)
            dialogs.AnswerMessage(lf::qt::mrYes);
        dialogs.AnswerMessage(lf::qt::mrNo);
        Click("m_SaveAsBtn");
        std::vector<std::string> asked;
        if (c.palm)
            asked.push_back(kOldFormatQuestion);
        if (reader)
            asked.push_back(DescribeExportLosses(CountExportLosses(Items(), EExportFormat::ReaderBook)) +
                            "\r\n\r\nDo you want to save the file all the same?");
        asked.push_back(Overwrite(written));
        EXPECT_EQ(MessageTexts(), asked) << c.chosen;
        // No to overwriting must leave the earlier content in every format.
        EXPECT_EQ(ReadFile(written), "old") << c.chosen;
    }
}

// Saving as a handheld database or a reader book says first what the file cannot hold: the questions of
// other kinds, cut chapter names, answers past the fifth; No writes nothing.
TEST_F(BookFilesTest, NarrowFormatsSayWhatTheyLeaveOutBeforeWriting)
{
    OpenBook(
        [](lf::test::BookBuilder& b)
        {
            // The chapter name is longer than 15 characters, and one question has six answers. It
            // also holds two True/False questions, an essay and a trashed question, so every kind
            // of loss shows up.
            b.chapter("Cell biology and genetics")
                .multipleChoice("Kept?", {"1", "2", "3", "4", "5", "6"}, 0)
                .trueFalse("True?", true)
                .trueFalse("False?", false)
                .item(EQuestionType::qtEssay, "Write.")
                .multipleChoice("Thrown away?", {"a"}, 0)
                .trashed();
        },
        EPhase::Edit, "Mixed.lnf");
    StartSession();
    const std::string heading = "This file format cannot hold everything in the book:\r\n";
    // Three left out (2 True/False and 1 Essay), six answers kept to five, and the name cut to its
    // first 15 characters, "Cell biology an". The trashed question is not listed among the
    // handheld losses.
    const std::string palmFacts =
        heading + "- 3 questions left out: 2 True/False, 1 Essay.\r\n"
                  "- 1 question keeps only its first five answers.\r\n"
                  "- The chapter name \"Cell biology and genetics\" will be cut to \"Cell biology an\".";
    // The reader book counts the trashed question among the four left out. It keeps the answers
    // and chapter name, but one question loses its "#" number.
    const std::string readerFacts = heading +
                                    "- 4 questions left out: 2 True/False, 1 Essay, 1 in the Trash.\r\n"
                                    "- 1 question loses its \"#\" number.";
    const struct
    {
        const char* chosen;
        std::string asked;
    } cases[] = {
        {"Mixed.pdb", std::string(kOldFormatQuestion) + "\r\n\r\n" + palmFacts},
        {"Mixed.lnf2", readerFacts + "\r\n\r\nDo you want to save the file all the same?"},
        {"Mixed.lnf3", palmFacts + "\r\n\r\nDo you want to save the file all the same?"},
    };
    for (const auto& c : cases)
    {
        dialogs.messages.clear();
        dialogs.AnswerSave(BookPath(c.chosen));
        // A single No answers the one combined question, so nothing should be written.
        dialogs.AnswerMessage(lf::qt::mrNo);
        Click("m_SaveAsBtn");
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.asked}) << c.chosen;
        EXPECT_EQ(dialogs.messages[0].kind, lf::qt::MsgKind::Confirmation) << c.chosen;
        // The folder holds only the log and the open book after each No.
        EXPECT_EQ(FilesIn(BooksFolder()), (std::vector<std::string>{"Lernfold.log", "Mixed.lnf"}))
            << c.chosen;
    }
    // Yes writes the file.
    dialogs.AnswerSave(BookPath("Mixed.lnf2"));
    dialogs.AnswerMessage(lf::qt::mrYes);
    Click("m_SaveAsBtn");
    EXPECT_TRUE(fs::exists(BookPath("Mixed.lnf2")));
}

// Save As in a format that leaves the open book's name as it was names the file it wrote, not the book.
TEST_F(BookFilesTest, SaveAsStatusNamesTheFileWrittenAndItsSize)
{
    OpenBook(
        [](lf::test::BookBuilder& b) {
            b.multipleChoice("Kept?", {"a", "b"}, 0);
        },
        EPhase::Edit, "Plain.lnf");
    StartSession();
    // .pdb and .lnf2 leave the open book's name as it was; "Other.lnf" is a plain second name. In
    // each case the status must name the file written and its size.
    for (const char* chosen : {"Plain.pdb", "Plain.lnf2", "Other.lnf"})
    {
        const std::string written = BookPath(chosen);
        dialogs.AnswerSave(written);
        // The narrow formats each ask one question first; the plain .lnf save asks none.
        if (!std::string_view(chosen).ends_with(".lnf"))
            dialogs.AnswerMessage(lf::qt::mrYes); // the old format's question, the reader book's "#" numbers
        Click("m_SaveAsBtn");
        ASSERT_TRUE(fs::exists(written)) << chosen;
        EXPECT_EQ(Probe().StatusText(), "Information saved to " + written + ", " +
                                            std::to_string(fs::file_size(written) / 1024) + "kb.");
    }
}

// A reader book whose tall picture cannot be cut into bands says so before Save As reports the failure.
TEST_F(BookFilesTest, ReaderBookSaveTellsOfCutImagesThatCannotBeWritten)
{
    OpenBook(
        [](lf::test::BookBuilder& b) {
            b.multipleChoice(TallPictureText(), {"a", "b"}, 0);
        },
        EPhase::Edit, "Tall.lnf");
    StartSession();
    dialogs.AnswerSave(BookPath("Tall.lnf2"));
    // Queued in order: Yes to the losses, Ok to the cut-images notice, Ok to the save error.
    dialogs.AnswerMessage(lf::qt::mrYes); // what the reader book leaves out
    dialogs.AnswerMessage(lf::qt::mrOk);
    dialogs.AnswerMessage(lf::qt::mrOk);
    {
        DiskFullAfterFirstFile disk;
        Click("m_SaveAsBtn");
    }
    // Prints all texts on failure so an unexpected extra or missing message can be seen.
    ASSERT_EQ(dialogs.messages.size(), 3u) << testing::PrintToString(MessageTexts());
    EXPECT_EQ(dialogs.messages[1].kind, lf::qt::MsgKind::Information);
    EXPECT_EQ(dialogs.messages[1].text, "Troubles with cut images");
    EXPECT_EQ(dialogs.messages[2].kind, lf::qt::MsgKind::Error);
    // rfind with position 0 tests only whether the text starts with this prefix.
    EXPECT_EQ(dialogs.messages[2].text.rfind("File save error.", 0), 0u) << dialogs.messages[2].text;
    // Only the whole picture reached the disk, before it filled up.
    const std::vector<std::string> pictures = FilesIn(BookPath("Tall"));
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NE(pictures[0].find("multi_full"), std::string::npos) << pictures[0];
}

TEST_F(BookFilesTest, ClosingAChangedEditBookAsksAndCancelKeepsTheWindow)
{
    Tm_MainFrm& main = ChangedEditBook();
    // Cancel must make close() return false and keep the window shown with the book still changed.
    dialogs.AnswerMessage(lf::qt::mrCancel);
    EXPECT_FALSE(main.close());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kSaveQuestion});
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(Items().IsModified());

    // No closes the window, unloads the book and leaves the file as it was.
    dialogs.AnswerMessage(lf::qt::mrNo);
    EXPECT_TRUE(main.close());
    EXPECT_FALSE(Storage().IsBookLoaded());
    EXPECT_EQ(ReadFile(BookPath("a.lnf")), original);
}

// A book file marked read-only in a folder the user may write: Ctrl+S replaces nothing, says so as any
// failed save does and offers the save dialog.
TEST_F(BookFilesTest, CtrlSOnAReadOnlyBookReportsTheFailedSaveAndKeepsTheFile)
{
    Tm_MainFrm& main = ChangedEditBook();
    const std::string path = BookPath("a.lnf");
    // Makes the file read-only (owner, group and others may read only) while the folder stays
    // writable.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    dialogs.AnswerMessage(lf::qt::mrOk);
    // After the error, the save dialog offered is cancelled.
    dialogs.AnswerSave(std::nullopt);
    // Activates the window so the Ctrl+S shortcut reaches it.
    main.activateWindow();
    QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier);

    ASSERT_EQ(MessageTexts(), std::vector<std::string>{kSaveError});
    EXPECT_EQ(dialogs.messages[0].kind, lf::qt::MsgKind::Error);
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(ReadFile(path), original);
    struct stat info
    {
    };
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask keeps the permission and special bits, proving the failed save did not change the
    // file's mode.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    EXPECT_TRUE(Items().IsModified());
    // Neither the start of the save that failed nor any success stays in the status bar.
    EXPECT_EQ(Probe().StatusText(), "");
    // The log must name the file and the reason the save failed.
    EXPECT_TRUE(LogHas(path + ", a file this user may not write")) << LogText();
    // No temporary or partial file remains beside the books.
    EXPECT_EQ(FilesIn(BooksFolder()), (std::vector<std::string>{"Lernfold.log", "a.lnf", "b.lnf"}));
}

// --- Backups ---

TEST_F(BookFilesTest, BackupTimerWritesOneCopyAndKeepsTheTwelveNewest)
{
    const std::string path = BookPath("a.lnf");
    WriteBook(path, ThreeQuestions);
    const std::string temp = BookPath("Temp/");
    fs::create_directories(temp);
    // Thirteen old copies of this book and two of another one.
    for (int i = 0; i < 13; ++i)
    {
        // Seconds 00 to 12, zero-padded below 10, so the names sort in the same order as their
        // index.
        const std::string copy =
            temp + "a_(2001_01_01_00_00_" + (i < 10 ? "0" : "") + std::to_string(i) + ").bnf";
        WriteFile(copy, "old");
        // Copy 0 is 100 days old and copy 12 is 88, so the lower the number the older the copy.
        Age(copy, 100 - i);
    }
    // The other books' copies are older than all of this book's copies, and "ab_" starts with the
    // same letter. Their surviving shows that pruning counts only this book's own copies.
    for (const char* other : {"ab_(2001_01_01_00_00_00).bnf", "b_(2001_01_01_00_00_00).bnf"})
    {
        WriteFile(temp + other, "other");
        Age(temp + other, 200);
    }

    OpenInPhase(path, EPhase::Edit);
    ASSERT_TRUE(Probe().BackupTimer().Enabled());
    // 300000 ms is five minutes.
    EXPECT_EQ(Probe().BackupTimer().Interval(), 300000);
    const std::string file = ReadFile(path);
    // One millisecond short of the interval: nothing is written yet, so all 15 files remain.
    clock.Advance(299999);
    EXPECT_EQ(FilesIn(temp).size(), 15u);
    clock.Advance(1);

    const std::vector<std::string> names = FilesIn(temp);
    // 13 old copies plus 1 new one make 14 of this book. Keeping 12 removes the two oldest, 00 and
    // 01, and 2 other files plus 12 leaves 14 in all.
    ASSERT_EQ(names.size(), 14u);
    // "a_" sorts before "ab_" because '_' comes before 'b', and the new copy carries a later date
    // than 2001, so 02 comes first.
    EXPECT_EQ(names[0], "a_(2001_01_01_00_00_02).bnf"); // the two oldest went
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.rfind("a_(2", 0) == 0; }),
              12);
    EXPECT_NE(std::find(names.begin(), names.end(), "ab_(2001_01_01_00_00_00).bnf"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "b_(2001_01_01_00_00_00).bnf"), names.end());
    // Backing up copies the book without rewriting the book file itself.
    EXPECT_EQ(ReadFile(path), file);
}

TEST_F(BookFilesTest, BackupTimerRunsOnlyInEditPhaseAndNeverWithoutBackups)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    OpenInPhase(BookPath("a.lnf"), EPhase::Flash);
    // The Flash phase keeps the timer off even with a book open.
    EXPECT_FALSE(Probe().BackupTimer().Enabled());
    // With backups not allowed, even a new Edit book does not start the timer.
    Prefs().m_BackupAllow = false;
    Click("m_NewBtn");
    EXPECT_FALSE(Probe().BackupTimer().Enabled());
    Prefs().m_BackupAllow = true;
    // Drops the new book so the next New does not stop at the save question.
    CloseBookDroppingChanges();
    Click("m_NewBtn");
    EXPECT_TRUE(Probe().BackupTimer().Enabled());
}

// --- Delete and Restore ---

TEST_F(BookFilesTest, DeletingANewBookOnlyClosesIt)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    Start();
    Click("m_NewBtn");
    // Yes answers the move-to-trash question; the other book on disk must stay.
    dialogs.AnswerMessage(lf::qt::mrYes);
    Click("m_DeleteBookBtn");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Do you want to move this book to the trash?"});
    EXPECT_FALSE(Storage().IsBookLoaded());
    EXPECT_FALSE(Probe().BackupTimer().Enabled());
    EXPECT_TRUE(fs::exists(BookPath("a.lnf")));
    EXPECT_EQ(Probe().ActiveView(), EView::Intro);
}

TEST_F(BookFilesTest, DeletingAListedBookMovesItsFileAway)
{
    ChangedEditBook();
    dialogs.AnswerMessage(lf::qt::mrYes);
    // Yes moves the file and Ok answers the message that follows; only the count of at least two
    // messages is checked.
    dialogs.AnswerMessage(lf::qt::mrOk);
    Click("m_DeleteBookBtn");
    ASSERT_GE(dialogs.messages.size(), 2u);
    EXPECT_FALSE(fs::exists(BookPath("a.lnf")));
    EXPECT_FALSE(Storage().IsBookLoaded());
    EXPECT_LT(Books().IndexOf(BookPath("a.lnf")), 0);
}

// Restore Book with its dialog answered.
class RestoreTest : public BookFilesTest
{
};

TEST_F(RestoreTest, RestoredCopyOpensInEditPhaseWithItsQuestions)
{
    const std::string copy = BookPath("Temp/a_(2001_01_01_00_00_00).bnf");
    WriteBook(copy, OneQuestion("Saved?"));
    ChangedEditBook();
    // Picks the copy by its name in the Restore dialog.
    AnswerRestore("a_(2001_01_01_00_00_00).bnf");
    Click("m_RestoreBookBtn");
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_TRUE(Storage().IsBookLoaded());
    EXPECT_EQ(Storage().GetPhase(), EPhase::Edit);
    EXPECT_EQ(Items().GetCount(), 1);
    EXPECT_EQ(Items().GetCurrentItem()->GetName(), "Saved?");
    // The restored questions replace the open ones but keep the open book's file name, and a.lnf
    // on disk stays as it was.
    EXPECT_EQ(OpenFileName(), BookPath("a.lnf"));
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
    EXPECT_TRUE(Probe().BackupTimer().Enabled());
    EXPECT_EQ(ReadFile(BookPath("a.lnf")), original);
}

TEST_F(RestoreTest, VanishedCopyIsReportedAfterTheOpenBookWasBackedUpAndClosed)
{
    const std::string copy = BookPath("Temp/a_(2001_01_01_00_00_00).bnf");
    WriteBook(copy, OneQuestion("Saved?"));
    ChangedEditBook();
    // The second argument deletes the chosen copy as part of answering the dialog, so the window
    // finds it gone when it reads it.
    AnswerRestore("a_(2001_01_01_00_00_00).bnf", [copy] { fs::remove(copy); });
    dialogs.AnswerMessage(lf::qt::mrOk);
    Click("m_RestoreBookBtn");
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"ERROR. Can't restore information from file - " + copy + ".."});
    EXPECT_FALSE(Storage().IsBookLoaded());
    EXPECT_EQ(Storage().GetPhase(), EPhase::None);
    EXPECT_EQ(Probe().ActiveView(), EView::Intro);
    // The open book's copy was written before it closed.
    const std::vector<std::string> copies = FilesIn(BookPath("Temp"));
    // Only the open book's backup remains, because the chosen copy was deleted.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].rfind("a_(", 0), 0u);
}

TEST_F(RestoreTest, SafetyCopyOfABookPickedInTheChooserHoldsEveryQuestion)
{
    // Picking the book in the Edit phase's chooser reads its chapters alone; the copy written before
    // the restore is still the whole book.
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    const std::string copy = BookPath("Temp/a_(2001_01_01_00_00_00).bnf");
    WriteBook(copy, OneQuestion("Saved?"));
    Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Edit));
    PickBook(BookPath("a.lnf"));
    ASSERT_TRUE(Storage().IsCategoriesOnlyLoaded());
    ASSERT_FALSE(Storage().IsBookLoaded());
    AnswerRestore("a_(2001_01_01_00_00_00).bnf");
    Click("m_RestoreBookBtn");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Items().GetCurrentItem()->GetName(), "Saved?");

    // The safety copy is any file in Temp other than the copy being restored.
    std::vector<std::string> safety;
    for (const std::string& name : FilesIn(BookPath("Temp")))
        if (name != "a_(2001_01_01_00_00_00).bnf")
            safety.push_back(name);
    ASSERT_EQ(safety.size(), 1u);
    CDataStorage reader;
    ASSERT_TRUE(reader.OpenBook(BookPath("Temp/" + safety[0]), false));
    // All three questions and the last one's name show that the whole book was read before the
    // copy was made.
    ASSERT_EQ(reader.GetItemsPtr2()->GetCount(), 3);
    EXPECT_EQ(reader.GetItemsPtr2()->GetItem(2)->GetName(), "Third?");
}

TEST_F(BookFilesTest, TimedBackupWritesNoCopyOfChaptersAlone)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Edit));
    PickBook(BookPath("a.lnf"));
    ASSERT_FALSE(Storage().IsBookLoaded());
    // The timer already runs in the Edit phase, although only the chapters are read.
    ASSERT_TRUE(Probe().BackupTimer().Enabled());
    // Advancing by exactly the interval fires the timer once.
    clock.Advance(Probe().BackupTimer().Interval());
    EXPECT_TRUE(FilesIn(BookPath("Temp")).empty());
    // Once the whole book is read, the timer copies it.
    StartSession();
    ASSERT_TRUE(Storage().IsBookLoaded());
    clock.Advance(Probe().BackupTimer().Interval());
    // After Start Session the same advance writes one copy.
    EXPECT_EQ(FilesIn(BookPath("Temp")).size(), 1u);
}

// --- The mends: nothing replaces a changed book unasked ---

struct SReplacingCommand
{
    // The name becomes the test name's suffix; run performs one command on the fixture.
    const char* name;
    std::function<void(BookFilesTest&)> run;
};

class ReplacingCommandTest : public BookFilesTest, public testing::WithParamInterface<SReplacingCommand>
{
};

TEST_P(ReplacingCommandTest, AsksTheSaveQuestionAndStopsOnCancel)
{
    ChangedEditBook();
    dialogs.AnswerMessage(lf::qt::mrCancel);
    // Each command must stop at the save question on Cancel, before any file dialog opens or any
    // book is read.
    GetParam().run(*this);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kSaveQuestion});
    // An empty list of open requests shows that no file dialog appeared.
    EXPECT_TRUE(dialogs.openRequests.empty());
    ASSERT_TRUE(Storage().IsBookLoaded());
    EXPECT_EQ(OpenFileName(), BookPath("a.lnf"));
    EXPECT_TRUE(Items().IsModified());
    EXPECT_EQ(Items().GetCount(), 3);
    EXPECT_EQ(ReadFile(BookPath("a.lnf")), original);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ReplacingCommandTest,
    testing::Values(
        SReplacingCommand{"Open", [](BookFilesTest& test) { test.Click("m_OpenBookBtn"); }},
        SReplacingCommand{"OpenInDefault", [](BookFilesTest& test) { test.Click("OpenDefBookMenuItem"); }},
        SReplacingCommand{"OpenOther", [](BookFilesTest& test) { test.Click("OtherBook1"); }},
        SReplacingCommand{"BrowseButton", [](BookFilesTest& test) { test.Click("m_pBrowseBtn"); }},
        SReplacingCommand{
            "BooksFilter",
            [](BookFilesTest& test)
            {
                // Selects the first row and answers Ok, so the filter dialog would switch books if
                // the command were not stopped earlier.
                test.dialogs.AnswerModal(
                    [](QDialog& dialog)
                    {
                        auto& filter = static_cast<Tm_BooksFilterFrm&>(dialog);
                        Named<QTreeWidget>(filter, "m_pBooksListView")->topLevelItem(0)->setSelected(true);
                        return int(lf::qt::mrOk);
                    });
                test.Click("m_pFilterBtn");
            }},
        SReplacingCommand{"BookTree",
                          [](BookFilesTest& test)
                          {
                              // Picks b.lnf through its list index and the image of a book node in
                              // the tree.
                              const int index = test.Books().IndexOf(test.BookPath("b.lnf"));
                              test.PickTreeNode(index, kBookNodeImage);
                          }}),
    [](const testing::TestParamInfo<SReplacingCommand>& info) { return std::string(info.param.name); });

TEST_F(BookFilesTest, FailedAppendLeavesTheOpenBookAsItWas)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    // The XML stops in the middle of a tag, so reading fails.
    WriteFile(BookPath("broken.lnf"), "<Lernfold Version=\"1\"><Questions><Question");
    OpenInPhase(BookPath("a.lnf"), EPhase::Edit);
    dialogs.AnswerOpen(BookPath("broken.lnf"));
    dialogs.AnswerMessage(lf::qt::mrOk);
    Click("AppendBook1");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Error. Can't load the book."});
    ASSERT_TRUE(Storage().IsBookLoaded());
    EXPECT_EQ(OpenFileName(), BookPath("a.lnf"));
    EXPECT_EQ(Items().GetCount(), 3);
    // The failed append leaves the book unchanged in both content and modified flag.
    EXPECT_FALSE(Items().IsModified());

    WriteBook(BookPath("b.lnf"), OneQuestion("Other?"));
    dialogs.AnswerOpen(BookPath("b.lnf"));
    Click("AppendBook1");
    // Three questions plus the one appended make four. The book is marked changed, but its file
    // name stays a.lnf.
    EXPECT_EQ(Items().GetCount(), 4);
    EXPECT_TRUE(Items().IsModified());
    EXPECT_EQ(OpenFileName(), BookPath("a.lnf"));
}

// --- The book chooser and the Open Book menu ---

TEST_F(BookFilesTest, CancelledBooksFilterPutsTheSixSettingsBack)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Review));
    CBookList& books = Books();
    // Six values unlike the defaults, so any one the dialog fails to put back shows up.
    books.m_bFilterEnable = 1;
    books.m_bSortEnable = 0;
    books.m_FilterField = 2;
    books.m_FilterPeriod = 9;
    books.m_SortField = 4;
    books.m_SortUp = 0;
    dialogs.AnswerModal(
        [](QDialog& dialog)
        {
            auto& filter = static_cast<Tm_BooksFilterFrm&>(dialog);
            // Turns the filter off and sorts by column 1 inside the dialog, then answers Cancel.
            Named<QCheckBox>(filter, "m_pEnableFilterChekBox")->setChecked(false);
            emit Named<QCheckBox>(filter, "m_pEnableFilterChekBox")->clicked();
            emit Named<QTreeWidget>(filter, "m_pBooksListView")->header()->sectionClicked(1);
            return int(lf::qt::mrCancel);
        });
    Click("m_pFilterBtn");
    EXPECT_EQ(books.m_bFilterEnable, 1);
    EXPECT_EQ(books.m_bSortEnable, 0);
    EXPECT_EQ(books.m_FilterField, 2);
    EXPECT_EQ(books.m_FilterPeriod, 9);
    EXPECT_EQ(books.m_SortField, 4);
    EXPECT_EQ(books.m_SortUp, 0);
}

TEST_F(BookFilesTest, BooksFilterDoneLoadsTheChosenBookForItsChapters)
{
    WriteBook(BookPath("a.lnf"), CellsAndPlants);
    Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Review));
    dialogs.AnswerModal(
        [](QDialog& dialog)
        {
            auto& filter = static_cast<Tm_BooksFilterFrm&>(dialog);
            // Choosing the first row with Ok loads only that book's chapters, and the combo box
            // shows its name without the extension.
            Named<QTreeWidget>(filter, "m_pBooksListView")->topLevelItem(0)->setSelected(true);
            return int(lf::qt::mrOk);
        });
    Click("m_pFilterBtn");
    EXPECT_TRUE(Storage().IsCategoriesOnlyLoaded());
    EXPECT_EQ(Probe().BookComboBox()->currentText().toStdString(), "a");
    EXPECT_GE(Child<QComboBox>("m_TestList")->findText("Cells"), 0);
}

TEST_F(BookFilesTest, DialogsStartInTheirFoldersWithTheirExtensions)
{
    const std::string sub = BookPath("Sub/");
    WriteBook(sub + "a.lnf", ThreeQuestions);
    OpenInPhase(sub + "a.lnf", EPhase::Review);
    // Four queued cancels, one for each of the four commands below.
    for (int i = 0; i < 4; ++i)
        dialogs.AnswerOpen(std::nullopt);
    Click("m_pBrowseBtn");
    Click("OpenDefBookMenuItem");
    Click("OtherBook1");
    Click("m_OpenBookBtn");
    ASSERT_EQ(dialogs.openRequests.size(), 4u);
    // The session panel's browse button starts in the open book's folder; the Open In Default item
    // starts in the books folder. Both default to ".pdb".
    EXPECT_EQ(dialogs.openRequests[0].initialFolder, sub);
    EXPECT_EQ(dialogs.openRequests[0].defaultExt, ".pdb");
    EXPECT_EQ(dialogs.openRequests[1].initialFolder, BooksFolder());
    EXPECT_EQ(dialogs.openRequests[1].defaultExt, ".pdb");
    // The Open Book button starts in the books folder with ".lnf"; request 2 is checked only for
    // its filter.
    EXPECT_EQ(dialogs.openRequests[3].initialFolder, BooksFolder());
    EXPECT_EQ(dialogs.openRequests[3].defaultExt, ".lnf");
    for (const auto& request : dialogs.openRequests)
        EXPECT_EQ(request.filter, kBookFilter);
}

// With no book open, File > Open Book > Open and the session panel's browse button start among the books,
// not wherever the program was started from.
TEST_F(BookFilesTest, OpenDialogsWithoutABookStartAmongTheBooks)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    Start();
    ASSERT_FALSE(Storage().IsBookLoaded());
    for (const char* command : {"OtherBook1", "m_pBrowseBtn"})
    {
        SCOPED_TRACE(command);
        // Cleared per command so index 0 is this command's request.
        dialogs.openRequests.clear();
        dialogs.AnswerOpen(std::nullopt);
        Click(command);
        ASSERT_EQ(dialogs.openRequests.size(), 1u);
        EXPECT_EQ(dialogs.openRequests[0].initialFolder, BooksFolder());
        EXPECT_EQ(dialogs.openRequests[0].filter, kBookFilter);
    }
}

TEST_F(BookFilesTest, OpenWithoutAPhaseEntersFlashFirst)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    Tm_MainFrm& main = Start();
    ASSERT_EQ(Storage().GetPhase(), EPhase::None);
    // Even a cancelled open leaves the program in Flash with the session panel shown.
    dialogs.AnswerOpen(std::nullopt);
    Click("OtherBook1");
    EXPECT_EQ(Storage().GetPhase(), EPhase::Flash);
    EXPECT_TRUE(Child<QFrame>("m_SessionView")->isVisibleTo(&main));
    EXPECT_EQ(dialogs.openRequests.size(), 1u);
}

TEST_F(BookFilesTest, BrowsedNamesThatAreNoBookAreRefused)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Flash));
    // A text file, an .lnf3 and an upper-case .PDB are all refused.
    for (const char* name : {"notes.txt", "x.lnf3", "X.PDB"})
    {
        dialogs.messages.clear();
        // Text placed beforehand so its clearing to "" shows that the refused name was not kept.
        Probe().BookComboBox()->setEditText("something");
        dialogs.AnswerOpen(BookPath(name));
        dialogs.AnswerMessage(lf::qt::mrOk);
        Click("m_pBrowseBtn");
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Incorrect file name."}) << name;
        EXPECT_EQ(Probe().BookComboBox()->currentText().toStdString(), "") << name;
    }
}

TEST_F(BookFilesTest, ExternalBookIsListedAndLoadedForItsChapters)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    // A folder outside the books folder; the book is still added to the list and stays shown
    // whatever the filter.
    lf::test::TempDir elsewhere;
    const std::string path = elsewhere.file("Far.lnf");
    WriteBook(path, CellsAndPlants);
    Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Test));
    dialogs.AnswerOpen(path);
    Click("m_pBrowseBtn");
    const int index = Books().IndexOf(path);
    ASSERT_GE(index, 0);
    EXPECT_TRUE(Books().GetBookInfo(index).AlwaysShown);
    EXPECT_TRUE(Storage().IsCategoriesOnlyLoaded());
    EXPECT_FALSE(Storage().IsBookLoaded());
    EXPECT_EQ(Storage().GetCurrentBookIndex(), index);
    EXPECT_EQ(Probe().BookComboBox()->currentText().toStdString(), "Far");
    EXPECT_GE(Child<QComboBox>("m_TestList")->findText("Plants"), 0);
}

TEST_F(BookFilesTest, OpenBookMenuShowsOpenAndOpenInDefaultOnly)
{
    Tm_MainFrm& main = Start();
    EXPECT_EQ(Child<QAction>("OtherBook1")->text().toStdString(), "Open");
    EXPECT_TRUE(Child<QAction>("OtherBook1")->isVisible());
    EXPECT_TRUE(Child<QAction>("OpenDefBookMenuItem")->isVisible());
    // The eleven numbered book entries of the menu are all hidden.
    for (int i = 1; i <= 11; ++i)
        EXPECT_FALSE(main.findChild<QAction*>(QString("OpenBookMenuItem%1").arg(i))->isVisible()) << i;
    // The selector panel is hidden at start.
    EXPECT_FALSE(Child<QFrame>("m_pBookSelectorViewViewPanel")->isVisibleTo(&main));
}

// File > Close Book keeps or drops unsaved work as closing the window does: in the Edit phase it stores the
// editors and asks after a box ticked in the Answers view or a typing; Yes saves, No drops, Cancel keeps
// the book open in its phase.
TEST_F(BookFilesTest, CloseBookAsksTheSaveQuestionAfterEachKindOfEdit)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    Start();
    // View style and window size are set once, before the loop opens the book again for each pass.
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
    Main().resize(1100, 800);
    struct SChange
    {
        const char* name;
        std::function<void()> make;
        // Used on both the question in memory and the copy read back from the file.
        std::function<bool(CBaseItem&)> holds; // whether a question holds the change
    };
    const SChange changes[] = {
        {"box ticked in the Answers view",
         [this]
         {
             // An ASSERT inside this lambda returns only from the lambda, not from the test.
             Click("m_AnswerBtn");
             auto* shuffle = Child<QCheckBox>("m_pShuffleCheck");
             ASSERT_FALSE(shuffle->isChecked());
             shuffle->click();
         },
         [](CBaseItem& q) { return q.GetMultipleChoice()->GetShuffle() != 0; }},
        {"typing",
         [this]
         {
             auto* editor = Probe().DescriptionEditor();
             // Activating the window and focusing the editor make the key clicks land in the
             // description editor.
             QApplication::setActiveWindow(&Main());
             editor->setFocus(Qt::MouseFocusReason);
             QTest::keyClicks(editor, "Typed");
         },
         [](CBaseItem& q) { return q.GetQuestionText().find("Typed") != std::string::npos; }},
    };
    // back lives through the call of holds, so the pointer read back from disk stays valid.
    const auto heldInFile = [this](const SChange& change, std::int32_t id)
    {
        CItemsArray2 back;
        CBaseItem* saved = QuestionOnDisk(BookPath("a.lnf"), id, back);
        return saved && change.holds(*saved);
    };
    // Two kinds of change times three answers make six passes. Each pass rewrites a.lnf so it
    // starts from the unchanged book.
    for (const SChange& change : changes)
        for (const int answer : {lf::qt::mrYes, lf::qt::mrNo, lf::qt::mrCancel})
        {
            SCOPED_TRACE(std::string(change.name) + ", answer " + std::to_string(answer));
            WriteBook(BookPath("a.lnf"), ThreeQuestions);
            OpenInPhase(BookPath("a.lnf"), EPhase::Edit);
            ASSERT_TRUE(Shows("m_MainView"));
            CBaseItem* question = Items().GetCurrentItem();
            const std::int32_t id = question->GetID();
            change.make();
            dialogs.messages.clear();
            dialogs.AnswerMessage(answer);
            Trigger("CloseBook1");
            EXPECT_EQ(MessageTexts(), std::vector<std::string>{kSaveQuestion});
            // Cancel keeps the book open in Edit with the change held in memory, not in the file.
            // The later No closes it so the next pass starts with no book.
            if (answer == lf::qt::mrCancel)
            {
                ASSERT_TRUE(Storage().IsBookLoaded());
                EXPECT_EQ(Storage().GetPhase(), EPhase::Edit);
                EXPECT_TRUE(Shows("m_MainView"));
                EXPECT_TRUE(change.holds(*Items().GetCurrentItem()));
                EXPECT_FALSE(heldInFile(change, id));
                dialogs.AnswerMessage(lf::qt::mrNo);
                Trigger("CloseBook1");
                ASSERT_FALSE(Storage().IsBookLoaded());
                continue;
            }
            EXPECT_FALSE(Storage().IsBookLoaded());
            EXPECT_EQ(Storage().GetPhase(), EPhase::None);
            EXPECT_TRUE(Shows("m_IntroView"));
            EXPECT_FALSE(Probe().BackupTimer().Enabled());
            // Only Yes puts the change into the file; No drops it.
            EXPECT_EQ(heldInFile(change, id), answer == lf::qt::mrYes);
        }
}

// In a study phase Close Book saves what the editors hold without a word, as closing the window does.
TEST_F(BookFilesTest, CloseBookInATestSavesTheMarkUnasked)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    OpenInPhase(BookPath("a.lnf"), EPhase::Test);
    const std::int32_t id = Items().GetCurrentItem()->GetID();
    // Marking a question in a Test phase is saved without any question, as the file read below
    // shows.
    Child<QCheckBox>("m_MarkChek")->setChecked(true);
    Trigger("CloseBook1");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(Storage().IsBookLoaded());
    EXPECT_EQ(Storage().GetPhase(), EPhase::None);
    CItemsArray2 back;
    CBaseItem* saved = QuestionOnDisk(BookPath("a.lnf"), id, back);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->TestStatus(qsMarked));
}

// The title names the book the session panel offers: after File > Open Book > Open only its chapters are
// read, so the title names no book, and Print is not offered, until Start Session reads it whole.
TEST_F(BookFilesTest, TitleLeavesTheReplacedBookWhenAnotherIsOpened)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    WriteBook(BookPath("b.lnf"), OneQuestion("Other?"));
    Tm_MainFrm& main = OpenInPhase(BookPath("a.lnf"), EPhase::Flash);
    ASSERT_EQ(main.windowTitle().toStdString(), "a.lnf (Flash Phase) - Korvanta Lernfold");
    dialogs.AnswerOpen(BookPath("b.lnf"));
    // Opening another book reads only its chapters, so the title names no book yet.
    Trigger("OtherBook1");
    ASSERT_EQ(Probe().BookComboBox()->currentText().toStdString(), "b");
    EXPECT_EQ(main.windowTitle().toStdString(), "Korvanta Lernfold");
    // Nothing is there to print until then either.
    EXPECT_FALSE(Child<QAction>("m_PrintBtn")->isVisible());
    StartSession();
    EXPECT_EQ(main.windowTitle().toStdString(), "b.lnf (Flash Phase) - Korvanta Lernfold");
    EXPECT_TRUE(Child<QAction>("m_PrintBtn")->isVisible());
}

TEST_F(BookFilesTest, BookComboTakesNoTypingAndSpaceClosesItsTree)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Flash));
    TMyComboBox* combo = Probe().BookComboBox();
    // Typing and the Down key must leave the shown name as "a".
    combo->setEditText("a");
    QTest::keyClicks(combo->lineEdit(), "xyz");
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText().toStdString(), "a");

    combo->showPopup();
    ASSERT_TRUE(Probe().TreeViewPopupForm()->isVisible());
    // Space closes the tree popup without changing the choice.
    QTest::keyClick(combo, Qt::Key_Space);
    EXPECT_FALSE(Probe().TreeViewPopupForm()->isVisible());
    EXPECT_EQ(combo->currentText().toStdString(), "a");
}

// --- The Restore dialog ---

class RestoreDialogTest : public BookFilesTest
{
protected:
    // The dialog for a listed book (not loaded), its copies written into its Temp folder with ages.
    Tm_pRestoreFrm& DialogFor(const std::string& bookName,
                              const std::vector<std::pair<std::string, int>>& copies)
    {
        Start();
        const std::string temp = BookPath("Temp/");
        fs::create_directories(temp);
        // Each copy gets its own age so the order of the list can be checked.
        for (const auto& [name, days] : copies)
        {
            WriteFile(temp + name, "copy");
            Age(temp + name, days);
        }
        // The book is only listed and chosen; no book file is written or loaded.
        Storage().SetCurrentBookIndex(Books().Add(BookPath(bookName), true));
        Tm_pRestoreFrm& dialog = Probe().RestoreFrm();
        dialog.FormShow();
        return dialog;
    }
    static std::vector<std::string> Names(const Tm_pRestoreFrm& dialog)
    {
        std::vector<std::string> names;
        // Collects the file names of the copies the dialog found, in its order.
        for (const SBakupInfo& copy : dialog.Copies())
            names.push_back(copy.FileName);
        return names;
    }
};

TEST_F(RestoreDialogTest, ListsTheBooksOwnCopiesNewestFirst)
{
    // Only two names fit: the wrong base name, the lower-case name, the one-digit seconds field
    // and the .lnf extension are all left out. The two copies that fit come newest first.
    Tm_pRestoreFrm& dialog = DialogFor("Biology.lnf", {{"Biology_(2012_11_05_14_03_09).bnf", 9},
                                                       {"Biology_(2012_11_07_10_00_00).bnf", 2},
                                                       {"Chemistry_(2012_11_05_14_03_09).bnf", 1},
                                                       {"biology_(2012_11_05_14_03_09).bnf", 1},
                                                       {"Biology_(2012_11_05_14_03_9).bnf", 1},
                                                       {"Biology_(2012_11_05_14_03_09).lnf", 1}});
    EXPECT_EQ(Names(dialog), (std::vector<std::string>{"Biology_(2012_11_07_10_00_00).bnf",
                                                       "Biology_(2012_11_05_14_03_09).bnf"}));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Restore - Biology.lnf");
    EXPECT_EQ(dialog.ListFolder(), BookPath("Temp/"));
    QTreeWidget* list = Named<QTreeWidget>(dialog, "m_pBackupFileListView");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The row text comes from the same function the dialog uses for a copy.
    EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), BackupRowText(dialog.Copies()[0]));
    EXPECT_EQ(list->headerItem()->text(0).toStdString(), "Backup time:");
}

TEST_F(RestoreDialogTest, PalmBooksHaveTheirOwnCopiesAndUpperCaseIsNoPalmName)
{
    const std::vector<std::pair<std::string, int>> copies = {
        {"Notes_palm_format_(2012_11_05_14_03_09).bnf", 1}, {"Notes_(2012_11_05_14_03_09).bnf", 2}};
    // A .pdb book looks only for its "_palm_format" copies.
    EXPECT_EQ(Names(DialogFor("Notes.pdb", copies)),
              std::vector<std::string>{"Notes_palm_format_(2012_11_05_14_03_09).bnf"});
    // The upper-case .PDB book uses the plain base name and so finds the other copy.
    Storage().SetCurrentBookIndex(Books().Add(BookPath("Notes.PDB"), true));
    Probe().RestoreFrm().FormShow();
    EXPECT_EQ(Names(Probe().RestoreFrm()), std::vector<std::string>{"Notes_(2012_11_05_14_03_09).bnf"});
}

TEST_F(RestoreDialogTest, RowShowsDateAndWholeKilobytes)
{
    SBakupInfo copy;
    copy.FileDate = 41218.5; // 2012-11-05 12:00
    // 12800 bytes is 12.5 kilobytes, shown as 12.
    copy.Size = 12800;
    EXPECT_EQ(BackupRowText(copy), SystemDateTimeText(copy.FileDate).toStdString() + ", 12kb");
    // 1023 bytes is under one kilobyte, so the row ends in ", 0kb"; sizes round down.
    copy.Size = 1023;
    EXPECT_EQ(BackupRowText(copy).substr(BackupRowText(copy).size() - 5), ", 0kb");
}

TEST_F(RestoreDialogTest, RestoreWithoutASelectionWarnsAndStaysOpen)
{
    Tm_pRestoreFrm& dialog = DialogFor("Biology.lnf", {{"Biology_(2012_11_05_14_03_09).bnf", 1}});
    // Setting the result to 0 makes any change caused by the click visible.
    dialog.setResult(0);
    dialogs.AnswerMessage(lf::qt::mrOk);
    Named<QPushButton>(dialog, "m_pRestoreBtn")->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Please select a backup copy or press cancel.");
    EXPECT_EQ(dialogs.messages[0].kind, lf::qt::MsgKind::Warning);
    EXPECT_EQ(dialog.result(), 0);

    Named<QTreeWidget>(dialog, "m_pBackupFileListView")->topLevelItem(0)->setSelected(true);
    Named<QPushButton>(dialog, "m_pRestoreBtn")->click();
    EXPECT_EQ(dialog.result(), lf::qt::mrOk);
    // The chosen copy is returned as a full path inside Temp.
    EXPECT_EQ(dialog.m_RestoreFileName, BookPath("Temp/Biology_(2012_11_05_14_03_09).bnf"));
}

TEST_F(RestoreDialogTest, EnterCancelsAndTheCaptionsAreTheDialogsOwn)
{
    Tm_pRestoreFrm& dialog = DialogFor("Biology.lnf", {{"Biology_(2012_11_05_14_03_09).bnf", 1}});
    EXPECT_EQ(Named<QPushButton>(dialog, "m_pRestoreBtn")->text().toStdString(), "Restore");
    EXPECT_EQ(Named<QPushButton>(dialog, "m_pDoneBtn")->text().toStdString(), "Cancel");
    Named<QTreeWidget>(dialog, "m_pBackupFileListView")->topLevelItem(0)->setSelected(true);
    dialog.show();
    // Return gives Cancel even with a row selected.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), lf::qt::mrCancel);
    EXPECT_FALSE(dialog.isVisible());

    // With no current book the title falls back to the Unnamed name.
    Storage().SetCurrentBookIndex(-1);
    dialog.FormShow();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Restore - Unnamed.lnf");
}

TEST(RestorePattern, QuestionMarksStandForOneCharacterAndCaseCounts)
{
    const std::string pattern = "Bio_(????_?"
                                "?).bnf";
    // Each "?" matches exactly one character of any kind, digit or letter.
    EXPECT_TRUE(MatchesFilePattern("Bio_(2012_11).bnf", pattern));
    EXPECT_TRUE(MatchesFilePattern("Bio_(abcd_ef).bnf", pattern));
    // A different case in the name or the extension fails, and one character too few or too many
    // fails.
    EXPECT_FALSE(MatchesFilePattern("bio_(2012_11).bnf", pattern));
    EXPECT_FALSE(MatchesFilePattern("Bio_(2012_1).bnf", pattern));
    EXPECT_FALSE(MatchesFilePattern("Bio_(2012_11).BNF", pattern));
    EXPECT_FALSE(MatchesFilePattern("Bio_(2012_111).bnf", pattern));
    EXPECT_EQ(BackupBaseName("/b/Biology.lnf"), "Biology");
    EXPECT_EQ(BackupBaseName("/b/Notes.pdb"), "Notes_palm_format");
    EXPECT_EQ(BackupBaseName("/b/Notes.PDB"), "Notes");
    // An empty path gives "Unnamed".
    EXPECT_EQ(BackupBaseName(""), "Unnamed");
}

// --- The Books Filter dialog and the book-tree popup ---

class BooksFilterTest : public BookFilesTest
{
protected:
    // Three books: "new" changed today, "mid" 100 days ago, "old" 300 days ago.
    Tm_BooksFilterFrm& Dialog()
    {
        // Ages of 0, 100 and 300 days let a date filter take "new" and "mid" but not "old".
        for (const auto& [name, days] :
             std::vector<std::pair<std::string, int>>{{"new", 0}, {"mid", 100}, {"old", 300}})
        {
            WriteBook(BookPath(name + ".lnf"), ThreeQuestions);
            Age(BookPath(name + ".lnf"), days);
        }
        Start();
        // Rereads the folder so the list carries the ages just set.
        Storage().ReloadBookList();
        return Probe().BooksFilterFrm();
    }
    static std::vector<std::string> Rows(Tm_BooksFilterFrm& dialog)
    {
        std::vector<std::string> rows;
        QTreeWidget* list = Named<QTreeWidget>(dialog, "m_pBooksListView");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back(list->topLevelItem(i)->text(0).toStdString());
        return rows;
    }
    static std::string Caption(Tm_BooksFilterFrm& dialog, int column)
    {
        return Named<QTreeWidget>(dialog, "m_pBooksListView")->headerItem()->text(column).toStdString();
    }
};

TEST_F(BooksFilterTest, ColumnClicksSortAndMarkTheCaption)
{
    Tm_BooksFilterFrm& dialog = Dialog();
    dialog.FormShow();
    // At first the list is sorted by name in ascending order, marked by "^ ".
    EXPECT_EQ(Caption(dialog, 0), "^ Book Name");
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"mid", "new", "old"}));
    // The first click on column 3 sorts by date with the oldest first, and moves the mark to that
    // caption.
    emit Named<QTreeWidget>(dialog, "m_pBooksListView")->header()->sectionClicked(3);
    EXPECT_EQ(Caption(dialog, 3), "^ Modify Date");
    EXPECT_EQ(Caption(dialog, 0), "Book Name");
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"old", "mid", "new"}));
    // A second click on the same column reverses the order, marked "v ", and is stored as m_SortUp
    // 0.
    emit Named<QTreeWidget>(dialog, "m_pBooksListView")->header()->sectionClicked(3);
    EXPECT_EQ(Caption(dialog, 3), "v Modify Date");
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"new", "mid", "old"}));
    EXPECT_EQ(Books().m_SortField, 3);
    EXPECT_EQ(Books().m_SortUp, 0);
    EXPECT_EQ(Books().m_bSortEnable, 1);
}

TEST_F(BooksFilterTest, FilterByModifyDateAndOffAgain)
{
    Tm_BooksFilterFrm& dialog = Dialog();
    dialog.FormShow();
    // Without the filter a choice of period is taken back.
    Named<QComboBox>(dialog, "m_pPeriodList")->setCurrentIndex(2);
    // With the filter off, the chosen period is set back to no selection.
    emit Named<QComboBox>(dialog, "m_pPeriodList")->activated(2);
    EXPECT_EQ(Named<QComboBox>(dialog, "m_pPeriodList")->currentIndex(), -1);
    EXPECT_EQ(Rows(dialog).size(), 3u);

    Named<QCheckBox>(dialog, "m_pEnableFilterChekBox")->setChecked(true);
    Named<QComboBox>(dialog, "m_pFilterList")->setCurrentIndex(2);
    Named<QComboBox>(dialog, "m_pPeriodList")->setCurrentIndex(8); // 120 days
    // Field 2 with period 8 keeps "mid" (100 days) and "new" (0 days), leaving out "old" (300
    // days).
    emit Named<QCheckBox>(dialog, "m_pEnableFilterChekBox")->clicked();
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"mid", "new"}));
    EXPECT_EQ(Books().m_FilterField, 2);
    EXPECT_EQ(Books().m_FilterPeriod, 8);

    Named<QCheckBox>(dialog, "m_pEnableFilterChekBox")->setChecked(false);
    emit Named<QCheckBox>(dialog, "m_pEnableFilterChekBox")->clicked();
    EXPECT_EQ(Books().m_bFilterEnable, 0);
    // Turning the filter off stores 255 in both field and period and clears both combo boxes.
    EXPECT_EQ(Books().m_FilterField, 255);
    EXPECT_EQ(Books().m_FilterPeriod, 255);
    EXPECT_EQ(Named<QComboBox>(dialog, "m_pFilterList")->currentIndex(), -1);
    EXPECT_EQ(Named<QComboBox>(dialog, "m_pPeriodList")->currentIndex(), -1);
    EXPECT_EQ(Rows(dialog).size(), 3u);
}

TEST_F(BooksFilterTest, StoredLongPeriodFiltersWithoutASelectedEntryAndMarksAreCleared)
{
    Tm_BooksFilterFrm& dialog = Dialog();
    Books().m_bFilterEnable = 1;
    Books().m_FilterField = 2;
    // Period 9 has no entry in the period list, so the combo box shows none. The filter still
    // leaves out "old".
    Books().m_FilterPeriod = 9; // 240 days
    // "old", opened during the run, is shown whatever the filter until the dialog opens.
    Books().SetAlwaysShown(Books().IndexOf(BookPath("old.lnf")), true);
    Books().ApplyFilter();
    // While "old" is shown whatever the filter, all three count as filtered in.
    EXPECT_EQ(Books().GetFilteredCount(), 3);
    dialog.FormShow();
    EXPECT_EQ(Named<QComboBox>(dialog, "m_pPeriodList")->currentIndex(), -1);
    EXPECT_EQ(Named<QComboBox>(dialog, "m_pFilterList")->currentIndex(), 2);
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"mid", "new"}));
    // Opening the dialog clears the always-shown mark, so the 300-day book drops out.
    EXPECT_FALSE(Books().GetBookInfo(Books().IndexOf(BookPath("old.lnf"))).AlwaysShown);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Books Filter");
}

TEST_F(BookFilesTest, TreePopupFoldersOpenAndCloseBooksCloseItAndSoDoesLeavingTheApplication)
{
    WriteBook(BookPath("Sub/a.lnf"), ThreeQuestions);
    Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Flash));
    TTreeViewPopupForm* popup = Probe().TreeViewPopupForm();
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::Popup));
    Probe().BookComboBox()->showPopup();
    ASSERT_TRUE(popup->isVisible());
    QTreeWidget* tree = popup->m_pTreeView;
    QTreeWidgetItem* folder = tree->findItems("Sub", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(folder, nullptr);
    // Kept so the click can be checked to flip the expansion either way.
    const bool expanded = folder->isExpanded();
    emit tree->itemClicked(folder, 0);
    EXPECT_NE(folder->isExpanded(), expanded);
    EXPECT_TRUE(popup->isVisible());

    // The application going inactive hides the popup.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(popup->isVisible());

    Probe().BookComboBox()->showPopup();
    QTreeWidgetItem* book = tree->findItems("a", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(book, nullptr);
    emit tree->itemClicked(book, 0);
    EXPECT_FALSE(popup->isVisible());
    // The chapters are checked only after pending events run, so the load that follows the book
    // click is counted.
    QApplication::processEvents();
    EXPECT_TRUE(Storage().IsCategoriesOnlyLoaded());
}

} // namespace
