/*
 * These tests drive a popup control and a boolean control directly, without parsing a PPD, and
 * check each result in two places: the control and the constraint store. A control is built over a
 * store, changed through its setters, then read back through its value, its selected items and the
 * option the store holds for its keyword. The store is shared by address, so it has to outlive the
 * control. Other tests measure and compare the PostScript feature block of the current state.
 */
#include "PPDXBooleanControl.h"
#include "PPDXPopupControl.h"
#include "UIConstraints.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Derives the three parts of an item from its keyword: "A" gets the name "Name A" and the code
// "(A)\n", which is four bytes long. The block sizes expected further down rest on that length.
PopupItems Items(std::initializer_list<const char*> keywords)
{
    PopupItems items;
    for (const char* keyword : keywords) {
        const std::string code = std::string("(") + keyword + ")\n";
        items.push_back(std::make_unique<_PopupItem>(
            keyword, CFString::FromUtf8(std::string("Name ") + keyword),
            PostScriptCode(code.begin(), code.end())));
    }
    return items;
}

// Walks the items with the control's own FirstItem and NextItem, so calling this in the middle of
// another such walk would disturb that walk's position.
std::vector<std::string> Selected(PPDXPopupControl& popup)
{
    std::vector<std::string> selected;
    for (_PopupItem* item = popup.FirstItem(); item != nullptr; item = popup.NextItem()) {
        if (item->selected)
            selected.emplace_back(item->keyword);
    }
    return selected;
}

// The choice the constraint store holds for a keyword.
std::string Recorded(UIConstraints& store, const char* keyword)
{
    // Strings are held once and referred to by position: the keyword's position leads to the
    // option's position, which leads back to the text. A negative option means no choice, returned
    // here as an empty string.
    CStringSoup& strings = store.GetConstraintStrings();
    const int64_t option = store.GetCurrentChoices().GetItem(strings.Find(keyword));
    return option < 0 ? "" : strings.Find(option);
}

struct Popup
{
    // Must stay declared above the control, because members are built in this order and the
    // control receives the store's address while it is constructed.
    UIConstraints store;
    PPDXPopupControl control;

    Popup(bool multiple, std::initializer_list<const char*> keywords, const char* defaultKeyword)
        : control("*QnP", CFString(L"Choice"), ControlFlags(), true, multiple, false,
                  Items(keywords), CString(defaultKeyword), &store)
    {}
};

} // namespace

TEST(PPDXPopupControl, TheDefaultIsSelectedAndRecorded)
{
    Popup popup(false, {"A", "B", "C"}, "B");
    // Values count from 1, so B, the second of three items, is 2. That leaves 0 free to mean no
    // item.
    EXPECT_EQ(popup.control.GetValue(), 2u);
    EXPECT_EQ(popup.control.DefaultValue(), 2u);
    EXPECT_EQ(Recorded(popup.store, "*QnP"), "B");
    EXPECT_EQ(popup.control.CopyCurrentControlValueString(), CFString(L"B"));
}

TEST(PPDXPopupControl, APositionWithoutItemKeepsTheCurrentItem)
{
    Popup popup(false, {"A", "B", "C"}, "B");
    popup.control.SetValue(3);
    EXPECT_EQ(popup.control.CopyCurrentControlValueString(), CFString(L"C"));
    // No item stands at 0: the control reports the 0, yet the current item and the recorded choice
    // remain C from the call before.
    popup.control.SetValue(0);
    EXPECT_EQ(popup.control.GetValue(), 0u);
    EXPECT_EQ(popup.control.CopyCurrentControlValueString(), CFString(L"C"));
    EXPECT_EQ(Recorded(popup.store, "*QnP"), "C");
}

