/*
 * Drives an option model through its public calls and checks where the group store files each
 * control, what it lists and what it looks up. A test creates groups and adds controls through the
 * model, in some tests calls InitGroups, then reads the result back from the model or from the
 * store inside it. The model starts either bare or with conversion on, and several cases appear
 * under both settings to show what conversion changes. Later tests put QnControlSlots in front of
 * the store and change the store underneath to see that no old answer survives.
 */
#include "ModelFixture.h"

#include "QnControlSlots.h"
#include "QnGroupControl.h"

namespace {

using Keywords = std::vector<CStdStr<wchar_t>>;

// Group keys of a (key, name) list.
Keywords KeysOf(const std::vector<KeyValue>& pairs)
{
    Keywords keys;
    for (const KeyValue& pair : pairs)
        keys.push_back(pair.key);
    return keys;
}

// The option model builds the group store; with conversion on it lays down the standard panels.
class Groups : public testing::Test
{
protected:
    explicit Groups(bool convert = false)
        : model(convert, true, ScopeJobManagement, PdlPostScript, LanguageDefault),
          store(model.GetGroupControl())
    {}

    // Uses the keyword as display name too. The group need not exist: the control is then still
    // found by keyword but sits in no group. A keyword that is already registered gives nullptr,
    // so tests that chain a call on the result must pass a new keyword.
    QnControl* Add(const std::wstring& group, const std::wstring& keyword, bool hidden = false,
                   const std::wstring& flags = L"")
    {
        QnControl* control =
            model.CreateControl(group, UITypePickOne, flags, KeyValue(keyword, keyword), false);
        if (control != nullptr && hidden)
            control->SetHidden(true);
        return control;
    }

    // Turns a failed lookup into a visible marker, so a control in no group can be compared like
    // one in a group.
    std::wstring GroupOf(const std::wstring& keyword) const
    {
        KeyValue group;
        return store.GetControlGroup(keyword, group) == kModelResultOk ? group.key : L"<none>";
    }

    Keywords VisibleGroups(bool withUIGroups = false) const
    {
        std::vector<KeyValue> groups;
        model.GetGroups(groups, withUIGroups);
        return KeysOf(groups);
    }

