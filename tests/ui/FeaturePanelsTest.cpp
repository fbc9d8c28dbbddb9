// The feature panels of the job-properties window over tests/fixtures/ui/feature-panels.ppd.
#include "JobWindow.h"
#include "Screenshot.h"
#include "StringTables.h"

#include "JPBasicPanel.h"
#include "JPGroupContainer.h"
#include "JPGroupControlBase.h"
#include "JPGroupControls.h"
#include "JPGroupPanel.h"
#include "JPGroupPanelHeader.h"
#include "JPJobViewPanel.h"
#include "JPPanelHeader.h"
#include "JPTintwellPanel.h"
#include "JPUIDateTime.h"
#include "JPUIJobOverview.h"
#include "JPUIJobViewPanel2.h"
#include "JPUINUp.h"
#include "JPUIPageRange.h"
#include "UILanguageManager.h"
#include "UserInput.h"

#include "CNComboBox.h"
#include "CNNotebook.h"

#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace {

// An item whose value never validates; counts the times it was asked.
class RefusingItem : public UIBase
{
public:
    explicit RefusingItem(wxWindow* parent) : UIBase(parent, "refusing") {}
    // Leaves the output pointer alone, so a failure reported to the window has to be traced
    // through the panel and not through this item.
    bool ValidateSetting(wxControl**) override
    {
        ++m_asked;
        return false;
    }
    int m_asked = 0;
};

bool IsGap(const wxSizerItem& item, int heightPx)
{
    // The spacer test comes first because an item holding a window or sizer has no spacer size to
    // ask for. The height must match exactly.
    return item.IsSpacer() && item.GetSpacer() == wxSize(0, heightPx);
}

// Looks at the sizer's direct items only; gaps inside a nested sub-group's sizer are not counted
// and need a call of their own.
int CountGaps(wxSizer& sizer, int heightPx)
{
    int count = 0;
    for (const wxSizerItem* item : sizer.GetChildren())
        count += IsGap(*item, heightPx) ? 1 : 0;
    return count;
}

// The titles of the boxes in a column sizer, top to bottom.
std::vector<wxString> BoxTitles(wxSizer& column)
{
    std::vector<wxString> titles;
    for (wxSizerItem* item : column.GetChildren()) {
        // An item holding a window or a gap has a null sizer, for which the cast gives null as
        // well, so such items are passed over.
        if (auto* box = dynamic_cast<wxStaticBoxSizer*>(item->GetSizer()))
            titles.push_back(box->GetStaticBox()->GetLabel());
    }
    return titles;
}

// The index in the sizer of the first row whose columns hold boxes; -1 when none.
int BoxRowIndex(wxSizer& layout, std::size_t from = 0)
{
    // The start index lets a caller find a second row by searching on from one past the first.
    const wxSizerItemList& items = layout.GetChildren();
    for (std::size_t i = from; i < items.size(); ++i) {
        wxSizer* row = items[i]->GetSizer();
        // Both checks must come before the first child is taken: a window or gap has no sizer
        // here, and an empty row has no first child.
        if (row == nullptr || row->GetChildren().empty())
            continue;
        // Looking at the left column is enough, because boxes are placed there first.
        if (wxSizer* column = row->GetChildren()[0]->GetSizer(); column != nullptr &&
                                                                 !BoxTitles(*column).empty())
            return static_cast<int>(i);
    }
    return -1;
}

// Returns a position in the same item list that BoxRowIndex searches, so the two results can be
// compared to tell what stands above what.
int IndexOf(wxSizer& layout, wxWindow* window)
{
    const wxSizerItemList& items = layout.GetChildren();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->GetWindow() == window)
            return static_cast<int>(i);
    }
    return -1;
}

// Three jobs as a server hands them in: each carries its page size, which the server's
// defaults leave out.
std::vector<HostJob> ThreeA4Jobs()
{
    std::vector<HostJob> jobs = ThreeJobs();
    // Taken by reference, so the page size is added to the jobs in the list that is returned.
    for (HostJob& job : jobs)
        job.attributes.emplace_back(L"PageSize", L"A4");
    return jobs;
}

class FeaturePanels : public JobWindowTest
{
protected:
    JPFrame& ShowMediaPanel();

