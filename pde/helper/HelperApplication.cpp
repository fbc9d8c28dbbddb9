/*
 * Runs a companion program as a child process and talks to it over a message port named after the
 * id of a shared block. Load fills in its part of the block, starts the child and records its id;
 * CheckRemote is then asked repeatedly until the port exists, and Open sends the request. These
 * steps share the block, the loading flag with its start time, and m_pid. Load and the destructor
 * both go through Reap before they let go of a child.
 */
#include "helper/HelperApplication.h"

#include "support/ExtensionLog.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t MaxFolderNameBytes = SharedBlock::FolderBytes - 1;
constexpr char UnloadMessage[] = "jpUnload";
// How long a helper that was asked to unload gets to end before it is stopped.
constexpr std::chrono::seconds ExitGrace{5};
constexpr std::chrono::milliseconds ExitPollInterval{10};

bool IsOurRegularFile(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_uid == geteuid();
}

// Starts the program with the argument vector, tied to this process: the kernel sends it
// SIGTERM when the thread that started it ends, so a print host that is killed takes its helper
// along (the block it attached is then freed). Called on the main thread, whose end is the
// process's. The child's id, or -1 with the errno in error (exec failures included: they come
// back through a pipe that closes on a successful exec).
pid_t StartTiedToThisProcess(const char* program, char* const argv[], int& error)
{
    // pipe2 sets close-on-exec in one step. Otherwise another thread's fork and exec could inherit
    // the write end, and the read below would not see the pipe end until that program closed it.
    int channel[2] = {-1, -1};
    if (pipe2(channel, O_CLOEXEC) != 0) {
        error = errno;
        return -1;
    }
    const pid_t parent = getpid();
    const pid_t child = fork();
    const int forkError = errno;
    if (child == 0) {
        // Only async-signal-safe calls from here to exec: the print dialog has other threads. A
        // parent that ended before prctl took effect is no longer the parent, and nobody waits.
        close(channel[0]);
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) == 0) {
            if (getppid() != parent)
                _exit(127);
            execve(program, argv, environ);
        }
        const int failure = errno;
        // Unreported, the parent reads the end of the pipe and finds the child ended.
        const ssize_t reported = write(channel[1], &failure, sizeof failure);
        static_cast<void>(reported);
        _exit(127);
    }
    // The parent's own write end must be closed first, or the read would never meet the end of the
    // pipe after a successful exec.
    close(channel[1]);
    if (child < 0) {
        error = forkError;
        close(channel[0]);
        return -1;
    }
    int failure = 0;
    ssize_t got = 0;
    do
        got = read(channel[0], &failure, sizeof failure);
    while (got < 0 && errno == EINTR);
    close(channel[0]);
    // An int is small enough for an atomic pipe write, so it arrives whole or not at all. Nothing
    // read means that exec closed the pipe or that the child ended unreported; in the second case
    // the id is still returned and HasEnded finds out later.
    if (got != static_cast<ssize_t>(sizeof failure))
        return child;
    waitpid(child, nullptr, 0);
    error = failure;
    return -1;
}

} // namespace

HelperClock HelperClock::System()
{
    return {[] { return std::chrono::steady_clock::now(); },
            [](std::chrono::milliseconds delay) { std::this_thread::sleep_for(delay); }};
}

std::unique_ptr<HelperApplication> HelperApplication::Create(HelperClock clock,
                                                             std::filesystem::path argumentsFile,
                                                             PortSender send)
{
    std::unique_ptr<SharedMemoryList> block = SharedMemoryList::Create();
    if (!block)
        return nullptr;
    if (!send)
        send = [](const std::string& port, const std::string& data) {
            return SendPortMessage(port, 0, data, OpenSendTimeout, std::nullopt, nullptr);
        };
    return std::unique_ptr<HelperApplication>(new HelperApplication(
        std::move(block), std::move(clock), std::move(argumentsFile), std::move(send)));
}

HelperApplication::HelperApplication(std::unique_ptr<SharedMemoryList> block, HelperClock clock,
                                     std::filesystem::path argumentsFile, PortSender send)
    : m_block(std::move(block)), m_clock(std::move(clock)),
      m_argumentsFile(std::move(argumentsFile)), m_send(std::move(send))
{
}

// Unload runs first, as Reap's argument, and its answer decides how long Reap waits. The block is
// a member and so is released after this body, when the helper has been reaped.
HelperApplication::~HelperApplication()
{
    RemoveArgumentsFile();
    Reap(Unload());
}

// Looks for the text anywhere and tests "4.0" first, so "14.0" also gives ("4", 0) and "4.10"
// gives ("4.1", 1). Null counts as empty text and gives ("3", 0).
std::pair<std::string, int> HelperApplication::VersionOf(const char* qnVersion)
{
    const std::string text = qnVersion != nullptr ? qnVersion : "";
    if (text.find("4.0") != std::string::npos)
        return {"4", 0};
    if (text.find("4.1") != std::string::npos)
        return {"4.1", 1};
    return {"3", 0};
}

std::filesystem::path HelperApplication::ExecutablePath(const std::filesystem::path& extension,
                                                        const std::string& version)
{
    const std::string name = "Quarn LX" + version + "toJP";
    return extension / "Contents" / (name + ".app") / "Contents" / "MacOS" / name;
}

std::string HelperApplication::FolderName(const std::filesystem::path& extension)
{
    std::string name = extension.filename().string();
    // A path with a trailing slash has an empty filename(), so the name is taken from its parent
    // path.
    if (name.empty())
        name = extension.parent_path().filename().string();
    name = name.substr(0, name.find(' '));
    // The loop moves the cut back off UTF-8 continuation bytes so that no character is split. With
    // a limit of 15 and a two-byte character at indexes 14 and 15, name[15] is a continuation
    // byte, so the cut becomes 14 and the whole character is dropped.
    std::size_t cut = std::min(name.size(), MaxFolderNameBytes);
    while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut);
}

