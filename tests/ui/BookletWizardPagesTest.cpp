// The booklet maker wizard's pages as the wizard drives them: the type grid by the printer's
// offer, clicks on type and cover buttons (conflicts included), the size page's title and sheet,
// the page-alignment pictures, the cover media page by type and input type, the cover content
// page's grid by input type, and pictures of all six pages.
#include "BookletPages.h"
#include "Screenshot.h"
#include "StringTables.h"

#include "BmCoverContentGroupControl.h"
#include "BmPageAlignGroupControl.h"
#include "BmPerfectCoverGroupControl.h"
#include "BmSizeGroupControl.h"
#include "BmWrapTypeCoverGroupControl.h"
#include "JPUIBMMaker.h"

#include "JPIconStore.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include "CNBitmapButton.h"

#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>

#include <algorithm>
#include <string>

namespace {

const wchar_t* const Tray = L"*QnBookCoverTray";

// The booklet picture drawn on white, as a page draws it.
wxImage OnWhite(int picture)
{
    // A reference into the global picture store: the picture is only read here, and the drawing
    // goes to a canvas of its own.
    const wxBitmap& source = GetGlobalData()->GetBookletBitmap(picture);
    wxBitmap canvas(source.GetWidth(), source.GetHeight());
    {
        // The inner scope ends the device context before the canvas is converted. wxWidgets wants
        // a bitmap released from its memory DC before it is used elsewhere.
        wxMemoryDC dc(canvas);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // Drawn with its mask, so that transparent parts keep the white laid down before.
        // Comparing the raw picture with a page's bitmap would differ in those places.
        dc.DrawBitmap(source, 0, 0, /*useMask=*/true);
    }
    return canvas.ConvertToImage();
}

// Whether the button's bitmap shows the picture at (2, 2) in its upper half, above the caption.
bool ShowsPicture(const wxBitmap& shown, int picture)
{
    const wxImage expected = OnWhite(picture);
    const wxImage image = shown.ConvertToImage();
    // Only the upper half is compared, since the caption may cover lower rows. The shown bitmap
    // has to be at least two pixels wider than the picture, because x + 2 is read without a range
    // check.
    for (int y = 0; y < expected.GetHeight() / 2; ++y) {
        for (int x = 0; x < expected.GetWidth(); ++x) {
            if (image.GetRed(x + 2, y + 2) != expected.GetRed(x, y) ||
                image.GetGreen(x + 2, y + 2) != expected.GetGreen(x, y) ||
                image.GetBlue(x + 2, y + 2) != expected.GetBlue(x, y))
                return false;
        }
    }
    return true;
}

// A null pointer in the button list marks a cell without a button. Turning the list into flags
// lets a whole grid be compared at once, its length included, so a dropped row shows up as well.
std::vector<bool> Present(const std::vector<CNBitmapButton*>& buttons)
{
    std::vector<bool> present;
    for (const CNBitmapButton* button : buttons)
        present.push_back(button != nullptr);
    return present;
}

// Takes in the Japanese kana as well as the Chinese characters, since Japanese captions mix the
// two. Full-width brackets lie outside both ranges and do not count.
bool IsIdeograph(wxUniChar c)
{
    const auto code = static_cast<unsigned long>(c.GetValue());
    return (code >= 0x3040 && code <= 0x30FF) || (code >= 0x3400 && code <= 0x9FFF);
}

// Whether the lines are the caption broken only between words: at blanks (which the lines
// leave out), before "(" or between two ideographs.
bool BrokenBetweenWords(const wxString& caption, const std::vector<wxString>& lines)
{
    // Index of the first caption character not yet matched by a line. For "Perfect (Left)" broken
    // into "Perfect" and "(Left)" it goes from 0 to 7, skips the blank to 8, and ends at 14.
    std::size_t at = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool blank = false;
        while (at < caption.length() && caption[at] == ' ') {
            ++at;
            blank = true;
        }
        // The line has to continue the caption exactly where the last one stopped, so a lost,
        // repeated or changed character fails here.
        if (caption.compare(at, lines[i].length(), lines[i]) != 0)
            return false;
        // The first line starts the caption and needs no break before it. For later lines a
        // skipped blank is enough; without one, "Per" followed by "fect" fails, because "f" is
        // neither a bracket nor an ideograph after an ideograph.
        if (i > 0 && !blank && caption[at] != '(' &&
            !(IsIdeograph(caption[at - 1]) && IsIdeograph(caption[at])))
            return false;
        at += lines[i].length();
    }
    // Only blanks may be left over. Otherwise the lines would have dropped the end of the caption.
    return caption.Mid(at).Trim().empty();
}

// Whether the two bitmaps show the same pixels in their rows above `rows` (logical).
bool SameRowsAbove(const wxBitmap& a, const wxBitmap& b, int rows)
{
    const wxImage left = a.ConvertToImage();
    const wxImage right = b.ConvertToImage();
    // Only the widths have to agree. The heights are not compared, so the caller has to ask for no
    // more rows than both images have.
    if (left.GetWidth() != right.GetWidth())
        return false;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < left.GetWidth(); ++x) {
            if (left.GetRed(x, y) != right.GetRed(x, y) ||
                left.GetGreen(x, y) != right.GetGreen(x, y) ||
                left.GetBlue(x, y) != right.GetBlue(x, y))
                return false;
        }
    }
    return true;
}

// Gives the index of the first checked button, or -1 if none is checked, and skips cells without a
// button. On the type page the index is the grid cell; on the cover page 0 is "prepared" and 1
// "not prepared". A second checked button would go unnoticed, so tests that care about the look
// also compare bitmaps.
int CheckedButton(const BmTypeGroupControl* page)
{
    const std::vector<CNBitmapButton*>& buttons = page->GetButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] != nullptr && buttons[i]->m_bChecked)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

