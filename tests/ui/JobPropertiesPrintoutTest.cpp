// The window's printout rendered as the HTML printer would lay out its first page, and the
// desktop opener started for a file of the window.
#include "JobWindow.h"

#include "FileContents.h"
#include "JobManager.h"

#include "HtmlReportPrinter.h"
#include "ReportPrinter.h"
#include "Screenshot.h"

#include <wx/dcmemory.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmprint.h>
#include <wx/html/winpars.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// A letter page at 72 pixels an inch, with a footer band.
constexpr int PageWidth = 612;
constexpr int PageHeight = 792;
// The body gets what the footer band leaves, 792 - 40 = 752 pixels, and the footer is drawn from y
// = 752.
constexpr int FooterHeight = 40;

// Keeps what would be printed.
class CapturingPrinter : public ReportPrinter
{
public:
    // Reports success without printing. Each call replaces the texts of the one before, so a test
    // checks the count as well to know that they come from a single print.
    bool Print(const wxString& body, const wxString& footer) override
    {
        m_body = body;
        m_footer = footer;
        ++m_prints;
        return true;
    }
    wxString m_body;
    wxString m_footer;
    int m_prints = 0;
};

// The words the toolkit's HTML layout places inside the page width, in document order.
void CollectWords(const wxHtmlCell* cell, int width, std::vector<wxString>& words)
{
    // Walks the siblings in a loop and goes down by recursion. A cell with children adds no word
    // of its own; its children do.
    for (; cell != nullptr; cell = cell->GetNext()) {
        if (const wxHtmlCell* child = cell->GetFirstChild()) {
            CollectWords(child, width, words);
            continue;
        }
        const wxString text = cell->ConvertToText(nullptr).Trim();
        const wxPoint at = cell->GetAbsPos();
        // Only words lying wholly inside the width count: one at x = 600 that is 20 wide ends at
        // 620, past 612, and is dropped. The height isn't looked at, so words of later pages are
        // kept too.
        if (!text.empty() && cell->GetWidth() > 0 && at.x >= 0 && at.x + cell->GetWidth() <= width)
            words.push_back(text);
    }
}

std::vector<wxString> LaidOutWords(const wxString& html)
{
    wxBitmap bitmap(PageWidth, PageHeight);
    wxMemoryDC dc(bitmap);
    wxHtmlWinParser parser;
    parser.SetDC(&dc);
    parser.SetFonts(wxEmptyString, wxEmptyString, HtmlReportPrinter::FontSizes);
    // The caller owns the cell tree the parser returns. The words are copied out of it as strings,
    // so they outlive it.
    std::unique_ptr<wxHtmlContainerCell> root(
        static_cast<wxHtmlContainerCell*>(parser.Parse(html)));
    // Cells have no useful positions until the layout has run, so this comes before the words are
    // collected.
    root->Layout(PageWidth);
    std::vector<wxString> words;
    CollectWords(root.get(), PageWidth, words);
    return words;
}

// The first page as the HTML printer draws it: the body's first page and the footer below it.
wxImage RenderFirstPage(const wxString& body, wxString footer)
{
    wxBitmap bitmap(PageWidth, PageHeight);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxHtmlDCRenderer page;
    page.SetDC(&dc);
    page.SetFonts(wxEmptyString, wxEmptyString, HtmlReportPrinter::FontSizes);
    page.SetSize(PageWidth, PageHeight - FooterHeight);
    page.SetHtmlText(body);
    // Draws from the top down to the first page break; the rest of a longer body is left out.
    page.Render(0, 0, 0, page.FindNextPageBreak(0));
    // The renderer doesn't know the page placeholders, so they are filled in here, on the
    // function's own copy of the footer. Both become 1, however long the body is.
    footer.Replace("@PAGENUM@", "1");
    footer.Replace("@PAGESCNT@", "1");
    wxHtmlDCRenderer bottom;
    bottom.SetDC(&dc);
    bottom.SetFonts(wxEmptyString, wxEmptyString, HtmlReportPrinter::FontSizes);
    bottom.SetSize(PageWidth, FooterHeight);
    bottom.SetHtmlText(footer);
    bottom.Render(0, PageHeight - FooterHeight);
    // The bitmap must leave the device context before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

class JobPropertiesPrintout : public JobWindowTest
{
protected:
    CapturingPrinter& UsePrinter(JPFrame& frame)
    {
        auto printer = std::make_unique<CapturingPrinter>();
        // The frame takes ownership in the next step, which leaves `printer` empty, so the
        // reference is taken first. It holds only as long as the frame keeps this printer.
        CapturingPrinter& captured = *printer;
        frame.SetReportPrinter(std::move(printer));
        return captured;
    }
};

TEST_F(JobPropertiesPrintout, EveryJobsSectionShowsOnThePrintedPage)
{
    Begin({{L"101", L"Annual report", {}},
           {L"102", L"Flyer <A5> & co", {{L"num copies", L"3"}, {L"QnSlipColour", L"Blue"}}}});
    JPFrame& frame = Build(1);
    CapturingPrinter& printer = UsePrinter(frame);
    frame.OnBtnPrintProperties();
    ASSERT_EQ(printer.m_prints, 1);
    // The footer reaches the printer with its placeholders still in it, as the page numbers are
    // known only at layout.
    EXPECT_NE(printer.m_footer.find("@PAGENUM@"), wxString::npos);

    const std::vector<wxString> words = LaidOutWords(printer.m_body);
    std::vector<wxString> sections;
    // Pairs each label with the one word after it, so "Annual report" gives "Job: Annual". Writing
    // the bound as i + 1 keeps an empty list from wrapping around below zero.
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == "Job:" || words[i] == "Copies:" || words[i] == "Colour:")
            sections.push_back(words[i] + " " + words[i + 1]);
    }
    EXPECT_EQ(sections, (std::vector<wxString>{"Job: Annual", "Copies: 1", "Colour: White",
                                               "Job: Flyer", "Copies: 3", "Colour: Blue"}));
    EXPECT_NE(std::find(words.begin(), words.end(), "<A5>"), words.end())
        << "the escaped name shows as written";

    const wxImage page = RenderFirstPage(printer.m_body, printer.m_footer);
    EXPECT_TRUE(SaveScreenshot(page, "job-properties-printout"));
}

