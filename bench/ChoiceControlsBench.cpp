// Marking the items of a long combo box from the job's constraints: ResetItems (false) on a
// combo box of 500 media types, bound to the real model of a description file in which 50 of
// them are forbidden by two-sided printing. Counts the model's constraint questions. Needs a
// display: run it under xvfb-run.
#include "ChoiceControls.h"
#include "MediaTypeListDescription.h"

#include "CNComboBox.h"
#include "JPUIComboBox.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/filename.h>

#include <fstream>

namespace {

constexpr int MediaTypes = 500;
constexpr int Constraints = 50;

long g_questions = 0; // constraint questions the control asked the model

// A device whose media type has `MediaTypes` values; two-sided printing forbids the first
// `Constraints` of them.
std::string LongListDescription()
{
    std::string text = MediaTypeListDescription(MediaTypes);
    text += "*%QuarnFlags *QnDuplex Command\n"
            "*%QuarnGroup: *QnDuplex FPMedia/Media \"\"\n"
            "*OpenUI *QnDuplex/Two-Sided: PickOne\n*DefaultQnDuplex: False\n"
            "*QnDuplex False/Off: \"\"\n*QnDuplex TopBinding/Top Binding: \"\"\n"
            "*CloseUI: *QnDuplex\n";
    for (int i = 0; i < Constraints; ++i) {
        const std::string media = "*MediaType M" + std::to_string(i * (MediaTypes / Constraints));
        text += "*UIConstraints: " + media + " *QnDuplex TopBinding\n";
        text += "*UIConstraints: *QnDuplex TopBinding " + media + "\n";
    }
    return text;
}

class CountingComboBox : public JPUIComboBox
{
public:
    using JPUIComboBox::JPUIComboBox;
    bool DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                  CStdStr<wchar_t>& key) const override
    {
        ++g_questions;
        return JPUIComboBox::DisplayStringToOptionKey(text, key);
    }
};

// A session on the long-list device with two-sided printing on, and the combo box in a frame.
class LongList
{
public:
    LongList() : m_path(WriteDescription()), m_session({m_path.ToStdWstring()}, 1, L"KRD", 1)
    {
        const long session = m_session.Id();
        m_session.Session().GetUIManager().CreateUIs(session, nullptr, nullptr, wxLANGUAGE_ENGLISH);
        m_session.Session().GetControlInfo()->SetControlSetting(L"*QnDuplex", L"TopBinding");
        m_frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(0, 0), wxSize(400, 200));
        m_combo = new CountingComboBox(session, m_frame, L"*MediaType", 0);
        m_frame->Show();
    }
    ~LongList()
    {
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        wxRemoveFile(m_path);
    }
    CountingComboBox& Combo() { return *m_combo; }

private:
    static wxString WriteDescription()
    {
        const wxString path = wxFileName::CreateTempFileName("long-list") + ".ppd";
        std::ofstream(path.ToStdString()) << LongListDescription();
        return path;
    }

    JPUIConfigFactory m_states;
    ContainerWindowFactory m_windows;
    wxString m_path;
    ModuleUISession m_session;
    wxFrame* m_frame = nullptr;
    CountingComboBox* m_combo = nullptr;
};

void BM_ResetItemsOfALongList(benchmark::State& state)
{
    LongList list;
    g_questions = 0;
    for (auto _ : state)
        list.Combo().ResetItems(false);
    int disabled = 0;
    const CNComboBox& combo = *list.Combo().GetComboBoxHandle();
    for (unsigned int i = 0; i < combo.GetCount(); ++i)
        disabled += combo.ItemEnabled(static_cast<int>(i)) ? 0 : 1;
    state.SetItemsProcessed(state.iterations() * MediaTypes);
    state.counters["questions_per_item"] =
        static_cast<double>(g_questions) / static_cast<double>(state.iterations() * MediaTypes);
    state.counters["disabled_items"] = disabled;
}
BENCHMARK(BM_ResetItemsOfALongList)->Unit(benchmark::kMillisecond);

} // namespace
