// The CORP family: ccorp's directory. Sessions open for any host; a bind needs a user and
// password of the scenario; a search of a bound session keeps the directory's entries whose name
// holds the filter (every entry for a null or empty filter, or "*"), the attributes the mask
// names (all without a mask; none of their values when attributesOnly is set), at most `limit`
// of them when it is positive. Entry lists hand out the next `number` found, the state 1 with
// the last (-1 for fewer than 1). CORP_Authenticate checks the pair alone. A refused call (unknown session, request
// that does not read) answers with its code as the call's status; a failed bind or
// authentication answers -15 as the reply's result, a search before a bind -1.
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"
#include "printsim/entries/PageService.h"
#include "printsim/entries/StoredEntries.h"

#include "ccorp_fingerprints.h"
#include "ccorp_stubs.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace printsim {

namespace {

using entries::EntryPages;
using entries::StoredAttribute;
using entries::StoredEntry;

// Serves a small in-memory directory to clients that open a session, bind it, search, and then
// fetch what was found in pages. One CorpData, shared by the handlers through a shared_ptr, holds
// the sessions by id; its mutex covers each lookup together with the use of the session found. A
// search filters the stored entries once and leaves the result in the session, and the list calls
// then draw from that result. User pairs are checked against the scenario in ServerState, apart
// from the mutex.
constexpr int32_t BadParam = -1;
constexpr int32_t ProtocolError = -10;
constexpr int32_t InvalidHandle = -12;
constexpr int32_t UnknownUser = -15;

// Created unbound and with nothing found. A later search replaces `found` as a whole, so pages
// left over from the earlier search are gone.
struct DirectorySession
{
    bool bound = false;
    EntryPages found;
};

// The handlers capture the shared_ptr, so this lives as long as any of them does; the ServerState
// it refers to is not owned and has to live at least as long.
struct CorpData
{
    explicit CorpData(ServerState& serverState) : state(serverState) {}

    // Takes no lock on `mutex`, and its callers call it without holding that mutex, so the mutex
    // is not held while ServerState::With runs. A null user or password is a failed check, not an
    // error.
    bool IsUser(const char* user, const char* password)
    {
        if (user == nullptr || password == nullptr)
            return false;
        return state.With([&](ServerData& data) {
            const auto found = data.scenario.passwords.find(user);
            return found != data.scenario.passwords.end() && found->second == password;
        });
    }

