// The book storage: new, open (recognition by content), restore, append, close, the book list rescan and
// the search texts of a loaded book.
#include "tests/model/DatastorageTestSupport.h"

#include "platform/richtext/RichXml.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

using namespace lf::test;

namespace
{

using lf::test::PrintTo;

// The exact warning an open of a missing or empty file raises; the warnings sink is compared with
// it character for character, so the storage's wording and this text must change together.
const std::string kCorrupted = "ERROR. File is corrupted. Try to use the restore feature in Edit Phase.";

// Adds gtest's hooks to StorageFixture, whose members storage, dir, sinks, env and DataFile are
// used by every test below; each test starts from a fresh storage and an empty temporary folder.
class Datastorage : public ::testing::Test, public StorageFixture
{
protected:
    // Writes a small book with the given chapter names (IDs 1, 2, ...) and one essay per chapter.
    std::string WriteBook(const std::string& name, std::initializer_list<std::string> chapters)
    {
        // The book is built in its own items array, not in the storage's, so writing a file leaves
        // whatever the storage has loaded untouched.
        CItemsArray2 items;
        BookBuilder book(items);
        for (const std::string& chapter : chapters)
            book.chapter(chapter).essay("Q in " + chapter);
        const std::string path = dir.file(name);
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void; a failed save is reported and the path is still returned.
        EXPECT_TRUE(storage.SaveXML(path, &items, true, true));
        return path;
    }
};

TEST_F(Datastorage, NewBookHoldsOneMultipleChoiceQuestionWithoutAFile)
{
    // NewBook needs no file: the new book has an empty file name and index -1, which means it has
    // no entry in the book list.
    ASSERT_TRUE(storage.NewBook());
    CItemsArray2& items = *storage.GetItemsPtr2();
    ASSERT_EQ(items.GetCount(), 1);
    EXPECT_EQ(items.GetItem(0)->GetQuestionType(), EQuestionType::qtMultipleChoice);
    EXPECT_TRUE(storage.IsBookLoaded());
    EXPECT_EQ(storage.GetFileName(), "");
    EXPECT_EQ(storage.GetCurrentBookIndex(), -1);
    // Its first question came as a new question: the book is there to be saved.
    EXPECT_TRUE(items.IsModified());
}

TEST_F(Datastorage, SetCurrentModeHandsThePhaseToTheBookReadSigned)
{
    // Mode 3 reaches the book as eamEditMode; kNoMode reads back from the storage as 255 yet
    // reaches the book as eamNone, not as an unknown phase.
    storage.SetCurrentMode(3);
    EXPECT_EQ(storage.GetItemsPtr2()->GetCurrentMode(), eamEditMode);
    storage.SetCurrentMode(CDataStorage::kNoMode);
    EXPECT_EQ(storage.GetCurrentMode(), 255);
    EXPECT_EQ(storage.GetItemsPtr2()->GetCurrentMode(), eamNone);
}

// The bool parameter picks the unreadable case: false leaves the file absent, true creates it
// empty; both must behave the same.
class DatastorageUnreadable : public Datastorage, public ::testing::WithParamInterface<bool>
{
};

TEST_P(DatastorageUnreadable, OpeningAMissingOrEmptyFileWarnsOnceAndGivesAOneQuestionBook)
{
    const std::string path = dir.file("Lost.lnf");
    if (GetParam())
        WriteFile(path, "");
    // A stale index is set first so the test proves that opening resets it to -1 rather than
    // keeping it.
    storage.SetCurrentBookIndex(4);
    // The open still succeeds: an unreadable file gives a new one-question book under the
    // requested path, with exactly one warning.
    ASSERT_TRUE(storage.OpenBook(path));
    EXPECT_EQ(sinks.warnings, std::vector<std::string>{kCorrupted});
    EXPECT_EQ(storage.GetItemsPtr2()->GetCount(), 1);
    EXPECT_TRUE(storage.IsBookLoaded(&path));
    EXPECT_EQ(storage.GetCurrentBookIndex(), -1);
    // Saved under the requested name, it mends the file.
    EXPECT_TRUE(storage.GetItemsPtr2()->IsModified());
}

// Bool() runs the test twice, with false and with true.
INSTANTIATE_TEST_SUITE_P(MissingOrEmpty, DatastorageUnreadable, ::testing::Bool());

TEST_F(Datastorage, OpensANativeBookRecognisedByContentWhateverItsExtension)
{
    // The .pdb extension would suggest a handheld database, but the content is a native XML book,
    // and the content decides.
    const std::string path = WriteBook("Biology.pdb", {"Cells"});
    ASSERT_TRUE(storage.OpenBook(path));
    EXPECT_TRUE(storage.IsBookLoaded(&path));
    EXPECT_EQ(BookOrderNames(*storage.GetItemsPtr2()), "Q in Cells");
    // A book just read from disk is unmodified and raises no warning.
    EXPECT_FALSE(storage.GetItemsPtr2()->IsModified());
    EXPECT_TRUE(sinks.warnings.empty());
}

TEST_F(Datastorage, OpeningTheLoadedBookAgainKeepsItsUnsavedChanges)
{
    const std::string path = WriteBook("Bio.lnf", {"Cells"});
    // After the first open, a question is added in memory only; the two later opens of the same
    // path, full and chapters-only, must not reread the file and drop it.
    ASSERT_TRUE(storage.OpenBook(path));
    BookBuilder(*storage.GetItemsPtr2()).essay("Unsaved");
    ASSERT_TRUE(storage.OpenBook(path));
    ASSERT_TRUE(storage.OpenBook(path, true));
    EXPECT_EQ(BookOrderNames(*storage.GetItemsPtr2()), "Q in Cells,Unsaved");
}

TEST_F(Datastorage, OpeningForChaptersOnlySetsOnlyThatFlag)
{
    const std::string path = WriteBook("Bio.lnf", {"Cells", "Plants"});
    // A chapters-only open reads the chapters and none of the questions: two written chapters give
    // a category count of 3, where the single chapter of the failed-append test gives 2.
    ASSERT_TRUE(storage.OpenBook(path, true));
    EXPECT_TRUE(storage.IsCategoriesOnlyLoaded(&path));
    EXPECT_FALSE(storage.IsBookLoaded());
    EXPECT_EQ(storage.GetItemsPtr2()->GetCount(), 0);
    EXPECT_EQ(storage.GetItemsPtr2()->GetCategoryCount(), 3);
}

TEST_F(Datastorage, AFileThatIsNoNativeBookGoesToTheHandheldReaderAndFailsSilently)
{
    // The file does not exist yet, so this open raises the one kCorrupted warning and leaves a
    // loaded book, which the failed open below must unload.
    ASSERT_TRUE(storage.OpenBook(dir.file("Bio.lnf"))); // a new book under that name
    // not_xml.pdb is no native book, so it goes to LoadPDB, which fails without a further warning.
    EXPECT_FALSE(storage.OpenBook(DataFile("books/not_xml.pdb")));
    EXPECT_FALSE(storage.IsBookLoaded());
    EXPECT_FALSE(storage.IsCategoriesOnlyLoaded());
    EXPECT_EQ(sinks.warnings.size(), 1u); // only the one of the first open
    // This log line proves the handheld reader was tried.
    EXPECT_NE(env.LogText().find("CDataStorage::LoadPDB, File name - "), std::string::npos);
}

// An XML file that is no readable book is logged for what was read: not as a broken handheld database.
TEST_F(Datastorage, AnXmlFileThatIsNoReadableBookIsLoggedAsXml)
{
    const std::string quiz = dir.file("quiz.xml");
    // Well-formed XML whose root is not a book root, unlike damaged.lnf, which cannot be parsed at
    // all.
    lf::test::WriteFile(quiz, "<?xml version=\"1.0\"?>\n<quiz>\n</quiz>\n");
    // Each case pairs a file with the log text its failure must produce.
    const struct
    {
        std::string path;
        std::string logged;
    } cases[] = {
        {DataFile("books/damaged.lnf"), "CDataStorage::LoadXML - ERROR: the file is damaged, "},
        {quiz, "CDataStorage::LoadXML - ERROR: the file is no book, its root element is <quiz>"},
    };
    for (const auto& c : cases)
    {
        // Cleared per case so each case's status texts are compared on their own.
        sinks.statusTexts.clear();
        EXPECT_FALSE(storage.OpenBook(c.path)) << c.path;
        EXPECT_NE(env.LogText().find("CDataStorage::LoadXML, File name - " + c.path), std::string::npos);
        EXPECT_NE(env.LogText().find(c.logged), std::string::npos) << c.path;
        // The open failed: the status bar does not say the book was loaded.
        EXPECT_EQ(sinks.statusTexts, (std::vector<std::string>{"Start load book...", ""})) << c.path;
    }
    // Neither XML file was handed to the handheld reader, and neither failure warns the user.
    EXPECT_EQ(env.LogText().find("LoadPDB"), std::string::npos);
    EXPECT_TRUE(sinks.warnings.empty());
}

TEST_F(Datastorage, IsXmlRootComparesTheTopElementExactly)
{
    // A book with no chapters still has the Lernfold root; the match is case-sensitive, and a
    // non-XML or missing file gives false instead of an error.
    const std::string path = WriteBook("Bio.lnf", {});
    EXPECT_TRUE(CDataStorage::IsXmlRoot(path, "Lernfold"));
    EXPECT_FALSE(CDataStorage::IsXmlRoot(path, "lernfold"));
    EXPECT_FALSE(CDataStorage::IsXmlRoot(path, "Questions"));
    EXPECT_FALSE(CDataStorage::IsXmlRoot(DataFile("books/not_xml.pdb"), "Lernfold"));
    EXPECT_FALSE(CDataStorage::IsXmlRoot(dir.file("none.lnf"), "Lernfold"));
}

// A status bar that, the moment "Start load book..." shows, puts another book in place of the file being
// read: the book read afterwards tells whether the file was parsed after the text showed.
class SwapOnStartText : public IStatusTextSink
{
public:
    // m_File is the path being read and m_Replacement the book moved over it.
    SwapOnStartText(std::string file, std::string replacement)
        : m_File(std::move(file)), m_Replacement(std::move(replacement))
    {
    }
    void SetStatusText(const std::string& text) override
    {
        texts.push_back(text);
        // The swap happens only at the first "Start load book..." text; clearing m_Replacement
        // keeps later texts from renaming again.
        if (text == "Start load book..." && !m_Replacement.empty())
        {
            // std::filesystem::rename replaces the existing file, so the parser finds the
            // replacement's content under the original path.
            std::filesystem::rename(m_Replacement, m_File);
            m_Replacement.clear();
        }
    }
    std::vector<std::string> texts;

private:
    std::string m_File;
    std::string m_Replacement;
};

// A read operation with the name that gtest puts into the test's name.
struct SReadCase
{
    const char* name;
    std::function<bool(CDataStorage&, const std::string&)> read;
};

class DatastorageStartText : public Datastorage, public ::testing::WithParamInterface<SReadCase>
{
};

TEST_P(DatastorageStartText, ShowsBeforeTheFileIsParsed)
{
    // Two books that differ only in their chapter name, so the question names read back tell which
    // content was parsed.
    const std::string path = WriteBook("Book.lnf", {"Parsed before"});
    const std::string replacement = WriteBook("Other.lnf", {"Parsed after"});
    // Gives every read operation the same loaded book to start from.
    storage.NewBook();
    SwapOnStartText status(path, replacement);
    storage.SetStatusBar(&status);
    EXPECT_TRUE(GetParam().read(storage, path));
    const std::string names = BookOrderNames(*storage.GetItemsPtr2());
    EXPECT_NE(names.find("Q in Parsed after"), std::string::npos) << names;
    EXPECT_EQ(names.find("Q in Parsed before"), std::string::npos) << names;
    // Exactly these two texts in this order; "Book loaded." marks success.
    EXPECT_EQ(status.texts, (std::vector<std::string>{"Start load book...", "Book loaded."}));
    // Points the storage back at the fixture's sink, since status is a local about to be
    // destroyed.
    storage.SetStatusBar(&sinks);
}

// The fourth argument names each instance after its parameter, as in
// Reads/DatastorageStartText.ShowsBeforeTheFileIsParsed/Open.
INSTANTIATE_TEST_SUITE_P(
    Reads, DatastorageStartText,
    ::testing::Values(
        SReadCase{"Open", [](CDataStorage& s, const std::string& f) { return s.OpenBook(f); }},
        SReadCase{"Restore", [](CDataStorage& s, const std::string& f) { return s.RestoreBook(f); }},
        SReadCase{"Append", [](CDataStorage& s, const std::string& f) { return s.AppendBook(f); }}),
    [](const ::testing::TestParamInfo<SReadCase>& info) { return std::string(info.param.name); });

TEST_F(Datastorage, RestoringABackupAfterACloseTakesTheClosedBooksNameAndIsModified)
{
    const std::string book = WriteBook("Bio.lnf", {"Cells"});
    const std::string backup = WriteBook("Bio_(2024_03_05_14_07_09).bnf", {"Plants"});
    ASSERT_TRUE(storage.OpenBook(book));
    storage.SetCurrentMode(3);
    // Closing clears the file name and the phase but keeps the closed book's path as the previous
    // file name.
    storage.CloseBook();
    EXPECT_EQ(storage.GetFileName(), "");
    EXPECT_EQ(storage.GetPrevFileName(), book);
    EXPECT_EQ(storage.GetCurrentMode(), CDataStorage::kNoMode);
    EXPECT_FALSE(storage.IsBookLoaded());

    // A restore after a close takes the previous file name, not the backup's, and marks the book
    // modified, so saving writes the backup's content under the book's own name.
    ASSERT_TRUE(storage.RestoreBook(backup));
    EXPECT_EQ(storage.GetFileName(), book);
    EXPECT_TRUE(storage.GetItemsPtr2()->IsModified());
    EXPECT_EQ(BookOrderNames(*storage.GetItemsPtr2()), "Q in Plants");
}

TEST_F(Datastorage, RestoringAnEmptyBackupWarns)
{
    // An empty backup gets its own warning, not kCorrupted; the restore fails and nothing is
    // loaded.
    WriteFile(dir.file("empty.bnf"), "");
    EXPECT_FALSE(storage.RestoreBook(dir.file("empty.bnf")));
    EXPECT_EQ(sinks.warnings,
              std::vector<std::string>{"ERROR. The backup file is empty. Try to use a different one."});
    EXPECT_FALSE(storage.IsBookLoaded());
}

TEST_F(Datastorage, AppendingMovesChaptersAndTheirParentsPastTheHighestChapterAndMarksTheBookModified)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    const std::string path = WriteBook("Open.lnf", {"A", "B", "C", "D", "E"});
    ASSERT_TRUE(storage.OpenBook(path));
    // The open book's chapters A to E hold IDs 1 to 5; the appended chapters must take IDs from 6
    // upward.
    ASSERT_TRUE(storage.AppendBook(DataFile("books/merge_source.lnf")));

