// The model's side of its mixed media: creating the feature object and the facade operations
// over it.

#include "QnControlInfo.h"

#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "QnMultiJobInfo.h"
#include "QnOptionControl.h"
#include "StrUtl.h"

namespace {

// Makes the mixed media feature from the description's attributes, then hands the model's mixed
// media calls on to it. InitMixedMediaInfo is what creates m_mixedMediaInfo. Until it has done so,
// the calls that need the feature answer false, empty, -1 or failed, or do nothing. Resetting the
// current job and UpdateMixedMediaInUse go through m_multiJobInfo instead and depend on that
// object alone. Most results of the in-use updates are dropped, so an Ok from here does not prove
// that the in-use state changed.
const wchar_t* const InUseKeyword = L"*QnMMInUse";
const wchar_t* const InsertionTypeKeyword = L"*QnMMInsType";
const wchar_t* const InputSlotKeyword = L"*InputSlot";

const wchar_t* const SubFeatureAttributes[] = {
    L"QnEnableChapter",
    L"QnEnableSubsetFinishing",
    L"QnEnableMixedMediaCoverPages",
    L"QnEnableMixedMediaInsertion",
    L"QnEnableMixedMediaTabs",
    L"QnMixedMediaEnforceConstraints",
};

} // namespace

// Fails only when the QnMixedMedia attribute is empty. A repeated call returns Ok early, so flags
// and constraints are not applied a second time.
int32_t QnControlInfo::InitMixedMediaInfo()
{
    if (GetAttrValueString(L"QnMixedMedia").empty())
        return kModelResultFailed;
    // Made once: the settings of several jobs keep the feature they were made with.
    if (m_mixedMediaInfo != nullptr)
        return kModelResultOk;
    std::vector<KeyValue> flags;
    // Each attribute is passed on with its value as text, empty ones included; reading the flags
    // is left to the feature object.
    for (const wchar_t* attribute : SubFeatureAttributes)
        flags.emplace_back(attribute, GetAttrValueString(attribute));
    m_mixedMediaInfo = std::make_unique<QnMixedMediaInfo>(this, flags);
    // Version "12" switches these three parts off whatever their attributes say, so this has to
    // follow the construction from the flags. The version is compared as whole text, not as a
    // number.
    if (GetMixedMediaVersion() == L"12") {
        m_mixedMediaInfo->SetCoverPagesEnabled(false);
        m_mixedMediaInfo->SetInsertionEnabled(false);
        m_mixedMediaInfo->SetTabsEnabled(false);
    }
    if (QnControl* inUse = FindQnControlFromKeyword(InUseKeyword))
        inUse->AddFlags(L"Impose");

    // The default insertion type ("no insert") and the trays behind the fuser forbid each other.
    const QnOptionControl* insertionType = FindOptionControl(InsertionTypeKeyword);
    const QnOptionControl* inputSlot = FindOptionControl(InputSlotKeyword);
    const QnOption* first =
        insertionType != nullptr ? insertionType->GetOptionByOptionIndex(0) : nullptr;
    // The constraints are added only when option 0 is also the printer's default insertion type.
    // Otherwise the feature is kept without them, and the result is still Ok.
    if (first == nullptr || inputSlot == nullptr ||
        first->GetKey() != GetPrinterDefaultOption(InsertionTypeKeyword))
        return kModelResultOk;
    for (const auto& tray : inputSlot->GetOptions()) {
        // 13 is the length of "PostFuserTray", so this is a prefix test: "PostFuserTray1" matches,
        // and a shorter key cannot.
        if (tray->GetKey().compare(0, 13, L"PostFuserTray") == 0)
            (void)AddConstraint(KeyValue(InsertionTypeKeyword, first->GetKey()),
                                KeyValue(InputSlotKeyword, tray->GetKey()), /*bothWays=*/true,
                                /*autoSolved=*/false);
    }
    return kModelResultOk;
}

CStdStr<wchar_t> QnControlInfo::GetMixedMediaVersion() const
{
    return StrUtl::GetValue(m_quarnKeyValues, L"version");
}

CStdStr<wchar_t> QnControlInfo::GetMixedMediaKey() const
{
    // An empty key tells the caller that the model has no mixed media feature.
    return m_mixedMediaInfo != nullptr ? InUseKeyword : L"";
}

