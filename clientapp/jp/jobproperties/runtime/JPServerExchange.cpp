// JPServer: the host's jobs, locked keys and watermarks, and the blocks they travel in.
#include "JPServer.h"

#include "JPJob.h"
#include "JPUIManager.h"
#include "JobManager.h"

#include "QnControlInfo.h"
#include "QnNewJobConstraintCheck.h"
#include "SDMHeap.h"
#include "StrFmt.h"
#include "StrUtl.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <string_view>
#include <utility>

namespace {

// Drops one leading star and nothing else: "*PageSize" becomes "PageSize", while an empty or
// unstarred key comes back as it was. Keys coming in from the host pass through StrUtl::WithStar
// instead.
CStdStr<wchar_t> WithoutStar(const CStdStr<wchar_t>& key)
{
    return !key.empty() && key[0] == L'*' ? CStdStr<wchar_t>(key.substr(1)) : key;
}

// Hosts take "EFBBBF" in a value for a marker of their own, so a literal one goes out doubled.
// Whether the host gets another text than the value; `shown` is then made that text.
bool ValueChangedForHost(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value,
                         const QnControlInfo* model, CStdStr<wchar_t>& shown)
{
    // The marker is six characters long, so a shorter value cannot hold it, and the model is asked
    // for the flag only once the marker was found. On false `shown` is left untouched, so the
    // caller must go on with the value itself.
    if (model == nullptr || value.size() < 6 || value.find(L"EFBBBF") == CStdStr<wchar_t>::npos ||
        model->ControlHasFlag(StrUtl::WithStar(key), L"TntwelExp"))
        return false;
    shown = value;
    // For example "aEFBBBFb" goes out as "aEFBBBFEFBBBFb".
    shown.Replace(L"EFBBBF", L"EFBBBFEFBBBF");
    return true;
}

// The key as the host gets it: without its star.
std::wstring_view KeyForHost(const CStdStr<wchar_t>& key)
{
    // The view borrows the characters of `key`, so it holds only as long as that string lives
    // unchanged.
    std::wstring_view shown = key;
    if (!shown.empty() && shown[0] == L'*')
        shown.remove_prefix(1);
    return shown;
}

} // namespace

// Makes a list with `count` zeroed entries for the caller to fill and later release with SDMFree.
// A count below 1 gives an empty list with no array, so a null result means only that the heap had
// no room.
SDMKeyValueList* JPServer::GetSDMKeyValueListPtr(int32_t count)
{
    auto* list =
        static_cast<SDMKeyValueList*>(SDMAlloc(sizeof(SDMKeyValueList), sdmMemKeyValueList));
    if (list == nullptr)
        return nullptr;
    // Both fields are set before anything can return or fail, so an empty list, or one freed
    // because its array could not be had, never carries an unset pointer or count.
    list->pKeyValues = nullptr;
    list->nCount = 0;
    if (count < 1)
        return list;
    const auto entries = static_cast<std::size_t>(count);
    auto* array = static_cast<SDMKeyValue*>(SDMAlloc(entries * sizeof(SDMKeyValue), sdmMemPlain));
    if (array == nullptr) {
        SDMFree(list);
        return nullptr;
    }
    std::memset(array, 0, entries * sizeof(SDMKeyValue)); // unset entries release nothing
    list->pKeyValues = array;
    list->nCount = count;
    return list;
}

// Builds a whole list or nothing. An empty `pairs` gives an empty list, not null. With
// `valuesNull` each szValue stays null, for lists that carry keys alone.
SDMKeyValueList* JPServer::MakeSDMKeyValueList(const std::vector<KeyValue>& pairs,
                                               bool valuesNull)
{
    SDMKeyValueList* list = GetSDMKeyValueListPtr(static_cast<int32_t>(pairs.size()));
    if (list == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        SDMKeyValue& entry = list->pKeyValues[i];
        entry.szKey = GetSDMString(pairs[i].key);
        entry.szValue = valuesNull ? nullptr : GetSDMString(pairs[i].value);
        // A null value is a failure only when values were wanted. The entries after this one are
        // still zeroed, so the half-filled list can be freed as it is.
        if (entry.szKey == nullptr || (!valuesNull && entry.szValue == nullptr)) {
            SDMFree(list);
            return nullptr;
        }
    }
    return list;
}

