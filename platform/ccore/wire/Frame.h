#pragma once

#include "wire/Stream.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ccore {

// Frames on a connection (docs/rpc-wire.md): a 12-byte header, then the body.
enum class FrameKind : uint8_t
{
    Hello = 1,
    HelloReply = 2,
    Call = 3,
    Reply = 4,
    Event = 5,
};

constexpr uint16_t WireVersion = 1;
constexpr std::size_t FrameHeaderBytes = 12;
constexpr std::size_t MaxNameBytes = 255;
constexpr std::size_t ReplyHeadBytes = 5; // a Reply's status and payload flag

struct FrameHeader
{
    FrameKind kind = FrameKind::Hello;
    uint32_t callId = 0;
    uint32_t length = 0; // of the body
};

struct Frame
{
    FrameKind kind = FrameKind::Hello;
    uint32_t callId = 0;
    std::vector<uint8_t> body;
};

struct HelloFrame
{
    uint16_t version = WireVersion;
    int16_t level = -1;  // requested (client) or agreed (server)
    int32_t processId = 0;
};

// The name and fingerprint are views: of the caller's strings when written, into the frame's
// body when decoded.
struct CallFrame
{
    std::string_view name;
    uint16_t major = 0;
    uint16_t minor = 0;
    std::string_view fingerprint;
    int32_t timeoutSeconds = 0;
    int32_t callMode = 0;
    const uint8_t* payload = nullptr; // into the frame's body
    std::size_t payloadSize = 0;
};

struct ReplyFrame
{
    int32_t status = 0;
    bool hasPayload = false;
    const uint8_t* payload = nullptr;
    std::size_t payloadSize = 0;
};

struct EventFrame
{
    int32_t code = 0;
    int32_t argument = 0;
    const uint8_t* payload = nullptr;
    std::size_t payloadSize = 0;
};

// The body of a Reply frame as the caller receives it: the payload read straight into a
// marshalled buffer.
struct ReplyBody
{
    bool wellFormed = false;
    int32_t status = 0;
    bool hasPayload = false;
    char* buffer = nullptr; // header + payload (malloc); null without payload or memory
};

// The largest body a frame of this kind holds: a Hello its fields, the others their fields and
// a payload of at most MaxPayloadBytes.
std::size_t MaxBodyBytes(FrameKind kind);
// The reads of frames (FrameReader.cpp), each waiting as long as it takes; the runtime's
// connections read with a FrameReader, whose reads a limit can end and resume.
//
// Reads a frame's header; false on end of stream, an unknown kind or a body longer than its
// kind holds.
bool ReadFrameHeader(Stream& stream, FrameHeader& header);
// Reads the body of the frame whose header was read into `frame`, whose body keeps its
// capacity from frame to frame. What the body costs grows with the bytes that arrive, never to
// the announced length before them.
bool ReadFrameBody(Stream& stream, const FrameHeader& header, Frame& frame);
// Reads one whole frame.
bool ReadFrame(Stream& stream, Frame& frame);
// Reads the body of a Reply frame whose header was read; the payload goes straight into a
// marshalled buffer, at a cost that grows with the bytes that arrive. A malformed body is read
// and dropped (wellFormed false). False when the stream fails.
bool ReadReplyBody(Stream& stream, std::size_t length, ReplyBody& reply);
bool WriteFrame(Stream& stream, FrameKind kind, uint32_t callId, const std::vector<uint8_t>& body);
// A frame whose body is the parts one after the other (at most seven), written without joining
// them.
bool WriteFrameParts(Stream& stream, FrameKind kind, uint32_t callId,
                     std::initializer_list<StreamPart> body);

std::vector<uint8_t> EncodeHello(const HelloFrame& hello);
bool DecodeHello(const Frame& frame, HelloFrame& hello);
// A Call frame: the call's fields, then its payload (not copied).
bool WriteCallFrame(Stream& stream, uint32_t callId, const CallFrame& call);
bool DecodeCall(const Frame& frame, CallFrame& call);
// A Reply frame: the status, whether a payload follows, the payload (not copied).
bool WriteReplyFrame(Stream& stream, uint32_t callId, int32_t status, const uint8_t* payload,
                     std::size_t size, bool hasPayload);
bool DecodeReply(const Frame& frame, ReplyFrame& reply);
std::vector<uint8_t> EncodeEvent(int32_t code, int32_t argument, const void* data,
                                 std::size_t size);
bool DecodeEvent(const Frame& frame, EventFrame& event);

// A marshalled buffer (malloc) with its header written and room for `size` payload bytes;
// null above the payload limit or without memory.
char* AllocateBuffer(std::size_t size);
// Wraps a payload into a marshalled buffer (header + payload, malloc) that the sscanf family reads.
char* MakeBuffer(const uint8_t* payload, std::size_t size);

} // namespace ccore
