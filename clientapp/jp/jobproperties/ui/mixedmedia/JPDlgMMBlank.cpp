/*
 * Builds the blank-insert dialog and carries one insert between its controls and the mixed-media
 * model. CreateUI lays out the controls, and SetUISettings fills them from the model when an
 * insert is being edited. Control events pass through OnUIEvents, which runs the action button or
 * switches the page field, while EnableButtons decides whether the button can be pressed. OnAction
 * reads the controls through GetSettings, writes to the model first and updates the owner's list
 * only if the model accepted the change. The property controls are found by id, counted from the
 * page field, so the order in which controls are created matters.
 */
#include "JPDlgMMBlank.h"

#include "CNTextCtrl.h"
#include "JPUIChoice.h"
#include "JPUIConfig.h"
#include "JPUIEditText.h"
#include "JPUIMixedMedia.h"
#include "JPUIRadioButton.h"
#include "MessageBox.h"

#include "JPResourceManager.h"
#include "JPUISession.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "UILanguageManager.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>

namespace {

const wchar_t* const InsertKey = L"Insert";
const wchar_t* const BlankKey = L"Blank";
const wchar_t* const PageFieldKey = L"PageRange";
// SetUISettings compares a stored range with these exact texts and GetSettings writes them back,
// so both directions depend on the same two strings.
const wchar_t* const FirstPageRange = L"1";
const wchar_t* const LastPageRange = L"-1";
constexpr int BorderPx = 10;
constexpr int ChoiceStyle = 20;
constexpr int RadioStyle = 36;
constexpr int RadioGapPx = 8;
constexpr int FieldStyle = 2;
constexpr int FieldTopPx = 16;

} // namespace

JPDlgMMBlank::JPDlgMMBlank(long session, wxWindow* parent, JPUIMixedMedia* owner)
    : JPDlgMixedMedia(session, parent, owner, Title(owner), StoredPlace(session))
{
    // Called from this constructor's body because virtual calls made while the base class is still
    // being constructed would not reach this class's overrides.
    InitUI(session);
}

// Static, like Title, because its result is an argument of the base constructor, when no dialog
// object exists yet. Only the pair -1, -1 means that no place is stored; a position such as (-1,
// 200) is passed on unchanged.
wxPoint JPDlgMMBlank::StoredPlace(long session)
{
    const JPUIConfig* config = GetJPUIConfig(session);
    if (config == nullptr || (config->m_nMMBlankDlgX == -1 && config->m_nMMBlankDlgY == -1))
        return wxDefaultPosition;
    return wxPoint(config->m_nMMBlankDlgX, config->m_nMMBlankDlgY);
}

CStdStr<wchar_t> JPDlgMMBlank::Title(JPUIMixedMedia* owner)
{
    const bool editing = owner != nullptr && owner->IsEditing();
    return (editing ? Tr("Edit Blank") : Tr("Insert Blank")).ToStdWstring();
}

void JPDlgMMBlank::SaveLocation(const wxPoint& pos)
{
    if (JPUIConfig* config = GetJPUIConfig(m_nSession)) {
        config->m_nMMBlankDlgX = pos.x;
        config->m_nMMBlankDlgY = pos.y;
    }
}

// The check for a non-empty index list is what allows SetUISettings and OnAction to call front()
// on it.
bool JPDlgMMBlank::IsEditing() const
{
    return GetOwner() != nullptr && GetOwner()->IsEditing() &&
           !GetOwner()->GetEditIndexes().empty();
}

// --- Window ---

void JPDlgMMBlank::CreateUI(long session)
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    CreateSettingsUI(session);

    m_nActionId = Session().GetResources().GetNewId();
    auto* button =
        new JPUIBase(session, this, m_nActionId, IsEditing() ? Tr("Modify") : Tr("Insert"));
    // A new insert starts with "Page Number" chosen and an empty field, so its button starts
    // disabled; EnableButtons works the state out again later.
    button->EnableUI(IsEditing());
    AddUIBase(button);
    main->Add(button, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, BorderPx);
    main->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxLEFT | wxRIGHT, BorderPx);
    auto* close = new JPUIBase(session, this, wxID_CANCEL, Tr("&Close"));
    AddUIBase(close);
    main->Add(close, 0, wxALIGN_RIGHT | wxALL, BorderPx);
    main->Fit(this);
}

