// Controls the model makes or completes itself while it loads a description file (the copies
// control, the scale range, the numbered Looseleaf masters), and the feature-package controls it
// hides for the server.

#include "QnControlInfo.h"

#include "QnOptionControl.h"
#include "QnValueControl.h"
#include "propdeck.h"

#include <wx/translation.h>

#include <algorithm>
#include <string>

namespace {

const wchar_t* const CopiesDisplayName = wxTRANSLATE(L"Copies");
constexpr int32_t MinCopies = 1;
constexpr int32_t MaxCopies = 9999;
// Looseleaf master options are numbered from 1 to this, after option 0 ("None").
constexpr std::size_t LastLooseleafMaster = 100;

const wchar_t* const KT1OnlyControls[] = {L"*QnHotFolder"};
const wchar_t* const KT2OnlyControls[] = {
    L"*QnCompOverprintWSpot", L"*QnControlStrip", L"*QnDynamicScreen", L"*QnMltClrPrntMap",
    L"*QnOverPrint",          L"*QnControlBar",   L"*QnPostFlight",    L"*QnProgressives",
    L"*QnRasterEdit",         L"*QnHueguard2",
};
const wchar_t* const KT1OrKT2Controls[] = {L"*QnHTScreen", L"*QnPaperSim", L"*QnSoftProof"};

int32_t WrappingDecrement(int32_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value) - 1u);
}

CStdStr<wchar_t> CopiesKeyword(CTRL_SCOPE scope)
{
    return scope == ScopeDriver ? L"*Qn_COPIES" : L"*num copies";
}

} // namespace

// The model's own control is only made when the file has none of that keyword; a file's own
// copies control stays as the file made it.
int32_t QnControlInfo::CreateNumCopiesControl()
{
    const wchar_t* const groups[] = {L"FPJobInfo", L"FPQnNotes", L"FPBasic"};
    const auto group = std::find_if(std::begin(groups), std::end(groups),
                                    [this](const wchar_t* key) { return FindGroup(key); });
    if (group == std::end(groups))
        return kModelResultFailed;
    const CStdStr<wchar_t> keyword = CopiesKeyword(m_scope);
    m_addedControls.emplace_back(keyword, CopiesDisplayName);
    auto* copies = static_cast<QnValueControl*>(CreateControl(
        *group, UITypeIntegerRange, L"Impose", KeyValue(keyword, CopiesDisplayName), true));
    if (copies == nullptr)
        return kModelResultFailed;
    copies->SetMaximum(MaxCopies);
    copies->SetMinimum(MinCopies);
    copies->SetPPDDefault(L"1", L"");
    if (m_scope == ScopeDriver)
        copies->SetEnabled(false); // a reset enables it again
    return kModelResultOk;
}

int32_t QnControlInfo::SetMaxNumCopies(int32_t maximum)
{
    QnControl* copies = FindQnControlFromKeyword(CopiesKeyword(m_scope));
    if (copies == nullptr || copies->GetSettingType() != kSettingTypeValue)
        return kModelResultFailed;
    static_cast<QnValueControl*>(copies)->SetMaximum(maximum);
    return kModelResultOk;
}

// The option keys are scale percentages ("25", "50", ...), in either order. When the file's
// default is the printer's default option, that option is the first and is left out.
std::unique_ptr<QnValueControl>
QnControlInfo::CreateScaleRangeControl(const QnOptionControl& scale) const
{
    auto range = std::make_unique<QnValueControl>(
        scale.GetOwner(), scale.GetGroupKeyword(),
        KeyValue(scale.GetKeyword(), scale.GetDisplayName()), UITypeIntegerRange, scale.GetFlags());
    range->SetSubGroupKeyword(scale.GetSubGroupKeyword());
    KeyValue ppdDefault;
    (void)scale.GetPPDDefault(ppdDefault);
    range->SetPPDDefault(ppdDefault.key, ppdDefault.value);

    const std::vector<std::unique_ptr<QnOption>>& options = scale.GetOptions();
    const bool isPrinterDefault = ppdDefault.key == GetPrinterDefaultOption(scale.GetKeyword());
    // A list of one option has nothing after the printer's default: its only key spans the range.
    const std::size_t first = isPrinterDefault && options.size() > 1 ? 1 : 0;
    const int32_t firstNumber = options.empty() ? 0 : ATOI(options[first]->GetKey().c_str());
    const int32_t lastNumber = options.empty() ? 0 : ATOI(options.back()->GetKey().c_str());
    const int32_t minimum = std::min(firstNumber, lastNumber);
    range->SetMaximum(std::max(firstNumber, lastNumber));
    range->SetMinimum(minimum);
    range->SetDefaultValue(WrappingDecrement(minimum));
    range->SetCurrentValue(WrappingDecrement(minimum));
    if (isPrinterDefault)
        range->SetPPDDefault(L"100", L"100");
    return range;
}

void QnControlInfo::SetKTFeatureJobsControls(bool spotColor, bool trapping, bool colorSubstitution)
{
    bool hasKT1 = m_scope == ScopeDriver;
    bool hasKT2 = hasKT1;
    if (FindQnControlFromKeyword(L"*QnKTFeaturesOpt") != nullptr) {
        CStdStr<wchar_t> package;
        (void)GetControlCurrentSetting(L"*QnKTFeaturesOpt", package);
        hasKT1 = package == L"KT1";
        hasKT2 = package == L"KT2";
        trapping = trapping || hasKT1 || hasKT2;
    }
    (void)SetControlHidden(L"*QnTrapping", !trapping);
    (void)SetControlHidden(L"*QnSubstColors", !colorSubstitution);

    const auto hide = [this](const wchar_t* keyword) { (void)SetControlHidden(keyword, true); };
    if (!hasKT1) {
        std::for_each(std::begin(KT1OnlyControls), std::end(KT1OnlyControls), hide);
        if (!spotColor)
            hide(L"*QnHueguard");
    }
    if (!hasKT2)
        std::for_each(std::begin(KT2OnlyControls), std::end(KT2OnlyControls), hide);
    if (!hasKT1 && !hasKT2)
        std::for_each(std::begin(KT1OrKT2Controls), std::end(KT1OrKT2Controls), hide);
}

void QnControlInfo::GetLooseleafKeys(std::vector<CStdStr<wchar_t>>& keywords)
{
    keywords.emplace_back(L"*QnUseMaster");
    keywords.emplace_back(L"*QnCreateMaster");
}

// Option n is keyed as option 1 is, with n in place of its last character. A control of fewer
// than two options has no option 1 to follow and is left as it is.
int32_t QnControlInfo::CreateLooseleafOptions()
{
    std::vector<CStdStr<wchar_t>> keywords;
    GetLooseleafKeys(keywords);
    for (const CStdStr<wchar_t>& keyword : keywords) {
        const QnOptionControl* control = FindOptionControl(keyword);
        if (control == nullptr || control->GetOptions().size() < 2)
            continue;
        const CStdStr<wchar_t>& firstKey = control->GetOptions()[1]->GetKey();
        const std::wstring prefix = firstKey.substr(0, firstKey.size() - 1);
        std::vector<KeyValue> masters;
        for (std::size_t n = control->GetOptions().size(); n <= LastLooseleafMaster; ++n)
            masters.emplace_back(prefix + std::to_wstring(n), std::to_wstring(n));
        (void)CreateControlOptions(keyword, masters, false);
    }
    return kModelResultOk;
}
