// The workflow panel's layout, drop-down and enabling rules; the exchanges with the workflow
// server are in JPWorkflowControlsServer.cpp.
#include "JPWorkflowControls.h"

#include "JPUIBase.h"
#include "JPUIConfig.h"
#include "WorkflowClient.h"
#include "WorkflowExchangeFolder.h"

#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPUISession.h"
#include "LocalText.h"
#include "QnControlInfo.h"
#include "UILanguageManager.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>
#include <iterator>

namespace {

// Keys of the job's workflow that the panel keeps itself and never shows as controls.
const wchar_t* const WorkflowKeys[] = {L"*QnMillraceJobId", L"*QnWorkflowName",
                                       L"*QnWorkflowFolder", L"*QnMRNewJobID", L"*QnMRJobAction"};
constexpr int TopGapPx = 14;
constexpr int BoxGapPx = 20;
constexpr int ComboLeftPx = 10;
constexpr int ButtonBorderPx = 6;
constexpr int ControlBorderPx = 10;
constexpr int BoxIndentPx = 16; // beside the option-icon width
constexpr int ComboWidthPx = 150;
// GetMillraceProfiles tests the same UI type by its own name, so a change here has to be made
// there too.
constexpr JP_UI_TYPE WithoutEditing = JPUITypeHotFolder;

// AddControls leaves these keys out of the setup box, so the panel handles their values through
// Current and Store alone. The comparison is exact.
bool IsWorkflowKey(const CStdStr<wchar_t>& key)
{
    return std::any_of(std::begin(WorkflowKeys), std::end(WorkflowKeys),
                       [&](const wchar_t* workflowKey) { return key == workflowKey; });
}

// Both boxes use this indent so that their left edges line up. With 20-pixel option icons it gives
// 20 + 16 = 36 pixels.
int BoxIndent()
{
    return JPCtrlData::GetControlBitmapSize().GetWidth() + BoxIndentPx;
}

// The option icons are off while the setup box is built.
class IconsOff
{
public:
    explicit IconsOff(JPUIConfig* config) : m_config(config)
    {
        // Without a configuration the guard does nothing, here and in the destructor.
        if (m_config == nullptr)
            return;
        m_icons = m_config->m_bOptionIcons;
        m_config->m_bOptionIcons = false;
    }
    ~IconsOff()
    {
        // Puts back the saved value rather than true, so a session that had its icons off keeps
        // them off.
        if (m_config != nullptr)
            m_config->m_bOptionIcons = m_icons;
    }
    IconsOff(const IconsOff&) = delete;
    IconsOff& operator=(const IconsOff&) = delete;

private:
    JPUIConfig* m_config; // not owned
    bool m_icons = true;
};

} // namespace

