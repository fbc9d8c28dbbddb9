/*
 * Checks named message ports that run over Unix sockets: creating them, asking whether they exist,
 * sending with time limits, and turning away other users and unfit folders. Each test first points
 * the environment at a temporary folder of its own, because the ports' folder is derived from
 * XDG_RUNTIME_DIR or, without it, from TMPDIR. That folder object is declared ahead of the ports
 * so that it is destroyed after them. Status variables start with a value other than the expected
 * one, which proves that the call has set them.
 */
#include "MessagePort.h"

#include "EnvironmentVariable.h"
#include "TempFolder.h"

#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Ports in a runtime folder of the test's own.
struct PortFolder
{
    // Ports refuse a folder that is open to others, so the mode is narrowed to the owner alone.
    PortFolder() { chmod(runtime.Path().c_str(), 0700); }
    // Has to stand before runtimeDir, whose initializer reads its path.
    TempFolder runtime;
    EnvironmentVariable runtimeDir{"XDG_RUNTIME_DIR", runtime.Path().string()};
};

// Takes the place of the real lookup of a peer's user and reports one that differs from the
// current user, so a test needs no second account.
std::optional<uid_t> ForeignUser(int)
{
    return geteuid() + 1;
}

// The handler answers with the id and the data joined by a colon, so a reply shows that both
// arrived. The lookup parameter lets a test change whom the port takes its peers to be.
std::unique_ptr<LocalMessagePort> Echo(const std::string& name,
                                       PeerUserLookup peerUser = PeerUserId)
{
    MessagePortStatus status = MessagePortStatus::Failed;
    auto port = LocalMessagePort::Create(
        name, [](int32_t id, const std::string& data) -> std::optional<std::string> {
            return std::to_string(id) + ":" + data;
        },
        status, std::move(peerUser));
    EXPECT_EQ(status, MessagePortStatus::Ok);
    return port;
}

} // namespace

TEST(MessagePort, AMessageIsAnsweredOnThePortsThread)
{
    PortFolder folder;
    std::unique_ptr<LocalMessagePort> port = Echo("1234");
    ASSERT_TRUE(port);
    EXPECT_TRUE(RemotePortExists("1234"));
    EXPECT_EQ(port->Path(), folder.runtime.Path() / "quarn-msgport" / "1234");
    std::string reply;
    // The length of 9 includes the closing zero byte of "jpUnload". It comes back after the 10
    // characters of "7:jpUnload", which shows that data is carried by length and not cut at a
    // zero.
    EXPECT_EQ(SendPortMessage("1234", 7, std::string("jpUnload", 9), 1s, 5s, &reply),
              MessagePortStatus::Ok);
    EXPECT_EQ(reply, std::string("7:jpUnload", 10) + '\0');
    // Destroying the port withdraws its name, so the next message finds no port.
    port.reset();
    EXPECT_FALSE(RemotePortExists("1234"));
    EXPECT_EQ(SendPortMessage("1234", 0, "x", 1s, std::nullopt, nullptr),
              MessagePortStatus::NoPort);
}

TEST(MessagePort, ALiveNameIsKeptAndAStaleSocketFileReplaced)
{
    PortFolder folder;
    std::unique_ptr<LocalMessagePort> port = Echo("live");
    MessagePortStatus status = MessagePortStatus::Ok;
    EXPECT_FALSE(LocalMessagePort::Create(
        "live", [](int32_t, const std::string&) { return std::nullopt; }, status));
    EXPECT_EQ(status, MessagePortStatus::Exists);

    // A socket bound and closed leaves its file behind with nobody listening.
    const std::filesystem::path stale = folder.runtime.Path() / "quarn-msgport" / "stale";
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, stale.c_str());
    // The folder for this file exists because the port "live" made it and is still alive.
    ASSERT_EQ(bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(socket);
    EXPECT_FALSE(RemotePortExists("stale"));
    EXPECT_TRUE(Echo("stale"));
}

TEST(MessagePort, AReplyThatDoesNotComeTimesOut)
{
    PortFolder folder;
    // The handler uses these by reference on the port's thread, so they are declared before the
    // port and outlive it.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    MessagePortStatus status = MessagePortStatus::Failed;
    std::unique_ptr<LocalMessagePort> port = LocalMessagePort::Create(
        "slow",
        [&](int32_t, const std::string&) -> std::optional<std::string> {
            std::unique_lock<std::mutex> lock(mutex);
            released.wait(lock, [&] { return release; });
            return std::string("late");
        },
        status);
    ASSERT_TRUE(port);
    std::string reply;
    // The port is reached well within the first limit, but the handler is still waiting when the
    // 50 ms for the reply run out.
    EXPECT_EQ(SendPortMessage("slow", 0, "x", 1s, 50ms, &reply), MessagePortStatus::Timeout);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Lets the handler return, as it would otherwise wait for good. The flag is set under the
        // mutex, so the wake-up cannot slip in between the handler's check and its wait.
        release = true;
    }
    released.notify_all();
}

