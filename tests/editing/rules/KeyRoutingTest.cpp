// Where an editing key acts, row by row of the rule's table, and the timeline that Undo and Redo follow
// through typings and question commands in every order.
#include "editing/rules/KeyRouting.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

namespace lf::keys
{
namespace
{

using K = ECommandKey;
using F = EFocusKind;
using T = EKeyTarget;

struct SRouteRow
{
    K key;
    F focus;
    SHistoryFacts facts;
    T target;
};

std::ostream& operator<<(std::ostream& out, const SRouteRow& row)
{
    return out << "key " << int(row.key) << " focus " << int(row.focus) << " latest command "
               << row.facts.commandIsLatest << " next command " << row.facts.commandIsNext;
}

constexpr SHistoryFacts kTypingLatest{false, false};
constexpr SHistoryFacts kCommandLatest{true, false};
constexpr SHistoryFacts kCommandNext{false, true};

const SRouteRow kRows[] = {
    // Undo: in a text of the main window the latest change, a command or the field's own typing.
    {K::Undo, F::RichEditor, kTypingLatest, T::Control},
    {K::Undo, F::RichEditor, kCommandLatest, T::Command},
    {K::Undo, F::TextField, kTypingLatest, T::Control},
    {K::Undo, F::TextField, kCommandLatest, T::Command},
    {K::Undo, F::ChoiceBox, kTypingLatest, T::Command},
    {K::Undo, F::Button, kTypingLatest, T::Command},
    {K::Undo, F::ListTable, kTypingLatest, T::Command},
    {K::Undo, F::ListControl, kTypingLatest, T::Command},
    {K::Undo, F::ListTextField, kCommandLatest, T::Control},
    // Redo: what the last Undo took back; a field's redo never takes its typing away.
    {K::Redo, F::RichEditor, kTypingLatest, T::Control},
    {K::Redo, F::RichEditor, kCommandNext, T::Command},
    {K::Redo, F::RichEditor, kCommandLatest, T::Control},
    {K::Redo, F::TextField, kTypingLatest, T::Control},
    {K::Redo, F::TextField, kCommandNext, T::Command},
    {K::Redo, F::ChoiceBox, kTypingLatest, T::Command},
    {K::Redo, F::Button, kTypingLatest, T::Command},
    {K::Redo, F::ListTable, kTypingLatest, T::Command},
    {K::Redo, F::ListControl, kTypingLatest, T::Command},
    {K::Redo, F::ListTextField, kCommandNext, T::Control},
    // The clipboard keys and Select All: the text where one has the focus, the rows in the list.
    {K::Cut, F::RichEditor, kCommandLatest, T::Control},
    {K::Copy, F::TextField, kTypingLatest, T::Control},
    {K::Paste, F::TextField, kTypingLatest, T::Control},
    {K::SelectAll, F::RichEditor, kTypingLatest, T::Control},
    {K::Cut, F::ChoiceBox, kTypingLatest, T::Nothing},
    {K::Paste, F::Button, kTypingLatest, T::Nothing},
    {K::SelectAll, F::Button, kTypingLatest, T::Nothing},
    {K::Cut, F::ListTable, kTypingLatest, T::Command},
    {K::Copy, F::ListControl, kTypingLatest, T::Command},
    {K::Paste, F::ListTable, kTypingLatest, T::Command},
    {K::SelectAll, F::ListTable, kTypingLatest, T::Command},
    {K::Cut, F::ListTextField, kTypingLatest, T::Control},
    {K::Copy, F::ListTextField, kTypingLatest, T::Control},
    {K::Paste, F::ListTextField, kTypingLatest, T::Control},
    {K::SelectAll, F::ListTextField, kTypingLatest, T::Control},
    // Moves to another question: wherever the focus is (it stays there).
    {K::PrevQuestion, F::RichEditor, kTypingLatest, T::Command},
    {K::NextQuestion, F::TextField, kTypingLatest, T::Command},
    {K::NextQuestion, F::ChoiceBox, kTypingLatest, T::Command},
    {K::PrevQuestion, F::Button, kTypingLatest, T::Command},
};

class KeyRoute : public testing::TestWithParam<SRouteRow>
{
};

TEST_P(KeyRoute, ActsWhereTheTableSays)
{
    const SRouteRow& row = GetParam();
    EXPECT_EQ(RouteCommandKey(row.key, row.focus, row.facts), row.target);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyRoute, testing::ValuesIn(kRows));

// The rows the program acts on: each is found by its key, no key gives two commands, every command has a
// key, and the keys a user expects are among them.
TEST(KeyRoute, EveryRowOfTheCommandKeysIsWhatTheKeyGives)
{
    std::set<std::tuple<int, bool, bool, bool>> keys;
    std::set<K> commands;
    for (const SCommandKeyRow& row : CommandKeyRows())
    {
        EXPECT_EQ(CommandKeyOf(row.key, row.ctrl, row.shift, row.alt), row.command)
            << row.key << " ctrl " << row.ctrl << " shift " << row.shift << " alt " << row.alt;
        EXPECT_TRUE(keys.emplace(row.key, row.ctrl, row.shift, row.alt).second)
            << "key " << row.key << " twice";
        commands.insert(row.command);
    }
    EXPECT_EQ(commands.size(), std::size_t{8}) << "a command without a key";
}

struct SKeyRow
{
    int key;
    bool ctrl, shift, alt;
    std::optional<K> command;
};

TEST(KeyRoute, KnowsTheCommandKeysAndNoOther)
{
    const SKeyRow rows[] = {
        {'Z', true, false, false, K::Undo},        {'Z', true, true, false, K::Redo},
        {'Y', true, false, false, K::Redo},        {'Y', true, true, false, std::nullopt},
        {'X', true, false, false, K::Cut},         {'C', true, false, false, K::Copy},
        {'V', true, false, false, K::Paste},       {'A', true, false, false, K::SelectAll},
        {38, false, false, true, K::PrevQuestion}, {40, false, false, true, K::NextQuestion},
        {45, true, false, false, K::Copy},         {45, false, true, false, K::Paste},
        {'Z', false, false, false, std::nullopt},  {'Z', true, false, true, std::nullopt},
        {38, false, false, false, std::nullopt},   {'B', true, false, false, std::nullopt},
        {38, false, true, true, std::nullopt},     {45, true, true, false, std::nullopt},
    };
    for (const SKeyRow& row : rows)
        EXPECT_EQ(CommandKeyOf(row.key, row.ctrl, row.shift, row.alt), row.command)
            << row.key << " ctrl " << row.ctrl << " shift " << row.shift << " alt " << row.alt;
}

// --- The timeline ---

// A small book history beside the timeline, as the window keeps it: entries recorded and a cursor.
class Timeline : public testing::Test
{
protected:
    void Command()
    {
        recorded += 1;
        undoable += 1;
        redoable = 0;
        Show();
    }
    void HistoryUndo()
    {
        --undoable;
        ++redoable;
        Show();
    }
    void HistoryRedo()
    {
        ++undoable;
        --redoable;
        Show();
    }
    void Type(const void* field)
    {
        Show();
        if (timeline.Typed(field))
            redoable = 0;
        Show();
    }
    void Show() { timeline.SeeBook(recorded, undoable, redoable); }

