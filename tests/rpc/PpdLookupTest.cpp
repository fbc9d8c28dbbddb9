// The PPD lookup against the simulated print server, on device directories of the PPD sample
// (fixture ppd_sample: German, French, Spanish and English files, one whose "*LanguageVersion:"
// reads "English " with its trailing blank) and mapping files written here: the order of the
// names and languages each locale searches, which file arrives, the language names of the
// locales, lines read in pieces and the arguments refused before anything is sent.
#include "PpdLookupServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace ppdlookup;

// One lookup with all it must show. The transfers are compared as a whole list, so an extra read,
// a missing one or a changed order fails the case even when the right file arrives.
struct Case
{
    const char* name;
    std::string deviceName;
    std::string prettyName;
    Files files;
    const char* pdl;
    const char* locale;
    ConcordResult result;
    // Empty for a lookup that must fail, because Outcome::contents stays empty when no local file
    // was written.
    std::string arrives;                // the contents the local file must hold
    // A requested file counts even when the device directory lacks it, so absent mapping files are
    // listed too. A file found by its language line stands twice, read once to check the language
    // and once to deliver it; a file named by a mapping entry stands once.
    std::vector<std::string> transfers; // the files fetched, in order
};

// Each case gets a server of its own, so no directory or log carries over. The device always has
// index 0, which is also the directory that Transfers() strips from the paths.
void ExpectLookup(const Case& c)
{
    // The expectations below stand on the same lines for every case, so only this trace tells
    // which case failed.
    SCOPED_TRACE(c.name);
    LookupServer server(DeviceWith(c.deviceName, c.prettyName, c.files));
    // A fatal failure returns from this helper only; the calling loop goes on with its next case.
    ASSERT_TRUE(server.IsConnected());
    const Outcome outcome = server.Fetch(0, c.pdl, c.locale);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.contents, c.arrives);
    EXPECT_EQ(server.Transfers(), c.transfers);
}

// Guards every test against an absent or partial sample.
class PpdLookup : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running. Without the check, InLanguage() would
    // give an empty string for a missing language, and cases would then expect empty contents.
    void SetUp() override
    {
        ASSERT_GE(Sample().size(), 300u) << "extract the sample first: ctest -R ppd_sample_extract";
        // "English" and "English " are two different entries, since the sample is searched by the
        // exact text.
        for (const char* language : {"English", "English ", "German", "French", "Spanish"})
            ASSERT_FALSE(InLanguage(language).empty()) << "no sample file in '" << language << "'";
    }
};

TEST_F(PpdLookup, EachLocaleSearchesItsNamesInOrder)
{
    // Both names exist but in languages that no locale here asks for, so the language check turns
    // each file down and the search has to run through all its stages.
    const Files otherLanguages = {{"Printer.ppd", InLanguage("German")},
                                  {"Pretty.ppd", InLanguage("Spanish")}};
    // Each stage reads the mapping file of its language and then the file of its name, so a search
    // that finds nothing shows four pairs. A hit in the third stage gives seven entries: two
    // failed pairs, the mapping file, and Pretty.ppd twice. In the last case the text "for .ppd"
    // contains neither "Printer.ppd" nor "Pretty.ppd", so the entry matches only once the name is
    // empty.
    const Case cases[] = {
        {"en: device, pretty, device, empty name; the last found no name", "Printer_2", "Pretty",
         otherLanguages, "ps", "en", SystemError, "",
         {"lang.English", "Printer.ppd", "lang.English", "Pretty.ppd", "lang.English",
          "Printer.ppd", "lang.English", ".ppd"}},
        {"fr: device and pretty in French, then pretty in English twice; no name found",
         "Printer_2", "Pretty", otherLanguages, "ps", "fr", FileNotFound, "",
         {"lang.French", "Printer.ppd", "lang.French", "Pretty.ppd", "lang.English", "Pretty.ppd",
          "lang.English", "Pretty.ppd"}},
        {"en_US is not exactly en: it searches as fr does", "Printer_2", "Pretty",
         otherLanguages, "ps", "en_US", FileNotFound, "",
         {"lang.English", "Printer.ppd", "lang.English", "Pretty.ppd", "lang.English",
          "Pretty.ppd", "lang.English", "Pretty.ppd"}},
        {"fr never returns to the device name in English", "Printer_2", "Pretty",
         {{"Printer.ppd", InLanguage("English")}}, "ps", "fr", FileNotFound, "",
         {"lang.French", "Printer.ppd", "lang.French", "Pretty.ppd", "lang.English", "Pretty.ppd",
          "lang.English", "Pretty.ppd"}},
        {"fr falls back to the pretty name in English", "Printer_2", "Pretty",
         {{"Pretty.ppd", InLanguage("English")}}, "ps", "fr", 0, InLanguage("English"),
         {"lang.French", "Printer.ppd", "lang.French", "Pretty.ppd", "lang.English", "Pretty.ppd",
          "Pretty.ppd"}},
        {"en finds the file of the empty name last", "Printer_2", "Pretty",
         {{"lang.English", "Generic.ppd=for .ppd\n"}, {"Generic.ppd", "generic"}}, "ps", "en", 0,
         "generic",
         {"lang.English", "Printer.ppd", "lang.English", "Pretty.ppd", "lang.English",
          "Printer.ppd", "lang.English", "Generic.ppd"}},
    };
    for (const Case& c : cases)
        ExpectLookup(c);
}

