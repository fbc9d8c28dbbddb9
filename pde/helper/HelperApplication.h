#pragma once

#include "MessagePort.h"
#include "helper/SharedMemoryList.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// Time as the helper exchange reads and spends it; tests replace both.
struct HelperClock
{
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void(std::chrono::milliseconds)> sleep;
    static HelperClock System();
};

// Sends a message to the named port without awaiting a reply; tests replace it.
using PortSender =
    std::function<MessagePortStatus(const std::string& port, const std::string& data)>;

// Where the start of the helper application stands.
enum class HelperStart
{
    Ready,    // its port is there
    Starting, // launched, still running and within the loading period
    Failed,   // not launched, could not be started, ended, or the loading period passed
};

// The helper application of one pane: the shared block it reads, its process (started with an
// argument vector, never through a shell, ended with the process that started it, and reaped)
// and its message port, named after the block. Owned by the panel; main thread only.
class HelperApplication
{
public:
    static constexpr std::chrono::seconds LoadingPeriod{10};
    // How often the panel looks for the port of a helper that is starting.
    static constexpr std::chrono::milliseconds PortPollInterval{100};
    static constexpr std::chrono::seconds OpenSendTimeout{10};
    static constexpr std::chrono::seconds UnloadTimeout{5};
    static constexpr std::chrono::seconds UnloadRetryDelay{2};
    // The arguments file's name in the printing system's shared temporary folder.
    static constexpr char ArgumentsFileName[] = "LXArgs.txt";
    static constexpr char DefaultArgumentsFile[] = "/tmp/LXArgs.txt";

    // Nothing when the system gives no shared block. The open messages go through send (the
    // message port when empty).
    static std::unique_ptr<HelperApplication> Create(
        HelperClock clock = HelperClock::System(),
        std::filesystem::path argumentsFile = DefaultArgumentsFile, PortSender send = {});
    // Asks a running helper to unload (once more after UnloadRetryDelay when that fails), reaps
    // it, removes the arguments file when it is still ours, and the block with it.
    ~HelperApplication();
    HelperApplication(const HelperApplication&) = delete;
    HelperApplication& operator=(const HelperApplication&) = delete;

    SharedMemoryList& Block() { return *m_block; }
    // The port name: the block id in decimal.
    std::string PortName() const { return std::to_string(m_block->Id()); }

    // The version text and flag of the "*%QnVersion" text: "4.0" gives ("4", 0), else "4.1"
    // ("4.1", 1), else ("3", 0).
    static std::pair<std::string, int> VersionOf(const char* qnVersion);
    // The helper's executable inside the extension folder.
    static std::filesystem::path ExecutablePath(const std::filesystem::path& extension,
                                                const std::string& version);
    // The extension folder's last component up to its first blank, cut to 15 bytes.
    static std::string FolderName(const std::filesystem::path& extension);

    // Starts the helper for the extension folder (LoadHelperModule); false when there is no
    // folder or the program cannot be started. Writes the folder name and bundle version into
    // the block first and the block id into the arguments file after.
    bool Load(const char* extensionPath, const char* qnVersion, const std::string& bundleVersion);
    // Where the helper's start stands, without waiting: the print dialog's thread asks again
    // later (every PortPollInterval) while it is Starting. A helper that has ended without its
    // port, or has no port LoadingPeriod after its launch, has Failed.
    HelperStart CheckRemote();
    // Marks the window open (status -1) and sends the message with its terminating zero.
    MessagePortStatus Open(const std::string& message);

private:
    HelperApplication(std::unique_ptr<SharedMemoryList> block, HelperClock clock,
                      std::filesystem::path argumentsFile, PortSender send);
    bool WriteArgumentsFile() const;
    void RemoveArgumentsFile() const;
    // Whether the launched helper has ended (it is reaped then).
    bool HasEnded();
    // Whether the helper took "jpUnload".
    bool Unload();
    // Waits for the helper to end (a grace period when it was unloaded), else stops it.
    void Reap(bool unloaded);

    std::unique_ptr<SharedMemoryList> m_block;
    HelperClock m_clock;
    std::filesystem::path m_argumentsFile;
    PortSender m_send;
    bool m_argumentsWritten = false;
    bool m_loading = false;
    std::chrono::steady_clock::time_point m_loadingTime;
    pid_t m_pid = -1;
};
