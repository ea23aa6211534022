// Fuzz entry of the delimited-text readers and writers: any bytes as a CSV file (quoted fields over lines),
// as a FlashCardExchange file and, line by line, as Quizlet text. Properties, on every layout the import
// and export dialog offers and with separators of several characters:
// - a file exported, imported and exported again has every question, and each question's line is the same
//   (the whole file byte for byte) where its texts are not HTML: an imported field may carry HTML on
//   purpose, and is then shown, and written again, as what the HTML says, but a "<" or "&" that starts no
//   markup stays in the text;
// - a field that plainly holds no markup (FuzzSupport.h: a tag the HTML reader drops at most) is not
//   taken for HTML, so it is shown and written as it was read;
// - the flash-card copies split at their separator, as the question list's paste splits them, give back
//   the fields written, and the spreadsheet copy read as rows gives back its cells.
#include "interchange/DelimitedText.h"
#include "interchange/TextUtils.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/storage/XmlUtils.h"
#include "model/support/Utils.h"
#include "platform/richtext/RichDocument.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/Utf8Text.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

using FieldWriter = void (*)(const std::string&, std::string&, const std::string&, bool, lf::RichDocument&);

struct SLayout
{
    bool csv;
    const char* separator;
    bool withExplanation;
    EDelimitedFormat format;
};

// CSV Q,A; FlashCardExchange; Quizlet; and separators whose parts repeat.
constexpr SLayout kLayouts[] = {
    {true, ",", false, EDelimitedFormat::Csv},           {true, ",", true, EDelimitedFormat::Csv},
    {false, "\t", false, EDelimitedFormat::QuizletText}, {true, " - ", true, EDelimitedFormat::Csv},
    {false, " - ", true, EDelimitedFormat::QuizletText}, {false, "::", true, EDelimitedFormat::QuizletText},
};

// The stored texts a line carries.
std::vector<std::string> Fields(CBaseItem* item, bool withExplanation)
{
    std::vector<std::string> fields = {item->GetQuestionText(), DelimitedAnswerText(item)};
    if (withExplanation)
        fields.push_back(item->GetGeneralFeedback());
    return fields;
}

std::string Line(CBaseItem* item, FieldWriter write, const std::string& separator, bool withExplanation,
                 lf::RichDocument& view)
{
    std::string line;
    bool first = true;
    for (const std::string& field : Fields(item, withExplanation))
    {
        write(field, line, separator, first, view);
        first = false;
    }
    return line;
}

// A field read as HTML is shown, and written again, as what the HTML says.
bool HoldsHtml(CBaseItem* item)
{
    for (const std::string& field : Fields(item, true))
        if (IsHtmlText(field))
            return true;
    return false;
}

// The file a layout's export writes: one line per question, each ended by CR LF.
std::string Export(CItemsArray2& book, const SLayout& layout, lf::RichDocument& view)
{
    const FieldWriter write = layout.csv ? AppendCSVField : AppendPlainFileField;
    std::string text;
    for (std::int32_t i = 0; i < book.GetCount(); ++i)
        (text += Line(book.GetItem(i), write, layout.separator, layout.withExplanation, view)) += "\r\n";
    return text;
}

// The exporter writes the lines of its field writers (checked on one layout: the file is written
// safely, which is slow; the others go through the same writers).
void CheckExporter(CItemsArray2& book, const SExchangeContext& context, lf::RichDocument& view)
{
    const SLayout& layout = kLayouts[1];
    const std::string path = lf::fuzz::Scratch() + "exported.csv";
    std::string written;
    if (!SaveDelimitedText(layout.csv, path, &book, layout.separator, layout.withExplanation, true,
                           context) ||
        !lf::sys::ReadWholeFile(path, written) || written != Export(book, layout, view))
        lf::fuzz::Fail("the exporter did not write its writers' lines");
}

