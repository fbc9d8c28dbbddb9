// The job overview of the job-properties window: opening and closing, the two modes, the
// settings view's columns and their widths, refreshes, the scroll relay, the double click on a
// name and the page pictures' context menu.
#include "JobOverviewWindow.h"

#include "JobViewFonts.h"
#include "JobViewRows.h"
#include "Screenshot.h"
#include "StringTables.h"
#include "UserInput.h"

#include "CNChoice.h"
#include "JPJobMediaView.h"
#include "JPJobOverviewPanelHeader.h"
#include "JPUIConfig.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "UIResourceManager.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>

#include <set>

namespace {

// The column texts of the settings view, column by column.
std::vector<std::vector<wxString>> Cells(const JPUIJobViewPanel2& view)
{
    // The outer index is the column and the inner one the job row, so Cells(view)[0] is the first
    // column down the jobs. The texts are copied, which lets a test keep a result as a snapshot
    // and compare it with a later one.
    std::vector<std::vector<wxString>> cells;
    for (const SettingsColumn& column : view.GetColumns())
        cells.push_back(column.GetTexts());
    return cells;
}

// The jobs' page size, which the host did not give: the unknown setting's name.
wxString UnknownSize()
{
    return wxString(JPUIBaseControl::GetUnknownSettingName());
}

// The page size and media type columns of two jobs.
std::vector<std::vector<wxString>> MediaCells()
{
    // Fits windows built with two jobs and with the page size column before the media type; each
    // inner list has one text per job.
    return {{UnknownSize(), UnknownSize()}, {"Plain", "Plain"}};
}

// A click on the overview header's arrow, as the toolkit delivers it.
void ClickArrow(JPUIJobOverview& overview)
{
    // Just the release of the button is sent, five pixels right of and below the arrow's corner.
    // ProcessEvent runs the handler at once; pumping afterwards lets queued work finish before the
    // caller looks at the views.
    JPJobOverviewPanelHeader& header = *overview.GetHeader();
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(header.GetArrowPos() + wxPoint(5, 5));
    up.SetEventObject(&header);
    header.GetEventHandler()->ProcessEvent(up);
    PumpEvents();
}

// Mixed media of the job: a glossy A3 range on pages 3-4 and a coloured insert before page 5.
void AddMixedMedia(QnControlInfo& model)
{
    // GetInitSettings fills both lists with the settings a new entry starts from, and the loops
    // overwrite values by key. A key that is missing from a list is passed over silently, so its
    // entry would keep the initial value.
    QnMixedMediaInfo& feature = *model.GetMixedMediaInfo();
    QnMixedMediaSettings& settings = feature.GetSettings();
    std::vector<KeyValue> range, insert;
    settings.GetInitSettings(MMSettingPageRange, range);
    settings.GetInitSettings(MMSettingBlankInsert, insert);
    for (KeyValue& property : range) {
        if (property.key == L"*PageSize")
            property.value = L"A3";
        if (property.key == L"*QnMediaType")
            property.value = L"Gloss";
    }
    for (KeyValue& property : insert) {
        if (property.key == L"*QnMediaType")
            property.value = L"Color";
    }
    // A negative result counts as a failed add. ASSERT leaves just this helper, not the calling
    // test, so a caller goes on after a failure with the entries added so far.
    ASSERT_GE(feature.AddPageSetting(MMSettingPageRange, range, L"3-4", /*before=*/false), 0);
    ASSERT_GE(feature.AddPageSetting(MMSettingBlankInsert, insert, L"5", /*before=*/true), 0);
    // Sorting comes after both adds, because it puts the entries in page order: the range on 3-4,
    // then the insert before 5.
    settings.SortSettingsByPageOrder();
}

// What the names view draws, on white.
wxImage DrawnNames(JPUIJobViewPanel1& names)
{
    wxBitmap picture(names.GetSize());
    {
        // The inner block ends the memory DC's life before the conversion: a bitmap has to be
        // released by its DC before it is read. Clearing to white gives the pixels that DrawPanel
        // leaves alone a fixed value, so that two drawings can be compared.
        wxMemoryDC dc(picture);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        names.DrawPanel(dc);
    }
    return picture.ConvertToImage();
}

// The pixels where two pictures of one size differ.
std::vector<wxPoint> Differences(const wxImage& a, const wxImage& b)
{
    // The loops run over the size of the first picture, so the second must be at least as large.
    // Points come out row by row from the top, and a pixel is listed once however many of its
    // three colour channels differ.
    std::vector<wxPoint> points;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                points.emplace_back(x, y);
        }
    }
    return points;
}

