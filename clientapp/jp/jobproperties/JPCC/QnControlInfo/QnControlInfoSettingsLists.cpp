// Whole settings lists between the host's form and the form the controls use.

#include "QnControlInfo.h"

#include "QnCustomPageSizeInfo.h"
#include "QnGroupControl.h"
#include "QnMixedMediaInfo.h"
#include "QnSettingControl.h"
#include "QnTintwellExpertInfo.h"
#include "QnUnknownSetting.h"
#include "StrFmt.h"
#include "StrUtl.h"

#include <algorithm>

namespace {

// Converts whole settings lists between the host's form and the controls' form, and reads or sets
// the controls' current settings as a list. Towards the controls, ConvertJobPropertiesToUI first
// splits off the mixed media pairs, then ConvertSettingsToUI converts pair by pair and finishes
// with the steps that need several pairs at once, such as custom sizes. ConvertJobPropertiesFromUI
// goes the other way. A QnListControls runs parallel to a list, index for index, and is reused
// only while the group control's version is unchanged.
const wchar_t* const PageSizeKeyword = L"*PageSize";
const wchar_t* const PrintSizeKeyword = L"*QnPrintSize";
const wchar_t* const BookletCoverSizeKeyword = L"*QnBookCoverSize";
const wchar_t* const CatalogKeyword = L"*QnPCMID";
const wchar_t* const CoverCatalogKeyword = L"*QnCoverSizePCMID";
const wchar_t* const CoverCatalogNameKeyword = L"*QnCoverSizePCName";
const wchar_t* const CustomPrintSizeKeyword = L"*CustomPrintSize";
const wchar_t* const ColorModeKeyword = L"*QnColorMode";
const wchar_t* const AllPagesHost = L"1-";
const wchar_t* const AllPagesUI = L"1-999999";

// The pointer goes into the vector, so it must not be used after a pair has been added or erased.
// Null when the key is absent.
KeyValue* FindPair(std::vector<KeyValue>& settings, const wchar_t* key)
{
    const int index = StrUtl::FindKey(settings, key, /*byValue=*/false);
    return index >= 0 ? &settings[static_cast<std::size_t>(index)] : nullptr;
}

// A decimal text in the user's form: '.' becomes the locale's decimal separator.
void UseLocaleDecimalPoint(CStdStr<wchar_t>& text)
{
    const wchar_t separator = StrFmt::GetDecimalPoint();
    if (separator != L'.')
        std::replace(text.begin(), text.end(), L'.', separator);
}

} // namespace

void QnControlInfo::ConvertSettingsToUI(std::vector<KeyValue>& settings, QnListControls* resolved,
                                        const QnListControls* known)
{
    const uint64_t storeVersion = m_groupControl->GetVersion();
    if (resolved != nullptr) {
        resolved->Assign(settings.size());
        resolved->storeVersion = storeVersion;
    }
    // Controls resolved under another store version are not used at all; a count of 0 sends every
    // pair to the lookup below. A `known` shorter than the list covers only its first pairs.
    const std::size_t knownCount =
        known != nullptr && known->storeVersion == storeVersion ? known->controls.size() : 0;
    // Runs from back to front so that an erase moves only pairs already handled. With three pairs,
    // erasing index 1 moves pair 2 down and the next one visited is 0, still in line with `known`.
    // An empty list never enters the loop.
    for (std::size_t index = settings.size(); index-- > 0;) {
        KeyValue& pair = settings[index];
        // Keys may arrive without the leading star, but the control keywords have it. An empty key
        // becomes "*".
        if (pair.key.empty() || pair.key[0] != L'*')
            pair.key.insert(pair.key.begin(), L'*');
        QnSettingControl* control = nullptr;
        uint8_t traits = 0;
        if (index < knownCount) {
            control = known->controls[index];
            traits = known->traits[index];
        } else {
            control = ToSettingControl(m_convertSlots.Find(*m_groupControl, index, pair.key));
            traits = QnListControls::TraitsOf(control);
        }
        // With a server, installable settings are dropped from the list, and from `resolved` at
        // the same index to keep the two parallel.
        if (m_hasServer && (traits & QnListControls::Installable) != 0) {
            settings.erase(settings.begin() + static_cast<std::ptrdiff_t>(index));
            if (resolved != nullptr)
                resolved->Erase(index);
            continue;
        }
        if (resolved != nullptr)
            resolved->Set(index, control, traits);
        if ((traits & QnListControls::ConvertedToUI) != 0)
            (void)control->ConvertToUI(pair.value);
    }
    // Needs the whole list, so it runs after the single pairs are converted. Pairs it appends get
    // no entry in `resolved`, which may therefore end up shorter than the list.
    if (m_customPageSizeInfo != nullptr)
        ConvertCustomSizeToUI(settings, resolved);
    if (KeyValue* coverSize = FindPair(settings, BookletCoverSizeKeyword))
        UseLocaleDecimalPoint(coverSize->value);
    if (m_tintwellExpertInfo != nullptr)
        (void)m_tintwellExpertInfo->ConvertSettings(settings);
}

