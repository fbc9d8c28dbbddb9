/*
 * Checks QnToken, which splits a wide text in place: a token is a pointer into the text, ended by
 * a terminator written over its delimiter, and the character is put back later. The caller passes
 * a delimiter set with each read, so one statement can be read with several sets in turn. Line
 * flags and the replaced delimiter describe the latest token and must be asked for before the next
 * read. Tokenizer keeps a private copy of the text for each test, so tests can also check that the
 * text ends up unchanged.
 */
#include "QnToken.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The delimiter sets of the description-file reader.
constexpr const wchar_t* WordDelimiters = L" \t:\r\n";
// Adds the slash, so a name such as *PageSize is cut off from the text that follows it.
constexpr const wchar_t* NameDelimiters = L" \t:\r\n/";
// Blanks and tabs are missing here on purpose: A4 Paper has to come out as one token.
constexpr const wchar_t* TextDelimiters = L":\r\n";
// With the quote alone, colons, slashes and line breaks inside a quoted value stay part of the
// token.
constexpr const wchar_t* QuoteDelimiter = L"\"";

// A tokenizer over its own copy of the text.
class Tokenizer
{
public:
    explicit Tokenizer(std::wstring text)
        : m_text(std::move(text)), m_token(m_text.data(), m_text.data() + m_text.size())
    {}

    // The next token as a string, or "(end)".
    std::wstring Next(const wchar_t* delimiters)
    {
        // The token is copied into a string because the next read changes the text it points into.
        // The marker for the end keeps a null result distinct from an empty token, which a pair of
        // quotes with nothing between them gives.
        const wchar_t* token = m_token.GetNextToken(delimiters);
        return token == nullptr ? L"(end)" : token;
    }

    QnToken& Token() { return m_token; }
    const std::wstring& Text() const { return m_text; }

private:
    // Must be declared before m_token: members are built in declaration order, and m_token is
    // given pointers into this string.
    std::wstring m_text;
    QnToken m_token;
};

} // namespace

