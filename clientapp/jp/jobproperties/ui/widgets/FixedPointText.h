#pragma once

#include <wx/string.h>

#include <cstdint>

// The text rules of a spin field for a decimal number held as a fixed-point integer, the number
// times the divisor 10^precision: showing a value in a printf format, reading a typed text, the
// check of what may stand in the field while the user types, where the caret goes after a
// refused edit, the range text and the widest text of the range. Display-free.
//
// Formatting and reading follow the C library's numeric locale; `separator` must be that
// locale's decimal separator (LocaleDecimalSeparator), so that what is shown reads back.
class FixedPointText
{
public:
    FixedPointText(const wxString& format, int precision, int32_t min, int32_t max,
                   wxChar separator);

    // The first character of the numeric locale's decimal point.
    static wxChar LocaleDecimalSeparator();

    // 10^precision; 1 for a precision of 0 or less.
    long GetDividor() const;
    // The digits after the format's first ".", read up to the first non-digit; 0 without ".".
    int GetDisplayPrecision() const;
    // The step of one arrow click: one unit of the last digit the format shows, at least 1.
    int32_t GetUnitValue() const;

    // The value in the format: a format with "." gets the number, any other the nearest whole
    // number toward zero of it (guarded against floating-point error).
    wxString GetDisplayValue(long value) const;
    // The number a text stands for. A text that does not convert (empty, a lone "-" or
    // separator) reads as one fixed-point step below the minimum.
    double GetFloatValue(const wxString& text) const;
    // Moves the number half a fixed-point step away from zero, so that GetSettingValue rounds
    // half away from zero; the divisor.
    long AdjustDouble(double& number) const;
    // The number times the divisor, truncated toward zero, within the 32-bit range.
    long GetSettingValue(double number) const;
    // The fixed-point value a typed text stores: GetFloatValue, rounded to the step.
    long GetTypedValue(const wxString& text) const;

    // Whether the text may not stand in the field: more decimals than the format shows, a
    // separator in a whole-number format or twice, a "-" anywhere but first or when the minimum
    // is not negative, any other character that is no digit. The empty text, a lone separator,
    // a trailing separator and (for a negative minimum) a lone "-" pass.
    bool IsWrongFormat(const wxString& text) const;
    // Where the selection goes when the edit from `oldText` to `newText` is refused: `from` is
    // the length of the texts' common start, `to` lies as many characters after it as the edit
    // added less one, but not before it. After one refused character both are where it was
    // typed.
    static void GetSelection(const wxString& oldText, const wxString& newText, long& from,
                             long& to);

    // The value brought into the range: above the maximum it becomes the maximum (the minimum
    // when wrapping), below the minimum the minimum (the maximum when wrapping).
    long Clamp(long value, bool wrap) const;
    // "(min-max)" in the display format; with a range format that holds "%s", that format with
    // the first two "%s" replaced by the minimum's and the maximum's text.
    wxString GetRangeText(const wxString& rangeFormat) const;
    // The text the field must have room for: the maximum with a digit on each side, and a "-"
    // before it when the minimum is negative.
    wxString GetWidestText() const;

private:
    wxString m_format;
    int m_precision;
    int32_t m_min;
    int32_t m_max;
    wxChar m_separator;
};
