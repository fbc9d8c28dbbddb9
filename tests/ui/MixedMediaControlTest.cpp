// The mixed-media control and its list over tests/fixtures/ui/mixed-media-control.ppd, alone in
// the test frame and in the job-properties window's media panel.
#include "JobWindow.h"
#include "MixedMediaJob.h"
#include "OptionContainers.h"
#include "PickJob.h"
#include "Screenshot.h"
#include "StringTables.h"

#include "JPDlgMMPageRange.h"
#include "JPGroupControlBase.h"
#include "JPGroupControls.h"
#include "JPJobMediaView.h"
#include "JPGroupPanelBase.h"
#include "JPMMListCtrl.h"
#include "JPPanelHeader.h"
#include "JPUIBaseControl.h"
#include "JPUICheckBox.h"
#include "JPUIEditText.h"
#include "JPUIMixedMedia.h"
#include "JPUIMixedMediaListCtl.h"
#include "PAGEINFO.h"
#include "JPPresets.h"
#include "JPUIJobOverview.h"
#include "JPUIJobViewPanel2.h"

#include "CNChoice.h"
#include "CNTextCtrl.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <algorithm>
#include <memory>

namespace {

// Drives the mixed-media control through its public calls and compares what it shows with what the
// model and the view configuration hold. A typical test opens a job window with the fixture's
// Open, fills the model with Define, then builds a control with Standalone or takes the window's
// own from the frame. User actions are imitated by setting a field and passing its id to
// OnUIEvents, so no real mouse or keyboard input is needed. Dialogs are answered by expectation
// objects or scripted replies. The order matters: model settings and stored view state are put in
// place before the control that should read them is built or refreshed.
const wchar_t* const StackerKey = L"*QnOutputBin";
constexpr int MixedMediaPicture = 30; // the common picture on the sub-group's header

// A dialog that stores one more page range when it is shown, as the edit dialogs do on their
// own buttons, and asks the control whether it may.
class StoringDialog : public wxDialog
{
public:
    // The control is kept as a reference, so it has to outlive the dialog. The dialog has no child
    // windows because the expectation answers for it and calls Store directly.
    StoringDialog(wxWindow* parent, JPUIMixedMedia& control)
        : wxDialog(parent, wxID_ANY, "store"), m_control(control)
    {}
    // Asks the control first and writes second: if CheckConstraint says no, the settings are not
    // touched and the result is wxID_CANCEL. Otherwise pages 20-21 are added on gloss and the
    // result is wxID_OK.
    int Store()
    {
        QnMixedMediaInfo& feature = *m_control.GetMixedMediaInfo();
        if (!m_control.CheckConstraint(MMSettingPageRange))
            return wxID_CANCEL;
        // AddPageSetting reports success with a result of zero or more. The range 20-21 does not
        // overlap the 3-4 that the tests define, so an overlap cannot be the reason for a failure.
        EXPECT_GE(feature.AddPageSetting(MMSettingPageRange,
                                         PropertiesOf(feature.GetSettings(), MMSettingPageRange,
                                                      {{L"*QnMediaType", L"Gloss"}}),
                                         L"20-21", false),
                  0);
        return wxID_OK;
    }

private:
    JPUIMixedMedia& m_control;
};

// Stores as the dialog's button does; with `cancel`, the user then leaves with Cancel.
class ExpectStoring : public wxExpectModalBase<StoringDialog, ExpectStoring>
{
public:
    // With cancel set, Store still runs in full and only the dialog's result changes. That
    // separates "stored nothing" from "stored, then left with Cancel".
    explicit ExpectStoring(bool cancel = false) : m_cancel(cancel) {}

protected:
    // wxWidgets calls this in place of showing the dialog, and the value returned here becomes the
    // result of ShowModal. No event loop runs for the dialog, so the storing has to happen in this
    // call.
    int OnInvoked(StoringDialog* dialog) const override
    {
        const int stored = dialog->Store();
        return m_cancel ? wxID_CANCEL : stored;
    }

private:
    bool m_cancel;
};

// Cancels a page-range dialog, recording the range it shows.
class CancelRangeDialog : public wxExpectModalBase<JPDlgMMPageRange, CancelRangeDialog>
{
public:
    // OnInvoked is const, so the range leaves through a pointer instead of a member value. The
    // caller's string must live until the expected dialog has been answered.
    explicit CancelRangeDialog(wxString& range) : m_range(&range) {}

protected:
    // Reads the field before it answers, since the dialog may be gone once ShowModal returns. If
    // the dialog has no PageRange field the string stays as the caller left it, and the caller's
    // comparison then fails on an empty text.
    int OnInvoked(JPDlgMMPageRange* dialog) const override
    {
        if (UIBase* field = dialog->GetUIBaseFromKeyword(L"PageRange", 0))
            field->GetUISelection(*m_range);
        return wxID_CANCEL;
    }

private:
    wxString* m_range;
};

// A control whose range button opens a StoringDialog.
class StoringControl : public JPUIMixedMedia
{
public:
    using JPUIMixedMedia::JPUIMixedMedia;

protected:
    // Replaces the real edit dialog with the storing one, for the page-range kind alone; other
    // kinds get null. The caller owns the returned dialog. Inheriting the base constructors lets
    // Standalone build this class with the same arguments as the plain control.
    std::unique_ptr<wxDialog> GetDlgPtr(enumMMSettingType kind, wxWindow* parent) override
    {
        if (kind != MMSettingPageRange)
            return nullptr;
        return std::make_unique<StoringDialog>(parent, *this);
    }
};

// Fixture whose helpers split the work: Open starts the session and the window, Define fills the
// model, Standalone puts a control in the test frame. The static helpers read or operate whichever
// control they are given, so they serve the standalone control and the window's own alike.
class MixedMediaControl : public JobWindowTest
{
protected:
    // The controls of the test frame go before their UI session, as a window's do.
    void TearDown() override
    {
        // Controls may still use the session while they are destroyed, so they have to go before
        // the base class ends it.
        Frame().DestroyChildren();
        JobWindowTest::TearDown();
    }

    // The scope selects the kind of window: most tests keep 1, and the lock test passes 5. Passing
    // two jobs gives a window that starts with both selected.
    JPFrame& Open(JPUIScope scope = 1, std::vector<HostJob> jobs = {{L"301", L"Brochure", {}}})
    {
        Begin(jobs, L"KRD", UIFixture("mixed-media-control.ppd"), [](FakeHost::Scenario& host) {
            host.features = {{L"PRODUCTION1_TABS", std::nullopt}};
            // The order and sizes matter to the font test: the families are not given in
            // alphabetical order, and Arial and Courier tie with three sizes each while Times has
            // two.
            host.fonts = {{L"Times", {L"10", L"12"}}, {L"Arial", {L"8", L"10", L"12"}},
                          {L"Courier", {L"9", L"11", L"14"}}};
        });
        // The view state an earlier window of the process stored does not carry over.
        return Build(scope, [this](JPUISession&) {
            // A control takes its check boxes and column widths from this configuration, so the
            // reset is handed to Build instead of being made after it. With m_bMMShowAll set, a
            // new control shows every row although the four single flags are false; with no stored
            // widths, its columns get the default width.
            JPUIConfig& config = *GetJPUIConfig(m_id);
            config.m_bMMShowAll = true;
            config.m_bMMShowCovers = config.m_bMMShowPageRanges = false;
            config.m_bMMShowBlankPages = config.m_bMMShowTabs = false;
            config.m_arrMMHeaderWidths.clear();
        });
    }
    // Returns the model's own object, not a copy, so changes made through it are what the controls
    // read at their next refresh. It needs the session that Open starts.
    QnMixedMediaInfo& Feature() const { return *Model().GetMixedMediaInfo(); }

