// A field of the time entry: stepping with wrap-around or stops, keys acting on repeat and on
// release, validation against the limits, the AM/PM list field, and focus and text events.
#include "EventPump.h"
#include "GuiTest.h"

#include "CNTimeTextCtrl.h"

#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

namespace {

// Exercises one field of the time entry with key events built by hand, so no real keyboard timing
// is involved. MakeField puts a digit field with given limits on a new panel that counts the text
// events reaching it. Key delivers one event and tells whether the field let it go on, and Press
// combines such events into a whole keystroke. The first key-down is only recorded, while each
// repeat and the release make a step, so Press with n repeats steps n + 1 times. Texts set through
// ChangeValue send no event and leave the count alone.
class TimeFields : public GuiTest
{
protected:
    CNTimeTextCtrl* MakeField(int min, int max)
    {
        // Each call replaces m_panel, so a test that binds handlers to the panel must do so after
        // making its field.
        m_panel = new wxPanel(&Frame());
        m_panel->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ++m_texts; });
        auto* field =
            new CNTimeTextCtrl(m_panel, wxID_ANY, wxPoint(10, 10), wxSize(60, -1), wxNO_BORDER);
        wxArrayString digits;
        for (char d = '0'; d <= '9'; ++d)
            digits.push_back(wxString(d));
        field->SetValidator(digits, /*listMode=*/false);
        // The limits are written after SetValidator, which can set m_nMax itself, as the list
        // field shows.
        field->m_nMin = min;
        field->m_nMax = max;
        return field;
    }

    // A key event as the toolkit hands it to the field; whether the field let it go on.
    static bool Key(CNTimeTextCtrl& field, wxEventType type, int keyCode)
    {
        wxKeyEvent key(type);
        key.m_keyCode = keyCode;
        key.SetEventObject(&field);
        // Handled before the call returns, so the field's value can be checked without pumping
        // events.
        field.GetEventHandler()->ProcessEvent(key);
        return key.GetSkipped();
    }

    static void Press(CNTimeTextCtrl& field, int keyCode, int repeats = 0)
    {
        // Runs once even with no repeats, since the release needs a key-down before it.
        for (int i = 0; i <= repeats; ++i)
            Key(field, wxEVT_KEY_DOWN, keyCode);
        Key(field, wxEVT_KEY_UP, keyCode);
    }

    wxPanel* m_panel = nullptr;
    int m_texts = 0;
};

} // namespace

TEST_F(TimeFields, StepsWithWrapAroundOrStopsAtTheLimits)
{
    struct Case
    {
        const char* text;
        int key;
        bool wraps;
        const char* result;
    };
    // An empty field counts as 0, so one step up gives 01. Without wrapping, a step at a limit
    // leaves the text as it was.
    const Case cases[] = {
        {"59", WXK_UP, true, "00"},    {"00", WXK_DOWN, true, "59"}, {"59", WXK_UP, false, "59"},
        {"00", WXK_DOWN, false, "00"}, {"07", WXK_UP, true, "08"},   {"", WXK_UP, true, "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.key << " " << c.wraps);
        CNTimeTextCtrl* field = MakeField(0, 59);
        field->m_bWrap = c.wraps;
        field->ChangeValue(c.text);
        Press(*field, c.key);
        EXPECT_EQ(field->GetValue(), c.result);
    }
}

TEST_F(TimeFields, AKeyStepsOnEachRepeatAndOnceOnRelease)
{
    CNTimeTextCtrl* field = MakeField(0, 59);
    field->ChangeValue("10");
    Key(*field, wxEVT_KEY_DOWN, WXK_UP); // only recorded
    EXPECT_EQ(field->GetValue(), "10");
    Key(*field, wxEVT_KEY_DOWN, WXK_UP); // repeats
    Key(*field, wxEVT_KEY_DOWN, WXK_UP);
    EXPECT_EQ(field->GetValue(), "12");
    Key(*field, wxEVT_KEY_UP, WXK_UP);
    EXPECT_EQ(field->GetValue(), "13");
    EXPECT_EQ(m_texts, 3); // one text event a step
    // Three key-downs make two steps and the release a third: 13 - 3 = 10.
    Press(*field, WXK_DOWN, /*repeats=*/2);
    EXPECT_EQ(field->GetValue(), "10");
}

TEST_F(TimeFields, ValidationGivesTheNearerLimitForAnEmptyOrOutsideValue)
{
    struct Case
    {
        const char* text;
        bool valid;
        // What ValidateSetting hands back: the number itself when valid, otherwise the limit to
        // use instead, as with 75 giving 59. Empty text gives the lower limit.
        long value;
    };
    const Case cases[] = {{"", false, 0}, {"75", false, 59}, {"7", true, 7}, {"59", true, 59}};
    CNTimeTextCtrl* field = MakeField(0, 59);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        field->ChangeValue(c.text);
        long value = -1;
        EXPECT_EQ(field->ValidateSetting(value), c.valid);
        EXPECT_EQ(value, c.value);
    }
    // A lower limit above zero shows that the replacement comes from m_nMin and is not simply 0.
    field->m_nMin = 1;
    field->m_nMax = 12;
    field->ChangeValue("0");
    long value = -1;
    EXPECT_FALSE(field->ValidateSetting(value));
    EXPECT_EQ(value, 1);
}

