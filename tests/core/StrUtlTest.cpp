/*
 * Checks the StrUtl helpers on small literal inputs: look-ups in KeyValue lists, appending to
 * string lists, and the rewriting of single strings. The tables of cases run under SCOPED_TRACE
 * with EXPECT, so a failure names its input and the remaining rows still run. The one-pass look-up
 * is compared with FindKey, which makes the first test the ground for the second. Each test builds
 * its own lists, so the tests can run in any order.
 */
#include "StrUtl.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

using StringList = std::vector<CStdStr<wchar_t>>;

TEST(StrUtlLookup, TakesTheFirstExactMatch)
{
    // "*PageSize" is listed twice with different values, and "A4" is the value at both 0 and 3, so
    // a search that returned a later match would show by key and by value.
    const std::vector<KeyValue> list = {
        KeyValue(L"*PageSize", L"A4"),
        KeyValue(L"*Duplex", L"None"),
        KeyValue(L"*PageSize", L"Letter"),
        KeyValue(L"*InputSlot", L"A4"),
    };
    struct Case
    {
        const wchar_t* text;
        bool byValue;
        int index;
    };
    const Case cases[] = {
        {L"*PageSize", false, 0}, {L"*Duplex", false, 1}, {L"*pagesize", false, -1},
        {L"A4", true, 0},         {L"None", true, 1},     {L"A4", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(StrUtl::FindKey(list, c.text, c.byValue), c.index);
    }
    EXPECT_EQ(StrUtl::FindKey({}, L"*PageSize", false), -1);
    EXPECT_EQ(StrUtl::GetValue(list, L"*PageSize"), L"A4");
    EXPECT_EQ(StrUtl::GetValue(list, L"*Missing"), L"");
    EXPECT_EQ(StrUtl::FindString({L"a", L"b", L"b"}, L"b"), 1);
    EXPECT_EQ(StrUtl::FindString({L"a"}, L"A"), -1);
}

// Several keys' first values in one pass give what a look-up of each gives: keys listed twice,
// keys of one length, keys of 63 characters and longer, keys no pair has.
TEST(StrUtlLookup, FindsSeveralKeysFirstValuesInOnePass)
{
    // The three long keys consist of the same letter and differ only in length (70, 64, 63), so a
    // comparison that stopped at a common prefix would mix them up.
    const std::wstring longKey(70, L'k');
    const std::wstring otherLongKey(64, L'k');
    const std::wstring key63(63, L'k');
    const std::vector<KeyValue> list = {
        KeyValue(L"*Duplex", L"None"),
        KeyValue(L"*PageSizX", L"B5"),
        KeyValue(L"*PageSize", L"A4"),
        KeyValue(otherLongKey, L"other"),
        KeyValue(L"*PageSize", L"Letter"),
        KeyValue(longKey, L"long"),
        KeyValue(key63, L"63"),
        KeyValue(L"", L"empty"),
        KeyValue(longKey, L"second"),
    };
    // The last view is 69 characters long: it is a prefix of the 70-character key but equals no
    // listed key, so its result must be null.
    const std::wstring_view keys[] = {
        L"*PageSize", longKey,    key63,        L"*Missing",
        L"",          L"*Duplex", otherLongKey, std::wstring_view(longKey).substr(1)};
    // Left uninitialized: FindFirstValues must write every slot, with null for a key it doesn't
    // find.
    const CStdStr<wchar_t>* values[std::size(keys)];
    StrUtl::FindFirstValues(list, keys, std::size(keys), values);
    for (std::size_t key = 0; key < std::size(keys); ++key) {
        SCOPED_TRACE(key);
        const int index = StrUtl::FindKey(list, std::wstring(keys[key]).c_str(), false);
        if (index < 0)
            EXPECT_EQ(values[key], nullptr);
        else
            EXPECT_EQ(values[key], &list[static_cast<std::size_t>(index)].value);
    }
    EXPECT_EQ(*values[0], L"A4");
    EXPECT_EQ(*values[1], L"long");
    // The slots still hold pointers from the call above, so an empty list must reset them to null.
    StrUtl::FindFirstValues({}, keys, 2, values);
    EXPECT_EQ(values[0], nullptr);
    EXPECT_EQ(values[1], nullptr);
}
TEST(StrUtlLists, AppendWithoutClearingAndSkipDuplicatesOnRequest)
{
    const std::vector<KeyValue> list = {KeyValue(L"k1", L"v1"), KeyValue(L"k2")};
    StringList strings = {L"first"};
    StrUtl::GetStringArray(list, strings, /*values=*/false);
    EXPECT_EQ(strings, (StringList{L"first", L"k1", L"k2"}));
    StrUtl::GetStringArray(list, strings, /*values=*/true);
    EXPECT_EQ(strings, (StringList{L"first", L"k1", L"k2", L"v1", L""}));

    StringList target = {L"b"};
    // The check covers the target as it grows: the first "a" is appended, the second is then
    // already present, and "b" was there from the start.
    StrUtl::AppendKeys({L"a", L"a", L"b"}, target, /*skipPresent=*/true);
    EXPECT_EQ(target, (StringList{L"b", L"a"}));
    StrUtl::AppendKeys({L"a", L"c"}, target, /*skipPresent=*/false);
    EXPECT_EQ(target, (StringList{L"b", L"a", L"a", L"c"}));
}

TEST(StrUtlRemoveSpace, TrimsBlanksOnly)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* trimmed;
    };
    // Only spaces are cut: a tab at either end stops the trimming and protects the spaces behind
    // it.
    const Case cases[] = {
        {L"  a b  ", L"a b"}, {L"\t a \t", L"\t a \t"}, {L"   ", L""},
        {L"", L""},           {L"\na\n", L"\na\n"},     {L"x", L"x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(StrUtl::RemoveSpace(c.text), c.trimmed);
    }
}

TEST(StrUtlWithStar, GivesTheKeywordFormOnce)
{
    struct Case
    {
        const wchar_t* key;
        const wchar_t* keyword;
    };
    // Only the first character decides: " *A" begins with a space, so it still gets a star.
    const Case cases[] = {
        {L"PageSize", L"*PageSize"}, {L"*PageSize", L"*PageSize"}, {L"", L"*"},
        {L"*", L"*"},                {L" *A", L"* *A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.key));
        EXPECT_EQ(StrUtl::WithStar(c.key), c.keyword);
    }
}

TEST(StrUtlConvertFromXML, DecodesThePredefinedEntitiesInOnePass)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* decoded;
    };
    // Decoded output isn't read again: "&amp;lt;" gives "&lt;", not "<". Numeric references,
    // uppercase names and names without a semicolon stay as written.
    const Case cases[] = {
        {L"&quot;&apos;&lt;&gt;&amp;", L"\"'<>&"},
        {L"&amp;lt;", L"&lt;"},
        {L"&#65;&#x41;", L"&#65;&#x41;"},
        {L"&quot &QUOT; & &", L"&quot &QUOT; & &"},
        {L"a&lt;b&gt;c&", L"a<b>c&"},
        {L"plain", L"plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(StrUtl::ConvertFromXML(c.text), c.decoded);
    }
    // The explicit length carries the input past the NUL, where the result must end.
    EXPECT_EQ(StrUtl::ConvertFromXML(std::wstring(L"a&lt;\0&lt;", 9)), L"a<");
}
