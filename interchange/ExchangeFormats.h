// The exchange formats of this library as the book storage reaches them, and the table of every format
// the Import/Export dialog offers.
#pragma once

#include "model/storage/ExchangeInterface.h"
#include "model/storage/ExportLosses.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDataStorage;

namespace lf
{

class IPictureRaster;

// The quiz, delimited-text and reader-book readers and writers, for a book storage to read and write
// through (CDataStorage::SetExchangeFormats). The reader book draws its pictures through pictures (not
// owned; none: its pictures are left out); the object keeps no other state.
std::unique_ptr<IExchangeFormats> MakeExchangeFormats(const IPictureRaster* pictures = nullptr);

// One format of the Import/Export dialog. For each way it goes: the file chooser's filter ("Label|*.ext"
// pairs parted by "|", patterns of one label parted by ";") and default extension, and the run over the
// storage's open book, true when it read or wrote the file. A format without a reader is not listed for
// import, one without a writer not for export; a way it goes has its filter and extension
// and what it holds (MissingExchangeField).
struct SExchangeFormat
{
    const char* name = ""; // as the lists show it, trailing blanks included
    const char* readFilter = "";
    const char* readExtension = "";
    bool (*read)(CDataStorage& storage, const std::string& fileName) = nullptr;
    // The files the reader takes content files from into the book's media folder, which a book that was
    // never saved has not got (none: no such files).
    bool (*readNeedsBookFile)(const std::string& fileName) = nullptr;
    const char* writeFilter = "";
    const char* writeExtension = "";
    bool (*write)(CDataStorage& storage, const std::string& fileName) = nullptr;
    // The file the writer writes for a typed name (its extension added); the dialog asks about that file
    // and hands the writer that name. None: the typed name with writeExtension added unless it ends in it
    // (WrittenFileName).
    std::string (*writtenName)(const std::string& typedName) = nullptr;
    // What the written file holds of the book, which the dialog tells before it writes (CountExportLosses).
    EExportFormat writeHolds = EExportFormat::None;
};

// The first field a format lacks for the ways it goes, by its name in SExchangeFormat ("name", "read or
// write", "readFilter", "readExtension", "writeFilter", "writeExtension", "writeHolds"); null for a whole
// row. The table is checked with it when it is built.
constexpr const char* MissingExchangeField(const SExchangeFormat& format)
{
    const auto empty = [](const char* text) { return text == nullptr || std::string_view(text).empty(); };
    if (empty(format.name))
        return "name";
    if (format.read == nullptr && format.write == nullptr)
        return "read or write";
    if (format.read != nullptr && empty(format.readFilter))
        return "readFilter";
    if (format.read != nullptr && empty(format.readExtension))
        return "readExtension";
    if (format.write != nullptr && empty(format.writeFilter))
        return "writeFilter";
    if (format.write != nullptr && empty(format.writeExtension))
        return "writeExtension";
    if (format.write != nullptr && format.writeHolds == EExportFormat::None)
        return "writeHolds";
    return nullptr;
}

// The file a format's writer really writes for a typed name: its writtenName, or the typed name with
// writeExtension added unless it already ends in it (in any letter case).
std::string WrittenFileName(const SExchangeFormat& format, const std::string& typedName);

// Every format, in the order of the dialog's lists.
const std::vector<SExchangeFormat>& ExchangeFormatTable();

// A book with embedded content files: the extension ".lnf4" in any letter case.
bool IsContentBookName(const std::string& name);
// A FlashCardExchange tab-separated file: the extension, trimmed and lower-cased, is ".tsv".
bool IsTabSeparatedName(const std::string& name);

} // namespace lf
