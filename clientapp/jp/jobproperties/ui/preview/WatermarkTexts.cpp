/*
 * Turns a watermark's font, colour and position into display values. PositionText formats each
 * coordinate through PositionSetting; TooltipRows receives the finished position text and gets its
 * darkness row from DarknessOfColor.
 */
#include "WatermarkTexts.h"

#include "CUnitConvert.h"
#include "QnWatermark.h"
#include "UILanguageManager.h"

#include <sstream>

namespace WatermarkTexts {

namespace {

constexpr int ColorLevels = 255;
constexpr int DarknessScale = 100;
const wchar_t* const MillimetreUnit = L"MM";
const wchar_t* const PointUnit = L"Point";
// The style row's fixed value.
const char* const StyleValue = "TBD";

wxString Number(long value)
{
    return wxString::Format("%ld", value);
}

} // namespace

// Reads only the blue byte, so the result describes the colour only if it is grey. Blue 128 gives
// 127 * 100 / 255 = 49.8, rounded to 50.
int DarknessOfColor(int color)
{
    const int blue = color & 0xFF;
    return static_cast<int>(
        (ColorLevels - blue) * static_cast<double>(DarknessScale) / ColorLevels + 0.5);
}

// Darkness 50 gives 255 - 128 = 127, or 0x7F7F7F. One darkness step spans 2.55 grey levels, so
// rounding to a whole level still leads back to the same darkness.
int GreyOfDarkness(int darkness)
{
    const int grey =
        ColorLevels -
        static_cast<int>(darkness * static_cast<double>(ColorLevels) / DarknessScale + 0.5);
    return (grey << 16) | (grey << 8) | grey;
}

wxString FontFace(const wxString& fontName)
{
    return fontName == "Courier" ? fontName + " New" : fontName;
}

wxString PositionSetting(int coordinate, const wxString& unit, int divisor)
{
    // The conversion runs on the multiplied integer and the division follows in double, keeping
    // the fraction: 1270 with divisor 100 reads 12.7. A zero divisor counts as 1.
    const int32_t converted =
        CUnitConvert::ConvertUnits(coordinate, PointUnit, unit.ToStdWstring());
    std::wostringstream text;
    text << static_cast<double>(converted) / (divisor != 0 ? divisor : 1);
    return wxString(text.str());
}

wxString PositionText(int x, int y, const wxString& unit, int divisor)
{
    if (x == 0 && y == 0)
        return WithoutMnemonic(Tr("A&utomatically center"));
    // Any unit key other than "MM" is labelled as inches.
    const wxString unitName = unit == MillimetreUnit ? Tr("Millimeter") : Tr("Inch");
    return "x: " + PositionSetting(x, unit, divisor) + "; y: " + PositionSetting(y, unit, divisor) +
           " " + unitName;
}

std::vector<TooltipRow> TooltipRows(const QnWatermark& watermark, const TooltipFeatures& features,
                                    const wxString& positionText)
{
    std::vector<TooltipRow> rows;
    rows.push_back({"Font", ": ", wxString(watermark.GetFontName())});
    rows.push_back({"Size", ": ", Number(watermark.GetFontSize())});
    if (features.styleRow)
        rows.push_back({"Style", ": ", StyleValue});
    rows.push_back({"Angle", ": ", Number(watermark.GetAngle())});
    const int color = watermark.GetColor();
    if (features.colorSupported) {
        // Splits 0xRRGGBB into bytes: 0x336699 gives 51, 102 and 153.
        rows.push_back({"Red", ":", Number((color >> 16) & 0xFF)});
        rows.push_back({"Green", ":", Number((color >> 8) & 0xFF)});
        rows.push_back({"Blue", ":", Number(color & 0xFF)});
    } else {
        rows.push_back({"Darkness", ": ", Number(DarknessOfColor(color)) + "%"});
    }
    if (features.positionSupported)
        rows.push_back({"Position", ": ", positionText});
    return rows;
}

} // namespace WatermarkTexts
