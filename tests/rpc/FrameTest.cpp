// Frames as the runtime reads and writes them: a call's fields and payload sent without joining
// them, reply bodies read straight into the caller's buffer, malformed ones dropped without
// losing the place in the stream, and bodies that cost what arrived, not what a peer announced.
#include "wire/ByteBuffer.h"
#include "wire/Frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class MemoryStream : public ccore::Stream
{
public:
    bool WriteAll(const void* data, std::size_t size) override
    {
        const auto* p = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
        return true;
    }
    bool ReadAll(void* data, std::size_t size) override
    {
        if (size > m_bytes.size() - m_offset)
            return false;
        std::memcpy(data, m_bytes.data() + m_offset, size);
        m_offset += size;
        return true;
    }
    void Shutdown() override {}

private:
    std::vector<uint8_t> m_bytes;
    std::size_t m_offset = 0;
};

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A Reply frame with this body, then a Hello frame that must still be found after it.
void WriteReplyThenHello(MemoryStream& stream, const std::vector<uint8_t>& body)
{
    ASSERT_TRUE(ccore::WriteFrame(stream, ccore::FrameKind::Reply, 7, body));
    ASSERT_TRUE(ccore::WriteFrame(stream, ccore::FrameKind::Hello, 0, ccore::EncodeHello({})));
}

struct ReplyCase
{
    const char* name;
    std::vector<uint8_t> body;
    bool wellFormed;
    int32_t status;
    bool hasPayload;
    std::string payload;
};

// Bytes that no read step of the runtime takes in one go (above 64 KiB and not a power of two).
std::string LongText()
{
    std::string text;
    for (int i = 0; text.size() < 300 * 1024 + 7; ++i)
        text += std::to_string(i) + ',';
    return text;
}

std::vector<uint8_t> ReplyHead(uint8_t flag, const std::string& payload)
{
    std::vector<uint8_t> body = {3, 0, 0, 0, flag};
    body.insert(body.end(), payload.begin(), payload.end());
    return body;
}

TEST(Frame, ReadsReplyBodiesIntoTheCallersBufferAndSkipsBrokenOnes)
{
    const std::string longText = LongText();
    const std::vector<ReplyCase> cases = {
        {"payload", {0xfe, 0xff, 0xff, 0xff, 1, 'a', 'b', 'c'}, true, -2, true, "abc"},
        {"empty payload", {0, 0, 0, 0, 1}, true, 0, true, ""},
        {"no payload", {5, 0, 0, 0, 0}, true, 5, false, ""},
        {"long payload", ReplyHead(1, longText), true, 3, true, longText},
        {"flag neither 0 nor 1", {0, 0, 0, 0, 2, 'x'}, false, 0, false, ""},
        {"long payload behind a broken flag", ReplyHead(2, longText), false, 0, false, ""},
        {"bytes behind no payload", {0, 0, 0, 0, 0, 'x', 'y'}, false, 0, false, ""},
        {"shorter than its head", {1, 2, 3}, false, 0, false, ""},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream stream;
        WriteReplyThenHello(stream, c.body);
        ccore::FrameHeader header;
        ASSERT_TRUE(ccore::ReadFrameHeader(stream, header));
        EXPECT_EQ(header.kind, ccore::FrameKind::Reply);
        EXPECT_EQ(header.callId, 7u);
        ccore::ReplyBody reply;
        std::vector<uint8_t> scratch;
        ASSERT_TRUE(ccore::ReadReplyBody(stream, header.length, reply, scratch));
        EXPECT_EQ(reply.wellFormed, c.wellFormed);
        if (c.wellFormed) {
            EXPECT_EQ(reply.status, c.status);
            EXPECT_EQ(reply.hasPayload, c.hasPayload);
        }
        if (c.hasPayload) {
            const uint8_t* payload = nullptr;
            std::size_t size = 0;
            ASSERT_TRUE(ccore::PayloadOf(reply.buffer, &payload, &size));
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(payload), size), c.payload);
        } else {
            EXPECT_EQ(reply.buffer, nullptr);
        }
        std::free(reply.buffer);
        ccore::Frame next;
        ASSERT_TRUE(ccore::ReadFrame(stream, next));
        EXPECT_EQ(next.kind, ccore::FrameKind::Hello);
    }
}

TEST(Frame, AReplyBodyCutShortIsAFailedStream)
{
    MemoryStream stream;
    const std::vector<uint8_t> head = {0, 0, 0, 0, 1, 'a'};
    ASSERT_TRUE(stream.WriteAll(head.data(), head.size()));
    ccore::ReplyBody reply;
    std::vector<uint8_t> scratch;
    EXPECT_FALSE(ccore::ReadReplyBody(stream, 40, reply, scratch));
    EXPECT_EQ(reply.buffer, nullptr);
}

TEST(Frame, ACallTravelsWithItsPayloadBehindItsFields)
{
    for (const std::string& text : {std::string("request payload"), LongText()}) {
        SCOPED_TRACE(text.size());
        const std::vector<uint8_t> payload = Bytes(text);
        ccore::CallFrame call;
        call.name = "PROBE_echoInt";
        call.major = 2;
        call.minor = 3;
        call.fingerprint = "match";
        call.timeoutSeconds = 30;
        call.callMode = 1;
        call.payload = payload.data();
        call.payloadSize = payload.size();
        MemoryStream stream;
        ASSERT_TRUE(ccore::WriteCallFrame(stream, 9, call));

        ccore::Frame frame;
        ASSERT_TRUE(ccore::ReadFrame(stream, frame));
        EXPECT_EQ(frame.kind, ccore::FrameKind::Call);
        EXPECT_EQ(frame.callId, 9u);
        ccore::CallFrame decoded;
        ASSERT_TRUE(ccore::DecodeCall(frame, decoded));
        EXPECT_EQ(decoded.name, call.name);
        EXPECT_EQ(decoded.major, 2);
        EXPECT_EQ(decoded.minor, 3);
        EXPECT_EQ(decoded.fingerprint, "match");
        EXPECT_EQ(decoded.timeoutSeconds, 30);
        EXPECT_EQ(decoded.callMode, 1);
        EXPECT_EQ(std::vector<uint8_t>(decoded.payload, decoded.payload + decoded.payloadSize),
                  payload);
    }
}

