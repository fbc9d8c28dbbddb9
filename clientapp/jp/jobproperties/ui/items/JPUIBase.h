#pragma once

#include "UIBase.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>

#include <vector>

class CNBitmapButton;
class CNComboBox;
class CNFloatSpinCtrl;
class CNListBox;
class CNSpinCtrl;
class JPUIConfig;
class JPUISession;
class QnControlInfo;
class wxBoxSizer;
class wxButton;
class wxChoice;
class wxMemoryDC;
class wxStaticBitmap;
class wxStaticBoxSizer;
class wxStaticText;

// Bits of the style word of option items; controls define their own above 0x400.
enum JPUIStyle : int
{
    JPStyleIcon = 0x1,        // an option-icon window
    JPStyleNoName = 0x2,      // no name label
    JPStyleNameBeside = 0x4,  // row layout: icon, name and lock before the control
    JPStyleNameTopGap = 0x10, // row layout: the name 2 pixels lower
    JPStyleVerticalRadio = 0x20,
    JPStyleNoSetIndicator = 0x80, // in UI type 3, no lock indicator
    JPStyleLock = 0x100,          // a lock indicator where the UI type has one
    JPStyleCentred = 0x200,       // the icon centred, the name without colon and wrapping
    JPStyleNoLock = 0x400,        // never a lock indicator; the column's name indented
};

// The UI item that shows one job option (or a group of options) in a panel or dialog of the
// job-properties window: the row every option control shares (option icon, name label, lock
// indicator, then the control), the lock indicator in its two meanings (locked in UI type 2,
// set in UI type 3), the conversion between the model's values and the texts the widgets show,
// and the contract through which containers read, write, refresh and lock an option. It does not
// talk to the model itself: JPUIBaseControl binds an item to one option. The builders of
// sub-widgets, tooltip texts, arrow items and the page outline live in JPUIBaseBuilders.cpp.
//
// The item reaches its UI session by index; the session outlives its items. Sub-windows are the
// item's children. GUI thread only.
class JPUIBase : public UIBase
{
public:
    // An item with a row: the icon, the name and the lock as the style word says.
    JPUIBase(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
             const CStdStr<wchar_t>& name, int style);
    // The same, named by the option's display name.
    JPUIBase(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);
    // No row; with a direction not 0 an arrow button (1 left, 2 right, 4 down, else up).
    JPUIBase(long session, wxWindow* parent, int arrow);
    // A button container of the session: a panel with one button of id and label.
    JPUIBase(long session, wxWindow* parent, int id, const wxString& label);

    // --- The option contract (defaults in brackets) ---

