// The gateway's requests that build their own payload: job actions, devices, fonts and the
// listing of virtual printers.
#include "comm/requests/import/CDataImportJobFeature.h"
#include "data/CDataMgr.h"
#include "comm/requests/fonts/CDataTransFonts.h"
#include "comm/requests/virtualprinters/CDataTransLP.h"
#include "comm/requests/virtualprinters/CDataVirtualPrinter.h"
#include "ServerCommFixture.h"
#include "gateway/SingletonHolderMod.h"

#include <functional>
#include <mutex>
#include <vector>

namespace {

using namespace servercomm;
using Access = CApplicationProcessorTestAccess;

// What a queued request carried, copied on the request thread.
struct Seen
{
    std::wstring name;
    std::wstring dataSource;
    std::string narrowDataSource;
    std::vector<std::string> jobIds;
    // -100 means that the payload had no such field. It differs from the values the tests expect,
    // including the -1 that the font requests store as a real value.
    int32_t action = -100;
    int32_t device = -100;
    int32_t fontFormat = -100;
    std::vector<stManageFontInfo> fonts;
    std::string path;
    bool flag = false;
};

// Replaces the handlers behind the gateway's requests with ones that record the payload, so no
// print server is needed. A test calls the gateway with blocking on, the handler passes the
// payload to Note on the request thread, and Last returns what was recorded.
class JobRequests : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_gateway.Initialize(kCommProtocolConcord, nullptr), kApOk);
        // Each handler keeps its own copy of the name pointer. The pointers refer to string
        // literals, so they stay valid after the loop.
        for (const wchar_t* name :
             {L"PerformJobAction", L"SuspendDevice", L"ResumeDevice", L"RestoreFonts",
              L"BackupFonts", L"ManageFonts", L"GetFontList", L"GetLogicalPrinters"})
            Access::AddRequestName(
                m_gateway, name,
                [this, name](CUserRequest& request) {
                    Note(name, *request.m_pTransData);
                    request.m_nProgress = 100;
                    return kApOk;
                },
                &NoStep, &NoStep);
    }

    void Note(const std::wstring& name, const CDataTransaction& payload)
    {
        // Starts from a fresh record, so values of an earlier request cannot show through where
        // the current payload lacks a field.
        Seen seen;
        seen.name = name;
        seen.dataSource = payload.m_strDataSrc;
        seen.narrowDataSource = payload.m_sDataSrc;
        // The payload arrives as its base type, and the casts find out which fields it has. A
        // payload type that matches none of them still leaves its name and data source.
        if (const auto* jobs = dynamic_cast<const CDataTransJobs*>(&payload)) {
            seen.jobIds = jobs->m_vJobIDs;
            seen.action = jobs->m_eAction;
        }
        if (const auto* device = dynamic_cast<const CDataTransDevice*>(&payload))
            seen.device = device->m_nDevice;
        if (const auto* fonts = dynamic_cast<const CDataTransFonts*>(&payload)) {
            seen.fontFormat = fonts->m_nFontFormat;
            seen.fonts = fonts->m_vManageFonts;
            seen.path = fonts->m_sPath;
            seen.flag = fonts->m_bBackupOption;
        }
        // The record is complete before the lock is taken, so the lock covers just the handover to
        // the test's thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen = seen;
    }

    Seen Last()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Returns a copy, so the caller can read it without the lock while the request thread goes
        // on.
        return m_seen;
    }

    std::mutex m_mutex;
    Seen m_seen;  // guarded by m_mutex
    CApplicationProcessor m_gateway;  // last: its request thread ends before the rest goes
};

