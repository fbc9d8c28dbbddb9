// Copies and releases of summaries: the engine's own (system allocator; the server handle is
// the engine's connection and not owned) and the public pair for subscribers (runtime
// allocator; the copy owns a copy of the server handle).
#include "SpecialSubscription.h"

#include <cstdlib>
#include <cstring>

namespace {

using special::nullok_strdup;

// One allocator family: the engine's copies or the runtime's.
struct Allocator
{
    void* (*zeroed)(std::size_t count, std::size_t size);
    void* (*allocate)(std::size_t size);
    char* (*copyText)(const char* text);
    void (*release)(void* block);
};

void* SystemZeroed(std::size_t count, std::size_t size) { return std::calloc(count, size); }
void* SystemAllocate(std::size_t size) { return std::malloc(size); }
void SystemRelease(void* block) { std::free(block); }
// The runtime's allocators take signed 64-bit sizes, hence the casts here and in RuntimeAllocate;
// the wrappers give both families the signatures that Allocator's pointers need.
void* RuntimeZeroed(std::size_t count, std::size_t size)
{
    return concord_core_calloc(static_cast<int64_t>(count), static_cast<int64_t>(size));
}
void* RuntimeAllocate(std::size_t size) { return concord_core_malloc(static_cast<int64_t>(size)); }

// A block must go back through the table that made it. dup_job_summary_event and
// free_job_summary_event use the engine's, the exported duplicate and free the runtime's; a
// summary made by one pair must not be released by the other.
const Allocator EngineAllocator{SystemZeroed, SystemAllocate, nullok_strdup, SystemRelease};
const Allocator RuntimeAllocator{RuntimeZeroed, RuntimeAllocate, concord_core_strdup,
                                 concord_core_free};

void CopyText(const Allocator& a, char** to, const char* from)
{
    *to = a.copyText(from);
}

// CopyList and ReleaseList pick the CopyEntry and ReleaseEntry overloads by entry type, so a new
// kind of list needs one of each.
void CopyEntry(const Allocator& a, ConcordJobSpooling& to, const ConcordJobSpooling& from)
{
    CopyText(a, &to.jobId, from.jobId);
    CopyText(a, &to.title, from.title);
    CopyText(a, &to.extra, from.extra);
}

void CopyEntry(const Allocator& a, ConcordJobWaiting& to, const ConcordJobWaiting& from)
{
    to.value = from.value;
    CopyText(a, &to.firstText, from.firstText);
    CopyText(a, &to.secondText, from.secondText);
    CopyText(a, &to.thirdText, from.thirdText);
}

void CopyEntry(const Allocator& a, ConcordJobRipping& to, const ConcordJobRipping& from)
{
    // The assignment brings over the numbers, but also the source's pointers. Each pointer has to
    // be replaced below, or both summaries would own the same block and release it twice. A new
    // pointer field therefore needs a line here and one in ReleaseEntry.
    to = from;
    CopyText(a, &to.jobId, from.jobId);
    CopyText(a, &to.title, from.title);
    CopyText(a, &to.pdlError, from.pdlError);
    CopyText(a, &to.ripName, from.ripName);
    // Cleared before the test, so that a source without bytes, or an allocation that fails, leaves
    // null and 0 instead of the source's address. A 4096-byte thumbnail that cannot be allocated
    // gives length 0, which RippingDiffers then counts as a difference from the source.
    to.thumbnail = nullptr;
    to.thumbnailLength = 0;
    if (from.thumbnail != nullptr && from.thumbnailLength > 0) {
        to.thumbnail = static_cast<uint8_t*>(a.allocate(from.thumbnailLength));
        if (to.thumbnail != nullptr) {
            std::memcpy(to.thumbnail, from.thumbnail, from.thumbnailLength);
            to.thumbnailLength = from.thumbnailLength;
        }
    }
}

void CopyEntry(const Allocator& a, ConcordJobPrinting& to, const ConcordJobPrinting& from)
{
    // As for ripping entries, the four texts assigned here still belong to the source until the
    // lines below replace them.
    to = from;
    CopyText(a, &to.jobId, from.jobId);
    CopyText(a, &to.title, from.title);
    CopyText(a, &to.pdlError, from.pdlError);
    CopyText(a, &to.devicePrettyName, from.devicePrettyName);
}

void ReleaseEntry(const Allocator& a, ConcordJobSpooling& entry)
{
    a.release(entry.jobId);
    a.release(entry.title);
    a.release(entry.extra);
}

void ReleaseEntry(const Allocator& a, ConcordJobWaiting& entry)
{
    a.release(entry.firstText);
    a.release(entry.secondText);
    a.release(entry.thirdText);
}

void ReleaseEntry(const Allocator& a, ConcordJobRipping& entry)
{
    a.release(entry.jobId);
    a.release(entry.title);
    a.release(entry.pdlError);
    a.release(entry.ripName);
    a.release(entry.thumbnail);
}

void ReleaseEntry(const Allocator& a, ConcordJobPrinting& entry)
{
    a.release(entry.jobId);
    a.release(entry.title);
    a.release(entry.pdlError);
    a.release(entry.devicePrettyName);
}

// A list copy: null unless the source has a positive count; an array that cannot be allocated
// leaves the copy's list empty.
template <typename Entry>
void CopyList(const Allocator& a, Entry** to, int32_t* toCount, const Entry* from,
              int32_t fromCount)
{
    *to = nullptr;
    *toCount = 0;
    if (from == nullptr || fromCount <= 0)
        return;
    *to = static_cast<Entry*>(a.zeroed(fromCount, sizeof(Entry)));
    // The count is still 0 here, so the list and its count agree. CountsSwitch would see a source
    // of 3 entries against this 0 as a change.
    if (*to == nullptr)
        return;
    for (int32_t i = 0; i < fromCount; ++i)
        CopyEntry(a, (*to)[i], from[i]);
    *toCount = fromCount;
}

// Releases what the entries own before the array, because the pointers to those blocks are stored
// in it. With a null list the count is not looked at.
template <typename Entry> void ReleaseList(const Allocator& a, Entry* list, int32_t count)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        ReleaseEntry(a, list[i]);
    a.release(list);
}

