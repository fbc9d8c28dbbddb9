/*
 * Moves the settings of a session's jobs into the control model and back. On the way in, a job's
 * attributes are reduced to the pairs the model keeps, laid over the server's defaults or, for
 * some UI types, started from the job's own list, and then converted and set by job index.
 * Enabling flags follow, because they depend on the selection and settings now in the model. On
 * the way out, SaveJobs reads the model, finishes each list and replaces the job's settings. Jobs
 * go in batches and lists are reused to save allocations, so some members are mere scratch space
 * between calls.
 */
#include "JobManager.h"

#include "JPJob.h"

#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnUnknownSetting.h"
#include "StrUtl.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

// The key with a leading '*': the key itself when it has one, else `buffer` made so.
const CStdStr<wchar_t>& WithStar(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& buffer)
{
    // The result refers to `key` or to `buffer`, so it holds only until either is changed;
    // "PageSize" gives "*PageSize" in the buffer, an empty key gives "*".
    if (!key.empty() && key[0] == L'*')
        return key;
    buffer.assign(1, L'*');
    buffer.append(key);
    return buffer;
}

// Keys that ForEachKeptPair keeps even when the model has no control for them and does not count
// them as mixed media; the match is exact and without a star.
bool IsStoredJobKey(const CStdStr<wchar_t>& key)
{
    return key == L"ChaptersOn" || key == L"Chapters" || key == L"SubsetFinishing";
}

// The first pair with the key, or null.
KeyValue* FindPair(std::vector<KeyValue>& pairs, const wchar_t* key)
{
    const int index = StrUtl::FindKey(pairs, key, /*byValue=*/false);
    return index >= 0 ? &pairs[static_cast<std::size_t>(index)] : nullptr;
}

void RemoveFirst(std::vector<KeyValue>& pairs, const wchar_t* key)
{
    const int index = StrUtl::FindKey(pairs, key, /*byValue=*/false);
    if (index >= 0)
        pairs.erase(pairs.begin() + index);
}

// The size the job's attributes give: "document size", else the page size; a custom page size
// by its custom size.
CStdStr<wchar_t> DocumentSizeOf(const std::vector<KeyValue>& attributes)
{
    // Each the first pair of its key, read in one pass.
    constexpr std::wstring_view Keys[] = {L"document size", L"*PageSize", L"PageSize",
                                          L"*CustomPageSize", L"CustomPageSize"};
    const CStdStr<wchar_t>* values[std::size(Keys)];
    StrUtl::FindFirstValues(attributes, Keys, std::size(Keys), values);
    const auto value = [&values](std::size_t key) {
        return values[key] != nullptr ? *values[key] : CStdStr<wchar_t>();
    };
    CStdStr<wchar_t> size = value(0);
    if (size.empty())
        size = value(1);
    if (size.empty())
        size = value(2);
    // A size that starts with "Custom" is only a marker, so the custom size is read instead: with
    // PageSize "Custom" and *CustomPageSize "300x400" the result is "300x400". When neither custom
    // key has a value the result is empty, and SetDocumentSize stores the unknown-setting marker.
    if (size.compare(0, 6, L"Custom") == 0) {
        size = value(3);
        if (size.empty())
            size = value(4);
    }
    return size;
}

void SetDocumentSize(JPJob& job)
{
    const CStdStr<wchar_t> documentSize = DocumentSizeOf(job.m_settings);
    job.SetDocumentSize(documentSize.empty() ? GetUnknownSetting() : documentSize, L"*PageSize");
}

// SetJobsProperites writes and SaveJobs reads this many jobs' settings together, control by
// control: each control's per-job lists are met while they are in cache, and the lists of so many
// jobs are small.
constexpr int32_t JobsSetTogether = 16;
constexpr int32_t JobsReadTogether = 32;

} // namespace

// The server's defaults as a job's list starts from them, with the position of each key's first
// pair: a job's values are laid over them with one look-up per value, whatever the list's length.
struct JobManager::ServerDefaults
{
    ServerDefaults(const std::vector<KeyValue>& pairs, JP_UI_TYPE uiType);
    ServerDefaults(const ServerDefaults&) = delete; // `first` views the keys of `start`
    ServerDefaults& operator=(const ServerDefaults&) = delete;

    class Overlay;

    // `settings` becomes the start with each pair of `values` over the first pair of its key, or
    // appended when the start has none (a key appended twice keeps its first place).
    void With(const std::vector<KeyValue>& values, std::vector<KeyValue>& settings) const;

    // The position in `start` of the key of a job's pair at `position`, or none.
    const std::size_t* FirstOf(std::size_t position, std::wstring_view key) const;

    // A reference, not a copy: the caller's list must live as long as this object.
    const std::vector<KeyValue>& given; // as the server holds them
    const std::vector<KeyValue> start;  // UI type 0 starts without "*PageSize"
    std::unordered_map<std::wstring_view, std::size_t> first; // viewing the keys of `start`
    QnListControls startControls; // the controls of `start`'s keys, found once for the session
    // FirstOf's answers by the position of the job's pair, viewing the keys of `first`: the jobs
    // of a session list their keys in the same order, so a key is hashed once for all of them.
    mutable std::vector<std::pair<std::wstring_view, const std::size_t*>> firstAt;
};