// The window with its first job chosen: media view mode.
void ChooseFirstJob(StandInFrame& frame)
{
    // The event goes straight to the frame and bypasses the choice control. The control's own
    // selection is one above the job index, as its first place stands for all jobs: job 0 is
    // selection 1.
    wxCommandEvent choice(wxEVT_CHOICE, 0);
    choice.SetInt(0); // a choice without object: job 0
    frame.GetEventHandler()->ProcessEvent(choice);
    PumpEvents();
}

// Pops the menu up over the view as a right click does, saves the screen around it as `name`
// and closes it with Escape, as a user does.
void ShowAndSave(wxWindow& view, wxMenu& menu, const std::string& name)
{
    // Subtracting the same ten pixels again makes the saved area start at the view's client
    // origin, so the picture shows a strip of the view around the menu's corner.
    const wxPoint at(10, 10);
    const wxRect around(view.ClientToScreen(at) - wxPoint(10, 10), wxSize(520, 110));
    // PopupMenu does not return until the menu is closed, so the saving and the Escape key must be
    // queued before it is called; they run from the menu's own event loop. The check on the
    // screenshot is an EXPECT because an ASSERT would leave the lambda before Escape and the menu
    // would stay open.
    view.CallAfter([around, name] {
        PumpEvents(); // the menu maps
        EXPECT_TRUE(SaveScreenshot(around, name));
        PressKey(WXK_ESCAPE);
    });
    view.PopupMenu(&menu, at);
    PumpEvents();
}

// The chosen job gets the mixed media, which the overview shows.
void GiveMixedMedia(StandInFrame& frame, QnControlInfo& model)
{
    // The model is changed behind the window's back, so the frame has to be told to refresh its
    // mixed media view afterwards.
    AddMixedMedia(model);
    frame.UpdateJobViewMixedMediaView();
    PumpEvents();
}

} // namespace

// Three windows are opened in turn, and the open or closed state travels between them through OK.
// The first closes the overview, the second finds it closed and opens it, the third finds it open.
TEST_F(JobOverviewTest, ACollapsedOverviewShowsOnlyItsHeaderUntilItsArrowOpensIt)
{
    Begin(NamedJobs(3), L"KRD", UIFixture("job-overview.ppd"));
    Run(1, [](JPFrame& frame) { // open by default: close it and keep that
        ClickArrow(*frame.GetJobOverview());
        Click(frame, wxID_OK);
    });
    // The flags start with the opposite of what is expected, so a callback that did not run would
    // fail the checks. The same holds for the last run, which begins with open at false and
    // expects true.
    bool open = true, namesShown = true;
    int arrow = 0;
    Run(1, [&](JPFrame& frame) {
        JPUIJobOverview& overview = *frame.GetJobOverview();
        open = overview.IsPageAreaOpen();
        // Joined with "or", so a false result proves that both views are hidden.
        namesShown = overview.GetNamesView()->IsShown() || overview.GetSettingsView()->IsShown();
        arrow = overview.GetHeader()->GetArrowDirection();
        ClickArrow(overview);
        // The state is read into the outer variables before the click, and these checks look at
        // the overview after it.
        EXPECT_TRUE(overview.IsPageAreaOpen());
        EXPECT_TRUE(overview.GetNamesView()->IsShown());
        EXPECT_EQ(overview.GetHeader()->GetArrowDirection(), JPJobOverviewPanelHeader::ArrowOpen);
        Click(frame, wxID_OK);
    });
    EXPECT_FALSE(open);
    EXPECT_FALSE(namesShown);
    EXPECT_EQ(arrow, JPJobOverviewPanelHeader::ArrowClosed);
    Run(1, [&](JPFrame& frame) {
        open = frame.GetJobOverview()->IsPageAreaOpen();
        Click(frame, wxID_CANCEL);
    });
    EXPECT_TRUE(open) << "OK stored the open overview";
}

