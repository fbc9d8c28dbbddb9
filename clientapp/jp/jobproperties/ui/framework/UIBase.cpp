/*
 * Implements the defaults of a UI item, centred on its run of window ids, m_nUIId up to m_nUIId +
 * m_nUIIdCount - 1. Enabling, focus moves, rectangles and the default button all turn an id of
 * that run into a window through the virtual GetUIHandle, so ids without a window have to be
 * tolerated. Both constructors set this state and then bind the event handlers, which skip their
 * events so that the toolkit and the ancestors still see them. A Tab press goes from
 * OnNavigationKey to the nested item that holds the focus, and back to the toolkit when that
 * item's run is exhausted.
 */
#include "UIBase.h"

#include "UIContainer.h"

#include "UILanguageManager.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include <algorithm>

// The run-time class information made here is what wxDynamicCast in OnNavigationKey relies on to
// recognise an item among the parents.
wxIMPLEMENT_CLASS(UIBase, wxPanel);

namespace {

// Cancel, then OK, each made by `make`; OK becomes the default button.
template <typename MakeButtonContainer>
void MakeOKCancelPair(MakeButtonContainer make, std::vector<UIBase*>& out)
{
    UIBase* cancel = make(wxID_CANCEL, UILanguageManager::Localize1("&Cancel"));
    out.push_back(cancel);
    UIBase* ok = make(wxID_OK, UILanguageManager::Localize1("&OK"));
    out.push_back(ok);
    // The container may come from an overridden CreateButtonContainer; if the window of its first
    // id is no wxButton, the cast gives null and no default is set.
    if (auto* button = dynamic_cast<wxButton*>(ok->GetUIHandle()))
        button->SetDefault();
}

std::vector<UIBase*> AddToSizer(const std::vector<UIBase*>& containers, wxSizer* sizer, int flag,
                                int border)
{
    for (UIBase* container : containers)
        sizer->Add(container, 0, flag, border);
    return containers;
}

} // namespace

UIBase::UIBase(wxWindow* parent, const wxString& key, int id, const wxPoint& pos,
               const wxSize& size, int style)
    : wxPanel(parent, id, pos, size, style)
{
    UIInit(key, id);
    BindEvents();
}

UIBase::UIBase(wxWindow* parent, int id, const wxString& label)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    // The panel itself is created with wxID_ANY and only the button carries `id`. FindWindow tests
    // the panel before its children, so sharing the id would make GetUIHandle answer the panel
    // instead of the button.
    UIInit(wxEmptyString, id);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(CreateButtonUI(this, id, label), 0, wxLEFT | wxRIGHT | wxBOTTOM, 2);
    SetSizerAndFit(column);
    BindEvents();
}

void UIBase::UIInit(const wxString& key, int id)
{
    m_nUIIdCount = 1;
    m_nUIId = id;
    m_strKey = key;
    m_strUIName.clear();
    m_bInDialog = false;
}

void UIBase::BindEvents()
{
    // Member pointers to virtual functions: overrides receive the events.
    Bind(wxEVT_RADIOBUTTON, &UIBase::OnRadioButton, this);
    Bind(wxEVT_BUTTON, &UIBase::OnButton, this);
    Bind(wxEVT_NAVIGATION_KEY, &UIBase::OnNavigationKey, this);
    Bind(wxEVT_CHECKBOX, &UIBase::OnCheckBox, this);
    // Size events do not travel up from children, unlike command events, so this one reports the
    // panel's own size alone.
    Bind(wxEVT_SIZE, &UIBase::OnSize, this);
}

// --- The contract with containers ---

UIContainer* UIBase::GetUIContainer() const
{
    // The search starts at the parent, so an item that is itself a container gets the one around
    // it.
    for (wxWindow* window = GetParent(); window != nullptr; window = window->GetParent()) {
        if (window->IsKindOf(wxCLASSINFO(UIContainer)))
            return static_cast<UIContainer*>(window);
    }
    return nullptr;
}

void UIBase::GetKeys(wxArrayString& keys) const
{
    if (!m_strKey.empty())
        keys.Add(m_strKey);
}

UIBase* UIBase::GetUIBase(const wxString&)
{
    return this;
}

wxWindow* UIBase::GetUIHandle(int id) const
{
    return FindWindow(id);
}

wxWindow* UIBase::GetUIHandle() const
{
    return GetUIHandle(m_nUIId);
}

void UIBase::SetUISelection(long) {}

void UIBase::SetUISelection(const wxString&) {}

long UIBase::GetUISelection() const
{
    return -1;
}

void UIBase::GetUISelection(wxString& text) const
{
    text.clear();
}

bool UIBase::GetUISetting(wxString& text) const
{
    // Goes through the virtual call, so a derived item that overrides only GetUISelection also
    // changes its setting.
    GetUISelection(text);
    return true;
}

void UIBase::EnableUI(bool enable)
{
    for (int k = 0; k < m_nUIIdCount; ++k) {
        if (wxWindow* window = GetUIHandle(m_nUIId + k))
            window->Enable(enable);
    }
    // The panel need not be in the run: in a button container only the button is.
    Enable(enable);
    if (enable)
        m_arrDisabledKeys.Clear();
}

void UIBase::GetRange(long& min, long& max) const
{
    min = 1;
    max = 0;
}

void UIBase::SetRange(long, long) {}

bool UIBase::ValidateSetting(wxControl**)
{
    return true;
}

