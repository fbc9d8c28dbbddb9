/* Exported surface of ccore, our RPC runtime: records shared with every client library,
 * marshalling by format strings, calls, tickets, connections and events, look-ups, memory,
 * tracing, clock and mutexes. Wire format: docs/rpc-wire.md. */
#ifndef CCORE_CCORE_H
#define CCORE_CCORE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CCORE_API __attribute__((visibility("default")))

typedef int32_t ConcordResult;

/* One server connection. Integer fields keep their 32-bit width; pointer fields are
 * pointer-sized (docs/porting.md). */
typedef struct ConcordServerHandle
{
    char* host;             /* marker block of the extension record, or null */
    char* user;
    char* password;
    int32_t transport;      /* runtime descriptor; negative: not connected */
    int32_t timeout;        /* seconds, 0 = none */
    int32_t protocolLevel;
    int32_t bridge;         /* 0 direct, 1 bridged, -1 bridged call failed */
    int32_t dedicatedThread;
    int32_t encryptedMarshal;
    const char* lastCall;   /* constant name of the last operation */
    int32_t lpc;
    int32_t bridgeLookup;
    struct ConcordServerHandle* self; /* the record's own address while valid */
} ConcordServerHandle;

struct ConcordNBTicket;

/* Extension record of a server handle, reached through the marker behind its host string. */
typedef struct cshx
{
    char* mode;
    intptr_t unused2;
    intptr_t unused3;
    int32_t idleTimeout;
    char** fingerprintsA;
    char** fingerprintsB;
    int32_t fingerprintCount;
    int32_t state;              /* 2222 made, 0 connected, 3333 closed */
    int32_t levelOver13;
    int32_t tidewellCodebase;
    void* reconnectMutex;       /* osa mutex of an auto-reconnect connection */
    struct ConcordNBTicket* reconnectTicket;
    int32_t copyInputs;         /* 0 or 1; anything else is an uninitialised record */
    intptr_t unused14;
    char* appName;
    char* appKey;
    int32_t utf8Accepted;
    int32_t utf8Requested;
    intptr_t unused19;
} cshx;

/* Ticket of a non-blocking call: both words 0 when fresh. */
typedef struct ConcordNBTicket
{
    intptr_t core;                     /* runtime's word; -1 after destroy */
    ConcordServerHandle* serverHandle; /* handle of the running call */
} ConcordNBTicket;

typedef struct ConcordSessionHandle
{
    int32_t sessionId;
    ConcordServerHandle* server;
} ConcordSessionHandle;

/* One server event as a connection callback sees it; valid for the callback only. */
typedef struct ConcordEvent
{
    int32_t code;
    int32_t argument;
    const void* data;
    int32_t length;
} ConcordEvent;

/* Marshalling state of one direction of a transport. */
typedef struct ConcordFishState
{
    uint64_t sequence; /* requests marshalled on the transport so far; atomic access only */
} ConcordFishState;

/* Record tables: g_T_fmt lists the fields last first; g_T_offsets holds the size, then per
 * item its offset (+ dims and extents for '&', 1 and the count offset for '@', the nested
 * tables' addresses for '{'). Pointer-sized words so nested addresses fit. */
typedef intptr_t ConcordOffset;

typedef int32_t (*ConcordNBBody)(void* argument);
typedef void (*ConcordNBCallback)(void* userData, int32_t result);
typedef void (*ConcordNBProgressCallback)(void* userData, float progressPercent, int32_t count);
typedef void (*ConcordEventCallback)(const ConcordEvent* event, void* context);
typedef void (*ConcordTraceHook)(void* userData, const char* text);
typedef void* (*ConcordThreadBody)(void* argument);
typedef int64_t (*ConcordClockNow)(void* userData);
typedef void (*ConcordClockSleep)(void* userData, int32_t milliseconds);

/* Runtime codes beyond ConcordResult, mapped by concord_client_trpc_map_return_codes. */
#define CONCORD_CORE_NEGATIVE_COUNT (-88)
#define CONCORD_CORE_TRANSPORT_CLOSED (-1027)
/* concord_trpc_io_initialize: the server does not speak the requested protocol level. */
#define CONCORD_CORE_LEVEL_REFUSED (-28)
/* A connect ended because the ticket it runs on was cancelled. */
#define CONCORD_CORE_CANCELED (-103)

/* The answer of an in-process server's "trpc_server_lpc_test" function (43 characters). */
#define CONCORD_IN_PROCESS_ANSWER "The print server answers from this process."

/* ---- Marshalling ---------------------------------------------------------------------
 * sprintf takes the values of the format's items in order and allocates *buffer (release
 * with concord_core_free); returns the buffer's length, -88 for a negative signed count,
 * -1 for a bad format or value. The sscanf family takes addresses, returns 0, or -10 for a
 * reply that does not match the format or exceeds a limit (nothing is written then). */
CCORE_API int32_t trpc_client_trpc_sprintf(int32_t level, int32_t legacy, ConcordFishState* state,
                                           char** buffer, const char* format, ...);
