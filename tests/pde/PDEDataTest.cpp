/*
 * Checks the data behind a print pane: the temporary copy of the PPD, the printer's address, the
 * settings kept outside PostScript, the watermarks and a few values taken from the host. Each test
 * sets up a pane with a host and puts its input into the host, its settings or the printer's
 * record. What is meant to last is read back through a new object or after the fields were reset,
 * so a value that merely stayed in memory doesn't pass.
 */
#include "panel/PDEData.h"

#include "FileContents.h"
#include "PaneSetUp.h"
#include "PrintSettings.h"
#include "output/QuarnWatermark.h"
#include "printers/QuarnConcordPrinterPList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char MinimalPPD[] = "*PPD-Adobe: \"4.3\"\n*% The smallest PPD a pane's model takes.\n"
                              "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n";

// The watermarks are held by pointer, so their definitions are what can be compared between two
// objects.
std::vector<std::string> Definitions(const PDEData& data)
{
    std::vector<std::string> definitions;
    for (const auto& watermark : data.Watermarks())
        definitions.push_back(watermark->Definition());
    return definitions;
}

// Runs in a folder of its own for the object's life.
class WorkingFolder
{
public:
    // The current folder belongs to the whole process. The old one is noted before the change and
    // set again at the end; an object of this class has to be declared after the temporary folder
    // it enters, so that it leaves before that folder is removed.
    explicit WorkingFolder(const std::filesystem::path& folder)
        : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

} // namespace

TEST(PDEData, CopiesAHostilePPDPathWithoutAShell)
{
    PaneSetUp pane(MinimalPPD);
    TempFolder work;
    WorkingFolder inWork(work.Path());
    // A legal file name that holds quotation marks, a semicolon and two forms of command
    // substitution. Were it ever pasted into a command line, a file x would appear in the working
    // folder, which is checked at the end.
    const std::string name = "q\"; touch x; \"$(touch x)`touch x`.ppd";
    const std::filesystem::path hostile = work.Write(name, MinimalPPD);
    QuarnPPD ppd(hostile, kParseOrphans | kParseHidden, nullptr);

    // Declared outside the block, so that the path can still be checked after the data object has
    // ended.
    std::filesystem::path copy;
    {
        PDEData data(ppd, "Calder", pane.host);
        copy = data.TemporaryPPDPath();
        EXPECT_EQ(copy.filename(), name);
        EXPECT_EQ(FileContents(copy), MinimalPPD);
        struct stat folder
        {
        };
        ASSERT_EQ(stat(copy.parent_path().c_str(), &folder), 0);
        // The mask leaves only the permission bits: the folder of the copy is open to its owner
        // and to nobody else.
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        // A link planted in the folder is removed, not followed.
        std::filesystem::create_symlink(hostile, copy.parent_path() / "link");
    }
    EXPECT_FALSE(std::filesystem::exists(work.Path() / "x")) << "a command ran";
    // The data object removes its whole folder when it ends, including the link put there by the
    // test, while the file the link points to stays.
    EXPECT_FALSE(std::filesystem::exists(copy.parent_path()));
    EXPECT_TRUE(std::filesystem::exists(hostile));
}

TEST(PDEData, NamesTheCopyDotPPDAndKeepsNoCopyOfAMissingFile)
{
    PaneSetUp pane(MinimalPPD);
    TempFolder folder;
    // The name has no extension, so .ppd is appended for the copy.
    QuarnPPD named(folder.Write("Calder_4000", MinimalPPD), kParseOrphans | kParseHidden, nullptr);
    PDEData data(named, "Calder", pane.host);
    EXPECT_EQ(data.TemporaryPPDPath().filename(), "Calder_4000.ppd");
    EXPECT_TRUE(std::filesystem::exists(data.TemporaryPPDPath()));

    // A model built without a file has nothing to copy, so no file may exist at the path that is
    // returned.
    QuarnPPD noFile(kParseOrphans);
    PDEData withoutFile(noFile, "Calder", pane.host);
    EXPECT_FALSE(std::filesystem::exists(withoutFile.TemporaryPPDPath()));
}

