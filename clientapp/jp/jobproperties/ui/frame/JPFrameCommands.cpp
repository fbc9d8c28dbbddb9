// The job-properties window once built: buttons, validation, hot keys, focus travel, switching
// panels, the preset chooser's events, closing and forced closing.
#include "JPFrame.h"

#include "JPUIMixedMedia.h"

#include "JPDetailsControls.h"
#include "JPDetailsPanel.h"
#include "JPDlgTabPreview.h"
#include "JPGroupContainer.h"
#include "JPGroupControlBase.h"
#include "JPGroupPanelBase.h"
#include "JPPresets.h"
#include "JPSpinButton.h"
#include "JPUIJobOverview.h"
#include "JPWorkflowControls.h"
#include "JPUIMixedMedia.h"
#include "JPUIContainer.h"
#include "UIBase.h"
#include "UIContainer.h"
#include "UIDlgContainer.h"

#include "CNChoice.h"
#include "CNNotebook.h"
#include "CNNotebookEvent.h"
#include "JPCtrlData.h"
#include "JPUISession.h"
#include "JobManager.h"
#include "QnControlInfo.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>

namespace {

// Each tick sends at most one close event, so a window under two dialogs that both obey ends on
// about the third tick.
constexpr int ExitTickMs = 1000;
// Chooser index that applies the server's defaults; OnPresetsSel handles it itself instead of
// passing it to the preset chooser.
constexpr int PrintersDefaultEntry = 2;

// The last shown modal dialog: without a window manager nobody tracks the active window, and the
// modal dialog opened last is the one in front.
wxWindow* LastModalDialog()
{
    // New top-level windows are appended to this list, so the walk runs backwards to meet the
    // newest first. Hidden and modeless dialogs are passed over; null means that no modal dialog
    // is up.
    for (auto node = wxTopLevelWindows.GetLast(); node != nullptr; node = node->GetPrevious()) {
        auto* dialog = wxDynamicCast(node->GetData(), wxDialog);
        if (dialog != nullptr && dialog->IsShown() && dialog->IsModal())
            return dialog;
    }
    return nullptr;
}

} // namespace

// Shared by all frames and replaceable. OnClose and OnTimer test it before calling, so an empty
// function counts as having no front window.
std::function<wxWindow*()> JPFrame::s_frontWindow = LastModalDialog;

// Call this once: Bind adds a handler rather than replacing one, and a handler that skips its
// event, such as OnSize, would then run twice for each event.
void JPFrame::BindEvents()
{
    Bind(wxEVT_BUTTON, &JPFrame::OnButton, this);
    // The spin button's steps are spin events of the scroll event's type.
    Bind(wxEventTypeTag<wxSpinEvent>(wxEVT_SCROLL_THUMBTRACK), &JPFrame::OnSpinBtn, this);
    Bind(CNEVT_COMMAND_NOTEBOOK_PAGE_CHANGED, &JPFrame::OnTabChanged, this);
    Bind(wxEVT_CHOICE, &JPFrame::OnChoice, this);
    Bind(wxEVT_CLOSE_WINDOW, &JPFrame::OnClose, this);
    Bind(wxEVT_NAVIGATION_KEY, &JPFrame::OnNavigationKey, this);
    // GTK may send no sizing event while the user drags the border: the size event does the same.
    Bind(wxEVT_SIZING, &JPFrame::OnSize, this);
    Bind(wxEVT_SIZE, &JPFrame::OnSize, this);
    Bind(wxEVT_TIMER, &JPFrame::OnTimer, this);
    Bind(wxEVT_CHAR_HOOK, &JPFrame::OnCharHook, this);
}

