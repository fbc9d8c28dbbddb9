/*
 * Holds a job's ordered list of covers, inserts, tabs and page ranges, together with its chapter
 * and finishing values, and converts all of it to and from one flat list of key/value pairs.
 * Prototypes passed to Init supply the default properties, so Init has to come before SetSettings
 * if those defaults are to apply. New entries go through AddSetting, which checks the range and
 * keeps covers at the front. The cut count and the tab set properties belong to the whole list,
 * not to one tab, yet they travel with each tab in the flat form. Positions are plain indexes and
 * shift when entries are added or removed.
 */
#include "MMSettingData.h"

#include "QnModelResult.h"
#include "QnUnknownSetting.h"
#include "StrFmt.h"
#include "StrUtl.h"
#include "propdeck.h"

#include <algorithm>
#include <cassert>

namespace {

const wchar_t* const ChaptersKey = L"Chapters";
const wchar_t* const SubsetFinishingKey = L"SubsetFinishing";
const wchar_t* const InsertTypeKey = L"*QnMMInsType";
const wchar_t* const TotalCutsKey = L"*TotalCuts";
const wchar_t* const TabNumKey = L"*TabNum";
const wchar_t* const TabOrderKey = L"*QnMMTabOrder";

// Replaces each value of `defaults` by the value of the same key in `given` (first match) when
// that is not empty.
void TakeGivenValues(std::vector<KeyValue>& defaults, const std::vector<KeyValue>& given)
{
    // The defaults decide which keys exist: a key found only in `given` is dropped, and an empty
    // given value leaves the default standing.
    for (KeyValue& pair : defaults) {
        CStdStr<wchar_t> value = StrUtl::GetValue(given, pair.key.c_str());
        if (!value.empty())
            pair.value = std::move(value);
    }
}

void EraseFirst(std::vector<KeyValue>& list, const std::wstring& key)
{
    // Later entries with the same key stay in the list.
    const int index = StrUtl::FindKey(list, key.c_str(), /*byValue=*/false);
    if (index >= 0)
        list.erase(list.begin() + index);
}

bool IsCover(enumMMSettingType type)
{
    return type == MMSettingFrontCover || type == MMSettingBackCover;
}

bool IsInsert(enumMMSettingType type)
{
    return type == MMSettingBlankInsert || type == MMSettingTab;
}

} // namespace

// --- Set-up and copies ---

void MMSettingData::Init(Prototypes initSettings)
{
    m_initSettings = std::move(initSettings);
    InitSettings();
}

void MMSettingData::InitSettings()
{
    // GetInitSetting leaves its output alone when there is no matching prototype, so the cover
    // defaults and tab set below keep their old content in that case, while the cut count is reset
    // regardless.
    m_totalCuts = DefaultTotalCuts;
    (void)GetInitSetting(MMSettingFrontCover, m_frontCoverDefaults);
    (void)GetInitSetting(MMSettingBackCover, m_backCoverDefaults);
    (void)GetInitSetting(MMSettingTabSet, m_tabSetProperties);
}

int32_t MMSettingData::GetInitSetting(enumMMSettingType type,
                                      std::vector<KeyValue>& properties) const
{
    if (m_initSettings == nullptr)
        return kModelResultFailed;
    // The first prototype of a type wins. On failure `properties` is untouched, which lets callers
    // pass in a fallback or an empty list.
    for (const QnMMSetting& prototype : *m_initSettings) {
        if (prototype.GetType() == type) {
            properties = prototype.GetProperties();
            return kModelResultOk;
        }
    }
    return kModelResultFailed;
}

void MMSettingData::ClearSettings(bool reinitialise)
{
    // The two "same" flags are not touched here. Without reinitialising, the cut count, cover
    // defaults and tab set also stay as they are.
    m_chapters.clear();
    m_finishingSubset = false;
    m_settings.clear();
    if (reinitialise)
        InitSettings();
}

void MMSettingData::Delete()
{
    // Gives up this object's hold on the prototypes; until the next Init, GetInitSetting fails and
    // new settings read from pairs get no default properties.
    m_initSettings.reset();
    ClearSettings(/*reinitialise=*/false);
}

