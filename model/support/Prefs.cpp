// The options object and its round trip through the per-user store.
#include "model/support/Prefs.h"

#include "model/support/Folders.h"
#include "model/support/Log.h"
#include "model/support/Registry.h"
#include "platform/sys/NumberText.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <type_traits>
#include <variant>

namespace
{

constexpr const char* kDefaultAuthorId = "Lernfold for Windows";
constexpr const char* kDefaultFontName = "Arial";
constexpr std::int32_t kDefaultFieldFontSize = 12;
constexpr std::uint8_t kDefaultFieldFontCharSet = 1;
constexpr std::uint32_t kDefaultFieldFontColor = 0x80000008; // the system colour of window text

// Called by Load only for rows marked Folder, after the loaded text was set, so the folder made is
// the one the member now holds.
void CreateMissingFolder(const std::string& folder)
{
    // A folder that cannot be made stays as stored; its users report their own failures.
    if (!folder.empty())
        CreateFolder(folder);
}

// Both ends are inclusive. The value is widened to 64 bits, so an int32 or a uint32 member
// compares without narrowing. Example: ViewMode with range 0..3 and value 4 gives false.
bool InRange(std::int64_t value, const SPrefDescriptor& option)
{
    return value >= option.Low && value <= option.High;
}

// The option of a name the code knows to be in the table.
const SPrefDescriptor& Option(std::string_view name)
{
    // A name missing from Descriptors stops a debug build here; the names passed in this file are
    // spelled as in the table.
    const SPrefDescriptor* option = CPrefs::FindDescriptor(name);
    assert(option);
    return *option;
}

// The integer a member is kept as in the store.
std::int32_t StoredValue(const SPrefDescriptor::Field& field)
{
    // Save reaches this only for non-text rows, so the 0 for a string is never written. A uint32
    // keeps its bits: FieldFontColor 0x80000008 goes out as a negative int32. An int8 of -1 is
    // written as -1, a uint8 of 255 as 255.
    return std::visit(
        [](auto* member) -> std::int32_t
        {
            using T = std::remove_pointer_t<decltype(member)>;
            if constexpr (std::is_same_v<T, std::string>)
                return 0;
            else if constexpr (std::is_same_v<T, bool>)
                return *member ? 1 : 0;
            else
                return static_cast<std::int32_t>(*member); // bytes sign- or zero-extended by their type
        },
        field);
}

// Sets a member from the integer kept in the store, as its kind says.
void SetFromStored(const SPrefDescriptor& option, const SPrefDescriptor::Field& field, std::int32_t stored)
{
    // Text rows are set through SetText by the callers, so the string branch does nothing. For a
    // stored 2, an EqualOneFlag gives false and a NonZeroFlag gives true. A byte keeps only the
    // low byte: a stored 0x1FF becomes 0xFF, which is -1 in an int8 member.
    std::visit(
        [&](auto* member)
        {
            using T = std::remove_pointer_t<decltype(member)>;
            if constexpr (std::is_same_v<T, std::string>)
                return;
            else if constexpr (std::is_same_v<T, bool>)
                *member = option.Kind == EPrefKind::EqualOneFlag ? stored == 1 : stored != 0;
            else if constexpr (sizeof(T) == 1)
                *member = static_cast<T>(static_cast<std::uint8_t>(stored & 0xFF)); // the low byte
            else
                *member = static_cast<T>(stored);
        },
        field);
}

// The default as the integer kept in the store.
std::int32_t StoredDefault(const SPrefDescriptor& option)
{
    // Default is 64-bit. Passing through uint32 turns a default above INT32_MAX, such as the
    // colour 0x80000008, into the int32 with the same bits; SetFromStored then restores 0x80000008
    // in the uint32 member. Defaults inside the int32 range pass unchanged.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(option.Default));
}

// count x unit milliseconds; 0 (off) for a count of 0 or less; the largest int when it would overflow.
int TimerInterval(std::int32_t count, int unitMilliseconds)
{
    // A count of 0 or less means off, not a zero-length timer.
    if (count <= 0)
        return 0;
    // The 64-bit product of an int32 and an int cannot overflow. Example: a BackupTime of 40000
    // minutes times 60000 gives 2.4e9, which is cut to INT_MAX.
    const std::int64_t interval = static_cast<std::int64_t>(count) * unitMilliseconds;
    return static_cast<int>(std::min<std::int64_t>(interval, INT_MAX));
}

// True when the placement overlaps the work area: the area's right and bottom edges are its width and
// height for an area at the origin, and the real edges for a screen beside or below another.
bool LiesOnWorkArea(const SWindowPlacement& placement, const SWorkArea& area)
{
    // The edges are half-open, so windows that only touch do not overlap. On a 1920-wide area at
    // 0, a placement at Left 1920 lies on the next screen, not this one. The 64-bit sums keep
    // large stored widths from overflowing.
    const std::int64_t left = placement.Left;
    const std::int64_t top = placement.Top;
    const std::int64_t right = std::int64_t{area.Left} + area.Width;
    const std::int64_t bottom = std::int64_t{area.Top} + area.Height;
    return left < right && area.Left < left + placement.Width && top < bottom &&
           area.Top < top + placement.Height;
}

// True when the placement overlaps the work area and fits into it.
bool FitsWorkArea(const SWindowPlacement& placement, const SWorkArea& area)
{
    // Only the size must fit; the position may run past the edge. A placement at Left 1800 with
    // Width 400 on a 1920-wide area still passes.
    return LiesOnWorkArea(placement, area) && placement.Width <= area.Width &&
           placement.Height <= area.Height;
}

// Reads the five values under prefix plus L, T, W, H and M. A value that is absent reads as 0, so
// a never-saved window comes back at 0,0 with no size and fails FitsWorkArea.
SWindowPlacement ReadPlacement(const char* prefix)
{
    const std::string base(prefix);
    SWindowPlacement placement;
    placement.Left = ReadValueFromRegistry(base + "L", 0);
    placement.Top = ReadValueFromRegistry(base + "T", 0);
    placement.Width = ReadValueFromRegistry(base + "W", 0);
    placement.Height = ReadValueFromRegistry(base + "H", 0);
    placement.Maximized = ReadValueFromRegistry(base + "M", 0) != 0;
    return placement;
}

// The suffixes must match ReadPlacement's, or the next Load reads zeros.
void WritePlacement(const char* prefix, const SWindowPlacement& placement)
{
    const std::string base(prefix);
    WriteValueToRegistry(base + "L", placement.Left);
    WriteValueToRegistry(base + "T", placement.Top);
    WriteValueToRegistry(base + "W", placement.Width);
    WriteValueToRegistry(base + "H", placement.Height);
    WriteValueToRegistry(base + "M", placement.Maximized ? 1 : 0);
}

} // namespace

