#pragma once

// The job dialogs over a UI session on tests/fixtures/ui/job-dialogs.ppd, with the real
// constraint dialog and custom page size dialog installed as the module installs them, UI state,
// and a main window that records refreshes and passes them on to its containers
// (OptionContainers.h).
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

// The option containers' fixture on the job dialogs' device, with the module's dialogs
// installed over its scripted ones.
class JobDialogTest : public OptionContainerTest
{
protected:
    long Open(int jobs = 1, JPUIScope scope = 1, const std::wstring& controlScope = L"KRD",
              const std::wstring& serverData = {})
    {
        m_id = OptionContainerTest::Open(jobs, scope, "job-dialogs.ppd", controlScope, serverData);
        return m_id;
    }

    // A refused change the model keeps as its pending conflict.
    void Refuse(const std::wstring& key, const std::wstring& value)
    {
        ASSERT_EQ(Model().SetControlSetting(key, value), kModelResultConstrained)
            << Narrow(key) << " " << Narrow(value);
    }
    long Id() const { return m_id; }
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

    JPDlgConstraintFactory m_constraintDialogs; // installed after the base's scripted dialogs
    JPJobMediaDialogs m_mediaDialogs;

private:
    long m_id = -1;
};