bool UIBase::IsValidSetting(const wxString&, long&) const
{
    return true;
}

int UIBase::GetUIHeight() const
{
    return GetSize().GetHeight();
}

int UIBase::GetUIWidth() const
{
    return GetSize().GetWidth();
}

bool UIBase::HasKey(const wxString& key) const
{
    return m_strKey == key;
}

bool UIBase::HasID(int id) const
{
    // The upper end is exclusive: a first id of 100 with a count of 3 covers 100, 101 and 102, not
    // 103.
    return m_nUIId <= id && id < m_nUIId + m_nUIIdCount;
}

void UIBase::OnButton(wxCommandEvent& event)
{
    event.Skip();
}

void UIBase::OnRadioButton(wxCommandEvent& event)
{
    event.Skip();
}

void UIBase::OnCheckBox(wxCommandEvent& event)
{
    event.Skip();
}

void UIBase::OnSize(wxSizeEvent& event)
{
    // Without Skip the panel's own size handling, which lays out its sizer, would not run.
    event.Skip();
}

void UIBase::OnKillFocus(wxFocusEvent&) {}

void UIBase::OnNavigationKey(wxNavigationKeyEvent& event)
{
    if (!m_bInDialog) {
        if (UIContainer* container = GetUIContainer())
            MakeVisible(container->GetControlContainer(), this);
    }
    if (event.IsFromTab()) {
        wxWindow* focused = FindFocus();
        wxWindow* parent = focused != nullptr ? focused->GetParent() : nullptr;
        auto* item = wxDynamicCast(parent, UIBase);
        // Returning without Skip keeps the toolkit from moving the focus a second time. When the
        // focus sits directly in this item, or the nested run has no further window, the toolkit's
        // own traversal takes over.
        if (item != nullptr && item != this &&
            item->SetNextChildFocus(focused, event.GetDirection()))
            return;
    }
    event.Skip();
}

UIBase* UIBase::CreateButtonContainer(wxWindow* parent, int id, const wxString& label)
{
    return new UIBase(parent, id, label);
}

// --- Ids, keys and rules ---

void UIBase::AddDisabledKey(const wxString& key)
{
    if (m_arrDisabledKeys.Index(key, /*bCase=*/true) == wxNOT_FOUND)
        m_arrDisabledKeys.Add(key);
}

void UIBase::AddUpdateUIInfo(int type, const wxArrayInt& ids)
{
    UIUpdateInfo rule;
    rule.m_nType = type;
    rule.m_arrIds = ids;
    m_updateInfoSet.push_back(rule);
}

void UIBase::AddUpdateUIInfo(int type, int id)
{
    wxArrayInt ids;
    ids.Add(id);
    AddUpdateUIInfo(type, ids);
}

// --- Focus ---

bool UIBase::SetNextChildFocus(wxWindow* current, bool forward)
{
    // With ids 200 to 202 and the focus on 201, index is 1: forward goes to 202, backward to 200.
    // For a window outside the run index stays 3, so forward fails and backward enters at 202.
    int index = std::max(m_nUIIdCount, 0);
    for (int k = 0; k < m_nUIIdCount; ++k) {
        if (GetUIHandle(m_nUIId + k) == current) {
            index = k;
            break;
        }
    }
    if (forward && index >= m_nUIIdCount - 1)
        return false;
    if (!forward && index == 0)
        return false;
    wxWindow* target = GetUIHandle(m_nUIId + (forward ? index + 1 : index - 1));
    // An id without a window ends the move; it is not stepped over.
    if (target == nullptr)
        return false;
    target->SetFocus();
    return true;
}

wxRect UIBase::GetRect(int index) const
{
    if (index == -1)
        return wxRect(GetPosition(), GetSize());
    const wxWindow* window = GetUIHandle(m_nUIId + index);
    if (window == nullptr)
        return wxRect();
    // For a direct child at (5, 3) of a panel at (10, 40) the rectangle starts at (15, 43), in the
    // coordinates of the panel's parent.
    return wxRect(window->GetPosition() + GetPosition(), window->GetSize());
}

void UIBase::SetParentEvent(wxEventType eventType)
{
    wxCommandEvent event(eventType, m_nUIId);
    event.SetEventObject(this);
    // ProcessEvent runs the handlers before it returns, and starting at the parent bypasses this
    // item's own. The item must have a parent.
    GetParent()->GetEventHandler()->ProcessEvent(event);
}

// --- OK and Cancel ---

void UIBase::CreateOKCancelUIBases(wxWindow* parent, std::vector<UIBase*>& out)
{
    // The call is virtual, so a derived item decides what its two buttons look like. New entries
    // go after those already in `out`.
    MakeOKCancelPair(
        [&](int id, const wxString& label) { return CreateButtonContainer(parent, id, label); },
        out);
}

std::vector<UIBase*> UIBase::CreateOKCancelUIs(wxWindow* parent, wxSizer* sizer, int flag,
                                               int border)
{
    std::vector<UIBase*> containers;
    CreateOKCancelUIBases(parent, containers);
    return AddToSizer(containers, sizer, flag, border);
}

std::vector<UIBase*> UIBase::CreatePlainOKCancelUIs(wxWindow* parent, wxSizer* sizer, int flag,
                                                    int border)
{
    std::vector<UIBase*> containers;
    MakeOKCancelPair([&](int id, const wxString& label) { return new UIBase(parent, id, label); },
                     containers);
    return AddToSizer(containers, sizer, flag, border);
}
