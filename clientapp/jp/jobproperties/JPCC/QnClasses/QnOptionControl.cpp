/*
 * Keeps the ordered options of a pick-one control and decides whether one of them may be set now.
 * `m_options` owns the options and fixes their order, `m_ownOptions` holds the same pointers for
 * membership tests, and `m_byKey` is a look-up index built on demand, so code that changes the
 * list must keep all three in step. A new current option passes through HandleConstraints, which
 * asks the option for a forbidding constraint and then asks the preferred printer, and a negative
 * result stops the change. Before options are deleted, the owning model is told to forget them,
 * because constraints elsewhere point at them.
 */
#include "QnOptionControl.h"

#include "QnConstraint.h"
#include "QnControlInfo.h"
#include "QnUnknownSetting.h"

#include <algorithm>

QnOptionControl::QnOptionControl(QnControlInfo* owner, const CStdStr<wchar_t>& groupKeyword,
                                 const KeyValue& keywordAndName, CTRL_UITYPE uiType,
                                 const CStdStr<wchar_t>& flags)
    : QnSettingControl(owner, groupKeyword, keywordAndName, uiType, flags)
{
    // Options are added only after construction, so both settings start from the unknown setting
    // and not from an option.
    Init();
}

QnOptionControl::~QnOptionControl()
{
    // Must stay in the destructor body: the options and the look-up structures are destroyed only
    // after it ends, so the owner can still ask this control about its options while it removes
    // their constraints.
    m_owner->ForgetControl(*this);
}

void QnOptionControl::Reset()
{
    // A control that is not resettable keeps everything, the base class part included.
    if (!IsResettable())
        return;
    Init();
    QnSettingControl::Reset();
}

int32_t QnOptionControl::GetSettingType() const
{
    return kSettingTypeOption;
}

bool QnOptionControl::IsOptionControl() const
{
    return true;
}

// With an option, tells whether that one is in force and gives its key. With null, looks for the
// first option in list order that is in force and is not "None" or "False", that is, whether the
// control is set to anything at all. `key` is written only when the answer is true.
bool QnOptionControl::IsOptionActive(const QnOption* option, CStdStr<wchar_t>& key) const
{
    if (option != nullptr) {
        if (!IsOptionJobSetting(option))
            return false;
        key = option->GetKey();
        return true;
    }
    for (const auto& candidate : m_options) {
        if (candidate->IsNoneOrFalse() || !IsOptionJobSetting(candidate.get()))
            continue;
        key = candidate->GetKey();
        return true;
    }
    return false;
}

bool QnOptionControl::ConstraintEnabled() const
{
    return m_constraintEnabled;
}

void QnOptionControl::ConstraintEnabled(bool enabled)
{
    m_constraintEnabled = enabled;
}

// The pointer is only looked up by address and not dereferenced, so callers may pass an option of
// another control.
bool QnOptionControl::HasOption(const QnOption* option) const
{
    return m_ownOptions.count(option) != 0;
}

// Every own option is visited, since the same foreign option may forbid several of them; finding
// nothing to remove is no failure.
int32_t QnOptionControl::RemoveOptionConstraints(const QnOption* option)
{
    for (const auto& own : m_options)
        own->RemoveConstraint(option);
    return kModelResultOk;
}

int32_t QnOptionControl::UpdateOptionConstraints(QnOption* newOption,
                                                 const QnOption* existingOption)
{
    for (const auto& own : m_options)
        (void)own->UpdateConstraints(newOption, existingOption);
    return kModelResultOk;
}

// Appends to `blocked` without clearing it. The pointers stay owned by this control and last only
// until the option is deleted.
int32_t QnOptionControl::GetBlockedOptions(std::vector<QnOption*>& blocked, int32_t printer)
{
    for (const auto& own : m_options) {
        if (own->IsBlockedOnPrinter(printer))
            blocked.push_back(own.get());
    }
    return kModelResultOk;
}

int32_t QnOptionControl::GetDefaultSetting(CStdStr<wchar_t>& setting) const
{
    setting = m_defaultSetting;
    return kModelResultOk;
}