SDMKeyValue* JPServer::MakeSDMKeyValue(const KeyValue& pair)
{
    auto* made = static_cast<SDMKeyValue*>(SDMAlloc(sizeof(SDMKeyValue), sdmMemKeyValue));
    if (made == nullptr)
        return nullptr;
    // The block is not cleared after allocation. Both fields are therefore assigned before either
    // is tested, so that SDMFree never meets a leftover pointer in one of them.
    made->szKey = GetSDMString(pair.key);
    made->szValue = GetSDMString(pair.value);
    if (made->szKey == nullptr || made->szValue == nullptr) {
        SDMFree(made);
        return nullptr;
    }
    return made;
}

wchar_t* JPServer::GetSDMString(const CStdStr<wchar_t>& text)
{
    // Counts the terminator too: "A4" takes three characters, and an empty text still gets a block
    // of one. Null therefore stands for a failed allocation, never for an empty text.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    auto* block = static_cast<wchar_t*>(SDMAlloc(bytes, sdmMemPlain));
    if (block != nullptr)
        std::memcpy(block, text.c_str(), bytes);
    return block;
}

// Appends to `pairs` without clearing it; a null or empty list adds nothing. A null key or value
// in an entry becomes an empty string, so the pair still takes its place and positions match the
// list.
void JPServer::GetKeyValueSet(const SDMKeyValueList* list, std::vector<KeyValue>& pairs)
{
    if (list == nullptr || list->pKeyValues == nullptr || list->nCount < 1)
        return;
    pairs.reserve(pairs.size() + static_cast<std::size_t>(list->nCount));
    for (int32_t i = 0; i < list->nCount; ++i) {
        const SDMKeyValue& entry = list->pKeyValues[i];
        // Each text copied once, into its place (no temporary string to copy from).
        KeyValue& pair = pairs.emplace_back();
        if (entry.szKey != nullptr)
            pair.key.assign(entry.szKey);
        if (entry.szValue != nullptr)
            pair.value.assign(entry.szValue);
    }
}

void JPServer::AddJob(int32_t number, const SDMKeyValueList* list, int32_t* index)
{
    WaitUntilLoaded();
    JobsChanged();
    // Stale jobs stay in place until the next one arrives. The flag is cleared here so that only
    // this first job drops them and the following ones are added beside it.
    if (m_jobsStale) {
        m_jobsStale = false;
        DeleteJobs();
    }
    std::vector<KeyValue> settings;
    GetKeyValueSet(list, settings);
    std::shared_ptr<JPJob> created =
        m_jobInfo.CreateJob(number, std::move(settings), *m_pData, m_jobData);
    // Taken before the push, the count is the position the new job will have: with two jobs
    // present it is 2.
    if (index != nullptr)
        *index = GetJobCount();
    m_jobs.push_back(std::move(created));
    // `created` is empty after the move, so the job is reached through the list from here on.
    JPJob& job = *m_jobs.back();

    if (job.m_bPCL) {
        // Every PCL job shares one device past the shared models (the last model, when it is
        // PCL already), whose UI sessions build a model of their own from its PDD file.
        std::size_t device = m_models.size();
        // With three models the device is 3 when the last one is not PCL, and 2 when it is.
        if (!m_models.empty() && m_models.back() != nullptr &&
            m_models.back()->GetPdl() == PdlPcl)
            --device;
        job.m_nDeviceIndex = static_cast<int32_t>(device);
        // Only the first PCL job finds the device just past the end and adds it; later ones find
        // it there. Both vectors are indexed by device and must grow together.
        if (device == m_perSessionModel.size()) {
            m_perSessionModel.push_back(true);
            m_sharedModelInUse.push_back(false);
        }
    }
    // SetSDMUIData fills this flag and the tab flag below from the host's features. They are
    // applied to the job once, while it is being added.
    if (job.m_bMaster && m_jobData.m_bNoVDPImposeUIForLL1)
        job.m_bVDP = false;
    if (job.m_bPreview && m_jobData.m_bNoTabs)
        job.m_bPreview = false;
}

