// FONT: the fonts of each device (state.deviceServices.fonts) and the font operations, which the
// server takes note of (state.deviceServices.calls) and answers 0. Every call needs an open FONT
// session (-12); a device the scenario lacks is -16, a missing text -1.
#include "printsim/c10/C10Services.h"

#include "font_stubs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace printsim::c10 {

namespace {

// A null text becomes nullopt and an empty one a present empty string, so ServeOperation can
// refuse the first with BadParam and still take the second. The text is copied, so the noted call
// does not point into the request.
std::optional<std::string> TextOf(const char* text)
{
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// The pointer leads into the caller's own string, hence the reference parameter: that string must
// stay alive and unchanged until the reply has been made. An absent text gives null.
char* Chars(std::optional<std::string>& text) { return text ? text->data() : nullptr; }

// Appends under the state's lock, so the calls stand in the order in which the handlers reached
// this point.
void Note(ServerState& state, DeviceServiceCall call)
{
    state.With([&](ServerData& data) { data.deviceServices.calls.push_back(std::move(call)); });
}

void ServeFontList(ServiceRegistry& registry)
{
    // The handlers keep a reference to this state, so it has to outlive them.
    ServerState& state = registry.State();
    registry.Serve("FONT_getFontList", [&state](loopback::ServerCall& call) {
        int32_t parameter = 0;
        int32_t format = 0;
        int32_t device = 0;
        int32_t sessionId = 0;
        // Parameters are read last first, so the session id comes at the end. Each %O takes two
        // pointers, both null here because the handler makes no use of what they would give.
        if (call.Read("%O%O%n%n%n%n", nullptr, nullptr, nullptr, nullptr, &parameter, &format,
                      &device, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::Fonts))
            return InvalidHandle;
        // Noted before the device is looked up, so a request for a device the scenario lacks is on
        // record too, although it is answered BadDeviceIndex.
        Note(state, {"FONT_getFontList", {device, format, parameter}, std::nullopt});
        // Absent means the device is unknown; a device with an empty list still gets a normal
        // answer with count 0. The variable is not const because the records below take writable
        // pointers into its strings.
        std::optional<std::vector<FontEntry>> fonts =
            DeviceEntries(state, device, &DeviceServicesData::fonts);
        if (!fonts)
            return BadDeviceIndex;
        // A deque leaves its elements in place on push_back, so the addresses gathered in list
        // stay good. A vector would move its records when it grows.
        std::deque<ConcordFontInfo> records;
        std::vector<void*> list;
        // By reference, since the records point into the strings of the entry itself; pointers
        // into a copy made for each turn would dangle.
        for (FontEntry& font : *fonts) {
            records.push_back({font.name.data(), font.value1, font.flags, font.value2,
                               font.number1, font.number2, Chars(font.text2)});
            list.push_back(&records.back());
        }
        const auto count = static_cast<int32_t>(list.size());
        // The count goes in twice, as an output of its own and as the length of the array. The
        // array holds pointers to records that hold pointers to texts, so fonts, records and list
        // must all still exist here.
        call.Reply("%n%0n%0n@08**{", 0, &count, list.data(), 1, count, g_ConcordFontInfo_fmt,
                   g_ConcordFontInfo_offsets);
        return 0;
    });
}

// An operation whose request carries numbers and a text as `format` reads them (last first).
template <typename Read>
void ServeOperation(ServiceRegistry& registry, const std::string& operation, Read read)
{
    // The reader fills the numbers, the text and the session id, and returns false when the
    // request cannot be read. Only a call with an open session and a text gets noted, unlike the
    // font list, which is noted before its last check.
    ServerState& state = registry.State();
    // The operation is captured by value: the callers pass literals, so the string behind the
    // reference is a temporary that is gone before the first request comes.
    registry.Serve(operation, [&state, operation, read](loopback::ServerCall& call) {
        DeviceServiceCall taken{operation, {}, std::nullopt};
        int32_t sessionId = 0;
        if (!read(call, taken, sessionId))
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::Fonts))
            return InvalidHandle;
        if (!taken.text)
            return BadParam;
        // Moves the call away, so nothing may read it after this line.
        Note(state, std::move(taken));
        call.Reply("%n", 0);
        return 0;
    });
}

// FONT_download and FONT_delete: (font number, text, option, parameter).
bool ReadNumbered(loopback::ServerCall& call, DeviceServiceCall& taken, int32_t& sessionId)
{
    int32_t parameter = 0;
    int32_t option = 0;
    char* text = nullptr;
    int32_t number = 0;
    if (call.Read("%n%n%08s%n%n", &parameter, &option, &text, &number, &sessionId) != 0)
        return false;
    // Turns the order of the wire round: number 5, option 2 and parameter 7 arrive as 7, 2, text,
    // 5 and are kept as {5, 2, 7}.
    taken.numbers = {number, option, parameter};
    taken.text = TextOf(text);
    return true;
}

// FONT_downloadEx: (file, option).
bool ReadUnnumbered(loopback::ServerCall& call, DeviceServiceCall& taken, int32_t& sessionId)
{
    int32_t option = 0;
    char* text = nullptr;
    if (call.Read("%n%08s%n", &option, &text, &sessionId) != 0)
        return false;
    taken.numbers = {option};
    taken.text = TextOf(text);
    return true;
}

// FONT_deleteEx: (name).
bool ReadName(loopback::ServerCall& call, DeviceServiceCall& taken, int32_t& sessionId)
{
    char* text = nullptr;
    if (call.Read("%08s%n", &text, &sessionId) != 0)
        return false;
    // The numbers stay empty, as this request has none besides the session id.
    taken.text = TextOf(text);
    return true;
}

// FONT_backup and FONT_restore: (option, path).
bool ReadPath(loopback::ServerCall& call, DeviceServiceCall& taken, int32_t& sessionId)
{
    char* text = nullptr;
    int32_t option = 0;
    // Here the text comes before the option, the reverse of ReadUnnumbered, so the two readers
    // cannot stand in for each other although they yield the same fields.
    if (call.Read("%08s%n%n", &text, &option, &sessionId) != 0)
        return false;
    taken.numbers = {option};
    taken.text = TextOf(text);
    return true;
}

} // namespace

// Operations that share a reader have the same request layout; in the noted calls only the
// operation's name tells them apart.
void RegisterFonts(ServiceRegistry& registry)
{
    ServeFontList(registry);
    ServeOperation(registry, "FONT_download", ReadNumbered);
    ServeOperation(registry, "FONT_delete", ReadNumbered);
    ServeOperation(registry, "FONT_downloadEx", ReadUnnumbered);
    ServeOperation(registry, "FONT_deleteEx", ReadName);
    ServeOperation(registry, "FONT_backup", ReadPath);
    ServeOperation(registry, "FONT_restore", ReadPath);
}

} // namespace printsim::c10
