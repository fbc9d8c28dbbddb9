// Archive requests: archive a job, unarchive one by its archived id or from a path, and list
// the archives of a location through the server handle (local) or the job-manager session
// (remote).
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/archive/ArchiveRecords.h"
#include "comm/CDataActionConcord.h"
#include "StrFmt.h"
#include "processing/TransactionRecords.h"

#include <climits>
#include <cwchar>
#include <memory>
#include <string>

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t ArchiveStepCount = 3;

// The archive call writes its output word here while it runs.
class DataActionConcordArchiveJobInfo : public CDataActionConcord
{
public:
    DataActionConcordArchiveJobInfo() : CDataActionConcord(false) {}
    // The ticket is released in this destructor and not left to the base class, because the
    // members declared here, including the word the call writes to, are gone by the time the base
    // destructor runs.
    ~DataActionConcordArchiveJobInfo() override { ReleaseTicket(); }

    int32_t m_nArchiveOutput = 0;
    int32_t m_nOption3 = 0;
};

// The three arrays of a listing, the server's, released with the action data.
class CDataActionConcordImportArchiveJob : public CDataActionConcord
{
public:
    CDataActionConcordImportArchiveJob() : CDataActionConcord(false) {}
    ~CDataActionConcordImportArchiveJob() override
    {
        // The ticket goes first, since the call it belongs to writes to the pointers and the count
        // that are used below.
        ReleaseTicket();
        for (int32_t i = 0; i < m_nCount; ++i) {
            // Names and texts are checked separately because either array may be missing while the
            // count is positive. The strings are freed before the arrays that hold their
            // addresses; the values are plain numbers and need only the one release.
            if (m_ppszNames != nullptr)
                concord_free(m_ppszNames[i]);
            if (m_ppszTexts != nullptr)
                concord_free(m_ppszTexts[i]);
        }
        concord_free(m_ppszNames);
        concord_free(m_ppszTexts);
        concord_free(m_pnValues);
    }

    char** m_ppszNames = nullptr;
    char** m_ppszTexts = nullptr;
    int64_t* m_pnValues = nullptr;
    int32_t m_nCount = 0;
};

// Narrow text through the current locale, as the server's paths and ids are named in it; a
// character the locale cannot write becomes '?'.
std::string LocaleNarrow(const CStdStr<wchar_t>& text)
{
    std::string narrow;
    // One conversion state is carried through the whole text, as encodings with shift states
    // require.
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (const wchar_t character : text) {
        const std::size_t length = std::wcrtomb(bytes, character, &state);
        // wcrtomb reports a character it cannot convert with this value and leaves the state
        // unspecified, hence the reset before going on. In a locale without 'é', "né1" becomes
        // "n?1".
        if (length == static_cast<std::size_t>(-1)) {
            narrow.push_back('?');
            state = std::mbstate_t{};
            continue;
        }
        // The length is given explicitly because wcrtomb adds no terminator; one character may
        // take several bytes, up to MB_LEN_MAX.
        narrow.append(bytes, length);
    }
    return narrow;
}

CStdStr<wchar_t> FromUtf8(const char* text)
{
    return text != nullptr ? StrFmt::string2String(text) : CStdStr<wchar_t>();
}

// The three arrays run in parallel, so index i describes one archive. A missing array costs only
// its own field: without texts, an archive still gets its name and value, and an empty text.
void AppendArchives(const CDataActionConcordImportArchiveJob& list, CDataImportArchiveJob& record)
{
    for (int32_t i = 0; i < list.m_nCount; ++i) {
        CArchiveInfo archive;
        archive.m_sName = FromUtf8(list.m_ppszNames != nullptr ? list.m_ppszNames[i] : nullptr);
        archive.m_nValue = list.m_pnValues != nullptr ? list.m_pnValues[i] : 0;
        archive.m_sText = FromUtf8(list.m_ppszTexts != nullptr ? list.m_ppszTexts[i] : nullptr);
        record.m_vArchives.push_back(archive);
    }
}

// The issuing step of both lists: they differ only in the road to the server.
template <typename Call> int32_t IssueListing(CUserRequest& request, bool hasRoad, Call call)
{
    request.m_nState = kRequestStateCallIssued;
    if (!hasRoad)
        return kApDataSourceNotFound;
    // The action is handed to the request before the call is made, because the call is given
    // addresses of its members to fill and they must stay valid until the collecting step.
    auto action = std::make_unique<CDataActionConcordImportArchiveJob>();
    CDataActionConcordImportArchiveJob& list = *action;
    request.m_pActionData = std::move(action);
    auto* record = RecordOf<CDataImportArchiveJob>(request);
    if (record == nullptr)
        return kApNullParameter;
    // This points into the record's own string, so m_sLocation must not be changed while the
    // request runs.
    record->m_pszLocation = record->m_sLocation.c_str();
    const int32_t result = call(*record, list);
    // The step advances even when the call returned an error, so the collecting step comes next
    // either way.
    request.m_nStep = CComm_Concord::NextStep(request.m_nStep);
    return result;
}

} // namespace

