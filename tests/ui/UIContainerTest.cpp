// UI containers: finding items by key and id, Cancel and the wheel with an open drop-down, the
// last enabled item, the scroll extent's spacer, validation, the disabled tooltip and the fonts
// and rules of added items.
#include "TestItems.h"

#include "EventPump.h"
#include "GuiTest.h"
#include "StringTables.h"
#include "UserInput.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/tokenzr.h>

#include <optional>

namespace {

class UIContainers : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A skip in the base SetUp returns from that function alone. Without this check the
        // container would still be built for a test that is not going to run.
        if (IsSkipped())
            return;
        container = new RecordingContainer(&Frame());
        container->SetSize(Frame().GetClientSize());
    }

    // The container is passed as the parent in front of the given arguments, so a call lists just
    // what follows the parent in the item's constructor. Being a child window, the item is deleted
    // by its parent; the returned pointer is for looking at it.
    template <typename Item, typename... Args> Item* Add(Args&&... args)
    {
        auto* item = new Item(container, std::forward<Args>(args)...);
        container->AddUIBase(item, /*inDialog=*/false);
        return item;
    }

    RecordingContainer* container = nullptr;
};

// The pixel width of a text in the window with the UI font.
int WidthIn(wxWindow& window, const wxString& text)
{
    wxClientDC dc(&window);
    UIBase::GetDC(dc, &window);
    return dc.GetTextExtent(text).GetWidth();
}

} // namespace

TEST_F(UIContainers, FindsTheNthItemOfAKey)
{
    UIBase* first = Add<RunItem>(500, 0, "*Duplex");
    Add<RunItem>(510, 0, "*Staple");
    UIBase* second = Add<RunItem>(520, 0, "*Duplex");
    UIBase* unnamed = Add<RunItem>(530, 0, "");
    struct Case
    {
        const char* key;
        int n;
        UIBase* found;
    };
    // The number counts from 0 among the items that have the key, so the "*Staple" item in between
    // does not shift the second "*Duplex" to 2. Numbers outside the matches, 2 and -1, give null,
    // and the empty key finds the unnamed item.
    const Case cases[] = {
        {"*Duplex", 0, first},    {"*Duplex", 1, second},  {"*Duplex", 2, nullptr},
        {"*Duplex", -1, nullptr}, {"*duplex", 0, nullptr}, {"", 0, unnamed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.key << "' " << c.n);
        EXPECT_EQ(container->GetUIBaseFromKeyword(c.key, c.n), c.found);
    }
}

TEST_F(UIContainers, AnswersForAKeyWithTheSubItemThatHasIt)
{
    class Composite : public RunItem
    {
    public:
        Composite(wxWindow* parent) : RunItem(parent, 600, 0, "*Front"), back(this, "*Back") {}
        // Both overrides have to know "*Back". GetUIBase answers any other key with the composite
        // itself, so it cannot tell whether a key belongs here; HasKey does that.
        bool HasKey(const wxString& key) const override
        {
            return key == "*Back" || RunItem::HasKey(key);
        }
        UIBase* GetUIBase(const wxString& key) override { return key == "*Back" ? &back : this; }
        // A child window held as a member. It is destroyed before the base part of the composite
        // and leaves the list of children then, so the parent does not delete it a second time.
        UIBase back;
    };
    auto* composite = Add<Composite>();
    EXPECT_EQ(container->GetUIBaseFromKeyword("*Back", 0), &composite->back);
    EXPECT_EQ(container->GetUIBaseFromKeyword("*Front", 0), composite);
}

TEST_F(UIContainers, AnIdBelongsToTheFirstItemWhoseRunHoldsIt)
{
    UIBase* wide = Add<RunItem>(500, 2); // 500 to 502
    Add<RunItem>(502, 0);                // shares 502
    UIBase* later = Add<RunItem>(510, 0);
    struct Case
    {
        int id;
        UIBase* owner;
    };
    // Id 502 is in both of the first two runs and goes to the item added first. 503 falls between
    // the runs, and -1 is in none of them.
    const Case cases[] = {{500, wide}, {502, wide}, {503, nullptr}, {510, later}, {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(container->GetUIBaseFromUIId(c.id), c.owner);
    }
}

TEST_F(UIContainers, CancelFirstClosesAnOpenDropDown)
{
    auto* dropDown = new DropDown(container);
    struct Case
    {
        int id;
        bool open;
        bool handled;
    };
    // Cancel counts as handled only while the list is open; with a closed list it is left for
    // others, so that it can still cancel. OK and an ordinary id such as 4001 are not held back by
    // an open list.
    const Case cases[] = {
        {wxID_OK, true, false},      {wxID_OK, false, false}, {wxID_CANCEL, true, true},
        {wxID_CANCEL, false, false}, {4001, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.open ? " open" : " closed"));
        dropDown->open = c.open;
        dropDown->keys.clear();
        dropDown->field->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == dropDown->field; }));
        EXPECT_EQ(container->OnUIEvents(c.id), c.handled);
        // Escape reaches the field on each Cancel, even with the list closed. The difference
        // between the two cases is in the answer, not in the key that is sent. The other ids send
        // no key.
        EXPECT_EQ(dropDown->keys,
                  c.id == wxID_CANCEL ? std::vector<int>{WXK_ESCAPE} : std::vector<int>{});
        EXPECT_EQ(wxWindow::FindFocus(), dropDown->field);
    }
}