// Adds what the wizard's pages need on top of the page fixture: sessions on other printers, the
// type page, and clicks on picture buttons. Tests write to the model with Set, let a page load it
// through Show or SetUISettings, and then compare the model, the checked button and the bitmaps. A
// test that opens several sessions in a loop mostly destroys its page at the end of each round.
class BookletWizardPageTest : public BookletPageTest
{
protected:
    // A session on another booklet fixture, as OpenPages opens booklet-pages.ppd.
    void OpenFixture(const std::string& fixture, const std::vector<KeyValue>& settings = {})
    {
        // Unlike OpenPages, this does not mark the third tray as not installed, so the fixture's
        // own defaults stand until the settings are written.
        OpenBooklet(fixture);
        Container()->Hide();
        // The settings go in one at a time and in the order given, so a setting that rules out a
        // value has to come after the one that moves away from that value.
        for (const KeyValue& setting : settings)
            Set(setting.key, setting.value);
    }
    BmTypeGroupControl* AddTypePage()
    {
        // AddPage also builds a new advanced page and hands its type control to this one, so
        // m_advanced points to the latest one afterwards.
        return AddPage(new BmTypeGroupControl(Id(), &Frame(),
                                              L"Select a booklet type you would like to create."));
    }
    // Whether the button rests in its selected look: its normal bitmap is the pressed one.
    static bool RestsSelected(const CNBitmapButton* button)
    {
        // Compares pictures and not the checked flag, so it notices a button whose flag changed
        // without a redraw. Bitmaps that are not valid count as different, so an unfinished button
        // does not pass as selected.
        return SameImage(button->m_bmpNormal, button->m_bmpPressed);
    }
    static void Click(CNBitmapButton* button)
    {
        ASSERT_NE(button, nullptr);
        // Calls the button's click handler directly, without mouse events. The assertion above
        // ends only this helper on a null button; the calling test runs on with its next line.
        button->ButtonClicked();
    }
};

// --- Type page ---

