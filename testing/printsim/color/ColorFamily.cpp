// The colour family: cquarn_color's CLDF, COLR and ICCM interfaces over ServerData::color.
// Sessions open for a device the scenario has; a colour session needs the password of
// ColorData. A refused open answers COLR_PASSWORDERR or COLR_DEV_NOT_CONFIGURED as the call's
// status, so the client's session record stays as it was. A walk starts before the first key
// of its device. Codes as the result: COLR_INVALID_HANDLE an unknown session, COLR_OBJECTERR
// no key or value left (or none current), COLR_INVALID_ID an unknown key, COLR_INVALID_PROFILE
// an unknown description; -10 a request that does not decode, as the call's status.
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"

#include "cquarn_color_fingerprints.h"
#include "cquarn_color_types.h"

#include <algorithm>
#include <optional>
#include <string>

namespace printsim {

namespace {

// Turns each colour request into one step on the colour data: a handler reads its arguments into
// locals, enters ServerState::With to find the session and work out a result, and replies from
// those locals after With returns. Defaults walks and colour sessions share one id counter and one
// map, and a flag in the session keeps the two kinds apart. A walk has to be placed on a key by a
// key move before the key reads give anything. The profile lookups need an open colour session but
// change nothing in it.
constexpr int32_t ProtocolError = -10;
constexpr int32_t InvalidHandle = COLR_INVALID_HANDLE;
constexpr int32_t NothingLeft = COLR_OBJECTERR;
constexpr int32_t UnknownKey = COLR_INVALID_ID;
constexpr int32_t UnknownProfile = COLR_INVALID_PROFILE;
constexpr int32_t UnknownDevice = COLR_DEV_NOT_CONFIGURED;
constexpr int32_t WrongPassword = COLR_PASSWORDERR;
// Comes together with a text: the value handed out is good and is the final one of its key, so
// this is not a failure code.
constexpr int32_t LastValue = CLDF_LAST_VALUE;

// The name has to match exactly, as this is a plain string comparison over the scenario's devices.
bool HasDevice(const ServerData& data, const std::string& name)
{
    return std::any_of(data.scenario.devices.begin(), data.scenario.devices.end(),
                       [&name](const Device& device) { return device.name == name; });
}

// Shared by both kinds of session. `id` is written only on success, and a refused open uses up no
// number: with nextSession at 4, an unknown device leaves it at 4, and the next good open gets 4
// and moves it to 5.
int32_t OpenSession(ServerData& data, const char* device, bool isDefaultsWalk, int32_t& id)
{
    // The null test has to come first, because HasDevice takes a std::string, which cannot be
    // built from a null pointer.
    if (device == nullptr || !HasDevice(data, device))
        return UnknownDevice;
    id = data.color.nextSession++;
    // The empty key index means "before the first key", which differs from index 0; the first
    // CLDF_setNextKey relies on this to land on key 0.
    data.color.sessions[id] = ColorSession{isDefaultsWalk, device, std::nullopt, 0};
    return 0;
}

// An id of the other kind counts as unknown, so a walk call cannot act on a colour session or the
// reverse. The pointer leads into the sessions map: use it inside the same With callback, and not
// after the session is erased.
ColorSession* FindSession(ServerData& data, int32_t id, bool isDefaultsWalk)
{
    auto found = data.color.sessions.find(id);
    if (found == data.color.sessions.end() || found->second.isDefaultsWalk != isDefaultsWalk)
        return nullptr;
    return &found->second;
}

// The walk's current key, or null.
ColorKey* CurrentKey(ServerData& data, const ColorSession& session)
{
    // For a device without an entry, operator[] adds an empty list, so the range test below
    // answers null instead of the lookup failing.
    auto& keys = data.color.keys[session.device];
    // The index is checked on each use because the session stores a position, not a pointer, and
    // the device's key list can be replaced while the walk is open.
    if (!session.key || *session.key >= keys.size())
        return nullptr;
    return &keys[*session.key];
}

// Replies with a result and an optional text.
int32_t ReplyText(loopback::ServerCall& call, int32_t result,
                  const std::optional<std::string>& text)
{
    // An empty optional goes out as a null string, which the client can tell from an empty text.
    // The pointer comes from the caller's own string, so that string has to live until Reply
    // returns.
    call.Reply("%n%08s", result, text ? text->c_str() : nullptr);
    return 0;
}

// A walk call on a session: `body` (data, session) answers the result and the text.
template <typename Body> void ServeWalk(ServiceRegistry& registry, const char* name, Body body)
{
    // The handler outlives this function and holds the state by reference, so the registry's state
    // has to outlive the handler; `body` is copied into it for the same reason.
    ServerState& state = registry.State();
    registry.Serve(name, [&state, body](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%O%n", nullptr, nullptr, &id) != 0)
            return ProtocolError;
        std::optional<std::string> text;
        const int32_t result = state.With([&](ServerData& data) {
            ColorSession* session = FindSession(data, id, /*isDefaultsWalk=*/true);
            // `body` runs only with a session that was found, so it need not test for one. On a
            // failure it should leave `text` unset, and the reply then carries a null text.
            return session == nullptr ? InvalidHandle : body(data, *session, text);
        });
        return ReplyText(call, result, text);
    });
}

void ServeDefaultsSessions(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("CLDF_openSession", [&state](loopback::ServerCall& call) {
        int32_t numbers[5] = {};
        char* device = nullptr;
        // The five numbers are read so that the request decodes up to the device name; nothing
        // below uses them.
        if (call.Read("%O%n%n%n%n%n%08s", nullptr, nullptr, &numbers[0], &numbers[1], &numbers[2],
                      &numbers[3], &numbers[4], &device) != 0)
            return ProtocolError;
        int32_t id = 0;
        const int32_t result = state.With(
            [&](ServerData& data) { return OpenSession(data, device, true, id); });
        if (result != 0)
            return result;
        call.Reply("%n%0n", 0, &id);
        return 0;
    });
    registry.Serve("CLDF_closeSession", [&state](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%n", &id) != 0)
            return ProtocolError;
        const int32_t result = state.With([id](ServerData& data) {
            // FindSession goes first so that an id of the wrong kind is refused before the erase,
            // which looks at the id alone and would drop a colour session too.
            return FindSession(data, id, true) != nullptr && data.color.sessions.erase(id) == 1
                       ? 0
                       : InvalidHandle;
        });
        call.Reply("%n", result);
        return 0;
    });
}

void ServeKeyMoves(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("CLDF_setNextKey", [&state](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%n", &id) != 0)
            return ProtocolError;
        const int32_t result = state.With([id](ServerData& data) {
            ColorSession* session = FindSession(data, id, true);
            if (session == nullptr)
                return InvalidHandle;
            // An unplaced walk goes to key 0, a placed one to the key after its own. With two keys
            // the calls give index 0, then 1, then NothingLeft; for a device with no keys the
            // first call already gives NothingLeft.
            const std::size_t next = session->key ? *session->key + 1 : 0;
            // Returning before the session is touched leaves a walk that ran off the end on its
            // last key, with its value position kept.
            if (next >= data.color.keys[session->device].size())
                return NothingLeft;
            session->key = next;
            // The value position belongs to the current key, so each move has to reset it;
            // otherwise the new key's first values would be skipped.
            session->nextValue = 0;
            return 0;
        });
        call.Reply("%n", result);
        return 0;
    });
    registry.Serve("CLDF_setCurrentKey", [&state](loopback::ServerCall& call) {
        char* name = nullptr;
        int32_t id = 0;
        if (call.Read("%08s%n", &name, &id) != 0)
            return ProtocolError;
        const int32_t result = state.With([&](ServerData& data) {
            ColorSession* session = FindSession(data, id, true);
            if (session == nullptr)
                return InvalidHandle;
            const auto& keys = data.color.keys[session->device];
            auto found = std::find_if(keys.begin(), keys.end(), [name](const ColorKey& key) {
                // A null name matches no key and so ends as UnknownKey; the test also keeps the
                // comparison from reading through a null pointer.
                return name != nullptr && key.name == name;
            });
            if (found == keys.end())
                return UnknownKey;
            // A jump sets the same index that CLDF_setNextKey advances, so the walk goes on from
            // here: after a jump to index 3 the next move goes to 4. Jumping to the key already
            // current starts its values again.
            session->key = static_cast<std::size_t>(found - keys.begin());
            session->nextValue = 0;
            return 0;
        });
        call.Reply("%n", result);
        return 0;
    });
}

void ServeKeyReads(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("CLDF_getCurrentKey", [&state](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%O%n", nullptr, nullptr, &id) != 0)
            return ProtocolError;
        std::string name;
        const int32_t result = state.With([&](ServerData& data) {
            ColorSession* session = FindSession(data, id, true);
            if (session == nullptr)
                return InvalidHandle;
            const ColorKey* key = CurrentKey(data, *session);
            if (key == nullptr)
                return NothingLeft;
            // Copied out while inside With, so the reply does not depend on the key list staying
            // as it is.
            name = key->name;
            return 0;
        });
        return ReplyText(call, result, result == 0 ? std::optional<std::string>(name) : std::nullopt);
    });
    ServeWalk(registry, "CLDF_getDefaultValue",
              [](ServerData& data, ColorSession& session, std::optional<std::string>& text) {
                  const ColorKey* key = CurrentKey(data, session);
                  if (key == nullptr)
                      return NothingLeft;
                  // A key without a default still answers 0, with a null text; NothingLeft is kept
                  // for a walk that has no current key.
                  text = key->defaultValue;
                  return 0;
              });
    // Hands out one value per call and tells the client with the last one that it is the last. For
    // values A, B and C the calls answer 0 with A, 0 with B, LastValue with C, and then
    // NothingLeft with no text. A key with no values answers NothingLeft at once.
    ServeWalk(registry, "CLDF_getNextValue",
              [](ServerData& data, ColorSession& session, std::optional<std::string>& text) {
                  const ColorKey* key = CurrentKey(data, session);
                  if (key == nullptr || session.nextValue >= key->values.size())
                      return NothingLeft;
                  text = key->values[session.nextValue++];
                  // Compared after the increment above, so the position already stands past the
                  // value being returned.
                  return session.nextValue == key->values.size() ? LastValue : 0;
              });
}

void ServeColorSessions(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("COLR_openSession", [&state](loopback::ServerCall& call) {
        char* texts[6] = {};  // options, application, locale, password, service, device
        if (call.Read("%O%08s%08s%08s%08s%08s%08s", nullptr, nullptr, &texts[0], &texts[1],
                      &texts[2], &texts[3], &texts[4], &texts[5]) != 0)
            return ProtocolError;
        int32_t id = 0;
        const int32_t result = state.With([&](ServerData& data) {
            // The password is checked before the device, so a request wrong in both answers
            // WrongPassword. A null password is refused without being compared.
            if (texts[3] == nullptr || data.color.password != texts[3])
                return WrongPassword;
            const int32_t opened = OpenSession(data, texts[5], false, id);
            // Counts successful opens only, and closing a session does not lower it.
            data.color.colorSessionsOpened += opened == 0 ? 1 : 0;
            return opened;
        });
        if (result != 0)
            return result;
        call.Reply("%n%0n", 0, &id);
        return 0;
    });
    registry.Serve("COLR_closeSession", [&state](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%n", &id) != 0)
            return ProtocolError;
        const int32_t result = state.With([id](ServerData& data) {
            return FindSession(data, id, false) != nullptr && data.color.sessions.erase(id) == 1
                       ? 0
                       : InvalidHandle;
        });
        call.Reply("%n", result);
        return 0;
    });
}

void ServeProfiles(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("ICCM_mapDescriptionToProfile", [&state](loopback::ServerCall& call) {
        char* description = nullptr;
        int32_t id = 0;
        if (call.Read("%O%08s%n", nullptr, nullptr, &description, &id) != 0)
            return ProtocolError;
        std::optional<std::string> profile;
        const int32_t result = state.With([&](ServerData& data) {
            if (FindSession(data, id, false) == nullptr)
                return InvalidHandle;
            // A null description takes the same path as one not found, since the map's key cannot
            // be built from a null pointer.
            auto found = description != nullptr ? data.color.profiles.find(description)
                                                 : data.color.profiles.end();
            if (found == data.color.profiles.end())
                return UnknownProfile;
            profile = found->second;
            return 0;
        });
        return ReplyText(call, result, profile);
    });
    registry.Serve("ICCM_doesDeviceLinkProfileExist", [&state](loopback::ServerCall& call) {
        int32_t limit = 0;
        char* destination = nullptr;
        char* source = nullptr;
        int32_t id = 0;
        if (call.Read("%O%n%08s%08s%n", nullptr, nullptr, &limit, &destination, &source, &id) !=
            0)
            return ProtocolError;
        std::optional<std::string> link;
        const int32_t result = state.With([&](ServerData& data) {
            if (FindSession(data, id, false) == nullptr)
                return InvalidHandle;
            // The map is keyed by source first, while the request carries the destination first,
            // so the order has to be swapped here. A null name is looked up as an empty one.
            auto found = data.color.deviceLinks.find(
                {source != nullptr ? source : "", destination != nullptr ? destination : ""});
            // A link longer than the limit is treated like a missing one: result 0 with a null
            // text. With a limit of 8, a link of 8 characters is returned and one of 9 is not. The
            // limit is raised to at least 0 before the cast, since a negative one would become a
            // huge unsigned size and let everything through.
            if (found != data.color.deviceLinks.end() &&
                found->second.size() <= static_cast<std::size_t>(std::max(limit, 0)))
                link = found->second;
            return 0;
        });
        return ReplyText(call, result, link);
    });
}

} // namespace

// The handlers keep nothing of their own between calls; sessions, keys and profiles all live in
// ServerData, so the order of the calls below carries no data from one to the next.
void RegisterColorFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cquarn_color_fingerprints);
    ServeDefaultsSessions(registry);
    ServeKeyMoves(registry);
    ServeKeyReads(registry);
    ServeColorSessions(registry);
    ServeProfiles(registry);
    ServeVersionQuery(registry, "CLDF_query_api_version", 1, 0);
    ServeVersionQuery(registry, "COLR_query_api_version", 1, 0);
    ServeVersionQuery(registry, "ICCM_query_api_version", 1, 0);
}

} // namespace printsim
