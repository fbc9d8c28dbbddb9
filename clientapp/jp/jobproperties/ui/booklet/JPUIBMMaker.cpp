/*
 * Turns one booklet option key into two choices and a box, and back again. The constructor fills
 * the table from the printer's option keys first, since the windows are built from that table. A
 * change by the user runs through SetControlFromUI, SetControlSetting, ConvertOptionKey and
 * SetControlSettingsWithCovers; SetUIFromControl goes the other way. Both directions use cell
 * numbers: the type's position times the bindings per type, plus the binding's position. The tick
 * on screen and the model's cover switch are separate states, and the methods differ in which of
 * them they ask.
 */
#include "JPUIBMMaker.h"

#include "JPUIContainer.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "JPUISession.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnUnknownSetting.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

const wchar_t* const BookletKey = L"*QnRIPBooklet";
const wchar_t* const CoverEnabledKey = L"*QnBookCoverEnabled";
const wchar_t* const CoverTrayKey = L"*QnBookCoverTray";
const wchar_t* const CoverMediaKey = L"*QnCoverSizePCMID";
// Types 0 to 2 fill cells 0 to 8, three bindings each, so type 3 starts at 3 * 3 = 9. The shifts
// by 3 further down move a key to the neighbouring type with its binding kept, so they must change
// together with this number.
constexpr int PerfectWithCoverFirstCell = 9;
constexpr int ItemIdCount = 3; // type choice, binding choice, cover box

} // namespace

JPUIBMMaker::JPUIBMMaker(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                         const CStdStr<wchar_t>& label, int style)
    : JPUIBaseControl(session, parent, key, label, style)
{
    InitTypeKeys(session, key);
    CreateUIs();
}

// --- The vocabulary ---

void JPUIBMMaker::GetType(const CStdStr<wchar_t>& optionKey, KeyValue& type)
{
    BookletTypeTable::GetType(optionKey, type);
}

void JPUIBMMaker::GetBinding(const CStdStr<wchar_t>& optionKey, KeyValue& binding)
{
    BookletTypeTable::GetBinding(optionKey, binding);
}

void JPUIBMMaker::GetCurrentTypeBinding(long session, bool& perfect, bool& topBinding)
{
    perfect = false;
    topBinding = false;
    JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    CStdStr<wchar_t> setting;
    if (owner == nullptr ||
        owner->GetControlInfo()->GetControlCurrentSetting(BookletKey, setting) < 0)
        return;
    BookletTypeTable::GetTypeBinding(setting, perfect, topBinding);
}

// --- The printer's types and bindings ---

void JPUIBMMaker::InitTypeKeys(long session, const CStdStr<wchar_t>& key)
{
    std::vector<CStdStr<wchar_t>> optionKeys;
    // An unknown session leaves the list empty, and the table is then set up from no keys.
    if (JPUISession* owner = GetControlData(static_cast<int32_t>(session)))
        owner->GetControlInfo()->GetControlOptionKeys(key, optionKeys);
    m_table.Init(optionKeys);
}

CStdStr<wchar_t> JPUIBMMaker::GetOptionKeyFromUI(int index) const
{
    return m_table.GetOptionKeyFromUI(index);
}

int JPUIBMMaker::GetIndexFromOptionKey(const CStdStr<wchar_t>& optionKey) const
{
    return m_table.GetIndexFromOptionKey(optionKey);
}

void JPUIBMMaker::LocalizeStrings(std::vector<CStdStr<wchar_t>>& texts)
{
    for (CStdStr<wchar_t>& text : texts)
        text = UILanguageManager::Localize1(wxString(text)).ToStdWstring();
}

// --- The current setting ---

CStdStr<wchar_t> JPUIBMMaker::CurrentSetting() const
{
    CStdStr<wchar_t> setting;
    GetControlSetting(setting);
    return setting;
}

bool JPUIBMMaker::IsCurrentNestedSaddleType() const
{
    return m_table.IsNestedSaddleType(CurrentSetting());
}

