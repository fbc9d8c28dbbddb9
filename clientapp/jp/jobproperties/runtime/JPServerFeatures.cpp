// JPServer: the server's feature data (feature flags, defaults, dynamic and expert colour
// options, paper catalog, tab fonts, Looseleaf masters) and what it changes in the session and
// its models, at load time and when the host pushes new server data.
#include "JPServer.h"

#include "UILanguageManager.h"

#include "CSDMData.h"
#include "CSDMDataXMLReader.h"
#include "PaperCatalogRow.h"
#include "QnControlInfo.h"
#include "QnOption.h"
#include "SDMDocumentResults.h"
#include "SDMHeap.h"
#include "StrUtl.h"

#include <cwctype>

namespace {

// A master's number text as an option index; -1 when it is no number.
int32_t MasterIndex(const CStdStr<wchar_t>& number)
{
    // A minus sign is skipped only when something follows it, so "-5" passes and a lone "-" does
    // not. Only the first digit is tested; ATOI reads the rest. An empty text ends at the length
    // test.
    const std::size_t digits = number.size() > 1 && number[0] == L'-' ? 1 : 0;
    if (digits >= number.size() || !std::iswdigit(number[digits]))
        return -1;
    return ATOI(number.c_str());
}

// The marker the model finds the options of a dynamic constraint by.
constexpr const wchar_t* DynamicOptionMarker = L"EFBBBF";

} // namespace

// A host without a function table, or without this function in it, counts as not supporting the
// feature, so callers need no check of their own.
bool JPServer::IsServerFeatureSupported(const wchar_t* feature) const
{
    if (m_pFuncList == nullptr || m_pFuncList->sdmFuncPtrIsServerFeatureSupported == nullptr)
        return false;
    return m_pFuncList->sdmFuncPtrIsServerFeatureSupported(m_pFuncList->pDataHandle, feature) != 0;
}

// The result is the host's own yes or no and does not depend on a text having come. Without a text
// `value` keeps what the caller put there, so callers pass an empty string, which ATOI turns into
// 0.
bool JPServer::GetServerFeatureValue(const wchar_t* feature, CStdStr<wchar_t>& value) const
{
    if (m_pFuncList == nullptr || m_pFuncList->sdmFuncPtrGetServerFeatureValue == nullptr)
        return false;
    wchar_t* text = nullptr;
    const bool reported =
        m_pFuncList->sdmFuncPtrGetServerFeatureValue(m_pFuncList->pDataHandle, feature, &text) != 0;
    if (text != nullptr) {
        value = text;
        // The text is copied first, because the block came from the host and is given back here.
        ReleaseHostBlock(text);
    }
    return reported;
}

// Reads the feature flags and then renews the defaults of the shared models. Without the host's
// function the flags keep their values, but the defaults are set all the same.
void JPServer::SetSDMUIData()
{
    if (m_pFuncList != nullptr && m_pFuncList->sdmFuncPtrIsServerFeatureSupported != nullptr) {
        m_jobData.m_bTrapping = IsServerFeatureSupported(L"KT1_TRAPPING");
        m_jobData.m_bHueguard = IsServerFeatureSupported(L"KT1_HUEGUARD");
        // This flag and the print schedule one below are negated: they are set when the host does
        // not report the feature. The NoVDPImposeUI feature is itself a "no" and is taken over
        // directly.
        m_jobData.m_bNoTabs = !IsServerFeatureSupported(L"PRODUCTION1_TABS");
        m_jobData.m_bMMPreviews = IsServerFeatureSupported(L"PRODUCTION1_MM_PREVIEWS");
        m_jobData.m_bNoPrintSchedule = !IsServerFeatureSupported(L"PrintSchedule");
        m_jobData.m_bNoVDPImposeUIForLL1 = IsServerFeatureSupported(L"NoVDPImposeUI_ForLL1");
        m_jobData.m_bPCLOwnerInfo = IsServerFeatureSupported(L"PCLOwnerInfoEnable");
        SetImposeEnabled();
        SetVDPRangeEnabled();
    }
    // A model's position is its device number, so a null model is skipped but still counts.
    for (std::size_t device = 0; device < m_models.size(); ++device) {
        if (m_models[device] != nullptr)
            SetServerDefaults(*m_models[device], static_cast<int32_t>(device));
    }
}

