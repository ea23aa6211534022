// Small utilities shared by many units.
#include "model/support/Utils.h"
#include "model/support/SearchText.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/TextLines.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{

// Days from 1970-01-01 to a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day)
{
    // Years are counted from March, so the leap day ends a year; January and February belong to
    // the year before, and 2000-01-15 is counted as month 10 of 1999.
    year -= month <= 2 ? 1 : 0;
    // Floor division, so negative years fall into the era before: year -1 gives (-1 - 399) / 400 =
    // -1, where plain division would give 0.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // Days from March 1 to the first of the month, with March as 0: April gives (153 + 2) / 5 =
    // 31, and January (month 10) gives (1530 + 2) / 5 = 306.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days; 719468 moves the origin to 1970-01-01. For 1970-01-01:
    // year 1969, era 4, yearOfEra 369, dayOfEra 135080, 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day)
{
    // Undoes the offset of DaysFromCivil, so day 0 is March 1 of year 0 and each era again starts
    // in March.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days of the era before dividing by 365, which keeps yearOfEra in 0..399
    // even on the last day of a leap year.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // The month counted from March (0..11); the lines below turn it back into 1..12 and move
    // January and February into the next year.
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// Days from 1899-12-30 (day 0 of date-time values) to 1970-01-01.
constexpr std::int64_t kDaysTo1970 = 25569;
constexpr double kMillisecondsPerDay = 86400000.0;

int ClampToInt(std::int64_t value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

TDateTime EncodeDateTime(const lf::sys::LocalDateTime& when)
{
    const std::int64_t days = DaysFromCivil(when.year, when.month, when.day) + kDaysTo1970;
    const double fraction =
        ((when.hour * 60.0 + when.minute) * 60.0 + when.second) * 1000.0 + when.millisecond;
    // Before day 0 the time of day still counts away from midnight: -1.25 is 1899-12-29 06:00.
    const double timePart = fraction / kMillisecondsPerDay;
    // Both parts take the sign of the day, so for days -1 at 06:00 this gives -1 - 0.25.
    return days >= 0 ? static_cast<double>(days) + timePart : static_cast<double>(days) - timePart;
}

lf::sys::LocalDateTime DecodeDateTime(TDateTime value)
{
    lf::sys::LocalDateTime result;
    // Infinity or NaN gives the default-constructed result.
    if (!std::isfinite(value))
        return result;
    const double whole = std::trunc(value);
    // The fraction is taken as a magnitude after truncating toward zero. For -1.25 the whole is -1
    // and the fraction is 21600000 ms (06:00), which matches EncodeDateTime.
    auto milliseconds =
        static_cast<std::int64_t>(std::llround(std::fabs(value - whole) * kMillisecondsPerDay));
    auto days = static_cast<std::int64_t>(whole);
    // Rounding can reach a whole day (0.9999999999 gives 86400000 ms). That case becomes 00:00 of
    // the next day away from day 0, in the direction of the value's sign.
    if (milliseconds >= 86400000)
    {
        milliseconds -= 86400000;
        days += value >= 0 ? 1 : -1;
    }
    CivilFromDays(days - kDaysTo1970, result.year, result.month, result.day);
    result.hour = static_cast<int>(milliseconds / 3600000);
    result.minute = static_cast<int>(milliseconds / 60000 % 60);
    result.second = static_cast<int>(milliseconds / 1000 % 60);
    result.millisecond = static_cast<int>(milliseconds % 1000);
    return result;
}

std::int64_t TimeNow()
{
    return lf::sys::Services().UtcSeconds();
}

std::string SecondsToTimeText(std::int64_t seconds)
{
    std::string text;
    // The magnitude as unsigned, so the most negative count has one too.
    std::uint64_t magnitude = static_cast<std::uint64_t>(seconds);
    if (seconds < 0)
    {
        text += '-';
        // Unsigned negation wraps, so the most negative count still gives its true magnitude; -65
        // gives "-0:01:05".
        magnitude = 0 - magnitude;
    }
    text += lf::sys::NumberText(magnitude / 3600);
    text += ':';
    text += lf::sys::NumberText(static_cast<std::int64_t>(magnitude / 60 % 60), 2);
    text += ':';
    text += lf::sys::NumberText(static_cast<std::int64_t>(magnitude % 60), 2);
    return text;
}

std::string MakeBackupTimeStamp(std::int64_t utcSeconds)
{
    const lf::sys::LocalDateTime local = lf::sys::Services().ToLocal(utcSeconds);
    // Every field is checked before anything is written. A second of 60 is accepted.
    const bool valid = local.year >= 0 && local.year <= 9999 && local.month >= 1 && local.month <= 12 &&
                       local.day >= 1 && local.day <= 31 && local.hour >= 0 && local.hour <= 23 &&
                       local.minute >= 0 && local.minute <= 59 && local.second >= 0 && local.second <= 60;
    if (!valid)
        return "xxxx_xx_xx_xx_xx_xx";
    std::string stamp;
    stamp += lf::sys::NumberText(local.year);
    for (const int part : {local.month, local.day, local.hour, local.minute, local.second})
    {
        stamp += '_';
        stamp += lf::sys::NumberText(part, 2);
    }
    return stamp;
}

int GetLayerDepth(std::string_view text)
{
    int depth = 1;
    for (const char c : text)
        if (c == '.')
            ++depth;
    return depth;
}

int GetLayerNumberPart(std::string_view text, int k)
{
    if (k < 1)
        return -1;
    std::size_t pos = 0;
    for (int part = 1; part < k; ++part)
    {
        const std::size_t dot = text.find('.', pos);
        if (dot == std::string_view::npos)
            return -1;
        pos = dot + 1;
    }
    // The number stays at most INT_MAX, so number * 10 + 9 always fits in 64 bits. Digits anywhere
    // in the part are joined: "a1b2" gives 12.
    std::int64_t number = 0;
    bool anyDigit = false;
    for (; pos < text.size() && text[pos] != '.'; ++pos)
    {
        const char c = text[pos];
        if (c < '0' || c > '9')
            continue;
        anyDigit = true;
        if (number < INT_MAX)
            number = std::min<std::int64_t>(number * 10 + (c - '0'), INT_MAX);
    }
    return anyDigit ? static_cast<int>(number) : -1;
}

int CompareLayerNumbers(std::string_view a, std::string_view b, bool emptyLast)
{
    // With emptyLast, an empty text compares after every text that is not empty, and two empty
    // texts are equal.
    if (emptyLast && (a.empty() || b.empty()))
    {
        if (a.empty() && b.empty())
            return 0;
        return a.empty() ? 1 : -1;
    }
    const int depthA = GetLayerDepth(a);
    const int depthB = GetLayerDepth(b);
    const int depth = std::min(depthA, depthB);
    // A part without digits gives -1 and so sorts before 0. Only the parts both texts have are
    // compared.
    for (int k = 1; k <= depth; ++k)
    {
        // The difference is taken in 64 bits, so INT_MAX against -1 cannot overflow an int.
        const std::int64_t difference =
            static_cast<std::int64_t>(GetLayerNumberPart(a, k)) - GetLayerNumberPart(b, k);
        if (difference != 0)
            return ClampToInt(difference);
    }
    // A shorter number that equals the start of a longer one comes first: "2" against "2.1" gives
    // -1.
    return depthA - depthB;
}

int CompareTexts(std::string_view a, std::string_view b)
{
    const int result = a.compare(b);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CompareDateTimes(TDateTime a, TDateTime b)
{
    // The sign is the reverse of CompareTexts: the result is positive when a is earlier.
    if (b > a)
        return 1;
    if (b < a)
        return -1;
    return 0;
}

bool IsDigitChar(char c, bool allowPoint)
{
    return (c >= '0' && c <= '9') || (allowPoint && c == '.');
}

std::string NormalizeSearchText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Unlike AppendSearchForm, this keeps the case of letters and passes bytes at or above 0x80
    // through unchanged.
    for (const char c : text)
        if (!IsIgnoredInSearch(c))
            out += c;
    return out;
}

std::string DecodePercentEscapes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // A "%" needs both following bytes to be hexadecimal digits, or it is copied as it is.
        // "%%41" gives "%A", and a "%2" at the very end stays as it is.
        if (text[i] == '%' && i + 2 < text.size())
        {
            const int high = lf::sys::HexDigitValue(text[i + 1]);
            const int low = lf::sys::HexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0)
            {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string GetAnswerNumberLabel(int n, int numberingType, int numberingFormat)
{
    std::string label;
    if (numberingType == 0)
        label += lf::sys::NumberText(n);
    else if (n >= 1 && n < 25)
        label = static_cast<char>(96 + n);
    else
        return "Error.";
    switch (numberingFormat)
    {
    case 0:
        return label + ".";
    case 1:
        return label + ")";
    case 2:
        // For example, n = 3 with letters and format 2 gives "(c)".
        return "(" + label + ")";
    default:
        return label;
    }
}

CStringArray SplitTextLines(std::string_view text)
{
    std::vector<std::string_view> lines = lf::sys::SplitLines(text);
    // The empty last piece that a final line break leaves is dropped, so "a\nb\n" gives two lines.
    if (lines.back().empty())
        lines.pop_back();
    CStringArray result;
    result.SetSize(static_cast<std::int32_t>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i)
        result[static_cast<std::int32_t>(i)] = lines[i];
    return result;
}
