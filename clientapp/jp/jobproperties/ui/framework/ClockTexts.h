#pragma once

#include <wx/string.h>

#include <optional>

// The texts of a time of day on the locale's clock. The clock is a 12-hour one when the locale
// has both an am and a pm text: the hour is then 1 to 12 with a blank before a one-digit hour
// (midnight and noon are 12) and the am/pm text follows; otherwise the hour is 00 to 23 and
// there is no am/pm text. Minutes and seconds always have two digits.
struct ClockTexts
{
    std::optional<wxString> ampm; // none on a 24-hour clock
    wxString hour;
    wxString minute;
    wxString second;
};

ClockTexts MakeClockTexts(int hour, int minute, int second, const wxString& am, const wxString& pm);
