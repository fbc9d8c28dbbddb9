/*
 * Applies server defaults to the expert colour options of a model. InitProperties collects the
 * listed keywords for which the model has a control and, unless the model is a Corvane one, flags
 * those controls; ConfirmPropertyKey reads the flag back and so decides which settings are
 * converted. SetServerDefaults stores the server's values for the collected keywords and the
 * colour mode. ConvertSettings then replaces printer defaults in job settings by these values, so
 * it changes nothing until defaults have been stored.
 */
#include "QnTintwellExpertInfo.h"

#include "QnControlInfo.h"
#include "QnOptionControl.h"
#include "StrUtl.h"

namespace {

// In the order the panels list them.
const wchar_t* const ExpertKeywords[] = {
    L"*QnRGBOverride", L"*QnSimulation",    L"*QnSimSpeed",       L"*QnSpotColors",
    L"*QnPureBlack",   L"*QnBlkOverprint",  L"*QnBlkOvpCtrl",     L"*QnBlkOvpStyle",
    L"*QnColorRendDict", L"*QnRGBSep",      L"*QnPaperSim",       L"*QnOutProfile",
    L"*QnProofProfile", L"*QnKOnlyGrayCMYK", L"*QnKOnlyGrayRGB", L"*QnUsePDFXOutputIntent",
};

// (name of a "*QnSimulation" option, short name by which constraint data refer to it)
const wchar_t* const SimulationNames[][2] = {
    {L"DIC (Quarn)", L"DIC"},
    {L"Euroscale (Quarn)", L"EUROSCALE"},
    {L"ISO Coated", L"ISOCOATED"},
    {L"ISO Uncoated", L"ISOUNCOATED"},
    {L"Japan Color", L"JCOLOR"},
    {L"SWOP-Coated (Quarn)", L"SWOPCOATED"},
    {L"TOYO Offset Coated", L"TOYOCOATED"},
};

const wchar_t* const ExpertFlag = L"TntwelExp";
const wchar_t* const DynamicFlag = L"Dynamic";
const wchar_t* const ExpertColorMode = L"CMYK";
// The model's colour-mode key, which it names as such while it holds this object.
const wchar_t* const ColorModeKeyword = L"*QnColorMode";
const wchar_t* const OutProfileKeyword = L"*QnOutProfile";
const wchar_t* const MediaDefaultProfile = L"DEFAULT_MEDIA";
const wchar_t* const SimulationKeyword = L"*QnSimulation";
const wchar_t* const SimulationSpeedKeyword = L"*QnSimSpeed";
const wchar_t* const PaperSimulationKeyword = L"*QnPaperSim";
const wchar_t* const BetterSpeed = L"BETR";
const wchar_t* const BlackOverprintKeywords[] = {L"*QnBlkOverprint", L"*QnBlkOvpCtrl"};
const wchar_t* const BlackOverprintFallback = L"*QnBlkOvpStyle";

// "USEMIXEDMEDIA" (or, without it, "*USEMIXEDMEDIA") is "ON".
bool IsMixedMediaOn(const std::vector<KeyValue>& settings)
{
    int at = StrUtl::FindKey(settings, L"USEMIXEDMEDIA", /*byValue=*/false);
    if (at < 0)
        at = StrUtl::FindKey(settings, L"*USEMIXEDMEDIA", /*byValue=*/false);
    return at >= 0 && settings[at].value == L"ON";
}

} // namespace

// The model's controls must exist by now, because InitProperties looks them up and flags them.
// Without a server the simulation name list stays empty.
QnTintwellExpertInfo::QnTintwellExpertInfo(QnControlInfo* model) : m_pModel(model)
{
    (void)InitProperties();
    if (m_pModel->HasServer())
        FillSimulationNames();
}

QnTintwellExpertInfo::~QnTintwellExpertInfo() = default;

int32_t QnTintwellExpertInfo::InitProperties()
{
    m_keys.clear();
    const bool isCorvane = m_pModel->IsCorvane();
    for (const wchar_t* keyword : ExpertKeywords) {
        QnControl* control = m_pModel->FindQnControlFromKeyword(keyword);
        if (control == nullptr)
            continue;
        // On a Corvane model the keyword is still collected, but its control gets no flag here.
        // ConfirmPropertyKey then succeeds only for controls that carry the flag already.
        if (!isCorvane)
            control->AddFlags(ExpertFlag);
        m_keys.emplace_back(keyword);
    }
    if (ConfirmPropertyKey(OutProfileKeyword) < 0)
        return kModelResultOk;
    const QnOptionControl* profiles = m_pModel->FindOptionControl(OutProfileKeyword);
    // The media default profile is remembered only if the output profile control is flagged and
    // really offers that option; otherwise both strings keep what they had.
    const QnOption* mediaDefault =
        profiles != nullptr ? profiles->GetOptionByOptionKeyword(MediaDefaultProfile) : nullptr;
    if (mediaDefault != nullptr) {
        m_strMediaDefaultProfile = MediaDefaultProfile;
        m_strMediaDefaultProfileName = mediaDefault->GetDisplayName();
    }
    return kModelResultOk;
}