void QnControlInfo::ConvertJobPropertiesToUI(const std::vector<KeyValue>& host,
                                             std::vector<KeyValue>& ui,
                                             std::vector<KeyValue>& mixedMedia, bool fixRange)
{
    // The temporary copy selects the rvalue overload; passing `host` itself would call this same
    // function again without end.
    ConvertJobPropertiesToUI(std::vector<KeyValue>(host), ui, mixedMedia, fixRange);
}

void QnControlInfo::ConvertJobPropertiesToUI(std::vector<KeyValue>&& host,
                                             std::vector<KeyValue>& ui,
                                             std::vector<KeyValue>& mixedMedia, bool fixRange,
                                             QnListControls* resolved, const QnListControls* known)
{
    // Without mixed media the whole list goes to `ui`, and `mixedMedia` is not touched.
    if (m_mixedMediaInfo == nullptr) {
        ui = std::move(host);
    } else {
        known = nullptr; // the pairs left for `ui` sit elsewhere
        m_mixedMediaInfo->ConvertSettingsToUI(host, mixedMedia, ui);
        KeyValue* pageRange = FindPair(mixedMedia, L"PageRange");
        // The host's open range "1-" becomes "1-999999"; ConvertJobPropertiesFromUI turns it back.
        if (fixRange && pageRange != nullptr && pageRange->value == AllPagesHost)
            pageRange->value = AllPagesUI;
    }
    ConvertSettingsToUI(ui, resolved, known);
}

void QnControlInfo::ResolveControls(const std::vector<KeyValue>& pairs,
                                    QnListControls& controls) const
{
    // The version is stored with the pointers so that ConvertSettingsToUI can tell whether they
    // still apply. The pairs are not changed, and a key may lack its star.
    controls.storeVersion = m_groupControl->GetVersion();
    controls.Assign(pairs.size());
    for (std::size_t index = 0; index < pairs.size(); ++index) {
        QnSettingControl* control = FindSettingControl(StrUtl::WithStar(pairs[index].key));
        controls.Set(index, control, QnListControls::TraitsOf(control));
    }
}

// Tells whether a setting can be converted without the rest of its list. It has to answer false
// for whatever the list-wide steps of ConvertSettingsToUI read or write, so a new step there needs
// its keywords added here.
bool QnControlInfo::IsSettingConvertedAlone(const std::wstring& keyword) const
{
    // With the driver's print-size control present no setting counts as independent, whatever its
    // keyword.
    if (m_scope == ScopeDriver && FindQnControlFromKeyword(PrintSizeKeyword) != nullptr)
        return false;
    if (keyword == PageSizeKeyword || keyword == GetCustomPageSizeKey() ||
        keyword == PrintSizeKeyword || keyword == CustomPrintSizeKeyword)
        return false;
    if (m_customPageSizeInfo != nullptr) {
        std::vector<CStdStr<wchar_t>> parts;
        m_customPageSizeInfo->GetKeys(parts);
        if (std::find(parts.begin(), parts.end(), keyword) != parts.end())
            return false;
    }
    return m_tintwellExpertInfo == nullptr ||
           (keyword != ColorModeKeyword &&
            m_tintwellExpertInfo->ConfirmPropertyKey(keyword) != kModelResultOk);
}

