/*
 * Converts a book between its item collection and the handheld database format, with a CItemsArray
 * of question records as the image in between. Reading runs ReadPalmDatabase, which checks the
 * whole file in memory and decompresses every record into the image, then RecordsToItems, which
 * turns categories into chapters and records into multiple-choice questions; LoadPalmDatabase
 * changes the book only after the whole file has been read. Writing runs the other way:
 * ItemsToRecords fills the image and can report what the format cannot carry, BuildDatabaseBytes
 * lays out the header, record list, info blocks and records in memory, and SavePalmDatabase writes
 * them atomically and then the deleted-items list.
 */
#include "model/storage/Palmdatabase.h"

#include "model/collection/Deleteditemsarray.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/items/Datatypes_Lists.h"
#include "model/items/Grades.h"
#include "model/storage/ExportLosses.h"
#include "model/storage/Windows1252.h"
#include "model/support/Folders.h"
#include "model/support/Log.h"
#include "model/support/Registry.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/BigEndianIO.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/PathText.h"
#include "platform/sys/SystemServices.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextTrim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

using lf::sys::WriteBE16;
using lf::sys::WriteBE32;
using lf::sys::WriteByte;
using lf::sys::WriteBytes;
using lf::sys::WriteBytesNul;
using lf::sys::WritePaddedText;

namespace
{

// Two filler bytes, written as 0xFF 0xFF, between the record list and the AppInfo block; both the
// AppInfo offset and every record offset count them.
constexpr std::size_t kRecordListGap = 2;
constexpr std::uint16_t kBackupAttribute = 8;
// SavePalmDatabase refuses an image with more records than this rather than let the count wrap.
constexpr std::size_t kMaxRecords = 0xFFFF; // the record count is a 16-bit field

// No bounds check here: the caller must already know that pos plus the value's width lies inside
// bytes.
std::uint16_t BE16(const std::string& bytes, std::size_t pos)
{
    return lf::sys::LoadBE16(bytes.data() + pos);
}

std::uint32_t BE32(const std::string& bytes, std::size_t pos)
{
    return lf::sys::LoadBE32(bytes.data() + pos);
}

void LogBroken(const std::string& what)
{
    WriteLog("CDataStorage::LoadPDB - ERROR: the file is damaged, " + what, ELogLevel::Fault);
}

// The last four characters of a name, lower-cased; empty for a name of four characters or fewer.
std::string LowerExtension4(const std::string& name)
{
    // For example "lesson.PDB" gives ".pdb", while ".pdb" alone, being only four characters, gives
    // an empty string.
    return name.size() > 4 ? lf::sys::LowerCase(std::string_view(name).substr(name.size() - 4))
                           : std::string();
}

// The file's name without its folder and its last extension.
std::string BaseNameOf(const std::string& path)
{
    return lf::sys::WithoutExtension(lf::sys::StoredNamePart(path));
}

// A text as it goes to disk: Windows-1252 without zero bytes, which would end it early and shift every
// text after it.
std::string DiskText(const std::string& text)
{
    std::string bytes = Utf8ToWindows1252(text);
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
    return bytes;
}

// The four characters of a type or creator code, padded with zeros.
std::string FourCharCode(const std::string& code)
{
    // "QA" becomes "QA" and two zero bytes; "ABCDE" is cut to "ABCD".
    std::string bytes = code.substr(0, 4);
    bytes.resize(4, '\0');
    return bytes;
}

// Collects what is written into a FILE opened on memory, so the whole file exists before any byte goes to
// disk.
class CMemoryFile
{
public:
    CMemoryFile() : m_File(open_memstream(&m_Buffer, &m_Size)) {}
    ~CMemoryFile()
    {
        if (m_File)
            std::fclose(m_File);
        std::free(m_Buffer);
    }
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;

