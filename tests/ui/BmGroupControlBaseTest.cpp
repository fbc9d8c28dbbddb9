// The booklet page base on the advanced page and on plain pages: the frame, creep compensation,
// the type-dependent names, the centring icon, the spine, the perfect binder's tray in an
// enclosing dialog, emptiness, and the conflict dialog where no cover tray is free.
#include "BookletPages.h"

#include "JPDlgContainer.h"

#include "JPUIRadioButton.h"

#include "JPCtrlData.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>

namespace {

// The icon a page placed right of the control: the next-to-last item of its sizer.
wxStaticBitmap* IconOf(JPUIBase* control)
{
    // PositionIcon leaves three items, the old sizer, the icon and a spacer, so count - 2 is index
    // 1. The result is null when that item holds no static bitmap.
    wxSizer* sizer = control->GetSizer();
    return dynamic_cast<wxStaticBitmap*>(sizer->GetItem(sizer->GetItemCount() - 2)->GetWindow());
}

} // namespace

TEST_F(BookletPageTest, ASubtitleTakesTheSecondLineAndAnEmptyOneNoSpace)
{
    OpenPages();
    auto* plain = new BmGroupControlBase(Id(), &Frame(), L"", *wxWHITE);
    EXPECT_EQ(plain->GetSizer()->GetItemCount(), 0u);
    // The height taken by a page without a subtitle, kept as the measure for the titled page
    // below.
    const int band = plain->GetWorkSpaceTop();
    EXPECT_EQ(plain->GetBackgroundColour(), *wxWHITE);

    auto* titled = new BmGroupControlBase(Id(), &Frame(), L"Choose a size.", wxNullColour);
    ASSERT_EQ(titled->GetSizer()->GetItemCount(), 2u);
    // The cast is needed: a plain 0 would also convert to a null window or sizer pointer and make
    // the GetItem overloads ambiguous.
    EXPECT_TRUE(titled->GetSizer()->GetItem(static_cast<size_t>(0))->IsSpacer());
    EXPECT_GT(titled->GetWorkSpaceTop(), band);
    wxWindow* line = titled->GetSizer()->GetItem(static_cast<size_t>(1))->GetWindow();
    ASSERT_NE(line, nullptr);
    titled->UpdateSubTitle(L"Choose a cover.");
    EXPECT_EQ(line->GetLabel(), "Choose a cover.");
    // An empty text does not clear the line but falls back to the constructor's subtitle, so a
    // caller cannot blank the line this way.
    titled->UpdateSubTitle(L"");
    EXPECT_EQ(line->GetLabel(), "Choose a size.") << "the constructor's subtitle again";
}

TEST_F(BookletPageTest, APageIsEmptyWhenNoneOfItsControlsIsShown)
{
    OpenPages();
    auto* page = new BmGroupControlBase(Id(), &Frame(), L"Covers", *wxWHITE);
    EXPECT_TRUE(page->IsEmpty()) << "no controls";
    page->CreateCoverUIs(Id(), page, /*wizard=*/true);
    ASSERT_EQ(page->GetUICount(), 2);
    EXPECT_FALSE(page->IsEmpty());
    // Emptiness goes by what is shown, not by the count: the page holds two controls throughout,
    // and it turns empty only when the second one is hidden as well.
    page->GetUI(0, false)->Hide();
    EXPECT_FALSE(page->IsEmpty());
    page->GetUI(1, false)->Hide();
    EXPECT_TRUE(page->IsEmpty());
}

