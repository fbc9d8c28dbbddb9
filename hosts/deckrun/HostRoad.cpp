/*
 * Plays a printing host against the module's function table and writes the steps to a stream. Run
 * is the script: it opens a server session, polls until it is ready, hands the jobs in, checks
 * that they survive a UI session, saves a setting through the constraint check, and opens the
 * window on a copy of the jobs with the saved settings laid over it. Texts travel to the module
 * through HostList, which only borrows them. Blocks from the module are copied or printed first
 * and then go through GiveBack, whose two counters feed the closing line.
 */
#include "HostRoad.h"

#include "PropDeckLibrary.h"
#include "SampleHost.h"
#include "SampleJobs.h"

#include "StrFmt.h"

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::chrono::milliseconds PollInterval{10};
// 6000 polls with 10 ms of sleep after each make 60 s, plus the time the calls take; the message
// in WaitUntilReady names the minute too, so keep them in step.
constexpr int MaxPolls = 6000; // one minute

// A null text prints as "(none)", while an empty one stays empty, so the output tells the two
// apart.
std::string Utf8(const wchar_t* text)
{
    return text != nullptr ? StrFmt::String2string(text, false) : "(none)";
}

// Works on its own lowered copy and matches anywhere in the key, so "*JobPassword" counts as well
// as "password"; PrintList relies on this to hide values.
bool IsPasswordKey(std::wstring key)
{
    for (wchar_t& c : key)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return key.find(L"password") != std::wstring::npos;
}

// Hosts and the module write keys with or without their leading '*'.
std::wstring BareKey(const wchar_t* key)
{
    // Null counts as an empty key, and just one star is dropped: "*Duplex" gives "Duplex",
    // "**Duplex" gives "*Duplex".
    const std::wstring text = key != nullptr ? key : L"";
    return !text.empty() && text[0] == L'*' ? text.substr(1) : text;
}

// The host's job with that "ID"; null when it has none.
SampleJobs::Pairs* FindJob(SampleJobs& jobs, const std::wstring& id)
{
    // The first job with the id wins. The key must be exactly "ID", without a star, and the
    // pointer returned lies inside jobs.jobs, so it goes stale once that vector grows or shrinks.
    for (SampleJobs::Pairs& pairs : jobs.jobs) {
        for (const auto& [key, value] : pairs) {
            if (key == L"ID" && value == id)
                return &pairs;
        }
    }
    return nullptr;
}

// Each pair of the list replaces the value of the host's pair of its key, or is appended.
void LaySettingsOver(SampleJobs::Pairs& pairs, const SDMKeyValueList* list)
{
    // A null list has no entries here, so the caller need not check. With a host pair "*Duplex" =
    // "None" and an entry "Duplex" = "DuplexTumble", the host keeps its spelling "*Duplex" and
    // takes the new value.
    for (int32_t i = 0; list != nullptr && i < list->nCount; ++i) {
        const SDMKeyValue& entry = list->pKeyValues[i];
        const std::wstring key = BareKey(entry.szKey);
        // A null value becomes an empty text, so such an entry blanks the host's value rather than
        // removing the pair.
        const std::wstring value = entry.szValue != nullptr ? entry.szValue : L"";
        const auto same = std::find_if(pairs.begin(), pairs.end(), [&key](const auto& pair) {
            return BareKey(pair.first.c_str()) == key;
        });
        // The search also sees pairs appended earlier in this loop, so when the list repeats a new
        // key, the last value stands. Appended keys are stored without their star.
        if (same != pairs.end())
            same->second = value;
        else
            pairs.emplace_back(key, value);
    }
}

// The keys, or the values, of a list the module handed out.
std::vector<std::wstring> Texts(const SDMKeyValueList* list, bool keys)
{
    // The texts are copied, so the caller can give the list back right afterwards. Null texts are
    // skipped, which can make the result shorter than nCount.
    std::vector<std::wstring> texts;
    for (int32_t i = 0; list != nullptr && i < list->nCount; ++i) {
        const wchar_t* text = keys ? list->pKeyValues[i].szKey : list->pKeyValues[i].szValue;
        if (text != nullptr)
            texts.emplace_back(text);
    }
    return texts;
}

