/*
 * Tests the options object CPrefs against a store that the fixture points at a scratch
 * configuration folder of its own. Most tests construct an object, call Load, optionally change
 * members, call Save, and then inspect either the object or the raw stored values through the
 * registry helpers. The generic tests walk the table of option descriptors. ValueOf and
 * SetOtherValue visit each descriptor's member pointer by its type, so one loop covers every
 * option whatever its kind. The placement tests either call the free fitting functions directly or
 * set a work area before Load, which makes Load check the stored placements against that area.
 */
#include "model/support/Prefs.h"
#include "model/support/Log.h"
#include "model/support/Registry.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace
{

using lf::test::PrintTo;

namespace fs = std::filesystem;
using lf::test::FakeSystem;
using lf::test::TempDir;

// Every test gets an empty store of its own, a documents folder and a program folder under a scratch folder.
class PrefsTest : public ::testing::Test
{
protected:
    // Points the configuration variable at this test's scratch folder before any CPrefs exists,
    // which is how each test starts from an empty store. It also lays out the documents and
    // program folders that the fake system reports.
    PrefsTest()
    {
        // Kept so the destructor can put the variable back for the tests that follow.
        m_oldConfig = std::getenv("LERNFOLD_CONFIG_DIR");
        setenv("LERNFOLD_CONFIG_DIR", m_config.path().c_str(), 1);
        // Both folders must exist on disk, not only in the fake system, because Load creates the
        // default books folder under the documents folder.
        fs::create_directories(m_root.path() / "docs");
        fs::create_directories(m_root.path() / "prog");
        // The trailing slash matters: DefaultBooks and the tests join paths onto this folder by
        // plain concatenation.
        m_system.documentsFolder = m_root.folder() + "docs/";
        m_system.programPath = m_root.file("prog/lernfold");
    }

    ~PrefsTest() override
    {
        // Load and SetBooksDirectory point the log into this test's scratch folder, which
        // disappears with the TempDir. Clearing it keeps later tests from writing their log there.
        SetLogBooksDirectory("");
        setenv("LERNFOLD_CONFIG_DIR", m_oldConfig.c_str(), 1);
    }

    // The books folder that Load falls back to and creates when none is stored. It always lies
    // under the fake documents folder, so with a root of "/tmp/r/" it begins with "/tmp/r/docs/".
    std::string DefaultBooks() const { return m_root.folder() + "docs/Korvanta/Lernfold/Books/"; }

    // Holds the store, which the constructor's environment variable points at.
    TempDir m_config;
    // Holds the docs and prog folders and any folders the tests create.
    TempDir m_root;
    FakeSystem m_system;
    std::string m_oldConfig;
};

// --- Defaults on an empty store, and the names they are written under ---

struct DefaultCase
{
    // Also used as the generated test name, so a failing case shows which stored value it
    // concerns.
    const char* name; // registry value name
    // Widened to long long so that bool, byte, signed and unsigned members all compare against one
    // type of expected value.
    std::function<long long(const CPrefs&)> get;
    long long expected;
};

// Runs EmptyStoreGivesDefaultAndSaveWritesIt once per DefaultCase listed in the Options
// instantiation below.
class PrefsDefaultsTest : public PrefsTest, public ::testing::WithParamInterface<DefaultCase>
{
};

TEST_P(PrefsDefaultsTest, EmptyStoreGivesDefaultAndSaveWritesIt)
{
    // Reads the default from a freshly loaded object, then checks that Save writes the same number
    // under the case's name.
    const DefaultCase& c = GetParam();
    CPrefs prefs;
    ASSERT_TRUE(prefs.Load());
    EXPECT_EQ(c.get(prefs), c.expected) << c.name;
    ASSERT_TRUE(prefs.Save());
    // The fallback INT_MIN + 7 is not a default of any case, so a value Save failed to write shows
    // up as a mismatch. The cast matches the store's 32-bit signed values: 0x80000008 becomes
    // -2147483640 on both sides of the comparison.
    EXPECT_EQ(ReadValueFromRegistry(c.name, INT_MIN + 7), static_cast<std::int32_t>(c.expected)) << c.name;
}

// Expands textually into a getter lambda, so the argument may be a field, an array element or a
// method call such as GetMainFormFontSize().
#define LF_MEMBER(member) [](const CPrefs& p) -> long long { return p.member; }
// The question style as the windows read it, by its stored number.
#define LF_STYLE [](const CPrefs& p) -> long long { return ToNumber(p.GetQuestionStyle()); }

// Each case is named after its value name, so every stored name gets its own test.
INSTANTIATE_TEST_SUITE_P(
    Options, PrefsDefaultsTest,
    ::testing::Values(DefaultCase{"EnabledAutoUpdate", LF_MEMBER(m_EnabledAutoUpdate), 1},
                      DefaultCase{"HintDelayForLearnMode", LF_MEMBER(m_HintDelayForLearnMode), 1},
                      DefaultCase{"DelayBeforeHintDelayForLearnMode",
                                  LF_MEMBER(m_DelayBeforeHintDelayForLearnMode), 1},
                      DefaultCase{"ViewMode", LF_MEMBER(m_ViewMode), 0},
                      DefaultCase{"BackupAllow", LF_MEMBER(m_BackupAllow), 1},
                      DefaultCase{"BackupTime", LF_MEMBER(m_BackupTime), 5},
                      DefaultCase{"MainFormFontSize", LF_MEMBER(GetMainFormFontSize()), 0},
                      DefaultCase{"FieldFontSize", LF_MEMBER(m_FieldFontSize), 12},
                      DefaultCase{"FieldFontCharSet", LF_MEMBER(m_FieldFontCharSet), 1},
                      DefaultCase{"FieldFontColor", LF_MEMBER(m_FieldFontColor), 0x80000008LL},
                      DefaultCase{"FieldFontStyleBold", LF_MEMBER(m_FieldFontStyleBold), 0},
                      DefaultCase{"FieldFontStyleItalic", LF_MEMBER(m_FieldFontStyleItalic), 0},
                      DefaultCase{"FieldFontStyleUnderline", LF_MEMBER(m_FieldFontStyleUnderline), 0},
                      DefaultCase{"FieldFontStyleStrikeOut", LF_MEMBER(m_FieldFontStyleStrikeOut), 0},
                      DefaultCase{"EnableSkin", LF_MEMBER(m_EnableSkin), 1},
                      DefaultCase{"UseDefaultSkin", LF_MEMBER(m_UseDefaultSkin), 1},
                      DefaultCase{"ShowListForReviewMode", LF_MEMBER(m_ShowListForReviewMode), 0},
                      DefaultCase{"ShowListForLearnMode", LF_MEMBER(m_ShowListForLearnMode), 0},
                      DefaultCase{"ShowListForEditMode", LF_MEMBER(m_ShowListForEditMode), 1},
                      DefaultCase{"QAX_TYPE_LEARN", LF_MEMBER(m_QAX_TYPE_LEARN), 0},
                      DefaultCase{"ListFormColWv4_70", LF_MEMBER(m_ListFormColWidths[0]), 40},
                      DefaultCase{"ListFormColWv4_71", LF_MEMBER(m_ListFormColWidths[1]), 30},
                      DefaultCase{"ListFormColWv4_72", LF_MEMBER(m_ListFormColWidths[2]), 100},
                      DefaultCase{"ListFormColWv4_73", LF_MEMBER(m_ListFormColWidths[3]), 50},
                      DefaultCase{"ListFormColWv4_74", LF_MEMBER(m_ListFormColWidths[4]), 30},
                      DefaultCase{"ListFormColWv4_75", LF_MEMBER(m_ListFormColWidths[5]), 150},
                      DefaultCase{"ListFormColWv4_76", LF_MEMBER(m_ListFormColWidths[6]), 400},
                      DefaultCase{"ListFormColWv4_77", LF_MEMBER(m_ListFormColWidths[7]), 200},
                      DefaultCase{"ListFormColWv4_78", LF_MEMBER(m_ListFormColWidths[8]), 500},
                      DefaultCase{"BookFilterEnable", LF_MEMBER(m_BookList.FilterEnable), 0},
                      DefaultCase{"BookSortEnable", LF_MEMBER(m_BookList.SortEnable), 0},
                      DefaultCase{"BookFilterFieldName", LF_MEMBER(m_BookList.FilterField), 0},
                      DefaultCase{"BookFilterTimeLeft", LF_MEMBER(m_BookList.FilterPeriod), 0},
                      DefaultCase{"BookSortFieldName", LF_MEMBER(m_BookList.SortField), 0},
                      DefaultCase{"BookSortUp", LF_MEMBER(m_BookList.SortUp), 1},
                      DefaultCase{"ParserNumberingType", LF_MEMBER(m_ParserNumberingType), 1},
                      DefaultCase{"ParserNumberingFormat", LF_MEMBER(m_ParserNumberingFormat), 0},
                      DefaultCase{"ParserFeedbackExist", LF_MEMBER(m_ParserFeedbackExist), 0},
                      DefaultCase{"ParserFeedbackSeparator", LF_MEMBER(m_ParserFeedbackSeparator), 0},
                      DefaultCase{"ShowStandartToolbar", LF_MEMBER(m_ShowStandartToolbar), 1},
                      DefaultCase{"ShowFormatingToolbar", LF_MEMBER(m_ShowFormatingToolbar), 1},
                      DefaultCase{"MoveToTrusShowAskMsg", LF_MEMBER(m_MoveToTrusShowAskMsg), 0},
                      DefaultCase{"ListFormVisible", LF_MEMBER(m_ListFormVisible), 0}),
    [](const ::testing::TestParamInfo<DefaultCase>& info) { return std::string(info.param.name); });

// Text options and the books folder: Load fills in the texts, creates the default books folder on
// disk, and Save writes the texts and the version numbers. The placement tests later read those
// version numbers back.
TEST_F(PrefsTest, EmptyStoreGivesTextDefaultsAndCreatesTheBooksFolder)
{
    CPrefs prefs;
    ASSERT_TRUE(prefs.Load());
    EXPECT_EQ(prefs.m_AuthorId, "Lernfold for Windows");
    EXPECT_EQ(prefs.m_FieldFontName, "Arial");
    EXPECT_EQ(prefs.m_ExternalSkinPath, "");
    // The backup folder defaults to the same books folder.
    EXPECT_EQ(prefs.GetBooksDirectory(), DefaultBooks());
    EXPECT_EQ(prefs.m_BackupDirectory, DefaultBooks());
    EXPECT_TRUE(fs::is_directory(DefaultBooks()));
    // Every book button starts with an empty label and an empty path.
    for (int book = 0; book < CPrefs::kBookButtonCount; ++book)
    {
        EXPECT_EQ(prefs.m_BooksDisplay[book], "");
        EXPECT_EQ(prefs.m_BooksPath[book], "");
    }
    ASSERT_TRUE(prefs.Save());
    // The fallback "?" tells a missing value apart from an empty one.
    EXPECT_EQ(ReadValueFromRegistry2("AuthorId", "?"), "Lernfold for Windows");
    EXPECT_EQ(ReadValueFromRegistry2("BooksDirectory", "?"), DefaultBooks());
    // Display and path names carry the button's index at the end, as in Book_10 and Book_0.
    EXPECT_EQ(ReadValueFromRegistry2("BooksDisplay_Unit_0_Book_10", "?"), "");
    EXPECT_EQ(ReadValueFromRegistry2("BooksPath_Unit_0_Book_0", "?"), "");
    // The placement tests store 2 and 4 under this name to tell an old store from a current one.
    EXPECT_EQ(ReadValueFromRegistry("PrefsVersion", 0), 4);
    EXPECT_EQ(ReadValueFromRegistry("MajorVersion", 0), 4);
    EXPECT_EQ(ReadValueFromRegistry("MinorVersion", 0), 9);
    EXPECT_EQ(ReadValueFromRegistry("BuildVersion", 0), 610);
}

// --- Stored values out of range ---

struct StoredCase
{
    // Needed as the test name because several cases share one stored name, such as the ViewMode
    // cases.
    const char* label;
    const char* name;
    // The raw 32-bit value written to the store before Load.
    std::int32_t stored;
    std::function<long long(const CPrefs&)> get;
    long long expected;
};

class PrefsStoredValueTest : public PrefsTest, public ::testing::WithParamInterface<StoredCase>
{
};

// Writes one raw value, loads it, and reads it through the member or getter its consumers use.
// Load's result is not checked here; only the value read matters.
TEST_P(PrefsStoredValueTest, ReadsAsItsConsumersNeedIt)
{
    const StoredCase& c = GetParam();
    WriteValueToRegistry(c.name, c.stored);
    CPrefs prefs;
    prefs.Load();
    EXPECT_EQ(c.get(prefs), c.expected);
}

// Worked cases. A signed byte keeps the low byte, so 200 reads as 200 - 256 = -56. An unsigned
// byte reads 0x1FF as 255, and 256 as a numbering type becomes 0. BackupTime is in minutes, so 5
// gives 5 * 60000 = 300000 ms, and INT_MAX saturates instead of wrapping. The hint step is in
// tenths of a second (3 gives 300 ms), and the hint delay is in seconds (2 gives 2000 ms).
INSTANTIATE_TEST_SUITE_P(
    Values, PrefsStoredValueTest,
    ::testing::Values(
        StoredCase{"FontSizeLimitedBelow", "MainFormFontSize", -40, LF_MEMBER(GetMainFormFontSize()), -25},
        StoredCase{"FontSizeLimitedAbove", "MainFormFontSize", 80, LF_MEMBER(GetMainFormFontSize()), 50},
        StoredCase{"FontSizeInRange", "MainFormFontSize", -7, LF_MEMBER(GetMainFormFontSize()), -7},
        StoredCase{"EqualOneFlagTwoIsOff", "BackupAllow", 2, LF_MEMBER(m_BackupAllow), 0},
        StoredCase{"EqualOneFlagOneIsOn", "ShowListForReviewMode", 1, LF_MEMBER(m_ShowListForReviewMode), 1},
        StoredCase{"NonZeroFlagTwoIsOn", "EnableSkin", 2, LF_MEMBER(m_EnableSkin), 1},
        StoredCase{"NonZeroFlagZeroIsOff", "EnabledAutoUpdate", 0, LF_MEMBER(m_EnabledAutoUpdate), 0},
        StoredCase{"ZeroWidthKeepsDefault", "ListFormColWv4_72", 0, LF_MEMBER(m_ListFormColWidths[2]), 100},
        StoredCase{"NegativeWidthKeepsDefault", "ListFormColWv4_78", -3, LF_MEMBER(GetListColumnWidth(8)),
                   500},
        StoredCase{"PositiveWidthTaken", "ListFormColWv4_70", 77, LF_MEMBER(GetListColumnWidth(0)), 77},
        StoredCase{"SignedByteKeepsLowByte", "ViewMode", 200, LF_MEMBER(m_ViewMode), -56},
        StoredCase{"ViewModeOutOfRangeIsDefault", "ViewMode", 200, LF_MEMBER(GetViewMode()), 0},
        StoredCase{"ViewModeInRange", "ViewMode", 3, LF_MEMBER(GetViewMode()), 3},
        StoredCase{"QuestionStyleOutOfRangeIsFlashcard", "ViewMode", 200, LF_STYLE,
                   ToNumber(EQuestionStyle::Flashcard)},
        StoredCase{"QuestionStyleMultipleChoice", "ViewMode", 2, LF_STYLE,
                   ToNumber(EQuestionStyle::MultipleChoice)},
        StoredCase{"QuestionStyleMoodle", "ViewMode", 3, LF_STYLE, ToNumber(EQuestionStyle::Moodle)},
        StoredCase{"QuestionFormatOutOfRange", "QAX_TYPE_LEARN", 2, LF_MEMBER(GetQaxTypeLearn()), 0},
        StoredCase{"NumberingTypeLowByte", "ParserNumberingType", 256, LF_MEMBER(GetParserNumberingType()),
                   0},
        StoredCase{"NumberingTypeOutOfRange", "ParserNumberingType", 9, LF_MEMBER(GetParserNumberingType()),
                   1},
        StoredCase{"NumberingFormatOutOfRange", "ParserNumberingFormat", 3,
                   LF_MEMBER(GetParserNumberingFormat()), 0},
        StoredCase{"FeedbackSeparatorOutOfRange", "ParserFeedbackSeparator", -1,
                   LF_MEMBER(GetParserFeedbackSeparator()), 0},
        StoredCase{"FilterFieldOutOfRange", "BookFilterFieldName", 3, LF_MEMBER(GetBookFilterField()), 0},
        StoredCase{"FilterPeriodLast", "BookFilterTimeLeft", 10, LF_MEMBER(GetBookFilterPeriod()), 10},
        StoredCase{"FilterPeriodOutOfRange", "BookFilterTimeLeft", 11, LF_MEMBER(GetBookFilterPeriod()), 0},
        StoredCase{"SortFieldOutOfRange", "BookSortFieldName", 5, LF_MEMBER(GetBookSortField()), 0},
        StoredCase{"UnsignedByteKeepsLowByte", "FieldFontCharSet", 0x1FF, LF_MEMBER(m_FieldFontCharSet), 255},
        StoredCase{"BackupTimeZeroIsOff", "BackupTime", 0, LF_MEMBER(GetBackupIntervalMilliseconds()), 0},
        StoredCase{"BackupTimeNegativeIsOff", "BackupTime", -5, LF_MEMBER(GetBackupIntervalMilliseconds()),
                   0},
        StoredCase{"BackupTimeInMinutes", "BackupTime", 5, LF_MEMBER(GetBackupIntervalMilliseconds()),
                   300000},
        StoredCase{"BackupTimeSaturates", "BackupTime", INT_MAX, LF_MEMBER(GetBackupIntervalMilliseconds()),
                   INT_MAX},
        StoredCase{"BackupsNotAllowedAreOff", "BackupAllow", 0, LF_MEMBER(GetBackupIntervalMilliseconds()),
                   0},
        StoredCase{"HintStepZeroIsOff", "HintDelayForLearnMode", 0, LF_MEMBER(GetHintStepMilliseconds()), 0},
        StoredCase{"HintStepInTenths", "HintDelayForLearnMode", 3, LF_MEMBER(GetHintStepMilliseconds()), 300},
        StoredCase{"HintDelayNegativeIsOff", "DelayBeforeHintDelayForLearnMode", -1,
                   LF_MEMBER(GetHintDelayMilliseconds()), 0},
        StoredCase{"HintDelayInSeconds", "DelayBeforeHintDelayForLearnMode", 2,
                   LF_MEMBER(GetHintDelayMilliseconds()), 2000}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.label); });