// The in-class values are not all the table's defaults: FieldFontSize starts at 0 where the table
// gives 12, and the text members start empty. The table's values come only from Load or
// ResetToDefaults.
CPrefs::CPrefs() = default;

CPrefs::~CPrefs() = default;

// The log is told the folder exactly as stored, so an empty folder sends the log to the current
// directory.
void CPrefs::SetBooksDirectory(const std::string& folder)
{
    m_BooksDirectory = folder;
    SetLogBooksDirectory(m_BooksDirectory);
}

// The field of an options member; the numbered rows pass their index.
#define LF_PREF(member) [](CPrefs& p, int) -> SPrefDescriptor::Field { return &p.member; }
// Both macros make captureless lambdas, which convert to the plain function pointer Member.
// LF_PREF ignores the index.
#define LF_PREF_AT(member) [](CPrefs& p, int i) -> SPrefDescriptor::Field { return &p.member[i]; }

// A function-local static, built once on first use and never changed afterwards. The addresses of
// its rows therefore stay valid for the whole run, which FindDescriptor's pointers and the
// getters' static references rely on. The row order is also the order of reading, writing and
// resetting.
const std::vector<SPrefDescriptor>& CPrefs::Descriptors()
{
    static const std::vector<SPrefDescriptor> table = []
    {
        using K = EPrefKind;
        using R = EPrefRange;
        std::vector<SPrefDescriptor> t;
        // The returned reference points into t and can dangle at the next emplace_back. Every
        // caller below uses it at once, before adding another row.
        auto add = [&t](std::string name, K kind, SPrefDescriptor::Field (*member)(CPrefs&, int),
                        std::int64_t defaultValue) -> SPrefDescriptor&
        {
            SPrefDescriptor& option = t.emplace_back();
            option.Name = std::move(name);
            option.Kind = kind;
            option.Member = member;
            option.Default = defaultValue;
            return option;
        };
        auto text = [&add](std::string name, SPrefDescriptor::Field (*member)(CPrefs&, int),
                           std::string defaultText) -> SPrefDescriptor&
        {
            SPrefDescriptor& option = add(std::move(name), K::Text, member, 0);
            option.DefaultText = std::move(defaultText);
            return option;
        };
        // Sets the out-of-range rule and its inclusive bounds on a row that was just added.
        auto range = [](SPrefDescriptor& option, R rule, std::int32_t low, std::int32_t high)
        {
            option.Range = rule;
            option.Low = low;
            option.High = high;
        };

        add("EnabledAutoUpdate", K::NonZeroFlag, LF_PREF(m_EnabledAutoUpdate), 1);
        add("HintDelayForLearnMode", K::Integer, LF_PREF(m_HintDelayForLearnMode), 1);
        add("DelayBeforeHintDelayForLearnMode", K::Integer, LF_PREF(m_DelayBeforeHintDelayForLearnMode), 1);
        text("AuthorId", LF_PREF(m_AuthorId), kDefaultAuthorId);
        // BooksDirectory must come before BackupDirectory. The backup folder's default is
        // m_BooksDirectory, which at that point already holds the loaded or reset books folder.
        SPrefDescriptor& books = text("BooksDirectory", LF_PREF(m_BooksDirectory), "");
        books.TextDefault = EPrefTextDefault::DefaultBooksFolder;
        books.Folder = true;
        SPrefDescriptor& backups = text("BackupDirectory", LF_PREF(m_BackupDirectory), "");
        backups.TextDefault = EPrefTextDefault::BooksDirectory;
        backups.Folder = true;
        // DefaultOnUse: a stored 7 is kept and written back as 7, but GetViewMode gives 0.
        range(add("ViewMode", K::SignedByte, LF_PREF(m_ViewMode), 0), R::DefaultOnUse, 0, 3);
        add("BackupAllow", K::EqualOneFlag, LF_PREF(m_BackupAllow), 1);
        add("BackupTime", K::Integer, LF_PREF(m_BackupTime), 5);
        // ClampOnLoad: a stored 80 is read as 50 and a stored -40 as -25. A value set while
        // running is kept until the next Load.
        range(add("MainFormFontSize", K::Integer, LF_PREF(m_MainFormFontSize), 0), R::ClampOnLoad,
              kMinMainFormFontSize, kMaxMainFormFontSize);
        text("FieldFontName", LF_PREF(m_FieldFontName), kDefaultFontName);
        add("FieldFontSize", K::Integer, LF_PREF(m_FieldFontSize), kDefaultFieldFontSize);
        add("FieldFontCharSet", K::Byte, LF_PREF(m_FieldFontCharSet), kDefaultFieldFontCharSet);
        add("FieldFontColor", K::Integer, LF_PREF(m_FieldFontColor), kDefaultFieldFontColor);
        add("FieldFontStyleBold", K::NonZeroFlag, LF_PREF(m_FieldFontStyleBold), 0);
        add("FieldFontStyleItalic", K::NonZeroFlag, LF_PREF(m_FieldFontStyleItalic), 0);
        add("FieldFontStyleUnderline", K::NonZeroFlag, LF_PREF(m_FieldFontStyleUnderline), 0);
        add("FieldFontStyleStrikeOut", K::NonZeroFlag, LF_PREF(m_FieldFontStyleStrikeOut), 0);
        add("EnableSkin", K::NonZeroFlag, LF_PREF(m_EnableSkin), 1);
        add("UseDefaultSkin", K::NonZeroFlag, LF_PREF(m_UseDefaultSkin), 1);
        text("ExternalSkinPath", LF_PREF(m_ExternalSkinPath), "");
        add("ShowListForReviewMode", K::EqualOneFlag, LF_PREF(m_ShowListForReviewMode), 0);
        add("ShowListForLearnMode", K::EqualOneFlag, LF_PREF(m_ShowListForLearnMode), 0);
        add("ShowListForEditMode", K::EqualOneFlag, LF_PREF(m_ShowListForEditMode), 1);
        range(add("QAX_TYPE_LEARN", K::SignedByte, LF_PREF(m_QAX_TYPE_LEARN), 0), R::DefaultOnUse, 0, 1);
        // The nine width rows are added one after another, named by the column number appended to
        // ListFormColWv4_7. GetListColumnWidth indexes them as one block, so no row may be
        // inserted inside this loop. A stored width of 0 or less loads as that column's default,
        // e.g. 400 for column 6.
        for (int column = 0; column < kListColumnCount; ++column)
        {
            SPrefDescriptor& width = add("ListFormColWv4_7" + lf::sys::NumberText(column), K::Integer,
                                         LF_PREF_AT(m_ListFormColWidths), kDefaultListColumnWidths[column]);
            width.Index = column;
            range(width, R::DefaultOnLoad, 1, INT32_MAX);
        }
        add("BookFilterEnable", K::EqualOneFlag, LF_PREF(m_BookList.FilterEnable), 0);
        add("BookSortEnable", K::EqualOneFlag, LF_PREF(m_BookList.SortEnable), 0);
        range(add("BookFilterFieldName", K::SignedByte, LF_PREF(m_BookList.FilterField), 0), R::DefaultOnUse,
              0, 2);
        range(add("BookFilterTimeLeft", K::SignedByte, LF_PREF(m_BookList.FilterPeriod), 0), R::DefaultOnUse,
              0, 10);
        range(add("BookSortFieldName", K::SignedByte, LF_PREF(m_BookList.SortField), 0), R::DefaultOnUse, 0,
              4);
        add("BookSortUp", K::EqualOneFlag, LF_PREF(m_BookList.SortUp), 1);
        range(add("ParserNumberingType", K::SignedByte, LF_PREF(m_ParserNumberingType),
                  kDefaultParserNumberingType),
              R::DefaultOnUse, 0, 1);
        range(add("ParserNumberingFormat", K::SignedByte, LF_PREF(m_ParserNumberingFormat),
                  kDefaultParserNumberingFormat),
              R::DefaultOnUse, 0, 2);
        add("ParserFeedbackExist", K::EqualOneFlag, LF_PREF(m_ParserFeedbackExist), 0);
        range(add("ParserFeedbackSeparator", K::SignedByte, LF_PREF(m_ParserFeedbackSeparator), 0),
              R::DefaultOnUse, 0, 3);
        add("ShowStandartToolbar", K::EqualOneFlag, LF_PREF(m_ShowStandartToolbar), 1);
        add("ShowFormatingToolbar", K::EqualOneFlag, LF_PREF(m_ShowFormatingToolbar), 1);
        add("MoveToTrusShowAskMsg", K::EqualOneFlag, LF_PREF(m_MoveToTrusShowAskMsg), 0);
        // The display and the path of one book button are read and written one after the other.
        for (int book = 0; book < kBookButtonCount; ++book)
        {
            // Each row's Index is set on the returned reference before the next text call.
            text("BooksDisplay_Unit_0_Book_" + lf::sys::NumberText(book), LF_PREF_AT(m_BooksDisplay), "")
                .Index = book;
            text("BooksPath_Unit_0_Book_" + lf::sys::NumberText(book), LF_PREF_AT(m_BooksPath), "").Index =
                book;
        }
        return t;
    }();
    return table;
}

