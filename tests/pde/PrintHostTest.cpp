/*
 * Tests the pieces that let printing code run without a real print system: typed print settings,
 * strings tables, bundle lookup with translations, and a host that the test drives by hand. The
 * bundle test writes real folders, registers their parent as a search folder, then finds a bundle
 * by the identifier in its Info.plist and asks it for texts in language order. The registry is
 * static and shared by the tests, so those that touch it reset it on leaving. The host acts on
 * request: a test posts notifications and runs timers itself.
 */
#include "Bundle.h"
#include "BundleRegistry.h"
#include "PrintSettings.h"
#include "StandInPrintHost.h"
#include "StringsTable.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Puts the byte-order mark FF FE first, then each unit with its low byte first: 0x30D7 becomes D7
// 30. The mark belongs to the input, since the parser gets bytes and no encoding.
std::vector<uint8_t> Utf16LittleEndian(const std::u16string& text)
{
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

// The identifier goes into the XML unescaped, so it must not contain characters such as < or &.
std::string InfoPlist(const std::string& identifier)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>" +
           identifier +
           "</string><key>CFBundleVersion</key><string>4.1.7</string></dict></plist>\n";
}

// Forgets what a test registered.
class RegistryReset
{
public:
    // As a destructor this also runs when an ASSERT macro leaves the test early, so folders and
    // languages do not carry over into the next test.
    ~RegistryReset() { BundleRegistry::Reset(); }
};

} // namespace

TEST(PrintSettings, RoundTripsThroughAnXmlPropertyList)
{
    PrintSettings settings;
    settings.SetInteger(".SelectedWatermarkKey", -1);
    settings.SetInteger(".MMKey", 3);
    settings.SetString("MMKey0", "RangeNum1");
    settings.SetCopies(4);
    settings.SetJobName("Quarterly report");
    plist_t feed = plist_new_array();
    // The array takes over the string node, so the node must not be freed on its own.
    plist_array_append_item(feed, plist_new_string("Tray1"));
    settings.SetValue("com.apple.print.PrintSettings.PMPrimaryPaperFeed", feed);

    const std::optional<PrintSettings> read = PrintSettings::FromXml(settings.ToXml());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Number(".SelectedWatermarkKey"), -1);
    EXPECT_EQ(read->Number(".MMKey"), 3);
    EXPECT_EQ(read->String("MMKey0"), "RangeNum1");
    EXPECT_EQ(read->Copies(), 4u);
    EXPECT_EQ(read->JobName(), "Quarterly report");
    EXPECT_EQ(plist_array_get_size(read->Value("com.apple.print.PrintSettings.PMPrimaryPaperFeed")),
              1u);
}

TEST(PrintSettings, TypedReadsRefuseOtherTypes)
{
    PrintSettings settings;
    settings.SetString("text", "5");
    settings.SetValue("real", plist_new_real(7.9));
    settings.SetValue("flag", plist_new_bool(1));
    EXPECT_EQ(settings.Number("text"), std::nullopt);
    // A real counts as a number and loses its fraction without rounding, so 7.9 reads as 7. The
    // string "5" is not converted, and a boolean does not read as a string.
    EXPECT_EQ(settings.Number("real"), 7);
    EXPECT_EQ(settings.String("flag"), std::nullopt);
    EXPECT_EQ(settings.Number("absent"), std::nullopt);
    EXPECT_EQ(settings.Copies(), 1u) << "unset";
    settings.SetCopies(0);
    EXPECT_EQ(settings.Copies(), 1u) << "below 1";
}

TEST(PrintSettings, CopiesAreDeepAndLoadingNeedsADictionary)
{
    PrintSettings settings;
    settings.SetString("InputSlot", "Tray1");
    // Both copies are taken before the slot changes to Tray2. If they shared nodes with the
    // original, the change would show through in them.
    const PrintSettings copy = settings;
    const PropertyList whole = settings.CopyDictionary();
    settings.SetString("InputSlot", "Tray2");
    settings.Remove("absent");
    EXPECT_EQ(copy.String("InputSlot"), "Tray1");
    EXPECT_EQ(plist_dict_get_size(static_cast<plist_t>(whole.get())), 1u);

    // Three kinds of refusal: no text at all, a well-formed list whose root is an array, and text
    // that is no property list.
    EXPECT_FALSE(PrintSettings::FromXml(""));
    EXPECT_FALSE(PrintSettings::FromXml("<plist version=\"1.0\"><array/></plist>"));
    EXPECT_FALSE(PrintSettings::FromXml("not a property list"));
}

