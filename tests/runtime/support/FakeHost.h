#pragma once

#include "propdeck.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A host for the runtime's tests: fills a callback table from a scenario held in memory and
// records every slot call it receives ("GetServerData", "IsServerFeatureSupported KT1_TRAPPING",
// ...). Slots run on loader threads as well as on the test's thread, so the host locks.
class FakeHost
{
public:
    struct Scenario
    {
        std::wstring serverData;  // what slot 2 hands out
        bool noServerData = false; // slot 2 hands out no text
        // Features the server has, with the value slot 10 reports (none: no value).
        std::map<std::wstring, std::optional<std::wstring>> features;
        bool withFeatureSlots = true; // slots 9 and 10
        // Slot 3: the server's defaults by keyword without '*'; "*" stands for "the PPD's".
        std::map<std::wstring, std::wstring> ppdDefaults;
        bool withDefaultsSlot = false;
        // Slot 7: font families in list order, each with its fonts.
        std::vector<std::pair<std::wstring, std::vector<std::wstring>>> fonts;
        struct Tray
        {
            std::wstring name, media;
            int32_t level, known;
            bool bypass;
        };
        std::vector<Tray> trays; // slot 20
        struct Toner
        {
            std::wstring name;
            int32_t level, known;
        };
        std::vector<Toner> toners; // slot 21
        // Slot 18 pushes this document through the registered callback (when not empty).
        std::wstring pushOnUpdate;
        std::wstring looseleafDocument; // slot 23 (empty: no text)
        std::wstring tintwellDocument;  // slot 24 (empty: no text)
        // Slot 8: the device-link profile of each (source value, destination value) pair; a
        // pair the table lacks has none (the slot fails). Without a table every pair has
        // "<source value>-<destination value>".
        std::optional<std::map<std::pair<std::wstring, std::wstring>, std::wstring>> deviceLinks;
        std::map<int32_t, std::wstring> serverInfo; // slot 26
        int32_t previewPages = 0;                   // slot 12
        // Slot 11 with page images: a page listed here is written as a JPEG (the JPEG handler
        // must be registered) after its delay, unless it fails; a page not listed fails. Without
        // any, slot 11 writes nothing and answers the page number as the angle.
        struct PreviewPage
        {
            std::chrono::milliseconds delay{0};
            bool fails = false;
            // The angle (0, 90, 180, 270) by which the written image must be turned clockwise:
            // the file holds the upright page turned that far counter-clockwise.
            int32_t rotation = 0;
            // Runs on the fetching thread before the slot answers (a server fetch whose result
            // the server-data layer hands to the GUI thread first).
            std::function<void()> during = nullptr;
        };
        std::map<int32_t, PreviewPage> previewImages;
    };

    // The upright page image slot 11 stands for: PreviewPageWidth by PreviewPageHeight, white
    // with a red square of PreviewMarkSize in its top left corner.
    static constexpr int PreviewPageWidth = 60;
    static constexpr int PreviewPageHeight = 80;
    static constexpr int PreviewMarkSize = 20;

    explicit FakeHost(Scenario scenario);
    ~FakeHost();

    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    SDMFuncList* Table() { return &m_table; }

    // Writes the upright page image of slot 11 turned `rotation` degrees counter-clockwise, as a
    // JPEG; the JPEG handler must be registered.
    static bool WritePreviewPage(const std::wstring& path, int32_t rotation);

    std::vector<std::string> Calls() const;
    bool WasCalled(const std::string& call) const;

    // Slot 2 waits until ReleaseServerData, so the loader stays busy, or `atMost`: then it
    // records "GetServerData held out" and answers all the same. WaitForServerDataCall returns
    // once the loader is inside slot 2.
    void HoldServerData(std::chrono::milliseconds atMost = std::chrono::hours(1));
    void WaitForServerDataCall();
    void ReleaseServerData();

    // The callback slot 16 last registered (null after an unregistration) and its user data.
    SDMServerDataCallback Callback() const;
    void* CallbackUserData() const;

