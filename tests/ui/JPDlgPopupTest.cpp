// The popup edit dialogs run for real over option-items.ppd: the chooser's close ends them with
// its code, keys held at activation wait for their release, Escape leaves the model alone, and
// a close from elsewhere keeps them polling. Keys are scripted (PolledInput).
#include "ModalTesting.h"
#include "Screenshot.h"
#include "ScriptedPopupInput.h"

#include "JPDlgPopup.h"
#include "JPDlgPopupSummary.h"
#include "JPUIListBox.h"
#include "JPUIPopup.h"

#include "CNListBox.h"
#include "JPResourceManager.h"

#include <wx/listctrl.h>

namespace {

const wchar_t* const MediaType = L"*MediaType";

// Fixture for the popup dialogs. RunModal runs the action a test gives it while the dialog is
// open, so the action has to end by causing a close, either with a held Escape or with a pick in
// the list.
class PopupDialog : public ScriptedInputTest
{
protected:
    // Opens the session and notes the simple-interface flag, so that a test can tell afterwards
    // whether a dialog changed it.
    long Open()
    {
        const long session = OpenOn("option-items.ppd", 1, 1);
        m_wasSimple = Config().m_bSimpleUI;
        return session;
    }
    // The dialog filled with the chooser of the media type, placed in the frame, loaded with
    // the model's value: the openers' order. The pointer rests on the chooser.
    void Fill(JPDlgPopup& dialog, long session)
    {
        wxPoint at = Frame().ClientToScreen(wxPoint(20, 20));
        dialog.CreateUI(session, MediaType);
        // The 20 is the height of the place the chooser opens over; the screenshot test passes the
        // height of a real table cell here.
        dialog.SetBestSize(at, 20);
        dialog.GetPopup()->InitUISetting(0);
        m_input.pointer = dialog.GetPopup()->GetScreenPosition() + wxPoint(2, 2);
    }
    // The keys held from now on.
    void Hold(std::set<int> keys) { m_input.keys = std::move(keys); }
    // Sends the activation directly to the dialog, so the moment at which held keys are noted does
    // not depend on the window manager giving it the focus.
    static void Activate(JPDlgPopup& dialog)
    {
        wxActivateEvent active(wxEVT_ACTIVATE, true, dialog.GetId());
        active.SetEventObject(&dialog);
        dialog.GetEventHandler()->ProcessEvent(active);
    }
    // The real poll runs a few times.
    void LetPoll(JPUIPopup& popup)
    {
        m_ticks = 0;
        // A handler bound later runs before the earlier ones, so the tick is counted first and
        // then goes on to the popup's own handler.
        popup.Bind(wxEVT_TIMER, &PopupDialog::CountTick, this);
        PumpUntil([this] { return m_ticks >= 3; });
        popup.Unbind(wxEVT_TIMER, &PopupDialog::CountTick, this);
    }
    void CountTick(wxTimerEvent& event)
    {
        ++m_ticks;
        // Without Skip the event would end here and the popup would stop reading the keys while it
        // is being counted.
        event.Skip();
    }

    bool m_wasSimple = false;
    int m_ticks = 0;
};

} // namespace

TEST_F(PopupDialog, AReturnHeldAtActivationWaitsForItsReleaseAndEscapeCancels)
{
    const long session = Open();
    JPDlgPopup dialog(&Frame());
    Fill(dialog, session);
    // Noted inside the action, because the dialog is no longer modal once RunModal has returned.
    bool stayed = false;
    const int code = RunModal(dialog, [&] {
        // Return has to be down before the activation; pressed afterwards it would be a fresh key
        // and not one held over from opening the dialog.
        Hold({WXK_RETURN});
        Activate(dialog);
        LetPoll(*dialog.GetPopup());
        stayed = dialog.IsModal();
        // The release gets polls of its own before Escape goes down, so the two key changes are
        // seen one after the other.
        Hold({});
        LetPoll(*dialog.GetPopup());
        Hold({WXK_ESCAPE});
    });
    EXPECT_TRUE(stayed) << "the Return held at activation closed the chooser";
    EXPECT_EQ(code, wxID_CANCEL);
    EXPECT_EQ(Config().m_bSimpleUI, m_wasSimple);
}

