// What a client reads of the server while it connects: the devices' count, records and
// messages, the server's record and RIPs, the attribute keys and key
// groups of the devices' descriptions with their defaults, and the localized strings of a
// localization session's device.
#include "printsim/c10/C10Services.h"

#include "printsim/ServerRecordsWire.h"

#include "attr_stubs.h"
#include "locl_stubs.h"

#include <memory>
#include <optional>
#include <vector>

namespace printsim::c10 {

namespace {

// A copy of the device at `index`, or nothing for an index the server lacks.
std::optional<Device> DeviceAt(ServerState& state, int32_t index)
{
    // Returning a copy lets the handlers build their replies after With has ended, unaffected by
    // later changes to the scenario.
    return state.With([index](ServerData& data) -> std::optional<Device> {
        const auto& devices = data.scenario.devices;
        if (index < 0 || static_cast<std::size_t>(index) >= devices.size())
            return std::nullopt;
        return devices[static_cast<std::size_t>(index)];
    });
}

// The pointers lead into the given strings, so the argument must be a vector that outlives the
// result and is not changed meanwhile; a temporary would leave them dangling.
std::vector<const char*> Texts(const std::vector<std::string>& texts)
{
    std::vector<const char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    return pointers;
}

// Serves an operation that answers with one count. countOf is a plain function pointer, so only a
// lambda without captures can be passed. The request's arguments are not read, and the count is
// taken anew at each call.
void ServeCount(ServiceRegistry& registry, const std::string& operation,
                std::size_t (*countOf)(const Scenario&))
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, countOf](loopback::ServerCall& call) {
        const int32_t count = static_cast<int32_t>(
            state.With([countOf](ServerData& data) { return countOf(data.scenario); }));
        call.Reply("%n%0n", 0, &count);
        return 0;
    });
}

void ServeDevices(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    ServeCount(registry, "DEV_getNumDevices",
               [](const Scenario& scenario) { return scenario.devices.size(); });
    registry.Serve("DEV_getInfo", [&state](loopback::ServerCall& call) {
        int32_t deviceIndex = 0;
        if (call.Read("%O%n", nullptr, nullptr, &deviceIndex) != 0)
            return ProtocolError;
        const std::optional<Device> device = DeviceAt(state, deviceIndex);
        if (!device)
            return BadDeviceIndex;
        ConcordDeviceInfo record = DeviceRecord(*device, deviceIndex);
        ConcordDeviceInfo* pointer = &record;
        call.Reply("%n%08*{", 0, pointer, g_ConcordDeviceInfo_fmt, g_ConcordDeviceInfo_offsets);
        return 0;
    });
    registry.Serve("DEV_getMessages", [&state](loopback::ServerCall& call) {
        int32_t deviceIndex = 0;
        if (call.Read("%O%O%n", nullptr, nullptr, nullptr, nullptr, &deviceIndex) != 0)
            return ProtocolError;
        const std::optional<Device> device = DeviceAt(state, deviceIndex);
        if (!device)
            return BadDeviceIndex;
        // A scenario can make this operation fail for one device: a non-zero messagesStatus
        // becomes the call's status, and no texts are sent.
        if (device->messagesStatus != 0)
            return device->messagesStatus;
        // An empty message goes out as null. The parameter is a reference, so the pointer returned
        // leads into device, which lives until the handler ends.
        auto textOrNull = [](const std::string& text) {
            return text.empty() ? nullptr : text.c_str();
        };
        // The second message comes before the first in this reply; swapping the two arguments
        // would swap the texts at the client.
        call.Reply("%n%08s%08s", 0, textOrNull(device->secondMessage),
                   textOrNull(device->firstMessage));
        return 0;
    });
}

void ServeServer(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("SERVER_getInfo", [&state](loopback::ServerCall& call) {
        // The whole scenario is copied because the server's record is made from both the server
        // entry and the scenario around it, outside With.
        const Scenario scenario = state.With([](ServerData& data) { return data.scenario; });
        ConcordServerInfo record = ServerInfoRecord(scenario.server, scenario);
        call.Reply("%n%08*{", 0, &record, g_ConcordServerInfo_fmt, g_ConcordServerInfo_offsets);
        return 0;
    });
    ServeCount(registry, "SERVER_getNumRips",
               [](const Scenario& scenario) { return scenario.rips.size(); });
    registry.Serve("SERVER_getRipInfo", [&state](loopback::ServerCall& call) {
        int32_t ripIndex = 0;
        if (call.Read("%O%n", nullptr, nullptr, &ripIndex) != 0)
            return ProtocolError;
        const std::optional<Rip> rip =
            state.With([ripIndex](ServerData& data) -> std::optional<Rip> {
                const auto& rips = data.scenario.rips;
                // The same range rule as for devices: with one RIP, index 0 is found, while -1 and
                // 1 give nullopt and so ItemNotFound.
                if (ripIndex < 0 || static_cast<std::size_t>(ripIndex) >= rips.size())
                    return std::nullopt;
                return rips[static_cast<std::size_t>(ripIndex)];
            });
        if (!rip)
            return ItemNotFound;
        ConcordRipInfo record = RipRecord(*rip, ripIndex);
        call.Reply("%n%08*{", 0, &record, g_ConcordRipInfo_fmt, g_ConcordRipInfo_offsets);
        return 0;
    });
}

