// The labels a word processor shows before the paragraphs of its numbered lists, as the HTML and RTF
// importers put them at the start of a list item's text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lf
{

enum class ListNumberStyle
{
    Decimal,            // 1, 2, 3
    LowerAlpha,         // a, b, ... z, aa, ab
    UpperAlpha,         // A, B, ... Z, AA, AB
    LowerRoman,         // i, ii, iii
    UpperRoman,         // I, II, III
    DecimalLeadingZero, // 01, 02, ... 09, 10, 100
    LowerGreek,         // α, β, ... ω, αα
    UpperGreek,         // Α, Β, ... Ω, ΑΑ
    UpperArmenian,      // Ա, Բ, ... Ժ (10), ԺԱ (11)
    LowerArmenian,      // ա, բ, ... ժ (10), ժա (11)
    Hiragana,           // あ, い, う
    Katakana,           // ア, イ, ウ
    CjkDecimal,         // 一, 二, 一〇
    ArabicIndic,        // ١, ٢, ١٠
    Persian,            // ۱, ۲, ۱۰
    Devanagari,         // १, २, १०
    Bengali,            // ১, ২, ১০
    Thai,               // ๑, ๒, ๑๐
};

// A list item's number in a style, as a browser counts: letters go on past the last as two letters (z,
// aa, ab); a number a style cannot show (0 or less in letters, 0 or less or above 3999 in Roman numerals,
// above 9999 in Armenian) is written in digits.
std::string ListNumberText(int number, ListNumberStyle style);

// The counting a CSS list-style-type names ("lower-greek", "upper-latin", "decimal-leading-zero", ...,
// lower-case); none for a name of no numbered style.
std::optional<ListNumberStyle> CssListNumberStyle(std::string_view name);

// What goes in front of a list item's text for its number in a style, as a browser shows it: the number,
// "." (or "、" after Japanese and Chinese numbers) and a blank: "4. ", "δ. ", "四、 ".
std::string ListNumberPrefix(int number, ListNumberStyle style);

// What goes in front of a list item's text for the label the word processor shows ("1.", "(a)", "iv)"):
// the label without the blanks and tabs around it, followed by one blank. Empty for a label with no letter
// or digit in it: a bullet is no number, and the importers leave it out.
std::string ListLabelPrefix(std::string_view label);

} // namespace lf
