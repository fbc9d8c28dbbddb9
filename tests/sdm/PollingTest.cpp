// The polling thread with naps that take no time, the server events that stop and restart it,
// and the two ways the document reaches the module: slot 2 and the push.
#include "CSDMToAP.h"
#include "SDMResultCodes.h"
#include "SDMTestAccess.h"

#include "SDMHeap.h"
#include "SDMMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Access = CSDMToAPTestAccess;

constexpr int32_t kStopPolling = 7;
constexpr int32_t kRestartPolling = 8;

// Views four words as a server event whose first word is the event's code; the words a test leaves
// out are zero. The array belongs to the caller and must live until the callback returns.
const ConcordServerEvent* Event(const int32_t (&words)[4])
{
    return reinterpret_cast<const ConcordServerEvent*>(words);
}

// Checks the condition about every millisecond for up to 10 seconds. It runs on the calling thread
// and may be evaluated many times, which the last test uses to do its pushing inside the
// condition.
bool Eventually(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::unique_ptr<CSDMData> SetWithLocale(const wchar_t* locale)
{
    auto set = std::make_unique<CSDMData>();
    set->m_locale = locale;
    return set;
}

// A session whose naps take no time and whose refreshes are the test's: each one succeeds
// while `refreshesLeft` is above 0 and gives the set a new locale; each post is counted.
struct PolledSession
{
    PolledSession() : session("printserver")
    {
        Access::SetWaiting(session, {[](int32_t) {}, [] {}});
        Access::SetRefreshing(session, {[this](uint32_t flags) { return Refresh(flags); },
                                        [this] { ++posts; }});
    }

    // Runs on the polling thread. The call is counted before it can fail, so with 20 refreshes
    // left the count ends at 21: 20 that succeed and the one that ends the polling.
    bool Refresh(uint32_t flags)
    {
        lastFlags = flags;
        const int number = ++refreshes;
        // The counter goes on falling below 0, so once a refresh has failed the later ones fail
        // too, until a test sets it anew.
        if (refreshesLeft-- <= 0)
            return false;
        // Held over both calls, so that no other holder of this mutex finds the new set while its
        // text still counts as clean.
        std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
        session.SetSDMData(SetWithLocale(std::to_wstring(number).c_str()));
        Access::MarkTextDirty(session);
        return true;
    }

    std::atomic<int> refreshes{0};
    std::atomic<int> refreshesLeft{1000000};
    std::atomic<uint32_t> lastFlags{0};
    std::atomic<int> posts{0};
    // Declared last and so destroyed first: the hooks that its polling thread calls use the
    // counters above.
    CSDMToAP session;
};

// What the push callback received. The vectors have no lock, so callbacks and checks must stay on
// one thread or be ordered by the test.
struct Pushes
{
    static int32_t Record(void* user, const wchar_t* text)
    {
        auto* pushes = static_cast<Pushes*>(user);
        pushes->texts.emplace_back(text);
        // The bare pointer is kept beside the copy, so that a test can later compare what the
        // session's memory holds with what was pushed.
        pushes->pointers.push_back(text);
        pushes->threads.push_back(std::this_thread::get_id());
        // A value other than kSDMOk, which lets a test tell "the callback ran and its result came
        // back" from "there was nothing to push".
        return 5;
    }
    std::vector<std::wstring> texts;
    std::vector<const wchar_t*> pointers;
    std::vector<std::thread::id> threads;
};

// Reads the document as the module does, through the function table. The slot hands over a text
// that the caller must free with SDMFree; it is copied first, and a null text becomes an empty
// string.
std::wstring TakeSlot2(CSDMToAP& session, int32_t& code)
{
    SDMFuncList table{};
    session.SDMFillFuncList(&table);
    wchar_t* text = nullptr;
    code = table.sdmFuncPtrGetServerData(&session, &text);
    std::wstring copy = text != nullptr ? text : L"";
    SDMFree(text);
    return copy;
}

} // namespace

TEST(Polling, AServerEventStartsPollingWithoutTheFlagAndRefreshesWithRefreshFlags)
{
    PolledSession polled;
    Access::SetDataFlags(polled.session, 0x3F);
    EXPECT_FALSE(polled.session.HasPollingThread());
    const int32_t restart[4] = {kRestartPolling};
    polled.session.ServerEventCallback(Event(restart));
    // A second post shows that the thread goes on polling and did not just refresh once for the
    // event.
    ASSERT_TRUE(Eventually([&] { return polled.posts >= 2; }));
    EXPECT_TRUE(polled.session.HasPollingThread());
    // 0x3F without the two lowest bits is 0x3C. Bit 0x10 remains, because this set has no catalog
    // checksum yet.
    EXPECT_EQ(polled.lastFlags, 0x3Cu) << "no downloads on a refresh; no catalog known yet";
}

