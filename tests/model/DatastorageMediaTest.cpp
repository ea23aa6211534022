// The book with embedded media: which files it carries, their bytes, the way back into the media folder,
// and names or texts that must never be written.
#include "tests/model/DatastorageTestSupport.h"

#include "model/items/Datatypes_Kinds.h"
#include "model/support/Folders.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/PathText.h"
#include "tests/support/ObeyFilePermissions.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace lf::test;
namespace fs = std::filesystem;

namespace
{

using lf::test::PrintTo;

// Every byte value once, so the hexadecimal form is checked for all of them, zero included.
std::string AllBytes()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

std::string LinkText(const std::string& fileName)
{
    return "<LFDRoot><document><text tag=\"" + fileName + "\">see</text></document></LFDRoot>";
}

std::vector<std::string> ContentNames(const pugi::xml_node root)
{
    std::vector<std::string> names;
    for (pugi::xml_node c = root.child("Contents").child("Content"); c; c = c.next_sibling("Content"))
        names.push_back(c.attribute("FileName").value());
    return names;
}

// The entries of one type (files, folders) anywhere below a folder, as "/" paths relative to it.
std::set<std::string> EntriesBelow(const fs::path& folder, fs::file_type type)
{
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        if (entry.status().type() == type)
            entries.insert(fs::relative(entry.path(), folder).generic_string());
    }
    return entries;
}

// Every file below the folder.
std::set<std::string> FilesBelow(const fs::path& folder)
{
    return EntriesBelow(folder, fs::file_type::regular);
}

class DatastorageMedia : public ::testing::Test, public StorageFixture
{
protected:
    // Makes the open book a new one named name in the scratch folder, so it has a media folder.
    CItemsArray2& OpenNewBook(const std::string& name)
    {
        storage.CloseBook();
        EXPECT_TRUE(storage.OpenBook(dir.file(name)));
        return *storage.GetItemsPtr2();
    }
    // The book with its media built as a tree in doc by the storage's tree functions, saved as
    // "expected.xml" in the layout of the streamed writer; the text of that file.
    std::string SaveBookAsTree(CItemsArray2& items, pugi::xml_document& doc)
    {
        pugi::xml_node root = doc.append_child("Lernfold");
        root.append_attribute("Version").set_value("1");
        storage.SaveCategoriesToXML(root, &items);
        storage.SaveQuestionsToXML(root, &items, false, false, false, false);
        EXPECT_TRUE(storage.SaveContentsToXML(root, &items));
        const std::string expected = dir.file("expected.xml");
        EXPECT_TRUE(doc.save_file(expected.c_str(), "\t", pugi::format_indent));
        return ReadFile(expected);
    }
};

TEST_F(DatastorageMedia, WritesEachFileOnceSortedAndReadsThemBackByteForByte)
{
    CItemsArray2& items = OpenNewBook("source.lnf");
    const std::string media = dir.file("source") + "/";
    const std::string picture1 = AllBytes();
    const std::string picture2 = "\x89PNG\r\n\x1a\n" + std::string(3, '\0') + "end";
    const std::string sound = "RIFF....WAVEfmt ";
    fs::create_directories(media);
    WriteFile(media + "pic2.png", picture2);
    WriteFile(media + "pic1.jpg", picture1);
    WriteFile(media + "sound.wav", sound);

    BookBuilder book(items);
    book.multipleChoice("first", {"a", "b"}, 0);
    book.last()->SetImageToDisplay("pic2.png");
    book.last()->SetAudioFileName("sound.wav");
    book.description("second");
    book.last()->SetImageToDisplay("pic1.jpg");
    book.essay(LinkText("pic2.png")).name("third"); // the same picture again, through a link

    ASSERT_TRUE(storage.SaveWithContentXML(dir.file("travel"), &items, true));
    const std::string written = dir.file("travel.lnf4");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(written.c_str(), pugi::parse_cdata | pugi::parse_escapes));
    const pugi::xml_node root = doc.child("Lernfold");
    EXPECT_EQ(ContentNames(root), (std::vector<std::string>{"pic1.jpg", "pic2.png", "sound.wav"}));
    const std::string hex = root.child("Contents").child("Content").first_child().value();
    EXPECT_EQ(hex.substr(0, 8), "00010203");
    EXPECT_EQ(hex.substr(hex.size() - 8), "FCFDFEFF");
    EXPECT_FALSE(items.IsModified());

    CItemsArray2& target = OpenNewBook("target.lnf");
    ASSERT_TRUE(storage.LoadWithContentXML(written, &target, 0, true));
    const std::string back = dir.file("target") + "/";
    EXPECT_EQ(FilesBelow(back), (std::set<std::string>{"pic1.jpg", "pic2.png", "sound.wav"}));
    EXPECT_EQ(ReadFile(back + "pic1.jpg"), picture1);
    EXPECT_EQ(ReadFile(back + "pic2.png"), picture2);
    EXPECT_EQ(ReadFile(back + "sound.wav"), sound);
    // The unnamed first question is the one every new book starts with.
    EXPECT_EQ(BookOrderNames(target), ",first,second,third");
    EXPECT_EQ(FindByName(target, "first")->GetAudioFileName(), "sound.wav");
    EXPECT_FALSE(target.IsModified());
}

