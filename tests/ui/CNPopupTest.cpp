// The drop-down panel's poll: presses inside and outside, held keys and buttons, dialogs of the
// panel, the put-off close and the posted close event. Keys and the button are scripted
// (PolledInput), so that a key held down can be simulated; one test lets the real timer poll.
#include "EventPump.h"
#include "GuiTest.h"

#include "CNPopup.h"
#include "DateTimeTesting.h"
#include "JPResourceManager.h"
#include "PolledInput.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <chrono>
#include <set>
#include <vector>

namespace {

// A panel whose answers the test sets.
class TestPopup : public CNPopup
{
public:
    using CNPopup::CNPopup;
    bool IsDialogOn() const override { return dialogOn; }
    bool IsMouseCancelable() const override { return mouseCancels; }
    bool ShouldWait() const override { return waits; }
    // Read and cleared, as subclasses do.
    bool TakeEndedByReturn()
    {
        const bool ended = m_bEndedByReturn;
        m_bEndedByReturn = false;
        return ended;
    }
    bool MouseReleased() const { return m_bMouseReleased; }

    bool dialogOn = false;
    bool mouseCancels = true;
    bool waits = false;
};

class Popups : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        PolledInput::Install(&m_input);
        m_owner = new wxPanel(&Frame());
        m_owner->SetSize(Frame().GetClientSize());
        m_owner->Bind(wxEVT_COMMAND_DROPDOWN_CLOSED, [this](wxCommandEvent& event) {
            EXPECT_EQ(event.GetEventObject(), m_popup);
            EXPECT_EQ(event.GetInt(), 0);
            m_closes.push_back(event.GetId());
        });
        m_popup =
            new TestPopup(m_owner, wxID_ANY, wxPoint(50, 50), wxSize(120, 80), wxBORDER_SIMPLE);
        PumpEvents();
        m_popup->StartTimer();
        m_input.pointer = Outside();
    }

    void TearDown() override
    {
        PolledInput::Install(nullptr);
        GuiTest::TearDown();
    }

    wxPoint Inside() const { return m_popup->ClientToScreen(wxPoint(20, 20)); }
    wxPoint Outside() const { return m_popup->ClientToScreen(wxPoint(300, 200)); }

    // One poll, then what it posted.
    std::vector<int> Tick()
    {
        wxTimerEvent tick(m_tickSource);
        m_popup->OnTimer(tick);
        EXPECT_TRUE(m_closes.empty()) << "the close is posted, not sent";
        PumpEvents();
        std::vector<int> closes;
        closes.swap(m_closes);
        return closes;
    }

    // Releases everything and polls once, so that the next press counts.
    void ReleaseAll()
    {
        m_input.keys.clear();
        m_input.leftDown = false;
        EXPECT_TRUE(Tick().empty());
    }

    ScriptedInput m_input;
    wxTimer m_tickSource; // never started: what a manual tick names as its timer
    wxPanel* m_owner = nullptr;
    TestPopup* m_popup = nullptr;
    std::vector<int> m_closes;
};

using Codes = std::vector<int>;

} // namespace

TEST_F(Popups, ThePressThatOpenedThePanelCountsOnlyAfterARelease)
{
    m_input.leftDown = true; // still held from the press that opened it
    EXPECT_TRUE(Tick().empty());
    EXPECT_TRUE(Tick().empty());
    ReleaseAll();
    EXPECT_TRUE(m_popup->MouseReleased());
    m_input.leftDown = true;
    EXPECT_EQ(Tick(), Codes{CNPopup::CloseCancel});
    EXPECT_FALSE(m_popup->IsPolling());
}

TEST_F(Popups, APressInsideNeverCloses)
{
    ReleaseAll();
    m_input.pointer = Inside();
    for (int press = 0; press < 3; ++press) {
        m_input.leftDown = true;
        EXPECT_TRUE(Tick().empty());
        ReleaseAll();
    }
    EXPECT_TRUE(m_popup->IsPolling());
}

