/*
 * Runs the dialog modally and does the work that follows. After OK or Finish the duplex is updated
 * and settings that are still unknown are filled in job by job; End then runs whatever the result
 * was. The per-job values are written straight into the model, so SaveDefaultSettings has to
 * reload the changed keys and refresh the job container's controls afterwards. Without a model the
 * saving steps do nothing.
 */
#include "BmDlgBookletMaker.h"

#include "BmGroupControlBase.h"
#include "JPUIBMMaker.h"

#include "JPUIConfig.h"
#include "JPUISimplexCheckBox.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "JobManager.h"

#include "QnControlInfo.h"
#include "QnUnknownSetting.h"

namespace {

const wchar_t* const BookletKey = L"*QnRIPBooklet";
const wchar_t* const CoverTrayKey = L"*QnBookCoverTray";
const wchar_t* const PageSizeKey = L"*PageSize";
const wchar_t* const InputSlotKey = L"*InputSlot";

std::vector<int32_t> SelectedJobs(const QnControlInfo& model)
{
    std::vector<int32_t> jobs;
    model.GetJobSelected(jobs);
    return jobs;
}

} // namespace

int BmDlgBookletMaker::ShowModal()
{
    // End is needed here too: Init disabled the booklet options before the controls failed, and
    // they must be enabled again.
    if (IsFailed()) {
        End();
        return wxID_CANCEL;
    }
    const int result = JPDlgContainer::ShowModal();
    if (result == wxID_OK) {
        UpdateDuplex();
        SaveDefaultSettings();
    }
    End();
    return result;
}

void BmDlgBookletMaker::UpdateDuplex()
{
    // Only perfect cover types need this step; for other types, or without the control, the duplex
    // stays as it is.
    auto* typeControl = dynamic_cast<JPUIBMMaker*>(Item(BookletKey));
    if (typeControl == nullptr || !typeControl->IsCurrentPerfectCoverType())
        return;
    if (auto* simplex = dynamic_cast<JPUISimplexCheckBox*>(Item(L"*DummySimplexKey")))
        simplex->UpdateDuplex();
}

// The model's answers are not examined: a default that cannot be written leaves the value the
// dialog ended with.
void BmDlgBookletMaker::SaveDefaultSettings()
{
    QnControlInfo* model = Model();
    if (model == nullptr)
        return;
    const CStdStr<wchar_t> paperSizeKey = model->GetBookletMakerPaperSizeKey();
    std::vector<CStdStr<wchar_t>> changed;
    // Only a key whose setting is still unknown is filled in; a value chosen in the dialog is
    // kept. The paper size key's name comes from the model, so it is compared at run time to
    // choose the matching save method.
    for (const CStdStr<wchar_t>& key : {paperSizeKey, CStdStr<wchar_t>(CoverTrayKey)}) {
        CStdStr<wchar_t> setting;
        model->GetControlCurrentSetting(key, setting);
        if (!IsUnknownSetting(setting))
            continue;
        if (key == paperSizeKey)
            SaveDocumentSize();
        else
            SaveCoverSource();
        changed.push_back(key);
    }
    // The model is reloaded before the controls are updated, so that they show the values just
    // written for the jobs.
    model->LoadSelectedJobsControls(changed);
    if (JPUIContainer* container = GetJobContainer())
        container->UpdateControls(m_nSession, changed);

    // The cover size and spine content matter for perfect covers only, where the user's choice
    // stays. For any other type both return to the PPD default, so no leftover choice remains in
    // the jobs.
    auto* typeControl = dynamic_cast<JPUIBMMaker*>(Item(BookletKey));
    if (typeControl == nullptr || typeControl->IsCurrentPerfectCoverType())
        return;
    for (const wchar_t* key : {L"*QnBookCoverSize", L"*QnBookSpineContentType"}) {
        CStdStr<wchar_t> ppdDefault;
        model->GetControlPPDDefault(key, ppdDefault);
        model->SetControlSetting(key, ppdDefault);
    }
}

// Every selected job's "*PageSize" becomes the job's own document size.
void BmDlgBookletMaker::SaveDocumentSize()
{
    QnControlInfo* model = Model();
    const JPUISession* session = GetControlData(static_cast<int32_t>(m_nSession));
    if (model == nullptr || session == nullptr)
        return;
    const JobManager& jobs = session->GetJobManager();
    // Written per job because sizes may differ: an A4 document and a Letter document each keep
    // their own.
    for (int32_t job : SelectedJobs(*model))
        model->SetJobControlSetting(job, KeyValue(PageSizeKey, jobs.GetDocumentSize(job)));
}

// Every selected job's cover tray becomes the job's own paper source.
void BmDlgBookletMaker::SaveCoverSource()
{
    QnControlInfo* model = Model();
    if (model == nullptr)
        return;
    for (int32_t job : SelectedJobs(*model)) {
        // Carries the key in and the job's value out; that value is then stored under the tray
        // key.
        KeyValue source(InputSlotKey, L"");
        model->GetJobControlSetting(job, source);
        model->SetJobControlSetting(job, KeyValue(CoverTrayKey, source.value));
    }
}

void BmDlgBookletMaker::SetOtherKeyConstraints(bool enable)
{
    QnControlInfo* model = Model();
    if (model == nullptr)
        return;
    for (const CStdStr<wchar_t>& option : m_otherOptions)
        model->SetControlOptionEnabled(BookletKey, option, enable);
}

void BmDlgBookletMaker::End()
{
    // Set first, so that the destructor does not run End a second time.
    m_ended = true;
    SetOtherKeyConstraints(true);
    if (JPUIConfig* config = GetJPUIConfig(m_nSession)) {
        const wxPoint place = GetPosition();
        config->m_nBMDlgX = place.x;
        config->m_nBMDlgY = place.y;
    }
}