TEST_F(TimeFields, AListFieldStepsThroughItsTextsAndTakesNoTyping)
{
    CNTimeTextCtrl* field = MakeField(0, 0);
    // The temporary vector lives until the end of this statement, and wxArrayString copies its
    // strings, so nothing dangles afterwards.
    field->SetValidator(wxArrayString{2, std::vector<wxString>{"AM", "PM"}.data()},
                        /*listMode=*/true);
    // In list mode the value is an index, so two texts give a maximum of 1 in place of the 0
    // passed to MakeField.
    EXPECT_EQ(field->m_nMax, 1);
    field->SetCurrentValue(1);
    EXPECT_EQ(field->GetValue(), "PM");
    // PM is the last index, so the step wraps round to AM; m_bWrap was not touched, which makes
    // wrapping the default.
    Press(*field, WXK_UP);
    EXPECT_EQ(field->GetValue(), "AM");
    EXPECT_EQ(field->GetCurrentValue(), 0);
    // False means that the field kept the key to itself, so the letter never becomes text.
    EXPECT_FALSE(Key(*field, wxEVT_KEY_DOWN, 'x'));
    field->ChangeValue("XM");
    // One past the last index stands for no match. In the other direction, an index outside the
    // list empties the field.
    EXPECT_EQ(field->GetCurrentValue(), 2); // none of the texts
    field->SetCurrentValue(5);
    EXPECT_EQ(field->GetValue(), "");

    CNTimeTextCtrl* digits = MakeField(0, 59);
    EXPECT_TRUE(Key(*digits, wxEVT_KEY_DOWN, '5')); // a number field lets typing through
}

TEST_F(TimeFields, FocusEventsReachTheParentWithTheFieldAsObject)
{
    CNTimeTextCtrl* field = MakeField(0, 59);
    std::vector<wxObject*> objects;
    // wxWidgets does not pass focus events up to parents by itself, so the panel sees these only
    // because the field forwards them.
    m_panel->Bind(wxEVT_SET_FOCUS,
                  [&](wxFocusEvent& event) { objects.push_back(event.GetEventObject()); });
    m_panel->Bind(wxEVT_KILL_FOCUS,
                  [&](wxFocusEvent& event) { objects.push_back(event.GetEventObject()); });
    auto* other = new wxTextCtrl(m_panel, wxID_ANY, "", wxPoint(10, 60));
    field->SetFocus();
    PumpEvents();
    other->SetFocus();
    PumpEvents();
    // One event for gaining and one for losing the focus. The plain text control adds none, as its
    // focus events stay with it.
    EXPECT_EQ(objects, (std::vector<wxObject*>{field, field}));
}