namespace {

// Every "*PageSize" pair is dropped for JPUITypeKRD, so in such a session the merged list has a
// page size only when the job brings one.
std::vector<KeyValue> StartOf(const std::vector<KeyValue>& pairs, JP_UI_TYPE uiType)
{
    std::vector<KeyValue> start = pairs;
    if (uiType == JPUITypeKRD) {
        start.erase(std::remove_if(start.begin(), start.end(),
                                   [](const KeyValue& pair) { return pair.key == L"*PageSize"; }),
                    start.end());
    }
    return start;
}

} // namespace

JobManager::ServerDefaults::ServerDefaults(const std::vector<KeyValue>& pairs, JP_UI_TYPE uiType)
    : given(pairs), start(StartOf(pairs, uiType))
{
    // try_emplace ignores a key already present, so of two pairs with one key the position of the
    // first is kept. `start` is const and stays put, which keeps the views valid.
    first.reserve(start.size());
    for (std::size_t index = 0; index < start.size(); ++index)
        first.try_emplace(start[index].key, index);
}

const std::size_t* JobManager::ServerDefaults::FirstOf(std::size_t position,
                                                      std::wstring_view key) const
{
    // The key seen at this position in an earlier job is compared instead of hashed. If job 0 had
    // "*QnDuplex" as pair 3 and job 1 has it there too, the stored pointer is returned; another
    // key at 3 is looked up and, if the defaults have it, takes the slot over.
    if (position < firstAt.size()) {
        const auto& [knownKey, index] = firstAt[position];
        if (index != nullptr && knownKey == key)
            return index;
    }
    auto known = first.find(key);
    if (known == first.end())
        return nullptr;
    if (position >= firstAt.size())
        firstAt.resize(position + 1);
    // The stored view is of the map's own key, not of the caller's, which may be gone by the next
    // job; the pointer stays valid because `first` is not changed after construction.
    firstAt[position] = {known->first, &known->second};
    return &known->second;
}

// With's steps: the start, then a job's pairs laid over it one at a time.
class JobManager::ServerDefaults::Overlay
{
public:
    Overlay(const ServerDefaults& defaults, std::vector<KeyValue>& settings)
        : m_defaults(defaults), m_settings(settings)
    {
        settings.assign(defaults.start.begin(), defaults.start.end()); // over the strings it holds
    }

    // With a start of A=1, B=2, the pairs B=5, C=7, C=8 give A=1, B=5, C=8: B is replaced in
    // place, C is appended once and then overwritten.
    void Lay(std::wstring_view key, const CStdStr<wchar_t>& value)
    {
        // The position advances for appended pairs too, so it counts the job's laid pairs and
        // lines up between jobs that list their keys alike.
        if (const std::size_t* known = m_defaults.FirstOf(m_position++, key)) {
            m_settings[*known].value = value;
            return;
        }
        auto [added, isNew] = m_appended.try_emplace(std::wstring(key), m_settings.size());
        if (isNew)
            m_settings.emplace_back(CStdStr<wchar_t>(key.data(), key.size()), value);
        else
            m_settings[added->second].value = value;
    }

private:
    const ServerDefaults& m_defaults;
    std::vector<KeyValue>& m_settings;
    std::size_t m_position = 0; // of the next pair among the job's
    // Owns its keys, because a laid key may be a view of a local string in ForEachKeptPair.
    std::unordered_map<std::wstring, std::size_t> m_appended;
};

void JobManager::ServerDefaults::With(const std::vector<KeyValue>& values,
                                      std::vector<KeyValue>& settings) const
{
    Overlay overlay(*this, settings);
    for (const KeyValue& pair : values)
        overlay.Lay(pair.key, pair.value);
}

// Keywords a key matches with or without its '*'. A key whose length no keyword has is turned
// away without hashing it.
class JobManager::KeywordSet
{
public:
    explicit KeywordSet(const std::vector<CStdStr<wchar_t>>& keywords)
    {
        for (const CStdStr<wchar_t>& keyword : keywords) {
            const std::wstring_view bare = Bare(keyword);
            m_names.insert(bare);
            m_lengths |= LengthBit(bare.size());
        }
    }

    bool Holds(const std::wstring& key) const
    {
        // A key is a name of its own length or, behind its '*', one character shorter: keys of
        // other lengths are turned away before their characters are read.
        const std::size_t size = key.size();
        // For the keyword "*QnDuplex" the set holds "QnDuplex" and bit 8. The key "*QnDuplex" has
        // 9 characters and passes here through bit 8; "PageSize" passes too and is told apart only
        // by the hash look-up below. The test for size > 0 keeps an empty key from wrapping around
        // to a huge length.
        if ((m_lengths & (LengthBit(size) | (size > 0 ? LengthBit(size - 1) : 0))) == 0)
            return false;
        // In the same set, a 9-character key without a star also passed above on bit 8; its bare
        // length is still 9, so this test turns it away unhashed.
        const std::wstring_view bare = Bare(key);
        return (m_lengths & LengthBit(bare.size())) != 0 && m_names.count(bare) != 0;
    }

