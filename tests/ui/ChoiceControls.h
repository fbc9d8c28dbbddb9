#pragma once

// Choice-type option controls over a UI session of the harness: a fixture on the option-controls
// device (tests/fixtures/ui/option-controls.ppd) with a main-window stand-in that passes refreshes
// to its container, scripted constraint dialogs, and one container in the test's frame that the
// controls are added to as a feature panel adds them.
#include "OptionContainers.h"

#include "EventPump.h"
#include "UserInput.h"

#include "QnUnknownSetting.h"

#include <wx/frame.h>

#include <memory>
#include <string>

class ChoiceControlTest : public GuiTest
{
protected:
    // The session's index; scope 4 allows the unknown value, scope 1 does not.
    long Open(JPUIScope scope = 1, const std::string& fixture = "option-controls.ppd")
    {
        m_window.m_containers.clear();
        m_session.reset();
        m_session = std::make_unique<ModuleUISession>(
            std::vector<std::wstring>{UIFixture(fixture)}, scope, L"KRD", 1);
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
        m_session.reset();
    }

    RecordingContainer* Container() const { return m_container; }
    // The control in the container, showing the model's value, laid out and drawn.
    template <typename Item>
    Item* Add(Item* item)
    {
        m_container->AddUIBase(item, /*inDialog=*/false);
        m_container->GetSizer()->Add(item, 0, wxALL, 4);
        item->SetUIFromControl();
        m_container->Layout();
        PumpEvents();
        return item;
    }

    JPUISession& Session() const { return m_session->Session(); }
    QnControlInfo& Model() const { return *Session().GetControlInfo(); }
    JPUIConfig& Config() const { return *GetJPUIConfig(m_session->Id()); }
    std::vector<std::string>& Calls() { return m_window.m_calls; }
    CStdStr<wchar_t> Current(const std::wstring& key) const
    {
        CStdStr<wchar_t> value;
        Model().GetControlCurrentSetting(key, value);
        return value;
    }
    void Set(const std::wstring& key, const std::wstring& value)
    {
        ASSERT_GE(Model().SetControlSetting(key, value), 0) << "setting up " << value;
    }
    bool Called(const std::string& call) const
    {
        return std::find(m_window.m_calls.begin(), m_window.m_calls.end(), call) !=
               m_window.m_calls.end();
    }

    ScriptedConstraintDialogs m_dialogs;

private:
    JPUIConfigFactory m_states;
    ContainerWindowFactory m_window;
    std::unique_ptr<ModuleUISession> m_session;
    RecordingContainer* m_container = nullptr; // a child window of the test's frame
};

// A control that counts and records the values it is asked to write.
template <typename Control>
class WriteRecording : public Control
{
public:
    using Control::Control;
    long SetControlSetting(const CStdStr<wchar_t>& value) override
    {
        m_written.push_back(value);
        m_statuses.push_back(Control::SetControlSetting(value));
        return m_statuses.back();
    }

    std::vector<CStdStr<wchar_t>> m_written;
    std::vector<long> m_statuses;
};
