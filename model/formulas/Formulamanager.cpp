// The formula of one calculated answer: validation, substitution, evaluation, tolerance and display.
#include "model/formulas/Formulamanager.h"

#include "model/formulas/Mathexpression.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace
{

// Upper limit for the length that FormatAnswer accepts. It applies both to a count of decimals and
// to a count of significant figures.
constexpr std::int32_t kMaxAnswerLength = 100;

// Works left to right and never matches overlapping text. Each search resumes after the inserted
// text, so a replacement that contains the pattern is not searched again. An empty pattern returns
// at once, because every position would match it.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    std::string out;
    std::size_t last = 0;
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, last))
    {
        out.append(text, last, pos - last);
        out += to;
        last = pos + from.size();
    }
    // Here last is still 0 only when nothing matched, because each match moves last past a
    // non-empty pattern. The text is then left untouched.
    if (last == 0)
        return;
    out.append(text, last, std::string::npos);
    text = std::move(out);
}

std::string Braced(const std::string& name)
{
    return "{" + name + "}";
}

// A name must start with an ASCII letter and must not contain a blank, an apostrophe or a double
// quote.
bool IsValidVariableName(const std::string& name)
{
    if (name.empty())
        return false;
    const char first = name.front();
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
        return false;
    return name.find_first_of(" '\"") == std::string::npos;
}

// Number of decimal digits of a non-negative whole number; 0 has one.
int IntegerDigitCount(long double whole)
{
    // The caller passes a rounded value, so anything below 10 is a single digit.
    if (whole < 10)
        return 1;
    // A long double reaches about 4933 integer digits.
    std::string buffer(5000, '\0');
    // Fixed notation with precision 0 writes only the integer digits. The count of characters
    // written is therefore the digit count: 12345 gives 5.
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole, std::chars_format::fixed, 0);
    return static_cast<int>(written.ptr - buffer.data());
}

// Drops up to two leading zeros of the exponent; a zero exponent goes with its "E": "1.5E+003" becomes
// "1.5E+3", "1.5E+000" becomes "1.5".
std::string TrimExponent(std::string text)
{
    const std::size_t e = text.find('E');
    if (e == std::string::npos)
        return text;
    std::size_t i = e + 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // At most two zeros go, so "E+003" becomes "E+3". If a zero is still left after that, the
    // exponent was all zeros, and the whole "E" part is cut off.
    for (int removed = 0; removed < 2 && i < text.size() && text[i] == '0'; ++removed)
        text.erase(i, 1);
    if (i < text.size() && text[i] == '0')
        text.erase(e);
    return text;
}

// A fixed text that starts like this shows too few of the value's digits. Callers switch to
// scientific form when it does. The "-0.0" case exists because FormatAnswer adds the sign before
// testing.
bool BeginsWithZeroPointZero(const std::string& fixed)
{
    const std::string_view text(fixed);
    return text.starts_with("0.0") || text.starts_with("-0.0");
}

} // namespace

// The parameters are stored before any check, so they stay set even when the formula is rejected.
// The checks run in order: non-empty, balanced brackets, valid variables, and then a trial
// evaluation with every variable set to 1.
bool CFormulaManager::SetFormula(const std::string& formula, const SFormulaParams& params)
{
    m_Formula = formula;
    m_Tolerance = params.Tolerance;
    m_ToleranceType = params.ToleranceType;
    m_AnswerLength = params.CorrectAnswerLength;
    m_AnswerFormat = params.CorrectAnswerFormat;

    if (m_Formula.empty() || !TestBrackets(m_Formula))
        return false;
    if (!FindVariables())
        return false;

    std::string expression;
    if (!Substitute(ESubstitution::TestValues, expression))
        return false;
    // Lenient mode: test values may leave a function's domain (sqrt({a}-2) with a = 1).
    std::string result = "test1";
    return CalcExpression(expression, result) == CALC_NO_ERROR;
}

