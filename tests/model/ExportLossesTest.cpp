// What the handheld database and the reader book leave out of a book or cut short, counted before the
// write as the writers would do it.
#include "model/storage/ExportLosses.h"

#include "model/storage/Palmdatabase.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using lf::test::BookBuilder;
using lf::test::BookEnvironment;

struct SLossCase
{
    const char* name;
    std::function<void(BookBuilder&)> build;
    EExportFormat format;
    std::vector<std::pair<EQuestionType, std::int32_t>> leftOutByKind;
    std::int32_t leftOutInTrash;
    std::vector<std::pair<std::string, std::string>> cutNames;
    std::vector<std::string> droppedChapters;
    std::int32_t questionsLosingAnswers;
};

void MixedKinds(BookBuilder& book)
{
    book.chapter("Cells").multipleChoice("kept", {"a", "b"}, 0);
    book.trueFalse("true or false", true);
    book.trueFalse("another", false);
    book.item(EQuestionType::qtEssay, "essay");
    book.item(EQuestionType::qtMatching, "matching");
    book.multipleChoice("in the Trash", {"a"}, 0).trashed();
    book.item(EQuestionType::qtNumerical, "deleted for good");
    book.last()->SetStatus(qsDeleted, true);
}

// Eight questions in the Trash, three of them multiple choice, beside one kept outside it.
void TrashOfMixedKinds(BookBuilder& book)
{
    book.chapter("Kept").multipleChoice("outside the Trash", {"a"}, 0);
    for (const char* question : {"one", "two", "three"})
        book.multipleChoice(question, {"a"}, 0).trashed();
    book.trueFalse("true or false", true).trashed();
    book.trueFalse("another", false).trashed();
    book.item(EQuestionType::qtEssay, "essay").trashed();
    book.item(EQuestionType::qtMatching, "matching").trashed();
    book.item(EQuestionType::qtShortAnswer, "short").trashed();
}

void ManyChapters(BookBuilder& book)
{
    for (int i = 1; i <= 15; ++i)
        book.chapter("Chapter " + std::to_string(i)).multipleChoice("in " + std::to_string(i), {"a"}, 0);
}

void LongNamesAndAnswers(BookBuilder& book)
{
    book.chapter("Cell biology and genetics").multipleChoice("seven", {"1", "2", "3", "4", "5", "6", "7"}, 0);
    book.chapter("Short").multipleChoice("five", {"1", "2", "3", "4", "5"}, 0);
    book.chapter("Caf\xC3\xA9 \xE2\x82\xAC and \xE2\x80\x9Cmore\xE2\x80\x9D")
        .multipleChoice("six", {"1", "2", "3", "4", "5", "6"}, 0);
}

// A right answer beside a second answer that holds nothing but looks as if it did (a stored rich text of no
// character, blanks), a picture alone, or a word.
void SecondAnswers(BookBuilder& book)
{
    const std::string noCharacter =
        "<?xml version=\"1.0\"?>\n<LFDRoot><style><font name=\"Normal text\" fontname=\"Arial\" size=\"12\" "
        "/></style><document><text textstyleno=\"0\" parastyleno=\"0\"></text></document></LFDRoot>";
    book.multipleChoice("rich text of no character", {"yes", noCharacter}, 0);
    book.multipleChoice("blanks", {"yes", " \r\n"}, 0);
    book.multipleChoice("empty", {"yes", ""}, 0);
    book.multipleChoice("a picture alone", {"yes", "<IMG SRC=\"x.png\">"}, 0);
    book.multipleChoice("a word", {"yes", "no"}, 0);
}

class ExportLossesTest : public ::testing::TestWithParam<SLossCase>
{
protected:
    BookEnvironment env;
};

TEST_P(ExportLossesTest, CountsWhatTheFormatCannotHold)
{
    CItemsArray2 items;
    BookBuilder book(items);
    GetParam().build(book);
    const SExportLosses losses = CountExportLosses(items, GetParam().format);
    EXPECT_EQ(losses.leftOutByKind, GetParam().leftOutByKind);
    EXPECT_EQ(losses.leftOutInTrash, GetParam().leftOutInTrash);
    EXPECT_EQ(losses.cutNames, GetParam().cutNames);
    EXPECT_EQ(losses.droppedChapters, GetParam().droppedChapters);
    EXPECT_EQ(losses.questionsLosingAnswers, GetParam().questionsLosingAnswers);
    std::int32_t leftOut = losses.leftOutInTrash;
    for (const auto& [kind, count] : GetParam().leftOutByKind)
        leftOut += count;
    EXPECT_EQ(losses.LeftOutCount(), leftOut);
}

