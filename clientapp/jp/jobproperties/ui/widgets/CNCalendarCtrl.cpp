/*
 * Shows one month as a popup grid and lets the user pick a day by mouse, keys or the Today button.
 * The chosen date lives in m_year, m_month (counted from 0) and m_day; the move methods change
 * these and repaint either the two affected days or the whole window. Painting, hit testing and
 * partial repaints all take a day's place from GetDayRect, so they agree. A choice or a cancel
 * goes through ShowDropDown to ClosePopup, and the date stays readable through GetCurrentDateTime.
 */
#include "CNCalendarCtrl.h"

#include "CNBitmapButton.h"
#include "LocalClock.h"
#include "myStaticText.h"

#include "UILanguageManager.h"

#include <wx/button.h>
#include <wx/dcclient.h>

#include <algorithm>

namespace {

// These have to equal ArrowLeft and ArrowRight in ArrowShape.h, because CNBitmapButton passes the
// number on to ArrowShape.
constexpr int ArrowDirectionLeft = 1;
constexpr int ArrowDirectionRight = 2;
constexpr int MinCellWidthPx = 30;
constexpr int MarkedRed = 50;
constexpr int MarkedGreen = 100;
constexpr int MarkedBlue = 200;

// The names are the module's texts, so that they are in the window's language: the toolkit's
// and the C library's follow the process's locale, and the system need not have a locale of
// the window's language.
const char* const MonthNames[] = {
    wxTRANSLATE("January"), wxTRANSLATE("February"), wxTRANSLATE("March"),
    wxTRANSLATE("April"),   wxTRANSLATE("May"),      wxTRANSLATE("June"),
    wxTRANSLATE("July"),    wxTRANSLATE("August"),   wxTRANSLATE("September"),
    wxTRANSLATE("October"), wxTRANSLATE("November"), wxTRANSLATE("December"),
};
// Abbreviated, Sunday first.
const char* const WeekDayNames[] = {
    wxTRANSLATE("Sun"), wxTRANSLATE("Mon"), wxTRANSLATE("Tue"), wxTRANSLATE("Wed"),
    wxTRANSLATE("Thu"), wxTRANSLATE("Fri"), wxTRANSLATE("Sat"),
};

wxString MonthName(int month)
{
    // The month is an index from 0, as in wxDateTime::Month: 11 gives December. It is not checked
    // against the range.
    return UILanguageManager::Localize1(MonthNames[month]);
}

// The title of the month of the year, in the language's order ("December 2026", "2026年12月").
wxString MonthYearTitle(int month, int year)
{
    // TRANSLATORS: the calendar's title: the month's name and the year, "December 2026".
    return wxString::Format(UILanguageManager::Localize1("%s %d"), MonthName(month), year);
}

} // namespace

CNCalendarCtrl::CNCalendarCtrl(wxWindow* parent, int id, const wxPoint& position)
    : CNPopup(parent, id, position, wxDefaultSize, wxRAISED_BORDER | wxTAB_TRAVERSAL)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetToday();
    // Each step feeds the next: the title's width is the least width of the grid, the day names
    // must exist before SetWeekDayLocation measures them, and that call sets the m_cellWidth used
    // for the window's width.
    const int titleWidth = GetMonthYearWidth();
    SetWeekDayNames();
    SetWeekDayLocation(titleWidth);
    const int width =
        std::max(titleWidth, static_cast<int>(m_weekDayNames.size()) * m_cellWidth + 16);
    CreateArrowButtons(width - 4);
    // A child of no size that ShowDropDown gives the keyboard focus when the popup opens.
    m_pKeyText = new myStaticText(this, wxID_ANY, wxPoint(-2, -2), wxSize(0, 0));
    const int charHeight = GetUICharHeight(this);
    // Created before the window is sized because its height is part of the window's height. The x
    // of -1 is provisional; Move centres the button once the width is set.
    m_pTodayButton = new wxButton(this, wxID_ANY, UILanguageManager::Localize1("Today"),
                                  wxPoint(-1, 8 * charHeight + 66));
    const wxSize button = m_pTodayButton->GetSize();
    SetSize(width, 8 * charHeight + 66 + button.GetHeight() + 12);
    m_pTodayButton->Move((width - button.GetWidth() - 4) / 2, 8 * charHeight + 66);
    m_pTodayButton->SetToolTip(UILanguageManager::Localize1("Set date to today"));

    Bind(wxEVT_PAINT, &CNCalendarCtrl::OnPaint, this);
    Bind(wxEVT_KEY_DOWN, &CNCalendarCtrl::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CNCalendarCtrl::OnKeyUp, this);
    Bind(wxEVT_MOTION, &CNCalendarCtrl::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &CNCalendarCtrl::OnMouseDown, this);
}

