#pragma once

#include "ConnectedHandle.h"
#include "loopback/LoopbackServer.h"

#include <gtest/gtest.h>

// A loopback server and a handle connected to it, for tests of a client interface. Handlers
// a test registers run on the server's connection thread.
class ServedHandle : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(connection.IsConnected()); }

    loopback::LoopbackServer server;
    ConnectedHandle connection{server.Port()};
    ConcordServerHandle& handle = connection.handle;
};
