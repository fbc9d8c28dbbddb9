/*
 * Pings an IPv4 host and logs the outcome. SimplePing looks up the address, opens one socket and
 * hands both to PingEach, which sends a request and waits for its reply before going on to the
 * next sequence number, ending at the first failure. The time of sending travels inside the packet
 * and comes back in the echo, so the round trip needs no table of pending requests. The steps
 * return 0 or a code, which SimplePing passes on.
 */
#include "printers/SimplePing.h"

#include "support/ExtensionLog.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

constexpr uint8_t EchoRequest = 8;
constexpr uint8_t EchoReply = 0;
constexpr int ReceiveBufferBytes = 51200;
constexpr std::size_t ReceiveBytes = 2048;

// Offsets inside an echo packet; numbers are in the machine's byte order.
constexpr std::size_t TypeAt = 0;
constexpr std::size_t CodeAt = 1;
constexpr std::size_t ChecksumAt = 2;
constexpr std::size_t IdentifierAt = 4;
constexpr std::size_t SequenceAt = 6;
// The eight bytes of seconds fill offsets 32 to 39 and the four of microseconds 40 to 43, inside
// the 48-byte packet.
constexpr std::size_t SecondsAt = 32;
constexpr std::size_t MicrosecondsAt = 40;

// Closes the descriptor at the end of the scope, whichever way it is left; copying is barred
// because a second copy would close it again.
class SocketCloser
{
public:
    explicit SocketCloser(int socket) : m_socket(socket) {}
    ~SocketCloser() { close(m_socket); }
    SocketCloser(const SocketCloser&) = delete;
    SocketCloser& operator=(const SocketCloser&) = delete;

private:
    int m_socket;
};

// Copies the bytes instead of casting the pointer, so the offset need not suit the alignment of
// Value. The caller makes sure that the bytes exist.
template <typename Value> Value ReadAt(const uint8_t* packet, std::size_t offset)
{
    Value value;
    std::memcpy(&value, packet + offset, sizeof value);
    return value;
}

template <typename Value> void WriteAt(uint8_t* packet, std::size_t offset, Value value)
{
    std::memcpy(packet + offset, &value, sizeof value);
}

std::string AddressText(const sockaddr_in& address)
{
    char text[INET_ADDRSTRLEN] = "?";
    // A sender the kernel did not fill in has family 0 and stays "?".
    if (address.sin_family == AF_INET)
        inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return text;
}

// The time-to-live the kernel attached to a received datagram; -1 when it gave none.
int ReceivedTimeToLive(msghdr& message)
{
    // The kernel attaches this item only because the socket was made with IP_RECVTTL on.
    for (cmsghdr* item = CMSG_FIRSTHDR(&message); item != nullptr;
         item = CMSG_NXTHDR(&message, item)) {
        if (item->cmsg_level == IPPROTO_IP && item->cmsg_type == IP_TTL) {
            int ttl = 0;
            std::memcpy(&ttl, CMSG_DATA(item), sizeof ttl);
            return ttl;
        }
    }
    return -1;
}

// Reads up to offset 43, so the length must have been checked first, as IsOurReply does. Sent at
// 10 s 900000 µs and received at 11 s 100000 µs gives 1000 - 800 = 200 ms: the negative
// microsecond part corrects the seconds. Both times come from the wall clock, so setting the clock
// in between shifts the result.
double MillisecondsSince(const uint8_t* packet)
{
    timeval now{};
    gettimeofday(&now, nullptr);
    const auto seconds = ReadAt<int64_t>(packet, SecondsAt);
    const auto microseconds = ReadAt<int32_t>(packet, MicrosecondsAt);
    return static_cast<double>(now.tv_sec - seconds) * 1000.0 +
           static_cast<double>(now.tv_usec - microseconds) / 1000.0;
}

// Whether the datagram is the echo reply to our request of the sequence number.
bool IsOurReply(const uint8_t* packet, std::size_t length, uint16_t sequence)
{
    // The length is tested first so that a short datagram is not read past its end. The identifier
    // is not compared: on such a socket Linux puts in its own and delivers replies by it.
    return length >= PingPacketBytes && packet[TypeAt] == EchoReply &&
           ReadAt<uint16_t>(packet, SequenceAt) == sequence;
}

