// The summary of a preset: one heading per option group, then a line per stored setting of the
// group's controls, in the controls' order.

#include "JPPresetBase.h"

#include "JPFrameServices.h"

#include "CUnitConvert.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include <cwchar>
#include <sstream>

namespace {

// The group that carries the mixed-media control.
constexpr int32_t MixedMediaGroupIcon = 2502;
constexpr int HeadingPoints = 13;

const wchar_t* const ImageUnitKey = L"*QnImageUnit";

// Compares keys exactly, including case. The size of the vector means not found, so callers must
// test for it before indexing or erasing.
std::size_t FindSetting(const std::vector<KeyValue>& settings, const std::wstring& key)
{
    for (std::size_t i = 0; i < settings.size(); ++i) {
        if (settings[i].key == key)
            return i;
    }
    return settings.size();
}

// The unit is shown with the first image shift it converts, wherever the group lists it.
bool HoldsImageShift(const std::vector<KeyValue>& settings)
{
    for (const KeyValue& setting : settings) {
        if (QnControlInfo::IsImageShiftSizeKey(setting.key))
            return true;
    }
    return false;
}

} // namespace

wxFont JPPresetBase::GetHeadingFont()
{
    return wxFont(HeadingPoints, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD,
                  /*underlined=*/false, UIResourceManager::GetUIFontName(),
                  UIResourceManager::GetUIFontEncoding());
}

void JPPresetBase::GetPresetSettings(const wxString& name, wxArrayString& lines,
                                     std::map<int, wxFont>& fonts, TMPLT_TYPE type)
{
    const QnControlInfo* model = Model();
    if (model == nullptr)
        return;
    // A working copy that the groups use up: GetGroupUISettings removes what it has dealt with, so
    // a setting whose control appears in two groups is listed under the first one only.
    std::vector<KeyValue> settings;
    (void)model->GetJobTemplateSettings(name.ToStdWstring(), settings, type);
    std::vector<KeyValue> groups;
    (void)model->GetGroups(groups, /*withUIGroups=*/false);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i > 0)
            lines.Add(wxString());
        std::vector<CStdStr<wchar_t>> controls;
        (void)model->GetGroupControls(groups[i].key, controls, /*withoutSubGrouped=*/false);
        // The group's name goes into the key of the first pair, where GetGroupStrings looks for
        // the heading. A group without stored settings therefore still gets its heading line.
        std::vector<KeyValue> display{KeyValue(groups[i].value, L"")};
        GetGroupUISettings(settings, controls, display);
        GetGroupStrings(display, lines, fonts);
        int32_t iconId = -1;
        if (model->GetGroupIconId(groups[i].key, iconId) < 0)
            iconId = -1;
        if (iconId == MixedMediaGroupIcon) {
            lines.Add(wxString());
            GetMixedMediaSettings(name, lines, fonts);
        }
    }
}

// Adds nothing here; it is virtual so that a derived chooser can supply the lines. Without an
// override the mixed-media group ends with just the blank line added by the caller.
void JPPresetBase::GetMixedMediaSettings(const wxString&, wxArrayString&, std::map<int, wxFont>&)
{}

void JPPresetBase::GetUISetting(const KeyValue& setting, KeyValue& display) const
{
    // Cleared first, so a lost session yields an empty pair instead of the caller's old content.
    // If only the frame services are missing, the name is filled in and the value stays empty.
    display = KeyValue();
    const JPUISession* session = Session();
    if (session == nullptr)
        return;
    CStdStr<wchar_t> name;
    (void)session->KeyToDisplayString(setting.key, name);
    CStdStr<wchar_t> value;
    if (JPFrameServices* window = GetFrameServices(m_sessionId))
        (void)window->OptionKeyToDisplayStringUIFormat(setting.key, setting.value, value, -1);
    display = KeyValue(name, value);
}

wxString JPPresetBase::GetSettingString(const wxString& name, const wxString& value)
{
    wxString line = "   " + name;
    // "Tray" with "1" becomes "   Tray: 1", and "Tray:" gives the same line without a second
    // colon.
    if (!name.EndsWith(":"))
        line += ":";
    return line + " " + value;
}