TEST_F(PpdLookup, FetchesTheFileOfTheLanguage)
{
    // The fixture has already made sure that this is not empty.
    const std::string french = InLanguage("French");
    // Each line holds the file to deliver, an '=', and text in which the wanted name is searched.
    // The two lines differ in the extension, so the PDL decides which one matches; "*OpenUI "
    // shows that the name need not follow the '=' directly.
    const std::string mapping = "Printer_fr.ppd=*OpenUI Printer.ppd\nPrinter_fr.pdd=Printer.pdd\n";
    // The mapped files have no language line and still arrive: a mapping entry is trusted for the
    // language and not checked against it.
    const Files mapped = {{"lang.French", mapping},
                          {"Printer_fr.ppd", "mapped ppd"},
                          {"Printer_fr.pdd", "mapped pdd"}};
    // Only an underscore with a single digit is cut from the device name: Printer_2 becomes
    // Printer, while Printer_12 and 7 stay whole. For de_DE the mapping file is named after
    // Germany, but the language line must say German. Missing.ppd never shows among the transfers,
    // because an entry's file is dropped before any read of it.
    const Case cases[] = {
        {"pcl looks for .pdd files", "Printer", "Pretty",
         {{"Printer.pdd", french}, {"Printer.ppd", InLanguage("German")}}, "pcl", "fr", 0, french,
         {"lang.French", "Printer.pdd", "Printer.pdd"}},
        {"pcl matches .pdd patterns of the mapping file", "Printer", "Pretty", mapped, "pcl", "fr",
         0, "mapped pdd", {"lang.French", "Printer_fr.pdd"}},
        {"the pattern stands after the '=': the file before it arrives", "Printer", "Pretty",
         mapped, "ps", "fr", 0, "mapped ppd", {"lang.French", "Printer_fr.ppd"}},
        {"any PDL but pcl looks for .ppd", "Printer", "Pretty", mapped, "PCL", "fr", 0,
         "mapped ppd", {"lang.French", "Printer_fr.ppd"}},
        {"Printer_2 is looked up as Printer", "Printer_2", "Pretty",
         {{"Printer.ppd", french}, {"Printer_2.ppd", "whole"}}, "ps", "fr", 0, french,
         {"lang.French", "Printer.ppd", "Printer.ppd"}},
        {"Printer_12 keeps its name", "Printer_12", "Pretty",
         {{"Printer_12.ppd", french}, {"Printer_1.ppd", "cut"}}, "ps", "fr", 0, french,
         {"lang.French", "Printer_12.ppd", "Printer_12.ppd"}},
        {"a single digit keeps its name", "7", "Pretty", {{"7.ppd", french}}, "ps", "fr", 0,
         french, {"lang.French", "7.ppd", "7.ppd"}},
        {"de_DE reads lang.Germany", "Printer", "Pretty",
         {{"lang.Germany", "Printer_de.ppd=Printer.ppd\n"}, {"Printer_de.ppd", "mapped"}}, "ps",
         "de_DE", 0, "mapped", {"lang.Germany", "Printer_de.ppd"}},
        {"de_DE compares the language line with German", "Printer", "Pretty",
         {{"Printer.ppd", InLanguage("German")}}, "ps", "de_DE", 0, InLanguage("German"),
         {"lang.Germany", "Printer.ppd", "Printer.ppd"}},
        {"a language word with a blank after it", "Printer", "Pretty",
         {{"Printer.ppd", InLanguage("English ")}}, "ps", "en", 0, InLanguage("English "),
         {"lang.English", "Printer.ppd", "Printer.ppd"}},
        {"French followed by CR LF", "Printer", "Pretty",
         {{"Printer.ppd", Described("crlf", "*LanguageVersion: French\r\n")}}, "ps", "fr", 0,
         Described("crlf", "*LanguageVersion: French\r\n"),
         {"lang.French", "Printer.ppd", "Printer.ppd"}},
        {"the pretty name's file", "Printer_2", "Front",
         {{"Front.ppd", french}}, "ps", "fr", 0, french,
         {"lang.French", "Printer.ppd", "lang.French", "Front.ppd", "Front.ppd"}},
        {"a mapping entry the server lacks is dropped", "Printer", "Pretty",
         {{"lang.French", "Missing.ppd=Printer.ppd\n"}, {"Printer.ppd", french}}, "ps", "fr", 0,
         french, {"lang.French", "Printer.ppd", "Printer.ppd"}},
    };
    for (const Case& c : cases)
        ExpectLookup(c);
}

