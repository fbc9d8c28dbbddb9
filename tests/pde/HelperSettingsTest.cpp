/*
 * Exercises the exchange of print settings between a pane's model and its helper panel, in both
 * directions. A test composes a small PPD from text, builds a pane on it, and changes the host,
 * the data or a control. It then compares either the key and value pairs that GetDefaultSettings
 * sends or the state that SetUpdatedSettings leaves behind. The custom size test reads a fixture
 * PPD instead and joins the same objects by hand. A key with a leading asterisk and the same key
 * without it are different keys here, and several checks rest on that.
 */
#include "PPDXControls.h"
#include "PPDXCustomPageSizeControl.h"
#include "PPDXJobNote.h"
#include "PaneSetUp.h"
#include "PrintSettings.h"
#include "helper/SharedMemoryList.h"
#include "output/QuarnWatermark.h"
#include "panel/PDEData.h"
#include "panel/UI_Panel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// FPMainPane hangs under the page FPMain, and the other three groups hang under FPMainPane. The
// popups of these tests go into FPPaper or QnPPInstallableOptions, so both must stay declared
// here.
constexpr char Groups[] = "*%QuarnPropPage: FPMain/Main: True\n"
                          "*%QuarnGroupName: FPMainPane/Main Pane: True\n"
                          "*%QuarnGroupName: FPPaper/Paper: True\n"
                          "*%QuarnGroupName: QnPPInstallableOptions/Options: True\n"
                          "*%QuarnGroupName: FPQnNotes/Notes: True\n"
                          "*%QuarnParent: FPMainPane/FPMain: True|Scrollpane\n"
                          "*%QuarnParent: FPPaper/FPMainPane: True|Rolldown\n"
                          "*%QuarnParent: FPQnNotes/FPMainPane: True|Rolldown\n"
                          "*%QuarnParent: QnPPInstallableOptions/FPMainPane: True|Rolldown\n";

std::string Popup(const std::string& keyword, const std::string& group,
                  const std::string& flags = "")
{
    // The keyword must start with its asterisk, which is dropped where the PPD needs the bare
    // name: "*QnTray" gives "*DefaultQnTray: A". An empty keyword makes substr throw.
    const std::string name = keyword.substr(1);
    // The choices are A and B with A as the default, so a test shows a change by choosing B. With
    // the flags "Dynamic" the first line becomes "*%QuarnFlags *QnDyn: Dynamic"; without flags it
    // ends after the keyword.
    return "*%QuarnFlags " + keyword + (flags.empty() ? "" : ": " + flags) + "\n*%QuarnGroup " +
           keyword + ": " + group + "/\n*OpenUI " + keyword + "/" + name +
           ": PickOne\n*Default" + name + ": A\n" + keyword + " A/A: \"\"\n" + keyword +
           " B/B: \"\"\n*CloseUI: " + keyword + "\n";
}

// A pane's model and panel over a PPD made of the groups and the body.
struct SettingsPane
{
    // The body runs once the members are built, so data and panel are constructed before the host
    // receives these settings.
    explicit SettingsPane(const std::string& body) : setUp(std::string(TestHeader) + Groups + body)
    {
        setUp.host.SetSettings(PrintSettings());
    }
    // Asks the panel afresh at each call, so two calls can show the effect of a change between
    // them. If a key is sent twice, the later value wins; SentKeys keeps repeats and order.
    std::map<std::wstring, std::wstring> Sent()
    {
        std::map<std::wstring, std::wstring> sent;
        for (const PDEKeyValue& pair : panel.GetDefaultSettings())
            sent[pair.szKey] = pair.szValue;
        return sent;
    }
    std::vector<std::wstring> SentKeys()
    {
        std::vector<std::wstring> keys;
        for (const PDEKeyValue& pair : panel.GetDefaultSettings())
            keys.push_back(pair.szKey);
        return keys;
    }
    // The watermarks get the indexes 0 to count - 1, and their ownership passes to the data with
    // the move.
    void SetWatermarks(std::size_t count)
    {
        std::vector<std::unique_ptr<QuarnWatermark>> watermarks;
        for (std::size_t i = 0; i < count; ++i)
            watermarks.push_back(std::make_unique<QuarnWatermark>("mark"));
        data.SetWatermarks(std::move(watermarks));
    }

    // The order of these members matters: data is built from the model and host in setUp, and
    // panel from data and the folder. Destruction runs the other way, so panel goes first.
    PaneSetUp setUp;
    PDEData data{*setUp.model, "Calder", setUp.host};
    TempFolder arguments;
    UI_Panel panel{data, HelperClock::System(), arguments.Path() / "args"};
};

} // namespace