TEST_F(Popups, APressOutsideCancelsOrConfirmsAsThePanelSays)
{
    struct Case
    {
        bool mouseCancels;
        bool waits;
        int code;
    };
    const Case cases[] = {
        {true, false, CNPopup::CloseCancel},
        {false, false, CNPopup::CloseOk},
        {true, true, CNPopup::CloseCancel},
        {false, true, CNPopup::CloseOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mouseCancels << c.waits);
        m_popup->mouseCancels = c.mouseCancels;
        m_popup->waits = c.waits;
        m_popup->StartTimer();
        ReleaseAll();
        m_input.leftDown = true;
        if (c.waits) {
            EXPECT_TRUE(Tick().empty()); // put off to the next, long tick
            m_input.leftDown = false;
        }
        EXPECT_EQ(Tick(), Codes{c.code});
        EXPECT_FALSE(m_popup->TakeEndedByReturn());
        EXPECT_TRUE(Tick().empty()); // not polled after the close
    }
}

TEST_F(Popups, KeysCloseWithEscapeWinningOverReturn)
{
    struct Case
    {
        std::set<int> keys;
        int code;
        bool endedByReturn;
    };
    const Case cases[] = {
        {{WXK_ESCAPE}, CNPopup::CloseCancel, false},
        {{WXK_RETURN}, CNPopup::CloseOk, true},
        {{WXK_ESCAPE, WXK_RETURN}, CNPopup::CloseCancel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m_popup->StartTimer();
        ReleaseAll();
        m_input.keys = c.keys;
        EXPECT_EQ(Tick(), Codes{c.code});
        EXPECT_EQ(m_popup->TakeEndedByReturn(), c.endedByReturn);
    }
}

TEST_F(Popups, KeysHeldAtActivationOrUnderADialogCountOnlyAfterARelease)
{
    struct Case
    {
        int key;
        bool byDialog; // else held when the host dialog was activated
        int code;
    };
    const Case cases[] = {
        {WXK_RETURN, false, CNPopup::CloseOk},
        {WXK_ESCAPE, false, CNPopup::CloseCancel},
        {WXK_RETURN, true, CNPopup::CloseOk},
        {WXK_ESCAPE, true, CNPopup::CloseCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << c.byDialog);
        m_popup->StartTimer();
        ReleaseAll();
        m_input.keys = {c.key};
        if (c.byDialog) {
            m_popup->dialogOn = true;
            EXPECT_TRUE(Tick().empty());
            m_popup->dialogOn = false;
        } else {
            wxActivateEvent activated(wxEVT_ACTIVATE, true);
            m_popup->OnActivate(activated);
        }
        EXPECT_TRUE(Tick().empty()); // still held: ignored
        EXPECT_TRUE(Tick().empty());
        ReleaseAll();
        m_input.keys = {c.key};
        EXPECT_EQ(Tick(), Codes{c.code});
    }
}

TEST_F(Popups, TheRunningTimerPollsAndStopsAtTheClose)
{
    m_popup->StopTimer();
    m_popup->StopTimer(); // without a timer: nothing
    m_input.keys = {WXK_ESCAPE};
    m_popup->StartTimer();
    ASSERT_TRUE(PumpUntil([this] { return !m_closes.empty(); }));
    EXPECT_EQ(m_closes, Codes{CNPopup::CloseCancel});
    EXPECT_FALSE(m_popup->IsPolling());
    PumpEvents(std::chrono::milliseconds(200)); // three more periods: no second close
    EXPECT_EQ(m_closes.size(), 1u);
}

TEST_F(Popups, APutOffCloseComesAtTheNextLongTick)
{
    m_popup->waits = true;
    ReleaseAll();
    m_popup->StopTimer();
    m_popup->StartTimer();
    ReleaseAll();
    m_input.leftDown = true;
    EXPECT_EQ(m_popup->TickMs(), 60);
    EXPECT_TRUE(Tick().empty()); // the press: put off to the next, long tick
    EXPECT_EQ(m_popup->TickMs(), 400);
    m_input.leftDown = false;
    ASSERT_TRUE(PumpUntil([this] { return !m_closes.empty(); }));
    EXPECT_EQ(m_closes, Codes{CNPopup::CloseCancel});
}