// A host-side list over texts the caller keeps alive.
class HostList
{
public:
    explicit HostList(const SampleJobs::Pairs& pairs)
    {
        // The entries point straight into the strings of `pairs`; the casts are there because
        // SDMKeyValue holds non-const pointers. Changing or destroying `pairs` while the list is
        // in use would leave them dangling.
        for (const auto& [key, value] : pairs)
            m_entries.push_back({const_cast<wchar_t*>(key.c_str()),
                                 const_cast<wchar_t*>(value.c_str())});
        // Taken only after the last push_back, since a growing vector moves its entries and would
        // invalidate data().
        m_list = {m_entries.data(), static_cast<int32_t>(m_entries.size())};
    }
    const SDMKeyValueList* Get() const { return &m_list; }

private:
    std::vector<SDMKeyValue> m_entries;
    SDMKeyValueList m_list{};
};

// Prints, takes back and counts the blocks the module hands out.
class HostRoad
{
public:
    HostRoad(const PropDeckApi& api, bool withWindow, std::ostream& out)
        : m_api(api), m_withWindow(withWindow), m_out(out)
    {}

    // `host` is the provider of the table when it is deckrun's own, for the report; else null.
    int Run(SDMFuncList* table, const SampleJobs& jobs, const SampleHost* host);

private:
    bool WaitUntilReady(void* handle);
    void AddJobs(void* handle, const SampleJobs& jobs);
    void PrintHostReport(const SampleHost& host);
    // Asks, for every job, whether two-sided short-edge printing is constrained.
    void AskConstraints(void* handle);
    // Sets a pair through the constraint check with the window, which saves the jobs.
    void SetWithoutWindow(void* handle);
    // Takes back what a UI session saved into the jobs: their settings laid over the host's own
    // (a window that saves changed settings only hands back just those), the locked keys and the
    // watermarks as the module holds them.
    void TakeSavedJobs(void* handle, SampleJobs& jobs);
    // The lists a host reads back (every block given back), printed or as text.
    std::string PrintJobs(void* handle);
    std::string ListsText(void* handle);
    // The locked keys and watermarks, which the host reads for the first job.
    void PrintFirstJobsLists(std::ostream& out, void* handle);
    static void PrintList(std::ostream& out, const char* title, SDMKeyValueList* list,
                          bool keysOnly);
    template <typename Block> void GiveBack(Block*& block);

    // How the window of JP1_1OpenUI ended, from its return code.
    const char* WindowEnd(JPRETURN_CODE returnCode) const;

    const PropDeckApi& m_api;
    const bool m_withWindow;
    std::ostream& m_out;
    // Counts non-null blocks taken from the module; m_givenBack counts those whose pointer
    // JP1_1Free set to null, so equal numbers mean that every block was acknowledged.
    int m_received = 0;
    int m_givenBack = 0;
};