TEST(PDEData, AddressComesFromTheFileFirstThenTheDeviceAddress)
{
    struct Case
    {
        const char* uri;
        const char* address;
    };
    // The address is the host part without the port. The dnssd, mdns and pap forms name a service
    // and no host, so they give an empty address.
    const Case cases[] = {
        {"ipp://10.0.0.5:631/ipp/print", "10.0.0.5"},
        {"lpd://calder.example/queue", "calder.example"},
        {"dnssd://Calder._printer._tcp.local./?uuid=7", ""},
        {"mdns://Calder", ""},
        {"pap://*/Calder/LaserWriter", ""},
        {"usb://Quarn/Calder", "Quarn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        // Each case needs a set-up of its own: a stored address comes first, so a record left by
        // one case would hide the device address of the next.
        PaneSetUp pane(MinimalPPD);
        pane.host.SetPrinterDeviceAddress(std::string(c.uri));
        PDEData data(*pane.model, "Calder", pane.host);
        EXPECT_EQ(data.GetPrinterAddress(), c.address);
        // Starts as the opposite of the expected result, so the check shows that the call writes
        // it.
        bool bidi = true;
        EXPECT_EQ(data.GetConcordPrinterAddress(&bidi), c.address);
        EXPECT_FALSE(bidi);
        // A list built anew sees only what was stored, so asking for the address must already have
        // made the record.
        EXPECT_EQ(QuarnConcordPrinterPList().Find("Calder"), c.address) << "the record is made";
    }

    PaneSetUp pane(MinimalPPD);
    pane.host.SetPrinterDeviceAddress(std::string("ipp://10.0.0.5/ipp/print"));
    {
        QuarnConcordPrinterPList file;
        // Stored in capitals and asked for as Calder below: names of printers match without regard
        // to case. The address differs from the one in the URI, so the result tells which source
        // was used.
        file.Add("CALDER", "192.0.2.9", true);
        ASSERT_TRUE(file.Save());
    }
    PDEData data(*pane.model, "Calder", pane.host);
    bool bidi = false;
    EXPECT_EQ(data.GetConcordPrinterAddress(&bidi), "192.0.2.9") << "stored first";
    EXPECT_TRUE(bidi);
    EXPECT_TRUE(data.isBIDIEnabled());
    EXPECT_TRUE(data.SetIPAddressEnabled(false));
    // Read through a new list, so the change must have been saved by the setter itself.
    EXPECT_FALSE(QuarnConcordPrinterPList().getIPEnabled("Calder")) << "saved";
    EXPECT_TRUE(data.SetConcordPrinterAddress("192.0.2.10", true));
    EXPECT_TRUE(data.ResetConcordPrinterList());
    EXPECT_EQ(data.GetConcordPrinterAddress(), "192.0.2.10");
}

TEST(PDEData, NonPostScriptSettingsRoundTripWithinTheirBounds)
{
    PaneSetUp pane(MinimalPPD);
    PDEData data(*pane.model, "Calder", pane.host);
    std::vector<std::unique_ptr<QuarnWatermark>> watermarks;
    // Five watermarks make 0 to 4 the valid indexes, which the cases below rely on.
    for (int i = 0; i < 5; ++i)
        watermarks.push_back(
            std::make_unique<QuarnWatermark>("0,0,0,0,0,0,0,0,0,0,0,12,Courier,W"));
    data.SetWatermarks(std::move(watermarks));
    data.SetSelectedWatermarkIndex(3);
    // The three entries cover a plain value, an empty one and one with characters outside ASCII.
    // Entries are numbered from 0 in the settings, so the last is stored under MMKey2.
    data.SetMixedMedia(
        {{L"RangeNum1", L"1-3"}, {L"RangeProp1_2", L""}, {L"Chapters", L"\u00C9t\u00E9"}});
    EXPECT_EQ(data.SaveNonPSSettings(), 0);
    PrintSettings& settings = *pane.host.Settings();
    EXPECT_EQ(settings.Number(".SelectedWatermarkKey"), 3);
    EXPECT_EQ(settings.Number(".MMKey"), 3);
    EXPECT_EQ(settings.String("MMKey2"), "Chapters");
    EXPECT_EQ(settings.String("MMValue1"), "");

    // Both fields are reset first, so what is found afterwards can only come from the settings.
    data.SetSelectedWatermarkIndex(-1);
    data.SetMixedMedia({});
    EXPECT_EQ(data.RestoreNonPSSettings(), 0);
    EXPECT_EQ(data.SelectedWatermarkIndex(), 3);
    ASSERT_EQ(data.MixedMedia().size(), 3u);
    EXPECT_EQ(data.MixedMedia()[2].szValue, L"\u00C9t\u00E9");

    struct Case
    {
        const char* name;
        int64_t selected;
        int64_t count;
        int32_t selectedRead;
        std::size_t countRead;
    };
    // Numbers read from the settings are brought into range: an index that is negative or beyond
    // the last watermark becomes -1, a negative count becomes 0 and a count of 1000 is cut to 255.
    const Case cases[] = {
        {"negative numbers", -5, -3, -1, 0},
        {"index 7 of five watermarks", 7, 0, -1, 0},
        {".MMKey 1000", 2, 1000, 2, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.SetInteger(".SelectedWatermarkKey", c.selected);
        settings.SetInteger(".MMKey", c.count);
        EXPECT_EQ(data.RestoreNonPSSettings(), 0);
        EXPECT_EQ(data.SelectedWatermarkIndex(), c.selectedRead);
        EXPECT_EQ(data.SelectedWatermark() != nullptr, c.selectedRead >= 0);
        EXPECT_EQ(data.MixedMedia().size(), c.countRead);
    }
    // The last case asked for more entries than were stored. Only the two numbers were
    // overwritten, so entry 0 still has its old key, and the entries after the third are empty.
    ASSERT_EQ(data.MixedMedia().size(), 255u);
    EXPECT_EQ(data.MixedMedia()[0].szKey, L"RangeNum1");
    EXPECT_EQ(data.MixedMedia()[254].szKey, L"") << "absent entries stay empty";

    // Without settings on the host both directions report -1.
    pane.host.SetSettings(std::nullopt);
    EXPECT_EQ(data.RestoreNonPSSettings(), -1);
    EXPECT_EQ(data.SaveNonPSSettings(), -1);
}

TEST(PDEData, LongMixedMediaValuesAreCutAtACharacter)
{
    PaneSetUp pane(MinimalPPD);
    PDEData data(*pane.model, "Calder", pane.host);
    // Each of these characters takes two bytes in UTF-8, 400 bytes in all. The 254 bytes kept are
    // 127 whole characters; one byte more would be half of the next.
    data.SetMixedMedia({{L"RangeNum1", std::wstring(200, L'\u00E9')}});
    data.SaveNonPSSettings();
    EXPECT_EQ(pane.host.Settings()->String("MMValue0")->size(), 254u);
}

TEST(PDEData, PrimaryPaperFeedBySystemVersion)
{
    struct Case
    {
        const char* name;
        int32_t minorVersion;
        std::vector<const char*> feed;
        const char* firstPageSlot;
        const char* slot;
        const char* expected;
    };
    // With minor version 9 the second entry of the array counts, and an array with fewer than two
    // entries gives an empty text even if a slot is set. With minor version 6 the array is
    // ignored: the slot of the first page comes first, then the general slot.
    const Case cases[] = {
        {"an array of two", 9, {"Auto", "Tray2"}, nullptr, nullptr, "Tray2"},
        {"an array of one", 9, {"Tray2"}, nullptr, "Tray3", ""},
        {"no array", 9, {}, nullptr, "Tray3", ""},
        {"minor version 6, first page slot", 6, {"Auto", "Tray2"}, "Manual", "Tray3", "Manual"},
        {"minor version 6, slot", 6, {"Auto", "Tray2"}, nullptr, "Tray3", "Tray3"},
        {"minor version 6, nothing", 6, {"Auto", "Tray2"}, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaneSetUp pane(MinimalPPD);
        pane.host.SetSystemMinorVersion(c.minorVersion);
        PrintSettings& settings = *pane.host.Settings();
        if (!c.feed.empty()) {
            plist_t feed = plist_new_array();
            for (const char* entry : c.feed)
                plist_array_append_item(feed, plist_new_string(entry));
            settings.SetValue("com.apple.print.PrintSettings.PMPrimaryPaperFeed", feed);
        }
        if (c.firstPageSlot != nullptr)
            settings.SetString("AP_FIRSTPAGE_InputSlot", c.firstPageSlot);
        if (c.slot != nullptr)
            settings.SetString("InputSlot", c.slot);
        PDEData data(*pane.model, "Calder", pane.host);
        // Filled beforehand, so an expected empty text shows that the call has written to the
        // buffer.
        char buffer[64] = "untouched";
        EXPECT_EQ(data.GetPrimayPaperFeedFromOS(buffer, sizeof buffer), 0);
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST(PDEData, WatermarksLiveInThePrintersRecord)
{
    PaneSetUp pane(MinimalPPD);
    std::vector<std::string> definitions;
    {
        PDEData data(*pane.model, "Calder", pane.host);
        EXPECT_FALSE(data.SaveWatermarksToPreferences()) << "no watermark";
        std::vector<std::unique_ptr<QuarnWatermark>> watermarks;
        // More than a printer may have. The setter keeps the first MaxWatermarks of them, so the
        // list of expected definitions is cut to the same length further down.
        for (int i = 0; i < 120; ++i) {
            definitions.push_back("0,0,0,0,0,0,0,0,0,0,0,12,Courier,Mark " + std::to_string(i));
            watermarks.push_back(std::make_unique<QuarnWatermark>(definitions.back()));
        }
        data.SetWatermarks(std::move(watermarks));
        EXPECT_EQ(data.Watermarks().size(), PDEData::MaxWatermarks);
        EXPECT_TRUE(data.SaveWatermarksToPreferences());
    }
    definitions.resize(PDEData::MaxWatermarks);
    // A second object under the name in small letters: the watermarks come from the stored record,
    // which is found whatever the case of the name.
    PDEData data(*pane.model, "calder", pane.host);
    EXPECT_TRUE(data.GetWatermarksFromPreferences());
    EXPECT_EQ(Definitions(data), definitions);

    // Neither an empty printer name nor a printer without a record yields watermarks.
    PDEData unnamed(*pane.model, "", pane.host);
    EXPECT_FALSE(unnamed.GetWatermarksFromPreferences());
    PDEData other(*pane.model, "Other", pane.host);
    EXPECT_FALSE(other.GetWatermarksFromPreferences());
    EXPECT_TRUE(other.Watermarks().empty());
}

TEST(PDEData, CopiesAndOrientationComeFromTheHost)
{
    PaneSetUp pane(MinimalPPD);
    pane.host.Settings()->SetCopies(3);
    pane.host.SetPageOrientation(PageOrientation::ReverseLandscape);
    PDEData data(*pane.model, "Calder", pane.host);
    EXPECT_EQ(data.GetNumCopiesFromOS(), 3u);
    // The orientation is handed on as a number, and reverse landscape has to arrive as 4.
    EXPECT_EQ(data.GetPageOrientationFromOS(), 4u);
}
