/*
 * Checks which controls a PPDXShortcuts hands out from the list it is given, and how a
 * PPDXSpecialOption keeps its value. Expectations compare pointers into a Controls object that
 * each test builds anew, and Walk turns the First and Next iteration into a vector. The iteration
 * begins at the first popup, so a control's place in the list decides whether it can be reached,
 * and the named lookups obey the same limit.
 */
#include "PPDXShortcuts.h"

#include "PPDXBooleanControl.h"
#include "PPDXJobNote.h"
#include "PPDXPopupControl.h"
#include "PPDXSpecialOption.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Controls
{
    PPDXBooleanControl boolean{"*QnB", CFString(L"B"), ControlFlags(), true, {},
                               {},     false,          nullptr};
    PPDXPopupControl popup{"*PageSize", CFString(L"P"), ControlFlags(), true,   false,
                           false,       PopupItems(),   CString(),      nullptr};
    PPDXPopupControl secondPopup{"*QnDuplex", CFString(L"D"), ControlFlags(), true,   false,
                                 false,       PopupItems(),   CString(),      nullptr};
    PPDXJobNote note{"*Notes1",
                     CFString(L"N"),
                     ControlFlags(),
                     PostScriptCode(),
                     CString(),
                     nullptr,
                     true,
                     10,
                     0,
                     0};
    PPDXSpecialOption special{"*UseSpecialKey", CFString(L"S"), ControlFlags(), "2",
                              PostScriptCode(), false};
};

std::vector<PPDXControl*> Walk(PPDXShortcuts& shortcuts)
{
    std::vector<PPDXControl*> walked;
    for (PPDXControl* control = shortcuts.First(); control != nullptr; control = shortcuts.Next())
        walked.push_back(control);
    return walked;
}

} // namespace

TEST(PPDXShortcuts, IterationStartsAtTheFirstPopup)
{
    Controls c;
    PPDXShortcuts booleanFirst({&c.boolean, &c.popup, &c.note});
    EXPECT_EQ(Walk(booleanFirst), (std::vector<PPDXControl*>{&c.popup, &c.note}));

    // Five entries but three walked: the null entry and the special option are passed over, while
    // Count() still includes them.
    PPDXShortcuts popupFirst({&c.popup, nullptr, &c.boolean, &c.special, &c.secondPopup});
    EXPECT_EQ(Walk(popupFirst), (std::vector<PPDXControl*>{&c.popup, &c.boolean, &c.secondPopup}));
    EXPECT_EQ(popupFirst.Count(), 5u);

    // Without a popup the iteration has no starting point, so the walk is empty although Empty()
    // is false.
    PPDXShortcuts noPopup({&c.boolean, &c.note});
    EXPECT_TRUE(Walk(noPopup).empty());
    EXPECT_FALSE(noPopup.Empty());
}

TEST(PPDXShortcuts, NamedLookupsFindOnlyWhatTheIterationReaches)
{
    Controls c;
    PPDXShortcuts shortcuts({&c.boolean, &c.popup, &c.secondPopup});
    EXPECT_EQ(shortcuts.PageSize(), &c.popup);
    EXPECT_EQ(shortcuts.Duplex(), &c.secondPopup);
    EXPECT_EQ(shortcuts.InputSlot(), nullptr);
    EXPECT_EQ(shortcuts.MediaSource(), nullptr);
    EXPECT_EQ(shortcuts.Tintwell(), nullptr);
    EXPECT_EQ(shortcuts.Find("*QnB", true), nullptr); // before the first popup
    // With false as second argument, the name without its "*Qn" lead still finds the control whose
    // keyword is "*QnDuplex".
    EXPECT_EQ(shortcuts.Find("Duplex", false), &c.secondPopup);
    EXPECT_EQ(shortcuts.Find(nullptr, false), nullptr);
}

TEST(PPDXSpecialOption, ItsValueIsThePPDs)
{
    Controls c;
    EXPECT_EQ(c.special.GetValue(), "2");
    EXPECT_EQ(c.special.CopyCurrentControlValueString(), CFString(L"2"));
    // Setting a value is ignored, so "2" stays; only the reset below changes it, to empty text.
    c.special.SetCurrentControlWithCFString(CFString(L"5"));
    EXPECT_EQ(c.special.GetValue(), "2");
    c.special.ResetToDefaultValue();
    EXPECT_TRUE(c.special.GetValue().Empty());
    EXPECT_EQ(c.special.CopyCurrentControlValueString(), CFString(L""));
    EXPECT_EQ(c.special.PostScript(nullptr), 0u);
}
