// UIBase: local dates and times.
#include "UIBase.h"

#include "ClockTexts.h"

namespace {

// The latest moment a date text is made for: 9999-12-31 23:59:59 UTC. Later counts are not
// turned into dates (the toolkit keeps milliseconds in 64 bits and the C library years in an
// int).
constexpr long long LatestSeconds = 253402300799LL;

// The toolkit's date country is process-wide and read while dates are formatted on any thread,
// so it is set once, when the module is loaded on the host's GUI thread, before any thread of
// the module runs.
const bool g_dateCountrySet = [] {
    wxDateTime::SetCountry(wxDateTime::Country_Default);
    return true;
}();

// The leading decimal number of the text, or -1 when it is beyond LatestSeconds.
long long LeadingSeconds(const wxString& text)
{
    long long seconds = 0;
    for (const wxUniChar c : text) {
        if (c < '0' || c > '9')
            break;
        seconds = seconds * 10 + (c.GetValue() - '0');
        if (seconds > LatestSeconds)
            return -1;
    }
    return seconds;
}

} // namespace

wxString UIBase::GetStandardDate(const wxDateTime& t)
{
    return t.Format("%x") + " " + t.Format("%a");
}

void UIBase::GetTimeStrings(const wxDateTime& t, wxString& ampm, wxString& hour, wxString& minute,
                            wxString& second)
{
    wxString am;
    wxString pm;
    wxDateTime::GetAmPmStrings(&am, &pm);
    const ClockTexts texts = MakeClockTexts(t.GetHour(), t.GetMinute(), t.GetSecond(), am, pm);
    if (texts.ampm)
        ampm = *texts.ampm;
    hour = texts.hour;
    minute = texts.minute;
    second = texts.second;
}

wxString UIBase::GetStandardTime(const wxDateTime& t)
{
    wxString ampm;
    wxString hour;
    wxString minute;
    wxString second;
    GetTimeStrings(t, ampm, hour, minute, second);
    return hour + ":" + minute + ":" + second + " " + ampm;
}

wxString UIBase::ConvertDateTimeToLocalFormat(const wxString& text)
{
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return wxString();
    const long long seconds = LeadingSeconds(text);
    if (seconds < 0)
        return wxString();
    const wxDateTime moment(static_cast<time_t>(seconds));
    return GetStandardDate(moment) + " " + GetStandardTime(moment);
}
