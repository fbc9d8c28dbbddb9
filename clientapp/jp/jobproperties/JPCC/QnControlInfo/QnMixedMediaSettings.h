#pragma once

#include "CStdString.h"
#include "KeyValue.h"
#include "MMSettingData.h"
#include "QnMMSetting.h"

#include <cstdint>
#include <vector>

class QnControlInfo;
class QnMixedMediaInfo;

// All mixed-media settings of one option model: the settings the window edits (the current
// settings), the current settings as last loaded (the default settings), a backup taken when an
// edit starts, and each loaded job's settings and default settings. It knows the option keys of
// each kind of setting (from the flags of the model's controls), builds the prototypes new
// settings start from, and computes the print positions of tab texts.
//
// Job numbers run from 0 in the order CreateJob made the jobs; -1 means the current settings. An
// operation that changes settings applies, for -1, first to every job selected in the model and
// then to the current settings, and answers the current settings' result. A number that names no
// job is refused: kModelResultFailed or false, nothing changed, outputs untouched.
//
// Owns every MMSettingData it holds and the prototypes it shares with them. Created by the
// model's mixed-media feature, which the model owns; used on the model's thread. The feature's
// cover-pages and tabs flags are read when they are needed, since the model may switch them off
// after the feature is built.
class QnMixedMediaSettings
{
public:
    static constexpr int32_t CurrentJob = -1;

    // The collection of the model's mixed-media feature, which owns it.
    explicit QnMixedMediaSettings(const QnMixedMediaInfo& owner);
    // A collection of its own, whose flags say whether covers and tabs are offered.
    QnMixedMediaSettings(QnControlInfo& model, bool coverPagesEnabled, bool tabsEnabled);

    QnMixedMediaSettings(const QnMixedMediaSettings&) = delete;
    QnMixedMediaSettings& operator=(const QnMixedMediaSettings&) = delete;

    // --- Jobs ---

    // One more job, its settings and default settings started from the prototypes. Returns 0.
    int32_t CreateJob();
    void DeleteMultiJobSettings();
    // No jobs; current, default and backup settings back to their initial state.
    void Reset();
    // The job's settings back to their initial state.
    void ResetMixedMedia(int32_t job);

    // --- Whole settings of one job ---

    // The job's settings in key/value form (MMSettingData::GetSettings).
    int32_t GetSettings(std::vector<KeyValue>& settings, int32_t job) const;
    int32_t SetSettings(const std::vector<KeyValue>& settings, int32_t job);
    // The same for the default settings; -1 ends with the current side's default settings.
    int32_t SetDefaultSettings(const std::vector<KeyValue>& settings, int32_t job);
    // The job's settings := its default settings; jobs only (-1 does nothing).
    void RestoreDefaultSettings(int32_t job);
    // The job's settings differ from its default settings (MMSettingData::IsSame).
    bool HasBeenChanged(int32_t job) const;
    // At least one setting, or chapters.
    bool HasSettings(int32_t job) const;
    bool HasDefaultSettings(int32_t job) const;
    int32_t ApplyJobTemplate(const MMSettingData& templateSettings, int32_t job);
    // Backup := the current settings; RestoreSettings puts the backup back.
    void BackupSettings();
    void RestoreSettings(int32_t job);
    // The job's settings (current for -1); null for a job that does not exist.
    MMSettingData* GetSettingData(int32_t job);
    const MMSettingData* GetSettingData(int32_t job) const;
    MMSettingData* GetDefaultSettingData(int32_t job);
    const MMSettingData* GetDefaultSettingData(int32_t job) const;
    // The prototypes: one setting per enabled kind, holding that kind's initial properties.
    const MMSettingData::Prototypes& GetInitialSettings() const { return m_initSettings; }

    // --- Single settings, by index in the job's list ---
    // For -1, a setting of a selected job is found by content: the job's first setting that the
    // current setting at the index is the same as (QnMMSetting::IsSame), so that the current
    // list (the settings the selected jobs have in common) and each job's list may differ in
    // order and length.

    int32_t AddSetting(enumMMSettingType type, const std::vector<KeyValue>& properties,
                       const CStdStr<wchar_t>& range, bool before);
    int32_t AddSettingToData(enumMMSettingType type, const std::vector<KeyValue>& properties,
                             const CStdStr<wchar_t>& range, bool before, int32_t job);
    int32_t UpdateSetting(int32_t index, const std::vector<KeyValue>& properties,
                          const CStdStr<wchar_t>& range, bool before, int32_t job);
    void DeleteSetting(int32_t index, int32_t job);
    // Insert ranges come back without markers.
    bool GetSetting(int32_t index, enumMMSettingType& type, std::vector<KeyValue>& properties,
                    CStdStr<wchar_t>& range, bool& before, int32_t job) const;
    bool GetPropSetting(int32_t index, std::vector<KeyValue>& properties, int32_t job,
                        bool fromDefaults) const;
    // The tab number of the current setting at the index.
    int32_t GetTabNum(int32_t index) const;

