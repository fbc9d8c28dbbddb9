/*
 * Checks the free functions that wrap the control, group and page classes for callers who hold
 * plain pointers. They accept a null object and answer with a neutral result, and otherwise pass
 * the call on to the object. Item walks fill a struct that the caller supplies.
 */
#include "PPDXInterface.h"

#include "PPDXBooleanControl.h"
#include "PPDXControls.h"
#include "PPDXGroups.h"
#include "PPDXPopupControl.h"
#include "PPDXProperties.h"
#include "PPDXProperty.h"
#include "PPDXRollDown.h"
#include "PPDXScrollPane.h"
#include "PPDXShortcuts.h"

#include <gtest/gtest.h>

#include <string>

TEST(FlatFunctions, NullObjectsGiveTheNullResult)
{
    // The keyword starts non-null so that the check after FirstItem proves the struct was cleared.
    PPDXPopupItemInfo item{"x", nullptr};
    CNTL_TYPE kind = kCntlPopup;
    EXPECT_EQ(GetControlFlagCount(nullptr), 0);
    EXPECT_EQ(GetFirstControlFlag(nullptr), nullptr);
    EXPECT_FALSE(IsCommandControl(nullptr));
    EXPECT_FALSE(IsValidControlKeyword(nullptr, "*PageSize"));
    EXPECT_EQ(GetPostScript(nullptr, nullptr), 0u);
    // Calls without a result, like this one, pass simply by returning.
    ResetControlToDefault(nullptr);
    SetValue(nullptr, true);
    EXPECT_FALSE(IsTrue(nullptr));
    EXPECT_EQ(TrueDisplayText(nullptr), nullptr);
    EXPECT_EQ(GetPopupValue(nullptr), 0);
    SetPopupValue(nullptr, 1);
    EXPECT_EQ(GetKeywordLocalName(nullptr, "A"), nullptr);
    EXPECT_EQ(GetKeywordPSData(nullptr, "A", nullptr), 0u);
    EXPECT_FALSE(SetKeywordSelect(nullptr, "A", true));
    EXPECT_FALSE(FirstItem(nullptr, &item));
    EXPECT_EQ(item.keyword, nullptr);
    EXPECT_EQ(GetRangeValue(nullptr), 0);
    SetRangeValue(nullptr, 3);
    EXPECT_EQ(Find(nullptr, "*A", &kind, nullptr), nullptr);
    EXPECT_EQ(GetFirst(nullptr, &kind), nullptr);
    EXPECT_EQ(GetFindJobNote(nullptr, "*A", nullptr), nullptr);
    EXPECT_EQ(GetControlCount(nullptr), 0);
    // Questions about emptiness answer true for a null object, so a caller that tests them first
    // skips the walk.
    EXPECT_TRUE(GetNoPopups(nullptr));
    EXPECT_TRUE(GetNoJobNotes(nullptr));
    EXPECT_TRUE(GetEmpty(nullptr));
    EXPECT_EQ(FirstShortcut(nullptr), nullptr);
    EXPECT_TRUE(IsShortcutsListEmpty(nullptr));
    EXPECT_EQ(GetPageSizeShortcut(nullptr), nullptr);
    EXPECT_EQ(FirstGroup(nullptr), nullptr);
    EXPECT_EQ(GroupCount(nullptr), 0);
    EXPECT_TRUE(IsGrouPointerListEmpty(nullptr));
    EXPECT_FALSE(IsRollDown(nullptr));
    EXPECT_EQ(GetRollDownControlList(nullptr), nullptr);
    EXPECT_EQ(FirstProperty(nullptr), nullptr);
    EXPECT_EQ(PropertyCount(nullptr), 0);
    EXPECT_TRUE(IsPropertyListEmpty(nullptr));
    EXPECT_FALSE(IsPropertyPage(nullptr));
    SetPropertyScrollDown(nullptr, nullptr);
    EXPECT_FALSE(ShowPropInApp(nullptr));
}