    // Every sub-group starts closed, whatever an earlier window of the process recorded.
    JPFrame& Open(JPUIScope scope = 1, const std::function<void(JPUISession&)>& before = {})
    {
        // Scope 3 is opened as the driver and any other scope under the "KRD" host name. The
        // fixture file is the same for both.
        Begin(ThreeA4Jobs(), scope == 3 ? L"Driver" : L"KRD", UIFixture("feature-panels.ppd"));
        // The callback puts the session's state in place for the panels, which take the recorded
        // open or closed state when they are built.
        return Build(scope, [&](JPUISession& session) {
            JPUIConfig& config = *GetJPUIConfig(m_id);
            for (const wchar_t* key : {L"QnSGSlip", L"QnSGBin", L"QnSGSort"}) {
                (void)config.GetSubHeaderStatus(key);
                config.UpdateSubHeaderStatus(key, /*open=*/false);
            }
            // Run after the closing above, so a test can still override it. The default is an
            // empty function, which must not be called.
            if (before)
                before(session);
        });
    }
    static JPGroupContainer& Panels(JPFrame& frame) { return *frame.GetGroupContainer(); }
    static JPGroupPanelBase& Panel(JPFrame& frame, const wchar_t* group)
    {
        const int index = Panels(frame).GetGroupIndex(CStdStr<wchar_t>(group));
        EXPECT_GE(index, 0) << "no panel of the group";
        // If the lookup gave -1, the cast makes it a huge index and at() throws instead of reading
        // outside the list.
        return *Panels(frame).GetGroupPanels().at(static_cast<std::size_t>(index));
    }
    static JPGroupControlBase& Controls(JPFrame& frame, const wchar_t* group)
    {
        return *Panel(frame, group).GetControlContainer();
    }
    // Gives null for an unknown key. Many callers dereference the result directly, so they must
    // pass a key that the fixture's group has.
    static JPUIContainer* SubGroup(JPGroupControlBase& controls, const wchar_t* key)
    {
        for (JPUIContainer* subGroup : controls.GetSubGroups()) {
            if (subGroup->GetGroup().key == key)
                return subGroup;
        }
        return nullptr;
    }
    // A click on the sub-group's header arrow, as the header reports it.
    static void ClickHeader(JPGroupControlBase& controls, JPUIContainer& subGroup)
    {
        // The event goes to the container but names the header as its source, and that is how the
        // container learns which sub-group to toggle. A second click closes it again.
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetEventObject(subGroup.GetSubHeader());
        controls.GetEventHandler()->ProcessEvent(up);
        PumpEvents();
    }
    // Returns the first button among the header's direct children, or null if it has none.
    static wxButton* HeaderButton(const JPGroupPanelBase& panel)
    {
        for (wxWindow* child : panel.GetHeader()->GetChildren()) {
            if (auto* button = dynamic_cast<wxButton*>(child))
                return button;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(FeaturePanels, TheBasicAndColourGroupsGetTheirPanelsAndEveryOtherGroupTheOrdinaryOne)
{
    // Booklet maker 20 and 29, no watermark information in this scope: layout and stamping get
    // the ordinary panel, as do the groups without a row and the one without an icon; the
    // basic group (icon 2500) gets the basic panel and the colour group (icon 2504) the colour
    // panel, each an ordinary panel of its own class.
    for (const int32_t version : {20, 29}) {
        SCOPED_TRACE(version);
        JPFrame& frame = Open(1, [&](JPUISession& session) {
            // The version is set through the callback, so the session has it before its panels are
            // built.
            session.GetControlInfo()->SetBookletVersion(version);
        });
        ASSERT_FALSE(Model().HasWatermarkInfo());
        std::vector<KeyValue> groups;
        Panels(frame).GetUIGroups(groups);
        ASSERT_GE(groups.size(), 12u);
        for (JPGroupPanelBase* panel : Panels(frame).GetGroupPanels()) {
            SCOPED_TRACE(panel->GetGroup().key);
            EXPECT_NE(dynamic_cast<JPGroupPanel*>(panel), nullptr);
            // Comparing the two truth values checks both directions: the colour group has the
            // colour panel, and no other group has it. The basic panel is checked the same way.
            EXPECT_EQ(dynamic_cast<JPTintwellPanel*>(panel) != nullptr,
                      panel->GetGroup().key == L"FPColor");
            EXPECT_EQ(dynamic_cast<JPBasicPanel*>(panel) != nullptr,
                      panel->GetGroup().key == L"FPBasic");
            EXPECT_NE(dynamic_cast<JPGroupControls*>(panel->GetControlContainer()), nullptr);
            // The wx class information names the base class for each panel, so the kinds can be
            // told apart only by dynamic_cast, as above.
            EXPECT_STREQ(panel->GetClassInfo()->GetClassName(), L"JPGroupPanelBase");
        }
        EXPECT_EQ(Panels(frame).GetMixedMediaUI(), nullptr);
        EXPECT_EQ(Panels(frame).GetLayoutUI(), nullptr);
        EXPECT_EQ(Panels(frame).GetWorkflowUI(), nullptr);
        TearDown();
    }
}

TEST_F(FeaturePanels, EveryOptionGetsTheControlOfItsTypeTheDateTimeIncluded)
{
    JPFrame& frame = Open();
    EXPECT_NE(dynamic_cast<JPUIDateTime*>(PanelControl(frame, L"*QuarnPrintTime")), nullptr);
    for (const wchar_t* key : {L"*PageSize", L"*MediaType", L"*QnTray", L"*QnWeight",
                               L"*QnSlipColour", L"*QnCoverColour", L"*OutputBin",
                               L"*QnSortOrder", L"*QnExtraNote", L"*Duplex"}) {
        SCOPED_TRACE(wxString(key));
        JPUIBase* control = PanelControl(frame, key);
        ASSERT_NE(control, nullptr);
        // The control lives in the panel of the option's group.
        KeyValue group;
        // The model tells which group the option belongs to. The panel found through the control
        // must be the one found through that group's key.
        Model().GetControlGroup(key, group);
        EXPECT_EQ(Panels(frame).GetGroupIndex(control), Panels(frame).GetGroupIndex(group.key));
    }
}

TEST_F(FeaturePanels, TheHeaderButtonIsDefaultsForTheDriverAndResetOtherwiseAndResets)
{
    struct Case
    {
        JPUIScope scope;
        const char* label;
    };
    const Case cases[] = {{1, "R&eset"}, {3, "&Defaults"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        JPFrame& frame = Open(c.scope);
        JPGroupPanelBase& media = Panel(frame, L"FPMedia");
        wxButton* button = HeaderButton(media);
        ASSERT_NE(button, nullptr);
        // The menu mark is stripped on both sides, so "R&eset" is compared as "Reset".
        EXPECT_EQ(button->GetLabelText(), wxStripMenuCodes(c.label));

        JPGroupControlBase& controls = *media.GetControlContainer();
        // The medium is moved away from its default first; otherwise the reset would have nothing
        // to undo and the check for "Plain" would pass without it.
        ASSERT_TRUE(controls.SetControlSetting(controls.GetUIBaseFromKeyword(L"*MediaType"),
                                               L"Gloss"));
        // An unrelated command is reported as not handled, while the button's own label is
        // accepted with its menu mark still in it.
        EXPECT_FALSE(media.OnButtonCommand("Print"));
        EXPECT_TRUE(media.OnButtonCommand(button->GetLabel()));
        CStdStr<wchar_t> value;
        Model().GetControlCurrentSetting(L"*MediaType", value);
        EXPECT_EQ(value, L"Plain");
        TearDown();
    }
}

TEST_F(FeaturePanels, AResetButtonLabelledInTheUsersLanguageStillResets)
{
    JPFrame& frame = Open();
    // Loaded after the window is open, so the window's own panels are already built. The panel
    // made by hand below is the one that takes the German label.
    ScopedStringTable german(wxLANGUAGE_GERMAN);
    auto* panel = new JPGroupPanel(m_id, &frame, KeyValue(L"FPMedia", L"Media"));
    // The title comes first because it makes the header in which the button is then looked up; the
    // controls are needed for the reset itself.
    panel->CreateTitle(m_id);
    panel->AddButtons(JPUITypeKRD);
    panel->CreateControlUI(m_id);
    wxButton* button = HeaderButton(*panel);
    ASSERT_NE(button, nullptr);
    // The literal is split after the escape because the "c" that follows is a hex digit and would
    // otherwise be read as part of it.
    EXPECT_EQ(button->GetLabelText(), wxString::FromUTF8("Zur\xc3\xbc" "cksetzen"));
    EXPECT_FALSE(panel->OnButtonCommand("Reset")) << "the English word is no command now";
    // The command is matched by the translated word inside the label, with the menu mark ignored
    // even in the middle of the word.
    EXPECT_TRUE(panel->OnButtonCommand("Alle Zu&r\xc3\xbc" "cksetzen")) << "a label holding the word";
    JPGroupControlBase& controls = *panel->GetControlContainer();
    ASSERT_TRUE(controls.SetControlSetting(controls.GetUIBaseFromKeyword(L"*MediaType"), L"Gloss"));
    EXPECT_TRUE(panel->OnButtonCommand(button->GetLabel()));
    CStdStr<wchar_t> value;
    Model().GetControlCurrentSetting(L"*MediaType", value);
    EXPECT_EQ(value, L"Plain");
}

TEST_F(FeaturePanels, GapsFollowTheHeaderPrecedeTheFirstSubGroupAndEndAllButTheLast)
{
    JPFrame& frame = Open();
    JPGroupControlBase& media = Controls(frame, L"FPMedia");
    wxSizer& layout = *media.GetLayoutSizer();
    EXPECT_TRUE(IsGap(*layout.GetChildren()[0], 14));
    // One gap of 18 stands in the panel's own sizer, ahead of the first sub-group. Those that end
    // a sub-group lie in the sub-group's sizer and are not counted here.
    EXPECT_EQ(CountGaps(layout, 18), 1);

    JPGroupControlBase& extras = Controls(frame, L"Extras");
    EXPECT_EQ(CountGaps(*extras.GetLayoutSizer(), 18), 0) << "no sub-group, no gap";

    JPGroupControlBase& output = Controls(frame, L"FPOutput");
    ASSERT_EQ(output.GetSubGroups().size(), 2u);
    JPUIContainer& bins = *output.GetSubGroups()[0];
    JPUIContainer& sort = *output.GetSubGroups()[1];
    // Each sub-group repeats the panel's pattern with 14 at its top. The closing gap of 18 is
    // present in "Bins", which has a successor, and absent in "Sorting".
    EXPECT_TRUE(IsGap(*bins.GetSizer()->GetChildren()[0], 14));
    EXPECT_TRUE(IsGap(*bins.GetSizer()->GetChildren().back(), 18));
    EXPECT_EQ(CountGaps(*sort.GetSizer(), 18), 0) << "the model's last sub-group";
    EXPECT_EQ(CountGaps(*output.GetLayoutSizer(), 18), 1);
}

TEST_F(FeaturePanels, BoxGroupsStandLeftRightLeftBeforeTheNextSubGroupAndAtTheEnd)
{
    JPFrame& frame = Open();
    JPGroupControlBase& media = Controls(frame, L"FPMedia");
    wxSizer& layout = *media.GetLayoutSizer();
    const int boxes = BoxRowIndex(layout);
    ASSERT_GE(boxes, 0);
    wxSizer& row = *layout.GetChildren()[static_cast<std::size_t>(boxes)]->GetSizer();
    ASSERT_EQ(row.GetChildren().size(), 2u);
    // Boxes alternate between the columns in their order: Tray goes left, Weight right and Coating
    // left again under Tray.
    EXPECT_EQ(BoxTitles(*row.GetChildren()[0]->GetSizer()),
              (std::vector<wxString>{"Tray", "Coating"}));
    EXPECT_EQ(BoxTitles(*row.GetChildren()[1]->GetSizer()), (std::vector<wxString>{"Weight"}));

    JPUIContainer* slips = SubGroup(media, L"QnSGSlip");
    ASSERT_NE(slips, nullptr);
    EXPECT_LT(boxes, IndexOf(layout, slips->GetSubHeader()));
    // The search resumes one row further down, so it finds the boxes that follow the slip-sheet
    // sub-group and not the first row again.
    const int last = BoxRowIndex(layout, static_cast<std::size_t>(boxes) + 1);
    EXPECT_GT(last, IndexOf(layout, slips));
    wxSizer& lastRow = *layout.GetChildren()[static_cast<std::size_t>(last)]->GetSizer();
    EXPECT_EQ(BoxTitles(*lastRow.GetChildren()[0]->GetSizer()), (std::vector<wxString>{"Covers"}));

    // Box controls stay the container's: lookups reach them; "Align" right-aligns.
    JPUIBase* weight = media.GetUIBaseFromKeyword(L"*QnWeight");
    JPUIBase* tray = media.GetUIBaseFromKeyword(L"*QnTray");
    ASSERT_NE(weight, nullptr);
    ASSERT_NE(tray, nullptr);
    EXPECT_TRUE(media.HasUI(weight));
    // The alignment is a flag of the sizer item that holds the control, not of the control. Tray,
    // whose box lacks "Align", is the counterpart.
    EXPECT_NE(weight->GetContainingSizer()->GetItem(weight)->GetFlag() & wxALIGN_RIGHT, 0);
    EXPECT_EQ(tray->GetContainingSizer()->GetItem(tray)->GetFlag() & wxALIGN_RIGHT, 0);
}

TEST_F(FeaturePanels, AClosedSubHeaderIsBuiltClosedAndAClickOpensShowsAndRecordsIt)
{
    JPFrame& frame = Open();
    // The panel is brought to the front first, so that the click also scrolls and lays out a page
    // that is on screen.
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPOutput"));
    PumpEvents();
    JPGroupControlBase& output = Controls(frame, L"FPOutput");
    JPUIContainer& sort = *SubGroup(output, L"QnSGSort");
    EXPECT_FALSE(sort.IsOpen());
    EXPECT_FALSE(sort.IsShown());
    JPUIConfig& config = *GetJPUIConfig(m_id);
    EXPECT_FALSE(config.GetSubHeaderStatus(L"QnSGSort"));

    ClickHeader(output, sort);
    EXPECT_TRUE(sort.IsOpen());
    EXPECT_TRUE(sort.IsShown());
    EXPECT_TRUE(config.GetSubHeaderStatus(L"QnSGSort"));
    const wxRect shown(wxPoint(0, 0), output.GetClientSize());
    EXPECT_TRUE(shown.Contains(sort.GetPosition())) << "scrolled into view";
    // Only the panel's own container scrolls; the opened group is laid out under its header
    // and inside what the panel scrolls over.
    int unitX = 0;
    int unitY = 0;
    output.GetScrollPixelsPerUnit(&unitX, &unitY);
    EXPECT_GT(unitX, 0);
    EXPECT_GT(unitY, 0);
    sort.GetScrollPixelsPerUnit(&unitX, &unitY);
    // A scroll unit of 0 means that the sub-group does not scroll by itself, which would otherwise
    // put one scrolled area inside another.
    EXPECT_EQ(unitX, 0);
    EXPECT_EQ(unitY, 0);
    ASSERT_NE(sort.GetSubHeader(), nullptr);
    EXPECT_LE(sort.GetSubHeader()->GetRect().GetBottom(), sort.GetPosition().y);
    // At least the best size, so that none of the sub-group's controls are cut off.
    EXPECT_GE(sort.GetSize().y, sort.GetBestSize().y);
    // Window positions shift with scrolling while the virtual size does not, so the bottom edge is
    // converted before the two are compared.
    const wxPoint sortBottom = output.CalcUnscrolledPosition(sort.GetRect().GetBottomLeft());
    EXPECT_LT(sortBottom.y, output.GetVirtualSize().y);

    ClickHeader(output, sort);
    EXPECT_FALSE(sort.IsShown());
    EXPECT_FALSE(config.GetSubHeaderStatus(L"QnSGSort"));
}

TEST_F(FeaturePanels, OpeningAndClosingASubGroupLaysThePanelOutAgain)
{
    JPFrame& frame = Open();
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPOutput"));
    PumpEvents();
    JPGroupControlBase& output = Controls(frame, L"FPOutput");
    JPUIContainer& bins = *SubGroup(output, L"QnSGBin");
    wxWindow& sortHeader = *SubGroup(output, L"QnSGSort")->GetSubHeader();
    ASSERT_FALSE(bins.IsShown());
    // Measures in unscrolled coordinates. Opening a group can scroll the panel, and plain
    // positions would then differ without any change in the layout.
    const auto top = [&](const wxWindow& window) {
        return output.CalcUnscrolledPosition(window.GetPosition()).y;
    };
    // Taken before the first click, so that the closed layout can be compared with the one after
    // opening and closing.
    const int closedTop = top(sortHeader);

    ClickHeader(output, bins);
    ASSERT_TRUE(bins.IsShown());
    EXPECT_GE(top(sortHeader), top(bins) + bins.GetSize().y) << "the next header below the group";
    EXPECT_GE(output.GetVirtualSize().y, top(sortHeader) + sortHeader.GetSize().y);

    ClickHeader(output, bins);
    ASSERT_FALSE(bins.IsShown());
    EXPECT_EQ(top(sortHeader), closedTop) << "the next header back in the group's place";
}

TEST_F(FeaturePanels, ARememberedOpenSubHeaderIsBuiltOpen)
{
    JPFrame& frame = Open();
    JPGroupControlBase& output = Controls(frame, L"FPOutput");
    // Open records the sub-group as closed, so this one click opens it and records that.
    ClickHeader(output, *SubGroup(output, L"QnSGBin"));
    // The next window of the session's UI state reads the recorded state.
    auto* next = new JPGroupControls(m_id, &frame, KeyValue(L"FPOutput", L"Output"), 0);
    // This call creates the sub-groups, and it is here that the recorded state is read. "Sorting"
    // was not clicked and has to come up closed.
    next->AddGroupControls();
    EXPECT_TRUE(SubGroup(*next, L"QnSGBin")->IsOpen());
    EXPECT_TRUE(SubGroup(*next, L"QnSGBin")->IsShown());
    EXPECT_FALSE(SubGroup(*next, L"QnSGSort")->IsShown());
}

TEST_F(FeaturePanels, BoxGroupsOfAContainerWithoutControlsAreDeletedUnplaced)
{
    JPFrame& frame = Open();
    // Counts the static boxes among the container's direct children, which is where a box stays
    // until its sizer is deleted.
    const auto boxes = [](wxWindow& container) {
        int count = 0;
        for (wxWindow* child : container.GetChildren())
            count += dynamic_cast<wxStaticBox*>(child) != nullptr ? 1 : 0;
        return count;
    };
    // Boxes whose keys build no control: the container stays without any.
    auto* placed = new JPGroupControls(m_id, &frame, KeyValue(L"FPOutput", L"Output"), 0);
    placed->AddBoxGroupControls(L"Nothing", {L"*NoSuchOption"}, L"Box");
    placed->AddBoxGroupControls(L"Nothing either", {L"*NoOtherOption"}, L"Box|Align");
    EXPECT_EQ(placed->GetUICount(), 0);
    // Each call makes its box at once, even when none of its keys yields a control, so the boxes
    // exist before anything is placed.
    EXPECT_EQ(boxes(*placed), 2);
    // With no control in the container there is nothing to place: the pending boxes are deleted
    // and no row is added to the layout.
    placed->AddBoxGroupsToUI();
    EXPECT_EQ(boxes(*placed), 0) << "deleted with their sizers";
    EXPECT_EQ(placed->GetLayoutSizer()->GetItemCount(), 0u);
    // Never placed at all: the container deletes them with itself (a leak shows under the
    // sanitizers).
    auto* destroyed = new JPGroupControls(m_id, &frame, KeyValue(L"FPOutput", L"Output"), 0);
    destroyed->AddBoxGroupControls(L"Nothing", {L"*NoSuchOption"}, L"Box");
    EXPECT_EQ(boxes(*destroyed), 1);
    destroyed->Destroy();
    placed->Destroy();
}

TEST_F(FeaturePanels, ControlKeysListSubHeadersAndTheLastControlIsAClosedSubGroupsHeader)
{
    JPFrame& frame = Open();
    std::vector<CStdStr<wchar_t>> keys;
    // Option keys start with "*" and sub-header entries with a space. A header comes directly
    // before the options of its sub-group.
    Panels(frame).GetUIGroupControlKeys(L"FPOutput", keys, /*withSubHeaders=*/true);
    EXPECT_EQ(keys, (std::vector<CStdStr<wchar_t>>{L"*OutputBin", L" Bins", L"*QnBinFull",
                                                   L" Sorting", L"*QnSortOrder"}));
    std::vector<CStdStr<wchar_t>> plain;
    // A sub-group's key finds the whole panel that holds it, so the options outside "Sorting" are
    // listed as well, here without the headers.
    Panels(frame).GetUIGroupControlKeys(L"QnSGSort", plain, /*withSubHeaders=*/false);
    EXPECT_EQ(plain, (std::vector<CStdStr<wchar_t>>{L"*OutputBin", L"*QnBinFull",
                                                    L"*QnSortOrder"}));
    std::vector<CStdStr<wchar_t>> unknown = {L"kept"};
    // An unknown group leaves the list as it was; it is not cleared.
    Panels(frame).GetUIGroupControlKeys(L"NoSuchGroup", unknown, true);
    EXPECT_EQ(unknown, std::vector<CStdStr<wchar_t>>{L"kept"});

    JPGroupControlBase& output = Controls(frame, L"FPOutput");
    JPUIContainer& sort = *SubGroup(output, L"QnSGSort");
    // The options of a closed sub-group cannot take the focus, so its header is the last stop.
    // Once the group is open, its last option takes over.
    EXPECT_EQ(output.GetLastUI(/*enabledOnly=*/true), sort.GetSubHeader());
    ClickHeader(output, sort);
    EXPECT_EQ(output.GetLastUI(true), sort.GetUIBaseFromKeyword(L"*QnSortOrder"));
}

TEST_F(FeaturePanels, ValidationReportsTheFirstFailingPanelWithoutAskingTheNext)
{
    JPFrame& frame = Open();
    JPGroupControlBase& media = Controls(frame, L"FPMedia");
    JPGroupControlBase& output = Controls(frame, L"FPOutput");
    // The same refusing item goes into two panels, and the counts show how far the validation
    // went.
    auto* first = new RefusingItem(&media);
    auto* second = new RefusingItem(&output);
    media.AddUIBase(first, false);
    output.AddUIBase(second, false);
    wxWindow* failing = nullptr;
    EXPECT_FALSE(Panels(frame).ValidateSettings(&failing));
    // What is reported is the panel, which the window can select, and not the container or the
    // item inside it.
    EXPECT_EQ(failing, &Panel(frame, L"FPMedia"));
    EXPECT_EQ(first->m_asked, 1);
    EXPECT_EQ(second->m_asked, 0);
}

TEST_F(FeaturePanels, PanelsAreFoundBySubGroupKeyAndByAnyOfTheirControls)
{
    JPFrame& frame = Open();
    const int output = Panels(frame).GetGroupIndex(CStdStr<wchar_t>(L"FPOutput"));
    ASSERT_GE(output, 0);
    EXPECT_EQ(Panels(frame).GetGroupIndex(CStdStr<wchar_t>(L"QnSGSort")), output);
    EXPECT_EQ(Panels(frame).GetGroupIndex(PanelControl(frame, L"*QnSortOrder")), output);
    EXPECT_EQ(Panels(frame).GetGroupIndex(PanelControl(frame, L"*OutputBin")), output);
    // The window itself is no panel's control, so the lookup ends with -1, as it does for an
    // unknown key.
    EXPECT_EQ(Panels(frame).GetGroupIndex(&frame), -1);
    EXPECT_EQ(Panels(frame).GetGroupIndex(CStdStr<wchar_t>(L"NoSuchGroup")), -1);
    EXPECT_TRUE(Panels(frame).GetGroupPanels()[static_cast<std::size_t>(output)]->HasGroupKey(
        L"QnSGBin"));
    EXPECT_FALSE(Panel(frame, L"FPMedia").HasGroupKey(L"QnSGBin"));
    frame.SelectGroupPanel(output);
    EXPECT_EQ(Panels(frame).GetSelectedPanelTitle(), L"Output");
}

// A string table whose translation of "Output" has a translation of its own: a title translated
// twice would read "Twice".
TEST_F(FeaturePanels, APanelsTitleIsItsGroupsNameTranslatedOnceOnScreenAndInThePrintout)
{
    // The table's folder and file, made here and removed with the table however the test ends.
    struct OwnTable
    {
        wxString folder;
        wxString file;
        // Runs on an early return from a failed assertion as well. The file goes before the folder
        // because only an empty folder can be removed, and names that were never set are skipped.
        ~OwnTable()
        {
            UILanguageManager::DeleteStringTable();
            if (!file.empty())
                wxRemoveFile(file);
            if (!folder.empty())
                wxRmdir(folder);
        }
    } own;
    const wxString made = wxFileName::CreateTempFileName("deck-twice");
    ASSERT_FALSE(made.empty());
    // The call above creates a file to reserve a unique name; it is deleted so that a folder can
    // take that name.
    ASSERT_TRUE(wxRemoveFile(made) && wxMkdir(made));
    // Noted only after the folder exists, so that the destructor does not try to remove something
    // that was not made.
    own.folder = made;
    own.file = made + "/" + UILanguageManager::GetLanFileName(wxLANGUAGE_GERMAN);
    {
        // The inner block closes the file, and so writes it out, before the table is loaded from
        // it.
        wxFFile file(own.file, "wb");
        ASSERT_TRUE(file.IsOpened());
        // The lines alternate between a text and its translation. "Ausgabe" is also given as a
        // text to translate, which exposes a second pass through the table.
        const std::string pairs = "Output\nAusgabe\nAusgabe\nTwice\n";
        ASSERT_EQ(file.Write(pairs.data(), pairs.size()), pairs.size());
    }
    // Loaded before the window opens, because the titles compared below are made while it is
    // built.
    ASSERT_TRUE(UILanguageManager::LoadStringTable(own.folder, wxLANGUAGE_GERMAN));
    JPFrame& frame = Open();
    const int output = Panels(frame).GetGroupIndex(CStdStr<wchar_t>(L"FPOutput"));
    ASSERT_GE(output, 0);
    JPGroupPanelBase& panel = Panel(frame, L"FPOutput");
    EXPECT_EQ(panel.GetTitle(), L"Ausgabe");
    ASSERT_NE(panel.GetHeader(), nullptr);
    EXPECT_EQ(panel.GetHeader()->GetTitle(), L"Ausgabe");
    EXPECT_EQ(frame.GetNotebook()->GetPageText(static_cast<std::size_t>(output)), "Ausgabe");
    // The printout of the jobs' settings heads the group with the same title.
    wxString html;
    // The printout collects its own headings, so it is checked separately from the header and the
    // notebook tab.
    Panels(frame).BuildHTML(html, 0);
    EXPECT_TRUE(html.Contains("Ausgabe"));
    EXPECT_FALSE(html.Contains("Twice"));
}

TEST(FeaturePanelContainer, AnEmptyContainerAnswersNothing)
{
    JPGroupContainer panels(kJPNoSession);
    wxWindow* failing = nullptr;
    EXPECT_EQ(panels.GetGroupIndex(CStdStr<wchar_t>(L"FPMedia")), -1);
    // The cast chooses the overload for windows; a bare nullptr would not say which lookup is
    // meant. A null window belongs to no panel.
    EXPECT_EQ(panels.GetGroupIndex(static_cast<wxWindow*>(nullptr)), -1);
    EXPECT_EQ(panels.GetCurrentPanel(), nullptr);
    EXPECT_EQ(panels.GetDetailsPanel(), nullptr);
    EXPECT_EQ(panels.GetUIBaseFromKeyword(L"*MediaType"), nullptr);
    // With no panel to ask, the settings count as valid and the output pointer stays null.
    EXPECT_TRUE(panels.ValidateSettings(&failing));
    EXPECT_EQ(failing, nullptr);
    EXPECT_TRUE(panels.GetSelectedPanelTitle().empty());
}

TEST_F(FeaturePanels, ShiftTabFromTheJobOverviewFocusesThePanelsLastEnabledControl)
{
    JPFrame& frame = Open();
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPColor"));
    PumpEvents();
    JPUIBase* colour = PanelControl(frame, L"*QnColorModel");
    ASSERT_NE(colour, nullptr);
    JPUIJobOverview& overview = *frame.GetJobOverview();
    ASSERT_TRUE(overview.IsShown());
    // Stands for Shift+Tab pressed in the overview: backwards, caused by the Tab key, with the
    // overview as both the focused window and the sender.
    wxNavigationKeyEvent back;
    back.SetDirection(false);
    back.SetFromTab(true);
    back.SetCurrentFocus(&overview);
    back.SetEventObject(&overview);
    frame.GetEventHandler()->ProcessEvent(back);
    PumpEvents();
    wxWindow* focus = wxWindow::FindFocus();
    // An option control can be made of several windows, so the focus may rest on one inside it.
    EXPECT_TRUE(focus == colour || colour->IsDescendant(focus));
}

TEST_F(FeaturePanels, EachPanelKeepsItsOwnOverviewScrollPosition)
{
    JPFrame& frame = Open();
    JPUIJobViewPanel2& settings = *frame.GetJobOverview()->GetSettingsView();
    JPJobViewPanel& view = *settings.GetPanel();
    // The overview notes the view's position for a panel when the window leaves it.
    const auto leaveScrolledTo = [&](const wchar_t* group, int position) {
        frame.SelectGroupPanel(CStdStr<wchar_t>(group));
        // The content is made much wider than the view, since a view without room to scroll would
        // stay at 0.
        view.SetVirtualSize(4000, view.GetClientSize().GetHeight());
        view.Scroll(position, 0);
        // A failed assertion here returns from the lambda only, so the test would go on after it.
        ASSERT_EQ(view.GetViewStart().x, position);
    };
    leaveScrolledTo(L"FPMedia", 3);
    // Selecting the second panel is what makes the overview note 3 for the first. Going back to
    // the first then notes 7 for the second.
    leaveScrolledTo(L"FPOutput", 7);
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPMedia"));
    EXPECT_EQ(settings.GetHorScrollPos(), 3);
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPOutput"));
    EXPECT_EQ(settings.GetHorScrollPos(), 7);
}

TEST_F(FeaturePanels, ThePageRangeControlTellsTheWindowWhichRangesItOffers)
{
    JPFrame& frame = Open();
    auto* range = dynamic_cast<JPUIPageRange*>(PanelControl(frame, L"*QnPageRange"));
    ASSERT_NE(range, nullptr);
    // Both values start as the opposite of the expected answer, so a call that left them untouched
    // would fail the checks.
    bool pages = !range->IsPagesEnabled();
    bool sheets = !range->IsSheetsEnabled();
    ASSERT_TRUE(frame.GetPageRangeOffers(pages, sheets));
    EXPECT_EQ(pages, range->IsPagesEnabled());
    EXPECT_EQ(sheets, range->IsSheetsEnabled());
}

TEST_F(FeaturePanels, MorePagesPerSheetMoveThePanelsPageRangeToTheOutputSheets)
{
    // range-controls.ppd: the layout panel holds the pages per sheet and the page range.
    Begin({{L"101", L"Annual report", {}}}, L"KRD", UIFixture("range-controls.ppd"));
    JPFrame& frame = Build(1);
    auto* range = dynamic_cast<JPUIPageRange*>(PanelControl(frame, L"*QnPageRange"));
    auto* nUp = dynamic_cast<JPUINUp*>(PanelControl(frame, L"*QnNUpOption"));
    ASSERT_NE(range, nullptr);
    ASSERT_NE(nUp, nullptr);
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPLayout"));
    // The range is written to the model directly, so the control has to be refreshed from it
    // afterwards.
    ASSERT_GE(Model().SetControlSetting(L"*QnPageRange", L"1-5"), 0);
    frame.UpdateUIFromControl(L"*QnPageRange");
    const auto current = [this](const wchar_t* key) {
        CStdStr<wchar_t> value;
        Model().GetControlCurrentSetting(key, value);
        return value;
    };
    // Gathers units and ranges in a fixed order, input units, output units, input range, output
    // range, so that one comparison covers the whole move.
    const auto printRange = [&] {
        return std::vector<CStdStr<wchar_t>>{current(L"*QnInpPrintUnits"),
                                             current(L"*QnOutPrintUnits"),
                                             current(L"*QnInpPrintRange"),
                                             current(L"*QnOutPrintRange")};
    };

    // One page per sheet: the control offers pages only, and the range stays a page range.
    Session().UpdatePageRange();
    EXPECT_EQ(current(L"*QnPageRange"), L"1-5");
    EXPECT_NE(current(L"*QnOutPrintUnits"), L"Sheets");
    EXPECT_NE(current(L"*QnOutPrintRange"), L"1-5");

    // Choosing 4 goes through the combo box as a user would, so the control's own handling updates
    // the range without a call from here.
    ASSERT_TRUE(ChooseItem(*nUp->GetComboBoxHandle(), "4"));
    ASSERT_FALSE(range->IsPagesEnabled());
    ASSERT_TRUE(range->IsSheetsEnabled());
    // The text "1-5" is carried over unchanged as a range of output sheets and is not converted to
    // other numbers; the page range is left empty.
    EXPECT_EQ(printRange(), (std::vector<CStdStr<wchar_t>>{L"None", L"Sheets", L"", L"1-5"}));
    EXPECT_EQ(current(L"*QnPageRange"), L"");
    EXPECT_TRUE(range->IsRangeSelected(JPUIPageRange::SheetsRow));
    EXPECT_EQ(range->GetRangeTextCtrl(JPUIPageRange::SheetsRow)->GetValue(), "1-5");
}

TEST_F(FeaturePanels, AnOptionWithoutIconsShowsThePanelsGroundWhereItsIconStands)
{
    JPFrame& frame = Open();
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPMedia"));
    PumpEvents();
    JPUIBase& pageSize = *PanelControl(frame, L"*PageSize");
    wxWindow* icon = pageSize.GetUIHandle(pageSize.GetIconId());
    ASSERT_NE(icon, nullptr);
    // The icon's place and a strip of the row beside it, as the screen shows them.
    const wxRect place = icon->GetScreenRect();
    // The capture is 4 pixels wider than the icon, so that the panel's ground beside it comes from
    // the same picture of the screen.
    const wxImage shown = CaptureScreen(wxRect(place.GetLeft(), place.GetTop(),
                                               place.GetWidth() + 4, place.GetHeight()));
    ASSERT_TRUE(shown.IsOk());
    // The reference pixel lies 2 past the icon's width, inside the extra strip and clear of the
    // icon's edge.
    const int besideX = place.GetWidth() + 2;
    const wxColour ground(shown.GetRed(besideX, 1), shown.GetGreen(besideX, 1),
                          shown.GetBlue(besideX, 1));
    // Counts the pixels that differ from the reference, so a failure shows how large the mismatch
    // is.
    int differing = 0;
    for (int y = 0; y < place.GetHeight(); ++y) {
        for (int x = 0; x < place.GetWidth(); ++x) {
            differing += wxColour(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y)) !=
                                 ground
                             ? 1
                             : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "a square of another colour where no icon is";
}

// The window on its media panel, the slip-sheet sub-group opened.
JPFrame& FeaturePanels::ShowMediaPanel()
{
    JPFrame& frame = Open();
    frame.SetSize(wxSize(900, 900));
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPMedia"));
    PumpEvents();
    JPGroupControlBase& media = Controls(frame, L"FPMedia");
    ClickHeader(media, *SubGroup(media, L"QnSGSlip"));
    // Opening the sub-group scrolls it into view; the panel goes back to the top so that the
    // picture starts with the first options.
    media.Scroll(0, 0);
    frame.Layout();
    PumpEvents();
    return frame;
}

TEST_F(FeaturePanels, ScreenshotOfBoxGroupsAndAnOpenAndAClosedSubGroup)
{
    JPFrame& frame = ShowMediaPanel();
    EXPECT_TRUE(SaveScreenshot(frame, "feature-panel-media"));
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPOutput"));
    JPGroupControlBase& output = Controls(frame, L"FPOutput");
    // "Bins" is opened and "Sorting" stays closed, so the picture shows a sub-group in each state.
    ClickHeader(output, *SubGroup(output, L"QnSGBin"));
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(frame, "feature-panel-output"));
}

TEST_F(FeaturePanels, ScreenshotsInTheShippedLanguages)
{
    for (const ScreenshotLanguage& shown : ScreenshotLanguages) {
        SCOPED_TRACE(shown.name);
        const ScopedStringTable table(shown.language, TableSource::Shipped);
        ASSERT_TRUE(table.IsLoaded());
        EXPECT_TRUE(SaveScreenshot(ShowMediaPanel(),
                                   std::string("feature-panel-media-") + shown.name));
        // The window has to go before the table does at the end of this pass. SetUp then prepares
        // the fixture for the next language, whose texts are read while its window is built.
        TearDown();
        SetUp();
    }
}
