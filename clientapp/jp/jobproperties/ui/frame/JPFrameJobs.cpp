// The job-properties window's job chooser and spin button, the selected jobs, the job-name
// tooltip, the reprocessing note and the command panel's state, the printer's defaults.
#include "JPFrame.h"

#include "JPDetailsControls.h"
#include "JPDetailsPanel.h"
#include "JPGroupContainer.h"
#include "JPGroupControlBase.h"
#include "JPGroupPanelBase.h"
#include "JPMixedMediaJob.h"
#include "JPUIMixedMedia.h"
#include "JPSpinButton.h"
#include "JPUIConfig.h"
#include "JPUIJobOverview.h"
#include "JPUIContainer.h"
#include "TextFitter.h"
#include "UIBase.h"

#include "CNChoice.h"
#include "JPServer.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "JobManager.h"
#include "QnControlInfo.h"
#include "UILanguageManager.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

// Applied on all sides of the embedded control, which is why GetMixedMediaMinWidth counts it
// twice.
constexpr int MixedMediaBorderPx = 10;

} // namespace

// Fills the chooser from the job manager and selects its first entry. The result tells whether
// there is a chooser; without one the jobs are still selected and loaded.
bool JPFrame::SetJobs()
{
    if (JPDetailsControls* details = GetSummaryUI())
        details->CreateSummaryUI();
    if (m_jobChoice == nullptr) {
        SelectJobs(true);
        return false;
    }
    const JobManager& jobs = Session().GetJobManager();
    m_jobChoice->Clear();
    for (int32_t job = 0; job < jobs.GetJobCount(); ++job)
        m_jobChoice->Append(wxString(jobs.GetJobName(job)));
    // With no jobs the chooser stays empty, and nothing is selected or loaded.
    if (jobs.GetJobCount() == 0)
        return true;
    CStdStr<wchar_t> all;
    GetAllJobsTitle(all);
    // Inserted in front of the appended names, this entry shifts them by one: with three jobs,
    // entry 0 is "All (3)" and job n is entry n + 1.
    if (!all.empty())
        m_jobChoice->Insert(wxString(all), 0);
    m_jobChoice->SetSelection(0);
    m_spinButton->m_min = 0;
    // With three jobs the chooser has entries 0 to 3, so the highest value equals the number of
    // jobs.
    m_spinButton->m_max = jobs.GetJobCount();
    SelectJobs(true);
    UpdateJobNameToolTip();
    return true;
}

void JPFrame::GetAllJobsTitle(CStdStr<wchar_t>& title) const
{
    const int32_t count = Session().GetJobManager().GetJobCount();
    title.clear();
    // An empty title tells SetJobs to add no entry for all jobs.
    if (count < 2)
        return;
    // TRANSLATORS: the job chooser's entry for every job; %d is the number of jobs.
    title = wxString::Format(UILanguageManager::Localize1("All (%d)"), count).ToStdWstring();
}

// The order matters: the selection goes to the model first, then the settings of those jobs are
// loaded, and only then are the controls refreshed from them.
void JPFrame::SelectJobs(bool updateCmdPanel)
{
    JPUISession& session = Session();
    std::vector<int32_t> jobs;
    SetJobSelected(jobs, m_selectedJob);
    const JP_UI_TYPE type = UIType();
    // The mixed-media and impose windows leave the impose flag as it is.
    if (type != JPUITypeMixedMedia && type != JPUITypeImpose)
        session.GetUIManager().SetImpose(session.GetJobManager().GetJobsImposeFlag(jobs));
    LoadSelectedJobs();
    if (updateCmdPanel)
        UpdateCmdPanel();
    UpdateUISettings();
}

void JPFrame::LoadSelectedJobs()
{
    Session().GetControlInfo()->LoadSelectedJobs();
    // The groups are told only after the model holds the new jobs' settings.
    if (m_groupContainer != nullptr)
        m_groupContainer->JobsLoaded();
}

// Turns a chooser entry into job numbers and appends them without clearing the list. Whether all
// jobs are meant is read from the chooser itself, not from `selection`, so callers must set the
// chooser first.
void JPFrame::GetJobSelected(std::vector<int32_t>& jobs, int selection) const
{
    const int count = m_jobChoice != nullptr ? static_cast<int>(m_jobChoice->GetCount()) : 0;
    if (IsMultiJobSelected()) {
        // One entry stands for all jobs, so four entries give the jobs 0, 1 and 2.
        for (int job = 0; job <= count - 2; ++job)
            jobs.push_back(job);
        return;
    }
    // With several entries, entry 3 is job 2. A single entry or a missing chooser gives job 0.
    jobs.push_back(count > 1 ? selection - 1 : 0);
}

