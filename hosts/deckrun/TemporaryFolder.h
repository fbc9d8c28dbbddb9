#pragma once

#include <sys/types.h>

#include <string>

// An owner-only folder of its own below the system's temporary folder, named from `prefix`,
// removed with what is left in it when this object goes, or by RemoveAll(). Only the folder
// this object made is removed: a path that no longer names it (replaced, or by a link) is left.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const std::string& prefix);
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    // Empty when no folder could be made.
    const std::string& Path() const { return m_path; }

    // Removes the folders of every TemporaryFolder that lives now, for a process about to end
    // on a signal; any thread.
    static void RemoveAll();

private:
    // The caller holds the lock of the live folders.
    void Remove();

    std::string m_path;
    dev_t m_device = 0; // of the folder mkdtemp made
    ino_t m_inode = 0;
    bool m_removed = false; // guarded by the lock of the live folders
};
