// The bridge's sleep, encoding names and key/value list document.
#include "JPWHelpers.h"
#include "XmlLint.h"

#include "XMLParser.h"

#include <gtest/gtest.h>

#include <chrono>

// Compares on the steady clock, which a change of the system time cannot move, and sets no upper
// bound because a loaded machine may wake the sleeper late.
TEST(JpwSleep, LastsAtLeastTheGivenTime)
{
    const auto start = std::chrono::steady_clock::now();
    jpw_sleep(100);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

TEST(JpwSleep, DeadlinesCarryWholeSeconds)
{
    struct Case
    {
        long nanoseconds;
        uint32_t milliseconds;
        time_t seconds;
        long deadlineNanoseconds;
    };
    // The start is 5 s plus the given nanoseconds. 999999999 ns + 1 ms is 1000999999 ns, so one
    // second is carried (6 s) and 999999 ns stay; 1 ns + 2500 ms carries two (7 s) and leaves
    // 500000001. The last case stays below a second and carries nothing.
    const Case cases[] = {
        {900000000, 100, 6, 0}, // exactly one second: carried, not left at 10^9
        {0, 1000, 6, 0},         {999999999, 1, 6, 999999},
        {1, 2500, 7, 500000001}, {400000000, 50, 5, 450000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nanoseconds << " + " << c.milliseconds << " ms");
        const timespec deadline = JPWDeadline(timespec{5, c.nanoseconds}, c.milliseconds);
        EXPECT_EQ(deadline.tv_sec, c.seconds);
        EXPECT_EQ(deadline.tv_nsec, c.deadlineNanoseconds);
    }
}

// The match is exact and case-sensitive: zh_gbk comes back as it went in, as do other names and
// the empty one.
TEST(ConvertEncoding, RenamesOnlyZhGbk)
{
    EXPECT_EQ(ConvertEncoding("zh_GBK"), "zh_CN");
    EXPECT_EQ(ConvertEncoding("zh_gbk"), "zh_gbk");
    EXPECT_EQ(ConvertEncoding("ja_JP"), "ja_JP");
    EXPECT_EQ(ConvertEncoding(""), "");
}

TEST(KeyValueListXML, WritesEachPairInOrder)
{
    wchar_t key1[] = L"*Duplex", value1[] = L"a<b & \"c\"", key2[] = L"*Copies";
    SDMKeyValue pairs[] = {{key1, value1}, {key2, nullptr}, {nullptr, nullptr}};
    const SDMKeyValueList list{pairs, 3};
    // The old content shows that the writer replaces the text: anything left before the XML
    // declaration would make the document malformed.
    CStdStr<wchar_t> text = L"old";
    ASSERT_EQ(WriteKeyValueChangesToXML(&list, text), 0);
    EXPECT_TRUE(XmlLintAccepts(text));

    XMLParser parser;
    ASSERT_EQ(parser.Translate(text.c_str(), true), kXMLParseOk);
    const XMLTag* root = parser.GetRoot();
    ASSERT_EQ(root->Name(), L"SDMKeyValueListData");
    ASSERT_EQ(root->Child()->Name(), L"KeyValueList");
    // A null key or value is written as an empty attribute and the pair is kept, unlike in the
    // changes document, where a null key drops its pair.
    const wchar_t* expected[][2] = {{L"*Duplex", L"a<b & \"c\""}, {L"*Copies", L""}, {L"", L""}};
    const XMLTag* pair = root->Child()->Child();
    for (const auto& expectedPair : expected) {
        ASSERT_NE(pair, nullptr);
        ASSERT_EQ(pair->Attributes().size(), 2u);
        EXPECT_EQ(pair->Attributes()[0].Name(), L"key");
        EXPECT_EQ(pair->Attributes()[0].Value(), expectedPair[0]);
        EXPECT_EQ(pair->Attributes()[1].Name(), L"value");
        EXPECT_EQ(pair->Attributes()[1].Value(), expectedPair[1]);
        pair = pair->Sibling();
    }
    // No sibling after the third pair means that nCount bounds what is written.
    EXPECT_EQ(pair, nullptr);
}

TEST(KeyValueListXML, AnEmptyListGivesAnEmptyKeyValueList)
{
    const SDMKeyValueList empty{nullptr, 0};
    // A null list counts as an empty one here and still gives a whole document with result 0,
    // whereas CJPXMLWriter refuses a null list.
    for (const SDMKeyValueList* list : {&empty, static_cast<const SDMKeyValueList*>(nullptr)}) {
        CStdStr<wchar_t> text;
        ASSERT_EQ(WriteKeyValueChangesToXML(list, text), 0);
        EXPECT_NE(text.find(L"<SDMKeyValueListData>"), CStdStr<wchar_t>::npos);
        EXPECT_NE(text.find(L"<KeyValueList/>"), CStdStr<wchar_t>::npos);
        EXPECT_TRUE(XmlLintAccepts(text));
    }
}
