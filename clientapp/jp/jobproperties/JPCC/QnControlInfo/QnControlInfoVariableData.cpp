// Variable-data jobs as the model sees them: the split-to-record switch and its wiring, the
// hidden print-range controls, and the options of the Looseleaf master controls.

#include "QnControlInfo.h"

#include "QnOption.h"
#include "QnOptionControl.h"
#include "QnUnknownSetting.h"
#include "StrUtl.h"

#include <algorithm>

namespace {

// Group and subgroup whose controls GetSplitToRecKeys lists.
const wchar_t* const VariableDataGroup = L"FPVDP";
const wchar_t* const SplitToRecordSubGroup = L"FPSplitToRecord";
const wchar_t* const SplitToRecordKeyword = L"*QnSplitToRec";
const wchar_t* const UseMasterKeyword = L"*QnUseMaster";
// The output range is the one IsJobVDPRangeDefined reads first; the input range below is its
// fallback.
const wchar_t* const OutputRangeKeyword = L"*QnOutPrintRange";
const wchar_t* const InputRangeKeyword = L"*QnInpPrintRange";
// Both the option key that stands for no master and the value InitSplitRecControls pairs with the
// looseleaf controls.
const wchar_t* const NoMaster = L"None";

// (keyword, display name) of the print-range controls, in GetVDPRangeKeys order.
const std::pair<const wchar_t*, const wchar_t*> RangeControls[] = {
    {L"*QnInpPrintRange", L"VDPInpPrintRange"},
    {L"*QnInpPrintUnits", L"VDPInpPrintUnits"},
    {L"*QnOutPrintRange", L"VDPOutPrintRange"},
    {L"*QnOutPrintUnits", L"VDPOutPrintUnits"},
};

// Option 0 is "no master", options 1 to 100 the numbered master forms.
constexpr int32_t NumberedMasterOptions = 101;

bool IsNumberedMaster(const std::wstring& setting)
{
    // The comparison takes at most five characters from the start, so a shorter setting such as
    // "form" is simply unequal and cannot throw. "formC12" and "formU3" both count as numbered.
    return setting.compare(0, 5, L"formC") == 0 || setting.compare(0, 5, L"formU") == 0;
}

bool IsUnset(const std::wstring& setting)
{
    // A setting that was never filled in and one that was read as empty are treated alike by the
    // range lookup.
    return IsUnknownSetting(setting) || setting.empty();
}

} // namespace

void QnControlInfo::GetSplitToRecKeys(std::vector<CStdStr<wchar_t>>& keywords) const
{
    (void)GetSubGroupControls(VariableDataGroup, SplitToRecordSubGroup, keywords);
}

bool QnControlInfo::IsSplitToRecJob(int32_t job) const
{
    // The value starts empty and the read result is tested too, so a setting that cannot be read
    // counts as not split. The comparison is exact: "true" would not match.
    KeyValue split(SplitToRecordKeyword, L"");
    const int32_t read = GetJobOrCurrentSetting(job, split);
    return read == kModelResultOk && split.value == L"True";
}

void QnControlInfo::SetSplitToRecordEnabled(const std::vector<bool>& bits)
{
    std::vector<CStdStr<wchar_t>> keywords;
    GetSplitToRecKeys(keywords);
    DisabledJobsControls(keywords, bits);
}

