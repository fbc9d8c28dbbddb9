// Frames as the runtime reads and writes them: a call's fields and payload sent without joining
// them, reply bodies read straight into the caller's buffer, malformed ones dropped without
// losing the place in the stream, and bodies that cost what arrived, not what a peer announced.
#include "wire/Frame.h"
#include "wire/ByteBuffer.h"
#include "wire/FrameReader.h"
#include "wire/WaitLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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
        if (size > Remaining())
            return false;
        std::memcpy(data, m_bytes.data() + m_offset, size);
        m_offset += size;
        return true;
    }
    void Shutdown() override {}
    std::size_t Remaining() const { return m_bytes.size() - m_offset; }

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
        ASSERT_TRUE(ccore::ReadReplyBody(stream, header.length, reply));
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
    EXPECT_FALSE(ccore::ReadReplyBody(stream, 40, reply));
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

// A field of /proc/self/status given in kB ("VmRSS:", "VmHWM:"), in bytes; 0 when unknown.
std::size_t StatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return static_cast<std::size_t>(
                       std::strtoull(line.c_str() + field.size(), nullptr, 10)) *
                   1024;
    }
    return 0;
}

// Starts the process's peak of resident memory afresh from what it holds now; false when the
// system cannot.
bool ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

// A peer that sends its bytes and then nothing: the read that waits for more measures how much
// address space the reader took on since `Start`, and the peak of its resident memory above
// what it held then, then fails as an ended stream.
class StarvingStream : public MemoryStream
{
public:
    // False when the peak of resident memory cannot be started afresh.
    bool Start()
    {
        m_baseline = AddressSpaceBytes();
        m_residentBaseline = StatusBytes("VmRSS:");
        return ResetPeakResident() && m_residentBaseline != 0;
    }
    bool ReadAll(void* data, std::size_t size) override
    {
        if (MemoryStream::ReadAll(data, size))
            return true;
        const std::size_t now = AddressSpaceBytes();
        m_grownBytes = std::max(m_grownBytes, now > m_baseline ? now - m_baseline : 0);
        const std::size_t peak = StatusBytes("VmHWM:");
        m_peakGrownBytes =
            std::max(m_peakGrownBytes, peak > m_residentBaseline ? peak - m_residentBaseline : 0);
        m_starved = true;
        return false;
    }
    bool Starved() const { return m_starved; }
    std::size_t GrownBytes() const { return m_grownBytes; }
    std::size_t PeakGrownBytes() const { return m_peakGrownBytes; }

private:
    std::size_t m_baseline = 0;
    std::size_t m_residentBaseline = 0;
    std::size_t m_grownBytes = 0;
    std::size_t m_peakGrownBytes = 0;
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
            EXPECT_FALSE(ccore::ReadReplyBody(stream, header.length, reply));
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

// A hostile peer announces the largest body its frame may carry and sends 1 MiB of it: while
// the body grows with what arrives, the reader holds about twice that at most, the copies of
// its growth included.
TEST(Frame, ABodyThatGrowsHoldsAtMostAboutTwiceWhatArrived)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer's shadow memory grows with every byte written";
#endif
    const ccore::FrameKind kinds[] = {ccore::FrameKind::Call, ccore::FrameKind::Event,
                                      ccore::FrameKind::Reply};
    constexpr std::size_t SentBytes = 1024 * 1024;
    const std::vector<uint8_t> sent(SentBytes, 'x');
    for (const ccore::FrameKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        StarvingStream stream;
        WriteHeader(stream, kind, static_cast<uint32_t>(ccore::MaxBodyBytes(kind)));
        const bool isReply = kind == ccore::FrameKind::Reply;
        const std::vector<uint8_t> head =
            isReply ? std::vector<uint8_t>{0, 0, 0, 0, 1} : std::vector<uint8_t>();
        ASSERT_TRUE(stream.WriteAll(head.data(), head.size()));
        ASSERT_TRUE(stream.WriteAll(sent.data(), sent.size()));

        ASSERT_TRUE(stream.Start()) << "the peak of resident memory cannot be measured";
        ccore::FrameHeader header;
        ASSERT_TRUE(ccore::ReadFrameHeader(stream, header));
        if (isReply) {
            ccore::ReplyBody reply;
            EXPECT_FALSE(ccore::ReadReplyBody(stream, header.length, reply));
        } else {
            ccore::Frame frame;
            EXPECT_FALSE(ccore::ReadFrameBody(stream, header, frame));
        }
        ASSERT_TRUE(stream.Starved());
        EXPECT_LE(stream.PeakGrownBytes(), 2 * SentBytes);
    }
}