JPWorkflowControls::JPWorkflowControls(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupControls(session, parent, group, 0)
{
    // Bound after the base's handlers, so these run first and pass the events on.
    Bind(wxEVT_BUTTON, &JPWorkflowControls::OnButton, this);
    Bind(wxEVT_ENTER_WINDOW, &JPWorkflowControls::OnEnterWindow, this);
    Bind(wxEVT_COMBOBOX, &JPWorkflowControls::OnCombo, this);
}

JPWorkflowControls::~JPWorkflowControls() = default;

// The order matters: CreateUIs adds the workflow box to the layout first, so it stands above the
// setup box, and it returns that box for the width matching at the end.
void JPWorkflowControls::AddControls(const std::vector<CStdStr<wchar_t>>& keys)
{
    wxSizer* workflowBox = CreateUIs();
    wxSizer* layout = GetLayoutSizer();
    layout->Add(0, BoxGapPx);
    auto* setupBox = new wxStaticBoxSizer(
        new wxStaticBox(this, wxID_ANY, UILanguageManager::Localize1("Flow Module Setup")),
        wxVERTICAL);
    layout->Add(setupBox, 0, wxLEFT, BoxIndent());
    {
        // Lives until the end of this block, which covers the creation of the option controls and
        // of the retrieve button. The former icon setting is back before the widths are matched.
        const IconsOff noIcons(GetJPUIConfig(m_nSession));
        for (const CStdStr<wchar_t>& key : keys) {
            if (IsWorkflowKey(key))
                continue;
            // A key for which no control is made is passed over and takes no room in the box.
            JPUIBase* control = GetControlUI(this, key);
            if (control == nullptr)
                continue;
            AddUIBase(control, /*inDialog=*/false);
            setupBox->Add(control, 0, wxLEFT | wxRIGHT | wxBOTTOM, ControlBorderPx);
        }
        m_RetrieveWorkflowsId =
            GetControlData(static_cast<int32_t>(m_nSession))->GetResources().GetNewId();
        // The label is the same in every language.
        m_pRetrieveWorkflowsButton =
            new JPUIBase(m_nSession, this, static_cast<int>(m_RetrieveWorkflowsId),
                         wxString("Retrieve Workflows"));
        m_pRetrieveWorkflowsButton->EnableUI(true);
        AddUIBase(m_pRetrieveWorkflowsButton, /*inDialog=*/false);
        setupBox->Add(m_pRetrieveWorkflowsButton, 0, wxLEFT | wxRIGHT | wxBOTTOM, ControlBorderPx);
    }
    // Comes after both boxes are filled, because their widths depend on their contents. Layout
    // then places everything, and FitInside sets the scrollable area to the result.
    SetSameWidth(workflowBox, setupBox);
    layout->Layout();
    FitInside();
}

wxSizer* JPWorkflowControls::CreateUIs()
{
    wxSizer* layout = GetLayoutSizer();
    layout->Add(0, TopGapPx);
    auto* box = new wxStaticBoxSizer(
        new wxStaticBox(this, wxID_ANY, UILanguageManager::Localize1("Workflow")), wxHORIZONTAL);
    // Must come before the drop-down is built: it puts the None entry into slot 0, which is
    // dereferenced below. The drop-down is still null here, so only the table is set up.
    InitData();
    JPResourceManager& resources = GetControlData(static_cast<int32_t>(m_nSession))->GetResources();
    wxArrayString names;
    names.Add(wxString(m_workflows.At(0)->name));
    // Read-only, so the user can pick a listed name but cannot type another one.
    m_WorkflowCombo =
        new wxComboBox(this, resources.GetNewId(), names[0], wxDefaultPosition,
                       wxSize(ComboWidthPx, -1), names, wxCB_READONLY | wxCB_DROPDOWN);
    m_WorkflowCombo->SetSelection(0);
    if (!IsSingleJob())
        m_WorkflowCombo->Disable();
    m_EditWorkflowId = resources.GetNewId();
    m_pEditWorkflowButton = new JPUIBase(m_nSession, this, static_cast<int>(m_EditWorkflowId),
                                         UILanguageManager::Localize1("Edit Workflow"));
    // Disabled at first because None is selected. OnCombo or GetMillraceProfiles enables it once a
    // workflow that can be edited is selected.
    m_pEditWorkflowButton->EnableUI(false);
    box->Add(m_WorkflowCombo, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, ComboLeftPx);
    box->Add(m_pEditWorkflowButton, 0, wxLEFT | wxRIGHT, ButtonBorderPx);
    layout->Add(box, 0, wxLEFT, BoxIndent());
    return box;
}

// Runs both before the drop-down exists (from CreateUIs) and afterwards (from
// GetMillraceProfiles), hence the null check.
void JPWorkflowControls::InitData()
{
    m_workflows.Reset(NoneName());
    if (m_WorkflowCombo != nullptr)
        FillCombo(0);
}

// The other methods use the position in the drop-down as an index into m_workflows, so the names
// must be appended in table order, with None first.
void JPWorkflowControls::FillCombo(int selection)
{
    const std::vector<std::wstring> names = m_workflows.Names();
    m_WorkflowCombo->Clear();
    for (const std::wstring& name : names)
        m_WorkflowCombo->Append(wxString(name));
    // With three names, positions 0 to 2 are accepted; -1 or 3 leaves the cleared drop-down
    // without a selection.
    if (selection >= 0 && selection < static_cast<int>(names.size()))
        m_WorkflowCombo->SetSelection(selection);
}

bool JPWorkflowControls::CanEditSelection(int selection) const
{
    // The drop-down reports -1 when nothing is selected. That must not reach the conversion to an
    // unsigned index, so it becomes a null record, which cannot be edited.
    const WorkflowInfo* record =
        selection >= 0 ? m_workflows.At(static_cast<std::size_t>(selection)) : nullptr;
    return record != nullptr && record->number != 0 &&
           GetControlData(static_cast<int32_t>(m_nSession))->GetUIType() != WithoutEditing;
}

void JPWorkflowControls::OnCombo(wxCommandEvent& event)
{
    event.Skip();
    // Command events travel up from child windows, so drop-downs among the option controls can
    // arrive here as well; they must not change the workflow folder.
    if (m_WorkflowCombo == nullptr || event.GetEventObject() != m_WorkflowCombo)
        return;
    const int selection = m_WorkflowCombo->GetSelection();
    m_pEditWorkflowButton->EnableUI(CanEditSelection(selection) && IsSingleJob());
    const WorkflowInfo* record =
        selection >= 0 ? m_workflows.At(static_cast<std::size_t>(selection)) : nullptr;
    // The folder is stored as soon as the user selects, while the workflow's name waits for
    // OnOKPrint. Upload later reads the folder back from the model. No record stores an empty
    // folder.
    Store(L"*QnWorkflowFolder",
          record != nullptr ? CStdStr<wchar_t>(record->folder) : CStdStr<wchar_t>());
}

void JPWorkflowControls::EnableUIs(bool enable)
{
    JPGroupControls::EnableUIs(enable && IsSingleJob());
}

void JPWorkflowControls::OnEnterWindow(wxMouseEvent&)
{
    if (m_bWorkflowsRetrieved)
        return;
    (void)GetMillraceProfiles();
    // Set whatever the fetch returned, so a failed fetch is not repeated at each mouse entry; the
    // retrieve button can still try again. OnOKPrint does nothing until this is set.
    m_bWorkflowsRetrieved = true;
}

void JPWorkflowControls::OnButton(wxCommandEvent& event)
{
    // The ids were drawn from the session's resources when the buttons were created, so they tell
    // the two apart from other buttons whose events arrive here.
    if (event.GetId() == m_EditWorkflowId)
        EditSelectedWorkflow();
    else if (event.GetId() == m_RetrieveWorkflowsId)
        (void)GetMillraceProfiles();
    event.Skip();
}

// --- Values ---

WorkflowLogin JPWorkflowControls::ReadLogin()
{
    constexpr std::size_t LoginBytes = 128; // with the terminator
    // Asks the control in the panel, not the model. A key without a control yields an empty
    // string, and text is cut to 127 bytes plus the terminator.
    const auto read = [this](const wchar_t* key) {
        wxString text;
        if (JPUIBase* control = GetUIBaseFromKeyword(key))
            control->GetUISetting(text);
        char bytes[LoginBytes];
        WideToLocal(text.ToStdWstring(), bytes, sizeof bytes);
        return std::string(bytes);
    };
    // Filled by position, so the order must follow the fields of WorkflowLogin.
    return {read(L"*QnIP"), read(L"*QnUserName"), read(L"*QnUserPassword")};
}

// A key without a value gives an empty string, so callers cannot tell it from a stored empty text;
// use Current where that matters. The result has at most 255 bytes.
std::string JPWorkflowControls::JobValue(const wchar_t* key) const
{
    constexpr std::size_t JobValueBytes = 256; // with the terminator
    char bytes[JobValueBytes];
    WideToLocal(Current(key).value_or(CStdStr<wchar_t>()), bytes, sizeof bytes);
    return bytes;
}

std::optional<CStdStr<wchar_t>> JPWorkflowControls::Current(const wchar_t* key) const
{
    CStdStr<wchar_t> value;
    const QnControlInfo& model =
        *GetControlData(static_cast<int32_t>(m_nSession))->GetControlInfo();
    // A negative result means no value. OnOKPrint relies on the difference from an empty value
    // when it restores the keys.
    if (model.GetControlCurrentSetting(key, value) < 0)
        return std::nullopt;
    return value;
}

// Writes straight to the session's model, so a later Current or JobValue sees the value at once.
// OnOKPrint depends on this when it stores the name before Upload reads it.
void JPWorkflowControls::Store(const wchar_t* key, const CStdStr<wchar_t>& value)
{
    (void)GetControlData(static_cast<int32_t>(m_nSession))
        ->GetControlInfo()
        ->SetControlSetting(key, value);
}

// The None entry in the list and the comparisons with selected or stored names must all use this
// one translated text.
std::wstring JPWorkflowControls::NoneName() const
{
    return UILanguageManager::Localize1("None").ToStdWstring();
}

std::string JPWorkflowControls::LibraryFile(const char* name) const
{
    return GetGlobalData()->GetLibraryFolder() + "/" + name;
}

// Opened anew on each call and empty when the folder cannot be opened, so each caller has to check
// the result before using it.
std::optional<WorkflowExchangeFolder> JPWorkflowControls::ExchangeFolder() const
{
    return WorkflowExchangeFolder::Open(GetGlobalData()->GetDataFolder());
}

bool JPWorkflowControls::IsSingleJob() const
{
    return !GetControlData(static_cast<int32_t>(m_nSession))->IsMultiJobLoaded();
}
