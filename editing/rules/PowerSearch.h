// The query texts of the Power Search dialog: which problem the chosen row asks for, with the row's
// comparison and value, as the find box passes it to the collection's search.
#pragma once

#include <string>

namespace lf::list
{

// The five rows of the dialog, in the order the query is looked for when more than one were on.
enum class EPowerSearchRow
{
    CorrectAnswers,     // "Number of correct answers:"
    AnswerChoices,      // "Number of answer choices:"
    EmptyAnswers,       // "No answer text"
    DuplicateQuestions, // "Find duplicate questions"
    SpecialCharacters,  // "Special characters"
};

// The comparisons of the two count rows, in the order of their drop-down lists.
inline constexpr const char* kPowerSearchComparisons[] = {"equals", "does not equal", "is more than",
                                                          "is less than"};

// The operator of comparison item index: "=", "!", ">", "<"; empty for no item (or one outside the list).
std::string ComparisonOperator(int index);

// The query of a row: "?" + the problem's phrase + "?", the count rows with the comparison's operator and
// the value text as typed (neither trimmed nor checked) between the phrase and the closing "?".
std::string PowerSearchQuery(EPowerSearchRow row, int comparison, const std::string& value);

// Whether a click on the row's button alone runs the search (the three rows without a value).
bool SearchesAtOnce(EPowerSearchRow row);

} // namespace lf::list
