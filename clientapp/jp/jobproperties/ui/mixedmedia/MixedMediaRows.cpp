/*
 * Translates between positions in a job's settings and rows of a filtered list by walking the
 * settings from index 0 and counting those the filter lets through. Nothing is cached, so each
 * conversion reads the settings as they are at that moment. Both directions use the same lookup
 * and the same filter, which makes them inverse to each other for shown settings.
 */
#include "MixedMediaRows.h"

#include "MMSettingData.h"

#include <algorithm>

MixedMediaRows::MixedMediaRows(const MMSettingData* settings, int showBits)
    : m_settings(settings), m_showBits(showBits)
{
}

bool MixedMediaRows::IsShown(enumMMSettingType kind, int showBits)
{
    switch (kind) {
    case MMSettingFrontCover:
    case MMSettingBackCover:
        return (showBits & ShowCovers) != 0;
    case MMSettingPageRange:
        return (showBits & ShowRanges) != 0;
    case MMSettingBlankInsert:
        return (showBits & ShowBlanks) != 0;
    case MMSettingTab:
        return (showBits & ShowTabs) != 0;
    default:
        return false;
    }
}

enumMMSettingType MixedMediaRows::KindAt(int settingIndex) const
{
    // Without settings every index reads as MMSettingNone, which is never shown and also ends the
    // walk in ConvertUIIndex.
    return m_settings != nullptr ? m_settings->GetSettingType(settingIndex) : MMSettingNone;
}

int MixedMediaRows::ConvertSettingIndex(int settingIndex) const
{
    if (settingIndex < 0 || !IsShown(KindAt(settingIndex), m_showBits))
        return -1;
    // Starts at -1 so that the first shown setting becomes row 0: for cover, blank, tab with
    // blanks hidden, index 2 gives row 1.
    int row = -1;
    for (int index = 0; index <= settingIndex; ++index) {
        if (IsShown(KindAt(index), m_showBits))
            ++row;
    }
    return row;
}

int MixedMediaRows::ConvertUIIndex(int row) const
{
    if (row < 0)
        return -1;
    int shown = -1;
    for (int index = 0;; ++index) {
        const enumMMSettingType kind = KindAt(index);
        // The loop has no bound of its own, so it relies on the kind past the last setting being
        // MMSettingNone.
        if (kind == MMSettingNone)
            return -1;
        // The counter advances only for shown kinds, because && skips the increment for the
        // others.
        if (IsShown(kind, m_showBits) && ++shown == row)
            return index;
    }
}

bool MixedMediaRows::IsEditableSelection(const std::vector<enumMMSettingType>& kinds)
{
    if (kinds.size() == 1)
        return true;
    if (kinds.empty())
        return false;
    const auto isCover = [](enumMMSettingType kind) {
        return kind == MMSettingFrontCover || kind == MMSettingBackCover;
    };
    if (kinds.size() == 2 && std::all_of(kinds.begin(), kinds.end(), isCover))
        return true;
    return std::all_of(kinds.begin(), kinds.end(),
                       [](enumMMSettingType kind) { return kind == MMSettingTab; });
}
