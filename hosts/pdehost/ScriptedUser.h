#pragma once

#include <wx/timer.h>

#include <string>

class wxComboCtrl;
class wxDialog;

// A user of the print dialog for tests, through real input (the X server's XTest extension):
// PDEHOST_CHOOSE="<keyword>=<index>" opens the list of the pane's popup named after the PPD
// keyword with a click, steps to the item of the index (from 0) with the arrow keys and takes
// it with Return; PDEHOST_PRESS_PRINT=1 then clicks Print (at once without a choice). It
// follows what it caused through the dialog's events, and gives up with a message and Cancel
// when the dialog does not get there. Main thread only.
class ScriptedUser : public wxEvtHandler
{
public:
    // Nothing to do without either variable.
    static bool IsAsked();
    explicit ScriptedUser(wxDialog& dialog);

private:
    enum class Step
    {
        OpenList,
        WaitForList,
        ChooseItem,
        WaitForChoice,
        PressPrint,
        Done,
    };
    void OnTick(wxTimerEvent& event);
    void GiveUp(const std::string& why);
    bool MoveTowardItem();

    wxDialog& m_dialog;
    std::string m_keyword;
    int m_index = -1;
    bool m_pressPrint = false;
    Step m_step = Step::OpenList;
    wxComboCtrl* m_popup = nullptr; // owned by the pane's view
    int m_ticksLeft = 0;
    wxTimer m_timer;
};
