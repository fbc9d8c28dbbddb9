// The model's side of its expert colour settings: creating the feature object (and, where the
// device lacks one, its colour-mode control) and the facade operations over it.

#include "QnControlInfo.h"

#include "QnOptionControl.h"
#include "QnTintwellExpertInfo.h"

namespace {

const wchar_t* const ColorModeKeyword = L"*QnColorMode";
const wchar_t* const OutProfileKeyword = L"*QnOutProfile";
const wchar_t* const ExpertColorMode = L"CMYK";

} // namespace

// Makes sure an option control for the colour mode with a CMYK option exists before the feature
// object is built, since the later steps work on that control.
int32_t QnControlInfo::InitTintwellExpertInfo()
{
    // Only a device without the control gets one made. It is placed in the group of the output
    // profile control, so a missing output profile fails before anything is created.
    if (FindQnControlFromKeyword(ColorModeKeyword) == nullptr) {
        const QnControl* outProfile = FindQnControlFromKeyword(OutProfileKeyword);
        if (outProfile == nullptr)
            return kModelResultFailed;
        if (QnControl* colorMode =
                CreateControl(outProfile->GetGroupKeyword(), UITypePickOne, L"",
                              KeyValue(ColorModeKeyword, L"Tintwell"), /*atFront=*/false)) {
            colorMode->SetInternal(true);
            colorMode->SetResettable(false);
        }
        (void)CreateControlOptions(ColorModeKeyword, {KeyValue(ExpertColorMode, L"Print Mode")},
                                   false);
    }
    // The lookup is repeated because the results of the creation above are ignored. This one check
    // covers both a control of the device and a new one, and on failure m_tintwellExpertInfo keeps
    // its old value.
    QnOptionControl* colorMode = FindOptionControl(ColorModeKeyword);
    if (colorMode == nullptr || colorMode->GetOptionByOptionKeyword(ExpertColorMode) == nullptr)
        return kModelResultFailed;

    m_tintwellExpertInfo = std::make_unique<QnTintwellExpertInfo>(this);
    // The results in this block are dropped, so a default that cannot be changed does not make the
    // initialisation fail.
    if (m_hasServer && !IsCorvane()) {
        (void)m_tintwellExpertInfo->EnablePrinterDefault(ColorModeKeyword, false);
        CStdStr<wchar_t> defaultKey;
        (void)colorMode->GetPPDDefaultKey(defaultKey);
        // A default that is already CMYK is left alone.
        if (defaultKey != ExpertColorMode)
            (void)colorMode->SetPPDDefault(ExpertColorMode, L"");
    }
    return kModelResultOk;
}

void QnControlInfo::GetTintwellExpertKeys(std::vector<CStdStr<wchar_t>>& keys,
                                          bool dynamicOnly) const
{
    if (m_tintwellExpertInfo != nullptr)
        m_tintwellExpertInfo->GetKeys(keys, dynamicOnly);
}

bool QnControlInfo::IsTintwellExpertColorMode(const std::wstring& colorMode) const
{
    return m_tintwellExpertInfo != nullptr && QnTintwellExpertInfo::IsExpertColorMode(colorMode);
}

int32_t QnControlInfo::SetTintwellServerDefaults(std::vector<KeyValue>& defaults)
{
    if (m_tintwellExpertInfo == nullptr)
        return kModelResultFailed;
    return m_tintwellExpertInfo->SetServerDefaults(defaults);
}

// The returned keyword names the control that the profile belongs to. Without the feature object
// it is empty and profile is not written.
CStdStr<wchar_t> QnControlInfo::GetMediaDefinedOutputProfile(KeyValue& profile) const
{
    if (m_tintwellExpertInfo == nullptr)
        return CStdStr<wchar_t>();
    profile = m_tintwellExpertInfo->GetMediaDefinedOutputProfile();
    return OutProfileKeyword;
}
