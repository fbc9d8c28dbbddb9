// The engine's client-side job list: job events applied to it, attribute updates, the initial
// list read from the server and the selections of attributes asked for.
#include "SpecialSubscription.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace special {

namespace {

// Bounds both the allocated arrays and the local key table. The longest selection built here is 4
// RIP keys plus 18 names, 22 in all.
constexpr int32_t SelectionRoom = 128;
// Room for jobs beyond the count asked for first. It also keeps the buffer allocation above zero
// when the server reports no jobs.
constexpr int32_t SpareJobBuffers = 128;
constexpr int32_t RipCount = 4;

// Keys an event may change; every RIP key is stored too.
const char* const StoredKeys[] = {
    "is spooling?", "is ripping?",        "is printing?",   "title",
    "utf8title",    "pdl error",          "device index",   "device pretty name",
    "size",         "num pages",          "copies printed", "current page copies printed",
    "most recent thumbnail", "num copies",
};

// This is a filter on what events may write, and it is narrower than what is asked for: "ID",
// "status", "username" and "collated page order" are in special_event_selection but not in
// StoredKeys.
bool IsStoredFromEvents(const char* key)
{
    for (const char* stored : StoredKeys) {
        if (nullok_strcmp(stored, key) == 0)
            return true;
    }
    return IsRipKey(key);
}

bool IsNullOrEmpty(const char* text)
{
    return text == nullptr || *text == '\0';
}

// A list with room for 128 names, all values null.
ConcordAttributes* MakeSelection(const char* const* keys, int32_t count)
{
    auto* list = static_cast<ConcordAttributes*>(concord_core_calloc(1, sizeof(ConcordAttributes)));
    if (list == nullptr)
        return nullptr;
    list->names = static_cast<char**>(concord_core_calloc(SelectionRoom, sizeof(char*)));
    list->values = static_cast<char**>(concord_core_calloc(SelectionRoom, sizeof(char*)));
    list->flags = static_cast<uint8_t*>(concord_core_calloc(SelectionRoom, 1));
    list->subAttributes = static_cast<ConcordAttributes**>(
        concord_core_calloc(SelectionRoom, sizeof(ConcordAttributes*)));
    if (list->names == nullptr || list->values == nullptr || list->flags == nullptr ||
        list->subAttributes == nullptr) {
        // The count is still 0 from calloc, so the release sees no entries, just whichever arrays
        // were made.
        virt_special_freeConcordAttributes(list);
        return nullptr;
    }
    for (int32_t i = 0; i < count; ++i) {
        list->names[i] = concord_core_strdup(keys[i]);
        if (list->names[i] == nullptr) {
            // Limits the release to the names copied so far: if the copy for i = 3 fails, entries
            // 0 to 2 are counted.
            list->count = i;
            virt_special_freeConcordAttributes(list);
            return nullptr;
        }
    }
    list->count = count;
    return list;
}

// Puts "rip 0" to "rip 3" ahead of the given keys. The key count plus 4 must not exceed
// SelectionRoom, which is not checked here. MakeSelection copies the names, so the local buffers
// may go out of scope.
ConcordAttributes* SelectionWithRipKeys(const char* const* keys, int32_t count)
{
    char ripKeys[RipCount][16];
    const char* all[SelectionRoom];
    for (int32_t rip = 0; rip < RipCount; ++rip) {
        std::snprintf(ripKeys[rip], sizeof ripKeys[rip], "rip %d", rip);
        all[rip] = ripKeys[rip];
    }
    for (int32_t i = 0; i < count; ++i)
        all[RipCount + i] = keys[i];
    return MakeSelection(all, RipCount + count);
}

ConcordAttributes* EmptyList()
{
    return static_cast<ConcordAttributes*>(concord_core_calloc(1, sizeof(ConcordAttributes)));
}

// Appends an entry; false, with the list's entries as they were, when memory runs out.
bool AppendEntry(ConcordAttributes* list, const char* key, const char* value,
                 const ConcordAttributes* subList)
{
    // Computed in 64 bits so that adding one to the largest count does not overflow.
    const int64_t grown = static_cast<int64_t>(list->count) + 1;
    auto** names = static_cast<char**>(concord_core_realloc(list->names, grown * sizeof(char*)));
    if (names == nullptr)
        return false;
    // Each grown array is stored at once, because realloc may have released the old block. If a
    // later step fails, this array merely has a spare slot beyond count.
    list->names = names;
    auto** values = static_cast<char**>(concord_core_realloc(list->values, grown * sizeof(char*)));
    if (values == nullptr)
        return false;
    list->values = values;
    auto** subs = static_cast<ConcordAttributes**>(
        concord_core_realloc(list->subAttributes, grown * sizeof(ConcordAttributes*)));
    if (subs == nullptr)
        return false;
    list->subAttributes = subs;
    auto* flags = static_cast<uint8_t*>(concord_core_realloc(list->flags, grown));
    if (flags == nullptr)
        return false;
    list->flags = flags;
    char* keyCopy = concord_core_strdup(key);
    char* valueCopy = concord_core_strdup(value);
    ConcordAttributes* subCopy = nullptr;
    if (subList != nullptr)
        duplicateConcordAttributes(&subCopy, subList);
    // A null copy counts as a failure only when there was something to copy; null keys, values and
    // sublists are stored as null.
    if ((key != nullptr && keyCopy == nullptr) || (value != nullptr && valueCopy == nullptr) ||
        (subList != nullptr && subCopy == nullptr)) {
        concord_core_free(keyCopy);
        concord_core_free(valueCopy);
        virt_special_freeConcordAttributes(subCopy);
        return false;
    }
    const int32_t at = list->count;
    list->names[at] = keyCopy;
    list->values[at] = valueCopy;
    list->subAttributes[at] = subCopy;
    list->flags[at] = 0;
    // The count rises last, after the slots are filled, so a failure above leaves no half-made
    // entry in view.
    list->count = at + 1;
    return true;
}

// Merges subList into the entry's own sublist, recursing through SPECIAL_update_attribute for
// nested lists. Entries missing from subList are kept, and an empty subList creates nothing.
// Returns 1 if at least one entry changed.
int UpdateSubList(ConcordAttributes* list, int32_t at, const ConcordAttributes* subList)
{
    int changed = 0;
    for (int32_t i = 0; i < subList->count; ++i) {
        if (list->subAttributes[at] == nullptr)
            list->subAttributes[at] = EmptyList();
        if (list->subAttributes[at] == nullptr)
            return changed;
        const char* key = subList->names != nullptr ? subList->names[i] : nullptr;
        const char* value = subList->values != nullptr ? subList->values[i] : nullptr;
        const ConcordAttributes* nested =
            subList->subAttributes != nullptr ? subList->subAttributes[i] : nullptr;
        if (SPECIAL_update_attribute(list->subAttributes[at], key, value, nested) != 0)
            changed = 1;
    }
    return changed;
}

// On success the job owns attributes; on failure the caller still does and must release them. A
// null attributes list counts as failure, so callers can pass the result of EmptyList unchecked.
SpecialJobInfo* NewJob(const char* jobId, ConcordAttributes* attributes)
{
    auto* job = static_cast<SpecialJobInfo*>(std::calloc(1, sizeof(SpecialJobInfo)));
    if (job == nullptr)
        return nullptr;
    // The memory comes from calloc and the object is constructed in place, which is why
    // SPECIAL_free_job_info calls the destructor and then free instead of delete.
    new (job) SpecialJobInfo();
    job->jobId = nonull_strdup(jobId);
    job->lock = osa_mutex_create(1);
    job->attributes = attributes;
    if (job->jobId == nullptr || job->lock == nullptr || job->attributes == nullptr) {
        job->attributes = nullptr; // the caller keeps what it passed
        SPECIAL_free_job_info(job);
        return nullptr;
    }
    return job;
}

// Link and Detach touch just the chain, not jobIndex. Whoever adds or removes a job must keep the
// index in step, as PutFirst and Unlink do.
void Link(SpecialSubscription* subscription, SpecialJobInfo* job)
{
    job->prev = nullptr;
    job->next = subscription->jobs;
    if (job->next != nullptr)
        job->next->prev = job;
    subscription->jobs = job;
}

void Detach(SpecialSubscription* subscription, SpecialJobInfo* job)
{
    // A job without a predecessor is taken to be the head, so calling this on a job that is not
    // linked would overwrite the head.
    if (job->prev != nullptr)
        job->prev->next = job->next;
    else
        subscription->jobs = job->next;
    if (job->next != nullptr)
        job->next->prev = job->prev;
    job->next = nullptr;
    job->prev = nullptr;
}

// Unlinks the job named jobId and returns it, or null.
SpecialJobInfo* Unlink(SpecialSubscription* subscription, const char* jobId)
{
    SpecialJobInfo* job = special_find_job(subscription, jobId);
    if (job == nullptr)
        return nullptr;
    // The index entry goes together with the chain link, so a caller may free the returned job
    // without leaving a pointer to it behind.
    subscription->jobIndex.erase(job->jobId);
    Detach(subscription, job);
    return job;
}

// Puts a new job first; false, with the job released, when memory runs out.
bool PutFirst(SpecialSubscription* subscription, SpecialJobInfo* job)
{
    try {
        // The index comes first because the insertion can throw, and the job is then not yet
        // linked and can be freed. An existing entry of the same name would be overwritten, so the
        // caller must have unlinked it before.
        subscription->jobIndex[job->jobId] = job;
    } catch (const std::bad_alloc&) {
        SPECIAL_free_job_info(job);
        return false;
    }
    Link(subscription, job);
    return true;
}

// The job moved to the front, made when missing; null only when memory runs out.
SpecialJobInfo* FrontJob(SpecialSubscription* subscription, const char* jobId)
{
    SpecialJobInfo* job = special_find_job(subscription, jobId);
    if (job != nullptr) {
        special_move_to_front(subscription, job);
        return job;
    }
    ConcordAttributes* attributes = EmptyList();
    job = NewJob(jobId, attributes);
    if (job == nullptr) {
        // NewJob left the list with us. It is fresh from EmptyList and has no arrays, so freeing
        // the structure is enough.
        concord_core_free(attributes);
        return nullptr;
    }
    // PutFirst has already released the job when it returns false, so nothing is freed here.
    return PutFirst(subscription, job) ? job : nullptr;
}

// Returns 0 when nothing changed, 2 for a new "most recent thumbnail", and 1 for other changes.
// The last change in list order decides: a thumbnail followed by a new title gives 1, the reverse
// order gives 2.
int32_t ApplyAttributes(SpecialJobInfo* job, const ConcordAttributes* reported)
{
    int32_t result = 0;
    for (int32_t i = 0; reported != nullptr && i < reported->count; ++i) {
        const char* key = reported->names != nullptr ? reported->names[i] : nullptr;
        const char* value = reported->values != nullptr ? reported->values[i] : nullptr;
        // Checked apart from the stored value, so a repeated "yes" renews the time even though the
        // attribute does not change.
        if (nullok_strcmp(key, "is printing?") == 0 && nullok_strcmp(value, "yes") == 0)
            job->printingSeenAt = multios_gettimeofday();
        if (!IsStoredFromEvents(key))
            continue;
        const ConcordAttributes* subList =
            reported->subAttributes != nullptr ? reported->subAttributes[i] : nullptr;
        if (SPECIAL_update_attribute(job->attributes, key, value, subList) != 0)
            result = nullok_strcmp(key, "most recent thumbnail") == 0 ? 2 : 1;
    }
    return result;
}

} // namespace

