// Books from outside that once broke the storage: texts that are not UTF-8, a ragged table in a stored
// text, a handheld book whose chapters moved on every round trip.
#include "tests/model/DatastorageTestSupport.h"
#include "tests/support/BookTexts.h"

#include "model/storage/Palmdatabase.h"
#include "platform/richtext/RichXml.h"
#include "platform/sys/Clipboard.h"
#include "platform/sys/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace lf::test;

namespace
{

using lf::test::PrintTo;

// Fixture that joins gtest's Test with StorageFixture, which supplies the storage and dir members
// every test here uses. items() dereferences GetItemsPtr2 on each call instead of keeping the
// pointer, so each test reads whatever list the storage holds after its latest OpenBook or
// LoadPDB.
class HostileBooks : public ::testing::Test, public StorageFixture
{
protected:
    CItemsArray2& items() { return *storage.GetItemsPtr2(); }
};

// One case per fixture book under fuzz/. name becomes the test's suffix through the
// instantiation's name lambda, and expectedText is searched for in the texts that BookTexts
// gathers from the opened book.
struct SEncodingCase
{
    const char* name;
    const char* fixture;
    const char* expectedText; // a text the reading must give, UTF-8
};

// Each case opens its own book through the inherited storage, so no reading carries over from one
// case to the next.
class BookEncodings : public HostileBooks, public ::testing::WithParamInterface<SEncodingCase>
{
};

// A book with invalid UTF-8 behind a byte-order mark or a declared encoding, or with character
// references to what is no character, reads as valid text, and what is saved reopens unchanged.
TEST_P(BookEncodings, ReadsValidTextThatSurvivesSaveAndReopen)
{
    // The test checks the first reading for valid UTF-8 and for the expected fragment. It then
    // saves, reopens and requires the same texts again, so a reading counts only if it is both
    // valid and stable over a save.
    const SEncodingCase& c = GetParam();
    ASSERT_TRUE(storage.OpenBook(DataFile(std::string("fuzz/") + c.fixture)));
    const std::string read = BookTexts(items());
    EXPECT_TRUE(lf::sys::IsValidUtf8(read)) << read;
    EXPECT_NE(read.find(c.expectedText), std::string::npos) << read;

    const std::string saved = dir.file("saved.lnf");
    ASSERT_TRUE(storage.SaveXML(saved, &items(), true, true));
    EXPECT_TRUE(lf::sys::IsValidUtf8(ReadFile(saved)));
    // Reopening the saved file and comparing BookTexts with read catches any change that a second
    // pass through the reader or the writer would make.
    ASSERT_TRUE(storage.OpenBook(saved));
    EXPECT_EQ(BookTexts(items()), read);
}

// Two books appear twice. One case checks the fragment that the damaged text turns into, the other
// checks a run of text that was already valid, so a reading that became valid by spoiling good
// text still fails. BlanksByReference expects two blanks between a and b, so blanks read from
// references must not be merged.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, BookEncodings,
    ::testing::Values(SEncodingCase{"ByteOrderMarkWithStrayByte", "book_roundtrip-crash-1", "| \xC3\xBF |"},
                      SEncodingCase{"DeclaredUtf8WithLatin1Text", "book_roundtrip-crash-1-declared-utf8.lnf",
                                    "caf\xC3\xA9"},
                      SEncodingCase{"DeclaredUtf8KeepsItsGoodText",
                                    "book_roundtrip-crash-1-declared-utf8.lnf",
                                    "na\xC3\xAFve \xC3\xBC"
                                    "ber \xC3\x86r\xC3\xB8"},
                      SEncodingCase{"SurrogateReference", "book_roundtrip-crash-1-surrogate.lnf",
                                    "question Q2 \xEF\xBF\xBD |"},
                      SEncodingCase{"SurrogateBookKeepsItsGoodText", "book_roundtrip-crash-1-surrogate.lnf",
                                    "na\xC3\xAFve \xC3\xBC"
                                    "ber \xC3\x86r\xC3\xB8"},
                      SEncodingCase{"ReferenceToCharacterZero", "book_roundtrip-nulref-1.lnf",
                                    "question a \xEF\xBF\xBD"
                                    "b |"},
                      SEncodingCase{"BlanksByReference", "book_roundtrip-wnorm-1.lnf", "question a  b |"}),
    [](const auto& info) { return info.param.name; });

// value is written raw into the file, so any reference in it reaches the XML reader. read is the
// UTF-8 text that the name and question text must give back.
struct SReferenceCase
{
    const char* name;
    const char* value; // as it stands in the file
    const char* read;
};

class StoredReferences : public HostileBooks, public ::testing::WithParamInterface<SReferenceCase>
{
};

