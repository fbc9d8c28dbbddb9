#include "XMLParser.h"

#include "StrFmt.h"
#include "XMLComment.h"
#include "XmlTreeText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

struct Case
{
    const wchar_t* text;
    int result;
    const wchar_t* tree; // what the root holds afterwards
};

void ExpectParses(const Case& c, bool decodeEntities)
{
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    XMLParser parser;
    EXPECT_EQ(parser.Translate(c.text, decodeEntities), c.result);
    ASSERT_NE(parser.GetRoot(), nullptr);
    EXPECT_EQ(Describe(*parser.GetRoot()), c.tree);
}

// Whether every tag under `tag` names its parent correctly.
bool ParentsAreLinked(const XMLTag& tag)
{
    for (const XMLTag* child = tag.Child(); child != nullptr; child = child->Sibling()) {
        if (child->Parent() != &tag || !ParentsAreLinked(*child))
            return false;
    }
    return true;
}

std::wstring Repeat(const std::wstring& text, int count)
{
    std::wstring result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

} // namespace

TEST(XMLParser, AcceptsTheLenientForms)
{
    const Case cases[] = {
        {L"<?xml version=\"1.0\"?><root/>", kXMLParseOk, L"root"},
        {L"<a><b></c></a>", kXMLParseOk, L"a(b)"},
        {L"<a x=\"1\" y='2' z=three/>", kXMLParseOk, L"a[x=\"1\" y=\"2\" z=\"three\"]"},
        {L"< a ></ b >", kXMLParseOk, L"a"},
        {L"<a x=\"1\" x=\"2\"/>", kXMLParseOk, L"a[x=\"1\" x=\"2\"]"},
        {L"<a>x<b/>y</a>", kXMLParseOk, L"a{x}{y}(b)"},
        {L"<a> <b/> \n</a>", kXMLParseOk, L"a(b)"},
        {L"<a>  text  </a>", kXMLParseOk, L"a{text  }"},
        {L"<a>\"quoted\" rest</a>", kXMLParseOk, L"a{quoted rest}"},
        {L"<a/>trailing garbage <", kXMLParseOk, L"a"},
        {L"<!DOCTYPE a [<!ELEMENT a (b)+>]><a/>", kXMLParseOk, L"a"},
        {L"<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ELEMENT a (b|c)+><!ATTLIST a x CDATA #IMPLIED>"
         L"<!ENTITY e \"]\">]>\n<a/>",
         kXMLParseOk, L"a"},
        {L"<?xml version=\"1.0\"?><!-- c --><a/>", kXMLParseOk, L"a"},
        {L"<?a?><?b?><!-- c --><!DOCTYPE a [<!ELEMENT a (b)+>]><!-- d --><?e?><a/>", kXMLParseOk,
         L"a"},
    };
    for (const Case& c : cases)
        ExpectParses(c, /*decodeEntities=*/true);
}

// Markup inside a comment, a processing instruction or a CDATA section is part of its body.
TEST(XMLParser, ReadsMarkupInsideCommentsInstructionsAndCData)
{
    const Case cases[] = {
        {L"<a><!-- <b> --></a>", kXMLParseOk, L"a"},
        {L"<!-- <b> -->\n<a/>", kXMLParseOk, L"a"},
        {L"<a><!-- x <b/> --><c/></a>", kXMLParseOk, L"a(c)"},
        {L"<?pi <b> ?><a><?pi </a> ?></a>", kXMLParseOk, L"a"},
        {L"<!DOCTYPE a [<!-- ]> <b> --><!ELEMENT a (b)+>]><a/>", kXMLParseOk, L"a"},
        {L"<a><![CDATA[</a><!-- -->]]></a>", kXMLParseOk, L"a{&lt;/a&gt;&lt;!-- --&gt;}"},
    };
    for (const Case& c : cases)
        ExpectParses(c, /*decodeEntities=*/true);
}