TEST(Polling, RefreshFlagsLeaveTheCatalogOnceItsChecksumIsKnown)
{
    CSDMToAP session("printserver");
    Access::SetDataFlags(session, 0xFFFF);
    // With no set in the session just the two lowest bits go: 0xFFFF becomes 0xFFFC.
    EXPECT_EQ(Access::RefreshFlags(session), 0xFFFCu);
    auto set = std::make_unique<CSDMData>();
    set->m_pcChecksum = 17;
    session.SetSDMData(std::move(set));
    // The known checksum 17 also takes out bit 0x10, so 0xFFFC becomes 0xFFEC.
    EXPECT_EQ(Access::RefreshFlags(session), 0xFFECu);
}

TEST(Polling, StopThenRestartRunsANewThreadOnceTheOldOneEnded)
{
    PolledSession polled;
    polled.session.CreatePollingThread();
    ASSERT_TRUE(Eventually([&] { return polled.refreshes >= 1; }));
    const int32_t stop[4] = {kStopPolling};
    polled.session.ServerEventCallback(Event(stop));
    // The stop is not taken as finished when the callback returns. Waiting for the thread to be
    // gone makes the count read next a final one, so any higher count later belongs to the new
    // thread.
    ASSERT_TRUE(Eventually([&] { return !polled.session.HasPollingThread(); }));
    const int stoppedAt = polled.refreshes;

    const int32_t restart[4] = {kRestartPolling};
    polled.session.ServerEventCallback(Event(restart));
    EXPECT_TRUE(Eventually([&] { return polled.refreshes > stoppedAt; }));

    // None of these three may end the polling: an event with another code, a null event, and a
    // real stop event passed to SECallback with null as its second argument, which names no
    // session.
    const int32_t other[4] = {3};
    polled.session.ServerEventCallback(Event(other));
    polled.session.ServerEventCallback(nullptr);
    SECallback(reinterpret_cast<ConcordServerEvent*>(const_cast<int32_t*>(stop)), nullptr);
    EXPECT_TRUE(polled.session.HasPollingThread());
}

TEST(Polling, AFailedRefreshEndsTheThreadWithoutPosting)
{
    PolledSession polled;
    // Set before the thread starts, so that its very first refresh fails.
    polled.refreshesLeft = 0;
    polled.session.CreatePollingThread();
    ASSERT_TRUE(Eventually([&] { return polled.refreshes == 1; }));
    ASSERT_TRUE(Eventually([&] { return !polled.session.HasPollingThread(); }));
    // Checked after the thread has gone, when no late post can still arrive.
    EXPECT_EQ(polled.posts, 0);
}

// A session whose first refresh holds until the test lets it end with `firstResult`; every
// later refresh succeeds and gives the set the locale "changed", the server's later change.
struct HeldRefreshSession
{
    explicit HeldRefreshSession(bool firstResult)
        : m_firstResult(firstResult), session("printserver")
    {
        Access::SetWaiting(session, {[](int32_t) {}, [] {}});
        Access::SetRefreshing(session, {[this](uint32_t) { return Refresh(); }, [this] { ++posts; }});
    }
    // Lets a held refresh go before the members are destroyed. Without this, a test that leaves
    // early through an ASSERT would destroy the session while its polling thread still waits here.
    ~HeldRefreshSession() { Release(); }

    bool Refresh()
    {
        // Only the first call holds. The counter is atomic because a restart may run the later
        // calls on another thread while the test reads it.
        if (++refreshes == 1) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_entered = true;
            m_changed.notify_all();
            // The wait gives up the mutex, so WaitUntilHeld can see m_entered. Because the
            // condition is a stored flag, a Release that comes before the wait is not lost.
            m_changed.wait(lock, [this] { return m_released; });
            // The held refresh leaves the session without a set. A document with "changed" in it
            // can therefore come only from a refresh after the restart.
            return m_firstResult;
        }
        std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
        session.SetSDMData(SetWithLocale(L"changed"));
        Access::MarkTextDirty(session);
        return true;
    }
    void WaitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

    const bool m_firstResult;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;  // guarded by m_mutex
    bool m_released = false; // guarded by m_mutex
    std::atomic<int> refreshes{0};
    std::atomic<int> posts{0};
    CSDMToAP session; // last: its polling thread uses the members above
};

