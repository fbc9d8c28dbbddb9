/*
 * Shows and edits a print range as a single radio choice: a named option of the key, or a list
 * typed into the pages, records or sheets row. CreateUI makes every row once and hides those not
 * offered; EnableUI enables the rows that fit the selected jobs, and EnableUIs leaves only the
 * checked row's text editable. SetUIFromControl looks at the print-range options before the key,
 * and SetControlFromUI writes them in that order, stopping at a refusal. While m_bUpdating is set
 * during loading, SetControlFromUI writes nothing.
 */
#include "JPUIPageRange.h"

#include "CNTextCtrl.h"
#include "JPFrameServices.h"
#include "MessageBox.h"
#include "PrintRangeKeys.h"
#include "UIContainer.h"

#include "CJobData.h"
#include "JPCtrlData.h"
#include "JPServer.h"
#include "JPUIControlType.h"
#include "JPUISession.h"
#include "JobManager.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"
#include "QnMMRange.h"
#include "QnUnknownSetting.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cwchar>

namespace {

const char* const RangeHint = "Enter print range separated by commas. (e.g. 1,4,5-20)";
const wchar_t* const NUpKey = L"*QnNUpOption";
constexpr int RangeTextWidth = 150;
constexpr int RowGap = 6;
constexpr int ColumnGap = 10;
constexpr int BookletMakerImposes = 30; // booklet-maker version from which booklets are imposed

// The hint under the rows: bold in whatever font the item's container gives its windows.
class BoldLabel : public wxStaticText
{
public:
    BoldLabel(wxWindow* parent, const wxString& text) : wxStaticText(parent, wxID_ANY, text)
    {
        // A virtual call made inside the base constructor would not reach this override, so the
        // font is set again here to get the bold face and the measured width.
        SetFont(GetFont());
    }
    bool SetFont(const wxFont& font) override
    {
        const bool changed = wxStaticText::SetFont(font.Bold());
        // GTK applies a font to its label only at the next style pass: the width measured with
        // the font, and a pixel more, as GTK rounds the text's width up where the extent rounds
        // it; the height is the toolkit's (a bold face is as high as the plain one).
        SetMinSize(wxSize(GetTextExtent(GetLabelText()).x + 1, -1));
        return changed;
    }
};

// A job prints more than one page per sheet, or (where the booklet maker imposes) is a booklet.
bool IsImposedJob(const QnControlInfo& model, int32_t job)
{
    // A device without pages per sheet still imposes its booklets.
    KeyValue setting(NUpKey, L"");
    // wcstol reads only the leading number: "4ULH" gives 4 and counts as imposed, "1UP" gives 1
    // and does not, and an empty value gives 0.
    if (model.GetJobControlSetting(job, setting) >= 0 &&
        std::wcstol(setting.value.c_str(), nullptr, 10) > 1)
        return true;
    return model.GetBookletVersion() >= BookletMakerImposes && model.IsBookletJob(job);
}

} // namespace

JPUIPageRange::JPUIPageRange(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style)
    : JPUIBaseControl(session, parent, key, style)
{
    CreateUI();
}

// --- Building ---

std::vector<std::pair<JPUIPageRange::Row, CStdStr<wchar_t>>> JPUIPageRange::RowLabels() const
{
    auto label = [](const wxString& word) { return (word + ":").ToStdWstring(); };
    std::vector<std::pair<Row, CStdStr<wchar_t>>> labels = {{PagesRow, label(Tr("Pages"))},
                                                            {RecordsRow, label(Tr("Records"))},
                                                            {SheetsRow, label(Tr("Sheets"))}};
    // Sheets moves up to second place when record ranges are not offered. Each label carries its
    // Row, so the ids stored by Row stay right after the swap.
    if (IsSimpleUI() && IsImposeEnabled() && !IsVDPEnabled())
        std::swap(labels[1], labels[2]);
    return labels;
}

