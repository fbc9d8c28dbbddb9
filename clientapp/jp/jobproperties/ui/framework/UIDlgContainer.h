#pragma once

#include "CStdString.h"

#include <wx/dialog.h>

class UIBase;
class UIContainer;
class wxListEvent;
class wxSizer;
class wxSpinEvent;

// The base of the module's modal dialogs. The dialog lays out its own controls; its UI items are
// registered with a hidden UIContainer it owns, which finds them by id and key, keeps their
// update rules and receives their command events (as OnUIEvents). A derived dialog changes all
// of that at once by giving the dialog a container of its own kind (SetContainer). The dialog
// builds its Cancel and OK buttons; OK (wxID_OK) and Cancel (wxID_CANCEL) still reach the
// toolkit's own handling, which ends the dialog with that id. GUI thread only.
class UIDlgContainer : public wxDialog
{
public:
    UIDlgContainer(wxWindow* parent, const CStdStr<wchar_t>& title,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   int style = wxDEFAULT_DIALOG_STYLE);

    // --- Overridable (base behaviour in brackets) ---

    virtual void UpdateUI(UIBase* changed, bool flag); // [the container's]
    // Cancel then OK, plain button containers with translated labels, OK the default button,
    // added to the sizer and registered in that order.
    virtual void CreateOKCancelUIs(wxSizer* sizer, int flag, int border);
    virtual UIBase* GetUIBaseFromUIId(int id);                                // [the container's]
    virtual UIBase* GetUIBaseFromKeyword(const CStdStr<wchar_t>& key, int n); // [the container's]
    virtual bool OnDialogClose(int code); // [ends the modal dialog with the code; true]
    virtual bool OnUIEvents(int id);      // [the container's]
    virtual void OnCommandEvent(wxCommandEvent& event); // [OnUIEvents (id), then passed on]
    virtual void OnSpinEvent(wxSpinEvent& event);       // [nothing; not bound by the base]
    virtual void OnSelectItem(wxListEvent& event);      // [OnUIEvents (id), then passed on]
    virtual void OnMenu(wxCommandEvent& event);         // [nothing]
    virtual void OnPaint(wxPaintEvent& event);          // [passed on]
    virtual void OnMouseMove(wxMouseEvent& event);      // [passed on]

    // --- The registry ---

    // Destroys the present container with its item list and takes the given one, a child of the
    // dialog; items must be registered again.
    void SetContainer(UIContainer* container);
    UIContainer* GetContainer() const { return m_pContainer; }
    // Registers the item; a dialog's items never scroll on keyboard navigation.
    void AddUIBase(UIBase* ui);
    void AddUpdateUIInfo(int sourceId, int type, int targetId);
    // The rule goes to the first item with the key; nothing for an empty or unknown key.
    void AddUpdateUIInfo(const CStdStr<wchar_t>& key, int type, int targetId);
    // The first window id of the item at the index; -1 outside the list.
    int GetUIId(int index);
    int GetUISize();
    // Null outside the list.
    UIBase* GetUI(int index);

    // Whether an OK or Cancel command only closes an open drop-down (which then took an Escape
    // key-down); the dialog then does nothing more. False for any other id.
    static bool OnEscapeKey(int id);
    // An empty 0 x 0 text control in the dialog.
    void CreateDummyTextCtrl();

protected:
    // Widens (never narrows) `pane` to `contentWidth` plus its frame and a vertical scroll bar,
    // so that it scrolls down and not sideways, and the dialog with it; the height stays.
    void WidenPaneTo(wxWindow& pane, int contentWidth);

    UIContainer* m_pContainer = nullptr; // a hidden child of the dialog
};
