// The printout's table rows as text: each row kind byte for byte, the colon rule and the
// escaping of inserted texts.
#include "PrintoutRows.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The opening of an option row's cell. The last font and strong stay open, so the text that
// follows has to close them, as in "Copies:</strong> 2</font></td>".
const char* const Flat = "<td nowrap bgcolor='#FFFFFF' ><font color='#333366' size='2'>&nbsp;"
                         "</font><font size='2'><strong>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
                         "&nbsp;\n";
// The same opening for the indented rows: an empty span comes first and the run of non-breaking
// spaces is longer. The none-defined row and the separator use it too.
const char* const Deep = "<td nowrap bgcolor='#FFFFFF' ><font size='2'><strong><span ><strong>"
                         "</strong></span></strong></font><font color='#333366' size='2'>&nbsp;"
                         "</font><font size='2'><strong>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
                         "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;\n";

TEST(PrintoutRows, EachRowKindIsItsFixedFragmentsAroundTheTexts)
{
    struct Case
    {
        const char* what;
        std::function<void(wxString&)> append;
        wxString expected;
    };
    // In AppendOption the first flag chooses between the two openings and the second sets the
    // value in a smaller font on a line of its own: "Tray:", "Keep", false, true gives Flat, then
    // "Tray:</strong>" and "Keep" inside a size 1 font.
    const Case cases[] = {
        {"group", [](wxString& h) { PrintoutRows::AppendGroup(h, "Media"); },
         "<tr bgcolor='#EAEAEA'>\n"
         "<td width='100%' nowrap><font color='#333366' size='2'><strong>\n"
         "Media</strong></font></td>\n</tr>\n"},
        {"sub-header", [](wxString& h) { PrintoutRows::AppendSubHeader(h, "Covers"); },
         "<tr bgcolor='#FFFFFF'>\n"
         "<td nowrap valign='top' bgcolor='#EAEAEA' ><font size='2'><strong><font "
         "color='#333366' size='2'></font><font size='2'><strong>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
         "&nbsp;&nbsp;</strong></font><font color='#333366'>\nCovers</font></strong></font>"
         "</td>\n</tr>"},
        {"flat option",
         [](wxString& h) { PrintoutRows::AppendOption(h, "Copies:", "2", false, false); },
         wxString("<tr>\n") + Flat + "Copies:</strong> 2</font></td>\n</tr>"},
        {"deep option",
         [](wxString& h) { PrintoutRows::AppendOption(h, "Copies:", "2", true, false); },
         wxString("<tr>\n") + Deep + "Copies:</strong> 2</font></td>\n</tr>"},
        {"small value",
         [](wxString& h) { PrintoutRows::AppendOption(h, "Tray:", "Keep", false, true); },
         wxString("<tr>\n") + Flat +
             "Tray:</strong> <font size='1'>\nKeep</font>\n</font></td>\n</tr>"},
        {"none defined", [](wxString& h) { PrintoutRows::AppendNoneDefined(h); },
         wxString("<tr>\n") + Deep + "none defined</tr>"},
        {"separator", [](wxString& h) { PrintoutRows::AppendSeparator(h); },
         wxString("<tr>\n") + Deep +
             "-----------------------------------------</strong> </font></td>\n</tr>"},
    };
    for (const Case& c : cases) {
        // Starting from a non-empty string shows that a row is appended and that earlier text
        // survives.
        wxString html = "kept";
        c.append(html);
        EXPECT_EQ(html, "kept" + c.expected) << c.what;
    }
}

TEST(PrintoutRows, InsertedTextsAreEscapedAndAColonIsAddedOnlyWhenNoneIsThere)
{
    // Angle brackets and ampersands become entities, while double quotes stay as they are: "Paper
    // <A4> & \"co\"" turns into "Paper &lt;A4&gt; &amp; \"co\"". Searching for a part is enough
    // here, since the test above compares whole rows.
    wxString html;
    PrintoutRows::AppendOption(html, "Size <mm>:", "Paper <A4> & \"co\"", false, false);
    EXPECT_NE(html.find("Size &lt;mm&gt;:</strong> Paper &lt;A4&gt; &amp; \"co\"</font>"),
              wxString::npos)
        << html;
    // Emptied so that the next searches cannot find text of the option row.
    html.clear();
    PrintoutRows::AppendGroup(html, "R&D");
    PrintoutRows::AppendSubHeader(html, "<b>");
    EXPECT_NE(html.find("R&amp;D</strong>"), wxString::npos);
    EXPECT_NE(html.find("&lt;b&gt;</font>"), wxString::npos);

    // A colon anywhere in the name counts, not just one at its end: "Time: start" and ":x" stay
    // unchanged, "Copies" gains one, and an empty name becomes a lone colon.
    const struct
    {
        const char* name;
        const char* expected;
    } names[] = {{"Copies", "Copies:"},
                 {"Copies:", "Copies:"},
                 {"Time: start", "Time: start"},
                 {":x", ":x"},
                 {"", ":"}};
    for (const auto& n : names)
        EXPECT_EQ(PrintoutRows::WithColon(n.name), n.expected) << n.name;
}

} // namespace