SpecialJobInfo* special_find_job(SpecialSubscription* subscription, const char* jobId)
{
    if (jobId == nullptr)
        jobId = ""; // a record made for a missing identifier is named ""
    const auto found = subscription->jobIndex.find(jobId);
    return found != subscription->jobIndex.end() ? found->second : nullptr;
}

// jobIndex needs no update, because it maps to the record and the record stays at the same
// address.
void special_move_to_front(SpecialSubscription* subscription, SpecialJobInfo* job)
{
    if (subscription->jobs == job)
        return;
    Detach(subscription, job);
    Link(subscription, job);
}

// Sets the first entry named key, or appends one, and returns 1 when that counts as a change.
// Appending counts even if the value is null or empty. A null list and a failed append both return
// 0.
int SPECIAL_update_attribute(ConcordAttributes* list, const char* key, const char* value,
                             const ConcordAttributes* subList)
{
    if (list == nullptr)
        return 0;
    for (int32_t at = 0; at < list->count; ++at) {
        if (nullok_strcmp(list->names[at], key) != 0)
            continue;
        int changed = 0;
        if (nullok_strcmp(list->values[at], value) != 0) {
            char* copy = concord_core_strdup(value);
            // A null copy of a non-null value means that memory ran out; the old value then stays
            // and no change is reported.
            if (value == nullptr || copy != nullptr) {
                // Null and "" count as the same: replacing one by the other is stored but returns
                // 0. This must be worked out before the old value is freed on the next line.
                changed = !(IsNullOrEmpty(list->values[at]) && IsNullOrEmpty(value));
                concord_core_free(list->values[at]);
                list->values[at] = copy;
            }
        }
        if (subList != nullptr && UpdateSubList(list, at, subList) != 0)
            changed = 1;
        return changed;
    }
    return AppendEntry(list, key, value, subList) ? 1 : 0;
}