void CNCalendarCtrl::CreateArrowButtons(int right)
{
    const wxSize arrowSize(10, 10);
    const wxColour arrowColour(100, 100, 100);
    m_pPrevButton = new CNBitmapButton(this, wxID_ANY, ArrowDirectionLeft, arrowSize, 5,
                                       arrowColour, wxNullColour);
    m_pPrevButton->Move(8, 4);
    m_pNextButton = new CNBitmapButton(this, wxID_ANY, ArrowDirectionRight, arrowSize, 5,
                                       arrowColour, wxNullColour);
    m_pNextButton->Move(right - 28, 4);
    m_pPrevButton->SetToolTip(UILanguageManager::Localize1("Previous Month"));
    m_pNextButton->SetToolTip(UILanguageManager::Localize1("Next Month"));
    // While an arrow is held, each repeat reaches this panel as another wxEVT_BUTTON event.
    m_pPrevButton->m_bAutoRepeat = true;
    m_pNextButton->m_bAutoRepeat = true;
}

int CNCalendarCtrl::GetMonthYearWidth() const
{
    int widest = 0;
    for (int month = wxDateTime::Jan; month <= wxDateTime::Dec; ++month) {
        // Measured over all twelve months with a four-digit year, so the window's width need not
        // change from month to month. The blanks and the 48 pixels leave room for the arrow
        // buttons beside the title.
        const wxString title = "      " + MonthYearTitle(month, 9999) + "      ";
        widest = std::max(widest, TextSize(title).x + 48);
    }
    return widest;
}

wxSize CNCalendarCtrl::TextSize(const wxString& text) const
{
    // Measuring in the UI font changes nothing of the panel.
    return GetStringSize(text, const_cast<CNCalendarCtrl*>(this));
}

int CNCalendarCtrl::CharHeight() const
{
    return GetUICharHeight(const_cast<CNCalendarCtrl*>(this));
}

void CNCalendarCtrl::SetWeekDayNames()
{
    for (const char* name : WeekDayNames)
        m_weekDayNames.Add(UILanguageManager::Localize1(name));
}

void CNCalendarCtrl::SetWeekDayLocation(int minWidth)
{
    const int columns = static_cast<int>(m_weekDayNames.size());
    const int blank = GetStringSize(" ", this).x;
    // A cell holds the widest day name with a blank on each side, or the text " 99 " if that is
    // wider, and is never below MinCellWidthPx. It then grows until the columns fill the title's
    // width: for a title of 250 and a cell of 34, 7 * 34 + 8 = 246 is too narrow, so the cell
    // becomes 35.
    int cell = GetStringsMaxWidth(m_weekDayNames, this) + 2 * blank;
    cell = std::max(cell, GetStringSize(" 99 ", this).x);
    cell = std::max(cell, MinCellWidthPx);
    while (columns * cell + 8 < minWidth)
        ++cell;
    m_weekDayX.clear();
    // Centres each name in its column, without the 4-pixel left margin, which DrawWeekDays adds
    // and GetCell includes for the days.
    for (int i = 0; i < columns; ++i)
        m_weekDayX.Add(i * cell + (cell - GetStringSize(m_weekDayNames[i], this).x) / 2);
    m_cellWidth = cell;
}

wxString CNCalendarCtrl::GetMonthYearNames() const
{
    return MonthYearTitle(m_month, m_year);
}

wxString CNCalendarCtrl::GetDayString(int day)
{
    // The blanks are part of the measured text, so they widen the area that reacts to the mouse
    // and the coloured mark.
    return wxString::Format(" %d ", day);
}

int CNCalendarCtrl::DaysInMonth() const
{
    return wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(m_month), m_year);
}

int CNCalendarCtrl::FirstWeekDay() const
{
    // Sunday is 0, which matches the order of WeekDayNames; the two have to stay in step for days
    // to fall under their names.
    return wxDateTime(1, static_cast<wxDateTime::Month>(m_month), m_year).GetWeekDay();
}

void CNCalendarCtrl::GetCell(int firstWeekDay, int day, int& x, int& y) const
{
    const int columns = static_cast<int>(m_weekDayNames.size());
    // Cells are counted from the Sunday of the first row. In a month starting on Tuesday (2), day
    // 6 has index 2 + 6 - 1 = 7, so column 0 of row 1. The highest index is 6 + 31 - 1 = 36, in
    // row 5, so six rows are enough.
    const int index = firstWeekDay + day - 1;
    const int charHeight = CharHeight();
    x = index % columns * m_cellWidth + 4;
    y = index / columns * (charHeight + 8) + 2 * charHeight + 22;
}

