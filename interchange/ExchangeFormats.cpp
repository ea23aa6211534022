/*
 * Adapts the program's storage to the exchange readers and writers, and builds the table of
 * formats the import and export dialog lists. ExchangeFormats forwards the IExchangeFormats calls
 * to the free Moodle, reader-book and delimited-text functions, each with a context made from the
 * storage passed in; only the reader-book export also gets the picture raster the object was made
 * with. The kFormats table pairs each format's filters and extensions with read and write
 * functions over the storage's open book. A compile-time check fails on any row for which
 * MissingExchangeField names a field. WrittenFileName and ExchangeFormatTable hand the dialog a
 * write's final name and the table.
 */
#include "interchange/ExchangeFormats.h"

#include "interchange/DelimitedText.h"
#include "interchange/ExchangeContext.h"
#include "interchange/MoodleXml.h"
#include "interchange/ReaderBook.h"
#include "model/storage/Datastorage.h"
#include "model/storage/ExchangeInterface.h"
#include "platform/sys/PathText.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextTrim.h"

#include <cstddef>
#include <iterator>
#include <utility>

namespace
{

// Holds no state but the raster, so each call builds its context afresh from the storage it is
// given.
class ExchangeFormats final : public IExchangeFormats
{
public:
    explicit ExchangeFormats(const lf::IPictureRaster* pictures) : m_pictures(pictures) {}

    bool LoadMoodleXML(CDataStorage& storage, const std::string& fileName, CItemsArray2* items,
                       bool clearFirst) override
    {
        // The context from Of carries no picture raster, which an import does not use.
        return ::LoadMoodleXML(fileName, items, clearFirst, SExchangeContext::Of(storage));
    }

    bool SaveReaderBook(CDataStorage& storage, const std::string& fileName, CItemsArray2* items,
                        bool keepName) override
    {
        SExchangeContext context = SExchangeContext::Of(storage);
        // Of leaves pictures null, and pictures that an export writes as files of their own would
        // then be left out; this export gets the raster so they are drawn.
        context.pictures = m_pictures;
        return ::SaveKindleXML(fileName, items, keepName, context);
    }

    CBaseItem* AddQuestionFromRow(bool excelRow, const CStringArray& fields, CItemsArray2* items,
                                  EQuestionType kind, std::int32_t position, bool recordUndo) override
    {
        // excelRow picks the 14 or 15 column spreadsheet layout, else the 2 to 5 field layout;
        // each gives null when the row has too few fields.
        return excelRow ? ::AddQuestionFromExcelRow(fields, items, kind, position, recordUndo)
                        : ::AddQuestionFromFields(fields, items, kind, position, recordUndo);
    }

    bool CopySelectionToClipboard(CDataStorage& storage, bool excel, CItemsArray2* items,
                                  const std::string& separator, bool withExplanation) override
    {
        return ::CopySelectionToClipboard(excel, items, separator, withExplanation,
                                          SExchangeContext::Of(storage));
    }

private:
    // May be null, in which case the reader-book export leaves its separately written pictures
    // out.
    const lf::IPictureRaster* m_pictures; // not owned
};

} // namespace

