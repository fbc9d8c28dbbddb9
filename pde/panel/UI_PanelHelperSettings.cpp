// The panel's settings as the helper application exchanges them: the outgoing list, the
// returned list applied back, the watermarks in the shared block, and the panel's side of the
// exchange (HelperExchangePanel).
#include "panel/UI_Panel.h"

#include "CFString.h"
#include "IPrintHost.h"
#include "PPDXControls.h"
#include "PPDXCustomPageSizeControl.h"
#include "PPDXGroup.h"
#include "PPDXJobNote.h"
#include "PPDXPopupControl.h"
#include "PrintSettings.h"
#include "QuarnPPD.h"
#include "helper/SharedMemoryList.h"
#include "output/QuarnWatermark.h"
#include "panel/PDEData.h"
#include "panel/UI_PanelObserver.h"
#include "support/ExtensionLog.h"
#include "support/PDEBundle.h"
#include "support/PanelControlRules.h"
#include "support/Utf8Text.h"

#include <strings.h>

#include <cstring>

namespace {

// These are compared as prefixes, so a numbered keyword such as "*RangeProp1" matches too. The
// asterisk belongs to them because SetUpdatedSettings puts one before each returned key ahead of
// the test.
constexpr const char* MixedMediaPrefixes[] = {"*RangeProp", "*RangeNum", "*Chapters",
                                              "*SubsetFinishing"};
constexpr const char* PaperCatalogPrefixes[] = {"*QnPCMID", "*QnPCName", "*QnCoverSizePCMID",
                                                "*QnCoverSizePCName"};
constexpr std::size_t MaxValueBytes = 1023;
constexpr std::size_t MaxKeywordBytes = 64;
constexpr std::size_t MaxCopiesDigits = 4;
// Selections are exchanged from 1, so 20 is the largest and stands for index 19 in the model.
constexpr int32_t MaxWatermarkSelection = 20;
constexpr int64_t ReturnedNoteMaxLength = 700;
constexpr int32_t DefaultWatermarkCount = 5;

std::wstring Wide(const std::string& text)
{
    return CFString::FromUtf8(text).Text();
}

std::string Utf8(const std::wstring& text)
{
    return CFString(text).ToUtf8();
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // With start position 0, rfind can match only at the beginning and does not search the rest of
    // the text.
    return text.rfind(prefix, 0) == 0;
}

template <std::size_t N> bool StartsWithOneOf(const std::string& text, const char* const (&list)[N])
{
    for (const char* prefix : list)
        if (StartsWith(text, prefix))
            return true;
    return false;
}

bool IsDynamicPopupAtDefault(PPDXControl& control, CNTL_TYPE kind)
{
    // The kind is tested before the cast below, which relies on it, so kind must be the one the
    // walk reported for this same control.
    if (kind != kCntlPopup || !control.IsDynamic())
        return false;
    const auto& popup = static_cast<const PPDXPopupControl&>(control);
    return popup.GetValue() == popup.DefaultValue();
}

} // namespace

