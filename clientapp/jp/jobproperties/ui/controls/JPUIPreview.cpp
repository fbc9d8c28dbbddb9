#include "JPUIPreview.h"

#include "CNComboBox.h"
#include "JPFrameServices.h"

#include "JPServer.h"
#include "JPUIControlType.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "UILanguageManager.h"


namespace {

const wchar_t* const NoneKey = L"None";
const wchar_t* const MasterKeys[] = {L"*QnCreateMaster", L"*QnUseMaster"};

} // namespace

JPUIPreview::JPUIPreview(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style)
    : JPUIComboBox(session, parent, key, style)
{
    AddButton(UILanguageManager::Localize1("Preview Master").ToStdWstring(), /*inColumn=*/true);
    if (HasUpdateButton())
        AddButton(UILanguageManager::Localize1("&Update").ToStdWstring(), /*inColumn=*/true);
    CNComboBox* combo = GetComboBoxHandle();
    if (combo == nullptr)
        return;
    const int last =
        static_cast<int>(combo->GetCount()) - (Session().GetUIType() == JPUITypeHotFolder ? 2 : 1);
    wxArrayInt unselectable;
    for (int index = FirstUnselectable; index < last; ++index)
        unselectable.Add(index);
    combo->AddUnSelectable(unselectable);
}

bool JPUIPreview::HasUpdateButton() const
{
    return Session().GetUIType() == JPUITypeDriver && Model().HasServer();
}

int JPUIPreview::GetPreviewButtonId() const
{
    return GetUIId() + GetUIIdCount() - 1 - (HasUpdateButton() ? 1 : 0);
}

int JPUIPreview::GetUIType() const
{
    return JPUIControlType::Preview;
}

void JPUIPreview::EnableUI(bool enable)
{
    JPUIComboBox::EnableUI(enable);
    UpdateButton();
}

bool JPUIPreview::SetUIFromControl()
{
    if (!JPUIComboBox::SetUIFromControl())
        return false;
    UpdateButton();
    return true;
}

CStdStr<wchar_t> JPUIPreview::SelectedKey() const
{
    wxString text;
    GetUISelection(text);
    CStdStr<wchar_t> key;
    if (!text.empty())
        (void)Model().GetControlOptionKeyFromName(GetKey().ToStdWstring(), text.ToStdWstring(),
                                                  key, -1);
    return key;
}

void JPUIPreview::OnButton(wxCommandEvent& event)
{
    if (IsLockedUI(event.GetEventObject())) {
        JPUIBase::OnButton(event);
        return;
    }
    if (event.GetId() == GetPreviewButtonId())
        PreviewMaster();
    else
        UpdateMasters();
}

void JPUIPreview::PreviewMaster()
{
    SetDialogOn(true);
    Session().PreviewMaster(SelectedKey());
    SetDialogOn(false);
    if (wxWindow* combo = GetComboBoxHandle())
        combo->SetFocus();
}

void JPUIPreview::UpdateMasters()
{
    const JPServer* server = Session().GetServer();
    if (server == nullptr || !server->UpdateLooseleafMasters(Model()))
        return;
    JPFrameServices* frame = GetFrameServices(m_nSession);
    for (const wchar_t* key : MasterKeys) {
        std::vector<CStdStr<wchar_t>> names;
        (void)Model().GetControlOptionNames(key, names);
        if (frame != nullptr)
            frame->UpdateUIOptions(key, names);
    }
}

void JPUIPreview::UpdateButton()
{
    wxWindow* button = GetUIHandle(GetPreviewButtonId());
    if (button == nullptr)
        return;
    const CStdStr<wchar_t> key = SelectedKey();
    const JPServer* server = Session().GetServer();
    const CStdStr<wchar_t> job =
        server != nullptr ? server->GetLLMasterJobID(Model(), key) : CStdStr<wchar_t>();
    button->Enable(!job.empty() && IsThisEnabled());
    const bool none = !key.empty() && key.CompareNoCase(NoneKey) == 0;
    const bool used = GetUISelection() != 0 && !job.empty();
    Session().UpdateJobVDPInfo(used, none);
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->UpdateUIFromControl(Model().GetPageRangeKey(), nullptr);
}
