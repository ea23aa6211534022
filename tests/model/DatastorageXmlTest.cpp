// The native XML book: its writer and reader, round trips, refusals and the tolerant defaults.
#include "tests/model/DatastorageTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <sstream>

using namespace lf::test;

namespace
{

using lf::test::PrintTo;

// gtest builds a new fixture object per test, so each test gets a fresh storage, fresh sinks and
// an empty scratch folder.
class DatastorageXml : public ::testing::Test, public StorageFixture
{
protected:
    // Saves items under name in the scratch folder and gives the bytes written.
    std::string SaveBytes(CItemsArray2& items, const std::string& name)
    {
        // EXPECT rather than ASSERT because gtest does not allow ASSERT in a helper that returns a
        // value.
        const std::string path = dir.file(name);
        EXPECT_TRUE(storage.SaveXML(path, &items, true, true));
        return ReadFile(path);
    }
    // A book of three questions whose second has the first kind code after the last kind (as a newer
    // program would write a kind of its own), written in the scratch folder; gives its path.
    std::string UnknownKindBook()
    {
        // One past the last kind code, so no kind maps to it however many kinds are added.
        const std::string unknown = std::to_string(QuestionTypeCode(kLastQuestionType) + 1);
        const std::string path = dir.file("unknown_kind.lnf");
        // Only the middle question carries the unknown code; the IDs 10, 11 and 12 let tests check
        // which questions came through and with which ID.
        WriteFile(path,
                  "<?xml version=\"1.0\"?>\n<Lernfold Version=\"1\">\n\t<Questions>\n"
                  "\t\t<Question ID=\"10\" Name=\"Before\" QuestionType=\"3\" CategoryID=\"0\">\n"
                  "\t\t\t<QuestionText><![CDATA[First]]></QuestionText>\n\t\t</Question>\n"
                  "\t\t<Question ID=\"11\" Name=\"Unknown\" QuestionType=\"" +
                      unknown +
                      "\" CategoryID=\"0\">\n"
                      "\t\t\t<QuestionText><![CDATA[From a newer program]]></QuestionText>\n\t\t</Question>\n"
                      "\t\t<Question ID=\"12\" Name=\"After\" QuestionType=\"4\" CategoryID=\"0\">\n"
                      "\t\t\t<QuestionText><![CDATA[Third]]></QuestionText>\n\t\t</Question>\n"
                      "\t</Questions>\n</Lernfold>\n");
        return path;
    }
};

// The writer's output for the book with every kind is pinned byte for byte: a change to any stored byte
// shows here. On a mismatch the output is kept beside the pinned file for a diff.
TEST_F(DatastorageXml, BookWithEveryKindIsWrittenAsThePinnedFile)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    FillEveryKindBook(items);
    ExpectSameAsPinnedFile(SaveBytes(items, "every-kind.lnf"), "books/every-kind.lnf");
}

TEST_F(DatastorageXml, BookWithEveryKindSurvivesSaveOpenSaveByteForByte)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    FillEveryKindBook(items);
    const std::int32_t filled = items.GetCount();
    // first is written from the builder's items, second from what the reader built out of first,
    // so equal bytes mean nothing was lost or changed in between.
    const std::string first = SaveBytes(items, "first.lnf");

    // items still names the storage's collection after OpenBook, so every check below sees the
    // questions the reader made.
    ASSERT_TRUE(storage.OpenBook(dir.file("first.lnf")));
    const std::string second = SaveBytes(items, "second.lnf");
    if (first != second)
        std::cerr << "kept for comparison: " << dir.file("first.lnf") << " and " << dir.file("second.lnf")
                  << '\n';
    EXPECT_EQ(first, second);
    // Same count as filled: the trashed question is read back with the others.
    EXPECT_EQ(items.GetCount(), filled);

    // Spot checks that the values went through the reader, not only through the text.
    const CBaseItem* choice = FindByName(items, "choice");
    ASSERT_NE(choice, nullptr);
    // The file holds FormatQAXData="-56" (200 − 256) and the reader turns it back into 200; the
    // check on first below looks at the text side.
    EXPECT_EQ(choice->GetFormatQAXData(), 200);
    EXPECT_EQ(choice->GetEncryptionMethod(), 255);
    EXPECT_EQ(choice->GetGeneralFeedback(), "split ]]> in the middle ]]>");
    EXPECT_NE(first.find("FormatQAXData=\"-56\""), std::string::npos);
    SAnswerItem* third = nullptr;
    // GetAnswer is not const; index 2 is the third answer, the one with "]]>" inside.
    ASSERT_TRUE(const_cast<CBaseItem*>(choice)->GetAnswer(2, third));
    EXPECT_EQ(third->AnswerText, "a]]>b");
    EXPECT_EQ(static_cast<const CMultipleChoiceItem*>(choice)->GetFeedbackForAnyIncorrectResponse(),
              "line one\r\nline two");
    EXPECT_TRUE(choice->IsMarked());

    // dynamic_cast gives null for a question of another kind, and the ASSERT then stops before any
    // use.
    auto* calculated = dynamic_cast<CCalculatedItem*>(FindByName(items, "Area of {a} by {b}"));
    ASSERT_NE(calculated, nullptr);
    SCalculatedAnswerItem* answer = nullptr;
    ASSERT_TRUE(calculated->GetCalculatedAnswer(0, answer));
    // 2, not 3: the third value of b had no partner in a and is not written.
    EXPECT_EQ(GetDatasetSize(*answer), 2);
    EXPECT_EQ(answer->FormulaParams.CorrectAnswerFormat, 1);
    EXPECT_EQ(calculated->GetUnitCount(), 1);

    SCategoryInfo cells;
    ASSERT_TRUE(items.GetCategoryInfo(2, cells));
    EXPECT_EQ(cells.Parent, 1);
    EXPECT_EQ(cells.Description, "Inside <the> cell & more");
}

