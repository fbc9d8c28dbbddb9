// Text toward the server: the byte-order-mark marker, the local encoding, key/value lists, the
// decoding of server texts and the encoding set.
#include "gateway/CApplicationProcessor.h"
#include "ScopedLocale.h"
#include "text/ServerText.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

using quarn_ap_internal_framework::CApplicationProcessor;
using quarn_ap_internal_framework::ServerTextToWide;

// Hiragana, katakana and kanji: three UTF-8 bytes each.
const wchar_t JapaneseText[] = L"印刷ジョブはキューで待機しています。用紙トレイを確認してください。";

// Converts texts in both directions and compares exact bytes, under locales the tests pick
// themselves. Text with the EFBBBF marker becomes UTF-8 whatever the locale, while text without it
// follows LC_CTYPE, so the tests set the locale before they convert. This helper gives each text a
// fresh processor, and the key/value test checks the same rules for whole lists. The remaining
// tests cover decoding, the known encoding names and the machine name; one of them forks, because
// it has to change the host name.
std::string Convert(const std::wstring& text)
{
    CApplicationProcessor processor;
    // The old content must be gone afterwards: the conversion replaces the result and does not
    // append to it.
    std::string result = "old";
    EXPECT_EQ(processor.ConvertString(L"server", L"UTF8", text, result), 0);
    return result;
}

TEST(ConvertString, TurnsTheFirstMarkerIntoTheByteOrderMark)
{
    struct Case
    {
        std::wstring text;
        std::string bytes;
    };
    // Only the first marker is turned, so a second one stays as plain text, as does an incomplete
    // one. With a marker present an embedded NUL does not end the text: nine wide characters give
    // six bytes. The byte literals are split because a hex escape would swallow a following letter
    // from a to f.
    const Case cases[] = {
        {L"EFBBBFabc", "\xEF\xBB\xBF" "abc"},
        {L"xEFBBBF", "x\xEF\xBB\xBF"},
        {L"EFBBBFaEFBBBF", "\xEF\xBB\xBF" "aEFBBBF"},
        {L"plain ASCII", "plain ASCII"},
        {L"", ""},
        {L"Gr\u00f6\u00dfe EFBBBF", "Gr\xC3\xB6\xC3\x9F" "e \xEF\xBB\xBF"},
        {L"EFBBB", "EFBBB"},
        {std::wstring(L"a\0bEFBBBF", 9), std::string("a\0b\xEF\xBB\xBF", 6)},
        // UTF-8 drops a value's top bit: the first marker is the one in the bytes.
        {std::wstring(1, static_cast<wchar_t>(0x80000045)) + L"FBBBFxEFBBBF",
         "\xEF\xBB\xBF" "xEFBBBF"},
    };
    // The marker's text is UTF-8 in any locale.
    ScopedLocale locale(LC_CTYPE, "C");
    for (const Case& c : cases)
        EXPECT_EQ(Convert(c.text), c.bytes) << testing::PrintToString(c.text);
}

TEST(ConvertString, KeepsLongTextWholeInTheLocalEncoding)
{
    ScopedLocale locale(LC_CTYPE, "ja_JP.UTF-8");
    // Without this locale the conversion would follow another encoding, and the byte counts below
    // would not apply.
    if (!locale.IsSet())
        GTEST_SKIP() << "ja_JP.UTF-8 is not installed";
    // The first six characters, 18 bytes. The size check finds a cut text, this prefix a wrong
    // encoding.
    const std::string expected =
        "\xE5\x8D\xB0\xE5\x88\xB7\xE3\x82\xB8\xE3\x83\xA7\xE3\x83\x96\xE3\x81\xAF";  // 印刷ジョブは
    const std::string converted = Convert(JapaneseText);
    EXPECT_EQ(converted.size(), 3 * std::wstring(JapaneseText).size());
    EXPECT_EQ(converted.substr(0, expected.size()), expected);
}

TEST(ConvertString, ReplacesWhatTheLocalEncodingLacksAndEndsAtNul)
{
    struct Case
    {
        const char* locale;
        std::wstring text;
        std::string bytes;
    };
    const Case cases[] = {
        {"C", L"Gr\u00f6\u00dfe \u5370", "Gr??e ?"},
        {"C", std::wstring(L"ab\0cd", 5), "ab"},
        {"C.UTF-8", std::wstring(L"\u00e9\0cd", 4), "\xC3\xA9"},
        {"C.UTF-8", L"a\xD800" L"b\x110000\u00e9", "a?b\xF4\x90\x80\x80\xC3\xA9"},
        {"C.UTF-8", L"\x7FFFFFFF", "\xFD\xBF\xBF\xBF\xBF\xBF"},
    };
    for (const Case& c : cases) {
        ScopedLocale locale(LC_CTYPE, c.locale);
        EXPECT_EQ(Convert(c.text), c.bytes) << c.locale << " " << testing::PrintToString(c.text);
    }
}

