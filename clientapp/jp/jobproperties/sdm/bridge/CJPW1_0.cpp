/*
 * Runs one host session from an input document to a result text. BeginSession parses the document
 * into m_pInput, builds the settings from it, opens the server-data session and starts the
 * module-side session with m_pFuncList. OpenUI chooses a window from the document's flags and the
 * mode, hands over jobs and locked keys, shows the window and collects the changes in m_strResult.
 * EndSession ends the module-side session before the server-data one. BeginSession must come
 * first, since the other steps read the input and handles it leaves.
 */
#include "CJPW1_0.h"

#include "CJPLoaderWrapper.h"
#include "CJPXMLInputData.h"
#include "JPBridgeApi.h"
#include "JPBridgeCodes.h"
#include "JPWHelpers.h"
#include "SDMKeyValueLists.h"

#include "SDMDocumentResults.h"

#include <wx/sysopt.h>

#include <cstdlib>
#include <filesystem>
#include <strings.h>
#include <system_error>

struct CJPW1_0::Window
{
    bool isMixedMedia = false;
    int32_t scope = 1;
    bool kind = false;
    int32_t unitBits = 0;
};

namespace {

constexpr long NormalScope5Flag = 0x800000;
constexpr long NormalScope4Flag = 0x80000;

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool EndsWithPdd(const std::string& name)
{
    // Only the last three letters count, in either case and without asking for a dot: "a.PDD" and
    // "apdd" both match.
    return name.size() >= 3 && strcasecmp(name.c_str() + name.size() - 3, "pdd") == 0;
}

int32_t UnitOf(long flags)
{
    // 0x1000 wins when both bits are set: flags of 0x3000 give 0x1000.
    if ((flags & 0x1000) != 0)
        return 0x1000;
    return (flags & 0x2000) != 0 ? 0x2000 : 0;
}

void FillTexts(const CJPXMLInputData& input, SDMSettings& settings)
{
    CopyToField(Utf8Of(input.m_strServerIPAddress), settings.szServer, sizeof settings.szServer);
    CopyToField(Utf8Of(input.m_strUserID), settings.szUser, sizeof settings.szUser);
    CopyToField(Utf8Of(input.m_strPswd), settings.szPassword, sizeof settings.szPassword);
    CopyToField(Utf8Of(input.m_strTemporaryPath), settings.szTmpPath, sizeof settings.szTmpPath);
    CopyToField(ConvertEncoding(Utf8Of(input.m_strLocale)), settings.szLocale,
                sizeof settings.szLocale);
    CopyToField(ConvertEncoding(Utf8Of(input.m_strEncoding)), settings.szEncoding,
                sizeof settings.szEncoding);
}

} // namespace

CJPW1_0::CJPW1_0() : m_pLoader(std::make_unique<CJPLoaderWrapper>())
{
    wxSystemOptions::SetOption("mac.window-plain-transition", 1);
    wxSystemOptions::SetOption("window-default-variant", 1);
    AddLiveBridgeSession();
}

CJPW1_0::~CJPW1_0()
{
    RemoveLiveBridgeSession();
}

void CJPW1_0::KeepModule()
{
    m_pLoader->KeepModule();
}

bool CJPW1_0::HasServerHandle() const
{
    return m_bServerHandleWritten && m_nServerHandle != -1;
}

void* CJPW1_0::ServerHandle() const
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(m_nServerHandle));
}

int32_t CJPW1_0::BeginSession(void* /*reserved*/, const wchar_t* document)
{
    m_pInput = std::make_unique<CJPXMLInputData>();
    if (document == nullptr)
        return kJPWFailed;
    // An empty document succeeds without opening anything; a later OpenUI then reports
    // kJPWNotAccepted.
    if (*document == L'\0')
        return 0;
    CJPXMLInputData* record = nullptr;
    const int32_t read = LoadXMLBuffer(document, &record, false);
    // Taken over before the result is tested, so a record that comes with a parse error is freed
    // too.
    m_pInput.reset(record);
    if (read == kSDMDocumentParseError)
        return kJPWFailed;

    SDMSettings settings{};
    FillDescriptionFiles(settings);
    FillTexts(*m_pInput, settings);
    settings.nDataFlags = kJPDataFlags;
    settings.nTimeout = kJPWTimeoutSeconds;
    // Held by the object, not the stack, because the module-side session uses the table after this
    // method returns.
    m_pFuncList = std::make_unique<SDMFuncList>();

    const int32_t result =
        GetJPBridgeApi().sdmInitialize(&settings, m_pFuncList.get(), nullptr, &m_pSDMHandle);
    if (result != 0)
        return result;
    void* handle = nullptr;
    const uint32_t begun = m_pLoader->JP1BeginSession(m_pFuncList.get(), &handle);
    m_nServerHandle = static_cast<int32_t>(reinterpret_cast<intptr_t>(handle));
    m_bServerHandleWritten = true;
    return static_cast<int32_t>(begun);
}

void CJPW1_0::FillDescriptionFiles(SDMSettings& settings) const
{
    // A later job replaces an earlier one's path: existing files a.ppd, b.pdd and c.ppd leave
    // c.ppd and b.pdd in the settings.
    for (const auto& job : m_pInput->m_vecJobs) {
        const std::string name = Utf8Of(job->m_strPPDFileName);
        if (name.empty() || !FileExists(name))
            continue;
        if (EndsWithPdd(name))
            CopyToField(name, settings.szPDDPath, sizeof settings.szPDDPath);
        else
            CopyToField(name, settings.szPPDPath, sizeof settings.szPPDPath);
    }
}

