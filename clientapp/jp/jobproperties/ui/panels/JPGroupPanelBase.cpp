/*
 * Assembles a page from top to bottom in one vertical sizer: CreateTitle adds the header,
 * AddButtons puts a button on it, and CreateControlUI installs the option container through
 * SetControlUI. The header has to come first, both to stand on top and because AddButtons does
 * nothing without it. Button presses come back as label text to OnButtonCommand, which resets the
 * container.
 */
#include "JPGroupPanelBase.h"

#include "JPGroupControlBase.h"
#include "JPGroupPanelHeader.h"

#include "JPCtrlData.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include <wx/sizer.h>

#include <algorithm>

namespace {

constexpr int HeaderBitmap = 18;
constexpr int HeaderFontPt = 13;
constexpr int ContainerTopGapPx = 14;
const wxColour HeaderColour(240, 240, 240);

wxString ResetLabel()
{
    return UILanguageManager::Localize1("R&eset");
}

wxString DefaultsLabel()
{
    return UILanguageManager::Localize1("&Defaults");
}

} // namespace

wxIMPLEMENT_CLASS(JPGroupPanelBase, wxPanel);

JPGroupPanelBase::JPGroupPanelBase(long session, wxWindow* parent, const KeyValue& group)
    : UIBase(parent, wxEmptyString, wxID_ANY, wxDefaultPosition, wxDefaultSize,
             wxNO_BORDER | wxTAB_TRAVERSAL),
      m_nSession(session), m_groupKey(group.key),
      m_title(UILanguageManager::Localize1(wxString(group.value)).ToStdWstring())
{
    SetSizer(new wxBoxSizer(wxVERTICAL));
}

bool JPGroupPanelBase::IsDetailsPanel() const
{
    return false;
}

JPWorkflowControls* JPGroupPanelBase::GetWorkflowUI()
{
    return nullptr;
}

bool JPGroupPanelBase::GetShowOverview() const
{
    return true;
}

void JPGroupPanelBase::CreateTitle(long)
{
    const wxBitmapBundle bitmap = GetGlobalData()->GetCommonBundle(HeaderBitmap);
    const wxFont font(HeaderFontPt, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD,
                      /*underlined=*/false, UIResourceManager::GetUIFontName(),
                      UIResourceManager::GetUIFontEncoding());
    m_pHeader = new JPGroupPanelHeader(this, m_title, bitmap, font, HeaderColour);
    GetSizer()->Add(m_pHeader, 0, wxEXPAND, 0);
}

void JPGroupPanelBase::AddButtons(JP_UI_TYPE type)
{
    if (m_pHeader != nullptr)
        m_pHeader->AddButton(wxID_ANY, type == JPUITypeDriver ? DefaultsLabel() : ResetLabel());
}

void JPGroupPanelBase::CreateControlUI(long session)
{
    SetControlUI(new JPGroupControlBase(session, this, GetGroup(), 0));
}

bool JPGroupPanelBase::OnButtonCommand(const wxString& label)
{
    // The button is recognised by its translated text, mnemonic mark included, so these labels
    // must come from the same functions AddButtons uses. Any other label is left to the caller.
    if (!label.Contains(ResetLabel()) && !label.Contains(DefaultsLabel()))
        return false;
    if (m_pControls != nullptr) {
        m_pControls->ResetUIUnit();
        m_pControls->ResetJobsSettings(m_nSession, /*update=*/true);
    }
    // A recognised button counts as handled even when there is no container to reset.
    return true;
}

// The pointer is stored first, so GetControlContainer already answers while AddGroupControls runs.
// The gap goes into the container's sizer before the controls, which puts it above them.
void JPGroupPanelBase::SetControlUI(JPGroupControlBase* controls)
{
    m_pControls = controls;
    if (controls == nullptr)
        return;
    controls->GetSizer()->Add(0, ContainerTopGapPx);
    controls->AddGroupControls();
    // Proportion 1 gives the container the height the header, added with 0, leaves over.
    GetSizer()->Add(controls, 1, wxEXPAND, 0);
}

void JPGroupPanelBase::SetChildFocus(bool last)
{
    if (m_pControls == nullptr)
        return;
    // With no enabled control this falls through to the header, just as a request for the first
    // position does.
    if (last) {
        if (UIBase* control = m_pControls->GetLastUI(/*enabledOnly=*/true)) {
            control->SetFocus();
            MakeVisible(m_pControls, control);
            return;
        }
    }
    if (m_pHeader != nullptr)
        m_pHeader->SetFocus();
    else
        m_pControls->SetFocus();
}

bool JPGroupPanelBase::HasGroupKey(const CStdStr<wchar_t>& key) const
{
    if (key == m_groupKey)
        return true;
    if (m_pControls == nullptr)
        return false;
    // Looks only at the container's direct sub-groups, not at groups nested inside them.
    const std::vector<JPUIContainer*>& subGroups = m_pControls->GetSubGroups();
    return std::any_of(subGroups.begin(), subGroups.end(),
                       [&](JPUIContainer* subGroup) { return subGroup->GetGroup().key == key; });
}
