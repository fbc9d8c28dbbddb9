/*
 * Gives out window ids from two counters and builds, lists and removes a session's folder tree.
 * The constructor fixes m_strSessionPath and the other paths are derived from it, so listing and
 * deletion find the folders GetJobTempPath made by building the same names again. File system
 * errors are not reported: a folder that cannot be read simply yields no further entries.
 */
#include "JPResourceManager.h"

#include "JPFolders.h"

#include "StrFmt.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

wxDEFINE_EVENT(wxEVT_COMMAND_DROPDOWN_CLOSED, wxCommandEvent);

namespace {

// Folders of a session hold what its jobs and settings are: for the user alone.
constexpr mode_t OwnerOnly = 0700;

void MakeFolder(const std::string& path)
{
    mkdir(path.c_str(), OwnerOnly); // an existing folder stays as it is
}

bool IsRealFolder(const fs::path& path)
{
    // symlink_status looks at the link itself, so a link to a folder is no folder here and gets
    // listed or removed like a file. A missing path also gives false.
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

std::wstring Wide(const std::string& path)
{
    return StrFmt::string2String(path);
}

} // namespace

JPResourceManager::JPResourceManager(const std::wstring& sessionName,
                                     const std::string& dataFolder)
    : m_strSessionPath(dataFolder)
{
    CreateTempPath(sessionName);
}

int32_t JPResourceManager::GetNewId()
{
    return m_nIdSource == DialogIdSource ? m_nNextDlgId++ : m_nNextId++;
}

void JPResourceManager::SetIdSource(int32_t source, bool reset)
{
    // The reset comes before the switch: going from source 1, with its next id at 30005, to source
    // 2 puts dialogs back to 30000, while the main window's counter goes on where it stood.
    if (reset) {
        if (m_nIdSource == DialogIdSource)
            m_nNextDlgId = DialogIdBase;
        else
            m_nNextId = MainWindowIdBase;
    }
    m_nIdSource = source;
}

std::string JPResourceManager::GetSubTempPath(const std::string& name) const
{
    return m_strSessionPath + "/" + name;
}

void JPResourceManager::CreateTempPath(const std::wstring& sessionName)
{
    // m_strSessionPath still holds the data folder here, so the result is that folder plus the
    // session's name; a second call would nest one folder deeper.
    m_strSessionPath = GetSubTempPath(JPFolders::MakeFolderName(sessionName));
    MakeFolder(m_strSessionPath);
}

std::wstring JPResourceManager::GetPresetsFileName() const
{
    return Wide(GetSubTempPath("presets.xml"));
}

std::wstring JPResourceManager::GetUIConfigFileName() const
{
    return Wide(GetSubTempPath("uiconfig.xml"));
}

std::wstring JPResourceManager::GetTabPresetsFileName() const
{
    return Wide(GetSubTempPath("tabpresets.xml"));
}

std::string JPResourceManager::GetUISessionPath(int32_t uiSession) const
{
    return GetSubTempPath(std::to_string(uiSession));
}

std::string JPResourceManager::GetJobTempPath(int32_t uiSession, const std::wstring& jobID) const
{
    const std::string sessionFolder = GetUISessionPath(uiSession);
    // mkdir makes one level only, so the outer folder has to come first.
    MakeFolder(sessionFolder);
    const std::string jobFolder = sessionFolder + "/" + JPFolders::MakeFolderName(jobID);
    MakeFolder(jobFolder);
    return jobFolder;
}

void JPResourceManager::GetJobFileNames(int32_t uiSession, const std::wstring& jobID,
                                        std::vector<std::string>& names) const
{
    const std::string jobFolder =
        GetUISessionPath(uiSession) + "/" + JPFolders::MakeFolderName(jobID);
    if (!IsRealFolder(jobFolder))
        return;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(jobFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!IsRealFolder(entry->path()))
            names.push_back(entry->path().string());
    }
}

void JPResourceManager::DeleteUISessionPaths(int32_t uiSession) const
{
    DeletePath(GetUISessionPath(uiSession));
}

void JPResourceManager::DeletePath(const std::string& folder)
{
    if (!IsRealFolder(folder))
        return;
    DeleteFiles(folder);
    std::error_code error;
    // Collected before anything is removed, because deleting entries while a directory_iterator
    // runs leaves open what it still visits.
    std::vector<fs::path> subFolders;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name[0] != '.' && IsRealFolder(entry->path()))
            subFolders.push_back(entry->path());
    }
    for (const fs::path& subFolder : subFolders)
        DeletePath(subFolder.string());
    fs::remove(folder, error); // a folder that still holds a hidden folder stays
}

void JPResourceManager::DeleteFiles(const std::string& folder)
{
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!IsRealFolder(entry->path()))
            files.push_back(entry->path());
    }
    // Removing a link deletes the link and leaves its target alone.
    for (const fs::path& file : files)
        fs::remove(file, error);
}
