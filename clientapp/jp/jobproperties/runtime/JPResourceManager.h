#pragma once

#include "UIResourceManager.h"

#include <wx/event.h>

#include <cstdint>
#include <string>
#include <vector>

// Posted by a drop-down panel to its owner when it closes: the event's id is the close code
// (wxID_OK or wxID_CANCEL), its object the panel.
wxDECLARE_EVENT(wxEVT_COMMAND_DROPDOWN_CLOSED, wxCommandEvent);

// The resources of one UI session: the window ids its window and dialogs take, the settings
// files of its kind of session, and its folders on disk:
//
//   <data folder>/<session name>                  settings files; created here, never removed
//   <session folder>/<UI-session number>          removed with DeleteUISessionPaths
//   <UI-session folder>/<job id>                  files of one job (page previews)
//
// The session name and job ids come from outside: each becomes one folder name through
// JPFolders::MakeFolderName. Folders are made owner-only, and removal never follows a symbolic
// link. Owned by its UI session; GUI thread only (preview threads write into job folders made
// beforehand).
class JPResourceManager : public UIResourceManager
{
public:
    static constexpr int32_t MainWindowIdBase = 10000;
    static constexpr int32_t DialogIdBase = 30000;
    static constexpr int32_t DialogIdSource = 1;

    // Makes the session folder in `dataFolder` when it is missing.
    JPResourceManager(const std::wstring& sessionName, const std::string& dataFolder);

    // The next id of the source in use: 10000, 10001, ... for the main window (any source but
    // 1), 30000, 30001, ... for dialogs (source 1).
    int32_t GetNewId();
    // With `reset`, the counter of the source in use before the switch starts over.
    void SetIdSource(int32_t source, bool reset);

    const std::string& GetSessionPath() const { return m_strSessionPath; }
    std::string GetSubTempPath(const std::string& name) const;
    std::wstring GetPresetsFileName() const;
    std::wstring GetUIConfigFileName() const;
    std::wstring GetTabPresetsFileName() const;

    // The job's folder, made (with its UI-session folder) when missing.
    std::string GetJobTempPath(int32_t uiSession, const std::wstring& jobID) const;
    // Appends the path of every file below the job's folder, sub-folders and hidden files
    // included; nothing when the folder does not exist.
    void GetJobFileNames(int32_t uiSession, const std::wstring& jobID,
                         std::vector<std::string>& names) const;
    // Removes the UI session's folder and everything in it.
    void DeleteUISessionPaths(int32_t uiSession) const;

    // Removes the folder: its files, its sub-folders whose names do not begin with '.', then
    // the folder itself when it is empty by then. Links are removed, never followed.
    static void DeletePath(const std::string& folder);
    // Removes every entry directly in the folder that is not a folder, hidden ones included.
    static void DeleteFiles(const std::string& folder);

private:
    std::string GetUISessionPath(int32_t uiSession) const;
    void CreateTempPath(const std::wstring& sessionName);

    int32_t m_nIdSource = 2;
    int32_t m_nNextId = MainWindowIdBase;
    int32_t m_nNextDlgId = DialogIdBase;
    std::string m_strSessionPath;
};
