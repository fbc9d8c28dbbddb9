/*
 * Connects a modal dialog to a registry of UI items by handing lookups, rules and command ids to
 * the container in m_pContainer. Each of these calls copes with a null container: it then does
 * nothing or answers null, false, 0 or -1. Commands and list selections climb from the controls to
 * the dialog, go by id to OnUIEvents and are then skipped, so the toolkit still acts on them. A
 * dialog with its own kind of container has to set it before registering items, because the
 * earlier list is lost with the old container.
 */
#include "UIDlgContainer.h"

#include "UIBase.h"
#include "UIContainer.h"

#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <algorithm>

UIDlgContainer::UIDlgContainer(wxWindow* parent, const CStdStr<wchar_t>& title, const wxPoint& pos,
                               const wxSize& size, int style)
    : wxDialog(parent, wxID_ANY, wxString(title.c_str()), pos, size, style)
{
    // As a child window it is destroyed with the dialog. Registered items keep their own parents,
    // so their events climb to the dialog and not to this hidden window, which is why the dialog
    // binds its own handlers below.
    m_pContainer = new UIContainer(this);
    m_pContainer->Hide();
    // Member pointers to virtual functions: overrides receive the events.
    for (const wxEventTypeTag<wxCommandEvent>& type :
         {wxEVT_CHOICE, wxEVT_BUTTON, wxEVT_RADIOBUTTON, wxEVT_CHECKBOX, wxEVT_TEXT})
        Bind(type, &UIDlgContainer::OnCommandEvent, this);
    // Deselection is not bound here, so unlike in UIContainer it leads to no OnUIEvents call.
    Bind(wxEVT_LIST_ITEM_SELECTED, &UIDlgContainer::OnSelectItem, this);
    Bind(wxEVT_MENU, &UIDlgContainer::OnMenu, this);
    Bind(wxEVT_PAINT, &UIDlgContainer::OnPaint, this);
    Bind(wxEVT_MOTION, &UIDlgContainer::OnMouseMove, this);
}

// --- Overridable ---

void UIDlgContainer::UpdateUI(UIBase* changed, bool flag)
{
    if (m_pContainer != nullptr)
        m_pContainer->UpdateUI(changed, flag);
}

void UIDlgContainer::CreateOKCancelUIs(wxSizer* sizer, int flag, int border)
{
    // Registering the buttons makes GetUI and GetUISize count them like other items.
    for (UIBase* button : UIBase::CreatePlainOKCancelUIs(this, sizer, flag, border))
        AddUIBase(button);
}

UIBase* UIDlgContainer::GetUIBaseFromUIId(int id)
{
    return m_pContainer != nullptr ? m_pContainer->GetUIBaseFromUIId(id) : nullptr;
}

UIBase* UIDlgContainer::GetUIBaseFromKeyword(const CStdStr<wchar_t>& key, int n)
{
    return m_pContainer != nullptr ? m_pContainer->GetUIBaseFromKeyword(key.c_str(), n) : nullptr;
}

bool UIDlgContainer::OnDialogClose(int code)
{
    // Valid only while the dialog is shown with ShowModal.
    EndModal(code);
    return true;
}

bool UIDlgContainer::OnUIEvents(int id)
{
    return m_pContainer != nullptr && m_pContainer->OnUIEvents(id);
}

void UIDlgContainer::OnCommandEvent(wxCommandEvent& event)
{
    // The answer is not used and the event is skipped either way, so returning true from
    // OnUIEvents does not keep OK or Cancel from ending the dialog; that takes an override of this
    // handler.
    OnUIEvents(event.GetId());
    event.Skip();
}

void UIDlgContainer::OnSpinEvent(wxSpinEvent&) {}

void UIDlgContainer::OnSelectItem(wxListEvent& event)
{
    OnUIEvents(event.GetId());
    event.Skip();
}

// Without a Skip, a menu command that arrives here goes no further.
void UIDlgContainer::OnMenu(wxCommandEvent&) {}