TEST_F(DatastorageMedia, CarriesOnlyLocalMediaFilesThatExist)
{
    CItemsArray2& items = OpenNewBook("pick.lnf");
    const std::string media = dir.file("pick") + "/";
    fs::create_directories(media + "pics");
    for (const char* name : {"A.png", "a.png", "fb.bmp", "tf.ico", "calc.emf", "gone.gif", "notes.txt",
                             "pics/cell.png", "choice.wmf", "answer.jpg", "formula.png"})
        WriteFile(media + name, name);

    BookBuilder book(items);
    book.multipleChoice("web", {"x"}, 0);
    book.last()->SetImageToDisplay("http://example.org/A.png"); // a web address
    book.last()->SetAudioFileName("sub/a.png");                 // a "/" path
    static_cast<CMultipleChoiceItem*>(book.last())
        ->SetFeedbackForAnyPartiallyCorrectResponse(LinkText("choice.wmf"));
    {
        SAnswerItem* answer = nullptr;
        ASSERT_TRUE(book.last()->GetAnswer(0, answer));
        answer->Feedback = LinkText("fb.bmp");
        answer->AnswerText = LinkText("answer.jpg");
    }
    book.description("case").name("upper");
    book.last()->SetImageToDisplay("A.png");
    book.description("case").name("lower");
    book.last()->SetImageToDisplay("a.png");
    book.description("not media");
    book.last()->SetImageToDisplay("notes.txt");
    book.description("missing");
    book.last()->SetImageToDisplay("missing.gif");
    book.description("sub folder");
    book.last()->SetImageToDisplay("pics\\cell.png");
    book.trueFalse("tf", true);
    static_cast<CTrueFalseItem*>(book.last())->SetFeedbackForTheResponseFalse(LinkText("tf.ico"));
    book.item(EQuestionType::qtCalculated, "calc");
    {
        SCalculatedAnswerItem answer;
        answer.AnswerFormula = LinkText("formula.png"); // a formula, never a rich text
        answer.Feedback = LinkText("calc.emf");
        static_cast<CCalculatedItem*>(book.last())->AddCalculatedAnswer(answer);
    }
    book.description("deleted for good");
    book.last()->SetImageToDisplay("gone.gif");
    book.last()->SetStatus(qsDeleted, true);

    pugi::xml_document doc;
    ASSERT_TRUE(storage.SaveContentsToXML(doc.append_child("Lernfold"), &items));
    EXPECT_EQ(ContentNames(doc.child("Lernfold")),
              (std::vector<std::string>{"A.png", "a.png", "answer.jpg", "calc.emf", "choice.wmf", "fb.bmp",
                                        "gone.gif", "pics\\cell.png", "tf.ico"}));
    // "A.png" holds its own name: the text is the upper-case hexadecimal of its bytes.
    EXPECT_STREQ(doc.child("Lernfold").child("Contents").child("Content").first_child().value(),
                 "412E706E67");
}

TEST_F(DatastorageMedia, StreamedFileIsTheDocumentOfTheWholeBook)
{
    CItemsArray2& items = OpenNewBook("whole.lnf");
    FillEveryKindBook(items);
    fs::create_directories(dir.file("whole") + "/pics");
    WriteFile(dir.file("whole") + "/pics/cell.png", "cell");

    ASSERT_TRUE(storage.SaveWithContentXML(dir.file("whole.lnf4"), &items, false));
    pugi::xml_document doc;
    EXPECT_EQ(ReadFile(dir.file("whole.lnf4")), SaveBookAsTree(items, doc));
    EXPECT_EQ(ContentNames(doc.child("Lernfold")), std::vector<std::string>{"pics\\cell.png"});
    // Nothing of the temporary file is left beside the book.
    EXPECT_EQ(FilesBelow(dir.path()),
              (std::set<std::string>{"expected.xml", "whole.lnf4", "whole/pics/cell.png"}));
}

TEST_F(DatastorageMedia, FileInAFolderOfTheMediaFolderComesBackThere)
{
    CItemsArray2& items = OpenNewBook("nested.lnf");
    fs::create_directories(dir.file("nested") + "/pics");
    WriteFile(dir.file("nested") + "/pics/cell.png", "cell bytes");
    BookBuilder(items).description("cell");
    items.GetItem(items.GetCount() - 1)->SetImageToDisplay("pics\\cell.png");
    ASSERT_TRUE(storage.SaveWithContentXML(dir.file("nested.lnf4"), &items, false, true));

    CItemsArray2& target = OpenNewBook("copy.lnf");
    ASSERT_TRUE(storage.LoadWithContentXML(dir.file("nested.lnf4"), &target, 0, true));
    EXPECT_EQ(ReadFile(dir.file("copy") + "/pics/cell.png"), "cell bytes");
}

// The stored rich text of a question with a picture chosen outside the book linked from it.
std::string TextLinking(const std::string& fileName)
{
    return "<?xml version=\"1.0\"?>\n<LFDRoot>\n\t<document stringtags=\"1\">\n"
           "\t\t<text textstyleno=\"0\" parastyleno=\"0\" newpara=\"1\">see &amp; </text>\n"
           "\t\t<text textstyleno=\"0\" parastyleno=\"0\" newpara=\"0\" tag=\"" +
           fileName + "\">the map</text>\n\t</document>\n</LFDRoot>\n";
}

// The one file a stored rich text links to.
std::string LinkedName(const std::string& richText)
{
    CStringArray names;
    CollectLinkedFileNames(richText, names);
    return names.GetSize() == 1 ? names[0] : std::string("(") + std::to_string(names.GetSize()) + " links)";
}

// The bytes of the file a stored name of the book shows; "(missing)" when it names none.
std::string ShownBytes(const std::string& storedName, const std::string& bookFileName)
{
    std::string path = storedName;
    ResolveMediaFileName(path, bookFileName);
    return fs::is_regular_file(path) ? ReadFile(path) : "(missing)";
}

