// The CTP family: cctp's CTP interface. Sessions open with a user of the scenario; spot-colour
// information is kept per text as the last CTP_setSpotColorInfo sent it; the dynamic options of
// the keys "CTPColorMode" and "CTPTrapping" are fixed; a viewer's data path is "/ctp/viewer/"
// and the text. A refused call answers with its code as the call's status.
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"
#include "printsim/ctp/SpotColorStore.h"

#include "cctp_fingerprints.h"

#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace printsim {

namespace {

// A request with several faults gets the code of the first check it fails: the read, then the
// session, then the argument. A null text sent with an id that is not open is therefore -12, not
// -1.
constexpr int32_t BadParam = -1;
constexpr int32_t ProtocolError = -10;
constexpr int32_t InvalidHandle = -12;
constexpr int32_t KeyNotFound = -18;

// An absent field goes out as a null pointer, which is not the same as an empty string.
struct DynamicOption
{
    std::optional<std::string> option;
    std::optional<std::string> text;
};

// The handlers share one instance through shared pointers. The mutex guards spotInfo alone;
// options is const, so it is read without the lock.
struct CtpData
{
    explicit CtpData(ServerState& state) : sessions(state) {}

    CredentialSessions sessions;
    std::mutex mutex;
    std::map<std::string, ctp::SpotInfo> spotInfo; // by text, guarded by mutex
    const std::map<std::string, std::vector<DynamicOption>> options{
        {"CTPColorMode", {{"Auto", "Automatic"}, {"CMYK", std::nullopt}, {"Gray", "Grayscale"}}},
        {"CTPTrapping", {{std::nullopt, "Off"}}},
    };
};

using Data = std::shared_ptr<CtpData>;

// The option records and their pointer array of one reply.
class WireOptions
{
public:
    // The strings are borrowed, not copied, so the options passed in must outlive this object.
    // Pointers are taken in a second pass because m_records may move its elements while it grows;
    // taken in the first, the earlier ones could dangle. "CTPColorMode" gives 3 records and 3
    // pointers.
    explicit WireOptions(const std::vector<DynamicOption>& options)
    {
        for (const DynamicOption& entry : options)
            m_records.push_back(CtpDynamicOptionStruct{TextOf(entry.option), TextOf(entry.text)});
        for (CtpDynamicOptionStruct& record : m_records)
            m_pointers.push_back(&record);
    }
    CtpDynamicOptionStruct** Get() { return m_pointers.data(); }
    int32_t Count() const { return static_cast<int32_t>(m_pointers.size()); }

private:
    static char* TextOf(const std::optional<std::string>& text)
    {
        return text ? const_cast<char*>(text->c_str()) : nullptr;
    }

