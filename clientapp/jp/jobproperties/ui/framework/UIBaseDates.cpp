// UIBase: local dates and times.
#include "UIBase.h"

#include "ClockTexts.h"
#include "UILanguageManager.h"

#include <clocale>
#include <ctime>
#include <langinfo.h>
#include <string>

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

// The system locale of each language the module has a table for (UILanguageManager).
struct SystemLocale
{
    wxLanguage language;
    const char* name;
};
const SystemLocale SystemLocales[] = {
    {wxLANGUAGE_CHINESE, "zh_CN"},
    {wxLANGUAGE_CHINESE_SIMPLIFIED, "zh_CN"},
    {wxLANGUAGE_CHINESE_TRADITIONAL, "zh_TW"},
    {wxLANGUAGE_DANISH, "da_DK"},
    {wxLANGUAGE_DUTCH, "nl_NL"},
    {wxLANGUAGE_FINNISH, "fi_FI"},
    {wxLANGUAGE_FRENCH, "fr_FR"},
    {wxLANGUAGE_GERMAN, "de_DE"},
    {wxLANGUAGE_ITALIAN, "it_IT"},
    {wxLANGUAGE_JAPANESE, "ja_JP"},
    {wxLANGUAGE_NORWEGIAN_BOKMAL, "nb_NO"},
    {wxLANGUAGE_NORWEGIAN_NYNORSK, "nn_NO"},
    {wxLANGUAGE_PORTUGUESE_BRAZILIAN, "pt_BR"},
    {wxLANGUAGE_RUSSIAN, "ru_RU"},
    {wxLANGUAGE_RUSSIAN_UKRAINE, "ru_UA"},
    {wxLANGUAGE_SPANISH, "es_ES"},
    {wxLANGUAGE_SWEDISH, "sv_SE"},
};

// The time texts of the system locale of the window's language (US English without a table),
// for the life of the object; none (IsSet false) when the system has no such locale.
class LanguageTimeLocale
{
public:
    LanguageTimeLocale()
    {
        const wxLanguage language = UILanguageManager::GetLanguage();
        std::string name = "en_US";
        for (const SystemLocale& locale : SystemLocales) {
            if (locale.language == language)
                name = locale.name;
        }
        for (const char* charset : {".UTF-8", ".utf8"}) {
            m_locale = newlocale(LC_TIME_MASK, (name + charset).c_str(), nullptr);
            if (m_locale != nullptr)
                break;
        }
    }
    ~LanguageTimeLocale()
    {
        if (m_locale != nullptr)
            freelocale(m_locale);
    }
    LanguageTimeLocale(const LanguageTimeLocale&) = delete;
    LanguageTimeLocale& operator=(const LanguageTimeLocale&) = delete;

    bool IsSet() const { return m_locale != nullptr; }

    wxString Format(const char* format, const std::tm& tm) const
    {
        char text[128];
        const std::size_t length = strftime_l(text, sizeof text, format, &tm, m_locale);
        return wxString::FromUTF8(text, length);
    }

    wxString Item(nl_item item) const { return wxString::FromUTF8(nl_langinfo_l(item, m_locale)); }

private:
    locale_t m_locale = nullptr;
};

std::tm CalendarOf(const wxDateTime& t)
{
    std::tm tm{};
    tm.tm_year = t.GetYear() - 1900;
    tm.tm_mon = static_cast<int>(t.GetMonth());
    tm.tm_mday = t.GetDay();
    tm.tm_wday = static_cast<int>(t.GetWeekDay());
    tm.tm_yday = t.GetDayOfYear() - 1;
    tm.tm_hour = t.GetHour();
    tm.tm_min = t.GetMinute();
    tm.tm_sec = t.GetSecond();
    return tm;
}

} // namespace

wxString UIBase::GetStandardDate(const wxDateTime& t)
{
    const LanguageTimeLocale locale;
    if (!locale.IsSet())
        return wxString::Format("%04d-%02d-%02d", t.GetYear(), static_cast<int>(t.GetMonth()) + 1,
                                t.GetDay());
    const std::tm tm = CalendarOf(t);
    return locale.Format("%x", tm) + " " + locale.Format("%a", tm);
}

void UIBase::GetAmPmStrings(wxString& am, wxString& pm)
{
    const LanguageTimeLocale locale;
    am = locale.IsSet() ? locale.Item(AM_STR) : wxString();
    pm = locale.IsSet() ? locale.Item(PM_STR) : wxString();
}

void UIBase::GetTimeStrings(const wxDateTime& t, wxString& ampm, wxString& hour, wxString& minute,
                            wxString& second)
{
    wxString am;
    wxString pm;
    GetAmPmStrings(am, pm);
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
