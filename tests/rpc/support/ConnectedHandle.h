#pragma once

#include "cbasic.h"

#include <cstdint>
#include <cstring>

// A server handle connected to a loopback server as a connect leaves it: extension record
// attached, state 0, transport open.
class ConnectedHandle
{
public:
    explicit ConnectedHandle(uint16_t port, const char* host = "127.0.0.1", int32_t sslMode = 0)
    {
        extension = create_or_set_new_cshx(&handle, host, "trpc", nullptr);
        int32_t level = -1;
        handle.transport = concord_trpc_io_initialize(host, port, &level, 5, 0, sslMode);
        handle.protocolLevel = level;
        handle.encryptedMarshal = level > 11 ? 0 : 1;
        handle.self = &handle;
        extension->state = handle.transport >= 0 ? 0 : 3333;
        concord_init_packager(&handle, extension);
    }

    ~ConnectedHandle()
    {
        if (handle.transport >= 0)
            concord_trpc_io_disconnect(handle.transport);
        for (int32_t i = 0; i < extension->fingerprintCount; ++i) {
            concord_core_free(extension->fingerprintsA[i]);
            concord_core_free(extension->fingerprintsB[i]);
        }
        concord_core_free(extension->fingerprintsA);
        concord_core_free(extension->fingerprintsB);
        concord_core_free(extension->mode);
        concord_core_free(extension);
        concord_core_free(handle.host);
    }

    ConnectedHandle(const ConnectedHandle&) = delete;
    ConnectedHandle& operator=(const ConnectedHandle&) = delete;

    bool IsConnected() const { return handle.transport >= 0; }

    ConcordServerHandle handle{};
    cshx* extension = nullptr;
};
