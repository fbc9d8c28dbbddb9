// The drop-down chooser over option editors of several test devices: which change closes it,
// what a close refuses or puts back, the picture row, the booklet list, the unit keys, and the
// simple-UI flag. Keys and the button are scripted (PolledInput); polls are ticked by hand.
#include "MixedMediaJob.h"
#include "ModalTesting.h"
#include "ScriptedPopupInput.h"

#include "JPUIListBox.h"
#include "JPUIMixedMedia.h"
#include "JPUIPageRange.h"
#include "JPUIPopup.h"
#include "JPUIRadioButton.h"
#include "JPUIUnitSize.h"

#include "CNBitmapButton.h"
#include "CNListBox.h"
#include "CNTextCtrl.h"
#include "JPResourceManager.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"

#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

namespace {

// The fixture plays the timer and the input devices: tests set the scripted pointer, button and
// keys, tick a poll, and read the close codes the chooser posted to its owner.
class PopupChooser : public ScriptedInputTest
{
protected:
    // A chooser of the key in an owner that records its closes, shown, loaded and polling, the
    // button seen released once (so that the next command may close it).
    template <typename... Extra>
    JPUIPopup* Open(const std::string& fixture, JPUIScope scope, const wchar_t* key,
                    const Extra&... extra)
    {
        const long session = OpenOn(fixture, 1, scope);
        // Read before the chooser is built, since the chooser turns the simple-UI flag on for as
        // long as it is open.
        m_wasSimple = Config().m_bSimpleUI;
        m_owner = new wxPanel(&Frame());
        m_owner->SetSize(Frame().GetClientSize());
        // The close code travels as the event's id, wxID_OK or wxID_CANCEL, and is kept in order
        // of arrival.
        m_owner->Bind(wxEVT_COMMAND_DROPDOWN_CLOSED,
                      [this](wxCommandEvent& event) { m_closes.push_back(event.GetId()); });
        m_popup = new JPUIPopup(session, m_owner, key, extra...);
        m_popup->InitUISetting(0);
        // The pointer starts two pixels inside the chooser; PressOutside moves it away and back to
        // the same spot.
        m_input.pointer = m_popup->ClientToScreen(wxPoint(2, 2));
        PumpEvents();
        m_popup->StartPolling();
        // This poll sees the button released. Until then the chooser takes changes as part of the
        // click that opened it and does not close, as the second test shows.
        Tick();
        return m_popup;
    }
    // One poll, then the close codes it posted.
    std::vector<int> Tick()
    {
        wxTimerEvent tick(m_tickSource);
        m_popup->OnTimer(tick);
        return Closes();
    }
    std::vector<int> Closes()
    {
        // Closes are posted, so they arrive only when the queue is pumped. Swapping the list out
        // empties it, so a call returns just the closes since the last one.
        PumpEvents();
        std::vector<int> closes;
        closes.swap(m_closes);
        return closes;
    }
    // A command event of the editor's widget, as the toolkit hands it up.
    static void Send(wxWindow* widget, wxEventType type, int selection = 0)
    {
        wxCommandEvent event(type, widget->GetId());
        event.SetEventObject(widget);
        event.SetInt(selection);
        widget->GetEventHandler()->ProcessEvent(event);
    }
    // A press of the left button outside the chooser, then its release, each seen by a poll.
    std::vector<int> PressOutside()
    {
        m_input.pointer = m_popup->ClientToScreen(wxPoint(m_popup->GetSize().x + 40, 10));
        m_input.leftDown = true;
        std::vector<int> closes = Tick();
        m_input.leftDown = false;
        m_input.pointer = m_popup->ClientToScreen(wxPoint(2, 2));
        // A close at the press may have ended the polling already; then there is no second poll to
        // make for the release.
        if (m_popup->IsPolling()) {
            const std::vector<int> more = Tick();
            closes.insert(closes.end(), more.begin(), more.end());
        }
        return closes;
    }