bool HelperApplication::Load(const char* extensionPath, const char* qnVersion,
                             const std::string& bundleVersion)
{
    m_loading = true;
    m_loadingTime = m_clock.now();
    if (extensionPath == nullptr || extensionPath[0] == '\0') {
        m_loading = false;
        return false;
    }
    const auto [version, flag] = VersionOf(qnVersion);
    m_block->SetField(SharedBlock::FolderOffset, SharedBlock::FolderBytes,
                      FolderName(extensionPath));
    m_block->SetField(SharedBlock::VersionOffset, SharedBlock::VersionBytes, bundleVersion);
    const std::string program = ExecutablePath(extensionPath, version).string();
    const std::string id = std::to_string(m_block->Id());
    const std::string flagText = std::to_string(flag);
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(id.c_str()),
                               const_cast<char*>(flagText.c_str()), nullptr};
    // Only one child is tracked, so an earlier one is stopped and reaped before its id is
    // overwritten.
    Reap(/*unloaded=*/false);
    int failed = 0;
    const pid_t pid = StartTiedToThisProcess(program.c_str(), argv.data(), failed);
    if (pid < 0) {
        ExtensionLog("The helper application %s could not be started: %s\n", program.c_str(),
                     std::strerror(failed));
        m_loading = false;
        return false;
    }
    m_pid = pid;
    // A failed write does not fail the start, since the helper also gets the block id as its first
    // argument. It only keeps RemoveArgumentsFile from deleting the file.
    m_argumentsWritten = WriteArgumentsFile();
    return true;
}

bool HelperApplication::WriteArgumentsFile() const
{
    // Opened without O_TRUNC: an existing file may belong to someone else, so it is emptied only
    // after the open descriptor has been checked. fchmod is needed too, because the mode given to
    // open applies only to a file it creates.
    const int descriptor =
        open(m_argumentsFile.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    struct stat status
    {
    };
    const std::string text = std::to_string(m_block->Id()) + "\n";
    const bool written = fstat(descriptor, &status) == 0 && IsOurRegularFile(status) &&
                         fchmod(descriptor, 0600) == 0 && ftruncate(descriptor, 0) == 0 &&
                         write(descriptor, text.data(), text.size()) ==
                             static_cast<ssize_t>(text.size());
    close(descriptor);
    if (!written)
        ExtensionLog("%s is not a file of ours; the block id is not written there\n",
                     m_argumentsFile.c_str());
    return written;
}

void HelperApplication::RemoveArgumentsFile() const
{
    struct stat status
    {
    };
    if (m_argumentsWritten && lstat(m_argumentsFile.c_str(), &status) == 0 &&
        IsOurRegularFile(status))
        unlink(m_argumentsFile.c_str());
}

// The port is tested first, so a helper that has one is Ready however long it took. After that
// m_loading is false, and a port that disappears later gives Failed, on which LaunchJobProperties
// loads again. Exactly 10 s after the start still counts as Starting; only more than that fails.
HelperStart HelperApplication::CheckRemote()
{
    if (RemotePortExists(PortName())) {
        m_loading = false;
        return HelperStart::Ready;
    }
    if (!m_loading)
        return HelperStart::Failed;
    if (HasEnded()) {
        ExtensionLog("The helper application ended before its port was up\n");
        m_loading = false;
        return HelperStart::Failed;
    }
    if (m_clock.now() - m_loadingTime > LoadingPeriod) {
        ExtensionLog("The helper application made no port within %lld s\n",
                     static_cast<long long>(LoadingPeriod.count()));
        m_loading = false;
        return HelperStart::Failed;
    }
    return HelperStart::Starting;
}

bool HelperApplication::HasEnded()
{
    if (m_pid <= 0)
        return true;
    // waitpid gives 0 while the child runs. Once the child is reaped the system may reuse its id,
    // so m_pid is cleared and Reap cannot signal an unrelated process.
    if (waitpid(m_pid, nullptr, WNOHANG) != m_pid)
        return false;
    m_pid = -1;
    return true;
}

MessagePortStatus HelperApplication::Open(const std::string& message)
{
    // Written before the message goes: an answer that comes at once must not be overwritten.
    m_block->SetStatus(-1);
    return m_send(PortName(), std::string(message.c_str(), message.size() + 1));
}

bool HelperApplication::Unload()
{
    const std::string name = PortName();
    if (!RemotePortExists(name))
        return false;
    const std::string message(UnloadMessage, sizeof UnloadMessage);
    std::string reply;
    if (SendPortMessage(name, 0, message, UnloadTimeout, UnloadTimeout, &reply) ==
        MessagePortStatus::Ok)
        return true;
    m_clock.sleep(UnloadRetryDelay);
    return SendPortMessage(name, 0, message, UnloadTimeout, UnloadTimeout, &reply) ==
           MessagePortStatus::Ok;
}

void HelperApplication::Reap(bool unloaded)
{
    if (m_pid <= 0)
        return;
    // A helper that did not take "jpUnload" (or has no port yet) is stopped at once.
    const auto deadline = m_clock.now() + (unloaded ? ExitGrace : std::chrono::seconds{0});
    // A reaped child or an error ends the loop. Without an unload the deadline is already reached
    // on the first pass, so SIGTERM follows without a sleep; otherwise the child is polled every
    // 10 ms for up to 5 s.
    while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
        if (m_clock.now() >= deadline) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            break;
        }
        m_clock.sleep(ExitPollInterval);
    }
    m_pid = -1;
}
