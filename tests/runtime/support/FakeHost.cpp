#include "FakeHost.h"

#include "SDMHeap.h"
#include "StrFmt.h"

#include <algorithm>
#include <cstring>

namespace {

// Slot 17 has no host handle: the blocks a host handed out are found by address.
struct HandedOut
{
    std::mutex mutex;
    std::map<void*, FakeHost*> blocks; // guarded by mutex
};

HandedOut& Blocks()
{
    static HandedOut handedOut;
    return handedOut;
}

} // namespace

FakeHost::FakeHost(Scenario scenario) : m_scenario(std::move(scenario))
{
    m_table.pDataHandle = this;
    m_table.sdmFuncPtrGetServerData = GetServerData;
    if (m_scenario.withFeatureSlots) {
        m_table.sdmFuncPtrIsServerFeatureSupported = IsServerFeatureSupported;
        m_table.sdmFuncPtrGetServerFeatureValue = GetServerFeatureValue;
    }
    m_table.sdmFuncPtrRegisterServerDataCallback = RegisterServerDataCallback;
    m_table.sdmFuncPtrFree = Free;
}

FakeHost::~FakeHost()
{
    HandedOut& handedOut = Blocks();
    std::lock_guard<std::mutex> lock(handedOut.mutex);
    for (auto block = handedOut.blocks.begin(); block != handedOut.blocks.end();) {
        if (block->second == this) {
            SDMFree(block->first);
            block = handedOut.blocks.erase(block);
        } else {
            ++block;
        }
    }
}

std::vector<std::string> FakeHost::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

bool FakeHost::WasCalled(const std::string& call) const
{
    const std::vector<std::string> calls = Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

void FakeHost::HoldServerData()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holdServerData = true;
}

void FakeHost::WaitForServerDataCall()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_inServerData; });
}

void FakeHost::ReleaseServerData()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holdServerData = false;
    }
    m_changed.notify_all();
}

SDMServerDataCallback FakeHost::Callback() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_callback;
}

void* FakeHost::CallbackUserData() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_callbackUserData;
}

int FakeHost::OutstandingBlocks() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_outstanding;
}

void FakeHost::Record(std::string call)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(std::move(call));
}

wchar_t* FakeHost::HandOut(const std::wstring& text)
{
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    auto* block = static_cast<wchar_t*>(SDMAlloc(bytes, sdmMemPlain));
    std::memcpy(block, text.c_str(), bytes);
    {
        HandedOut& handedOut = Blocks();
        std::lock_guard<std::mutex> lock(handedOut.mutex);
        handedOut.blocks.emplace(block, this);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_outstanding;
    return block;
}

int32_t FakeHost::GetServerData(void* handle, wchar_t** text)
{
    FakeHost& host = Of(handle);
    host.Record("GetServerData");
    {
        std::unique_lock<std::mutex> lock(host.m_mutex);
        host.m_inServerData = true;
        host.m_changed.notify_all();
        host.m_changed.wait(lock, [&host] { return !host.m_holdServerData; });
    }
    if (host.m_scenario.noServerData)
        return 6107;
    *text = host.HandOut(host.m_scenario.serverData);
    return 0;
}

int32_t FakeHost::IsServerFeatureSupported(void* handle, const wchar_t* feature)
{
    FakeHost& host = Of(handle);
    host.Record("IsServerFeatureSupported " + StrFmt::String2string(feature, false));
    return host.m_scenario.features.count(feature) != 0 ? 1 : 0;
}

int32_t FakeHost::GetServerFeatureValue(void* handle, const wchar_t* feature, wchar_t** value)
{
    FakeHost& host = Of(handle);
    host.Record("GetServerFeatureValue " + StrFmt::String2string(feature, false));
    auto found = host.m_scenario.features.find(feature);
    if (found == host.m_scenario.features.end() || !found->second)
        return 0;
    *value = host.HandOut(*found->second);
    return 1;
}

int32_t FakeHost::RegisterServerDataCallback(void* handle, SDMServerDataCallback callback,
                                             void* userData)
{
    FakeHost& host = Of(handle);
    host.Record(callback != nullptr ? "RegisterServerDataCallback" : "UnregisterServerDataCallback");
    std::lock_guard<std::mutex> lock(host.m_mutex);
    host.m_callback = callback;
    host.m_callbackUserData = userData;
    return 0;
}

int32_t FakeHost::Free(void** block)
{
    if (block == nullptr || *block == nullptr)
        return 7100;
    FakeHost* host = nullptr;
    {
        HandedOut& handedOut = Blocks();
        std::lock_guard<std::mutex> lock(handedOut.mutex);
        auto found = handedOut.blocks.find(*block);
        if (found != handedOut.blocks.end()) {
            host = found->second;
            handedOut.blocks.erase(found);
        }
    }
    SDMFree(*block);
    *block = nullptr;
    if (host != nullptr) {
        std::lock_guard<std::mutex> lock(host->m_mutex);
        --host->m_outstanding;
    }
    return 0;
}

std::wstring ServerDocument(const std::vector<std::wstring>& ppdFiles, const std::wstring& locale,
                            const std::wstring& user, const std::wstring& scope,
                            const std::vector<std::wstring>& pddFiles)
{
    std::wstring document = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<SDMData>\n"
                            L"  <Configuration locale=\"" + locale + L"\" server=\"srv\" "
                            L"username=\"" + user + L"\" ControlScope=\"" + scope + L"\"";
    for (std::size_t i = 0; i < ppdFiles.size(); ++i)
        document += L" ppdLocation" + std::to_wstring(i) + L"=\"" + ppdFiles[i] + L"\"";
    for (std::size_t i = 0; i < pddFiles.size(); ++i)
        document += L" pddLocation" + std::to_wstring(i) + L"=\"" + pddFiles[i] + L"\"";
    document += L"/>\n";
    for (std::size_t i = 0; i < ppdFiles.size(); ++i) {
        document += L"  <Device deviceName=\"Device " + std::to_wstring(i) + L"\" deviceID=\"" +
                    std::to_wstring(i + 1) + L"\">\n    <PPDDefaults>\n"
                    L"      <DefaultKeyValue key=\"*PageSize\" value=\"A4\"/>\n"
                    L"      <DefaultKeyValue key=\"*QnCustomPageSizeUnits\" value=\"Point\"/>\n"
                    L"    </PPDDefaults>\n  </Device>\n";
    }
    return document + L"</SDMData>\n";
}
