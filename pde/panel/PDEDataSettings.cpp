/*
 * Keeps the model's state in two stores: the job's print settings take the selected watermark and
 * the mixed-media pairs, and the per-printer list takes watermark definitions and shortcut
 * keywords. The print-settings methods return 0, or -1 when the host has no settings; the
 * printer-list methods return a bool and refuse an empty printer name. Both writers to the printer
 * list add their block first and save the list when that changed it. Stored sizes and counts are
 * checked again on reading, so a restore does not rely on what an earlier save wrote.
 */
#include "panel/PDEData.h"

#include "CFString.h"
#include "IPrintHost.h"
#include "PPDXControls.h"
#include "PrintSettings.h"
#include "QuarnPPD.h"
#include "output/QuarnWatermark.h"
#include "panel/PPDTree.h"
#include "printers/QuarnConcordPrinterPList.h"
#include "support/PanelControlRules.h"
#include "support/Utf8Text.h"

#include <cstdio>

namespace {

constexpr char SelectedWatermarkKey[] = ".SelectedWatermarkKey";
constexpr char MixedMediaCountKey[] = ".MMKey";
constexpr char MixedMediaKeyFormat[] = "MMKey%d";
constexpr char MixedMediaValueFormat[] = "MMValue%d";
// Keywords of saved shortcuts longer than this name no control.
constexpr std::size_t MaxShortcutKeywordBytes = 63;

// The buffer has room for the longer format with the widest int: 7 letters, 11 characters of
// number and the terminator make 19 of 32 bytes. Index 3 gives "MMKey3" or "MMValue3".
std::string NumberedKey(const char* format, std::size_t index)
{
    char key[32];
    std::snprintf(key, sizeof key, format, static_cast<int>(index));
    return key;
}

// The limit counts UTF-8 bytes, so the cut has to follow the conversion from wide text.
std::string SettingText(const std::wstring& text)
{
    return CutUtf8(CFString(text).ToUtf8(), PDEData::MaxSettingBytes);
}

// A key without a string gives empty text rather than a failure, so a pair with a missing half
// still keeps its place in the list.
std::wstring WideSetting(const PrintSettings& settings, const std::string& key)
{
    const std::optional<std::string> text = settings.String(key);
    return text ? CFString::FromUtf8(CutUtf8(*text, PDEData::MaxSettingBytes)).Text()
                : std::wstring();
}

std::string DisplayName(const PPDXControl& control)
{
    const char* name = control.UserName();
    return name != nullptr ? name : "";
}

} // namespace

int32_t PDEData::SaveNonPSSettings()
{
    PrintSettings* settings = m_host.Settings();
    if (settings == nullptr)
        return -1;
    settings->SetInteger(SelectedWatermarkKey, m_selectedWatermark);
    // The count decides how many numbered keys count as stored. Saving three pairs after five does
    // not remove MMKey3 and MMKey4 here, but a restore stops at index 2 and does not read them.
    settings->SetInteger(MixedMediaCountKey, static_cast<int64_t>(m_mixedMedia.size()));
    for (std::size_t i = 0; i < m_mixedMedia.size(); ++i) {
        settings->SetString(NumberedKey(MixedMediaKeyFormat, i),
                            SettingText(m_mixedMedia[i].szKey));
        settings->SetString(NumberedKey(MixedMediaValueFormat, i),
                            SettingText(m_mixedMedia[i].szValue));
    }
    return 0;
}

int32_t PDEData::RestoreNonPSSettings()
{
    const PrintSettings* settings = m_host.Settings();
    if (settings == nullptr)
        return -1;
    // The range is tested before the narrowing cast: 4294967296 would otherwise become 0 and
    // select the first watermark. A missing, negative or too large number selects none.
    const int64_t selected = settings->Number(SelectedWatermarkKey).value_or(-1);
    SetSelectedWatermarkIndex(
        selected >= 0 && selected <= INT32_MAX ? static_cast<int32_t>(selected) : -1);
    const int64_t stored = settings->Number(MixedMediaCountKey).value_or(0);
    // The sign is tested before the conversion, since -1 as size_t would be huge, and the cap
    // applies before the vector below is allocated.
    const std::size_t count =
        stored <= 0 ? 0
                    : std::min<std::size_t>(static_cast<std::size_t>(stored), MaxMixedMediaPairs);
    std::vector<PDEKeyValue> pairs(count);
    for (std::size_t i = 0; i < count; ++i) {
        pairs[i].szKey = WideSetting(*settings, NumberedKey(MixedMediaKeyFormat, i));
        pairs[i].szValue = WideSetting(*settings, NumberedKey(MixedMediaValueFormat, i));
    }
    m_mixedMedia = std::move(pairs);
    return 0;
}

bool PDEData::SaveWatermarksToPreferences()
{
    // With no watermarks nothing is written, so the printer's stored definitions stay as they are.
    if (m_printerName.empty() || m_watermarks.empty())
        return false;
    std::vector<std::string> definitions;
    for (const auto& watermark : m_watermarks)
        definitions.push_back(CutUtf8(watermark->Definition(), MaxStoredDefinitionBytes));
    if (!m_printerList->AddDataBlob(m_printerName, WatermarkBlockType, definitions))
        return false;
    // An unchanged list counts as success without being written.
    return !m_printerList->HasChanged() || m_printerList->Save();
}

bool PDEData::GetWatermarksFromPreferences()
{
    if (m_printerName.empty())
        return false;
    std::vector<std::string> definitions;
    // An empty stored list counts as none: the model keeps the watermarks it has, and
    // UI_Panel::GetWatermarks falls back to the defaults if there are none.
    if (!m_printerList->GetDataBlob(m_printerName, WatermarkBlockType, definitions) ||
        definitions.empty())
        return false;
    std::vector<std::unique_ptr<QuarnWatermark>> watermarks;
    for (const std::string& definition : definitions)
        watermarks.push_back(
            std::make_unique<QuarnWatermark>(CutUtf8(definition, MaxStoredDefinitionBytes)));
    SetWatermarks(std::move(watermarks));
    return true;
}

// Stores the keywords alone, in the tree's order. The display names are looked up again from the
// PPD when GetPPDShortcuts reads the list.
bool PDEData::SetPPDShortcuts(const PPDTree& tree)
{
    if (m_printerName.empty())
        return false;
    std::vector<std::string> keywords;
    for (const PPDTree::Shortcut& shortcut : tree.Shortcuts())
        keywords.push_back(shortcut.keyword);
    if (!m_printerList->AddDataBlob(m_printerName, ShortcutBlockType, keywords))
        return false;
    return !m_printerList->HasChanged() || m_printerList->Save();
}

bool PDEData::GetPPDShortcuts(PPDTree& tree) const
{
    if (m_printerName.empty())
        return false;
    std::vector<std::string> keywords;
    // No saved list is not a failure: the tree keeps the shortcuts that AddShortcutsFromPPD put
    // there before.
    if (!m_printerList->GetDataBlob(m_printerName, ShortcutBlockType, keywords) || keywords.empty())
        return true;
    // From here the saved list replaces the tree's, even if none of its keywords passes the checks
    // below.
    tree.ClearShortcuts();
    const PPDXControls* controls = m_ppd.GetControls();
    for (const std::string& keyword : keywords) {
        if (keyword.size() > MaxShortcutKeywordBytes || controls == nullptr)
            continue;
        const PPDXControl* control = controls->Find(keyword.c_str(), nullptr, /*exact=*/true);
        if (IsValidBasicPanelControl(control))
            tree.AddShortcut(DisplayName(*control), keyword);
    }
    return true;
}
