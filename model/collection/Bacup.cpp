// The undo and redo history: its entries and the cursor.
#include "model/collection/Bacup.h"

#include "model/items/Datatypes.h"

#include <utility>

CBackupItem::CBackupItem() = default;

// The watcher is dropped first so the Clear below notifies nobody during destruction.
CBackupItem::~CBackupItem()
{
    m_Watcher = nullptr;
    Clear();
}

void CBackupItem::Changed() const
{
    if (m_Watcher)
        m_Watcher();
}

void CBackupItem::Clear()
{
    // Notifies only when something is removed; clearing an empty history with the cursor at -1
    // stays silent.
    const bool had = m_Entries.GetSize() > 0 || m_Cursor != -1;
    m_Entries.RemoveAll();
    m_Cursor = -1;
    if (had)
        Changed();
}

bool CBackupItem::GetEntry(std::int32_t i, SItemInfo& entry) const
{
    if (i < 0 || i >= m_Entries.GetSize())
        return false;
    entry = m_Entries[i];
    return true;
}

// There are three cases. Cursor -1 means everything is undone, so all entries go. A cursor before
// the last entry removes the tail: with 5 entries and cursor 2, entries 3 and 4 are removed. A
// cursor on the last entry has nothing to drop and returns without notifying.
void CBackupItem::DropRedoTail()
{
    const std::int32_t count = m_Entries.GetSize();
    if (count == 0)
        return;
    if (m_Cursor < 0)
        m_Entries.RemoveAll();
    else if (m_Cursor < count - 1)
        m_Entries.RemoveAt(m_Cursor + 1, count - 1 - m_Cursor);
    else
        return;
    Changed();
}

void CBackupItem::Add(std::int32_t recordIndex, std::uint8_t action, std::uint8_t changeDataType,
                      const std::string& oldText, std::int32_t oldValue, std::unique_ptr<CBaseItem> copy)
{
    SItemInfo entry;
    entry.RecordIndex = recordIndex;
    entry.Action = action;
    entry.ChangeDataType = changeDataType;
    entry.OldText = oldText;
    entry.OldValue = oldValue;
    // Held as shared, the saved copy is shared by copies of the entry, such as the one GetEntry
    // hands out.
    entry.SavedItem = std::shared_ptr<CBaseItem>(std::move(copy));
    Append(std::move(entry));
}

void CBackupItem::Append(SItemInfo entry)
{
    DropRedoTail();
    // The index Add returns becomes the cursor, so right after any append CanRedo is false;
    // m_Recorded only ever grows, even when entries are later dropped.
    m_Cursor = m_Entries.Add(std::move(entry));
    ++m_Recorded;
    Changed();
}

void CBackupItem::PushRecordAdded(std::int32_t recordIndex, std::int32_t shownRecord)
{
    if (recordIndex >= 0)
        Add(recordIndex, ebatRecordAdded, kBackupStateDone, std::string(), shownRecord);
}

void CBackupItem::PushRecordDeleted(std::int32_t recordIndex)
{
    if (recordIndex >= 0)
        Add(recordIndex, ebatDeleteRecord, kBackupStateDone, std::string(), -1);
}

void CBackupItem::PushMovedToTrash(std::int32_t recordIndex, std::int32_t oldCategory)
{
    if (recordIndex >= 0)
        Add(recordIndex, ebatMoveToTrushRecord, kBackupStateDone, std::string(), oldCategory);
}

void CBackupItem::PushLayerChange(std::int32_t recordIndex, const std::string& oldLayers)
{
    if (recordIndex >= 0)
        Add(recordIndex, ebatFieldChange, ecdtLayer, oldLayers, -1);
}

void CBackupItem::PushCategoryChange(std::int32_t recordIndex, std::int32_t oldCategory)
{
    if (recordIndex >= 0)
        Add(recordIndex, ebatFieldChange, ecdtCategory, std::string(), oldCategory);
}

// The cast keeps all 32 bits, so a status with its top bit set is stored as a negative value and
// gives the same bits back when cast to unsigned.
void CBackupItem::PushStatusChange(std::int32_t recordIndex, std::uint32_t oldStatus)
{
    // The status word is kept in the entry's signed value, bit for bit.
    if (recordIndex >= 0)
        Add(recordIndex, ebatFieldChange, ecdtStatus, std::string(), static_cast<std::int32_t>(oldStatus));
}

void CBackupItem::PushWholeItem(std::int32_t recordIndex, std::unique_ptr<CBaseItem> copy, SCaretPlace place)
{
    if (recordIndex < 0)
        return;
    SItemInfo entry;
    entry.RecordIndex = recordIndex;
    entry.Action = ebatFieldChange;
    entry.ChangeDataType = ecdtAllData;
    entry.SavedItem = std::shared_ptr<CBaseItem>(std::move(copy));
    entry.Place = std::move(place);
    Append(std::move(entry));
}

void CBackupItem::PushAddedWithLatest(std::int32_t recordIndex)
{
    // The shown record is copied out of the entry at the cursor before Add changes the entries.
    const SItemInfo* latest = EntryToUndo();
    if (recordIndex < 0 || !latest)
        return;
    const std::int32_t shown = latest->RecordIndex;
    Add(recordIndex, ebatRecordAdded, kBackupStateDone, std::string(), shown);
    // Add left the cursor on the new entry; the flag makes Undo and Redo take it together with the
    // entry before it.
    m_Entries[m_Cursor].WithPrevious = true;
}

SItemInfo* CBackupItem::EntryToUndo()
{
    return m_Cursor >= 0 && m_Cursor < m_Entries.GetSize() ? &m_Entries[m_Cursor] : nullptr;
}

SItemInfo* CBackupItem::EntryToRedo()
{
    // Cursor -1 makes entry 0 the one to redo; a cursor on the last entry, or an empty history,
    // gives null.
    return m_Cursor >= -1 && m_Cursor < m_Entries.GetSize() - 1 ? &m_Entries[m_Cursor + 1] : nullptr;
}

void CBackupItem::StepBack()
{
    // The cursor can go down to -1, meaning everything is undone; further calls do nothing and do
    // not notify.
    if (m_Cursor < 0)
        return;
    --m_Cursor;
    Changed();
}

void CBackupItem::StepForward()
{
    if (m_Cursor >= m_Entries.GetSize() - 1)
        return;
    ++m_Cursor;
    Changed();
}