void MMSettingData::CopySettings(const MMSettingData& other)
{
    // Needed because the clearing below would empty the source as well.
    if (&other == this)
        return;
    ClearSettings(/*reinitialise=*/true);
    m_chapters = other.m_chapters;
    m_finishingSubset = other.m_finishingSubset;
    m_tabSetProperties = other.m_tabSetProperties;
    m_frontCoverDefaults = other.m_frontCoverDefaults;
    m_backCoverDefaults = other.m_backCoverDefaults;
    m_totalCuts = other.m_totalCuts;
    // The prototypes and the two "same" flags are not part of this copy; Copy adds the flags.
    m_settings = other.m_settings;
}

void MMSettingData::Copy(const MMSettingData& other)
{
    m_coverSettingSame = other.m_coverSettingSame;
    m_tabTextAttributeSame = other.m_tabTextAttributeSame;
    CopySettings(other);
}

int32_t MMSettingData::ApplyJobTemplate(const MMSettingData& templateSettings)
{
    // Uses CopySettings and not Copy, so the job keeps its own "same" flags when a template is
    // applied.
    CopySettings(templateSettings);
    return kModelResultOk;
}

// --- Settings ---

int32_t MMSettingData::AddSetting(enumMMSettingType type, const std::vector<KeyValue>& properties,
                                  const CStdStr<wchar_t>& range, bool before)
{
    // The empty old range means that no existing entry is being replaced. The reason for a refusal
    // stays in m_rangeCode.
    if (!IsValidRange(type, m_rangeCode, range, CStdStr<wchar_t>()))
        return kModelResultFailed;
    // Inserting can move the whole list in memory, so pointers obtained from GetSetting earlier
    // must not be used afterwards.
    m_settings.insert(m_settings.begin() + GetSettingPosition(type),
                      QnMMSetting(type, properties, range, before));
    return kModelResultOk;
}

int32_t MMSettingData::UpdateSetting(int32_t index, const std::vector<KeyValue>& properties,
                                     const CStdStr<wchar_t>& range, bool before)
{
    QnMMSetting* setting = GetSetting(index);
    // The entry's present range is passed along because it is still in the list the new one is
    // checked against. Nothing is changed until the check has passed, so a refused update leaves
    // the entry whole.
    if (setting == nullptr ||
        !IsValidRange(setting->GetType(), m_rangeCode, range, setting->GetRange()))
        return kModelResultFailed;
    setting->SetProperties(properties);
    setting->SetRange(range);
    setting->SetBefore(before);
    return kModelResultOk;
}

void MMSettingData::DeleteSetting(int32_t index)
{
    if (GetSetting(index) == nullptr)
        return;
    // Read before the erase, after which the index refers to the next entry.
    const enumMMSettingType type = m_settings[static_cast<size_t>(index)].GetType();
    m_settings.erase(m_settings.begin() + index);
    if (type == MMSettingTab) {
        // Tabs before the removed one keep their numbers; only those that moved up are renumbered.
        UpdateTabNum(index);
    } else if (IsCover(type) && m_coverSettingSame &&
               GetTypeSettingCount(MMSettingFrontCover) !=
                   GetTypeSettingCount(MMSettingBackCover)) {
        // Covers cannot count as the same when only one side is left. With one of each, deleting
        // the front gives 0 against 1 and clears the flag.
        m_coverSettingSame = false;
    }
}

// Switching off removes the first cover of the kind, so that a list read with two front covers
// never loses the wrong one.
void MMSettingData::UpdateCoverSetting(enumMMSettingType type, bool on)
{
    const int32_t index = FindSetting(type, 0);
    if (!on) {
        if (index >= 0)
            DeleteSetting(index);
        return;
    }
    const std::vector<KeyValue>& defaults =
        type == MMSettingFrontCover ? m_frontCoverDefaults : m_backCoverDefaults;
    // An existing cover is put back to its defaults in place, keeping its position and range.
    // Adding cannot be refused, as covers have no range check.
    if (index >= 0)
        m_settings[static_cast<size_t>(index)].SetProperties(defaults);
    else
        (void)AddSetting(type, defaults, CStdStr<wchar_t>(), /*before=*/true);
}

QnMMSetting* MMSettingData::GetSetting(int32_t index)
{
    // The negative test must come first, since the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= m_settings.size())
        return nullptr;
    return &m_settings[static_cast<size_t>(index)];
}

const QnMMSetting* MMSettingData::GetSetting(int32_t index) const
{
    // The non-const overload only looks the entry up, so sharing it changes nothing in this
    // object.
    return const_cast<MMSettingData*>(this)->GetSetting(index);
}

enumMMSettingType MMSettingData::GetSettingType(int32_t index) const
{
    const QnMMSetting* setting = GetSetting(index);
    return setting != nullptr ? setting->GetType() : MMSettingNone;
}