TEST_F(UIContainers, AnOpenDropDownTakesTheMouseWheel)
{
    auto* dropDown = new DropDown(container);
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "closed");
        dropDown->open = open;
        dropDown->keys.clear();
        dropDown->field->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == dropDown->field; }));
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        container->OnMouseWheel(wheel);
        // The field is handed the key code 0 once per wheel event, whether its list is open or
        // closed. Its answer then decides what becomes of the wheel.
        EXPECT_EQ(dropDown->keys, std::vector<int>{0});
        // A skipped event goes on to the default handling, which scrolls the container. With the
        // list open the event must end here, or the container would move under the list.
        EXPECT_EQ(wheel.GetSkipped(), !open) << "only a closed drop-down lets the container scroll";
    }
}

TEST_F(UIContainers, TheLastEnabledItemIsTheNearestBeforeADisabledLastOne)
{
    struct Case
    {
        const char* what;
        std::vector<bool> enabled;
        std::optional<int> lastEnabled; // index; none: null
        std::optional<int> last;
    };
    const Case cases[] = {
        {"the last is disabled", {true, false}, 0, 1},
        {"the last two are disabled", {true, false, false}, 0, 2},
        {"all are disabled", {false, false}, std::nullopt, 1},
        {"all are enabled", {true, true}, 1, 1},
        {"no item", {}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a container of its own, since items added to the shared one would still be
        // there in the next case.
        auto* local = new UIContainer(&Frame());
        std::vector<UIBase*> items;
        for (const bool enabled : c.enabled) {
            items.push_back(new UIBase(local, wxEmptyString));
            local->AddUIBase(items.back(), /*inDialog=*/false);
            items.back()->EnableUI(enabled);
        }
        // Turns the expected index into the item's pointer, and "none" into the null that
        // GetLastUI gives.
        const auto item = [&](std::optional<int> index) {
            return index ? items[static_cast<std::size_t>(*index)] : nullptr;
        };
        // With enabled, disabled, disabled, the search goes back from index 2 over 1 to 0, while
        // the plain last item stays at 2. With no enabled item, or no item at all, it ends in
        // null.
        EXPECT_EQ(local->GetLastUI(/*enabledOnly=*/true), item(c.lastEnabled));
        EXPECT_EQ(local->GetLastUI(/*enabledOnly=*/false), item(c.last));
        local->Destroy();
    }
}

TEST_F(UIContainers, IndexesOutsideTheListAnswerNull)
{
    UIBase* only = Add<RunItem>(500, 0);
    EXPECT_EQ(container->GetUI(0, false), only);
    EXPECT_EQ(container->GetUI(1, false), nullptr);
    EXPECT_EQ(container->GetUI(-1, false), nullptr);
    // The search starts before the given index, so nothing is left to look at for 0, even though
    // item 0 is enabled. An index past the end, such as 7, is accepted and still finds item 0.
    EXPECT_EQ(container->PreviousEnabledUI(0), nullptr);
    EXPECT_EQ(container->PreviousEnabledUI(7), only);
}

TEST_F(UIContainers, EachScrollExtentReplacesTheSpacerOfTheLast)
{
    container->SetScrollRate(10, 10);
    container->UpdateScrollBars(300, 900);
    // The extent is held by a spacer in the sizer. Without a sizer there is no place for it, and
    // the call leaves the virtual size as it was.
    EXPECT_EQ(container->GetVirtualSize(), container->GetClientSize()) << "no sizer: nothing";

    container->SetSizer(new wxBoxSizer(wxVERTICAL));
    container->UpdateScrollBars(300, 900);
    ASSERT_EQ(container->GetSizer()->GetItemCount(), 1u);
    EXPECT_EQ(container->GetVirtualSize().GetHeight(), 900);

    container->UpdateScrollBars(300, 1500);
    // Still one entry: the old spacer is gone. Had it stayed, the vertical sizer would add both up
    // to 900 + 1500 = 2400 instead of 1500.
    ASSERT_EQ(container->GetSizer()->GetItemCount(), 1u);
    EXPECT_EQ(container->GetSizer()->GetItem(std::size_t{0})->GetSize(), wxSize(300, 1500));
    EXPECT_EQ(container->GetVirtualSize().GetHeight(), 1500);
}

TEST_F(UIContainers, ValidationFocusesTheControlOfTheFirstRefusal)
{
    auto* good = Add<CheckedItem>(500, /*valid=*/true);
    auto* refusing = Add<CheckedItem>(510, /*valid=*/false);
    auto* later = Add<CheckedItem>(520, /*valid=*/false);
    // The focus starts on an item that agrees, so finding it on the refusing item's field
    // afterwards proves that validation moved it.
    good->Field(1)->SetFocus();
    PumpEvents();

    EXPECT_FALSE(container->ValidateSettings());
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == refusing->Field(1); }));
    EXPECT_EQ(good->asked, 1);
    EXPECT_EQ(later->asked, 0) << "validation stops at the first refusal";
}

