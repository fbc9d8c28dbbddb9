#include "ServerRoad.h"

#include "HostRoad.h"
#include "ModuleMessages.h"
#include "PrintSimProcess.h"
#include "PropDeckLibrary.h"
#include "RecordingTable.h"
#include "SampleJobs.h"
#include "ScenarioServer.h"
#include "ServerDataSummary.h"
#include "ServerDefaults.h"
#include "ServerTimeline.h"
#include "SessionJournal.h"
#include "TemporaryFolder.h"

#include "CSDMData.h"
#include "CSDMDataXMLReader.h"
#include "SDMDocumentResults.h"
#include "StrFmt.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Exit statuses, as main.cpp lists them.
constexpr int CannotUse = 1;
constexpr int DescriptionFileNotLoaded = 3;
constexpr int ServerDidNotStart = 4;
constexpr int ServerDataNotLoaded = 5;
constexpr int TimelineDidNotEnd = 6;
constexpr int ServerEnded = 7;

// Download the description files, load the dynamic options, the installable options with the
// server defaults and the paper catalog. No polling: the road ends long before a refresh.
constexpr uint32_t DataFlags = 0x1 | 0x4 | 0x8 | 0x10;
constexpr int32_t TimeoutSeconds = 30;
constexpr std::chrono::seconds RunLimit{120};
// The run clears the ticket's busy byte right after its completion has returned.
constexpr std::chrono::seconds BusyLimit{5};
constexpr const char* ServerAddress = "127.0.0.1";

std::string Utf8(std::wstring_view text)
{
    return StrFmt::String2string(text, /*keepByteOrderMark=*/false);
}

// Copies `text` with its NUL into a fixed field; false when it does not fit.
template <std::size_t Size> bool CopyToField(const std::string& text, char (&field)[Size])
{
    if (text.size() >= Size)
        return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

// The ticket of the first run. Its completion runs on the run's thread and wakes the host.
class RunTicket
{
public:
    RunTicket()
    {
        m_ticket.pfnCompletion = &Completed;
        m_ticket.pUserData = this;
    }
    RunTicket(const RunTicket&) = delete;
    RunTicket& operator=(const RunTicket&) = delete;

    SDMNBTicket* Get() { return &m_ticket; }

    // True once the run has completed and let go of the ticket.
    bool WaitForEnd()
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_ended.wait_for(lock, RunLimit, [this] { return m_completed; }))
                return false;
        }
        const auto limit = std::chrono::steady_clock::now() + BusyLimit;
        while (__atomic_load_n(&m_ticket.bBusy, __ATOMIC_ACQUIRE) != 0) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    int32_t Progress() const { return __atomic_load_n(&m_ticket.nProgress, __ATOMIC_ACQUIRE); }
    int32_t Result() const { return __atomic_load_n(&m_ticket.nResult, __ATOMIC_ACQUIRE); }

private:
    static void Completed(SDMNBTicket* ticket)
    {
        auto* self = static_cast<RunTicket*>(ticket->pUserData);
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_completed = true;
        }
        self->m_ended.notify_all();
    }

    SDMNBTicket m_ticket{};
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_completed = false; // guarded by m_mutex
};

// One run of the road; owns the server process, the module and the download folder.
class ServerRoad
{
public:
    ServerRoad(std::string scenario, std::string modulePath, bool withWindow, std::string locale)
        : m_scenario(std::move(scenario)), m_modulePath(std::move(modulePath)),
          m_withWindow(withWindow), m_locale(std::move(locale))
    {}

    int Run();

private:
    // Loads the jobs, starts the server, fills the settings and loads the module; the exit
    // status when one of them fails.
    std::optional<int> Prepare();
    std::optional<int> FillSettings();
    // SDMInitialize and the wait for its run; false when the run did not succeed.
    bool Initialize(SDMFuncList& table, void*& handle);
    // Reads slot 2, prints its summary and notes the downloaded files; false when the table
    // hands out no complete document.
    bool ReadServerData(const SDMFuncList& table);
    void PrintJournal();
    void End(void* handle);
    void PrintDownloadsLeft();
    int Fail(int status, const std::string& message);

