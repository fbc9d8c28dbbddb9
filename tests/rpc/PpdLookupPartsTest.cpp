// The pieces the PPD lookup is made of and exports beside it: the server's language name of
// every locale glibc supports against a reviewed list, the English swap of a device, the
// re-entrant word splitter, and the two generated PPD operations' arguments on the wire.
#include "CalderLanguage.h"
#include "PpdLookupServer.h"

#include "cquarn_fingerprints.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ppdlookup;

// The tests go from plain functions to calls over a connection. Locale names are compared with a
// reviewed file, where one LanguageNames holds the three names of one locale. The English swap is
// tried on a simulated device for each table row, and both word splitters run over the same texts.
// The last test serves two operations itself, records what arrives in a PpdCall and compares it
// with the arguments passed.
struct LanguageNames
{
    std::string mappingFile;
    std::string languageVersion;
    // The name in the mapping-file form when the English swap is on, the last argument of
    // locale_to_calder_language.
    std::string mappingFileSwapped;
    bool operator==(const LanguageNames& other) const
    {
        return mappingFile == other.mappingFile && languageVersion == other.languageVersion &&
               mappingFileSwapped == other.mappingFileSwapped;
    }
};

// googletest finds this function through the argument's namespace and uses it to print a failed
// comparison. The order is that of the reviewed file's columns.
void PrintTo(const LanguageNames& names, std::ostream* out)
{
    *out << names.mappingFile << " / " << names.languageVersion << " / "
         << names.mappingFileSwapped;
}

