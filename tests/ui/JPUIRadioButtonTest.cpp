// The radio group: clicks write the model; selection by value and by text, with an ampersand in
// a label; no button for a value it lacks; buttons without labels; the gaps between buttons; the
// pictures painted beside picture buttons.
#include "ChoiceControls.h"

#include "JPUIRadioButton.h"

#include "Screenshot.h"

#include <wx/radiobut.h>

namespace {

class RadioGroup : public ChoiceControlTest
{
protected:
    static wxRadioButton& Button(const JPUIRadioButton& group, int index)
    {
        // The buttons have consecutive ids starting at the group's own, so button 2 is the group's
        // id plus 2. The index must name an existing button, because the result is dereferenced
        // without a check.
        return *static_cast<wxRadioButton*>(group.FindWindow(group.GetUIId() + index));
    }
    static wxString Selection(const JPUIRadioButton& group)
    {
        // The starting text shows whether GetUISelection wrote anything: a group with nothing
        // checked must set the text to empty, and leaving it alone would show up as "untouched".
        wxString text = "untouched";
        group.GetUISelection(text);
        return text;
    }
};

} // namespace

TEST_F(RadioGroup, ShowsAndWritesValuesByTheirDisplayNames)
{
    const long session = Open();
    auto* group = Add(new JPUIRadioButton(session, Container(), L"*QnFold", 0, 0));
    EXPECT_EQ(group->GetUIType(), 7);
    ASSERT_EQ(group->GetUIIdCount(), 3);
    // wxWidgets takes a single ampersand in a label as the mark of a shortcut letter, so the name
    // "Fold & Staple" needs a doubled one to be shown. GetLabel returns the label with both.
    EXPECT_EQ(Button(*group, 2).GetLabel(), "Fold && Staple");

    struct Case
    {
        CStdStr<wchar_t> value;
        long checked;
        const char* text;
    };
    const Case cases[] = {
        {L"FoldStaple", 2, "Fold & Staple"}, // the doubled ampersand compared as one
        {L"Half", 1, "Half Fold"},
        {L"Bogus", -1, ""},
        {GetUnknownSetting(), -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.value));
        // Each case starts from a checked first button, so the two cases that expect -1 prove that
        // an unmatched value clears the old selection.
        group->SetUISelection(0L);
        group->SetUISetting(c.value);
        EXPECT_EQ(group->GetUISelection(), c.checked);
        EXPECT_EQ(Selection(*group), c.text);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Button(*group, i).GetValue(), i == c.checked);
    }

    group->SetUISetting(L"None");
    ClickOn(Button(*group, 2));
    EXPECT_EQ(Current(L"*QnFold"), L"FoldStaple");
    // The group has positions 0 to 2. Position 5 also has to uncheck button 2, which the click
    // above left on.
    group->SetUISelection(5L);
    EXPECT_EQ(group->GetUISelection(), -1) << "a position outside the run checks nothing";
}

TEST_F(RadioGroup, ButtonsWithoutLabelsReportTheValueNameAtTheirPosition)
{
    const long session = Open();
    auto* group =
        Add(new JPUIRadioButton(session, Container(), L"*QnFold", {L"", L"", L""}, 0, 20));
    group->SetUISelection(1L);
    // The labels are empty, so the text can only come from the model's name for the value at
    // position 1.
    EXPECT_EQ(Selection(*group), "Half Fold");
    ClickOn(Button(*group, 2));
    EXPECT_EQ(Current(L"*QnFold"), L"FoldStaple");

    // Two labels make two buttons for a key with three values, so "FoldStaple" at position 2 has
    // no button here.
    auto* named = Add(new JPUIRadioButton(session, Container(), L"*QnFold", L"Folding",
                                          {L"Flat", L"Half Fold"}, 0, 0));
    // The qualified call runs UIBase's own version and bypasses an override in the derived class.
    EXPECT_EQ(named->UIBase::GetUIName(), "Folding");
    named->SetUISelection(0L);
    // The text comes from the value at position 0, not from the button's label "Flat".
    EXPECT_EQ(Selection(*named), "None") << "a label that is no value name";
    named->SetUISelection(wxString("Fold & Staple"));
    EXPECT_EQ(named->GetUISelection(), -1) << "a value name past the buttons checks none";
}