// Collects the distinct names between "{" and "}" in order of first appearance. "{a}+{b}*{a}"
// gives a and b. The result is true only if at least one variable was found and no "}" is left
// over after the last pair.
bool CFormulaManager::FindVariables()
{
    m_Variables.RemoveAll();
    std::size_t pos = 0;
    for (;;)
    {
        const std::size_t open = m_Formula.find('{', pos);
        const std::size_t close = m_Formula.find('}', pos);
        if (open == std::string::npos)
            return close == std::string::npos && m_Variables.GetSize() > 0;
        // This rejects a "}" before the next "{", a missing "}", and an empty "{}".
        if (close == std::string::npos || close < open || close == open + 1)
            return false;
        const std::string name = m_Formula.substr(open + 1, close - open - 1);
        if (!IsValidVariableName(name))
            return false;
        bool known = false;
        for (const SFormulaVariableItem& variable : m_Variables)
            known = known || variable.Name == name;
        if (!known)
            m_Variables.Add(SFormulaVariableItem{name, {}});
        pos = close + 1;
    }
}

std::string CFormulaManager::GetVariableName(std::int32_t i) const
{
    // An index outside the list gives an empty name rather than failing.
    if (i < 0 || i >= m_Variables.GetSize())
        return {};
    return m_Variables[i].Name;
}

bool CFormulaManager::SetVariableValue(const std::string& name, const std::string& value)
{
    // FindVariables keeps names unique, so only one entry can match. A name that was not found
    // returns false and changes nothing.
    for (SFormulaVariableItem& variable : m_Variables)
    {
        if (variable.Name == name)
        {
            variable.Value = value;
            return true;
        }
    }
    return false;
}

bool CFormulaManager::Substitute(ESubstitution kind, std::string& out) const
{
    if (m_Formula.empty())
        return false;
    out = m_Formula;
    for (const SFormulaVariableItem& variable : m_Variables)
    {
        // In test mode every variable becomes 1. In value mode a variable with no value makes the
        // whole substitution fail.
        std::string value = kind == ESubstitution::TestValues ? std::string("1") : variable.Value;
        if (value.empty())
            return false;
        // A negative value goes in brackets: "2*-3" is no product, "2*(-3)" is.
        const std::size_t first = value.find_first_not_of(' ');
        if (kind == ESubstitution::Values && first != std::string::npos && value[first] == '-')
            value = "(" + value + ")";
        ReplaceAll(out, Braced(variable.Name), value);
    }
    return true;
}

// Evaluates in strict mode. Bounds and the formatted answer are computed only when asked for. The
// output pointers are written only after every step has succeeded, so a failure leaves them
// untouched.
bool CFormulaManager::Calculate(std::string* result, std::string* lowerBound, std::string* upperBound,
                                std::string* substitutedFormula, std::string* formattedAnswer) const
{
    std::string expression;
    if (!Substitute(ESubstitution::Values, expression))
        return false;
    std::string value; // empty: strict mode
    if (CalcExpression(expression, value) != CALC_NO_ERROR)
        return false;

    std::string lower;
    std::string upper;
    if (lowerBound || upperBound)
    {
        long double a = 0;
        long double t = 0;
        if (!CalcTextToFloat(value, a) || !CalcTextToFloat(m_Tolerance, t))
            return false;
        // The sign of the tolerance is ignored.
        t = std::fabs(t);
        const long double size = std::fabs(a);
        long double low = 0;
        long double high = 0;
        // With a = 10 and t = 0.1, relative gives 9..11 and geometric gives 10/1.1 ≈ 9.09..11.
        // Nominal with t = 0.5 gives 9.5..10.5. Geometric with a = -10 gives -11..-9.09.
        switch (m_ToleranceType)
        {
        case 0: // relative
            low = a - t * size;
            high = a + t * size;
            break;
        case 2: // geometric; mirrored below zero so that the result stays inside
            if (a >= 0)
            {
                low = a / (1 + t);
                high = a + size * t;
            }
            else
            {
                low = a - size * t;
                high = a / (1 + t);
            }
            break;
        default: // nominal, also for types the editors do not offer
            low = a - t;
            high = a + t;
            break;
        }
        if (!std::isfinite(low) || !std::isfinite(high))
            return false;
        lower = FloatToCalcText(low);
        upper = FloatToCalcText(high);
    }

    std::string formatted;
    if (formattedAnswer)
    {
        // Format 1 means significant figures. Any other value means decimals.
        formatted = FormatAnswer(value, m_AnswerLength, m_AnswerFormat == 1);
        if (formatted.empty())
            return false;
    }

    if (substitutedFormula)
        *substitutedFormula = expression;
    if (lowerBound)
        *lowerBound = lower;
    if (upperBound)
        *upperBound = upper;
    if (formattedAnswer)
        *formattedAnswer = formatted;
    if (result)
        *result = value;
    return true;
}

