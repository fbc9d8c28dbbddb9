// The list rules of the Customize Basic dialog, without widgets.
#include "BasicViewLists.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Keys = std::vector<CStdStr<wchar_t>>;

// Keys "*A" .. "*F" in the groups Media and Layout; "*X" is no customisable key.
const std::map<std::wstring, std::wstring> GroupOf = {
    {L"*A", L"Media"}, {L"*B", L"Media"}, {L"*C", L"Layout"}, {L"*D", L"Media"},
    {L"*E", L"Layout"}, {L"*F", L"Layout"}, {L"*X", L"Finishing"},
};

std::wstring NameOf(const std::wstring& key)
{
    return L"Name of " + key;
}

// Starts from six customisable keys in two groups. The lookup uses at(), which throws for a key
// missing from the table, so a test that needs a new key has to give it a group there. "*X" has a
// group, Finishing, but neither a header nor a place among the customisable keys.
BasicViewLists MakeLists()
{
    std::vector<KeyValue> customisable;
    for (const wchar_t* key : {L"*A", L"*B", L"*C", L"*D", L"*E", L"*F"})
        customisable.emplace_back(key, NameOf(key));
    return BasicViewLists({L"Media", L"Layout"}, customisable,
                          [](const std::wstring& key) { return GroupOf.at(key); }, NameOf);
}

Keys CurrentKeys(const BasicViewLists& lists)
{
    Keys keys;
    for (const KeyValue& row : lists.Current())
        keys.push_back(row.key);
    return keys;
}

// Each group as its title followed by its keys.
std::vector<Keys> AvailableKeys(const BasicViewLists& lists)
{
    std::vector<Keys> groups;
    for (const CNHeader& group : lists.Available()) {
        groups.push_back({group.m_header.value});
        for (const KeyValue& row : group.m_subHeaders)
            groups.back().push_back(row.key);
    }
    return groups;
}

} // namespace

// Rows that lie apart are gathered into one block. Rows 1 and 3 down: the lower one goes to 4 and
// the other joins it at 3. Rows 3 and 1 up: the upper one goes to 0 and the other follows at 1,
// whatever order they were given in. A block at the edge stays where it is.
TEST(BasicViewLists, MovedRowsEndTogetherInTheirOrderAndStaySelected)
{
    struct Case
    {
        const char* name;
        std::vector<int> selected;
        bool down;
        Keys order;
        std::vector<int> selectedAfter;
    };
    const Case cases[] = {
        {"rows 1 and 3 down", {1, 3}, true, {L"*A", L"*C", L"*E", L"*B", L"*D", L"*F"}, {3, 4}},
        {"rows 1 and 3 up", {3, 1}, false, {L"*B", L"*D", L"*A", L"*C", L"*E", L"*F"}, {0, 1}},
        {"the top row up", {0}, false, {L"*A", L"*B", L"*C", L"*D", L"*E", L"*F"}, {0}},
        {"the bottom row down", {5}, true, {L"*A", L"*B", L"*C", L"*D", L"*E", L"*F"}, {5}},
        {"the two bottom rows down", {4, 5}, true, {L"*A", L"*B", L"*C", L"*D", L"*E", L"*F"},
         {4, 5}},
        {"one row down", {2}, true, {L"*A", L"*B", L"*D", L"*C", L"*E", L"*F"}, {3}},
        {"nothing selected", {}, true, {L"*A", L"*B", L"*C", L"*D", L"*E", L"*F"}, {}},
        {"rows outside the list", {-1, 6, 40}, false, {L"*A", L"*B", L"*C", L"*D", L"*E", L"*F"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, as a move changes the list.
        BasicViewLists lists = MakeLists();
        lists.Fill({L"*A", L"*B", L"*C", L"*D", L"*E", L"*F"});
        const std::vector<int> after = c.down ? lists.MoveDown(c.selected) : lists.MoveUp(c.selected);
        EXPECT_EQ(CurrentKeys(lists), c.order);
        EXPECT_EQ(after, c.selectedAfter);
        // The display name has to travel with its key, so the first row is checked for both.
        EXPECT_EQ(lists.Current().at(0).value, NameOf(c.order.at(0)));
    }
}

TEST(BasicViewLists, ButtonsFollowTheSelectionsAndMovesNeedAnUnselectedRow)
{
    struct Case
    {
        int availableSelected;
        int currentSelected;
        bool add, remove, move;
    };
    // The numbers are counts of selected rows, over a current list of four. Three of four can
    // move, as one row is left to pass; four of four cannot.
    const Case cases[] = {
        {0, 0, false, false, false}, {1, 0, true, false, false}, {0, 1, false, true, true},
        {2, 3, true, true, true},    {0, 4, false, true, false},
    };
    BasicViewLists lists = MakeLists();
    lists.Fill({L"*A", L"*B", L"*C", L"*D"});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.availableSelected << " " << c.currentSelected);
        const BasicViewLists::ButtonStates states =
            lists.GetButtonStates(c.availableSelected, c.currentSelected);
        EXPECT_EQ(states.add, c.add);
        EXPECT_EQ(states.remove, c.remove);
        EXPECT_EQ(states.move, c.move);
    }
    // An empty list with nothing selected is the edge of that rule: there is no unselected row, so
    // a move stays off.
    BasicViewLists empty = MakeLists();
    empty.Fill({});
    EXPECT_FALSE(empty.GetButtonStates(0, 0).move);
}