    // --- Covers, tabs, chapters and finishing ---

    // The job's front-cover properties for kind 1, back-cover properties for any other kind.
    int32_t GetCoverSetting(enumMMSettingType type, std::vector<KeyValue>& properties,
                            int32_t job) const;
    int32_t GetFrontCoverSetting(std::vector<KeyValue>& properties, int32_t job) const;
    int32_t GetBackCoverSetting(std::vector<KeyValue>& properties, int32_t job) const;
    int32_t SetFrontCoverSetting(const std::vector<KeyValue>& properties, int32_t job);
    int32_t SetBackCoverSetting(const std::vector<KeyValue>& properties, int32_t job);
    // The properties all tabs of the job share.
    int32_t GetTabSetting(std::vector<KeyValue>& properties, int32_t job) const;
    int32_t SetTabSetting(const std::vector<KeyValue>& properties, int32_t job);
    // Switch the job's cover on (with its cover properties) or off.
    int32_t UpdateFrontCoverSetting(bool enabled, int32_t job);
    int32_t UpdateBackCoverSetting(bool enabled, int32_t job);
    bool GetFrontCoverEnabled(int32_t job) const;
    bool GetBackCoverEnabled(int32_t job) const;
    // Flags of the current settings.
    bool GetCoverSettingSame() const { return m_currentSettings.GetCoverSettingSame(); }
    void SetCoverSettingSame(bool same) { m_currentSettings.SetCoverSettingSame(same); }
    bool GetTabTextAttributeSame() const { return m_currentSettings.GetTabTextAttributeSame(); }
    void SetTabTextAttributeSame(bool same) { m_currentSettings.SetTabTextAttributeSame(same); }
    // Cut counts below 1 give the default 5.
    int32_t SetTabNumCuts(int32_t cuts, int32_t job);
    // The defaults (5 cuts, first to last) for a job that does not exist.
    int32_t GetTabNumCuts(int32_t job) const;
    bool GetTabOrder(int32_t job) const;
    int32_t SetChapterSetting(const CStdStr<wchar_t>& chapters, int32_t job);
    void SetCurrentChapterSetting(const CStdStr<wchar_t>& chapters);
    int32_t SetFinishingSubset(bool subset, int32_t job);

    // --- Keys and initial values ---

    // The option keys of a kind: 3 page range, 4 blank insert, 5 tab set, 6 tab, others cover.
    std::vector<CStdStr<wchar_t>> GetProperties(enumMMSettingType type) const;
    static bool IsSettingHeader(const std::wstring& key)
    {
        return QnMMSetting::IsSettingHeader(key);
    }
    // The properties hold "*QnMMCover".
    static bool IsCoverSetting(const std::vector<KeyValue>& properties);
    // Appends the keywords of the model's controls that carry the flag, in keyword order.
    void AddControls(std::vector<CStdStr<wchar_t>>& keys, const std::wstring& flag) const;
    // Appends the initial properties of a new setting of the kind.
    void GetInitSettings(enumMMSettingType type, std::vector<KeyValue>& properties) const;
    // "-1" for "*QnPCMID"; an internal control's device default in window form; else "*".
    KeyValue GetInitSetting(const CStdStr<wchar_t>& key) const;
    // Append the initial properties of a new tab, numbered after the current settings' tabs.
    void GetTabPageSetting(std::vector<KeyValue>& properties) const;
    void GetTabPageInitSettings(std::vector<KeyValue>& properties) const;
    // The value of the key in the current settings' first front cover; kUnknownSetting without
    // one, or when the value is empty or "*".
    CStdStr<wchar_t> GetBMCoverSetting(const std::wstring& key) const;

    // --- Tab positions ---

    // Writes "*Coord" ("x:y" in whole points) into every tab of the job's settings (-1: the
    // current settings); a tab whose position cannot be computed keeps its properties.
    void CalculateTabPosition(int32_t job);
    // The same over one job's settings, with the indent and order of the given tab-set
    // properties; page size and cut count are always the current settings'.
    void CalculateTabPosition(MMSettingData& settings,
                              const std::vector<KeyValue>& tabSetProperties);
    // Resolves the page size of the current tab set and computes one tab's text position; false
    // when the page size cannot be resolved or the inputs are out of range.
    bool GetTabPosition(int32_t cuts, int32_t tab, int32_t lines, int32_t alignment,
                        int32_t rotation, int32_t& x, int32_t& y, int32_t fontSize, int32_t indent,
                        bool firstToLast) const;
    // The arithmetic, in whole points on a page with its long side vertical; the tab strip is
    // the last 36 points of the short side. False, outputs untouched, when cuts < 1, the
    // alignment is not 0 to 2, the tab is not positive or a dimension is negative.
    static bool ComputeTabPosition(int32_t cuts, int32_t tab, int32_t width, int32_t height,
                                   int32_t alignment, int32_t rotation, int32_t& x, int32_t& y,
                                   int32_t fontSize, int32_t indent, bool firstToLast,
                                   int32_t margin, int32_t lines);

