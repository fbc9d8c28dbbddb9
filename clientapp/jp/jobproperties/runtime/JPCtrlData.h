#pragma once

#include "JPIconStore.h"
#include "JPRuntimeTypes.h"
#include "JPServerManager.h"

#include "CStdString.h"
#include "QnModelTypes.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>

#include <array>
#include <memory>
#include <string>

class JPServer;
class JPUISession;

// The process-wide control data behind the exported functions: the ten UI-session slots, the
// server sessions, the shared icons, the language of the module's texts and its folders.
// Exactly one exists in the module (g_JPCtrlData); tests make their own.
//
// Threads: everything runs on the GUI thread except LoadBitmaps, which servers' loader threads
// run, and the icon store, which guards itself.
class JPCtrlData
{
public:
    JPCtrlData();
    virtual ~JPCtrlData();

    JPCtrlData(const JPCtrlData&) = delete;
    JPCtrlData& operator=(const JPCtrlData&) = delete;

    // --- UI-session slots ---

    // The lowest free slot, or -1.
    int32_t GetNewUISessionID() const;
    // The session in slot `id`; null for an empty slot or an id outside 0 to 9.
    JPUISession* GetUISession(int32_t id) const;
    // A new UI session of the server for the scope, in the lowest free slot; its id, or -1 when
    // the server is unknown or failed to load, no slot is free or the server has no model for
    // its jobs' device.
    int32_t CreateUISession(int32_t handle, JPUIScope scope);
    // Sets the language (first session of the process) and the units for a new session, then
    // hands it the server's jobs. With `prepareModel` false the jobs' settings go into the model
    // when the session is first used (JPUISession::EnsureUIData), not when it is deleted unused.
    void BeginUISession(int32_t id, const JPUIInfo* info, bool prepareModel = true);
    // Runs the session's window, stores how it ended, and deletes the session.
    void OpenUI(int32_t id, const JPUIInfo* info, void* hostWindow, JPRETURN_CODE* returnCode,
                const SDMKeyValueList* list);
    // Closes the windows of the server's UI sessions; the sessions stay.
    void EndUISession(int32_t handle);
    void EndServerSession(const JPServer* server);
    // Ends the session's UI (its jobs go back to the server) and deletes it.
    void DeleteUISession(int32_t id);
    // A job's values in a UI session's model, from and into host lists.
    bool SetJobCurrentKeyValues(int32_t id, const SDMKeyValueList* list, int32_t job);
    bool GetJobCurrentKeyValues(int32_t id, int32_t job, SDMKeyValueList** list);

    // --- Server sessions ---

    int32_t AddServer(SDMFuncList* list);
    JPServer* GetServer(int32_t handle) const;
    // Starts the server's loader thread.
    void GetServerData(int32_t handle);
    // True for an unknown handle.
    bool IsServerReady(int32_t handle) const;
    // Deletes the server's UI sessions, then the server session itself.
    void DeleteServer(int32_t handle);
    // 0xFFFF for an unknown handle.
    int32_t GetLastJPError(int32_t handle) const;
    void SetLastJPError(int32_t handle, int32_t code);

    // --- Language, units and folders ---

    static wxLanguage eLanguageTowxLanguage(eLanguage language);
    // The first call of the process fixes the language; later calls change nothing.
    void InitLanguage(wxLanguage language);
    wxLanguage GetLanguage() const { return m_language; }
    // "Inch", "MM" or "Point" by the bits 0x3000 of the job flags.
    static CStdStr<wchar_t> GetUnitFromFlag(JPJOBFLAGS flags);
    // Empty until the first UI session.
    const std::string& GetLibraryFolder() const { return m_strLibraryFolder; }
    const std::string& GetDataFolder() const { return m_strDataFolder; }

    // --- Summary panels and constraint queries ---

    // A summary panel (JPSummaryPanel) of a new UI session, which lasts until the panel is
    // deleted: of the host's list, else of the server's first job; null for no parent, no
    // panels or no session. Update refreshes it from the list, else from that job; false for a
    // window that is no panel. Delete deletes the panel and its session; false for a window
    // that is no panel.
    void* CreateSummaryUI(int32_t handle, void* parent, const JPUIInfo* info, JPUIScope scope,
                          const SDMKeyValueList* list);
    bool UpdateSummaryUI(int32_t handle, void* panel, const SDMKeyValueList* list);
    bool DeleteSummaryUI(void* panel);
    // Without the window: whether the pair's value is constrained for the job. With it:
    // whether the session that sets the pair ended with its jobs saved.
    bool HandleConstraints(int32_t handle, void* hostWindow, JPUIScope scope,
                           const SDMKeyValue& pair, int32_t job, bool showWindow);

    // --- The first model of a server, for the host; false for an unknown handle ---

    bool GetSheetInfo(int32_t handle, SDMKeyValueList** sheetInfo, SDMKeyValueList** paperSizes,
                      SDMKeyValueList** imageableAreas) const;
    bool GetControlList(int32_t handle, SDMKeyValueList** list) const;
    bool GetControlInfo(int32_t handle, const wchar_t* key, wchar_t** name,
                        SDMKeyValueList** options, SDMKeyValue** defaultOption) const;

    // --- Icons ---

    // The built-in picture of an id (JPIconTables); GetXPMName falls back to the default icon.
    static const SvgPicture* FindXPMName(int32_t id);
    static const SvgPicture* GetXPMName(int32_t id);
    // GUI thread: a new bitmap of the id's image (the default icon for an unknown id).
    static wxBitmap LoadJPBitmap(int32_t id);
    static wxSize GetControlBitmapSize();
    const wxBitmap& GetCommonBitmap(int32_t entry) { return m_icons.GetCommonBitmap(entry); }
    const wxBitmap& GetBookletBitmap(int32_t entry) { return m_icons.GetBookletBitmap(entry); }
    const wxBitmap& GetLockedBitmap(bool focused);
    const wxBitmap& GetUnlockedBitmap(bool focused);
    const wxBitmap& GetReripBitmap(bool triangle);
    // A lock's picture at a display scale, marked with it.
    static const wxBitmap& GetLockBitmap(bool locked, bool focused, double scale);
    // The same pictures for controls that take a bundle, crisp at every display scale.
    static wxBitmapBundle LoadJPBundle(int32_t id);
    wxBitmapBundle GetCommonBundle(int32_t entry) { return m_icons.GetCommonBundle(entry); }
    wxBitmapBundle GetBookletBundle(int32_t entry) { return m_icons.GetBookletBundle(entry); }
    wxBitmapBundle GetReripBundle(bool triangle);
    // A loader thread's work after its server is ready: the common pictures once per process,
    // the booklet pictures for servers with booklet maker 3.0. Stops when the server is aborted.
    void LoadBitmaps(JPServer* server);
    JPIconStore& Icons() { return m_icons; }

private:
    std::array<std::unique_ptr<JPUISession>, kJPUISessionSlots> m_sessions;
    JPServerManager m_serverManager;
    JPIconStore m_icons;
    wxLanguage m_language = wxLANGUAGE_DEFAULT;
    std::string m_strLibraryFolder;
    std::string m_strDataFolder;
};

// The module's control data.
JPCtrlData* GetGlobalData();
// The UI session in slot `id` of the module's control data, or null; a session whose model was
// left to its first use is prepared first.
JPUISession* GetControlData(int32_t id);
// Registered with every server session's host (slot 16), with a key of the session as its user
// data: hands a pushed server-data document to that session, if it is still alive. Returns 0.
int32_t ServerDataCallback(void* userData, const wchar_t* serverData);