    // Two covers, pages 3-4 on gloss, a blank sheet before page 5 and a tab after page 2.
    void Define()
    {
        // The five definitions cover each of the four show filters, with two rows for covers and
        // one for each other filter. An ASSERT that fails here leaves only this function, and the
        // calling test goes on.
        QnMixedMediaSettings& settings = Feature().GetSettings();
        ASSERT_GE(Feature().AddPageSetting(MMSettingPageRange,
                                           PropertiesOf(settings, MMSettingPageRange,
                                                        {{L"*QnMediaType", L"Gloss"}}),
                                           L"3-4", false),
                  0);
        // For inserts the last argument chooses the side of the page: true with "5" reads "Blank
        // before 5", while the tab below passes false with "2" and reads "Tab after 2".
        ASSERT_GE(Feature().AddPageSetting(MMSettingBlankInsert,
                                           PropertiesOf(settings, MMSettingBlankInsert,
                                                        {{L"*QnMediaType", L"Color"}}),
                                           L"5", true),
                  0);
        ASSERT_GE(Feature().AddPageSetting(MMSettingTab,
                                           PropertiesOf(settings, MMSettingTab, {}), L"2",
                                           false),
                  0);
        ASSERT_EQ(settings.UpdateFrontCoverSetting(true, -1), 0);
        ASSERT_EQ(settings.UpdateBackCoverSetting(true, -1), 0);
    }

    // A control of its own in the test frame, filled and enabled as a host does it.
    template <typename Control = JPUIMixedMedia> Control& Standalone()
    {
        // The frame owns the control as its parent, so nothing deletes it here. TearDown or a
        // test's own DestroyChildren does, and a reference returned earlier is dead after that.
        auto* control = new Control(m_id, &Frame(), L"Mixed Media", /*standalone=*/true);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(control, wxSizerFlags(1).Expand().Border(wxALL, 10));
        // SetSizer deletes the sizer the frame had before, so a test can destroy the children and
        // call Standalone again without stale layout.
        Frame().SetSizer(sizer);
        // EnableUIs settles which fields and buttons are usable and SetUISettings fills in the
        // values from the model. Definitions added later do not count on appearing until the
        // control is refreshed.
        control->EnableUIs(true);
        control->SetUISettings();
        Frame().Layout();
        // Handles the events that creation and layout left in the queue, so the caller starts from
        // a settled control.
        PumpEvents();
        return *control;
    }

    static JPMMListCtrl& List(const JPUIMixedMedia& control)
    {
        return *control.GetList()->GetListCtrl();
    }
    // Returns the first column's text in row order, with the show filter applied. Tests that
    // compare the result with a fixed list therefore also check the order of the rows.
    static std::vector<std::wstring> Descriptions(const JPUIMixedMedia& control)
    {
        std::vector<std::wstring> rows;
        for (int row = 0; row < List(control).GetItemCount(); ++row)
            rows.push_back(List(control).GetItemText(row).ToStdWstring());
        return rows;
    }
    // The kind -1 stands for Delete and 0 for Edit; the other values are setting kinds and name
    // the New buttons. A result of -1 from GetButtonId has another meaning, that there is no such
    // button, and gives null here.
    static wxButton* Button(const JPUIMixedMedia& control, int kind)
    {
        const int id = control.GetButtonId(kind);
        return id == -1 ? nullptr
                        : dynamic_cast<wxButton*>(control.GetButtonPanel()->FindWindow(id));
    }
    // A kind without a button reads as disabled, so a test that expects false does not tell a
    // greyed button from an absent one.
    static bool IsButtonEnabled(const JPUIMixedMedia& control, int kind)
    {
        wxWindow* button = Button(control, kind);
        return button != nullptr && button->IsEnabled();
    }
    // The label is empty when the kind has no button, so comparing it with a text also checks that
    // the button exists.
    static wxString ButtonLabel(const JPUIMixedMedia& control, int kind)
    {
        wxWindow* button = Button(control, kind);
        return button != nullptr ? button->GetLabel() : wxString();
    }
    // The user clicks the check box of the key.
    static void Toggle(JPUIMixedMedia& control, const wchar_t* key, bool checked)
    {
        // Setting the box changes only its state. The handler has to be called with the box's id
        // as well, because that call stores the flag and filters the list again.
        JPUIBase* box = control.GetUIBaseFromKeyword(CStdStr<wchar_t>(key));
        ASSERT_NE(box, nullptr) << "no check box";
        box->SetUISelection(checked ? 1L : 0L);
        control.OnUIEvents(box->GetUIId());
    }
    // A key without a box reads as unchecked. To test that a box is absent, ask
    // GetUIBaseFromKeyword for null instead.
    static bool IsChecked(JPUIMixedMedia& control, const wchar_t* key)
    {
        const JPUIBase* box = control.GetUIBaseFromKeyword(CStdStr<wchar_t>(key));
        return box != nullptr && box->GetUISelection() != 0;
    }
    // The user types the chapters.
    static void TypeChapters(JPUIMixedMedia& control, const wxString& chapters)
    {
        auto* field = dynamic_cast<JPUIEditText*>(control.GetUIBaseFromKeyword(L"Chapters"));
        ASSERT_NE(field, nullptr);
        // ChangeValue sends no text event, unlike SetValue. The handler therefore runs once,
        // through the explicit call that follows, and a refusal dialog cannot open twice.
        field->GetTextCtrl()->ChangeValue(chapters);
        control.OnUIEvents(control.GetChapterId());
    }
    // Mixed media is off, and switching it on conflicts with the stacker output.
    void ForbidMixedMedia()
    {
        // Definitions the model already holds stay in place, so tests add them first and call this
        // afterwards. From then on a change that needs mixed media has to ask the user about the
        // stacker. Setting the output to another value, as one test does with "Tray", lifts the
        // conflict.
        ASSERT_EQ(Model().SetControlSetting(L"*QnMMInUse", L"False"), 0);
        ASSERT_EQ(Model().SetControlSetting(StackerKey, L"Stacker"), 0);
    }
};

} // namespace

