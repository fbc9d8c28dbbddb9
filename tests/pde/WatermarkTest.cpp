/*
 * Follows a watermark from its comma-separated definition to the PostScript resource that draws
 * it. QuarnWatermark splits the definition into fields and turns the text into hex for a language,
 * and MakeWatermarkResource formats both into PostScript or gives nothing when the font name or
 * the size is not acceptable. The results are compared with stored golden texts, also under a
 * German locale, and at the end Ghostscript renders a real job whose pixels are counted.
 */
#include "output/QuarnWatermark.h"

#include "FileContents.h"
#include "GoldenFile.h"
#include "IPrintHost.h"
#include "ScopedLocale.h"
#include "TempFolder.h"
#include "TestPaths.h"
#include "output/WatermarkResource.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The reviewed watermark resources.
std::filesystem::path GoldenFolder()
{
    return std::filesystem::path(FixturesDir()) / "pde" / "watermark";
}

// One input with the name of the golden file it must reproduce. The golden test and the locale
// test share these cases, so both hold the output to the same text.
struct ResourceCase
{
    const char* golden;
    const char* definition;
    int32_t orientation;
    const char* language;
};

const ResourceCase ResourceCases[] = {
    {"portrait.ps", "10,-20,255,128,0,0,0,0,450,0,0,36,Helvetica,DRAFT \xE2\x82\xAC",
     PageOrientation::Portrait, "English"},
    {"landscape-first-page.ps", "0,0,0,0,255,0,1,0,-300,0,0,72,Times-Roman,Confidential",
     PageOrientation::Landscape, "German"},
    {"reverse-landscape.ps", "5,5,12,34,56,0,0,0,0,0,0,24,Courier,Copy",
     PageOrientation::ReverseLandscape, "English"},
    {"japanese.ps",
     "0,0,255,0,0,0,0,0,450,0,0,48,HeiseiKakuGo-W5,\xE7\xA4\xBE\xE5\xA4\x96\xE7\xA7\x98",
     PageOrientation::Portrait, "Japanese"},
};

// The pixels of a binary PPM image near orange (255, 128, 0), the colour of the test's mark.
int OrangePixels(const std::string& ppm)
{
    std::size_t at = 0;
    std::vector<std::string> header; // magic, width, height, maximum
    // Reading stops after four header fields, because the pixel bytes that follow may look like
    // blanks or a comment sign. Comments between the fields are skipped up to their line end.
    while (header.size() < 4 && at < ppm.size()) {
        if (std::isspace(static_cast<unsigned char>(ppm[at]))) {
            ++at;
        } else if (ppm[at] == '#') {
            at = ppm.find('\n', at);
        } else {
            const std::size_t end = ppm.find_first_of(" \t\r\n", at);
            header.push_back(ppm.substr(at, end - at));
            at = end;
        }
    }
    int count = 0;
    // The first step passes the single whitespace byte after the maximum; the pixels follow as
    // three bytes each. The ranges leave room for rounding of the colour, while white fails on
    // blue and black on red.
    for (++at; at + 2 < ppm.size(); at += 3) {
        const auto r = static_cast<unsigned char>(ppm[at]);
        const auto g = static_cast<unsigned char>(ppm[at + 1]);
        const auto b = static_cast<unsigned char>(ppm[at + 2]);
        if (r > 220 && g > 96 && g < 160 && b < 40)
            ++count;
    }
    return count;
}

} // namespace