// Returns 0 when there is nothing to report, 1 for a change or for the loss of a job with
// inSummary set, and 2 when the last attribute change was the thumbnail. Types other than 1, 2, 3,
// 5 and 6 are ignored. The list and index are changed without taking a lock here.
int32_t special_process_job_event(const ConcordJobEvent* event, SpecialSubscription* subscription)
{
    int32_t result = 0;
    SpecialJobInfo* job = nullptr;
    switch (event->type) {
    case 1: {
        // A repeated announcement replaces the job's record, so no stale twin outlives it.
        SpecialJobInfo* old = Unlink(subscription, event->jobId);
        if (old != nullptr) {
            // Read before the old record is freed. The new record starts afresh, so this keeps the
            // replacement of a summarised job reportable even if the event brings no attributes.
            result = old->inSummary != 0 ? 1 : 0;
            SPECIAL_free_job_info(old);
        }
        ConcordAttributes* attributes = EmptyList();
        job = NewJob(event->jobId, attributes);
        if (job == nullptr) {
            concord_core_free(attributes);
            return result;
        }
        if (!PutFirst(subscription, job))
            return result;
        break;
    }
    case 2: {
        SpecialJobInfo* gone = Unlink(subscription, event->jobId);
        if (gone == nullptr)
            return 0;
        result = gone->inSummary != 0 ? 1 : 0;
        SPECIAL_free_job_info(gone);
        return result;
    }
    case 3:
    case 5:
    case 6:
        // An event for an unknown identifier creates the job, so a missed announcement does not
        // lose it. A known job moves to the front, which keeps the list ordered by latest
        // activity.
        job = FrontJob(subscription, event->jobId);
        if (job == nullptr)
            return 0;
        break;
    default:
        return 0;
    }
    const int32_t changed = ApplyAttributes(job, event->attributes);
    // A change replaces the result of case 1: if the old job had inSummary set and the event ends
    // with a new thumbnail, 1 becomes 2.
    if (changed != 0)
        result = changed;
    if (event->type == 5) {
        job->pagePrintedAt = multios_gettimeofday();
        char page[16];
        std::snprintf(page, sizeof page, "%d", event->pageNumber);
        // Written directly, because "page printed" is not in StoredKeys. A new page number
        // outranks a thumbnail: page 7 after page 6 gives 1 even if the attributes gave 2, while
        // page 7 reported again leaves the 2.
        if (SPECIAL_update_attribute(job->attributes, "page printed", page, nullptr) != 0)
            result = 1;
    }
    return result;
}

