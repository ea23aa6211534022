// The book storage's saves: Save and Save As by extension (the handheld database end to end through the
// storage), the overwrite question for a name the writer extends, backup copies with their names, folders
// and purge, and the deleted-items file.
#include "tests/model/DatastorageTestSupport.h"

#include "model/support/Registry.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <set>

using namespace lf::test;
namespace fs = std::filesystem;

namespace
{

using lf::test::PrintTo;

// 2012-03-03 14:05:09 (tests run as if the local zone were UTC).
constexpr std::int64_t kMarch3rd2012 = 1'330'783'509;
// The backup-name stamp of kMarch3rd2012, laid out as year_month_day_hour_minute_second with
// two-digit fields; tests that move the clock spell later stamps the same way.
const std::string kStamp = "2012_03_03_14_05_09";
// Compared verbatim against what the storage reports, so any change to the wording of this error
// breaks those checks.
const std::string kNoBackupFolder = "Can't create the backup folder. Please try a different location.";

// Captured sinks that also take errors and answer the overwrite question as the test says.
class AnsweringSinks : public CapturedSinks
{
public:
    // Every error is kept, so a test can check both the text and how many times it was shown.
    void ShowError(const std::string& text) override { errors.push_back(text); }
    // Each question is recorded and answered with the test's chosen reply, so a test can refuse or
    // accept an overwrite and then count the questions asked.
    bool ConfirmOverwrite(const std::string& question) override
    {
        questions.push_back(question);
        return answer;
    }

    std::vector<std::string> errors;
    std::vector<std::string> questions;
    // Starts as a refusal, so a test that never sets it cannot let an existing file be replaced.
    bool answer = false;
};

// Collects the plain names of the folder's direct entries, files and folders alike; the set sorts
// them, so comparisons do not depend on the order the directory yields them.
std::set<std::string> FileNamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Checks the eight bytes at offset 60. A file of 68 bytes or fewer is rejected before the
// substring is taken, so an empty or short file reads as "not a database" instead of throwing.
bool IsPalmDatabase(const std::string& path)
{
    const std::string bytes = ReadFile(path);
    return bytes.size() > 68 && bytes.substr(60, 8) == "FqaxDIDU";
}

// A storage wired to the capturing sinks and a pinned clock, plus three temporary folders: one for
// the books under test, one for the deleted-items file and one for backup copies.
class DatastorageSave : public ::testing::Test
{
protected:
    // The sinks are attached before any storage call so every question, error and status text is
    // captured. The clock is pinned so backup names carry kStamp.
    DatastorageSave()
    {
        storage.SetStatusBar(&sinks);
        storage.SetMessageSink(&sinks);
        storage.SetEventPump(&sinks);
        env.system.utcSeconds = kMarch3rd2012;
        env.prefs.m_BackupDirectory = backups.folder();
        // The deleted-items file of every handheld write goes to a folder of this test.
        WriteValueToRegistry2("DeleteQuestionList", books.file("Lernfold.del"));
    }
    // Clears the path set in the constructor so it cannot carry over into later tests.
    ~DatastorageSave() override { WriteValueToRegistry2("DeleteQuestionList", ""); }

    // A modified book of three multiple-choice questions in two chapters and Unfiled, and a true/false
    // question the handheld format cannot carry.
    void FillBook()
    {
        CItemsArray2& items = *storage.GetItemsPtr2();
        BookBuilder book(items);
        book.chapter("Biology")
            .multipleChoice("Which organelle makes energy?", {"Mitochondrion", "Nucleus", "Ribosome"}, 0)
            .layer("1.1");
        CBaseItem* first = book.last();
        first->SetID(4711);
        first->SetKeywords("cell");
        first->SetGeneralFeedback("It burns sugar.");
        // Marks the third answer correct as well, so the first question carries two correct marks
        // and reads back as "1", "0", "1".
        AnswerOf(first, 2)->Correct = "1";
        book.chapter("Chemistry").multipleChoice("Symbol of gold?", {"Au", "Ag"}, 0).layer("2");
        book.unfiled().multipleChoice("Unfiled question", {"yes", "no"}, 1).layer("");
        // The true/false question comes last, at index 3, so the three questions that survive a
        // handheld write keep indices 0 to 2.
        book.trueFalse("The sky is blue", true);
        // Without this flag, Save would skip writing, and the tests could not tell whether a copy
        // clears it.
        items.SetModified(true);
    }

    // FillBook, saved as the open book's own listed file "Own.lnf", then changed again.
    std::string OwnBook()
    {
        FillBook();
        const std::string own = dir.file("Own.lnf");
        // Making it current records Own.lnf as the book's file and adds it to the book list, which
        // later checks compare against.
        EXPECT_TRUE(storage.SaveBookAs(own, true));
        EXPECT_EQ(storage.GetFileName(), own);
        // The successful save cleared the flag, so it is set again to start every test with
        // unsaved changes.
        storage.GetItemsPtr2()->SetModified(true);
        return own;
    }

