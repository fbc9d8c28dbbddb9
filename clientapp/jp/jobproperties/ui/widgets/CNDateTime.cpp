/*
 * Keeps a chosen day in three integers and shows it through a date text, an optional time entry
 * and a calendar in a modal dialog. A value set from outside goes into the integers first and is
 * then written to the parts, with m_bSettingValue holding back the text events this raises. A
 * calendar pick comes back as a close event, which ends the dialog, updates the integers and tells
 * the parent. GetTicks joins the stored day with the time fields, so the date text is output and
 * is not parsed.
 */
#include "CNDateTime.h"

#include "CNCalendarCtrl.h"
#include "CNTextArrow.h"
#include "CNTime.h"
#include "LocalClock.h"

#include "JPResourceManager.h"
#include "UILanguageManager.h"

#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include <cstdint>
#include <limits>

namespace {

// The spin value that asks for no step: in OnSpinBtn 4 calls SpinUp, 2 calls SpinDown and 3 does
// nothing.
constexpr int SpinRest = 3;

} // namespace

CNDateTime::CNDateTime(wxWindow* parent, int id, bool twelveHour, bool dateOnly,
                       const wxPoint& position, const wxSize& size)
    : UIBase(parent, wxEmptyString, id, position, size, wxBORDER_NONE)
{
    auto* box = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 0, 6);
    box->Add(grid, 0, wxLEFT, 6);
    if (!dateOnly)
        CreateHeaderUI(grid);
    // The order matters: CreateDateUI measures with the calendar's font and cell width, and the
    // time entry further down takes its height from the finished date text.
    CreateCalendarUI();
    m_pDialog->Hide();
    CreateDateUI();
    grid->Add(m_pDateText, 0, wxTOP, 2);
    if (!dateOnly) {
        m_pTime = new CNTime(this, wxID_ANY, twelveHour, wxDefaultPosition,
                             wxSize(-1, m_pDateText->GetSize().GetHeight()));
        grid->Add(m_pTime, 0, wxTOP, 2);
    }
    SetSizerAndFit(box);
    m_pDialog->SetClientSize(m_pCalendar->GetSize());

    Bind(wxEVT_COMMAND_CNTEXTARROW_DROPDOWN, &CNDateTime::OnShowDropDown, this);
    Bind(wxEVT_COMMAND_DROPDOWN_CLOSED, &CNDateTime::OnCloseDropDown, this);
    Bind(wxEVT_SCROLL_THUMBTRACK, &CNDateTime::OnSpinBtn, this);
    Bind(wxEVT_TEXT, &CNDateTime::OnText, this);
}

void CNDateTime::CreateHeaderUI(wxFlexGridSizer* grid)
{
    grid->Add(CreateStaticUI(this, UILanguageManager::Localize1("Date") + ":", false));
    grid->Add(CreateStaticUI(this, UILanguageManager::Localize1("Time") + ":", false));
}

void CNDateTime::CreateCalendarUI()
{
    m_pDialog = new wxDialog(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxBORDER_SIMPLE | wxPOPUP_WINDOW);
    m_pCalendar = new CNCalendarCtrl(m_pDialog, wxID_ANY, wxDefaultPosition);
    // Keys held when the dialog comes up must be released before they close the calendar.
    m_pDialog->Bind(wxEVT_ACTIVATE, &CNCalendarCtrl::OnActivate, m_pCalendar);
}

void CNDateTime::CreateDateUI()
{
    // The widest date the field shows in the window's language: two-digit day and month, a
    // four-digit year, on each day of the week.
    int widest = 0;
    for (int day = 23; day <= 29; ++day) {
        const wxString sample = GetStandardDate(wxDateTime(day, wxDateTime::Dec, 5555)) + " ";
        widest = std::max(widest, GetStringSize(sample, m_pCalendar).x);
    }
    const int width =
        m_pCalendar->m_cellWidth + widest + 4 + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    m_pDateText = new CNTextArrow(this, wxID_ANY, wxDefaultPosition, wxSize(width, -1), 0);
}

// --- Value ---

void CNDateTime::SetValue(const wxDateTime& value)
{
    m_bSettingValue = true;
    m_year = value.GetYear();
    m_month = value.GetMonth();
    m_day = value.GetDay();
    SetDate();
    if (m_pTime != nullptr)
        m_pTime->SetTime(value);
    m_bSettingValue = false;
}

void CNDateTime::SetDate(const wxDateTime& date)
{
    // Showing the date is no change of the user's.
    const bool setting = m_bSettingValue;
    m_bSettingValue = true;
    m_pDateText->SetValue(GetStandardDate(date));
    // Put back rather than cleared: SetValue calls this with the flag already set and still has
    // the time fields to write, whose events must be held back too.
    m_bSettingValue = setting;
}

void CNDateTime::SetDate()
{
    SetDate(ChosenDay());
}

wxDateTime CNDateTime::ChosenDay() const
{
    // Gives 00:00 local time of the day. m_month can be cast directly because wxDateTime::Month
    // also counts January as 0.
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(m_day),
                      static_cast<wxDateTime::Month>(m_month), m_year);
}

void CNDateTime::SetNow(bool enable)
{
    SetValue(LocalClock::Current().Now());
    EnableDateTime(enable);
}

void CNDateTime::EnableDateTime(bool enable)
{
    m_pDateText->Enable(enable);
    if (m_pTime != nullptr)
        m_pTime->Enable(enable);
}

void CNDateTime::CheckSchedulePrint(bool check)
{
    EnableDateTime(check);
}

bool CNDateTime::CheckSchedulePrint() const
{
    // The enabled state of the date text is the record of the check; there is no separate flag to
    // keep in step.
    return m_pDateText->IsEnabled();
}