// Does not unlink. The job must be off the list and the index already, unless the whole
// subscription is being dropped. Null is accepted, which lets initialize_special_job_list pass the
// result of Unlink directly.
void SPECIAL_free_job_info(SpecialJobInfo* job)
{
    if (job == nullptr)
        return;
    virt_special_freeConcordAttributes(job->attributes);
    std::free(job->thumbnail);
    std::free(job->jobId);
    if (job->lock != nullptr)
        osa_mutex_destroy(job->lock);
    job->~SpecialJobInfo();
    std::free(job);
}

ConcordAttributes* special_event_selection()
{
    static const char* const Keys[] = {
        "ID",           "status",         "username",           "utf8title",
        "is spooling?", "is ripping?",    "is printing?",       "title",
        "pdl error",    "device index",   "device pretty name", "size",
        "num pages",    "collated page order", "copies printed", "current page copies printed",
        "most recent thumbnail", "num copies",
    };
    return SelectionWithRipKeys(Keys, static_cast<int32_t>(sizeof Keys / sizeof Keys[0]));
}

ConcordAttributes* special_initial_selection(bool atLeast320)
{
    const char* keys[] = {
        "is spooling?", "is ripping?", "is printing?",       "title",
        "utf8title",    "pdl error",   "device index",       "device pretty name",
        "size",         "num pages",   "collated page order", "copies printed",
        "current page copies printed", "most recent thumbnail", "num copies",
    };
    constexpr int32_t Count = static_cast<int32_t>(sizeof keys / sizeof keys[0]);
    if (atLeast320)
        return SelectionWithRipKeys(keys, Count);
    // One slot fewer than keys, which fits because exactly one name is left out. If "current page
    // copies printed" were removed from keys, the loop below would write past the end.
    const char* older[Count - 1];
    int32_t kept = 0;
    for (const char* key : keys) {
        if (std::strcmp(key, "current page copies printed") != 0)
            older[kept++] = key;
    }
    return SelectionWithRipKeys(older, kept);
}