TEST_F(DatastorageMedia, PicturesChosenAnywhereTravelAndAreShownInTheImportingBook)
{
    // Pictures and a sound chosen outside the book's folder are stored by their full paths; one picture
    // lies in a folder of the media folder, and two files outside share the names of files inside.
    TempDir outside;
    fs::create_directories(outside.path() / "trip");
    fs::create_directories(outside.path() / "maps");
    WriteFile(outside.file("trip/holiday.png"), "holiday picture");
    WriteFile(outside.file("trip/voice.wav"), "RIFF voice");
    WriteFile(outside.file("maps/map.png"), "map from outside");
    WriteFile(outside.file("maps/cell.png"), "another cell");
    CItemsArray2& items = OpenNewBook("source.lnf");
    const std::string media = dir.file("source") + "/";
    fs::create_directories(media + "pics");
    WriteFile(media + "pics/cell.png", "cell in a folder");
    WriteFile(media + "map.png", "map inside");

    BookBuilder book(items);
    book.description("outside").name("picture and sound");
    book.last()->SetImageToDisplay(outside.file("trip/holiday.png"));
    book.last()->SetAudioFileName(outside.file("trip/voice.wav"));
    book.essay(TextLinking(outside.file("maps/map.png"))).name("link");
    book.last()->SetImageToDisplay("pics\\cell.png");
    book.description("inside").name("same names");
    book.last()->SetImageToDisplay("map.png");
    book.last()->SetAudioFileName(outside.file("maps/cell.png"));
    book.description("web").name("web");
    book.last()->SetImageToDisplay("http://example.org/far.png");
    items.SetModified(false);
    const std::string linkText = FindByName(items, "link")->GetQuestionText();

    const std::string exported = dir.file("travel.lnf4");
    ASSERT_TRUE(storage.SaveWithContentXML(exported, &items, false));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(exported.c_str(), pugi::parse_cdata | pugi::parse_escapes));
    EXPECT_EQ(ContentNames(doc.child("Lernfold")),
              (std::vector<std::string>{"cell.png", "holiday.png", "map.png", "map_1.png", "pics\\cell.png",
                                        "voice.wav"}));
    // The open book still names its files as the user chose them.
    EXPECT_EQ(FindByName(items, "picture and sound")->GetImageToDisplay(), outside.file("trip/holiday.png"));
    EXPECT_EQ(FindByName(items, "picture and sound")->GetAudioFileName(), outside.file("trip/voice.wav"));
    EXPECT_EQ(FindByName(items, "link")->GetQuestionText(), linkText);
    EXPECT_EQ(FindByName(items, "same names")->GetAudioFileName(), outside.file("maps/cell.png"));
    EXPECT_FALSE(items.IsModified());
    // The same document built as a tree names the files alike.
    pugi::xml_document tree;
    EXPECT_EQ(ReadFile(exported), SaveBookAsTree(items, tree));

    // Imported into a new book in another folder, every file is there and every question names one.
    CItemsArray2& target = OpenNewBook("elsewhere/target.lnf");
    ASSERT_TRUE(storage.LoadWithContentXML(exported, &target, 0, true));
    const std::string targetBook = dir.file("elsewhere/target.lnf");
    const std::string back = dir.file("elsewhere/target") + "/";
    EXPECT_EQ(FilesBelow(back), (std::set<std::string>{"cell.png", "holiday.png", "map.png", "map_1.png",
                                                       "pics/cell.png", "voice.wav"}));
    const CBaseItem* pictureAndSound = FindByName(target, "picture and sound");
    const CBaseItem* link = FindByName(target, "link");
    const CBaseItem* sameNames = FindByName(target, "same names");
    ASSERT_TRUE(pictureAndSound && link && sameNames);
    EXPECT_EQ(ShownBytes(pictureAndSound->GetImageToDisplay(), targetBook), "holiday picture");
    EXPECT_EQ(ShownBytes(pictureAndSound->GetAudioFileName(), targetBook), "RIFF voice");
    EXPECT_EQ(ShownBytes(LinkedName(link->GetQuestionText()), targetBook), "map from outside");
    EXPECT_EQ(ShownBytes(link->GetImageToDisplay(), targetBook), "cell in a folder");
    EXPECT_EQ(ShownBytes(sameNames->GetImageToDisplay(), targetBook), "map inside");
    EXPECT_EQ(ShownBytes(sameNames->GetAudioFileName(), targetBook), "another cell");
    EXPECT_EQ(FindByName(target, "web")->GetImageToDisplay(), "http://example.org/far.png");
    // Only the link's name changed in the text.
    std::string expectedText = linkText;
    expectedText.replace(expectedText.find(outside.file("maps/map.png")), outside.file("maps/map.png").size(),
                         "map_1.png");
    EXPECT_EQ(link->GetQuestionText(), expectedText);
}

struct SNameCase
{
    const char* label;
    std::string given;
    bool keepName;
    std::string written;
};

class DatastorageMediaNames : public DatastorageMedia, public ::testing::WithParamInterface<SNameCase>
{
};

TEST_P(DatastorageMediaNames, AppendsTheExtensionOnlyWhenMissing)
{
    CItemsArray2& items = OpenNewBook("named.lnf");
    ASSERT_TRUE(storage.SaveWithContentXML(dir.file(GetParam().given), &items, false, GetParam().keepName));
    EXPECT_TRUE(fs::exists(dir.file(GetParam().written)));
}

INSTANTIATE_TEST_SUITE_P(Names, DatastorageMediaNames,
                         ::testing::Values(SNameCase{"UpperCase", "b.LNF4", false, "b.LNF4"},
                                           SNameCase{"PlainBook", "b.lnf", false, "b.lnf.lnf4"},
                                           SNameCase{"NoExtension", "b", false, "b.lnf4"},
                                           SNameCase{"MixedCase", "b.LnF4", false, "b.LnF4"},
                                           SNameCase{"KeepName", "b.lnf", true, "b.lnf"}),
                         [](const ::testing::TestParamInfo<SNameCase>& info) { return info.param.label; });

TEST_F(DatastorageMedia, EmptyNameOrNoFolderFailsAndLeavesTheOldFile)
{
    CItemsArray2& items = OpenNewBook("fail.lnf");
    EXPECT_FALSE(storage.SaveWithContentXML("", &items, false));
    sinks.statusTexts.clear();
    EXPECT_FALSE(storage.SaveWithContentXML(dir.file("no/such/folder/b.lnf4"), &items, false));
    EXPECT_EQ(sinks.statusTexts, (std::vector<std::string>{"Start save book...", ""}));
    EXPECT_NE(env.LogText().find("CDataStorage::SaveWithContentXML - "), std::string::npos);
}

