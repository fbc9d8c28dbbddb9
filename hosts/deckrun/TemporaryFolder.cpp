#include "TemporaryFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace {

// A file made in the folder while it is removed (the module's threads may still write) fails
// one removal; a few more take it too.
constexpr int RemoveAttempts = 3;

struct LiveFolders
{
    std::mutex mutex;
    std::vector<TemporaryFolder*> folders; // guarded by mutex
};

LiveFolders& Live()
{
    static auto* live = new LiveFolders; // never destroyed: a signal may come at exit
    return *live;
}

} // namespace

TemporaryFolder::TemporaryFolder(const std::string& prefix)
{
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / (prefix + "XXXXXX")).string();
    struct stat made;
    if (error || mkdtemp(pattern.data()) == nullptr || lstat(pattern.c_str(), &made) != 0)
        return;
    m_path = pattern;
    m_device = made.st_dev;
    m_inode = made.st_ino;
    LiveFolders& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.folders.push_back(this);
}

TemporaryFolder::~TemporaryFolder()
{
    LiveFolders& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    Remove();
    live.folders.erase(std::remove(live.folders.begin(), live.folders.end(), this),
                       live.folders.end());
}

void TemporaryFolder::RemoveAll()
{
    LiveFolders& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    for (TemporaryFolder* folder : live.folders)
        folder->Remove();
}

void TemporaryFolder::Remove()
{
    if (m_removed)
        return;
    m_removed = true;
    for (int attempt = 0; attempt < RemoveAttempts && !m_path.empty(); ++attempt) {
        struct stat now;
        if (lstat(m_path.c_str(), &now) != 0 || !S_ISDIR(now.st_mode) ||
            now.st_dev != m_device || now.st_ino != m_inode)
            break;
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
        if (!error)
            break;
    }
}