    EXPECT_TRUE(storage.IsBookLoaded(&path));
    EXPECT_TRUE(items.IsModified());
    SCategoryInfo cells;
    SCategoryInfo organelles;
    // Cells lands at 6 and Organelles at 7, and Organelles' parent is renumbered with it from its
    // old ID to 6; Unfiled stays at 0.
    ASSERT_TRUE(items.GetCategoryInfo(6, cells));
    ASSERT_TRUE(items.GetCategoryInfo(7, organelles));
    EXPECT_EQ(cells.Name, "Cells");
    EXPECT_EQ(cells.Parent, -1);
    EXPECT_EQ(organelles.Name, "Organelles");
    EXPECT_EQ(organelles.Parent, 6);
    EXPECT_EQ(items.GetCategoryName(0), "Unfiled");

    EXPECT_EQ(FindByName(items, "InUnfiled")->GetCategoryID(), 0);
    EXPECT_EQ(FindByName(items, "InCells")->GetCategoryID(), 6);
    EXPECT_EQ(FindByName(items, "InOrganelles")->GetCategoryID(), 7);
    // A trashed question keeps the Trash ID rather than being renumbered like a chapter.
    EXPECT_EQ(FindByName(items, "InTrash")->GetCategoryID(), kTrashCategoryID);
    // 9 questions: the 5 essays of the open book plus the 4 appended questions named above.
    EXPECT_EQ(items.GetCount(), 9);
}

