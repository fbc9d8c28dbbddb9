/*
 * Collects UI items in a plain list and turns what happens in the windows below the container into
 * calls on virtual methods, so that derived containers can react by window id. Lookups, validation
 * and the disabled tooltip walk the list from the front, so the order of adding decides which item
 * wins when several match. The list holds bare pointers and no entry is ever taken out, so an item
 * must live as long as the container is used. Open drop-downs are not tracked: Cancel and the
 * mouse wheel reach them through the parent of the focused window.
 */
#include "UIContainer.h"

#include "UIBase.h"

#include "UILanguageManager.h"

#include <wx/control.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <algorithm>

// Supplies the run-time class information that UIBase::LayoutParent tests with IsKindOf to stop
// its layout at a container.
wxIMPLEMENT_CLASS(UIContainer, wxScrolledWindow);

namespace {

// Zero is the toolkit's WXK_NONE, so it cannot be mistaken for a real key.
constexpr int WheelKey = 0; // what the mouse wheel hands an open drop-down

} // namespace

// Command and list events climb from child windows to their parents, so one binding here serves
// all controls below. Motion events do not climb: OnMouseMove sees only movement over the
// container itself. Tab traversal is added to whatever style the caller passes.
UIContainer::UIContainer(wxWindow* parent, const wxString& name, const wxPoint& pos,
                         const wxSize& size, int style)
    : wxScrolledWindow(parent, wxID_ANY, pos, size, style | wxTAB_TRAVERSAL, name)
{
    // Member pointers to virtual functions: overrides receive the events.
    for (const wxEventTypeTag<wxCommandEvent>& type :
         {wxEVT_CHOICE, wxEVT_BUTTON, wxEVT_RADIOBUTTON, wxEVT_CHECKBOX, wxEVT_LISTBOX, wxEVT_TEXT})
        Bind(type, &UIContainer::OnCommandEvent, this);
    Bind(wxEVT_LIST_ITEM_SELECTED, &UIContainer::OnSelectItem, this);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &UIContainer::OnSelectItem, this);
    Bind(wxEVT_MOTION, &UIContainer::OnMouseMove, this);
    Bind(wxEVT_MOUSEWHEEL, &UIContainer::OnMouseWheel, this);
}

// --- Overridable ---

UIBase* UIContainer::GetUIBaseFromUIId(int id)
{
    for (UIBase* ui : m_vecUIBase) {
        if (ui->HasID(id))
            return ui;
    }
    return nullptr;
}

UIBase* UIContainer::GetUIBaseFromKeyword(const wxString& key, int n)
{
    if (n < 0)
        return nullptr;
    for (UIBase* ui : m_vecUIBase) {
        // n is lowered only for items that have the key, because the key is tested first. With n =
        // 1 the first match lowers it to 0 and is passed over; the second match is the answer.
        if (ui->HasKey(key) && n-- == 0)
            return ui->GetUIBase(key);
    }
    return nullptr;
}

void UIContainer::UpdateUI(UIBase*, bool) {}

UIBase* UIContainer::GetLastUI(bool enabledOnly)
{
    // In an empty list last is -1, and both lookups below answer null. With three items and a
    // disabled last one, enabledOnly makes GetUI (2) fail, and the search goes on with items 1 and
    // 0.
    const int last = GetUICount() - 1;
    UIBase* ui = GetUI(last, enabledOnly);
    return ui != nullptr ? ui : PreviousEnabledUI(last);
}

void UIContainer::UpdateScrollBars(int width, int height)
{
    wxSizer* sizer = GetSizer();
    if (sizer == nullptr)
        return;
    // Whatever stands last is removed, so content must not be added behind the spacer. The cast
    // selects the overload of Remove that takes an index.
    if (sizer->GetItemCount() > 0)
        sizer->Remove(static_cast<int>(sizer->GetItemCount()) - 1);
    sizer->Add(width, height, 0, 0, 0);
    // Has to follow the Add: it derives the scrollable size from what the sizer now holds.
    FitInside();
}

bool UIContainer::ValidateSettings()
{
    for (UIBase* ui : m_vecUIBase) {
        // Cleared for each item, since an item may refuse without naming a control; the focus then
        // stays where it is.
        wxControl* failing = nullptr;
        if (!ui->ValidateSetting(&failing)) {
            if (failing != nullptr)
                failing->SetFocus();
            return false;
        }
    }
    return true;
}

bool UIContainer::OnUIEvents(int id)
{
    // The key is sent only for Cancel; for other ids the focused window is left alone.
    return id == wxID_CANCEL && SendKeyToComboBoxDropdown(WXK_ESCAPE);
}

void UIContainer::OnCommandEvent(wxCommandEvent& event)
{
    // The event is not skipped, so it does not climb on to a surrounding UIDlgContainer, which
    // would run its own OnUIEvents for the same command.
    OnUIEvents(event.GetId());
}