TEST_F(JobOverviewTest, OneJobShowsItsPagePictureBesideItsMixedMediaStrip)
{
    StandInFrame& frame = BuildWindow(NamedJobs(3));
    EXPECT_EQ(Names(frame).GetTitle(), "Jobs: All (3)");
    EXPECT_FALSE(Names(frame).IsMediaView());
    ChooseFirstJob(frame);
    GiveMixedMedia(frame, Model());
    EXPECT_EQ(frame.GetJobChoice()->GetSelection(), 1);
    EXPECT_EQ(Names(frame).GetTitle(), "Body + Finishing");
    EXPECT_EQ(Settings(frame).GetTitle(), "Media Exceptions");
    EXPECT_TRUE(Names(frame).IsMediaView());
    EXPECT_TRUE(Settings(frame).IsMediaView());
    EXPECT_FALSE(Names(frame).GetPageRect().IsEmpty()) << "the page picture is drawn";
    // The two entries are the ones from AddMixedMedia: the page range and the insert.
    EXPECT_EQ(Settings(frame).GetMediaView().GetLayout().GetEntryCount(), 2);
    // In media view the scrollable width comes from the strip of pictures instead of the columns.
    EXPECT_EQ(Settings(frame).GetMaxExtent().GetWidth(),
              Settings(frame).GetMediaView().GetStripSize().GetWidth());
    EXPECT_TRUE(SaveScreenshot(frame, "job-overview-media-view"));
}

TEST_F(JobOverviewTest, ASettingNeitherViewShowsRefreshesNothing)
{
    StandInFrame& frame = BuildWithOptions(3, {{L"*PageSize", L"Page Size"}});
    const auto before = Cells(Settings(frame));
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0], std::vector<wxString>(3, UnknownSize()));
    // The model changes to A4 without a word to the views. That gives the next checks their force:
    // if the slip colour update refreshed the page size column as well, A4 would already show
    // there. The new text appears once UpdateSetting is called with the column's own key, and its
    // result tells whether the view had such a column.
    ASSERT_EQ(Model().SetControlSetting(L"*PageSize", L"A4"), 0);
    EXPECT_FALSE(Names(frame).UpdateSetting(L"*QnSlipColour", L"Blue"));
    EXPECT_FALSE(Settings(frame).UpdateSetting(L"*QnSlipColour", L"Blue"));
    EXPECT_EQ(Cells(Settings(frame)), before);
    EXPECT_TRUE(Settings(frame).UpdateSetting(L"*PageSize", L"A4"));
    EXPECT_EQ(Cells(Settings(frame))[0], std::vector<wxString>(3, "A4"));
}

TEST_F(JobOverviewTest, OnlyTheSettingsViewsScrollOffsetsMoveTheNamesAndTitles)
{
    StandInFrame& frame = BuildWindow(NamedJobs(3));
    JPUIJobOverview& overview = Overview(frame);
    // The events are handed to the overview's handler, and the event object is what tells it which
    // window scrolled. The position carries the offset in pixels, negative for content moved up or
    // left.
    const auto send = [&](wxWindow* from, int orientation, int position) {
        wxScrollWinEvent event(wxEVT_SCROLLWIN_TOP, position, orientation);
        event.SetEventObject(from);
        overview.GetEventHandler()->ProcessEvent(event);
    };
    // Offsets from the names view and from the overview itself are ignored, so both values stay at
    // rest: 0 for the names and 10 for the column titles.
    send(&Names(frame), wxVERTICAL, -30);
    send(&Names(frame), wxHORIZONTAL, -40);
    send(&overview, wxVERTICAL, -30);
    EXPECT_EQ(Names(frame).GetStartY(), 0);
    EXPECT_EQ(Settings(frame).GetXStart(), 10);
    // The offsets are added to the resting positions: 0 - 30 = -30 for the names and 10 - 40 = -30
    // for the titles.
    send(&Settings(frame), wxVERTICAL, -30);
    send(&Settings(frame), wxHORIZONTAL, -40);
    EXPECT_EQ(Names(frame).GetStartY(), -30);
    EXPECT_EQ(Settings(frame).GetXStart(), -30);
}