void QnControlInfo::ConvertCustomSizeToUI(std::vector<KeyValue>& settings, QnListControls* resolved)
{
    CStdStr<wchar_t> sizeKeyword = PageSizeKeyword;
    CStdStr<wchar_t> customKeyword = GetCustomPageSizeKey();
    CStdStr<wchar_t> customOption = GetCustomPageSizeOptionKey();

    // The driver's print-size control: a custom page size is named by its size text, and the
    // custom size the list gives is the print size's.
    if (m_scope == ScopeDriver && FindQnControlFromKeyword(PrintSizeKeyword) != nullptr) {
        KeyValue* pageSize = FindPair(settings, PageSizeKeyword);
        const int custom = StrUtl::FindKey(settings, customKeyword.c_str(), /*byValue=*/false);
        CStdStr<wchar_t> display;
        // Both pairs are needed: a page size that selects the custom option, by key or as "custom"
        // in any letter case, and the pair that holds the size.
        if (pageSize != nullptr && custom >= 0 &&
            (pageSize->value == customOption || pageSize->value.CompareNoCase(L"custom") == 0)) {
            const CStdStr<wchar_t> size = settings[static_cast<std::size_t>(custom)].value;
            if (m_customPageSizeInfo->GetControlOptionNameFromKey(size, display) ==
                kModelResultOk) {
                pageSize->value = customOption;
                // The custom option is given the size text as its name; if that fails, the option
                // is created with this name.
                if (SetControlOptionName(PageSizeKeyword, customOption, size) != kModelResultOk)
                    (void)CreateControlOptions(PageSizeKeyword, {KeyValue(customOption, size)},
                                               false);
                // The page size's custom pair has now served its purpose. `pageSize` must not be
                // used after this erase, which is why its value is set earlier.
                settings.erase(settings.begin() + custom);
                if (resolved != nullptr &&
                    static_cast<std::size_t>(custom) < resolved->controls.size())
                    resolved->Erase(static_cast<std::size_t>(custom));
            }
        }
        // From here on the shared steps below work on the print size instead of the page size.
        sizeKeyword = PrintSizeKeyword;
        customKeyword = L"*CustomPrintSize";
        customOption = L"CustomPrintSize";
    }

    const KeyValue* custom = FindPair(settings, customKeyword.c_str());
    if (custom == nullptr)
        return;
    const CStdStr<wchar_t> size = custom->value; // the list grows below
    if (!m_customPageSizeInfo->ConvertSettingToUI(size, settings))
        return;
    // Looked up only now because the conversion may have moved the pairs. If the list had
    // "*CustomPrintSize" but no "*QnPrintSize", the latter is appended with the value
    // "CustomPrintSize".
    if (KeyValue* sizePair = FindPair(settings, sizeKeyword.c_str()))
        sizePair->value = customOption;
    else
        settings.emplace_back(sizeKeyword, customOption);
}