wxRect CNCalendarCtrl::GetDayRect(int day) const
{
    int x = 0;
    int y = 0;
    GetCell(FirstWeekDay(), day, x, y);
    // The rectangle covers the day's text, not its whole cell, so a pointer in the gap between two
    // days hits neither.
    const wxSize text = TextSize(GetDayString(day));
    return wxRect(wxPoint(x + (m_cellWidth - text.x) / 2, y), text);
}

bool CNCalendarCtrl::IsMouseInsideCell(int x, int y, int& day) const
{
    // On a miss `day` is left as the caller set it.
    for (int d = 1; d <= DaysInMonth(); ++d) {
        if (GetDayRect(d).Contains(x, y)) {
            day = d;
            return true;
        }
    }
    return false;
}

wxDateTime CNCalendarCtrl::GetCurrentDateTime() const
{
    return wxDateTime(m_day, static_cast<wxDateTime::Month>(m_month), m_year);
}

void CNCalendarCtrl::SetCurrentDateTime(const wxDateTime& date)
{
    // The date must be valid, as these getters require; its time of day is dropped.
    m_year = date.GetYear();
    m_month = date.GetMonth();
    m_day = date.GetDay();
}

void CNCalendarCtrl::SetToday()
{
    SetCurrentDateTime(LocalClock::Current().Now().ResetTime());
}

// --- Moves ---

void CNCalendarCtrl::NextMonth()
{
    if (m_month == wxDateTime::Dec) {
        m_month = wxDateTime::Jan;
        ++m_year;
    } else {
        ++m_month;
    }
    // Done after the month and year have changed, since DaysInMonth reads both. From 31 January
    // the mark goes to 28 or 29 February, and a further step keeps that day in March.
    m_day = std::min(m_day, DaysInMonth());
    Refresh();
}

void CNCalendarCtrl::PreviousMonth()
{
    if (m_month == wxDateTime::Jan) {
        m_month = wxDateTime::Dec;
        --m_year;
    } else {
        --m_month;
    }
    m_day = std::min(m_day, DaysInMonth());
    Refresh();
}

void CNCalendarCtrl::NextDay()
{
    if (m_day < DaysInMonth()) {
        MoveMark(m_day + 1);
        return;
    }
    // Day 1 exists in each month, so it can be set first; NextMonth then leaves it alone and
    // repaints the window.
    m_day = 1;
    NextMonth();
}

void CNCalendarCtrl::PreviousDay()
{
    if (m_day > 1) {
        MoveMark(m_day - 1);
        return;
    }
    PreviousMonth();
    // Has to follow PreviousMonth, so that DaysInMonth counts the new month. The repaint requested
    // there happens later and already shows this day.
    m_day = DaysInMonth();
}

void CNCalendarCtrl::NextLine()
{
    const int last = DaysInMonth();
    if (m_day + 7 <= last) {
        MoveMark(m_day + 7);
        return;
    }
    // Reached only when a week further is past the month's end. With 31 days, 31 % 7 is 3: days 25
    // to 27 leave remainders 4 to 6 and go to the 31st, while 28 to 31 leave 0 to 3 and go to the
    // 1st of the next month.
    if ((m_day + 7) % 7 <= last % 7) {
        m_day = 1;
        NextMonth();
        return;
    }
    MoveMark(last);
}

void CNCalendarCtrl::PreviousLine()
{
    // Day 10 goes to day 3; days 1 to 7 go to the last day of the previous month, whatever its
    // weekday.
    if (m_day > 7) {
        MoveMark(m_day - 7);
        return;
    }
    PreviousMonth();
    m_day = DaysInMonth();
}

void CNCalendarCtrl::MoveMark(int day)
{
    // The old day is invalidated before m_day changes, or its mark would stay on the screen. This
    // works only within the shown month, because GetDayRect places days by the current month and
    // year.
    RefreshDay(m_day);
    m_day = day;
    RefreshDay(m_day);
}

void CNCalendarCtrl::RefreshDay(int day)
{
    RefreshRect(GetDayRect(day));
}

bool CNCalendarCtrl::HandleKeys(int key)
{
    switch (key) {
    case WXK_PAGEUP:
        PreviousMonth();
        break;
    case WXK_PAGEDOWN:
        NextMonth();
        break;
    case WXK_LEFT:
        PreviousDay();
        break;
    case WXK_UP:
        PreviousLine();
        break;
    case WXK_RIGHT:
        NextDay();
        break;
    case WXK_DOWN:
        NextLine();
        break;
    default:
        break;
    }
    // The result is false for handled keys as well, and both callers ignore it.
    return false;
}

// --- Opening and closing ---

void CNCalendarCtrl::ShowDropDown(wxWindow* target, bool show, bool ok)
{
    // Opening uses neither `target` nor `ok`; they matter only for closing.
    if (show) {
        StartTimer();
        m_pKeyText->SetFocus();
        return;
    }
    ClosePopup(target, ok ? CloseOk : CloseCancel);
}

