/*
 * Builds the option controls of a mixed-media property set from the model's keys and keeps them
 * consistent while the dialog is open. InitUI drives the start: the subclass creates the controls,
 * constraints are switched, and the shown values are collected as the stored properties against
 * which each control's items are marked. A user event then runs the changed control's update rules
 * and collects the set again, while OK validates, saves and closes. Controls of a set are reached
 * either by list index or by window id, so creation order matters to both. Closing undoes what the
 * dialog changed in the model for its own use.
 */
#include "JPDlgMixedMedia.h"

#include "JPFrameServices.h"
#include "JPUICheckBox.h"
#include "JPUIComboBox.h"
#include "JPUIConfig.h"
#include "JPUIContainer.h"
#include "JPUIMargin.h"
#include "JPUIMixedMedia.h"
#include "JPUIPageSize.h"
#include "JPUIPaperCatalog.h"
#include "JPUISpinCtrl.h"

#include "CNComboBox.h"
#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPRuntimeTypes.h"
#include "JPUIControlType.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnMMSetting.h"
#include "QnModelResult.h"
#include "QnUnknownSetting.h"
#include "StrUtl.h"
#include "UILanguageManager.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace {

const wchar_t* const PageSizeKey = L"*PageSize";
const wchar_t* const TabShiftKey = L"*QnMMTabShift";
const wchar_t* const TabImageKey = L"*QnMMTabImageX";
const wchar_t* const TabIndentKey = L"*QnMMTabIndent";
const wchar_t* const NUpKey = L"*QnNUpOption";
const wchar_t* const RangeFieldKey = L"PageRange";
const wchar_t* const MediaKeyFlag = L"MediaKey";
constexpr int GridGapYPx = 10;
constexpr int GridGapXPx = 48;
constexpr int ControlStyle = 20;
constexpr int MarginStyle = 28;
constexpr int TabShiftStyle = 0x202;
constexpr int ScaleStyle = 4;
constexpr int ScaleSpinStyle = 0x1008;
constexpr int FrameRadiusPx = 4;
constexpr int FrameTopGapPx = 4;

// Lays its items out like a vertical box sizer and gives the hidden box the sizer's area, which
// the dialog frames when it paints.
class BoxAreaSizer : public wxBoxSizer
{
public:
    // The box must be a child of the window this sizer lays out, because its rectangle is set in
    // that window's coordinates.
    explicit BoxAreaSizer(wxWindow* box) : wxBoxSizer(wxVERTICAL), m_box(box) {}
    void RepositionChildren(const wxSize& minSize) override
    {
        // The base places the children first. By then the sizer's own position and size are
        // already set, so the box can simply copy them.
        wxBoxSizer::RepositionChildren(minSize);
        m_box->SetSize(wxRect(m_position, m_size));
    }

private:
    wxWindow* m_box; // child of the dialog
};

void ReplaceAll(CStdStr<wchar_t>& text, const wxString& from, const wxString& to)
{
    wxString replaced(text.c_str());
    replaced.Replace(from, to);
    text = replaced.ToStdWstring();
}

} // namespace

JPDlgMixedMedia::JPDlgMixedMedia(long session, wxWindow* parent, JPUIMixedMedia* owner,
                                 const CStdStr<wchar_t>& title, const wxPoint& pos)
    : JPDlgContainer(session, parent, title, pos, wxDefaultSize, DialogStyle), m_pOwner(owner)
{
    // Without a configuration the dialog counts as not simple and starts its ids afresh from the
    // dialog id source. This must happen before any control takes an id.
    const JPUIConfig* config = GetJPUIConfig(session);
    if (config == nullptr || !config->m_bSimpleUI)
        Session().GetResources().SetIdSource(JPResourceManager::DialogIdSource, /*reset=*/true);
    // The base centres the dialog; a stored place wins.
    if (pos != wxDefaultPosition)
        Move(pos);
}

JPUISession& JPDlgMixedMedia::Session() const
{
    return *GetControlData(static_cast<int32_t>(m_nSession));
}

// The session and its model must exist for the dialog's whole life, as neither pointer is tested
// here or by the callers.
QnControlInfo& JPDlgMixedMedia::ModelRef() const
{
    return *Session().GetControlInfo();
}

bool JPDlgMixedMedia::IsSheetMode() const
{
    return Session().GetUIManager().IsImpose();
}