bool JPUIBMMaker::IsCurrentPerfectType() const
{
    // Read once, so both tests judge the same key.
    const CStdStr<wchar_t> setting = CurrentSetting();
    return m_table.IsPerfectType(setting) || m_table.IsWrapCoverType(setting);
}

bool JPUIBMMaker::IsCurrentPerfectCoverType() const
{
    return m_table.IsWrapCoverType(CurrentSetting());
}

bool JPUIBMMaker::IsCurrentTopBinding() const
{
    return m_table.IsTopBinding(CurrentSetting());
}

bool JPUIBMMaker::IsCurrentRightBinding() const
{
    return m_table.IsRightBinding(CurrentSetting());
}

bool JPUIBMMaker::IsWrapCoverAvailable() const
{
    return m_table.IsWrapCoverAvailable();
}

bool JPUIBMMaker::IsCoverEnabled() const
{
    return m_table.IsCoverEnabled(CurrentSetting());
}

bool JPUIBMMaker::IsCoverDefined() const
{
    CStdStr<wchar_t> cover;
    // A failed read and any value other than exactly "True" count as no cover.
    return Model().GetControlCurrentSetting(CoverEnabledKey, cover) >= 0 && cover == L"True";
}

bool JPUIBMMaker::IsCurrentTypeShowCover() const
{
    // Pairs the type in the setting with the tick on screen, not with the model's cover switch
    // that GetCurrentBitmapIndex goes by.
    return IsCoverEnabled() && IsCoverTicked();
}

int JPUIBMMaker::GetCurrentBitmapIndex() const
{
    return m_table.GetBitmapIndex(CurrentSetting(), IsCoverDefined());
}

wxBitmap JPUIBMMaker::GetCurrentBitmap() const
{
    return GetGlobalData()->GetBookletBitmap(GetCurrentBitmapIndex());
}

bool JPUIBMMaker::IsCoverTicked() const
{
    return m_coverBox->GetValue();
}

// --- Writing ---

long JPUIBMMaker::SetCoverCheck(bool on)
{
    const long status = Model().SetControlSetting(CoverEnabledKey, on ? L"True" : L"False");
    if (status >= 0)
        m_coverBox->SetValue(on);
    return status;
}

// Unlike SetCoverCheck, this leaves the box as it is and does not pass on the model's answers.
void JPUIBMMaker::SetCoverSettings(bool on)
{
    std::vector<CStdStr<wchar_t>> coverKeys;
    QnControlInfo& model = Model();
    model.GetBookletCoverKeys(coverKeys);
    // The two cover keys are told apart by position only, so they are written just when the model
    // names exactly two. The cover switch below is written in either case.
    if (coverKeys.size() == 2) {
        model.SetControlSetting(coverKeys[0], on ? L"Side1" : L"None");
        model.SetControlSetting(coverKeys[1], on ? L"Side2" : L"None");
    }
    model.SetControlSetting(CoverEnabledKey, on ? L"True" : L"False");
}

void JPUIBMMaker::RestoreSetting()
{
    if (m_previousSetting.empty())
        return;
    // An accepted change stores the key it replaced as the previous one, so a second call can go
    // back again. The key also passes through ConvertOptionKey, so the box as it stands decides
    // between a perfect key and its wrap-cover twin.
    SetControlSetting(m_previousSetting);
    SetUIFromControl();
}

long JPUIBMMaker::SetControlFromUI()
{
    // SetUIFromControl raises this flag while it selects; a write in between could combine a new
    // type with an old binding.
    if (m_bUpdating)
        return kModelResultFailed;
    wxString text;
    GetUISelection(text);
    if (text.empty())
        return kModelResultFailed;
    // The cover switch goes first: if the model refuses it, the booklet key is not written at all.
    const long cover = SetCoverCheck(IsCoverTicked());
    if (cover < 0)
        return cover;
    CStdStr<wchar_t> optionKey;
    DisplayStringToOptionKey(text.ToStdWstring(), optionKey);
    return SetControlSetting(optionKey);
}