// The restart's bounded wait runs out while the refresh holds; the restart must not be lost.
TEST(Polling, ARestartDuringALongRefreshPollsAgainOnceTheRefreshEnds)
{
    struct Case
    {
        int32_t timeoutSeconds;
        bool heldRefreshSucceeds;
    };
    // Time-out 0 lets the restart's wait run out at once, and 30 leaves it room. Each is paired
    // with a held refresh that fails, which would normally end the thread for good: the restart
    // has to win over that as well.
    const Case cases[] = {{0, true}, {30, true}, {0, false}, {30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "time-out " << c.timeoutSeconds << " s, held refresh "
                                        << (c.heldRefreshSucceeds ? "succeeds" : "fails"));
        HeldRefreshSession held(c.heldRefreshSucceeds);
        Access::SetTimeout(held.session, c.timeoutSeconds);
        Pushes pushes;
        held.session.SDMRegisterServerDataCallback(&Pushes::Record, &pushes);
        held.session.CreatePollingThread();
        held.WaitUntilHeld();

        const int32_t restart[4] = {kRestartPolling};
        // This same thread releases the refresh on the next line, so the callback has to return
        // while the refresh still holds; waiting for its end without a bound would hang the test.
        held.session.ServerEventCallback(Event(restart));
        held.Release();

        // The first post must stem from the new polling. If the held refresh posted too, there
        // might be no set yet, and the push below would give kSDMOk instead of 5.
        ASSERT_TRUE(Eventually([&] { return held.posts >= 1; })) << "no polling after the restart";
        EXPECT_TRUE(held.session.HasPollingThread());
        EXPECT_EQ(held.session.CallServerDataCallback(), 5);
        ASSERT_EQ(pushes.texts.size(), 1u);
        EXPECT_NE(pushes.texts[0].find(L"changed"), std::wstring::npos);
    }
}

TEST(Polling, AStopAfterAPendingRestartEndsThePolling)
{
    HeldRefreshSession held(/*firstResult=*/true);
    // With no time to wait, the restart is left pending when its callback returns, which is the
    // state the stop event then has to cancel.
    Access::SetTimeout(held.session, 0);
    held.session.CreatePollingThread();
    held.WaitUntilHeld();
    const int32_t restart[4] = {kRestartPolling};
    held.session.ServerEventCallback(Event(restart));
    const int32_t stop[4] = {kStopPolling};
    held.session.ServerEventCallback(Event(stop));
    held.Release();

    ASSERT_TRUE(Eventually([&] { return !held.session.HasPollingThread(); }));
    // One refresh means that no new polling began. No post, although the held refresh reported
    // success, means that a refresh overtaken by a stop keeps its result to itself.
    EXPECT_EQ(held.refreshes, 1);
    EXPECT_EQ(held.posts, 0);
}

TEST(ServerDataPush, CallsBackOnlyForAChangedDocument)
{
    CSDMToAP session("printserver");
    Pushes pushes;
    session.SDMRegisterServerDataCallback(&Pushes::Record, &pushes);
    EXPECT_EQ(session.CallServerDataCallback(), kSDMOk) << "no set: no document to hand over";
    EXPECT_TRUE(pushes.texts.empty());
    session.SetSDMData(SetWithLocale(L"de"));
    // No MarkTextDirty is needed for the first document: a text that has not been written yet
    // counts as changed.
    EXPECT_EQ(session.CallServerDataCallback(), 5);
    ASSERT_EQ(pushes.texts.size(), 1u);
    EXPECT_EQ(pushes.texts[0].rfind(L"<?xml version=\"1.0\" encoding=\"UTF-16\"", 0), 0u);
    EXPECT_NE(pushes.texts[0].find(L"de"), std::wstring::npos);
    // The callback runs inside CallServerDataCallback on the caller's thread, not on a thread of
    // the session.
    EXPECT_EQ(pushes.threads[0], std::this_thread::get_id());

    EXPECT_EQ(session.CallServerDataCallback(), kSDMOk) << "clean text";
    // The dirty mark alone makes the session write the text again. The push is then held back
    // because the new text equals the one pushed before.
    Access::MarkTextDirty(session);
    EXPECT_EQ(session.CallServerDataCallback(), kSDMOk) << "same document";
    EXPECT_EQ(pushes.texts.size(), 1u);

    session.SetSDMData(SetWithLocale(L"fr"));
    Access::MarkTextDirty(session);
    EXPECT_EQ(session.CallServerDataCallback(), 5);
    ASSERT_EQ(pushes.texts.size(), 2u);
    EXPECT_NE(pushes.texts[1].find(L"fr"), std::wstring::npos);
}