void JPUIPageRange::CreateUI()
{
    m_strUIName = Tr("Print Range");
    wxStaticBoxSizer* box = CreateBox();
    std::vector<CStdStr<wchar_t>> options;
    GetControlOptionNames(Key(), options, /*withUnknown=*/false);
    const auto labels = RowLabels();

    // Ids run row by row in screen order: option radio, row radio, text.
    m_rangeRadioIds.assign(RowCount, wxID_ANY);
    std::vector<wxWindow*> rowWindows[RowCount];
    std::vector<wxRadioButton*> optionButtons;
    int id = m_nUIId;
    // The first call hands out the item's own id and later calls take new ones. The flag lives in
    // the closure, hence the mutable lambda; id is captured by reference so that radio() can use
    // the value just taken.
    auto takeId = [this, &id, first = true]() mutable {
        if (!first)
            id = NewId();
        first = false;
        return id;
    };
    auto radio = [this](int radioId, const CStdStr<wchar_t>& text, long style) {
        wxString shown(text);
        UILanguageManager::AddAmp(shown);
        return new wxRadioButton(this, radioId, shown, wxDefaultPosition, wxDefaultSize, style);
    };
    // With one option and a first id of 100, the option gets 100, the first row 101 and its text
    // 102, the second row 103 and 104, the third 105 and 106.
    const std::size_t rows = std::max<std::size_t>(options.size(), RowCount);
    for (std::size_t i = 0; i < rows; ++i) {
        if (i < options.size()) {
            m_optionRadioIds.push_back(takeId());
            // Only the first button made starts a radio group, so options and rows exclude each
            // other. Where the key has no options, the first row's button starts it instead.
            optionButtons.push_back(radio(id, options[i], i == 0 ? wxRB_GROUP : 0));
        }
        if (i >= labels.size())
            continue;
        const Row row = labels[i].first;
        // The text field must take its id directly after this one, because GetRangeTextCtrl looks
        // it up as the radio button's id + 1.
        m_rangeRadioIds[row] = takeId();
        rowWindows[row].push_back(
            radio(id, labels[i].second, i == 0 && options.empty() ? wxRB_GROUP : 0));
        auto* text =
            new CNTextCtrl(this, takeId(), wxDefaultPosition, wxSize(RangeTextWidth, -1), 0);
        wxArrayString separators;
        separators.Add(",");
        separators.Add("-");
        CNTextCtrl::SetNumValidator(text, separators);
        text->Bind(wxEVT_KILL_FOCUS, &JPUIPageRange::OnKillFocus, this);
        rowWindows[row].push_back(text);
    }
    // GTK keeps one button of a group checked: this hidden one, outside the run, stands for none.
    m_pNoneButton = new wxRadioButton(this, wxID_ANY, wxEmptyString);
    m_pNoneButton->Hide();

    // Columns: the options, the row buttons, the texts. Rows the server does not offer are left
    // out, so the rows shown follow each other.
    auto* grid = new wxFlexGridSizer(3, RowGap, ColumnGap);
    std::vector<Row> shownRows;
    for (const auto& [row, label] : labels) {
        const bool shown =
            row == PagesRow || (row == RecordsRow ? IsVDPEnabled() : IsImposeEnabled());
        if (shown)
            shownRows.push_back(row);
        // Rows left out of the grid still exist as hidden windows, so the lookups that go through
        // all three rows find their controls without a null test.
        for (wxWindow* window : rowWindows[row])
            window->Show(shown);
    }
    // Each pass must fill exactly three cells, or the following windows would slide into the wrong
    // column. With one option and two shown rows, the second line is a spacer, a radio button and
    // a text.
    const std::size_t gridRows = std::max(optionButtons.size(), shownRows.size());
    for (std::size_t i = 0; i < gridRows; ++i) {
        if (i < optionButtons.size())
            grid->Add(optionButtons[i], 0, wxALIGN_CENTER_VERTICAL);
        else
            grid->AddSpacer(0);
        if (i < shownRows.size()) {
            grid->Add(rowWindows[shownRows[i]][0], 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(rowWindows[shownRows[i]][1], 0, wxALIGN_CENTER_VERTICAL);
        } else {
            grid->AddSpacer(0);
            grid->AddSpacer(0);
        }
    }
    box->AddSpacer(RowGap);
    box->Add(grid, 0, wxLEFT | wxRIGHT, 10);
    wxString hintText = Tr(RangeHint);
    UILanguageManager::AddAmp(hintText);
    box->Add(new BoldLabel(this, hintText), 0, wxTOP | wxLEFT | wxRIGHT, 10);
    box->AddSpacer(RowGap);
    AddSizer(box, wxBOTTOM, 2);

    // Hidden rows count too, since they took their ids: one option gives 1 + 2 x 3 = 7. The hidden
    // none button and the hint have ids outside the run.
    m_nUIIdCount = static_cast<int>(options.size()) + 2 * RowCount;
    GetSizer()->Fit(this);
    if (IsSimpleUI())
        EnableUI(true);
}

// --- Rows ---

wxRadioButton* JPUIPageRange::GetRangeRadioButton(Row row) const
{
    return dynamic_cast<wxRadioButton*>(GetUIHandle(m_rangeRadioIds[row]));
}

wxTextCtrl* JPUIPageRange::GetRangeTextCtrl(Row row) const
{
    return dynamic_cast<wxTextCtrl*>(GetUIHandle(m_rangeRadioIds[row] + 1));
}

wxRadioButton* JPUIPageRange::GetOptionRadioButton(std::size_t index) const
{
    if (index >= m_optionRadioIds.size())
        return nullptr;
    return dynamic_cast<wxRadioButton*>(GetUIHandle(m_optionRadioIds[index]));
}

bool JPUIPageRange::IsRangeSelected(Row row) const
{
    const wxRadioButton* button = GetRangeRadioButton(row);
    return button != nullptr && button->GetValue();
}

bool JPUIPageRange::IsRangeEnabled(Row row) const
{
    const wxRadioButton* button = GetRangeRadioButton(row);
    return button != nullptr && button->IsEnabled();
}

void JPUIPageRange::SetRangeSelection(Row row, const wxString& text)
{
    // ChangeValue sends no text event, unlike SetValue, so filling the row does not look like
    // typing.
    GetRangeTextCtrl(row)->ChangeValue(text);
    DeselectRadioButtons();
    GetRangeRadioButton(row)->SetValue(true);
}

wxTextCtrl* JPUIPageRange::GetSelectedRangeControl() const
{
    for (Row row : {PagesRow, RecordsRow, SheetsRow}) {
        if (IsRangeSelected(row))
            return GetRangeTextCtrl(row);
    }
    return nullptr;
}

void JPUIPageRange::DeselectRadioButtons()
{
    // Checking the hidden button unchecks whichever visible one was checked, as they share a
    // group.
    m_pNoneButton->SetValue(true);
}

void JPUIPageRange::EnableRange(Row row, bool enable)
{
    GetRangeRadioButton(row)->Enable(enable);
    wxTextCtrl* text = GetRangeTextCtrl(row);
    text->Enable(enable);
    // A row that is switched off is also emptied, so a range typed for other jobs does not stay
    // behind in it.
    if (!enable) {
        m_bUpdating = true;
        text->ChangeValue(wxEmptyString);
        m_bUpdating = false;
    }
}

void JPUIPageRange::EnableRange(Row row)
{
    const wxRadioButton* button = GetRangeRadioButton(row);
    wxTextCtrl* text = GetRangeTextCtrl(row);
    const bool checked = button->GetValue();
    // IsThisEnabled reads the button's own flag, where IsEnabled would also be false while a
    // parent is disabled. The text's own state is therefore still right once the parent is enabled
    // again.
    text->Enable(checked && button->IsThisEnabled());
    if (!checked) {
        m_bUpdating = true;
        text->ChangeValue(wxEmptyString);
        m_bUpdating = false;
    }
}

void JPUIPageRange::EnableUIs()
{
    for (Row row : {RecordsRow, SheetsRow, PagesRow})
        EnableRange(row);
}

void JPUIPageRange::ShowUIs()
{
    const bool records = IsVDPEnabled();
    const bool sheets = IsImposeEnabled();
    GetRangeRadioButton(RecordsRow)->Show(records);
    GetRangeTextCtrl(RecordsRow)->Show(records);
    GetRangeRadioButton(SheetsRow)->Show(sheets);
    GetRangeTextCtrl(SheetsRow)->Show(sheets);
}

// --- What the selected jobs allow ---

bool JPUIPageRange::IsVDPEnabled() const
{
    return Session().GetServer()->GetJobData().m_bVDPRange;
}

bool JPUIPageRange::IsVDPJob() const
{
    std::vector<int32_t> jobs;
    Model().GetJobSelected(jobs);
    return Session().GetJobManager().GetJobsVDPFlag(jobs);
}

bool JPUIPageRange::IsVDP() const
{
    return IsVDPEnabled() && IsVDPJob();
}

bool JPUIPageRange::IsImposeEnabled() const
{
    const QnControlInfo& model = Model();
    // One of the three is enough: the server's flag, a booklet maker that imposes, or an n-up
    // option on the device. This says that sheet ranges can be offered; IsImposeJob says whether
    // the selected jobs call for them.
    return Session().GetServer()->GetJobData().m_bImpose ||
           model.GetBookletVersion() >= BookletMakerImposes ||
           model.FindQnControlFromKeyword(NUpKey) != nullptr;
}

bool JPUIPageRange::IsImposeJob() const
{
    const QnControlInfo& model = Model();
    std::vector<int32_t> jobs;
    model.GetJobSelected(jobs);
    // The job manager's flag settles the question for the whole selection. Without it every job
    // must be imposed by itself: a 4-up job selected together with a plain 1-up one gives false.
    if (jobs.empty() || Session().GetJobManager().GetJobsImposeFlag(jobs))
        return true;
    return std::all_of(jobs.begin(), jobs.end(),
                       [&model](int32_t job) { return IsImposedJob(model, job); });
}

bool JPUIPageRange::IsImpose() const
{
    return IsImposeEnabled() && IsImposeJob();
}

// --- Showing and choosing ---

void JPUIPageRange::SetUISelection(const wxString& text)
{
    DeselectRadioButtons();
    CStdStr<wchar_t> name;
    OptionKeyToDisplayString(text.ToStdWstring(), name);
    for (std::size_t i = 0; i < m_optionRadioIds.size(); ++i) {
        wxRadioButton* button = GetOptionRadioButton(i);
        // GetLabelText returns the label without its mnemonic marks, so it can be compared with
        // the plain display name.
        if (button->GetLabelText() == wxString(name)) {
            button->SetValue(true);
            EnableUIs();
            return;
        }
    }
    // Text that matches no option is taken as a typed range, such as "1,4,5-20". Empty text or the
    // unknown value leaves no button checked.
    if (!text.empty() && !IsUnknownSetting(text.ToStdWstring())) {
        for (Row row : {PagesRow, RecordsRow, SheetsRow}) {
            if (IsRangeEnabled(row)) {
                SetRangeSelection(row, text);
                break;
            }
        }
    }
    EnableUIs();
}

void JPUIPageRange::GetUISelection(wxString& text) const
{
    text.clear();
    if (const wxTextCtrl* range = GetSelectedRangeControl()) {
        text = range->GetValue();
        return;
    }
    for (std::size_t i = 0; i < m_optionRadioIds.size(); ++i) {
        const wxRadioButton* button = GetOptionRadioButton(i);
        if (button->GetValue()) {
            text = button->GetLabelText();
            return;
        }
    }
}

void JPUIPageRange::EnableUI(bool enable)
{
    ShowUIs();
    JPUIBaseControl::EnableUI(enable);
    if (enable) {
        // Pages are open only to jobs that are neither variable-data nor imposed. Jobs that are
        // both get the sheets and the records row together.
        EnableRange(PagesRow, !IsVDP() && !IsImpose());
        EnableRange(SheetsRow, IsImpose());
        EnableRange(RecordsRow, IsVDP());
    }
    EnableUIs();
}

void JPUIPageRange::OnRadioButton(wxCommandEvent& event)
{
    // The text must be enabled before it can take the focus. The checked row is looked up only
    // after the parent's handlers have run, so the focus goes to the row that is checked by then.
    EnableUIs();
    GetParent()->GetEventHandler()->ProcessEvent(event);
    if (wxTextCtrl* text = GetSelectedRangeControl())
        text->SetFocus();
}

int JPUIPageRange::GetUIType() const
{
    return JPUIControlType::PageRange;
}

bool JPUIPageRange::DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                             CStdStr<wchar_t>& key) const
{
    if (!JPUIBaseControl::DisplayStringToOptionKey(text, key))
        key = text;
    return true;
}