// Needs an open job-manager session; without one the request keeps whatever action data it had.
// The id and path are passed as pointers into the caller's record, and the output word is written
// into the action, so both must outlive the call.
int32_t CComm_Concord::ArchiveFiles(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* session = GetJOBMSessionHandle(request.m_strDataSrcName);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    auto action = std::make_unique<DataActionConcordArchiveJobInfo>();
    DataActionConcordArchiveJobInfo& info = *action;
    request.m_pActionData = std::move(action);
    auto* record = RecordOf<ArchiveJobInfo>(request);
    if (record == nullptr)
        return kApNullParameter;
    record->m_pszJobID = record->m_sJobID.c_str();
    record->m_pszArchivePath = record->m_sArchivePath.c_str();
    info.m_nOption3 = record->m_bOption3 ? 1 : 0;
    const int32_t result = JOBM_archiveJob(
        session, record->m_pszJobID, record->m_bOption1 ? 1 : 0, record->m_bOption2 ? 1 : 0,
        info.m_nOption3, record->m_pszArchivePath, &info.m_nArchiveOutput, info.Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::ArchiveFilesFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::ArchiveFilesFinalize", request, true);
}

int32_t CComm_Concord::UnarchiveFile(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* session = GetJOBMSessionHandle(request.m_strDataSrcName);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    auto action = std::make_unique<CDataActionConcord>(false);
    // The ticket is fetched before the move, after which the local action pointer is null.
    ConcordNBTicket* ticket = action->Ticket();
    request.m_pActionData = std::move(action);
    auto* record = RecordOf<UnarchiveJobInfo>(request);
    if (record == nullptr)
        return kApNullParameter;
    record->m_bFlagCopy = record->m_bFlag;
    int32_t result = 0;
    // A non-empty id takes precedence: the archive path is then ignored and the flag is not sent.
    // Only the path branch passes the flag copy, as 1 or 0.
    if (!record->m_sJobID.empty()) {
        // The narrow text is stored in the record, not in a local, because the pointer taken from
        // it goes to a call that is collected in a later step. The path branch does the same.
        record->m_sNarrowJobID = LocaleNarrow(record->m_sJobID);
        record->m_pszJobID = record->m_sNarrowJobID.c_str();
        result = JOBM_unarchiveJob(session, record->m_pszJobID, &record->m_pszNewJobID, ticket);
    } else {
        record->m_sNarrowPath = LocaleNarrow(record->m_sArchivePath);
        record->m_pszArchivePath = record->m_sNarrowPath.c_str();
        result = JOBM_unarchiveFromPath(session, record->m_bFlagCopy ? 1 : 0,
                                        record->m_pszArchivePath, &record->m_pszNewJobID, ticket);
    }
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::UnarchiveFileFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::UnarchiveFileFinalize", request, true);
}

// Lists through the server handle, so no open job-manager session is asked for. The lambda runs
// inside IssueListing, before this method returns, and only when the handle is not null.
int32_t CComm_Concord::GetLocallyArchivedFiles(CUserRequest& request)
{
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    return IssueListing(
        request, handle != nullptr,
        [handle](CDataImportArchiveJob& record, CDataActionConcordImportArchiveJob& list) {
            return JOBM_getLocalArchiveList(handle, record.m_pszLocation, &list.m_ppszNames,
                                            &list.m_pnValues, &list.m_ppszTexts, &list.m_nCount,
                                            list.Ticket());
        });
}

// Differs from the local listing in needing an open job-manager session; the outputs land in the
// same kind of action, so one finalizer serves both.
int32_t CComm_Concord::GetRemotelyArchivedFiles(CUserRequest& request)
{
    ConcordSessionHandle* session = GetJOBMSessionHandle(request.m_strDataSrcName);
    return IssueListing(
        request, IsSessionOpen(session),
        [session](CDataImportArchiveJob& record, CDataActionConcordImportArchiveJob& list) {
            return JOBM_getRemoteArchiveList(session, record.m_pszLocation, &list.m_ppszNames,
                                             &list.m_pnValues, &list.m_ppszTexts, &list.m_nCount,
                                             list.Ticket());
        });
}

// Collects both the local and the remote listing. A failed call leaves the record's archives as
// they were, and FinalizeStep supplies the answer to the caller.
int32_t CComm_Concord::GetLocallyArchivedFilesFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* list = ActionOf<CDataActionConcordImportArchiveJob>(request);
    auto* record = RecordOf<CDataImportArchiveJob>(request);
    if (list != nullptr && record != nullptr) {
        // The ticket is released before the result and the arrays are read. AppendArchives then
        // copies the text into the record, which therefore does not depend on the server's arrays
        // that the action frees.
        ReleaseConcordTicket(list->m_pTicket, false);
        if (list->m_nActionResult == kApOk)
            AppendArchives(*list, *record);
    }
    return FinalizeStep("CComm_Concord::GetLocallyArchivedFilesFinalize", request, true);
}

int32_t CComm_Concord::ArchiveFilesTransaction(CUserRequest& request)
{
    return RunStep(request, ArchiveStepCount,
                   {&CComm_Concord::ArchiveFiles, &CComm_Concord::ArchiveFilesFinalize});
}

int32_t CComm_Concord::UnarchiveFilesTransaction(CUserRequest& request)
{
    return RunStep(request, ArchiveStepCount,
                   {&CComm_Concord::UnarchiveFile, &CComm_Concord::UnarchiveFileFinalize});
}

int32_t CComm_Concord::GetLocalArchivedFilesTransaction(CUserRequest& request)
{
    return RunStep(
        request, ArchiveStepCount,
        {&CComm_Concord::GetLocallyArchivedFiles, &CComm_Concord::GetLocallyArchivedFilesFinalize});
}

int32_t CComm_Concord::GetRemoteArchivedFilesTransaction(CUserRequest& request)
{
    // The remote request ends with the local finalizer, which looks only at the action and record
    // types and not at how the list was fetched.
    return RunStep(request, ArchiveStepCount,
                   {&CComm_Concord::GetRemotelyArchivedFiles,
                    &CComm_Concord::GetLocallyArchivedFilesFinalize});
}

} // namespace quarn_ap_internal_framework
