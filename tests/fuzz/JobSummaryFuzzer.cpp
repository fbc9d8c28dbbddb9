// libFuzzer target: thumbnail payloads and job events with marshalled attribute lists into the
// job-summary engine's intake, then summaries built, compared, copied and released. The input is
// a series of records: a kind byte ('T' a thumbnail, anything else a job event), a 16-bit
// length, then the record's bytes:
//   thumbnail: int32 number, then the payload as the runtime hands it over;
//   job event: type byte, page byte, identifier length byte, the identifier, then one
//              marshalled ConcordAttributes block ("%08*{") or nothing.
// A crash, leak, overflow or hang is a finding.
#include "OfflineSummaryEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace special;

class Engine : public OfflineSummaryEngine
{
public:
    Engine() { s.ex2CopyRule = 1; }

    void Thumbnail(const uint8_t* data, std::size_t size)
    {
        if (size < 4)
            return;
        int32_t number = 0;
        std::memcpy(&number, data, 4);
        OfflineSummaryEngine::Thumbnail(number, data + 4, static_cast<int32_t>(size - 4));
    }

    void JobEvent(const uint8_t* data, std::size_t size)
    {
        if (size < 3 || size < 3u + data[2])
            return;
        std::string jobId(reinterpret_cast<const char*>(data + 3), data[2]);
        jobId = jobId.c_str(); // up to its first NUL, as a C string
        ConcordJobEvent event{};
        event.type = data[0] % 8;
        event.pageNumber = data[1];
        event.jobId = const_cast<char*>(jobId.c_str());
        const std::size_t listBytes = size - 3 - data[2];
        std::vector<char> block(4 + listBytes);
        const uint32_t length = static_cast<uint32_t>(listBytes);
        std::memcpy(block.data(), &length, 4);
        std::memcpy(block.data() + 4, data + 3 + data[2], listBytes);
        void* allocations = nullptr;
        if (listBytes > 0 &&
            trpc_client_trpc_sscanf_with_alloc_tail(&allocations, 16, 0, nullptr, block.data(),
                                                    "%08*{", &event.attributes,
                                                    g_ConcordAttributes_fmt,
                                                    g_ConcordAttributes_offsets) != 0)
            event.attributes = nullptr;
        Apply(event);
        trpc_client_trpc_sscanf_free_allocs(allocations);
    }

    void Summarize()
    {
        ConcordJobSummaryEvent* summary = create_job_summary_event(&s);
        if (summary == nullptr)
            return;
        ConcordJobSummaryEvent* copy = nullptr;
        if (trpc_blocking_SPECIAL_duplicateConcordJobSummaryEvent(&copy, summary) == 0)
            trpc_blocking_SPECIAL_freeConcordJobSummaryEvent(copy);
        if (compare_job_summary_events(summary, s.lastSummary) != 0) {
            free_job_summary_event(s.lastSummary);
            s.lastSummary = dup_job_summary_event(summary);
        }
        free_job_summary_event(summary);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Engine engine;
    std::size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t kind = data[at];
        std::size_t length = static_cast<std::size_t>(data[at + 1]) | (data[at + 2] << 8);
        at += 3;
        length = std::min(length, size - at);
        if (kind == 'T')
            engine.Thumbnail(data + at, length);
        else
            engine.JobEvent(data + at, length);
        at += length;
        engine.Summarize();
    }
    return 0;
}
