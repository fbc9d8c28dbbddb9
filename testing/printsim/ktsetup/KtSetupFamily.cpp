// The KT setup family: cktsetup's KTSETUP interface. Sessions open with a user of the scenario;
// the feature classes are the state's (ServerData::featureClasses), and setting one sends the
// setup event (StreamChanges.h); control bars keep the EPS bytes of their finished uploads. A
// refused call answers with its code as the call's status.
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"
#include "printsim/StreamChanges.h"

#include "cktsetup_fingerprints.h"

#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace printsim {

namespace {

// Answers the calls of a simulated printer setup service: sessions, feature classes, control bars
// with uploaded EPS bytes, and spot functions. Feature classes and devices live in the server
// state and are reached through With, while sessions, bars and uploads live in one KtSetupData
// that the handlers share. A handler reads its arguments and, unless it opens or closes a session,
// checks the session id before doing its work. A nonzero return is the call's status and comes
// without a reply. An upload runs in the order prepare, write, finish, tied together by the number
// that prepare answers.
constexpr int32_t BadParam = -1;
constexpr int32_t ProtocolError = -10;
constexpr int32_t InvalidHandle = -12;
constexpr int32_t UnknownDevice = -16;
constexpr int32_t KeyNotFound = -18;

// An upload in progress. Its bytes stay apart from the bar's until the upload is finished, so a
// bar keeps its former EPS while a new one arrives.
struct EpsUpload
{
    std::string controlBar;
    std::string bytes;
};

// What the service keeps while the server runs; its handlers share it.
struct KtSetupData
{
    explicit KtSetupData(ServerState& state) : sessions(state) {}

