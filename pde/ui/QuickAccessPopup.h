#pragma once

#include <wx/combo.h>

#include <vector>

class QuickAccessPopupList;

// A popup button of the quick-access grid: a read-only combo control whose list is owner-drawn,
// so that single items can be disabled. A disabled item stays listed (greyed, with its
// selection state) and cannot be chosen by mouse or keyboard. Choosing an enabled item selects
// it and sends wxEVT_CHOICE with the control's id and the item's index. Escape closes a shown
// list and goes no further (a dialog around it stays open). A list closed by a choice or Escape
// leaves the keyboard's focus on its popup, where Space opens the list again.
class QuickAccessPopup : public wxComboCtrl
{
public:
    QuickAccessPopup(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                     const std::vector<wxString>& items, int selection);
    // Closes a shown list first: the toolkit's base would close it after this object is gone
    // and ask the list for this object's text.
    ~QuickAccessPopup() override;

    // The combo control's text-selection calls stay reachable beside these.
    using wxComboCtrl::GetSelection;
    using wxComboCtrl::SetSelection;
    int GetSelection() const { return m_selection; }
    // Selects the item without sending an event.
    void SetSelection(int index);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    const wxString& GetItemText(int index) const { return m_items[index]; }
    bool IsItemEnabled(int index) const { return m_enabled[index]; }
    void SetItemEnabled(int index, bool enabled);
    // Chooses the item as the user would: nothing for a disabled or missing item.
    bool Choose(int index);
    // Always lets the toolkit give this control the keyboard's focus. The combo control counts
    // the window of its list among its children that could take the focus and would tell the
    // toolkit it takes none itself; the keys meant for the popup would then reach the window's
    // first control, also right after the list closed with the focus given back here.
    void SetCanFocus(bool canFocus) override;

private:
    friend class QuickAccessPopupList;

    std::vector<wxString> m_items;
    std::vector<bool> m_enabled;
    int m_selection = wxNOT_FOUND;
    QuickAccessPopupList* m_list = nullptr; // owned by the combo control
};