// The signed byte is written back as its sign-extended value -56, while the unsigned byte keeps
// 200. Both are read back from the same stored 200.
TEST_F(PrefsTest, SignedBytesAreWrittenBackSignExtended)
{
    WriteValueToRegistry("ViewMode", 200);
    WriteValueToRegistry("FieldFontCharSet", 200);
    CPrefs prefs;
    prefs.Load();
    prefs.Save();
    EXPECT_EQ(ReadValueFromRegistry("ViewMode", 0), -56);
    EXPECT_EQ(ReadValueFromRegistry("FieldFontCharSet", 0), 200);
}

// Changes options of every kind, saves, and checks that a new object loads the changed values.
TEST_F(PrefsTest, EverythingSavedComesBack)
{
    {
        CPrefs prefs;
        prefs.Load();
        prefs.m_AuthorId = "Ana";
        prefs.m_FieldFontName = "DejaVu Sans";
        prefs.m_ExternalSkinPath = "/skins/blue.ssk";
        prefs.m_HintDelayForLearnMode = 7;
        prefs.m_FieldFontColor = 0x0000FF;
        prefs.m_FieldFontStyleItalic = true;
        prefs.m_ShowListForEditMode = false;
        prefs.m_ListFormColWidths[4] = 66;
        prefs.m_BookList.SortEnable = true;
        prefs.m_BookList.FilterPeriod = 9;
        prefs.m_ParserNumberingFormat = 2;
        prefs.m_MoveToTrusShowAskMsg = true;
        prefs.m_BooksDisplay[10] = "Biology";
        prefs.m_BooksPath[10] = "/books/Bio.lnf";
        prefs.SetMainFormFontSize(99); // kept as set; limited when read back
        prefs.m_PrintPhase = 2;        // for this run only
        // The object goes out of scope after saving, so the second object can only see what Save
        // wrote to the store.
        prefs.Save();
    }
    CPrefs prefs;
    prefs.Load();
    EXPECT_EQ(prefs.m_AuthorId, "Ana");
    EXPECT_EQ(prefs.m_FieldFontName, "DejaVu Sans");
    EXPECT_EQ(prefs.m_ExternalSkinPath, "/skins/blue.ssk");
    EXPECT_EQ(prefs.m_HintDelayForLearnMode, 7);
    EXPECT_EQ(prefs.m_FieldFontColor, 0x0000FFu);
    EXPECT_TRUE(prefs.m_FieldFontStyleItalic);
    EXPECT_FALSE(prefs.m_ShowListForEditMode);
    EXPECT_EQ(prefs.m_ListFormColWidths[4], 66);
    EXPECT_TRUE(prefs.m_BookList.SortEnable);
    EXPECT_EQ(prefs.m_BookList.FilterPeriod, 9);
    EXPECT_EQ(prefs.m_ParserNumberingFormat, 2);
    EXPECT_TRUE(prefs.m_MoveToTrusShowAskMsg);
    EXPECT_EQ(prefs.m_BooksDisplay[10], "Biology");
    EXPECT_EQ(prefs.m_BooksPath[10], "/books/Bio.lnf");
    // The 99 set before saving is kept in the store but limited to 50 when read, as in the
    // FontSizeLimitedAbove case.
    EXPECT_EQ(prefs.GetMainFormFontSize(), 50);
    // Back at 0 because this member is never stored.
    EXPECT_EQ(prefs.m_PrintPhase, 0);
}

