#pragma once
// The job-summary engine's records: one subscription, its client-side job list and its event
// queue. Only summaries leave the engine.
//
// Threads: the subscribing thread (the caller's ticket), c10's delivery thread (job events),
// the runtime's thread of the thumbnail connection (thumbnails) and the worker. Lock order:
// jobListLock before a job's lock; queueLock is never held with another lock; wakeSignal is a
// binary semaphore given by threads other than the worker that takes it.

#include "SpecialRoutines.h"
#include "c10.h"
#include "special_stubs.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace special {

struct SpecialJobInfo
{
    char* jobId = nullptr;                   // owned (system allocator)
    int32_t inSummary = 0;                   // listed by the last summary built
    ConcordAttributes* attributes = nullptr; // runtime allocator
    uint8_t* thumbnail = nullptr;            // owned; guarded by lock
    int32_t thumbnailLength = 0;             // guarded by lock
    int32_t thumbnailNumber = -1;            // -1 for none; guarded by lock
    void* lock = nullptr;                    // osa mutex of the three thumbnail fields
    SpecialJobInfo* next = nullptr;
    SpecialJobInfo* prev = nullptr;          // so a job leaves or moves forward in one step
    SpecialTime printingSeenAt;              // latest event reporting "is printing?" "yes"
    SpecialTime pagePrintedAt;               // latest page-printed event
};

// jobEvent null marks a thumbnail arrival.
struct SpecialQueueItem
{
    ConcordJobEvent* jobEvent = nullptr; // owned copy
    SpecialQueueItem* next = nullptr;
    SpecialQueueItem* prev = nullptr;
};

struct SpecialSubscription
{
    SpecialSummaryCallback summaryCallback = nullptr;
    SpecialSummaryCallbackWithData summaryCallbackWithData = nullptr;
    void* userData = nullptr;
    void* jobListLock = nullptr; // jobs, their attributes, inSummary and the two times
    void* queueLock = nullptr;   // the queue fields
    void* wakeSignal = nullptr;
    std::atomic<int32_t> stopRequested{0};
    ConcordSessionHandle* previewSession = nullptr; // the summaries' server is its server
    ConcordSessionHandle* fileSession = nullptr;
    ConcordServerHandle thumbnailConnection{};
    int32_t usePreviewFiles = 1; // read by summary building under jobListLock
    SpecialJobInfo* jobs = nullptr;
    // Every job of the list by identifier (each identifier is listed once); guarded by jobListLock.
    std::unordered_map<std::string, SpecialJobInfo*> jobIndex;
    SpecialQueueItem* queueTail = nullptr;
    SpecialQueueItem* queueHead = nullptr;
    int32_t queueLength = 0;
    ConcordJobSummaryEvent* lastSummary = nullptr; // worker, or the subscribing thread before it
    int32_t jobmMajor = 0;
    int32_t jobmMinor = 0;
    int32_t ex2CopyRule = 0;
    int32_t utf8Connection = 0;
};

// Version tests of the server's job-manager interface.
inline bool IsAtLeast320(const SpecialSubscription& s)
{
    return (s.jobmMajor == 3 && s.jobmMinor > 19) || s.jobmMajor >= 4;
}
inline bool IsNewerThan312(const SpecialSubscription& s)
{
    return (s.jobmMajor == 3 && s.jobmMinor > 12) || s.jobmMajor >= 4;
}

// Event queue and intake (SpecialQueue.cpp).
bool special_enqueue(SpecialSubscription* subscription, ConcordJobEvent* jobEvent);
void job_summary_intermediate_callback(ConcordJobEvent* event, void* subscription);
void special_collect_thumbnail_event(const ConcordEvent* event, void* subscription);
void* special_event_thread(void* subscription);
void special_release_queue(SpecialSubscription* subscription);

// Job list (SpecialJobList.cpp); all but the release run under jobListLock.
int32_t special_process_job_event(const ConcordJobEvent* event, SpecialSubscription* subscription);
int SPECIAL_update_attribute(ConcordAttributes* list, const char* key, const char* value,
                             const ConcordAttributes* subList);
void initialize_special_job_list(SpecialSubscription* subscription);
void SPECIAL_free_job_info(SpecialJobInfo* job);
SpecialJobInfo* special_find_job(SpecialSubscription* subscription, const char* jobId);
void special_move_to_front(SpecialSubscription* subscription, SpecialJobInfo* job);
// The selections of attributes asked for (runtime allocator; 128 entries of room).
ConcordAttributes* special_event_selection();
ConcordAttributes* special_initial_selection(bool atLeast320);

// Summaries (JobSummaryBuild.cpp, JobSummaryCompare.cpp, JobSummaryCopies.cpp).
ConcordJobSummaryEvent* create_job_summary_event(SpecialSubscription* subscription);
void choose_which_copy_count(const SpecialSubscription* subscription,
                             const ConcordAttributes* attributes, int32_t* count);
int32_t get_thumb(SpecialJobInfo* job, ConcordSessionHandle* previewSession,
                  ConcordSessionHandle* fileSession, uint8_t** bytes, int32_t* length,
                  const char* thumbnailNumberText, const char* jobId);
int compare_job_summary_events(const ConcordJobSummaryEvent* current,
                               const ConcordJobSummaryEvent* last);
ConcordJobSummaryEvent* dup_job_summary_event(const ConcordJobSummaryEvent* summary);
void free_job_summary_event(ConcordJobSummaryEvent* summary);
// Calls the subscriber's callbacks with the summary, with no lock held.
void special_deliver(const SpecialSubscription* subscription, ConcordJobSummaryEvent* summary,
                     bool dataFormFirst);

} // namespace special
