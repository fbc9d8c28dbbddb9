// Real XML files shipped by Debian packages (shared-mime-info, iso-codes): each has a comment
// with a '<' in it, which the parser refuses, so each must fail. With their comments
// removed they must parse, DOCTYPE internal subsets included, into the elements and attributes
// expat reads from the same bytes; iso_3166-2.xml, which holds bare ampersands that expat
// refuses, parses too, keeping them. A file whose comments stand before the root
// (gsettings-desktop-schemas) parses as shipped.
#include "XMLParser.h"

#include "StrFmt.h"
#include "XmlElementLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const RealFiles[] = {
    "/usr/share/mime/packages/freedesktop.org.xml",
    "/usr/share/xml/iso-codes/iso_639-3.xml",
    "/usr/share/xml/iso-codes/iso_4217.xml",
};

const char* const BareAmpersandFile = "/usr/share/xml/iso-codes/iso_3166-2.xml";

const char* const PrologCommentFile = "/usr/share/glib-2.0/schemas/org.gnome.desktop.enums.xml";

std::string ReadBytes(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string WithoutComments(const std::string& bytes)
{
    std::string result;
    std::size_t from = 0;
    for (std::size_t start; (start = bytes.find("<!--", from)) != std::string::npos;) {
        result.append(bytes, from, start - from);
        from = bytes.find("-->", start + 4) + 3;
    }
    return result.append(bytes, from, std::string::npos);
}

} // namespace

TEST(XMLParserRealFiles, RefusesTheirCommentsWithALessThanSign)
{
    std::vector<const char*> paths(std::begin(RealFiles), std::end(RealFiles));
    paths.push_back(BareAmpersandFile);
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        const CStdStr<wchar_t> text = StrFmt::string2String(ReadBytes(path));
        ASSERT_FALSE(text.empty());
        XMLParser parser;
        EXPECT_EQ(parser.Translate(text.c_str(), true), kXMLParseFailed);
    }
}

static void ExpectExpatElements(const std::string& bytes)
{
    const ElementLines expected = ExpatElements(bytes);
    XMLParser parser;
    ASSERT_EQ(parser.Translate(StrFmt::string2String(bytes).c_str(), true), kXMLParseOk);
    ElementLines lines;
    CollectElements(*parser.GetRoot(), lines);
    ASSERT_GT(expected.size(), 100u);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], expected[i]) << "element " << i;
}

TEST(XMLParserRealFiles, ReadsWhatExpatReadsOnceCommentsAreGone)
{
    for (const char* path : RealFiles) {
        SCOPED_TRACE(path);
        ExpectExpatElements(WithoutComments(ReadBytes(path)));
    }
}

TEST(XMLParserRealFiles, PassesOverTheCommentsBeforeTheRoot)
{
    const std::string bytes = ReadBytes(PrologCommentFile);
    ASSERT_LT(bytes.find("<!--"), bytes.find("<schemalist>"));
    ExpectExpatElements(bytes);
}

TEST(XMLParserRealFiles, KeepsBareAmpersandsInAttributes)
{
    const std::string bytes = WithoutComments(ReadBytes(BareAmpersandFile));
    XMLParser parser;
    ASSERT_EQ(parser.Translate(StrFmt::string2String(bytes).c_str(), true), kXMLParseOk);
    ElementLines lines;
    CollectElements(*parser.GetRoot(), lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        L"iso_3166_2_entry code=MH-ENI name=Enewetak & Ujelang parent=L"),
              lines.end());
}
