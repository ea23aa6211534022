/*
 * Reads and writes questions as delimited text lines. SplitDelimited splits a line into fields,
 * following quoted fields over later lines when it is given the lines and an index. FieldsQuestion
 * and AddQuestionFromExcelRow turn the fields into questions and insert them, optionally with an
 * undo entry. On the way out, QuestionLine joins a question's fields through one of four field
 * writers, and each writer decides how a field is flattened and quoted for a file or the
 * clipboard. LoadDelimitedText, SaveDelimitedText and CopySelectionToClipboard drive the two
 * directions and report status and progress through the exchange context.
 */
#include "interchange/DelimitedText.h"

#include "interchange/ImportFactory.h"
#include "interchange/TextUtils.h"
#include "model/collection/Bacup.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/storage/ExportLosses.h"
#include "model/storage/Windows1252.h"
#include "model/storage/XmlUtils.h"
#include "model/support/Log.h"
#include "model/support/Utils.h"
#include "platform/richtext/RichDocument.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/Clipboard.h"
#include "platform/sys/PathText.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextTrim.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

// Every doubled quote as one.
std::string Unquote(std::string_view text)
{
    // "a""b" gives a"b; a single quote is kept as it is.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        out += text[i];
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"')
            ++i;
    }
    return out;
}

// The position of the quote that closes a quoted field in text (scanned from from); npos when none.
std::size_t ClosingQuote(std::string_view text, std::size_t from)
{
    for (std::size_t i = from; i < text.size(); ++i)
    {
        if (text[i] != '"')
            continue;
        // A doubled quote is an escaped quote inside the field, not its end: in ab""c" the field
        // closes at the last quote.
        if (i + 1 < text.size() && text[i + 1] == '"')
        {
            ++i;
            continue;
        }
        return i;
    }
    return std::string_view::npos;
}

// The splitter behind ParceCSVLine, ParceCSVLine2 and SplitDelimitedRow (lines and index given: quoted
// fields may go on over the following lines; keepLastEmpty: a separator at the end of the line stands for
// an empty last field). Works along the line without recursion, so any line length is safe.
bool SplitDelimited(const std::string& first, const CStringArray* lines, std::int32_t* index,
                    const std::string& separator, CStringArray* fields, const char* logName,
                    bool keepLastEmpty)
{
    if (!fields)
        return false;
    if (separator.empty())
    {
        WriteLog(std::string(logName) + " - empty separator");
        return false;
    }
    // Each pass takes one field from the front of rest. With separator "," the line a,"b,c",d
    // gives a, then b,c, then d.
    std::string_view rest = first;
    while (!rest.empty())
    {
        if (rest.front() != '"')
        {
            const std::size_t pos = rest.find(separator);
            if (pos == std::string_view::npos)
            {
                fields->Add(std::string(rest));
                return true;
            }
            fields->Add(std::string(rest.substr(0, pos)));
            rest.remove_prefix(pos + separator.size());
            // Without keepLastEmpty, "a," gives only a; with it, it gives a and an empty field.
            if (rest.empty() && keepLastEmpty)
                fields->Add(std::string());
            continue;
        }

        // A quoted field; in the multi-line form its pieces on further lines are gathered.
        rest.remove_prefix(1);
        std::string gathered;
        bool continued = false;
        std::size_t close = ClosingQuote(rest, 0);
        // Only the multi-line form advances *index, so the caller's loop resumes after the lines
        // this field used.
        while (close == std::string_view::npos && lines && index && *index + 1 < lines->GetSize())
        {
            if (continued)
                gathered += "\r\n";
            gathered.append(rest);
            continued = true;
            ++*index;
            rest = (*lines)[*index];
            close = ClosingQuote(rest, 0);
        }
        if (continued)
            gathered += "\r\n";
        // When the lines run out with no closing quote, everything gathered becomes the field, and
        // the quote that opened it is dropped.
        if (close == std::string_view::npos)
        {
            gathered.append(rest);
            fields->Add(Unquote(gathered));
            return true;
        }
        gathered.append(rest.substr(0, close));
        fields->Add(Unquote(gathered));

        const std::string_view after = rest.substr(close + 1);
        if (keepLastEmpty && after == separator)
        {
            fields->Add(std::string());
            return true;
        }
        // Fewer than two characters after the closing quote end the line, so "x", or a
        // one-character separator at the end, adds nothing more.
        if (after.size() < 2)
            return true;
        // Text between the closing quote and the next separator is skipped: with "," the line
        // "a"xx,b gives a and b.
        const std::size_t pos = after.find(separator);
        if (pos == std::string_view::npos)
        {
            // Returns false but keeps the fields already added.
            WriteLog(std::string(logName) + " - Wrong line:" + std::string(after));
            return false;
        }
        rest = after.substr(pos + separator.size());
        if (rest.empty() && keepLastEmpty)
            fields->Add(std::string());
    }
    return true;
}

