// What the runtime and the option items ask of the job-properties window; each forwards to the
// group container (or answers as having nothing) and to the session.
#include "JPFrame.h"
#include "JPDetailsControls.h"
#include "JPDetailsPanel.h"

#include "JPDlgPaperCatalog.h"
#include "JPGroupContainer.h"
#include "JPLayoutControls.h"
#include "JPUIJobOverview.h"
#include "JPUIJobViewPanel2.h"
#include "JPUIPageRange.h"
#include "JPUIContainer.h"
#include "JPMixedMediaJob.h"
#include "JPUIMixedMedia.h"

#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"

int32_t JPFrame::ShowModal()
{
    return wxDialog::ShowModal();
}

bool JPFrame::OpenConstraintDlg()
{
    // The constraint dialog's owner: a container without items, for a check without a window.
    auto* owner = new JPUIContainer(m_sessionId, this);
    // Hidden at once, as the container has nothing of its own to show and serves just as the
    // dialog's owner.
    owner->Hide();
    const bool accepted = owner->OpenConstraintDlg(m_sessionId, this, /*attach=*/false);
    // Destroy is the way wxWidgets removes a window from its parent. The answer is taken before
    // it, because the owner must not be used afterwards.
    owner->Destroy();
    return accepted;
}

void JPFrame::GetUIGroupControlKeys(const CStdStr<wchar_t>& group,
                                    std::vector<CStdStr<wchar_t>>& keys)
{
    // The false asks for the keys without sub-headers. Without a container the caller's list stays
    // as it was.
    if (m_groupContainer != nullptr)
        m_groupContainer->GetUIGroupControlKeys(group, keys, false);
}

void JPFrame::UpdateUIFromControl(const CStdStr<wchar_t>& key)
{
    // A null source means that no window is named as the origin of the change.
    UpdateUIFromControl(key, nullptr);
}

void JPFrame::UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source)
{
    if (m_groupContainer != nullptr)
        m_groupContainer->UpdateUIFromControl(key, source);
}

void JPFrame::EnableControlUI(const CStdStr<wchar_t>& key)
{
    if (m_groupContainer != nullptr)
        m_groupContainer->EnableControlUI(key);
}

void JPFrame::UpdateJobOverviewSetting(const KeyValue& setting)
{
    if (m_jobOverview != nullptr)
        m_jobOverview->UpdateJobOverviewSetting(setting.key, setting.value);
}

// Finds the page-range control by the key the model gives for it and asks which choices it has
// enabled. On false both outputs are left untouched, so the caller must not read them unless it
// has set them itself.
bool JPFrame::GetPageRangeOffers(bool& pages, bool& sheets)
{
    const CStdStr<wchar_t> key = Session().GetControlInfo()->GetPageRangeKey();
    // The cast also covers a missing control: a null from the lookup stays null, just as a control
    // of another class becomes null.
    const auto* range = dynamic_cast<const JPUIPageRange*>(GetUIBaseFromKeyword(key));
    if (range == nullptr)
        return false;
    pages = range->IsPagesEnabled();
    sheets = range->IsSheetsEnabled();
    return true;
}

void JPFrame::AddSummaryUpdateKey(const CStdStr<wchar_t>& key)
{
    if (JPDetailsControls* details = GetSummaryUI())
        details->AddUpdateKey(key);
}

void JPFrame::PreviewJob(const CStdStr<wchar_t>& jobID)
{
    PreviewJob(this, jobID, /*processed=*/true, /*master=*/true);
}

// The text is cleared when there is no mixed-media control, so a caller that ignores the result
// does not show an old name. With a control, both the result and the text are the control's own.
int32_t JPFrame::GetMixedMediaValueName(long session, const CStdStr<wchar_t>& key,
                                        const CStdStr<wchar_t>& value, CStdStr<wchar_t>& text)
{
    const JPUIMixedMedia* control = GetMixedMediaUI();
    if (control == nullptr) {
        text.clear();
        return kModelResultFailed;
    }
    return control->GetMixedMediaValueName(session, key, value, text);
}