    // The pairs of `pairs` whose keys it holds, in their order.
    std::vector<KeyValue> Of(const std::vector<KeyValue>& pairs) const
    {
        std::vector<KeyValue> held;
        for (const KeyValue& pair : pairs) {
            if (Holds(pair.key))
                held.push_back(pair);
        }
        return held;
    }

private:
    static std::wstring_view Bare(const std::wstring& key)
    {
        std::wstring_view bare(key);
        if (!bare.empty() && bare.front() == L'*')
            bare.remove_prefix(1);
        return bare;
    }
    static uint64_t LengthBit(std::size_t length)
    {
        // Lengths of 63 and more share the top bit, since a shift by 64 or more is undefined; for
        // them the hash look-up decides.
        return uint64_t{1} << std::min<std::size_t>(length, 63);
    }

    std::unordered_set<std::wstring_view> m_names; // views of the keywords the caller holds
    uint64_t m_lengths = 0;                        // bit n: a name of n characters (63: longer)
};

// The members are made in order: the set views the keywords, the defaults the held pairs.
class JobManager::KeywordLookUp
{
public:
    // `this->` matters: the parameter hides the member of the same name, and the set must view
    // this object's own copy, not the caller's list, which may be gone sooner.
    KeywordLookUp(const std::vector<CStdStr<wchar_t>>& keywords,
                  const std::vector<KeyValue>& serverDefaults, JP_UI_TYPE uiType)
        : keywords(keywords), only(this->keywords), heldDefaults(only.Of(serverDefaults)),
          defaults(heldDefaults, uiType)
    {
    }
    // A copy's set and defaults would still refer to the strings and pairs of the object it was
    // copied from.
    KeywordLookUp(const KeywordLookUp&) = delete;
    KeywordLookUp& operator=(const KeywordLookUp&) = delete;

    const std::vector<CStdStr<wchar_t>> keywords;
    const KeywordSet only;
    const std::vector<KeyValue> heldDefaults; // the server's defaults of the keywords
    const ServerDefaults defaults;
};

JobManager::JobManager(QnControlInfo* model, JP_UI_TYPE uiType)
    : m_pControlInfo(model), m_uiType(uiType)
{
}

// --- Jobs ---

JPJob* JobManager::GetJob(int32_t index) const
{
    return index >= 0 && index < GetJobCount() ? m_jobs[static_cast<std::size_t>(index)].get()
                                               : nullptr;
}

int32_t JobManager::GetJobIndex(const CStdStr<wchar_t>& id) const
{
    for (int32_t index = 0; index < GetJobCount(); ++index) {
        if (m_jobs[static_cast<std::size_t>(index)]->m_strID == id)
            return index;
    }
    return -1;
}

CStdStr<wchar_t> JobManager::GetJobName(int32_t index) const
{
    const JPJob* job = GetJob(index);
    return job != nullptr ? job->m_strTitle : CStdStr<wchar_t>();
}

CStdStr<wchar_t> JobManager::GetJobID(int32_t index) const
{
    const JPJob* job = GetJob(index);
    return job != nullptr ? job->m_strID : CStdStr<wchar_t>();
}

bool JobManager::IsJobProcessed(const CStdStr<wchar_t>& id) const
{
    const JPJob* job = GetJob(GetJobIndex(id));
    return job != nullptr && job->m_bProcessed;
}

bool JobManager::IsJobPrintable(int32_t index) const
{
    const JPJob* job = GetJob(index);
    return job != nullptr && job->m_bPrintable;
}

bool JobManager::IsJobLooseleafDisabled(int32_t index) const
{
    const JPJob* job = GetJob(index);
    if (job == nullptr)
        return false;
    return m_pControlInfo->IsSplitToRecJob(index) || job->m_bLooseleaf2;
}

bool JobManager::CanJobsPrinted() const
{
    return std::any_of(m_jobIndexes.begin(), m_jobIndexes.end(),
                       [this](int32_t index) { return IsJobPrintable(index); });
}

bool JobManager::GetJobsImposeFlag(const std::vector<int32_t>& jobs) const
{
    // all_of is true for an empty list, hence the separate test: no jobs means no flag. An index
    // without a job makes the result false.
    return !jobs.empty() && std::all_of(jobs.begin(), jobs.end(), [this](int32_t index) {
        const JPJob* job = GetJob(index);
        return job != nullptr && job->m_bImposed;
    });
}

bool JobManager::GetJobsVDPFlag(const std::vector<int32_t>& jobs) const
{
    return !jobs.empty() && std::all_of(jobs.begin(), jobs.end(), [this](int32_t index) {
        const JPJob* job = GetJob(index);
        return job != nullptr && (job->m_bVDP || m_pControlInfo->IsSplitToRecJob(index));
    });
}

bool JobManager::IsPreviewSupported() const
{
    std::vector<int32_t> selected;
    m_pControlInfo->GetJobSelected(selected);
    if (selected.size() != 1)
        return false;
    const JPJob* job = GetJob(selected.front());
    return job != nullptr && job->m_bPreview && !m_pControlInfo->IsBookletJob(selected.front());
}