// The plain text of a stored text as the field writers take it; tabs as four blanks with a tab separator.
std::string FieldPlainText(const std::string& stored, const std::string& separator, lf::RichDocument& view)
{
    std::string plain;
    // The view is reused as a scratch document for reading the stored text, so one document serves
    // every field of an export.
    GetPlainTextFromXML(stored, view, plain, false);
    if (separator == "\t")
        plain = ReplaceAllText(plain, "\t", "    ");
    return plain;
}

// The plain text of a field as a plain field takes it: line breaks as blanks (a CR LF pair gives two).
std::string PlainFieldText(const std::string& stored, const std::string& separator, lf::RichDocument& view)
{
    if (stored.empty())
        return {};
    // a CR LF b becomes "a  b", with two blanks.
    std::string text = FieldPlainText(stored, separator, view);
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Appends the separator (unless first) and the field, quoted when asked.
void AppendField(std::string& line, const std::string& separator, bool first, const std::string& text,
                 bool quote)
{
    if (!first)
        line += separator;
    if (quote)
        (line += '"').append(text) += '"';
    else
        line += text;
}

// The UTF-8 byte-order mark; ReadTextFile drops it from the start of a file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// True when the separator could be found in a bare field followed by the separator, other than right
// after the field: the field holds it, or ends with the separator's start and the separator's rest
// repeats that start (with " - ", "a -" and " - " read as "a" and a field beginning with "- ").
bool SeparatorCouldSplit(std::string_view text, std::string_view separator)
{
    // With separator "::", the field a: also counts: a: followed by :: reads as a:::, and the
    // first match cuts the field to a.
    if (text.find(separator) != std::string_view::npos)
        return true;
    for (std::size_t k = 1; k < separator.size(); ++k)
        if (text.ends_with(separator.substr(0, k)) &&
            separator.substr(k) == separator.substr(0, separator.size() - k))
            return true;
    return false;
}

// True when the splitters would not read a bare field as the text it holds: an empty field (a last one is
// dropped), one that starts with a quote (read as quoted) or with a byte-order mark (at the start of a
// file read as the file's mark), and one the separator could split.
bool BareFieldReadsDifferently(std::string_view text, std::string_view separator)
{
    return text.empty() || text.front() == '"' || text.starts_with(kByteOrderMark) ||
           SeparatorCouldSplit(text, separator);
}

// The settings every question made from a row gets.
void SetRowDefaults(CBaseItem* item)
{
    // Every row starts in category 0 with no ID or name. The multiple-choice settings apply only
    // to items of that class.
    item->SetCategoryID(0);
    item->SetID_Str("");
    item->SetName("");
    item->SetFormatQAXData(2);
    if (auto* choice = dynamic_cast<CMultipleChoiceItem*>(item))
    {
        choice->SetLetMultipleAnswers(0);
        choice->SetNumberAnswerType(0);
        choice->SetShuffle(1);
    }
}

CBaseItem* InsertRowQuestion(std::unique_ptr<CBaseItem> item, CItemsArray2* items, std::int32_t position,
                             bool recordUndo)
{
    // The pointer is taken before ownership moves into items, and the undo entry is pushed after
    // the insert because it needs the item's record index.
    CBaseItem* raw = item.get();
    items->InsertItem(std::move(item), true, position);
    if (recordUndo)
        items->GetBackupItem().PushRecordAdded(items->GetRecordIndex(raw));
    return raw;
}

CBaseItem* FieldsQuestion(const CStringArray& fields, CItemsArray2* items, EQuestionType kind,
                          std::int32_t position, bool recordUndo, CImportFactory* factory)
{
    // Fields: 0 is the question, 1 its only answer, marked correct, and 2 the explanation if
    // present; anything after that is ignored. A row with fewer than two fields makes nothing.
    if (!items || fields.GetSize() < 2)
        return nullptr;
    // A load passes its import factory; the public AddQuestionFromFields passes none and creates
    // through items.
    std::unique_ptr<CBaseItem> item = factory ? factory->Create(kind) : items->CreateItem(kind, true);
    if (!item)
        return nullptr;
    SetRowDefaults(item.get());
    item->SetQuestionText(fields[0]);
    if (fields.GetSize() >= 3)
        item->SetGeneralFeedback(fields[2]);
    SAnswerItem answer;
    answer.AnswerText = fields[1];
    answer.Correct = "1";
    item->AddAnswer(answer);
    return InsertRowQuestion(std::move(item), items, position, recordUndo);
}

// The line of one exported or copied question.
using FieldWriter = void (*)(const std::string&, std::string&, const std::string&, bool, lf::RichDocument&);

std::string QuestionLine(CBaseItem* item, FieldWriter write, const std::string& separator,
                         bool withExplanation, lf::RichDocument& view)
{
    std::string line;
    // The question goes first with no separator before it, then the answer, then the explanation
    // if asked for.
    write(item->GetQuestionText(), line, separator, true, view);
    write(DelimitedAnswerText(item), line, separator, false, view);
    if (withExplanation)
        write(item->GetGeneralFeedback(), line, separator, false, view);
    return line;
}

bool IsExportedQuestion(const CBaseItem* item)
{
    return item && IsWrittenQuestion(*item, EExportFormat::DelimitedText);
}

} // namespace