TEST_F(JobOverviewTest, APanelWithoutTheOverviewHidesItAndTheNextOneRebuildsTheColumns)
{
    StandInFrame& frame =
        BuildWithOptions(2, {{L"*PageSize", L"Page Size"}, {L"*QnMediaType", L"Media Type"}});
    ASSERT_EQ(Settings(frame).GetColumns().size(), 2u);
    // Selecting a group without the overview also drops the settings view's container, so the
    // columns must be built again when a later group shows the overview.
    SelectGroup(frame, L"FPSummary");
    EXPECT_FALSE(Overview(frame).IsShown());
    EXPECT_EQ(Settings(frame).GetCurrentContainer(), nullptr);
    // The new item belongs to Extras, the group selected when it is added. FPMedia therefore still
    // gets its own two columns, and Extras gets a single one with a text for each of the two jobs.
    SelectGroup(frame, L"Extras");
    AddItem(frame, L"*QnSlipColour", L"Slip Sheet Colour");
    SelectGroup(frame, L"FPMedia");
    EXPECT_TRUE(Overview(frame).IsShown());
    EXPECT_EQ(Cells(Settings(frame)), MediaCells());
    SelectGroup(frame, L"Extras");
    // The extra parentheses around the expected value keep the preprocessor from splitting it at
    // the commas inside the braces.
    EXPECT_EQ(Cells(Settings(frame)), (std::vector<std::vector<wxString>>{{"White", "White"}}));
}

TEST_F(JobOverviewTest, AnOptionUnknownToTheModelGetsNoColumn)
{
    StandInFrame& frame = BuildWithOptions(2, {{L"*PageSize", L"Page Size"},
                                               {L"*NoSuchOption", L"Nothing"},
                                               {L"*QnMediaType", L"Media Type"}});
    // The unknown option is skipped without leaving a gap: the media type is third in the list of
    // options but has column index 1.
    EXPECT_EQ(Cells(Settings(frame)), MediaCells());
    EXPECT_EQ(Settings(frame).FindIndex(L"*NoSuchOption"), -1);
    EXPECT_EQ(Settings(frame).FindIndex(L"*QnMediaType"), 1);
}

TEST_F(JobOverviewTest, AnAllEmptyColumnIsAsWideAsItsTitleOrAnItalicBlank)
{
    StandInFrame& frame =
        BuildWithOptions(2, {{L"*PageSize", L"Page Size"}, {L"*QnMediaType", L""}});
    // A title falls back to the model's name of the option: neither may name this one.
    ASSERT_EQ(Model().SetControlName(L"*QnMediaType", L""), 0);
    // Both columns now have empty cells, so their widths must come from elsewhere. The update call
    // measures them again with the emptied texts.
    frame.emptyKeys = {L"*PageSize", L"*QnMediaType"};
    Overview(frame).UpdateJobViewJobSettings();
    // The expected widths are measured with the fonts for titles and empty cells, since the same
    // text has another extent in another font.
    wxClientDC dc(&Settings(frame));
    dc.SetFont(JobViewFonts::Title());
    const int title =
        dc.GetTextExtent(wxString(Settings(frame).GetControlTitle(L"*PageSize"))).GetWidth();
    dc.SetFont(JobViewFonts::EmptyCell());
    const int blank = dc.GetTextExtent(" ").GetWidth();
    // The title has to be wider than the blank, or the first column would not show which of the
    // two decided its width. The second column has no title left, so the blank is its lower limit.
    ASSERT_GT(title, blank);
    EXPECT_EQ(Settings(frame).GetControlTitle(L"*QnMediaType"), L"");
    EXPECT_EQ(Settings(frame).GetColumnWidths(), (std::vector<int>{title, blank}));
}