void QnControlInfo::ConvertJobPropertiesFromUI(std::vector<KeyValue>& settings,
                                               std::vector<KeyValue>& mixedMedia,
                                               bool fixRange) const
{
    // The size is read again on each pass because the loop inserts pairs.
    for (std::size_t index = 0; index < settings.size(); ++index) {
        (void)ConvertSettingFromUI(settings[index].key, settings[index].value);
        const bool isEntry = settings[index].key == CatalogKeyword;
        const bool isCoverEntry = settings[index].key == CoverCatalogKeyword;
        if (!isEntry && !isCoverEntry)
            continue;
        KeyValue name;
        // Without a catalog an entry has no name; the host must never receive an empty key.
        if (SetPaperCatalogValues(settings[index].value, name) != kModelResultOk && isEntry)
            continue;
        // A cover entry gets its name pair even when the lookup fails, since its key is set here
        // and so cannot be empty.
        if (isCoverEntry)
            name.key = CoverCatalogNameKeyword;
        // Raising the index puts the name right after its entry and keeps the loop from converting
        // it: for an entry at 2 the name goes to 3, and the next pair visited is 4.
        settings.insert(settings.begin() + static_cast<std::ptrdiff_t>(++index), std::move(name));
    }
    ConvertMixedMediaSettings(mixedMedia);
    if (!fixRange)
        return;
    // Searched by value, not by the PageRange key, and only the one pair found is changed.
    const int allPages = StrUtl::FindKey(mixedMedia, AllPagesUI, /*byValue=*/true);
    if (allPages >= 0)
        mixedMedia[static_cast<std::size_t>(allPages)].value = AllPagesHost;
}

int32_t QnControlInfo::GetControlsCurrentSettings(std::vector<KeyValue>& settings) const
{
    std::vector<CStdStr<wchar_t>> keywords;
    GetSettingControls(keywords);
    for (const CStdStr<wchar_t>& keyword : keywords) {
        KeyValue pair(keyword);
        // Internal controls, controls whose setting cannot be read and unknown settings are left
        // out without failing the call.
        if (IsControlInternal(keyword) ||
            GetControlCurrentSetting(keyword, pair.value) != kModelResultOk ||
            IsUnknownSetting(pair.value))
            continue;
        // Tested before the move below, which empties the pair.
        const bool selectsCustomSize = IsCustomPageSizeSetting(pair);
        settings.push_back(std::move(pair));
        // The size has to follow its page size directly, because SetControlsSettings takes the
        // next pair as the size.
        if (selectsCustomSize)
            settings.emplace_back(GetCustomPageSizeKey(), GetCustomPageSizeSetting(-1));
    }
    return kModelResultOk;
}

int32_t QnControlInfo::SetControlsSettings(const std::vector<KeyValue>& settings, bool checkJobs,
                                           bool convert)
{
    // Each control once, so that restoring the switches gives back what it had before.
    std::vector<CStdStr<wchar_t>> keywords;
    for (const KeyValue& pair : settings) {
        if (StrUtl::FindString(keywords, pair.key.c_str()) < 0)
            keywords.push_back(pair.key);
    }
    std::vector<bool> switches;
    // Constraints of the listed controls are off while the values go in, so that a half-applied
    // list is not judged; `switches` keeps the earlier states for the restore.
    SetControlsConstraintEnabled(keywords, switches, false);

    int32_t result = kModelResultOk;
    for (std::size_t index = 0; index < settings.size(); ++index) {
        KeyValue pair = settings[index];
        // A refused pair is skipped and the rest are still applied. The loop goes on instead of
        // returning, so the constraint switches are always restored, and the caller gets a failure
        // at the end.
        if (checkJobs && !JobsControlValueCanBeSet(pair)) {
            result = kModelResultFailed;
            continue;
        }
        if (convert)
            (void)ConvertSettingToUI(pair.key, pair.value);
        (void)SetControlSetting(pair.key, pair.value);
        // After a custom page size the next pair is consumed as its size, without a look at its
        // key. With the page size at 0 and the size at 1, the loop continues at 2.
        if (index + 1 < settings.size() && IsCustomPageSizeSetting(pair))
            SetCustomPageSizeSetting(settings[++index].value);
    }
    RestoreControlsConstraintEnabled(keywords, switches);
    return result;
}
