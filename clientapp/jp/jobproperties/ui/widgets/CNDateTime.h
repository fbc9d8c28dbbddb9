#pragma once

#include "UIBase.h"

class CNCalendarCtrl;
class CNTextArrow;
class CNTime;
class wxDialog;
class wxFlexGridSizer;

// The date and time entry of scheduled printing: "Date:" and "Time:" labels above a read-only
// date text with a drop-down arrow and the time entry (CNTime). The arrow opens the month
// calendar (CNCalendarCtrl) in a borderless modal dialog at the date text; a day picked there
// becomes the widget's date. The widget keeps the chosen date as year, month and day, passes the
// text changes of its parts (and each pick) on to its parent under its own id, except while it
// writes them itself, and converts the chosen moment to seconds since 1970-01-01 00:00 UTC. The
// date-only form has no labels and no time entry. All parts are child windows. GUI thread only.
class CNDateTime : public UIBase
{
public:
    CNDateTime(wxWindow* parent, int id, bool twelveHour, bool dateOnly,
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // Shows the local date and time of `value` without passing a change on; the calendar opens
    // at that date.
    void SetValue(const wxDateTime& value);
    // The date text shows `date`; without it, the chosen day.
    void SetDate(const wxDateTime& date);
    void SetDate();
    // Shows the present moment, enabled or not.
    void SetNow(bool enable);
    void EnableDateTime(bool enable);
    void CheckSchedulePrint(bool check);
    // Whether the date and time are enabled.
    bool CheckSchedulePrint() const;
    // Whether the calendar is dropped down.
    bool IsDialogOn() const;
    bool AcceptsFocus() const override;
    // The chosen day and time as local time, in seconds since 1970-01-01 00:00 UTC; -1 for a
    // moment before 1970 or past the last 32-bit second, and while a time field holds no valid
    // value.
    long GetTicks() const;
    // Seconds since 1970-01-01 00:00 UTC of a moment; -1 outside 0 to 2147483647.
    static long TicksOf(const wxDateTime& moment);
    // Whether the moment lies before the present second (LocalClock).
    static bool IsTimePassed(const wxDateTime& moment);
    // Hands the parent a text-updated event with the widget's id at once.
    void NotifyChange();
    // Tab into the widget from before starts at the hour field, from after at the last field.
    void OnNavigationKey(wxNavigationKeyEvent& event) override;

    CNTextArrow* m_pDateText = nullptr;
    CNTime* m_pTime = nullptr;             // null in the date-only form
    CNCalendarCtrl* m_pCalendar = nullptr; // a child of m_pDialog
    wxDialog* m_pDialog = nullptr;
    int m_year = 0;
    int m_month = 0; // 0 (January) to 11
    int m_day = 1;
    bool m_bSettingValue = false; // the widget writes its parts: their changes are not passed on

private:
    void CreateHeaderUI(wxFlexGridSizer* grid);
    void CreateCalendarUI();
    void CreateDateUI();
    wxDateTime ChosenDay() const;
    // Places the dialog at the date text and runs it until the calendar closes.
    void ShowDropDown();
    void OnShowDropDown(wxCommandEvent& event);
    void OnCloseDropDown(wxCommandEvent& event);
    void OnText(wxCommandEvent& event);
    void OnSpinBtn(wxCommandEvent& event);
};
