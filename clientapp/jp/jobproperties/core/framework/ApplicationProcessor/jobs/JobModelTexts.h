#pragma once

#include <cstdint>

namespace quarn_ap_internal_framework {

// Texts of the server's job vocabulary that the job model reads.
inline constexpr wchar_t EMPTYSTRING[] = L"";
inline constexpr wchar_t kSTATIC_ATTR_STATUS[] = L"status";
inline constexpr wchar_t kSTATIC_ATTR_TIME[] = L"time";
inline constexpr wchar_t kSTATIC_ATTR_SIZE[] = L"size";

// Job status codes: single bits, so a view can test a set of them. 0: none of the known states.
enum JobStatusCode : uint32_t
{
    kJobStatusNone = 0,
    kJobStatusSpooling = 1,
    kJobStatusDoneSpooling = 2,
    kJobStatusWaitingToRip = 4,
    kJobStatusRipping = 8,
    kJobStatusDoneRipping = 16,
    kJobStatusWaitingToPrint = 32,
    kJobStatusPrinting = 64,
    kJobStatusPrintingSuspended = 128,
    kJobStatusDonePrinting = 256,
    kJobStatusScanning = 512,
    kJobStatusDoneScanning = 1024,
    kJobStatusArchived = 2048,
    kJobStatusLooseleafMaster = 4096,
};

} // namespace quarn_ap_internal_framework
