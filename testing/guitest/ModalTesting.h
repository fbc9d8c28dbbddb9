#pragma once

// Modal dialogs in tests. Include this header instead of <wx/testing.h>:
//
//   ShownMessage shown;
//   wxTEST_DIALOG(item.Validate(), ExpectMessage(shown));      // answers the box with OK
//   EXPECT_EQ(shown.caption, "Error: Copies");
//
//   wxTEST_DIALOG(code = dialog.ShowModal(),
//                 wxExpectModal<MyDialog>(...));               // a specialisation of the test's
//
// wxTEST_DIALOG answers ShowModal() without running the dialog; an expectation that is not met,
// or a dialog nobody expected, fails the test (an unexpected dialog is answered with Cancel, so
// nothing waits for a user). Where a dialog must really run (its own event handling, focus,
// simulated input), RunModal shows it and acts from inside its event loop.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <chrono>
#include <functional>

// Reports wxTEST_DIALOG's failures to GoogleTest.
class GTestModalHook : public wxTestingModalHook
{
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    int Enter(wxDialog* dialog) override
    {
        const int answer = wxTestingModalHook::Enter(dialog);
        return answer != wxID_NONE ? answer : wxID_CANCEL;
    }
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message; }
};

#undef wxTEST_DIALOG_HOOK_CLASS
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook

// What a message box said.
struct ShownMessage
{
    wxString message;
    wxString caption;
    long style = 0;
    wxWindow* parent = nullptr;
    int count = 0; // boxes recorded
};

// Expects a message box, the toolkit's (wxMessageBox) or the module's (ShowMessageBox shows a
// wxGenericMessageDialog): records it and answers with `answer` (wxID_OK, wxID_YES, ...).
class ExpectMessage : public wxExpectModalBase<wxMessageDialogBase, ExpectMessage>
{
public:
    explicit ExpectMessage(ShownMessage& shown, int answer = wxID_OK)
        : m_shown(&shown), m_answer(answer)
    {}

protected:
    wxString GetDefaultDescription() const override { return "a message box"; }
    int OnInvoked(wxMessageDialogBase* box) const override
    {
        m_shown->message = box->GetMessage();
        m_shown->caption = box->GetCaption();
        m_shown->style = box->GetMessageDialogStyle();
        m_shown->parent = box->GetParent();
        ++m_shown->count;
        return m_answer;
    }

private:
    ShownMessage* m_shown;
    int m_answer;
};

// Shows the dialog modally for real and calls `act` from inside its event loop; `act` ends the
// dialog (EndModal, a simulated click, ...). A dialog still open after `timeout` fails the test
// and is ended with wxID_ABORT. Answers ShowModal's result.
int RunModal(wxDialog& dialog, std::function<void()> act,
             std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A click of the window's button with the id, as the toolkit sends it (the button's command
// event, handled by the button and then by its parents); a failure when there is no such button.
void ClickButton(wxWindow& window, int id);
