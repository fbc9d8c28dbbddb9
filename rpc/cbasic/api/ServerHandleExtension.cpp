/*
 * Keeps a server handle's extension record reachable through the handle's host text: behind the
 * text's NUL lies a four-byte marker, then an aligned slot with the record's address. Creating
 * builds that block and marks it attached once the slot is filled; releasing marks it detached and
 * frees the record with what it owns. The host block itself stays with the handle, for the caller
 * to free afterwards.
 */
#include "ServerHandleExtension.h"

#include "ResultCodes.h"

#include <cstring>

namespace {

constexpr char AttachedMarker[4] = {'c', 's', 'h', 'x'};
constexpr char DetachedMarker[4] = {'!', '!', '!', '!'};
// Room behind the host: its NUL, the marker and a 32-byte aligned slot for the record's address.
constexpr std::size_t HostBlockExtraBytes = 73;

char* MarkerOf(char* host) { return host + std::strlen(host) + 1; }

// The first multiple of 32 past the marker.
void* SlotOf(char* host)
{
    // For a block at address 64 with host "abc", the marker starts at 68 and ends before 72, so
    // the slot is at 96; an end already on a multiple of 32 still moves on by 32.
    const auto afterMarker = reinterpret_cast<uintptr_t>(MarkerOf(host) + sizeof AttachedMarker);
    return reinterpret_cast<void*>((afterMarker / 32 + 1) * 32);
}

cshx* MakeExtension(const char* mode)
{
    auto* extension = static_cast<cshx*>(concord_core_calloc(1, sizeof(cshx)));
    if (extension == nullptr)
        return nullptr;
    extension->mode = concord_core_strdup(mode);
    extension->idleTimeout = 8;
    extension->state = cbasic::StateMade;
    return extension;
}

} // namespace

CONCORD_EXPORT cshx* create_or_set_new_cshx(ConcordServerHandle* handle, const char* host,
                                            const char* mode, cshx* existing)
{
    cshx* current = concord_get_cshx(handle);
    char* hostBlock = nullptr;
    // An existing record that is already attached keeps its host block; otherwise a new block
    // replaces handle->host.
    if ((current == nullptr || current != existing) && handle != nullptr && host != nullptr) {
        const std::size_t length = std::strlen(host);
        const auto blockBytes = static_cast<int64_t>(length + HostBlockExtraBytes);
        hostBlock = static_cast<char*>(concord_core_calloc(blockBytes, 1));
        if (hostBlock == nullptr)
            return nullptr;
        concord_register_host_block(hostBlock, blockBytes);
        std::memcpy(hostBlock, host, length + 1);
        std::memcpy(MarkerOf(hostBlock), DetachedMarker, sizeof DetachedMarker);
        handle->host = hostBlock;
    }
    cshx* extension = existing != nullptr ? existing : MakeExtension(mode);
    if (extension != nullptr && hostBlock != nullptr) {
        // The slot is filled before the marker changes, so that an attached marker never stands
        // before an empty slot.
        std::memcpy(SlotOf(hostBlock), &extension, sizeof extension);
        std::memcpy(MarkerOf(hostBlock), AttachedMarker, sizeof AttachedMarker);
    }
    return extension;
}

namespace cbasic {

void ReleaseServerHandleExtension(ConcordServerHandle* handle)
{
    cshx* extension = concord_get_cshx(handle);
    if (extension == nullptr)
        return;
    // The marker lies in the host block, so handle->host must still be allocated here.
    std::memcpy(MarkerOf(handle->host), DetachedMarker, sizeof DetachedMarker);
    concord_core_free(extension->mode);
    if (extension->reconnectMutex != nullptr)
        osa_mutex_destroy(extension->reconnectMutex);
    for (int32_t i = 0; i < extension->fingerprintCount; ++i) {
        concord_core_free(extension->fingerprintsA != nullptr ? extension->fingerprintsA[i] : nullptr);
        concord_core_free(extension->fingerprintsB != nullptr ? extension->fingerprintsB[i] : nullptr);
    }
    concord_core_free(extension->fingerprintsA);
    concord_core_free(extension->fingerprintsB);
    concord_core_free(extension->appName);
    concord_core_free(extension->appKey);
    concord_core_free(extension);
}

} // namespace cbasic
