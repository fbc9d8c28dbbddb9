#pragma once

#include "BookletChoice.h"
#include "JPGroupControls.h"

class JPUIBaseControl;
class wxRadioButton;
class wxStaticBoxSizer;
class wxStaticText;

// The control container of the layout panel: three framed boxes headed by radio buttons, "Normal"
// (the group's own controls), "Booklet" and "Gang-up Print" (a summary text and a "Settings..."
// button opening the booklet maker wizard or the gang-up print dialog). The choice is
// "*QnRIPBooklet" (BookletChoice); the booklet keys get no controls here. In the lock-editing
// window a lock control of "*QnRIPBooklet" stands above the boxes.
//
// The radio buttons stand in different boxes, so only SelectRadioButton keeps one of them
// checked (and can leave all three unchecked). Control events are swallowed while a booklet or constraint dialog is open.
// GUI thread only.
class JPLayoutControls : public JPGroupControls, private BookletChoiceWindow
{
public:
    JPLayoutControls(long session, wxWindow* parent, const KeyValue& group);
    ~JPLayoutControls() override;

    // --- The container ---

    bool OnUIEvents(int id) override;
    void UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source) override;
    void SetUISettings() override;
    void UpdateUIs() override;
    // The group's own controls only under "Normal"; the booklet boxes by the choice.
    void EnableUIs(bool enable) override;
    // The base's keys, then " Booklet" (when asked) and the booklet keys; the base's alone on a
    // printer without "*QnRIPBooklet".
    void GetUIControlKeys(std::vector<CStdStr<wchar_t>>& keys, bool withSubHeaders) override;
    // The "Normal" box: the group's controls are laid out in it.
    wxSizer* GetLayoutSizer() override;
    void AddGroupControls() override;
    void JobsLoaded() override;
    // The booklet sub-group gets no controls here.
    bool CreateSubGroupUI(const CStdStr<wchar_t>& groupKey, const KeyValue& subGroup) override;

    // --- Window ids and the boxes ---

    int GetSettingUIId(int box) const { return m_SettingUIId + 2 * box; }
    int GetButtonUIId(int box) const { return m_SettingUIId + 2 * box + 1; }
    bool IsRadioButton(int id) const { return id >= m_RadioUIId && id < m_RadioUIId + 3; }
    int GetRadioUIId(int choice) const { return m_RadioUIId + choice; }
    // Checks the radio button of the choice and unchecks the others (-1: none checked).
    void SelectRadioButton(int choice);
    void EnableBookletUIs(bool enable, int choice);
    // A selected job whose booklet cover comes from "Outbin12" takes the output tray away.
    void EnableOutputTray();
    // Locks every key of the panel, the booklet keys and "*QnOutputBin", never the choice. A
    // call from inside its own refreshes returns at once.
    void LockBM3Controls();

    // --- The booklet dialogs ---

    // The wizard (booklet) or the gang-up dialog, modal; its end code (5100 OK, 5101 Cancel).
    int BookletDlgs(wxWindow* parent, bool booklet);
    // BookletDlgs; on OK the memory of the choice and the summaries follow the dialog.
    int OpenBookletUI(wxWindow* parent, bool booklet);

    // --- The choice ---

    bool SelectBooklet(int choice) { return m_choice.SelectBooklet(choice); }
    static wxString GetBookletUISettingName(long session, int job)
    {
        return BookletChoice::GetBookletUISettingName(session, job);
    }
    static int GetBookletUISetting(long session, int job)
    {
        return BookletChoice::GetBookletUISetting(session, job);
    }
    // "R&eset" and "&Defaults": both memories forgotten, the choice shown from the model.
    void ForgetBookletSettings();
    BookletChoice& GetChoice() { return m_choice; }

    // The background of the option icons: each channel 10 darker, never below 0.
    static wxColour LowerIconBackground(const wxColour& colour);

private:
    void CreateUIs();
    void CreateBookletMakerUI();
    void AddBookletBox(int box);
    void LowerIconBackgrounds();
    void EnableWindow(int id, bool enable);
    // The option's enabled flag in the model.
    bool IsControlEnabled(const CStdStr<wchar_t>& key) const;

    // --- BookletChoiceWindow ---

    void RefreshEverywhere(const CStdStr<wchar_t>& key) override;
    void SettingChanged() override;
    bool ResolveConflicts() override;
    bool RestoreSettings(const JPSettingsBackup& memory) override;
    void ResetScale() override;
    void ShowChoice(int choice) override;
    void ShowSummaries(const wxString& booklet, const wxString& gangup) override;

    BookletChoice m_choice;
    int m_SettingUIId = -1;
    int m_RadioUIId = -1;
    bool m_bOutputBinEnabled = true;
    bool m_bLockingBM3 = false; // LockBM3Controls runs
    wxStaticBoxSizer* m_pLayoutSizer = nullptr; // in the main sizer
    JPUIBaseControl* m_pLockUI = nullptr;        // a child window; lock-editing window only
    wxRadioButton* m_unchecked[3] = {};          // hidden child windows: see NewRadioBox
};