void JPServer::SetImposeEnabled()
{
    CStdStr<wchar_t> value;
    // "26" turns the flag on and "25" turns it off. If the host reports no value, the flag stays
    // as it was.
    if (GetServerFeatureValue(L"VARNOVERSION", value))
        m_jobData.m_bImpose = ATOI(value.c_str()) > 25;
}

void JPServer::SetVDPRangeEnabled()
{
    CStdStr<wchar_t> value;
    // The same pattern with another limit: "21" turns it on, "20" off, and no report leaves it
    // alone.
    if (GetServerFeatureValue(L"VDPImpose", value))
        m_jobData.m_bVDPRange = ATOI(value.c_str()) > 20;
}

// 0 stands for a host that reports no version, and also for a text that does not start with a
// number.
int32_t JPServer::GetServerBookletMakerVersion() const
{
    CStdStr<wchar_t> value;
    return GetServerFeatureValue(L"BOOKLETVERSION", value) ? ATOI(value.c_str()) : 0;
}

// Refills the defaults record of one device and, where the host was asked, passes the result on to
// the model. The values come from the host if it can be asked, with the model's own PPD defaults
// filling the gaps.
void JPServer::SetServerDefaults(QnControlInfo& model, int32_t index)
{
    if (&model == m_kept.model)
        ReleaseKeptModel();
    JobsChanged();
    // Makes the next IsConstrainedForNewJob reset the first model instead of relying on its
    // earlier state.
    m_firstModelAtRest = false;
    if (m_pData->m_devices.empty())
        return;
    // From here on the checked number is used, both for the record and in the request to the host,
    // so the two always mean the same device.
    const int32_t device = GetValidDevIndex(index);
    std::vector<KeyValue>& defaults =
        m_pData->m_devices[static_cast<std::size_t>(device)].m_serverDefaults;
    std::vector<CStdStr<wchar_t>> keys;
    model.GetSettingControls(keys);
    defaults.clear();

    const bool driverScope = model.GetScope() == ScopeDriver;
    // In these cases the host is not asked and the model's own PPD defaults form the whole record.
    // They are not handed back to the model.
    if ((model.IsCorvane() && driverScope) || m_pFuncList == nullptr ||
        m_pFuncList->sdmFuncPtrGetPPDDefaults == nullptr) {
        for (const CStdStr<wchar_t>& key : keys) {
            CStdStr<wchar_t> value;
            model.GetControlPPDDefault(key, value);
            defaults.emplace_back(key, value);
        }
        return;
    }
    if (driverScope) {
        // Only the controls the server fills at run time are asked of the host.
        std::vector<CStdStr<wchar_t>> asked;
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            if (model.HasServer() && model.ControlHasFlag(*key, L"Dynamic"))
                asked.push_back(*key);
            else
                defaults.emplace_back(*key, L"");
        }
        // Must run before the host's answers are appended below: at this point `defaults` holds
        // only the controls the host is not asked about, each with an empty value.
        model.GetPPDDefaults(defaults);
        keys = std::move(asked);
    }
    // Added last and without a star, so the request has at least this one entry even when no
    // control is left to ask about.
    keys.emplace_back(L"USEMIXEDMEDIA");

    SDMKeyValueList* request = GetSDMKeyValueListPtr(static_cast<int32_t>(keys.size()));
    if (request == nullptr)
        return;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const CStdStr<wchar_t>& key = keys[i];
        // The host is asked for "Duplex" where the model knows "*Duplex". `keys` keeps the starred
        // form, and the answers are matched to it by position only.
        request->pKeyValues[i].szKey = GetSDMString(key[0] == L'*' ? CStdStr<wchar_t>(key.substr(1)) : key);
    }
    m_pFuncList->sdmFuncPtrGetPPDDefaults(m_pFuncList->pDataHandle, static_cast<uint32_t>(device),
                                          request);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        wchar_t*& value = request->pKeyValues[i].szValue;
        CStdStr<wchar_t> text = value != nullptr ? value : L"";
        // An empty answer or a bare star counts as no answer, and the model's PPD default is used
        // instead.
        if (text.empty() || text == L"*")
            model.GetControlPPDDefault(keys[i], text);
        defaults.emplace_back(keys[i], text);
        if (value != nullptr) {
            ReleaseHostBlock(value);
            // The value came from the host and has just gone back to it. Cleared here, it is not
            // released a second time when SDMFree takes the request with its keys.
            value = nullptr;
        }
    }
    SDMFree(request);
    model.SetTintwellServerDefaults(defaults);
}