    // Used without holding the mutex below: handlers check the session first and lock afterwards.
    CredentialSessions sessions;
    std::mutex mutex;
    // A bar without EPS is an entry with an empty string, which differs from a bar that does not
    // exist.
    std::map<std::string, std::string> controlBars;  // EPS by name, guarded by mutex
    std::map<int32_t, EpsUpload> uploads;            // by write number, guarded by mutex
    int32_t nextUpload = 1;                          // guarded by mutex
};

using Data = std::shared_ptr<KtSetupData>;

std::shared_ptr<CredentialSessions> Sessions(const Data& data)
{
    // This shared_ptr points at the member but shares ownership of the whole KtSetupData, so
    // whoever holds the sessions keeps all of the data alive.
    return std::shared_ptr<CredentialSessions>(data, &data->sessions);
}

// The texts of a reply's string array.
class TextArray
{
public:
    // Stores pointers only, so the given texts must stay alive and unchanged for as long as the
    // array is used.
    explicit TextArray(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            m_pointers.push_back(text.c_str());
    }
    const char** Get() { return m_pointers.data(); }
    int32_t Count() const { return static_cast<int32_t>(m_pointers.size()); }

private:
    std::vector<const char*> m_pointers;
};

// Returns 0 so that a handler can end with this call. An empty vector is answered with the count
// 0.
int32_t ReplyTexts(loopback::ServerCall& call, const std::vector<std::string>& texts)
{
    TextArray array(texts);
    const int32_t count = array.Count();
    // The count goes out twice, by address as a number of its own and by value as the array's
    // length.
    call.Reply("%n%0n%0n@08*s", 0, &count, array.Get(), 1, count);
    return 0;
}

void ServeSessions(ServiceRegistry& registry, const Data& data)
{
    ServeCredentialOpen(registry, "KT_openSession", Sessions(data));
    ServerState& state = registry.State();
    registry.Serve("KT_openSessionOnDevice", [data, &state](loopback::ServerCall& call) {
        char* password = nullptr;
        char* user = nullptr;
        char* device = nullptr;
        // The password comes before the user in the request, while Open below takes the user
        // first.
        if (call.Read("%O%0#8s%0#8s%0#8s", nullptr, nullptr, &password, &user, &device) != 0)
            return ProtocolError;
        // A null device is ruled out before the names are compared. The device is checked ahead of
        // the user, so an unknown device is reported whatever the credentials are.
        const bool known = device != nullptr && state.With([&](ServerData& server) {
            for (const Device& entry : server.scenario.devices)
                if (entry.name == device)
                    return true;
            return false;
        });
        if (!known)
            return UnknownDevice;
        const int32_t id = data->sessions.Open(user, password);
        // A negative id is Open's refusal code and is passed on as the call's status.
        if (id < 0)
            return id;
        call.Reply("%n%0n", 0, &id);
        return 0;
    });
    registry.Serve("KT_saveSession", [data](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%n", &id) != 0)
            return ProtocolError;
        // Saving only checks that the session is open; nothing is stored.
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        call.Reply("%n", 0);
        return 0;
    });
    // A closed session's record gets the id 0, which names no session.
    for (const char* name : {"KT_closeSession", "KT_closeSessionOnDevice"}) {
        // Both operations get the same handler, so a session can be closed through either one,
        // however it was opened.
        registry.Serve(name, [data](loopback::ServerCall& call) {
            int32_t id = 0;
            if (call.Read("%0n", &id) != 0)
                return ProtocolError;
            // Close does the check and the closing in one step, so there is no separate IsOpen
            // here.
            if (!data->sessions.Close(id))
                return InvalidHandle;
            const int32_t closed = 0;
            call.Reply("%n%0n", 0, &closed);
            return 0;
        });
    }
}

void ServeFeatures(ServiceRegistry& registry, const Data& data)
{
    ServerState& state = registry.State();
    registry.Serve("KT_getFeatureClasses", [data, &state](loopback::ServerCall& call) {
        char* text = nullptr;
        int32_t id = 0;
        // The text has to be read to reach the id behind it, but it does not affect the answer.
        if (call.Read("%O%O%08s%n", nullptr, nullptr, nullptr, nullptr, &text, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        std::vector<std::string> classes;
        state.With([&classes](ServerData& server) {
            // Comparing with the last name alone drops repeats only while entries of one class lie
            // side by side, so this relies on the map being ordered by class. Keys (A, x), (A, y),
            // (B, x) give A, B.
            for (const auto& [key, values] : server.featureClasses)
                if (classes.empty() || classes.back() != key.first)
                    classes.push_back(key.first);
        });
        return ReplyTexts(call, classes);
    });
    registry.Serve("KT_getFeatureSubclasses", [data, &state](loopback::ServerCall& call) {
        char* second = nullptr;
        char* featureClass = nullptr;
        int32_t id = 0;
        if (call.Read("%O%O%08s%08s%n", nullptr, nullptr, nullptr, nullptr, &second,
                      &featureClass, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        if (featureClass == nullptr)
            return BadParam;
        std::vector<std::string> subclasses;
        state.With([&](ServerData& server) {
            for (const auto& [key, values] : server.featureClasses)
                if (key.first == featureClass)
                    subclasses.push_back(key.second);
        });
        // A class without entries is refused with KeyNotFound, so an empty list is never sent.
        return subclasses.empty() ? KeyNotFound : ReplyTexts(call, subclasses);
    });
    registry.Serve("KT_getFeatureClassValue", [data, &state](loopback::ServerCall& call) {
        char* subclass = nullptr;
        char* featureClass = nullptr;
        int32_t id = 0;
        if (call.Read("%O%O%08s%08s%n", nullptr, nullptr, nullptr, nullptr, &subclass,
                      &featureClass, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        if (featureClass == nullptr || subclass == nullptr)
            return BadParam;
        // The lambda names its return type because its two returns, nullopt and a vector, differ.
        // It hands out a copy, so the reply is made after With has ended.
        const std::optional<std::vector<std::string>> values =
            state.With([&](ServerData& server) -> std::optional<std::vector<std::string>> {
                const auto found = server.featureClasses.find({featureClass, subclass});
                if (found == server.featureClasses.end())
                    return std::nullopt;
                return found->second;
            });
        // Only a missing entry is refused; an entry that holds no values is answered with the
        // count 0.
        return values ? ReplyTexts(call, *values) : KeyNotFound;
    });
    registry.Serve("KT_setFeatureClass", [data, &state](loopback::ServerCall& call) {
        char* value = nullptr;
        char* subclass = nullptr;
        char* featureClass = nullptr;
        int32_t id = 0;
        // The request carries value, subclass and class, the reverse of the order SetFeatureClass
        // takes them in.
        if (call.Read("%08s%08s%08s%n", &value, &subclass, &featureClass, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        // Checked before the state is entered, so a call with a missing text changes nothing.
        if (featureClass == nullptr || subclass == nullptr || value == nullptr)
            return BadParam;
        state.With([&](ServerData& server) {
            SetFeatureClass(server, featureClass, subclass, value);
        });
        call.Reply("%n", 0);
        return 0;
    });
}

// A control bar is made by name; an upload to it is prepared (its number answered), written in
// pieces and finished, which replaces the bar's EPS bytes.
void ServeControlBars(ServiceRegistry& registry, const Data& data)
{
    registry.Serve("KT_createNewControlBar", [data](loopback::ServerCall& call) {
        char* second = nullptr;
        char* name = nullptr;
        int32_t id = 0;
        if (call.Read("%08s%08s%n", &second, &name, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        if (name == nullptr)
            return BadParam;
        std::lock_guard<std::mutex> lock(data->mutex);
        // emplace leaves an existing entry alone, so creating a bar a second time answers 0 and
        // keeps its EPS bytes.
        data->controlBars.emplace(name, std::string());
        call.Reply("%n", 0);
        return 0;
    });
    registry.Serve("KT_prepareControlBarEPSWrite", [data](loopback::ServerCall& call) {
        char* name = nullptr;
        int32_t id = 0;
        if (call.Read("%O%08s%n", nullptr, nullptr, &name, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        std::lock_guard<std::mutex> lock(data->mutex);
        // The null test must come first, because count would build a std::string from the pointer.
        if (name == nullptr || data->controlBars.count(name) == 0)
            return KeyNotFound;
        // A number is used up only when the upload is accepted: the first gets 1, the next 2, even
        // for the same bar.
        const int32_t number = data->nextUpload++;
        data->uploads[number] = EpsUpload{name, {}};
        call.Reply("%n%0n", 0, &number);
        return 0;
    });
    // A null array carries no bytes and is refused.
    registry.Serve("KT_writeControlBarEPS", [data](loopback::ServerCall& call) {
        int32_t number = 0;
        int32_t length = 0;
        char* bytes = nullptr;
        int32_t count = 0;
        int32_t id = 0;
        if (call.Read("%n%n%0@8i%n", &number, &length, &bytes, 1, &count, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        // The length sent as a number must agree with the array's own count; a length of 4 with 3
        // bytes is refused and nothing is appended.
        if (bytes == nullptr || count != length)
            return BadParam;
        std::lock_guard<std::mutex> lock(data->mutex);
        const auto upload = data->uploads.find(number);
        if (upload == data->uploads.end())
            return KeyNotFound;
        // Pieces join in the order they arrive, "ab" then "cd" giving "abcd". Passing the count
        // keeps zero bytes, at which a plain C string would end.
        upload->second.bytes.append(bytes, static_cast<std::size_t>(count));
        call.Reply("%n", 0);
        return 0;
    });
    registry.Serve("KT_finishControlBarEPSWrite", [data](loopback::ServerCall& call) {
        int32_t number = 0;
        int32_t count = 0;
        char** texts = nullptr;
        int32_t textCount = 0;
        int32_t id = 0;
        if (call.Read("%n%n%0@08s%0n", &number, &count, &texts, 1, &textCount, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        std::lock_guard<std::mutex> lock(data->mutex);
        const auto upload = data->uploads.find(number);
        if (upload == data->uploads.end())
            return KeyNotFound;
        // If the bar was deleted after the prepare, the index operator makes it anew. When two
        // uploads go to one bar, the one finished last stays. The bytes must be moved out before
        // the erase below destroys them.
        data->controlBars[upload->second.controlBar] = std::move(upload->second.bytes);
        // From here on the number is unknown, so a further write or finish with it gets
        // KeyNotFound.
        data->uploads.erase(upload);
        call.Reply("%n%0n", 0, &id);
        return 0;
    });
    registry.Serve("KT_finishControlBarEPSWrite2", [data](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%0n", &id) != 0)
            return ProtocolError;
        // Only the session is checked here; no upload is looked up or changed.
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        call.Reply("%n%0n", 0, &id);
        return 0;
    });
    for (const char* name : {"KT_deleteControlBarEPS", "KT_deleteControlBar"}) {
        // Compared as a std::string because == on two character pointers would compare addresses
        // and not the text.
        const bool wholeBar = std::string(name) == "KT_deleteControlBar";
        registry.Serve(name, [data, wholeBar](loopback::ServerCall& call) {
            char* controlBar = nullptr;
            int32_t id = 0;
            if (call.Read("%08s%n", &controlBar, &id) != 0)
                return ProtocolError;
            if (!data->sessions.IsOpen(id))
                return InvalidHandle;
            std::lock_guard<std::mutex> lock(data->mutex);
            // A null name takes the same way as an unknown one and ends in KeyNotFound.
            const auto found = controlBar != nullptr ? data->controlBars.find(controlBar)
                                                     : data->controlBars.end();
            if (found == data->controlBars.end())
                return KeyNotFound;
            // A bar that was only cleared can still be given a new upload, while after an erase
            // the prepare call refuses its name.
            if (wholeBar)
                data->controlBars.erase(found);
            else
                found->second.clear();
            call.Reply("%n", 0);
            return 0;
        });
    }
}

// A spot function is answered with its own text, cut to the length the client sent.
void ServeSpotFunctions(ServiceRegistry& registry, const Data& data)
{
    registry.Serve("KT_validateHalftoneSpotFunc", [data](loopback::ServerCall& call) {
        int32_t number = 0;
        int32_t length = 0;
        char* spotFunction = nullptr;
        int32_t id = 0;
        if (call.Read("%n%0n%O%08s%n", &number, &length, nullptr, nullptr, &spotFunction, &id) !=
            0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        // A negative length would turn into a huge size in the cast below, and substr would then
        // cut nothing.
        if (spotFunction == nullptr || length < 0)
            return BadParam;
        // "round" with length 3 gives "rou", and with length 10 stays "round", since substr stops
        // at the end of the text. The reply therefore carries the answer's own size, not the
        // length asked for.
        const std::string answer = std::string(spotFunction).substr(0, std::size_t(length));
        const int32_t size = static_cast<int32_t>(answer.size());
        call.Reply("%n%0n%0n@i", 0, &size, answer.data(), 1, size);
        return 0;
    });
}

} // namespace

void RegisterKtSetupFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cktsetup_fingerprints);
    // Each handler and the reset callback hold a copy of this pointer, so the data lives as long
    // as the last of them.
    const Data data = std::make_shared<KtSetupData>(registry.State());
    registry.OnReset([data] {
        data->sessions.Clear();
        std::lock_guard<std::mutex> lock(data->mutex);
        data->controlBars.clear();
        // The uploads have to go along with the counter: numbers start at 1 again, and a leftover
        // upload would otherwise be reachable under a number not yet given out.
        data->uploads.clear();
        data->nextUpload = 1;
    });
    ServeSessions(registry, data);
    ServeFeatures(registry, data);
    ServeControlBars(registry, data);
    ServeSpotFunctions(registry, data);
    ServeVersionQuery(registry, "KTSETUP_query_api_version", 1, 5);
}

} // namespace printsim
