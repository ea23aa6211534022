// Where an editing key acts, row by row of the rule's table.
#include "windows/KeyRouting.h"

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
    T target;
};

std::ostream& operator<<(std::ostream& out, const SRouteRow& row)
{
    return out << "key " << int(row.key) << " focus " << int(row.focus);
}

const SRouteRow kRows[] = {
    // Undo and Redo: the book's one history wherever the focus is in the main window or the list; the
    // list's text fields and the dialogs' fields keep their own text undo.
    {K::Undo, F::RichEditor, T::Command},
    {K::Undo, F::TextField, T::Command},
    {K::Undo, F::ChoiceBox, T::Command},
    {K::Undo, F::Button, T::Command},
    {K::Undo, F::ListTable, T::Command},
    {K::Undo, F::ListControl, T::Command},
    {K::Undo, F::ListTextField, T::Control},
    {K::Redo, F::RichEditor, T::Command},
    {K::Redo, F::TextField, T::Command},
    {K::Redo, F::ChoiceBox, T::Command},
    {K::Redo, F::Button, T::Command},
    {K::Redo, F::ListTable, T::Command},
    {K::Redo, F::ListControl, T::Command},
    {K::Redo, F::ListTextField, T::Control},
    // The clipboard keys and Select All: the text where one has the focus, the rows in the list.
    {K::Cut, F::RichEditor, T::Control},
    {K::Copy, F::TextField, T::Control},
    {K::Paste, F::TextField, T::Control},
    {K::SelectAll, F::RichEditor, T::Control},
    {K::Cut, F::ChoiceBox, T::Nothing},
    {K::Paste, F::Button, T::Nothing},
    {K::SelectAll, F::Button, T::Nothing},
    {K::Cut, F::ListTable, T::Command},
    {K::Copy, F::ListControl, T::Command},
    {K::Paste, F::ListTable, T::Command},
    {K::SelectAll, F::ListTable, T::Command},
    {K::Cut, F::ListTextField, T::Control},
    {K::Copy, F::ListTextField, T::Control},
    {K::Paste, F::ListTextField, T::Control},
    {K::SelectAll, F::ListTextField, T::Control},
    // Moves to another question: wherever the focus is (it stays there).
    {K::PrevQuestion, F::RichEditor, T::Command},
    {K::NextQuestion, F::TextField, T::Command},
    {K::NextQuestion, F::ChoiceBox, T::Command},
    {K::PrevQuestion, F::Button, T::Command},
};

class KeyRoute : public testing::TestWithParam<SRouteRow>
{
};

TEST_P(KeyRoute, ActsWhereTheTableSays)
{
    const SRouteRow& row = GetParam();
    EXPECT_EQ(RouteCommandKey(row.key, row.focus), row.target);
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

} // namespace
} // namespace lf::keys