TEST_F(BookletWizardPageTest, TheTypeGridFollowsWhatThePrinterOffers)
{
    struct Case
    {
        const char* fixture;
        const char* shows;
        // The length is part of the expectation: six entries mean two rows of three, nine mean
        // three rows.
        std::vector<bool> buttons; // per cell, row-major
    };
    const Case cases[] = {
        {"booklet-cover-trays.ppd",
         "perfect with cover but no perfect: two rows",
         {false, false, false, true, false, false}},
        {"booklet-small.ppd",
         "neither perfect: an empty third row; no top: empty middle column",
         {true, false, true, true, false, true, false, false, false}},
        {"booklet-no-nested-saddle.ppd",
         "no nested saddle: an empty middle row",
         {true, true, true, false, false, false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        OpenFixture(c.fixture);
        BmTypeGroupControl* page = AddTypePage();
        // The comparison covers rows and columns together. In the small offer the middle column is
        // empty because top is missing, yet right stays at index 2 and does not move up.
        EXPECT_EQ(Present(page->GetButtons()), c.buttons);
        // The page belongs to the session just tested, so it goes before the next round opens
        // another fixture.
        page->Destroy();
    }
    // Without nested saddle the perfect buttons still show the perfect pictures 16 to 21.
    OpenFixture("booklet-no-nested-saddle.ppd");
    BmTypeGroupControl* page = AddTypePage();
    // The third row holds perfect even when the second is empty. Its normal pictures are 4 + 2 * 6
    // = 16, 18 and 20, and the number after each is the selected picture.
    for (int cell = 6; cell < 9; ++cell) {
        SCOPED_TRACE(cell);
        const CNBitmapButton* button = page->GetButtons()[static_cast<std::size_t>(cell)];
        EXPECT_TRUE(ShowsPicture(button->m_bmpNormal, 4 + 2 * cell));
        // The selected picture may differ from the plain one only within 8 logical pixels of the
        // edges, and has to differ at all four. A wrong picture would differ in the middle and
        // fail.
        EXPECT_TRUE(FramedAlike(button->m_bmpNormal, button->m_bmpPressed, 8));
    }
}

TEST_F(BookletWizardPageTest, AClickWritesTheKeyAndACancelledConflictKeepsTheOldSelection)
{
    OpenPages({{InType, L"PrePrinted"}, {Booklet, L"TwoUpRight"}});
    BmTypeGroupControl* page = AddTypePage();
    // TwoUpRight is row 0, column 2, so the page has taken its selection from the model before
    // anything is clicked.
    EXPECT_EQ(CheckedButton(page), 2);

    // Cell 4 is row 1, column 1: nested saddle with top binding.
    Click(page->GetButtons()[4]);
    EXPECT_EQ(Current(Booklet), L"NestSaddleT");
    EXPECT_EQ(CheckedButton(page), 4);
    // Looks at the bitmap the button shows at this moment, not just at its stored normal one, so
    // the new selection has to be visible straight after the click.
    EXPECT_TRUE(
        SameImage(page->GetButtons()[4]->GetShownBitmap(), page->GetButtons()[4]->m_bmpPressed));

    // Gloss media rule out the left saddle: the user cancels the conflict.
    Set(L"*MediaType", L"Gloss");
    // The answer is queued before the click, because the conflict dialog opens and has to be
    // answered while the click is still being handled.
    m_dialogs.Then(ScriptedConstraintDialogs::Cancel);
    Click(page->GetButtons()[0]);
    // Exactly one dialog: none would mean the conflict went unnoticed, two that the refused value
    // was tried again.
    EXPECT_EQ(m_dialogs.m_opened.size(), 1u);
    EXPECT_EQ(Current(Booklet), L"NestSaddleT");
    EXPECT_EQ(CheckedButton(page), 4) << "the clicked button does not take the selected look";
}

TEST_F(BookletWizardPageTest, APerfectWithCoverSettingSelectsThePerfectButtonOfItsBinding)
{
    OpenPages({{InType, L"PrePrinted"}, {Booklet, L"WrapCoverBookR"}});
    BmTypeGroupControl* page = AddTypePage();
    // The grid has no row for wrap covers, so they share the perfect row: WrapCoverBookR becomes
    // row 2, column 2, which is 2 * 3 + 2 = 8.
    EXPECT_EQ(page->GetUISelection(), 8);
    EXPECT_EQ(CheckedButton(page), 8);

    auto* cover = AddPage(new BmWrapTypeCoverGroupControl(Id(), &Frame(), L""));
    ASSERT_EQ(cover->GetButtons().size(), 2u);
    // 21 is the selected picture of cell 8, that is 5 + 2 * 8. It is looked up in the pressed
    // bitmap of the "not prepared" button, which shows the booklet without its cover.
    EXPECT_TRUE(ShowsPicture(cover->GetButtons()[1]->m_bmpPressed, 21))
        << "the cover page shows the perfect pictures";
}

TEST_F(BookletWizardPageTest, TypeCaptionsBreakBetweenWordsInABandOfTheirOwnInEveryLanguage)
{
    // These are the English texts that Caption looks up, so they stay in English for every
    // language. The cell gives the type by cell / 3 and the binding by cell % 3.
    const char* const types[] = {"Saddle", "Nested Saddle", "Perfect"};
    const char* const bindings[] = {"Left", "Top", "Right"};
    std::size_t longest = 0;
    for (const ScreenshotLanguage& shown : ShippedLanguages) {
        SCOPED_TRACE(shown.name);
        // The table has to be loaded before the page is built, because the captions are drawn into
        // the button bitmaps at that point. It stays in force until the end of the round.
        const ScopedStringTable table(shown.language, TableSource::Shipped);
        // English is let through without a loaded table, since its texts are the lookup keys
        // themselves.
        ASSERT_TRUE(table.IsLoaded() || shown.language == wxLANGUAGE_ENGLISH);
        OpenPages({{InType, L"PrePrinted"}, {Booklet, L"TwoUp"}});
        // The subtitle as the wizard gives it, in the language.
        BmTypeGroupControl* page = AddPage(new BmTypeGroupControl(
            Id(), &Frame(),
            UILanguageManager::Localize1("Select a booklet type you would like to create.")
                .ToStdWstring()));
        for (int cell = 0; cell < 9; ++cell) {
            SCOPED_TRACE(cell);
            const CNBitmapButton* button = page->GetButtons()[static_cast<std::size_t>(cell)];
            ASSERT_NE(button, nullptr);
            const wxString caption =
                BmTypeGroupControl::Caption(types[cell / 3], bindings[cell % 3]);
            const SvgPicture* picture = JPIconStore::BookletPicture(4 + 2 * cell);
            ASSERT_NE(picture, nullptr);
            // The canvas is worked out from the picture's own size plus the room for a caption.
            // Its width is also the limit at which the caption is broken, which is why the lines
            // below are asked for with canvas.x.
            const wxSize canvas =
                page->GetCanvasSize(wxSize(picture->width, picture->height), /*captioned=*/true);
            EXPECT_EQ(button->m_bmpNormal.GetLogicalSize(), canvas);
            const std::vector<wxString> lines = page->GetCaptionLines(caption, canvas.x);
            EXPECT_TRUE(BrokenBetweenWords(caption, lines))
                << wxJoin(wxArrayString(lines.size(), lines.data()), '|');
            // The upper limit holds for each caption, while the check after the loop asks that at
            // least one caption reaches it.
            EXPECT_LE(lines.size(), std::size_t(BmTypeGroupControl::CaptionLines));
            longest = std::max(longest, lines.size());
            // The caption stays in its band: the picture above it is the plain picture.
            const wxBitmap plain = page->GetBitmap(2 * cell, nullptr, wxString(), false);
            // Only the rows above the caption's top edge are compared; a caption line that climbed
            // into the picture would change one of them.
            EXPECT_TRUE(SameRowsAbove(button->m_bmpNormal, plain,
                                      BmTypeGroupControl::GetCaptionTop(picture->height)));
        }
        if (shown.language == wxLANGUAGE_GERMAN || shown.language == wxLANGUAGE_RUSSIAN) {
            EXPECT_TRUE(SaveScreenshot(*page, std::string("booklet-type-captions-") + shown.name));
        }
        page->Destroy();
    }
    // Equality keeps the band from being higher than needed: if no language used the last line any
    // more, this would fail and CaptionLines could be lowered.
    EXPECT_EQ(longest, std::size_t(BmTypeGroupControl::CaptionLines))
        << "the band is as high as the longest caption needs";
}

// --- Cover page ---

TEST_F(BookletWizardPageTest, CoverNotPreparedStoresFalseAndRedrawsBothButtons)
{
    OpenPages({{InType, L"PrePrinted"}, {Booklet, L"TwoUp"}, {CoverOn, L"True"}});
    auto* page = AddPage(new BmWrapTypeCoverGroupControl(Id(), &Frame(), L""));
    const std::vector<CNBitmapButton*>& buttons = page->GetButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(CheckedButton(page), 0);
    // The flag and the look are checked separately, because the page has to keep two things in
    // step: which button is checked and which bitmap it rests on.
    EXPECT_TRUE(RestsSelected(buttons[0]));
    EXPECT_FALSE(RestsSelected(buttons[1]));
    // Taken before the click, as the button holds another normal bitmap afterwards and there would
    // be nothing left to compare with.
    const wxBitmap preparedBefore = buttons[0]->m_bmpNormal;

    Click(buttons[1]);
    EXPECT_EQ(Current(CoverOn), L"False");
    EXPECT_EQ(CheckedButton(page), 1);
    EXPECT_FALSE(RestsSelected(buttons[0]));
    EXPECT_TRUE(RestsSelected(buttons[1]));
    // The unclicked button has to change too: it loses its selected look when the other one takes
    // it.
    EXPECT_FALSE(SameImage(buttons[0]->m_bmpNormal, preparedBefore)) << "redrawn";
    // Picture 5 is the selected one of cell 0, saddle with left binding: 4 + 2 * 0, plus 1 for
    // selected.
    EXPECT_TRUE(ShowsPicture(buttons[1]->m_bmpNormal, 5)) << "the plain selected picture";
}

TEST_F(BookletWizardPageTest, TheCoverPageRedrawsItsButtonsWhenItLoadsTheModel)
{
    OpenPages({{InType, L"PrePrinted"}, {Booklet, L"TwoUp"}, {CoverOn, L"True"}});
    auto* page = AddPage(new BmWrapTypeCoverGroupControl(Id(), &Frame(), L""));
    const std::vector<CNBitmapButton*>& buttons = page->GetButtons();
    EXPECT_TRUE(RestsSelected(buttons[0]));
    // Written straight to the model, so the page learns nothing of it until SetUISettings runs.
    Set(CoverOn, L"False"); // changed elsewhere, on the advanced page
    Set(Booklet, L"TwoUpTop");
    page->SetUISettings();
    EXPECT_FALSE(RestsSelected(buttons[0]));
    EXPECT_TRUE(RestsSelected(buttons[1]));
    // TwoUpTop is cell 1, so its selected picture is 5 + 2 * 1 = 7. Both the binding and the cover
    // setting have to be read again for this to come out right.
    EXPECT_TRUE(ShowsPicture(buttons[1]->m_bmpNormal, 7)) << "the top saddle's selected picture";
}

TEST_F(BookletWizardPageTest, ARefusedCoverSwitchOpensTheConflictDialogAndRedrawsFromTheModel)
{
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        // A new session for each answer, so the second round does not start from the media type
        // and cover setting that the first one left behind.
        OpenFixture("booklet-cover-refused.ppd", {{L"*MediaType", L"Transparency"}});
        auto* page = AddPage(new BmWrapTypeCoverGroupControl(Id(), &Frame(), L""));
        const std::vector<CNBitmapButton*>& buttons = page->GetButtons();
        // The pairs are what the user settles on in the dialog. They are passed in both rounds,
        // but after Cancel the cover setting has to stay at False.
        m_dialogs.Then(accept ? ScriptedConstraintDialogs::OK : ScriptedConstraintDialogs::Cancel,
                       {{L"*MediaType", L"Plain"}, {CoverOn, L"True"}});
        Click(buttons[0]);
        EXPECT_EQ(m_dialogs.m_opened.size(), 1u);
        EXPECT_EQ(Current(CoverOn), accept ? L"True" : L"False");
        // After either answer the buttons follow the model and not the click. On Cancel the
        // clicked button must not look selected, and the other one has to keep that look.
        EXPECT_EQ(RestsSelected(buttons[0]), accept);
        EXPECT_EQ(RestsSelected(buttons[1]), !accept);
        EXPECT_EQ(CheckedButton(page), accept ? 0 : 1);
        // The list of opened dialogs would carry over into the second round and make its count
        // two.
        m_dialogs.m_opened.clear();
        page->Destroy();
    }
}

// --- Size and page-alignment pages ---

TEST_F(BookletWizardPageTest, TheSizePageNamesTheSubsetSizeOnlyForNestedSaddle)
{
    struct Case
    {
        const wchar_t* type;
        bool cover;
        const wchar_t* title;
        wxSize sheet;
    };
    // Left and right bindings lie open as a wide sheet of 160 by 108, top binding as a tall one of
    // 108 by 160. Perfect with a cover shows half the width, 80 by 108.
    const Case cases[] = {
        {L"NestSaddleR", false, L"Paper Size & Subset Size", {160, 108}},
        {L"TwoUpTop", false, L"Paper Size", {108, 160}},
        {L"Perfect", false, L"Paper Size", {160, 108}},
        {L"PerfectRight", true, L"Paper Size", {80, 108}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.type));
        OpenPages(
            {{InType, L"PrePrinted"}, {Booklet, c.type}, {CoverOn, c.cover ? L"True" : L"False"}});
        auto* page = AddPage(new BmSizeGroupControl(
            Id(), &Frame(), L"Select the size of the paper to print your document."));
        EXPECT_EQ(page->GetPageTitle(), c.title);
        // rfind with position 0 can match only at the start, so this is a prefix test that covers
        // nested saddle with any binding.
        const bool nested = std::wstring(c.type).rfind(L"NestSaddle", 0) == 0;
        // Asks the sizer and not a window, because the subset block is shown or hidden as a whole
        // part of the layout.
        EXPECT_EQ(page->GetSizer()->IsShown(page->GetSubsetSizer()), nested);
        EXPECT_EQ(page->GetFirstBitmap()->GetBitmap().GetSize(), c.sheet);
        page->Destroy();
    }
}