// Builds the outgoing list in a fixed order: the PPD's controls, the custom print size, a custom
// page size, the special notes in two-way mode, then the model's own settings. PPD keywords go
// without their leading asterisk (keyword + 1), while the model's keys are sent as they are
// written in AddModelSettings.
std::vector<PDEKeyValue> UI_Panel::GetDefaultSettings()
{
    std::vector<PDEKeyValue> pairs;
    QuarnPPD& ppd = m_data.PPD();
    PPDXControls* controls = ppd.GetControls();
    const bool twoWay = m_data.isBIDIEnabled();
    // Both are needed: the flag can be set while no value was obtained, and then the ordinary page
    // size is sent instead.
    const bool customKept = m_data.IsCustomPageSize() && !m_customSizeValue.empty();
    std::string installable;
    if (controls != nullptr) {
        CNTL_TYPE kind = kCntlBase;
        for (PPDXControl* control = controls->First(&kind); control != nullptr;
             control = controls->Next(&kind)) {
            const char* keyword = control->Keyword();
            // The controls left out here are sent further down with values of their own; sending
            // them from the walk as well would put two pairs under one key.
            if (keyword == nullptr || (twoWay && isSpecialTintwellControl(keyword)) ||
                std::strcmp(keyword, "*CustomPrintSize") == 0 ||
                (customKept && std::strcmp(keyword, "*PageSize") == 0))
                continue;
            // Records the index that the pair pushed below will get, so installable options at
            // places 0 and 3 give "0,3,". Pairs may therefore only be appended after this, not
            // inserted before or removed. Because this test comes first, an installable dynamic
            // popup at its default is still sent, and the list stays in step.
            if (IsInInstallableOptionsGroup(*control))
                installable += std::to_string(pairs.size()) + ",";
            else if (twoWay && IsDynamicPopupAtDefault(*control, kind))
                continue;
            std::string value = CutUtf8(control->CopyCurrentControlValueString().ToUtf8(),
                                        MaxValueBytes);
            // "SameAsPageSize" would refer to a page size the PPD does not list, so with a custom
            // page the helper is told so by name.
            if (m_data.IsCustomPageSize() && std::strcmp(keyword, "*QnPrintSize") == 0 &&
                value == "SameAsPageSize")
                value = "CustomPageSize";
            pairs.push_back({Wide(keyword + 1), Wide(value)});
        }
        AddCustomPrintSize(pairs, *controls);
    }
    // Without a shared block there is no helper object; the pairs are still returned.
    if (HelperApplication* helper = Helper())
        helper->Block().SetField(SharedBlock::InstallableOffset, SharedBlock::InstallableBytes,
                                 installable);
    if (customKept) {
        pairs.push_back({L"PageSize", L"Custom"});
        pairs.push_back({L"CustomPageSize", Wide(m_customSizeValue)});
    }
    // The walk above left these notes out in two-way mode. One the PPD lacks is skipped, while one
    // without text is sent as an empty value.
    if (twoWay && controls != nullptr) {
        for (const char* keyword : SpecialTintwellKeywords)
            if (PPDXJobNote* note = controls->FindJobNote(keyword, /*exact=*/true))
                pairs.push_back({Wide(keyword + 1), Wide(note->GetNotes() ? note->GetNotes() : "")});
    }
    AddModelSettings(pairs, controls);
    return pairs;
}

void UI_Panel::AddCustomPrintSize(std::vector<PDEKeyValue>& pairs, PPDXControls& controls) const
{
    // Found whatever the display options: the PPD's custom print size belongs to no group.
    const PPDXCustomPageSizeControl* custom =
        controls.FindCustomPageSize("*CustomPrintSize", /*exact=*/true);
    if (custom == nullptr)
        return;
    PPDXControl* printSize = controls.Find("*QnPrintSize", nullptr, /*exact=*/true);
    const std::string printValue =
        printSize != nullptr ? printSize->CopyCurrentControlValueString().ToUtf8() : "";
    std::string value;
    // Three cases: with the custom print size selected, or no print-size control at all, the
    // control's own value goes out; when the print follows a custom page, the page's value does;
    // otherwise "False" says that no custom print size is in use.
    if (printSize == nullptr || strcasecmp(printValue.c_str(), "CustomPrintSize") == 0)
        value = custom->CopyCurrentControlValueString().ToUtf8();
    else if (printValue == "SameAsPageSize" && m_data.IsCustomPageSize() &&
             !m_customSizeValue.empty())
        value = m_customSizeValue;
    else
        value = "False";
    pairs.push_back({L"CustomPrintSize", Wide(value)});
}