TEST_F(JobOverviewTest, AnImageUnitChangeRefreshesTheImageShiftColumns)
{
    StandInFrame& frame = BuildWithOptions(2, {{L"*QnImageFrontX", L"Front X"},
                                               {L"*QnImageUnit", L"Shift Unit"},
                                               {L"*QnImageBackY", L"Back Y"},
                                               {L"*QnSlipColour", L"Slip Sheet Colour"}});
    const auto before = Cells(Settings(frame));
    ASSERT_EQ(before.size(), 4u);
    // What the details texts read now: each shift in inches, another colour.
    frame.texts = {{L"*QnImageUnit", L"Inches"},
                   {L"*QnImageFrontX", L"0.10 in"},
                   {L"*QnImageBackY", L"0.10 in"},
                   {L"*QnSlipColour", L"Blue"}};
    // One update of the unit refreshes three columns: the unit itself and the two shifts. The slip
    // colour also has a new text by now, but keeps its old cells (before[3]), which shows that the
    // refresh is limited to the columns that depend on the unit.
    EXPECT_TRUE(Settings(frame).UpdateSetting(L"*QnImageUnit", L"inch"));
    const std::vector<std::vector<wxString>> after = {
        {"0.10 in", "0.10 in"}, {"Inches", "Inches"}, {"0.10 in", "0.10 in"}, before[3]};
    EXPECT_EQ(Cells(Settings(frame)), after);
    // The reverse case: the shift has a new text waiting, and an update of the slip colour must
    // not bring it in.
    frame.texts[L"*QnImageFrontX"] = L"0.20 in";
    EXPECT_TRUE(Settings(frame).UpdateSetting(L"*QnSlipColour", L"Blue"));
    EXPECT_EQ(Cells(Settings(frame))[0], after[0]) << "another option leaves the shifts alone";
}

TEST_F(JobOverviewTest, ADoubleClickOnAJobNameSelectsThatJob)
{
    StandInFrame& frame = BuildWindow(NamedJobs(3));
    JPUIJobViewPanel1& names = Names(frame);
    JPJobViewPanel& panel = *names.GetPanel();
    wxClientDC dc(&panel);
    dc.SetFont(JobViewFonts::JobName());
    const int textHeight = dc.GetTextExtent("Job 2").GetHeight();
    // The height steps over the first name and two pixels into the second. With a text height of
    // 16 and a start of 0 that is 0 + 6 + 16 + 6 + 2 = 30.
    const wxPoint second(names.GetStringXStart() + 18 + 2,
                         names.GetStartY() + 6 + textHeight + 6 + 2);
    // Rows count from 0, so the second name is row 1. The choice control counts all jobs as 0 and
    // therefore ends up at 2.
    EXPECT_EQ(panel.GetDbClickRow(second), 1);
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetPosition(second);
    // The click is sent to the inner panel that draws the names, in that panel's coordinates, not
    // to the view around it.
    click.SetEventObject(&panel);
    panel.GetEventHandler()->ProcessEvent(click);
    PumpEvents();
    EXPECT_EQ(frame.GetJobChoice()->GetSelection(), 2);
    EXPECT_TRUE(names.IsMediaView()) << "one job chosen";
    EXPECT_EQ(panel.GetDbClickRow(second), -1) << "no names in media view";
}

