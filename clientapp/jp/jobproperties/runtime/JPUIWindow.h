#pragma once

#include "JPRuntimeTypes.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <wx/intl.h>

#include <cstdint>
#include <memory>
#include <vector>

// The job-properties window of one UI session as the runtime sees it: what the UI manager and
// the UI-session services ask of the window and its dialogs. The window layers provide it
// through a factory; without one the runtime runs headless (no window is made), and tests
// install a window of their own. GUI thread only.
class JPUIWindow
{
public:
    // End commands of the window.
    static constexpr int32_t CommandOK = 5100;
    static constexpr int32_t CommandCancel = 5101;

    virtual ~JPUIWindow() = default;

    // Builds the window for the UI type (language, fixed groups, panels, jobs) without showing
    // it: CommandOK, or for the window of a dialog alone (UI types 4 and 6) that dialog's end.
    virtual int32_t CreateUI(JP_UI_TYPE type) = 0;
    // Shows the window modally; its end command.
    virtual int32_t ShowModal() = 0;
    // Whether the Print button ended the window (the jobs were then saved and printed).
    virtual bool IsPrinted() const = 0;
    // Closes the window (and an open dialog over it) soon.
    virtual void ExitUI() = 0;
    // Opens the constraint dialog over the window for the model's pending conflict; true when
    // the user accepts the resolution.
    virtual bool OpenConstraintDlg() = 0;

    // The option keys the group's panel shows.
    virtual void GetUIGroupControlKeys(const CStdStr<wchar_t>& group,
                                       std::vector<CStdStr<wchar_t>>& keys) = 0;
    // Refreshes every control of the key from the model, and re-evaluates their enabling.
    virtual void UpdateUIFromControl(const CStdStr<wchar_t>& key) = 0;
    virtual void EnableControlUI(const CStdStr<wchar_t>& key) = 0;
    virtual void UpdateJobOverviewSetting(const KeyValue& setting) = 0;
    // The page-range control's offers: false when the window has no page-range control.
    virtual bool GetPageRangeOffers(bool& pages, bool& sheets) = 0;
    virtual void AddSummaryUpdateKey(const CStdStr<wchar_t>& key) = 0;
    virtual void PreviewJob(const CStdStr<wchar_t>& jobID) = 0;
    // Brings the window in front of the desktop's other windows. [nothing]
    virtual void BringToFront() {}
};

// Makes the windows of UI sessions.
class JPUIWindowFactory
{
public:
    virtual ~JPUIWindowFactory() = default;
    // The window of UI session `sessionID`, a child of the host's window (or none); null when
    // no window can be made.
    virtual std::unique_ptr<JPUIWindow> CreateFrame(int32_t sessionID, const JPUIInfo* info,
                                                    void* hostWindow, wxLanguage language) = 0;
};

// The factory in use, or null (headless).
JPUIWindowFactory* GetJPUIWindowFactory();
// Installs a factory; null goes back to headless. The caller keeps it alive while installed.
void SetJPUIWindowFactory(JPUIWindowFactory* factory);