TEST_F(Datastorage, AFailedAppendLeavesTheOpenBookLoadedAndUnchanged)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    const std::string path = WriteBook("Open.lnf", {"A"});
    ASSERT_TRUE(storage.OpenBook(path));

    // Three failing sources: an unsupported book version, a non-XML file and a missing file;
    // together they raise the single warning checked below, whose wording differs from kCorrupted.
    EXPECT_FALSE(storage.AppendBook(DataFile("books/version_0.lnf")));
    EXPECT_FALSE(storage.AppendBook(DataFile("books/not_xml.pdb")));
    EXPECT_FALSE(storage.AppendBook(dir.file("none.lnf")));

    EXPECT_EQ(sinks.warnings,
              std::vector<std::string>{
                  "ERROR. The file is corrupted. Try to use the restore feature in Edit Phase."});
    EXPECT_TRUE(storage.IsBookLoaded(&path));
    // Nothing of a failed append stays: no modified flag, the same one question and still 2
    // categories.
    EXPECT_FALSE(items.IsModified());
    EXPECT_EQ(BookOrderNames(items), "Q in A");
    EXPECT_EQ(items.GetCategoryCount(), 2);
}

TEST_F(Datastorage, RescanningTheBookListLooksTheOpenBookUpAgain)
{
    // A folder of its own as the books directory, so the list holds only the books written here.
    TempDir books;
    env.prefs.SetBooksDirectory(books.folder());
    CItemsArray2 items;
    BookBuilder(items).essay("Q");
    ASSERT_TRUE(storage.SaveXML(books.file("Anatomy.lnf"), &items, true));
    ASSERT_TRUE(storage.SaveXML(books.file("Botany.lnf"), &items, true));

    // The first rescan runs with no book open; the second must find the opened Botany.lnf in the
    // list.
    ASSERT_TRUE(storage.ReloadBookList());
    ASSERT_TRUE(storage.OpenBook(books.file("Botany.lnf")));
    ASSERT_TRUE(storage.ReloadBookList());
    const std::int32_t index = storage.GetCurrentBookIndex();
    ASSERT_GE(index, 0);
    EXPECT_EQ(storage.GetBookList()->GetFileName(index), "Botany.lnf");

    // The entries are numbered anew when a book goes; an index from before would name another book.
    std::filesystem::remove(books.file("Anatomy.lnf"));
    ASSERT_TRUE(storage.ReloadBookList());
    // With Anatomy.lnf gone, Botany.lnf is the only entry, so the open book's index becomes 0.
    ASSERT_EQ(storage.GetCurrentBookIndex(), 0);
    EXPECT_EQ(storage.GetBookList()->GetFileName(0), "Botany.lnf");

    std::filesystem::remove(books.file("Botany.lnf"));
    // An empty folder makes the rescan fail and the index return to -1.
    EXPECT_FALSE(storage.ReloadBookList());
    EXPECT_EQ(storage.GetCurrentBookIndex(), -1);
    // Clears the preference so it does not keep pointing at this test's temporary folder.
    env.prefs.SetBooksDirectory("");
}

