/*
 * Creates the items one import adds to a book, giving each the author, a new ID of the book and a
 * chapter number. Only the first item reads the book's greatest chapter; every later item counts
 * on by one from there.
 */
#include "interchange/ImportFactory.h"

#include "model/items/Datatypes_Kinds.h"
#include "platform/sys/NumberText.h"

#include <string>

std::unique_ptr<CBaseItem> CImportFactory::Create(EQuestionType kind)
{
    std::unique_ptr<CBaseItem> item = MakeItemOfKind(kind);
    if (!item)
        return nullptr;
    item->SetModifierStr(m_book.GetAuthorName());
    item->SetOwnerStr(m_book.GetAuthorName());
    item->SetID(static_cast<std::int32_t>(m_book.NewItemID()));
    // m_layer stays empty until the first item is made, so only that call reads GetMaxLayer.
    // Example: the greatest number read as 4 gives 4, then 5, 6 for the following items. An
    // unreadable text gives 1.
    if (m_layer)
    {
        ++*m_layer;
    }
    else
    {
        const std::string first =
            m_book.GetMaxLayer(); // a whole number: the first part of the greatest, plus one
        std::int32_t value = 1;
        lf::sys::ReadNumberLenient(first, value);
        m_layer = value;
    }
    item->SetLayersStr(lf::sys::NumberText(*m_layer));
    return item;
}