namespace lf
{

std::unique_ptr<IExchangeFormats> MakeExchangeFormats(const IPictureRaster* pictures)
{
    // The raster is not owned and must outlive the returned object.
    return std::make_unique<ExchangeFormats>(pictures);
}

bool IsContentBookName(const std::string& name)
{
    return lf::sys::AsciiLower(lf::sys::ExtensionOf(name)) == ".lnf4";
}

bool IsTabSeparatedName(const std::string& name)
{
    // Unlike IsContentBookName, the extension is trimmed before the lowercase comparison.
    return lf::sys::AsciiLower(lf::sys::Trim(lf::sys::ExtensionOf(name))) == ".tsv";
}

namespace
{

// The readers and writers of the rows, over the storage's open book as the dialog runs them.

bool ReadMoodle(CDataStorage& storage, const std::string& fileName)
{
    // False for clearFirst: the read questions join the open book instead of replacing it.
    return storage.LoadMoodleXML(fileName, storage.GetItemsPtr2(), false);
}

bool WriteMoodle(CDataStorage& storage, const std::string& fileName)
{
    return ::SaveMooldeXML(fileName, storage.GetItemsPtr2(), true, SExchangeContext::Of(storage));
}

bool ReadBook(CDataStorage& storage, const std::string& fileName)
{
    return storage.AppendBook(fileName);
}

// A book with content files brings them into the book's media folder; any other is appended.
bool ReadContentBook(CDataStorage& storage, const std::string& fileName)
{
    if (!IsContentBookName(fileName))
        return storage.AppendBook(fileName);
    CItemsArray2* items = storage.GetItemsPtr2();
    return storage.LoadWithContentXML(fileName, items, items->GetNextCategoryID() - 1, false);
}

bool WriteContentBook(CDataStorage& storage, const std::string& fileName)
{
    return storage.SaveWithContentXML(fileName, storage.GetItemsPtr2(), false, true);
}

std::string ContentBookName(const std::string& typedName)
{
    return CDataStorage::ContentBookFileName(typedName, false);
}

// Every spreadsheet entry reads a tab-separated file as FlashCardExchange's, any other as CSV.
bool ReadSpreadsheet(CDataStorage& storage, const std::string& fileName)
{
    // Only the extension decides the layout, so a .csv file picked under the FlashCardExchange
    // entry is read as comma-separated CSV, not as tab-separated.
    if (IsTabSeparatedName(fileName))
        return LoadDelimitedText(EDelimitedFormat::FlashCardExchange, fileName, storage.GetItemsPtr2(), "\t",
                                 false, SExchangeContext::Of(storage));
    return LoadDelimitedText(EDelimitedFormat::Csv, fileName, storage.GetItemsPtr2(), ",", false,
                             SExchangeContext::Of(storage));
}

bool WriteCsv(CDataStorage& storage, const std::string& fileName)
{
    // keepName is true because the dialog first runs DelimitedName (keepName false) through
    // writtenName, so the name arriving here already ends in .csv or .txt and must not gain a
    // second extension.
    return SaveDelimitedText(true, fileName, storage.GetItemsPtr2(), ",", false, true,
                             SExchangeContext::Of(storage));
}

bool WriteCsvWithExplanation(CDataStorage& storage, const std::string& fileName)
{
    return SaveDelimitedText(true, fileName, storage.GetItemsPtr2(), ",", true, true,
                             SExchangeContext::Of(storage));
}

bool ReadQuizlet(CDataStorage& storage, const std::string& fileName)
{
    return LoadDelimitedText(EDelimitedFormat::QuizletText, fileName, storage.GetItemsPtr2(), "\t", false,
                             SExchangeContext::Of(storage));
}

bool WriteQuizlet(CDataStorage& storage, const std::string& fileName)
{
    // Plain file fields with a tab separator and no explanation: one question and its answer per
    // line.
    return SaveDelimitedText(false, fileName, storage.GetItemsPtr2(), "\t", false, true,
                             SExchangeContext::Of(storage));
}

std::string DelimitedName(const std::string& typedName)
{
    return DelimitedTextFileName(typedName, false);
}

// Each filter is description and pattern pairs joined by bars, passed to the dialog as they stand.
constexpr char kSpreadsheetFilter[] = "Exel csv file (*.csv)|*.csv";
constexpr char kFlashCardExchangeFilter[] = "FlashCardExchange file (*.csv; *.tsv)|*.csv; *.tsv";
constexpr char kQuizletFilter[] = "Quizlet file(*.txt)|*.txt";

// Every format, in the order of the dialog's lists.
constexpr SExchangeFormat kFormats[] = {
    {.name = "Moodle XML",
     .readFilter = "Moodle XML|*.xml",
     .readExtension = ".xml",
     .read = ReadMoodle,
     .writeFilter = "Moodle XML|*.xml",
     .writeExtension = ".xml",
     .write = WriteMoodle,
     .writeHolds = EExportFormat::QuizXml},
    // Both book extensions are offered together.
    {.name = "Lernfold V3",
     .readFilter = "Lernfold v3|*.lnf;*.lnf3|PDB file (*.pdb)|*.pdb",
     .readExtension = ".lnf",
     .read = ReadBook},
    {.name = "Lernfold V4 ",
     .readFilter = "Lernfold v4 (*.lnf; *.lnf4)|*.lnf; *.lnf4",
     .readExtension = ".lnf",
     .read = ReadContentBook,
     .readNeedsBookFile = IsContentBookName,
     .writeFilter = "Lernfold v4 (*.lnf4)|*.lnf4",
     .writeExtension = ".lnf4",
     .write = WriteContentBook,
     .writtenName = ContentBookName,
     .writeHolds = EExportFormat::ContentBook},
    {.name = "CSV Q,A ",
     .readFilter = kSpreadsheetFilter,
     .readExtension = ".csv",
     .read = ReadSpreadsheet,
     .writeFilter = kSpreadsheetFilter,
     .writeExtension = ".csv",
     .write = WriteCsv,
     .writtenName = DelimitedName,
     .writeHolds = EExportFormat::DelimitedText},
    {.name = "CSV Q,A,X ",
     .readFilter = kSpreadsheetFilter,
     .readExtension = ".csv",
     .read = ReadSpreadsheet,
     .writeFilter = kSpreadsheetFilter,
     .writeExtension = ".csv",
     .write = WriteCsvWithExplanation,
     .writtenName = DelimitedName,
     .writeHolds = EExportFormat::DelimitedTextWithExplanation},
    // The label promises the explanation column, as CSV Q,A,X does.
    {.name = "FlashCardExchange ",
     .readFilter = kFlashCardExchangeFilter,
     .readExtension = ".csv",
     .read = ReadSpreadsheet,
     .writeFilter = kFlashCardExchangeFilter,
     .writeExtension = ".csv",
     .write = WriteCsvWithExplanation,
     .writtenName = DelimitedName,
     .writeHolds = EExportFormat::DelimitedTextWithExplanation},
    {.name = "Quizlet (with TAB delimiter)",
     .readFilter = kQuizletFilter,
     .readExtension = ".txt",
     .read = ReadQuizlet,
     .writeFilter = kQuizletFilter,
     .writeExtension = ".txt",
     .write = WriteQuizlet,
     .writtenName = DelimitedName,
     .writeHolds = EExportFormat::OneLineText},
};
// The table's check names the row and the field it lacks: a row without a field fails to compile at
// `ExchangeRowLacksField<FieldText{"<row's name>"}, FieldText{"<field>"}>`.
struct FieldText
{
    // Zero-filled, so a copied text always ends in at least one zero byte.
    char text[64]{};
};

constexpr FieldText FieldTextOf(const char* text)
{
    FieldText field;
    // Copies at most 63 characters, keeping the last byte zero; a null text leaves the field
    // empty, which the check counts as complete.
    for (std::size_t i = 0; text != nullptr && text[i] != '\0' && i + 1 < sizeof field.text; ++i)
        field.text[i] = text[i];
    return field;
}

template <FieldText Row, FieldText Field> struct ExchangeRowLacksField
{
    // Fails only for a non-empty field name; carrying both texts as template arguments makes the
    // compiler's message show the row and the field.
    static_assert(Field.text[0] == '\0',
                  "an exchange format lacks a field its ways need: the row's name and the field's stand in "
                  "ExchangeRowLacksField<{\"row\"}, {\"field\"}> above");
    static constexpr bool complete = true;
};

template <std::size_t... Row> constexpr bool EveryRowComplete(std::index_sequence<Row...>)
{
    // Folds over every row, instantiating one check per row so each incomplete row reports itself.
    return (ExchangeRowLacksField<FieldTextOf(kFormats[Row].name),
                                  FieldTextOf(MissingExchangeField(kFormats[Row]))>::complete &&
            ...);
}
static_assert(EveryRowComplete(std::make_index_sequence<std::size(kFormats)>{}));

} // namespace

std::string WrittenFileName(const SExchangeFormat& format, const std::string& typedName)
{
    // A format's own name rule wins; the Lernfold V4 and delimited rows use one.
    if (format.writtenName != nullptr)
        return format.writtenName(typedName);
    // Otherwise the extension is added unless already there in any ASCII case: with ".xml",
    // "quiz.XML" stays as typed and "quiz" becomes "quiz.xml".
    if (lf::sys::SameTextAsciiNoCase(lf::sys::ExtensionOf(typedName), format.writeExtension))
        return typedName;
    return typedName + format.writeExtension;
}

const std::vector<SExchangeFormat>& ExchangeFormatTable()
{
    // Copied from kFormats once, on the first call, and shared by every later caller.
    static const std::vector<SExchangeFormat> formats(std::begin(kFormats), std::end(kFormats));
    return formats;
}

} // namespace lf