CStdStr<wchar_t> JobManager::GetDocumentSize(int32_t index) const
{
    // The index -1 asks for the size the selected jobs share: "A4" and "A4" give "A4", "A4" and
    // "Letter" give an empty string, and so does an empty selection. Any other index returns that
    // job's own size, which is what the recursive call below relies on.
    if (index != -1) {
        const JPJob* job = GetJob(index);
        return job != nullptr ? job->m_strDocumentSize : CStdStr<wchar_t>();
    }
    std::vector<int32_t> selected;
    m_pControlInfo->GetJobSelected(selected);
    CStdStr<wchar_t> common;
    for (int32_t selectedIndex : selected) {
        const CStdStr<wchar_t> size = GetDocumentSize(selectedIndex);
        if (common.empty())
            common = size;
        else if (size != common)
            return {};
    }
    return common;
}

// Appends one flag for each entry of m_jobIndexes, in its order, so callers clear `flags` before
// reusing it. An index without a job counts as enabled.
template <typename Flag> void JobManager::GetJobsFlags(std::vector<bool>& flags, Flag flag) const
{
    for (int32_t index : m_jobIndexes) {
        const JPJob* job = GetJob(index);
        flags.push_back(job == nullptr || flag(*job, index));
    }
}

void JobManager::GetJobsMixedMediaEnabled(std::vector<bool>& flags) const
{
    GetJobsFlags(flags, [](const JPJob& job, int32_t) { return !job.m_bNoMixedMedia; });
}

void JobManager::GetJobsBookletMakerEnabled(std::vector<bool>& flags) const
{
    GetJobsFlags(flags, [](const JPJob& job, int32_t) { return !job.m_bMaster && !job.m_bVDP; });
}

void JobManager::GetJobsLooseleafEnabled(std::vector<bool>& flags) const
{
    GetJobsFlags(flags,
                 [this](const JPJob&, int32_t index) { return !IsJobLooseleafDisabled(index); });
}

void JobManager::GetSplitToRecordEnabled(std::vector<bool>& flags) const
{
    GetJobsFlags(flags, [](const JPJob& job, int32_t) { return job.m_bSplitToRecord; });
}

void JobManager::GetJobsSchedulePrintEnabled(std::vector<bool>& flags) const
{
    GetJobsFlags(flags, [](const JPJob& job, int32_t) { return !job.m_bNoSchedule; });
}

void JobManager::GetJobsNupOptionEnabled(std::vector<bool>& flags) const
{
    GetJobsFlags(flags, [](const JPJob& job, int32_t) {
        return !job.m_bVDP && !job.m_bMaster && job.m_strPDL.CompareNoCase(L"qdm") != 0;
    });
}

void JobManager::GetJobsControlEnabled(const CStdStr<wchar_t>& key, bool impose, bool admin,
                                       std::vector<bool>& flags) const
{
    GetJobsFlags(flags, [&](const JPJob& job, int32_t) {
        return !job.IsControlDisabled(key, impose, admin);
    });
}

// --- Settings into the model ---

void JobManager::SetJobsData(const std::vector<KeyValue>& serverDefaults)
{
    // The settings go first: SetJobsControlsEnabled works on the selection that SetJobsProperites
    // leaves in the model, and the looseleaf flags ask the model which jobs are split to records.
    SetJobsProperites(serverDefaults);
    SetJobsControlsEnabled();
}

int32_t JobManager::SetJobsProperites(const std::vector<KeyValue>& serverDefaults)
{
    ServerDefaults defaults(serverDefaults, m_uiType);
    m_pControlInfo->ResolveControls(defaults.start, defaults.startControls);
    // The driver's and the virtual printer's steps after a job change the model beyond the
    // job's entries, before the next job's list is made.
    const bool oneByOne = m_uiType == JPUITypeDriver || m_uiType == JPUITypeVirtualPrinter;
    // With 40 jobs the loop makes batches of 16, 16 and 8; for the driver and the virtual printer
    // it makes 40 of one.
    const int32_t together = oneByOne ? 1 : JobsSetTogether;
    std::vector<std::vector<KeyValue>> settings, mixedMedia;
    for (int32_t first = 0; first < GetJobCount(); first += together) {
        const int32_t count = std::min(together, GetJobCount() - first);
        if (oneByOne) {
            SetJobPropertiesToUI(*m_jobs[static_cast<std::size_t>(first)], first, defaults);
        } else {
            settings.resize(static_cast<std::size_t>(count));
            mixedMedia.resize(static_cast<std::size_t>(count));
            SetJobsPropertiesToUI(first, settings, mixedMedia, defaults);
        }
        for (int32_t index = first; index < first + count; ++index)
            m_jobIndexes.push_back(index);
    }
    m_pControlInfo->SetJobSelected(m_jobIndexes);
    return kModelResultOk;
}

