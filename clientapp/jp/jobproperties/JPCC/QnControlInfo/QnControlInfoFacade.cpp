// The facade of QnControlInfo: operations that find a control by keyword, check its kind and hand
// the call to one operation of the control or of the group store.

#include "QnControlInfo.h"

#include "QnGroupControl.h"
#include "QnMixedMediaInfo.h"
#include "QnNoteControl.h"
#include "QnOptionControl.h"
#include "QnTintwellExpertInfo.h"

namespace {

// The body's result for a control of the needed kind; kModelResultFailed without one.
template <typename Control, typename Body> int32_t Forward(Control* control, Body body)
{
    // The body takes a reference, so it must not run for null. The caller gets the same failure
    // for an unknown keyword and for a control of the wrong kind, because the finders return null
    // for both.
    return control == nullptr ? kModelResultFailed : body(*control);
}

} // namespace

// The finders and per-control operations below get their control here and take null to mean that
// the keyword is unknown. m_groupControl must be set before the first lookup. The method is const
// but returns a mutable control, which lets const getters share the finders with the setters.
QnControl* QnControlInfo::FindQnControlFromKeyword(std::wstring_view keyword) const
{
    return m_groupControl->FindControl(keyword);
}

// Null is accepted and gives false, so a lookup result can be passed in directly. The setting type
// serves as the tag that tells whether a control holds a setting at all.
bool QnControlInfo::IsSettingControl(const QnControl* control)
{
    return control != nullptr && control->GetSettingType() != kSettingTypeNone;
}

// static_cast does no check at run time, so the test has to come first. This relies on each
// control with a setting type other than kSettingTypeNone being a QnSettingControl; a new control
// class must keep to that.
QnSettingControl* QnControlInfo::ToSettingControl(QnControl* control)
{
    return IsSettingControl(control) ? static_cast<QnSettingControl*>(control) : nullptr;
}

// IsOptionControl() is what makes this downcast valid, in the same way as the setting type does
// for ToSettingControl. Null and other kinds of control both give null.
QnOptionControl* QnControlInfo::ToOptionControl(QnControl* control)
{
    return control != nullptr && control->IsOptionControl() ? static_cast<QnOptionControl*>(control)
                                                            : nullptr;
}

// The same rule for callers that hold a const control, so that they need not cast constness away.
const QnOptionControl* QnControlInfo::ToOptionControl(const QnControl* control)
{
    return control != nullptr && control->IsOptionControl()
               ? static_cast<const QnOptionControl*>(control)
               : nullptr;
}

// Null means either that no control has the keyword or that the control has no setting. Callers
// that must tell the two apart have to use FindQnControlFromKeyword.
QnSettingControl* QnControlInfo::FindSettingControl(const std::wstring& keyword) const
{
    return ToSettingControl(FindQnControlFromKeyword(keyword));
}

// Stricter than FindSettingControl: a control that holds a setting but is not an option control,
// such as a note or a value control, is expected to give null here.
QnOptionControl* QnControlInfo::FindOptionControl(const std::wstring& keyword) const
{
    return ToOptionControl(FindQnControlFromKeyword(keyword));
}

// --- Per-control state ---

int32_t QnControlInfo::SetControlEnabled(const std::wstring& keyword, bool enabled)
{
    // Enabling works on the base class, so a control without a setting can be switched too.
    // GetControlEnabled asks for a setting control and fails for such a control.
    return Forward(FindQnControlFromKeyword(keyword), [&](QnControl& control) {
        control.SetEnabled(enabled);
        return kModelResultOk;
    });
}

// When there is no setting control, enabled is not written, so the caller must test the result or
// preset the flag, as JobsControlValueCanBeSet does.
int32_t QnControlInfo::GetControlEnabled(const std::wstring& keyword, bool& enabled) const
{
    return Forward(FindSettingControl(keyword), [&](QnSettingControl& control) {
        enabled = control.Enabled();
        return kModelResultOk;
    });
}

int32_t QnControlInfo::SetControlHidden(const std::wstring& keyword, bool hidden)
{
    return Forward(FindQnControlFromKeyword(keyword), [&](QnControl& control) {
        control.SetHidden(hidden);
        return kModelResultOk;
    });
}

