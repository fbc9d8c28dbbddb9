// The pages-per-sheet control: the page counts and orders the device offers, choices with the
// keyboard and the mouse reaching the model as n-up keys, the model's keys shown back, and the
// print ranges brought up to date after every change.
#include "RangeControls.h"

#include "JPUIBitmapButtons.h"
#include "JPUINUp.h"
#include "UserInput.h"

#include "CNBitmapButton.h"
#include "CNComboBox.h"

#include "QnOptionControl.h"

namespace {

// Works the pages-per-sheet control through its two parts, a combo box for the count and four
// buttons for the order, which together make one model key such as 2URH. A choice in either part
// writes the combined key, and a key set in the model is split again into both. Which counts and
// orders are offered follows from the options in the model, so a test that needs more options adds
// them before it builds the control. A log of calls shows whether the page range was refreshed.
const wchar_t* const NUpKey = L"*QnNUpOption";

class NUpControl : public RangeControlTest
{
protected:
    static std::vector<wxString> Items(const JPUINUp& control)
    {
        std::vector<wxString> items;
        const CNComboBox* combo = control.GetComboBoxHandle();
        for (unsigned int i = 0; i < combo->GetCount(); ++i)
            items.push_back(combo->GetString(i));
        return items;
    }
    // A button counts as enabled only if its own flag and that of the whole group are set, so a
    // disabled group gives four times false. Both are the windows' own flags; the state of their
    // parents plays no part.
    static std::vector<bool> Enabled(const JPUINUp& control)
    {
        std::vector<bool> enabled;
        for (const CNBitmapButton* button : control.GetPageOrderControl()->GetButtons())
            enabled.push_back(button->IsThisEnabled() &&
                              control.GetPageOrderControl()->IsThisEnabled());
        return enabled;
    }
    static long Pressed(const JPUINUp& control)
    {
        return control.GetPageOrderControl()->GetUISelection();
    }
    static wxString Shown(const JPUINUp& control)
    {
        wxString text;
        control.GetUISelection(text);
        return text;
    }
};

} // namespace

TEST_F(NUpControl, OffersTheDevicesCountsAndOnlyTheirOrders)
{
    Open();
    auto* control = Add<JPUINUp>(NUpKey, 257);
    EXPECT_EQ(control->GetUIType(), 24);
    EXPECT_EQ(Items(*control), (std::vector<wxString>{"1", "2", "4"})) << "3ULH adds nothing";
    // The cast reaches the base class's form of the function, which takes no arguments.
    EXPECT_EQ(static_cast<UIBase*>(control)->GetUIName(), "N-up") << "named as the model names it";
    EXPECT_EQ(Enabled(*control), (std::vector<bool>{false, false, false, false}));

    // The order stays at the first one, LH, so the key becomes 2ULH. For two pages the device
    // offers only LH and RH, which are buttons 0 and 2.
    ASSERT_TRUE(ChooseItem(*control->GetComboBoxHandle(), "2"));
    EXPECT_EQ(Current(NUpKey), L"2ULH");
    EXPECT_EQ(Enabled(*control), (std::vector<bool>{true, false, true, false}));

    ClickOn(*control->GetPageOrderControl()->GetButtons()[2]);
    EXPECT_EQ(Current(NUpKey), L"2URH");
    EXPECT_EQ(Pressed(*control), 2);

    // A single page has no order, so the key carries none and all the buttons go off.
    ASSERT_TRUE(ChooseItem(*control->GetComboBoxHandle(), "1"));
    EXPECT_EQ(Current(NUpKey), L"1UP");
    EXPECT_EQ(Enabled(*control), (std::vector<bool>{false, false, false, false}));

    Open(1, 4);
    control = Add<JPUINUp>(NUpKey, 257);
    EXPECT_EQ(Items(*control), (std::vector<wxString>{"1", "2", "4", "Preserve Document Setting"}));
}

TEST_F(NUpControl, ACountChosenWithNoOrderPressedTakesTheFirstOrder)
{
    Open();
    auto* control = Add<JPUINUp>(NUpKey, 257);
    // Releases every button, a state in which the count alone would not make a complete key.
    control->GetPageOrderControl()->SetUISelection(-1L);
    ASSERT_TRUE(ChooseItem(*control->GetComboBoxHandle(), "4"));
    EXPECT_EQ(Current(NUpKey), L"4ULH");
    EXPECT_EQ(Pressed(*control), 0);
    EXPECT_EQ(Enabled(*control), (std::vector<bool>{true, true, true, true}));
}

TEST_F(NUpControl, ShowsTheModelsKeyAsCountAndOrder)
{
    Open(1, 4);
    // The added options let the control offer 12 and 16, which the device's own list lacks.
    auto* nUp = QnControlInfo::ToOptionControl(Model().FindQnControlFromKeyword(NUpKey));
    for (const wchar_t* key : {L"12ULV", L"16URV"})
        nUp->AddOption(KeyValue(key, key), /*atFront=*/false);
    auto* control = Add<JPUINUp>(NUpKey, 257);
    struct Case
    {
        CStdStr<wchar_t> setting;
        const char* shown;
        long pressed;
    };
    // The key splits into both parts: 16URV shows "16" and presses button 3. The unknown setting
    // presses none, while a count that is not offered leaves the text empty and button 0 pressed.
    const Case cases[] = {
        {L"16URV", "16", 3},
        {L"12ULV", "12", 1},
        {L"4URH", "4", 2},
        {L"1UP", "1", 0},
        {L"3ULH", "", 0}, // a count the control does not offer: no selection
        {GetUnknownSetting(), "Preserve Document Setting", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.setting)));
        Set(NUpKey, c.setting);
        EXPECT_TRUE(control->UpdateUIFromControl());
        EXPECT_EQ(Shown(*control), c.shown);
        EXPECT_EQ(Pressed(*control), c.pressed);
    }
}

TEST_F(NUpControl, UpdatesThePrintRangesAfterEveryChange)
{
    Open();
    auto* control = Add<JPUINUp>(NUpKey, 257);
    // Drops what building the control logged, so the refresh found below comes from the choice.
    Calls().clear();
    ASSERT_TRUE(ChooseItem(*control->GetComboBoxHandle(), "4"));
    EXPECT_TRUE(Called("Refresh *QnPageRange"));

    // Disabled, the control leaves its order buttons as they are.
    control->EnableUI(false);
    // Only button 1 is switched on by hand. An update that touched the buttons would treat 0 and 1
    // alike, since four pages allow every order, so the difference between them shows they were
    // left alone.
    control->GetPageOrderControl()->EnableButton(1, true);
    Calls().clear();
    control->UpdatePageOrderUI();
    EXPECT_TRUE(control->GetPageOrderControl()->GetButtons()[1]->IsThisEnabled());
    EXPECT_FALSE(control->GetPageOrderControl()->GetButtons()[0]->IsThisEnabled());
    // The refresh must happen even though the buttons were skipped.
    EXPECT_TRUE(Called("Refresh *QnPageRange"));
}
