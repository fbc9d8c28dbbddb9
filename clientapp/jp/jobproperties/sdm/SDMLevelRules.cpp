/*
 * Converts reported tray and toner levels to percentages, passing -2 through where the level is
 * unknown.
 */
#include "SDMLevelRules.h"

#include <algorithm>

namespace {

constexpr int32_t kLevelUnknown = -2;
constexpr int32_t kLevelSomeLeft = -3;
constexpr int32_t kSomeLeftPercent = 5;
constexpr int32_t kFullPercent = 100;

float Percent(int32_t level, int32_t capacity)
{
    return static_cast<float>(level) / static_cast<float>(capacity) * 100.0f;
}

} // namespace

bool IsBypassTray(const CStdStr<wchar_t>& trayName)
{
    return trayName.find(L"Bypass") != CStdStr<wchar_t>::npos;
}

int32_t GetTrayLevel(int32_t level, int32_t capacity)
{
    if (level == kLevelUnknown)
        return kLevelUnknown;
    if (level < 0 || capacity <= 0)
        return 0;
    // Capped at 100 and truncated: 1 of 3 gives 33, and 600 of 500 gives 100.
    return static_cast<int32_t>(std::min(Percent(level, capacity), 100.0f));
}

int32_t GetTonerLevel(int32_t level, int32_t maximum)
{
    if (level == 0 || level == kLevelUnknown)
        return level;
    if (level == kLevelSomeLeft || maximum == kLevelSomeLeft)
        return kSomeLeftPercent;
    // Without a known maximum no ratio can be formed, so level 1 becomes 25 and other levels
    // reaching this point become 100.
    if (maximum == kLevelUnknown)
        return level == 1 ? 25 : kFullPercent;
    if (maximum == 0)
        return kLevelUnknown;
    if (level > 0 && maximum > 0)
        return static_cast<int32_t>(static_cast<float>(level) * 100.0f /
                                    static_cast<float>(maximum));
    // Reached when a remaining negative level or maximum, such as -1, rules out a ratio.
    return kFullPercent;
}
