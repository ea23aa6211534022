// The item collection itself: its lists, the item factory and IDs, insertion, replacement and
// conversion of items, and the chapter table.
#include "model/collection/Itemsarray.h"

#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/storage/XmlUtils.h"
#include "model/support/Log.h"
#include "model/support/Utils.h"
#include "platform/richtext/RichDocument.h"
#include "platform/sys/NumberText.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace
{

// Empty strings count as blank too, since find_first_not_of returns npos when there is nothing to
// find; AddCategory relies on this to refuse both empty and whitespace-only chapter names.
bool IsBlankName(const std::string& name)
{
    return name.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Replaces every occurrence of oldItem in list by newItem.
void ReplaceInList(CBaseItemPtrArray& list, const CBaseItem* oldItem, CBaseItem* newItem)
{
    // Walks the whole list rather than stopping at the first hit, so a pointer listed twice is
    // replaced in every place.
    for (auto& entry : list)
    {
        if (entry == oldItem)
            entry = newItem;
    }
}

// Linear search by pointer identity; a null item returns -1 at once instead of matching a null
// entry.
std::int32_t FindInList(const CBaseItemPtrArray& list, const CBaseItem* item)
{
    if (!item)
        return -1;
    for (std::int32_t i = 0; i < list.GetSize(); ++i)
    {
        if (list[i] == item)
            return i;
    }
    return -1;
}

} // namespace

bool IsActiveItem(const CBaseItem* item)
{
    // A null item counts as inactive, so callers can pass the result of an out-of-range lookup
    // straight in.
    return item && !item->TestStatus(qsDeleted | qsInTrash);
}

CItemsArray2::CItemsArray2()
{
    // ResetFilterOptions leaves the phase, the view and the problem query as they are, so they get
    // their starting values explicitly afterwards: Test phase, view 0, no problem query.
    ResetFilterOptions();
    m_Preferences.currentMode = eamTestMode;
    m_Preferences.currentView = 0;
    m_Preferences.problemKind = 0;
    m_Preferences.problemNumber = 0;
}

CItemsArray2::~CItemsArray2()
{
    // Only m_Items is deleted: m_Records and m_GridList hold the same objects, and deleting
    // through them as well would free each item twice.
    for (CBaseItem* item : m_Items)
        delete item;
}

// ---------------------------------------------------------------------------------------------------------
// Lists and lookups

CBaseItem* CItemsArray2::GetItem(std::int32_t index) const
{
    // Out-of-range indexes, including the -1 of no position, yield null rather than failing.
    if (index < 0 || index >= m_Items.GetSize())
        return nullptr;
    return m_Items[index];
}

std::int32_t CItemsArray2::IndexOfItem(const CBaseItem* item) const
{
    return FindInList(m_Items, item);
}

std::int32_t CItemsArray2::GetRecordIndex(const CBaseItem* item) const
{
    // An item of the book sits in the row of its record index.
    if (item && item->GetColumns() == &m_Columns)
    {
        // InsertItem attaches each item with the record count as its slot and ReplaceInPlace hands
        // the slot on, so for an item on these columns the slot normally equals its record index;
        // m_Records[slot] is checked before the slot is trusted.
        const std::int32_t slot = item->GetColumnSlot();
        if (slot >= 0 && slot < m_Records.GetSize() && m_Records[slot] == item)
            return slot;
    }
    // Fallback linear scan for items on other columns or whose slot no longer names them.
    return FindInList(m_Records, item);
}

CBaseItem* CItemsArray2::GetRecord(std::int32_t recordIndex) const
{
    if (recordIndex < 0 || recordIndex >= m_Records.GetSize())
        return nullptr;
    return m_Records[recordIndex];
}

std::int32_t CItemsArray2::GetRecordIndexAt(std::int32_t index) const
{
    // A null item from an out-of-range index flows through to -1.
    return GetRecordIndex(GetItem(index));
}

std::int32_t CItemsArray2::GetItemIndexOfRecord(std::int32_t recordIndex) const
{
    return IndexOfItem(GetRecord(recordIndex));
}

CBaseItem* CItemsArray2::GetGridListItem(std::int32_t row) const
{
    if (row < 0 || row >= m_GridList.GetSize())
        return nullptr;
    return m_GridList[row];
}

std::int32_t CItemsArray2::GetItemIndexOfGridRow(std::int32_t row) const
{
    return IndexOfItem(GetGridListItem(row));
}

bool CItemsArray2::HasSelectedGridItems() const
{
    // Null rows are skipped rather than dereferenced.
    return std::any_of(m_GridList.begin(), m_GridList.end(),
                       [](const CBaseItem* item) { return item && item->TestStatus(qsSelected); });
}

std::int32_t CItemsArray2::GetNumberInCategory() const
{
    const CBaseItem* current = GetCurrentItem();
    if (!current)
        return 0;
    std::int32_t number = 0;
    // Counts every item from the start of the book order up to and including the current one.
    // Example: chapters 1, 2, 1, 1 with current index 2 give 2.
    for (std::int32_t i = 0; i <= m_CurrentIndex; ++i)
    {
        if (m_Items[i]->GetCategoryID() == current->GetCategoryID())
            ++number;
    }
    return number;
}

// ---------------------------------------------------------------------------------------------------------
// Creation and insertion

ICollectionSettings::~ICollectionSettings() = default;

int CItemsArray2::GetQuestionStyle() const
{
    // A settings source, when set, wins over the values stored on the collection.
    return m_pSettings ? m_pSettings->QuestionStyle() : m_QuestionStyle;
}

const std::string& CItemsArray2::GetAuthorName() const
{
    return m_pSettings ? m_pSettings->AuthorName() : m_AuthorName;
}

std::uint32_t CItemsArray2::NewItemID()
{
    return MakeNewItemID(m_LastItemID);
}

std::unique_ptr<CBaseItem> CItemsArray2::CreateItem(EQuestionType kind, bool withNewID)
{
    // Null for a kind the factory cannot make; MakeNewItem and AddNewItem pass that null on.
    std::unique_ptr<CBaseItem> item = MakeItemOfKind(kind);
    if (!item)
        return nullptr;
    item->SetModifierStr(GetAuthorName());
    item->SetOwnerStr(GetAuthorName());
    // Worked out now, which walks the whole book when the columns keep no greatest layer.
    item->SetLayersStr(GetMaxLayer());
    if (withNewID)
        item->SetID(static_cast<std::int32_t>(NewItemID()));
    return item;
}

std::unique_ptr<CBaseItem> CItemsArray2::MakeNewItem(EQuestionType kind, const CBaseItem* source,
                                                     std::int32_t category)
{
    std::unique_ptr<CBaseItem> item = CreateItem(kind, true);
    if (!item)
        return nullptr;
    if (source)
        item->CopyFrom(source); // IDs are not copied: the new ID stays
    // A negative category leaves the chapter the copy or the factory gave.
    if (category >= 0)
        item->SetCategoryID(category);
    return item;
}

std::int32_t CItemsArray2::InsertItem(std::unique_ptr<CBaseItem> item, bool setModified,
                                      std::int32_t position)
{
    if (!item)
        return -1;
    // From here the collection owns the raw pointer; it is freed by the destructor, Clear or a
    // replacement.
    CBaseItem* raw = item.release();
    // The new slot is the record count before the add, so slot and record index agree: with 5
    // records the item gets slot 5 and becomes m_Records[5].
    const std::int32_t slot = m_Records.GetSize();
    m_Columns.Attach(raw, slot);
    std::int32_t index = position;
    // A position equal to the count, or negative, takes the append branch; m_SlotAt stays parallel
    // to m_Items in both branches. Example: current index 3, insert at 2, and the current item is
    // now at 4.
    if (position >= 0 && position < m_Items.GetSize())
    {
        m_Items.InsertAt(position, raw);
        m_SlotAt.insert(m_SlotAt.begin() + position, slot);
        // The current item moved one place back with everything after it.
        if (m_CurrentIndex >= position)
            ++m_CurrentIndex;
    }
    else
    {
        index = m_Items.Add(raw);
        m_SlotAt.push_back(slot);
    }
    // Records are always appended last, whatever the book-order position.
    m_Records.Add(raw);
    if (setModified)
        SetModified(true);
    return index;
}

void CItemsArray2::ReserveItems(std::int32_t count)
{
    // Zero or negative counts reserve nothing.
    if (count <= 0)
        return;
    m_Items.Reserve(m_Items.GetSize() + count);
    m_Records.Reserve(m_Records.GetSize() + count);
    m_Columns.Reserve(count);
    m_SlotAt.reserve(m_SlotAt.size() + static_cast<std::size_t>(count));
}

CBaseItem* CItemsArray2::AddNewItem(EQuestionType kind, const CBaseItem* source, std::int32_t position,
                                    std::int32_t category)
{
    std::unique_ptr<CBaseItem> made = MakeNewItem(kind, source, category);
    if (!made)
        return nullptr;
    CBaseItem* item = made.get();
    const std::int32_t index = InsertItem(std::move(made), true, position);
    // Inside a batch the sequence is not rebuilt; the index becomes current directly, and the item
    // and whether it was appended are remembered for the batch's end.
    if (m_AddBatches > 0)
    {
        m_CurrentIndex = index;
        m_BatchLastItem = item;
        m_BatchLastAppended = position < 0;
        return item;
    }
    SetFilterQuestion(false);
    // An appended item goes to the last member; an inserted one becomes current unless it is not a
    // member, in which case Last is used as well.
    if (position < 0 || !SetCurrentItem(item))
        Last();
    return item;
}

CItemsArray2::CAddBatch::CAddBatch(CItemsArray2& items) : m_Items(items)
{
    // Batches nest; only this counter records them.
    ++m_Items.m_AddBatches;
}

CItemsArray2::CAddBatch::~CAddBatch()
{
    // Only the end of the outermost batch does the deferred rebuild and placement.
    if (--m_Items.m_AddBatches > 0)
        return;
    // exchange clears the remembered item so the next batch starts with none; a batch that added
    // nothing returns here without rebuilding.
    CBaseItem* const last = std::exchange(m_Items.m_BatchLastItem, nullptr);
    if (!last)
        return;
    m_Items.SetFilterQuestion(false);
    if (m_Items.m_BatchLastAppended || !m_Items.SetCurrentItem(last))
        m_Items.Last();
}

std::string CItemsArray2::GetMaxLayer() const
{
    // The rows keep the greatest number up as questions come in; the book is walked only after a change
    // that may have lowered it.
    std::string greatest;
    if (const std::string* kept = m_Columns.GreatestLayer())
        greatest = *kept;
    else
    {
        const CBaseItem* holder = nullptr;
        for (const CBaseItem* item : m_Items)
        {
            // Starts from an empty greatest; each item whose layer compares greater replaces it
            // and becomes the holder.
            if (CompareLayerNumbers(item->GetLayersStr(), greatest, false) > 0)
            {
                greatest = item->GetLayersStr();
                holder = item;
            }
        }
        // The result is cached only when no item holds it or the holder is on this collection's
        // columns, whose slot then names the holder.
        if (!holder || holder->GetColumns() == &m_Columns)
            m_Columns.SetGreatestLayer(greatest, holder ? holder->GetColumnSlot() : -1);
    }
    RemoveAllWhitespace(greatest);
    if (greatest.empty())
        return "1";
    // Only the part before the first dot counts. Example: "3.2.1" gives "3", read as 3, so the new
    // layer is "4"; ".5" gives an empty first part and "1".
    const std::string first = greatest.substr(0, greatest.find('.'));
    if (first.empty())
        return "1";
    int value = -1;
    if (!lf::sys::ReadNumber(first, value))
        value = -1;
    // An unreadable or negative number is logged and treated as 0, giving "1".
    if (value < 0)
    {
        WriteLog("CItemsArray::GetMaxLayer() - worng layer value. Layer = " + first);
        value = 0;
    }
    // Widened before adding 1 so a value at the int maximum does not overflow.
    return lf::sys::NumberText(static_cast<long long>(value) + 1);
}

std::unique_ptr<CBaseItem> CItemsArray2::SnapshotItem(const CBaseItem* item) const
{
    if (!item)
        return nullptr;
    // Made by kind alone: the collection's defaults for new items (author, chapter number) would be
    // overwritten anyway, and working out the chapter number walks the whole book.
    std::unique_ptr<CBaseItem> copy = MakeItemOfKind(item->GetQuestionType());
    if (!copy)
        return nullptr;
    copy->CopyFrom(item);
    // The copy stands for the same question: its identity, times and the user's answer come along.
    copy->SetID(item->GetID());
    copy->SetID_Str(item->GetID_Str());
    copy->SetModifierStr(item->GetModifierStr());
    copy->SetWhenCreated(item->GetWhenCreated());
    copy->SetLastModified(item->GetLastModified());
    copy->SetCommonUserAnswerInfo(item->GetCommonUserAnswerInfo());
    copy->SetSearchText(item->GetSearchText());
    copy->SetSearchTextFilled(item->IsSearchTextFilled());
    copy->SetDuplicateGroup(item->GetDuplicateGroup());
    // The current dataset is carried over only when the source has a calculated part.
    if (const auto* calculated = item->GetCalculated())
        copy->GetCalculated()->SetCurrentDataset(calculated->GetCurrentDataset());
    return copy;
}

std::unique_ptr<CBaseItem> CItemsArray2::CopyItemForUndo(const CBaseItem* item) const
{
    return SnapshotItem(item);
}

// ---------------------------------------------------------------------------------------------------------
// Replacement and conversion

void CItemsArray2::RedirectItemPointers(const CBaseItem* oldItem, CBaseItem* newItem)
{
    if (!oldItem)
        return;
    // Each remembered pointer is checked separately; Clear passes null here to forget an item
    // about to be deleted.
    if (m_KeptItem == oldItem)
        m_KeptItem = newItem;
    if (m_SavedFilter.currentItem == oldItem)
        m_SavedFilter.currentItem = newItem;
    if (m_BatchLastItem == oldItem)
        m_BatchLastItem = newItem;
}

void CItemsArray2::PutInPlace(const CBaseItem* oldItem, CBaseItem* newItem)
{
    // Every list is searched, since the old object may sit in any of them.
    ReplaceInList(m_Items, oldItem, newItem);
    ReplaceInList(m_Records, oldItem, newItem);
    ReplaceInList(m_GridList, oldItem, newItem);
    RedirectItemPointers(oldItem, newItem);
}

std::unique_ptr<CBaseItem> CItemsArray2::ReplaceItemAt(std::int32_t index,
                                                       std::unique_ptr<CBaseItem>&& newItem, bool deleteOld)
{
    // An index outside the book gives a null old item, so ReplaceInPlace refuses and newItem,
    // taken by rvalue reference and never moved from, stays with the caller.
    return ReplaceInPlace(GetItem(index), std::move(newItem), deleteOld);
}

std::unique_ptr<CBaseItem> CItemsArray2::ReplaceInPlace(CBaseItem* oldItem,
                                                        std::unique_ptr<CBaseItem>&& newItem, bool deleteOld)
{
    if (!newItem || !oldItem)
        return nullptr;
    // The new object takes over the old one's row; the old one keeps its values in its own fields.
    const std::int32_t slot = oldItem->GetColumnSlot();
    // Only an item on this collection's columns has a slot to hand on; it is detached first so the
    // slot is free for the new object.
    const bool attached = oldItem->GetColumns() == &m_Columns;
    if (attached)
        m_Columns.Detach(oldItem);
    // A new item already on these columns keeps its own attachment and is not attached a second
    // time.
    if (attached && newItem->GetColumns() != &m_Columns)
        m_Columns.Attach(newItem.get(), slot);
    // Released before PutInPlace: the lists now own the new object.
    PutInPlace(oldItem, newItem.release());
    // The old object has left every list, so ownership moves to this unique_ptr; with deleteOld it
    // is freed and null is returned.
    std::unique_ptr<CBaseItem> old(oldItem);
    if (deleteOld)
        old.reset();
    return old;
}

std::unique_ptr<CBaseItem> CItemsArray2::ReplacePointer(std::unique_ptr<CBaseItem>&& newItem, bool deleteOld)
{
    // With no position the current index is -1 and nothing is replaced.
    return ReplaceItemAt(m_CurrentIndex, std::move(newItem), deleteOld);
}

std::unique_ptr<CBaseItem> CItemsArray2::ReplaceRecord(std::int32_t recordIndex,
                                                       std::unique_ptr<CBaseItem>&& newItem, bool deleteOld)
{
    return ReplaceInPlace(GetRecord(recordIndex), std::move(newItem), deleteOld);
}

void CItemsArray2::PrepareSearchInfo(CBaseItem* item)
{
    // force is off, so an item whose text is already built keeps it.
    PrepareItemSearchInfo(item, SearchViewForBuilding(), /*force=*/false, /*question=*/true, /*answers=*/true,
                          /*feedback=*/true, /*keywords=*/true);
}

lf::RichDocument* CItemsArray2::SearchViewForBuilding()
{
    if (m_pSearchView)
        return m_pSearchView;
    // Without a view every item would stay unbuilt, never match a search, and the duplicate query would
    // log a line for every pair it compares.
    if (!m_pOwnSearchView)
        m_pOwnSearchView = std::make_unique<lf::RichDocument>();
    return m_pOwnSearchView.get();
}

void CItemsArray2::ConvertMatchingToMultipleChoice(CBaseItem* matching)
{
    // Example: a matching item with 4 pairs yields 4 appended multiple-choice questions, each with
    // one right and 2 wrong answers.
    const std::int32_t pairCount = matching->GetAnswerCount();
    for (std::int32_t i = 0; i < pairCount; ++i)
    {
        SAnswerItem* pair = nullptr;
        // A pair that cannot be read is skipped and produces no question.
        if (!matching->GetAnswer(i, pair))
            continue;
        const std::string subQuestion = pair->AnswerText;
        const std::string match = pair->Correct;

        CBaseItem* item =
            AddNewItem(EQuestionType::qtMultipleChoice, matching, /*position=*/-1, /*category=*/-1);
        // A failed creation stops the whole conversion; questions already added stay.
        if (!item)
            return;
        item->SetName(matching->GetName() + " " + lf::sys::NumberText(i + 1));
        item->SetQuestionText(subQuestion);

        std::int32_t nextAnswerID = 1;
        SAnswerItem right;
        right.ID = nextAnswerID++;
        right.AnswerText = match;
        right.Correct = "1";
        item->AddAnswer(right);

        // At most 2 wrong answers, fewer when other pairs run short: 2 pairs give 1, a single pair
        // gives none.
        const std::int32_t wrongCount = std::min(pairCount - 1, 2);
        CIntArray drawn;
        for (std::int32_t w = 0; w < wrongCount; ++w)
        {
            std::int32_t other = 0;
            // Redraws until the index is neither this pair nor one drawn already; wrongCount never
            // exceeds the number of other pairs, so an unused index always remains.
            do
            {
                other = lf::sys::Random(pairCount);
            } while (other == i || std::find(drawn.begin(), drawn.end(), other) != drawn.end());
            drawn.Add(other);
            SAnswerItem* otherPair = nullptr;
            // An unreadable other pair still counts as drawn but adds no wrong answer.
            if (!matching->GetAnswer(other, otherPair))
                continue;
            SAnswerItem wrong;
            wrong.ID = nextAnswerID++;
            // The wrong answer is another pair's partner, so it looks like a plausible match.
            wrong.AnswerText = otherPair->Correct;
            wrong.Correct = "0";
            item->AddAnswer(wrong);
        }
        item->ShuffleAnswers();
        PrepareSearchInfo(item);
    }
}

bool ConvertItemTo(CItemsArray2& items, std::int32_t index, EQuestionType kind, bool inPlace)
{
    CBaseItem* item = items.GetItem(index);
    // Every path returns true, including those that convert nothing.
    if (!item)
        return true;
    if (inPlace && item->GetQuestionType() == kind)
        return true;
    if (!inPlace)
    {
        // Only matching to multiple choice has its own conversion when copying; every other pair
        // of kinds appends one copy of the new kind.
        if (item->GetQuestionType() == EQuestionType::qtMatching && kind == EQuestionType::qtMultipleChoice)
        {
            items.ConvertMatchingToMultipleChoice(item);
            return true;
        }
        if (CBaseItem* made = items.AddNewItem(kind, item, /*position=*/-1, /*category=*/-1))
            items.PrepareSearchInfo(made);
        return true;
    }
    // The copy gets a new ID through MakeNewItem; -1 keeps the chapter the copy brings.
    std::unique_ptr<CBaseItem> made = items.MakeNewItem(kind, item, -1);
    if (!made)
        return true;
    items.PrepareSearchInfo(made.get());
    // The replacement takes the old item's record slot and list positions, and the old item is
    // deleted.
    items.ReplaceItemAt(index, std::move(made), true);
    // Without this the next save would take the book as unchanged and the conversion would be lost.
    items.SetModified(true);
    return true;
}

bool CItemsArray2::ConvertCurrentItemTo(EQuestionType kind, bool inPlace)
{
    return ConvertItemTo(*this, m_CurrentIndex, kind, inPlace);
}

// ---------------------------------------------------------------------------------------------------------
// Chapters

bool CItemsArray2::GetCategoryAt(std::int32_t row, SCategoryInfo& info) const
{
    if (row < 0 || row >= m_Categories.GetSize())
        return false;
    info = m_Categories[row];
    return true;
}

std::int32_t CItemsArray2::GetCategoryIDAt(std::int32_t row) const
{
    if (row < 0 || row >= m_Categories.GetSize())
        return -1;
    return m_Categories[row].ID;
}

std::int32_t CItemsArray2::FindCategoryIndex(std::int32_t id) const
{
    for (std::int32_t row = 0; row < m_Categories.GetSize(); ++row)
    {
        if (m_Categories[row].ID == id)
            return row;
    }
    return -1;
}

std::int32_t CItemsArray2::FindCategoryIndexByName(const std::string& name) const
{
    for (std::int32_t row = 0; row < m_Categories.GetSize(); ++row)
    {
        if (m_Categories[row].Name == name)
            return row;
    }
    return -1;
}

bool CItemsArray2::CategoryExists(std::int32_t id, std::int32_t* row) const
{
    // Negative IDs, including the all-chapters and Trash IDs, never have a row.
    if (id < 0)
        return false;
    const std::int32_t found = FindCategoryIndex(id);
    if (found < 0)
        return false;
    if (row)
        *row = found;
    return true;
}

bool CItemsArray2::GetCategoryInfo(std::int32_t id, SCategoryInfo& info) const
{
    if (id == kTrashCategoryID)
    {
        // The Trash has no row, so its info is built on the spot.
        info = SCategoryInfo{kTrashCategoryID, 0, "Trash", "Trash"};
        return true;
    }
    const std::int32_t row = FindCategoryIndex(id);
    if (row < 0)
        return false;
    info = m_Categories[row];
    return true;
}

std::string CItemsArray2::GetCategoryName(std::int32_t id) const
{
    SCategoryInfo info;
    return GetCategoryInfo(id, info) ? info.Name : std::string();
}

std::int32_t CItemsArray2::GetNextCategoryID() const
{
    // An empty table gives 0, which is how Clear's default chapter gets ID 0.
    if (m_Categories.GetSize() == 0)
        return 0;
    std::int32_t highest = m_Categories[0].ID;
    // Example: IDs 0, 3 and 1 give 4; a gap below the highest ID is never reused.
    for (const auto& category : m_Categories)
        highest = std::max(highest, category.ID);
    return highest + 1;
}

bool CItemsArray2::AddCategory(const SCategoryInfo& info, bool newID, bool setModified, std::int32_t* row)
{
    if (IsBlankName(info.Name))
        return false;
    // Without newID the given ID must be free; with newID the ID in info is replaced.
    if (!newID && FindCategoryIndex(info.ID) >= 0)
        return false;
    SCategoryInfo record = info;
    if (newID)
        record.ID = GetNextCategoryID();
    const std::int32_t added = m_Categories.Add(record);
    if (setModified)
        SetModified(true);
    if (row)
        *row = added;
    return true;
}

std::int32_t CItemsArray2::GetOrAddCategoryByName(const std::string& name)
{
    const std::int32_t row = FindCategoryIndexByName(name);
    if (row >= 0)
        return row;
    // A chapter with this exact name is found before the empty-name check; a name of blanks only
    // passes this check but AddCategory refuses it, again giving -1.
    if (name.empty())
        return -1;
    std::int32_t added = -1;
    if (!AddCategory(SCategoryInfo{0, -1, name, std::string()}, true, true, &added))
        return -1;
    return added;
}

bool CItemsArray2::RenameCategory(std::int32_t id, const std::string& name, const std::string& description)
{
    const std::int32_t row = FindCategoryIndex(id);
    // row <= 0 refuses both a missing ID and row 0, the default chapter.
    if (row <= 0)
        return false;
    m_Categories[row].Name = name;
    m_Categories[row].Description = description;
    return true;
}

bool CItemsArray2::SetCategoryAt(std::int32_t row, const SCategoryInfo& info)
{
    // Row 0 cannot be overwritten, so the default chapter stays.
    if (row < 1 || row >= m_Categories.GetSize())
        return false;
    m_Categories[row] = info;
    return true;
}

bool CItemsArray2::DeleteCategory(std::int32_t id)
{
    const std::int32_t row = FindCategoryIndex(id);
    if (row <= 0)
        return false;
    m_Categories.RemoveAt(row);
    // The row goes first; the items then move to chapter 0, which keeps its row because row 0 is
    // never deleted.
    MoveItemsToCategory(id, 0);
    SetModified(true);
    return true;
}

bool CItemsArray2::MoveItemsToCategory(std::int32_t oldID, std::int32_t newID)
{
    // A target without a row moves nothing, yet true is still returned.
    if (FindCategoryIndex(newID) < 0)
        return true;
    bool moved = false;
    for (CBaseItem* item : m_Items)
    {
        if (item->GetCategoryID() == oldID && oldID != newID)
        {
            item->SetCategoryID(newID);
            moved = true;
        }
    }
    // Moved questions must reach the next save.
    if (moved)
        SetModified(true);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Whole collection

bool CItemsArray2::Clear()
{
    for (CBaseItem* item : m_Items)
    {
        // Remembered pointers are cleared before each delete so none outlives its object.
        RedirectItemPointers(item, nullptr);
        delete item;
    }
    m_Items.RemoveAll();
    // m_Records holds the same objects, already freed through m_Items, so it is only emptied.
    m_Records.RemoveAll();
    m_GridList.RemoveAll();
    m_Columns.Clear();
    m_SlotAt.clear();
    m_SearchRemoved.clear();
    // The entries name records by index; after this the same indexes belong to the next book's questions.
    m_BackupItem.Clear();
    m_CurrentIndex = -1;
    m_CurrentNumber = 0;
    m_SequenceCount = 0;
    m_Categories.RemoveAll();
    // With the table empty, newID gives ID 0 at row 0 through GetNextCategoryID.
    AddCategory(SCategoryInfo{0, -1, "Unfiled", "Default category"}, true, false);
    SetModified(false);
    ResetFilterOptions();
    return true;
}