    wxTimer m_tickSource; // never started: what a manual tick names as its timer
    wxPanel* m_owner = nullptr;
    JPUIPopup* m_popup = nullptr;
    std::vector<int> m_closes;
    bool m_wasSimple = false;
};

using Codes = std::vector<int>;

} // namespace

TEST_F(PopupChooser, AListPickClosesWithOKButTheArrowKeysDoNot)
{
    Open("option-items.ppd", 1, L"*MediaType");
    ASSERT_EQ(m_popup->GetEditor()->GetUIType(), 4) << "the simple UI's list for a pick list";
    EXPECT_TRUE(m_popup->IsMouseCancelable());
    CNListBox* list = dynamic_cast<JPUIListBox*>(m_popup->GetEditor())->GetListBox();
    // The same list event stands for a click or a key step. What tells them apart is the key state
    // the chooser reads, so the arrow is held down while the event is sent.
    for (wxKeyCode key : {WXK_DOWN, WXK_UP}) {
        m_input.keys = {key};
        Send(list, wxEVT_LISTBOX, 1);
        EXPECT_EQ(Closes(), Codes{}) << "stepping with key " << key;
    }
    m_input.keys.clear();
    Send(list, wxEVT_LISTBOX, 2);
    EXPECT_EQ(Closes(), (Codes{wxID_OK}));
    EXPECT_EQ(Config().m_bSimpleUI, m_wasSimple) << "the simple UI ends with the close";
}

TEST_F(PopupChooser, TheClickThatOpenedTheChooserClosesNothing)
{
    // Built without the fixture's Open, which would already run the poll that sees the button
    // released. Here no poll is ticked, so the pick is not followed by a close.
    const long session = OpenOn("option-items.ppd", 1, 1);
    auto* popup = new JPUIPopup(session, &Frame(), L"*MediaType");
    int closes = 0;
    Frame().Bind(wxEVT_COMMAND_DROPDOWN_CLOSED, [&](wxCommandEvent&) { ++closes; });
    popup->StartPolling(); // the button counts as down until a poll sees it released
    CNListBox* list = dynamic_cast<JPUIListBox*>(popup->GetEditor())->GetListBox();
    Send(list, wxEVT_LISTBOX, 1);
    PumpEvents();
    EXPECT_EQ(closes, 0);
}

TEST_F(PopupChooser, TypingNeverClosesATextEditorAndReturnDoesThroughThePoll)
{
    Open("value-controls.ppd", 1, L"*QnNotes31");
    auto* field = dynamic_cast<CNTextCtrl*>(m_popup->GetEditor()->GetUIHandle());
    ASSERT_NE(field, nullptr);
    // SetValue sends a text event, as typing does, and the chooser must stay open for it.
    field->SetValue("Proof");
    EXPECT_EQ(Closes(), Codes{});
    EXPECT_FALSE(m_popup->IsEndedByReturnKey());

    struct Case
    {
        bool fieldSawReturn;
        bool staysOpen;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.fieldSawReturn);
        // A close ends the polling, so the second pass has to start it anew.
        m_popup->StartPolling();
        // Both passes close with wxID_OK; they differ in who saw the Return key. If the field
        // noted it itself, the chooser does not report an end by Return; if only the poll saw it,
        // it does, once.
        field->m_bReturnPressed = c.fieldSawReturn;
        m_input.keys = {WXK_RETURN};
        EXPECT_EQ(Tick(), (Codes{wxID_OK}));
        m_input.keys.clear();
        EXPECT_EQ(m_popup->IsEndedByReturnKey(), c.staysOpen);
        EXPECT_FALSE(field->m_bReturnPressed) << "read and cleared";
        EXPECT_FALSE(m_popup->IsEndedByReturnKey()) << "answered once";
    }
}