TEST_F(BookletWizardPageTest, PageAlignmentPicturesFollowTheBindingAndTheCover)
{
    struct Case
    {
        const wchar_t* type;
        bool cover;
        int pictureHeight; // as turned (and squeezed)
        bool captionBelow; // else beside the picture
    };
    // The types with left or right binding have their caption below the picture and those with top
    // binding beside it, so the binding decides the layout while the cover changes the picture's
    // height.
    const Case cases[] = {
        {L"TwoUp", false, 80, true},
        {L"TwoUpTop", false, 102, false}, // turned, then 0.8 of the turned height
        {L"Perfect", true, 72, true},     // a half turn
        {L"PerfectRight", true, 72, true},
        {L"PerfectTop", true, 65, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.type));
        OpenPages(
            {{InType, L"PrePrinted"}, {Booklet, c.type}, {CoverOn, c.cover ? L"True" : L"False"}});
        auto* page = AddPage(new BmPageAlignGroupControl(Id(), &Frame(), L"Page Align"));
        // Both picture slots have to follow the same rules, so one set of numbers covers the pair.
        for (wxStaticBitmap* slot : {page->GetFirstBitmap(), page->GetSecondBitmap()}) {
            const wxBitmap shown = slot->GetBitmap();
            EXPECT_GE(shown.GetWidth(), 130);
            // A caption below adds to the bitmap's height, so only a lower bound is known, as the
            // text height depends on the font. A caption beside the picture leaves the height
            // equal to the picture's.
            if (c.captionBelow)
                EXPECT_GT(shown.GetHeight(), c.pictureHeight);
            else
                EXPECT_EQ(shown.GetHeight(), c.pictureHeight);
        }
        page->Destroy();
    }
}