    // Must stay declared before store: members are initialised in declaration order, and store is
    // bound to an object obtained from the model.
    QnControlInfo model;
    QnGroupControl& store;
};

// Same helpers with conversion on, so the nine standard panels already hold indexes 0 to 8 before
// a test adds anything.
class ConvertingGroups : public Groups
{
protected:
    ConvertingGroups() : Groups(true) {}
};

// A group is listed once at least one of its controls is visible: "Empty" has none, "Hidden" has
// only *A, which is hidden, and "Shown" passes through *C although *B is hidden.
TEST_F(Groups, OnlyGroupsWithAVisibleControlAreShown)
{
    model.CreateGroup(KeyValue(L"Empty", L"Empty"), false);
    model.CreateGroup(KeyValue(L"Hidden", L"Hidden"), false);
    model.CreateGroup(KeyValue(L"Shown", L"Shown"), false);
    Add(L"Hidden", L"*A", true);
    Add(L"Shown", L"*B", true);
    Add(L"Shown", L"*C");
    // A window group holds no controls, so it is exempt from the rule and listed on request only.
    // Its key, FPSummary, follows from the icon id 2509, not from the name passed here.
    model.CreateUIGroup(2509, L"Summary", false);
    EXPECT_EQ(VisibleGroups(), Keywords{L"Shown"});
    EXPECT_EQ(VisibleGroups(true), (Keywords{L"Shown", L"FPSummary"}));
}

// Box1 has the visible *A, Box2 only the hidden *B and Box3 nothing, so Box1 alone is listed. *C
// is visible but belongs directly to the group, which helps none of the boxes.
TEST_F(Groups, SubGroupsNeedAVisibleControlOfTheirOwn)
{
    model.CreateGroup(KeyValue(L"FPLayout", L"Layout"), false);
    model.CreateSubGroup(L"FPLayout", KeyValue(L"Box1", L"Box 1"), L"frame");
    model.CreateSubGroup(L"FPLayout", KeyValue(L"Box2", L"Box 2"), L"");
    model.CreateSubGroup(L"FPLayout", KeyValue(L"Box3", L"Box 3"), L"");
    Add(L"FPLayout", L"*A")->SetSubGroupKeyword(L"Box1");
    Add(L"FPLayout", L"*B", true)->SetSubGroupKeyword(L"Box2");
    Add(L"FPLayout", L"*C");
    std::vector<KeyValue> subGroups;
    model.GetSubGroups(L"FPLayout", subGroups);
    EXPECT_EQ(KeysOf(subGroups), Keywords{L"Box1"});
    EXPECT_EQ(model.GetSubGroupBoxFlags(L"FPLayout", L"Box1"), L"frame");
    // An unknown sub-group or group yields empty flags, the same answer as for a box created
    // without flags, so this call cannot be used to test whether a box exists.
    EXPECT_EQ(model.GetSubGroupBoxFlags(L"FPLayout", L"Box9"), L"");
    EXPECT_EQ(model.GetSubGroupBoxFlags(L"Nowhere", L"Box1"), L"");

    Keywords keywords;
    model.GetSubGroupControls(L"FPLayout", L"Box2", keywords);
    EXPECT_EQ(keywords, Keywords{L"*B"}); // hidden controls are listed
    keywords.clear();
    model.GetGroupControls(L"FPLayout", keywords, /*withoutSubGrouped=*/true);
    EXPECT_EQ(keywords, Keywords{L"*C"});
    EXPECT_EQ(model.GetSubGroupControls(L"Nowhere", L"Box1", keywords), kModelResultFailed);

    EXPECT_EQ(model.SetSubGroupName(L"FPLayout", L"Box1", L"Frame"), kModelResultOk);
    // Only an unknown group makes the rename fail. An unknown sub-group still reports success, so
    // the result code does not prove that a name was changed.
    EXPECT_EQ(model.SetSubGroupName(L"FPLayout", L"Box9", L"Frame"), kModelResultOk);
    EXPECT_EQ(model.SetSubGroupName(L"Nowhere", L"Box1", L"Frame"), kModelResultFailed);
    subGroups.clear();
    model.GetSubGroups(L"FPLayout", subGroups);
    // Box1 is the only entry listed, hence index 0; the rename changed its value and left its key
    // alone.
    EXPECT_EQ(subGroups[0].value, L"Frame");
}

// FPColor is created second, at index 1. Creating it again with atFront set changes the name to
// "Colour" but neither moves it to index 0 nor clears its icon id and hot key.
TEST_F(Groups, AddingAnExistingGroupOnlyRenamesIt)
{
    model.CreateGroup(KeyValue(L"FPMedia", L"Media"), false);
    model.CreateGroup(KeyValue(L"FPColor", L"Color"), false);
    // Set before the second CreateGroup, so the checks below show that these values survive it.
    store.InitGroup(L"FPColor", 2504, 'R');
    model.CreateGroup(KeyValue(L"FPColor", L"Colour"), /*atFront=*/true);
    EXPECT_EQ(store.GetGroup(L"FPColor"), 1);
    KeyValue group;
    // The group's name is read through one of its controls, so the group needs one first.
    Add(L"FPColor", L"*A");
    model.GetControlGroup(L"*A", group);
    EXPECT_EQ(group.value, L"Colour");
    int32_t iconId = 0;
    EXPECT_EQ(model.GetGroupIconId(L"FPColor", iconId), kModelResultOk);
    EXPECT_EQ(iconId, 2504);
    EXPECT_EQ(model.GetGroupHotKey(L"FPColor"), 'R');
    // For an unknown group the hot key is simply 0, while the icon id lookup reports failure.
    EXPECT_EQ(model.GetGroupHotKey(L"Nowhere"), 0);
    EXPECT_EQ(model.GetGroupIconId(L"Nowhere", iconId), kModelResultFailed);
}

// Two old keys are translated even with conversion off: FPPaperSource becomes FPMedia and
// FPTintwell becomes FPColor. FPImageQuality keeps its own key here, whereas with conversion on
// its controls go to FPImage.
TEST_F(Groups, OldGroupKeysLandOnTheirNewPanelsEvenWithoutConversion)
{
    model.CreateGroup(KeyValue(L"FPPaperSource", L"Paper Source"), false);
    model.CreateGroup(KeyValue(L"FPTintwell", L"Tintwell"), false);
    EXPECT_TRUE(model.FindGroup(L"FPMedia"));
    EXPECT_TRUE(model.FindGroup(L"FPColor"));
    EXPECT_FALSE(model.FindGroup(L"FPPaperSource"));
    // The old key is translated for controls as well as for groups, otherwise this control would
    // name a group that does not exist.
    Add(L"FPPaperSource", L"*InputSlot");
    EXPECT_EQ(GroupOf(L"*InputSlot"), L"FPMedia");
    model.CreateGroup(KeyValue(L"FPImageQuality", L"Quality"), false);
    Add(L"FPImageQuality", L"*QnTrapping");
    EXPECT_EQ(GroupOf(L"*QnTrapping"), L"FPImageQuality");
    // With conversion on, this keyword is hidden as soon as it is added; here it has to stay
    // visible.
    Add(L"FPImageQuality", L"*QnRGBOtherPhos");
    EXPECT_FALSE(model.IsControlHidden(L"*QnRGBOtherPhos"));
    EXPECT_TRUE(store.GetNewControls().empty());
}

// Key and hot key are derived from the icon id, and an id without a window, such as 2503, fails
// and adds no group. Hot keys are not unique: 2500 and 2515 both give 'A'.
TEST_F(Groups, WindowGroupsExistOnlyForTheirIconIds)
{
    EXPECT_EQ(model.CreateUIGroup(2503, L"Layout", false), kModelResultFailed);
    EXPECT_TRUE(VisibleGroups(true).empty());
    struct Case
    {
        int32_t iconId;
        const wchar_t* key;
        char hotKey;
    };
    const Case cases[] = {{2500, L"FPBasic", 'A'},
                          {2509, L"FPSummary", 'S'},
                          {2514, L"FPPrinterStatus", 'U'},
                          {2515, L"FPAbout", 'A'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iconId);
        EXPECT_EQ(model.CreateUIGroup(c.iconId, L"Window", c.iconId == 2500), kModelResultOk);
        EXPECT_EQ(model.GetGroupHotKey(c.key), c.hotKey);
    }
    EXPECT_EQ(VisibleGroups(true),
              (Keywords{L"FPBasic", L"FPSummary", L"FPPrinterStatus", L"FPAbout"}));
}

// Compares the keyword-ordered lists with the panel-ordered one. The latter goes through the
// groups front to back and through the controls inside each, so First, placed in front, gives
// *Label, *Z, *M before Second gives *A.
TEST_F(Groups, ListsInKeywordOrderOrPanelOrder)
{
    model.CreateGroup(KeyValue(L"Second", L""), false);
    model.CreateGroup(KeyValue(L"First", L""), /*atFront=*/true);
    Add(L"Second", L"*A", false, L"Rerip");
    // Carries two flags, to show that a search for "Rerip" also matches one entry among several.
    Add(L"First", L"*Z", false, L"Rerip | Impose");
    Add(L"First", L"*M");
    // No group "Nowhere" exists, so *B turns up in the lists by keyword but not in the panel
    // order.
    Add(L"Nowhere", L"*B", false, L"Rerip");
    model.AddControl(std::make_unique<QnControl>(&model, L"First", KeyValue(L"*Label", L""),
                                                 UITypeNone, L"Rerip"),
                     /*atFront=*/true);
    Keywords keywords;
    model.GetSettingControls(keywords);
    // *Label is absent from the setting controls; it is the one control here made with UITypeNone.
    EXPECT_EQ(keywords, (Keywords{L"*A", L"*B", L"*M", L"*Z"}));
    keywords.clear();
    model.GetControlsWithPPDFlag(keywords, L"Rerip");
    // The flag search does include *Label and the groupless *B. Only *M, added without flags,
    // drops out.
    EXPECT_EQ(keywords, (Keywords{L"*A", L"*B", L"*Label", L"*Z"}));
    std::vector<QnControl*> controls;
    model.GetAllControls(controls);
    Keywords panelOrder;
    for (const QnControl* control : controls)
        panelOrder.push_back(control->GetKeyword());
    EXPECT_EQ(panelOrder, (Keywords{L"*Label", L"*Z", L"*M", L"*A"}));
    EXPECT_EQ(GroupOf(L"*B"), L"<none>");
    // This overload returns the group's index: Second moved from 0 to 1 when First was put in
    // front of it. A null control gives -1.
    EXPECT_EQ(store.GetControlGroup(model.FindQnControlFromKeyword(L"*A")), 1);
    EXPECT_EQ(store.GetControlGroup(nullptr), -1);
}

// Takes the controls out of the keyword lookup together with the group, so pointers that Add
// returned for them must not be used afterwards. Removing a group that is already gone still
// reports success.
TEST_F(Groups, RemovingAGroupDeletesItsControls)
{
    model.CreateGroup(KeyValue(L"FPMedia", L""), false);
    Add(L"FPMedia", L"*InputSlot");
    Add(L"FPMedia", L"*MediaType");
    EXPECT_EQ(model.RemoveGroup(L"FPMedia"), kModelResultOk);
    EXPECT_EQ(model.FindQnControlFromKeyword(L"*InputSlot"), nullptr);
    EXPECT_EQ(model.FindQnControlFromKeyword(L"*MediaType"), nullptr);
    EXPECT_FALSE(model.FindGroup(L"FPMedia"));
    EXPECT_EQ(model.RemoveGroup(L"FPMedia"), kModelResultOk);
}

// A second control with the same keyword is refused with nullptr. The first stays registered under
// the same pointer, and the group lists the keyword once.
TEST_F(Groups, FirstRegistrationOfAKeywordWins)
{
    model.CreateGroup(KeyValue(L"FPMedia", L""), false);
    QnControl* first = Add(L"FPMedia", L"*InputSlot");
    EXPECT_EQ(Add(L"FPMedia", L"*InputSlot"), nullptr);
    EXPECT_EQ(model.FindQnControlFromKeyword(L"*InputSlot"), first);
    Keywords keywords;
    model.GetGroupControls(L"FPMedia", keywords, false);
    EXPECT_EQ(keywords, Keywords{L"*InputSlot"});
}

// The new *B must take over index 1, between *A and *C, rather than go to the end of the group.
TEST_F(Groups, ReplacingAControlKeepsItsPlace)
{
    model.CreateGroup(KeyValue(L"FPMedia", L""), false);
    Add(L"FPMedia", L"*A");
    QnControl* old = Add(L"FPMedia", L"*B");
    Add(L"FPMedia", L"*C");
    auto replacement =
        std::make_unique<QnControl>(&model, L"FPMedia", KeyValue(L"*B", L"New"), UITypeNone, L"");
    // Fetched before the move, because the unique_ptr is empty once the store owns the control.
    QnControl* fresh = replacement.get();
    EXPECT_EQ(store.ReplaceControl(old, std::move(replacement)), kModelResultOk);
    EXPECT_EQ(model.FindQnControlFromKeyword(L"*B"), fresh);
    std::vector<QnControl*> controls;
    model.GetAllControls(controls);
    EXPECT_EQ(controls[1], fresh);

    // A control in no group has no panel position to keep, but the keyword lookup must still
    // switch to the replacement.
    QnControl* groupless = Add(L"Nowhere", L"*D");
    EXPECT_EQ(store.ReplaceControl(groupless, std::make_unique<QnControl>(&model, L"Nowhere",
                                                                          KeyValue(L"*D", L"New"),
                                                                          UITypeNone, L"")),
              kModelResultOk);
    EXPECT_EQ(model.FindQnControlFromKeyword(L"*D")->GetDisplayName(), L"New");
    EXPECT_EQ(store.ReplaceControl(nullptr, nullptr), kModelResultFailed);
}

// A slot answers for the keyword its position holds now, and forgets what it found once a
// control is added, replaced or taken out (a kept pointer would dangle or miss the newcomer).
TEST_F(Groups, SlotsFindWhatTheStoreFindsNow)
{
    model.CreateGroup(KeyValue(L"FPMedia", L""), false);
    QnControl* a = Add(L"FPMedia", L"*A");
    QnControl* b = Add(L"FPMedia", L"*B");
    QnControlSlots slots;
    const auto find = [&](std::size_t position, const wchar_t* keyword) {
        return slots.Find(store, position, keyword);
    };
    EXPECT_EQ(find(0, L"*A"), a);
    EXPECT_EQ(find(1, L"*B"), b);
    // A miss. The position is asked again after *C is added, so a remembered "not found" would
    // show up there.
    EXPECT_EQ(find(2, L"*C"), nullptr);
    EXPECT_EQ(find(0, L"*B"), b) << "another keyword at a known position";
    // Positions 0 and 1 have now swapped keywords: a slot must compare the keyword, not rely on
    // the position.
    EXPECT_EQ(find(1, L"*A"), a);
    EXPECT_EQ(find(5, L"*A"), a) << "a position past the known ones";

    QnControl* c = Add(L"FPMedia", L"*C");
    EXPECT_EQ(find(2, L"*C"), c);

    auto replacement =
        std::make_unique<QnControl>(&model, L"FPMedia", KeyValue(L"*A", L"New"), UITypeNone, L"");
    QnControl* fresh = replacement.get();
    ASSERT_EQ(store.ReplaceControl(a, std::move(replacement)), kModelResultOk);
    // Position 1 last answered *A with the control just replaced, so a slot that kept its pointer
    // would return the old one.
    EXPECT_EQ(find(1, L"*A"), fresh);

    ASSERT_EQ(store.RemoveControl(L"*C"), kModelResultOk);
    // Position 2 last held *C, which the store has now removed.
    EXPECT_EQ(find(2, L"*C"), nullptr);
    EXPECT_EQ(find(0, L"*B"), b);
}

// A key with or without its '*' finds the control of the starred keyword, matched exactly (case
// and all), at a position that held another key or a keyword found without the star rule.
TEST_F(Groups, StarredSlotsFindTheStarredKeywordsControl)
{
    model.CreateGroup(KeyValue(L"FPMedia", L""), false);
    QnControl* starred = Add(L"FPMedia", L"*Duplex");
    // As long as "*Duplex" and equal to it after the first character, so a slot check that skipped
    // that character without testing for the star would take one for the other.
    QnControl* bare = Add(L"FPMedia", L"XDuplex"); // a store keyword without the star
    QnControl* tray = Add(L"FPMedia", L"*Tray");
    QnControlSlots slots;
    // One lookup and its expected result. For rows without the star rule the keyword field is not
    // checked.
    struct Step
    {
        bool starRule; // FindStarred, or Find as is
        std::size_t position;
        const wchar_t* key;
        QnControl* control;
        const wchar_t* keyword; // FindStarred's keyword
    };
    // The rows run in order against the same slots, so each depends on what earlier rows left at
    // its position. The ninth, for instance, puts XDuplex at position 1 so that the tenth must
    // tell it from *Duplex. Moving rows changes what they test.
    const Step steps[] = {
        {true, 0, L"Duplex", starred, L"*Duplex"},
        {true, 0, L"Duplex", starred, L"*Duplex"},  // from the slot
        {true, 0, L"*Duplex", starred, L"*Duplex"}, // the same slot, key with its star
        {true, 0, L"duplex", nullptr, L""},         // no case folding
        {true, 0, L"Duplex ", nullptr, L""},
        {true, 0, L"Duple", nullptr, L""},
        {true, 0, L"Tray", tray, L"*Tray"}, // another key at a known position
        {true, 0, L"*Duplex", starred, L"*Duplex"},
        {false, 1, L"XDuplex", bare, L""},         // the slot holds "XDuplex"
        {true, 1, L"Duplex", starred, L"*Duplex"}, // same length less one, no star in the slot
        {false, 2, L"XDuplex", bare, L""},
        {true, 2, L"*Duplex", starred, L"*Duplex"},
        {true, 3, L"", nullptr, L""},
        {true, 3, L"*", nullptr, L""},
        {true, 7, L"Tray", tray, L"*Tray"}, // a position past the known ones
    };
    for (std::size_t index = 0; index < std::size(steps); ++index) {
        const Step& step = steps[index];
        // Several rows use the same key and position, so the index is what identifies a failing
        // one.
        SCOPED_TRACE(testing::Message() << "step " << index);
        if (!step.starRule) {
            EXPECT_EQ(slots.Find(store, step.position, step.key), step.control);
            continue;
        }
        const auto [keyword, control] = slots.FindStarred(store, step.position, step.key);
        EXPECT_EQ(control, step.control);
        // On a hit the returned keyword has its star even if the key had none; on a miss it is
        // empty.
        EXPECT_EQ(std::wstring(keyword), step.keyword);
    }

    // A changed store drops what the slots found.
    auto replacement = std::make_unique<QnControl>(&model, L"FPMedia", KeyValue(L"*Duplex", L"New"),
                                                   UITypeNone, L"");
    // Position 0 last held *Duplex with the old control, so the final lookup would return that one
    // if the slot outlived the replacement.
    QnControl* fresh = replacement.get();
    ASSERT_EQ(store.ReplaceControl(starred, std::move(replacement)), kModelResultOk);
    EXPECT_EQ(slots.FindStarred(store, 0, L"Duplex").second, fresh);
}

// The first entry is an empty string while *QnImageFlag is missing, instead of being left out. The
// list thus has seven entries either way and the other keys keep their positions.
TEST_F(Groups, ImageShiftKeysNameTheFlagOnlyWhenItExists)
{
    Keywords keys;
    model.GetImageShiftKeys(keys);
    const Keywords withoutFlag = {L"",
                                  L"*QnImageAlign",
                                  L"*QnImageUnit",
                                  L"*QnImageFrontX",
                                  L"*QnImageFrontY",
                                  L"*QnImageBackX",
                                  L"*QnImageBackY"};
    EXPECT_EQ(keys, withoutFlag);
    // The group does not exist, and need not: the flag only has to be known by keyword.
    Add(L"Nowhere", L"*QnImageFlag");
    keys.clear();
    model.GetImageShiftKeys(keys);
    EXPECT_EQ(keys.front(), L"*QnImageFlag");
    EXPECT_EQ(keys.size(), 7u);
}

// The booklet control is given the group FPLayout and the sub-group FPBookletMaker even though
// FPLayout was never created. It therefore leaves FPFinishing without appearing in another panel,
// while *QnStapler stays.
TEST_F(Groups, InitGroupsWithoutConversionMovesBookletControlsOutOfEveryPanel)
{
    model.CreateGroup(KeyValue(L"FPFinishing", L"Finishing"), false);
    Add(L"FPFinishing", L"*QnRIPBooklet");
    Add(L"FPFinishing", L"*QnStapler");
    EXPECT_EQ(model.InitGroups(), kModelResultOk);
    // Reads the group keyword stored in the control, which may name a group that does not exist,
    // as the FindGroup check below shows.
    EXPECT_EQ(model.FindQnControlFromKeyword(L"*QnRIPBooklet")->GetGroupKeyword(), L"FPLayout");
    EXPECT_TRUE(model.ControlHasSubGroup(L"*QnRIPBooklet", L"FPBookletMaker"));
    Keywords finishing;
    model.GetGroupControls(L"FPFinishing", finishing, false);
    EXPECT_EQ(finishing, Keywords{L"*QnStapler"});
    EXPECT_FALSE(model.FindGroup(L"FPLayout"));
    int32_t iconId = 0;
    model.GetGroupIconId(L"FPFinishing", iconId);
    EXPECT_EQ(iconId, 2506);
    EXPECT_EQ(model.GetGroupHotKey(L"FPFinishing"), 'F');
}

// One sub-group anywhere is enough to stop InitGroups from assigning its own: Trays is in FPMedia,
// yet the booklet control in FPLayout gets no sub-group. Icons and hot keys are still set.
TEST_F(Groups, InitGroupsAfterASubGroupOnlySetsIconsAndHotKeys)
{
    model.CreateGroup(KeyValue(L"FPMedia", L"Media"), false);
    model.CreateGroup(KeyValue(L"FPLayout", L"Layout"), false);
    model.CreateSubGroup(L"FPMedia", KeyValue(L"Trays", L"Trays"), L"");
    Add(L"FPLayout", L"*QnRIPBooklet");
    model.InitGroups();
    EXPECT_TRUE(model.FindQnControlFromKeyword(L"*QnRIPBooklet")->GetSubGroupKeyword().empty());
    EXPECT_EQ(model.GetGroupHotKey(L"FPLayout"), 'L');
    EXPECT_EQ(model.CreateSubGroup(L"Nowhere", KeyValue(L"Box", L""), L""), kModelResultFailed);
}

// The panels exist at fixed indexes but hold no controls, so the group list is empty even with
// window groups asked for.
TEST_F(ConvertingGroups, StandardPanelsExistButShowNothingYet)
{
    std::vector<KeyValue> groups;
    model.GetGroups(groups, true);
    EXPECT_TRUE(groups.empty());
    const wchar_t* const standard[] = {L"FPJobInfo", L"FPMedia",    L"FPLayout",
                                       L"FPColor",   L"FPImage",    L"FPFinishing",
                                       L"FPVDP",     L"FPStamping", L"QnPPInstallableOptions"};
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(store.GetGroup(standard[i]), i) << i;
    // Each pair is (current keyword, older keyword). *QnPunchEdge is in both roles: the current
    // name for *QnPunch and the older name of *QnPunchHoleType.
    const std::vector<KeyValue> newControls = store.GetNewControls();
    ASSERT_EQ(newControls.size(), 3u);
    EXPECT_EQ(newControls[0].key, L"*QnPunchEdge");
    EXPECT_EQ(newControls[0].value, L"*QnPunch");
    EXPECT_EQ(newControls[1].key, L"*QnPunchHoleType");
    EXPECT_EQ(newControls[1].value, L"*QnPunchEdge");
    EXPECT_EQ(newControls[2].key, L"*QnHTScreen");
    EXPECT_EQ(newControls[2].value, L"*QnScreen");
}

// The control table is consulted first, then the group renames. From the same declared group
// FPImageShift, *QnDuplex goes to FPLayout by the table, while *QnImageAlign goes to FPFinishing.
TEST_F(ConvertingGroups, ControlsLandOnTheStandardPanels)
{
    struct Case
    {
        const wchar_t* declaredGroup;
        const wchar_t* keyword;
        const wchar_t* landsIn;
    };
    const Case cases[] = {
        {L"FPColor", L"*QnHTScreen", L"FPImage"},     // control table
        {L"FPImageShift", L"*QnDuplex", L"FPLayout"}, // control table before renames
        {L"FPImageShift", L"*QnImageAlign", L"FPFinishing"},
        {L"Notes", L"*Notes1", L"FPJobInfo"},
        {L"FPImageQuality", L"*QnSmooth", L"FPImage"},
        {L"QnVVTintwell", L"*QnGamma", L"FPColor"},
        {L"FPMyPanel", L"*QnOwn", L"<none>"}, // the group was never declared
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.keyword)));
        Add(c.declaredGroup, c.keyword);
        EXPECT_EQ(GroupOf(c.keyword), c.landsIn);
    }
}

