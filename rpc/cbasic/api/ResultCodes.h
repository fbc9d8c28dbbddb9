#pragma once
// ConcordResult codes that cbasic's hand-written operations return (names as in the result
// table), beside those of the stub engine (concord/StubSupport.h).

#include <ccore/ccore.h>

namespace cbasic {

constexpr ConcordResult ResultBadParam = -1;          // also: disconnect of a record not connected
constexpr ConcordResult ResultAccessDenied = -2;
constexpr ConcordResult ResultSystemError = -3;
constexpr ConcordResult ResultBusy = -6;
constexpr ConcordResult ResultHostNotFound = -7;
constexpr ConcordResult ResultHostUnreachable = -8;
constexpr ConcordResult ResultGeneralFailure = -11;   // client out of memory
constexpr ConcordResult ResultNbPending = -101;      // the call on the ticket still runs
constexpr ConcordResult ResultTimeout = -102;
constexpr ConcordResult ResultActionNotSupported = -104;
constexpr ConcordResult ResultAuthNotAvailable = -105;

// States of cshx.state.
constexpr int32_t StateConnected = 0;
constexpr int32_t StateMade = 2222;
constexpr int32_t StateClosed = 3333;

} // namespace cbasic