// The target's list pointers are overwritten without being released, so it must be a fresh record
// that owns no lists yet.
void CopyLists(const Allocator& a, ConcordJobSummaryEvent& to, const ConcordJobSummaryEvent& from)
{
    CopyList(a, &to.spooling, &to.spoolingCount, from.spooling, from.spoolingCount);
    CopyList(a, &to.waiting, &to.waitingCount, from.waiting, from.waitingCount);
    CopyList(a, &to.ripping, &to.rippingCount, from.ripping, from.rippingCount);
    CopyList(a, &to.printing, &to.printingCount, from.printing, from.printingCount);
}

void ReleaseLists(const Allocator& a, ConcordJobSummaryEvent& summary)
{
    ReleaseList(a, summary.spooling, summary.spoolingCount);
    ReleaseList(a, summary.waiting, summary.waitingCount);
    ReleaseList(a, summary.ripping, summary.rippingCount);
    ReleaseList(a, summary.printing, summary.printingCount);
}

} // namespace

namespace special {

// The summary must not be null, as it is read without a test. The caller owns the result and gives
// it back with free_job_summary_event; null means that the record itself could not be allocated.
ConcordJobSummaryEvent* dup_job_summary_event(const ConcordJobSummaryEvent* summary)
{
    auto* copy =
        static_cast<ConcordJobSummaryEvent*>(std::calloc(1, sizeof(ConcordJobSummaryEvent)));
    if (copy == nullptr)
        return nullptr;
    CopyLists(EngineAllocator, *copy, *summary);
    copy->server = summary->server;
    return copy;
}

void free_job_summary_event(ConcordJobSummaryEvent* summary)
{
    if (summary == nullptr)
        return;
    ReleaseLists(EngineAllocator, *summary);
    std::free(summary);
}

} // namespace special

// Answers -1 when either pointer is null and -3 when the record cannot be allocated. Apart from a
// null `copy`, the caller's pointer is set to null first, so it holds no stale address after a
// failure.
CONCORD_EXPORT ConcordResult trpc_blocking_SPECIAL_duplicateConcordJobSummaryEvent(
    ConcordJobSummaryEvent** copy, const ConcordJobSummaryEvent* source)
{
    if (copy == nullptr)
        return -1; // CONCORD_RESULT_BAD_PARAM
    *copy = nullptr;
    if (source == nullptr)
        return -1;
    auto* made = static_cast<ConcordJobSummaryEvent*>(
        concord_core_calloc(1, sizeof(ConcordJobSummaryEvent)));
    if (made == nullptr)
        return -3; // CONCORD_RESULT_SYSTEM_ERROR
    *copy = made;
    made->server = nullptr;
    if (source->server != nullptr)
        concord_duplicateConcordServerHandle(&made->server, source->server);
    CopyLists(RuntimeAllocator, *made, *source);
    return 0;
}

CONCORD_EXPORT ConcordResult
trpc_blocking_SPECIAL_freeConcordJobSummaryEvent(ConcordJobSummaryEvent* summary)
{
    if (summary == nullptr)
        return 0;
    // The lists and the server handle are reached through the record, so the record goes last.
    ReleaseLists(RuntimeAllocator, *summary);
    if (summary->server != nullptr)
        concord_freeConcordServerHandle(summary->server);
    concord_core_free(summary);
    return 0;
}
