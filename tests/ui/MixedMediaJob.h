#pragma once

// A job with mixed media of every kind the page views draw, over tests/fixtures/ui/job-pages.ppd.

#include "JobPagesSession.h"

#include "QnMMSetting.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "StrUtl.h"

#include <gtest/gtest.h>

#include <vector>

using Pairs = std::vector<KeyValue>;

// The initial properties of a new setting of the kind with some of them set.
inline Pairs PropertiesOf(const QnMixedMediaSettings& settings, enumMMSettingType kind,
                          const Pairs& values)
{
    Pairs properties;
    if (kind == MMSettingTab)
        settings.GetTabPageSetting(properties);
    else
        settings.GetInitSettings(kind, properties);
    for (const KeyValue& value : values) {
        const int index = StrUtl::FindKey(properties, value.key.c_str(), /*byValue=*/false);
        if (index < 0)
            properties.push_back(value);
        else
            properties[static_cast<std::size_t>(index)].value = value.value;
    }
    return properties;
}

// A job of job-pages.ppd on letter paper, one-sided, stapled, with mixed media: both covers, a
// tab after page 2, pages 3-4 on glossy A3 printed top to bottom and a coloured blank sheet
// before page 5. Every page takes its paper from tray 2, the insert from `insertSource`.
class MixedMediaJob
{
public:
    explicit MixedMediaJob(const wchar_t* insertSource = L"*")
    {
        m_session.Set({{L"*PageSize", L"Letter"}, {L"*QnStapler", L"2Left"}});
        QnMixedMediaInfo& feature = *m_session.Model().GetMixedMediaInfo();
        QnMixedMediaSettings& settings = feature.GetSettings();
        const KeyValue tray2(L"*InputSlot", L"Tray2");
        EXPECT_GE(feature.AddPageSetting(MMSettingPageRange,
                                         PropertiesOf(settings, MMSettingPageRange,
                                                      {{L"*QnMediaType", L"Gloss"},
                                                       {L"*PageSize", L"A3"},
                                                       {L"*QnDuplex", L"TopBottom"},
                                                       tray2}),
                                         L"3-4", false),
                  0);
        EXPECT_GE(feature.AddPageSetting(
                      MMSettingBlankInsert,
                      PropertiesOf(settings, MMSettingBlankInsert,
                                   {{L"*QnMediaType", L"Color"}, {L"*InputSlot", insertSource}}),
                      L"5", true),
                  0);
        EXPECT_GE(feature.AddPageSetting(MMSettingTab, PropertiesOf(settings, MMSettingTab, {}),
                                         L"2", false),
                  0);
        Pairs tabSet;
        EXPECT_EQ(settings.GetTabSetting(tabSet, -1), 0);
        EXPECT_EQ(settings.SetTabSetting(With(tabSet, tray2), -1), 0);
        // A cover switched on takes the cover properties set before.
        const Pairs cover = PropertiesOf(settings, MMSettingFrontCover, {tray2});
        EXPECT_EQ(settings.SetFrontCoverSetting(cover, -1), 0);
        EXPECT_EQ(settings.SetBackCoverSetting(cover, -1), 0);
        EXPECT_EQ(settings.UpdateFrontCoverSetting(true, -1), 0);
        EXPECT_EQ(settings.UpdateBackCoverSetting(true, -1), 0);
        settings.SortSettingsByPageOrder();
    }

    long Id() const { return m_session.Id(); }

private:
    static Pairs With(Pairs properties, const KeyValue& value)
    {
        const int index = StrUtl::FindKey(properties, value.key.c_str(), /*byValue=*/false);
        if (index >= 0)
            properties[static_cast<std::size_t>(index)].value = value.value;
        return properties;
    }

    JobPagesSession m_session;
};
