/*
 * Shows an option's values in a combo box, greys out constrained ones and opens the paper
 * catalogue and custom size dialogs. Items are matched to values by display name, so GetUISetting
 * and SetUISetting do extra work when several values share a name: they pair the n-th item of that
 * name with the n-th value of it. For this the combo box must list same-named values in the
 * model's order. The dialog methods return whether the user accepted, and hand the chosen setting
 * back through their reference argument.
 */
#include "JPUIComboBox.h"

#include "BookletTypeTable.h"
#include "CNComboBox.h"
#include "JPMediaDialogs.h"
#include "JPUIConfig.h"

#include "JPUIControlType.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "JPUIWindow.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"
#include "QnCustomPageSizeInfo.h"
#include "QnMMRange.h"
#include "QnUnknownSetting.h"

#include <algorithm>
#include <sstream>

namespace {

const wchar_t* const BookletKey = L"*QnRIPBooklet";

// A number of a custom size setting as the setting writes it: to hundredths, in single
// precision, at most six significant digits and no trailing zeros.
std::wstring SizeNumberText(const std::wstring& number)
{
    // 21050 hundredths become 210.5, and 123456 become 1234.56, which uses all six digits.
    const float value = static_cast<float>(QnCustomPageSizeInfo::ReadHundredths(number)) / 100.0f;
    std::wostringstream text;
    text << value;
    return text.str();
}

} // namespace

JPUIComboBox::JPUIComboBox(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                           const CStdStr<wchar_t>& label,
                           const std::vector<CStdStr<wchar_t>>& texts, int style)
    : JPUIBaseControl(session, parent, key, label, style | JPStyleNoSetIndicator)
{
    // With JPStyleNoComboBox no combo box is made here; the methods that fetch one through
    // GetComboBoxHandle need it to have been added first.
    if ((style & JPStyleNoComboBox) == 0)
        AddCNComboBox(texts);
}

JPUIComboBox::JPUIComboBox(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style)
    : JPUIBaseControl(session, parent, key, style | JPStyleNoSetIndicator)
{
    if ((style & JPStyleNoComboBox) != 0)
        return;
    std::vector<CStdStr<wchar_t>> texts;
    // The entry for an unknown setting is listed just when the control allows such a setting.
    GetControlOptionNames(key, texts, IsUnknownSettingAllowed());
    AddCNComboBox(texts);
}

void JPUIComboBox::AddCNComboBox(const std::vector<CStdStr<wchar_t>>& texts)
{
    CNComboBox* combo =
        CreateCNComboBoxControl(m_nUIId, texts, wxColour(), 0, wxDefaultPosition, wxDefaultSize);
    AddControl(combo, 2);
}

CNComboBox* JPUIComboBox::GetComboBoxHandle() const
{
    return static_cast<CNComboBox*>(GetUIHandle());
}

int JPUIComboBox::FindString(const wxString& text) const
{
    return GetComboBoxHandle()->FindString(text);
}

// --- Selection ---

void JPUIComboBox::SetUISelection(long index)
{
    GetComboBoxHandle()->SetSelection(static_cast<int>(index));
}

void JPUIComboBox::SetUISelection(const wxString& text)
{
    GetComboBoxHandle()->SetStringSelection(text);
}

long JPUIComboBox::GetUISelection() const
{
    return GetComboBoxHandle()->GetSelection();
}

void JPUIComboBox::GetUISelection(wxString& text) const
{
    const CNComboBox* combo = GetComboBoxHandle();
    const int selected = combo->GetSelection();
    // With nothing selected the text keeps what the caller passed in, so callers that need to
    // notice this should clear it first.
    if (selected != wxNOT_FOUND)
        text = combo->GetString(static_cast<unsigned int>(selected));
}

int JPUIComboBox::GetUIType() const
{
    return JPUIControlType::ComboBox;
}

// Gives positions in the model's list, not in the combo box. Two or more mean that the name alone
// does not identify the value.
std::vector<std::size_t> JPUIComboBox::ValuesNamed(const CStdStr<wchar_t>& name) const
{
    std::vector<CStdStr<wchar_t>> names;
    Model().GetControlOptionNames(Key(), names);
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            positions.push_back(i);
    }
    return positions;
}

bool JPUIComboBox::GetUISetting(wxString& text) const
{
    const CNComboBox* combo = GetComboBoxHandle();
    const int selected = combo->GetSelection();
    if (selected == wxNOT_FOUND)
        return JPUIBaseControl::GetUISetting(text);
    const wxString shown = combo->GetString(static_cast<unsigned int>(selected));
    const std::vector<std::size_t> named = ValuesNamed(shown.ToStdWstring());
    // A name of one value, or of none, needs no ranking and is converted by the base class.
    if (named.size() < 2)
        return JPUIBaseControl::GetUISetting(text);
    // Counts the same-named items above the selected one. With the names A, B, B and the last item
    // selected, the positions are 1 and 2 and the count is 1, so the third key is returned and not
    // the second.
    std::size_t earlier = 0;
    for (int i = 0; i < selected; ++i) {
        if (combo->GetString(static_cast<unsigned int>(i)) == shown)
            ++earlier;
    }
    std::vector<CStdStr<wchar_t>> keys;
    Model().GetControlOptionKeys(Key(), keys);
    // The combo box can be filled with other texts than the model's, so the rank may have no
    // matching value; the plain conversion by name is used then.
    if (earlier >= named.size() || named[earlier] >= keys.size())
        return JPUIBaseControl::GetUISetting(text);
    text = wxString(keys[named[earlier]]);
    return true;
}