// Two saves with nothing changed in between must give the same bytes, so nothing in the output may
// vary from one write to the next.
TEST_F(DatastorageXml, TwoWritesOfAnUnchangedBookAreIdentical)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    FillEveryKindBook(items);
    EXPECT_EQ(SaveBytes(items, "a.lnf"), SaveBytes(items, "b.lnf"));
}

// The writer prints the book question by question; the text must be the one a single tree of the whole
// book gives, the same text the clipboard copies get from their trees.
TEST_F(DatastorageXml, WritesTheTextOfOneWholeDocumentTree)
{
    // Each pass clears the collection first, so the second pass does not add to the first; the
    // empty pass shows the writer and the tree agree with no questions too.
    for (const bool empty : {true, false})
    {
        CItemsArray2& items = *storage.GetItemsPtr2();
        items.Clear();
        if (!empty)
            FillEveryKindBook(items);
        pugi::xml_document doc;
        // The tree is built in the writer's order, root with its Version, then the chapters, then
        // the questions; another order would give other text.
        pugi::xml_node root = doc.append_child("Lernfold");
        root.append_attribute("Version").set_value("1");
        storage.SaveCategoriesToXML(root, &items);
        storage.SaveQuestionsToXML(root, &items, false, false, false, false);
        std::ostringstream whole;
        // format_indent alone still lets pugixml write the <?xml version="1.0"?> declaration, so
        // the tree's text starts as the saved file does.
        doc.save(whole, "\t", pugi::format_indent, pugi::encoding_utf8);
        EXPECT_EQ(SaveBytes(items, "whole.lnf"), whole.str()) << (empty ? "empty book" : "every kind");
    }
}

TEST_F(DatastorageXml, WritesTheDocumentLayout)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    items.Clear();
    // created(100) shows up as both WhenCreated and LastModified of 100 in the expected text, so
    // no clock value reaches it.
    BookBuilder(items).item(EQuestionType::qtNumerical, "N").name("N").created(100);
    CBaseItem* item = items.GetItem(0);
    // Fixed ID, owner, modifier and layers, so the expected text can state each of them.
    item->SetID(5);
    item->SetOwnerStr("me");
    item->SetModifierStr("me");
    item->SetLayersStr("1");
    const std::string bytes = SaveBytes(items, "layout.lnf");
    // Though no chapter was added, chapter 0 is written; empty texts still get their elements with
    // an empty CDATA section, the user answer section is written with TimeAnswer 0, and the empty
    // unit list becomes <Units />.
    const std::string expected =
        "<?xml version=\"1.0\"?>\n"
        "<Lernfold Version=\"1\">\n"
        "\t<Categories>\n"
        "\t\t<Category ID=\"0\" Parent=\"-1\" Name=\"Unfiled\">Default category</Category>\n"
        "\t</Categories>\n"
        "\t<Questions>\n"
        "\t\t<Question ID=\"5\" ID_Str=\"\" Name=\"N\" QuestionType=\"8\" CategoryID=\"0\" "
        "OwnerStr=\"me\" ModifierStr=\"me\" QuestionStatus=\"0\" CycleCounter=\"0\" "
        "FormatQAXData=\"0\" EncryptionMethod=\"0\" WhenCreated=\"100\" "
        "LastModified=\"100\" LayersStr=\"1\" ImageToDisplay=\"\" AudioFileName=\"\" "
        "DefaultQuestionGrade=\"1\" PenaltyFactor=\"0.1\">\n"
        "\t\t\t<QuestionText><![CDATA[N]]></QuestionText>\n"
        "\t\t\t<GeneralFeedback><![CDATA[]]></GeneralFeedback>\n"
        "\t\t\t<Keywords><![CDATA[]]></Keywords>\n"
        "\t\t\t<Answers>\n"
        "\t\t\t\t<CommonAnswer TimeAnswer=\"0\">\n"
        "\t\t\t\t\t<UserAnswer><![CDATA[]]></UserAnswer>\n"
        "\t\t\t\t\t<UserAnswerAdditionalInfo><![CDATA[]]></UserAnswerAdditionalInfo>\n"
        "\t\t\t\t</CommonAnswer>\n"
        "\t\t\t</Answers>\n"
        "\t\t\t<Units />\n"
        "\t\t</Question>\n"
        "\t</Questions>\n"
        "</Lernfold>\n";
    EXPECT_EQ(bytes, expected);
}

TEST_F(DatastorageXml, DeletedQuestionIsWrittenWithItsIdentityOnlyAndNotReadBack)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    items.Clear();
    BookBuilder(items).multipleChoice("Gone", {"a", "b"}, 0).essay("Kept");
    // The first question is marked deleted but stays in the collection, so the writer still meets
    // it.
    items.GetItem(0)->SetStatus(qsDeleted, true);
    SaveBytes(items, "deleted.lnf");

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(dir.file("deleted.lnf").c_str()));
    const pugi::xml_node deleted = doc.child("Lernfold").child("Questions").child("Question");
    std::string names;
    // Collects the attribute names in file order, so the check below pins both which attributes
    // are written and their order.
    for (const pugi::xml_attribute attribute : deleted.attributes())
        names += std::string(names.empty() ? "" : ",") + attribute.name();
    EXPECT_EQ(names,
              "ID,ID_Str,Name,QuestionType,CategoryID,OwnerStr,ModifierStr,QuestionStatus,CycleCounter,"
              "FormatQAXData,EncryptionMethod,WhenCreated,LastModified");
    // No child elements at all: no texts, answers or units for a deleted question.
    EXPECT_FALSE(deleted.first_child());

    ASSERT_TRUE(storage.OpenBook(dir.file("deleted.lnf")));
    // Opening passes over the deleted question, leaving the essay alone in the book.
    EXPECT_EQ(BookOrderNames(items), "Kept");
}

