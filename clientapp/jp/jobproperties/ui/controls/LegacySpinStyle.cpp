/*
 * Clears both old bits first and tests the untouched input, so a toolkit flag just set is never
 * mistaken for an old bit.
 */
#include "LegacySpinStyle.h"

#include <wx/defs.h>

namespace {

constexpr int LegacyArrowKeys = 0x1000;
constexpr int LegacyWrap = 0x2000;

} // namespace

int ToolkitSpinStyle(int legacyStyle)
{
    int style = legacyStyle & ~(LegacyArrowKeys | LegacyWrap);
    if ((legacyStyle & LegacyArrowKeys) != 0)
        style |= wxSP_ARROW_KEYS;
    if ((legacyStyle & LegacyWrap) != 0)
        style |= wxSP_WRAP;
    return style;
}
