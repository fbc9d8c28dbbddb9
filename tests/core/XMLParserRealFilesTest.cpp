// Real XML files shipped by Debian packages (shared-mime-info, iso-codes,
// gsettings-desktop-schemas) must parse as shipped, comments with markup in them and DOCTYPE
// internal subsets included, into the elements and attributes expat reads from the same bytes;
// iso_3166-2.xml, which holds bare ampersands that expat refuses, parses too, keeping them. A file
// that is not installed is skipped.
#include "XMLParser.h"

#include "FileContents.h"
#include "StrFmt.h"
#include "XmlElementLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The mime database has to stay first, because a test below takes it as RealFiles[0].
const char* const RealFiles[] = {
    "/usr/share/mime/packages/freedesktop.org.xml",
    "/usr/share/xml/iso-codes/iso_639-3.xml",
    "/usr/share/xml/iso-codes/iso_4217.xml",
};

// Kept out of RealFiles because ExpatElements expects expat to accept the whole text.
const char* const BareAmpersandFile = "/usr/share/xml/iso-codes/iso_3166-2.xml";

const char* const PrologCommentFile = "/usr/share/glib-2.0/schemas/org.gnome.desktop.enums.xml";

bool HasCommentWithMarkup(const std::string& bytes)
{
    // In "<!-- <b> -->" the search starts at 4, past the opening mark, and finds '<' at 5, before
    // the "-->" at 9. If a comment is never closed, end is npos: a later '<' counts as inside it,
    // and with none the next find starts at npos and ends the loop.
    for (std::size_t start = 0; (start = bytes.find("<!--", start)) != std::string::npos;) {
        const std::size_t end = bytes.find("-->", start);
        if (bytes.find('<', start + 4) < end)
            return true;
        start = end;
    }
    return false;
}

} // namespace

static void ExpectExpatElements(const char* path)
{
    // The skip, like a failed ASSERT below, returns from this helper only, so a caller's loop goes
    // on to its next file.
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " is not installed";
    const std::string bytes = FileContents(path);
    const ElementLines expected = ExpatElements(bytes);
    XMLParser parser;
    // Entities are decoded here because expat hands over attribute values with theirs already
    // replaced.
    ASSERT_EQ(parser.Translate(StrFmt::string2String(bytes).c_str(), true), kXMLParseOk);
    ElementLines lines;
    CollectElements(*parser.GetRoot(), lines);
    // Keeps two nearly empty lists from passing as equal; the size check after it keeps the
    // indexing in range.
    ASSERT_GT(expected.size(), 100u);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], expected[i]) << "element " << i;
}

TEST(XMLParserRealFiles, ReadsWhatExpatReads)
{
    for (const char* path : RealFiles) {
        SCOPED_TRACE(path);
        ExpectExpatElements(path);
    }
}

TEST(XMLParserRealFiles, ReadsTheMimeDatabaseWhoseCommentsHoldMarkup)
{
    const char* path = RealFiles[0];
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " is not installed";
    const std::string bytes = FileContents(path);
    ASSERT_TRUE(HasCommentWithMarkup(bytes));
    XMLParser parser;
    // Hands over the raw bytes, while ExpectExpatElements goes through the wide entry.
    ASSERT_EQ(parser.Translate(bytes, true), kXMLParseOk);
    EXPECT_EQ(parser.GetRoot()->Name(), L"mime-info");
}

TEST(XMLParserRealFiles, PassesOverTheCommentsBeforeTheRoot)
{
    if (std::filesystem::exists(PrologCommentFile)) {
        const std::string bytes = FileContents(PrologCommentFile);
        // Checks that the installed file still has a comment ahead of its root, without which the
        // comparison would not exercise the prolog.
        ASSERT_LT(bytes.find("<!--"), bytes.find("<schemalist>"));
    }
    ExpectExpatElements(PrologCommentFile);
}

TEST(XMLParserRealFiles, KeepsBareAmpersandsInAttributes)
{
    if (!std::filesystem::exists(BareAmpersandFile))
        GTEST_SKIP() << BareAmpersandFile << " is not installed";
    XMLParser parser;
    ASSERT_EQ(parser.Translate(StrFmt::string2String(FileContents(BareAmpersandFile)).c_str(), true),
              kXMLParseOk);
    ElementLines lines;
    CollectElements(*parser.GetRoot(), lines);
    // Even with decoding on, an ampersand that starts no entity stays in the value.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        L"iso_3166_2_entry code=MH-ENI name=Enewetak & Ujelang parent=L"),
              lines.end());
}