// Checks the list in two directions: the columns against the model's headers, then the rows
// against each filter on its own.
TEST_F(MixedMediaControl, RowsFollowTheShowFilterAndColumnsAreDescriptionAndEveryProperty)
{
    Open();
    Define();
    JPUIMixedMedia& control = Standalone();
    const std::vector<std::wstring> all = Descriptions(control);
    ASSERT_EQ(all.size(), 5u);
    for (const wchar_t* text : {L"Front Cover", L"Back Cover", L"3-4", L"Blank before 5",
                                L"Tab after 2"})
        EXPECT_NE(std::find(all.begin(), all.end(), text), all.end()) << text;

    std::vector<CStdStr<wchar_t>> headers;
    Feature().GetHeaders(headers, 15, /*translate=*/true);
    // The extra column is the description at position 0, so header i of the model stands in column
    // i + 1.
    ASSERT_EQ(List(control).GetColumnCount(), static_cast<int>(headers.size()) + 1);
    EXPECT_EQ(List(control).GetOriginalColumnText(0), "Description");
    for (std::size_t i = 0; i < headers.size(); ++i)
        EXPECT_EQ(List(control).GetOriginalColumnText(static_cast<int>(i) + 1),
                  wxString(headers[i]));

    struct Case
    {
        const wchar_t* box;
        std::vector<std::wstring> rows;
    };
    const Case cases[] = {
        {L"ShowCover", {L"Front Cover", L"Back Cover"}},
        {L"ShowRange", {L"3-4"}},
        {L"ShowBlank", {L"Blank before 5"}},
        {L"ShowTab", {L"Tab after 2"}},
    };
    // Clearing All does not by itself stand for an empty filter, so the four single boxes are
    // cleared as well before the list is expected to be empty.
    Toggle(control, L"ShowAll", false);
    for (const wchar_t* key : {L"ShowCover", L"ShowRange", L"ShowBlank", L"ShowTab"})
        Toggle(control, key, false);
    EXPECT_EQ(List(control).GetItemCount(), 0);
    // An empty list has two meanings. With no definitions it reads "none defined"; here five exist
    // and the filter hides them, so no text may claim otherwise.
    EXPECT_EQ(List(control).m_emptyText, L"") << "the settings hold definitions";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.box)));
        Toggle(control, c.box, true);
        std::vector<std::wstring> shown = Descriptions(control);
        std::vector<std::wstring> expected = c.rows;
        // Both sides are sorted because a filter decides which rows appear, not their order. The
        // box is cleared again after each case so that the next one starts from an empty list.
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
        Toggle(control, c.box, false);
    }
    Toggle(control, L"ShowAll", true);
    EXPECT_EQ(List(control).GetItemCount(), 5);
    EXPECT_TRUE(IsChecked(control, L"ShowTab")) << "All checks every box";
}

TEST_F(MixedMediaControl, ATabRowShowsTheTabSetsPropertiesAndMissingOnesReadNotAvailable)
{
    Open();
    Define();
    Pairs tabSet;
    // Reads the tab set, changes one value in the copy and writes the whole set back. This is done
    // before the control is built, because the list takes its texts when it is filled.
    ASSERT_EQ(Feature().GetTabSetting(tabSet, -1), 0);
    const int found = StrUtl::FindKey(tabSet, L"*InputSlot", /*byValue=*/false);
    ASSERT_GE(found, 0);
    tabSet[static_cast<std::size_t>(found)].value = L"Tray2";
    ASSERT_EQ(Feature().SetTabSetting(tabSet, -1), 0);
    JPUIMixedMedia& control = Standalone();
    // A key's position in this array is used directly as a column number below, so the array has
    // to line up with the list's columns.
    const wxArrayString keys = control.GetListCtrlHeaders(15, false);
    const int slot = keys.Index("*InputSlot");
    const int media = keys.Index("*QnMediaType");
    const int duplex = keys.Index("*QnDuplex");
    ASSERT_NE(slot, wxNOT_FOUND);
    ASSERT_NE(duplex, wxNOT_FOUND);
    ASSERT_NE(media, wxNOT_FOUND);
    for (int row = 0; row < List(control).GetItemCount(); ++row) {
        const wxString description = List(control).GetItemText(row);
        if (description == "Tab after 2") {
            // The model stores the option "Tray2" and the cell shows its display name "Tray 2".
            // The change was made to the tab set and not to the single tab, so this also shows
            // where a tab row gets its properties.
            EXPECT_EQ(List(control).GetColumnItemText(row, slot), "Tray 2");
            EXPECT_EQ(List(control).GetColumnItemText(row, duplex), "n/a")
                << "the tab set has no duplex";
        }
        if (description == "3-4") {
            EXPECT_EQ(List(control).GetColumnItemText(row, media), "Gloss");
        }
    }
}

// The model keeps a custom size's value right behind its page-size entry; a definition that ends
// on the page-size entry shows the job's custom size and nothing is read past its properties.
TEST_F(MixedMediaControl, ACustomSizeShowsItsValueAlsoWhenTheValueIsMissing)
{
    Open();
    QnMixedMediaSettings& settings = Feature().GetSettings();
    Pairs properties = PropertiesOf(settings, MMSettingPageRange, {{L"*QnMediaType", L"Gloss"}});
    // Removes the page size and appends it again as the last pair. The custom size then has no
    // pair behind it, which is the boundary a lookup of the following value must respect.
    properties.erase(std::remove_if(properties.begin(), properties.end(),
                                    [](const KeyValue& p) { return p.key == L"*PageSize"; }),
                     properties.end());
    properties.emplace_back(L"*PageSize", L"CustomPageSize0");
    ASSERT_GE(Feature().AddPageSetting(MMSettingPageRange, properties, L"3-4", false), 0);

    JPUIMixedMedia& control = Standalone();
    const wxArrayString keys = control.GetListCtrlHeaders(15, false);
    const int pageSize = keys.Index("*PageSize");
    ASSERT_NE(pageSize, wxNOT_FOUND);
    ASSERT_EQ(List(control).GetItemCount(), 1);
    // The size is in points, 72 to the inch: 612 / 72 = 8.5 and 792 / 72 = 11, so this is an 8.5
    // by 11 inch page.
    EXPECT_EQ(List(control).GetColumnItemText(0, pageSize), "612.00 x 792.00 Point");

    wxArrayString cells;
    // The check above went through the stored definition. This one hands over the bare pairs,
    // which end on the page size, so the text has to come from the job. The result has one cell
    // for each key.
    control.MakeListCtrlSetting(keys, properties, cells);
    ASSERT_EQ(cells.size(), keys.size());
    EXPECT_EQ(cells[static_cast<std::size_t>(pageSize)], "612.00 x 792.00 Point")
        << "the job's own custom size";
}

// Of rows 0 to 4, rows 1 and 3 go. The old row 2 moves up to row 1 and the old row 4 to row 2, so
// index 1 still names a row and index 3 does not. Deleting from the front without adjusting the
// indices would remove the wrong second row.
TEST_F(MixedMediaControl, DeletingRowsOneAndThreeOfFiveSelectsTheRowsThatMovedUp)
{
    Open();
    Define();
    JPUIMixedMedia& control = Standalone();
    const std::vector<std::wstring> before = Descriptions(control);
    ASSERT_EQ(before.size(), 5u);
    control.SetSelections({1, 3}, false);
    control.OnUIEvents(control.GetButtonId(-1));
    const std::vector<std::wstring> after = Descriptions(control);
    EXPECT_EQ(after, (std::vector<std::wstring>{before[0], before[2], before[4]}));
    // The count is read from the model too, so that rows which merely vanished from the list would
    // not pass.
    EXPECT_EQ(Feature().GetSettings().GetSettingData(-1)->GetSettingList().size(), 3u);
    std::vector<int> selected;
    control.GetList()->GetSelectedItems(selected);
    EXPECT_EQ(selected, (std::vector<int>{1}))
        << "row 3 of three rows is past the end: only row 1 can be selected";
}