bool JPDlgMixedMedia::HasModelControl(const wchar_t* key) const
{
    return ModelRef().FindQnControlFromKeyword(key) != nullptr;
}

// --- Overridable ---

void JPDlgMixedMedia::CreateUI(long) {}
void JPDlgMixedMedia::SetBackCoverBoxId(int) {}
int JPDlgMixedMedia::GetBackCoverBoxId() const
{
    return -1;
}
// The -1 makes every index walk over a back-cover set end before its first step, so a dialog with
// one set needs no special case.
int JPDlgMixedMedia::GetBackCoverUIIndex() const
{
    return -1;
}
void JPDlgMixedMedia::SetBackCoverUIIndex(int) {}
std::vector<KeyValue> JPDlgMixedMedia::GetBackCoverPropertiesSettings() const
{
    return m_properties;
}
void JPDlgMixedMedia::SetBackCoverPropertiesSettings(const std::vector<KeyValue>&) {}
void JPDlgMixedMedia::EnableButtons(UIBase*) {}
bool JPDlgMixedMedia::ValidateSetting()
{
    return true;
}
bool JPDlgMixedMedia::SaveSettings()
{
    return true;
}
void JPDlgMixedMedia::CheckSame(int) {}
void JPDlgMixedMedia::SaveLocation(const wxPoint&) {}
void JPDlgMixedMedia::SetUISettings() {}

// --- Building ---

void JPDlgMixedMedia::InitUI(long session)
{
    // The controls come first because EnableConstraints finds its keys by walking them. UpdateUIs
    // runs the rules without a user change, and the properties are collected last so that they
    // record the values left by those rules.
    CreateUI(session);
    EnableConstraints(true);
    SetUISettings();
    UpdateUIs();
    UpdatePropertiesUI(false);
}

wxStaticBox* JPDlgMixedMedia::CreateStaticBox(bool back)
{
    // The id is taken here, before the set's controls are created, which is what lets the first
    // item be found at box id + 1.
    const int id = Session().GetResources().GetNewId();
    auto* box = new wxStaticBox(this, id, wxEmptyString);
    // The box only marks an area and is never shown. OnPaint looks it up by id and draws the frame
    // in its place.
    box->Hide();
    SetBoxId(id, back);
    return box;
}

wxSizer* JPDlgMixedMedia::CreateBoxSizer(wxStaticBox* box)
{
    auto* sizer = new BoxAreaSizer(box);
    // The frame's top line is painted one character height below the box's top, so this leaves 4
    // pixels between the line and the first item.
    sizer->AddSpacer(UIBase::GetUICharHeight(this) + FrameTopGapPx);
    return sizer;
}

wxFlexGridSizer* JPDlgMixedMedia::CreatePropertiesUI(enumMMSettingType kind)
{
    std::vector<CStdStr<wchar_t>> keys;
    if (m_pOwner == nullptr || !m_pOwner->GetProperties(kind, keys))
        return nullptr;
    return CreatePropertiesUI(kind, keys);
}

// Creates the controls in key order and then lays them out. The start index is the current number
// of controls, so it has to be recorded before the first one is added. The property count is one
// field used for walks over either set, so two sets in one dialog must have equally many controls.
wxFlexGridSizer* JPDlgMixedMedia::CreatePropertiesUI(enumMMSettingType kind,
                                                     const std::vector<CStdStr<wchar_t>>& keys)
{
    const bool back = kind == MMSettingBackCover;
    SetUIIndex(GetUISize(), back);
    m_nPropertyCount = static_cast<int>(keys.size());
    // The model must not refuse values while the controls are filled.
    std::vector<bool> saved;
    ModelRef().SetControlsConstraintEnabled(keys, saved, false);
    std::vector<JPUIBase*> controls;
    int catalogId = -1;
    bool hasPageSize = false;
    for (const CStdStr<wchar_t>& key : keys) {
        JPUIBase* ui = CreateControlUI(kind, key);
        controls.push_back(ui);
        // The catalog's id is noted during creation because controls made before it need it as a
        // rule target too. The rules are therefore attached only in the layout step.
        if (ui->GetUIType() == JPUIControlType::PaperCatalog)
            catalogId = ui->GetUIId();
        else if (ui->GetUIType() == JPUIControlType::PageSize && !back)
            hasPageSize = true;
    }
    // The enforcement flags go back only after the last control is filled, using the same key list
    // so that each flag meets its key again.
    ModelRef().RestoreControlsConstraintEnabled(keys, saved);
    // A page size in the back-cover set does not count, so building that set takes no further
    // backup.
    if (hasPageSize)
        BackupCustomPageSizeSettings();
    return LayoutProperties(controls, catalogId);
}

