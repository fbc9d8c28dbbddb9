#pragma once

// The job dialogs over a UI session on tests/fixtures/ui/job-dialogs.ppd, with the real
// constraint dialog and custom page size dialog installed as the module installs them, UI state,
// and a main window that records refreshes and passes them on to its containers.
#include "ModalTesting.h"
#include "OptionContainers.h"
#include "Screenshot.h"

#include "JPDlgConstraint.h"
#include "JPDlgConstraintFactory.h"
#include "JPDlgContainer.h"
#include "JPDlgCustomPageSize.h"
#include "JPJobMediaDialogs.h"
#include "JPUIPageSize.h"

#include <wx/button.h>
#include <wx/stattext.h>

// Answers a constraint dialog's modal run with a click of its OK or Cancel button, which does
// what the button does in a modal run (OK applies the proposal when the dialog applies it).
class AnswerConstraintDialog : public wxExpectModalBase<JPDlgConstraint, AnswerConstraintDialog>
{
public:
    explicit AnswerConstraintDialog(int answer = wxID_OK, int* opened = nullptr,
                                    wxString* title = nullptr)
        : m_answer(answer), m_opened(opened), m_title(title)
    {}

protected:
    int OnInvoked(JPDlgConstraint* dialog) const override
    {
        if (m_opened != nullptr)
            ++*m_opened;
        if (m_title != nullptr)
            *m_title = dialog->GetTitle();
        ClickButton(*dialog, m_answer);
        return m_answer;
    }

private:
    int m_answer;
    int* m_opened;
    wxString* m_title;
};

class JobDialogTest : public GuiTest
{
protected:
    long Open(int jobs = 1, JPUIScope scope = 1, const std::wstring& controlScope = L"KRD",
              const std::wstring& serverData = {})
    {
        m_session.reset();
        m_session = std::make_unique<ModuleUISession>(
            std::vector<std::wstring>{UIFixture("job-dialogs.ppd")}, scope, controlScope, jobs,
            false, std::map<int32_t, FakeHost::Scenario::PreviewPage>{},
            std::map<std::wstring, std::optional<std::wstring>>{}, serverData);
        Session().GetUIManager().CreateUIs(m_session->Id(), nullptr, nullptr, wxLANGUAGE_ENGLISH);
        m_window.m_calls.clear();
        m_window.m_containers.clear();
        return m_session->Id();
    }
    void TearDown() override
    {
        m_window.m_containers.clear();
        GuiTest::TearDown();
        m_session.reset();
    }

    // A refused change the model keeps as its pending conflict.
    void Refuse(const std::wstring& key, const std::wstring& value)
    {
        ASSERT_EQ(Model().SetControlSetting(key, value), kModelResultConstrained)
            << Narrow(key) << " " << Narrow(value);
    }
    // A shown container in the test's frame, registered with the window.
    RecordingContainer* AddContainer(long session)
    {
        auto* container = new RecordingContainer(session, &Frame());
        container->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_window.m_containers.push_back(container);
        return container;
    }

    JPUISession& Session() const { return m_session->Session(); }
    QnControlInfo& Model() const { return *Session().GetControlInfo(); }
    long Id() const { return m_session->Id(); }
    std::vector<std::string>& Calls() { return m_window.m_calls; }
    CStdStr<wchar_t> Current(const std::wstring& key) const
    {
        CStdStr<wchar_t> value;
        Model().GetControlCurrentSetting(key, value);
        return value;
    }
    static std::string Narrow(const std::wstring& text) { return wxString(text).ToStdString(); }

    // The texts of the window's labels, in creation order.
    static std::vector<wxString> Labels(wxWindow& window)
    {
        std::vector<wxString> labels;
        for (wxWindow* child : window.GetChildren()) {
            if (auto* label = dynamic_cast<wxStaticText*>(child))
                labels.push_back(label->GetLabel());
        }
        return labels;
    }
    static bool HasLabel(wxWindow& window, const wxString& text)
    {
        const std::vector<wxString> labels = Labels(window);
        return std::find(labels.begin(), labels.end(), text) != labels.end();
    }
    static void Click(wxWindow& window, int id) { ClickButton(window, id); }
    static bool IsEnabled(wxWindow& window, int id)
    {
        wxWindow* button = window.FindWindow(id);
        return button != nullptr && button->IsEnabled();
    }

    JPDlgConstraintFactory m_constraintDialogs;
    JPJobMediaDialogs m_mediaDialogs;

private:
    JPUIConfigFactory m_states;
    ContainerWindowFactory m_window;
    std::unique_ptr<ModuleUISession> m_session;
};