TEST_F(BookletPageTest, OnlyAControlWithAnIconGetsItMovedRight)
{
    OpenPages();
    auto* page = new BmGroupControlBase(Id(), &Frame(), L"", *wxWHITE);
    auto* plain = new JPUIRadioButton(Id(), page, L"*QnCentering", 2, 0);
    // The sizer is remembered because PositionIcon wraps it in a new row when there is an icon.
    // The same pointer afterwards means that nothing was rebuilt.
    wxSizer* before = plain->GetSizer();
    BmGroupControlBase::PositionIcon(plain);
    EXPECT_EQ(plain->GetSizer(), before) << "no icon: left alone";

    auto* withIcon = new JPUIRadioButton(Id(), page, L"*QnCentering", 5, 6);
    ASSERT_NE(withIcon->GetIconId(), wxID_ANY);
    // The icon is looked up before the move, so the check below can tell that the same window was
    // moved and not a second one created.
    wxWindow* icon = withIcon->FindWindow(withIcon->GetIconId());
    BmGroupControlBase::PositionIcon(withIcon);
    wxSizer* row = withIcon->GetSizer();
    ASSERT_EQ(row->GetItemCount(), 3u) << "the old sizer, the icon, a spacer";
    EXPECT_EQ(row->GetItem(static_cast<size_t>(1))->GetWindow(), icon);
    EXPECT_TRUE(row->GetItem(static_cast<size_t>(2))->IsSpacer());
    // A null bitmap hides the icon, so no stale picture stays beside the buttons.
    BmGroupControlBase::UpdateIcon(withIcon, wxNullBitmap);
    EXPECT_FALSE(icon->IsShown());
}

TEST_F(BookletPageTest, CompensateCreepWritesPlainOrFalseAndNeverOffersFalse)
{
    OpenPages({{InType, L"PrePrinted"}, {Booklet, L"TwoUp"}, {L"*QnBookletCreep", L"Thick"}});
    BmUIAdvanced* page = AddAdvanced();
    auto* creep = Find<JPUIComboBox>(page, L"*QnBookletCreep");
    ASSERT_NE(creep, nullptr);
    // "False" is a value of the option but not an entry of the list, because the tick box stands
    // for it. Listing it would give the user two ways to switch creep off.
    EXPECT_EQ(Entries(*creep->GetComboBoxHandle()),
              (std::vector<std::string>{"Plain Paper", "Thick Paper"}));
    EXPECT_EQ(Find(page, L"CreepComp")->GetUISelection(), 1) << "Thick shows ticked";
    EXPECT_TRUE(creep->IsEnabled());

    // Unticking writes "False", which has no entry in the list, so the combo is greyed and falls
    // back to entry 0.
    TickItem(page, L"CreepComp", false);
    EXPECT_EQ(Current(L"*QnBookletCreep"), L"False");
    EXPECT_FALSE(creep->IsEnabled());
    EXPECT_EQ(creep->GetUISelection(), 0);

    TickItem(page, L"CreepComp", true);
    // Ticking again writes "Plain" and not the "Thick" the session began with: the level chosen
    // before is not remembered.
    EXPECT_EQ(Current(L"*QnBookletCreep"), L"Plain");
    EXPECT_TRUE(creep->IsEnabled());
    EXPECT_EQ(Selected(*creep->GetComboBoxHandle()), "Plain Paper");
}

