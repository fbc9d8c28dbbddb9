// The colour panel: the colour mode first, the expert dialog's options and the options without
// a control left out, and every expert key among the panel's control keys.
#include "TintwellSession.h"

#include "Screenshot.h"

#include "JPTintwellControls.h"
#include "JPTintwellPanel.h"
#include "JPUIColorMode.h"

#include "JPCtrlData.h"

#include <wx/sizer.h>

namespace {

// Builds the colour panel in a test frame and checks which controls it makes, in what order and
// with what spacing. Each test opens a session, adjusts the model if it needs to, calls Build, and
// then reads the result through the group container that the panel created. Model changes have to
// come before Build, because the controls are created there.
class ColorPanel : public TintwellTest
{
protected:
    JPTintwellPanel& Build(long id)
    {
        auto* panel = new JPTintwellPanel(id, &Frame(), KeyValue(L"FPColor", L"Color"));
        panel->CreateControlUI(id);
        panel->SetSize(Frame().GetClientSize());
        // Lets pending size and layout events run, so that tests and the screenshot see the panel
        // after they are handled.
        PumpEvents();
        return *panel;
    }
    static JPGroupControlBase& Controls(JPTintwellPanel& panel)
    {
        return *panel.GetControlContainer();
    }
};

} // namespace

TEST_F(ColorPanel, TheColourModeControlComesFirstWithItsGapAndTheExpertOptionsStayInTheDialog)
{
    const long id = Open();
    JPTintwellPanel& panel = Build(id);
    JPGroupControlBase& controls = Controls(panel);
    ASSERT_NE(dynamic_cast<JPTintwellControls*>(&controls), nullptr);
    ASSERT_EQ(controls.GetUICount(), 2);
    auto* mode = dynamic_cast<JPUIColorMode*>(controls.GetUI(0, false));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(controls.GetUI(1, false)->GetKey(), "*QnGloss");
    // Above everything the container lays out, followed by its gap.
    const wxSizerItemList& layout = controls.GetLayoutSizer()->GetChildren();
    // Only items holding neither a window nor a sizer, that is spacers, may stand before the
    // colour mode control.
    std::size_t at = 0;
    while (at < layout.size() && layout[at]->GetWindow() != mode) {
        EXPECT_EQ(layout[at]->GetWindow(), nullptr) << "a window above the colour mode";
        EXPECT_EQ(layout[at]->GetSizer(), nullptr) << "a row above the colour mode";
        ++at;
    }
    // Fails both when the control was not found, where at equals the item count, and when nothing
    // follows it to act as the gap.
    ASSERT_LT(at + 1, layout.size());
    EXPECT_EQ(layout[at]->GetFlag() & wxLEFT, wxLEFT);
    EXPECT_EQ(layout[at]->GetBorder(), 10);
    EXPECT_TRUE(layout[at + 1]->IsSpacer());
    EXPECT_EQ(layout[at + 1]->GetSpacer(), wxSize(0, 10));
    std::vector<CStdStr<wchar_t>> expert;
    Model().GetTintwellExpertKeys(expert, false);
    for (const CStdStr<wchar_t>& key : expert)
        EXPECT_EQ(controls.GetUIBaseFromKeyword(key), nullptr) << key;
    EXPECT_TRUE(SaveScreenshot(panel, "colour-panel"));
}

TEST_F(ColorPanel, AColourModeOfAnotherTypeMovesToTheFrontWithoutAGapAndHiddenOptionsStayOut)
{
    const long id = Open();
    ASSERT_GE(Model().SetControlUIType(L"*QnColorMode", UITypePickOne, L""), 0);
    Model().SetControlHidden(L"*QnGloss", true);
    JPTintwellPanel& panel = Build(id);
    JPGroupControlBase& controls = Controls(panel);
    ASSERT_EQ(controls.GetUICount(), 1);
    EXPECT_EQ(controls.GetUI(0, false)->GetKey(), "*QnColorMode");
    EXPECT_EQ(dynamic_cast<JPUIColorMode*>(controls.GetUI(0, false)), nullptr);
    // Looks at every item and not just the second, so the 0 by 10 gap of the JPUIColorMode layout
    // may not turn up further down either.
    for (const wxSizerItem* item : controls.GetLayoutSizer()->GetChildren())
        EXPECT_FALSE(item->IsSpacer() && item->GetSpacer() == wxSize(0, 10));
}

TEST_F(ColorPanel, ControlKeysEndWithTheWholeExpertKeyListWhateverTheFlag)
{
    const long id = Open();
    JPTintwellPanel& panel = Build(id);
    std::vector<CStdStr<wchar_t>> expected{L"*QnColorMode", L"*QnGloss"};
    std::vector<CStdStr<wchar_t>> expert;
    Model().GetTintwellExpertKeys(expert, false);
    // Guards the comparison below: with an empty expert list it would pass without testing the
    // appended part. The full list is 2 + 13 = 15 keys.
    ASSERT_EQ(expert.size(), 13u);
    expected.insert(expected.end(), expert.begin(), expert.end());
    for (const bool withSubHeaders : {false, true}) {
        std::vector<CStdStr<wchar_t>> keys;
        Controls(panel).GetUIControlKeys(keys, withSubHeaders);
        EXPECT_EQ(keys, expected) << withSubHeaders;
    }
}