    const std::string m_scenario;
    const std::string m_modulePath;
    const bool m_withWindow;
    const std::string m_locale;
    std::ostream& m_out = std::cout;
    PrintSimProcess m_server;
    PropDeckLibrary m_module;
    SampleJobs m_jobs;
    TemporaryFolder m_downloads{"deckrun-"};
    SDMSettings m_settings{};
    std::string m_user;
    std::wstring m_firstJob; // the scenario's first job, which the timeline step acts on
    RunTicket m_ticket; // the run may hold it until the session has ended
    // Stands for the session's table once the first run has filled it; the session may push
    // through it until it ends.
    std::optional<RecordingTable> m_recording;
    // From the start of the road, printsimd's start included, to the module's end.
    const std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    std::vector<std::string> m_downloaded; // the description files the document names
    std::size_t m_devices = 0;             // the devices the document lists
};

int ServerRoad::Run()
{
    if (const std::optional<int> failed = Prepare())
        return *failed;
    SDMFuncList table{};
    void* handle = nullptr;
    if (!Initialize(table, handle)) {
        End(handle);
        return ServerDataNotLoaded;
    }
    SDMFuncList& recorded = *m_recording.emplace(table).Table();
    if (!ReadServerData(recorded)) {
        End(handle);
        return ServerDataNotLoaded;
    }
    PrintServerDefaults(recorded, m_devices, m_out);
    if (!m_firstJob.empty()) {
        const TimelineOutcome timeline = RunServerTimeline(recorded, m_server, m_firstJob, m_out);
        if (timeline != TimelineOutcome::Ended) {
            const int status = timeline == TimelineOutcome::ServerEnded
                                   ? Fail(ServerEnded, "the simulated print server ended before "
                                                       "its timeline did")
                                   : Fail(TimelineDidNotEnd,
                                          "the server's timeline did not end within a minute");
            End(handle);
            return status;
        }
    }
    m_out << '\n';
    ModuleMessages messages;
    const int status = RunHostRoad(m_module.Api(), &recorded, m_jobs, m_withWindow, m_out);
    messages.End();
    PrintJournal();
    End(handle);
    const std::vector<std::string> unloaded = messages.UnloadedFiles();
    m_out.flush();
    for (const std::string& problem : unloaded)
        std::cerr << "deckrun: " << problem << '\n';
    return status == 0 && !unloaded.empty() ? DescriptionFileNotLoaded : status;
}

std::optional<int> ServerRoad::Prepare()
{
    std::string error;
    const std::string jobs =
        (std::filesystem::path(m_scenario).parent_path() / "jobs.txt").string();
    if (!m_jobs.Load(jobs, error))
        return Fail(CannotUse, error);
    if (!m_server.Start(DECK_PRINTSIMD, m_scenario, error))
        return Fail(ServerDidNotStart, error);
    m_out << "printsimd: serving " << m_scenario << " on " << ServerAddress << ':'
          << m_server.Port() << '\n';
    // The connection layer takes the server's standard port from here.
    setenv("CONCORD_PORT", std::to_string(m_server.Port()).c_str(), /*overwrite=*/1);
    if (const std::optional<int> failed = FillSettings())
        return failed;
    if (!m_module.Open(m_modulePath, error))
        return Fail(CannotUse, error);
    m_out << "Module: " << m_modulePath << '\n';
    return std::nullopt;
}

std::optional<int> ServerRoad::FillSettings()
{
    ScenarioServer server;
    std::string error;
    if (!server.Load(m_scenario, error))
        return Fail(ServerDidNotStart, error);
    m_user = Utf8(server.user);
    if (!server.jobIds.empty())
        m_firstJob = server.jobIds.front();
    if (!CopyToField(m_user, m_settings.szUser) ||
        !CopyToField(Utf8(server.password), m_settings.szPassword))
        return Fail(ServerDidNotStart, m_scenario + ": the user's name or password is too long");
    if (m_downloads.Path().empty() || !CopyToField(m_downloads.Path(), m_settings.szTmpPath))
        return Fail(CannotUse, "cannot make a folder for the downloads");
    CopyToField(ServerAddress, m_settings.szServer);
    CopyToField(m_locale, m_settings.szLocale);
    CopyToField("UTF8", m_settings.szEncoding);
    m_settings.nDataFlags = DataFlags;
    m_settings.nTimeout = TimeoutSeconds;
    return std::nullopt;
}