void JPFrame::SetJobSelected(std::vector<int32_t>& jobs, int selection)
{
    GetJobSelected(jobs, selection);
    // An entry of 0 or less gives a negative job number when the chooser is not on its entry for
    // all jobs; job 0 is taken instead.
    if (jobs.empty() || jobs.front() < 0)
        jobs.assign(1, 0);
    Session().GetControlInfo()->SetJobSelected(jobs);
    if (JPUIConfig* config = GetJPUIConfig(m_sessionId))
        config->m_bMultiJobSelected = jobs.size() > 1;
}

bool JPFrame::IsMultiJobSelected() const
{
    // With a single job, entry 0 is that job itself, so at least two entries are required.
    return m_jobChoice != nullptr && m_jobChoice->GetCount() >= 2 &&
           m_jobChoice->GetSelection() == 0;
}

void JPFrame::OnJobNames(int selection)
{
    if (m_jobChoice == nullptr)
        return;
    JPGroupPanelBase* panel =
        m_groupContainer != nullptr ? m_groupContainer->GetCurrentPanel() : nullptr;
    // An ordinary panel loads the chosen jobs at once. The details panel only gets the new index,
    // and m_selectedJob keeps its old value so that DeselectSummaryPanel can see the difference
    // later.
    if (panel != nullptr && !panel->IsDetailsPanel()) {
        m_selectedJob = selection;
        SelectJobs(true);
    } else if (panel != nullptr) {
        std::vector<int32_t> jobs;
        SetJobSelected(jobs, selection);
        if (JPDetailsPanel* details = GetDetailsPanel())
            details->ResetJobIndex(selection);
    }
    UpdateJobNameToolTip();
    UpdateCmdPanel();
}

void JPFrame::OnSpinBtn(wxSpinEvent& event)
{
    if (m_spinButton == nullptr || event.GetEventObject() != m_spinButton || m_jobChoice == nullptr) {
        event.Skip();
        return;
    }
    const int count = static_cast<int>(m_jobChoice->GetCount());
    // An empty chooser would make the modulo below divide by zero.
    if (count == 0)
        return;
    // With four entries, position 3 gives entry 1 and position 0 gives entry 0, so a higher
    // position means an earlier entry.
    const int selection = (count - event.GetPosition()) % count;
    m_jobChoice->SetSelection(selection);
    OnJobNames(selection);
}

void JPFrame::UpdateJobNameToolTip()
{
    if (m_jobChoice == nullptr)
        return;
    const wxString text = m_jobChoice->GetStringSelection();
    const int textWidth = UIBase::GetStringSize(text, m_jobChoice).GetWidth();
    const wxSize size = m_jobChoice->GetSize();
    // The tooltip is for names that do not fit. The room for text is the width less the height and
    // 4 pixels: a chooser of 200 by 30 shows up to 166 pixels without a tooltip.
    m_jobChoice->SetToolTip(size.GetWidth() - size.GetHeight() - 4 >= textWidth ? wxString()
                                                                                 : text);
}

void JPFrame::OnSize(wxSizeEvent& event)
{
    // The note is measured against the buttons where the new size puts them.
    if (event.GetEventType() == wxEVT_SIZE)
        Layout();
    FormatReripMessage();
    UpdateJobNameToolTip();
    event.Skip();
}

void JPFrame::UpdateJobOverview(const std::vector<int32_t>& jobs)
{
    if (m_jobOverview == nullptr)
        return;
    const JobManager& manager = Session().GetJobManager();
    std::vector<CStdStr<wchar_t>> names;
    for (int32_t job : jobs)
        names.push_back(manager.GetJobName(job));
    // True for exactly one job; only the view for several jobs needs their names and the current
    // controls.
    m_jobOverview->SetView(jobs.size() == 1);
    if (jobs.size() > 1) {
        m_jobOverview->SetJobNames(names);
        // A panel without the overview gives it no container.
        JPGroupPanelBase* panel =
            m_groupContainer != nullptr ? m_groupContainer->GetCurrentPanel() : nullptr;
        m_jobOverview->SetCurrentGroupUI(panel != nullptr && panel->GetShowOverview()
                                             ? panel->GetControlContainer()
                                             : nullptr);
    }
    m_jobOverview->UpdateJobOverviewSetting(L"", L"");
}

