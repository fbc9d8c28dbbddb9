// The print-range control: typed page lists checked and stored as the key's value, record and
// sheet ranges written into the print-range options as the selected jobs require, the rows the
// jobs allow, validation when the focus leaves a list, and a refused print-range write.
#include "RangeControls.h"

#include "JPUINUp.h"
#include "JPUIPageRange.h"
#include "ModalTesting.h"
#include "UserInput.h"

#include "CNComboBox.h"

#include "QnModelResult.h"

#include <wx/button.h>
#include <wx/radiobut.h>

namespace {

// The page list is kept under the first key, record and sheet ranges under the four others. There
// the units keys name what is counted, such as Records, Sheets or None, and the range keys hold
// the list as text.
const wchar_t* const RangeKey = L"*QnPageRange";
const wchar_t* const InputUnits = L"*QnInpPrintUnits";
const wchar_t* const OutputUnits = L"*QnOutPrintUnits";
const wchar_t* const InputRange = L"*QnInpPrintRange";
const wchar_t* const OutputRange = L"*QnOutPrintRange";
using Row = JPUIPageRange::Row;
// Compared whole with the shown message in two tests, so a change of the control's wording has to
// be made here too.
const wxString InvalidRange =
    "The print range is not valid. Enter print range separated by commas. (e.g. 1,4,5-20)";

// The tests drive the control through its radio buttons and lists and read the model back, or set
// the model and read the control. Both directions are covered: what a click or typed text stores,
// and what stored options show.
class PageRangeControl : public RangeControlTest
{
protected:
    // The control as the window shows it: its rows enabled as the jobs allow.
    JPUIPageRange* AddRange()
    {
        auto* control = Add<JPUIPageRange>(RangeKey, 259);
        control->UpdateUIFromControl();
        return control;
    }
    // The four print-range options, in the order the control writes them.
    std::vector<CStdStr<wchar_t>> PrintRange() const
    {
        // Units come before ranges and input before output. The tests compare by position, so for
        // sheets 3-9 the result reads None, Sheets, empty, 3-9.
        return {Current(InputUnits), Current(OutputUnits), Current(InputRange),
                Current(OutputRange)};
    }
    static std::vector<bool> Checked(const JPUIPageRange& control)
    {
        // Three flags in row order: pages, records, sheets. With all of them false, one of the
        // fixed options such as "Even pages" is shown instead of a row.
        return {control.IsRangeSelected(JPUIPageRange::PagesRow),
                control.IsRangeSelected(JPUIPageRange::RecordsRow),
                control.IsRangeSelected(JPUIPageRange::SheetsRow)};
    }
    static std::vector<bool> TextsEnabled(const JPUIPageRange& control)
    {
        std::vector<bool> enabled;
        for (Row row :
             {JPUIPageRange::PagesRow, JPUIPageRange::RecordsRow, JPUIPageRange::SheetsRow})
            enabled.push_back(control.GetRangeTextCtrl(row)->IsThisEnabled());
        return enabled;
    }
    static wxString Shown(const JPUIPageRange& control)
    {
        wxString text;
        control.GetUISelection(text);
        return text;
    }
    // A session whose one job prints one page per sheet, not imposed by the server.
    JPUIPageRange* OpenPlainJob(const ServerFeatures& features = {})
    {
        Open(1, 1, features);
        return AddRange();
    }
    // The jobs' kinds changed: the control follows as after a change of the selection.
    static void Refresh(JPUIPageRange* control) { control->UpdateUIFromControl(); }
};

} // namespace