void JobManager::SetJobsPropertiesToUI(int32_t first, std::vector<std::vector<KeyValue>>& settings,
                                       std::vector<std::vector<KeyValue>>& mixedMedia,
                                       const ServerDefaults& defaults)
{
    m_listControls.resize(settings.size());
    // A list laid over the server's defaults begins with their keys.
    const QnListControls* known = StartsFromOwnList() ? nullptr : &defaults.startControls;
    for (std::size_t offset = 0; offset < settings.size(); ++offset) {
        // The list of the previous batch becomes the working list of GetJobUISettings, so its
        // storage is reused. A moved-from vector has unspecified contents, hence the clear before
        // it is filled again.
        m_spareList = std::move(settings[offset]);
        settings[offset].clear();
        mixedMedia[offset].clear();
        GetJobUISettings(m_jobs[static_cast<std::size_t>(first) + offset].get(), settings[offset],
                         mixedMedia[offset], defaults, &m_listControls[offset], known);
    }
    m_pControlInfo->SetJobsProperties(first, settings, mixedMedia,
                                      /*alsoDefaults=*/m_uiType != JPUITypeDriver, &m_listControls);
}

void JobManager::SetJobPropertiesToUI(JPJob& job, int32_t index,
                                      const std::vector<KeyValue>& serverDefaults)
{
    SetJobPropertiesToUI(job, index, ServerDefaults(serverDefaults, m_uiType));
}

void JobManager::SetJobPropertiesToUI(JPJob& job, int32_t index, const ServerDefaults& defaults)
{
    std::vector<KeyValue> settings, mixedMedia;
    GetJobUISettings(&job, settings, mixedMedia, defaults);
    // The job's entries come first. For the driver, alsoDefaults is false here, and the defaults
    // are set from the server's list by the separate call below.
    m_pControlInfo->SetJobProperties(index, settings, mixedMedia,
                                     /*alsoDefaults=*/m_uiType != JPUITypeDriver);
    if (m_uiType == JPUITypeDriver) {
        m_pControlInfo->SetJobDefaultProperties(index, defaults.given, {});
        m_pControlInfo->AddWatermarks(job.m_watermarks);
    } else if (m_uiType == JPUITypeVirtualPrinter) {
        m_pControlInfo->SetControlsLocks(job.m_lockedKeys, /*locked=*/true, /*alsoDefault=*/true);
    }
    m_spareList = std::move(settings);
}

void JobManager::GetJobUISettings(JPJob* job, std::vector<KeyValue>& settings,
                                  std::vector<KeyValue>& mixedMedia,
                                  const std::vector<KeyValue>& serverDefaults)
{
    if (job != nullptr)
        GetJobUISettings(job, settings, mixedMedia, ServerDefaults(serverDefaults, m_uiType));
}

void JobManager::GetJobUISettings(JPJob* job, std::vector<KeyValue>& settings,
                                  std::vector<KeyValue>& mixedMedia, const ServerDefaults& defaults,
                                  QnListControls* resolved, const QnListControls* known)
{
    if (job == nullptr)
        return;
    // Takes the spare list for its storage; whatever pairs it still holds are overwritten by the
    // next step, so they can't reach this job.
    std::vector<KeyValue> stored = std::move(m_spareList);
    GetJobSettingsFromUIType(job, stored, defaults);
    m_pControlInfo->ConvertJobPropertiesToUI(std::move(stored), settings, mixedMedia,
                                             /*fixRange=*/m_uiType == JPUITypeMixedMedia, resolved,
                                             known);
}

void JobManager::GetJobSettingsFromUIType(JPJob* job, std::vector<KeyValue>& settings,
                                          const std::vector<KeyValue>& serverDefaults)
{
    if (job != nullptr)
        GetJobSettingsFromUIType(job, settings, ServerDefaults(serverDefaults, m_uiType));
}

void JobManager::GetJobUISettingsOf(const JPJob& job, const std::vector<CStdStr<wchar_t>>& keywords,
                                    const std::vector<KeyValue>& serverDefaults,
                                    std::vector<KeyValue>& settings)
{
    GetJobUISettingsOf(job, *MakeKeywordLookUp(keywords, serverDefaults), settings);
}

std::shared_ptr<const JobManager::KeywordLookUp>
JobManager::MakeKeywordLookUp(const std::vector<CStdStr<wchar_t>>& keywords,
                              const std::vector<KeyValue>& serverDefaults) const
{
    return std::make_shared<const KeywordLookUp>(keywords, serverDefaults, m_uiType);
}

// Works like GetJobUISettings but narrows the job's pairs and the defaults to the look-up's
// keywords before merging. The job itself is left alone: its document size is not set, and a print
// size is not turned into a page size.
void JobManager::GetJobUISettingsOf(const JPJob& job, const KeywordLookUp& lookUp,
                                    std::vector<KeyValue>& settings)
{
    std::vector<KeyValue> reduced;
    ReduceSettings(lookUp.only.Of(job.m_settings), reduced);
    std::vector<KeyValue> stored;
    StartFromUIType(reduced, stored, lookUp.defaults, &lookUp.only);
    std::vector<KeyValue> mixedMedia;
    m_pControlInfo->ConvertJobPropertiesToUI(std::move(stored), settings, mixedMedia,
                                             /*fixRange=*/m_uiType == JPUITypeMixedMedia);
}

