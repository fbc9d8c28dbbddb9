#pragma once

#include "cbasic.h"

#include <cstdint>

// A server handle connected to a loopback server by the real connect (one try, "trpc", with
// "/ssl" when asked), disconnected when the object goes. Tests may change its fields if they
// put them back.
class ConnectedHandle
{
public:
    explicit ConnectedHandle(uint16_t port, const char* host = "127.0.0.1", bool useTls = false)
    {
        INIT_connectToNonStandardServer(host, nullptr, nullptr, useTls ? "trpc/ssl" : "trpc",
                                        port, -1, 5, &handle, nullptr);
        extension = concord_get_cshx(&handle);
    }

    ~ConnectedHandle()
    {
        if (IsConnected())
            INIT_disconnectFromServer(&handle, nullptr);
    }

    ConnectedHandle(const ConnectedHandle&) = delete;
    ConnectedHandle& operator=(const ConnectedHandle&) = delete;

    bool IsConnected() const { return handle.self == &handle && extension != nullptr; }

    ConcordServerHandle handle{};
    cshx* extension = nullptr;
};