// Reads the list through the preview session, so that session must be open. special_get_events
// calls this with jobListLock held. Failures are not returned: the list then just stays empty or
// incomplete.
void initialize_special_job_list(SpecialSubscription* subscription)
{
    ConcordSessionHandle* session = subscription->previewSession;
    (void)JOBM_lockJobList(session, nullptr);
    int32_t jobCount = 0;
    (void)JOBM_getNumJobs(session, &jobCount, nullptr);
    if (jobCount < 0)
        jobCount = 0;
    // With 10 jobs counted there is room for 138 identifiers.
    const int32_t bufferCount = jobCount + SpareJobBuffers;
    auto* ids = static_cast<ConcordJobId*>(std::calloc(bufferCount, sizeof(ConcordJobId)));
    ConcordAttributes* selection = special_initial_selection(IsAtLeast320(*subscription));
    ConcordAttributes** lists = nullptr;
    int32_t returned = jobCount;
    // Preset to a failure, so that when an allocation above failed and the call is skipped, the
    // results are not read.
    ConcordResult status = -3;
    if (ids != nullptr && selection != nullptr)
        status = JOBM_getJobListWithSelectedAttributes(session, 0, 0, ids, selection, &lists,
                                                       &returned, nullptr);
    (void)JOBM_unlockJobList(session, nullptr);
    if (status == 0 && lists != nullptr) {
        // Identifiers exist just for the buffers given: with 138 buffers and 200 lists returned,
        // 138 jobs are made and the other 62 lists are freed below.
        const int32_t usable = returned < bufferCount ? returned : bufferCount;
        for (int32_t i = 0; i < usable; ++i) {
            // An identifier may fill its buffer without a terminator, so its length is bounded and
            // it is copied into an array one byte longer, zeroed beforehand.
            const std::size_t idBytes = strnlen(ids[i], sizeof(ConcordJobId));
            char id[sizeof(ConcordJobId) + 1] = {};
            std::memcpy(id, ids[i], idBytes);
            // The job takes over the returned list instead of copying it; a missing list is
            // replaced by an empty one, because NewJob refuses null.
            ConcordAttributes* attributes = lists[i] != nullptr ? lists[i] : EmptyList();
            SpecialJobInfo* job = NewJob(id, attributes);
            if (job == nullptr) {
                virt_special_freeConcordAttributes(attributes);
                continue;
            }
            // An identifier listed twice keeps its later entry, as a repeated announcement does.
            SPECIAL_free_job_info(Unlink(subscription, id));
            // Each job goes to the front, so the list ends up in reverse of the server's order: A,
            // B, C becomes C, B, A. On failure PutFirst frees the job along with its attributes.
            PutFirst(subscription, job);
        }
        for (int32_t i = usable; i < returned; ++i)
            virt_special_freeConcordAttributes(lists[i]);
    }
    // Frees the array of pointers alone; the lists in it now belong to jobs or have been released.
    concord_core_free(lists);
    virt_special_freeConcordAttributes(selection);
    std::free(ids);
}

} // namespace special
