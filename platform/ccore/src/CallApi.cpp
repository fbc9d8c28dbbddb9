// Calls on a transport, the mapping of runtime codes and the fingerprint table.
#include <ccore/ccore.h>

#include "Transports.h"
#include "wire/ByteBuffer.h"

#include <cstring>

extern "C" {

// Sends calls over a transport, turns runtime codes into results for callers, and keeps each
// handle's fingerprint table. The table lives in the handle's extension record: one function fills
// it from a server reply, another searches it to tell whether an operation matches the server's.
// Until a reply with at least one pair has been stored, a search answers "not yet known".
CCORE_API int32_t trpc_call(int32_t transport, const char* name, const char* request,
                            int32_t requestLength, uint64_t, char** reply, int32_t, int32_t major,
                            int32_t minor, int32_t timeoutSeconds, int32_t, int32_t callMode,
                            const char* fingerprint, ConcordNBTicket* ticket, const char*)
{
    // Cleared before any check, so a call refused early leaves the caller a null reply rather than
    // a stale pointer.
    if (reply != nullptr)
        *reply = nullptr;
    if (name == nullptr || reply == nullptr || std::strlen(name) > ccore::MaxNameBytes)
        return -1;
    auto connection = ccore::Transports().Find(transport);
    if (connection == nullptr)
        return CONCORD_CORE_TRANSPORT_CLOSED;
    ccore::CallRequest call;
    call.name = name;
    if (request != nullptr) {
        // The length must agree with what the buffer itself records: a payload of 100 bytes needs
        // a requestLength of 100 plus BufferHeaderBytes. A null request skips this and sends no
        // payload.
        if (!ccore::PayloadOf(request, &call.payload, &call.payloadSize) ||
            static_cast<std::size_t>(requestLength) != call.payloadSize + ccore::BufferHeaderBytes)
            return -1;
    }
    call.major = major;
    call.minor = minor;
    // The view only borrows the caller's text, which must stay valid until Call returns; null
    // becomes an empty fingerprint.
    call.fingerprint = fingerprint != nullptr ? std::string_view(fingerprint) : std::string_view();
    if (call.fingerprint.size() > ccore::MaxNameBytes)
        return -1;
    call.timeoutSeconds = timeoutSeconds;
    call.callMode = callMode;
    call.ticket = ticket;
    return connection->Call(call, reply);
}

CCORE_API ConcordResult concord_client_trpc_map_return_codes(int32_t code, ConcordServerHandle*,
                                                             const char*)
{
    // Just two codes change, -88 to -1 and -1027 to -9; a server's own status, 0 included, passes
    // through untouched.
    switch (code) {
    case CONCORD_CORE_NEGATIVE_COUNT:
        return -1; // CONCORD_RESULT_BAD_PARAM
    case CONCORD_CORE_TRANSPORT_CLOSED:
        return -9; // CONCORD_RESULT_CONNECTION_FAILED
    default:
        return code;
    }
}

// The server's table pairs each operation's first fingerprint with its second.
CCORE_API int32_t trpc_client_fingerprint_lookup(ConcordServerHandle* handle,
                                                 const char* fingerprintA,
                                                 const char* fingerprintB)
{
    const cshx* extension = concord_get_cshx(handle);
    if (extension == nullptr || extension->fingerprintCount <= 0 ||
        extension->fingerprintsA == nullptr || extension->fingerprintsB == nullptr ||
        fingerprintA == nullptr)
        return -2;
    // Searches by first fingerprint, then compares the second. With the stored pair ("a1", "b1"),
    // asking for ("a1", "b1") gives 1, ("a1", "b2") gives 2, and ("a9", "b1") ends the loop and
    // gives 0.
    for (int32_t i = 0; i < extension->fingerprintCount; ++i) {
        const char* a = extension->fingerprintsA[i];
        if (a == nullptr || std::strcmp(a, fingerprintA) != 0)
            continue;
        const char* b = extension->fingerprintsB[i];
        return b != nullptr && fingerprintB != nullptr && std::strcmp(b, fingerprintB) == 0 ? 1 : 2;
    }
    return 0;
}

// The reply of "trpc_get_fingerprints": "%n%0n@0s%0n@0s" (count, second fingerprints, first).
CCORE_API int32_t trpc_client_add_fingerprints(ConcordServerHandle* handle, const char* reply)
{
    cshx* extension = concord_get_cshx(handle);
    if (extension == nullptr || reply == nullptr)
        return -1;
    int32_t count = 0;
    int32_t countA = 0;
    int32_t countB = 0;
    char** first = nullptr;
    char** second = nullptr;
    const int32_t status = trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%0n@08s%0n@08s",
                                                   &count, &second, 1, &countB, &first, 1, &countA);
    // One fingerprintCount later indexes both arrays, so all three counts must agree. A count of 3
    // with 3 first and 2 second fingerprints frees all five strings and both arrays, then returns
    // -10.
    if (status != 0 || countA != count || countB != count) {
        for (int32_t i = 0; first != nullptr && i < countA; ++i)
            concord_core_free(first[i]);
        for (int32_t i = 0; second != nullptr && i < countB; ++i)
            concord_core_free(second[i]);
        concord_core_free(first);
        concord_core_free(second);
        return status != 0 ? status : -10;
    }
    // The old table goes only once the new one has been accepted, so a bad reply leaves the
    // previous table usable.
    for (int32_t i = 0; i < extension->fingerprintCount; ++i) {
        concord_core_free(extension->fingerprintsA ? extension->fingerprintsA[i] : nullptr);
        concord_core_free(extension->fingerprintsB ? extension->fingerprintsB[i] : nullptr);
    }
    concord_core_free(extension->fingerprintsA);
    concord_core_free(extension->fingerprintsB);
    // The extension record now owns both arrays and their strings; the next successful call here
    // frees them.
    extension->fingerprintsA = first;
    extension->fingerprintsB = second;
    extension->fingerprintCount = count;
    return count;
}

} // extern "C"