// One mapping file per language name; the file that arrives tells which one was read.
TEST_F(PpdLookup, TheLocaleAndTheEnglishSwapChooseTheMappingFile)
{
    // A locale, the server's swap setting, and the language whose mapping file must be read.
    struct Row
    {
        const char* locale;
        bool swapsEnglish;
        const char* arrives;
    };
    // The swap turns en_GB and en round, each to the other English, but leaves en_AU on plain
    // English. The code for Swedish here is sw; sv is unknown and falls to English.
    const Row rows[] = {
        {"en_GB", false, "EnglishOther"}, {"en_GB", true, "English"},
        {"en", true, "EnglishOther"},     {"en_AU", false, "English"},
        {"en_AU", true, "English"},       {"sv", false, "English"},
        {"sw", false, "Swedish"},         {"zh_TW", false, "Chinese"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.locale) + (row.swapsEnglish ? " with swap" : ""));
        // Device name and pretty name are equal, so every stage with a name looks for the same
        // Printer.ppd.
        printsim::Scenario scenario = DeviceWith("Printer", "Printer", {});
        if (row.swapsEnglish)
            scenario.WithDefault("LOCL_ENGLISHSWAP", "YES");
        for (const char* language : {"English", "EnglishOther", "Swedish", "Chinese"}) {
            // All four mapping files match the same name, and each points to a file that contains
            // just its own language name. Reading lang.Swedish, for example, delivers Swedish.ppd
            // with the contents "Swedish".
            scenario.WithFile(std::string("lang.") + language,
                              std::string(language) + ".ppd=Printer.ppd\n");
            scenario.WithFile(std::string(language) + ".ppd", language);
        }
        // The scenario is moved into the server, so the default and the files must be set before
        // this.
        LookupServer server(std::move(scenario));
        ASSERT_TRUE(server.IsConnected());
        const Outcome outcome = server.Fetch(0, "ps", row.locale);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.contents, row.arrives);
    }
}

