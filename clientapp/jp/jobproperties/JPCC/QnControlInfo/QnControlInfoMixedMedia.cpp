// The model's side of its mixed media and job templates: creating the feature objects and the
// facade operations with logic of their own.

#include "QnControlInfo.h"

#include "QnJobTemplateInfo.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "QnMultiJobInfo.h"
#include "QnOptionControl.h"
#include "StrUtl.h"

namespace {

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

int32_t QnControlInfo::InitMixedMediaInfo()
{
    if (GetAttrValueString(L"QnMixedMedia").empty())
        return kModelResultFailed;
    // Made once: the settings of several jobs keep the feature they were made with.
    if (m_mixedMediaInfo != nullptr)
        return kModelResultOk;
    std::vector<KeyValue> flags;
    for (const wchar_t* attribute : SubFeatureAttributes)
        flags.emplace_back(attribute, GetAttrValueString(attribute));
    m_mixedMediaInfo = std::make_unique<QnMixedMediaInfo>(this, flags);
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
    if (first == nullptr || inputSlot == nullptr ||
        first->GetKey() != GetPrinterDefaultOption(InsertionTypeKeyword))
        return kModelResultOk;
    for (const auto& tray : inputSlot->GetOptions()) {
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
    return m_mixedMediaInfo != nullptr ? InUseKeyword : L"";
}

int32_t QnControlInfo::ResetMixedMedia(int32_t job)
{
    if (job == QnMixedMediaInfo::CurrentJob) {
        if (m_multiJobInfo == nullptr)
            return kModelResultFailed;
        (void)m_multiJobInfo->ResetMixedMedia();
        (void)m_multiJobInfo->UpdateMixedMediaInUse();
        return kModelResultOk;
    }
    bool enabled = false;
    if (m_mixedMediaInfo == nullptr ||
        GetJobControlEnabled(job, InUseKeyword, enabled) != kModelResultOk || !enabled)
        return kModelResultFailed;
    m_mixedMediaInfo->ResetMixedMedia(job);
    (void)m_mixedMediaInfo->SetMixedMediaInUse(job);
    return kModelResultOk;
}

int32_t QnControlInfo::InitTemplateInfo()
{
    m_savedTemplateInfo = std::move(m_templateInfo);
    m_templateInfo = std::make_unique<QnJobTemplateInfo>(this);
    return kModelResultOk;
}

int32_t QnControlInfo::CreateJobTemplateFromSettings(
    const CStdStr<wchar_t>& name, const std::vector<KeyValue>& settings,
    const std::vector<KeyValue>& mixedMediaSettings, TMPLT_TYPE kind)
{
    if (m_templateInfo == nullptr)
        return kModelResultFailed;
    return m_templateInfo->CreateJobTemplate(name, settings, mixedMediaSettings, kind);
}
