// The filtered text field under real input: typed characters by filter, refused changes,
// Return, the length limit on paste, and the events its parent gets.
#include "EventPump.h"
#include "GuiTest.h"
#include "StringTables.h"
#include "UserInput.h"

#include "CNTextCtrl.h"

#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

namespace {

constexpr int FirstFieldId = 700;

class TextFields : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (IsSkipped())
            return;
        panel = new wxPanel(&Frame(), wxID_ANY, wxPoint(0, 0), Frame().GetClientSize());
        // The field's queued notices carry no object; its own text events carry the field. Each
        // field has an id of its own, so a notice a destroyed field queued is not counted.
        panel->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            if (event.GetId() != fieldId)
                return;
            if (event.GetEventObject() == nullptr)
                ++notices;
            else
                changes.push_back(event.GetString());
        });
        // Seen before the focused field handles the key, in the same dispatch.
        Frame().Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            ++keysPressed;
            event.Skip();
        });
    }

    CNTextCtrl* MakeField(unsigned filter, long style = 0)
    {
        ++fieldId;
        auto* field = new CNTextCtrl(panel, fieldId, wxPoint(10, 10), wxSize(200, -1), style);
        field->m_nFilter = filter;
        field->m_bMultiLine = (style & wxTE_MULTILINE) != 0;
        field->SetFocus();
        PumpEvents();
        return field;
    }

    // Types text of unshifted keys, one press a character, and returns once the field has
    // handled every press: the X server may deliver them later than any fixed wait.
    void Type(const char* text)
    {
        const int before = keysPressed;
        const int presses = static_cast<int>(strlen(text));
        wxUIActionSimulator simulator;
        simulator.Text(text);
        ASSERT_TRUE(PumpUntil([&] { return keysPressed - before >= presses; }))
            << "keys handled: " << keysPressed - before << " of " << presses;
    }

    // Pastes through the clipboard, as the user's Ctrl+V does.
    void Paste(CNTextCtrl& field, const wxString& text)
    {
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
        field.Paste();
        PumpEvents(std::chrono::milliseconds(100));
    }

    wxPanel* panel = nullptr;
    int fieldId = FirstFieldId;
    int notices = 0;
    int keysPressed = 0;
    std::vector<wxString> changes;
};

} // namespace

TEST_F(TextFields, NeverKeepsABlankUnderAFilter)
{
    struct Case
    {
        unsigned filter;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {FilterNone, "ab c", "ab c"},
        {FilterAlpha, "ab c1", "abc"},          // the blank and the digit are dropped
        {FilterAlphaNumeric, "a1 -b", "a1b"},
        {FilterNumeric, "1 2a", "12"},
        {FilterIncludeCharList, "ab c", "abc"}, // the blank goes in and is taken out again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CNTextCtrl* field = MakeField(c.filter);
        notices = 0;
        Type(c.typed);
        // Each key's notice is queued once the key is handled: the value is final after the last.
        EXPECT_TRUE(PumpUntil([&] { return notices == static_cast<int>(strlen(c.typed)); }))
            << "one queued notice per key, dropped or not: " << notices;
        EXPECT_EQ(field->GetValue(), c.shown);
        field->Destroy();
    }
}

TEST_F(TextFields, RefusesAPasteOverTheLengthLimitButNotItsLetters)
{
    CNTextCtrl* field = MakeField(FilterNumeric);
    field->SetMaxLength(5);
    Type("12");
    Paste(*field, "3456");
    EXPECT_EQ(field->GetValue(), "12") << "six characters are one too many";
    Paste(*field, "3a5");
    EXPECT_EQ(field->GetValue(), "123a5") << "exactly the limit, letters and all";
    Paste(*field, "6");
    EXPECT_EQ(field->GetValue(), "123a5");
    EXPECT_EQ(changes.back(), "123a5") << "the parent never saw a refused text";
}

TEST_F(TextFields, AFreshFieldRefusesAWrongTextFromTheProgram)
{
    CNTextCtrl* field = MakeField(FilterNumeric);
    field->SetValue("1 2");
    EXPECT_EQ(field->GetValue(), "");
    field->SetValue("12");
    EXPECT_EQ(field->GetValue(), "12");
}

TEST_F(TextFields, ReturnIsSwallowedInOneLineAndTypedInSeveral)
{
    struct Case
    {
        long style;
        const char* shown;
        int notices;
    };
    for (const Case& c : {Case{0, "ab", 2}, Case{wxTE_MULTILINE, "ab\n", 3}}) {
        SCOPED_TRACE(c.style == 0 ? "one line" : "several lines");
        CNTextCtrl* field = MakeField(FilterNone, c.style);
        notices = 0;
        Type("ab");
        PressKey(WXK_RETURN);
        EXPECT_EQ(field->GetValue(), c.shown);
        EXPECT_TRUE(field->m_bReturnPressed);
        PumpEvents();
        EXPECT_EQ(notices, c.notices);
        Type("c");
        EXPECT_FALSE(field->m_bReturnPressed);
        field->Destroy();
    }
}

TEST_F(TextFields, TellsTheParentOfTheLossOfFocusAndQueuesANotice)
{
    CNTextCtrl* field = MakeField(FilterNone);
    auto* other = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxPoint(10, 100));
    int lost = 0;
    panel->Bind(wxEVT_KILL_FOCUS, [&](wxFocusEvent& event) {
        if (event.GetEventObject() == field)
            ++lost;
    });
    notices = 0;
    other->SetFocus();
    PumpEvents();
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(notices, 1);
}

TEST_F(TextFields, ADigitListValidatorLetsThroughItsExtraCharacters)
{
    CNTextCtrl* field = MakeField(FilterNone);
    wxArrayString extra;
    extra.Add(",");
    extra.Add("-");
    CNTextCtrl::SetNumValidator(field, extra);
    Type("1,a-2 ");
    EXPECT_EQ(field->GetValue(), "1,-2");
}

TEST_F(TextFields, TheTipSaysHowManyCharactersAreAllowed)
{
    EXPECT_EQ(CNTextCtrl::GetCharAllowedTip(0), "0 chars allowed.");
    EXPECT_EQ(CNTextCtrl::GetCharAllowedTip(255), "255 chars allowed.");
    ScopedStringTable german(wxLANGUAGE_GERMAN);
    ASSERT_TRUE(german.IsLoaded());
    EXPECT_EQ(CNTextCtrl::GetCharAllowedTip(32), "32 Zeichen erlaubt.");
}