// An unknown keyword counts as hidden, so a caller that shows what is not hidden needs no separate
// test for existence. IsControlInternal answers the other way and gives false for an unknown
// keyword.
bool QnControlInfo::IsControlHidden(const std::wstring& keyword) const
{
    const QnControl* control = FindQnControlFromKeyword(keyword);
    return control == nullptr || control->IsHidden();
}

bool QnControlInfo::IsControlInternal(const std::wstring& keyword) const
{
    const QnControl* control = FindQnControlFromKeyword(keyword);
    return control != nullptr && control->IsInternal();
}

// Both outputs are written only when the result is true; for an unknown keyword they keep what the
// caller put in.
bool QnControlInfo::GetControlUIInfo(const std::wstring& keyword, bool& hidden,
                                     int32_t& uiType) const
{
    const QnControl* control = FindQnControlFromKeyword(keyword);
    if (control == nullptr)
        return false;
    hidden = control->IsHidden();
    uiType = control->GetUIType();
    return true;
}

// Zero is returned for an unknown keyword and for a control that is not a note, so it does not by
// itself prove that a note has a limit of zero.
int32_t QnControlInfo::GetTextControlMaxLength(const std::wstring& keyword) const
{
    const QnControl* control = FindQnControlFromKeyword(keyword);
    if (control == nullptr || control->GetSettingType() != kSettingTypeNote)
        return 0;
    // The test for kSettingTypeNote above is what allows the cast to QnNoteControl.
    return static_cast<int32_t>(static_cast<const QnNoteControl*>(control)->GetCharLimit());
}

bool QnControlInfo::ControlHasFlag(const std::wstring& keyword, const std::wstring& flag) const
{
    const QnControl* control = FindQnControlFromKeyword(keyword);
    return control != nullptr && control->HasFlags(flag);
}

// Only the keyword of the sub-group is compared, not the group around it, so sub-groups of the
// same name in two groups both match.
bool QnControlInfo::ControlHasSubGroup(const std::wstring& keyword,
                                       const std::wstring& subGroup) const
{
    const QnControl* control = FindQnControlFromKeyword(keyword);
    return control != nullptr && control->GetSubGroupKeyword() == subGroup;
}

int32_t QnControlInfo::SetControlName(const std::wstring& keyword, const CStdStr<wchar_t>& name)
{
    return Forward(FindQnControlFromKeyword(keyword), [&](QnControl& control) {
        control.SetDisplayName(name);
        return kModelResultOk;
    });
}

// Locks need a setting control, unlike the enabled and hidden flags, which any control accepts.
// The lock of the default setting is separate and is changed through SetControlDefaultLocked.
int32_t QnControlInfo::SetControlLocked(const std::wstring& keyword, bool locked)
{
    return Forward(FindSettingControl(keyword), [&](QnSettingControl& control) {
        control.SetLocked(locked);
        return kModelResultOk;
    });
}

int32_t QnControlInfo::GetControlLocked(const std::wstring& keyword, bool& locked) const
{
    return Forward(FindSettingControl(keyword), [&](QnSettingControl& control) {
        locked = control.IsLocked();
        return kModelResultOk;
    });
}

// Does not touch the lock of the current setting. SetControlsLocks calls both methods when both
// locks have to change.
int32_t QnControlInfo::SetControlDefaultLocked(const std::wstring& keyword, bool locked)
{
    return Forward(FindSettingControl(keyword), [&](QnSettingControl& control) {
        control.SetDefaultLocked(locked);
        return kModelResultOk;
    });
}

int32_t QnControlInfo::GetControlDefaultLocked(const std::wstring& keyword, bool& locked) const
{
    return Forward(FindSettingControl(keyword), [&](QnSettingControl& control) {
        locked = control.IsDefaultLocked();
        return kModelResultOk;
    });
}

// The result code is the control's own, so a failure can also mean that the control was found but
// could not give its PPD default.
int32_t QnControlInfo::GetControlPPDDefault(const std::wstring& keyword,
                                            CStdStr<wchar_t>& key) const
{
    return Forward(FindSettingControl(keyword),
                   [&](QnSettingControl& control) { return control.GetPPDDefaultKey(key); });
}

// --- Current and default setting ---

