/*
 * These tests check what a print pane hands to the driver: a list of entries, each holding bytes
 * and the site they belong to. A pane is built over a PPD text, its controls and job notes are
 * set, and a sync collects the entries in a ticket, which can then be saved to a file whose path
 * goes into the print settings. Controls, notes and pane data have to be set before the sync,
 * since the ticket takes what they hold at that moment. Several tests compare whole feature blocks
 * at site 81, while others look at the files and settings left behind. Two run external programs,
 * plistutil and Ghostscript, to read the output back.
 */
#include "FileContents.h"
#include "GoldenFile.h"
#include "LogCapture.h"
#include "PPDXControls.h"
#include "PPDXJobNote.h"
#include "PPDXPopupControl.h"
#include "PPDXRangeControl.h"
#include "PaneSetUp.h"
#include "PrintSettings.h"
#include "ScopedLocale.h"
#include "output/InjectionEntries.h"
#include "output/QuarnJobTicket.h"
#include "output/QuarnWatermark.h"
#include "output/WatermarkResource.h"
#include "pane/BundleHelpers.h"
#include "panel/PDEData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A pane's model over a PPD text, with print settings and the ticket of one Sync:.
struct OutputPane
{
    // The settings have to be in place before Sync, which dereferences the host's settings to
    // build its ticket.
    explicit OutputPane(const std::string& ppdText) : pane(ppdText)
    {
        pane.host.SetSettings(PrintSettings());
    }

    PPDXControls& Controls() { return *pane.model->GetControls(); }
    void SetValue(const char* keyword, const wchar_t* value)
    {
        // The result of Find is used unchecked, so the keyword has to exist in the PPD text the
        // pane was built from.
        Controls().Find(keyword, nullptr, /*exact=*/true)->SetCurrentControlWithCFString(
            CFString(value));
    }
    void SetNote(const char* keyword, const char* text)
    {
        Controls().FindJobNote(keyword, /*exact=*/true)->SetNotes(text);
    }
    std::vector<InjectionEntry> Sync()
    {
        // A new ticket for each call means the returned entries belong to this sync alone, so a
        // test can sync twice and compare. They are returned by value because the ticket ends with
        // the call.
        QuarnJobTicket ticket(*pane.host.Settings(), CreatePostscriptDataFileKey());
        EXPECT_EQ(data.OutPostscriptData(ticket), 0);
        return ticket.Entries();
    }

    // Has to stay above data, whose initializer reads the pane's model and host.
    PaneSetUp pane;
    PDEData data{*pane.model, "Calder", pane.host};
};

// A page with a pane and the roll-down FPPaper.
constexpr char PaneGroups[] = "*%QuarnPropPage: FPMain/Main: True\n"
                              "*%QuarnGroupName: FPMainPane/Main Pane: True\n"
                              "*%QuarnGroupName: FPPaper/Paper: True\n"
                              "*%QuarnParent: FPMainPane/FPMain: True|Scrollpane\n"
                              "*%QuarnParent: FPPaper/FPMainPane: True|Rolldown\n";

std::string OutputPPD()
{
    return PaneSetUp::ReadFixture("postscript-output.ppd");
}

// The PPD with one line replaced (the first that starts with from).
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // The text from the match up to the line feed is replaced and the line feed itself stays. If
    // from does not occur, replace throws std::out_of_range, so a changed fixture stops the test
    // instead of passing unnoticed.
    const std::size_t at = text.find(from);
    const std::size_t end = text.find('\n', at);
    return text.replace(at, end - at, to);
}

