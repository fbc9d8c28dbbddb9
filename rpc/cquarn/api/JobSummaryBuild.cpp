// Building a summary from the engine's job list: the lists of spooling, ripping and printing
// jobs with the entry each puts forward, the copy count and the preview-file thumbnails.
#include "SpecialSubscription.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace special {

namespace {

// Each job keeps one buffer of this size for its preview file.
constexpr int32_t PreviewBufferBytes = 262144;
constexpr std::size_t PreviewPathBytes = 256;

bool Says(const ConcordAttributes* attributes, const char* key, const char* value)
{
    return nullok_strcmp(concord_lookup_attribute(attributes, key), value) == 0;
}

// The fallback is placed in the value first, so it is what remains when the attribute yields no
// number.
int32_t NumberOf(const ConcordAttributes* attributes, const char* key, int32_t fallback)
{
    int32_t value = fallback;
    ReadNumber(concord_lookup_attribute(attributes, key), &value);
    return value;
}

// The entry gets a copy of its own, since the job's attributes can change once the job list lock
// is given back.
char* TextOf(const ConcordAttributes* attributes, const char* key)
{
    return nonull_strdup(concord_lookup_attribute(attributes, key));
}

// "utf8title" when the connection is a UTF-8 one and the server's UTF8_VERSION is above 1.
const char* TitleKey(const SpecialSubscription* s, ConcordServerHandle* server)
{
    // A connection that is not UTF-8 settles the key without asking the server for its features.
    if (s->utf8Connection == 0)
        return "title";
    char** names = nullptr;
    char** values = nullptr;
    int32_t count = 0;
    int version = 0;
    if (FEAT_getFeatureList(server, &names, &values, &count, nullptr) == 0) {
        for (int32_t i = 0; i < count && names != nullptr && values != nullptr; ++i) {
            if (nullok_strcmp(names[i], "UTF8_VERSION") == 0) {
                // Only the first character is read as a digit: "2" gives 2 and selects
                // "utf8title", "1" gives 1 and keeps "title".
                if (values[i] != nullptr)
                    version = values[i][0] - '0';
                break;
            }
        }
        if (count != 0) {
            freeStringList(names, count);
            freeStringList(values, count);
        }
    }
    return version > 1 ? "utf8title" : "title";
}

// Sizes of the three arrays. One job can add to several: a job that is printing while two of its
// attributes are rip keys adds 2 to ripping and 1 to printing.
struct Counts
{
    int32_t spooling = 0;
    int32_t ripping = 0;
    int32_t printing = 0;
};

int32_t RipKeyCount(const ConcordAttributes* attributes)
{
    int32_t count = 0;
    for (int32_t i = 0; attributes != nullptr && i < attributes->count; ++i)
        count += IsRipKey(attributes->names[i]) ? 1 : 0;
    return count;
}

// First pass over the jobs. Its tests must stay the same as those in FillLists, which writes into
// arrays of exactly these sizes without a bounds check; both passes run under one hold of the job
// list lock. It also resets every job's inSummary mark, which FillLists then sets anew.
Counts CountEntries(SpecialSubscription* s)
{
    Counts counts;
    for (SpecialJobInfo* job = s->jobs; job != nullptr; job = job->next) {
        job->inSummary = 0;
        if (Says(job->attributes, "is spooling?", "yes"))
            ++counts.spooling;
        if (Says(job->attributes, "is ripping?", "yes"))
            counts.ripping += RipKeyCount(job->attributes);
        if (Says(job->attributes, "is printing?", "yes"))
            ++counts.printing;
    }
    return counts;
}

// Gives the entry its own thumbnail bytes, fetched through get_thumb or copied from what the job
// already holds. The job's lock covers its thumbnail fields throughout, and is taken while the job
// list lock is held, so code needing both must keep that order.
void FillThumbnail(SpecialSubscription* s, SpecialJobInfo* job, ConcordJobRipping& entry)
{
    osa_mutex_take(job->lock);
    if (s->usePreviewFiles != 0) {
        const char* number = concord_lookup_attribute(job->attributes, "most recent thumbnail");
        // The entry starts zeroed, and 0 could pass for a real number; -1 stands for none.
        entry.thumbnailNumber = -1;
        ReadNumber(number, &entry.thumbnailNumber);
        // The result is dropped on purpose of the summary's completeness: after a failure the
        // entry keeps its number but has null bytes and length 0.
        if (number != nullptr)
            (void)get_thumb(job, s->previewSession, s->fileSession, &entry.thumbnail,
                            &entry.thumbnailLength, number, job->jobId);
    } else {
        entry.thumbnailNumber = job->thumbnailNumber;
        if (job->thumbnail != nullptr && job->thumbnailLength >= 1) {
            entry.thumbnail = static_cast<uint8_t*>(std::malloc(job->thumbnailLength));
            if (entry.thumbnail != nullptr) {
                std::memcpy(entry.thumbnail, job->thumbnail, job->thumbnailLength);
                entry.thumbnailLength = job->thumbnailLength;
            }
        }
    }
    osa_mutex_give(job->lock);
}

// Used for jobs that are not ripping. Resetting the number along with the bytes keeps get_thumb
// from taking the emptied cache for a current one.
void ClearThumbnail(SpecialJobInfo* job)
{
    osa_mutex_take(job->lock);
    std::free(job->thumbnail);
    job->thumbnail = nullptr;
    job->thumbnailLength = 0;
    job->thumbnailNumber = -1;
    osa_mutex_give(job->lock);
}

// Writes one entry per rip key. `at` is the next free index in the array shared by all jobs, so it
// runs on from job to job. Entries of one job repeat its title, size and page count, and differ in
// what the nested list says of each rip.
void FillRipping(SpecialSubscription* s, SpecialJobInfo* job, const char* titleKey,
                 ConcordJobRipping* entries, int32_t* at)
{
    const ConcordAttributes* attributes = job->attributes;
    for (int32_t i = 0; attributes != nullptr && i < attributes->count; ++i) {
        if (!IsRipKey(attributes->names[i]))
            continue;
        // The nested lists run parallel to the names. An entry is made even when there is none,
        // because the count went by names alone.
        const ConcordAttributes* rip =
            attributes->subAttributes != nullptr ? attributes->subAttributes[i] : nullptr;
        ConcordJobRipping& entry = entries[(*at)++];
        entry.jobId = nonull_strdup(job->jobId);
        entry.title = TextOf(attributes, titleKey);
        entry.pdlError = TextOf(attributes, "pdl error");
        entry.ripIndex = NumberOf(rip, "rip index", -1);
        entry.ripName = TextOf(rip, "rip name");
        entry.bytesRipped = NumberOf(rip, "bytes ripped", 0);
        entry.size = NumberOf(attributes, "size", -1);
        entry.pageRipping = NumberOf(rip, "page ripping", -1);
        entry.numPages = NumberOf(attributes, "num pages", -1);
        FillThumbnail(s, job, entry);
    }
}

void FillPrinting(const SpecialSubscription* s, const SpecialJobInfo* job, const char* titleKey,
                  ConcordJobPrinting& entry)
{
    const ConcordAttributes* attributes = job->attributes;
    entry.jobId = nonull_strdup(job->jobId);
    entry.title = TextOf(attributes, titleKey);
    entry.pdlError = TextOf(attributes, "pdl error");
    entry.deviceIndex = NumberOf(attributes, "device index", -1);
    entry.devicePrettyName = TextOf(attributes, "device pretty name");
    entry.pagePrinted = NumberOf(attributes, "page printed", -1);
    entry.numPages = NumberOf(attributes, "num pages", -1);
    choose_which_copy_count(s, attributes, &entry.copiesPrinted);
    entry.numCopies = NumberOf(attributes, "num copies", -1);
}

// A count of 0 gives null without being a failure. `failed` is only ever raised, so several
// allocations can be checked once at the end.
template <typename Entry> Entry* ZeroedEntries(int32_t count, bool* failed)
{
    if (count == 0)
        return nullptr;
    auto* entries = static_cast<Entry*>(std::calloc(count, sizeof(Entry)));
    *failed = *failed || entries == nullptr;
    return entries;
}

// Spooling and ripping put the greatest identifier forward.
template <typename Entry> void PutGreatestIdForward(Entry* entries, int32_t count)
{
    // One pass that settles only the first place; the rest is not sorted. Identifiers compare as
    // text: "3", "7", "5" becomes "7", "3", "5".
    for (int32_t i = 1; i < count; ++i) {
        if (nullok_strcmp(entries[0].jobId, entries[i].jobId) < 0)
            std::swap(entries[0], entries[i]);
    }
}

// Printing puts forward the latest page printed, then the earliest seen printing.
void PutPrintingForward(ConcordJobPrinting* entries, SpecialJobInfo** jobs, int32_t count)
{
    // The times are in the jobs, not the entries, so both arrays are swapped together. With pages
    // printed at 10, 12, 12 and printing seen at 5, 8, 6, the second entry first goes ahead on its
    // page, then the third on its earlier start.
    for (int32_t i = 1; i < count; ++i) {
        const int byPage =
            virtual_special_timeval_comparitor(jobs[i]->pagePrintedAt, jobs[0]->pagePrintedAt);
        const bool ranksBefore =
            byPage > 0 || (byPage == 0 && virtual_special_timeval_comparitor(
                                              jobs[i]->printingSeenAt, jobs[0]->printingSeenAt) < 0);
        if (ranksBefore) {
            std::swap(entries[0], entries[i]);
            std::swap(jobs[0], jobs[i]);
        }
    }
}

// Counts, allocates, then fills. On false, the arrays that were allocated stay in the summary for
// the caller to release.
bool FillLists(SpecialSubscription* s, ConcordJobSummaryEvent* summary, const char* titleKey)
{
    const Counts counts = CountEntries(s);
    bool failed = false;
    summary->spooling = ZeroedEntries<ConcordJobSpooling>(counts.spooling, &failed);
    summary->ripping = ZeroedEntries<ConcordJobRipping>(counts.ripping, &failed);
    summary->printing = ZeroedEntries<ConcordJobPrinting>(counts.printing, &failed);
    // Working array for the ranking only; it is freed on both ways out and never becomes part of
    // the summary.
    auto** printingJobs = ZeroedEntries<SpecialJobInfo*>(counts.printing, &failed);
    if (failed) {
        std::free(printingJobs);
        return false;
    }
    for (SpecialJobInfo* job = s->jobs; job != nullptr; job = job->next) {
        const ConcordAttributes* attributes = job->attributes;
        if (Says(attributes, "is spooling?", "yes")) {
            ConcordJobSpooling& entry = summary->spooling[summary->spoolingCount++];
            entry.jobId = nonull_strdup(job->jobId);
            entry.title = TextOf(attributes, titleKey);
            entry.extra = nonull_strdup("");
            job->inSummary = 1;
        }
        if (Says(attributes, "is ripping?", "yes")) {
            const int32_t before = summary->rippingCount;
            FillRipping(s, job, titleKey, summary->ripping, &summary->rippingCount);
            // Keeps a mark set by spooling; ripping adds one only if the job really produced an
            // entry.
            job->inSummary = job->inSummary != 0 || summary->rippingCount > before ? 1 : 0;
        } else {
            ClearThumbnail(job);
        }
        // Drops the page left from an earlier printing. This needs an explicit "no"; a job without
        // the attribute is left alone.
        if (Says(attributes, "is printing?", "no"))
            SPECIAL_update_attribute(job->attributes, "page printed", "-1", nullptr);
        if (Says(attributes, "is printing?", "yes")) {
            // Stored before the next line advances the count, so job and entry share an index.
            printingJobs[summary->printingCount] = job;
            FillPrinting(s, job, titleKey, summary->printing[summary->printingCount++]);
            job->inSummary = 1;
        }
    }
    PutGreatestIdForward(summary->spooling, summary->spoolingCount);
    PutGreatestIdForward(summary->ripping, summary->rippingCount);
    PutPrintingForward(summary->printing, printingJobs, summary->printingCount);
    std::free(printingJobs);
    return true;
}

} // namespace

