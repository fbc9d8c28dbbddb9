// The image-shift control over tests/fixtures/ui/image-shift.ppd: back following front, the
// arrows and where they stand, units, the switch, the alignment's disabling, the range texts and
// partial key lists.
#include "SubGroupControls.h"

#include "JPGroupControls.h"
#include "JPUIUnitSize.h"
#include "Screenshot.h"

#include "CNBitmapButton.h"

#include <wx/stattext.h>

#include <cstdlib>

namespace {

// Opens the image-shift sub-group, changes its items as a user would and follows each change into
// the model keys and the state of the other items. The items are addressed by fixed slot numbers:
// switch 0, alignment 1, unit 2, front arrows 3 to 6, front X and Y 7 and 8, back arrows 9 to 12,
// back X and Y 13 and 14. Change sets an item's value and then passes its id to the sub-group's
// event handler, where the mirroring, zeroing and disabling rules take effect. An offset is the
// same whole number in the field and in the model's text.
const wchar_t* const Flag = L"*QnImageFlag";
const wchar_t* const Align = L"*QnImageAlign";
const wchar_t* const Unit = L"*QnImageUnit";
const wchar_t* const FrontX = L"*QnImageFrontX";
const wchar_t* const FrontY = L"*QnImageFrontY";
const wchar_t* const BackX = L"*QnImageBackX";
const wchar_t* const BackY = L"*QnImageBackY";

using Shift = JPUIImageShift;

class ImageShift : public SubGroupTest
{
protected:
    static JPUIBase* Item(Shift* shift, int slot) { return shift->GetSlotUI(slot); }
    // The cast gives null for a slot that holds another kind of item. The tests use the result
    // unchecked, so only the four offset slots may be passed.
    static JPUIUnitSize* Field(Shift* shift, int slot)
    {
        return dynamic_cast<JPUIUnitSize*>(shift->GetSlotUI(slot));
    }
    // The user changes the item: its value shown, then its event reaches the container.
    static void Change(Shift* shift, int slot, long value)
    {
        JPUIBase* item = shift->GetSlotUI(slot);
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_NE(item, nullptr);
        item->SetUISelection(value);
        shift->OnUIEvents(item->GetUIId());
    }
    // Checks the model as well, so a test that needs the back to follow does not run on with the
    // wrong alignment.
    void SetFollow(Shift* shift, bool follow)
    {
        Change(shift, Shift::AlignSlot, follow ? 1 : 0);
        ASSERT_EQ(Current(Align), follow ? L"True" : L"False");
    }
};

} // namespace

TEST_F(ImageShift, TheBackFollowsTheFrontMirroringXAndCopyingY)
{
    struct Case
    {
        long frontX; // hundredths of a point
        long frontY;
        const wchar_t* backX;
        const wchar_t* backY;
    };
    // Both signs are tried, because X changes its sign on the back and Y does not: 1250 and 700
    // give -1250 and 700.
    const Case cases[] = {
        {1250, 700, L"-1250", L"700"}, {-300, -50, L"300", L"-50"}, {0, 0, L"0", L"0"}};
    Shift* shift = OpenImageShift();
    SetFollow(shift, true);
    // The rows run on one control without reopening. The last one leaves all offsets at 0, which
    // the check after the loop relies on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frontX);
        Change(shift, Shift::FrontXSlot, c.frontX);
        Change(shift, Shift::FrontYSlot, c.frontY);
        EXPECT_EQ(Current(BackX), c.backX);
        EXPECT_EQ(Current(BackY), c.backY);
        EXPECT_EQ(Field(shift, Shift::BackXSlot)->GetUISelection(), -c.frontX) << "shown too";
    }
    SetFollow(shift, false);
    // A back that still followed would now read -400.
    Change(shift, Shift::FrontXSlot, 400);
    EXPECT_EQ(Current(BackX), L"0") << "an independent back stays";
}

