// Requests, their payloads and action data, and the start-up settings.
#include "comm/requests/discovery/CDiscoveredDataSrcInfo.h"
#include "processing/CUserRequest.h"
#include "gateway/stAppSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace quarn_ap_internal_framework;

// Records its own destruction in a shared log.
template <class Base> class Logged : public Base
{
public:
    // The log is held by reference and must outlive the object, which is why the tests declare it
    // before the request.
    Logged(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    // The override compiles only if Base has a virtual destructor, so deleting through a base
    // pointer is certain to reach this line.
    ~Logged() override { m_log.push_back(m_name); }

private:
    std::vector<std::string>& m_log;
    const char* m_name;
};

// What later stages fill in starts null, empty or zero. The step count is the exception, because a
// zero there would break the division.
TEST(UserRequest, StartsNewWithOneStep)
{
    const CUserRequest request;
    EXPECT_EQ(request.m_nKind, 0);
    EXPECT_EQ(request.m_nState, kRequestStateNew);
    EXPECT_EQ(request.GetDataSrcName(), L"");
    EXPECT_EQ(request.m_pTransaction, nullptr);
    EXPECT_EQ(request.m_pCheckProgress, nullptr);
    EXPECT_EQ(request.m_pCalcProgress, nullptr);
    EXPECT_EQ(request.m_pCancel, nullptr);
    EXPECT_EQ(request.m_nProgress, 0);
    EXPECT_EQ(request.m_nStepProgress, 0);
    EXPECT_EQ(request.m_nStep, 0);
    EXPECT_EQ(request.m_nStepCount, 1) << "the progress calculation divides by it";
    EXPECT_FALSE(request.m_bStepDone);
    EXPECT_EQ(request.m_pActionData, nullptr);
    EXPECT_EQ(request.m_pTransData, nullptr);
    EXPECT_EQ(request.m_nResult, 0);
}

TEST(UserRequest, ReleasesActionDataOnce)
{
    std::vector<std::string> log;
    CUserRequest request;
    // With no action data yet, the release does nothing and adds nothing to the log.
    request.ReleaseActionData();
    request.m_pActionData = std::make_unique<Logged<CDataAction>>(log, "action");
    request.ReleaseActionData();
    // The pointer was cleared by the release before, so a repeated call finds nothing to delete
    // and the log keeps its single entry.
    request.ReleaseActionData();
    EXPECT_EQ(log, std::vector<std::string>{"action"});
    EXPECT_EQ(request.m_pActionData, nullptr);
}

// The order is part of what is tested: the payload goes first, then the action data. Members are
// destroyed in reverse order of declaration, so moving them around in CUserRequest can change this
// log.
TEST(UserRequest, LastOwnerDeletesPayloadThenActionData)
{
    std::vector<std::string> log;
    auto request = std::make_shared<CUserRequest>();
    request->m_pActionData = std::make_unique<Logged<CDataAction>>(log, "action");
    request->m_pTransData = std::make_unique<Logged<CDataTransGeneric>>(log, "payload");
    // A second owner stands in for the queue. Dropping the first one must destroy nothing.
    CUserRequestPtr queued = request;
    request.reset();
    EXPECT_TRUE(log.empty()) << "the queue still holds it";
    queued.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"payload", "action"}));
}

// The caller's record (here the discovery callback) outlives the request that pointed to it:
// the payload never owns it. The callback carries a token that dies with it.
TEST(UserRequest, PayloadLeavesTheCallersRecordAlone)
{
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> callbackAlive = token;
    auto callersRecord = std::make_unique<DiscoveryCallback>(
        [token](const CDiscoveredDataSrcInfo&) { ++*token; });
    // From here on only the copy captured by the callback keeps the token alive, so the weak
    // pointer expires exactly when the callback is destroyed. With this local owner left in place
    // it would never expire.
    token.reset();
    {
        // The inner scope destroys the request, and with it the payload holding a plain pointer to
        // the record.
        CUserRequest request;
        auto payload = std::make_unique<CDataTransDiscover>();
        payload->m_pData = callersRecord.get();
        request.m_pTransData = std::move(payload);
    }
    // An expired token means the record's memory is already gone. Giving up ownership prevents a
    // second delete, so the assertion below can report the failure instead of the test crashing.
    if (callbackAlive.expired())
        (void)callersRecord.release(); // deleted by the request already
    ASSERT_FALSE(callbackAlive.expired()) << "the request destroyed the caller's callback";
    (*callersRecord)(CDiscoveredDataSrcInfo{});
    // The single call raised the counter from 0 to 1, which shows that the callback still works
    // and not just that it exists.
    EXPECT_EQ(*callbackAlive.lock(), 1);
}

