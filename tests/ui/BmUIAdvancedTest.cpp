// The booklet maker's advanced page: the default booklet type it writes, its failure, which
// items it shows for the booklet type, the cover and the cover content, and pictures of it.
#include "BookletPages.h"
#include "Screenshot.h"

#include "JPUIBMMaker.h"

#include <wx/sizer.h>

namespace {

// Items the page shows for a perfect-bound job with a cover; CoverItemsShowByTypeAndCover loops
// over them and checks one shared flag.
const wchar_t* const PerfectOnly[] = {L"*QnBookCoverSize", L"*QnBookAutoSpine", L"*QnBookSpine"};

// The content input's picture, right of its list.
wxWindow* ContentPicture(BmUIAdvanced* page)
{
    // The list's sizer holds the whole row, and the picture is its last item but one: with five
    // items, index 3. Adding or removing an item at the end of the row shifts this index.
    wxSizer* sizer = page->GetUIBaseFromKeyword(CStdStr<wchar_t>(L"CoverInput"))->GetSizer();
    return sizer->GetItem(sizer->GetItemCount() - 2)->GetWindow();
}

bool IsTitleShown(BmUIAdvanced* page)
{
    // The cast picks the index overload: a plain 0 could also be a null window or sizer pointer.
    // The item has to hold a window, since GetWindow() gives null for a spacer or a nested sizer.
    const wxSizerItem* label = page->GetCoverTitleSizer()->GetItem(static_cast<size_t>(0));
    return label->GetWindow()->IsShown();
}

} // namespace

TEST_F(BookletPageTest, TheAdvancedPageWritesTwoUpWhenTheJobHasNoBookletType)
{
    // Speed is a gang-up value, so the page has to replace it with TwoUp and still count as built.
    OpenPages({{L"*QnBookCoverInType", L"PrePrinted"}, {L"*QnRIPBooklet", L"Speed"}});
    BmUIAdvanced* page = AddAdvanced();
    EXPECT_FALSE(page->IsFailed());
    EXPECT_EQ(Current(L"*QnRIPBooklet"), L"TwoUp");
    ASSERT_NE(page->GetTypeControl(), nullptr);
    EXPECT_EQ(page->GetUI(0, false), page->GetTypeControl()) << "the first item";
    EXPECT_TRUE(page->GetTypeControl()->IsInDialog());
    EXPECT_NE(Find(page, L"*PageSize"), nullptr);

    // The second session starts with a real booklet type, which shows that TwoUp replaces other
    // values and not a type the job already has.
    OpenPages({{L"*QnRIPBooklet", L"PerfectTop"}});
    page = AddAdvanced();
    EXPECT_EQ(Current(L"*QnRIPBooklet"), L"PerfectTop") << "a booklet type stays";
}

TEST_F(BookletPageTest, TheAdvancedPageFailsWhenTwoUpIsRefusedAndBuildsNothingMore)
{
    OpenPages({{L"*QnBookCoverInType", L"PrePrinted"}, {L"*MediaType", L"Gloss"}});
    // The answer is queued before the page is made, because the constructor itself writes TwoUp
    // and opens the dialog.
    m_dialogs.Then(ScriptedConstraintDialogs::Cancel);
    auto* page = new BmUIAdvanced(Id(), &Frame(), /*defer=*/false);
    EXPECT_TRUE(page->IsFailed());
    EXPECT_EQ(m_dialogs.m_opened.size(), 1u);
    // After Cancel the refused TwoUp must not stay in the model.
    EXPECT_EQ(Current(L"*QnRIPBooklet"), L"False");
    // No items and a null type control show that building stopped before the first item.
    // IsCoverEnabled() then has to answer false without a type control to ask.
    EXPECT_EQ(page->GetUICount(), 0);
    EXPECT_EQ(page->GetTypeControl(), nullptr);
    EXPECT_FALSE(page->IsCoverEnabled());
}