void JPFrame::OnCharHook(wxKeyEvent& event)
{
    // Return accepts the window wherever the focus is, as the default button does on the
    // desktops the window comes from; GTK's choices would take it to open their list. A button
    // or a multi-line text keeps its own Return.
    const int key = event.GetKeyCode();
    wxWindow* focus = wxWindow::FindFocus();
    // dynamic_cast: wxDynamicCast casts before it checks, which the sanitizer reports.
    const auto* text = dynamic_cast<wxTextCtrl*>(focus);
    const bool ownReturn = dynamic_cast<wxButton*>(focus) != nullptr ||
                           (text != nullptr && text->IsMultiLine());
    wxWindow* ok = FindWindow(wxID_OK);
    // The OnEscapeKey call stands last, so it is made only for a plain Return that would otherwise
    // accept the window. When it returns true, the key is passed on instead.
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers() || ownReturn ||
        ok == nullptr || !ok->IsEnabled() || UIDlgContainer::OnEscapeKey(wxID_OK)) {
        event.Skip();
        return;
    }
    // The event is not skipped here, so the focused control does not get the key as well.
    ValidateAndEnd(/*print=*/false);
}

void JPFrame::OnButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case IdPrint:
        ValidateAndEnd(/*print=*/true);
        return;
    case IdPreview: {
        const int selection = m_jobChoice != nullptr ? m_jobChoice->GetSelection() : 0;
        // With two or more jobs, entry 0 of the chooser stands for all of them, so entry 3 is job
        // 2. With a single job there is no such entry, and entry 0 is job 0.
        const int job = Session().GetJobManager().GetJobCount() >= 2 ? selection - 1 : selection;
        const JobManager& jobs = Session().GetJobManager();
        const CStdStr<wchar_t> id = jobs.GetJobID(job);
        PreviewJob(this, id, jobs.IsJobProcessed(id), false);
        return;
    }
    case IdUnlockAll:
        LockAll(false);
        return;
    case IdLockAll:
        LockAll(true);
        return;
    case wxID_OK:
        ValidateAndEnd(/*print=*/false);
        return;
    case wxID_CANCEL:
        // The window stays open when OnEscapeKey returns true.
        if (!UIDlgContainer::OnEscapeKey(wxID_CANCEL))
            CloseCancel();
        return;
    default:
        // The hidden hot-key buttons have generated ids, so their clicks land here and are
        // recognised by label. The label of another button matches no registered key and its click
        // ends here without effect.
        if (auto* button = wxDynamicCast(event.GetEventObject(), wxButton))
            ProcessGroupHotKey(button->GetLabel());
        else
            event.Skip();
    }
}

// Ends the window only if every group's settings validate. OK and Print share this path and both
// end with CommandOK; m_printed records that it was a print. The workflow controls are told before
// the print starts.
void JPFrame::ValidateAndEnd(bool print)
{
    if (m_groupContainer != nullptr) {
        wxWindow* failing = nullptr;
        if (!m_groupContainer->ValidateSettings(&failing)) {
            const std::vector<JPGroupPanelBase*>& panels = m_groupContainer->GetGroupPanels();
            // The failing window need not be one of the group panels and may stay null. No panel
            // is brought forward then, but the window still stays open.
            const auto found = std::find(panels.begin(), panels.end(), failing);
            if (found != panels.end())
                SelectGroupPanel(static_cast<int>(found - panels.begin()));
            return;
        }
    }
    // Reached only after validation, so a refused OK records no UI state.
    SaveUIConfig();
    if (JPWorkflowControls* workflow = GetWorkflowUI())
        workflow->OnOKPrint();
    if (print) {
        m_printed = true;
        OnBtnPrint();
    }
    EndModal(CommandOK);
}

// Returns 0 and leaves the window open if an open dropdown took the Escape. Otherwise it records
// the UI state and returns CommandCancel, even when the window is not modal and there is no loop
// to end.
int JPFrame::CloseCancel()
{
    if (UIContainer::SendKeyToComboBoxDropdown(WXK_ESCAPE))
        return 0;
    SaveUIConfig();
    if (IsModal())
        EndModal(CommandCancel);
    return CommandCancel;
}

void JPFrame::OnClose(wxCloseEvent& event)
{
    // A close while a dialog of ours is in front waits for the forced close's ticks, which close
    // that dialog first: the window cannot end under a modal dialog.
    wxWindow* front = s_frontWindow ? s_frontWindow() : nullptr;
    // A close that cannot be vetoed goes on to CloseCancel even with a dialog in front.
    if (front != nullptr && front != this && event.CanVeto()) {
        event.Veto();
        return;
    }
    // The event is not skipped, so the toolkit's own close handling does not run and CloseCancel
    // decides whether the window ends.
    CloseCancel();
}

