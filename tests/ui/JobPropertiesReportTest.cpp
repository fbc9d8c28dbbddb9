// The job-properties printout as text: body and footer, the page text of a translation, the
// escaping of names, and the argument vector of the desktop opener.
#include "DesktopOpener.h"
#include "JobPropertiesReport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A stand-in for the group containers' rows: one row per job.
void FixedRows(int job, wxString& html)
{
    // Jobs count from 0, so the first prints 1 and the second 2; the differing values show that
    // each section got the rows of its own job.
    html << "<tr><td>Copies</td><td>" << (job + 1) << "</td></tr>\n";
}

TEST(JobPropertiesReport, BodyHasTheHeaderThenOneSectionPerJob)
{
    const wxString body =
        JobPropertiesReport::BuildBody("Job Properties", "srv1", {"Annual report", "Flyer"}, FixedRows);
    // This part is a format string, so its 100%% becomes 100% in the result. The header below
    // isn't formatted and has a single percent sign.
    const wxString section =
        "<tr>\n<td nowrap bgcolor='#FFFFFF'><font size='2'><strong>\nJob: %s</strong></font></td>\n"
        "</tr>\n<tr>\n<br>\n<br>\n<td><table width='100%%' border='0' cellpadding='2' cellspacing='1'>\n"
        "<tr><td>Copies</td><td>%d</td></tr>\n</table></td>\n</tr>\n<br><br><br>\n";
    const wxString expected =
        wxString("<html>\n"
                 "<head><meta http-equiv='content-type' content='text/html; charset=utf-8'></head>\n"
                 "<body bgcolor='#FFFFFF'>\n"
                 "<table width='100%' border='0' cellpadding='4' cellspacing='1' id='Header'>\n"
                 "<tr>\n"
                 "<td wrap bgcolor='#003366'><strong><font color='#FFFFFF' size='5'>\n"
                 "Summary | Job Properties</font></strong></td>\n"
                 "</tr>\n"
                 "<tr>\n"
                 "<td nowrap bgcolor='#FFFFFF'><font size='2'><strong>\n"
                 "Server: srv1</strong></font></td>\n"
                 "</tr>\n"
                 "</table>\n") +
        wxString::Format(section, "Annual report", 1) + wxString::Format(section, "Flyer", 2) +
        "</body></html>";
    EXPECT_EQ(body, expected);
}

TEST(JobPropertiesReport, TitleServerAndJobNamesAreEscaped)
{
    // No row writer is given: the body must still be built, with the job's heading in place.
    const wxString body = JobPropertiesReport::BuildBody("Q&A <draft>", "srv \"east\"",
                                                         {"Costs < 5 & 'more'"}, nullptr);
    EXPECT_NE(body.find("Summary | Q&amp;A &lt;draft&gt;</font>"), wxString::npos);
    EXPECT_NE(body.find("Server: srv &quot;east&quot;</strong>"), wxString::npos);
    EXPECT_NE(body.find("Job: Costs &lt; 5 &amp; &#39;more&#39;</strong>"), wxString::npos);
    // Finding the escaped text isn't enough, as the raw name could still stand elsewhere in the
    // body.
    EXPECT_EQ(body.find("<draft>"), wxString::npos);
}

TEST(JobPropertiesReport, FooterCarriesTheTimeAndThePagePlaceholders)
{
    // The arguments run day, month, year, then the time. Single-digit values show the padding: 7
    // March at 9:05:30 becomes 2026-03-07 09:05:30.
    const wxDateTime at(7, wxDateTime::Mar, 2026, 9, 5, 30);
    EXPECT_EQ(JobPropertiesReport::BuildFooter(at),
              "<body>\n"
              "<table width='100%' border='0' cellpadding='5' cellspacing='0' bgcolor='#333366'"
              " id='Header'>\n"
              "<tr>\n"
              "<td nowrap><font color='#FFFFFF' size='2'>\n"
              "2026-03-07 09:05:30</font></td>\n"
              "<td nowrap><div align='right'><font color='#FFFFFF' size='2'>\n"
              "Page @PAGENUM@ of @PAGESCNT@ </font></div></td></tr></table></body></html>");
}

// Plain %d marks are taken in order, the page first and then the page count. Numbered marks go by
// their number, so %2$d becomes the count even when it stands first in the sentence.
TEST(JobPropertiesReport, PageTextFollowsTheTranslationsOrder)
{
    struct Case
    {
        const char* translated;
        const char* text;
    };
    const Case cases[] = {
        {"Page %d of %d", "Page @PAGENUM@ of @PAGESCNT@"},
        {"Seite %d von %d", "Seite @PAGENUM@ von @PAGESCNT@"},
        {"%2$d pages, this is page %1$d", "@PAGESCNT@ pages, this is page @PAGENUM@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.translated);
        EXPECT_EQ(JobPropertiesReport::GetPageText(c.translated), c.text);
    }
}

TEST(DesktopOpener, PathsBecomeFileAddressesAndAddressesStayAsTheyAre)
{
    // A value inherited from the environment would replace xdg-open in the cases below.
    unsetenv("DECK_OPENER");
    struct Case
    {
        const char* target;
        std::vector<std::string> arguments;
    };
    // A path gets the file scheme and its space becomes %20, while a target that already has a
    // scheme, mailto included, passes unchanged, query and all.
    const Case cases[] = {
        {"/tmp/Job Reports/summary.htm", {"xdg-open", "file:///tmp/Job%20Reports/summary.htm"}},
        {"https://example.com/help?a=1&b=2", {"xdg-open", "https://example.com/help?a=1&b=2"}},
        {"mailto:printshop@example.com", {"xdg-open", "mailto:printshop@example.com"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(DesktopOpener::GetArguments(c.target), c.arguments);
    }
    // A bare file name is made an absolute file address. Otherwise its leading dash would let the
    // opener take it for an option.
    const std::vector<std::string> dashed = DesktopOpener::GetArguments("-version.htm");
    ASSERT_EQ(dashed.size(), 2u);
    EXPECT_EQ(dashed[1].rfind("file:///", 0), 0u) << dashed[1];

    // The variable is read at each call, so it takes effect although the calls above already used
    // the default program.
    setenv("DECK_OPENER", "my-opener", 1);
    EXPECT_EQ(DesktopOpener::GetArguments("/a.htm")[0], "my-opener");
    unsetenv("DECK_OPENER");
}

} // namespace
