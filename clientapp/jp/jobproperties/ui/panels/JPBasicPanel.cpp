/*
 * Builds the header buttons and the option container of the basic panel, and swaps that container
 * for a new one when the customise dialog reports a stored list. The first build and each rebuild
 * both go through CreateControlUI, which tells them apart by whether m_pControls is already set.
 * OnButtonCommand wraps a rebuild in two switches of the session's id source, so the order of its
 * calls matters.
 */
#include "JPBasicPanel.h"

#include "JPBasicControls.h"
#include "JPDlgBasicView.h"
#include "JPFrameServices.h"
#include "JPGroupPanelHeader.h"

#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPUISession.h"
#include "UILanguageManager.h"

#include <wx/sizer.h>

namespace {

constexpr int32_t MainWindowIdSource = 2;

} // namespace

JPBasicPanel::JPBasicPanel(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupPanel(session, parent, group)
{
}

JPBasicPanel::~JPBasicPanel() = default;

wxString JPBasicPanel::CustomizeLabel()
{
    return UILanguageManager::Localize1("C&ustomize") + "...";
}

void JPBasicPanel::AddButtons(JP_UI_TYPE)
{
    if (m_pHeader == nullptr)
        return;
    JPUISession* session = GetControlData(static_cast<int32_t>(m_nSession));
    // Without session data the button is still added, with wxID_ANY instead of an id from the
    // session's resources.
    const int customizeId = session != nullptr ? session->GetResources().GetNewId() : wxID_ANY;
    m_pHeader->AddButton(customizeId, CustomizeLabel());
    m_pHeader->AddButton(wxID_ANY, UILanguageManager::Localize1("R&eset"));
}

void JPBasicPanel::CreateControlUI(long session)
{
    auto* controls = new JPBasicControls(session, this, GetGroup());
    // Null on the first build, which then skips both the teardown and the refresh after the early
    // return.
    JPGroupControlBase* old = m_pControls;
    if (old != nullptr) {
        controls->Hide();
        // The overview must let go of the old container while it still exists, so this comes
        // before Destroy.
        ReleaseFromJobOverview(old);
        GetSizer()->Detach(old);
        old->Destroy();
    }
    controls->GetSizer()->Layout();
    SetControlUI(controls);
    controls->Show();
    Layout();
    if (old == nullptr)
        return;
    controls->SetUISettings();
    controls->EnableUIs(true);
    controls->UpdateUIs();
    if (JPFrameServices* frame = GetFrameServices(session))
        frame->UpdateSummaryBasicView();
}

void JPBasicPanel::ReleaseFromJobOverview(JPGroupControlBase* controls) const
{
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->ReleaseJobOverviewContainer(controls);
}

bool JPBasicPanel::OnButtonCommand(const wxString& label)
{
    if (JPGroupPanelBase::OnButtonCommand(label))
        return true;
    JPUISession* session = GetControlData(static_cast<int32_t>(m_nSession));
    if (session == nullptr)
        return true;
    JPDlgBasicView dialog(m_nSession, this);
    if (dialog.ShowModal() != JPDlgBasicView::IdStored)
        return true;
    JPResourceManager& resources = session->GetResources();
    // The new controls are created under the main window's id source; the dialog's source is set
    // again right after them.
    resources.SetIdSource(MainWindowIdSource, /*reset=*/false);
    CreateControlUI(m_nSession);
    resources.SetIdSource(JPResourceManager::DialogIdSource, /*reset=*/false);
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->UpdateBasicViewControlUI();
    return true;
}