// The C record of an attribute key over the key it describes, which must outlive it.
class WireAttributeKey
{
public:
    // The name is copied into the object, but the items' and values' texts are borrowed from key.
    // A caller may therefore drop the name afterwards, but not the key.
    explicit WireAttributeKey(const std::string& name, const AttributeKey& key) : m_name(name)
    {
        // The bindings are references, so c_str() points at the strings inside key and not at
        // copies that end with each turn of the loop.
        for (const auto& [itemName, itemValue] : key.items) {
            m_itemNames.push_back(itemName.c_str());
            m_itemValues.push_back(itemValue.c_str());
        }
        // The first pass builds the item names and flags of all values; the second then points the
        // records at lists that no longer change.
        for (const AttributeKeyValue& value : key.values) {
            m_valueItemNames.push_back(Texts(value.itemNames));
            m_flags.push_back(value.flags);
        }
        for (std::size_t i = 0; i < key.values.size(); ++i) {
            ConcordAttributeKeyValue record{};
            record.text = const_cast<char*>(key.values[i].text.c_str());
            record.itemNames = const_cast<char**>(m_valueItemNames[i].data());
            record.itemCount = static_cast<int32_t>(m_valueItemNames[i].size());
            m_values.push_back(record);
        }
        // The record is filled last, when all the vectors have their final size and their data()
        // stays put. values and valueFlags are parallel and share valueCount: a key of three
        // values with 2, 0 and 1 item names gives valueCount 3 and itemCounts 2, 0 and 1.
        m_record.name = const_cast<char*>(m_name.c_str());
        m_record.itemNames = const_cast<char**>(m_itemNames.data());
        m_record.itemValues = const_cast<char**>(m_itemValues.data());
        m_record.itemCount = static_cast<int32_t>(m_itemNames.size());
        m_record.values = m_values.data();
        m_record.valueFlags = m_flags.data();
        m_record.valueCount = static_cast<int32_t>(m_values.size());
    }

    ConcordAttributeKey* Get() { return &m_record; }

private:
    std::string m_name;
    std::vector<const char*> m_itemNames;
    std::vector<const char*> m_itemValues;
    std::vector<std::vector<const char*>> m_valueItemNames;
    std::vector<int32_t> m_flags;
    std::vector<ConcordAttributeKeyValue> m_values;
    // Points into the members above, so a copy of this object would still refer to the original's
    // storage. Code that needs several of them keeps each behind a unique_ptr.
    ConcordAttributeKey m_record{};
};

// The device's defaults of the keys in order; null for a key without one.
std::vector<const char*> DefaultsOf(const Device& device, char** keys, int32_t count)
{
    std::vector<const char*> values;
    // A null key array gives an empty result whatever count says. Otherwise there is one value for
    // each key, in the same place: for keys "a", null, "b" with a default only for "a", the result
    // is that default, null, null.
    for (int32_t i = 0; keys != nullptr && i < count; ++i) {
        // A null key is sent straight to end(), because find would have to build a std::string
        // from it.
        const auto found = keys[i] != nullptr ? device.defaults.find(keys[i]) : device.defaults.end();
        values.push_back(found != device.defaults.end() ? found->second.c_str() : nullptr);
    }
    // The pointers lead into device.defaults, so the device passed in must live until the reply is
    // made; the handlers pass their own local copy.
    return values;
}

// Reads a device-bound ATTR request's key text, device index and session; 0 or the refusal.
int32_t CheckDeviceCall(ServerState& state, int32_t sessionId, int32_t deviceIndex,
                        std::optional<Device>& device)
{
    // Works on values the handler has already read. The session is checked before the device, so a
    // closed session answers InvalidHandle whatever the index. On 0, device holds a copy of the
    // device; on a refusal it must not be dereferenced.
    if (!state.IsOpen(sessionId, Service::Attributes))
        return InvalidHandle;
    device = DeviceAt(state, deviceIndex);
    return device ? 0 : BadDeviceIndex;
}

