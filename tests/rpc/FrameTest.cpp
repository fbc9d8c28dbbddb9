// Frames as the runtime reads and writes them: a call's fields and payload sent without joining
// them, and reply bodies read straight into the caller's buffer, malformed ones dropped without
// losing the place in the stream.
#include "wire/ByteBuffer.h"
#include "wire/Frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

TEST(Frame, ReadsReplyBodiesIntoTheCallersBufferAndSkipsBrokenOnes)
{
    const std::vector<ReplyCase> cases = {
        {"payload", {0xfe, 0xff, 0xff, 0xff, 1, 'a', 'b', 'c'}, true, -2, true, "abc"},
        {"empty payload", {0, 0, 0, 0, 1}, true, 0, true, ""},
        {"no payload", {5, 0, 0, 0, 0}, true, 5, false, ""},
        {"flag neither 0 nor 1", {0, 0, 0, 0, 2, 'x'}, false, 0, false, ""},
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
    const std::vector<uint8_t> payload = Bytes("request payload");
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

} // namespace
