// The scan server's attributes and scan control. A scan that SCAN_initiateScan starts is a new
// job of the scan service (its settings become the job's attributes) that the session makes
// until it finishes (the value finish sends is its page count) or is cancelled (the job goes).
#include "printsim/scan/ScanCalls.h"
#include "printsim/scan/ScanServices.h"
#include "printsim/scan/ScanWire.h"

#include <algorithm>
#include <string>
#include <utility>

namespace printsim::scan {

namespace {

using Attribute = std::pair<std::string, std::string>;

// Gives end() for an unknown key. The key must not be null, as it is compared with std::string;
// both callers test it first. Adding an attribute invalidates the iterator.
std::vector<Attribute>::iterator FindAttribute(ScanScenario& scan, const char* key)
{
    return std::find_if(scan.serverAttributes.begin(), scan.serverAttributes.end(),
                        [key](const Attribute& attribute) { return attribute.first == key; });
}

// A configuration change as its event carries it: "KEY=", "OLD_VALUE=" and "NEW_VALUE=" texts,
// each ended by a NUL.
std::string ConfigChange(const std::string& key, const std::string& old, const std::string& now)
{
    std::string data;
    // The NULs are part of the data, so its size has to be used and not a C string length: key A
    // going from 1 to 2 gives "KEY=A", "OLD_VALUE=1" and "NEW_VALUE=2" with a NUL after each, 30
    // bytes in all.
    for (const std::string& text : {"KEY=" + key, "OLD_VALUE=" + old, "NEW_VALUE=" + now})
        data += text + '\0';
    return data;
}

void ServeServerAttributes(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("SCAN_getServerAttribute", [&state](loopback::ServerCall& call) {
        char* key = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%08s%n", nullptr, nullptr, &key, &sessionId) != 0)
            return ProtocolError;
        return WithSession(state, sessionId, {key}, [&](ScanScenario& scan, bool open) {
            // An absent key skips the search and counts as not found, so an open session gets
            // KeyNotFound for it.
            auto found = key != nullptr ? FindAttribute(scan, key) : scan.serverAttributes.end();
            // The value is sent only when this holds, so a closed session gets null even for a key
            // that exists.
            const bool known = open && found != scan.serverAttributes.end();
            call.Reply("%n%0s",
                       !open   ? InvalidHandle
                       : known ? 0
                               : KeyNotFound,
                       known ? found->second.c_str() : nullptr);
            return 0;
        });
    });
    registry.Serve("SCAN_serverAttributes", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%O%n", nullptr, nullptr, &sessionId) != 0)
            return ProtocolError;
        return WithSession(state, sessionId, {}, [&](ScanScenario& scan, bool open) {
            std::vector<ScanPair> pairs;
            for (const Attribute& attribute : scan.serverAttributes)
                pairs.push_back({attribute.first, attribute.second});
            WireScanAttributes attributes(pairs);
            // With no attributes at all an open session gets result 0 and null instead of an empty
            // record.
            const bool sends = open && !pairs.empty();
            call.Reply("%n%0*{", open ? 0 : InvalidHandle, sends ? attributes.Record() : nullptr,
                       g_ScanAttributes_fmt, g_ScanAttributes_offsets);
            return 0;
        });
    });
    registry.Serve("SCAN_setServerAttribute", [&state](loopback::ServerCall& call) {
        char* value = nullptr;
        char* key = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%08s%08s%n", &value, &key, &sessionId) != 0)
            return ProtocolError;
        // The value travels before the key, but the strings are kept in argument order, key first.
        return WithSession(state, sessionId, {key, value}, [&](ScanScenario& scan, bool open) {
            if (!open || key == nullptr || value == nullptr)
                return ReplyResult(call, open ? BadParam : InvalidHandle);
            auto found = FindAttribute(scan, key);
            // Stays empty for a key that is new, so its event carries "OLD_VALUE=" with nothing
            // after it.
            std::string old;
            if (found == scan.serverAttributes.end())
                scan.serverAttributes.emplace_back(key, value);
            else
                old = std::exchange(found->second, value);
            // Only noted here: WithSession announces it once the body has returned. It is noted
            // even when the new value equals the old one. The 0 fills the place where other events
            // carry a job number.
            scan.announced.push_back({ScanConfigChangedEvent, 0, ConfigChange(key, old, value)});
            return ReplyResult(call, 0);
        });
    });
}

void ServeInitiate(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("SCAN_initiateScan", [&state](loopback::ServerCall& call) {
        ScanAttributes* settings = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%08*{%n", nullptr, nullptr, &settings, g_ScanAttributes_fmt,
                      g_ScanAttributes_offsets, &sessionId) != 0)
            return ProtocolError;
        return WithSession(state, sessionId, {}, [&](ScanScenario& scan, bool open) {
            if (!open) {
                // The result still has to be followed by the number's place, which null leaves
                // empty.
                call.Reply("%n%0n", InvalidHandle, nullptr);
                return 0;
            }
            // Copied before AddJob, so that the job, the session, the event and the reply all name
            // the same number whatever happens to the counter.
            const int32_t number = scan.nextJobNumber;
            scan.AddJob(number, 0, PairsOf(settings));
            // Relies on AddJob putting the job last. With 0 pages no page number is in range until
            // finish sets the count.
            scan.jobs.back().pages = 0;
            // This link is what the control calls look for; without it they answer ScanIdle.
            // Clearing the flag next to it keeps a suspension of an earlier scan from carrying
            // over.
            scan.sessions[sessionId].scanning = number;
            scan.sessions[sessionId].suspended = false;
            scan.announced.push_back({ScanInitiatedEvent, number});
            call.Reply("%n%0n", 0, &number);
            return 0;
        });
    });
}

