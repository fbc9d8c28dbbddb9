// The server handle as the runtime sees it: its extension record behind the host string, and
// the handle as a marshalled record.
#include <ccore/ccore.h>

#include "HostBlocks.h"

#include <cstddef>
#include <cstring>

using ccore::KnownHostBlocks;

namespace {

constexpr char AttachedMarker[4] = {'c', 's', 'h', 'x'};

// The record's address behind a marker block, read only inside the block's bytes.
cshx* ExtensionBehind(const char* host, std::size_t sizeBytes)
{
    const std::size_t length = strnlen(host, sizeBytes);
    const std::size_t markerAt = length + 1;
    if (markerAt + sizeof AttachedMarker > sizeBytes ||
        std::memcmp(host + markerAt, AttachedMarker, sizeof AttachedMarker) != 0)
        return nullptr;
    const auto afterMarker = reinterpret_cast<uintptr_t>(host + markerAt + sizeof AttachedMarker);
    const std::size_t slotAt = (afterMarker / 32 + 1) * 32 - reinterpret_cast<uintptr_t>(host);
    if (slotAt + sizeof(cshx*) > sizeBytes)
        return nullptr;
    cshx* extension = nullptr;
    std::memcpy(&extension, host + slotAt, sizeof extension);
    return extension;
}

} // namespace

extern "C" {

CCORE_API void concord_register_host_block(const char* block, int64_t sizeBytes)
{
    if (block != nullptr && sizeBytes > 0)
        KnownHostBlocks().Add(block, {static_cast<std::size_t>(sizeBytes), true});
}

CCORE_API int32_t concord_handle_is_known(const ConcordServerHandle* handle)
{
    return handle != nullptr &&
                   (handle->host == nullptr || KnownHostBlocks().Find(handle->host).has_value())
               ? 1
               : 0;
}

// The marker sits directly behind the host's NUL; the record's address at the first multiple
// of 32 past the marker. Only registered marker blocks are read behind their host.
CCORE_API cshx* concord_get_cshx(const ConcordServerHandle* handle)
{
    if (handle == nullptr || handle->host == nullptr)
        return nullptr;
    const auto block = KnownHostBlocks().Find(handle->host);
    if (!block || !block->carriesMarker)
        return nullptr;
    return ExtensionBehind(handle->host, block->sizeBytes);
}

CCORE_API int32_t concord_duplicateConcordServerHandle(ConcordServerHandle** copy,
                                                       const ConcordServerHandle* handle)
{
    if (copy == nullptr)
        return -1;
    *copy = nullptr;
    if (handle == nullptr)
        return -1;
    auto* duplicate =
        static_cast<ConcordServerHandle*>(concord_core_calloc(1, sizeof(ConcordServerHandle)));
    if (duplicate == nullptr)
        return -11;
    *duplicate = *handle;
    duplicate->host = concord_core_strdup(handle->host);
    if (duplicate->host != nullptr)
        KnownHostBlocks().Add(duplicate->host, {std::strlen(duplicate->host) + 1, false});
    duplicate->user = concord_core_strdup(handle->user);
    duplicate->password = concord_core_strdup(handle->password);
    duplicate->self = handle->self == handle ? duplicate : handle->self;
    *copy = duplicate;
    return 0;
}

CCORE_API void concord_freeConcordServerHandle(ConcordServerHandle* handle)
{
    if (handle == nullptr)
        return;
    concord_core_free(handle->host);
    concord_core_free(handle->user);
    concord_core_free(handle->password);
    concord_core_free(handle);
}

// Fields last first: self, bridgeLookup, lpc, lastCall, encryptedMarshal, dedicatedThread,
// bridge, protocolLevel, timeout, transport, password, user, host.
const char g_ConcordServerHandle_fmt[] = "%v%n%n%0s%n%n%n%n%n%n%0s%0s%0s";
const ConcordOffset g_ConcordServerHandle_offsets[] = {
    sizeof(ConcordServerHandle),
    offsetof(ConcordServerHandle, self),
    offsetof(ConcordServerHandle, bridgeLookup),
    offsetof(ConcordServerHandle, lpc),
    offsetof(ConcordServerHandle, lastCall),
    offsetof(ConcordServerHandle, encryptedMarshal),
    offsetof(ConcordServerHandle, dedicatedThread),
    offsetof(ConcordServerHandle, bridge),
    offsetof(ConcordServerHandle, protocolLevel),
    offsetof(ConcordServerHandle, timeout),
    offsetof(ConcordServerHandle, transport),
    offsetof(ConcordServerHandle, password),
    offsetof(ConcordServerHandle, user),
    offsetof(ConcordServerHandle, host),
};

} // extern "C"
