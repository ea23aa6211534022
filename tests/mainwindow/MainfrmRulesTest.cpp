// The main window's rules that need no widget: the title, the wheel lines and the smallest size, the
// session panel's lists by phase, and the form manager's routing of event codes.
#include "mainwindow/rules/SessionPanelRules.h"
#include "mainwindow/rules/SkinPath.h"
#include "mainwindow/rules/WindowMetrics.h"
#include "mainwindow/rules/WindowTitle.h"
#include "model/collection/Itemsarray.h"
#include "platform/richtext/RichXml.h"
#include "tests/model/BookBuilder.h"
#include "windows/Managerfrm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// One title case. name labels the generated test and its failure output, and title is the exact
// window title expected.
struct TitleCase
{
    const char* name;
    EPhase phase;
    bool loaded;
    std::int32_t index;
    const char* title;
};

// Prints only the case name, so failure messages name the case instead of dumping its fields.
void PrintTo(const TitleCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowTitleTest : public testing::TestWithParam<TitleCase>
{
};

TEST_P(WindowTitleTest, NamesTheBookAndPhase)
{
    const TitleCase& c = GetParam();
    STitleInput input;
    input.phase = c.phase;
    input.wholeBookLoaded = c.loaded;
    input.bookIndex = c.index;
    // The file name has a full path, but the expected titles show only its last part, "Cells.lnf".
    input.fileName = "/home/u/Books/Bio/Cells.lnf";
    EXPECT_EQ(MakeWindowTitle(input), c.title);
}

// The book and phase appear only when the whole book is loaded and the phase is not None. Index 0
// counts as a book. An index of -1 shows "Unnamed" in Edit but gives the plain title in Test.
INSTANTIATE_TEST_SUITE_P(
    Titles, WindowTitleTest,
    testing::Values(
        TitleCase{"NoBook", EPhase::None, false, -1, "Korvanta Lernfold"},
        TitleCase{"Test", EPhase::Test, true, 3, "Cells.lnf (Test Phase) - Korvanta Lernfold"},
        TitleCase{"Review", EPhase::Review, true, 3, "Cells.lnf (Review Phase) - Korvanta Lernfold"},
        TitleCase{"Flash", EPhase::Flash, true, 0, "Cells.lnf (Flash Phase) - Korvanta Lernfold"},
        TitleCase{"Edit", EPhase::Edit, true, 3, "Cells.lnf (Edit Phase) - Korvanta Lernfold"},
        TitleCase{"BookWithoutPhase", EPhase::None, true, 3, "Korvanta Lernfold"},
        TitleCase{"ChaptersOnly", EPhase::Flash, false, 3, "Korvanta Lernfold"},
        TitleCase{"UnnamedInEdit", EPhase::Edit, true, -1, "Unnamed (Edit Phase) - Korvanta Lernfold"},
        TitleCase{"UnnamedInTest", EPhase::Test, true, -1, "Korvanta Lernfold"}),
    [](const testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

TEST(WindowMetricsTest, WheelLinesStayWithinOneToTen)
{
    // Pairs of system value and expected lines: 0 and -1 are raised to 1, 15 is cut to 10, and 1
    // to 10 pass through.
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {-1, 1}, {1, 1}, {5, 5}, {10, 10}, {15, 10}};
    for (const auto& [system, lines] : cases)
        EXPECT_EQ(ClampWheelScrollLines(system), lines) << "system value " << system;
}

TEST(WindowMetricsTest, SmallSizesAreRaisedToTheMinimum)
{
    // 600x400 is raised to the minimum 680x550. 900x700, above it in both directions, is left as
    // it is.
    int width = 600, height = 400;
    CorrectMainWindowSize(width, height);
    EXPECT_EQ(width, 680);
    EXPECT_EQ(height, 550);
    width = 900, height = 700;
    CorrectMainWindowSize(width, height);
    EXPECT_EQ(width, 900);
    EXPECT_EQ(height, 700);
}

TEST(SessionPanelRulesTest, ListsAndControlsByPhase)
{
    // The Test phase's filters include Answered and Unanswered. The timer, mode and chapter
    // controls are shown.
    const SSessionPanelLists test = SessionPanelLists(EPhase::Test, EQuestionStyle::Flashcard);
    EXPECT_EQ(test.filters, (std::vector<std::string>{"All", "Marked", "Answered", "Unanswered"}));
    EXPECT_EQ(test.phaseLabel, "Test Phase");
    EXPECT_TRUE(test.timerShown && test.modeShown && test.chaptersShown);

    const SSessionPanelLists review = SessionPanelLists(EPhase::Review, EQuestionStyle::Moodle);
    // Review replaces the answered filters with Correct and Incorrect, and shows neither the timer
    // nor the hint bars.
    EXPECT_EQ(review.filters, (std::vector<std::string>{"All", "Marked", "Correct", "Incorrect"}));
    EXPECT_EQ(review.phaseLabel, "Review Phase");
    EXPECT_FALSE(review.timerShown || review.hintBarsShown);

    EXPECT_EQ(SessionPanelLists(EPhase::Flash, EQuestionStyle::Flashcard).phaseLabel, "Flash Phase");
    // In Flash, the hint bars depend on the question style: hidden for both flashcard styles,
    // shown for MultipleChoice and Moodle.
    EXPECT_FALSE(SessionPanelLists(EPhase::Flash, EQuestionStyle::Flashcard).hintBarsShown);
    EXPECT_FALSE(SessionPanelLists(EPhase::Flash, EQuestionStyle::FlashcardPlus).hintBarsShown);
    EXPECT_TRUE(SessionPanelLists(EPhase::Flash, EQuestionStyle::MultipleChoice).hintBarsShown);
    EXPECT_TRUE(SessionPanelLists(EPhase::Flash, EQuestionStyle::Moodle).hintBarsShown);

    const SSessionPanelLists edit = SessionPanelLists(EPhase::Edit, EQuestionStyle::Moodle);
    // Edit keeps only All and Marked and hides the mode, chapter, filter and timer controls.
    EXPECT_EQ(edit.filters, (std::vector<std::string>{"All", "Marked"}));
    EXPECT_EQ(edit.phaseLabel, "Edit Phase");
    EXPECT_FALSE(edit.modeShown || edit.chaptersShown || edit.filterShown || edit.timerShown);

    // With no phase there are no filters at all.
    EXPECT_TRUE(SessionPanelLists(EPhase::None, EQuestionStyle::Flashcard).filters.empty());
}

TEST(SessionPanelRulesTest, ModePositionsMapToTheCollectionsOptions)
{
    lf::test::BookEnvironment env;
    CItemsArray2 items;
    // Each of the four positions written to the collection reads back as the same position.
    for (int position = 0; position < 4; ++position)
    {
        ApplyModePosition(items, position);
        EXPECT_EQ(ModePositionOf(items), position);
    }
    // Several options at once read in a fixed order: Cycle, then Random, then Depth.
    ApplyModePosition(items, 0);
    // With Depth and Random both set, the fixed read order puts Random first, so the position read
    // is 1.
    items.SetDepthMode(1);
    items.SetRandomMode(1);
    EXPECT_EQ(ModePositionOf(items), 1);
}

TEST(SessionPanelRulesTest, ChapterListHasAllTheChaptersAndTheAskedExtras)
{
    lf::test::BookEnvironment env;
    auto items = lf::test::BookBuilder().chapter("Cells").chapter("Plants").build();
    // With all three flags set, the list is All (-2), Unfiled, the two chapters in book order,
    // Trash (-10) and "Edit Chapters..." (-3).
    const CChapterEntries entries = FillCategoryList(*items, true, true, true);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries.front(), (std::pair<std::string, std::int32_t>{"All", -2}));
    EXPECT_EQ(entries[1].first, "Unfiled");
    EXPECT_EQ(entries[2].first, "Cells");
    EXPECT_EQ(entries[3].first, "Plants");
    EXPECT_EQ(entries[4], (std::pair<std::string, std::int32_t>{"Trash", -10}));
    EXPECT_EQ(entries[5], (std::pair<std::string, std::int32_t>{"Edit Chapters...", -3}));
    // With the three flags cleared, the list has three fewer entries.
    EXPECT_EQ(FillCategoryList(*items, false, false, false).size(), 3u);
}

// Records what the main window is asked to do.
class RecordingMainWindow final : public IMainWindowReceiver
{
public:
    // Each call the form manager makes is recorded as a short string, for example "chapter 4".
    std::vector<std::string> calls;
    void SelectChapterFromList(std::int32_t id) override { calls.push_back("chapter " + std::to_string(id)); }
    // "field item" is recorded when a question is passed and "field" when it is null.
    void OnItemFieldChanged(CBaseItem* item) override { calls.push_back(item ? "field item" : "field"); }
    void OnShowFieldRequest(EFormEvent show) override { calls.push_back("show " + Code(show)); }
    void NewQuestionOfCurrentKind(int) override { calls.push_back("new current"); }
    void NewQuestionOfKind(EQuestionType kind, int) override
    {
        calls.push_back("new " + std::to_string(QuestionTypeCode(kind)));
    }
    void OnRefilterRequest() override { calls.push_back("refilter"); }
    void DeleteCurrentQuestion() override { calls.push_back("delete"); }
    void OnItemsChanged() override { calls.push_back("changed"); }
    void OnSortRequest() override { calls.push_back("sort"); }
    void OnListWindowClosed() override { calls.push_back("closed"); }

    // Writes an event as its numeric code, so a routed show request reads as "show 12".
    static std::string Code(EFormEvent event) { return std::to_string(ToNumber(event)); }
};

class RecordingListWindow final : public IListWindow
{
public:
    // IsListVisible returns this flag. The hidden-window test clears it to check that codes are
    // dropped.
    bool visible = true;
    std::vector<std::string> calls;
    bool IsListVisible() const override { return visible; }
    void ShowList() override {}
    void HideList() override {}
    void ResetSearch(bool) override {}
    bool PasteShortcut() override { return false; }
    bool SelectAllRows() override { return false; }
    void m_ClearTrush_BtnClick() override {}
    // Only the calls the manager is expected to route are recorded. The others do nothing.
    void ReloadAll() override { calls.push_back("reload"); }
    void IgnoreUpdate() override { calls.push_back("ignore"); }
    void OnUpdateItemRow(CBaseItem*) override { calls.push_back("row"); }
    void OnUpdateItemCell(EFormEvent field, CBaseItem*) override
    {
        calls.push_back("cell " + RecordingMainWindow::Code(field));
    }
    void OnUpdateActiveQuestionByAction(EFormEvent show) override
    {
        calls.push_back("show " + RecordingMainWindow::Code(show));
    }
    void RefreshSelectionAndButtons() override { calls.push_back("buttons"); }
};

class FormManagerTest : public testing::Test
{
protected:
    FormManagerTest()
    {
        // The manager is wired to both recorders before each test, so every routed call lands in
        // one of the two call lists.
        manager.SetMainWindow(&main);
        manager.SetListWindow(&list);
    }
    // Declared first, so it is built before the recorders and the manager and destroyed after
    // them.
    lf::test::BookEnvironment env;
    RecordingMainWindow main;
    RecordingListWindow list;
    FormManager manager;
};

TEST_F(FormManagerTest, MainWindowCodesReachTheirReceivers)
{
    const std::int32_t chapter = 4;
    const std::int32_t kind = 6;
    // One past the last question type's code, so it names no kind.
    const std::int32_t noKind = QuestionTypeCode(kLastQuestionType) + 1;
    auto items = lf::test::BookBuilder().multipleChoice("Q?", {"a", "b"}, 0).build();
    CBaseItem* item = items->GetItem(0);
    struct Case
    {
        EFormEvent event;
        SFormRecord record;
        std::vector<std::string> calls;
    };
    // Each case pairs an event and its record with the calls expected on the main window. Reload
    // needs a chapter pointer, RowChanged and ClipboardChanged reach nothing, and show events pass
    // their own code on.
    const std::vector<Case> cases = {
        {EFormEvent::Reload, SFormRecord(&chapter), {"chapter 4"}},
        {EFormEvent::Reload, SFormRecord(), {}}, // without a chapter only the log line
        {EFormEvent::Nothing, SFormRecord(), {}},
        {EFormEvent::RowChanged, SFormRecord(item), {}},
        {EFormEvent::NameChanged, SFormRecord(item), {"field item"}},
        {EFormEvent::ExplanationChanged, SFormRecord(), {"field"}},
        {EFormEvent::MarkChanged, SFormRecord(item), {"field item"}},
        {EFormEvent::ShowFirst, SFormRecord(), {"show 12"}},
        {EFormEvent::ShowExplanation, SFormRecord(), {"show 16"}},
        {EFormEvent::ShowLast, SFormRecord(), {"show 20"}},
        {EFormEvent::ClipboardChanged, SFormRecord(), {}},
        {EFormEvent::NewOfCurrentKind, SFormRecord(), {"new current"}},
        {EFormEvent::NewOfKind, SFormRecord(&kind), {"new 6"}},
        {EFormEvent::NewOfKind, SFormRecord(&noKind), {}}, // a code that is no kind makes nothing
        {EFormEvent::Refilter, SFormRecord(), {"refilter"}},
        {EFormEvent::DeleteCurrent, SFormRecord(), {"delete"}},
        {EFormEvent::ItemsDeleted, SFormRecord(), {"changed"}},
        {EFormEvent::Sort, SFormRecord(), {"sort"}},
        {EFormEvent::ListClosed, SFormRecord(), {"closed"}},
        {static_cast<EFormEvent>(29), SFormRecord(), {}}, // a code no window knows
    };
    for (const Case& c : cases)
    {
        // The calls are cleared before each case, so the check sees only what that one event
        // caused.
        main.calls.clear();
        manager.OnUpdateDate(EFormTarget::MainWindow, c.event, c.record);
        EXPECT_EQ(main.calls, c.calls) << "code " << int(ToNumber(c.event));
    }
    // The Reload without a chapter writes this line to the log instead of calling the window.
    EXPECT_NE(env.LogText().find("FormManager OnUpdateDate - recordNum == NULL"), std::string::npos);
    // Events aimed at the main window never reach the list window.
    EXPECT_TRUE(list.calls.empty());
}

TEST_F(FormManagerTest, ListWindowCodesAreDroppedWhileItIsHidden)
{
    auto items = lf::test::BookBuilder().multipleChoice("Q?", {"a", "b"}, 0).build();
    CBaseItem* item = items->GetItem(0);
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::Reload);
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::RowChanged, item);
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::RowChanged); // a row without a question
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::LayerChanged, item);
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::ShowQuestion);
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::ClipboardChanged);
    // Six events give five calls. The RowChanged without a question records nothing, LayerChanged
    // becomes a cell update with code 9, and ClipboardChanged refreshes the buttons.
    EXPECT_EQ(list.calls, (std::vector<std::string>{"reload", "row", "cell 9", "show 13", "buttons"}));

    list.calls.clear();
    list.visible = false;
    // Every code from 1 to 28 is sent to the hidden list window. None reaches it, and none is
    // passed on to the main window instead.
    for (std::uint8_t code = 1; code <= 28; ++code)
        manager.OnUpdateDate(EFormTarget::ListWindow, static_cast<EFormEvent>(code), item);
    EXPECT_TRUE(list.calls.empty());
    EXPECT_TRUE(main.calls.empty());
}

} // namespace

