// The bitmap-buttons control: a click puts its button down and writes the model once, also on
// the button already down; selections by position and by value; the pictures of disabled
// buttons; tooltips.
#include "ChoiceControls.h"

#include "JPUIBitmapButtons.h"

#include "CNBitmapButton.h"

#include <wx/tooltip.h>

namespace {

// Each test opens a session first, then adds a row of buttons to the fixture's container. Besides
// the shown state, the tests read the recorded writes and the container's updates.
class BitmapButtonsControl : public ChoiceControlTest
{
protected:
    // Buttons of 24 x 24 pictures for the keys.
    WriteRecording<JPUIBitmapButtons>* AddButtons(long session,
                                                  const std::vector<CStdStr<wchar_t>>& keys)
    {
        // The recording wrapper keeps every value the control writes in m_written, so a test can
        // count writes and not just look at the final model value.
        auto* control =
            new WriteRecording<JPUIBitmapButtons>(session, Container(), L"*QnFold", L"Fold", 0);
        std::vector<wxBitmap> pictures;
        // One picture per key, in the same order. The red part is 40 * i, so three keys get 0, 40
        // and 80 and no two buttons share a picture.
        for (std::size_t i = 0; i < keys.size(); ++i)
            pictures.push_back(FilledPicture(wxColour(40 * i, 0, 200), 24));
        control->CreateButtons(keys, pictures);
        return Add(control);
    }
    // Reads the checked flag of each button in row order, so one comparison proves both which
    // button is down and that the others are up.
    static std::vector<bool> Down(const JPUIBitmapButtons& control)
    {
        std::vector<bool> down;
        for (const CNBitmapButton* button : control.GetButtons())
            down.push_back(button->m_bChecked);
        return down;
    }
};

const std::vector<CStdStr<wchar_t>> FoldKeys = {L"None", L"Half", L"FoldStaple"};

} // namespace

TEST_F(BitmapButtonsControl, AClickWritesTheModelOnceAlsoOnTheButtonAlreadyDown)
{
    const long session = Open();
    auto* control = AddButtons(session, FoldKeys);
    EXPECT_EQ(control->GetUIType(), 23);
    // The first button is down before any click.
    EXPECT_EQ(Down(*control), (std::vector<bool>{true, false, false}));

    CNBitmapButton& half = *control->GetButtons()[1];
    ClickOn(half);
    EXPECT_EQ(Current(L"*QnFold"), L"Half");
    EXPECT_EQ(Down(*control), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(control->m_written, (std::vector<CStdStr<wchar_t>>{L"Half"}));
    EXPECT_EQ(Container()->m_updates.size(), 1u);

    // The button is already down, so its state cannot show that this click arrived; only the write
    // and update counts, going from 1 to 2, can.
    ClickOn(half);
    EXPECT_EQ(Down(*control), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(control->m_written.size(), 2u) << "the click on the button down is sent on";
    EXPECT_EQ(Container()->m_updates.size(), 2u);
    EXPECT_EQ(half.GetShownBitmap().IsSameAs(half.m_bmpPressed), true);
}

TEST_F(BitmapButtonsControl, ReleasesEveryButtonForNoPositionOrAValueItLacks)
{
    // Only two buttons are made. Position 2 is therefore the first one past the row, and
    // FoldStaple is a key that this row does not carry.
    const long session = Open();
    auto* control = AddButtons(session, {L"None", L"Half"});
    const std::vector<bool> none{false, false};
    struct Case
    {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"position -1", [&] { control->SetUISelection(-1L); }},
        {"position past the row", [&] { control->SetUISelection(2L); }},
        {"a value no button has", [&] { control->SetUISetting(L"FoldStaple"); }},
        {"no such value", [&] { control->SetUISetting(L"Bogus"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts button 1 down before each case, so an empty row afterwards is the work of the case
        // and not left over from the one before.
        control->SetUISelection(1L);
        c.act();
        EXPECT_EQ(Down(*control), none);
        EXPECT_EQ(control->GetUISelection(), -1);
        // The starting text shows that the call really writes an empty string when nothing is
        // down, rather than leaving its argument alone.
        wxString text = "untouched";
        control->GetUISelection(text);
        EXPECT_EQ(text, "");
    }
    // Selecting by the key Half reads back as the display text, Half Fold.
    control->SetUISetting(L"Half");
    wxString text;
    control->GetUISelection(text);
    EXPECT_EQ(text, "Half Fold");
}

TEST_F(BitmapButtonsControl, ADisabledButtonDownShowsItsDisabledPictureAndThePressedOneAgain)
{
    const long session = Open();
    auto* control = AddButtons(session, FoldKeys);
    control->SetUISelection(1L);
    CNBitmapButton& half = *control->GetButtons()[1];

    // The button stays selected while disabled, which is why enabling it brings back the pressed
    // picture without a new selection.
    control->EnableButton(1, false);
    EXPECT_FALSE(half.IsEnabled());
    EXPECT_TRUE(half.GetShownBitmap().IsSameAs(half.m_bmpDisabled));
    control->EnableButton(1, true);
    EXPECT_TRUE(half.GetShownBitmap().IsSameAs(half.m_bmpPressed));

    // With three buttons the valid positions are 0 to 2. Both calls fall just outside and must
    // change no button.
    control->EnableButton(3, false);
    control->EnableButton(-1, false);
    for (const CNBitmapButton* button : control->GetButtons())
        EXPECT_TRUE(button->IsEnabled());
}

TEST_F(BitmapButtonsControl, GivesTooltipsToAsManyButtonsAsThereAreTexts)
{
    const long session = Open();
    auto* control = AddButtons(session, FoldKeys);
    // A button without a tooltip returns null, which is turned into a text here so that its
    // absence can be compared like any other tip.
    const auto tip = [&](std::size_t i) {
        const wxToolTip* tooltip = control->GetButtons()[i]->GetToolTip();
        return tooltip != nullptr ? tooltip->GetTip() : wxString("(none)");
    };
    // Two texts for three buttons: the third gets no tooltip.
    control->SetButtonsToolTip({L"Left Horizontal", L"Left Vertical"});
    EXPECT_EQ(tip(0), "Left Horizontal");
    EXPECT_EQ(tip(1), "Left Vertical");
    EXPECT_EQ(tip(2), "(none)");
    // Four texts for three buttons: C reaches the last one and D has no button to go to. The
    // earlier tips do not keep the call from setting new ones.
    control->SetButtonsToolTip({L"A", L"B", L"C", L"D"});
    EXPECT_EQ(tip(2), "C");
    EXPECT_EQ(control->GetUINameFromKey(L"*QnFold"), L"Fold:");
}
