#pragma once

// The value controls (text entry, float and integer spin, scale, length and margin) in a shown
// option container over a UI session of tests/fixtures/ui/value-controls.ppd, with a main
// window that records what it is asked (OptionContainers.h), and the ways a user fills their
// fields.
#include "EventPump.h"
#include "OptionContainers.h"

#include "CNFloatSpinCtrl.h"
#include "CNSpinCtrl.h"

#include <wx/textctrl.h>

#include <clocale>
#include <string>
#include <utility>

// The C library's whole locale for the life of the object.
class WholeLocale
{
public:
    explicit WholeLocale(const char* name) : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        m_set = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~WholeLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    WholeLocale(const WholeLocale&) = delete;
    WholeLocale& operator=(const WholeLocale&) = delete;
    bool IsSet() const { return m_set; }

private:
    std::string m_previous;
    bool m_set = false;
};

class ValueControlTest : public GuiTest
{
protected:
    // The session's index; scope 3 gives UI type 1, scope 2 UI type 7 (see OptionItems.h).
    long Open(int jobs = 1, JPUIScope scope = 1)
    {
        // The controls of an earlier session must not outlive it.
        if (m_container != nullptr)
            m_container->Destroy();
        m_container = nullptr;
        m_session.reset();
        m_session = std::make_unique<ModuleUISession>(
            std::vector<std::wstring>{UIFixture("value-controls.ppd")}, scope, L"KRD", jobs);
        Session().GetUIManager().CreateUIs(m_session->Id(), nullptr, nullptr, wxLANGUAGE_ENGLISH);
        m_window.m_calls.clear();
        m_window.m_containers.clear();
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
        control->SetUIFromControl();
        PumpEvents();
        return control;
    }

    // The field's text replaced as a paste would replace it: the field's own events run.
    static void Type(CNFloatSpinCtrl* spin, const wxString& text)
    {
        spin->GetText()->SetValue(text);
    }
    static void Type(CNSpinCtrl* spin, const wxString& text) { spin->GetText()->SetValue(text); }
    static void Type(wxTextCtrl* field, const wxString& text) { field->SetValue(text); }

    // The focus leaves the control for `next` (null: for no window).
    static void LeaveFor(wxWindow* control, wxWindow* next)
    {
        wxFocusEvent left(wxEVT_KILL_FOCUS, control->GetId());
        left.SetEventObject(control);
        left.SetWindow(next);
        control->GetEventHandler()->ProcessEvent(left);
    }

    JPUISession& Session() const { return m_session->Session(); }
    QnControlInfo& Model() const { return *Session().GetControlInfo(); }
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
