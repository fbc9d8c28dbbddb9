#include "FileRef.h"

#include <sys/stat.h>

#include <system_error>
#include <utility>

FileRef::FileRef(std::filesystem::path path, uint64_t device, uint64_t inode)
    : m_path(std::move(path)), m_device(device), m_inode(inode)
{
}

std::optional<FileRef> FileRef::FromPath(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    if (error || absolute.empty())
        return std::nullopt;
    if (absolute.filename().empty() && absolute.has_relative_path())
        absolute = absolute.parent_path();  // "dir/" names the folder itself
    struct stat info;
    if (stat(absolute.c_str(), &info) != 0)
        return std::nullopt;
    return FileRef(std::move(absolute), static_cast<uint64_t>(info.st_dev),
                   static_cast<uint64_t>(info.st_ino));
}

bool FileRef::Exists() const
{
    struct stat info;
    return stat(m_path.c_str(), &info) == 0 && static_cast<uint64_t>(info.st_dev) == m_device &&
           static_cast<uint64_t>(info.st_ino) == m_inode;
}