TEST_F(BookletPageTest, PaperSizeAndMarginNamesFollowPerfectBindingWithCover)
{
    struct Case
    {
        const char* name;
        std::vector<KeyValue> settings;
        wxString paperSize;
        wxString margin;
    };
    // Both names change only when perfect binding and the cover come together. The middle row has
    // perfect binding alone and still reads like the saddle booklet.
    const Case cases[] = {
        {"saddle",
         {{InType, L"PrePrinted"}, {Booklet, L"TwoUp"}},
         "Paper Size for 2-up",
         "Increase gutter by"},
        {"perfect without cover",
         {{Booklet, L"Perfect"}},
         "Paper Size for 2-up",
         "Increase gutter by"},
        {"perfect with cover",
         {{Booklet, L"WrapCoverBookL"}, {CoverOn, L"True"}},
         "Paper Size for 1-up",
         "Adjust margin by"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPages(c.settings);
        BmUIAdvanced* page = AddAdvanced();
        EXPECT_EQ(Find(page, L"*PageSize")->GetNewUIName(), c.paperSize);
        EXPECT_EQ(Find(page, L"*QnBookMargin")->GetNewUIName(), c.margin);
        page->Destroy();
    }
}

TEST_F(BookletPageTest, TheCentringIconTakesTheTopBindingPictureTwoFurther)
{
    struct Case
    {
        const wchar_t* booklet;
        const wchar_t* centering;
        int iconId;
    };
    // Middle starts at 4185 and Bottom is one further, at 4186. Binding at the top adds 2 to
    // either, giving 4187 and 4188. The "TwoUpRight" row shows that binding at the right adds
    // nothing.
    const Case cases[] = {
        {L"TwoUp", L"Middle", 4185},
        {L"TwoUpTop", L"Middle", 4187},
        {L"TwoUpTop", L"Bottom", 4188},
        {L"TwoUpRight", L"Bottom", 4186},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.booklet) + " " + c.centering);
        OpenPages({{InType, L"PrePrinted"}, {Booklet, c.booklet}, {L"*QnCentering", c.centering}});
        BmUIAdvanced* page = AddAdvanced();
        JPUIBase* centering = Find(page, L"*QnCentering");
        ASSERT_NE(centering, nullptr);
        wxStaticBitmap* icon = IconOf(centering);
        ASSERT_NE(icon, nullptr) << "the icon stands right of the buttons";
        EXPECT_TRUE(icon->IsShown());
        // The pixels are compared, since a bitmap does not tell which resource it was loaded from.
        EXPECT_TRUE(SameImage(icon->GetBitmap(), JPCtrlData::LoadJPBitmap(c.iconId)));
        page->Destroy();
    }
}

