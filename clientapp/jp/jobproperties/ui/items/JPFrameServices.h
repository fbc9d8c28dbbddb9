#pragma once

#include "CStdString.h"

#include <cstdint>
#include <vector>

enum enumMMSettingType : int32_t;
class JPUIBase;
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
};

// The main window's services to the items of a UI session; null without a window, or with a
// window that does not offer them.
JPFrameServices* GetFrameServices(long session);
