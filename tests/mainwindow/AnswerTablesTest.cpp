/*
 * Checks how the answer part of a test item is drawn into rich-text documents. Each test builds an
 * item with the ItemBuilder helpers and renders it through RenderAnswerBlock into a view that
 * already holds the question, or into an editor. It then reads back table rows, colours, hints,
 * pictures and the paragraphs that follow. The fixture copies the global RichTextHost, sets a
 * fixed field font and clears the picture callback, and writes the copy back when each test ends.
 * Several building blocks are also pinned directly with case tables: table layout, picture
 * indices, row colours, verdicts and print rows.
 */
#include "mainwindow/rules/AnswerTables.h"

#include "model/items/Datatypes_Kinds.h"
#include "platform/richtext/PlainText.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/SystemServices.h"
#include "tests/model/ItemBuilder.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace lf;
using namespace lf::display;
using lf::test::Matching;
using lf::test::MultipleChoice;
using lf::test::ShortAnswer;

namespace
{

// Only the phase and view mode are set; every other field keeps its default. The default mode lets
// most tests name just the phase.
SAnswerBlockState State(EPhase phase, EQuestionStyle viewMode = EQuestionStyle::MultipleChoice)
{
    SAnswerBlockState state;
    state.phase = phase;
    state.viewMode = viewMode;
    return state;
}

// Strips formatting so assertions can compare plain strings.
std::string Plain(const RichContent& content)
{
    return RichPlainText(content);
}

// A view showing a question, as the answers are appended under it.
RichDocument QuestionView()
{
    // The question is item 0 of the view, so linesAfter(0) reads exactly what RenderAnswerBlock
    // appended after it.
    RichDocument view(RichStyleSheet::Display());
    view.content.AddText("Which?", 0, 0, true);
    return view;
}

// Holds the result of one render: the view, which starts with the question, an empty editor, and
// the block that says where the output went.
struct SDrawn
{
    RichDocument view = QuestionView();
    RichDocument editor;
    SAnswerBlock block;

    // block.tableItem is -1 when no table was drawn. The EXPECT then records a failure, and at()
    // throws on the huge index the cast produces instead of reading outside the items.
    const RichTable& table() const
    {
        EXPECT_GE(block.tableItem, 0);
        return *view.content.items.at(static_cast<std::size_t>(block.tableItem)).table;
    }
    // The tests expect "1" for choice and matching tables and "2" for the true/false table.
    const std::string& tableName() const
    {
        return view.content.items.at(static_cast<std::size_t>(block.tableItem)).name;
    }
    // Column 0 of each row carries the index of its answer in the item as a hint. That index
    // survives shuffling and skipped empty answers.
    std::vector<std::string> hints() const
    {
        std::vector<std::string> out;
        for (const auto& row : table().rows)
            out.push_back(row[0].hint);
        return out;
    }
    // Needs every row's first cell to start with an item. In a matching table that item is text
    // rather than a picture, so its imageIndex is not meaningful there.
    std::vector<int> pictures() const
    {
        std::vector<int> out;
        for (const auto& row : table().rows)
            out.push_back(row[0].content.items.at(0).imageIndex);
        return out;
    }
    // Reads column 1, the answer text column. The tests check that highlight and result colours
    // are applied there.
    std::vector<RichColor> colours() const
    {
        std::vector<RichColor> out;
        for (const auto& row : table().rows)
            out.push_back(row[1].color);
        return out;
    }
    // col must be a valid column of every row. Column 2 exists only when a Review table has its
    // feedback column.
    std::vector<std::string> texts(int col) const
    {
        std::vector<std::string> out;
        for (const auto& row : table().rows)
            out.push_back(Plain(row[static_cast<std::size_t>(col)].content));
        return out;
    }
    // The paragraphs after the table (or after the question when there is none), as plain lines.
    std::vector<std::string> linesAfter(int item) const
    {
        std::vector<std::string> out;
        // Starting at item + 1 means linesAfter(-1) reads the whole view. Tests use that when
        // replace rendering leaves no question in front.
        for (std::size_t i = static_cast<std::size_t>(item) + 1; i < view.content.items.size(); ++i)
        {
            const auto& it = view.content.items[i];
            // A run without newParagraph joins the previous line. The empty check makes the first
            // run open a line even when it is not flagged.
            if (it.newParagraph || out.empty())
                out.push_back(it.text);
            else
                out.back() += it.text;
        }
        return out;
    }
};

// replace is passed through unchanged. Tests that pass true expect the view to hold only the
// answer output, as the ItemCount and linesAfter(-1) checks show.
SDrawn Draw(CBaseItem& item, const SAnswerBlockState& state, bool replace = false)
{
    SDrawn d;
    d.block = RenderAnswerBlock(item, replace, &d.view, &d.editor, state);
    return d;
}

class AnswerTables : public testing::Test
{
protected:
    // The copy in m_saved is taken before the body changes the host, so the destructor restores
    // the settings that were in force before the test.
    AnswerTables() : m_saved(RichTextHost())
    {
        // A fixed field font keeps text styles independent of whatever the host held before.
        RichTextHost().fieldFont = SRichFieldFont{"Arial", 12, 1, 0x000000, false, false, false, false};
        // Cleared for the duration of each test; the destructor puts the previous callback back.
        RichTextHost().requestPicture = nullptr;
    }
    ~AnswerTables() override { RichTextHost() = m_saved; }

private:
    // The host as it was at construction, written back by the destructor.
    SRichTextHost m_saved;
};

} // namespace