void UI_Panel::AddModelSettings(std::vector<PDEKeyValue>& pairs, PPDXControls* controls) const
{
    const int32_t selected = m_data.SelectedWatermarkIndex();
    const QuarnWatermark* watermark = m_data.SelectedWatermark();
    // The helper counts watermarks from 1 and takes 0 as none, so index 2 goes out as "3". The
    // pointer decides and not the index, so an index for which the model gives no watermark is
    // sent as 0.
    pairs.push_back({L"*Qn_WATERMARK", std::to_wstring(watermark != nullptr ? selected + 1 : 0)});
    pairs.push_back({L"*Qn_WATERMARK_FIRSTPAGEONLY",
                     watermark != nullptr && watermark->FirstPageOnly() ? L"True" : L"False"});
    for (const PDEKeyValue& pair : m_data.PaperCatalog())
        pairs.push_back(pair);
    const std::string copies =
        std::to_string(m_data.GetNumCopiesFromOS()).substr(0, MaxCopiesDigits);
    pairs.push_back({L"*Qn_COPIES", Wide(copies)});
    pairs.push_back({L"num copies", Wide(copies)});
    // A PPD with its own orientation control has had it sent by the walk, so the dialog's
    // orientation fills in only where there is none. Values 1 and 3 go as portrait and the others,
    // 0 included, as landscape.
    if (controls == nullptr || controls->Find("*QnOrientation", nullptr, true) == nullptr) {
        const int32_t orientation = m_data.GetPageOrientationFromOS();
        const bool portrait = orientation == 1 || orientation == 3;
        pairs.push_back({L"*QnOrientation", portrait ? L"Portrait" : L"Landscape"});
    }
    std::size_t slot = 0;
    for (const PDEKeyValue& pair : m_data.MixedMedia()) {
        // Pairs with an empty key use up a slot too, so the limit is on the places looked at and
        // not on the pairs sent.
        if (slot++ >= PDEData::MaxMixedMediaPairs)
            break;
        if (!pair.szKey.empty())
            pairs.push_back(pair);
    }
}

// Applies the pairs in list order. One pair can pass through several steps: a mixed-media keyword
// is collected for the model and also looked up as a PPD control. Mixed media is replaced as a
// whole, whereas paper-catalog entries are overwritten from the first slot on, and slots the list
// does not reach keep their values.
void UI_Panel::SetUpdatedSettings(const std::vector<PDEKeyValue>& pairs)
{
    std::vector<PDEKeyValue> mixedMedia;
    std::size_t paperCatalog = 0;
    std::size_t dropped = 0;
    for (const PDEKeyValue& pair : pairs) {
        // The asterisk taken off for sending is put back before the cut, so it counts towards the
        // 64 bytes.
        const std::string keyword = CutUtf8("*" + Utf8(pair.szKey), MaxKeywordBytes);
        const std::string value = CutUtf8(Utf8(pair.szValue), MaxValueBytes);
        ApplyWatermarkSetting(keyword, value);
        if (StartsWith(keyword, "*Qn_COPIES"))
            m_data.SetCopies(CFString::FromUtf8(value).IntValue());
        if (StartsWithOneOf(keyword, MixedMediaPrefixes)) {
            if (mixedMedia.size() < PDEData::MaxMixedMediaPairs)
                mixedMedia.push_back({Wide(keyword.substr(1)), Wide(value)});
            else
                ++dropped;
        }
        if (StartsWithOneOf(keyword, PaperCatalogPrefixes)) {
            // The bound is tested before the write, so the index stays below PaperCatalogPairs;
            // further pairs are only counted for the log.
            if (paperCatalog < PDEData::PaperCatalogPairs)
                m_data.PaperCatalog()[paperCatalog++] = {Wide(keyword.substr(1)), Wide(value)};
            else
                ++dropped;
        }
        // True means the keyword was one of the special notes, even if no note could be set, so it
        // must not reach the ordinary lookup below.
        if (ApplyTintwellNote(keyword, value))
            continue;
        PPDXControls* controls = m_data.PPD().GetControls();
        if (PPDXControl* control =
                controls != nullptr ? controls->Find(keyword.c_str(), nullptr, true) : nullptr)
            control->SetCurrentControlWithCFString(CFString::FromUtf8(value));
    }
    // Done once after the loop and also when nothing was collected, so an answer without mixed
    // media clears what the model held.
    m_data.SetMixedMedia(std::move(mixedMedia));
    if (dropped > 0)
        ExtensionLog("%zu mixed-media or paper-catalog pairs past the model's room were dropped\n",
                     dropped);
    DrawUserPane();
}