int32_t QnControlInfo::SetControlSetting(const std::wstring& keyword, const CStdStr<wchar_t>& value)
{
    // SetSetting, SetCurrentOption and SetDefaultSetting are three different operations of the
    // control. This method, SetControlCurrentSetting and SetControlDefaultSetting each reach one
    // of them, so they are not interchangeable.
    return Forward(FindSettingControl(keyword),
                   [&](QnSettingControl& control) { return control.SetSetting(value); });
}

int32_t QnControlInfo::SetControlCurrentSetting(const std::wstring& keyword,
                                                const CStdStr<wchar_t>& value)
{
    return Forward(FindSettingControl(keyword),
                   [&](QnSettingControl& control) { return control.SetCurrentOption(value); });
}

int32_t QnControlInfo::GetControlCurrentSetting(const std::wstring& keyword,
                                                CStdStr<wchar_t>& value) const
{
    // Reads the setting that belongs to no particular job. GetJobOrCurrentSetting comes here for
    // job -1.
    return Forward(FindSettingControl(keyword),
                   [&](QnSettingControl& control) { return control.GetCurrentOption(value); });
}

int32_t QnControlInfo::SetControlDefaultSetting(const std::wstring& keyword,
                                                const CStdStr<wchar_t>& value)
{
    return Forward(FindSettingControl(keyword),
                   [&](QnSettingControl& control) { return control.SetDefaultSetting(value); });
}

int32_t QnControlInfo::GetControlDefaultSetting(const std::wstring& keyword,
                                                CStdStr<wchar_t>& value) const
{
    return Forward(FindSettingControl(keyword),
                   [&](QnSettingControl& control) { return control.GetDefaultSetting(value); });
}

// The answer is a result code, not a bool. IsValidPPDValues and JobsControlValueCanBeSet read a
// value below zero as refused, so it must not be tested for being non-zero.
int32_t QnControlInfo::IsControlValidValue(const KeyValue& keywordAndValue) const
{
    return Forward(FindSettingControl(keywordAndValue.key), [&](QnSettingControl& control) {
        return control.IsValidValue(keywordAndValue.value);
    });
}

// The value is both input and output: it goes in as the UI form and is converted in place. A
// caller that still needs the original text must keep a copy.
int32_t QnControlInfo::ConvertSettingFromUI(const std::wstring& keyword,
                                            CStdStr<wchar_t>& value) const
{
    return Forward(FindSettingControl(keyword),
                   [&](QnSettingControl& control) { return control.ConvertFromUI(value); });
}

// The opposite direction of ConvertSettingFromUI, also in place.
int32_t QnControlInfo::ConvertSettingToUI(const std::wstring& keyword,
                                          CStdStr<wchar_t>& value) const
{
    return Forward(FindSettingControl(keyword),
                   [&](QnSettingControl& control) { return control.ConvertToUI(value); });
}

int32_t QnControlInfo::GetControlOptionName(const std::wstring& keyword,
                                            const CStdStr<wchar_t>& key,
                                            CStdStr<wchar_t>& name) const
{
    return Forward(FindSettingControl(keyword),
                   [&](QnSettingControl& control) { return control.GetOptionName(key, name); });
}

// The answer is in changed; the returned code only tells how the query went. Without a setting
// control changed is not written.
int32_t QnControlInfo::ControlSettingHasBeenChanged(const std::wstring& keyword, int32_t job,
                                                    bool& changed) const
{
    return Forward(FindSettingControl(keyword),
                   [&](QnSettingControl& control) { return control.HasBeenChanged(job, changed); });
}

// --- Per-job setting of one control ---

int32_t QnControlInfo::SetJobControlSetting(int32_t job, const KeyValue& keywordAndValue)
{
    // In the pair, key is the keyword of the control and value is the setting for it. The other
    // per-job methods that take a pair use it the same way.
    return Forward(FindSettingControl(keywordAndValue.key), [&](QnSettingControl& control) {
        return control.SetJobSetting(job, keywordAndValue.value);
    });
}

int32_t QnControlInfo::SetJobControlDefaultSetting(int32_t job, const KeyValue& keywordAndValue)
{
    return Forward(FindSettingControl(keywordAndValue.key), [&](QnSettingControl& control) {
        return control.SetJobDefaultSetting(job, keywordAndValue.value);
    });
}