TEST_F(JobRequests, EachJobActionSendsItsCode)
{
    using Ids = std::vector<CStdStr<wchar_t>>;
    const Ids two = {L"7", L"j\u00f6b"};
    // The literal is split because "b" is a hexadecimal digit and would otherwise be read as part
    // of the \xB6 escape.
    const std::vector<std::string> twoSent = {"7", "j\xC3\xB6"
                                                   "b"};
    const std::vector<std::string> oneSent = {"j\xC3\xB6"
                                              "b"};
    struct Case
    {
        const char* name;
        std::function<int32_t(CApplicationProcessor&)> call;
        int32_t action;
        std::vector<std::string> ids;
    };
    const CStdStr<wchar_t> one = L"j\u00f6b";
    // The one-job and the list form of an action send the same code, and the one-job form sends a
    // list of one id. Cancelling differs by stage: 6 while printing, 10 while processing. The last
    // row shows that an empty list is still sent as a request.
    const Case cases[] = {
        {"rip hold", [&](auto& g) { return g.RipHoldJobs(Server, two, true); }, 0, twoSent},
        {"rip hold one", [&](auto& g) { return g.RipHoldJob(Server, one, true); }, 0, oneSent},
        {"print", [&](auto& g) { return g.PrintJobs(Server, two, true); }, 1, twoSent},
        {"print one", [&](auto& g) { return g.PrintJob(Server, one, true); }, 1, oneSent},
        {"delete", [&](auto& g) { return g.DeleteJobs(Server, two, true); }, 2, twoSent},
        {"delete one", [&](auto& g) { return g.DeleteJob(Server, one, true); }, 2, oneSent},
        {"duplicate", [&](auto& g) { return g.DuplicateJobs(Server, two, true); }, 3, twoSent},
        {"duplicate one", [&](auto& g) { return g.DuplicateJob(Server, one, true); }, 3, oneSent},
        {"raster", [&](auto& g) { return g.RemoveRasterData(Server, two, true); }, 5, twoSent},
        {"raster one", [&](auto& g) { return g.RemoveRasterData(Server, one, true); }, 5, oneSent},
        {"cancel printing", [&](auto& g) { return g.CancelPrintingJob(Server, one, true); }, 6,
         oneSent},
        {"cancel processing", [&](auto& g) { return g.CancelProcessingJob(Server, one, true); }, 10,
         oneSent},
        {"hold", [&](auto& g) { return g.HoldJobs(Server, two, true); }, 7, twoSent},
        {"hold one", [&](auto& g) { return g.HoldJob(Server, one, true); }, 7, oneSent},
        {"resume suspended",
         [&](auto& g) { return g.ResumePrintingSuspendedJobs(Server, two, true); }, 8, twoSent},
        {"print hold", [&](auto& g) { return g.PrintHoldJobs(Server, two, true); }, 9, twoSent},
        {"print hold one", [&](auto& g) { return g.PrintHoldJob(Server, one, true); }, 9, oneSent},
        {"print next", [&](auto& g) { return g.PrintNextJob(Server, one, true); }, 11, oneSent},
        {"print rush", [&](auto& g) { return g.PrintRushJob(Server, one, true); }, 12, oneSent},
        {"no jobs", [&](auto& g) { return g.HoldJobs(Server, Ids{}, true); }, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call blocks until the request has been handled, so Last below returns this request
        // and not the one before.
        ASSERT_EQ(c.call(m_gateway), kApOk);
        const Seen seen = Last();
        EXPECT_EQ(seen.name, L"PerformJobAction");
        EXPECT_EQ(seen.action, c.action);
        EXPECT_EQ(seen.jobIds, c.ids);
        // The payload holds the data source name in a wide and a narrow form, and both have to be
        // filled.
        EXPECT_EQ(seen.dataSource, L"server");
        EXPECT_EQ(seen.narrowDataSource, "server");
    }
}

TEST_F(JobRequests, DeviceAndFontRequestsFillTheirPayloads)
{
    ASSERT_EQ(m_gateway.SuspendDevice(Server, 2, true), kApOk);
    EXPECT_EQ(Last().name, L"SuspendDevice");
    EXPECT_EQ(Last().device, 2);
    ASSERT_EQ(m_gateway.ResumeDevice(Server, 3, true), kApOk);
    EXPECT_EQ(Last().name, L"ResumeDevice");
    EXPECT_EQ(Last().device, 3);

    struct Flag
    {
        bool restore;
        bool given;
    };
    // Restoring runs with both values of the option because false is also the default of
    // Seen::flag: given false, the flag must turn true, which proves that the value was copied
    // from the payload.
    for (const Flag& f : {Flag{true, true}, Flag{true, false}, Flag{false, true}}) {
        SCOPED_TRACE(testing::Message() << f.restore << f.given);
        const int32_t result = f.restore ? m_gateway.RestoreFonts(Server, f.given, L"/fonts", true)
                                         : m_gateway.BackupFonts(Server, f.given, L"/fonts", true);
        ASSERT_EQ(result, kApOk);
        const Seen seen = Last();
        EXPECT_EQ(seen.name, f.restore ? L"RestoreFonts" : L"BackupFonts");
        EXPECT_EQ(seen.flag, !f.given) << "stored inverted";
        EXPECT_EQ(seen.path, "/fonts");
        // -1 is what the payload holds when no font format applies; a payload without the field
        // would have left -100.
        EXPECT_EQ(seen.fontFormat, -1);
    }

    ASSERT_EQ(m_gateway.AddFont(Server, L"/f/\u00e9.ttf", true), kApOk);
    Seen seen = Last();
    EXPECT_EQ(seen.name, L"ManageFonts");
    EXPECT_EQ(seen.fontFormat, 0);
    ASSERT_EQ(seen.fonts.size(), 1u);
    // The wide path arrives as UTF-8: U+00E9 becomes the two bytes C3 A9.
    EXPECT_EQ(seen.fonts[0].m_sFile, "/f/\xC3\xA9.ttf");
    EXPECT_EQ(seen.fonts[0].m_sFontName, "");
    EXPECT_EQ(seen.fonts[0].m_nAction, 2);
    EXPECT_EQ(seen.fonts[0].m_nValue1, 0xFFFF);
    EXPECT_EQ(seen.fonts[0].m_nValue2, 0xFFFF);
    EXPECT_EQ(seen.fonts[0].m_nFontNumber, -1);

    // Deleting uses the same ManageFonts request as adding, with action 1 instead of 2. The font
    // is identified by its name and the file stays empty, the reverse of adding.
    ASSERT_EQ(m_gateway.DeleteFont(Server, L"Times", true), kApOk);
    seen = Last();
    EXPECT_EQ(seen.name, L"ManageFonts");
    ASSERT_EQ(seen.fonts.size(), 1u);
    EXPECT_EQ(seen.fonts[0].m_sFile, "");
    EXPECT_EQ(seen.fonts[0].m_sFontName, "Times");
    EXPECT_EQ(seen.fonts[0].m_nAction, 1);

    // 4 is passed as a plain number to show that the format reaches the payload unchanged.
    ASSERT_EQ(m_gateway.GetFontList(Server, static_cast<enumFlagFontFormat>(4), true), kApOk);
    EXPECT_EQ(Last().name, L"GetFontList");
    EXPECT_EQ(Last().fontFormat, 4);
}

TEST_F(JobRequests, VirtualPrintersNeedAConnectedDataSource)
{
    // The data manager is shared by the whole process, so the data source added here has to be
    // removed at the end or later tests would find it.
    CDataMgr& manager = *SingletonHolderMod<CDataMgr>::GetInstance();
    std::vector<CDataVirtualPrinter*> printers;
    CDataImportJobFeature feature;
    EXPECT_EQ(m_gateway.GetDataVirtualPrinters(Server, &printers, true), kApDataSourceNotFound)
        << "not on the list";
    ASSERT_EQ(manager.AddDataSrc(Server), kApOk);
    // Being on the list is not enough: in each of these states both calls have to fail before a
    // request is queued.
    for (auto state : {kDataSourceNotConnected, kDataSourceConnecting, kDataSourceDisconnected}) {
        SCOPED_TRACE(state);
        manager.SetDataSurceConnectionState(Server, state);
        EXPECT_EQ(m_gateway.GetDataVirtualPrinters(Server, &printers, true), kApDataSourceNotFound);
        EXPECT_EQ(m_gateway.GetDataImportJobFeature(Server, &feature, true), kApDataSourceNotFound);
    }
    // Last still returns the untouched initial record, so no handler has run up to this point.
    EXPECT_TRUE(Last().name.empty()) << "nothing queued";

    manager.SetDataSurceConnectionState(Server, kDataSourceConnected);
    EXPECT_EQ(m_gateway.GetDataVirtualPrinters(Server, &printers, true), kApOk);
    EXPECT_EQ(Last().name, L"GetLogicalPrinters");
    EXPECT_EQ(m_gateway.GetDataImportJobFeature(Server, &feature, true), kApOk);
    manager.RemoveDataSource(Server);
}

TEST(ListingPayload, AnOwnedCopyDeletesItsRecords)
{
    // The null entry checks that an owning payload copes with gaps in the list.
    std::vector<CDataVirtualPrinter*> callers = {
        new CDataVirtualPrinter(L"a", CDataVirtualPrinter::kQueueHold, false), nullptr,
        new CDataVirtualPrinter(L"b", CDataVirtualPrinter::kQueuePrint, true)};
    {
        // Passing the list itself makes the payload take ownership of the records. It copies the
        // pointers into a list of its own but not the records, so the entries in callers dangle
        // once the block ends and must not be used or deleted.
        const CDataTransLP owned(callers);
        EXPECT_TRUE(owned.m_bOwnsPrinters);
        EXPECT_NE(owned.m_pPrinters, &callers);
        EXPECT_EQ(*owned.m_pPrinters, callers);
    } // the records go with the copy (LeakSanitizer sees what stays)
    std::vector<CDataVirtualPrinter*> kept;
    {
        // Passing the address borrows the list: what is added through the payload lands in kept
        // and outlives the payload.
        const CDataTransLP borrowed(&kept);
        EXPECT_FALSE(borrowed.m_bOwnsPrinters);
        borrowed.m_pPrinters->push_back(
            new CDataVirtualPrinter(L"c", CDataVirtualPrinter::kQueueHold, false));
    }
    ASSERT_EQ(kept.size(), 1u);
    // The payload did not own this record, so the test has to delete it.
    delete kept.front();
    CDataImportJobFeature feature;
    // A payload built for the import feature carries that pointer alone; its printer list stays
    // null, so code that handles both kinds has to check which one is set.
    const CDataTransLP forFeature(&feature);
    EXPECT_EQ(forFeature.m_pImportJobFeature, &feature);
    EXPECT_EQ(forFeature.m_pPrinters, nullptr);
}

} // namespace
