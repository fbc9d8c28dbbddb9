#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include <netinet/in.h>

// An ICMP echo ("ping") of a printer address, on an ICMP datagram socket: the kernel must allow
// the process's group (net.ipv4.ping_group_range), otherwise the socket cannot be made and the
// ping fails with PingNoSocket. What it reports goes to the extension's log.

// Result codes besides 0 and the system's errors.
constexpr int32_t PingInvalidArguments = 22;
constexpr int32_t PingNoProtocol = 46; // the protocol database has no "icmp"
constexpr int32_t PingNoResponse = 64; // a request got no echo reply
constexpr int32_t PingHostUnknown = 65;
constexpr int32_t PingNoSocket = 1;

// Bytes of an echo request and of the reply that counts.
constexpr std::size_t PingPacketBytes = 48;

// Turns a host name into an IPv4 address; false when it names none.
using HostResolver = std::function<bool(const char* host, in_addr* address)>;
// The host database (getaddrinfo).
bool ResolveWithHostDatabase(const char* host, in_addr* address);

// Sends count echo requests to the host, one at a time, each followed by a wait of waitSeconds
// for its reply (the whole wait, unless singleReceive stops it after one receive). 0 when every
// request was answered; PingInvalidArguments, the look-up's or socket's code, PingNoResponse,
// or the system error of a failed send or receive.
int32_t SimplePing(const char* host, int32_t count, int32_t waitSeconds, bool singleReceive);

// The host's IPv4 address: dotted decimal as it stands (the resolver is not asked), any other
// name through the resolver. 0, PingInvalidArguments (no host or output) or PingHostUnknown.
int32_t LookupHostAddress(const char* host, sockaddr_in* address,
                          const HostResolver& resolve = ResolveWithHostDatabase);

// An ICMP datagram socket with a 51,200-byte receive buffer, a 1 s receive time-out and the
// received time-to-live reported. 0, PingNoProtocol, PingNoSocket or the system error of an
// option. The caller closes the socket.
int32_t CreateSocketForCommunicationWithHost(int* socketOut);

// Sends one echo request with the sequence number to the address. 0, or the system error (1
// when the system gives none).
int32_t CreateAndSendICMPPacket(const sockaddr_in& address, uint16_t sequence, int socket);

// Receives for waitSeconds whole seconds (or one receive with singleReceive); an echo reply
// carrying the sequence number counts as the answer and is reported with its time-to-live and
// round-trip time. 0, PingInvalidArguments (no output), or the system error of a receive.
int32_t WaitAndPrintICMPs(int socket, int32_t waitSeconds, bool singleReceive, uint16_t sequence,
                          bool* answered);

// The RFC 1071 Internet checksum of length bytes; an odd last byte counts as a 16-bit word
// whose other byte, following it in memory, is zero.
uint16_t in_cksum(const void* words, std::size_t length);