#undef LF_PREF
#undef LF_PREF_AT

// A linear, case-sensitive scan over the whole table. The getters keep their result in function
// statics, so each name is looked up once per run.
const SPrefDescriptor* CPrefs::FindDescriptor(std::string_view name)
{
    for (const SPrefDescriptor& option : Descriptors())
        if (option.Name == name)
            return &option;
    return nullptr;
}

// Any and ClampOnLoad rows pass the value through untouched. For DefaultOnLoad rows the check
// still matters, because a value set while running is not checked. Example: a
// ParserNumberingFormat of 5 gives 0.
int CPrefs::Checked(const SPrefDescriptor& option, int value)
{
    const bool checkedOnUse =
        option.Range == EPrefRange::DefaultOnUse || option.Range == EPrefRange::DefaultOnLoad;
    return !checkedOnUse || InRange(value, option) ? value : static_cast<int>(option.Default);
}

// The BooksDirectory case returns the current member. ResetToDefaults therefore resets
// BackupDirectory to the books folder it has just reset, following the table order.
std::string CPrefs::DefaultText(const SPrefDescriptor& option) const
{
    switch (option.TextDefault)
    {
    case EPrefTextDefault::DefaultBooksFolder:
        return GetDefaultBooksFolder();
    case EPrefTextDefault::BooksDirectory:
        return m_BooksDirectory;
    case EPrefTextDefault::Fixed:
        break;
    }
    return option.DefaultText;
}