// --- Reading crafted files ---

struct SContentCase
{
    const char* name;
    std::string fileName; // "{dir}" stands for the scratch folder
    std::string text;
    std::string placed; // where the file lands below the media folder; empty: nowhere
    const char* logged; // the log line the content leaves, if any
};

class DatastorageMediaHostileNames : public DatastorageMedia,
                                     public ::testing::WithParamInterface<SContentCase>
{
};

TEST_P(DatastorageMediaHostileNames, WritesOnlyInsideTheMediaFolderAndStillReadsTheBook)
{
    std::string name = GetParam().fileName;
    if (const auto at = name.find("{dir}"); at != std::string::npos)
        name.replace(at, 5, dir.folder());
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Lernfold");
    root.append_attribute("Version").set_value("1");
    pugi::xml_node question = root.append_child("Questions").append_child("Question");
    question.append_attribute("QuestionType").set_value("8");
    question.append_attribute("ImageToDisplay").set_value(name.c_str());
    pugi::xml_node contents = root.append_child("Contents");
    pugi::xml_node bad = contents.append_child("Content");
    bad.append_attribute("FileName").set_value(name.c_str());
    bad.append_child(pugi::node_cdata).set_value(GetParam().text.c_str());
    pugi::xml_node good = contents.append_child("Content");
    good.append_attribute("FileName").set_value("good.png");
    good.append_child(pugi::node_cdata).set_value("4F4B");
    fs::create_directories(dir.file("in"));
    const std::string crafted = dir.file("in/crafted.lnf4");
    ASSERT_TRUE(doc.save_file(crafted.c_str()));

    CItemsArray2& items = OpenNewBook("book/target.lnf");
    ASSERT_TRUE(storage.LoadWithContentXML(crafted, &items, 0, true));
    ASSERT_EQ(items.GetCount(), 1);
    std::set<std::string> files{"in/crafted.lnf4", "book/target/good.png"};
    if (!GetParam().placed.empty())
        files.insert("book/target/" + GetParam().placed);
    EXPECT_EQ(FilesBelow(dir.path()), files);
    // No folder is made outside the media folder, not even one its ".." parts would lead back into.
    EXPECT_EQ(EntriesBelow(dir.path(), fs::file_type::directory),
              (std::set<std::string>{"in", "book", "book/target"}));
    EXPECT_EQ(ReadFile(dir.file("book/target/good.png")), "OK");
    if (!GetParam().placed.empty())
    {
        EXPECT_EQ(ReadFile(dir.file("book/target/" + GetParam().placed)), "NO");
        // The question read names the file where it was placed.
        EXPECT_EQ(items.GetItem(0)->GetImageToDisplay(), GetParam().placed);
    }
    else
    {
        // A file left out leaves its question without a picture; an empty file names its place as sent.
        EXPECT_EQ(items.GetItem(0)->GetImageToDisplay(), GetParam().logged ? "" : name);
    }
    if (GetParam().logged)
        EXPECT_NE(env.LogText().find(GetParam().logged), std::string::npos);
    else
        EXPECT_EQ(env.LogText().find("LoadContentsFromXML - Content"), std::string::npos);
}

constexpr const char* kPlaced = "Content placed by its file name";
constexpr const char* kSkipped = "Content skipped";

INSTANTIATE_TEST_SUITE_P(
    Contents, DatastorageMediaHostileNames,
    ::testing::Values(
        SContentCase{"FullPath", "/etc/x.png", "4E4F", "x.png", kPlaced},
        SContentCase{"FullPathInTheScratchFolder", "{dir}in/evil.png", "4E4F", "evil.png", kPlaced},
        SContentCase{"DriveLetter", "C:\\x.png", "4E4F", "x.png", kPlaced},
        SContentCase{"ParentFolders", "..\\..\\x.png", "4E4F", "x.png", kPlaced},
        SContentCase{"ParentFoldersOfAnotherFile", "..\\..\\evil.txt", "4E4F", "evil.txt", kPlaced},
        SContentCase{"ParentInTheMiddle", "a/../../x.png", "4E4F", "x.png", kPlaced},
        SContentCase{"ParentInTheMiddleWithBackslash", "pics\\..\\..\\evil.png", "4E4F", "evil.png", kPlaced},
        SContentCase{"ParentWithSlash", "../in/evil.png", "4E4F", "evil.png", kPlaced},
        SContentCase{"ParentThenBackInside", "x\\..\\sub\\evil.png", "4E4F", "evil.png", kPlaced},
        SContentCase{"SameFileNameAsAnotherContent", "/tmp/good.png", "4E4F", "good_1.png", kPlaced},
        SContentCase{"SameFileNameInOtherCase", "/tmp/GOOD.png", "4E4F", "GOOD_1.png", kPlaced},
        SContentCase{"NamesAFolder", "C:\\pics\\", "4E4F", "", kSkipped},
        SContentCase{"NotHexadecimal", "text.png", "4G4B", "", kSkipped},
        SContentCase{"EmptyText", "empty.png", "", "", nullptr}),
    [](const ::testing::TestParamInfo<SContentCase>& info) { return info.param.name; });

