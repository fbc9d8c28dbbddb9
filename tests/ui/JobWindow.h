#pragma once

// The job-properties window over the module's exported functions and the runtime tests' fake
// host, with the window layers installed as the module installs them: a server session on a
// description file (tests/fixtures/ui/job-window.ppd by default) with named jobs, then either a
// window built and shown without its modal loop (Build), or the host's JP1_1OpenUI with a
// script that acts inside the window's modal loop (Run).
#include "EventPump.h"
#include "FakeHost.h"
#include "GuiTest.h"
#include "ModalTesting.h"
#include "ModuleUISession.h"

#include "JPFrame.h"
#include "JPFrameFactory.h"
#include "JPUIConfig.h"
#include "JPUIConfigFactory.h"

#include "JPGroupContainer.h"
#include "JPGroupPanelBase.h"
#include "JPUIBase.h"
#include "JPUIContainer.h"

#include "JPCtrlData.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"
#include "propdeck.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// One job as the host hands it in: its attributes besides "ID" and "title"; "status" is "held"
// and "pdl" "postscript" unless given.
struct HostJob
{
    std::wstring id;
    std::wstring title;
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
};

class JobWindowTest : public GuiTest
{
protected:
    void TearDown() override
    {
        if (m_id != -1)
            JP1_1DeleteUISession(m_id);
        if (m_begun)
            JP1_1EndSession(m_handle);
        m_id = -1;
        m_begun = false;
        m_host.reset();
        GuiTest::TearDown();
    }

    // A server session whose server's control scope is "KRD" or "Driver", with the jobs;
    // `adjust` may change the host's scenario (server features, fonts) first.
    void Begin(const std::vector<HostJob>& jobs, const std::wstring& controlScope = L"KRD",
               const std::wstring& device = UIFixture("job-window.ppd"),
               const std::function<void(FakeHost::Scenario&)>& adjust = {})
    {
        FakeHost::Scenario scenario =
            ServingDocument(ServerDocument({device}, L"en", L"operator", controlScope));
        if (adjust)
            adjust(scenario);
        m_host = std::make_unique<FakeHost>(std::move(scenario));
        BeginOn(m_host->Table(), jobs);
    }

    // A server session over the callback table of a host the test keeps for longer (deckrun's
    // host of the samples folder), with the jobs.
    void BeginOn(SDMFuncList* table, const std::vector<HostJob>& jobs)
    {
        ASSERT_EQ(JP1_1BeginSession(table, &m_handle), 0u);
        m_begun = true;
        while (JP1_1IsServerReady(m_handle) == 0)
            std::this_thread::yield();
        for (const HostJob& job : jobs)
            AddJob(job);
    }

    // Builds the window of a new UI session of the scope and shows it without a modal loop; its
    // texts are those of the string table loaded (StringTables.h), its fonts and language that
    // table's unless `language` says otherwise.
    JPFrame& Build(JPUIScope scope, const std::function<void(JPUISession&)>& before = {},
                   wxLanguage language = UILanguageManager::GetLanguage())
    {
        JPUIInfo info{};
        std::strcpy(info.szCaption, "Job Properties");
        EXPECT_EQ(JP1_1BeginUISession(m_handle, &info, scope, &m_id), 0u);
        JPUISession& session = *GetControlData(m_id);
        if (before)
            before(session);
        UIResourceManager::SetUIFontInfo(language); // as the session does
        session.GetUIManager().CreateUIs(m_id, &info, nullptr, language);
        auto* frame = dynamic_cast<JPFrame*>(session.GetUIManager().GetFrame());
        EXPECT_NE(frame, nullptr);
        frame->Show();
        PumpEvents();
        return *frame;
    }