// One file name handed to SaveXML and the one file name expected in the folder afterwards.
struct ExtensionCase
{
    const char* name;
    const char* written;
};

class DatastorageXmlExtension : public DatastorageXml, public ::testing::WithParamInterface<ExtensionCase>
{
};

TEST_P(DatastorageXmlExtension, AppendsTheBookExtensionUnlessTheNameHasOne)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    // With true as the third argument the storage decides the extension; the next test shows false
    // keeps the name as given.
    ASSERT_TRUE(storage.SaveXML(dir.file(GetParam().name), &items, true));
    std::vector<std::string> files;
    // The folder starts empty, so exactly one file in it also means no temporary file was left
    // behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{GetParam().written});
}

// A name ending in .lnf or .pdb in any letter case is kept; others get .lnf appended, so "x.lnf4"
// becomes "x.lnf4.lnf" because .lnf4 is not .lnf.
INSTANTIATE_TEST_SUITE_P(Names, DatastorageXmlExtension,
                         ::testing::Values(ExtensionCase{"Book", "Book.lnf"}, ExtensionCase{"x.pdb", "x.pdb"},
                                           ExtensionCase{"x.PDB", "x.PDB"},
                                           ExtensionCase{"Bio.LnF", "Bio.LnF"},
                                           ExtensionCase{"x.lnf4", "x.lnf4.lnf"},
                                           ExtensionCase{"x.bnf", "x.bnf.lnf"},
                                           ExtensionCase{"x.lnf3", "x.lnf3.lnf"}));

TEST_F(DatastorageXml, KeepNameWritesTheNameAsGiven)
{
    // With false, "copy.bnf" is written as it is, where true would have made it "copy.bnf.lnf" as
    // the cases above show.
    ASSERT_TRUE(storage.SaveXML(dir.file("copy.bnf"), storage.GetItemsPtr2(), false, true));
    EXPECT_TRUE(std::filesystem::exists(dir.file("copy.bnf")));
}

TEST_F(DatastorageXml, FailedWriteKeepsTheOldFileAndTheModifiedFlagAndLeavesNoStartText)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    // Set beforehand so the test can see that a failed save does not clear it.
    items.SetModified(true);
    // The folder does not exist, so the file cannot be created.
    EXPECT_FALSE(storage.SaveXML(dir.file("missing-folder/book.lnf"), &items, true));
    EXPECT_TRUE(items.IsModified());
    // The save that failed leaves neither its start nor a success behind.
    EXPECT_EQ(sinks.statusTexts, (std::vector<std::string>{"Start save book...", ""}));

    // A target that cannot be replaced (a folder) stays as it was, and no temporary file is left beside it.
    std::filesystem::create_directory(dir.file("taken.lnf"));
    EXPECT_FALSE(storage.SaveXML(dir.file("taken.lnf"), &items, true));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken.lnf")));
    // One entry: the folder itself, with nothing beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // An empty path fails too; its status texts are not checked.
    EXPECT_FALSE(storage.SaveXML("", &items, true));
}

TEST_F(DatastorageXml, SaveAndLoadShowTheirStatusTextsAndLogTheirFile)
{
    const std::string path = dir.file("status.lnf");
    ASSERT_TRUE(storage.SaveXML(path, storage.GetItemsPtr2(), true));
    // The last argument false reads the questions as well as the chapters; with true only chapters
    // are read, as ChaptersOnlyReadsNoQuestions shows.
    ASSERT_TRUE(storage.LoadXML(path, storage.GetItemsPtr2(), 0, true, false));
    // Each operation adds a start text and an end text, in call order.
    EXPECT_EQ(sinks.statusTexts, (std::vector<std::string>{"Start save book...", "Book saved.",
                                                           "Start load book...", "Book loaded."}));
    // The log names the file for each call, after the method name.
    EXPECT_NE(env.LogText().find("CDataStorage::SaveXML, File name - " + path), std::string::npos);
    EXPECT_NE(env.LogText().find("CDataStorage::LoadXML, File name - " + path), std::string::npos);
}

class DatastorageXmlVersion : public DatastorageXml, public ::testing::WithParamInterface<const char*>
{
};

// The book held an essay before, and after the refusal the count is 0: a refused book leaves the
// collection empty, unlike a file that does not parse.
TEST_P(DatastorageXmlVersion, RefusesABookWithoutAVersionOfOneOrMoreAndLeavesTheBookEmpty)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    BookBuilder(items).essay("Before");
    EXPECT_FALSE(storage.LoadXML(DataFile(GetParam()), &items, 0, true, false));
    EXPECT_EQ(items.GetCount(), 0);
    // The refusal ends with an empty status text instead of "Book loaded.".
    EXPECT_EQ(sinks.statusTexts, (std::vector<std::string>{"Start load book...", ""}));
}

INSTANTIATE_TEST_SUITE_P(Versions, DatastorageXmlVersion,
                         ::testing::Values("books/version_0.lnf", "books/version_abc.lnf",
                                           "books/version_missing.lnf"));

TEST_F(DatastorageXml, ReadsAnyVersionOfOneOrMore)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    ASSERT_TRUE(storage.LoadXML(DataFile("books/defaults.lnf"), &items, 0, true, false)); // Version="3"
    EXPECT_EQ(items.GetCount(), 3);
}

TEST_F(DatastorageXml, MissingFileOrBrokenXmlFailsWithoutShowingBookLoaded)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    BookBuilder(items).essay("Stays");
    // Traced: the missing file adds only ""; the broken file adds "Start load book..." and then
    // "".
    EXPECT_FALSE(storage.LoadXML(dir.file("none.lnf"), &items, 0, true, false));
    // Elements left open: the text does not parse as XML.
    WriteFile(dir.file("broken.lnf"), "<Lernfold Version=\"1\"><Questions>");
    EXPECT_FALSE(storage.LoadXML(dir.file("broken.lnf"), &items, 0, true, false));
    EXPECT_EQ(BookOrderNames(items), "Stays"); // the book is emptied only once the document is parsed
    EXPECT_EQ(sinks.statusTexts, (std::vector<std::string>{"", "Start load book...", ""}));
}

