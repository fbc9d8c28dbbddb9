#include "loopback/ServerCall.h"

#include "wire/ByteBuffer.h"
#include "wire/Frame.h"
#include "wire/Marshaller.h"

#include <cstdlib>

namespace loopback {

ServerCall::ServerCall(std::string name, int32_t connectionId, const uint8_t* payload,
                       std::size_t size)
    : m_name(std::move(name)), m_connectionId(connectionId)
{
    if (size != 0)
        m_request = ccore::MakeBuffer(payload, size);
}

ServerCall::~ServerCall()
{
    delete static_cast<ccore::AllocationList*>(m_allocations);
    std::free(m_request);
    std::free(m_reply);
}

int32_t ServerCall::Read(const char* format, ...)
{
    if (m_request == nullptr)
        return ccore::MarshalMalformed;
    auto* list = new ccore::AllocationList;
    va_list args;
    va_start(args, format);
    const int32_t status = ccore::Unmarshal(m_request, format, args, list);
    va_end(args);
    delete static_cast<ccore::AllocationList*>(m_allocations);
    m_allocations = list;
    return status;
}

int32_t ServerCall::Reply(const char* format, ...)
{
    std::free(m_reply);
    m_reply = nullptr;
    va_list args;
    va_start(args, format);
    const int32_t length = ccore::Marshal(format, &args, &m_reply);
    va_end(args);
    if (length < 0)
        return length;
    m_replyLength = static_cast<std::size_t>(length);
    return 0;
}

void ServerCall::ReplyRaw(const void* bytes, std::size_t size)
{
    std::free(m_reply);
    m_reply = ccore::MakeBuffer(static_cast<const uint8_t*>(bytes), size);
    m_replyLength = m_reply == nullptr ? 0 : size + ccore::BufferHeaderBytes;
}

const uint8_t* ServerCall::ReplyPayload() const
{
    if (m_reply == nullptr)
        return nullptr;
    return reinterpret_cast<const uint8_t*>(m_reply) + ccore::BufferHeaderBytes;
}

std::size_t ServerCall::ReplySize() const
{
    return m_reply == nullptr ? 0 : m_replyLength - ccore::BufferHeaderBytes;
}

} // namespace loopback
