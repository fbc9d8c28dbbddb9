/*
 * Builds the range field, its hint and the property controls, loads an existing definition into
 * them and writes the result to the mixed-media settings when the action button is pressed.
 * OnUIEvents hands the button to OnAction, which collects the values through GetSettings and then
 * calls AddDefinition or ModifyDefinition, depending on whether there is an index to edit. A
 * refused range ends in ShowRangeError. Controls are found again by their id offset from the
 * static box, so the creation order in CreateSettingsUI and the offsets in SetUISettings and
 * GetSettings have to agree.
 */
#include "JPDlgMMPageRange.h"

#include "CNTextCtrl.h"
#include "JPUIConfig.h"
#include "JPUIEditText.h"
#include "JPUIMixedMedia.h"
#include "MessageBox.h"

#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "UILanguageManager.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace {

const wchar_t* const RangeFieldKey = L"PageRange";
const wchar_t* const BookletKey = L"*QnRIPBooklet";
const wchar_t* const DuplexKey = L"*QnDuplex";
const wchar_t* const ImposeFlag = L"Impose";
const wchar_t* const OpenEndedAllPages = L"1-";
constexpr int BorderPx = 10;
constexpr int HintIndentPx = 14;
constexpr int RangeFieldStyle = 0x10000 | JPStyleNameBeside;

// Works from the session alone because Title calls it while the base class is still being
// constructed, when IsSheetMode cannot be used on the object yet.
bool SheetMode(long session)
{
    return GetControlData(static_cast<int32_t>(session))->GetUIManager().IsImpose();
}

} // namespace

JPDlgMMPageRange::JPDlgMMPageRange(long session, wxWindow* parent, JPUIMixedMedia* owner,
                                   bool jobWide)
    : JPDlgMixedMedia(session, parent, owner, Title(session), StoredPlace(session)),
      m_bJobWide(jobWide)
{
    // InitUI runs in the constructor body, where m_bJobWide is already set and virtual calls reach
    // the overrides of this class; CreateUI reads m_bJobWide for its button labels.
    InitUI(session);
    if (!IsSheetMode())
        return;
    // This follows InitUI because DisableUIs walks the controls registered by then. The destructor
    // makes the matching call with false.
    ModelRef().DisableConstraints(BookletKey, ModelRef().GetMixedMediaKey(), true);
    DisableUIs();
}

JPDlgMMPageRange::~JPDlgMMPageRange()
{
    // The test has to give the same answer as in the constructor, otherwise the constraints stay
    // off or are switched on without having been switched off.
    if (IsSheetMode())
        ModelRef().DisableConstraints(BookletKey, ModelRef().GetMixedMediaKey(), false);
}

wxPoint JPDlgMMPageRange::StoredPlace(long session)
{
    const JPUIConfig* config = GetJPUIConfig(session);
    // Only -1 in both coordinates means that no place is stored; (-1, 200) is returned as a
    // position.
    if (config == nullptr || (config->m_nMMPageRangeDlgX == -1 && config->m_nMMPageRangeDlgY == -1))
        return wxDefaultPosition;
    return wxPoint(config->m_nMMPageRangeDlgX, config->m_nMMPageRangeDlgY);
}

CStdStr<wchar_t> JPDlgMMPageRange::Title(long session)
{
    return (SheetMode(session) ? Tr("Sheet/Sheet Range Media")
                               : Tr("Page/Page Range Media"))
        .ToStdWstring();
}

void JPDlgMMPageRange::SaveLocation(const wxPoint& pos)
{
    if (JPUIConfig* config = GetJPUIConfig(m_nSession)) {
        config->m_nMMPageRangeDlgX = pos.x;
        config->m_nMMPageRangeDlgY = pos.y;
    }
}

bool JPDlgMMPageRange::IsEditing() const
{
    return GetOwner() != nullptr && GetOwner()->IsEditing();
}

int JPDlgMMPageRange::GetEditIndex() const
{
    // Job-wide mode searches the job's settings itself and ignores the owner's edit indexes. With
    // the kinds tab, page range, page range the loop returns 1; null settings count as an empty
    // list and give -1.
    if (m_bJobWide) {
        const MMSettingData* settings =
            GetOwner()->GetMixedMediaInfo()->GetSettings().GetSettingData(-1);
        const int count = settings != nullptr ? static_cast<int>(settings->GetSettingList().size()) : 0;
        for (int i = 0; i < count; ++i) {
            if (settings->GetSettingType(i) == MMSettingPageRange)
                return i;
        }
        return -1;
    }
    const std::vector<int>& indexes = GetOwner()->GetEditIndexes();
    return indexes.empty() ? -1 : indexes.front();
}

// --- Window ---

