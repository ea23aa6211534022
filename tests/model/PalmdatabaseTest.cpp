// The handheld database book: round trips through a file, what the format cannot hold, the header the
// writer produces, refusal of broken files, appending, the deleted-items file beside every write, and the
// Windows-1252 texts on disk.
#include "model/storage/Palmdatabase.h"
#include "model/support/Folders.h"

#include "model/collection/Deleteditemsarray.h"
#include "model/storage/Windows1252.h"
#include "model/support/Registry.h"
#include "platform/richtext/RichTextOps.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using lf::test::PrintTo;

using lf::test::AnswerOf;
using lf::test::BookBuilder;
using lf::test::BookEnvironment;
using lf::test::ChapterNames;
using lf::test::ReadFile;
using lf::test::TempDir;
using lf::test::WriteFile;

// Reads four bytes as one big-endian number, most significant byte first: the bytes 00 00 01 2C
// give 300. The caller must make sure pos + 4 does not exceed bytes.size(). Each byte goes through
// unsigned char first, so bytes at 0x80 and above do not sign-extend into the higher bits.
std::uint32_t Be32(const std::string& bytes, std::size_t pos)
{
    // Each step shifts the bytes read so far up by eight bits and puts the next byte in the low
    // eight.
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k)
        value = (value << 8) | static_cast<unsigned char>(bytes[pos + k]);
    return value;
}

// Two-byte form of Be32: the bytes 01 0F give 0x010F = 271. The caller must make sure pos + 2 does
// not exceed bytes.size().
std::uint16_t Be16(const std::string& bytes, std::size_t pos)
{
    // Both bytes are cast to unsigned char before the shift, so a high byte such as 0xFF does not
    // turn the result negative before the cast to uint16_t.
    return static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[pos]) << 8) |
                                      static_cast<unsigned char>(bytes[pos + 1]));
}

// Inverse of Be32: it overwrites four bytes that already exist, most significant first, and never
// grows the string. The damage lambdas below depend on this to patch a saved file in place.
void PutBe32(std::string& bytes, std::size_t pos, std::uint32_t value)
{
    // k = 0 takes bits 24..31 and k = 3 takes bits 0..7. So 300 becomes 00 00 01 2C.
    for (std::size_t k = 0; k < 4; ++k)
        bytes[pos + k] = static_cast<char>((value >> (24 - 8 * k)) & 0xFF);
}

// Inverse of Be16: it overwrites two existing bytes, high byte first.
void PutBe16(std::string& bytes, std::size_t pos, std::uint16_t value)
{
    bytes[pos] = static_cast<char>(value >> 8);
    bytes[pos + 1] = static_cast<char>(value & 0xFF);
}

// Where record i's entry and the record itself lie in a written file.
std::size_t EntryAt(std::size_t i)
{
    // Entries follow the fixed header back to back. In each entry, bytes 0..3 hold the record's
    // file offset, byte 4 is the attribute byte the tests read as the category index, and bytes
    // 5..7 hold the unique ID.
    return kPdbHeaderSize + kPdbRecordEntrySize * i;
}

// The record's start is the offset held in the first four bytes of its entry, not a sum of record
// lengths. That lets the damage cases move it on its own.
std::size_t RecordAt(const std::string& bytes, std::size_t i)
{
    return Be32(bytes, EntryAt(i));
}

// The category name field of the AppInfo block in a written file.
std::string AppInfoName(const std::string& bytes, std::size_t index)
{
    // Header byte 52 holds the AppInfo offset. The names start two bytes into that block, one
    // 16-byte slot per category index, so index 3 lies at offset + 2 + 48.
    const std::size_t at = Be32(bytes, 52) + 2 + 16 * index;
    // Reading through c_str() stops at the first zero byte. A slot cut to 15 characters therefore
    // comes back whole, and an unused slot comes back as "".
    return std::string(bytes.c_str() + at);
}