// These operations need a session of Service::Attributes, which a client gets from
// ATTR_openSession; RegisterAttributes serves that one.
void ServeAttributeKeys(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("ATTR_getAttributeKey", [&state](loopback::ServerCall& call) {
        char* key = nullptr;
        int32_t deviceIndex = 0;
        int32_t sessionId = 0;
        if (call.Read("%O%O%08s%n%n", nullptr, nullptr, nullptr, nullptr, &key, &deviceIndex,
                      &sessionId) != 0)
            return ProtocolError;
        std::optional<Device> device;
        // A non-zero code ends the call here, so the code below can use device without testing it
        // again.
        if (const int32_t refused = CheckDeviceCall(state, sessionId, deviceIndex, device))
            return refused;
        if (key == nullptr)
            return BadParam;
        // found points into the handler's own copy of the device, so the name and the record built
        // from it stay valid up to the reply.
        const auto found = device->attributeKeys.find(key);
        if (found == device->attributeKeys.end())
            return KeyNotFound;
        WireAttributeKey wire(found->first, found->second);
        // The key's name is sent twice, once as a text of its own and once inside the record.
        call.Reply("%n%08s%08*{", 0, found->first.c_str(), wire.Get(), g_ConcordAttributeKey_fmt,
                   g_ConcordAttributeKey_offsets);
        return 0;
    });
    registry.Serve("ATTR_getAttributeKeys", [&state](loopback::ServerCall& call) {
        char* group = nullptr;
        int32_t deviceIndex = 0;
        int32_t sessionId = 0;
        if (call.Read("%O%O%O%O%08s%n%n", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, &group, &deviceIndex, &sessionId) != 0)
            return ProtocolError;
        std::optional<Device> device;
        if (const int32_t refused = CheckDeviceCall(state, sessionId, deviceIndex, device))
            return refused;
        if (group == nullptr)
            return BadParam;
        const auto found = device->keyGroups.find(group);
        if (found == device->keyGroups.end())
            return KeyNotFound;
        const std::vector<const char*> keys = Texts(found->second);
        const int32_t count = static_cast<int32_t>(keys.size());
        // The group's key names fill both lists of the reply, each with its own count, so the two
        // always have the same length.
        call.Reply("%n%O%08s%0n@08*s%0n@08*s", 0, nullptr, found->first.c_str(), keys.data(), 1,
                   count, keys.data(), 1, count);
        return 0;
    });
    registry.Serve("ATTR_getMultipleDefaults", [&state](loopback::ServerCall& call) {
        int32_t keyCount = 0;
        char** keys = nullptr;
        int32_t listCount = 0;
        int32_t deviceIndex = 0;
        int32_t sessionId = 0;
        // The request carries two numbers: keyCount, which is only read past, and listCount, which
        // arrives with the array and is the one that bounds the walk over the keys.
        if (call.Read("%O%n%O%0n@08s%n%n", nullptr, nullptr, &keyCount, nullptr, nullptr, &keys, 1,
                      &listCount, &deviceIndex, &sessionId) != 0)
            return ProtocolError;
        std::optional<Device> device;
        if (const int32_t refused = CheckDeviceCall(state, sessionId, deviceIndex, device))
            return refused;
        const std::vector<const char*> values = DefaultsOf(*device, keys, listCount);
        const int32_t count = static_cast<int32_t>(values.size());
        // The values stand in the order of the requested keys, with null where the device has no
        // default, so a client can match them by position.
        call.Reply("%n%O%0n@08*s", 0, nullptr, values.data(), 1, count);
        return 0;
    });
}

