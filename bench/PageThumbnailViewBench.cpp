// The tab preview's page thumbnail view: what one paint of 60 visible thumbnails (30 of them tab
// sheets, with 80-character titles) draws, into a memory DC, beside drawing the same 60 bitmaps
// and shortened titles with plain wxDC calls; and the longest such paint, the loader paused
// around it, while the host's page-image slot sleeps 2 s per page and the loader waits for it.
// Needs a display: run it under xvfb-run.
#include "JPUIBitmaps.h"
#include "PageBitmapInfo.h"
#include "PageControl.h"

#include "ModuleUISession.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ItemCount = 60;
const SizeInfo Letter(61200, 79200);
const wxSize Client(1240, 900);

void AddPages(PageControl& pages)
{
    for (int i = 0; i < ItemCount; ++i)
        pages.InsertPage(L"", -1, i % 2 == 0 ? PAGE_TYPE_TAB : PAGE_TYPE_PAGE, Letter);
}

// The page view with 80-character titles, every item on screen.
class LongTitleView : public JPUIBitmaps
{
public:
    using JPUIBitmaps::JPUIBitmaps;
    wxString GetBitmapTitle(int index) override
    {
        return wxString::Format("%02d ", index) + wxString('x', 77);
    }
    // What a paint of the whole client draws, into a memory DC: the loader paused around it as
    // in a paint.
    void PaintInto(wxDC& dc)
    {
        m_updateRegion = wxRegion(wxRect(GetClientSize()));
        PauseRequest();
        dc.Clear();
        DrawBitmaps(dc);
        ResumeRequest();
    }
};

// The same bitmaps and shortened titles, made once, drawn in place with plain wxDC calls.
class PlainStrip
{
public:
    explicit PlainStrip(LongTitleView& view)
    {
        wxClientDC dc(&view);
        dc.SetFont(view.GetDrawState().m_font);
        for (int i = 0; i < ItemCount; ++i) {
            m_bitmaps.push_back(view.GetBitmapFromGroup(i));
            m_titles.push_back(
                view.GetDrawTitle(dc, view.GetBitmapTitle(i), m_bitmaps.back().GetWidth()));
            m_places.push_back(view.GetBitmapRect(i).GetTopLeft());
        }
        m_font = view.GetDrawState().m_font;
    }

    void PaintInto(wxDC& dc) const
    {
        dc.Clear();
        dc.SetFont(m_font);
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        for (std::size_t i = 0; i < m_bitmaps.size(); ++i) {
            dc.DrawBitmap(m_bitmaps[i], m_places[i], /*useMask=*/true);
            const wxSize text = dc.GetTextExtent(m_titles[i]);
            dc.DrawText(m_titles[i], m_places[i].x + (m_bitmaps[i].GetWidth() - text.x) / 2,
                        m_places[i].y + m_bitmaps[i].GetHeight() + 6);
        }
    }

private:
    std::vector<wxBitmap> m_bitmaps;
    std::vector<wxString> m_titles;
    std::vector<wxPoint> m_places;
    wxFont m_font;
};

// Small thumbnails (the tallest sheet 52 pixels high) so that all 60 fit the client.
struct Preview
{
    explicit Preview(PageControl& pages)
    {
        bitmaps.SetBitmaps(pages.GetPages(), wxSize(52, Letter.height));
        frame = new wxFrame(nullptr, wxID_ANY, "thumbnails");
        view = new LongTitleView(frame, &pages, &bitmaps, wxVERTICAL);
        view->GetMetrics().m_iBitmapHeight = 52;
        view->UpdateRowHeight();
        frame->SetClientSize(Client);
        frame->Show();
        Settle();
        view->UpdateUISize(view->GetClientSize());
    }
    ~Preview()
    {
        frame->Destroy();
        Settle();
    }

    static void Settle()
    {
        for (int i = 0; i < 20; ++i)
            wxTheApp->Yield(true);
    }

    PageBitmapInfo bitmaps;
    wxFrame* frame = nullptr;
    LongTitleView* view = nullptr;
};

// A client-sized bitmap to paint into.
struct Canvas
{
    Canvas() : bitmap(Client.x, Client.y, 24), dc(bitmap) { dc.SetBackground(*wxWHITE_BRUSH); }
    wxBitmap bitmap;
    wxMemoryDC dc;
};

void BM_PaintPageView(benchmark::State& state)
{
    PageControl pages(0, L"1");
    AddPages(pages);
    Preview preview(pages);
    const int visible =
        preview.view->GetDrawState().m_iEndIndex - preview.view->GetDrawState().m_iStartIndex + 1;
    Canvas canvas;
    for (auto _ : state)
        preview.view->PaintInto(canvas.dc);
    state.counters["visible"] = visible;
}
BENCHMARK(BM_PaintPageView)->Unit(benchmark::kMillisecond);

void BM_PaintPlainReference(benchmark::State& state)
{
    PageControl pages(0, L"1");
    AddPages(pages);
    Preview preview(pages);
    const PlainStrip plain(*preview.view);
    Canvas canvas;
    for (auto _ : state)
        plain.PaintInto(canvas.dc);
}
BENCHMARK(BM_PaintPlainReference)->Unit(benchmark::kMillisecond);

// Paints for about 3 s while the fetcher waits 2 s on each page; reports the longest.
void BM_LongestPaintWhileTheHostSleeps(benchmark::State& state)
{
    std::map<int32_t, FakeHost::Scenario::PreviewPage> images;
    for (int page = 0; page < ItemCount / 2; ++page)
        images[page] = FakeHost::Scenario::PreviewPage{std::chrono::seconds(2)};
    ModuleUISession session({Device(L"lx6000")}, 1, L"KRD", 1, false, images);
    PageControl pages(session.Id(), L"1");
    AddPages(pages);
    pages.InitBitmapSource();
    std::vector<int> numbers;
    for (int page = 0; page < ItemCount / 2; ++page)
        numbers.push_back(page);
    pages.InitJobSource(session.Id(), numbers);
    double longestMs = 0;
    int paints = 0;
    {
        Preview preview(pages);
        Canvas canvas;
        preview.view->PaintInto(canvas.dc); // titles shortened and tab sheets drawn once
        for (auto _ : state) {
            const auto end = Clock::now() + std::chrono::seconds(3);
            while (Clock::now() < end) {
                const auto start = Clock::now();
                preview.view->PaintInto(canvas.dc);
                longestMs = std::max(
                    longestMs,
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                ++paints;
                wxTheApp->Yield(true);
            }
        }
        pages.ExitThreads();
        pages.ResetRequest();
    }
    state.counters["longest_ms"] = longestMs;
    state.counters["paints"] = paints;
}
BENCHMARK(BM_LongestPaintWhileTheHostSleeps)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