// Unlike the value and description lookups, this leaves the name unchanged when there is no
// control, so the result has to be checked first.
bool JPFrame::GetMixedMediaUIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name)
{
    const JPUIMixedMedia* control = GetMixedMediaUI();
    return control != nullptr && control->GetMixedMediaUIName(key, name) == kModelResultOk;
}

bool JPFrame::GetMixedMediaDescription(enumMMSettingType kind, const CStdStr<wchar_t>& range,
                                       CStdStr<wchar_t>& text)
{
    const JPUIMixedMedia* control = GetMixedMediaUI();
    if (control == nullptr) {
        text.clear();
        return false;
    }
    text = control->GetDescription(kind, range);
    return true;
}

bool JPFrame::HasMixedMediaUI()
{
    return GetMixedMediaUI() != nullptr;
}

// Brings the panel holding the mixed-media control to the front first and then scrolls to the
// setting. Without the first step the entry would be made visible on a panel that may not be the
// selected one.
void JPFrame::GoToMixedMediaSetting(int32_t setting)
{
    JPUIMixedMedia* control = GetMixedMediaUI();
    if (control == nullptr)
        return;
    SelectGroupPanel(static_cast<wxWindow*>(control));
    control->EnsureVisible(setting);
}

void JPFrame::EditMixedMediaSetting(int32_t setting)
{
    if (JPUIMixedMedia* control = GetMixedMediaUI())
        (void)control->EditSetting(setting, this);
}

// Null both without a group container and when the container finds no control for the key. Callers
// have to test the result in either case.
JPUIBase* JPFrame::GetUIBaseFromKeyword(const CStdStr<wchar_t>& key)
{
    return m_groupContainer != nullptr ? m_groupContainer->GetUIBaseFromKeyword(key) : nullptr;
}

// Refreshes the details panel alone, whereas UpdateUIFromControl passes the key to the control
// containers of all panels.
void JPFrame::UpdateDetailsPanel(const CStdStr<wchar_t>& key)
{
    if (JPDetailsControls* details = GetSummaryUI())
        details->UpdateUIFromControl(key, nullptr);
}

// Fails without a group container and then leaves the text as it was.
int32_t JPFrame::OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>& key,
                                                  const CStdStr<wchar_t>& value,
                                                  CStdStr<wchar_t>& text, int32_t job)
{
    if (m_groupContainer == nullptr)
        return kModelResultFailed;
    return m_groupContainer->OptionKeyToDisplayStringUIFormat(key, value, text, job);
}

// The group container decides alone once it exists: if none of its panels has a mixed-media
// control the answer is null, and the job-wide object is not asked. That object answers just for a
// window without a group container.
JPUIMixedMedia* JPFrame::GetMixedMediaUI() const
{
    if (m_groupContainer != nullptr)
        return m_groupContainer->GetMixedMediaUI();
    return m_mixedMediaJob != nullptr ? m_mixedMediaJob->GetMixedMediaUI() : nullptr;
}

JPUIContainer* JPFrame::GetMixedMediaContainer() const
{
    return GetMixedMediaUI();
}

JPWorkflowControls* JPFrame::GetWorkflowUI() const
{
    return m_groupContainer != nullptr ? m_groupContainer->GetWorkflowUI() : nullptr;
}

JPLayoutControls* JPFrame::GetLayoutUI() const
{
    return m_groupContainer != nullptr ? m_groupContainer->GetLayoutUI() : nullptr;
}

bool JPFrame::HasLayoutUI() const
{
    return GetLayoutUI() != nullptr;
}

void JPFrame::EnableMixedMediaUI()
{
    if (JPUIMixedMedia* mixedMedia = GetMixedMediaUI())
        mixedMedia->EnableUIs(true);
}

// Selects the choice in the layout controls and then opens the booklet window for it. The order of
// the tests matters: a choice of 0 is still selected before the last test ends the call with -1.
// Choice 1 opens the window with true, choice 2 with false. Without layout controls, or when the
// selection is refused, the result is also -1 and nothing opens.
int JPFrame::ApplyBookletChoice(int choice, wxWindow* parent)
{
    JPLayoutControls* layout = GetLayoutUI();
    if (layout == nullptr || !layout->SelectBooklet(choice) || choice < 1)
        return -1;
    return layout->OpenBookletUI(parent, choice == 1);
}