TEST_F(DatastorageXml, SkipsAQuestionOfAnUnknownKindBetweenTwoGoodOnes)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    // Three questions in the file, the middle one of an unknown kind.
    ASSERT_TRUE(storage.LoadXML(UnknownKindBook(), &items, 0, true, false));
    EXPECT_EQ(BookOrderNames(items), "Before,After");
    // The question after the skipped one is whole and keeps its file ID 12.
    EXPECT_EQ(items.GetItem(1)->GetQuestionText(), "Third");
    EXPECT_EQ(items.GetItem(1)->GetID(), 12);
    // Skipping a question does not mark the book as changed.
    EXPECT_FALSE(items.IsModified());
}

TEST_F(DatastorageXml, MissingAndMalformedValuesReadAsTheirDefaults)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    // The expected values below are what the reader puts in for absent or bad values:
    // FormatQAXData 1, NumberOfQuestionsToSelect 2, and empty strings or 0 elsewhere; the
    // trailing-text test gets the same 1 and 2.
    ASSERT_TRUE(storage.LoadXML(DataFile("books/defaults.lnf"), &items, 0, true, false));
    ASSERT_EQ(items.GetCount(), 3);
    const auto* choice = static_cast<CMultipleChoiceItem*>(items.GetItem(0));
    // As XML reads an attribute: the line break written as such is a blank, the blanks stay.
    EXPECT_EQ(choice->GetName(), "  Leading  blanks   and a   break ");
    EXPECT_EQ(choice->GetFormatQAXData(), 1);
    EXPECT_EQ(choice->GetLetMultipleAnswers(), 0);
    EXPECT_EQ(choice->GetDefaultQuestionGrade(), "");
    EXPECT_EQ(choice->GetPenaltyFactor(), "");
    EXPECT_EQ(choice->GetOwnerStr(), "");
    EXPECT_EQ(choice->GetID(), 0);

    const auto* random = static_cast<CRandomShortAnswerMatchingItem*>(items.GetItem(1));
    EXPECT_EQ(random->GetNumberOfQuestionsToSelect(), 2);

    // Variables come with no answer to hold them: none are read.
    auto* calculated = static_cast<CCalculatedItem*>(items.GetItem(2));
    EXPECT_EQ(calculated->GetAnswerCount(), 0);
}

// A number followed by anything else is not a number: the attribute reads as its default, and a switch
// is set only by a value that is the integer 1.
TEST_F(DatastorageXml, NumbersWithTrailingTextReadAsTheirDefaults)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    const std::string path = dir.file("trailing.lnf");
    // Each malformed number has digits followed by something else; the last question's kind is
    // such a number too.
    WriteFile(path,
              "<?xml version=\"1.0\"?>\n"
              "<Lernfold Version=\"1\"><Categories>"
              "<Category ID=\"4x\" Parent=\"-1\" Name=\"Bad ID\"/>"
              "<Category ID=\"3\" Parent=\"1.5\" Name=\"Three\"/>"
              "</Categories><Questions>"
              "<Question QuestionType=\"1\" Name=\"choice\" ID=\"12abc\" CategoryID=\"3\" "
              "CycleCounter=\"7 days\" FormatQAXData=\"5x\" LetMultipleAnswers=\"1 2\" Shuffle=\"1.0\"/>"
              "<Question QuestionType=\"9\" Name=\"random\" CategoryID=\"3z\" "
              "NumberOfQuestionsToSelect=\"5x\"/>"
              "<Question QuestionType=\"5\" Name=\"short\" CaseSensitivity=\"1x\"/>"
              "<Question QuestionType=\"3.0\" Name=\"skipped\"/>"
              "</Questions></Lernfold>\n");
    ASSERT_TRUE(storage.LoadXML(path, &items, 0, true, false));
    // "skipped" is missing: QuestionType "3.0" is not an integer, so its kind is unknown and the
    // question is passed over as in the unknown-kind test.
    EXPECT_EQ(BookOrderNames(items), "choice,random,short");
    EXPECT_EQ(items.GetCategoryCount(), 2); // "4x" reads as 0, the chapter that always exists
    SCategoryInfo three;
    ASSERT_TRUE(items.GetCategoryInfo(3, three));
    // Parent "1.5" is not an integer, so it reads as -1, the parent chapter 0 is written with.
    EXPECT_EQ(three.Parent, -1);

    const auto* choice = static_cast<CMultipleChoiceItem*>(FindByName(items, "choice"));
    // "12abc" gives ID 0, "7 days" gives 0 cycles, and "5x" gives the default FormatQAXData of 1.
    EXPECT_EQ(choice->GetID(), 0);
    EXPECT_EQ(choice->GetCategoryID(), 3);
    EXPECT_EQ(choice->GetCycleCounter(), 0);
    EXPECT_EQ(choice->GetFormatQAXData(), 1);
    // "1 2" and "1.0" are not the integer 1, so both switches stay 0.
    EXPECT_EQ(choice->GetLetMultipleAnswers(), 0);
    EXPECT_EQ(choice->GetShuffle(), 0);

    const auto* random = static_cast<CRandomShortAnswerMatchingItem*>(FindByName(items, "random"));
    // "3z" gives chapter 0 and "5x" gives the default of 2 questions to select.
    EXPECT_EQ(random->GetCategoryID(), 0);
    EXPECT_EQ(random->GetNumberOfQuestionsToSelect(), 2);
    // "1x" is not a number, so CaseSensitivity stays 0.
    EXPECT_EQ(static_cast<CShortAnswerItem*>(FindByName(items, "short"))->GetCaseSensitivity(), 0);
}