// The swap leaves the server with no jobs while the caller's shared pointers keep them alive.
// ReturnJobs puts them back.
JPServer::JobList JPServer::TakeJobs()
{
    JobList taken;
    taken.swap(m_jobs);
    return taken;
}

// The returned jobs come first in their own order, followed by those added in the meantime. A job
// on both lists is kept once, compared by pointer: A, B returned to a server holding B, C gives A,
// B, C.
void JPServer::ReturnJobs(const JobList& jobs)
{
    JobList merged = jobs;
    for (const std::shared_ptr<JPJob>& job : m_jobs) {
        if (std::find(jobs.begin(), jobs.end(), job) == jobs.end())
            merged.push_back(job);
    }
    m_jobs.swap(merged);
}

// Gives null for a negative index or one past the end, which the callers here use as their test
// for an unknown job. The pointer is borrowed: the shared pointers own the job.
JPJob* JPServer::GetJob(int32_t index) const
{
    return index >= 0 && index < GetJobCount() ? m_jobs[static_cast<std::size_t>(index)].get()
                                               : nullptr;
}

// Either output may be null when it is not wanted. The outputs are written only after everything
// asked for has been made, so an unknown index or a failed allocation leaves the caller's pointers
// as they were.
void JPServer::JPGetJobKeyValues(int32_t index, wchar_t** id, SDMKeyValueList** settings) const
{
    const JPJob* job = GetJob(index);
    if (job == nullptr)
        return;
    WaitUntilLoaded();
    const QnControlInfo* model = GetModel(GetJobDevIndex());
    wchar_t* idBlock = id != nullptr ? GetSDMString(job->m_strID) : nullptr;
    SDMKeyValueList* list = nullptr;
    if (settings != nullptr) {
        const std::vector<KeyValue>& pairs = job->m_settings;
        list = GetSDMKeyValueListPtr(static_cast<int32_t>(pairs.size()));
        // Every key and value text: made, and registered with the heap, in one step.
        std::vector<std::wstring_view> texts;
        std::deque<CStdStr<wchar_t>> shown; // values changed for the host; stable addresses
        CStdStr<wchar_t> changed;
        // Two views for each setting, key first and then value, so three settings give six. The
        // call that allocates the texts gets only the number of pairs and depends on this layout.
        texts.reserve(2 * pairs.size());
        for (const KeyValue& pair : pairs) {
            // Each view is made in its place from pointer and length: a temporary view copied in
            // is stored in halves and read back whole, which stalls.
            const std::wstring_view key = KeyForHost(pair.key);
            texts.emplace_back(key.data(), key.size());
            const CStdStr<wchar_t>* value = &pair.value;
            if (ValueChangedForHost(pair.key, pair.value, model, changed)) {
                // `changed` is used again after the move. That works because ValueChangedForHost
                // assigns the whole text before it reads any of it.
                shown.push_back(std::move(changed));
                value = &shown.back();
            }
            texts.emplace_back(value->data(), value->size());
        }
        // Without settings the list has no entry array to fill, and the empty list is already the
        // right answer.
        if (list != nullptr && !pairs.empty() &&
            !SDMAllocKeyValueTexts(texts.data(), pairs.size(), list->pKeyValues)) {
            SDMFree(list);
            list = nullptr;
        }
    }
    // If one of the two blocks is lacking, the other is given up as well, so the host never gets
    // an id without the settings it asked for with it.
    if ((id != nullptr && idBlock == nullptr) || (settings != nullptr && list == nullptr)) {
        SDMFree(idBlock);
        SDMFree(list);
        return;
    }
    if (id != nullptr)
        *id = idBlock;
    if (settings != nullptr)
        *settings = list;
}