TEST_F(PageRangeControl, StoresAValidPageListAsTheKeysValueAndRefusesOthers)
{
    JPUIPageRange* control = OpenPlainJob();
    EXPECT_EQ(control->GetUIType(), 16);
    EXPECT_EQ(Shown(*control), "All pages");
    EXPECT_EQ(TextsEnabled(*control), (std::vector<bool>{false, false, false}));

    // Choosing the row alone stores nothing: with an empty list the key keeps All, but the row
    // stays checked and its list opens for typing.
    Click(control->GetRangeRadioButton(JPUIPageRange::PagesRow));
    EXPECT_EQ(Checked(*control), (std::vector<bool>{true, false, false}))
        << "an empty row stays chosen";
    EXPECT_EQ(Current(RangeKey), L"All");
    wxTextCtrl* pages = control->GetRangeTextCtrl(JPUIPageRange::PagesRow);
    EXPECT_TRUE(pages->IsThisEnabled());

    Type(pages, "1,4,5-20");
    EXPECT_EQ(Current(RangeKey), L"1,4,5-20");
    // A page list belongs to the page key alone, so the four print-range options are still empty
    // after it.
    EXPECT_EQ(PrintRange(), (std::vector<CStdStr<wchar_t>>{L"", L"", L"", L""}));
    wxControl* failing = nullptr;
    {
        GTestModalHook noDialog;
        EXPECT_TRUE(control->ValidateSetting(&failing));
    }

    // The texts fail in different ways: 3 falls back behind 1-5, 5-2 runs downwards, 0 is no page,
    // 2,,4 has an empty entry, and the last is empty altogether although its row is chosen.
    for (const char* invalid : {"1-5,3", "5-2", "0", "2,,4", ""}) {
        SCOPED_TRACE(invalid);
        Type(pages, invalid);
        ShownMessage shown;
        bool valid = true;
        wxTEST_DIALOG(valid = control->ValidateSetting(&failing), ExpectMessage(shown));
        EXPECT_FALSE(valid);
        EXPECT_EQ(shown.message, InvalidRange);
        EXPECT_EQ(shown.caption, "Error");
        EXPECT_EQ(shown.style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
        EXPECT_EQ(failing, pages);
        EXPECT_EQ(pages->GetValue(), invalid) << "the list stays as typed";
        EXPECT_FALSE(control->GetDialogOn());
    }
}

TEST_F(PageRangeControl, WritesRecordsIntoTheInputKeysOnlyForImposedJobs)
{
    struct Case
    {
        bool imposed;
        std::vector<CStdStr<wchar_t>> printRange;
    };
    const Case cases[] = {
        {true, {L"Records", L"None", L"2-4", L""}},
        {false, {L"None", L"Records", L"", L"2-4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imposed);
        JPUIPageRange* control = OpenPlainJob(RecordsAndSheets());
        // OpenPlainJob has already shown the control for an ordinary job, so flags changed
        // afterwards take effect at the next Refresh.
        Job(0).m_bVDP = true;
        Job(0).m_bImposed = c.imposed;
        Refresh(control);
        ASSERT_TRUE(control->IsRangeEnabled(JPUIPageRange::RecordsRow));
        EXPECT_EQ(control->IsPagesEnabled(), false);
        EXPECT_EQ(control->IsSheetsEnabled(), c.imposed);

        Click(control->GetRangeRadioButton(JPUIPageRange::RecordsRow));
        Type(control->GetRangeTextCtrl(JPUIPageRange::RecordsRow), "2-4");
        // The same typed 2-4 lands in the input pair for the imposed job (Records, None, 2-4,
        // empty) and in the output pair otherwise (None, Records, empty, 2-4).
        EXPECT_EQ(PrintRange(), c.printRange);
        // A record range and a page list do not stand side by side: storing the record range turns
        // the page key into an unknown setting.
        EXPECT_TRUE(IsUnknownSetting(Current(RangeKey)));
        EXPECT_EQ(Checked(*control), (std::vector<bool>{false, true, false}));
    }

    // Sheets are counted on the output side even for the imposed job, whose records went to the
    // input keys above.
    JPUIPageRange* control = OpenPlainJob(RecordsAndSheets());
    Job(0).m_bImposed = true;
    Refresh(control);
    Click(control->GetRangeRadioButton(JPUIPageRange::SheetsRow));
    Type(control->GetRangeTextCtrl(JPUIPageRange::SheetsRow), "3-9");
    EXPECT_EQ(PrintRange(), (std::vector<CStdStr<wchar_t>>{L"None", L"Sheets", L"", L"3-9"}));
    EXPECT_TRUE(IsUnknownSetting(Current(RangeKey)));
}

TEST_F(PageRangeControl, ShowsTheSheetOrRecordRangeTheJobsHave)
{
    struct Case
    {
        const char* what;
        bool vdp, imposed;
        std::vector<CStdStr<wchar_t>> printRange; // input units, output units, ranges
        std::vector<bool> checked;
        const char* shown;
    };
    // Empty ranges are treated differently: an imposed job with Sheets units and no list still
    // checks the sheets row, while a VDP job with Records units and no list falls back to the page
    // key. With neither flag, even a filled 2-3 is ignored.
    const Case cases[] = {
        {"imposed, an empty sheet range",
         false,
         true,
         {L"None", L"Sheets", L"", L""},
         {false, false, true},
         ""},
        {"imposed, records of the input",
         false,
         true,
         {L"Records", L"None", L"5-6", L""},
         {false, true, false},
         "5-6"},
        {"VDP, records of the output",
         true,
         false,
         {L"None", L"Records", L"", L"3-9"},
         {false, true, false},
         "3-9"},
        {"VDP, an empty record range shows the key",
         true,
         false,
         {L"None", L"Records", L"", L""},
         {false, false, false},
         "Even pages"},
        {"neither: the key",
         false,
         false,
         {L"None", L"Sheets", L"", L"2-3"},
         {false, false, false},
         "Even pages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JPUIPageRange* control = OpenPlainJob(RecordsAndSheets());
        Job(0).m_bVDP = c.vdp;
        Job(0).m_bImposed = c.imposed;
        // Even marks the fallback: the cases expect "Even pages" exactly where the control shows
        // the page key instead of a range.
        Set(RangeKey, L"Even");
        Set(InputUnits, c.printRange[0]);
        Set(OutputUnits, c.printRange[1]);
        Set(InputRange, c.printRange[2]);
        Set(OutputRange, c.printRange[3]);
        EXPECT_TRUE(control->UpdateUIFromControl());
        EXPECT_EQ(Checked(*control), c.checked);
        EXPECT_EQ(Shown(*control), c.shown);
    }
}

TEST_F(PageRangeControl, TheJobSummaryShowsARecordOrSheetRangeBeforeTheKeysName)
{
    const long session = Open(1, 1, RecordsAndSheets());
    Set(RangeKey, L"Even");
    CStdStr<wchar_t> text;
    JPUIPageRange::GetJobPageRangeUISetting(session, 0, RangeKey, text);
    EXPECT_EQ(text, L"Even pages");
    // Only the range is set, not its units, and no control exists: the summary reads the session's
    // model, and a filled output range is enough to replace the option's name.
    Set(OutputRange, L"3-9");
    JPUIPageRange::GetJobPageRangeUISetting(session, 0, RangeKey, text);
    EXPECT_EQ(text, L"3-9");
}

TEST_F(PageRangeControl, NoSelectedJobsCountAsImposed)
{
    JPUIPageRange* control = OpenPlainJob();
    EXPECT_TRUE(control->IsPagesEnabled());
    EXPECT_FALSE(control->IsSheetsEnabled());
    EXPECT_FALSE(control->GetRangeRadioButton(JPUIPageRange::RecordsRow)->IsShown())
        << "the server offers no record ranges";

    SelectJobs({});
    Refresh(control);
    EXPECT_TRUE(control->IsImposeJob());
    EXPECT_FALSE(control->IsPagesEnabled());
    EXPECT_TRUE(control->IsSheetsEnabled());

    SelectJobs({0});
    // No job flag is touched here; the model's setting alone makes the control treat the job as
    // imposed.
    Set(L"*QnNUpOption", L"2ULH");
    Refresh(control);
    EXPECT_TRUE(control->IsSheetsEnabled()) << "two pages per sheet impose the job";
}

TEST_F(PageRangeControl, LeavingAListValidatesItUnlessForCancelOrItsOwnButtons)
{
    JPUIPageRange* control = OpenPlainJob();
    auto* cancel = new wxButton(&Frame(), wxID_CANCEL, "Cancel");
    auto* elsewhere = new wxButton(&Frame(), wxID_ANY, "Elsewhere");
    Click(control->GetRangeRadioButton(JPUIPageRange::PagesRow));
    wxTextCtrl* pages = control->GetRangeTextCtrl(JPUIPageRange::PagesRow);
    // A descending range is needed here: with a valid list no focus change would show a message,
    // and the test could not tell the cases apart.
    Type(pages, "5-2");
    {
        GTestModalHook noDialog;
        LeaveFor(pages, cancel);
        LeaveFor(pages, control->GetOptionRadioButton(1));
    }
    ShownMessage shown;
    wxTEST_DIALOG(LeaveFor(pages, elsewhere), ExpectMessage(shown));
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.message, InvalidRange);
}

TEST_F(PageRangeControl, ChoosingAnOptionEmptiesAndDisablesTheLists)
{
    JPUIPageRange* control = OpenPlainJob(RecordsAndSheets());
    Click(control->GetRangeRadioButton(JPUIPageRange::PagesRow));
    Type(control->GetRangeTextCtrl(JPUIPageRange::PagesRow), "3-4");
    ASSERT_EQ(Current(RangeKey), L"3-4");

    // Option 2 is stored as Odd. The typed 3-4 has to vanish from the list as well, so that no
    // stale range stands beside the chosen option.
    Click(control->GetOptionRadioButton(2));
    EXPECT_EQ(Current(RangeKey), L"Odd");
    EXPECT_EQ(Shown(*control), "Odd pages");
    EXPECT_EQ(TextsEnabled(*control), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(control->GetRangeTextCtrl(JPUIPageRange::PagesRow)->GetValue(), "");
}

TEST_F(PageRangeControl, MorePagesPerSheetMoveThePageRangeToSheets)
{
    Open();
    JPUIPageRange* control = AddRange();
    auto* nUp = Add<JPUINUp>(L"*QnNUpOption", 257);
    Click(control->GetRangeRadioButton(JPUIPageRange::PagesRow));
    Type(control->GetRangeTextCtrl(JPUIPageRange::PagesRow), "1-5");

    // The choice is made in the other control, yet the range moves. Pages 1-5 become sheets 1-5
    // with the numbers unchanged, not recalculated for four pages per sheet, and the page key is
    // emptied.
    ASSERT_TRUE(ChooseItem(*nUp->GetComboBoxHandle(), "4"));
    EXPECT_EQ(PrintRange(), (std::vector<CStdStr<wchar_t>>{L"None", L"Sheets", L"", L"1-5"}));
    EXPECT_EQ(Current(RangeKey), L"");
    EXPECT_EQ(Checked(*control), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Shown(*control), "1-5");
}

TEST_F(PageRangeControl, ARefusedPrintRangeWriteLeavesEveryOptionAsItWas)
{
    JPUIPageRange* control = OpenPlainJob();
    Job(0).m_bImposed = true;
    Set(InputUnits, L"Records");
    Set(InputRange, L"7-8");
    // A model without the output range refuses it, after the units and the input range.
    ASSERT_EQ(Model().RemoveControl(OutputRange), kModelResultOk);
    Refresh(control);
    const std::vector<CStdStr<wchar_t>> before = {Current(InputUnits), Current(OutputUnits),
                                                  Current(InputRange)};
    const auto now = [this] {
        return std::vector<CStdStr<wchar_t>>{Current(InputUnits), Current(OutputUnits),
                                             Current(InputRange)};
    };

    // SetControlFromUI is called directly here, so its result code can be checked. Sheets 2-3
    // would store None, Sheets and an empty input range before the output range fails; those three
    // must go back to what they were, Records and 7-8 included.
    control->SetRangeSelection(JPUIPageRange::SheetsRow, "2-3");
    EXPECT_EQ(control->SetControlFromUI(), kModelResultFailed);
    EXPECT_EQ(now(), before);
    EXPECT_EQ(Current(RangeKey), L"All");

    // Through the container: the refusal shows the model's values again.
    Click(control->GetRangeRadioButton(JPUIPageRange::SheetsRow));
    EXPECT_EQ(now(), before);
    EXPECT_EQ(Current(RangeKey), L"All");
    EXPECT_FALSE(control->IsRangeSelected(JPUIPageRange::SheetsRow));
}
