/*
 * Translates the colour framework's statuses into the application processor's own codes by a
 * linear search of one fixed table. ColorStatusEntries owns the table and ConvertFromICCMerror
 * reads it, so a status added there is converted with no other change, provided the array size of
 * 26 is raised in the header as well.
 */
#include "comm/requests/colour/ColorStatusTable.h"

#include "gateway/ApResultCodes.h"

namespace quarn_ap_internal_framework {

const std::array<ColorStatusEntry, 26>& ColorStatusEntries()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::array<ColorStatusEntry, 26> entries = {{
        {COLR_PARAMERR, L"COLR_PARAMERR", -3201},
        {COLR_DIRERR, L"COLR_DIRERR", -3202},
        {COLR_MISCERR, L"COLR_MISCERR", -3203},
        {COLR_CALLERR, L"COLR_CALLERR", -3204},
        {COLR_NOMEMERR, L"COLR_NOMEMERR", -3205},
        {COLR_ACCESSERR, L"COLR_ACCESSERR", -3206},
        {COLR_OBJECTERR, L"COLR_OBJECTERR", -3207},
        {COLR_PASSWORDERR, L"COLR_PASSWORDERR", -3208},
        {COLR_INVALID_CLASS, L"COLR_INVALID_CLASS", -3209},
        {COLR_INVALID_HANDLE, L"COLR_INVALID_HANDLE", -3210},
        {COLR_INVALID_ID, L"COLR_INVALID_ID", -3211},
        {COLR_INVALID_PROFILE, L"COLR_INVALID_PROFILE", -3212},
        {COLR_IN_USE, L"COLR_IN_USE", -3213},
        {COLR_JOB_NOT_FOUND, L"COLR_JOB_NOT_FOUND", -3214},
        {COLR_SCAN_WAITING, L"COLR_SCAN_WAITING", -3215},
        {COLR_SCAN_IN_PROCESS, L"COLR_SCAN_IN_PROCESS", -3216},
        {COLR_ACAL_PROCESSING, L"COLR_ACAL_PROCESSING", -3217},
        {COLR_SAVING_ACAL_DATA, L"COLR_SAVING_ACAL_DATA", -3218},
        {COLR_CANT_CANCEL, L"COLR_CANT_CANCEL", -3219},
        {COLR_SCAN_CANCELLING, L"COLR_SCAN_CANCELLING", -3220},
        {COLR_SCAN_CANCELLED, L"COLR_SCAN_CANCELLED", -3221},
        {COLR_SCANERR, L"COLR_SCANERR", -3222},
        {COLR_PROFILE_UPDATED, L"COLR_PROFILE_UPDATED", -3223},
        {COLR_DEV_NOT_CONFIGURED, L"COLR_DEV_NOT_CONFIGURED", -3224},
        {COLR_INTERNAL_ERROR, L"COLR_INTERNAL_ERROR", -3225},
        {COLR_UNSUPPORTED, L"COLR_UNSUPPORTED", -3226},
    }};
    return entries;
}

// COLR_NOMEMERR, for example, gives -3205. Success has no code of its own here, so callers test
// for status 0 first and convert failures only.
int32_t ConvertFromICCMerror(const e_color_status& status)
{
    for (const ColorStatusEntry& entry : ColorStatusEntries()) {
        if (entry.status == status)
            return entry.code;
    }
    return kApColorErrorUnknown;
}

} // namespace quarn_ap_internal_framework