// The keys of a device's key group with their values, and the defaults of a list of keys.
void ServeKeyLists(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("ATTR_getAttributeKeysEx", [&state](loopback::ServerCall& call) {
        char* group = nullptr;
        int32_t deviceIndex = 0;
        int32_t sessionId = 0;
        if (call.Read("%O%O%O%08s%n%n", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      &group, &deviceIndex, &sessionId) != 0)
            return ProtocolError;
        std::optional<Device> device;
        if (const int32_t refused = CheckDeviceCall(state, sessionId, deviceIndex, device))
            return refused;
        if (group == nullptr)
            return BadParam;
        const auto found = device->keyGroups.find(group);
        if (found == device->keyGroups.end())
            return KeyNotFound;
        // The wire records point into the keys, which must outlive the reply.
        std::vector<AttributeKey> keys;
        // A key the group names but the device does not describe is kept with no values and not
        // left out. A group of three keys with one undescribed still gives three records.
        for (const std::string& key : found->second) {
            const auto described = device->attributeKeys.find(key);
            // Only the values are taken over; the items stay empty in these records, unlike in the
            // answer of ATTR_getAttributeKey.
            keys.push_back({{}, described != device->attributeKeys.end()
                                    ? described->second.values
                                    : std::vector<AttributeKeyValue>{}});
        }
        std::vector<std::unique_ptr<WireAttributeKey>> wire;
        std::vector<ConcordAttributeKey*> records;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // keys was filled in the order of the group, so index i names the same key in both
            // vectors. The unique_ptr keeps each object in place while wire grows, since records
            // holds pointers into them.
            wire.push_back(std::make_unique<WireAttributeKey>(found->second[i], keys[i]));
            records.push_back(wire.back()->Get());
        }
        const int32_t count = static_cast<int32_t>(records.size());
        // The reply format has a text before the records, which is sent as null here. wire and
        // keys must both still be alive at this point.
        call.Reply("%n%O%08s%0n@08*{", 0, nullptr, nullptr, records.data(), 1, count,
                   g_ConcordAttributeKey_fmt, g_ConcordAttributeKey_offsets);
        return 0;
    });
    registry.Serve("ATTR_getAvailableDefaults", [&state](loopback::ServerCall& call) {
        int32_t keyCount = 0;
        char** keys = nullptr;
        int32_t listCount = 0;
        int32_t deviceIndex = 0;
        int32_t sessionId = 0;
        if (call.Read("%O%n%O%O%0n@08s%n%n", nullptr, nullptr, &keyCount, nullptr, nullptr,
                      nullptr, nullptr, &keys, 1, &listCount, &deviceIndex, &sessionId) != 0)
            return ProtocolError;
        std::optional<Device> device;
        if (const int32_t refused = CheckDeviceCall(state, sessionId, deviceIndex, device))
            return refused;
        // The lookup is the same as for ATTR_getMultipleDefaults, null entries included; the two
        // operations differ in their request and reply formats.
        const std::vector<const char*> values = DefaultsOf(*device, keys, listCount);
        const int32_t count = static_cast<int32_t>(values.size());
        call.Reply("%n%O%08s%0n@08*s", 0, nullptr, nullptr, values.data(), 1, count);
        return 0;
    });
}

void ServeLocalizedStrings(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("LOCL_cacheStrings", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%n", &sessionId) != 0)
            return ProtocolError;
        // Nothing is cached: the call only confirms that the localization session is open.
        if (!state.IsOpen(sessionId, Service::Localization))
            return InvalidHandle;
        call.Reply("%n", 0);
        return 0;
    });
    registry.Serve("LOCL_getTree", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%O%O%O%n", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      &sessionId) != 0)
            return ProtocolError;
        std::vector<std::string> names;
        std::vector<std::string> texts;
        // The result tells only whether the session is open. Session, device and strings are
        // looked up in one With call, and the texts are copied into names and texts for use after
        // it.
        const bool open = state.With([&](ServerData& data) {
            const auto session = data.sessions.find(sessionId);
            // An id that belongs to a session of another service is refused just like an unknown
            // one.
            if (session == data.sessions.end() || session->second.service != Service::Localization)
                return false;
            const Device& device =
                data.scenario.devices[static_cast<std::size_t>(session->second.deviceIndex)];
            const auto strings = device.strings.find(session->second.locale);
            // A device without strings for the session's locale is no error: the client gets
            // result 0 and two empty lists.
            if (strings == device.strings.end())
                return true;
            for (const auto& [context, entries] : strings->second) {
                for (const auto& [key, text] : entries) {
                    // Context and key are joined to one path, so key "open" in context "menu"
                    // becomes "menu/open". names and texts grow together, which keeps a name and
                    // its text at the same index.
                    names.push_back(context + "/" + key);
                    texts.push_back(text);
                }
            }
            return true;
        });
        if (!open)
            return InvalidHandle;
        // Taken only now that both vectors are complete, since a growing vector would move its
        // strings.
        const std::vector<const char*> namePointers = Texts(names);
        const std::vector<const char*> textPointers = Texts(texts);
        const int32_t count = static_cast<int32_t>(names.size());
        // The texts go first and the names second, both with the same count.
        call.Reply("%n%O%0n@08*s%0n@08*s", 0, nullptr, textPointers.data(), 1, count,
                   namePointers.data(), 1, count);
        return 0;
    });
}

} // namespace

void RegisterConnectData(ServiceRegistry& registry)
{
    // Each call adds handlers that keep a reference to the registry's state and read it when a
    // request arrives, so later changes to the scenario show in the answers.
    ServeDevices(registry);
    ServeServer(registry);
    ServeAttributeKeys(registry);
    ServeKeyLists(registry);
    ServeLocalizedStrings(registry);
}

} // namespace printsim::c10