    std::FILE* get() const { return m_File; }
    // Closes the stream and gives its bytes; false when the stream could not be made or flushed.
    bool Finish(std::string& bytes)
    {
        // Only after fclose do m_Buffer and m_Size hold the final bytes, so the stream is closed
        // before copying and then set to null so the destructor does not close it a second time.
        if (!m_File)
            return false;
        const bool closed = std::fclose(m_File) == 0;
        m_File = nullptr;
        if (!closed)
            return false;
        // A null buffer is read as no bytes.
        bytes.assign(m_Buffer ? m_Buffer : "", m_Size);
        return true;
    }

private:
    // Declared before m_File so they are initialised before the constructor hands their addresses
    // to open_memstream; placed after it, their initialisers would run later and reset what the
    // stream had set.
    char* m_Buffer = nullptr;
    std::size_t m_Size = 0;
    std::FILE* m_File = nullptr;
};

using CRecordTexts = std::array<std::string, kQaxTextCount>;

// The texts of a record as they will be written: in plain-text mode the first six with every CR turned
// into a blank and the rich ones as plain text (CR as LF); otherwise as they stand.
CRecordTexts TextsAsWritten(const SQaxStruct& record, lf::RichDocument* plainView)
{
    CRecordTexts texts;
    for (std::size_t t = 0; t < texts.size(); ++t)
    {
        std::string text = record.Texts[t];
        if (plainView)
        {
            // Texts before txQuestion only lose their CRs; from txQuestion on the rich text is
            // flattened through plainView.
            if (t < SQaxStruct::txQuestion)
            {
                std::replace(text.begin(), text.end(), '\r', ' ');
            }
            else
            {
                std::string plain;
                GetPlainTextFromXML(text, *plainView, plain, true);
                text = std::move(plain);
            }
        }
        // The conversion runs in both modes, so the lengths counted later are those of the bytes
        // actually written.
        texts[t] = DiskText(text);
    }
    return texts;
}

// Bytes one record takes: the fixed part plus each text and one terminating byte, so texts of 10
// and 0 bytes add 11 and 1. BuildDatabaseBytes adds these up into the record offsets, so this must
// match what WriteRecord writes or every later offset is wrong.
std::size_t RecordLength(const CRecordTexts& texts)
{
    std::size_t length = kQaxFixedSize;
    for (const std::string& text : texts)
        length += text.size() + 1;
    return length;
}

bool WriteRecord(std::FILE* file, const SQaxStruct& record, const CRecordTexts& texts)
{
    // Transient flags never reach the file; the reader masks them off as well.
    const std::uint32_t flags = record.Flags & ~kQaxTransientFlags;
    bool ok = WriteBE32(file, record.QuestionID) && WriteBE32(file, record.Reserved4) &&
              WriteBE32(file, record.WhenCreated) && WriteBE32(file, record.LastModified) &&
              WriteBE32(file, record.Reserved16) && WriteBE32(file, record.Reserved20) &&
              WriteBE16(file, record.Reserved24) && WriteBE32(file, record.Reserved26) &&
              WriteBE32(file, record.AnswerBits) && WriteBE32(file, flags) &&
              WriteBE16(file, record.Category) && WriteBE16(file, record.Depth) &&
              WriteBE16(file, record.Reserved42);
    // Once a write fails, ok stays false and no further text is written.
    for (const std::string& text : texts)
        ok = ok && WriteBytesNul(file, text, text.size());
    return ok;
}

// The whole database file of an image.
bool BuildDatabaseBytes(const CItemsArray& image, const std::string& databaseName,
                        const std::string& typeCode, lf::RichDocument* plainView, std::string& bytes)
{
    // Every record's texts are converted before anything is written, because the record list near
    // the top of the file needs each record's length first.
    const std::size_t count = static_cast<std::size_t>(image.GetCount());
    std::vector<CRecordTexts> texts;
    texts.reserve(count);
    for (std::int32_t i = 0; i < image.GetCount(); ++i)
        texts.push_back(TextsAsWritten(*image.GetRecord(i), plainView));

    CMemoryFile out;
    std::FILE* file = out.get();
    if (!file)
        return false;
    // Creation and modification dates both take the current UTC seconds shifted by kPdbDateOffset.
    const auto date = static_cast<std::uint32_t>(lf::sys::Services().UtcSeconds() + kPdbDateOffset);
    const std::size_t listEnd = kPdbHeaderSize + kPdbRecordEntrySize * count;
    // The name is cut to kPdbNameSize - 1 bytes so at least one zero pad byte ends it; the AppInfo
    // offset points just past the record list and its gap; the count fits 16 bits because
    // SavePalmDatabase rejected larger images.
    bool ok = WritePaddedText(file, DiskText(databaseName).substr(0, kPdbNameSize - 1), kPdbNameSize) &&
              WriteBE16(file, kBackupAttribute) && WriteBE16(file, 0) && WriteBE32(file, date) &&
              WriteBE32(file, date) && WriteBE32(file, 0) && WriteBE32(file, 0) &&
              WriteBE32(file, static_cast<std::uint32_t>(listEnd + kRecordListGap)) && WriteBE32(file, 0) &&
              WriteBytes(file, FourCharCode(typeCode).data(), 4) && WriteBytes(file, kPdbCreator, 4) &&
              WriteBE32(file, 0) && WriteBE32(file, 0) && WriteBE16(file, static_cast<std::uint16_t>(count));

    // The first record starts after the record list, the gap and both info blocks; each later one
    // starts where the one before ends.
    std::size_t offset = listEnd + kRecordListGap + kPdbAppInfoSize + kPdbSortInfoSize;
    for (std::size_t i = 0; i < count && ok; ++i)
    {
        const SQaxStruct& record = *image.GetRecord(static_cast<std::int32_t>(i));
        // Each list entry holds the record's offset, its category as the attribute byte, and a
        // zero unique ID.
        ok = WriteBE32(file, static_cast<std::uint32_t>(offset)) &&
             WriteByte(file, static_cast<std::uint8_t>(record.Category)) && WriteByte(file, 0) &&
             WriteBE16(file, 0);
        offset += RecordLength(texts[i]);
    }
    ok = ok && WriteByte(file, 0xFF) && WriteByte(file, 0xFF) &&
         WriteBytes(file, image.AppInfo().data(), kPdbAppInfoSize) &&
         WriteBytes(file, image.SortInfo().data(), kPdbSortInfoSize);
    for (std::size_t i = 0; i < count && ok; ++i)
        ok = WriteRecord(file, *image.GetRecord(static_cast<std::int32_t>(i)), texts[i]);
    // Finish runs even after a failed write so the stream is closed; bytes is only usable when
    // both succeed.
    return out.Finish(bytes) && ok;
}

} // namespace

