#pragma once

#include "wire/Frame.h"

#include <netinet/in.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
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
        Batch& Reply(uint32_t callId, int32_t status, const std::vector<uint8_t>& payload);
        Batch& Event(int32_t code, int32_t argument);
        Batch& Event(int32_t code, int32_t argument, const std::vector<uint8_t>& data);
        // A frame's header announcing `length` body bytes, and bytes of any kind behind it:
        // a frame that need not come whole.
        Batch& Header(ccore::FrameKind kind, uint32_t callId, uint32_t length);
        Batch& Raw(const std::vector<uint8_t>& bytes);
        // The bytes before `offset` and those from it, to be sent in two writes.
        std::pair<Batch, Batch> SplitAt(std::size_t offset) const;
        const std::vector<uint8_t>& Bytes() const { return m_bytes; }

    private:
        std::vector<uint8_t> m_bytes;
    };
    bool Send(const Batch& batch);
    // Waits until the client's side of the connection has taken off its socket every byte the
    // peer sent.
    void WaitUntilTheClientHasTakenAll();
    // Closes the connection as a server that went away.
    void Close();

private:
    int ClientSocket() const;

    int m_listenFd = -1;
    std::unique_ptr<ccore::Stream> m_stream;
    int m_fd = -1;          // the connection's socket, owned by m_stream
    sockaddr_in m_client{}; // the client's end of the connection
    std::thread m_acceptThread;
};