struct PingCounts
{
    int32_t transmitted = 0;
    int32_t received = 0;
};

// Sends the requests one at a time and waits for each reply; stops at the first failure.
int32_t PingEach(const char* host, const sockaddr_in& address, int32_t count, int waitSeconds,
                 bool singleReceive, int socket, PingCounts& counts)
{
    for (int32_t sequence = 0; sequence < count; ++sequence) {
        ExtensionLog("*Pinging host %s: icmp_seq=%u\n", host, static_cast<unsigned>(sequence));
        int32_t result = CreateAndSendICMPPacket(address, static_cast<uint16_t>(sequence), socket);
        if (result != 0) {
            ExtensionLog("\nError: Unable to ping host: %s\n", std::strerror(result));
            return result;
        }
        // Counted only after a successful send, so a failed send does not show up as a lost
        // packet.
        ++counts.transmitted;
        bool answered = false;
        result = WaitAndPrintICMPs(socket, waitSeconds, singleReceive,
                                   static_cast<uint16_t>(sequence), &answered);
        if (result != 0) {
            ExtensionLog("\nError: Error waiting for packet response: %s\n", std::strerror(result));
            return result;
        }
        // If the third of five requests gets no reply, the last two are not sent, and the
        // statistics show 3 transmitted, 2 received and 33% loss.
        if (!answered)
            return PingNoResponse;
        ++counts.received;
    }
    return 0;
}

} // namespace

bool ResolveWithHostDatabase(const char* host, in_addr* address)
{
    addrinfo hints{};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    *address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

int32_t SimplePing(const char* host, int32_t count, int32_t waitSeconds, bool singleReceive)
{
    if (host == nullptr || count < 1 || waitSeconds < 1) {
        ExtensionLog("Invalid arguments to SimplePing\n");
        return PingInvalidArguments;
    }
    sockaddr_in address{};
    int32_t result = LookupHostAddress(host, &address);
    if (result != 0) {
        ExtensionLog("Unable to lookup host address.  UNIX Error: %d\n", result);
        return result;
    }
    ExtensionLog("PING %s (%s)\n", host, AddressText(address).c_str());
    int socket = -1;
    result = CreateSocketForCommunicationWithHost(&socket);
    if (result != 0) {
        ExtensionLog("Unable to create socket. UNIX Error: %d\n", result);
        return result;
    }
    // Made only once the descriptor is valid; from here on each return closes it.
    SocketCloser closer(socket);
    PingCounts counts;
    result = PingEach(host, address, count, waitSeconds, singleReceive, socket, counts);
    // The statistics are logged after a failure too. When the very first send fails nothing was
    // transmitted, and the loss is given as 0 instead of dividing by zero.
    const int32_t lost = counts.transmitted - counts.received;
    ExtensionLog("\n--- %s ping statistics ---\n", host);
    ExtensionLog("%d packets transmitted, %d packets received, %.0f%% packet loss\n",
                 counts.transmitted, counts.received,
                 counts.transmitted > 0 ? 100.0 * lost / counts.transmitted : 0.0);
    return result;
}

int32_t LookupHostAddress(const char* host, sockaddr_in* address, const HostResolver& resolve)
{
    if (host == nullptr || address == nullptr)
        return PingInvalidArguments;
    *address = sockaddr_in{};
    address->sin_family = AF_INET;
    if (inet_pton(AF_INET, host, &address->sin_addr) == 1)
        return 0;
    // An empty resolver counts as one that does not know the host.
    return resolve && resolve(host, &address->sin_addr) ? 0 : PingHostUnknown;
}

int32_t CreateSocketForCommunicationWithHost(int* socketOut)
{
    const protoent* protocol = getprotobyname("icmp");
    if (protocol == nullptr)
        return PingNoProtocol;
    const int descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, protocol->p_proto);
    if (descriptor < 0)
        return PingNoSocket;
    const int bufferBytes = ReceiveBufferBytes;
    // The one-second time-out lets WaitAndPrintICMPs look at its clock between receives; without
    // it a silent host would block recvmsg for good.
    const timeval timeout{1, 0};
    const int on = 1;
    if (setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes) != 0 ||
        setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0 ||
        setsockopt(descriptor, IPPROTO_IP, IP_RECVTTL, &on, sizeof on) != 0) {
        // Saved before close, which may overwrite errno.
        const int error = errno;
        close(descriptor);
        return error;
    }
    *socketOut = descriptor;
    return 0;
}