bool ParceCSVLine(const std::string& line, const std::string& separator, CStringArray* fields)
{
    // Drops a trailing empty field and never reads past this line.
    return SplitDelimited(line, nullptr, nullptr, separator, fields, "ParceCSVLine", false);
}

bool ParceCSVLine2(const std::string& line, const CStringArray& lines, std::int32_t& index,
                   const std::string& separator, CStringArray* fields)
{
    return SplitDelimited(line, &lines, &index, separator, fields, "ParceCSVLine2", false);
}

bool SplitDelimitedRow(const std::string& line, const CStringArray* lines, std::int32_t* index,
                       const std::string& separator, CStringArray* fields)
{
    // The same split, but a separator at the end adds an empty last field. The log name depends on
    // whether continuation lines were given.
    return SplitDelimited(line, lines, index, separator, fields, lines ? "ParceCSVLine2" : "ParceCSVLine",
                          true);
}

bool ReadTextFile(const std::string& fileName, std::string& text)
{
    if (!lf::sys::ReadWholeFile(fileName, text))
        return false;
    // The file's mark is taken off before the UTF-8 test. A text that is not valid UTF-8 is read
    // as Windows-1252 and converted.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    if (!IsValidUtf8(text))
        text = Windows1252ToUtf8(text);
    return true;
}

void AppendCSVField(const std::string& stored, std::string& line, const std::string& separator, bool first,
                    lf::RichDocument& view)
{
    const std::string plain = stored.empty() ? std::string() : FieldPlainText(stored, separator, view);
    // Quoted when read bare it would change, or when it holds a line break or a quote; inner
    // quotes are doubled. For example, He said "hi" becomes "He said ""hi""".
    const bool quote =
        BareFieldReadsDifferently(plain, separator) || plain.find_first_of("\r\n\"") != std::string::npos;
    AppendField(line, separator, first, quote ? ReplaceAllText(plain, "\"", "\"\"") : plain, quote);
}

void AppendPlainField(const std::string& stored, std::string& line, const std::string& separator, bool first,
                      lf::RichDocument& view)
{
    // Never quoted: line breaks become blanks, so a separator inside the text stays in the output
    // unquoted.
    AppendField(line, separator, first, PlainFieldText(stored, separator, view), false);
}

void AppendPlainFileField(const std::string& stored, std::string& line, const std::string& separator,
                          bool first, lf::RichDocument& view)
{
    const std::string text = PlainFieldText(stored, separator, view);
    // Line breaks are already blanks here, so quoting is needed only for the cases
    // BareFieldReadsDifferently names.
    const bool quote = BareFieldReadsDifferently(text, separator);
    AppendField(line, separator, first, quote ? ReplaceAllText(text, "\"", "\"\"") : text, quote);
}

