// The hand-written blocking halves of the two reads whose count the caller presets: the bound
// travels with the request, and a reply beyond it is released and refused, so a caller that
// sized its work by the preset never meets more values.
#include "cpcat.h"

namespace {

constexpr ConcordResult BadParam = -1;
constexpr ConcordResult ProtocolError = -10;

void ReleaseTexts(char** texts, int32_t count)
{
    for (int32_t i = 0; texts != nullptr && i < count; ++i)
        concord_core_free(texts[i]);
    concord_core_free(texts);
}

// Hands the fetched values out when they stay within `preset`; else releases them.
ConcordResult Deliver(ConcordResult result, char** fetched, int32_t fetchedCount, int32_t preset,
                      char*** values, int32_t* count)
{
    if (result != 0)
        return result;
    if (fetchedCount < 0 || fetchedCount > preset) {
        ReleaseTexts(fetched, fetchedCount);
        return ProtocolError;
    }
    *values = fetched;
    *count = fetchedCount;
    return 0;
}

} // namespace

CONCORD_EXPORT ConcordResult trpc_blocking_PCAT_getPPDValues(ConcordServerHandle* handle,
                                                             uint32_t mediaId, char*** values,
                                                             int32_t* count, ConcordNBTicket*)
{
    if (values == nullptr || count == nullptr || *count < 0)
        return BadParam;
    const int32_t preset = *count;
    char** fetched = nullptr;
    int32_t fetchedCount = 0;
    const ConcordResult result = trpc_physical_PCAT_fetchPPDValues(
        handle, mediaId, preset, &fetched, &fetchedCount, nullptr);
    return Deliver(result, fetched, fetchedCount, preset, values, count);
}

CONCORD_EXPORT ConcordResult trpc_blocking_PCAT_getRowForMID(ConcordServerHandle* handle,
                                                             uint32_t mediaId, const char* locale,
                                                             const char** columnIds,
                                                             char*** values, int32_t* count,
                                                             ConcordNBTicket*)
{
    if (values == nullptr || count == nullptr || *count < 0 || (columnIds == nullptr && *count > 0))
        return BadParam;
    const int32_t preset = *count;
    char** fetched = nullptr;
    int32_t fetchedCount = 0;
    const ConcordResult result = trpc_physical_PCAT_fetchRowForMID(
        handle, mediaId, locale, columnIds, preset, &fetched, &fetchedCount, nullptr);
    return Deliver(result, fetched, fetchedCount, preset, values, count);
}