TEST_F(ImageShift, AHeldRightArrowStepsFrontXAndKeepsTheBackMirrored)
{
    Shift* shift = OpenImageShift();
    SetFollow(shift, true);
    // An arrow's slot is the first arrow slot of its side plus the direction.
    JPUIBase* right = Item(shift, Shift::FrontArrowsSlot + Shift::ArrowRight);
    ASSERT_NE(right, nullptr);
    auto* button = dynamic_cast<CNBitmapButton*>(right->GetUIHandle());
    ASSERT_NE(button, nullptr);
    // The press goes straight to the button's event handler, so the result does not depend on
    // where the real pointer is.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(down);
    // No second press is sent, so a value of 3 can be reached only if the held button repeats by
    // itself.
    const bool repeated =
        PumpUntil([&] { return Field(shift, Shift::FrontXSlot)->GetUISelection() >= 3; });
    // The release comes before the assertion on the repeat, so a failure does not leave the button
    // held down.
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(up);
    PumpEvents();
    ASSERT_TRUE(repeated) << "the held arrow did not repeat";
    // How many steps fit in depends on timing, so the keys are compared with the value reached. If
    // the field shows 4, the front key must be 4 and the back key -4.
    const long steps = Field(shift, Shift::FrontXSlot)->GetUISelection();
    EXPECT_EQ(Current(FrontX), std::to_wstring(steps));
    EXPECT_EQ(Current(BackX), std::to_wstring(-steps));
}

TEST_F(ImageShift, EachArrowMovesItsSidesFieldOneStep)
{
    struct Case
    {
        int arrow;
        int field;
        long step;
    };
    // Up and right add one, down and left take one away, on either side. The front's right arrow
    // is covered by the held-arrow test.
    const Case cases[] = {
        {Shift::FrontArrowsSlot + Shift::ArrowUp, Shift::FrontYSlot, 1},
        {Shift::FrontArrowsSlot + Shift::ArrowLeft, Shift::FrontXSlot, -1},
        {Shift::FrontArrowsSlot + Shift::ArrowDown, Shift::FrontYSlot, -1},
        {Shift::BackArrowsSlot + Shift::ArrowRight, Shift::BackXSlot, 1},
        {Shift::BackArrowsSlot + Shift::ArrowUp, Shift::BackYSlot, 1},
    };
    Shift* shift = OpenImageShift();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        // Read again for each row, because an earlier row may have moved the same field: the front
        // Y goes up in the first row and down in the third.
        const long before = Field(shift, c.field)->GetUISelection();
        // The function takes an item id and not a slot number, hence the conversion.
        shift->UpdateArrow(shift->GetSlotId(c.arrow));
        EXPECT_EQ(Field(shift, c.field)->GetUISelection(), before + c.step);
        CStdStr<wchar_t> value;
        ASSERT_TRUE(Field(shift, c.field)->GetControlSetting(value));
        EXPECT_EQ(value, std::to_wstring(before + c.step)) << "written to the model";
    }
}

TEST_F(ImageShift, TheArrowsStandDirectlyOnThePagePicture)
{
    Shift* shift = OpenImageShift();
    // Lets pending layout work finish before positions are read.
    PumpEvents();
    for (int arrows : {Shift::FrontArrowsSlot, Shift::BackArrowsSlot}) {
        SCOPED_TRACE(arrows);
        JPUIBase* up = Item(shift, arrows + Shift::ArrowUp);
        JPUIBase* left = Item(shift, arrows + Shift::ArrowLeft);
        JPUIBase* right = Item(shift, arrows + Shift::ArrowRight);
        JPUIBase* down = Item(shift, arrows + Shift::ArrowDown);
        ASSERT_TRUE(up != nullptr && left != nullptr && right != nullptr && down != nullptr);
        // The picture stands between the left and the right arrow in their row.
        wxSizer* row = left->GetContainingSizer();
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->GetItemCount(), 3u);
        // Index 1 is the middle of the three items in the row.
        const wxRect picture = row->GetItem(std::size_t{1})->GetWindow()->GetRect();
        // wxRect counts its bottom and right edges as inside the rectangle, so touching neighbours
        // differ by one: an arrow whose bottom is 99 meets a picture whose top is 100.
        EXPECT_EQ(up->GetRect().GetBottom() + 1, picture.GetTop());
        EXPECT_EQ(down->GetRect().GetTop(), picture.GetBottom() + 1);
        EXPECT_EQ(left->GetRect().GetRight() + 1, picture.GetLeft());
        EXPECT_EQ(right->GetRect().GetLeft(), picture.GetRight() + 1);
        // Centred over and under the picture.
        EXPECT_LE(std::abs((up->GetRect().GetLeft() + up->GetRect().GetRight()) -
                           (picture.GetLeft() + picture.GetRight())),
                  1);
    }
}

