// The loopback server's own resources under many connections: each connection's thread is
// reclaimed when it ends, and a connection for which no thread can be made is refused while the
// server goes on; the port it takes when the system chooses. This program runs nothing else, so
// its address space is the server's.
#include "loopback/LoopbackServer.h"
#include "wire/Frame.h"
#include "wire/Stream.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LOOPBACK_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LOOPBACK_UNDER_SANITIZER 1
#endif
#endif
#ifndef LOOPBACK_UNDER_SANITIZER
#define LOOPBACK_UNDER_SANITIZER 0
#endif

namespace {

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

// Connects, says Hello and reads the answer, then closes. False when the server closed the
// connection instead of answering.
bool ShortConnection(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A server that never answers fails the test instead of hanging it.
    const timeval limit{120, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::unique_ptr<ccore::Stream> stream = ccore::MakePlainStream(fd);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return false;
    ccore::Frame answer;
    return ccore::WriteFrame(*stream, ccore::FrameKind::Hello, 0, ccore::EncodeHello({})) &&
           ccore::ReadFrame(*stream, answer) && answer.kind == ccore::FrameKind::HelloReply;
}

TEST(LoopbackServer, ReclaimsTheThreadOfEachEndedConnection)
{
    // The C library gives a thread that finds every allocation arena taken a new one, 64 MiB of
    // address space each, as many as eight per processor: two keep the measure to the threads.
    mallopt(M_ARENA_MAX, 2);
    loopback::LoopbackServer server;
    ASSERT_TRUE(server.IsListening());
    // The first connections make the allocator's arenas that later threads reuse.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(ShortConnection(server.Port()));
    server.WaitForConnections(0);
    const std::size_t before = AddressSpaceBytes();

    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(ShortConnection(server.Port())) << "connection " << i;
    server.WaitForConnections(0);

    // At most the last ended thread waits for the next connection to join it.
    EXPECT_LE(server.ThreadCount(), 1);
    // Each thread kept would hold its stack (8 MiB): 5000 of them some 40 GB.
    const std::size_t after = AddressSpaceBytes();
    EXPECT_LT(after > before ? after - before : 0, std::size_t{256} << 20);
}

// In a process of its own: an address-space limit leaves no room for a connection thread's
// stack, then the limit is lifted. Exits 0 when the connection under the limit was refused and
// the next one served.
void RefuseWithoutRoomForAThread()
{
    bool refused = false;
    bool servedAfter = false;
    {
        loopback::LoopbackServer server;
        const bool servedBefore = ShortConnection(server.Port());
        server.WaitForConnections(0);
        rlimit unlimited{};
        ::getrlimit(RLIMIT_AS, &unlimited);
        rlimit tight = unlimited;
        tight.rlim_cur = AddressSpaceBytes() + (std::size_t{4} << 20);
        if (servedBefore && ::setrlimit(RLIMIT_AS, &tight) == 0) {
            refused = !ShortConnection(server.Port());
            ::setrlimit(RLIMIT_AS, &unlimited);
            servedAfter = ShortConnection(server.Port());
        }
    }
    std::fprintf(stderr, "refused under the limit: %d, served after it: %d\n", refused,
                 servedAfter);
    _exit(refused && servedAfter ? 0 : 1);
}

TEST(LoopbackServerDeathTest, RefusesAConnectionWhenNoThreadCanBeMade)
{
    if (LOOPBACK_UNDER_SANITIZER)
        GTEST_SKIP() << "a sanitizer's shadow memory does not run under an address-space limit";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RefuseWithoutRoomForAThread(), testing::ExitedWithCode(0), "");
}

} // namespace

// Clients name a server's standard port through CONCORD_PORT, which takes 1 to 55535; the
// system's own choice of a port went up to 60999, so printsimd on port 0 could not be named.
TEST(LoopbackServer, PortZeroIsOneClientsCanNameAsTheStandardPort)
{
    std::vector<std::unique_ptr<loopback::LoopbackServer>> servers;
    for (int i = 0; i < 64; ++i) {
        servers.push_back(std::make_unique<loopback::LoopbackServer>());
        ASSERT_TRUE(servers.back()->IsListening());
        EXPECT_GE(servers.back()->Port(), 1);
        EXPECT_LE(servers.back()->Port(), 55535);
    }
}
