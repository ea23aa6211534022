// Calculated questions: answers with a formula over variables whose values come from data sets, graded by
// evaluating the formula at the row shown with the user's answer; and the data-set operations of one answer.
#include "model/items/Datatypes_Kinds.h"

#include "model/items/Datatypes_Lists.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/SystemServices.h"
#include "platform/sys/TextTrim.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>
#include <system_error>

using namespace lf::items;

namespace
{

// Reads text as a double through ReadNumber and returns fallback when that reports failure, so
// each caller picks its own default: MakeRandomValue uses 1 and 10, IsValueInRange uses 0.
double NumberOr(const std::string& text, double fallback)
{
    double value = 0.0;
    return ReadNumber(text, value) ? value : fallback;
}

// The whole text as a 32-bit whole number, or fallback.
std::int32_t WholeNumberOr(const std::string& text, std::int32_t fallback)
{
    std::int32_t value = 0;
    return lf::sys::ReadNumber(text, value) ? value : fallback;
}

// A uniform value in [0, 1) with 60 random bits, drawn from the program's one generator.
double RandomFraction()
{
    // Two draws of 30 bits each are joined into one 60-bit integer, high × 2^30 + low, and divided
    // by 2^60; for example high = 2^29 and low = 0 give 2^59 / 2^60 = 0.5.
    constexpr int kHalf = 1 << 30;
    const double high = lf::sys::Random(kHalf);
    const double low = lf::sys::Random(kHalf);
    return (high * kHalf + low) / (static_cast<double>(kHalf) * kHalf);
}

// A random value from lo upward over the width of the range, below lo + |hi - lo|, on the grid of 1/scale
// steps: lo + k / scale for a random k in 0..steps-1, where steps is the whole part of |scale × (hi - lo)|.
// Small ranges draw k with random(n) as stored books expect; a range whose step count does not fit an int
// is drawn in floating point on the same grid.
double RandomValueOnGrid(double lo, double hi, double scale)
{
    // The grid's step count is truncated toward zero: for lo = 2, hi = 3 and scale = 100 it is
    // 100, so k is drawn from 0..99 and the value runs from 2.00 to 2.99.
    const double steps = std::trunc(scale * (hi - lo));
    // The cast to int is made only when the count fits, since converting a larger double to int is
    // undefined.
    if (std::fabs(steps) <= static_cast<double>(INT_MAX))
        return lo + lf::sys::Random(static_cast<int>(steps)) / scale;

    const double u = RandomFraction();
    // steps is infinite when scale × (hi - lo) overflows, for example with a difference near
    // DBL_MAX and scale 10.
    if (std::isfinite(steps))
    {
        const double count = std::fabs(steps);
        // k = floor(u × count), capped at count - 1 in case the product rounds up to count; with
        // count = 3e9 and u = 0.5, k = 1.5e9 and the value is lo + 1.5e9 / scale.
        const double k = std::min(std::floor(u * count), count - 1.0);
        return lo + k / scale;
    }
    // The bounds lie so far apart that their difference overflows; the grid is far below the resolution
    // of a double there. The offset is added in two halves so that no step overflows on the way.
    const double half = u * std::fabs(hi / 2.0 - lo / 2.0);
    const double value = lo + half + half;
    // A sum that still overflows becomes DBL_MAX with its sign, so this branch returns a finite
    // number.
    return std::isfinite(value) ? value : std::copysign(DBL_MAX, value);
}

std::string FormatFixed(double value, int decimals)
{
    // 400 characters hold any finite double in fixed notation with the 30 decimals MakeRandomValue
    // allows: DBL_MAX has 309 digits before the point, and with sign, point and 30 decimals that
    // makes 341.
    std::string buffer(400, '\0');
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, decimals);
    // When to_chars reports an error the result is an empty string rather than a partial one.
    if (ec != std::errc())
        return std::string();
    buffer.resize(static_cast<std::size_t>(end - buffer.data()));
    return buffer;
}

const SCalculatedVariableItem* FindVariableItem(const SCalculatedAnswerItem& answer, const std::string& name)
{
    std::int32_t index = -1;
    return FindVariable(answer, name, index) ? &answer.Variables.ElementAt(index) : nullptr;
}

