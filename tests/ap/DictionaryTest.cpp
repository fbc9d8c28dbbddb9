// The server-word dictionary: one pooled copy per text, translations per context, lookups that
// match exactly, and additions from many threads.
#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "data/CDictionary.h"
#include "gateway/SingletonHolderMod.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace quarn_ap_internal_framework;

// Checks that CDictionary hands out pointers to pooled text, keeps translations by context and
// finds them by exact spelling. AddWord and AddWordWithContext return their results through
// pointer references, so the tests compare addresses to prove sharing and dereference them to
// check content. Lookups copy the translation into a caller's string and report a missing word and
// a missing context with different codes. Most tests own a local dictionary; the last uses the
// shared one from SingletonHolderMod, whose content must be gone once a CApplicationProcessor has
// ended.
TEST(Dictionary, PoolsEachTextOnce)
{
    CDictionary dictionary;
    const std::string* first = nullptr;
    const std::string* second = nullptr;
    dictionary.AddWord("", first);
    dictionary.AddWord("", second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(*first, "");

    EXPECT_EQ(dictionary.AddWord("printed", first), kApOk);
    // Built at run time, so the argument is a different object from the literal above; equal
    // pointers then show pooling by content.
    dictionary.AddWord(std::string("print") + "ed", second);
    EXPECT_EQ(first, second);
    dictionary.AddWord("printeD", second);
    EXPECT_NE(first, second);
    EXPECT_EQ(*second, "printeD");

    // The explicit length is needed for the embedded NUL: c, a, f, E9, 00 and x make 6 bytes,
    // while the plain literal would stop after 4.
    const std::string serverBytes("caf\xE9\0x", 6);
    dictionary.AddWord(serverBytes, first);
    EXPECT_EQ(*first, serverBytes) << "the server's bytes, unconverted";

    const CStdStr<wchar_t>* localized = nullptr;
    dictionary.AddWord("printed", L"gedruckt", second, localized);
    // Pools a further word before `second` is read, to show that an earlier pointer still holds
    // its text.
    dictionary.AddWord("held", first);
    EXPECT_EQ(*second, "printed");
    EXPECT_EQ(*localized, L"gedruckt");
    // Both out pointers are still set here, to empty texts rather than null, and the translation
    // is dropped.
    dictionary.AddWord("", L"ignored", first, localized);
    EXPECT_EQ(*first, "");
    EXPECT_EQ(*localized, L"") << "the empty word pools nothing";
}

TEST(Dictionary, TheLatestTranslationWins)
{
    CDictionary dictionary;
    const std::string* word = nullptr;
    const CStdStr<wchar_t>* localized = nullptr;
    dictionary.AddWordWithContext("status", "held", L"angehalten", word, localized);
    dictionary.AddWordWithContext("status", "held", L"gehalten", word, localized);
    CStdStr<wchar_t> text;
    EXPECT_EQ(dictionary.GetLocalizedWordWithContext("status", "held", text), kApOk);
    EXPECT_EQ(text, L"gehalten");
}

TEST(Dictionary, LooksWordsUpExactlyInTheirContext)
{
    CDictionary dictionary;
    const std::string* word = nullptr;
    const CStdStr<wchar_t>* localized = nullptr;
    dictionary.AddWord("held", L"default held", word, localized);
    // Adding with an empty context files the word in the default one, yet looking it up with "" as
    // context fails below.
    dictionary.AddWordWithContext("", "queued", L"default queued", word, localized);
    // Ten characters: eight letters, a NUL and x. The lookup is expected to give just the part
    // before the NUL.
    dictionary.AddWordWithContext("status", "printed", std::wstring(L"gedruckt\0x", 10), word,
                                  localized);
    struct Case
    {
        const char* context;  // null: the default context
        const char* word;
        int32_t result;
        const wchar_t* text;
    };
    // A known context without the word gives the word code, an unknown context the context code.
    // "held" under "status" shows that a named context does not fall back to the default one.
    const Case cases[] = {
        {nullptr, "held", kApOk, L"default held"},
        {nullptr, "queued", kApOk, L"default queued"},
        {nullptr, "Held", kApDictionaryWordNotFound, L"unchanged"},
        {nullptr, "printed", kApDictionaryWordNotFound, L"unchanged"},
        {"status", "printed", kApOk, L"gedruckt"},
        {"status", "Printed", kApDictionaryWordNotFound, L"unchanged"},
        {"status", "held", kApDictionaryWordNotFound, L"unchanged"},
        {"other", "held", kApDictionaryContextNotFound, L"unchanged"},
        {"Status", "printed", kApDictionaryContextNotFound, L"unchanged"},
        {"", "held", kApDictionaryContextNotFound, L"unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.context == nullptr ? "(default)" : c.context) + " " + c.word);
        CStdStr<wchar_t> text = L"unchanged";
        const int32_t result = c.context == nullptr
                                   ? dictionary.GetLocalizedWord(c.word, text)
                                   : dictionary.GetLocalizedWordWithContext(c.context, c.word, text);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(text, c.text);
    }
}

// Looks the other way, from translation to word. Both "held" and "suspended" translate to
// "stopped", and the one added first is returned. The strings are declared before the context
// because it is given their addresses.
TEST(ContextDictionary, FindsTheFirstWordOfATranslation)
{
    const std::string held("held"), suspended("suspended"), printed("printed");
    const CStdStr<wchar_t> stopped(L"stopped"), done(L"done");
    CContextDictionary context;
    context.AddWord(&held, &stopped);
    context.AddWord(&suspended, &stopped);
    context.AddWord(&printed, &done);
    std::string word = "unchanged";
    EXPECT_EQ(context.GetWord(L"stopped", word), kApOk);
    EXPECT_EQ(word, "held");
    EXPECT_EQ(context.GetWord(L"Stopped", word), kApDictionaryWordNotFound);
    EXPECT_EQ(word, "held");
}

TEST(Dictionary, AdditionsFromManyThreadsShareOnePointerPerText)
{
    CDictionary dictionary;
    // Sized before any thread starts, so each thread appends to its own element without a lock.
    std::vector<std::vector<const std::string*>> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t) {
        threads.emplace_back([&dictionary, &seen, t] {
            for (int i = 0; i < 200; ++i) {
                const std::string word = "job " + std::to_string(i);
                const std::string* pooled = nullptr;
                const CStdStr<wchar_t>* localized = nullptr;
                // Mixes both ways of adding, so that they run against each other; a given text
                // takes the same way in all eight threads.
                if (i % 2 == 0)
                    dictionary.AddWord(word, pooled);
                else
                    dictionary.AddWordWithContext("status", word, L"x", pooled, localized);
                seen[t].push_back(pooled);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t t = 1; t < seen.size(); ++t)
        EXPECT_EQ(seen[t], seen[0]);
}

TEST(Dictionary, EndsWithTheGateway)
{
    using Holder = SingletonHolderMod<CDictionary>;
    const std::string* word = nullptr;
    const CStdStr<wchar_t>* localized = nullptr;
    // The word code, not the context code, is expected afterwards: even a new dictionary has its
    // default context.
    Holder::GetInstance()->AddWord("held", L"angehalten", word, localized);
    { CApplicationProcessor processor; }
    CStdStr<wchar_t> text;
    EXPECT_EQ(Holder::GetInstance()->GetLocalizedWord("held", text), kApDictionaryWordNotFound)
        << "a new, empty dictionary";
}

} // namespace