// The member is recognised by its address, so only the books folder goes through SetBooksDirectory
// and the log.
void CPrefs::SetText(std::string* member, std::string text)
{
    if (member == &m_BooksDirectory)
        SetBooksDirectory(text); // the log follows the books folder
    else
        *member = std::move(text);
}

// Non-text rows go through the same StoredDefault and SetFromStored path as a value missing from
// the store. A reset therefore gives exactly what Load would give from an empty store, e.g. a flag
// with Default 1 becomes true.
void CPrefs::ResetToDefault(const SPrefDescriptor& option)
{
    const SPrefDescriptor::Field field = option.FieldOf(*this);
    if (std::string* const* member = std::get_if<std::string*>(&field))
        SetText(*member, DefaultText(option));
    else
        SetFromStored(option, field, StoredDefault(option));
}

void CPrefs::ResetToDefaults()
{
    for (const SPrefDescriptor& option : Descriptors())
        ResetToDefault(option);
}

// PrefsVersion is read before the options and is 0 when absent, so a first run takes the default
// placements.
bool CPrefs::Load()
{
    const std::int32_t prefsVersion = ReadValueFromRegistry("PrefsVersion", 0);

    for (const SPrefDescriptor& option : Descriptors())
    {
        const SPrefDescriptor::Field field = option.FieldOf(*this);
        if (std::string* const* member = std::get_if<std::string*>(&field))
        {
            // When the store has no value, the default text is used: for BooksDirectory the
            // default books folder, for BackupDirectory the books folder just loaded.
            SetText(*member, ReadValueFromRegistry2(option.Name, DefaultText(option)));
            if (option.Folder)
                CreateMissingFolder(**member);
            continue;
        }
        // A missing value reads as the default in its stored form. std::clamp needs Low no greater
        // than High, which holds for every ClampOnLoad row in the table. DefaultOnUse rows are
        // left as stored here.
        std::int32_t stored = ReadValueFromRegistry(option.Name, StoredDefault(option));
        if (option.Range == EPrefRange::ClampOnLoad)
            stored = std::clamp(stored, option.Low, option.High);
        else if (option.Range == EPrefRange::DefaultOnLoad && !InRange(stored, option))
            stored = StoredDefault(option);
        SetFromStored(option, field, stored);
    }

    // Placements come last. SetWorkArea and SetOtherScreenAreas must be called before Load,
    // because the placements are judged against those areas.
    LoadPlacements(prefsVersion);
    return true;
}