TEST_F(UIContainers, ValidationAnswers)
{
    struct Case
    {
        const char* what;
        std::vector<bool> valid;
        bool handsBackField;
        bool answer;
    };
    // With no items there is nothing to refuse, so the answer is true. The last case refuses
    // without naming a control: there is nothing to focus, but the answer must still be false.
    const Case cases[] = {
        {"an empty container", {}, true, true},
        {"every item agrees", {true, true}, true, true},
        {"a refusal without a control", {true, false}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* local = new UIContainer(&Frame());
        int id = 500;
        for (const bool valid : c.valid) {
            local->AddUIBase(new CheckedItem(local, id, valid, c.handsBackField), false);
            // Steps of 10 keep the id runs of the items apart.
            id += 10;
        }
        EXPECT_EQ(local->ValidateSettings(), c.answer);
        local->Destroy();
    }
}

TEST_F(UIContainers, TheDisabledTooltipNamesTheDisablingOptions)
{
    ScopedStringTable german(wxLANGUAGE_GERMAN);
    Add<ValueItem>(500, "*Duplex", "Two-Sided", "Long Edge");
    Add<ValueItem>(510, "*MediaType", "", "Heavyweight");
    wxArrayString keys;
    // The tooltip follows the order of these keys. "*Staple" belongs to no item and gives no line,
    // which leaves the heading and two options, 3 lines in all.
    keys.Add("*Duplex");
    keys.Add("*Staple"); // no item has it
    keys.Add("*MediaType");

    const wxString tip = container->GetDisabledToolTip(keys);
    // Empty lines are kept as tokens, so a stray line break in the tooltip would show up in the
    // count.
    const wxArrayString lines = wxStringTokenize(tip, "\n", wxTOKEN_RET_EMPTY_ALL);
    ASSERT_EQ(lines.size(), 3u) << tip;
    // The heading is followed by filling spaces, so its beginning is compared and not the whole
    // line.
    EXPECT_TRUE(lines[0].StartsWith("Deaktiviert wegen:"));
    EXPECT_EQ(lines[1], "Two-Sided: Long Edge");
    // An item without a display name: no ": ", and its empty name is not filled.
    EXPECT_EQ(lines[2], "Heavyweight");
    // The heading line is filled to the width of the names and the values columns.
    const int columns =
        WidthIn(*container, "Two-Sided: ") +
        std::max({WidthIn(*container, "Deaktiviert wegen:"), WidthIn(*container, "Long Edge"),
                  WidthIn(*container, "Heavyweight")});
    // Together the two checks fix the number of spaces: the heading is as long as the columns
    // allow, and one more space would go beyond them. Widths are compared in pixels because the
    // font's characters differ in width.
    EXPECT_LE(WidthIn(*container, lines[0]), columns);
    EXPECT_GT(WidthIn(*container, lines[0] + " "), columns);

    // When none of the keys has an item, the heading is left out too and no tooltip remains.
    EXPECT_EQ(container->GetDisabledToolTip(wxArrayString(1, "*Staple")), "");
}

TEST_F(UIContainers, TheDisabledTooltipStaysWhileTheMouseMovesBetweenDisabledItems)
{
    Add<ValueItem>(400, "*Duplex", "Two-Sided", "Long Edge");
    Add<ValueItem>(410, "*MediaType", "Media", "Heavyweight");
    auto* staple = Add<RunItem>(500, 1, "*Staple");
    auto* punch = Add<RunItem>(510, 1, "*Punch");
    auto* fold = Add<RunItem>(520, 1, "*Fold");
    auto* hidden = Add<RunItem>(530, 1, "*Trim");
    // Placed well apart, so that each point below hits one item.
    staple->SetPosition(wxPoint(0, 0));
    punch->SetPosition(wxPoint(0, 100));
    fold->SetPosition(wxPoint(0, 200));
    hidden->SetPosition(wxPoint(300, 0));
    for (RunItem* item : {staple, punch, hidden})
        item->EnableUI(false);
    staple->AddDisabledKey("*Duplex");
    punch->AddDisabledKey("*MediaType");
    hidden->AddDisabledKey("*Duplex");
    // Disabled and with a key like the others, but not visible. It must not bring up a tooltip in
    // an empty spot of the window.
    hidden->Hide();
    const wxString stapleTip = container->GetDisabledToolTip(staple->GetDisabledKeys());
    const wxString punchTip = container->GetDisabledToolTip(punch->GetDisabledKeys());
    // If both texts were equal, the step in which the first tip stays over the second item would
    // prove nothing.
    ASSERT_NE(stapleTip, punchTip);

    struct Step
    {
        const char* over;
        wxPoint point;
        wxString tip;
    };
    // The order matters, since each step starts from the tooltip the last one left. Over the
    // second disabled item the first text stays; the enabled item clears it, and the same second
    // item then shows its own text.
    const Step steps[] = {
        {"the first disabled item", staple->GetRect(-1).GetPosition() + wxPoint(2, 2), stapleTip},
        {"another disabled item: the tip stays", punch->GetRect(-1).GetPosition() + wxPoint(2, 2),
         stapleTip},
        {"an enabled item", fold->GetRect(-1).GetPosition() + wxPoint(2, 2), ""},
        {"the other disabled item", punch->GetRect(-1).GetPosition() + wxPoint(2, 2), punchTip},
        {"a hidden disabled item", hidden->GetRect(-1).GetPosition() + wxPoint(2, 2), ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.over);
        container->SetDisabledToolTip(container, step.point);
        EXPECT_EQ(container->GetToolTipText(), step.tip);
    }
}

TEST_F(UIContainers, CommandEventsOfItemsBecomeOnUIEventsAndStopThere)
{
    auto* item = Add<RunItem>(500, 1);
    // Its id, 502, comes after the item's one field, 501, and so lies outside the run of 500 to
    // 501. The container hears of the click all the same.
    auto* button = new wxButton(item, 502, "Go");
    item->GetSizer()->Add(button);
    item->Fit();
    int reachedParent = 0;
    Frame().Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++reachedParent; });
    PumpEvents();

    ClickOn(*button);
    // ChangeValue sends no event and SetValue does. The field is emptied quietly first, so the
    // text event recorded below comes from the second call.
    item->Field(1)->ChangeValue("");
    item->Field(1)->SetValue("typed"); // a text event
    EXPECT_EQ(container->ids, (std::vector<int>{502, 501}));
    // The frame would receive the button event if the container let it climb on.
    EXPECT_EQ(reachedParent, 0);
}