    ServerState& state;
    std::mutex mutex;
    std::map<int32_t, DirectorySession> sessions; // guarded by mutex
    int32_t nextId = 1;                            // guarded by mutex
};

using Data = std::shared_ptr<CorpData>;

void ServeSessions(ServiceRegistry& registry, const Data& data)
{
    // The common end of both open calls, which differ only in the fields they read first. Ids
    // count up from 1 and are not reused when a session closes, so an old id stays unknown until a
    // reset.
    auto open = [data](loopback::ServerCall& call) {
        std::lock_guard<std::mutex> lock(data->mutex);
        const int32_t id = data->nextId++;
        data->sessions[id] = DirectorySession{};
        call.Reply("%n%0n", 0, &id);
        return 0;
    };
    registry.Serve("CORP_ldapOpenSession", [open](loopback::ServerCall& call) {
        int32_t* port = nullptr;
        char* host = nullptr;
        // Port and host are read only to decode the request; the session does not record them.
        if (call.Read("%08n%08s%O", &port, &host, nullptr, nullptr) != 0)
            return ProtocolError;
        return open(call);
    });
    registry.Serve("CORP_ldapOpenSessionEx", [open](loopback::ServerCall& call) {
        int32_t option = 0;
        int32_t* port = nullptr;
        char* host = nullptr;
        if (call.Read("%n%08n%08s%O", &option, &port, &host, nullptr, nullptr) != 0)
            return ProtocolError;
        return open(call);
    });
    for (const char* operation : {"CORP_ldapCancelSearch", "CORP_ldapCloseSession"}) {
        // Worked out once at registration and captured by value, because the handler runs long
        // after the loop has ended.
        const bool closes = std::strcmp(operation, "CORP_ldapCloseSession") == 0;
        registry.Serve(operation, [data, closes](loopback::ServerCall& call) {
            int32_t id = 0;
            if (call.Read("%n", &id) != 0)
                return ProtocolError;
            std::lock_guard<std::mutex> lock(data->mutex);
            const auto found = data->sessions.find(id);
            if (found == data->sessions.end())
                return InvalidHandle;
            if (closes)
                data->sessions.erase(found);
            else
                found->second.found = EntryPages();
            call.Reply("%n", 0);
            return 0;
        });
    }
}

// Binds a session when the pair is a user's: the reply's result, or the call's refusal.
int32_t Bind(CorpData& data, loopback::ServerCall& call, int32_t id, const char* user,
             const char* password)
{
    // Checked before the lock is taken, which keeps the two locks from nesting. The pair is
    // therefore checked even for an unknown session, but InvalidHandle still wins over
    // UnknownUser.
    const bool known = data.IsUser(user, password);
    std::lock_guard<std::mutex> lock(data.mutex);
    const auto found = data.sessions.find(id);
    if (found == data.sessions.end())
        return InvalidHandle;
    // Assigned in both cases, so a failed bind on a bound session unbinds it and later searches
    // are refused until a good bind.
    found->second.bound = known;
    call.Reply("%n", known ? 0 : UnknownUser);
    return 0;
}

void ServeBinds(ServiceRegistry& registry, const Data& data)
{
    registry.Serve("CORP_ldapBind", [data](loopback::ServerCall& call) {
        char* method = nullptr;
        char* password = nullptr;
        char* user = nullptr;
        int32_t id = 0;
        // The method is read and then ignored: the outcome depends on user and password alone.
        if (call.Read("%08s%0#8s%08s%n", &method, &password, &user, &id) != 0)
            return ProtocolError;
        return Bind(*data, call, id, user, password);
    });
    registry.Serve("CORP_ldapBindEx", [data](loopback::ServerCall& call) {
        char* realm = nullptr;
        char* method = nullptr;
        char* password = nullptr;
        char* user = nullptr;
        int32_t id = 0;
        if (call.Read("%08s%08s%0#8s%08s%n", &realm, &method, &password, &user, &id) != 0)
            return ProtocolError;
        return Bind(*data, call, id, user, password);
    });
    registry.Serve("CORP_Authenticate", [data](loopback::ServerCall& call) {
        char* method = nullptr;
        char* password = nullptr;
        char* user = nullptr;
        int32_t* port = nullptr;
        char* host = nullptr;
        if (call.Read("%08s%0#8s%08s%08n%08s", &method, &password, &user, &port, &host) != 0)
            return ProtocolError;
        // Needs no session and changes none, so a success here does not allow a search; that takes
        // a bind.
        call.Reply("%n", data->IsUser(user, password) ? 0 : UnknownUser);
        return 0;
    });
}

// No mask at all means every attribute, while a mask that is present but empty, or has no names
// array, means none. Null names in the array are skipped: a mask of {"cn", null} with count 2
// accepts "cn" and refuses "mail". The comparison is exact.
bool Named(const ConcordCorpAttrMask* mask, const std::string& name)
{
    if (mask == nullptr)
        return true;
    for (int32_t i = 0; mask->names != nullptr && i < mask->count; ++i)
        if (mask->names[i] != nullptr && name == mask->names[i])
            return true;
    return false;
}

// Builds copies, so cutting attributes or values here leaves the stored directory as it was. The
// entries keep the directory's order, which makes a limited result its first matches.
std::vector<StoredEntry> Search(const char* filter, const ConcordCorpAttrMask* mask,
                                bool attributesOnly, int32_t limit)
{
    const bool all = filter == nullptr || *filter == '\0' || std::strcmp(filter, "*") == 0;
    std::vector<StoredEntry> found;
    for (const StoredEntry& entry : entries::DirectoryEntries()) {
        // Counts matches, not entries looked at, and is tested before an entry is examined. With a
        // limit of 2 and five matches, the loop stops on the entry after the second match; a limit
        // of 0 or below never stops it.
        if (limit > 0 && static_cast<int32_t>(found.size()) == limit)
            break;
        // The filter is a plain, case-sensitive piece of the name, so "*" has its special meaning
        // only when it stands alone. Testing `all` first also keeps a null filter away from find.
        if (!all && entry.name.find(filter) == std::string::npos)
            continue;
        // Starts with the name alone, so an entry whose attributes are all masked out is still
        // found, with an empty attribute list.
        StoredEntry kept{entry.name, {}};
        for (const StoredAttribute& attribute : entry.attributes) {
            if (Named(mask, attribute.name))
                kept.attributes.push_back(
                    attributesOnly ? StoredAttribute{attribute.name, {}} : attribute);
        }
        found.push_back(std::move(kept));
    }
    return found;
}

void ServeSearch(ServiceRegistry& registry, const Data& data)
{
    registry.Serve("CORP_ldapSearch", [data](loopback::ServerCall& call) {
        int32_t limit = 0;
        int32_t attributesOnly = 0;
        ConcordCorpAttrMask* mask = nullptr;
        char* filter = nullptr;
        int32_t scope = 0;
        char* base = nullptr;
        int32_t id = 0;
        // Scope and base are decoded but do not narrow the search, which runs over the whole
        // directory.
        if (call.Read("%n%n%08*{%08s%n%08s%n", &limit, &attributesOnly, &mask,
                      g_ConcordCorpAttrMask_fmt, g_ConcordCorpAttrMask_offsets, &filter, &scope,
                      &base, &id) != 0)
            return ProtocolError;
        std::lock_guard<std::mutex> lock(data->mutex);
        const auto found = data->sessions.find(id);
        if (found == data->sessions.end())
            return InvalidHandle;
        // An unbound session is known, so this is a reply with a failing result and not a refused
        // call. What an earlier search found stays in place.
        if (!found->second.bound) {
            call.Reply("%n", BadParam);
            return 0;
        }
        // Runs under the lock, so a list call on the same session sees either the old result or
        // the whole new one.
        found->second.found = EntryPages(Search(filter, mask, attributesOnly != 0, limit));
        call.Reply("%n", 0);
        return 0;
    });
}

// The next entries a session found.
entries::PageSource FoundPages(const Data& data)
{
    // Returning false means that the session is unknown. The lock is held while the page is taken,
    // so two list calls on one session cannot draw from its entries at the same moment.
    return [data](int32_t id, int32_t number, std::vector<StoredEntry>& page, int32_t& state) {
        std::lock_guard<std::mutex> lock(data->mutex);
        const auto found = data->sessions.find(id);
        if (found == data->sessions.end())
            return false;
        found->second.found.TakePage(number, page, state);
        return true;
    };
}

} // namespace

void RegisterCorpFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_ccorp_fingerprints);
    const Data data = std::make_shared<CorpData>(registry.State());
    // A reset ends all sessions and starts the ids at 1 again, so each test sees the same numbers.
    // It takes the mutex because the handlers use the same map.
    registry.OnReset([data] {
        std::lock_guard<std::mutex> lock(data->mutex);
        data->sessions.clear();
        data->nextId = 1;
    });
    ServeSessions(registry, data);
    ServeBinds(registry, data);
    ServeSearch(registry, data);
    // Both list calls draw from the same session data and differ only in the record types they
    // fill, so a client that mixes them carries on from the same place in the result.
    entries::ServePages<ConcordCorpList, ConcordCorpEntry, ConcordCorpAttr, ConcordCorpVal>(
        registry, "CORP_ldapGetEntryList", g_ConcordCorpList_fmt, g_ConcordCorpList_offsets,
        FoundPages(data));
    entries::ServePages<ConcordCorpListEx, ConcordCorpEntryEx, ConcordCorpAttrEx,
                        ConcordCorpValEx>(registry, "CORP_ldapGetEntryListEx",
                                          g_ConcordCorpListEx_fmt, g_ConcordCorpListEx_offsets,
                                          FoundPages(data));
    ServeVersionQuery(registry, "CORP_query_api_version", 1, 6);
}

} // namespace printsim
