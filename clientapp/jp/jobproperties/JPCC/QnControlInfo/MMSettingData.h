#pragma once

#include "CStdString.h"
#include "KeyValue.h"
#include "QnMMRange.h"
#include "QnMMSetting.h"

#include <cstdint>
#include <memory>
#include <vector>

// The mixed media of one job (or job template): its settings in order, the chapter start pages
// with the finishing-subset flag, the tab cut count and the properties all tabs share, and the
// properties new covers get. It checks every range before it takes a setting, numbers the tabs,
// and converts the whole to and from the key/value form in which the window, job templates and
// job keys exchange mixed media.
//
// Order of the settings: a front cover first, a back cover right after it (first without a front
// cover), every other setting at the end in the order added.
//
// A value type: a copy owns copies of the settings. The prototypes (one setting per kind, whose
// properties are that kind's defaults) are read-only and shared with the collection that made
// them. Used on the model's thread only.
class MMSettingData
{
public:
    using Prototypes = std::shared_ptr<const std::vector<QnMMSetting>>;

    // Tab numbers run from 1 to the cut count and start again.
    static constexpr int32_t DefaultTotalCuts = 5;

    // --- Set-up and copies ---

    // Takes the prototypes, then InitSettings.
    void Init(Prototypes initSettings);
    // Cut count 5; cover defaults and tab-set properties from the prototypes of kinds 1, 2 and 5
    // (a kind without a prototype leaves its list as it is).
    void InitSettings();
    // The properties of the first prototype of the kind; kModelResultFailed without one.
    int32_t GetInitSetting(enumMMSettingType type, std::vector<KeyValue>& properties) const;
    const Prototypes& GetInitSettings() const { return m_initSettings; }
    // No chapters, no finishing subset, no settings; with `reinitialise`, InitSettings. The range
    // code and the two sameness flags stay.
    void ClearSettings(bool reinitialise);
    void Reset() { ClearSettings(/*reinitialise=*/true); }
    // Forgets the prototypes and clears.
    void Delete();
    // Takes the other's settings, chapters, finishing subset, tab values and cover defaults;
    // keeps its own prototypes, range code and sameness flags.
    void CopySettings(const MMSettingData& other);
    // CopySettings, and the sameness flags as well.
    void Copy(const MMSettingData& other);
    int32_t ApplyJobTemplate(const MMSettingData& templateSettings);

    // --- Settings ---

    // 0, or kModelResultFailed (reason in the range code) when the range is not valid for the
    // kind. The setting goes to GetSettingPosition.
    int32_t AddSetting(enumMMSettingType type, const std::vector<KeyValue>& properties,
                       const CStdStr<wchar_t>& range, bool before);
    // Replaces properties, range and before flag; the kind stays. kModelResultFailed when there is
    // no setting at the index or the range is refused (reason in the range code).
    int32_t UpdateSetting(int32_t index, const std::vector<KeyValue>& properties,
                          const CStdStr<wchar_t>& range, bool before);
    // Appends a copy of a setting as it is: no range check, no place of its own.
    void AppendSetting(const QnMMSetting& setting) { m_settings.push_back(setting); }
    // Renumbers the tabs after a deleted tab; clears the cover-settings-same flag when front and
    // back covers no longer pair up. An index outside the list is ignored.
    void DeleteSetting(int32_t index);
    // Switches a cover off, or on with the cover defaults of its kind.
    void UpdateCoverSetting(enumMMSettingType type, bool on);

    const std::vector<QnMMSetting>& GetSettingList() const { return m_settings; }
    // Null outside the list.
    QnMMSetting* GetSetting(int32_t index);
    const QnMMSetting* GetSetting(int32_t index) const;
    // MMSettingNone outside the list.
    enumMMSettingType GetSettingType(int32_t index) const;
    // The n-th setting (from 0) of the kind, or null.
    const QnMMSetting* GetSetting(enumMMSettingType type, int32_t n) const;
    // 0, or kModelResultFailed outside the list. The range comes without insert markers.
    int32_t GetSetting(int32_t index, enumMMSettingType& type, std::vector<KeyValue>& properties,
                       CStdStr<wchar_t>& range, bool& before) const;
    int32_t GetTypeSettingCount(enumMMSettingType type) const;
    int32_t GetSettingCount(enumMMSettingType type) const { return GetTypeSettingCount(type); }
    bool GetCoverEnabled(enumMMSettingType type) const;
    // Where a new setting of the kind goes.
    int32_t GetSettingPosition(enumMMSettingType type) const;
    // Index of the first setting `setting` is the same as (QnMMSetting::IsSame); -1 for none or
    // null.
    int32_t GetSettingIndex(const QnMMSetting* setting) const;
    bool HasSetting(const QnMMSetting* setting) const { return GetSettingIndex(setting) >= 0; }
    static bool FindSameSetting(const std::vector<QnMMSetting>& list, const QnMMSetting* setting);
    // Equal lengths, and every setting of `a` the same as some setting of `b`.
    static bool IsSameSetting(const std::vector<QnMMSetting>& a, const std::vector<QnMMSetting>& b);