const QnMMSetting* MMSettingData::GetSetting(enumMMSettingType type, int32_t n) const
{
    // When there is no n-th entry, FindSetting gives -1 and GetSetting turns that into null.
    return GetSetting(FindSetting(type, n));
}

int32_t MMSettingData::GetSetting(int32_t index, enumMMSettingType& type,
                                  std::vector<KeyValue>& properties, CStdStr<wchar_t>& range,
                                  bool& before) const
{
    const QnMMSetting* setting = GetSetting(index);
    if (setting == nullptr)
        return kModelResultFailed;
    type = setting->GetType();
    properties = setting->GetProperties();
    range = setting->GetRange();
    before = setting->GetBefore();
    return kModelResultOk;
}

int32_t MMSettingData::GetTypeSettingCount(enumMMSettingType type) const
{
    return static_cast<int32_t>(
        std::count_if(m_settings.begin(), m_settings.end(),
                      [type](const QnMMSetting& setting) { return setting.GetType() == type; }));
}

bool MMSettingData::GetCoverEnabled(enumMMSettingType type) const
{
    return FindSetting(type, 0) >= 0;
}

int32_t MMSettingData::GetSettingPosition(enumMMSettingType type) const
{
    if (type == MMSettingFrontCover)
        return 0;
    // Covers stand before everything else, the front one first: in a list of front cover and page
    // range, a back cover goes to index 1. Other types are appended in the order they arrive.
    if (type == MMSettingBackCover)
        return GetSettingType(0) == MMSettingFrontCover ? 1 : 0;
    return static_cast<int32_t>(m_settings.size());
}