// Deals the controls out by index: even ones go left, odd ones right. A tab-image margin that
// shares a row with the tab-shift box still uses up its index. With the keys A, tab shift, tab
// image, B, the left column holds A alone, and the right one holds the shared row with B below it.
wxFlexGridSizer* JPDlgMixedMedia::LayoutProperties(const std::vector<JPUIBase*>& controls,
                                                   int catalogId)
{
    auto* grid = new wxFlexGridSizer(2, GridGapYPx, GridGapXPx);
    // Each column is a sizer of its own in a single grid row, so a tall control on one side does
    // not push the other side's controls down.
    wxBoxSizer* columns[2] = {new wxBoxSizer(wxVERTICAL), new wxBoxSizer(wxVERTICAL)};
    JPUIBase* tabImage = nullptr;
    bool hasTabShift = false;
    // Both members of the pair are looked for before anything is placed, since the margin may come
    // before the check box in the key order.
    for (JPUIBase* ui : controls) {
        if (ui->GetKey() == TabImageKey)
            tabImage = ui;
        hasTabShift = hasTabShift || ui->GetKey() == TabShiftKey;
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        JPUIBase* ui = controls[i];
        // The rule sits on the media option and points at the catalog: changing the option can
        // make the chosen catalog entry untrue.
        if (catalogId != -1 && ModelRef().ControlHasFlag(ui->GetKey().ToStdWstring(), MediaKeyFlag))
            ui->AddUpdateUIInfo(RuleMediaKey, catalogId);
        // This margin is added in the check box's row instead. Adding it here as well would put
        // one window into two sizers.
        if (ui == tabImage && hasTabShift)
            continue;
        wxBoxSizer* column = columns[i % 2];
        column->AddSpacer(10);
        if (ui->GetKey() == TabShiftKey && tabImage != nullptr) {
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            row->Add(ui, 0, wxTOP, 4);
            row->Add(tabImage);
            column->Add(row, 0, wxALIGN_RIGHT);
            ui->AddUpdateUIInfo(RuleTabShift, tabImage->GetUIId());
        } else {
            column->Add(ui, 0, wxALIGN_RIGHT);
        }
    }
    grid->Add(columns[0]);
    grid->Add(columns[1]);
    return grid;
}

// Tab shift becomes a check box only when the model also has the margin it switches. Otherwise it
// keeps the type the session gives it.
int JPDlgMixedMedia::GetControlUIType(const CStdStr<wchar_t>& key) const
{
    if (key == TabShiftKey && HasModelControl(TabImageKey))
        return JPUIControlType::CheckBox;
    if (key == TabIndentKey || key == TabImageKey)
        return JPUIControlType::Margin;
    return Session().GetControlUIType(key);
}

