// The layout panel's choice taken Booklet -> Gang-up Print -> Booklet for 50 selected jobs,
// headless on tests/fixtures/ui/layout-panel.ppd (a window that refreshes nothing), beside the
// same booklet keys written with bare QnControlInfo::SetJobControlSetting calls: the model's
// share of the work.
#include "ModuleUISession.h"

#include "BookletChoice.h"
#include "JPUIContainer.h"
#include "JPUISession.h"
#include "QnControlInfo.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Jobs = 50;

class QuietWindow : public BookletChoiceWindow
{
public:
    explicit QuietWindow(long session) : m_session(session) {}
    void RefreshEverywhere(const CStdStr<wchar_t>&) override {}
    void SettingChanged() override {}
    bool ResolveConflicts() override { return false; }
    bool RestoreSettings(const JPSettingsBackup& memory) override
    {
        return JPUIContainer::WriteBackupSettings(m_session, memory, [] { return false; });
    }
    void ResetScale() override {}
    void ShowChoice(int) override {}
    void ShowSummaries(const wxString&, const wxString&) override {}

private:
    long m_session;
};

struct Session
{
    Session() : module({UIFixture("layout-panel.ppd")}, 1, L"KRD", Jobs)
    {
        std::vector<int32_t> all;
        for (int32_t job = 0; job < Jobs; ++job)
            all.push_back(job);
        Model().SetJobSelected(all);
    }
    QnControlInfo& Model() const { return *module.Session().GetControlInfo(); }
    ModuleUISession module;
};

void SelectBookletGangupBooklet(benchmark::State& state)
{
    Session session;
    QuietWindow window(session.module.Id());
    BookletChoice choice(session.module.Id(), window);
    (void)choice.SelectBooklet(1);
    for (auto _ : state) {
        (void)choice.SelectBooklet(2);
        (void)choice.SelectBooklet(1);
        (void)choice.SelectBooklet(2);
        benchmark::DoNotOptimize(choice.SelectBooklet(1));
    }
}
BENCHMARK(SelectBookletGangupBooklet)->Unit(benchmark::kMillisecond);

// Each booklet key of every job written four times, as the four choices above write them.
void BareJobSettings(benchmark::State& state)
{
    Session session;
    QnControlInfo& model = session.Model();
    std::vector<CStdStr<wchar_t>> keys;
    model.GetSubGroupControls(L"FPLayout", L"FPBookletMaker", keys);
    std::vector<KeyValue> settings;
    for (const CStdStr<wchar_t>& key : keys) {
        KeyValue pair(key, L"");
        model.GetJobControlSetting(0, pair);
        settings.push_back(pair);
    }
    for (auto _ : state) {
        for (int pass = 0; pass < 4; ++pass) {
            for (int32_t job = 0; job < Jobs; ++job) {
                for (const KeyValue& pair : settings)
                    benchmark::DoNotOptimize(model.SetJobControlSetting(job, pair));
            }
        }
    }
}
BENCHMARK(BareJobSettings)->Unit(benchmark::kMillisecond);

} // namespace