bool JPUIComboBox::SetUISetting(const CStdStr<wchar_t>& optionKey)
{
    const bool converted = JPUIBaseControl::SetUISetting(optionKey);
    CStdStr<wchar_t> name;
    if (!converted || !OptionKeyToDisplayString(optionKey, name))
        return converted;
    // The base class has worked from the name by now, which cannot tell same-named values apart;
    // the rest moves the selection to the right one of them.
    const std::vector<std::size_t> named = ValuesNamed(name);
    if (named.size() < 2)
        return converted;
    std::vector<CStdStr<wchar_t>> keys;
    Model().GetControlOptionKeys(Key(), keys);
    const auto mine = std::find_if(named.begin(), named.end(), [&](std::size_t position) {
        return position < keys.size() && keys[position] == optionKey;
    });
    if (mine == named.begin() || mine == named.end())
        return converted; // the first item of the name is selected already
    // The item of the same rank among the items showing the name.
    auto rank = mine - named.begin();
    CNComboBox* combo = GetComboBoxHandle();
    const wxString shown(name);
    const auto count = static_cast<unsigned int>(combo->GetCount());
    for (unsigned int i = 0; i < count; ++i) {
        // The rank is lowered for matching items alone, as the first test cuts the second short. A
        // rank of 1 passes over the first match, falls to 0 and selects the second.
        if (combo->GetString(i) != shown || rank-- > 0)
            continue;
        m_bUpdating = true;
        combo->SetSelection(static_cast<int>(i));
        m_bUpdating = false;
        break;
    }
    return converted;
}

void JPUIComboBox::SetUIWidth(int width)
{
    GetComboBoxHandle()->SetWidth(width);
}

// --- Lists ---

void JPUIComboBox::SetOptions(const std::vector<CStdStr<wchar_t>>& texts)
{
    CNComboBox* combo = GetComboBoxHandle();
    const wxString old = combo->GetStringSelection();
    // The fallback when the old text is gone: the first item if something was selected, else
    // nothing. Replacing A, B, C with A, C while B is selected gives 0. If the old text occurs
    // more than once, the last occurrence wins.
    int selected = combo->GetSelection() == wxNOT_FOUND ? wxNOT_FOUND : 0;
    combo->DeleteAll();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const wxString text(texts[i]);
        combo->Append(text, true);
        if (text == old)
            selected = static_cast<int>(i);
    }
    // An empty list makes the fallback 0 equal to the count, so nothing is selected.
    if (selected >= static_cast<int>(combo->GetCount()))
        selected = wxNOT_FOUND;
    combo->SetSelection(selected);
}

// The return value tells whether the text stands for a value at all; when it is false,
// `constrained` is left untouched.
bool JPUIComboBox::IsItemConstrained(const wxString& text, bool& constrained) const
{
    KeyValue pair(Key(), L"");
    if (!DisplayStringToOptionKey(text.ToStdWstring(), pair.value))
        return false;
    constrained = false;
    Model().IsControlOptionConstrained(pair, constrained);
    return true;
}

void JPUIComboBox::ResetItems(bool currentOnly)
{
    CNComboBox* combo = GetComboBoxHandle();
    int first = 0;
    int end = static_cast<int>(combo->GetCount());
    // With no selection this gives first = -1 and end = 0; the loop then starts at 0 and does
    // nothing.
    if (currentOnly) {
        first = combo->GetSelection();
        end = first + 1;
    }
    for (int i = std::max(first, 0); i < end; ++i) {
        const wxString text = combo->GetString(static_cast<unsigned int>(i));
        bool constrained = false;
        // An item that does not convert to a key keeps its enabled state.
        if (IsItemConstrained(text, constrained))
            combo->EnableText(text, !constrained);
    }
}

// Tests the item against each given setting of another option and stops at the first that
// constrains it. Unknown values cannot be tested as such, so the current setting stands in for
// them, on the item's side as well as on the other.
bool JPUIComboBox::IsMMItemEnabled(const wxString& text,
                                   const std::vector<KeyValue>& settings) const
{
    QnControlInfo& model = Model();
    KeyValue item(Key(), L"");
    DisplayStringToOptionKey(text.ToStdWstring(), item.value);
    if (IsUnknownSetting(item.value))
        GetControlSetting(item.value);
    for (const KeyValue& setting : settings) {
        if (setting.key == item.key)
            continue;
        KeyValue other = setting;
        if (IsUnknownSetting(other.value))
            model.GetControlCurrentSetting(other.key, other.value);
        bool constrained = false;
        model.IsControlOptionConstrainedByOption(item, other, constrained);
        if (constrained)
            return false;
    }
    return true;
}