void QnTintwellExpertInfo::GetKeys(std::vector<CStdStr<wchar_t>>& keys, bool dynamicOnly) const
{
    keys.clear();
    for (const CStdStr<wchar_t>& keyword : m_keys) {
        if (!dynamicOnly || m_pModel->ControlHasFlag(keyword, DynamicFlag))
            keys.push_back(keyword);
    }
}

int32_t QnTintwellExpertInfo::ConfirmPropertyKey(const std::wstring& keyword) const
{
    return m_pModel->ControlHasFlag(keyword, ExpertFlag) ? kModelResultOk : kModelResultFailed;
}

bool QnTintwellExpertInfo::IsExpertColorMode(const std::wstring& mode)
{
    return mode == ExpertColorMode;
}

bool QnTintwellExpertInfo::IsPrinterDefault(const KeyValue& keywordAndValue) const
{
    const CStdStr<wchar_t> printerDefault = m_pModel->GetPrinterDefaultOption(keywordAndValue.key);
    // The comparison ignores letter case, so a value that differs from the printer default only in
    // case counts as the default.
    return keywordAndValue.value.CompareNoCase(printerDefault.c_str()) == 0;
}

int32_t QnTintwellExpertInfo::EnablePrinterDefault(const std::wstring& keyword, bool enabled)
{
    return m_pModel->SetControlOptionEnabled(keyword, m_pModel->GetPrinterDefaultOption(keyword),
                                             enabled);
}

void QnTintwellExpertInfo::EnablePrintersDefault(bool enabled)
{
    for (const CStdStr<wchar_t>& keyword : m_keys)
        (void)EnablePrinterDefault(keyword, enabled);
}

CStdStr<wchar_t> QnTintwellExpertInfo::GetServerDefault(const std::wstring& keyword) const
{
    return StrUtl::GetValue(m_serverDefaults, keyword.c_str());
}

int32_t QnTintwellExpertInfo::SetServerDefaults(std::vector<KeyValue>& defaults)
{
    m_serverDefaults.clear();
    const bool hasServer = m_pModel->HasServer();

    const int mode = StrUtl::FindKey(defaults, ColorModeKeyword, /*byValue=*/false);
    if (mode >= 0) {
        // With a server, a colour mode the model rejects is stored as "CMYK". Only the stored copy
        // changes; the caller's list keeps its own value.
        KeyValue colorMode = defaults[mode];
        if (hasServer && m_pModel->IsControlValidValue(colorMode) < 0)
            colorMode.value = ExpertColorMode;
        m_serverDefaults.push_back(colorMode);
    }

    // This has to come before the loop, which copies the changed profile into the stored defaults.
    // The caller's list is changed as well.
    if (IsMixedMediaOn(defaults)) {
        const int profile = StrUtl::FindKey(defaults, OutProfileKeyword, /*byValue=*/false);
        if (profile >= 0)
            defaults[profile].value = m_strMediaDefaultProfile;
    }

    const bool replacePrinterDefaults = hasServer && !m_pModel->IsCorvane();
    for (const CStdStr<wchar_t>& keyword : m_keys) {
        const int at = StrUtl::FindKey(defaults, keyword.c_str(), /*byValue=*/false);
        if (at < 0)
            continue;
        KeyValue serverDefault = defaults[at];
        if (replacePrinterDefaults) {
            // The first option that is not the printer default, else the last one there is.
            CStdStr<wchar_t> option;
            // The value is tested before each step, so one that differs from the printer default
            // is kept as it is. With printer default A and options A, B, C, a value of A takes
            // index 0 (A again), then index 1 (B), and stops there. If A is the only option, index
            // 1 fails and A remains.
            for (int32_t index = 0;
                 IsPrinterDefault(serverDefault) &&
                 m_pModel->GetControlOptionByIndex(keyword, index, option) == kModelResultOk;
                 ++index)
                serverDefault.value = option;
            // The replacement is written back, so the caller sees the same value as the stored
            // defaults.
            defaults[at].value = serverDefault.value;
        }
        m_serverDefaults.push_back(serverDefault);
    }
    return kModelResultOk;
}

