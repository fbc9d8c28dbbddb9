/*
 * Reads length-prefixed frames from a stream, resumably through FrameReader or in one blocking
 * call through ReadFrame. FrameReader is a state machine around one BodyReader: a phase sets that
 * reader up for a known number of bytes, and Read picks the next phase once they are in.
 * BodyReader decides where the bytes land and remembers how far it got, so a read that ran out of
 * time goes on at the same byte. The private steps share the phase, the header, the reply and the
 * frame, and a new body replaces what the last one left there.
 */
#include "wire/FrameReader.h"

#include "wire/ByteBuffer.h"
#include "wire/WaitLimit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace ccore {

namespace {

// Flags and reserved are read only to step past them to the call id. The length is held against
// the limit for its kind before room is made for a body; on false the header may be partly filled.
bool ParseFrameHeader(const uint8_t (&bytes)[FrameHeaderBytes], FrameHeader& header)
{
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

// A frame's body goes straight into the frame when it is small or the frame's capacity, kept
// from earlier frames, holds it; otherwise into the reader's blocks.
void StartFrameBody(Frame& frame, std::size_t length, BodyReader& body)
{
    if (length <= std::max(BodyReader::FirstStepBytes, frame.body.capacity())) {
        frame.body.resize(length);
        body.Start(length, frame.body.data());
        return;
    }
    // Drops the old bytes but keeps the capacity, so a later resize that has to grow copies
    // nothing.
    frame.body.clear();
    body.Start(length, nullptr);
}

// Once the body is in: false when it cannot be held.
bool FinishFrameBody(Frame& frame, BodyReader& body)
{
    if (body.LostItsBytes())
        return false;
    if (!body.IsInBlocks())
        return true;
    try {
        // The full size is asked for only now that every byte has arrived. If that fails, the
        // blocks are dropped too.
        frame.body.resize(body.Size());
    } catch (const std::bad_alloc&) {
        body.JoinInto(nullptr);
        return false;
    }
    body.JoinInto(frame.body.data());
    return true;
}

} // namespace

void BodyReader::Start(std::size_t size, uint8_t* room)
{
    m_mode = room != nullptr ? Mode::Room : Mode::Blocks;
    m_size = size;
    m_have = 0;
    m_lost = false;
    m_room = room;
    m_blocks.clear();
    m_inLastBlock = 0;
}

void BodyReader::StartSkipping(std::size_t size)
{
    Start(size, nullptr);
    m_mode = Mode::Skip;
}

bool BodyReader::NextSpan(uint8_t*& at, std::size_t& span)
{
    const std::size_t left = m_size - m_have;
    if (m_mode == Mode::Room) {
        at = m_room + m_have;
        span = left;
        return true;
    }
    if (m_mode == Mode::Skip) {
        m_scratch.resize(std::min(left, FirstStepBytes));
        at = m_scratch.data();
        span = std::min(left, m_scratch.size());
        return true;
    }
    if (m_blocks.empty() || m_inLastBlock == m_blocks.back().size) {
        // A body of 300 KiB comes in blocks of 64, 64, 128 and 44 KiB: each step matches what is
        // already held, and the last is cut to what is left.
        const std::size_t step = std::min(left, std::max(FirstStepBytes, m_have));
        std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[step]);
        if (bytes == nullptr)
            return false;
        m_blocks.push_back(Block{std::move(bytes), step});
        m_inLastBlock = 0;
    }
    Block& last = m_blocks.back();
    at = last.bytes.get() + m_inLastBlock;
    span = last.size - m_inLastBlock;
    return true;
}

ReadOutcome BodyReader::Read(Stream& stream, const WaitLimit* limit)
{
    while (m_have < m_size) {
        uint8_t* at = nullptr;
        std::size_t span = 0;
        if (!NextSpan(at, span)) {
            // The rest is still read, into scratch, so that the stream ends up behind this body;
            // m_lost tells FinishFrameBody that the bytes are gone.
            m_blocks.clear();
            m_mode = Mode::Skip;
            m_lost = true;
            continue;
        }
        std::size_t read = 0;
        const bool alive = stream.ReadWithin(at, span, read, limit);
        m_have += read;
        m_inLastBlock += read;
        if (!alive)
            return ReadOutcome::Failed;
        // A short read on a live stream means the limit ran out. The counts above already include
        // what came, so the next call asks for the remainder.
        if (read < span)
            return ReadOutcome::OutOfTime;
    }
    return ReadOutcome::Done;
}

void BodyReader::JoinInto(uint8_t* out)
{
    for (Block& block : m_blocks) {
        if (out != nullptr) {
            std::memcpy(out, block.bytes.get(), block.size);
            out += block.size;
        }
        block.bytes.reset();
    }
    m_blocks.clear();
}

FrameReader::FrameReader()
{
    StartHeader();
}

FrameReader::~FrameReader()
{
    std::free(m_reply.buffer);
}

// The header is taken as it is, without ParseFrameHeader's checks, so the caller must have made
// them.
void FrameReader::ReadBodyOf(const FrameHeader& header)
{
    m_header = header;
    StartBody();
}

ReplyBody FrameReader::TakeReply()
{
    ReplyBody reply = m_reply;
    // The buffer now belongs to the caller; clearing it here keeps the destructor and the next
    // StartBody from freeing it.
    m_reply.buffer = nullptr;
    return reply;
}