// What xmllint's HTML parser complains of in the document, one message a line.
std::string HtmlComplaints(const wxString& html, const std::string& name)
{
    const std::string path = ArtifactsDir() + "/" + name;
    // The temporary stream closes at the end of the statement, so the file is complete before
    // xmllint opens it.
    std::ofstream(path) << html.utf8_string();
    const std::string messages = path + ".xmllint";
    const std::string command = "xmllint --html --noout '" + path + "' 2> '" + messages + "'";
    // Only a failure to run the command at all counts here. The parser's exit status is ignored,
    // since its complaints are read from the redirected error output.
    EXPECT_NE(std::system(command.c_str()), -1);
    return FileContents(messages);
}

TEST_F(JobPropertiesPrintout, TheSettingsOfTwoJobsMakeADocumentAnHtmlParserReads)
{
    Begin({{L"101", L"Annual report", {{L"QnNotes1", L"<b>bold</b> & more"}}},
           {L"102", L"Flyer", {{L"QnJobPassword", L"secret"}}}},
          L"KRD", UIFixture("printout.ppd"));
    JPFrame& frame = Build(1);
    CapturingPrinter& printer = UsePrinter(frame);
    frame.OnBtnPrintProperties();
    ASSERT_EQ(printer.m_prints, 1);
    // The note holds markup and an ampersand, which must come out escaped for the parser to have
    // nothing to say.
    EXPECT_EQ(HtmlComplaints(printer.m_body, "job-properties-printout.html"), "");
    EXPECT_EQ(printer.m_body.find("secret"), wxString::npos);
    EXPECT_EQ(printer.m_body.find("<b>"), wxString::npos);
}

TEST_F(JobPropertiesPrintout, NothingIsPrintedWithoutJobs)
{
    Begin({});
    JPFrame& frame = Build(1);
    CapturingPrinter& printer = UsePrinter(frame);
    frame.OnBtnPrintProperties();
    EXPECT_EQ(printer.m_prints, 0);
}

TEST_F(JobPropertiesPrintout, ImposeFlagIsEachJobsWhileItsRowsAreWrittenAndRestoredAfter)
{
    Begin({{L"101", L"Plain", {}}, {L"102", L"Imposed", {{L"QnSplitToRecord", L"True"}}}});
    JPFrame& frame = Build(1);
    UsePrinter(frame);
    JPUIManager& manager = Session().GetUIManager();
    std::vector<bool> seen;
    // The flag is compared inside the callback because it belongs to the job only while that job's
    // rows are written. The callback then builds the usual rows itself.
    frame.SetReportRows([&](int job, wxString& html) {
        seen.push_back(manager.IsImpose());
        EXPECT_EQ(manager.IsImpose(), Session().GetJobManager().GetJobsImposeFlag({job}));
        frame.GetGroupContainer()->BuildHTML(html, job);
    });
    manager.SetImpose(true);
    frame.OnBtnPrintProperties();
    // Shows that the callback ran once for each of the two jobs; without a run its own expectation
    // would never have been checked.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(manager.IsImpose());
}

TEST_F(JobPropertiesPrintout, OpenerGetsTheHelpPageAsOneFileAddress)
{
    Begin({{L"101", L"Annual report", {}}});
    JPFrame& frame = Build(1);
    const std::string folder = ArtifactsDir();
    const std::string script = folder + "/record-opener.sh";
    const std::string record = folder + "/opener-arguments.txt";
    // A record left by an earlier run would end the wait below at once.
    std::remove(record.c_str());
    {
        // The inner block closes the stream, so the script is on disk in full before it is made
        // executable and started.
        std::ofstream out(script);
        // Each argument goes on a line of its own, so a path split at its space would show as two
        // lines. The rename makes the record appear only when it is complete.
        out << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << record << ".part'\n"
            << "mv '" << record << ".part' '" << record << "'\n";
    }
    ASSERT_EQ(std::system(("chmod +x '" + script + "'").c_str()), 0);
    setenv("DECK_OPENER", script.c_str(), 1);
    frame.LaunchHTMLFile("/tmp/Booklet Help/index.htm");
    unsetenv("DECK_OPENER");
    // The opener runs as a process of its own, so the record is waited for, at most ten seconds.
    ASSERT_TRUE(PumpUntil([&] { return std::ifstream(record).good(); }, std::chrono::seconds(10)));
    EXPECT_EQ(FileContents(record), "file:///tmp/Booklet%20Help/index.htm\n");
    EXPECT_TRUE(frame.GetBookletMarkHelpFile().EndsWith("/BM_Help/Output/BookletMaker.htm"));
}

} // namespace
