#include "wire/Frame.h"

#include "wire/ByteBuffer.h"

#include <cstdlib>
#include <cstring>

namespace ccore {

namespace {

void Append(std::vector<uint8_t>& out, uint64_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void AppendBytes(std::vector<uint8_t>& out, const void* data, std::size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}

bool GetI32(ByteReader& in, int32_t& value)
{
    uint32_t raw = 0;
    if (!in.GetU32(raw))
        return false;
    value = static_cast<int32_t>(raw);
    return true;
}

bool GetShortString(ByteReader& in, std::size_t lengthBytes, std::string& text)
{
    uint16_t length = 0;
    if (lengthBytes == 1) {
        uint8_t shortLength = 0;
        if (!in.GetU8(shortLength))
            return false;
        length = shortLength;
    } else if (!in.GetU16(length)) {
        return false;
    }
    if (length > MaxNameBytes || length > in.Remaining())
        return false;
    text.assign(reinterpret_cast<const char*>(in.Here()), length);
    return in.Skip(length);
}

} // namespace

bool ReadFrame(Stream& stream, Frame& frame)
{
    uint8_t header[FrameHeaderBytes];
    if (!stream.ReadAll(header, sizeof header))
        return false;
    ByteReader in(header, sizeof header);
    uint32_t length = 0;
    uint8_t kind = 0;
    uint8_t flags = 0;
    uint16_t reserved = 0;
    in.GetU32(length);
    in.GetU8(kind);
    in.GetU8(flags);
    in.GetU16(reserved);
    in.GetU32(frame.callId);
    if (length > MaxPayloadBytes + 1024 || kind < 1 || kind > 5)
        return false;
    frame.kind = static_cast<FrameKind>(kind);
    frame.body.resize(length);
    return length == 0 || stream.ReadAll(frame.body.data(), length);
}

bool WriteFrame(Stream& stream, FrameKind kind, uint32_t callId, const std::vector<uint8_t>& body)
{
    return WriteFrameParts(stream, kind, callId, {{body.data(), body.size()}});
}

bool WriteFrameParts(Stream& stream, FrameKind kind, uint32_t callId,
                     std::initializer_list<StreamPart> body)
{
    std::size_t bodySize = 0;
    for (const StreamPart& part : body)
        bodySize += part.size;
    if (bodySize > MaxPayloadBytes + 1024 || body.size() + 1 > 8)
        return false;
    std::vector<uint8_t> header;
    header.reserve(FrameHeaderBytes);
    Append(header, bodySize, 4);
    Append(header, static_cast<uint8_t>(kind), 1);
    Append(header, 0, 1);
    Append(header, 0, 2);
    Append(header, callId, 4);
    StreamPart parts[8] = {{header.data(), header.size()}};
    std::size_t count = 1;
    for (const StreamPart& part : body)
        parts[count++] = part;
    return stream.WriteParts(parts, count);
}

std::vector<uint8_t> EncodeHello(const HelloFrame& hello)
{
    std::vector<uint8_t> body;
    Append(body, hello.version, 2);
    Append(body, static_cast<uint16_t>(hello.level), 2);
    Append(body, static_cast<uint32_t>(hello.processId), 4);
    return body;
}

bool DecodeHello(const Frame& frame, HelloFrame& hello)
{
    ByteReader in(frame.body.data(), frame.body.size());
    uint16_t level = 0;
    if (!in.GetU16(hello.version) || !in.GetU16(level) || !GetI32(in, hello.processId))
        return false;
    hello.level = static_cast<int16_t>(level);
    return in.Remaining() == 0;
}

std::vector<uint8_t> EncodeCall(const CallFrame& call)
{
    std::vector<uint8_t> body;
    body.reserve(32 + call.name.size() + call.fingerprint.size() + call.payloadSize);
    Append(body, call.name.size(), 2);
    AppendBytes(body, call.name.data(), call.name.size());
    Append(body, call.major, 2);
    Append(body, call.minor, 2);
    Append(body, call.fingerprint.size(), 1);
    AppendBytes(body, call.fingerprint.data(), call.fingerprint.size());
    Append(body, static_cast<uint32_t>(call.timeoutSeconds), 4);
    Append(body, static_cast<uint32_t>(call.callMode), 4);
    AppendBytes(body, call.payload, call.payloadSize);
    return body;
}

bool DecodeCall(const Frame& frame, CallFrame& call)
{
    ByteReader in(frame.body.data(), frame.body.size());
    if (!GetShortString(in, 2, call.name) || call.name.empty() || !in.GetU16(call.major) ||
        !in.GetU16(call.minor) || !GetShortString(in, 1, call.fingerprint) ||
        !GetI32(in, call.timeoutSeconds) || !GetI32(in, call.callMode))
        return false;
    call.payload = in.Here();
    call.payloadSize = in.Remaining();
    return true;
}

bool WriteReplyFrame(Stream& stream, uint32_t callId, int32_t status, const uint8_t* payload,
                     std::size_t size, bool hasPayload)
{
    std::vector<uint8_t> head;
    Append(head, static_cast<uint32_t>(status), 4);
    Append(head, hasPayload ? 1 : 0, 1);
    return WriteFrameParts(stream, FrameKind::Reply, callId,
                           {{head.data(), head.size()}, {payload, hasPayload ? size : 0}});
}

bool DecodeReply(const Frame& frame, ReplyFrame& reply)
{
    ByteReader in(frame.body.data(), frame.body.size());
    uint8_t hasPayload = 0;
    if (!GetI32(in, reply.status) || !in.GetU8(hasPayload) || hasPayload > 1)
        return false;
    reply.hasPayload = hasPayload == 1;
    reply.payload = in.Here();
    reply.payloadSize = in.Remaining();
    return reply.hasPayload || reply.payloadSize == 0;
}

std::vector<uint8_t> EncodeEvent(int32_t code, int32_t argument, const void* data,
                                 std::size_t size)
{
    std::vector<uint8_t> body;
    Append(body, static_cast<uint32_t>(code), 4);
    Append(body, static_cast<uint32_t>(argument), 4);
    AppendBytes(body, data, size);
    return body;
}

bool DecodeEvent(const Frame& frame, EventFrame& event)
{
    ByteReader in(frame.body.data(), frame.body.size());
    if (!GetI32(in, event.code) || !GetI32(in, event.argument))
        return false;
    event.payload = in.Here();
    event.payloadSize = in.Remaining();
    return true;
}

char* MakeBuffer(const uint8_t* payload, std::size_t size)
{
    if (size > MaxPayloadBytes)
        return nullptr;
    char* buffer = static_cast<char*>(std::malloc(BufferHeaderBytes + size));
    if (buffer == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < BufferHeaderBytes; ++i)
        buffer[i] = static_cast<char>(static_cast<uint32_t>(size) >> (8 * i));
    if (size != 0)
        std::memcpy(buffer + BufferHeaderBytes, payload, size);
    return buffer;
}

} // namespace ccore
