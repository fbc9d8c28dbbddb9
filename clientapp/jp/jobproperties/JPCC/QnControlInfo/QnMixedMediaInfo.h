#pragma once

#include "CStdString.h"
#include "KeyValue.h"
#include "QnMMSetting.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class MMSettingData;
class QnConstraint;
class QnControl;
class QnControlInfo;
class QnMixedMediaSettings;
class QnOption;

// The mixed-media feature of one device model: covers, page and sheet ranges with media of their
// own, blank and tab inserts, chapters and finishing subsets. It owns the settings collection and
// stands between it and its users: it gates edits by the device's sub-feature flags, keeps the
// in-use option "*QnMMInUse" and the hidden mixed-media options, answers which options the mixed
// media of the selected jobs forbid, and converts a job's mixed media to and from the job keys
// stored with the job on the print server (RangeNum/RangeProp/MM_A).
//
// Job numbers are the model's (from 0); -1 means the current settings, the ones the window edits.
// The model owns the feature and outlives it; both are used on the model's thread only.
class QnMixedMediaInfo
{
public:
    static constexpr int32_t CurrentJob = -1;

    // Each sub-feature is on when `flags` gives its attribute a non-empty value.
    QnMixedMediaInfo(QnControlInfo* model, const std::vector<KeyValue>& flags);
    virtual ~QnMixedMediaInfo();

    QnMixedMediaInfo(const QnMixedMediaInfo&) = delete;
    QnMixedMediaInfo& operator=(const QnMixedMediaInfo&) = delete;

    // --- Sub-features ---

    bool IsChapterEnabled() const { return m_bChapterEnabled; }
    bool IsFinishingSubsetEnabled() const { return m_bFinishingSubsetEnabled; }
    bool IsCoverPagesEnabled() const { return m_bCoverPagesEnabled; }
    bool IsTabsEnabled() const { return m_bTabsEnabled; }
    bool IsInsertionEnabled() const { return m_bInsertionEnabled; }
    bool IsEnforceConstraints() const { return m_bEnforceConstraints; }
    // The model switches sub-features off after construction (never on).
    void SetCoverPagesEnabled(bool enabled) { m_bCoverPagesEnabled = enabled; }
    void SetTabsEnabled(bool enabled) { m_bTabsEnabled = enabled; }
    void SetInsertionEnabled(bool enabled) { m_bInsertionEnabled = enabled; }

    QnControlInfo* GetModel() const { return m_pModel; }
    QnMixedMediaSettings& GetSettings() { return *m_pSettings; }
    const QnMixedMediaSettings& GetSettings() const { return *m_pSettings; }

    // --- Forwarders to the settings collection ---

    void Reset();
    void ResetMixedMedia(int32_t job);
    void SetTabNumCuts(int32_t cuts);
    int32_t ApplyJobTemplate(const MMSettingData& templateSettings);
    void DeleteSetting(int32_t index);
    int32_t AddSetting(enumMMSettingType type, const std::vector<KeyValue>& properties,
                       const CStdStr<wchar_t>& range, bool before);
    int32_t AddPageSetting(enumMMSettingType type, const std::vector<KeyValue>& properties,
                           const CStdStr<wchar_t>& range, bool before);
    int32_t UpdateSetting(int32_t index, const std::vector<KeyValue>& properties,
                          const CStdStr<wchar_t>& range, bool before);
    // 1 when the job has a setting at the index, else 0. Insert ranges come without markers.
    int32_t GetSetting(int32_t index, std::vector<KeyValue>& properties, CStdStr<wchar_t>& range,
                       bool& before, int32_t job) const;
    int32_t GetTabPageSetting(int32_t index, std::vector<KeyValue>& properties,
                              CStdStr<wchar_t>& range, bool& before, int32_t job) const;
    int32_t GetBlankPageSetting(int32_t index, std::vector<KeyValue>& properties,
                                CStdStr<wchar_t>& range, bool& before, int32_t job) const;
    int32_t GetPageRangeSetting(int32_t index, std::vector<KeyValue>& properties,
                                CStdStr<wchar_t>& range, int32_t job) const;
    // 1 or 0, as above; the range of a blank insert or tab comes with its insert markers.
    int32_t GetSetting(int32_t index, enumMMSettingType& type, std::vector<KeyValue>& properties,
                       CStdStr<wchar_t>& range, int32_t job) const;
    // The job's cover properties; the initial cover properties when the job has no such cover.
    int32_t GetFrontCoverSetting(std::vector<KeyValue>& properties, int32_t job) const;
    int32_t GetBackCoverSetting(std::vector<KeyValue>& properties, int32_t job) const;
    int32_t SetFrontCoverSetting(const std::vector<KeyValue>& properties);
    int32_t SetBackCoverSetting(const std::vector<KeyValue>& properties);
    int32_t GetTabSetting(std::vector<KeyValue>& properties, int32_t job) const;
    int32_t SetTabSetting(const std::vector<KeyValue>& properties, int32_t job);
    bool GetTabTextAttributeSame() const;
    void SetTabTextAttributeSame(bool same);
    bool GetCoverSettingSame() const;
    void SetCoverSettingSame(bool same);
    bool GetFrontCoverEnabled(int32_t job) const;
    bool GetBackCoverEnabled(int32_t job) const;