long JPUIBMMaker::SetControlSetting(const CStdStr<wchar_t>& value)
{
    return SetControlSettingsWithCovers(ConvertOptionKey(value));
}

CStdStr<wchar_t> JPUIBMMaker::ConvertOptionKey(const CStdStr<wchar_t>& optionKey) const
{
    const int index = m_table.GetIndexFromOptionKey(optionKey);
    // Ticked, cell 7 (type 2, binding 1) becomes cell 10 (type 3, binding 1). On a printer without
    // wrap covers the key stays as it is, and the cover is expressed by the cover keys alone.
    if (m_table.IsPerfectType(optionKey) && IsCoverTicked())
        return IsWrapCoverAvailable() ? m_table.GetOptionKeyFromUI(index + 3) : optionKey;
    // The way back: with the box clear, cell 10 becomes cell 7.
    if (m_table.IsWrapCoverType(optionKey) && !IsCoverTicked())
        return m_table.GetOptionKeyFromUI(index - 3);
    return optionKey;
}

CStdStr<wchar_t> JPUIBMMaker::ConvertWrapCoverOptionKey(const CStdStr<wchar_t>& optionKey)
{
    const int index = m_table.GetIndexFromOptionKey(optionKey);
    // Cell 10 goes on to yield the key of cell 7. A position below 9, a negative one included,
    // returns the key untouched and leaves the cover switch alone.
    if (index < PerfectWithCoverFirstCell)
        return optionKey;
    SetCoverCheck(true);
    return m_table.GetOptionKeyFromUI(index - 3);
}

void JPUIBMMaker::ResetCoverKeys()
{
    std::vector<CStdStr<wchar_t>> keys;
    Model().GetBookletCoverKeys(keys);
    keys.emplace_back(CoverTrayKey);
    keys.emplace_back(CoverMediaKey);
    // Outside a JPUIContainer the cast gives null and the keys keep their values.
    if (auto* container = dynamic_cast<JPUIContainer*>(GetUIContainer()))
        container->RestorePPDDefaults(keys);
}

long JPUIBMMaker::SetControlSettingsWithCovers(const CStdStr<wchar_t>& optionKey)
{
    CStdStr<wchar_t> replaced;
    if (IsSettingChanged(optionKey)) {
        // The old key has to be read before the write below replaces it. It becomes the previous
        // setting only if the new key is accepted.
        replaced = CurrentSetting();
        // Covers, cover tray and cover media of the old type do not carry over, whether or not
        // the new type is accepted.
        ResetCoverKeys();
    }
    // The qualified name picks the base class's write; this class's own override would lead back
    // here without end.
    const long status = JPUIBaseControl::SetControlSetting(optionKey);
    if (status < 0)
        return status;
    // An unchanged key, or an old one that was empty, leaves the last remembered setting in place.
    if (!replaced.empty())
        m_previousSetting = replaced;
    // Asked after the write, so it speaks for the new type. A type without a cover gets the switch
    // set to "False", and its box is cleared if the model accepts that.
    const bool coverEnabled = IsCoverEnabled();
    if (coverEnabled)
        SetCoverSettings(IsCoverTicked());
    else
        SetCoverCheck(false);
    m_coverBox->Enable(coverEnabled);
    return status;
}

// --- Showing ---

int JPUIBMMaker::GetUIType() const
{
    return JPUIControlType::BMMaker;
}

bool JPUIBMMaker::SetUIFromControl()
{
    // The box is set before the conversion below, which may tick it for a wrap-cover key.
    m_coverBox->SetValue(IsCoverDefined());
    m_coverBox->Enable(IsCoverEnabled());
    const CStdStr<wchar_t> shown = ConvertWrapCoverOptionKey(CurrentSetting());
    CStdStr<wchar_t> text;
    OptionKeyToDisplayString(shown, text);
    m_bUpdating = true;
    SetUISelection(wxString(text));
    m_bUpdating = false;
    return true;
}

