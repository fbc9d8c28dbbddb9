// Start-up of the gateway: the settings it keeps, the feature-flag fix-ups, the protocols, and
// the request-name table with the server-communication object behind it.
#include "gateway/ApResultCodes.h"
#include "ApplicationProcessorTestAccess.h"
#include "comm/ConcordStep.h"
#include "gateway/RequestNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace quarn_ap_internal_framework;
using Access = CApplicationProcessorTestAccess;

// Checks what Initialize keeps, corrects and builds, and how AddRequest then finds a transaction
// by name. Settings pass through an encoding check, an interval clamp and, for the Concord
// protocol, a flag fix-up before the communication object, the request processor and the name
// table exist. Initialize counts as used after its first call even when that call failed, so each
// case makes a fresh processor. Private state is read through Access, and Queue offers an empty
// request to see whether a name is known.
int32_t Queue(CApplicationProcessor& processor, const wchar_t* name)
{
    return processor.AddRequest(name, std::make_shared<CUserRequest>(), L"server");
}

TEST(Startup, WithoutSettingsKeepsTheDefaultsAndStartsTheProcessor)
{
    CApplicationProcessor processor;
    // A null settings pointer is valid and selects the defaults checked below.
    ASSERT_EQ(processor.Initialize(kCommProtocolConcord, nullptr), kApOk);
    EXPECT_EQ(Access::Settings(processor).m_nFlags, 1u);
    EXPECT_EQ(Access::Settings(processor).m_dUpdateInterval, 0.2);
    EXPECT_EQ(Access::Settings(processor).m_strEncoding, L"ISO8859_1");
    EXPECT_EQ(Access::RequestNames(processor).size(), 70u);
    ASSERT_NE(Access::RequestProcessor(processor), nullptr);
    // The processor is already running when Initialize returns; no separate start call is needed.
    EXPECT_FALSE(Access::RequestProcessor(processor)->IsDone());
    // The interval is handed on to the request processor, so it exists in two places that have to
    // agree.
    EXPECT_EQ(Access::RequestProcessor(processor)->GetEventUpdateInterval(), 0.2);
    EXPECT_GT(Access::ErrorCount(processor), 0u);
}

TEST(Startup, ASecondCallChangesNothing)
{
    stAppSettings settings;
    settings.m_nFlags = 0x4000;
    CApplicationProcessor processor;
    ASSERT_EQ(processor.Initialize(kCommProtocolConcord, &settings), kApOk);
    // The addresses are kept to prove that the second call reuses the objects instead of building
    // equal ones.
    const CRequestProcessor* requests = Access::RequestProcessor(processor);
    const CComm_Concord* comm = Access::Comm(processor);

    stAppSettings other;
    other.m_nFlags = 0x8000;
    // 0.3 lies inside the accepted range, so it would show up unchanged if the second call applied
    // any settings.
    other.m_dUpdateInterval = 0.3;
    EXPECT_EQ(processor.Initialize(kCommProtocolConcord, &other), kApAlreadyInitialized);
    // This is the first call's 0x4000 after its fix-up. The second call's 0x8000 would have become
    // 0x8002.
    EXPECT_EQ(Access::Settings(processor).m_nFlags, 0x4082u);
    EXPECT_EQ(Access::Settings(processor).m_dUpdateInterval, 0.2);
    EXPECT_EQ(Access::RequestProcessor(processor), requests);
    EXPECT_EQ(Access::Comm(processor), comm);
    EXPECT_EQ(Access::RequestNames(processor).size(), 70u);
}