// A peer whose bytes trickle in: it hands over a portion at a time, and then the reader's limit
// runs out.
class TricklingStream : public MemoryStream
{
public:
    explicit TricklingStream(std::size_t portion) : m_portion(portion) {}
    bool ReadWithin(void* data, std::size_t size, std::size_t& read,
                    const ccore::WaitLimit* limit) override
    {
        read = 0;
        if (limit == nullptr || Remaining() == 0)
            return false;
        read = std::min({size, m_portion, Remaining()});
        if (read < size)
            ++m_stops;
        return ReadAll(data, read);
    }
    // The reads that stopped short.
    std::size_t Stops() const { return m_stops; }

private:
    const std::size_t m_portion;
    std::size_t m_stops = 0;
};

// What a frame read brought, as text: its kind and call id, and a reply's status and payload or
// another frame's body.
std::string Described(ccore::FrameReader& reader)
{
    const ccore::FrameHeader& header = reader.Header();
    std::string text =
        std::to_string(static_cast<int>(header.kind)) + " " + std::to_string(header.callId) + ": ";
    if (header.kind != ccore::FrameKind::Reply) {
        const std::vector<uint8_t>& body = reader.LastFrame().body;
        return text + std::string(body.begin(), body.end());
    }
    const ccore::ReplyBody reply = reader.TakeReply();
    text += reply.wellFormed ? "status " + std::to_string(reply.status) : std::string("dropped");
    const uint8_t* payload = nullptr;
    std::size_t size = 0;
    if (ccore::PayloadOf(reply.buffer, &payload, &size))
        text += ", payload " + std::string(reinterpret_cast<const char*>(payload), size);
    std::free(reply.buffer);
    return text;
}

// Frames whose bytes come a portion at a time, each portion ended by the reader's limit: every
// read goes on where the last stopped, in a header, a reply's head, a short or long payload, a
// malformed body being skipped or another frame's body, and the frames come out as the same
// stream read at once gives them.
TEST(FrameReader, GoesOnWhereARunOutLimitStoppedIt)
{
    const std::string longText = LongText();
    const auto writeFrames = [&longText](ccore::Stream& stream) {
        const auto bytes = [](const std::string& text) {
            return std::vector<uint8_t>(text.begin(), text.end());
        };
        const std::vector<uint8_t> data = bytes("event data");
        ccore::WriteReplyFrame(stream, 7, 3, reinterpret_cast<const uint8_t*>(longText.data()),
                               longText.size(), true);
        ccore::WriteFrame(stream, ccore::FrameKind::Event, 0,
                          ccore::EncodeEvent(40, 2, data.data(), data.size()));
        ccore::WriteFrame(stream, ccore::FrameKind::Reply, 8, ReplyHead(2, longText));
        ccore::WriteReplyFrame(stream, 9, 5, nullptr, 0, false);
        ccore::WriteFrame(stream, ccore::FrameKind::Reply, 10, {1, 2, 3});
        ccore::WriteReplyFrame(stream, 11, -2, data.data(), data.size(), true);
        ccore::WriteFrame(stream, ccore::FrameKind::Call, 12, bytes(longText));
    };
    MemoryStream whole;
    writeFrames(whole);
    std::vector<std::string> expected;
    ccore::FrameReader reader;
    while (whole.Remaining() > 0) {
        ASSERT_EQ(reader.Read(whole, nullptr), ccore::ReadOutcome::Done);
        expected.push_back(Described(reader));
    }
    ASSERT_EQ(expected.size(), 7u);

    const ccore::WaitLimit limit(std::nullopt, [] { return true; });
    for (const std::size_t portion :
         {std::size_t(1), std::size_t(7), std::size_t(4096), std::size_t(64 * 1024 + 3)}) {
        SCOPED_TRACE(portion);
        TricklingStream stream(portion);
        writeFrames(stream);
        std::vector<std::string> frames;
        ccore::FrameReader trickled;
        while (stream.Remaining() > 0) {
            const ccore::ReadOutcome outcome = trickled.Read(stream, &limit);
            ASSERT_NE(outcome, ccore::ReadOutcome::Failed);
            if (outcome == ccore::ReadOutcome::Done)
                frames.push_back(Described(trickled));
        }
        EXPECT_EQ(frames, expected);
        EXPECT_GT(stream.Stops(), 0u) << "no read stopped short";
    }
}

} // namespace
