// UI items: their id runs, keys and plain answers, enabling, Tab inside nested items, scrolling
// into view, the OK and Cancel pair and the events they pass on.
#include "TestItems.h"

#include "EventPump.h"
#include "GuiTest.h"
#include "ShownLabels.h"
#include "StringTables.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>

namespace {

class UIItems : public GuiTest
{
};

} // namespace

// The run reaches from the first id to the first id plus the number of fields, both ends included.
// With 2 fields from 500 it holds 500, 501 and 502, while 499 and 503 lie just outside.
TEST_F(UIItems, AnItemOwnsTheRunOfIdsFromItsFirst)
{
    struct Case
    {
        int fields;
        int id;
        bool owned;
    };
    const Case cases[] = {
        {0, 499, false}, {0, 500, true}, {0, 501, false}, // a fresh item owns its first id alone
        {2, 500, true},  {2, 502, true}, {2, 503, false}, {2, 499, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fields << " fields, id " << c.id);
        // Each case builds its item under the same first id, 500, so the item of one case is
        // destroyed before the next one is made.
        auto* item = new RunItem(&Frame(), 500, c.fields);
        EXPECT_EQ(item->HasID(c.id), c.owned);
        item->Destroy();
    }
}

TEST_F(UIItems, AButtonContainersRunIsItsButton)
{
    // The id given here goes to the button inside. The surrounding panel has another id, and
    // asking for that one must fail although it is the container's own window id.
    UIBase container(&Frame(), 5100, "OK");
    auto* button = dynamic_cast<wxButton*>(container.GetUIHandle());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetId(), 5100);
    EXPECT_EQ(button->GetLabel(), "OK");
    EXPECT_TRUE(container.HasID(5100));
    EXPECT_FALSE(container.HasID(container.GetId())) << "the panel's own id is not in the run";
    EXPECT_FALSE(container.HasID(5101));
}

TEST_F(UIItems, KeysAreCaseSensitiveAndAnEmptyKeyAddsNothing)
{
    // The key of this item is the empty string itself. HasKey therefore agrees to "" further down,
    // while GetKeys leaves the empty key out of the list.
    UIBase unnamed(&Frame(), wxEmptyString);
    UIBase duplex(&Frame(), "*Duplex");
    wxArrayString keys;
    unnamed.GetKeys(keys);
    EXPECT_TRUE(keys.empty());
    duplex.GetKeys(keys);
    EXPECT_EQ(keys, wxArrayString(1, "*Duplex"));

    EXPECT_TRUE(unnamed.HasKey(""));
    EXPECT_FALSE(unnamed.HasKey("*Duplex"));
    EXPECT_TRUE(duplex.HasKey("*Duplex"));
    EXPECT_FALSE(duplex.HasKey("*duplex"));
    EXPECT_EQ(duplex.GetUIBase("*Staple"), &duplex) << "a plain item answers for any key";
}

TEST_F(UIItems, APlainItemCarriesNoValueAndNoRange)
{
    UIBase item(&Frame(), "*Copies", 600);
    wxString text = "left over";
    long min = 5;
    long max = 9;
    long value = 42;
    // A recognisable value that is not null, so that "left untouched" can be told from "reset to
    // null". The test compares the pointer and does not use it as a control.
    wxControl* failing = reinterpret_cast<wxControl*>(&item);

    EXPECT_EQ(item.GetUISelection(), -1);
    item.GetUISelection(text);
    EXPECT_EQ(text, "");
    // Filled again because the call before has just emptied it. Without this, the next check would
    // pass even if GetUISetting wrote nothing.
    text = "left over";
    EXPECT_TRUE(item.GetUISetting(text));
    EXPECT_EQ(text, "");
    // A minimum above the maximum, 1 to 0, stands for "no range". Both variables start with other
    // values, 5 and 9, so the call has to write both.
    item.GetRange(min, max);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 0);
    EXPECT_TRUE(item.ValidateSetting(&failing));
    EXPECT_EQ(failing, reinterpret_cast<wxControl*>(&item)) << "left untouched";
    // Even text that is no number is accepted, and the value handed in keeps its 42. A caller
    // cannot take the answer true to mean that a number was stored.
    EXPECT_TRUE(item.IsValidSetting("abc", value));
    EXPECT_EQ(value, 42);
}

