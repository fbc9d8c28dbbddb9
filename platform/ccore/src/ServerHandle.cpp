// The server handle as the runtime sees it: its extension record behind the host string, and
// the handle as a marshalled record.
#include <ccore/ccore.h>

#include <cstddef>
#include <cstring>

namespace {

constexpr char AttachedMarker[4] = {'c', 's', 'h', 'x'};
// A host is at most 255 characters, so a longer string is no marker block.
constexpr std::size_t MaxHostLength = 255;

} // namespace

extern "C" {

// The marker sits directly behind the host's NUL; the record's address at the first multiple
// of 32 past the marker. Host strings are made only by create_or_set_new_cshx.
CCORE_API cshx* concord_get_cshx(const ConcordServerHandle* handle)
{
    if (handle == nullptr || handle->host == nullptr)
        return nullptr;
    const std::size_t length = strnlen(handle->host, MaxHostLength + 1);
    if (length > MaxHostLength)
        return nullptr;
    const char* marker = handle->host + length + 1;
    if (std::memcmp(marker, AttachedMarker, sizeof AttachedMarker) != 0)
        return nullptr;
    const auto afterMarker = reinterpret_cast<uintptr_t>(marker + sizeof AttachedMarker);
    const uintptr_t slot = (afterMarker / 32 + 1) * 32;
    cshx* extension = nullptr;
    std::memcpy(&extension, reinterpret_cast<const void*>(slot), sizeof extension);
    return extension;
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