TEST(Startup, AcceptsOnlySupportedEncodingsOrUnsupported)
{
    struct Case
    {
        const wchar_t* encoding;
        int32_t result;
    };
    // The encoding names are matched by case, so "utf8" fails where "UTF8" passes, but the word
    // "Unsupported" is accepted in both spellings listed. An empty text is refused and does not
    // fall back to the default.
    const Case cases[] = {
        {L"utf8", kApEncodingNotSupported}, {L"Unsupported", kApOk}, {L"UNSUPPORTED", kApOk},
        {L"UTF8", kApOk},                   {L"ISO8859_1", kApOk},   {L"", kApEncodingNotSupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.encoding)));
        stAppSettings settings;
        settings.m_strEncoding = c.encoding;
        // A valid setting next to the bad encoding. It must not be stored, which shows that the
        // encoding is checked before the settings are taken over.
        settings.m_strTmpPath = L"/tmp/somewhere";
        CApplicationProcessor processor;
        EXPECT_EQ(processor.Initialize(kCommProtocolConcord, &settings), c.result);
        if (c.result == kApOk)
            continue;
        EXPECT_TRUE(Access::TmpPath(processor).empty()) << "nothing of the settings is kept";
        EXPECT_EQ(Access::Settings(processor).m_strEncoding, L"ISO8859_1");
        EXPECT_GT(Access::ErrorCount(processor), 0u);
        // A refused encoding still uses up the object: a retry with valid settings gets
        // kApAlreadyInitialized, and the name table stays empty, so even "Connect" is unknown. The
        // caller has to make a new processor.
        EXPECT_EQ(processor.Initialize(kCommProtocolConcord, nullptr), kApAlreadyInitialized);
        EXPECT_EQ(Queue(processor, L"Connect"), kApUnknownRequest);
    }
}

TEST(Startup, ClampsTheUpdateInterval)
{
    struct Case
    {
        double given;
        double kept;
    };
    // The kept range is 0.01 to 0.5 with both ends allowed: 0.005 is raised to 0.01 and 0.9
    // lowered to 0.5. Exact comparison of the doubles works because the clamp returns either the
    // input or a bound, without arithmetic.
    const Case cases[] = {{0.2, 0.2}, {0.005, 0.01}, {0.9, 0.5}, {0.5, 0.5}, {0.01, 0.01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        stAppSettings settings;
        settings.m_dUpdateInterval = c.given;
        CApplicationProcessor processor;
        ASSERT_EQ(processor.Initialize(kCommProtocolConcord, &settings), kApOk);
        EXPECT_EQ(Access::Settings(processor).m_dUpdateInterval, c.kept);
        // The request processor must get the clamped value too, not the one the caller gave.
        EXPECT_EQ(Access::RequestProcessor(processor)->GetEventUpdateInterval(), c.kept);
    }
}

TEST(Startup, FixesUpTheLowFeatureFlagsOnly)
{
    // Bit 40 lies above the low 32 bits. It shows that the fix-up adds to the flags without
    // cutting the 64-bit value short.
    constexpr uint64_t High = uint64_t{1} << 40;
    struct Case
    {
        uint64_t given;
        uint64_t kept;
    };
    // 0x4000 brings in 0x80 and 0x2, giving 0x4082. The flags 0x8000, 0x20, 0x2000 and 0x4 bring
    // in 0x2 only, so 0x20 becomes 0x22. 0x100 and 0x1 stay as they are.
    const Case cases[] = {
        {0x4000, 0x4082},
        {0x8000, 0x8002},
        {0x100, 0x100},
        {0x1, 0x1},
        {0x20, 0x22},
        {0x2000, 0x2002},
        {High | 0x4, High | 0x6},
        {uint64_t{0x4000} << 32, uint64_t{0x4000} << 32},  // a high bit never causes a fix-up
        {uint64_t{0x8000} << 32, uint64_t{0x8000} << 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.given));
        stAppSettings settings;
        settings.m_nFlags = c.given;
        CApplicationProcessor processor;
        ASSERT_EQ(processor.Initialize(kCommProtocolConcord, &settings), kApOk);
        EXPECT_EQ(Access::Settings(processor).m_nFlags, c.kept);
        // The communication object works with the corrected flags, so both copies are compared
        // with the same value.
        EXPECT_EQ(Access::Comm(processor)->GetFlags(), c.kept);
    }
}

