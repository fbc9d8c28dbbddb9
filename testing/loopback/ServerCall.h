#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

namespace ccore {
class ByteWriter;
struct AllocationList;
}

namespace loopback {

// One call as a handler sees it: the operation's name and call data, the request to read with
// the operation's request format and the reply to write with its reply format. Lives for the
// handler's run only; the name and request payload it is given must outlive it. The reply is
// written into a writer and the request read into blocks of an allocation list, both kept by
// the connection from call to call; the call frees those blocks as it ends.
class ServerCall
{
public:
    ServerCall(const std::string& name, int32_t connectionId, const uint8_t* payload,
               std::size_t size, ccore::ByteWriter& reply, ccore::AllocationList& requestBlocks);
    ~ServerCall();
    ServerCall(const ServerCall&) = delete;
    ServerCall& operator=(const ServerCall&) = delete;

    const std::string& Name() const { return m_name; }
    int32_t ConnectionId() const { return m_connectionId; }
    bool HasRequest() const { return m_requestSize != 0; }
    // The request payload as it came (empty for a call without a request).
    std::string RequestBytes() const
    {
        return std::string(reinterpret_cast<const char*>(m_request), m_requestSize);
    }

    // Unmarshals the request like trpc_client_trpc_sscanf (addresses after the format);
    // allocations belong to the call and end with it. 0, or the marshaller's code.
    int32_t Read(const char* format, ...);
    // Marshals the reply like trpc_client_trpc_sprintf; 0, or the marshaller's code.
    int32_t Reply(const char* format, ...);
    // Sends these bytes as the reply payload as they stand (malformed replies in tests).
    void ReplyRaw(const void* bytes, std::size_t size);
    // Forgets what Reply() wrote: the call answers with its status alone.
    void DropReply() { m_hasReply = false; }
    // The reply payload; null and 0 bytes when Reply() was not called.
    bool HasReply() const { return m_hasReply; }
    const uint8_t* ReplyPayload() const;
    std::size_t ReplySize() const;

    int32_t major = 0;
    int32_t minor = 0;
    int32_t timeoutSeconds = 0;
    int32_t callMode = 0;
    std::string fingerprint;

private:
    const std::string& m_name;
    const int32_t m_connectionId;
    const uint8_t* m_request;
    const std::size_t m_requestSize;
    ccore::ByteWriter& m_reply;
    ccore::AllocationList& m_requestBlocks;
    bool m_hasReply = false;
};

} // namespace loopback