TEST_F(UIContainers, AddedItemsTakeTheUIFontNoLargerThanTheirOwn)
{
    auto* item = new RunItem(container, 500, 2);
    item->SetFont(wxFont(wxFontInfo(14)));
    item->Field(1)->SetFont(wxFont(wxFontInfo(8)));
    item->Field(2)->SetFont(wxFont(wxFontInfo(12)));
    container->AddUIBase(item, /*inDialog=*/true);
    // A null item is ignored. The count below stays at 1.
    container->AddUIBase(nullptr, /*inDialog=*/false);

    EXPECT_EQ(container->GetUICount(), 1);
    EXPECT_TRUE(item->IsInDialog());
    for (wxWindow* window : std::vector<wxWindow*>{item, item->Field(1), item->Field(2)})
        EXPECT_EQ(window->GetFont().GetFaceName(), "DejaVu Sans");
    // The UI font has 10 points here, and each window takes the smaller of that and its own size:
    // 14 becomes 10, 8 stays 8, and 12 becomes 10. The face changes in all three.
    EXPECT_EQ(item->GetFont().GetPointSize(), 10);
    EXPECT_EQ(item->Field(1)->GetFont().GetPointSize(), 8);
    EXPECT_EQ(item->Field(2)->GetFont().GetPointSize(), 10);
}

TEST_F(UIContainers, RulesGoToTheItemThatOwnsTheSourceId)
{
    auto* owner = Add<RunItem>(500, 2);
    // 502 is the last id of the owner's run, not its first, so the source is looked up by run. The
    // rule is stored with that item, while the one for 777 is dropped without an error, leaving a
    // single entry.
    container->AddUpdateUIInfo(502, 3, 900);
    container->AddUpdateUIInfo(777, 3, 900); // no item owns 777
    ASSERT_EQ(owner->GetUpdateInfoSet().size(), 1u);
    EXPECT_EQ(owner->GetUpdateInfoSet()[0].m_nType, 3);
}
