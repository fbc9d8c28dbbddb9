#include "PrinterLevels.h"

#include "UILanguageManager.h"

#include <algorithm>

namespace {

// The fill of a cartridge spans rows 24 to 77.
constexpr int TonerFillFirstRow = 24;
constexpr int TonerFillRows = 54;
// A ready tray at level 0 and an unknown level are drawn as these levels.
constexpr int32_t ReadyDrawnLevel = 50;
constexpr int32_t UnknownLevel = -2;

} // namespace

wxString PrinterLevels::GetTextFromLevel(int32_t level)
{
    return level < 0 ? wxString() : wxString::Format("%d%%", static_cast<int>(level));
}

PrinterLevels::TrayView PrinterLevels::GetTrayView(int32_t level, bool ready)
{
    if (level == 0 && ready)
        return {UILanguageManager::Localize1("Ready"), ReadyDrawnLevel, false};
    if (level == UnknownLevel)
        return {UILanguageManager::Localize1("Unknown"), 0, false};
    return {GetTextFromLevel(level), level, level == 0};
}

int PrinterLevels::SheetCount(int32_t level)
{
    if (level == 0)
        return 0;
    const int quarter = level <= 25 ? 1 : level <= 50 ? 2 : level <= 75 ? 3 : 4;
    // Sheets lie 3 rows apart from row 12 up to row 2 * (5 - quarter).
    int sheets = 0;
    for (int y = 12; y >= 3 && y >= 2 * (5 - quarter); y -= 3)
        ++sheets;
    return sheets;
}

int PrinterLevels::TonerFillTop(int32_t level)
{
    if (level <= 0)
        return -1;
    // A server reporting more than full must not draw above the cartridge.
    level = std::min<int32_t>(level, 100);
    return (100 - level) * TonerFillRows / 100 + TonerFillFirstRow;
}