// Starts the ticks before sending the close. If OnClose vetoes it because a dialog is in front,
// OnTimer goes on closing one window per tick until this frame is in front.
void JPFrame::ExitUI()
{
    m_exitTimer = std::make_unique<wxTimer>(this);
    m_exitTimer->Start(ExitTickMs);
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, GetId());
    close.SetEventObject(this);
    // OnClose gives way to a front dialog only when the event can be vetoed.
    close.SetCanVeto(true);
    GetEventHandler()->ProcessEvent(close);
}

void JPFrame::OnTimer(wxTimerEvent& event)
{
    // The exit timer got a generated id, so the comparison keeps other timers' events out. After
    // CleanUp there is no exit timer, and a late tick is skipped.
    if (m_exitTimer == nullptr || event.GetTimer().GetId() != m_exitTimer->GetId()) {
        event.Skip();
        return;
    }
    wxWindow* front = s_frontWindow ? s_frontWindow() : nullptr;
    // With no front window this tick does nothing, and the timer keeps running.
    if (front == nullptr)
        return;
    if (front == this) {
        m_exitTimer->Stop();
        CloseCancel();
        return;
    }
    // The dialog may refuse the close; the next tick finds it still in front and asks again.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, front->GetId());
    close.SetEventObject(front);
    close.SetCanVeto(true);
    front->GetEventHandler()->ProcessEvent(close);
}

void JPFrame::SaveUIConfig()
{
    const JPGroupContainer* container = m_groupContainer.get();
    // A negative index, like a missing container, is recorded as panel 0.
    const int panel = container != nullptr ? std::max(0, container->GetCurrentPanelIndex()) : 0;
    const bool overviewOpen = m_jobOverview != nullptr && m_jobOverview->IsPageAreaOpen();
    Session().SetUIConfigInfo(GetPosition(), GetSize(), overviewOpen, panel);
}

void JPFrame::LockAll(bool lock)
{
    QnControlInfo& model = *Session().GetControlInfo();
    // The copies control is released after this call, because locking everything would lock it
    // again. Its name depends on the model's scope.
    model.SetAllControlLocked(lock);
    if (lock)
        model.SetControlLocked(model.GetScope() == ScopeDriver ? L"*Qn_COPIES" : L"*num copies",
                               false);
    UpdateIcons();
}

void JPFrame::PreviewJob(wxWindow* parent, const CStdStr<wchar_t>& jobID, bool processed,
                         bool master)
{
    // ShowModal blocks until the preview is closed, and the dialog is destroyed on return. Its
    // result is not used.
    JPDlgTabPreview dialog(m_sessionId, parent, jobID, processed, master);
    dialog.ShowModal();
}

// More than a getter: for a group with a key it also registers the key and creates a hidden
// button. Call it before UpdateHotKeyAccelerators, which covers only the keys registered by then.
// A group without a key returns 0 and registers nothing.
int JPFrame::GetGroupHotKey(const CStdStr<wchar_t>& group)
{
    // The cast keeps characters above 127 positive: the byte 0xE9 becomes 233 instead of -23 where
    // char is signed.
    const int key = static_cast<unsigned char>(Session().GetControlInfo()->GetGroupHotKey(group));
    if (key == 0)
        return 0;
    const wxString label = wxString("&") + wxUniChar(key);
    m_hotKeys.emplace_back(label.ToStdWstring(), group);
    auto* button = new wxButton(this, wxID_ANY, label);
    button->Hide();
    // Entry i here belongs to entry i of m_hotKeys; UpdateHotKeyAccelerators relies on both
    // growing together. The frame owns the button as its child, and this list only refers to it.
    m_hotKeyButtons.push_back(button);
    return key;
}