TEST(ConvertKeyValues, AppendsConvertedPairsInOrder)
{
    ScopedLocale locale(LC_CTYPE, "C.UTF-8");
    CApplicationProcessor processor;
    // Entries already in the lists must survive, so the new pairs start at index 1 in both.
    std::vector<std::string> keys = {"earlier"};
    std::vector<std::string> values = {"earlier value"};
    const std::vector<KeyValue> pairs = {
        {L"kEFBBBFxEFBBBF", L"EFBBBFv"},
        {L"Qualit\u00e9", L"\u5370\u5237"},
    };
    EXPECT_EQ(processor.ConvertKeyValues(L"server", L"UTF8", pairs, keys, values), 0);
    const std::vector<std::string> expectedKeys = {"earlier", "k\xEF\xBB\xBF" "xEFBBBF",
                                                   "Qualit\xC3\xA9"};
    const std::vector<std::string> expectedValues = {"earlier value", "\xEF\xBB\xBF" "v",
                                                     "\xE5\x8D\xB0\xE5\x88\xB7"};
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(values, expectedValues);
}

TEST(ServerText, DecodesUtf8WhateverTheLocale)
{
    ScopedLocale locale(LC_CTYPE, "C");
    EXPECT_EQ(ServerTextToWide("Qualit\xC3\xA9 \xE5\x8D\xB0"), L"Qualit\u00e9 \u5370");
    // 0xFF cannot occur in UTF-8; it becomes one replacement character and decoding goes on with
    // the next byte.
    EXPECT_EQ(ServerTextToWide("a\xFF" "b"), L"a\uFFFDb");
    EXPECT_EQ(ServerTextToWide(""), L"");
}

TEST(ApplicationEncoding, KnowsTheServerEncodingsByExactName)
{
    CApplicationProcessor processor;
    EXPECT_EQ(processor.GetApplicationEncoding(), L"ISO8859_1");
    for (const char* name : {"UTF8", "MacCentralEurope", "MacCyrillic", "MacRoman", "Cp1250",
                             "Cp1251", "Cp1252", "ISO8859_1", "ISO8859_2", "ISO8859_5",
                             "ISO8859_15", "SJIS", "Cp932", "Big5", "GBK", "UHC"})
        EXPECT_TRUE(processor.IsSupportedEncoding(name)) << name;
    // Matching is exact, so other case or an added hyphen is refused although UTF8 itself is
    // known.
    for (const char* name : {"utf8", "UTF-8", "Unsupported", ""})
        EXPECT_FALSE(processor.IsSupportedEncoding(name)) << name;
}

TEST(MachineName, IsThisHostsName)
{
    char host[256] = {};
    // One byte less than the buffer, so the last zero still ends the name if it is cut.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    CApplicationProcessor processor;
    // The name stays empty until it is read for the first time.
    EXPECT_EQ(processor.GetMachineName(), L"");
    processor.ReadMachineName();
    EXPECT_EQ(processor.GetMachineName(), std::wstring(host, host + std::string(host).size()));
}

// The host name changes only in a UTS namespace of a child's own.
TEST(MachineName, KeepsTheOldNameWhenTheLocaleCannotConvertTheNew)
{
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child leaves through _exit on every path, so it doesn't run on into the parent's
    // remaining tests. Its codes are 0 for success, 1 for a wrong name and 2 for no namespace.
    if (child == 0) {
        // The order matters: sethostname runs only after unshare has succeeded, or it could rename
        // the real host.
        if (unshare(CLONE_NEWUTS) != 0 || sethostname("first", 5) != 0)
            _exit(2);
        std::setlocale(LC_CTYPE, "C.UTF-8");
        CApplicationProcessor processor;
        processor.ReadMachineName();
        // Kept separately, since the last check proves nothing if the first read had failed.
        const bool readFirst = processor.GetMachineName() == L"first";
        // In UTF-8 the byte 0xFF cannot be converted, so the second read must leave "first" in
        // place.
        sethostname("bad\xFFname", 8);
        processor.ReadMachineName();
        _exit(readFirst && processor.GetMachineName() == L"first" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "no UTS namespace of our own here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
