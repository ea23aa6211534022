/*
 * Builds the printed sheet of a question set as a rich document. MarkItemsForPrinting first sets
 * the qsPrint status of each question by chapter and filter. BuildPrintOrder collects the marked,
 * active questions that are answerable in the print phase, sorted by category and layer number.
 * BuildPrintDocument then appends each one: its number, its text, an answer block chosen by
 * question type, and its general feedback. On a Test sheet the feedback is left out and an
 * explanation key follows at the end. The phase decides what a block shows: Test shows blanks or
 * shuffled rows, Review the user's answers with shading, Flash only the right answers, and Edit
 * the right answers.
 */
#include "mainwindow/rules/PrintDocument.h"

#include "mainwindow/rules/AnswerTables.h"
#include "mainwindow/rules/QuestionPane.h"
#include "model/collection/Itemsarray.h"
#include "model/formulas/Formulamanager.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/items/Grades.h"
#include "model/storage/Booklist.h"
#include "model/support/Array.h"
#include "model/support/Log.h"
#include "model/support/Utils.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/SystemServices.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <stdexcept>

namespace lf::print
{

namespace
{

using lf::display::FillPrintAnswerRow;
using lf::display::kPrintCorrectColor;

// Style 1 of the sheet carries the question numbers and the "Explanation:" heading;
// PrintStyleSheet gives it kPrintNumberSize.
constexpr int kNumberStyle = 1;

void AddEmptyParagraph(RichDocument& view)
{
    // The last argument of AddText starts a new paragraph, so each call adds one empty paragraph.
    view.content.AddText({}, 0, 0, true);
}

// The number of a question, added at the end of the paragraph the view ends with (a paragraph of its
// own when the view ends with a table or is empty). An empty number adds nothing. The number is printed
// on the page of the question's first line.
void AddNumber(RichDocument& view, const std::string& number)
{
    if (number.empty())
        return;
    const bool continues = !view.content.Empty() && view.content.items.back().IsText();
    view.content.AddText(number, kNumberStyle, 0, !continues).tag = kRichKeepWithNextTag;
}

std::string NumberOf(const SItemLayerSort& entry, int k, bool byLayers)
{
    // With byLayers off the number is the position in the print order plus one, so the first entry
    // (k = 0) gets 1.
    return byLayers ? entry.layersStr : lf::sys::NumberText(k + 1);
}

// The table as the answers block: the common look of the answer tables, or an empty paragraph when no row
// was filled.
void AddTableOrEmptyParagraph(RichDocument& view, RichTable table)
{
    if (table.RowCount() == 0)
    {
        AddEmptyParagraph(view);
        return;
    }
    view.content.AddTable(std::move(table), lf::display::kAnswerTableName, 0);
}

// Fills a row, or removes the last row of the table when the row cannot be filled: the rows filled so far
// stay at the top, and the table ends up as long as the rows that were filled.
template <class Fill> void FillOrDropRow(RichTable& table, int& row, Fill&& fill)
{
    // On failure the row index does not advance, so the next fill writes the same row. With a
    // 4-row table whose row 1 fails, the table drops to 3 rows and the next answer goes into row
    // 1.
    if (fill())
        ++row;
    else
        table.DeleteLastRow();
}

// --- Multiple choice ---

void AddMultipleChoiceBlock(CMultipleChoiceItem& item, RichDocument& view, EPhase phase)
{
    const int n = item.GetAnswerCount();
    // With no answers the block adds nothing at all, not even the empty paragraph other types add.
    if (n <= 0)
        return;
    const bool review = phase == EPhase::Review;
    const bool flash = phase == EPhase::Flash;
    // A third column holds the feedback, only on a Review sheet of an answered question.
    const bool withFeedback = review && item.IsAnswered();
    // A question that lets several answers be chosen gets square pictures; any other gets circles.
    const int base =
        item.GetLetMultipleAnswers() != 0 ? lf::display::kSquarePictures : lf::display::kCirclePictures;
    CIntArray order;
    for (int i = 0; i < n; ++i)
    {
        SAnswerItem* a = nullptr;
        // On a Flash sheet an answer that cannot be read is skipped along with the uncredited
        // ones.
        if (flash && (!item.GetAnswer(i, a) || !IsCreditedGrade(a->Correct)))
            continue;
        order.Add(i);
    }
    // A Flash sheet of a question without a credited answer has no block at all.
    if (order.GetSize() == 0)
        return;
    // Only the Test sheet shuffles, and only when the question asks for it; other sheets keep the
    // stored order.
    if (phase == EPhase::Test && item.GetShuffle() != 0)
        ShuffleIntArray(order);

    RichTable table = lf::display::MakeAnswerTable(order.GetSize(), withFeedback ? 3 : 2);
    int row = 0;
    for (const int index : order)
    {
        FillOrDropRow(table, row,
                      [&]
                      {
                          SAnswerItem* a = nullptr;
                          if (!item.GetAnswer(index, a))
                              return false;
                          table.Cell(row, 0).vAlign = RichCellVAlign::Center;
                          // Every row of a Flash sheet is a credited answer, and shaded as one.
                          const bool right =
                              flash || ((review || phase == EPhase::Edit) && IsCreditedGrade(a->Correct));
                          // The stored answer index is passed, not the row, so a shuffled row
                          // still shows which answer it is. An answer counts as chosen only on
                          // Review when its UserAnswer is "1".
                          return FillPrintAnswerRow(table, view.styles, phase, row, index, a->AnswerText,
                                                    review && a->UserAnswer == "1", right, base, withFeedback,
                                                    a->Feedback);
                      });
    }
    AddTableOrEmptyParagraph(view, std::move(table));
}

// --- True/false ---

void AddTrueFalseBlock(CTrueFalseItem& item, RichDocument& view, EPhase phase)
{
    SAnswerItem* a = nullptr;
    // A true/false question without its statement gets an empty paragraph instead of a table.
    if (!item.GetAnswer(0, a))
    {
        AddEmptyParagraph(view);
        return;
    }
    const bool review = phase == EPhase::Review;
    const bool flash = phase == EPhase::Flash;
    const bool showRight = review || phase == EPhase::Edit;
    // A Correct of "1" marks the statement as true; any other value reads as false.
    const bool statementTrue = a->Correct == "1";
    RichTable table = lf::display::MakeAnswerTable(flash ? 1 : 2, 2);
    int row = 0;
    const auto add = [&](const char* text, int index, bool chosen, bool right)
    {
        FillOrDropRow(table, row,
                      [&]
                      {
                          table.Cell(row, 0).vAlign = RichCellVAlign::Center;
                          return FillPrintAnswerRow(table, view.styles, phase, row, index, text, chosen,
                                                    right, lf::display::kCirclePictures, false, {});
                      });
    };
    // A Flash sheet shows only the right row, shaded as the right answer.
    if (!flash || statementTrue)
        add("True", 1, review && a->UserAnswer == "1", flash || (showRight && statementTrue));
    if (!flash || !statementTrue)
        add("False", 0, review && a->UserAnswer == "0", flash || (showRight && !statementTrue));
    AddTableOrEmptyParagraph(view, std::move(table));
}

// --- Typed answers ---

// The one-cell table of a typed answer, shaded when shade is set.
void AddTypedAnswerTable(RichDocument& view, const std::string& text, bool shade)
{
    RichTable table = lf::display::MakeAnswerTable(1, 1);
    SRichCell& cell = table.Cell(0, 0);
    cell.bestWidth = 0; // the one cell takes the table's whole width
    cell.content.Clear();
    cell.content.AddText(text, 0, 0, true);
    if (shade)
        cell.color = kPrintCorrectColor;
    view.content.AddTable(std::move(table), lf::display::kAnswerTableName, 0);
}

// Short answer, numerical and calculated. On the Test and Review sheets the box is there even when the
// question was never answered (a space to write the answer in); the Flash and Edit sheets print the right
// answer only when there is one to print.
void AddTypedBlock(CBaseItem& item, RichDocument& view, EPhase phase, const CFormulaManager& manager)
{
    // Test and Review print the user's answer, empty or not, so the box is always there.
    const bool userSheet = phase == EPhase::Test || phase == EPhase::Review;
    std::string text;
    if (userSheet)
    {
        text = item.GetCommonUserAnswerInfo().UserAnswer;
    }
    else if (CCalculatedItem* calculated = item.GetCalculated())
    {
        SCalculatedAnswerItem* answer = nullptr;
        // For a calculated question, Flash prints the value from TypedFlashAnswer and Edit prints
        // the formula, only when a matching calculated answer exists.
        if (calculated->FindMatchingCalculatedAnswer(answer, false) >= 0 && answer)
            text = phase == EPhase::Flash ? lf::display::TypedFlashAnswer(item, &manager)
                                          : answer->AnswerFormula;
    }
    else if (item.IsAnswered())
    {
        SAnswerItem* answer = nullptr;
        // Other typed questions print the matching answer's text only when the question is
        // answered.
        if (item.FindMatchingAnswer(answer, false) >= 0 && answer)
            text = answer->AnswerText;
    }
    if (!userSheet && text.empty())
        return;
    // Outside Review, or for an unanswered question or one without an answer list, the result
    // passed is -1.
    const int result =
        phase == EPhase::Review && item.HasAnswerList() && item.IsAnswered() ? item.GetResult() : -1;
    AddTypedAnswerTable(view, text, IsCreditedResult(result));
}

// --- Matching ---

void AddMatchingBlock(CMatchingItem& item, RichDocument& view, EPhase phase)
{
    lf::display::SMatchingPairs pairs = lf::display::ReadMatchingPairs(item);
    // A matching question without sub-questions adds nothing, not even an empty paragraph.
    if (pairs.subQuestions == 0)
        return;
    CStringArray& matches = pairs.partners;
    // The partners are shuffled on every sheet. Only the Test sheet shows them in that order; the
    // others use the list to check that a value is a known partner.
    ShuffleStringArray(matches);

    const bool test = phase == EPhase::Test;
    const bool edit = phase == EPhase::Edit;
    RichTable table = lf::display::FillMatchingTable(
        item, test && item.GetShuffle() != 0,
        [&](RichTable& rows, int row, int index, const SAnswerItem& p)
        {
            std::string left = p.AnswerText;
            if (left.empty() && !test)
                left = "EMPTY";
            std::string right;
            switch (phase)
            {
            case EPhase::Test:
                // On Test the right column takes the shuffled partner at the same row, so the two
                // columns do not line up as pairs.
                if (row < matches.GetSize())
                    right = matches[row];
                break;
            case EPhase::Review:
                right = p.UserAnswer;
                break;
            default:
                right = p.Correct;
                break;
            }
            // An empty right value, or one that is not among the partners, becomes a placeholder:
            // kNotSetReview on Test and Review, kNoCorrectAnswer on Flash and Edit.
            if (right.empty() || !StringArrayContains(matches, right))
                right = test || phase == EPhase::Review ? lf::display::kNotSetReview
                                                        : lf::display::kNoCorrectAnswer;
            // Review and Flash drop rows whose question text is empty. Edit drops only rows that
            // are empty on both sides, and Test drops none.
            const bool skip = (!edit && !test && p.AnswerText.empty()) ||
                              (edit && p.AnswerText.empty() && p.Correct.empty());
            if (skip || !lf::display::FillMatchingRow(rows, view.styles, row, index, left, right))
                return false;
            // On Review both cells are shaded when the user's pick equals the correct partner.
            if (phase == EPhase::Review && right == p.Correct)
                rows.Cell(row, 0).color = rows.Cell(row, 1).color = kPrintCorrectColor;
            return true;
        });
    AddTableOrEmptyParagraph(view, std::move(table));
}

void AppendQuestion(RichDocument& view, const SItemLayerSort& entry, int k, const SPrintSettings& settings,
                    CFormulaManager& manager)
{
    // The exception is caught in BuildPrintDocument, which logs it and returns false.
    if (!entry.item)
        throw std::invalid_argument("an entry of the print order has no question");
    CBaseItem& item = *entry.item;
    AddNumber(view, NumberOf(entry, k, settings.byLayers));
    AppendXMLToRichView(PrintQuestionText(item, settings.printPhase, manager), view);
    // In presentation mode an extra empty paragraph follows the question text, the answers and the
    // feedback, and another follows the closing one.
    if (settings.presentation)
        AddEmptyParagraph(view);
    AddPrintAnswersBlock(&item, &view, settings.printPhase, manager);
    if (settings.presentation)
        AddEmptyParagraph(view);
    // A Test sheet keeps the feedback for the explanation key at its end.
    if (settings.printPhase != EPhase::Test)
    {
        AppendXMLToRichView(item.GetGeneralFeedback(), view);
        if (settings.presentation)
            AddEmptyParagraph(view);
    }
    AddEmptyParagraph(view);
    if (settings.presentation)
        AddEmptyParagraph(view);
}

// The Test sheet's key: the explanations under the heading, numbered as the questions are.
void AppendExplanations(RichDocument& view, const CItemLayerSortArray& order, const SPrintSettings& settings)
{
    view.content.AddText("Explanation:", kNumberStyle, 0, true);
    AddEmptyParagraph(view);
    for (std::size_t k = 0; k < order.size(); ++k)
    {
        AddNumber(view, NumberOf(order[k], static_cast<int>(k), settings.byLayers));
        // No null item reaches this line, because AppendQuestion has already thrown for any null
        // entry of the same order.
        AppendXMLToRichView(order[k].item->GetGeneralFeedback(), view);
        AddEmptyParagraph(view);
        if (settings.presentation)
            AddEmptyParagraph(view);
    }
}

} // namespace

std::optional<EPrintFilter> PrintFilterOfPosition(int position)
{
    // The position in this list is the filter's position: 0 is All and 6 is Unanswered.
    static constexpr EPrintFilter kFilters[] = {
        EPrintFilter::All,       EPrintFilter::Marked,   EPrintFilter::Selected,  EPrintFilter::Correct,
        EPrintFilter::Incorrect, EPrintFilter::Answered, EPrintFilter::Unanswered};
    if (position < 0 || position >= static_cast<int>(std::size(kFilters)))
        return std::nullopt;
    return kFilters[position];
}

bool PrintFilterAccepts(CBaseItem& item, int filter)
{
    if (const std::optional<EPrintFilter> kind = PrintFilterOfPosition(filter))
    {
        switch (*kind)
        {
        case EPrintFilter::All:
            return true;
        // Marked and Selected both take the questions marked in the Edit view.
        case EPrintFilter::Marked:
        case EPrintFilter::Selected:
            return item.IsMarkedInEdit();
        case EPrintFilter::Correct:
            return item.IsAnswered() && IsCreditedResult(item.GetResult());
        case EPrintFilter::Incorrect:
            // Incorrect takes only a result of exactly 0.
            return item.IsAnswered() && item.GetResult() == 0;
        case EPrintFilter::Answered:
            return item.IsAnswered();
        case EPrintFilter::Unanswered:
            return !item.IsAnswered();
        }
    }
    // An unknown position is logged and accepts no question.
    WriteLog("Tm_PrintPrefsDlg::FilteredData() - ERROR (PrintFilter unknown parameter.)");
    return false;
}

SPrintChoiceCount MarkItemsForPrinting(CItemsArray2& items, const std::vector<std::int32_t>& chapters,
                                       int filter)
{
    SPrintChoiceCount count;
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
    {
        CBaseItem* item = items.GetItem(i);
        if (!item)
        {
            WriteLog("Tm_PrintPrefsDlg::FilteredData() - ERROR (pItem == NULL)");
            continue;
        }
        // A question is in a ticked chapter when its category id is in chapters. The inChapters
        // count ignores the filter, so EmptyChoiceMessage can tell an empty chapter from a filter
        // that is too strict.
        const bool ticked =
            std::find(chapters.begin(), chapters.end(), item->GetCategoryID()) != chapters.end();
        const bool chosen = ticked && IsActiveItem(item) && PrintFilterAccepts(*item, filter);
        // The status is written on every question, so a question chosen earlier loses qsPrint when
        // it no longer qualifies.
        item->SetStatus(qsPrint, chosen);
        if (ticked)
            ++count.inChapters;
        if (chosen)
            ++count.chosen;
    }
    return count;
}

std::string EmptyChoiceMessage(const SPrintChoiceCount& count)
{
    if (count.chosen > 0)
        return {};
    // For example, 5 questions in the ticked chapters and 0 chosen give kFilterTooStrict.
    return count.inChapters > 0 ? kFilterTooStrict : kNoQuestionsInChapter;
}

void BuildPrintOrder(const CItemsArray2& items, EPhase printPhase, CItemLayerSortArray& order)
{
    // The order is cleared first, so it holds only this call's entries.
    order.clear();
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
    {
        CBaseItem* item = items.GetItem(i);
        if (!item || !IsActiveItem(item) || !item->IsAnswerableInPhase(ToNumber(printPhase)) ||
            !item->TestStatus(qsPrint))
            continue;
        order.push_back({item, item->GetCategoryID(), item->GetLayersStr()});
    }
    // The stable sort keeps the stored order among entries with the same category and equal layer
    // numbers.
    std::stable_sort(order.begin(), order.end(),
                     [](const SItemLayerSort& a, const SItemLayerSort& b)
                     {
                         if (a.categoryID != b.categoryID)
                             return a.categoryID < b.categoryID;
                         return CompareLayerNumbers(a.layersStr, b.layersStr, true) < 0;
                     });
}

RichStyleSheet PrintStyleSheet()
{
    RichStyleSheet sheet = RichStyleSheet::Default();
    ApplyDefaultFont(sheet);
    // at() throws when the default sheet has no style 1.
    sheet.textStyles.at(kNumberStyle).size = kPrintNumberSize;
    return sheet;
}

std::string PrintQuestionText(CBaseItem& item, EPhase printPhase, CFormulaManager& manager)
{
    // A sheet of the Edit phase shows the formulas; the others show values of a data-set row, the
    // Flash sheet a new row each time, as the question pane does.
    if (printPhase == EPhase::Edit)
        return item.GetQuestionText();
    // The true flag passed on Flash takes a new data-set row for every sheet.
    return lf::display::PrepareQuestionText(item, printPhase, printPhase == EPhase::Flash, manager);
}

void AddPrintAnswersBlock(CBaseItem* item, RichDocument* view, EPhase printPhase,
                          const CFormulaManager& manager)
{
    // Without a view nothing is added. A missing question, or one without an answer list, gets an
    // empty paragraph.
    if (!view)
        return;
    if (!item || !item->HasAnswerList())
    {
        AddEmptyParagraph(*view);
        return;
    }
    switch (item->GetQuestionType())
    {
    case EQuestionType::qtMultipleChoice:
        AddMultipleChoiceBlock(*item->GetMultipleChoice(), *view, printPhase);
        break;
    case EQuestionType::qtTrueFalse:
        AddTrueFalseBlock(*item->GetTrueFalse(), *view, printPhase);
        break;
    case EQuestionType::qtEssay:
        // An essay prints the user's answer only on Test and Review; other phases add nothing
        // here.
        if (printPhase == EPhase::Test || printPhase == EPhase::Review)
            AppendXMLToRichView(item->GetCommonUserAnswerInfo().UserAnswer, *view);
        break;
    case EQuestionType::qtShortAnswer:
    case EQuestionType::qtNumerical:
    case EQuestionType::qtCalculated:
        AddTypedBlock(*item, *view, printPhase, manager);
        break;
    case EQuestionType::qtMatching:
        AddMatchingBlock(*item->GetMatching(), *view, printPhase);
        break;
    case EQuestionType::qtDescription:
    case EQuestionType::qtRandomShortAnswerMatching:
    case EQuestionType::qtEmbedded:
        AddEmptyParagraph(*view);
        break;
    }
}

bool BuildPrintDocument(RichDocument& view, const CItemLayerSortArray& order, const SPrintSettings& settings,
                        CFormulaManager& manager)
{
    // Any std::exception from the build is logged and gives false; the view keeps whatever was
    // appended before the throw.
    try
    {
        for (std::size_t k = 0; k < order.size(); ++k)
            AppendQuestion(view, order[k], static_cast<int>(k), settings, manager);
        if (settings.printPhase == EPhase::Test)
            AppendExplanations(view, order, settings);
        return true;
    }
    catch (const std::exception& error)
    {
        WriteLog(std::string("Tm_MainFrm::BuildPrintDocument - ERROR! ") + error.what());
        return false;
    }
}

std::string PrintTitle(const CBookList& books, std::int32_t bookIndex)
{
    std::string title = "Lernfold ";
    // An index outside the book list leaves the fixed prefix alone as the title.
    if (bookIndex >= 0 && bookIndex < books.GetCount())
        title += books.GetName(bookIndex);
    return title;
}

} // namespace lf::print