TEST_F(PpdLookup, LongLinesAreReadInPiecesEachTakenAsALine)
{
    const std::string french = InLanguage("French");
    // Fills one piece of a mapping file exactly, so whatever follows it on the line begins the
    // next piece.
    const std::string mappingPiece(1023, 'x');
    // Description files are read in larger pieces: 2 + 2045 = 2047 characters fill one.
    const std::string descriptionPiece = "*%" + std::string(2045, 'x');
    const std::string languageLine = "*LanguageVersion: French\n";
    // In the second case "Printer_fr.ppd=" takes 15 characters, so 1008 of the x's end the first
    // piece; the other 15 and "Printer.ppd" form a second piece without an '='. Neither piece is a
    // full entry, and Printer.ppd is found by its language line instead. In the last case the
    // keyword stands after "*%", not at the start of a piece, and is not recognised.
    const Case cases[] = {
        {"a mapping entry that begins a second piece", "Printer", "Pretty",
         {{"lang.French", mappingPiece + "Printer_fr.ppd=Printer.ppd\n"},
          {"Printer_fr.ppd", "mapped"}},
         "ps", "fr", 0, "mapped", {"lang.French", "Printer_fr.ppd"}},
        {"the '=' and the pattern in two pieces", "Printer", "Pretty",
         {{"lang.French", "Printer_fr.ppd=" + mappingPiece + "Printer.ppd\n"},
          {"Printer_fr.ppd", "mapped"},
          {"Printer.ppd", french}},
         "ps", "fr", 0, french, {"lang.French", "Printer.ppd", "Printer.ppd"}},
        {"a language line that begins a second piece", "Printer", "Pretty",
         {{"Printer.ppd", Described("piece", descriptionPiece + languageLine)}}, "ps", "fr", 0,
         Described("piece", descriptionPiece + languageLine),
         {"lang.French", "Printer.ppd", "Printer.ppd"}},
        {"a language line inside a piece", "Printer", "Pretty",
         {{"Printer.ppd", Described("inside", "*%" + languageLine)}}, "ps", "fr", FileNotFound,
         "",
         {"lang.French", "Printer.ppd", "lang.French", "Pretty.ppd", "lang.English", "Pretty.ppd",
          "lang.English", "Pretty.ppd"}},
    };
    for (const Case& c : cases)
        ExpectLookup(c);
}

TEST_F(PpdLookup, ALanguageLineWithoutAWordMatchesNothing)
{
    // No word at all, only white space, and a file that ends right after the colon without a
    // newline.
    for (const char* line : {"*LanguageVersion:\n", "*LanguageVersion: \t\r\n",
                             "*LanguageVersion:"}) {
        // PrintToString writes the tab and line ends as escapes, which keeps the three lines apart
        // in a failure message.
        SCOPED_TRACE(testing::PrintToString(line));
        LookupServer server(DeviceWith("Printer", "Printer", {{"Printer.ppd", line}}));
        ASSERT_TRUE(server.IsConnected());
        EXPECT_EQ(server.Fetch(0, "ps", "fr").result, FileNotFound);
        // A failed search for en ends at the empty name and gives a different code from the other
        // locales.
        EXPECT_EQ(server.Fetch(0, "ps", "en").result, SystemError);
    }
}