// A reference to character 0 or to a number past the last character reads as U+FFFD and never ends the
// value it stands in (the XML library wrote a 0 there, or wrapped the number round to another
// character); inside a CDATA section it is text like any other.
TEST_P(StoredReferences, ReadAsTheReplacementCharacterWithTheRestKept)
{
    // The same raw value goes into three places of one question: the Name attribute, the
    // QuestionText element and a CDATA section in GeneralFeedback. This way one case covers
    // attribute, element and CDATA reading at once.
    const SReferenceCase& c = GetParam();
    const std::string path = dir.file("references.lnf");
    WriteFile(path, std::string("<?xml version=\"1.0\"?>\n<Lernfold Version=\"1\"><Questions>") +
                        "<Question ID=\"7\" Name=\"" + c.value + "\" QuestionType=\"3\"><QuestionText>" +
                        c.value + "</QuestionText><GeneralFeedback><![CDATA[" + c.value +
                        "]]></GeneralFeedback></Question></Questions></Lernfold>\n");
    ASSERT_TRUE(storage.OpenBook(path));
    ASSERT_EQ(items().GetCount(), 1);
    const CBaseItem* item = items().GetItem(0);
    EXPECT_EQ(item->GetName(), c.read);
    EXPECT_EQ(item->GetQuestionText(), c.read);
    // Inside CDATA the ampersand sequence is plain text, so the feedback must equal the value
    // exactly as written, not the decoded read.
    EXPECT_EQ(item->GetGeneralFeedback(), c.value);
}

// JustPastTheLast is 0x110000, one above the last code point 0x10FFFF. WrappingToALetter is
// 4294967361, which is 2^32 + 65, so a 32-bit count would land on 65. OrdinaryKept shows that
// decimal, lower-case hex and the last code point itself still decode. CapitalXIsNoReference
// expects "&#X0;" to stay literal.
INSTANTIATE_TEST_SUITE_P(Values, StoredReferences,
                         ::testing::Values(SReferenceCase{"Zero", "a&#0;b",
                                                          "a\xEF\xBF\xBD"
                                                          "b"},
                                           SReferenceCase{"HexZero", "a&#x0;b",
                                                          "a\xEF\xBF\xBD"
                                                          "b"},
                                           SReferenceCase{"ZeroWithLeadingZeros", "a&#0000;b",
                                                          "a\xEF\xBF\xBD"
                                                          "b"},
                                           SReferenceCase{"JustPastTheLast", "a&#x110000;b",
                                                          "a\xEF\xBF\xBD"
                                                          "b"},
                                           SReferenceCase{"Huge", "a&#xaaaaaaaaaa;b",
                                                          "a\xEF\xBF\xBD"
                                                          "b"},
                                           SReferenceCase{"WrappingToALetter", "a&#4294967361;b",
                                                          "a\xEF\xBF\xBD"
                                                          "b"},
                                           SReferenceCase{"OrdinaryKept", "a&#65;&#x42;&#x10FFFF;b",
                                                          "aAB\xF4\x8F\xBF\xBF"
                                                          "b"},
                                           SReferenceCase{"CapitalXIsNoReference", "a&#X0;b", "a&#X0;b"}),
                         [](const auto& info) { return info.param.name; });

// The chapter name, question text, one answer and the item name are all given bytes that are not
// valid UTF-8. The file that is written must still be valid, keep the question's text in
// re-encoded form and hold at least one replacement character.
TEST_F(HostileBooks, WriterNeverWritesInvalidUtf8)
{
    BookBuilder(items()).chapter("Ch\xE9").multipleChoice("q \xFF", {"\xED\xA0\x80", "b"}, 0).name("n\x93");
    SCategoryInfo info;
    // Index 1 is the chapter that the builder added. Its description is set on the stored
    // category, not through the builder, so the writer's path for category descriptions is covered
    // too.
    ASSERT_TRUE(items().GetCategoryAt(1, info));
    info.Description = "d\xE9";
    ASSERT_TRUE(items().SetCategoryAt(1, info));

    const std::string path = dir.file("written.lnf");
    ASSERT_TRUE(storage.SaveXML(path, &items(), true, true));
    const std::string bytes = ReadFile(path);
    EXPECT_TRUE(lf::sys::IsValidUtf8(bytes));
    EXPECT_NE(bytes.find("q \xC3\xBF"), std::string::npos);
    EXPECT_NE(bytes.find("\xEF\xBF\xBD"), std::string::npos);

    // Reopening and saving again over the same path must give the very bytes of the first save.
    // Once repaired on the first write, the text is stable from then on.
    ASSERT_TRUE(storage.OpenBook(path));
    const std::string first = BookTexts(items());
    ASSERT_TRUE(storage.SaveXML(path, &items(), true, true));
    EXPECT_EQ(ReadFile(path), bytes);
    // Both the chapter's name and its description must come back re-encoded in the texts gathered
    // after reopening.
    EXPECT_NE(first.find("chapter Ch\xC3\xA9 | d\xC3\xA9"), std::string::npos) << first;
}