TEST_F(PopupChooser, APageRangeClosesOnAClickOnlyWithAValidRange)
{
    Open("range-controls.ppd", 1, L"*QnPageRange");
    auto* range = dynamic_cast<JPUIPageRange*>(m_popup->GetEditor());
    ASSERT_NE(range, nullptr);
    wxRadioButton* pages = range->GetRangeRadioButton(JPUIPageRange::PagesRow);
    wxTextCtrl* text = range->GetRangeTextCtrl(JPUIPageRange::PagesRow);
    struct Case
    {
        const char* text;
        bool typed; // the text's own event, else a click on the row
        Codes closes;
    };
    // A click on the row closes only if the list is valid: 5-2 does not, 1-3 does. The same 1-3
    // arriving as the text's own event does not close, since typing may go on.
    const Case cases[] = {
        {"5-2", false, {}},
        {"1-3", true, {}},
        {"1-3", false, {wxID_OK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_popup->StartPolling();
        pages->SetValue(true);
        if (c.typed) {
            text->SetValue(c.text);
        } else {
            // ChangeValue sets the text without an event, so the click on the row is the one thing
            // the chooser hears.
            text->ChangeValue(c.text);
            Send(pages, wxEVT_RADIOBUTTON);
        }
        EXPECT_EQ(Closes(), c.closes);
    }
}

TEST_F(PopupChooser, EscapePutsBackALockClickedWhileOpen)
{
    const wchar_t* const key = L"*QnNotes1";
    Open("option-items.ppd", 5, key); // UI type 2: a lock indicator
    CNBitmapButton* lock = m_popup->GetEditor()->GetLockButton();
    ASSERT_NE(lock, nullptr);
    bool locked = true;
    Model().GetControlLocked(key, locked);
    ASSERT_FALSE(locked);
    // The lock reaches the model at once, so Escape cannot merely discard the editor; the earlier
    // state has to be written back.
    lock->ButtonClicked();
    Model().GetControlLocked(key, locked);
    ASSERT_TRUE(locked) << "the click locks at once";
    EXPECT_EQ(Closes(), Codes{}) << "a text editor stays open";
    m_input.keys = {WXK_ESCAPE};
    EXPECT_EQ(Tick(), (Codes{wxID_CANCEL}));
    Model().GetControlLocked(key, locked);
    EXPECT_FALSE(locked);
}

TEST_F(PopupChooser, EscapeRestoresTheMixedMediaOfTheOpening)
{
    Open("mixed-media-control.ppd", 1, L"*QnMMInUse");
    auto* editor = dynamic_cast<JPUIMixedMedia*>(m_popup->GetMixedMediaEditor());
    ASSERT_NE(editor, nullptr);
    QnMixedMediaInfo& feature = *editor->GetMixedMediaInfo();
    QnMixedMediaSettings& settings = feature.GetSettings();
    const std::size_t before = settings.GetSettingData(-1)->GetSettingList().size();
    // A page range is added directly through the editor's mixed media info to give Escape
    // something to undo: the list grows by one and must shrink back to its old size.
    ASSERT_GE(feature.AddPageSetting(MMSettingPageRange,
                                     PropertiesOf(settings, MMSettingPageRange, {}), L"2-3", false),
              0);
    ASSERT_EQ(settings.GetSettingData(-1)->GetSettingList().size(), before + 1);
    m_input.keys = {WXK_ESCAPE};
    EXPECT_EQ(Tick(), (Codes{wxID_CANCEL}));
    EXPECT_EQ(settings.GetSettingData(-1)->GetSettingList().size(), before);
    wxArrayString keys;
    m_popup->GetControlKeys(keys);
    EXPECT_NE(keys.Index("*QnMMInUse"), wxNOT_FOUND);
}

TEST_F(PopupChooser, APressOutsideWhileADialogIsUpClosesNothing)
{
    Open("option-items.ppd", 1, L"*MediaType");
    m_popup->GetEditor()->SetDialogOn(true);
    EXPECT_EQ(PressOutside(), Codes{});
    m_popup->CloseUp(wxID_OK);
    EXPECT_EQ(Closes(), Codes{}) << "refused while the dialog is up";
    m_popup->GetEditor()->SetDialogOn(false);
    EXPECT_TRUE(m_popup->IsPolling());
    // PressOutside polls twice, at the press and at the release. The first press after the dialog
    // is not counted, but its release is seen, so the second one closes with wxID_CANCEL.
    EXPECT_EQ(PressOutside(), Codes{}) << "a press held through the dialog counts after release";
    EXPECT_EQ(PressOutside(), (Codes{wxID_CANCEL})) << "a list cancels on a press outside";
}

TEST_F(PopupChooser, APressOutsideWhileTheMixedMediaEditorShowsADialogClosesNothing)
{
    Open("mixed-media-control.ppd", 1, L"*QnMMInUse");
    auto* editor = dynamic_cast<JPUIMixedMedia*>(m_popup->GetMixedMediaEditor());
    QnMixedMediaInfo& feature = *editor->GetMixedMediaInfo();
    // Mixed media forbidden by the stacker: a new definition asks about the conflict, and the
    // editor's constraint dialog is up while the script answers it.
    ASSERT_EQ(Model().SetControlSetting(L"*QnMMInUse", L"False"), 0);
    ASSERT_EQ(Model().SetControlSetting(L"*QnOutputBin", L"Stacker"), 0);
    ASSERT_GE(feature.AddPageSetting(MMSettingPageRange,
                                     PropertiesOf(feature.GetSettings(), MMSettingPageRange, {}),
                                     L"2-3", false),
              0);
    // Starts with a code in it, so that a callback that never ran fails the comparison with an
    // empty list.
    std::vector<int> whileShown = {-1};
    bool dialogOn = false;
    // The outside press is made from within the script, while the dialog is up. IsDialogOn is read
    // there too, because after the answer it would no longer describe that moment.
    m_dialogs.Then(ScriptedConstraintDialogs::Cancel, {}, [&] {
        dialogOn = m_popup->IsDialogOn();
        whileShown = PressOutside();
    });
    (void)editor->CheckConstraint(MMSettingPageRange);
    EXPECT_TRUE(dialogOn);
    EXPECT_EQ(whileShown, Codes{});
}

TEST_F(PopupChooser, OKWithAnInvalidValueKeepsTheChooserOpen)
{
    Open("range-controls.ppd", 1, L"*QnPageRange");
    auto* range = dynamic_cast<JPUIPageRange*>(m_popup->GetEditor());
    ASSERT_NE(range, nullptr);
    range->GetRangeRadioButton(JPUIPageRange::PagesRow)->SetValue(true);
    // Set without an event, so the refusal below comes from CloseUp itself, which validates the
    // editor before it closes with OK.
    range->GetRangeTextCtrl(JPUIPageRange::PagesRow)->ChangeValue("5-2");
    ShownMessage shown;
    wxTEST_DIALOG(m_popup->CloseUp(wxID_OK), ExpectMessage(shown));
    EXPECT_EQ(Closes(), Codes{});
    EXPECT_TRUE(m_popup->IsPolling());
    EXPECT_EQ(Config().m_bSimpleUI, true) << "still open";
}

TEST_F(PopupChooser, ThreePicturesGiveAGapOfTheirWidthAndSixAndAWiderGroup)
{
    const wxBitmap picture(30, 20);
    const std::vector<wxBitmap> pictures(3, picture);
    const long session = OpenOn("option-items.ppd", 1, 1);
    // A reference group built with a gap of 36, the picture width 30 plus 6. The chooser's group
    // has to space its buttons in the same way.
    auto* plain = new JPUIRadioButton(session, &Frame(), L"*MediaType", CStdStr<wchar_t>(),
                                      std::vector<CStdStr<wchar_t>>(3), 0, 36);
    // The sizer must lay the group out before its positions and width can be compared.
    plain->GetSizer()->SetSizeHints(plain);
    auto* popup = new JPUIPopup(session, &Frame(), L"*MediaType", pictures);
    auto* radios = dynamic_cast<JPUIRadioButton*>(popup->GetEditor());
    ASSERT_NE(radios, nullptr);
    EXPECT_EQ(radios->m_bitmaps.size(), 3u);
    std::vector<wxRadioButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        auto* button = dynamic_cast<wxRadioButton*>(radios->FindWindow(radios->GetUIId() + i));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->GetLabel().empty());
        buttons.push_back(button);
    }
    wxWindow* plainFirst = plain->FindWindow(plain->GetUIId());
    wxWindow* plainSecond = plain->FindWindow(plain->GetUIId() + 1);
    ASSERT_TRUE(plainFirst != nullptr && plainSecond != nullptr);
    EXPECT_EQ(buttons[1]->GetPosition().x - buttons[0]->GetPosition().x,
              plainSecond->GetPosition().x - plainFirst->GetPosition().x)
        << "the gap of a group given 36";
    // The group is wider than the reference by one picture, 30. The chooser then adds a border of
    // 4 on each side, which makes 8 in both directions.
    EXPECT_EQ(radios->GetSize().GetWidth(), plain->GetSize().GetWidth() + 30);
    EXPECT_EQ(popup->GetSize(), radios->GetSize() + wxSize(8, 8));
    EXPECT_EQ(radios->GetPosition(), wxPoint(4, 4));
}