// lstat does not follow a link, so a link would give its own mode and not its target's. A missing
// file gives 0, which differs from the modes the tests expect.
mode_t ModeOf(const std::filesystem::path& path)
{
    struct stat status
    {
    };
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

TEST(PostScriptOutput, ASyncDecodedWithPlistutilEqualsTheGolden)
{
    OutputPane output(OutputPPD());
    output.SetNote("*Notes2", "Second note");
    output.SetNote("*QnAccount", "4711");
    output.SetValue("*QnDuplex", L"Long");
    TempFolder folder;
    QuarnJobTicket ticket(*output.pane.host.Settings(), CreatePostscriptDataFileKey());
    output.data.OutPostscriptData(ticket);
    // Saving also stores the path in the print settings, under the key the ticket was created
    // with; the check after this reads it back from there.
    const std::optional<std::filesystem::path> file =
        output.data.SaveInjectionFile(ticket, (folder.Path() / "Calder.temp").string());
    ASSERT_TRUE(file);
    EXPECT_EQ(output.pane.host.Settings()->String(CreatePostscriptDataFileKey()), file->string());

    const std::filesystem::path binary = folder.Path() / "entries.bin";
    // The conversion gives plist_from_bin the binary form it needs. The paths stand in single
    // quotes for the shell, so the temporary folder's path must not contain one.
    const std::string command = "plistutil -i '" + file->string() + "' -o '" + binary.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string bytes = FileContents(binary);
    plist_t root = nullptr;
    plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    PropertyList owned(root);
    const std::vector<InjectionEntry> entries = EntriesOf(root);
    // The entries read back from the file must equal those in memory before the golden text is
    // compared, so a mistake in writing the file shows up here first.
    EXPECT_EQ(entries, ticket.Entries());
    // The token carries a fresh session key; the job-note tests read it back.
    std::string text = EntriesText(entries);
    const std::string tag = "%%QuarnUATag: ";
    // Skips past the tag to where the token begins. The token ends at a backslash followed by an
    // n, the two characters that stand for a line feed in this text, so the rest of the entry is
    // still compared with the golden.
    const std::size_t token = text.find(tag) + tag.size();
    text.replace(token, text.find("\\n", token) - token, "<token>");
    EXPECT_EQ(text, ReadOrUpdateGolden(std::filesystem::path(FixturesDir()) / "pde" /
                                           "postscript-output.golden",
                                       text));
}

TEST(PostScriptOutput, WithoutOptionalFeaturesTheSitesComeInTheDriversOrder)
{
    // This PPD holds two features in the group FPPaper and nothing else, so the complete list of
    // sites can be written out below.
    OutputPane output(std::string(TestHeader) +
                      PaneGroups +
                      "*%QuarnFlags *PageSize\n*%QuarnGroup *PageSize: FPPaper/\n"
                      "*OpenUI *PageSize/Page Size: PickOne\n*DefaultPageSize: A4\n"
                      "*PageSize A4/A4: \"a4\"\n*CloseUI: *PageSize\n"
                      "*%QuarnFlags *QnTray\n*%QuarnGroup *QnTray: FPPaper/\n"
                      "*OpenUI *QnTray/Tray: PickOne\n*DefaultQnTray: Auto\n"
                      "*QnTray Auto/Auto: \"auto\"\n*CloseUI: *QnTray\n");
    const std::vector<InjectionEntry> entries = output.Sync();
    // Position and site go together in the checks that follow: entry 0 is the tray keyword at -9,
    // entries 1 and 2 are the two feature blocks at 81, entry 5 is at 501 and entry 6 at 71. A new
    // entry anywhere but at the end shifts these indexes.
    EXPECT_EQ(SitesOf(entries), (std::vector<int32_t>{-9, 81, 81, 504, 504, 501, 71}));
    EXPECT_EQ(entries[0].bytes, "*QnTray");
    EXPECT_EQ(entries[1].bytes, "%%BeginFeature: *PageSize A4\na4\n%%EndFeature\n");
    EXPECT_EQ(entries[5].bytes, "%%QuarnDriver\n");
    // The 94 bytes are 28 for the line feed and the comment line, 31 up to and including "where ",
    // and 35 for the procedure with its final line feed.
    EXPECT_EQ(entries[6].bytes.size(), 94u);
    EXPECT_EQ(entries[6].bytes,
              "\n%%EndCalderPreparse1: True\n/XJXPPDInsertionComplete where "
              "{ pop XJXPPDInsertionComplete } if\n");
}

// A watermark's text is cut to 255 bytes, so its resource stays below the 5,120 bytes past
// which it would be left out.
TEST(PostScriptOutput, TheChosenWatermarksResourceGoesBeforeTheScaleEvenWithTheLongestText)
{
    // The first length is below the cut at 255 bytes and the second far above it, so both the
    // untouched and the shortened text are covered.
    for (const std::size_t textLength : {std::size_t{5}, std::size_t{3000}}) {
        SCOPED_TRACE(textLength);
        OutputPane output(OutputPPD());
        // Taken from the same pane before a watermark is chosen, as the baseline: the later sync
        // must have exactly one block more.
        const std::vector<std::string> without = AtSite(output.Sync(), 81);
        std::vector<std::unique_ptr<QuarnWatermark>> watermarks;
        watermarks.push_back(std::make_unique<QuarnWatermark>(
            "0,0,0,0,0,0,0,0,0,0,0,12,Courier," + std::string(textLength, 'W')));
        output.data.SetWatermarks(std::move(watermarks));
        output.data.SetSelectedWatermarkIndex(0);
        // The expected bytes come from the same function, given the pane's orientation and
        // language version. The test therefore proves that the resource is present and where it
        // stands, not what it contains.
        const std::optional<std::string> resource = MakeWatermarkResource(
            *output.data.SelectedWatermark(), output.pane.host.PageOrientation(),
            output.pane.model->LanguageVersion());
        ASSERT_TRUE(resource);
        const std::vector<std::string> with = AtSite(output.Sync(), 81);
        ASSERT_EQ(with.size(), without.size() + 1);
        const auto at = std::find(with.begin(), with.end(), *resource);
        ASSERT_NE(at, with.end());
        // Guards the read of the following element: a resource in last place would make at[1] run
        // past the end.
        ASSERT_NE(at + 1, with.end());
        EXPECT_EQ(at[1].rfind("%%BeginFeature: *QnScale ", 0), 0u);
    }
}

TEST(PostScriptOutput, ControlCodeOverAKilobyteIsLeftOut)
{
    const std::string block = "%%BeginFeature: *QnTray Auto\n%%EndFeature\n";
    for (const std::size_t total : {std::size_t{1024}, std::size_t{1025}}) {
        SCOPED_TRACE(total);
        // The limit applies to the whole block, not to the code alone. The frame takes 42 bytes,
        // so for 1024 the code is 1024 - 42 - 1 = 981 characters, and its line feed brings the
        // block to exactly 1024, which is still written. One character more and the block is
        // dropped.
        const std::string code(total - block.size() - 1, 'x'); // the PPD adds a line feed
        OutputPane output(std::string(TestHeader) +
                          PaneGroups +
                          "*%QuarnFlags *QnTray\n*%QuarnGroup *QnTray: FPPaper/\n"
                          "*OpenUI *QnTray/Tray: PickOne\n*DefaultQnTray: Auto\n"
                          "*QnTray Auto/Auto: \"" +
                          code + "\"\n*CloseUI: *QnTray\n");
        const std::vector<std::string> features = AtSite(output.Sync(), 81);
        if (total == 1024) {
            ASSERT_EQ(features.size(), 1u);
            EXPECT_EQ(features[0].size(), 1024u);
        } else {
            EXPECT_TRUE(features.empty());
        }
    }
}

TEST(PostScriptOutput, ScaleIsWrittenWithAPointUnderAGermanLocale)
{
    // German number formatting writes a decimal comma, and "1,50" is not a PostScript number. The
    // locale has to stay set until after Sync, where the scale is turned into text.
    const ScopedLocale german(LC_ALL, "de_DE.UTF-8");
    if (!german.IsSet())
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    OutputPane output(OutputPPD());
    // The control holds percent while the code takes a factor: 150 stays 150 in the feature line
    // and becomes 1.50 in the operand.
    output.Controls().FindRangeControl("*QnScale", true)->SetValue(150);
    const std::vector<std::string> features = AtSite(output.Sync(), 81);
    const std::string expected =
        "%%BeginFeature: *QnScale 150\n userdict /XJXQuarnsetpageproperties known {  << "
        "/XJXSetQnScale [ 1.50 ] >> XJXQuarnsetpageproperties } { /XJXSetQnScale where { pop "
        "1.50 XJXSetQnScale } if } ifelse \n%%EndFeature\n";
    EXPECT_NE(std::find(features.begin(), features.end(), expected), features.end());
}

TEST(PostScriptOutput, PrintSizeEqualToThePageSizeIsSameAsPageSizeUnlessTheSizeIsCustom)
{
    struct Case
    {
        const wchar_t* printSize;
        bool customFlag;
        const char* expected;
    };
    // The fixture's page size is A4. Choosing A4 again is written as SameAsPageSize with a blank
    // line for its code, but with the custom flag set the same choice keeps its own name and code.
    const Case cases[] = {
        {L"A4", false, "%%BeginFeature: *QnPrintSize SameAsPageSize\n\n%%EndFeature\n"},
        {L"A4", true, "%%BeginFeature: *QnPrintSize A4\n/QnPrintSize (A4) def\n%%EndFeature\n"},
        {L"SameAsPageSize", false,
         "%%BeginFeature: *QnPrintSize SameAsPageSize\n\n%%EndFeature\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.printSize)));
        OutputPane output(OutputPPD());
        output.SetValue("*QnPrintSize", c.printSize);
        output.data.SetCustomPageSize(c.customFlag);
        const std::vector<std::string> features = AtSite(output.Sync(), 81);
        ASSERT_FALSE(features.empty());
        // The print size is the last block at this site, so a feature added after it would break
        // this check. The assertion before it is needed because back() on an empty vector is
        // undefined.
        EXPECT_EQ(features.back(), c.expected);
    }
}

TEST(PostScriptOutput, ACustomPrintSizeWritesItsDimensions)
{
    OutputPane output(OutputPPD());
    output.SetValue("*QnPrintSize", L"CustomPrintSize");
    const std::vector<std::string> features = AtSite(output.Sync(), 81);
    // A custom size appears under a keyword of its own, not under *QnPrintSize. The search stops
    // at the prefix, so the value after it is left open.
    const std::string size = "%%BeginFeature: *CustomPrintSize ";
    const auto found = std::find_if(features.begin(), features.end(), [&](const std::string& f) {
        return f.rfind(size, 0) == 0;
    });
    ASSERT_NE(found, features.end());
    EXPECT_NE(found->find("/XJXsetPrintSize ["), std::string::npos);
}

TEST(PostScriptOutput, ATintwellNoteWithAByteOrderMarkGoesAsADynamicOption)
{
    OutputPane output(OutputPPD());
    output.data.SetConcordPrinterAddress("printer.example", /*bidiEnabled=*/true);
    // The mark is typed as the six hex digits EFBBBF and leaves as the three bytes EF BB BF. In
    // the expected block the parentheses are escaped inside the PostScript string but not in the
    // feature line, which is a comment to the interpreter.
    output.SetNote("*QnOutProfile", "EFBBBFProfile (A)");
    const std::vector<std::string> features = AtSite(output.Sync(), 81);
    const std::string expected = "%%BeginFeature: *QnOutProfile \xEF\xBB\xBFProfile (A)\n"
                                 " /XJXsetDynamicOption where\n"
                                 "        { pop (*QnOutProfile) (\xEF\xBB\xBFProfile \\(A\\)) "
                                 "XJXsetDynamicOption } if\n%%EndFeature\n";
    EXPECT_NE(std::find(features.begin(), features.end(), expected), features.end());
    // Sending the note clears it, so a second sync on the same pane would not find the text again.
    EXPECT_STREQ(output.Controls().FindJobNote("*QnOutProfile", true)->GetNotes(), "");
}

TEST(PostScriptOutput, ATintwellNoteWithoutAByteOrderMarkAddsNothingAndKeepsItsText)
{
    OutputPane output(OutputPPD());
    output.data.SetConcordPrinterAddress("printer.example", /*bidiEnabled=*/true);
    output.SetNote("*QnOutProfile", "Profile");
    for (const std::string& feature : AtSite(output.Sync(), 81))
        EXPECT_EQ(feature.find("XJXsetDynamicOption"), std::string::npos) << feature;
    // The counterpart to the test above: a note that was not sent is not cleared either.
    EXPECT_STREQ(output.Controls().FindJobNote("*QnOutProfile", true)->GetNotes(), "Profile");
}

TEST(PostScriptOutput, AMissingMailboxFileIsCreatedForUserAndGroupAndAnExistingOneKept)
{
    TempFolder folder;
    const std::filesystem::path missing = folder.Path() / "new-box";
    const std::filesystem::path existing = folder.Write("old-box", "earlier output");
    // 0600 differs from the 0660 a new file gets, so the mode shows whether the existing file was
    // left alone.
    chmod(existing.c_str(), 0600);

    // With the mask at 0 the mode seen afterwards is the one asked for at creation. The mask
    // belongs to the whole process, so it is put back as soon as the loop ends; the EXPECT checks
    // inside do not leave the function early.
    const mode_t previousMask = umask(0);
    for (const auto& path : {missing, existing}) {
        SCOPED_TRACE(path);
        OutputPane output(OutputPPD());
        output.SetValue("*QnDestination", L"File");
        output.SetNote("*QnMailboxName", path.c_str());
        // Site 900 carries the mailbox path itself, and for both files it is passed on unchanged.
        EXPECT_EQ(AtSite(output.Sync(), 900), std::vector<std::string>{path.string()});
    }
    umask(previousMask);
    EXPECT_EQ(ModeOf(missing), 0660u);
    EXPECT_EQ(ModeOf(existing), 0600u);
    EXPECT_EQ(FileContents(existing), "earlier output");
}

// The driver writes the job's output where the mailbox path points: anything there but a regular
// file of the user's (a planted link, a FIFO another user reads, a device, a folder) keeps the
// path from the driver, and the pane neither writes into it nor waits for it.
TEST(PostScriptOutput, AMailboxPathThatNamesNoRegularFileOfTheUsersIsRefused)
{
    TempFolder folder;
    const std::filesystem::path target = folder.Write("target", "not the server's");
    const std::filesystem::path link = folder.Path() / "planted";
    std::filesystem::create_symlink(target, link);
    const std::filesystem::path fifo = folder.Path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Someone reads the FIFO, so opening it for writing would succeed at once.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const std::filesystem::path subfolder = folder.Path() / "folder";
    std::filesystem::create_directory(subfolder);

    for (const std::filesystem::path& path :
         {link, fifo, subfolder, std::filesystem::path("/dev/null")}) {
        SCOPED_TRACE(path);
        OutputPane output(OutputPPD());
        output.SetValue("*QnDestination", L"File");
        output.SetNote("*QnMailboxName", path.c_str());
        // Created after the pane and before the sync, so the message is looked for in what this
        // path's sync logs.
        LogCapture log;
        EXPECT_TRUE(AtSite(output.Sync(), 900).empty());
        EXPECT_TRUE(log.Contains("is not a regular file of the user's")) << log.Text();
    }
    char byte = 0;
    // A byte written by the pane would make read return 1. Without one it returns 0 when no writer
    // is left, or -1 when one still has the FIFO open; the nonblocking descriptor keeps it from
    // waiting.
    EXPECT_LE(read(reader, &byte, 1), 0);
    close(reader);
    // The planted link must neither have been written through nor replaced, so both its target and
    // the link are checked.
    EXPECT_EQ(FileContents(target), "not the server's");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST(PostScriptOutput, AMailboxFIFOWithoutReaderDoesNotHoldTheDialog)
{
    TempFolder folder;
    const std::filesystem::path fifo = folder.Path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    OutputPane output(OutputPPD());
    output.SetValue("*QnDestination", L"File");
    output.SetNote("*QnMailboxName", fifo.c_str());
    // A plain open for writing waits until a FIFO has a reader, and there is none here. A sync
    // that waited would hang on this line instead of failing the check.
    EXPECT_TRUE(AtSite(output.Sync(), 900).empty());
}

TEST(PostScriptOutput, TheInjectionFileIsTheUsersAloneAndReplacesThePanesPreviousOne)
{
    OutputPane output(OutputPPD());
    TempFolder folder;
    const std::string prefix = (folder.Path() / "Calder.temp").string();
    // With no mask, the 0644 expected below has to come from the saving code and not from the
    // environment the test runs in.
    const mode_t previousMask = umask(0);
    QuarnJobTicket first(*output.pane.host.Settings(), CreatePostscriptDataFileKey());
    output.data.OutPostscriptData(first);
    const std::optional<std::filesystem::path> firstFile =
        output.data.SaveInjectionFile(first, prefix);
    // The second ticket uses the same settings, key and prefix as the first, as happens when one
    // pane syncs twice.
    QuarnJobTicket second(*output.pane.host.Settings(), CreatePostscriptDataFileKey());
    output.data.OutPostscriptData(second);
    const std::optional<std::filesystem::path> secondFile =
        output.data.SaveInjectionFile(second, prefix);
    umask(previousMask);
    ASSERT_TRUE(firstFile && secondFile);
    // The shared prefix does not make a shared name: the second save gets a new file, the first
    // file is gone, and the setting points at the new one.
    EXPECT_NE(*firstFile, *secondFile);
    EXPECT_FALSE(std::filesystem::exists(*firstFile));
    EXPECT_EQ(ModeOf(*secondFile), 0644u);
    EXPECT_EQ(output.pane.host.Settings()->String(CreatePostscriptDataFileKey()),
              secondFile->string());
}

TEST(PostScriptOutput, AnEmptyTicketWritesNoFileAndKeepsTheSetting)
{
    PrintSettings settings;
    // An earlier value is needed to tell an untouched setting from one that was never there.
    settings.SetString("key", "earlier");
    QuarnJobTicket ticket(settings, "key");
    TempFolder folder;
    // Nothing was added to this ticket, so Save returns no path and must leave neither a file nor
    // a changed setting behind.
    EXPECT_FALSE(ticket.Save((folder.Path() / "Calder.temp").string()));
    EXPECT_EQ(settings.String("key"), "earlier");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(PostScriptOutput, SavePPDForAllKeysWritesEveryDisplayedValueAndNoPlainNote)
{
    OutputPane output(OutputPPD());
    output.SetValue("*QnDuplex", L"Long");
    output.SetNote("*Notes2", "private text");
    // A reference to the host's own settings: the ticket writes into this object, and the checks
    // read the results from it.
    PrintSettings& settings = *output.pane.host.Settings();
    QuarnJobTicket ticket(settings, CreatePostscriptDataFileKey());
    ticket.SavePPDForAllKeys(*output.pane.model);
    EXPECT_EQ(settings.String("*QnDuplex"), "Long");
    EXPECT_EQ(settings.String("*PageSize"), "A4");
    EXPECT_EQ(settings.String("*QnScale"), "100");
    // The note's setting must exist and hold something, but not the typed word. Testing both
    // catches a note that was dropped as well as one stored as plain text.
    const std::optional<std::string> note = settings.String("*Notes2");
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->empty());
    EXPECT_EQ(note->find("private"), std::string::npos);
}

TEST(PostScriptOutput, PaperCatalogPairsOfAJapanesePPDGoAsShiftJIS)
{
    // The language line has to be changed before the pane is built, because the model is parsed
    // from the text at that point.
    std::string ppd = Replaced(OutputPPD(), "*LanguageVersion:", "*LanguageVersion: Japanese");
    OutputPane output(ppd);
    output.data.SetConcordPrinterAddress("printer.example", /*bidiEnabled=*/true);
    output.data.PaperCatalog()[0] = {L"QnPCMID", L"12"};
    output.data.PaperCatalog()[1] = {L"QnPCName", L"\u666E\u901A\u7D19"}; // plain paper
    output.SetValue("*QnPrintSize", L"CustomPrintSize");
    const std::vector<std::string> features = AtSite(output.Sync(), 81);
    auto has = [&](const std::string& text) {
        return std::find(features.begin(), features.end(), text) != features.end();
    };
    EXPECT_TRUE(has("%%BeginFeature: *QnPCMID 12\n%%EndFeature\n"));
    // The three characters of the name become two bytes each in Shift_JIS: 95 81, 92 CA and 8E 86.
    EXPECT_TRUE(has("%%BeginFeature: *QnPCName \x95\x81\x92\xCA\x8E\x86\n%%EndFeature\n"));
    // This block comes from neither of the two slots filled above; the sync writes it besides
    // them.
    EXPECT_TRUE(has("%%BeginFeature: *QnPCPPDSize CustomPageSize0\n%%EndFeature\n"));
}

// The model's empty slots have no key; a pair without one names no feature.
TEST(PostScriptOutput, PaperCatalogPairsWithoutAKeyAreNotWritten)
{
    OutputPane output(OutputPPD());
    output.data.SetConcordPrinterAddress("printer.example", /*bidiEnabled=*/true);
    output.data.PaperCatalog()[0] = {L"QnPCMID", L"12"};
    output.data.PaperCatalog()[1] = {L"", L"7"};
    const std::vector<std::string> features = AtSite(output.Sync(), 81);
    auto has = [&](const std::string& text) {
        return std::find(features.begin(), features.end(), text) != features.end();
    };
    // The pair with a key must still be written, which shows that the catalog was processed and
    // the other pair was left out by itself.
    EXPECT_TRUE(has("%%BeginFeature: *QnPCMID 12\n%%EndFeature\n"));
    EXPECT_FALSE(has("%%BeginFeature: * 7\n%%EndFeature\n"));
    // Looks for the value at the end of a line in any block, so it would also be found under a
    // name other than the bare asterisk.
    for (const std::string& feature : features)
        EXPECT_EQ(feature.find(" 7\n"), std::string::npos) << feature;
}

TEST(PostScriptOutput, LineBreaksInUserTextStartNoPostScriptOfTheirOwn)
{
    OutputPane output(OutputPPD());
    output.data.SetMixedMedia({{L"RangeProp1", L"1-2\nerasepage"}});
    output.SetNote("*Notes2", "note\n/evil true def");
    const std::vector<InjectionEntry> entries = output.Sync();
    for (const InjectionEntry& entry : entries) {
        // The two texts are checked at sites 30 and 81; entries for other sites are skipped.
        if (entry.site != 30 && entry.site != 81)
            continue;
        std::istringstream lines(entry.bytes);
        for (std::string line; std::getline(lines, line);) {
            // The words may appear within a line, for example after a comment sign. What must not
            // happen is that a line begins with them, because the interpreter would then run them.
            EXPECT_NE(line.rfind("erasepage", 0), 0u) << entry.bytes;
            EXPECT_NE(line.rfind("/evil", 0), 0u) << entry.bytes;
        }
    }
}

TEST(PostScriptOutput, GhostscriptRunsTheFeatureBlocksAndReadsDynamicOptionsAsTyped)
{
    OutputPane output(OutputPPD());
    output.data.SetConcordPrinterAddress("printer.example", /*bidiEnabled=*/true);
    // Contains an unbalanced parenthesis of either kind, a backslash and a line break, the
    // characters that would end or change a PostScript string if written as they are.
    const std::string typed = "a) b\\c (d\ne";
    output.SetNote("*QnOutProfile", ("EFBBBF" + typed).c_str());
    output.SetNote("*Notes2", "note ) with \\ and\nbreak");
    output.SetNote("*QnAccount", "4711");
    output.SetValue("*QnDuplex", L"Long");
    // Stands in for the driver's procedure, so that "where" finds it and the block runs. The call
    // leaves the name below the value; exch brings the name up to be printed first, then come "=",
    // the value and "|", which marks where the value ends.
    std::string program = "/XJXsetDynamicOption { exch print (=) print print (|\\n) print } def\n";
    for (const std::string& feature : AtSite(output.Sync(), 81))
        program += feature;
    program += "(done\\n) print\n";
    TempFolder folder;
    const std::filesystem::path file = folder.Write("features.ps", program);
    // Error output is merged into the same pipe, so a message from Ghostscript would spoil the
    // comparison below. -dBATCH makes it exit at the end of the file instead of waiting for input.
    const std::string command =
        "gs -dSAFER -dNODISPLAY -dBATCH -dNOPAUSE -q '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char chunk[512];
    // Reads until the pipe is at its end before pclose waits for the program, which could
    // otherwise block on a full pipe.
    for (std::size_t read; (read = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        printed.append(chunk, read);
    EXPECT_EQ(pclose(pipe), 0) << printed;
    // The option must come back byte for byte, line break included, and "done" shows that the
    // program ran past the last block.
    EXPECT_EQ(printed, "*QnOutProfile=\xEF\xBB\xBF" + typed + "|\ndone\n");
}