JPUIBase* JPDlgMixedMedia::CreateControlUI(enumMMSettingType kind, const CStdStr<wchar_t>& key)
{
    // The custom size option is renamed in the model before the option names are read below.
    if (key == PageSizeKey)
        SetCustomPaperSizeName();
    const int type = GetControlUIType(key);
    QnControlInfo& model = ModelRef();
    // Sorting comes before the catalog's names are fetched. Without frame services the dialog goes
    // on with the order it finds.
    if (type == JPUIControlType::PaperCatalog && !model.IsPaperCatalogSorted()) {
        if (JPFrameServices* frame = GetFrameServices(m_nSession))
            frame->SortPaperCatalogItems();
    }
    std::vector<CStdStr<wchar_t>> options;
    if (m_pOwner != nullptr)
        (void)m_pOwner->GetConstraintFreeOptionNames(kind, key, options);
    // DisplayStringToOptionKey turns exactly this translated text back into the default key, so
    // the two places must use the same string.
    if (!options.empty() && QnMMSetting::IsDocumentDefaultSetting(options.front()))
        options.front() = Tr("Document Setting").ToStdWstring();
    CStdStr<wchar_t> label;
    // A key without a display string is shown as its own label.
    if (Session().KeyToDisplayString(key, label) < 0)
        label = key;
    // Both words turn into the same one, so "Page Size" reads "Sheet Size" and "Paper Type" reads
    // "Sheet Type". The catalog keeps its label.
    if (IsSheetMode() && type != JPUIControlType::PaperCatalog) {
        ReplaceAll(label, Tr("Page"), Tr("Sheet"));
        ReplaceAll(label, Tr("Paper"), Tr("Sheet"));
    }

    JPUIBase* ui = nullptr;
    int marginRule = RuleMargin;
    if (type == JPUIControlType::Margin) {
        // The check box in the same row already carries the label, so this margin has none.
        if (key == TabImageKey && HasModelControl(TabShiftKey)) {
            marginRule = RuleTabImage;
            label.clear();
        }
        ui = new JPUIMargin(m_nSession, this, key, label, MarginStyle, true);
    } else if (type == JPUIControlType::PaperCatalog) {
        ui = new JPUIPaperCatalog(m_nSession, this, key, label, options, ControlStyle);
        // The catalog stays enabled when the model cannot answer, and the result is used only on
        // success.
        bool enabled = true;
        if (model.GetControlEnabled(key, enabled) >= 0)
            ui->EnableUI(enabled);
    } else if (type == JPUIControlType::PageSize) {
        auto* pageSize = new JPUIPageSize(m_nSession, this, key, label, options, ControlStyle);
        bool constrained = false;
        const KeyValue custom(PageSizeKey, QnControlInfo::GetCustomPageSizeOptionKey());
        // The custom size button is hidden when the custom option is constrained. A failed query
        // leaves it visible.
        if (model.IsControlOptionConstrained(custom, constrained) >= 0 && constrained)
            pageSize->ShowButton(false);
        ui = pageSize;
    } else if (type == JPUIControlType::CheckBox && key == TabShiftKey) {
        ui = new JPUICheckBox(m_nSession, this, key, label + L":", TabShiftStyle);
    } else if (type == JPUIControlType::Scale) {
        ui = new JPUISpinCtrl(m_nSession, this, key, ScaleStyle, ScaleSpinStyle);
    } else {
        ui = new JPUIComboBox(m_nSession, this, key, label, options, ControlStyle);
    }
    // The class decides here, not the type number, so controls derived from the combo box are
    // covered too. They start on their first item, while the others take the model's current
    // value.
    if (auto* combo = dynamic_cast<JPUIComboBox*>(ui)) {
        combo->m_bMixedMedia = true;
        combo->SetUISelection(0L);
    } else {
        ui->SetUIFromControl();
    }
    AddUIBase(ui);
    // The rule is added by id once the dialog knows the control. It has no target, hence the -1,
    // since a margin only writes its own value to the model.
    if (type == JPUIControlType::Margin)
        AddUpdateUIInfo(ui->GetUIId(), marginRule, -1);
    return ui;
}

// Gives the custom page size option the name of the option that the configuration chooses. It does
// nothing when no such option is configured or its name cannot be read.
void JPDlgMixedMedia::SetCustomPaperSizeName()
{
    const JPUIConfig* config = GetJPUIConfig(m_nSession);
    if (config == nullptr || config->m_strCustomPageSize.empty())
        return;
    QnControlInfo& model = ModelRef();
    const CStdStr<wchar_t> optionKey = QnControlInfo::GetCustomPageSizeOptionKey();
    CStdStr<wchar_t> name;
    if (model.GetControlOptionNameFromKey(QnControlInfo::GetCustomPageSizeKey(),
                                          config->m_strCustomPageSize, name, -1) < 0)
        return;
    // The original name is kept only on the first call. A second page-size control would otherwise
    // store the replacement as the original, and closing the dialog would put back the wrong name.
    if (!m_bCustomNameReplaced) {
        CStdStr<wchar_t> before;
        if (model.GetControlOptionNameFromKey(PageSizeKey, optionKey, before, -1) < 0)
            return;
        m_strCustomPaperSizeName = before;
        m_bCustomNameReplaced = true;
    }
    model.SetControlOptionName(PageSizeKey, optionKey, name);
}

void JPDlgMixedMedia::ReplacePageWithSheet(CStdStr<wchar_t>& text) const
{
    // Outside sheet mode the word is replaced by itself, which leaves the text as it was.
    ReplaceAll(text, Tr("Page"), IsSheetMode() ? Tr("Sheet") : Tr("Page"));
}

