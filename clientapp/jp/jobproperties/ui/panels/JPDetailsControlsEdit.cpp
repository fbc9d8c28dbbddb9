// In-place editing of the details list: the popup or the expert colour dialog over one cell, and
// the refreshes after it.
#include "JPDetailsControls.h"

#include "JPDlgPopupSummary.h"
#include "JPFrameServices.h"
#include "JPSummaryListCtrl.h"
#include "JPSummaryUI.h"
#include "JPUIColorMode.h"
#include "JPUIConfig.h"
#include "JPUIPopup.h"

#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"

#include <wx/arrstr.h>

#include <algorithm>

namespace {

constexpr int32_t PopupIdSource = 1;

void SetSummaryPopupEdit(long session, bool editing)
{
    if (JPUIConfig* config = GetJPUIConfig(session))
        config->m_bSummaryPopupEdit = editing;
}

} // namespace

void JPDetailsControls::OnLButtonDown(wxMouseEvent& event)
{
    // Skipped before any return, so the default handling of the click goes on whether or not an
    // editor opens.
    event.Skip();
    if (m_pSummaryUI == nullptr || event.GetEventObject() != m_pSummaryUI->GetListCtrl())
        return;
    const int row = m_pSummaryUI->SettingHeaderHitTest(event.GetPosition(), 0);
    // A click below the rows or on a group header has no cell to edit.
    if (row == -1 || m_pSummaryUI->IsHeader(row))
        return;
    const int column = m_pSummaryUI->GetColumnFromXPos(event.GetX());
    if (m_pSummaryUI->IsAllowedToEdit(row, column))
        PopupEdit(row, column);
}

bool JPDetailsControls::SetJobSelected(int column)
{
    const int columns = m_pSummaryUI != nullptr ? m_pSummaryUI->GetColumnCount() : 0;
    return m_rules.SetJobSelected(column, columns);
}

CStdStr<wchar_t> JPDetailsControls::GetControlKeyword(int row) const
{
    if (m_pSummaryUI == nullptr)
        return {};
    int group = -1;
    int index = -1;
    m_pSummaryUI->GetGroupHeaderIndices(row, group, index);
    if (group < 0 || index < 0)
        return {};
    return m_pSummaryUI->GetSubHeaderKey(group, index);
}

void JPDetailsControls::PopupEdit(int row, int column)
{
    const CStdStr<wchar_t> key = GetControlKeyword(row);
    // The key is tested first, so a row without an option returns before SetJobSelected can change
    // the selected job.
    if (key.empty() || !SetJobSelected(column))
        return;
    JPUISession& session = *GetControlData(static_cast<int32_t>(m_nSession));
    // Both branches below must clear this flag again: EditExpertColor does it itself, and the
    // popup's path does it in EndPopup.
    SetSummaryPopupEdit(m_nSession, true);
    session.GetResources().SetIdSource(PopupIdSource, /*reset=*/true);
    // Drops what was recorded outside an edit, so that EndPopup refreshes only the keys recorded
    // during this one.
    m_UpdateKeys.clear();
    if (session.GetControlInfo()->ControlHasFlag(key, L"TntwelExp"))
        EditExpertColor(column);
    else
        EditInPopup(row, column, key);
}

void JPDetailsControls::EditExpertColor(int column)
{
    // The model's selection stays this job's: the window puts its own back when it leaves the
    // details panel.
    if (JPUIColorMode::OpenClrExpertDialog(m_nSession, this) == EditOk)
        UpdateTintwellExpertSettings(column);
    SetSummaryPopupEdit(m_nSession, false);
}

