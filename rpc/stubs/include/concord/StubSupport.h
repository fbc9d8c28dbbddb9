#pragma once
// Support for the generated operation stub sets of every client library. Each library links
// its own hidden copy; nothing here is exported.

#include <ccore/ccore.h>
#include <concord/SharedFields.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#define CONCORD_EXPORT extern "C" __attribute__((visibility("default")))

namespace concord::stubs {

// Codes the stubs return themselves.
constexpr ConcordResult ResultOk = 0;
constexpr ConcordResult ResultBadParam = -1;
constexpr ConcordResult ResultConnectionFailed = -9;
constexpr ConcordResult ResultInvalidHandle = -12;
constexpr ConcordResult ResultProtocolError = -10;
constexpr ConcordResult ResultNotCompatible = -99;
constexpr ConcordResult ResultNotAvailable = -100;
constexpr ConcordResult ResultCanceled = -103;

// Level and legacy flag of the public entry's pre-copy.
constexpr int32_t CopyLevel = 15;
constexpr int32_t RetryPauseMs = 2000;

// What the generator fixed for one operation.
struct Operation
{
    const char* name;          // last-call name, name of the spawned call and of the error mapping
    const char* wireName;      // the name the call sends (the name above unless it differs)
    const char* symbolName;    // the operation's exported name: trace texts
    const char* inProcessName; // "trpc_actual_" + symbol name
    const char* bridgeName;    // "NEW_BRIDGE_" + symbol name, or null when it cannot be bridged
    const char* requestFormat;
    const char* replyFormat;
    const char* copyFormat;    // read-back twin of the pre-copy, or null
    const char* fingerprintA;
    const char* fingerprintB;
    int32_t major;
    int32_t minor;
    int32_t callMode;
    int32_t spawnFlag;         // 1: the blocking half runs on the client
    std::atomic<int32_t>* fingerprintState; // -1 until the first lookup; null: never asked
};

// The library's pass phrase: the CONCORD_PASS_PHRASE setting, else the built-in default.
const char* PassPhrase();

// ---- Public entry ------------------------------------------------------------------------
// The handle checks: -12 for a wrong self word, -9 for a closed connection, else 0. An
// uninitialised cshx.copyInputs (neither 0 nor 1) is traced and, when refusesUninitialised,
// answered with -12; otherwise the call goes on and CopiesInputs copies.
ConcordResult CheckHandle(const Operation& op, ConcordServerHandle* handle,
                          bool refusesUninitialised);
// The no-result form's entry test: false for a missing, stale or closed handle; traces an
// uninitialised cshx and goes on.
bool HandleIsUsable(const Operation& op, ConcordServerHandle* handle);
// The no-result form's retry test: the same without the trace, which the entry has given.
bool HandleIsConnected(ConcordServerHandle* handle);
// Sets the handle's last call (not on a stale record) and clears the ticket's handle.
void RecordCall(const Operation& op, ConcordServerHandle* handle, ConcordNBTicket* ticket);
bool WantsInProcess(const ConcordServerHandle* handle, const ConcordNBTicket* ticket);
void* FindInProcess(const Operation& op);
// Bridge step: 0 with *bridge set (or left null when not bridged), -9 or -100.
ConcordResult FindBridge(const Operation& op, ConcordServerHandle* handle, void** bridge);
// Whether the entry pre-copies the inputs: cshx.copyInputs 1, and with copyWhenUninitialised
// any value but 0.
bool CopiesInputs(const ConcordServerHandle* handle, bool copyWhenUninitialised);
// Spawns the body on the ticket; with the caller's local ticket waits for the result. The body
// owns the pseudostack and the copy buffer it holds; when nothing was spawned, both go here.
ConcordResult Spawn(const Operation& op, ConcordServerHandle* handle, ConcordNBTicket* ticket,
                    bool isLocalTicket, ConcordNBBody body, void* pseudostack, char* copy);

// ---- Pseudostack -------------------------------------------------------------------------
// One malloc block: its total size (4 bytes), then each value directly behind the previous
// one in its own width (a bool one byte, pointers pointer-sized).
template <typename... Values>
void* PackPseudostack(const Values&... values)
{
    const int32_t size = static_cast<int32_t>(sizeof(int32_t) + (0 + ... + sizeof(Values)));
    auto* block = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(size)));
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    std::size_t at = sizeof size;
    ((std::memcpy(block + at, &values, sizeof(Values)), at += sizeof(Values)), ...);
    return block;
}

// Reads the values back and releases the block; traces when the sizes disagree.
template <typename... Values>
void UnpackPseudostack(const Operation& op, void* block, Values&... values)
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    int32_t stored = 0;
    std::memcpy(&stored, bytes, sizeof stored);
    std::size_t at = sizeof stored;
    ((std::memcpy(&values, bytes + at, sizeof(Values)), at += sizeof(Values)), ...);
    if (static_cast<int32_t>(at) != stored)
        concord_trace("ERROR: pseudostack overflow (%d != %d) for %s\n", static_cast<int>(at),
                      static_cast<int>(stored), op.symbolName);
    std::free(block);
}

