#pragma once

// The job-properties window with the job overview, over tests/fixtures/ui/job-overview.ppd by
// default, with stand-ins for what the window's later panels give the overview: the details
// panel's display texts (the job's value as its option's display name; a value without a name
// as it stands; the unknown marker as the unknown setting's name; texts a test gives) and the
// mixed-media control (a description of each entry, its values' option names, the commands of
// the context menu, recorded).
#include "JobWindow.h"

#include "JPGroupControlBase.h"
#include "JPGroupControls.h"
#include "JPGroupPanel.h"
#include "JPJobViewPanel.h"
#include "JPUIBase.h"
#include "JPUIBaseControl.h"
#include "JPUIJobOverview.h"
#include "JPUIJobViewPanel1.h"
#include "JPUIJobViewPanel2.h"

#include "QnMMSetting.h"
#include "QnUnknownSetting.h"

#include <map>
#include <set>

// Held jobs named "Job 1", "Job 2", ...
inline std::vector<HostJob> NamedJobs(int count)
{
    std::vector<HostJob> jobs;
    for (int i = 1; i <= count; ++i)
        jobs.push_back({std::to_wstring(100 + i), L"Job " + std::to_wstring(i), {}});
    return jobs;
}

// Controls of a group built empty: the tests add the items the overview shows.
class EmptyGroupControls : public JPGroupControls
{
public:
    using JPGroupControls::JPGroupControls;
    void AddGroupControls() override {}
};

// A page with empty controls, shown with or without the job overview.
class StandInPanel : public JPGroupPanel
{
public:
    StandInPanel(long session, wxWindow* parent, const KeyValue& group, bool showOverview)
        : JPGroupPanel(session, parent, group), m_showOverview(showOverview)
    {
    }
    bool GetShowOverview() const override { return m_showOverview; }
    void CreateControlUI(long session) override
    {
        SetControlUI(new EmptyGroupControls(session, this, GetGroup(), 0));
    }

private:
    bool m_showOverview;
};

// The window's pages, the summary group's shown without the job overview as the details panel.
class StandInGroupContainer : public JPGroupContainer
{
public:
    using JPGroupContainer::JPGroupContainer;
    JPGroupPanelBase* CreateGroupPanel(wxWindow* parent, const KeyValue& group) override
    {
        return new StandInPanel(m_nSession, parent, group, group.key != L"FPSummary");
    }
};

class StandInFrame : public JPFrame
{
public:
    using JPFrame::JPFrame;

    void CreateGroupContainer() override
    {
        m_groupContainer = std::make_unique<StandInGroupContainer>(m_sessionId);
    }

    bool HasSummaryUI() override { return true; }
    void GetJobControlUISetting(long, int32_t job, const CStdStr<wchar_t>& key,
                                CStdStr<wchar_t>& text) override
    {
        text.clear();
        if (emptyKeys.count(key) != 0)
            return;
        if (const auto given = texts.find(key); given != texts.end()) {
            text = given->second;
            return;
        }
        QnControlInfo& model = *GetControlData(m_sessionId)->GetControlInfo();
        KeyValue setting(key, L"");
        if (model.GetJobControlSetting(job, setting) < 0)
            return;
        if (IsUnknownSetting(setting.value))
            text = JPUIBaseControl::GetUnknownSettingName();
        else if (model.FindOptionControl(key) == nullptr ||
                 model.GetControlOptionNameFromKey(key, setting.value, text, job) < 0 ||
                 text.empty())
            text = setting.value;
    }

    bool HasMixedMediaUI() override { return mixedMediaUI; }
    bool GetMixedMediaDescription(enumMMSettingType, const CStdStr<wchar_t>& range,
                                  CStdStr<wchar_t>& text) override
    {
        text = mixedMediaUI ? L"Pages " + range : L"";
        return mixedMediaUI;
    }
    int32_t GetMixedMediaValueName(long session, const CStdStr<wchar_t>& key,
                                   const CStdStr<wchar_t>& value, CStdStr<wchar_t>& text) override
    {
        if (!mixedMediaUI)
            return JPFrame::GetMixedMediaValueName(session, key, value, text);
        return GetControlData(m_sessionId)
            ->GetControlInfo()
            ->GetControlOptionNameFromKey(key, value, text, -1);
    }
    void GoToMixedMediaSetting(int32_t setting) override { commands.push_back({200, setting}); }
    void EditMixedMediaSetting(int32_t setting) override { commands.push_back({201, setting}); }

    std::set<CStdStr<wchar_t>> emptyKeys;               // keys whose texts are empty for every job
    std::map<CStdStr<wchar_t>, CStdStr<wchar_t>> texts; // keys whose texts are given, every job
    bool mixedMediaUI = true;
    std::vector<std::pair<int, int32_t>> commands; // menu id and setting index
};

class StandInFrameFactory : public JPFrameFactory
{
protected:
    std::unique_ptr<JPFrame> NewFrame(int32_t session, wxWindow* parent) override
    {
        return std::make_unique<StandInFrame>(session, parent);
    }
};

class JobOverviewTest : public JobWindowTest
{
protected:
    // A window of UI type 0 on the device with the jobs.
    StandInFrame& BuildWindow(const std::vector<HostJob>& jobs,
                              const std::wstring& device = UIFixture("job-overview.ppd"))
    {
        Begin(jobs, L"KRD", device);
        auto& frame = dynamic_cast<StandInFrame&>(Build(1));
        frame.SetSize(900, 700);
        PumpEvents();
        return frame;
    }

    using Options = std::vector<std::pair<std::wstring, std::wstring>>; // key, name

    // The window with the jobs and the media page chosen, holding items of the options.
    StandInFrame& BuildWithOptions(int jobCount, const Options& options)
    {
        StandInFrame& frame = BuildWindow(NamedJobs(jobCount));
        SelectGroup(frame, L"FPMedia");
        for (const auto& [key, name] : options)
            AddItem(frame, key, name);
        return frame;
    }

    static JPUIJobOverview& Overview(JPFrame& frame) { return *frame.GetJobOverview(); }
    static JPUIJobViewPanel1& Names(JPFrame& frame) { return *Overview(frame).GetNamesView(); }
    static JPUIJobViewPanel2& Settings(JPFrame& frame)
    {
        return *Overview(frame).GetSettingsView();
    }

    // The page of the group, selected.
    static void SelectGroup(JPFrame& frame, const std::wstring& group)
    {
        frame.SelectGroupPanel(frame.GetGroupContainer()->GetGroupIndex(CStdStr<wchar_t>(group)));
        PumpEvents();
    }

    // A bare item of the key (named `name`) in the current page's controls, as a feature panel
    // adds one; the overview rebuilds its columns.
    static void AddItem(JPFrame& frame, const std::wstring& key, const std::wstring& name)
    {
        JPUIContainer& controls =
            *frame.GetGroupContainer()->GetCurrentPanel()->GetControlContainer();
        auto* item = new JPUIBase(controls.GetSession(), &controls, key, name, JPStyleNoName);
        controls.AddUIBase(item, /*inDialog=*/false);
        if (controls.GetSizer() == nullptr)
            controls.SetSizer(new wxBoxSizer(wxVERTICAL));
        controls.GetSizer()->Add(item);
        frame.GetJobOverview()->UpdateJobViewJobSettings();
        PumpEvents();
    }

    StandInFrameFactory m_standIns; // replaces the plain window factory of the base
};