// --- Reading ---

bool ReadPalmDatabase(const std::string& fileName, CItemsArray& image, std::uint8_t phase)
{
    // The image is emptied first, so every failure below leaves it empty rather than holding an
    // older book.
    image.Clear();
    std::string bytes;
    if (!lf::sys::ReadWholeFile(fileName, bytes))
    {
        WriteLog("CDataStorage::LoadPDB - ERROR: can't open the file " + fileName, ELogLevel::Fault);
        return false;
    }
    const std::size_t size = bytes.size();
    if (size < kPdbHeaderSize)
    {
        LogBroken("its header is cut short");
        return false;
    }
    // The 16-bit record count sits at byte 76 of the header.
    const std::size_t count = BE16(bytes, 76);
    const std::size_t listEnd = kPdbHeaderSize + kPdbRecordEntrySize * count;
    // With count entries the list must fit in the file; for example, a count of 1000 in a short
    // file fails here before any entry is read.
    if (listEnd > size)
    {
        LogBroken("its record list runs past the end");
        return false;
    }
    // The AppInfo offset sits at byte 52.
    const std::size_t appInfoOffset = BE32(bytes, 52);
    // An offset of 0 means the database has no AppInfo block.
    if (appInfoOffset != 0 && (appInfoOffset > size || size - appInfoOffset < kPdbAppInfoSize))
    {
        LogBroken("its AppInfo block lies outside the file");
        return false;
    }

    std::vector<SQaxStructUniqueID> entries(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t at = kPdbHeaderSize + kPdbRecordEntrySize * i;
        entries[i].Offset = BE32(bytes, at);
        entries[i].Attributes = static_cast<std::uint8_t>(bytes[at + 4]);
        // The unique ID is three bytes: the byte at at + 5 is its high part, the two after it the
        // low part.
        entries[i].UniqueID =
            (std::uint32_t{static_cast<unsigned char>(bytes[at + 5])} << 16) | BE16(bytes, at + 6);
    }
    std::vector<std::size_t> lengths(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        // A record ends where the next begins and the last runs to the end of the file; offsets
        // 200 and 350 in a 500-byte file give lengths 150 and 150.
        const std::size_t start = entries[i].Offset;
        const std::size_t end = i + 1 < count ? entries[i + 1].Offset : size;
        // Rejects a record that starts inside the header or record list, lies past the end, or
        // comes before the one in front of it.
        if (start < listEnd || start > size || end > size || end < start)
        {
            LogBroken("record " + lf::sys::NumberText(static_cast<std::int64_t>(i)) +
                      " lies outside the file");
            return false;
        }
        lengths[i] = end - start;
        if (lengths[i] < kQaxFixedSize)
        {
            LogBroken("record " + lf::sys::NumberText(static_cast<std::int64_t>(i)) +
                      " is shorter than its fixed part");
            return false;
        }
    }

    // The header is kept as read, with its name forced to end in a zero byte.
    std::memcpy(image.Header().data(), bytes.data(), kPdbHeaderSize);
    image.Header()[kPdbNameSize - 1] = 0;
    // Without an AppInfo block the image keeps its own AppInfo contents.
    if (appInfoOffset != 0)
        std::memcpy(image.AppInfo().data(), bytes.data() + appInfoOffset, kPdbAppInfoSize);
    image.SetCategoryName(0, "Unfiled");
    image.SetCategoryName(1, "Trash");

    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    image.ReserveRecords(static_cast<std::int32_t>(count));
    for (std::size_t i = 0; i < count; ++i)
    {
        SQaxStruct record;
        // A record that fails to decompress empties the image again, so no partly read book is
        // left behind.
        if (!record.decompressQAX(data + entries[i].Offset, lengths[i]))
        {
            image.Clear();
            return false;
        }
        record.Flags &= ~kQaxTransientFlags;
        image.AddRecord(record, entries[i]);
    }

    // Leaves the image sorted by layers, unmodified, unfiltered and at the requested phase.
    image.SortByLayers();
    image.SetModified(false);
    image.ResetFilter();
    image.SetPhase(static_cast<std::int8_t>(phase), true);
    return true;
}

