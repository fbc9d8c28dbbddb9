#include "loopback/ServerCall.h"

#include "wire/ByteBuffer.h"
#include "wire/Marshaller.h"


namespace loopback {

ServerCall::ServerCall(std::string name, int32_t connectionId, const uint8_t* payload,
                       std::size_t size, ccore::ByteWriter& reply)
    : m_name(std::move(name)), m_connectionId(connectionId), m_request(payload),
      m_requestSize(size), m_reply(reply)
{
}

ServerCall::~ServerCall()
{
    delete static_cast<ccore::AllocationList*>(m_allocations);
}

int32_t ServerCall::Read(const char* format, ...)
{
    if (!HasRequest())
        return ccore::MarshalMalformed;
    auto* list = new ccore::AllocationList;
    va_list args;
    va_start(args, format);
    const int32_t status = ccore::UnmarshalPayload(m_request, m_requestSize, format, args, list);
    va_end(args);
    delete static_cast<ccore::AllocationList*>(m_allocations);
    m_allocations = list;
    return status;
}

int32_t ServerCall::Reply(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int32_t status = ccore::MarshalInto(format, &args, m_reply);
    va_end(args);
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