int32_t QnOptionControl::SetDefaultSetting(const CStdStr<wchar_t>& setting)
{
    m_defaultSetting = setting;
    return kModelResultOk;
}

int32_t QnOptionControl::GetOptionName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) const
{
    // Cleared before the look-up, so an unknown key leaves an empty name and not the caller's old
    // text.
    name.clear();
    const QnOption* option = GetOptionByOptionKeyword(key);
    if (option == nullptr)
        return kModelResultFailed;
    name = option->GetDisplayName();
    return kModelResultOk;
}

int32_t QnOptionControl::GetOptionKey(const CStdStr<wchar_t>& name, CStdStr<wchar_t>& key) const
{
    key.clear();
    // Display names need not be unique; the first match in list order supplies the key.
    const QnOption* option = GetOptionByOptionName(name);
    if (option == nullptr)
        return kModelResultFailed;
    key = option->GetKey();
    return kModelResultOk;
}

int32_t QnOptionControl::SetCurrentOption(const CStdStr<wchar_t>& setting)
{
    // The check comes before the assignment, so on a negative result the old option stays current
    // while the model already holds the record of the attempted change.
    const int32_t result = HandleConstraints(setting);
    if (result < 0)
        return result;
    m_currentOption = setting;
    SettingsChanged(); // the current option stands in for jobs without a setting
    return result;
}

int32_t QnOptionControl::GetCurrentOption(CStdStr<wchar_t>& setting) const
{
    setting = m_currentOption;
    return kModelResultOk;
}

CStdStr<wchar_t> QnOptionControl::GetMultipleJobsSetting(const std::vector<int32_t>& jobs) const
{
    CStdStr<wchar_t> common = QnSettingControl::GetMultipleJobsSetting(jobs);
    // Equal option keys settle the matter except for the custom page size, where the key says
    // nothing about the dimensions. Two jobs with the custom key and widths 200 and 300 agree
    // here, but the width control has no common setting for them, so the result becomes the
    // unknown setting.
    if (jobs.size() < 2 || IsUnknownSetting(common) ||
        common != m_owner->GetCustomPageSizeOptionKey())
        return common;
    // A missing width or height control cannot tell the sizes apart and is passed over.
    for (const CStdStr<wchar_t>& keyword :
         {m_owner->GetCustomPageSizeWidthKey(), m_owner->GetCustomPageSizeHeightKey()}) {
        QnControl* dimension = m_owner->FindQnControlFromKeyword(keyword);
        // Guards the cast below: only a control that passes this test may be treated as a
        // QnSettingControl.
        if (!QnControlInfo::IsSettingControl(dimension))
            continue;
        if (IsUnknownSetting(
                static_cast<QnSettingControl*>(dimension)->GetMultipleJobsSetting(jobs)))
            return GetUnknownSetting();
    }
    return common;
}

// Turns a conflict into a result code and a record in the model. It changes no setting itself;
// SetCurrentOption acts on the result.
int32_t QnOptionControl::HandleConstraints(const CStdStr<wchar_t>& setting)
{
    // Constraints are judged against the settings of selected jobs, so without a selection no
    // conflict is reported, not even for an option the printer lacks.
    if (m_owner->SelectedJobs().empty())
        return kModelResultOk;
    bool constrained = false;
    // Starts as null because the printer test, which can also make `constrained` true, has no
    // constraint to report and fills nothing in.
    QnConstraint* cause = nullptr;
    // A key that names no option makes the call fail, and that counts as no conflict; this is why
    // SetCurrentOption accepts such keys.
    if (IsOptionConstrained(setting, constrained, &cause) < 0 || !constrained)
        return kModelResultOk;
    // Asked again separately because `constrained` does not tell the two causes apart. When both a
    // constraint and the printer forbid the option, the blocked result wins.
    bool blocked = false;
    (void)IsOptionBlocked(setting, blocked);
    // Describes the attempted change as this control with the wanted option. It is created as
    // owned by the record, so it is handed over on the next line and not deleted here.
    auto* change = new QnConstraint(this, GetOptionByOptionKeyword(setting), /*enabled=*/true,
                                    /*autoSolveAllowed=*/true, /*ownedByRecord=*/true);
    m_owner->SetConstraintInfo(change, cause);
    return blocked ? kModelResultBlocked : kModelResultConstrained;
}