void JPDetailsControls::EditInPopup(int row, int column, const CStdStr<wchar_t>& key)
{
    wxPoint cell;
    m_pSummaryUI->GetCellPos(row, column, cell);
    wxPoint screen = m_pSummaryUI->SettingHeaderClientToScreen(cell);
    auto* dialog = new JPDlgPopupSummary(this);
    // The column is kept in the dialog as its job number, and EndPopup reads it from there.
    dialog->m_nJob = column;
    dialog->CreateUI(m_nSession, wxString(key));
    dialog->SetBestSize(screen, m_pSummaryUI->GetYSpace());
    // The popup is fetched only after CreateUI and then loaded with the values of the column's
    // job.
    JPUIPopup* popup = dialog->GetPopup();
    popup->InitUISetting(column);
    if (QnControlInfo::IsImageShiftSizeKey(key))
        popup->SetUIName(wxString(m_rules.GetControlUIName(key)) + ":");
    const int result = dialog->ShowModal();
    // EndPopup still reads the job and the popup's controls from the dialog, so Destroy has to
    // wait until it returns.
    EndPopup(result, dialog);
    dialog->Destroy();
}

void JPDetailsControls::RefreshEverywhere(const CStdStr<wchar_t>& key)
{
    // The main window passes the change to all it shows; without one, only this list is refreshed.
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->UpdateUIFromControl(key, nullptr);
    else
        UpdateUIFromControl(key, nullptr);
    GetControlData(static_cast<int32_t>(m_nSession))->UpdateControlUpdateKeys(key);
}

void JPDetailsControls::EndPopup(int result, JPDlgPopupSummary* dialog)
{
    const int job = dialog->m_nJob;
    JPUIPopup* popup = dialog->GetPopup();
    wxArrayString names;
    if (popup != nullptr)
        popup->GetControlKeys(names);
    std::vector<CStdStr<wchar_t>> keys;
    for (const wxString& name : names)
        keys.push_back(name.ToStdWstring());
    // An OK is not enough: a popup closed by its editor button takes the same path as Cancel,
    // where the cells are only read again.
    const bool apply = result == EditOk && popup != nullptr && !popup->IsClosedByEditorButton();
    if (apply && !keys.empty()) {
        // The popup's values are written first, so that the special key rules and the refreshes
        // below work from the new settings.
        popup->SetControlFromUI();
        m_rules.HandleSpecialKeys(keys.front(), job, keys);
        for (const CStdStr<wchar_t>& key : keys) {
            RefreshEverywhere(key);
            // If the popup holds A and B, and refreshing A records B and C, then B is removed
            // after its own turn and only C is left for the second loop.
            m_UpdateKeys.erase(std::remove(m_UpdateKeys.begin(), m_UpdateKeys.end(), key),
                               m_UpdateKeys.end());
        }
        // Refreshing may record further keys; each is refreshed once.
        const std::vector<CStdStr<wchar_t>> recorded = m_UpdateKeys;
        // Runs over the copy because a refresh may append to m_UpdateKeys and invalidate its
        // iterators. Keys first recorded during this loop are not followed; they are cleared
        // below.
        for (const CStdStr<wchar_t>& key : recorded)
            RefreshEverywhere(key);
        UpdateAllowEdit(job);
    } else {
        UpdateUIFromKeys(keys, job);
    }
    m_UpdateKeys.clear();
    SetSummaryPopupEdit(m_nSession, false);
    // Comes last, so the refreshes above still run with the edited job selected, as SetJobSelected
    // left it in PopupEdit.
    m_rules.RestoreJobSelection();
}

void JPDetailsControls::UpdateTintwellExpertSettings(int job)
{
    const QnControlInfo& model =
        *GetControlData(static_cast<int32_t>(m_nSession))->GetControlInfo();
    std::vector<CStdStr<wchar_t>> keys;
    model.GetTintwellExpertKeys(keys, /*dynamicOnly=*/false);
    const CStdStr<wchar_t> colorMode = model.GetColorModeKey();
    // The colour mode joins the expert keys for this job's cells, and is then also sent to the
    // main window, so that controls outside the list follow it.
    keys.push_back(colorMode);
    UpdateUIFromKeys(keys, job);
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->UpdateUIFromControl(colorMode, nullptr);
}