void CheckFileRoundTrip(CItemsArray2& book, const SLayout& layout, const SExchangeContext& context,
                        lf::RichDocument& view)
{
    const std::string written = Export(book, layout, view);
    const std::string path = lf::fuzz::WriteInput(
        "exported.txt", reinterpret_cast<const std::uint8_t*>(written.data()), written.size());
    CItemsArray2 again;
    again.Clear();
    LoadDelimitedText(layout.format, path, &again, layout.separator, false, context);
    if (again.GetCount() != book.GetCount())
        lf::fuzz::Fail("a question was lost on export and import");
    const FieldWriter write = layout.csv ? AppendCSVField : AppendPlainFileField;
    bool html = false;
    for (std::int32_t i = 0; i < book.GetCount(); ++i)
    {
        const std::string line = Line(book.GetItem(i), write, layout.separator, layout.withExplanation, view);
        const bool itemHtml = HoldsHtml(book.GetItem(i)) || HoldsHtml(again.GetItem(i));
        html = html || itemHtml;
        if (!itemHtml &&
            Line(again.GetItem(i), write, layout.separator, layout.withExplanation, view) != line)
            lf::fuzz::Fail("a question's line changed on export, import and export");
    }
    if (!html && Export(again, layout, view) != written)
        lf::fuzz::Fail("export, import and export gave another file");
}

// A field alone, as a writer writes it.
std::string Written(FieldWriter write, const std::string& stored, lf::RichDocument& view)
{
    std::string field;
    write(stored, field, "\t", true, view);
    return field;
}

// The plain text of a field with every line break as CR LF, as a multi-line cell reads back.
std::string CellText(const std::string& stored, lf::RichDocument& view)
{
    std::string plain;
    GetPlainTextFromXML(stored, view, plain, false);
    plain = ReplaceAllText(ReplaceAllText(plain, "\t", "    "), "\r\n", "\n");
    for (char& c : plain)
        if (c == '\r')
            c = '\n';
    return ReplaceAllText(plain, "\n", "\r\n");
}

void CheckClipboardCopies(CBaseItem* item, lf::RichDocument& view)
{
    const std::vector<std::string> stored = Fields(item, true);
    std::vector<std::string> plain;
    for (const std::string& text : stored)
        plain.push_back(Written(AppendPlainField, text, view));
    CStringArray pieces;
    SplitTextBySeparator(Line(item, AppendPlainField, "\t", true, view), &pieces, "\t");
    if (pieces.GetSize() != static_cast<std::int32_t>(plain.size()))
        lf::fuzz::Fail("a flash-card copy splits into another number of fields");
    for (std::size_t f = 0; f < plain.size(); ++f)
        if (pieces[static_cast<std::int32_t>(f)] != plain[f])
            lf::fuzz::Fail("a flash-card copy's field reads back otherwise");

    const CStringArray lines = SplitTextLines(Line(item, AppendExcelField, "\t", true, view));
    std::int32_t index = 0;
    CStringArray cells;
    if (lines.GetSize() == 0 || !SplitDelimitedRow(lines[0], &lines, &index, "\t", &cells) ||
        index + 1 != lines.GetSize() || cells.GetSize() != static_cast<std::int32_t>(stored.size()))
        lf::fuzz::Fail("a spreadsheet copy reads back as another row");
    for (std::size_t f = 0; f < stored.size(); ++f)
        if (cells[static_cast<std::int32_t>(f)] != CellText(stored[f], view))
            lf::fuzz::Fail("a spreadsheet copy's cell reads back otherwise");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = lf::fuzz::WriteInput("rows.csv", data, size);
    CItemsArray2 book;
    book.Clear();
    lf::RichDocument view;
    const SExchangeContext context{nullptr, nullptr, &view};
    LoadDelimitedText(EDelimitedFormat::Csv, path, &book, ",", false, context);
    LoadDelimitedText(EDelimitedFormat::FlashCardExchange, path, &book, "\t", false, context);
    LoadDelimitedText(EDelimitedFormat::QuizletText, path, &book, "::", false, context);
    if (book.GetCount() == 0)
        return 0;
    for (std::int32_t i = 0; i < book.GetCount(); ++i)
        for (const std::string& field : Fields(book.GetItem(i), true))
            if (lf::sys::IsValidUtf8(field) && !lf::fuzz::MayHoldMarkup(field) && IsHtmlText(field))
                lf::fuzz::Fail("a field without markup is taken for HTML: " + field);
    CheckExporter(book, context, view);
    for (const SLayout& layout : kLayouts)
        CheckFileRoundTrip(book, layout, context, view);
    for (std::int32_t i = 0; i < book.GetCount(); ++i)
        CheckClipboardCopies(book.GetItem(i), view);
    return 0;
}