TEST_F(JobOverviewTest, ThePageMenuOffersCommandsOnlyOverAPictureAndWithAMixedMediaControl)
{
    StandInFrame& frame = BuildWindow(NamedJobs(2));
    ChooseFirstJob(frame);
    GiveMixedMedia(frame, Model());
    JPUIJobViewPanel2& strip = Settings(frame);
    int page = -1;
    // A miss returns false and leaves the page number as it was.
    EXPECT_FALSE(strip.IsMouseOverBitmap(wxPoint(1, 1), page));
    EXPECT_EQ(page, -1);
    // Works out where the view draws picture 1, and has to follow the view's own placing: the
    // spare height less one line of text is split evenly above and below. With 100 pixels to spare
    // and a character height of 16 the origin's y is (100 - 16) / 2 = 42. The check inside is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    const wxRect first = [&] {
        wxRect rect;
        wxPoint origin =
            strip.GetMediaView().GetExtraSpace(strip.GetPanel()->GetClientSize(), false);
        origin.y = (origin.y - UIBase::GetUICharHeight(&strip)) / 2;
        EXPECT_TRUE(strip.GetMediaView().GetBitmapRect(1, origin, rect));
        return rect;
    }();
    EXPECT_TRUE(strip.IsMouseOverBitmap(first.GetPosition() + wxPoint(2, 2), page));
    EXPECT_EQ(page, 1);

    std::unique_ptr<wxMenu> menu = strip.CreatePageMenu(page);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetMenuItemCount(), 2u);
    EXPECT_EQ(menu->GetLabelText(200), "Go To Mixed Media");
    EXPECT_TRUE(menu->IsEnabled(201));
    // The enabled state is read when a menu is created, so a fresh menu is made after the control
    // is disabled. The control is enabled again because command 201 is run next.
    const CStdStr<wchar_t> mixedMediaKey = Model().GetMixedMediaKey();
    ASSERT_EQ(Model().SetControlEnabled(mixedMediaKey, false), 0);
    EXPECT_FALSE(strip.CreatePageMenu(page)->IsEnabled(201));
    ASSERT_EQ(Model().SetControlEnabled(mixedMediaKey, true), 0);

    // RunMenuCommand gets just the command id, so the page it applies to has to be set first.
    strip.SetMenuPage(page);
    strip.RunMenuCommand(201);
    // Without the mixed media control there is no menu, and a command run directly does nothing.
    // That is why one command is recorded in the end, the 201 from before. Its second value is the
    // setting handed over, where -1 would mean none.
    frame.mixedMediaUI = false;
    EXPECT_EQ(strip.CreatePageMenu(page), nullptr);
    strip.RunMenuCommand(200);
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0].first, 201);
    EXPECT_GE(frame.commands[0].second, 0);
}

// The page menu glued its items from translated words: "Go To" + " " + "Mixed Media", and
// "&Edit" + " " + the page's definition ("編集(&E) <definition>..." in Japanese, where the verb
// comes last).
TEST_F(JobOverviewTest, ThePageMenusItemsAreWholePhrasesInEveryLanguage)
{
    for (const ScreenshotLanguage& shown : ShippedLanguages) {
        const std::string catalog = ShippedCatalog(shown.language);
        SCOPED_TRACE(shown.name);
        // The string table has to be in place before the window is built, and it lasts until the
        // end of this pass of the loop.
        const ScopedStringTable table(shown.language, TableSource::Shipped);
        // A language without a catalog may have no table loaded; the comparisons with translations
        // are then skipped.
        ASSERT_TRUE(table.IsLoaded() || catalog.empty());
        // Holds every translation twice, with and without its mnemonic, because the two items are
        // read differently: GetLabelText strips the mnemonic, GetLabel keeps it.
        std::set<wxString> translations;
        for (const wxString& translation : ShippedTranslations(catalog)) {
            translations.insert(translation);
            translations.insert(WithoutMnemonic(translation));
        }
        StandInFrame& frame = BuildWindow(NamedJobs(2));
        ChooseFirstJob(frame);
        GiveMixedMedia(frame, Model());
        // The menu of the first page the mixed media defines (pages 3-4), which the stand-in
        // window describes as "Pages " and its range.
        std::unique_ptr<wxMenu> menu;
        // Tries the first six pages and stops at the first whose edit item contains a range
        // description. The menu of that page is kept for the checks and the screenshot.
        size_t start = wxString::npos;
        for (int page = 0; page < 6 && start == wxString::npos; ++page) {
            menu = Settings(frame).CreatePageMenu(page);
            ASSERT_NE(menu, nullptr);
            start = menu->GetLabel(201).find("Pages ");
        }
        ASSERT_NE(start, wxString::npos) << menu->GetLabel(201);
        if (!catalog.empty()) {
            EXPECT_EQ(translations.count(menu->GetLabelText(200)), 1u) << menu->GetLabelText(200);
            wxString edit = menu->GetLabel(201);
            // Turns the label back into its catalog phrase by replacing the description with the
            // placeholder. In "&Edit Pages 3-4..." start is 6, the digits begin at 12 and end
            // stops at 15, which gives "&Edit %s...". The length check covers languages where the
            // range ends the label.
            size_t end = start + 6;
            while (end < edit.length() &&
                   wxString("0123456789,-^").find(edit[end]) != wxString::npos)
                ++end;
            edit.replace(start, end - start, "%s");
            EXPECT_EQ(translations.count(edit), 1u) << menu->GetLabel(201);
        }
        if (IsPictured(shown.language))
            ShowAndSave(Settings(frame), *menu, std::string("page-menu-") + shown.name);
        // The fixture is reset by hand so that the next language starts with a new window. The
        // SetUp after the last language pairs with the TearDown that the test framework calls
        // itself.
        TearDown();
        SetUp();
    }
}