void JPFrame::UpdateJobViewMixedMediaView()
{
    if (m_jobOverview != nullptr)
        m_jobOverview->UpdateJobViewMixedMediaView();
}

void JPFrame::UpdateBasicViewControlUI()
{
    JPGroupPanelBase* panel =
        m_groupContainer != nullptr ? m_groupContainer->GetCurrentPanel() : nullptr;
    if (m_jobOverview != nullptr && panel != nullptr)
        m_jobOverview->SetCurrentGroupUI(panel->GetControlContainer());
}

void JPFrame::UpdateSummaryBasicView()
{
    if (m_groupContainer != nullptr)
        m_groupContainer->UpdateSummaryBasicView();
}

void JPFrame::UpdateCmdPanel()
{
    if (m_cmdPanel == nullptr)
        return;
    JPUISession& session = Session();
    if (wxWindow* preview = m_cmdPanel->FindWindow(IdPreview)) {
        const bool supported = session.IsPreviewSupported();
        preview->Show(supported);
        preview->Enable(supported);
    }
    // Without a job the print button keeps its state.
    if (wxWindow* print = m_cmdPanel->FindWindow(IdPrint); print != nullptr && session.IsThereJob()) {
        print->Show();
        print->Enable(session.GetJobManager().CanJobsPrinted());
    }
    // Buttons may have appeared or vanished above, so the panel is laid out again.
    m_cmdPanel->Layout();
    m_cmdPanel->Refresh();
}

bool JPFrame::ShowReripMessage() const
{
    const JPUISession& session = Session();
    if (!session.IsThereJob() || m_jobChoice == nullptr)
        return false;
    const int count = static_cast<int>(m_jobChoice->GetCount());
    const int selection = m_jobChoice->GetSelection();
    std::vector<int32_t> jobs;
    // An entry above 0 is one job, entry 0 of several is all of them, and a lone entry is job 0.
    // One job that needs reprocessing is enough for the note.
    if (selection > 0)
        jobs.push_back(selection - 1);
    else if (count > 1)
        for (int job = 0; job <= count - 2; ++job)
            jobs.push_back(job);
    else if (count == 1)
        jobs.push_back(0);
    for (int32_t job : jobs) {
        if (session.JobNeedsRerip(job))
            return true;
    }
    return false;
}

void JPFrame::UpdateReripMessage()
{
    wxWindow* bitmap = m_cmdPanel != nullptr ? m_cmdPanel->FindWindow(IdRerip) : nullptr;
    if (bitmap == nullptr || m_reripText == nullptr)
        return;
    const bool show = ShowReripMessage();
    // Called after each changed setting, so it stops early when the note's visibility would not
    // change.
    if (show == bitmap->IsShown())
        return;
    for (wxWindow* window : {bitmap, m_reripText}) {
        window->Show(show);
        window->Enable(show);
    }
    // Forgets the last measured width, so that FormatReripMessage does not take the text as
    // already fitted.
    m_reripTextWidth = -1;
    FormatReripMessage();
    m_cmdPanel->Layout();
}

// Fits the note between the preview and print buttons in one or two lines. It depends on the
// buttons' current positions, so it must follow their layout.
void JPFrame::FormatReripMessage()
{
    wxWindow* bitmap = m_cmdPanel != nullptr ? m_cmdPanel->FindWindow(IdRerip) : nullptr;
    if (bitmap == nullptr || m_reripText == nullptr || !m_reripText->IsShown())
        return;
    const wxWindow* preview = m_cmdPanel->FindWindow(IdPreview);
    const int left = preview != nullptr && preview->IsShown()
                         ? preview->GetPosition().x + preview->GetSize().GetWidth() + 10
                         : 10;
    const wxWindow* print = m_cmdPanel->FindWindow(IdPrint);
    const wxWindow* cancel = m_cmdPanel->FindWindow(wxID_CANCEL);
    // With the preview button at 10 and 90 wide, left is 110. Print at 500, a cancel width of 80
    // and a bitmap width of 32 then leave 500 - 80 - 110 - 32 - 14 = 264 pixels.
    const int available = print != nullptr && cancel != nullptr
                              ? print->GetPosition().x - cancel->GetSize().GetWidth() - left -
                                    bitmap->GetSize().GetWidth() - 14
                              : 0;
    // The same width would give the same line break, so measuring and rebuilding the row are
    // skipped.
    if (available == m_reripTextWidth)
        return;
    m_reripTextWidth = available;
    auto* text = static_cast<wxStaticText*>(m_reripText);
    wxString label = UILanguageManager::Localize1(L"Job will be processed again before printing.");
    // Measured in the note's own (bold) font, which the UI font of SetTwoLines is not.
    wxClientDC dc(text);
    dc.SetFont(text->GetFont());
    const TextFitter fitter([&dc](const wxString& part) { return dc.GetTextExtent(part).GetWidth(); });
    const bool twoLines = fitter.BreakIntoLines(label, available, /*alignRight=*/false);
    text->SetLabel(label);
    const int textHeight = UIBase::GetUICharHeight(this) * (twoLines ? 2 : 1);
    // Centres the text against the bitmap. With a bitmap 48 high and characters 16 high, one line
    // gets a border of 26 and two lines get 18.
    const int border = (bitmap->GetSize().GetHeight() - textHeight) / 2 + 10;
    wxSizer* row = bitmap->GetContainingSizer();
    // Detach only takes the text out of the sizer without destroying it, so it can be added again
    // with the new border.
    row->Detach(m_reripText);
    row->Add(m_reripText, wxSizerFlags(0).Border(wxTOP | wxBOTTOM, border));
    row->Layout();
}

