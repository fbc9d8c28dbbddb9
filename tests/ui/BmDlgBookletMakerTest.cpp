// The booklet maker wizard run modally: the page walk with its buttons and progress list, the
// notebook pages' buttons and the remembered page and place, OK's defaults, Cancel's restore,
// a failed construction, and pictures of its pages.
#include "BookletDialogs.h"
#include "Screenshot.h"
#include "StringTables.h"

#include "BmTypeGroupControl.h"
#include "BmUIAdvanced.h"
#include "JPUIBMRadios.h"

#include "JPUIConfig.h"
#include "QnUnknownSetting.h"

#include <wx/modalhook.h>
#include <wx/notebook.h>

namespace {

// Counts the dialogs that would be shown and answers each with Cancel.
class CountShown : public wxModalDialogHook
{
public:
    CountShown() { Register(); }
    ~CountShown() override { Unregister(); }
    int m_shown = 0;

protected:
    // When Enter returns anything but wxID_NONE, wxWidgets does not show the dialog and ShowModal
    // returns that value.
    int Enter(wxDialog*) override
    {
        ++m_shown;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

} // namespace

// Tests open the frame and its jobs with OpenDialogs, build the wizard on them and hand RunModal
// the user's actions, which end with a button that closes the dialog.
class BookletMakerTest : public BookletDialogTest
{
protected:
    // The pages Next shows from the type page until Finish shows, then the pages Back shows
    // down to the type page; ends with Cancel.
    struct Walk
    {
        std::vector<int> forward;
        std::vector<int> backward;
        std::vector<long> steps; // the progress list's current step on each page forward
    };
    // The actions run while the dialog is up and record the start page before the first press, so
    // both page lists include their end pages, and steps pairs with forward entry by entry.
    Walk WalkPages(const std::vector<KeyValue>& settings)
    {
        OpenDialogs(settings);
        Walk walk;
        BmDlgBookletMaker dialog(Id(), &Frame());
        RunModal(dialog, [&] {
            walk.forward.push_back(ShownPage(dialog));
            walk.steps.push_back(dialog.GetProgressList()->GetUISelection());
            // Page 6 is the summary. The limit of 10 ends a walk that never gets there, so that it
            // shows up as a wrong list instead of a hang.
            while (ShownPage(dialog) != 6 && walk.forward.size() < 10) {
                Press(dialog, dialog.GetNextButton());
                walk.forward.push_back(ShownPage(dialog));
                walk.steps.push_back(dialog.GetProgressList()->GetUISelection());
            }
            walk.backward.push_back(ShownPage(dialog));
            while (ShownPage(dialog) != 0 && walk.backward.size() < 10) {
                Press(dialog, dialog.GetBackButton());
                walk.backward.push_back(ShownPage(dialog));
            }
            ClickButton(dialog, wxID_CANCEL);
        });
        return walk;
    }
};

TEST_F(BookletMakerTest, PagesFollowTheTypeAndTheCover)
{
    struct Case
    {
        const char* name;
        std::vector<KeyValue> settings;
        std::vector<int> forward;
        std::vector<long> steps;
    };
    // The steps group the pages: 0 and 1 are step 0, 2 is step 1, 3 is step 2, 4 and 5 are step 3,
    // and 6 is step 4. The nested saddle type skips page 1 and the cover pages 4 and 5, so its
    // steps go from 2 straight to 4.
    const Case cases[] = {
        {"nested saddle", {{Booklet, L"NestSaddleL"}}, {0, 2, 3, 6}, {0, 1, 2, 4}},
        {"saddle, cover off", {{Booklet, L"TwoUp"}}, {0, 1, 2, 3, 6}, {0, 0, 1, 2, 4}},
        {"saddle, cover on",
         {{Booklet, L"TwoUp"}, {CoverOn, L"True"}},
         {0, 1, 2, 3, 4, 5, 6},
         {0, 0, 1, 2, 3, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Walk walk = WalkPages(c.settings);
        EXPECT_EQ(walk.forward, c.forward);
        EXPECT_EQ(walk.steps, c.steps);
        EXPECT_EQ(walk.backward, std::vector<int>(c.forward.rbegin(), c.forward.rend()));
    }
}

TEST_F(BookletMakerTest, FinishOnTheSummaryClosesAsOK)
{
    OpenDialogs({{Booklet, L"NestSaddleL"}});
    BmDlgBookletMaker dialog(Id(), &Frame());
    // Both flags start at the opposite of the expected value, so the checks fail if the actions
    // never run.
    bool backOnFirst = true;
    bool backOnSecond = false;
    wxString labelBefore;
    wxString labelOnSummary;
    const int result = RunModal(dialog, [&] {
        backOnFirst = dialog.GetBackButton()->IsEnabled();
        labelBefore = Label(dialog.GetNextButton());
        // This type's walk is 0, 2, 3, 6, so three presses reach the summary and the fourth is
        // Finish.
        Press(dialog, dialog.GetNextButton());
        backOnSecond = dialog.GetBackButton()->IsEnabled();
        Press(dialog, dialog.GetNextButton());
        Press(dialog, dialog.GetNextButton());
        labelOnSummary = Label(dialog.GetNextButton());
        Press(dialog, dialog.GetNextButton()); // Finish
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_FALSE(backOnFirst) << "Back on the type page";
    EXPECT_TRUE(backOnSecond);
    EXPECT_EQ(labelBefore, "Next >");
    EXPECT_EQ(labelOnSummary, "Finish");
    EXPECT_EQ(Current(Booklet), L"NestSaddleL");
}

TEST_F(BookletMakerTest, EachNotebookPageShowsItsOwnButtons)
{
    OpenDialogs({{Booklet, L"TwoUp"}});
    BmDlgBookletMaker dialog(Id(), &Frame());
    struct Shown
    {
        bool ok;
        bool back;
        bool next;
        bool cancel;
    };
    Shown basic{};
    Shown advanced{};
    const auto shown = [&dialog] {
        return Shown{dialog.GetOKItem()->IsShown(), dialog.GetBackButton()->IsShown(),
                     dialog.GetNextButton()->IsShown(), dialog.FindWindow(wxID_CANCEL)->IsShown()};
    };
    RunModal(dialog, [&] {
        basic = shown();
        // SetSelection sends the page-change events, as a click on the tab does, so the dialog
        // learns of the change; ChangeSelection would send none.
        dialog.GetNotebook()->SetSelection(1);
        advanced = shown();
        ClickButton(dialog, wxID_CANCEL);
    });
    EXPECT_FALSE(basic.ok);
    EXPECT_TRUE(basic.back && basic.next && basic.cancel);
    EXPECT_TRUE(advanced.ok && advanced.cancel);
    EXPECT_FALSE(advanced.back || advanced.next);
}

TEST_F(BookletMakerTest, ReopensOnTheNotebookPageAndPlaceItEndedWith)
{
    OpenDialogs({{Booklet, L"TwoUp"}});
    const wxPoint place(123, 77);
    {
        BmDlgBookletMaker dialog(Id(), &Frame());
        EXPECT_EQ(dialog.GetNotebook()->GetSelection(), 0) << "first opening";
        RunModal(dialog, [&] {
            dialog.GetNotebook()->SetSelection(1);
            dialog.Move(place);
            // Cancel has to keep the page and place too, as they belong to the configuration and
            // not to the job settings it restores.
            ClickButton(dialog, wxID_CANCEL);
        });
    }
    EXPECT_EQ(Config().m_nBMStartPage, 1);
    EXPECT_EQ(wxPoint(Config().m_nBMDlgX, Config().m_nBMDlgY), place);
    // Built after the first dialog is gone and never shown, so the page, place and buttons must
    // already be right after construction.
    BmDlgBookletMaker again(Id(), &Frame());
    EXPECT_EQ(again.GetNotebook()->GetSelection(), 1);
    EXPECT_EQ(again.GetPosition(), place);
    EXPECT_TRUE(again.GetOKItem()->IsShown());
    EXPECT_FALSE(again.GetNextButton()->IsShown()) << "the Advanced page's buttons at once";
}

TEST_F(BookletMakerTest, OKFillsUnknownPaperSizeAndCoverTrayFromEachJob)
{
    OpenDialogs({{Booklet, L"TwoUp"}}, /*jobs=*/2);
    SetDocumentSizes({L"A4", L"Tabloid"});
    SetJobs(L"*PageSize", {L"Letter", L"A4"});
    // The cover trays set next are the reverse of these slots, so a final Tray2, Tray1 shows that
    // each job's own input slot was copied.
    SetJobs(L"*InputSlot", {L"Tray2", L"Tray1"});
    SetJobs(L"*QnBookCoverTray", {L"Tray1", L"Tray2"});
    // Jobs with different values leave the model without one current value; this unknown state is
    // what makes OK fill the keys in.
    ASSERT_TRUE(IsUnknownSetting(Current(L"*PageSize")));
    ASSERT_TRUE(IsUnknownSetting(Current(L"*QnBookCoverTray")));
    BmDlgBookletMaker dialog(Id(), &Frame());
    EXPECT_EQ(RunModal(dialog, [&] { ClickButton(dialog, wxID_OK); }), wxID_OK);
    EXPECT_EQ(JobValues(L"*PageSize", 2), (std::vector<std::wstring>{L"A4", L"Tabloid"}));
    EXPECT_EQ(JobValues(L"*QnBookCoverTray", 2), (std::vector<std::wstring>{L"Tray2", L"Tray1"}));
}

// The driver scope's booklet paper size is "*QnPrintSize": only its unknown value fills the
// jobs' "*PageSize".
TEST_F(BookletMakerTest, OKTestsThePrintSizeButFillsThePageSize)
{
    struct Case
    {
        const char* name;
        std::vector<std::wstring> printSizes;
        std::vector<std::wstring> pageSizes;
    };
    // With Letter and A4 the print size is unknown, so OK writes the document sizes to the page
    // sizes. With A4 for both it is known, and the page sizes stay at Letter although the
    // documents differ.
    const Case cases[] = {
        {"print size unknown", {L"Letter", L"A4"}, {L"A4", L"Tabloid"}},
        {"print size shared", {L"A4", L"A4"}, {L"Letter", L"Letter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDialogs({{Booklet, L"TwoUp"}}, /*jobs=*/2, L"Driver");
        ASSERT_EQ(Model().GetBookletMakerPaperSizeKey(), L"*QnPrintSize");
        SetDocumentSizes({L"A4", L"Tabloid"});
        SetJobs(L"*QnPrintSize", c.printSizes);
        BmDlgBookletMaker dialog(Id(), &Frame());
        EXPECT_EQ(RunModal(dialog, [&] { ClickButton(dialog, wxID_OK); }), wxID_OK);
        EXPECT_EQ(JobValues(L"*PageSize", 2), c.pageSizes);
        EXPECT_EQ(JobValues(L"*QnPrintSize", 2), c.printSizes);
    }
}

TEST_F(BookletMakerTest, OKResetsCoverSizeAndSpineContentUnlessPerfectWithCover)
{
    struct Case
    {
        const wchar_t* type;
        const wchar_t* spineContent;
    };
    // Of these types, the perfect-bound one with a cover keeps both values. PerfectTop shows that
    // perfect binding alone is not enough.
    const Case cases[] = {{L"TwoUp", L"Blank"}, {L"PerfectTop", L"Blank"},
                          {L"WrapCoverBookL", L"DocPage"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.type)));
        OpenDialogs({{Booklet, c.type}, {L"*QnBookSpineContentType", L"DocPage"}});
        CStdStr<wchar_t> coverSizeDefault;
        // Read before the size is overwritten below, and taken from the PPD so that the test does
        // not depend on a particular default.
        Model().GetControlPPDDefault(L"*QnBookCoverSize", coverSizeDefault);
        Set(L"*QnBookCoverSize", L"1000 800");
        BmDlgBookletMaker dialog(Id(), &Frame());
        EXPECT_EQ(RunModal(dialog, [&] { ClickButton(dialog, wxID_OK); }), wxID_OK);
        EXPECT_EQ(Current(L"*QnBookSpineContentType"), c.spineContent);
        // An expected "Blank" also marks the types whose cover size is reset. For the type that
        // keeps its size, the check is just that it differs from the default.
        if (std::wstring(c.spineContent) == L"Blank")
            EXPECT_EQ(Current(L"*QnBookCoverSize"), coverSizeDefault);
        else
            EXPECT_NE(Current(L"*QnBookCoverSize"), coverSizeDefault);
    }
}

TEST_F(BookletMakerTest, CancelRestoresEveryBackedUpKeyOfEveryJob)
{
    OpenDialogs({}, /*jobs=*/2);
    // The two jobs differ in each of the three keys, so Cancel has to put back each job's own
    // value; one value written to both would fail.
    SetJobs(Booklet, {L"TwoUp", L"PerfectTop"});
    SetJobs(L"*PageSize", {L"Letter", L"A4"});
    SetJobs(L"*QnBookletReduce", {L"False", L"True"});
    const std::vector<std::wstring> types = JobValues(Booklet, 2);
    BmDlgBookletMaker dialog(Id(), &Frame());
    std::wstring typeWhileOpen;
    std::wstring sizeWhileOpen;
    std::wstring reduceWhileOpen;
    const int result = RunModal(dialog, [&] {
        auto* typePage = static_cast<BmTypeGroupControl*>(dialog.GetWizardPages()[0]);
        typePage->SetUISelection(3); // nested saddle, left
        Press(dialog, dialog.GetNextButton());
        Choose(static_cast<BmGroupControlBase*>(dialog.GetWizardPages()[2]), L"*PageSize",
               "Tabloid");
        dialog.GetNotebook()->SetSelection(1);
        TickItem(dialog.GetAdvancedPage(), L"*QnBookletReduce", true);
        // Each value is read from a job where the wizard's choice differs from the start: job 1
        // had PerfectTop, and job 0 had Letter and False. Job 1's reduction was True already and
        // would show nothing.
        typeWhileOpen = JobValue(1, Booklet);
        sizeWhileOpen = JobValue(0, L"*PageSize");
        reduceWhileOpen = JobValue(0, L"*QnBookletReduce");
        ClickButton(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(typeWhileOpen, L"NestSaddleL") << "the wizard writes at once";
    EXPECT_EQ(sizeWhileOpen, L"Tabloid");
    EXPECT_EQ(reduceWhileOpen, L"True");
    EXPECT_EQ(JobValues(Booklet, 2), types);
    EXPECT_EQ(JobValues(L"*PageSize", 2), (std::vector<std::wstring>{L"Letter", L"A4"}));
    EXPECT_EQ(JobValues(L"*QnBookletReduce", 2), (std::vector<std::wstring>{L"False", L"True"}));
}

TEST_F(BookletMakerTest, OtherBookletOptionsAreDisabledWhileOpenAndEnabledAfter)
{
    OpenDialogs({{Booklet, L"TwoUp"}});
    BmDlgBookletMaker dialog(Id(), &Frame());
    bool disabledWhileOpen = true;
    RunModal(dialog, [&] {
        for (const wchar_t* option : {L"False", L"Speed", L"Double"})
            disabledWhileOpen = disabledWhileOpen && !IsOptionEnabled(Booklet, option);
        ClickButton(dialog, wxID_CANCEL);
    });
    EXPECT_TRUE(disabledWhileOpen);
    // The dialog object still exists here, so it is the end of the modal run and not its
    // destruction that enables them.
    for (const wchar_t* option : {L"False", L"Speed", L"Double"})
        EXPECT_TRUE(IsOptionEnabled(Booklet, option)) << wxString(option);
}

TEST_F(BookletMakerTest, AFailedAdvancedPageAnswersCancelWithoutShowing)
{
    OpenDialogs({{L"*MediaType", L"Gloss"}});
    // Queued before the dialog is built, as the conflict already comes up during construction.
    m_dialogs.Then(ScriptedConstraintDialogs::Cancel); // "TwoUp" is refused
    BmDlgBookletMaker dialog(Id(), &Frame());
    ASSERT_TRUE(dialog.IsFailed());
    // A failed construction still leaves the options disabled, so ShowModal has to enable them
    // although it shows nothing.
    EXPECT_FALSE(IsOptionEnabled(Booklet, L"Speed")) << "disabled by the construction";
    CountShown hook;
    // The hook would answer Cancel too, so the return value alone proves little; the zero count
    // shows that the dialog never got as far as being shown.
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(hook.m_shown, 0);
    for (const wchar_t* option : {L"False", L"Speed", L"Double"})
        EXPECT_TRUE(IsOptionEnabled(Booklet, option)) << wxString(option);
    EXPECT_EQ(dialog.GetBackButton(), nullptr) << "no buttons are made";
}

TEST_F(BookletMakerTest, DeletingAnUnshownDialogStillEnablesTheOptions)
{
    OpenDialogs({{Booklet, L"TwoUp"}});
    {
        BmDlgBookletMaker dialog(Id(), &Frame());
        EXPECT_FALSE(IsOptionEnabled(Booklet, L"Double"));
    }
    // No modal run took place to enable the options, so the destructor has to do it.
    EXPECT_TRUE(IsOptionEnabled(Booklet, L"Double"));
}

// The step list, at its place on the basic page, ends left of the wizard's pages in every
// language (the current step in bold: Russian's "Выравнивание страниц" is the widest).
TEST_F(BookletMakerTest, TheStepListEndsLeftOfThePages)
{
    for (const ScreenshotLanguage& language : ShippedLanguages) {
        SCOPED_TRACE(language.name);
        // In place before the frame and dialog are built, so that their texts are made in this
        // language.
        ScopedStringTable table(language.language, TableSource::Shipped);
        OpenDialogs({{Booklet, L"TwoUp"}});
        BmDlgBookletMaker dialog(Id(), &Frame());
        RunModal(dialog, [&] {
            const wxWindow* list = dialog.GetProgressList();
            int pages = 0;
            for (const wxWindow* page : dialog.GetWizardPages()) {
                // Positions are relative to the parent, so a page can be compared with the list
                // only if both have the same one. Null entries and hidden pages are passed over.
                if (page == nullptr || !page->IsShown() || page->GetParent() != list->GetParent())
                    continue;
                ++pages;
                // GetRight is the last pixel column inside the list, so a page may start at the
                // very next one.
                EXPECT_LT(list->GetRect().GetRight(), page->GetPosition().x) << page->GetName();
            }
            // Without a compared page the loop would pass while checking nothing.
            EXPECT_GT(pages, 0);
            ClickButton(dialog, wxID_CANCEL);
        });
    }
}

TEST_F(BookletMakerTest, Screenshots)
{
    // With the cover on, the walk takes in pages 0 to 6. Two presses lead past page 1 to the size
    // page, 2, and the loop's four more go through 3, 4 and 5 to the summary.
    OpenDialogs({{Booklet, L"TwoUp"}, {CoverOn, L"True"}});
    SetDocumentSizes({L"Letter"});
    BmDlgBookletMaker dialog(Id(), &Frame());
    RunModal(dialog, [&] {
        EXPECT_TRUE(SaveScreenshot(dialog, "booklet-maker-type-page"));
        Press(dialog, dialog.GetNextButton());
        Press(dialog, dialog.GetNextButton());
        EXPECT_TRUE(SaveScreenshot(dialog, "booklet-maker-size-page"));
        while (ShownPage(dialog) != 6)
            Press(dialog, dialog.GetNextButton());
        EXPECT_TRUE(SaveScreenshot(dialog, "booklet-maker-summary-page"));
        dialog.GetNotebook()->SetSelection(1);
        EXPECT_TRUE(SaveScreenshot(dialog, "booklet-maker-advanced-page"));
        ClickButton(dialog, wxID_CANCEL);
    });
}