// Names that would lead outside the media folder and share their last part take "_1", "_2", ... in turn;
// a number taken by a name inside the folder, or by the same last part in other letter case, is passed
// over, and a name placed with a number keeps its own numbers apart from the name it was numbered after.
TEST_F(DatastorageMedia, NamesSharingTheirLastPartArePlacedInTurn)
{
    struct SPlace
    {
        const char* stored;
        const char* placed;
    };
    const SPlace places[] = {
        {"/d1/a.png", "a.png"},
        {"/d2/a.png", "a_1.png"},
        {"a_2.png", "a_2.png"}, // inside the folder: keeps its name, placed or not
        {"/d3/A.png", "A_3.png"},
        {"/d4/a.png", "a_4.png"},
        {"/e/a_1.png", "a_1_1.png"},
        {"/d5/a.PNG", "a_5.PNG"},
        {"C:\\x\\b", "b"},
        {"/y/b", "b_1"},
        {"/f/\xEF\xAC\x81.png", "\xEF\xAC\x81.png"}, // the ligature "fi" folds to "fi"
        {"/g/FI.png", "FI_1.png"},
        {"/d6/a.png", "a_6.png"},
    };
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Lernfold");
    root.append_attribute("Version").set_value("1");
    pugi::xml_node questions = root.append_child("Questions");
    pugi::xml_node contents = root.append_child("Contents");
    for (const SPlace& place : places)
    {
        pugi::xml_node question = questions.append_child("Question");
        question.append_attribute("QuestionType").set_value("3");
        question.append_attribute("ImageToDisplay").set_value(place.stored);
        contents.append_child("Content").append_attribute("FileName").set_value(place.stored);
    }
    const std::string crafted = dir.file("crafted.lnf4");
    ASSERT_TRUE(doc.save_file(crafted.c_str()));

    CItemsArray2& items = OpenNewBook("target.lnf");
    ASSERT_TRUE(storage.LoadWithContentXML(crafted, &items, 0, true));
    ASSERT_EQ(items.GetCount(), static_cast<std::int32_t>(std::size(places)));
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
        EXPECT_EQ(items.GetItem(i)->GetImageToDisplay(), places[i].placed) << places[i].stored;
}

// 16,000 names with one last part, as a crafted file holds them (empty files, and a question that names
// the first; a second question here names the last): each is placed after the one before, the last under
// the last number. Counting from 1 again for every name made this take minutes; now it costs about what
// as many names with distinct last parts cost (processor time, with a wide margin).
TEST_F(DatastorageMedia, ThousandsOfNamesWithOneLastPartArePlacedInTurn)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(ReadGzipFile(DataFile("fuzz/lnf4-placequad-1.lnf4.gz")).c_str()));
    pugi::xml_node root = doc.child("Lernfold");
    pugi::xml_node last = root.child("Questions").append_child("Question");
    last.append_attribute("QuestionType").set_value("3");
    last.append_attribute("ImageToDisplay").set_value("/d15999/a.png");
    const std::string shared = dir.file("shared.lnf4");
    ASSERT_TRUE(doc.save_file(shared.c_str()));
    std::int64_t n = 0;
    for (pugi::xml_node content : root.child("Contents").children("Content"))
    {
        const std::string number = lf::sys::NumberText(n++);
        content.attribute("FileName").set_value(("/d" + number + "/a" + number + ".png").c_str());
    }
    const std::string distinct = dir.file("distinct.lnf4");
    ASSERT_TRUE(doc.save_file(distinct.c_str()));

    CItemsArray2& items = OpenNewBook("target.lnf");
    const auto secondsToImport = [&](const std::string& book)
    {
        const std::clock_t start = std::clock();
        EXPECT_TRUE(storage.LoadWithContentXML(book, &items, 0, true));
        return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    };
    const double distinctSeconds = secondsToImport(distinct);
    const double sharedSeconds = secondsToImport(shared);
    ASSERT_EQ(items.GetCount(), 2);
    EXPECT_EQ(items.GetItem(0)->GetImageToDisplay(), "a.png");
    EXPECT_EQ(items.GetItem(1)->GetImageToDisplay(), "a_15999.png");
    EXPECT_LT(sharedSeconds, 4 * distinctSeconds + 0.5) << "distinct last parts: " << distinctSeconds << " s";
}

// A file damaged by one stray digit at the end of a content still gives back every byte it holds.
TEST_F(DatastorageMedia, ContentWithAStrayLastDigitStillGivesItsWholePicture)
{
    CItemsArray2& items = OpenNewBook("target.lnf");
    ASSERT_TRUE(storage.LoadWithContentXML(DataFile("books/odd-digits.lnf4"), &items, 0, true));
    ASSERT_EQ(items.GetCount(), 1);
    EXPECT_EQ(items.GetItem(0)->GetImageToDisplay(), "cell.png");
    EXPECT_EQ(ReadFile(dir.file("target/cell.png")), ReadFile(DataFile("books/odd-digits.png")));
    EXPECT_EQ(env.LogText().find("LoadContentsFromXML - Content"), std::string::npos);
}

// The colleague's questions of a book that clashes with the open book's map.png, same.png (the same bytes)
// and pics/cell.png, after the import: each shows the colleague's picture, the clashing ones under the first
// free name.
void ExpectColleaguePicturesShown(const CItemsArray2& items, const std::string& book)
{
    const CBaseItem* map = FindByName(items, "colleague map");
    const CBaseItem* same = FindByName(items, "same picture");
    const CBaseItem* cell = FindByName(items, "colleague cell");
    ASSERT_TRUE(map && same && cell);
    EXPECT_EQ(map->GetImageToDisplay(), "map_2.png");
    EXPECT_EQ(LinkedName(map->GetQuestionText()), "map_2.png");
    EXPECT_EQ(ShownBytes(map->GetImageToDisplay(), book), "colleague map");
    EXPECT_EQ(same->GetImageToDisplay(), "same.png");
    EXPECT_EQ(ShownBytes(same->GetImageToDisplay(), book), "shared picture");
    EXPECT_EQ(cell->GetImageToDisplay(), "pics\\cell_1.png");
    EXPECT_EQ(ShownBytes(cell->GetImageToDisplay(), book), "colleague cell");
}