// These two flags have no descriptor. ResetToDefaults leaves them alone, and Save does not store
// them, so a new object starts with both false.
TEST_F(PrefsTest, RunOnlyFlagsAreNeitherStoredNorReset)
{
    // The media-folder warning is asked again in every run, and the list window's activity is a state of
    // the running windows: neither is a row of the stored options.
    for (const char* name :
         {"m_IgnoreMediaFolderWarning", "IgnoreMediaFolderWarning", "m_bListFormActive", "ListFormActive"})
        EXPECT_EQ(CPrefs::FindDescriptor(name), nullptr) << name;
    {
        CPrefs prefs;
        prefs.Load();
        prefs.m_IgnoreMediaFolderWarning = true;
        prefs.m_bListFormActive = true;
        // Resetting touches only the options in the table, so both flags stay true.
        prefs.ResetToDefaults();
        EXPECT_TRUE(prefs.m_IgnoreMediaFolderWarning);
        EXPECT_TRUE(prefs.m_bListFormActive);
        prefs.Save();
    }
    CPrefs prefs;
    prefs.Load();
    // Save did not store the true values, so a fresh Load gives false.
    EXPECT_FALSE(prefs.m_IgnoreMediaFolderWarning);
    EXPECT_FALSE(prefs.m_bListFormActive);
}

