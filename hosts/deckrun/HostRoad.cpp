#include "HostRoad.h"

#include "PropDeckLibrary.h"
#include "SampleHost.h"
#include "SampleJobs.h"

#include "StrFmt.h"

#include <chrono>
#include <cwctype>
#include <ostream>
#include <thread>
#include <vector>

namespace {

constexpr std::chrono::milliseconds PollInterval{10};
constexpr int MaxPolls = 6000; // one minute

std::string Utf8(const wchar_t* text)
{
    return text != nullptr ? StrFmt::String2string(text, false) : "(none)";
}

bool IsPasswordKey(std::wstring key)
{
    for (wchar_t& c : key)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return key.find(L"password") != std::wstring::npos;
}

// A host-side list over texts the caller keeps alive.
class HostList
{
public:
    explicit HostList(const SampleJobs::Pairs& pairs)
    {
        for (const auto& [key, value] : pairs)
            m_entries.push_back({const_cast<wchar_t*>(key.c_str()),
                                 const_cast<wchar_t*>(value.c_str())});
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
    HostRoad(const PropDeckApi& api, std::ostream& out) : m_api(api), m_out(out) {}

    int Run(SampleHost& host, const SampleJobs& jobs);

private:
    bool WaitUntilReady(void* handle);
    void AddJobs(void* handle, const SampleJobs& jobs);
    void PrintJobs(void* handle);
    void PrintList(const char* title, SDMKeyValueList* list, bool keysOnly);
    template <typename Block> void GiveBack(Block*& block);

    const PropDeckApi& m_api;
    std::ostream& m_out;
    int m_received = 0;
    int m_givenBack = 0;
};

int HostRoad::Run(SampleHost& host, const SampleJobs& jobs)
{
    void* handle = nullptr;
    const uint32_t begun = m_api.beginSession(host.Table(), &handle);
    m_out << "JP1_1BeginSession: " << (begun == 0 ? "server handle " : "refused, handle ")
          << reinterpret_cast<intptr_t>(handle) << '\n';
    if (begun != 0)
        return 1;
    if (!WaitUntilReady(handle)) {
        m_api.endSession(handle);
        m_api.dllEnd();
        return 1;
    }

    const JPUIInfo info{"deckrun", "", 0x2000};
    int32_t uiSession = -1;
    const uint32_t uiBegun = m_api.beginUISession(handle, &info, 1, &uiSession);
    m_out << "JP1_1BeginUISession (scope 1, millimetres): "
          << (uiBegun == 0 ? "UI session " + std::to_string(uiSession)
                           : std::string("refused (the server's data or models are not there)"))
          << '\n';

    AddJobs(handle, jobs);
    PrintJobs(handle);

    if (uiBegun == 0) {
        m_api.deleteUISession(uiSession);
        m_out << "JP1_1DeleteUISession " << uiSession << '\n';
    }
    m_api.endUISession(handle);
    m_api.endSession(handle);
    m_api.dllEnd();
    m_out << "JP1_1EndUISession, JP1_1EndSession, JP1_1DllEnd\n";

    m_out << "Blocks: " << m_received << " from the module, " << m_givenBack
          << " given back through JP1_1Free; " << host.OutstandingBlocks()
          << " of the host's still with the module\n";
    m_out << "Host slots called:";
    const char* separator = " ";
    for (const auto& [slot, count] : host.Calls()) {
        m_out << separator << slot << " x" << count;
        separator = ", ";
    }
    m_out << '\n';
    return 0;
}

bool HostRoad::WaitUntilReady(void* handle)
{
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
        m_api.setJobKeyValues(handle, HostList(job).Get());
        m_out << "JP1_1SetJobKeyValues: " << job.size() << " attributes and settings\n";
    }
    SampleJobs::Pairs locked;
    for (const std::wstring& key : jobs.lockedKeys)
        locked.emplace_back(key, L"");
    m_api.setJobLockedKeys(handle, HostList(locked).Get());
    m_out << "JP1_1SetJobLockedKeys: " << locked.size() << " keys\n";
}

void HostRoad::PrintJobs(void* handle)
{
    int32_t count = 0;
    m_api.getJobCount(handle, &count);
    m_out << "JP1_1GetJobCount: " << count << '\n';
    for (int32_t job = 0; job < count; ++job) {
        wchar_t* id = nullptr;
        SDMKeyValueList* settings = nullptr;
        m_api.getJobKeyValues(handle, job, &id, &settings);
        m_out << "Job " << job << ", id " << Utf8(id) << '\n';
        PrintList("Settings", settings, false);
        GiveBack(id);
        GiveBack(settings);
    }
    SDMKeyValueList* locked = nullptr;
    m_api.getJobLockedKeys(handle, &locked);
    PrintList("Locked keys", locked, true);
    GiveBack(locked);
    SDMKeyValueList* watermarks = nullptr;
    m_api.getWatermarks(handle, &watermarks);
    PrintList("Watermarks", watermarks, false);
    GiveBack(watermarks);
}

void HostRoad::PrintList(const char* title, SDMKeyValueList* list, bool keysOnly)
{
    m_out << "  " << title << ':';
    if (list == nullptr || list->nCount == 0 || list->pKeyValues == nullptr) {
        m_out << " (none)\n";
        return;
    }
    m_out << '\n';
    for (int32_t i = 0; i < list->nCount; ++i) {
        const SDMKeyValue& entry = list->pKeyValues[i];
        m_out << "    " << Utf8(entry.szKey);
        if (!keysOnly) {
            const bool hidden = entry.szKey != nullptr && IsPasswordKey(entry.szKey);
            m_out << " = " << (hidden ? "(not shown)" : Utf8(entry.szValue));
        }
        m_out << '\n';
    }
}

template <typename Block> void HostRoad::GiveBack(Block*& block)
{
    if (block == nullptr)
        return;
    ++m_received;
    void* handedOut = block;
    m_api.free(&handedOut);
    if (handedOut == nullptr)
        ++m_givenBack;
    block = nullptr;
}

} // namespace

int RunHostRoad(const PropDeckApi& api, SampleHost& host, const SampleJobs& jobs,
                std::ostream& out)
{
    return HostRoad(api, out).Run(host, jobs);
}