TEST(XMLParser, StoresCharacterDataAsWritten)
{
    const Case cases[] = {
        {L"<a>x &amp; y</a>", kXMLParseOk, L"a{x &amp; y}"},
        {L"<a>&amp;x</a>", kXMLParseOk, L"a{&amp;x}"},
        {L"<a>(1)</a>", kXMLParseOk, L"a{(1)}"},
        {L"<a>#1 &#65;</a>", kXMLParseOk, L"a{#1 &#65;}"},
        {L"<a><![CDATA[x]]></a>", kXMLParseOk, L"a{x}"},
        {L"<a><![CDATA[<b/> & ]]>rest</a>", kXMLParseOk, L"a{&lt;b/&gt; &amp; rest}"},
        {L"<a><?pi body?>rest</a>", kXMLParseOk, L"a{rest}"},
        {L"<a><!-- note --><b/></a>", kXMLParseOk, L"a(b)"},
    };
    for (const Case& c : cases)
        ExpectParses(c, /*decodeEntities=*/true);
}

TEST(XMLParser, DecodesAttributeEntitiesInOnePassWhenAsked)
{
    const wchar_t* text = L"<a v=\"&amp;lt;\" w='&quot;&apos;&lt;&gt;&amp;' n=\"&#65;&quot\"/>";
    ExpectParses({text, kXMLParseOk, L"a[v=\"&lt;\" w=\"\"'<>&\" n=\"&#65;&quot\"]"},
                 /*decodeEntities=*/true);
    ExpectParses(
        {text, kXMLParseOk, L"a[v=\"&amp;lt;\" w=\"&quot;&apos;&lt;&gt;&amp;\" n=\"&#65;&quot\"]"},
        /*decodeEntities=*/false);
}

// After a fault the root keeps what was read of it and the children completed before it.
TEST(XMLParser, FailsOnBrokenDocuments)
{
    const Case cases[] = {
        {L"", kXMLParseFailed, L""},
        {L"   ", kXMLParseFailed, L""},
        {L"text<a/>", kXMLParseFailed, L""},
        {L"<!DOCTYPE a SYSTEM \"a.dtd\"><a/>", kXMLParseFailed, L""},
        {L"<!DOCTYPE a [ ( ( | #", kXMLParseFailed, L""},
        {L"<>", kXMLParseFailed, L""},
        {L"<a b/>", kXMLParseFailed, L"a"},
        {L"<a b=\"1\"", kXMLParseFailed, L"a[b=\"1\"]"},
        {L"<a x=\"1\"><b/><c y=\"2\"><d/></c><e>", kXMLParseFailed,
         L"a[x=\"1\"](b)(c[y=\"2\"](d))"},
        {L"<a>text", kXMLParseFailed, L"a{text}"},
        {L"<a><b><c/>", kXMLParseFailed, L"a"},
        {L"<a></>", kXMLParseFailed, L"a"},
        {L"<a></a", kXMLParseFailed, L"a"},
        {L"<a><!-- x -- y --></a>", kXMLParseFailed, L"a"},
        {L"<a><?pi</a>", kXMLParseFailed, L"a"},
        {L"<a><![CDATA[x</a>", kXMLParseFailed, L"a"},
        {L"<!-- <a/>", kXMLParseFailed, L""},
        {L"<a><!--", kXMLParseFailed, L"a"},
        {L"<", kXMLParseFailed, L""},
        {L"<a", kXMLParseFailed, L"a"},
        {L"<a b=", kXMLParseFailed, L"a[b=\"\"]"},
        {L"<!", kXMLParseFailed, L""},
        {L"<?", kXMLParseFailed, L""},
        {L"</", kXMLParseFailed, L""},
    };
    for (const Case& c : cases)
        ExpectParses(c, /*decodeEntities=*/true);
}

TEST(XMLParser, GetRootIsNullBeforeTranslate)
{
    const XMLParser parser;
    EXPECT_EQ(parser.GetRoot(), nullptr);
}

TEST(XMLTag, GetAttributeValueTakesTheFirstExactName)
{
    XMLParser parser;
    ASSERT_EQ(parser.Translate(L"<a key=\"first\" Key=\"other\" key=\"second\"/>", true),
              kXMLParseOk);
    CStdStr<wchar_t> value = L"untouched";
    EXPECT_TRUE(parser.GetRoot()->GetAttributeValue(L"key", value));
    EXPECT_EQ(value, L"first");
    value = L"untouched";
    EXPECT_FALSE(parser.GetRoot()->GetAttributeValue(L"KEY", value));
    EXPECT_EQ(value, L"untouched");
}