// --- The table of options ---

// The value of an option's member as text, for comparing two objects and for messages.
std::string ValueOf(const SPrefDescriptor& option, CPrefs& prefs)
{
    // Texts are quoted so they can be told apart from numbers in comparisons and messages, and an
    // empty text still shows as "". Numbers are widened to long long, so a byte prints as a number
    // and a bool prints as 0 or 1.
    return std::visit(
        [](auto* member) -> std::string
        {
            if constexpr (std::is_same_v<std::remove_pointer_t<decltype(member)>, std::string>)
                return '"' + *member + '"';
            else
                return std::to_string(static_cast<long long>(*member));
        },
        option.FieldOf(prefs));
}

// Gives the option a value other than its default that survives storing: inside its range, and for texts
// a folder under the scratch folder or a text of its own.
void SetOtherValue(const SPrefDescriptor& option, CPrefs& prefs, const std::string& scratch)
{
    // For an option without a range: 200 for an unsigned byte, -5 for every other kind. For a
    // ranged option: the upper bound, unless the default already is the upper bound, in which case
    // the lower bound. For example, Low 0, High 10 and Default 0 gives 10.
    const long long other = option.Range == EPrefRange::Any ? (option.Kind == EPrefKind::Byte ? 200 : -5)
                            : option.Default == option.High ? option.Low
                                                            : option.High;
    std::visit(
        [&](auto* member)
        {
            using T = std::remove_pointer_t<decltype(member)>;
            // Folder texts point under the scratch folder, so the folders that Load creates land
            // there. Other texts contain a letter outside ASCII, so the round trip covers more
            // than plain ASCII text.
            if constexpr (std::is_same_v<T, std::string>)
                *member = option.Folder ? scratch + option.Name + "/" : "Zoë " + option.Name;
            else if constexpr (std::is_same_v<T, bool>)
                *member = option.Default == 0;
            else
                *member = static_cast<T>(other);
        },
        option.FieldOf(prefs));
}