// Values are read as XML reads an attribute (a line break or tab written as such is one blank); numbers
// may have blanks around them, as the reader always let them.
TEST_F(DatastorageXml, NumbersWithBlanksAroundThemRead)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    const std::string path = dir.file("padded.lnf");
    // Worked example: in CategoryID "\r\n3" attribute reading turns the line end into blanks
    // before the 3, and the blank-tolerant number reading then takes it as 3.
    WriteFile(path, "<?xml version=\"1.0\"?>\n"
                    "<Lernfold Version=\" 1 \"><Categories>"
                    "<Category ID=\" 3\" Parent=\"\t-1\n\" Name=\"Three\"/>"
                    "</Categories><Questions>"
                    "<Question QuestionType=\" 1 \" Name=\"choice\" ID=\"12 \" CategoryID=\"\r\n3\" "
                    "Shuffle=\" 1\"/>"
                    "</Questions></Lernfold>\n");
    ASSERT_TRUE(storage.LoadXML(path, &items, 0, true, false));
    ASSERT_EQ(BookOrderNames(items), "choice");
    SCategoryInfo three;
    ASSERT_TRUE(items.GetCategoryInfo(3, three));
    EXPECT_EQ(three.Parent, -1);
    const auto* choice = static_cast<CMultipleChoiceItem*>(FindByName(items, "choice"));
    // "12 " reads as 12 and Shuffle " 1" as 1: blanks around a number are passed over.
    EXPECT_EQ(choice->GetID(), 12);
    EXPECT_EQ(choice->GetCategoryID(), 3);
    EXPECT_EQ(choice->GetShuffle(), 1);
}

struct SBlanksCase
{
    const char* name;
    const char* value;
    const char* chapter; // a chapter name must hold more than blanks
};

class DatastorageXmlBlanks : public DatastorageXml, public ::testing::WithParamInterface<SBlanksCase>
{
};

// What the user typed into a name is what the next opening reads, blanks included, and a second save
// writes the same bytes as the first.
TEST_P(DatastorageXmlBlanks, NamesKeepTheirBlanksOverSaveAndOpen)
{
    const std::string value = GetParam().value;
    const std::string chapterName = GetParam().chapter;
    CItemsArray2& items = *storage.GetItemsPtr2();
    // The same text goes into the question name and its ID_Str, and a case's text into the chapter
    // name, so all three places that hold typed text are checked.
    BookBuilder(items).chapter(chapterName).essay("Q").name(value);
    items.GetItem(0)->SetID_Str(value);
    const std::string first = SaveBytes(items, "first.lnf");

    ASSERT_TRUE(storage.OpenBook(dir.file("first.lnf")));
    ASSERT_EQ(items.GetCount(), 1);
    EXPECT_EQ(items.GetItem(0)->GetName(), value);
    EXPECT_EQ(items.GetItem(0)->GetID_Str(), value);
    SCategoryInfo chapter;
    ASSERT_TRUE(items.GetCategoryInfo(items.GetItem(0)->GetCategoryID(), chapter));
    EXPECT_EQ(chapter.Name, chapterName);
    // The second save must match the first, so the reader gave back exactly what the writer was
    // given.
    EXPECT_EQ(SaveBytes(items, "second.lnf"), first);
}

// OnlyBlanks uses " c  " for its chapter since a chapter name must hold more than blanks; the tabs
// and line breaks survive although attribute reading turns literal ones into blanks, so they reach
// the file in another form.
INSTANTIATE_TEST_SUITE_P(Names, DatastorageXmlBlanks,
                         ::testing::Values(SBlanksCase{"DoubledBlank", "a  b", "a  b"},
                                           SBlanksCase{"Leading", " a", " a"},
                                           SBlanksCase{"Trailing", "a ", "a "},
                                           SBlanksCase{"OnlyBlanks", "   ", " c  "},
                                           SBlanksCase{"TabsAndLineBreaks", "\ta \r\n b\n", "\tc\n"}),
                         [](const auto& info) { return info.param.name; });

// Attributes and texts in any order, repeated or unknown: the first of each name counts, as in a look-up
// by name, and the rest are passed over.
TEST_F(DatastorageXml, FirstOfRepeatedAttributesAndTextsCountsInAnyOrder)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    const std::string path = dir.file("repeated.lnf");
    // Name, ID and PenaltyFactor appear twice, Extra and Other are unknown, and QuestionText and
    // Keywords appear twice in mixed order.
    WriteFile(path,
              "<?xml version=\"1.0\"?>\n"
              "<Lernfold Version=\"1\"><Questions>"
              "<Question Extra=\"x\" PenaltyFactor=\"0.5\" Name=\"first\" QuestionType=\"7\" Name=\"second\" "
              "LayersStr=\"2.1\" ID=\"41\" ID=\"42\" OwnerStr=\"me\" PenaltyFactor=\"0.9\">"
              "<Keywords>kw</Keywords><Other>o</Other><QuestionText>Q1</QuestionText>"
              "<GeneralFeedback>F</GeneralFeedback><QuestionText>Q2</QuestionText><Keywords>kw2</Keywords>"
              "</Question><Question QuestionType=\"8\" Name=\"numerical\"><Answers>"
              "<Answer Correct=\"1\" Extra=\"e\" ID=\"3\" ID=\"4\" Correct=\"0\"><Tolerance>0.5</Tolerance>"
              "<Feedback>fb</Feedback><AnswerText>42</AnswerText><AnswerText>43</AnswerText></Answer>"
              "</Answers></Question></Questions></Lernfold>\n");
    ASSERT_TRUE(storage.LoadXML(path, &items, 0, true, false));
    ASSERT_EQ(items.GetCount(), 2);
    SAnswerItem* answer = nullptr;
    ASSERT_TRUE(items.GetItem(1)->GetAnswer(0, answer));
    // ID 3 and Correct "1" win over the later 4 and "0", and the first AnswerText, 42, wins over
    // 43.
    EXPECT_EQ(answer->ID, 3);
    EXPECT_EQ(answer->Correct, "1");
    EXPECT_EQ(answer->AnswerText, "42");
    EXPECT_EQ(answer->Feedback, "fb");
    EXPECT_EQ(answer->Tolerance, "0.5");
    const CBaseItem* item = items.GetItem(0);
    EXPECT_EQ(item->GetQuestionType(), EQuestionType::qtCalculated);
    EXPECT_EQ(item->GetName(), "first");
    // 41, not 42, and PenaltyFactor 0.5, not 0.9: the first of each name.
    EXPECT_EQ(item->GetID(), 41);
    EXPECT_EQ(item->GetOwnerStr(), "me");
    EXPECT_EQ(item->GetLayersStr(), "2.1");
    EXPECT_EQ(item->GetPenaltyFactor(), "0.5");
    // Q1 comes before Q2 and "kw" before "kw2", even with other elements between them.
    EXPECT_EQ(item->GetQuestionText(), "Q1");
    EXPECT_EQ(item->GetGeneralFeedback(), "F");
    EXPECT_EQ(item->GetKeywords(), "kw");
}