// Fills a model with the server's data in steps: dynamic options, options from outside the PPD,
// constraints, paper catalog, tab fonts. False means only that loading was aborted, which is
// looked at between the steps; a model without a server, or a PCL one, has nothing to load and
// gives true.
bool JPServer::InitController(QnControlInfo& model, int32_t index)
{
    if (&model == m_kept.model)
        ReleaseKeptModel();
    JobsChanged();
    m_firstModelAtRest = false;
    if (!model.HasServer() || model.GetPdl() == PdlPcl)
        return true;
    // One test for two cases: an abort gives false, while having no device records gives true.
    if (IsAborted() || m_pData->m_devices.empty())
        return !IsAborted();
    SDMDeviceData& device =
        m_pData->m_devices[static_cast<std::size_t>(GetValidDevIndex(index))];
    if (!model.IsCorvane()) {
        KeyValue profile;
        // The profile has to be among the keyword's options before these are handed to the model
        // on the last line of this block.
        const CStdStr<wchar_t> profileKey = model.GetMediaDefinedOutputProfile(profile);
        SetMediaDefinedOutputProfile(device.m_dynamicKeywords, profileKey, profile);
        SetDynamicControlsOptions(model, device.m_dynamicKeywords);
    }
    if (IsAborted())
        return false;
    SetDynamicControlsOptions(model, device.m_outsidePPDOptions);
    // Runs after both sets of options have been handed to the model.
    model.InitTintwellConstraint();
    if (IsAborted())
        return false;
    SetPaperCatalogData(model, *m_pData);
    if (IsAborted())
        return false;
    if (model.IsMixedMediaTabEnabled())
        SetTabFonts();
    return true;
}

void JPServer::SetDynamicControlsOptions(
    QnControlInfo& model, const std::map<CStdStr<wchar_t>, std::vector<KeyValue>>& options)
{
    // Two passes: the options of all keywords are set first and their constraints only collected,
    // so every keyword has its options by the time the first constraint is set.
    std::vector<QnOptionConstraints> constraints;
    std::vector<std::pair<CStdStr<wchar_t>, std::size_t>> ends; // keyword, constraints so far
    for (const auto& [keyword, keywordOptions] : options) {
        const CStdStr<wchar_t> key = StrUtl::WithStar(keyword);
        model.SetControlDynamicOptions(key, keywordOptions, constraints);
        // Notes where this keyword's constraints end in the common list. Ends of 2, 2 and 5 mean
        // that the first keyword owns constraints 0 and 1, the second none and the third 2 to 4.
        ends.emplace_back(key, constraints.size());
    }
    // Not reset between keywords: each one starts where the one before it ended.
    std::size_t next = 0;
    for (const auto& [key, end] : ends) {
        for (; next < end; ++next)
            model.SetControlConstraint(key, constraints[next], DynamicOptionMarker);
    }
}

void JPServer::SetMediaDefinedOutputProfile(
    std::map<CStdStr<wchar_t>, std::vector<KeyValue>>& options, const CStdStr<wchar_t>& key,
    const KeyValue& profile)
{
    if (profile.value.empty() || key.empty())
        return;
    // The map holds its keywords without a star, so the first character of the key is dropped for
    // the search. A keyword that is not in the map is not added; a known one gets the profile as
    // its first option.
    auto entry = options.find(key.substr(1));
    if (entry != options.end())
        entry->second.insert(entry->second.begin(), profile);
}

// Works on whichever data it is given: the server's own, or a fresh reading that is thrown away
// afterwards. The profile is inserted into that data itself, so `data` changes although the method
// is const.
void JPServer::SetTintwellDynamicData(QnControlInfo& model, CSDMData& data, int32_t index) const
{
    if (model.IsCorvane() || data.m_devices.empty())
        return;
    // An index outside the records falls back to the first one, which exists because empty data
    // has returned above.
    SDMDeviceData& device = data.m_devices[static_cast<std::size_t>(
        index >= 0 && static_cast<std::size_t>(index) < data.m_devices.size() ? index : 0)];
    KeyValue profile;
    const CStdStr<wchar_t> profileKey = model.GetMediaDefinedOutputProfile(profile);
    SetMediaDefinedOutputProfile(device.m_dynamicKeywords, profileKey, profile);
    SetDynamicControlsOptions(model, device.m_dynamicKeywords);
    // A copy, so the starred keys reach the model while the record keeps its own.
    std::vector<KeyValue> defaults = device.m_serverDefaults;
    for (KeyValue& pair : defaults)
        pair.key = StrUtl::WithStar(pair.key);
    model.SetTintwellServerDefaults(defaults);
}

