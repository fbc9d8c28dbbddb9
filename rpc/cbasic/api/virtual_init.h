#pragma once
// The connection engine of the INIT interface: connects (transport, SSL fallback, protocol
// level, bridge, control operations), auto-reconnect and disconnect.

#include "cbasic.h"

#include <optional>
#include <string>

namespace cbasic {

// What every attempt of one connect uses. The texts are copies, kept for the whole connect (an
// auto-reconnect connect runs until its ticket is cancelled).
struct ConnectRequest
{
    std::optional<std::string> host;
    std::optional<std::string> user;
    std::optional<std::string> password;
    std::optional<std::string> mode;
    std::optional<std::string> applicationName;
    std::optional<std::string> applicationKey;
    int32_t port = -1;    // -1: the standard port
    int32_t level = -1;   // -1: the transport chooses
    int32_t timeout = -1; // seconds per attempt; -1: the runtime's default
    bool utf8 = false;
};

// A copy of a caller's text; null stays absent.
std::optional<std::string> TextOf(const char* text);

// The request of a connect operation's arguments (texts copied).
ConnectRequest MakeConnectRequest(const char* host, const char* user, const char* password,
                                  const char* applicationName, const char* applicationKey,
                                  const char* mode, int32_t port, int32_t level, int32_t timeout,
                                  bool utf8);

// Connects `record` (or a record it makes, stored through `handleAddress` before the connection
// exists). Without auto-reconnect: up to `tryCount` attempts (negative: 2, 0: until connected
// or the ticket is cancelled). With it: connects, reports progress 0.0 once connected and
// reconnects after every loss until the ticket is cancelled; then disconnects and, when it
// made the record, releases it and clears the caller's pointer.
ConcordResult init_connect(const ConnectRequest& request, int32_t tryCount, bool autoReconnect,
                           ConcordServerHandle* record, ConcordServerHandle** handleAddress,
                           ConcordNBTicket* ticket);

// Disconnects the handle at `handleAddress`: -12 for none or a stale record, -6 while other
// calls run on it, -1 when it is not connected. An auto-reconnect connection is ended by
// cancelling its connect's ticket; with `wait` the disconnect returns after that connect has
// ended (and clears the pointer at `handleAddress`).
ConcordResult init_disconnect_ex(ConcordServerHandle** handleAddress, ConcordNBTicket* ticket,
                                 bool wait);

// Closes the record's transport; with an extension record marks it closed (3333).
void init_do_the_core_disconnect(ConcordServerHandle* record, cshx* extension, int32_t flag);

// Watches the server on a connection of its own (to the standard port) until it stops
// answering (the mapped failure) or the ticket is cancelled (-103); -8 when that connection
// cannot be made. Poll and ping time-out below 1 second take the defaults (24 s, 96 s).
ConcordResult WatchServer(ConcordServerHandle* handle, int32_t pollSeconds,
                          int32_t pingTimeoutSeconds, ConcordNBTicket* ticket);

// Authenticates a user on a new direct connection before it is handed out: 0, or the code
// the connect fails with. Each library that links these sources brings its own (cbasic
// answers -105: users are authenticated by the newer client framework only).
ConcordResult LogIn(ConcordServerHandle* record, const std::string& user,
                    const std::optional<std::string>& password, int32_t timeoutSeconds,
                    ConcordNBTicket* ticket);

// Whether a named mode beside "trpc", "fulltrpc", "fulltrpcorrqm" and "krd4" connects directly
// rather than only through the bridge. Each library that links these sources brings its own
// answer (cbasic: none; c10: its client framework's own client id).
bool IsLibraryDirectMode(const std::string& mode);

// Case-blind comparison; null equals null, null sorts after any text.
int nullok_strcasecmp(const char* first, const char* second);

// A control operation: the server's answer (negative when the call failed). The reply is
// handed out when `reply` is given (release with concord_core_free), else dropped.
int32_t CallControl(int32_t transport, const char* name, const char* request, int32_t length,
                    int32_t level, int32_t timeoutSeconds, ConcordNBTicket* ticket,
                    char** reply = nullptr);

} // namespace cbasic