// The key selects the control and the value receives the setting. Without a setting control the
// value stays as passed in, so the result has to be tested before the value is used.
int32_t QnControlInfo::GetJobControlSetting(int32_t job, KeyValue& keywordAndValue) const
{
    return Forward(FindSettingControl(keywordAndValue.key), [&](QnSettingControl& control) {
        return control.GetJobSetting(job, keywordAndValue.value);
    });
}

int32_t QnControlInfo::GetJobControlDefaultSetting(int32_t job, KeyValue& keywordAndValue) const
{
    return Forward(FindSettingControl(keywordAndValue.key), [&](QnSettingControl& control) {
        return control.GetJobDefaultSetting(job, keywordAndValue.value);
    });
}

// Job -1 stands for the current setting instead of that of a job. For example, job -1 reads
// through GetCurrentOption, while job 0 reads through GetJobSetting(0, ...). Other negative
// numbers are not treated specially and go on as job numbers.
int32_t QnControlInfo::GetJobOrCurrentSetting(int32_t job, KeyValue& keywordAndValue) const
{
    if (job == -1)
        return GetControlCurrentSetting(keywordAndValue.key, keywordAndValue.value);
    return GetJobControlSetting(job, keywordAndValue);
}

// Sets the flag for a single job through SetJobEnabled, while SetControlEnabled sets the one of
// the control itself. JobsControlValueCanBeSet asks for the job's flag first and falls back to the
// control's.
int32_t QnControlInfo::SetJobControlEnabled(int32_t job, const std::wstring& keyword, bool enabled)
{
    return Forward(FindSettingControl(keyword),
                   [&](QnSettingControl& control) { return control.SetJobEnabled(job, enabled); });
}

int32_t QnControlInfo::GetJobControlEnabled(int32_t job, const std::wstring& keyword,
                                            bool& enabled) const
{
    return Forward(FindSettingControl(keyword),
                   [&](QnSettingControl& control) { return control.GetJobEnabled(job, enabled); });
}

// --- Options of an option control ---

int32_t QnControlInfo::GetControlOptionNames(const std::wstring& keyword,
                                             std::vector<CStdStr<wchar_t>>& names) const
{
    // From here on the methods need an option control. A keyword that the setting methods above
    // accept can therefore still give kModelResultFailed.
    return Forward(FindOptionControl(keyword),
                   [&](QnOptionControl& control) { return control.GetOptionNames(names); });
}

int32_t QnControlInfo::GetControlOptionKeys(const std::wstring& keyword,
                                            std::vector<CStdStr<wchar_t>>& keys) const
{
    return Forward(FindOptionControl(keyword),
                   [&](QnOptionControl& control) { return control.GetOptionKeys(keys); });
}

int32_t QnControlInfo::GetControlOptionCount(const std::wstring& keyword, int32_t& count) const
{
    return Forward(FindOptionControl(keyword),
                   [&](QnOptionControl& control) { return control.GetOptionCount(count); });
}

// The index goes to the control as it is, without a range check here. GetControlOptionCount gives
// the number of options to loop over.
int32_t QnControlInfo::GetControlOptionByIndex(const std::wstring& keyword, int32_t index,
                                               CStdStr<wchar_t>& key) const
{
    return Forward(FindOptionControl(keyword),
                   [&](QnOptionControl& control) { return control.GetOptionByIndex(index, key); });
}

// Two different keys are in play: keyword finds the control, and key finds the option inside it.
// Both are strings, so swapping them compiles.
int32_t QnControlInfo::SetControlOptionName(const std::wstring& keyword, const std::wstring& key,
                                            const CStdStr<wchar_t>& name)
{
    return Forward(FindOptionControl(keyword),
                   [&](QnOptionControl& control) { return control.SetOptionName(key, name); });
}

int32_t QnControlInfo::SetControlOptionEnabled(const std::wstring& keyword, const std::wstring& key,
                                               bool enabled)
{
    return Forward(FindOptionControl(keyword), [&](QnOptionControl& control) {
        return control.SetOptionEnabled(key, enabled);
    });
}