    // --- Chapters and finishing subsets (nothing, or kModelResultFailed, while disabled) ---

    void SetChapterSetting(const CStdStr<wchar_t>& chapters, int32_t job);
    void SetCurrentChapterSetting(const CStdStr<wchar_t>& chapters);
    int32_t GetChapterSetting(CStdStr<wchar_t>& chapters) const;
    void SetFinishingSubset(bool subset, int32_t job);
    int32_t GetFinishingSubset(bool& subset) const;

    // --- In-use option and insertion type ---

    // Whether "*QnMMInUse" is enabled; false without the control.
    bool IsEnabled() const;
    // "*QnMMInUse" := "True" when the job has mixed media, else "False" (the current setting for
    // -1, else the job's); the model's result.
    int32_t SetMixedMediaInUse(int32_t job);
    // The same for the default setting, from the job's default mixed media.
    int32_t SetDefaultMixedMediaInUse(int32_t job);
    // Switches "*QnMMInUse" on when it is off; true when the model refused it (constrained or
    // blocked), so that the caller shows the conflict.
    bool CheckConstraint();
    int32_t SetControlInsertionType(const CStdStr<wchar_t>& optionKey, bool checkConstraints);
    int32_t RestoreInserionType();
    // The option of "*QnMMInsType" with that key; null when the control or option is missing.
    QnOption* GetInsertionOption(const std::wstring& optionKey) const;

    // --- Constraints ---

    bool IsConstraintEnabled() const;
    // Whether the mixed media of one of the model's selected jobs forbids the option; false for a
    // null option. `constraint` may be null.
    bool IsOptionConstrainedByMixedMedia(const QnOption* option, QnConstraint** constraint);
    bool IsJobOptionConstrained(const QnOption* option, int32_t job, QnConstraint** constraint);
    bool IsOptionConstrainedBySettings(const QnOption* option,
                                       const std::vector<KeyValue>& properties,
                                       QnConstraint** constraint, bool constrainedByInsertion);
    bool IsOptionConstrainedByInsertionType(const QnOption* option,
                                            const std::wstring& insertionType,
                                            QnConstraint** constraint) const;
    // Suspends the control's constraints when its flags hold one of the names.
    void InitConstraints(QnControl& control, const std::vector<CStdStr<wchar_t>>& flagNames);
    // The option "True" of "*QnMMInUse" also takes the constraints of every option the job's
    // mixed media (or, with `fromDefaults`, its default mixed media) uses; the list it had is
    // saved first, for RestoreSettingsConstraints.
    void CreateSettingsConstraints(int32_t job, bool fromDefaults);
    void RestoreSettingsConstraints();
    // Appends the display names of the options a mixed-media setting may choose for the control
    // ("*" first for the document default where offered); kModelResultFailed, the list
    // unchanged, when the key names no option control.
    int32_t GetConstraintFreeControlOptionNames(const std::wstring& key,
                                                std::vector<CStdStr<wchar_t>>& names,
                                                const std::wstring& insertionOption) const;
    int32_t
    GetPageRangeConstraintFreeControlOptionNames(const std::wstring& key,
                                                 std::vector<CStdStr<wchar_t>>& names) const;
    int32_t GetCoverConstraintFreeControlOptionNames(const std::wstring& key,
                                                     std::vector<CStdStr<wchar_t>>& names) const;
    int32_t
    GetBlankPageConstraintFreeControlOptionNames(const std::wstring& key,
                                                 std::vector<CStdStr<wchar_t>>& names) const;
    int32_t GetTabConstraintFreeControlOptionNames(const std::wstring& key,
                                                   std::vector<CStdStr<wchar_t>>& names) const;

    // --- Properties, headers and keys ---

