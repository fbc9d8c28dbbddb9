// The expert colour dialog opened to its first idle (built, backed up, shown, first painted) on
// a server model with every expert colour item, beside a bare wxDialog holding the same items
// as plain widgets: 13 labelled options (9 wxChoice, 3 wxCheckBox, one group of 3
// wxRadioButton), 4 buttons, and 4 bitmaps. And one paint of the dialog's colour pipeline into a
// memory bitmap, beside the same nine point lists drawn with plain wxDC::DrawLines and
// wxDC::DrawPolygon calls. Needs a display: run it under xvfb-run.
#include "DialogToFirstIdle.h"
#include "ModuleUISession.h"

#include "JPUIConfigFactory.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "TintwellExpertDlg.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <chrono>
#include <vector>

namespace {

// What the expert dialog needs around it: a UI session and a shown parent frame. The member
// initializers run before the constructor's body, so both exist when CreateUIs is called. The
// members' order also makes `states` outlive `session`.
struct ExpertSession
{
    ExpertSession()
    {
        session.Session().GetUIManager().CreateUIs(session.Id(), nullptr, nullptr,
                                                    wxLANGUAGE_ENGLISH);
        frame->Show();
    }
    // The frame was made with new and belongs to wxWidgets, so it goes through Destroy() and not
    // delete. This runs before the members are destroyed, while the session still exists.
    ~ExpertSession() { frame->Destroy(); }

    JPUIConfigFactory states;
    ModuleUISession session{{UIFixture("tintwell-expert.ppd")}, 3, L"Driver"};
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
};

void BM_ExpertDialogToFirstIdle(benchmark::State& state)
{
    ExpertSession expert;
    QnControlInfo& model = *expert.session.Session().GetControlInfo();
    for (auto _ : state) {
        // Taken before the dialog is constructed, so a time measured from it includes the
        // construction. The session and the frame are set up once, outside the loop, and the
        // dialog's destructor runs after the time has been handed over, so neither counts.
        const auto start = std::chrono::steady_clock::now();
        TintwellExpertDlg dialog(expert.session.Id(), expert.frame,
                                 model.GetTintwellExpertInfo());
        state.SetIterationTime(RunToFirstIdle(dialog, start));
        benchmark::DoNotOptimize(dialog.IsArrowMapCreated());
    }
}
// UseManualTime makes the benchmark report what SetIterationTime received instead of its own
// clock.
BENCHMARK(BM_ExpertDialogToFirstIdle)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reference: the same number of items as plain widgets in a sizer grid.
class BareDialog : public wxDialog
{
public:
    explicit BareDialog(wxWindow* parent)
        : wxDialog(parent, wxID_ANY, "Expert Color Settings", wxDefaultPosition, wxSize(760, 520))
    {
        wxArrayString options;
        for (const char* option : {"Photographic", "Presentation", "Colorimetric", "Off"})
            options.Add(option);
        // Four columns with gaps of 5: the pictures fill the first cell and the three option
        // columns the others, so the grid has a single row.
        auto* grid = new wxFlexGridSizer(4, 5, 5);
        auto* pictures = new wxBoxSizer(wxVERTICAL);
        for (int row = 0; row < 4; ++row)
            pictures->Add(new wxStaticBitmap(this, wxID_ANY, wxBitmap(40, 40)), 1, wxALL, 20);
        grid->Add(pictures);
        wxBoxSizer* columns[3] = {new wxBoxSizer(wxVERTICAL), new wxBoxSizer(wxVERTICAL),
                                  new wxBoxSizer(wxVERTICAL)};
        for (int i = 0; i < 9; ++i) {
            // Spreads the nine choices 6, 2 and 1 over the columns: i = 0 to 5 go to the first, 6
            // and 7 to the second, 8 to the third.
            wxBoxSizer* column = columns[i < 6 ? 0 : (i < 8 ? 1 : 2)];
            column->Add(new wxStaticText(this, wxID_ANY, wxString::Format("Option %d:", i)));
            column->Add(new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, options),
                        0, wxTOP, 6);
        }
        for (int i = 0; i < 3; ++i)
            columns[i == 2 ? 1 : 0]->Add(
                new wxCheckBox(this, wxID_ANY, wxString::Format("Switch %d", i)), 0, wxTOP, 6);
        columns[1]->Add(new wxStaticText(this, wxID_ANY, "Separate RGB:"));
        auto* radios = new wxBoxSizer(wxHORIZONTAL);
        // wxRB_GROUP on the first button alone makes the three one exclusive group; on each of
        // them it would start three groups. The labels are the first three options, so "Off" is
        // not used here.
        for (int i = 0; i < 3; ++i)
            radios->Add(new wxRadioButton(this, wxID_ANY, options[i], wxDefaultPosition,
                                          wxDefaultSize, i == 0 ? wxRB_GROUP : 0));
        columns[1]->Add(radios);
        for (wxBoxSizer* column : columns)
            grid->Add(column, 0, wxLEFT, 20);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        for (const char* label : {"&Defaults", "&Update", "Cancel", "OK"})
            buttons->Add(new wxButton(this, wxID_ANY, label), 0, wxLEFT, 10);
        auto* dialog = new wxBoxSizer(wxVERTICAL);
        dialog->Add(grid, 0, wxALL, 20);
        dialog->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 20);
        // The dialog takes ownership of the outer sizer and, through it, of the nested ones; the
        // widgets belong to the dialog as their parent.
        SetSizer(dialog);
        Layout();
    }
};