// The kinds' own attributes follow the same rule wherever they stand among the others.
TEST_F(DatastorageXml, FirstOfRepeatedKindAttributesCountsInAnyOrder)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    const std::string path = dir.file("repeated-kinds.lnf");
    WriteFile(path,
              "<?xml version=\"1.0\"?>\n"
              "<Lernfold Version=\"1\"><Questions>"
              "<Question NumberAnswerType=\"2\" Shuffle=\"1\" QuestionType=\"1\" LetMultipleAnswers=\"0\" "
              "Name=\"choice\" Shuffle=\"0\" NumberAnswerType=\"3\" LetMultipleAnswers=\"1\"/>"
              "<Question CaseSensitivity=\"1\" QuestionType=\"5\" Name=\"short\" CaseSensitivity=\"0\"/>"
              "<Question QuestionType=\"6\" Shuffle=\"1\" Name=\"matching\" Shuffle=\"0\"/>"
              "<Question NumberOfQuestionsToSelect=\"4\" QuestionType=\"9\" Name=\"random\" "
              "NumberOfQuestionsToSelect=\"6\"/>"
              "</Questions></Lernfold>\n");
    ASSERT_TRUE(storage.LoadXML(path, &items, 0, true, false));
    const auto* choice = static_cast<CMultipleChoiceItem*>(FindByName(items, "choice"));
    // The first Shuffle is 1, the first NumberAnswerType 2 and the first LetMultipleAnswers 0; the
    // later ones, all different, are passed over.
    EXPECT_EQ(choice->GetShuffle(), 1);
    EXPECT_EQ(choice->GetNumberAnswerType(), 2);
    EXPECT_EQ(choice->GetLetMultipleAnswers(), 0);
    EXPECT_EQ(static_cast<CShortAnswerItem*>(FindByName(items, "short"))->GetCaseSensitivity(), 1);
    EXPECT_EQ(static_cast<CMatchingItem*>(FindByName(items, "matching"))->GetShuffle(), 1);
    EXPECT_EQ(static_cast<CRandomShortAnswerMatchingItem*>(FindByName(items, "random"))
                  ->GetNumberOfQuestionsToSelect(),
              4);
}