int32_t QnControlInfo::ResetMixedMedia(int32_t job)
{
    // The current job is reset through the multi-job object, and the outcome of both calls is
    // ignored. A numbered job takes the path below.
    if (job == QnMixedMediaInfo::CurrentJob) {
        if (m_multiJobInfo == nullptr)
            return kModelResultFailed;
        (void)m_multiJobInfo->ResetMixedMedia();
        (void)m_multiJobInfo->UpdateMixedMediaInUse();
        return kModelResultOk;
    }
    bool enabled = false;
    // A numbered job is reset only if its in-use control can be read and is enabled.
    if (m_mixedMediaInfo == nullptr ||
        GetJobControlEnabled(job, InUseKeyword, enabled) != kModelResultOk || !enabled)
        return kModelResultFailed;
    // The reset comes first so that the in-use state is set from the settings that remain after
    // it.
    m_mixedMediaInfo->ResetMixedMedia(job);
    (void)m_mixedMediaInfo->SetMixedMediaInUse(job);
    return kModelResultOk;
}

void QnControlInfo::ConvertMixedMediaSettings(std::vector<KeyValue>& mixedMedia) const
{
    if (m_mixedMediaInfo != nullptr)
        m_mixedMediaInfo->ConvertSettingsFromUI(mixedMedia);
}

bool QnControlInfo::IsMixedMediaTabEnabled() const
{
    return m_mixedMediaInfo != nullptr && m_mixedMediaInfo->IsTabsEnabled();
}

bool QnControlInfo::IsMixedMediaPropertyKey(const std::wstring& key) const
{
    // The key test is static and needs no object; the null check makes it answer false for a model
    // without the feature.
    return m_mixedMediaInfo != nullptr && QnMixedMediaInfo::IsPropertyKey(key);
}

bool QnControlInfo::IsMixedMediaSettingHeader(const std::wstring& key) const
{
    return m_mixedMediaInfo != nullptr && QnMixedMediaSettings::IsSettingHeader(key);
}

bool QnControlInfo::GetMixedMediaSettingWithPageIndex(enumMMSettingType& type,
                                                      CStdStr<wchar_t>& header,
                                                      std::vector<KeyValue>& properties,
                                                      int32_t pageIndex, bool pageSizeMode) const
{
    // Without the feature the output arguments are left as the caller passed them.
    return m_mixedMediaInfo != nullptr && m_mixedMediaInfo->GetSettings().GetSettingWithPageIndex(
                                              type, header, properties, pageIndex, pageSizeMode);
}

int32_t QnControlInfo::GetMixedMediaSettingIndexFromPageIndex(int32_t pageIndex) const
{
    if (m_mixedMediaInfo == nullptr)
        return -1;
    return m_mixedMediaInfo->GetSettings().GetSettingIndexFromPageIndex(pageIndex);
}

int32_t QnControlInfo::GetJobMixedMediaSettings(int32_t job,
                                                std::vector<KeyValue>& mixedMedia) const
{
    if (m_mixedMediaInfo == nullptr)
        return kModelResultFailed;
    return m_mixedMediaInfo->GetSettings().GetSettings(mixedMedia, job);
}

void QnControlInfo::UpdateMixedMediaInUse()
{
    if (m_multiJobInfo != nullptr)
        (void)m_multiJobInfo->UpdateMixedMediaInUse();
}

void QnControlInfo::LoadMultipleJobsMixedMediaSettings(const std::vector<int32_t>& jobs)
{
    // With the feature present, the jobs' settings are loaded first, then the default in-use state
    // and finally the current one are set for the current job.
    if (m_mixedMediaInfo == nullptr)
        return;
    (void)m_mixedMediaInfo->GetSettings().LoadMultiJobSettings(jobs);
    (void)m_mixedMediaInfo->SetDefaultMixedMediaInUse(QnMixedMediaInfo::CurrentJob);
    (void)m_mixedMediaInfo->SetMixedMediaInUse(QnMixedMediaInfo::CurrentJob);
}

int32_t QnControlInfo::RestoreJobDefaultMixedMediaSettings(int32_t job)
{
    if (m_mixedMediaInfo == nullptr)
        return kModelResultFailed;
    m_mixedMediaInfo->GetSettings().RestoreDefaultSettings(job);
    (void)m_mixedMediaInfo->SetMixedMediaInUse(job);
    return kModelResultOk;
}

int32_t QnControlInfo::SetMixedMediaTabDisabled(bool disabled)
{
    // Works one way only: passing false fails and changes nothing, so tabs cannot be switched back
    // on here.
    if (m_mixedMediaInfo == nullptr || !disabled)
        return kModelResultFailed;
    m_mixedMediaInfo->SetTabsEnabled(false);
    return kModelResultOk;
}