void JobManager::GetJobSettingsFromUIType(JPJob* job, std::vector<KeyValue>& settings,
                                          const ServerDefaults& defaults)
{
    if (job == nullptr)
        return;
    // Two cases need the reduced list as a whole: a job that starts from its own list, and a model
    // with a print size control, where GetJobSettings may rewrite the page size after all pairs
    // are known.
    if (StartsFromOwnList() ||
        m_pControlInfo->FindQnControlFromKeyword(L"*QnPrintSize") != nullptr) {
        GetJobSettings(*job, m_reducedList);
        StartFromUIType(m_reducedList, settings, defaults, nullptr);
        return;
    }
    // Without a print size to turn into a page size, the pairs the model keeps go over the
    // server's defaults as they are found, with no reduced list between.
    ServerDefaults::Overlay overlay(defaults, settings);
    ForEachKeptPair(job->m_settings, [&overlay](std::wstring_view key,
                                                const CStdStr<wchar_t>& value) {
        overlay.Lay(key, value);
    });
    SetDocumentSize(*job);
    UseValidDuplexOption(settings);
}

// These sessions take the job's pairs alone as their base, without the server's defaults: hot
// folder and KRD Corvane windows, and a driver without a server. SetJobsPropertiesToUI must agree,
// as its known controls fit only lists that begin with the defaults.
bool JobManager::StartsFromOwnList() const
{
    return m_uiType == JPUITypeHotFolder || m_uiType == JPUITypeKRDCorvane ||
           (m_uiType == JPUITypeDriver && !m_pControlInfo->HasServer());
}

void JobManager::StartFromUIType(const std::vector<KeyValue>& reduced,
                                 std::vector<KeyValue>& settings, const ServerDefaults& defaults,
                                 const KeywordSet* only)
{
    if (StartsFromOwnList()) {
        // The driver's list stays exactly the job's own. The other two types add the PPD default
        // of each FPTundra and FPWorkflow control the list lacks, so a pair the job has is not
        // replaced; a non-null `only` limits this to its keywords.
        settings = reduced;
        if (m_uiType == JPUITypeDriver)
            return;
        for (const wchar_t* group : {L"FPTundra", L"FPWorkflow"}) {
            std::vector<CStdStr<wchar_t>> keys;
            m_pControlInfo->GetGroupControls(group, keys, false);
            for (const CStdStr<wchar_t>& key : keys) {
                if ((only != nullptr && !only->Holds(key)) ||
                    StrUtl::FindKey(settings, key.c_str(), false) >= 0)
                    continue;
                CStdStr<wchar_t> ppdDefault;
                m_pControlInfo->GetControlPPDDefault(key, ppdDefault);
                settings.emplace_back(key, ppdDefault);
            }
        }
        return;
    }

    defaults.With(reduced, settings);
    // After the merge, because the duplex value may come from the job or from the server's
    // defaults.
    UseValidDuplexOption(settings);
}

void JobManager::UseValidDuplexOption(std::vector<KeyValue>& settings) const
{
    // Only mixed-media and imposition windows do this. The value "False" is left alone, as is a
    // list without a "*QnDuplex" pair.
    if (m_uiType == JPUITypeMixedMedia || m_uiType == JPUITypeImpose) {
        KeyValue* duplex = FindPair(settings, L"*QnDuplex");
        if (duplex != nullptr && duplex->value != L"False")
            m_pControlInfo->GetValidDuplexOptionKey(duplex->value);
    }
}

void JobManager::GetJobSettings(JPJob& job, std::vector<KeyValue>& reduced) const
{
    const std::vector<KeyValue>& attributes = job.m_settings;
    ReduceSettings(attributes, reduced);

    if (m_pControlInfo->FindQnControlFromKeyword(L"*QnPrintSize") != nullptr) {
        const CStdStr<wchar_t> printSize = StrUtl::GetValue(attributes, L"QnPrintSize");
        KeyValue* pageSize = FindPair(reduced, L"*PageSize");
        // A print size replaces the page size. "CustomPrintSize" copies the custom print size, if
        // there is one, and sets the page size to the custom option. A standard size such as "A4"
        // is taken only if the model accepts it for "*PageSize", and then turns the custom page
        // size to "False". An empty or rejected print size changes nothing.
        if (printSize == L"CustomPrintSize") {
            const CStdStr<wchar_t> custom = StrUtl::GetValue(attributes, L"CustomPrintSize");
            if (!custom.empty()) {
                if (KeyValue* customPair = FindPair(reduced, L"*CustomPageSize"))
                    customPair->value = custom;
                else
                    reduced.emplace_back(L"CustomPageSize", custom);
            }
            pageSize = FindPair(reduced, L"*PageSize"); // the list may have grown
            if (pageSize != nullptr)
                pageSize->value = QnControlInfo::GetCustomPageSizeOptionKey();
        } else if (!printSize.empty() &&
                   m_pControlInfo->IsControlValidValue(KeyValue(L"*PageSize", printSize)) >= 0) {
            if (pageSize != nullptr)
                pageSize->value = printSize;
            if (KeyValue* customPair = FindPair(reduced, L"*CustomPageSize"))
                customPair->value = L"False";
        }
    }

    SetDocumentSize(job);
}

