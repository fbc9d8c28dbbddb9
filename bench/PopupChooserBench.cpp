// Opening and closing the drop-down chooser over an option of 200 values (built, loaded, shown,
// polling, closed with cancel, destroyed), beside the toolkit's own transient popup holding a
// wxChoice of the same 200 texts shown and hidden the same way. Needs a display: run it under
// xvfb-run.
#include "MediaTypeListDescription.h"
#include "OptionContainers.h"

#include "JPUIPopup.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/popupwin.h>

#include <fstream>

namespace {

constexpr int Values = 200;

// A session on the long-list device with UI state and a shown frame to open over.
class LongList
{
public:
    LongList() : m_path(WriteDescription()), m_session({m_path.ToStdWstring()}, 1, L"KRD", 1)
    {
        m_session.Session().GetUIManager().CreateUIs(m_session.Id(), nullptr, nullptr,
                                                     wxLANGUAGE_ENGLISH);
        m_frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(0, 0), wxSize(400, 300));
        m_frame->Show();
        wxTheApp->ProcessIdle();
    }
    ~LongList()
    {
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        wxRemoveFile(m_path);
    }
    long Session() const { return m_session.Id(); }
    wxFrame& Frame() { return *m_frame; }

private:
    static wxString WriteDescription()
    {
        const wxString path = wxFileName::CreateTempFileName("popup-list") + ".ppd";
        std::ofstream(path.ToStdString()) << MediaTypeListDescription(Values);
        return path;
    }

    JPUIConfigFactory m_states;
    ContainerWindowFactory m_windows;
    wxString m_path;
    ModuleUISession m_session;
    wxFrame* m_frame = nullptr;
};

void BM_PopupChooserOverALongList(benchmark::State& state)
{
    LongList list;
    for (auto _ : state) {
        auto* popup = new JPUIPopup(list.Session(), &list.Frame(), L"*MediaType");
        popup->InitUISetting(0);
        wxPoint at(10, 10);
        popup->SetBestSize(at, 20);
        popup->Show();
        popup->StartPolling();
        popup->CloseUp(wxID_CANCEL);
        popup->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PopupChooserOverALongList)->Unit(benchmark::kMillisecond);

// The reference: the toolkit's transient popup with a plain choice of the same texts.
void BM_TransientPopupWithAChoice(benchmark::State& state)
{
    LongList list;
    wxArrayString texts;
    for (int i = 0; i < Values; ++i)
        texts.Add(wxString::Format("Media %d", i));
    for (auto _ : state) {
        auto* popup = new wxPopupTransientWindow(&list.Frame());
        auto* choice = new wxChoice(popup, wxID_ANY, wxPoint(4, 4), wxDefaultSize, texts);
        choice->SetSelection(1);
        popup->SetSize(choice->GetSize() + wxSize(8, 8));
        popup->Position(list.Frame().ClientToScreen(wxPoint(10, 10)), wxSize(0, 20));
        popup->Popup();
        popup->Dismiss();
        popup->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TransientPopupWithAChoice)->Unit(benchmark::kMillisecond);

} // namespace
