// In-process and bridge functions are found by name anywhere in the process.
#include <ccore/ccore.h>

#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<bool> g_inProcessHeap{false}; // set once in-process calls share the heap

} // namespace

extern "C" {

CCORE_API void* trpc_lpc_lookup(const char* name)
{
    return name == nullptr ? nullptr : dlsym(RTLD_DEFAULT, name);
}

CCORE_API void* concord_new_bridge_lookup(const char* name)
{
    return name == nullptr ? nullptr : dlsym(RTLD_DEFAULT, name);
}

// Client and in-process server share this process's allocator already; the flag only
// records that in-process calls are on.
CCORE_API void concord_core_heap_enable_lpc(void) { g_inProcessHeap = true; }

} // extern "C"
