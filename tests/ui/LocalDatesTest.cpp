// Local date and time texts in the window's language, whatever the process's locale (en_US,
// de_DE and ja_JP, which the set-up generates), in a fixed time zone, without a display.
#include "UIBase.h"

#include "ScopedLocale.h"
#include "TestPaths.h"
#include "UILanguageManager.h"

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

// The module's language for the life of the object: a fixture table of the language, none for
// English.
class ScopedLanguage
{
public:
    explicit ScopedLanguage(wxLanguage language)
    {
        if (language != wxLANGUAGE_ENGLISH_US)
            m_loaded =
                UILanguageManager::LoadStringTable(FixturesDir() + "/runtime/languages", language);
    }
    ~ScopedLanguage() { UILanguageManager::DeleteStringTable(); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

    bool IsLoaded(wxLanguage language) const
    {
        return language == wxLANGUAGE_ENGLISH_US || m_loaded;
    }

private:
    bool m_loaded = false;
};

// A process locale of another language than the window's, which dates must not follow.
const char* OtherLocale(wxLanguage language)
{
    return language == wxLANGUAGE_GERMAN ? "en_US.UTF-8" : "de_DE.UTF-8";
}

} // namespace

TEST(LocalDates, TheLanguageIsTheLoadedTables)
{
    EXPECT_EQ(UILanguageManager::GetLanguage(), wxLANGUAGE_ENGLISH_US) << "no table";
    {
        ScopedLanguage german(wxLANGUAGE_GERMAN);
        ASSERT_TRUE(german.IsLoaded(wxLANGUAGE_GERMAN));
        EXPECT_EQ(UILanguageManager::GetLanguage(), wxLANGUAGE_GERMAN);
        // A language without a table leaves none, and English.
        EXPECT_FALSE(UILanguageManager::LoadStringTable(FixturesDir() + "/runtime/languages",
                                                        wxLANGUAGE_RUSSIAN));
        EXPECT_EQ(UILanguageManager::GetLanguage(), wxLANGUAGE_ENGLISH_US);
    }
    EXPECT_EQ(UILanguageManager::GetLanguage(), wxLANGUAGE_ENGLISH_US);
}

TEST(LocalDates, StandardTimeFollowsTheWindowsLanguage)
{
    struct Case
    {
        wxLanguage language;
        int hour, minute, second;
        const char* time;
    };
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH_US, 13, 5, 7, " 1:05:07 PM"},
        {wxLANGUAGE_ENGLISH_US, 9, 0, 0, " 9:00:00 AM"},
        {wxLANGUAGE_ENGLISH_US, 0, 30, 0, "12:30:00 AM"},
        {wxLANGUAGE_ENGLISH_US, 12, 0, 0, "12:00:00 PM"},
        {wxLANGUAGE_GERMAN, 13, 5, 7, "13:05:07 "}, // a 24-hour clock: the text ends with the blank
        {wxLANGUAGE_GERMAN, 9, 0, 0, "09:00:00 "},
        {wxLANGUAGE_JAPANESE, 13, 5, 7, " 1:05:07 \u5348\u5f8c"},
        {wxLANGUAGE_JAPANESE, 9, 0, 0, " 9:00:00 \u5348\u524d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.hour << ":" << c.minute);
        ScopedLocale locale(LC_ALL, OtherLocale(c.language));
        ASSERT_TRUE(locale.IsSet()) << "the set-up generates " << OtherLocale(c.language);
        ScopedLanguage language(c.language);
        ASSERT_TRUE(language.IsLoaded(c.language));
        const wxDateTime t(1, wxDateTime::Mar, 2024, c.hour, c.minute, c.second);
        EXPECT_EQ(UIBase::GetStandardTime(t), wxString::FromUTF8(c.time));
    }
}

TEST(LocalDates, ConvertsACountOfSecondsToTheDateAndTimeOfTheWindowsLanguage)
{
    struct Case
    {
        wxLanguage language;
        const char* text;
        const char* local;
    };
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH_US, "", ""},
        {wxLANGUAGE_ENGLISH_US, "x", ""},
        {wxLANGUAGE_ENGLISH_US, " 0", ""}, // the first character must be a digit
        {wxLANGUAGE_ENGLISH_US, "0", "01/01/1970 Thu 12:00:00 AM"},
        {wxLANGUAGE_ENGLISH_US, "86399", "01/01/1970 Thu 11:59:59 PM"},
        {wxLANGUAGE_ENGLISH_US, "1709298307 seconds", "03/01/2024 Fri  1:05:07 PM"},
        {wxLANGUAGE_ENGLISH_US, "1700000000", "11/14/2023 Tue 10:13:20 PM"},
        {wxLANGUAGE_GERMAN, "0", "01.01.1970 Do 00:00:00 "},
        {wxLANGUAGE_GERMAN, "1700000000", "14.11.2023 Di 22:13:20 "},
        {wxLANGUAGE_JAPANESE, "1700000000",
         "2023\u5e7411\u670814\u65e5 \u706b 10:13:20 \u5348\u5f8c"},
        // No date holds these counts: no text rather than a wrapped time.
        {wxLANGUAGE_ENGLISH_US, "253402300800", ""},
        {wxLANGUAGE_GERMAN, "99999999999999999999999", ""},
    };
    ScopedTimeZone utc("UTC");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " '" << c.text << "'");
        ScopedLocale locale(LC_ALL, OtherLocale(c.language));
        ASSERT_TRUE(locale.IsSet()) << "the set-up generates " << OtherLocale(c.language);
        ScopedLanguage language(c.language);
        ASSERT_TRUE(language.IsLoaded(c.language));
        EXPECT_EQ(UIBase::ConvertDateTimeToLocalFormat(c.text), wxString::FromUTF8(c.local));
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
