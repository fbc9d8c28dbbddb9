// The booklet cover size and cover media controls: the remembered sizes, the calculated size,
// the catalog entries, a session without UI state, and the cover's own media switching the page
// size and cover tray constraints.
#include "BookletControls.h"

#include "JPUIBMCoverMedia.h"
#include "JPUIBMCoverSize.h"

#include "JPUIConfig.h"
#include "JPUIState.h"
#include "QnUnknownSetting.h"

#include <wx/stattext.h>

namespace {

// Exercises the cover size and cover media combo boxes against a booklet session, checking list
// entries, model settings and the remembered sizes in the configuration together. A test sets the
// model and configuration first, then creates the control, and then picks entries or answers the
// dialogs they open. MakeCoverSize only constructs the control, while wrapping it in Add also
// shows the model's value, which changes the list and the remembered sizes again. Sizes are mostly
// compared through Shown, so that two spellings of one size count as equal.
class BookletCover : public BookletControlTest
{
protected:
    JPUIBMCoverSize* MakeCoverSize()
    {
        return new JPUIBMCoverSize(Id(), Container(), L"*QnBookCoverSize",
                                   JPStyleBMCatalogEntry | JPStyleBMCustomEntry);
    }
    JPUIBMCoverMedia* AddCoverMedia()
    {
        return Add(new JPUIBMCoverMedia(Id(), Container(), L"Cover Media", JPStyleBMCatalogEntry));
    }
    // The display text of a size, as the cover size control shows it.
    CStdStr<wchar_t> Shown(const CStdStr<wchar_t>& size) const
    {
        CStdStr<wchar_t> text;
        // The name is looked up under the custom page size key, so a plain "width height" string
        // gets the same text whether it is written "700 500" or "700.00 500.00".
        Model().GetControlOptionNameFromKey(L"*CustomPageSize", size, text, -1);
        return text;
    }
    // Whether the cover tray PBTray is ruled out by the page size now.
    bool IsBinderTrayConstrained()
    {
        // Starts as false, so a call that leaves the argument untouched counts as not constrained.
        bool constrained = false;
        Model().IsControlOptionConstrained(KeyValue(L"*QnBookCoverTray", L"PBTray"), constrained);
        return constrained;
    }
    // Returns the entries from index from to the end; from must not exceed the entry count.
    // Starting at the current-size entry leaves out the catalog and custom entries and their
    // separators.
    std::vector<std::string> Tail(const CNComboBox& combo, int from) const
    {
        const std::vector<std::string> entries = Entries(combo);
        return std::vector<std::string>(entries.begin() + from, entries.end());
    }
};

using Sizes = std::vector<CStdStr<wchar_t>>;
using Texts = std::vector<std::string>;

} // namespace

TEST_F(BookletCover, SevenRememberedSizesShowFiveAndKeepFive)
{
    OpenBooklet();
    Config().m_vecBookletCoverSizes = {L"700 500", L"710 500", L"720 500", L"730 500",
                                       L"740 500", L"750 500", L"760 500"};
    JPUIBMCoverSize* cover = MakeCoverSize();
    // Catalog entry 0, separator 1, custom entry 2 and separator 3 put the current size at 4. Five
    // sizes then fill 4 to 8, which gives a count of 9.
    const int current = cover->GetCurrentSizeIndex();
    EXPECT_EQ(current, 4) << "catalog and custom entries with their separators";
    EXPECT_EQ(cover->GetComboBoxHandle()->GetCount(), static_cast<unsigned int>(current + 5));
    // Constructing the control already shortens the stored list: 750 and 760 are dropped from its
    // end, and the order of the rest is kept.
    EXPECT_EQ(Config().m_vecBookletCoverSizes,
              (Sizes{L"700 500", L"710 500", L"720 500", L"730 500", L"740 500"}));
    EXPECT_EQ(cover->GetComboBoxHandle()->GetString(static_cast<unsigned int>(current)),
              wxString(Shown(L"700 500")))
        << "the first remembered size takes the current-size entry";
    EXPECT_EQ(cover->GetComboBoxHandle()->GetString(static_cast<unsigned int>(current + 1)),
              wxString(Shown(L"710 500")));
}

TEST_F(BookletCover, AShownSizeBecomesTheFirstRememberedOnceAndRebuildsKeepTwoEntries)
{
    OpenBooklet();
    Config().m_vecBookletCoverSizes = {L"700.00 500.00", L"not a size", L"720.00 500.00"};
    Set(L"*QnBookCoverSize", L"720.00 500.00");
    // Add shows 720, which is third in the remembered list, so it moves to the front. In the final
    // list the empty text and the 720 after the current entry are left from construction, and the
    // last 700 and empty text are the remembered sizes from the second on.
    JPUIBMCoverSize* cover = Add(MakeCoverSize());
    const int current = cover->GetCurrentSizeIndex();
    const CNComboBox& combo = *cover->GetComboBoxHandle();
    // The size is moved and not copied, so the list still has three elements, and the unreadable
    // string stays in it.
    EXPECT_EQ(Config().m_vecBookletCoverSizes,
              (Sizes{L"720.00 500.00", L"700.00 500.00", L"not a size"}));
    const std::string at720 = wxString(Shown(L"720 500")).ToStdString();
    const std::string at700 = wxString(Shown(L"700 500")).ToStdString();
    // Built: 700 at the current-size entry, the unreadable size empty after it, then 720. Shown:
    // the two kept, the list after them, the current size at its entry.
    EXPECT_EQ(Tail(combo, current), (Texts{at720, "", at720, at700, ""}));
    EXPECT_EQ(combo.GetSelection(), current);
    EXPECT_EQ(cover->GetUIType(), 61);
}

