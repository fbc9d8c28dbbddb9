// The session's connection states, its wait for a first run, its callback table and its
// disconnect, each state made directly.
#include "CSDMToAP.h"
#include "SDMResultCodes.h"
#include "SDMTestAccess.h"

#include "SDMHeap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using Access = CSDMToAPTestAccess;

// Records the session's naps (no time passes) and idle calls; `onNap` may change the session
// while it waits, as a run would.
struct RecordedWaits
{
    // Waiting is counted, not slept, so a test can state how long it would have lasted: 100 naps
    // with a `napMs` of 10000 stand for ten seconds.
    int naps = 0;
    int64_t napMs = 0;
    int idles = 0;
    // Gets the number of the current nap, counting from 1, because the hook raises the counters
    // before it calls this.
    std::function<void(int naps)> onNap;

    // The hooks hold `this`, so the record must stay at its address for as long as the session may
    // nap or idle.
    CSDMToAP::Waiting Hooks()
    {
        return {[this](int32_t ms) {
                    ++naps;
                    napMs += ms;
                    if (onNap)
                        onNap(naps);
                },
                [this] { ++idles; }};
    }
};

// `waits` is declared before `session`, so it is built first and destroyed last, and the hooks
// stay valid while the session is torn down. A copied Session would still write into the record of
// the one it was copied from.
struct Session
{
    Session() : session("printserver") { Access::SetWaiting(session, waits.Hooks()); }
    RecordedWaits waits;
    CSDMToAP session;
};

} // namespace

// State 2 alone does not count as finished: without a data set it gives 6107. Both questions write
// the state's code whichever way they answer, and state 1 gives 6096 with or without a set.
TEST(ConnectionState, GivesTheCodeOfEachState)
{
    struct Case
    {
        int32_t state;
        bool withSet;
        bool finished;
        int32_t code;
        bool stillConnecting;
    };
    const Case cases[] = {
        {0, false, false, 6097, false}, {1, false, false, 6096, true},
        {1, true, false, 6096, true},   {2, true, true, 0, false},
        {2, false, false, 6107, false}, {3, true, false, 6098, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " set " << c.withSet);
        CSDMToAP session("printserver");
        Access::SetState(session, c.state);
        if (c.withSet)
            session.SetSDMData(std::make_unique<CSDMData>());
        int32_t code = -1;
        EXPECT_EQ(session.IsConnectFinished(code), c.finished);
        EXPECT_EQ(code, c.code);
        // Reset so that the second check cannot pass on the value the first call left behind.
        code = -1;
        EXPECT_EQ(session.IsStillConnecting(code), c.stillConnecting);
        EXPECT_EQ(code, c.code);
    }
}

// State 3 answers 6098 here although the last result is -9. The same state and result give -4000
// when the call itself has waited for the run.
TEST(HandleConnecting, AnswersAtOnceUnlessARunIsUnderWay)
{
    const struct
    {
        int32_t state;
        int32_t code;
    } cases[] = {{0, 6097}, {2, 6107}, {3, 6098}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Session s;
        Access::SetState(s.session, c.state, /*lastResult=*/-9);
        EXPECT_EQ(s.session.HandleConnecting(), c.code);
        EXPECT_EQ(s.waits.naps, 0);
    }
}

// The wait is cut off after 100 naps of 100 ms, with one idle call for each nap. Reaching the
// limit is no error: the answer is 0 while the state is still 1, so a 0 does not prove a
// connection.
TEST(HandleConnecting, GoesOnAfterTenSecondsWithTheRunStillUnderWay)
{
    Session s;
    Access::SetState(s.session, 1);
    EXPECT_EQ(s.session.HandleConnecting(), 0);
    EXPECT_EQ(s.waits.naps, 100);
    EXPECT_EQ(s.waits.napMs, 10000);
    EXPECT_EQ(s.waits.idles, 100);
}

