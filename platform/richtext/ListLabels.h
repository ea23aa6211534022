// The labels a word processor shows before the paragraphs of its numbered lists, as the HTML and RTF
// importers put them at the start of a list item's text.
#pragma once

#include <string>
#include <string_view>

namespace lf
{

enum class ListNumberStyle
{
    Decimal,    // 1, 2, 3
    LowerAlpha, // a, b, ... z, aa, ab
    UpperAlpha, // A, B, ... Z, AA, AB
    LowerRoman, // i, ii, iii
    UpperRoman, // I, II, III
};

// A list item's number in a style, as a browser counts: letters go on past z as aa, ab; a number a style
// cannot show (0 or less in letters, 0 or less or above 3999 in Roman numerals) is written in digits.
std::string ListNumberText(int number, ListNumberStyle style);

// What goes in front of a list item's text for the label the word processor shows ("1.", "(a)", "iv)"):
// the label without the blanks and tabs around it, followed by one blank. Empty for a label with no letter
// or digit in it: a bullet is no number, and the importers leave it out.
std::string ListLabelPrefix(std::string_view label);

} // namespace lf
