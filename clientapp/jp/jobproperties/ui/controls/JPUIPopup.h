#pragma once

#include "CNPopup.h"

#include "CStdString.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>

#include <vector>

class JPUIBase;
class JPPopupEditor;
class JPUIUnitSize;

// The drop-down chooser that edits one value in place: the option control the feature panels
// show for a key (built by their control factory in the simple UI), the whole mixed-media editor,
// the booklet list of booklet maker 3, a list of given texts or a row of picture radio buttons.
// It decides which change of its editor closes it (a pick in a list at once, typing never),
// refuses to close while the editor shows a dialog or holds an invalid value, puts the lock and
// the mixed-media settings back on cancel, and writes the value into the model only when its
// owner asks (SetControlFromUI).
//
// The session's simple-UI flag is on from construction until the chooser closes (and again while
// its owner polls it anew), and is otherwise as the chooser found it. The editor is a child
// window. GUI thread only.
class JPUIPopup : public CNPopup
{
public:
    static constexpr int EditorMarginPx = 4;

    // The editor for an option key.
    JPUIPopup(long session, wxWindow* parent, const wxString& key);
    // A list of the texts.
    JPUIPopup(long session, wxWindow* parent, const wxString& key, const wxArrayString& texts);
    // One radio button per picture, the picture beside it.
    JPUIPopup(long session, wxWindow* parent, const wxString& key,
              const std::vector<wxBitmap>& pictures);
    ~JPUIPopup() override;

    // --- CNPopup and UIBase ---

    // Refused while a dialog is up and, for OK, while the editor's value is invalid; a cancel
    // puts the lock state and the mixed-media settings back.
    void ClosePopup(wxWindow* target, int code) override;
    bool IsDialogOn() const override;
    // Lists and editors that open dialogs of their own.
    bool IsMouseCancelable() const override;
    // Page size, paper catalog and preview, which open dialogs of their own.
    bool ShouldWait() const override;
    // The editor's; -1 without one.
    long GetUISelection() const override;
    using UIBase::GetUISelection;

    // --- For the owner ---

    // Loads the editor's value from the model; `job` gives an offset field its unit.
    void InitUISetting(int job);
    // Sizes the chooser to open at `position` below (or above) a field `height` high, kept on
    // the screen; `position` becomes the chooser's place.
    void SetBestSize(wxPoint& position, int height);
    // The editor at (4, 4), the chooser 8 pixels larger.
    void SetUISize();
    // Writes the editor's value into the model; constraints are settled there.
    // The booklet list (booklet maker 3) applies through the layout panel's booklet choice.
    void SetControlFromUI();
    void GetControlKeys(wxArrayString& keys) const;
    // Whether the chooser closed on a Return that its editor's text field did not see: then it
    // is to stay open. Clears what it read.
    bool IsEndedByReturnKey();
    void SetUISelection(long index) override;
    void SetUIName(const wxString& name);
    // Whether the last close came from the editor's own button (its lock indicator), which
    // changes no value: the owner handles it as a cancel.
    bool IsClosedByEditorButton() const { return m_bLockClicked; }
    void CloseUp(int code);
    // Starts the poll; the simple-UI flag is on again while it runs.
    void StartPolling();

    // --- Queries ---

    bool IsListBoxCtrl() const;
    bool IsImageShiftSizeControl() const;
    JPUIBase* GetEditor() const { return m_pUI; }
    JPPopupEditor* GetMixedMediaEditor() const { return m_pMixedMedia; }

    // The maker of the mixed-media editor, whose class lives above the controls: the mixed-media
    // folder registers it (RegisterMixedMediaSubGroup). Without one the chooser of the
    // mixed-media key stays empty.
    using MixedMediaEditorMaker = JPPopupEditor* (*)(long session, wxWindow* parent);
    static void SetMixedMediaEditorMaker(MixedMediaEditorMaker maker);

    // --- Offset fields of the image shift ---

    // The units of "*QnImageUnit" (ConvertUnitKeyList, a key of neither inches nor points
    // becoming "MM") and two decimals.
    static void InitImageShiftSizeKey(long session, JPUIUnitSize* control);
    // "Inch" for a key containing "Inch", else "Point" for one containing "Point", else "MM" for
    // one containing "MM"; any other key is left as it is.
    static void ConvertUnitKeyList(std::vector<CStdStr<wchar_t>>& keys);
    // A length field shows the unit of the job's "*QnImageUnit".
    static void UpdateSizeControlUnit(JPUIBase* control, int job);

private:
    // Every command event of the editor's widgets goes to OnCommand.
    void BindCommands();
    void CreateOptionEditor(const wxString& key);
    void CreateMixedMediaEditor();
    static MixedMediaEditorMaker& MixedMediaEditorMakerSlot();
    void CreateBookletList();
    void SetBookletSettings();
    void FitEditor();
    void OnCommand(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    bool ClosesOn(const wxCommandEvent& event) const;
    void TakeMarginUnit();
    int EditorType() const;
    // The simple-UI flag on, remembering the value it had; put back by RestoreSimpleUI.
    void SetSimpleUI();
    void RestoreSimpleUI();

    bool m_bLocked = false;      // the editor's lock when its value was loaded; put back on cancel
    bool m_bLockClicked = false; // the last command came from the editor's lock indicator
    JPUIBase* m_pUI = nullptr;   // the option editor, a child window; null with mixed media
    JPPopupEditor* m_pMixedMedia = nullptr; // a child window; null otherwise
    long m_nSession;
    bool m_bSimpleUISet = false; // the chooser holds the simple-UI flag on
    bool m_bSimpleUIWas = false; // its value before
};
