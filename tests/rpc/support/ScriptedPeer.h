#pragma once

#include "wire/Frame.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The server end of one connection, driven frame by frame by the test: it agrees the protocol
// with the client, then reads the calls and sends replies and events when and in the order the
// test says, several frames in one write when asked.
class ScriptedPeer
{
public:
    ScriptedPeer();
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    // Connects the runtime to the peer; the transport, or the runtime's negative code.
    int32_t Connect();

    struct Call
    {
        uint32_t id = 0;
        std::string name;
    };
    // The next call the client sent; an empty name once the client has gone.
    Call ReadCall();

    // Frames gathered by the test and sent in one write.
    class Batch
    {
    public:
        Batch& Reply(uint32_t callId, int32_t status);
        Batch& Event(int32_t code, int32_t argument);
        const std::vector<uint8_t>& Bytes() const { return m_bytes; }

    private:
        std::vector<uint8_t> m_bytes;
    };
    bool Send(const Batch& batch);
    // Closes the connection as a server that went away.
    void Close();

private:
    int m_listenFd = -1;
    std::unique_ptr<ccore::Stream> m_stream;
    std::thread m_acceptThread;
};