TEST_F(ImageShift, TheUnitKeyChoosesTheUnitOfEveryOffset)
{
    struct Case
    {
        long index;
        const wchar_t* key;
        const wchar_t* unit;
    };
    // The index is the entry's place in the unit list, the key is what the model stores, and the
    // unit is the name the fields report. The rows go 0, 2, 1, so each one has to change the unit
    // the previous one set.
    const Case cases[] = {
        {0, L"Inches", L"Inch"}, {2, L"Millimeters", L"MM"}, {1, L"Points", L"Point"}};
    Shift* shift = OpenImageShift();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)));
        Change(shift, Shift::UnitSlot, c.index);
        ASSERT_EQ(Current(Unit), c.key);
        // One key governs both sides, so the back fields must change along with the front ones.
        for (int slot : {Shift::FrontXSlot, Shift::FrontYSlot, Shift::BackXSlot, Shift::BackYSlot})
            EXPECT_EQ(Field(shift, slot)->GetDisplayUnit(), c.unit) << "slot " << slot;
    }
}

TEST_F(ImageShift, TheSwitchTurnedOffByHandZeroesTheOffsetsAndDisablesTheRest)
{
    Shift* shift = OpenImageShift();
    // One offset on each side is made non-zero first, so the zeroing has something to show.
    Change(shift, Shift::FrontXSlot, 500);
    Change(shift, Shift::BackYSlot, -200);
    Change(shift, Shift::SwitchSlot, 0);
    for (const wchar_t* key : {FrontX, FrontY, BackX, BackY})
        EXPECT_EQ(Current(key), L"0") << testing::PrintToString(std::wstring(key));
    // Starts at 1 because slot 0 is the switch itself, which has to stay enabled or it could not
    // be turned on again.
    for (int slot = 1; slot < Shift::SlotCount; ++slot) {
        SCOPED_TRACE(slot);
        JPUIBase* item = Item(shift, slot);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->IsEnabled());
        // Each item keeps the keys that disable it, and the switch's key must be among them.
        EXPECT_NE(item->GetDisabledKeys().Index(Flag), wxNOT_FOUND);
    }
    EXPECT_TRUE(Item(shift, Shift::SwitchSlot)->IsEnabled());

    Change(shift, Shift::SwitchSlot, 1);
    EXPECT_TRUE(Item(shift, Shift::FrontXSlot)->IsEnabled())
        << "on again: enabled as the model allows";
}

TEST_F(ImageShift, TheSwitchOffFromTheModelOnlyDisables)
{
    Shift* shift = OpenImageShift();
    Change(shift, Shift::FrontXSlot, 500);
    // Written straight to the model, so no event of the switch runs. The next two calls bring the
    // items and the rules up to date with it.
    ASSERT_EQ(Model().SetControlSetting(Flag, L"False"), 0);
    shift->SetUISettings();
    shift->UpdateUIs();
    // The offset survives here, whereas the same change made by hand would have set it to 0.
    EXPECT_EQ(Current(FrontX), L"500");
    EXPECT_FALSE(Item(shift, Shift::FrontXSlot)->IsEnabled());
    // A request to enable everything must not override the switch, which is still off.
    shift->EnableUIs(true);
    EXPECT_FALSE(Item(shift, Shift::FrontXSlot)->IsEnabled()) << "the switch still rules";
}

TEST_F(ImageShift, FollowingDisablesTheBackFieldsAndTheirArrows)
{
    Shift* shift = OpenImageShift();
    SetFollow(shift, true);
    // The back's slots are consecutive, four arrows followed by X and Y, so one range covers them.
    for (int slot = Shift::BackArrowsSlot; slot <= Shift::BackYSlot; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(Item(shift, slot)->IsEnabled());
        // The alignment key is recorded as the reason, in the way the switch records its own.
        EXPECT_NE(Item(shift, slot)->GetDisabledKeys().Index(Align), wxNOT_FOUND);
    }
    for (int slot = Shift::FrontArrowsSlot; slot <= Shift::FrontYSlot; ++slot)
        EXPECT_TRUE(Item(shift, slot)->IsEnabled()) << "slot " << slot;
    SetFollow(shift, false);
    for (int slot = Shift::BackArrowsSlot; slot <= Shift::BackYSlot; ++slot)
        EXPECT_TRUE(Item(shift, slot)->IsEnabled()) << "slot " << slot;
}

