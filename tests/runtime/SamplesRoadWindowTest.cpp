// deckrun's samples road run in the test's process over the module's functions, with a scripted
// window: after the constraint step that saves the jobs' changed settings, the window opens on
// each job's own settings with the saved change laid over them, the copies the samples ask for
// among them.
#include "FakeToolkit.h"
#include "FakeWindow.h"
#include "FolderInEnvironment.h"

#include "HostRoad.h"
#include "PropDeckLibrary.h"
#include "SampleHost.h"
#include "SampleJobs.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "TestPaths.h"
#include "propdeck.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

PropDeckApi LinkedApi()
{
    PropDeckApi api;
    api.beginSession = &JP1_1BeginSession;
    api.isServerReady = &JP1_1IsServerReady;
    api.beginUISession = &JP1_1BeginUISession;
    api.setJobKeyValues = &JP1_1SetJobKeyValues;
    api.setJobLockedKeys = &JP1_1SetJobLockedKeys;
    api.setWatermarks = &JP1_1SetWatermarks;
    api.openUI = &JP1_1OpenUI;
    api.isKeyValueConstrained = &IsKeyValueConstrained;
    api.getJobCount = &JP1_1GetJobCount;
    api.getJobKeyValues = &JP1_1GetJobKeyValues;
    api.getJobLockedKeys = &JP1_1GetJobLockedKeys;
    api.getWatermarks = &JP1_1GetWatermarks;
    api.free = &JP1_1Free;
    api.deleteUISession = &JP1_1DeleteUISession;
    api.endUISession = &JP1_1EndUISession;
    api.endSession = &JP1_1EndSession;
    api.dllEnd = &JP1_1DllEnd;
    return api;
}

// Job index to (key to the value the window's model holds for that job).
using WindowSettings = std::vector<std::map<std::wstring, std::wstring>>;

// Runs the samples road with a window that reads these keys of each job it opens on and is
// cancelled; `output` gets what the road printed.
WindowSettings RunWithAWindowReading(std::initializer_list<const wchar_t*> keys,
                                     std::string& output)
{
    FolderInEnvironment preferences{"XDG_CONFIG_HOME"};
    FakeToolkit toolkit;
    SampleHost host;
    SampleJobs jobs;
    std::string error;
    EXPECT_TRUE(host.Load(SamplesDir(), /*locale=*/"", error)) << error;
    EXPECT_TRUE(jobs.Load(SamplesDir() + "/jobs.txt", error)) << error;

    WindowSettings shown;
    FakeWindowFactory window({[&shown, keys](int32_t id, bool&) {
        const QnControlInfo& model = *GetControlData(id)->GetControlInfo();
        std::vector<int32_t> selected;
        model.GetJobSelected(selected);
        for (int32_t job : selected) {
            std::map<std::wstring, std::wstring> settings;
            for (const wchar_t* key : keys) {
                KeyValue setting(key, L"");
                model.GetJobControlSetting(job, setting);
                settings[key] = setting.value;
            }
            shown.push_back(settings);
        }
        return JPUIWindow::CommandCancel;
    }});
    std::ostringstream out;
    EXPECT_EQ(RunHostRoad(LinkedApi(), host, jobs, /*withWindow=*/true, out), 0) << out.str();
    EXPECT_EQ(host.OutstandingBlocks(), 0);
    output = out.str();
    return shown;
}

} // namespace

TEST(SamplesRoadWindow, OpensOnEachJobsOwnSettingsWithTheSavedChange)
{
    std::string output;
    const WindowSettings shown =
        RunWithAWindowReading({L"*PageSize", L"*MediaType", L"*Duplex"}, output);
    const WindowSettings expected = {
        {{L"*PageSize", L"A4"}, {L"*MediaType", L"Gloss"}, {L"*Duplex", L"DuplexNoTumble"}},
        {{L"*PageSize", L"Letter"}, {L"*MediaType", L"Gloss"}, {L"*Duplex", L"None"}},
    };
    EXPECT_EQ(shown, expected) << output;
    EXPECT_NE(output.find("taken, the jobs' changed settings saved"), std::string::npos)
        << output;
}

// The first sample job's 25 copies used to show as 1: the samples named the copies key of the
// driver scope, and their session is in the job-management scope, whose copies control is
// "*num copies".
TEST(SamplesRoadWindow, ShowsTheCopiesOfTheFirstSampleJob)
{
    std::string output;
    const WindowSettings shown = RunWithAWindowReading({L"*num copies"}, output);
    ASSERT_EQ(shown.size(), 2u) << output;
    EXPECT_EQ(shown[0].at(L"*num copies"), L"25") << output;
}
