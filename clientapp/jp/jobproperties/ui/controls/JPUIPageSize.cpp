/*
 * Keeps a paper-size combo box in step with the model's custom size. Construction looks for a
 * custom item at the end of the list; a new size then passes through UpdateCustomPageSize, which
 * rewrites or appends that item, renames the model's custom option and raises a flag that
 * IsSettingChanged consumes. Sizes travel as "width height" strings between dialog, model and
 * other controls, and are turned into a display name for the item. The two conversions between
 * display text and option key also change the model or the combo box, although they are const.
 */
#include "JPUIPageSize.h"

#include "CNComboBox.h"
#include "JPUIConfig.h"

#include "JPUIControlType.h"
#include "JPUISession.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"

#include <wx/button.h>

namespace {

constexpr const wchar_t* PageSizeKey = L"*PageSize";
constexpr const wchar_t* CustomPrintSizeOptionKey = L"CustomPrintSize";
constexpr const wchar_t* CustomPrintSizeKey = L"*CustomPrintSize";

} // namespace

JPUIPageSize::JPUIPageSize(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                           const CStdStr<wchar_t>& label,
                           const std::vector<CStdStr<wchar_t>>& names, int style)
    : JPUIComboBox(session, parent, key, label, names, style)
{
    InitUI(style);
}

JPUIPageSize::JPUIPageSize(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style)
    : JPUIComboBox(session, parent, key, style)
{
    InitUI(style);
}

// An empty initial name means no custom item was found at construction, so there is no name to
// give back.
JPUIPageSize::~JPUIPageSize()
{
    // Renamings made while a job dialog was open do not outlive it.
    if (m_bInDialog && !m_strInitialCustomName.empty())
        Model().SetControlOptionName(Key(), GetCustomSizeOptionKey(), m_strInitialCustomName);
}

void JPUIPageSize::InitUI(int)
{
    m_bCustomSizeChanged = false;
    m_strInitialCustomName.clear();
    m_nCustomIndex = -1;
    CNComboBox* combo = GetComboBoxHandle();
    if (combo == nullptr)
        return;
    // The custom item is looked for in the last place, or in the one before it when the list ends
    // with the unknown-setting entry. With 8 items ending in that entry, last is 8 - 2 = 6;
    // without it, 7. An empty combo box gives -1 and the search is skipped.
    const int last = static_cast<int>(combo->GetCount()) - (EndsWithUnknownSetting() ? 2 : 1);
    if (last >= 0) {
        const wxString text = combo->GetString(static_cast<unsigned int>(last));
        CStdStr<wchar_t> setting;
        if (text.empty()) {
            combo->Delete(static_cast<unsigned int>(last));
        } else {
            // The conversion also registers the text as the custom option's name when it resolves
            // to that option.
            DisplayStringToOptionKey(text.ToStdWstring(), setting);
            if (Model().IsCustomPageSizeSetting(KeyValue(Key(), setting))) {
                m_strInitialCustomName = text.ToStdWstring();
                m_nCustomIndex = last;
            }
        }
    }
    // A printer without a custom page size has no ranges a size could be entered in.
    if (!Model().HasCustomPageSize())
        return;
    wxButton* button =
        AddButton(UILanguageManager::Localize1("Custom").ToStdWstring(), /*inColumn=*/true);
    m_nCustomButtonId = button->GetId();
}

void JPUIPageSize::ShowButton(bool show)
{
    if (m_nCustomButtonId == -1)
        return;
    if (wxWindow* button = FindWindow(m_nCustomButtonId)) {
        button->Show(show);
        Layout();
    }
}

bool JPUIPageSize::IsCustomPageSizeSelected() const
{
    // The index is tested first because a combo box without a selection reports -1, which would
    // equal the -1 of a missing custom item.
    return m_nCustomIndex >= 0 && GetComboBoxHandle() != nullptr &&
           GetComboBoxHandle()->GetSelection() == m_nCustomIndex;
}

CStdStr<wchar_t> JPUIPageSize::GetCustomSizeOptionKey() const
{
    return m_strKey == PageSizeKey ? QnControlInfo::GetCustomPageSizeOptionKey()
                                   : CStdStr<wchar_t>(CustomPrintSizeOptionKey);
}

CStdStr<wchar_t> JPUIPageSize::GetCustomSizeKey() const
{
    return m_strKey == PageSizeKey ? QnControlInfo::GetCustomPageSizeKey()
                                   : CStdStr<wchar_t>(CustomPrintSizeKey);
}

CStdStr<wchar_t> JPUIPageSize::GetCustomPageSizeSetting() const
{
    if (m_nCustomIndex < 0 || GetComboBoxHandle() == nullptr)
        return DefaultCustomSize;
    CStdStr<wchar_t> setting;
    // The text is looked up under the custom page size key whichever option the control edits, so
    // that SetSameCustomPageSize can carry a size between controls of different keys.
    Model().GetControlOptionKeyFromName(QnControlInfo::GetCustomPageSizeKey(),
                                        CustomItemText().ToStdWstring(), setting, -1);
    return setting;
}