TEST(Startup, OtherProtocolsKeepTheSettingsAndBuildNothing)
{
    struct Case
    {
        int32_t protocol;
        int32_t result;
    };
    // Protocols 2 to 4 are known but not implemented, while 0 and 5, just outside the range, are
    // unknown. Only the code differs; the state left behind is the same for all five.
    const Case cases[] = {{2, kApNotImplemented}, {3, kApNotImplemented}, {4, kApNotImplemented},
                          {0, kApUnknownProtocol}, {5, kApUnknownProtocol}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        stAppSettings settings;
        settings.m_dUpdateInterval = 0.9;
        settings.m_nFlags = 0x4000;
        CApplicationProcessor processor;
        EXPECT_EQ(processor.Initialize(static_cast<enumCommProtocol>(c.protocol), &settings),
                  c.result);
        // The order of steps shows here: the clamp from 0.9 to 0.5 has happened before the
        // protocol is looked at, whereas the flags still lack the 0x82 that the Concord path adds.
        EXPECT_EQ(Access::Settings(processor).m_dUpdateInterval, 0.5);
        EXPECT_EQ(Access::Settings(processor).m_nFlags, 0x4000u) << "no fix-up";
        EXPECT_EQ(Access::Comm(processor), nullptr);
        EXPECT_EQ(Access::RequestProcessor(processor), nullptr);
        // With no name table, AddRequest fails on the name, so it reports kApUnknownRequest and
        // not kApNotInitialized as the next three calls do.
        EXPECT_EQ(Queue(processor, L"Connect"), kApUnknownRequest);
        EXPECT_EQ(processor.CancelRequest(1), kApNotInitialized);
        EXPECT_EQ(processor.AddUpdateEvent(CEvent()), kApNotInitialized);
        EXPECT_EQ(processor.GetLastError(L"server"), kApNotInitialized);
        // Without a communication object the gateway gives the same texts that CComm_Concord gives
        // for a name without a ticket.
        EXPECT_EQ(processor.GetLocale(L"server"), L"en");
        EXPECT_EQ(processor.GetServerEncoding(L"server"), L"MacRoman");
        // As with a refused encoding, the failed call cannot be repeated on the same object with a
        // supported protocol.
        EXPECT_EQ(processor.Initialize(kCommProtocolConcord, nullptr), kApAlreadyInitialized);
    }
}

TEST(RequestNames, FindNamesExactly)
{
    CApplicationProcessor processor;
    ASSERT_EQ(processor.Initialize(kCommProtocolConcord, nullptr), kApOk);
    // Ids start at 1, and refused names use none up: after "connect" is turned away, the next
    // accepted request gets 2.
    EXPECT_EQ(Queue(processor, L"Connect"), 1);
    EXPECT_EQ(Queue(processor, L"connect"), kApUnknownRequest);
    // The table is keyed by the text of the constant, not by its identifier.
    // FUNC_NAME_DeleteJobsWithStatus holds this text, so the identifier's own wording is refused
    // on the next line.
    EXPECT_EQ(Queue(processor, L"DeleteJobsTansaction"), 2);
    EXPECT_EQ(Queue(processor, L"DeleteJobsWithStatus"), kApUnknownRequest);
    // The trailing blank is not trimmed.
    EXPECT_EQ(Queue(processor, L"Connect "), kApUnknownRequest);
}

