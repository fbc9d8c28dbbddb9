// The time entry: its 12- and 24-hour forms by the window's language, reading and writing the
// time, the check of the field that loses the focus, the spin button stepping the focused
// field, and the fields' widths and colons.
#include "EventPump.h"
#include "GuiTest.h"
#include "ModalTesting.h"

#include "CNTime.h"
#include "CNTimeCtrl.h"
#include "CNTimeTextCtrl.h"
#include "DateTimeTesting.h"
#include "StringTables.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks the time entry at two levels: CNTime with its spin button, and the CNTimeCtrl inside it
// that holds the hour, minute, second and optional AM/PM fields. Texts are mostly put straight
// into the fields with ChangeValue, which sends no text event, and results are read back through
// GetTime, ValidateSetting or the fields' own texts. m_pFocus names the field that gets checked or
// stepped, so tests set it by hand in place of moving the real focus. Where the locale matters, a
// ScopedLocale must stay alive for the whole check.
class TimeEntries : public GuiTest
{
protected:
    CNTime* Make(bool twelveHour)
    {
        auto* time = new CNTime(&Frame(), wxID_ANY, twelveHour, wxPoint(10, 10), wxSize(-1, -1));
        PumpEvents();
        return time;
    }
};

} // namespace

TEST_F(TimeEntries, TheWindowsLanguageDecidesTheTwelveHourForm)
{
    struct Case
    {
        wxLanguage language;
        const char* locale; // of the process, which the form does not follow
        // What the caller asks for. The German case shows that the request can be overruled: it
        // gets no AM/PM field and hours up to 23.
        bool twelveHour;
        bool hasAmPm;
        int maxHour;
    };
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH_US, "de_DE.UTF-8", true, true, 12},
        {wxLANGUAGE_ENGLISH_US, "de_DE.UTF-8", false, false, 23},
        {wxLANGUAGE_GERMAN, "en_US.UTF-8", true, false, 23}, // no AM/PM texts
        {wxLANGUAGE_JAPANESE, "en_US.UTF-8", true, true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.twelveHour);
        // In each case the process locale belongs to another language than the window, so a form
        // taken from the locale would fail.
        const ScopedLocale locale(LC_TIME, c.locale);
        ASSERT_TRUE(locale.IsSet());
        // Holds the string table for one pass of the loop and drops it at the end, so that no
        // language carries over into the next case. US English runs without a table.
        std::optional<ScopedStringTable> table;
        if (c.language != wxLANGUAGE_ENGLISH_US)
            table.emplace(c.language, TableSource::Shipped);
        CNTime* time = Make(c.twelveHour);
        EXPECT_EQ(time->m_pTimeCtrl->m_pAmPm != nullptr, c.hasAmPm);
        EXPECT_EQ(time->m_pTimeCtrl->m_pHour->m_nMax, c.maxHour);
        // The spin button stands right of the fields and rests at 3.
        EXPECT_GT(time->m_pSpinButton->GetPosition().x, time->m_pTimeCtrl->GetRect().GetRight());
        EXPECT_EQ(time->m_pSpinButton->GetValue(), 3);
        // GetRight is the last column inside the button, so one more gives a width that ends flush
        // with it.
        EXPECT_EQ(time->GetSize().GetWidth(), time->m_pSpinButton->GetRect().GetRight() + 1);
    }
}