void UIContainer::OnSelectItem(wxListEvent& event)
{
    OnUIEvents(event.GetId());
}

void UIContainer::OnMouseMove(wxMouseEvent& event)
{
    event.Skip();
}

void UIContainer::OnMouseWheel(wxMouseEvent& event)
{
    if (!SendKeyToComboBoxDropdown(WheelKey))
        event.Skip();
}

wxWindow* UIContainer::GetControlContainer()
{
    return this;
}

// --- Items ---

void UIContainer::AddUIBase(UIBase* ui, bool inDialog)
{
    if (ui == nullptr)
        return;
    // The font comes before the fit, because the sizer's minimum size depends on the text sizes of
    // the controls.
    ui->SetUIFont();
    if (wxSizer* sizer = ui->GetSizer())
        sizer->Fit(ui);
    if (inDialog)
        ui->SetInDialog(true);
    m_vecUIBase.push_back(ui);
}

UIBase* UIContainer::GetUI(int index, bool enabledOnly)
{
    if (index < 0 || index >= GetUICount())
        return nullptr;
    UIBase* ui = m_vecUIBase[static_cast<std::size_t>(index)];
    return enabledOnly && !ui->IsThisEnabled() ? nullptr : ui;
}

UIBase* UIContainer::PreviousEnabledUI(int index)
{
    // An index past the end is cut back to the count: 9 with three items starts the search at item
    // 2. The item at the index itself is not considered.
    for (int i = std::min(index, GetUICount()) - 1; i >= 0; --i) {
        UIBase* ui = m_vecUIBase[static_cast<std::size_t>(i)];
        if (ui->IsThisEnabled())
            return ui;
    }
    return nullptr;
}

void UIContainer::AddUpdateUIInfo(int sourceId, int type, const wxArrayInt& ids)
{
    if (UIBase* ui = GetUIBaseFromUIId(sourceId))
        ui->AddUpdateUIInfo(type, ids);
}

void UIContainer::AddUpdateUIInfo(int sourceId, int type, int targetId)
{
    wxArrayInt ids;
    ids.Add(targetId);
    AddUpdateUIInfo(sourceId, type, ids);
}

// --- Drop-downs, scrolling and the disabled tooltip ---

bool UIContainer::SendKeyToComboBoxDropdown(int keyCode)
{
    wxWindow* focused = FindFocus();
    if (focused == nullptr || focused->GetParent() == nullptr)
        return false;
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = keyCode;
    // The event is handled before this call returns; it counts as taken only when a handler ran
    // and did not skip it.
    const bool taken = focused->GetParent()->GetEventHandler()->ProcessEvent(key);
    if (taken)
        focused->SetFocus();
    return taken;
}

void UIContainer::Scroll(wxWindow* window, int position, int orientation)
{
    UIBase::Scroll(window, position, orientation);
}

wxString UIContainer::GetDisabledToolTip(const wxArrayString& keys)
{
    wxArrayString names;
    wxArrayString values;
    UIBase* last = nullptr;
    for (const wxString& key : keys) {
        // Only the first item with each key is listed; keys that no item has are passed over.
        UIBase* ui = GetUIBaseFromKeyword(key, 0);
        if (ui == nullptr)
            continue;
        const wxString& name = ui->GetUIName();
        names.Add(name.empty() ? name : name + ": ");
        wxString value;
        ui->GetUISelection(value);
        values.Add(value);
        last = ui;
    }
    if (last == nullptr)
        return wxString();
    // Both arrays get an entry at the front so that they stay in step: the heading is a value with
    // an empty name. This comes after the test for no items, so an empty result stays free of a
    // heading. An item "Duplex" set to "Off" gives the heading and then a line with "Duplex: " and
    // "Off".
    names.Insert(wxString(), 0);
    values.Insert(UILanguageManager::Localize1("This UI is disabled, because of :"), 0);
    return last->MakeToolTipString(this, names, values);
}

void UIContainer::SetDisabledToolTip(wxWindow* window, const wxPoint& pt)
{
    UIBase* under = nullptr;
    for (UIBase* ui : m_vecUIBase) {
        if (!ui->IsThisEnabled() && ui->IsShown() && ui->GetRect(-1).Contains(pt)) {
            under = ui;
            break;
        }
    }
    if (under == nullptr) {
        window->SetToolTip(wxString());
        m_bDisabledTipShown = false;
        return;
    }
    // Spares building the text again on every mouse move while a tip is up.
    if (m_bDisabledTipShown)
        return;
    const wxString tip = GetDisabledToolTip(under->GetDisabledKeys());
    // An empty tip leaves the flag unset, so the next call over a disabled item tries again.
    if (!tip.empty()) {
        window->SetToolTip(tip);
        m_bDisabledTipShown = true;
    }
}
