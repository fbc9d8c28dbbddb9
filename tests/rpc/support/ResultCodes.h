#pragma once

#include <cstdint>

// The result codes the client libraries answer, as the tests expect them: spelt out here rather
// than taken from the runtime's headers, so that a changed code fails a test.
inline constexpr int32_t BadParam = -1;
inline constexpr int32_t ConnectionFailed = -9;
inline constexpr int32_t ProtocolError = -10;
inline constexpr int32_t InvalidHandle = -12;
inline constexpr int32_t NotAvailable = -100;
inline constexpr int32_t Pending = -101;
inline constexpr int32_t Timeout = -102;
inline constexpr int32_t Canceled = -103;
inline constexpr int32_t ServicesNotReady = -7245;
inline constexpr int32_t ServicesReady = -7246;