// Width and Height here exclude the frame, so each outer edge adds frame.Width or frame.Height.
// Example: area 1920 wide, frame 16, listMinWidth 300 and a main Width of 1600. listRoom is
// min(316, 960) = 316 and mainOuter is min(1616, 1604) = 1604. The main window gets Width 1588 at
// the left, and the list gets Left + 1604 with Width 300.
void PlaceSideBySide(SWindowPlacement& main, SWindowPlacement& list, const SWorkArea& area,
                     SFrameExtent frame, std::int32_t listMinWidth)
{
    const SWindowPlacement fittedMain = FitIntoWorkArea(main, area, frame);
    const SWindowPlacement fittedList = FitIntoWorkArea(list, area, frame);
    const auto outerRight = [&](const SWindowPlacement& p)
    { return std::int64_t{p.Left} + p.Width + frame.Width; };
    const auto outerBottom = [&](const SWindowPlacement& p)
    { return std::int64_t{p.Top} + p.Height + frame.Height; };
    const bool apart = outerRight(fittedMain) <= fittedList.Left ||
                       outerRight(fittedList) <= fittedMain.Left ||
                       outerBottom(fittedMain) <= fittedList.Top || outerBottom(fittedList) <= fittedMain.Top;
    // The windows are left alone only when fitting changed neither of them and their outer
    // rectangles do not overlap.
    if (fittedMain == main && fittedList == list && apart)
        return;
    const std::int32_t listRoom = std::min(listMinWidth + frame.Width, area.Width / 2);
    const std::int32_t mainOuter = std::max(1, std::min(main.Width + frame.Width, area.Width - listRoom));
    main = FitIntoWorkArea({area.Left, area.Top, mainOuter - frame.Width, area.Height, main.Maximized}, area,
                           frame);
    list = FitIntoWorkArea(
        {area.Left + mainOuter, area.Top, area.Width - mainOuter - frame.Width, area.Height, list.Maximized},
        area, frame);
}

