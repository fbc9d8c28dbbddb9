#pragma once

#include "UIUpdateInfo.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/panel.h>

#include <vector>

class UIContainer;
class wxButton;
class wxControl;
class wxDC;
class wxSizer;
class wxStaticText;

// The panel every UI item of the job-properties window derives from: option controls, drop-down
// panels, date and time widgets and the frames of other panels. An item has a key (the option
// key of an option control, otherwise a free word, possibly empty), a display name, a run of
// consecutive window ids starting with its panel's, the keys of the options that disabled it and
// its update rules. Containers and dialogs find items by id and key and read, write, validate,
// enable and disable them through the virtual operations below; derived items override what they
// carry. The class also gives the UI font, measures and fits texts, makes labels and the numeric
// error box, and writes local dates and times.
//
// Sub-windows of an item are its panel's children, destroyed with it by the toolkit. Command
// events of the sub-windows reach the item first; its handlers pass them on to the container
// above unless a derived item stops them. GUI thread only.
class UIBase : public wxPanel
{
    wxDECLARE_CLASS(UIBase);

public:
    // An item whose panel has window id `id`, the first of its run.
    UIBase(wxWindow* parent, const wxString& key, int id = wxID_ANY,
           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
           int style = wxTAB_TRAVERSAL);
    // A button container: a panel holding one button with window id `id` and the label. The
    // item's run is the button's id alone.
    UIBase(wxWindow* parent, int id, const wxString& label);

    // --- The contract with containers (base behaviour in brackets) ---

    // The nearest ancestor that is a UIContainer, or null.
    virtual UIContainer* GetUIContainer() const;
    // [appends the key when it is not empty]
    virtual void GetKeys(wxArrayString& keys) const;
    // [the item itself, whatever the key] A composite item answers with the sub-item of the key.
    virtual UIBase* GetUIBase(const wxString& key);
    // The window with this id: the panel itself or one of its descendants; null when none.
    virtual wxWindow* GetUIHandle(int id) const;
    // The window of the item's first id.
    virtual wxWindow* GetUIHandle() const;
    virtual void SetUISelection(long index);           // [nothing]
    virtual void SetUISelection(const wxString& text); // [nothing]
    virtual long GetUISelection() const;               // [-1]
    virtual void GetUISelection(wxString& text) const; // [empty]
    virtual bool GetUISetting(wxString& text) const;   // [GetUISelection (text); true]
    // Enables or disables every window of the run and the panel; enabling forgets the keys that
    // disabled the item.
    virtual void EnableUI(bool enable);
    virtual void GetRange(long& min, long& max) const; // [1 and 0: no range]
    virtual void SetRange(long min, long max);         // [nothing]
    // [true] An item that holds a bad value shows one error box, hands back the control that
    // holds it and answers false.
    virtual bool ValidateSetting(wxControl** failing);
    virtual bool IsValidSetting(const wxString& text, long& value) const; // [true]
    virtual int GetUIHeight() const;
    virtual int GetUIWidth() const;
    // Case-sensitive.
    virtual bool HasKey(const wxString& key) const;
    // Whether the id lies in the item's run.
    virtual bool HasID(int id) const;
    virtual void OnButton(wxCommandEvent& event);      // [passed on]
    virtual void OnRadioButton(wxCommandEvent& event); // [passed on]
    virtual void OnCheckBox(wxCommandEvent& event);    // [passed on]
    virtual void OnSize(wxSizeEvent& event);           // [passed on]
    // Not bound by the base: an item that wants it binds it.
    virtual void OnKillFocus(wxFocusEvent& event);
    // Scrolls the item into its container's view (not in dialogs) and moves Tab between the
    // windows of a nested item's run.
    virtual void OnNavigationKey(wxNavigationKeyEvent& event);
    // [a plain button container, a child of parent]
    virtual UIBase* CreateButtonContainer(wxWindow* parent, int id, const wxString& label);