// Valid means only that some option has the key; a disabled or forbidden option still passes.
int32_t QnOptionControl::IsValidValue(const CStdStr<wchar_t>& setting) const
{
    return GetOptionByOptionKeyword(setting) != nullptr ? kModelResultOk : kModelResultFailed;
}

// Touches the two settings only; the options and their constraints stay. SettingsChanged is needed
// because the current option feeds the settings in force.
void QnOptionControl::Init()
{
    m_defaultSetting = GetUnknownSetting();
    m_currentOption = m_defaultSetting;
    SettingsChanged();
}

QnOption* QnOptionControl::GetOptionByOptionKeyword(std::wstring_view key) const
{
    const auto& byKey = OptionsByKey();
    auto found = byKey.find(key);
    return found != byKey.end() ? found->second : nullptr;
}

QnOption* QnOptionControl::GetKeyedOption(QnOption* option) const
{
    // The index holds one entry per distinct key, so equal sizes prove that no key is shared. With
    // keys A, B, A the index has 2 entries for 3 options, and the look-up below then gives the
    // first A even when the second was passed in.
    if (option == nullptr || OptionsByKey().size() == m_options.size())
        return option; // every key is its option's own
    return GetOptionByOptionKeyword(option->GetKey());
}

// Rebuilds inside const look-ups, so a const call on this control can still write to the index.
// The keys are views into the options' own strings, so the index must not be consulted after an
// option has gone until it has been rebuilt.
const std::unordered_map<std::wstring_view, QnOption*>& QnOptionControl::OptionsByKey() const
{
    if (m_byKeyValid)
        return m_byKey;
    m_byKey.clear();
    // try_emplace leaves an existing entry alone, so walking in list order makes the first option
    // with a key win.
    for (const auto& option : m_options)
        m_byKey.try_emplace(option->GetKey(), option.get());
    m_byKeyValid = true;
    return m_byKey;
}

QnOption* QnOptionControl::GetOptionByOptionName(const std::wstring& name) const
{
    for (const auto& option : m_options) {
        if (option->HasName(name))
            return option.get();
    }
    return nullptr;
}

QnOption* QnOptionControl::GetOptionByOptionKeywordHead(const std::wstring& text) const
{
    // List order decides between several matches, and an empty text matches the first option,
    // since it is found at position 0 of any key.
    for (const auto& option : m_options) {
        if (option->GetKey().find(text) != std::wstring::npos)
            return option.get();
    }
    return nullptr;
}

QnOption* QnOptionControl::GetOptionByOptionIndex(int32_t index) const
{
    return CheckIndex(index) ? m_options[index].get() : nullptr;
}

bool QnOptionControl::CheckIndex(int32_t index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_options.size();
}

int32_t QnOptionControl::GetOptionCount(int32_t& count) const
{
    count = static_cast<int32_t>(m_options.size());
    return kModelResultOk;
}

int32_t QnOptionControl::GetOptionIndex(const QnOption* option, int32_t& index) const
{
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        if (m_options[i].get() == option) {
            index = static_cast<int32_t>(i);
            return kModelResultOk;
        }
    }
    // Null also ends here, since no entry of the list is null. GetCurrentOptionIndex relies on
    // that: a current option that names no option gives -1 and a failure.
    index = -1;
    return kModelResultFailed;
}

int32_t QnOptionControl::GetCurrentOptionIndex(int32_t& index) const
{
    return GetOptionIndex(GetOptionByOptionKeyword(m_currentOption), index);
}

int32_t QnOptionControl::GetOptionByIndex(int32_t index, CStdStr<wchar_t>& key) const
{
    if (!CheckIndex(index))
        return kModelResultFailed;
    key = m_options[index]->GetKey();
    return kModelResultOk;
}

int32_t QnOptionControl::GetOptionByName(const CStdStr<wchar_t>& name, CStdStr<wchar_t>& key) const
{
    return GetOptionKey(name, key);
}