TEST_F(UIItems, DisablingKeepsTheDisablingKeysAndEnablingForgetsThem)
{
    // The run is 700 to 702, with Field(1) and Field(2) as child windows, so the test can see that
    // enabling reaches the nested items as well as the item itself.
    RunItem item(&Frame(), 700, 2);
    item.AddDisabledKey("*Duplex");
    item.AddDisabledKey("*Duplex");
    item.AddDisabledKey("*duplex");
    EXPECT_EQ(item.GetDisabledKeys().size(), 2u) << "equal keys once, keys differing in case both";

    // The keys say why the item is disabled, so they are recorded before the call and have to
    // outlive it. The count stays at 2.
    item.EnableUI(false);
    EXPECT_FALSE(item.IsThisEnabled());
    EXPECT_FALSE(item.Field(1)->IsThisEnabled());
    EXPECT_FALSE(item.Field(2)->IsThisEnabled());
    EXPECT_EQ(item.GetDisabledKeys().size(), 2u);

    // Enabling ends every recorded reason at once: the set is emptied, not reduced by one key. A
    // later disabling has to add its keys again.
    item.EnableUI(true);
    EXPECT_TRUE(item.IsThisEnabled());
    EXPECT_TRUE(item.Field(2)->IsThisEnabled());
    EXPECT_TRUE(item.GetDisabledKeys().empty());
}

TEST_F(UIItems, UpdateRulesKeepTheirOrderAndDuplicates)
{
    UIBase item(&Frame(), "*Duplex", 800);
    wxArrayInt ids;
    ids.Add(801);
    ids.Add(805);
    // One overload takes a list of target ids, the other a single id, which is stored as a list of
    // one. The first call here gives one rule with two targets, not two rules.
    item.AddUpdateUIInfo(2, ids);
    item.AddUpdateUIInfo(1, 900);
    item.AddUpdateUIInfo(1, 900);
    // The two equal rules of type 1 both stay, which makes three entries, and the type 2 rule
    // stays in front because it was added first. Nothing is sorted or merged.
    const std::vector<UIUpdateInfo> rules = item.GetUpdateInfoSet();
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].m_nType, 2);
    EXPECT_EQ(std::vector<int>(rules[0].m_arrIds.begin(), rules[0].m_arrIds.end()),
              (std::vector<int>{801, 805}));
    EXPECT_EQ(rules[2].m_nType, 1);
    EXPECT_EQ(std::vector<int>(rules[2].m_arrIds.begin(), rules[2].m_arrIds.end()),
              std::vector<int>{900});
}

TEST_F(UIItems, TabMovesThroughANestedItemsRunAndLeavesItAtItsEnds)
{
    UIBase outer(&Frame(), "outer", 400);
    auto* inner = new RunItem(&outer, 500, 2);
    // A child of the outer item that belongs to no nested item: its id, 600, lies outside the
    // inner run of 500 to 502. It is placed lower down, at y 60, apart from the inner item.
    auto* outside = new wxTextCtrl(&outer, 600, wxEmptyString, wxPoint(0, 60));
    outer.SetSize(400, 100);
    PumpEvents();

    struct Case
    {
        // passedOn is the event's skipped flag. When it is set, the handler has left the Tab to
        // whoever comes next; when it is clear, the handler has moved the focus itself.
        const char* what;
        wxWindow* focused;
        bool forward;
        bool passedOn;
        wxWindow* focusAfter;
    };
    // Inside the run the focus moves by one field, 501 to 502 or back. From 502 forward there is
    // no further window in the run, so the Tab is passed on and the focus is unchanged.
    const Case cases[] = {
        {"Tab to the next field", inner->Field(1), true, false, inner->Field(2)},
        {"Tab on the last window leaves the item", inner->Field(2), true, true, inner->Field(2)},
        {"Shift-Tab to the field before", inner->Field(2), false, false, inner->Field(1)},
        {"a window outside nested items", outside, true, true, outside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.focused->SetFocus();
        // The toolkit may apply a focus change only once events are processed. Sending the Tab
        // earlier would start it from whichever window had the focus before.
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == c.focused; }));
        wxNavigationKeyEvent tab;
        tab.SetDirection(c.forward);
        tab.SetFromTab(true);
        // The handler is called directly instead of through event processing, so no default
        // traversal follows a skipped event. That is why a Tab that is passed on leaves the focus
        // where it was.
        outer.OnNavigationKey(tab);
        EXPECT_EQ(tab.GetSkipped(), c.passedOn);
        PumpEvents();
        EXPECT_EQ(wxWindow::FindFocus(), c.focusAfter);
    }

    // Navigation inside the item's own panel is the standard traversal's.
    inner->Field(1)->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == inner->Field(1); }));
    wxNavigationKeyEvent own;
    own.SetFromTab(true);
    // Here the handler is the inner item's own, not the outer item's. The same field from which
    // the outer item moved on to Field(2) now gives a skipped event.
    inner->OnNavigationKey(own);
    EXPECT_TRUE(own.GetSkipped());
}

