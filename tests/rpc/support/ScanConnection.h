#pragma once
// A simulated print server with a scan service, a connection to it through c10 that holds the
// administrator's credentials ("admin", "secret") as the manager interface's connect leaves
// them, and the scan session Open() opens on that connection (closed before the connection
// ends). Tests of cscan reach the server's state through it.

#include "C10Connection.h"
#include "HandleCredentials.h"
#include "cscan.h"
#include "printsim/PrintSim.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class ScanConnection
{
public:
    explicit ScanConnection(printsim::Scenario scenario)
        : sim(std::move(scenario.AddUser("admin", "secret")))
    {
        if (connection.result != 0)
            return;
        SetCredentials("admin", "secret");
    }

    ~ScanConnection()
    {
        if (session.server != nullptr)
            SCAN_closeSession(&session, nullptr);
    }

    ConcordResult Open() { return SCAN_openSession(connection.handle, &session, nullptr); }

    ScanConnection(const ScanConnection&) = delete;
    ScanConnection& operator=(const ScanConnection&) = delete;

    ConcordServerHandle* Handle() const { return connection.handle; }

    // The handle's user and password (each may be null), as a connect would keep them.
    void SetCredentials(const char* user, const char* password)
    {
        GiveCredentials(connection.handle, user, password);
    }

    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    // The string items of the scan request the server read last, in argument order.
    std::vector<std::optional<std::string>> LastStrings()
    {
        return sim.State().With(
            [](printsim::ServerData& data) { return data.scenario.scan.lastStrings; });
    }

    // The items of the last mailbox, saved attribute or page information request, in the order
    // they travelled (printsim's MailboxContents::lastRequest).
    std::vector<std::string> LastRequest()
    {
        return sim.State().With(
            [](printsim::ServerData& data) { return data.scenario.scan.contents.lastRequest; });
    }

    // The session id as a request item.
    std::string SessionItem() const { return std::to_string(session.sessionId); }

    template <typename Body> auto WithScan(Body&& body)
    {
        return sim.State().With(
            [&](printsim::ServerData& data) { return body(data.scenario.scan); });
    }

    printsim::PrintSim sim;
    C10Connection connection{sim.Port()};
    ConcordSessionHandle session{};
};

// Releases an attribute list a reply allocated (a ScanAttributes or a mailbox object's
// MBObjAttributes): each string, the two arrays, then the record when it is the library's (not
// a caller's record the reply filled, nor one held inside another).
template <typename Attributes>
void ReleaseScanAttributes(Attributes* attributes, bool releaseRecord)
{
    if (attributes == nullptr)
        return;
    for (int32_t i = 0; i < attributes->count; ++i) {
        if (attributes->keys != nullptr)
            concord_core_free(attributes->keys[i]);
        if (attributes->values != nullptr)
            concord_core_free(attributes->values[i]);
    }
    concord_core_free(attributes->keys);
    concord_core_free(attributes->values);
    if (releaseRecord)
        concord_core_free(attributes);
}

// The pairs of an attribute list as texts ("<null>" for an absent one).
template <typename Attributes>
std::vector<std::pair<std::string, std::string>> PairsOf(const Attributes& attributes)
{
    auto text = [](char** array, int32_t i) {
        return array != nullptr && array[i] != nullptr ? std::string(array[i]) : "<null>";
    };
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int32_t i = 0; i < attributes.count; ++i)
        pairs.emplace_back(text(attributes.keys, i), text(attributes.values, i));
    return pairs;
}