TEST(XMLParser, CapsTheNestingDepth)
{
    const auto nested = [](int depth) { return Repeat(L"<e>", depth) + Repeat(L"</e>", depth); };
    XMLParser atLimit;
    EXPECT_EQ(atLimit.Translate(nested(XMLParser::MaxDepth).c_str(), true), kXMLParseOk);
    XMLParser beyond;
    EXPECT_EQ(beyond.Translate(nested(XMLParser::MaxDepth + 1).c_str(), true), kXMLParseFailed);
    XMLParser hostile;
    EXPECT_EQ(hostile.Translate(Repeat(L"<e>", 1000000).c_str(), true), kXMLParseFailed);
}

TEST(XMLParser, KeepsTheOrderOfManySiblings)
{
    constexpr int Count = 100000;
    std::wstring text = L"<list>";
    for (int i = 0; i < Count; ++i)
        text += L"<item n=\"" + std::to_wstring(i) + L"\"/>";
    text += L"</list>";
    XMLParser parser;
    ASSERT_EQ(parser.Translate(text.c_str(), true), kXMLParseOk);
    int expected = 0;
    for (const XMLTag* item = parser.GetRoot()->Child(); item != nullptr; item = item->Sibling()) {
        ASSERT_EQ(item->Parent(), parser.GetRoot());
        ASSERT_EQ(item->Attributes().at(0).Value(), std::to_wstring(expected));
        ++expected;
    }
    EXPECT_EQ(expected, Count);
}

// Every parent keeps its own sibling chain: appending to one never lands in another.
TEST(XMLTag, AppendsEachChildAtTheEndOfItsParentsChain)
{
    const Case cases[] = {
        {L"<r><a/></r>", kXMLParseOk, L"r(a)"},
        {L"<r><a/><b/><c/><d/></r>", kXMLParseOk, L"r(a)(b)(c)(d)"},
        {L"<r><a><x/><y/><z/></a><b/><c><u/><v/></c><d/></r>", kXMLParseOk,
         L"r(a(x)(y)(z))(b)(c(u)(v))(d)"},
        {L"<r><a><b><c/><d/></b><e/></a><f><g/></f></r>", kXMLParseOk, L"r(a(b(c)(d))(e))(f(g))"},
        {L"<r><a/>text<b/><!-- c --><c/>more</r>", kXMLParseOk, L"r{text}{more}(a)(b)(c)"},
    };
    for (const Case& c : cases) {
        ExpectParses(c, /*decodeEntities=*/true);
        XMLParser parser;
        ASSERT_EQ(parser.Translate(c.text, true), kXMLParseOk);
        EXPECT_TRUE(ParentsAreLinked(*parser.GetRoot()));
    }
}

TEST(XMLComment, FramesItsText)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"", L"<!---->"},
        {L" note ", L"<!-- note -->"},
        {L"a--b", L"<!--a--b-->"},
        {L"\u00e9\n", L"<!--\u00e9\n-->"},
    };
    for (const auto& [text, framed] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        XMLComment comment;
        comment.Value(L"earlier text");
        comment.Value(text);
        const XMLContent& content = comment;
        EXPECT_EQ(content.Value(), framed);
    }
}