    // The host opens the window (JP1_1OpenUI); `act` runs inside its modal loop and must end it.
    // The window's return code.
    JPRETURN_CODE Run(JPUIScope scope, const std::function<void(JPFrame&)>& act,
                      const char* caption = "Job Properties")
    {
        wxTheApp->CallAfter([act] {
            JPFrame* frame = OpenFrame();
            if (frame == nullptr) {
                ADD_FAILURE() << "no window is open";
                return;
            }
            PumpEvents();
            act(*frame);
        });
        // A script that leaves the window open fails, and nothing waits for a user.
        wxTimer watchdog(&Frame());
        Frame().Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            if (JPFrame* frame = OpenFrame()) {
                ADD_FAILURE() << "the window is still open";
                frame->EndModal(wxID_ABORT);
            }
        });
        watchdog.StartOnce(20000);
        JPUIInfo info{};
        std::strncpy(info.szCaption, caption, sizeof info.szCaption - 1);
        JPRETURN_CODE code = -1;
        EXPECT_EQ(JP1_1OpenUI(m_handle, &info, scope, nullptr, &code), 0u);
        return code;
    }

    // The job's values as the host reads them back.
    std::vector<std::pair<std::wstring, std::wstring>> HostValues(int32_t job) const
    {
        wchar_t* id = nullptr;
        SDMKeyValueList* list = nullptr;
        JP1_1GetJobKeyValues(m_handle, job, &id, &list);
        std::vector<std::pair<std::wstring, std::wstring>> values;
        for (int32_t i = 0; list != nullptr && i < list->nCount; ++i) {
            const SDMKeyValue& entry = list->pKeyValues[i];
            values.emplace_back(entry.szKey != nullptr ? entry.szKey : L"",
                                entry.szValue != nullptr ? entry.szValue : L"");
        }
        JP1_1Free(reinterpret_cast<void**>(&id));
        JP1_1Free(reinterpret_cast<void**>(&list));
        return values;
    }

    // The window of the running modal loop, or null.
    static JPFrame* OpenFrame()
    {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* frame = dynamic_cast<JPFrame*>(window); frame != nullptr && frame->IsShown())
                return frame;
        }
        return nullptr;
    }

    // A click of the window's button with the id, as the toolkit sends it.
    static void Click(wxWindow& window, int id) { ClickButton(window, id); }

    JPUISession& Session() const { return *GetControlData(m_id); }
    QnControlInfo& Model() const { return *Session().GetControlInfo(); }
    FakeHost& Host() { return *m_host; }
    void* Handle() const { return m_handle; }

    JPUIConfigFactory m_stateFactory;
    JPFrameFactory m_windowFactory;
    int32_t m_id = -1;

private:
    void AddJob(const HostJob& job)
    {
        std::vector<std::pair<std::wstring, std::wstring>> pairs = {{L"ID", job.id},
                                                                    {L"title", job.title}};
        pairs.insert(pairs.end(), job.attributes.begin(), job.attributes.end());
        for (const auto& fallback :
             {std::make_pair(L"status", L"held"), std::make_pair(L"pdl", L"postscript")}) {
            const bool given = std::any_of(pairs.begin(), pairs.end(), [&](const auto& pair) {
                return pair.first == fallback.first;
            });
            if (!given)
                pairs.emplace_back(fallback.first, fallback.second);
        }
        std::vector<SDMKeyValue> entries;
        for (auto& [key, value] : pairs)
            entries.push_back(
                {const_cast<wchar_t*>(key.c_str()), const_cast<wchar_t*>(value.c_str())});
        const SDMKeyValueList list{entries.data(), static_cast<int32_t>(entries.size())};
        JP1_1SetJobKeyValues(m_handle, &list);
    }

    TestDevices m_devices;
    std::unique_ptr<FakeHost> m_host;
    void* m_handle = nullptr; // the first server's handle is null
    bool m_begun = false;
};

// Three jobs; the last one's name is wider than the job chooser of a window at its minimum width.
inline std::vector<HostJob> ThreeJobs()
{
    return {{L"101", L"Annual report", {}},
            {L"102", L"Brochure", {}},
            {L"103",
             L"Quarterly figures of the northern region, final version with the appendix and the "
             L"notes of the finance department",
             {}}};
}

// The job's page size as the model holds it.
inline std::wstring PageSizeOf(const QnControlInfo& model, int32_t job)
{
    KeyValue setting(L"*PageSize", L"");
    model.GetJobControlSetting(job, setting);
    return setting.value;
}

// The control the window's feature panels built for the option; null, and a failure, when none
// did.
inline JPUIBase* PanelControl(JPFrame& frame, const std::wstring& key)
{
    JPUIBase* control = frame.GetGroupContainer()->GetUIBaseFromKeyword(key);
    EXPECT_NE(control, nullptr) << "no panel built a control of the option";
    return control;
}