TEST(ServerDataPush, APushedTextOutlivesARewriteBySlot2)
{
    CSDMToAP session("printserver");
    // Slot 2 answers with a document only in the connected state; the push in the test above
    // worked without it.
    Access::SetState(session, CSDMToAP::kStateConnected);
    Pushes pushes;
    session.SDMRegisterServerDataCallback(&Pushes::Record, &pushes);
    session.SetSDMData(SetWithLocale(L"de"));
    ASSERT_EQ(session.CallServerDataCallback(), 5);

    session.SetSDMData(SetWithLocale(L"fr"));
    Access::MarkTextDirty(session);
    int32_t code = -1;
    const std::wstring rewritten = TakeSlot2(session, code);
    EXPECT_EQ(code, kSDMOk);
    EXPECT_NE(rewritten.find(L"fr"), std::wstring::npos);
    // Reads through the pointer the callback was given, after slot 2 has written a new text. The
    // session must therefore keep the pushed text apart from the one it rewrites.
    EXPECT_EQ(std::wstring(pushes.pointers[0]), pushes.texts[0]) << "still the pushed text";
}

TEST(ServerDataSlot, CopiesACleanTextWithoutRewritingIt)
{
    CSDMToAP session("printserver");
    Access::SetState(session, CSDMToAP::kStateConnected);
    int32_t code = -1;
    EXPECT_EQ(TakeSlot2(session, code), L"");
    EXPECT_EQ(code, kSDMNoServerData) << "connected without a set";

    session.SetSDMData(SetWithLocale(L"de"));
    const std::wstring first = TakeSlot2(session, code);
    EXPECT_EQ(code, kSDMOk);
    EXPECT_NE(first.find(L"de"), std::wstring::npos);
    session.SetSDMData(SetWithLocale(L"fr")); // not marked dirty
    // The set already says "fr", yet the "de" text comes back: the dirty mark decides about a
    // rewrite, not the set itself. Whoever replaces a set has to mark the text.
    EXPECT_EQ(TakeSlot2(session, code), first);

    SDMFuncList table{};
    session.SDMFillFuncList(&table);
    EXPECT_EQ(table.sdmFuncPtrGetServerData(nullptr, nullptr), kSDMNullParameter);
    EXPECT_EQ(table.sdmFuncPtrGetServerData(&session, nullptr), kSDMNullParameter);
    // The set and its clean text are still there, so the empty answer shows that the state is
    // tested before any text is handed out.
    Access::SetState(session, CSDMToAP::kStateFailed);
    EXPECT_EQ(TakeSlot2(session, code), L"");
    EXPECT_EQ(code, kSDMConnectFailed);
}

// Refreshes replace the set on the polling thread while a loader thread reads slot 2 and this
// thread, standing in for the GUI thread, pushes after every post. Slot 2 takes a changed
// document as well, so the loader starts reading only after the first push.
TEST(ServerDataPush, RefreshesSlot2AndPushesRunTogether)
{
    PolledSession polled;
    Access::SetState(polled.session, CSDMToAP::kStateConnected);
    // A set is in place before the threads start, so each of the loader's reads can expect a text
    // that is not empty.
    polled.session.SetSDMData(SetWithLocale(L"0"));
    Pushes pushes;
    polled.session.SDMRegisterServerDataCallback(&Pushes::Record, &pushes);
    polled.refreshesLeft = 20;
    std::atomic<bool> done{false};
    std::atomic<bool> pushed{false};
    std::thread loader([&] {
        // Also ends on done, so that the join below returns even if no push ever happened.
        while (!pushed && !done)
            std::this_thread::yield();
        while (!done) {
            int32_t code = -1;
            EXPECT_FALSE(TakeSlot2(polled.session, code).empty());
            EXPECT_EQ(code, kSDMOk);
        }
    });
    polled.session.CreatePollingThread();
    int handled = 0;
    const bool ended = Eventually([&] {
        // One push attempt for each post, made on this thread. The callback therefore fills the
        // vectors here, and the loader learns of a push through the atomic flag without touching
        // them.
        while (handled < polled.posts) {
            ++handled;
            polled.session.CallServerDataCallback();
            pushed = !pushes.texts.empty();
        }
        return !polled.session.HasPollingThread();
    });
    // Set whether or not the polling ended in time. The check on that comes after the join, since
    // leaving the test with a running std::thread object would end the process.
    done = true;
    loader.join();
    EXPECT_TRUE(ended);
    // 20 refreshes that succeed and the 21st, whose failure ends the thread.
    EXPECT_EQ(polled.refreshes, 21);
    EXPECT_GE(pushes.texts.size(), 1u);
    for (std::size_t i = 0; i < pushes.texts.size(); ++i)
        EXPECT_EQ(pushes.texts[i].rfind(L"<?xml", 0), 0u);
}