TEST_F(PopupDialog, EscapeAppliesNothingAndASummaryNobodyChangedNamesNoJob)
{
    const long session = Open();
    CStdStr<wchar_t> before;
    ASSERT_EQ(Model().GetControlCurrentSetting(MediaType, before), 0);
    JPDlgPopupSummary dialog(&Frame());
    Fill(dialog, session);
    const int code = RunModal(dialog, [&] {
        // Moves the selection away from the model's value, so that Escape has something to
        // discard; without this the comparison below would hold trivially.
        dialog.GetPopup()->SetUISelection(2);
        Hold({WXK_ESCAPE});
    });
    ASSERT_EQ(code, wxID_CANCEL);
    if (code == wxID_OK)
        dialog.GetPopup()->SetControlFromUI(); // what an opener does, and only on OK
    CStdStr<wchar_t> after;
    ASSERT_EQ(Model().GetControlCurrentSetting(MediaType, after), 0);
    EXPECT_EQ(after, before);
    // -1 is the job number of a summary in which nothing was changed.
    EXPECT_EQ(dialog.m_nJob, -1);
}

TEST_F(PopupDialog, OKWritesThePickedValueThroughTheOpener)
{
    const long session = Open();
    JPDlgPopup dialog(&Frame());
    Fill(dialog, session);
    const int code = RunModal(dialog, [&] {
        LetPoll(*dialog.GetPopup()); // the button is seen released
        auto* list = dynamic_cast<JPUIListBox*>(dialog.GetPopup()->GetEditor());
        ASSERT_NE(list, nullptr);
        // Selecting from code raises no wxEVT_LISTBOX in wxWidgets, so the event a click would
        // cause is built and sent by hand.
        list->SetUISelection(2L);
        wxCommandEvent pick(wxEVT_LISTBOX, list->GetListBox()->GetId());
        pick.SetEventObject(list->GetListBox());
        pick.SetInt(2);
        list->GetListBox()->GetEventHandler()->ProcessEvent(pick);
    });
    ASSERT_EQ(code, wxID_OK);
    // OK by itself only yields the return code; the value reaches the model through this call,
    // which is the opener's part.
    dialog.GetPopup()->SetControlFromUI();
    CStdStr<wchar_t> value;
    ASSERT_EQ(Model().GetControlCurrentSetting(MediaType, value), 0);
    EXPECT_EQ(value, L"Heavyweight");
}

TEST_F(PopupDialog, ACloseFromAnotherWindowKeepsTheDialogPolling)
{
    const long session = Open();
    JPDlgPopup dialog(&Frame());
    Fill(dialog, session);
    bool stayed = false;
    const int code = RunModal(dialog, [&] {
        // The event carries wxID_OK but names the frame as its source. Were the source ignored,
        // the dialog would end with OK instead of staying open.
        wxCommandEvent stray(wxEVT_COMMAND_DROPDOWN_CLOSED, wxID_OK);
        stray.SetEventObject(&Frame());
        dialog.GetEventHandler()->ProcessEvent(stray);
        PumpEvents();
        stayed = dialog.IsModal() && dialog.GetPopup()->IsPolling();
        // Escape is noticed by polling, so the cancel code also proves that the poll survived the
        // stray event.
        Hold({WXK_ESCAPE});
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(code, wxID_CANCEL);
}

TEST_F(PopupDialog, ScreenshotOfAChooserOpenOverACell)
{
    const long session = Open();
    auto* table =
        new wxListCtrl(Container(), wxID_ANY, wxPoint(0, 0), wxSize(420, 160), wxLC_REPORT);
    table->AppendColumn("Option", wxLIST_FORMAT_LEFT, 160);
    table->AppendColumn("Setting", wxLIST_FORMAT_LEFT, 220);
    for (const char* row : {"Media Type", "Page Size", "Duplex"})
        table->InsertItem(table->GetItemCount(), row);
    table->SetItem(0, 1, "Plain");
    PumpEvents();
    wxRect cell;
    ASSERT_TRUE(table->GetSubItemRect(0, 1, cell));
    // The cell's rectangle is in the table's client coordinates, while the dialog is placed on the
    // screen.
    wxPoint at = table->ClientToScreen(cell.GetTopLeft());
    JPDlgPopup dialog(&Frame());
    dialog.CreateUI(session, MediaType);
    dialog.SetBestSize(at, cell.GetHeight());
    dialog.GetPopup()->InitUISetting(0);
    // The pointer rests two pixels inside the cell's corner, where a user's click would have left
    // it.
    m_input.pointer = at + wxPoint(2, 2);
    bool saved = false;
    RunModal(dialog, [&] {
        PumpEvents();
        auto* list = dynamic_cast<JPUIListBox*>(dialog.GetPopup()->GetEditor());
        ASSERT_NE(list, nullptr);
        EXPECT_GE(list->GetListBox()->GetSize().x, dialog.GetClientSize().x - 1)
            << "the list fills the chooser, leaving no strip beside it";
        // The chooser can reach past the frame's edge, so the picture covers both rectangles.
        const wxRect area = Frame().GetScreenRect().Union(dialog.GetScreenRect());
        saved = SaveScreenshot(area, "popup-over-cell");
        Hold({WXK_ESCAPE});
    });
    EXPECT_TRUE(saved);
}