bool JPUIPageRange::OptionKeyToDisplayString(const CStdStr<wchar_t>& key,
                                             CStdStr<wchar_t>& text) const
{
    if (!JPUIBaseControl::OptionKeyToDisplayString(key, text))
        text = key;
    return true;
}

// --- The model ---

bool JPUIPageRange::UpdateUIFromControl()
{
    bool enabled = true;
    Model().GetControlEnabled(Key(), enabled);
    // Enabling has to come before loading: it empties the rows it switches off, and SetUISelection
    // puts a typed range into the first row it finds enabled.
    EnableUI(enabled);
    return SetUIFromControl();
}

void JPUIPageRange::ShowRange(Row row, const CStdStr<wchar_t>& range)
{
    m_bUpdating = true;
    // An unknown range still checks its row but shows an empty text, so the placeholder value does
    // not appear as if typed.
    SetRangeSelection(row, IsUnknownSetting(range) ? wxString() : wxString(range));
    m_bUpdating = false;
    EnableUIs();
}

bool JPUIPageRange::SetUIFromControl()
{
    const QnControlInfo& model = Model();
    // Output units are looked at first. With output "None", input "Records" and an input range of
    // "1-5", the records row shows "1-5". Sheets are shown even with an empty range, whereas an
    // empty record range falls through to the key.
    if (IsVDP() || IsImpose()) {
        CStdStr<wchar_t> outputUnits, inputUnits, range;
        model.GetControlCurrentSetting(L"*QnOutPrintUnits", outputUnits);
        if (outputUnits == L"Sheets") {
            model.GetControlCurrentSetting(L"*QnOutPrintRange", range);
            ShowRange(SheetsRow, range);
            return true;
        }
        model.GetControlCurrentSetting(L"*QnInpPrintUnits", inputUnits);
        if (outputUnits == L"Records")
            model.GetControlCurrentSetting(L"*QnOutPrintRange", range);
        else if (inputUnits == L"Records")
            model.GetControlCurrentSetting(L"*QnInpPrintRange", range);
        if (!range.empty()) {
            ShowRange(RecordsRow, range);
            return true;
        }
    }
    CStdStr<wchar_t> value;
    if (!GetControlSetting(value))
        return false;
    m_bUpdating = true;
    // All three texts are emptied first, so a range from the previous value cannot remain beside
    // the newly checked button.
    for (Row row : {PagesRow, RecordsRow, SheetsRow})
        GetRangeTextCtrl(row)->ChangeValue(wxEmptyString);
    DeselectRadioButtons();
    SetUISetting(value);
    m_bUpdating = false;
    EnableUIs();
    return true;
}