// Wires the split switch to its partner, the page range and the looseleaf masters. It relies on
// the order of the split-to-record keys: the first is the switch, the second its partner. The
// controls must already exist, because those not found are skipped and are not wired later by this
// method.
void QnControlInfo::InitSplitRecControls()
{
    std::vector<CStdStr<wchar_t>> keywords;
    GetSplitToRecKeys(keywords);
    if (keywords.size() < 2)
        return;
    QnSettingControl* split = FindSettingControl(keywords[0]);
    QnSettingControl* partner = FindSettingControl(keywords[1]);
    if (split == nullptr || partner == nullptr)
        return;

    // The partner is disabled while the switch is "False"; the looseleaf masters below get the
    // opposite condition.
    partner->AddDisablingCondition(KeyValue(split->GetKeyword(), L"False"));
    KeyValue range;
    int32_t step = 0;
    (void)GetControlRange(partner->GetKeyword(), range, step);
    // The update value is the key half of the partner's range. It stays empty if the range could
    // not be read, since that result is ignored.
    split->AddUpdateKeyValue(KeyValue(partner->GetKeyword(), range.key));
    // The page range is paired with an empty value, in contrast to the partner, which gets a value
    // from its own range.
    split->AddUpdateKeyValue(KeyValue(GetPageRangeKey(), L""));

    std::vector<CStdStr<wchar_t>> looseleaf;
    GetLooseleafKeys(looseleaf);
    for (const CStdStr<wchar_t>& keyword : looseleaf) {
        if (QnSettingControl* master = FindSettingControl(keyword)) {
            // Splitting and a looseleaf master exclude each other: "True" disables the master, and
            // the update pair on the next line gives "None" as the value that goes with a change
            // of the switch.
            master->AddDisablingCondition(KeyValue(split->GetKeyword(), L"True"));
            split->AddUpdateKeyValue(KeyValue(keyword, NoMaster));
        }
    }
}

void QnControlInfo::GetVDPRangeKeys(std::vector<CStdStr<wchar_t>>& keywords)
{
    // Appends in table order and keeps what the caller's list already holds.
    for (const auto& control : RangeControls)
        keywords.emplace_back(control.first);
}

int32_t QnControlInfo::InitVDPControls()
{
    for (const auto& [keyword, name] : RangeControls) {
        // A control that cannot be created is skipped and the result is still kModelResultOk, so
        // callers cannot learn from it that one is missing.
        if (QnControl* control = CreateControl(L"FPJobInfo", UITypeNote, L"",
                                               KeyValue(keyword, name), /*atFront=*/false)) {
            control->SetHidden(true);
            control->SetResettable(false);
        }
    }
    return kModelResultOk;
}

bool QnControlInfo::IsJobVDPRangeDefined(CStdStr<wchar_t>& range, int32_t job) const
{
    // Cleared first, so that a job whose output range cannot be read leaves no range from an
    // earlier call.
    range.clear();
    KeyValue setting(OutputRangeKeyword, GetUnknownSetting());
    if (GetJobControlSetting(job, setting) != kModelResultOk)
        return false;
    // The input range is tried when the output range was read but is unset. A failed read has
    // already returned false above, without this fallback.
    if (IsUnset(setting.value)) {
        setting = KeyValue(InputRangeKeyword, GetUnknownSetting());
        (void)GetJobControlSetting(job, setting);
    }
    // Assigned before the test, so after a false result the range may hold the unknown-setting
    // text; callers should go by the result.
    range = setting.value;
    return !IsUnset(range);
}

bool QnControlInfo::IsUseLooseleafJob(int32_t job) const
{
    // Starts as unknown, so a value left unfilled is not taken for a master. Numbered masters and
    // masters with a name of their own both count.
    KeyValue master(UseMasterKeyword, GetUnknownSetting());
    const int32_t read = GetJobOrCurrentSetting(job, master);
    return read == kModelResultOk && master.value != NoMaster && !IsUnknownSetting(master.value);
}

void QnControlInfo::SetLooseleafEnabled(const std::vector<bool>& bits)
{
    std::vector<CStdStr<wchar_t>> keywords;
    GetLooseleafKeys(keywords);
    DisabledJobsControls(keywords, bits);
}