TEST(StringsTable, ReadsEntriesInEachEncoding)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        StringsTable expected;
    };
    // A lone entry stands for itself, as "Lone" does, and unquoted words are accepted. A malformed
    // entry ends the reading: "A" stays, but "C" is lost although it is well formed. The literals
    // are split after \x9F because the e that follows would otherwise be read as one more hex
    // digit.
    const Case cases[] = {
        {"UTF-8 with comments and escapes",
         Bytes("/* pane */\n\"PDE Panel Title\" = \"Quarn Features\";\n// size\n"
               "\"DocumentSizeCustom\" = \"Eigene \\\"Gr\xC3\xB6\xC3\x9F"
               "e\\\"\\n\";\n"
               "Plain = Word;\n\"Lone\";\n"),
         {{"PDE Panel Title", "Quarn Features"},
          {"DocumentSizeCustom", "Eigene \"Gr\xC3\xB6\xC3\x9F"
                                 "e\"\n"},
          {"Plain", "Word"},
          {"Lone", "Lone"}}},
        {"UTF-8 byte-order mark and \\U escape",
         Bytes("\xEF\xBB\xBF\"Euro\" = \"\\U20AC\";"),
         {{"Euro", "\xE2\x82\xAC"}}},
        {"UTF-16 little-endian",
         Utf16LittleEndian(u"\"Title\" = \"\u30D7\u30EA\u30F3\u30BF\";"),
         {{"Title", "\xE3\x83\x97\xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xBF"}}},
        {"stops at a malformed entry",
         Bytes("\"A\" = \"1\";\n\"B\" = ;\n\"C\" = \"3\";"),
         {{"A", "1"}}},
        {"unterminated quote", Bytes("\"A\" = \"1\";\n\"B\" = \"2"), {{"A", "1"}}},
        {"empty file", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseStringsFile(c.bytes), c.expected);
    }
}

TEST(BundleRegistry, FindsABundleFolderByIdentifierAndItsTranslations)
{
    RegistryReset reset;
    TempFolder folder;
    // A second bundle with another identifier makes sure that the lookup goes by Info.plist and
    // does not just take some folder.
    std::filesystem::create_directories(folder.Path() / "Other.plugin/Contents");
    folder.Write("Other.plugin/Contents/Info.plist", InfoPlist("com.example.other"));
    std::filesystem::create_directories(folder.Path() /
                                        "Calder.plugin/Contents/Resources/German.lproj");
    std::filesystem::create_directories(folder.Path() /
                                        "Calder.plugin/Contents/Resources/en.lproj");
    folder.Write("Calder.plugin/Contents/Info.plist", InfoPlist("com.example.calder"));
    folder.Write("Calder.plugin/Contents/Resources/German.lproj/Localizable.strings",
                 "\"Title\" = \"Funktionen\";");
    folder.Write("Calder.plugin/Contents/Resources/en.lproj/Localizable.strings",
                 "\"Title\" = \"Features\"; \"Only\" = \"English\";");
    folder.Write("Calder.plugin/Contents/Resources/en.lproj/BidiStrings.strings",
                 "\"Title\" = \"Two-way\";");
    BundleRegistry::AddSearchFolder(folder.Path());

    const std::shared_ptr<const Bundle> bundle = BundleRegistry::Find("com.example.calder");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->ContentsFolder(), folder.Path() / "Calder.plugin/Contents");
    EXPECT_EQ(bundle->InfoString("CFBundleVersion"), "4.1.7");
    EXPECT_EQ(bundle->InfoString("CFBundleHelpBookName"), std::nullopt);
    EXPECT_FALSE(BundleRegistry::Find("com.example.missing"));

    // There is no de.lproj here, so "de" finds nothing and the older folder name German supplies
    // the title.
    BundleRegistry::SetPreferredLanguages({"de", "German", "en", "English"});
    EXPECT_EQ(bundle->Translation("Title", "Localizable", BundleRegistry::PreferredLanguages()),
              "Funktionen");
    // The fallback works for each text: the German table exists but lacks this key, so the search
    // goes on to en. The next check does the same for a whole table that only en has.
    EXPECT_EQ(bundle->Translation("Only", "Localizable", BundleRegistry::PreferredLanguages()),
              "English");
    EXPECT_EQ(bundle->Translation("Title", "BidiStrings", BundleRegistry::PreferredLanguages()),
              "Two-way");
    EXPECT_EQ(bundle->Translation("Absent", "Localizable", BundleRegistry::PreferredLanguages()),
              std::nullopt);
}