    // --- Page order and several jobs ---

    // Rebuilds the page order from the current settings: front cover, the page-bound settings by
    // first page (insert-before settings first among equal pages), back cover.
    void SortSettingsByPageOrder();
    const std::vector<int32_t>& GetPageOrder() const { return m_pageOrder; }
    // The setting index at the 1-based position of the page order; -1 outside it.
    int32_t GetSettingIndexFromPageIndex(int32_t position) const;
    // The setting at the 1-based position of the page order: its kind, its properties and, with
    // `pageSizeMode`, its page size (the custom size string for a custom size) as the text, else
    // its range (insert ranges with their markers; tabs with the tab-set properties and
    // "TotalCuts"). False, outputs untouched, outside the page order.
    bool GetSettingWithPageIndex(enumMMSettingType& type, CStdStr<wchar_t>& text,
                                 std::vector<KeyValue>& properties, int32_t position,
                                 bool pageSizeMode) const;
    // The current settings := what the jobs have in common (the first job is the reference), and
    // the default settings := a copy of them. Returns 0.
    int32_t LoadMultiJobSettings(const std::vector<int32_t>& jobs);
    // The first job's chapters, or kUnknownSetting when another job has other chapters.
    CStdStr<wchar_t> GetMultiJobChapterSetting(const std::vector<int32_t>& jobs) const;
    // The first job's finishing-subset flag, or false when another job has another flag.
    bool GetMultiJobFinishingSubset(const std::vector<int32_t>& jobs) const;
    // The cover (1, 2) or tab-set (5) properties the jobs share, else the kind's initial ones.
    std::vector<KeyValue> GetMultiSettings(enumMMSettingType type,
                                           const std::vector<int32_t>& jobs) const;
    static int32_t GetSettingFromData(const MMSettingData& data, enumMMSettingType type,
                                      std::vector<KeyValue>& properties);
    void GetJobsCommonSettings(const std::vector<int32_t>& jobs);
    // Whether the range fits every selected job, leaving aside each job's copy of the current
    // setting at the index (-1: a new setting); the first refusal's reason goes to the current
    // settings' range code.
    bool IsValidJobsPageRange(const CStdStr<wchar_t>& range, int32_t settingIndex);

private:
    bool CoverPagesEnabled() const;
    bool TabsEnabled() const;
    const MMSettingData* JobData(int32_t job) const;
    MMSettingData* JobData(int32_t job);
    const MMSettingData* JobDefaultData(int32_t job) const;
    MMSettingData* JobDefaultData(int32_t job);
    // The model's selected jobs that exist, in selection order.
    std::vector<int32_t> SelectedJobs() const;
    // Runs `change` on the job's settings (on the selected jobs' and then the current ones for
    // -1) and answers its result for the last; kModelResultFailed for a job that does not exist.
    template <typename Change> int32_t ApplyToSettings(int32_t job, Change change);
    void CreateInitialSettings(bool coverPagesEnabled, bool tabsEnabled);

    QnControlInfo* m_model; // not owned: the model owns the feature that owns this
    // Not owned: the feature that owns this collection; null for a collection of its own.
    const QnMixedMediaInfo* m_owner = nullptr;
    bool m_coverPagesEnabled; // of a collection of its own
    bool m_tabsEnabled;       // of a collection of its own
    std::vector<CStdStr<wchar_t>> m_pageRangeKeys;
    std::vector<CStdStr<wchar_t>> m_blankInsertKeys;
    std::vector<CStdStr<wchar_t>> m_coverKeys;
    std::vector<CStdStr<wchar_t>> m_tabSetKeys;
    std::vector<CStdStr<wchar_t>> m_tabKeys;
    MMSettingData m_currentSettings;
    MMSettingData m_defaultSettings;
    MMSettingData m_backupSettings;
    std::vector<MMSettingData> m_jobSettings;        // index = job number
    std::vector<MMSettingData> m_jobDefaultSettings; // index = job number
    MMSettingData::Prototypes m_initSettings;
    std::vector<int32_t> m_pageOrder; // indexes into the current settings, in page order
};