// Checks the table itself. Names must be unique, FindDescriptor must return the very same entry,
// each kind must match the type of the member it points to, and every ranged default must lie
// inside its range.
TEST_F(PrefsTest, EveryOptionHasAKindThatFitsItsMemberAndAUniqueName)
{
    CPrefs prefs;
    std::set<std::string> names;
    for (const SPrefDescriptor& option : CPrefs::Descriptors())
    {
        EXPECT_TRUE(names.insert(option.Name).second) << option.Name;
        EXPECT_EQ(CPrefs::FindDescriptor(option.Name), &option);
        // FieldOf returns a variant of member pointers. The alternative it holds shows the
        // member's real type.
        const SPrefDescriptor::Field field = option.FieldOf(prefs);
        switch (option.Kind)
        {
        case EPrefKind::NonZeroFlag:
        case EPrefKind::EqualOneFlag:
            EXPECT_TRUE(std::holds_alternative<bool*>(field)) << option.Name;
            break;
        case EPrefKind::Integer:
            EXPECT_TRUE(std::holds_alternative<std::int32_t*>(field) ||
                        std::holds_alternative<std::uint32_t*>(field))
                << option.Name;
            break;
        case EPrefKind::SignedByte:
            EXPECT_TRUE(std::holds_alternative<std::int8_t*>(field)) << option.Name;
            break;
        case EPrefKind::Byte:
            EXPECT_TRUE(std::holds_alternative<std::uint8_t*>(field)) << option.Name;
            break;
        case EPrefKind::Text:
            EXPECT_TRUE(std::holds_alternative<std::string*>(field)) << option.Name;
            break;
        }
        if (option.Range != EPrefRange::Any)
        {
            EXPECT_TRUE(option.Default >= option.Low && option.Default <= option.High) << option.Name;
        }
    }
    // There are 38 single options, plus one column width for each list column, plus a display name
    // and a path for each book button.
    EXPECT_EQ(names.size(), 38u + CPrefs::kListColumnCount + 2 * CPrefs::kBookButtonCount);
}

// Table-driven form of the default tests. After loading an empty store and saving, each option's
// member and its stored value must both equal the table's default.
TEST_F(PrefsTest, EmptyStoreGivesEveryDefaultOfTheTableAndSaveWritesIt)
{
    CPrefs prefs;
    prefs.Load();
    prefs.Save();
    for (const SPrefDescriptor& option : CPrefs::Descriptors())
    {
        if (option.Kind == EPrefKind::Text)
        {
            // A text whose default is not fixed must come out as the default books folder.
            const std::string expected =
                option.TextDefault == EPrefTextDefault::Fixed ? option.DefaultText : DefaultBooks();
            EXPECT_EQ(ValueOf(option, prefs), '"' + expected + '"') << option.Name;
            EXPECT_EQ(ReadValueFromRegistry2(option.Name, "?"), expected) << option.Name;
        }
        else
        {
            // ValueOf gives the number as text, so stoll turns it back into a number for
            // comparison with the table's default.
            EXPECT_EQ(std::stoll(ValueOf(option, prefs)), option.Default) << option.Name;
            EXPECT_EQ(ReadValueFromRegistry(option.Name, INT_MIN + 7),
                      static_cast<std::int32_t>(option.Default))
                << option.Name;
        }
    }
}

// Saves a non-default value for every option and checks that a new object loads each one back.
// Options marked as folders must also have been created on disk.
TEST_F(PrefsTest, EveryOptionComesBackFromTheStore)
{
    {
        CPrefs prefs;
        prefs.Load();
        for (const SPrefDescriptor& option : CPrefs::Descriptors())
            SetOtherValue(option, prefs, m_root.folder());
        prefs.Save();
    }
    // The expected values come from the same SetOtherValue applied to a separate object. The
    // comparison therefore needs no hand-written list and follows any change to the table.
    CPrefs expected;
    for (const SPrefDescriptor& option : CPrefs::Descriptors())
        SetOtherValue(option, expected, m_root.folder());
    CPrefs loaded;
    loaded.Load();
    for (const SPrefDescriptor& option : CPrefs::Descriptors())
    {
        EXPECT_EQ(ValueOf(option, loaded), ValueOf(option, expected)) << option.Name;
        if (option.Folder)
        {
            EXPECT_TRUE(fs::is_directory(m_root.folder() + option.Name)) << option.Name;
        }
    }
}