void JPDlgMixedMedia::BackupCustomPageSizeSettings()
{
    const QnControlInfo& model = ModelRef();
    BackupSetting(model.GetCustomPageSizeUnitKey());
    BackupSetting(model.GetCustomPageSizeWidthKey());
    BackupSetting(model.GetCustomPageSizeHeightKey());
}

// --- Property sets ---

int JPDlgMixedMedia::GetBoxId(bool back) const
{
    return back ? GetBackCoverBoxId() : m_nBoxId;
}

void JPDlgMixedMedia::SetBoxId(int id, bool back)
{
    if (back)
        SetBackCoverBoxId(id);
    else
        m_nBoxId = id;
}

int JPDlgMixedMedia::GetUIIndex(bool back) const
{
    return back ? GetBackCoverUIIndex() : m_nUIIndex;
}

void JPDlgMixedMedia::SetUIIndex(int index, bool back)
{
    if (back)
        SetBackCoverUIIndex(index);
    else
        m_nUIIndex = index;
}

std::vector<KeyValue> JPDlgMixedMedia::GetPropertiesSettings(bool back) const
{
    return back ? GetBackCoverPropertiesSettings() : m_properties;
}

void JPDlgMixedMedia::SetPropertiesSettings(const std::vector<KeyValue>& properties, bool back)
{
    if (back)
        SetBackCoverPropertiesSettings(properties);
    else
        m_properties = properties;
}

// Steps by each control's id count: with a first id of 100 and a control that uses three ids, the
// next control is looked up at 103. The pairs are added to what the list already holds, and the
// walk ends early at an id that has no property control.
void JPDlgMixedMedia::GetUIPropertiesSettings(std::vector<KeyValue>& properties, int firstId)
{
    int id = firstId;
    for (int n = 0; n < m_nPropertyCount; ++n) {
        auto* ui = dynamic_cast<JPUIBase*>(GetUIBaseFromUIId(id));
        if (ui == nullptr)
            break;
        SetSettingsFromUI(properties, ui);
        id += ui->GetUIIdCount();
    }
}

// Must walk exactly as GetUIPropertiesSettings does, so that a list read from the controls reaches
// the same controls again.
void JPDlgMixedMedia::SetUIPropertiesSettings(const std::vector<KeyValue>& properties,
                                              int firstId)
{
    int id = firstId;
    for (int n = 0; n < m_nPropertyCount; ++n) {
        auto* ui = dynamic_cast<JPUIBase*>(GetUIBaseFromUIId(id));
        if (ui == nullptr)
            break;
        SetUIFromSettings(properties, ui);
        id += ui->GetUIIdCount();
    }
}

// Tries the most direct source first: the model for a margin, then the control's own option key,
// then its shown text converted to a key. When the text cannot be converted, the result is
// whatever the control left in optionKey.
CStdStr<wchar_t> JPDlgMixedMedia::ShownValue(JPUIBase* ui)
{
    CStdStr<wchar_t> value;
    if (ui->GetUIType() == JPUIControlType::Margin) {
        ui->GetControlSetting(value);
        return value;
    }
    wxString optionKey;
    if (ui->GetUISetting(optionKey))
        return optionKey.ToStdWstring();
    wxString shown;
    ui->GetUISelection(shown);
    if (DisplayStringToOptionKey(ui->GetKey().ToStdWstring(), shown.ToStdWstring(), value) < 0)
        value = optionKey.ToStdWstring();
    return value;
}

void JPDlgMixedMedia::GetPropertiesUISettings(bool back)
{
    std::vector<KeyValue> properties;
    const int first = GetUIIndex(back);
    // The test for a negative start is part of the loop condition, so a missing set stores an
    // empty list.
    for (int i = first; first >= 0 && i < first + m_nPropertyCount; ++i) {
        auto* ui = dynamic_cast<JPUIBase*>(GetUI(i));
        if (IsPropertyUI(ui))
            properties.emplace_back(ui->GetKey().ToStdWstring(), ShownValue(ui));
    }
    SetPropertiesSettings(properties, back);
}

void JPDlgMixedMedia::ResetPropertiesItems(bool back)
{
    // Every control is marked against the same complete list, so the values must have been
    // collected before this runs.
    const std::vector<KeyValue> properties = GetPropertiesSettings(back);
    const int first = GetUIIndex(back);
    for (int i = first; first >= 0 && i < first + m_nPropertyCount; ++i) {
        auto* ui = dynamic_cast<JPUIBase*>(GetUI(i));
        if (!IsPropertyUI(ui))
            continue;
        ui->ResetMMItems(properties);
        EnableButtons(ui);
    }
}