// Once the run is over its last result decides, not the state it ended in: state 3 with 0 gives 0,
// and state 2 with -3003 gives -4000. The negative result itself is not passed on.
TEST(HandleConnecting, ReportsHowTheRunItWaitedForEnded)
{
    struct Case
    {
        int32_t endState;
        int32_t lastResult;
        int32_t expected;
    };
    const Case cases[] = {
        {3, -9, -4000}, // failed
        {2, 0, 0},      // connected
        {3, 0, 0},      // stopped at a check after successful steps
        {2, -3003, -4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.endState << " " << c.lastResult);
        Session s;
        Access::SetState(s.session, 1);
        // The third nap plays the end of the run. A count of exactly 3 afterwards shows that the
        // state is looked at again before another nap is taken.
        s.waits.onNap = [&](int naps) {
            if (naps == 3)
                Access::SetState(s.session, c.endState, c.lastResult);
        };
        EXPECT_EQ(s.session.HandleConnecting(), c.expected);
        EXPECT_EQ(s.waits.naps, 3);
    }
}

// Slot 25 belongs to the caller: filling the table leaves a null there as null and keeps a pointer
// that was already set, so the caller has to give that slot a value beforehand.
TEST(CallbackTable, FillsTheServedSlotsAndLeavesSlotTwentyFive)
{
    CSDMToAP session("printserver");
    EXPECT_EQ(session.SDMFillFuncList(nullptr), kSDMNullParameter);

    SDMFuncList zeroed{};
    ASSERT_EQ(session.SDMFillFuncList(&zeroed), 0);
    EXPECT_EQ(zeroed.pDataHandle, &session);
    EXPECT_EQ(zeroed.pReserved25, nullptr);
    ASSERT_NE(zeroed.sdmFuncPtrJPInitialize, nullptr);
    ASSERT_NE(zeroed.sdmFuncPtrFree, nullptr);

    // The unary plus turns the captureless lambda into a plain function pointer, which can be
    // stored in the slot and compared later.
    auto callersOwn = [] {};
    SDMFuncList filled{};
    filled.pReserved25 = +callersOwn;
    ASSERT_EQ(session.SDMFillFuncList(&filled), 0);
    EXPECT_EQ(filled.pReserved25, +callersOwn);
}

// These slots get their session as an argument, so a null one has to be answered with a code. The
// same calls with a real session return 0, which ties the refusal to the handle.
TEST(CallbackTable, SlotsRefuseANullHandle)
{
    CSDMToAP session("printserver");
    SDMFuncList table{};
    ASSERT_EQ(session.SDMFillFuncList(&table), 0);
    EXPECT_EQ(table.sdmFuncPtrJPInitialize(nullptr), kSDMNullParameter);
    EXPECT_EQ(table.sdmFuncPtrJPTerminate(nullptr), kSDMNullParameter);
    EXPECT_EQ(table.sdmFuncPtrRegisterServerDataCallback(nullptr, nullptr, nullptr),
              kSDMNullParameter);
    EXPECT_EQ(table.sdmFuncPtrJPInitialize(&session), 0);
    EXPECT_EQ(table.sdmFuncPtrJPTerminate(&session), 0);
}

// The slot takes the address of the caller's pointer so that it can null it. That makes two nulls
// to refuse: no variable at all, and a variable that holds null, as it does after a first free.
TEST(CallbackTable, FreeSlotReleasesABlockAndNullsThePointer)
{
    CSDMToAP session("printserver");
    SDMFuncList table{};
    ASSERT_EQ(session.SDMFillFuncList(&table), 0);

    EXPECT_EQ(table.sdmFuncPtrFree(nullptr), kSDMNullParameter);
    void* none = nullptr;
    EXPECT_EQ(table.sdmFuncPtrFree(&none), kSDMNullParameter);

    void* block = SDMAlloc(16, sdmMemPlain);
    // Kept because the free nulls `block`; the old address is still needed to ask the heap about
    // it.
    void* const address = block;
    EXPECT_EQ(table.sdmFuncPtrFree(&block), 0);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(SDMRealloc(address, 16), nullptr) << "the block is no longer live";
}

TEST(UserData, IsStoredForTheHost)
{
    CSDMToAP session("printserver");
    int owned = 0;
    EXPECT_EQ(session.SDMGetUserData(nullptr), kSDMNullParameter);
    // The address of a local goes in, so the session must hand it back as it is and must not free
    // it.
    EXPECT_EQ(session.SDMSetUserData(&owned), 0);
    void* userData = nullptr;
    EXPECT_EQ(session.SDMGetUserData(&userData), 0);
    EXPECT_EQ(userData, &owned);
}