long JPUIPageRange::SetControlFromUI()
{
    // Events raised while the model's value is being shown must not write it back.
    if (m_bUpdating)
        return 0;
    wxString shown;
    GetUISetting(shown);
    CStdStr<wchar_t> value = shown.ToStdWstring();
    PrintRangeValues range;
    if (IsRangeSelected(RecordsRow)) {
        // A record range such as "1-5" goes to the input side for imposed jobs and to the output
        // side otherwise, with "None" as the units of the other side. SetUIFromControl reads both
        // forms. The key itself becomes unknown, as it cannot hold a record range.
        const bool imposed = IsImpose();
        range.inputUnits = imposed ? L"Records" : L"None";
        range.outputUnits = imposed ? L"None" : L"Records";
        (imposed ? range.inputRange : range.outputRange) = value;
        value = GetUnknownSetting();
    } else if (IsRangeSelected(SheetsRow)) {
        range.inputUnits = L"None";
        range.outputUnits = L"Sheets";
        range.outputRange = value;
        value = GetUnknownSetting();
    } else if (IsRangeSelected(PagesRow) && (value.empty() || IsUnknownSetting(value))) {
        // Nothing typed yet: the model refuses an empty range, and its refusal would undo the
        // user's choice of the row. Validation reports an empty checked row.
        return 0;
    }
    // The print-range options are written for page ranges and named options too, with range as
    // constructed. They go before the key, so a refusal returns while the key is still untouched.
    const int32_t status = WritePrintRange(Model(), range);
    if (status < 0)
        return status;
    const long result = SetControlSetting(value);
    if (IsUnknownSetting(value))
        UpdateControlSetting();
    return result;
}