TEST_F(MixedMediaControl, TheTimerDecidesTheEditButtonAndTheSelectionTheDeleteButton)
{
    Open();
    Define();
    JPUIMixedMedia& control = Standalone();
    // Rows by kind, as the list shows them.
    std::map<std::wstring, int> rowOf;
    // Row numbers are looked up by text because the list decides the order of the kinds. The cases
    // below can then name kinds instead of fixed positions.
    for (int row = 0; row < List(control).GetItemCount(); ++row)
        rowOf[List(control).GetItemText(row).ToStdWstring()] = row;
    const int front = rowOf[L"Front Cover"];
    const int back = rowOf[L"Back Cover"];
    const int range = rowOf[L"3-4"];
    const int blank = rowOf[L"Blank before 5"];
    const int tab = rowOf[L"Tab after 2"];
    struct Case
    {
        std::vector<int> rows;
        bool edit;
    };
    // Edit needs a selection of one sort: a single row, or the two covers together. A cover with a
    // range, or a tab with a blank sheet, turns it off, while Delete accepts both mixtures.
    // std::min and std::max put each pair in ascending row order.
    const Case cases[] = {
        {{}, false},
        {{range}, true},
        {{std::min(front, back), std::max(front, back)}, true},
        {{std::min(front, range), std::max(front, range)}, false},
        {{std::min(tab, blank), std::max(tab, blank)}, false},
        {{tab}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rows));
        control.SetSelections(c.rows, false);
        control.OnUIEvents(control.GetList()->GetUIId()); // the list's selection event
        // The tick is made by hand from a timer that was never started, so the test does not wait
        // for real time. The selection event comes first because the tick judges the selection it
        // finds.
        wxTimer timer;
        wxTimerEvent tick(timer);
        control.OnTimer(tick);
        EXPECT_EQ(IsButtonEnabled(control, 0), c.edit);
        EXPECT_EQ(IsButtonEnabled(control, -1), !c.rows.empty());
    }
}

TEST_F(MixedMediaControl, SheetModeOffersOnlySheetRangesAndNoChapters)
{
    Open();
    // Sheet mode is set before the control is built, so the labels and button states can follow it
    // from the start.
    Session().GetUIManager().SetImpose(true);
    JPUIMixedMedia& control = Standalone();
    EXPECT_EQ(ButtonLabel(control, 3), "New Sheet Range...");
    EXPECT_TRUE(IsButtonEnabled(control, 3));
    for (int kind : {1, 4, 6})
        EXPECT_FALSE(IsButtonEnabled(control, kind)) << "kind " << kind;
    EXPECT_FALSE(control.GetUIBaseFromKeyword(L"Chapters")->IsThisEnabled());
    EXPECT_FALSE(control.GetUIBaseFromKeyword(L"SubsetFinishing")->IsThisEnabled());
    EXPECT_EQ(control.GetUIBaseFromKeyword(L"ShowRange")->GetUIHandle()->GetLabel(), "Sheet Ranges");
    EXPECT_EQ(control.GetUIBaseFromKeyword(L"ShowBlank")->GetUIHandle()->GetLabel(), "Blank Sheets");
    wxString message;
    // The error texts follow the mode as well: an overlap is reported for a sheet, not for a page.
    control.GetPageRangeErrorMessage(RangeOverlap, message);
    EXPECT_EQ(message, "Sheet Defined Twice or More.");
}

// Standalone calls EnableUIs(true), yet the buttons stay off: the booklet lock wins over a host
// that enables the control. The limit lies between versions 29 and 30, with the same booklet
// setting in both halves.
TEST_F(MixedMediaControl, ABookletJobOnBookletMaker3LocksTheNewButtonsAndChapters)
{
    Open();
    Model().SetBookletVersion(30);
    ASSERT_EQ(Model().SetControlCurrentSetting(L"*QnRIPBooklet", L"TwoUpLeft"), 0);
    JPUIMixedMedia& control = Standalone();
    for (int kind : {1, 3, 4, 6})
        EXPECT_FALSE(IsButtonEnabled(control, kind)) << "kind " << kind;
    EXPECT_FALSE(control.GetUIBaseFromKeyword(L"Chapters")->IsThisEnabled());
    EXPECT_EQ(List(control).m_emptyText, L"Booklet Maker");

    Model().SetBookletVersion(29);
    // Changing the version in the model does not reach the control by itself; EnableUIs has to run
    // again to work out the lock and the empty text.
    control.EnableUIs(true);
    EXPECT_TRUE(IsButtonEnabled(control, 1)) << "booklet maker 2 locks nothing";
    EXPECT_EQ(List(control).m_emptyText, L"none defined");
}

TEST_F(MixedMediaControl, AnEmptyListNamesSeveralJobsExceptInSimpleUIMode)
{
    JPFrame& frame = Open(1, {{L"301", L"One", {}}, {L"302", L"Two", {}}});
    std::vector<int32_t> jobs;
    Model().GetJobSelected(jobs);
    ASSERT_EQ(jobs.size(), 2u) << "the window starts on every job";
    JPUIMixedMedia& several = Standalone();
    EXPECT_EQ(List(several).m_emptyText, L"multiple jobs selected");
    // Simple UI mode is tried while both jobs are still selected, which shows that the mode and
    // not the selection changes the text. The mode is then switched off again and one job picked,
    // to reach the same text the other way.
    GetJPUIConfig(m_id)->m_bSimpleUI = true;
    several.UpdateUIs();
    EXPECT_EQ(List(several).m_emptyText, L"none defined");
    GetJPUIConfig(m_id)->m_bSimpleUI = false;
    PickJob(*frame.GetJobChoice(), 1);
    several.UpdateUIs();
    EXPECT_EQ(List(several).m_emptyText, L"none defined");
}

TEST_F(MixedMediaControl, EmptyingTheChaptersUnchecksDisablesAndStoresTheFinishingSubset)
{
    Open();
    // Chapters and the finishing subset are stored before the control exists, so it starts with
    // the box checked and enabled. The subset depends on there being chapters, which is what
    // emptying the field takes away.
    Feature().SetChapterSetting(L"3,7", -1);
    Feature().SetFinishingSubset(true, -1);
    JPUIMixedMedia& control = Standalone();
    JPUIBase* subset = control.GetUIBaseFromKeyword(L"SubsetFinishing");
    ASSERT_NE(subset, nullptr);
    EXPECT_EQ(subset->GetUISelection(), 1);
    EXPECT_TRUE(subset->IsThisEnabled());

    TypeChapters(control, "");
    EXPECT_EQ(subset->GetUISelection(), 0);
    EXPECT_FALSE(subset->IsThisEnabled());
    // The variable starts with the opposite of the expected value, and the chapter string below
    // with a marker text. A call that returned without writing its result would thus be noticed.
    bool stored = true;
    ASSERT_EQ(Feature().GetFinishingSubset(stored), 0);
    EXPECT_FALSE(stored);
    CStdStr<wchar_t> chapters = L"unread";
    (void)Feature().GetChapterSetting(chapters);
    EXPECT_EQ(std::wstring(chapters), L"");
}

