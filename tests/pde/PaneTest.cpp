#include "PaneFixture.h"

#include "FileContents.h"
#include "PPDXControl.h"
#include "PPDXControls.h"
#include "QuarnPPD.h"
#include "helper/HelperApplication.h"
#include "helper/SharedMemoryList.h"
#include "panel/UI_Panel.h"

#include <sys/shm.h>

#include <gtest/gtest.h>

#include <thread>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The keyword must name a control of the printer's PPD exactly, since the control found is used at
// once.
std::string ValueOf(CalderFeaturesPDE& pane, const char* keyword)
{
    return pane.PPD()
        .GetControls()
        ->Find(keyword, nullptr, /*exact=*/true)
        ->CopyCurrentControlValueString()
        .ToUtf8();
}

// Changes the pane's model; the tests then call saveValuesAndReturnError to bring the value to the
// host's settings. The same precondition on the keyword holds as for ValueOf.
void SetValue(CalderFeaturesPDE& pane, const char* keyword, const char* value)
{
    pane.PPD().GetControls()->Find(keyword, nullptr, /*exact=*/true)->SetCurrentControlWithCFString(
        CFString::FromUtf8(value));
}

// Asks the system for the segment's status, which fails for an id that is gone. On Linux a segment
// marked for removal still answers until the last process detaches, so false means that no process
// holds it any more.
bool SegmentExists(int id)
{
    shmid_ds status{};
    return shmctl(id, IPC_STAT, &status) == 0;
}

} // namespace

TEST(PaneCreation, AnotherTypeGivesAnEmptyArrayNeverNull)
{
    PanePrinter printer;
    PDEPaneArray* panes =
        CalderFeaturesPDEPlugInBAE5FD6990C34427AA6330D99DEC2982_PDEPanelsForType("Other", &printer.host);
    // An unknown type and a refused printer are told apart: the first gives an array with no
    // panes, which the caller still releases, the second gives null.
    ASSERT_NE(panes, nullptr);
    EXPECT_EQ(panes->count, 0);
    PDEPaneArrayRelease(panes);
    EXPECT_TRUE(CalderFeaturesPDEPlugInBAE5FD6990C34427AA6330D99DEC2982_initWithBundle());
}

TEST(PaneCreation, PrintersNotOfTheExtensionGetNoPane)
{
    struct Case
    {
        const char* what;
        std::string ppd;
        bool hidePrinterList;
    };
    const std::string sample = PanePrinter::SamplePPD();
    // Each case breaks one condition and leaves the rest of the sample as it is, so a null result
    // can be traced to that condition.
    const Case cases[] = {
        {"unlisted file name", ReplacedLine(sample, "*PCFileName", "*PCFileName: \"QNOTHER.PPD\""),
         false},
        {"no *%QnVersion", ReplacedLine(sample, "*%QnVersion", "*% no version"), false},
        {"no PrinterList.plist", sample, true},
    };
    const std::filesystem::path list = PaneTestBundle::Get().Contents() / "PrinterList.plist";
    const std::filesystem::path hidden = list.string() + ".hidden";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanePrinter printer(c.ppd);
        if (c.hidePrinterList)
            std::filesystem::rename(list, hidden);
        // This has to be an EXPECT: an ASSERT would leave the test at once, with the list still
        // renamed in the bundle that later tests share.
        EXPECT_EQ(CalderFeaturesPDEPlugInBAE5FD6990C34427AA6330D99DEC2982_PDEPanelsForType(
                      CalderFeaturesPDE::PaneType, &printer.host),
                  nullptr);
        if (c.hidePrinterList)
            std::filesystem::rename(hidden, list);
    }
    // With the list back in place the unchanged sample gets its pane, so the refusals above come
    // from the changes.
    PanePrinter listed;
    EXPECT_NE(MakePane(listed.host), nullptr);
}

TEST(PaneCreation, RestoresAndWritesTheOutputBeforeEverBeingShown)
{
    PanePrinter printer;
    PaneHandle pane = MakePane(printer.host);
    ASSERT_NE(pane, nullptr);
    const PrintSettings& settings = *printer.host.Settings();
    // The setting holds the path of a file, not the data itself; the file must exist as soon as
    // the pane is made.
    const std::optional<std::string> file = settings.String(PanePrinter::InjectionKey());
    ASSERT_TRUE(file);
    EXPECT_TRUE(std::filesystem::exists(*file));
    EXPECT_NE(FileContents(*file).find("<data>"), std::string::npos);
    EXPECT_EQ(settings.String("*QnDuplex"), "None");
    EXPECT_EQ(settings.String("*PageSize"), "A4");
}