int32_t QnControlInfo::ResetLooseleafMasters()
{
    std::vector<CStdStr<wchar_t>> keywords;
    GetLooseleafKeys(keywords);
    for (const CStdStr<wchar_t>& keyword : keywords) {
        QnOptionControl* master = FindOptionControl(keyword);
        if (master == nullptr)
            continue;
        int32_t count = 0;
        (void)master->GetOptionCount(count);
        // Deletes from the end, so the indexes of the remaining options do not shift. With 103
        // options it removes 102 and then 101, leaving 0 to 100. The count is lowered here and not
        // read again, so the loop ends even if a deletion fails.
        while (count > NumberedMasterOptions)
            (void)master->DeleteOption(--count, /*removeConstraints=*/false);
    }
    return kModelResultOk;
}

// Makes sure that a master the job names itself is among the options of its control. It stops at
// the first looseleaf control with such a name, and fails if none of them has one.
int32_t QnControlInfo::UpdateLooseleafMasters(int32_t job)
{
    std::vector<CStdStr<wchar_t>> keywords;
    GetLooseleafKeys(keywords);
    for (const CStdStr<wchar_t>& keyword : keywords) {
        KeyValue master(keyword, GetUnknownSetting());
        if (GetJobControlSetting(job, master) != kModelResultOk)
            continue;
        const CStdStr<wchar_t>& name = master.value;
        // "None" and the numbered forms are passed over: they belong to the fixed options that
        // ResetLooseleafMasters keeps.
        if (IsUnknownSetting(name) || name == NoMaster || IsNumberedMaster(name))
            continue;
        // A master that several jobs name, or a job set again, is listed once.
        const QnOptionControl* control = FindOptionControl(keyword);
        if (control != nullptr && control->GetOptionByOptionKeyword(name) != nullptr)
            return kModelResultOk;
        // The name serves as both the option's key and its display name. The option goes after the
        // numbered ones, where ResetLooseleafMasters can cut it off again.
        return CreateControlOptions(keyword, {KeyValue(name, name)}, false);
    }
    return kModelResultFailed;
}

bool QnControlInfo::UpdateLooseleafNames(const std::vector<KeyValue>& masters,
                                         const CStdStr<wchar_t>& defaultName)
{
    // The flag spares the search through all options when no name has changed since the last call;
    // it is cleared below once each control has been handled.
    if (!m_looseleafNamesChanged)
        return false;
    std::vector<CStdStr<wchar_t>> keywords;
    GetLooseleafKeys(keywords);
    bool changed = false;
    // The call must stay to the left of ||. The other way round, the first changed control would
    // keep the later ones from being updated.
    for (const CStdStr<wchar_t>& keyword : keywords)
        changed = UpdateLooseleafControlOptionNames(keyword, masters, defaultName) || changed;
    m_looseleafNamesChanged = false;
    return changed;
}

bool QnControlInfo::UpdateLooseleafControlOptionNames(const std::wstring& keyword,
                                                      const std::vector<KeyValue>& masters,
                                                      const CStdStr<wchar_t>& defaultName)
{
    const QnOptionControl* control = FindOptionControl(keyword);
    if (control == nullptr)
        return false;
    const auto& options = control->GetOptions();
    // Options from 101 on are masters added by name; the limit keeps them from being renamed as if
    // they were numbered.
    const std::size_t last = std::min<std::size_t>(options.size(), NumberedMasterOptions);
    bool changed = false;
    // Starts at 1 because option 0 is "no master". From there the index is also the number of the
    // form.
    for (std::size_t index = 1; index < last; ++index) {
        const CStdStr<wchar_t> number = std::to_wstring(index);
        // The masters are searched by value, which holds the number, and the key is the name. A
        // pair ("Letterhead", "3") turns option 3 into "3: Letterhead"; without a pair it becomes
        // "3: " and the default name.
        const int found = StrUtl::FindKey(masters, number.c_str(), /*byValue=*/true);
        const CStdStr<wchar_t> name =
            number + L": " +
            (found >= 0 ? masters[static_cast<std::size_t>(found)].key : defaultName);
        // Equal names are left alone, so the result says whether a displayed name really changed.
        if (!options[index]->HasName(name)) {
            options[index]->SetDisplayName(name);
            changed = true;
        }
    }
    return changed;
}
