#pragma once

#include "wire/Frame.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ccore {

class WaitLimit;

enum class ReadOutcome
{
    Done,
    OutOfTime, // the limit ran out; what came is kept for the next read
    Failed,    // the stream failed, brought a broken header or a body we cannot hold
};

// The bytes of one body as they arrive, over as many reads as they take. They go straight into
// the caller's room when it has some for all of them. Otherwise they go into blocks, each at
// most the size of all that came before it, joined once all are in: a peer that announces a
// large body and sends part of it makes us hold about twice what it sent, never what it
// announced, and no block is copied while the bytes arrive.
class BodyReader
{
public:
    // The first block, and the largest body a caller keeps room for as a rule.
    static constexpr std::size_t FirstStepBytes = 64 * 1024;

    // Expects `size` bytes; `room`, when not null, holds them all and receives them.
    void Start(std::size_t size, uint8_t* room);
    // Expects `size` bytes and keeps none.
    void StartSkipping(std::size_t size);
    ReadOutcome Read(Stream& stream, const WaitLimit* limit);
    std::size_t Size() const { return m_size; }
    // The bytes wait in blocks for JoinInto.
    bool IsInBlocks() const { return m_mode == Mode::Blocks; }
    // A block could not be had: the rest was skipped and the bytes are lost.
    bool LostItsBytes() const { return m_lost; }
    // Once all are in: copies the blocks' bytes to `out` (room for Size() bytes; null drops
    // them), letting each block go once copied.
    void JoinInto(uint8_t* out);

private:
    enum class Mode
    {
        Room,
        Blocks,
        Skip,
    };
    struct Block
    {
        std::unique_ptr<uint8_t[]> bytes;
        std::size_t size;
    };
    // Where the next bytes go and how many fit there; false when no block can be had.
    bool NextSpan(uint8_t*& at, std::size_t& span);

    Mode m_mode = Mode::Room;
    std::size_t m_size = 0;
    std::size_t m_have = 0;
    bool m_lost = false;
    uint8_t* m_room = nullptr; // not owned
    std::vector<Block> m_blocks;
    std::size_t m_inLastBlock = 0;
    std::vector<uint8_t> m_scratch; // skipped bytes, at most FirstStepBytes; keeps its capacity
};

// Reads the frames of a connection over as many reads as they take: a read whose limit runs out
// keeps what has come and the next read goes on from there, so the stream keeps its place for
// whoever reads next. A Reply's payload goes straight into a marshalled buffer; the body of any
// other frame into a Frame that keeps its capacity from frame to frame. A malformed Reply body
// is read and dropped. Used by one thread at a time.
class FrameReader
{
public:
    FrameReader();
    ~FrameReader();
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;

    // Reads on until a whole frame is in, the stream fails or `limit` (not owned) runs out;
    // null waits as long as it takes.
    ReadOutcome Read(Stream& stream, const WaitLimit* limit);
    // For a frame whose header the caller has read: the next Read reads its body.
    void ReadBodyOf(const FrameHeader& header);

    // The frame the last Read that answered Done brought: its header, and a Reply's body (the
    // caller takes its buffer) or another frame's.
    const FrameHeader& Header() const { return m_header; }
    ReplyBody TakeReply();
    const Frame& LastFrame() const { return m_frame; }

private:
    enum class Phase
    {
        Header,
        ReplyHead,
        Payload,
        Body,
        Skip,
    };
    void StartHeader();
    void StartBody();
    void StartPayload();
    void FinishPayload();
    void Skip(std::size_t size);

    Phase m_phase = Phase::Header;
    uint8_t m_headerBytes[FrameHeaderBytes] = {};
    uint8_t m_replyHead[ReplyHeadBytes] = {};
    FrameHeader m_header;
    ReplyBody m_reply; // its buffer is ours until taken
    Frame m_frame;
    BodyReader m_body;
};

} // namespace ccore