TEST(BasicViewLists, FillPutsTheOtherCustomisableKeysUnderTheirGroupsInOrder)
{
    BasicViewLists lists = MakeLists();
    // Neither the model's order nor the groups rearrange the given keys. *D and *A leave Media
    // with *B alone, and Layout keeps its three keys.
    lists.Fill({L"*D", L"*X", L"*A"});
    EXPECT_EQ(CurrentKeys(lists), (Keys{L"*D", L"*X", L"*A"}));
    EXPECT_EQ(lists.Current()[1].value, NameOf(L"*X")) << "a key outside the panels still shows";
    EXPECT_EQ(AvailableKeys(lists),
              (std::vector<Keys>{{L"Media", L"*B"}, {L"Layout", L"*C", L"*E", L"*F"}}));
}

TEST(BasicViewLists, AddedRowsAppendInListOrderAndLeaveTheAvailableList)
{
    BasicViewLists lists = MakeLists();
    lists.Fill({L"*B"});
    // Full rows: 0 Media, 1 *A, 2 *D, 3 Layout, 4 *C, 5 *E, 6 *F. A header row, a repeat and
    // rows outside the list are ignored.
    const std::vector<int> added = lists.Add({5, 0, 1, 5, 3, -2, 99});
    EXPECT_EQ(added, (std::vector<int>{1, 2}));
    EXPECT_EQ(CurrentKeys(lists), (Keys{L"*B", L"*A", L"*E"}));
    EXPECT_EQ(lists.Current()[2].value, NameOf(L"*E"));
    EXPECT_EQ(AvailableKeys(lists), (std::vector<Keys>{{L"Media", L"*D"}, {L"Layout", L"*C", L"*F"}}));
}

TEST(BasicViewLists, ARemovedKeyGoesBackToTheEndOfItsGroup)
{
    BasicViewLists lists = MakeLists();
    lists.Fill({L"*B", L"*X", L"*C"});
    // The rows are handled in list order, so *B is placed before *C although row 2 was given
    // first. Row 7 does not exist and is ignored.
    const std::vector<BasicViewLists::PlacedRow> placed = lists.Remove({2, 0, 1, 7});
    ASSERT_EQ(placed.size(), 2u) << "the key outside the panels has no place to go back to";
    EXPECT_EQ(placed[0].groupTitle, L"Media");
    EXPECT_EQ(placed[0].row.key, L"*B");
    EXPECT_EQ(placed[0].row.value, NameOf(L"*B"));
    EXPECT_EQ(placed[1].groupTitle, L"Layout");
    // *X leaves the current list too, even though it is not among the placed rows.
    EXPECT_TRUE(lists.Current().empty());
    // *B stood between *A and *D before it was chosen; it comes back behind both, since a key is
    // added at the end and not sorted in.
    EXPECT_EQ(AvailableKeys(lists), (std::vector<Keys>{{L"Media", L"*A", L"*D", L"*B"},
                                                       {L"Layout", L"*E", L"*F", L"*C"}}));
}

