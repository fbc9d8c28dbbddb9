// Attribute lists read and written by key, and the flat lists built back from them.
#include "comm/CConcordAttributes.h"
#include "ScopedLocale.h"
#include "TestAttributeList.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>

namespace {

using namespace quarn_ap_internal_framework;

TEST(ConcordAttributes, ListsWithoutEntriesBuildAnEmptyList)
{
    // Three kinds of input count as empty: a null pointer, a negative count and a count of zero.
    // The negative count must not reach a loop or an allocation.
    ConcordAttributes negative{};
    negative.count = -3;
    TestAttributeList none({});
    for (const ConcordAttributes* list : {static_cast<const ConcordAttributes*>(nullptr),
                                          static_cast<const ConcordAttributes*>(&negative),
                                          static_cast<const ConcordAttributes*>(none.get())}) {
        CConcordAttributes attributes(list);
        EXPECT_TRUE(attributes.Entries().empty());
        // The assignment runs the conversion to a list pointer, which builds the list. Even
        // without entries the result is a real list and not null.
        const ConcordAttributes* built = attributes;
        EXPECT_EQ(built->count, 0);
        EXPECT_EQ(built->names, nullptr);
    }
}

TEST(ConcordAttributes, ReadsEntriesInOrderAndBuildsThemBack)
{
    // Repeated keys and the null key are all kept in their places here, so four entries go in and
    // four come back.
    TestAttributeList list({{"LP public", "yes", nullptr, 1},
                            {"lp notes1", nullptr, nullptr, 0},
                            {nullptr, "orphan", nullptr, 1},
                            {"LP public", "no", nullptr, 0}});
    CConcordAttributes attributes(list.get());
    ASSERT_EQ(attributes.Entries().size(), 4u);
    EXPECT_EQ(attributes.Entries()[1].value, L"") << "a null value reads as empty";
    // A null value is not marked as having none. It turns into an empty text on reading, so the
    // difference is lost when the list is built back.
    EXPECT_FALSE(attributes.Entries()[1].noValue);
    EXPECT_EQ(attributes.Entries()[2].key, L"") << "a null key reads as empty";

    const ConcordAttributes* built = attributes;
    ASSERT_EQ(built->count, 4);
    const char* names[] = {"LP public", "lp notes1", "", "LP public"};
    const char* values[] = {"yes", "", "orphan", "no"};
    const uint8_t flags[] = {1, 0, 1, 0};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(built->names[i], names[i]);
        ASSERT_NE(built->values[i], nullptr) << "an empty value goes back as an empty text";
        EXPECT_STREQ(built->values[i], values[i]);
        EXPECT_EQ(built->flags[i], flags[i]);
        EXPECT_EQ(built->subAttributes[i], nullptr);
    }
}

TEST(ConcordAttributes, ReadsByKeyExactlyAndFromTheFirstOfTwin)
{
    TestAttributeList list({{"LP public", "yes"}, {"AllowCustom", "no"}, {"LP public", "no"}});
    CConcordAttributes attributes(list.get());
    EXPECT_EQ(attributes.GetIndex(L"LP public"), 0);
    EXPECT_EQ(attributes.GetIndex(L"lp public"), -1) << "keys are compared exactly";
    EXPECT_EQ(attributes.GetIndex(L"LP public "), -1);
    // This check has to come before the first use of operator[], which adds a key it does not
    // find.
    EXPECT_EQ(attributes.Entries().size(), 3u) << "GetIndex never adds";

    EXPECT_EQ(attributes[L"LP public"].value, L"yes");
    // The write goes to the first entry with the key, index 0, and changes both value and flag.
    // The second "LP public" at index 2 keeps its "no".
    attributes.SetAt(L"LP public", L"maybe", true);
    EXPECT_EQ(attributes.Entries()[0].value, L"maybe");
    EXPECT_TRUE(attributes.Entries()[0].flag);
    EXPECT_EQ(attributes.Entries()[2].value, L"no") << "the twin stays";

    // Because reading alone makes the list grow, code that only wants to know whether a key exists
    // has to use GetIndex.
    EXPECT_EQ(attributes[L"lp public"].value, L"") << "a read of a missing key adds it";
    ASSERT_EQ(attributes.Entries().size(), 4u);
    EXPECT_EQ(attributes.Entries()[3].key, L"lp public");
    EXPECT_FALSE(attributes.Entries()[3].flag);
}