TEST(FlatFunctions, AnyPostScriptFunctionServesAnyKind)
{
    PPDXBooleanControl boolean("*QnB", CFString(L"B"), ControlFlags(), true, {}, {}, true, nullptr);
    const std::string expected = "%%BeginFeature: *QnB True\n\n%%EndFeature\n";
    // The functions named for a popup and a range both serve a Boolean here. The first call, with
    // a null buffer, gives the length: 16 + 4 + 1 + 4 + 1 + 14 = 40. The second fills a buffer of
    // just that size.
    ASSERT_EQ(PopupPostScript(&boolean, nullptr), expected.size());
    std::string block(expected.size(), '\0');
    RangePostScript(&boolean, block.data());
    EXPECT_EQ(block, expected);
}

TEST(FlatFunctions, PopupItemsAndValues)
{
    PopupItems items;
    items.push_back(std::make_unique<_PopupItem>("A", CFString(L"Alpha"), PostScriptCode()));
    items.push_back(std::make_unique<_PopupItem>("B", CFString(), PostScriptCode()));
    PPDXPopupControl popup("*QnP", CFString(L"P"), ControlFlags(), true, false, false,
                           std::move(items), CString("B"), nullptr);
    PPDXPopupItemInfo item;
    ASSERT_TRUE(FirstItem(&popup, &item));
    EXPECT_STREQ(item.keyword, "A");
    ASSERT_NE(item.displayName, nullptr);
    EXPECT_EQ(*item.displayName, CFString(L"Alpha"));
    ASSERT_TRUE(NextItem(&popup, &item));
    // An item without a name of its own gives a null displayName, not a pointer to an empty
    // string.
    EXPECT_EQ(item.displayName, nullptr);
    EXPECT_FALSE(NextItem(&popup, &item));
    EXPECT_EQ(item.keyword, nullptr);
    // Popup values count from 1: the default B is the second item, so the value is 2, and setting
    // 1 selects A. The 0 given for a null popup is therefore no item's value.
    EXPECT_EQ(GetPopupValue(&popup), 2);
    SetPopupValue(&popup, 1);
    EXPECT_TRUE(IsKeywordSelected(&popup, "A"));
    EXPECT_STREQ(GetKeywordLocalName(&popup, "A"), "Alpha");

    PPDXPopupControl empty("*QnE", CFString(L"E"), ControlFlags(), true, false, false, PopupItems(),
                           CString(), nullptr);
    const CFString stale(L"stale");
    // Both fields start with stale pointers, so the checks show that a popup without items clears
    // the struct too.
    PPDXPopupItemInfo cleared{"stale", &stale};
    EXPECT_FALSE(FirstItem(&empty, &cleared));
    EXPECT_EQ(cleared.keyword, nullptr);
    EXPECT_EQ(cleared.displayName, nullptr);
}

TEST(FlatFunctions, GroupsAndPages)
{
    PPDXProperty page("FPMain", CFString(L"Main"), true, true, false);
    PPDXScrollPane pane("FPPane", CFString(L"Pane"), true);
    PPDXRollDown roll("FPRoll", CFString(L"Roll"), true);
    SetPropertyScrollDown(&page, &pane);
    // A null pane is ignored and does not detach the one already set.
    SetPropertyScrollDown(&page, nullptr);
    EXPECT_EQ(GetPropertyScrollDown(&page), &pane);
    EXPECT_TRUE(IsPropertyPage(&page));
    EXPECT_FALSE(IsPropertyPage(&pane));
    EXPECT_TRUE(IsScrollPane(&pane));
    EXPECT_FALSE(IsRollDown(&pane));
    // The functions return the address of the group's own list, so the caller must not free it. A
    // group of another kind gives null.
    EXPECT_EQ(GetScrollPaneRollDowns(&pane), &pane.RollDowns());
    EXPECT_EQ(GetScrollPaneRollDowns(&roll), nullptr);
    EXPECT_EQ(GetRollDownControlList(&roll), &roll.Controls());
    EXPECT_EQ(GetRollDownControlList(&pane), nullptr);
    const bool inexact = false;
    PPDXGroups groups;
    groups.Add(&roll);
    // The flag is passed by pointer: pointing at false, it lets Roll match as part of FPRoll,
    // while a null pointer asks for the whole keyword and finds nothing.
    EXPECT_EQ(FindGroup(&groups, "Roll", &inexact), &roll);
    EXPECT_EQ(FindGroup(&groups, "Roll", nullptr), nullptr);
}
