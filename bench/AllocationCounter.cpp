/*
 * Replaces malloc, calloc and realloc for the whole process: each adds one to a shared counter,
 * then passes its arguments to glibc's own version, and AllocationCount reads the total.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {

// Constant-initialized, so calls made before main are counted too.
std::atomic<int64_t> g_allocations{0};

} // namespace

int64_t AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}

extern "C" {

void* malloc(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}

} // extern "C"
