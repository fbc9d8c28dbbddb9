/*
 * Turns one call's request bytes into typed values and a handler's values into reply bytes,
 * through the marshaller. The writer and the block list belong to the caller. m_hasReply alone
 * decides whether the accessors show what the writer holds.
 */
#include "loopback/ServerCall.h"

#include "wire/ByteBuffer.h"
#include "wire/Marshaller.h"

namespace loopback {

ServerCall::ServerCall(const std::string& name, int32_t connectionId, const uint8_t* payload,
                       std::size_t size, ccore::ByteWriter& reply,
                       ccore::AllocationList& requestBlocks)
    : m_name(name), m_connectionId(connectionId), m_request(payload), m_requestSize(size),
      m_reply(reply), m_requestBlocks(requestBlocks)
{
}

ServerCall::~ServerCall()
{
    m_requestBlocks.Release();
}

int32_t ServerCall::Read(const char* format, ...)
{
    // A call without a request leaves the caller's variables untouched.
    if (!HasRequest())
        return ccore::MarshalMalformed;
    // A second Read ends the pointers the first one handed out.
    m_requestBlocks.Release();
    va_list args;
    va_start(args, format);
    const int32_t status =
        ccore::UnmarshalPayload(m_request, m_requestSize, format, args, &m_requestBlocks);
    va_end(args);
    return status;
}

int32_t ServerCall::Reply(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int32_t status = ccore::MarshalInto(format, &args, m_reply);
    va_end(args);
    // A failed marshal counts as no reply, even after an earlier success.
    m_hasReply = status == ccore::MarshalOk;
    return status;
}

void ServerCall::ReplyRaw(const void* bytes, std::size_t size)
{
    m_reply.Clear();
    m_hasReply = m_reply.Put(bytes, size);
}

const uint8_t* ServerCall::ReplyPayload() const
{
    return m_hasReply ? m_reply.Payload() : nullptr;
}

std::size_t ServerCall::ReplySize() const
{
    return m_hasReply ? m_reply.PayloadSize() : 0;
}

} // namespace loopback