TEST(Payloads, StartEmpty)
{
    const CDataTransGeneric generic;
    EXPECT_EQ(generic.m_strDataSrc, L"");
    EXPECT_EQ(generic.m_sDataSrc, "");
    EXPECT_EQ(generic.m_pData, nullptr);
    const CDataTransVerifyDataSrc verify;
    // Of the fields checked here, this is the only one that does not start empty or null.
    EXPECT_EQ(verify.m_nDiscoverMethods, 12);
    EXPECT_EQ(verify.m_pszAddress, nullptr);
    EXPECT_EQ(verify.m_pDiscovered, nullptr);
    const CDataTransDiscover discover;
    EXPECT_EQ(discover.m_pData, nullptr);
    EXPECT_TRUE(discover.m_sAddressFrom.empty() && discover.m_sAddressTo.empty());
    const CDataTransFileTransfer file;
    EXPECT_EQ(file.m_pszLocalPath, nullptr);
    EXPECT_EQ(file.m_pszLocale, nullptr);
    const CDataTransJobs jobs;
    EXPECT_TRUE(jobs.m_vJobIDs.empty());
}

// The request thread writes state, progress and result while the caller's thread reads them.
TEST(UserRequest, SharedFieldsMayBeTouchedFromTwoThreads)
{
    // The thread captures its own shared pointer, so the request lives until both sides are done
    // with it.
    auto request = std::make_shared<CUserRequest>();
    std::thread requestThread([request] {
        request->m_nState = kRequestStateInTransaction;
        for (int32_t progress = 1; progress <= 100; ++progress) {
            request->m_nStepProgress = progress;
            request->m_nProgress = progress;
        }
        // Written last, because a result other than zero ends the reader's loop. Progress is
        // already at 100 by then.
        request->m_nResult = -3018;
    });
    int32_t lastProgress = 0;
    // The reader may miss values, for example seeing 40 and then 57, so only the order is checked:
    // progress never goes back.
    while (request->m_nResult == 0) {
        const int32_t progress = request->m_nProgress;
        EXPECT_GE(progress, lastProgress);
        lastProgress = progress;
    }
    requestThread.join();
    EXPECT_EQ(request->m_nProgress, 100);
}

TEST(AppSettings, Defaults)
{
    const stAppSettings settings;
    // Bit 0x1 belongs to none of the named flags in the next test, which start at 0x2.
    EXPECT_EQ(settings.m_nFlags, 1u);
    EXPECT_DOUBLE_EQ(settings.m_dUpdateInterval, 0.2);
    EXPECT_EQ(settings.m_strTmpPath, L"");
    EXPECT_EQ(settings.m_strLocale, L"en");
    EXPECT_EQ(settings.m_strEncoding, L"ISO8859_1");
    EXPECT_EQ(settings.m_strServerEncoding, L"ISO8859_1");
    EXPECT_EQ(settings.m_nTimeout, 30);
}

TEST(AppSettings, FlagBitsAreTheServerDataLayersOwn)
{
    const uint64_t flags[] = {
        kAppFlagDeviceData,   kAppFlagRipInfo,         kAppFlagMixedMedia, kAppFlagMediaTypes,
        kAppFlagColumns,      kAppFlagJobSession,      kAppFlagJobLogData, kAppFlagFeatures,
        kAppFlagInstalledOptions, kAppFlagJobEvents,   kAppFlagDeviceEvents,
        kAppFlagServerEvents, kAppFlagJobStatus,       kAppFlagJobLog,     kAppFlagAttrEvents,
        kAppFlagScan,         kAppFlagUpdateEvents,    kAppFlagJobProperties,
    };
    // Position in the array decides the expected bit, so its order matters. The first 17 flags
    // take consecutive bits from 0x2 to 0x20000; the loop stops before the last entry, which sits
    // apart at 0x10000000.
    uint64_t expectedBit = 0x2;
    for (std::size_t i = 0; i + 1 < std::size(flags); ++i, expectedBit <<= 1)
        EXPECT_EQ(flags[i], expectedBit) << i;
    EXPECT_EQ(kAppFlagJobProperties, 0x10000000u);
    // The job-properties module's word: job-properties mode with bits 0x1, 0x2, 0x8, 0x40, 0x100
    // and 0x200.
    EXPECT_EQ(kAppFlagJobProperties | 0x1 | kAppFlagDeviceData | kAppFlagMixedMedia |
                  kAppFlagJobSession | kAppFlagFeatures | kAppFlagInstalledOptions,
              0x1000034bu);
}

} // namespace