TEST(BundleRegistry, LanguagesComeFromTheEnvironment)
{
    RegistryReset reset;
    const char* oldLanguage = std::getenv("LANGUAGE");
    // The text is copied because setenv may invalidate the pointer from getenv. The pointer itself
    // is used later only to tell an unset variable from an empty one.
    const std::string saved = oldLanguage != nullptr ? oldLanguage : "";
    setenv("LANGUAGE", "zh_TW.UTF-8:pt_BR:de:C", 1);
    const std::vector<std::string> languages = BundleRegistry::PreferredLanguages();
    // Restored before the first ASSERT, which could otherwise leave the test with the changed
    // variable still set.
    if (oldLanguage != nullptr)
        setenv("LANGUAGE", saved.c_str(), 1);
    else
        unsetenv("LANGUAGE");
    ASSERT_GE(languages.size(), 9u);
    // Each entry goes from the exact to the general: zh_TW.UTF-8 loses its encoding and gives
    // zh_TW, then zh; pt_BR gives pt_BR, pt and the older folder name Portuguese. English closes
    // the list whatever was asked for.
    EXPECT_EQ(std::vector<std::string>(languages.begin(), languages.begin() + 7),
              (std::vector<std::string>{"zh_TW", "zh", "pt_BR", "pt", "Portuguese", "de",
                                        "German"}));
    EXPECT_EQ(std::vector<std::string>(languages.end() - 2, languages.end()),
              (std::vector<std::string>{"en", "English"}));
}

TEST(StandInPrintHost, DeliversNotificationsTimersAndAlerts)
{
    StandInPrintHost host;
    int paperChanges = 0;
    const int32_t token =
        host.AddObserver("PMPrintDestinationPaperDidChangeNotification", [&] { ++paperChanges; });
    host.Post("PMPrintDestinationPaperDidChangeNotification");
    host.Post("SomethingElse");
    host.RemoveObserver(token);
    host.Post("PMPrintDestinationPaperDidChangeNotification");
    // Only the first of the three posts counts: the second has another name, and the third comes
    // after the observer was removed.
    EXPECT_EQ(paperChanges, 1);

    int fired = 0;
    host.StartOneShotTimer(std::chrono::milliseconds(500), [&] { ++fired; });
    EXPECT_EQ(fired, 0);
    // Timers wait for this call and not for the clock, so the test does not sleep for the 500
    // milliseconds.
    host.RunTimers();
    host.RunTimers();
    EXPECT_EQ(fired, 1) << "one shot";

    // The answer has to be set beforehand, since RunAlert returns it at once and only records the
    // alert.
    host.SetAlertAnswer(1);
    EXPECT_EQ(host.RunAlert({"Printer unreachable", "", {"OK", "Cancel"}}), 1);
    ASSERT_EQ(host.AlertsShown().size(), 1u);
    EXPECT_EQ(host.AlertsShown()[0].message, "Printer unreachable");

    EXPECT_NE(host.SystemMinorVersion(), 6);
    host.SetSettings(std::nullopt);
    // A host without settings gives a null pointer, not an empty object, so callers have to check
    // for it.
    EXPECT_EQ(host.Settings(), nullptr);
}