// The keys go out without their star and with null values. A job with no locked keys gives an
// empty list; an unknown index or a failed allocation leaves `*keys` untouched.
void JPServer::JPGetLockedKeys(int32_t index, SDMKeyValueList** keys) const
{
    const JPJob* job = GetJob(index);
    if (keys == nullptr || job == nullptr)
        return;
    std::vector<KeyValue> locked;
    for (const CStdStr<wchar_t>& key : job->m_lockedKeys)
        locked.emplace_back(WithoutStar(key));
    if (SDMKeyValueList* list = MakeSDMKeyValueList(locked, /*valuesNull=*/true))
        *keys = list;
}

// Replaces the whole set, so an empty list unlocks everything, while a null list changes nothing.
// The star that JPGetLockedKeys removes is put back here, which keeps the stored keys in the
// model's form.
void JPServer::JPSetLockedKeys(const SDMKeyValueList* keys, int32_t index)
{
    JPJob* job = GetJob(index);
    if (keys == nullptr || job == nullptr)
        return;
    std::vector<KeyValue> pairs;
    GetKeyValueSet(keys, pairs);
    JobsChanged();
    job->m_lockedKeys.clear();
    for (const KeyValue& pair : pairs)
        job->m_lockedKeys.push_back(StrUtl::WithStar(pair.key));
}

// Reads the first job only. Each watermark's key is made from its position, counting from 0.
// Without a job the host still gets a list, an empty one.
void JPServer::JPGetWatermarks(SDMKeyValueList** watermarks) const
{
    if (watermarks == nullptr)
        return;
    std::vector<KeyValue> numbered;
    if (const JPJob* job = GetJob(0)) {
        for (std::size_t i = 0; i < job->m_watermarks.size(); ++i)
            numbered.emplace_back(StrFmt::GetTxt(static_cast<int>(i)), job->m_watermarks[i]);
    }
    if (SDMKeyValueList* list = MakeSDMKeyValueList(numbered, false))
        *watermarks = list;
}

// The keys are ignored and the order of the list decides: entries keyed "1" and then "0" are
// stored in just that order. An empty list removes the watermarks of the first job.
void JPServer::JPSetWatermarks(const SDMKeyValueList* watermarks)
{
    JPJob* job = GetJob(0);
    if (job == nullptr || watermarks == nullptr)
        return;
    std::vector<KeyValue> pairs;
    GetKeyValueSet(watermarks, pairs);
    JobsChanged();
    job->m_watermarks.clear();
    for (const KeyValue& pair : pairs)
        job->m_watermarks.push_back(pair.value);
}

// Tells whether the pair conflicts with the settings of the given job, by the constraints of the
// first model. If jobs are selected in the model it is asked with this job selected; otherwise the
// settings are checked directly, or loaded into a borrowed entry. Without a job or model the
// answer is false.
bool JPServer::IsKeyValueConstrained(JPUIScope scope, const SDMKeyValue& pair, int32_t index)
{
    WaitUntilLoaded();
    ReleaseKeptModel();
    JPJob* job = GetJob(index);
    QnControlInfo* model = GetModel(0);
    if (job == nullptr || model == nullptr)
        return false;
    const KeyValue asked(StrUtl::WithStar(pair.szKey != nullptr ? pair.szKey : L""),
                         pair.szValue != nullptr ? pair.szValue : L"");
    std::vector<int32_t> selected;
    model->GetJobSelected(selected);
    // No selection means that no jobs are loaded for work on the model, so an entry may be created
    // in it and thrown away again.
    const bool borrowJobEntry = selected.empty();
    const JP_UI_TYPE type = JPUIManager(scope).GetUIType();
    if (borrowJobEntry && QnNewJobConstraintCheck(*model).CanAnswer(asked))
        return IsConstrainedForNewJob(*model, type, *job, asked);
    std::vector<int32_t> selection{index};
    if (borrowJobEntry) {
        // The borrowed entry is number 0 whatever the job's own index. Asking about job 3 fills
        // and selects entry 0 here, whereas with jobs already loaded entry 3 is selected as it
        // stands.
        model->CreateJob();
        selection = {0};
        JobManager jobs(model, type);
        std::vector<KeyValue> settings, mixedMedia;
        jobs.GetJobUISettings(job, settings, mixedMedia, GetServerDefaults(0));
        model->SetJobProperties(0, settings, mixedMedia, /*alsoDefaults=*/type != JPUITypeDriver);
    }
    // The constraints in force are those of the loaded jobs: the asked job alone.
    const std::vector<int32_t> loaded = model->SelectedJobs();
    model->SetSelectedJobs(selection);
    bool constrained = false;
    model->IsControlOptionConstrained(asked, constrained);
    // The model has to be left as it was found: a borrowed entry is deselected and the controls
    // reset, while a selection that was there before is put back.
    if (borrowJobEntry) {
        model->SetSelectedJobs({});
        model->ResetControls();
    } else {
        model->SetSelectedJobs(loaded); // a UI session works on the model
    }
    return constrained;
}