void JPUIComboBox::ResetMMItems(const std::vector<KeyValue>& settings)
{
    CNComboBox* combo = GetComboBoxHandle();
    const unsigned int count = combo->GetCount();
    for (unsigned int i = 0; i < count; ++i) {
        const wxString text = combo->GetString(i);
        combo->EnableText(text, IsMMItemEnabled(text, settings));
    }
}

// --- Dialogs ---

bool JPUIComboBox::OpenPaperCatalogUI(long session, CStdStr<wchar_t>& mediaId, bool mixedMedia)
{
    JPMediaDialogs* dialogs = GetJPMediaDialogs();
    if (dialogs == nullptr)
        return false;
    // The dialog works on a copy, so the caller's media id changes on OK alone.
    CStdStr<wchar_t> chosen = mediaId;
    if (dialogs->RunPaperCatalog(session, this, mixedMedia, chosen) != JPMediaDialogs::ResultOK)
        return false;
    mediaId = chosen;
    return true;
}

// In cover mode the model's custom page size is borrowed for the dialog: it is saved first, the
// result is read, and the saved size is put back whether or not the user accepted. Outside cover
// mode the accepted size stays in the model and is also kept in the configuration.
bool JPUIComboBox::OpenCustomSizeUI(long session, CStdStr<wchar_t>& setting, bool coverMode)
{
    QnControlInfo& model = Model();
    const KeyValue width(model.GetCustomPageSizeWidthKey(),
                         UILanguageManager::Localize1("Width").ToStdWstring());
    KeyValue height(model.GetCustomPageSizeHeightKey(),
                    UILanguageManager::Localize1("Height").ToStdWstring());
    const wxString title = UILanguageManager::Localize1("Custom Paper Size");

    bool feedEdge = false;
    bool swapped = false;
    CStdStr<wchar_t> saved;
    QUARNRANGE widthRange;
    QUARNRANGE heightRange;
    if (coverMode) {
        saved = model.GetCustomPageSizeSetting(-1);
        bool perfect = false;
        bool topBinding = false;
        CStdStr<wchar_t> booklet;
        if (model.GetControlCurrentSetting(BookletKey, booklet) >= 0)
            BookletTypeTable::GetTypeBinding(booklet, perfect, topBinding);
        if (perfect) {
            feedEdge = true;
            height.value += L"(" + UILanguageManager::Localize1("Feed edge").ToStdWstring() + L"*)";
            widthRange = {static_cast<uint32_t>(model.GetCoverWidthMin()),
                          static_cast<uint32_t>(model.GetCoverWidthMax())};
            heightRange = {static_cast<uint32_t>(model.GetCoverHeightMin()),
                           static_cast<uint32_t>(model.GetCoverHeightMax())};
            // Width limits that are both 0 count as no cover range, and the model's range is left
            // alone.
            if (widthRange.lower != 0 || widthRange.upper != 0) {
                // Paired with the same call after the dialog, which `swapped` controls; a return
                // added between the two would skip the second one.
                model.SetCustomCoverSizeRange(widthRange, heightRange);
                swapped = true;
            }
        }
    }

    JPMediaDialogs* dialogs = GetJPMediaDialogs();
    const bool ok = dialogs != nullptr &&
                    dialogs->RunCustomPageSize(session, this, title, setting, width, height,
                                               feedEdge) == JPMediaDialogs::ResultOK;
    // Must be read before the saved size is put back below, or the caller would get the old size
    // instead of the chosen one.
    if (ok)
        setting = model.GetCustomPageSizeSetting(-1);

    if (coverMode) {
        if (swapped)
            model.SetCustomCoverSizeRange(widthRange, heightRange);
        model.SetCustomPageSizeSetting(saved);
        // The job overview is refreshed in cover mode even after a cancel, since the model's size
        // was written again.
        if (JPUIWindow* window = Session().GetUIManager().GetFrame())
            window->UpdateJobOverviewSetting(KeyValue());
    } else if (ok) {
        if (JPUIConfig* config = Config())
            config->m_strCustomPageSize = setting;
    }
    return ok;
}

void JPUIComboBox::SwapCustomSizeSetting(CStdStr<wchar_t>& setting)
{
    // The setting is two numbers parted by a blank: "210 297.50" becomes "297.5 210", as both are
    // also rewritten in the short form. Without a blank it stays unchanged.
    const std::size_t blank = setting.find(L' ');
    if (blank == CStdStr<wchar_t>::npos)
        return;
    const std::wstring first = SizeNumberText(setting.substr(0, blank));
    const std::wstring second = SizeNumberText(setting.substr(blank + 1));
    setting = second + L" " + first;
}