void JPDlgMixedMedia::UpdatePropertiesUI(bool back)
{
    // Collecting must come first, or the items would be marked against the values from before the
    // change.
    GetPropertiesUISettings(back);
    ResetPropertiesItems(back);
}

void JPDlgMixedMedia::UpdatePropertiesOptions(int id, bool back)
{
    // The dialog's own fields, such as a page range, have no model option and so cause no new
    // marking.
    if (IsPropertyUI(GetUIBaseFromUIId(id)))
        UpdatePropertiesUI(back);
}

JPUIBase* JPDlgMixedMedia::GetPropertyUI(const CStdStr<wchar_t>& key, bool back)
{
    const int first = GetUIIndex(back);
    for (int i = first; first >= 0 && i < first + m_nPropertyCount; ++i) {
        auto* ui = dynamic_cast<JPUIBase*>(GetUI(i));
        if (ui != nullptr && ui->GetKey() == wxString(key.c_str()))
            return ui;
    }
    return nullptr;
}

// A null control is allowed and gives false, so callers pass lookup results straight in.
bool JPDlgMixedMedia::IsPropertyUI(UIBase* ui) const
{
    return ui != nullptr && HasModelControl(ui->GetKey().wc_str());
}

// --- Enabling checks ---

bool JPDlgMixedMedia::IsPropertyEnabled(UIBase* ui) const
{
    // Controls that are not combo boxes, and combo boxes whose window does not exist, count as
    // enabled.
    auto* combo = dynamic_cast<JPUIComboBox*>(ui);
    if (combo == nullptr || combo->GetComboBoxHandle() == nullptr)
        return true;
    const long selected = combo->GetUISelection();
    return selected >= 0 && combo->GetComboBoxHandle()->ItemEnabled(static_cast<int>(selected));
}

bool JPDlgMixedMedia::IsPropertiesEnabled(bool back)
{
    // A missing set has nothing disabled in it, so the answer is true.
    const int first = GetUIIndex(back);
    for (int i = first; first >= 0 && i < first + m_nPropertyCount; ++i) {
        if (!IsPropertyEnabled(GetUI(i)))
            return false;
    }
    return true;
}

// Works like IsPropertiesEnabled but names the offending controls instead of stopping at the first
// one. A null target is accepted and ends the walk at once.
void JPDlgMixedMedia::SetDisabledPropertiesdKeys(UIBase* target, bool back)
{
    const int first = GetUIIndex(back);
    for (int i = first; target != nullptr && first >= 0 && i < first + m_nPropertyCount; ++i) {
        UIBase* ui = GetUI(i);
        if (ui != nullptr && !IsPropertyEnabled(ui))
            target->AddDisabledKey(ui->GetKey());
    }
}

CStdStr<wchar_t> JPDlgMixedMedia::GetPageRange()
{
    UIBase* field = GetUIBaseFromKeyword(RangeFieldKey, 0);
    if (field == nullptr)
        return {};
    wxString text;
    field->GetUISelection(text);
    return text.ToStdWstring();
}

bool JPDlgMixedMedia::IsUISelectionChanged(UIBase* ui)
{
    auto* item = dynamic_cast<JPUIBase*>(ui);
    if (item == nullptr)
        return false;
    // The comparison is with the first set's properties as last collected, not with the model.
    const CStdStr<wchar_t> stored =
        StrUtl::GetValue(m_properties, item->GetKey().ToStdWstring().c_str());
    const CStdStr<wchar_t> current = ShownValue(item);
    // Two unknown settings count as equal even if their strings differ.
    if (IsUnknownSetting(stored) && IsUnknownSetting(current))
        return false;
    return stored != current;
}

// --- Events and update rules ---

bool JPDlgMixedMedia::OnUIEvents(int id)
{
    // Escape is handled by the base helper before the id is looked at as a button or a control.
    if (UIDlgContainer::OnEscapeKey(id))
        return false;
    if (id == wxID_OK) {
        // Saving runs only after validation has passed, and the dialog closes only when both
        // succeed. Otherwise it stays open with the user's input.
        if (ValidateSetting() && SaveSettings())
            OnDialogClose(wxID_OK);
        return false;
    }
    if (id == wxID_CANCEL) {
        OnDialogClose(wxID_CANCEL);
        return false;
    }
    // The rules run before the set is collected because they may change other controls, such as
    // the margin beside the tab-shift box. An id without a control yields null, which UpdateUI
    // ignores.
    UpdateUI(GetUIBaseFromUIId(id), true);
    UpdatePropertiesOptions(id, false);
    return true;
}