void JPDlgMMBlank::CreateSettingsUI(long session)
{
    wxStaticBox* box = CreateStaticBox(false);
    wxSizer* boxSizer = CreateBoxSizer(box);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(6);

    auto* insert = new JPUIChoice(session, this, InsertKey, Tr("Insert").ToStdWstring(),
                                  {Tr("Before").ToStdWstring(), Tr("After").ToStdWstring()}, ChoiceStyle);
    insert->SetUISelection(0L);
    AddUIBase(insert);
    row->Add(insert);

    const bool sheets = IsSheetMode();
    // The order of the texts must match FirstPage, PageNumber and LastPage (0, 1, 2), since the
    // selection index is compared with those constants.
    const std::vector<CStdStr<wchar_t>> positions =
        sheets ? std::vector<CStdStr<wchar_t>>{Tr("First Sheet").ToStdWstring(),
                                               Tr("Sheet Number").ToStdWstring(),
                                               Tr("Last Sheet").ToStdWstring()}
               : std::vector<CStdStr<wchar_t>>{Tr("First Page").ToStdWstring(),
                                               Tr("Page Number").ToStdWstring(),
                                               Tr("Last Page").ToStdWstring()};
    auto* blank =
        new JPUIRadioButton(session, this, BlankKey, L"   ", positions, RadioStyle, RadioGapPx);
    blank->SetUISelection(PageNumber);
    AddUIBase(blank);
    row->Add(blank);
    row->AddSpacer(4);

    auto* field = new JPUIEditText(session, this, PageFieldKey, FieldStyle);
    wxArrayString extra;
    // The comma is handed over as an extra character so that several pages can be entered, as in
    // "2,5".
    extra.Add(",");
    CNTextCtrl::SetNumValidator(field->GetTextCtrl(), extra);
    AddUIBase(field);
    row->Add(field, 0, wxTOP, FieldTopPx);

    boxSizer->Add(row);
    GetSizer()->Add(boxSizer, 0, wxEXPAND | wxALL, BorderPx);
    // The property controls must be created right after the page field: FirstPropertyId takes the
    // id that follows the field as the first property's.
    if (wxSizer* properties = CreatePropertiesUI(MMSettingBlankInsert))
        boxSizer->Add(properties, 0, wxLEFT | wxRIGHT | wxBOTTOM, BorderPx);
}

// Steps over every id the field occupies: a field with id 120 and two ids gives 122. The result is
// -1 when there is no page field.
int JPDlgMMBlank::FirstPropertyId()
{
    UIBase* field = GetUIBaseFromKeyword(PageFieldKey, 0);
    return field != nullptr ? field->GetUIId() + field->GetUIIdCount() : -1;
}

void JPDlgMMBlank::SetUISettings()
{
    // A new insert keeps the defaults set in CreateSettingsUI.
    if (!IsEditing())
        return;
    std::vector<KeyValue> properties;
    CStdStr<wchar_t> range;
    bool before = true;
    // Only the first of the edited indexes is loaded, and OnAction updates that same one.
    GetOwner()->GetMixedMediaInfo()->GetBlankPageSetting(GetOwner()->GetEditIndexes().front(),
                                                         properties, range, before, -1);
    if (UIBase* insert = GetUIBaseFromKeyword(InsertKey, 0))
        insert->SetUISelection(before ? 0L : 1L);
    UIBase* blank = GetUIBaseFromKeyword(BlankKey, 0);
    UIBase* field = GetUIBaseFromKeyword(PageFieldKey, 0);
    if (blank != nullptr) {
        // The whole text has to match, so "1" selects the first page while "1,3" goes into the
        // page field. A "1" typed under "Page Number" therefore comes back as the first page when
        // it is edited.
        if (range == FirstPageRange) {
            blank->SetUISelection(FirstPage);
        } else if (range == LastPageRange) {
            blank->SetUISelection(LastPage);
        } else {
            blank->SetUISelection(PageNumber);
            if (field != nullptr)
                field->SetUISelection(wxString(range.c_str()));
        }
    }
    SetUIPropertiesSettings(properties, FirstPropertyId());
}

// --- Settings and the action button ---

