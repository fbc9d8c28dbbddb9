/*
 * Copies a job-summary event into the four job lists of a summary. SetData hands each array to
 * ReadEntries, which empties the list and runs a fill function on each entry; every fill goes
 * through FillJob for the three texts all job kinds share. Texts and thumbnail bytes are copied,
 * so the summary keeps no pointer into the event.
 */
#include "jobs/CDataJobSummary.h"

#include "cquarn.h"

namespace quarn_ap_internal_framework {

namespace {

// A std::string must not be built from a null pointer, so null is mapped to the empty text first.
std::string TextOf(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

template <class Entry, class Record, class Fill>
void ReadEntries(const Entry* entries, int32_t count, std::vector<Record>& list, Fill fill)
{
    // Cleared before the null check, so an array absent from the new event does not leave the
    // previous event's jobs behind.
    list.clear();
    if (entries == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i) {
        Record record;
        fill(entries[i], record);
        list.push_back(std::move(record));
    }
}

// The third text lands in m_sPDLError whatever its source: pdlError for ripping and printing jobs,
// extra for spooling ones, thirdText for waiting ones.
void FillJob(const char* jobId, const char* title, const char* third,
             CDataJobSummary::CInfoJob& job)
{
    job.m_sJobID = TextOf(jobId);
    job.m_sTitle = TextOf(title);
    job.m_sPDLError = TextOf(third);
}

void FillRipping(const ConcordJobRipping& entry, CDataJobSummary::CInfoJobRipping& job)
{
    FillJob(entry.jobId, entry.title, entry.pdlError, job);
    job.m_nRipIndex = entry.ripIndex;
    job.m_sRipName = TextOf(entry.ripName);
    job.m_nBytesRipped = entry.bytesRipped;
    job.m_nSize = entry.size;
    job.m_nPageRipping = entry.pageRipping;
    job.m_nNumPages = entry.numPages;
    job.m_nThumbnailNumber = entry.thumbnailNumber;
    if (entry.thumbnail != nullptr && entry.thumbnailLength > 0)
        job.m_vThumbnail.assign(entry.thumbnail, entry.thumbnail + entry.thumbnailLength);
}

void FillPrinting(const ConcordJobPrinting& entry, CDataJobSummary::CInfoJobPrinting& job)
{
    FillJob(entry.jobId, entry.title, entry.pdlError, job);
    job.m_nDeviceIndex = entry.deviceIndex;
    job.m_sDeviceName = TextOf(entry.devicePrettyName);
    job.m_nPagePrinted = entry.pagePrinted;
    job.m_nNumPages = entry.numPages;
    job.m_nCopyPrinting = entry.copiesPrinted;
    job.m_nNumCopies = entry.numCopies;
}

} // namespace

void CDataJobSummary::SetData(const ConcordJobSummaryEvent* event)
{
    // Without an event the previous lists stay as they were, unlike an event with absent arrays,
    // which empties them.
    if (event == nullptr)
        return;
    ReadEntries(event->spooling, event->spoolingCount, m_vSpooling,
                [](const ConcordJobSpooling& entry, CInfoJob& job) {
                    FillJob(entry.jobId, entry.title, entry.extra, job);
                });
    ReadEntries(event->ripping, event->rippingCount, m_vRipping, FillRipping);
    ReadEntries(event->printing, event->printingCount, m_vPrinting, FillPrinting);
    ReadEntries(event->waiting, event->waitingCount, m_vWaiting,
                [](const ConcordJobWaiting& entry, CInfoJobWaiting& job) {
                    FillJob(entry.firstText, entry.secondText, entry.thirdText, job);
                    job.m_nValue = entry.value;
                });
}

} // namespace quarn_ap_internal_framework