TEST_F(UIItems, NextChildFocusFollowsTheRunInIdOrder)
{
    RunItem item(&Frame(), 500, 2);
    // With wxID_ANY the toolkit picks the id, and such ids are negative. The window is therefore
    // outside the run of 500 to 502 in both directions.
    auto* stranger = new wxTextCtrl(&Frame(), wxID_ANY, wxEmptyString);
    PumpEvents();
    struct Case
    {
        const char* what;
        wxWindow* current;
        bool forward;
        bool moved;
        wxWindow* focusAfter; // null: not checked
    };
    // The item's own window counts as the first of the run, with id 500, so going backward from it
    // finds nothing. From a window outside the run, backward enters at the end, 502, while forward
    // does not enter at all.
    const Case cases[] = {
        {"forward from the first field", item.Field(1), true, true, item.Field(2)},
        {"forward from the last window", item.Field(2), true, false, nullptr},
        {"backward from the item's first window", &item, false, false, nullptr},
        {"backward from outside goes to the last window", stranger, false, true, item.Field(2)},
        {"forward from outside", stranger, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(item.SetNextChildFocus(c.current, c.forward), c.moved);
        if (c.focusAfter != nullptr) {
            EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == c.focusAfter; }));
        }
    }
}

TEST_F(UIItems, KeyboardNavigationScrollsOnlyItemsOfAContainerOutsideDialogs)
{
    struct Case
    {
        const char* what;
        bool inContainer;
        bool inDialog;
        bool scrolls;
    };
    const Case cases[] = {
        {"an item of a container", true, false, true},
        {"an item of a dialog", true, true, false},
        {"an item without a container above it", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both windows scroll in the same way and get the same sizes below. The difference is the
        // type alone, so a missing scroll in the last case comes from the search for a container
        // and not from the geometry.
        wxScrolledWindow* area =
            c.inContainer ? new UIContainer(&Frame()) : new wxScrolledWindow(&Frame(), wxID_ANY);
        area->SetSize(200, 100);
        area->SetScrollRate(10, 10);
        area->SetVirtualSize(200, 600);
        // The item covers y 300 to 330 while the area shows about 100 pixels from the top. It is
        // out of sight until something scrolls, which makes a scroll position of 0 a clear sign
        // that nothing did.
        auto* item = new UIBase(area, "*Staple", 900, wxPoint(0, 300), wxSize(100, 30));
        item->SetInDialog(c.inDialog);
        PumpEvents();

        wxNavigationKeyEvent tab;
        tab.SetFromTab(true);
        item->OnNavigationKey(tab);
        PumpEvents();
        // Going through screen coordinates takes the current scroll position into account. The
        // result is where the item's top is seen in the area, not its place in the 600 pixel
        // extent.
        const int top = area->ScreenToClient(item->GetScreenPosition()).y;
        if (c.scrolls) {
            // Moving the view is not enough: the whole item, 30 pixels high, has to end up between
            // the top and the bottom of the client area.
            EXPECT_GT(area->GetViewStart().y, 0);
            EXPECT_GE(top, 0);
            EXPECT_LE(top + 30, area->GetClientSize().GetHeight());
        } else {
            EXPECT_EQ(area->GetViewStart().y, 0);
        }
        area->Destroy();
    }
}

TEST_F(UIItems, MakeVisibleScrollsByWholeUnitsRoundingUp)
{
    auto* area = new UIContainer(&Frame());
    area->SetSize(200, 100);
    area->SetScrollRate(10, 10);
    area->SetVirtualSize(200, 600);
    PumpEvents();
    // Read from the window because scroll bars can take part of the 100 pixels. The child's height
    // is derived from it, so the overhang is 15 pixels whatever the bars take.
    const int visibleHeight = area->GetClientSize().GetHeight();
    // Its top 30 pixels below the visible area's top, its bottom 15 below its bottom.
    auto* child = new wxPanel(area, wxID_ANY, wxPoint(0, 30), wxSize(50, visibleHeight - 30 + 15));
    PumpEvents();

    // The overhang of 15 pixels at 10 pixels a unit is 1.5 units. Rounding down to 1 would leave 5
    // pixels hidden; 2 units show the whole bottom edge, and the child's top is still in view at y
    // 10.
    UIBase::MakeVisible(area, child);
    EXPECT_EQ(area->GetViewStart().y, 2) << "15 pixels round up to 2 units";

    // A child above the visible area: its top meets the area's top.
    area->Scroll(0, 20);
    // Move takes positions relative to the visible area, so the logical y of 150 has to be
    // converted. At 20 units, or 200 pixels, it becomes -50, above the visible area. Bringing the
    // top to the edge means 150 / 10, unit 15.
    child->Move(area->CalcScrolledPosition(wxPoint(0, 150)));
    UIBase::MakeVisible(area, child);
    EXPECT_EQ(area->GetViewStart().y, 15);
}

TEST_F(UIItems, OKAndCancelComeCancelFirstWithOKTheDefault)
{
    ScopedStringTable german(wxLANGUAGE_GERMAN);
    // A missing table would leave the labels untranslated, and the test would then fail at the
    // label checks without showing the cause.
    ASSERT_TRUE(german.IsLoaded());
    UIBase item(&Frame(), wxEmptyString);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const std::vector<UIBase*> pair = item.CreateOKCancelUIs(&Frame(), row, wxALL, 5);
    Frame().SetSizer(row);
    // The buttons get their final places only here. The comparison of their x positions below
    // depends on it.
    Frame().Layout();

    ASSERT_EQ(pair.size(), 2u);
    EXPECT_TRUE(pair[0]->HasID(wxID_CANCEL));
    EXPECT_TRUE(pair[1]->HasID(wxID_OK));
    // GetLabel returns the text as it was set, with the "&" of the keyboard shortcut still in it.
    EXPECT_EQ(pair[0]->GetUIHandle()->GetLabel(), "&Abbrechen");
    EXPECT_EQ(pair[1]->GetUIHandle()->GetLabel(), "&OK");
    EXPECT_EQ(row->GetItem(std::size_t{0})->GetWindow(), pair[0]);
    EXPECT_EQ(row->GetItem(1)->GetWindow(), pair[1]);
    EXPECT_LT(pair[0]->GetPosition().x, pair[1]->GetPosition().x) << "Cancel left of OK";
    // The frame's default item is the button inside the container, since Enter has to press a
    // button and not the panel around it.
    EXPECT_EQ(Frame().GetDefaultItem(), pair[1]->GetUIHandle());
}

// GTK puts its own stock label, in the desktop's language, on a stock id whose label is the
// stock one ("&OK", "Cancel"): an English window under a German desktop would read "Abbrechen",
// a French one "Valider". The buttons must show the module's own labels.
TEST_F(UIItems, OKAndCancelShowTheModulesLabelsNotTheToolkitsStockLabels)
{
    const struct
    {
        wxLanguage language;
        const char* cancel; // UTF-8, as shown
        const char* ok;
    } cases[] = {
        {wxLANGUAGE_ENGLISH, "Cancel", "OK"},
        {wxLANGUAGE_FRENCH, "Annuler", "OK"},
        {wxLANGUAGE_GERMAN, "Abbrechen", "OK"},
        {wxLANGUAGE_JAPANESE, "キャンセル(C)", "OK(O)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cancel);
        const ScopedStringTable table(c.language, TableSource::Shipped);
        // For English no table is loaded, and the labels are the ones the module has without
        // translation.
        ASSERT_EQ(table.IsLoaded(), c.language != wxLANGUAGE_ENGLISH);
        UIBase item(&Frame(), wxEmptyString);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        const std::vector<UIBase*> pair = item.CreateOKCancelUIs(&Frame(), row, wxALL, 5);
        Frame().SetSizer(row);
        ASSERT_EQ(pair.size(), 2u);
        const auto* cancel = dynamic_cast<wxButton*>(pair[0]->GetUIHandle());
        const auto* ok = dynamic_cast<wxButton*>(pair[1]->GetUIHandle());
        ASSERT_TRUE(cancel != nullptr && ok != nullptr);
        EXPECT_EQ(cancel->GetId(), wxID_CANCEL);
        EXPECT_EQ(ok->GetId(), wxID_OK);
        // The text on the screen is what counts here. GetLabel could return the module's label
        // even while the toolkit draws its own for a stock id.
        EXPECT_EQ(ShownButtonText(*cancel).utf8_string(), c.cancel);
        EXPECT_EQ(ShownButtonText(*ok).utf8_string(), c.ok);
        // Setting no sizer deletes the old row while its buttons still exist. The frame is then
        // empty for the next language, which builds its own pair.
        Frame().SetSizer(nullptr);
        for (UIBase* button : pair)
            button->Destroy();
    }
}

TEST_F(UIItems, ButtonContainersAreMadeByTheItemThatAsks)
{
    // The brackets mark the labels that came through this override, and the counter shows that it
    // ran once for each of the two buttons.
    class Framed : public UIBase
    {
    public:
        using UIBase::UIBase;
        UIBase* CreateButtonContainer(wxWindow* parent, int id, const wxString& label) override
        {
            ++made;
            return UIBase::CreateButtonContainer(parent, id, "[" + label + "]");
        }
        int made = 0;
    };
    Framed item(&Frame(), wxEmptyString);
    std::vector<UIBase*> pair;
    // The pair is made through the virtual CreateButtonContainer of the item that is asked. A
    // derived item can thus change the buttons without repeating how the pair is put together, and
    // Cancel still comes first.
    item.CreateOKCancelUIBases(&Frame(), pair);
    EXPECT_EQ(item.made, 2);
    EXPECT_EQ(pair[0]->GetUIHandle()->GetLabel(), "[Cancel]");
    EXPECT_EQ(pair[1]->GetUIHandle()->GetLabel(), "[OK]");
}

TEST_F(UIItems, CommandEventsPassThroughTheItemToItsContainer)
{
    class Stopping : public RunItem
    {
    public:
        using RunItem::RunItem;
        // An event that is handled without Skip() goes no further. The empty body is therefore
        // what keeps the check-box event from the container.
        void OnCheckBox(wxCommandEvent&) override {} // stops check-box events here
    };
    auto* container = new RecordingContainer(&Frame());
    container->SetSize(400, 200);
    auto* item = new Stopping(container, 500, 1);
    container->AddUIBase(item, /*inDialog=*/false);

    // The events are made by hand and sent from the field, so their types need not suit the kind
    // of control. Each starts at the nested field and has to climb through the item.
    for (const wxEventType type : {wxEVT_BUTTON, wxEVT_CHECKBOX, wxEVT_RADIOBUTTON}) {
        wxCommandEvent event(type, 501);
        event.SetEventObject(item->Field(1));
        item->Field(1)->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_EQ(container->ids, (std::vector<int>{501, 501})) << "the check box stopped at the item";
}

TEST_F(UIItems, AParentEventCarriesTheItemsFirstId)
{
    auto* parent = new wxPanel(&Frame());
    auto* item = new UIBase(parent, "*Preview", 700);
    int id = 0;
    wxObject* object = nullptr;
    parent->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        id = event.GetId();
        object = event.GetEventObject();
    });
    // No events are pumped before the checks, so the parent's handler has to run during this call.
    // The event names the item itself as its object, and 700 as its id.
    item->SetParentEvent(wxEVT_BUTTON);
    EXPECT_EQ(id, 700);
    EXPECT_EQ(object, item);
}

TEST_F(UIItems, RectanglesAreInTheParentsCoordinates)
{
    auto* item = new RunItem(&Frame(), 500, 2);
    item->Move(30, 40);
    PumpEvents();
    // -1 asks for the whole item. Other numbers count within the run, so 2 means the window with
    // id 502.
    EXPECT_EQ(item->GetRect(-1), wxRect(wxPoint(30, 40), item->GetSize()));
    const wxRect field = item->GetRect(2);
    // The field's own position is relative to the item. Adding the item's 30 and 40 gives the
    // place in the frame, which is what a caller working in the parent needs.
    EXPECT_EQ(field.GetPosition(), item->Field(2)->GetPosition() + wxPoint(30, 40));
    EXPECT_EQ(field.GetSize(), item->Field(2)->GetSize());
    EXPECT_EQ(item->GetRect(5), wxRect()) << "no window of that id";
}

TEST_F(UIItems, ItemsAndContainersAreKnownToTheToolkitsClassInformation)
{
    UIBase item(&Frame(), wxEmptyString);
    UIContainer container(&Frame());
    EXPECT_TRUE(item.IsKindOf(wxClassInfo::FindClass("UIBase")));
    EXPECT_TRUE(item.IsKindOf(wxCLASSINFO(wxPanel)));
    EXPECT_FALSE(container.IsKindOf(wxCLASSINFO(UIBase)));
    EXPECT_TRUE(container.IsKindOf(wxClassInfo::FindClass("UIContainer")));

    // A plain panel lies between the item and the container. The search has to climb past it
    // instead of looking at the direct parent alone.
    auto* nested = new UIBase(new wxPanel(&container), "*Staple");
    EXPECT_EQ(nested->GetUIContainer(), &container);
    EXPECT_EQ(item.GetUIContainer(), nullptr);
}

TEST_F(UIItems, AResizedWindowRefitsItsParentAndTheWindowAboveButNotAContainer)
{
    for (const bool containerAbove : {false, true}) {
        SCOPED_TRACE(containerAbove ? "a container above" : "a panel above");
        wxWindow* above = containerAbove ? static_cast<wxWindow*>(new UIContainer(&Frame()))
                                         : new wxPanel(&Frame());
        auto* parent = new wxPanel(above);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* field = new wxTextCtrl(parent, wxID_ANY);
        row->Add(field);
        parent->SetSizer(row);
        row->Fit(parent);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(parent);
        above->SetSizer(column);
        // Larger than the field needs in both directions, so that refitting the window above shows
        // as a change of size.
        above->SetSize(300, 200);
        PumpEvents();

        // A new minimum size changes nothing on screen by itself. LayoutParent has to make the
        // sizers work again before the parent becomes 250 wide.
        field->SetMinSize(wxSize(250, field->GetSize().GetHeight()));
        UIBase::LayoutParent(field);
        EXPECT_EQ(parent->GetSize().GetWidth(), 250) << "the parent fits its sizer again";
        // A container has a scrolled extent and must not shrink to its content, so the refitting
        // stops below it. A plain panel is fitted to the parent, its only child.
        if (containerAbove)
            EXPECT_EQ(above->GetSize(), wxSize(300, 200)) << "a container keeps its size";
        else
            EXPECT_EQ(above->GetSize(), parent->GetSize()) << "the window above is refitted";
        above->Destroy();
    }
}