    int32_t GetPageRangeProperties(std::vector<CStdStr<wchar_t>>& keys) const;
    int32_t GetCoverProperties(std::vector<CStdStr<wchar_t>>& keys) const;
    int32_t GetBlankPageProperties(std::vector<CStdStr<wchar_t>>& keys) const;
    int32_t GetTabProperties(std::vector<CStdStr<wchar_t>>& keys) const;
    // kModelResultFailed when the kind has no property keys.
    int32_t GetProperties(enumMMSettingType type, std::vector<CStdStr<wchar_t>>& keys) const;
    // Appends the property keys of the kinds in `kindBits` (2 page ranges, 1 covers, 4 blank
    // inserts, 8 tabs) that the list lacks; with `translate`, every entry becomes its display
    // string (empty when none is known).
    void GetHeaders(std::vector<CStdStr<wchar_t>>& headers, int32_t kindBits, bool translate) const;
    // The English name of a tab property key: 1, or kModelResultFailed (text unchanged) for a key
    // it does not know.
    int32_t KeyToDisplayString(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& text) const;
    static CStdStr<wchar_t> GetPageSizeKey() { return L"*PageSize"; }
    // Appends the hidden mixed-media options with the defaults InitExtraKeys gives them.
    static void GetExtraKeys(std::vector<KeyValue>& keys);
    // Makes the hidden mixed-media options hidden, internal and disabled for good.
    void InitExtraKeys();

    // --- Job keys: the form in which a job's mixed media is stored among its key/values ---

    // Replaces the window form of a job's mixed media by its job-key form.
    void ConvertSettingsFromUI(std::vector<KeyValue>& settings) const;
    // Appends the mixed media of a job's key/values, in window form, to `mixedMedia` and every
    // other pair to `others`.
    void ConvertSettingsToUI(const std::vector<KeyValue>& jobKeys,
                             std::vector<KeyValue>& mixedMedia,
                             std::vector<KeyValue>& others) const;
    // Whether the key begins with RangeNum, RangeProp or MM_A.
    static bool IsPropertyKey(const std::wstring& key);
    static bool IsPropKey(const std::wstring& key, const std::wstring& prefix);
    // Increments the counter, then gives RangeNum and the counter.
    static CStdStr<wchar_t> GetRangeKey(int32_t& counter);
    // RangeProp, the range number, "_" and the counter, then increments the counter.
    static CStdStr<wchar_t> GetPropKey(int32_t range, int32_t& counter);
    // The key without its first character, ":", the value.
    static CStdStr<wchar_t> GetPropValue(const std::wstring& key, const std::wstring& value);
    static CStdStr<wchar_t> GetTabAnnoKey(int32_t annotation);
    static CStdStr<wchar_t> GetTabAnnoPropKey(const std::wstring& key, int32_t annotation);

    // One setting while the reader collects it: its header pair and its properties.
    struct MixedMediaSetting
    {
        KeyValue header;
        std::vector<KeyValue> properties;
    };
    using SettingMap = std::map<int32_t, MixedMediaSetting>;

    // Moves the MM_A pairs into the tab settings they annotate; pairs that fit none are dropped.
    static void ConvertTabAnnotations(SettingMap& settings,
                                      const std::vector<KeyValue>& annotations);
    // Advances `position` to the index-th (from 0) setting holding a property value "Tab"; the end
    // when there is none.
    static void FindTabFromIndex(SettingMap& settings, int32_t index,
                                 SettingMap::iterator& position);
    void ConvertMMSettings(const SettingMap& settings, std::vector<KeyValue>& mixedMedia) const;
    // Settles the page-size property of one setting against its custom size.
    void ConvertCustomPageSizeSettings(std::vector<KeyValue>& properties) const;

private:
    int32_t SetInUse(int32_t job, bool isDefault);
    // The option "True" of "*QnMMInUse"; null when there is none.
    QnOption* GetInUseTrueOption() const;
    // Print-size mode of the writer: booklet maker 3 or later on a model without "*QnPrintSize".
    bool IsPrintSizeMode() const;
    void CreateInUseControl();

    bool m_bChapterEnabled;
    bool m_bFinishingSubsetEnabled;
    bool m_bCoverPagesEnabled;
    bool m_bTabsEnabled;
    bool m_bInsertionEnabled;
    bool m_bEnforceConstraints;
    QnControlInfo* m_pModel; // not owned: the model owns this feature and outlives it
    std::unique_ptr<QnMixedMediaSettings> m_pSettings; // never null after construction
};