TEST_F(BookletPageTest, InputTypesOtherThanSeparatePagesForceAnAutomaticSpine)
{
    struct Case
    {
        const char* name;
        std::vector<KeyValue> settings;
        const wchar_t* autoSpine;
        bool enabled;
    };
    // Each row asks for "False". The first two input types turn that into "True" and grey the box,
    // and only separate pages leave the user's choice in place.
    const Case cases[] = {
        {"single spread",
         {{Booklet, L"WrapCoverBookL"}, {CoverOn, L"True"}, {L"*QnBookAutoSpine", L"False"}},
         L"True",
         false},
        {"pre-printed",
         {{InType, L"PrePrinted"},
          {Booklet, L"WrapCoverBookL"},
          {CoverOn, L"True"},
          {L"*QnBookAutoSpine", L"False"}},
         L"True",
         false},
        {"separate pages",
         {{L"*QnBookCoverTray", L"Tray2"},
          {InType, L"MultiPageNoSpine"},
          {Booklet, L"WrapCoverBookL"},
          {CoverOn, L"True"},
          {L"*QnBookAutoSpine", L"False"}},
         L"False",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPages(c.settings);
        BmUIAdvanced* page = AddAdvanced();
        EXPECT_EQ(Current(L"*QnBookAutoSpine"), c.autoSpine);
        EXPECT_EQ(Find(page, L"*QnBookAutoSpine")->IsEnabled(), c.enabled);
        // The std::wstring makes this a comparison of text. Two plain wide literals would be
        // compared by address.
        EXPECT_EQ(Find(page, L"*QnBookSpine")->IsEnabled(), c.autoSpine == std::wstring(L"False"))
            << "the width only without the automatic spine";
        page->Destroy();
    }
}

TEST_F(BookletPageTest, ThePerfectBinderTrayChoosesItsOutputBinWhichCancelRestores)
{
    OpenPages({{Booklet, L"WrapCoverBookL"}, {CoverOn, L"True"}});
    // The page is built inside a dialog container here, because that is where the output bin's old
    // value is kept for Cancel. AddAdvanced is not used, so the two calls that fill and update the
    // page are made by hand.
    JPDlgContainer dialog(Id(), &Frame(), L"Booklet");
    auto* page = new BmUIAdvanced(Id(), &dialog, /*defer=*/false);
    page->SetUISettings();
    page->UpdateUIs();

    // One choice changes three settings: the tray itself, the input type, which has to suit the
    // tray, and the output bin. The bin goes from Outbin1 to Outbin12.
    Choose(page, L"*QnBookCoverTray", "Perfect Binder Tray");
    EXPECT_EQ(Current(L"*QnBookCoverTray"), L"PBTray");
    EXPECT_EQ(Current(InType), L"PrePrinted") << "the only input type the binder's tray feeds";
    EXPECT_EQ(Current(L"*QnOutputBin"), L"Outbin12");
    EXPECT_TRUE(m_dialogs.m_opened.empty()) << "the page answered the refusal itself";

    EXPECT_TRUE(dialog.RestoreSettings()); // what the dialog's Cancel does
    EXPECT_EQ(Current(L"*QnOutputBin"), L"Outbin1");
}

TEST_F(BookletPageTest, APageOutsideADialogBacksUpNothing)
{
    OpenPages({{Booklet, L"WrapCoverBookL"}, {CoverOn, L"True"}});
    BmUIAdvanced* page = AddAdvanced();
    JPUIBase* tray = Find(page, L"*QnBookCoverTray");
    ASSERT_NE(tray, nullptr);
    tray->SetUISetting(L"PBTray");
    // Called directly to look at the bin alone. With no dialog around the page there is nowhere to
    // keep the old bin, yet the new one must still be written.
    page->SetPBTray(tray);
    EXPECT_EQ(Current(L"*QnOutputBin"), L"Outbin12");
    tray->SetUISetting(L"Tray2");
    // The bin is put back by hand first. Otherwise Outbin12 from the step above would hide whether
    // the second call wrote anything.
    Set(L"*QnOutputBin", L"Outbin1");
    page->SetPBTray(tray);
    EXPECT_EQ(Current(L"*QnOutputBin"), L"Outbin1") << "only for the binder's tray";
}

TEST_F(BookletPageTest, WithNoFreeCoverTrayTheConflictDialogDecides)
{
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        OpenPages(
            {{L"*MediaType", L"Heavyweight"}, {Booklet, L"WrapCoverBookL"}, {CoverOn, L"True"}});
        BmUIAdvanced* page = AddAdvanced();
        // The answer has to be queued before SetConstraintFree, which opens the conflict dialog
        // from within. The pairs are the settings the scripted dialog works with.
        m_dialogs.Then(accept ? ScriptedConstraintDialogs::OK : ScriptedConstraintDialogs::Cancel,
                       {{L"*MediaType", L"Plain"}, {L"*QnBookCoverTray", L"PBTray"}});
        // The tray is passed without a value and is filled in by the search. On Cancel it still
        // names the last tray tried, so a caller must go by the returned bool and not by this
        // value.
        KeyValue tray(L"*QnBookCoverTray");
        EXPECT_EQ(page->SetConstraintFree(tray, KeyValue(InType, L"TwoPageSpread")), accept);
        EXPECT_EQ(tray.value, L"PBTray") << "the last tray stays";
        ASSERT_EQ(m_dialogs.m_opened.size(), 1u);
        EXPECT_EQ(m_dialogs.m_opened[0].attached, page) << "the page's controls attached";
        // Only OK carries the tray into the model. After Cancel the model still has Tray1,
        // although the local value says PBTray.
        EXPECT_EQ(Current(L"*QnBookCoverTray"), accept ? L"PBTray" : L"Tray1");
        EXPECT_TRUE(Model().GetControlConstraintEnabled(InType)) << "switches restored";
        // The record of opened dialogs outlives one pass, so it is emptied here. The second pass
        // would otherwise count two.
        m_dialogs.m_opened.clear();
        page->Destroy();
    }
}

TEST_F(BookletPageTest, AnUninstalledCoverTrayChangesNeitherTrayNorInputType)
{
    OpenPages({{Booklet, L"WrapCoverBookL"}, {CoverOn, L"True"}});
    BmUIAdvanced* page = AddAdvanced();
    JPUIBase* tray = Find(page, L"*QnBookCoverTray");
    ASSERT_NE(tray, nullptr);
    tray->SetUISetting(L"Tray3");
    page->UpdateCoverTray(tray);
    // The sides' update writes the tray first, which the model refuses for an uninstalled
    // tray; the refusal of the input type's search then stops the rest.
    EXPECT_EQ(JobValue(0, L"*QnBookCoverTray"), L"Tray1");
    EXPECT_EQ(Current(InType), L"SinglePageSpread");
    EXPECT_TRUE(m_dialogs.m_opened.empty());
}

