// Copies of job events and their release.
#include "c10.h"

#include "ResultCodes.h"

// The struct assignment brings over the plain fields and the server pointer, which both events
// then share; the identifier and the attributes are duplicated separately. The caller's pointer
// stays null until the copy is complete, so a failure never exposes a partial event.
CONCORD_EXPORT ConcordResult trpc_blocking_JOBM_duplicateConcordJobEvent(
    ConcordServerHandle*, ConcordJobEvent** copy, const ConcordJobEvent* event)
{
    if (copy == nullptr || event == nullptr)
        return cbasic::ResultBadParam;
    *copy = nullptr;
    auto* duplicate =
        static_cast<ConcordJobEvent*>(concord_core_calloc(1, sizeof(ConcordJobEvent)));
    if (duplicate == nullptr)
        return cbasic::ResultGeneralFailure;
    *duplicate = *event;
    duplicate->jobId = concord_core_strdup(event->jobId);
    trpc_blocking_duplicateConcordAttributes(&duplicate->attributes, event->attributes);
    // A null member counts as a failed copy only where the source has one: an event without
    // attributes still duplicates successfully.
    const bool copiedAll = (event->jobId == nullptr || duplicate->jobId != nullptr) &&
                           (event->attributes == nullptr || duplicate->attributes != nullptr);
    if (!copiedAll) {
        trpc_blocking_JOBM_freeConcordJobEvent(nullptr, duplicate);
        return cbasic::ResultGeneralFailure;
    }
    *copy = duplicate;
    return 0;
}

// The connection the event names stays its owner's.
CONCORD_EXPORT ConcordResult trpc_blocking_JOBM_freeConcordJobEvent(ConcordServerHandle*,
                                                                    ConcordJobEvent* event)
{
    if (event == nullptr)
        return 0;
    // The members go first, since their pointers are read from the event.
    concord_core_free(event->jobId);
    trpc_blocking_freeConcordAttributes(event->attributes);
    concord_core_free(event);
    return 0;
}