    CEditTimeline timeline;
    std::uint64_t recorded = 0;
    int undoable = 0;
    int redoable = 0;
    const int fieldA = 0;
    const int fieldB = 0;
    const void* a = &fieldA;
    const void* b = &fieldB;
};

TEST_F(Timeline, UndoTakesBackTheLatestChangeWhereverTheFocusIs)
{
    Type(a);
    Command(); // Delete, with the focus left in the field typed into
    EXPECT_TRUE(timeline.Facts(a).commandIsLatest);
    EXPECT_TRUE(timeline.Facts(nullptr).commandIsLatest);
    EXPECT_EQ(timeline.Latest(), CEditTimeline::SStep{});
    HistoryUndo();
    // Then the field's typing is the latest, and Redo does the command again.
    EXPECT_FALSE(timeline.Facts(a).commandIsLatest);
    EXPECT_TRUE(timeline.Facts(a).commandIsNext);
    EXPECT_EQ(timeline.Latest(), CEditTimeline::SStep{a});
}

TEST_F(Timeline, ANewTypingDropsWhatRedoCouldDoAgain)
{
    Command();
    HistoryUndo();
    ASSERT_TRUE(timeline.Facts(a).commandIsNext);
    Type(a);
    EXPECT_EQ(redoable, 0) << "the window drops the history's redo";
    EXPECT_FALSE(timeline.Facts(a).commandIsNext);
    EXPECT_EQ(timeline.Next(), std::nullopt);
}

TEST_F(Timeline, ACommandDropsTheTypingsRedo)
{
    Type(a);
    timeline.TookBack({a});
    ASSERT_TRUE(timeline.HasUndoneTyping(a));
    Command();
    EXPECT_FALSE(timeline.HasUndoneTyping(a));
    EXPECT_EQ(timeline.Next(), std::nullopt);
}

TEST_F(Timeline, AnotherFieldsTypingDoesNotHideTheCommandFromAField)
{
    Command();
    Type(b);
    EXPECT_TRUE(timeline.Facts(a).commandIsLatest) << "field a typed nothing since the command";
    EXPECT_FALSE(timeline.Facts(b).commandIsLatest);
    EXPECT_EQ(timeline.Latest(), CEditTimeline::SStep{b}) << "for a button the typing in b is the latest";
}

TEST_F(Timeline, UndoAndRedoElsewhereTakeTheirPlaceInTheOrder)
{
    Type(a);
    Command();
    Command();
    HistoryUndo(); // the list window's Undo button
    EXPECT_EQ(timeline.Next(), CEditTimeline::SStep{});
    EXPECT_TRUE(timeline.Facts(a).commandIsLatest);
    HistoryUndo();
    EXPECT_FALSE(timeline.Facts(a).commandIsLatest);
    EXPECT_EQ(timeline.Latest(), CEditTimeline::SStep{a});
    HistoryRedo();
    EXPECT_TRUE(timeline.Facts(a).commandIsLatest);
    EXPECT_TRUE(timeline.Facts(a).commandIsNext);
}

TEST_F(Timeline, TypingsTakenBackAndDoneAgainInTurnWithCommands)
{
    Type(a);
    Command();
    Type(a);
    // Undo in a: its second typing, then the command, then its first typing.
    EXPECT_FALSE(timeline.Facts(a).commandIsLatest);
    timeline.TookBack({a});
    EXPECT_TRUE(timeline.Facts(a).commandIsLatest);
    HistoryUndo();
    EXPECT_FALSE(timeline.Facts(a).commandIsLatest);
    EXPECT_TRUE(timeline.HasTyping(a));
    timeline.TookBack({a});
    // Redo in the reverse order.
    EXPECT_FALSE(timeline.Facts(a).commandIsNext);
    timeline.DidAgain({a});
    EXPECT_TRUE(timeline.Facts(a).commandIsNext);
    HistoryRedo();
    EXPECT_FALSE(timeline.Facts(a).commandIsNext);
    EXPECT_TRUE(timeline.HasUndoneTyping(a));
}

TEST_F(Timeline, ForgetsTypingsOfAPaneShownAfreshAndAHistoryCleared)
{
    Type(a);
    Command();
    Type(b);
    timeline.ForgetTypings();
    EXPECT_EQ(timeline.Latest(), CEditTimeline::SStep{});
    recorded = 7; // another book
    undoable = 0;
    redoable = 0;
    Show();
    EXPECT_EQ(timeline.Latest(), std::nullopt);
    EXPECT_FALSE(timeline.Facts(a).commandIsLatest);
}

} // namespace
} // namespace lf::keys
