#pragma once

#include <cstdint>
#include <string>

// Whole-number lengths between the unit keys "Point", "MM" and "Inch": exactly 72 points and
// 25.4 millimetres to the inch, computed in double precision. Stateless; any thread may use it.
//
// Results are 32-bit, the width stored settings and callers keep; a result beyond the 32-bit
// range saturates at its end instead of wrapping.
class CUnitConvert
{
public:
    CUnitConvert() = delete;

    // value + offset for a positive value, value - offset for a negative one, truncated toward
    // zero; 0 for 0. With offset 0.5 this rounds half away from zero.
    static int32_t AdjustValue(double value, double offset);

    static int32_t PointsToInches(int32_t value, double offset);
    static int32_t PointsToMM(int32_t value, double offset);
    static int32_t MMToPoints(int32_t value, double offset);
    static int32_t MMToInches(int32_t value, double offset);
    static int32_t InchesToPoints(int32_t value, double offset);
    static int32_t InchesToMM(int32_t value, double offset);

    // Picks the conversion by the two keys (exact, case-sensitive) and rounds half away from
    // zero; any other pair, the same unit twice included, returns the value unchanged.
    static int32_t ConvertUnits(int32_t value, const std::wstring& fromUnit,
                                const std::wstring& toUnit);

    // Truncates toward zero into the 32-bit range; NaN gives 0.
    static int32_t TruncateToInt32(double value);
};