int32_t QnOptionControl::GetOptionNames(std::vector<CStdStr<wchar_t>>& names) const
{
    // Names are appended to what the caller passed in. Disabled options are skipped, so a position
    // in the result is not an option index.
    for (const auto& option : m_options) {
        if (option->IsEnabled())
            names.push_back(option->GetDisplayName());
    }
    return kModelResultOk;
}

int32_t QnOptionControl::GetOptionKeys(std::vector<CStdStr<wchar_t>>& keys) const
{
    for (const auto& option : m_options) {
        if (option->IsEnabled())
            keys.push_back(option->GetKey());
    }
    return kModelResultOk;
}

int32_t QnOptionControl::AddOption(const KeyValue& keyAndName, bool atFront)
{
    if (keyAndName.key.empty())
        return kModelResultFailed;
    auto option = std::make_unique<QnOption>(keyAndName.key, keyAndName.value);
    // Registered before ownership moves into the list; the move leaves the option at the same
    // address, so the pointer stays right.
    m_ownOptions.insert(option.get());
    // A valid index is updated in place; a stale one is left alone, because the next look-up
    // rebuilds it from the whole list.
    if (m_byKeyValid) {
        // Keeps the rule that the first option owns the key. With options A and B, a second A put
        // in front takes over the entry, while a second A at the end leaves it with the old one.
        if (atFront)
            m_byKey.insert_or_assign(option->GetKey(), option.get());
        else
            m_byKey.try_emplace(option->GetKey(), option.get());
    }
    if (atFront)
        m_options.insert(m_options.begin(), std::move(option));
    else
        m_options.push_back(std::move(option));
    return kModelResultOk;
}

int32_t QnOptionControl::CreateOptions(const std::vector<KeyValue>& options)
{
    for (const KeyValue& option : options) {
        if (AddOption(option, /*atFront=*/false) < 0)
            return kModelResultFailed;
    }
    return kModelResultOk;
}

int32_t QnOptionControl::DeleteOption(int32_t index, bool)
{
    if (!CheckIndex(index))
        return kModelResultFailed;
    // The order matters: the model drops its constraints while the option still exists, the
    // pointer is taken out of the set while the list can still supply it, and the index is marked
    // stale before the strings it views are destroyed.
    m_owner->ForgetOptions({m_options[index].get()});
    m_ownOptions.erase(m_options[index].get());
    OptionsReordered();
    m_options.erase(m_options.begin() + index);
    m_owner->VerifyConstraintLinks();
    return kModelResultOk;
}

int32_t QnOptionControl::DeleteAllOptions(bool)
{
    DeleteOptionsFrom(0);
    return kModelResultOk;
}

void QnOptionControl::DeleteOptionsFrom(std::size_t first)
{
    // Nothing to delete, so the model is not bothered; deleting all options of an empty control
    // ends here.
    if (first >= m_options.size())
        return;
    // Collected first so that the model forgets them in one call, while all of them still exist.
    // With 5 options and `first` 2, those at 2, 3 and 4 are forgotten together and then popped
    // from the end, leaving 0 and 1.
    std::vector<const QnOption*> doomed;
    for (std::size_t i = first; i < m_options.size(); ++i)
        doomed.push_back(m_options[i].get());
    m_owner->ForgetOptions(doomed);
    for (const QnOption* option : doomed)
        m_ownOptions.erase(option);
    OptionsReordered();
    while (m_options.size() > first)
        m_options.pop_back();
    m_owner->VerifyConstraintLinks();
}

int32_t QnOptionControl::SwapOptoins(int32_t first, int32_t second)
{
    if (!CheckIndex(first) || !CheckIndex(second))
        return kModelResultFailed;
    std::swap(m_options[first], m_options[second]);
    // Swapping can change which of two options with the same key comes first, so the index has to
    // be rebuilt.
    OptionsReordered();
    return kModelResultOk;
}

