// LOCL: display texts of a localization session's device and locale, and the server's encoding.
// Texts are the scenario's bytes, sent unconverted.
#include "printsim/c10/C10Services.h"

#include <optional>
#include <string>

namespace printsim::c10 {

namespace {

// Answers three LOCL calls from the scenario held in ServerState. Both text calls unpack their
// parameters and hand over to ReplyText, which has LookUp walk from session to device, locale,
// context and key and copy the text out before the reply is built. A status other than 0 is
// returned from the handler with no reply written; success writes 0 and the text. The encoding
// call needs no session.
constexpr int32_t UnknownKey = -33;

// The text of `key` in `context` of the session's device and locale; UnknownKey when the
// context does not hold the key, InvalidHandle for a session that is not a localization one.
int32_t LookUp(ServerState& state, int32_t sessionId, const std::string& context,
               const std::string& key, std::string& text)
{
    return state.With([&](ServerData& data) {
        auto session = data.sessions.find(sessionId);
        if (session == data.sessions.end() || session->second.service != Service::Localization)
            return InvalidHandle;
        const auto& devices = data.scenario.devices;
        // A negative index turns into a huge unsigned number here, -1 into the largest size_t, so
        // the single comparison below rejects it together with indexes past the end.
        const auto device = static_cast<std::size_t>(session->second.deviceIndex);
        if (device >= devices.size())
            return BadDeviceIndex;
        const auto& locales = devices[device].strings;
        auto locale = locales.find(session->second.locale);
        if (locale == locales.end())
            return UnknownKey;
        auto contextStrings = locale->second.find(context);
        if (contextStrings == locale->second.end())
            return UnknownKey;
        auto found = contextStrings->second.find(key);
        if (found == contextStrings->second.end())
            return UnknownKey;
        // Assigned only on success, so on any other status the caller's string stays as it was.
        text = found->second;
        return 0;
    });
}

int32_t ReplyText(loopback::ServerCall& call, ServerState& state, int32_t sessionId,
                  const char* context, const char* key)
{
    if (key == nullptr)
        return BadParam;
    std::string text;
    // LOCL_getString passes a null context. It is replaced here because LookUp takes a
    // std::string, which must not be built from a null pointer; a null key is refused above for
    // the same reason.
    const int32_t status = LookUp(state, sessionId, context != nullptr ? context : "", key, text);
    if (status != 0)
        return status;
    call.Reply("%n%08s", 0, text.c_str());
    return 0;
}

} // namespace

void RegisterLocalizedStrings(ServiceRegistry& registry)
{
    ServerState& state = registry.State();

    registry.Serve("LOCL_getString", [&state](loopback::ServerCall& call) {
        char* key = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%08s%n", nullptr, nullptr, &key, &sessionId) != 0)
            return ProtocolError;
        return ReplyText(call, state, sessionId, nullptr, key);
    });

    registry.Serve("LOCL_getStringWithContext", [&state](loopback::ServerCall& call) {
        char* key = nullptr;
        char* context = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%08s%08s%n", nullptr, nullptr, &key, &context, &sessionId) != 0)
            return ProtocolError;
        return ReplyText(call, state, sessionId, context, key);
    });

    registry.Serve("LOCL_getDefaultEncoding", [&state](loopback::ServerCall& call) {
        // The lambda returns the string by value, so the pointer given to Reply belongs to this
        // local copy and not to the scenario.
        const std::string encoding =
            state.With([](ServerData& data) { return data.scenario.serverEncoding; });
        call.Reply("%n%08s", 0, encoding.c_str());
        return 0;
    });
}

} // namespace printsim::c10