bool ServerRoad::Initialize(SDMFuncList& table, void*& handle)
{
    m_out << "\nSDMInitialize: server " << ServerAddress << ", user " << m_user
          << ", data flags 0x" << std::hex << DataFlags << std::dec
          << ", description files downloaded into a private folder\n";
    const int32_t started = m_module.ServerDataApi().initialize(&m_settings, &table, m_ticket.Get(), &handle);
    if (started != 0) {
        Fail(ServerDataNotLoaded, "SDMInitialize refused with " + std::to_string(started));
        return false;
    }
    m_out << "SDMInitialize: 0, the run goes on without the host\n";
    if (!m_ticket.WaitForEnd()) {
        Fail(ServerDataNotLoaded, "the server-data run did not end within two minutes");
        return false;
    }
    m_out << "Completion: progress " << m_ticket.Progress() << ", result " << m_ticket.Result()
          << '\n';
    if (m_ticket.Result() != 0 || m_ticket.Progress() != 100) {
        Fail(ServerDataNotLoaded,
             "the server's data did not load (result " + std::to_string(m_ticket.Result()) + ")");
        return false;
    }
    return true;
}

// The encoding the document's XML declaration names.
std::string DeclaredEncoding(const std::wstring& document)
{
    const std::wstring declaration = document.substr(0, document.find(L"?>"));
    const std::wstring::size_type start = declaration.find(L"encoding=\"");
    if (start == std::wstring::npos)
        return "(none)";
    const std::wstring::size_type first = start + std::wcslen(L"encoding=\"");
    return Utf8(declaration.substr(first, declaration.find(L'"', first) - first));
}

bool ServerRoad::ReadServerData(const SDMFuncList& table)
{
    wchar_t* text = nullptr;
    const int32_t read = table.sdmFuncPtrGetServerData(table.pDataHandle, &text);
    if (read != 0 || text == nullptr) {
        Fail(ServerDataNotLoaded, "slot 2 handed out no document (" + std::to_string(read) + ")");
        return false;
    }
    const std::wstring document(text);
    void* block = text;
    table.sdmFuncPtrFree(&block);
    m_out << "Slot 2: a server-data document of " << document.size()
          << " characters, declared encoding " << DeclaredEncoding(document) << "\n\n";
    CSDMData data;
    if (CSDMDataXMLReader(&data).ReadXML(document) != kSDMDocumentOk) {
        Fail(ServerDataNotLoaded, "slot 2 handed out no complete server-data document");
        return false;
    }
    PrintServerDataSummary(data, m_out);
    m_devices = data.m_devices.size();
    for (const auto* locations : {&data.m_ppdLocations, &data.m_pddLocations}) {
        for (const CStdStr<wchar_t>& location : *locations) {
            if (!location.empty())
                m_downloaded.push_back(Utf8(location));
        }
    }
    return true;
}

void ServerRoad::PrintJournal()
{
    m_out << "\nWhat the module's server-data session received and told its hosts, in order:\n";
    SessionJournal::Instance().Print(m_out);
}

void ServerRoad::End(void* handle)
{
    if (handle != nullptr) {
        m_out << "SDMTerminate: " << m_module.ServerDataApi().terminate(handle);
        PrintDownloadsLeft();
    }
    m_out << "SDMDllEnd: " << m_module.ServerDataApi().dllEnd() << '\n';
    const auto wall = std::chrono::steady_clock::now() - m_started;
    m_out << "Wall time: " << std::chrono::duration_cast<std::chrono::milliseconds>(wall).count()
          << " ms\n";
}

void ServerRoad::PrintDownloadsLeft()
{
    if (m_downloaded.empty()) {
        m_out << '\n';
        return;
    }
    std::size_t left = 0;
    for (const std::string& file : m_downloaded) {
        std::error_code error;
        left += std::filesystem::exists(file, error) ? 1 : 0;
    }
    m_out << "; " << left << " of the " << m_downloaded.size()
          << " downloaded description files left\n";
}

// Says also how the server ended when it is no longer there.
int ServerRoad::Fail(int status, const std::string& message)
{
    m_out.flush();
    std::cerr << "deckrun: " << message << '\n';
    const std::string howItEnded = m_server.HowItEnded();
    if (!howItEnded.empty())
        std::cerr << "deckrun: the simulated print server " << howItEnded << '\n';
    return status;
}

} // namespace

int RunServerRoad(const std::string& scenario, const std::string& modulePath, bool withWindow,
                  const std::string& locale)
{
    return ServerRoad(scenario, modulePath, withWindow, locale).Run();
}