void AppendExcelField(const std::string& stored, std::string& line, const std::string& separator, bool first,
                      lf::RichDocument& view)
{
    // An empty field is written bare. Unlike AppendCSVField, this writer does not quote it.
    if (stored.empty())
        return AppendField(line, separator, first, "", false);
    // Every line break becomes a single LF, so CR LF and a lone CR each leave one break.
    std::string text = ReplaceAllText(FieldPlainText(stored, separator, view), "\r\n", "\n");
    std::replace(text.begin(), text.end(), '\r', '\n');
    text = ReplaceAllText(text, "\"", "\"\"");
    // Quotes are doubled before this test, so any text that holds a quote is also quoted.
    const bool quote =
        SeparatorCouldSplit(text, separator) || text.find_first_of("\n\"") != std::string::npos;
    AppendField(line, separator, first, text, quote);
}

std::string DelimitedAnswerText(CBaseItem* item)
{
    SAnswerItem* chosen = nullptr;
    const std::int32_t index = FindShownCreditedAnswer(*item);
    // An index below zero, or a failed lookup, gives an empty answer.
    return index >= 0 && item->GetAnswer(index, chosen) ? chosen->AnswerText : std::string();
}

CBaseItem* AddQuestionFromFields(const CStringArray& fields, CItemsArray2* items, EQuestionType kind,
                                 std::int32_t position, bool recordUndo)
{
    return FieldsQuestion(fields, items, kind, position, recordUndo, nullptr);
}

CBaseItem* AddQuestionFromExcelRow(const CStringArray& fields, CItemsArray2* items, EQuestionType kind,
                                   std::int32_t position, bool recordUndo)
{
    // Fields: 0 layers, 1 question, 2 to 11 five answer and correct-flag pairs, 13 explanation,
    // and an optional 14 category name; 14 fields are required.
    if (!items || fields.GetSize() < 14)
        return nullptr;
    std::unique_ptr<CBaseItem> item = items->CreateItem(kind, true);
    if (!item)
        return nullptr;
    SetRowDefaults(item.get());
    if (fields.GetSize() >= 15)
    {
        const std::string name = lf::sys::Trim(fields[14]);
        // A blank name, or "unfiled" in any case, leaves the question in category 0. A negative
        // row from the lookup does the same.
        if (!name.empty() && lf::sys::LowerCase(name) != "unfiled")
        {
            const std::int32_t row = items->GetOrAddCategoryByName(name);
            if (row >= 0)
                item->SetCategoryID(items->GetCategoryIDAt(row));
        }
    }
    item->SetLayersStr(fields[0]);
    item->SetQuestionText(fields[1]);
    item->SetGeneralFeedback(fields[13]);
    for (std::int32_t i = 0; i < 5; ++i)
    {
        SAnswerItem answer;
        answer.ID = i;
        answer.AnswerText = fields[2 * i + 2];
        // Only a flag that trims to exactly "1" marks an answer correct; " 1 " counts, "yes" does
        // not.
        answer.Correct = lf::sys::Trim(fields[2 * i + 3]) == "1" ? "1" : "0";
        item->AddAnswer(answer);
    }
    return InsertRowQuestion(std::move(item), items, position, recordUndo);
}

