#include "platform/richtext/ListLabels.h"

#include "platform/sys/NumberText.h"

#include <algorithm>
#include <array>

namespace lf
{

namespace
{

std::string Letters(int number, char first)
{
    std::string out;
    for (; number > 0; number = (number - 1) / 26)
        out.insert(out.begin(), static_cast<char>(first + (number - 1) % 26));
    return out;
}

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

} // namespace

std::string ListNumberText(int number, ListNumberStyle style)
{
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
    case ListNumberStyle::Decimal:
        break;
    }
    return lf::sys::NumberText(number);
}

std::string ListLabelPrefix(std::string_view label)
{
    label = TrimLabel(label);
    const bool numbered = std::any_of(
        label.begin(), label.end(),
        [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
    return numbered ? std::string(label) + " " : std::string();
}

} // namespace lf