// The place is saved first, while the window is still up. The custom size values are restored
// through the base class.
bool JPDlgMixedMedia::OnDialogClose(int id)
{
    SaveLocation(GetPosition());
    JPDlgContainer::RestoreSettings();
    // EndModal returns to this method, so the clean-up below still runs. The owner deletes the
    // dialog only after the modal run.
    if (IsModal())
        EndModal(id);
    EnableConstraints(false);
    if (m_bCustomNameReplaced) {
        ModelRef().SetControlOptionName(PageSizeKey, QnControlInfo::GetCustomPageSizeOptionKey(),
                                        m_strCustomPaperSizeName);
        // Cleared so that a second close does not write the name again.
        m_bCustomNameReplaced = false;
    }
    return true;
}

void JPDlgMixedMedia::UpdateUIs()
{
    for (int i = 0; i < GetUISize(); ++i)
        UpdateUI(GetUI(i), false);
}

void JPDlgMixedMedia::UpdateUI(UIBase* ui, bool userChange)
{
    auto* item = dynamic_cast<JPUIBase*>(ui);
    if (item == nullptr)
        return;
    // Runs for each property-type control, with or without rules, so that a subclass can refresh
    // its buttons after any change.
    EnableButtons(item);
    // The rules are copied, so a rule that alters the control's own list cannot disturb the loop.
    const std::vector<UIUpdateInfo> rules = item->GetUpdateInfoSet();
    for (const UIUpdateInfo& rule : rules) {
        const int target = rule.m_arrIds.empty() ? -1 : rule.m_arrIds[0];
        switch (rule.m_nType) {
        case RuleMargin:
        case RuleTabImage:
            item->SetControlFromUI();
            break;
        case RuleMediaKey:
            // While the dialog is being filled, the controls may not yet match the catalog entry.
            // Applying the rule then would clear the entry without any action by the user.
            if (userChange)
                ApplyMediaKeyRule(item, target);
            break;
        case RuleTabShift:
            ApplyTabShiftRule(item, target, userChange);
            break;
        // Rule types that belong to a subclass, such as the tab dialog's insert count, end up here
        // and are left to its override.
        default:
            break;
        }
    }
}

// Sets the catalog back to "none defined" when the changed control no longer shows the value the
// chosen entry stands for. If the entry gives A4 and the user picks Letter, the entry is dropped;
// picking A4 again keeps it. A catalog that reports no setting is reset as well.
void JPDlgMixedMedia::ApplyMediaKeyRule(JPUIBase* ui, int catalogId)
{
    auto* catalog = dynamic_cast<JPUIBase*>(GetUIBaseFromUIId(catalogId));
    if (catalog == nullptr)
        return;
    wxString entry;
    bool reset = !catalog->GetUISetting(entry);
    if (!reset) {
        std::vector<KeyValue> values;
        ModelRef().GetPaperCatalogItemPPDvalues(entry.ToStdWstring(), values);
        CStdStr<wchar_t> key = ui->GetKey().ToStdWstring();
        wxString shown;
        ui->GetUISetting(shown);
        CStdStr<wchar_t> value = shown.ToStdWstring();
        auto* pageSize = dynamic_cast<JPUIPageSize*>(ui);
        // The custom option key is the same for each custom size, so comparing it would miss a
        // change of dimensions. The size setting itself is compared instead, under the custom page
        // size key.
        if (pageSize != nullptr && value == QnControlInfo::GetCustomPageSizeOptionKey()) {
            key = QnControlInfo::GetCustomPageSizeKey();
            value = pageSize->GetCustomPageSizeSetting();
        }
        reset = StrUtl::GetValue(values, key.c_str()) != value;
    }
    if (!reset)
        return;
    catalog->SetUISelection(Tr("none defined"));
    // Lets a subclass react to the catalog change, which was made from code and not by the user.
    CheckSame(catalogId);
}