bool CFormulaManager::CheckAnswer(const std::string& typedAnswer, bool& inside) const
{
    // inside is cleared first, so it is false whenever the result is false. A false result means
    // the answer could not be computed or read, which is a different thing from being outside the
    // range.
    inside = false;
    std::string lowerText;
    std::string upperText;
    if (!Calculate(nullptr, &lowerText, &upperText))
        return false;
    long double lower = 0;
    long double typed = 0;
    long double upper = 0;
    if (!CalcTextToFloat(lowerText, lower) || !CalcTextToFloat(typedAnswer, typed) ||
        !CalcTextToFloat(upperText, upper))
        return false;
    // Both bounds count as inside.
    inside = lower <= typed && typed <= upper;
    return true;
}

void CFormulaManager::InsertValuesInText(std::string& text) const
{
    // Unlike Substitute, values go in without brackets, and variables with no value keep their
    // "{name}" placeholder.
    for (const SFormulaVariableItem& variable : m_Variables)
        if (!variable.Value.empty())
            ReplaceAll(text, Braced(variable.Name), variable.Value);
}

std::string FormatAnswer(const std::string& resultText, std::int32_t length, bool significant)
{
    long double v = 0;
    // Text that cannot be read as a number gives an empty result, and Calculate treats that as
    // failure.
    if (!CalcTextToFloat(resultText, v))
        return {};
    // Decimals: a length of 0 (or less) shows the whole number without a decimal point. Significant
    // figures: 0 figures has no meaning, so a length of 0 or less shows one. A length from a damaged book
    // is held to a sane width instead of asking for a text of billions of zeros.
    const int n = significant ? std::clamp<std::int32_t>(length, 1, kMaxAnswerLength)
                              : std::clamp<std::int32_t>(length, 0, kMaxAnswerLength);
    // Formatting works on the magnitude, and the sign is put back in front of each result.
    std::string sign;
    if (v < 0)
    {
        v = -v;
        sign = "-";
    }
    // k is the count of integer digits after rounding: 12345 gives 5, and 0.004 gives 1.
    const int k = IntegerDigitCount(RoundHalfEven(v));

    if (significant)
    {
        if (k >= n)
        {
            // Rounds away the digits past the n-th. With v = 12345 and n = 3, the scale is 100 and
            // 123.45 rounds to 123, giving 12300.
            const long double scale = std::pow(10.0L, static_cast<long double>(k - n));
            return sign + FloatToCalcText(RoundHalfEven(v / scale) * scale);
        }
        // Shows n - k decimals: 3.14159 with n = 3 and k = 1 gives "3.14".
        const std::string fixed = sign + FloatToFixedText(v, n - k);
        if (BeginsWithZeroPointZero(fixed))
            return sign + TrimExponent(FloatToScientificText(v, n - k));
        return fixed;
    }

    // A result that is already in exponent form stays in scientific form, with n digits.
    if (resultText.find_first_of("Ee") != std::string::npos)
        return sign + TrimExponent(FloatToScientificText(v, n));
    // With 2.5 and n = 2 this gives "2.50". A value of 0.004 would show as "0.00", so the test
    // below switches it to scientific form.
    const std::string fixed = sign + FloatToFixedText(v, n);
    if (BeginsWithZeroPointZero(fixed))
        return sign + TrimExponent(FloatToScientificText(v, n));
    return fixed;
}
