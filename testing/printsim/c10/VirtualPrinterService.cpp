// LP: the server's virtual printers, the scenario's `virtualPrinters` (name and attributes).
// A printer whose "LP hidden" is "yes" in any case is listed only to sessions that asked for
// hidden printers; a printer without name is listed as a null name. Names are compared exactly.
#include "printsim/WireAttributes.h"
#include "printsim/c10/C10Services.h"

#include "c10_types.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace printsim::c10 {

namespace {

// Lists, reads, creates, changes and deletes the printers in the scenario's virtualPrinters
// vector. Every handler first unpacks its parameters and then requires an open virtual-printer
// session, before it looks at a name. Reads copy records out of the state and build the wire form
// from the copies, which must live until Reply returns. Changes edit the vector inside
// State().With, so later calls see them, and reply 0 only after the edit succeeded.
constexpr int32_t ItemExists = -14;

// The first "LP hidden" attribute that has a value decides; one without a value is passed over and
// later ones are not looked at. "YES" is lowered to "yes" and hides the printer, while "true" does
// not.
bool IsHidden(const NamedRecord& printer)
{
    for (const Attribute& attribute : printer.attributes) {
        if (attribute.name != "LP hidden" || !attribute.value)
            continue;
        std::string value = *attribute.value;
        // The parameter is unsigned char because std::tolower is undefined for negative values,
        // which a plain char can hold for bytes above 127.
        std::transform(value.begin(), value.end(), value.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return value == "yes";
    }
    return false;
}

// Overwrites the value of the first attribute of that name, keeping its place in the list and its
// other members, or appends a new one when there is none.
void SetAttribute(std::vector<Attribute>& attributes, const std::string& name,
                  const std::string& value)
{
    for (Attribute& attribute : attributes)
        if (attribute.name == name) {
            attribute.value = value;
            return;
        }
    attributes.push_back({name, value, {}, 0});
}

// The printers a session sees, copied out of the state.
std::vector<NamedRecord> Listed(ServerState& state, int32_t sessionId)
{
    return state.With([sessionId](ServerData& data) {
        // Hidden printers are shown per session: the set holds the ids that called
        // LP_enableHiddenLogicalPrinters, and other sessions keep the filtered list.
        const bool showHidden = data.virtualPrinters.sessionsShowingHidden.count(sessionId) != 0;
        std::vector<NamedRecord> printers;
        for (const NamedRecord& printer : data.scenario.virtualPrinters)
            if (showHidden || !IsHidden(printer))
                printers.push_back(printer);
        return printers;
    });
}

// The result points into the given records, so they must outlive it unchanged. An unnamed printer
// still gets an entry, a null one, which keeps index i of the names matching index i of the
// printers.
std::vector<const char*> NamesOf(const std::vector<NamedRecord>& printers)
{
    std::vector<const char*> names;
    for (const NamedRecord& printer : printers)
        names.push_back(printer.name.empty() ? nullptr : printer.name.c_str());
    return names;
}

// Returns the first match or end(). The name must not be null, as it is compared with a
// std::string; the handlers check that beforehand. Use the iterator within the same With call,
// because adding or erasing printers can invalidate it.
std::vector<NamedRecord>::iterator Find(ServerData& data, const char* name)
{
    return std::find_if(data.scenario.virtualPrinters.begin(), data.scenario.virtualPrinters.end(),
                        [name](const NamedRecord& printer) { return printer.name == name; });
}

// Applies a change to the printer of the name and replies 0; -15 for an unknown name.
template <typename Change>
int32_t ChangePrinter(ServerState& state, loopback::ServerCall& call, const char* name,
                      Change change)
{
    // Search and change share one With call, so the iterator is used straight after it is found.
    // The change also receives data, since erasing needs the container and not just the element.
    const int32_t status = state.With([&](ServerData& data) {
        const auto printer = Find(data, name);
        if (printer == data.scenario.virtualPrinters.end())
            return ItemNotFound;
        change(data, printer);
        return 0;
    });
    if (status != 0)
        return status;
    call.Reply("%n", 0);
    return 0;
}

void ServeListings(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("LP_enableHiddenLogicalPrinters", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%n", &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::VirtualPrinters))
            return InvalidHandle;
        // A set makes a repeated call harmless: the id is held once and the reply is 0 again.
        state.With([sessionId](ServerData& data) {
            data.virtualPrinters.sessionsShowingHidden.insert(sessionId);
        });
        call.Reply("%n", 0);
        return 0;
    });
    registry.Serve("LP_getLogicalPrinterAttributesList", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%O%O%O%n", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::VirtualPrinters))
            return InvalidHandle;
        const std::vector<NamedRecord> printers = Listed(state, sessionId);
        std::vector<const char*> names = NamesOf(printers);
        // Held through unique_ptr so that each WireAttributes keeps its address while this vector
        // grows; lists stores pointers obtained from them.
        std::vector<std::unique_ptr<WireAttributes>> wires;
        std::vector<ConcordAttributes*> lists;
        for (const NamedRecord& printer : printers) {
            wires.push_back(std::make_unique<WireAttributes>(printer.attributes));
            // A printer without attributes gets a null entry instead of being skipped, so lists
            // stays in step with names.
            lists.push_back(printer.attributes.empty() ? nullptr : wires.back()->Get());
        }
        // One count serves both arrays, which have one entry for each printer. Three listed
        // printers, one unnamed and one without attributes, still give two arrays of three.
        const auto count = static_cast<int32_t>(printers.size());
        call.Reply("%n%O%0n@08*s%0n@08**{", 0, nullptr, names.data(), 1, count, lists.data(), 1,
                   count, g_ConcordAttributes_fmt, g_ConcordAttributes_offsets);
        return 0;
    });
    registry.Serve("LP_getLogicalPrinterNameList", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%O%O%n", nullptr, nullptr, nullptr, nullptr, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::VirtualPrinters))
            return InvalidHandle;
        // Must stay a named local: names points into these records until the reply has been
        // written.
        const std::vector<NamedRecord> printers = Listed(state, sessionId);
        std::vector<const char*> names = NamesOf(printers);
        call.Reply("%n%O%0n@08*s", 0, nullptr, names.data(), 1, static_cast<int32_t>(names.size()));
        return 0;
    });
}

