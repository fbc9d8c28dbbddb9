// The job-properties printout of 200 jobs with 300 rows each: the report's body built through
// JobPropertiesReport, and the same HTML built by plain concatenation of prepared pieces, each
// followed by the toolkit's HTML printout paginating it into a memory DC (a letter page at 72
// pixels an inch). The counters give each variant's building share of its total, and the
// ratio of the two building times. Needs a display: run it under xvfb-run.
#include "HtmlReportPrinter.h"
#include "JobPropertiesReport.h"

#include <benchmark/benchmark.h>

#include <wx/dcmemory.h>
#include <wx/html/htmprint.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int JobCount = 200;
constexpr int RowCount = 300;

using Clock = std::chrono::steady_clock;

std::vector<wxString> JobNames()
{
    std::vector<wxString> names;
    for (int job = 0; job < JobCount; ++job)
        names.push_back(wxString::Format("Job %d & appendix <%d>", job, job));
    return names;
}

void Rows(int job, wxString& html)
{
    for (int row = 0; row < RowCount; ++row)
        html << "<tr><td nowrap>Option " << row << "</td><td>Value " << job << "." << row
             << "</td></tr>\n";
}

wxString ReportBody()
{
    return JobPropertiesReport::BuildBody("Job Properties", "server-1", JobNames(), Rows);
}

// The same text, each piece known beforehand, appended to one string.
wxString ConcatenatedBody(const std::vector<std::string>& pieces)
{
    std::string html;
    for (const std::string& piece : pieces)
        html += piece;
    return wxString::FromUTF8(html);
}

// Pieces of the report's body: every line of the body as built by the report.
std::vector<std::string> Pieces(const wxString& body)
{
    std::vector<std::string> pieces;
    const std::string text(body.utf8_str());
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    return pieces;
}

int Paginate(const wxString& body, const wxString& footer)
{
    wxBitmap bitmap(612, 792);
    wxMemoryDC dc(bitmap);
    wxHtmlPrintout printout;
    printout.SetFonts(wxEmptyString, wxEmptyString, HtmlReportPrinter::FontSizes);
    printout.SetHtmlText(body);
    printout.SetFooter(footer, wxPAGE_ALL);
    printout.SetDC(&dc);
    printout.SetPPIScreen(72, 72);
    printout.SetPPIPrinter(72, 72);
    printout.SetPageSizePixels(612, 792);
    printout.SetPageSizeMM(216, 279);
    printout.SetPaperRectPixels(wxRect(0, 0, 612, 792));
    printout.OnPreparePrinting();
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    return maxPage;
}

void Report(benchmark::State& state, const std::function<wxString()>& build)
{
    const wxString footer = JobPropertiesReport::BuildFooter(wxDateTime::Now());
    double building = 0;
    double total = 0;
    int pages = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const wxString body = build();
        const auto built = Clock::now();
        pages = Paginate(body, footer);
        const auto end = Clock::now();
        building += std::chrono::duration<double>(built - start).count();
        total += std::chrono::duration<double>(end - start).count();
    }
    state.counters["build_ms"] = 1000 * building / static_cast<double>(state.iterations());
    state.counters["build_share_%"] = 100 * building / total;
    state.counters["pages"] = pages;
}

void BM_ReportBodyAndPagination(benchmark::State& state)
{
    Report(state, ReportBody);
}

void BM_ConcatenatedBodyAndPagination(benchmark::State& state)
{
    const std::vector<std::string> pieces = Pieces(ReportBody());
    Report(state, [&] { return ConcatenatedBody(pieces); });
}

} // namespace

BENCHMARK(BM_ReportBodyAndPagination)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ConcatenatedBodyAndPagination)->Unit(benchmark::kMillisecond)->Iterations(1);
