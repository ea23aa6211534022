// The book list and its filtered, sorted view.
#include "model/storage/Booklist.h"

#include "model/support/Folders.h"
#include "model/support/Log.h"
#include "model/support/Utils.h"
#include "platform/sys/PathText.h"
#include "platform/sys/SystemServices.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextTrim.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

// Maps a period index to its number of days, so index 0 means one day and index 2 means seven.
// GetPeriodDays gives 0 for any index outside the table.
constexpr std::array<int, CBookList::kPeriodCount> kPeriodDays = {1, 3, 7, 14, 21, 30, 60, 90, 120, 240, 360};
// AddBook and FindBook refuse file names shorter than this many characters. "a.pdb" has five and
// passes; "x.pd" has four and is refused.
constexpr std::size_t kMinFileNameLength = 5;
constexpr std::size_t kExtensionLength = 4;

bool IsContinuationByte(char c)
{
    // A UTF-8 continuation byte has the bit pattern 10xxxxxx. Every other byte starts a character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Number of characters of a UTF-8 text (bytes that are not valid UTF-8 count one each).
std::size_t CharacterCount(std::string_view text)
{
    // Counts only the bytes that start a character. The two-byte "é" counts as one.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

// The text less its last count characters, cut on a character boundary.
std::string DropLastCharacters(std::string_view text, std::size_t count)
{
    // Each round steps back one byte, then back over continuation bytes to the lead byte, so a cut
    // never splits a character. Asking for more characters than the text has gives an empty text.
    std::size_t end = text.size();
    while (count > 0 && end > 0)
    {
        --end;
        while (end > 0 && IsContinuationByte(text[end]))
            --end;
        --count;
    }
    return std::string(text.substr(0, end));
}

// The extension of a file name from its last ".", without blanks and control characters at either end.
std::string TrimmedExtension(std::string_view fileName)
{
    // The result keeps the dot. A name with no dot gives an empty extension, so it never earns the
    // Palm suffix.
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    // Trimming lets a name ending in ".PDB " still match ".pdb" once it is lower-cased.
    return lf::sys::Trim(fileName.substr(dot));
}

bool IsShortFileName(const std::string& fileName)
{
    return CharacterCount(fileName) < kMinFileNameLength;
}

std::string FolderWithoutTrailingSlash(const std::string& folder)
{
    // Drops one trailing slash only, so the path sort orders "books/" and "books" alike.
    if (!folder.empty() && folder.back() == '/')
        return folder.substr(0, folder.size() - 1);
    return folder;
}

// Splits a full path after its last "/" into folder (with the "/") and file name.
std::pair<std::string, std::string> SplitPath(const std::string& fullPath)
{
    return {lf::sys::FolderOf(fullPath), lf::sys::NamePart(fullPath)};
}

// Any value other than the three date fields gives 0.0. IsShown then sees that date as far outside
// the period window and hides the book.
TDateTime DateOfField(const SBookInfo& book, std::uint8_t field)
{
    switch (field)
    {
    case CBookList::kFieldCreated:
        return book.Created;
    case CBookList::kFieldAccessed:
        return book.Accessed;
    case CBookList::kFieldModified:
        return book.Modified;
    default:
        return 0.0;
    }
}

// What one entry is sorted by, worked out once per sort.
struct SSortKey
{
    // Position of the book in m_Books. After sorting it is written back into the view.
    int Index = 0;
    std::string Text;  // lower-cased name, or lower-cased folder for the path key
    std::string Text2; // lower-cased file name for the path key
    TDateTime Date = 0.0;
};

} // namespace

// Compares name, file name and folder exactly, with case counting. Dates and AlwaysShown are
// ignored.
bool IsSameBook(const SBookInfo& a, const SBookInfo& b)
{
    if (&a == &b)
        return true;
    return a.Name == b.Name && a.FileName == b.FileName && a.Folder == b.Folder;
}

CBookList::~CBookList() = default;

// --- Filling ---

int CBookList::AddBook(const std::string& fileName, const std::string& folder, bool alwaysShown)
{
    // A name that is too short adds nothing and returns -1. The add does not look for an equal
    // entry, and it does not rebuild the view, so m_Filtered lacks the new book until ApplyFilter
    // runs.
    if (IsShortFileName(fileName))
        return -1;
    SBookInfo book;
    book.Name = GetDisplayName(fileName);
    book.FileName = fileName;
    book.Folder = folder;
    SFileTimes times;
    // When the file times cannot be read, all three dates stay 0.0.
    if (GetFileTimes(lf::sys::JoinPath(folder, fileName), times))
    {
        book.Created = times.Created;
        book.Accessed = times.Accessed;
        book.Modified = times.Modified;
    }
    book.AlwaysShown = alwaysShown ? 1 : 0;
    return m_Books.Add(book);
}

int CBookList::Add(const std::string& fullPath, bool alwaysShown)
{
    const auto [folder, fileName] = SplitPath(fullPath);
    return AddBook(fileName, folder, alwaysShown);
}

void CBookList::RemoveAll()
{
    // The view goes too: its indexes would otherwise point past the emptied entries.
    m_Filtered.RemoveAll();
    m_Books.RemoveAll();
}

void CBookList::Remove(int index)
{
    // An index out of range is ignored. After a removal the view is rebuilt because every later
    // index has shifted down by one.
    if (index < 0 || index >= m_Books.GetSize())
        return;
    m_Books.RemoveAt(index);
    ApplyFilter();
}

void CBookList::ScanBooks(const std::string& folder)
{
    // The callback runs once for each book found. Name is worked out again from the file name and
    // AlwaysShown is cleared. Unlike AddBook, no length check is made here.
    ScanBookFolder(folder,
                   [this](SBookInfo&& book)
                   {
                       book.Name = GetDisplayName(book.FileName);
                       book.AlwaysShown = 0;
                       m_Books.Add(book);
                   });
    ApplyFilter();
}

// --- Looking up ---

void CBookList::CheckIndex(int index, int count, const char* logLine) const
{
    // A bad index is logged and then thrown as CWrongArrayIndexError. The caller gets no return
    // value.
    if (index >= 0 && index < count)
        return;
    WriteLog(logLine);
    throw CWrongArrayIndexError();
}

int CBookList::GetFilteredIndex(int position) const
{
    // Turns a position in the filtered, sorted view into an index of m_Books.
    CheckIndex(position, m_Filtered.GetSize(), "CBookList::GetName - Error");
    return m_Filtered[position];
}

std::string CBookList::GetName(int index) const
{
    CheckIndex(index, m_Books.GetSize(), "CBookList::GetName - Error");
    return m_Books[index].Name;
}

std::string CBookList::GetFileName(int index) const
{
    CheckIndex(index, m_Books.GetSize(), "CBookList::GetFileName - Error");
    return m_Books[index].FileName;
}

std::string CBookList::GetPathName(int index) const
{
    CheckIndex(index, m_Books.GetSize(), "CBookList::GetPathName - Error");
    return m_Books[index].Folder;
}

SBookInfo CBookList::GetBookInfo(int index) const
{
    CheckIndex(index, m_Books.GetSize(), "CBookList::GetBookInfo - Error");
    return m_Books[index];
}

bool CBookList::GetFullPath(int index, std::string* path) const
{
    if (!path)
        return false;
    // The path is cleared before the range check, so a bad index leaves it empty.
    path->clear();
    if (index < 0 || index >= m_Books.GetSize())
        return false;
    *path = lf::sys::JoinPath(m_Books[index].Folder, m_Books[index].FileName);
    return true;
}

int CBookList::FindBook(const std::string& fileName, const std::string& folder) const
{
    if (IsShortFileName(fileName))
        return -1;
    // The probe's Name is built the way AddBook builds it, so the Name test in IsSameBook matches
    // entries made by AddBook or ScanBooks. The search is linear and returns the first match.
    SBookInfo probe;
    probe.Name = GetDisplayName(fileName);
    probe.FileName = fileName;
    probe.Folder = folder;
    for (int i = 0; i < m_Books.GetSize(); ++i)
        if (IsSameBook(m_Books[i], probe))
            return i;
    return -1;
}

bool CBookList::ContainsBook(const std::string& fileName, const std::string& folder) const
{
    return FindBook(fileName, folder) >= 0;
}

bool CBookList::Contains(const std::string& fullPath) const
{
    return IndexOf(fullPath) >= 0;
}

int CBookList::IndexOfBook(const std::string& fileName, const std::string& folder) const
{
    return FindBook(fileName, folder);
}

int CBookList::IndexOf(const std::string& fullPath) const
{
    const auto [folder, fileName] = SplitPath(fullPath);
    return FindBook(fileName, folder);
}

std::string CBookList::GetDisplayName(const std::string& fileName)
{
    // "Biology.pdb" drops four characters and gets the suffix, giving "Biology (Palm Format)".
    // Other names only lose their last four characters.
    std::string name = DropLastCharacters(fileName, kExtensionLength);
    if (lf::sys::LowerCase(TrimmedExtension(fileName)) == ".pdb")
        name += " (Palm Format)";
    return name;
}

int CBookList::GetPeriodDays(int period)
{
    if (period < 0 || period >= kPeriodCount)
        return 0;
    return kPeriodDays[static_cast<std::size_t>(period)];
}

// --- Filter and flags ---

bool CBookList::IsShown(const SBookInfo& book, TDateTime now) const
{
    // A book is shown when it is always shown, when filtering is off, or when no field or no
    // period is chosen.
    if (book.AlwaysShown || !m_bFilterEnable || m_FilterField == kNone || m_FilterPeriod == kNone)
        return true;
    // A period index with no number of days (above 10) filters nothing.
    const int days = GetPeriodDays(m_FilterPeriod);
    if (days == 0)
        return true;
    const TDateTime date = DateOfField(book, m_FilterField);
    // The window runs from the given number of days before now to one day after. With 7 days and
    // now at day N, a date between N-7 and N+1 is kept.
    return !(date < now - days || date > now + 1.0);
}

void CBookList::ApplyFilter()
{
    m_Filtered.RemoveAll();
    // Now is read once, so every book is measured against the same moment.
    const TDateTime now = EncodeDateTime(lf::sys::Services().LocalNow());
    for (int i = 0; i < m_Books.GetSize(); ++i)
        if (IsShown(m_Books[i], now))
            m_Filtered.Add(i);
    // Without sorting, or with a sort field beyond kSortPath, the view keeps the order of m_Books.
    if (m_Filtered.GetSize() > 1 && m_bSortEnable && m_SortField <= kSortPath)
        SortFiltered();
}

void CBookList::SortFiltered()
{
    // Keys are lower-cased once per sort rather than inside each comparison.
    std::vector<SSortKey> keys;
    keys.reserve(static_cast<std::size_t>(m_Filtered.GetSize()));
    for (const int index : m_Filtered)
    {
        const SBookInfo& book = m_Books[index];
        SSortKey key;
        key.Index = index;
        switch (m_SortField)
        {
        case kSortName:
            key.Text = lf::sys::LowerCase(book.Name);
            break;
        case kSortCreated:
            key.Date = book.Created;
            break;
        case kSortAccessed:
            key.Date = book.Accessed;
            break;
        case kSortModified:
            key.Date = book.Modified;
            break;
        // This branch serves kSortPath, and any other field that is not one of the four above.
        default:
            key.Text = lf::sys::LowerCase(FolderWithoutTrailingSlash(book.Folder));
            key.Text2 = lf::sys::LowerCase(book.FileName);
            break;
        }
        keys.push_back(std::move(key));
    }

    const bool byDate = m_SortField >= kSortCreated && m_SortField <= kSortModified;
    auto ascending = [byDate](const SSortKey& a, const SSortKey& b)
    {
        if (byDate)
            return a.Date < b.Date;
        // Folder decides first and file name breaks ties. For the name sort Text2 is empty in
        // every key, so equal names compare equal.
        const int byText = CompareTexts(a.Text, b.Text);
        if (byText != 0)
            return byText < 0;
        return CompareTexts(a.Text2, b.Text2) < 0;
    };
    // Both directions use stable_sort, so equal keys keep their m_Books order. Descending order
    // swaps the arguments of the ascending test.
    if (m_SortUp)
        std::stable_sort(keys.begin(), keys.end(), ascending);
    else
        std::stable_sort(keys.begin(), keys.end(),
                         [&ascending](const SSortKey& a, const SSortKey& b) { return ascending(b, a); });

    // The view keeps its size; each slot is overwritten with the sorted index.
    for (std::size_t i = 0; i < keys.size(); ++i)
        m_Filtered[static_cast<int>(i)] = keys[i].Index;
}

void CBookList::SetAlwaysShown(int index, bool flag)
{
    CheckIndex(index, m_Books.GetSize(), "CBookList::GetName - Error");
    // Only the flag changes. The view is not rebuilt until ApplyFilter runs.
    m_Books[index].AlwaysShown = flag ? 1 : 0;
}

void CBookList::ClearAlwaysShown(bool refilter)
{
    for (SBookInfo& book : m_Books)
        book.AlwaysShown = 0;
    // Passing false lets a caller clear the flags and rebuild the view later with a single
    // ApplyFilter.
    if (refilter)
        ApplyFilter();
}