// Moves ownership entry by entry into a new list. For options A, B, C and the order C, X, A, C
// with X foreign, the first loop takes C and A, the second adds B, and the result is C, A, B. The
// options keep their addresses, so `m_ownOptions` needs no update.
void QnOptionControl::SetOptionOrder(const std::vector<const QnOption*>& order)
{
    std::vector<std::unique_ptr<QnOption>> reordered;
    reordered.reserve(m_options.size());
    for (const QnOption* wanted : order) {
        auto it = std::find_if(m_options.begin(), m_options.end(),
                               [wanted](const auto& own) { return own.get() == wanted; });
        // Entries already taken are null in the old list. A pointer listed twice no longer
        // matches, but a null in `order` would match such an emptied entry, and this test keeps it
        // out.
        if (it != m_options.end() && *it != nullptr)
            reordered.push_back(std::move(*it));
    }
    for (auto& rest : m_options) {
        if (rest != nullptr)
            reordered.push_back(std::move(rest));
    }
    m_options = std::move(reordered);
    OptionsReordered();
}

int32_t QnOptionControl::SetOptionAvailableBits(const std::wstring& key, uint32_t bits)
{
    QnOption* option = GetOptionByOptionKeyword(key);
    if (option == nullptr)
        return kModelResultFailed;
    option->SetAvailableBits(bits);
    return kModelResultOk;
}

int32_t QnOptionControl::SetOptionRelayAvailability(const std::wstring& key,
                                                    std::shared_ptr<const QnRelayTable> table,
                                                    std::size_t tableKey)
{
    QnOption* option = GetOptionByOptionKeyword(key);
    if (option == nullptr)
        return kModelResultFailed;
    option->SetRelayAvailability(std::move(table), tableKey);
    return kModelResultOk;
}

int32_t QnOptionControl::SetOptionEnabled(const std::wstring& key, bool enabled)
{
    QnOption* option = GetOptionByOptionKeyword(key);
    if (option == nullptr)
        return kModelResultFailed;
    // The flag hides the option from GetOptionNames and GetOptionKeys; look-ups by key, name or
    // index still find it.
    option->SetEnabled(enabled);
    return kModelResultOk;
}

int32_t QnOptionControl::GetOptionEnabled(const std::wstring& key, bool& enabled) const
{
    const QnOption* option = GetOptionByOptionKeyword(key);
    if (option == nullptr)
        return kModelResultFailed;
    enabled = option->IsEnabled();
    return kModelResultOk;
}

int32_t QnOptionControl::SetOptionName(const std::wstring& key, const CStdStr<wchar_t>& name)
{
    QnOption* option = GetOptionByOptionKeyword(key);
    if (option == nullptr)
        return kModelResultFailed;
    option->SetDisplayName(name);
    return kModelResultOk;
}

int32_t QnOptionControl::SaveOptionConstraint(const std::wstring& key)
{
    QnOption* option = GetOptionByOptionKeyword(key);
    if (option == nullptr)
        return kModelResultFailed;
    // The mark is kept in the option itself, so it is lost when the option is deleted. If 2
    // constraints are held now and 3 more are added, RestoreOptionConstraint brings the list back
    // to 2.
    return option->SaveConstraint();
}

int32_t QnOptionControl::RestoreOptionConstraint(const std::wstring& key)
{
    QnOption* option = GetOptionByOptionKeyword(key);
    if (option == nullptr)
        return kModelResultFailed;
    return option->RestoreConstraint();
}

int32_t QnOptionControl::IsOptionConstrainedyInstallableOptions(const std::wstring& key,
                                                                bool& constrained)
{
    QnOption* option = GetOptionByOptionKeyword(key);
    if (option == nullptr)
        return kModelResultFailed;
    constrained = option->IsConstrainedByInstallableOptions();
    return kModelResultOk;
}

int32_t QnOptionControl::IsOptionConstrainedByOption(const std::wstring& key, const QnOption* other,
                                                     bool& constrained) const
{
    const QnOption* option = GetOptionByOptionKeyword(key);
    if (option == nullptr || other == nullptr)
        return kModelResultFailed;
    constrained = option->IsOptionConstrainedByOption(other);
    return kModelResultOk;
}