// The lists of a question follow the same rule: the first `Answers`, `Units` and `Variables` count wherever
// they stand (the data sets go to the first answer however the file orders them), and inside them the
// first `CommonAnswer` and response feedback, and the first of each part of an answer. A kind with one
// answer keeps the last one read, whole.
TEST_F(DatastorageXml, FirstOfRepeatedListsAndAnswerPartsCountsInAnyOrder)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    const std::string path = dir.file("repeated-lists.lnf");
    // The multiple choice question has two Answers lists, the second after QuestionText; the
    // calculated one has Variables and Units both before and after its Answers.
    WriteFile(
        path,
        "<?xml version=\"1.0\"?>\n"
        "<Lernfold Version=\"1\"><Questions>"
        "<Question QuestionType=\"1\" Name=\"choice\"><Answers>"
        "<FeedbackForAnyIncorrectResponse>wrong</FeedbackForAnyIncorrectResponse>"
        "<Answer ID=\"1\" Correct=\"1\"><AnswerText>a</AnswerText></Answer>"
        "<CommonAnswer TimeAnswer=\"5\"><UserAnswer>u1</UserAnswer></CommonAnswer>"
        "<Answer Correct=\"0\" ID=\"2\"><UserAnswer>1</UserAnswer><Feedback>f2</Feedback>"
        "<AnswerText>b</AnswerText><Feedback>f3</Feedback></Answer>"
        "<CommonAnswer TimeAnswer=\"9\"><UserAnswer>u2</UserAnswer></CommonAnswer>"
        "<FeedbackForAnyCorrectResponse>right</FeedbackForAnyCorrectResponse>"
        "<FeedbackForAnyIncorrectResponse>wrong2</FeedbackForAnyIncorrectResponse>"
        "</Answers><QuestionText>Q</QuestionText>"
        "<Answers><Answer ID=\"3\"><AnswerText>c</AnswerText></Answer></Answers></Question>"
        "<Question QuestionType=\"7\" Name=\"calculated\">"
        "<Variables><Variable Name=\"x\" MinValue=\"1\" MaxValue=\"2\"><Value Value=\"1.5\"/>"
        "</Variable></Variables><Units><Unit Value=\"1\" Description=\"m\"/></Units><Answers>"
        "<Answer CorrectAnswerFormat=\"1\" Tolerance=\"0.1\" ID=\"7\" Correct=\"1\" "
        "ToleranceType=\"2\" CorrectAnswerLength=\"3\" ID=\"8\" Tolerance=\"0.2\"><Feedback>fb</Feedback>"
        "<AnswerFormula>{x}*2</AnswerFormula><AnswerFormula>{x}*3</AnswerFormula></Answer></Answers>"
        "<Variables><Variable Name=\"y\"/></Variables><Units><Unit Value=\"2\" Description=\"cm\"/></Units>"
        "</Question>"
        "<Question QuestionType=\"2\" Name=\"truefalse\"><Answers>"
        "<Answer ID=\"1\" Correct=\"1\"><AnswerText>yes</AnswerText><Feedback>so</Feedback></Answer>"
        "<Answer ID=\"2\" Correct=\"0\"><AnswerText>no</AnswerText></Answer>"
        "</Answers></Question></Questions></Lernfold>\n");
    ASSERT_TRUE(storage.LoadXML(path, &items, 0, true, false));
    ASSERT_EQ(BookOrderNames(items), "choice,calculated,truefalse");

    auto* choice = static_cast<CMultipleChoiceItem*>(FindByName(items, "choice"));
    EXPECT_EQ(choice->GetQuestionText(), "Q");
    // 2 answers: "c" in the second Answers list is not read.
    ASSERT_EQ(choice->GetAnswerCount(), 2);
    SAnswerItem* answer = nullptr;
    ASSERT_TRUE(choice->GetAnswer(0, answer));
    EXPECT_EQ(answer->ID, 1);
    EXPECT_EQ(answer->AnswerText, "a");
    // The first answer has no Feedback element, so its feedback is empty.
    EXPECT_EQ(answer->Feedback, "");
    ASSERT_TRUE(choice->GetAnswer(1, answer));
    EXPECT_EQ(answer->ID, 2);
    EXPECT_EQ(answer->Correct, "0");
    EXPECT_EQ(answer->AnswerText, "b");
    // f2 wins over f3, and the answer's own UserAnswer "1" is read from inside its Answer element.
    EXPECT_EQ(answer->Feedback, "f2");
    EXPECT_EQ(answer->UserAnswer, "1");
    // TimeAnswer 5 and "u1" come from the first CommonAnswer; the second, with 9 and "u2", is
    // passed over.
    EXPECT_EQ(choice->GetCommonUserAnswerInfo().TimeAnswer, 5);
    EXPECT_EQ(choice->GetCommonUserAnswerInfo().UserAnswer, "u1");
    EXPECT_EQ(choice->GetFeedbackForAnyCorrectResponse(), "right");
    // "wrong" stands first although it comes before the answers, so "wrong2" is passed over.
    EXPECT_EQ(choice->GetFeedbackForAnyIncorrectResponse(), "wrong");

    auto* calculated = static_cast<CCalculatedItem*>(FindByName(items, "calculated"));
    SCalculatedAnswerItem* formula = nullptr;
    ASSERT_EQ(calculated->GetAnswerCount(), 1);
    ASSERT_TRUE(calculated->GetCalculatedAnswer(0, formula));
    // ID 7, Tolerance 0.1 and formula {x}*2 are the first of their repeats.
    EXPECT_EQ(formula->ID, 7);
    EXPECT_EQ(formula->Correct, "1");
    EXPECT_EQ(formula->FormulaParams.Tolerance, "0.1");
    EXPECT_EQ(formula->FormulaParams.ToleranceType, 2);
    EXPECT_EQ(formula->FormulaParams.CorrectAnswerLength, 3);
    EXPECT_EQ(formula->FormulaParams.CorrectAnswerFormat, 1);
    EXPECT_EQ(formula->AnswerFormula, "{x}*2");
    EXPECT_EQ(formula->Feedback, "fb");
    // The variables come from the first Variables list, which stands before the Answers: one
    // variable x with one value, and y is not read.
    ASSERT_EQ(formula->Variables.GetSize(), 1);
    EXPECT_EQ(formula->Variables[0].Name, "x");
    ASSERT_EQ(formula->Variables[0].Values.GetSize(), 1);
    EXPECT_EQ(formula->Variables[0].Values[0], "1.5");
    // One unit: the second Units list with cm is passed over.
    ASSERT_EQ(calculated->GetUnitCount(), 1);
    SUnitItem* unit = nullptr;
    ASSERT_TRUE(calculated->GetUnit(0, unit));
    EXPECT_EQ(unit->Description, "m");

    CBaseItem* trueFalse = FindByName(items, "truefalse");
    // Both true/false answers are read and the second replaces the first whole: ID 2 and an empty
    // feedback, not the first answer's "so".
    ASSERT_TRUE(trueFalse->GetAnswer(0, answer));
    EXPECT_EQ(answer->ID, 2);
    EXPECT_EQ(answer->Correct, "0");
    EXPECT_EQ(answer->AnswerText, "no");
    EXPECT_EQ(answer->Feedback, "");
}

struct SNumberCase
{
    const char* name;
    const char* text;
    std::int32_t id;          // read as a 32-bit number (`ID`, default 0)
    std::int64_t whenCreated; // read as a 64-bit number (`WhenCreated`, default 0)
};

class DatastorageXmlNumbers : public DatastorageXml, public ::testing::WithParamInterface<SNumberCase>
{
};

// A whole number reads as its value when it fits the field and as the default otherwise, at the edges of
// both widths too.
TEST_P(DatastorageXmlNumbers, WholeNumbersReadWithinTheirWidth)
{
    const SNumberCase& number = GetParam();
    CItemsArray2& items = *storage.GetItemsPtr2();
    const std::string path = dir.file("numbers.lnf");
    // The same text goes into ID and WhenCreated, so each case checks the 32-bit and the 64-bit
    // reading at once.
    WriteFile(path, std::string("<?xml version=\"1.0\"?>\n<Lernfold Version=\"1\"><Questions>"
                                "<Question QuestionType=\"3\" Name=\"n\" ID=\"") +
                        number.text + "\" WhenCreated=\"" + number.text + "\"/></Questions></Lernfold>\n");
    ASSERT_TRUE(storage.LoadXML(path, &items, 0, true, false));
    ASSERT_EQ(items.GetCount(), 1);
    EXPECT_EQ(items.GetItem(0)->GetID(), number.id);
    EXPECT_EQ(items.GetItem(0)->GetWhenCreated(), number.whenCreated);
}