TEST(HelperSettings, OrientationIsSentOnlyWithoutItsControlAndReverseFormsCount)
{
    struct Case
    {
        int32_t orientation;
        const wchar_t* sent;
    };
    // The reverse forms are sent like the plain ones: 3 goes out as Portrait, as 1 does, and 4 as
    // Landscape, as 2 does.
    const Case cases[] = {{1, L"Portrait"}, {2, L"Landscape"}, {3, L"Portrait"}, {4, L"Landscape"}};
    for (const Case& c : cases) {
        SettingsPane pane(Popup("*QnTray", "FPPaper"));
        pane.setUp.host.SetPageOrientation(c.orientation);
        EXPECT_EQ(pane.Sent()[L"*QnOrientation"], c.sent) << c.orientation;
    }
    // With a popup of that name, its choice A goes out under the key without the asterisk. The key
    // with the asterisk is then absent, which operator[] turns into an empty string.
    SettingsPane withControl(Popup("*QnOrientation", "FPPaper"));
    EXPECT_EQ(withControl.Sent()[L"*QnOrientation"], L"");
    EXPECT_EQ(withControl.Sent()[L"QnOrientation"], L"A");
}

TEST(HelperSettings, NoWatermarkGoesAsZeroAndFalse)
{
    SettingsPane pane(Popup("*QnTray", "FPPaper"));
    // Reading with at() makes a missing pair fail the test, where operator[] would quietly supply
    // an empty value.
    const std::map<std::wstring, std::wstring> sent = pane.Sent();
    EXPECT_EQ(sent.at(L"*Qn_WATERMARK"), L"0");
    EXPECT_EQ(sent.at(L"*Qn_WATERMARK_FIRSTPAGEONLY"), L"False");
    EXPECT_EQ(sent.at(L"*Qn_COPIES"), L"1");
    EXPECT_EQ(sent.at(L"num copies"), L"1");
    EXPECT_EQ(sent.at(L"QnTray"), L"A");
    EXPECT_EQ(sent.at(L"*QnPCMID"), L"-1");
}

TEST(HelperSettings, AReturnedWatermarkOutOfRangeSelectsTheLastSlotOnlyWhenItHoldsOne)
{
    struct Case
    {
        std::size_t watermarks;
        const wchar_t* returned;
        int32_t selected;
    };
    // The returned number counts from one, so 3 selects index 2. With 20 watermarks, 25 falls back
    // to index 19. With 5 there is nothing at index 19, so the selection is -1, as it is for 0.
    const Case cases[] = {{20, L"25", 19}, {5, L"25", -1}, {5, L"0", -1}, {5, L"3", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.watermarks << " " << c.returned);
        SettingsPane pane("");
        pane.SetWatermarks(c.watermarks);
        pane.panel.SetUpdatedSettings({{L"Qn_WATERMARK", c.returned}});
        EXPECT_EQ(pane.data.SelectedWatermarkIndex(), c.selected);
    }
}

TEST(HelperSettings, ReturnedRulesAreNotExclusive)
{
    // The popup shares its name with the number of copies, so one returned key can concern both: B
    // is a choice of the popup, while 7 is not and still has to reach Copies().
    SettingsPane pane(Popup("*Qn_COPIES", "FPPaper"));
    pane.panel.SetUpdatedSettings({{L"Qn_COPIES", L"B"}});
    EXPECT_EQ(pane.setUp.model->GetControls()
                  ->Find("*Qn_COPIES", nullptr, true)
                  ->CopyCurrentControlValueString()
                  .ToUtf8(),
              "B");
    pane.panel.SetUpdatedSettings({{L"Qn_COPIES", L"7"}});
    EXPECT_EQ(pane.data.Copies(), 7);
}

TEST(HelperSettings, ReturnedPairsPastTheModelsRoomAreDropped)
{
    SettingsPane pane("");
    std::vector<PDEKeyValue> returned;
    // Of these 300 pairs 255 are held, so 45 find no room.
    for (int i = 0; i < 300; ++i)
        returned.push_back({L"RangeProp" + std::to_wstring(i), L"1"});
    for (int i = 0; i < 6; ++i)
        returned.push_back({L"QnPCName", L"paper" + std::to_wstring(i)});
    pane.panel.SetUpdatedSettings(returned);
    EXPECT_EQ(pane.data.MixedMedia().size(), 255u);
    // Index 3 must still hold the fourth name, which shows that the names returned after it did
    // not overwrite it.
    EXPECT_EQ(pane.data.PaperCatalog()[3].szValue, L"paper3");
}

TEST(HelperSettings, InstallableOptionsAreListedByTheirPairIndex)
{
    SettingsPane pane(Popup("*QnA", "FPPaper") + Popup("*QnB", "FPPaper") + Popup("*QnC", "FPPaper") +
                      Popup("*QnInst1", "QnPPInstallableOptions") + Popup("*QnD", "FPPaper") +
                      Popup("*QnE", "FPPaper") + Popup("*QnF", "FPPaper") +
                      Popup("*QnInst2", "QnPPInstallableOptions"));
    // Pairs follow the order of the popups in the PPD: QnA, QnB and QnC take 0 to 2, QnInst1 takes
    // 3, QnD to QnF take 4 to 6, and QnInst2 takes 7. The size is asserted first because keys[7]
    // would otherwise read past the end.
    const std::vector<std::wstring> keys = pane.SentKeys();
    ASSERT_GE(keys.size(), 8u);
    EXPECT_EQ(keys[3], L"QnInst1");
    EXPECT_EQ(keys[7], L"QnInst2");
    EXPECT_EQ(pane.panel.Helper()->Block().Field(SharedBlock::InstallableOffset, 64), "3,7,");
}