ReadOutcome FrameReader::Read(Stream& stream, const WaitLimit* limit)
{
    for (;;) {
        const ReadOutcome outcome = m_body.Read(stream, limit);
        if (outcome != ReadOutcome::Done)
            return outcome;
        switch (m_phase) {
        case Phase::Header:
            if (!ParseFrameHeader(m_headerBytes, m_header))
                return ReadOutcome::Failed;
            StartBody();
            continue;
        case Phase::ReplyHead:
            StartPayload();
            // A changed phase means more bytes are due, either the payload or a malformed rest to
            // skip. An unchanged one means the reply is whole.
            if (m_phase != Phase::ReplyHead)
                continue;
            break;
        case Phase::Payload:
            FinishPayload();
            break;
        case Phase::Body:
            if (!FinishFrameBody(m_frame, m_body))
                return ReadOutcome::Failed;
            break;
        case Phase::Skip:
            break;
        }
        // Only the phase and the body reader are reset; header, reply and frame stay for the
        // caller to look at.
        StartHeader();
        return ReadOutcome::Done;
    }
}

void FrameReader::StartHeader()
{
    m_phase = Phase::Header;
    m_body.Start(sizeof m_headerBytes, m_headerBytes);
}

void FrameReader::StartBody()
{
    // Frees a reply that nobody took before the next body replaces it.
    std::free(m_reply.buffer);
    m_reply = ReplyBody();
    if (m_header.kind != FrameKind::Reply) {
        m_frame.kind = m_header.kind;
        m_frame.callId = m_header.callId;
        m_phase = Phase::Body;
        StartFrameBody(m_frame, m_header.length, m_body);
        return;
    }
    // Too short for its own head: the bytes are dropped and Read still answers Done, with
    // wellFormed not set, so the connection can go on.
    if (m_header.length < ReplyHeadBytes) {
        Skip(m_header.length);
        return;
    }
    m_phase = Phase::ReplyHead;
    m_body.Start(sizeof m_replyHead, m_replyHead);
}

// The reply's head is in: its payload follows, or a malformed body is skipped. The phase stays
// ReplyHead for a reply without payload, which is whole.
void FrameReader::StartPayload()
{
    ByteReader in(m_replyHead, sizeof m_replyHead);
    uint32_t status = 0;
    uint8_t hasPayload = 0;
    in.GetU32(status);
    in.GetU8(hasPayload);
    // Cannot wrap below zero, because StartBody sends shorter bodies to Skip.
    const std::size_t payloadSize = m_header.length - ReplyHeadBytes;
    if (hasPayload > 1 || (hasPayload == 0 && payloadSize != 0)) {
        Skip(payloadSize);
        return;
    }
    m_reply.wellFormed = true;
    m_reply.status = static_cast<int32_t>(status);
    m_reply.hasPayload = hasPayload == 1;
    if (!m_reply.hasPayload)
        return;
    m_phase = Phase::Payload;
    // A large payload is gathered in blocks first, so the marshalled buffer is not allocated on
    // the strength of an announced length.
    if (payloadSize > BodyReader::FirstStepBytes) {
        m_body.Start(payloadSize, nullptr);
        return;
    }
    // Without memory the payload is skipped and the reply has no buffer.
    m_reply.buffer = AllocateBuffer(payloadSize);
    if (m_reply.buffer == nullptr)
        m_body.StartSkipping(payloadSize);
    else
        m_body.Start(payloadSize, reinterpret_cast<uint8_t*>(m_reply.buffer) + BufferHeaderBytes);
}

void FrameReader::FinishPayload()
{
    if (!m_body.IsInBlocks())
        return;
    // When this allocation fails, JoinInto gets null and just frees the blocks; the reply stays
    // well formed but without a buffer.
    m_reply.buffer = AllocateBuffer(m_body.Size());
    m_body.JoinInto(m_reply.buffer != nullptr
                        ? reinterpret_cast<uint8_t*>(m_reply.buffer) + BufferHeaderBytes
                        : nullptr);
}

void FrameReader::Skip(std::size_t size)
{
    m_phase = Phase::Skip;
    m_body.StartSkipping(size);
}

bool ReadFrameHeader(Stream& stream, FrameHeader& header)
{
    uint8_t bytes[FrameHeaderBytes];
    return stream.ReadAll(bytes, sizeof bytes) && ParseFrameHeader(bytes, header);
}

bool ReadFrameBody(Stream& stream, const FrameHeader& header, Frame& frame)
{
    frame.kind = header.kind;
    frame.callId = header.callId;
    BodyReader body;
    StartFrameBody(frame, header.length, body);
    return body.Read(stream, nullptr) == ReadOutcome::Done && FinishFrameBody(frame, body);
}

bool ReadFrame(Stream& stream, Frame& frame)
{
    FrameHeader header;
    return ReadFrameHeader(stream, header) && ReadFrameBody(stream, header, frame);
}

bool ReadReplyBody(Stream& stream, std::size_t length, ReplyBody& reply)
{
    reply = ReplyBody();
    // Checked here since ReadBodyOf does not check. The reply was emptied first, so a failure
    // leaves no stale buffer in it.
    if (length > MaxBodyBytes(FrameKind::Reply))
        return false;
    FrameReader reader;
    reader.ReadBodyOf(FrameHeader{FrameKind::Reply, 0, static_cast<uint32_t>(length)});
    if (reader.Read(stream, nullptr) != ReadOutcome::Done)
        return false;
    reply = reader.TakeReply();
    return true;
}

} // namespace ccore