void JPDlgMMBlank::GetSettings(CStdStr<wchar_t>& range, std::vector<KeyValue>& properties,
                               bool& before)
{
    // Without the choice control, `before` keeps the value the caller gave it.
    if (UIBase* insert = GetUIBaseFromKeyword(InsertKey, 0))
        before = insert->GetUISelection() == 0;
    const UIBase* blank = GetUIBaseFromKeyword(BlankKey, 0);
    // Without the radio buttons the position counts as a page number, so the range is taken from
    // the field.
    const long position = blank != nullptr ? blank->GetUISelection() : PageNumber;
    range = position == FirstPage  ? CStdStr<wchar_t>(FirstPageRange)
            : position == LastPage ? CStdStr<wchar_t>(LastPageRange)
                                   : GetPageRange();
    GetUIPropertiesSettings(properties, FirstPropertyId());
}

bool JPDlgMMBlank::IsPageEnabled()
{
    const UIBase* blank = GetUIBaseFromKeyword(BlankKey, 0);
    if (blank == nullptr || blank->GetUISelection() != PageNumber)
        return true;
    return !GetPageRange().empty();
}

// The changed control is ignored; the state is worked out afresh from all the controls on each
// call.
void JPDlgMMBlank::EnableButtons(UIBase*)
{
    UIBase* button = m_nActionId != -1 ? GetUIBaseFromUIId(m_nActionId) : nullptr;
    if (button == nullptr)
        return;
    const bool propertiesEnabled = IsPropertiesEnabled(false);
    const bool pageEnabled = IsPageEnabled();
    button->EnableUI(propertiesEnabled && pageEnabled);
    // Only one cause is recorded for a disabled button: if both the properties and the page number
    // block it, the properties take precedence.
    if (!propertiesEnabled)
        SetDisabledPropertiesdKeys(button, false);
    else if (!pageEnabled)
        button->AddDisabledKey(BlankKey);
}

bool JPDlgMMBlank::OnUIEvents(int id)
{
    // The id is also compared with -1 so that an event with that id cannot trigger the action
    // before the button has been given its own. The base class receives the event in either case.
    if (id == m_nActionId && m_nActionId != -1) {
        OnAction();
    } else if (UIBase* blank = GetUIBaseFromKeyword(BlankKey, 0); blank != nullptr &&
                                                                  blank->HasID(id)) {
        // The field matters only for "Page Number"; GetSettings does not read it for the other two
        // positions.
        if (UIBase* field = GetUIBaseFromKeyword(PageFieldKey, 0))
            field->EnableUI(blank->GetUISelection() == PageNumber);
    }
    return JPDlgMixedMedia::OnUIEvents(id);
}

void JPDlgMMBlank::OnAction()
{
    CStdStr<wchar_t> range;
    std::vector<KeyValue> properties;
    bool before = true;
    GetSettings(range, properties, before);
    JPUIMixedMedia& owner = *GetOwner();
    QnMixedMediaInfo& feature = *owner.GetMixedMediaInfo();
    int32_t result = 0;
    if (IsEditing()) {
        const int index = owner.GetEditIndexes().front();
        result = feature.UpdateSetting(index, properties, range, before);
        if (result >= 0)
            owner.UpdateListSetting(index);
    } else {
        // A refused constraint ends the action before anything is added to the model or the list,
        // and without the range message below.
        if (!owner.CheckConstraint(MMSettingBlankInsert))
            return;
        result = feature.AddPageSetting(MMSettingBlankInsert, properties, range, before);
        if (result >= 0) {
            const MMSettingData* settings = feature.GetSettings().GetSettingData(-1);
            // The new setting is taken to be the last in the model's list: with four settings
            // after the addition, the row is made for index 3.
            owner.InsertListSetting(static_cast<int>(settings->GetSettingList().size()) - 1, -1);
        }
    }
    if (result >= 0) {
        owner.UpdateSettingChange(true);
        return;
    }
    // Reached only with a negative result. The message is chosen by the range code kept in the
    // setting data, or by 0 if there is none.
    const MMSettingData* settings = feature.GetSettings().GetSettingData(-1);
    wxString message;
    owner.GetPageRangeErrorMessage(settings != nullptr ? settings->GetRangeCode() : 0, message);
    (void)ShowMessageBox(message, Tr("Error"), wxOK | wxICON_ERROR, this);
    // Focus returns to the page field so that the range can be corrected at once in the open
    // dialog.
    if (UIBase* field = GetUIBaseFromKeyword(PageFieldKey, 0)) {
        if (wxWindow* entry = field->GetUIHandle())
            entry->SetFocus();
    }
}