TEST(ConcordAttributes, WritesNumbersInPlainDecimal)
{
    CConcordAttributes attributes(nullptr);
    // Seven digits would show a grouping separator, and INT32_MIN has no positive counterpart in
    // 32 bits, so a conversion that negates first would overflow.
    const struct
    {
        int32_t number;
        const wchar_t* text;
    } cases[] = {{-15, L"-15"}, {0, L"0"}, {1234567, L"1234567"}, {INT32_MIN, L"-2147483648"}};
    for (const auto& c : cases) {
        attributes.SetAt(L"num copies", c.number, false);
        EXPECT_EQ(attributes[L"num copies"].value, c.text);
    }
    // Four writes and four reads of one key leave a single entry: the first write adds it and the
    // later ones replace its value.
    EXPECT_EQ(attributes.Entries().size(), 1u);
}

TEST(ConcordAttributes, RefillsTheListUntilItHasToGrow)
{
    TestAttributeList list({{"a", "1"}, {"b", "2"}});
    CConcordAttributes attributes(list.get());
    ConcordAttributes* first = attributes;
    // The array pointer is saved now because first and second turn out to be the same list, so
    // comparing their members later would prove nothing.
    char** firstNames = first->names;
    attributes.SetAt(L"b", L"22", false);
    ConcordAttributes* second = attributes;
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->names, firstNames) << "no entry added: the arrays are filled again";
    EXPECT_STREQ(second->values[1], "22");

    // A third entry no longer fits the arrays built for two, so the next conversion has to provide
    // larger ones. Array pointers taken earlier should not be used after that.
    attributes.SetAt(L"c", L"3", true);
    ConcordAttributes* third = attributes;
    ASSERT_EQ(third->count, 3);
    EXPECT_STREQ(third->names[2], "c");
    EXPECT_STREQ(third->values[1], "22");
    // Cleanup empties the built list but leaves the list structure readable, with a count of 0 and
    // no arrays. The entries themselves stay, so the next conversion builds all three again.
    attributes.Cleanup();
    EXPECT_EQ(third->count, 0);
    EXPECT_EQ(third->names, nullptr);
    const ConcordAttributes* rebuilt = attributes;
    EXPECT_EQ(rebuilt->count, 3) << "a conversion after Cleanup builds the list again";
}

TEST(ConcordAttributes, CarriesTextOutsideAsciiWholeWhateverTheLocale)
{
    // The text mixes characters of one, two, three and four UTF-8 bytes, 18 bytes in all, so a cut
    // or replaced character changes the length.
    const char name[] = "Dru\xC3\xA7k \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x96\xA8";
    const wchar_t wide[] = L"Dru\u00E7k \u65E5\u672C \U0001F5A8";
    // The "C" locale cannot express these characters, so the case passes only if the conversion
    // does not depend on the locale. The German one must be installed, or the assertion below ends
    // the test.
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        ScopedLocale scoped(LC_ALL, locale);
        ASSERT_TRUE(scoped.IsSet()) << locale;
        TestAttributeList list({{name, name}});
        CConcordAttributes attributes(list.get());
        EXPECT_EQ(attributes.GetIndex(wide), 0) << locale;
        EXPECT_EQ(attributes[wide].value, wide) << locale;
        const ConcordAttributes* built = attributes;
        EXPECT_EQ(std::strlen(built->names[0]), sizeof name - 1) << locale;
        EXPECT_STREQ(built->names[0], name) << locale;
        EXPECT_STREQ(built->values[0], name) << locale;
    }
}

} // namespace