void JPServer::SetPaperCatalogData(QnControlInfo& model, CSDMData& data)
{
    std::vector<PaperCatalogRow> rows;
    for (auto& [mediaID, media] : data.m_media) {
        if (media == nullptr)
            continue;
        // The stars are written into the data itself, and the same data comes through here once
        // for each model. WithStar must therefore leave a key that already has its star alone.
        for (KeyValue& pair : media->m_ppdKeyValues)
            pair.key = StrUtl::WithStar(pair.key);
        PaperCatalogRow row;
        row.id = KeyValue(mediaID, media->m_name);
        for (const auto& [column, value] : media->m_columnValues)
            row.columns.emplace_back(CStdStr<wchar_t>(column), CStdStr<wchar_t>(value));
        row.ppdValues = media->m_ppdKeyValues;
        row.inTray = media->m_trayGiven;
        // A medium without column values, or with PPD values this model does not accept, is left
        // out, so two models can show different catalogs from the same data.
        if (!row.columns.empty() && model.IsValidPPDValues(row.ppdValues))
            rows.push_back(std::move(row));
    }
    model.SetPCData(data.m_columns, rows, /*rebuild=*/true);
    model.SetControlOptionName(L"*QnPCMID", L"-1", Tr(L"none defined").ToStdWstring());
}

void JPServer::SetTabFonts()
{
    if (m_pFuncList == nullptr || m_pFuncList->sdmFuncPtrGetFonts == nullptr)
        return;
    SDMFontInfoArray* fonts = nullptr;
    // Here 0 means success, unlike the feature functions, where a nonzero result means yes.
    if (m_pFuncList->sdmFuncPtrGetFonts(m_pFuncList->pDataHandle, &fonts) != 0 ||
        fonts == nullptr) {
        // An array may have been handed over even with a failure result, and it still has to go
        // back to the host.
        if (fonts != nullptr)
            ReleaseHostBlock(fonts);
        return;
    }
    for (int32_t i = 0; fonts->pFonts != nullptr && i < fonts->nCount; ++i) {
        const SDMFontInfo& family = fonts->pFonts[i];
        const CStdStr<wchar_t> name = family.szFontName != nullptr ? family.szFontName : L"";
        // A family already known keeps its names, so loading again adds only new families, and of
        // two equal names in one array the first counts. A missing name is treated as an empty
        // one.
        if (m_tabFonts.count(name) != 0)
            continue;
        std::vector<CStdStr<wchar_t>>& names = m_tabFonts[name];
        std::vector<KeyValue> fontNames;
        // Only the keys of this list are used, as the font names; its values are ignored.
        GetKeyValueSet(family.pSizeList, fontNames);
        for (const KeyValue& font : fontNames)
            names.push_back(font.key);
    }
    ReleaseHostBlock(fonts);
}

bool JPServer::UpdateLooseleafNames(QnControlInfo& model,
                                    const std::map<CStdStr<wchar_t>, LLMasterInfo>& masters)
{
    model.SetLooseleafNamesChanged(true);
    std::vector<KeyValue> titles;
    for (const auto& [jobID, master] : masters) {
        // A master without a number has no option to name, so it is left out. The rest go to the
        // model as title and number, in the order of their job IDs.
        if (!master.m_number.empty())
            titles.emplace_back(master.m_title, master.m_number);
    }
    return model.UpdateLooseleafNames(titles, Tr(L"Not Created").ToStdWstring());
}

bool JPServer::InitLooseleafMasters(QnControlInfo& model) const
{
    return UpdateLooseleafNames(model, m_pData->m_masters);
}

// Goes from an option's name back to the job: each master's number is turned into an option by the
// model and compared with `name`. The first match in job ID order wins, and an empty result means
// there is none.
CStdStr<wchar_t> JPServer::GetLLMasterJobID(const QnControlInfo& model,
                                            const CStdStr<wchar_t>& name) const
{
    for (const auto& [jobID, master] : m_pData->m_masters) {
        if (master.m_number.empty())
            continue;
        // Declared inside the loop, so a failed look-up cannot leave the previous master's option
        // name to be compared.
        CStdStr<wchar_t> option;
        if (model.GetControlOptionByIndex(L"*QnUseMaster", MasterIndex(master.m_number), option) >=
                0 &&
            option == name)
            return jobID;
    }
    return {};
}

