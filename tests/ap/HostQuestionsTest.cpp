// Dotted addresses, the name-to-address answer and the local-host question.
#include "gateway/CApplicationProcessor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

using quarn_ap_internal_framework::CApplicationProcessor;

// Checks the address helpers of CApplicationProcessor, from parsing dotted text to recognising the
// local machine. IsIP and CompareIP are static and work on text alone, while GetIPFromName and
// IsLocalHost are called on an instance. GetIPFromName takes dotted text and refuses host names.
// The local-host test depends on the name of the machine it runs on.
TEST(IsIP, AcceptsDottedAddressesOfUsableClasses)
{
    struct Case
    {
        const wchar_t* text;
        bool isIP;
    };
    // The first number must lie in 1 to 223. Leading blanks and trailing text are tolerated, but
    // 4294967297, which would wrap to 1 in 32 bits, is refused.
    const Case cases[] = {
        {L"1.2.3.4", true},        {L"223.255.255.255", true}, {L"10.0.0.1x", true},
        {L" 10.0.0.1", true},      {L"0.1.2.3", false},        {L"224.0.0.1", false},
        {L"10.0.0.256", false},    {L"10.0.0", false},         {L"10.-1.0.1", false},
        {L"host.example", false},  {L"", false},               {L"10. 0.0.1", true},
        {L"10.0.0.4294967297", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CApplicationProcessor::IsIP(c.text), c.isIP) << testing::PrintToString(c.text);
}

TEST(CompareIP, AnswersTheFirstDifference)
{
    struct Case
    {
        const wchar_t* first;
        const wchar_t* second;
        int32_t difference;
    };
    // The result is the difference of the first unequal numbers, not just a sign: 192 - 10 gives
    // 182, and the later 168 and 200 no longer count.
    const Case cases[] = {
        {L"10.0.0.5", L"10.0.1.1", -1},
        {L"10.0.0.5", L"10.0.0.5", 0},
        {L"192.168.1.1", L"10.200.1.1", 182},
        {L"10.0.0.9", L"10.0.0.2", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CApplicationProcessor::CompareIP(c.first, c.second), c.difference)
            << testing::PrintToString(c.first) << " " << testing::PrintToString(c.second);
    }
}

TEST(GetIPFromName, ResolvesNoNames)
{
    CApplicationProcessor processor;
    // The preset text shows that a refused name leaves the output untouched.
    std::string address = "unchanged";
    EXPECT_EQ(processor.GetIPFromName(L"printserver.example", address), -3014);
    EXPECT_EQ(address, "unchanged");
    EXPECT_EQ(processor.GetIPFromName(L"0.1.2.3", address), -3014);
    EXPECT_EQ(address, "unchanged");
    EXPECT_EQ(processor.GetIPFromName(L"192.168.7.20", address), 0);
    EXPECT_EQ(address, "192.168.7.20");
}

TEST(IsLocalHost, AsksTheFramework)
{
    char ownName[256] = {};
    // Passing one byte less than the zeroed buffer keeps a terminator even if the name is cut.
    ASSERT_EQ(gethostname(ownName, sizeof ownName - 1), 0);
    CApplicationProcessor processor;
    EXPECT_TRUE(processor.IsLocalHost(L"localhost"));
    EXPECT_TRUE(processor.IsLocalHost(L"127.0.0.1"));
    EXPECT_TRUE(processor.IsLocalHost(std::wstring(ownName, ownName + std::string(ownName).size())));
    // This block is reserved for documentation, so no host should own it.
    EXPECT_FALSE(processor.IsLocalHost(L"192.0.2.1"));
}

} // namespace