TEST_F(PopupChooser, BookletMaker3OffersNoneBookletAndGangUpPrint)
{
    // The booklet key gets a list editor that answers for the key itself. The items are compared
    // by index, so their order counts as much as their text.
    Open("booklet-maker.ppd", 1, L"*QnRIPBooklet");
    auto* list = dynamic_cast<JPUIListBox*>(m_popup->GetEditor());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->HasKey("*QnRIPBooklet"));
    CNListBox* box = list->GetListBox();
    ASSERT_EQ(box->GetCount(), 3u);
    EXPECT_EQ(box->GetString(0), "None");
    EXPECT_EQ(box->GetString(1), "Booklet...");
    EXPECT_EQ(box->GetString(2), "Gang-up Print...");
}

TEST(PopupUnitKeys, BecomeTheirUnitsAndOtherKeysStay)
{
    std::vector<CStdStr<wchar_t>> keys = {L"Inches",  L"Points",    L"Millimeters",
                                          L"MMUnits", L"PointInch", L"Pica"};
    // The list is converted in place, with order and length kept. MMUnits becomes MM and PointInch
    // becomes Inch, while Millimeters and Pica pass through unchanged.
    JPUIPopup::ConvertUnitKeyList(keys);
    const std::vector<CStdStr<wchar_t>> expected = {L"Inch", L"Point", L"Millimeters",
                                                    L"MM",   L"Inch",  L"Pica"};
    EXPECT_EQ(keys, expected);
}