namespace
{

TEST(SkinsTest, SkinPathFromTheOptions)
{
    lf::test::BookEnvironment env;
    CPrefs& prefs = env.prefs;
    prefs.m_EnableSkin = true;
    prefs.m_UseDefaultSkin = false;
    // Pairs of stored and resolved path. A leading backslash is dropped, relative names go under
    // "<program folder>/Skins" with backslashes turned to slashes, an absolute path is kept, and
    // an empty name stays empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\\Graphite.ssk", "/opt/lf/Skins/Graphite.ssk"},
        {"Graphite.ssk", "/opt/lf/Skins/Graphite.ssk"},
        {"Dark\\Night.ssk", "/opt/lf/Skins/Dark/Night.ssk"},
        {"/home/u/my.ssk", "/home/u/my.ssk"},
        {"", ""},
    };
    for (const auto& [stored, path] : cases)
    {
        prefs.m_ExternalSkinPath = stored;
        EXPECT_EQ(ResolveSkinPath(prefs, "/opt/lf"), path) << stored;
    }
    prefs.m_ExternalSkinPath = "Graphite.ssk";
    // Using the default skin, or having skins disabled, gives no external path even when a name is
    // stored.
    prefs.m_UseDefaultSkin = true;
    EXPECT_EQ(ResolveSkinPath(prefs, "/opt/lf"), "");
    prefs.m_UseDefaultSkin = false;
    prefs.m_EnableSkin = false;
    EXPECT_EQ(ResolveSkinPath(prefs, "/opt/lf"), "");
}

TEST(ResourcesTest, EveryHelpPageIsADocumentOfOurOwnStream)
{
    for (const char* page : {"Tutorial", "Test", "Review", "Flash", "Edit"})
    {
        // The help pages sit two folders above the test data folder, under resources/Help.
        const std::string path = std::string(LF_TEST_DATA_DIR) + "/../../resources/Help/" + page + ".rvf";
        lf::RichDocument doc;
        // Each page must load as a rich XML document and hold at least two items.
        ASSERT_EQ(lf::ReadRichXml(lf::test::ReadFile(path), doc), lf::RichXmlResult::Loaded) << page;
        EXPECT_GE(doc.ItemCount(), 2) << page;
    }
}

} // namespace
