// The gateway's requests that build their own payload: job actions, device suspension, font
// management and the listing of virtual printers.
#include "gateway/CApplicationProcessor.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/import/CDataImportJobFeature.h"
#include "data/CDataMgr.h"
#include "comm/requests/fonts/CDataTransFonts.h"
#include "comm/requests/virtualprinters/CDataTransLP.h"
#include "LocalText.h"
#include "gateway/RequestNames.h"
#include "gateway/SingletonHolderMod.h"
#include "StrFmt.h"

#include <new>

namespace quarn_ap_internal_framework {

namespace {

// Turns typed calls into requests: an operation fills a payload object and passes it with a
// request name to QueuePayloadRequest, which stamps the data source on it, wraps it in a
// CUserRequest, queues it through AddRequest and ends in GetResult. The return value therefore
// depends on block: the final result code when it is true, otherwise the request id or the error
// code that kept it from being queued. Operations that share a payload type differ by request name
// or by a field in the payload. The two virtual-printer requests also need a connected data source
// before anything is queued.
std::string Utf8(const CStdStr<wchar_t>& text)
{
    return StrFmt::String2string(text, /*keepByteOrderMark=*/false);
}

// Serves both adding and deleting through a list that holds one entry. AddFont leaves the font
// name empty and DeleteFont leaves the file empty, so m_nAction tells which of the two texts
// counts.
std::unique_ptr<CDataTransFonts> ManageFontPayload(std::string file, std::string fontName,
                                                   int32_t action)
{
    auto payload = std::make_unique<CDataTransFonts>();
    payload->m_nFontFormat = 0;
    stManageFontInfo font;
    font.m_sFile = std::move(file);
    font.m_sFontName = std::move(fontName);
    font.m_nAction = action;
    payload->m_vManageFonts.push_back(std::move(font));
    return payload;
}

// Shared by RestoreFonts and BackupFonts. The path is converted to the current locale's encoding,
// unlike the texts of ManageFontPayload, which arrive as UTF-8.
std::unique_ptr<CDataTransFonts> FontFilesPayload(bool flag, const CStdStr<wchar_t>& path)
{
    auto payload = std::make_unique<CDataTransFonts>();
    payload->m_sPath = WideToLocal(path);
    // The field holds the opposite of the argument: flag == true stores false.
    payload->m_bBackupOption = !flag;
    return payload;
}

} // namespace

// Takes over the payload, which must not be null because it is written to at once. A bad_alloc
// raised in here becomes kApOutOfMemory; other exceptions pass through to the caller.
int32_t CApplicationProcessor::QueuePayloadRequest(const char* name,
                                                   const CStdStr<wchar_t>& dataSource,
                                                   std::unique_ptr<CDataTransaction> payload,
                                                   bool block)
{
    try {
        // The payload carries the data source twice, as wide text and as UTF-8, and both are set
        // here so that the builders need not do it.
        payload->m_strDataSrc = dataSource;
        payload->m_sDataSrc = Utf8(dataSource);
        // Shared ownership is needed because the registry keeps the request under its id while a
        // blocking GetResult holds it as well.
        auto request = std::make_shared<CUserRequest>();
        request->m_pTransData = std::move(payload);
        // block is passed on as callerWaits, so the request processor learns at queuing time
        // whether this thread will wait for the request.
        const int32_t id = AddRequest(CStdStr<wchar_t>(name), request, dataSource, block);
        // Needs no error check of its own: GetResult hands back an id below 1 unchanged, which
        // covers a negative code from AddRequest.
        return GetResult(id, block, dataSource);
    } catch (const std::bad_alloc&) {
        return kApOutOfMemory;
    }
}

// Sends one request for the whole list, not one per job. The ids keep their order and duplicates,
// and an empty list is queued like any other.
int32_t CApplicationProcessor::PerformJobsAction(const CStdStr<wchar_t>& dataSource,
                                                 const std::vector<CStdStr<wchar_t>>& jobIds,
                                                 enumJobAction action, bool block)
{
    // The payload and its id list are allocated before QueuePayloadRequest is entered, so its own
    // handler would not catch a bad_alloc from here.
    try {
        auto payload = std::make_unique<CDataTransJobs>();
        for (const CStdStr<wchar_t>& jobId : jobIds)
            payload->m_vJobIDs.push_back(Utf8(jobId));
        payload->m_eAction = action;
        return QueuePayloadRequest(FUNC_NAME_PerformJobAction, dataSource, std::move(payload),
                                   block);
    } catch (const std::bad_alloc&) {
        return kApOutOfMemory;
    }
}

// A single job travels as a list of one, so the server step sees the same payload shape for one
// job as for many.
int32_t CApplicationProcessor::PerformJobAction(const CStdStr<wchar_t>& dataSource,
                                                const CStdStr<wchar_t>& jobId, enumJobAction action,
                                                bool block)
{
    return PerformJobsAction(dataSource, std::vector<CStdStr<wchar_t>>{jobId}, action, block);
}

// Each AP_JOBS_ACTION line in JobActions.def becomes one public method that fixes the action and
// takes a list of ids. A new line there also needs a matching declaration in the class.
#define AP_JOBS_ACTION(operation, action)                                                          \
    int32_t CApplicationProcessor::operation(const CStdStr<wchar_t>& dataSource,                   \
                                             const std::vector<CStdStr<wchar_t>>& jobIds,          \
                                             bool block)                                           \
    {                                                                                              \
        return PerformJobsAction(dataSource, jobIds, action, block);                               \
    }
// The counterpart for methods that take a single job id; it goes through PerformJobAction and so
// ends in the same request.
#define AP_JOB_ACTION(operation, action)                                                           \
    int32_t CApplicationProcessor::operation(const CStdStr<wchar_t>& dataSource,                   \
                                             const CStdStr<wchar_t>& jobId, bool block)            \
    {                                                                                              \
        return PerformJobAction(dataSource, jobId, action, block);                                 \
    }
#include "gateway/JobActions.def"
#undef AP_JOB_ACTION
#undef AP_JOBS_ACTION

// The payload is the same as for ResumeDevice; only the request name tells the two apart.
int32_t CApplicationProcessor::SuspendDevice(const CStdStr<wchar_t>& dataSource, int32_t device,
                                             bool block)
{
    auto payload = std::make_unique<CDataTransDevice>();
    payload->m_nDevice = device;
    return QueuePayloadRequest(FUNC_NAME_SuspendDevice, dataSource, std::move(payload), block);
}

int32_t CApplicationProcessor::ResumeDevice(const CStdStr<wchar_t>& dataSource, int32_t device,
                                            bool block)
{
    auto payload = std::make_unique<CDataTransDevice>();
    payload->m_nDevice = device;
    return QueuePayloadRequest(FUNC_NAME_ResumeDevice, dataSource, std::move(payload), block);
}

int32_t CApplicationProcessor::RestoreFonts(const CStdStr<wchar_t>& dataSource, bool flag,
                                            const CStdStr<wchar_t>& path, bool block)
{
    return QueuePayloadRequest(FUNC_NAME_RestoreFonts, dataSource, FontFilesPayload(flag, path),
                               block);
}

int32_t CApplicationProcessor::BackupFonts(const CStdStr<wchar_t>& dataSource, bool flag,
                                           const CStdStr<wchar_t>& path, bool block)
{
    return QueuePayloadRequest(FUNC_NAME_BackupFonts, dataSource, FontFilesPayload(flag, path),
                               block);
}

int32_t CApplicationProcessor::AddFont(const CStdStr<wchar_t>& dataSource,
                                       const CStdStr<wchar_t>& file, bool block)
{
    return QueuePayloadRequest(FUNC_NAME_ManageFonts, dataSource,
                               ManageFontPayload(Utf8(file), {}, stManageFontInfo::ActionAdd),
                               block);
}

int32_t CApplicationProcessor::DeleteFont(const CStdStr<wchar_t>& dataSource,
                                          const CStdStr<wchar_t>& fontName, bool block)
{
    // Uses the same request name as AddFont, so ActionDelete in the payload is what makes this a
    // deletion.
    return QueuePayloadRequest(
        FUNC_NAME_ManageFonts, dataSource,
        ManageFontPayload({}, Utf8(fontName), stManageFontInfo::ActionDelete), block);
}

int32_t CApplicationProcessor::GetFontList(const CStdStr<wchar_t>& dataSource,
                                           enumFlagFontFormat format, bool block)
{
    auto payload = std::make_unique<CDataTransFonts>();
    payload->m_nFontFormat = format;
    return QueuePayloadRequest(FUNC_NAME_GetFontList, dataSource, std::move(payload), block);
}

// True only when the lookup succeeds and the state is connected; the state is not looked at after
// a failed lookup. An unknown source and a known but unconnected one both give false.
bool CApplicationProcessor::IsDataSurceConnected(const CStdStr<wchar_t>& dataSource) const
{
    enumDataSourceConnectionState state{};
    return SingletonHolderMod<CDataMgr>::GetInstance()->GetDataSurceConnectionState(
               dataSource, state) == kApOk &&
           state == kDataSourceConnected;
}

int32_t CApplicationProcessor::GetDataVirtualPrinters(const CStdStr<wchar_t>& dataSource,
                                                      std::vector<CDataVirtualPrinter*>* printers,
                                                      bool block)
{
    // A source that is known but not connected also gets kApDataSourceNotFound, and nothing is
    // queued for it.
    if (!IsDataSurceConnected(dataSource))
        return kApDataSourceNotFound;
    return QueuePayloadRequest(FUNC_NAME_GetLogicalPrinters, dataSource,
                               std::make_unique<CDataTransLP>(printers), block);
}

int32_t CApplicationProcessor::GetDataImportJobFeature(const CStdStr<wchar_t>& dataSource,
                                                       CDataImportJobFeature* feature, bool block)
{
    // The connection is tested before the pointer, so a null feature on an unconnected source
    // reports kApDataSourceNotFound, not kApNullParameter.
    if (!IsDataSurceConnected(dataSource))
        return kApDataSourceNotFound;
    if (feature == nullptr)
        return kApNullParameter;
    // The data manager's part is filled in right here, before the request exists; if that fails,
    // its code is returned and the server is not asked.
    const int32_t filled =
        SingletonHolderMod<CDataMgr>::GetInstance()->GetDataImportJobFeature(dataSource, *feature);
    if (filled != kApOk)
        return filled;
    // Shares the request name with GetDataVirtualPrinters; the CDataTransLP constructor chosen by
    // the pointer's type makes the difference.
    return QueuePayloadRequest(FUNC_NAME_GetLogicalPrinters, dataSource,
                               std::make_unique<CDataTransLP>(feature), block);
}

} // namespace quarn_ap_internal_framework