int32_t QnControlInfo::GetControlOptionEnabled(const std::wstring& keyword, const std::wstring& key,
                                               bool& enabled) const
{
    return Forward(FindOptionControl(keyword), [&](QnOptionControl& control) {
        return control.GetOptionEnabled(key, enabled);
    });
}

// Here the pair holds the keyword of the control in key and the option's key in value, not a
// setting.
int32_t QnControlInfo::SetControlOptionAvailableBits(const KeyValue& keywordAndKey, int32_t bits)
{
    return Forward(FindOptionControl(keywordAndKey.key), [&](QnOptionControl& control) {
        // The bits arrive signed but are used as a mask. The cast keeps the pattern, so -1 becomes
        // 0xFFFFFFFF, with all 32 bits set.
        return control.SetOptionAvailableBits(keywordAndKey.value, static_cast<uint32_t>(bits));
    });
}

int32_t QnControlInfo::SetControlOptionRelayAvailability(const KeyValue& keywordAndKey,
                                                         std::shared_ptr<const QnRelayTable> table,
                                                         std::size_t tableKey)
{
    // The lambda captures table by reference, so the move empties the parameter itself. That is
    // fine because Forward runs the body at most once. If no option control is found, the body
    // does not run and the caller's reference is simply dropped on return.
    return Forward(FindOptionControl(keywordAndKey.key), [&](QnOptionControl& control) {
        return control.SetOptionRelayAvailability(keywordAndKey.value, std::move(table), tableKey);
    });
}

int32_t QnControlInfo::SetControlDynamicOptions(const std::wstring& keyword,
                                                const std::vector<KeyValue>& options,
                                                std::vector<QnOptionConstraints>& saved)
{
    return Forward(FindOptionControl(keyword), [&](QnOptionControl& control) {
        return control.SetDynamicOptoins(options, saved);
    });
}

// Despite its name, the flag is used: it is passed on to the control.
int32_t QnControlInfo::AddPrinterDefault(const std::wstring& keyword, bool unused)
{
    return Forward(FindOptionControl(keyword),
                   [&](QnOptionControl& control) { return control.AddPrinterDefault(unused); });
}

// --- Groups and sub-groups ---

int32_t QnControlInfo::InitGroups()
{
    // The group operations go straight to the store and return its result. The kind of control
    // plays no part, so Forward is not needed.
    return m_groupControl->InitGroups();
}

int32_t QnControlInfo::CreateGroup(const KeyValue& keyAndName, bool atFront)
{
    return m_groupControl->CreateGroup(keyAndName, atFront);
}

int32_t QnControlInfo::CreateUIGroup(int32_t iconId, const CStdStr<wchar_t>& displayName,
                                     bool atFront)
{
    return m_groupControl->CreateUIGroup(iconId, displayName, atFront);
}

int32_t QnControlInfo::CreateSubGroup(const std::wstring& groupKey, const KeyValue& keyAndName,
                                      const CStdStr<wchar_t>& boxFlags)
{
    return m_groupControl->CreateSubGroup(groupKey, keyAndName, boxFlags);
}

// GetGroup gives an index, and 0 is a valid one, so the test is for not being negative rather than
// for non-zero.
bool QnControlInfo::FindGroup(const std::wstring& groupKey) const
{
    return m_groupControl->GetGroup(groupKey) >= 0;
}

// The result is always kModelResultOk, because nothing comes back from the store that is tested
// here. Whether groups were found shows only in the list.
int32_t QnControlInfo::GetGroups(std::vector<KeyValue>& groups, bool withUIGroups) const
{
    m_groupControl->GetGroups(groups, withUIGroups);
    return kModelResultOk;
}

int32_t QnControlInfo::GetGroupControls(const std::wstring& groupKey,
                                        std::vector<CStdStr<wchar_t>>& keywords,
                                        bool withoutSubGrouped) const
{
    return m_groupControl->GetGroupControls(groupKey, keywords, withoutSubGrouped);
}

int32_t QnControlInfo::GetControlGroup(const std::wstring& keyword, KeyValue& group) const
{
    return m_groupControl->GetControlGroup(keyword, group);
}

// The list holds plain pointers to the controls rather than keywords, so callers can work on them
// without a lookup.
void QnControlInfo::GetAllControls(std::vector<QnControl*>& controls) const
{
    m_groupControl->GetAllControls(controls);
}