// Calls `put` for the pairs to keep, under the key to store: the keyword found with the control
// when there is one, the starred key for the two custom sizes, the bare key for mixed-media and
// stored job keys. For example "*ChaptersOn" without a control goes out as "ChaptersOn", and a key
// that fits no case is dropped. The key passed may be a view of a local or of m_starred, so `put`
// must copy it to keep it.
template <typename Put>
void JobManager::ForEachKeptPair(const std::vector<KeyValue>& attributes, Put put) const
{
    for (std::size_t index = 0; index < attributes.size(); ++index) {
        const KeyValue& pair = attributes[index];
        const auto [keyword, control] =
            m_keySlots.FindStarred(m_pControlInfo->GetGroupControl(), index, pair.key);
        if (control != nullptr) {
            put(keyword, pair.value);
            continue;
        }
        const CStdStr<wchar_t>& starred = WithStar(pair.key, m_starred);
        if (starred == QnControlInfo::GetCustomPageSizeKey() || starred == L"*CustomPrintSize") {
            put(starred, pair.value);
            continue;
        }
        const CStdStr<wchar_t> bare = starred.substr(1);
        if (m_pControlInfo->IsMixedMediaPropertyKey(bare) || IsStoredJobKey(bare))
            put(bare, pair.value);
    }
}

void JobManager::ReduceSettings(const std::vector<KeyValue>& attributes,
                                std::vector<KeyValue>& reduced) const
{
    std::size_t count = 0; // over the pairs `reduced` holds, keeping their strings' room
    ForEachKeptPair(attributes, [&reduced, &count](std::wstring_view key,
                                                   const CStdStr<wchar_t>& value) {
        // Writes over old pairs first and appends only when they run out: with 5 old pairs and 3
        // kept ones, three are reused and the erase below drops the last two.
        if (count < reduced.size()) {
            reduced[count].key.assign(key.data(), key.size());
            reduced[count].value = value;
        } else {
            reduced.emplace_back(CStdStr<wchar_t>(key.data(), key.size()), value);
        }
        ++count;
    });
    reduced.erase(reduced.begin() + static_cast<std::ptrdiff_t>(count), reduced.end());
}

void JobManager::SetJobsControlsEnabled()
{
    // From here on the selection in the model decides which jobs the flags are made for, and the
    // flag lists below follow its order.
    m_jobIndexes.clear();
    m_pControlInfo->GetJobSelected(m_jobIndexes);
    QnControlInfo& model = *m_pControlInfo;

    std::vector<CStdStr<wchar_t>> keys;
    model.GetSettingControls(keys);
    // A job's flag for a control depends on the job and on three things of the control (its
    // "Impose" and "Admin" flags, whether it is a copies control): the jobs' flags are made once
    // for each combination met.
    std::vector<bool> flagsOf[8];
    bool made[8] = {};
    for (const CStdStr<wchar_t>& key : keys) {
        const bool impose = model.ControlHasFlag(key, L"Impose");
        const bool admin = model.ControlHasFlag(key, L"Admin");
        // An index from 0 to 7: an "Impose" copies control is 4 + 1 = 5. The flags for 5 are made
        // at the first such control and reused for the rest, though `key` differs, so
        // IsControlDisabled must not come to depend on anything else about the key.
        const std::size_t kind =
            (impose ? 4 : 0) + (admin ? 2 : 0) + (JPJob::IsCopiesKey(key) ? 1 : 0);
        if (!made[kind]) {
            GetJobsControlEnabled(key, impose, admin, flagsOf[kind]);
            made[kind] = true;
        }
        model.SetJobsControlEnabled(m_jobIndexes, key, flagsOf[kind], /*onlyDisable=*/false);
    }

    // These calls come after the loop and pass onlyDisable as true, so that they narrow what the
    // loop set instead of replacing it.
    std::vector<bool> flags;
    GetJobsMixedMediaEnabled(flags);
    model.SetJobsControlEnabled(m_jobIndexes, model.GetMixedMediaKey(), flags, true);
    flags.clear();
    GetJobsSchedulePrintEnabled(flags);
    model.SetJobsControlEnabled(m_jobIndexes, L"*QnIPrintTime", flags, true);

    flags.clear();
    GetJobsBookletMakerEnabled(flags);
    model.SetBookletEnabled(flags);
    flags.clear();
    GetJobsLooseleafEnabled(flags);
    model.SetLooseleafEnabled(flags);
    flags.clear();
    GetSplitToRecordEnabled(flags);
    model.SetSplitToRecordEnabled(flags);

    flags.clear();
    GetJobsNupOptionEnabled(flags);
    model.SetJobsControlEnabled(m_jobIndexes, L"*QnNUpOption", flags, true);

    std::vector<std::vector<CStdStr<wchar_t>>> rows;
    model.GetPaperCatalogDataRows(rows);
    flags.assign(m_jobIndexes.size(), !rows.empty());
    model.SetJobsControlEnabled(m_jobIndexes, L"*QnPCMID", flags, true);

    if (m_uiType != JPUITypeDriver)
        model.SetControlHidden(L"*QnUserAuthName", true);
}

