#include "SessionDownloadFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace {

constexpr char FolderPrefix[] = "SDMDownloads.";
constexpr std::size_t FolderPrefixLength = sizeof FolderPrefix - 1;
constexpr char FolderTemplate[] = "SDMDownloads.XXXXXX";

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Get() const { return m_fd; }

private:
    const int m_fd;
};

// A name mkdtemp can have made from the template.
bool IsFolderName(const std::string& name)
{
    return name.size() == sizeof FolderTemplate - 1 &&
           name.compare(0, FolderPrefixLength, FolderPrefix) == 0;
}

// A name of the folder's own level: no separator, not "." or "..".
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

const std::string& SessionDownloadFolder::MakeIn(const std::string& base)
{
    if (!m_path.empty())
        return m_path;
    std::string folder = (std::filesystem::path(base) / FolderTemplate).string();
    if (::mkdtemp(folder.data()) == nullptr)
        return m_path;
    struct stat status
    {
    };
    if (::lstat(folder.c_str(), &status) != 0) {
        ::rmdir(folder.c_str());
        return m_path;
    }
    m_device = status.st_dev;
    m_inode = status.st_ino;
    m_fileNames.clear();
    m_path = std::move(folder);
    return m_path;
}

std::string SessionDownloadFolder::FilePath(const std::string& name)
{
    if (m_path.empty() || !IsPlainName(name))
        return {};
    m_fileNames.push_back(name);
    return (std::filesystem::path(m_path) / name).string();
}

bool SessionDownloadFolder::Remove()
{
    if (m_path.empty())
        return true;
    const std::filesystem::path folder(std::exchange(m_path, std::string()));
    const std::vector<std::string> fileNames = std::exchange(m_fileNames, {});
    const std::string name = folder.filename().string();
    if (!IsFolderName(name))
        return false;
    const std::filesystem::path parentPath = folder.has_parent_path() ? folder.parent_path() : ".";
    const Descriptor parent(::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.IsOpen())
        return errno == ENOENT;
    const auto isMade = [this](const struct stat& status) {
        return S_ISDIR(status.st_mode) && status.st_dev == m_device && status.st_ino == m_inode &&
               status.st_uid == ::geteuid();
    };
    {
        // A link in the folder's place is not followed; whatever else stands there is compared
        // with the folder made before anything inside it goes.
        const Descriptor made(
            ::openat(parent.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!made.IsOpen())
            return errno == ENOENT;
        struct stat status
        {
        };
        if (::fstat(made.Get(), &status) != 0 || !isMade(status))
            return false;
        // Without AT_REMOVEDIR a folder in a file's place is refused, never entered.
        for (const std::string& fileName : fileNames)
            ::unlinkat(made.Get(), fileName.c_str(), 0);
    }
    struct stat status
    {
    };
    if (::fstatat(parent.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !isMade(status))
        return false;
    // Only an empty folder goes: anything the session did not make keeps it.
    return ::unlinkat(parent.Get(), name.c_str(), AT_REMOVEDIR) == 0;
}
