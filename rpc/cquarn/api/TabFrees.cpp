// The blocking halves of the four TAB frees: each releases what one record holds (its strings,
// value lists and a job's settings array) with the runtime's release and leaves the record
// block, which stays the caller's. A null record releases nothing. Released fields are not
// cleared: a record goes through a free once.
#include "cquarn.h"

namespace {

constexpr ConcordResult Released = 0;

template <typename Setting> void ReleaseSettingStrings(Setting& setting)
{
    concord_core_free(setting.string1);
    concord_core_free(setting.string2);
}

void ReleaseSetting(ConcordTabSetting& setting) { ReleaseSettingStrings(setting); }

void ReleaseSetting(ConcordTabSettingEx& setting)
{
    ReleaseSettingStrings(setting);
    concord_core_free(setting.valueList);
}

template <typename Job> void ReleaseJob(Job& job)
{
    for (int32_t i = 0; job.settings != nullptr && i < job.settingCount; ++i)
        ReleaseSetting(job.settings[i]);
    concord_core_free(job.settings);
    concord_core_free(job.string1);
    concord_core_free(job.string2);
}

} // namespace

CONCORD_EXPORT ConcordResult trpc_blocking_TAB_freeConcordTabTemplate(ConcordTabTemplate* record,
                                                                      ConcordNBTicket*)
{
    if (record != nullptr) {
        concord_core_free(record->string1);
        concord_core_free(record->string2);
    }
    return Released;
}

CONCORD_EXPORT ConcordResult trpc_blocking_TAB_freeConcordTabTemplateEx(
    ConcordTabTemplateEx* record, ConcordNBTicket*)
{
    if (record != nullptr) {
        concord_core_free(record->string1);
        concord_core_free(record->string2);
        concord_core_free(record->valueList);
    }
    return Released;
}

CONCORD_EXPORT ConcordResult trpc_blocking_TAB_freeConcordTabJob(ConcordTabJob* record,
                                                                 ConcordNBTicket*)
{
    if (record != nullptr)
        ReleaseJob(*record);
    return Released;
}

CONCORD_EXPORT ConcordResult trpc_blocking_TAB_freeConcordTabJobEx(ConcordTabJobEx* record,
                                                                   ConcordNBTicket*)
{
    if (record != nullptr)
        ReleaseJob(*record);
    return Released;
}
