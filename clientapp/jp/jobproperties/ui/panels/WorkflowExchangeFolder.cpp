/*
 * Turns workflow stems into file paths inside one folder and does the file work on them. Open
 * chooses, creates and checks the folder before it builds an object. XmlPath and OutPath put each
 * stem through FileStem, and the remaining methods get their paths from these two.
 */
#include "WorkflowExchangeFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr mode_t OwnerOnly = 0700;

bool NeedsEscape(unsigned char byte)
{
    // The escape character is escaped too, which keeps names distinct: "/" becomes "%2F", while a
    // literal "%2F" becomes "%252F".
    return byte == '/' || byte == '.' || byte == '%' || byte < 0x20 || byte == 0x7f;
}

std::string BaseFolder(const std::string& dataFolder)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset, empty or relative value falls through to the data folder.
    if (runtime != nullptr && runtime[0] == '/')
        return std::string(runtime) + "/propdeck-workflow";
    return dataFolder + "/Workflow";
}

bool IsPrivateFolderOfOurs(const std::string& path)
{
    struct stat status
    {
    };
    // lstat looks at the entry itself, so a link to a folder fails the directory test.
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::optional<WorkflowExchangeFolder> WorkflowExchangeFolder::Open(const std::string& dataFolder)
{
    const std::string path = BaseFolder(dataFolder);
    (void)mkdir(path.c_str(), OwnerOnly); // an existing folder is checked below
    if (!IsPrivateFolderOfOurs(path))
        return std::nullopt;
    return WorkflowExchangeFolder(path);
}

std::string WorkflowExchangeFolder::FileStem(const std::string& stem)
{
    std::string name;
    name.reserve(stem.size());
    for (const char c : stem) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control byte;
        // the cast keeps such bytes unescaped.
        const auto byte = static_cast<unsigned char>(c);
        if (!NeedsEscape(byte)) {
            name.push_back(c);
            continue;
        }
        // Room for "%", two hex digits and the terminator.
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
        name += escaped;
    }
    return name;
}

std::string WorkflowExchangeFolder::XmlPath(const std::string& stem) const
{
    return m_path + "/" + FileStem(stem) + ".xml";
}

std::string WorkflowExchangeFolder::OutPath(const std::string& stem) const
{
    return m_path + "/" + FileStem(stem) + ".out";
}

bool WorkflowExchangeFolder::HasXml(const std::string& stem) const
{
    // O_NONBLOCK keeps the call from waiting on a named pipe. The type is then read from the
    // opened descriptor, so a pipe or a folder does not count as a file.
    const int file = open(XmlPath(stem).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (file < 0)
        return false;
    struct stat status
    {
    };
    const bool isFile = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    close(file);
    return isFile;
}

void WorkflowExchangeFolder::RemoveXml(const std::string& stem) const
{
    (void)unlink(XmlPath(stem).c_str()); // removes a link itself, never its target
}

bool WorkflowExchangeFolder::MoveOutToXml(const std::string& stem) const
{
    // rename replaces an existing ".xml" file in one step, and a failed call leaves that file in
    // place.
    return rename(OutPath(stem).c_str(), XmlPath(stem).c_str()) == 0;
}
