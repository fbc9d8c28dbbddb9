
/*
 * Answers questions about papers, ranges and masters for the mixed-media code and applies settings
 * lists, as free functions that keep no state between calls. The catalog and imageable-area
 * queries give fixed answers; the others read or change the model passed in. The two list
 * functions can be used in sequence: one produces the window form, the other sets such a list into
 * the controls.
 */
#include "QnControlInfo.h"
#include "QnCustomPageSizeInfo.h"
#include "QnMixedMediaInfo.h"
#include "QnModelResult.h"
#include "QnSettingControl.h"
#include "QnUnknownSetting.h"
#include "StrUtl.h"

bool ModelHasPaperCatalog(const QnControlInfo&)
{
    return false;
}

int32_t ModelImageableArea(const QnControlInfo&, const std::wstring&, int32_t& x, int32_t& y,
                           const std::wstring&)
{
    x = 0;
    y = 0;
    return kModelResultFailed;
}

CStdStr<wchar_t> ModelCustomPageSizeSetting(const QnControlInfo& model, int32_t job)
{
    const QnCustomPageSizeInfo* customPageSize = model.GetCustomPageSizeInfo();
    if (customPageSize == nullptr)
        return GetUnknownSetting();
    return customPageSize->GetSizeString(L" ", L"Point", job);
}

CStdStr<wchar_t> ModelPageRangeKey(const QnControlInfo& model)
{
    for (const wchar_t* keyword : {L"*QnPageRange", L"*QnPrange"}) {
        if (model.FindQnControlFromKeyword(keyword) != nullptr)
            return keyword;
    }
    return CStdStr<wchar_t>();
}

// When the output range cannot be read, the answer is false at once and the input range is not
// tried. With an empty output range and an input range of "1-5", `range` becomes "1-5" and the
// result is true. After a false result `range` may still hold the unknown setting, so callers must
// go by the result.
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
        // Values that name no master directly move on to the next keyword: "None", the unknown
        // setting, or a name that starts with "formC" or "formU", such as "formC2". The first
        // other name decides, and no further keyword is looked at.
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
        // Without the feature nothing is split off: `mixedMedia` is left as the caller passed it
        // and `fixRange` has no effect.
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

int32_t ModelSetControlsSettings(QnControlInfo& model, const std::vector<KeyValue>& settings, bool,
                                 bool convert)
{
    // Every listed control is suspended before the first value is set, so constraint handling does
    // not react to a half-applied list.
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
    // Restores in reverse because a keyword may be listed twice. Its first entry then saved the
    // real state, say true, and its second the suspended false; going backwards writes false and
    // then true, while going forwards would leave the control suspended.
    for (auto it = suspended.rbegin(); it != suspended.rend(); ++it)
        it->first->ConstraintEnabled(it->second);
    return kModelResultOk;
}