// FPLooseleaf stands for the standard panel FPVDP, so creating it only changes that panel's name.
// FPMine matches no standard panel and is appended at index 9, after the nine existing ones.
TEST_F(ConvertingGroups, DeclaredOldGroupsRenameTheStandardPanel)
{
    model.CreateGroup(KeyValue(L"FPLooseleaf", L"Looseleaf"), false);
    model.CreateGroup(KeyValue(L"FPMine", L"Mine"), false);
    // GetGroup looks for the key as given and does not translate old ones, hence -1.
    EXPECT_EQ(store.GetGroup(L"FPLooseleaf"), -1);
    Add(L"FPLooseleaf", L"*QnMaster");
    Add(L"FPMine", L"*QnMine");
    std::vector<KeyValue> groups;
    model.GetGroups(groups, false);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].key, L"FPVDP");
    EXPECT_EQ(groups[0].value, L"Looseleaf");
    EXPECT_EQ(groups[1].key, L"FPMine");
    EXPECT_EQ(store.GetGroup(L"FPMine"), 9);
}

// The controls are added as visible, so the hiding comes from the table. It matches whole
// keywords: *QnRGBOther is the beginning of both hidden ones and stays visible.
TEST_F(ConvertingGroups, HideTableHidesItsControls)
{
    Add(L"FPColor", L"*QnRGBOtherPhos");
    Add(L"FPColor", L"*QnRGBOtherGamma");
    Add(L"FPColor", L"*QnRGBOther");
    EXPECT_TRUE(model.IsControlHidden(L"*QnRGBOtherPhos"));
    EXPECT_TRUE(model.IsControlHidden(L"*QnRGBOtherGamma"));
    EXPECT_FALSE(model.IsControlHidden(L"*QnRGBOther"));
}

