// The job-properties window on a device of 300 options in 10 groups with 50 jobs: JP1_1OpenUI up
// to the window's first idle, and switching the job chooser from all jobs to one and back,
// beside the model's LoadSelectedJobs alone for the same two selections. Needs a display: run it
// under xvfb-run.
#include "FakeHost.h"

#include "EventPump.h"
#include "PickJob.h"

#include "JPFrame.h"
#include "JPFrameFactory.h"
#include "JPUIConfigFactory.h"

#include "CNChoice.h"
#include "JPCtrlData.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "UIResourceManager.h"
#include "propdeck.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int GroupCount = 10;
constexpr int OptionsPerGroup = 30;
constexpr int JobCount = 50;

// A description file of GroupCount groups of OptionsPerGroup pick lists of three choices.
std::string WriteDevice()
{
    char path[] = "/tmp/job-window-bench-XXXXXX.ppd";
    const int file = mkstemps(path, 4);
    close(file);
    std::ofstream out(path);
    out << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*LanguageEncoding: ISOLatin1\n"
           "*Manufacturer: \"Quarn\"\n*ModelName: \"Bench\"\n*NickName: \"Bench\"\n";
    for (int g = 0; g < GroupCount; ++g)
        out << "*%QuarnGroupName Group" << g << "/Group " << g << ": \"\"\n";
    for (int g = 0; g < GroupCount; ++g) {
        for (int o = 0; o < OptionsPerGroup; ++o) {
            const std::string key = "Opt" + std::to_string(g) + "x" + std::to_string(o);
            out << "*%QuarnFlags *" << key << ": Command\n*%QuarnGroup *" << key << ": Group" << g
                << "/Group " << g << "\n*OpenUI *" << key << "/Option " << key
                << ": PickOne\n*Default" << key << ": A\n";
            for (const char* choice : {"A", "B", "C"})
                out << "*" << key << " " << choice << "/" << choice << ": \"\"\n";
            out << "*CloseUI: *" << key << "\n";
        }
    }
    return path;
}

// A server session over the device with JobCount jobs, the window layers installed.
class Server
{
public:
    Server()
        : m_path(WriteDevice()),
          m_host(ServingDocument(ServerDocument({std::wstring(m_path.begin(), m_path.end())})))
    {
        JP1_1BeginSession(m_host.Table(), &m_handle);
        while (JP1_1IsServerReady(m_handle) == 0)
            std::this_thread::yield();
        for (int job = 0; job < JobCount; ++job) {
            const std::wstring id = std::to_wstring(job + 1);
            const std::wstring title = L"Job " + id;
            SDMKeyValue entries[] = {{const_cast<wchar_t*>(L"ID"), const_cast<wchar_t*>(id.c_str())},
                                     {const_cast<wchar_t*>(L"title"),
                                      const_cast<wchar_t*>(title.c_str())},
                                     {const_cast<wchar_t*>(L"status"), const_cast<wchar_t*>(L"held")}};
            const SDMKeyValueList list{entries, 3};
            JP1_1SetJobKeyValues(m_handle, &list);
        }
    }
    ~Server()
    {
        JP1_1EndSession(m_handle);
        std::remove(m_path.c_str());
    }
    void* Handle() const { return m_handle; }

private:
    std::string m_path;
    FakeHost m_host;
    JPUIConfigFactory m_states;
    JPFrameFactory m_windows;
    void* m_handle = nullptr;
};

void BM_OpenUIToFirstIdle(benchmark::State& state)
{
    Server server;
    JPUIInfo info{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::chrono::steady_clock::time_point idle;
        wxTheApp->CallAfter([&] {
            idle = std::chrono::steady_clock::now();
            for (wxWindow* window : wxTopLevelWindows) {
                if (auto* frame = dynamic_cast<JPFrame*>(window); frame != nullptr && frame->IsModal())
                    frame->EndModal(wxID_CANCEL);
            }
        });
        JPRETURN_CODE code = -1;
        JP1_1OpenUI(server.Handle(), &info, 1, nullptr, &code);
        state.SetIterationTime(std::chrono::duration<double>(idle - start).count());
    }
}
BENCHMARK(BM_OpenUIToFirstIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The window of a UI session, shown without its modal loop.
class ShownWindow
{
public:
    ShownWindow()
    {
        JPUIInfo info{};
        JP1_1BeginUISession(m_server.Handle(), &info, 1, &m_id);
        JPUISession& session = *GetControlData(m_id);
        UIResourceManager::SetUIFontInfo(wxLANGUAGE_ENGLISH);
        session.GetUIManager().CreateUIs(m_id, &info, nullptr, wxLANGUAGE_ENGLISH);
        m_frame = dynamic_cast<JPFrame*>(session.GetUIManager().GetFrame());
        m_frame->Show();
        PumpEvents();
    }
    ~ShownWindow() { JP1_1DeleteUISession(m_id); }
    JPFrame& Frame() { return *m_frame; }
    QnControlInfo& Model() { return *GetControlData(m_id)->GetControlInfo(); }

private:
    Server m_server;
    int32_t m_id = -1;
    JPFrame* m_frame = nullptr;
};

void BM_SwitchAllJobsToOneAndBack(benchmark::State& state)
{
    ShownWindow window;
    CNChoice& chooser = *window.Frame().GetJobChoice();
    for (auto _ : state) {
        PickJob(chooser, 1);
        PickJob(chooser, 0);
    }
}
BENCHMARK(BM_SwitchAllJobsToOneAndBack)->Unit(benchmark::kMillisecond);

void BM_LoadSelectedJobsOneAndAll(benchmark::State& state)
{
    ShownWindow window;
    QnControlInfo& model = window.Model();
    std::vector<int32_t> all;
    for (int32_t job = 0; job < JobCount; ++job)
        all.push_back(job);
    for (auto _ : state) {
        model.SetJobSelected({0});
        model.LoadSelectedJobs();
        model.SetJobSelected(all);
        model.LoadSelectedJobs();
    }
}
BENCHMARK(BM_LoadSelectedJobsOneAndAll)->Unit(benchmark::kMillisecond);

} // namespace
