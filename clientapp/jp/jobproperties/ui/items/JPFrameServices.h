#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

enum enumMMSettingType : int32_t;
class JPUIBase;
class JPUIContainer;
class wxWindow;

// What option items ask of the main job-properties window beyond the runtime's JPUIWindow. The
// window implements both; items reach it through their UI session's window
// (GetFrameServices) and skip these calls while there is no window. GUI thread only.
class JPFrameServices
{
public:
    virtual ~JPFrameServices() = default;

    // Every control of the key but `source` shows the model's value.
    virtual void UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source) = 0;
    // The user changed a setting: the chosen preset is forgotten, the reprocessing note updated.
    virtual void SettingChanged() = 0;
    // The display text of an option's value; kModelResultFailed, no text, without a mixed-media
    // control.
    virtual int32_t GetMixedMediaValueName(long session, const CStdStr<wchar_t>& key,
                                           const CStdStr<wchar_t>& value,
                                           CStdStr<wchar_t>& text) = 0;
    // The window's control of the key; null when there is none.
    virtual JPUIBase* GetUIBaseFromKeyword(const CStdStr<wchar_t>& key) = 0;
    // Brings the group panel that holds the window to the front.
    virtual void SelectGroupPanel(wxWindow* window) = 0;
    // The description of a mixed-media setting of the kind and range as the window's mixed-media
    // control lists it; false, no text, without that control. A window without a mixed-media
    // control need not override it.
    virtual bool GetMixedMediaDescription(enumMMSettingType kind, const CStdStr<wchar_t>& range,
                                          CStdStr<wchar_t>& text);
    // The details panel's controls of the key read the model again. A window without a details
    // panel need not override it.
    virtual void UpdateDetailsPanel(const CStdStr<wchar_t>& key);
    // [false] Whether the window has the details panel's summary control, whose display texts
    // the job overview shows.
    virtual bool HasSummaryUI();
    // The display text of one option for one job as the details list shows it (masked password,
    // booklet, custom size, unknown value); empty without the summary control.
    virtual void GetJobControlUISetting(long session, int32_t job, const CStdStr<wchar_t>& key,
                                        CStdStr<wchar_t>& text);
    // [false] Whether the window has a mixed-media control, which the job overview's context
    // menu leads to.
    virtual bool HasMixedMediaUI();
    // Selects the mixed-media control's panel and shows the row of the setting (an index of the
    // model's mixed-media settings). [nothing]
    virtual void GoToMixedMediaSetting(int32_t setting);
    // Opens the edit dialog of the setting. [nothing]
    virtual void EditMixedMediaSetting(int32_t setting);
    // The display text of an option's value as the window's panels show it, for a job (-1: the
    // current setting); kModelResultFailed, no text, without the panels. A window without
    // panels of its own need not override it.
    virtual int32_t OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>& key,
                                                     const CStdStr<wchar_t>& value,
                                                     CStdStr<wchar_t>& text, int32_t job);
    // The paper catalog options of the window's controls follow the remembered sort order. A
    // window without paper catalog controls need not override it.
    virtual void SortPaperCatalogItems();
    // The name the window's control of the key shows; kModelResultFailed, `name` untouched,
    // without such a control. A window without panels of its own need not override it.
    virtual int32_t GetControlUIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name);
    // The name the mixed-media control gives a mixed-media key; false, `name` untouched,
    // without that control or name. A window without a mixed-media control need not override it.
    virtual bool GetMixedMediaUIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name);
    // Every control of the key lists these options. A window without panels of its own need not
    // override it.
    virtual void UpdateUIOptions(const CStdStr<wchar_t>& key,
                                 const std::vector<CStdStr<wchar_t>>& options);

    // --- What the feature panels and special parts ask of the window (behaviour without the
    // window's panels in brackets) ---

    // Every control of the key is enabled or disabled. [nothing]
    virtual void EnableUIs(const CStdStr<wchar_t>& key, bool enable);
    // The (key, name) of each group the window shows. [none]
    virtual void GetUIGroups(std::vector<KeyValue>& groups);
    // The window's mixed-media control, the one the others take their view state from. [null]
    virtual JPUIContainer* GetMixedMediaContainer() const;
    // Whether the window has the layout panel's booklet controls, through which the booklet
    // list applies (ApplyBookletChoice). [false]
    virtual bool HasLayoutUI() const;
    // The window's mixed-media control enables its items as the model allows. [nothing]
    virtual void EnableMixedMediaUI();
    // The booklet list's choice (0 none, 1 booklet, 2 gang-up) applied through the layout
    // panel; for 1 and 2 the chosen entry's dialog opens over `parent`. The dialog's code; -1
    // when no dialog ran. [-1]
    virtual int ApplyBookletChoice(int choice, wxWindow* parent);
    // The selected jobs are loaded again. [nothing]
    virtual void LoadSelectedJobs();
    // The job overview: its media view after a mixed-media change, the current panel's options
    // again, and no longer the options of `controls` when it shows them. [nothing]
    virtual void UpdateJobViewMixedMediaView();
    virtual void UpdateBasicViewControlUI();
    virtual void ReleaseJobOverviewContainer(JPUIContainer* controls);
    // The details panel's summary of the basic group follows a rebuilt basic panel. [nothing]
    virtual void UpdateSummaryBasicView();
    // Prints every job's settings. [nothing]
    virtual void OnBtnPrintProperties();
    // Opens a file or a web address with the desktop's opener. [nothing]
    virtual void LaunchHTMLFile(const wxString& path);
    // The booklet maker's help page, and showing it. [empty; nothing]
    virtual wxString GetBookletMarkHelpFile() const;
    virtual void ShowBookletMakerHelps();
};

// The main window's services to the items of a UI session; null without a window, or with a
// window that does not offer them.
JPFrameServices* GetFrameServices(long session);