CJPW1_0::Window CJPW1_0::ChooseWindow(uint32_t mode) const
{
    const long flags = ReadFlagsNumber(m_pInput->m_strFlags).value_or(0);
    Window window;
    if ((flags & NormalScope5Flag) != 0 || (flags & NormalScope4Flag) != 0) {
        // These document flags override the mode altogether, and scope 5 wins over 4: 0x880000
        // gives 5.
        window.scope = (flags & NormalScope5Flag) != 0 ? 5 : 4;
        window.unitBits = UnitOf(flags);
        return window;
    }
    // Bit 1 is tested first: mode 7 gives the mixed-media window with scope 1 and kind false, mode
    // 6 gives scope 6 with kind true, and mode 4 alone keeps the plain window.
    if ((mode & 1) != 0) {
        window.isMixedMedia = true;
    } else if ((mode & 2) != 0) {
        window.isMixedMedia = true;
        window.scope = 6;
        window.kind = (mode & 4) != 0;
    }
    const bool hasJob = !m_pInput->m_vecJobs.empty();
    window.unitBits = UnitOf(hasJob ? m_pInput->m_vecJobs.front()->m_nFlags : flags);
    return window;
}

int32_t CJPW1_0::OpenUI(void* /*reserved*/, void* /*parent*/, uint32_t mode, int32_t* result,
                        const wchar_t** text)
{
    if (!HasServerHandle()) {
        if (result != nullptr)
            *result = kJPWNotAccepted;
        return 0;
    }
    const Window window = ChooseWindow(mode);
    JPUIInfo info;
    FillUIInfo(*m_pInput, window.unitBits, info);
    m_strResult.clear();
    // Needed here because JPOpenMixedMediaUI does not wait itself, and without jobs or locked keys
    // no other call would.
    m_pLoader->WaitUntilReady(ServerHandle());
    HandJobsToModule(window);
    HandLockedKeysToModule();

    if (result != nullptr)
        *result = kJPWNotAccepted;
    // Starts at a value the test below rejects, so an open call that fails without writing the
    // code counts as not accepted.
    JPRETURN_CODE returnCode = 1;
    if (window.isMixedMedia)
        m_pLoader->JPOpenMixedMediaUI(ServerHandle(), &info, window.scope, window.kind, nullptr,
                                      &returnCode);
    else
        m_pLoader->JPOpenUI(ServerHandle(), &info, window.scope, nullptr, &returnCode);
    if (returnCode != 0 && returnCode != 2)
        return 0;
    if (CollectJobChanges(ServerHandle(), window.scope, JobSaver(), m_strResult).written != 0) {
        if (text != nullptr)
            *text = nullptr;
        return 0;
    }
    // Points into m_strResult: valid until the next OpenUI clears it, or EndSession or
    // destruction.
    if (text != nullptr)
        *text = m_strResult.c_str();
    if (result != nullptr)
        *result = kJPWAccepted;
    return 0;
}

void CJPW1_0::HandJobsToModule(const Window& window)
{
    const JPBridgeApi& api = GetJPBridgeApi();
    // The plain window with scope 1 gets every job, with properties fetched from the server-data
    // session; the other windows get only the first job, with the properties given in the
    // document.
    if (!window.isMixedMedia && window.scope == 1) {
        for (const auto& job : m_pInput->m_vecJobs) {
            SDMKeyValueList* list = nullptr;
            if (api.sdmGetJobProperties(m_pSDMHandle, Utf8Of(job->m_strJobID).c_str(), &list) != 0)
                continue;
            m_pLoader->JPSetJobKeyValues(ServerHandle(), list);
            // This list came from the server-data API and goes back through its free function,
            // whereas lists allocated here go to FreeKeyValueList.
            api.sdmFreeMemory(m_pSDMHandle, reinterpret_cast<void**>(&list));
        }
        return;
    }
    if (m_pInput->m_vecJobs.empty())
        return;
    SDMKeyValueList* list =
        AllocKeyValueListFromKeyValueSet(m_pInput->m_vecJobs.front()->m_vecProperties);
    if (list == nullptr)
        return;
    m_pLoader->JPSetJobKeyValues(ServerHandle(), list);
    FreeKeyValueList(&list);
}

void CJPW1_0::HandLockedKeysToModule()
{
    if (m_pInput->m_vecLockedKeys.empty())
        return;
    SDMKeyValueList* list = AllocKeyValueListFromStringVector(m_pInput->m_vecLockedKeys);
    if (list == nullptr)
        return;
    m_pLoader->JPSetJobLockedKeys(ServerHandle(), list);
    FreeKeyValueList(&list);
}

void CJPW1_0::EndSession(void* /*reserved*/, bool isLastSession)
{
    const JPBridgeApi& api = GetJPBridgeApi();
    // The module-side session reads the table until it has ended; the table goes last.
    if (HasServerHandle())
        m_pLoader->JPEndSession(ServerHandle());
    // Cleared, like m_pSDMHandle below, so that a repeated call does not end the same sessions
    // twice.
    m_bServerHandleWritten = false;
    m_strResult.clear();
    if (m_pSDMHandle != nullptr)
        api.sdmTerminate(m_pSDMHandle);
    m_pSDMHandle = nullptr;
    if (isLastSession)
        api.sdmDllEnd();
    m_pFuncList.reset();
}