int32_t CreateAndSendICMPPacket(const sockaddr_in& address, uint16_t sequence, int socket)
{
    // Starts as all zeros, so the checksum field counts as zero while the checksum is computed.
    uint8_t packet[PingPacketBytes] = {};
    packet[TypeAt] = EchoRequest;
    packet[CodeAt] = 0;
    WriteAt(packet, IdentifierAt, static_cast<uint16_t>(getpid() & 0xFFFF));
    WriteAt(packet, SequenceAt, sequence);
    timeval now{};
    gettimeofday(&now, nullptr);
    WriteAt(packet, SecondsAt, static_cast<int64_t>(now.tv_sec));
    WriteAt(packet, MicrosecondsAt, static_cast<int32_t>(now.tv_usec));
    // Must come after the other fields are written, since the checksum covers the whole packet.
    WriteAt(packet, ChecksumAt, in_cksum(packet, sizeof packet));
    const ssize_t sent = sendto(socket, packet, sizeof packet, 0,
                                reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (sent == static_cast<ssize_t>(sizeof packet))
        return 0;
    // A short send sets no error, so it is reported as 1.
    return sent < 0 && errno != 0 ? errno : 1;
}

int32_t WaitAndPrintICMPs(int socket, int32_t waitSeconds, bool singleReceive, uint16_t sequence,
                          bool* answered)
{
    if (answered == nullptr)
        return PingInvalidArguments;
    *answered = false;
    const auto start = std::chrono::steady_clock::now();
    // An answer does not end the loop: without singleReceive it runs for the whole wait, which
    // also spaces out the requests. With waitSeconds 2 and a silent host, receives time out after
    // about 1 s and 2 s, and the second one ends it. With singleReceive the first receive ends it,
    // whatever it brought.
    for (;;) {
        uint8_t packet[ReceiveBytes];
        sockaddr_in sender{};
        iovec part{packet, sizeof packet};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
        // Set up anew for each receive, because recvmsg overwrites the name and control lengths
        // with what it delivered.
        msghdr message{};
        message.msg_name = &sender;
        message.msg_namelen = sizeof sender;
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t length = recvmsg(socket, &message, 0);
        // A time-out or an interrupting signal is no failure and goes on to the time check below.
        if (length < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        if (length > 0 && IsOurReply(packet, static_cast<std::size_t>(length), sequence)) {
            *answered = true;
            ExtensionLog("Response from %s: icmp_seq=%u ttl=%d time=%.3f ms\n",
                         AddressText(sender).c_str(), static_cast<unsigned>(sequence),
                         ReceivedTimeToLive(message), MillisecondsSince(packet));
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (singleReceive ||
            std::chrono::duration_cast<std::chrono::seconds>(elapsed).count() >= waitSeconds)
            break;
    }
    // Silence still returns 0; the caller learns of it through answered alone.
    if (!*answered)
        ExtensionLog("No Response From Host\n");
    return 0;
}

uint16_t in_cksum(const void* words, std::size_t length)
{
    const auto* bytes = static_cast<const uint8_t*>(words);
    // Words are added in the machine's byte order; the one's complement sum then comes out in the
    // same order, so the result can be stored without swapping.
    uint64_t sum = 0;
    for (; length > 1; length -= 2, bytes += 2)
        sum += ReadAt<uint16_t>(bytes, 0);
    if (length == 1) {
        const uint8_t last[2] = {bytes[0], 0};
        sum += ReadAt<uint16_t>(last, 0);
    }
    // Adding the carry can produce another one, hence a loop: 0x1FFFF becomes 0x10000, then
    // 0x0001, and the result is 0xFFFE.
    while (sum > 0xFFFF)
        sum = (sum >> 16) + (sum & 0xFFFF);
    return static_cast<uint16_t>(~sum);
}