TEST(CalderLanguage, EverySupportedLocaleHasTheReviewedName)
{
    std::ifstream supported(DECK_SUPPORTED_LOCALES);
    // Without this check a missing file would give an empty list and the loop over the locales
    // would test nothing.
    ASSERT_TRUE(supported) << DECK_SUPPORTED_LOCALES << " (the locales package) is missing";
    std::vector<std::string> locales;
    for (std::string line; std::getline(supported, line);) {
        // The locale is the text before the first space: "de_DE.UTF-8 UTF-8" gives "de_DE.UTF-8".
        // A line without a space is taken whole.
        if (!line.empty() && line[0] != '#')
            locales.push_back(line.substr(0, line.find(' ')));
    }
    std::map<std::string, LanguageNames> golden;
    std::ifstream reviewed(FixturesDir() + "/rpc/calder-languages.txt");
    for (std::string line; std::getline(reviewed, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string locale;
        LanguageNames names;
        // Fields are split at white space, so a name in the reviewed file cannot contain a space.
        // A line with too few fields leaves the remaining names empty.
        fields >> locale >> names.mappingFile >> names.languageVersion >> names.mappingFileSwapped;
        golden[locale] = names;
    }
    // A locale written twice in the reviewed file takes up one key, so a duplicate shows here as a
    // smaller size.
    ASSERT_EQ(golden.size(), locales.size()) << "the reviewed list names every locale once";
    for (const std::string& locale : locales) {
        SCOPED_TRACE(locale);
        // Checked first because operator[] would add an empty entry for an unknown locale.
        ASSERT_EQ(golden.count(locale), 1u);
        const LanguageNames names{
            locale_to_calder_language(locale.c_str(), LanguageForm::MappingFile, false),
            locale_to_calder_language(locale.c_str(), LanguageForm::LanguageVersion, false),
            locale_to_calder_language(locale.c_str(), LanguageForm::MappingFile, true)};
        EXPECT_EQ(names, golden[locale]);
    }
}

TEST(CalderLanguage, ShortAndOddLocales)
{
    struct Row
    {
        const char* locale;
        const char* name;
    };
    // These rows pin the names as the function gives them, not as language codes would suggest:
    // "sw" gives Swedish while "sv" falls back to English. Empty, one-letter and upper-case texts
    // also end at English.
    const Row rows[] = {{"en", "English"},      {"EN_US", "English"}, {"en_gb", "EnglishOther"},
                        {"sw", "Swedish"},      {"sv", "English"},    {"", "English"},
                        {"zh_Big5", "Chinese"}, {"de", "Germany"},    {"e", "English"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        EXPECT_STREQ(locale_to_calder_language(row.locale, LanguageForm::MappingFile, false),
                     row.name);
    }
    EXPECT_STREQ(locale_to_calder_language("EN_GB", LanguageForm::MappingFile, true), "English")
        << "only a lower-case en takes part in the swap";
}

TEST(CheckSwapEnglish, OnlyAYesOfTheDeviceSwaps)
{
    struct Row
    {
        const char* name;
        const char* value; // null: no default
        int32_t deviceIndex;
        // An operation the simulated server is told not to offer; null leaves all of them in
        // place.
        const char* unavailable;
        int32_t swaps;
    };
    // Only the exact upper-case YES gives 1. A missing default, a device index that does not exist
    // and a failed session all count as no swap, not as an error.
    const Row rows[] = {
        {"YES", "YES", 0, nullptr, 1},
        {"yes", "yes", 0, nullptr, 0},
        {"NO", "NO", 0, nullptr, 0},
        {"no default", nullptr, 0, nullptr, 0},
        {"no such device", "YES", 3, nullptr, 0},
        {"no attribute session", "YES", 0, "ATTR_openSession", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The scenario is moved into the server below, so everything a row changes must be set
        // before that.
        printsim::Scenario scenario = DeviceWith("Printer", "Printer", {});
        if (row.value != nullptr)
            scenario.WithDefault("LOCL_ENGLISHSWAP", row.value);
        if (row.unavailable != nullptr)
            scenario.MakeUnavailable(row.unavailable);
        LookupServer server(std::move(scenario));
        ASSERT_TRUE(server.IsConnected());
        NothingLeftBehind check;
        EXPECT_EQ(check_swap_english(server.Handle(), row.deviceIndex), row.swaps);
        // Opens and closes must match. Where opening is unavailable no session comes about, so no
        // close is expected, whatever the number of attempts.
        const int32_t opened = server.Sim().Server().CallCount("ATTR_openSession");
        EXPECT_EQ(server.Sim().Server().CallCount("ATTR_closeSession"),
                  row.unavailable != nullptr ? 0 : opened)
            << "every session opened is closed";
    }
}

// Takes the text by value because the splitter works on a writable buffer. The first call passes
// the text and later ones null, so the position is carried in state alone.
std::vector<std::string> Words(char* (*split)(char*, const char*, char**), std::string text,
                               const char* separators)
{
    std::vector<std::string> words;
    char* state = nullptr;
    for (char* word = split(text.data(), separators, &state); word != nullptr;
         word = split(nullptr, separators, &state))
        words.emplace_back(word);
    return words;
}

TEST(QuarnmStrtok, SplitsAsStrtokWithTheCallersPosition)
{
    using List = std::vector<std::string>;
    struct Row
    {
        const char* text;
        const char* separators;
        List words;
    };
    // A run of separators counts as one, and those at either end give no empty words: "::a::b::"
    // yields a and b. With no separators at all the whole text is one word.
    const Row rows[] = {
        {"a:b c", ": ", {"a", "b", "c"}},
        {"::a::b::", ":", {"a", "b"}},
        {":::", ":", {}},
        {"", ":", {}},
        {"French\r\n", "\r\n \t", {"French"}},
        {"no separator", "", {"no separator"}},
    };
    // Both exported splitters have the same signature and must agree on every row.
    for (auto split : {quarnm_strtok, locl_strtok}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::PrintToString(row.text));
            EXPECT_EQ(Words(split, row.text, row.separators), row.words);
        }
    }

    // Two texts split in turns keep their own positions.
    std::string first = "a b", second = "x y";
    // With one shared position the third call below would go on in the second text and return "y"
    // instead of "b".
    char* firstState = nullptr;
    char* secondState = nullptr;
    EXPECT_STREQ(quarnm_strtok(first.data(), " ", &firstState), "a");
    EXPECT_STREQ(quarnm_strtok(second.data(), " ", &secondState), "x");
    EXPECT_STREQ(quarnm_strtok(nullptr, " ", &firstState), "b");
    EXPECT_STREQ(quarnm_strtok(nullptr, " ", &secondState), "y");

    // Nothing to continue from, no separators or no place for the position: each gives null
    // instead of a word.
    char* state = nullptr;
    EXPECT_EQ(quarnm_strtok(nullptr, " ", &state), nullptr);
    EXPECT_EQ(quarnm_strtok(first.data(), nullptr, &state), nullptr);
    EXPECT_EQ(quarnm_strtok(first.data(), " ", nullptr), nullptr);
}

// What the two operations' handlers read, in the parameters' order.
struct PpdCall
{
    std::string firstText;
    int32_t firstNumber = 0;
    std::string secondText;
    int32_t secondNumber = 0;
    int32_t thirdNumber = 0;
    int32_t fourthNumber = 0;
    bool flag = false;
};

// printsim does not serve the operation: the test does, with cquarn's fingerprints.
void Serve(loopback::LoopbackServer& server, const char* operation, loopback::Handler handler)
{
    // The fingerprints must be set before a client connects, because the connection reads them
    // then. A name that is not in the table sets none, and only the handler is installed.
    for (const concord::OperationFingerprints& entry : g_cquarn_fingerprints) {
        if (std::strcmp(entry.name, operation) == 0)
            server.SetFingerprints(operation, entry.first, entry.second);
    }
    server.Handle(operation, std::move(handler));
}

TEST(GeneratedPpdOperations, ArgumentsTravelInTheirPlacesAndTheValueComesBack)
{
    printsim::PrintSim sim(DeviceWith("Printer", "Printer", {}));
    PpdCall read;
    PpdCall local;
    Serve(sim.Server(), "QUARNM_readPPD", [&read](loopback::ServerCall& call) {
        char* firstText = nullptr;
        char* secondText = nullptr;
        // The arguments arrive in the reverse of the parameters' order. For the call below the
        // flag comes first, then 4, 3 and 2, later "B", 1 and finally "A". The two null pointers
        // skip what this test does not compare.
        if (call.Read("%b%n%n%n%O%08s%n%08s", &read.flag, &read.fourthNumber, &read.thirdNumber,
                      &read.secondNumber, nullptr, nullptr, &secondText, &read.firstNumber,
                      &firstText) != 0)
            return -10;
        // Copied into strings, so the checks after the call do not depend on pointers obtained
        // inside the handler.
        read.firstText = firstText;
        read.secondText = secondText;
        const int32_t value = 41;
        // 7 becomes the function's result, while 41 reaches the caller through the value pointer.
        call.Reply("%n%0n", 7, &value);
        return 0;
    });
    Serve(sim.Server(), "QUARNM_loclPPD", [&local](loopback::ServerCall& call) {
        char* firstText = nullptr;
        char* secondText = nullptr;
        // Again from the last parameter to the first: 6, then "D", 5 and "C".
        if (call.Read("%n%O%08s%n%08s", &local.secondNumber, nullptr, nullptr, &secondText,
                      &local.firstNumber, &firstText) != 0)
            return -10;
        local.firstText = firstText;
        local.secondText = secondText;
        const int32_t value = 42;
        call.Reply("%n%0n", 8, &value);
        return 0;
    });

    C10Connection connection(sim.Port()); // reads the fingerprints above
    ASSERT_EQ(connection.result, 0);
    int32_t value = 0;
    // Texts and numbers all differ, so two arguments that changed places would show in the
    // comparisons.
    EXPECT_EQ(QUARNM_readPPD(connection.handle, "A", 1, "B", &value, 2, 3, 4, true, nullptr), 7);
    EXPECT_EQ(value, 41);
    EXPECT_EQ(read.firstText, "A");
    EXPECT_EQ(read.secondText, "B");
    EXPECT_EQ(read.firstNumber, 1);
    EXPECT_EQ(read.secondNumber, 2);
    EXPECT_EQ(read.thirdNumber, 3);
    EXPECT_EQ(read.fourthNumber, 4);
    EXPECT_TRUE(read.flag);

    // value still holds 41 from the first call, so 42 proves that this one wrote it.
    EXPECT_EQ(QUARNM_loclPPD(connection.handle, "C", 5, "D", &value, 6, nullptr), 8);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(local.firstText, "C");
    EXPECT_EQ(local.secondText, "D");
    EXPECT_EQ(local.firstNumber, 5);
    EXPECT_EQ(local.secondNumber, 6);
}

} // namespace