INSTANTIATE_TEST_SUITE_P(
    Books, ExportLossesTest,
    ::testing::Values(
        SLossCase{
            "HandheldMixedKinds",
            MixedKinds,
            EExportFormat::HandheldDatabase,
            {{EQuestionType::qtTrueFalse, 2}, {EQuestionType::qtEssay, 1}, {EQuestionType::qtMatching, 1}},
            0,
            {},
            {},
            0},
        SLossCase{
            "ReaderBookMixedKinds",
            MixedKinds,
            EExportFormat::ReaderBook,
            {{EQuestionType::qtTrueFalse, 2}, {EQuestionType::qtEssay, 1}, {EQuestionType::qtMatching, 1}},
            1,
            {},
            {},
            0},
        SLossCase{"HandheldManyChapters",
                  ManyChapters,
                  EExportFormat::HandheldDatabase,
                  {},
                  0,
                  {},
                  {"Chapter 14", "Chapter 15"},
                  0},
        SLossCase{"ReaderBookManyChapters", ManyChapters, EExportFormat::ReaderBook, {}, 0, {}, {}, 0},
        SLossCase{"HandheldLongNamesAndAnswers",
                  LongNamesAndAnswers,
                  EExportFormat::HandheldDatabase,
                  {},
                  0,
                  {{"Cell biology and genetics", "Cell biology an"},
                   {"Caf\xC3\xA9 \xE2\x82\xAC and \xE2\x80\x9Cmore\xE2\x80\x9D",
                    "Caf\xC3\xA9 \xE2\x82\xAC and \xE2\x80\x9Cmor"}},
                  {},
                  2},
        SLossCase{
            "DelimitedTextSecondAnswers", SecondAnswers, EExportFormat::DelimitedText, {}, 0, {}, {}, 2},
        SLossCase{"DelimitedTextWithExplanationSecondAnswers",
                  SecondAnswers,
                  EExportFormat::DelimitedTextWithExplanation,
                  {},
                  0,
                  {},
                  {},
                  2},
        // A format without the Trash leaves every question in it out as in the Trash, whatever its kind;
        // one that holds the Trash leaves out only the kinds it cannot hold.
        SLossCase{"DelimitedTextTrashOfMixedKinds",
                  TrashOfMixedKinds,
                  EExportFormat::DelimitedText,
                  {},
                  8,
                  {},
                  {},
                  0},
        SLossCase{
            "ReaderBookTrashOfMixedKinds", TrashOfMixedKinds, EExportFormat::ReaderBook, {}, 8, {}, {}, 0},
        SLossCase{"HandheldTrashOfMixedKinds",
                  TrashOfMixedKinds,
                  EExportFormat::HandheldDatabase,
                  {{EQuestionType::qtTrueFalse, 2},
                   {EQuestionType::qtEssay, 1},
                   {EQuestionType::qtShortAnswer, 1},
                   {EQuestionType::qtMatching, 1}},
                  0,
                  {},
                  {},
                  0},
        SLossCase{"ReaderBookLongNamesAndAnswers",
                  LongNamesAndAnswers,
                  EExportFormat::ReaderBook,
                  {},
                  0,
                  {},
                  {},
                  0}),
    [](const ::testing::TestParamInfo<SLossCase>& info) { return info.param.name; });

// The counted facts are what the writer really does: the records built for the file hold the same.
TEST(ExportLosses, HandheldFactsMatchTheRecordsWritten)
{
    BookEnvironment env;
    CItemsArray2 items;
    BookBuilder book(items);
    ManyChapters(book);
    MixedKinds(book);
    CItemsArray image;
    ItemsToRecords(items, image);
    const SExportLosses losses = CountExportLosses(items, EExportFormat::HandheldDatabase);
    std::int32_t written = 0;
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
        if (!items.GetItem(i)->TestStatus(qsDeleted))
            ++written;
    EXPECT_EQ(image.GetCount(), written - losses.LeftOutCount());
    std::string name;
    EXPECT_FALSE(image.GetCategoryName(15, name));
    EXPECT_TRUE(image.GetCategoryName(14, name));
    EXPECT_EQ(name, "Chapter 13");
}

// A text holds what the program's reader finds in it: a stored rich text its items, HTML its pictures, a
// plain text that only looks like markup none.
TEST(ExportLosses, TextsHoldWhatTheirReaderFinds)
{
    const struct
    {
        const char* text;
        bool characters;
        bool picture;
    } cases[] = {
        {"", false, false},
        {" \r\n", false, false},
        {"<LFDRoot><document><text textstyleno=\"0\" parastyleno=\"0\"></text></document></LFDRoot>", false,
         false},
        {"<LFDRoot><document><text textstyleno=\"0\" parastyleno=\"0\">why</text></document></LFDRoot>", true,
         false},
        {"Post it on <imgur or elsewhere?", true, false},
        {"<p>See <img src=\"x.png\"></p>", true, true},
        {"<IMG SRC=\"x.png\">", false, true},
        {"plain words", true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextHoldsCharacters(c.text), c.characters);
        EXPECT_EQ(TextHoldsPicture(c.text), c.picture);
    }
}

} // namespace