// --- Settings back from the model ---

void JobManager::GetJobPropertiesFromUI(int32_t index, std::vector<KeyValue>& settings,
                                        bool changedOnly)
{
    std::vector<KeyValue> mixedMedia;
    m_pControlInfo->GetJobProperties(index, settings, mixedMedia, changedOnly);
    FinishPropertiesFromUI(settings, mixedMedia);
}

void JobManager::FinishPropertiesFromUI(std::vector<KeyValue>& settings,
                                        std::vector<KeyValue>& mixedMedia) const
{
    const QnControlInfo& model = *m_pControlInfo;
    model.ConvertJobPropertiesFromUI(settings, mixedMedia,
                                     /*fixRange=*/m_uiType == JPUITypeMixedMedia);
    // Appended before the FindPair calls, since growing the list could invalidate the pointers
    // they return.
    settings.insert(settings.end(), mixedMedia.begin(), mixedMedia.end());

    const KeyValue* pageSize = FindPair(settings, L"*PageSize");
    const bool krdWindow = m_uiType == JPUITypeKRD || m_uiType == JPUITypeKRDCorvane;
    // When the model has no print size control, the KRD windows write one from the page size:
    // "*PageSize" of "A4" gives "*QnPrintSize" of "A4", the custom option gives "CustomPrintSize".
    // This needs booklet version 30 or later and a page size in the list.
    if (model.GetBookletVersion() >= 30 && krdWindow && pageSize != nullptr &&
        model.FindQnControlFromKeyword(L"*QnPrintSize") == nullptr) {
        // Copied before the emplace_back calls, which may move the pairs and leave pageSize
        // dangling.
        const CStdStr<wchar_t> printSize =
            pageSize->value == QnControlInfo::GetCustomPageSizeOptionKey() ? L"CustomPrintSize"
                                                                           : pageSize->value;
        const CStdStr<wchar_t> customSize = StrUtl::GetValue(settings, L"*CustomPageSize");
        settings.emplace_back(L"*QnPrintSize", printSize);
        settings.emplace_back(L"*CustomPrintSize", customSize);
    }
    RemoveFirst(settings, L"*DummySimplexKey");
    if (m_uiType == JPUITypeVirtualPrinter) {
        const KeyValue* simulation = FindPair(settings, L"*QnSimulation");
        // With the simulation at "NONE", in any letter case, the *QnSimSpeed pair is dropped; a
        // missing *QnSimulation pair leaves it in.
        if (simulation != nullptr && simulation->value.CompareNoCase(L"NONE") == 0)
            RemoveFirst(settings, L"*QnSimSpeed");
    }
}

// From the move out of a job until the move back, its m_settings holds nothing usable, so nothing
// called in between may read the jobs' attributes.
void JobManager::SaveJobs(bool changedOnly)
{
    std::vector<std::vector<KeyValue>> settings, mixedMedia;
    for (int32_t first = 0; first < GetJobCount(); first += JobsReadTogether) {
        // 40 jobs are read as 32 and then 8, and the resize drops the lists the shorter last batch
        // does not need.
        const auto count =
            static_cast<std::size_t>(std::min(JobsReadTogether, GetJobCount() - first));
        settings.resize(count);
        mixedMedia.assign(count, {});
        // The model writes each job's pairs over the job's old ones, in their strings' room.
        for (std::size_t offset = 0; offset < count; ++offset)
            settings[offset] =
                std::move(m_jobs[static_cast<std::size_t>(first) + offset]->m_settings);
        (void)m_pControlInfo->GetJobsProperties(first, settings, mixedMedia, changedOnly,
                                                /*overwrite=*/true);
        for (std::size_t offset = 0; offset < count; ++offset) {
            FinishPropertiesFromUI(settings[offset], mixedMedia[offset]);
            m_jobs[static_cast<std::size_t>(first) + offset]->m_settings =
                std::move(settings[offset]);
        }
    }
}

int32_t JobManager::SaveLocks()
{
    std::vector<CStdStr<wchar_t>> locked;
    m_pControlInfo->GetLockedKeys(locked);
    // The locks are read from the model once, so each job gets its own copy of the same list, and
    // its old one is replaced.
    for (const std::shared_ptr<JPJob>& job : m_jobs)
        job->m_lockedKeys = locked;
    return GetJobCount();
}

int32_t JobManager::SaveWatermarks()
{
    std::vector<CStdStr<wchar_t>> watermarks;
    CStdStr<wchar_t> settings;
    // Watermarks are numbered from 1, and the first number for which GetWatermark returns a
    // negative result ends the list; `settings` is reused and copied into the list each round.
    for (int32_t number = 1; m_pControlInfo->GetWatermark(number, settings) >= 0; ++number)
        watermarks.push_back(settings);
    for (const std::shared_ptr<JPJob>& job : m_jobs)
        job->m_watermarks = watermarks;
    return GetJobCount();
}
