// Whether a new summary differs from the last one delivered, judged only by what the summary
// puts forward: the first entry of each list, and counts changing to or from 0.
#include "SpecialSubscription.h"

namespace special {

namespace {

bool CountsSwitch(int32_t a, int32_t b)
{
    return a != b && (a == 0 || b == 0);
}

bool SpoolingDiffers(const ConcordJobSpooling& a, const ConcordJobSpooling& b)
{
    return nullok_strcmp(a.jobId, b.jobId) != 0 || nullok_strcmp(a.title, b.title) != 0 ||
           nullok_strcmp(a.extra, b.extra) != 0;
}

// The thumbnail bytes are not compared: the number and length stand for them.
bool RippingDiffers(const ConcordJobRipping& a, const ConcordJobRipping& b)
{
    return a.ripIndex != b.ripIndex || a.bytesRipped != b.bytesRipped || a.size != b.size ||
           a.pageRipping != b.pageRipping || a.numPages != b.numPages ||
           a.thumbnailNumber != b.thumbnailNumber || a.thumbnailLength != b.thumbnailLength ||
           nullok_strcmp(a.jobId, b.jobId) != 0 || nullok_strcmp(a.title, b.title) != 0 ||
           nullok_strcmp(a.pdlError, b.pdlError) != 0 || nullok_strcmp(a.ripName, b.ripName) != 0;
}

bool PrintingDiffers(const ConcordJobPrinting& a, const ConcordJobPrinting& b)
{
    return a.deviceIndex != b.deviceIndex || a.pagePrinted != b.pagePrinted ||
           a.numPages != b.numPages || a.copiesPrinted != b.copiesPrinted ||
           a.numCopies != b.numCopies || nullok_strcmp(a.jobId, b.jobId) != 0 ||
           nullok_strcmp(a.title, b.title) != 0 || nullok_strcmp(a.pdlError, b.pdlError) != 0 ||
           nullok_strcmp(a.devicePrettyName, b.devicePrettyName) != 0;
}

} // namespace

int compare_job_summary_events(const ConcordJobSummaryEvent* current,
                               const ConcordJobSummaryEvent* last)
{
    if (last == nullptr)
        return 1;
    const ConcordJobSummaryEvent& a = *current;
    const ConcordJobSummaryEvent& b = *last;
    if (CountsSwitch(a.spoolingCount, b.spoolingCount) ||
        CountsSwitch(a.rippingCount, b.rippingCount) ||
        CountsSwitch(a.printingCount, b.printingCount))
        return 1;
    if (a.spoolingCount >= 1 && b.spoolingCount >= 1 && SpoolingDiffers(a.spooling[0], b.spooling[0]))
        return 1;
    if (a.rippingCount >= 1 && b.rippingCount >= 1 && RippingDiffers(a.ripping[0], b.ripping[0]))
        return 1;
    if (a.printingCount >= 1 && b.printingCount >= 1 &&
        PrintingDiffers(a.printing[0], b.printing[0]))
        return 1;
    return 0;
}

} // namespace special