CCORE_API int32_t trpc_client_trpc_sscanf(int32_t level, int32_t legacy, ConcordFishState* state,
                                          const char* buffer, const char* format, ...);
CCORE_API int32_t trpc_client_trpc_sscanf_with_alloc_tail(void** allocations, int32_t level,
                                                          int32_t legacy, ConcordFishState* state,
                                                          const char* buffer, const char* format,
                                                          ...);
CCORE_API void trpc_client_trpc_sscanf_free_allocs(void* allocations);
CCORE_API ConcordFishState* concord_get_fish_state_out(int32_t transport);
CCORE_API ConcordFishState* concord_get_fish_state_in(int32_t transport);

/* ---- Calls ---------------------------------------------------------------------------- */
/* The server's status (negative: the call failed), with *reply set to the reply buffer (null
 * when the server sent none). -9 when the server closed the connection, -1027 when this
 * process did (concord_trpc_io_disconnect). */
CCORE_API int32_t trpc_call(int32_t transport, const char* name, const char* request,
                            int32_t requestLength, uint64_t sequence, char** reply, int32_t level,
                            int32_t major, int32_t minor, int32_t timeoutSeconds,
                            int32_t idleTimeoutSeconds, int32_t callMode, const char* fingerprint,
                            struct ConcordNBTicket* ticket, const char* passPhrase);
CCORE_API ConcordResult concord_client_trpc_map_return_codes(int32_t code,
                                                             ConcordServerHandle* handle,
                                                             const char* name);
/* 0 incompatible, 1 same, -2 not yet known, 2 send the second fingerprint. */
CCORE_API int32_t trpc_client_fingerprint_lookup(ConcordServerHandle* handle,
                                                 const char* fingerprintA,
                                                 const char* fingerprintB);
CCORE_API int32_t trpc_client_add_fingerprints(ConcordServerHandle* handle, const char* reply);

/* ---- In-process and bridge look-ups (by name over the process) ------------------------ */
CCORE_API void* trpc_lpc_lookup(const char* name);
CCORE_API void* concord_new_bridge_lookup(const char* name);
CCORE_API int32_t init_he_is_me(ConcordServerHandle* handle);
CCORE_API void concord_core_heap_enable_lpc(void);
CCORE_API int32_t trpc_concord_global_init(int32_t flags);

/* ---- Tickets -------------------------------------------------------------------------- */
CCORE_API int32_t trpc_nb_spawn(ConcordNBTicket* ticket, ConcordNBBody body, void* argument,
                                int32_t clientCode, const char* name);
/* Tells the runtime that the calling thread waits on the ticket of its next trpc_nb_spawn at
 * once (a blocking call on a local ticket): the body then runs on the waiting thread instead of
 * waking a ticket thread. Any other ticket use by the thread starts the call on a ticket thread
 * as usual. */
CCORE_API void nb_next_spawn_is_awaited(void);
CCORE_API int32_t nb_wait_check_progress_and_destroy(ConcordNBTicket* ticket, float* progress,
                                                     int32_t* count, int32_t* result);
CCORE_API int32_t nb_is_canceled(ConcordNBTicket* ticket);
CCORE_API int32_t nb_check_canceled_oneshot(ConcordNBTicket* ticket);
CCORE_API int32_t nb_update_progress(ConcordNBTicket* ticket, float progressPercent,
                                     int32_t increment);
CCORE_API int32_t nb_block_until_canceled(ConcordNBTicket* ticket);
CCORE_API int32_t nb_cancel(ConcordNBTicket* ticket);
CCORE_API int32_t nb_wait(ConcordNBTicket* ticket);
CCORE_API int32_t nb_destroy(ConcordNBTicket* ticket);
CCORE_API int32_t nb_abandon(ConcordNBTicket* ticket);
/* result reads -101 while the call runs. */
CCORE_API int32_t nb_check_progress(ConcordNBTicket* ticket, float* progressPercent,
                                    int32_t* count, int32_t* result);
CCORE_API int32_t nb_register_callback(ConcordNBTicket* ticket, ConcordNBCallback callback,
                                       void* userData);
/* From now on the ticket's end callbacks receive a copy of `text` (kept by the ticket) in place
 * of their user data: a call whose callers register text callbacks names what ended. */
CCORE_API int32_t nb_set_callback_text(ConcordNBTicket* ticket, const char* text);
CCORE_API int32_t nb_register_progress_callback(ConcordNBTicket* ticket,
                                                ConcordNBProgressCallback callback,
                                                void* userData, float minimumStep,
                                                int32_t reserved);
/* 0 progress or end seen, 2 cancelled, 3 nothing yet (ask again), -1 bad ticket. */
CCORE_API int32_t nb_wait_for_progress(ConcordNBTicket* ticket, float progressPercent,
                                       int32_t count, int32_t reserved);
CCORE_API int32_t nb_server_handle_in_use(ConcordServerHandle* handle, int32_t allowedCalls);
CCORE_API int32_t nb_spawn_thread2(void** thread, ConcordThreadBody body, void* argument);
CCORE_API int32_t nb_wait_thread(void* thread);

