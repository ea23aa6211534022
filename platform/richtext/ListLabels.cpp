/*
 * Turns list item numbers into the label text a browser shows for each counting style, and
 * word-processor labels into item prefixes. ListNumberText picks a counter by style: letter
 * counting with no zero for Latin, Greek and kana, greedy Roman digits, per-place Armenian
 * letters, or digit-for-digit swapping for scripts with their own ten digits. When a style cannot
 * show a number, it falls back to plain decimal. ListNumberPrefix adds the separator,
 * CssListNumberStyle maps CSS names to styles, and ListLabelPrefix trims and filters a label the
 * caller already has.
 */
#include "platform/richtext/ListLabels.h"

#include "platform/sys/NumberText.h"
#include "platform/sys/Utf8Text.h"

#include <algorithm>
#include <array>

namespace lf
{

namespace
{

// Counts in base 26 with no zero letter. Each step writes (number - 1) % 26 and carries (number -
// 1) / 26, so 28 gives "b", then the carry 1 gives "a": "ab". 26 gives "z" alone. Zero or less
// gives an empty string.
std::string Letters(int number, char first)
{
    std::string out;
    for (; number > 0; number = (number - 1) / 26)
        out.insert(out.begin(), static_cast<char>(first + (number - 1) % 26));
    return out;
}

// Greedy: each table entry, largest first, is taken as often as it fits. The subtractive pairs in
// the table keep any digit from repeating four times, so 1994 gives m, cm, xc, iv. Callers pass
// only 1 to 3999.
std::string Roman(int number, bool upper)
{
    struct SDigit
    {
        int value;
        const char* lower;
        const char* upperText;
    };
    static constexpr std::array<SDigit, 13> kDigits = {{{1000, "m", "M"},
                                                        {900, "cm", "CM"},
                                                        {500, "d", "D"},
                                                        {400, "cd", "CD"},
                                                        {100, "c", "C"},
                                                        {90, "xc", "XC"},
                                                        {50, "l", "L"},
                                                        {40, "xl", "XL"},
                                                        {10, "x", "X"},
                                                        {9, "ix", "IX"},
                                                        {5, "v", "V"},
                                                        {4, "iv", "IV"},
                                                        {1, "i", "I"}}};
    std::string out;
    for (const SDigit& digit : kDigits)
        for (; number >= digit.value; number -= digit.value)
            out += upper ? digit.upperText : digit.lower;
    return out;
}

// The label without the blanks, tabs and no-break spaces (a word processor may pad a label with one)
// around it.
std::string_view TrimLabel(std::string_view label)
{
    constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // Each pass drops one blank or one two-byte no-break space from either end, front first, until
    // neither end has one. Inner blanks stay.
    for (;;)
    {
        if (!label.empty() && blank(label.front()))
            label.remove_prefix(1);
        else if (label.starts_with(kNoBreakSpace))
            label.remove_prefix(kNoBreakSpace.size());
        else if (!label.empty() && blank(label.back()))
            label.remove_suffix(1);
        else if (label.ends_with(kNoBreakSpace))
            label.remove_suffix(kNoBreakSpace.size());
        else
            return label;
    }
}

// A number counted in an alphabet: 1 is the first letter, past the last letter come two (z, aa, ab).
std::string Alphabetic(int number, const std::u32string_view letters)
{
    // The same zero-less counting as Letters, over any alphabet, collected as code points and
    // encoded to UTF-8 at the end. With the 24 Greek letters, 25 gives (24 % 24), the first
    // letter, and then the carry 1 picks it again.
    std::u32string out;
    const auto count = static_cast<long long>(letters.size());
    for (long long n = number; n > 0; n = (n - 1) / count)
        out.insert(out.begin(), letters[static_cast<std::size_t>((n - 1) % count)]);
    std::string text;
    for (const char32_t c : out)
        lf::sys::AppendUtf8(text, c);
    return text;
}

// A number in the ten digits of a script (0 to 9 in order), with "-" before a negative one.
std::string InDigits(int number, std::u32string_view digits)
{
    std::string out;
    // Each ASCII digit of the decimal text is swapped for the script digit at that index, and the
    // minus sign is copied as it is. Each table must hold exactly ten code points, zero first.
    for (const char c : lf::sys::NumberText(number))
    {
        if (c >= '0' && c <= '9')
            lf::sys::AppendUtf8(out, digits[static_cast<std::size_t>(c - '0')]);
        else
            out += c;
    }
    return out;
}

// Armenian numerals, 1 to 9999: a letter for each digit that is not 0, the thousands first; the 36
// letters from the alphabet's first stand for 1 to 9, 10 to 90, 100 to 900 and 1000 to 9000.
std::string Armenian(int number, char32_t first)
{
    std::string out;
    int unit = 1000;
    // Walks thousands down to units. In place p, digit d is the letter first + p * 9 + d - 1, so
    // 11 gives first + 9 for the tens, then first for the units. The % 10 drops anything beyond
    // the thousands, so callers stay below 10000.
    for (int place = 3; place >= 0; --place, unit /= 10)
        if (const int digit = number / unit % 10; digit > 0)
            lf::sys::AppendUtf8(out, first + static_cast<char32_t>(place * 9 + digit - 1));
    return out;
}

constexpr std::u32string_view kLowerGreek = U"αβγδεζηθικλμνξοπρστυφχψω";
constexpr std::u32string_view kUpperGreek = U"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ";
constexpr std::u32string_view kHiragana =
    U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわゐゑをん";
constexpr std::u32string_view kCjkDigits = U"〇一二三四五六七八九";
constexpr std::u32string_view kArabicIndicDigits = U"٠١٢٣٤٥٦٧٨٩";
constexpr std::u32string_view kPersianDigits = U"۰۱۲۳۴۵۶۷۸۹";
constexpr std::u32string_view kDevanagariDigits = U"०१२३४५६७८९";
constexpr std::u32string_view kBengaliDigits = U"০১২৩৪৫৬৭৮৯";
constexpr std::u32string_view kThaiDigits = U"๐๑๒๓๔๕๖๗๘๙";
constexpr std::u32string_view kKatakana =
    U"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヰヱヲン";

} // namespace

std::string ListNumberText(int number, ListNumberStyle style)
{
    // A style that cannot show the number breaks out of the switch to plain decimal below; Decimal
    // goes there directly.
    switch (style)
    {
    case ListNumberStyle::LowerAlpha:
    case ListNumberStyle::UpperAlpha:
        if (number > 0)
            return Letters(number, style == ListNumberStyle::LowerAlpha ? 'a' : 'A');
        break;
    case ListNumberStyle::LowerRoman:
    case ListNumberStyle::UpperRoman:
        if (number > 0 && number < 4000)
            return Roman(number, style == ListNumberStyle::UpperRoman);
        break;
    // Only 0 to 9 gain the "0", so 7 gives "07" and 0 gives "00".
    case ListNumberStyle::DecimalLeadingZero:
        // Two digits at least, the sign counted among them.
        return number >= 0 && number < 10 ? "0" + lf::sys::NumberText(number) : lf::sys::NumberText(number);
    case ListNumberStyle::LowerGreek:
    case ListNumberStyle::UpperGreek:
    case ListNumberStyle::Hiragana:
    case ListNumberStyle::Katakana:
        if (number > 0)
            return Alphabetic(number, style == ListNumberStyle::LowerGreek   ? kLowerGreek
                                      : style == ListNumberStyle::UpperGreek ? kUpperGreek
                                      : style == ListNumberStyle::Hiragana   ? kHiragana
                                                                             : kKatakana);
        break;
    case ListNumberStyle::UpperArmenian:
    case ListNumberStyle::LowerArmenian:
        if (number > 0 && number < 10000)
            return Armenian(number, style == ListNumberStyle::UpperArmenian ? U'\u0531' : U'\u0561');
        break;
    // The digit styles have no range limit: every int, negatives included, is written in the
    // script's digits.
    case ListNumberStyle::CjkDecimal:
        return InDigits(number, kCjkDigits);
    case ListNumberStyle::ArabicIndic:
        return InDigits(number, kArabicIndicDigits);
    case ListNumberStyle::Persian:
        return InDigits(number, kPersianDigits);
    case ListNumberStyle::Devanagari:
        return InDigits(number, kDevanagariDigits);
    case ListNumberStyle::Bengali:
        return InDigits(number, kBengaliDigits);
    case ListNumberStyle::Thai:
        return InDigits(number, kThaiDigits);
    case ListNumberStyle::Decimal:
        break;
    }
    return lf::sys::NumberText(number);
}

std::optional<ListNumberStyle> CssListNumberStyle(std::string_view name)
{
    static constexpr std::pair<std::string_view, ListNumberStyle> kStyles[] = {
        {"decimal", ListNumberStyle::Decimal},
        {"decimal-leading-zero", ListNumberStyle::DecimalLeadingZero},
        {"lower-alpha", ListNumberStyle::LowerAlpha},
        {"lower-latin", ListNumberStyle::LowerAlpha},
        {"upper-alpha", ListNumberStyle::UpperAlpha},
        {"upper-latin", ListNumberStyle::UpperAlpha},
        {"lower-roman", ListNumberStyle::LowerRoman},
        {"upper-roman", ListNumberStyle::UpperRoman},
        {"lower-greek", ListNumberStyle::LowerGreek},
        {"upper-greek", ListNumberStyle::UpperGreek},
        {"armenian", ListNumberStyle::UpperArmenian},
        {"upper-armenian", ListNumberStyle::UpperArmenian},
        {"lower-armenian", ListNumberStyle::LowerArmenian},
        {"hiragana", ListNumberStyle::Hiragana},
        {"katakana", ListNumberStyle::Katakana},
        {"cjk-decimal", ListNumberStyle::CjkDecimal},
        {"arabic-indic", ListNumberStyle::ArabicIndic},
        {"persian", ListNumberStyle::Persian},
        {"devanagari", ListNumberStyle::Devanagari},
        {"bengali", ListNumberStyle::Bengali},
        {"thai", ListNumberStyle::Thai},
    };
    // An exact, case-sensitive match where the first hit wins. "lower-latin" and "upper-latin"
    // alias the alpha styles, and a bare "armenian" counts upper-case.
    for (const auto& [styleName, style] : kStyles)
        if (name == styleName)
            return style;
    return std::nullopt;
}

std::string ListNumberPrefix(int number, ListNumberStyle style)
{
    // Hiragana, Katakana and CjkDecimal end with U+3001 and a blank, and every other style ends
    // with ". ", so 4 in Decimal gives "4. ".
    const bool cjk = style == ListNumberStyle::Hiragana || style == ListNumberStyle::Katakana ||
                     style == ListNumberStyle::CjkDecimal;
    return ListNumberText(number, style) + (cjk ? "\u3001 " : ". ");
}

std::string ListLabelPrefix(std::string_view label)
{
    label = TrimLabel(label);
    // Only ASCII letters and digits count: "(a)" becomes "(a) ", while "-", a bullet character, or
    // a label written only in other scripts gives an empty string.
    const bool numbered = std::any_of(
        label.begin(), label.end(),
        [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
    return numbered ? std::string(label) + " " : std::string();
}

} // namespace lf
