// The blocking halves of the JOBM operations whose request the trpc_physical_ sets send: the
// public operations run them on the caller's ticket.
#include "c10.h"

#include "ResultCodes.h"

#include <concord/StubSupport.h>

#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace {

using JobIdBuffer = std::array<char, sizeof(ConcordJobId)>;

// The search stops at the buffer's end, so an identifier that fills all its bytes without a
// terminator is detected without reading into the next row.
bool EndsInside(const JobIdBuffer& id)
{
    return std::memchr(id.data(), '\0', id.size()) != nullptr;
}

// The count must not exceed the number of rows; both callers compare it with their capacity first.
bool AllEndInside(const std::vector<JobIdBuffer>& received, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (!EndsInside(received[static_cast<std::size_t>(i)]))
            return false;
    }
    return true;
}

void CopyIds(const std::vector<JobIdBuffer>& received, int32_t count, ConcordJobId* jobIds)
{
    if (count > 0) // an empty list has no rows, not even an address
        std::memcpy(jobIds, received.data(), sizeof(ConcordJobId) * static_cast<std::size_t>(count));
}

// Releases the attribute lists and then the array that held them. A null array skips the loop, so
// a call that failed before delivering lists can be cleaned up the same way.
void ReleaseLists(ConcordAttributes** lists, int32_t count)
{
    for (int32_t i = 0; lists != nullptr && i < count; ++i)
        trpc_blocking_freeConcordAttributes(lists[i]);
    concord_core_free(lists);
}

} // namespace

// The identifiers arrive in buffers of our own: only a reply whose every identifier ends within
// its 64 bytes reaches the caller's buffers (-10 otherwise, nothing written).
CONCORD_EXPORT ConcordResult trpc_blocking_JOBM_getJobListWithSelectedAttributes(
    ConcordSessionHandle* session, int32_t firstIndex, int32_t maxJobs, ConcordJobId* jobIds,
    const ConcordAttributes* selection, ConcordAttributes*** lists, int32_t* count,
    ConcordNBTicket* ticket)
{
    // *count works both ways: on entry it is the number of rows jobIds can hold, on success the
    // number of jobs received. It is separate from maxJobs, which is only passed on with the
    // request.
    if (jobIds == nullptr || lists == nullptr || count == nullptr || *count < 0)
        return cbasic::ResultBadParam;
    std::vector<JobIdBuffer> received;
    // The size comes from the caller, so a failed allocation is turned into a result code instead
    // of an exception leaving the exported function. The new rows are zeroed, so one the reply
    // leaves untouched reads as an empty identifier.
    try {
        received.resize(static_cast<std::size_t>(*count));
    } catch (const std::bad_alloc&) {
        return cbasic::ResultGeneralFailure;
    }
    auto* receivedIds = reinterpret_cast<ConcordJobId*>(received.data());
    ConcordAttributes** receivedLists = nullptr;
    int32_t receivedCount = *count;
    const ConcordResult result = trpc_physical_trpc_blocking_JOBM_getJobListWithSelectedAttributes(
        session, firstIndex, maxJobs, receivedIds, selection, &receivedLists, &receivedCount,
        ticket);
    // The caller's lists pointer has not been set yet, so whatever arrived is still owned here and
    // has to be released.
    if (result != 0) {
        ReleaseLists(receivedLists, receivedCount);
        return result;
    }
    // The count is compared first because the identifier check indexes by it: with room for 10 and
    // a reply of 12, rows 10 and 11 would lie outside the buffer.
    if (receivedCount > *count || !AllEndInside(received, receivedCount)) {
        ReleaseLists(receivedLists, receivedCount);
        return concord::stubs::ResultProtocolError;
    }
    // From here nothing can fail, so the three outputs change together and the lists pass to the
    // caller.
    CopyIds(received, receivedCount, jobIds);
    *lists = receivedLists;
    *count = receivedCount;
    return 0;
}

// As above, without attribute lists.
CONCORD_EXPORT ConcordResult trpc_blocking_JOBM_getJobList(ConcordSessionHandle* session,
                                                           int32_t firstIndex, int32_t capacity,
                                                           ConcordJobId* jobIds, int32_t* count,
                                                           ConcordNBTicket* ticket)
{
    if (jobIds == nullptr || count == nullptr || *count < 0)
        return cbasic::ResultBadParam;
    std::vector<JobIdBuffer> received;
    try {
        received.resize(static_cast<std::size_t>(*count));
    } catch (const std::bad_alloc&) {
        return cbasic::ResultGeneralFailure;
    }
    // Starts as the capacity and is replaced by the reply's count; the caller's own value stays
    // unchanged for the comparison below.
    int32_t receivedCount = *count;
    const ConcordResult result = trpc_physical_trpc_blocking_JOBM_getJobList(
        session, firstIndex, capacity, reinterpret_cast<ConcordJobId*>(received.data()),
        &receivedCount, ticket);
    if (result != 0)
        return result;
    // Unlike in the variant with attributes, a refused reply leaves nothing to release, as the
    // vector frees the rows.
    if (receivedCount > *count || !AllEndInside(received, receivedCount))
        return concord::stubs::ResultProtocolError;
    CopyIds(received, receivedCount, jobIds);
    *count = receivedCount;
    return 0;
}

// Forwards session and ticket, and hands the set's result back unchanged.
CONCORD_EXPORT ConcordResult trpc_blocking_JOBM_sendThumbnailEvents(ConcordSessionHandle* session,
                                                                    ConcordNBTicket* ticket)
{
    return trpc_physical_trpc_blocking_JOBM_sendThumbnailEvents(session, ticket);
}

// No argument is checked here, and resultFile goes straight to the set, unlike the job lists with
// their intermediate buffers.
CONCORD_EXPORT ConcordResult trpc_blocking_JOBM_getPreflightResultFile(
    ConcordSessionHandle* session, int32_t flag, const char* name, char** resultFile,
    ConcordNBTicket* ticket)
{
    return trpc_physical_trpc_blocking_JOBM_getPreflightResultFile(session, flag, name, resultFile,
                                                                   ticket);
}

// Also a plain pass-through: the name and the action reach the set as given.
CONCORD_EXPORT ConcordResult trpc_blocking_JOBM_performPreflightAction(
    ConcordSessionHandle* session, const char* name, int32_t action, ConcordNBTicket* ticket)
{
    return trpc_physical_trpc_blocking_JOBM_performPreflightAction(session, name, action, ticket);
}