SCalculatedVariableItem* FindVariableItem(SCalculatedAnswerItem& answer, const std::string& name)
{
    std::int32_t index = -1;
    return FindVariable(answer, name, index) ? &answer.Variables.ElementAt(index) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Data sets of one answer

std::int32_t GetVariableCount(const SCalculatedAnswerItem& answer)
{
    return answer.Variables.GetSize();
}

bool FindVariable(const SCalculatedAnswerItem& answer, const std::string& name, std::int32_t& index)
{
    // The scan runs in storage order, so with duplicate names the first one wins; index is written
    // only on a hit and keeps its old value on a miss.
    for (std::int32_t i = 0; i < answer.Variables.GetSize(); ++i)
    {
        if (answer.Variables.ElementAt(i).Name == name)
        {
            index = i;
            return true;
        }
    }
    return false;
}

bool SetVariableRange(SCalculatedAnswerItem& answer, const std::string& name, const std::string& minValue,
                      const std::string& maxValue)
{
    // An existing variable keeps its values and only the range text changes, so values that now
    // lie outside the range stay until RegenerateOutOfRangeValues runs.
    if (SCalculatedVariableItem* variable = FindVariableItem(answer, name))
    {
        variable->MinValue = minValue;
        variable->MaxValue = maxValue;
        return true;
    }
    // The new variable has no values, which drops GetDatasetSize to 0 until values are generated;
    // the next GenerateDatasets then starts all variables afresh.
    SCalculatedVariableItem variable;
    variable.Name = name;
    variable.MinValue = minValue;
    variable.MaxValue = maxValue;
    answer.Variables.Add(variable);
    return true;
}

bool GetVariableRange(SCalculatedAnswerItem& answer, const std::string& name, std::string& minValue,
                      std::string& maxValue)
{
    const SCalculatedVariableItem* variable = FindVariableItem(answer, name);
    if (!variable)
    {
        // The getter adds a missing variable, so it changes answer; after the add the second
        // lookup finds it, so variable is not null below.
        SetVariableRange(answer, name, "1", "10");
        variable = FindVariableItem(answer, name);
    }
    minValue = variable->MinValue;
    maxValue = variable->MaxValue;
    return true;
}

std::int32_t GetDatasetSize(const SCalculatedAnswerItem& answer)
{
    if (answer.Variables.GetSize() == 0)
        return 0;
    std::int32_t rows = INT32_MAX;
    // With value counts 5, 3 and 4 the complete rows are 3.
    for (const auto& variable : answer.Variables)
        rows = std::min(rows, variable.Values.GetSize());
    return rows;
}

void ClearDatasets(SCalculatedAnswerItem& answer)
{
    for (auto& variable : answer.Variables)
        variable.Values.RemoveAll();
}

bool GenerateDatasets(SCalculatedAnswerItem& answer, std::int32_t n)
{
    // Values beyond the complete rows would pair with the new ones in the wrong rows: start afresh.
    if (GetDatasetSize(answer) == 0)
        ClearDatasets(answer);
    for (auto& variable : answer.Variables)
    {
        for (std::int32_t i = 0; i < n; ++i)
            variable.Values.Add(MakeRandomValue(variable.MinValue, variable.MaxValue, 1));
    }
    return true;
}

bool RegenerateOutOfRangeValues(SCalculatedAnswerItem& answer)
{
    const std::int32_t rows = GetDatasetSize(answer);
    for (auto& variable : answer.Variables)
    {
        // Only the complete rows are checked, so ElementAt(k) stays within each list; a value that
        // is not a number reads as 0, so with range 1 to 10 both "12.5" and "abc" are replaced.
        for (std::int32_t k = 0; k < rows; ++k)
        {
            std::string& value = variable.Values.ElementAt(k);
            if (!IsValueInRange(variable.MinValue, variable.MaxValue, value))
                value = MakeRandomValue(variable.MinValue, variable.MaxValue, 1);
        }
    }
    return true;
}

bool GetDatasetValue(const SCalculatedAnswerItem& answer, const std::string& name, std::string& value,
                     std::int32_t k)
{
    const SCalculatedVariableItem* variable = FindVariableItem(answer, name);
    if (!variable || k < 0 || k >= variable->Values.GetSize())
        return false;
    value = variable->Values.ElementAt(k);
    return true;
}

bool SetDatasetValue(SCalculatedAnswerItem& answer, const std::string& name, const std::string& value,
                     std::int32_t k)
{
    // Overwrites one value in place and never adds a row; returns false and changes nothing when
    // the name is unknown or k lies outside the variable's values.
    SCalculatedVariableItem* variable = FindVariableItem(answer, name);
    if (!variable || k < 0 || k >= variable->Values.GetSize())
        return false;
    variable->Values.ElementAt(k) = value;
    return true;
}

bool DeleteLastDatasets(SCalculatedAnswerItem& answer, std::int32_t n)
{
    const std::int32_t rows = GetDatasetSize(answer);
    // With 5 complete rows and n = 10, n becomes 4 and one row stays; with no complete row n
    // becomes -1 and nothing is removed.
    if (rows - n < 1)
        n = rows - 1; // at least one complete row remains
    if (n <= 0)
        return true;
    for (auto& variable : answer.Variables)
        variable.Values.RemoveAt(variable.Values.GetSize() - n, n);
    return true;
}

std::string MakeRandomValue(const std::string& minValue, const std::string& maxValue, int decimals)
{
    decimals = std::clamp(decimals, 0, 30);
    const double lo = NumberOr(minValue, 1.0);
    const double hi = NumberOr(maxValue, 10.0);
    // scale = 10^decimals sets the grid: "2" and "3" with 2 decimals give 100 steps, 2.00 to 2.99;
    // the clamp above keeps scale finite and the text within FormatFixed's buffer.
    return FormatFixed(RandomValueOnGrid(lo, hi, std::pow(10.0, decimals)), decimals);
}

bool IsValueInRange(const std::string& minValue, const std::string& maxValue, const std::string& value)
{
    const double v = NumberOr(value, 0.0);
    return NumberOr(minValue, 0.0) <= v && v <= NumberOr(maxValue, 0.0);
}

// ---------------------------------------------------------------------------------------------------------
// CCalculatedItem

CCalculatedItem::CCalculatedItem() : CBaseItem(EQuestionType::qtCalculated) {}

CCalculatedItem::~CCalculatedItem() = default;

std::int32_t CCalculatedItem::GetAnswerCount() const
{
    return m_Answers.GetSize();
}

std::int32_t CCalculatedItem::GetCorrectAnswerCount() const
{
    std::int32_t count = 0;
    for (const auto& answer : m_Answers)
    {
        if (IsNonZeroGrade(answer.Correct))
            ++count;
    }
    return count;
}

void CCalculatedItem::ClearAnswers()
{
    m_Answers.RemoveAll();
}

bool CCalculatedItem::CanBeAnsweredRight() const
{
    // A formula made only of blanks does not count.
    for (const auto& answer : m_Answers)
        if (IsTypedCredit(answer.Correct) && !lf::sys::TrimView(answer.AnswerFormula).empty())
            return true;
    return false;
}

int CCalculatedItem::GetResult()
{
    SCalculatedAnswerItem* match = nullptr;
    // FindMatchingCalculatedAnswer is virtual, so an override could set the pointer and still
    // return a negative index; the pointer is dropped in that case.
    if (FindMatchingCalculatedAnswer(match, true) < 0)
        match = nullptr;
    return GradeOfTypedMatch(match ? &match->Correct : nullptr);
}

bool CCalculatedItem::IsAllAnswerBlanksIsEmpty() const
{
    for (const auto& answer : m_Answers)
    {
        if (IsNonZeroGrade(answer.Correct))
            return false;
        if (!lf::sys::Trim(answer.AnswerFormula).empty() || !lf::sys::Trim(answer.Feedback).empty())
            return false;
    }
    return true;
}

bool CCalculatedItem::CopyFrom(const CBaseItem* other)
{
    if (!CBaseItem::CopyFrom(other))
        return false;
    const auto* source = dynamic_cast<const CCalculatedItem*>(other);
    // A source of another kind, or this item itself, ends the copy after the base part.
    if (!source || source == this)
        return true;
    ClearAnswers();
    for (const auto& from : source->m_Answers)
    {
        SCalculatedAnswerItem answer;
        answer.ID = from.ID;
        answer.AnswerFormula = from.AnswerFormula;
        answer.FormulaParams = from.FormulaParams;
        answer.Correct = from.Correct;
        answer.Feedback = from.Feedback;
        // Only the complete rows are worth carrying over.
        const std::int32_t rows = GetDatasetSize(from);
        for (const auto& fromVariable : from.Variables)
        {
            SCalculatedVariableItem variable;
            variable.Name = fromVariable.Name;
            variable.MinValue = fromVariable.MinValue;
            variable.MaxValue = fromVariable.MaxValue;
            // With value counts 4 and 6, both copied variables get 4 values.
            for (std::int32_t k = 0; k < rows; ++k)
                variable.Values.Add(fromVariable.Values.ElementAt(k));
            answer.Variables.Add(variable);
        }
        m_Answers.Add(answer);
    }
    // The collection copies only into new items, whose unit list is empty: the units are appended.
    for (const auto& unit : source->m_Units)
        m_Units.Add(unit);
    return true;
}

bool CCalculatedItem::Clear()
{
    if (!ClearWithAnswers())
        return false;
    m_Units.RemoveAll();
    return true;
}

bool CCalculatedItem::IsEqual(const CBaseItem* other, bool compareTimes, bool compareLayers,
                              bool compareCategory, bool compareAnswers, bool compareFeedback,
                              bool compareOwner) const
{
    if (!CBaseItem::IsEqual(other, compareTimes, compareLayers, compareCategory, compareAnswers,
                            compareFeedback, compareOwner))
        return false;
    const auto* o = dynamic_cast<const CCalculatedItem*>(other);
    if (!o || m_Answers.GetSize() != o->m_Answers.GetSize())
        return false;
    if (!compareAnswers)
        return true;
    // Answers are compared by position, so equal answers in another order differ; FormulaParams,
    // variables, data sets and units are not compared, and feedback is compared whenever
    // compareAnswers is set.
    for (std::int32_t i = 0; i < m_Answers.GetSize(); ++i)
    {
        const SCalculatedAnswerItem& a = m_Answers.ElementAt(i);
        const SCalculatedAnswerItem& b = o->m_Answers.ElementAt(i);
        if (a.ID != b.ID || a.AnswerFormula != b.AnswerFormula || a.Correct != b.Correct ||
            a.Feedback != b.Feedback)
            return false;
    }
    return true;
}

std::int32_t CCalculatedItem::FindMatchingCalculatedAnswer(SCalculatedAnswerItem*& answer, bool check)
{
    // With check, an unanswered item matches nothing; without check, the first credited answer is
    // returned whatever was typed.
    if (check && !IsAnswered())
        return -1;
    const std::string typed(GradedTypedText(CommonAnswer.UserAnswer));
    for (std::int32_t i = 0; i < m_Answers.GetSize(); ++i)
    {
        SCalculatedAnswerItem& candidate = m_Answers.ElementAt(i);
        if (!IsNonZeroGrade(candidate.Correct))
            continue;
        if (check)
        {
            // A formula that does not validate or a row without values makes this answer miss; the
            // next candidate is tried.
            bool inside = false;
            // The shared m_FormulaManager is set up anew for each candidate at the row stored with
            // the user's answer, which is why this method is not const.
            if (!PrepareFormulaManager(&candidate, m_FormulaManager, false) ||
                !m_FormulaManager.CheckAnswer(typed, inside) || !inside)
                continue;
        }
        answer = &candidate;
        return i;
    }
    return -1;
}

bool CCalculatedItem::GetCalculatedAnswer(std::int32_t i, SCalculatedAnswerItem*& answer)
{
    if (i < 0 || i >= m_Answers.GetSize())
        return false;
    answer = &m_Answers.ElementAt(i);
    return true;
}

bool CCalculatedItem::AddCalculatedAnswer(const SCalculatedAnswerItem& answer)
{
    m_Answers.Add(answer);
    return true;
}

void CCalculatedItem::ReserveAnswers(std::int32_t count)
{
    m_Answers.Reserve(count);
}

bool CCalculatedItem::PrepareFormulaManager(const SCalculatedAnswerItem* answer, CFormulaManager& manager,
                                            bool useCurrentRow) const
{
    if (!answer || !manager.SetFormula(answer->AnswerFormula, answer->FormulaParams))
        return false;
    const std::int32_t row =
        useCurrentRow ? m_CurrentDataset : WholeNumberOr(CommonAnswer.UserAnswerAdditionalInfo, -1);
    if (row < 0 || row >= GetDatasetSize(*answer))
        return false;
    bool allSet = true;
    // The loop walks the formula's variables, not the answer's, so answer variables the formula
    // does not use are ignored.
    for (std::int32_t i = 0; i < manager.GetVariableCount(); ++i)
    {
        const std::string name = manager.GetVariableName(i);
        std::string value;
        // Since row is below the complete-row count, this lookup fails only for a formula variable
        // the answer lacks; the loop goes on so every value that is found is still set.
        if (GetDatasetValue(*answer, name, value, row))
            manager.SetVariableValue(name, value);
        else
            allSet = false;
    }
    return allSet;
}