TEST_F(PpdLookup, RefusedArgumentsSendNothing)
{
    LookupServer server(DeviceWith("Printer", "Printer", {{"Printer.ppd", InLanguage("French")}}));
    ASSERT_TRUE(server.IsConnected());
    // A valid, empty buffer, so that a refusal in the other rows cannot come from the path. It
    // must still be empty after each call.
    char localPath[QUARNM_PPD_TEMPORARY_NAME_BYTES] = "";
    struct Row
    {
        const char* name;
        int32_t deviceIndex;
        const char* pdl;
        const char* locale;
        char* localPath;
    };
    // Each row spoils one argument and leaves the others valid. The server has one device, so
    // index 1 is the first one past the end.
    const Row rows[] = {
        {"index equal to the count", 1, "ps", "fr", localPath},
        {"negative index", -1, "ps", "fr", localPath},
        {"null PDL", 0, nullptr, "fr", localPath},
        {"null locale", 0, "ps", nullptr, localPath},
        {"null local path", 0, "ps", "fr", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made anew for each row, so its destructor checks the temporary files and descriptors of
        // that call alone.
        NothingLeftBehind check;
        EXPECT_EQ(QUARNM_getPPDEx(server.Handle(), row.deviceIndex, row.pdl, row.locale,
                                  row.localPath, nullptr),
                  BadParam);
        EXPECT_STREQ(localPath, "");
    }
    EXPECT_EQ(server.Sim().Server().CallCount("FT_openSession"), 0);
    // Fetch(), which clears the log, is not used here, so the log covers everything since the
    // server started.
    EXPECT_TRUE(server.Log().empty());
}

TEST_F(PpdLookup, AShortPrettyListGivesNoFileBeyondIt)
{
    // Two devices, while the handler below replies with one pretty name: index 1 is a valid device
    // without an entry in that list.
    printsim::Scenario scenario = DeviceWith("First", "First", {});
    // German does not satisfy fr, so the device name fails and the search would need the pretty
    // name next.
    scenario.AddDevice("Second", "Second").WithFile("Second.ppd", InLanguage("German"));
    LookupServer server(std::move(scenario));
    ASSERT_TRUE(server.IsConnected());
    server.Sim().Server().Handle("DEV_getPrettyDeviceNameList", [](loopback::ServerCall& call) {
        const char* names[] = {"First"};
        call.Reply("%n%O%0n@08*s", 0, nullptr, names, 1, 1);
        return 0;
    });
    const Outcome outcome = server.Fetch(1, "ps", "fr");
    EXPECT_EQ(outcome.result, FileNotFound);
    // Full paths, because Transfers() shortens only those below the directory of device 0. One
    // pair instead of the usual four shows that the stages of the pretty name were skipped.
    const std::vector<std::string> transfers = {"/not-scsi0/dev1/lang.French",
                                                "/not-scsi0/dev1/Second.ppd"};
    EXPECT_EQ(server.Transfers(), transfers) << "only the device name was looked up";
}

// A connection that is lost, or that has timed out twice, answers no further call: the search
// ends there instead of asking through its other stages.
TEST_F(PpdLookup, AFailedConnectionEndsTheSearch)
{
    struct Case
    {
        const char* name;
        int32_t readStatus; // every FT_read answers this
        ConcordResult result;
    };
    // A lost connection ends the search at once. A single time-out does not: the read of the
    // mapping file and that of the description file must both time out.
    const Case cases[] = {
        {"lost at the first read", -9, -9},
        {"timed out at the mapping file and the description file", -102, -102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file suits the locale, so the search would succeed in its first stage if the reads
        // were answered.
        LookupServer server(DeviceWith("Printer", "Pretty", {{"Printer.ppd", InLanguage("English")}}));
        ASSERT_TRUE(server.IsConnected());
        // Set only after the connection stands, and left on, since the server goes away with the
        // loop's iteration.
        server.Sim().SetSwitch("FT_read", c.readStatus);
        EXPECT_EQ(server.Fetch(0, "ps", "en").result, c.result);
        const std::vector<std::string> calls = server.Sim().State().Calls();
        // The pretty names are asked for only when the search leaves the device name, so no such
        // call means that it stopped in its first stage.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "DEV_getPrettyDeviceNameList"), 0)
            << "the search went on to its next stage";
    }
}

TEST_F(PpdLookup, GetPpdLooksForPostScriptFiles)
{
    // Both files are French, so only the extension can decide which one arrives.
    LookupServer server(DeviceWith("Printer", "Printer",
                                   {{"Printer.pdd", InLanguage("French")},
                                    {"Printer.ppd", Described("ps", "*LanguageVersion: French\n")}}));
    ASSERT_TRUE(server.IsConnected());
    TempFolder folder;
    std::string localPath = (folder.Path() / "fetched.ppd").string();
    // Declared after the server and the folder, so it is destroyed first, while the connection's
    // descriptors are still open as they were when it counted them.
    NothingLeftBehind check;
    ASSERT_EQ(QUARNM_getPPD(server.Handle(), 0, "fr", localPath.data(), nullptr), 0);
    EXPECT_EQ(FileContents(localPath), Described("ps", "*LanguageVersion: French\n"));
}

} // namespace
