// The MISC services: hexadecimal text, time texts, Mac Roman conversion, attribute lists and
// the interface versions.
#include "cbasic.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// The expected texts in the time tests are UTC wall-clock times, so the zone is pinned before each
// test and put back afterwards; otherwise the results could depend on the machine's own zone.
class UtcTime : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        // Copied before setenv runs, because changing the environment can invalidate the pointer
        // getenv returned.
        m_saved = zone != nullptr ? zone : "";
        m_hadZone = zone != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        // An unset TZ and an empty one are different settings, and m_saved is "" for both, so
        // m_hadZone decides which to restore. The tzset that follows makes the C library pick up
        // the change.
        if (m_hadZone)
            setenv("TZ", m_saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_saved;
    bool m_hadZone = false;
};

// Copies the text and releases the library's buffer, so a failed comparison leaks nothing. Null
// becomes "<null>", since building a std::string from a null pointer is undefined. The caller's
// pointer still holds the freed address and must be overwritten before it is read again.
std::string Take(char* text)
{
    std::string copy = text != nullptr ? text : "<null>";
    concord_free(text);
    return copy;
}

TEST(HexText, HexifyWritesUpperCasePairs)
{
    const uint8_t bytes[] = {0x0A, 0xFF};
    char* text = nullptr;
    concord_hexify(&text, bytes, 2);
    EXPECT_EQ(Take(text), "0AFF");
    // The pointer is stale after Take, so finding null here shows that a zero-length call still
    // writes its output.
    concord_hexify(&text, bytes, 0);
    EXPECT_EQ(text, nullptr);
}

