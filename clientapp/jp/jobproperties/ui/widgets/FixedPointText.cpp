/*
 * Converts between a fixed-point integer and the text of a field. GetDisplayValue divides by the
 * divisor and formats; GetTypedValue goes the other way through GetFloatValue, AdjustDouble and
 * GetSettingValue, in that order, and does not apply the range, which is left to Clamp.
 * IsWrongFormat judges only the characters of a text, not its value. The members are set at
 * construction and no method changes them.
 */
#include "FixedPointText.h"

#include <wx/intl.h>

#include <algorithm>

namespace {

// A 32-bit fixed-point value holds at most nine decimals; a larger precision would overflow
// the divisor.
constexpr int MaxPrecision = 9;

// The numbers of a whole-number format are rounded away from zero by less than half a step.
constexpr double HalfStep = 0.5;

// The text with each of the first "%s" replaced in turn by one of the two values; the text is
// never used as a format.
wxString WithTwoValues(const wxString& text, const wxString& first, const wxString& second)
{
    wxString result;
    int used = 0;
    for (std::size_t i = 0; i < text.length(); ++i) {
        if (used < 2 && text[i] == '%' && i + 1 < text.length() && text[i + 1] == 's') {
            // Inserted values are not searched again, and a third "%s" stays as it is.
            result += used++ == 0 ? first : second;
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

} // namespace

FixedPointText::FixedPointText(const wxString& format, int precision, int32_t min, int32_t max,
                               wxChar separator)
    : m_format(format), m_precision(std::clamp(precision, 0, MaxPrecision)), m_min(min), m_max(max),
      m_separator(separator)
{}

wxChar FixedPointText::LocaleDecimalSeparator()
{
    const wxString point = wxLocale::GetInfo(wxLOCALE_DECIMAL_POINT, wxLOCALE_CAT_NUMBER);
    return point.empty() ? wxChar('.') : static_cast<wxChar>(point[0]);
}

long FixedPointText::GetDividor() const
{
    long divisor = 1;
    for (int i = 0; i < m_precision; ++i)
        divisor *= 10;
    return divisor;
}

int FixedPointText::GetDisplayPrecision() const
{
    const int point = m_format.Find('.');
    if (point == wxNOT_FOUND)
        return 0;
    int digits = 0;
    // "%.2f" gives 2 and "%.f" gives 0. The cap at 100 keeps a long run of digits from overflowing
    // the int.
    for (std::size_t i = point + 1; i < m_format.length() && IsDigit(m_format[i]); ++i)
        digits = std::min(digits * 10 + (m_format[i] - '0'), 100);
    return digits;
}

int32_t FixedPointText::GetUnitValue() const
{
    long unit = GetDividor();
    for (int i = GetDisplayPrecision(); i > 0; --i) {
        // Precision 3 with "%.1f" gives 1000 / 10 = 100, so one click moves the number by 0.1. A
        // format showing more digits than are stored would reach 0, a step that moves nothing,
        // hence the 1.
        unit /= 10;
        if (unit == 0)
            return 1;
    }
    return static_cast<int32_t>(unit);
}

wxString FixedPointText::GetDisplayValue(long value) const
{
    const double divisor = static_cast<double>(GetDividor());
    const double number = static_cast<double>(value) / divisor;
    // The argument's type must match the format: a double where it has a ".", an int otherwise.
    if (m_format.Contains("."))
        return wxString::Format(m_format, number);
    // Half a step lifts a quotient that fell just under a whole number without reaching the next
    // one: 2999 with divisor 1000 becomes 2.9995 and still shows 2.
    const double guarded = number > 0 ? number + HalfStep / divisor : number - HalfStep / divisor;
    return wxString::Format(m_format, static_cast<int>(guarded));
}

double FixedPointText::GetFloatValue(const wxString& text) const
{
    double number = 0;
    if (text.ToDouble(&number))
        return number;
    // Being below the minimum, an unreadable text can be told from a valid entry: with minimum 0
    // and precision 1 it gives -0.1, which GetTypedValue turns into -1. The minimum becomes a
    // double first, so subtracting 1 cannot overflow.
    return (static_cast<double>(m_min) - 1) / static_cast<double>(GetDividor());
}

long FixedPointText::AdjustDouble(double& number) const
{
    const long divisor = GetDividor();
    const double half = HalfStep / static_cast<double>(divisor);
    // With precision 1, 1.27 becomes 1.32, which GetSettingValue scales to 13.2 and cuts to 13.
    // Call it once per number, as a second call would add another half step.
    number += number < 0 ? -half : half;
    return divisor;
}

long FixedPointText::GetSettingValue(double number) const
{
    // A long run of typed digits must stay out of the range, not wrap into it.
    const double scaled = number * static_cast<double>(GetDividor());
    // The limits apply while the value is still a double, because converting one too large for a
    // long is undefined.
    return static_cast<long>(
        std::clamp(scaled, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

long FixedPointText::GetTypedValue(const wxString& text) const
{
    double number = GetFloatValue(text);
    AdjustDouble(number);
    return GetSettingValue(number);
}

bool FixedPointText::IsWrongFormat(const wxString& text) const
{
    const int separatorAt = text.Find(m_separator);
    // For "%.1f", "1.25" has 4 - 1 - 1 = 2 decimals and is refused, while "1." has none and
    // passes.
    if (separatorAt != wxNOT_FOUND &&
        static_cast<int>(text.length()) - separatorAt - 1 > GetDisplayPrecision())
        return true;
    const bool wholeNumbers = !m_format.Contains(".");
    int separators = 0;
    int minusSigns = 0;
    for (std::size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c == m_separator) {
            // The count above lets "5." through even for a whole-number format, so the separator
            // itself is refused here.
            if (wholeNumbers)
                return true;
            ++separators;
        } else if (c == '-') {
            if (i != 0)
                return true;
            ++minusSigns;
        } else if (!IsDigit(c)) {
            return true;
        }
    }
    return (minusSigns == 1 && m_min >= 0) || separators > 1 || minusSigns > 1;
}

void FixedPointText::GetSelection(const wxString& oldText, const wxString& newText, long& from,
                                  long& to)
{
    const std::size_t shorter = std::min(oldText.length(), newText.length());
    std::size_t common = 0;
    while (common < shorter && oldText[common] == newText[common])
        ++common;
    from = static_cast<long>(common);
    // Typing x into "12" to make "1x2" gives from 1 and to 1 + 2 - 3 + 1 = 1. A text grown by more
    // than one character would put `to` before `from`, so the next line raises it.
    to = from + static_cast<long>(oldText.length()) - static_cast<long>(newText.length()) + 1;
    to = std::max(to, from);
}

long FixedPointText::Clamp(long value, bool wrap) const
{
    // Wrapping lands on the opposite limit and drops the excess: 12 in a range of 0 to 10 becomes
    // 0, not 1.
    if (value > m_max)
        return wrap ? m_min : m_max;
    if (value < m_min)
        return wrap ? m_max : m_min;
    return value;
}

wxString FixedPointText::GetRangeText(const wxString& rangeFormat) const
{
    const wxString min = GetDisplayValue(m_min);
    const wxString max = GetDisplayValue(m_max);
    if (!rangeFormat.Contains("%s"))
        return "(" + min + "-" + max + ")";
    return WithTwoValues(rangeFormat, min, max);
}

wxString FixedPointText::GetWidestText() const
{
    // A maximum shown as "100" gives "91009", or "-91009" with a negative minimum.
    const wxString widest = "9" + GetDisplayValue(m_max) + "9";
    return m_min < 0 ? "-" + widest : widest;
}