void ServeAttributes(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("LP_getAttributes", [&state](loopback::ServerCall& call) {
        char* name = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%08s%n", nullptr, nullptr, &name, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::VirtualPrinters))
            return InvalidHandle;
        if (name == nullptr)
            return BadParam;
        std::vector<Attribute> attributes;
        const int32_t status = state.With([&](ServerData& data) {
            // Looked up before the printer itself, so a configured code is answered even for a
            // name that no printer has.
            const auto failing = data.virtualPrinters.failingFetches.find(name);
            if (failing != data.virtualPrinters.failingFetches.end())
                return failing->second;
            const auto printer = Find(data, name);
            if (printer == data.scenario.virtualPrinters.end())
                return ItemNotFound;
            // Copied out so that the wire form can be built after With has returned, independent
            // of the stored printer.
            attributes = printer->attributes;
            return 0;
        });
        if (status != 0)
            return status;
        WireAttributes wire(attributes);
        // Unlike in the list call, a printer without attributes is sent here as the wire object's
        // own list, not as a null pointer.
        call.Reply("%n%08*{", 0, wire.Get(), g_ConcordAttributes_fmt, g_ConcordAttributes_offsets);
        return 0;
    });
    registry.Serve("LP_setAttributes", [&state](loopback::ServerCall& call) {
        ConcordAttributes* list = nullptr;
        char* name = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%08*{%08s%n", &list, g_ConcordAttributes_fmt, g_ConcordAttributes_offsets,
                      &name, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::VirtualPrinters))
            return InvalidHandle;
        if (name == nullptr)
            return BadParam;
        // Replaces the whole attribute list and merges nothing: setting only B on a printer that
        // holds A and B drops A. A null list leaves the printer with no attributes.
        return ChangePrinter(state, call, name, [list](ServerData&, auto printer) {
            printer->attributes = list != nullptr ? AttributesOf(*list) : std::vector<Attribute>{};
        });
    });
}

void ServeChanges(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("LP_createLogicalPrinter", [&state](loopback::ServerCall& call) {
        ConcordAttributes* list = nullptr;
        char* queueName = nullptr;
        char* name = nullptr;
        char* reserved = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%08*{%08s%08s%08s%n", &list, g_ConcordAttributes_fmt,
                      g_ConcordAttributes_offsets, &queueName, &name, &reserved, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::VirtualPrinters))
            return InvalidHandle;
        // An empty name is refused as well as a null one, since the listings send an empty name as
        // null and could not tell such a printer from an unnamed one.
        if (name == nullptr || *name == '\0')
            return BadParam;
        const int32_t status = state.With([&](ServerData& data) {
            // The duplicate test and the insertion happen in one With call. As names are compared
            // exactly, "Lab" and "lab" can exist side by side.
            if (Find(data, name) != data.scenario.virtualPrinters.end())
                return ItemExists;
            NamedRecord printer{
                name, list != nullptr ? AttributesOf(*list) : std::vector<Attribute>{}, {}};
            // Runs after the list has been converted, so the separate parameter wins: a list with
            // "LP queue name" set to a and a queueName of b stores b. A null queueName is stored
            // as an empty value.
            SetAttribute(printer.attributes, "LP queue name", queueName ? queueName : "");
            data.scenario.virtualPrinters.push_back(std::move(printer));
            return 0;
        });
        if (status != 0)
            return status;
        call.Reply("%n", 0);
        return 0;
    });
    registry.Serve("LP_delete", [&state](loopback::ServerCall& call) {
        char* name = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%08s%n", &name, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::VirtualPrinters))
            return InvalidHandle;
        if (name == nullptr)
            return BadParam;
        return ChangePrinter(state, call, name, [](ServerData& data, auto printer) {
            // Erasing invalidates the iterator, which ChangePrinter does not touch again after the
            // change. An entry in failingFetches for this name stays, so LP_getAttributes goes on
            // answering that code.
            data.scenario.virtualPrinters.erase(printer);
        });
    });
}

} // namespace

void RegisterVirtualPrinters(ServiceRegistry& registry)
{
    ServeListings(registry);
    ServeAttributes(registry);
    ServeChanges(registry);
}

} // namespace printsim::c10
