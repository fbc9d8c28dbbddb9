// The data of scan jobs, one chunk per call: at most the capacity the call names (and
// MaxChunkBytes) from the offset on; 0 bytes past the end.
#include "printsim/scan/ScanCalls.h"
#include "printsim/scan/ScanServices.h"
#include "printsim/scan/ScanWire.h"

#include <algorithm>
#include <vector>

namespace printsim::scan {

namespace {

// Outcome of one read. Bytes and attributes are filled only when result is 0; each refusal leaves
// both empty, and ReplyChunk goes by result alone to decide what to send.
struct Chunk
{
    int32_t result = 0;
    std::vector<uint8_t> bytes;
    std::vector<ScanPair> attributes;
};

// A null job stands for each case where the caller may not have the job, so it is answered before
// the range check: an unknown job with offset -1 gives JobNotFound, not BadParam.
Chunk ReadChunk(const ScanJobEntry* job, int32_t offset, int32_t capacity)
{
    Chunk chunk;
    if (job == nullptr) {
        chunk.result = JobNotFound;
        return chunk;
    }
    // Negatives must be refused before the casts below, which would turn -1 into a huge unsigned
    // offset or capacity.
    if (offset < 0 || capacity < 0) {
        chunk.result = BadParam;
        return chunk;
    }
    // Clamping start to the data's size keeps dataBytes - start from wrapping. With 100 bytes,
    // offset 80 and capacity 50 give start 80 and length 20; offset 250 gives start 100 and length
    // 0, an empty chunk with result 0.
    const std::size_t start =
        std::min<std::size_t>(static_cast<std::size_t>(offset), job->dataBytes);
    const std::size_t length = std::min({job->dataBytes - start, static_cast<std::size_t>(capacity),
                                         static_cast<std::size_t>(MaxChunkBytes)});
    chunk.bytes.resize(length);
    for (std::size_t i = 0; i < length; ++i)
        chunk.bytes[i] = ScanDataByte(*job, start + i);
    chunk.attributes = job->attributes;
    return chunk;
}

// The reply of SCAN_getData, and with the job's attributes that of the other two.
int32_t ReplyChunk(loopback::ServerCall& call, const Chunk& chunk, bool withAttributes)
{
    // The cast cannot overflow, as ReadChunk caps the length at MaxChunkBytes.
    const int32_t delivered = static_cast<int32_t>(chunk.bytes.size());
    // A refused read sends null for both count and bytes, while an empty chunk at the end of the
    // data still sends a count of 0.
    const uint8_t* bytes = chunk.result == 0 ? chunk.bytes.data() : nullptr;
    const int32_t* count = chunk.result == 0 ? &delivered : nullptr;
    if (!withAttributes) {
        call.Reply("%n%0n%0n@i", chunk.result, count, bytes, 1, delivered);
        return 0;
    }
    // Kept as a named local so that it is still alive while Reply uses its record.
    WireScanAttributes attributes(chunk.attributes);
    call.Reply("%n%0n%0n@i%0{", chunk.result, count, bytes, 1, delivered,
               chunk.result == 0 ? attributes.Record() : nullptr, g_ScanAttributes_fmt,
               g_ScanAttributes_offsets);
    return 0;
}

void ServeSessionData(ServiceRegistry& registry, const char* operation, bool withAttributes)
{
    ServerState& state = registry.State();
    // The handler runs after this function has returned, so the flag is captured by value; the
    // state is captured by reference and must outlive the handler.
    registry.Serve(operation, [&state, withAttributes](loopback::ServerCall& call) {
        int32_t capacity = 0;
        int32_t offset = 0;
        ScanAttributes* settings = nullptr;
        int32_t jobNumber = 0;
        int32_t sessionId = 0;
        if (call.Read("%0n%O%n%08*{%n%n", &capacity, nullptr, nullptr, &offset, &settings,
                      g_ScanAttributes_fmt, g_ScanAttributes_offsets, &jobNumber, &sessionId) != 0)
            return ProtocolError;
        return WithSession(state, sessionId, {}, [&](ScanScenario& scan, bool open) {
            const ScanJobEntry* job = scan.FindJob(jobNumber);
            // A job in a mailbox is passed as null and so reads as JobNotFound here; its data goes
            // out through SCAN_getDataInMailbox.
            Chunk chunk =
                ReadChunk(job != nullptr && job->mailbox.empty() ? job : nullptr, offset, capacity);
            // Replacing the chunk last lets a closed session win over an unknown job or a bad
            // offset.
            if (!open)
                chunk = Chunk{InvalidHandle, {}, {}};
            return ReplyChunk(call, chunk, withAttributes);
        });
    });
}

void ServeMailboxData(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("SCAN_getDataInMailbox", [&state](loopback::ServerCall& call) {
        int32_t capacity = 0;
        int32_t offset = 0;
        ScanAttributes* settings = nullptr;
        int32_t jobNumber = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%0n%O%n%0#8*{%n%0#8s%0#8s%n", &capacity, nullptr, nullptr, &offset,
                      &settings, g_ScanAttributes_fmt, g_ScanAttributes_offsets, &jobNumber,
                      &password, &mailbox, &sessionId) != 0)
            return ProtocolError;
        return WithMailbox(
            state, sessionId, {mailbox, password}, [&](ScanScenario& scan, int32_t checked) {
                const ScanJobEntry* job = scan.FindJob(jobNumber);
                // The job is handed over only when the mailbox check passed and the job lies in
                // that mailbox.
                Chunk chunk = ReadChunk(checked == 0 && LiesIn(job, mailbox) ? job : nullptr,
                                        offset, capacity);
                // A failed check puts its own code in place of the JobNotFound that the null job
                // produced.
                if (checked != 0)
                    chunk = Chunk{checked, {}, {}};
                return ReplyChunk(call, chunk, /*withAttributes=*/true);
            });
    });
}

} // namespace

void RegisterScanData(ServiceRegistry& registry)
{
    ServeSessionData(registry, "SCAN_getData", /*withAttributes=*/false);
    ServeSessionData(registry, "SCAN_getDataEx", /*withAttributes=*/true);
    ServeMailboxData(registry);
}

} // namespace printsim::scan