void QnTintwellExpertInfo::ConvertToServerDefault(KeyValue& keywordAndValue) const
{
    // A keyword without a stored default, or with an empty one, keeps its value.
    const CStdStr<wchar_t> serverDefault = GetServerDefault(keywordAndValue.key);
    if (!serverDefault.empty())
        keywordAndValue.value = serverDefault;
}

int32_t QnTintwellExpertInfo::ConvertSettings(std::vector<KeyValue>& settings) const
{
    // The job's own colour mode comes first and the server's is used when the job has none. If
    // neither is known, the settings are left alone.
    CStdStr<wchar_t> mode = StrUtl::GetValue(settings, ColorModeKeyword);
    if (mode.empty())
        mode = GetServerDefault(ColorModeKeyword);
    if (mode.empty())
        return kModelResultOk;
    // A mode equal to the printer default really means the server's mode, so the expert test below
    // has to use that one. If the job says the printer default and the server says "CMYK", the
    // job's entry becomes "CMYK" and the expert options are converted too. A mode missing from the
    // settings is not added.
    if (IsPrinterDefault(KeyValue(ColorModeKeyword, mode))) {
        mode = GetServerDefault(ColorModeKeyword);
        const int at = StrUtl::FindKey(settings, ColorModeKeyword, /*byValue=*/false);
        if (!mode.empty() && at >= 0)
            settings[at].value = mode;
    }
    if (!IsExpertColorMode(mode))
        return kModelResultOk;
    for (KeyValue& setting : settings) {
        // Only flagged options still at their printer default are converted; a value chosen
        // explicitly stays.
        if (ConfirmPropertyKey(setting.key) == kModelResultOk && IsPrinterDefault(setting))
            ConvertToServerDefault(setting);
    }
    return kModelResultOk;
}

CStdStr<wchar_t> QnTintwellExpertInfo::GetBlackOverprintKeyword() const
{
    // The order of the list is the preference: the first flagged keyword wins. The fallback is
    // returned without checking that the model has it.
    for (const wchar_t* keyword : BlackOverprintKeywords) {
        if (ConfirmPropertyKey(keyword) == kModelResultOk)
            return keyword;
    }
    return BlackOverprintFallback;
}

int32_t QnTintwellExpertInfo::GetMappedOptionKeys(const CStdStr<wchar_t>& keyword,
                                                  std::vector<KeyValue>& mapped)
{
    // For another keyword the caller's list is not touched. For the simulation keyword it is
    // replaced, possibly by an empty list, and the call succeeds.
    if (keyword != SimulationKeyword)
        return kModelResultFailed;
    mapped = m_simulationNames;
    return kModelResultOk;
}

void QnTintwellExpertInfo::InitConstraints(bool withPaperSimulation)
{
    if (QnOptionControl* simulation = m_pModel->FindOptionControl(SimulationKeyword)) {
        // For these two simulation options the speed restrictions are removed whatever
        // withPaperSimulation says.
        for (const wchar_t* anySpeed : {L"NONE", L"MATCHCOPY"}) {
            if (QnOption* option = simulation->GetOptionByOptionKeyword(anySpeed))
                (void)option->RemoveConstraints(SimulationSpeedKeyword);
        }
    }
    if (!withPaperSimulation)
        return;
    std::vector<CStdStr<wchar_t>> paperSimulations;
    if (m_pModel->GetControlOptionKeys(PaperSimulationKeyword, paperSimulations) < 0)
        return;
    const KeyValue betterSpeed(SimulationSpeedKeyword, BetterSpeed);
    // One paper simulation option that already constrains the better speed is enough to leave the
    // constraints as they are. A query that fails counts as no constraint.
    for (const CStdStr<wchar_t>& paper : paperSimulations) {
        bool constrained = false;
        if (m_pModel->IsControlOptionConstrainedByOption(
                betterSpeed, KeyValue(PaperSimulationKeyword, paper), constrained) >= 0 &&
            constrained)
            return;
    }
    (void)m_pModel->HandleConstraints(
        {KeyValue(SimulationSpeedKeyword, BetterSpeed), KeyValue(PaperSimulationKeyword, L"")});
}

KeyValue QnTintwellExpertInfo::GetMediaDefinedOutputProfile() const
{
    // The pair holds the option key and its display name; both are empty if InitProperties did not
    // find the profile.
    return KeyValue(m_strMediaDefaultProfile, m_strMediaDefaultProfileName);
}

void QnTintwellExpertInfo::FillSimulationNames()
{
    // The option name becomes the key and the short name the value, as in ("Japan Color",
    // "JCOLOR"). The pairs are appended, so a second call would list them twice.
    for (const auto& names : SimulationNames)
        m_simulationNames.emplace_back(names[0], names[1]);
}
