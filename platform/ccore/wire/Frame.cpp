#include "wire/Frame.h"

#include "wire/ByteBuffer.h"

#include <algorithm>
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

// The fixed part of a frame, built on the stack: a frame's header and a call's or reply's fields
// cost no allocation on every call. The sizes written are bounded by the callers.
template <std::size_t Capacity>
class FixedBytes
{
public:
    void Put(uint64_t value, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            m_bytes[m_size++] = static_cast<uint8_t>(value >> (8 * i));
    }
    void PutBytes(const void* data, std::size_t size)
    {
        if (size != 0)
            std::memcpy(m_bytes + m_size, data, size);
        m_size += size;
    }
    StreamPart Part() const { return {m_bytes, m_size}; }

private:
    uint8_t m_bytes[Capacity];
    std::size_t m_size = 0;
};

// The fixed parts of the bodies: a Hello's fields, a call's fields before its payload (two
// short strings of at most MaxNameBytes and 13 bytes), a reply's and an event's.
constexpr std::size_t HelloBytes = 8;
constexpr std::size_t CallHeadMaxBytes = 2 * MaxNameBytes + 15;
constexpr std::size_t ReplyHeadBytes = 5;
constexpr std::size_t EventHeadBytes = 8;

bool GetI32(ByteReader& in, int32_t& value)
{
    uint32_t raw = 0;
    if (!in.GetU32(raw))
        return false;
    value = static_cast<int32_t>(raw);
    return true;
}

bool GetShortString(ByteReader& in, std::size_t lengthBytes, std::string_view& text)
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
    text = std::string_view(reinterpret_cast<const char*>(in.Here()), length);
    return in.Skip(length);
}

} // namespace

std::size_t MaxBodyBytes(FrameKind kind)
{
    switch (kind) {
    case FrameKind::Hello:
    case FrameKind::HelloReply:
        return HelloBytes;
    case FrameKind::Call:
        return CallHeadMaxBytes + MaxPayloadBytes;
    case FrameKind::Reply:
        return ReplyHeadBytes + MaxPayloadBytes;
    case FrameKind::Event:
        return EventHeadBytes + MaxPayloadBytes;
    }
    return 0;
}

bool ReadFrameHeader(Stream& stream, FrameHeader& header)
{
    uint8_t bytes[FrameHeaderBytes];
    if (!stream.ReadAll(bytes, sizeof bytes))
        return false;
    ByteReader in(bytes, sizeof bytes);
    uint8_t kind = 0;
    uint8_t flags = 0;
    uint16_t reserved = 0;
    in.GetU32(header.length);
    in.GetU8(kind);
    in.GetU8(flags);
    in.GetU16(reserved);
    in.GetU32(header.callId);
    if (kind < 1 || kind > 5)
        return false;
    header.kind = static_cast<FrameKind>(kind);
    return header.length <= MaxBodyBytes(header.kind);
}

bool ReadFrame(Stream& stream, Frame& frame)
{
    FrameHeader header;
    return ReadFrameHeader(stream, header) && ReadFrameBody(stream, header, frame);
}

namespace {

// A body is read in steps that at most double what has arrived, so a peer that announces a
// large frame and sends less makes us hold about twice what it sent, never what it announced.
constexpr std::size_t FirstStepBytes = 64 * 1024;

std::size_t NextStep(std::size_t have, std::size_t length)
{
    return std::min(length - have, std::max(FirstStepBytes, have));
}

} // namespace

bool ReadFrameBody(Stream& stream, const FrameHeader& header, Frame& frame)
{
    frame.kind = header.kind;
    frame.callId = header.callId;
    frame.body.resize(std::min<std::size_t>(header.length, FirstStepBytes));
    std::size_t have = 0;
    while (have < header.length) {
        const std::size_t step = NextStep(have, header.length);
        if (have + step > frame.body.size())
            frame.body.resize(have + step);
        if (!stream.ReadAll(frame.body.data() + have, step))
            return false;
        have += step;
    }
    return true;
}

