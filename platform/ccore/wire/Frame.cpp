/*
 * Turns hellos, calls, replies and events into little-endian frames and back. On the sending side
 * everything ends in WriteFrameParts, which checks the body against its kind's limit, puts the
 * header in front and hands all parts to the stream in one call; call and reply payloads are
 * passed by address, not joined. Decoders copy the scalars but leave names and payloads pointing
 * into the frame's body, so what they fill in is good only while that body stays unchanged. The
 * last two functions build the malloc blocks that hold a payload in memory.
 */
#include "wire/Frame.h"

#include "wire/ByteBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ccore {

namespace {

// Low byte first: 0x0102 in two bytes is appended as 02 01.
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
    // Nothing here checks Capacity, so a caller must bound its fields before writing them.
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
    // The part points at this object's own array, so the object must live until the write returns.
    StreamPart Part() const { return {m_bytes, m_size}; }

private:
    uint8_t m_bytes[Capacity];
    std::size_t m_size = 0;
};

// The fixed parts of the bodies: a Hello's fields, a call's fields before its payload (two
// short strings of at most MaxNameBytes and 13 bytes) and an event's; a reply's is
// ReplyHeadBytes.
constexpr std::size_t HelloBytes = 8;
// The 15 are the name length (2), major and minor (2 each), the fingerprint length (1), timeout
// and call mode (4 each); two strings of full length give 525.
constexpr std::size_t CallHeadMaxBytes = 2 * MaxNameBytes + 15;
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
    // Both bounds are tested before the view is made: a two-byte length of 300 is refused even if
    // 300 bytes follow, and the Skip below cannot fail.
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

namespace {

void WriteBufferHeader(char* buffer, std::size_t size)
{
    for (std::size_t i = 0; i < BufferHeaderBytes; ++i)
        buffer[i] = static_cast<char>(static_cast<uint32_t>(size) >> (8 * i));
}

} // namespace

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
    // The limit also keeps the length inside its four header bytes, and one of the eight slots is
    // the header's, which leaves seven for the body.
    if (bodySize > MaxBodyBytes(kind) || body.size() + 1 > 8)
        return false;
    FixedBytes<FrameHeaderBytes> header;
    header.Put(bodySize, 4);
    header.Put(static_cast<uint8_t>(kind), 1);
    // Two zero fields fill the header up: 4 + 1 + 1 + 2 + 4 = 12 bytes.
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
    // The level travels as unsigned; 0xFFFF turns back into -1.
    hello.level = static_cast<int16_t>(level);
    // Leftover bytes make a hello malformed.
    return in.Remaining() == 0;
}

namespace {

using CallHead = FixedBytes<CallHeadMaxBytes>;

} // namespace

bool WriteCallFrame(Stream& stream, uint32_t callId, const CallFrame& call)
{
    // Must come before the head is filled: the puts below rely on it to stay within the array, and
    // the fingerprint's length has one byte, so 255 is its largest.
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
    // Whatever follows the fixed fields is the payload; it has no length of its own in the frame.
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
    // Without a payload the size is forced to 0, because DecodeReply refuses bytes behind a 0
    // flag.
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
    // An empty payload with flag 1 is valid and stays distinct from no payload.
    return reply.hasPayload || reply.payloadSize == 0;
}

// The size is not limited here; an oversized body is turned away when WriteFrame is asked to send
// it.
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
    // memcpy must not get a null pointer even for 0 bytes, so an empty payload is skipped and the
    // buffer is just its header.
    if (buffer != nullptr && size != 0)
        std::memcpy(buffer + BufferHeaderBytes, payload, size);
    return buffer;
}

} // namespace ccore