int HostRoad::Run(SDMFuncList* table, const SampleJobs& jobs, const SampleHost* host)
{
    void* handle = nullptr;
    const uint32_t begun = m_api.beginSession(table, &handle);
    m_out << "JP1_1BeginSession: " << (begun == 0 ? "server handle " : "refused, handle ")
          << reinterpret_cast<intptr_t>(handle) << '\n';
    // A refused session ends the run at once, without the ending calls; a session that began but
    // never became ready is still ended below.
    if (begun != 0)
        return 1;
    if (!WaitUntilReady(handle)) {
        m_api.endSession(handle);
        m_api.dllEnd();
        return 1;
    }

    AddJobs(handle, jobs);
    m_out << "\nThe jobs as handed in:\n";
    // Kept as the reference text that the jobs are compared with after the UI session is deleted.
    const std::string handedIn = PrintJobs(handle);
    AskConstraints(handle);

    const JPUIInfo info{"deckrun", "", 0x2000};
    int32_t uiSession = -1;
    const uint32_t uiBegun = m_api.beginUISession(handle, &info, 1, &uiSession);
    m_out << "\nJP1_1BeginUISession (scope 1, millimetres): "
          << (uiBegun == 0 ? "UI session " + std::to_string(uiSession)
                           : std::string("refused (the server's data or models are not there)"))
          << '\n';
    if (uiBegun == 0) {
        // Starts at -1, so a call that leaves the count alone shows up as -1 rather than as zero
        // jobs.
        int32_t count = -1;
        m_api.getJobCount(handle, &count);
        m_out << "JP1_1GetJobCount while the UI session holds the jobs: " << count << '\n';
        m_api.deleteUISession(uiSession);
        // Compares the printed text, covering count, ids, settings, locked keys and watermarks;
        // password values take no part, because both texts hold "(not shown)" for them.
        m_out << "JP1_1DeleteUISession " << uiSession << ": the jobs are back, "
              << (ListsText(handle) == handedIn ? "unchanged" : "changed") << '\n';
    }

    // Every UI session takes the jobs the host hands in: the window opens on the host's jobs
    // with the saved settings, not on the changes alone.
    SampleJobs current = jobs;
    // The save has to come first, then the reading back into `current`, then the handing in; the
    // caller's `jobs` stays as it was throughout.
    SetWithoutWindow(handle);
    TakeSavedJobs(handle, current);
    m_out << "\nThe jobs handed in again, the saved settings laid over the host's own:\n";
    AddJobs(handle, current);
    PrintJobs(handle);
    // Not a code WindowEnd knows, so if the module reports success without writing one, the
    // default text appears.
    JPRETURN_CODE returnCode = -1;
    const uint32_t opened = m_api.openUI(handle, &info, 1, nullptr, &returnCode);
    m_out << "JP1_1OpenUI (scope 1): "
          << (opened == 0 ? "return code " + std::to_string(returnCode) + WindowEnd(returnCode)
                          : std::string("refused"))
          << '\n';

    m_api.endUISession(handle);
    m_api.endSession(handle);
    m_api.dllEnd();
    m_out << "JP1_1EndUISession, JP1_1EndSession, JP1_1DllEnd\n";

    // The line is left open: PrintHostReport continues it with "; " and the host's own count, and
    // without a host a plain newline closes it.
    m_out << "Blocks: " << m_received << " from the module, " << m_givenBack
          << " given back through JP1_1Free";
    if (host == nullptr) {
        m_out << '\n';
        return 0;
    }
    PrintHostReport(*host);
    return 0;
}

const char* HostRoad::WindowEnd(JPRETURN_CODE returnCode) const
{
    // Only code 1 depends on m_withWindow: without a display it means that nobody could accept the
    // window, not that a user cancelled it.
    switch (returnCode) {
    case 0:
        return " (the window was accepted: the jobs' settings saved)";
    case 1:
        return m_withWindow ? " (the window was cancelled or closed: nothing saved)"
                            : " (no window here to accept it)";
    case 2:
        return " (the jobs were printed from the window)";
    default:
        return " (not a return code the module gives)";
    }
}

void HostRoad::PrintHostReport(const SampleHost& host)
{
    m_out << "; " << host.OutstandingBlocks() << " of the host's still with the module\n";
    m_out << "Host slots called:";
    const char* separator = " ";
    for (const auto& [slot, count] : host.Calls()) {
        m_out << separator << slot << " x" << count;
        separator = ", ";
    }
    m_out << '\n';
}

