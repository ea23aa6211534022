// How the book storage reaches the readers and writers of other programs' files: an interface the
// storage declares and the interchange library implements (lf::MakeExchangeFormats), handed to the storage
// at start-up, so the model never includes the library that reads those files.
#pragma once

#include "model/support/Array.h"

#include <cstdint>
#include <string>

enum class EQuestionType : std::uint8_t;

class CBaseItem;
class CDataStorage;
class CItemsArray2;

// What the storage itself reads and writes of other programs' files: a quiz file opened as a book, the
// reader book, and the question rows and selections the question list moves through the clipboard. The
// formats only the Import/Export dialog runs are reached through lf::ExchangeFormatTable instead. Each
// operation gets the storage for its status bar, event pump and hidden view.
class IExchangeFormats
{
public:
    virtual ~IExchangeFormats();
    virtual bool LoadMoodleXML(CDataStorage& storage, const std::string& fileName, CItemsArray2* items,
                               bool clearFirst) = 0;
    // excelRow: the 14- or 15-column spreadsheet row, else the 2-to-5-field question row.
    virtual CBaseItem* AddQuestionFromRow(bool excelRow, const CStringArray& fields, CItemsArray2* items,
                                          EQuestionType kind, std::int32_t position, bool recordUndo) = 0;
    // The reader book (".lnf2") of items with its pictures.
    virtual bool SaveReaderBook(CDataStorage& storage, const std::string& fileName, CItemsArray2* items,
                                bool keepName) = 0;
    // excel: spreadsheet fields, else plain flash-card fields.
    virtual bool CopySelectionToClipboard(CDataStorage& storage, bool excel, CItemsArray2* items,
                                          const std::string& separator, bool withExplanation) = 0;
};