// Values are set before controls are enabled, and then the current panel's controls are refreshed.
// A window without groups has only the mixed-media control to update.
void JPFrame::UpdateUISettings()
{
    if (m_groupContainer != nullptr) {
        m_groupContainer->UpdateUISettings();
        m_groupContainer->EnableUIs();
        if (JPGroupPanelBase* panel = m_groupContainer->GetCurrentPanel()) {
            if (JPUIContainer* controls = panel->GetControlContainer())
                controls->UpdateUIs();
        }
        UpdateReripMessage();
    } else {
        SetMixedMediaUISettings();
    }
    std::vector<int32_t> jobs;
    // Derives the jobs again from m_selectedJob, so that the overview and the model show the same
    // selection.
    SetJobSelected(jobs, m_selectedJob);
    UpdateJobOverview(jobs);
}

// Changes only the model; refreshing the controls is left to the caller, as OnPresetsSel does.
void JPFrame::ApplyServerDefaults()
{
    JPUISession& session = Session();
    const std::vector<KeyValue> defaults =
        session.GetServer()->GetServerDefaults(session.GetDeviceIndex());
    QnControlInfo& model = *session.GetControlInfo();
    model.SetControlsSettings(defaults, false, true);
    model.ResetMixedMedia(-1);
}

int JPFrame::CreateMixedMediaJob(wxWindow* parent, bool runDialog)
{
    // The frame holds one such job at a time, so the previous one goes before the new one is
    // built.
    DeleteMixedMediaJob();
    m_mixedMediaJob = std::make_unique<JPMixedMediaJob>(m_sessionId, parent, runDialog);
    // Without a dialog the control is embedded in the frame's own sizer and takes the remaining
    // space.
    if (!runDialog && GetSizer() != nullptr && m_mixedMediaJob->GetMixedMediaUI() != nullptr) {
        GetSizer()->Add(m_mixedMediaJob->GetMixedMediaUI(),
                        wxSizerFlags(1).Expand().Border(wxALL, MixedMediaBorderPx));
        Layout();
    }
    return m_mixedMediaJob->GetResultCode();
}

int JPFrame::GetMixedMediaMinWidth() const
{
    JPUIMixedMedia* control =
        m_mixedMediaJob != nullptr ? m_mixedMediaJob->GetMixedMediaUI() : nullptr;
    wxSizer* content = control != nullptr ? control->GetSizer() : nullptr;
    // Without an embedded control there is no minimum. Otherwise the content's width is increased
    // by both borders, a vertical scroll bar and the frame's decorations: 400 + 20 + 15 + 8 gives
    // 443.
    if (content == nullptr)
        return 0;
    // The control scrolls: the window must be wide enough for its button row.
    return content->GetMinSize().x + 2 * MixedMediaBorderPx +
           wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + GetSize().x - GetClientSize().x;
}

void JPFrame::DeleteMixedMediaJob()
{
    m_mixedMediaJob.reset();
}

void JPFrame::SetMixedMediaUISettings()
{
    if (m_mixedMediaJob != nullptr && m_mixedMediaJob->GetMixedMediaUI() != nullptr)
        m_mixedMediaJob->GetMixedMediaUI()->SetUISettings();
}