// Worked widths: on a 1920-wide area halfWidth is min(700, 1440) = 700 and the list is 1220 wide.
// At 1000 it is min(560, 750) = 560. At 600 it is min(560, 450) = 450, leaving the list 150, a
// quarter.
void CPrefs::DefaultPlacements(const SWorkArea& area, SWindowPlacement& mainAlone,
                               SWindowPlacement& mainBeside, SWindowPlacement& list)
{
    // The main window keeps its smallest width beside the list where the area allows; on a narrow area
    // (a small screen at a large scale) the list keeps a quarter of it, never a width of nothing.
    const std::int32_t halfWidth =
        std::min(std::clamp<std::int32_t>(area.Width / 2, 560, 700), area.Width - area.Width / 4);
    mainAlone = {area.Left, area.Top, area.Width, area.Height, false};
    mainBeside = {area.Left, area.Top, halfWidth, area.Height, false};
    list = {area.Left + halfWidth, area.Top, area.Width - halfWidth, area.Height, false};
}

void CPrefs::LoadPlacements(std::int32_t prefsVersion)
{
    // The defaults array follows the order of placements: main alone, main beside the list, list.
    SWindowPlacement defaults[3];
    DefaultPlacements(m_WorkArea, defaults[0], defaults[1], defaults[2]);
    SWindowPlacement* placements[3] = {&m_MainFormPlacement, &m_MainFormExtPlacement, &m_ListFormPlacement};

    // Stores of version 2 or older, or with no version at all, ignore any saved placements and
    // start with the list window hidden.
    if (prefsVersion <= 2)
    {
        for (int i = 0; i < 3; ++i)
            *placements[i] = defaults[i];
        m_ListFormVisible = false;
        return;
    }
    // The work-area size written by SavePlacements; 0 when absent, which turns off the shrink
    // test.
    const std::int32_t screenWidth = ReadValueFromRegistry("ScreenWidth", 0);
    const std::int32_t screenHeight = ReadValueFromRegistry("ScreenHeight", 0);
    m_MainFormPlacement = ReadPlacement("MainForm");
    m_MainFormExtPlacement = ReadPlacement("MainFormExt");
    m_ListFormPlacement = ReadPlacement("ListForm");
    m_ListFormVisible = ReadValueFromRegistry("ListFormVisible", 0) != 0;

    // Saved on a larger screen: nothing of the old layout can be trusted.
    const bool screenShrank = (screenWidth > 0 && m_WorkArea.Width < screenWidth) ||
                              (screenHeight > 0 && m_WorkArea.Height < screenHeight);
    for (int i = 0; i < 3; ++i)
    {
        // A placement on the primary screen must fit it. One that lies on another screen of the desktop (a
        // list window moved beside the main window's screen) stays there: the window is moved and shrunk
        // into that screen when it opens, as every window is.
        const bool kept =
            FitsWorkArea(*placements[i], m_WorkArea) ||
            std::any_of(m_OtherScreenAreas.begin(), m_OtherScreenAreas.end(),
                        [&](const SWorkArea& area) { return LiesOnWorkArea(*placements[i], area); });
        // A shrink in either dimension resets all three placements. Example: saved on a 1920-wide
        // area and opened on a 1366-wide one gives all three defaults.
        if (!screenShrank && kept)
            continue;
        // The list window's visible flag is its own option and stays as it was read.
        *placements[i] = defaults[i];
    }
}