    // Shows a model value: converted, then SetUISelection with the updating flag set. The text
    // shows also when the conversion failed; its result.
    virtual bool SetUISetting(const CStdStr<wchar_t>& optionKey);
    virtual int GetUIType() const;                         // [0]
    virtual wxString GetUIName(const wxString& key) const; // [the item's name]
    virtual void SetUIWidth(int width);                    // [nothing]
    virtual bool UpdateUIFromControl();                    // [SetUIFromControl]
    virtual bool SetUIFromControl();                       // [false]
    // Carries the widget's value into the model; the model's status.
    virtual long SetControlFromUI();                               // [0]
    virtual bool GetControlSetting(CStdStr<wchar_t>& value) const; // [false]
    virtual bool GetControlLocked() const;                         // [false]
    virtual long SetControlSetting(const CStdStr<wchar_t>& value); // [0]
    virtual bool SetControlLocked(bool lock);                      // [false]
    // Refreshes what depends on a changed option.
    virtual void UpdateControlSetting();        // [nothing]
    virtual bool IsCurrentSettingValid() const; // [true]
    virtual bool HasIcon() const;               // [false]
    virtual bool DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                          CStdStr<wchar_t>& key) const; // [the text; true]
    virtual bool OptionKeyToDisplayString(const CStdStr<wchar_t>& key,
                                          CStdStr<wchar_t>& text) const; // [the key; true]
    // The display name of the item's option, else its key translated; true.
    virtual bool KeyToDisplayString(CStdStr<wchar_t>& text) const;
    virtual void ResetItems(bool all);                                     // [nothing]
    virtual void ResetOptions();                                           // [nothing]
    virtual void SetOptions(const std::vector<CStdStr<wchar_t>>& options); // [nothing]
    // The last id of the run: the button added last.
    virtual int GetButtonId() const;
    virtual void SetDialogOn(bool on);
    virtual bool GetDialogOn() const;
    // Radio buttons, page range and colour mode (types 7, 16, 18).
    virtual bool HasRadioControl() const;
    // Every item but the one that caused a change.
    virtual bool CanUpdate(wxWindow* source) const;
    virtual void UpdateButton();                                   // [nothing]
    virtual void ResetMMItems(const std::vector<KeyValue>& items); // [nothing]
    virtual bool IsLockedUI(wxObject* object) const;
    // The icon for the icon window, at every display scale. [empty bundle]
    virtual wxBitmapBundle GetUIIconBitmap(wxStaticBitmap* iconWindow) const;
    // Shows the lock state in the indicator: image, hover image and tooltip.
    virtual void DisplayLockedIcon();
    // The paper-catalog selector (UI type 14) applies its chosen entry. [nothing]
    virtual void PopulatePaperCatalog();
    // The margin control (UI type 20) shows its margins in the unit. [nothing]
    virtual void SetUIUnit(const CStdStr<wchar_t>& unit);

    // --- UIBase ---

    // The shown text converted to a model value.
    bool GetUISetting(wxString& text) const override;
    // The lock indicator follows.
    void EnableUI(bool enable) override;
    // The lock indicator's click; other buttons' events pass on.
    void OnButton(wxCommandEvent& event) override;
    // Keeps the lock indicator on a box's title line.
    void OnSize(wxSizeEvent& event) override;
    UIBase* CreateButtonContainer(wxWindow* parent, int id, const wxString& label) override;

    // --- Row building ---

    wxStaticBitmap* CreateIconUI(long session, int style);
    wxStaticText* CreateNameUI(int style);
    CNBitmapButton* CreateLockedUI(long session);
    // A titled box for the item's controls; with a lock indicator on its title line.
    wxStaticBoxSizer* CreateBox();
    // Below the name in the column layout, else behind the row.
    void AddControl(wxWindow* control, int border);
    void AddSizer(wxSizer* sizer, int flag, int border);
    // A check box with the item's name (and the lock indicator), window id m_nUIId.
    void AddCheckBox(long session, int style, int border, bool inColumn);
    // A push button labelled label + "..." with a new id, which GetButtonId then names.
    wxButton* AddButton(const CStdStr<wchar_t>& label, bool inColumn);

    // --- Lock and icons ---

    bool IsLockUINeeded(long session) const;
    // At a display scale, marked with it (the lock button draws it at its logical size).
    static wxBitmap GetLockedBitmap(bool locked, bool highlighted, double scale = 1.0);
    // The icon window's size: the option icon's and 2 pixels (42 x 42).
    static wxSize GetControlIconSize();
    bool IsSimpleUI() const;
    bool IsIconSupported() const;
    void DisplayUIIcon();
    void DisplayIcons();

    // --- Names ---

    // The name label's text without one trailing ":".
    wxString GetNewUIName() const;
    void SetNewUIName(const wxString& name);

    // --- Widget builders (JPUIBaseBuilders.cpp) ---

    CNSpinCtrl* CreateSpinControl(long min, long max, int step, int style);
    void CreateSpinControlUI(long session, int style);
    wxBoxSizer* CreateFloatSpinControl(int id, long min, long max, int orient);
    wxBoxSizer* CreateRadios(int firstId, const std::vector<CStdStr<wchar_t>>& labels, int orient,
                             int gap, bool group);
    wxBoxSizer* CreateRadioButtons(int firstId, const std::vector<CStdStr<wchar_t>>& labels,
                                   int style, int gap, bool group);
    void CreateRadioButtonUI(long session, const std::vector<CStdStr<wchar_t>>& labels, int style,
                             int gap);
    wxChoice* CreateChoiceControl(int id, const std::vector<CStdStr<wchar_t>>& labels, long style,
                                  const wxPoint& pos, wxSize size);
    CNComboBox* CreateCNComboBoxControl(int id, const std::vector<CStdStr<wchar_t>>& labels,
                                        const wxColour& colour, long style, const wxPoint& pos,
                                        wxSize size);
    CNListBox* CreateListBoxControl(int id, const wxArrayString& strings, const wxColour& colour,
                                    const wxPoint& pos, wxSize size);
    // Fills in a width of -1: the widest text, a scroll bar and 30, within 60 to 180 pixels.
    bool SetComboBoxWidth(const wxArrayString& strings, wxSize& size);
    static void TowxArrayString(std::vector<CStdStr<wchar_t>> strings, wxArrayString& out);
    static void ToStringArray(wxArrayString strings, std::vector<CStdStr<wchar_t>>& out);

    // --- Tips (JPUIBaseTips.cpp) ---

    // The display name with ": " (or " " after a colon); false when the session knows none.
    bool GetTipName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) const;
    // Two aligned columns of a settings tooltip: lines of 50 characters at most, continued
    // under an empty name. Passwords are masked.
    void GetSettingsTips(std::vector<KeyValue> settings, wxArrayString& names,
                         wxArrayString& values) const;
    static CStdStr<wchar_t> GetRangeTip(long min, long max);
    // A 16 x 16 arrow: 1 left, 2 right, 4 down, else up; state 0 plain, else highlighted.
    static wxBitmap GetArrowBitmap(int direction, int state);
    // A page outline with a folded top corner, then clipping to the page.
    static void DrawDuplexBorder(wxMemoryDC& dc, const wxRect& rect, int fold, bool leftCorner,
                                 bool shortClip, const wxColour& colour);

    long GetSession() const { return m_nSession; }
    bool IsUpdating() const { return m_bUpdating; }
    CNBitmapButton* GetLockButton() const { return m_pLockButton; }
    wxSizer* GetColumnSizer() const { return m_pColumnSizer; }
    int GetIconId() const { return m_nIconId; }
    int GetLockX() const { return m_nLockX; }

protected:
    void JPInit(const CStdStr<wchar_t>& name);
    void CreateUIs(long session, int style);
    JPUISession& Session() const;
    QnControlInfo& Model() const;
    // Null when the session has no UI state.
    JPUIConfig* Config() const;
    int NewId() const;

    wxSizer* m_pColumnSizer = nullptr; // name above control; owned by the main sizer
    int m_nIconId = -1;                // the icon window's id, outside the run
    long m_nSession;
    bool m_bNoSetIndicator = false;
    CNBitmapButton* m_pLockButton = nullptr; // a child window
    int m_nLockX = -1;        // the indicator's place in a box's title line; -1 in a sizer
    bool m_bUpdating = false; // the item writes its own widgets: their events are not the user's
    bool m_bDialogOn = false; // a modal dialog of the item is up

private:
    void BuildArrow(int direction);
    // The first entry of the name's sizer when it is a window.
    wxWindow* NameWindow() const;
};