// Bytes of the process's address space.
std::size_t AddressSpaceBytes()
{
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (file != nullptr) {
        if (std::fscanf(file, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(file);
    }
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// A peer that sends its bytes and then nothing: the read that waits for more measures how much
// address space the reader took on since `Start`, then fails as an ended stream.
class StarvingStream : public MemoryStream
{
public:
    void Start() { m_baseline = AddressSpaceBytes(); }
    bool ReadAll(void* data, std::size_t size) override
    {
        if (MemoryStream::ReadAll(data, size))
            return true;
        const std::size_t now = AddressSpaceBytes();
        m_grownBytes = std::max(m_grownBytes, now > m_baseline ? now - m_baseline : 0);
        m_starved = true;
        return false;
    }
    bool Starved() const { return m_starved; }
    std::size_t GrownBytes() const { return m_grownBytes; }

private:
    std::size_t m_baseline = 0;
    std::size_t m_grownBytes = 0;
    bool m_starved = false;
};

void WriteHeader(ccore::Stream& stream, ccore::FrameKind kind, uint32_t length)
{
    const uint8_t header[12] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                static_cast<uint8_t>(length >> 16),
                                static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(kind),
                                0, 0, 0, 1, 0, 0, 0};
    ASSERT_TRUE(stream.WriteAll(header, sizeof header));
}

constexpr uint32_t FullPayload = 64u * 1024 * 1024;

TEST(Frame, RefusesABodyLongerThanItsKindHolds)
{
    struct Case
    {
        ccore::FrameKind kind;
        uint32_t length;
        bool accepted;
    };
    const Case cases[] = {
        {ccore::FrameKind::Hello, 8, true},
        {ccore::FrameKind::Hello, 9, false},
        {ccore::FrameKind::Hello, FullPayload, false},
        {ccore::FrameKind::HelloReply, 8, true},
        {ccore::FrameKind::HelloReply, 9, false},
        {ccore::FrameKind::Call, 2 * 255 + 15 + FullPayload, true},
        {ccore::FrameKind::Call, 2 * 255 + 16 + FullPayload, false},
        {ccore::FrameKind::Reply, 5 + FullPayload, true},
        {ccore::FrameKind::Reply, 6 + FullPayload, false},
        {ccore::FrameKind::Event, 8 + FullPayload, true},
        {ccore::FrameKind::Event, 9 + FullPayload, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << ", "
                                        << c.length << " bytes");
        MemoryStream stream;
        WriteHeader(stream, c.kind, c.length);
        ccore::FrameHeader header;
        EXPECT_EQ(ccore::ReadFrameHeader(stream, header), c.accepted);
    }
    MemoryStream stream;
    EXPECT_FALSE(ccore::WriteFrame(stream, ccore::FrameKind::Hello, 0, std::vector<uint8_t>(9)));
}

// A hostile peer, server or client, announces the largest body its frame may carry and sends
// a few bytes of it.
TEST(Frame, ABodyAnnouncedButNotSentCostsNoMoreThanWhatArrived)
{
    struct Case
    {
        const char* name;
        ccore::FrameKind kind;
        uint8_t replyFlag; // for replies: 1 a payload follows, 2 a broken body that is skipped
    };
    const Case cases[] = {
        {"call", ccore::FrameKind::Call, 0},
        {"event", ccore::FrameKind::Event, 0},
        {"reply", ccore::FrameKind::Reply, 1},
        {"broken reply", ccore::FrameKind::Reply, 2},
    };
    const std::vector<uint8_t> sent(1000, 'x');
    constexpr std::size_t AllowedBytes = 1024 * 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StarvingStream stream;
        const uint32_t length = static_cast<uint32_t>(ccore::MaxBodyBytes(c.kind));
        ASSERT_GE(length, FullPayload);
        WriteHeader(stream, c.kind, length);
        if (c.kind == ccore::FrameKind::Reply) {
            const uint8_t head[5] = {0, 0, 0, 0, c.replyFlag};
            ASSERT_TRUE(stream.WriteAll(head, sizeof head));
        }
        ASSERT_TRUE(stream.WriteAll(sent.data(), sent.size()));

        stream.Start();
        ccore::FrameHeader header;
        ASSERT_TRUE(ccore::ReadFrameHeader(stream, header));
        if (c.kind == ccore::FrameKind::Reply) {
            ccore::ReplyBody reply;
            std::vector<uint8_t> scratch;
            EXPECT_FALSE(ccore::ReadReplyBody(stream, header.length, reply, scratch));
            EXPECT_EQ(reply.buffer, nullptr);
        } else {
            ccore::Frame frame;
            EXPECT_FALSE(ccore::ReadFrameBody(stream, header, frame));
            EXPECT_LE(frame.body.capacity(), AllowedBytes);
        }
        ASSERT_TRUE(stream.Starved());
        EXPECT_LE(stream.GrownBytes(), AllowedBytes);
    }
}

} // namespace
