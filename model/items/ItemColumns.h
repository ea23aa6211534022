// What the passes of a collection read and write of every question, kept in rows beside the items: the
// status bits, the chapter, the duplicate group, the kind and the phases it is available in, whether the
// search text is built, and the search text itself in one buffer shared by all. A pass over a large book
// then walks a few compact arrays instead of every item object and its separate search text.
//
// An item in a collection is attached to a row (its slot): while attached, the row holds its status,
// chapter, duplicate group, built flag and search text, and the item's accessors read and write them
// there. An item taken out is detached and gets those values back into its own fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CBaseItem;
enum class EQuestionType : std::uint8_t;

namespace lf::items
{

struct SItemRow
{
    std::uint32_t status = 0;
    std::int32_t category = 0;
    std::int32_t duplicateGroup = -1;
    std::uint32_t textLength = 0;
    std::size_t textOffset = 0;
    EQuestionType kind{};    // none while the row is free
    std::uint8_t phases = 0; // bit p: available in phase p (0 Test .. 3 Edit)
    std::uint8_t searchFilled = 0;
    // One of the questions the session took: a member of the sequence as it was built, also after the
    // Test's Cycle mode dropped it (answered right, or left when nobody can answer it right). The score's
    // filter row counts these.
    std::uint8_t inSession = 0;
};

// What the book order compares of an item besides its chapter: its chapter number read into parts (the
// first kInlineParts of them; a longer number is read from the item when compared), creation time, last
// change and ID.
struct SItemOrder
{
    static constexpr int kInlineParts = 4;
    std::int64_t created = 0;
    std::int64_t modified = 0;
    std::int32_t id = 0;
    std::int32_t depth = 0; // number of parts; 0 for an empty chapter number
    std::int32_t parts[kInlineParts] = {};
};

class CItemColumns
{
public:
    CItemColumns() = default;
    CItemColumns(const CItemColumns&) = delete;
    CItemColumns& operator=(const CItemColumns&) = delete;

    std::int32_t GetSize() const { return static_cast<std::int32_t>(m_Rows.size()); }
    SItemRow& Row(std::int32_t slot) { return m_Rows[static_cast<std::size_t>(slot)]; }
    const SItemRow& Row(std::int32_t slot) const { return m_Rows[static_cast<std::size_t>(slot)]; }
    const SItemRow* Rows() const { return m_Rows.data(); }
    SItemRow* Rows() { return m_Rows.data(); }

    std::string_view Text(const SItemRow& row) const
    {
        return {m_Text.data() + row.textOffset, row.textLength};
    }
    std::string_view Text(std::int32_t slot) const { return Text(Row(slot)); }

    // Takes the item into the row of slot (a new slot is the next one: slots are handed out in order and
    // never reused); the row gets the item's values. An item attached elsewhere is detached first.
    void Attach(CBaseItem* item, std::int32_t slot);
    // Gives the item its values back and leaves the row as it is; nothing for an item of another table.
    void Detach(CBaseItem* item);
    // Forgets every row without touching the items (they are gone or detached).
    void Clear();
    void Reserve(std::int32_t count);
    // Makes room for bytes more of search text, so that texts set one by one do not move the buffer.
    void ReserveText(std::size_t bytes) { m_Text.reserve(m_Text.size() + bytes); }

    // Sets an attached item's search text.
    void SetText(std::int32_t slot, std::string_view text);

    const SItemOrder& Order(std::int32_t slot) const { return m_Order[static_cast<std::size_t>(slot)]; }
    // Reads again what the book order compares of an attached item (its chapter comes from its row).
    void ReadOrder(const CBaseItem* item);
    // Counts every change of what the book order compares (chapter, chapter number, times, ID) and every
    // item taken in or out: an order sorted at one count still holds while the count is the same.
    std::uint64_t GetOrderCount() const { return m_OrderCount; }

    // The greatest chapter number of the attached items (by CompareLayerNumbers; the first of equal ones
    // met), kept up as items are attached and their numbers change, so that adding many questions one by
    // one never walks the book for it. Null when a change may have lowered it (the item holding it
    // detached or given a lower number); the caller then walks the items and gives it with SetGreatestLayer.
    const std::string* GreatestLayer() const { return m_GreatestKnown ? &m_Greatest : nullptr; }
    // The greatest chapter number of the attached items, held by the item of slot (-1 for an empty one).
    void SetGreatestLayer(std::string layers, std::int32_t slot) const;

private:
    // An attached item's chapter number was read: the greatest follows it.
    void ReadLayer(std::int32_t slot, const std::string& layers);

    std::vector<SItemRow> m_Rows;
    std::vector<SItemOrder> m_Order;
    std::uint64_t m_OrderCount = 0;
    // Kept beside the rows: set by a const walk of the collection.
    mutable std::string m_Greatest;
    mutable std::int32_t m_GreatestSlot = -1;
    mutable bool m_GreatestKnown = true;
    std::string m_Text;
    std::size_t m_Unused = 0; // bytes of the buffer no row points at any more
};

} // namespace lf::items
