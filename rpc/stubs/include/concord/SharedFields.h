#pragma once
// Fields of the shared records that one thread changes while others read them, accessed with
// atomic operations on the plain C fields:
// - cshx.state: a connect stores 0 with release order once the record is complete, so a call
//   that reads 0 with acquire order sees the whole connection; every other state means "no
//   calls" and is stored before the connect rewrites the record.
// - cshx.reconnectTicket: cleared by a disconnect on another thread than the connect's.
// - ConcordServerHandle.lastCall: written by every call, from any thread.
// - ConcordServerHandle.timeout and cshx.idleTimeout: changed by INIT_setTimeout and
//   INIT_setIdleTimeout (and reset by a connect) while calls on other threads read them.
// - the caller's handle pointer that a connect fills and clears while others may watch it.
// - the ConcordServerHandle fields that an auto-reconnect connect rewrites while calls read them
//   (self, transport, protocolLevel, bridge, bridgeLookup, lpc, encryptedMarshal,
//   dedicatedThread, user, password), and those the INIT toggles change: LoadField and
//   StoreField. The credentials of such a connect stay the same strings from its first
//   connection to its end, so a call that read them never sees them freed.

#include <ccore/ccore.h>

namespace concord {

inline int32_t LoadState(const cshx* extension)
{
    return __atomic_load_n(&extension->state, __ATOMIC_ACQUIRE);
}

inline void StoreState(cshx* extension, int32_t state)
{
    __atomic_store_n(&extension->state, state, __ATOMIC_RELEASE);
}

inline ConcordNBTicket* LoadReconnectTicket(const cshx* extension)
{
    return __atomic_load_n(&extension->reconnectTicket, __ATOMIC_ACQUIRE);
}

inline void StoreReconnectTicket(cshx* extension, ConcordNBTicket* ticket)
{
    __atomic_store_n(&extension->reconnectTicket, ticket, __ATOMIC_RELEASE);
}

inline void StoreLastCall(ConcordServerHandle* handle, const char* name)
{
    __atomic_store_n(&handle->lastCall, name, __ATOMIC_RELAXED);
}

inline int32_t LoadTimeout(const ConcordServerHandle* handle)
{
    return __atomic_load_n(&handle->timeout, __ATOMIC_RELAXED);
}

inline void StoreTimeout(ConcordServerHandle* handle, int32_t seconds)
{
    __atomic_store_n(&handle->timeout, seconds, __ATOMIC_RELAXED);
}

inline int32_t LoadIdleTimeout(const cshx* extension)
{
    return __atomic_load_n(&extension->idleTimeout, __ATOMIC_RELAXED);
}

inline void StoreIdleTimeout(cshx* extension, int32_t seconds)
{
    __atomic_store_n(&extension->idleTimeout, seconds, __ATOMIC_RELAXED);
}

inline ConcordServerHandle* LoadHandle(ConcordServerHandle* const* address)
{
    return __atomic_load_n(address, __ATOMIC_ACQUIRE);
}

inline void StoreHandle(ConcordServerHandle** address, ConcordServerHandle* handle)
{
    __atomic_store_n(address, handle, __ATOMIC_RELEASE);
}

template <typename T> T LoadField(const T& field)
{
    return __atomic_load_n(&field, __ATOMIC_ACQUIRE);
}

template <typename T, typename V> void StoreField(T& field, V value)
{
    __atomic_store_n(&field, static_cast<T>(value), __ATOMIC_RELEASE);
}

} // namespace concord