void JPDlgMMPageRange::CreateUI(long session)
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    CreateSettingsUI(session);

    // The id is only known at run time, so it is kept for OnUIEvents and EnableButtons to
    // recognise the button.
    m_nActionId = Session().GetResources().GetNewId();
    const wxString action =
        m_bJobWide ? Tr("&OK") : IsEditing() ? Tr("Modify") : Tr("Add Definition");
    auto* button = new JPUIBase(session, this, m_nActionId, action);
    AddUIBase(button);
    main->Add(button, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, BorderPx);
    main->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxLEFT | wxRIGHT, BorderPx);

    auto* close =
        new JPUIBase(session, this, wxID_CANCEL, m_bJobWide ? Tr("&Cancel") : Tr("&Close"));
    AddUIBase(close);
    main->Add(close, 0, wxALIGN_RIGHT | wxALL, BorderPx);
    main->Fit(this);
}

void JPDlgMMPageRange::CreateSettingsUI(long session)
{
    // The box, the range field and the property controls must be created in this order with no
    // other id taken in between: with box id 100 the field is looked up at 101 and the first
    // property at 102.
    wxStaticBox* box = CreateStaticBox(false);
    wxSizer* boxSizer = CreateBoxSizer(box);
    GetSizer()->Add(boxSizer, 0, wxEXPAND | wxALL, BorderPx);

    const bool sheets = IsSheetMode();
    const wxString label = sheets ? Tr("Sheet Range") : Tr("Page Range");
    auto* field = new JPUIEditText(session, this, RangeFieldKey, label.ToStdWstring(),
                                   RangeFieldStyle);
    // The numeric validator also has to accept the comma and the hyphen, or a list such as 1-3,7
    // could not be typed.
    wxArrayString extra;
    extra.Add(",");
    extra.Add("-");
    CNTextCtrl::SetNumValidator(field->GetTextCtrl(), extra);
    AddUIBase(field);
    boxSizer->Add(field, 0, wxLEFT | wxRIGHT, BorderPx);

    const wxString hint = sheets ? Tr("(separate multiple sheets/ranges by comma)")
                                 : Tr("(separate multiple pages/ranges by comma)");
    wxStaticText* hintText = UIBase::CreateStaticUI(this, hint, true);
    // Shifts the hint past the label so that it starts near the entry field: a label 70 pixels
    // wide gives 84.
    const int indent = UIBase::GetStringSize(label, field).GetWidth() + HintIndentPx;
    boxSizer->Add(hintText, 0, wxLEFT | wxRIGHT, indent);

    boxSizer->AddSpacer(BorderPx);
    if (wxSizer* properties = CreatePropertiesUI(MMSettingPageRange))
        boxSizer->Add(properties, 0, wxLEFT | wxRIGHT | wxBOTTOM, BorderPx);
}

void JPDlgMMPageRange::SetUISettings()
{
    const int index = IsEditing() ? GetEditIndex() : -1;
    if (index < 0)
        return;
    std::vector<KeyValue> properties;
    CStdStr<wchar_t> range;
    GetOwner()->GetMixedMediaInfo()->GetPageRangeSetting(index, properties, range, -1);
    // Shortens the stored all-pages range for display only; GetSettings does not read it back in
    // job-wide mode.
    if (m_bJobWide && range == AllPages)
        range = OpenEndedAllPages;
    if (UIBase* field = GetUIBaseFromUIId(GetBoxId(false) + 1))
        field->SetUISelection(wxString(range.c_str()));
    SetUIPropertiesSettings(properties, GetBoxId(false) + 2);
}

void JPDlgMMPageRange::DisableUIs()
{
    // The controls are collected first, so that the loop below does not depend on the dialog's
    // list while EnableUI runs.
    std::vector<UIBase*> uis;
    for (int i = 0; i < GetUISize(); ++i)
        uis.push_back(GetUI(i));
    for (UIBase* ui : uis) {
        const std::wstring key = ui->GetKey().ToStdWstring();
        // Range mode locks just the duplex control. Job-wide mode locks the range field and the
        // model's controls that lack the Impose flag; keys the model does not know stay untouched.
        if (!m_bJobWide) {
            if (key == DuplexKey)
                ui->EnableUI(false);
        } else if (key == RangeFieldKey) {
            ui->EnableUI(false);
        } else if (ModelRef().FindQnControlFromKeyword(key) != nullptr &&
                   !ModelRef().ControlHasFlag(key, ImposeFlag)) {
            ui->EnableUI(false);
        }
    }
}

// --- Action button ---