TEST(PaneCalls, AnswerTheFixedAndCachedTexts)
{
    PanePrinter printer;
    PaneHandle pane = MakePane(printer.host);
    ASSERT_NE(pane, nullptr);
    const char* name = CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_panelName(pane.get());
    EXPECT_STREQ(name, "Calder Features");
    // Compares the pointers, not the texts: a second call must hand out the same cached string.
    EXPECT_EQ(CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_panelName(pane.get()), name);
    EXPECT_STREQ(CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_panelKind(pane.get()),
                 "com.quarn.print.pde.BAE5FD69-90C3-4427-AA63-30D99DEC2982.PInf");
    EXPECT_EQ(CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_summaryInfo(pane.get()), nullptr);
    EXPECT_TRUE(CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_shouldHide(pane.get()));
    PDEStringArray* keys =
        CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_supportedPPDOptionKeys(pane.get());
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->count, 3);
    EXPECT_STREQ(keys->items[0], "*PageSize");
    PDEStringArrayRelease(keys);
    EXPECT_EQ(CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_panelView(pane.get(), nullptr),
              nullptr);
}

// Calls that return a pointer give null and the save gives false; willShow and dealloc must simply
// return.
TEST(PaneCalls, NullPanesGiveNullResults)
{
    EXPECT_EQ(CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_panelName(nullptr), nullptr);
    EXPECT_FALSE(CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_saveValuesAndReturnError(nullptr));
    EXPECT_EQ(CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_supportedPPDOptionKeys(nullptr),
              nullptr);
    EXPECT_EQ(CalderFeaturesPDEPlugInBAE5FD6990C34427AA6330D99DEC2982_PDEPanelsForType(
                  CalderFeaturesPDE::PaneType, nullptr),
              nullptr);
    CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_willShow(nullptr);
    CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_dealloc(nullptr);
}

TEST(PaneRestore, SettingsNeverSavedByThePaneResetEveryControlToItsDefault)
{
    PanePrinter printer;
    // Set before the pane is made, without the data a pane saves beside it. The value is therefore
    // not taken over: the control goes to "None", and that is written back over "DuplexTumble".
    printer.host.Settings()->SetString("*QnDuplex", "DuplexTumble");
    PaneHandle pane = MakePane(printer.host);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(ValueOf(*pane, "*QnDuplex"), "None");
    EXPECT_EQ(printer.host.Settings()->String("*QnDuplex"), "None");
}

TEST(PaneRestore, SavedSettingsComeBackInTheNextPane)
{
    PanePrinter printer;
    {
        // The first pane is released at the end of this block, so the second can get the values
        // only from what outlives a pane, such as the host's settings.
        PaneHandle first = MakePane(printer.host);
        ASSERT_NE(first, nullptr);
        SetValue(*first, "*QnDuplex", "DuplexNoTumble");
        SetValue(*first, "*PageSize", "A3");
        EXPECT_TRUE(
            CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_saveValuesAndReturnError(first.get()));
    }
    EXPECT_EQ(printer.host.Settings()->String("*QnDuplex"), "DuplexNoTumble");
    PaneHandle second = MakePane(printer.host);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ValueOf(*second, "*QnDuplex"), "DuplexNoTumble");
    EXPECT_EQ(ValueOf(*second, "*PageSize"), "A3");
    // Restoring a second time must change nothing.
    EXPECT_TRUE(
        CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_restoreValuesAndReturnError(second.get()));
    EXPECT_EQ(ValueOf(*second, "*QnDuplex"), "DuplexNoTumble");
}

TEST(PaneMakeAndModel, LongNamesAreCutAtTheLastBlankWithinThirtyEightCharacters)
{
    struct Case
    {
        std::string name;
        std::string shown;
    };
    // In the 39-character name the first 38 end inside the last word, so the cut falls at the
    // blank before it and leaves 31 characters. In the 45-character name they end inside "Press",
    // which leaves 34.
    const Case cases[] = {
        // 38 characters: whole.
        {"Quarn Calder 9000 Color Printer Series", "Quarn Calder 9000 Color Printer Series"},
        // 39: cut at the last blank among the first 38.
        {"Quarn Calder 9000 Color Printer Seriess", "Quarn Calder 9000 Color Printer"},
        // 45.
        {"Quarn Calder 9000 Color Production Press PS 3", "Quarn Calder 9000 Color Production"},
        // No blank within the first 38: cut at 38.
        {"QuarnCalder9000ColorProductionPressPS3Plus", "QuarnCalder9000ColorProductionPressPS3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanePrinter printer;
        printer.host.SetPrinterMakeAndModel(c.name);
        PaneHandle pane = MakePane(printer.host);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->printerNameText(), c.shown);
    }
    // Keeps the lengths stated in the table honest if the names are edited.
    EXPECT_EQ(std::string("Quarn Calder 9000 Color Printer Series").size(), 38u);
    EXPECT_EQ(std::string("Quarn Calder 9000 Color Production Press PS 3").size(), 45u);
}