// Fixture shared by most tests. It pairs a book environment, whose clock, preferences and log the
// tests inspect, with a scratch folder for the written files.
class PalmDatabase : public ::testing::Test
{
protected:
    // The clock is pinned so the creation and modification dates in the header are predictable.
    // The header test expects exactly 1'700'000'000 + kPdbDateOffset.
    PalmDatabase() { env.system.utcSeconds = 1'700'000'000; }

    // Writes the book as "name" in the scratch folder and returns the full path.
    std::string Save(CItemsArray2& items, const std::string& name, SPalmWriteContext context = {})
    {
        // The name is resolved inside the scratch folder, so tests never write outside it.
        const std::string path = dir.file(name);
        // This is EXPECT, not ASSERT. A failed save is reported but the path is still returned,
        // and the read that follows then fails as well.
        EXPECT_TRUE(SavePalmDatabase(path, items, context));
        return path;
    }

    // Target for the loader in replace mode. Clear() leaves it with no questions, and the tests
    // then check exactly what the file brought in.
    static std::unique_ptr<CItemsArray2> EmptyBook()
    {
        auto items = std::make_unique<CItemsArray2>();
        items->Clear();
        return items;
    }

    // Its log text is searched by several tests for the messages the storage code writes on
    // failure.
    BookEnvironment env;
    TempDir dir;
};

// --- Round trip ---

TEST_F(PalmDatabase, BookSavedAndReadBackKeepsQuestionsAnswersChaptersAndCorrectMarks)
{
    BookBuilder builder;
    builder.chapter("Biology")
        .multipleChoice("Which organelle makes energy?", {"Mitochondrion", "Nucleus", "Ribosome"}, 0)
        .layer("1.2");
    CBaseItem* first = builder.last();
    first->SetID(4711);
    first->SetOwnerStr("Anna");
    first->SetModifierStr("Bernd");
    first->SetKeywords("cell");
    first->SetGeneralFeedback("It burns sugar.");
    first->SetWhenCreated(1'600'000'000);
    first->SetLastModified(1'650'000'000);
    // Besides the correct index 0 given to the builder, this marks the third answer right as well.
    // That is why both Mitochondrion and Ribosome are expected back with "1".
    AnswerOf(first, 2)->Correct = "1"; // two right answers
    builder.chapter("Chemistry").multipleChoice("Symbol of gold?", {"Au", "Ag"}, 0).layer("1.10");
    builder.unfiled().multipleChoice("Unfiled question", {"yes", "no"}, 1).layer("");
    // The book ends up with three multiple-choice questions in Biology, Chemistry and Unfiled.
    // Their chapter numbers are 1.2, 1.10 and empty.
    auto book = builder.build();

    const std::string path = Save(*book, "Science.pdb");
    auto read = EmptyBook();
    // The arguments after the book are the chapter-ID offset (0), whether the book's contents are
    // replaced (true) and the phase the read records are filtered for (3).
    ASSERT_TRUE(LoadPalmDatabase(path, *read, 0, true, 3));

    // The reader always puts Unfiled and Trash first, then one chapter for each named AppInfo slot
    // in slot order.
    EXPECT_EQ(ChapterNames(*read), (std::vector<std::string>{"Unfiled", "Trash", "Biology", "Chemistry"}));
    ASSERT_EQ(read->GetCount(), 3);
    // Records come back in chapter-number order, empty numbers last.
    CBaseItem* q = read->GetItem(0);
    EXPECT_EQ(q->GetQuestionType(), EQuestionType::qtMultipleChoice);
    // The question's name has no place in the record, so every question read back carries the
    // reader's "No name".
    EXPECT_EQ(q->GetName(), "No name");
    // The ID, owner, modifier, keywords, feedback and both dates are carried, unlike the fields
    // listed in FieldsOutsideTheRecordAreNotCarried.
    EXPECT_EQ(q->GetID(), 4711);
    EXPECT_EQ(q->GetQuestionText(), "Which organelle makes energy?");
    EXPECT_EQ(q->GetLayersStr(), "1.2");
    EXPECT_EQ(q->GetOwnerStr(), "Anna");
    EXPECT_EQ(q->GetModifierStr(), "Bernd");
    EXPECT_EQ(q->GetKeywords(), "cell");
    EXPECT_EQ(q->GetGeneralFeedback(), "It burns sugar.");
    EXPECT_EQ(q->GetWhenCreated(), 1'600'000'000);
    EXPECT_EQ(q->GetLastModified(), 1'650'000'000);
    EXPECT_EQ(q->GetFormatQAXData(), 1);
    EXPECT_EQ(read->GetCategoryName(q->GetCategoryID()), "Biology");
    ASSERT_EQ(q->GetAnswerCount(), 3);
    const char* expected[][2] = {{"Mitochondrion", "1"}, {"Nucleus", "0"}, {"Ribosome", "1"}};
    for (std::int32_t i = 0; i < 3; ++i)
    {
        // Answer IDs come from the answer's slot in the record plus one. Here the three slots 0..2
        // give IDs 1..3.
        EXPECT_EQ(AnswerOf(q, i)->ID, i + 1);
        EXPECT_EQ(AnswerOf(q, i)->AnswerText, expected[i][0]);
        EXPECT_EQ(AnswerOf(q, i)->Correct, expected[i][1]);
    }
    EXPECT_EQ(read->GetItem(1)->GetQuestionText(), "Symbol of gold?");
    EXPECT_EQ(read->GetCategoryName(read->GetItem(1)->GetCategoryID()), "Chemistry");
    // The question without a chapter is read back into category 0, Unfiled.
    EXPECT_EQ(read->GetItem(2)->GetCategoryID(), 0);
    EXPECT_EQ(AnswerOf(read->GetItem(2), 1)->Correct, "1");
    // The writer leaves the collection alone.
    EXPECT_FALSE(book->IsModified());
}

TEST_F(PalmDatabase, AccentedTextAndEuroSurviveTheWindows1252Texts)
{
    BookBuilder builder;
    builder.chapter("Größen").multipleChoice("Was kostet ein Café? Ça coûte 3 €", {"ñandú", "œuvre „quoted“"},
                                             1);
    auto book = builder.build();
    const std::string path = Save(*book, "Euro.pdb");

    const std::string bytes = ReadFile(path);
    // These are the Windows-1252 codes for Ç (0xC7), û (0xFB) and € (0x80). The string is split so
    // that the hexadecimal escapes do not run into the following letters.
    EXPECT_NE(bytes.find("\xC7"
                         "a co\xFB"
                         "te 3 \x80"),
              std::string::npos)
        << "texts are Windows-1252 on disk";

    auto read = EmptyBook();
    ASSERT_TRUE(LoadPalmDatabase(path, *read, 0, true, 3));
    ASSERT_EQ(read->GetCount(), 1);
    EXPECT_EQ(read->GetItem(0)->GetQuestionText(), "Was kostet ein Café? Ça coûte 3 €");
    EXPECT_EQ(AnswerOf(read->GetItem(0), 0)->AnswerText, "ñandú");
    EXPECT_EQ(AnswerOf(read->GetItem(0), 1)->AnswerText, "œuvre „quoted“");
    EXPECT_EQ(ChapterNames(*read).back(), "Größen");
}

TEST_F(PalmDatabase, TrashedQuestionIsWrittenToCategoryOneAndReadIntoAChapterNamedTrash)
{
    BookBuilder builder;
    builder.chapter("Bio").multipleChoice("Kept", {"a"}, 0);
    builder.multipleChoice("Thrown away", {"b"}, 0).trashed();
    auto book = builder.build();
    const std::string path = Save(*book, "Trash.pdb");

    const std::string bytes = ReadFile(path);
    // Byte 4 of the second entry holds category index 1, the one Trash takes in the AppInfo names.
    EXPECT_EQ(static_cast<unsigned char>(bytes[EntryAt(1) + 4]), 1) << "attribute byte = category index";
    // The record's own category field at offset 38 holds the same index as the entry's attribute
    // byte.
    EXPECT_EQ(Be16(bytes, RecordAt(bytes, 1) + 38), 1);

    auto read = EmptyBook();
    ASSERT_TRUE(LoadPalmDatabase(path, *read, 0, true, 3));
    ASSERT_EQ(read->GetCount(), 2);
    CBaseItem* trashed = read->GetItem(1);
    EXPECT_EQ(trashed->GetCategoryID(), 1);
    // On reading, index 1 becomes a chapter named Trash. The question's status stays 0, so it is
    // not put in the program's own trash.
    EXPECT_EQ(trashed->GetQuestionStatus(), 0u) << "an ordinary chapter, not the Trash";
    SCategoryInfo info;
    ASSERT_TRUE(read->GetCategoryInfo(1, info));
    EXPECT_EQ(info.Name, "Trash");
    EXPECT_EQ(info.Description, "Trash");
}

// --- What the format cannot hold ---

TEST_F(PalmDatabase, OnlyMultipleChoiceQuestionsThatAreNotDeletedForGoodAreWritten)
{
    BookBuilder builder;
    builder.trueFalse("Is water wet?", true)
        .multipleChoice("Kept", {"a", "b"}, 0)
        .essay("Essay")
        .description("Description")
        .matching("Match", {{"x", "y"}})
        .multipleChoice("Deleted for good", {"a"}, 0);
    // qsDeleted marks a question deleted for good. Such a question is left out of the file even
    // though it is multiple choice.
    builder.last()->SetStatus(qsDeleted, true);
    auto book = builder.build();
    const std::string path = Save(*book, "Kinds.pdb");

    // The record count at header byte 76 is 1. True/false, essay, description and matching
    // questions are all skipped, as is the deleted question.
    EXPECT_EQ(Be16(ReadFile(path), 76), 1);
    auto read = EmptyBook();
    ASSERT_TRUE(LoadPalmDatabase(path, *read, 0, true, 3));
    ASSERT_EQ(read->GetCount(), 1);
    EXPECT_EQ(read->GetItem(0)->GetQuestionText(), "Kept");
    EXPECT_EQ(read->GetItem(0)->GetName(), "No name");
}

TEST_F(PalmDatabase, FieldsOutsideTheRecordAreNotCarried)
{
    BookBuilder builder;
    builder.multipleChoice("Q", {"right", "wrong"}, 0).name("Named").marked().cycles(4).answered(true);
    CBaseItem* item = builder.last();
    item->SetID_Str("ext-1");
    AnswerOf(item, 0)->Feedback = "Well done";
    // A share of the grade is still credited, so the record stores this answer as right. On
    // reading it comes back as a full "1".
    AnswerOf(item, 1)->Correct = "0.5";
    auto book = builder.build();

    auto read = EmptyBook();
    ASSERT_TRUE(LoadPalmDatabase(Save(*book, "Lost.pdb"), *read, 0, true, 3));
    CBaseItem* back = read->GetItem(0);
    EXPECT_EQ(back->GetName(), "No name");
    EXPECT_FALSE(back->IsMarked());
    EXPECT_EQ(back->GetCycleCounter(), 0);
    EXPECT_EQ(back->GetID_Str(), "");
    EXPECT_FALSE(back->IsAnswered()) << "the user's choices are not written";
    EXPECT_EQ(AnswerOf(back, 0)->Feedback, "");
    EXPECT_EQ(AnswerOf(back, 1)->Correct, "1")
        << "a share of the grade is credited: right, the share is lost";
}

TEST_F(PalmDatabase, AnswersBeyondFiveCarriedOnesAreDroppedAndBlankOnesCarriedOnlyWhenCorrect)
{
    BookBuilder builder;
    // The correct index -1 leaves the grades to the lines below. Seven answers are more than the
    // five record slots hold.
    builder.multipleChoice("Seven answers", {"a1", "  ", "a3", "", "a5", "a6", "a7"}, -1);
    CBaseItem* item = builder.last();
    // A text of blanks counts as blank here. Being wrong, it takes no slot, so "a3" moves up into
    // slot 1.
    AnswerOf(item, 1)->Correct = "0";      // blank and wrong: not carried
    // The empty answer is right, so it keeps slot 2 and its correct bit. "a5" and "a6" then fill
    // slots 3 and 4, and "a7" is dropped.
    AnswerOf(item, 3)->Correct = " TRUE "; // empty text but correct: carried as an empty correct answer
    AnswerOf(item, 4)->Correct = "1";
    auto book = builder.build();

    CItemsArray image;
    // ItemsToRecords fills the image with the records the writer stores. This lets the slots and
    // bits be checked without a file.
    ItemsToRecords(*book, image);
    ASSERT_EQ(image.GetCount(), 1);
    const SQaxStruct& record = *image.GetRecord(0);
    const char* carried[] = {"a1", "a3", "", "a5", "a6"};
    for (int i = 0; i < kQaxAnswerCount; ++i)
        EXPECT_EQ(record.Answer(i), carried[i]) << "answer slot " << i;
    // Bits count from slot 0. Slot 2 (the empty right answer) and slot 3 ("a5") give 0b01100.
    EXPECT_EQ(record.CorrectBits(), 0b01100u);
    EXPECT_EQ(record.UserBits(), 0u);

    // On reading, an empty answer text makes no answer: the empty correct answer does not come back.
    const std::string path = Save(*book, "Seven.pdb");
    auto read = EmptyBook();
    ASSERT_TRUE(LoadPalmDatabase(path, *read, 0, true, 3));
    CBaseItem* back = read->GetItem(0);
    // Four of the five slots come back, because the empty text in slot 2 makes no answer on
    // reading.
    ASSERT_EQ(back->GetAnswerCount(), 4);
    EXPECT_EQ(AnswerOf(back, 2)->AnswerText, "a5");
    // The ID is slot 3 plus one. The gap left by the dropped slot shows in the IDs: a1, a3, a5 and
    // a6 get 1, 2, 4 and 5.
    EXPECT_EQ(AnswerOf(back, 2)->ID, 4);
    EXPECT_EQ(AnswerOf(back, 2)->Correct, "1");
    EXPECT_EQ(AnswerOf(back, 3)->AnswerText, "a6");
}

// Every credited answer is a right one in the record, whatever its share of the grade; a penalty, a grade
// of 0 and a text that is no number are not.
TEST_F(PalmDatabase, EveryCreditedAnswerIsWrittenAsRight)
{
    struct SGradeCase
    {
        const char* grade;
        bool right;
    };
    // As these cases show, an empty grade and " TRUE " count as right. So does any number above
    // zero, "1e-3" included. Zero, "0.0", negatives and text that is not a number do not.
    const SGradeCase cases[] = {{"1", true},      {"0.5", true},  {" 0.33333 ", true}, {"", true},
                                {" TRUE ", true}, {"0", false},   {"-0.5", false},     {"-1", false},
                                {"abc", false},   {"0.0", false}, {"1e-3", true}};
    BookBuilder builder;
    for (const SGradeCase& c : cases)
    {
        // Each case gets its own question with its grade on the first answer. Record i therefore
        // matches cases[i], and only bit 0 can be set.
        builder.multipleChoice(std::string("grade '") + c.grade + "'", {"graded", "wrong"}, -1);
        AnswerOf(builder.last(), 0)->Correct = c.grade;
    }
    auto book = builder.build();
    CItemsArray image;
    ItemsToRecords(*book, image);
    ASSERT_EQ(image.GetCount(), static_cast<std::int32_t>(std::size(cases)));
    for (std::int32_t i = 0; i < image.GetCount(); ++i)
    {
        const SQaxStruct& record = *image.GetRecord(i);
        // Written as the failure message, so a wrong bit names the grade case through its question
        // text.
        EXPECT_EQ(record.CorrectBits(), cases[i].right ? 1u : 0u) << record.Texts[SQaxStruct::txQuestion];
    }
}

// Whether a question takes one answer or several comes back wherever the record can tell it: by the
// number of its right answers. Two answers worth half each are both right, so several are taken.
TEST_F(PalmDatabase, OneAnswerOrSeveralComesBackAsTheRightAnswersTell)
{
    struct SChoiceCase
    {
        const char* question;
        std::int32_t letMultiple;
        std::vector<std::string> grades;
        // One character per answer read back. The reader writes "1" or "0" into Correct, so the
        // letters can be joined and compared.
        std::string rightBack; // the grades read back, one letter each
        std::int32_t letMultipleBack;
    };
    const std::vector<SChoiceCase> cases = {
        {"one of three", 0, {"0", "1", "0"}, "010", 0},
        {"half and half", 1, {"0.5", "0.5", "0"}, "110", 1},
        {"two of three", 1, {"1", "0", "1"}, "101", 1},
        {"one right, partly right", 0, {"1", "0.5", "-0.5"}, "110", 1},
        // A several-answer question with one right answer cannot be told from a one-answer question.
        {"several allowed, one right", 1, {"1", "0", "0"}, "100", 0},
        // Without a right answer the record tells nothing; the question takes several, as every new one.
        {"none right", 0, {"0", "0"}, "00", 1},
    };
    BookBuilder builder;
    for (const SChoiceCase& c : cases)
    {
        // item() makes a bare multiple-choice question. Its answers are added by hand so each
        // grade is set exactly and the answer-count rule can be set below.
        builder.item(EQuestionType::qtMultipleChoice, c.question);
        auto* choice = static_cast<CMultipleChoiceItem*>(builder.last());
        choice->SetLetMultipleAnswers(c.letMultiple);
        for (std::size_t a = 0; a < c.grades.size(); ++a)
        {
            SAnswerItem answer;
            answer.ID = static_cast<std::int32_t>(a + 1);
            answer.AnswerText = "answer " + std::to_string(a + 1);
            answer.Correct = c.grades[a];
            choice->AddAnswer(answer);
        }
    }
    auto book = builder.build();
    const std::string path = Save(*book, "Choices.pdb");
    auto read = EmptyBook();
    ASSERT_TRUE(LoadPalmDatabase(path, *read, 0, true, 3));
    ASSERT_EQ(read->GetCount(), static_cast<std::int32_t>(cases.size()));
    for (const SChoiceCase& c : cases)
    {
        // Each question is found by its text, so the check does not depend on the order the reader
        // puts the records in.
        CBaseItem* back = nullptr;
        for (std::int32_t i = 0; i < read->GetCount(); ++i)
            if (read->GetItem(i)->GetQuestionText() == c.question)
                back = read->GetItem(i);
        ASSERT_NE(back, nullptr) << c.question;
        std::string rightBack;
        for (std::int32_t a = 0; a < back->GetAnswerCount(); ++a)
            rightBack += AnswerOf(back, a)->Correct;
        EXPECT_EQ(rightBack, c.rightBack) << c.question;
        // Worked from the cases: exactly one right answer gives 0 back, while zero right answers
        // or two or more give 1. The value that was written does not matter.
        EXPECT_EQ(static_cast<const CMultipleChoiceItem*>(back)->GetLetMultipleAnswers(), c.letMultipleBack)
            << c.question;
    }
}

TEST_F(PalmDatabase, OnlyThirteenChaptersAreCarriedAndQuestionsOfTheOthersGoToUnfiled)
{
    BookBuilder builder;
    // Fifteen chapters with chapter numbers 1..15 need AppInfo slots 2..16. The format only has
    // slots up to 15.
    for (int c = 1; c <= 15; ++c)
        builder.chapter("Chapter with a long name " + std::to_string(c))
            .multipleChoice("Q" + std::to_string(c), {"a"}, 0)
            .layer(std::to_string(c));
    auto book = builder.build();
    const std::string path = Save(*book, "Fifteen.pdb");

    const std::string bytes = ReadFile(path);
    EXPECT_EQ(AppInfoName(bytes, 0), "Unfiled");
    EXPECT_EQ(AppInfoName(bytes, 1), "Trash");
    // "Chapter with a " is the first 15 characters of the name. The zero after it fills the
    // sixteenth byte of the slot.
    EXPECT_EQ(AppInfoName(bytes, 2), "Chapter with a ") << "names are cut to 15 characters";
    EXPECT_EQ(AppInfoName(bytes, 14), "Chapter with a ");
    // Slot 15 stays empty, so only slots 2..14 hold chapters: thirteen of them.
    EXPECT_EQ(AppInfoName(bytes, 15), "");

    auto read = EmptyBook();
    ASSERT_TRUE(LoadPalmDatabase(path, *read, 0, true, 3));
    ASSERT_EQ(read->GetCount(), 15);
    EXPECT_EQ(read->GetCategoryCount(), 15); // Unfiled, Trash and thirteen chapters
    for (std::int32_t i = 0; i < 15; ++i)
    {
        const CBaseItem* q = read->GetItem(i);
        const int chapter = std::stoi(q->GetLayersStr());
        // Chapter c lands in slot c + 1, so chapter 1 is category 2 and chapter 13 is category 14.
        // Chapters 14 and 15 had no slot, so their questions go to 0.
        EXPECT_EQ(q->GetCategoryID(), chapter <= 13 ? chapter + 1 : 0) << q->GetQuestionText();
    }
}

TEST_F(PalmDatabase, ChaptersAreMatchedOnTheirWholeIDs)
{
    // 300 read as a signed byte is 44: a question of chapter 300 must not land in chapter 44.
    auto book = EmptyBook();
    // Chapter IDs 300 and 44 are set up front. They share the same low byte, so the writer has to
    // compare the whole ID to tell the chapters apart.
    book->AddCategory(SCategoryInfo{300, -1, "Three hundred", ""}, false, false);
    book->AddCategory(SCategoryInfo{44, -1, "Forty-four", ""}, false, false);
    BookBuilder builder(*book);
    builder.chapter("Three hundred").multipleChoice("In 300", {"a"}, 0).layer("1");
    builder.chapter("Forty-four").multipleChoice("In 44", {"a"}, 0).layer("2");

    CItemsArray image;
    ItemsToRecords(*book, image);
    ASSERT_EQ(image.GetCount(), 2);
    // Slots are given out in chapter order whatever the IDs are: 300 gets slot 2 and 44 gets slot
    // 3.
    EXPECT_EQ(image.GetRecord(0)->Category, 2);
    EXPECT_EQ(image.GetRecord(1)->Category, 3);

    const std::string path = Save(*book, "Ids.pdb");
    auto read = EmptyBook();
    ASSERT_TRUE(LoadPalmDatabase(path, *read, 0, true, 3));
    EXPECT_EQ(read->GetCategoryName(read->GetItem(0)->GetCategoryID()), "Three hundred");
    EXPECT_EQ(read->GetCategoryName(read->GetItem(1)->GetCategoryID()), "Forty-four");
}

// --- The header ---

TEST_F(PalmDatabase, HeaderShowsTheFixedFieldsTheCallersTypeAndTheLayoutOffsets)
{
    BookBuilder builder;
    builder.chapter("A").multipleChoice("One", {"a"}, 0).multipleChoice("Two", {"b", "c"}, 1);
    auto book = builder.build();
    SPalmWriteContext context;
    context.typeCode = "Test";
    const std::string path = Save(*book, "Header.pdb", context);
    const std::string bytes = ReadFile(path);

    // The database name is the file's base name without its extension, and zero bytes pad it to
    // 32.
    EXPECT_EQ(std::string(bytes.c_str()), "Header");
    EXPECT_EQ(bytes.substr(6, 26), std::string(26, '\0')) << "NUL-padded";
    EXPECT_EQ(Be16(bytes, 32), 8);
    EXPECT_EQ(Be16(bytes, 34), 0);
    // Both dates are the pinned clock plus kPdbDateOffset. The backup date at byte 44 stays 0.
    const std::uint32_t date = static_cast<std::uint32_t>(1'700'000'000 + kPdbDateOffset);
    EXPECT_EQ(Be32(bytes, 36), date);
    EXPECT_EQ(Be32(bytes, 40), date);
    EXPECT_EQ(Be32(bytes, 44), 0u);
    // The AppInfo block starts after a fixed 80 bytes plus one 8-byte entry per record. With two
    // records that is 96.
    EXPECT_EQ(Be32(bytes, 52), 80u + 8u * 2u);
    EXPECT_EQ(Be32(bytes, 56), 0u);
    EXPECT_EQ(bytes.substr(60, 4), "Test");
    // The type at byte 60 comes from the context, while the creator "DIDU" is written for every
    // file.
    EXPECT_EQ(bytes.substr(64, 4), "DIDU");
    EXPECT_EQ(Be16(bytes, 76), 2);
    // The two bytes right after the last entry are 0xFF 0xFF.
    EXPECT_EQ(bytes.substr(EntryAt(2), 2), "\xFF\xFF");
    // Records follow the two blocks back to back; each is 57 bytes plus its texts.
    const std::size_t first = RecordAt(bytes, 0);
    // The first record's offset grows by 8 per record, like the AppInfo offset. So the blocks
    // between them have a fixed size.
    EXPECT_EQ(first, 632u + 8u * 2u);
    CItemsArray image;
    ItemsToRecords(*book, image);
    // The 57 bytes are counted without the texts. Only the characters of each text are added,
    // which matches the zero byte each of the 13 texts carries.
    std::size_t firstLength = 57;
    for (const std::string& text : image.GetRecord(0)->Texts)
        firstLength += text.size();
    EXPECT_EQ(RecordAt(bytes, 1), first + firstLength);
    // Chapter A holds slot 2, and its index goes into the attribute byte of the entry.
    EXPECT_EQ(static_cast<unsigned char>(bytes[EntryAt(0) + 4]), 2) << "attribute byte = category index";
}

TEST_F(PalmDatabase, DatabaseNameIsTheBaseNameCutTo31Windows1252Characters)
{
    std::string longName;
    // Each "é" is two bytes in UTF-8 and one byte (0xE9) in Windows-1252.
    for (int i = 0; i < 40; ++i)
        longName += "é";
    auto book = BookBuilder().multipleChoice("Q", {"a"}, 0).build();
    // 40 é and a € make 41 characters. Only the first 31 fit before the zero byte, so the € is cut
    // off.
    const std::string path = Save(*book, longName + "€.pdb");
    const std::string bytes = ReadFile(path);
    EXPECT_EQ(bytes.substr(0, 32), std::string(31, '\xE9') + '\0');

    CItemsArray image;
    ASSERT_TRUE(ReadPalmDatabase(path, image, 3));
    // The name read back is UTF-8 again. 31 é take 62 bytes.
    EXPECT_EQ(image.GetDatabaseName(), longName.substr(0, 62));

    // ".lnf3" is not kept as a target extension, so the file is written as "Prüfung 日本
    // €.lnf3.lnf". Characters with no Windows-1252 form become "?".
    const std::string other = Save(*book, "Prüfung 日本 €.lnf3", SPalmWriteContext{});
    ASSERT_TRUE(ReadPalmDatabase(other + ".lnf", image, 3));
    // Only the final ".lnf" is dropped from the name, so ".lnf3" stays part of the database name.
    EXPECT_EQ(image.GetDatabaseName(), "Prüfung ?? €.lnf3") << "only the last extension goes";
}

TEST_F(PalmDatabase, RecordHoldsOnlyTheCarriedFieldsInItsFixedPartAndTextOrder)
{
    BookBuilder builder;
    builder.chapter("A").multipleChoice("Question", {"a1", "a2", "a3"}, 1).layer("1.1");
    CBaseItem* item = builder.last();
    item->SetID(77);
    item->SetWhenCreated(1'500'000'000);
    item->SetLastModified(1'600'000'000);
    item->SetOwnerStr("own");
    item->SetModifierStr("mod");
    item->SetKeywords("key");
    item->SetGeneralFeedback("why");
    AnswerOf(item, 2)->Correct = "1";
    auto book = builder.build();
    const std::string bytes = ReadFile(Save(*book, "Fixed.pdb"));

    // Byte 48 (modification number), byte 68 (unique-ID seed) and byte 72 (next record list) are
    // written as zero.
    EXPECT_EQ(Be32(bytes, 48), 0u) << "modification number";
    EXPECT_EQ(Be32(bytes, 68), 0u) << "unique-ID seed";
    EXPECT_EQ(Be32(bytes, 72), 0u) << "next record list";
    EXPECT_EQ(bytes.substr(EntryAt(0) + 5, 3), std::string(3, '\0')) << "unique ID of the entry";

    const std::size_t at = RecordAt(bytes, 0);
    // The fixed part holds the ID at offset 0, the creation date at 8 and the modification date at
    // 12. None of these is converted.
    EXPECT_EQ(Be32(bytes, at + 0), 77u);
    EXPECT_EQ(Be32(bytes, at + 8), 1'500'000'000u);
    EXPECT_EQ(Be32(bytes, at + 12), 1'600'000'000u);
    EXPECT_EQ(bytes.substr(at + 16, 14), std::string(14, '\0')) << "fields this program does not use";
    // Correct bits sit above the low byte, which holds the user's answers. Answers 2 and 3 are
    // slots 1 and 2, so 0b110 is shifted left by 8.
    EXPECT_EQ(Be32(bytes, at + 30), 0b110u << 8) << "correct answers 2 and 3, no user answers";
    // Flags at offset 34, category at 38, then two more 16-bit fields that stay zero.
    EXPECT_EQ(Be32(bytes, at + 34), 0u);
    EXPECT_EQ(Be16(bytes, at + 38), 2);
    EXPECT_EQ(Be16(bytes, at + 40), 0);
    EXPECT_EQ(Be16(bytes, at + 42), 0);
    // The order is owner, modifier, an empty text, keywords, an empty text, chapter number,
    // question, five answer slots and feedback. "\000" is written as three digits so that the
    // following '1' is not read as part of the escape. sizeof also counts the literal's final
    // zero, which is the feedback's terminator.
    static const char kTexts[] = "own\0mod\0\0key\0\0001.1\0Question\0a1\0a2\0a3\0\0\0why";
    EXPECT_EQ(bytes.substr(at + kQaxFixedSize), std::string(kTexts, sizeof kTexts))
        << "13 texts, each with its zero byte";
}

TEST_F(PalmDatabase, RecordsFollowChapterNumbersOnWritingAndOnReading)
{
    auto book = BookBuilder()
                    .chapter("A")
                    .multipleChoice("two", {"a"}, 0)
                    .layer("2")
                    .unfiled()
                    .multipleChoice("none", {"a"}, 0)
                    .layer("")
                    .chapter("B")
                    .multipleChoice("one-ten", {"a"}, 0)
                    .layer("1.10")
                    .multipleChoice("one-two", {"a"}, 0)
                    .layer("1.2")
                    .build();
    const std::string path = Save(*book, "Order.pdb");
    std::string bytes = ReadFile(path);
    const auto at = [&](const std::string& question)
    { return bytes.find(std::string(1, '\0') + question + '\0'); };
    // Chapter numbers compare part by part: 1.2 before 1.10 before 2, so the order is not that of
    // the text.
    EXPECT_LT(at("one-two"), at("one-ten"));
    EXPECT_LT(at("one-ten"), at("two"));
    EXPECT_LT(at("two"), at("none")) << "an empty number comes last";
    // The first entry now belongs to "one-two", which is in chapter B at slot 3. Each entry is
    // sorted together with its record.
    EXPECT_EQ(static_cast<unsigned char>(bytes[EntryAt(0) + 4]), 3) << "the entry belongs to its record";

    // The reader sorts on its own: renumber the first record in the file from 1.2 to 3.2.
    const std::size_t layer = bytes.find(std::string("1.2\0one-two", 11));
    ASSERT_NE(layer, std::string::npos);
    bytes[layer] = '3';
    WriteFile(path, bytes);
    CItemsArray image;
    ASSERT_TRUE(ReadPalmDatabase(path, image, 3));
    const char* order[] = {"one-ten", "two", "one-two", "none"};
    // The reader sorts to 1.10, 2, 3.2 and then the empty number. Each attribute byte keeps to its
    // record: B = 3, A = 2, Unfiled = 0.
    const std::uint8_t categories[] = {3, 2, 3, 0};
    ASSERT_EQ(image.GetCount(), 4);
    for (std::int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(image.GetRecord(i)->Texts[SQaxStruct::txQuestion], order[i]);
        EXPECT_EQ(image.GetUniqueID(i)->Attributes, categories[i]) << "record-list entries travel along";
    }
    EXPECT_FALSE(image.IsModified());
    EXPECT_EQ(image.GetFilteredCount(), 4) << "filtered for the phase given";
}

TEST_F(PalmDatabase, ImageFlagBitsAreClearedOnReadingAndTheOtherBitsKept)
{
    auto book = BookBuilder().multipleChoice("Q", {"a", "b"}, 1).build();
    const std::string path = Save(*book, "Flags.pdb");
    std::string bytes = ReadFile(path);
    const std::size_t at = RecordAt(bytes, 0);
    // The low byte holds the user's choice (slot 0). The next byte keeps the correct answer, which
    // is slot 1.
    PutBe32(bytes, at + 30, (0b10u << 8) | 0b01u); // the handheld user chose the first answer
    // Every transient flag is set here along with marked and selected. Reading must clear only the
    // transient ones.
    PutBe32(bytes, at + 34, kQaxTransientFlags | kQaxFlagMarked | kQaxFlagSelected);
    WriteFile(path, bytes);

    CItemsArray image;
    ASSERT_TRUE(ReadPalmDatabase(path, image, 3));
    ASSERT_EQ(image.GetCount(), 1);
    EXPECT_EQ(image.GetRecord(0)->Flags, kQaxFlagMarked | kQaxFlagSelected);
    // The handheld user's choice is read back as it stands. It is only the writer that stores no
    // user bits.
    EXPECT_EQ(image.GetRecord(0)->UserBits(), 0b01u);
    EXPECT_EQ(image.GetRecord(0)->CorrectBits(), 0b10u);
}

TEST_F(PalmDatabase, ReaderTakesCategoryFifteenAndWithoutAPhaseStillReads)
{
    auto book = BookBuilder().multipleChoice("Last category", {"a"}, 0).build();
    const std::string path = Save(*book, "Fifteen.pdb");
    std::string bytes = ReadFile(path);
    // Writes "Extra" into AppInfo slot 15, the last index the reader accepts.
    bytes.replace(Be32(bytes, 52) + 2 + 16 * 15, 5, "Extra");
    PutBe16(bytes, RecordAt(bytes, 0) + 38, 15);
    WriteFile(path, bytes);

    auto read = EmptyBook();
    // 0xFF as the phase still reads. The filter then logs that no mode is set, as the next check
    // expects.
    ASSERT_TRUE(LoadPalmDatabase(path, *read, 0, true, 0xFF));
    // The writer left slots 2..14 without names, so no chapters are made for them.
    EXPECT_EQ(ChapterNames(*read), (std::vector<std::string>{"Unfiled", "Trash", "Extra"}));
    ASSERT_EQ(read->GetCount(), 1);
    EXPECT_EQ(read->GetItem(0)->GetCategoryID(), 15);
    EXPECT_NE(env.LogText().find("CItemsArray::SetFilterQuestion() - m_Preferences.currentMode == eamNone"),
              std::string::npos);
}

TEST_F(PalmDatabase, DatabaseWithoutAnAppInfoBlockReadsItsRecordsUnfiled)
{
    auto book = BookBuilder().chapter("Bio").multipleChoice("Q", {"a"}, 0).build();
    const std::string path = Save(*book, "NoAppInfo.pdb");
    std::string bytes = ReadFile(path);
    // An AppInfo offset of 0 means there is no block. The record still points at category 2.
    PutBe32(bytes, 52, 0);
    WriteFile(path, bytes);

    auto read = EmptyBook();
    ASSERT_TRUE(LoadPalmDatabase(path, *read, 0, true, 3));
    EXPECT_EQ(ChapterNames(*read), (std::vector<std::string>{"Unfiled", "Trash"}))
        << "no names are made up from the header's bytes";
    ASSERT_EQ(read->GetCount(), 1);
    EXPECT_EQ(read->GetItem(0)->GetCategoryID(), 0) << "category 2 has no chapter";
}

// --- Extension rule and plain texts ---

struct SNameCase
{
    const char* name;
    const char* given;
    bool keepName;
    const char* written;
};

class BookTargetName : public ::testing::TestWithParam<SNameCase>
{
};

TEST_P(BookTargetName, FollowsTheExtensionRule)
{
    // As the cases below show, ".pdb" in any case and ".lnf" are kept. Any other extension gets
    // ".lnf" added, a bare ".pdb" counts as a name without an extension, and keepName leaves every
    // name as given.
    EXPECT_EQ(BookFileNameToWrite(GetParam().given, GetParam().keepName), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Names, BookTargetName,
                         ::testing::Values(SNameCase{"Pdb", "/b/Bio.pdb", false, "/b/Bio.pdb"},
                                           SNameCase{"UpperPdb", "/b/Bio.PDB", false, "/b/Bio.PDB"},
                                           SNameCase{"Lnf", "/b/Bio.lnf", false, "/b/Bio.lnf"},
                                           SNameCase{"Lnf3", "/b/Bio.lnf3", false, "/b/Bio.lnf3.lnf"},
                                           SNameCase{"Other", "/b/Bio.txt", false, "/b/Bio.txt.lnf"},
                                           SNameCase{"FourCharacters", ".pdb", false, ".pdb.lnf"},
                                           SNameCase{"Kept", "/b/Bio.lnf3", true, "/b/Bio.lnf3"}),
                         [](const ::testing::TestParamInfo<SNameCase>& info) { return info.param.name; });

TEST_F(PalmDatabase, PdbWithAHiddenViewGetsPlainTextsWhileLnf3KeepsTheStoredTexts)
{
    std::string stored = "Tom & Jerry";
    // The stored form of the text is made first. The .pdb target must turn it back into "Tom &
    // Jerry", while the .lnf3 target keeps it as stored.
    ASSERT_TRUE(NormalizeTextToXML(stored));
    BookBuilder builder;
    builder.multipleChoice("Q", {"a"}, 0);
    builder.last()->SetQuestionText(stored);
    builder.last()->SetOwnerStr("Ann\rBee");
    auto book = builder.build();

    lf::RichDocument view;
    SPalmWriteContext context;
    // With a hidden view in the context, the texts for a .pdb target go through plain-text
    // conversion.
    context.hiddenView = &view;
    auto read = EmptyBook();
    ASSERT_TRUE(LoadPalmDatabase(Save(*book, "Plain.pdb", context), *read, 0, true, 3));
    EXPECT_EQ(read->GetItem(0)->GetQuestionText(), "Tom & Jerry");
    // A carriage return in a plain text becomes a blank.
    EXPECT_EQ(read->GetItem(0)->GetOwnerStr(), "Ann Bee");

    Save(*book, "Stored.lnf3", context);
    // "Stored.lnf3" is not kept as given, so the writer made "Stored.lnf3.lnf". Its texts stay in
    // the stored form.
    ASSERT_TRUE(LoadPalmDatabase(dir.file("Stored.lnf3.lnf"), *read, 0, true, 3));
    EXPECT_EQ(read->GetItem(0)->GetQuestionText(), stored);
    EXPECT_EQ(read->GetItem(0)->GetOwnerStr(), "Ann\rBee");
}

TEST_F(PalmDatabase, PlainTextsTurnLineEndsIntoLineFeedsAndBlanks)
{
    std::string stored = "Line one\r\nLine two";
    ASSERT_TRUE(NormalizeTextToXML(stored));
    BookBuilder builder;
    builder.multipleChoice("Q", {"a"}, 0);
    builder.last()->SetQuestionText(stored);
    builder.last()->SetOwnerStr("Ann\r\nBee");
    auto book = builder.build();

    lf::RichDocument view;
    SPalmWriteContext context;
    context.hiddenView = &view;
    std::string plain;
    // The same conversion the writer uses is run here, to confirm there is a carriage return for
    // the writer to replace.
    GetPlainTextFromXML(stored, view, plain, false);
    ASSERT_NE(plain.find('\r'), std::string::npos) << "the stored text has a line end";
    const std::string bytes = ReadFile(Save(*book, "Lines.pdb", context));
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    // In the owner, "\r\n" becomes a blank followed by the kept line feed. The explicit length
    // keeps the zero byte in the search.
    EXPECT_NE(bytes.find(std::string("Ann \nBee\0", 9)), std::string::npos);
    // The question's line end comes out as two line feeds between the lines.
    EXPECT_NE(bytes.find(std::string("Line one\n\nLine two\0", 19)), std::string::npos);
}

// --- Failed writes ---

TEST_F(PalmDatabase, WriteThatCannotBeMadeFailsAndLeavesNoFile)
{
    auto book = BookBuilder().multipleChoice("Q", {"a"}, 0).build();
    // An empty path is refused.
    EXPECT_FALSE(SavePalmDatabase("", *book, {}));
    const std::string path = dir.file("missing/folder/Bio.pdb");
    // A folder that does not exist fails the write, leaves no file behind and logs the path.
    EXPECT_FALSE(SavePalmDatabase(path, *book, {}));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_NE(env.LogText().find("CDataStorage::SavePDB, File name - " + path), std::string::npos);
}

TEST_F(PalmDatabase, FailedWriteLeavesTheOldFileUntouched)
{
    // A folder in the target's place makes the final rename fail after the new file was built.
    const std::string path = dir.file("Busy.pdb");
    // A folder with content stands in the target's place, so the final rename cannot replace it.
    std::filesystem::create_directories(path + "/inside");
    auto book = BookBuilder().multipleChoice("Q", {"a"}, 0).build();
    EXPECT_FALSE(SavePalmDatabase(path, *book, {}));
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
    // The folder is the only entry left in the scratch folder, so the write kept no file of its
    // own.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
        1)
        << "no temporary file is left beside the target";
}

// --- Broken files ---

struct SBrokenCase
{
    const char* name;
    // Damages a saved file's bytes in place before the load.
    void (*damage)(std::string& bytes);
};

class PalmBrokenFile : public ::testing::TestWithParam<SBrokenCase>
{
protected:
    BookEnvironment env;
    TempDir dir;
};

TEST_P(PalmBrokenFile, IsRefusedAndTheBookStaysAsItWas)
{
    auto source = BookBuilder()
                      .chapter("Bio")
                      .multipleChoice("First", {"a", "b"}, 0)
                      .layer("1")
                      .multipleChoice("Second", {"c"}, 0)
                      .layer("2")
                      .build();
    const std::string path = dir.file("Broken.pdb");
    ASSERT_TRUE(SavePalmDatabase(path, *source, {}));
    std::string bytes = ReadFile(path);
    GetParam().damage(bytes);
    WriteFile(path, bytes);

    // This book has content of its own, so the test can see that a refused file does not change
    // it.
    auto book = BookBuilder().chapter("Mine").multipleChoice("Untouched", {"x"}, 0).build();
    // Replace mode: the refusal happens before the book is cleared. Its question, chapters and
    // unmodified state all remain.
    EXPECT_FALSE(LoadPalmDatabase(path, *book, 0, true, 3));
    ASSERT_EQ(book->GetCount(), 1);
    EXPECT_EQ(book->GetItem(0)->GetQuestionText(), "Untouched");
    EXPECT_EQ(ChapterNames(*book), (std::vector<std::string>{"Unfiled", "Mine"}));
    EXPECT_FALSE(book->IsModified());

    auto appendTo = BookBuilder().multipleChoice("Also untouched", {"x"}, 0).build();
    // Append mode must add nothing either, neither questions nor chapters.
    EXPECT_FALSE(LoadPalmDatabase(path, *appendTo, 0, false, 3));
    EXPECT_EQ(appendTo->GetCount(), 1);
    EXPECT_EQ(appendTo->GetCategoryCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, PalmBrokenFile,
    ::testing::Values(
        SBrokenCase{"EmptyFile", [](std::string& b) { b.clear(); }},
        SBrokenCase{"TruncatedHeader", [](std::string& b) { b.resize(60); }},
        SBrokenCase{"RecordListPastTheEnd", [](std::string& b) { PutBe16(b, 76, 5000); }},
        SBrokenCase{"AppInfoPastTheEnd",
                    [](std::string& b) { PutBe32(b, 52, static_cast<std::uint32_t>(b.size()) - 10); }},
        SBrokenCase{"RecordOffsetPastTheEnd", [](std::string& b)
                    { PutBe32(b, EntryAt(1), static_cast<std::uint32_t>(b.size()) + 100); }},
        SBrokenCase{"RecordOffsetZero", [](std::string& b) { PutBe32(b, EntryAt(0), 0); }},
        SBrokenCase{"RecordOffsetsOutOfOrder",
                    [](std::string& b) { PutBe32(b, EntryAt(1), Be32(b, EntryAt(0)) - 1); }},
        SBrokenCase{"RecordShorterThanItsFixedPart", [](std::string& b) { b.resize(RecordAt(b, 1) + 30); }},
        SBrokenCase{"CategoryOutsideTheRange", [](std::string& b) { PutBe16(b, RecordAt(b, 1) + 38, 16); }}),
    [](const ::testing::TestParamInfo<SBrokenCase>& info) { return info.param.name; });

TEST_F(PalmDatabase, CategoryErrorIsLogged)
{
    auto source = BookBuilder().multipleChoice("Q", {"a"}, 0).build();
    const std::string path = Save(*source, "Cat.pdb");
    std::string bytes = ReadFile(path);
    // The record's category field is set to 99, outside 0..15.
    PutBe16(bytes, RecordAt(bytes, 0) + 38, 99);
    WriteFile(path, bytes);
    auto book = EmptyBook();
    EXPECT_FALSE(LoadPalmDatabase(path, *book, 0, true, 3));
    EXPECT_NE(env.LogText().find("SQaxStruct::decompressQAX - Category ERROR Cat = 99"), std::string::npos);
}

TEST_F(PalmDatabase, TextWithoutItsTerminatingZeroEndsAtTheRecordsEnd)
{
    auto source = BookBuilder().multipleChoice("A question cut short", {"a"}, 0).build();
    // With empty owner and modifier, "A question" is the first real text after the ones that are
    // always empty.
    source->GetItem(0)->SetOwnerStr("");
    source->GetItem(0)->SetModifierStr("");
    const std::string path = Save(*source, "Cut.pdb");
    std::string bytes = ReadFile(path);
    // The last record runs to the end of the file: cut it inside the question text.
    const std::size_t question = bytes.find("A question");
    // Ten bytes keep exactly "A question" with no zero byte after it. The reader ends the text at
    // the record's end, and no answer texts remain.
    bytes.resize(question + 10);
    WriteFile(path, bytes);

    auto book = EmptyBook();
    ASSERT_TRUE(LoadPalmDatabase(path, *book, 0, true, 3));
    ASSERT_EQ(book->GetCount(), 1);
    EXPECT_EQ(book->GetItem(0)->GetQuestionText(), "A question");
    EXPECT_EQ(book->GetItem(0)->GetAnswerCount(), 0);
}

TEST_F(PalmDatabase, DatabaseWithoutRecordsGivesAnEmptyBookWithReplaceAndChangesNothingWithout)
{
    auto source = EmptyBook();
    const std::string path = Save(*source, "Empty.pdb");
    // With no records, the count at byte 76 is 0.
    EXPECT_EQ(Be16(ReadFile(path), 76), 0);

    auto book = BookBuilder().chapter("Mine").multipleChoice("Q", {"a"}, 0).build();
    // In append mode an empty database adds no chapter, not even Trash: the book keeps Unfiled and
    // Mine.
    EXPECT_TRUE(LoadPalmDatabase(path, *book, 2, false, 3));
    EXPECT_EQ(book->GetCount(), 1);
    EXPECT_EQ(book->GetCategoryCount(), 2);
    // In replace mode the book is emptied and only Unfiled remains.
    EXPECT_TRUE(LoadPalmDatabase(path, *book, 0, true, 3));
    EXPECT_EQ(book->GetCount(), 0);
    EXPECT_EQ(ChapterNames(*book), (std::vector<std::string>{"Unfiled"}));
}

// --- Appending ---

TEST_F(PalmDatabase, AppendingShiftsChapterIDsByTheOffsetAndKeepsUnfiledQuestionsInChapterZero)
{
    auto source = BookBuilder()
                      .chapter("A")
                      .multipleChoice("In A", {"a"}, 0)
                      .layer("1")
                      .chapter("B")
                      .chapter("C")
                      .multipleChoice("In C", {"c"}, 0)
                      .layer("2")
                      .unfiled()
                      .multipleChoice("Unfiled", {"u"}, 0)
                      .layer("3")
                      .build();
    // The file's slots: A at 2, B at 3 (no questions), C at 4. The questions have chapter numbers
    // 1, 2 and 3.
    const std::string path = Save(*source, "Append.pdb");
    // Leave category 3 without a name, so the file has chapters at indexes 2 and 4.
    std::string bytes = ReadFile(path);
    const std::size_t name3 = Be32(bytes, 52) + 2 + 16 * 3;
    // Zeroing all 16 bytes of slot 3 removes B's name, so the reader makes no chapter at that
    // index.
    bytes.replace(name3, 16, std::string(16, '\0'));
    WriteFile(path, bytes);

    auto book = EmptyBook();
    book->AddCategory(SCategoryInfo{10, -1, "Ten", ""}, false, false);
    BookBuilder(*book).chapter("Ten").multipleChoice("Mine", {"m"}, 0);
    // The offset is the next free chapter ID minus one (10 here, with chapter Ten in the book).
    // File index k becomes chapter k + 10: Trash 11, A 12, C 14.
    ASSERT_TRUE(LoadPalmDatabase(path, *book, book->GetNextCategoryID() - 1, false, 3));

    SCategoryInfo info;
    ASSERT_TRUE(book->GetCategoryInfo(11, info));
    EXPECT_EQ(info.Name, "Trash");
    ASSERT_TRUE(book->GetCategoryInfo(12, info));
    EXPECT_EQ(info.Name, "A");
    ASSERT_TRUE(book->GetCategoryInfo(14, info));
    EXPECT_EQ(info.Name, "C");
    // The nameless slot leaves a gap at 13 instead of moving C down.
    EXPECT_FALSE(book->CategoryExists(13));
    ASSERT_EQ(book->GetCount(), 4);
    // Appended questions come after the book's own question.
    EXPECT_EQ(book->GetItem(0)->GetQuestionText(), "Mine");
    EXPECT_EQ(book->GetItem(0)->GetCategoryID(), 10);
    EXPECT_EQ(book->GetItem(1)->GetCategoryID(), 12);
    EXPECT_EQ(book->GetItem(2)->GetCategoryID(), 14);
    EXPECT_EQ(book->GetItem(3)->GetQuestionText(), "Unfiled");
    EXPECT_EQ(book->GetItem(3)->GetCategoryID(), 0) << "not the open book's chapter 10";
}

// --- The deleted-items file ---

TEST_F(PalmDatabase, DeletedItemsFileGoesIntoTheBooksFolderAndItsPathIntoTheRegistry)
{
    // An empty value means there is no stored path, so the default one in the books folder is
    // used.
    WriteValueToRegistry2("DeleteQuestionList", "");
    TempDir books;
    env.prefs.SetBooksDirectory(books.path().string());
    CDelQuestionList list;
    SPalmWriteContext context;
    context.deletedItems = &list;
    context.booksFolder = books.path().string();
    auto book = BookBuilder().multipleChoice("Q", {"a"}, 0).build();
    Save(*book, "Del.pdb", context);

    // The default file is written into the books folder, and its path is stored under
    // "DeleteQuestionList".
    const std::string expected = books.folder() + "Lernfold.del";
    EXPECT_EQ(ReadValueFromRegistry2("DeleteQuestionList", "?"), expected);
    // An empty deleted list is written as four zero bytes.
    EXPECT_EQ(ReadFile(expected), std::string(4, '\0'));

    // With a value present, its trimmed text is the path; a path that cannot be written is only logged.
    const std::string unwritable = dir.file("no/such/folder/Lernfold.del");
    // The blanks around the path are trimmed before use. The folder does not exist, so writing the
    // list fails.
    WriteValueToRegistry2("DeleteQuestionList", "  " + unwritable + " ");
    // Failing to write the deleted-items file does not fail the save of the database.
    EXPECT_TRUE(SavePalmDatabase(dir.file("Del2.pdb"), *book, context));
    EXPECT_TRUE(std::filesystem::exists(dir.file("Del2.pdb")));
    // The log follows the books folder.
    const std::string log = ReadFile(books.file("Lernfold.log"));
    EXPECT_NE(log.find("Can't save data to file for storage deleted ID. Error - File dont created! \n " +
                       unwritable),
              std::string::npos);
    // Both values are set back so later tests start from the same registry and books folder.
    WriteValueToRegistry2("DeleteQuestionList", "");
    env.prefs.SetBooksDirectory(env.logFolder.folder());
}

// --- Windows-1252 ---

struct SCodeCase
{
    const char* name;
    std::string utf8;
    std::string cp1252;
};

class Windows1252Text : public ::testing::TestWithParam<SCodeCase>
{
};

TEST_P(Windows1252Text, ConvertsFromUtf8)
{
    EXPECT_EQ(Utf8ToWindows1252(GetParam().utf8), GetParam().cp1252);
}

INSTANTIATE_TEST_SUITE_P(Texts, Windows1252Text,
                         ::testing::Values(SCodeCase{"Ascii", "plain text", "plain text"},
                                           SCodeCase{"Accents", "Äöü ß é ñ", "\xC4\xF6\xFC \xDF \xE9 \xF1"},
                                           SCodeCase{"EuroAndQuotes", "€ „x“ – …",
                                                     "\x80 \x84x\x93 \x96 \x85"},
                                           SCodeCase{"NoWindows1252Form", "日本 ā 😀", "?? ? ?"},
                                           SCodeCase{"InvalidUtf8", "a\xC3z\xFF", "a?z?"},
                                           SCodeCase{"OverlongForm", "\xC0\xAF", "??"},
                                           SCodeCase{"UndefinedByteKeepsItsNumber", "\xC2\x81", "\x81"}),
                         [](const ::testing::TestParamInfo<SCodeCase>& info) { return info.param.name; });

TEST(Windows1252, EveryByteRoundTripsThroughUtf8)
{
    std::string all;
    // All 256 byte values, the zero byte and the undefined ones included. A std::string holds
    // embedded zeros.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = Windows1252ToUtf8(all);
    // The conversion back must give every byte again. That works only because undefined bytes keep
    // their number in both directions.
    EXPECT_EQ(Utf8ToWindows1252(utf8), all);
    // The reverse direction turns 0x80 into € and 0xE9 into é.
    EXPECT_EQ(Windows1252ToUtf8("\x80\xE9"), "€é");
}

} // namespace