    BookEnvironment env;
    TempDir dir;
    TempDir books;
    TempDir backups;
    AnsweringSinks sinks;
    // Declared last, so env (whose prefs it is built from) and the sinks it points to are
    // constructed before it and destroyed after it.
    CDataStorage storage{env.prefs};
};

// --- The handheld database through the storage ---

TEST_F(DatastorageSave, PalmBookSavedAsAndOpenedKeepsQuestionsAnswersChaptersAndCorrectMarks)
{
    const std::string own = OwnBook();
    const int listed = storage.GetBookList()->GetCount();
    const std::string pdb = dir.file("Science.pdb");
    // Passed false, and in any case a handheld copy never becomes current, as the checks below
    // require.
    ASSERT_TRUE(storage.SaveBookAs(pdb, false));

    // A handheld copy is not the book's file: name, list entry and unsaved changes stay.
    EXPECT_TRUE(IsPalmDatabase(pdb));
    EXPECT_EQ(storage.GetFileName(), own);
    EXPECT_EQ(storage.GetBookList()->GetCount(), listed);
    EXPECT_TRUE(storage.GetItemsPtr2()->IsModified());
    // The handheld write also produces the deleted-items file named in the registry; for this book
    // it holds exactly four zero bytes.
    EXPECT_EQ(ReadFile(books.file("Lernfold.del")), std::string(4, '\0'));

    storage.CloseBook();
    // Reopening replaces the book in memory, so everything checked below comes from the file
    // alone.
    ASSERT_TRUE(storage.OpenBook(pdb));
    EXPECT_TRUE(storage.IsBookLoaded(&pdb));
    const CItemsArray2& read = *storage.GetItemsPtr2();
    EXPECT_FALSE(read.IsModified());
    // The file reads back with a Trash chapter right after Unfiled, ahead of the book's own
    // chapters.
    EXPECT_EQ(ChapterNames(read), (std::vector<std::string>{"Unfiled", "Trash", "Biology", "Chemistry"}));
    ASSERT_EQ(read.GetCount(), 3) << "the true/false question is not carried";
    CBaseItem* q = read.GetItem(0);
    EXPECT_EQ(q->GetID(), 4711);
    EXPECT_EQ(q->GetQuestionText(), "Which organelle makes energy?");
    EXPECT_EQ(q->GetKeywords(), "cell");
    EXPECT_EQ(q->GetGeneralFeedback(), "It burns sugar.");
    EXPECT_EQ(q->GetLayersStr(), "1.1");
    EXPECT_EQ(read.GetCategoryName(q->GetCategoryID()), "Biology");
    ASSERT_EQ(q->GetAnswerCount(), 3);
    // Mitochondrion is correct from the builder's index 0, and Ribosome from the mark FillBook
    // set; Nucleus stays "0".
    const char* expected[][2] = {{"Mitochondrion", "1"}, {"Nucleus", "0"}, {"Ribosome", "1"}};
    for (std::int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(AnswerOf(q, i)->AnswerText, expected[i][0]);
        EXPECT_EQ(AnswerOf(q, i)->Correct, expected[i][1]);
    }
    EXPECT_EQ(read.GetCategoryName(read.GetItem(1)->GetCategoryID()), "Chemistry");
    // The unfiled question comes back with category ID 0.
    EXPECT_EQ(read.GetItem(2)->GetCategoryID(), 0);
    // Its second answer is still the correct one, as built with index 1.
    EXPECT_EQ(AnswerOf(read.GetItem(2), 1)->Correct, "1");
}

TEST_F(DatastorageSave, BrokenPalmFileIsRefusedAndTheOpenBookStaysAsItWas)
{
    const std::string own = OwnBook();
    const std::string pdb = dir.file("Broken.pdb");
    ASSERT_TRUE(storage.SaveBookAs(pdb, false));
    std::string bytes = ReadFile(pdb);
    // Assembles a big-endian 32-bit value from bytes 78 to 81 and uses it as the offset where the
    // first record starts.
    const std::size_t firstRecord =
        (static_cast<unsigned char>(bytes[78]) << 24) | (static_cast<unsigned char>(bytes[79]) << 16) |
        (static_cast<unsigned char>(bytes[80]) << 8) | static_cast<unsigned char>(bytes[81]);
    bytes[firstRecord + 38] = 0;
    bytes[firstRecord + 39] = 16; // category index outside 0 to 15
    WriteFile(pdb, bytes);

    // The failed open leaves the earlier book in memory: its four questions including the
    // true/false one, its three chapters with no Trash, and its file name. IsBookLoaded still
    // reports false.
    EXPECT_FALSE(storage.OpenBook(pdb));
    // The failure goes only to the log; no warning reaches the sink.
    EXPECT_NE(env.LogText().find("SQaxStruct::decompressQAX - Category ERROR Cat = 16"), std::string::npos);
    EXPECT_TRUE(sinks.warnings.empty());
    EXPECT_FALSE(storage.IsBookLoaded());
    EXPECT_EQ(storage.GetFileName(), own);
    const CItemsArray2& items = *storage.GetItemsPtr2();
    ASSERT_EQ(items.GetCount(), 4);
    EXPECT_EQ(items.GetItem(0)->GetQuestionText(), "Which organelle makes energy?");
    EXPECT_EQ(items.GetItem(3)->GetQuestionType(), EQuestionType::qtTrueFalse);
    EXPECT_EQ(ChapterNames(items), (std::vector<std::string>{"Unfiled", "Biology", "Chemistry"}));
}

TEST_F(DatastorageSave, AppendedPalmBookGetsChapterIDsAboveTheOpenBooksHighest)
{
    auto source = BookBuilder().chapter("Genetics").multipleChoice("DNA?", {"yes"}, 0).build();
    const std::string pdb = dir.file("Genetics.pdb");
    // Writes the source directly with the given type string, bypassing Save As, so the file holds
    // just the Genetics chapter and its question.
    ASSERT_TRUE(storage.SavePDB(pdb, source.get(), "Fqax"));

    FillBook(); // chapters 1 and 2
    // The open book's highest chapter ID is 2, so the file's chapters move up by two: its Trash
    // becomes 3 and Genetics becomes 4. The checks below trace both.
    ASSERT_TRUE(storage.AppendBook(pdb));
    const CItemsArray2& items = *storage.GetItemsPtr2();
    ASSERT_EQ(items.GetCount(), 5);
    CBaseItem* appended = items.GetItem(4);
    EXPECT_EQ(appended->GetQuestionText(), "DNA?");
    EXPECT_EQ(appended->GetCategoryID(), 2 + 2);
    EXPECT_EQ(items.GetCategoryName(2 + 1), "Trash");
    EXPECT_EQ(items.GetCategoryName(2 + 2), "Genetics");
}

TEST_F(DatastorageSave, TheStoragesRecordImageCarriesTheDeletedItemsListAndStaysEmpty)
{
    // Checked before any book exists: both calls give the same result.
    EXPECT_EQ(storage.GetItemsPtr()->GetDelQuestionList(), storage.GetDelQuestionList());
    OwnBook();
    ASSERT_TRUE(storage.SaveBookAs(dir.file("Copy.pdb"), false));
    // After a handheld save this image holds no items, so the save does not leave a copy of the
    // book in it.
    EXPECT_EQ(storage.GetItemsPtr()->GetCount(), 0);
}

// --- Save ---

TEST_F(DatastorageSave, SavingWritesOnlyAChangedBookOrOneWhoseFileIsMissing)
{
    const std::string own = OwnBook();
    storage.GetItemsPtr2()->SetModified(false);
    // Overwrites the file with a marker, so any write by SaveBook would show.
    WriteFile(own, "sentinel");
    // Returns true even though nothing is written.
    EXPECT_TRUE(storage.SaveBook());
    EXPECT_EQ(ReadFile(own), "sentinel") << "an unchanged book whose file exists is not written";

    storage.GetItemsPtr2()->SetModified(true);
    EXPECT_TRUE(storage.SaveBook());
    EXPECT_TRUE(CDataStorage::IsXmlRoot(own, "Lernfold"));
    EXPECT_FALSE(storage.GetItemsPtr2()->IsModified());

    // Once the file is removed, SaveBook writes again even though the previous save cleared the
    // changed flag.
    fs::remove(own);
    EXPECT_TRUE(storage.SaveBook());
    EXPECT_TRUE(CDataStorage::IsXmlRoot(own, "Lernfold")) << "a missing file is written again";
}

TEST_F(DatastorageSave, SavingABookWithoutAFileFails)
{
    // NewBook leaves the book without a file name, so SaveBook has nowhere to write. It fails and
    // the folder stays empty.
    storage.NewBook();
    storage.GetItemsPtr2()->SetModified(true);
    EXPECT_FALSE(storage.SaveBook());
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// --- Save As by extension ---

enum class EWritten
{
    Nothing,
    Native,
    Palm
};

struct SSaveAsCase
{
    const char* name;
    // The name passed to SaveBookAs, inside the test folder, before any extension the writer adds.
    std::string fileName;
    bool makeCurrent;
    bool result;
    std::string written; // the file that appears, "" for none
    EWritten format;
    // Whether GetFileName should then be the written file; otherwise it must still be Own.lnf.
    bool becomesCurrent;
    // Whether the written name should join the book list, which raises its count by one.
    bool listed;
};

// Lets gtest print only the case name when a check fails, instead of a byte dump of the struct.
void PrintTo(const SSaveAsCase& c, std::ostream* os)
{
    *os << c.name;
}

class DatastorageSaveAs : public DatastorageSave, public ::testing::WithParamInterface<SSaveAsCase>
{
};

TEST_P(DatastorageSaveAs, WritesTheFormatOfTheExtensionAndRecordsTheWrittenName)
{
    const SSaveAsCase& c = GetParam();
    const std::string own = OwnBook();
    const int listed = storage.GetBookList()->GetCount();

    EXPECT_EQ(storage.SaveBookAs(dir.file(c.fileName), c.makeCurrent), c.result);

    // Own.lnf is always present, and only the written file may join it, so any stray file, such as
    // the unextended name, fails this check.
    std::set<std::string> files = {"Own.lnf"};
    if (!c.written.empty())
        files.insert(c.written);
    EXPECT_EQ(FileNamesIn(dir.path()), files);
    // When nothing is written, this is just the folder path, but neither format check below runs
    // and the list check expects it absent.
    const std::string written = dir.file(c.written);
    if (c.format == EWritten::Native)
    {
        EXPECT_TRUE(CDataStorage::IsXmlRoot(written, "Lernfold"));
    }
    if (c.format == EWritten::Palm)
    {
        EXPECT_TRUE(IsPalmDatabase(written));
    }

    EXPECT_EQ(storage.GetFileName(), c.becomesCurrent ? written : own);
    EXPECT_EQ(storage.GetBookList()->Contains(written), c.listed);
    // When the writer appended ".lnf", the name as chosen must not appear in the list as well.
    EXPECT_FALSE(storage.GetBookList()->Contains(dir.file(c.fileName)) && c.fileName != c.written)
        << "the name before the writer's extension is never listed";
    EXPECT_EQ(storage.GetBookList()->GetCount(), listed + (c.listed ? 1 : 0));
    // In every case the index points at the entry of the current file name, so a copy that does
    // not become current leaves it on Own.lnf.
    EXPECT_EQ(storage.GetCurrentBookIndex(), storage.GetBookList()->IndexOf(storage.GetFileName()));
    EXPECT_GE(storage.GetCurrentBookIndex(), 0);
    // Only a native write clears the changes: the other formats are copies.
    EXPECT_EQ(storage.GetItemsPtr2()->IsModified(), c.format != EWritten::Native);
}

// ".lnf" in any case is kept, any other extension gets ".lnf" appended, ".pdb" is written as
// given, ".lnf3" is written in the handheld format with ".lnf" appended, and ".lnf2" fails with no
// file. The longest cases use 251 characters plus a 4-character extension, 255 in all.
INSTANTIATE_TEST_SUITE_P(
    Extensions, DatastorageSaveAs,
    ::testing::Values(
        SSaveAsCase{"NativeMadeCurrent", "Bio.lnf", true, true, "Bio.lnf", EWritten::Native, true, true},
        SSaveAsCase{"NativeNotMadeCurrent", "Bio.lnf", false, true, "Bio.lnf", EWritten::Native, false, true},
        SSaveAsCase{"UpperCaseLnfKept", "Bio.LNF", true, true, "Bio.LNF", EWritten::Native, true, true},
        SSaveAsCase{"OtherExtensionGetsLnf", "notes.txt", true, true, "notes.txt.lnf", EWritten::Native, true,
                    true},
        SSaveAsCase{"PdbLeavesTheBook", "Chem.pdb", true, true, "Chem.pdb", EWritten::Palm, false, false},
        SSaveAsCase{"Lnf3IsPalmWithLnfAppended", "Chem.lnf3", true, true, "Chem.lnf3.lnf", EWritten::Palm,
                    false, false},
        SSaveAsCase{"Lnf3AnyCase", "Chem.LNF3", true, true, "Chem.LNF3.lnf", EWritten::Palm, false, false},
        SSaveAsCase{"Lnf2ReaderBookNotAvailable", "Chem.lnf2", true, false, "", EWritten::Nothing, false,
                    false},
        // The longest name a folder takes (255 bytes) is written in every format.
        SSaveAsCase{"NativeOfTheLongestName", std::string(251, 'b') + ".lnf", true, true,
                    std::string(251, 'b') + ".lnf", EWritten::Native, true, true},
        SSaveAsCase{"PalmOfTheLongestName", std::string(251, 'c') + ".pdb", true, true,
                    std::string(251, 'c') + ".pdb", EWritten::Palm, false, false}),
    [](const ::testing::TestParamInfo<SSaveAsCase>& info) { return info.param.name; });

TEST_F(DatastorageSave, SaveAsAsksBeforeReplacingAnotherFileUnderTheWrittenName)
{
    const std::string own = OwnBook();
    // The name written is "notes.txt" plus ".lnf", so the question must name that file, not the
    // one chosen.
    const std::string written = dir.file("notes.txt.lnf");
    WriteFile(written, "someone else's book");

    sinks.answer = false;
    EXPECT_FALSE(storage.SaveBookAs(dir.file("notes.txt"), true));
    // This flag marks a refused overwrite, as opposed to a failed write, which leaves it clear
    // (see AFailedSaveAsChangesNothing).
    EXPECT_TRUE(storage.IsSaveDeclined());
    EXPECT_EQ(sinks.questions,
              (std::vector<std::string>{"File \"" + written + "\" exists. Overwrite the file?"}));
    EXPECT_EQ(ReadFile(written), "someone else's book");
    EXPECT_EQ(storage.GetFileName(), own);
    EXPECT_FALSE(storage.GetBookList()->Contains(written));
    EXPECT_TRUE(storage.GetItemsPtr2()->IsModified());

    // The handheld writer extends ".lnf3" names the same way.
    WriteFile(dir.file("Chem.lnf3.lnf"), "kept");
    // The second refusal asks again, bringing the total to two questions.
    EXPECT_FALSE(storage.SaveBookAs(dir.file("Chem.lnf3"), false));
    EXPECT_EQ(ReadFile(dir.file("Chem.lnf3.lnf")), "kept");
    EXPECT_EQ(sinks.questions.size(), 2u);

    sinks.answer = true;
    // Accepting replaces the foreign file with the native book and makes it current under the
    // extended name.
    EXPECT_TRUE(storage.SaveBookAs(dir.file("notes.txt"), true));
    EXPECT_FALSE(storage.IsSaveDeclined());
    EXPECT_TRUE(CDataStorage::IsXmlRoot(written, "Lernfold"));
    EXPECT_EQ(storage.GetFileName(), written);
}

// Whatever the format, an existing file is replaced only after one question that names it as written.
TEST_F(DatastorageSave, SaveAsAsksOnceAboutTheExistingFileOfEveryFormat)
{
    OwnBook();
    // Each pair gives the name chosen and the name the writer would use. The question is expected
    // even for ".lnf2", which otherwise fails without writing.
    const struct
    {
        const char* chosen;
        const char* written;
    } cases[] = {{"Bio.lnf", "Bio.lnf"},
                 {"notes.txt", "notes.txt.lnf"},
                 {"Chem.pdb", "Chem.pdb"},
                 {"Chem.lnf3", "Chem.lnf3.lnf"},
                 {"Chem.lnf2", "Chem.lnf2"}};
    sinks.answer = false;
    for (const auto& c : cases)
    {
        const std::string written = dir.file(c.written);
        WriteFile(written, "old");
        // Cleared each round, so the check below proves exactly one question per format.
        sinks.questions.clear();
        EXPECT_FALSE(storage.SaveBookAs(dir.file(c.chosen), true)) << c.chosen;
        EXPECT_TRUE(storage.IsSaveDeclined()) << c.chosen;
        EXPECT_EQ(sinks.questions,
                  (std::vector<std::string>{"File \"" + written + "\" exists. Overwrite the file?"}))
            << c.chosen;
        EXPECT_EQ(ReadFile(written), "old") << c.chosen;
    }
    sinks.answer = true;
    EXPECT_TRUE(storage.SaveBookAs(dir.file("Bio.lnf"), true));
    EXPECT_TRUE(CDataStorage::IsXmlRoot(dir.file("Bio.lnf"), "Lernfold"));
}

TEST_F(DatastorageSave, ASinkThatCannotAskNeverLetsAFileBeOverwritten)
{
    // Only ShowWarning is supplied, so the overwrite question is left to whatever IMessageSink
    // itself provides. The save must still be refused and the file kept.
    class WarningsOnly : public IMessageSink
    {
    public:
        void ShowWarning(const std::string&) override {}
    } sink;
    storage.SetMessageSink(&sink);
    OwnBook();
    WriteFile(dir.file("notes.txt.lnf"), "keep");
    EXPECT_FALSE(storage.SaveBookAs(dir.file("notes.txt"), true));
    EXPECT_EQ(ReadFile(dir.file("notes.txt.lnf")), "keep");
}

TEST_F(DatastorageSave, AFailedSaveAsChangesNothing)
{
    const std::string own = OwnBook();
    const int listed = storage.GetBookList()->GetCount();
    const std::int32_t index = storage.GetCurrentBookIndex();

    // Three kinds of failure: a missing folder for a native write, a missing folder for a handheld
    // write, and a name that is too short.
    EXPECT_FALSE(storage.SaveBookAs(dir.file("no/such/folder/Bio.lnf"), true));
    EXPECT_FALSE(storage.SaveBookAs(dir.file("no/such/folder/Bio.pdb"), false));
    EXPECT_FALSE(storage.SaveBookAs("b.ln", true)) << "a name under five characters";
    // None of these asked a question, so the declined flag stays clear.
    EXPECT_FALSE(storage.IsSaveDeclined());

    EXPECT_EQ(storage.GetFileName(), own);
    EXPECT_EQ(storage.GetCurrentBookIndex(), index);
    EXPECT_EQ(storage.GetBookList()->GetCount(), listed);
    EXPECT_TRUE(storage.GetItemsPtr2()->IsModified());
    // The short relative name is checked in the working folder, with and without ".lnf", to show
    // nothing was written there either.
    EXPECT_FALSE(fs::exists("b.ln"));
    EXPECT_FALSE(fs::exists("b.ln.lnf"));
}

TEST_F(DatastorageSave, SaveAsToTheUnchangedOwnFileWritesNothing)
{
    const std::string own = OwnBook();
    storage.GetItemsPtr2()->SetModified(false);
    WriteFile(own, "sentinel");
    // Same file and no changes: the call reports success, as SaveBook does, without touching the
    // file.
    EXPECT_TRUE(storage.SaveBookAs(own, true));
    EXPECT_EQ(ReadFile(own), "sentinel");
}

// --- Backup copies ---

struct SBackupNameCase
{
    const char* name;
    std::string bookFile; // "" for a book without a file
    std::string backup;
};

void PrintTo(const SBackupNameCase& c, std::ostream* os)
{
    *os << c.name;
}

class DatastorageBackupName : public DatastorageSave, public ::testing::WithParamInterface<SBackupNameCase>
{
};

TEST_P(DatastorageBackupName, FollowsTheBookNameAndTheLocalTime)
{
    const SBackupNameCase& c = GetParam();
    // An empty name stands for a book without a file. NewBook gives it the name "Unnamed" in the
    // backup.
    if (c.bookFile.empty())
        storage.NewBook();
    else
        ASSERT_TRUE(storage.OpenBook(dir.file(c.bookFile))); // a missing file: a new book under that name
    storage.GetItemsPtr2()->SetModified(true);

    // Here the copy lands in the preferences' backup folder, named from the book's file with the
    // pinned stamp.
    ASSERT_TRUE(storage.MakeBackup());
    EXPECT_EQ(FileNamesIn(backups.path()), std::set<std::string>{c.backup});
    EXPECT_TRUE(CDataStorage::IsXmlRoot(backups.file(c.backup), "Lernfold"));
    // A backup is not a save, so the unsaved changes remain.
    EXPECT_TRUE(storage.GetItemsPtr2()->IsModified());
    EXPECT_TRUE(fs::is_empty(dir.path())) << "the book's own file is not written";
}

// The name drops the last four characters of the book's file name and adds "_(" stamp ").bnf". For
// example, "notes.lnf3" loses "lnf3", giving "notes._(2012_03_03_14_05_09).bnf". A lower-case
// ".pdb" also adds "_palm_format", and ".PDB" does not.
INSTANTIATE_TEST_SUITE_P(
    Names, DatastorageBackupName,
    ::testing::Values(SBackupNameCase{"NativeBook", "Biology.lnf", "Biology_(" + kStamp + ").bnf"},
                      SBackupNameCase{"PalmBook", "Chem.pdb", "Chem_palm_format_(" + kStamp + ").bnf"},
                      SBackupNameCase{"PalmTestIsCaseSensitive", "Chem.PDB", "Chem_(" + kStamp + ").bnf"},
                      SBackupNameCase{"BookWithoutAFile", "", "Unnamed_(" + kStamp + ").bnf"},
                      SBackupNameCase{"LastFourCharactersCut", "notes.lnf3", "notes._(" + kStamp + ").bnf"}),
    [](const ::testing::TestParamInfo<SBackupNameCase>& info) { return info.param.name; });

TEST_F(DatastorageSave, BackupOfAListedBookGoesIntoTheTempFolderBesideIt)
{
    const std::string own = OwnBook();
    const std::string before = ReadFile(own);
    ASSERT_GE(storage.GetCurrentBookIndex(), 0);

    storage.GetItemsPtr2()->SetModified(true);
    sinks.statusTexts.clear();
    ASSERT_TRUE(storage.MakeBackup());
    // The copy goes into a "Temp" folder beside the listed book and is named from "Own".
    const std::string copy = dir.file("Temp/Own_(" + kStamp + ").bnf");
    EXPECT_TRUE(CDataStorage::IsXmlRoot(copy, "Lernfold"));
    // The book's own file is left exactly as it was.
    EXPECT_EQ(ReadFile(own), before);
    EXPECT_TRUE(fs::is_empty(backups.path()));
    // The copy is not the book: nothing says the book was saved, and it still waits to be.
    EXPECT_TRUE(sinks.statusTexts.empty());
    EXPECT_TRUE(storage.GetItemsPtr2()->IsModified());
}

TEST_F(DatastorageSave, BackupFolderThatCannotBeCreatedGivesOneErrorAndNoCopy)
{
    // A plain file sits where a folder must go, so "plain-file/Backups" cannot be created.
    WriteFile(dir.file("plain-file"), "x");
    env.prefs.m_BackupDirectory = dir.file("plain-file") + "/Backups";
    storage.NewBook();

    std::string folder;
    // Three calls fail to get the folder, yet exactly two error messages are expected and the
    // folder never appears.
    EXPECT_FALSE(storage.GetBackupFolder(folder));
    EXPECT_FALSE(storage.MakeBackup());
    storage.PurgeBackups();
    EXPECT_EQ(sinks.errors, (std::vector<std::string>{kNoBackupFolder, kNoBackupFolder}));
    EXPECT_FALSE(fs::exists(dir.file("plain-file") + "/Backups"));
}

TEST_F(DatastorageSave, WithoutABackupFolderNoCopyIsMadeAndNothingIsShown)
{
    // An empty backup setting means no copy is made, and it is not treated as an error.
    env.prefs.m_BackupDirectory.clear();
    storage.NewBook();
    EXPECT_FALSE(storage.MakeBackup());
    EXPECT_TRUE(sinks.errors.empty());
}

TEST_F(DatastorageSave, MissingBackupFolderIsCreated)
{
    // Two levels of missing folders are created before the copy is written.
    env.prefs.m_BackupDirectory = backups.file("deeper/still");
    storage.NewBook();
    ASSERT_TRUE(storage.MakeBackup());
    EXPECT_TRUE(fs::exists(backups.file("deeper/still/Unnamed_(" + kStamp + ").bnf")));
}

TEST_F(DatastorageSave, ThirteenTimedCopiesLeaveTheTwelveNewest)
{
    ASSERT_TRUE(storage.OpenBook(dir.file("Bio.lnf")));
    std::vector<std::string> made;
    for (int i = 0; i < 13; ++i)
    {
        // Copies are 61 seconds apart, so each has its own stamp. For the last copy, i = 12 gives
        // 732 seconds, which is 12 min 12 s after 14:05:09, or 14:17:21.
        env.system.utcSeconds = kMarch3rd2012 + 61 * i;
        ASSERT_TRUE(storage.MakeBackup());
        // Purging after each copy keeps at most twelve. Stamps sort by time, so the set's last
        // name is always the newest copy.
        storage.PurgeBackups();
        made.push_back(FileNamesIn(backups.path()).empty() ? "" : *FileNamesIn(backups.path()).rbegin());
    }
    const std::set<std::string> left = FileNamesIn(backups.path());
    // Only the first copy is gone, removed when the thirteenth arrived.
    EXPECT_EQ(left, std::set<std::string>(made.begin() + 1, made.end()));
    EXPECT_EQ(made.front(), "Bio_(" + kStamp + ").bnf");
    EXPECT_EQ(*left.rbegin(), "Bio_(2012_03_03_14_17_21).bnf");
}

// Two copies in one second (the timed copy, then the one written just before that copy is restored): the
// second copy takes the next free second and the first keeps what it held.
TEST_F(DatastorageSave, ACopyInTheSameSecondNeverReplacesTheEarlierOne)
{
    ASSERT_TRUE(storage.OpenBook(dir.file("Bio.lnf")));
    ASSERT_TRUE(storage.MakeBackup());
    const std::string first = backups.file("Bio_(" + kStamp + ").bnf");
    const std::string held = ReadFile(first);
    // Adds a question so that later copies differ from the first one.
    storage.GetItemsPtr2()->AddNewItem(EQuestionType::qtTrueFalse, nullptr, -1, -1);
    // 14:05:09 is taken, so this copy becomes :10 and the next one :11.
    ASSERT_TRUE(storage.MakeBackup());
    ASSERT_TRUE(storage.MakeBackup());
    EXPECT_EQ(FileNamesIn(backups.path()),
              (std::set<std::string>{"Bio_(" + kStamp + ").bnf", "Bio_(2012_03_03_14_05_10).bnf",
                                     "Bio_(2012_03_03_14_05_11).bnf"}));
    EXPECT_EQ(ReadFile(first), held);
    CDataStorage reader;
    // The :10 copy holds the changed book, with as many questions as the storage now has.
    ASSERT_TRUE(reader.OpenBook(backups.file("Bio_(2012_03_03_14_05_10).bnf"), false));
    EXPECT_EQ(reader.GetItemsPtr2()->GetCount(), storage.GetItemsPtr2()->GetCount());

    // With every second of the next minute taken, no copy is written and none is replaced.
    for (int second = 12; second < 60 + 9; ++second)
    {
        const int minute = 5 + second / 60;
        // Pads to two digits, so 5 becomes "05" and 12 stays "12".
        const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
        WriteFile(backups.file("Bio_(2012_03_03_14_" + two(minute) + "_" + two(second % 60) + ").bnf"),
                  "taken");
    }
    const std::size_t copies = FileNamesIn(backups.path()).size();
    // No free second is found, so the call fails and no existing copy is replaced.
    EXPECT_FALSE(storage.MakeBackup());
    EXPECT_EQ(FileNamesIn(backups.path()).size(), copies);
    EXPECT_EQ(ReadFile(first), held);
}

// Writes a file whose date lies minutesAgo in the past.
void WriteDated(const std::string& path, int minutesAgo)
{
    // The content is just a Lernfold root element, enough to look like a book file.
    WriteFile(path, "<Lernfold Version=\"1\"/>");
    // The date is set on the filesystem clock, separate from the storage's pinned clock, so purge
    // order here follows file dates, not stamps.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
}

std::string OldStamp(int i)
{
    // Builds a 2011 stamp whose seconds field is i padded to two digits: 5 gives
    // "2011_01_01_00_00_05", 99 gives "…_00_99".
    return std::string("2011_01_01_00_00_") + (i < 10 ? "0" : "") + std::to_string(i);
}

TEST_F(DatastorageSave, PurgeDeletesTheOldestByDateAndLeavesOtherFilesAlone)
{
    // Thirteen copies of this book; the one with the lowest stamp has the newest date.
    for (int i = 0; i < 13; ++i)
        WriteDated(backups.file("Bio_(" + OldStamp(i) + ").bnf"), i == 0 ? 1 : 100 - i);
    // Older files that are not copies of this book.
    const std::vector<std::string> others = {"Bio_palm_format_(" + OldStamp(1) + ").bnf",
                                             "Bi_(" + OldStamp(1) + ").bnf",
                                             "xBio_(" + OldStamp(1) + ").bnf",
                                             "Bio_(" + OldStamp(1) + ").bnf.old",
                                             "Bio_(2011-01-01-00-00-01).bnf",
                                             "Bio_(" + OldStamp(1) + ").BNF",
                                             "Bio_(short).bnf"};
    // Each name departs from the copy pattern in one way: a different base, extra letters, a
    // suffix, another stamp shape, upper-case extension, a non-stamp. Dated 1000 minutes ago, they
    // would be deleted first if they matched.
    for (const std::string& other : others)
        WriteDated(backups.file(other), 1000);
    // A folder under a matching name, older than everything at 2000 minutes, must survive because
    // only files count.
    fs::create_directory(backups.file("Bio_(" + OldStamp(99) + ").bnf"));
    fs::last_write_time(backups.file("Bio_(" + OldStamp(99) + ").bnf"),
                        fs::file_time_type::clock::now() - std::chrono::minutes(2000));

    ASSERT_TRUE(storage.OpenBook(dir.file("Bio.lnf")));
    // Thirteen old copies plus this one make fourteen, so purging to twelve removes the two
    // oldest.
    ASSERT_TRUE(storage.MakeBackup()); // the fourteenth copy
    storage.PurgeBackups();

    const std::set<std::string> left = FileNamesIn(backups.path());
    // Dates: copy 0 newest of the old ones, then 12, 11, ..., 1: copies 1 and 2 are the two oldest.
    EXPECT_FALSE(left.count("Bio_(" + OldStamp(1) + ").bnf"));
    EXPECT_FALSE(left.count("Bio_(" + OldStamp(2) + ").bnf"));
    EXPECT_TRUE(left.count("Bio_(" + OldStamp(0) + ").bnf"));
    EXPECT_TRUE(left.count("Bio_(" + OldStamp(3) + ").bnf"));
    EXPECT_TRUE(left.count("Bio_(" + kStamp + ").bnf"));
    for (const std::string& other : others)
        EXPECT_TRUE(left.count(other)) << other;
    EXPECT_TRUE(left.count("Bio_(" + OldStamp(99) + ").bnf")) << "folders are skipped";
    // Twelve copies, the seven other files and the folder remain.
    EXPECT_EQ(left.size(), 12u + others.size() + 1u);
}

struct SWildcardCase
{
    const char* name;
    std::string base;
};

void PrintTo(const SWildcardCase& c, std::ostream* os)
{
    *os << c.name;
}

class DatastoragePurgeWildcards : public DatastorageSave, public ::testing::WithParamInterface<SWildcardCase>
{
};

TEST_P(DatastoragePurgeWildcards, BookNameIsMatchedLiterally)
{
    // Every base contains wildcard characters that a pattern match would expand.
    const std::string base = GetParam().base;
    // Thirteen old copies of "Bio", which a wildcard match of the base name would select, and twelve of
    // this book.
    for (int i = 0; i < 13; ++i)
        WriteDated(backups.file("Bio_(" + OldStamp(i) + ").bnf"), 500 + i);
    // Twelve copies plus the new one make thirteen. Only the oldest, OldStamp(11) at 111 minutes,
    // should go.
    for (int i = 0; i < 12; ++i)
        WriteDated(backups.file(base + "_(" + OldStamp(i) + ").bnf"), 100 + i);

    // The file does not exist, so this opens a new book under that name.
    ASSERT_TRUE(storage.OpenBook(dir.file(base + ".lnf")));
    ASSERT_TRUE(storage.MakeBackup());
    storage.PurgeBackups();

    const std::set<std::string> left = FileNamesIn(backups.path());
    for (int i = 0; i < 13; ++i)
        EXPECT_TRUE(left.count("Bio_(" + OldStamp(i) + ").bnf")) << i;
    EXPECT_FALSE(left.count(base + "_(" + OldStamp(11) + ").bnf")) << "the oldest copy of this book";
    EXPECT_EQ(left.size(), 13u + 12u);
}

INSTANTIATE_TEST_SUITE_P(Names, DatastoragePurgeWildcards,
                         ::testing::Values(SWildcardCase{"QuestionMark", "B?o"},
                                           SWildcardCase{"TrailingStar", "B*"},
                                           SWildcardCase{"StarAlone", "*"}),
                         [](const ::testing::TestParamInfo<SWildcardCase>& info) { return info.param.name; });

// --- The deleted-items file ---

TEST_F(DatastorageSave, DeletedItemsFileWithoutARegistryValueGoesIntoTheBooksFolder)
{
    // An empty value makes the storage choose the path itself.
    WriteValueToRegistry2("DeleteQuestionList", "");
    env.prefs.SetBooksDirectory(books.path().string()); // no "/" at the end
    storage.SaveDeletedIDs();
    // Set back right after the call, so later steps no longer point at the books folder.
    env.prefs.SetBooksDirectory(env.logFolder.folder());

    // The expected path appends the name straight to folder(), so the storage must supply the
    // separator the setting lacked.
    const std::string expected = books.folder() + "Lernfold.del";
    // The chosen path is written back to the registry. The "?" fallback makes a missing value show
    // up in the comparison.
    EXPECT_EQ(ReadValueFromRegistry2("DeleteQuestionList", "?"), expected);
    EXPECT_EQ(ReadFile(expected), std::string(4, '\0'));
}

TEST_F(DatastorageSave, DeletedItemsFileGoesToTheTrimmedRegistryPath)
{
    const std::string path = dir.file("elsewhere.del");
    // Spaces and a tab around the path are trimmed before it is used.
    WriteValueToRegistry2("DeleteQuestionList", "  " + path + " \t");
    storage.SaveDeletedIDs();
    EXPECT_EQ(ReadFile(path), std::string(4, '\0'));
}

TEST_F(DatastorageSave, DeletedItemsFileInAMissingFolderIsOnlyLogged)
{
    const std::string path = dir.file("no/such/folder/Lernfold.del");
    WriteValueToRegistry2("DeleteQuestionList", path);
    // The write fails quietly: no error reaches the sinks, only a log line naming the path.
    storage.SaveDeletedIDs();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_NE(env.LogText().find(
                  "Can't save data to file for storage deleted ID. Error - File dont created! \n " + path),
              std::string::npos);
    // A handheld write that asked for it still succeeds.
    OwnBook();
    // The missing folder for the deleted-items file does not make the handheld write fail.
    EXPECT_TRUE(storage.SaveBookAs(dir.file("Still.pdb"), false));
}

} // namespace