void JPFrame::UpdateHotKeyAccelerators()
{
    std::vector<wxAcceleratorEntry> entries;
    for (std::size_t i = 0; i < m_hotKeys.size(); ++i) {
        const wxString label(m_hotKeys[i].key);
        // The label is an ampersand and the key, so index 1 is the key itself: "&p" gives Alt+P.
        entries.emplace_back(wxACCEL_ALT, static_cast<int>(wxToupper(label[1])),
                             m_hotKeyButtons[i]->GetId());
    }
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
    // An accelerator arrives as a menu command with the button's id: hand it on as its click.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        for (wxWindow* button : m_hotKeyButtons) {
            if (button->GetId() == event.GetId()) {
                ProcessGroupHotKey(button->GetLabel());
                return;
            }
        }
        event.Skip();
    });
}

void JPFrame::ProcessGroupHotKey(const wxString& label)
{
    // The label must hold at least the ampersand and one character, since label[1] is read below.
    if (m_notebook == nullptr || label.length() < 2)
        return;
    for (const KeyValue& pair : m_hotKeys) {
        // The whole label is compared, ampersand included, so a button whose text merely contains
        // the letter does not match.
        if (wxString(pair.key) == label)
            m_notebook->ProcessHotKey(static_cast<int>(label[1].GetValue()));
    }
}

// Steers the focus between tabs, group panel, overview and command panel where the toolkit's own
// order would not do. Skipping the event leaves the move to the toolkit, which also happens when
// there is no notebook or current panel.
void JPFrame::OnNavigationKey(wxNavigationKeyEvent& event)
{
    JPGroupPanelBase* panel =
        m_groupContainer != nullptr ? m_groupContainer->GetCurrentPanel() : nullptr;
    if (m_notebook == nullptr || panel == nullptr) {
        event.Skip();
        return;
    }
    const bool forward = event.GetDirection();
    // On the tabs, keys other than Tab move from tab to tab, Tab enters the current panel at its
    // first control, and Shift+Tab is left to the toolkit.
    if (m_notebook->HasTabFocus()) {
        if (!event.IsFromTab())
            m_notebook->SelectNextFocus(forward);
        else if (forward)
            panel->SetChildFocus(/*last=*/false);
        else
            event.Skip();
        return;
    }
    // From here on only backward moves with a known starting window are steered.
    wxWindow* from = event.GetCurrentFocus();
    if (forward || from == nullptr) {
        event.Skip();
    } else if (m_jobOverview != nullptr &&
               (from == m_jobOverview || m_jobOverview->IsDescendant(from))) {
        // Going back from the overview enters the panel at its last control, so the backward order
        // is kept.
        panel->SetChildFocus(/*last=*/true);
    } else if (from == m_cmdPanel || (m_cmdPanel != nullptr && m_cmdPanel->IsDescendant(from))) {
        if (JPGroupPanelBase* details = m_groupContainer->GetDetailsPanel())
            details->SetFocus();
        else
            event.Skip();
    } else if (from == m_notebook) {
        m_notebook->SetFocus();
    } else {
        event.Skip();
    }
}

// The panel is switched first, and then the notebook's page is brought into line. A negative index
// still reaches UpdateGroupPanel but selects no page.
void JPFrame::SelectGroupPanel(int index)
{
    UpdateGroupPanel(index);
    if (m_notebook != nullptr && index >= 0)
        m_notebook->SelectPage(static_cast<std::size_t>(index), /*force=*/true);
}

void JPFrame::SelectGroupPanel(const CStdStr<wchar_t>& groupKey)
{
    if (m_groupContainer == nullptr)
        return;
    // -1 means that no group has this key, and the current panel stays.
    const int index = m_groupContainer->GetGroupIndex(groupKey);
    if (index != -1)
        SelectGroupPanel(index);
}

void JPFrame::SelectGroupPanel(wxWindow* window)
{
    if (m_groupContainer == nullptr)
        return;
    const int index = m_groupContainer->GetGroupIndex(window);
    if (index != -1)
        SelectGroupPanel(index);
}

void JPFrame::OnTabChanged(CNNotebookEvent& event)
{
    // The switch comes before the skip, so later handlers of the page change find the new panel
    // current.
    UpdateGroupPanel(event.GetSelection());
    event.Skip();
}

