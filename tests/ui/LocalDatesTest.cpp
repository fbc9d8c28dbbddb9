// Local date and time texts under real locales (en_US.UTF-8 and de_DE.UTF-8, which the set-up
// generates) and a fixed time zone, without a display.
#include "UIBase.h"

#include "ScopedLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Sets the time zone for the life of the object.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* previous = std::getenv("TZ"))
            m_previous = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_previous;
};

} // namespace

TEST(LocalDates, StandardTimeFollowsTheLocalesClock)
{
    struct Case
    {
        const char* locale;
        int hour, minute, second;
        const char* time;
    };
    const Case cases[] = {
        {"en_US.UTF-8", 13, 5, 7, " 1:05:07 PM"}, {"en_US.UTF-8", 9, 0, 0, " 9:00:00 AM"},
        {"en_US.UTF-8", 0, 30, 0, "12:30:00 AM"}, {"en_US.UTF-8", 12, 0, 0, "12:00:00 PM"},
        {"de_DE.UTF-8", 13, 5, 7, "13:05:07 "}, // a 24-hour clock: the text ends with the blank
        {"de_DE.UTF-8", 9, 0, 0, "09:00:00 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale << " " << c.hour << ":" << c.minute);
        ScopedLocale locale(LC_ALL, c.locale);
        ASSERT_TRUE(locale.IsSet()) << "the set-up generates " << c.locale;
        const wxDateTime t(1, wxDateTime::Mar, 2024, c.hour, c.minute, c.second);
        EXPECT_EQ(UIBase::GetStandardTime(t), c.time);
    }
}

TEST(LocalDates, ConvertsACountOfSecondsToTheLocalDateAndTime)
{
    struct Case
    {
        const char* locale;
        const char* text;
        const char* local;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "", ""},
        {"en_US.UTF-8", "x", ""},
        {"en_US.UTF-8", " 0", ""}, // the first character must be a digit
        {"en_US.UTF-8", "0", "01/01/1970 Thu 12:00:00 AM"},
        {"en_US.UTF-8", "86399", "01/01/1970 Thu 11:59:59 PM"},
        {"en_US.UTF-8", "1709298307 seconds", "03/01/2024 Fri  1:05:07 PM"},
        {"de_DE.UTF-8", "0", "01.01.1970 Do 00:00:00 "},
        // No date holds these counts: no text rather than a wrapped time.
        {"en_US.UTF-8", "253402300800", ""},
        {"en_US.UTF-8", "99999999999999999999999", ""},
    };
    ScopedTimeZone utc("UTC");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale << " '" << c.text << "'");
        ScopedLocale locale(LC_ALL, c.locale);
        ASSERT_TRUE(locale.IsSet()) << "the set-up generates " << c.locale;
        EXPECT_EQ(UIBase::ConvertDateTimeToLocalFormat(c.text), c.local);
    }
}

TEST(LocalDates, TheDateCountryIsSetOnceWhenTheModuleLoads)
{
    EXPECT_EQ(wxDateTime::GetCountry(), wxDateTime::Country_Default);
    // Another thread's choice stays while dates are converted.
    wxDateTime::SetCountry(wxDateTime::USA);
    UIBase::ConvertDateTimeToLocalFormat("0");
    EXPECT_EQ(wxDateTime::GetCountry(), wxDateTime::USA);
    wxDateTime::SetCountry(wxDateTime::Country_Default);
}