TEST_F(BookletPageTest, CoverItemsShowByTypeAndCover)
{
    struct Case
    {
        const char* name;
        std::vector<KeyValue> settings;
        // Expected for all three keys of PerfectOnly.
        bool perfectOnly;
        bool coverMedia;
        // Expected for the cover tray and also for the cover title, as both follow the cover being
        // enabled in these cases.
        bool tray;
        bool spineContent;
    };
    // The spine content needs a perfect type with a cover and also MultiPageNoSpine, so the first
    // two rows differ in that flag. The cover media goes the other way: it shows for the saddle
    // with a cover and stays hidden for both perfect rows.
    const Case cases[] = {
        {"perfect with cover",
         {{L"*QnRIPBooklet", L"WrapCoverBookL"}, {L"*QnBookCoverEnabled", L"True"}},
         true,
         false,
         true,
         false},
        {"perfect with cover, separate pages",
         {{L"*QnRIPBooklet", L"WrapCoverBookL"},
          {L"*QnBookCoverEnabled", L"True"},
          {L"*QnBookCoverTray", L"Tray2"},
          {L"*QnBookCoverInType", L"MultiPageNoSpine"}},
         true,
         false,
         true,
         true},
        {"saddle with cover",
         {{L"*QnBookCoverInType", L"PrePrinted"},
          {L"*QnRIPBooklet", L"TwoUpTop"},
          {L"*QnBookCoverEnabled", L"True"}},
         false,
         true,
         true,
         false},
        {"saddle without cover",
         {{L"*QnBookCoverInType", L"PrePrinted"}, {L"*QnRIPBooklet", L"TwoUpTop"}},
         false,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPages(c.settings);
        BmUIAdvanced* page = AddAdvanced();
        for (const wchar_t* key : PerfectOnly) {
            SCOPED_TRACE(wxString(key).ToStdString());
            EXPECT_EQ(IsShown(page, key), c.perfectOnly);
        }
        EXPECT_EQ(IsShown(page, L"*QnCoverSizePCMID"), c.coverMedia);
        EXPECT_EQ(IsShown(page, L"*QnBookCoverTray"), c.tray);
        EXPECT_EQ(IsShown(page, L"*QnBookSpineContentType"), c.spineContent);
        EXPECT_EQ(IsTitleShown(page), c.tray) << "title";
    }
}

TEST_F(BookletPageTest, TheContentEntryShowsTheSidesOrContentFor)
{
    // No cover content is given here, so the page starts from the job's own value, a single
    // spread.
    OpenPages({{L"*QnRIPBooklet", L"WrapCoverBookL"}, {L"*QnBookCoverEnabled", L"True"}});
    BmUIAdvanced* page = AddAdvanced();
    EXPECT_TRUE(IsShown(page, L"CoverFor")) << "the job's single spread";
    EXPECT_FALSE(IsShown(page, L"*QnBookFrCover"));

    // One choice has two effects on the model: the content becomes MultiPageNoSpine and the cover
    // tray moves to Tray2.
    Choose(page, L"CoverInput", "As separate pages");
    EXPECT_EQ(Current(L"*QnBookCoverInType"), L"MultiPageNoSpine");
    EXPECT_EQ(Current(L"*QnBookCoverTray"), L"Tray2") << "freed for separate pages";
    EXPECT_TRUE(IsShown(page, L"*QnBookFrCover"));
    EXPECT_TRUE(IsShown(page, L"*QnBookBkCover"));
    EXPECT_FALSE(IsShown(page, L"CoverFor"));
    EXPECT_TRUE(IsShown(page, L"*QnBookSpineContentType"));
    // Checked while shown, so that the last check of this test proves a change and not a picture
    // that was hidden all along.
    EXPECT_TRUE(ContentPicture(page)->IsShown());

    // Going back swaps the front and back items for the single "CoverFor" item and hides the spine
    // content again.
    Choose(page, L"CoverInput", "As spread");
    EXPECT_EQ(Current(L"*QnBookCoverInType"), L"SinglePageSpread");
    EXPECT_FALSE(IsShown(page, L"*QnBookFrCover"));
    EXPECT_FALSE(IsShown(page, L"*QnBookBkCover"));
    EXPECT_TRUE(IsShown(page, L"CoverFor"));
    EXPECT_FALSE(IsShown(page, L"*QnBookSpineContentType"));

    // A pre-printed cover has no content to place, so both the side items and "CoverFor" are gone.
    Choose(page, L"CoverInput", "None(use insert)");
    EXPECT_EQ(Current(L"*QnBookCoverInType"), L"PrePrinted");
    EXPECT_FALSE(IsShown(page, L"*QnBookFrCover"));
    EXPECT_FALSE(IsShown(page, L"CoverFor"));
    EXPECT_FALSE(ContentPicture(page)->IsShown()) << "no picture for a pre-printed cover";
}

TEST_F(BookletPageTest, NestedSaddleShowsTheSubsetBlock)
{
    OpenPages({{L"*QnRIPBooklet", L"NestSaddleL"}});
    BmUIAdvanced* page = AddAdvanced();
    EXPECT_TRUE(IsShown(page, L"*QnBMNumPage"));
    EXPECT_FALSE(IsTitleShown(page));

    // Set before the pick, so the model already holds it when the type control writes TwoUp.
    Set(L"*QnBookCoverInType", L"PrePrinted");
    // The type changes from NestSaddleL to TwoUp, which is the saddle type with left binding, so
    // the binding side is kept.
    Pick(*page->GetTypeControl()->GetTypeChoice(), "Saddle");
    EXPECT_EQ(Current(L"*QnRIPBooklet"), L"TwoUp");
    EXPECT_FALSE(IsShown(page, L"*QnBMNumPage"));
    // Strictly less: the page's own minimum height has to stay below what its sizer asks for, and
    // equal heights fail.
    EXPECT_LT(page->GetMinSize().GetHeight(), page->GetSizer()->GetMinSize().GetHeight())
        << "the dialog reserves no room for the subset block";
}

TEST_F(BookletPageTest, PicturesOfTheAdvancedPage)
{
    struct Case
    {
        const char* name;
        std::vector<KeyValue> settings;
    };
    // The name serves as the trace text and as the name of the saved picture, so two cases must
    // not share one.
    const Case cases[] = {
        {"booklet-advanced-saddle",
         {{L"*QnBookCoverInType", L"PrePrinted"}, {L"*QnRIPBooklet", L"TwoUp"}}},
        {"booklet-advanced-nested-saddle", {{L"*QnRIPBooklet", L"NestSaddleL"}}},
        {"booklet-advanced-perfect-cover",
         {{L"*QnRIPBooklet", L"WrapCoverBookL"},
          {L"*QnBookCoverEnabled", L"True"},
          {L"*QnBookCoverTray", L"Tray2"},
          {L"*QnBookCoverInType", L"MultiPageNoSpine"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPages(c.settings);
        BmUIAdvanced* page = AddAdvanced();
        // An EXPECT and not an ASSERT, so a picture that fails to save still lets the page be
        // destroyed and the other cases run.
        EXPECT_TRUE(SaveScreenshot(*page, c.name));
        page->Destroy();
    }
}