void JPPresetBase::GetGroupUISettings(std::vector<KeyValue>& settings,
                                      const std::vector<CStdStr<wchar_t>>& controls,
                                      std::vector<KeyValue>& display) const
{
    const QnControlInfo* model = Model();
    if (model == nullptr)
        return;
    for (const CStdStr<wchar_t>& key : controls) {
        std::size_t at = FindSetting(settings, key);
        // The unit is passed over while an image shift is still waiting, because ImageShiftText
        // needs it and shows it itself. With no shift among the settings it gets an ordinary line
        // at its own place.
        if (at == settings.size() || (key == ImageUnitKey && HoldsImageShift(settings)))
            continue;
        // A hidden control's setting is removed without a line, so no later group can show it
        // either.
        if (model->IsControlHidden(key)) {
            settings.erase(settings.begin() + static_cast<std::ptrdiff_t>(at));
            continue;
        }
        KeyValue pair;
        GetUISetting(settings[at], pair);
        CStdStr<wchar_t> size;
        // A custom page size can be spread over two neighbouring settings. When the model makes
        // one text of them, the second is erased here; it lies behind `at`, so that index stays
        // valid for the erase below.
        if (at + 1 < settings.size() &&
            model->GetCustomPageSizeDisplayString(settings[at], size, settings[at + 1].value, -1)) {
            pair.value = size;
            settings.erase(settings.begin() + static_cast<std::ptrdiff_t>(at + 1));
        } else if (QnControlInfo::IsImageShiftSizeKey(key)) {
            // A copy, because ImageShiftText erases the unit from the same vector and a reference
            // into it could then point at another setting.
            const KeyValue shift = settings[at];
            pair.value = ImageShiftText(shift, settings, display).ToStdWstring();
            // The erased unit may have stood before the shift: with the unit at 2 and the shift at
            // 5, the shift is now at 4.
            at = FindSetting(settings, key);
        }
        display.push_back(pair);
        settings.erase(settings.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

wxString JPPresetBase::ImageShiftText(const KeyValue& setting, std::vector<KeyValue>& settings,
                                      std::vector<KeyValue>& display) const
{
    // Text that does not start with a number counts as 0.
    auto hundredths = static_cast<int32_t>(std::wcstol(setting.value.c_str(), nullptr, 10));
    const std::size_t unit = FindSetting(settings, ImageUnitKey);
    if (unit < settings.size()) {
        KeyValue pair;
        GetUISetting(settings[unit], pair);
        // Added before the caller adds the shift, so the unit's line stands directly above the
        // value it applies to.
        display.push_back(pair);
        hundredths = CUnitConvert::ConvertUnits(hundredths, L"Point", settings[unit].value);
        settings.erase(settings.begin() + static_cast<std::ptrdiff_t>(unit));
    }
    std::ostringstream text;
    // Default stream formatting drops trailing zeros and keeps six significant digits: 1250
    // becomes "12.5", 1200 becomes "12" and 1234567 becomes "12345.7".
    text << static_cast<float>(hundredths) / 100.0f;
    return wxString(text.str());
}

wxString JPPresetBase::GroupSettingsHeading(const wxString& group)
{
    // The word order differs between languages, so the group goes into a translated pattern.
    wxString heading = UILanguageManager::Localize1("%s Settings");
    heading.Replace("%s", group);
    return heading;
}

void JPPresetBase::GetGroupStrings(const std::vector<KeyValue>& display, wxArrayString& lines,
                                   std::map<int, wxFont>& fonts) const
{
    if (display.empty())
        return;
    // The key is the index of the line about to be added, so each entry must be made before its
    // Add. After three title lines the heading font is set at 3 and the normal font at 4; without
    // the second entry the settings would be drawn in the heading font as well.
    fonts.emplace(static_cast<int>(lines.size()), GetHeadingFont());
    lines.Add(GroupSettingsHeading(UILanguageManager::Localize1(wxString(display[0].key))) + ":");
    fonts.emplace(static_cast<int>(lines.size()), UIResourceManager::GetUIFont());
    for (std::size_t i = 1; i < display.size(); ++i)
        lines.Add(GetSettingString(wxString(display[i].key), wxString(display[i].value)));
}