// The UTF-8 entry must build exactly the tree, and give the result, of the wide entry on the text
// string2String decodes from the same bytes.
TEST(XMLParser, ReadsUtf8AsTheDecodedWideText)
{
    const std::string cases[] = {
        // Two- to six-byte forms in names, values, character data, comments and instructions.
        "<r\xC3\xA9 a\xE2\x82\xAC='\xF0\x9F\x98\x80 \xC3\xA9'>\xE4\xB8\xAD\xE6\x96\x87</r\xC3\xA9>",
        "<a v=\"\xF8\x88\x80\x80\x80\xFC\x84\x80\x80\x80\x80\xED\xA0\x80\">\xF4\x8F\xBF\xBF</a>",
        "<?xml version=\"1.0\"?><!-- \xC3\xA9 -\xE2\x82\xAC --><?p \xC3\xA9?><a>x<!-- -\xC3\xA9 "
        "--></a>",
        "<a>\xC3\xA9<b/>\xE2\x82\xAC \"\xF0\x9F\x98\x80\" &amp; \xC3\xA9</a>",
        "<a><?p \xC3\xA9?>\xC3\xA9</a>",
        // Entities beside multi-byte characters, decoded in attribute values only.
        "<a v='&lt;\xC3\xA9&amp;&quot;\xE2\x82\xAC' w='\xC3\xA9&amp;lt;'>&lt;\xC3\xA9</a>",
        // A byte order mark is a character before the root, as in the wide text.
        "\xEF\xBB\xBF<a/>",
        // Malformed bytes anywhere, even after the root, leave nothing to parse.
        "<a v='\x80'/>",
        "<a>\xC0\xAF</a>",
        "<a>\xFF</a>",
        "<a/>\xE2\x82",
        "<a/>\xED\xA0",
        // The text ends at the first NUL; bytes after it still must be well formed.
        std::string("<a x='1'/>\0<b/>", 15),
        std::string("<a x='1'/>\0\xFF", 12),
        std::string("<a x='\xC3\xA9\0'/>", 12),
        // Broken documents keep the same partial trees.
        "<a x='\xC3\xA9'><b/><c y='\xE2\x82\xAC'><d/></c><e>",
        "<a><!-- \xC3\xA9 <b/> --></a>",
        "<a><![CDATA[\xC3\xA9<\xE2\x82\xAC>]]>\xF0\x9F\x98\x80</a>",
        "<\xC3\xA9",
        "",
        // Tokens joined to the character data after them.
        "<a>\xC3\xA9>\xE2\x82\xAC</a>",
        "<a> '\xC3\xA9' \xC3\xA9<b/>\"x\"y</a>",
        "<a><![CDATA[\xC3\xA9&]]>\xE2\x82\xAC<![CDATA[]]> x</a>",
        "<a \xC3\xA9=\xE2\x82\xAC b\xC3\xA9='&amp;\xC3\xA9'>\xC3\xA9x</a>",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        for (const bool decodeEntities : {true, false}) {
            XMLParser wide;
            const int wideResult =
                wide.Translate(StrFmt::string2String(bytes).c_str(), decodeEntities);
            XMLParser utf8;
            EXPECT_EQ(utf8.Translate(bytes, decodeEntities), wideResult);
            ASSERT_NE(utf8.GetRoot(), nullptr);
            EXPECT_EQ(Describe(*utf8.GetRoot()), Describe(*wide.GetRoot()));
        }
    }
}

// A text with a NUL reads as the text before it: wherever the NUL stands, the view entry gives
// the result and tree of the C-string entry, which stops at the NUL.
TEST(XMLParser, ReadsAViewUpToItsFirstNul)
{
    using namespace std::string_literals;
    const std::wstring cases[] = {
        L"<a x='1'/>"s,
        L"<a x='1'/>\0<b/>"s,
        L"<a x='1\0'/>"s,                          // in a quoted value
        L"<a x='1\0' y='2'/>"s,                    // a closing quote only past it
        L"<a>text\0more</a>"s,                     // in character data
        L"<a>text\0"s,                             // character data running to the end
        L"<a><!-- c\0 --></a>"s,                   // in a comment
        L"<a><?p \0?></a>"s,                       // in an instruction
        L"<a><![CDATA[x\0]]></a>"s,                // in a CDATA section
        L"<!DOCTYPE a [<!ELEMENT\0 a ANY>]><a/>"s, // in a declaration keyword
        L"<!DOCTYPE a [<!ELEMENT a (\0b)>]><a/>"s, // passed over inside a declaration
        L"<a\0 x='1'/>"s,                          // ending a name
        L"<\0a/>"s,                                // after '<'
        L"<a x\0='1'/>"s,                          // between a name and '='
        L"<a>\0</a>"s,                             // between tags
        L"\0<a/>"s,                                // first
        L"<a><b></b>\0</a>"s,                      // after a child
        L"<a/>\0"s,                                // after the root
        L"<a x=\"\0\" y='\0'>\0</a>\0"s,           // several
    };
    for (const std::wstring& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        for (const bool decodeEntities : {true, false}) {
            XMLParser fromCString;
            const int expected = fromCString.Translate(text.c_str(), decodeEntities);
            XMLParser fromView;
            EXPECT_EQ(fromView.Translate(std::wstring_view(text), decodeEntities), expected);
            ASSERT_NE(fromView.GetRoot(), nullptr);
            EXPECT_EQ(Describe(*fromView.GetRoot()), Describe(*fromCString.GetRoot()));
        }
    }
}