// --- Validation ---

bool JPUIPageRange::IsCurrentSettingValid() const
{
    const wxTextCtrl* text = GetSelectedRangeControl();
    // A named option has no list to check, so it counts as valid.
    if (text == nullptr)
        return true;
    const CStdStr<wchar_t> range = text->GetValue().ToStdWstring();
    return !range.empty() && QnMMRange::CheckRangeList(range, {}, L"") == RangeValid;
}

void JPUIPageRange::DisplayErrorMessage()
{
    // The message box takes the focus from the text field, which can lead through OnKillFocus back
    // into ValidateSetting. This flag makes that inner call return false without opening a second
    // message.
    m_bDialogOn = true;
    (void)ShowMessageBox(Tr("The print range is not valid.") + " " + Tr(RangeHint), Tr("Error"),
                         wxOK | wxICON_ERROR, this);
    m_bDialogOn = false;
}

bool JPUIPageRange::ValidateSetting(wxControl** failing)
{
    if (m_bDialogOn)
        return false;
    // The pointer is cleared before the check, so a caller that passed one reads null after a
    // valid result.
    if (failing != nullptr)
        *failing = nullptr;
    if (IsCurrentSettingValid())
        return true;
    wxTextCtrl* text = GetSelectedRangeControl();
    if (failing != nullptr)
        *failing = text;
    DisplayErrorMessage();
    // The panel is selected and the control made visible before the text gets the focus, so the
    // user lands on a field that can be seen. The simple UI shows the message only.
    if (!IsSimpleUI()) {
        if (JPFrameServices* frame = GetFrameServices(m_nSession))
            frame->SelectGroupPanel(this);
        if (UIContainer* container = GetUIContainer())
            MakeVisible(container->GetControlContainer(), this);
        text->SetFocus();
        text->SelectAll();
    }
    return false;
}