TEST_F(ImageShift, EachSideShowsOneRangeTextUnderItsYField)
{
    Shift* shift = OpenImageShift();
    for (int side : {Shift::FrontXSlot, Shift::BackXSlot}) {
        SCOPED_TRACE(side);
        JPUIUnitSize* x = Field(shift, side);
        // The Y field of a side is the slot right after its X field.
        JPUIUnitSize* y = Field(shift, side + 1);
        // The X field's own text is hidden, which leaves one range text for the side.
        EXPECT_FALSE(x->GetRangeUI()->IsShown());
        wxStaticText* range = y->GetRangeUI();
        EXPECT_TRUE(range->IsShown());
        // As a child of the sub-group, the text has its position in the sub-group's coordinates,
        // which the comparison with the Y field below needs.
        EXPECT_EQ(range->GetParent(), shift) << "moved out of the field";
        EXPECT_GE(range->GetPosition().y, y->GetRect().GetBottom());
        EXPECT_TRUE(range->GetLabel().StartsWith("(")) << range->GetLabel();
    }
    EXPECT_EQ(Field(shift, Shift::FrontXSlot)->GetUIName(wxString()), "Front X");
    EXPECT_EQ(Field(shift, Shift::BackYSlot)->GetUIName(wxString()), "Back Y");
    EXPECT_TRUE(SaveScreenshot(*shift, "image-shift"));
}

TEST_F(ImageShift, PartialKeyListsKeepTheSlotsInPlace)
{
    struct Case
    {
        const char* name;
        std::vector<std::wstring> removed;
        std::vector<int> emptySlots;
    };
    // The arrows of a side depend on its X key. Without front X the slots 3 to 7 are empty while
    // front Y stays at 8, and without the Y keys only 8 and 14 are empty.
    const Case cases[] = {
        {"no switch", {Flag}, {0}},
        {"no alignment", {Align}, {1}},
        {"no unit", {Unit}, {2}},
        {"no back X", {BackX}, {9, 10, 11, 12, 13}},
        {"no front X", {FrontX}, {3, 4, 5, 6, 7}},
        {"no Y", {FrontY, BackY}, {8, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shift* shift = OpenImageShift(c.removed);
        // A removed key leaves a gap and does not shorten the list, so the slot constants stay
        // valid.
        ASSERT_EQ(shift->GetSlots().size(), static_cast<std::size_t>(Shift::SlotCount));
        for (int slot = 0; slot < Shift::SlotCount; ++slot) {
            const bool empty =
                std::find(c.emptySlots.begin(), c.emptySlots.end(), slot) != c.emptySlots.end();
            EXPECT_EQ(shift->IsUIDefined(slot), !empty) << "slot " << slot;
        }
        // Every rule and arrow still finds its slots.
        for (int slot = 0; slot < Shift::SlotCount; ++slot) {
            // Nothing is compared after these calls; they have to get through with the gaps in
            // place.
            if (shift->IsUIDefined(slot))
                shift->OnUIEvents(shift->GetSlotId(slot));
        }
        // Runs from the first front arrow up to the last back arrow and so also passes the ids of
        // the front fields and of empty slots.
        for (int arrow = Shift::FrontArrowsSlot; arrow < Shift::BackXSlot; ++arrow)
            shift->UpdateArrow(shift->GetSlotId(arrow));
        shift->DisableUIs(/*reset=*/true);
        shift->EnableUIs(true);
        // Removes this row's sub-group before the next one is opened; the pointer must not be used
        // afterwards.
        shift->Destroy();
    }
}

TEST_F(ImageShift, ThePanelBuildsTheSubGroupWithTheModelsKeys)
{
    const long session = OpenOn("image-shift.ppd", 1, 1);
    // The key has to go before the panel is built, since the panel makes the sub-group from the
    // keys it finds in the model.
    ASSERT_EQ(Model().RemoveControl(Align), 0);
    auto* panel = new JPGroupControls(session, &Frame(), KeyValue(L"FPLayout", L"Layout"), 0);
    panel->SetSize(Frame().GetClientSize());
    panel->AddGroupControls();
    // Asserted first because the next line takes element 0.
    ASSERT_EQ(panel->GetSubGroups().size(), 1u);
    auto* shift = dynamic_cast<JPUIImageShift*>(panel->GetSubGroups()[0]);
    ASSERT_NE(shift, nullptr);
    // The gap stays at the alignment's slot and the unit does not move up into it.
    EXPECT_FALSE(shift->IsUIDefined(Shift::AlignSlot));
    EXPECT_TRUE(shift->IsUIDefined(Shift::UnitSlot));
    EXPECT_EQ(panel->GetUIBaseFromKeyword(FrontX), shift->GetSlotUI(Shift::FrontXSlot))
        << "the panel finds the sub-group's controls";
}
