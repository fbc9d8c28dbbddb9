#pragma once

// The mailbox-number, pages-per-sheet and print-range controls in a shown option container over
// a UI session of tests/fixtures/ui/range-controls.ppd (or another description file of
// tests/fixtures/ui), with a main window that records what it is asked and lets the print-range
// control answer for the print range (OptionContainers.h). The server's features may be given.
#include "EventPump.h"
#include "OptionContainers.h"

#include "JPJob.h"
#include "JobManager.h"

#include "QnUnknownSetting.h"

#include <wx/textctrl.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

using ServerFeatures = std::map<std::wstring, std::optional<std::wstring>>;

// A server that offers variable-data record ranges and imposition.
inline ServerFeatures RecordsAndSheets()
{
    return {{L"VDPImpose", L"30"}, {L"VARNOVERSION", L"30"}};
}

class RangeControlTest : public GuiTest
{
protected:
    // The session's index; scope 4 allows the unknown value, scope 1 does not.
    long Open(int jobs = 1, JPUIScope scope = 1, const ServerFeatures& features = {},
              const std::string& fixture = "range-controls.ppd")
    {
        // The controls of an earlier session must not outlive it.
        if (m_container != nullptr)
            m_container->Destroy();
        m_container = nullptr;
        m_window.m_containers.clear();
        m_session.reset();
        m_session = std::make_unique<ModuleUISession>(std::vector<std::wstring>{UIFixture(fixture)},
                                                      scope, L"KRD", jobs,
            /*processedJobs=*/false, {}, features);
        Session().GetUIManager().CreateUIs(m_session->Id(), nullptr, nullptr, wxLANGUAGE_ENGLISH);
        m_window.m_calls.clear();
        m_container = new RecordingContainer(m_session->Id(), &Frame());
        m_container->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_container->SetSize(Frame().GetClientSize());
        m_window.m_containers.push_back(m_container);
        return m_session->Id();
    }
    void TearDown() override
    {
        m_window.m_containers.clear();
        GuiTest::TearDown();
        m_container = nullptr; // destroyed with the frame
        m_session.reset();
    }

    // A control built in the container, added as the window's panels add theirs, showing the
    // model's value.
    template <typename Control, typename... Args> Control* Add(Args&&... args)
    {
        auto* control =
            new Control(m_container->GetSession(), m_container, std::forward<Args>(args)...);
        m_container->AddUIBase(control, /*inDialog=*/false);
        m_container->GetSizer()->Add(control, wxSizerFlags().Border(wxALL, 4));
        m_container->Layout();
        control->UpdateUIFromControl();
        PumpEvents();
        return control;
    }

    // The field's text as a user's typing leaves it: the field's own text event runs.
    static void Type(wxTextCtrl* field, const wxString& text) { field->SetValue(text); }
    // The radio button clicked: checked, then its event as the toolkit sends it.
    static void Click(wxRadioButton* button)
    {
        button->SetValue(true);
        wxCommandEvent clicked(wxEVT_RADIOBUTTON, button->GetId());
        clicked.SetEventObject(button);
        clicked.SetInt(1);
        button->GetEventHandler()->ProcessEvent(clicked);
    }
    // The focus leaves the control for `next` (null: for no window).
    static void LeaveFor(wxWindow* control, wxWindow* next)
    {
        wxFocusEvent left(wxEVT_KILL_FOCUS, control->GetId());
        left.SetEventObject(control);
        left.SetWindow(next);
        control->GetEventHandler()->ProcessEvent(left);
    }

    void Set(const std::wstring& key, const std::wstring& value)
    {
        ASSERT_GE(Model().SetControlSetting(key, value), 0) << "setting up " << value;
    }
    void SelectJobs(const std::vector<int32_t>& jobs) { Model().SetJobSelected(jobs); }
    JPJob& Job(int32_t index) const { return *Session().GetJobManager().GetJob(index); }
    bool Called(const std::string& call) const
    {
        const std::vector<std::string>& calls = m_window.m_calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    JPUISession& Session() const { return m_session->Session(); }
    QnControlInfo& Model() const { return *Session().GetControlInfo(); }
    JPUIConfig& Config() const { return *GetJPUIConfig(m_session->Id()); }
    std::vector<std::string>& Calls() { return m_window.m_calls; }
    RecordingContainer* Container() const { return m_container; }
    CStdStr<wchar_t> Current(const std::wstring& key) const
    {
        CStdStr<wchar_t> value;
        Model().GetControlCurrentSetting(key, value);
        return value;
    }

    ScriptedConstraintDialogs m_dialogs;

private:
    JPUIConfigFactory m_states;
    ContainerWindowFactory m_window;
    std::unique_ptr<ModuleUISession> m_session;
    RecordingContainer* m_container = nullptr; // a child of the frame
};
