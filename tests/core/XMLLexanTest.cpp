#include "XMLLexan.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(XMLLexan, CountsLinesAndColumnsOfTheNextUnreadCharacter)
{
    // Each case reads to the end of the text; `after` holds (line, column) after each token.
    struct Case
    {
        const wchar_t* text;
        std::vector<std::pair<int, int>> after;
    };
    const Case cases[] = {
        {L"", {{1, 1}}},
        {L"<a>\n  <b/>\n</a>",
         {{1, 2}, {1, 3}, {1, 4}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {3, 3}, {3, 4}, {3, 5}, {3, 5}}},
        {L"<a>\r\n<b/>\r\n</a>",
         {{1, 2}, {1, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 3}, {3, 4}, {3, 5}, {3, 5}}},
        {L"<a>\r<b/>\r</a>",
         {{1, 2}, {1, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 3}, {3, 4}, {3, 5}, {3, 5}}},
        // The name stops before the line break, which is read once, with the white space.
        {L"<a\n\n>", {{1, 2}, {1, 3}, {3, 2}, {3, 2}}},
        // The unknown markup opener consumes the carriage return; its line feed comes later.
        {L"<!\r\n>", {{2, 1}, {2, 2}, {2, 2}}},
        {L"<a\tb='\u00e9\u20ac'>", {{1, 2}, {1, 3}, {1, 5}, {1, 6}, {1, 10}, {1, 11}, {1, 11}}},
        {L"<!-- x\ny -->", {{2, 6}, {2, 6}}},
        {L"'a\nbc' z", {{2, 4}, {2, 6}, {2, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        XMLLexan lexer(c.text);
        EXPECT_EQ(std::make_pair(lexer.LineNumber(), lexer.ColNumber()), std::make_pair(1, 1));
        XMLToken token;
        std::vector<std::pair<int, int>> after;
        do {
            lexer.NextToken(token);
            after.emplace_back(lexer.LineNumber(), lexer.ColNumber());
        } while (token.kind != XMLToken::EndOfInput);
        EXPECT_EQ(after, c.after);
    }
}

// Comments, processing instructions and CDATA sections take every character up to their
// terminator; without one they end as an error holding the rest of the text. A comment's "--"
// must end it.
TEST(XMLLexan, ReadsMarkupBodiesUpToTheirTerminator)
{
    struct Case
    {
        const wchar_t* text;
        XMLToken::TokenType kind;
        const wchar_t* body;
    };
    const Case cases[] = {
        {L"<!-- a -->", XMLToken::Comment, L" a "},
        {L"<!---->", XMLToken::Comment, L""},
        {L"<!-- a -b -->", XMLToken::Comment, L" a -b "},
        {L"<!-- <b> & </b> -->", XMLToken::Comment, L" <b> & </b> "},
        {L"<!-- a -- b -->", XMLToken::Error, L" a "},
        {L"<!-- a --b>", XMLToken::Error, L" a "},
        {L"<!-- a", XMLToken::Error, L" a"},
        {L"<!-- a -", XMLToken::Error, L" a -"},
        {L"<?pi a<b ? c?>", XMLToken::Instruction, L"pi a<b ? c"},
        {L"<?"
         L"?>",
         XMLToken::Instruction, L""},
        {L"<?pi a<b", XMLToken::Error, L"pi a<b"},
        {L"<?pi ?", XMLToken::Error, L"pi ?"},
        {L"<![CDATA[a<b>&]]c]]>", XMLToken::CharData, L"a&lt;b&gt;&amp;]]c"},
        {L"<![CDATA[]]>", XMLToken::CharData, L""},
        {L"<![CDATA[a]]", XMLToken::Error, L""},
        {L"<![CDAT[a]]>", XMLToken::Keyword, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        XMLLexan lexer(c.text);
        XMLToken token;
        lexer.NextToken(token);
        EXPECT_EQ(token.kind, c.kind);
        EXPECT_EQ(token.text, c.body);
    }
}

TEST(XMLToken, ComparesKindsNotTexts)
{
    struct Case
    {
        XMLToken left;
        XMLToken right;
        bool equal;
    };
    const Case cases[] = {
        {{XMLToken::Name, L"a"}, {XMLToken::Name, L"b"}, true},
        {{XMLToken::Name, L"a"}, {XMLToken::QuotedString, L"a"}, false},
        {{XMLToken::None, L""}, {XMLToken::None, L"x"}, true},
        {{XMLToken::CommentStart, L"x"}, {XMLToken::Comment, L"x"}, false},
        {XMLToken(), {XMLToken::None, L""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.left.text) + " / " +
                     testing::PrintToString(c.right.text));
        EXPECT_EQ(c.left == c.right, c.equal);
        EXPECT_EQ(c.left != c.right, !c.equal);
    }
}

// Over UTF-8 the lexer counts characters, not bytes, and its tokens carry the bytes as written.
TEST(XMLLexan, CountsColumnsInCharactersOverUtf8)
{
    BasicXMLLexan<char> lexer("<a\tb='\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80'>\n'\xC3\xA9'");
    BasicXMLToken<char> token;
    std::vector<std::pair<int, int>> after;
    std::vector<std::string> texts;
    do {
        lexer.NextToken(token);
        after.emplace_back(lexer.LineNumber(), lexer.ColNumber());
        texts.emplace_back(token.text);
    } while (token.kind != BasicXMLToken<char>::EndOfInput);
    const std::vector<std::pair<int, int>> expectedAfter = {{1, 2},  {1, 3},  {1, 5}, {1, 6},
                                                            {1, 11}, {1, 12}, {2, 4}, {2, 4}};
    EXPECT_EQ(after, expectedAfter);
    const std::vector<std::string> expectedTexts = {
        "<", "a", "b", "=", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", ">", "\xC3\xA9", ""};
    EXPECT_EQ(texts, expectedTexts);
}