// Keeps the margin usable only while the box is both enabled and ticked. Unticking sets the margin
// to zero; ticking by the user brings back its default value.
void JPDlgMixedMedia::ApplyTabShiftRule(JPUIBase* box, int partnerId, bool userChange)
{
    auto* partner = dynamic_cast<JPUIBase*>(GetUIBaseFromUIId(partnerId));
    if (partner == nullptr)
        return;
    const bool checked = box->GetUISelection() != 0;
    partner->EnableUI(box->IsEnabled() && checked);
    if (!checked) {
        // Applies during filling too, so an unticked box always shows a zero margin beside it.
        partner->SetUISelection(0L);
    } else if (userChange) {
        // The default has to be restored in the model before the margin reads its value from
        // there. During filling this is skipped, which keeps the margin's existing value.
        if (JPUIContainer* container = GetJobContainer())
            container->RestorePPDDefaults({partner->GetKey().ToStdWstring()});
        partner->SetUIFromControl();
    }
}

// --- Constraints ---

void JPDlgMixedMedia::EnableConstraints(bool enable)
{
    // Called with true after the controls exist and with false on closing, so the two calls have
    // to see the same controls to switch the same keys.
    QnControlInfo& model = ModelRef();
    const JP_UI_TYPE type = Session().GetUIType();
    if (type == JPUITypeMixedMedia || type == JPUITypeImpose)
        model.SetControlConstraintEnabled(NUpKey, !enable);
    std::vector<CStdStr<wchar_t>> keys;
    GetInternalKeys(keys);
    for (const CStdStr<wchar_t>& key : keys)
        model.SetControlConstraintEnabled(key, enable);
}

void JPDlgMixedMedia::GetInternalKeys(std::vector<CStdStr<wchar_t>>& keys)
{
    // Only the first set is walked; a back-cover set's keys are not collected here.
    for (int i = m_nUIIndex; i < m_nUIIndex + m_nPropertyCount; ++i) {
        UIBase* ui = GetUI(i);
        if (IsPropertyUI(ui) && ModelRef().IsControlInternal(ui->GetKey().ToStdWstring()))
            keys.push_back(ui->GetKey().ToStdWstring());
    }
}

// --- Display conversion ---

long JPDlgMixedMedia::OptionKeyToDisplayString(const CStdStr<wchar_t>& key,
                                               const CStdStr<wchar_t>& optionKey,
                                               CStdStr<wchar_t>& text)
{
    // The default is tested before the model is asked, since its text is the dialog's own and not
    // one of the model's option names.
    if (QnMMSetting::IsDocumentDefaultSetting(optionKey)) {
        text = Tr("Document Setting").ToStdWstring();
        return kModelResultOk;
    }
    return ModelRef().GetControlOptionNameFromKey(key, optionKey, text, -1);
}

long JPDlgMixedMedia::DisplayStringToOptionKey(const CStdStr<wchar_t>& key,
                                               const CStdStr<wchar_t>& text,
                                               CStdStr<wchar_t>& optionKey)
{
    // Inverse of OptionKeyToDisplayString: the translated default text gives "*", and any other
    // text is looked up among the key's option names in the model.
    if (wxString(text.c_str()) == Tr("Document Setting")) {
        optionKey = L"*";
        return kModelResultOk;
    }
    return ModelRef().GetControlOptionKeyFromName(key, text, optionKey, -1);
}

// --- Drawing ---

void JPDlgMixedMedia::OnPaint(wxPaintEvent&)
{
    // A paint handler must create this object even when there is no frame to draw, or the window
    // would stay marked as needing a repaint.
    wxPaintDC dc(this);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(wxPen(wxColour(192, 192, 192), 1));
    // Without controls there is no font to measure, and the frame starts at the box's top.
    const int lineHeight = GetUISize() > 0 ? UIBase::GetUICharHeight(GetUI(0)) : 0;
    for (int id : {GetBoxId(false), GetBoxId(true)}) {
        // A set without a box has the id -1 and is skipped. Hidden windows are found as well,
        // which this relies on.
        wxWindow* box = id != -1 ? FindWindow(id) : nullptr;
        if (box == nullptr)
            continue;
        const wxRect area = box->GetRect();
        // With a line height of 16, a box at y 100 that is 200 high gets a frame from 116 with
        // height 180. It ends at 296, 4 pixels above the box's bottom.
        dc.DrawRoundedRectangle(area.x, area.y + lineHeight, area.width,
                                area.height - lineHeight - 4, FrameRadiusPx);
    }
}