namespace {

bool Skip(Stream& stream, std::size_t length, std::vector<uint8_t>& scratch)
{
    scratch.resize(std::min(length, FirstStepBytes));
    while (length > 0) {
        const std::size_t step = std::min(length, scratch.size());
        if (!stream.ReadAll(scratch.data(), step))
            return false;
        length -= step;
    }
    return true;
}

void WriteBufferHeader(char* buffer, std::size_t size)
{
    for (std::size_t i = 0; i < BufferHeaderBytes; ++i)
        buffer[i] = static_cast<char>(static_cast<uint32_t>(size) >> (8 * i));
}

// Reads `size` payload bytes into a marshalled buffer that grows with the bytes that arrive.
// False when the stream fails (no buffer then); without memory the rest is skipped and the
// buffer is null.
bool ReadPayload(Stream& stream, std::size_t size, char*& buffer, std::vector<uint8_t>& scratch)
{
    buffer = nullptr;
    std::size_t have = 0;
    do {
        const std::size_t step = NextStep(have, size);
        char* grown = static_cast<char*>(std::realloc(buffer, BufferHeaderBytes + have + step));
        if (grown == nullptr) {
            std::free(buffer);
            buffer = nullptr;
            return Skip(stream, size - have, scratch);
        }
        buffer = grown;
        if (step != 0 && !stream.ReadAll(buffer + BufferHeaderBytes + have, step)) {
            std::free(buffer);
            buffer = nullptr;
            return false;
        }
        have += step;
    } while (have < size);
    WriteBufferHeader(buffer, size);
    return true;
}

} // namespace

bool ReadReplyBody(Stream& stream, std::size_t length, ReplyBody& reply,
                   std::vector<uint8_t>& scratch)
{
    reply = ReplyBody();
    if (length < ReplyHeadBytes)
        return Skip(stream, length, scratch);
    uint8_t head[ReplyHeadBytes];
    if (!stream.ReadAll(head, sizeof head))
        return false;
    ByteReader in(head, sizeof head);
    uint8_t hasPayload = 0;
    GetI32(in, reply.status);
    in.GetU8(hasPayload);
    const std::size_t payloadSize = length - ReplyHeadBytes;
    if (hasPayload > 1 || (hasPayload == 0 && payloadSize != 0))
        return Skip(stream, payloadSize, scratch);
    reply.wellFormed = true;
    reply.hasPayload = hasPayload == 1;
    if (!reply.hasPayload)
        return true;
    return ReadPayload(stream, payloadSize, reply.buffer, scratch);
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
    if (bodySize > MaxBodyBytes(kind) || body.size() + 1 > 8)
        return false;
    FixedBytes<FrameHeaderBytes> header;
    header.Put(bodySize, 4);
    header.Put(static_cast<uint8_t>(kind), 1);
    header.Put(0, 1);
    header.Put(0, 2);
    header.Put(callId, 4);
    StreamPart parts[8] = {header.Part()};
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

namespace {

using CallHead = FixedBytes<CallHeadMaxBytes>;

} // namespace

bool WriteCallFrame(Stream& stream, uint32_t callId, const CallFrame& call)
{
    if (call.name.size() > MaxNameBytes || call.fingerprint.size() > MaxNameBytes)
        return false;
    CallHead head;
    head.Put(call.name.size(), 2);
    head.PutBytes(call.name.data(), call.name.size());
    head.Put(call.major, 2);
    head.Put(call.minor, 2);
    head.Put(call.fingerprint.size(), 1);
    head.PutBytes(call.fingerprint.data(), call.fingerprint.size());
    head.Put(static_cast<uint32_t>(call.timeoutSeconds), 4);
    head.Put(static_cast<uint32_t>(call.callMode), 4);
    return WriteFrameParts(stream, FrameKind::Call, callId,
                           {head.Part(), {call.payload, call.payloadSize}});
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
    FixedBytes<ReplyHeadBytes> head;
    head.Put(static_cast<uint32_t>(status), 4);
    head.Put(hasPayload ? 1 : 0, 1);
    return WriteFrameParts(stream, FrameKind::Reply, callId,
                           {head.Part(), {payload, hasPayload ? size : 0}});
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

char* AllocateBuffer(std::size_t size)
{
    if (size > MaxPayloadBytes)
        return nullptr;
    char* buffer = static_cast<char*>(std::malloc(BufferHeaderBytes + size));
    if (buffer != nullptr)
        WriteBufferHeader(buffer, size);
    return buffer;
}

char* MakeBuffer(const uint8_t* payload, std::size_t size)
{
    char* buffer = AllocateBuffer(size);
    if (buffer != nullptr && size != 0)
        std::memcpy(buffer + BufferHeaderBytes, payload, size);
    return buffer;
}

} // namespace ccore