TEST_F(BookletCover, ASessionWithoutUIStateShowsSizesAndRemembersNone)
{
    JPUIStateFactory* installed = GetJPUIStateFactory();
    SetJPUIStateFactory(nullptr); // a headless session
    OpenBooklet();
    // The factory is global, so it is put back for later tests. The session was opened while there
    // was none, and still has no configuration after this.
    SetJPUIStateFactory(installed);
    ASSERT_EQ(GetJPUIConfig(Id()), nullptr);
    JPUIBMCoverSize* cover = Add(MakeCoverSize());
    const int current = cover->GetCurrentSizeIndex();
    const CNComboBox& combo = *cover->GetComboBoxHandle();
    const std::string calculated =
        wxString(Shown(Session().GetBookletSizeDefaultSetting(true))).ToStdString();
    EXPECT_EQ(Tail(combo, current), (Texts{calculated}));
    const std::string at700 = wxString(Shown(L"700 500")).ToStdString();
    // The new size replaces the calculated one in the same entry. With nowhere to remember sizes,
    // the old one is not kept below it.
    cover->SetUISelection(wxString(at700));
    EXPECT_EQ(Tail(combo, current), (Texts{at700})) << "shown at its entry, no list after it";
    EXPECT_EQ(combo.GetSelection(), current);
}

TEST_F(BookletCover, AnEmptyCoverSizeIsCalculatedWrittenAndRemembered)
{
    OpenBooklet();
    Set(L"*PageSize", L"Letter");
    // Asked for after the paper is set, so that the expected size and the control's own
    // calculation start from the same Letter paper.
    const CStdStr<wchar_t> calculated = Session().GetBookletSizeDefaultSetting(true);
    ASSERT_FALSE(calculated.empty());
    // The empty setting is the precondition: a cover size already present would be shown instead
    // of calculated.
    ASSERT_EQ(Current(L"*QnBookCoverSize"), L"");
    JPUIBMCoverSize* cover = Add(MakeCoverSize());
    EXPECT_EQ(Shown(Current(L"*QnBookCoverSize")), Shown(calculated));
    ASSERT_FALSE(Config().m_vecBookletCoverSizes.empty());
    EXPECT_EQ(Shown(Config().m_vecBookletCoverSizes.front()), Shown(calculated));
    EXPECT_EQ(cover->GetComboBoxHandle()->GetSelection(), cover->GetCurrentSizeIndex());
}

TEST_F(BookletCover, TheCatalogEntryWritesItsPageSizeOnItsSideUnlessCancelled)
{
    OpenBooklet();
    Set(L"*QnBookCoverSize", L"700 500");
    JPUIBMCoverSize* cover = Add(MakeCoverSize());
    CNComboBox& combo = *cover->GetComboBoxHandle();

    // A null answer cancels the dialog. The selection must then leave entry 0, which is an action
    // and not a size, and return to the current size.
    wxTEST_DIALOG(Pick(combo, 0), AnswerPaperCatalog(nullptr));
    EXPECT_EQ(Current(L"*QnCoverSizePCMID"), L"-1");
    EXPECT_EQ(Current(L"*QnBookCoverSize"), L"700 500");
    EXPECT_EQ(combo.GetSelection(), cover->GetCurrentSizeIndex());

    wxTEST_DIALOG(Pick(combo, 0), AnswerPaperCatalog(L"pc-2"));
    EXPECT_EQ(Current(L"*QnCoverSizePCMID"), L"pc-2");
    // A4 is 595 by 842 points, so the cover is written with the two sides exchanged.
    EXPECT_EQ(Shown(Current(L"*QnBookCoverSize")), Shown(L"842 595")) << "A4 on its side";
    EXPECT_EQ(cover->GetCatalogNameLabel()->GetLabel(), "A4 Heavy");
    EXPECT_EQ(Current(L"*QnPCMID"), L"-1") << "the body's catalog entry stays";

    cover->SetCalculatedValue();
    EXPECT_EQ(Shown(Current(L"*QnBookCoverSize")), Shown(L"842 595"))
        << "a catalog size is not recalculated";

    // The entry just after the current one is a plain remembered size. Picking it must clear both
    // the catalog id and its label, or the cover would still count as catalog media.
    Pick(combo, cover->GetCurrentSizeIndex() + 1);
    EXPECT_EQ(Current(L"*QnCoverSizePCMID"), L"-1");
    EXPECT_EQ(cover->GetCatalogNameLabel()->GetLabel(), "");
}

