// What the filtered text field lets through, without a display. Letters beyond ASCII need a
// UTF-8 character class: the tests set C.UTF-8.
#include "TextEntryRules.h"

#include "ScopedLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

TEST(TextEntryRules, LetsTypedCharactersThroughByTheFiltersClasses)
{
    const ScopedLocale utf8(LC_CTYPE, "C.UTF-8");
    struct Case
    {
        unsigned filter;
        wchar_t character;
        bool passes;
    };
    const Case cases[] = {
        {FilterNone, L' ', true},
        {FilterIncludeCharList, L' ', true}, // the list is the validator's business
        {FilterAlpha, L'a', true},
        {FilterAlpha, L'\u00e9', true}, // é
        {FilterAlpha, L'\u0436', true}, // Cyrillic zhe
        {FilterAlpha, L'1', false},
        {FilterAlpha, L' ', false},
        {FilterAlphaNumeric, L'1', true},
        {FilterAlphaNumeric, L'-', false},
        {FilterNumeric, L'7', true},
        {FilterNumeric, L'a', false},
        {FilterNumeric, L'\u0436', false}, // a letter above 300 is no special key
        {FilterNumeric, L'\b', true},      // control characters pass
        {FilterNumeric, 127, true},        // Delete
        {FilterAlpha | FilterNumeric, L'a', true},
        {FilterAlpha | FilterNumeric, L'5', true},
        {FilterAlpha | FilterNumeric, L'.', false},
        {FilterIncludeCharList | FilterNumeric, L'a', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << c.filter << " character "
                                        << static_cast<int>(c.character));
        EXPECT_EQ(PassesTextFilter(c.filter, c.character), c.passes);
    }
}

TEST(TextEntryRules, RefusesTooLongTextsBlanksUnderAFilterAndLineBreaksInOneLine)
{
    struct Case
    {
        const char* text;
        unsigned long maxLength;
        unsigned filter;
        bool multiLine;
        bool breaks;
    };
    const Case cases[] = {
        {"abcde", 5, FilterNone, false, false}, // exactly the limit
        {"abcdef", 5, FilterNone, false, true},
        {"a b", 10, FilterNone, false, false},
        {"a b", 10, FilterAlpha, false, true},
        {"a b", 10, FilterIncludeCharList, false, true},
        {"12ab", 10, FilterNumeric, false, false}, // the class is not tested again
        {"a\nb", 10, FilterNone, false, true},
        {"a\rb", 10, FilterNone, false, true},
        {"a\r\nb", 10, FilterNone, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" filter " << c.filter);
        EXPECT_EQ(BreaksTextRules(c.text, c.maxLength, c.filter, c.multiLine), c.breaks);
    }
}
