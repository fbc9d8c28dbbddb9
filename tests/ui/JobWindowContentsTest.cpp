// What the job-properties window holds per UI type, its tabs and hot keys, the page and geometry
// it restores, Lock All, the focus travel of its tab row, the command panel's bold notes and
// the default font encoding a language sets; screenshots of the UI types.
#include "JobWindow.h"

#include "Screenshot.h"
#include "StringTables.h"

#include "CNChoice.h"
#include "CNNotebook.h"
#include "JPGroupContainer.h"
#include "JPGroupPanelBase.h"
#include "JPSpinButton.h"
#include "JPGroupPanelHeader.h"
#include "JPIconStore.h"
#include "JPPictureCache.h"
#include "UserInput.h"

#include <wx/stattext.h>

#include <algorithm>

namespace {

// The fixed pages (the "FP" keys) are counted along with the description file's own groups, so the
// number of keys can be compared with the notebook's page count.
std::vector<std::wstring> GroupKeys(const QnControlInfo& model)
{
    std::vector<KeyValue> groups;
    model.GetGroups(groups, /*withUIGroups=*/true);
    std::vector<std::wstring> keys;
    for (const KeyValue& group : groups)
        keys.push_back(group.key);
    return keys;
}

bool Contains(const std::vector<std::wstring>& keys, const std::wstring& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool SamePixels(const wxBitmap& a, const wxBitmap& b)
{
    const wxImage left = a.ConvertToImage();
    const wxImage right = b.ConvertToImage();
    // The sizes are compared first, and the && stops there when they differ, so std::equal doesn't
    // read past the end of a smaller right image. wxImage holds three bytes (RGB) per pixel, hence
    // the factor 3; it keeps alpha in a separate buffer, which is not compared.
    return left.GetSize() == right.GetSize() &&
           std::equal(left.GetData(), left.GetData() + left.GetWidth() * left.GetHeight() * 3,
                      right.GetData());
}

// The container's group index is used as the notebook's page index, so the tests that call this
// rely on both keeping their pages in the same order.
int PageOf(const JPFrame& frame, const std::wstring& group)
{
    return frame.GetGroupContainer()->GetGroupIndex(CStdStr<wchar_t>(group));
}

class JobWindowContents : public JobWindowTest
{
};

} // namespace

TEST_F(JobWindowContents, HoldsTheControlsAndFixedGroupsOfItsUIType)
{
    struct Case
    {
        const char* name;
        JPUIScope scope;
        std::wstring device;
        bool jobChooser, lockButtons, print;
        // Neither list is complete: a group in neither is allowed, and the page count below ties
        // the model's groups to the tabs as a whole.
        std::vector<std::wstring> groups, notGroups;
    };
    // The number after the name is the scope given to Build, not the UI type: scope 1 shows type
    // 0, 3 type 1, 5 type 2 and 4 type 3.
    const Case cases[] = {
        {"type 0", 1, UIFixture("job-window.ppd"), true, false, true,
         {L"FPBasic", L"FPSummary"}, {L"FPPrinterStatus", L"FPAbout"}},
        {"type 1", 3, UIFixture("job-window.ppd"), false, false, false,
         {L"FPSummary", L"FPPrinterStatus", L"FPAbout"}, {L"FPBasic"}},
        {"type 1, Corvane", 3, Device(L"corvane"), false, false, false, {L"FPSummary", L"FPAbout"},
         {L"FPBasic", L"FPPrinterStatus"}},
        {"type 2", 5, UIFixture("job-window.ppd"), false, true, false,
         {L"FPBasic", L"FPSummary"}, {L"FPAbout"}},
        {"type 3", 4, UIFixture("job-window.ppd"), false, false, false,
         {L"FPBasic", L"FPSummary"}, {L"FPAbout"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(ThreeJobs(), L"KRD", c.device);
        JPFrame& frame = Build(c.scope);
        EXPECT_EQ(frame.GetJobChoice() != nullptr, c.jobChooser);
        EXPECT_EQ(frame.FindWindow(JPFrame::IdLockAll) != nullptr, c.lockButtons);
        EXPECT_EQ(frame.FindWindow(JPFrame::IdUnlockAll) != nullptr, c.lockButtons);
        EXPECT_EQ(frame.FindWindow(JPFrame::IdPrint) != nullptr, c.print);
        const std::vector<std::wstring> keys = GroupKeys(Model());
        // The keys are narrowed character by character for the failure message, which is enough
        // for the ASCII keys listed above.
        for (const std::wstring& key : c.groups)
            EXPECT_TRUE(Contains(keys, key)) << std::string(key.begin(), key.end());
        for (const std::wstring& key : c.notGroups)
            EXPECT_FALSE(Contains(keys, key)) << std::string(key.begin(), key.end());
        EXPECT_EQ(frame.GetNotebook()->GetPageCount(), keys.size());
        EXPECT_EQ(frame.GetTitle(), "Job Properties");
        // Each case needs its own server session and window. TearDown deletes the UI session
        // before it ends the server session and drops the host, then resets the id and the begun
        // flag. SetUp prepares the fixture again for the next Begin and for the TearDown that
        // gtest runs after the body, which then finds no session to end.
        TearDown();
        SetUp();
    }
}

TEST_F(JobWindowContents, TheDriverWindowIsAtLeastSixHundredPixelsWide)
{
    Begin(ThreeJobs());
    JPFrame& frame = Build(3);
    EXPECT_EQ(frame.GetMinWidth(), 600);
    EXPECT_EQ(frame.GetTopPanelMinWidth(), 0); // no top panel
}

TEST_F(JobWindowContents, AGroupWithoutIconGetsTheBuiltInTabImage)
{
    Begin(ThreeJobs());
    JPFrame& frame = Build(1);
    CNNotebook& notebook = *frame.GetNotebook();
    ASSERT_TRUE(notebook.HasImages());
    const auto image = [&](const wchar_t* group) {
        return notebook.GetPageImage(static_cast<size_t>(PageOf(frame, group)));
    };
    // Tab images are drawn at the tabs' room from the pictures, not scaled down from 40 pixels,
    // and at the display's scale in pixels.
    const wxSize room(22, 22);
    EXPECT_EQ(notebook.GetImageLogicalSize(&notebook, image(L"Extras")), room);
    // The reference pictures are rendered at the pixel size rather than the logical one: with a
    // scale factor of 2, the room of 22 x 22 calls for 44 x 44 pixels.
    const wxSize pixels = ScaledSize(room, notebook.GetDPIScaleFactor());
    const auto drawn = [&](const SvgPicture* picture) {
        return JPPictureCache::RenderSvg(*picture, pixels);
    };
    EXPECT_TRUE(SamePixels(notebook.GetImageBitmapFor(&notebook, image(L"Extras")),
                           drawn(JPCtrlData::GetXPMName(3050))));
    // The index works out as 3. This group has a picture in the icon store, unlike "Extras" above,
    // which falls back to the built-in one.
    EXPECT_TRUE(SamePixels(notebook.GetImageBitmapFor(&notebook, image(L"FPMedia")),
                           drawn(JPIconStore::CommonPicture(2502 - 2499))));
}

TEST_F(JobWindowContents, SelectsTheStoredPageOnlyWhenItExists)
{
    struct Case
    {
        int stored, shown;
    };
    // Seven pages have the indexes 0 to 6, so 7 is the first one past the end. It falls back to
    // page 0, as do the far larger 99 and the negative -1.
    const Case cases[] = {{2, 2}, {7, 0}, {99, 0}, {-1, 0}}; // seven pages
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Begin(ThreeJobs());
        // Build calls this after the UI session has its id and before CreateUIs makes the window.
        // Earlier, m_id would not lead to this session's configuration; later, the window would
        // already have chosen its page.
        JPFrame& frame = Build(1, [&](JPUISession&) { GetJPUIConfig(m_id)->m_nActivePanel = c.stored; });
        ASSERT_EQ(frame.GetNotebook()->GetPageCount(), 7u);
        EXPECT_EQ(frame.GetNotebook()->GetSelection(), c.shown);
        // The notebook and the container each report a current page, and the fallback has to reach
        // both.
        EXPECT_EQ(frame.GetGroupContainer()->GetCurrentPanelIndex(), c.shown);
        TearDown();
        SetUp();
    }
}

TEST_F(JobWindowContents, RestoresTheStoredGeometryOrPlacesTheWindowAtSixtySixty)
{
    struct Case
    {
        wxRect stored;
        wxPoint position;
        wxSize size;
    };
    // In the second case only the width is unusable, yet the stored position is dropped with it:
    // the window goes to 60, 60 and not to 100, 80. The expected size of -1 means that the size is
    // not checked.
    const Case cases[] = {
        {{100, 80, 700, 600}, {100, 80}, {700, 600}},
        {{100, 80, -1, 600}, {60, 60}, {-1, -1}}, // the size stays what it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.width);
        Begin(ThreeJobs());
        JPFrame& frame = Build(1, [&](JPUISession&) {
            JPUIConfig& config = *GetJPUIConfig(m_id);
            config.m_nFrameX = c.stored.x;
            config.m_nFrameY = c.stored.y;
            config.m_nFrameWidth = c.stored.width;
            config.m_nFrameHeight = c.stored.height;
        });
        EXPECT_EQ(frame.GetPosition(), c.position);
        if (c.size.x > 0) {
            EXPECT_EQ(frame.GetSize(), c.size);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(JobWindowContents, LockAllKeepsTheCopiesOptionUnlockedInBothScopes)
{
    struct Case
    {
        const wchar_t* controlScope;
        const wchar_t* copies;
    };
    // The copies option has a different key in each control scope, so a lock that spares only one
    // of the two keys fails in the other scope.
    for (const Case& c : {Case{L"KRD", L"*num copies"}, Case{L"Driver", L"*Qn_COPIES"}}) {
        SCOPED_TRACE(std::wstring(c.controlScope));
        Begin(ThreeJobs(), c.controlScope);
        JPFrame& frame = Build(5);
        Click(frame, JPFrame::IdLockAll);
        // Both flags start as the opposite of what is expected, so a query that leaves its output
        // untouched fails the test instead of passing by chance.
        bool copiesLocked = true, mediaLocked = false;
        EXPECT_GE(Model().GetControlLocked(c.copies, copiesLocked), 0);
        Model().GetControlLocked(L"*MediaType", mediaLocked);
        EXPECT_FALSE(copiesLocked);
        EXPECT_TRUE(mediaLocked);
        Click(frame, JPFrame::IdUnlockAll);
        // The flag is still true from the query after Lock All, so this one too must really write
        // its result.
        Model().GetControlLocked(L"*MediaType", mediaLocked);
        EXPECT_FALSE(mediaLocked);
        TearDown();
        SetUp();
    }
}

TEST_F(JobWindowContents, TwoGroupsWithOneHotKeyKeepBothPairsAndTheKeySelectsTheFirst)
{
    Begin(ThreeJobs());
    JPFrame& frame = Build(3); // the printer group shares the output group's U
    // The hot keys are a list of pairs and not a map, so "&U" can appear twice. The groups are
    // collected in list order, because the first of them is the one the key must select.
    std::vector<std::wstring> groupsOfU;
    for (const KeyValue& pair : frame.GetHotKeys()) {
        if (pair.key == L"&U")
            groupsOfU.push_back(pair.value);
    }
    EXPECT_EQ(groupsOfU, (std::vector<std::wstring>{L"FPOutput", L"FPPrinterStatus"}));
    frame.ProcessGroupHotKey("&U");
    EXPECT_EQ(frame.GetNotebook()->GetSelection(), PageOf(frame, L"FPOutput"));
    // An unknown key must leave the selection alone, so the page is still the one that "&U"
    // selected.
    frame.ProcessGroupHotKey("&Q"); // no group's key
    EXPECT_EQ(frame.GetNotebook()->GetSelection(), PageOf(frame, L"FPOutput"));
}

TEST_F(JobWindowContents, AltWithAGroupsHotKeySelectsItsPage)
{
    Begin(ThreeJobs());
    JPFrame& frame = Build(1);
    // The key press goes to whatever has the focus, so the window is raised and its tab row
    // focused before the key is sent.
    frame.Raise();
    frame.GetNotebook()->SetFocus();
    PumpEvents();
    PressKey('M', wxMOD_ALT);
    // The key takes effect through the event loop, so the page is awaited rather than checked at
    // once.
    EXPECT_TRUE(PumpUntil([&] { return frame.GetNotebook()->GetSelection() == PageOf(frame, L"FPMedia"); }));
}

TEST_F(JobWindowContents, TabFromTheTabRowReachesThePanelAndArrowsMoveAlongTheTabs)
{
    Begin(ThreeJobs());
    JPFrame& frame = Build(1);
    CNNotebook& notebook = *frame.GetNotebook();
    notebook.SetFocus();
    // The wait gives the focus change time to arrive, and the assertion after it turns a wait that
    // ran out into a failure.
    PumpUntil([&] { return notebook.HasTabFocus(); });
    ASSERT_TRUE(notebook.HasTabFocus());
    const int first = notebook.GetSelection();

    // The navigation events are built by hand and given to the frame's handler. The event object
    // names the tab row as their source, and SetFromTab tells the two apart: false moves along the
    // tabs, true leaves them for the panel.
    wxNavigationKeyEvent arrow;
    arrow.SetDirection(true);
    arrow.SetFromTab(false);
    arrow.SetEventObject(&notebook);
    frame.GetEventHandler()->ProcessEvent(arrow);
    EXPECT_EQ(notebook.GetSelection(), first + 1);

    wxNavigationKeyEvent tab;
    tab.SetDirection(true);
    tab.SetFromTab(true);
    tab.SetEventObject(&notebook);
    frame.GetEventHandler()->ProcessEvent(tab);
    PumpEvents();
    // The header (its Reset button) leads into the page.
    const JPGroupPanelHeader& header = *frame.GetGroupContainer()->GetCurrentPanel()->GetHeader();
    EXPECT_TRUE(header.IsDescendant(wxWindow::FindFocus()));
}

TEST_F(JobWindowContents, TheCommandPanelsNotesStayBoldInTheUIFont)
{
    struct Case
    {
        const char* name;
        JPUIScope scope;
        const char* note;
    };
    const Case cases[] = {
        {"type 0", 1, "processed again"},
        {"type 2", 5, "Locking prevents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HostJob> jobs = ThreeJobs();
        jobs[0].attributes.emplace_back(L"has disk raster?", L"yes"); // processed
        Begin(jobs);
        JPFrame& frame = Build(c.scope);
        Model().SetControlSetting(L"*MediaType", L"Gloss"); // to be processed again
        // The value was set in the model directly and not through a control, so the window has to
        // be told before it can update its notes.
        frame.SettingChanged();
        frame.SetSize(0, 0, 640, 520);
        PumpEvents();
        const wxFont ui = UIResourceManager::GetUIFont();
        int notes = 0;
        for (wxWindow* child : frame.GetCmdPanel()->GetChildren()) {
            auto* text = dynamic_cast<wxStaticText*>(child);
            // Hidden texts are passed over, so only the note on display is counted and checked.
            if (text == nullptr || !text->IsShown())
                continue;
            ++notes;
            EXPECT_NE(text->GetLabel().Find(c.note), wxNOT_FOUND) << text->GetLabel();
            EXPECT_EQ(text->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
            EXPECT_EQ(text->GetFont().GetFaceName(), ui.GetFaceName());
            EXPECT_EQ(text->GetFont().GetPointSize(), ui.GetPointSize());
        }
        // The count also proves that the checks in the loop ran: with no visible note they would
        // all be skipped.
        EXPECT_EQ(notes, 1);
        TearDown();
        SetUp();
    }
}

TEST_F(JobWindowContents, ALanguagesFontEncodingBecomesTheDefaultUnlessItIsTheDefault)
{
    Begin(ThreeJobs());
    JPFrame& frame = Build(1);
    const wxFontEncoding before = wxFont::GetDefaultEncoding();
    // This and the toolkit's default encoding are shared by the whole process, so both are noted
    // before the test changes them.
    const wxFontEncoding uiEncoding = UIResourceManager::m_wxFontEncoding;
    // The toolkit asserts (a failure here) when asked to make the default encoding the default.
    UIResourceManager::m_wxFontEncoding = wxFONTENCODING_DEFAULT;
    frame.SetLanguage(wxLANGUAGE_ENGLISH);
    EXPECT_EQ(wxFont::GetDefaultEncoding(), before);
    UIResourceManager::m_wxFontEncoding = wxFONTENCODING_MACROMAN;
    frame.SetLanguage(wxLANGUAGE_ENGLISH);
    EXPECT_EQ(wxFont::GetDefaultEncoding(), wxFONTENCODING_MACROMAN);
    UIResourceManager::m_wxFontEncoding = uiEncoding;
    if (before != wxFONTENCODING_DEFAULT)
        wxFont::SetDefaultEncoding(before);
}

TEST_F(JobWindowContents, ScreenshotsOfTheUITypes)
{
    struct Case
    {
        const char* name;
        JPUIScope scope;
        wxLanguage language;
    };
    const Case cases[] = {
        {"job-window-type0-three-jobs", 1, wxLANGUAGE_ENGLISH},
        {"job-window-type1-driver", 3, wxLANGUAGE_ENGLISH},
        {"job-window-type2-virtual-printer", 5, wxLANGUAGE_ENGLISH},
        {"job-window-type0-german", 1, wxLANGUAGE_GERMAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is loaded before Build, whose default language is read from UILanguageManager
        // at the call, and it stays loaded until after TearDown, so the window does not outlive
        // its texts.
        ScopedStringTable table(c.language);
        std::vector<HostJob> jobs = ThreeJobs();
        jobs[0].attributes.emplace_back(L"has disk raster?", L"yes"); // processed
        Begin(jobs);
        JPFrame& frame = Build(c.scope);
        // A changed media type: the processed job must be processed again.
        Model().SetControlSetting(L"*MediaType", L"Gloss");
        frame.SettingChanged();
        // A fixed size replaces whatever geometry the window opened with, so the screenshots have
        // the same dimensions from run to run.
        frame.SetSize(0, 0, 640, 520);
        PumpEvents();
        EXPECT_TRUE(SaveScreenshot(frame, c.name));
        TearDown();
        SetUp();
    }
}

TEST_F(JobWindowContents, ShowsItsTextsInTheShippedLanguages)
{
    for (const ScreenshotLanguage& shown : ScreenshotLanguages) {
        SCOPED_TRACE(shown.name);
        const ScopedStringTable table(shown.language, TableSource::Shipped);
        // Without its table a language cannot be judged, so the test stops here, before a session
        // is begun.
        ASSERT_TRUE(table.IsLoaded());
        Begin(ThreeJobs());
        JPFrame& frame = Build(1);
        frame.SetSize(0, 0, 640, 520);
        PumpEvents();
        const wxRect client(wxPoint(0, 0), frame.GetClientSize());
        for (int id : {wxID_OK, wxID_CANCEL}) {
            const wxWindow* button = frame.FindWindow(id);
            ASSERT_NE(button, nullptr);
            // A button's best size is what its label needs, so a narrower button would cut off a
            // long translation.
            EXPECT_GE(button->GetSize().x, button->GetBestSize().x) << id;
        }
        EXPECT_TRUE(SaveScreenshot(frame, std::string("job-window-type0-") + shown.name));
        TearDown();
        SetUp();
    }
}