// One remembered look-up together with the three things it was made from. It is never altered once
// made, only replaced as a whole.
struct JPServer::AskedLookUp
{
    uint64_t generation;
    JP_UI_TYPE type;
    std::vector<CStdStr<wchar_t>> keywords;
    std::shared_ptr<const JobManager::KeywordLookUp> lookUp;
};

const JPServer::AskedLookUp& JPServer::LookUpOf(const std::vector<CStdStr<wchar_t>>& keywords,
                                                const JobManager& jobs)
{
    // The generation moves on with every change of the server's defaults.
    const AskedLookUp* kept = m_askedLookUp.get();
    // Only the latest look-up is kept. The keywords are compared in order, so the same words in
    // another order make a new one. The reference returned holds only until a later call replaces
    // the look-up.
    if (kept == nullptr || kept->generation != m_generation || kept->type != jobs.GetUIType() ||
        kept->keywords != keywords) {
        m_askedLookUp = std::make_shared<const AskedLookUp>(
            AskedLookUp{m_generation, jobs.GetUIType(), keywords,
                        jobs.MakeKeywordLookUp(keywords, GetServerDefaults(0))});
    }
    return *m_askedLookUp;
}

// Hands the job's settings to the check directly, without creating a job entry in the model. Where
// the keywords allow it, only the settings that can constrain the asked pair are converted instead
// of all of them.
bool JPServer::IsConstrainedForNewJob(QnControlInfo& model, JP_UI_TYPE type, JPJob& job,
                                      const KeyValue& asked)
{
    const QnNewJobConstraintCheck check(model);
    const std::vector<CStdStr<wchar_t>> keywords = check.ConstrainingKeywords(asked);
    // A single keyword that cannot be converted by itself forces the full conversion. With no
    // constraining keywords all_of is true, and the asked key alone decides.
    const bool alone =
        model.IsSettingConvertedAlone(asked.key) &&
        std::all_of(keywords.begin(), keywords.end(), [&model](const CStdStr<wchar_t>& keyword) {
            return model.IsSettingConvertedAlone(keyword);
        });
    JobManager jobs(&model, type);
    std::vector<KeyValue> settings;
    if (alone) {
        jobs.GetJobUISettingsOf(job, *LookUpOf(keywords, jobs).lookUp, settings);
    } else {
        std::vector<KeyValue> mixedMedia;
        jobs.GetJobUISettings(&job, settings, mixedMedia, GetServerDefaults(0));
    }
    const bool constrained = check.IsConstrained(asked, settings);
    const bool inUse = !m_sharedModelInUse.empty() && m_sharedModelInUse.front();
    // The reset is left out only when the short conversion ran on a first model that was already
    // at rest and not in use. SetServerDefaults and InitController clear the rest mark, so the
    // first check after either of them resets the model again.
    if (!alone || !m_firstModelAtRest || inUse)
        model.ResetControls();
    m_firstModelAtRest = !inUse;
    return constrained;
}

