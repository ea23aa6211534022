// The undo and redo history of record changes of the open book: questions added, moved to the Trash,
// deleted for good, moved between chapters, marked, renumbered or changed as a whole.
#pragma once

#include "model/items/Records.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class CBaseItem;

// What an entry records (`SItemInfo::Action`).
enum EBackupActionType : std::uint8_t
{
    ebatFieldChange = 0,
    ebatDeleteRecord = 1,
    ebatMoveToTrushRecord = 2,
    ebatRecordAdded = 3,
};

// Which field a field change swaps (`SItemInfo::ChangeDataType` of ebatFieldChange); for the record
// actions the same byte holds the entry's state.
enum EChangeDataType : std::uint8_t
{
    ecdtNone = 0,
    ecdtLayer = 1,
    ecdtCategory = 2,
    ecdtStatus = 3,
    ecdtAllData = 4,
};

// States of a record action: done, or taken back.
constexpr std::uint8_t kBackupStateDone = 0;
constexpr std::uint8_t kBackupStateTakenBack = 5;

// The history of one collection. Entries name their question by its index in the collection's stable
// record list, so they stay valid however the book order is sorted or shuffled. The history only keeps
// the entries and the cursor; the collection applies them (CItemsArray2::Undo and Redo).
class CBackupItem
{
public:
    CBackupItem();
    virtual ~CBackupItem();
    CBackupItem(const CBackupItem&) = delete;
    CBackupItem& operator=(const CBackupItem&) = delete;

    // Drops the entries after the cursor, appends the new entry and puts the cursor on it. The entry takes
    // the whole-question copy (ecdtAllData); make it with CItemsArray2::CopyItemForUndo so that it keeps the
    // question's identity.
    void Add(std::int32_t recordIndex, std::uint8_t action, std::uint8_t changeDataType,
             const std::string& oldText, std::int32_t oldValue, std::unique_ptr<CBaseItem> copy = nullptr);

    // The entries callers make, one per change. A negative record index (a question that is not in the
    // book) records nothing.
    // An added question keeps the question that was on show when it was added (its record index, or -1):
    // taking the addition back shows that one again.
    void PushRecordAdded(std::int32_t recordIndex, std::int32_t shownRecord = -1);
    void PushRecordDeleted(std::int32_t recordIndex);
    void PushMovedToTrash(std::int32_t recordIndex, std::int32_t oldCategory);
    void PushLayerChange(std::int32_t recordIndex, const std::string& oldLayers);
    void PushCategoryChange(std::int32_t recordIndex, std::int32_t oldCategory);
    void PushStatusChange(std::int32_t recordIndex, std::uint32_t oldStatus);
    // A question changed as a whole: copy is the question as it was, place where the change was made.
    void PushWholeItem(std::int32_t recordIndex, std::unique_ptr<CBaseItem> copy, SCaretPlace place = {});
    // A question added by the step at the cursor, as part of it (the blank question made when a step left
    // the question style with none): Undo and Redo take both at once. Nothing without such a step.
    void PushAddedWithLatest(std::int32_t recordIndex);

    bool CanUndo() const { return m_Entries.GetSize() > 0 && m_Cursor >= 0; }
    bool CanRedo() const { return m_Entries.GetSize() > 0 && m_Cursor < m_Entries.GetSize() - 1; }

    // The entry an undo takes back (at the cursor) and the one a redo does again (after it); null when
    // there is none. Once applied, StepBack and StepForward move the cursor over it.
    SItemInfo* EntryToUndo();
    SItemInfo* EntryToRedo();
    void StepBack();
    void StepForward();

    // Removes every entry with its saved copy; the cursor becomes -1.
    void Clear();
    // Removes the entries after the cursor (all of them when the cursor is -1): a change that is no entry
    // of its own (a typing) ends what Redo could do again, as a new entry does.
    void DropRedoTail();
    // How many entries were ever added: a change of it tells a watcher that a command was recorded.
    std::uint64_t GetRecordedCount() const { return m_Recorded; }

    std::int32_t GetCount() const { return m_Entries.GetSize(); }
    std::int32_t GetCursor() const { return m_Cursor; }
    // Entry i; false outside 0..count-1.
    bool GetEntry(std::int32_t i, SItemInfo& entry) const;

    // Told after every change of the entries or the cursor, so that what offers Undo and Redo follows the
    // history wherever it changes (null: nobody).
    void SetWatcher(std::function<void()> watcher) { m_Watcher = std::move(watcher); }

private:
    // Drops the entries after the cursor, appends entry and puts the cursor on it.
    void Append(SItemInfo entry);
    void Changed() const;

    SItemInfoArray m_Entries; // oldest first
    std::int32_t m_Cursor = -1;
    std::uint64_t m_Recorded = 0;
    std::function<void()> m_Watcher;
};