int32_t MMSettingData::GetSettingIndex(const QnMMSetting* setting) const
{
    if (setting == nullptr)
        return -1;
    for (size_t i = 0; i < m_settings.size(); ++i) {
        // Compares by content and not by address, so a copy of an entry is found too, and of
        // several equal entries the first one is reported.
        if (setting->IsSame(&m_settings[i]))
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool MMSettingData::FindSameSetting(const std::vector<QnMMSetting>& list,
                                    const QnMMSetting* setting)
{
    return setting != nullptr &&
           std::any_of(list.begin(), list.end(),
                       [setting](const QnMMSetting& entry) { return setting->IsSame(&entry); });
}

bool MMSettingData::IsSameSetting(const std::vector<QnMMSetting>& a,
                                  const std::vector<QnMMSetting>& b)
{
    // The order of entries does not matter: the sizes must match and each entry of `a` must have
    // an equal in `b`.
    return a.size() == b.size() &&
           std::all_of(a.begin(), a.end(),
                       [&b](const QnMMSetting& setting) { return FindSameSetting(b, &setting); });
}

int32_t MMSettingData::FindSetting(enumMMSettingType type, int32_t n) const
{
    int32_t seen = 0;
    for (size_t i = 0; i < m_settings.size(); ++i) {
        // `seen` advances only on entries of the wanted type, and n counts from 0. In a list of
        // front cover, tab, page range, tab, asking for tab 1 gives index 3.
        if (m_settings[i].GetType() == type && seen++ == n)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// --- Checks and queries ---

bool MMSettingData::IsValidRange(enumMMSettingType type, ERR_RANGECODE& code,
                                 const CStdStr<wchar_t>& range,
                                 const CStdStr<wchar_t>& oldRange) const
{
    // Set first, so that types without a range check, such as covers, return with a valid code and
    // not one left from an earlier call.
    code = RangeValid;
    if (IsInsert(type))
        return QnMMRange::IsValidInsertPage(range, code);
    if (type == MMSettingPageRange)
        return IsValidPageRange(range, code, oldRange);
    return true;
}

bool MMSettingData::IsValidPageRange(const CStdStr<wchar_t>& range, ERR_RANGECODE& code,
                                     const CStdStr<wchar_t>& oldRange) const
{
    std::vector<CStdStr<wchar_t>> pageRanges;
    for (const QnMMSetting& setting : m_settings) {
        if (setting.GetType() == MMSettingPageRange)
            pageRanges.push_back(setting.GetRange());
    }
    // Only page ranges are compared with each other; ranges of inserts and tabs do not enter the
    // list.
    code = QnMMRange::CheckRangeList(range, pageRanges, oldRange);
    return code == RangeValid;
}

int32_t MMSettingData::GetTabNum(int32_t index) const
{
    // A negative index counts no entries and one past the end counts them all. With tabs at 1 and
    // 3, index 3 gives 2. Unlike UpdateTabNum, the result does not start over at the cut count.
    const size_t end = std::min(static_cast<size_t>(std::max(index, 0)), m_settings.size());
    return 1 + static_cast<int32_t>(std::count_if(
                   m_settings.begin(), m_settings.begin() + static_cast<std::ptrdiff_t>(end),
                   [](const QnMMSetting& setting) { return setting.GetType() == MMSettingTab; }));
}

bool MMSettingData::GetTabOrder() const
{
    const CStdStr<wchar_t> order = StrUtl::GetValue(m_tabSetProperties, TabOrderKey);
    // A missing or empty order counts as first to last.
    return order.empty() || order == L"FirstToLast";
}

void MMSettingData::UpdateTabNum(int32_t startIndex)
{
    assert(m_totalCuts >= 1 && "the cut count is kept at 1 or more");
    int32_t number = 0;
    for (size_t i = 0; i < m_settings.size(); ++i) {
        QnMMSetting& setting = m_settings[i];
        if (setting.GetType() != MMSettingTab)
            continue;
        // Starts over at 1 after the last cut: with 5 cuts the tabs get 1 to 5, then 5 % 5 + 1 =
        // 1. The division needs a cut count of at least 1.
        number = number % m_totalCuts + 1;
        // Tabs before startIndex are counted but not written, so the numbering carries on from
        // them. A negative start renumbers all tabs.
        if (static_cast<int64_t>(i) >= startIndex)
            setting.SetSetting(KeyValue(TabNumKey, StrFmt::GetTxt(static_cast<int>(number))));
    }
}

bool MMSettingData::IsSame(const MMSettingData& other) const
{
    if (!IsSameSetting(m_settings, other.m_settings) || m_chapters != other.m_chapters ||
        m_finishingSubset != other.m_finishingSubset)
        return false;
    return std::all_of(m_tabSetProperties.begin(), m_tabSetProperties.end(),
                       [&other](const KeyValue& pair) {
                           return StrUtl::FindKey(other.m_tabSetProperties, pair.key.c_str(),
                                                  /*byValue=*/false) >= 0;
                       });
}

// --- Key/value form ---

int32_t MMSettingData::GetSettings(std::vector<KeyValue>& settings) const
{
    settings.emplace_back(ChaptersKey, m_chapters);
    // The finishing flag means something only with a known chapter value; otherwise its pair
    // repeats the chapter value, which is empty or the unknown marker. The pairs are appended, so
    // the caller's list is not cleared.
    if (!m_chapters.empty() && !IsUnknownSetting(m_chapters))
        settings.emplace_back(SubsetFinishingKey, m_finishingSubset ? L"True" : L"False");
    else
        settings.emplace_back(SubsetFinishingKey, m_chapters);
    for (const QnMMSetting& setting : m_settings)
        WriteSetting(setting, settings);
    return kModelResultOk;
}

void MMSettingData::WriteSetting(const QnMMSetting& setting, std::vector<KeyValue>& settings) const
{
    const enumMMSettingType type = setting.GetType();
    // The header must precede its properties, because ExtractSetting takes everything up to the
    // next header as belonging to it. For inserts and tabs the value also encodes the before flag,
    // which RevertInsertRange reads back.
    settings.emplace_back(
        QnMMSetting::GetSettingHeader(type),
        IsInsert(type) ? QnMMSetting::ConvertInsertRange(setting.GetRange(), setting.GetBefore())
                       : setting.GetRange());
    if (type == MMSettingBlankInsert) {
        settings.emplace_back(InsertTypeKey, L"Blank");
    } else if (type == MMSettingTab) {
        settings.emplace_back(InsertTypeKey, L"Tab");
        // These values are shared by all tabs but have no header of their own, so each tab carries
        // a copy for ReadTabSetValues to pick up.
        settings.emplace_back(TotalCutsKey, StrFmt::GetTxt(static_cast<int>(m_totalCuts)));
        settings.insert(settings.end(), m_tabSetProperties.begin(), m_tabSetProperties.end());
    }
    settings.insert(settings.end(), setting.GetProperties().begin(), setting.GetProperties().end());
}

int32_t MMSettingData::SetSettings(const std::vector<KeyValue>& settings)
{
    ClearSettings(/*reinitialise=*/true);
    const int32_t count = static_cast<int32_t>(settings.size());
    for (int32_t i = 0; i < count; ++i) {
        const KeyValue& pair = settings[static_cast<size_t>(i)];
        if (pair.key == ChaptersKey) {
            m_chapters = pair.value;
        } else if (pair.key == SubsetFinishingKey) {
            // Anything but "True" in any letter case gives false, including the empty text or
            // marker that GetSettings writes when there are no known chapters.
            m_finishingSubset = pair.value.CompareNoCase(L"True") == 0;
        } else {
            std::vector<KeyValue> properties;
            // Moves to the last pair consumed, and the loop's own step then reaches the next
            // header. With a header at 2, one property at 3 and the next header at 4, this returns
            // 3.
            i = ExtractSetting(settings, i + 1, properties);
            // An entry that is refused or unknown is passed over, and the rest of the list is
            // still read.
            ReadSetting(pair, std::move(properties));
        }
    }
    return kModelResultOk;
}

// An insert type, or a '^' in the header value, makes a blank insert or a tab whatever the header
// key; otherwise the key decides, and a key other than "Front", "Back" and "PageRange" places
// nothing.
void MMSettingData::ReadSetting(const KeyValue& header, std::vector<KeyValue> properties)
{
    const CStdStr<wchar_t> insertType = StrUtl::GetValue(properties, InsertTypeKey);
    enumMMSettingType type = MMSettingPageRange;
    CStdStr<wchar_t> range = header.value;
    bool before = true;
    // Checked before the header key, so a tab or insert is recognised by its properties even under
    // a page-range header.
    if (!insertType.empty() || header.value.find(L'^') != CStdStr<wchar_t>::npos) {
        range = QnMMSetting::RevertInsertRange(header.value, before);
        type = insertType == L"Tab" ? MMSettingTab : MMSettingBlankInsert;
    } else if (header.key == L"Front") {
        type = MMSettingFrontCover;
        // Covers have a fixed range, so the value in their header is ignored; the back cover below
        // uses "-1" likewise.
        range = L"1";
    } else if (header.key == L"Back") {
        type = MMSettingBackCover;
        range = L"-1";
    } else if (header.key != L"PageRange") {
        return;
    }

    // Has to run before the tab's own properties are filled in, because it takes the shared values
    // out of them.
    if (type == MMSettingTab)
        ReadTabSetValues(properties);
    std::vector<KeyValue> settingProperties;
    (void)GetInitSetting(type, settingProperties);
    // Starting from the prototype gives every property it lists a value, even when the input names
    // only some of them. Without a prototype the setting ends up with no properties.
    TakeGivenValues(settingProperties, properties);
    (void)AddSetting(type, settingProperties, range, before);
}

void MMSettingData::ReadTabSetValues(std::vector<KeyValue>& properties)
{
    const CStdStr<wchar_t> cuts = StrUtl::GetValue(properties, TotalCutsKey);
    // Without a cut count in this tab, the one already held stays in force.
    if (!cuts.empty()) {
        SetTotalCuts(ATOI(cuts.c_str()));
        properties.erase(
            std::remove_if(properties.begin(), properties.end(),
                           [](const KeyValue& pair) { return pair.key == TotalCutsKey; }),
            properties.end());
    }
    // Starts from the prototype and not from the current tab set, so a value this tab omits
    // returns to its default. With several tabs, the last one read therefore decides.
    std::vector<KeyValue> tabSet;
    (void)GetInitSetting(MMSettingTabSet, tabSet);
    TakeGivenValues(tabSet, properties);
    // The shared keys are taken out here so that they are not also kept as this tab's own
    // properties.
    for (const KeyValue& pair : tabSet)
        EraseFirst(properties, pair.key);
    m_tabSetProperties = std::move(tabSet);
}

int32_t MMSettingData::ExtractSetting(const std::vector<KeyValue>& settings, int32_t start,
                                      std::vector<KeyValue>& properties)
{
    const int32_t count = static_cast<int32_t>(settings.size());
    // Covers a header that is the last pair: there is nothing to collect, and the returned start
    // ends the caller's loop.
    if (start < 0 || start >= count)
        return start;
    for (int32_t i = start; i < count; ++i) {
        const KeyValue& pair = settings[static_cast<size_t>(i)];
        // Stops one short of the header so that the caller's increment lands on it. When the very
        // next pair is a header, this returns the index of the caller's own header and no
        // properties.
        if (QnMMSetting::IsSettingHeader(pair.key))
            return i - 1;
        properties.push_back(pair);
    }
    return count;
}