TEST_F(BookletCover, TheCustomEntryRunsTheDialogFromTheCoverSize)
{
    OpenBooklet();
    Set(L"*QnBookCoverSize", L"700 500");
    // Given a catalog id first, so that the custom size can be seen to reset it to -1.
    Set(L"*QnCoverSizePCMID", L"pc-1");
    JPUIBMCoverSize* cover = Add(MakeCoverSize());
    CStdStr<wchar_t> started;
    // Entry 2 is the custom entry, after the catalog entry and its separator. The size the dialog
    // opened with is stored in started, and must be the cover's 700 by 500.
    wxTEST_DIALOG(Pick(*cover->GetComboBoxHandle(), 2),
                  AnswerCustomSize(Id(), L"1000 900", &started));
    EXPECT_EQ(started, L"700.00 500.00");
    EXPECT_EQ(Shown(Current(L"*QnBookCoverSize")), Shown(L"1000 900"));
    EXPECT_EQ(Current(L"*QnCoverSizePCMID"), L"-1");
}

TEST_F(BookletCover, CoverMediaOfItsOwnSwitchesThePageSizeAndCoverTrayConstraintsOff)
{
    OpenBooklet();
    Set(L"*PageSize", L"Tabloid");
    // Set before the control is created, so that it starts with the named entry at index 3
    // selected.
    Set(L"*QnCoverSizePCMID", L"pc-2");
    JPUIBMCoverMedia* media = AddCoverMedia();
    CNComboBox& combo = *media->GetComboBoxHandle();
    EXPECT_EQ(media->GetUIType(), 62);
    // Entry 1 is matched against itself, so only its place in the list counts, not its text.
    EXPECT_EQ(Entries(combo), (Texts{"Select From Paper Catalog...", Entries(combo)[1],
                                     "Same as body", "A4 Heavy"}));
    EXPECT_EQ(combo.GetSelection(), 3);
    EXPECT_FALSE(IsBinderTrayConstrained());

    // Going back to the body's media writes -1 but leaves the named entry in the list, and the
    // pick of entry 3 below relies on that.
    Pick(combo, JPUIBMCoverMedia::SameAsBodyEntry);
    EXPECT_EQ(Current(L"*QnCoverSizePCMID"), L"-1");
    EXPECT_EQ(combo.GetSelection(), JPUIBMCoverMedia::SameAsBodyEntry);
    EXPECT_TRUE(IsBinderTrayConstrained()) << "the body's Tabloid rules the binder tray out";

    Pick(combo, 3);
    EXPECT_EQ(Current(L"*QnCoverSizePCMID"), L"pc-2") << "the named entry's id";
    EXPECT_FALSE(IsBinderTrayConstrained());

    wxTEST_DIALOG(Pick(combo, 0), AnswerPaperCatalog(L"pc-0"));
    EXPECT_EQ(Current(L"*QnCoverSizePCMID"), L"pc-0");
    EXPECT_EQ(Entries(combo).back(), "Letter Plain") << "entry 3 reused";
    EXPECT_EQ(combo.GetCount(), 4u);
    EXPECT_EQ(Current(L"*PageSize"), L"Tabloid") << "the cover's media leaves the body alone";
}

TEST_F(BookletCover, TheCalculatedSizeTakesTheDocumentSizeTheSelectedJobsShare)
{
    OpenBooklet("booklet-maker.ppd", 2);
    // The paper follows the document's size.
    Model().SetControlCurrentSetting(L"*PageSize", GetUnknownSetting());
    // The two expected sizes come from passing the document size by hand. The session has to reach
    // the same results by looking at its selected jobs.
    const CStdStr<wchar_t> sharedA4 = Model().GetBookletSizeDefaultSetting(false, L"A4", -1);
    const CStdStr<wchar_t> noSize = Model().GetBookletSizeDefaultSetting(false, L"", -1);
    ASSERT_NE(sharedA4, noSize) << "the device must tell the two apart";
    struct Case
    {
        std::vector<std::wstring> sizes;
        CStdStr<wchar_t> cover;
    };
    // Two A4 jobs share a size and give the A4 cover. A4 with Letter shares none and gives the
    // same cover as an empty document size.
    const Case cases[] = {{{L"A4", L"A4"}, sharedA4}, {{L"A4", L"Letter"}, noSize}};
    for (const Case& c : cases) {
        // Both cases run in one session, so the second also checks that the size follows the jobs
        // as they are now and is not kept from the first.
        SetDocumentSizes(c.sizes);
        EXPECT_EQ(Session().GetBookletSizeDefaultSetting(false), c.cover)
            << wxString(c.sizes[1]).ToStdString();
    }
}