void JPFrame::ReleaseJobOverviewContainer(JPUIContainer* controls)
{
    // Clears the overview just when it shows these very controls. If another group's controls have
    // taken their place in the meantime, they must stay.
    if (m_jobOverview != nullptr && m_jobOverview->GetSettingsView()->GetCurrentContainer() == controls)
        m_jobOverview->SetCurrentGroupUI(nullptr);
}

JPDetailsPanel* JPFrame::GetDetailsPanel() const
{
    if (m_groupContainer == nullptr)
        return nullptr;
    // The container hands out its details panel as the base class, and the cast gives access to
    // the concrete one. A details panel of another class counts as none.
    return dynamic_cast<JPDetailsPanel*>(m_groupContainer->GetDetailsPanel());
}

// Null when the container, the details panel or its controls are missing, so the callers here need
// a single test for all three.
JPDetailsControls* JPFrame::GetSummaryUI() const
{
    const JPDetailsPanel* panel = GetDetailsPanel();
    return panel != nullptr ? panel->GetDetailsControls() : nullptr;
}

bool JPFrame::HasSummaryUI()
{
    const JPDetailsControls* details = GetSummaryUI();
    // Two different things share the name: the window's GetSummaryUI gives the details controls,
    // and theirs gives the summary inside them. Both have to exist.
    return details != nullptr && details->GetSummaryUI() != nullptr;
}

void JPFrame::GetJobControlUISetting(long, int32_t job, const CStdStr<wchar_t>& key,
                                     CStdStr<wchar_t>& text)
{
    // Cleared first, so that without details controls the caller gets an empty text and not its
    // old one. The session argument is unused, as the window works for its own session.
    text.clear();
    if (JPDetailsControls* details = GetSummaryUI())
        (void)details->GetJobControlUISetting(job, key, text);
}

void JPFrame::UpdateIcons()
{
    if (m_groupContainer != nullptr)
        m_groupContainer->UpdateIcons();
}

// The container appends its groups to the list without clearing it, so a caller that wants just
// these must pass an empty list.
void JPFrame::GetUIGroups(std::vector<KeyValue>& groups)
{
    if (m_groupContainer != nullptr)
        m_groupContainer->GetUIGroups(groups);
}

void JPFrame::UpdateUIOptions(const CStdStr<wchar_t>& key,
                              const std::vector<CStdStr<wchar_t>>& options)
{
    if (m_groupContainer != nullptr)
        m_groupContainer->UpdateUIOptions(key, options);
}

void JPFrame::EnableUIs(const CStdStr<wchar_t>& key, bool enable)
{
    if (m_groupContainer != nullptr)
        m_groupContainer->EnableUIs(key, enable);
}

void JPFrame::ResetUIOptions(const CStdStr<wchar_t>& key)
{
    if (m_groupContainer != nullptr)
        m_groupContainer->ResetUIOptions(key);
}

// The options are sorted before the controls for the key are reset, so that the reset comes after
// the new order is in place.
void JPFrame::SortPaperCatalogItems()
{
    SortPaperCatalogOptions(m_sessionId, this);
    ResetUIOptions(L"*QnPCMID");
}

int32_t JPFrame::GetControlUIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name)
{
    if (m_groupContainer == nullptr)
        return kModelResultFailed;
    return m_groupContainer->GetControlUIName(key, name);
}

CStdStr<wchar_t> JPFrame::GetSelectedPanelTitle() const
{
    return m_groupContainer != nullptr ? m_groupContainer->GetSelectedPanelTitle()
                                       : CStdStr<wchar_t>();
}

// Printing the jobs is left to the session. The printout of their settings is a different command,
// OnBtnPrintProperties.
void JPFrame::OnBtnPrint()
{
    Session().PrintJobs();
}

void JPFrame::BringToFront()
{
    // Raising a hidden window would show it: the job-wide mixed-media window never shows, and
    // the others come to the front when their modal run shows them.
    if (IsShown())
        Raise();
}