void BM_BareDialogToFirstIdle(benchmark::State& state)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    frame->Show();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        BareDialog dialog(frame);
        state.SetIterationTime(RunToFirstIdle(dialog, start));
    }
    frame->Destroy();
}
BENCHMARK(BM_BareDialogToFirstIdle)->UseManualTime()->Unit(benchmark::kMillisecond);

// A dialog with every item, painted once: its arrow map exists.
struct PaintedDialog
{
    // The members' order matters: the bitmap takes its size from the finished dialog, and the
    // device context draws into the finished bitmap. On destruction the context goes first, so the
    // bitmap is no longer selected when it is released.
    explicit PaintedDialog(ExpertSession& expert)
        : dialog(expert.session.Id(), expert.frame,
                 expert.session.Session().GetControlInfo()->GetTintwellExpertInfo()),
          bitmap(dialog.GetClientSize().x, dialog.GetClientSize().y, 24), dc(bitmap)
    {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // This first paint happens outside the timed loops, so they do not pay for building the
        // arrow map, and GetArrowMap() has a built map to return.
        dialog.PaintPipeline(dc);
    }

    TintwellExpertDlg dialog;
    wxBitmap bitmap;
    wxMemoryDC dc;
};

void BM_PipelinePaint(benchmark::State& state)
{
    ExpertSession expert;
    // Declared after `expert` so that it is destroyed first: the dialog lives on the stack and
    // uses the session and the frame held there.
    PaintedDialog painted(expert);
    for (auto _ : state)
        painted.dialog.PaintPipeline(painted.dc);
    const int builds = painted.dialog.GetArrowMapBuildCount();
    // The one build expected is that of the constructor's paint. A higher count means that timed
    // paints rebuilt the map, so the figures would not be those of painting alone.
    if (builds != 1)
        state.SkipWithError("the arrow map was built more than once");
    state.counters["arrowMapBuilds"] = builds;
}
BENCHMARK(BM_PipelinePaint)->Unit(benchmark::kMicrosecond);

// One polyline per run of segments and one triangle per arrowhead.
struct PlainPipe
{
    std::vector<std::vector<wxPoint>> lines;
    std::vector<std::vector<wxPoint>> arrows;
};

// Turns a point list into plain coordinates by way of the walk's first callback, which gets both
// ends of a segment; what the second callback reports is ignored.
PlainPipe ToPlainPipe(const TintwellPipeline::PointList& list)
{
    PlainPipe pipe;
    TintwellPipeline::WalkPointList(
        list,
        [&pipe](const TintwellPipeline::xyPoint& from, const TintwellPipeline::xyPoint& to) {
            // Each segment becomes a line of two points, so a walk over three segments leads to
            // three DrawLines calls.
            pipe.lines.push_back({wxPoint(from.x, from.y), wxPoint(to.x, to.y)});
            // Only a segment whose end has kind 1 to 4 gets an arrowhead. It points right for all
            // four kinds: an end at (100, 40) gives the corners (100, 35), (105, 40) and (100,
            // 45).
            if (to.kind >= 1 && to.kind <= 4)
                pipe.arrows.push_back({wxPoint(to.x, to.y - 5), wxPoint(to.x + 5, to.y),
                                       wxPoint(to.x, to.y + 5)});
        },
        [](int) {});
    return pipe;
}

void BM_PipelinePlainReference(benchmark::State& state)
{
    ExpertSession expert;
    PaintedDialog painted(expert);
    // Refers to the map inside the painted dialog, so `painted` must stay alive while the lists
    // are read. They are converted before the loop, which leaves only the drawing calls in the
    // timed part.
    const TintwellPipeline::ArrowMap& map = painted.dialog.GetArrowMap();
    std::vector<PlainPipe> pipes;
    for (const TintwellPipeline::PointList* list :
         {&map.mainPipe, &map.rgbRenderingPipe, &map.simSpeedPipe, &map.rgbSourceNoneBridge,
          &map.deviceLinkPipe, &map.rgbSeparationPipe, &map.spotPipe, &map.pureBlackPipe,
          &map.blackOverprintPipe})
        pipes.push_back(ToPlainPipe(*list));
    const wxPen line(*wxBLUE, 5);
    const wxPen arrow(*wxBLUE, 1);
    const wxBrush fill(*wxBLUE);
    wxMemoryDC& dc = painted.dc;
    for (auto _ : state) {
        for (const PlainPipe& pipe : pipes) {
            dc.SetPen(line);
            for (const std::vector<wxPoint>& points : pipe.lines)
                dc.DrawLines(static_cast<int>(points.size()), points.data());
            // The thin pen outlines the triangles and the brush fills them. The next pipe needs
            // the wide pen again, so both pens are set for each pipe.
            dc.SetPen(arrow);
            dc.SetBrush(fill);
            for (const std::vector<wxPoint>& points : pipe.arrows)
                dc.DrawPolygon(static_cast<int>(points.size()), points.data());
        }
    }
}
BENCHMARK(BM_PipelinePlainReference)->Unit(benchmark::kMicrosecond);

} // namespace