// Returns a summary the caller releases with free_job_summary_event, or null when the summary or
// one of its arrays could not be allocated.
ConcordJobSummaryEvent* create_job_summary_event(SpecialSubscription* s)
{
    auto* summary =
        static_cast<ConcordJobSummaryEvent*>(std::calloc(1, sizeof(ConcordJobSummaryEvent)));
    if (summary == nullptr)
        return nullptr;
    summary->server = s->previewSession->server;
    // Settled before the lock is taken, as it may ask the server for its feature list.
    const char* titleKey = TitleKey(s, summary->server);
    osa_mutex_take(s->jobListLock);
    const bool filled = FillLists(s, summary, titleKey);
    osa_mutex_give(s->jobListLock);
    if (!filled) {
        free_job_summary_event(summary);
        return nullptr;
    }
    return summary;
}

void choose_which_copy_count(const SpecialSubscription* s, const ConcordAttributes* attributes,
                             int32_t* count)
{
    *count = 0;
    // Version 3.20 qualifies and 3.19 does not; from major 4 on, ex2CopyRule decides.
    const bool newerRule =
        (s->jobmMajor == 3 && s->jobmMinor > 19) || (s->jobmMajor > 3 && s->ex2CopyRule == 1);
    if (newerRule && Says(attributes, "collated page order", "no")) {
        ReadNumber(concord_lookup_attribute(attributes, "current page copies printed"), count);
        return;
    }
    int32_t printed = 0;
    // With the rule in force, 2 copies printed are reported as 3. Without a readable number the
    // count stays 0, with nothing added.
    if (ReadNumber(concord_lookup_attribute(attributes, "copies printed"), &printed))
        *count = printed + ((newerRule || s->ex2CopyRule == 1) ? 1 : 0);
}