TEST_F(BookletWizardPageTest, ThePageShowsTheAlignPagesBoxOnlyWithAnAlignmentOption)
{
    struct Case
    {
        const char* fixture;
        bool box; // else the creep block alone, and no pictures
    };
    const Case cases[] = {{"booklet-pages.ppd", true}, {"booklet-small.ppd", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        OpenFixture(c.fixture);
        auto* page = AddPage(new BmPageAlignGroupControl(Id(), &Frame(), L"Page Align"));
        std::vector<wxString> boxes;
        for (const wxWindow* child : page->GetChildren()) {
            // Group boxes are child windows of the page. Hidden ones are left out, so the list
            // holds what the user sees, in the order of the page's children.
            if (dynamic_cast<const wxStaticBox*>(child) != nullptr && child->IsShown())
                boxes.push_back(child->GetLabel());
        }
        const std::vector<wxString> expected =
            c.box ? std::vector<wxString>{"Align pages", "Creep"} : std::vector<wxString>{"Creep"};
        EXPECT_EQ(boxes, expected);
        // Without an alignment option there is no picture control at all, not a hidden one. Code
        // that uses GetFirstBitmap has to allow for null.
        EXPECT_EQ(page->GetFirstBitmap() != nullptr, c.box);
        EXPECT_TRUE(IsShown(page, L"CreepComp"));
        page->Destroy();
    }
}

// Without creep levels "Compensate creep" has nothing to switch on: on the alignment page and on
// the advanced page it shows unticked and greyed whatever refreshes the page, and a click writes
// nothing. With levels it stays the user's to tick.
TEST_F(BookletWizardPageTest, CompensateCreepIsGreyedAndUntickedWithoutCreepLevels)
{
    struct Case
    {
        const char* fixture;
        std::vector<KeyValue> settings;
        bool levels;
    };
    const Case cases[] = {
        {"booklet-pages.ppd", {{InType, L"PrePrinted"}, {Booklet, L"TwoUp"}}, true},
        {"booklet-small.ppd", {{Booklet, L"TwoUp"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        OpenFixture(c.fixture, c.settings);
        auto* align = AddPage(new BmPageAlignGroupControl(Id(), &Frame(), L"Page Align"));
        // The same steps run on both pages, since each holds its own "Compensate creep" box. The
        // advanced page is hidden by AddPage but still reacts to its controls.
        for (BmGroupControlBase* page : {static_cast<BmGroupControlBase*>(align),
                                         static_cast<BmGroupControlBase*>(m_advanced)}) {
            SCOPED_TRACE(page == align ? "alignment page" : "advanced page");
            const JPUIBase* box = Find(page, L"CreepComp");
            ASSERT_NE(box, nullptr);
            // The item is a container, and the real check box inside it is found by the item's own
            // window id.
            auto* check = dynamic_cast<wxCheckBox*>(box->FindWindow(box->GetUIId()));
            ASSERT_NE(check, nullptr);
            const auto expectState = [&](const char* after) {
                EXPECT_EQ(check->IsEnabled(), c.levels) << after;
                // With levels only the enabled state is fixed; whether the box is ticked is the
                // user's choice and is not checked.
                if (!c.levels) {
                    EXPECT_FALSE(check->GetValue()) << after;
                }
            };
            expectState("built and shown");
            // EnableUIs(true) asks for all controls to be enabled, which is the call most likely
            // to switch the greyed box back on.
            page->EnableUIs(true);
            expectState("EnableUIs");
            page->UpdateUIs();
            expectState("UpdateUIs");
            // The type is changed through the advanced page's control, which the wizard pages
            // share. The page under test is then told through UpdateType, as a refresh by another
            // route.
            Pick(*m_advanced->GetTypeControl()->GetTypeChoice(), "Nested Saddle");
            EXPECT_EQ(Current(Booklet), L"NestSaddleL");
            page->UpdateType(m_advanced->GetTypeControl(), wxID_ANY);
            expectState("a type change");
            Show(page);
            expectState("shown again");
            if (!c.levels) {
                // Drives the box even though it is greyed, to show that the handler itself neither
                // keeps the tick nor writes a setting.
                TickItem(page, L"CreepComp", true);
                expectState("a click");
                EXPECT_EQ(Current(L"*QnBookletCreep"), L"") << "no option to write";
            }
            // Back to saddle, so that choosing nested saddle is a real change for the second page
            // too.
            Pick(*m_advanced->GetTypeControl()->GetTypeChoice(), "Saddle");
        }
        align->Destroy();
    }
}

TEST_F(BookletWizardPageTest, PicturesTurnCounterClockwiseAndAnUnconvertibleOneStays)
{
    // The image is not square, so a turn that left width and height alone would show in the size.
    // Only one corner is coloured, which tells the two directions apart: clockwise would bring it
    // to the bottom right.
    wxImage image(3, 2);
    image.SetRGB(wxRect(0, 0, 3, 2), 255, 255, 255);
    image.SetRGB(2, 0, 255, 0, 0); // top right
    const wxImage turned =
        BmPageAlignGroupControl::RotateBitmap90(wxBitmap(image)).ConvertToImage();
    ASSERT_EQ(turned.GetSize(), wxSize(2, 3));
    EXPECT_EQ(turned.GetRed(0, 0), 255) << "the top right corner comes to the top left";
    // Red alone proves nothing, since white has 255 there too. Only the missing green marks the
    // coloured pixel.
    EXPECT_EQ(turned.GetGreen(0, 0), 0);
    EXPECT_FALSE(BmPageAlignGroupControl::RotateBitmap90(wxNullBitmap).IsOk());
}

// --- Cover media page ---

TEST_F(BookletWizardPageTest, TheCoverMediaPageShowsWhatTypeAndInputTypeCallFor)
{
    struct Case
    {
        const char* name;
        std::vector<KeyValue> settings;
        const wchar_t* title;
        const wchar_t* subtitle;
        bool spine;
        bool coverSize;
        bool coverMedia;
    };
    // In the separate pages case the tray is set before the input type, because MultiPageNoSpine
    // rules out Tray1. Saddle shows the cover media and no size; both perfect cases show the size
    // instead, and only separate pages need a spine.
    const Case cases[] = {
        {"saddle",
         {{InType, L"PrePrinted"}, {Booklet, L"TwoUp"}, {CoverOn, L"True"}},
         L"Cover Media",
         L"Define cover media for your cover.",
         false,
         false,
         true},
        {"perfect, separate pages",
         {{Booklet, L"WrapCoverBookL"},
          {CoverOn, L"True"},
          {Tray, L"Tray2"},
          {InType, L"MultiPageNoSpine"}},
         L"Cover Spine And Media",
         L"Define cover spine and media for your cover.",
         true,
         true,
         false},
        {"perfect, spread",
         {{Booklet, L"WrapCoverBookL"}, {CoverOn, L"True"}, {InType, L"SinglePageSpread"}},
         L"Cover Spine And Media",
         L"Define cover spine and media for your cover.",
         false,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPages(c.settings);
        auto* page = AddPage(new BmPerfectCoverGroupControl(Id(), &Frame(), L"Cover Media"));
        EXPECT_EQ(page->GetPageTitle(), c.title);
        // The subtitle is taken by its place, the second item of the page's sizer, and has no name
        // of its own. Another item placed before it would make this read the wrong window.
        wxWindow* subtitle = page->GetSizer()->GetItem(static_cast<size_t>(1))->GetWindow();
        EXPECT_EQ(subtitle->GetLabel(), c.subtitle);
        // The spine box exists in all three cases and is merely hidden when not needed, so its
        // visibility is checked through the sizer.
        ASSERT_NE(page->GetSpineBox(), nullptr);
        EXPECT_EQ(page->GetSizer()->IsShown(page->GetSpineBox()), c.spine);
        EXPECT_EQ(IsShown(page, L"*QnBookCoverSize"), c.coverSize);
        EXPECT_EQ(IsShown(page, L"*QnCoverSizePCMID"), c.coverMedia);
        EXPECT_TRUE(IsShown(page, Tray));
        page->Destroy();
    }
}

namespace {

// The boxes of the sizer tree under `sizer`.
void CollectBoxes(wxSizer* sizer, std::vector<const wxStaticBox*>& boxes)
{
    // A static box sizer keeps its box as a window beside the layout items, so the box does not
    // turn up among the children and has to be asked for here.
    if (auto* boxSizer = dynamic_cast<wxStaticBoxSizer*>(sizer))
        boxes.push_back(boxSizer->GetStaticBox());
    // Goes down into nested sizers, the contents of box sizers included. Windows and spacers end
    // the branch.
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (item->IsSizer())
            CollectBoxes(item->GetSizer(), boxes);
    }
}

} // namespace

TEST_F(BookletWizardPageTest, TheCoverMediaPageLeavesNoBoxOutsideItsLayout)
{
    // A printer without cover options gives the page nothing to place: its boxes must go with
    // their sizers, not stay as stray windows (and leaked sizers).
    for (const char* fixture : {"booklet-pages.ppd", "booklet-small.ppd"}) {
        SCOPED_TRACE(fixture);
        OpenFixture(fixture);
        auto* page = AddPage(new BmPerfectCoverGroupControl(Id(), &Frame(), L"Cover Media"));
        std::vector<const wxStaticBox*> placed;
        CollectBoxes(page->GetSizer(), placed);
        // Starts from the page's windows and looks each box up in the layout, because a box that
        // lost its sizer can be found only from this side.
        for (const wxWindow* child : page->GetChildren()) {
            if (const auto* box = dynamic_cast<const wxStaticBox*>(child)) {
                EXPECT_TRUE(std::find(placed.begin(), placed.end(), box) != placed.end())
                    << "the box \"" << box->GetLabel() << "\" is in no sizer of the page";
            }
        }
        page->Destroy();
    }
}

TEST_F(BookletWizardPageTest, TheCoverMediaPageReadsItsControlsOnlyWhenItLoadsTheModel)
{
    OpenPages({{Booklet, L"WrapCoverBookL"}, {CoverOn, L"True"}, {InType, L"SinglePageSpread"}});
    auto* page = AddPage(new BmPerfectCoverGroupControl(Id(), &Frame(), L"Cover Media"));
    auto* tray = Find<JPUIComboBox>(page, Tray);
    ASSERT_NE(tray, nullptr);
    // The tray shown before the model changes. Comparing with it avoids tying the test to the
    // displayed names of the trays.
    const std::string before = Selected(*tray->GetComboBoxHandle());
    Set(Tray, L"Tray2");
    // UpdateUIs must not touch the combo box's selection, so the page shows the old tray until
    // SetUISettings reads the model.
    page->UpdateUIs();
    EXPECT_EQ(Selected(*tray->GetComboBoxHandle()), before) << "titles and visibility only";
    page->SetUISettings();
    EXPECT_NE(Selected(*tray->GetComboBoxHandle()), before);
}

TEST_F(BookletWizardPageTest, TheCoverTrayListsOnlyTraysTheInputTypeAllows)
{
    OpenPages({{Booklet, L"WrapCoverBookL"},
               {CoverOn, L"True"},
               {InType, L"SinglePageSpread"},
               {Tray, L"Tray2"}});
    // The page is built while the spread input type is set, which still allows all trays, so the
    // list read below is the full one.
    auto* page = AddPage(new BmPerfectCoverGroupControl(Id(), &Frame(), L"Cover Media"));
    auto* tray = Find<JPUIComboBox>(page, L"*QnBookCoverTray");
    ASSERT_NE(tray, nullptr);
    const std::vector<std::string> all = Entries(*tray->GetComboBoxHandle());
    ASSERT_FALSE(all.empty());
    const std::string tray1 = all.front();

    // Tray2 was chosen at the start, so this change meets no conflict over the current tray and
    // affects only the list of entries.
    Set(InType, L"MultiPageNoSpine"); // rules out Tray1
    page->SetUISettings();
    const std::vector<std::string> allowed = Entries(*tray->GetComboBoxHandle());
    // Exactly one entry is gone and, by the next check, it is the first one. A list that was
    // emptied or rebuilt wrongly would fail one of the two.
    EXPECT_EQ(allowed.size() + 1, all.size());
    EXPECT_EQ(std::find(allowed.begin(), allowed.end(), tray1), allowed.end()) << tray1;
    EXPECT_EQ(Current(L"*QnBookCoverTray"), L"Tray2");
}

namespace {

// Whether the text is one translation of the catalog, `filled` standing where it has "%s".
bool IsCatalogText(const wxString& text, const std::vector<wxString>& translations,
                   const std::vector<wxString>& filled = {})
{
    wxString pattern = text;
    // Each filled-in part is turned back into "%s" once, at its first occurrence. "Nested Saddle
    // (Top)" becomes "%s (Top)" and then "%s (%s)", which is looked up as a whole. With no parts
    // given, the text itself has to be a translation.
    for (const wxString& part : filled)
        pattern.Replace(part, "%s", /*replaceAll=*/false);
    return std::find(translations.begin(), translations.end(), pattern) != translations.end();
}

} // namespace

// The cover pages' titles and subtitles were glued from translated words: "Cover" + " " +
// "Content", and a lower-cased title put into "Define %s for your cover." ("Legen Sie umschlag
// rücken und medium für den Umschlag fest.").
TEST_F(BookletWizardPageTest, TheCoverPagesTitlesAndSubtitlesAreWholePhrasesNotGluedWords)
{
    // German and Russian inflect and compound, Japanese and Chinese put the verb last; each page
    // is saved as booklet-wizard-cover-<page>-<language>.png.
    for (const wxLanguage language : PicturedLanguages) {
        const std::string catalog = ShippedCatalog(language);
        // An empty catalog name stands for English, which has no translations to compare with; the
        // name is then used only for traces and picture files.
        const std::string name = catalog.empty() ? "en" : catalog;
        SCOPED_TRACE(name);
        const ScopedStringTable table(language, TableSource::Shipped);
        ASSERT_TRUE(table.IsLoaded() || catalog.empty());
        UIResourceManager::SetUIFontInfo(language); // the face of the titles, as the window sets it
        std::vector<wxString> translations = ShippedTranslations(catalog);
        const auto isWhole = [&](const wxString& text) {
            // Passes any text in English. In the other languages a title glued together from
            // translated words is not found in the catalog and fails.
            return catalog.empty() || IsCatalogText(text, translations);
        };
        OpenPages({{Booklet, L"PerfectTop"},
                   {CoverOn, L"True"},
                   {Tray, L"Tray2"},
                   {InType, L"MultiPageNoSpine"}});
        auto* media = AddPage(new BmPerfectCoverGroupControl(Id(), &Frame(), L"Cover Media"));
        EXPECT_TRUE(SaveScreenshot(*media, "booklet-wizard-cover-media-perfect-" + name));
        auto* content = AddPage(new BmCoverContentGroupControl(Id(), &Frame()));
        EXPECT_TRUE(SaveScreenshot(*content, "booklet-wizard-cover-content-" + name));
        // The window is looked up once and read again after the type changes, so the page has to
        // relabel its subtitle in place and not replace it.
        const wxWindow* subtitle = media->GetSizer()->GetItem(static_cast<size_t>(1))->GetWindow();
        const auto expectWhole = [&] {
            EXPECT_TRUE(isWhole(wxString(media->GetPageTitle()))) << media->GetPageTitle();
            EXPECT_TRUE(isWhole(subtitle->GetLabel())) << subtitle->GetLabel();
        };
        SCOPED_TRACE("perfect");
        expectWhole();
        EXPECT_TRUE(isWhole(wxString(content->GetPageTitle()))) << content->GetPageTitle();
        if (language == wxLANGUAGE_GERMAN) {
            EXPECT_EQ(wxString(media->GetPageTitle()), wxString(L"Umschlagrücken und -medium"));
            EXPECT_EQ(subtitle->GetLabel(),
                      wxString(L"Legen Sie Rücken und Medium des Umschlags fest."));
            EXPECT_EQ(wxString(content->GetPageTitle()), wxString(L"Umschlaginhalt"));
        }
        SCOPED_TRACE("saddle");
        // A copy, since the page's title is about to change and has to be compared with the old
        // one.
        const CStdStr<wchar_t> perfectTitle = media->GetPageTitle();
        Set(Booklet, L"TwoUp");
        // The two pages share the frame, so the content page is hidden to keep it out of the
        // saddle picture.
        content->Hide();
        // Loads the new type from the model and lays the page out again. Without it the title
        // would still be the one for perfect.
        Show(media);
        EXPECT_NE(media->GetPageTitle(), perfectTitle) << "the cover media page's own title";
        expectWhole();
        EXPECT_TRUE(SaveScreenshot(*media, "booklet-wizard-cover-media-saddle-" + name));
    }
    // The font setting is global and is not tied to the string table's scope, so it is put back
    // for the tests that follow.
    UIResourceManager::SetUIFontInfo(wxLANGUAGE_ENGLISH);
}

// A caption that fits one line glued the binding's parenthesis to the type: "Klebebindung(Links)".
TEST_F(BookletWizardPageTest, ATypeCaptionIsOneCatalogTextWithItsBindingApart)
{
    struct Case
    {
        wxLanguage language;
        const char* caption; // of Perfect, Left; UTF-8
    };
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH, "Perfect (Left)"},
        {wxLANGUAGE_GERMAN, "Klebebindung (Links)"},
        {wxLANGUAGE_FRENCH, "Dos carré collé (Gauche)"},
        {wxLANGUAGE_JAPANESE, "無線綴じ（左）"},
    };
    for (const Case& c : cases) {
        const ScopedStringTable table(c.language, TableSource::Shipped);
        // Compared as UTF-8 bytes, because the expected captions are narrow literals. The Japanese
        // caption has full-width brackets and no blank, so the brackets have to come from the
        // translated pattern and not from code.
        EXPECT_EQ(BmTypeGroupControl::Caption(L"Perfect", L"Left").utf8_string(), c.caption);
    }
    for (const ScreenshotLanguage& shown : ShippedLanguages) {
        const std::string catalog = ShippedCatalog(shown.language);
        if (catalog.empty())
            continue;
        SCOPED_TRACE(catalog);
        const ScopedStringTable table(shown.language, TableSource::Shipped);
        const std::vector<wxString> translations = ShippedTranslations(catalog);
        // The type and the binding are translated separately and then taken out of the caption
        // again; what remains has to be a pattern from the same catalog.
        EXPECT_TRUE(IsCatalogText(BmTypeGroupControl::Caption(L"Nested Saddle", L"Top"),
                                  translations, {Tr("Nested Saddle"), Tr("Top")}));
    }
}

// --- Cover content page ---

TEST_F(BookletWizardPageTest, TheCoverContentGridSwapsItsFrontCellByInputType)
{
    OpenPages({{Booklet, L"WrapCoverBookL"},
               {CoverOn, L"True"},
               {Tray, L"Tray2"},
               {InType, L"MultiPageNoSpine"}});
    auto* page = AddPage(new BmCoverContentGroupControl(Id(), &Frame()));
    UIBase* front = Find(page, L"*QnBookFrCover");
    UIBase* back = Find(page, L"*QnBookBkCover");
    UIBase* coverFor = Find(page, L"CoverFor");
    ASSERT_TRUE(front != nullptr && back != nullptr && coverFor != nullptr);
    wxFlexGridSizer* grid = page->GetCoverGrid();
    // Looks the cell up anew on each call, since the page swaps the window in it. Item 1 is the
    // second cell of the grid, next to the picture or label in front.
    const auto frontCell = [grid] { return grid->GetItem(static_cast<size_t>(1))->GetWindow(); };
    EXPECT_EQ(frontCell(), front) << "first layout: separate pages";
    // The control that is not in the grid waits in reserve. The front cover choice and "Content
    // for" take turns in one cell, so one of them is always the reserve here.
    EXPECT_EQ(page->GetReserveControl(), coverFor);

    struct Step
    {
        const char* entry;
        UIBase* cell;
        UIBase* reserve;
        bool backShown;
        bool gridShown;
    };
    // Each step starts from the state the one before left behind, so the order matters: it goes
    // both ways more than once and repeats an entry. The last entry hides the grid but leaves its
    // cells as separate pages had them.
    const Step steps[] = {
        {"As spread", coverFor, front, false, true},
        {"As spread", coverFor, front, false, true}, // the same kind again swaps nothing
        {"As separate pages", front, coverFor, true, true},
        {"As spread", coverFor, front, false, true},
        {"As separate pages", front, coverFor, true, true},
        {"None(use insert)", front, coverFor, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.entry);
        Choose(page, L"CoverInput", step.entry);
        EXPECT_EQ(frontCell(), step.cell);
        EXPECT_EQ(page->GetReserveControl(), step.reserve);
        // The control taken out of the grid still is a child window of the page. If it stayed
        // visible it would be drawn at its old place, over the layout.
        EXPECT_FALSE(step.reserve->IsShown());
        // With the grid hidden, only the reserve and the front picture are checked, not the cells'
        // own visibility.
        if (step.gridShown) {
            EXPECT_TRUE(step.cell->IsShown());
            EXPECT_EQ(back->IsShown(), step.backShown);
            EXPECT_EQ(page->GetBackPicture()->IsShown(), step.backShown);
        }
        EXPECT_EQ(page->GetFrontPicture()->IsShown(), step.gridShown);
    }
}

TEST_F(BookletWizardPageTest, CoverPicturesShowBindingSideAndContent)
{
    OpenPages({{Booklet, L"WrapCoverBookR"},
               {CoverOn, L"True"},
               {Tray, L"Tray2"},
               {InType, L"MultiPageNoSpine"}});
    auto* page = AddPage(new BmCoverContentGroupControl(Id(), &Frame()));
    Set(L"*QnBookBkCover", L"Blank");
    JPUIBase* back = Find(page, L"*QnBookBkCover");
    // Set changes only the model. The item first has to read its new value before UpdateUI can
    // pick the picture from it, so the two calls must stay in this order.
    back->SetUIFromControl();
    page->UpdateUI(back, /*userChange=*/true);
    EXPECT_TRUE(
        SameImage(page->GetBackPicture()->GetBitmap(), GetGlobalData()->GetBookletBitmap(73)));
    page->Destroy();

    OpenPages({{Booklet, L"WrapCoverBookT"}, {CoverOn, L"True"}, {InType, L"SinglePageSpread"}});
    page = AddPage(new BmCoverContentGroupControl(Id(), &Frame()));
    JPUIBase* coverFor = Find(page, L"CoverFor");
    struct Case
    {
        long selection;
        int picture;
    };
    // No choice yet shows the outside of the cover, as "Outside of the cover" does.
    const Case cases[] = {{1L, 76}, {-1L, 74}, {0L, 74}}; // 1: "Both sides of the cover"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        coverFor->SetUISelection(c.selection);
        // Makes sure the control took the selection, -1 included. Otherwise the picture would be
        // checked against a state that was never reached.
        ASSERT_EQ(coverFor->GetUISelection(), c.selection);
        page->UpdateUI(coverFor, /*userChange=*/false);
        EXPECT_TRUE(SameImage(page->GetFrontPicture()->GetBitmap(),
                              GetGlobalData()->GetBookletBitmap(c.picture)));
    }
}

TEST_F(BookletWizardPageTest, ASingleInputTypeLeavesCoversWithoutContentControls)
{
    OpenFixture("booklet-one-cover-input.ppd");
    auto* page = AddPage(new BmCoverContentGroupControl(Id(), &Frame()));
    EXPECT_EQ(page->GetPageTitle(), L"Covers");
    EXPECT_EQ(Find(page, L"CoverInput"), nullptr);
    EXPECT_EQ(Find(page, L"CoverFor"), nullptr);
    // With one input type there is nothing to swap, so the page has no reserve control, and
    // callers of GetReserveControl have to allow for null.
    EXPECT_EQ(page->GetReserveControl(), nullptr);
    EXPECT_NE(page->GetCoverGrid(), nullptr);
}

// --- Pictures ---

// The alignment page of a printer without alignment option and creep levels: the creep block
// alone, its box greyed.
TEST_F(BookletWizardPageTest, PicturesOfTheAlignmentPageWithoutCreepLevels)
{
    for (const ScreenshotLanguage& shown : ShippedLanguages) {
        // Two languages are enough for these pictures, so the rest of the list is passed over
        // before a table is loaded.
        if (shown.language != wxLANGUAGE_ENGLISH && shown.language != wxLANGUAGE_GERMAN)
            continue;
        SCOPED_TRACE(shown.name);
        const ScopedStringTable table(shown.language, TableSource::Shipped);
        ASSERT_TRUE(table.IsLoaded() || shown.language == wxLANGUAGE_ENGLISH);
        OpenFixture("booklet-small.ppd", {{Booklet, L"TwoUp"}});
        auto* page = AddPage(new BmPageAlignGroupControl(
            Id(), &Frame(),
            UILanguageManager::Localize1("Adjust the gutter and creep(optional) to position pages.")
                .ToStdWstring()));
        page->Refresh();
        // Refresh only asks for a repaint. The pending events have to run before the picture is
        // taken, or it could show the page as it was.
        PumpEvents();
        const std::string name = std::string("booklet-wizard-page-align-no-creep-levels-") +
                                 shown.name;
        EXPECT_TRUE(SaveScreenshot(*page, name)) << name;
        page->Destroy();
    }
}

TEST_F(BookletWizardPageTest, PicturesOfTheSixPages)
{
    OpenPages({{Booklet, L"WrapCoverBookL"},
               {CoverOn, L"True"},
               {Tray, L"Tray2"},
               {InType, L"MultiPageNoSpine"}});
    // All six pages exist side by side in one frame and one session. Each AddPage call also makes
    // its own hidden advanced page, and m_advanced ends up as the last of them.
    std::vector<std::pair<BmGroupControlBase*, std::string>> pages = {
        {AddTypePage(), "booklet-wizard-type"},
        {AddPage(new BmWrapTypeCoverGroupControl(Id(), &Frame(), L"")), "booklet-wizard-cover"},
        {AddPage(new BmSizeGroupControl(Id(), &Frame(),
                                        L"Select the size of the paper to print your document.")),
         "booklet-wizard-size"},
        {AddPage(new BmPageAlignGroupControl(Id(), &Frame(), L"Page Align")),
         "booklet-wizard-page-align"},
        {AddPage(new BmCoverContentGroupControl(Id(), &Frame())), "booklet-wizard-cover-content"},
        {AddPage(new BmPerfectCoverGroupControl(Id(), &Frame(), L"Cover Media")),
         "booklet-wizard-cover-media"},
    };
    // The type control wrote the covers' defaults while the pages were built.
    Set(L"*QnBookFrCover", L"Both");
    // Written after all pages are built, because building them overwrites these two settings. The
    // pages pick up the values when Show loads them in the loop below.
    Set(L"*QnBookBkCover", L"Blank");
    for (auto& [page, name] : pages) {
        // Just the page being pictured stays visible, since the others would cover it in the
        // shared frame.
        for (auto& other : pages)
            other.first->Show(other.first == page);
        Show(page);
        page->Refresh();
        PumpEvents();
        EXPECT_TRUE(SaveScreenshot(*page, name)) << name;
    }
    // Cover content as a spread: "Content for" in the front cell, no back row.
    auto* content = dynamic_cast<BmCoverContentGroupControl*>(pages[4].first);
    for (auto& other : pages)
        other.first->Show(other.first == content);
    Choose(content, L"CoverInput", "As spread");
    // The choice changes which cells the grid shows, so the page is measured and laid out again.
    // Otherwise the picture would keep the size needed with the back row.
    Show(content);
    EXPECT_TRUE(SaveScreenshot(*content, "booklet-wizard-cover-content-spread"));
}