// Leaves the old panel, makes the new one current, then refreshes its controls and the overview.
// The old panel must be read before the index is set, because GetCurrentPanel then returns the new
// one.
void JPFrame::UpdateGroupPanel(int index)
{
    if (m_groupContainer == nullptr)
        return;
    JPGroupPanelBase* previous = m_groupContainer->GetCurrentPanel();
    bool detailsLeft = false;
    if (previous != nullptr) {
        if (previous->IsDetailsPanel()) {
            // This may load another job into the model, so it comes before the new panel's
            // controls are updated.
            DeselectSummaryPanel();
            detailsLeft = true;
        }
        if (JPUIContainer* controls = previous->GetControlContainer())
            previous->m_nScrollPosition = controls->GetScrollPos(wxVERTICAL);
    }
    m_groupContainer->SetCurrentPanelIndex(index);
    JPGroupPanelBase* panel = m_groupContainer->GetCurrentPanel();
    JPUIContainer* controls = panel != nullptr ? panel->GetControlContainer() : nullptr;
    if (previous != nullptr && controls != nullptr)
        controls->UpdateUIs();
    const bool showOverview = panel != nullptr && panel->GetShowOverview();
    if (panel != nullptr && panel->IsDetailsPanel())
        SelectSummaryPanel();
    if (m_jobOverview != nullptr) {
        m_jobOverview->SetCurrentGroupUI(showOverview ? controls : nullptr);
        // Layout is needed only when the overview appears or disappears, since that changes the
        // space left for the panels.
        if (m_jobOverview->IsShown() != showOverview) {
            m_jobOverview->Show(showOverview);
            Layout();
        }
        m_jobOverview->SetTitle();
    }
    // Only a return from the details panel restores the scroll position, after a layout. A saved
    // position of 7 is passed to Scroll as 70. Non-null controls imply a non-null panel here.
    if (detailsLeft && controls != nullptr) {
        Layout();
        if (panel->m_nScrollPosition != 0)
            UIBase::Scroll(controls, 10 * panel->m_nScrollPosition, wxVERTICAL);
    }
    if (m_jobOverview != nullptr)
        m_jobOverview->UpdateJobViewJobSettings();
}

void JPFrame::SelectSummaryPanel()
{
    JPDetailsPanel* details = GetDetailsPanel();
    if (details == nullptr)
        return;
    const int selection = m_jobChoice != nullptr ? m_jobChoice->GetSelection() : 0;
    // The details panel gets the chooser's entry, not the job number: entry 2 is passed as 2, and
    // the entry for all jobs as 0.
    details->SetJobIndex(IsMultiJobSelected() ? 0 : selection);
    if (JPDetailsControls* controls = details->GetDetailsControls()) {
        details->Layout();
        // Counterpart of SaveScrollRow in DeselectSummaryPanel; it follows the layout so that it
        // works on the panel's current geometry.
        controls->RestoreScrollRow();
    }
}

// While the details panel is current, OnJobNames leaves m_selectedJob alone and loads no job
// settings. This catches up on leaving, but only if the loaded job no longer matches the choice.
void JPFrame::DeselectSummaryPanel()
{
    JPDetailsPanel* details = GetDetailsPanel();
    if (details == nullptr || m_jobChoice == nullptr)
        return;
    if (JPDetailsControls* controls = details->GetDetailsControls())
        controls->SaveScrollRow();
    // Must be read before the index is reset on the next line.
    const int edited = details->GetJobIndex();
    details->SetJobIndex(0);
    const int selection = m_jobChoice->GetSelection();
    std::vector<int32_t> chosen;
    GetJobSelected(chosen, selection);
    // With the chooser on entry 2 of four, chosen is {1}: having edited job 1 needs no reload, job
    // 2 does. When all jobs are chosen the list has several entries, so any edited job forces one.
    // -1 means none was edited.
    const bool editedAnother = edited != -1 && chosen != std::vector<int32_t>{edited};
    if (selection != m_selectedJob || editedAnother) {
        m_selectedJob = selection;
        SelectJobs(false);
    }
}