TEST(QuarnWatermark, ReadsTheFieldsOfADefinition)
{
    struct Case
    {
        const char* definition;
        int32_t x, y, red, green, blue, angle, fontSize;
        bool firstPage;
        const char* font;
        const char* text;
    };
    // Counted from 0, the flag for the first page is field 6, the angle 8, the size 11 and the
    // font 12. In the second case the empty field 5 vanishes, so "Helvetica" lands in the size and
    // reads as 0, and "TEXT" becomes the font. After the font, one comma is removed and the rest
    // is text, commas included. Numbers read up to the first other character, "-7y" as -7, and
    // stop at INT32_MAX. A flag of 2 is not true.
    const Case cases[] = {
        {"10,-20,255,128,0,6,1,8,450,10,11,36,Helvetica,DRAFT COPY", 10, -20, 255, 128, 0, 450, 36,
         true, "Helvetica", "DRAFT COPY"},
        // An empty field: the fields after it move up by one.
        {"10,-20,255,128,0,,1,0,450,0,0,36,Helvetica,TEXT", 10, -20, 255, 128, 0, 0, 0, false,
         "TEXT", ""},
        {"0,0,0,0,0,0,0,0,0,0,0,12,Courier,Hello, world,, again", 0, 0, 0, 0, 0, 0, 12, false,
         "Courier", "Hello, world,, again"},
        {"0,0,0,0,0,0,0,0,0,0,0,12,Courier", 0, 0, 0, 0, 0, 0, 12, false, "Courier", ""},
        {"0,0,0,0,0,0,0,0,0,0,0,12,Courier,", 0, 0, 0, 0, 0, 0, 12, false, "Courier", ""},
        {"0,0,0,0,0,0,0,0,0,0,0,12,Courier,,x", 0, 0, 0, 0, 0, 0, 12, false, "Courier", ",x"},
        {",,5,6", 5, 6, 0, 0, 0, 0, 0, false, "", ""},
        {"", 0, 0, 0, 0, 0, 0, 0, false, "", ""},
        {"x,99999999999,-7y,0,0,0,2,0,0,0,0,0,F,T", 0, INT32_MAX, -7, 0, 0, 0, 0, false, "F", "T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        const QuarnWatermark watermark(c.definition);
        EXPECT_EQ(watermark.XOffset(), c.x);
        EXPECT_EQ(watermark.YOffset(), c.y);
        EXPECT_EQ(watermark.Red(), c.red);
        EXPECT_EQ(watermark.Green(), c.green);
        EXPECT_EQ(watermark.Blue(), c.blue);
        EXPECT_EQ(watermark.Angle(), c.angle);
        EXPECT_EQ(watermark.FontSize(), c.fontSize);
        EXPECT_EQ(watermark.FirstPageOnly(), c.firstPage);
        EXPECT_EQ(watermark.Font(), c.font);
        EXPECT_EQ(watermark.Text(), c.text);
        EXPECT_EQ(watermark.Definition(), c.definition);
    }
}

TEST(QuarnWatermark, FirstPageOnlyIsTheExactWordTrue)
{
    QuarnWatermark watermark("0,0,0,0,0,0,1,0,0,0,0,12,Courier,x");
    // The definition starts with the flag set, so the first pass proves that other words clear it.
    // "1" means true in a definition, but not here.
    for (const wchar_t* value : {L"true", L"1", L"False", L""}) {
        watermark.SetFirstPageOnly(value);
        EXPECT_FALSE(watermark.FirstPageOnly());
    }
    watermark.SetFirstPageOnly(L"True");
    EXPECT_TRUE(watermark.FirstPageOnly());
}

TEST(QuarnWatermark, TextInHexByLanguage)
{
    struct Case
    {
        const char* text;
        const char* language;
        const char* hex;
    };
    // 3F is a question mark, used once for each character the target code lacks, even one of four
    // UTF-8 bytes. The euro becomes 80 and not A4, its place in Latin-9. Some literals are split
    // because a following B or e would be read as another digit of the \x escape. Japanese text
    // uses Shift-JIS, two bytes for each of these characters.
    const Case cases[] = {
        {"\xE2\x82\xAC", "English", "80"}, // the euro's own code
        {"A\xC2\xA4"
         "B",
         "English", "413F42"}, // ¤ is not in Latin-9
        {"Gr\xC3\xB6\xC3\x9F"
         "e \xC5\x93",
         "French", "4772F6DF6520BD"},
        {"\xE6\x97\xA5", "English", "3F"}, // a character Latin-9 lacks
        {"\xE7\xA4\xBE\xE5\xA4\x96\xE7\xA7\x98", "Japanese", "8ED08A4F94E9"},
        {"A\\B", "Japanese", "415C42"},
        {"\xF0\x9F\x98\x80x", "Japanese", "3F78"},
        {"", "English", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QuarnWatermark watermark(std::string("0,0,0,0,0,0,0,0,0,0,0,12,Courier,") + c.text);
        EXPECT_EQ(watermark.GetWMTextInHex(c.language), c.hex);
    }
}

TEST(QuarnWatermark, HexIsMadeOnceFromATextCutAtACharacterBoundary)
{
    std::string euros;
    for (int i = 0; i < 100; ++i)
        euros += "\xE2\x82\xAC";
    // 100 euro signs take 300 bytes, and the text is cut to 255, which is 85 whole characters of 3
    // bytes. Each becomes 80 in hex.
    QuarnWatermark watermark("0,0,0,0,0,0,0,0,0,0,0,12,Courier," + euros);
    EXPECT_EQ(watermark.Text().size(), 255u);
    std::string expected;
    for (int i = 0; i < 85; ++i)
        expected += "80";
    const std::string hex = watermark.GetWMTextInHex("English");
    EXPECT_EQ(hex, expected);
    // The hex text belongs to the language of the first call; a later call with another language
    // gets it unchanged.
    EXPECT_EQ(watermark.GetWMTextInHex("Japanese"), hex) << "kept from the first call";
}

TEST(WatermarkResource, MatchesItsGoldenTexts)
{
    for (const ResourceCase& c : ResourceCases) {
        SCOPED_TRACE(c.golden);
        QuarnWatermark watermark(c.definition);
        const std::optional<std::string> resource =
            MakeWatermarkResource(watermark, c.orientation, c.language);
        ASSERT_TRUE(resource);
        EXPECT_EQ(*resource, ReadOrUpdateGolden(GoldenFolder() / c.golden, *resource));
    }
}

TEST(WatermarkResource, NumbersDoNotFollowTheProcessLocale)
{
    const ScopedLocale german(LC_ALL, "de_DE.UTF-8");
    if (!german.IsSet())
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/setup.sh makes it)";
    // A German locale writes a decimal comma, which PostScript would not read as part of a number.
    // The golden files are read directly here, so this test cannot update them to match wrong
    // output.
    for (const ResourceCase& c : ResourceCases) {
        SCOPED_TRACE(c.golden);
        QuarnWatermark watermark(c.definition);
        EXPECT_EQ(MakeWatermarkResource(watermark, c.orientation, c.language).value_or(""),
                  FileContents(GoldenFolder() / c.golden));
    }
}

TEST(WatermarkResource, AFontThatIsNoPostScriptNameGivesNone)
{
    const std::string longest(63, 'F');
    const std::string head = "0,0,0,0,0,0,0,0,0,0,0,12,";
    struct Case
    {
        std::string definition;
        bool made;
    };
    // 63 characters are the longest name accepted, and 64 are refused. Blanks, tabs and the
    // PostScript delimiters end a name, so a font containing one could bring other PostScript into
    // the job.
    const Case cases[] = {
        {head + "Helvetica-Bold,TEXT", true}, {head + longest + ",TEXT", true},
        {head + longest + "F,TEXT", false},   {"0,0,0,0,0,0,0,0,0,0,0,12", false}, // no font at all
        {head + "Bad Font,TEXT", false},      {head + "Font)show,TEXT", false},
        {head + "/Helvetica,TEXT", false},    {head + "Helv%,TEXT", false},
        {head + "Tab\tFont,TEXT", false},     {head + "A{B},TEXT", false},
        {head + "A<B>,TEXT", false},          {head + "A[B],TEXT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        QuarnWatermark watermark(c.definition);
        EXPECT_EQ(
            MakeWatermarkResource(watermark, PageOrientation::Portrait, "English").has_value(),
            c.made);
        EXPECT_EQ(watermark.Definition(), c.definition) << "kept to exchange";
    }
}

TEST(WatermarkResource, IsLeftOutFrom5120Bytes)
{
    WatermarkResourceFields fields;
    fields.font = "Helvetica";
    // The size with no hex text is the base, and each hex digit adds one byte. Filling up to one
    // byte below the limit still gives a resource, and one more digit reaches the limit and gives
    // none.
    const std::size_t base = FormatWatermarkResource(fields)->size();
    fields.hexText.assign(MaxWatermarkResourceBytes - 1 - base, 'A');
    EXPECT_EQ(FormatWatermarkResource(fields).value_or("").size(), MaxWatermarkResourceBytes - 1);
    fields.hexText += 'A';
    EXPECT_FALSE(FormatWatermarkResource(fields));
}

TEST(WatermarkResource, GhostscriptDrawsItOnTheFirstPageOnly)
{
    const char* gs = "/usr/bin/gs";
    ASSERT_TRUE(std::filesystem::exists(gs)) << "ghostscript is in scripts/packages.txt";
    QuarnWatermark watermark("0,0,255,128,0,0,1,0,450,0,0,72,Helvetica-Bold,DRAFT \xE2\x82\xAC");
    const std::optional<std::string> resource =
        MakeWatermarkResource(watermark, PageOrientation::Portrait, "English");
    ASSERT_TRUE(resource);
    TempFolder folder;
    const std::string page =
        "/Helvetica findfont 14 scalefont setfont 72 72 moveto (page) show showpage\n";
    // The resource stands once before two identical pages, so any difference in orange between
    // them comes from the watermark's flag for the first page.
    const std::filesystem::path job = folder.Write(
        "job.ps", "%!PS\n<< /PageSize [300 300] >> setpagedevice\n" + *resource + page + page);

    const std::filesystem::path output = std::filesystem::path(DECK_TEST_OUTPUT);
    std::filesystem::create_directories(output);
    const std::string common = std::string(gs) + " -q -dSAFER -dBATCH -dNOPAUSE -r72 ";
    // This run draws page 1 as a PNG in the test output folder, where it stays for viewing.
    ASSERT_EQ(std::system((common + "-sDEVICE=png16m -dFirstPage=1 -dLastPage=1 -sOutputFile=" +
                           (output / "watermark.png").string() + " " + job.string())
                              .c_str()),
              0);
    // Ghostscript replaces %d with the page number, so each page gets its own PPM file to count.
    ASSERT_EQ(std::system((common + "-sDEVICE=ppmraw -sOutputFile=" +
                           (folder.Path() / "page%d.ppm").string() + " " + job.string())
                              .c_str()),
              0);

    // At 72 dots per inch the 300-point page has 300 by 300 pixels, so 200 orange ones are a low
    // bar that a drawn mark clears. The second page must have none.
    EXPECT_GT(OrangePixels(FileContents(folder.Path() / "page1.ppm")), 200);
    EXPECT_EQ(OrangePixels(FileContents(folder.Path() / "page2.ppm")), 0);
    EXPECT_TRUE(std::filesystem::exists(output / "watermark.png"));
}