TEST_F(Datastorage, PrepareContentBuildsLowerCasePlainSearchTextsOfEveryQuestion)
{
    lf::RichDocument rich;
    // Two text runs, stored as rich XML, so the search text must come from the plain text and not
    // from the markup.
    rich.content.AddText("Mitochondria MAKE", 0, 0);
    rich.content.AddText("Energy", 0, 0);
    const std::string stored = lf::WriteRichXml(rich);

    CItemsArray2& items = *storage.GetItemsPtr2();
    BookBuilder(items)
        .multipleChoice(stored, {"ATP", "DNA"}, 0)
        .name("Cell")
        .item(EQuestionType::qtShortAnswer, "Q")
        .name("Short");
    SAnswerItem pattern;
    // The star of a pattern answer is kept as it stands in the search text.
    pattern.AnswerText = "Par*";
    items.GetItem(1)->AddAnswer(pattern);
    const std::string path = dir.file("search.lnf");
    ASSERT_TRUE(storage.SaveXML(path, &items, true));
    ASSERT_TRUE(storage.OpenBook(path));

    storage.PrepareContent(); // no hidden view: nothing is built
    EXPECT_FALSE(items.GetItem(0)->IsSearchTextFilled());

    lf::RichDocument view;
    // Only a hidden view is given, no editor; that is enough for the search texts to be built.
    storage.SetRichViews(&view, nullptr);
    sinks.statusTexts.clear();
    storage.PrepareContent();
    // The question name, the question's plain text, then the answers, lower-cased and joined with
    // their spaces dropped: "Cell" + "Mitochondria MAKE" + "Energy" + "ATP" + "DNA" gives the text
    // below.
    EXPECT_EQ(items.GetItem(0)->GetSearchText(), "cellmitochondriamakeenergyatpdna");
    EXPECT_EQ(items.GetItem(1)->GetSearchText(), "shortqpar*");
    EXPECT_TRUE(items.GetItem(0)->IsSearchTextFilled());
    EXPECT_EQ(sinks.statusTexts, (std::vector<std::string>{"Prepare content...", ""}));
    // The event loop is pumped at least twice while the texts are built.
    EXPECT_GE(sinks.pumped, 2);
}