bool CNDateTime::IsDialogOn() const
{
    return m_pDialog->IsShown();
}

bool CNDateTime::AcceptsFocus() const
{
    return m_pDateText->IsEnabled();
}

long CNDateTime::GetTicks() const
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    // Without a time entry the three zeros stand, so the date-only form yields the start of the
    // chosen day.
    if (m_pTime != nullptr && !m_pTime->GetTime(hour, minute, second))
        return -1;
    using Part = wxDateTime::wxDateTime_t;
    return TicksOf(wxDateTime(static_cast<Part>(m_day), static_cast<wxDateTime::Month>(m_month),
                              m_year, static_cast<Part>(hour), static_cast<Part>(minute),
                              static_cast<Part>(second)));
}

long CNDateTime::TicksOf(const wxDateTime& moment)
{
    if (!moment.IsValid())
        return -1;
    const wxLongLong_t seconds = moment.GetValue().GetValue() / 1000;
    // The sign is tested on the milliseconds because the division rounds towards zero: -500 ms
    // would give second 0 and pass as valid. The upper limit, 2147483647, falls on 2038-01-19 at
    // 03:14:07 UTC.
    if (moment.GetValue() < 0 || seconds > std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<long>(seconds);
}

bool CNDateTime::IsTimePassed(const wxDateTime& moment)
{
    wxDateTime now = LocalClock::Current().Now();
    // Without its milliseconds the present second does not count as passed: at 10:15:30.400 a
    // moment of 10:15:30 is not yet past, while 10:15:29 is.
    now.SetMillisecond(0);
    return moment < now;
}

void CNDateTime::NotifyChange()
{
    wxCommandEvent changed(wxEVT_TEXT, GetId());
    // Goes straight to the parent's handler and so past OnText and its m_bSettingValue check. The
    // parent has handled the event by the time this returns.
    GetParent()->GetEventHandler()->ProcessEvent(changed);
}

// --- Calendar ---

void CNDateTime::OnShowDropDown(wxCommandEvent&)
{
    ShowDropDown();
}

void CNDateTime::ShowDropDown()
{
    // The calendar opens at the date the widget shows.
    m_pCalendar->SetCurrentDateTime(ChosenDay());
    const wxPoint at = ClientToScreen(m_pDateText->GetPosition());
    const wxSize calendar = m_pCalendar->GetSize();
    const int x = CNTextArrow::AdjustPositionX(at.x, calendar.GetWidth());
    int height = calendar.GetHeight();
    const int y = CNTextArrow::AdjustPositionY(x, at.y, m_pDateText->GetSize().GetHeight(), height);
    m_pDialog->Move(x, y);
    // Without a window manager GTK may place a window only once it is shown; the calendar takes
    // the keyboard once its dialog is up.
    m_pDialog->CallAfter([this, x, y] {
        m_pDialog->Move(x, y);
        m_pCalendar->ShowDropDown(m_pDialog, /*show=*/true, /*ok=*/false);
    });
    // Blocks in its own event loop until OnCloseDropDown calls EndModal. The call above therefore
    // has to be queued beforehand; it runs inside this loop, and the focus goes back to the date
    // text once the loop has ended.
    m_pDialog->ShowModal();
    m_pDateText->GetTextCtrl()->SetFocus();
    m_pDateText->DropdownClosed();
}

void CNDateTime::OnCloseDropDown(wxCommandEvent& event)
{
    if (event.GetEventObject() == m_pDateText)
        return;
    // EndModal may be called only while the dialog runs modally, so a close event that arrives at
    // another time skips it.
    if (m_pDialog->IsModal())
        m_pDialog->EndModal(event.GetId());
    if (event.GetId() == CNPopup::CloseOk) {
        const wxDateTime picked = m_pCalendar->GetCurrentDateTime();
        m_year = picked.GetYear();
        m_month = picked.GetMonth();
        m_day = picked.GetDay();
        // The integers are already new here, so a parent that calls GetTicks from its handler gets
        // the picked day. The SetDate below raises no second notice, because it sets
        // m_bSettingValue while writing.
        NotifyChange();
    } else {
        // Drops a mark moved without confirming: with the 14th chosen and the mark on the 20th, a
        // cancel puts the mark back on the 14th.
        m_pCalendar->SetCurrentDateTime(ChosenDay());
    }
    SetDate();
}

// --- Passing on ---

void CNDateTime::OnText(wxCommandEvent& event)
{
    if (m_bSettingValue)
        return;
    // The parent knows this widget and not its inner fields, hence the changed id. The event is
    // not skipped, so it does not also travel up by itself and reach the parent twice.
    event.SetId(GetId());
    GetParent()->GetEventHandler()->ProcessEvent(event);
}

void CNDateTime::OnSpinBtn(wxCommandEvent& event)
{
    if (m_pTime == nullptr)
        return;
    if (event.GetInt() > SpinRest)
        m_pTime->SpinUp();
    else if (event.GetInt() < SpinRest)
        m_pTime->SpinDown();
}

void CNDateTime::OnNavigationKey(wxNavigationKeyEvent& event)
{
    // The event object tells where the focus comes from: the widget itself when tabbing forwards,
    // the parent when tabbing backwards. Other cases, and the date-only form, are left to the
    // toolkit's own navigation.
    if (m_pTime != nullptr && event.GetDirection() && event.GetEventObject() == this) {
        m_pTime->SetChildFocus(true);
        return;
    }
    if (m_pTime != nullptr && !event.GetDirection() && event.GetEventObject() == GetParent()) {
        m_pTime->SetChildFocus(false);
        return;
    }
    event.Skip();
}