// With single-answer drawing in Test, the pictures use base 20: row 0 gives 20+0+1 = 21, up to 23
// for row 2. Row 0 is highlighted in both cells and reported as highlightedRow, and the table goes
// to the view.
TEST_F(AnswerTables, OneAnswerQuestionInTestDrawsRoundLetteredRowsWithTheFirstHighlighted)
{
    auto item = MultipleChoice().answer("Paris", "1").answer("Rome", "0").answer("Oslo", "0").build();
    // The value 0 selects the single-answer picture base of 20. Compare 1, 12, 3 in the
    // several-answer test.
    item->SetLetMultipleAnswers(0);
    const SDrawn d = Draw(*item, State(EPhase::Test));

    EXPECT_EQ(d.block.target, SAnswerBlock::ETarget::View);
    EXPECT_EQ(d.tableName(), "1");
    ASSERT_EQ(d.table().RowCount(), 3);
    EXPECT_EQ(d.table().ColCount(), 2);
    EXPECT_EQ(d.hints(), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(d.pictures(), (std::vector<int>{21, 22, 23}));
    EXPECT_EQ(d.texts(1), (std::vector<std::string>{"Paris", "Rome", "Oslo"}));
    EXPECT_EQ(d.colours(), (std::vector<RichColor>{kHighlightColor, kNoColor, kNoColor}));
    EXPECT_EQ(d.table().Cell(0, 0).color, kHighlightColor);
    EXPECT_EQ(d.block.highlightedRow, 0);
    EXPECT_EQ(d.table().Cell(0, 0).vAlign, RichCellVAlign::Center);
    // The heading goes under the question.
    EXPECT_EQ(d.linesAfter(0).at(1), "Answer(s):");
}

TEST_F(AnswerTables, AnswerTableHasItsFixedLayout)
{
    // These values pin the table layout that every rendered answer table in these tests is built
    // from.
    const RichTable t = MakeAnswerTable(2, 3);
    EXPECT_EQ(t.bestWidth, -100);
    EXPECT_EQ(t.borderVSpacing, 5);
    EXPECT_EQ(t.borderHSpacing, 10);
    EXPECT_EQ(t.cellPadding, 4);
    EXPECT_EQ(t.borderWidth, 0);
    EXPECT_EQ(t.cellBorderWidth, 0);
    EXPECT_EQ(t.borderStyle, RichTableBorder::Color);
    EXPECT_EQ(t.cellBorderStyle, RichTableBorder::Color);
    EXPECT_EQ(t.Cell(1, 0).bestWidth, 20);
    EXPECT_EQ(t.Cell(1, 1).bestWidth, 0);
    EXPECT_EQ(t.Cell(1, 2).bestWidth, -25);
    // A matching table has only two columns. Its second column's width matches the -50 the
    // Matching test reads from a rendered row.
    const RichTable matching = MakeMatchingTable(2);
    EXPECT_EQ(matching.borderHSpacing, 10);
    EXPECT_EQ(matching.Cell(1, 0).bestWidth, 0);
    EXPECT_EQ(matching.Cell(1, 1).bestWidth, -50);
}

TEST_F(AnswerTables, SeveralAnswerQuestionShowsTheChosenRowTicked)
{
    // The third argument marks an answer as chosen. Here "b" is chosen.
    auto item = MultipleChoice().answer("a", "0.5").answer("b", "0.5", "1").answer("c", "0").build();
    item->SetLetMultipleAnswers(1);
    const SDrawn d = Draw(*item, State(EPhase::Test));
    // Several-answer drawing uses base 0: row 0 gives 1, chosen row 1 gives 2+10 = 12, and row 2
    // gives 3.
    EXPECT_EQ(d.pictures(), (std::vector<int>{1, 12, 3}));
    // A chosen row in Test takes no colour; only row 0 is highlighted.
    EXPECT_EQ(d.colours(), (std::vector<RichColor>{kHighlightColor, kNoColor, kNoColor}));
}

TEST_F(AnswerTables, PicturesFromTheTenthRowOnAreUnlettered)
{
    struct SCase
    {
        int row, base;
        bool chosen;
        int picture;
    };
    // The cases show the rule: rows 0 to 8 give base+row+1, from row 9 on the picture is the base
    // alone, and being chosen adds 10. So row 2 at base 20, chosen, gives 20+3+10 = 33.
    for (const SCase c : {SCase{0, 0, false, 1},
                          {8, 0, false, 9},
                          {8, 0, true, 19},
                          {9, 0, false, 0},
                          {9, 0, true, 10},
                          {14, 20, false, 20},
                          {14, 20, true, 30},
                          {2, 20, true, 33}})
        EXPECT_EQ(AnswerPictureIndex(c.row, c.base, c.chosen), c.picture)
            << "row " << c.row << " base " << c.base;

    auto builder = MultipleChoice();
    // Only the eleventh answer, row 10, is credited and chosen, so it is the one row with 10
    // added.
    for (int i = 0; i < 11; ++i)
        builder.answer("choice " + std::to_string(i), i == 10 ? "1" : "0", i == 10 ? "1" : "");
    auto item = builder.build();
    item->SetLetMultipleAnswers(0);
    const std::vector<int> pictures = Draw(*item, State(EPhase::Test)).pictures();
    // Row 8 gives 20+8+1 = 29, row 9 falls back to the base 20, and chosen row 10 gives 20+10 =
    // 30.
    EXPECT_EQ(pictures.at(8), 29);
    EXPECT_EQ(pictures.at(9), 20);
    EXPECT_EQ(pictures.at(10), 30);
}

TEST_F(AnswerTables, ReviewShowsFeedbackColumnColoursFeedbackAndVerdict)
{
    // Only "x" is both credited and chosen. "y" is credited but not chosen, so its feedback text
    // is expected to stay out of the table.
    auto item = MultipleChoice()
                    .answer("w", "0")
                    .answer("x", "0.5", "1")
                    .feedbackOfLast("good pick")
                    .answer("y", "0.5")
                    .feedbackOfLast("not shown")
                    .answer("z", "0")
                    .build();
    item->SetFeedbackForAnyPartiallyCorrectResponse("Half of it.");
    const SDrawn d = Draw(*item, State(EPhase::Review));

    // A chosen answer in Review adds a third, feedback column. Compare the unanswered Review test,
    // which keeps two columns.
    ASSERT_EQ(d.table().ColCount(), 3);
    EXPECT_EQ(d.table().Cell(0, 2).bestWidth, -25);
    // Credited and chosen gives kCorrectChosenColor, credited only gives kCorrectColor, and the
    // rest stay uncoloured. Review highlights no row, so highlightedRow is -1.
    EXPECT_EQ(d.colours(), (std::vector<RichColor>{kNoColor, kCorrectChosenColor, kCorrectColor, kNoColor}));
    EXPECT_EQ(d.table().Cell(1, 2).color, kCorrectChosenColor);
    EXPECT_EQ(d.texts(2), (std::vector<std::string>{"", "good pick", "", ""}));
    EXPECT_EQ(d.pictures(), (std::vector<int>{1, 12, 3, 4}));
    EXPECT_EQ(d.block.highlightedRow, -1);

    // After the table come an empty line, the partially-correct feedback, another empty line and
    // the verdict paragraph.
    EXPECT_EQ(d.linesAfter(d.block.tableItem),
              (std::vector<std::string>{"", "Half of it.", "", "Partially correct"}));
    const SRichItem& verdict = d.view.content.items.back();
    // The verdict's look comes from its paragraph style in the view's sheet, looked up through
    // paraNo.
    const SRichParaStyle& style = d.view.styles.paraStyles.at(static_cast<std::size_t>(verdict.paraNo));
    EXPECT_EQ(verdict.styleNo, 0);
    EXPECT_EQ(style.backColor, 0x00FFFFu);
    EXPECT_EQ(style.borderColor, 0x00FFFFu);
    EXPECT_EQ(style.border, RichBorderStyle::Single);
    EXPECT_EQ(style.borderWidth, 10);
}

TEST_F(AnswerTables, VerdictColoursFollowTheResult)
{
    // A result of -1 is drawn the same as 0, with the same text and colour.
    for (const auto& [result, text, colour] :
         {std::tuple{1, "Correct", 0x008000u}, std::tuple{2, "Partially correct", 0x00FFFFu},
          std::tuple{0, "Incorrect", 0x0000FFu}, std::tuple{-1, "Incorrect", 0x0000FFu}})
    {
        RichDocument doc(RichStyleSheet::Display());
        AddVerdictParagraph(doc, result);
        const SRichItem& item = doc.content.items.back();
        EXPECT_EQ(item.text, text);
        EXPECT_EQ(doc.styles.paraStyles.at(static_cast<std::size_t>(item.paraNo)).backColor, colour);
        // Drawing the verdict again reuses the style instead of growing the sheet without end.
        const int count = doc.styles.ParaStyleCount();
        AddVerdictParagraph(doc, result);
        EXPECT_EQ(doc.styles.ParaStyleCount(), count);
    }
}

// No answer is chosen here, so Review draws no feedback column and no verdict. That leaves the
// table as the last item of the view.
TEST_F(AnswerTables, UnansweredReviewHasTwoColumnsAndNoVerdict)
{
    auto item = MultipleChoice().answer("x", "1").answer("y", "0").build();
    const SDrawn d = Draw(*item, State(EPhase::Review));
    EXPECT_EQ(d.table().ColCount(), 2);
    EXPECT_EQ(d.colours(), (std::vector<RichColor>{kCorrectColor, kNoColor}));
    EXPECT_EQ(d.block.tableItem, d.view.ItemCount() - 1);
}

TEST_F(AnswerTables, FlashNeverShowsAChoiceAsChosen)
{
    // Both answers are marked chosen, yet Flash shows plain pictures 1 and 2 and no colours.
    auto item = MultipleChoice().answer("x", "1", "1").answer("y", "0", "1").build();
    item->SetLetMultipleAnswers(1);
    SAnswerBlockState state = State(EPhase::Flash);
    EXPECT_EQ(Draw(*item, state).pictures(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Draw(*item, state).colours(), (std::vector<RichColor>{kNoColor, kNoColor}));

    // Showing the hint colours the credited row only.
    state.hintShown = true;
    EXPECT_EQ(Draw(*item, state).colours(), (std::vector<RichColor>{kCorrectColor, kNoColor}));

    state.hintShown = false;
    // A click on the uncredited row 1 marks that row with kWrongClickColor.
    state.flashAnswerRow = 1;
    EXPECT_EQ(Draw(*item, state).colours(), (std::vector<RichColor>{kNoColor, kWrongClickColor}));
}

TEST_F(AnswerTables, RowColourFollowsPhaseHintAndClick)
{
    struct SCase
    {
        EPhase phase;
        bool hint;
        int clicked, row;
        bool chosen, correct;
        RichColor colour;
    };
    // Test never colours a row. In Review, a chosen wrong row stays plain. In Flash with the hint
    // shown, the clicked wrong row 0 stays plain. Without the hint, only the clicked row is
    // coloured, correct or wrong, and other rows stay plain.
    const SCase cases[] = {
        {EPhase::Test, false, -1, 0, true, true, kNoColor},
        {EPhase::Test, false, -1, 0, false, true, kNoColor},
        {EPhase::Review, false, -1, 0, true, true, kCorrectChosenColor},
        {EPhase::Review, false, -1, 0, false, true, kCorrectColor},
        {EPhase::Review, false, -1, 0, true, false, kNoColor},
        {EPhase::Flash, true, -1, 0, true, true, kCorrectColor},
        {EPhase::Flash, true, 0, 0, false, false, kNoColor},
        {EPhase::Flash, false, 2, 2, false, true, kCorrectColor},
        {EPhase::Flash, false, 2, 2, false, false, kWrongClickColor},
        {EPhase::Flash, false, 2, 1, false, false, kNoColor},
    };
    for (const SCase& c : cases)
    {
        SAnswerBlockState state = State(c.phase);
        state.hintShown = c.hint;
        state.flashAnswerRow = c.clicked;
        EXPECT_EQ(AnswerRowColour(state, c.row, c.chosen, c.correct), c.colour)
            << "phase " << PhaseNumber(c.phase) << " hint " << c.hint << " row " << c.row << " chosen "
            << c.chosen;
    }
}

TEST_F(AnswerTables, ShuffledRowsKeepTheAnswerIndexInTheirHint)
{
    // With shuffling on, Test draws rows in a random order.
    auto item = MultipleChoice().answer("a", "1").answer("b", "0").answer("c", "0").answer("d", "0").build();
    item->SetShuffle(1);
    std::set<std::vector<std::string>> orders;
    // Seeding makes the eight draws repeatable. The check that at least two orders differ relies
    // on the sequence this seed yields.
    lf::sys::SeedRandom(7);
    for (int i = 0; i < 8; ++i)
    {
        const SDrawn d = Draw(*item, State(EPhase::Test));
        const std::vector<std::string> hints = d.hints();
        const std::vector<std::string> texts = d.texts(1);
        for (std::size_t r = 0; r < hints.size(); ++r)
            EXPECT_EQ(texts[r], std::string(1, static_cast<char>('a' + std::stoi(hints[r]))));
        orders.insert(hints);
    }
    EXPECT_GT(orders.size(), 1u);
    // Review keeps the item's order.
    EXPECT_EQ(Draw(*item, State(EPhase::Review)).hints(), (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST_F(AnswerTables, EmptyAnswersGetNoRowAndNoTableIsLeftEmpty)
{
    // The two empty answers get no row. "b" keeps its answer index 1 as hint, but takes picture 21
    // because it is drawn at row 0.
    auto item = MultipleChoice().answer("", "0").answer("b", "1").answer("", "0").build();
    item->SetLetMultipleAnswers(0);
    const SDrawn d = Draw(*item, State(EPhase::Test));
    EXPECT_EQ(d.hints(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(d.pictures(), (std::vector<int>{21}));

    // With every answer text empty, no table is drawn (tableItem -1), yet the heading is still
    // appended.
    auto blank = MultipleChoice().answer("", "1").answer("", "0").build();
    const SDrawn none = Draw(*blank, State(EPhase::Test));
    EXPECT_EQ(none.block.tableItem, -1);
    EXPECT_EQ(none.linesAfter(0), (std::vector<std::string>{"", "Answer(s):"}));
}

TEST_F(AnswerTables, FlashcardStylesShowTheOneCorrectAnswer)
{
    // Answer 1 is credited but has no text, so the card shows "yes" with hint "2". It is a single
    // row with picture 1, which is row 0 at base 0.
    auto item = MultipleChoice().answer("no", "0").answer("", "1").answer("yes", "1").build();
    item->SetGeneralFeedback("Because.");
    SDrawn d = Draw(*item, State(EPhase::Test, EQuestionStyle::Flashcard), true);
    EXPECT_EQ(d.hints(), (std::vector<std::string>{"2"}));
    EXPECT_EQ(d.pictures(), (std::vector<int>{1}));
    EXPECT_EQ(d.block.tableItem, d.view.ItemCount() - 1);

    // FlashcardPlus in Review appends the explanation heading and the general feedback after the
    // table.
    d = Draw(*item, State(EPhase::Review, EQuestionStyle::FlashcardPlus), true);
    EXPECT_EQ(d.linesAfter(d.block.tableItem), (std::vector<std::string>{"", "Explanation:", "Because."}));

    // An item whose only answer has grade 0 leaves nothing to show, so no table is drawn.
    auto none = MultipleChoice().answer("no", "0").build();
    EXPECT_EQ(Draw(*none, State(EPhase::Test, EQuestionStyle::Flashcard)).block.tableItem, -1);
}

// A card with no right answer to show (every grade 0, no answer at all, a credited answer without a text)
// has no table, but its explanation and its Review verdict still follow: the style has no Explanation button.
TEST_F(AnswerTables, ACardWithoutAnAnswerToShowStillShowsItsExplanationAndVerdict)
{
    // An answer is marked chosen when its text equals chosen. With chosen "", an answer with empty
    // text is marked chosen too, as in the last case.
    const auto card = [](std::vector<std::pair<const char*, const char*>> answers, const char* chosen)
    {
        auto builder = MultipleChoice();
        for (const auto& [text, grade] : answers)
            builder.answer(text, grade, text == std::string(chosen) ? "1" : "0");
        auto item = builder.build();
        item->SetGeneralFeedback("Why.");
        item->SetFeedbackForAnyCorrectResponse("Well done.");
        item->SetFeedbackForAnyIncorrectResponse("Try again.");
        return item;
    };
    const std::vector<std::string> explanation{"", "Explanation:", "Why."};
    struct SCase
    {
        const char* name;
        std::unique_ptr<CMultipleChoiceItem> item;
        EPhase phase;
        EQuestionStyle style;
        std::vector<std::string> lines;
    };
    // Plain Flashcard in Review shows the incorrect feedback and verdict without an explanation.
    // FlashcardPlus puts the explanation first. Lines are read from the start because replace is
    // true.
    SCase cases[] = {
        {"every grade 0, Flash", card({{"a", "0"}, {"b", "0"}}, "b"), EPhase::Flash,
         EQuestionStyle::FlashcardPlus, explanation},
        {"every grade 0, Review",
         card({{"a", "0"}, {"b", "0"}}, "b"),
         EPhase::Review,
         EQuestionStyle::Flashcard,
         {"", "Try again.", "", "Incorrect"}},
        {"every grade 0, Review with explanation",
         card({{"a", "0"}, {"b", "0"}}, "b"),
         EPhase::Review,
         EQuestionStyle::FlashcardPlus,
         {"", "Explanation:", "Why.", "", "Try again.", "", "Incorrect"}},
        {"no answer", card({}, ""), EPhase::Test, EQuestionStyle::FlashcardPlus, explanation},
        {"a right answer without a text", card({{"", "1"}}, ""), EPhase::Flash, EQuestionStyle::FlashcardPlus,
         explanation},
    };
    for (SCase& c : cases)
    {
        const SDrawn d = Draw(*c.item, State(c.phase, c.style), true);
        EXPECT_EQ(d.block.tableItem, -1) << c.name;
        EXPECT_EQ(d.linesAfter(-1), c.lines) << c.name;
    }
}

TEST_F(AnswerTables, APenaltyAnswerBeforeTheRightOneIsNeverShownOrEditedAsTheRightOne)
{
    // "Rome" comes first but has a negative grade, so "Paris" is the answer that each style and
    // phase must show, keeping its hint "1".
    auto item = MultipleChoice().answer("Rome", "-0.5").answer("Paris", "1").answer("Lyon", "0").build();
    for (const EQuestionStyle style : {EQuestionStyle::Flashcard, EQuestionStyle::FlashcardPlus})
    {
        for (const EPhase phase : {EPhase::Test, EPhase::Review, EPhase::Flash})
        {
            const SDrawn d = Draw(*item, State(phase, style), true);
            EXPECT_EQ(d.hints(), (std::vector<std::string>{"1"}))
                << "style " << static_cast<int>(style) << " phase " << static_cast<int>(phase);
            EXPECT_EQ(d.texts(1), (std::vector<std::string>{"Paris"}))
                << "style " << static_cast<int>(style) << " phase " << static_cast<int>(phase);
        }
    }
    // The Flashcard editor loads and stores the same answer.
    EXPECT_EQ(EditedFlashcardAnswer(*item), 1);
    // The editor and the display both pick index 1, so loading and saving a Flashcard keeps the
    // same answer.
    EXPECT_EQ(DisplayedCorrectAnswer(*item), 1);

    // With a penalty and a wrong answer only, no answer is shown; the editor takes the first one, and
    // storing it makes it the right one.
    auto penaltyOnly = MultipleChoice().answer("Rome", "-0.5").answer("Lyon", "0").build();
    // A negative grade and a zero grade leave nothing credited, so no table is drawn. The editor
    // then falls back to index 0.
    EXPECT_EQ(Draw(*penaltyOnly, State(EPhase::Test, EQuestionStyle::Flashcard), true).block.tableItem, -1);
    EXPECT_EQ(EditedFlashcardAnswer(*penaltyOnly), 0);
}

TEST_F(AnswerTables, APenaltyChoiceIsNotColouredAsCorrectInTheOtherStyles)
{
    // The penalty answer is chosen, yet neither Review nor a Flash hint colours it as correct.
    auto item = MultipleChoice().answer("Rome", "-0.5", "1").answer("Paris", "1").build();
    EXPECT_EQ(Draw(*item, State(EPhase::Review)).colours(),
              (std::vector<RichColor>{kNoColor, kCorrectColor}));
    SAnswerBlockState flash = State(EPhase::Flash);
    flash.hintShown = true;
    EXPECT_EQ(Draw(*item, flash).colours(), (std::vector<RichColor>{kNoColor, kCorrectColor}));
    auto typed = ShortAnswer().answer("Rome", "-0.5").answer("Paris", "1").build();
    // The short-answer lookup likewise skips the negative grade and returns the first answer with
    // positive credit.
    ASSERT_NE(FindCreditedAnswer(*typed), nullptr);
    EXPECT_EQ(FindCreditedAnswer(*typed)->AnswerText, "Paris");
}

TEST_F(AnswerTables, TrueFalseTableIsNamedTwoWithTrueFirst)
{
    // The fixture ties the True row to answer index 1 and the False row to index 0, as the hints
    // show.
    auto item = lf::test::TrueFalse("0", "0");
    item->SetFeedbackForTheResponseFalse("Right, it is false.");
    SDrawn d = Draw(*item, State(EPhase::Test));
    EXPECT_EQ(d.tableName(), "2");
    EXPECT_EQ(d.texts(1), (std::vector<std::string>{"True", "False"}));
    EXPECT_EQ(d.hints(), (std::vector<std::string>{"1", "0"}));
    // False sits at row 1 and is chosen, so it gets 20+2+10 = 32. In Review it is coloured correct
    // and chosen, and its response feedback and the verdict Correct follow.
    EXPECT_EQ(d.pictures(), (std::vector<int>{21, 32}));
    EXPECT_EQ(d.colours(), (std::vector<RichColor>{kHighlightColor, kNoColor}));

    d = Draw(*item, State(EPhase::Review));
    EXPECT_EQ(d.colours(), (std::vector<RichColor>{kNoColor, kCorrectChosenColor}));
    EXPECT_EQ(d.linesAfter(d.block.tableItem),
              (std::vector<std::string>{"", "Right, it is false.", "", "Correct"}));

    d = Draw(*item, State(EPhase::Flash));
    // Flash ignores the choice, so row 1 falls back to 20+2 = 22.
    EXPECT_EQ(d.pictures(), (std::vector<int>{21, 22}));
}

TEST_F(AnswerTables, MatchingShowsNotSetTextsByPhase)
{
    // The third argument is the match the user chose. "dog" chose "quack", and the sub-question
    // with empty text gets no row.
    auto item =
        Matching().answer("cat", "meow", "meow").answer("dog", "woof", "quack").answer("", "moo").build();
    SDrawn d = Draw(*item, State(EPhase::Test));
    EXPECT_EQ(d.tableName(), "1");
    EXPECT_EQ(d.texts(0), (std::vector<std::string>{"cat", "dog"}));
    // The unchosen match shows kNotSetTest in Test and kNotSetReview in Review. Only the correctly
    // matched row is coloured in Review.
    EXPECT_EQ(d.texts(1), (std::vector<std::string>{"meow", kNotSetTest}));
    EXPECT_EQ(d.hints(), (std::vector<std::string>{"0", "1"}));
    // Matching rows carry no picture, so column 0 starts with text.
    EXPECT_TRUE(d.table().Cell(0, 0).content.items.at(0).IsText()); // no picture
    EXPECT_EQ(d.table().Cell(0, 1).bestWidth, -50);
    EXPECT_EQ(d.colours(), (std::vector<RichColor>{kHighlightColor, kNoColor}));

    d = Draw(*item, State(EPhase::Review));
    EXPECT_EQ(d.texts(1), (std::vector<std::string>{"meow", kNotSetReview}));
    EXPECT_EQ(d.colours(), (std::vector<RichColor>{kCorrectChosenColor, kNoColor}));
    EXPECT_EQ(d.view.content.items.back().text, "Partially correct");

    SAnswerBlockState flash = State(EPhase::Flash);
    // In Flash the matches stay blank while hintDelayForLearnMode is 0. A positive delay shows the
    // correct matches.
    EXPECT_EQ(Draw(*item, flash).texts(1), (std::vector<std::string>{"", ""}));
    flash.hintDelayForLearnMode = 5;
    EXPECT_EQ(Draw(*item, flash).texts(1), (std::vector<std::string>{"meow", "woof"}));
}

TEST_F(AnswerTables, MatchingWithoutSubQuestionsDrawsOnlyTheHeading)
{
    // No sub-question has text, so only the heading is drawn and tableItem stays -1.
    auto item = Matching().answer("", "meow", "meow").answer("", "woof").build();
    const SDrawn d = Draw(*item, State(EPhase::Review));
    EXPECT_EQ(d.block.tableItem, -1);
    EXPECT_EQ(d.linesAfter(0), (std::vector<std::string>{"", "Answer(s):"}));
}

TEST_F(AnswerTables, FlashAnswerLineShowsTheCreditedAnswerOfAnUnansweredCard)
{
    auto item =
        ShortAnswer().answer("", "1").answer("wrong", "0").answer("Mercury", "0.5").answer("Hg", "1").build();
    SAnswerBlockState flash = State(EPhase::Flash);
    flash.hintDelayForLearnMode = 10;
    // With replace, the view holds just the answer line tagged kAnswerTag. The first credited
    // answer here has no text, so the line stays empty even though "Hg" follows.
    SDrawn d = Draw(*item, flash, true);
    ASSERT_EQ(d.view.ItemCount(), 1);
    EXPECT_EQ(d.view.content.items[0].tag, kAnswerTag);
    EXPECT_EQ(d.view.content.items[0].text, "");

    // The first answer whose grade is neither empty nor "0", even when its text is empty, then one with text.
    auto second = ShortAnswer().answer("Mercury", "0.5").answer("Hg", "1").build();
    d = Draw(*second, flash, true);
    EXPECT_EQ(d.view.content.items.at(0).text, "Mercury");
    EXPECT_EQ(d.view.content.items.at(0).tag, kAnswerTag);
    EXPECT_EQ(d.block.tableItem, -1);

    flash.hintDelayForLearnMode = 0;
    // A zero hint delay keeps the answer line empty even when there is a credited text.
    EXPECT_EQ(Draw(*second, flash, true).view.content.items.at(0).text, "");

    auto numerical = lf::test::Numerical().value("", "0", "1").value("42", "1", "0.5").build();
    flash.hintDelayForLearnMode = 1;
    // The numerical item also shows its credited value, "42", once the delay is positive.
    EXPECT_EQ(Draw(*numerical, flash, true).view.content.items.at(0).text, "42");
}

TEST_F(AnswerTables, ReviewAnswerLineShowsTypedAnswerMatchedFeedbackAndVerdict)
{
    auto item = ShortAnswer().answer("Paris", "1").feedbackOfLast("Well done.").typed("Paris").build();
    const SDrawn d = Draw(*item, State(EPhase::Review));
    const std::vector<std::string> lines = d.linesAfter(0);
    // Review order: empty line, heading, typed text, empty line, the feedback of the matched
    // answer, empty line, verdict.
    EXPECT_EQ(lines, (std::vector<std::string>{"", "Answer(s):", "Paris", "", "Well done.", "", "Correct"}));

    auto wrong = ShortAnswer().answer("Paris", "1").feedbackOfLast("Well done.").typed("Rome").build();
    // "Rome" matches no answer, so no feedback line appears between the typed text and the
    // verdict.
    EXPECT_EQ(Draw(*wrong, State(EPhase::Review), true).linesAfter(-1),
              (std::vector<std::string>{"Rome", "", "Incorrect"}));
}

TEST_F(AnswerTables, ReviewVerdictOfATypedAnswerDoesNotHangOnTheBlanksAroundIt)
{
    auto item = ShortAnswer().answer("Moon", "1").feedbackOfLast("Well done.").typed("Moon\t").build();
    // The trailing tab is kept in the shown text, but the answer is still judged Correct with its
    // feedback.
    EXPECT_EQ(Draw(*item, State(EPhase::Review), true).linesAfter(-1),
              (std::vector<std::string>{"Moon\t", "", "Well done.", "", "Correct"}));
    auto inner = ShortAnswer().answer("New York", "1").typed(" New  York").build();
    // " New  York" also differs from the answer in its inner blank, and it is judged Incorrect.
    EXPECT_EQ(Draw(*inner, State(EPhase::Review), true).linesAfter(-1).back(), "Incorrect");
}

TEST_F(AnswerTables, TestPhaseTypedAnswersGoToTheEditor)
{
    auto item = ShortAnswer().answer("Paris", "1").typed("Pari").build();
    SDrawn d = Draw(*item, State(EPhase::Test));
    // In Test a typed answer goes to the editor with the caret at its start, and the view keeps
    // only the question.
    EXPECT_EQ(d.block.target, SAnswerBlock::ETarget::Editor);
    EXPECT_TRUE(d.block.caretAtStart);
    ASSERT_EQ(d.editor.ItemCount(), 1);
    EXPECT_EQ(d.editor.content.items[0].text, "Pari");
    EXPECT_EQ(d.editor.content.items[0].tag, kAnswerTag);
    EXPECT_EQ(d.view.ItemCount(), 1); // the question stays as it was

    auto essay = std::make_unique<CEssayItem>();
    SCommonUserAnswerInfo info;
    info.UserAnswer = "My essay.";
    essay->SetCommonUserAnswerInfo(info);
    d = Draw(*essay, State(EPhase::Test));
    EXPECT_EQ(d.block.target, SAnswerBlock::ETarget::Editor);
    EXPECT_EQ(Plain(d.editor.content), "My essay.");

    // Review shows the essay under the heading. With replace the view is just the essay. Flash
    // adds nothing, and an essay without an answer adds nothing in Review.
    d = Draw(*essay, State(EPhase::Review));
    EXPECT_EQ(d.linesAfter(0), (std::vector<std::string>{"", "Answer(s):", "My essay.", ""}));
    d = Draw(*essay, State(EPhase::Review), true);
    EXPECT_EQ(Plain(d.view.content), "My essay.");
    EXPECT_EQ(Draw(*essay, State(EPhase::Flash)).view.ItemCount(), 1);

    essay->SetCommonUserAnswerInfo({});
    EXPECT_EQ(Draw(*essay, State(EPhase::Review)).view.ItemCount(), 1);
}

TEST_F(AnswerTables, KindsWithoutAnswersDrawNothing)
{
    CDescriptionItem description;
    const SDrawn d = Draw(description, State(EPhase::Review));
    // Item kinds without answers return target None and leave the view untouched.
    EXPECT_EQ(d.block.target, SAnswerBlock::ETarget::None);
    EXPECT_EQ(d.view.ItemCount(), 1);
}

TEST_F(AnswerTables, PrintRowsShadeCorrectAnswersOutsideTheTestPhase)
{
    for (const EPhase printPhase : {EPhase::Test, EPhase::Review, EPhase::Flash, EPhase::Edit})
    {
        RichDocument print(RichStyleSheet::Default());
        RichTable table = MakeAnswerTable(2, 2);
        // Row 0 is the correct one, so the last of the two flags marks correctness and decides the
        // shading. 3 becomes the row's hint.
        ASSERT_TRUE(
            FillPrintAnswerRow(table, print.styles, printPhase, 0, 3, "right", false, true, 20, false, {}));
        ASSERT_TRUE(
            FillPrintAnswerRow(table, print.styles, printPhase, 1, 4, "wrong", true, false, 20, false, {}));
        // Empty text returns false and leaves row 1 as the previous call filled it, still reading
        // "wrong".
        EXPECT_FALSE(
            FillPrintAnswerRow(table, print.styles, printPhase, 1, 5, "", true, false, 20, false, {}));
        const RichColor shaded = printPhase == EPhase::Test ? kNoColor : kPrintCorrectColor;
        EXPECT_EQ(table.Cell(0, 0).color, shaded) << PhaseNumber(printPhase);
        EXPECT_EQ(table.Cell(0, 1).color, shaded) << PhaseNumber(printPhase);
        EXPECT_EQ(table.Cell(1, 1).color, kNoColor);
        EXPECT_EQ(table.Cell(0, 0).hint, "3");
        // Row 1 is flagged chosen at base 20, so its picture is 20+2+10 = 32.
        EXPECT_EQ(table.Cell(1, 0).content.items.at(0).imageIndex, 32);
        EXPECT_EQ(Plain(table.Cell(1, 1).content), "wrong");
    }
}

TEST_F(AnswerTables, AnswerTextsKeepTheirFormattingMappedIntoTheViewSheet)
{
    // The answer text carries bold markup that must survive into the table cell.
    auto item = MultipleChoice().answer("plain <b>bold</b>", "1").build();
    const SDrawn d = Draw(*item, State(EPhase::Test));
    const RichContent& cell = d.table().Cell(0, 1).content;
    bool sawBold = false;
    for (const auto& it : cell.items)
    {
        // Every run's style number must exist in the view's sheet, so styles are mapped in rather
        // than copied as raw numbers.
        ASSERT_TRUE(d.view.styles.HasTextStyle(it.styleNo));
        sawBold = sawBold ||
                  (it.text == "bold" && d.view.styles.textStyles[static_cast<std::size_t>(it.styleNo)].bold);
    }
    EXPECT_TRUE(sawBold);
}
