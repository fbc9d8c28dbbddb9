#pragma once
// What the simulated server knows while it runs: the scenario's data as the calls change it,
// the open sessions and the switched operations. Handlers run on the connections' threads and
// reach the data only through With().

#include "printsim/Outbox.h"
#include "printsim/Scenario.h"
#include "printsim/c10/DiscoveryData.h"
#include "printsim/c10/JobRequestsData.h"
#include "printsim/c10/DeviceServicesData.h"
#include "printsim/globobj/GlobalObjectData.h"
#include "printsim/sftp/SendToServerData.h"
#include "printsim/layout/LayoutData.h"
#include "printsim/c10/VirtualPrinterData.h"
#include "printsim/color/ColorData.h"
#include "printsim/pcat/PaperCatalogData.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace printsim {

enum class Service
{
    FileTransfer,
    Attributes,
    JobManager,
    Accounting,
    Localization,
    Fonts,
    VirtualPrinters,
    Download,
    Authentication,
};

struct Session
{
    Service service;
    int32_t connectionId;
    int32_t deviceIndex = -1; // of a localization session
    std::string locale{};     // of a localization session
};

// One request of the file-transfer service that named a file (FT_read, FT_write,
// FT_fileExists), in the order the server took them.
struct FileRequest
{
    std::string operation;
    std::string path;
    int64_t offset = 0; // of a read or write
    int32_t status = 0; // what the server answered: 0, or the call's failure
    int64_t bytes = 0;  // read or written
};

// What clients sent the mail service (mail/MailFamily.cpp).
struct MailData
{
    std::deque<std::string> waitingMails;   // marshalled ("%0*{"), handed out oldest first
    std::vector<std::optional<std::string>> logMessages; // MAIL_putLogMsg, null as nullopt
    std::vector<std::pair<int32_t, int32_t>> sendResults; // MAIL_outgoingMailSendResult
    std::vector<std::optional<std::string>> loopBackTexts; // MAIL_loopBackTest
};

// The KT setup service's feature classes: the values of each class and subclass.
using FeatureClasses = std::map<std::pair<std::string, std::string>, std::vector<std::string>>;

struct ServerData
{
    Scenario scenario;
    std::map<int32_t, Session> sessions;
    int32_t nextSessionId = 1;
    std::optional<int32_t> jobListLockedBy; // session id
    int32_t thumbnailRequests = 0;
    std::map<std::string, std::vector<int32_t>> preflightActions; // by job id
    std::vector<FileRequest> fileRequests;
    MailData mail;
    FeatureClasses featureClasses{
        {{"CONTROLBAR", "ENABLED"}, {"YES"}},
        {{"TRAPPING", "ENABLED"}, {"NO"}},
    };
    SendToServerData sendToServer;
    GlobalObjectData globalObjects;
    LayoutData layout;
    JobRequestsData jobRequests;
    VirtualPrinterData virtualPrinters;
    DeviceServicesData deviceServices;
    DiscoveryData discovery;
    PaperCatalogData paperCatalog;
    ColorData color;
    Outbox outbox; // what the current change hands on (StateChanges.h)
};

class ServerState
{
public:
    // Receives what a change put in the outbox, after the lock is released and in the order of
    // the changes; it must not call With().
    using Delivery = std::function<void(Outbox outbox)>;

    explicit ServerState(Scenario scenario);

    // Set once, before the server takes calls.
    void SetDelivery(Delivery delivery) { m_delivery = std::move(delivery); }
    // Starts again from the scenario it was made with (or last reset to): its data, switches
    // and latencies; no sessions, calls or log lines. The data is copied back only when a
    // change may have touched it since.
    void Reset();
    void Reset(Scenario scenario);

    template <typename Body> auto With(Body&& body)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_dataTouched = true;
        const OutboxFlush flush{*this, lock};
        return body(m_data);
    }

    // The status a switched operation answers with in place of its service, after the
    // operation's latency; a switch to -101 holds the call until the switch changes (the status
    // then in force answers) or the server stops (-9).
    std::optional<int32_t> SwitchedStatus(const std::string& operation);
    void SetSwitch(const std::string& operation, std::optional<int32_t> status);
    void SetLatency(const std::string& operation, int32_t latencyMs);
    // Ends every wait of a call; the server's connections close next.
    void Stop();
    // The operations called so far, switched ones included, in arrival order; the latest
    // MaxNotedCalls of them.
    void NoteCall(const std::string& operation);
    std::vector<std::string> Calls();
    // The server's log lines so far (what it sent and which forms of a request it saw); the
    // latest MaxNotedCalls of them.
    std::vector<std::string> Log();

    int32_t OpenSession(Service service, int32_t connectionId);
    int32_t OpenSession(Session session);
    // True when the id names an open session of the service.
    bool IsOpen(int32_t sessionId, Service service);
    bool CloseSession(int32_t sessionId, Service service);

private:
    // Hands the outbox on when With() ends, its body's result made or its exception thrown.
    struct OutboxFlush
    {
        ServerState& state;
        std::unique_lock<std::mutex>& lock;
        ~OutboxFlush() { state.Flush(lock); }
    };
    void Flush(std::unique_lock<std::mutex>& lock) noexcept;
    // What a server over a scenario starts with, made once for all its resets.
    struct Start
    {
        ServerData data;
        std::map<std::string, int32_t> switches;
        std::map<std::string, int32_t> latenciesMs;
    };
    static Start StartOf(Scenario scenario);

    static constexpr int32_t Pending = -101;
    static constexpr std::size_t MaxNotedCalls = 4096;

    std::mutex m_mutex;
    Start m_start;                             // guarded by m_mutex
    std::condition_variable m_changed;         // a switch changed, or the server stops
    ServerData m_data;                         // guarded by m_mutex
    // m_data may differ from m_start.data: With() or a session change ran since the last reset.
    bool m_dataTouched = false; // guarded by m_mutex
    std::map<std::string, int32_t> m_switches; // guarded by m_mutex
    std::map<std::string, int32_t> m_latenciesMs; // guarded by m_mutex
    bool m_stopping = false;                      // guarded by m_mutex
    std::deque<std::string> m_calls;              // guarded by m_mutex
    std::deque<std::string> m_log;                // guarded by m_mutex
    // Taken before m_mutex is released, so outboxes are delivered in the order of their changes.
    std::mutex m_deliveryMutex;
    Delivery m_delivery;
};

} // namespace printsim