// Character data starts with the token read before the parser knew it was character data: the
// token's text without the white space before it or the quotes around it, joined to what
// follows up to the next '<'.
TEST(XMLParser, JoinsTheTokenBeforeCharacterDataWithIt)
{
    const Case cases[] = {
        {L"<a>x>y</a>", kXMLParseOk, L"a{x>y}"},
        {L"<a> > y</a>", kXMLParseOk, L"a{> y}"},
        {L"<a>=b = c</a>", kXMLParseOk, L"a{=b = c}"},
        {L"<a>  'q'  r</a>", kXMLParseOk, L"a{q  r}"},
        {L"<a>\"q\"r<b/>s</a>", kXMLParseOk, L"a{qr}{s}(b)"},
        {L"<a>\"q\"r<b/>\"s</a>", kXMLParseFailed, L"a{qr}{s</a>}(b)"},
        {L"<a>/]x[</a>", kXMLParseOk, L"a{/]x[}"},
        {L"<a>name<b/>rest</a>", kXMLParseOk, L"a{name}{rest}(b)"},
        {L"<a><![CDATA[c]]>d<![CDATA[e&]]></a>", kXMLParseOk, L"a{cd}{e&amp;}"},
        {L"<a><![CDATA[]]>  d</a>", kXMLParseOk, L"a{  d}"},
        {L"<a>x", kXMLParseFailed, L"a{x}"},
        {L"<a>\"x", kXMLParseFailed, L"a{x}"},
    };
    for (const Case& c : cases)
        ExpectParses(c, /*decodeEntities=*/true);
}

// Names alike in length and end characters stay apart, and a name met in one text is found
// again in the next one's arena, not in the last text's.
TEST(XMLParser, KeepsNamesApartAndOwnedByTheirText)
{
    XMLParser parser;
    ASSERT_EQ(parser.Translate(L"<abc axc='1' abc='2'><axc/><abc/></abc>", true), kXMLParseOk);
    EXPECT_EQ(Describe(*parser.GetRoot()), L"abc[axc=\"1\" abc=\"2\"](axc)(abc)");
    // The name stood far into the last text's arena, where this text's long value goes.
    const std::wstring far = L"<r v='" + std::wstring(200, L'y') + L"'><abc/></r>";
    ASSERT_EQ(parser.Translate(far.c_str(), true), kXMLParseOk);
    const std::string value(400, 'z');
    ASSERT_EQ(parser.Translate("<abc v='" + value + "'/>", true), kXMLParseOk);
    EXPECT_EQ(Describe(*parser.GetRoot()),
              L"abc[v=\"" + std::wstring(value.begin(), value.end()) + L"\"]");
}

// A parser reused for a larger text, then a smaller one, builds each tree whole.
TEST(XMLParser, ReadsTextAfterTextWithOneParser)
{
    std::string large = "<list>";
    for (int i = 0; i < 100000; ++i)
        large += "<item n=\"" + std::to_string(i) + "\" v=\"\xC3\xA9\"/>";
    large += "</list>";
    const std::string texts[] = {"<a x='1'/>", large, "<b><c y='\xC3\xA9'/></b>"};
    XMLParser reused;
    for (const std::string& text : texts) {
        XMLParser fresh;
        ASSERT_EQ(fresh.Translate(text, true), kXMLParseOk);
        ASSERT_EQ(reused.Translate(text, true), kXMLParseOk);
        EXPECT_EQ(Describe(*reused.GetRoot()), Describe(*fresh.GetRoot()));
    }
}
