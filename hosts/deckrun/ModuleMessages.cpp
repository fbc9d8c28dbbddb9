#include "ModuleMessages.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// The module's line, as its loader writes it:
// JPServer <n>: device <d>: the description file "<path>" did not load[: <reason>]
constexpr std::string_view ServerStart = "JPServer ";
constexpr std::string_view DeviceStart = ": device ";
constexpr std::string_view FileStart = ": the description file \"";
constexpr std::string_view FileEnd = "\" did not load";
// The module reads no larger description file.
constexpr off_t MaxDescriptionBytes = 64L * 1024 * 1024;
// The lines noted are short; a longer one is kept only this far.
constexpr std::size_t MaxLineBytes = 64 * 1024;

void WriteAll(int fd, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = write(fd, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

void CloseIfOpen(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// What deckrun finds wrong with a description file; empty when nothing.
std::string DescriptionFileProblem(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return "is missing or not a regular file";
    if (!std::ifstream(path, std::ios::binary).good())
        return "is not readable";
    if (status.st_size == 0)
        return "is empty";
    if (status.st_size > MaxDescriptionBytes)
        return "is larger than 64 MiB, the most the module reads";
    return {};
}

} // namespace

ModuleMessages::ModuleMessages()
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return;
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return;
    }
    m_pipe = pipeEnds[0];
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    std::fflush(stderr);
    m_standardError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const bool replaced = m_standardError >= 0 && dup2(pipeEnds[1], STDERR_FILENO) >= 0;
    close(pipeEnds[1]);
    if (replaced) {
        try {
            m_reader = std::thread(&ModuleMessages::Read, this);
            return;
        } catch (const std::system_error&) {
            dup2(m_standardError, STDERR_FILENO);
        }
    }
    for (int* fd : {&m_pipe, &m_wakeRead, &m_wakeWrite, &m_standardError})
        CloseIfOpen(*fd);
}

ModuleMessages::~ModuleMessages()
{
    End();
}

void ModuleMessages::End()
{
    if (!m_reader.joinable())
        return;
    std::cerr.flush();
    std::fflush(stderr);
    // From here on only a process started meanwhile may still hold the pipe: the reader stops
    // once the pipe holds nothing more, rather than wait for its end.
    dup2(m_standardError, STDERR_FILENO);
    const char stop = 1;
    WriteAll(m_wakeWrite, &stop, 1);
    m_reader.join();
    for (int* fd : {&m_pipe, &m_wakeRead, &m_wakeWrite, &m_standardError})
        CloseIfOpen(*fd);
}

void ModuleMessages::Read()
{
    char buffer[4096];
    for (;;) {
        pollfd waits[] = {{m_pipe, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if ((waits[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t got = read(m_pipe, buffer, sizeof buffer);
            if (got > 0) {
                Take(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            break; // nobody writes any more
        }
        if (waits[1].revents != 0)
            break; // standard error is back and the pipe holds nothing more
    }
    if (!m_line.empty())
        Note(m_line);
}

void ModuleMessages::Take(const char* bytes, std::size_t count)
{
    WriteAll(m_standardError, bytes, count);
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] != '\n') {
            if (m_line.size() < MaxLineBytes)
                m_line.push_back(bytes[i]);
            continue;
        }
        Note(m_line);
        m_line.clear();
    }
}

void ModuleMessages::Note(const std::string& line)
{
    if (line.rfind(ServerStart, 0) != 0)
        return;
    const std::size_t device = line.find(DeviceStart);
    const std::size_t file = line.find(FileStart);
    const std::size_t fileEnd = line.rfind(FileEnd);
    if (device == std::string::npos || file == std::string::npos ||
        fileEnd == std::string::npos || file < device || fileEnd < file + FileStart.size())
        return;
    const char* number = line.c_str() + device + DeviceStart.size();
    char* numberEnd = nullptr;
    const unsigned long index = std::strtoul(number, &numberEnd, 10);
    if (numberEnd == number || *numberEnd != ':')
        return;
    const std::string path = line.substr(file + FileStart.size(), fileEnd - file - FileStart.size());
    // Looked at now: a downloaded file may be gone once the road ends.
    const std::string problem = DescriptionFileProblem(path);
    const std::string said = problem.empty() ? line.substr(fileEnd + 2) : problem;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unloaded[index] = "device " + std::to_string(index) + ": the description file " + path +
                        " " + said;
}

std::vector<std::string> ModuleMessages::UnloadedFiles() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> lines;
    for (const auto& [device, line] : m_unloaded)
        lines.push_back(line);
    return lines;
}