TEST(MessagePort, PeersOfAnotherUserAreNeitherServedNorAnswered)
{
    PortFolder folder;
    int handled = 0;
    MessagePortStatus status = MessagePortStatus::Failed;
    std::unique_ptr<LocalMessagePort> guarded = LocalMessagePort::Create(
        "guarded",
        [&](int32_t, const std::string&) -> std::optional<std::string> {
            ++handled;
            return std::string("served");
        },
        status, ForeignUser);
    ASSERT_TRUE(guarded);
    std::string reply;
    // The port takes the sender for another user and drops it without calling the handler. The
    // sender learns only that the exchange failed.
    EXPECT_EQ(SendPortMessage("guarded", 0, "x", 1s, 1s, &reply), MessagePortStatus::Failed);
    // Ends the port before the count is read, since the handler would change it on another thread
    // without a lock.
    guarded.reset();
    EXPECT_EQ(handled, 0);

    std::unique_ptr<LocalMessagePort> port = Echo("mine");
    // Now the check is on the sender's side: the port itself accepts the user, but the sender does
    // not accept the port's owner and says so with a status of its own.
    EXPECT_FALSE(RemotePortExists("mine", ForeignUser));
    EXPECT_EQ(SendPortMessage("mine", 0, "x", 1s, 1s, &reply, ForeignUser),
              MessagePortStatus::ForeignPeer);
}

TEST(MessagePort, AFolderOpenToOthersOrANameWithASlashIsRefused)
{
    PortFolder folder;
    const std::filesystem::path ports = folder.runtime.Path() / "quarn-msgport";
    ASSERT_EQ(mkdir(ports.c_str(), 0755), 0);
    // The umask can take bits away from the mode given to mkdir, so the mode is set again to be
    // exactly 0755.
    chmod(ports.c_str(), 0755);
    EXPECT_FALSE(MessagePortFolder());
    MessagePortStatus status = MessagePortStatus::Ok;
    EXPECT_FALSE(LocalMessagePort::Create(
        "open", [](int32_t, const std::string&) { return std::nullopt; }, status));
    // Makes the folder acceptable again, so that the next refusal can only come from the slash in
    // the name.
    chmod(ports.c_str(), 0700);
    EXPECT_FALSE(LocalMessagePort::Create(
        "../escape", [](int32_t, const std::string&) { return std::nullopt; }, status));
    EXPECT_EQ(status, MessagePortStatus::BadName);
}

namespace {

// Ports in the system's temporary folder, as without XDG_RUNTIME_DIR: a folder of the test's own.
struct TemporaryPortFolder
{
    std::filesystem::path Ports() const
    {
        return temporary.Path() / ("quarn-msgport-" + std::to_string(geteuid()));
    }
    TempFolder temporary;
    // Without a value the variable is unset, which sends the ports to the temporary folder.
    EnvironmentVariable runtimeDir{"XDG_RUNTIME_DIR", std::nullopt};
    EnvironmentVariable temporaryDir{"TMPDIR", temporary.Path().string()};
};

} // namespace

// Every sender used to make the ports' folder, and nobody removed it: a print host left an empty
// "quarn-msgport-<uid>" in the temporary folder after each run.
TEST(MessagePort, OnlyAPortMakesItsFolderAndThePortThatMadeItRemovesIt)
{
    TemporaryPortFolder folder;
    // Neither asking for a port nor sending to one may create the folder.
    EXPECT_FALSE(RemotePortExists("1234"));
    EXPECT_EQ(SendPortMessage("1234", 0, "x", 1s, std::nullopt, nullptr),
              MessagePortStatus::NoPort);
    EXPECT_FALSE(std::filesystem::exists(folder.Ports()));

    std::unique_ptr<LocalMessagePort> first = Echo("first");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Path(), folder.Ports() / "first");
    // The second port finds the folder already made, so its end leaves the folder standing for the
    // first.
    Echo("second").reset();
    EXPECT_TRUE(std::filesystem::is_directory(folder.Ports())) << "the first port made it";
    first.reset();
    EXPECT_FALSE(std::filesystem::exists(folder.Ports()));

    // A folder that was there before the port stays after it.
    ASSERT_EQ(mkdir(folder.Ports().c_str(), 0700), 0);
    // This port did not make the folder, so it removes only its own socket file and leaves the
    // folder empty.
    Echo("third").reset();
    EXPECT_TRUE(std::filesystem::is_directory(folder.Ports()));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Ports()));
}

// A temporary folder that is not a folder used to throw out of every sender, and so end a print
// host whose pane asked for its helper as it went.
TEST(MessagePort, AnUnusableTemporaryFolderGivesNoPortAndThrowsNothing)
{
    TempFolder temporary;
    // TMPDIR names an ordinary file here, so no folder can be made below it.
    const std::filesystem::path notAFolder = temporary.Write("file", "x");
    EnvironmentVariable runtimeDir{"XDG_RUNTIME_DIR", std::nullopt};
    EnvironmentVariable temporaryDir{"TMPDIR", notAFolder.string()};
    EXPECT_FALSE(MessagePortFolder());
    EXPECT_FALSE(RemotePortExists("1234"));
    // The status is Failed and not NoPort, which is kept for a usable place where nobody listens
    // under the name.
    EXPECT_EQ(SendPortMessage("1234", 0, "x", 1s, std::nullopt, nullptr),
              MessagePortStatus::Failed);
    MessagePortStatus status = MessagePortStatus::Ok;
    EXPECT_FALSE(LocalMessagePort::Create(
        "1234", [](int32_t, const std::string&) { return std::nullopt; }, status));
    EXPECT_EQ(status, MessagePortStatus::Failed);
}