void JPFrame::SettingChanged()
{
    // After a change by hand the settings may no longer be those of the chosen preset.
    if (m_presets != nullptr)
        m_presets->ResetPreset();
    UpdateReripMessage();
}

void JPFrame::OnChoice(wxCommandEvent& event)
{
    wxObject* source = event.GetEventObject();
    if (source != nullptr && source != m_jobChoice) {
        if (m_presets != nullptr && source == m_presets->m_choice)
            OnPresetsSel(event.GetSelection());
        return;
    }
    int selection = event.GetSelection();
    // An event without a source counts jobs without the entry for all of them, so it is shifted by
    // one: 1 selects entry 2. The chooser is set here because the user did not do it.
    if (source == nullptr && m_jobChoice != nullptr) {
        ++selection;
        m_jobChoice->SetSelection(selection);
    }
    if (m_spinButton != nullptr && selection >= m_spinButton->m_min &&
        selection <= m_spinButton->m_max) {
        // The spin button's value p shows item (c - p) mod c.
        const int count = static_cast<int>(m_jobChoice->GetCount());
        // With four entries, entry 1 gives the value 3. The modulo maps entry 0 to 0 rather than
        // 4, and OnSpinBtn uses the same formula to get back.
        m_spinButton->m_value = count > 0 ? (count - selection) % count : 0;
    }
    OnJobNames(selection);
}

// Applies a preset or the defaults to the writable jobs among the selected ones: the selection is
// narrowed to them, the values are set, and the full selection is put back and reloaded.
void JPFrame::OnPresetsSel(int index)
{
    JPUISession& session = Session();
    QnControlInfo& model = *session.GetControlInfo();
    std::vector<int32_t> selected, writable;
    model.GetJobSelected(selected);
    for (int32_t job : selected) {
        if (!session.IsJobReadOnly(job))
            writable.push_back(job);
    }
    const bool isPreset = m_presets != nullptr && m_presets->IsPresetSelected(index);
    // Other entries change no job settings here, so they go straight to the chooser without
    // touching the job selection.
    if (index != PrintersDefaultEntry && !isPreset) {
        if (m_presets != nullptr)
            m_presets->OnPresetsSel(this, index);
        return;
    }
    const bool someReadOnly = writable.size() != selected.size();
    // The constraint checks consider the writable jobs too: a read-only job's disabled control
    // would refuse every value of a preset.
    const std::vector<int32_t> checked = model.SelectedJobs();
    if (someReadOnly) {
        // With only read-only jobs selected, nothing is applied.
        if (writable.empty())
            return;
        model.SetJobSelected(writable);
        model.SetSelectedJobs(writable);
    }
    if (index == PrintersDefaultEntry) {
        ApplyServerDefaults();
        if (m_presets != nullptr)
            m_presets->m_selection = PrintersDefaultEntry;
    } else {
        // m_presets cannot be null here, because this branch is reached only when isPreset is
        // true.
        m_presets->OnPresetsSel(this, index);
    }
    if (someReadOnly) {
        model.SetSelectedJobs(checked);
        model.SetJobSelected(selected);
        // Loads the full selection again, so that the controls cover the read-only jobs next to
        // the changed ones.
        SelectJobs(true);
        UpdateJobNameToolTip();
    } else if (UIType() == JPUITypeMixedMedia || UIType() == JPUITypeImpose) {
        SetMixedMediaUISettings();
    } else {
        UpdateUISettings();
    }
    model.UpdateMixedMediaInUse();
}

// Column widths are saved while the mixed-media control still exists, and the timer is stopped
// before it is destroyed. The owned parts are released last.
void JPFrame::CleanUp()
{
    if (JPUIMixedMedia* control = GetMixedMediaUI())
        control->SaveListCtrlHeaderWidths();
    DeleteMixedMediaJob();
    if (m_exitTimer != nullptr)
        m_exitTimer->Stop();
    Session().SaveUIConfig();
    m_groupContainer.reset();
    m_presets.reset();
    m_exitTimer.reset();
    m_htmlPrinter.reset();
}