// categoryOffset moves the ID of every chapter made from the file, so a merged book's chapters do
// not meet the existing ones.
bool LoadPalmDatabase(const std::string& fileName, CItemsArray2& items, std::int32_t categoryOffset,
                      bool replace, std::uint8_t phase)
{
    WriteLog("CDataStorage::LoadPDB, File name - " + fileName, ELogLevel::File);
    CItemsArray image;
    if (!ReadPalmDatabase(fileName, image, phase))
        return false;
    // Every record was read: only now may the book change.
    if (replace)
        items.Clear();
    if (image.GetCount() > 0)
        RecordsToItems(image, items, categoryOffset);
    return true;
}

namespace
{

// The chapter the reader makes for the records of category 1 (the handheld's trash).
constexpr const char* kReaderTrashName = "Trash";

// Both name and description must be "Trash", so a chapter of the user's merely named "Trash" stays
// an ordinary chapter.
bool IsReaderTrashChapter(const SCategoryInfo& info)
{
    return info.Name == kReaderTrashName && info.Description == kReaderTrashName;
}

} // namespace

bool RecordsToItems(const CItemsArray& image, CItemsArray2& items, std::int32_t categoryOffset)
{
    // The chapter each category index leads to; a chapter that could not be added and does not exist
    // leaves its questions in chapter 0.
    std::array<std::int32_t, kPdbCategoryCount> chapterOf{};
    // The chapter ID is categoryOffset plus the category index: offset 100 and index 3 give
    // chapter 103. A failed add still counts when that ID already exists, as when reading into a
    // book that has it.
    const auto addChapter = [&](std::int32_t index, const std::string& name, const std::string& description)
    {
        SCategoryInfo info;
        info.ID = categoryOffset + index;
        info.Name = name;
        info.Description = description;
        if (items.AddCategory(info, false, false) || items.CategoryExists(info.ID))
            chapterOf[static_cast<std::size_t>(index)] = info.ID;
    };
    // Category 1 always gets its chapter; category 0 gets none, so its records stay in chapter 0,
    // as does any category index without a name.
    addChapter(1, kReaderTrashName, kReaderTrashName);
    for (std::int32_t i = 2; i < static_cast<std::int32_t>(kPdbCategoryCount); ++i)
    {
        std::string name;
        if (image.GetCategoryName(i, name))
            addChapter(i, name, "");
    }

    for (std::int32_t r = 0; r < image.GetCount(); ++r)
    {
        const SQaxStruct& record = *image.GetRecord(r);
        // Every record becomes a multiple-choice question; a failure to make one skips only that
        // record.
        std::unique_ptr<CBaseItem> item = MakeItemOfKind(EQuestionType::qtMultipleChoice);
        if (!item)
            continue;
        item->SetCategoryID(chapterOf[record.Category]);
        // The record's number becomes the question's ID; the text ID is cleared.
        item->SetID(static_cast<std::int32_t>(record.QuestionID));
        item->SetID_Str("");
        item->SetLayersStr(record.Texts[SQaxStruct::txLayers]);
        item->SetOwnerStr(record.Texts[SQaxStruct::txOwner]);
        item->SetModifierStr(record.Texts[SQaxStruct::txModifier]);
        item->SetWhenCreated(record.WhenCreated);
        item->SetLastModified(record.LastModified);
        item->SetQuestionText(record.Texts[SQaxStruct::txQuestion]);
        item->SetGeneralFeedback(record.Texts[SQaxStruct::txExplanation]);
        item->SetKeywords(record.Texts[SQaxStruct::txKeywords]);
        // Fields the record does not carry take fixed starting values.
        item->SetName("No name");
        item->SetQuestionStatus(0);
        item->SetCycleCounter(0);
        item->SetFormatQAXData(1);
        item->SetEncryptionMethod(0);
        std::int32_t rightAnswers = 0;
        for (int a = 0; a < kQaxAnswerCount; ++a)
        {
            if (record.Answer(a).empty())
                continue;
            SAnswerItem answer;
            // The ID is the slot number plus one, so empty slots leave gaps: answers in slots 0
            // and 2 get IDs 1 and 3.
            answer.ID = a + 1;
            answer.AnswerText = record.Answer(a);
            // Bit a of CorrectBits marks slot a right; bits 0b101 mark the first and third slots.
            answer.Correct = (record.CorrectBits() & (1u << a)) ? "1" : "0";
            rightAnswers += answer.Correct == "1" ? 1 : 0;
            item->AddAnswer(answer);
        }
        // The record keeps no switch for one answer or several; its right answers tell: a question with
        // one right answer takes one choice, as it was written.
        if (auto* choice = dynamic_cast<CMultipleChoiceItem*>(item.get()); choice && rightAnswers == 1)
            choice->SetLetMultipleAnswers(0);
        // Each question is appended at the end of the book in record order.
        items.InsertItem(std::move(item), false, -1);
    }
    return true;
}