TEST_F(MixedMediaControl, ARefusedChapterChangePutsTheOldChaptersBackAndKeepsTheDefinitions)
{
    Open();
    Define();
    Feature().SetChapterSetting(L"3", -1);
    // Comes after the chapters and definitions are in the model, so that the typed change is the
    // first thing to meet the conflict.
    ForbidMixedMedia();
    JPUIMixedMedia& control = Standalone();
    const std::size_t defined = Feature().GetSettings().GetSettingData(-1)->GetSettingList().size();
    ScriptedConstraintDialogs dialogs;
    dialogs.Then(ScriptedConstraintDialogs::Cancel);

    // The new text "3,9" meets the conflict and the scripted Cancel refuses it. Both the model and
    // the field must then read "3" again: a field left at "3,9" would show chapters the job does
    // not have.
    TypeChapters(control, "3,9");
    CStdStr<wchar_t> chapters;
    (void)Feature().GetChapterSetting(chapters);
    EXPECT_EQ(std::wstring(chapters), L"3");
    wxString shown;
    control.GetUIBaseFromKeyword(L"Chapters")->GetUISelection(shown);
    EXPECT_EQ(shown, "3");
    // Exactly one dialog may open. Putting the old text back must not count as a second change
    // that asks the user again.
    EXPECT_EQ(dialogs.m_opened.size(), 1u);
    EXPECT_EQ(Feature().GetSettings().GetSettingData(-1)->GetSettingList().size(), defined)
        << "a refused change keeps what was defined before it";
}

TEST_F(MixedMediaControl, ARefusedConflictUndoesTheNewDefinitionOnlyAndACancelledDialogKeepsIt)
{
    Open();
    QnMixedMediaSettings& settings = Feature().GetSettings();
    ASSERT_GE(Feature().AddPageSetting(MMSettingPageRange,
                                       PropertiesOf(settings, MMSettingPageRange, {}), L"3-4",
                                       false),
              0);
    ASSERT_GE(Feature().AddPageSetting(MMSettingBlankInsert,
                                       PropertiesOf(settings, MMSettingBlankInsert, {}), L"5",
                                       true),
              0);
    // The two definitions are already stored here, so they are the state a refusal has to return
    // to.
    ForbidMixedMedia();
    auto& control = Standalone<StoringControl>();
    ScriptedConstraintDialogs dialogs;
    dialogs.Then(ScriptedConstraintDialogs::Cancel);
    // The path runs from the button through GetDlgPtr to the storing dialog, whose Store asks the
    // control. The scripted Cancel refuses the conflict, so the range 20-21 must not remain and
    // the two earlier definitions must.
    wxTEST_DIALOG(control.OnUIEvents(control.GetButtonId(MMSettingPageRange)), ExpectStoring());
    EXPECT_EQ(Descriptions(control), (std::vector<std::wstring>{L"3-4", L"Blank before 5"}));
    EXPECT_EQ(settings.GetSettingData(-1)->GetSettingList().size(), 2u);
    EXPECT_EQ(settings.GetSettingData(0)->GetSettingList().size(), 2u) << "the job's too";
    // The flag has to fall again on the refused path too, or the control would go on reporting an
    // open dialog.
    EXPECT_FALSE(control.IsDialogOn());

    // Mixed media allowed: a dialog that stored and was then cancelled keeps what it stored.
    ASSERT_EQ(Model().SetControlSetting(StackerKey, L"Tray"), 0);
    wxTEST_DIALOG(control.OnUIEvents(control.GetButtonId(MMSettingPageRange)),
                  ExpectStoring(/*cancel=*/true));
    // Two definitions plus the stored 20-21 make three. The dialog ended with wxID_CANCEL, so the
    // result code alone must not undo what was stored.
    EXPECT_EQ(settings.GetSettingData(-1)->GetSettingList().size(), 3u);
    CStdStr<wchar_t> inUse;
    ASSERT_EQ(Model().GetControlCurrentSetting(L"*QnMMInUse", inUse), 0);
    EXPECT_EQ(std::wstring(inUse), L"True") << "brought up to date after the dialog";
}

TEST_F(MixedMediaControl, TheTabButtonStopsAtNinetyNineTabsWithAMessage)
{
    Open();
    QnMixedMediaSettings& settings = Feature().GetSettings();
    // Fills the model up to one below the limit, with one tab after each of the pages 1 to 98. The
    // button is then tried at 98 tabs and again at 99, on both sides of the boundary.
    for (int page = 1; page <= 98; ++page)
        ASSERT_GE(Feature().AddPageSetting(MMSettingTab, PropertiesOf(settings, MMSettingTab, {}),
                                           std::to_wstring(page).c_str(), false),
                  0);
    JPUIMixedMedia& control = Standalone();
    EXPECT_TRUE(control.OnUIEvents(control.GetButtonId(MMSettingTab)))
        << "98 tabs: no message (and no tab dialog yet)";
    ASSERT_GE(Feature().AddPageSetting(MMSettingTab, PropertiesOf(settings, MMSettingTab, {}),
                                       L"99", false),
              0);
    ShownMessage shown;
    // Starts as true so that the expected false has to come from OnUIEvents.
    bool handled = true;
    wxTEST_DIALOG(handled = control.OnUIEvents(control.GetButtonId(MMSettingTab)),
                  ExpectMessage(shown));
    EXPECT_FALSE(handled);
    EXPECT_EQ(shown.message, "Maximum number of tabs has been reached at 99.");
    EXPECT_EQ(shown.caption, "Error");
    EXPECT_TRUE((shown.style & wxICON_ERROR) != 0);
    EXPECT_EQ(shown.parent, wxGetTopLevelParent(&control));
    EXPECT_FALSE(control.IsDialogOn());
}

TEST_F(MixedMediaControl, ShowFlagsAreStoredAsClickedAndReadBack)
{
    Open();
    Define();
    JPUIConfig& config = *GetJPUIConfig(m_id);
    JPUIMixedMedia& control = Standalone();
    EXPECT_TRUE(IsChecked(control, L"ShowCover")) << "All checks the others on screen";
    Toggle(control, L"ShowCover", false);
    EXPECT_FALSE(IsChecked(control, L"ShowAll"));
    EXPECT_TRUE(config.m_bMMShowAll) << "only the clicked box is stored";
    EXPECT_FALSE(config.m_bMMShowCovers);
    // The covers' bit is 1, so clearing that box leaves 2 + 4 + 8 = 14. The three rows left are
    // the range, the blank sheet and the tab.
    EXPECT_EQ(control.GetShowBits(), 2 | 4 | 8);
    EXPECT_EQ(List(control).GetItemCount(), 3);

    Toggle(control, L"ShowAll", false);
    Toggle(control, L"ShowTab", true);
    EXPECT_FALSE(config.m_bMMShowAll);
    EXPECT_TRUE(config.m_bMMShowTabs);
    // The first control is destroyed so that the second has nothing but the configuration to read.
    // The range and blank boxes were checked on screen through All but not clicked, so their
    // stored flags are still false and the tab bit 8 is what remains.
    Frame().DestroyChildren();
    JPUIMixedMedia& again = Standalone();
    EXPECT_FALSE(IsChecked(again, L"ShowAll"));
    EXPECT_TRUE(IsChecked(again, L"ShowTab"));
    EXPECT_EQ(again.GetShowBits(), 8) << "the stored boxes, not the last filter";
}

