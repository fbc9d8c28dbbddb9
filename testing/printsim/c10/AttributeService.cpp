// ATTR: the devices' defaults and the values of their description files' keys.
#include "printsim/c10/C10Services.h"

#include "printsim/WireAttributes.h"

#include "attr_stubs.h"

#include <memory>
#include <vector>

namespace printsim::c10 {

namespace {

// The values' C records over the key values they were made from.
class WireValues
{
public:
    // The names and sub-attribute texts are borrowed, so the vector passed in must stay alive and
    // unchanged while the records are in use.
    explicit WireValues(const std::vector<KeyValue>& values)
    {
        for (const KeyValue& value : values) {
            // A list is added even for a value without sub-attributes, so back() belongs to the
            // current value; the record itself then gets null instead of an empty list.
            m_lists.push_back(std::make_unique<WireAttributes>(value.subAttributes));
            ConcordAttributeValue record{};
            record.name = const_cast<char*>(value.name.c_str());
            record.subAttributes = value.subAttributes.empty() ? nullptr : m_lists.back()->Get();
            m_records.push_back(record);
        }
        // The addresses are collected in a second loop because m_records may move its elements
        // while it still grows.
        for (ConcordAttributeValue& record : m_records)
            m_pointers.push_back(&record);
    }

    ConcordAttributeValue** Array() { return m_pointers.data(); }
    int32_t Count() const { return static_cast<int32_t>(m_pointers.size()); }

private:
    // Held by pointer so that each list stays at the address its record stores when this vector
    // grows.
    std::vector<std::unique_ptr<WireAttributes>> m_lists;
    std::vector<ConcordAttributeValue> m_records;
    std::vector<ConcordAttributeValue*> m_pointers;
};

} // namespace

void RegisterAttributes(ServiceRegistry& registry)
{
    ServeSessions(registry, "ATTR", Service::Attributes);
    ServerState& state = registry.State();

    registry.Serve("ATTR_getDefault", [&state](loopback::ServerCall& call) {
        char* key = nullptr;
        int32_t deviceIndex = 0;
        int32_t sessionId = 0;
        if (call.Read("%O%08s%n%n", nullptr, nullptr, &key, &deviceIndex, &sessionId) != 0)
            return ProtocolError;
        // The checks run in a fixed order: session, key, device index, then key lookup. A call
        // with both a closed session and a bad index therefore answers InvalidHandle.
        if (!state.IsOpen(sessionId, Service::Attributes))
            return InvalidHandle;
        if (key == nullptr)
            return BadParam;
        std::string value;
        const int32_t status = state.With([&](ServerData& data) {
            // With two devices, indexes 0 and 1 pass, while -1 and 2 answer BadDeviceIndex. The
            // sign is tested before the cast to an unsigned type.
            if (deviceIndex < 0 ||
                static_cast<std::size_t>(deviceIndex) >= data.scenario.devices.size())
                return BadDeviceIndex;
            const auto& defaults =
                data.scenario.devices[static_cast<std::size_t>(deviceIndex)].defaults;
            auto found = defaults.find(key);
            if (found == defaults.end())
                return KeyNotFound;
            // Copied out because found points into the scenario's data, which is used only inside
            // With.
            value = found->second;
            return 0;
        });
        if (status != 0)
            return status;
        call.Reply("%n%08s", 0, value.c_str());
        return 0;
    });

    registry.Serve("ATTR_getAttributeValuesEx", [&state](loopback::ServerCall& call) {
        int32_t reserved = 0;
        char* key = nullptr;
        int32_t deviceIndex = 0;
        int32_t sessionId = 0;
        // The number read into reserved takes no part in the answer; it is read to reach the
        // arguments behind it.
        if (call.Read("%O%n%O%08s%n%n", nullptr, nullptr, &reserved, nullptr, nullptr, &key,
                      &deviceIndex, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::Attributes))
            return InvalidHandle;
        if (key == nullptr)
            return BadParam;
        std::vector<KeyValue> values;
        const int32_t status = state.With([&](ServerData& data) {
            if (deviceIndex < 0 ||
                static_cast<std::size_t>(deviceIndex) >= data.scenario.devices.size())
                return BadDeviceIndex;
            const auto& keyValues =
                data.scenario.devices[static_cast<std::size_t>(deviceIndex)].keyValues;
            auto found = keyValues.find(key);
            // A key that is missing is refused, whereas a key that is present with no values
            // succeeds with a count of 0.
            if (found == keyValues.end())
                return KeyNotFound;
            values = found->second;
            return 0;
        });
        if (status != 0)
            return status;
        // The records point into values, so both locals must last until Reply returns.
        WireValues wire(values);
        call.Reply("%n%O%0n@08*{", 0, nullptr, wire.Array(), 1, wire.Count(),
                   g_ConcordAttributeValue_fmt, g_ConcordAttributeValue_offsets);
        return 0;
    });
}

} // namespace printsim::c10