TEST_F(BookletPageTest, WizardBlocksCarryTheirPicturesAndHideTheCoverMedia)
{
    OpenPages({{L"*QnBookCoverInType", L"PrePrinted"}, {L"*QnRIPBooklet", L"TwoUp"}});
    auto* page = new BmGroupControlBase(Id(), &Frame(), L"Select the size.", *wxWHITE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The first three builders return something to be laid out, which the caller adds to its own
    // column. The cover builders below are called for their effect on the page, and no result is
    // used.
    column->Add(page->CreatePageAlignmentUI(Id(), page, /*wizard=*/true, /*dialog=*/false));
    column->Add(page->CreateCreepUI(Id(), page, /*boxed=*/true));
    column->Add(page->CreateSubSetSizeUI(Id(), page, /*boxed=*/false));
    page->CreatePerfectCoverUIs(Id(), page, /*wizard=*/true);
    page->CreateCoverContentUIs(Id(), page, /*wizard=*/true);
    page->GetSizer()->Add(column, 0, wxALL, 10);

    ASSERT_NE(page->GetFirstBitmap(), nullptr);
    ASSERT_NE(page->GetSecondBitmap(), nullptr);
    EXPECT_EQ(page->GetFirstBitmap()->GetBitmap().GetSize(), wxSize(130, 130));
    EXPECT_NE(Find(page, L"*QnBMNumPage"), nullptr);
    EXPECT_NE(Find(page, L"CreepComp"), nullptr);
    EXPECT_NE(Find<JPUIRadioButton>(page, L"CoverFor"), nullptr) << "buttons in the wizard";
    // Hidden is not the same as missing: the control must exist on the page, and be marked as in a
    // dialog, even though the user does not see it here.
    const JPUIBase* media = Find(page, L"*QnCoverSizePCMID");
    ASSERT_NE(media, nullptr);
    EXPECT_FALSE(media->IsShown()) << "the cover media page shows it on its own";
    EXPECT_TRUE(media->IsInDialog()) << "its refusals reach the page";
    EXPECT_TRUE(Find(page, L"*QnBookCoverTray")->IsInDialog());
    EXPECT_EQ(Find(page, L"*QnBookMargin")->GetNewUIName(), "Increase gutter by");
}

TEST_F(BookletPageTest, InDialogModeTheDialogHoldsTheControlsAndTheDuplexList)
{
    OpenPages({{L"*QnBookCoverInType", L"PrePrinted"}, {L"*QnRIPBooklet", L"TwoUp"}});
    JPDlgContainer dialog(Id(), &Frame(), L"Gang-up Print");
    // The builder only creates the controls. In dialog mode they register with the dialog, which
    // is why its own count stays 0 and the lookups below go to the dialog.
    auto* builder = new BmGroupControlBase(Id(), &dialog, L"", *wxWHITE);
    // The dialog has no sizer of its own yet, so one must be set before GetSizer() is used to add
    // the controls.
    dialog.SetSizer(new wxBoxSizer(wxVERTICAL));
    dialog.GetSizer()->Add(builder->CreateCombinedUIs(Id(), &dialog, false, /*dialog=*/true));
    EXPECT_EQ(builder->GetUICount(), 0);
    const UIBase* duplex = dialog.GetUIBaseFromKeyword(CStdStr<wchar_t>(L"*QnDuplex"), 0);
    ASSERT_NE(duplex, nullptr);
    // at() throws on an empty set, so a duplex list without update information fails here and does
    // not read past the end.
    EXPECT_EQ(duplex->GetUpdateInfoSet().at(0).m_nType, 10);
    EXPECT_NE(dialog.GetUIBaseFromKeyword(CStdStr<wchar_t>(L"*PageSize"), 0), nullptr);
    EXPECT_EQ(dialog.GetUIBaseFromKeyword(CStdStr<wchar_t>(L"*QnCentering"), 0), nullptr)
        << "no centring buttons in the dialog";
    builder->Destroy();
}
