#pragma once

#include "QnMMSetting.h"

#include <vector>

class MMSettingData;

// Which mixed-media definitions the list shows, and how a setting index (the position in the
// model's current settings) and a list row map to each other under a show filter. The filter's
// bits: 1 covers, 2 page ranges, 4 blank inserts, 8 tab inserts (15 all); the tab set and kind 0
// never show. The list holds the shown definitions in setting-index order. No window needed.
class MixedMediaRows
{
public:
    static constexpr int ShowCovers = 1;
    static constexpr int ShowRanges = 2;
    static constexpr int ShowBlanks = 4;
    static constexpr int ShowTabs = 8;
    static constexpr int ShowAll = 15;

    // Over the settings of one job (null: no settings), not owned.
    MixedMediaRows(const MMSettingData* settings, int showBits);

    static bool IsShown(enumMMSettingType kind, int showBits);
    // The row of the setting; -1 when it is negative, past the end or not shown.
    int ConvertSettingIndex(int settingIndex) const;
    // The setting index shown at the row; -1 when the settings run out first.
    int ConvertUIIndex(int row) const;
    // Whether one dialog can edit the selection of these kinds: one row, two covers, or any
    // number of tab inserts only.
    static bool IsEditableSelection(const std::vector<enumMMSettingType>& kinds);

private:
    enumMMSettingType KindAt(int settingIndex) const;

    const MMSettingData* m_settings; // not owned
    int m_showBits;
};