// Adds controls first and then checks the sub-groups InitGroups sorts them into. Only boxes with a
// visible control are listed, so each expected box needs one of the controls added here.
TEST_F(ConvertingGroups, InitGroupsBuildsTheStandardSubGroups)
{
    Add(L"FPJobInfo", L"*QnDestination");
    Add(L"FPJobInfo", L"*QnDocServer");
    Add(L"FPJobInfo", L"*Notes2");
    Add(L"FPMedia", L"*QnInterlvTray");
    Add(L"FPFinishing", L"*QnImageFlag");
    Add(L"FPFinishing", L"*QnImageFrontX");
    EXPECT_EQ(model.InitGroups(), kModelResultOk);
    std::vector<KeyValue> subGroups;
    model.GetSubGroups(L"FPJobInfo", subGroups);
    // FPJobInfo is here the key of a sub-group inside the group of the same key; the two are
    // looked up separately.
    EXPECT_EQ(KeysOf(subGroups), (Keywords{L"FPDestination", L"FPJobInfo"}));
    Keywords destination;
    model.GetSubGroupControls(L"FPJobInfo", L"FPDestination", destination);
    EXPECT_EQ(destination, (Keywords{L"*QnDestination", L"*QnDocServer"}));
    EXPECT_TRUE(model.ControlHasSubGroup(L"*QnInterlvTray", L"FPSlipSheet"));
    subGroups.clear();
    model.GetSubGroups(L"FPFinishing", subGroups);
    EXPECT_EQ(KeysOf(subGroups), Keywords{L"FPImageShift"});
    int32_t iconId = 0;
    model.GetGroupIconId(L"FPJobInfo", iconId);
    EXPECT_EQ(iconId, 2501);
    // iconId still holds 2501 from the call above, so the -1 expected next must have been written
    // by this call.
    model.GetGroupIconId(L"QnPPInstallableOptions", iconId);
    EXPECT_EQ(iconId, -1);
}

} // namespace
