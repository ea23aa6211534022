// The question list's search box: plain text searches over the items' built search texts, and the problem
// queries an author runs to check a book ("?#correct=1", "?#answer!4", "?#=#", "?#=@", "?#=").
#include "model/collection/Itemsarray.h"
#include "model/collection/SearchQueryText.h"

#include "model/items/Datatypes.h"
#include "model/items/KindTraits.h"
#include "model/support/Log.h"
#include "model/support/SearchText.h"
#include "model/support/Utils.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextTrim.h"

#include <algorithm>
#include <string_view>

namespace
{

// Search lower-cases a query before matching, so every phrase and short form here stays lower
// case. SearchQueryText writes the long phrases, and a typed query may use either form.
constexpr std::string_view kCorrectPhrase = "number of correct answers";
constexpr std::string_view kCorrectShort = "#correct";
constexpr std::string_view kAnswerPhrase = "number of answer choices";
constexpr std::string_view kAnswerShort = "#answer";
constexpr std::string_view kDuplicatePhrase = "duplicate questions";
constexpr std::string_view kDuplicateShort = "#=#";
constexpr std::string_view kSpecialPhrase = "special characters";
constexpr std::string_view kSpecialShort = "#=@";
constexpr std::string_view kEmptyPhrase = "empty answer choices";
constexpr std::string_view kEmptyShort = "#=";

// Problem query codes (`problemKind`).
constexpr std::uint8_t kQueryNone = ToNumber(EProblemQuery::None);
// ReadCountQuery and SearchQueryText both treat the four codes starting at each of these two as
// "=", "!", ">" and "<", in that order.
constexpr std::uint8_t kQueryCorrectEqual = ToNumber(EProblemQuery::CorrectCountEqual);
constexpr std::uint8_t kQueryAnswersEqual = ToNumber(EProblemQuery::AnswerCountEqual);
constexpr std::uint8_t kQueryDuplicates = ToNumber(EProblemQuery::Duplicates);
constexpr std::uint8_t kQuerySpecial = ToNumber(EProblemQuery::SpecialCharacters);
constexpr std::uint8_t kQueryEmptyChoices = ToNumber(EProblemQuery::EmptyAnswerChoices);

bool Contains(std::string_view text, std::string_view word)
{
    // Matches anywhere in the text, so "#=" is also found in "#=#" and "#=@", and "#answer" is
    // found in "#answers".
    return text.find(word) != std::string_view::npos;
}

// A whole decimal integer, an optional sign allowed; 0 for anything else.
std::int32_t IntegerOrZero(std::string_view text)
{
    // The '+' is dropped before ReadNumber sees the text. For example, "+3" is read as "3" and
    // gives 3, and a failed read gives 0.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int32_t value = 0;
    return lf::sys::ReadNumber(text, value) ? value : 0;
}

// Reads the operator and number of a count query. The keyword is expected at the start of the query:
// as many characters as the keyword has are cut from the front. The operators "=", "!", ">", "<" give
// firstCode + 0, 1, 2, 3; anything else gives no code.
void ReadCountQuery(const std::string& query, std::string_view phrase, std::string_view shortForm,
                    std::uint8_t firstCode, std::uint8_t& code, std::int32_t& number)
{
    // Cuts the long phrase's length if the long phrase occurs, otherwise the short form's. For
    // example, "#correct>2" loses 8 characters, leaving ">2", which gives firstCode + 2 and number
    // 2.
    const std::size_t keywordLength = Contains(query, phrase) ? phrase.size() : shortForm.size();
    std::string rest = lf::sys::Trim(std::string_view(query).substr(std::min(keywordLength, query.size())));
    // Both outputs are reset first, so a missing or unknown operator returns kQueryNone and 0.
    code = kQueryNone;
    number = 0;
    if (rest.empty())
        return;
    switch (rest.front())
    {
    case '=':
        code = firstCode;
        break;
    case '!':
        code = static_cast<std::uint8_t>(firstCode + 1);
        break;
    case '>':
        code = static_cast<std::uint8_t>(firstCode + 2);
        break;
    case '<':
        code = static_cast<std::uint8_t>(firstCode + 3);
        break;
    default:
        return;
    }
    // Whatever follows the operator is trimmed and read. For example, "= 3" gives 3, and "=x"
    // gives 0.
    number = IntegerOrZero(lf::sys::Trim(std::string_view(rest).substr(1)));
}

} // namespace

