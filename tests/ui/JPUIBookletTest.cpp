// The booklet sub-group over tests/fixtures/ui/booklet-maker.ppd: jobs without a booklet disable
// the sub-group but its first control and the booklet control, booklets everywhere enable what
// the model allows.
#include "SubGroupControls.h"

#include "JPGroupControls.h"
#include "JPUIBooklet.h"

namespace {

const wchar_t* const Booklet = L"*QnRIPBooklet";
const wchar_t* const CoverEnabled = L"*QnBookCoverEnabled";
const wchar_t* const FrontCover = L"*QnBookFrCover";
const wchar_t* const BackCover = L"*QnBookBkCover";
const wchar_t* const CoverTray = L"*QnBookCoverTray";

// OpenJobs has to run before Build: the jobs' booklet values must be in the model when the
// sub-group reads its settings and applies its enabling.
class BookletSubGroup : public SubGroupTest
{
protected:
    // Two jobs, both selected, with the booklet values given.
    long OpenJobs(const wchar_t* first, const wchar_t* second)
    {
        const long session = OpenOn("booklet-maker.ppd", 2, 1);
        // With both jobs selected the sub-group has two booklet values to weigh, which lets a test
        // give one job a booklet and the other none.
        Model().SetJobSelected({0, 1});
        EXPECT_EQ(Model().SetJobControlSetting(0, KeyValue(Booklet, first)), 0);
        EXPECT_EQ(Model().SetJobControlSetting(1, KeyValue(Booklet, second)), 0);
        return session;
    }
    // Runs the steps in the order the tests rely on: the controls are created, then filled from
    // the model, and then enabled or disabled. EnableUIs comes last because it acts on the
    // controls that AddControls made.
    JPUIBooklet* Build(long session, const std::vector<CStdStr<wchar_t>>& keys)
    {
        auto* booklet =
            new JPUIBooklet(session, &Frame(), KeyValue(L"FPBookletMaker", L"Booklet Maker"), keys);
        booklet->AddControls(keys);
        booklet->SetUISettings();
        booklet->EnableUIs(true);
        return booklet;
    }
    // ASSERT_NE can only be used in functions returning void, so a missing key is recorded as a
    // failure with EXPECT_NE and the pointer is returned as found.
    static JPUIBase* Control(JPUIBooklet* booklet, const wchar_t* key)
    {
        JPUIBase* control = booklet->GetUIBaseFromKeyword(key);
        EXPECT_NE(control, nullptr) << "no control of the key";
        return control;
    }
};

} // namespace

TEST_F(BookletSubGroup, AJobWithoutABookletDisablesAllButTheFirstAndTheBookletControl)
{
    // Both values mean that the job has no booklet, and they must give the same result.
    for (const wchar_t* none : {L"None", L"False"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(none)));
        // The first job does have a booklet; a single job without one is enough to disable the
        // covers.
        const long session = OpenJobs(L"TwoUp", none);
        // The first control is not the booklet control: neither is disabled.
        JPUIBooklet* booklet = Build(session, {CoverEnabled, Booklet, FrontCover, BackCover});
        EXPECT_TRUE(Control(booklet, CoverEnabled)->IsEnabled());
        EXPECT_TRUE(Control(booklet, Booklet)->IsEnabled());
        for (const wchar_t* key : {FrontCover, BackCover}) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(key)));
            EXPECT_FALSE(Control(booklet, key)->IsEnabled());
            // Being disabled is not enough: the booklet key must be listed as the reason, which
            // tells this rule apart from a control that the model itself disables.
            EXPECT_NE(Control(booklet, key)->GetDisabledKeys().Index(Booklet), wxNOT_FOUND);
        }
        EXPECT_EQ(Control(booklet, CoverEnabled)->GetDisabledKeys().Index(Booklet), wxNOT_FOUND);
    }
}

TEST_F(BookletSubGroup, BookletsInAllJobsEnableWhatTheModelAllows)
{
    // Starts with the second job lacking a booklet, so the covers begin disabled and the later
    // change is visible.
    const long session = OpenJobs(L"TwoUp", L"None");
    JPUIBooklet* booklet = Build(session, {Booklet, FrontCover, BackCover, CoverTray});
    ASSERT_FALSE(Control(booklet, FrontCover)->IsEnabled());
    // From here two conditions meet on the back cover: the booklet rule will allow it, the model
    // will not. A control needs both to be enabled.
    ASSERT_EQ(Model().SetControlEnabled(BackCover, false), 0);
    ASSERT_EQ(Model().SetJobControlSetting(1, KeyValue(Booklet, L"NestSaddleL")), 0);
    // The booklet control changed: its rule applies the booklet rule again.
    booklet->UpdateUI(Control(booklet, Booklet), true);
    EXPECT_TRUE(Control(booklet, FrontCover)->IsEnabled());
    EXPECT_TRUE(Control(booklet, CoverTray)->IsEnabled());
    EXPECT_FALSE(Control(booklet, BackCover)->IsEnabled()) << "the model keeps it disabled";
}

TEST_F(BookletSubGroup, WithoutABookletControlOnlyTheModelsEnablingApplies)
{
    // Neither job has a booklet, which would disable the cover tray if the sub-group applied its
    // rule. Without a booklet control among the keys it does not, and the back cover is disabled
    // by the model alone.
    const long session = OpenJobs(L"None", L"None");
    ASSERT_EQ(Model().SetControlEnabled(BackCover, false), 0);
    JPUIBooklet* booklet = Build(session, {FrontCover, BackCover, CoverTray});
    EXPECT_TRUE(Control(booklet, CoverTray)->IsEnabled());
    EXPECT_FALSE(Control(booklet, BackCover)->IsEnabled());
    EXPECT_EQ(Control(booklet, CoverTray)->GetDisabledKeys().Index(Booklet), wxNOT_FOUND);
}

TEST_F(BookletSubGroup, OnlyTheBookletControlCarriesTheRule)
{
    const long session = OpenJobs(L"TwoUp", L"TwoUp");
    JPUIBooklet* booklet = Build(session, {Booklet, FrontCover});
    // The rule set is what makes a change of the booklet control act on the others. The cover
    // control has none, so changing it does not start the booklet rule.
    const std::vector<UIUpdateInfo> rules = Control(booklet, Booklet)->GetUpdateInfoSet();
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].m_nType, JPUIBooklet::BookletRule);
    EXPECT_TRUE(Control(booklet, FrontCover)->GetUpdateInfoSet().empty());
}

TEST_F(BookletSubGroup, ThePanelBuildsTheSubGroupFromTheModelsKeys)
{
    const long session = OpenJobs(L"TwoUp", L"None");
    auto* panel = new JPGroupControls(session, &Frame(), KeyValue(L"FPLayout", L"Layout"), 0);
    panel->SetSize(Frame().GetClientSize());
    panel->AddGroupControls();
    JPUIBooklet* booklet = nullptr;
    // The panel creates sub-groups of several kinds from the model; the cast picks the booklet one
    // by its type, not by its position.
    for (JPUIContainer* subGroup : panel->GetSubGroups()) {
        if (auto* found = dynamic_cast<JPUIBooklet*>(subGroup))
            booklet = found;
    }
    ASSERT_NE(booklet, nullptr);
    // Here the booklet control is also the first control, so both exceptions to the disabling fall
    // on the same one.
    EXPECT_EQ(booklet->GetUI(0, false), booklet->GetUIBaseFromKeyword(Booklet));
    booklet->EnableUIs(true);
    EXPECT_FALSE(Control(booklet, FrontCover)->IsEnabled());
}
