// The IPsec family: cipsec's IPSEC interface. Sessions open with a user of the scenario. The
// server keeps its settings as they were last sent: the basic configuration (one list, or none),
// the authentication information and the filters (arrays of lists, an entry may be none); the
// supported methods are fixed. A commit answers 0; a native command answers "ran " and the
// command, and the argument doubled (a null command: no text, 0). A refused call answers with
// its code as the call's status.
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/KeptAttributeList.h"
#include "printsim/ServiceRegistry.h"
#include "printsim/WireAttributes.h"

#include "cipsec_fingerprints.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace printsim {

namespace {

constexpr int32_t ProtocolError = -10;
constexpr int32_t InvalidHandle = -12;

using KeptLists = std::vector<std::unique_ptr<KeptAttributeList>>;

struct IpsecData
{
    explicit IpsecData(ServerState& state) : sessions(state) {}

    CredentialSessions sessions;
    std::mutex mutex;
    KeptAttributeList basicConf; // guarded by mutex
    KeptLists authInfo;          // guarded by mutex
    KeptLists filters;           // guarded by mutex
    const std::vector<Attribute> methodList{
        {"PSK", std::string("Pre-shared key"), {}},
        {"CERT", std::string("Certificate"), {{"keyLength", std::string("2048"), {}}}},
    };
    WireAttributes methods{methodList};
};

using Data = std::shared_ptr<IpsecData>;

// Lists sent end to end, kept one by one; 0, or the marshaller's code with the old ones kept.
int32_t KeepArray(KeptLists& kept, const ConcordAttributes* lists, int32_t count)
{
    KeptLists copies;
    for (int32_t i = 0; i < count; ++i) {
        copies.push_back(std::make_unique<KeptAttributeList>());
        if (const int32_t status = copies.back()->Keep(&lists[i]); status != 0)
            return status;
    }
    kept.swap(copies);
    return 0;
}

void ServeSessions(ServiceRegistry& registry, const Data& data)
{
    const std::shared_ptr<CredentialSessions> sessions(data, &data->sessions);
    ServeCredentialOpen(registry, "IPSEC_openSession", sessions);
    ServeSessionCall(registry, "IPSEC_closeSession", sessions, /*closes=*/true);
    ServeSessionCall(registry, "IPSEC_commit", sessions, /*closes=*/false);
}

// An operation that replies one list: (the server's data) -> the list, or null.
template <typename Select>
void ServeListRead(ServiceRegistry& registry, const std::string& operation, const Data& data,
                   Select select)
{
    registry.Serve(operation, [data, select](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%O%n", nullptr, nullptr, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        std::lock_guard<std::mutex> lock(data->mutex);
        call.Reply("%n%08*{", 0, select(*data), g_ConcordAttributes_fmt,
                   g_ConcordAttributes_offsets);
        return 0;
    });
}

void ServeSingleLists(ServiceRegistry& registry, const Data& data)
{
    ServeListRead(registry, "IPSEC_getSupportedAuthMethods", data,
                  [](IpsecData& server) { return server.methods.Get(); });
    ServeListRead(registry, "IPSEC_getBasicConf", data,
                  [](IpsecData& server) { return server.basicConf.Get(); });
    registry.Serve("IPSEC_setBasicConf", [data](loopback::ServerCall& call) {
        ConcordAttributes* configuration = nullptr;
        int32_t id = 0;
        if (call.Read("%08*{%n", &configuration, g_ConcordAttributes_fmt,
                      g_ConcordAttributes_offsets, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        std::lock_guard<std::mutex> lock(data->mutex);
        if (const int32_t status = data->basicConf.Keep(configuration); status != 0)
            return status;
        call.Reply("%n", 0);
        return 0;
    });
}

// The two counted arrays of lists: read as pointers to the kept lists, written end to end.
void ServeListArrays(ServiceRegistry& registry, const Data& data, const std::string& what,
                     KeptLists IpsecData::*kept)
{
    registry.Serve("IPSEC_get" + what, [data, kept](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%O%O%n", nullptr, nullptr, nullptr, nullptr, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        std::lock_guard<std::mutex> lock(data->mutex);
        std::vector<ConcordAttributes*> lists;
        for (const auto& list : (*data).*kept)
            lists.push_back(list->Get());
        const auto count = static_cast<int32_t>(lists.size());
        call.Reply("%n%0n%0n@08**{", 0, &count, lists.data(), 1, count, g_ConcordAttributes_fmt,
                   g_ConcordAttributes_offsets);
        return 0;
    });
    registry.Serve("IPSEC_set" + what, [data, kept](loopback::ServerCall& call) {
        int32_t count = 0;
        ConcordAttributes* lists = nullptr;
        int32_t id = 0;
        if (call.Read("%n%0n@8{%n", &count, &lists, 1, &count, g_ConcordAttributes_fmt,
                      g_ConcordAttributes_offsets, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        std::lock_guard<std::mutex> lock(data->mutex);
        if (const int32_t status = KeepArray((*data).*kept, lists, count); status != 0)
            return status;
        call.Reply("%n", 0);
        return 0;
    });
}

void ServeNativeCommand(ServiceRegistry& registry, const Data& data)
{
    registry.Serve("IPSEC_nativeOSCommand", [data](loopback::ServerCall& call) {
        int32_t argument = 0;
        char* command = nullptr;
        int32_t id = 0;
        if (call.Read("%O%O%n%08s%n", nullptr, nullptr, nullptr, nullptr, &argument, &command,
                      &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        const int32_t number = command != nullptr ? argument * 2 : 0;
        const std::string text = command != nullptr ? std::string("ran ") + command : "";
        call.Reply("%n%0n%08s", 0, &number, command != nullptr ? text.c_str() : nullptr);
        return 0;
    });
}

// What the server holds before any set: a basic configuration and two entries of
// authentication information, the second none.
void KeepInitialSettings(IpsecData& data)
{
    const std::vector<Attribute> basic{{"enabled", std::string("false"), {}}};
    WireAttributes wireBasic(basic);
    data.basicConf.Keep(wireBasic.Get());
    const std::vector<Attribute> peer{{"peer", std::string("10.0.0.1"), {}},
                                      {"identity", std::nullopt, {}}};
    WireAttributes wirePeer(peer);
    data.authInfo.push_back(std::make_unique<KeptAttributeList>());
    data.authInfo.back()->Keep(wirePeer.Get());
    data.authInfo.push_back(std::make_unique<KeptAttributeList>());
}

} // namespace

void RegisterIpsecFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cipsec_fingerprints);
    const Data data = std::make_shared<IpsecData>(registry.State());
    KeepInitialSettings(*data);
    registry.OnReset([data] {
        data->sessions.Clear();
        std::lock_guard<std::mutex> lock(data->mutex);
        data->authInfo.clear();
        data->filters.clear();
        KeepInitialSettings(*data);
    });
    ServeSessions(registry, data);
    ServeSingleLists(registry, data);
    ServeListArrays(registry, data, "AuthInfo", &IpsecData::authInfo);
    ServeListArrays(registry, data, "Filters", &IpsecData::filters);
    ServeNativeCommand(registry, data);
    ServeVersionQuery(registry, "IPSEC_query_api_version", 2, 1);
}

} // namespace printsim
