#pragma once

#include <cstdint>

// Results of the host bridges and what they write into the host's result argument.
constexpr int32_t kJPWOk = 0;
constexpr int32_t kJPWFailed = -1;        // null or dead handle, failed connection, bad document
constexpr int32_t kJPWTimedOut = -2;      // the server did not answer in time
constexpr int32_t kJPWJobFetchFailed = 1; // a job's settings could not be fetched
constexpr int32_t kJPWAccepted = 5100;    // window accepted, changes text produced
constexpr int32_t kJPWNotAccepted = 5101; // any other outcome
// The ticket's completion command queued to the hidden frame.
constexpr int kJPWConnectFinishedCommand = 1001;
// Server-data codes that stand for a time-out of a job fetch.
constexpr int32_t kJPWServerTimeout = -102;
constexpr int32_t kJPWSdmTimeout = 7102;
// Connection judgements of an open.
constexpr int32_t kJPWConnectPending = -3007;
constexpr int32_t kJPWNoServer = -3004;
// Data flags of the server-data session: everything (1.1), everything but polling (1.0).
constexpr uint32_t kJPWDataFlags = 0xFFFF;
constexpr uint32_t kJPDataFlags = 0xFFDF;
constexpr int32_t kJPWTimeoutSeconds = 20;