void UI_Panel::ApplyWatermarkSetting(const std::string& keyword, const std::string& value)
{
    if (!StartsWith(keyword, "*Qn_WATERMARK"))
        return;
    // This longer keyword also starts with "*Qn_WATERMARK", so it has to be caught before the
    // value is read as a selection number. It changes the watermark selected at this moment, so
    // the selection pair must come earlier in the list, the order in which AddModelSettings writes
    // them.
    if (StartsWith(keyword, "*Qn_WATERMARK_FIRSTPAGEONLY")) {
        if (QuarnWatermark* watermark = m_data.SelectedWatermark())
            watermark->SetFirstPageOnly(Wide(value));
        return;
    }
    const int32_t selection = CFString::FromUtf8(value).IntValue();
    const auto count = static_cast<int32_t>(m_data.Watermarks().size());
    // Turns the number counted from 1 back into an index: 0 selects none and 3 selects index 2. A
    // number past the limit, such as 25, selects index 19 when the model holds at least twenty
    // watermarks and none when it holds five.
    if (selection == 0)
        m_data.SetSelectedWatermarkIndex(-1);
    else if (selection >= 1 && selection <= MaxWatermarkSelection)
        m_data.SetSelectedWatermarkIndex(selection - 1);
    else if (count >= MaxWatermarkSelection)
        m_data.SetSelectedWatermarkIndex(MaxWatermarkSelection - 1);
    else
        m_data.SetSelectedWatermarkIndex(-1); // index 19 names no watermark here
}

// Returns whether the keyword was dealt with here, not whether a note was stored. Outside two-way
// mode these keywords are left to the ordinary control lookup.
bool UI_Panel::ApplyTintwellNote(const std::string& keyword, const std::string& value)
{
    if (!m_data.isBIDIEnabled() || !isSpecialTintwellControl(keyword.c_str()))
        return false;
    PPDXControls* controls = m_data.PPD().GetControls();
    if (controls == nullptr)
        return true;
    PPDXJobNote* note = controls->FindJobNote(keyword.c_str(), /*exact=*/true);
    // A PPD without this note gets one added, so the returned text has a place to be kept.
    if (note == nullptr)
        note = m_data.PPD().AddJobNote(keyword.c_str(), "FPQnNotes", ReturnedNoteMaxLength);
    if (note != nullptr)
        note->SetUTF8Notes(CFString::FromUtf8(value));
    return true;
}

void UI_Panel::GetWatermarks(SharedMemoryList& block)
{
    // The result is not needed: when nothing is stored the model keeps its list, and the defaults
    // step in only if that is still empty.
    m_data.GetWatermarksFromPreferences();
    if (m_data.Watermarks().empty())
        m_data.SetWatermarks(DefaultWatermarks());
    std::vector<std::string> definitions;
    for (const auto& watermark : m_data.Watermarks())
        definitions.push_back(watermark->Definition());
    block.WriteWatermarks(definitions);
}

int32_t UI_Panel::UpdateWatermarks(SharedMemoryList& block)
{
    BlockReadError error = BlockReadError::None;
    const std::optional<std::vector<std::string>> definitions = block.ReadWatermarks(error);
    // A failed read leaves the model's watermarks alone and returns their count. A list that was
    // read but is empty is not a failure and does replace them.
    if (!definitions) {
        ExtensionLog("The helper's watermarks are not taken: %s\n", Describe(error));
        return static_cast<int32_t>(m_data.Watermarks().size());
    }
    ReplaceWatermarks(*definitions);
    return static_cast<int32_t>(definitions->size());
}

