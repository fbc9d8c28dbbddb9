#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The owner-only folder ("SDMDownloads.XXXXXX") a server-data session downloads its description
// files into, and the names of the files it put there. Removal takes only what the session made:
// its own files, from the folder it made (the same device and inode as at creation, owned by this
// user, under the name it was made with), then the folder once that has left it empty. Whatever
// else is found there stays, and so does a path that is not the folder made. Used by one thread
// at a time: the session's runs, then its disconnect once they have ended.
class SessionDownloadFolder
{
public:
    // Makes the folder inside `base` at the first call; its path, or empty when none can be
    // made. Later calls give the same path until Remove().
    const std::string& MakeIn(const std::string& base);
    // Empty before MakeIn() has made a folder.
    const std::string& Path() const { return m_path; }
    // The path of the file `name` (a plain name) in the folder; Remove() takes it. Empty without
    // a folder.
    std::string FilePath(const std::string& name);
    // Removes the session's files and then the folder, and forgets the folder; true when nothing
    // of the session is left (also without a folder), false when the path is no longer the
    // folder made (nothing is removed then) or the folder holds something else and stays.
    bool Remove();

private:
    friend struct CSDMToAPTestAccess;

    std::string m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::vector<std::string> m_fileNames; // the names FilePath() handed out, each once
};
