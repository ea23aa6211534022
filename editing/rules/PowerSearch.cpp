/*
 * Turns a Power Search row into its query text. ComparisonOperator maps a drop-down index to its
 * operator, PowerSearchQuery puts that operator and the value between the phrase and the closing
 * "?", and SearchesAtOnce picks the rows that need no value.
 */
#include "editing/rules/PowerSearch.h"

#include <iterator>

namespace lf::list
{

std::string ComparisonOperator(int index)
{
    static constexpr const char* kOperators[] = {"=", "!", ">", "<"};
    if (index < 0 || index >= static_cast<int>(std::size(kOperators)))
        return {};
    return kOperators[index];
}

std::string PowerSearchQuery(EPowerSearchRow row, int comparison, const std::string& value)
{
    switch (row)
    {
    case EPowerSearchRow::CorrectAnswers:
        // Comparison 2 with value "3" gives "?number of correct answers>3?"; an index of -1 or 4
        // leaves the operator out.
        return "?number of correct answers" + ComparisonOperator(comparison) + value + "?";
    case EPowerSearchRow::AnswerChoices:
        return "?number of answer choices" + ComparisonOperator(comparison) + value + "?";
    case EPowerSearchRow::EmptyAnswers:
        return "?empty answer choices?";
    case EPowerSearchRow::DuplicateQuestions:
        return "?duplicate questions?";
    case EPowerSearchRow::SpecialCharacters:
        return "?special characters?";
    }
    // Reached only by a value outside the five enumerators.
    return {};
}

bool SearchesAtOnce(EPowerSearchRow row)
{
    return row != EPowerSearchRow::CorrectAnswers && row != EPowerSearchRow::AnswerChoices;
}

} // namespace lf::list
