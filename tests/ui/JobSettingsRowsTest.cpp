// The feature panels' rows of a job in the printout, and the display names and value texts they
// share with the job views, over tests/fixtures/ui/printout.ppd.
#include "JobWindow.h"

#include "JPGroupPanel.h"
#include "PrintoutRows.h"

#include "JPUIUnitSize.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "QnModelResult.h"
#include "UIBase.h"

namespace {

using Text = CStdStr<wchar_t>;

// Two jobs: the first with its image shift in millimetres, the second in inches with markup in
// its note; the page size is left to the document.
std::vector<HostJob> TwoJobs()
{
    // Both jobs hold the same front offset, 7200, which is one inch: the first prints it as 25.40
    // and the second as 1.00. The second job leaves out the password, media type and slip colour,
    // so its rows show what stands there when nothing is set.
    return {{L"101",
             L"Annual report",
             {{L"QnJobPassword", L"secret"},
              {L"QnNotes1", L"Keep flat"},
              {L"QnMediaType", L"Gloss"},
              {L"QnSlipColour", L"Blue"},
              {L"QnImageUnit", L"Millimeters"},
              {L"QnImageFrontX", L"7200"}}},
            {L"102",
             L"Flyer",
             {{L"QnNotes1", L"Paper <A4> & co"},
              {L"QnImageUnit", L"Inches"},
              {L"QnImageFrontX", L"7200"}}}};
}

// "name value" of each row below the "Mixed Media" sub-header, up to the next panel.
std::vector<wxString> MixedMediaLines(const wxString& html)
{
    wxString rows = html.Mid(html.Find("Mixed Media</font>"));
    // Cuts at the row that opens the next group, told by its background colour. If no group
    // follows, everything to the end is kept.
    rows = rows.Left(rows.find("<tr bgcolor='#EAEAEA'>"));
    std::vector<wxString> lines;
    for (wxString line : wxSplit(rows, '\n')) {
        // Replace returns how many times it found the mark, so only lines with exactly one name
        // and value pair pass. It also turns the line into plain "name value", and the two
        // BeforeLast calls then drop the two closing tags: a row for pages 6 ends up as "Page
        // Range: 6".
        if (line.Replace("</strong> ", " ") == 1)
            lines.push_back(line.BeforeLast('<').BeforeLast('<'));
    }
    return lines;
}

// The container with the "Summary" group shown by a details panel.
class DetailsPanel : public JPGroupPanel
{
public:
    using JPGroupPanel::JPGroupPanel;
    // This answer makes the container treat the panel as its details panel, which it leaves out of
    // the printout.
    bool IsDetailsPanel() const override { return true; }
};

class ContainerWithDetails : public JPGroupContainer
{
public:
    using JPGroupContainer::JPGroupContainer;
    JPGroupPanelBase* CreateGroupPanel(wxWindow* parent, const KeyValue& group) override
    {
        // The group is matched by its value, not its key; the other groups get the panels the base
        // class makes.
        if (group.value == L"Summary")
            return new DetailsPanel(m_nSession, parent, group);
        return JPGroupContainer::CreateGroupPanel(parent, group);
    }
};

class JobSettingsRows : public JobWindowTest
{
protected:
    JPFrame& Open()
    {
        Begin(TwoJobs(), L"KRD", UIFixture("printout.ppd"));
        return Build(1);
    }
    static wxString Rows(JPFrame& frame, int32_t job)
    {
        wxString html;
        frame.GetGroupContainer()->BuildHTML(html, job);
        return html;
    }
    // The rows a job of the fixture prints, but for its notes and image shift.
    static wxString Expected(const wxString& password, const wxString& notes,
                             const wxString& mediaType, const wxString& slip, const wxString& unit,
                             const wxString& frontX)
    {
        // Builds the text with the same row helpers the panels use, so a comparison checks which
        // rows appear, in what order and with what values, but not the markup itself. The first
        // flag of an option is true for rows under a sub-header.
        wxString html;
        PrintoutRows::AppendGroup(html, "Basic");
        PrintoutRows::AppendGroup(html, "Job Info");
        PrintoutRows::AppendOption(html, "Copies:", "1", false, false);
        PrintoutRows::AppendOption(html, "Job Password:", password, false, false);
        PrintoutRows::AppendOption(html, "Notes:", notes, false, false);
        PrintoutRows::AppendOption(html, "Slip: Colour", slip, false, false);
        PrintoutRows::AppendGroup(html, "Media");
        PrintoutRows::AppendOption(html, "Page Size:", "Preserve Document Setting", false, true);
        PrintoutRows::AppendOption(html, "Media Type:", mediaType, false, false);
        PrintoutRows::AppendSubHeader(html, "Mixed Media");
        // These two rows are printed with empty values even though neither job defines any mixed
        // media.
        PrintoutRows::AppendOption(html, "Chapters:", "", true, false);
        PrintoutRows::AppendOption(html, "Define Each Chapter As A Separate Finishing Set:", "",
                                   true, false);
        PrintoutRows::AppendGroup(html, "Layout");
        PrintoutRows::AppendOption(html, "Scale:", "100", false, false);
        PrintoutRows::AppendOption(html, "Fit to Page:", "Off", false, false);
        PrintoutRows::AppendSubHeader(html, "Image Shift");
        PrintoutRows::AppendOption(html, "Unit:", unit, true, false);
        PrintoutRows::AppendOption(html, "Front X:", frontX, true, false);
        return html; // the details panel prints nothing
    }
};

TEST_F(JobSettingsRows, EachJobPrintsItsPanelsOptionsAndSubHeadersInPanelOrder)
{
    JPFrame& frame = Open();
    auto* frontX = dynamic_cast<JPUIUnitSize*>(PanelControl(frame, L"*QnImageFrontX"));
    ASSERT_NE(frontX, nullptr);
    // Fixes the control's own unit, so that the check after printing the job in inches can tell
    // whether printing changed it.
    frontX->m_displayUnit = L"MM";

    // The text already there must survive: BuildHTML appends to the string and doesn't replace it.
    wxString html = "kept";
    frame.GetGroupContainer()->BuildHTML(html, 0);
    // The six-letter password prints as eight asterisks, so neither its text nor its length shows.
    EXPECT_EQ(html.utf8_string(),
              ("kept" + Expected("********", "Keep flat", "Gloss", "Blue", "Millimeters", "25.40"))
                  .utf8_string());
    const wxString second = Rows(frame, 1);
    // A job without a password gets an empty value, not asterisks.
    EXPECT_EQ(second.utf8_string(),
              Expected("", "Paper <A4> & co", "Plain", "White", "Inches", "1.00").utf8_string())
        << "the offset in the job's own unit";
    EXPECT_NE(second.find("Notes:</strong> Paper &lt;A4&gt; &amp; co</font>"), wxString::npos);
    EXPECT_EQ(frontX->GetDisplayUnit(), L"MM") << "the control keeps its unit";

    // Only jobs 0 and 1 exist. An index past them still gives the panel headers, but no option
    // rows, and the mixed-media part says that none are defined.
    const wxString noJob = Rows(frame, 2);
    EXPECT_NE(noJob.find("Job Info"), wxString::npos) << "every panel keeps its header";
    EXPECT_EQ(noJob.find("Copies"), wxString::npos) << "no values without a job";
    wxString noneDefined;
    PrintoutRows::AppendSubHeader(noneDefined, "Mixed Media");
    PrintoutRows::AppendNoneDefined(noneDefined);
    EXPECT_NE(noJob.find(noneDefined), wxString::npos);
}

TEST_F(JobSettingsRows, DisplayTextsComeFromTheControlElseTheModel)
{
    JPFrame& frame = Open();
    JPGroupContainer& panels = *frame.GetGroupContainer();
    Text name;
    // The result is 0 when a control supplies the name. A key without a control gets its name from
    // the model, with a result that is not negative, and an unknown key gives a negative one.
    EXPECT_EQ(panels.GetControlUIName(L"*QnMediaType", name), 0);
    EXPECT_EQ(name, L"Media Type");
    EXPECT_GE(panels.GetControlUIName(L"*QuarnPrintTime", name), 0) << "no control";
    EXPECT_EQ(name, L"Schedule Printing");
    EXPECT_LT(panels.GetControlUIName(L"*QnNoSuchOption", name), 0);

    // The schedule value counts seconds since 1970 and is shown in local time, so the expected
    // text is made by the same conversion instead of being written out. The assertion keeps two
    // empty texts from passing as equal.
    const wxString moment = UIBase::ConvertDateTimeToLocalFormat("1700000000");
    ASSERT_FALSE(moment.empty());
    // The job index decides the unit: 7200 reads 25.40 for job 0 and 1.00 for job 1. Index -1
    // names no job and gives 25.40 here.
    const struct
    {
        const wchar_t* key;
        const wchar_t* value;
        int32_t job;
        wxString text;
    } cases[] = {
        {L"*QnMediaType", L"Gloss", 0, "Gloss"},        {L"*QnImageFrontX", L"7200", 0, "25.40"},
        {L"*QnImageFrontX", L"7200", 1, "1.00"},        {L"*QnImageFrontX", L"7200", -1, "25.40"},
        {L"*QnFitToPrint", L"True", 0, "On"},           {L"*QnScale", L"150", 0, "150"},
        {L"*QuarnPrintTime", L"1700000000", 0, moment},
    };
    for (const auto& c : cases) {
        // The old content makes a call that reports success without writing the text fail the
        // comparison.
        Text text = L"stale";
        EXPECT_EQ(panels.OptionKeyToDisplayStringUIFormat(c.key, c.value, text, c.job), 0) << c.key;
        EXPECT_EQ(wxString(text), c.text) << c.key << " of job " << c.job;
    }
    Text text;
    EXPECT_EQ(frame.OptionKeyToDisplayStringUIFormat(L"*QnNoSuchOption", L"x", text, 0),
              kModelResultFailed);
}

TEST_F(JobSettingsRows, MixedMediaItemsArePartedAndACustomSizeTakesItsCompanionAlong)
{
    JPFrame& frame = Open();
    QnMixedMediaInfo& feature = *Model().GetMixedMediaInfo();
    std::vector<KeyValue> properties;
    feature.GetSettings().GetInitSettings(MMSettingPageRange, properties);
    // Starts from the initial properties of a page range and changes only two of them.
    for (KeyValue& property : properties) {
        if (property.key == L"*PageSize")
            property.value = L"CustomPageSize0";
        else if (property.key == L"*QnMediaType")
            property.value = L"Gloss";
    }
    // Both entries are added from the same properties, so only their ranges, 3-4 and 6, tell them
    // apart in the printout.
    ASSERT_EQ(feature.AddPageSetting(MMSettingPageRange, properties, L"3-4", false), 0);
    ASSERT_EQ(feature.AddPageSetting(MMSettingPageRange, properties, L"6", false), 0);

    const wxString separator = "-----------------------------------------";
    // Ten lines: the two fixed rows, then four for each entry, its separator, range, size and
    // media type. The custom size prints as its measurements and unit in one row, not as the name
    // CustomPageSize0.
    const std::vector<wxString> expected = {"Chapters: ",
                                            "Define Each Chapter As A Separate Finishing Set: ",
                                            separator + " ",
                                            "Page Range: 3-4",
                                            "Page Size: 612.00 x 792.00 Point",
                                            "Media Type: Gloss",
                                            separator + " ",
                                            "Page Range: 6",
                                            "Page Size: 612.00 x 792.00 Point",
                                            "Media Type: Gloss"};
    EXPECT_EQ(MixedMediaLines(Rows(frame, 0)), expected)
        << "no separator before the first entry or the finishing subset";
}

TEST_F(JobSettingsRows, TheDetailsPanelIsNeverPrinted)
{
    JPFrame& frame = Open();
    // The second container needs a parent window apart from the frame's own panels; destroying it
    // at the end takes the panels built in it along.
    auto* parent = new wxPanel(&frame);
    ContainerWithDetails panels(m_id);
    panels.BuildGroupPanels(parent, JPUITypeKRD);
    // Without a details panel the check for "Summary" below would hold for the wrong reason.
    ASSERT_NE(panels.GetDetailsPanel(), nullptr);
    wxString html;
    panels.BuildHTML(html, 0);
    // Shows that the other panels did print, so the missing summary isn't just the result of an
    // empty text.
    EXPECT_NE(html.find("Job Info</strong>"), wxString::npos);
    EXPECT_EQ(html.find("Summary"), wxString::npos);
    parent->Destroy();
}

} // namespace
