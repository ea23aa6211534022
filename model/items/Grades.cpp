/*
 * Converts grades between percent texts, fraction texts and table indexes, using two parallel
 * 21-entry tables whose entries past index 20 are read as mirrored negatives. The text lookups
 * compare exact strings, so "0.50" finds nothing. GradeNumberToIndex instead reads the grade as a
 * number and compares it with each fraction, which is read once. IsCreditedGrade applies its own
 * rule and does not use the tables.
 */
#include "model/items/Grades.h"

#include "model/items/Datatypes_Lists.h"
#include "platform/sys/TextTrim.h"

#include <array>
#include <cmath>
#include <string_view>

namespace
{

// Indexes 0..20; 21..40 mirror them negated (index 20 + k is index 20 - k with a leading "-").
constexpr std::array<std::string_view, 21> kPercent = {
    "100", "90", "83.333", "80",     "75",      "70",   "66.666", "60", "50", "40", "33.333",
    "30",  "25", "20",     "16.666", "14.2857", "12.5", "11.111", "10", "5",  "0"};
// Entry i here is the same grade as entry i of kPercent; At and Find rely on the two tables lining
// up index for index.
constexpr std::array<std::string_view, 21> kFraction = {
    "1",   "0.9",  "0.83333", "0.8",     "0.75",     "0.7",   "0.66666", "0.6", "0.5",  "0.4", "0.33333",
    "0.3", "0.25", "0.2",     "0.16666", "0.142857", "0.125", "0.11111", "0.1", "0.05", "0"};

std::string At(const std::array<std::string_view, 21>& table, int index)
{
    if (index < 0 || index >= kGradeCount)
        return "0";
    // Indexes up to 20 are read directly; above 20 the table is read backwards and negated, so
    // index 25 gives entry 15 ("-14.2857" or "-0.142857") and index 40 gives "-100" or "-1".
    if (index <= kNeutralGradeIndex)
        return std::string(table[static_cast<std::size_t>(index)]);
    return "-" + std::string(table[static_cast<std::size_t>(2 * kNeutralGradeIndex - index)]);
}

int Find(const std::array<std::string_view, 21>& table, const std::string& text)
{
    // A linear walk over all 41 texts built by At, so "-50" is found at index 32; index 20 is "0",
    // never "-0".
    for (int i = 0; i < kGradeCount; ++i)
        if (At(table, i) == text)
            return i;
    return -1;
}

} // namespace

std::string GradePercentToFraction(const std::string& percent)
{
    const int index = Find(kPercent, percent);
    return index < 0 ? "0" : At(kFraction, index);
}

std::string GradeFractionToPercent(const std::string& fraction)
{
    const int index = Find(kFraction, fraction);
    return index < 0 ? "0" : At(kPercent, index);
}

int GradeFractionToIndex(const std::string& fraction)
{
    const int index = Find(kFraction, fraction);
    return index < 0 ? kNeutralGradeIndex : index;
}

std::string GradeIndexToFraction(int index)
{
    return At(kFraction, index);
}

std::string GradeIndexToPercent(int index)
{
    return At(kPercent, index);
}

int GradeNumberToIndex(const std::string& grade)
{
    // The entries as numbers, read once: every answer of an export asks.
    static const std::array<double, kGradeCount> entries = []
    {
        std::array<double, kGradeCount> read{};
        for (int i = 0; i < kGradeCount; ++i)
            lf::items::ReadNumber(GradeIndexToFraction(i), read[static_cast<std::size_t>(i)]);
        return read;
    }();
    double value = 0.0;
    if (!lf::items::ReadNumber(grade, value))
        return -1;
    for (int i = 0; i < kGradeCount; ++i)
        if (std::fabs(entries[static_cast<std::size_t>(i)] - value) <= 0.0001 + 1e-9)
            return i;
    return -1;
}

bool IsCreditedGrade(const std::string& grade)
{
    // Blank is credited before any reading; after it, "0", "-0.5" and "abc" all give false.
    if (lf::sys::TrimView(grade).empty())
        return true;
    double value = 0.0;
    return lf::items::ReadNumber(grade, value) && value > 0.0;
}