TEST(RequestNames, EachNameRunsItsTransactionWithTheSharedProgressSteps)
{
    // One row for each request name: the constant used in the code, the text it must hold, and the
    // member function it must run. Because the text is written out again, changing a constant
    // fails the test even if the table changes along with it. A new request needs a row here, and
    // its name also raises the counts of 70 in the Startup tests.
    struct Row
    {
        const char* constant;
        const char* text;
        ConcordStep::Member transaction;
    };
    // clang-format off
    const Row rows[] = {
        {FUNC_NAME_AddDataSrc, "AddDataSrc", &CComm_Concord::AddDataSrcTransaction},
        {FUNC_NAME_Connect, "Connect", &CComm_Concord::ConnectTransaction},
        {FUNC_NAME_Disconnect, "Disconnect", &CComm_Concord::DisconnectTransaction},
        {FUNC_NAME_GetFontList, "GetFontList", &CComm_Concord::GetFontListTransaction},
        {FUNC_NAME_ManageFonts, "ManageFonts", &CComm_Concord::ManageFontsTransaction},
        {FUNC_NAME_BackupFonts, "BackupFonts", &CComm_Concord::BackupFontsTransaction},
        {FUNC_NAME_RestoreFonts, "RestoreFonts", &CComm_Concord::RestoreFontsTransaction},
        {FUNC_NAME_DiscoverDataSources, "DiscoverDataSources", &CComm_Concord::DiscoverDataSourcesTransaction},
        {FUNC_NAME_ReadDisplayStringFromDataSrc, "ReadDisplayStringFromDataSrc", &CComm_Concord::ReadDisplayStringFromDataSrcTransaction},
        {FUNC_NAME_GetDataTabTemplates, "GetDataTabTemplates", &CComm_Concord::GetDataTabTemplatesTransaction},
        {FUNC_NAME_GetDataTrayAlignment, "GetDataTrayAlignment", &CComm_Concord::GetDataTrayAlignmentTransaction},
        {FUNC_NAME_SetAlignmentValues, "SetAlignmentValues", &CComm_Concord::SetAlignmentValuesTransaction},
        {FUNC_NAME_SetAlignmentValuesDuplex, "SetAlignmentValuesDuplex", &CComm_Concord::SetAlignmentValuesDuplexTransaction},
        {FUNC_NAME_PrintAlignmentPage, "PrintAlignmentPage", &CComm_Concord::PrintAlignmentPageTransaction},
        {FUNC_NAME_PrintAlignmentPageDuplex, "PrintAlignmentPageDuplex", &CComm_Concord::PrintAlignmentPageDuplexTransaction},
        {FUNC_NAME_PrintAlignmentConfirmPage, "PrintAlignmentConfirmPage", &CComm_Concord::PrintAlignmentConfirmPageTransaction},
        {FUNC_NAME_GetDataConsumables, "GetDataConsumables", &CComm_Concord::GetDataConsumablesTransaction},
        {FUNC_NAME_AddTabTemplate, "AddTabTemplate", &CComm_Concord::AddTabTemplateTransaction},
        {FUNC_NAME_DeleteTabTemplate, "DeleteTabTemplate", &CComm_Concord::DeleteTabTemplateTransaction},
        {FUNC_NAME_ModifyTabTemplate, "ModifyTabTemplate", &CComm_Concord::ModifyTabTemplateTransaction},
        {FUNC_NAME_GetDataGlobalResources, "GetDataGlobalResources", &CComm_Concord::GetDataGlobalResourcesTransaction},
        {FUNC_NAME_RestartServer, "RestartServer", &CComm_Concord::RestartServerTransaction},
        {FUNC_NAME_RebootServer, "RebootServer", &CComm_Concord::RebootServerTransaction},
        {FUNC_NAME_PerformJobAction, "PerformJobAction", &CComm_Concord::PerformJobActionTransaction},
        {FUNC_NAME_SuspendDevice, "SuspendDevice", &CComm_Concord::SuspendDeviceTransaction},
        {FUNC_NAME_ResumeDevice, "ResumeDevice", &CComm_Concord::ResumeDeviceTransaction},
        {FUNC_NAME_SuspendPrinting, "SuspendPrinting", &CComm_Concord::SuspendPrintingTransaction},
        {FUNC_NAME_ResumePrinting, "ResumePrinting", &CComm_Concord::ResumePrintingTransaction},
        {FUNC_NAME_GetPrintPages, "GetPrintPages", &CComm_Concord::GetPrintPagesTransaction},
        {FUNC_NAME_PrintPages, "PrintPages", &CComm_Concord::PrintPagesTransaction},
        {FUNC_NAME_VerifyDataSrc, "VerifyDataSrc", &CComm_Concord::VerifyDataSrcTransaction},
        {FUNC_NAME_GetServerFile, "GetServerFile", &CComm_Concord::GetServerFileTransaction},
        {FUNC_NAME_SetServerFile, "SetServerFile", &CComm_Concord::SetServerFileTransaction},
        {FUNC_NAME_GetPPDFile, "GetPPDFile", &CComm_Concord::GetPPDFileTransaction},
        {FUNC_NAME_GetDeviceKeys, "GetDeviceKeys", &CComm_Concord::GetDeviceKeysTransaction},
        {FUNC_NAME_GetKeysOptionsOutsidePPD, "GetKeysOptionsOutsidePPD", &CComm_Concord::GetKeysOptionsOutsidePPDTransaction},
        {FUNC_NAME_GetKeysDefaultValues, "GetKeysDefaultValues", &CComm_Concord::GetKeysDefaultValuesTransaction},
        {FUNC_NAME_SetJobProperties, "SetJobProperties", &CComm_Concord::SetJobPropertiesTransaction},
        {FUNC_NAME_GetLogicalPrinters, "GetLogicalPrinters", &CComm_Concord::GetLogicalPrintersTransaction},
        {FUNC_NAME_AddVirtualPrinter, "AddVirtualPrinter", &CComm_Concord::AddVirtualPrinterTransaction},
        {FUNC_NAME_DeleteVirtualPrinter, "DeleteVirtualPrinter", &CComm_Concord::DeleteVirtualPrinterTransaction},
        {FUNC_NAME_ModifyVirtualPrinter, "ModifyVirtualPrinter", &CComm_Concord::ModifyVirtualPrinterTransaction},
        {FUNC_NAME_ImportJobs, "ImportJobs", &CComm_Concord::ImportFilesTransaction},
        {FUNC_NAME_GetArchivedFiles, "GetLocalArchivedFiles", &CComm_Concord::GetLocalArchivedFilesTransaction},
        {FUNC_NAME_ArchiveFiles, "ArchiveFiles", &CComm_Concord::ArchiveFilesTransaction},
        {FUNC_NAME_RemoteArchivedFiles, "RemoteArchivedFiles", &CComm_Concord::GetRemoteArchivedFilesTransaction},
        {FUNC_NAME_UnarchiveJob, "UnarchiveJob", &CComm_Concord::UnarchiveFilesTransaction},
        {FUNC_NAME_ClearJobLog, "ClearJobLog", &CComm_Concord::GetClearJobLogTransaction},
        {FUNC_NAME_RetrieveJobLog, "RetrieveJobLog", &CComm_Concord::GetRetrieveJobLogTransaction},
        {FUNC_NAME_RemoteExportFiles, "RemoteExportFiles", &CComm_Concord::GetRemoteExportFilesTransaction},
        {FUNC_NAME_GetDirectoryItems, "GetDirectoryItems", &CComm_Concord::GetDirectoryItemsTransaction},
        {FUNC_NAME_DeleteJobsWithStatus, "DeleteJobsTansaction", &CComm_Concord::DeleteJobsWithStatusTransaction},
        {FUNC_NAME_GetMailBoxJobList, "GetMailBoxJobListTransaction", &CComm_Concord::GetMailBoxJobListTransaction},
        {FUNC_NAME_InitiateScan, "InitiateScan", &CComm_Concord::InitiateScanTransaction},
        {FUNC_NAME_ScanRetrieval, "AcquireScannedImage", &CComm_Concord::ScanRetrievalTransaction},
        {FUNC_NAME_ConcatenateJobs, "ConcatenateMailBoxJobs", &CComm_Concord::ConcatenateJobsTransaction},
        {FUNC_NAME_RenameMailBoxObject, "RenameMailBoxObject", &CComm_Concord::RenameObjectTransaction},
        {FUNC_NAME_ShareMailBoxObject, "ShareMailBoxObject", &CComm_Concord::ShareObjectTransaction},
        {FUNC_NAME_UnShareMailBoxObject, "UnShareMailBoxObject", &CComm_Concord::UnShareObjectTransaction},
        {FUNC_NAME_GetMailBoxObjectAttributes, "GetMailBoxObjectAttributes", &CComm_Concord::GetObjectAttributesTransaction},
        {FUNC_NAME_DeleteMailBoxObject, "DeleteMailBoxObject", &CComm_Concord::DeleteObjectTransaction},
        {FUNC_NAME_GetMailBoxObjectList, "GetMailBoxObjectList", &CComm_Concord::GetMailBoxObjectListTransaction},
        {FUNC_NAME_GetScanServerAttributes, "GetScanServerAttributes", &CComm_Concord::GetScanServerAttributesTransaction},
        {FUNC_NAME_GetServerFileNames, "GetServerFileNames", &CComm_Concord::GetServerFileNameTransaction},
        {FUNC_NAME_ImportMailBoxJobs, "ImportMailBoxJobs", &CComm_Concord::ImportJobTransaction},
        {FUNC_NAME_GetUserList, "GetUserList", &CComm_Concord::GetUserListTransaction},
        {FUNC_NAME_GetAddressBook, "GetAddressBook", &CComm_Concord::GetAddressBookTransaction},
        {FUNC_NAME_SFTPValidate, "SFTPValidate", &CComm_Concord::SFTPValidateTransaction},
        {FUNC_NAME_ReorderCalderJobs, "ReorderCalderJobs", &CComm_Concord::ReorderCalderJobsTransaction},
        {FUNC_NAME_GetJobOrderList, "GetJobOrderList", &CComm_Concord::GetJobOrderListTransaction},
    };
    // clang-format on
    CApplicationProcessor processor;
    ASSERT_EQ(processor.Initialize(kCommProtocolConcord, nullptr), kApOk);
    const auto& names = Access::RequestNames(processor);
    // The row texts differ from one another, so equal sizes plus a hit for each row mean that the
    // table holds no name that is not listed.
    EXPECT_EQ(std::size(rows), names.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_STREQ(row.constant, row.text);
        // The constants are narrow strings while the table is keyed by wide ones, hence the
        // conversion.
        const auto entry = names.find(CStdStr<wchar_t>(row.text));
        ASSERT_NE(entry, names.end());
        // target() gives null when the stored callable is of another type, so the pointer is
        // asserted before it is used.
        const ConcordStep* step = entry->second.m_pTransaction->target<ConcordStep>();
        ASSERT_NE(step, nullptr);
        // The step must be bound to this processor's own communication object.
        EXPECT_EQ(step->m_pComm, Access::Comm(processor));
        EXPECT_TRUE(step->m_member == row.transaction);
        // The addresses are compared, not the behaviour: all entries point to the same two
        // progress steps, owned outside the table.
        EXPECT_EQ(entry->second.m_pCheckProgress, Access::CheckActionProgress(processor));
        EXPECT_EQ(entry->second.m_pCalcProgress, Access::ProgressCalculation(processor));
    }
    // Since the loop proved that the entries share these two objects, it is enough to check once
    // which member functions they call.
    const ConcordStep* check = Access::CheckActionProgress(processor)->target<ConcordStep>();
    const ConcordStep* calc = Access::ProgressCalculation(processor)->target<ConcordStep>();
    ASSERT_NE(check, nullptr);
    ASSERT_NE(calc, nullptr);
    EXPECT_TRUE(check->m_member == &CComm_Concord::CheckActionProgress);
    EXPECT_TRUE(calc->m_member == &CComm_Concord::TransactionProgressCalculation);
}

// Follows one request from queue to result. The name is known and gets an id, so the failure comes
// from the transaction itself and reaches the caller through GetResult, not through AddRequest.
TEST(RequestNames, AQueuedRequestMeetsTheUnbuiltTransaction)
{
    CApplicationProcessor processor;
    ASSERT_EQ(processor.Initialize(kCommProtocolConcord, nullptr), kApOk);
    // The test keeps its own shared pointer, so it can still read the request's state after the
    // processor has let go of the id.
    auto request = std::make_shared<CUserRequest>();
    const int32_t id = processor.AddRequest(L"RemoteExportFiles", request, L"server");
    ASSERT_EQ(id, 1);
    // AddRequest writes the data-source name into the request; the test never set it.
    EXPECT_EQ(request->GetDataSrcName(), L"server");
    // The call blocks until the request thread is finished, so the state can be read right after
    // it without waiting.
    EXPECT_EQ(processor.GetResult(id, /*block=*/true, L"server"), kApNotImplemented);
    EXPECT_EQ(request->m_nState, kRequestStateError);
    // Fetching the result ends the id's life: a later progress query no longer finds it.
    EXPECT_EQ(processor.GetRequestProgress(id), kApRequestIdNotFound);
}

} // namespace