// Builds the new list completely before SetWatermarks, as the kept entries are copied from the
// list it replaces. They follow directly after the new ones: with 22 held and 3 returned, the two
// from index 20 on move to indices 3 and 4, and the result has 5.
void UI_Panel::ReplaceWatermarks(const std::vector<std::string>& definitions)
{
    // Watermarks past the block's twenty stay as they were.
    std::vector<std::unique_ptr<QuarnWatermark>> watermarks;
    for (const std::string& definition : definitions)
        watermarks.push_back(std::make_unique<QuarnWatermark>(definition));
    std::vector<std::unique_ptr<QuarnWatermark>> kept;
    for (std::size_t i = SharedBlock::MaxWatermarks; i < m_data.Watermarks().size(); ++i)
        kept.push_back(std::make_unique<QuarnWatermark>(m_data.Watermarks()[i]->Definition()));
    for (auto& watermark : kept)
        watermarks.push_back(std::move(watermark));
    m_data.SetWatermarks(std::move(watermarks));
}

std::vector<std::unique_ptr<QuarnWatermark>> UI_Panel::DefaultWatermarks() const
{
    std::vector<std::unique_ptr<QuarnWatermark>> watermarks;
    const Bundle* bundle = m_data.GetBundle().get();
    for (int32_t i = 0; i < DefaultWatermarkCount; ++i) {
        const std::string key = "Watermark" + std::to_string(i);
        const CFString definition = PDEBundle::CopyLocalizedCFString(key.c_str(), bundle);
        // A localized lookup that finds no text gives back the key itself, so a result equal to
        // "Watermark2" means there is no such default. It is skipped and the later ones move up.
        if (!definition.IsNull() && definition.ToUtf8() != key)
            watermarks.push_back(std::make_unique<QuarnWatermark>(definition.ToUtf8()));
    }
    return watermarks;
}

std::string UI_Panel::PrinterAddress(bool* twoWay) const
{
    return m_data.GetConcordPrinterAddress(twoWay);
}

bool UI_Panel::IsTwoWay() const
{
    return m_data.isBIDIEnabled();
}

const Bundle* UI_Panel::PaneBundle() const
{
    return m_data.GetBundle().get();
}

const std::filesystem::path& UI_Panel::PPDCopyPath() const
{
    return m_data.TemporaryPPDPath();
}

void UI_Panel::TakeAnswer(const std::vector<PDEKeyValue>& pairs,
                          const std::vector<std::string>& watermarks)
{
    // The watermarks have to be replaced first: the pairs select one by index and set its
    // first-page flag, and a later replacement would lose that flag. The save comes between, so it
    // stores the definitions as they are before the pairs are applied; its failure does not stop
    // the settings.
    ReplaceWatermarks(watermarks);
    m_data.SaveWatermarksToPreferences();
    SetUpdatedSettings(pairs);
}

void UI_Panel::OnHelperWindowOpen(bool open)
{
    if (m_observer == nullptr)
        return;
    m_observer->setFullPropertiesButtonStatusON(!open);
    m_observer->setCustomizeQuickAccessButtonButtonStatusON(!open);
    m_observer->setDefaultsButtonStatusON(!open);
    // This call takes true to grey its controls out, while the two greyout calls below take true
    // to enable theirs, hence the opposite signs. When the window closes, the configure button
    // comes back only in two-way mode.
    m_observer->greyoutShortcutControls(/*greyOut=*/open);
    m_observer->greyoutConfigureButton(/*enabled=*/!open && m_data.isBIDIEnabled());
    m_observer->greyoutBIDICheckbox(/*enabled=*/!open);
}
