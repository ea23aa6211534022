/*
 * Works out the question pane's decisions without touching a widget. PrepareQuestionText is the
 * only function with side effects: for a calculated question it picks the data-set row, stores it
 * on the item, and leaves the formula manager prepared with that row. Flash phase stores the row
 * as the item's current data set; every other phase stores it as text in the user-answer info, so
 * it is kept together with the answer. The other functions only map their inputs to texts,
 * colours, button flags or a layout.
 */
#include "mainwindow/rules/QuestionPane.h"

#include "mainwindow/rules/AnswerTables.h"
#include "model/formulas/Formulamanager.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/items/KindTraits.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/SystemServices.h"

namespace lf::display
{

namespace
{

// The whole text as a number, or -1.
int RowOf(const std::string& text)
{
    int value = -1;
    lf::sys::ReadNumber(text, value);
    return value;
}

} // namespace

std::string PrepareQuestionText(CBaseItem& item, EPhase phase, bool resetDataset, CFormulaManager& manager)
{
    std::string text = item.GetQuestionText();
    auto* calculated = item.GetCalculated();
    if (!calculated)
        return text;
    const bool flash = phase == EPhase::Flash;
    SCommonUserAnswerInfo info = calculated->GetCommonUserAnswerInfo();
    SCalculatedAnswerItem* answer = nullptr;
    // The text comes back unchanged when there is nothing to fill: no answers, no '{' or '}' in
    // the text, or a first answer that is not a calculated one.
    if (calculated->GetAnswerCount() <= 0 || text.empty() || text.find('{') == std::string::npos ||
        text.find('}') == std::string::npos || !calculated->GetCalculatedAnswer(0, answer))
        return text;

    const int rows = GetDatasetSize(*answer);
    // In Flash phase, resetDataset gives -1, which fails the range test below, so a new row is
    // always drawn.
    int row =
        flash ? (resetDataset ? -1 : calculated->GetCurrentDataset()) : RowOf(info.UserAnswerAdditionalInfo);
    // A row the data sets no longer have is drawn again like a missing one.
    const bool keep = row >= 0 && row < rows && (flash || !info.UserAnswer.empty());
    // For example, a stored row of 2 out of 5 rows is kept only while the user answer is not
    // empty; with an empty answer a new row is drawn.
    if (!keep)
        row = lf::sys::Random(rows);
    if (flash)
    {
        calculated->SetCurrentDataset(row);
    }
    else
    {
        info.UserAnswerAdditionalInfo = lf::sys::NumberText(row);
        calculated->SetCommonUserAnswerInfo(info);
    }
    // Values are put into the text only when the manager could be prepared; otherwise the braces
    // stay in the returned text.
    if (calculated->PrepareFormulaManager(answer, manager, flash))
        manager.InsertValuesInText(text);
    return text;
}

void AddPictureParagraph(RichDocument& view, SRichPicture picture)
{
    constexpr int kCentered = 1;
    view.content.AddPicture(std::move(picture), 0, 0, kCentered, true);
}

std::string PaneCaption(EView activeView, const std::string& kindName)
{
    const char* caption = activeView == EView::Question      ? "Question"
                          : activeView == EView::Answers     ? "Answers"
                          : activeView == EView::Explanation ? "Explanation"
                                                             : "";
    if (*caption == '\0')
        return {};
    // For example, Answers with the kind "Essay" gives "Answers (Essay) : ".
    return std::string(caption) + " (" + kindName + ") " + ": ";
}

std::string CounterText(int number, int count)
{
    return lf::sys::NumberText(number) + "/" + lf::sys::NumberText(count);
}

SVerdict ReviewVerdict(CBaseItem& item)
{
    if (!item.HasAnswerList() || !item.IsAnswered())
        return {};
    // Result 1 counts as correct, 2 as partially correct and 0 as incorrect; any other value shows
    // as "Unknown".
    switch (item.GetResult())
    {
    case 1:
        return {"Correct", kVerdictBlue};
    case 2:
        return {"Partially correct", kVerdictRed};
    case 0:
        return {"Incorrect", kVerdictRed};
    default:
        return {"Unknown", kVerdictRed};
    }
}

bool AnswersUnderQuestion(int qaxFormat, EQuestionStyle viewMode)
{
    return qaxFormat == 0 &&
           (viewMode == EQuestionStyle::MultipleChoice || viewMode == EQuestionStyle::Moodle);
}

SPaneButtons PaneButtons(const SPaneButtonsInput& in)
{
    const bool flashcard = IsFlashcardStyle(in.viewMode);
    const bool answersStyle =
        in.viewMode == EQuestionStyle::MultipleChoice || in.viewMode == EQuestionStyle::Moodle;
    SPaneButtons b;
    b.prev = in.number > 1;
    // Next is hidden only in Edit phase on the last question or past it; for example, number 5 of
    // count 5.
    b.next = !(in.phase == EPhase::Edit && in.number >= in.count);
    b.answer = in.phase == EPhase::Edit || flashcard || (in.qaxFormat == 1 && in.hasAnswerList) ||
               (in.qaxFormat == 0 && in.phase == EPhase::Test && in.typedAnswer);
    // In Flash phase this overrides every rule above for kinds whose traits allow no flash answer.
    if (in.phase == EPhase::Flash && !KindTraitsOf(in.kind).flashAnswer)
        b.answer = false;
    // The Explain button never shows in Test phase.
    b.explain = in.phase != EPhase::Test &&
                ((in.phase == EPhase::Edit && in.viewMode != EQuestionStyle::Flashcard) || answersStyle);
    return b;
}

bool FilterBarLayout(EPhase phase, SFilterBarLayout& layout)
{
    switch (phase)
    {
    case EPhase::Test:
        // The fields are in struct order: filter, record category, chapter label, testStr left,
        // category list left, layer, category list enabled.
        layout = {true, false, true, 100, 205, false, false};
        return true;
    case EPhase::Review:
    case EPhase::Flash:
        layout = {true, false, true, 110, 215, false, false};
        return true;
    case EPhase::Edit:
        // Edit phase swaps the filter for the "Set to:" combo and shows the layer memo.
        layout = {false, true, false, -11, 95, true, true};
        return true;
    default:
        // The layout is left as it was.
        return false;
    }
}

std::string ChapterLabel(const std::string& chapterName, int numberInChapter)
{
    // For example, ("Ch", 3) gives "Ch - 3", and ("Ch", 0) gives "Ch".
    return numberInChapter > 0 ? chapterName + " - " + lf::sys::NumberText(numberInChapter) : chapterName;
}

} // namespace lf::display
