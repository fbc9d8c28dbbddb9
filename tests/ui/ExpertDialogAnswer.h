#pragma once

// The expert colour dialog answered under wxTEST_DIALOG where code under test opens it.
#include "ModalTesting.h"

#include "TintwellExpertDlg.h"

#include <functional>
#include <utility>

// Answers the expert colour dialog: `act` changes what it likes, then the dialog closes with
// the answer as its OK or Cancel closes it (Cancel puts the backed-up settings back).
class AnswerExpertDialog : public wxExpectModalBase<TintwellExpertDlg, AnswerExpertDialog>
{
public:
    explicit AnswerExpertDialog(int answer, std::function<void(TintwellExpertDlg&)> act = {})
        : m_answer(answer), m_act(std::move(act))
    {}

protected:
    int OnInvoked(TintwellExpertDlg* dialog) const override
    {
        if (m_act)
            m_act(*dialog);
        if (m_answer != wxID_OK) {
            dialog->RestoreSettings();
            dialog->RestoreLocks();
        }
        return m_answer;
    }

private:
    int m_answer;
    std::function<void(TintwellExpertDlg&)> m_act;
};