    // --- Ids, keys and rules ---

    int GetUIId() const { return m_nUIId; }
    int GetUIIdCount() const { return m_nUIIdCount; }
    const wxString& GetKey() const { return m_strKey; }
    const wxString& GetUIName() const { return m_strUIName; }
    bool IsInDialog() const { return m_bInDialog; }
    // Set for an item of a dialog: keyboard navigation then never scrolls its container.
    void SetInDialog(bool inDialog) { m_bInDialog = inDialog; }

    // Adds the key of an option that disabled the item, unless it is already there.
    void AddDisabledKey(const wxString& key);
    const wxArrayString& GetDisabledKeys() const { return m_arrDisabledKeys; }
    // Rules are kept in the order added, duplicates included, and never removed.
    void AddUpdateUIInfo(int type, const wxArrayInt& ids);
    void AddUpdateUIInfo(int type, int id);
    std::vector<UIUpdateInfo> GetUpdateInfoSet() const { return m_updateInfoSet; }

    // --- Focus, scrolling and layout ---

    // Gives the focus to the window of the run after (or before) `current`; a window outside the
    // run counts as one past its end. False when there is none.
    bool SetNextChildFocus(wxWindow* current, bool forward);
    // Scrolls the container (scrolled in units of 10 pixels) so that the child shows.
    static void MakeVisible(wxWindow* container, wxWindow* child);
    // The child's and the container's visible area on the screen.
    static void GetScreenRects(wxWindow* container, wxWindow* child, wxRect& childRect,
                               wxRect& containerRect);
    // Sends the window a thumb-track scroll event to `position` pixels (in 10-pixel units).
    static void Scroll(wxWindow* window, int position, int orientation);
    // Refits the window's parent and lays out the window above it, after the window's size
    // changed; a container above keeps its size.
    static void LayoutParent(wxWindow* window);
    using wxPanel::GetRect;
    // -1: the panel's rectangle in its parent; otherwise that of the window of id + index,
    // offset by the panel's position; an empty rectangle when there is no such window.
    wxRect GetRect(int index) const;
    // Hands the parent at once a command event of the type, with the item's first id and the
    // item as object.
    void SetParentEvent(wxEventType eventType);

    // --- OK and Cancel ---

    // Cancel (wxID_CANCEL) then OK (wxID_OK), made by this item's CreateButtonContainer, with
    // translated labels; OK becomes the default button.
    void CreateOKCancelUIBases(wxWindow* parent, std::vector<UIBase*>& out);
    // The same, each added to the sizer in that order; the two containers, Cancel first.
    std::vector<UIBase*> CreateOKCancelUIs(wxWindow* parent, wxSizer* sizer, int flag, int border);
    // The same pair of plain button containers, for a window that is no item (a dialog).
    static std::vector<UIBase*> CreatePlainOKCancelUIs(wxWindow* parent, wxSizer* sizer, int flag,
                                                       int border);

    // --- Fonts and measuring (UIBaseText.cpp) ---
    // The UI font is the resource manager's; a window never gets it larger than its own font.
    // Measuring functions take a window that is not null.

    // The UI font capped at the window's point size; uncapped for a null window. Without a UI
    // font, the window's own font (the normal font for a null window).
    static wxFont GetUIFont(wxWindow* window);
    // Selects GetUIFont (window) into the device context.
    static void GetDC(wxDC& dc, wxWindow* window);
    // Gives the window and all its descendants a copy of the font, each capped at its own size.
    static void SetAllWindowsFont(wxWindow* window, const wxFont& font);
    // The item and all its windows get the UI font.
    void SetUIFont();
    static int GetUICharHeight(wxWindow* window);
    static int GetUICharWidth(wxWindow* window);
    static wxSize GetStringSize(const wxString& text, wxWindow* window);
    static int GetStringsMaxWidth(wxDC& dc, const wxArrayString& texts);
    static int GetStringsMaxWidth(const wxArrayString& texts, wxWindow* window);