TEST_F(Datastorage, FormatsOfOtherUnitsReportFailure)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    // None of these three writes anything: the temporary folder stays empty.
    EXPECT_FALSE(storage.SaveKindleXML(dir.file("x.lnf2"), &items));
    EXPECT_FALSE(storage.LoadMoodleXML(dir.file("x.xml"), &items, false));
    EXPECT_FALSE(storage.ReformatRichTexts(&items, false, SPictureReformatSettings{}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// --- The book-wide picture rework ---

// Stands for the picture rework: marks every text holding "pic" as reworked, and records what it was given.
// onText, when set, runs after each text, as a question whose answers change under the walk.
class FakePictureRework : public IPictureRework
{
public:
    // Records each call, appends " [png]" to any text holding "pic", and returns failure for any
    // text holding "fails", after the change, so a text can be both changed and failed.
    bool ReformatRichTextPictures(std::string& text, lf::RichDocument* view, lf::RichDocument* edit,
                                  const SPictureReformatSettings& settings) override
    {
        seen.push_back(text);
        views.push_back(view);
        edits.push_back(edit);
        percents.push_back(settings.percent);
        if (text.find("pic") != std::string::npos)
            text += " [png]";
        if (onText)
            onText(text);
        return text.find("fails") == std::string::npos;
    }

    std::vector<std::string> seen;
    std::vector<lf::RichDocument*> views;
    std::vector<lf::RichDocument*> edits;
    std::vector<int> percents;
    // Runs after each text, so a test can change the question while its answers are walked.
    std::function<void(const std::string&)> onText;
};

class PictureReworkTest : public Datastorage
{
protected:
    PictureReworkTest()
    {
        // The storage's hidden view and editor, which the rework must receive.
        storage.SetRichViews(&view, &edit);
        storage.SetPictureRework(&rework);
    }
    // Uninstalls the rework in the fixture's destructor body, before the member it points to is
    // destroyed while the storage still lives.
    ~PictureReworkTest() override { storage.SetPictureRework(nullptr); }

    // The questions of the Edit phase's sequence: every kind, the Trash and a deleted one among them.
    void BuildBook()
    {
        // Six questions, 0 to 5: q1 is selected with feedback, q2 is in the Trash, q3 is deleted,
        // q4 is an essay, q5 is unselected, and q6 is selected but left out of the sequence.
        BookBuilder b(items());
        b.multipleChoice("q1 pic", {"a pic", "b"}, 0);
        b.last()->SetGeneralFeedback("because pic");
        b.last()->SetStatus(qsSelected, true);
        b.multipleChoice("q2 pic", {"c"}, 0).trashed();
        b.last()->SetStatus(qsSelected, true);
        b.multipleChoice("q3 pic", {"d"}, 0);
        b.last()->SetStatus(qsDeleted | qsSelected, true);
        b.essay("q4 pic");
        b.last()->SetStatus(qsSelected, true);
        b.multipleChoice("q5", {"e pic"}, 0);
        b.multipleChoice("q6 pic", {"f"}, 0);
        items().SetCurrentMode(EPhase::Edit, true);
        // A question the chapter filter left out.
        items().GetItem(5)->SetInSequence(false);
        items().GetItem(5)->SetStatus(qsSelected, true);
        // Cleared so that only the rework's own changes can set the modified flag.
        items().SetModified(false);
    }

    CItemsArray2& items() { return *storage.GetItemsPtr2(); }

    lf::RichDocument view;
    lf::RichDocument edit;
    FakePictureRework rework;
};

TEST_F(PictureReworkTest, ReworksTheTextsOfTheMultipleChoiceMembersInBookOrder)
{
    BuildBook();
    SPictureReformatSettings settings;
    settings.percent = 150;
    const int pumpedBefore = sinks.pumped;
    ASSERT_TRUE(storage.ReformatRichTexts(&items(), false, settings));

    // Only q1 and q5 are walked, each as question text, answers, then general feedback; q5 has no
    // feedback, which gives the empty last text.
    EXPECT_EQ(rework.seen,
              (std::vector<std::string>{"q1 pic", "a pic", "b", "because pic", "q5", "e pic", ""}));
    EXPECT_EQ(items().GetItem(0)->GetQuestionText(), "q1 pic [png]");
    EXPECT_EQ(items().GetItem(0)->GetGeneralFeedback(), "because pic [png]");
    SAnswerItem* answer = nullptr;
    ASSERT_TRUE(items().GetItem(4)->GetAnswer(0, answer));
    EXPECT_EQ(answer->AnswerText, "e pic [png]");
    // q6 keeps its text, so a question outside the sequence is never reworked.
    EXPECT_EQ(items().GetItem(5)->GetQuestionText(), "q6 pic");
    EXPECT_TRUE(items().IsModified());
    // Through the storage's hidden view and editor, with the caller's settings; events run per question.
    EXPECT_EQ(rework.views.front(), &view);
    EXPECT_EQ(rework.edits.front(), &edit);
    EXPECT_EQ(rework.percents.front(), 150);
    // At least one pump per question in the book, 6 here.
    EXPECT_GE(sinks.pumped - pumpedBefore, items().GetCount());
}

TEST_F(PictureReworkTest, OnlySelectedQuestionsWhenAsked)
{
    BuildBook();
    ASSERT_TRUE(storage.ReformatRichTexts(&items(), true, SPictureReformatSettings{}));
    // With selected only, q1 is the one left: q2, q3, q4 and q6 are selected but excluded as
    // trashed, deleted, an essay and outside the sequence.
    EXPECT_EQ(rework.seen, (std::vector<std::string>{"q1 pic", "a pic", "b", "because pic"}));
}

TEST_F(PictureReworkTest, AStopAtAnUnreadableAnswerKeepsTheBookModifiedWhenATextChanged)
{
    BookBuilder b(items());
    b.multipleChoice("q1 pic", {"a", "b", "c"}, 0);
    b.multipleChoice("q2 pic", {"d"}, 0);
    items().SetCurrentMode(EPhase::Edit, true);
    items().SetModified(false);
    CBaseItem* first = items().GetItem(0);
    // The last answer disappears while the first one is reworked: the walk cannot read it.
    rework.onText = [first](const std::string& text)
    {
        // Deleting answer 2 while answer 0 is reworked leaves the walk unable to read it after
        // answer 1.
        if (text == "a")
            first->DeleteAnswer(2);
    };
    // The rework fails and stops: q2 is never reached, yet q1's changed text keeps the book
    // modified, and an error is logged.
    EXPECT_FALSE(storage.ReformatRichTexts(&items(), false, SPictureReformatSettings{}));
    EXPECT_EQ(rework.seen, (std::vector<std::string>{"q1 pic", "a", "b"}));
    EXPECT_EQ(first->GetQuestionText(), "q1 pic [png]");
    EXPECT_EQ(items().GetItem(1)->GetQuestionText(), "q2 pic");
    EXPECT_TRUE(items().IsModified());
    EXPECT_NE(env.LogText().find("CDataStorage::ReformatRichTexts - ERROR"), std::string::npos);
}

TEST_F(PictureReworkTest, AStopBeforeAnyChangeLeavesTheBookUnmodified)
{
    BookBuilder b(items());
    // No text holds "pic", so the stop comes before any change and the book stays unmodified.
    b.multipleChoice("q1", {"a", "b"}, 0);
    items().SetCurrentMode(EPhase::Edit, true);
    items().SetModified(false);
    CBaseItem* first = items().GetItem(0);
    rework.onText = [first](const std::string& text)
    {
        if (text == "a")
            first->DeleteAnswer(1);
    };
    EXPECT_FALSE(storage.ReformatRichTexts(&items(), false, SPictureReformatSettings{}));
    EXPECT_FALSE(items().IsModified());
}

TEST_F(PictureReworkTest, ATextThatFailsIsLoggedByNameAndTheReworkStillSucceeds)
{
    BookBuilder b(items());
    // Answer 1 fails unchanged and is logged as left as it was; answer 2 holds "pic", fails after
    // its change, and is logged as reworked only in part.
    b.multipleChoice("q1 pic", {"fails", "fails too pic"}, 0);
    b.multipleChoice("q2 pic", {"d"}, 0);
    items().SetCurrentMode(EPhase::Edit, true);
    items().SetModified(false);
    // Failures of single texts do not fail the rework; the walk goes on to q2.
    EXPECT_TRUE(storage.ReformatRichTexts(&items(), false, SPictureReformatSettings{}));
    // The walk did not stop at the failure: the later question is reworked too.
    EXPECT_EQ(items().GetItem(1)->GetQuestionText(), "q2 pic [png]");
    EXPECT_TRUE(items().IsModified());
    const std::string id = std::to_string(items().GetItem(0)->GetID());
    EXPECT_NE(env.LogText().find(
                  "CDataStorage::ReformatRichTexts - ERROR, the text of answer 1 of question 1 (ID " + id +
                  ") could not be reworked and was left as it was"),
              std::string::npos);
    EXPECT_NE(
        env.LogText().find("the text of answer 2 of question 1 (ID " + id + ") was reworked only in part"),
        std::string::npos);
    // Question and answer numbers in the log start at 1, and a question without failures is not
    // logged.
    EXPECT_EQ(env.LogText().find("question 2 (ID"), std::string::npos);
}

TEST_F(Datastorage, PictureReworkWithoutAnInstalledReworkChangesNothing)
{
    // The plain fixture installs no rework, so the call fails, changes nothing and logs why.
    BookBuilder(*storage.GetItemsPtr2()).multipleChoice("q1 pic", {"a"}, 0);
    storage.GetItemsPtr2()->SetModified(false);
    EXPECT_FALSE(storage.ReformatRichTexts(storage.GetItemsPtr2(), false, SPictureReformatSettings{}));
    EXPECT_FALSE(storage.GetItemsPtr2()->IsModified());
    EXPECT_NE(env.LogText().find("the picture rework is not installed"), std::string::npos);
}

} // namespace