TEST(HexText, UnhexifyReadsPairs)
{
    struct Case
    {
        const char* text;
        std::vector<uint8_t> bytes;
        bool isNull;
    };
    // Digits of either case are accepted, and an odd last digit is dropped: "abc" gives the single
    // byte 0xAB. Text yielding no bytes gives a null pointer and a count of 0.
    const Case cases[] = {
        {"0aFF", {0x0A, 0xFF}, false},
        {"abc", {0xAB}, false},
        {"zz", {}, true},
        {"", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Neither starting value is a valid result, so a call that leaves an output untouched
        // fails the checks.
        uint8_t* bytes = reinterpret_cast<uint8_t*>(1);
        int32_t count = -1;
        concord_unhexify(&bytes, &count, c.text);
        EXPECT_EQ(bytes == nullptr, c.isNull);
        // Must stop the test on a mismatch, because the loop below indexes the returned buffer by
        // the expected size.
        ASSERT_EQ(count, static_cast<int32_t>(c.bytes.size()));
        for (std::size_t i = 0; i < c.bytes.size(); ++i)
            EXPECT_EQ(bytes[i], c.bytes[i]);
        concord_free(bytes);
    }
}

TEST_F(UtcTime, StringTimeWithAndWithoutFraction)
{
    char* text = nullptr;
    // The text is seconds, a colon and microseconds: "0:5" is 5 microseconds, printed padded to
    // six digits as .000005.
    concord_stringTimeToString("0:5", true, &text);
    EXPECT_EQ(Take(text), "Thu Jan  1 00:00:00.000005 1970");
    concord_stringTimeToString("0:5", false, &text);
    EXPECT_EQ(Take(text), "Thu Jan  1 00:00:00 1970");
    // Without a colon no fraction is printed even when one is requested; 86400 seconds is exactly
    // one day, hence Jan 2.
    concord_stringTimeToString("86400", true, &text);
    EXPECT_EQ(Take(text), "Fri Jan  2 00:00:00 1970");
    concord_stringTimeToString("noon", false, &text);
    EXPECT_EQ(text, nullptr);
}

TEST_F(UtcTime, IntegerTimeConvertsTheLow32Bits)
{
    char* text = nullptr;
    // 2^32 + 60 has 60 in its low 32 bits, so the result is one minute past the epoch.
    concord_intTimeToString((int64_t{1} << 32) + 60, &text);
    EXPECT_EQ(Take(text), "Thu Jan  1 00:01:00 1970");
}

TEST(MacRoman, ConvertsOnlyBytesFrom0x80)
{
    // A writable array, because the conversion works in place; the length of 4 leaves out the
    // terminator.
    char text[] = "\x41\x8E\xA5\xFF";
    concord_macromanToAnsi(text, 4);
    EXPECT_EQ(static_cast<uint8_t>(text[0]), 0x41);
    EXPECT_EQ(static_cast<uint8_t>(text[1]), 0xE9);
    EXPECT_EQ(static_cast<uint8_t>(text[2]), 0xB7) << "no ANSI counterpart";
    EXPECT_EQ(static_cast<uint8_t>(text[3]), 0xFF);
    // 0xE9 goes back to 0x8E, reversing the conversion above, while 0x93 becomes the plain quote
    // 0x22.
    char back[] = "\xE9\x93";
    concord_ansiToMacroman(back, 2);
    EXPECT_EQ(static_cast<uint8_t>(back[0]), 0x8E);
    EXPECT_EQ(static_cast<uint8_t>(back[1]), 0x22);
}

TEST(AttributeList, UpdateAppendsToAnEmptyListAndReplacesByName)
{
    // Zeroed memory is a valid empty list: count 0 and null arrays.
    ConcordAttributes* list = static_cast<ConcordAttributes*>(concord_calloc(1, sizeof(ConcordAttributes)));
    concord_update_attribute(list, "tray", "1", 0);
    concord_update_attribute(list, "media", "plain", 1);
    // "tray" already sits in slot 0, so its value and flag are overwritten there and the count
    // stays 2.
    concord_update_attribute(list, "tray", "2", 1);
    ASSERT_EQ(list->count, 2);
    EXPECT_STREQ(list->values[0], "2");
    EXPECT_EQ(list->flags[0], 1);
    EXPECT_STREQ(list->names[1], "media");
    EXPECT_EQ(list->subAttributes[1], nullptr);
    freeConcordAttributes(list);
}

TEST(AttributeList, UpdateOnAListWithMissingArraysStaysInBounds)
{
    // Two entries but no names or flags: the new arrays start with empty entries.
    ConcordAttributes* list = static_cast<ConcordAttributes*>(concord_calloc(1, sizeof(ConcordAttributes)));
    // The count claims two entries while names is still null, so the search by name has to cope
    // with that and the new entry must land at index 2.
    list->count = 2;
    list->values = static_cast<char**>(concord_calloc(2, sizeof(char*)));
    concord_update_attribute(list, "added", "v", 0);
    ASSERT_EQ(list->count, 3);
    EXPECT_EQ(list->names[0], nullptr);
    EXPECT_EQ(list->names[1], nullptr);
    EXPECT_STREQ(list->names[2], "added");
    EXPECT_EQ(list->flags[1], 0);
    ConcordAttributes* copy = nullptr;
    duplicateConcordAttributes(&copy, list);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->values[2], "v");
    freeConcordAttributes(copy);
    freeConcordAttributes(list);
}

TEST(AttributeList, DuplicateOfAnEmptyListHasNoArrays)
{
    // Lives on the stack, so only the copy is passed to freeConcordAttributes.
    ConcordAttributes empty{};
    ConcordAttributes* copy = nullptr;
    duplicateConcordAttributes(&copy, &empty);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->count, 0);
    EXPECT_EQ(copy->names, nullptr);
    EXPECT_EQ(copy->subAttributes, nullptr);
    freeConcordAttributes(copy);
}

TEST(InterfaceVersions, EachInterfaceAnswersItsOwnNumbers)
{
    using Query = void (*)(int32_t*, int32_t*, ConcordNBTicket*);
    const std::pair<Query, std::pair<int, int>> cases[] = {
        {COMMON_client_api_version, {1, 8}},
        {INIT_client_api_version, {1, 3}},
        {MISC_client_api_version, {1, 5}},
        {NB_client_api_version, {1, 1}},
    };
    for (const auto& [query, expected] : cases) {
        // Reset for every query; no expected number is 0, so an output left unwritten is noticed.
        int32_t major = 0;
        int32_t minor = 0;
        query(&major, &minor, nullptr);
        EXPECT_EQ(major, expected.first);
        EXPECT_EQ(minor, expected.second);
    }
}

} // namespace