int32_t QnOptionControl::GetOptionConstrainingControls(const std::wstring& key,
                                                       std::vector<KeyValue>& pairs) const
{
    const QnOption* option = GetOptionByOptionKeyword(key);
    if (option == nullptr)
        return kModelResultFailed;
    option->GetConstrainingControls(pairs);
    return kModelResultOk;
}

int32_t QnOptionControl::SetOptionExtendedConstraints(const std::wstring& key, QnOption* target)
{
    const QnOption* option = GetOptionByOptionKeyword(key);
    if (option == nullptr || target == nullptr)
        return kModelResultFailed;
    // A copy: the target may be this very option.
    const std::vector<QnConstraint*> lent = option->GetConstraintList();
    return target->AddConstraints(lent);
}

int32_t QnOptionControl::AddOptionConstraints(const std::wstring& key, const QnOptionControl* other,
                                              const std::wstring& otherKey)
{
    QnOption* option = GetOptionByOptionKeyword(key);
    // A null `other` and an unknown `otherKey` both end as a null source, so one test below covers
    // them.
    const QnOption* source = other != nullptr ? other->GetOptionByOptionKeyword(otherKey) : nullptr;
    if (option == nullptr || source == nullptr)
        return kModelResultFailed;
    // A copy, because both keys may name the same option, whose list would otherwise grow while it
    // is being read.
    const std::vector<QnConstraint*> lent = source->GetConstraintList();
    return option->AddConstraints(lent);
}

int32_t QnOptionControl::IsOptionBlocked(const std::wstring& key, bool& blocked) const
{
    const QnOption* option = GetOptionByOptionKeyword(key);
    if (option == nullptr)
        return kModelResultFailed;
    blocked = IsOptionBlocked(*option);
    return kModelResultOk;
}

bool QnOptionControl::IsOptionBlocked(const QnOption& option) const
{
    int32_t printerIndex = 0;
    // When the printer index cannot be read, nothing counts as blocked.
    return m_owner->GetPrinterIndex(printerIndex) >= 0 && option.IsBlockedOnPrinter(printerIndex);
}

int32_t QnOptionControl::IsOptionConstrained(const std::wstring& key, bool& constrained,
                                             QnConstraint** found)
{
    QnOption* option = GetOptionByOptionKeyword(key);
    if (option == nullptr)
        return kModelResultFailed;
    constrained = IsOptionConstrained(*option, found);
    return kModelResultOk;
}

// The option's own test runs first because it can supply a cause through `found`; the printer test
// runs only if that one finds nothing. A true result may therefore come without a cause, so
// callers should set their pointer to null beforehand.
bool QnOptionControl::IsOptionConstrained(QnOption& option, QnConstraint** found)
{
    return option.IsOptionConstrained(this, m_owner->GetMixedMediaInfo(), found) ||
           IsOptionBlocked(option);
}

int32_t QnOptionControl::DisableConstraints(const std::wstring& keyword, bool disable)
{
    for (const auto& option : m_options)
        option->DisableConstraints(keyword, disable);
    return kModelResultOk;
}

int32_t QnOptionControl::GetOptionConstraints(std::vector<QnOptionConstraints>& entries) const
{
    for (const auto& option : m_options)
        option->GetConstraints(entries);
    return kModelResultOk;
}

// The constraints have to be read before the deletion, which removes them. They are saved as
// keywords and keys, not pointers, so they outlive the old options. The current option is not
// changed here, even when its key is missing from the new list, and `saved` must be fed to
// SetOptionConstraints entry by entry.
int32_t QnOptionControl::SetDynamicOptoins(const std::vector<KeyValue>& options,
                                           std::vector<QnOptionConstraints>& saved)
{
    (void)GetOptionConstraints(saved);
    (void)DeleteAllOptions(/*removeConstraints=*/true);
    (void)CreateOptions(options);
    return kModelResultOk;
}

