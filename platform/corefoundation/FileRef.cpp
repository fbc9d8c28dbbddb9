/*
 * Builds file references from a normalised absolute path and the device and inode that stat
 * reports for it. Exists repeats the stat and compares both numbers, so another file that has
 * taken over the path does not count. Flatten and Unflatten carry the same three values as bytes
 * without consulting the file system.
 */
#include "FileRef.h"

#include <sys/stat.h>

#include <cstring>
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
    // The root has an empty filename as well, but no relative path, so it is left alone.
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

std::vector<uint8_t> FileRef::Flatten() const
{
    const std::string path = m_path.string();
    std::vector<uint8_t> bytes(2 * sizeof(uint64_t) + path.size());
    std::memcpy(bytes.data(), &m_device, sizeof m_device);
    std::memcpy(bytes.data() + sizeof m_device, &m_inode, sizeof m_inode);
    std::memcpy(bytes.data() + 2 * sizeof(uint64_t), path.data(), path.size());
    return bytes;
}

std::optional<FileRef> FileRef::Unflatten(const uint8_t* bytes, std::size_t length)
{
    // Exactly 16 bytes would leave no path, so at least 17 are required.
    if (bytes == nullptr || length <= 2 * sizeof(uint64_t))
        return std::nullopt;
    uint64_t device;
    uint64_t inode;
    // Copied rather than read through a cast pointer, since bytes may have no 8-byte alignment.
    std::memcpy(&device, bytes, sizeof device);
    std::memcpy(&inode, bytes + sizeof device, sizeof inode);
    const std::filesystem::path path(
        std::string(reinterpret_cast<const char*>(bytes) + 2 * sizeof(uint64_t),
                    length - 2 * sizeof(uint64_t)));
    if (!path.is_absolute())
        return std::nullopt;
    return FileRef(path, device, inode);
}
