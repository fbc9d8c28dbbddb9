/*
 * Converts whole-number lengths in floating point and rounds once, at the end. ConvertUnits finds
 * the unit pair in a table and calls the matching conversion, which scales the value as a double
 * and passes it to AdjustValue. That moves it away from zero by the offset and leaves the
 * narrowing to TruncateToInt32.
 */
#include "CUnitConvert.h"

#include <cmath>
#include <limits>

namespace {

constexpr double PointsPerInch = 72.0;
constexpr double MillimetresPerInch = 25.4;
constexpr double RoundingOffset = 0.5;

} // namespace

int32_t CUnitConvert::TruncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    // Casting a double outside the int32_t range is undefined behaviour, so both ends are tested
    // before the cast.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t CUnitConvert::AdjustValue(double value, double offset)
{
    if (value > 0)
        return TruncateToInt32(value + offset);
    if (value < 0)
        return TruncateToInt32(value - offset);
    return 0;
}

int32_t CUnitConvert::PointsToInches(int32_t value, double offset)
{
    return AdjustValue(value / PointsPerInch, offset);
}

int32_t CUnitConvert::PointsToMM(int32_t value, double offset)
{
    // 100 points give 100 / 72 * 25.4 = 35.28; offset 0.5 makes 35.78, cut to 35.
    return AdjustValue(value / PointsPerInch * MillimetresPerInch, offset);
}

int32_t CUnitConvert::MMToPoints(int32_t value, double offset)
{
    return AdjustValue(value / MillimetresPerInch * PointsPerInch, offset);
}

int32_t CUnitConvert::MMToInches(int32_t value, double offset)
{
    return AdjustValue(value / MillimetresPerInch, offset);
}

int32_t CUnitConvert::InchesToPoints(int32_t value, double offset)
{
    // The product is a double, so 30,000,000 inches reach 2,160,000,000 without integer overflow
    // and then saturate at 2,147,483,647.
    return AdjustValue(value * PointsPerInch, offset);
}

int32_t CUnitConvert::InchesToMM(int32_t value, double offset)
{
    return AdjustValue(value * MillimetresPerInch, offset);
}

int32_t CUnitConvert::ConvertUnits(int32_t value, const std::wstring& fromUnit,
                                   const std::wstring& toUnit)
{
    using Conversion = int32_t (*)(int32_t, double);
    struct Route
    {
        const wchar_t* from;
        const wchar_t* to;
        Conversion convert;
    };
    static const Route Routes[] = {
        {L"Point", L"MM", &PointsToMM},       {L"Point", L"Inch", &PointsToInches},
        {L"MM", L"Point", &MMToPoints},       {L"MM", L"Inch", &MMToInches},
        {L"Inch", L"Point", &InchesToPoints}, {L"Inch", L"MM", &InchesToMM},
    };
    for (const Route& route : Routes) {
        if (fromUnit == route.from && toUnit == route.to)
            return route.convert(value, RoundingOffset);
    }
    return value;
}