// Reads the int32 arguments (in argument order) and the session id of a control call.
int32_t ReadControl(loopback::ServerCall& call, int valueCount, int32_t (&values)[2],
                    int32_t& sessionId)
{
    if (valueCount == 0)
        return call.Read("%n", &sessionId);
    if (valueCount == 1)
        return call.Read("%n%n", &values[0], &sessionId);
    // The values travel last to first, so values[1] is read before values[0]. Any count other than
    // 0 or 1 ends up here, and the array has room for no more than two.
    return call.Read("%n%n%n", &values[1], &values[0], &sessionId);
}

// A control call on the session's running scan; ScanIdle without one.
template <typename Change>
void ServeControl(ServiceRegistry& registry, const char* operation, int valueCount, Change change)
{
    ServerState& state = registry.State();
    // The change is captured by value, since the handler runs after ServeControl has returned and
    // its parameter is gone.
    registry.Serve(operation, [&state, valueCount, change](loopback::ServerCall& call) {
        int32_t values[2] = {};
        int32_t sessionId = 0;
        if (ReadControl(call, valueCount, values, sessionId) != 0)
            return ProtocolError;
        return WithSession(state, sessionId, {}, [&](ScanScenario& scan, bool open) {
            if (!open)
                return ReplyResult(call, InvalidHandle);
            ScanSessionEntry& session = scan.sessions[sessionId];
            // Tests whether a job number is present, not whether it is 0. EndScan dereferences the
            // number without a test of its own, so this must come before change.
            if (!session.scanning)
                return ReplyResult(call, ScanIdle);
            change(scan, session, values);
            return ReplyResult(call, 0);
        });
    });
}

// Ends the session's scan either way. The job may have been removed in the meantime; the event is
// still noted and the session is still freed for another scan.
void EndScan(ScanScenario& scan, ScanSessionEntry& session, bool keepJob, int32_t pages)
{
    ScanJobEntry* job = scan.FindJob(*session.scanning);
    if (job != nullptr && keepJob)
        job->pages = pages;
    // The job pointer is turned into an index for erase and is not used after it.
    if (job != nullptr && !keepJob)
        scan.jobs.erase(scan.jobs.begin() + (job - scan.jobs.data()));
    // Must come before the reset below, which clears the number that the event carries.
    scan.announced.push_back({keepJob ? ScanCreatedEvent : ScanCanceledEvent, *session.scanning});
    session.scanning.reset();
    session.suspended = false;
}

} // namespace

void RegisterScanControl(ServiceRegistry& registry)
{
    ServeServerAttributes(registry);
    ServeInitiate(registry);
    // The two values are read because the request carries them, but they have no effect on the
    // cancelling.
    ServeControl(registry, "SCAN_cancelScan", 2,
                 [](ScanScenario& scan, ScanSessionEntry& session, const int32_t*) {
                     EndScan(scan, session, /*keepJob=*/false, 0);
                 });
    // A finish sent with 3 gives the job 3 pages, so that its pages 1 to 3 can be asked for.
    ServeControl(registry, "SCAN_finish", 1,
                 [](ScanScenario& scan, ScanSessionEntry& session, const int32_t* values) {
                     EndScan(scan, session, /*keepJob=*/true, values[0]);
                 });
    // Suspending and resuming only set the flag: the job and its pages stay as they are, no event
    // is noted, and repeating either call gives 0 again as long as the scan runs.
    ServeControl(
        registry, "SCAN_suspend", 0,
        [](ScanScenario&, ScanSessionEntry& session, const int32_t*) { session.suspended = true; });
    ServeControl(registry, "SCAN_resume", 0,
                 [](ScanScenario&, ScanSessionEntry& session, const int32_t*) {
                     session.suspended = false;
                 });
}

} // namespace printsim::scan