TEST(HelperSettings, DynamicPopupsAtTheirDefaultStayHomeInTwoWayMode)
{
    SettingsPane pane(Popup("*QnDyn", "FPPaper", "Dynamic"));
    EXPECT_EQ(pane.Sent().count(L"QnDyn"), 1u);
    // From here on the default A is held back, though it was sent before; choosing B below brings
    // the pair back.
    pane.data.SetConcordPrinterAddress("printer.example", /*bidiEnabled=*/true);
    EXPECT_EQ(pane.Sent().count(L"QnDyn"), 0u);
    pane.setUp.model->GetControls()->Find("*QnDyn", nullptr, true)->SetCurrentControlWithCFString(
        CFString(L"B"));
    EXPECT_EQ(pane.Sent().count(L"QnDyn"), 1u);
}

TEST(HelperSettings, AReturnedTintwellKeywordBecomesAJobNoteInTwoWayMode)
{
    SettingsPane pane("");
    pane.data.SetConcordPrinterAddress("printer.example", /*bidiEnabled=*/true);
    // The PPD declares no such note, so the returned pair itself has to create it. Its text is
    // kept as UTF-8, where U+00E9 takes the two bytes C3 A9, and goes back out unchanged.
    pane.panel.SetUpdatedSettings({{L"QnOutProfile", L"sRGB \u00E9"}});
    PPDXJobNote* note = pane.setUp.model->GetControls()->FindJobNote("*QnOutProfile", true);
    ASSERT_NE(note, nullptr);
    EXPECT_STREQ(note->GetNotes(), "sRGB \xC3\xA9");
    EXPECT_EQ(pane.Sent()[L"QnOutProfile"], L"sRGB \u00E9");
}

TEST(HelperSettings, CustomSizeKeysIncludeTheCustomPrintSizeThoughItHasNoGroup)
{
    struct Case
    {
        const char* paperName;
        const wchar_t* printSize;
        const wchar_t* sentPageSize;
        const wchar_t* sentPrintSize;
        const char* sentCustomPrintSize; // "kept", "control" or the literal value
    };
    const Case cases[] = {
        {"A4", L"SameAsPageSize", L"A4", L"SameAsPageSize", "False"},
        {"Poster", L"CustomPrintSize", L"Custom", L"CustomPrintSize", "control"},
        {"Poster", L"SameAsPageSize", L"Custom", L"CustomPageSize", "kept"},
        {"Poster", L"A4", L"Custom", L"A4", "False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paperName << " " << CFString(c.printSize).ToUtf8());
        PaneSetUp setUp(PaneSetUp::ReadFixture("postscript-output.ppd"));
        setUp.host.SetSettings(PrintSettings());
        setUp.host.Settings()->SetValue("com.apple.print.subTicket.paper_info_ticket",
                                        PaperInfo(c.paperName, {0, 0, 792, 612}));
        PDEData data(*setUp.model, "Calder", setUp.host);
        TempFolder arguments;
        UI_Panel panel(data, HelperClock::System(), arguments.Path() / "args");
        PPDXControls& controls = *setUp.model->GetControls();
        // The width sets the control's value apart from the one the panel keeps. Were they equal,
        // the cases "kept" and "control" could not be told apart, which the last check of the loop
        // guards against.
        controls.FindCustomPageSize("*CustomPrintSize", true)->SetWidth(100);
        controls.Find("*QnPrintSize", nullptr, true)->SetCurrentControlWithCFString(
            CFString(c.printSize));

        // A multimap keeps repeated keys, so the lookup below can tell a key sent once from one
        // sent twice.
        std::multimap<std::wstring, std::wstring> sent;
        for (const PDEKeyValue& pair : panel.GetDefaultSettings())
            sent.emplace(pair.szKey, pair.szValue);
        const std::wstring kept = CFString::FromUtf8(panel.CustomSizeValue()).Text();
        const std::wstring control = controls.FindCustomPageSize("*CustomPrintSize", true)
                                         ->CopyCurrentControlValueString()
                                         .Text();
        auto value = [&sent](const wchar_t* key) {
            return sent.count(key) == 1 ? sent.find(key)->second : std::wstring(L"<not once>");
        };
        EXPECT_EQ(value(L"PageSize"), c.sentPageSize);
        // For A4 the key must not be sent, and the lookup then gives the same "<not once>" marker
        // that is expected here.
        EXPECT_EQ(value(L"CustomPageSize"), data.IsCustomPageSize() ? kept : L"<not once>");
        EXPECT_EQ(value(L"QnPrintSize"), c.sentPrintSize);
        const std::string expected = c.sentCustomPrintSize;
        EXPECT_EQ(value(L"CustomPrintSize"),
                  expected == "kept"      ? kept
                  : expected == "control" ? control
                                          : CFString::FromUtf8(expected).Text());
        EXPECT_NE(kept, control);
    }
}