void HostRoad::AskConstraints(void* handle)
{
    int32_t count = 0;
    m_api.getJobCount(handle, &count);
    // Local arrays rather than literals, because SDMKeyValue takes non-const pointers; they
    // outlive the loop that passes the pair.
    wchar_t key[] = L"Duplex";
    wchar_t value[] = L"DuplexTumble";
    const SDMKeyValue pair{key, value};
    for (int32_t job = 0; job < count; ++job) {
        const uint32_t constrained =
            m_api.isKeyValueConstrained(handle, nullptr, 1, &pair, job, /*showWindow=*/false);
        m_out << "IsKeyValueConstrained Duplex = DuplexTumble, job " << job << ": "
              << (constrained != 0 ? "constrained" : "allowed") << '\n';
    }
}

void HostRoad::SetWithoutWindow(void* handle)
{
    wchar_t key[] = L"MediaType";
    wchar_t value[] = L"Gloss";
    const SDMKeyValue pair{key, value};
    // The result reads the other way round from AskConstraints: with the window flag set, non-zero
    // means the pair was taken, not that it is constrained.
    const uint32_t taken =
        m_api.isKeyValueConstrained(handle, nullptr, 1, &pair, 0, /*showWindow=*/true);
    m_out << "\nIsKeyValueConstrained MediaType = Gloss with the window (none is shown): "
          << (taken != 0 ? "taken, the jobs' changed settings saved" : "refused") << '\n';
    PrintJobs(handle);
}

void HostRoad::TakeSavedJobs(void* handle, SampleJobs& jobs)
{
    int32_t count = 0;
    m_api.getJobCount(handle, &count);
    for (int32_t job = 0; job < count; ++job) {
        wchar_t* id = nullptr;
        SDMKeyValueList* settings = nullptr;
        m_api.getJobKeyValues(handle, job, &id, &settings);
        // Jobs are matched by id, not by index, so the host's order may differ from the module's.
        // Settings of an id the host does not know are dropped, yet both blocks are still given
        // back.
        if (SampleJobs::Pairs* pairs = FindJob(jobs, id != nullptr ? id : L""))
            LaySettingsOver(*pairs, settings);
        GiveBack(id);
        GiveBack(settings);
    }
    SDMKeyValueList* locked = nullptr;
    m_api.getJobLockedKeys(handle, &locked);
    // Replaces the host's keys outright instead of merging them, so a null or empty list from the
    // module leaves none.
    jobs.lockedKeys = Texts(locked, /*keys=*/true);
    GiveBack(locked);
    SDMKeyValueList* watermarks = nullptr;
    m_api.getWatermarks(handle, &watermarks);
    // Watermarks travel in the value of a pair and locked keys in the key, the same layout AddJobs
    // builds.
    jobs.watermarks = Texts(watermarks, /*keys=*/false);
    GiveBack(watermarks);
}

bool HostRoad::WaitUntilReady(void* handle)
{
    // Asks before it sleeps, so a session that is ready at once costs no delay.
    for (int poll = 0; poll < MaxPolls; ++poll) {
        if (m_api.isServerReady(handle) != 0) {
            m_out << "JP1_1IsServerReady: ready\n";
            return true;
        }
        std::this_thread::sleep_for(PollInterval);
    }
    m_out << "JP1_1IsServerReady: still loading after a minute; giving up\n";
    return false;
}

void HostRoad::AddJobs(void* handle, const SampleJobs& jobs)
{
    for (const SampleJobs::Pairs& job : jobs.jobs) {
        // The temporary HostList lives until this statement ends, so its pointers are good for the
        // duration of the call.
        m_api.setJobKeyValues(handle, HostList(job).Get());
        m_out << "JP1_1SetJobKeyValues: " << job.size() << " attributes and settings\n";
    }
    SampleJobs::Pairs locked;
    for (const std::wstring& key : jobs.lockedKeys)
        locked.emplace_back(key, L"");
    // Called even when there are no locked keys, with a list whose nCount is 0; the watermarks
    // below go the same way.
    m_api.setJobLockedKeys(handle, HostList(locked).Get());
    m_out << "JP1_1SetJobLockedKeys: " << locked.size() << " keys\n";
    SampleJobs::Pairs watermarks;
    for (const std::wstring& watermark : jobs.watermarks)
        watermarks.emplace_back(L"", watermark);
    m_api.setWatermarks(handle, HostList(watermarks).Get());
    m_out << "JP1_1SetWatermarks: " << watermarks.size() << " watermarks\n";
}