TEST_F(JobOverviewTest, WithoutMixedMediaTheEditCommandIsDisabledAndNeverRuns)
{
    StandInFrame& frame = BuildWindow(NamedJobs(2), UIFixture("job-window.ppd"));
    ChooseFirstJob(frame);
    std::unique_ptr<wxMenu> menu = Settings(frame).CreatePageMenu(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsEnabled(201));
    // Both commands are run directly, past the disabled item, so the check for a missing setting
    // must also sit in the command and not just in the menu.
    Settings(frame).RunMenuCommand(201);
    Settings(frame).RunMenuCommand(200);
    EXPECT_TRUE(frame.commands.empty()) << "no setting -1 handed to the control";
}

TEST_F(JobOverviewTest, ScrollingTheSettingsMovesTheColumnTitlesAndTheNames)
{
    StandInFrame& frame = BuildWithOptions(12, {{L"*PageSize", L"Page Size"},
                                                {L"*QnMediaType", L"Media Type"},
                                                {L"*QnImageUnit", L"Shift Unit"},
                                                {L"*QnImageFrontX", L"Front X"},
                                                {L"*QnImageFrontY", L"Front Y"},
                                                {L"*QnImageBackX", L"Back X"},
                                                {L"*QnImageBackY", L"Back Y"},
                                                {L"*QnSlipColour", L"Slip Sheet Colour"}});
    // The window must be too small for eight columns and twelve jobs, since a scroll position is
    // limited to what does not fit.
    frame.SetSize(700, 640);
    PumpEvents();
    ASSERT_EQ(Settings(frame).GetColumns().size(), 8u);
    JPJobViewPanel& panel = *Settings(frame).GetPanel();
    // Scroll takes steps, not pixels, and one step is ten pixels here: the titles go from 10 to 10
    // - 3 * 10 = -20 and the names from 0 to -2 * 10 = -20.
    panel.Scroll(3, 2);
    Settings(frame).Refresh();
    PumpEvents(std::chrono::milliseconds(200));
    EXPECT_EQ(Settings(frame).GetXStart(), -20);
    EXPECT_EQ(Names(frame).GetStartY(), -20);
    EXPECT_TRUE(SaveScreenshot(frame, "job-overview-job-view"));
}

