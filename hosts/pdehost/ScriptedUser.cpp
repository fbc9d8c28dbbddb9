/*
 * Plays a user as a small state machine driven by a timer. Each tick looks at the dialog, does at
 * most one thing through simulated input and moves on only when the effect can be seen, such as
 * the list having opened or closed. Nothing blocks, so the dialog's event loop keeps running
 * between the steps. A step that lasts too long ends the dialog as Cancel.
 */
#include "ScriptedUser.h"

#include <wx/button.h>
#include <wx/combo.h>
#include <wx/dialog.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

#include <cstdlib>
#include <iostream>

namespace {

constexpr int TickMs = 20;
// How many ticks a step may wait for what it caused before the user gives up.
constexpr int TicksPerStep = 1000;

// An unset variable reads the same as an empty one.
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

void ClickAt(const wxPoint& screenPoint)
{
    wxUIActionSimulator simulator;
    simulator.MouseMove(screenPoint);
    simulator.MouseClick();
}

wxPoint CentreOf(const wxWindow& window)
{
    return window.GetScreenRect().GetPosition() + window.GetSize() / 2;
}

} // namespace

bool ScriptedUser::IsAsked()
{
    return !Variable("PDEHOST_CHOOSE").empty() || Variable("PDEHOST_PRESS_PRINT") == "1";
}

ScriptedUser::ScriptedUser(wxDialog& dialog) : m_dialog(dialog), m_timer(this)
{
    const std::string choice = Variable("PDEHOST_CHOOSE");
    // Split at the last '=': "InputSlot=2" gives the keyword InputSlot and the index 2.
    const std::size_t equals = choice.rfind('=');
    if (equals != std::string::npos) {
        m_keyword = choice.substr(0, equals);
        m_index = std::atoi(choice.c_str() + equals + 1);
    }
    m_pressPrint = Variable("PDEHOST_PRESS_PRINT") == "1";
    m_step = m_keyword.empty() ? Step::PressPrint : Step::OpenList;
    m_ticksLeft = TicksPerStep;
    Bind(wxEVT_TIMER, &ScriptedUser::OnTick, this);
    m_timer.Start(TickMs);
}

// Ending with Cancel makes RunPrintDialog skip saving and printing, so its modal loop cannot hang
// on a failed script.
void ScriptedUser::GiveUp(const std::string& why)
{
    std::cerr << "pdehost: the scripted user gives up: " << why << "\n";
    m_step = Step::Done;
    m_timer.Stop();
    m_dialog.EndModal(wxID_CANCEL);
}

// Sends one key per call and reads the selection afresh each time, so it corrects itself if the
// selection is not where it was expected. From item 0 to index 2 it sends Down, Down, then Return
// on the third call. False means the popup has no such list or item.
bool ScriptedUser::MoveTowardItem()
{
    auto* list = dynamic_cast<wxVListBox*>(m_popup->GetPopupControl()->GetControl());
    if (list == nullptr || m_index < 0 || static_cast<std::size_t>(m_index) >= list->GetItemCount())
        return false;
    wxUIActionSimulator simulator;
    const int at = list->GetSelection();
    if (at == m_index) {
        simulator.Char(WXK_RETURN);
        m_step = Step::WaitForChoice;
        return true;
    }
    simulator.Char(at < m_index ? WXK_DOWN : WXK_UP);
    return true;
}

void ScriptedUser::OnTick(wxTimerEvent&)
{
    // At 20 ms a tick, 1000 ticks allow a step about 20 seconds.
    if (--m_ticksLeft <= 0) {
        GiveUp("the dialog did not answer");
        return;
    }
    const Step before = m_step;
    switch (m_step) {
    case Step::OpenList:
        m_popup = dynamic_cast<wxComboCtrl*>(
            wxWindow::FindWindowByName(wxString::FromUTF8(m_keyword), &m_dialog));
        if (m_popup == nullptr) {
            GiveUp("no popup named " + m_keyword);
            return;
        }
        // Not on screen yet: the step stays the same and is tried again next tick, with the
        // countdown still running.
        if (!m_popup->IsShownOnScreen())
            return;
        ClickAt(CentreOf(*m_popup));
        m_step = Step::WaitForList;
        break;
    case Step::WaitForList:
        if (m_popup->IsPopupShown())
            m_step = Step::ChooseItem;
        break;
    case Step::ChooseItem:
        if (!MoveTowardItem())
            GiveUp("the list has no item " + std::to_string(m_index));
        break;
    // A closed list is taken as the sign that Return was accepted.
    case Step::WaitForChoice:
        if (!m_popup->IsPopupShown())
            m_step = m_pressPrint ? Step::PressPrint : Step::Done;
        break;
    case Step::PressPrint:
        if (wxWindow* print = m_dialog.FindWindow(wxID_OK); print != nullptr &&
                                                            print->IsShownOnScreen()) {
            ClickAt(CentreOf(*print));
            m_step = Step::Done;
        }
        break;
    case Step::Done:
        m_timer.Stop();
        break;
    }
    // Only a change of step renews the countdown, so all key presses of ChooseItem share one
    // allowance.
    if (m_step != before)
        m_ticksLeft = TicksPerStep;
}