// --- Writing ---

void ItemsToRecords(CItemsArray2& items, CItemsArray& image, SExportLosses* losses)
{
    // The image is rebuilt from scratch, with categories 0 and 1 named as the reader names them.
    image.Clear();
    image.ClearCategoryNames();
    image.SetCategoryName(0, "Unfiled");
    image.SetCategoryName(1, "Trash");

    // Chapter rows from 1 on become categories 2 to 14; the rest cannot be carried. Chapters are matched on
    // their whole IDs. The chapter the reader makes for category 1 goes back there, so reading and
    // writing a book again leaves its chapters where they were.
    constexpr std::int32_t kFirstChapterIndex = 2;
    constexpr std::int32_t kLastChapterIndex = 14;
    std::array<std::int32_t, kPdbCategoryCount> chapterIDs;
    chapterIDs.fill(-1);
    std::int32_t trashChapterID = -1;
    std::int32_t index = kFirstChapterIndex;
    std::int32_t row = 1;
    // A skipped trash chapter uses no slot; with fifteen ordinary chapters, rows 1 to 13 take
    // categories 2 to 14 and rows 14 and 15 are left.
    for (; index <= kLastChapterIndex; ++row)
    {
        SCategoryInfo info;
        if (!items.GetCategoryAt(row, info))
            break;
        if (trashChapterID < 0 && IsReaderTrashChapter(info))
        {
            trashChapterID = info.ID;
            continue;
        }
        image.SetCategoryName(index, info.Name);
        chapterIDs[static_cast<std::size_t>(index)] = info.ID;
        // A name the category field could not hold whole is reported with the form it was stored
        // in.
        if (std::string written; losses && image.GetCategoryName(index, written) && written != info.Name)
            losses->cutNames.emplace_back(info.Name, written);
        ++index;
    }
    // The chapters past the last category have no place; their questions go to "Unfiled".
    for (SCategoryInfo info; losses && items.GetCategoryAt(row, info); ++row)
        losses->droppedChapters.push_back(info.Name);

    image.ReserveRecords(items.GetCount());
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
    {
        CBaseItem* item = items.GetItem(i);
        // Deleted questions are left out silently; other kinds than multiple choice are counted as
        // losses.
        if (!item || item->TestStatus(qsDeleted))
            continue;
        if (item->GetQuestionType() != EQuestionType::qtMultipleChoice)
        {
            if (losses)
                losses->LeaveOut(item->GetQuestionType());
            continue;
        }
        SQaxStruct record;
        // trashChapterID > 0 keeps the -1 of "no trash chapter" from matching a question in a
        // chapter with that ID.
        if (item->TestStatus(qsInTrash) || (trashChapterID > 0 && item->GetCategoryID() == trashChapterID))
        {
            record.Category = 1;
        }
        else if (item->GetCategoryID() > 0)
        {
            // A chapter ID found in no slot leaves Category as the record was constructed.
            for (std::int32_t slot = kFirstChapterIndex; slot <= kLastChapterIndex; ++slot)
                if (chapterIDs[static_cast<std::size_t>(slot)] == item->GetCategoryID())
                {
                    record.Category = static_cast<std::uint16_t>(slot);
                    break;
                }
        }
        record.QuestionID = static_cast<std::uint32_t>(item->GetID());
        record.WhenCreated = static_cast<std::uint32_t>(item->GetWhenCreated());
        record.LastModified = static_cast<std::uint32_t>(item->GetLastModified());
        record.Texts[SQaxStruct::txOwner] = item->GetOwnerStr();
        record.Texts[SQaxStruct::txModifier] = item->GetModifierStr();
        record.Texts[SQaxStruct::txKeywords] = item->GetKeywords();
        record.Texts[SQaxStruct::txLayers] = item->GetLayersStr();
        record.Texts[SQaxStruct::txQuestion] = item->GetQuestionText();
        record.Texts[SQaxStruct::txExplanation] = item->GetGeneralFeedback();

        std::uint32_t correctBits = 0;
        int carried = 0;
        for (std::int32_t a = 0; a < item->GetAnswerCount(); ++a)
        {
            SAnswerItem* answer = nullptr;
            if (!item->GetAnswer(a, answer) || !answer)
                continue;
            // Every credited answer is a right one here, whatever its share of the grade ("true" is how
            // handheld books mark one). An answer without text is carried only when it is marked right.
            const std::string grade = lf::sys::Trim(answer->Correct);
            // IsCreditedGrade and the word "true" count alike, so the lowered "TRUE" marks a right
            // answer too.
            const bool correct = IsCreditedGrade(grade) || lf::sys::LowerCase(grade) == "true";
            // An answer without text is dropped unless its grade is given and counts as right.
            if (lf::sys::Trim(answer->AnswerText).empty() && (grade.empty() || !correct))
                continue;
            // When one more answer remains after kQaxAnswerCount were carried, the question is
            // counted once and its remaining answers dropped.
            if (carried == kQaxAnswerCount)
            {
                if (losses)
                    ++losses->questionsLosingAnswers;
                break;
            }
            // Slots fill in carried order, so a dropped answer leaves no gap.
            record.Texts[static_cast<std::size_t>(SQaxStruct::txAnswer1 + carried)] = answer->AnswerText;
            if (correct)
                correctBits |= 1u << carried;
            ++carried;
        }
        // The right-answer bits go above the low byte: answers carried in slots 0 and 2 give 0b101
        // = 5, stored as 0x500.
        record.AnswerBits = correctBits << 8;
        image.AddRecord(record);
    }
    image.SortByLayers();
}

