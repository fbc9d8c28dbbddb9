#pragma once

#include <wx/scrolwin.h>

#include <vector>

class UIBase;
class wxListEvent;

// The scrolled window that holds UI items: it keeps the items added to it in order, finds them
// by window id or key, turns the command events of the windows below it into OnUIEvents (id),
// validates all items and tells, in a tooltip, why a disabled item is disabled. It writes
// nothing to the job-option model: derived containers carry changes into the model and apply
// the items' update rules (UpdateUI). The module's containers scroll in units of 10 pixels.
//
// The items are windows of their own parents, not owned here; an item is never removed from the
// list. GUI thread only.
class UIContainer : public wxScrolledWindow
{
    wxDECLARE_CLASS(UIContainer);

public:
    UIContainer(wxWindow* parent, const wxString& name = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                int style = 0);

    // --- Overridable (base behaviour in brackets) ---

    // [the first item, in the order added, whose run holds the id; null when none]
    virtual UIBase* GetUIBaseFromUIId(int id);
    // [the n-th item (from 0) that has the key, as its GetUIBase (key) answers; null when there
    // are fewer or n is negative]
    virtual UIBase* GetUIBaseFromKeyword(const wxString& key, int n);
    // [nothing] Applies the update rules of an item whose value changed.
    virtual void UpdateUI(UIBase* changed, bool flag);
    // [the last item, or with enabledOnly the last enabled one; null when there is none]
    virtual UIBase* GetLastUI(bool enabledOnly);
    // Makes width x height the scrollable extent: the last item of the sizer is a spacer kept
    // for this, replaced on every call.
    virtual void UpdateScrollBars(int width, int height);
    // Asks every item in order; the first that refuses gets its bad control focused, and the
    // answer is false.
    virtual bool ValidateSettings();
    // [Cancel first closes an open drop-down: true when one took the Escape key; false for any
    // other id]
    virtual bool OnUIEvents(int id);
    virtual void OnCommandEvent(wxCommandEvent& event); // [OnUIEvents (id); stopped here]
    virtual void OnSelectItem(wxListEvent& event);      // [OnUIEvents (id); stopped here]
    virtual void OnMouseMove(wxMouseEvent& event);      // [passed on]
    // [an open drop-down takes the wheel; otherwise the container scrolls]
    virtual void OnMouseWheel(wxMouseEvent& event);
    // [this container] The window that scrolls to show the items.
    virtual wxWindow* GetControlContainer();

    // --- Items ---

    // Gives the item and its windows the UI font, fits it to its sizer, marks it as a dialog's
    // item when asked and appends it; nothing for null. It is neither re-parented nor laid out.
    void AddUIBase(UIBase* ui, bool inDialog);
    // The item at the index; null outside the list, and with enabledOnly for a disabled item.
    UIBase* GetUI(int index, bool enabledOnly);
    // The nearest enabled item before the index; null when there is none.
    UIBase* PreviousEnabledUI(int index);
    int GetUICount() const { return static_cast<int>(m_vecUIBase.size()); }
    // Adds the rule to the item that owns sourceId; nothing when none does.
    void AddUpdateUIInfo(int sourceId, int type, const wxArrayInt& ids);
    void AddUpdateUIInfo(int sourceId, int type, int targetId);

    // --- Drop-downs, scrolling and the disabled tooltip ---

    // Hands the parent of the focused window a key-down of the key (27 Escape, 0 for the mouse
    // wheel): an open drop-down panel takes it. True when it was taken; the focus then goes back
    // to the window that had it.
    static bool SendKeyToComboBoxDropdown(int keyCode);
    using wxScrolledWindow::Scroll;
    // As UIBase::Scroll.
    static void Scroll(wxWindow* window, int position, int orientation);
    // A heading line and one line of name and present value for each item that has one of the
    // keys; empty when no item has any.
    wxString GetDisabledToolTip(const wxArrayString& keys);
    // Sets on the window the tooltip of the first shown, disabled item at pt (in the items'
    // parent's coordinates). The tooltip stays while the mouse moves from one disabled item to
    // another and goes when it is over none.
    void SetDisabledToolTip(wxWindow* window, const wxPoint& pt);

private:
    std::vector<UIBase*> m_vecUIBase; // not owned
    bool m_bDisabledTipShown = false;
};