// False for a null text as well as for one that cannot be read. Callers use `fresh` only when the
// result is true.
bool JPServer::ReadFreshData(const wchar_t* text, CSDMData& fresh)
{
    return text != nullptr && UpdateServerData(text, &fresh);
}

bool JPServer::UpdateLooseleafMasters(QnControlInfo& model) const
{
    if (m_pFuncList == nullptr || m_pFuncList->smdFuncPtrUpdateLooseleafMasters == nullptr)
        return false;
    wchar_t* text = nullptr;
    m_pFuncList->smdFuncPtrUpdateLooseleafMasters(m_pFuncList->pDataHandle, &text);
    if (text == nullptr)
        return false;
    CSDMData fresh;
    // Only the model's names change: the masters are read into a local record and the server's own
    // stay as they were.
    const bool updated = ReadFreshData(text, fresh) && UpdateLooseleafNames(model, fresh.m_masters);
    ReleaseHostBlock(text);
    return updated;
}

// Asks the host for new options of one device and applies them to the model. The result tells
// whether the text could be read.
bool JPServer::UpdateTintwellOptions(QnControlInfo& model, int32_t device) const
{
    if (m_pFuncList == nullptr || m_pFuncList->smdFuncPtrUpdateTintwellOptions == nullptr ||
        model.IsCorvane())
        return false;
    wchar_t* text = nullptr;
    m_pFuncList->smdFuncPtrUpdateTintwellOptions(m_pFuncList->pDataHandle, device, &text);
    if (text == nullptr)
        return false;
    CSDMData fresh;
    const bool read = ReadFreshData(text, fresh);
    // `device` matters only to the host's function. The answer is taken from the first record of
    // the fresh data, hence the 0.
    if (read)
        SetTintwellDynamicData(model, fresh, 0);
    ReleaseHostBlock(text);
    return read;
}

void JPServer::CheckNewData()
{
    if (m_pFuncList != nullptr && m_pFuncList->sdmFuncPtrUpdateOpenUIData != nullptr)
        m_pFuncList->sdmFuncPtrUpdateOpenUIData(m_pFuncList->pDataHandle);
    // Fetching and clearing are one atomic step, so each pushed text is handled once. It comes
    // after the host's function, so a text pushed during that call is picked up right away.
    const wchar_t* pushed = m_pushedServerData.exchange(nullptr);
    if (pushed == nullptr)
        return;
    CSDMData fresh;
    if (!ReadFreshData(pushed, fresh))
        return;
    // The order matters: the models are refreshed from m_pData, which must hold the new data
    // first. A text that cannot be read has returned above and leaves both as they were.
    SetServerDynamicData(fresh);
    UpdateServerDynamicData();
}

void JPServer::SetServerDynamicData(CSDMData& fresh)
{
    JobsChanged();
    // The old catalog is cleared before the new columns and media take its place.
    m_pData->ClearPCData();
    m_pData->m_columns = std::move(fresh.m_columns);
    m_pData->m_media = std::move(fresh.m_media);
    // A map that was moved from is valid but not guaranteed to be empty. Clearing it makes sure
    // `fresh` holds none of the media that now belong to m_pData.
    fresh.m_media.clear();
    m_pData->m_masters = std::move(fresh.m_masters);
    m_pData->m_devices = std::move(fresh.m_devices);
}

// Every live model takes the data: the shared ones and those UI sessions have for themselves.
void JPServer::UpdateServerDynamicData()
{
    ReleaseKeptModel();
    for (std::size_t index = 0; index < m_models.size(); ++index) {
        if (m_models[index] != nullptr)
            UpdateModelDynamicData(*m_models[index], static_cast<int32_t>(index));
    }
    // With two records and a session on device 3, the loop below adds two empty ones, numbers 2
    // and 3.
    for (const SessionModel& own : m_sessionModels) {
        // A device past the new records (a PCL job's) gets an empty one, as when its UI session
        // began, so that its defaults do not land in another device's record.
        while (static_cast<std::size_t>(own.device) >= m_pData->m_devices.size())
            m_pData->m_devices.emplace_back();
        UpdateModelDynamicData(*own.model, own.device);
    }
}

void JPServer::UpdateModelDynamicData(QnControlInfo& model, int32_t device)
{
    SetPaperCatalogData(model, *m_pData);
    InitLooseleafMasters(model);
    SetTintwellDynamicData(model, *m_pData, device);
    // Comes last because it clears and refills the very defaults record that the step before it
    // has just passed to the model.
    SetServerDefaults(model, device);
}