// In state 0 there is no run to wait for, yet the disconnect still takes one nap of 50 ms.
// Afterwards the session stays marked as exiting.
TEST(SDMDisconnect, ANeverConnectedSessionWaitsForNothing)
{
    Session s;
    EXPECT_EQ(s.session.SDMDisconnect(), 0);
    EXPECT_EQ(s.waits.naps, 1);
    EXPECT_EQ(s.waits.napMs, 50);
    int32_t code = 0;
    EXPECT_FALSE(s.session.IsConnectFinished(code));
    EXPECT_EQ(code, 6097);
    EXPECT_TRUE(CSDMToAP::IsSDMExiting(nullptr, &s.session)) << "only good for being ended";
}

TEST(SDMDisconnect, StopsARunUnderWayFirst)
{
    Session s;
    Access::SetState(s.session, 1);
    // The hook also runs in the closing nap, the fifth, so the exit signal must be up before the
    // first nap and still be up then. Comparing with exactly 4 ends the run once and does not
    // disturb the state later.
    s.waits.onNap = [&](int naps) {
        EXPECT_TRUE(s.session.ThreadMgr().IsExiting());
        if (naps == 4)
            Access::SetState(s.session, 3, -3027); // the run saw the exit signal
    };
    EXPECT_EQ(s.session.SDMDisconnect(), 0);
    // Four naps of 100 ms wait for the run and the closing one adds 50 ms, 450 ms in all.
    EXPECT_EQ(s.waits.napMs, 4 * 100 + 50);
    // The run ended in state 3, whose code is 6098. Reading 6097 shows that the disconnect put the
    // session back into state 0.
    int32_t code = 0;
    s.session.IsConnectFinished(code);
    EXPECT_EQ(code, 6097);
}

// The disconnect removes the downloads from the session's own folder only (DownloadFolderTest.cpp
// and SessionDownloadFolderTest.cpp): a file outside it stays, whatever its entry says.
TEST(SDMDisconnect, LeavesFilesOutsideTheSessionsFolder)
{
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sdm-downloads-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    auto touch = [&](const char* name) {
        std::ofstream(folder / name) << "*PPD-Adobe: \"4.3\"\n";
        return folder / name;
    };
    const auto first = touch("SDMTmp0.ppd");
    const auto pdd = touch("SDMTmp1.pdd");
    const auto hostFile = touch("host.ppd");

    {
        // The scope destroys the session before the files are looked for, so its destructor is
        // covered as well as the disconnect.
        CSDMToAP session("printserver");
        auto set = std::make_unique<CSDMData>();
        set->m_server = L"printserver";
        session.SetSDMData(std::move(set));
        // The host's file is entered as not downloaded, the other three as downloaded although
        // they lie outside the session's folder. `gone.ppd` was never created, so a missing file
        // must not make the disconnect fail.
        session.SetPPDFile(hostFile.wstring(), 0, /*downloaded=*/false);
        session.SetPPDFile(first.wstring(), 1, /*downloaded=*/true);
        session.SetPPDFile((folder / "gone.ppd").wstring(), 2, /*downloaded=*/true);
        session.SetPDDFile(pdd.wstring(), 0, /*downloaded=*/true);
        EXPECT_EQ(session.SDMDisconnect(), 0);
        int32_t code = 0;
        session.IsConnectFinished(code);
        EXPECT_EQ(code, 6097);
    }
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(pdd));
    EXPECT_TRUE(std::filesystem::exists(hostFile));
    std::filesystem::remove_all(folder);
}

TEST(TranslationString, GivesTheProcessorsRefusalAsAnSDMCode)
{
    CSDMToAP session("printserver");
    // Starts with a known text because a refusal must leave the caller's string as it was.
    CStdStr<wchar_t> text = L"untouched";
    // The processor is not started: -3070 becomes 7166.
    EXPECT_EQ(session.GetTranslationString(L"Duplex", L"PPD", text, 0), 7166);
    EXPECT_EQ(text, L"untouched");
}