TEST_F(TimeEntries, MapsTheTwelveHourClockAndRoundTripsHalfPastMidnight)
{
    const ScopedLocale locale(LC_TIME, "en_US.UTF-8");
    ASSERT_TRUE(locale.IsSet());
    CNTime* time = Make(true);
    struct Case
    {
        const char* hour;
        const char* ampm;
        int result;
    };
    // Twelve is the odd hour: 12 AM is 0 and 12 PM stays 12, while 1 PM becomes 1 + 12 = 13.
    // One-digit hours carry a leading blank, which reading has to accept.
    const Case cases[] = {{"12", "AM", 0}, {"12", "PM", 12}, {" 1", "PM", 13}, {" 5", "AM", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << c.ampm);
        time->m_pTimeCtrl->m_pHour->ChangeValue(c.hour);
        time->m_pTimeCtrl->m_pMinute->ChangeValue("00");
        time->m_pTimeCtrl->m_pSecond->ChangeValue("00");
        time->m_pTimeCtrl->m_pAmPm->ChangeValue(c.ampm);
        // -1 is no valid hour, minute or second, so a value GetTime failed to write would show.
        int hour = -1;
        int minute = -1;
        int second = -1;
        ASSERT_TRUE(time->GetTime(hour, minute, second));
        EXPECT_EQ(hour, c.result);
    }
    // 00:30 must appear as 12 in the hour field and come back as 0, not 12.
    time->SetTime(wxDateTime(0, 30, 0));
    EXPECT_EQ(time->m_pTimeCtrl->m_pHour->GetValue(), "12");
    int hour = -1;
    int minute = -1;
    int second = -1;
    ASSERT_TRUE(time->GetTime(hour, minute, second));
    EXPECT_EQ(hour, 0);
    EXPECT_EQ(minute, 30);
    // Beyond the twelve-hour limit GetTime reports failure instead of converting.
    time->m_pTimeCtrl->m_pHour->ChangeValue("13");
    EXPECT_FALSE(time->GetTime(hour, minute, second));
}

