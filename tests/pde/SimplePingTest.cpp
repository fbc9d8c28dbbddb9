/*
 * Tests the checksum, the echo request, the wait for replies, the host lookup and the whole ping
 * run. The packet tests use pairs of UDP sockets on the loopback address: one sends a request or a
 * hand-built reply, the other receives it, so they need no right to open ICMP sockets. EchoReply
 * and the request test rely on the same packet layout, with the sequence number at byte 6 and the
 * send time from byte 32. Only the last test needs a real ICMP socket, and it skips its ping when
 * none can be had.
 */
#include "printers/SimplePing.h"

#include "LogCapture.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

// A UDP socket on 127.0.0.1 with a 1 s receive time-out: it stands in for the ICMP socket, whose
// datagrams carry the ICMP message without IP header in the same way.
class LoopbackSocket
{
public:
    LoopbackSocket()
    {
        m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        m_address.sin_family = AF_INET;
        m_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still zero here, so the kernel picks a free one. getsockname then writes the
        // chosen port back into m_address, which SendTo needs as its destination.
        bind(m_socket, reinterpret_cast<const sockaddr*>(&m_address), sizeof m_address);
        socklen_t length = sizeof m_address;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&m_address), &length);
        const timeval timeout{1, 0};
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        // Asks the kernel to deliver each datagram's TTL as control data; the reply test expects
        // it in the log as "ttl=64".
        const int on = 1;
        setsockopt(m_socket, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
    }
    ~LoopbackSocket() { close(m_socket); }
    // A copy would close the same descriptor a second time.
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    int Descriptor() const { return m_socket; }
    const sockaddr_in& Address() const { return m_address; }

    void SendTo(const LoopbackSocket& to, const std::vector<uint8_t>& bytes) const
    {
        sendto(m_socket, bytes.data(), bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&to.m_address), sizeof to.m_address);
    }

    std::vector<uint8_t> Receive() const
    {
        std::vector<uint8_t> bytes(2048);
        const ssize_t length = recv(m_socket, bytes.data(), bytes.size(), 0);
        // recv gives -1 on a time-out or error, which would become a huge size if cast. It is
        // turned into an empty vector, so a caller sees a wrong size instead of waiting forever.
        bytes.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        return bytes;
    }

private:
    int m_socket = -1;
    sockaddr_in m_address{};
};

// Builds a reply that is zero except for type, sequence number and send time. The sequence is
// copied in host byte order, the order in which the request test reads it back.
std::vector<uint8_t> EchoReply(uint16_t sequence, uint8_t type = 0, std::size_t length = 48)
{
    std::vector<uint8_t> packet(length, 0);
    packet[0] = type;
    std::memcpy(&packet[6], &sequence, sizeof sequence);
    timeval now{};
    gettimeofday(&now, nullptr);
    const auto seconds = static_cast<int64_t>(now.tv_sec);
    const auto microseconds = static_cast<int32_t>(now.tv_usec);
    // The time fields take bytes 32 to 43, so a 40-byte packet has no room for the microseconds;
    // short packets go without any time.
    if (length >= 48) {
        std::memcpy(&packet[32], &seconds, sizeof seconds);
        std::memcpy(&packet[40], &microseconds, sizeof microseconds);
    }
    return packet;
}

// Copies the sum byte by byte from memory, so the expected bytes are the same on little-endian and
// big-endian machines.
std::vector<uint8_t> StoredChecksum(const std::vector<uint8_t>& bytes)
{
    const uint16_t sum = in_cksum(bytes.data(), bytes.size());
    std::vector<uint8_t> stored(2);
    std::memcpy(stored.data(), &sum, sizeof sum);
    return stored;
}

} // namespace

TEST(InternetChecksum, MatchesRfc1071InEitherByteOrder)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> stored; // the checksum as it lands in the packet
    };
    // First case: 0001 + F203 + F4F5 + F6F7 = 2DDF0, the carry folds to DDF2, and the complement
    // is 220D. Third case: FFFF + FFFF + 0001 = 1FFFF folds to 10000, which carries again and
    // folds to 0001, complement FFFE; a single fold would get this wrong.
    const Case cases[] = {
        {"RFC 1071 example", {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}, {0x22, 0x0D}},
        {"odd last byte padded with a following zero", {0xAB}, {0x54, 0xFF}},
        {"carries fold back", {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01}, {0xFF, 0xFE}},
        {"nothing", {}, {0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StoredChecksum(c.bytes), c.stored);
    }
}

TEST(SimplePing, EchoRequestCarriesItsFieldsAndChecksum)
{
    LoopbackSocket sender;
    LoopbackSocket receiver;
    ASSERT_EQ(CreateAndSendICMPPacket(receiver.Address(), 7, sender.Descriptor()), 0);
    const std::vector<uint8_t> packet = receiver.Receive();
    ASSERT_EQ(packet.size(), PingPacketBytes);
    EXPECT_EQ(packet[0], 8) << "echo request";
    EXPECT_EQ(packet[1], 0);
    // Summing a message together with its own correct checksum gives zero, which is how a receiver
    // verifies it.
    EXPECT_EQ(in_cksum(packet.data(), packet.size()), 0) << "its own checksum";
    uint16_t identifier = 0;
    uint16_t sequence = 0;
    int64_t seconds = 0;
    std::memcpy(&identifier, &packet[4], 2);
    std::memcpy(&sequence, &packet[6], 2);
    std::memcpy(&seconds, &packet[32], 8);
    // The identifier field has 16 bits, so just the low half of the process id fits.
    EXPECT_EQ(identifier, getpid() & 0xFFFF);
    EXPECT_EQ(sequence, 7);
    // The clock may pass into another second between sending and this check, hence the tolerance.
    EXPECT_NEAR(static_cast<double>(seconds), static_cast<double>(time(nullptr)), 2.0);
}