// A colleague's book whose pictures share names with the open book's own: a picture with the same bytes
// is used as it is, one with other bytes leaves the open book's file alone and comes in under a free name
// (passing over a numbered name the folder already holds), which its questions then show.
TEST_F(DatastorageMedia, ImportedPictureWithTheNameOfAnotherTakesAFreeName)
{
    CItemsArray2& items = OpenNewBook("mine.lnf");
    const std::string media = dir.file("mine") + "/";
    fs::create_directories(media + "pics");
    WriteFile(media + "map.png", "my map");
    WriteFile(media + "map_1.png", "my other map");
    WriteFile(media + "same.png", "shared picture");
    WriteFile(media + "pics/cell.png", "my cell");
    BookBuilder(items).description("mine").name("my map");
    items.GetItem(items.GetCount() - 1)->SetImageToDisplay("map.png");
    const std::string book = dir.file("mine.lnf");

    ASSERT_TRUE(storage.LoadWithContentXML(DataFile("books/clashing-pictures.lnf4"), &items, 0, false));
    EXPECT_EQ(FilesBelow(media), (std::set<std::string>{"map.png", "map_1.png", "map_2.png", "same.png",
                                                        "pics/cell.png", "pics/cell_1.png"}));
    EXPECT_EQ(ReadFile(media + "map.png"), "my map");
    EXPECT_EQ(ReadFile(media + "map_1.png"), "my other map");
    EXPECT_EQ(ReadFile(media + "pics/cell.png"), "my cell");
    EXPECT_EQ(ShownBytes(FindByName(items, "my map")->GetImageToDisplay(), book), "my map");

    ExpectColleaguePicturesShown(items, book);
    EXPECT_NE(env.LogText().find("the open book has another file named map.png: map.png -> map_2.png"),
              std::string::npos);
}

// The open book finds a picture beside the book file when its media folder lacks it. A colleague's file of
// that name is another picture: it comes in under a free name (passing over names taken beside the book
// too), and the open book's question keeps showing its own; the same bytes are used as they lie.
TEST_F(DatastorageMedia, ImportedPictureNamedLikeOneBesideTheBookTakesAFreeName)
{
    fs::create_directories(dir.file("books/pics"));
    CItemsArray2& items = OpenNewBook("books/book.lnf");
    const std::string book = dir.file("books/book.lnf");
    WriteFile(dir.file("books/map.png"), "my map");
    WriteFile(dir.file("books/map_1.png"), "my other map");
    WriteFile(dir.file("books/same.png"), "shared picture");
    WriteFile(dir.file("books/pics/cell.png"), "my cell");
    BookBuilder(items).description("mine").name("my map");
    items.GetItem(items.GetCount() - 1)->SetImageToDisplay("map.png");
    BookBuilder(items).description("mine too").name("my cell");
    items.GetItem(items.GetCount() - 1)->SetImageToDisplay("pics\\cell.png");

    sinks.warnings.clear();
    ASSERT_TRUE(storage.LoadWithContentXML(DataFile("fuzz/lnf4-besidebook-1.lnf4"), &items, 0, false));
    EXPECT_EQ(ShownBytes("map.png", book), "my map");
    EXPECT_EQ(ShownBytes(FindByName(items, "my map")->GetImageToDisplay(), book), "my map");
    EXPECT_EQ(ShownBytes(FindByName(items, "my cell")->GetImageToDisplay(), book), "my cell");
    EXPECT_EQ(FilesBelow(dir.file("books/book")), (std::set<std::string>{"map_2.png", "pics/cell_1.png"}));

    ExpectColleaguePicturesShown(items, book);
    EXPECT_TRUE(sinks.warnings.empty());
}

// A colleague's picture whose stored content is empty, named like a picture of the open book.
struct SEmptyPictureCase
{
    const char* label;
    const char* book;       // the colleague's book, of the test data
    std::string own;        // the open book's picture of that name, below the book's folder
    std::string ownBytes;   // its bytes
    std::string shownUnder; // the name the colleague's question then shows its picture under
};

void PrintTo(const SEmptyPictureCase& c, std::ostream* os)
{
    *os << c.label;
}

class DatastorageMediaEmptyPicture : public DatastorageMedia,
                                     public ::testing::WithParamInterface<SEmptyPictureCase>
{
};