    // Blocks handed out through the slots and not given back through slot 17.
    int OutstandingBlocks() const;

    // What slot 15 received, one line per call: the job id, then "key=value" per entry.
    std::vector<std::string> SavedJobs() const;

    // What slots 20 and 21 report from now on. Call it on the thread that reads them (the GUI
    // thread), never while a slot runs.
    void SetTraysAndToners(std::vector<Scenario::Tray> trays, std::vector<Scenario::Toner> toners)
    {
        m_scenario.trays = std::move(trays);
        m_scenario.toners = std::move(toners);
    }

private:
    static FakeHost& Of(void* handle) { return *static_cast<FakeHost*>(handle); }
    static int32_t GetServerData(void* handle, wchar_t** text);
    static int32_t IsServerFeatureSupported(void* handle, const wchar_t* feature);
    static int32_t GetServerFeatureValue(void* handle, const wchar_t* feature, wchar_t** value);
    static int32_t RegisterServerDataCallback(void* handle, SDMServerDataCallback callback,
                                              void* userData);
    static int32_t Free(void** block);
    static int32_t GetPPDDefaults(void* handle, uint32_t device, SDMKeyValueList* list);
    static int32_t GetFonts(void* handle, SDMFontInfoArray** fonts);
    static int32_t GetDeviceLinkProfile(void* handle, uint32_t device, SDMKeyValue* source,
                                        SDMKeyValue* destination, wchar_t** profile);
    static int32_t GetThumbnail(void* handle, const wchar_t* jobID, int32_t page,
                                wchar_t** path, int32_t* value);
    static int32_t GetPreviewPagesCount(void* handle, const wchar_t* jobID, int32_t* count);
    static int32_t PrintJob(void* handle, const wchar_t* jobID);
    static int32_t PrintSave(void* handle, const wchar_t* jobID, const SDMKeyValueList* list);
    static int32_t UpdateOpenUIData(void* handle);
    static int32_t GetTrayInfo(void* handle, uint32_t device, SDMTrayInfoArray** trays);
    static int32_t GetTonerInfo(void* handle, uint32_t device, SDMTonerInfoArray** toners);
    static int32_t IsLocalHost(void* handle, const wchar_t* server);
    static int32_t UpdateLooseleafMasters(void* handle, wchar_t** text);
    static int32_t UpdateTintwellOptions(void* handle, int32_t device, wchar_t** text);
    static int32_t GetServerInfo(void* handle, JPSERVERINFO kind, wchar_t** text);

    void Record(std::string call);
    wchar_t* HandOut(const std::wstring& text);
    // A block of the host's, freed through slot 17 (counted) or with its parent.
    void* HandOutBlock(std::size_t bytes, sdmMemType type);
    static wchar_t* NestedText(const std::wstring& text);

    Scenario m_scenario; // changed only by SetTraysAndToners
    SDMFuncList m_table{};
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_calls;  // guarded by m_mutex
    bool m_holdServerData = false;     // guarded by m_mutex
    std::chrono::milliseconds m_holdAtMost{0}; // guarded by m_mutex
    bool m_inServerData = false;       // guarded by m_mutex
    SDMServerDataCallback m_callback = nullptr; // guarded by m_mutex
    void* m_callbackUserData = nullptr;         // guarded by m_mutex
    int m_outstanding = 0;                      // guarded by m_mutex
    std::vector<std::string> m_savedJobs;       // guarded by m_mutex

};

// A scenario whose slot 2 hands out the document, with everything else at its default.
inline FakeHost::Scenario ServingDocument(std::wstring serverData)
{
    FakeHost::Scenario scenario;
    scenario.serverData = std::move(serverData);
    return scenario;
}

// A minimal server-data document naming the given description files (one device each), with
// the session's locale, user name and control scope.
std::wstring ServerDocument(const std::vector<std::wstring>& ppdFiles,
                            const std::wstring& locale = L"en",
                            const std::wstring& user = L"operator",
                            const std::wstring& scope = L"KRD",
                            const std::vector<std::wstring>& pddFiles = {});