// Stores the search settings in the preferences and, with refilter, rebuilds the sequence. Returns
// false for a "?" query naming no known problem, or when the rebuilt grid is empty.
bool CItemsArray2::Search(const std::string& text, bool markedOnly, bool refilter, bool inQuestion,
                          bool inAnswers, bool inFeedback, bool inKeywords)
{
    SFilterOptions work = m_Preferences;
    SaveFilter();
    // Any earlier problem query is cleared, so a plain text search drops it.
    work.problemKind = kQueryNone;
    work.problemNumber = 0;

    std::string searchText = text;
    const std::string trimmed = lf::sys::Trim(text);
    // A query has the form "?query?tail". For example, "?#answer>4?cat" gives queryPart
    // "#answer>4" and tail "cat". Only the query part is lower-cased; the tail keeps its case.
    if (!trimmed.empty() && trimmed.front() == '?')
    {
        const std::string_view q = std::string_view(trimmed).substr(1);
        const std::size_t second = q.find('?');
        std::string tail;
        bool hasTail = false;
        std::string_view queryPart = q;
        if (second != std::string_view::npos)
        {
            queryPart = q.substr(0, second);
            tail = std::string(q.substr(second + 1));
            hasTail = true;
        }
        const std::string query = lf::sys::Trim(lf::sys::LowerCase(queryPart));

        std::uint8_t code = kQueryNone;
        std::int32_t number = 0;
        // Duplicates and special characters are tested before the empty-choices check. Their short
        // forms contain "#=", which would otherwise be taken as the empty-choices query.
        if (Contains(query, kDuplicatePhrase) || Contains(query, kDuplicateShort))
        {
            code = kQueryDuplicates;
        }
        else if (Contains(query, kSpecialPhrase) || Contains(query, kSpecialShort))
        {
            code = kQuerySpecial;
        }
        else if (!Contains(query, kCorrectPhrase) && !Contains(query, kCorrectShort) &&
                 !Contains(query, kAnswerPhrase) && !Contains(query, kAnswerShort) &&
                 !Contains(query, kEmptyPhrase) && !Contains(query, kEmptyShort))
        {
            // Returns before SetFilterOptions, so the preferences keep their earlier values.
            WriteLog("CItemsArray2::Search - ERROR 1");
            return false;
        }
        else if (Contains(query, kCorrectPhrase) || Contains(query, kCorrectShort))
        {
            ReadCountQuery(query, kCorrectPhrase, kCorrectShort, kQueryCorrectEqual, code, number);
        }
        else if (Contains(query, kAnswerPhrase) || Contains(query, kAnswerShort))
        {
            ReadCountQuery(query, kAnswerPhrase, kAnswerShort, kQueryAnswersEqual, code, number);
        }
        else
        {
            // Reached only when the empty-choices phrase or "#=" is present, because the chain
            // above has ruled out every other keyword.
            code = kQueryEmptyChoices;
        }

        // A query searches its tail as well; a count query without an operator searches the words typed.
        if (code != kQueryNone)
            searchText = hasTail && !tail.empty() ? tail : std::string();
        work.problemKind = code;
        work.problemNumber = number;
    }

    work.searchText = searchText;
    work.markedOnly = markedOnly ? 1 : 0;
    work.searchInQuestion = inQuestion ? 1 : 0;
    work.searchInAnswers = inAnswers ? 1 : 0;
    work.searchInFeedback = inFeedback ? 1 : 0;
    work.searchInKeywords = inKeywords ? 1 : 0;
    SetFilterOptions(work);

    if (!refilter)
        return true;
    // The result tells RestoreFilterAfterEmptySearch whether the rebuild actually ran.
    const bool rebuilt = SetFilterQuestion(false);
    if (GetGridCount() == 0)
    {
        RestoreFilterAfterEmptySearch(rebuilt);
        return false;
    }
    // Stays on the question that was current before the search if it is still a member, otherwise
    // moves to the first member. The log is written only when both attempts fail.
    if (!SetCurrentItem(m_SavedFilter.currentItem) && !First())
        WriteLog("CItemsArray::Search - WARRING!");
    return true;
}

