#pragma once

#include <wx/string.h>

#include <vector>

class QnWatermark;

// The texts and colour rules of the watermark preview and dialog, without a window: the
// darkness of a grey watermark and back, the font face drawn, the position shown in the model's
// unit and the rows of the preview's tooltip. Stateless.
namespace WatermarkTexts {

// One tooltip row: the untranslated name, the separator appended after its translation, and
// the value.
struct TooltipRow
{
    wxString name;
    wxString separator;
    wxString value;
};

// What a watermark's tooltip shows beside the watermark itself.
struct TooltipFeatures
{
    bool colorSupported = false;    // red, green and blue rows; else the darkness
    bool positionSupported = false; // the position row
    bool styleRow = false;          // the model offers no position: a style row
};

// 0 (white) to 100 (black), from the blue part of a 0xRRGGBB colour.
int DarknessOfColor(int color);
// The 0xRRGGBB grey of a darkness; every darkness 0 to 100 comes back from DarknessOfColor.
int GreyOfDarkness(int darkness);
// The face drawn for a font name: "Courier" (exact case) becomes "Courier New".
wxString FontFace(const wxString& fontName);
// A coordinate (points times `divisor`) in the unit key "MM" or "Inch", as the shortest decimal
// text of six significant digits.
wxString PositionSetting(int coordinate, const wxString& unit, int divisor);
// "x: <x>; y: <y> <unit name>", or the translated "A&utomatically center" at (0, 0).
wxString PositionText(int x, int y, const wxString& unit, int divisor);
// The rows in order: font, size, [style], angle, colour parts or darkness, [position].
std::vector<TooltipRow> TooltipRows(const QnWatermark& watermark, const TooltipFeatures& features,
                                    const wxString& positionText);

} // namespace WatermarkTexts