void JPUIPageSize::UpdateCustomPageSize(const CStdStr<wchar_t>& name)
{
    CNComboBox* combo = GetComboBoxHandle();
    if (combo == nullptr)
        return;
    m_bCustomSizeChanged = false;
    if (wxString(name) != CustomItemText()) {
        m_bCustomSizeChanged = true;
        Model().SetControlOptionName(Key(), GetCustomSizeOptionKey(), name);
        // A first custom item has to go in front of the unknown-setting entry, where InitUI
        // expects it. For items A, B and that entry, the entry at 2 is deleted, SetString with
        // index -1 appends the name, the index becomes 3 - 1 = 2, and the entry returns at 3.
        const bool moveUnknown = m_nCustomIndex < 0 && EndsWithUnknownSetting();
        if (moveUnknown)
            combo->Delete(combo->GetCount() - 1);
        combo->SetString(m_nCustomIndex, wxString(name), false);
        if (m_nCustomIndex < 0)
            m_nCustomIndex = static_cast<int>(combo->GetCount()) - 1;
        if (moveUnknown)
            combo->Append(wxString(GetUnknownSettingName()), true);
    }
    combo->SetSelection(m_nCustomIndex);
    combo->Refresh();
}

void JPUIPageSize::SetSameCustomPageSize(const JPUIPageSize* other)
{
    if (other == nullptr)
        return;
    CStdStr<wchar_t> name;
    Model().GetControlOptionNameFromKey(QnControlInfo::GetCustomPageSizeKey(),
                                        other->GetCustomPageSizeSetting(), name, -1);
    UpdateCustomPageSize(name);
}

// --- JPUIBase ---

void JPUIPageSize::OnButton(wxCommandEvent& event)
{
    if (event.GetId() != m_nCustomButtonId) {
        JPUIComboBox::OnButton(event);
        return;
    }
    CStdStr<wchar_t> setting = GetCustomPageSizeSetting();
    // setting goes in as the current size and comes back as the chosen one. While the dialog flag
    // is up, a JPUIPopup holding this control refuses to close.
    SetDialogOn(true);
    const bool accepted = OpenCustomSizeUI(m_nSession, setting, /*coverMode=*/false);
    SetDialogOn(false);
    if (!accepted)
        return;
    CStdStr<wchar_t> name;
    Model().GetControlOptionNameFromKey(QnControlInfo::GetCustomPageSizeKey(), setting, name, -1);
    UpdateCustomPageSize(name);
    SetParentEvent(wxEVT_TEXT);
}

int JPUIPageSize::GetUIType() const
{
    return JPUIControlType::PageSize;
}

void JPUIPageSize::UpdateControlSetting()
{
    CStdStr<wchar_t> setting;
    GetControlSetting(setting);
    if (Model().IsCustomPageSizeSetting(KeyValue(Key(), setting))) {
        wxString text;
        GetUISelection(text);
        CStdStr<wchar_t> size;
        Model().GetControlOptionKeyFromName(QnControlInfo::GetCustomPageSizeKey(),
                                            text.ToStdWstring(), size, -1);
        // The model gets the size before the base class handles the option value, which by itself
        // says just that the size is custom.
        Model().SetCustomPageSizeSetting(size);
    }
    JPUIComboBox::UpdateControlSetting();
}

bool JPUIPageSize::DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                            CStdStr<wchar_t>& key) const
{
    const bool converted = JPUIComboBox::DisplayStringToOptionKey(text, key);
    const CStdStr<wchar_t> customOption = GetCustomSizeOptionKey();
    if (converted && key != customOption)
        return true;
    CStdStr<wchar_t> size;
    // A text the base class does not know is tried as a custom size, and if it is one, key becomes
    // the custom option. Either way of reaching that option also renames it in the model, so the
    // call has a side effect.
    if (!converted && Model().GetControlOptionKeyFromName(GetCustomSizeKey(), text, size, -1) >= 0)
        key = customOption;
    if (key != customOption)
        return converted;
    Model().SetControlOptionName(Key(), customOption, text);
    return true;
}

bool JPUIPageSize::OptionKeyToDisplayString(const CStdStr<wchar_t>& key,
                                            CStdStr<wchar_t>& text) const
{
    if (key != GetCustomSizeOptionKey())
        return JPUIComboBox::OptionKeyToDisplayString(key, text);
    // text is input as well as output: a size passed in, such as "612 792", is used as it is, and
    // an empty text asks the model for its current one. A caller has to pass it empty unless it
    // holds a size.
    const CStdStr<wchar_t> size = !text.empty() ? text : Model().GetCustomPageSizeSetting(-1);
    if (JPUIConfig* config = Config())
        config->m_strCustomPageSize = size;
    Model().GetControlOptionNameFromKey(QnControlInfo::GetCustomPageSizeKey(), size, text, -1);
    // Showing a custom size makes it the custom item: the base contract's conversion is const,
    // the item it keeps is not.
    const_cast<JPUIPageSize*>(this)->UpdateCustomPageSize(text);
    return true;
}

bool JPUIPageSize::IsSettingChanged(const CStdStr<wchar_t>& value) const
{
    // Reading the flag consumes it: a second call in a row gives the base class's answer, so an
    // extra query before the write would lose the change.
    if (m_bCustomSizeChanged) {
        m_bCustomSizeChanged = false;
        return true;
    }
    return JPUIComboBox::IsSettingChanged(value);
}

// --- Helpers ---

wxString JPUIPageSize::CustomItemText() const
{
    CNComboBox* combo = GetComboBoxHandle();
    if (m_nCustomIndex < 0 || combo == nullptr ||
        m_nCustomIndex >= static_cast<int>(combo->GetCount()))
        return wxString();
    return combo->GetString(static_cast<unsigned int>(m_nCustomIndex));
}

bool JPUIPageSize::EndsWithUnknownSetting() const
{
    CNComboBox* combo = GetComboBoxHandle();
    return combo != nullptr && combo->GetCount() > 0 &&
           combo->GetString(combo->GetCount() - 1) == wxString(GetUnknownSettingName());
}