// Builds the text that Search parses back into the same options. For example, the answer-count
// code + 2 with number 4 and search text "cat" gives "?number of answer choices>4?cat". Search
// cuts the 24-character phrase from that, leaving ">4".
std::string SearchQueryText(const SFilterOptions& options)
{
    static constexpr const char* kOperators[] = {"=", "!", ">", "<"};
    const std::uint8_t code = options.problemKind;
    std::string query;
    if (code >= kQueryCorrectEqual && code < kQueryCorrectEqual + 4)
        query = std::string(kCorrectPhrase) + kOperators[code - kQueryCorrectEqual] +
                std::to_string(options.problemNumber);
    else if (code >= kQueryAnswersEqual && code < kQueryAnswersEqual + 4)
        query = std::string(kAnswerPhrase) + kOperators[code - kQueryAnswersEqual] +
                std::to_string(options.problemNumber);
    else if (code == kQueryDuplicates)
        query = kDuplicatePhrase;
    else if (code == kQuerySpecial)
        query = kSpecialPhrase;
    else if (code == kQueryEmptyChoices)
        query = kEmptyPhrase;
    else
        return options.searchText;
    // The second '?' is written even when the search text is empty. Search then finds an empty
    // tail and searches no text.
    return "?" + query + "?" + options.searchText;
}

void PrepareItemSearchInfo(CBaseItem* item, lf::RichDocument* view, bool force, bool question, bool answers,
                           bool feedback, bool keywords)
{
    if (!view)
    {
        WriteLog("PrepareItemSearchInfo - pRichViewVoid == NULL");
        return;
    }
    if (!item)
    {
        WriteLog("PrepareItemSearchInfo - pBaseItem == NULL");
        return;
    }
    // A text that is already built is kept unless force is set.
    if (item->IsSearchTextFilled() && !force)
        return;

    // One reader and one buffer serve every question: each search text is built in one pass from the
    // stored texts' runs, already lower case and without what a search leaves out.
    thread_local CSearchTextReader reader;
    // The buffer is cleared on each call, so one item's text never carries into the next.
    thread_local std::string text;
    text.clear();
    // The name is included whichever parts are searched.
    AppendSearchForm(text, item->GetName());
    if (question)
    {
        reader.AppendStoredText(text, item->GetQuestionText(), *view);
        // Only the question, feedback and keyword parts set the filled flag. A call with answers
        // alone leaves it unset.
        item->SetSearchTextFilled(true);
    }
    const SKindTraits& kind = KindTraitsOf(item->GetQuestionType());
    // Answers are read only for items with an answer list whose kind is not a formula-answer kind.
    if (answers && item->HasAnswerList() && !kind.formulaAnswers)
    {
        // Answers of plain-answer kinds are added as typed text. All other answers are read as
        // stored rich text through the reader.
        const bool typedAnswer = kind.plainAnswers;
        for (std::int32_t i = 0; i < item->GetAnswerCount(); ++i)
        {
            SAnswerItem* answer = nullptr;
            // An answer that cannot be fetched is skipped, and the loop goes on with the next
            // index.
            if (!item->GetAnswer(i, answer))
                continue;
            if (typedAnswer)
                AppendSearchForm(text, answer->AnswerText);
            else
                reader.AppendStoredText(text, answer->AnswerText, *view);
            // Pair kinds also add each answer's Correct text.
            if (kind.pairs)
                AppendSearchForm(text, answer->Correct);
            // Each answer's feedback is added together with the answers, whether or not the
            // feedback flag is set.
            reader.AppendStoredText(text, answer->Feedback, *view);
        }
    }
    if (feedback)
    {
        reader.AppendStoredText(text, item->GetGeneralFeedback(), *view);
        item->SetSearchTextFilled(true);
    }
    if (keywords)
    {
        reader.AppendStoredText(text, item->GetKeywords(), *view);
        item->SetSearchTextFilled(true);
    }
    item->SetSearchText(text);
}
