#pragma once

#include "CNPopup.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>

class CNBitmapButton;
class myStaticText;
class wxButton;

// The month calendar that the date and time widget drops down: a month-and-year title between
// two arrow buttons, the abbreviated week-day names (Sunday first), the days of one month in
// seven columns, and a "Today" button. The day under the pointer is marked as it moves; the
// arrow and page keys move the mark (a key acts on each repeat and once more on release);
// Return, a click on a day and "Today" close with OK; Escape, a press outside and the popup's
// other cancels close with cancel. Every close event goes to the calendar's grandparent (the
// calendar lives in its owner's dialog). An invisible text field holds the keyboard focus while
// the calendar is open. GUI thread only.
class CNCalendarCtrl : public CNPopup
{
public:
    CNCalendarCtrl(wxWindow* parent, int id, const wxPoint& position);

    // show: starts the poll and takes the keyboard; the owner shows the panel. Otherwise closes
    // towards the target's parent, with OK or cancel.
    void ShowDropDown(wxWindow* target, bool show, bool ok);
    // Closes towards the parent of `window`.
    void ClosePopup(wxWindow* window, int code) override;
    void OnButton(wxCommandEvent& event) override;

    // The chosen day at 00:00 local time.
    wxDateTime GetCurrentDateTime() const;
    // Takes the local year, month and day; nothing is repainted.
    void SetCurrentDateTime(const wxDateTime& date);

    // Moves of the mark; a change of month repaints the panel, a move within the month the two
    // days.
    void NextMonth();
    void PreviousMonth();
    void NextDay();
    void PreviousDay();
    void NextLine();
    void PreviousLine();
    // Page Up and Down, the four arrows; any other key does nothing. Always false.
    bool HandleKeys(int key);

    // The day whose text holds the point (panel coordinates, bounds included).
    bool IsMouseInsideCell(int x, int y, int& day) const;
    // The top left of a day's cell in the panel.
    void GetCell(int firstWeekDay, int day, int& x, int& y) const;
    // Where a day's text is drawn and its size.
    wxRect GetDayRect(int day) const;
    static wxString GetDayString(int day);
    // The title: the month's name and the year, in the window's language and in its order
    // ("December 2026", "2026年12月").
    wxString GetMonthYearNames() const;
    // The column heads: the abbreviated week-day names in the window's language, Sunday first.
    const wxArrayString& GetWeekDayNames() const { return m_weekDayNames; }

    int m_cellWidth = 0;
    int m_year = 0;
    int m_month = 0; // 0 (January) to 11
    int m_day = 1;
    CNBitmapButton* m_pPrevButton = nullptr;
    CNBitmapButton* m_pNextButton = nullptr;
    wxButton* m_pTodayButton = nullptr;
    myStaticText* m_pKeyText = nullptr;

private:
    wxSize TextSize(const wxString& text) const;
    int CharHeight() const;
    int GetMonthYearWidth() const;
    void SetWeekDayNames();
    void SetWeekDayLocation(int minWidth);
    void CreateArrowButtons(int right);
    int DaysInMonth() const;
    int FirstWeekDay() const;
    // The mark moves to another day of the shown month.
    void MoveMark(int day);
    void RefreshDay(int day);
    void SetToday();

    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void DrawWeekDays(wxDC& dc) const;
    void DrawCalendar(wxDC& dc) const;
    // The marked day; a move of the mark repaints the two days' rectangles through the paint
    // handler.
    void DrawHiDay(wxDC& dc) const;

    wxArrayString m_weekDayNames; // abbreviated, Sunday first
    wxArrayInt m_weekDayX;        // x of each name, centred in its column
    bool m_bKeyDown = false;      // a key-down seen and not yet released
    int m_lastKey = 0;            // that key-down's code
};
