#pragma once

#include "JPBridgeApi.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A stand-in for the module functions the host bridges call: it records each call by name
// ("SDMInitialize", "JP1_1OpenUI", ...), answers from the script below and hands out blocks it
// releases itself. Installed for its lifetime; one at a time.
class RecordingBridgeApi
{
public:
    using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;
    struct ModuleJob
    {
        std::wstring id;
        Pairs settings;
    };
    struct OpenedWindow
    {
        JPUIInfo info;
        int32_t scope;
        void* parent;
        bool isMixedMedia;
        bool kind;
    };

    RecordingBridgeApi();
    ~RecordingBridgeApi();

    // Script.
    int32_t initializeResult = 0;
    void* sdmHandle = reinterpret_cast<void*>(0x5D);
    bool handOutSdmHandle = true;
    uint32_t beginResult = 0;
    int32_t serverHandle = 3;
    int notReadyPolls = 0;                      // JP1_1IsServerReady answers 0 this often first
    std::map<std::string, Pairs> serverJobs;    // SDMGetJobProperties by job id
    std::map<std::string, int32_t> fetchErrors; // SDMGetJobProperties failures by job id
    std::vector<int32_t> saveResults;           // SDMSaveJobProperties answers in call order
    JPRETURN_CODE returnCode = 0;
    std::function<void()> whileWindowOpen; // runs inside JP1_1OpenUI, before it answers
    std::vector<ModuleJob> moduleJobs;     // JP1_1GetJobCount / JP1_1GetJobKeyValues
    std::vector<std::wstring> moduleLockedKeys;
    std::function<void(SDMNBTicket*)> onInitialize; // runs inside SDMInitialize with the ticket

    // Record.
    std::vector<std::string> calls;
    SDMSettings settings{};
    SDMFuncList* table = nullptr;
    SDMNBTicket* ticket = nullptr;
    std::vector<Pairs> jobsHandedOver; // JP1_1SetJobKeyValues; a null list as one "(defaults)"
    std::vector<std::wstring> lockedKeysHandedOver;
    std::vector<OpenedWindow> windows;
    std::vector<std::string> fetchedIds;
    std::vector<std::pair<std::wstring, Pairs>> saved;
    int readyPolls = 0;

    // Blocks handed out and not yet released.
    std::size_t OpenBlocks() const { return m_blocks.size(); }
    // The installed table, for a test that puts module functions in place of recorded ones.
    JPBridgeApi& Table() { return m_api; }

    static RecordingBridgeApi& Current();

    SDMKeyValueList* HandOut(const Pairs& pairs);
    wchar_t* HandOut(const std::wstring& text);
    void Release(void* block);
    static Pairs Read(const SDMKeyValueList* list);

private:
    JPBridgeApi m_api;
    std::map<void*, std::function<void()>> m_blocks;
};