TEST_F(MixedMediaControl, ColumnWidthsAreStoredAndReadBackWithTheDefaultForTheRest)
{
    Open();
    JPUIConfig& config = *GetJPUIConfig(m_id);
    struct Case
    {
        std::vector<int> stored;
        std::vector<int> first; // the first three columns' widths
    };
    // Widths that are zero or negative, and columns without a stored width, get 80. For example
    // {120, 0, 95} gives 120, 80, 95, and {-5, 130} gives 80, 130, 80. The list of forty entries
    // checks that more widths than the list has columns do no harm.
    const Case cases[] = {
        {{120, 0, 95}, {120, 80, 95}},
        {{150}, {150, 80, 80}},
        {{}, {80, 80, 80}},
        {std::vector<int>(40, 60), {60, 60, 60}},
        {{-5, 130}, {80, 130, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.stored));
        config.m_arrMMHeaderWidths.clear();
        for (int width : c.stored)
            config.m_arrMMHeaderWidths.Add(width);
        // The previous case's control goes after the new widths were written. Destroying a control
        // must therefore not save its widths, or it would overwrite what this case has just set.
        Frame().DestroyChildren();
        JPUIMixedMedia& control = Standalone();
        const wxArrayInt widths = control.GetList()->GetColumnWidths();
        ASSERT_GE(widths.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(widths[i], c.first[i]) << "column " << i;
        // Starts behind both the three columns checked above and the stored widths, since those
        // columns have their own expected values.
        for (std::size_t i = std::max<std::size_t>(3, c.stored.size()); i < widths.size(); ++i)
            EXPECT_EQ(widths[i], 80) << "column " << i;
    }
    Frame().DestroyChildren();
    JPUIMixedMedia& control = Standalone();
    List(control).SetColumnWidth(0, 170);
    // Resizing a column changes the list alone; the widths reach the configuration with this call.
    control.SaveListCtrlHeaderWidths();
    ASSERT_EQ(config.m_arrMMHeaderWidths.size(),
              static_cast<std::size_t>(List(control).GetColumnCount()));
    EXPECT_EQ(config.m_arrMMHeaderWidths[0], 170);
    std::vector<KeyValue> stored;
    config.GetUIConfig(stored);
    const auto entries = std::count_if(stored.begin(), stored.end(), [](const KeyValue& pair) {
        // The key is compared letter for letter, so its spelling is part of the stored format. It
        // repeats, once for each column, rather than holding one joined value.
        return pair.key == L"JPMixedMeidaHeaderWidth";
    });
    EXPECT_EQ(entries, List(control).GetColumnCount()) << "one entry per column, under that key";
}

TEST_F(MixedMediaControl, AReplacedControlStaysTheContainersChildForTheToolkitToDestroy)
{
    JPFrame& frame = Open();
    Define();
    JPUIMixedMedia* first = frame.GetMixedMediaUI();
    ASSERT_NE(first, nullptr);
    auto* owner = dynamic_cast<JPGroupControls*>(first->GetParent());
    ASSERT_NE(owner, nullptr);
    // Shared: the toolkit destroys the control with the window after the test's end.
    const auto destroyed = std::make_shared<int>(0);
    // Destroy events travel up from child windows, so the handler counts only the one whose object
    // is the control itself. Skip lets the toolkit's own handling go on. The counter is captured
    // by value as a shared pointer because the handler outlives the test body.
    first->Bind(wxEVT_DESTROY, [destroyed, first](wxWindowDestroyEvent& event) {
        *destroyed += event.GetEventObject() == first ? 1 : 0;
        event.Skip();
    });
    auto* second = dynamic_cast<JPUIMixedMedia*>(owner->AddMixedMediaUI("Mixed Media"));
    ASSERT_NE(second, nullptr);
    // Setting the new control changes which one the group answers with and nothing else. Deleting
    // the old one here would leave the toolkit to destroy a window that is already gone.
    owner->SetMixedMediaUI(second);
    EXPECT_EQ(owner->GetMixedMediaUI(), second);
    EXPECT_EQ(*destroyed, 0);
    const wxWindowList& children = owner->GetChildren();
    EXPECT_NE(std::find(children.begin(), children.end(), first), children.end());
}

// The program fills the sub-group builders' table once, before its windows (here the harness, in
// the module the place where it installs its factories): a window builds its panels' sub-groups
// with the builder the table holds and never fills the table again over it.
TEST_F(MixedMediaControl, AWindowBuildsTheSubGroupWithTheBuilderTheProgramInstalled)
{
    // The builder table is shared by the whole process. The destructor puts the normal builder
    // back even when an assertion leaves the test early, so later tests get their control again.
    struct RestoreBuilders
    {
        ~RestoreBuilders() { RegisterMixedMediaSubGroup(); }
    } restore;
    static int built; // the builder is a plain function
    // A lambda can become a plain function pointer only if it captures nothing, hence the static
    // counter. It is reset because it would keep its value if the test were run again in the same
    // process.
    built = 0;
    JPGroupControls::SetSubGroupBuilder(
        JPGroupControls::MixedMediaKind,
        [](JPGroupControls&, const CStdStr<wchar_t>&, const KeyValue&, const wxString&,
           JPPanelHeader*) -> JPUIContainer* {
            ++built;
            return nullptr;
        });
    JPFrame& frame = Open();
    // A count of zero would mean that the window refilled the table over the installed builder. As
    // that builder returns null, the window has no mixed-media control to answer with.
    EXPECT_EQ(built, 1) << "the media panel's sub-group, built by the installed builder";
    EXPECT_EQ(frame.GetMixedMediaUI(), nullptr);
}

TEST_F(MixedMediaControl, TheMediaPanelBuildsTheSubGroupAndTheWindowAnswersThroughIt)
{
    JPFrame& frame = Open();
    Define();
    JPUIMixedMedia* control = frame.GetMixedMediaUI();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(std::wstring(control->GetGroup().key), L"FPMixedMedia");
    ASSERT_NE(control->GetSubHeader(), nullptr);
    EXPECT_TRUE(control->GetSubHeader()->GetPicture().IsSameAs(
        GetGlobalData()->GetCommonBitmap(MixedMediaPicture)));
    EXPECT_EQ(control->GetLockControl(), nullptr) << "no lock outside UI type 2";
    // The window was opened before Define ran, so its control has to be refreshed before the list
    // can show the five definitions.
    control->SetUISettings();

    EXPECT_TRUE(frame.HasMixedMediaUI());
    CStdStr<wchar_t> text;
    // The return value tells whether the control has a name of its own for the keyword: it does
    // for PageRange and not for the option key *PageSize.
    EXPECT_TRUE(frame.GetMixedMediaUIName(L"PageRange", text));
    EXPECT_EQ(std::wstring(text), L"Page Range");
    EXPECT_FALSE(frame.GetMixedMediaUIName(L"*PageSize", text));
    // In a range text the caret marks the side of the page and -1 the last page, so "-1^" reads as
    // after the last page.
    EXPECT_TRUE(frame.GetMixedMediaDescription(MMSettingBlankInsert, L"-1^", text));
    EXPECT_EQ(std::wstring(text), L"Blank after last page");
    EXPECT_EQ(frame.GetMixedMediaValueName(m_id, L"*QnMediaType", L"*", text), 0);
    EXPECT_EQ(std::wstring(text), L"Document Setting");

    const MMSettingData& settings = *Feature().GetSettings().GetSettingData(-1);
    // The frame's calls take an index into the model's list of settings, which need not equal the
    // row on the screen. The index is therefore found by kind, and ConvertSettingIndex turns it
    // into a row, with -1 for none.
    int rangeIndex = -1;
    for (int index = 0; index < static_cast<int>(settings.GetSettingList().size()); ++index) {
        if (settings.GetSettingType(index) == MMSettingPageRange)
            rangeIndex = index;
    }
    ASSERT_NE(rangeIndex, -1);
    ASSERT_EQ(List(*control).GetItemCount(), 5);
    EXPECT_NE(control->ConvertSettingIndex(rangeIndex), -1);
    frame.GoToMixedMediaSetting(rangeIndex);
    // Going to a definition selects its row; it must not filter or refill the list to a different
    // number of rows.
    EXPECT_EQ(List(*control).GetItemCount(), 5);
    std::vector<int> selected;
    control->GetList()->GetSelectedItems(selected);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(List(*control).GetItemText(selected[0]), "3-4");
    // The page-range dialog opens on the definition, in range mode, and is gone afterwards.
    wxString range;
    wxTEST_DIALOG(frame.EditMixedMediaSetting(rangeIndex), CancelRangeDialog(range));
    EXPECT_EQ(range, "3-4");
    EXPECT_FALSE(control->IsEditing()) << "the editing flag goes with the dialog";
    EXPECT_FALSE(control->IsDialogOn());
}

// A device that lists the sub-group twice gives the group two controls; the group answers the
// last one and every control stays the group's child until the group goes.
TEST_F(MixedMediaControl, AGroupWithTwoMixedMediaSubGroupsKeepsBothControlsUntilItCloses)
{
    Open().Hide();
    Define();
    auto* group = new JPGroupControls(m_id, &Frame(), KeyValue(L"FPMedia", L"Media"), 0);
    const KeyValue subGroup(L"FPMixedMedia", L"Mixed Media");
    group->AddSubGroupUI(L"FPMedia", JPGroupControls::MixedMediaKind, subGroup);
    // The group answers with the control added last, so the first one has to be fetched before the
    // second is added.
    auto* first = dynamic_cast<JPUIMixedMedia*>(group->GetMixedMediaUI());
    group->AddSubGroupUI(L"FPMedia", JPGroupControls::MixedMediaKind, subGroup);
    auto* second = dynamic_cast<JPUIMixedMedia*>(group->GetMixedMediaUI());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    int destroyed = 0;
    for (JPUIMixedMedia* control : {first, second}) {
        EXPECT_EQ(control->GetParent(), group);
        // Capturing the counter by reference works here because the group is destroyed inside the
        // test, while the counter still exists.
        control->Bind(wxEVT_DESTROY, [&destroyed, control](wxWindowDestroyEvent& event) {
            destroyed += event.GetEventObject() == control;
            event.Skip();
        });
    }
    group->EnableUIs(true);
    group->SetUISettings();
    EXPECT_EQ(List(*first).GetItemCount(), 5);
    EXPECT_EQ(List(*second).GetItemCount(), 5);
    // The group is a child window, not a top-level one, so Destroy deletes it and its children at
    // once. The count can be checked on the next line without pumping events.
    group->Destroy();
    EXPECT_EQ(destroyed, 2) << "each control closes once, with the group";
}

// Scope 5 is the lock-editing window, where scope 1 gives no lock at all. The lock's parent is the
// header, so it moves and disappears with the header.
TEST_F(MixedMediaControl, ALockEditingWindowPutsTheLockInTheSubGroupHeader)
{
    JPFrame& frame = Open(5);
    JPUIMixedMedia* control = frame.GetMixedMediaUI();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->GetLockControl(), nullptr);
    EXPECT_EQ(control->GetLockControl()->GetParent(), control->GetSubHeader());
}