void JPUIBMMaker::SetUISelection(const wxString& text)
{
    CStdStr<wchar_t> optionKey;
    DisplayStringToOptionKey(text.ToStdWstring(), optionKey);
    const wxString type =
        UILanguageManager::Localize1(wxString(m_table.GetTypeFromOptionKey(optionKey)));
    const wxString binding = UILanguageManager::Localize1(
        wxString(m_table.GetBindingFromOptionKey(optionKey, /*wantKey=*/false)));
    if (!type.empty())
        m_typeChoice->SetStringSelection(type);
    if (!binding.empty())
        m_bindingChoice->SetStringSelection(binding);
}

int JPUIBMMaker::FindTranslated(const wxChoice* choice, const std::vector<KeyValue>& table)
{
    if (choice->GetSelection() == wxNOT_FOUND)
        return -1;
    const wxString selected = choice->GetStringSelection();
    // Compares texts, because a row number in the choice is not a table position once unnamed
    // entries are dropped: if the table's second of three names is empty, the choice's row 1 is
    // table position 2.
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!table[i].value.empty() &&
            UILanguageManager::Localize1(wxString(table[i].value)) == selected)
            return static_cast<int>(i);
    }
    return -1;
}

long JPUIBMMaker::GetUISelection() const
{
    int type = FindTranslated(m_typeChoice, m_table.Types());
    const int binding = FindTranslated(m_bindingChoice, m_table.Bindings());
    if (type < 0 || binding < 0)
        return -1;
    // Type 2 with binding 1 is cell 3 * 2 + 1 = 7; ticked on a printer with wrap covers, it is 3 *
    // 3 + 1 = 10. ConvertOptionKey then finds key and box in agreement and changes nothing.
    if (type == 2 && IsWrapCoverAvailable() && IsCoverTicked())
        type = 3;
    return BookletTypeTable::BindingCount * type + binding;
}

void JPUIBMMaker::GetUISelection(wxString& text) const
{
    const long index = GetUISelection();
    if (index < 0) {
        text = wxString(GetUnknownSetting());
        return;
    }
    // The text names the whole key, type and binding together; SetControlFromUI turns it back into
    // that key.
    CStdStr<wchar_t> display;
    OptionKeyToDisplayString(m_table.GetOptionKeyFromUI(static_cast<int>(index)), display);
    text = wxString(display);
}

void JPUIBMMaker::EnableUI(bool enable)
{
    JPUIBaseControl::EnableUI(enable);
    // Comes after the base call so that the type has the last word on the box.
    m_coverBox->Enable(IsCoverEnabled());
}

void JPUIBMMaker::CreateUIs()
{
    std::vector<CStdStr<wchar_t>> types;
    std::vector<CStdStr<wchar_t>> bindings;
    m_table.GetTypeAndBindingNames(types, bindings, /*withKeys=*/false);
    // Types and bindings without a name get no row in the choices.
    const auto isEmpty = [](const CStdStr<wchar_t>& text) { return text.empty(); };
    types.erase(std::remove_if(types.begin(), types.end(), isEmpty), types.end());
    bindings.erase(std::remove_if(bindings.begin(), bindings.end(), isEmpty), bindings.end());
    LocalizeStrings(types);
    LocalizeStrings(bindings);

    const int firstId = m_nUIId;
    m_typeChoice = CreateChoiceControl(firstId, types, 0, wxDefaultPosition, wxDefaultSize);
    m_bindingChoice = CreateChoiceControl(NewId(), bindings, 0, wxDefaultPosition, wxDefaultSize);
    m_coverBox = new wxCheckBox(this, NewId(), UILanguageManager::Localize1("Cover"));
    m_nUIId = firstId; // CreateChoiceControl moves the run's start to the id it is given
    m_nUIIdCount = ItemIdCount;

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_typeChoice, 0, wxBOTTOM, 2);
    row->Add(m_bindingChoice, 0, wxLEFT, 6);
    row->Add(m_coverBox, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    AddSizer(row, 0, 0);
}