bool SavePalmDatabase(const std::string& fileName, CItemsArray2& items, const SPalmWriteContext& context)
{
    // An empty name fails before anything is logged or built.
    if (fileName.empty())
        return false;
    WriteLog("CDataStorage::SavePDB, File name - " + fileName, ELogLevel::File);

    CItemsArray image;
    ItemsToRecords(items, image);
    if (static_cast<std::size_t>(image.GetCount()) > kMaxRecords)
    {
        WriteLog("CDataStorage::SavePDB - ERROR: too many questions for the format (" +
                 lf::sys::NumberText(image.GetCount()) + ")");
        return false;
    }
    // The file name written may differ from fileName, depending on keepName.
    const std::string target = BookFileNameToWrite(fileName, context.keepName);
    // Plain text is chosen from the extension of fileName as given, and only when a hidden view
    // exists to flatten the rich texts with.
    const bool plainText = context.hiddenView && LowerExtension4(fileName) == ".pdb";

    std::string bytes;
    if (!BuildDatabaseBytes(image, BaseNameOf(target), context.typeCode,
                            plainText ? context.hiddenView : nullptr, bytes) ||
        bytes.empty())
    {
        WriteLog("CDataStorage::SavePDB - ERROR: the file could not be built");
        return false;
    }
    std::string error;
    // The whole file was built in memory first, so a failure here leaves any old file as it was.
    if (!lf::sys::WriteFileAtomically(target, bytes, &error))
    {
        WriteLog("CDataStorage::SavePDB - ERROR: " + error);
        return false;
    }
    // The deleted-items list is written only after the database itself was saved.
    if (context.deletedItems)
        WriteDeletedItemsFile(*context.deletedItems, context.booksFolder);
    return true;
}

void WriteDeletedItemsFile(const CDelQuestionList& list, const std::string& booksFolder)
{
    // The path stored in the registry wins; when none is stored, Lernfold.del in booksFolder is
    // used and stored for next time.
    std::string path = lf::sys::Trim(ReadValueFromRegistry2("DeleteQuestionList", ""));
    if (path.empty())
    {
        path = lf::sys::JoinPath(booksFolder, "Lernfold.del");
        WriteValueToRegistry2("DeleteQuestionList", path);
    }
    std::string error;
    // A failure is only logged; the save has already succeeded.
    if (!list.Write(path, error))
        WriteLog("Can't save data to file for storage deleted ID. Error - " + error);
}
