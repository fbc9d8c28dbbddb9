/*
 * Checks the exported STRTOK and ATOI, which work on plain wide-character pointers. STRTOK
 * remembers its place between calls, so the tests depend on call order: a call with a text starts
 * a tokenization and calls with null continue it. ATOI is a plain table of inputs and results.
 */
#include "propdeck.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Copies each token, so the result doesn't depend on the buffer afterwards. It returns once STRTOK
// gives null, which leaves the calling thread's tokenization ended.
std::vector<std::wstring> Tokens(wchar_t* text, const wchar_t* delimiters)
{
    std::vector<std::wstring> tokens;
    for (wchar_t* token = STRTOK(text, delimiters); token != nullptr;
         token = STRTOK(nullptr, delimiters))
        tokens.emplace_back(token);
    return tokens;
}

} // namespace

TEST(Strtok, SplitsLikeWcstok)
{
    struct Case
    {
        std::wstring text;
        const wchar_t* delimiters;
        std::vector<std::wstring> tokens;
    };
    const Case cases[] = {
        {L"a,b;;c", L",;", {L"a", L"b", L"c"}},
        {L",,lead and trail,,", L",", {L"lead and trail"}},
        {L"", L",", {}},
        {L",,,", L",", {}},
        {L"one", L"", {L"one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        // STRTOK takes a mutable buffer, and the cases are const.
        std::wstring text = c.text;
        EXPECT_EQ(Tokens(text.data(), c.delimiters), c.tokens);
        EXPECT_EQ(STRTOK(nullptr, c.delimiters), nullptr) << "the tokenization has ended";
    }
    wchar_t text[] = L"a b";
    EXPECT_EQ(STRTOK(text, nullptr), nullptr);
}

TEST(Strtok, EachThreadContinuesItsOwnTokenization)
{
    // The other thread runs a whole tokenization between "m1" and "m2"; with a position shared by
    // both threads, the next call here wouldn't find "m2".
    wchar_t mine[] = L"m1 m2 m3";
    ASSERT_EQ(std::wstring(STRTOK(mine, L" ")), L"m1");
    std::vector<std::wstring> theirs;
    std::thread other([&] {
        wchar_t text[] = L"t1 t2";
        theirs = Tokens(text, L" ");
    });
    other.join();
    EXPECT_EQ(theirs, (std::vector<std::wstring>{L"t1", L"t2"}));
    EXPECT_EQ(std::wstring(STRTOK(nullptr, L" ")), L"m2");
    EXPECT_EQ(std::wstring(STRTOK(nullptr, L" ")), L"m3");
}

TEST(Atoi, ReadsTheLeadingDecimalInteger)
{
    struct Case
    {
        const wchar_t* text;
        int32_t number;
    };
    // Null and text without a leading number both give 0, the same as a real zero. 4294967297 is
    // 2^32 + 1, so its low 32 bits are 1.
    const Case cases[] = {
        {L"42", 42},        {L"  -17mm", -17}, {L"+5", 5},   {L"0x1A", 0},
        {L"abc", 0},        {L"", 0},          {nullptr, 0}, {L"2147483647", 2147483647},
        {L"4294967297", 1}, // wraps to the 32 bits a stored value keeps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text == nullptr ? L"(null)" : c.text));
        EXPECT_EQ(ATOI(c.text), c.number);
    }
}