TEST_F(RadioGroup, PutsTheGapBetweenButtonsByDirection)
{
    const long session = Open();
    struct Case
    {
        int style;
        int spacing;
        int gap;
    };
    // The expected gap is the spacing plus 4 pixels in a column and plus 6 in a row: 5 gives 9 or
    // 11, and a spacing of 0 still leaves 4 in a column.
    const Case cases[] = {{JPStyleVerticalRadio, 5, 9}, {0, 5, 11}, {JPStyleVerticalRadio, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        auto* group =
            Add(new JPUIRadioButton(session, Container(), L"*QnFold", c.style, c.spacing));
        for (int i = 1; i < 3; ++i) {
            const wxRect before = Button(*group, i - 1).GetRect();
            const wxRect after = Button(*group, i).GetRect();
            if (c.style == JPStyleVerticalRadio) {
                // GetBottom is the last row inside the rectangle, so one more is subtracted to
                // count the free pixels. A button ending at row 19 and the next starting at row 24
                // leave 24 - 19 - 1 = 4.
                EXPECT_EQ(after.y - before.GetBottom() - 1, c.gap);
                EXPECT_EQ(after.x, before.x);
            } else {
                EXPECT_EQ(after.x - before.GetRight() - 1, c.gap);
                // Buttons in a row are compared by their middles, so their heights may differ.
                EXPECT_EQ(after.y + after.height / 2, before.y + before.height / 2);
            }
        }
    }
}

TEST_F(RadioGroup, PaintsOnlyThePicturesWhoseButtonsExist)
{
    const long session = Open();
    constexpr int Side = 16;
    auto* group = new JPUIRadioButton(session, Container(), L"*QnFold", {L"", L""}, 0, Side + 6);
    // There is one picture more than there are buttons, so the green one must find no place to be
    // painted.
    group->m_bitmaps = {FilledPicture(*wxRED, Side), FilledPicture(*wxBLUE, Side),
                        FilledPicture(*wxGREEN, Side)};
    Add(group);
    group->Refresh();
    // Refresh only marks the window for repainting. The events have to run before the capture, or
    // the picture would not be on the screen yet.
    PumpEvents(std::chrono::milliseconds(100));

    // The captured image starts at the group's top left corner, so the button rectangles, which
    // are relative to the group, can be used as pixel positions in it.
    const wxRect area = group->GetScreenRect();
    const wxImage shown = CaptureScreen(area);
    ASSERT_TRUE(shown.IsOk());
    const wxColour expected[] = {*wxRED, *wxBLUE};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const wxRect button = Button(*group, i).GetRect();
        // The picture starts 4 pixels after the button and is centred on its height. For a button
        // whose last column is 19 the centre lies at 19 + 1 + 4 + 8 = 32.
        const wxPoint centre(button.GetRight() + 1 + 4 + Side / 2, button.y + button.height / 2);
        EXPECT_EQ(wxColour(shown.GetRed(centre.x, centre.y), shown.GetGreen(centre.x, centre.y),
                           shown.GetBlue(centre.x, centre.y)),
                  expected[i]);
    }
}

TEST_F(RadioGroup, GrowsButtonsToTheirPicturesSoNoPictureReachesPastTheItem)
{
    const long session = Open();
    constexpr int Side = 40;
    auto* group = new JPUIRadioButton(session, Container(), L"*QnFold", {L"", L""}, 0, Side + 6);
    group->m_bitmaps = {FilledPicture(*wxRED, Side), FilledPicture(*wxBLUE, Side)};
    Add(group);
    group->Refresh();
    PumpEvents(std::chrono::milliseconds(100));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const wxRect button = Button(*group, i).GetRect();
        // The picture is centred on the button. On a button 20 high at y = 0 a picture of 40 would
        // start at (20 - 40) / 2 = -10 and be cut off, while a button grown to 40 puts it at 0.
        const int top = button.y + (button.height - Side) / 2;
        EXPECT_GE(top, 0);
        EXPECT_LE(top + Side, group->GetSize().GetHeight());
    }
}
