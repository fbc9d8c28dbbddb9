#pragma once

#include "JPSettingsBackup.h"

#include "CStdString.h"

#include <wx/string.h>

#include <vector>

// What the booklet choice asks of the window that shows it.
class BookletChoiceWindow
{
public:
    virtual ~BookletChoiceWindow() = default;

    // Every panel of the window shows the model's value of the key.
    virtual void RefreshEverywhere(const CStdStr<wchar_t>& key) = 0;
    // The user changed a setting (the preset choice clears).
    virtual void SettingChanged() = 0;
    // The constraint dialog over the model's pending conflicts: true when the user accepted.
    virtual bool ResolveConflicts() = 0;
    // Writes a memory back for the selected jobs, conflicts through the constraint dialog, and
    // refreshes its keys; false when the user cancelled a dialog.
    virtual bool RestoreSettings(const JPSettingsBackup& memory) = 0;
    // The window's scale control, if any, goes back to the PPD defaults of scaling.
    virtual void ResetScale() = 0;
    // The radio buttons show the choice (-1: none checked).
    virtual void ShowChoice(int choice) = 0;
    virtual void ShowSummaries(const wxString& booklet, const wxString& gangup) = 0;
};

// The layout panel's choice between Normal (0), Booklet (1) and Gang-up Print (2), read from and
// written to "*QnRIPBooklet". While the window is open it remembers the booklet keys of the
// selected jobs for each of the two booklet choices and writes a choice's memory back when the
// choice is taken again; with nothing usable remembered the booklet keys go back to the server's
// defaults and "*QnRIPBooklet" takes the default of the choice ("TwoUp" or "Speed").
//
// Works on the session's model; the window is reached through BookletChoiceWindow only.
// GUI thread only.
class BookletChoice
{
public:
    BookletChoice(long session, BookletChoiceWindow& window);

    // --- The values of "*QnRIPBooklet" ---

    // -1 for the unknown-setting marker, 0 for "False", 1 for a booklet type, 2 otherwise.
    static int GetBookletSelFromOptionKey(const CStdStr<wchar_t>& value);
    // Exactly "Speed" and "Double".
    static bool IsGangup(const wxString& value);
    // The job's value (-1: the current setting); empty when the model has none.
    static CStdStr<wchar_t> GetBookletSetting(long session, int job);
    // The choice of the job's value; 0 (Normal) when the model has none, as a printer without
    // "*QnRIPBooklet" has.
    static int GetBookletUISetting(long session, int job);
    // "Saddle, Right Binding" for a booklet, the option's name for a gang-up, else "None";
    // translated.
    static wxString GetBookletUISettingName(long session, int job);

    // A selected job whose booklet cover comes from "Outbin12" takes the output tray away.
    static bool IsOutputTrayBlocked(long session);

    // --- The memories ---

    // The selected jobs' common remembered value; the unknown-setting marker when they differ,
    // the memory holds fewer values than jobs, or no job is selected.
    CStdStr<wchar_t> GetBMSetting(const JPSettingsBackup& memory) const;
    void BackupBMSettings(JPSettingsBackup& memory);
    bool RestoreBMSettings(const JPSettingsBackup& memory);
    // The memory of the current choice takes the values in force.
    void UpdateBMSettings();
    // Both memories forgotten.
    void ForgetSettings();

    // --- Changing the choice ---

    // The booklet keys back to the server's defaults.
    void ResetBookletControls();
    // False when the user refused a constraint resolution.
    bool InitBMSettings(bool booklet);
    void SetBookletToNone();
    // The user took the choice; false when a constraint dialog was cancelled.
    bool SelectBooklet(int choice);
    // The radio buttons follow the model.
    void SetRadioButton();
    void SetBookletSummary();

    int GetShownChoice() const { return m_BookletSel; }
    bool IsRestoring() const { return m_bRestoring; }
    bool IsDialogOpen() const { return m_bDialogOpen; }
    void SetDialogOpen(bool open) { m_bDialogOpen = open; }
    // The memories: each booklet key's values, one per selected job.
    JPSettingsBackup& GetBookletSettings() { return m_BookletSettings; }
    JPSettingsBackup& GetGangupSettings() { return m_GangupSettings; }

private:
    // GetBookletSelFromOptionKey, but 0 for the empty text of a model without the option.
    static int ChoiceOfSetting(const CStdStr<wchar_t>& setting);
    std::vector<CStdStr<wchar_t>> BookletKeys() const;
    // Sets "*QnRIPBooklet"; a conflict goes to the constraint dialog, whose answer is the result.
    bool SetChoiceValue(const CStdStr<wchar_t>& value);
    static wxString BookletName(const CStdStr<wchar_t>& value);

    long m_nSession;
    BookletChoiceWindow& m_window;
    JPSettingsBackup m_BookletSettings;
    JPSettingsBackup m_GangupSettings;
    int m_BookletSel = 0;
    bool m_bDialogOpen = false;
    bool m_bRestoring = false;
};