    std::vector<CtpDynamicOptionStruct> m_records;
    std::vector<CtpDynamicOptionStruct*> m_pointers;
};

void ServeSessions(ServiceRegistry& registry, const Data& data)
{
    // This pointer aims at the sessions member but shares ownership of the whole CtpData, so the
    // sessions stay alive as long as it is held, without a copy.
    ServeCredentialOpen(registry, "CTP_openSession",
                        std::shared_ptr<CredentialSessions>(data, &data->sessions));
    registry.Serve("CTP_closeSession", [data](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%n", &id) != 0)
            return ProtocolError;
        if (!data->sessions.Close(id))
            return InvalidHandle;
        call.Reply("%n", 0);
        return 0;
    });
}

void ServeViewer(ServiceRegistry& registry, const Data& data)
{
    registry.Serve("CTP_getViewerDataPath", [data](loopback::ServerCall& call) {
        uint8_t flag = 0;
        char* text = nullptr;
        int32_t id = 0;
        if (call.Read("%O%b%08s%n", nullptr, nullptr, &flag, &text, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        if (text == nullptr)
            return BadParam;
        // The path is a named local because Reply is handed its raw characters. The text "job7"
        // gives "/ctp/viewer/job7", and an empty text just the prefix.
        const std::string path = std::string("/ctp/viewer/") + text;
        call.Reply("%n%08s", 0, path.c_str());
        return 0;
    });
    // The number and the text are read and not used: an open session is all it takes, and a null
    // text is accepted here, unlike in CTP_getViewerDataPath.
    registry.Serve("CTP_launchViewer", [data](loopback::ServerCall& call) {
        int32_t number = 0;
        char* text = nullptr;
        int32_t id = 0;
        if (call.Read("%n%08s%n", &number, &text, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        call.Reply("%n", 0);
        return 0;
    });
}

// The information kept for a text, asked in a session: 0, or the refusal's code.
int32_t FindSpotInfo(CtpData& data, int32_t sessionId, const char* text, ctp::SpotInfo& info)
{
    if (!data.sessions.IsOpen(sessionId))
        return InvalidHandle;
    if (text == nullptr)
        return BadParam;
    std::lock_guard<std::mutex> lock(data.mutex);
    const auto found = data.spotInfo.find(text);
    if (found == data.spotInfo.end())
        return KeyNotFound;
    // The copy is made under the lock, so the caller can build its reply after the lock is
    // released, even if another call replaces or erases the entry meanwhile.
    info = found->second;
    return 0;
}

void ServeSpotColors(ServiceRegistry& registry, const Data& data)
{
    // A null record forgets the text's information.
    registry.Serve("CTP_setSpotColorInfo", [data](loopback::ServerCall& call) {
        SpotColorInfoStruct* info = nullptr;
        char* text = nullptr;
        int32_t id = 0;
        if (call.Read("%08*{%08s%n", &info, g_SpotColorInfoStruct_fmt,
                      g_SpotColorInfoStruct_offsets, &text, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        if (text == nullptr)
            return BadParam;
        std::lock_guard<std::mutex> lock(data->mutex);
        // Forgetting a text that was never set still succeeds, since erase simply finds nothing. A
        // record replaces what was kept as a whole, and CopySpotInfo copies its strings, pages and
        // colours, so the map does not rely on those of the request.
        if (info == nullptr)
            data->spotInfo.erase(text);
        else
            data->spotInfo[text] = ctp::CopySpotInfo(*info);
        call.Reply("%n", 0);
        return 0;
    });
    registry.Serve("CTP_getSpotColorInfo", [data](loopback::ServerCall& call) {
        char* text = nullptr;
        int32_t id = 0;
        if (call.Read("%O%08s%n", nullptr, nullptr, &text, &id) != 0)
            return ProtocolError;
        ctp::SpotInfo info;
        if (const int32_t status = FindSpotInfo(*data, id, text, info); status != 0)
            return status;
        // The wire records point into info, so info is declared first and destroyed last; both
        // have to last until Reply has taken the records.
        ctp::WireSpotInfo wire(info);
        call.Reply("%n%08*{", 0, wire.Get(), g_SpotColorInfoStruct_fmt,
                   g_SpotColorInfoStruct_offsets);
        return 0;
    });
    // The number is the information's own, the flag 1.
    registry.Serve("CTP_getSpotColorInfoNew", [data](loopback::ServerCall& call) {
        char* text = nullptr;
        int32_t id = 0;
        // Each %O takes two null arguments, so the three here need six before &text; a changed
        // format needs its argument list changed with it.
        if (call.Read("%O%O%O%08s%n", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &text,
                      &id) != 0)
            return ProtocolError;
        ctp::SpotInfo info;
        if (const int32_t status = FindSpotInfo(*data, id, text, info); status != 0)
            return status;
        ctp::WireSpotInfo wire(info);
        const uint8_t flag = 1;
        // "%n" takes the value itself, "%0b" and "%0n" an address, hence the local flag. The
        // number goes out twice, on its own and inside the record.
        call.Reply("%n%0b%0n%08*{", 0, &flag, &info.number, wire.Get(),
                   g_SpotColorInfoStruct_fmt, g_SpotColorInfoStruct_offsets);
        return 0;
    });
}

void ServeOptionsAndJobs(ServiceRegistry& registry, const Data& data)
{
    registry.Serve("CTP_getOptionsForKey", [data](loopback::ServerCall& call) {
        char* key = nullptr;
        int32_t id = 0;
        if (call.Read("%O%O%08s%n", nullptr, nullptr, nullptr, nullptr, &key, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        // A null key is treated like an unknown one and gives -18, not -1 as a null text does in
        // the spot-colour calls.
        const auto found = key != nullptr ? data->options.find(key) : data->options.end();
        if (found == data->options.end())
            return KeyNotFound;
        WireOptions wire(found->second);
        const int32_t count = wire.Count();
        // The count goes out as a value of its own and again as the length of the pointer array: 3
        // for "CTPColorMode", 1 for "CTPTrapping".
        call.Reply("%n%0n%0n@08**{", 0, &count, wire.Get(), 1, count,
                   g_CtpDynamicOptionStruct_fmt, g_CtpDynamicOptionStruct_offsets);
        return 0;
    });
    // A job to re-expose must be given; what re-exposure does is not simulated.
    registry.Serve("CTP_reExposeJob", [data](loopback::ServerCall& call) {
        ReExposeJobStruct* job = nullptr;
        char* text = nullptr;
        int32_t id = 0;
        if (call.Read("%08*{%08s%n", &job, g_ReExposeJobStruct_fmt, g_ReExposeJobStruct_offsets,
                      &text, &id) != 0)
            return ProtocolError;
        if (!data->sessions.IsOpen(id))
            return InvalidHandle;
        // Only the record's presence counts; its fields and the text are not looked at, so a null
        // text is accepted.
        if (job == nullptr)
            return BadParam;
        call.Reply("%n", 0);
        return 0;
    });
}

} // namespace

void RegisterCtpFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cctp_fingerprints);
    const Data data = std::make_shared<CtpData>(registry.State());
    // After a reset, a text set before it gives -18 in a newly opened session. The sessions are
    // cleared before the lock is taken; the handlers too make no call into them with the mutex
    // held.
    registry.OnReset([data] {
        data->sessions.Clear();
        std::lock_guard<std::mutex> lock(data->mutex);
        data->spotInfo.clear();
    });
    ServeSessions(registry, data);
    ServeViewer(registry, data);
    ServeSpotColors(registry, data);
    ServeOptionsAndJobs(registry, data);
    ServeVersionQuery(registry, "CTP_query_api_version", 2, 10);
}

} // namespace printsim