TEST_F(MixedMediaControl, InSimpleUIModeTheEditorSharesViewStateWithTheWindowsControl)
{
    JPFrame& frame = Open();
    JPUIMixedMedia& main = *frame.GetMixedMediaUI();
    main.SetUISettings();
    Toggle(main, L"ShowAll", false);
    Toggle(main, L"ShowRange", false);
    // This width is set in the list and not saved to the configuration. The editor can thus have
    // 133 only from the window's control, which is how the sharing is told apart from reading
    // stored state.
    List(main).SetColumnWidth(1, 133);
    GetJPUIConfig(m_id)->m_bSimpleUI = true;
    auto* editor = new JPUIMixedMedia(m_id, &Frame(), L"Mixed Media", false);
    EXPECT_EQ(editor->GetShowBits(), main.GetShowBits());
    EXPECT_EQ(editor->GetList()->GetColumnWidths()[1], 133);
    EXPECT_EQ(editor->GetUIBaseFromKeyword(L"ShowAll"), nullptr) << "no show row";

    // Loads the font names and sizes into the window's control. The second editor is built after
    // this call and does not make it itself, so its names can only be copies.
    main.InitTabFonts();
    const std::vector<CStdStr<wchar_t>> names = {L"Arial", L"Courier", L"Times"};
    EXPECT_EQ(main.GetTabFontNames(), names) << "every family, by name";
    // Arial and Courier both offer three sizes and Times two. The tie goes to the first name in
    // order, so the sizes are Arial's 8, 10 and 12.
    EXPECT_EQ(main.GetTabFontSizes(), (std::vector<CStdStr<wchar_t>>{L"8", L"10", L"12"}))
        << "the first family with the most sizes";
    auto* second = new JPUIMixedMedia(m_id, &Frame(), L"Mixed Media", false);
    EXPECT_EQ(second->GetTabFontNames(), names) << "copied from the window's control";

    List(*editor).SetColumnWidth(2, 144);
    // A copy and not a reference, so that it still holds the earlier widths after the save
    // attempt.
    const wxArrayInt stored = GetJPUIConfig(m_id)->m_arrMMHeaderWidths;
    editor->SaveListCtrlHeaderWidths();
    EXPECT_EQ(GetJPUIConfig(m_id)->m_arrMMHeaderWidths, stored) << "the editor stores none";
    // The editor's widths reach the window's control through this call, and saving from the editor
    // stores nothing. The window's control thus stays the single source of the stored widths.
    editor->UpdateMainUI();
    EXPECT_EQ(main.GetList()->GetColumnWidths()[2], 144);
    // Open resets the show flags and the widths but not this flag, so the test puts it back
    // itself.
    GetJPUIConfig(m_id)->m_bSimpleUI = false;
}

