// The question list's rules without a window: column and event codes, cell texts, colours, the answers
// summary of every kind, the moves of the active cell, the shortcuts, the "#" editor and the row selection.
#include "editing/rules/ListCells.h"

#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "platform/richtext/PlainText.h"
#include "tests/model/BookBuilder.h"

#include <gtest/gtest.h>

using namespace lf::list;
using lf::test::BookBuilder;
using lf::test::BookSession;

namespace
{

struct ColumnCase
{
    EFormEvent event;
    int column;
};

TEST(ListColumns, EachFieldAndShowCodeNamesItsColumn)
{
    const ColumnCase cases[] = {{EFormEvent::NameChanged, lcName},
                                {EFormEvent::ShowName, lcName},
                                {EFormEvent::QuestionChanged, lcQuestion},
                                {EFormEvent::ShowQuestion, lcQuestion},
                                {EFormEvent::AnswersChanged, lcAnswers},
                                {EFormEvent::ShowAnswers, lcAnswers},
                                {EFormEvent::ExplanationChanged, lcExplanation},
                                {EFormEvent::ShowExplanation, lcExplanation},
                                {EFormEvent::LayerChanged, lcLayer},
                                {EFormEvent::ShowLayer, lcLayer},
                                {EFormEvent::ChapterChanged, lcChapter},
                                {EFormEvent::ShowChapter, lcChapter},
                                {EFormEvent::MarkChanged, lcMark},
                                {EFormEvent::ShowMark, lcMark},
                                {EFormEvent::KeyChanged, -1},
                                {EFormEvent::ShowAnswersToo, -1},
                                {EFormEvent::ShowLast, -1},
                                {EFormEvent::Reload, -1},
                                {EFormEvent::RowChanged, -1},
                                {EFormEvent::ClipboardChanged, -1},
                                {EFormEvent::ListClosed, -1}};
    for (const ColumnCase& c : cases)
        EXPECT_EQ(ColumnOfAction(c.event), c.column) << "code " << int(ToNumber(c.event));
}

struct ActionCase
{
    EPhase phase;
    bool forShowing;
    int column;
    int code;
};

TEST(ListColumns, ColumnsNameTheFieldTheMainWindowShows)
{
    const ActionCase cases[] = {
        // Outside Edit phase only the answers and the explanation have views of their own.
        {EPhase::Review, true, 7, 15},
        {EPhase::Review, true, 8, 16},
        {EPhase::Review, true, 1, 13},
        {EPhase::Flash, false, 3, 13},
        {EPhase::Test, true, 5, 13},
        {EPhase::Flash, false, 8, 16},
        // Edit phase, showing.
        {EPhase::Edit, true, 1, 12},
        {EPhase::Edit, true, 3, 12},
        {EPhase::Edit, true, 5, 14},
        {EPhase::Edit, true, 6, 13},
        {EPhase::Edit, true, 7, 15},
        {EPhase::Edit, true, 8, 16},
        {EPhase::Edit, true, 2, 13},
        {EPhase::Edit, true, 4, 13},
        // Edit phase, the field code of the "#" column.
        {EPhase::Edit, false, 3, 9},
    };
    for (const ActionCase& c : cases)
        EXPECT_EQ(ToNumber(ActionOfColumn(c.column, c.forShowing, c.phase)), c.code)
            << "phase " << PhaseNumber(c.phase) << " column " << c.column << " showing " << c.forShowing;
}

class ListCellTexts : public ::testing::Test
{
protected:
    BookSession session;
    CItemsArray2& items = session.items;
};

TEST_F(ListCellTexts, EachCodeGivesItsFieldsText)
{
    BookBuilder(items)
        .chapter("Bio")
        .multipleChoice("<q>", {"a"}, 0)
        .name("N1")
        .explanation("Why")
        .layer("2.1")
        .marked();
    CBaseItem* item = items.GetItem(0);
    struct Case
    {
        EFormEvent event;
        std::string text;
    };
    const Case cases[] = {{EFormEvent::NameChanged, "N1"},         {EFormEvent::ShowName, "N1"},
                          {EFormEvent::QuestionChanged, "<q>"},    {EFormEvent::ShowQuestion, "<q>"},
                          {EFormEvent::ExplanationChanged, "Why"}, {EFormEvent::ShowExplanation, "Why"},
                          {EFormEvent::LayerChanged, "2.1"},       {EFormEvent::ShowLayer, "2.1"},
                          {EFormEvent::ChapterChanged, "Bio"},     {EFormEvent::ShowChapter, "Bio"},
                          {EFormEvent::MarkChanged, "1"},          {EFormEvent::ShowMark, "1"}};
    for (const Case& c : cases)
    {
        std::string text;
        EXPECT_TRUE(GetCelTextByActions(c.event, items, item, text)) << int(ToNumber(c.event));
        EXPECT_EQ(text, c.text) << int(ToNumber(c.event));
    }
    // The answers code and codes without a column succeed and leave the text alone.
    for (const EFormEvent event : {EFormEvent::AnswersChanged, EFormEvent::ShowAnswers,
                                   EFormEvent::KeyChanged, EFormEvent::ShowLast, EFormEvent::Nothing})
    {
        std::string text = "kept";
        EXPECT_TRUE(GetCelTextByActions(event, items, item, text)) << int(ToNumber(event));
        EXPECT_EQ(text, "kept") << int(ToNumber(event));
    }
    std::string text;
    EXPECT_FALSE(GetCelTextByActions(EFormEvent::NameChanged, items, nullptr, text));
}

TEST_F(ListCellTexts, ChapterCellOfTrashAndOfAnUnknownChapter)
{
    BookBuilder(items).multipleChoice("in trash", {"a"}, 0).trashed().multipleChoice("lost", {"a"}, 0);
    items.GetItem(1)->SetCategoryID(77);
    std::string text = "x";
    EXPECT_TRUE(GetCelTextByActions(EFormEvent::ChapterChanged, items, items.GetItem(0), text));
    EXPECT_EQ(text, "Trash");
    EXPECT_FALSE(GetCelTextByActions(EFormEvent::ChapterChanged, items, items.GetItem(1), text));
    EXPECT_EQ(text, "");
    EXPECT_NE(session.env.LogText().find("Tm_ListFrm::GetCelTextByActions - Unknow category"),
              std::string::npos);
    bool known = true;
    EXPECT_EQ(ChapterCellText(items, *items.GetItem(1), known), "");
    EXPECT_FALSE(known);
}

TEST(ListCellText, LongLayerAndRowNumberAreWrongData)
{
    const std::string twenty(20, '1');
    const std::string twentyOne(21, '1');
    EXPECT_EQ(LimitedCellText(lcLayer, twenty), twenty);
    EXPECT_EQ(LimitedCellText(lcLayer, twentyOne), "Wrong data.");
    EXPECT_EQ(LimitedCellText(lcRowNumber, twentyOne), "Wrong data.");
    EXPECT_EQ(LimitedCellText(lcName, twentyOne), twentyOne);
    EXPECT_EQ(LimitedCellText(lcChapter, twentyOne), twentyOne);
}

struct ColourCase
{
    int col;
    std::uint32_t status;
    ECellHighlight highlight;
    lf::RichColor colour;
};

TEST(ListColours, StatusBitsAndHighlightsPickTheCellColour)
{
    const ColourCase cases[] = {
        {0, 1024, ECellHighlight::Row, 0xF0F0F0}, // the row number stays grey
        {0, 0, ECellHighlight::None, 0xF0F0F0},
        {3, 1024, ECellHighlight::None, 0xC0FFC0}, // light green
        {3, 1024 | 256 | 512, ECellHighlight::None, 0xC0FFC0},
        {3, 256 | 512, ECellHighlight::None, 0xC0C0FF}, // light red before light yellow
        {3, 512, ECellHighlight::None, 0xC0FFFF},
        {3, 16 | 128, ECellHighlight::None, lf::kNoColor},
        {1, 256, ECellHighlight::Row, 0x66CCFF},  // whole-row highlight
        {8, 512, ECellHighlight::Cell, 0x66DDFF}, // the active cell alone
    };
    for (const ColourCase& c : cases)
        EXPECT_EQ(CellColor(c.col, c.status, c.highlight), c.colour) << c.col << " " << c.status;
}

// --- The answers summary ---

std::string Summary(CBaseItem& item, int style)
{
    lf::RichDocument doc;
    if (!BuildAnswersSummary(item, style, doc))
        return "<none>";
    std::string text = lf::RichPlainText(doc.content);
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

class AnswersSummary : public ::testing::Test
{
protected:
    CBaseItem& AddChoices(std::vector<std::pair<std::string, std::string>> answers)
    {
        BookBuilder(items).multipleChoice("Q", {}, -1);
        CBaseItem* item = items.GetItem(items.GetCount() - 1);
        std::int32_t id = 0;
        for (auto& [text, grade] : answers)
            item->AddAnswer(SAnswerItem{++id, text, grade, "", "", ""});
        return *item;
    }
    BookSession session;
    CItemsArray2& items = session.items;
};

TEST_F(AnswersSummary, MultipleChoiceGradesByQuestionStyle)
{
    CBaseItem& item = AddChoices({{"a", ""}, {"b", "0.5"}, {"c", "0"}, {"", "1"}, {"d", "-0.5"}});
    // The empty answer text is skipped; a penalty grade is never shown as the right answer.
    EXPECT_EQ(Summary(item, 0), "a [Correct] \nb [Correct] \nc [Incorrect] \nd [Incorrect] ");
    EXPECT_EQ(Summary(item, 2), Summary(item, 0));
    EXPECT_EQ(Summary(item, 3), "a [0%] \nb [50%] \nc [0%] \nd [-50%] ");
}

TEST_F(AnswersSummary, TrueFalseReadsTheFirstGradeAsAnInteger)
{
    for (auto [grade, shown] : std::vector<std::pair<std::string, std::string>>{
             {"1", "True"}, {"0", "False"}, {"abc", "False"}, {" 1", "True"}, {"1.0", "False"}})
    {
        BookBuilder(items).trueFalse("S", true);
        CBaseItem* item = items.GetItem(items.GetCount() - 1);
        SAnswerItem* first = nullptr;
        ASSERT_TRUE(item->GetAnswer(0, first));
        first->Correct = grade;
        EXPECT_EQ(Summary(*item, 0), shown) << grade;
    }
}

TEST_F(AnswersSummary, NumericalShowsTheToleranceOnlyWhenItCounts)
{
    BookBuilder(items).numerical("N", {{"3", "1", " 0 "}, {"4", "0.5", "0.5"}, {"5", "0", ""}});
    EXPECT_EQ(Summary(*items.GetItem(0), 0), "3 [100%] \n4 [50%]  [Accepted error: 0.5] \n5 [0%] ");
}

TEST_F(AnswersSummary, MatchingPairsWithAndWithoutSubquestions)
{
    BookBuilder(items).matching("M", {{"cat", "miau"}, {"", ""}, {"", "alone"}, {"dog", ""}});
    EXPECT_EQ(Summary(*items.GetItem(0), 0), "cat - miau\n - alone\ndog - ");
}

TEST_F(AnswersSummary, ShortAnswerAndCalculatedShowPercents)
{
    BookBuilder(items).shortAnswer("S", {{"yes", "1"}, {"maybe", "0.33333"}});
    EXPECT_EQ(Summary(*items.GetItem(0), 0), "yes [100%] \nmaybe [33.333%] ");

    BookBuilder(items).item(EQuestionType::qtCalculated, "C");
    CCalculatedItem* calculated = items.GetItem(1)->GetCalculated();
    ASSERT_NE(calculated, nullptr);
    EXPECT_EQ(Summary(*items.GetItem(1), 0), "");
    SCalculatedAnswerItem first;
    first.AnswerFormula = "{a}*2";
    first.Correct = "1";
    SCalculatedAnswerItem second;
    second.AnswerFormula = "{a}";
    second.Correct = "0.5";
    calculated->AddCalculatedAnswer(first);
    calculated->AddCalculatedAnswer(second);
    EXPECT_EQ(Summary(*items.GetItem(1), 0), "{a}*2 [100%] ");
}

TEST_F(AnswersSummary, KindsWithoutASummaryLeaveTheCellEmpty)
{
    for (EQuestionType kind : {EQuestionType::qtDescription, EQuestionType::qtEssay,
                               EQuestionType::qtRandomShortAnswerMatching, EQuestionType::qtEmbedded})
    {
        BookBuilder(items).item(kind, "K");
        EXPECT_EQ(Summary(*items.GetItem(items.GetCount() - 1), 3), "<none>") << QuestionTypeCode(kind);
    }
}

TEST_F(AnswersSummary, RichAnswerTextsKeepTheirLook)
{
    const std::string bold =
        "<?xml version=\"1.0\"?><LFDRoot><style><font fontname=\"Arial\" size=\"10\" "
        "bold=\"1\"/></style><document><text textstyleno=\"0\" newpara=\"1\">strong</text>"
        "</document></LFDRoot>";
    CBaseItem& item = AddChoices({{bold, "1"}});
    lf::RichDocument doc;
    ASSERT_TRUE(BuildAnswersSummary(item, 0, doc));
    ASSERT_GE(doc.content.Count(), 2);
    EXPECT_EQ(lf::RichPlainText(doc.content), "strong [Correct] ");
    // The answer's run keeps a bold style; the grade continues the line in style 0.
    const lf::SRichItem& run = doc.content.items.front();
    EXPECT_TRUE(doc.styles.textStyles.at(run.styleNo).bold);
    EXPECT_EQ(doc.content.items.back().styleNo, 0);
    EXPECT_FALSE(doc.content.items.back().newParagraph);
}

// A stored text that is HTML shows as the HTML it is, as in the main window: the text a reader sees,
// bold where it is bold; "<" and "&" that start no markup, and our own XML, stay as they are.
TEST(ListStoredCell, AStoredTextReadsAsTheMainWindowReadsIt)
{
    const struct
    {
        std::string stored;
        std::string shown;
        std::string bold; // the run drawn bold, when one is
    } cases[] = {
        {"<a title=x<y>t</a>", "t", ""},
        {"<b>bold</b> and plain", "bold and plain", "bold"},
        {"Is x<y?", "Is x<y?", ""},
        {"AT&T and a<b", "AT&T and a<b", ""},
        {"<?xml version=\"1.0\"?><LFDRoot><style><font fontname=\"Arial\" size=\"10\" bold=\"1\"/></style>"
         "<document><text textstyleno=\"0\" newpara=\"1\">ours</text></document></LFDRoot>",
         "ours", "ours"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        const lf::RichDocument doc = StoredCellDocument(c.stored);
        EXPECT_EQ(lf::RichPlainText(doc.content), c.shown);
        std::string bold;
        for (const lf::SRichItem& run : doc.content.items)
            if (run.IsText() && run.styleNo >= 0 && doc.styles.textStyles.at(run.styleNo).bold)
                bold += run.text;
        EXPECT_EQ(bold, c.bold);
    }
}

// --- The active cell and the keys ---

struct MoveCase
{
    SCellPos from;
    EArrowKey key;
    SCellPos to;
};

TEST(ListActiveCell, ArrowKeysStopAtTheTablesEdges)
{
    const int rows = 3;
    const MoveCase cases[] = {
        {{0, 4}, EArrowKey::Up, {0, 4}},    {{1, 4}, EArrowKey::Up, {0, 4}},
        {{2, 4}, EArrowKey::Down, {2, 4}},  {{1, 4}, EArrowKey::Down, {2, 4}},
        {{1, 1}, EArrowKey::Left, {1, 1}},  {{1, 2}, EArrowKey::Left, {1, 1}},
        {{1, 8}, EArrowKey::Right, {1, 8}}, {{1, 7}, EArrowKey::Right, {1, 8}},
    };
    for (const MoveCase& c : cases)
        EXPECT_EQ(MoveActiveCell(c.from, c.key, rows), c.to) << c.from.row << "," << c.from.col;
    EXPECT_EQ(MoveActiveCell({0, 3}, EArrowKey::Down, 1), (SCellPos{0, 3}));
}

TEST(ListKeys, LayerEditorStartsWithTheTypedCharacterOrTheText)
{
    struct Case
    {
        char32_t key;
        std::string start;
    };
    const Case cases[] = {{0, "3.4"}, {8, "3.4"}, {13, "3.4"}, {0xE9, "3.4"},
                          {'7', "7"}, {'a', "a"}, {'.', "."}};
    for (const Case& c : cases)
        EXPECT_EQ(LayerEditorStartText(c.key, "3.4"), c.start) << static_cast<int>(c.key);
    for (char32_t ch : {U'0', U'9', U'.', char32_t(8)})
        EXPECT_TRUE(AcceptsLayerChar(ch)) << static_cast<int>(ch);
    for (char32_t ch : {U'a', U'x', U',', U' ', U'-', char32_t(0x663)})
        EXPECT_FALSE(AcceptsLayerChar(ch)) << static_cast<int>(ch);
}

// --- Changes and their undo entries ---

class ListChanges : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BookBuilder(items)
            .multipleChoice("A", {"a"}, 0)
            .layer("1")
            .multipleChoice("B", {"a"}, 0)
            .multipleChoice("C", {"a"}, 0);
        items.SetCurrentMode(EPhase::Edit, false);
        items.SetActiveCategory(kAllCategoriesID, false);
        ASSERT_TRUE(items.Refilter(false));
        ASSERT_EQ(items.GetGridCount(), 3);
    }
    std::string Selected()
    {
        std::string bits;
        for (int r = 0; r < items.GetGridCount(); ++r)
            bits += items.GetGridListItem(r)->TestStatus(qsSelected) ? '1' : '0';
        return bits;
    }
    BookSession session;
    CItemsArray2& items = session.items;
};

TEST_F(ListChanges, MarkToggleRecordsUndoOnlyInEditPhase)
{
    CBaseItem& item = *items.GetItem(0);
    const std::uint32_t before = item.GetQuestionStatus();
    for (EPhase phase : {EPhase::Review, EPhase::Flash})
    {
        items.SetModified(false);
        ToggleMarkInList(items, item, phase);
        EXPECT_TRUE(items.IsModified());
        EXPECT_EQ(items.GetBackupItem().GetCount(), 0);
    }
    EXPECT_FALSE(item.IsMarked()); // toggled twice
    ToggleMarkInList(items, item, EPhase::Edit);
    EXPECT_TRUE(item.IsMarked());
    ASSERT_EQ(items.GetBackupItem().GetCount(), 1);
    std::int32_t record = -1;
    bool all = false;
    ASSERT_TRUE(items.Undo(record, all));
    EXPECT_EQ(item.GetQuestionStatus(), before);
}

TEST_F(ListChanges, LayerStoreOnlyWhenTheTextChanged)
{
    CBaseItem& item = *items.GetItem(0);
    items.SetModified(false);
    EXPECT_FALSE(StoreLayerFromList(items, item, "1"));
    EXPECT_FALSE(items.IsModified());
    EXPECT_EQ(items.GetBackupItem().GetCount(), 0);
    EXPECT_TRUE(StoreLayerFromList(items, item, "1.5"));
    EXPECT_TRUE(items.IsModified());
    EXPECT_EQ(item.GetLayersStr(), "1.5");
    ASSERT_EQ(items.GetBackupItem().GetCount(), 1);
    std::int32_t record = -1;
    bool all = false;
    ASSERT_TRUE(items.Undo(record, all));
    EXPECT_EQ(item.GetLayersStr(), "1");
}

TEST_F(ListChanges, RowSelectionStepsByPlainCtrlAndShiftClicks)
{
    // 1: a plain click selects that row alone.
    ASSERT_TRUE(SelectOnlyRow(items, 3, 1));
    EXPECT_EQ(Selected(), "010");
    // 2: Ctrl toggles single rows.
    ASSERT_TRUE(ToggleRowSelection(items, 0));
    EXPECT_EQ(Selected(), "110");
    ASSERT_TRUE(ToggleRowSelection(items, 1));
    EXPECT_EQ(Selected(), "100");
    // 3: Shift selects from the anchor to the row and keeps the rows outside.
    ASSERT_TRUE(SelectRowRange(items, 2, 1));
    EXPECT_EQ(Selected(), "111");
    // 4: clearing drops every selection bit.
    ASSERT_TRUE(ClearRowSelection(items, 3));
    EXPECT_EQ(Selected(), "000");
    // A row without a question stops the loop with its log line.
    EXPECT_FALSE(ToggleRowSelection(items, 7));
    EXPECT_NE(session.env.LogText().find("TlistForm::ChangeStatusSelectQuestion - Error, pItem == NULL"),
              std::string::npos);
}

TEST_F(ListChanges, CommonChapterOfTheSelectedRows)
{
    bool found = true;
    EXPECT_EQ(CommonSelectedChapter(items, 3, found), -1);
    EXPECT_FALSE(found);
    SelectRowRange(items, 0, 1);
    EXPECT_EQ(CommonSelectedChapter(items, 3, found), 0);
    EXPECT_TRUE(found);
    const std::int32_t other = items.GetCategoryIDAt(items.GetOrAddCategoryByName("Other"));
    items.GetGridListItem(1)->SetCategoryID(other);
    EXPECT_EQ(CommonSelectedChapter(items, 3, found), -1);
    EXPECT_TRUE(found);
}

} // namespace
