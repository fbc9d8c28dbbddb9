// The change path and the refresh of a window of 10 option containers of 40 items each: typing
// 100 characters into a text note, one change per key, and refreshing the window after a
// resolution of 50 keys. Counts what the items read from and write to the model. Needs a display:
// run it under xvfb-run.
#include "OptionContainers.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>

namespace {

constexpr int ContainerCount = 10;
constexpr int ItemsPerContainer = 40;
constexpr int TypedKeys = 100;
constexpr int ResolvedKeys = 50;

long g_modelReads = 0;  // item reads of the model's values
long g_modelWrites = 0; // item writes into the model

class CountingItem : public TextOptionControl
{
public:
    using TextOptionControl::TextOptionControl;
    bool GetControlSetting(CStdStr<wchar_t>& value) const override
    {
        ++g_modelReads;
        return TextOptionControl::GetControlSetting(value);
    }
    long SetControlSetting(const CStdStr<wchar_t>& value) override
    {
        ++g_modelWrites;
        return TextOptionControl::SetControlSetting(value);
    }
};

// A session on the container device and a window of containers; items cycle through the
// model's settings, the text note first.
class Window
{
public:
    Window() : m_session({UIFixture("option-container.ppd")}, 1, L"KRD", 1)
    {
        const long session = m_session.Id();
        m_session.Session().GetUIManager().CreateUIs(session, nullptr, nullptr, wxLANGUAGE_ENGLISH);
        m_session.Session().GetControlInfo()->GetSettingControls(m_keys);
        m_keys.insert(m_keys.begin(), L"*QnNotes1");
        m_frame = new wxFrame(nullptr, wxID_ANY, "window", wxPoint(0, 0), wxSize(800, 600));
        std::size_t next = 0;
        for (int c = 0; c < ContainerCount; ++c) {
            auto* container = new JPUIContainer(session, m_frame);
            m_windows.m_containers.push_back(container);
            for (int i = 0; i < ItemsPerContainer; ++i) {
                auto* item = new CountingItem(session, container, m_keys[next++ % m_keys.size()]);
                container->AddUIBase(item, false);
            }
        }
        m_note = static_cast<TextOptionControl*>(m_windows.m_containers[0]->GetUI(0, false));
    }
    ~Window()
    {
        m_windows.m_containers.clear();
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    void Type(const wxString& text)
    {
        m_note->Field()->ChangeValue(text);
        wxCommandEvent event(wxEVT_TEXT, m_note->Field()->GetId());
        event.SetEventObject(m_note->Field());
        m_note->Field()->GetEventHandler()->ProcessEvent(event);
        m_windows.m_calls.clear();
    }
    std::vector<CStdStr<wchar_t>> Resolution() const
    {
        std::vector<CStdStr<wchar_t>> keys;
        for (int i = 0; i < ResolvedKeys; ++i)
            keys.push_back(m_keys[static_cast<std::size_t>(i) % m_keys.size()]);
        return keys;
    }
    JPUIContainer& First() { return *m_windows.m_containers[0]; }
    long Session() const { return m_session.Id(); }

private:
    JPUIConfigFactory m_states;
    ContainerWindowFactory m_windows;
    ModuleUISession m_session;
    std::vector<CStdStr<wchar_t>> m_keys;
    wxFrame* m_frame = nullptr;
    TextOptionControl* m_note = nullptr;
};

void BM_TypeIntoTextNote(benchmark::State& state)
{
    Window window;
    g_modelReads = 0;
    g_modelWrites = 0;
    for (auto _ : state) {
        wxString text;
        for (int key = 0; key < TypedKeys; ++key) {
            text += wxUniChar('a' + key % 26);
            window.Type(text);
        }
        state.PauseTiming();
        window.Type(wxString());
        state.ResumeTiming();
    }
    const double keys = static_cast<double>(state.iterations()) * TypedKeys;
    state.SetItemsProcessed(static_cast<int64_t>(keys));
    state.counters["model_reads_per_key"] = static_cast<double>(g_modelReads) / keys;
    state.counters["model_writes_per_key"] = static_cast<double>(g_modelWrites) / keys;
}
BENCHMARK(BM_TypeIntoTextNote)->Unit(benchmark::kMillisecond);

void BM_RefreshResolution(benchmark::State& state)
{
    Window window;
    const std::vector<CStdStr<wchar_t>> keys = window.Resolution();
    g_modelReads = 0;
    for (auto _ : state)
        window.First().UpdateControls(window.Session(), keys);
    state.SetItemsProcessed(state.iterations() * ResolvedKeys);
    state.counters["model_reads_per_refresh"] =
        static_cast<double>(g_modelReads) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RefreshResolution)->Unit(benchmark::kMillisecond);

} // namespace