bool LoadDelimitedText(EDelimitedFormat format, const std::string& fileName, CItemsArray2* items,
                       const std::string& separator, bool clearFirst, const SExchangeContext& context)
{
    WriteLog("CDataStorage::LoadDictionaryXML, File name - " + fileName, ELogLevel::File);
    std::error_code error;
    std::string text;
    // A missing file, a path that is not a regular file, or a failed read all leave items as they
    // were.
    if (!items || !std::filesystem::is_regular_file(fileName, error) || !ReadTextFile(fileName, text))
    {
        context.ShowStatus("");
        return false;
    }
    context.ShowStatus("Start load book...");
    // Clearing happens before any row is read, so a file with no usable row still leaves the book
    // empty.
    if (clearFirst)
        items->Clear();
    // After these two replacements every line ends in CR LF, and a CR LF that was inside the file
    // remains only as its four-character escape text.
    if (format == EDelimitedFormat::FlashCardExchange)
    {
        // A line break inside a card shows as the escape text; records end at a bare LF.
        text = ReplaceAllText(text, "\r\n", "\\r\\n");
        text = ReplaceAllText(text, "\n", "\r\n");
    }
    const CStringArray lines = SplitTextLines(text);
    text.clear();

    CImportFactory factory(*items);
    CStringArray fields;
    bool imported = false;
    for (std::int32_t i = 0; i < lines.GetSize(); ++i)
    {
        if (i % 64 == 0)
            context.ShowProgress(i, lines.GetSize());
        fields.RemoveAll();
        // Only CSV passes the lines and &i, so a quoted field may span lines and the loop's ++i
        // continues after them. Other formats split each line alone.
        const bool split = format == EDelimitedFormat::Csv
                               ? SplitDelimitedRow(lines[i], &lines, &i, separator, &fields)
                               : SplitDelimitedRow(lines[i], nullptr, nullptr, separator, &fields);
        // Success means that some row made a question, whatever the last row held.
        if (split && FieldsQuestion(fields, items, EQuestionType::qtMultipleChoice, -1, false, &factory))
            imported = true;
    }
    // The final call shows the bar full, since the loop only reports every 64 lines.
    context.ShowProgress(lines.GetSize(), lines.GetSize());
    context.ShowStatus(imported ? "Book loaded." : "");
    return imported;
}

std::string DelimitedTextFileName(const std::string& fileName, bool keepName)
{
    if (keepName)
        return fileName;
    const std::string extension = lf::sys::AsciiLower(lf::sys::ExtensionOf(fileName));
    // "quiz" becomes "quiz.csv", while "quiz.TXT" is kept because the check ignores case.
    return extension == ".txt" || extension == ".csv" ? fileName : fileName + ".csv";
}

bool SaveDelimitedText(bool csv, const std::string& fileName, CItemsArray2* items,
                       const std::string& separator, bool withExplanation, bool keepName,
                       const SExchangeContext& context)
{
    if (fileName.empty() || !items)
        return false;
    const char* writerName = csv ? "CDataStorage::SaveToCSV" : "CDataStorage::SaveToTXT";
    WriteLog(std::string(writerName) + ", File name - " + fileName, ELogLevel::File);
    const std::string target = DelimitedTextFileName(fileName, keepName);

    lf::RichDocument scratch;
    lf::RichDocument& view = context.view ? *context.view : scratch;
    // A CSV file quotes line breaks and keeps them. The other format turns them into blanks and
    // quotes only where needed.
    const FieldWriter write = csv ? AppendCSVField : AppendPlainFileField;
    std::string text;
    for (std::int32_t i = 0; i < items->GetCount(); ++i)
    {
        context.ShowProgress(i, items->GetCount());
        CBaseItem* item = items->GetItem(i);
        if (IsExportedQuestion(item))
            (text += QuestionLine(item, write, separator, withExplanation, view)) += "\r\n";
    }
    // With nothing to export no file is written, so an existing file at the target stays as it
    // was.
    if (text.empty())
    {
        WriteLog(std::string(writerName) + " - no multiple-choice question to export");
        return false;
    }
    std::string error;
    if (!lf::sys::WriteFileAtomically(target, text, &error))
    {
        WriteLog(std::string(writerName) + " - the file could not be written: " + error);
        return false;
    }
    return true;
}

bool CopySelectionToClipboard(bool excel, CItemsArray2* items, const std::string& separator,
                              bool withExplanation, const SExchangeContext& context)
{
    if (!items)
        return false;
    lf::RichDocument scratch;
    lf::RichDocument& view = context.view ? *context.view : scratch;
    const FieldWriter write = excel ? AppendExcelField : AppendPlainField;
    std::string text;
    // Walks the grid rows, not the whole collection, and copies only highlighted questions of the
    // exported kind.
    for (std::int32_t row = 0; row < items->GetGridCount(); ++row)
    {
        context.Pump();
        CBaseItem* item = items->GetGridListItem(row);
        // A row without a question stops the copy with false, and the clipboard is left as it was.
        if (!item)
            return false;
        if (IsExportedQuestion(item) && IsHighlightedRow(*item))
            (text += QuestionLine(item, write, separator, withExplanation, view)) += "\r\n";
    }
    // Reached even when no row was highlighted, in which case empty text is set.
    lf::sys::CurrentClipboard().SetData(lf::sys::kClipboardText, text);
    return true;
}