TEST(PPDXPopupControl, SetKeywordSelectFollowsPickOneOrPickMany)
{
    struct Case
    {
        bool multiple;
        std::vector<std::string> selected;
    };
    // A and C are selected before B is chosen. Pick-many adds B to them and gives A, B, C;
    // pick-one clears both and leaves B alone.
    const Case cases[] = {{true, {"A", "B", "C"}}, {false, {"B"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiple ? "pick-many" : "pick-one");
        Popup popup(c.multiple, {"A", "B", "C"}, nullptr);
        // The flags are set on the items themselves, bypassing the control. The walk starts at A,
        // the bare NextItem steps over B, and the next one reaches C.
        popup.control.FirstItem()->selected = true;
        popup.control.NextItem();
        popup.control.NextItem()->selected = true;
        EXPECT_TRUE(popup.control.SetKeywordSelect("B", true));
        EXPECT_EQ(Selected(popup.control), c.selected);
        EXPECT_EQ(popup.control.CopyCurrentControlValueString(), CFString(L"B"));
    }
}

TEST(PPDXPopupControl, AnUnknownKeywordIsRecordedAndSelectsNothing)
{
    Popup many(true, {"A", "B", "C"}, "A");
    many.control.SetKeywordSelect("C", true);
    EXPECT_FALSE(many.control.SetKeywordSelect("X", true));
    EXPECT_EQ(Selected(many.control), (std::vector<std::string>{"A", "C"}));
    // The false result tells that no item matched, but the store already holds the unknown
    // keyword, so result and record have to be read separately.
    EXPECT_EQ(Recorded(many.store, "*QnP"), "X");
    EXPECT_FALSE(many.control.SetKeywordSelect(nullptr, true));

    // A pick-one popup deselects every item it passes, the match or not.
    Popup one(false, {"A", "B", "C"}, "A");
    EXPECT_FALSE(one.control.SetKeywordSelect("X", true));
    EXPECT_TRUE(Selected(one.control).empty());
    // The current item is kept apart from the selected flags: with no flag left, the value string
    // is still A.
    EXPECT_EQ(one.control.CopyCurrentControlValueString(), CFString(L"A"));
}

TEST(PPDXPopupControl, TheValueStringSelectsAnItem)
{
    Popup popup(false, {"A", "B", "C"}, "A");
    // Unlike SetKeywordSelect in a pick-one popup, a text without a matching item leaves the
    // selection as it was. The text compared is the keyword "C", not the name "Name C".
    popup.control.SetCurrentControlWithCFString(CFString(L"Y"));
    EXPECT_EQ(Selected(popup.control), std::vector<std::string>{"A"});
    popup.control.SetCurrentControlWithCFString(CFString(L"C"));
    EXPECT_EQ(Selected(popup.control), std::vector<std::string>{"C"});
    EXPECT_EQ(Recorded(popup.store, "*QnP"), "C");
}

TEST(PPDXPopupControl, RebuildKeepsTheUsersChoice)
{
    Popup popup(false, {"A", "B", "C"}, "A");
    popup.control.SetValue(3);
    // The user's C moves from position 3 to position 2 in the new list B, C, D. It stays selected
    // although the new default is B.
    EXPECT_TRUE(popup.control.Rebuild("Server Choice", Items({"B", "C", "D"}), CString("B")));
    EXPECT_EQ(Selected(popup.control), std::vector<std::string>{"C"});
    EXPECT_EQ(popup.control.GetValue(), 2u);
    EXPECT_STREQ(popup.control.UserName(), "Server Choice");
    EXPECT_STREQ(popup.control.GetDefaultKeyword(), "B");

    // This popup has no default keyword. Rebuild returns false for it and leaves its single item
    // in place.
    Popup without(false, {"A"}, nullptr);
    EXPECT_FALSE(without.control.Rebuild("X", Items({"B"}), CString("B")));
    EXPECT_EQ(without.control.ItemCount(), 1u);
}

TEST(PPDXPopupControl, FeatureBlocksOfItsOptions)
{
    Popup popup(false, {"A", "Empty"}, "A");
    popup.control.FirstItem();
    popup.control.NextItem()->code.clear();
    const std::size_t keyword = std::strlen("*QnP");
    // The terms are "%%BeginFeature: " (16), the keyword (4), " A\n" (3), the code "(A)\n" (4) and
    // "%%EndFeature\n" (13), 40 bytes in all. For Empty the code is replaced by a single line
    // feed, which gives 16 + 4 + 7 + 1 + 13 = 41.
    EXPECT_EQ(popup.control.GetKeywordPSData("A", nullptr), 16 + keyword + 3 + 4 + 13);
    EXPECT_EQ(popup.control.GetKeywordPSData("Empty", nullptr), 16 + keyword + 7 + 1 + 13);
    EXPECT_EQ(popup.control.GetKeywordPSData("Z", nullptr), 0u);
    // Output takes two calls: with a null buffer the method returns the size, and the second call
    // fills a buffer of that size.
    std::string block(popup.control.PostScript(nullptr), '\0');
    popup.control.PostScript(block.data());
    EXPECT_EQ(block, "%%BeginFeature: *QnP A\n(A)\n%%EndFeature\n");

    Popup none(false, {"A"}, nullptr);
    EXPECT_EQ(none.control.PostScript(nullptr), 0u);
    EXPECT_TRUE(none.control.CopyCurrentControlValueString().IsNull());
}

TEST(PPDXPopupControl, LocalNamesComeFromTheLastItemWithTheKeyword)
{
    Popup popup(false, {"A", "B", "A"}, nullptr);
    // Three steps reach the second item with the keyword A. Its name alone is changed, so the
    // lookup shows which of the two was used.
    _PopupItem* last = popup.control.FirstItem();
    last = popup.control.NextItem();
    last = popup.control.NextItem();
    last->name = CFString(L"Second A \u00e9");
    EXPECT_STREQ(popup.control.GetKeywordLocalName("A"), "Second A \xc3\xa9");
    // This compares pointers, not texts: a repeated lookup has to return the same buffer.
    EXPECT_EQ(popup.control.GetKeywordLocalName("A"), popup.control.GetKeywordLocalName("A"));
    EXPECT_EQ(popup.control.GetKeywordLocalName("Z"), nullptr);
    EXPECT_EQ(popup.control.GetKeywordCFLocalName(nullptr), nullptr);
}

TEST(PPDXBooleanControl, ConstructionRecordsTheDefault)
{
    UIConstraints store;
    PPDXBooleanControl boolean("*QnB", CFString(L"B"), ControlFlags(), true,
                               {CString("Yes"), PostScriptCode{'Y', '\n'}},
                               {CString("No"), PostScriptCode()}, true, &store);
    EXPECT_TRUE(boolean.IsTrue());
    // The store gets the fixed words True and False, not the display texts Yes and No.
    EXPECT_EQ(Recorded(store, "*QnB"), "True");
    std::string block(boolean.PostScript(nullptr), '\0');
    boolean.PostScript(block.data());
    EXPECT_EQ(block, "%%BeginFeature: *QnB True\nY\n%%EndFeature\n");
    boolean.SetValue(false);
    EXPECT_EQ(Recorded(store, "*QnB"), "False");
    // The false state has no code, so a blank line stands between the two comment lines.
    EXPECT_EQ(boolean.PostScript(nullptr),
              std::strlen("%%BeginFeature: *QnB False\n\n%%EndFeature\n"));

    // Initialize brings the state back to true and also drops the display text and the code, so
    // the block now has a blank line where "Y" was.
    boolean.Initialize();
    EXPECT_TRUE(boolean.IsTrue());
    EXPECT_EQ(boolean.TrueDisplayText(), nullptr);
    EXPECT_EQ(boolean.PostScript(nullptr),
              std::strlen("%%BeginFeature: *QnB True\n\n%%EndFeature\n"));
}

TEST(PPDXBooleanControl, OnlyTextsBeginningWithTrueSetIt)
{
    struct Case
    {
        const wchar_t* text;
        bool state;
    };
    const Case cases[] = {{L"true", true}, {L"TRUE", true}, {L"Truely", true},
                          {L"yes", false}, {L"Tru", false}, {L"", false}};
    // A null store is accepted; the control then works without recording its choices.
    PPDXBooleanControl boolean("*QnB", CFString(L"B"), ControlFlags(), true, {}, {}, false,
                               nullptr);
    for (const Case& c : cases) {
        // Starting from the opposite state makes the check fail if the text is ignored, for the
        // false cases as well as the true ones.
        boolean.SetValue(!c.state);
        boolean.SetCurrentControlWithCFString(CFString(c.text));
        EXPECT_EQ(boolean.IsTrue(), c.state) << testing::PrintToString(std::wstring(c.text));
    }
}
