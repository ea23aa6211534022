// What the clipboard parsers share: the options, the header words, the passage instruction and the
// making of a new question.
#include "interchange/parsers/PasteDocument.h"
#include "interchange/parsers/PasteParsers.h"

#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/support/Log.h"
#include "model/support/Utils.h"
#include "platform/sys/NumberText.h"

#include <string_view>

SParserOptions SParserOptions::FromPrefs(const CPrefs& prefs)
{
    SParserOptions options;
    options.numberingType = prefs.GetParserNumberingType();
    options.numberingFormat = prefs.GetParserNumberingFormat();
    options.feedbackExist = prefs.m_ParserFeedbackExist;
    options.feedbackSeparator = prefs.GetParserFeedbackSeparator();
    return options;
}

std::string SParserOptions::Label(int n) const
{
    return GetAnswerNumberLabel(n, numberingType, numberingFormat);
}

bool IsCommonHeader(const std::string& text, bool chaptersOnly)
{
    // These are plain prefix tests on text the caller has already lower-cased, so "chapters" or
    // "passage 2" match too. "all sections" needs its own test because it does not begin with
    // "section".
    const std::string_view t(text);
    if (t.starts_with("chapter") || t.starts_with("passage"))
        return true;
    return !chaptersOnly && (t.starts_with("section") || t.starts_with("all sections"));
}

bool GetPassageQuestionRange(const std::string& text, std::vector<std::int32_t>& numbers)
{
    constexpr std::string_view kPhrase = "use the following information";
    if (!std::string_view(text).starts_with(kPhrase))
        return false;
    numbers.clear();

    // first number, the text between the two, second number
    std::string pieces[3];
    // The states are -1 before the first digit, 0 inside the first number, 1 between the numbers
    // and 2 inside the second. The scan starts on the phrase's last letter, which adds nothing,
    // and stops at the first non-digit after the second number, so "questions 5 through 7 below"
    // gives "5", " through " and "7".
    int piece = -1;
    for (std::size_t i = kPhrase.size() - 1; i < text.size(); ++i)
    {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (piece == -1 && digit)
            piece = 0;
        else if (piece == 0 && !digit)
            piece = 1;
        else if (piece == 1 && digit)
            piece = 2;
        else if (piece == 2 && !digit)
            break;
        if (piece >= 0)
            pieces[piece] += text[i];
    }
    std::int32_t first = 0;
    std::int32_t second = 0;
    // A text with a single number leaves the middle piece empty and fails here.
    if (pieces[1].empty() || !lf::sys::ReadNumber(pieces[0], first) ||
        !lf::sys::ReadNumber(pieces[2], second))
        return false;
    // This check comes before the "and" test, so "13 and 12" fails just as "7 through 5" does.
    if (first <= 0 || second <= 0 || first >= second)
        return false;
    if (pieces[1].find("and") != std::string::npos)
    {
        numbers = {first, second};
        return true;
    }
    // A range as wide as a mistyped number would name is no passage of one exam.
    if (second - first >= lf::parsers::detail::kMaxPassageQuestions)
        return false;
    // For example, "5 through 7" gives 5, 6 and 7.
    for (std::int32_t n = first; n <= second; ++n)
        numbers.push_back(n);
    return true;
}

namespace lf::parsers::detail
{

CBaseItem* MakeParsedQuestion(CItemsArray2& items, std::int32_t chapter)
{
    const std::int32_t current = items.GetCurrentItem() ? items.GetCurrentIndex() : -1;
    // With no current question, or when the current one is the last, the position is -1. Otherwise
    // the new question goes right after the current one, so current index 3 in a book of 10 gives
    // position 4.
    const std::int32_t position = current < 0 || current >= items.GetCount() - 1 ? -1 : current + 1;
    // This is read before the add, so the undo entry names the question that was on show when the
    // new one came in.
    const std::int32_t shown = items.GetRecordIndex(items.GetCurrentItem());
    CBaseItem* made = items.AddNewItem(EQuestionType::qtMultipleChoice, nullptr, position, chapter);
    // When AddNewItem made nothing, no undo entry is pushed and the caller gets null.
    if (made)
        items.GetBackupItem().PushRecordAdded(items.GetRecordIndex(made), shown);
    return made;
}

void SetChoiceKindByRightAnswers(CBaseItem& item)
{
    auto* choice = dynamic_cast<CMultipleChoiceItem*>(&item);
    if (!choice)
        return;
    // One right answer makes the item single-answer and more than one makes it multiple-answer.
    // With none, the setting stays as it was; items that are not multiple-choice are left alone.
    const std::int32_t right = item.GetCorrectAnswerCount();
    if (right == 1)
        choice->SetLetMultipleAnswers(0);
    else if (right > 1)
        choice->SetLetMultipleAnswers(1);
}

std::int32_t ChapterForNewQuestions(const CItemsArray2& items)
{
    const std::int32_t active = items.GetActiveCategory();
    if (active > 0)
        return active;
    // With every chapter shown, a new question joins the chapter of the question it is put after, the
    // one on show; a question in the Trash or in no chapter gives chapter 0.
    const CBaseItem* shown = items.GetCurrentItem();
    return shown && shown->GetCategoryID() > 0 ? shown->GetCategoryID() : 0;
}

void LogParserStep(const std::string& text)
{
    WriteLog(text);
}

} // namespace lf::parsers::detail

std::string DescribeParse(const SParseResult& result, bool ahead)
{
    // Builds one clause. An n of 1 reads "1 question was added"; any other n, 0 included, reads
    // NumberText(n), then the plural and "were". With ahead, both forms use "will be" instead.
    const auto count = [ahead](int n, const char* one, const char* many, const char* done)
    {
        return (n == 1 ? std::string("1 ") + one : lf::sys::NumberText(n) + " " + many) +
               (ahead ? " will be " : (n == 1 ? " was " : " were ")) + done;
    };
    std::string text = count(result.made, "question", "questions", "added") + ".";
    if (result.leftOut <= 0)
        return text;
    text += " " + count(result.leftOut, "paragraph", "paragraphs", "left out");
    // The first reason follows a colon and the rest follow commas, in the order they were stored.
    for (std::size_t i = 0; i < result.leftOutWhat.size(); ++i)
        text += (i == 0 ? ": " : ", ") + result.leftOutWhat[i];
    return text + ".";
}
