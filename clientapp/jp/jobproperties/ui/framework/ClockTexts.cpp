/*
 * Formats a time of day for a 12-hour or a 24-hour clock; a missing am or pm text selects the
 * latter.
 */
#include "ClockTexts.h"

namespace {

constexpr int HoursOnTheDial = 12;

wxString TwoDigits(int number)
{
    return wxString::Format("%02d", number);
}

} // namespace

ClockTexts MakeClockTexts(int hour, int minute, int second, const wxString& am, const wxString& pm)
{
    ClockTexts texts;
    if (!am.empty() && !pm.empty()) {
        texts.ampm = hour < HoursOnTheDial ? am : pm;
        // Hours 0 and 12 both leave 0, which is shown as 12; 13 leaves 1.
        const int onTheDial = hour % HoursOnTheDial;
        texts.hour = wxString::Format("%2d", onTheDial == 0 ? HoursOnTheDial : onTheDial);
    } else {
        texts.hour = TwoDigits(hour);
    }
    texts.minute = TwoDigits(minute);
    texts.second = TwoDigits(second);
    return texts;
}