int32_t QnOptionControl::SetOptionConstraints(const QnOptionConstraints& entry,
                                              const std::wstring& prefix)
{
    // A copy, because the key may be replaced twice below: by its mapped key and then by the full
    // key of the option found.
    CStdStr<wchar_t> key = entry.optionKey;
    if (GetOptionByOptionKeyword(key) == nullptr) {
        // Without a prefix there is no other form to try, so the entry is dropped; an option that
        // no longer exists is not an error.
        if (prefix.empty())
            return kModelResultOk;
        std::vector<KeyValue> mapped;
        (void)m_owner->GetMappedOptionKeys(GetKeyword(), mapped);
        // The mapping is searched backwards, from value to key. If the saved key is "Tray1", a
        // pair ("T1", "Tray1") turns it into "T1", and with prefix "P_" the first option whose key
        // contains "P_T1" is taken.
        auto mappedPair = std::find_if(mapped.begin(), mapped.end(),
                                       [&key](const KeyValue& pair) { return pair.value == key; });
        if (mappedPair != mapped.end())
            key = mappedPair->key;
        // The server keeps its dynamic option keys under the prefix; the constraints belong to
        // the option stored that way.
        const QnOption* prefixed = GetOptionByOptionKeywordHead(prefix + key);
        if (prefixed == nullptr)
            return kModelResultOk;
        key = prefixed->GetKey();
    }
    // Results are ignored so that one pair the model cannot place does not keep the others from
    // being restored.
    for (const KeyValue& pair : entry.constrainingPairs)
        (void)m_owner->AddConstraint(pair, KeyValue(GetKeyword(), key), /*bothWays=*/true,
                                     /*autoSolved=*/false);
    return kModelResultOk;
}

bool QnOptionControl::IsOptionJobSetting(const QnOption* option) const
{
    if (option == nullptr)
        return false;
    // Compared by key and not by address, so two options that share a key are in force together.
    const std::vector<CStdStr<wchar_t>>& keys = GetSettingsInForce();
    return std::find(keys.begin(), keys.end(), option->GetKey()) != keys.end();
}

// Gives the distinct settings of the selected jobs, reread when the selection or the settings
// version has moved on. For four jobs with A4, A3, A4 and an unreadable setting, and A3 as current
// option, the result is A4, A3. Without selected jobs it is empty, so no option is in force. The
// reference shows new contents after a reread, so callers should not keep it.
const std::vector<CStdStr<wchar_t>>& QnOptionControl::GetSettingsInForce() const
{
    if (m_inForce.valid && m_inForce.settingsVersion == GetSettingsVersion() &&
        m_inForce.selectionVersion == m_owner->SelectionVersion())
        return m_inForce.keys;
    const std::vector<int32_t>& jobs = m_owner->SelectedJobs();
    m_inForce.keys.clear();
    for (int32_t job : jobs) {
        CStdStr<wchar_t> setting;
        if (GetJobSetting(job, setting) < 0)
            setting = m_currentOption;
        if (std::find(m_inForce.keys.begin(), m_inForce.keys.end(), setting) ==
            m_inForce.keys.end())
            m_inForce.keys.push_back(std::move(setting));
    }
    m_inForce.selectionVersion = m_owner->SelectionVersion();
    m_inForce.settingsVersion = GetSettingsVersion();
    m_inForce.valid = true;
    return m_inForce.keys;
}

int32_t QnOptionControl::AddAllOptionConstraints(QnControl* other, QnOption* otherOption)
{
    for (const auto& option : m_options) {
        if (option->IsNoneOrFalse())
            continue;
        // Each option gets a constraint object of its own, so removing it from one option leaves
        // the others forbidden. Only this side is linked: `otherOption` receives no constraint in
        // return.
        option->AddConstraint(new QnConstraint(other, otherOption, /*enabled=*/true,
                                               /*autoSolveAllowed=*/true, /*ownedByRecord=*/false));
    }
    return kModelResultOk;
}

int32_t QnOptionControl::AddPrinterDefault(bool)
{
    KeyValue printerDefault;
    (void)GetPPDDefault(printerDefault);
    // An option that already has the key gives a failure as well, so a failed result does not mean
    // that the default is missing from the list.
    if (GetOptionByOptionKeyword(printerDefault.key) != nullptr)
        return kModelResultFailed;
    // If no default was filled in and the key is still empty, AddOption refuses it and that
    // failure is returned.
    return AddOption(printerDefault, /*atFront=*/false);
}