TEST(SimplePing, OnlyAnEchoReplyWithOurSequenceCounts)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> datagram;
        bool counted;
    };
    const Case cases[] = {
        {"our reply", EchoReply(3), true},
        {"a foreign sequence number", EchoReply(9), false},
        {"an echo request", EchoReply(3, 8), false},
        {"shorter than a reply", EchoReply(3, 0, 40), false},
    };
    LoopbackSocket sender;
    LoopbackSocket receiver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        sender.SendTo(receiver, c.datagram);
        // Starts as the opposite of the expected result, so the call has to write the flag both
        // for a counted and for a refused datagram.
        bool answered = !c.counted;
        // The return value is 0 even when no reply counted; the outcome is told by the flag and
        // the log alone.
        EXPECT_EQ(WaitAndPrintICMPs(receiver.Descriptor(), 1, /*singleReceive=*/true, 3, &answered),
                  0);
        EXPECT_EQ(answered, c.counted);
        EXPECT_EQ(log.Contains("Response from 127.0.0.1: icmp_seq=3 ttl=64 time="), c.counted)
            << log.Text();
        EXPECT_EQ(log.Contains("No Response From Host"), !c.counted);
    }
}

TEST(SimplePing, WaitsTheWholeTimeEvenWhenTheAnswerComesAtOnce)
{
    LoopbackSocket sender;
    LoopbackSocket receiver;
    LogCapture log;
    // The reply is already queued before the clock starts, so any time measured is spent waiting
    // on after the answer.
    sender.SendTo(receiver, EchoReply(0));
    const auto start = std::chrono::steady_clock::now();
    bool answered = false;
    EXPECT_EQ(WaitAndPrintICMPs(receiver.Descriptor(), 1, /*singleReceive=*/false, 0, &answered),
              0);
    EXPECT_TRUE(answered);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(SimplePing, LooksUpDottedAddressesWithoutTheResolver)
{
    int asked = 0;
    // Stands in for the real resolver and counts its calls, so the cases can show when a lookup
    // consults it.
    const HostResolver resolver = [&](const char* host, in_addr* address) {
        ++asked;
        if (std::strcmp(host, "printer.example") != 0)
            return false;
        return inet_pton(AF_INET, "198.51.100.4", address) == 1;
    };
    struct Case
    {
        const char* host;
        int32_t result;
        const char* address;
        int asked;
    };
    // A dotted address is converted directly and a null host is refused, both with zero calls; the
    // two names cost one call each, whether found or not.
    const Case cases[] = {
        {"192.0.2.7", 0, "192.0.2.7", 0},
        {"printer.example", 0, "198.51.100.4", 1},
        {"unknown.example", PingHostUnknown, nullptr, 1},
        {nullptr, PingInvalidArguments, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host != nullptr ? c.host : "(none)");
        asked = 0;
        sockaddr_in address{};
        EXPECT_EQ(LookupHostAddress(c.host, &address, resolver), c.result);
        EXPECT_EQ(asked, c.asked);
        if (c.address != nullptr) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
            EXPECT_STREQ(text, c.address);
            EXPECT_EQ(address.sin_family, AF_INET);
        }
    }
}

TEST(SimplePing, RefusesMissingHostCountOrWait)
{
    struct Case
    {
        const char* host;
        int32_t count;
        int32_t wait;
    };
    // Each case spoils one argument and leaves the other two valid, so every check is exercised by
    // itself.
    const Case cases[] = {{nullptr, 1, 1}, {"127.0.0.1", 0, 1}, {"127.0.0.1", 1, 0}};
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(SimplePing(c.host, c.count, c.wait, false), PingInvalidArguments);
        EXPECT_EQ(log.Text(), "Invalid arguments to SimplePing\n");
    }
}

TEST(SimplePing, PingsTheLoopbackAddress)
{
    int probe = -1;
    // Finds out whether this process may open the socket at all. If not, SimplePing must report
    // PingNoSocket, and the rest of the test is skipped.
    if (CreateSocketForCommunicationWithHost(&probe) != 0) {
        LogCapture log;
        EXPECT_EQ(SimplePing("127.0.0.1", 1, 1, false), PingNoSocket);
        EXPECT_TRUE(log.Contains("Unable to create socket. UNIX Error: 1")) << log.Text();
        GTEST_SKIP() << "ICMP datagram sockets are not permitted for this group "
                        "(net.ipv4.ping_group_range)";
    }
    close(probe);
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SimplePing("127.0.0.1", 2, 1, /*singleReceive=*/false), 0);
    // Two requests with a wait of one second each take at least two seconds, because singleReceive
    // is false and an early answer does not shorten the wait.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2))
        << "each request spends the whole wait";
    EXPECT_TRUE(log.Contains("PING 127.0.0.1 (127.0.0.1)")) << log.Text();
    EXPECT_TRUE(log.Contains("Response from 127.0.0.1: icmp_seq=1")) << log.Text();
    EXPECT_TRUE(log.Contains("2 packets transmitted, 2 packets received, 0% packet loss"))
        << log.Text();
}