TEST_F(HostileBooks, PastedSetWithAStrayByteEntersAsValidText)
{
    // A stack clipboard is installed for PasteFromClipboard. It is removed with
    // SetClipboard(nullptr) right after the paste, so no later code reaches the object once this
    // test's scope ends.
    lf::sys::MemoryClipboard clipboard;
    lf::sys::SetClipboard(&clipboard);
    // The pasted XML declares no encoding and has a stray byte in an attribute and two in a CDATA
    // section.
    clipboard.SetData(lf::sys::kClipboardText, "<?xml version=\"1.0\"?>\n<Lernfold Version=\"1\"><Questions>"
                                               "<Question ID=\"7\" Name=\"caf\xE9\" QuestionType=\"3\">"
                                               "<QuestionText><![CDATA[\x93quoted\x94]]></QuestionText>"
                                               "</Question></Questions></Lernfold>");
    ASSERT_TRUE(storage.PasteFromClipboard(&items(), -1, -1, false));
    lf::sys::SetClipboard(nullptr);
    ASSERT_EQ(items().GetCount(), 1);
    // Each stray byte must become a multi-byte UTF-8 sequence rather than the replacement
    // character, in the attribute and in the CDATA text alike.
    EXPECT_EQ(items().GetItem(0)->GetName(), "caf\xC3\xA9");
    EXPECT_EQ(items().GetItem(0)->GetQuestionText(), "\xE2\x80\x9Cquoted\xE2\x80\x9D");
}

// This is the paste path for a zero reference. The name must keep the "b" after the replacement
// character, so the reference does not cut the attribute value short.
TEST_F(HostileBooks, PastedSetWithAReferenceToCharacterZeroKeepsTheRestOfTheName)
{
    lf::sys::MemoryClipboard clipboard;
    lf::sys::SetClipboard(&clipboard);
    clipboard.SetData(lf::sys::kClipboardText, "<?xml version=\"1.0\"?>\n<Lernfold Version=\"1\"><Questions>"
                                               "<Question ID=\"7\" Name=\"a &#0;b\" QuestionType=\"3\">"
                                               "</Question></Questions></Lernfold>");
    ASSERT_TRUE(storage.PasteFromClipboard(&items(), -1, -1, false));
    lf::sys::SetClipboard(nullptr);
    ASSERT_EQ(items().GetCount(), 1);
    EXPECT_EQ(items().GetItem(0)->GetName(), "a \xEF\xBF\xBD"
                                             "b");
}

TEST_F(HostileBooks, RaggedTableInAStoredTextIsReadAsParagraphs)
{
    // One row of 4,600 cells and 4,600 empty rows: as a table it would be 21 million cells.
    ASSERT_TRUE(storage.OpenBook(DataFile("fuzz/book_open-timeout-1.lnf")));
    ASSERT_EQ(items().GetCount(), 1);
    lf::RichDocument doc;
    // ReadRichXml must still load the stored question text. The loop checks only the top-level
    // items of doc.content, and none of them may be a table.
    ASSERT_EQ(lf::ReadRichXml(items().GetItem(0)->GetQuestionText(), doc), lf::RichXmlResult::Loaded);
    for (const lf::SRichItem& item : doc.content.items)
        EXPECT_FALSE(item.IsTable());
}

TEST_F(HostileBooks, HandheldBookKeepsItsChaptersOverRoundTrips)
{
    // LoadPDB reads the handheld book into the live item list. read and chapterOfEach record texts
    // and chapter names before any save.
    ASSERT_TRUE(storage.LoadPDB(DataFile("fuzz/pdb-roundtrip-1.pdb"), &items(), 0, true));
    const std::string read = BookTexts(items());
    std::string chapterOfEach;
    // The lambda captures this so that each call reaches the item list as it stands at that
    // moment. It builds one chapter name per item, in item order and followed by ';', so a moved
    // item changes the string.
    const auto chapters = [this]
    {
        std::string out;
        for (std::int32_t i = 0; i < items().GetCount(); ++i)
        {
            SCategoryInfo info;
            items().GetCategoryInfo(items().GetItem(i)->GetCategoryID(), info);
            out += info.Name + ";";
        }
        return out;
    };
    chapterOfEach = chapters();

    const std::string first = dir.file("first.pdb");
    const std::string second = dir.file("second.pdb");
    // Two round trips follow. The first must keep texts and chapters. The second save must match
    // the first past offset 0x48, so the file is stable after one pass.
    ASSERT_TRUE(storage.SavePDB(first, &items(), kPdbBookType, true));
    ASSERT_TRUE(storage.LoadPDB(first, &items(), 0, true));
    EXPECT_EQ(BookTexts(items()), read);
    EXPECT_EQ(chapters(), chapterOfEach);
    ASSERT_TRUE(storage.SavePDB(second, &items(), kPdbBookType, true));
    EXPECT_EQ(ReadFile(second).substr(0x48), ReadFile(first).substr(0x48)); // past the header's dates
}

} // namespace