    // --- Checks and queries ---

    // Insert-page check for blank inserts and tabs, page-range check against the other page
    // ranges for page ranges, true for covers.
    bool IsValidRange(enumMMSettingType type, ERR_RANGECODE& code, const CStdStr<wchar_t>& range,
                      const CStdStr<wchar_t>& oldRange) const;
    bool IsValidPageRange(const CStdStr<wchar_t>& range, ERR_RANGECODE& code,
                          const CStdStr<wchar_t>& oldRange) const;
    bool HasChapterSetting(const std::wstring& chapters) const { return m_chapters == chapters; }
    bool HasFinishingSetting(bool subset) const { return m_finishingSubset == subset; }
    // 1 plus the number of tabs before the index.
    int32_t GetTabNum(int32_t index) const;
    // True (first to last) unless "*QnMMTabOrder" of the tab-set properties has a value other
    // than "FirstToLast".
    bool GetTabOrder() const;
    // Numbers the tabs 1 to the cut count, round again, writing "*TabNum" of the tabs at or after
    // the start index.
    void UpdateTabNum(int32_t startIndex);
    // Same settings (one-way, see IsSameSetting), chapters and finishing subset, and every
    // tab-set key of this job also one of the other's.
    bool IsSame(const MMSettingData& other) const;

    // --- Key/value form ---

    // Appends ("Chapters", ...), ("SubsetFinishing", ...), then per setting a header pair and its
    // properties. Returns 0.
    int32_t GetSettings(std::vector<KeyValue>& settings) const;
    // Replaces everything from the key/value form; pairs it cannot place and settings whose range
    // is refused are dropped. Returns 0.
    int32_t SetSettings(const std::vector<KeyValue>& settings);
    // Appends the pairs from `start` up to the next header key. Returns the index of the last
    // pair taken, the list's length when it runs out, or `start` when that lies at or beyond the
    // end.
    static int32_t ExtractSetting(const std::vector<KeyValue>& settings, int32_t start,
                                  std::vector<KeyValue>& properties);

    // --- Fields ---

    // The reason the last AddSetting or UpdateSetting refused a range.
    ERR_RANGECODE GetRangeCode() const { return m_rangeCode; }
    void SetRangeCode(ERR_RANGECODE code) { m_rangeCode = code; }
    const CStdStr<wchar_t>& GetChapters() const { return m_chapters; }
    void SetChapters(const CStdStr<wchar_t>& chapters) { m_chapters = chapters; }
    bool GetFinishingSubset() const { return m_finishingSubset; }
    void SetFinishingSubset(bool subset) { m_finishingSubset = subset; }
    bool GetCoverSettingSame() const { return m_coverSettingSame; }
    void SetCoverSettingSame(bool same) { m_coverSettingSame = same; }
    bool GetTabTextAttributeSame() const { return m_tabTextAttributeSame; }
    void SetTabTextAttributeSame(bool same) { m_tabTextAttributeSame = same; }
    int32_t GetTotalCuts() const { return m_totalCuts; }
    // A count below 1 cannot number tabs and gives the default.
    void SetTotalCuts(int32_t cuts) { m_totalCuts = cuts >= 1 ? cuts : DefaultTotalCuts; }
    const std::vector<KeyValue>& GetTabSetProperties() const { return m_tabSetProperties; }
    void SetTabSetProperties(const std::vector<KeyValue>& properties)
    {
        m_tabSetProperties = properties;
    }
    const std::vector<KeyValue>& GetFrontCoverDefaults() const { return m_frontCoverDefaults; }
    void SetFrontCoverDefaults(const std::vector<KeyValue>& properties)
    {
        m_frontCoverDefaults = properties;
    }
    const std::vector<KeyValue>& GetBackCoverDefaults() const { return m_backCoverDefaults; }
    void SetBackCoverDefaults(const std::vector<KeyValue>& properties)
    {
        m_backCoverDefaults = properties;
    }

private:
    // Index of the n-th setting (from 0) of the kind, or -1.
    int32_t FindSetting(enumMMSettingType type, int32_t n) const;
    // Adds the setting a header pair and its properties describe; a header it cannot place is
    // dropped.
    void ReadSetting(const KeyValue& header, std::vector<KeyValue> properties);
    // Takes the cut count and the tab-set values out of a tab's properties.
    void ReadTabSetValues(std::vector<KeyValue>& properties);
    void WriteSetting(const QnMMSetting& setting, std::vector<KeyValue>& settings) const;

    ERR_RANGECODE m_rangeCode = RangeValid;
    CStdStr<wchar_t> m_chapters;
    bool m_finishingSubset = false;
    bool m_coverSettingSame = false;     // front and back covers share one set of properties
    bool m_tabTextAttributeSame = false; // all tab texts share one set of text attributes
    int32_t m_totalCuts = DefaultTotalCuts;
    std::vector<KeyValue> m_tabSetProperties;
    std::vector<KeyValue> m_frontCoverDefaults;
    std::vector<KeyValue> m_backCoverDefaults;
    Prototypes m_initSettings;
    std::vector<QnMMSetting> m_settings;
};