void JPDlgMMPageRange::EnableButtons(UIBase* changed)
{
    if (changed == nullptr || (changed->GetKey() != RangeFieldKey && !IsPropertyUI(changed)))
        return;
    UIBase* button = GetUIBaseFromUIId(m_nActionId);
    if (button == nullptr)
        return;
    bool enable = true;
    // The job-wide definition covers all pages: its disabled range field stays empty.
    if (!m_bJobWide && GetUIBaseFromKeyword(RangeFieldKey, 0) != nullptr &&
        GetPageRange().empty()) {
        enable = false;
        button->AddDisabledKey(RangeFieldKey);
    }
    // This check runs even when the range is already missing, so that the button receives the keys
    // of both causes.
    if (!IsPropertiesEnabled(false)) {
        enable = false;
        SetDisabledPropertiesdKeys(button, false);
    }
    button->EnableUI(enable);
}

void JPDlgMMPageRange::GetSettings(CStdStr<wchar_t>& range, std::vector<KeyValue>& properties)
{
    // Job-wide mode takes the constant instead of the field text, so the shortened form shown
    // there does not reach the model.
    range = m_bJobWide ? CStdStr<wchar_t>(AllPages) : GetPageRange();
    GetUIPropertiesSettings(properties, GetBoxId(false) + 2);
}

bool JPDlgMMPageRange::OnUIEvents(int id)
{
    // Without the second test an event with id -1 would count as a press while the button has no
    // id yet.
    if (id != m_nActionId || m_nActionId == -1)
        return JPDlgMixedMedia::OnUIEvents(id);
    OnAction();
    return true;
}

void JPDlgMMPageRange::OnAction()
{
    CStdStr<wchar_t> range;
    std::vector<KeyValue> properties;
    GetSettings(range, properties);
    const int index = IsEditing() ? GetEditIndex() : -1;
    bool stored = false;
    // A negative index also comes from job-wide editing of a job without a page range, so that
    // case adds one.
    if (index < 0) {
        bool refusedByOwner = false;
        stored = AddDefinition(range, properties, refusedByOwner);
        // A refusal by the owner's constraint check says nothing about the range, so the range
        // message is skipped and the dialog stays open.
        if (refusedByOwner)
            return;
    } else {
        stored = ModifyDefinition(index, range, properties);
    }
    if (!stored) {
        ShowRangeError();
        return;
    }
    if (m_bJobWide)
        OnDialogClose(wxID_OK);
}

bool JPDlgMMPageRange::AddDefinition(const CStdStr<wchar_t>& range,
                                     const std::vector<KeyValue>& properties,
                                     bool& refusedByOwner)
{
    QnMixedMediaInfo& feature = *GetOwner()->GetMixedMediaInfo();
    // The -1 says that no existing definition is being replaced; ModifyDefinition passes the index
    // of the one it changes.
    if (!feature.GetSettings().IsValidJobsPageRange(range, -1))
        return false;
    if (!GetOwner()->CheckConstraint(MMSettingNone)) {
        refusedByOwner = true;
        return false;
    }
    if (feature.AddPageSetting(MMSettingPageRange, properties, range, false) < 0)
        return false;
    if (!m_bJobWide) {
        // Read after the addition, so the new definition is counted: with five settings now
        // present, index 4 goes to the list.
        const MMSettingData* settings = feature.GetSettings().GetSettingData(-1);
        GetOwner()->InsertListSetting(static_cast<int>(settings->GetSettingList().size()) - 1, -1);
        GetOwner()->UpdateSettingChange(true);
    }
    return true;
}

bool JPDlgMMPageRange::ModifyDefinition(int index, const CStdStr<wchar_t>& range,
                                        const std::vector<KeyValue>& properties)
{
    QnMixedMediaInfo& feature = *GetOwner()->GetMixedMediaInfo();
    // The update runs only if the range check passes; either failure leaves the owner's list
    // untouched.
    if (!feature.GetSettings().IsValidJobsPageRange(range, index) ||
        feature.UpdateSetting(index, properties, range, false) < 0)
        return false;
    if (!m_bJobWide) {
        GetOwner()->UpdateListSetting(index);
        // The list selects rows: a definition the show filter hides selects none.
        const int row = GetOwner()->ConvertSettingIndex(index);
        GetOwner()->SetSelections(row != -1 ? std::vector<int>{row} : std::vector<int>{}, false);
        GetOwner()->UpdateSettingChange(true);
    }
    return true;
}

void JPDlgMMPageRange::ShowRangeError()
{
    // The reason for the refusal is not passed in but read from the settings' range code, so this
    // has to run straight after the failed call.
    const MMSettingData* settings =
        GetOwner()->GetMixedMediaInfo()->GetSettings().GetSettingData(-1);
    wxString message;
    GetOwner()->GetPageRangeErrorMessage(settings != nullptr ? settings->GetRangeCode() : 0,
                                         message);
    (void)ShowMessageBox(message, Tr("Error"), wxOK | wxICON_ERROR, this);
    if (UIBase* field = GetUIBaseFromKeyword(RangeFieldKey, 0)) {
        if (wxWindow* entry = field->GetUIHandle())
            entry->SetFocus();
    }
}
