#include "QnMMModelServices.h"

#include "QnControlInfo.h"
#include "QnMixedMediaInfo.h"
#include "QnModelResult.h"
#include "QnSettingControl.h"
#include "QnUnknownSetting.h"
#include "StrFmt.h"
#include "StrUtl.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace {

// One length of a size string in hundredths, rounded as the custom page size rounds.
int32_t ReadLengthHundredths(std::wstring part)
{
    const wchar_t separator = StrFmt::GetDecimalPoint();
    if (separator != L'.') {
        for (wchar_t& c : part) {
            if (c == separator)
                c = L'.';
        }
    }
    std::wistringstream in(part);
    in.imbue(std::locale::classic());
    float number = 0;
    if (!(in >> number))
        number = 0;
    const double hundredths = std::trunc((static_cast<double>(number) + 0.005) * 100.0);
    constexpr double Lowest = std::numeric_limits<int32_t>::min();
    constexpr double Highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::fmin(std::fmax(hundredths, Lowest), Highest));
}

} // namespace

bool ModelHasPaperCatalog(const QnControlInfo&)
{
    return false;
}

CStdStr<wchar_t> ModelCustomPageSizeKey()
{
    return L"*CustomPageSize";
}

int32_t ModelPaperSizeDimension(const QnControlInfo&, const std::wstring&, int32_t&, int32_t&,
                                const std::wstring&)
{
    return kModelResultFailed;
}

int32_t ModelImageableArea(const QnControlInfo&, const std::wstring&, int32_t& x, int32_t& y,
                           const std::wstring&)
{
    x = 0;
    y = 0;
    return kModelResultFailed;
}

bool ModelReadCustomSize(const QnControlInfo&, const std::wstring& text, int32_t& width,
                         int32_t& height)
{
    const size_t blank = text.find(L' ');
    if (blank == std::wstring::npos)
        return false;
    width = ReadLengthHundredths(text.substr(0, blank));
    height = ReadLengthHundredths(text.substr(blank + 1));
    return true;
}

bool ModelIsCustomPageSizeSetting(const QnControlInfo& model, const KeyValue& keywordAndKey)
{
    if (keywordAndKey.key == L"*PageSize")
        return keywordAndKey.value == QnControlInfo::GetCustomPageSizeOptionKey();
    if (model.GetScope() != ScopeDriver || keywordAndKey.key != L"*QnPrintSize")
        return false;
    return keywordAndKey.value == QnControlInfo::GetCustomPageSizeOptionKey() ||
           keywordAndKey.value == L"CustomPrintSize";
}

CStdStr<wchar_t> ModelCustomPageSizeSetting(const QnControlInfo&, int32_t)
{
    return GetUnknownSetting();
}

int32_t ModelControlOptionKeyFromName(const QnControlInfo& model, const std::wstring& keyword,
                                      const CStdStr<wchar_t>& name, CStdStr<wchar_t>& key)
{
    if (keyword == ModelCustomPageSizeKey() || keyword == L"*CustomPrintSize")
        return kModelResultFailed;
    const QnSettingControl* control = model.FindSettingControl(keyword);
    return control != nullptr ? control->GetOptionKey(name, key) : kModelResultFailed;
}

CStdStr<wchar_t> ModelPageRangeKey(const QnControlInfo& model)
{
    for (const wchar_t* keyword : {L"*QnPageRange", L"*QnPrange"}) {
        if (model.FindQnControlFromKeyword(keyword) != nullptr)
            return keyword;
    }
    return CStdStr<wchar_t>();
}

bool ModelIsJobVDPRangeDefined(const QnControlInfo& model, CStdStr<wchar_t>& range, int32_t job)
{
    range.clear();
    KeyValue output(L"*QnOutPrintRange", GetUnknownSetting());
    if (model.GetJobControlSetting(job, output) != kModelResultOk)
        return false;
    KeyValue chosen = output;
    if (IsUnknownSetting(chosen.value) || chosen.value.empty()) {
        chosen = KeyValue(L"*QnInpPrintRange", GetUnknownSetting());
        (void)model.GetJobControlSetting(job, chosen);
    }
    range = chosen.value;
    return !IsUnknownSetting(range) && !range.empty();
}

int32_t ModelUpdateLooseleafMasters(QnControlInfo& model, int32_t job)
{
    for (const wchar_t* keyword : {L"*QnUseMaster", L"*QnCreateMaster"}) {
        KeyValue master{CStdStr<wchar_t>(keyword)};
        if (model.GetJobControlSetting(job, master) != kModelResultOk)
            continue;
        const CStdStr<wchar_t>& name = master.value;
        if (IsUnknownSetting(name) || name == L"None" || name.compare(0, 5, L"formC") == 0 ||
            name.compare(0, 5, L"formU") == 0)
            continue;
        return model.CreateControlOptions(keyword, {KeyValue(name, name)}, /*unused=*/false);
    }
    return kModelResultFailed;
}

void ModelConvertJobPropertiesToUI(const QnControlInfo& model, const std::vector<KeyValue>& host,
                                   std::vector<KeyValue>& ui, std::vector<KeyValue>& mixedMedia,
                                   bool fixRange)
{
    const QnMixedMediaInfo* mixedMediaInfo = model.GetMixedMediaInfo();
    if (mixedMediaInfo == nullptr) {
        ui = host;
        return;
    }
    mixedMediaInfo->ConvertSettingsToUI(host, mixedMedia, ui);
    if (!fixRange)
        return;
    const int range = StrUtl::FindKey(mixedMedia, L"PageRange", /*byValue=*/false);
    if (range >= 0 && mixedMedia[static_cast<std::size_t>(range)].value == L"1-")
        mixedMedia[static_cast<std::size_t>(range)].value = L"1-999999";
}

int32_t ModelSetControlsSettings(QnControlInfo& model, const std::vector<KeyValue>& settings,
                                 bool, bool convert)
{
    std::vector<std::pair<QnControl*, bool>> suspended;
    for (const KeyValue& pair : settings) {
        if (QnControl* control = model.FindQnControlFromKeyword(pair.key)) {
            suspended.emplace_back(control, control->ConstraintEnabled());
            control->ConstraintEnabled(false);
        }
    }
    for (const KeyValue& pair : settings) {
        CStdStr<wchar_t> value = pair.value;
        if (convert)
            (void)model.ConvertSettingToUI(pair.key, value);
        (void)model.SetControlSetting(pair.key, value);
    }
    for (auto it = suspended.rbegin(); it != suspended.rend(); ++it)
        it->first->ConstraintEnabled(it->second);
    return kModelResultOk;
}