// An empty picture is a picture like any other: where the open book has a picture of its name with other
// bytes, in its media folder or beside the book, the empty one comes in under a free name as an empty file,
// and the colleague's question, its sound and its links show that one, never the open book's; an empty
// picture of the open book is the same picture and is used as it is.
TEST_P(DatastorageMediaEmptyPicture, IsNeverShownAsTheOpenBooksPictureOfThatName)
{
    const SEmptyPictureCase& c = GetParam();
    CItemsArray2& items = OpenNewBook("mine.lnf");
    const std::string book = dir.file("mine.lnf");
    fs::create_directories(dir.file("mine"));
    WriteFile(dir.file(c.own), c.ownBytes);
    BookBuilder(items).description("mine").name("my picture");
    items.GetItem(items.GetCount() - 1)->SetImageToDisplay(lf::sys::NamePart(c.own));

    sinks.warnings.clear();
    ASSERT_TRUE(storage.LoadWithContentXML(DataFile(c.book), &items, 0, false));
    EXPECT_EQ(ReadFile(dir.file(c.own)), c.ownBytes);
    EXPECT_EQ(ShownBytes(FindByName(items, "my picture")->GetImageToDisplay(), book), c.ownBytes);
    const CBaseItem* colleague = FindByName(items, "colleague");
    ASSERT_TRUE(colleague);
    EXPECT_EQ(colleague->GetImageToDisplay(), c.shownUnder);
    EXPECT_EQ(ShownBytes(colleague->GetImageToDisplay(), book), "");
    // The sound and the links of the question name the same file.
    CStringArray names;
    names.Add(colleague->GetAudioFileName());
    CollectLinkedFileNames(colleague->GetQuestionText(), names);
    for (std::int32_t i = 0; i < names.GetSize(); ++i)
    {
        if (!names[i].empty())
        {
            EXPECT_EQ(names[i], c.shownUnder);
        }
    }
    EXPECT_TRUE(sinks.warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Books, DatastorageMediaEmptyPicture,
    ::testing::Values(SEmptyPictureCase{"MapInTheMediaFolder", "fuzz/lnf4-emptyclash-1.lnf4", "mine/map.png",
                                        "my map", "map_1.png"},
                      SEmptyPictureCase{"MapBesideTheBook", "fuzz/lnf4-emptyclash-1.lnf4", "map.png",
                                        "my map", "map_1.png"},
                      SEmptyPictureCase{"NameLeadingOutOfTheFolder", "fuzz/lnf4-emptyclash-2.lnf4",
                                        "mine/a.png", "my a", "a_1.png"},
                      SEmptyPictureCase{"EmptyPictureOfTheOpenBook", "fuzz/lnf4-emptyclash-1.lnf4",
                                        "mine/map.png", "", "map.png"}),
    [](const ::testing::TestParamInfo<SEmptyPictureCase>& info) { return info.param.label; });

// Where a picture cannot be placed: what the open book's media folder looks like first, and the picture's
// name in the imported book.
enum class EMediaFolder
{
    Plain,
    TakenByAnotherPicture, // the open book has a file of the picture's name with other bytes
    LoopOfLinks,           // the picture's folder is a link to itself
    Unreadable,            // this user may not look into the media folder
};

struct SPlacingCase
{
    const char* label;
    std::string book;    // a file of the test data, or empty for a book carrying name and "other.png"
    std::string name;    // the picture's name as the book stores it
    EMediaFolder folder; // the media folder before the import
    bool written;        // the picture comes in under its name
};

void PrintTo(const SPlacingCase& c, std::ostream* os)
{
    *os << c.label;
}

class DatastorageMediaPlacing : public DatastorageMedia, public ::testing::WithParamInterface<SPlacingCase>
{
protected:
    ObeyFilePermissions obey;
};

// A picture whose place cannot be looked at or written (a name longer than the file system takes, a loop
// of links, a folder this user may not enter, a taken name whose numbered twins are all too long) is left
// out with a log line and named in the import's one warning, and the import ends and reads its question;
// every name the file system takes comes in.
TEST_P(DatastorageMediaPlacing, PictureThatCannotBePlacedIsLeftOutAndNamed)
{
    const SPlacingCase& c = GetParam();
    CItemsArray2& items = OpenNewBook("mine.lnf");
    const std::string media = dir.file("mine") + "/";
    fs::create_directories(media);
    const std::string place = media + StoredNameToPath(c.name);
    if (c.folder == EMediaFolder::TakenByAnotherPicture)
        WriteFile(place, "mine");
    if (c.folder == EMediaFolder::LoopOfLinks)
        fs::create_directory_symlink("loop", media + "loop");
    std::string book = c.book.empty() ? std::string() : DataFile(c.book);
    if (book.empty())
    {
        book = dir.file("colleague.lnf4");
        WriteFile(book, "<Lernfold Version=\"1\"><Questions><Question ID=\"1\" QuestionType=\"3\" Name=\"Q\" "
                        "ImageToDisplay=\"" +
                            c.name + "\"><QuestionText><![CDATA[" + LinkText(c.name) +
                            "]]></QuestionText></Question></Questions><Contents><Content FileName=\"" +
                            c.name +
                            "\"><![CDATA[4142]]></Content><Content FileName=\"other.png\"><![CDATA[4F4B]]>"
                            "</Content></Contents></Lernfold>");
    }
    if (c.folder == EMediaFolder::Unreadable)
    {
        fs::permissions(media, fs::perms::none);
        if (faccessat(AT_FDCWD, media.c_str(), R_OK | X_OK, AT_EACCESS) == 0)
        {
            fs::permissions(media, fs::perms::owner_all);
            GTEST_SKIP() << "this process may look into any folder";
        }
    }

    sinks.warnings.clear();
    const bool read = storage.LoadWithContentXML(book, &items, 0, false);
    fs::permissions(media, fs::perms::owner_all);
    ASSERT_TRUE(read);
    const CBaseItem* question = FindByName(items, "Q");
    ASSERT_TRUE(question);
    const std::string log = env.LogText();
    if (c.written)
    {
        EXPECT_EQ(question->GetImageToDisplay(), c.name) << "the question names the picture as its book does";
        EXPECT_EQ(ShownBytes(question->GetImageToDisplay(), dir.file("mine.lnf")), "AB");
        EXPECT_TRUE(sinks.warnings.empty());
        EXPECT_EQ(log.find("Content skipped"), std::string::npos);
        return;
    }
    EXPECT_NE(log.find("Content skipped"), std::string::npos);
    EXPECT_NE(log.find(c.name), std::string::npos);
    // The question shows no picture, not the open book's own file of that name, and links to no file.
    EXPECT_EQ(question->GetImageToDisplay(), "");
    CStringArray links;
    CollectLinkedFileNames(question->GetQuestionText(), links);
    EXPECT_EQ(links.GetSize(), 0);
    if (c.book.empty())
    {
        EXPECT_NE(question->GetQuestionText().find(">see<"), std::string::npos) << "the text itself stays";
    }
    ASSERT_EQ(sinks.warnings.size(), 1u);
    EXPECT_NE(sinks.warnings[0].find("show none in their place"), std::string::npos) << sinks.warnings[0];
    // A name longer than a line of the message box is shown by its beginning and its end.
    EXPECT_NE(sinks.warnings[0].find(c.name.substr(0, 40)), std::string::npos) << sinks.warnings[0];
    EXPECT_NE(sinks.warnings[0].find(c.name.substr(c.name.size() - std::min<std::size_t>(c.name.size(), 10))),
              std::string::npos);
    EXPECT_EQ(sinks.warnings[0].find(std::string(80, 'a')), std::string::npos) << "fits a line";
    if (c.folder == EMediaFolder::TakenByAnotherPicture)
    {
        EXPECT_EQ(ReadFile(place), "mine");
    }
    else
    {
        std::error_code error;
        EXPECT_FALSE(fs::exists(place, error));
    }
    // The rest of the book comes in where the folder lets it.
    if (c.book.empty())
    {
        EXPECT_EQ(fs::exists(media + "other.png"), c.folder != EMediaFolder::Unreadable);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, DatastorageMediaPlacing,
    ::testing::Values(
        SPlacingCase{"Name255", "", std::string(251, 'a') + ".png", EMediaFolder::Plain, true},
        SPlacingCase{"Name254FromTheFuzzer", "fuzz/lnf4-name254-1.lnf4", std::string(250, 'a') + ".png",
                     EMediaFolder::Plain, true},
        SPlacingCase{"Name256", "", std::string(252, 'a') + ".png", EMediaFolder::Plain, false},
        SPlacingCase{"Name300FromTheFuzzer", "fuzz/lnf4-longname-hang-1.lnf4", std::string(300, 'a') + ".png",
                     EMediaFolder::Plain, false},
        SPlacingCase{"Name255TakenWithoutRoomForANumber", "", std::string(251, 'a') + ".png",
                     EMediaFolder::TakenByAnotherPicture, false},
        SPlacingCase{"FolderThatIsALoopOfLinks", "", "loop\\a.png", EMediaFolder::LoopOfLinks, false},
        SPlacingCase{"MediaFolderThisUserMayNotEnter", "", "a.png", EMediaFolder::Unreadable, false}),
    [](const ::testing::TestParamInfo<SPlacingCase>& info) { return info.param.label; });

TEST_F(DatastorageMedia, BookWithoutFileNameWritesNoMediaAnywhere)
{
    storage.NewBook();
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Lernfold");
    root.append_attribute("Version").set_value("1");
    pugi::xml_node content = root.append_child("Contents").append_child("Content");
    content.append_attribute("FileName").set_value("stray.png");
    content.append_child(pugi::node_cdata).set_value("4F4B");
    fs::create_directories(dir.file("work"));
    const std::string crafted = dir.file("book.lnf4");
    ASSERT_TRUE(doc.save_file(crafted.c_str()));

    const fs::path before = fs::current_path();
    fs::current_path(dir.file("work"));
    const bool read = storage.LoadWithContentXML(crafted, storage.GetItemsPtr2(), 0, true);
    fs::current_path(before);
    EXPECT_TRUE(read);
    EXPECT_EQ(FilesBelow(dir.path()), std::set<std::string>{"book.lnf4"});
    EXPECT_NE(env.LogText().find("media are not written"), std::string::npos);
}

TEST_F(DatastorageMedia, RefusedBookWritesNoMediaAndReportsAsTheBookReader)
{
    CItemsArray2& items = OpenNewBook("keep.lnf");
    BookBuilder(items).description("stays");
    const std::int32_t count = items.GetCount();
    const std::string noVersion = dir.file("noversion.lnf4");
    WriteFile(noVersion, "<Lernfold Version=\"0\"><Questions/><Contents><Content FileName=\"x.png\">"
                         "<![CDATA[4F4B]]></Content></Contents></Lernfold>");
    const std::string broken = dir.file("broken.lnf4");
    WriteFile(broken, "<Lernfold Version=\"1\"><Questions>");

    sinks.statusTexts.clear();
    EXPECT_FALSE(storage.LoadWithContentXML(noVersion, &items, 0, false));
    EXPECT_EQ(sinks.statusTexts, (std::vector<std::string>{"Start load book...", ""}));
    EXPECT_FALSE(fs::exists(dir.file("keep/x.png")));
    EXPECT_FALSE(storage.LoadWithContentXML(broken, &items, 0, false));
    EXPECT_FALSE(storage.LoadWithContentXML(dir.file("missing.lnf4"), &items, 0, false));
    EXPECT_EQ(std::count(sinks.statusTexts.begin(), sinks.statusTexts.end(), "Book loaded."), 0);
    EXPECT_EQ(sinks.statusTexts.back(), "");
    EXPECT_EQ(items.GetCount(), count);
    EXPECT_NE(env.LogText().find("CDataStorage::LoadWithContentXML, File name - " + dir.file("missing.lnf4")),
              std::string::npos);
}

// A book whose version the book reader refuses writes none of its media, not even over a file of the same
// name, and adds no question.
class DatastorageMediaVersion : public DatastorageMedia, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(DatastorageMediaVersion, RefusedBookLeavesTheMediaFolderAsItWas)
{
    CItemsArray2& items = OpenNewBook("keep.lnf");
    fs::create_directories(dir.file("keep"));
    WriteFile(dir.file("keep/x.png"), "mine");
    const std::int32_t count = items.GetCount();
    const std::string refused = dir.file("refused.lnf4");
    WriteFile(refused, std::string("<Lernfold Version=\"") + GetParam() +
                           "\"><Questions><Question QuestionType=\"3\" Name=\"new\"/></Questions>"
                           "<Contents><Content FileName=\"x.png\"><![CDATA[4F4B]]></Content>"
                           "<Content FileName=\"y.png\"><![CDATA[4F4B]]></Content></Contents></Lernfold>");
    EXPECT_FALSE(storage.LoadWithContentXML(refused, &items, 0, false));
    EXPECT_EQ(ReadFile(dir.file("keep/x.png")), "mine");
    EXPECT_EQ(FilesBelow(dir.file("keep")), std::set<std::string>{"x.png"});
    EXPECT_EQ(items.GetCount(), count);
}

INSTANTIATE_TEST_SUITE_P(Versions, DatastorageMediaVersion, ::testing::Values("0", "1.0", "12abc"));

} // namespace