// PrefsVersion is 4, so the next Load reads the placements back instead of taking the defaults.
bool CPrefs::Save()
{
    WriteValueToRegistry("PrefsVersion", kPrefsVersion);
    WriteValueToRegistry("MajorVersion", 4);
    WriteValueToRegistry("MinorVersion", 9);
    WriteValueToRegistry("BuildVersion", 610);

    for (const SPrefDescriptor& option : Descriptors())
    {
        const SPrefDescriptor::Field field = option.FieldOf(*this);
        // Text rows are written as strings; every other row is written as the int32 from
        // StoredValue.
        if (std::string* const* member = std::get_if<std::string*>(&field))
            WriteValueToRegistry2(option.Name, **member);
        else
            WriteValueToRegistry(option.Name, StoredValue(field));
    }

    SavePlacements();
    return true;
}

// The work-area size saved here is what LoadPlacements compares against to detect a smaller
// screen.
void CPrefs::SavePlacements()
{
    WriteValueToRegistry("ScreenWidth", m_WorkArea.Width);
    WriteValueToRegistry("ScreenHeight", m_WorkArea.Height);
    WritePlacement("MainForm", m_MainFormPlacement);
    WritePlacement("MainFormExt", m_MainFormExtPlacement);
    WritePlacement("ListForm", m_ListFormPlacement);
    WriteValueToRegistry("ListFormVisible", m_ListFormVisible ? 1 : 0);
}

int CPrefs::GetViewMode() const
{
    // The reference stays valid for the whole run because the table is built once and never
    // changed.
    static const SPrefDescriptor& option = Option("ViewMode");
    return Checked(option, m_ViewMode);
}

int CPrefs::GetQaxTypeLearn() const
{
    static const SPrefDescriptor& option = Option("QAX_TYPE_LEARN");
    return Checked(option, m_QAX_TYPE_LEARN);
}

int CPrefs::GetParserNumberingType() const
{
    static const SPrefDescriptor& option = Option("ParserNumberingType");
    return Checked(option, m_ParserNumberingType);
}

int CPrefs::GetParserNumberingFormat() const
{
    static const SPrefDescriptor& option = Option("ParserNumberingFormat");
    return Checked(option, m_ParserNumberingFormat);
}

int CPrefs::GetParserFeedbackSeparator() const
{
    static const SPrefDescriptor& option = Option("ParserFeedbackSeparator");
    return Checked(option, m_ParserFeedbackSeparator);
}

// PrintPhase is not in the table, so it is checked by hand: anything outside 0..3 gives 0, Test.
int CPrefs::GetPrintPhase() const
{
    return m_PrintPhase >= 0 && m_PrintPhase <= 3 ? m_PrintPhase : 0;
}

int CPrefs::GetBookFilterField() const
{
    static const SPrefDescriptor& option = Option("BookFilterFieldName");
    return Checked(option, m_BookList.FilterField);
}

int CPrefs::GetBookFilterPeriod() const
{
    static const SPrefDescriptor& option = Option("BookFilterTimeLeft");
    return Checked(option, m_BookList.FilterPeriod);
}

int CPrefs::GetBookSortField() const
{
    static const SPrefDescriptor& option = Option("BookSortFieldName");
    return Checked(option, m_BookList.SortField);
}

int CPrefs::GetListColumnWidth(int column) const
{
    if (column < 0 || column >= kListColumnCount)
        return 0;
    // The nine widths follow one another in the table.
    static const SPrefDescriptor* const first = &Option("ListFormColWv4_70");
    // Pointer arithmetic over the vector's contiguous rows: first[6] is the row for
    // ListFormColWv4_76. A stored width of -5 for column 6 gives 400.
    return Checked(first[column], m_ListFormColWidths[column]);
}

int CPrefs::GetHintStepMilliseconds() const
{
    // Example: a count of 3 gives a 300 ms hint step.
    return TimerInterval(m_HintDelayForLearnMode, 100);
}

int CPrefs::GetHintDelayMilliseconds() const
{
    return TimerInterval(m_DelayBeforeHintDelayForLearnMode, 1000);
}

int CPrefs::GetBackupIntervalMilliseconds() const
{
    // With BackupAllow off, the result is 0 whatever BackupTime holds. The default of 5 minutes
    // gives 300000 ms.
    return m_BackupAllow ? TimerInterval(m_BackupTime, 60000) : 0;
}