// The rerip picture is larger than the room before a name: drawn as it was, it covered the
// name and the next row.
TEST_F(JobOverviewTest, TheReripIconStaysInTheRoomBeforeItsName)
{
    std::vector<HostJob> jobs = NamedJobs(3);
    // Only a job that was already processed can need another rip, so the media change below marks
    // job 1 and leaves job 0 unmarked.
    jobs[1].attributes.emplace_back(L"has disk raster?", L"yes"); // processed
    StandInFrame& frame = BuildWindow(jobs, UIFixture("job-window.ppd"));
    JPUIJobViewPanel1& names = Names(frame);
    ASSERT_FALSE(names.IsMediaView());
    // Drawn before the setting changes, so that the differences between the two pictures are the
    // icon's pixels alone.
    const wxImage without = DrawnNames(names);
    ASSERT_EQ(Model().SetControlSetting(L"*MediaType", L"Gloss"), 0);
    ASSERT_TRUE(Session().JobNeedsRerip(1));
    ASSERT_FALSE(Session().JobNeedsRerip(0));
    const wxImage with = DrawnNames(names);

    const int rowHeight = names.GetRowHeight();
    const std::vector<JobViewRows::Row> rows =
        JobViewRows::VisibleRows(3, rowHeight, names.GetStartY(), 0, names.GetSize().y);
    ASSERT_GE(rows.size(), 2u);
    ASSERT_EQ(rows[1].index, 1);
    // The room allowed for the icon is as wide as the space before the names and as high as the
    // row with its gap, so a pixel on the name or in the next row falls outside.
    const wxRect room(names.GetXStart(), rows[1].top, JPUIJobViewBase::IconRoomPx,
                      JobViewRows::RowGapPx + rowHeight);
    const std::vector<wxPoint> icon = Differences(without, with);
    // Without this check a missing icon would pass, as the loop below would have no points to look
    // at.
    EXPECT_FALSE(icon.empty()) << "the icon is drawn";
    for (const wxPoint& point : icon)
        ASSERT_TRUE(room.Contains(point)) << point.x << "," << point.y << " outside the room";
}

TEST_F(JobOverviewTest, OnlyACutOffJobNameGetsItsNameAsTooltip)
{
    std::vector<HostJob> jobs = NamedJobs(2);
    jobs.push_back({L"200", L"Quarterly figures of the northern region, final version", {}});
    StandInFrame& frame = BuildWindow(jobs);
    JPUIJobViewPanel1& names = Names(frame);
    const int row = names.GetRowHeight();
    wxString text;
    EXPECT_FALSE(names.GetJobNameTooltip(wxPoint(20, 2), text)) << "Job 1 fits";
    EXPECT_TRUE(text.empty());
    // With a row height of 16 this is y = 16 + 10 + 16 + 2 = 44, which lies on the third name, the
    // long one. The last point of the test, at 16 + 10 + 48 = 74, is below it.
    EXPECT_TRUE(names.GetJobNameTooltip(wxPoint(20, row + 10 + row + 2), text));
    EXPECT_EQ(text, "Quarterly figures of the northern region, final version");
    EXPECT_FALSE(names.IsToolTipSet()) << "a new row's name is set anew";
    EXPECT_FALSE(names.GetJobNameTooltip(wxPoint(20, row + 10 + 3 * row), text))
        << "below the last name";
}

TEST_F(JobOverviewTest, APictureTooltipDescribesItsEntryOnlyWithAMixedMediaControl)
{
    StandInFrame& frame = BuildWindow(NamedJobs(2));
    ChooseFirstJob(frame);
    GiveMixedMedia(frame, Model());
    wxString page, described, plain;
    Names(frame).GetTooltip(0, page);
    // The same entry is asked for twice, with the mixed media control and without it, so a
    // difference between the texts comes from the control.
    Settings(frame).GetTooltip(1, described);
    frame.mixedMediaUI = false;
    Settings(frame).GetTooltip(1, plain);
    EXPECT_NE(page.Find("Page Size"), wxNOT_FOUND) << page;
    EXPECT_NE(described.Find("Pages 3-4"), wxNOT_FOUND) << described;
    EXPECT_NE(described.Find("Gloss"), wxNOT_FOUND) << described;
    // "Page Size" does not match this search because of its space, so a hit could come only from
    // the range description.
    EXPECT_EQ(plain.Find("Pages"), wxNOT_FOUND) << plain;
    EXPECT_NE(plain.Find("Media Type"), wxNOT_FOUND) << "the entry's settings stay: " << plain;
}