TEST(BasicViewLists, AKeyWhoseGroupHasNoHeaderGetsANewOneAtTheEnd)
{
    // Only Media has a header here, while the lookup puts *C in Layout.
    BasicViewLists lists({L"Media"}, {{L"*C", L"C"}},
                         [](const std::wstring& key) { return GroupOf.at(key); }, NameOf);
    lists.Fill({});
    // Media stays as a title without keys, and the missing header is made when the key needs it.
    EXPECT_EQ(AvailableKeys(lists), (std::vector<Keys>{{L"Media"}, {L"Layout", L"*C"}}));
}

TEST(BasicViewLists, SaveStoresOnlyAChangedListAndLeavesOutKeysThatAreNotCustomisable)
{
    struct Case
    {
        const char* name;
        Keys shown;  // the current list
        Keys stored; // the list the dialog opened with
        std::optional<Keys> saved;
    };
    // An empty optional means there is nothing to store, which differs from an empty list:
    // removing everything is a change and is saved as no keys. The comparison takes the lists as
    // shown, and uncustomisable keys are dropped afterwards. So *A, *X, *C against itself is
    // unchanged, while *A, *X against *A, *X, *C is saved as *A.
    const Case cases[] = {
        {"unchanged", {L"*A", L"*B"}, {L"*A", L"*B"}, std::nullopt},
        {"unchanged, with a key that is no longer customisable", {L"*A", L"*X", L"*C"},
         {L"*A", L"*X", L"*C"}, std::nullopt},
        {"reordered", {L"*B", L"*A"}, {L"*A", L"*B"}, Keys{L"*B", L"*A"}},
        {"one key fewer", {L"*A", L"*X"}, {L"*A", L"*X", L"*C"}, Keys{L"*A"}},
        {"one key more", {L"*A", L"*B", L"*C"}, {L"*A", L"*B"}, Keys{L"*A", L"*B", L"*C"}},
        {"a new key in the same place", {L"*A", L"*D"}, {L"*A", L"*B"}, Keys{L"*A", L"*D"}},
        {"everything removed", {}, {L"*A"}, Keys{}},
        {"the defaults over another stored list", {L"*C", L"*A", L"*X"}, {L"*F"},
         Keys{L"*C", L"*A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BasicViewLists lists = MakeLists();
        lists.Fill(c.shown);
        const std::optional<Keys> saved = lists.Save(c.stored);
        // Checked first and fatal, so that the expected list below is read only when there is one.
        ASSERT_EQ(saved.has_value(), c.saved.has_value());
        if (saved) {
            EXPECT_EQ(*saved, *c.saved);
        }
    }
}

TEST(BasicViewLists, CustomisableKeysKeepPanelOrderRepeatsAndLeaveOutRefusedAndExcludedKeys)
{
    const std::vector<std::vector<CStdStr<wchar_t>>> panels = {
        {L"*A", L"*Booklet", L"*Split", L"*B"},
        {L"*C", L"*A", L"*Split"},
        {},
    };
    // Two separate rules leave keys out: the function refuses *Booklet, and the list excludes
    // *Split in both panels that hold it. *A is in two panels and is kept twice, in panel order,
    // which gives *A, *B, *C, *A; the empty panel adds nothing.
    const std::vector<KeyValue> keys = BasicViewLists::CollectCustomisable(
        panels, [](const std::wstring& key) { return key != L"*Booklet"; }, {L"*Split"}, NameOf);
    std::vector<std::wstring> found;
    for (const KeyValue& entry : keys) {
        found.push_back(entry.key);
        EXPECT_EQ(entry.value, NameOf(entry.key));
    }
    EXPECT_EQ(found, (std::vector<std::wstring>{L"*A", L"*B", L"*C", L"*A"}));
}
