// One drag step of the watermark preview (the text moved by a pixel, the page rendered again and
// the window repainted) at the dialog's size (162 x 180) and the panel's (256 x 331), beside the
// same page drawn with a plain wxDC::DrawRotatedText into a bitmap that a plain window paints.
// Needs a display: run it under xvfb-run.
#include "ModuleUISession.h"

#include "JPUIConfigFactory.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "JPWMPreview.h"
#include "QnControlInfo.h"
#include "QnWatermark.h"

#include <benchmark/benchmark.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <memory>

namespace {

const wxSize Sizes[] = {{162, 180}, {256, 331}};
constexpr int LetterWidth = 61200;
constexpr int LetterHeight = 79200;

struct Session
{
    Session()
    {
        session.Session().GetUIManager().CreateUIs(session.Id(), nullptr, nullptr,
                                                   wxLANGUAGE_ENGLISH);
        watermark = session.Session().GetControlInfo()->GetNewWatermark();
        watermark->SetText(L"CONFIDENTIAL");
        watermark->SetAngle(30); // drawn about the page centre
    }
    JPUIConfigFactory states;
    ModuleUISession session{{UIFixture("watermark-color.ppd")}, 3, L"Driver", 1};
    std::unique_ptr<QnWatermark> watermark;
};

wxFrame* ShownFrame()
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(400, 400));
    frame->Show();
    return frame;
}

void SendMouse(wxWindow& window, wxEventType type, const wxPoint& at)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetLeftDown(type != wxEVT_LEFT_UP);
    event.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(event);
}

void BM_PreviewDragStep(benchmark::State& state)
{
    const wxSize size = Sizes[state.range(0)];
    Session session;
    wxFrame* frame = ShownFrame();
    auto* preview = new JPWMPreview(session.session.Id(), frame, size, /*centerPage=*/false, true,
                                    true, wxNO_BORDER);
    preview->SetSize(size);
    preview->m_pWatermark = session.watermark.get();
    preview->m_wxPaperSize = wxSize(LetterWidth, LetterHeight);
    preview->m_strUnit = L"Inch";
    preview->SetBitmapSize(/*fitWidth=*/false);
    preview->UpdatePreview();
    preview->Update();
    // The middle of the turned text: the move grip.
    const wxRect text = preview->GetTextRect();
    const wxPoint middle = preview->GetOffset() +
                           wxPoint(preview->GetBitmapSize().x / 2, preview->GetBitmapSize().y / 2);
    SendMouse(*preview, wxEVT_LEFT_DOWN, middle);
    const int grip = preview->GetHitCode(); // 1: moving
    int step = 0;
    for (auto _ : state) {
        SendMouse(*preview, wxEVT_MOTION, middle + wxPoint(step % 2, 0));
        preview->Update();
        ++step;
    }
    SendMouse(*preview, wxEVT_LEFT_UP, middle);
    benchmark::DoNotOptimize(text);
    state.counters["grip"] = grip;
    frame->Destroy();
}
BENCHMARK(BM_PreviewDragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A plain window that paints a bitmap.
class BitmapWindow : public wxWindow
{
public:
    BitmapWindow(wxWindow* parent, const wxSize& size) : wxWindow(parent, wxID_ANY, {0, 0}, size)
    {
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.DrawBitmap(m_bitmap, 0, 0);
        });
    }
    wxBitmap m_bitmap;
};

void BM_PlainRotatedTextStep(benchmark::State& state)
{
    const wxSize size = Sizes[state.range(0)];
    wxFrame* frame = ShownFrame();
    auto* window = new BitmapWindow(frame, size);
    const wxSize page(size.x, size.y - 6);
    const double scale = static_cast<double>(page.x) / (LetterWidth / 100);
    int step = 0;
    for (auto _ : state) {
        wxBitmap bitmap(page, wxBITMAP_SCREEN_DEPTH);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetUserScale(scale, scale);
            dc.SetFont(wxFont(wxFontInfo(54.0).FaceName("Helvetica")));
            dc.SetTextForeground(wxColour(120, 120, 120));
            dc.DrawRotatedText("CONFIDENTIAL", 100 + step % 2, 300, 30);
        }
        window->m_bitmap = bitmap;
        window->Refresh();
        window->Update();
        ++step;
    }
    frame->Destroy();
}
BENCHMARK(BM_PlainRotatedTextStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