void JPUIPageRange::OnKillFocus(wxFocusEvent& event)
{
    // Skipping the event lets the text control do its own focus handling, which wxWidgets needs on
    // every path out of here.
    event.Skip();
    if (IsSimpleUI())
        return;
    // The next window is null when the focus leaves for another application. That case, the Cancel
    // button and a window being closed or hidden do not trigger the check.
    const wxWindow* next = event.GetWindow();
    if (wxGetTopLevelParent(this)->IsBeingDeleted() || !GetParent()->IsShown() || next == nullptr ||
        next->GetId() == wxID_CANCEL)
        return;
    const auto fromText = [this](const wxObject* object) {
        for (Row row : {PagesRow, RecordsRow, SheetsRow}) {
            if (object == GetRangeTextCtrl(row))
                return true;
        }
        return false;
    };
    // A move to one of the control's own radio buttons is a change of choice, so a half-typed
    // range must not hold the user back with a message.
    const bool toOwnRadio = HasID(next->GetId()) && dynamic_cast<const wxRadioButton*>(next);
    if (!fromText(event.GetEventObject()) || toOwnRadio)
        return;
    wxControl* failing = nullptr;
    ValidateSetting(&failing);
}

// --- Job summary ---

void JPUIPageRange::GetJobPageRangeUISetting(long session, int32_t job, const CStdStr<wchar_t>& key,
                                             CStdStr<wchar_t>& text)
{
    // The text is emptied first, so a session number that has no session gives an empty summary.
    text.clear();
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    if (owner == nullptr)
        return;
    const QnControlInfo& model = *owner->GetControlInfo();
    // When this returns true it has already filled in text, and the key's own value is not
    // consulted.
    if (model.IsJobVDPRangeDefined(text, job))
        return;
    KeyValue setting(key, L"");
    model.GetJobControlSetting(job, setting);
    model.GetControlOptionNameFromKey(key, setting.value, text, job);
}
