// The runtime's allocator: blocks of the C heap, so free() releases them as well.
#include <ccore/ccore.h>

#include "HostBlocks.h"

#include <cstdlib>
#include <cstring>

extern "C" {

CCORE_API void* concord_core_malloc(int64_t size)
{
    if (size < 0)
        return nullptr;
    // A request for zero bytes gets one, so null means a negative size or exhausted memory, not an
    // empty block.
    return std::malloc(size == 0 ? 1 : static_cast<std::size_t>(size));
}

CCORE_API void* concord_core_calloc(int64_t count, int64_t size)
{
    if (count < 0 || size < 0)
        return nullptr;
    if (count == 0 || size == 0)
        return std::calloc(1, 1);
    return std::calloc(static_cast<std::size_t>(count), static_cast<std::size_t>(size));
}

CCORE_API void* concord_core_realloc(void* block, int64_t size)
{
    if (size < 0)
        return nullptr;
    // realloc with size zero may free the block, so one byte is asked for instead. On failure the
    // old block stays valid and still belongs to the caller.
    return std::realloc(block, size == 0 ? 1 : static_cast<std::size_t>(size));
}

CCORE_API char* concord_core_strdup(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const std::size_t length = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(length));
    if (copy != nullptr)
        std::memcpy(copy, text, length);
    return copy;
}

CCORE_API void concord_core_free(void* block)
{
    // The entry must go before the memory does: once freed, the address can be handed out and
    // registered again by another thread, and a late Forget would drop that new entry.
    ccore::KnownHostBlocks().Forget(block);
    std::free(block);
}

} // extern "C"
