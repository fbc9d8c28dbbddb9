#pragma once
// What the mailbox, saved attribute and page information handlers share: running a call under
// the state's lock once its items are kept for tests, and their replies.

#include "printsim/scan/RequestItems.h"
#include "printsim/scan/ScanCalls.h"

#include <optional>

namespace printsim::scan {

// Sizes of the fixed arrays the mailbox requests carry.
constexpr int32_t NameBlockBytes = 512;

// WithMailbox after keeping the request's items: body(scan, checked).
template <typename Body>
int32_t WithMailboxItems(ServerState& state, int32_t sessionId, const char* mailbox,
                         const char* password, RequestItems& items, Body&& body)
{
    return WithMailbox(state, sessionId, {mailbox, password},
                       [&](ScanScenario& scan, int32_t checked) {
                           scan.contents.lastRequest = items.Take();
                           return body(scan, checked);
                       });
}

// WithSession after keeping the request's items: body(scan, isOpen).
template <typename Body>
int32_t WithSessionItems(ServerState& state, int32_t sessionId, RequestItems& items, Body&& body)
{
    return WithSession(state, sessionId, {}, [&](ScanScenario& scan, bool open) {
        scan.contents.lastRequest = items.Take();
        return body(scan, open);
    });
}

// A reply of the result and one int32, sent only with a result of 0.
inline int32_t ReplyNumber(loopback::ServerCall& call, int32_t result, int32_t value)
{
    call.Reply("%n%0n", result, result == 0 ? &value : nullptr);
    return 0;
}

// The text of a fixed array up to its NUL (all of it when it has none).
inline std::string BlockText(const char* block, std::size_t size)
{
    std::size_t length = 0;
    while (length < size && block[length] != '\0')
        ++length;
    return std::string(block, length);
}

} // namespace printsim::scan