// Inputs read back from the pre-copy; they live until the body has run.
class CopiedInputs
{
public:
    CopiedInputs() = default;
    ~CopiedInputs() { trpc_client_trpc_sscanf_free_allocs(m_allocations); }
    CopiedInputs(const CopiedInputs&) = delete;
    CopiedInputs& operator=(const CopiedInputs&) = delete;
    void** Allocations() { return &m_allocations; }

private:
    void* m_allocations = nullptr;
};

// Runs a bridge function's result through the -9 rule of the ticket-thread body.
ConcordResult AfterBridge(ConcordServerHandle* handle, ConcordResult result);

// ---- One-byte results ----------------------------------------------------------------------
// Operations whose every level answers one unsigned byte: a code arrives as its low byte, so
// -12 is 244, -9 is 247 and -100 is 156.
inline uint8_t LowByte(ConcordResult result) { return static_cast<uint8_t>(result); }
// The -9 rule of the ticket-thread body for a bridge function that answers a byte (247).
uint8_t AfterByteBridge(ConcordServerHandle* handle, uint8_t result);

// ---- Retry stage ---------------------------------------------------------------------------
// A callable without allocation for the retry loops.
class Attempt
{
public:
    template <typename Callable>
    explicit Attempt(Callable& callable)
        : m_context(&callable), m_call([](void* c) { return (*static_cast<Callable*>(c))(); })
    {
    }
    ConcordResult operator()() const { return m_call(m_context); }

private:
    void* m_context;
    ConcordResult (*m_call)(void*);
};

// Repeats on -9 while an auto-reconnect connection is being restored, until the handle's
// time-out has passed or the ticket is cancelled.
ConcordResult RetryWhileReconnecting(ConcordServerHandle* handle, ConcordNBTicket* ticket,
                                     const Attempt& attempt);
// One attempt after reading the clock; with reportCancel a cancelled ticket gives -103.
ConcordResult CallOnce(ConcordNBTicket* ticket, bool reportCancel, const Attempt& attempt);
// One attempt on a usable handle: -12 for a missing or stale handle and -9 for a closed
// connection without calling; no pause and no look at the ticket.
ConcordResult CallOnceIfConnected(ConcordServerHandle* handle, const Attempt& attempt);
// The local operations' retry stage: reads the clock, then calls the blocking half.
inline void ReadClock() { concord_core_time(nullptr); }

// ---- Generated blocking half -------------------------------------------------------------
// One remote call: fingerprint answer, marshalling states, trpc_call and the reply.
class RemoteCall
{
public:
    RemoteCall(const Operation& op, ConcordServerHandle* handle, ConcordNBTicket* ticket);
    ~RemoteCall() { concord_core_free(m_reply); }
    RemoteCall(const RemoteCall&) = delete;
    RemoteCall& operator=(const RemoteCall&) = delete;

    // The fingerprint step; false when the operation is incompatible (Result() is -99).
    bool CheckFingerprint();
    bool InProcess() const { return WantsInProcess(m_handle, m_ticket); }
    int32_t Level() const { return LoadField(m_handle->protocolLevel); }
    int32_t Legacy() const { return LoadField(m_handle->encryptedMarshal); }
    ConcordFishState* Outgoing() const { return m_outgoing; }
    ConcordFishState* Incoming() const { return m_incoming; }
    // Sends the marshalled request (released here); false when the call ended without a reply
    // payload: Result() is then the failure, the server's positive status, or -10.
    bool Send(char* request, int32_t length);
    const char* Reply() const { return m_reply; }
    // The result after unmarshalling the reply into serverResult.
    ConcordResult Finish(int32_t unmarshalStatus, ConcordResult serverResult);
    ConcordResult Result() const { return m_result; }

private:
    const Operation& m_op;
    ConcordServerHandle* const m_handle;
    ConcordNBTicket* const m_ticket;
    ConcordFishState* m_outgoing = nullptr;
    ConcordFishState* m_incoming = nullptr;
    bool m_sendsMatch = false;
    char* m_reply = nullptr;
    ConcordResult m_result = ResultOk;
};

// Enumeration tables: the last entry with the value answers; null when none has it.
struct EnumEntry
{
    int32_t value;
    const char* name;
    const char* description;
};

template <std::size_t N>
const char* EnumName(const EnumEntry (&table)[N], int32_t value)
{
    const char* answer = nullptr;
    for (const EnumEntry& entry : table)
        if (entry.value == value)
            answer = entry.name;
    return answer;
}

template <std::size_t N>
const char* EnumDescription(const EnumEntry (&table)[N], int32_t value)
{
    const char* answer = nullptr;
    for (const EnumEntry& entry : table)
        if (entry.value == value)
            answer = entry.description;
    return answer;
}

} // namespace concord::stubs