    // --- Fitting texts (UIBaseText.cpp); each operation measures with one font ---

    // Appends blanks while the text stays within the width; the width of the first text that
    // would not.
    static int SetStringWidth(wxDC& dc, wxString& text, int width);
    // The same in the item's panel with the UI font at its own size.
    int SetStringWidth(wxString& text, int width);
    // Fills every non-empty text with blanks up to the widest; that width.
    int SetStringsSameWidth(wxArrayString& texts);
    // Shortens the text and appends "..." so that it is narrower than the width; false, the
    // text unchanged, when it already is or has fewer than two characters.
    static bool GetDottedText(wxDC& dc, wxString& text, int maxWidth);
    static bool GetDottedText(wxString& text, int maxWidth, wxControl* control);
    // Breaks the text into lines that fit the width (at blanks or commas); with fillLeft they
    // end at one right edge. False, the text unchanged, when it fits on one line.
    static bool SetTwoLines(wxWindow* window, wxString& text, int maxWidth, bool fillLeft);
    // Two columns: names filled to one width, then the values, one line each. `names` covers
    // `values`.
    wxString MakeToolTipString(wxWindow* window, const wxArrayString& names,
                               const wxArrayString& values);

    // --- Labels and messages (UIBaseText.cpp) ---

    // A label that shows every '&' of the (translated) text; with useUIFace in the UI face at
    // 10 points.
    static wxStaticText* CreateStaticUI(wxWindow* parent, const wxString& text, bool useUIFace);
    // A button that shows the (translated) label as given, also with a stock id such as
    // wxID_OK: GTK would put its own label there, in the desktop's language.
    static wxButton* CreateButtonUI(wxWindow* parent, int id, const wxString& label);
    // A modal error box: "Numeric value must be between <min> and <max>." under the caption
    // "Error: <name>", both translated.
    static void DisplayNumericErrorMessage(wxWindow* parent, const wxString& name,
                                           const wxString& min, const wxString& max);
    static void DisplayNumericErrorMessage(wxWindow* parent, const wxString& name, long min,
                                           long max);

    // --- Local dates and times (UIBaseDates.cpp) ---

    // Dates and times follow the window's language (UILanguageManager::GetLanguage), not the
    // process's locale: the forms of that language's system locale; where the system has no
    // such locale, the year-month-day form and a 24-hour clock, which name no day or half.

    // The language's date ("%x"), a blank and the abbreviated week day.
    static wxString GetStandardDate(const wxDateTime& t);
    // The language's am and pm texts; both empty on a 24-hour clock.
    static void GetAmPmStrings(wxString& am, wxString& pm);
    // The parts of the time on the language's clock (ClockTexts.h); ampm is left as it is on a
    // 24-hour clock.
    static void GetTimeStrings(const wxDateTime& t, wxString& ampm, wxString& hour,
                               wxString& minute, wxString& second);
    // hour:minute:second, a blank and the am/pm text (none on a 24-hour clock).
    static wxString GetStandardTime(const wxDateTime& t);
    // For a text that begins with a count of seconds since 1970-01-01 00:00 UTC: that moment's
    // local date, a blank and its time; empty for any other text, and for a count no date holds.
    static wxString ConvertDateTimeToLocalFormat(const wxString& text);

protected:
    int m_nUIId = wxID_ANY;   // first window id of the run
    wxString m_strKey;        // may be empty
    wxString m_strUIName;     // the display name; set by derived items
    int m_nUIIdCount = 1;     // ids in the run; derived items raise it with their sub-windows
    bool m_bInDialog = false; // no scrolling on keyboard navigation
    wxArrayString m_arrDisabledKeys;
    std::vector<UIUpdateInfo> m_updateInfoSet;

private:
    void UIInit(const wxString& key, int id);
    void BindEvents();
};
