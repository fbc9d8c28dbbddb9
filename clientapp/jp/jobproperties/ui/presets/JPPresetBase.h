#pragma once

#include "CStdString.h"
#include "KeyValue.h"
#include "QnModelTypes.h"

#include <wx/arrstr.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <ctime>
#include <map>
#include <vector>

class QnControlInfo;
class JPUISession;
class wxChoice;
class wxWindow;

// The preset chooser: one drop-down list in its owner's panel through which the user saves,
// manages and applies presets, the job templates of the session's model. Its entries are
// "Save Preset...", "Manage Presets...", "Printer's Default" (only with the default entry) and
// the presets in store order. It also builds the summary lines of a preset that the
// manage-presets dialog shows, and runs the preset name dialog.
//
// The owner creates the list control (a child window of the owner's panel, never deleted here)
// and owns the chooser; the model and its presets file belong to the session. Group summary and
// operations in JPPresetBase.cpp, the summary in JPPresetBaseSummary.cpp. GUI thread only.
class JPPresetBase
{
public:
    static constexpr int SaveEntry = 0;
    static constexpr int ManageEntry = 1;
    static constexpr int DefaultEntry = 2;

    // Touches neither the model nor any window.
    JPPresetBase(long session, const wxString& presetsFile, bool withDefault);
    virtual ~JPPresetBase();

    JPPresetBase(const JPPresetBase&) = delete;
    JPPresetBase& operator=(const JPPresetBase&) = delete;

    // The preset's settings go into the controls and its mixed media into the model (only the
    // mixed media in the mixed-media windows); the owner refreshes its controls.
    virtual void ApplyPreset(const wxString& name, TMPLT_TYPE type);
    // Appends the summary lines; `fonts` maps a line index to the font from that line on.
    virtual void GetPresetSettings(const wxString& name, wxArrayString& lines,
                                   std::map<int, wxFont>& fonts, TMPLT_TYPE type);
    virtual void GetMixedMediaSettings(const wxString& name, wxArrayString& lines,
                                       std::map<int, wxFont>& fonts);

    // The empty list control in the parent, kept in m_choice.
    wxChoice* CreateUI(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);
    // Fills the list and shows the entry of that name (ignoring case); with an empty or unknown
    // name the entry shown before keeps its index.
    void InitPresetsUI(const wxString& name);
    // Carries out the choice of the entry; `parent` parents the dialogs it opens.
    void OnPresetsSel(wxWindow* parent, int index);
    bool IsPresetSelected(int index) const;
    wxString GetSelectName() const;
    // With an empty name, a shown preset is no longer shown and forgotten; else nothing.
    void SetSelection(const wxString& name);
    // After a setting changed: a shown preset or "Printer's Default" is no longer shown.
    void ResetPreset();

    void GetPresets(wxArrayString& names, TMPLT_TYPE type) const;
    bool IsPreset(const wxString& name) const;
    // Asks for a name and stores a new preset; false, nothing changed, when the user cancelled.
    bool SavePreset(wxWindow* parent, const wxString& title, wxString& name);
    // Runs the preset name dialog; true when it ended through Save. `name` holds its name.
    bool GetPresetName(wxWindow* parent, const wxString& title, wxString& name);
    // A new preset of m_settings, or of the current settings and mixed media when it is empty.
    void CreatePreset(const wxString& name);
    // Writes the model's presets to m_presetsFile. When that fails the user is told (box parented
    // by `parent`) and false is answered; the presets stay in the model for the session.
    bool SavePresetsToFile(wxWindow* parent);
    // The model's answers: false when it refused (an unknown name), nothing changed.
    bool RenamePreset(const wxString& newName, const wxString& oldName, TMPLT_TYPE type);
    bool DeletePreset(const wxString& name, TMPLT_TYPE type);

    // --- Summary lines (JPPresetBaseSummary.cpp) ---

    // Display name and value of one stored setting.
    void GetUISetting(const KeyValue& setting, KeyValue& display) const;
    // Three spaces, the name, ":" unless the name ends with one, a space and the value.
    static wxString GetSettingString(const wxString& name, const wxString& value);
    // Moves the stored settings of the controls, in the controls' order, into display pairs.
    void GetGroupUISettings(std::vector<KeyValue>& settings,
                            const std::vector<CStdStr<wchar_t>>& controls,
                            std::vector<KeyValue>& display) const;
    // The heading (the first pair's name) and one line per further pair.
    void GetGroupStrings(const std::vector<KeyValue>& display, wxArrayString& lines,
                         std::map<int, wxFont>& fonts) const;

    // The time stamp of a preset made at `now`: whole seconds since 1970 in decimal, "-1" when
    // that is negative or does not fit below 2147483647.
    static wxString MakeTimeStamp(std::time_t now);
    // The font of summary headings: 13 points, Swiss, bold, in the UI face.
    static wxFont GetHeadingFont();
    // The heading of a group's settings: "<group> Settings" in the window's language.
    static wxString GroupSettingsHeading(const wxString& group);

    int m_selection = -1;        // the entry last chosen
    wxChoice* m_choice = nullptr; // not owned: a child of the owner's panel
    wxString m_presetsFile;
    bool m_withDefault;
    bool m_applying = false;        // set by an owner while it applies a preset itself
    std::vector<KeyValue> m_settings; // a new preset's settings; empty: the current ones
    long m_sessionId;

protected:
    // Null once the session is gone.
    JPUISession* Session() const;
    QnControlInfo* Model() const;
    // The entry's text; empty outside the list.
    wxString EntryText(int index) const;

private:
    // The name OnPresetsSel works with: the chosen preset, else the last chosen one, else empty.
    wxString ChosenName(int index) const;
    void ManagePresets(wxWindow* parent, const wxString& name);
    // The image shift in hundredths of a point as display text, in the unit the settings name
    // (whose pair is appended to `display` and whose setting is used up).
    wxString ImageShiftText(const KeyValue& setting, std::vector<KeyValue>& settings,
                            std::vector<KeyValue>& display) const;
};
