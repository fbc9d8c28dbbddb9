// The engine's event queue: job events from c10's delivery thread and thumbnail markers from the
// runtime's thumbnail connection go in; the worker takes them out in batches and rebuilds the
// summary once per batch.
#include "SpecialSubscription.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace special {

namespace {

// A thumbnail's job identifier is read into a buffer of this size (its NUL included).
constexpr std::size_t ThumbnailJobIdBytes = 128;
// A thumbnail change ends a batch early only when this many items wait at most.
constexpr int32_t EarlyEndBacklog = 127;

SpecialQueueItem* TakeHead(SpecialSubscription* s, int32_t* remaining)
{
    osa_mutex_take(s->queueLock);
    SpecialQueueItem* item = s->queueHead;
    if (item != nullptr) {
        s->queueHead = item->next;
        if (s->queueHead != nullptr)
            s->queueHead->prev = nullptr;
        else
            s->queueTail = nullptr;
        --s->queueLength;
    }
    *remaining = s->queueLength;
    osa_mutex_give(s->queueLock);
    return item;
}

// The job identifier that ends a thumbnail payload, behind its last NUL; false for a payload
// without a NUL or an identifier that does not fit the buffer.
bool ReadThumbnailJobId(const uint8_t* payload, int32_t length, char (&jobId)[ThumbnailJobIdBytes],
                        int32_t* imageBytes)
{
    if (payload == nullptr || length <= 0)
        return false;
    int32_t nul = length - 1;
    while (nul >= 0 && payload[nul] != 0)
        --nul;
    if (nul < 0)
        return false;
    const std::size_t idBytes = static_cast<std::size_t>(length - nul - 1);
    if (idBytes >= ThumbnailJobIdBytes)
        return false;
    std::memcpy(jobId, payload + nul + 1, idBytes);
    jobId[idBytes] = '\0';
    *imageBytes = nul;
    return true;
}

void StoreThumbnail(SpecialJobInfo* job, const uint8_t* image, int32_t imageBytes,
                    int32_t number)
{
    osa_mutex_take(job->lock);
    std::free(job->thumbnail);
    job->thumbnail = nullptr;
    job->thumbnailLength = 0;
    if (imageBytes > 0) {
        job->thumbnail = static_cast<uint8_t*>(std::malloc(imageBytes));
        if (job->thumbnail != nullptr) {
            std::memcpy(job->thumbnail, image, imageBytes);
            job->thumbnailLength = imageBytes;
        }
    }
    job->thumbnailNumber = number;
    osa_mutex_give(job->lock);
}

// Runs one batch: items until the queue is empty, or until a thumbnail change meets a backlog
// of at most 127 items. Answers the change value; *remaining is what still waits.
int32_t RunBatch(SpecialSubscription* s, int32_t* remaining)
{
    int32_t change = 0;
    *remaining = 0;
    for (;;) {
        SpecialQueueItem* item = TakeHead(s, remaining);
        if (item == nullptr)
            return change;
        if (item->jobEvent != nullptr) {
            osa_mutex_take(s->jobListLock);
            change |= special_process_job_event(item->jobEvent, s);
            osa_mutex_give(s->jobListLock);
            JOBM_freeConcordJobEvent(nullptr, item->jobEvent);
        } else {
            change = 2;
        }
        std::free(item);
        if (*remaining == 0 || (*remaining <= EarlyEndBacklog && change >= 2))
            return change;
    }
}

void RebuildAndDeliver(SpecialSubscription* s)
{
    ConcordJobSummaryEvent* summary = create_job_summary_event(s);
    if (summary == nullptr)
        return;
    if (compare_job_summary_events(summary, s->lastSummary) == 0) {
        free_job_summary_event(summary);
        return;
    }
    special_deliver(s, summary, /*dataFormFirst=*/true);
    free_job_summary_event(s->lastSummary);
    s->lastSummary = summary;
}

} // namespace

bool special_enqueue(SpecialSubscription* s, ConcordJobEvent* jobEvent)
{
    auto* item = static_cast<SpecialQueueItem*>(std::calloc(1, sizeof(SpecialQueueItem)));
    if (item == nullptr)
        return false;
    item->jobEvent = jobEvent;
    osa_mutex_take(s->queueLock);
    item->prev = s->queueTail;
    if (s->queueTail != nullptr)
        s->queueTail->next = item;
    else
        s->queueHead = item;
    s->queueTail = item;
    ++s->queueLength;
    osa_mutex_give(s->queueLock);
    osa_mutex_give(s->wakeSignal);
    return true;
}

void job_summary_intermediate_callback(ConcordJobEvent* event, void* subscription)
{
    auto* s = static_cast<SpecialSubscription*>(subscription);
    ConcordJobEvent* copy = nullptr;
    if (event == nullptr || JOBM_duplicateConcordJobEvent(nullptr, &copy, event) != 0 ||
        copy == nullptr)
        return;
    if (!special_enqueue(s, copy))
        JOBM_freeConcordJobEvent(nullptr, copy);
}

void special_collect_thumbnail_event(const ConcordEvent* event, void* subscription)
{
    if (event == nullptr || event->code != ConcordThumbnailEventCode)
        return;
    auto* s = static_cast<SpecialSubscription*>(subscription);
    const auto* payload = static_cast<const uint8_t*>(event->data);
    char jobId[ThumbnailJobIdBytes] = {};
    int32_t imageBytes = 0;
    osa_mutex_take(s->jobListLock);
    if (ReadThumbnailJobId(payload, event->length, jobId, &imageBytes)) {
        SpecialJobInfo* job = special_find_job(s, jobId);
        if (job != nullptr) {
            special_move_to_front(s, job);
            StoreThumbnail(job, payload, imageBytes, event->argument);
        }
    }
    osa_mutex_give(s->jobListLock);
    special_enqueue(s, nullptr);
}

void* special_event_thread(void* subscription)
{
    auto* s = static_cast<SpecialSubscription*>(subscription);
    while (s->stopRequested.load() == 0) {
        osa_mutex_take(s->wakeSignal);
        int32_t remaining = 0;
        if (RunBatch(s, &remaining) != 0)
            RebuildAndDeliver(s);
        // What a batch that ended early left behind starts the next batch at once.
        if (remaining > 0)
            osa_mutex_give(s->wakeSignal);
    }
    return nullptr;
}

void special_release_queue(SpecialSubscription* s)
{
    while (s->queueHead != nullptr) {
        SpecialQueueItem* item = s->queueHead;
        s->queueHead = item->next;
        JOBM_freeConcordJobEvent(nullptr, item->jobEvent);
        std::free(item);
    }
    s->queueTail = nullptr;
    s->queueLength = 0;
}

} // namespace special