TEST(QnTokenDelimiters, SplitStatementsAsTheReaderAsks)
{
    struct Step
    {
        const wchar_t* delimiters;
        const wchar_t* token;
    };
    // The steps run in order on one tokenizer, so each read starts where the previous one stopped.
    struct Case
    {
        const wchar_t* text;
        std::vector<Step> steps;
    };
    // The first two cases read the same text with different sets: word delimiters keep
    // *PageSize/Media whole, while name and then text delimiters give *PageSize and Media. In the
    // third, A4 Paper ends at the colon, and the quote read then passes over the blank and the
    // opening quote before it takes the value. Texts made of delimiters alone give no token, and
    // asking again gives the same answer.
    const Case cases[] = {
        {L"*OpenUI *PageSize/Media: PickOne\n",
         {{WordDelimiters, L"*OpenUI"},
          {WordDelimiters, L"*PageSize/Media"},
          {WordDelimiters, L"PickOne"},
          {WordDelimiters, L"(end)"}}},
        {L"*OpenUI *PageSize/Media: PickOne\n",
         {{WordDelimiters, L"*OpenUI"},
          {NameDelimiters, L"*PageSize"},
          {TextDelimiters, L"Media"},
          {WordDelimiters, L"PickOne"}}},
        {L"*PageSize A4/A4 Paper: \"<</PageSize[595 842]>>setpagedevice\"\n*Next",
         {{WordDelimiters, L"*PageSize"},
          {NameDelimiters, L"A4"},
          {TextDelimiters, L"A4 Paper"},
          {QuoteDelimiter, L"<</PageSize[595 842]>>setpagedevice"},
          {WordDelimiters, L"*Next"}}},
        {L"*Empty: \"\"\n*Full: \"x\"",
         {{WordDelimiters, L"*Empty"},
          {QuoteDelimiter, L""},
          {WordDelimiters, L"*Full"},
          {QuoteDelimiter, L"x"}}},
        {L"*Code: \"line one\nline two\"",
         {{WordDelimiters, L"*Code"}, {QuoteDelimiter, L"line one\nline two"}}},
        {L"  \t  ", {{WordDelimiters, L"(end)"}, {WordDelimiters, L"(end)"}}},
        {L"::\r\n", {{WordDelimiters, L"(end)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        Tokenizer tokenizer(c.text);
        for (const Step& step : c.steps)
            EXPECT_EQ(tokenizer.Next(step.delimiters), step.token);
    }
}

TEST(QnTokenLines, ATokenStartsALineAfterALineBreakOrAtTheStart)
{
    Tokenizer tokenizer(L"first second\r\nthird");
    struct Step
    {
        const wchar_t* token;
        bool startsLine;
    };
    // The token third follows a two-character break: the carriage return ends second, and the line
    // feed still has to be passed over before the new line's token starts.
    const Step steps[] = {{L"first", true}, {L"second", false}, {L"third", true}};
    for (const Step& step : steps) {
        EXPECT_EQ(tokenizer.Next(WordDelimiters), step.token);
        EXPECT_EQ(tokenizer.Token().TokenStartsLine(), step.startsLine) << step.token;
    }

    // Leading blanks are enough to deny the flag, even for the very first token of the text.
    Tokenizer indented(L"  indented");
    EXPECT_EQ(indented.Next(WordDelimiters), L"indented");
    EXPECT_FALSE(indented.Token().TokenStartsLine());
}

TEST(QnTokenSeparators, ARunOfBlanksAndTabsAndTheDelimiterAfterItAreOne)
{
    struct Case
    {
        const wchar_t* text;           // its first token, read with the word delimiters, is *A
        const wchar_t* nextDelimiters; // the set the second token is read with
        const wchar_t* second;
        wchar_t replaced; // reported after the first token
        bool endsLine;    // whether the first token ends its line
    };
    // In the first row a blank ends *A, but the colon after it is reported, and the quote read
    // goes on behind it. In the third row no delimiter follows the blanks, so the reported
    // character is b, the start of the next token. The row with a colon, blank, tab and line feed
    // reports the colon and still ends its line. The end of the text counts as a line end and
    // reports a null character.
    const Case cases[] = {
        {L"*A : \"x y\"", QuoteDelimiter, L"x y", L':', false},
        {L"*A\t \t:b", TextDelimiters, L"b", L':', false},
        {L"*A \t b", WordDelimiters, L"b", L'b', false},
        {L"*A:b", TextDelimiters, L"b", L':', false},
        {L"*A \t\r\nb", WordDelimiters, L"b", L'\r', true},
        {L"*A: \t\nb", WordDelimiters, L"b", L':', true},
        {L"*A \t", WordDelimiters, L"(end)", L'\0', true},
        {L"*A", WordDelimiters, L"(end)", L'\0', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        Tokenizer tokenizer(c.text);
        EXPECT_EQ(tokenizer.Next(WordDelimiters), L"*A");
        // Both answers belong to the first token, so they are taken before the second read
        // replaces them.
        EXPECT_EQ(tokenizer.Token().GetReplacedDelimiter(), c.replaced);
        EXPECT_EQ(tokenizer.Token().TokenEndsLine(), c.endsLine);
        EXPECT_EQ(tokenizer.Next(c.nextDelimiters), c.second);
    }
}

TEST(QnTokenRestore, TheNextCallReadsTheSameTokenAgain)
{
    Tokenizer tokenizer(L"*Keyword value:rest");
    EXPECT_EQ(tokenizer.Next(WordDelimiters), L"*Keyword");
    // RestoreToken needs the pointer itself, so this read bypasses Next, which returns only a
    // copy.
    wchar_t* value = tokenizer.Token().GetNextToken(WordDelimiters);
    ASSERT_EQ(std::wstring(value), L"value");
    EXPECT_EQ(tokenizer.Token().GetReplacedDelimiter(), L':');

    // Restoring writes the colon back over the terminator and moves the reading position back to
    // value, so the text is whole again in the middle of reading.
    EXPECT_EQ(tokenizer.Token().RestoreToken(value), 0);
    EXPECT_EQ(tokenizer.Text(), L"*Keyword value:rest") << "the delimiter is back";
    EXPECT_EQ(tokenizer.Next(WordDelimiters), L"value");
    EXPECT_EQ(tokenizer.Next(WordDelimiters), L"rest");
}

TEST(QnTokenRestore, PutsBackATabThatEndedTheToken)
{
    Tokenizer tokenizer(L"name\t\t:value");
    wchar_t* name = tokenizer.Token().GetNextToken(WordDelimiters);
    ASSERT_EQ(std::wstring(name), L"name");
    EXPECT_EQ(tokenizer.Token().GetReplacedDelimiter(), L':') << "the character after the tabs";

    // The character written back has to be the tab that was overwritten, not the colon that was
    // reported; otherwise the text would become name, colon, tab, colon. The following read uses a
    // set without tabs, which is why both tabs now belong to the token.
    tokenizer.Token().RestoreToken(name);
    EXPECT_EQ(tokenizer.Text(), L"name\t\t:value");
    EXPECT_EQ(tokenizer.Next(TextDelimiters), L"name\t\t");
}

TEST(QnTokenQuote, LooksForAQuoteBeforeTheNextLineBreak)
{
    struct Case
    {
        const wchar_t* rest;
        bool hasQuote;
    };
    // A carriage return alone stops the search just as a line feed does, and a text that ends
    // without a quote answers false.
    const Case cases[] = {
        {L" \"abc", true},
        {L" abc\n\"x\"", false},
        {L" abc\r\"x\"", false},
        {L" abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rest));
        // The key in front leaves the tokenizer at the start of the rest after one read, the
        // position from which the search is asked for.
        Tokenizer tokenizer(std::wstring(L"*Key") + c.rest);
        EXPECT_EQ(tokenizer.Next(WordDelimiters), L"*Key");
        EXPECT_EQ(tokenizer.Token().QuoteBeforeNewline(), c.hasQuote);
    }
}

TEST(QnTokenText, IsAsItWasOnceEveryTokenIsRead)
{
    const std::wstring original = L"*A: \"x y\"\t\tz\r\n*B";
    Tokenizer tokenizer(original);
    // The body is empty because only the effect on the text matters. The last token's delimiter is
    // put back by the read that finds no further token, so the loop has to run until that one.
    while (tokenizer.Next(WordDelimiters) != L"(end)") {
    }
    EXPECT_EQ(tokenizer.Text(), original);
    EXPECT_EQ(tokenizer.Next(WordDelimiters), L"(end)");
}

TEST(QnTokenHelpers, FindCharactersOfASet)
{
    EXPECT_NE(QnToken::FindCharInCString(L':', WordDelimiters), nullptr);
    EXPECT_EQ(QnToken::FindCharInCString(L'/', WordDelimiters), nullptr);
    // The null character closes the set and is not a member of it, unlike with wcschr, which would
    // find the terminator.
    EXPECT_EQ(QnToken::FindCharInCString(L'\0', WordDelimiters), nullptr);
    EXPECT_TRUE(QnToken::IsNewLineChar(L'\n'));
    EXPECT_TRUE(QnToken::IsNewLineChar(L'\r'));
    EXPECT_FALSE(QnToken::IsNewLineChar(L'\t'));
}

// Passing over the tokens that do not begin with '*' leaves the tokenizer where reading them one
// by one does: same token, same line flags, same delimiter, from any position a reader left.
// (After the text's last token the delimiter is the one read before, which a reader never asks.)
TEST(QnTokenStartingWith, FindsTheTokenReadingEveryTokenWouldFind)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* before; // read with the quote delimiter first, when not null
    };
    // A star counts only at the start of a token. In the first text *c\" is found, because a blank
    // precedes it, while d*e is passed over. In the second the quote read stops behind x*y, so the
    // next token is q\"*Z and the first one found is *W.
    const Case cases[] = {
        {L"*A: x\n*B: \"a *c\" d*e\n  *F\t*G:\r\n*H", nullptr},
        {L"x*y \"q\"*Z *W", QuoteDelimiter},
        {L"\"abc\"*Q rest\n*R", QuoteDelimiter},
        {L"no star here\n at all ", nullptr},
        {L"*", nullptr},
        {L"", nullptr},
        {L"a::*b\n\n*c:", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // Each tokenizer needs its own text, since both write terminators into it while they read.
        Tokenizer scanning(c.text);
        Tokenizer reading(c.text);
        if (c.before != nullptr) {
            EXPECT_EQ(scanning.Next(c.before), reading.Next(c.before));
        }
        for (;;) {
            const wchar_t* found = scanning.Token().GetNextTokenStartingWith(L'*', WordDelimiters);
            const wchar_t* read = reading.Token().GetNextToken(WordDelimiters);
            while (read != nullptr && *read != L'*')
                read = reading.Token().GetNextToken(WordDelimiters);
            // Both must end together. This stops the test before one side is used as a null
            // pointer.
            ASSERT_EQ(found == nullptr, read == nullptr);
            if (found == nullptr)
                break;
            // The two texts lie at different addresses, so positions are compared as offsets from
            // each start.
            EXPECT_EQ(found - scanning.Text().data(), read - reading.Text().data());
            EXPECT_EQ(std::wstring(found), std::wstring(read));
            EXPECT_EQ(scanning.Token().GetTokenLength(), std::wcslen(found));
            EXPECT_EQ(scanning.Token().TokenStartsLine(), reading.Token().TokenStartsLine());
            EXPECT_EQ(scanning.Token().TokenEndsLine(), reading.Token().TokenEndsLine());
            if (*scanning.Token().GetCurrentPtr() != L'\0') {
                EXPECT_EQ(scanning.Token().GetReplacedDelimiter(),
                          reading.Token().GetReplacedDelimiter());
            }
        }
    }
}

// A delimiter outside ASCII ends tokens as an ASCII one does; characters above every delimiter
// of the set never do.
TEST(QnTokenDelimiters, SplitsOnADelimiterOutsideAscii)
{
    // U+00E9 ends ab, while U+4E00 lies above both delimiters and stays inside the second token.
    // The final U+00E9 ends f and leaves nothing behind it.
    Tokenizer tokenizer(L"ab\u00E9cd\u4E00e f\u00E9");
    const wchar_t* const delimiters = L"\u00E9 ";
    EXPECT_EQ(tokenizer.Next(delimiters), L"ab");
    EXPECT_EQ(tokenizer.Next(delimiters), L"cd\u4E00e");
    EXPECT_EQ(tokenizer.Next(delimiters), L"f");
    EXPECT_EQ(tokenizer.Next(delimiters), L"(end)");
}