// For example "2147483648" is one past the 32-bit top, so ID falls back to 0 while WhenCreated
// holds it; "-9223372036854775808" fits only the 64-bit field; a leading plus, a lone minus, an
// empty text and "8-" give 0 in both.
INSTANTIATE_TEST_SUITE_P(
    Values, DatastorageXmlNumbers,
    ::testing::Values(SNumberCase{"Digits", "42", 42, 42}, SNumberCase{"Negative", "-17", -17, -17},
                      SNumberCase{"LeadingZeros", "007", 7, 7}, SNumberCase{"MinusZero", "-0", 0, 0},
                      SNumberCase{"NineDigits", "999999999", 999999999, 999999999},
                      SNumberCase{"Largest32", "2147483647", 2147483647, 2147483647},
                      SNumberCase{"Past32", "2147483648", 0, 2147483648},
                      SNumberCase{"Smallest32", "-2147483648", INT32_MIN, -2147483648LL},
                      SNumberCase{"Time", "1797076248", 1797076248, 1797076248},
                      SNumberCase{"TenDigitsPast32", "9999999999", 0, 9999999999LL},
                      SNumberCase{"Largest64", "9223372036854775807", 0, INT64_MAX},
                      SNumberCase{"Past64", "9223372036854775808", 0, 0},
                      SNumberCase{"NineteenDigitsNegative", "-9223372036854775808", 0, INT64_MIN},
                      SNumberCase{"LoneMinus", "-", 0, 0}, SNumberCase{"Plus", "+5", 0, 0},
                      SNumberCase{"Empty", "", 0, 0}, SNumberCase{"Padded", " 8\t", 8, 8},
                      SNumberCase{"DigitThenMinus", "8-", 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(DatastorageXml, LineEndsInsideTextsReachTheItemUnchanged)
{
    // The test needs each \r back, which plain XML line-end handling would turn into \n.
    CItemsArray2& items = *storage.GetItemsPtr2();
    BookBuilder(items).essay("one\r\ntwo\rthree\nfour");
    SaveBytes(items, "lines.lnf");
    ASSERT_TRUE(storage.LoadXML(dir.file("lines.lnf"), &items, 0, true, false));
    EXPECT_EQ(items.GetItem(0)->GetQuestionText(), "one\r\ntwo\rthree\nfour");
}

TEST_F(DatastorageXml, ChaptersOnlyReadsNoQuestions)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    // true as the last argument: the three chapters are read and the questions are passed over.
    ASSERT_TRUE(storage.LoadXML(DataFile("books/merge_source.lnf"), &items, 0, true, true));
    EXPECT_EQ(items.GetCount(), 0);
    EXPECT_EQ(items.GetCategoryCount(), 3);
}

TEST_F(DatastorageXml, PastedQuestionsGoInOrderAtThePositionWithUndoEntries)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    // Four questions for the paste to land between; it goes at position 3.
    BookBuilder(items).essay("A").essay("B").essay("C").essay("D");
    pugi::xml_document doc;
    ASSERT_TRUE(
        doc.load_string("<Lernfold Version=\"1\"><Questions>"
                        "<Question QuestionType=\"3\" Name=\"Gone\" QuestionStatus=\"2\"/>"
                        "<Question QuestionType=\"3\" Name=\"P1\" CategoryID=\"4\" CategoryName=\"New\"/>"
                        "<Question QuestionType=\"3\" Name=\"P2\"/>"
                        "</Questions></Lernfold>"));
    const pugi::xml_node root = doc.child("Lernfold");
    // Position 3 is before D: A, B and C stay, P1 and P2 follow in file order, and D moves after
    // them.
    ASSERT_TRUE(
        storage.LoadQuestionsFromXML(root, &items, /*version=*/1, /*categoryOffset=*/0, /*insertPosition=*/3,
                                     /*fixedCategory=*/false, /*fixedCategoryID=*/0, /*withUndo=*/true,
                                     /*mapByName=*/true, /*selectFirst=*/true));
    EXPECT_EQ(BookOrderNames(items), "A,B,C,P1,P2,D");
    // The deleted-for-good question was never inserted, so the first pasted one is remembered.
    ASSERT_NE(items.GetKeptItem(), nullptr);
    EXPECT_EQ(items.GetKeptItem()->GetName(), "P1");
    // The pasted question's chapter carries the name "New" from its CategoryName, with mapByName
    // set.
    EXPECT_EQ(items.GetCategoryName(items.GetKeptItem()->GetCategoryID()), "New");
    // Two backup entries, one per pasted question; the one that was never inserted has none.
    EXPECT_EQ(items.GetBackupItem().GetCount(), 2);
}

TEST_F(DatastorageXml, ItemsReadGetNewIdsFromTheOpenBookSequence)
{
    CItemsArray2& items = *storage.GetItemsPtr2();
    // The last ID before the load, to measure how many IDs the collection gives out while reading.
    const std::uint32_t before = items.GetLastItemID();
    ASSERT_TRUE(storage.LoadXML(UnknownKindBook(), &items, 0, true, false));
    // Two questions read: the collection handed out two IDs, whatever IDs the file gives them.
    EXPECT_GE(items.GetLastItemID(), before + 2);
    // The first question still shows its file ID 10, so handing out IDs does not overwrite the
    // file's.
    EXPECT_EQ(items.GetItem(0)->GetID(), 10);
}

} // namespace