// An object filled with non-default values and then reset must match an object loaded from the
// empty store, option by option, including the books folder.
TEST_F(PrefsTest, ResetToDefaultsGivesWhatAnEmptyStoreGives)
{
    CPrefs fromStore;
    fromStore.Load();
    CPrefs reset;
    for (const SPrefDescriptor& option : CPrefs::Descriptors())
        SetOtherValue(option, reset, m_root.folder());
    reset.ResetToDefaults();
    for (const SPrefDescriptor& option : CPrefs::Descriptors())
        EXPECT_EQ(ValueOf(option, reset), ValueOf(option, fromStore)) << option.Name;
    EXPECT_EQ(reset.GetBooksDirectory(), DefaultBooks());
}

// For each ranged option, stores the value one below Low and the value one above High, then checks
// how Load treats each according to the option's range policy.
TEST_F(PrefsTest, StoredValuesOutsideTheRangeAreClampedOrGiveTheDefault)
{
    int ranged = 0;
    for (const SPrefDescriptor& option : CPrefs::Descriptors())
    {
        if (option.Range == EPrefRange::Any)
            continue;
        ++ranged;
        std::vector<std::int32_t> outside = {option.Low - 1};
        // One above INT32_MAX cannot be represented, so that case is skipped.
        if (option.High < INT32_MAX)
            outside.push_back(option.High + 1);
        for (const std::int32_t stored : outside)
        {
            SCOPED_TRACE(option.Name + " stored as " + std::to_string(stored));
            WriteValueToRegistry(option.Name, stored);
            CPrefs prefs;
            prefs.Load();
            const long long value = std::stoll(ValueOf(option, prefs));
            // ClampOnLoad snaps to the nearer bound: with Low 0 and High 10, a stored -1 reads as
            // 0 and a stored 11 reads as 10. DefaultOnLoad replaces the value with the default.
            // DefaultOnUse keeps it in the member.
            switch (option.Range)
            {
            case EPrefRange::ClampOnLoad:
                EXPECT_EQ(value, stored < option.Low ? option.Low : option.High);
                break;
            case EPrefRange::DefaultOnLoad:
                EXPECT_EQ(value, option.Default);
                break;
            case EPrefRange::DefaultOnUse:
                // Kept as stored, so the next save writes it back unchanged; its consumers get the default.
                EXPECT_EQ(CPrefs::Checked(option, static_cast<int>(value)), option.Default);
                prefs.Save();
                // The fallback 12345 is not one of the stored values, so a missing value fails the
                // comparison.
                EXPECT_EQ(ReadValueFromRegistry(option.Name, 12345), stored);
                break;
            case EPrefRange::Any:
                break;
            }
        }
    }
    // Guards against a table with no ranged option, which would make the loop above check nothing.
    EXPECT_GT(ranged, 0);
}

// --- Folders ---

TEST_F(PrefsTest, StoredFoldersAreCreatedAndTheDefaultOneToo)
{
    // Both stored folders lie under a folder that does not exist yet, so Load must create them,
    // including parent folders.
    const std::string books = m_root.folder() + "elsewhere/Books/";
    const std::string backups = m_root.folder() + "backups/";
    WriteValueToRegistry2("BooksDirectory", books);
    WriteValueToRegistry2("BackupDirectory", backups);
    CPrefs prefs;
    prefs.Load();
    EXPECT_EQ(prefs.GetBooksDirectory(), books);
    EXPECT_EQ(prefs.m_BackupDirectory, backups);
    EXPECT_TRUE(fs::is_directory(books));
    EXPECT_TRUE(fs::is_directory(backups));
    // The default books folder is created even though another books folder is stored.
    EXPECT_TRUE(fs::is_directory(DefaultBooks()));
}

// The log file is written into the current books folder. After SetBooksDirectory, new log lines go
// to the new folder and no longer reach the old file.
TEST_F(PrefsTest, TheLogFollowsTheBooksFolder)
{
    CPrefs prefs;
    prefs.Load();
    WriteLog("first");
    EXPECT_NE(lf::test::ReadFile(DefaultBooks() + "Lernfold.log").find("first"), std::string::npos);

    TempDir other;
    prefs.SetBooksDirectory(other.folder());
    WriteLog("second");
    EXPECT_NE(lf::test::ReadFile(other.folder() + "Lernfold.log").find("second"), std::string::npos);
    EXPECT_EQ(lf::test::ReadFile(DefaultBooks() + "Lernfold.log").find("second"), std::string::npos);
}

// --- Window placements ---

TEST(PrefsPlacement, DefaultsSplitTheWorkArea)
{
    // Worked numbers on a 1000 x 700 area at (10, 20). The lone window covers the whole area, the
    // side-by-side main window is 560 wide, and the list starts at 10 + 560 = 570 and takes the
    // remaining 1000 - 560 = 440.
    SWindowPlacement alone, beside, list;
    CPrefs::DefaultPlacements({10, 20, 1000, 700}, alone, beside, list);
    EXPECT_EQ(alone, (SWindowPlacement{10, 20, 1000, 700, false}));
    EXPECT_EQ(beside, (SWindowPlacement{10, 20, 560, 700, false}));
    // The list starts where the main window ends, on a work area that does not start at 0 too.
    EXPECT_EQ(list, (SWindowPlacement{570, 20, 440, 700, false}));
    // A width of 1600 gives the main window 700 and the list the remaining 900. A width of 1300
    // gives the main window half, 650. A width of 512 gives three quarters, 384, and leaves the
    // list 128.
    CPrefs::DefaultPlacements({0, 0, 1600, 900}, alone, beside, list);
    EXPECT_EQ(beside.Width, 700);
    EXPECT_EQ(list, (SWindowPlacement{700, 0, 900, 900, false}));
    CPrefs::DefaultPlacements({0, 0, 1300, 900}, alone, beside, list);
    EXPECT_EQ(beside.Width, 650);
    // A narrow area (1024x768 at twice the scale) leaves the list a quarter, not a width of nothing.
    CPrefs::DefaultPlacements({0, 0, 512, 384}, alone, beside, list);
    EXPECT_EQ(beside, (SWindowPlacement{0, 0, 384, 384, false}));
    EXPECT_EQ(list, (SWindowPlacement{384, 0, 128, 384, false}));
}

