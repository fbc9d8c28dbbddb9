#pragma once

#include "JPRuntimeTypes.h"
#include "JPUIWindow.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <wx/intl.h>

#include <memory>
#include <string>
#include <vector>

// The kind of window of one UI session, taken from the host's scope, and the session's window
// while it exists. The window itself comes from the window layers (JPUIWindowFactory); without
// them no window is made. Owned by its UI session; GUI thread only.
class JPSummaryPanel;

class JPUIManager
{
public:
    explicit JPUIManager(JPUIScope scope);
    virtual ~JPUIManager() = default;

    JPUIManager(const JPUIManager&) = delete;
    JPUIManager& operator=(const JPUIManager&) = delete;

    JP_UI_TYPE GetUIType() const { return m_uiType; }
    void SetUIType(JP_UI_TYPE type) { m_uiType = type; }
    bool IsImpose() const { return m_bImpose; }
    void SetImpose(bool impose) { m_bImpose = impose; }

    // False for the windows of a dialog alone (UI types 4 and 6).
    bool NeedShowUI() const;
    // Saving keeps only changed settings (UI types 0 and 7).
    bool IsChangedOnly() const;
    // The prefix of the UI type ("KRD", "Driver", "HF", "VP", "Impose"), "_" and the suffix.
    CStdStr<wchar_t> GetSessionName(const CStdStr<wchar_t>& suffix) const;

    // The parent of the window: the host's window, else the application's active window (or
    // none).
    void FindParentWindow(void* hostWindow);
    void* GetParentWindow() const { return m_pParent; }
    // Creates and fills the window; the end command its creation gives (JPUIWindow::CreateUI).
    // Without a window: CommandOK, or CommandCancel for the window of a dialog alone.
    int32_t CreateUIs(int32_t sessionID, const JPUIInfo* info, void* hostWindow,
                      wxLanguage language);
    // The window while it exists, else null.
    JPUIWindow* GetFrame() const { return m_pFrame.get(); }
    // Deletes the window.
    void EndUI() { m_pFrame.reset(); }
    // Asks the window to close; it stays until EndUI.
    void CloseUI();

    // A summary panel of the host's list: a header pair opens a group, each further pair is a
    // row (its key the label, its value the value), an empty pair closes the group; a group left
    // open or without rows is not shown. Null for a missing or empty list, or without panels.
    static JPSummaryPanel* CreateSummaryUI(int32_t sessionID, void* parent,
                                           const SDMKeyValueList* list);
    // A summary panel of the model's groups (key, title) with one job's settings; a group
    // without option keys is left out. Null without panels.
    static JPSummaryPanel* CreateJobSummaryUI(int32_t sessionID, void* parent,
                                              const std::vector<KeyValue>& groups,
                                              const std::vector<KeyValue>& settings);
    // Refreshes the panel's rows from the list (keys get a '*' for a panel of option keys);
    // false for a window that is no summary panel or a missing list.
    static bool UpdateSummaryUI(void* window, const SDMKeyValueList* list);

    // The list's pairs in order (null texts read as empty); with `addStar`, keys get a leading
    // '*'.
    static void GetKeyValues(const SDMKeyValueList* list, std::vector<KeyValue>& pairs,
                             bool addStar);

private:
    JP_UI_TYPE m_uiType;
    void* m_pParent = nullptr; // a wxWindow; not owned
    bool m_bImpose;
    std::unique_ptr<JPUIWindow> m_pFrame;
};

// Whether the program at `executablePath` is the module's own host program (deckrun), whose
// windows stay where they are.
bool IsModuleHostProgram(const std::string& executablePath);
// Brings the window to the front, unless the module runs inside its own host program.
void MakeMeTheFrontProcess(JPUIWindow& window);
