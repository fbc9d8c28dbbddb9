// The job-properties window on a device of 300 options in 10 groups with 50 jobs: JP1_1OpenUI up
// to the window's first idle, and switching the job chooser from all jobs to one and back,
// beside the model's LoadSelectedJobs alone for the same two selections. Needs a display: run it
// under xvfb-run.
#include "JobWindowServer.h"

#include "PickJob.h"

#include "CNChoice.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int GroupCount = 10;
constexpr int OptionsPerGroup = 30;
constexpr int JobCount = 50;

std::string WriteDevice()
{
    return WritePickListDevice("job-window-bench", GroupCount, OptionsPerGroup);
}

void BM_OpenUIToFirstIdle(benchmark::State& state)
{
    JobWindowServer server(WriteDevice(), JobCount);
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

// The window of a UI session over the device with JobCount jobs.
class ShownWindow
{
public:
    ShownWindow() : m_server(WriteDevice(), JobCount), m_window(m_server) {}
    JPFrame& Frame() { return m_window.Frame(); }
    QnControlInfo& Model() { return m_window.Model(); }

private:
    JobWindowServer m_server;
    ShownJobWindow m_window;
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
