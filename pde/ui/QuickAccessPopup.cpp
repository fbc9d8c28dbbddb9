#include "QuickAccessPopup.h"

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/vlbox.h>

namespace {

constexpr int ItemMarginPx = 4;

} // namespace

// The list shown under the control. Its owner detaches it when the owner goes; the toolkit may
// still call it then, and it answers as an empty list.
class QuickAccessPopupList : public wxVListBox, public wxComboPopup
{
public:
    explicit QuickAccessPopupList(QuickAccessPopup& owner) : m_owner(&owner) {}
    void DetachOwner() { m_owner = nullptr; }

    bool Create(wxWindow* parent) override
    {
        if (!wxVListBox::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE))
            return false;
        Bind(wxEVT_LEFT_DOWN, &QuickAccessPopupList::OnLeftDown, this);
        Bind(wxEVT_LEFT_DCLICK, &QuickAccessPopupList::OnLeftDown, this);
        Bind(wxEVT_LEFT_UP, &QuickAccessPopupList::OnLeftUp, this);
        Bind(wxEVT_MOTION, &QuickAccessPopupList::OnMotion, this);
        Bind(wxEVT_KEY_DOWN, &QuickAccessPopupList::OnKeyDown, this);
        Bind(wxEVT_CHAR_HOOK, &QuickAccessPopupList::OnCharHook, this);
        return true;
    }
    wxWindow* GetControl() override { return this; }
    // Space on the popup, its list closed, opens the list, as on the toolkit's own popups.
    void OnComboKeyEvent(wxKeyEvent& event) override
    {
        if (m_owner == nullptr || event.GetKeyCode() != WXK_SPACE || event.HasAnyModifiers()) {
            event.Skip();
            return;
        }
        m_owner->Popup();
    }
    wxString GetStringValue() const override
    {
        if (m_owner == nullptr)
            return wxString();
        const int selection = m_owner->m_selection;
        return selection >= 0 && selection < m_owner->GetCount() ? m_owner->m_items[selection]
                                                                 : wxString();
    }
    void OnPopup() override
    {
        if (m_owner == nullptr)
            return;
        SetItemCount(m_owner->m_items.size());
        SetSelection(m_owner->m_selection);
        Refresh();
    }
    wxSize GetAdjustedSize(int minWidth, int, int maxHeight) override
    {
        const std::size_t count = m_owner != nullptr ? m_owner->m_items.size() : 0;
        const int height = static_cast<int>(count) * ItemHeight() + 4;
        return wxSize(minWidth, std::min(height, maxHeight));
    }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override
    {
        if (!IsListed(static_cast<int>(n)))
            return;
        const bool enabled = IsEnabledItem(static_cast<int>(n));
        const bool current = IsSelected(n);
        wxColour text = wxSystemSettings::GetColour(enabled ? wxSYS_COLOUR_LISTBOXTEXT
                                                            : wxSYS_COLOUR_GRAYTEXT);
        if (current && enabled)
            text = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
        dc.SetTextForeground(text);
        dc.DrawText(m_owner->m_items[n], rect.x + ItemMarginPx,
                    rect.y + (rect.height - dc.GetCharHeight()) / 2);
    }
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override
    {
        if (IsSelected(n) && IsEnabledItem(static_cast<int>(n))) {
            dc.SetBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(rect);
        }
    }
    wxCoord OnMeasureItem(size_t) const override { return ItemHeight(); }

private:
    int ItemHeight() const { return GetCharHeight() + 2 * ItemMarginPx; }
    bool IsListed(int item) const
    {
        return m_owner != nullptr && item >= 0 && item < m_owner->GetCount();
    }
    bool IsEnabledItem(int item) const { return IsListed(item) && m_owner->m_enabled[item]; }

    void OnMotion(wxMouseEvent& event)
    {
        const int item = VirtualHitTest(event.GetPosition().y);
        if (IsEnabledItem(item))
            SetSelection(item);
    }
    // The list box would select any item pressed on: a greyed one keeps its selection where
    // it was.
    void OnLeftDown(wxMouseEvent& event)
    {
        if (IsEnabledItem(VirtualHitTest(event.GetPosition().y)))
            event.Skip();
    }
    void OnLeftUp(wxMouseEvent& event)
    {
        const int item = VirtualHitTest(event.GetPosition().y);
        if (!IsEnabledItem(item))
            return;
        Close();
        m_owner->Choose(item);
    }
    void OnKeyDown(wxKeyEvent& event)
    {
        const int code = event.GetKeyCode();
        if (m_owner == nullptr) {
            event.Skip();
            return;
        }
        if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
            const int item = GetSelection();
            Close();
            m_owner->Choose(item);
            return;
        }
        if (code != WXK_UP && code != WXK_DOWN) {
            event.Skip();
            return;
        }
        const int step = code == WXK_UP ? -1 : 1;
        for (int item = GetSelection() + step; IsListed(item); item += step) {
            if (IsEnabledItem(item)) {
                SetSelection(item);
                break;
            }
        }
    }
    // Escape reaches the windows around the list as a hook first (a dialog would take it as
    // Cancel): here it only closes the list.
    void OnCharHook(wxKeyEvent& event)
    {
        if (event.GetKeyCode() != WXK_ESCAPE) {
            event.Skip();
            return;
        }
        Close();
    }
    // Closes the list and gives the keyboard's focus back to its popup once the toolkit has done
    // with the list's window; a call still waiting when the popup goes is dropped with it.
    void Close()
    {
        Dismiss();
        if (m_owner != nullptr) {
            QuickAccessPopup* owner = m_owner;
            owner->CallAfter([owner] { owner->SetFocus(); });
        }
    }

    QuickAccessPopup* m_owner; // null once the owner has started to go
};

QuickAccessPopup::QuickAccessPopup(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                   const wxSize& size, const std::vector<wxString>& items,
                                   int selection)
    : wxComboCtrl(parent, id, wxEmptyString, position, size, wxCB_READONLY),
      m_items(items), m_enabled(items.size(), true)
{
    m_list = new QuickAccessPopupList(*this);
    SetPopupControl(m_list);
    SetCanFocus(true);
    SetSelection(selection);
}

void QuickAccessPopup::SetCanFocus(bool)
{
    wxComboCtrl::SetCanFocus(true);
}

QuickAccessPopup::~QuickAccessPopup()
{
    if (IsPopupShown())
        HidePopup(/*generateEvent=*/false);
    m_list->DetachOwner();
}

void QuickAccessPopup::SetSelection(int index)
{
    m_selection = index >= 0 && index < GetCount() ? index : wxNOT_FOUND;
    SetText(m_selection != wxNOT_FOUND ? m_items[m_selection] : wxString());
}

void QuickAccessPopup::SetItemEnabled(int index, bool enabled)
{
    if (index >= 0 && index < GetCount())
        m_enabled[index] = enabled;
}

bool QuickAccessPopup::Choose(int index)
{
    if (index < 0 || index >= GetCount() || !m_enabled[index])
        return false;
    SetSelection(index);
    wxCommandEvent chosen(wxEVT_CHOICE, GetId());
    chosen.SetEventObject(this);
    chosen.SetInt(index);
    ProcessWindowEvent(chosen);
    return true;
}