void QnControlInfo::GetControlsWithPPDFlag(std::vector<CStdStr<wchar_t>>& keywords,
                                           const std::wstring& flag) const
{
    m_groupControl->GetControlsWithPPDFlag(keywords, flag);
}

int32_t QnControlInfo::SetGroupName(const std::wstring& groupKey, const CStdStr<wchar_t>& name)
{
    return m_groupControl->SetGroupName(groupKey, name);
}

int32_t QnControlInfo::SetSubGroupName(const std::wstring& groupKey,
                                       const std::wstring& subGroupKey,
                                       const CStdStr<wchar_t>& name)
{
    return m_groupControl->SetSubGroupName(groupKey, subGroupKey, name);
}

void QnControlInfo::GetSubGroups(const std::wstring& groupKey,
                                 std::vector<KeyValue>& subGroups) const
{
    m_groupControl->GetSubGroups(groupKey, subGroups);
}

CStdStr<wchar_t> QnControlInfo::GetSubGroupBoxFlags(const std::wstring& groupKey,
                                                    const std::wstring& subGroupKey) const
{
    return m_groupControl->GetSubGroupBoxFlags(groupKey, subGroupKey);
}

int32_t QnControlInfo::GetSubGroupControls(const std::wstring& groupKey,
                                           const std::wstring& subGroupKey,
                                           std::vector<CStdStr<wchar_t>>& keywords) const
{
    return m_groupControl->GetSubGroupControls(groupKey, subGroupKey, keywords);
}

int32_t QnControlInfo::GetGroupIconId(const std::wstring& groupKey, int32_t& iconId) const
{
    return m_groupControl->GetGroupIconId(groupKey, iconId);
}

signed char QnControlInfo::GetGroupHotKey(const std::wstring& groupKey) const
{
    return m_groupControl->GetGroupHotKey(groupKey);
}

// Gives the image shift keywords regardless of setting type. GetImageShiftSizeKeys starts from
// this list and keeps only the value controls.
void QnControlInfo::GetImageShiftKeys(std::vector<CStdStr<wchar_t>>& keywords) const
{
    m_groupControl->GetImageShiftKeys(keywords);
}

// Reports success in every case, also for a group key the store does not know. RemoveControl, by
// contrast, returns the result of the store.
int32_t QnControlInfo::RemoveGroup(const std::wstring& groupKey)
{
    m_groupControl->RemoveGroup(groupKey);
    return kModelResultOk;
}

int32_t QnControlInfo::RemoveControl(const std::wstring& keyword)
{
    return m_groupControl->RemoveControl(keyword);
}

// --- Other short operations ---

int32_t QnControlInfo::KeyToDisplayString(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& text) const
{
    // The display name of a control takes precedence over the mixed media text. An empty key skips
    // the control lookup and goes directly to the mixed media part.
    if (!key.empty()) {
        if (const QnControl* control = FindQnControlFromKeyword(key)) {
            text = control->GetDisplayName();
            return kModelResultOk;
        }
    }
    // Reached for an empty key and for a key that is no control keyword. Without mixed media there
    // is nobody left to ask, and text is not written.
    if (m_mixedMediaInfo == nullptr)
        return kModelResultFailed;
    return m_mixedMediaInfo->KeyToDisplayString(key, text);
}

// Success means only that the feature object exists. Its own result is dropped, so the caller has
// to look at mapped to learn whether the keyword has mapped options.
int32_t QnControlInfo::GetMappedOptionKeys(const CStdStr<wchar_t>& keyword,
                                           std::vector<KeyValue>& mapped) const
{
    if (m_tintwellExpertInfo == nullptr)
        return kModelResultFailed;
    (void)m_tintwellExpertInfo->GetMappedOptionKeys(keyword, mapped);
    return kModelResultOk;
}

int32_t QnControlInfo::GetControlUpdateKeyValues(const std::wstring& keyword,
                                                 std::vector<KeyValue>& pairs) const
{
    return Forward(FindSettingControl(keyword), [&](const QnSettingControl& control) {
        // The assignment replaces whatever the caller had in pairs. Without a setting control the
        // old content stays.
        pairs = control.GetUpdateKeyValues();
        return kModelResultOk;
    });
}