void CNCalendarCtrl::ClosePopup(wxWindow* window, int code)
{
    // The base class is given the parent of the window passed in. The handlers here pass
    // GetParent(), so it receives the calendar's grandparent; null is passed on as null.
    CNPopup::ClosePopup(window != nullptr ? window->GetParent() : nullptr, code);
}

// --- Input ---

void CNCalendarCtrl::OnButton(wxCommandEvent& event)
{
    if (event.GetEventObject() == m_pTodayButton) {
        SetToday();
        ShowDropDown(GetParent(), /*show=*/false, /*ok=*/true);
    } else if (event.GetEventObject() == m_pPrevButton) {
        PreviousMonth();
    } else {
        // Any sender other than the Today and previous buttons counts as the next button.
        NextMonth();
    }
}

void CNCalendarCtrl::OnKeyDown(wxKeyEvent& event)
{
    // The first key-down is only recorded, and its move is made on release. Further key-downs
    // while the key is held move at once, so three key-downs and a release make three moves.
    if (!m_bKeyDown) {
        m_lastKey = event.GetKeyCode();
        m_bKeyDown = true;
        return;
    }
    HandleKeys(m_lastKey);
}

void CNCalendarCtrl::OnKeyUp(wxKeyEvent& event)
{
    m_lastKey = event.GetKeyCode();
    HandleKeys(m_lastKey);
    m_bKeyDown = false;
    m_lastKey = 0;
}

void CNCalendarCtrl::OnMouseMove(wxMouseEvent& event)
{
    const wxPoint at = event.GetPosition();
    if (!GetClientRect().Contains(at))
        return;
    // While the panel holds the capture it gets the mouse events meant for its child buttons, so
    // it lets go once the pointer is inside.
    if (HasCapture())
        ReleaseMouse();
    int day = 0;
    if (IsMouseInsideCell(at.x, at.y, day) && day != m_day)
        MoveMark(day);
}

void CNCalendarCtrl::OnMouseDown(wxMouseEvent& event)
{
    const wxPoint at = event.GetPosition();
    // A press outside the panel closes the popup as a cancel.
    if (!GetClientRect().Contains(at)) {
        ShowDropDown(GetParent(), /*show=*/false, /*ok=*/false);
        return;
    }
    int day = 0;
    if (!IsMouseInsideCell(at.x, at.y, day))
        return;
    // Set without a repaint, as the popup closes in the next step.
    m_day = day;
    ShowDropDown(GetParent(), /*show=*/false, /*ok=*/true);
}

// --- Painting ---

void CNCalendarCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    GetDC(dc, this);
    DrawWeekDays(dc);
    DrawCalendar(dc);
}

void CNCalendarCtrl::DrawWeekDays(wxDC& dc) const
{
    // With a character height of 16 the names stand at 30 to 46, between the title at 6 and the
    // white field at 50.
    const int y = dc.GetCharHeight() + 14;
    for (std::size_t i = 0; i < m_weekDayNames.size(); ++i)
        dc.DrawText(m_weekDayNames[i], m_weekDayX[i] + 4, y);
}

void CNCalendarCtrl::DrawCalendar(wxDC& dc) const
{
    const wxString title = GetMonthYearNames();
    const int width = GetClientSize().GetWidth();
    dc.DrawText(title, (width - dc.GetTextExtent(title).x) / 2, 6);
    const int charHeight = dc.GetCharHeight();
    dc.SetPen(wxPen(*wxWHITE, 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    // The same vertical measures are used in GetCell and for the Today button, so they have to
    // change together. With a character height of 16 the field runs from 50 to 190, the sixth row
    // of days from 174 to 190, and the button starts at 194.
    dc.DrawRectangle(0, 2 * charHeight + 18, width - 2, 6 * charHeight + 44);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int days = DaysInMonth();
    for (int day = 1; day <= days; ++day) {
        if (day != m_day)
            dc.DrawText(GetDayString(day), GetDayRect(day).GetPosition());
    }
    DrawHiDay(dc);
}

void CNCalendarCtrl::DrawHiDay(wxDC& dc) const
{
    const wxColour text = dc.GetTextForeground();
    const wxColour back = dc.GetTextBackground();
    // The solid mode fills the text's own box, which makes the mark. The colours and the
    // transparent mode are put back afterwards, so later text on this context is drawn plain.
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetTextBackground(wxColour(MarkedRed, MarkedGreen, MarkedBlue));
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(GetDayString(m_day), GetDayRect(m_day).GetPosition());
    dc.SetTextForeground(text);
    dc.SetTextBackground(back);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}