TEST_F(MixedMediaControl, Screenshot)
{
    Open().Hide(); // only the test frame on the screen
    Define();
    Feature().SetChapterSetting(L"3,7", -1);
    Frame().SetSize(760, 420);
    JPUIMixedMedia& control = Standalone();
    control.SetSelections({2}, false);
    // The selection event and the timer tick bring the Delete and Edit buttons to the state a user
    // would see for the selected row. Pumping the events afterwards lets the frame draw before the
    // picture is taken.
    control.OnUIEvents(control.GetList()->GetUIId());
    wxTimer timer;
    wxTimerEvent tick(timer);
    control.OnTimer(tick);
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(Frame(), "mixed-media-control"));
}

TEST_F(MixedMediaControl, TheJobOverviewsPageMenuNamesTheDefinitionAndLeadsToItsRow)
{
    JPFrame& frame = Open();
    Define();
    JPUIMixedMedia& control = *frame.GetMixedMediaUI();
    control.SetUISettings();
    // The place of the range in the page order is searched for instead of fixed, because the
    // covers, the blank sheet and the tab shift it. The model is asked with candidate + 1 while
    // the strip takes the candidate itself, so the two counts differ by one.
    int page = -1;
    for (int candidate = 0; candidate < 10 && page == -1; ++candidate) {
        const int32_t setting = Model().GetMixedMediaSettingIndexFromPageIndex(candidate + 1);
        if (Feature().GetSettings().GetSettingData(-1)->GetSettingType(setting) ==
            MMSettingPageRange)
            page = candidate;
    }
    ASSERT_NE(page, -1) << "the range has a place in the page order";
    JPUIJobViewPanel2& strip = *frame.GetJobOverview()->GetSettingsView();
    std::unique_ptr<wxMenu> menu = strip.CreatePageMenu(page);
    ASSERT_NE(menu, nullptr) << "the window has a mixed-media control";
    EXPECT_EQ(menu->GetLabelText(201), "Edit 3-4...");
    // The command works on the page the strip remembers, so the page has to be set before the
    // command runs. Command 200 goes to the row, and 201 is the entry that edits.
    strip.SetMenuPage(page);
    strip.RunMenuCommand(200);
    std::vector<int> selected;
    control.GetList()->GetSelectedItems(selected);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(List(control).GetItemText(selected[0]), "3-4");
}

TEST_F(MixedMediaControl, DescriptionsAreTranslatedBeforeTheyAreLowerCased)
{
    Open();
    // The German table is loaded after the window is open and stays for this scope. The
    // descriptions are asked for while it is in force.
    ScopedStringTable german(wxLANGUAGE_GERMAN, TableSource::Shipped);
    ASSERT_TRUE(german.IsLoaded());
    JPUIMixedMedia& control = Standalone();
    // The two parts "3^" and "-1^" share one prefix and are joined by the comma. Lower-casing the
    // English text first would give a key the table does not hold, and the last page would stay
    // English. A cover's description, checked next, keeps its capitals.
    EXPECT_EQ(std::wstring(control.GetDescription(MMSettingBlankInsert, L"3^,-1^")),
              L"Leerblatt nach 3,letzte seite");
    EXPECT_EQ(std::wstring(control.GetDescription(MMSettingFrontCover, L"1")),
              L"Vorderes Deckblatt");
}

TEST_F(MixedMediaControl, TabTextAttributesShowTheirValueTranslated)
{
    JPFrame& frame = Open();
    ScopedStringTable german(wxLANGUAGE_GERMAN, TableSource::Shipped);
    ASSERT_TRUE(german.IsLoaded());
    // The cases mix words that the table translates with a plain number. "270" has no translation
    // and must come back as it is, with the same success result of 0.
    const struct
    {
        const wchar_t* key;
        const wchar_t* value;
        const wchar_t* shown;
    } cases[] = {{L"*Align", L"center", L"zentriert"},
                 {L"*Align", L"left", L"links"},
                 {L"*Rotation", L"270", L"270"},
                 {L"*QnMediaType", L"*", L"Dokumenteinstellung"}};
    for (const auto& c : cases) {
        CStdStr<wchar_t> text;
        EXPECT_EQ(frame.GetMixedMediaValueName(m_id, c.key, c.value, text), 0);
        EXPECT_EQ(std::wstring(text), c.shown) << std::wstring(c.key) << "=" << c.value;
    }
}

// The job overview's media strip captions covers and ranges with the window's descriptions;
// inserts and tabs keep their bracketed range.
TEST_F(MixedMediaControl, TheMediaStripCaptionsEntriesWithTheWindowsDescriptions)
{
    JPFrame& frame = Open();
    frame.GetMixedMediaUI()->SetUISettings();
    JPJobMediaView view(m_id, nullptr);
    const struct
    {
        enumMMSettingType kind;
        const wchar_t* range;
        wxString caption;
    } cases[] = {{MMSettingFrontCover, L"1", "Front Cover"},
                 {MMSettingBackCover, L"-1", "Back Cover"},
                 {MMSettingPageRange, L"3-4", "3-4"},
                 {MMSettingBlankInsert, L"5^", PageCaption::ForInsert(L"5^").text}};
    // Covers and ranges are compared with fixed texts. The insert is compared with what
    // PageCaption::ForInsert makes of the same range, so this test does not fix the form of the
    // bracketed caption.
    for (const auto& c : cases) {
        PAGEINFO page;
        page.mixedMediaKind = c.kind;
        page.rangeText = c.range;
        EXPECT_EQ(view.GetCaption(page).text, c.caption) << c.range;
    }
}

TEST_F(MixedMediaControl, APresetsSummaryNamesMixedMediaAsTheWindowsControlDoes)
{
    JPFrame& frame = Open();
    // The preset is created and later read with the same type, TemplatePreset. Its range "^-1" has
    // the caret in front, which reads as before the last page, and the media value "*" stands for
    // the document setting.
    ASSERT_EQ(Model().CreateJobTemplateFromSettings(
                  L"Covers", {{L"TimeStamp", L"1700000000"}},
                  {{L"PageRange", L"^-1"}, {L"*QnMediaType", L"*"}, {L"Chapters", L"3"}},
                  TemplatePreset),
              0);
    ASSERT_NE(frame.GetPresets(), nullptr);
    wxArrayString lines;
    std::map<int, wxFont> fonts;
    frame.GetPresets()->GetPresetSettings("Covers", lines, fonts, TemplatePreset);
    std::vector<std::wstring> shown;
    for (const wxString& line : lines)
        shown.push_back(line.ToStdWstring());
    // Each line is looked up anywhere in the summary, so other lines and their order are left
    // open. The three leading spaces are part of the text and have to match.
    for (const wchar_t* line : {L"   Page Range: Before last page", L"   Chapters: 3",
                                L"   Media Type: Document Setting"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end())
            << testing::PrintToString(std::wstring(line)) << " in "
            << testing::PrintToString(shown);
}