void UIDlgContainer::OnPaint(wxPaintEvent& event)
{
    // Leaves the painting to the toolkit; a handler that neither skips nor paints would leave the
    // area undrawn.
    event.Skip();
}

void UIDlgContainer::OnMouseMove(wxMouseEvent& event)
{
    event.Skip();
}

// --- The registry ---

void UIDlgContainer::SetContainer(UIContainer* container)
{
    // Without this test, passing the present container again would destroy the very window that is
    // to be kept.
    if (container == m_pContainer)
        return;
    // A child window is deleted at once by Destroy, so pointers obtained earlier from GetContainer
    // are dead afterwards. The items are not deleted with it, since the container does not own
    // them.
    if (m_pContainer != nullptr)
        m_pContainer->Destroy();
    m_pContainer = container;
}

void UIDlgContainer::AddUIBase(UIBase* ui)
{
    if (m_pContainer != nullptr)
        m_pContainer->AddUIBase(ui, /*inDialog=*/true);
}

void UIDlgContainer::AddUpdateUIInfo(int sourceId, int type, int targetId)
{
    if (m_pContainer != nullptr)
        m_pContainer->AddUpdateUIInfo(sourceId, type, targetId);
}

void UIDlgContainer::AddUpdateUIInfo(const CStdStr<wchar_t>& key, int type, int targetId)
{
    if (key.empty())
        return;
    // The item found by key is looked up a second time by its window id, so the rule lands on the
    // first item that holds that id.
    if (UIBase* ui = GetUIBaseFromKeyword(key, 0))
        AddUpdateUIInfo(ui->GetUIId(), type, targetId);
}

int UIDlgContainer::GetUIId(int index)
{
    UIBase* ui = GetUI(index);
    return ui != nullptr ? ui->GetUIId() : -1;
}

int UIDlgContainer::GetUISize()
{
    return m_pContainer != nullptr ? m_pContainer->GetUICount() : 0;
}

UIBase* UIDlgContainer::GetUI(int index)
{
    return m_pContainer != nullptr ? m_pContainer->GetUI(index, /*enabledOnly=*/false) : nullptr;
}

// Num Lock is no cancel key here: wxGTK reports the toggle state of a lock key, not whether it is
// held down, so with Num Lock on it would swallow every Cancel.
bool UIDlgContainer::OnEscapeKey(int id)
{
    // Tested first, so that other commands never send an Escape to the focused control.
    if (id != wxID_OK && id != wxID_CANCEL)
        return false;
    return UIContainer::SendKeyToComboBoxDropdown(WXK_ESCAPE);
}

void UIDlgContainer::CreateDummyTextCtrl()
{
    // The dialog owns the control as its parent, so the pointer need not be kept.
    new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(0, 0), 0);
}

void UIDlgContainer::WidenPaneTo(wxWindow& pane, int contentWidth)
{
    // Example: a pane 204 wide with a client width of 200 has a frame of 4; content of 300 and a
    // scroll bar of 16 then ask for 320.
    const int frame = pane.GetSize().x - pane.GetClientSize().x;
    const int width = contentWidth + frame + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &pane);
    // A pane whose minimum is already that wide is left alone, so repeated calls with smaller
    // contents change nothing.
    if (width <= pane.GetMinSize().x)
        return;
    // Must come before the sizer is asked below, because its minimum width is worked out from the
    // pane's. The pane has to be in the dialog's sizer for this to have an effect.
    pane.SetMinSize(wxSize(width, pane.GetMinSize().y));
    const wxSize outer = GetSize();
    // Adds the dialog's own border to the sizer's minimum: 450 plus 410 outer less 400 client
    // gives 460. A dialog already 500 wide stays at 500.
    const int needed = GetSizer()->GetMinSize().x + outer.x - GetClientSize().x;
    SetSize(std::max(outer.x, needed), outer.y);
    // Needed when the dialog was wide enough already: its size then does not change, and nothing
    // else would give the pane its new width.
    Layout();
}