TEST(PrefsPlacement, FittingMovesAndShrinksAPlacementIntoTheWorkAreaFrameIncluded)
{
    // The area reaches down to 30 + 570 = 600. The frame adds 8 to each width and 30 to each
    // height, and these must fit inside the area too. For example, 192 + 600 + 8 = 800 and 170 +
    // 400 + 30 = 600 for the window hanging off the right and bottom. A window larger than the
    // area shrinks to 800 - 8 = 792 by 570 - 30 = 540 and keeps its maximized flag.
    const SWorkArea area{0, 30, 800, 570};
    const SFrameExtent frame{8, 30};
    struct Case
    {
        const char* name;
        SWindowPlacement stored;
        SWindowPlacement fitted;
    };
    const Case cases[] = {
        {"inside stays", {10, 40, 600, 400, false}, {10, 40, 600, 400, false}},
        {"hanging off the right and bottom", {500, 300, 600, 400, false}, {192, 170, 600, 400, false}},
        {"larger than the area", {0, 0, 1600, 1000, true}, {0, 30, 792, 540, true}},
        {"left of and above the area", {-300, -50, 400, 300, false}, {0, 30, 400, 300, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitIntoWorkArea(c.stored, area, frame), c.fitted) << c.name;
}

TEST(PrefsPlacement, SideBySideKeepsAPairThatFitsAndSharesTheAreaOtherwise)
{
    // Worked numbers. On a width of 1024 the main window shrinks to 558, the list starts at 558 +
    // 8 = 566 and is 450 wide, and 566 + 450 + 8 = 1024. Both heights become 768 - 30 = 738. On a
    // width of 800 each window gets (800 - 2 * 8) / 2 = 392.
    const SFrameExtent frame{8, 30};
    struct Case
    {
        const char* name;
        SWorkArea area;
        SWindowPlacement main, list;
        SWindowPlacement placedMain, placedList;
    };
    const Case cases[] = {
        {"apart and inside",
         {0, 0, 1600, 1000},
         {0, 0, 692, 970, false},
         {700, 0, 892, 970, false},
         {0, 0, 692, 970, false},
         {700, 0, 892, 970, false}},
        {"the defaults of 1024 overlap by the frame",
         {0, 0, 1024, 768},
         {0, 0, 560, 768, false},
         {560, 0, 464, 768, false},
         {0, 0, 558, 738, false},
         {566, 0, 450, 738, false}},
        {"the main window at its smallest on 800 leaves the list half",
         {0, 0, 800, 600},
         {0, 0, 680, 600, false},
         {560, 0, 240, 600, false},
         {0, 0, 392, 570, false},
         {400, 0, 392, 570, false}},
    };
    for (const Case& c : cases)
    {
        // PlaceSideBySide changes both placements in place, so the constant cases are copied
        // first.
        SWindowPlacement main = c.main;
        SWindowPlacement list = c.list;
        PlaceSideBySide(main, list, c.area, frame, 450);
        EXPECT_EQ(main, c.placedMain) << c.name;
        EXPECT_EQ(list, c.placedList) << c.name;
    }
}

class PrefsPlacementTest : public PrefsTest
{
protected:
    // Each placement is stored as five values: the prefix followed by L, T, W, H and M, with M as
    // 1 or 0.
    void StorePlacement(const char* prefix, const SWindowPlacement& p)
    {
        const std::string base(prefix);
        WriteValueToRegistry(base + "L", p.Left);
        WriteValueToRegistry(base + "T", p.Top);
        WriteValueToRegistry(base + "W", p.Width);
        WriteValueToRegistry(base + "H", p.Height);
        WriteValueToRegistry(base + "M", p.Maximized ? 1 : 0);
    }

    // Writes the version and the screen size that Load compares before it keeps any stored
    // placement. ListFormVisible is stored as 1 so the tests can see whether the placement check
    // resets it.
    void StoreAll(std::int32_t version, std::int32_t screenWidth, std::int32_t screenHeight)
    {
        WriteValueToRegistry("PrefsVersion", version);
        WriteValueToRegistry("ScreenWidth", screenWidth);
        WriteValueToRegistry("ScreenHeight", screenHeight);
        StorePlacement("MainForm", m_main);
        StorePlacement("MainFormExt", m_mainExt);
        StorePlacement("ListForm", m_list);
        WriteValueToRegistry("ListFormVisible", 1);
    }

    // The same 1280 x 1000 size the tests store as the screen size.
    SWorkArea m_area{0, 0, 1280, 1000};
    // A maximized main window that fits the area. The side-by-side main window and the list below
    // split the area's width in two halves of 640.
    SWindowPlacement m_main{100, 50, 900, 700, true};
    SWindowPlacement m_mainExt{0, 0, 640, 1000, false};
    SWindowPlacement m_list{640, 0, 640, 1000, false};
};

TEST_F(PrefsPlacementTest, StoredPlacementsThatFitAreKept)
{
    StoreAll(4, 1280, 1000);
    CPrefs prefs;
    // The work area is set before Load because Load checks the stored placements against it.
    prefs.SetWorkArea(m_area);
    prefs.Load();
    EXPECT_EQ(prefs.m_MainFormPlacement, m_main);
    EXPECT_EQ(prefs.m_MainFormExtPlacement, m_mainExt);
    EXPECT_EQ(prefs.m_ListFormPlacement, m_list);
    EXPECT_TRUE(prefs.m_ListFormVisible);
}

// With a stored version of 2, Load ignores every stored placement, uses the defaults for the work
// area, and turns the list window's visible flag off.
TEST_F(PrefsPlacementTest, OldVersionIgnoresStoredPlacements)
{
    StoreAll(2, 1280, 1000);
    CPrefs prefs;
    prefs.SetWorkArea(m_area);
    prefs.Load();
    SWindowPlacement alone, beside, list;
    CPrefs::DefaultPlacements(m_area, alone, beside, list);
    EXPECT_EQ(prefs.m_MainFormPlacement, alone);
    EXPECT_EQ(prefs.m_MainFormExtPlacement, beside);
    EXPECT_EQ(prefs.m_ListFormPlacement, list);
    EXPECT_FALSE(prefs.m_ListFormVisible);
}

// Each placement is checked on its own. The too-wide main window and the off-screen list take
// their defaults, while the side-by-side placement that fits is kept.
TEST_F(PrefsPlacementTest, PlacementTooWideOrOffScreenIsReplaced)
{
    m_main.Width = 1300;                 // wider than the work area
    m_list = {2000, 0, 400, 500, false}; // right of the work area
    StoreAll(4, 1280, 1000);
    CPrefs prefs;
    prefs.SetWorkArea(m_area);
    prefs.Load();
    SWindowPlacement alone, beside, list;
    CPrefs::DefaultPlacements(m_area, alone, beside, list);
    EXPECT_EQ(prefs.m_MainFormPlacement, alone);
    EXPECT_EQ(prefs.m_MainFormExtPlacement, m_mainExt);
    EXPECT_EQ(prefs.m_ListFormPlacement, list);
    EXPECT_TRUE(prefs.m_ListFormVisible); // the list window's own option, not the check's
}

// A placement kept on a second screen stays there, also one larger than that screen (the window is fitted
// into it when it opens); only a placement on no screen of the desktop takes its default.
TEST_F(PrefsPlacementTest, PlacementsOnAnotherScreenStayThere)
{
    // A second screen to the right of the primary one.
    const SWorkArea second{1280, 0, 1024, 768};
    m_main = {1300, 20, 1000, 700, false};     // fits the second screen
    m_list = {1280 + 500, 0, 524, 775, false}; // taller than the second screen
    m_mainExt = {2400, 0, 600, 700, false};    // right of both screens
    StoreAll(4, 1280, 1000);
    CPrefs prefs;
    prefs.SetWorkArea(m_area);
    // The other screens' areas are given before Load, like the work area, so Load can accept
    // placements that lie on them.
    prefs.SetOtherScreenAreas({second});
    prefs.Load();
    EXPECT_EQ(prefs.m_MainFormPlacement, m_main);
    EXPECT_EQ(prefs.m_ListFormPlacement, m_list);
    EXPECT_TRUE(prefs.m_ListFormVisible);
    SWindowPlacement alone, beside, list;
    CPrefs::DefaultPlacements(m_area, alone, beside, list);
    EXPECT_EQ(prefs.m_MainFormExtPlacement, beside);

    // Once that screen is gone, the placements on it take their defaults on the primary screen.
    CPrefs primaryOnly;
    primaryOnly.SetWorkArea(m_area);
    primaryOnly.Load();
    EXPECT_EQ(primaryOnly.m_MainFormPlacement, alone);
    EXPECT_EQ(primaryOnly.m_ListFormPlacement, list);
    EXPECT_TRUE(primaryOnly.m_ListFormVisible);
}

// Replacing only the main window does not touch the list's visible flag, and Save writes the flag
// back as 1.
TEST_F(PrefsPlacementTest, ListWindowThatFitsKeepsItsVisibleFlagWhenOnlyTheMainWindowIsReplaced)
{
    m_main.Width = 1300; // only the main window no longer fits
    StoreAll(4, 1280, 1000);
    CPrefs prefs;
    prefs.SetWorkArea(m_area);
    prefs.Load();
    EXPECT_EQ(prefs.m_ListFormPlacement, m_list);
    EXPECT_TRUE(prefs.m_ListFormVisible);
    prefs.Save();
    EXPECT_EQ(ReadValueFromRegistry("ListFormVisible", 0), 1);
}

// A stored screen width of 1920 is larger than the current 1280. Every placement takes its
// default, but the list's visible flag stays as stored.
TEST_F(PrefsPlacementTest, SavedOnALargerScreenResetsAll)
{
    StoreAll(4, 1920, 1000);
    CPrefs prefs;
    prefs.SetWorkArea(m_area);
    prefs.Load();
    SWindowPlacement alone, beside, list;
    CPrefs::DefaultPlacements(m_area, alone, beside, list);
    EXPECT_EQ(prefs.m_MainFormPlacement, alone);
    EXPECT_EQ(prefs.m_MainFormExtPlacement, beside);
    EXPECT_EQ(prefs.m_ListFormPlacement, list);
    EXPECT_TRUE(prefs.m_ListFormVisible); // the list window's own option, not the check's
}

// Save writes the work area's size as the screen size and each placement's five values. An empty
// store gives the list's visible flag 0, and the fallback 7 makes a missing value fail.
TEST_F(PrefsPlacementTest, SaveWritesTheWorkAreaAndThePlacements)
{
    CPrefs prefs;
    prefs.SetWorkArea(m_area);
    prefs.Load();
    prefs.m_ListFormPlacement = {5, 6, 7, 8, true};
    prefs.Save();
    EXPECT_EQ(ReadValueFromRegistry("ScreenWidth", 0), 1280);
    EXPECT_EQ(ReadValueFromRegistry("ScreenHeight", 0), 1000);
    EXPECT_EQ(ReadValueFromRegistry("ListFormL", 0), 5);
    EXPECT_EQ(ReadValueFromRegistry("ListFormT", 0), 6);
    EXPECT_EQ(ReadValueFromRegistry("ListFormW", 0), 7);
    EXPECT_EQ(ReadValueFromRegistry("ListFormH", 0), 8);
    EXPECT_EQ(ReadValueFromRegistry("ListFormM", 0), 1);
    // 640 is the default side-by-side width for this 1280 wide area, since the store held no
    // placement.
    EXPECT_EQ(ReadValueFromRegistry("MainFormExtW", 0), 640);
    EXPECT_EQ(ReadValueFromRegistry("ListFormVisible", 7), 0);
}

} // namespace