namespace {

// "min max" of a value control, each number with a decimal point two characters before its end.
CStdStr<wchar_t> RangeText(const QnControlInfo& model, const CStdStr<wchar_t>& keyword)
{
    KeyValue range;
    int32_t step = 0;
    model.GetControlRange(keyword, range, step);
    auto withPoint = [](CStdStr<wchar_t> number) {
        // "7200" becomes "72.00". The size test keeps the unsigned subtraction from wrapping
        // around on a shorter text.
        number.insert(number.size() >= 2 ? number.size() - 2 : 0, 1, L'.');
        return number;
    };
    return withPoint(range.key) + L" " + withPoint(range.value);
}

// Lengths in hundredths of a point as points with one decimal ('.' whatever the locale),
// separated by blanks.
CStdStr<wchar_t> Points(std::initializer_list<int32_t> hundredths)
{
    CStdStr<wchar_t> text;
    for (int32_t value : hundredths) {
        // The longest possible result, "-21474836.5", is far shorter than this buffer, so to_chars
        // cannot run out of room. One decimal is rounded: 59528 gives "595.3".
        char number[64];
        const auto written = std::to_chars(number, number + sizeof number, value / 100.0,
                                           std::chars_format::fixed, 1);
        if (!text.empty())
            text += L' ';
        text += StrFmt::string2String(std::string_view(number, written.ptr - number));
    }
    return text;
}

} // namespace

// Each output may be null when it is not wanted. False means that there is no first model; true
// does not promise a list, since MakeSDMKeyValueList can still put null into an output.
bool JPServer::GetSheetInfo(SDMKeyValueList** sheetInfo, SDMKeyValueList** paperSizes,
                            SDMKeyValueList** imageableAreas) const
{
    WaitUntilLoaded();
    ReleaseKeptModel();
    const QnControlInfo* model = GetModel(0);
    if (model == nullptr)
        return false;
    // The first entry differs from the rest: its key is the width range and its value the height
    // range, both as "min max". The others are a fixed name with its value.
    if (sheetInfo != nullptr) {
        *sheetInfo = MakeSDMKeyValueList(
            {KeyValue(RangeText(*model, model->GetCustomPageSizeWidthKey()),
                      RangeText(*model, model->GetCustomPageSizeHeightKey())),
             KeyValue(L"kWidthOffset", model->GetCustomWidthOffset()),
             KeyValue(L"kHeightOffset", model->GetCustomHeightOffset()),
             KeyValue(L"kOrientation", model->GetCustomOrientation()),
             KeyValue(L"HWMargins", model->GetHWMargins())},
            /*valuesNull=*/false);
    }
    if (paperSizes == nullptr && imageableAreas == nullptr)
        return true;
    std::vector<CStdStr<wchar_t>> keys;
    model->GetControlOptionKeys(L"*PageSize", keys);
    std::vector<KeyValue> sizes, areas;
    for (const CStdStr<wchar_t>& key : keys) {
        // Set to zero for each option, so that no measure of the previous paper size can carry
        // over.
        int32_t width = 0, height = 0, left = 0, bottom = 0, right = 0, top = 0;
        model->GetPaperSizeDimension(key, width, height, L"Point");
        model->GetImageableAreaEx(key, left, bottom, right, top, L"Point");
        // 61200 by 79200 becomes "612.0 792.0". Both lists use the option key and the same order,
        // so their entries match by position as well.
        sizes.emplace_back(key, Points({width, height}));
        areas.emplace_back(key, Points({left, bottom, right, top}));
    }
    if (paperSizes != nullptr)
        *paperSizes = MakeSDMKeyValueList(sizes, /*valuesNull=*/false);
    if (imageableAreas != nullptr)
        *imageableAreas = MakeSDMKeyValueList(areas, /*valuesNull=*/false);
    return true;
}
