#pragma once
// The job-summary engine's subscription record without a server, for the programs that build
// the engine's sources in (the fuzz target, the benchmark): thumbnails come from the channel,
// the job manager is 3.20, and nothing is connected. Not thread-safe; one thread drives it.

#include "SpecialSubscription.h"

#include <string>

class OfflineSummaryEngine
{
public:
    OfflineSummaryEngine()
    {
        m_server.self = &m_server;
        m_preview.server = &m_server;
        s.previewSession = &m_preview;
        s.fileSession = &m_preview;
        s.jobListLock = osa_mutex_create(1);
        s.queueLock = osa_mutex_create(1);
        s.wakeSignal = osa_mutex_create(1);
        s.usePreviewFiles = 0;
        s.jobmMajor = 3;
        s.jobmMinor = 20;
    }

    ~OfflineSummaryEngine()
    {
        special::free_job_summary_event(s.lastSummary);
        special::special_release_queue(&s);
        while (s.jobs != nullptr) {
            special::SpecialJobInfo* job = s.jobs;
            s.jobs = job->next;
            special::SPECIAL_free_job_info(job);
        }
        for (void* mutex : {s.jobListLock, s.queueLock, s.wakeSignal})
            osa_mutex_destroy(mutex);
    }

    OfflineSummaryEngine(const OfflineSummaryEngine&) = delete;
    OfflineSummaryEngine& operator=(const OfflineSummaryEngine&) = delete;

    // A thumbnail event as the runtime hands it over.
    void Thumbnail(int32_t number, const void* payload, int32_t length)
    {
        const ConcordEvent event{ConcordThumbnailEventCode, number, payload, length};
        special::special_collect_thumbnail_event(&event, &s);
    }

    // An event as the worker applies it.
    void Apply(const ConcordJobEvent& event)
    {
        osa_mutex_take(s.jobListLock);
        special::special_process_job_event(&event, &s);
        osa_mutex_give(s.jobListLock);
    }

    special::SpecialSubscription s;

private:
    ConcordServerHandle m_server{};
    ConcordSessionHandle m_preview{};
};
