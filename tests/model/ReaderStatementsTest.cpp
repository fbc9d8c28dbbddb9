// The description-file reader's statement loop, its text helpers and the standard PPD statements.

#include "ScopedLocale.h"
#include "ModelDump.h"
#include "ModelFixtures.h"
#include "QnGroupControl.h"
#include "QnJobTemplateInfo.h"
#include "QnParser.h"

#include <gtest/gtest.h>

namespace {

// Gives the display name of the first group with this key. A missing group gives a marker text
// instead of an empty string, so a failure tells "not created" from "created without a name".
std::wstring GroupName(const QnControlInfo& model, const std::wstring& key)
{
    for (const QnGroup& group : model.GetGroupControl().GetGroupList()) {
        if (group.key == key)
            return group.value;
    }
    return L"<no group>";
}

// Turns the model's KeyValue list into standard pairs, which a test can write as a brace list and
// compare with ==. Order and duplicates are kept, so the comparisons below check both.
std::vector<std::pair<std::wstring, std::wstring>> Pairs(const std::vector<KeyValue>& list)
{
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    for (const KeyValue& pair : list)
        pairs.emplace_back(pair.key, pair.value);
    return pairs;
}

// The standard blocks of this fixture must leave no control behind; the copies control is the one
// keyword expected after loading.
TEST(ReaderStatements, StandardOptionBlocksBuildNoControls)
{
    const auto model = LoadModelFixture("reader/no-maker-flags.ppd");
    EXPECT_EQ(ControlKeywords(*model), std::vector<std::wstring>{L"*num copies"});
}

TEST(ReaderStatements, HeaderValues)
{
    // The margins must come back with the quotation marks around them, while the file name has
    // none. The next fixture has a file name that must read as empty.
    const auto model = LoadModelFixture("reader/header-values.ppd");
    EXPECT_FALSE(model->IsColorDevice()); // "true" is not "True"
    EXPECT_EQ(model->GetPCFileName(), L"SHORT.PPD");
    EXPECT_EQ(model->GetHWMargins(), L"\"18 18 18 18\"");
    EXPECT_EQ(LoadModelFixture("reader/short-pcfilename.ppd")->GetPCFileName(), L"");
    EXPECT_TRUE(LoadModelFixture("kitchen-sink.ppd")->IsColorDevice());
}

// One model goes through three failing loads: a missing file, a directory and a file ending in
// ".dump". The checks after them therefore cover what any of the three might have left in the
// model.
TEST(ReaderStatements, UnreadableFilesLeaveTheModelAsItWas)
{
    QnControlInfo model(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    EXPECT_EQ(model.LoadFile(CStdStr<wchar_t>((ModelFixturePath("missing.ppd")).c_str())),
              kModelResultFailed);
    EXPECT_EQ(model.LoadFile(CStdStr<wchar_t>((ModelFixturePath("reader")).c_str())),
              kModelResultFailed);
    EXPECT_EQ(model.LoadFile(CStdStr<wchar_t>((ModelFixturePath("kitchen-sink.dump")).c_str())),
              kModelResultFailed);
    // No control may have been added, and the manufacturer must still be the one the model has
    // without a file.
    EXPECT_TRUE(ControlKeywords(model).empty());
    EXPECT_EQ(model.GetManufacturer(), L"Quarn");
}

// The model is created for PostScript and the file does not exist, so the change to PCL can only
// come from the file name. A caller must therefore not take a failed load as proof that the model
// is unchanged.
TEST(ReaderStatements, PddFileMakesThePclModelEvenWhenItCannotBeRead)
{
    QnControlInfo model(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    EXPECT_EQ(model.LoadFile(CStdStr<wchar_t>((ModelFixturePath("missing.PDD")).c_str())),
              kModelResultFailed);
    EXPECT_EQ(model.GetPdl(), PdlPcl);
}

TEST(ReaderXML, PresetsFileGoesIntoTheTemplateStoreAndNothingElseRuns)
{
    QnControlInfo model(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    // The job info group and the template store are set up by hand, because no description file is
    // loaded into this model first.
    model.CreateGroup(KeyValue(L"FPJobInfo", L"Job Info"), false);
    model.InitTemplateInfo();
    const std::string path = ModelFixturePath("reader/presets.xml");
    EXPECT_EQ(model.LoadFile(CStdStr<wchar_t>(path.c_str())), kModelResultOk);
    // ASSERT stops the test here if the count is wrong, since the next call reads the template at
    // index 0.
    ASSERT_EQ(model.GetTemplateInfo()->GetJobTemplateCount(), 1);
    CStdStr<wchar_t> name;
    model.GetTemplateInfo()->GetJobTemplateName(0, name);
    EXPECT_EQ(name, L"Draft");
    EXPECT_TRUE(ControlKeywords(model).empty()); // no copies control: no special controls

    const std::string broken = ModelFixturePath("reader/broken.xml");
    EXPECT_EQ(model.LoadFile(CStdStr<wchar_t>(broken.c_str())), kModelResultFailed);
}

// ParseXMLSettings fills a list owned by the caller. It has to drop the old entries when it
// succeeds and leave them alone when it fails.
TEST(ReaderXML, UISettingsReplaceTheCallersListOnlyOnSuccess)
{
    QnControlInfo model(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    QnParser parser(&model);
    using Pair = std::pair<std::wstring, std::wstring>;
    // The entry "Old" is there to be lost: if the parser appended instead of replacing, the first
    // pass would find three entries and not two.
    std::vector<KeyValue> settings{KeyValue(L"Old", L"1")};
    const std::string path = ModelFixturePath("reader/ui-settings.xml");
    for (int pass = 0; pass < 2; ++pass) { // the second reading does not add to the first
        ASSERT_EQ(parser.ParseXMLSettings(CStdStr<wchar_t>(path.c_str()), settings),
                  kModelResultOk);
        EXPECT_EQ(Pairs(settings), (std::vector<Pair>{{L"Width", L"640"}, {L"Height", L"480"}}));
    }
    // The broken file is read into the list that holds Width and Height, so a size of 2 shows that
    // the failure did not clear it.
    const std::string broken = ModelFixturePath("reader/broken.xml");
    EXPECT_EQ(parser.ParseXMLSettings(CStdStr<wchar_t>(broken.c_str()), settings),
              kModelResultFailed);
    EXPECT_EQ(settings.size(), 2u);
}

// GetConstraintPairs returns a flat list in which two neighbouring entries are the two sides of
// one constraint. Entries 0 and 1 belong to the first line, 2 and 3 to the second, and so on; a
// side without an option keeps its place with an empty value, so the pairing never shifts.
TEST(ReaderStatements, ConstraintLinesGiveTheirPairs)
{
    using Pair = std::pair<std::wstring, std::wstring>;
    const std::vector<Pair> common = {
        {L"*A", L"a"}, {L"*B", L"b"}, // keyword A, option a, keyword B, option b
        {L"*A", L""},  {L"*B", L"b"}, // the first side has no option
        {L"*A", L"a"}, {L"*B", L""},  // the second side has no option
        {L"*A", L"a"}, {L"*B", L"b"}, // two tabs separate as one blank does
    };
    struct Case
    {
        CTRL_SCOPE scope;
        // What a custom size in the fixture has to become under this scope: both the keyword and
        // the option name differ between the two scopes.
        Pair customSize;
    };
    const Case cases[] = {
        {ScopeJobManagement, {L"*PageSize", L"CustomPageSize0"}},
        {ScopeDriver, {L"*QnPrintSize", L"CustomPrintSize"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        // The scope is a constructor argument, so each case needs its own model, and with it a new
        // parser whose constraint list starts empty.
        QnControlInfo model(false, true, c.scope, PdlPostScript, LanguageDefault);
        QnParser parser(&model);
        const std::string path = ModelFixturePath("reader/constraint-lines.ppd");
        ASSERT_EQ(parser.ParseFile(CStdStr<wchar_t>(path.c_str())), kModelResultOk);
        std::vector<Pair> expected = common;
        // The custom size is expected once as the first side and once as the second, so the
        // replacement must work on either. With the four common lines this makes six constraints,
        // or twelve entries, in order.
        expected.insert(expected.end(), {c.customSize, {L"*B", L"b"}});
        expected.insert(expected.end(), {{L"*B", L"b"}, c.customSize});
        EXPECT_EQ(Pairs(parser.GetConstraintPairs()), expected);
    }
}

// Numbers of the custom size statements are read by the rules of the current locale and stored in
// hundredths. The text 72,5 gives 72 in the C locale, where reading stops at the comma, and so
// 7200; in the German locale it gives 72.5 and so 7250.
TEST(ReaderStatements, CustomSizeParameters)
{
    struct Case
    {
        const char* locale;
        const char* height;
    };
    const Case cases[] = {
        {"C", "range 7200..172800"},
        {"de_DE.UTF-8", "range 7250..172800"}, // 72,5 is a decimal there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // The locale has to be set before the fixture is loaded, because the numbers are converted
        // during loading.
        const ScopedLocale locale(LC_ALL, c.locale);
        // GTEST_SKIP leaves the whole test, not only this pass. The C locale stands first in the
        // table so that its checks have run by then.
        if (!locale.IsSet())
            GTEST_SKIP() << c.locale << " is not installed";
        const auto model = LoadModelFixture("reader/custom-size.ppd");
        EXPECT_EQ(DumpControl(*model, L"*QnCustomPageSizeHeight"),
                  "  *QnCustomPageSizeHeight \"\" value type 3 group \"FPMedia\" flags \"\"\n"
                  "    ppd default <unknown> \"\"\n"
                  "    " +
                      std::string(c.height) +
                      " step 1 precision 2 unit \"\" default -1 current -1\n");
        // The width range is the same in both locales, so one expected text serves both cases. The
        // blank after 129600 keeps a longer number from matching.
        EXPECT_NE(DumpControl(*model, L"*QnCustomPageSizeWidth").find("range 14400..129600 "),
                  std::string::npos);
        EXPECT_EQ(model->GetCustomOrientation(), L"0 3");
        EXPECT_EQ(model->GetCustomWidthOffset(), L"");
    }
}

// Statements without a display text must keep their numbers as the value. The two lists are
// independent: A4 has a dimension but no imageable area, so code must look papers up by key and
// not by a shared index.
TEST(ReaderStatements, PaperGeometryWithoutTranslationKeepsItsOwnValue)
{
    const auto model = LoadModelFixture("reader/paper-without-translation.ppd");
    using Pair = std::pair<std::wstring, std::wstring>;
    EXPECT_EQ(Pairs(model->GetPaperDimensions()),
              (std::vector<Pair>{{L"Letter", L"612 792"}, {L"A4", L"595 842"}}));
    EXPECT_EQ(Pairs(model->GetImageableAreas()),
              (std::vector<Pair>{{L"Letter", L"18 36 594 756"}}));
}

TEST(ReaderStatements, FontsComeFromTheirOwnStatements)
{
    const auto model = LoadModelFixture("reader/font-statements.ppd");
    // The default font stays Courier although the list below no longer contains it, so the default
    // need not be a member of the font list.
    EXPECT_EQ(model->GetDefaultFont(), L"Courier");
    // "*%QnFontAttrib: courier" removes Courier without regard to case.
    EXPECT_EQ(model->GetFonts(), std::vector<CStdStr<wchar_t>>{L"Helvetica"});
    // These two controls show that reading the font statements does not swallow the blocks around
    // them.
    EXPECT_NE(model->FindQnControlFromKeyword(L"*Between"), nullptr);
    EXPECT_NE(model->FindQnControlFromKeyword(L"*After"), nullptr);
}

TEST(ReaderStatements, LinesEndedByCarriageReturnAndLineFeed)
{
    const auto model = LoadModelFixture("reader/crlf-lines.ppd");
    // The complete dump is compared, so a carriage return left at the end of a keyword, option or
    // text would show up as a difference. The last line also shows a constraint between two
    // options of the same control.
    EXPECT_EQ(DumpControl(*model, L"*Tray"),
              "  *Tray \"Tray\" options type 1 group \"FPMedia\" flags \"Command\"\n"
              "    ppd default \"B\" \"Second\"\n"
              "    option \"A\" \"First\"\n"
              "    option \"B\" \"Second\"\n"
              "      forbidden by *Tray=A\n");
}

// The language passed to the model decides whether hex groups in display names are converted or
// kept as written. A group counts as one character code whatever its length: <E9E8> becomes the
// single character U+E9E8, not two characters.
TEST(ReaderText, HexGroupsAreConvertedForMostLanguages)
{
    struct Case
    {
        eLanguage language;
        bool converts;
    };
    const Case cases[] = {
        {LanguageDefault, false},           {LanguageJapanese, false},
        {LanguageSimplifiedChinese, false}, {LanguageRussian, false},
        {LanguageTraditionalChinese, true}, {static_cast<eLanguage>(3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const auto model =
            LoadModelFixture("reader/hex-groups.ppd", ScopeJobManagement, c.language);
        EXPECT_EQ(GroupName(*model, L"FPAccent"), c.converts ? L"\u00E9t\u00E9" : L"<E9>t<E9>");
        EXPECT_EQ(GroupName(*model, L"FPWide"), c.converts ? L"\uE9E8" : L"<E9E8>");
    }
}

// The conversion works in place and goes on until no group is left to convert, which is why text
// made by one replacement can become part of the next group.
TEST(ReaderText, ConvertHexCharacters)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* converted;
    };
    const Case cases[] = {
        {L"<E9>t<E9>", L"\u00E9t\u00E9"},
        {L"< e9>", L"\u00E9"},  // blanks before the digits
        {L"<3C>3C>", L"<"},     // the "<" made by one pass starts the group of the next
        {L"a<b", L"a<b"},       // no ">" after the "<"
        {L"x<0>y", L"xy"},      // code 0 removes the group
        {L"<zz>a", L"a"},       // no digits in the first group: code 0
        {L"<41>b<zz>", L"AbA"}, // no digits later: the code of the group before
        {L"<41x>", L"A"},       // reading stops at the first other character
    };
    for (const Case& c : cases) {
        // The literal is copied first, because the function changes its argument.
        CStdStr<wchar_t> text = c.text;
        QnParser::ConvertHexCharacters(text);
        EXPECT_EQ(text, c.converted) << testing::PrintToString(std::wstring(c.text));
    }
}

// Unlike ConvertHexCharacters, this treats the digits as bytes and decodes them by the charset.
// <E9E8> thus gives two characters in ISO-8859-1, and the bytes C3 A9 give one in UTF-8.
// Neighbouring groups must be joined before decoding, or a character split over two groups would
// be lost. Groups that are empty, have an odd number of digits or hold other characters stay as
// they are.
TEST(ReaderText, DecodeHexSubstringsInTheFilesCharset)
{
    struct Case
    {
        const char* charset;
        const wchar_t* text;
        const wchar_t* decoded;
    };
    // The text "<3C>3C>" shows the difference in passes: here it ends as "<3C>", while
    // ConvertHexCharacters goes on to "<".
    const Case cases[] = {
        {"ISO-8859-1", L"Proze<DF>-Farbe", L"Proze\u00DF-Farbe"},
        {"ISO-8859-1", L"<E9E8>", L"\u00E9\u00E8"},       // two bytes, two characters
        {"ISO-8859-1", L"< d f >x", L"\u00DFx"},            // blanks between the digits
        {"UTF-8", L"<C3><A9>t<C3A9>", L"\u00E9t\u00E9"},  // adjacent groups are one run
        {"CP932", L"<82A0>", L"\u3042"},
        {"UTF-8", L"<C3>", L"\uFFFD"},                     // a cut character
        {"ISO-8859-1", L"a<b", L"a<b"},                     // no group
        {"ISO-8859-1", L"<4><DF", L"<4><DF"},               // odd digits; no '>'
        {"ISO-8859-1", L"<><zz><3C>3C>", L"<><zz><3C>"},    // one pass: "<3C>" gives "<"
        {"NO-SUCH-CHARSET", L"<DF>", L"\u00DF"},           // each byte its own code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        CStdStr<wchar_t> text = c.text;
        QnParser::DecodeHexSubstrings(text, c.charset);
        EXPECT_EQ(text, c.decoded);
    }
}

TEST(ReaderText, HexConversionOfACraftedTextEnds)
{
    // Each pass turns the first "<3C>" into "<" and so shortens the text by three characters:
    // one pass per group would scan the text a hundred thousand times.
    std::wstring crafted = L"<";
    // This builds 1 + 3 * 100000 = 300001 characters. Rescanning from the start for each group
    // would read about 150000 characters on average, 100000 times over, or some 15 billion in all.
    for (int i = 0; i < 100000; ++i)
        crafted += L"3C>";
    CStdStr<wchar_t> text = crafted;
    QnParser::ConvertHexCharacters(text);
    // Only the shrinking is checked, not the final text; the point of the test is that the call
    // returns in reasonable time.
    EXPECT_LT(text.size(), crafted.size());
}

// Blanks and tabs are removed at the end only, in place. A text of nothing else becomes empty, and
// leading blanks stay.
TEST(ReaderText, RemovePostceedingWhiteSpace)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"Layout \t ", L"Layout"}, {L" \t", L""}, {L"", L""}, {L"  a b", L"  a b"}};
    for (const auto& [text, trimmed] : cases) {
        CStdStr<wchar_t> value = text;
        QnParser::RemovePostceedingWhiteSpace(value);
        EXPECT_EQ(value, trimmed);
    }
}

} // namespace