std::string HostRoad::PrintJobs(void* handle)
{
    const std::string lists = ListsText(handle);
    m_out << lists;
    return lists;
}

std::string HostRoad::ListsText(void* handle)
{
    // Collected as text instead of going straight to m_out, so Run can compare two readings
    // without printing the second. Each call takes fresh blocks and raises the counters: with two
    // jobs up to 2 x 2 + 2 = 6.
    std::ostringstream out;
    int32_t count = 0;
    m_api.getJobCount(handle, &count);
    out << "JP1_1GetJobCount: " << count << '\n';
    for (int32_t job = 0; job < count; ++job) {
        wchar_t* id = nullptr;
        SDMKeyValueList* settings = nullptr;
        m_api.getJobKeyValues(handle, job, &id, &settings);
        out << "Job " << job << ", id " << Utf8(id) << '\n';
        PrintList(out, "Settings", settings, false);
        GiveBack(id);
        GiveBack(settings);
        // The host reads the locked keys and watermarks of the first job only.
        if (job == 0)
            PrintFirstJobsLists(out, handle);
    }
    return out.str();
}

void HostRoad::PrintFirstJobsLists(std::ostream& out, void* handle)
{
    SDMKeyValueList* locked = nullptr;
    m_api.getJobLockedKeys(handle, &locked);
    PrintList(out, "Locked keys", locked, true);
    GiveBack(locked);
    SDMKeyValueList* watermarks = nullptr;
    m_api.getWatermarks(handle, &watermarks);
    PrintList(out, "Watermarks", watermarks, false);
    GiveBack(watermarks);
}

void HostRoad::PrintList(std::ostream& out, const char* title, SDMKeyValueList* list,
                         bool keysOnly)
{
    out << "  " << title << ':';
    // Checked before the loop, so a missing or empty list still gets its title, followed by
    // "(none)".
    if (list == nullptr || list->nCount == 0 || list->pKeyValues == nullptr) {
        out << " (none)\n";
        return;
    }
    out << '\n';
    for (int32_t i = 0; i < list->nCount; ++i) {
        const SDMKeyValue& entry = list->pKeyValues[i];
        out << "    " << Utf8(entry.szKey);
        if (!keysOnly) {
            // The null check comes first because IsPasswordKey takes a std::wstring, which must
            // not be built from a null pointer.
            const bool hidden = entry.szKey != nullptr && IsPasswordKey(entry.szKey);
            out << " = " << (hidden ? "(not shown)" : Utf8(entry.szValue));
        }
        out << '\n';
    }
}

template <typename Block> void HostRoad::GiveBack(Block*& block)
{
    if (block == nullptr)
        return;
    ++m_received;
    // JP1_1Free takes the address of a void pointer, and a typed pointer's address does not
    // convert to that, hence the copy. Whether it comes back null is what m_givenBack records.
    void* handedOut = block;
    m_api.free(&handedOut);
    if (handedOut == nullptr)
        ++m_givenBack;
    // Cleared whatever the module did with the copy, so a second GiveBack on the same variable
    // does nothing.
    block = nullptr;
}

} // namespace

int RunHostRoad(const PropDeckApi& api, SampleHost& host, const SampleJobs& jobs, bool withWindow,
                std::ostream& out)
{
    return HostRoad(api, withWindow, out).Run(host.Table(), jobs, &host);
}

int RunHostRoad(const PropDeckApi& api, SDMFuncList* table, const SampleJobs& jobs,
                bool withWindow, std::ostream& out)
{
    return HostRoad(api, withWindow, out).Run(table, jobs, nullptr);
}