int32_t get_thumb(SpecialJobInfo* job, ConcordSessionHandle* previewSession,
                  ConcordSessionHandle* fileSession, uint8_t** bytes, int32_t* length,
                  const char* thumbnailNumberText, const char* jobId)
{
    *bytes = nullptr;
    *length = 0;
    int32_t number = 0;
    ReadNumber(thumbnailNumberText, &number);
    int32_t result = 0;
    // The job's buffer serves as a cache keyed by number: the same number again costs no server
    // call. The number is set to -1 before fetching and restored only after a good read, so a
    // failed fetch is not taken for a cached one.
    if (number != job->thumbnailNumber) {
        job->thumbnailLength = 0;
        job->thumbnailNumber = -1;
        char path[PreviewPathBytes] = {};
        result = JOBM_getPreviewFilename(previewSession, jobId, number, 0, 0.0, 0, 0, 1, path,
                                         nullptr);
        if (result != 0) {
            std::free(job->thumbnail);
            job->thumbnail = nullptr;
        } else {
            if (job->thumbnail == nullptr)
                job->thumbnail = static_cast<uint8_t*>(std::malloc(PreviewBufferBytes));
            if (job->thumbnail != nullptr) {
                // Goes in as the buffer's capacity and is afterwards taken as the number of bytes
                // read.
                job->thumbnailLength = PreviewBufferBytes;
                result = FT_read(fileSession, path, job->thumbnail, 0, &job->thumbnailLength,
                                 nullptr);
                // A failed read leaves nothing to show, never the buffer's stale bytes.
                if (result == 0)
                    job->thumbnailNumber = number;
                else
                    job->thumbnailLength = 0;
            }
        }
    }
    // The caller gets a copy cut to the real length, as the job's buffer is overwritten by the
    // next fetch.
    if (job->thumbnail != nullptr && job->thumbnailLength >= 1) {
        *bytes = static_cast<uint8_t*>(std::malloc(job->thumbnailLength));
        if (*bytes != nullptr) {
            std::memcpy(*bytes, job->thumbnail, job->thumbnailLength);
            *length = job->thumbnailLength;
        }
    }
    // 0 does not promise bytes: an allocation may have failed, so callers check the pointer.
    return result;
}

// Hands one summary to both callbacks, in the order the flag picks, and releases nothing; it stays
// with the caller.
void special_deliver(const SpecialSubscription* s, ConcordJobSummaryEvent* summary,
                     bool dataFormFirst)
{
    if (dataFormFirst && s->summaryCallbackWithData != nullptr)
        s->summaryCallbackWithData(summary, s->userData);
    if (s->summaryCallback != nullptr)
        s->summaryCallback(summary);
    if (!dataFormFirst && s->summaryCallbackWithData != nullptr)
        s->summaryCallbackWithData(summary, s->userData);
}

} // namespace special
