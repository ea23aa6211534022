/*
 * Moves an item's status, chapter, duplicate group, built flag and search text between the item
 * and its row, and keeps beside each row what the book order compares. Attach copies the values
 * in, empties the item's own text and reads its order; Detach writes them back. All search texts
 * share one buffer that is overwritten in place or appended to and repacked. The greatest chapter
 * number is followed as items change and is marked unknown when it may have dropped.
 */
#include "model/items/ItemColumns.h"

#include "model/items/Datatypes.h"
#include "model/support/Utils.h"

namespace lf::items
{

namespace
{

constexpr int kPhaseCount = 4;

} // namespace

void CItemColumns::Attach(CBaseItem* item, std::int32_t slot)
{
    // Returning spares a detach and reattach that would bump the order count and could mark the
    // greatest chapter number unknown.
    if (item->m_pColumns == this && item->m_Slot == slot)
        return;
    // Detaching first puts the row's current values back into the item's fields, which the copies
    // below read; this also covers a move between slots of this table.
    if (item->m_pColumns)
        item->m_pColumns->Detach(item);
    if (slot >= GetSize())
    {
        m_Rows.resize(static_cast<std::size_t>(slot) + 1);
        m_Order.resize(m_Rows.size());
    }
    SItemRow& row = Row(slot);
    row.status = item->QuestionStatus;
    row.category = item->CategoryID;
    row.duplicateGroup = item->m_DuplicateGroup;
    row.searchFilled = item->m_bSearchTextFilled;
    row.kind = item->GetQuestionType();
    row.phases = 0;
    // Example: an item available only in phases 0 and 3 gets phases 0b1001, which is 9.
    for (int phase = 0; phase < kPhaseCount; ++phase)
    {
        if (item->IsAvailableInPhase(phase))
            row.phases = static_cast<std::uint8_t>(row.phases | (1U << phase));
    }
    SetText(slot, item->m_SearchText);
    // The row's copy is the only one from now on.
    std::string().swap(item->m_SearchText);
    item->m_pColumns = this;
    item->m_Slot = slot;
    // m_Slot must be set first, because ReadOrder indexes m_Order with it.
    ReadOrder(item);
}

void CItemColumns::Detach(CBaseItem* item)
{
    if (item->m_pColumns != this)
        return;
    const SItemRow& row = Row(item->m_Slot);
    item->QuestionStatus = row.status;
    item->CategoryID = row.category;
    item->m_DuplicateGroup = row.duplicateGroup;
    item->m_bSearchTextFilled = row.searchFilled;
    item->m_SearchText = Text(row);
    // The item held the greatest chapter number, so the greatest may now be lower; a caller must
    // walk the items and set it again.
    if (item->m_Slot == m_GreatestSlot)
        m_GreatestKnown = false;
    item->m_pColumns = nullptr;
    item->m_Slot = -1;
    ++m_OrderCount;
}

void CItemColumns::Clear()
{
    m_Rows.clear();
    m_Order.clear();
    ++m_OrderCount;
    // An empty table has no chapter numbers, so the greatest is known and empty and needs no walk.
    SetGreatestLayer(std::string(), -1);
    m_Text.clear();
    m_Unused = 0;
}

void CItemColumns::Reserve(std::int32_t count)
{
    m_Rows.reserve(m_Rows.size() + static_cast<std::size_t>(count));
    m_Order.reserve(m_Rows.capacity());
}

void CItemColumns::ReadOrder(const CBaseItem* item)
{
    ++m_OrderCount;
    SItemOrder& order = m_Order[static_cast<std::size_t>(item->m_Slot)];
    order.created = item->WhenCreated;
    order.modified = item->LastModified;
    order.id = item->ID;
    const std::string& layers = item->LayersStr;
    // Parts past the depth, and all parts of an empty number, are stored as 0; GetLayerNumberPart
    // counts parts from 1.
    order.depth = layers.empty() ? 0 : GetLayerDepth(layers);
    for (int k = 0; k < SItemOrder::kInlineParts; ++k)
        order.parts[k] = k < order.depth ? GetLayerNumberPart(layers, k + 1) : 0;
    ReadLayer(item->m_Slot, layers);
}

void CItemColumns::SetGreatestLayer(std::string layers, std::int32_t slot) const
{
    m_Greatest = std::move(layers);
    m_GreatestSlot = slot;
    m_GreatestKnown = true;
}

void CItemColumns::ReadLayer(std::int32_t slot, const std::string& layers)
{
    // While the greatest is unknown nothing is followed, until SetGreatestLayer gives it again.
    if (!m_GreatestKnown)
        return;
    // Only a strictly greater number takes over, so the first of equal numbers stays; if the
    // holder gets a different number that is not greater, it may now rank below another item, so
    // the greatest becomes unknown.
    if (CompareLayerNumbers(layers, m_Greatest, false) > 0)
    {
        m_Greatest = layers;
        m_GreatestSlot = slot;
    }
    else if (slot == m_GreatestSlot && layers != m_Greatest)
        m_GreatestKnown = false;
}

void CItemColumns::SetText(std::int32_t slot, std::string_view text)
{
    // A text out of the buffer itself (one row's text given to another) is copied first: the buffer may
    // move below.
    if (!text.empty() && text.data() >= m_Text.data() && text.data() < m_Text.data() + m_Text.size())
    {
        // The copy lies outside the buffer, so the recursive call takes the normal path.
        const std::string own(text);
        SetText(slot, own);
        return;
    }
    SItemRow& row = Row(slot);
    if (text.size() <= row.textLength)
    {
        // A text no longer than the one before takes its place.
        text.copy(m_Text.data() + row.textOffset, text.size());
        // Example: a 10-byte text replaced by a 6-byte one leaves 4 dead bytes at the end of its
        // span.
        m_Unused += row.textLength - text.size();
        row.textLength = static_cast<std::uint32_t>(text.size());
        return;
    }
    // The old span becomes dead, and the row points at nothing, so a repack copies no bytes for
    // it.
    m_Unused += row.textLength;
    row.textLength = 0;
    row.textOffset = 0;
    // Once most of the buffer is left over from texts replaced, it is written anew in slot order.
    if (m_Unused > 4096 && m_Unused > m_Text.size() / 2)
    {
        std::string packed;
        packed.reserve(m_Text.size() - m_Unused + text.size());
        for (SItemRow& other : m_Rows)
        {
            const std::size_t offset = packed.size();
            packed.append(m_Text, other.textOffset, other.textLength);
            other.textOffset = offset;
        }
        m_Text = std::move(packed);
        m_Unused = 0;
    }
    row.textOffset = m_Text.size();
    row.textLength = static_cast<std::uint32_t>(text.size());
    m_Text.append(text);
}

} // namespace lf::items