/* ---- Connections and events ----------------------------------------------------------- */
/* sslMode: 0 plain, 1 TLS, 2 TLS (the caller falls back). Transport id, or a negative code:
 * -2 unknown host, -9 no connection, -28 the server refused the requested level. */
CCORE_API int32_t concord_trpc_io_initialize(const char* host, int32_t port, int32_t* level,
                                             int32_t timeoutSeconds, int32_t flags,
                                             int32_t sslMode);
CCORE_API int32_t concord_trpc_io_disconnect(int32_t transport);
/* The server's standard port: the CONCORD_PORT setting (1 to 55535), else 8021. TLS
 * connections use the port 10000 above it. */
CCORE_API int32_t concord_core_standard_port(void);
CCORE_API int32_t concord_init_packager(ConcordServerHandle* handle, cshx* extension);
CCORE_API int32_t concord_uninit_packager(ConcordServerHandle* handle, int32_t reserved,
                                          int32_t flags);
/* The handle's extension record, read behind its host block; null for a handle without one. */
CCORE_API cshx* concord_get_cshx(const ConcordServerHandle* handle);
/* Marks a host block laid out for concord_get_cshx (sizeBytes long) until concord_core_free
 * releases it; the runtime reads behind no other host string. */
CCORE_API void concord_register_host_block(const char* block, int64_t sizeBytes);
/* 1 for a handle the runtime can use: its host is null, a registered host block or the host of a
 * duplicate; 0 for any other (a handle built elsewhere). */
CCORE_API int32_t concord_handle_is_known(const ConcordServerHandle* handle);
CCORE_API int32_t concord_is_pipe(ConcordServerHandle* handle);
CCORE_API int32_t concord_get_server_status_event(ConcordServerHandle* handle);
/* Nonzero while the server behind the transport is reachable (its connection is open). */
CCORE_API int32_t check_monitor_host_status(int32_t transport);
/* Interests are counted per connection and event code: the server hears the first registration
 * (0, or its refusal, which is not counted) and the withdrawal of the last one, so one
 * subscription's end leaves the events of another on the same connection. */
CCORE_API int32_t con_set_interest(ConcordServerHandle* handle, int32_t transport,
                                   int32_t eventCode, int32_t enable, int32_t reserved,
                                   int32_t legacy);
CCORE_API int32_t con_unset_interest(ConcordServerHandle* handle, int32_t transport,
                                     int32_t eventCode, int32_t enable, int32_t reserved,
                                     int32_t legacy);
CCORE_API int32_t con_add_callback(int32_t transport, ConcordEventCallback callback,
                                   void* context);
/* No event reaches the callback once this returns (unless called from that callback). */
CCORE_API int32_t con_delete_callback(int32_t transport, ConcordEventCallback callback,
                                      void* context);
CCORE_API int32_t concord_duplicateConcordServerHandle(ConcordServerHandle** copy,
                                                       const ConcordServerHandle* handle);
CCORE_API void concord_freeConcordServerHandle(ConcordServerHandle* handle);
CCORE_API extern const char g_ConcordServerHandle_fmt[];
CCORE_API extern const ConcordOffset g_ConcordServerHandle_offsets[];

/* ---- Services ------------------------------------------------------------------------- */
CCORE_API void* concord_core_malloc(int64_t size);
CCORE_API void* concord_core_calloc(int64_t count, int64_t size);
CCORE_API void* concord_core_realloc(void* block, int64_t size);
CCORE_API char* concord_core_strdup(const char* text);
CCORE_API void concord_core_free(void* block);
CCORE_API int64_t concord_core_time(int64_t* out);
CCORE_API void concord_core_sleep_ms(int32_t milliseconds);
/* Replaces the clock and sleep (tests); null restores the system clock. */
CCORE_API void concord_core_set_clock(ConcordClockNow now, ConcordClockSleep sleep,
                                      void* userData);
CCORE_API void concord_trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
CCORE_API void concord_trpc_trace_set_hook(ConcordTraceHook hook, void* userData);
/* Nonzero while concord_trace writes somewhere: a hook is set, or the CONCORD_TRACE setting is
 * not "0" (read once). Callers skip formatting a frequent trace when it answers 0. */
CCORE_API int32_t concord_trace_is_on(void);
/* Nonzero when the runtime accepts a library of that version. */
CCORE_API int32_t concord_core_check_lib_version(const char* version, const char* passPhrase);
CCORE_API const char* concord_core_report_version(void);
/* The pass phrase setting (CONCORD_PASS_PHRASE, else the built-in default). */
CCORE_API const char* concord_core_pass_phrase(void);
CCORE_API int32_t _concord_initialize(void);
CCORE_API int32_t _concord_uninitialize(void);

/* A binary semaphore: may be given on another thread than the one that took it. */
CCORE_API void* osa_mutex_create(int32_t initiallyFree);
CCORE_API int32_t osa_mutex_take(void* mutex);
CCORE_API int32_t osa_mutex_trytake(void* mutex); /* 0 when taken */
CCORE_API int32_t osa_mutex_give(void* mutex);
CCORE_API void osa_mutex_destroy(void* mutex);

#ifdef __cplusplus
}
#endif

#endif