TEST(PaneHelp, OpensTheBooksStartPageThroughTheHost)
{
    // The bundle is fixed for the process, with or without its help book, so one of the two help
    // tests is skipped in each run.
    if (std::getenv("DECK_PANE_BUNDLE_WITHOUT_HELP") != nullptr)
        GTEST_SKIP() << "the bundle of this run has no help book";
    PanePrinter printer;
    PaneHandle pane = MakePane(printer.host);
    ASSERT_NE(pane, nullptr);
    // False means that the pane has opened its book and the host has nothing to show. When the
    // host cannot open the book, the answer turns to true and the host shows its own help.
    EXPECT_FALSE(CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_shouldShowHelp(pane.get()));
    ASSERT_EQ(printer.host.HelpBooksShown().size(), 1u);
    EXPECT_EQ(printer.host.HelpBooksShown()[0],
              (PaneTestBundle::Get().Contents() / "Resources/CalderHelp/index.html").string());
    printer.host.SetHelpBookOpens(false);
    EXPECT_TRUE(CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_shouldShowHelp(pane.get()));
}

TEST(PaneHelpWithoutBook, LetsTheHostShowItsOwnHelp)
{
    if (std::getenv("DECK_PANE_BUNDLE_WITHOUT_HELP") == nullptr)
        GTEST_SKIP() << "runs as pde_pane_without_help";
    PanePrinter printer;
    PaneHandle pane = MakePane(printer.host);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_shouldShowHelp(pane.get()));
    EXPECT_TRUE(printer.host.HelpBooksShown().empty());
}

TEST(PaneRelease, TellsTheHelperToUnloadAndLeavesNoSegment)
{
    HelperExtension helperExtension;
    PanePrinter printer(helperExtension.PPDText());
    PaneHandle pane = MakePane(printer.host);
    ASSERT_NE(pane, nullptr);
    HelperApplication* helper = pane->GetUI_PanelPtr().Helper();
    ASSERT_NE(helper, nullptr);
    HelperStart start = helper->CheckRemote();
    // The helper starts in its own time, so it is polled until the state is no longer Starting;
    // the check below then accepts Ready alone.
    for (; start == HelperStart::Starting; start = helper->CheckRemote())
        std::this_thread::yield();
    ASSERT_EQ(start, HelperStart::Ready);
    // The id is copied now because the helper and its block are out of reach once the pane is
    // released.
    const int blockId = helper->Block().Id();
    ASSERT_TRUE(SegmentExists(blockId));
    pane.reset();
    EXPECT_FALSE(SegmentExists(blockId));
    // Read as soon as the release returns, so the helper must have logged the unload message by
    // then.
    const std::string text = helperExtension.Log();
    EXPECT_NE(text.find("message jpUnload"), std::string::npos) << text;
}

TEST(PaneIndependence, TwoPanesInOneProcessKeepTheirOwnModels)
{
    PanePrinter left;
    // Both printers point XDG_CONFIG_HOME and XDG_RUNTIME_DIR at their own folders. This one is
    // built last, so its folders are in force when both panes are made, and the models must stay
    // apart all the same.
    PanePrinter right;
    right.host.SetPrinterMakeAndModel("Quarn Calder 7000");
    PaneHandle first = MakePane(left.host);
    PaneHandle second = MakePane(right.host);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    SetValue(*first, "*QnDuplex", "DuplexTumble");
    CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_saveValuesAndReturnError(first.get());
    EXPECT_EQ(ValueOf(*second, "*QnDuplex"), "None");
    EXPECT_EQ(right.host.Settings()->String("*QnDuplex"), "None");
    EXPECT_EQ(second->printerNameText(), "Quarn Calder 7000");
    // Releasing one pane must leave the other usable: the second still changes and saves a value,
    // and the first printer's settings keep what was saved.
    first.reset();
    SetValue(*second, "*QnSort", "Sort");
    EXPECT_TRUE(
        CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_saveValuesAndReturnError(second.get()));
    EXPECT_EQ(right.host.Settings()->String("*QnSort"), "Sort");
    EXPECT_EQ(left.host.Settings()->String("*QnDuplex"), "DuplexTumble");
}