TEST_F(TimeEntries, AFieldLosingTheFocusIsCheckedAndRewritten)
{
    const ScopedLocale locale(LC_TIME, "en_US.UTF-8");
    ASSERT_TRUE(locale.IsSet());
    CNTime* time = Make(true);
    CNTimeCtrl& fields = *time->m_pTimeCtrl;
    struct Case
    {
        CNTimeTextCtrl* field;
        const char* typed;
        bool valid;
        const char* shown;
        const char* range; // in the error message
    };
    // Valid entries are padded to two places, minutes with a zero (7 becomes 07) and hours with a
    // blank. Rejected ones are replaced by the nearer limit, written without padding: 75 becomes
    // 59, an empty second 0, and hour 0 becomes 1 because the twelve-hour range starts there.
    const Case cases[] = {
        {fields.m_pMinute, "75", false, "59", "0 and 59"},
        {fields.m_pMinute, "7", true, "07", ""},
        {fields.m_pSecond, "", false, "0", "0 and 59"},
        {fields.m_pHour, "0", false, "1", "1 and 12"},
        {fields.m_pHour, "5", true, " 5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed);
        // ValidateSetting checks the field named here, so no real focus change is needed.
        fields.m_pFocus = c.field;
        c.field->ChangeValue(c.typed);
        ShownMessage shown;
        bool valid = true;
        // Only a rejected entry opens a message box. wxTEST_DIALOG answers it, since a modal box
        // would otherwise block the test, and it reports a failure if none appears.
        if (c.valid) {
            valid = fields.ValidateSetting();
        } else {
            wxTEST_DIALOG(valid = fields.ValidateSetting(), ExpectMessage(shown));
            EXPECT_NE(shown.message.Find(c.range), wxNOT_FOUND) << shown.message;
            EXPECT_TRUE(shown.caption.StartsWith("Error: Time:")) << shown.caption;
        }
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(c.field->GetValue(), c.shown);
    }
}

TEST_F(TimeEntries, TheSpinButtonStepsTheFocusedFieldAndReturnsToRest)
{
    CNTime* time = Make(false);
    CNTimeCtrl& fields = *time->m_pTimeCtrl;
    fields.m_pMinute->ChangeValue("58");
    fields.m_pFocus = fields.m_pMinute;
    // Starting at 58, three steps up give 59, then wrap to 00, then 01.
    for (const char* expected : {"59", "00", "01"}) {
        // Setting the value from code sends no spin event, so SpinUp is called directly. It has to
        // put the button back to 3, which leaves room for the next click in either direction.
        time->m_pSpinButton->SetValue(4); // where a click on the up arrow leaves it
        time->SpinUp();
        EXPECT_EQ(fields.m_pMinute->GetValue(), expected);
        EXPECT_EQ(time->m_pSpinButton->GetValue(), 3);
    }
    time->m_pSpinButton->SetValue(2);
    time->SpinDown();
    EXPECT_EQ(fields.m_pMinute->GetValue(), "00");
    EXPECT_EQ(time->m_pSpinButton->GetValue(), 3);
}

TEST_F(TimeEntries, FocusMovingToTheSpinButtonSendsAForwardStepToTheItem)
{
    CNTime* time = Make(false);
    CNTimeCtrl& fields = *time->m_pTimeCtrl;
    std::vector<int> flags;
    std::vector<wxObject*> objects;
    // The handler does not skip the event, so navigation ends here and the focus is not moved on.
    time->Bind(wxEVT_NAVIGATION_KEY, [&](wxNavigationKeyEvent& event) {
        // Packs both properties into one number, 1 for forward and 4 for Tab, so the 5 expected
        // below means a forward step by Tab.
        flags.push_back(static_cast<int>(event.GetDirection()) | (event.IsFromTab() ? 4 : 0));
        objects.push_back(event.GetEventObject());
    });
    fields.m_pFocus = fields.m_pSecond;
    fields.m_pSecond->ChangeValue("9");
    // Built by hand: for a focus loss, the window is the one receiving the focus and the object
    // the one losing it.
    wxFocusEvent lost(wxEVT_KILL_FOCUS);
    lost.SetWindow(time->m_pSpinButton);
    lost.SetEventObject(fields.m_pSecond);
    fields.GetEventHandler()->ProcessEvent(lost);
    // The padded 9 shows that leaving for the spin button still checks and rewrites the field.
    EXPECT_EQ(fields.m_pSecond->GetValue(), "09");
    EXPECT_EQ(flags, std::vector<int>{5});
    EXPECT_EQ(objects, std::vector<wxObject*>{time->m_pSpinButton});
    // Not skipped means that the entry dealt with the focus loss itself.
    EXPECT_FALSE(lost.GetSkipped());
}

TEST_F(TimeEntries, FieldsShowTheirLongestTextWholeAndTheColonsStandCentred)
{
    const ScopedLocale locale(LC_TIME, "en_US.UTF-8");
    ASSERT_TRUE(locale.IsSet());
    for (bool twelveHour : {false, true}) {
        SCOPED_TRACE(twelveHour);
        CNTimeCtrl& fields = *Make(twelveHour)->m_pTimeCtrl;
        // What a field must show whole, measured in its own font; GTK's entry pads the text.
        const auto needs = [](CNTimeTextCtrl& field, const std::vector<wxString>& texts) {
            wxClientDC dc(&field);
            dc.SetFont(field.GetFont());
            int text = 0;
            for (const wxString& shown : texts)
                text = std::max(text, dc.GetTextExtent(shown).GetWidth());
            // Adds the control's own borders and padding to the bare text width.
            return field.GetSizeFromTextSize(text).GetWidth();
        };
        for (CNTimeTextCtrl* field : {fields.m_pHour, fields.m_pMinute, fields.m_pSecond})
            EXPECT_GE(field->GetSize().GetWidth(), needs(*field, {"99"}));
        if (twelveHour) {
            ASSERT_NE(fields.m_pAmPm, nullptr);
            EXPECT_GE(fields.m_pAmPm->GetSize().GetWidth(), needs(*fields.m_pAmPm, {"AM", "PM"}));
            // The container must reach past its last field, or AM/PM would be cut off.
            EXPECT_GE(fields.GetSize().GetWidth(), fields.m_pAmPm->GetRect().GetRight() + 1);
        }
        const wxRect hour = fields.m_pHour->GetRect();
        for (wxStaticText* colon : {fields.m_pColon1, fields.m_pColon2}) {
            const wxRect rect = colon->GetRect();
            const int above = rect.GetTop() - hour.GetTop();
            const int below = hour.GetBottom() - rect.GetBottom();
            // One pixel of difference is allowed because the spare height may be odd: a 16-pixel
            // colon on a 25-pixel field leaves 9, split 4 and 5.
            EXPECT_LE(std::abs(above - below), 1)
                << "colon " << rect.GetTop() << "+" << rect.GetHeight() << " on field "
                << hour.GetTop() << "+" << hour.GetHeight();
        }
    }
}