TEST_F(PopupChooser, AnOffsetFieldShowsTheJobsUnitMillimetresIncluded)
{
    struct Case
    {
        const wchar_t* unit;
        const wchar_t* shown;
    };
    for (const Case& c :
         {Case{L"Inches", L"Inch"}, Case{L"Millimeters", L"MM"}, Case{L"Points", L"Point"}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.unit)));
        const long session = OpenOn("image-shift.ppd", 1, 1);
        // The unit is set on the job before the chooser is created, so that InitUISetting(0) finds
        // it there.
        ASSERT_EQ(Model().SetJobControlSetting(0, KeyValue(L"*QnImageUnit", c.unit)), 0);
        auto* popup = new JPUIPopup(session, &Frame(), L"*QnImageBackY");
        ASSERT_TRUE(popup->IsImageShiftSizeControl());
        popup->InitUISetting(0);
        auto* field = dynamic_cast<JPUIUnitSize*>(popup->GetEditor());
        ASSERT_NE(field, nullptr);
        // Millimeters is shown as MM here, although ConvertUnitKeyList leaves that key alone.
        EXPECT_EQ(field->GetDisplayUnit(), c.shown);
        EXPECT_EQ(field->m_units, (std::vector<CStdStr<wchar_t>>{L"Inch", L"Point", L"MM"}))
            << "a key of neither inches nor points stands for millimetres";
        EXPECT_EQ(field->GetFormat(), L"%.02f");
        // The next pass opens a session of its own, so the chooser of this one is taken away
        // first.
        popup->Destroy();
    }
}
