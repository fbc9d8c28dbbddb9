#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A reference to an existing file or folder, standing in for the platform's file-system
// reference: an absolute path plus the identity (device and inode) the file had when the
// reference was made. Two references are equal when they name the same file, however they
// were spelt.
class FileRef
{
public:
    // Nothing when the path names no existing file.
    static std::optional<FileRef> FromPath(const std::filesystem::path& path);

    const std::filesystem::path& Path() const { return m_path; }
    uint64_t Volume() const { return m_device; }
    uint64_t NodeId() const { return m_inode; }
    std::string Name() const { return m_path.filename().string(); }

    // The reference as bytes to store: device and inode (8 bytes each, host order), then the
    // path. Unflatten gives nothing for bytes of another shape; the file may no longer exist.
    std::vector<uint8_t> Flatten() const;
    static std::optional<FileRef> Unflatten(const uint8_t* bytes, std::size_t length);

    // True while the path still names the same file.
    bool Exists() const;
    std::optional<FileRef> Parent() const { return FromPath(m_path.parent_path()); }

    friend bool operator==(const FileRef& a, const FileRef& b)
    {
        return a.m_device == b.m_device && a.m_inode == b.m_inode;
    }
    friend bool operator!=(const FileRef& a, const FileRef& b) { return !(a == b); }

private:
    FileRef(std::filesystem::path path, uint64_t device, uint64_t inode);

    std::filesystem::path m_path;
    uint64_t m_device;
    uint64_t m_inode;
};
