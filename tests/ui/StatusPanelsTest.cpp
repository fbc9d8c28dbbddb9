// The printer status and about panels of the driver window: trays and toners from the host's
// slots 20 and 21, redrawn on "&Update"; the about page with and without a named server, its
// logo, file name, server facts (slot 26), link and picture.
#include "JobWindow.h"

#include "CNNotebook.h"
#include "FileContents.h"
#include "JPAboutControls.h"
#include "JPAboutPanel.h"
#include "JPGroupPanelHeader.h"
#include "JPHyperTextCtrl.h"
#include "JPPrinterControls.h"
#include "JPPrinterPanel.h"
#include "PrinterLevels.h"
#include "Screenshot.h"

#include <wx/dcclient.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using Tray = FakeHost::Scenario::Tray;
using Toner = FakeHost::Scenario::Toner;

// Builds the driver window against a scripted host and reads the result back from the finished
// controls: labels by grid cell, pictures by the colour of single pixels. Open puts trays, toners
// and server facts into the host's scenario before Build makes the window, and FindPanel then
// fetches the page under test from the window's group container. Tests of the update change the
// host's lists afterwards and click the panel's button, so the first reading and the repeated one
// are both covered. Tests that open several windows in a loop call TearDown between them.
constexpr int DriverWindow = 3;

// The sheets of a tray picture: the rows of its column 20 drawn in black from row 12 down, where
// each sheet shows its lower edge.
int SheetsDrawn(const wxBitmap& picture)
{
    const wxImage image = picture.ConvertToImage();
    int rows = 0;
    for (int y = 12; y < image.GetHeight(); ++y) {
        if (image.GetRed(20, y) == 0 && image.GetGreen(20, y) == 0 && image.GetBlue(20, y) == 0)
            ++rows;
    }
    return rows;
}

// The first row of a cartridge picture's fill in the colour; -1 when it has none.
int FillTop(const wxBitmap& picture, const wxColour& colour)
{
    // The probe runs down pixel column 8 through rows 24 to 77, so a smaller result means a fuller
    // cartridge. A level of 100 of 100 starts at row 24, and 5 of 100 starts at row 75, which
    // leaves rows 75 to 77 filled.
    const wxImage image = picture.ConvertToImage();
    for (int y = 24; y < 78; ++y) {
        if (wxColour(image.GetRed(8, y), image.GetGreen(8, y), image.GetBlue(8, y)) == colour)
            return y;
    }
    return -1;
}

wxWindow* Cell(wxFlexGridSizer* grid, int cell)
{
    // The index has to be within the grid, because the item is used without a check. The tests
    // therefore assert the grid's item count before they read its cells.
    return grid->GetItem(static_cast<std::size_t>(cell))->GetWindow();
}

wxString Text(wxFlexGridSizer* grid, int cell)
{
    auto* label = dynamic_cast<wxStaticText*>(Cell(grid, cell));
    // A cell that holds something other than a static text gives this marker, so a wrong layout
    // shows up as a readable mismatch instead of a crash.
    return label != nullptr ? label->GetLabel() : wxString("<no label>");
}

wxBitmap Picture(wxFlexGridSizer* grid, int cell)
{
    auto* picture = dynamic_cast<wxStaticBitmap*>(Cell(grid, cell));
    return picture != nullptr ? picture->GetBitmap() : wxBitmap();
}

template <typename Panel> Panel* FindPanel(JPFrame& frame)
{
    // The first panel of the wanted type wins, and null means the window has no such page. One
    // test relies on that null to show that the printer page is absent.
    for (JPGroupPanelBase* panel : frame.GetGroupContainer()->GetGroupPanels()) {
        if (auto* found = dynamic_cast<Panel*>(panel))
            return found;
    }
    return nullptr;
}

// Shows the panel as the current page of the window's notebook.
void ShowPanel(JPFrame& frame, JPGroupPanelBase& panel)
{
    const std::vector<JPGroupPanelBase*>& panels = frame.GetGroupContainer()->GetGroupPanels();
    // The panel's position among the group panels is used as the notebook's page number, so both
    // have to be in the same order and the panel has to belong to this frame.
    const auto at = std::find(panels.begin(), panels.end(), &panel) - panels.begin();
    frame.GetNotebook()->SetSelection(static_cast<std::size_t>(at));
    PumpEvents();
}

class StatusPanels : public JobWindowTest
{
protected:
    // The defaults describe a window with the plain fixture device, no server facts and a server
    // called "srv". The lambda moves from the parameters by reference, so it has to run before
    // this method returns.
    JPFrame& Open(std::vector<Tray> trays, std::vector<Toner> toners,
                  const std::wstring& device = UIFixture("job-window.ppd"),
                  const std::map<int32_t, std::wstring>& facts = {},
                  const std::wstring& serverName = L"srv")
    {
        Begin({{L"101", L"Annual report", {}}}, L"Driver", device,
              [&](FakeHost::Scenario& scenario) {
                  scenario.trays = std::move(trays);
                  scenario.toners = std::move(toners);
                  scenario.serverInfo = facts;
                  const std::wstring named = L"server=\"srv\"";
                  // The scenario's server data has to contain server="srv" literally: if find came
                  // back with npos, replace would throw. The new name goes in as it stands, so a
                  // caller whose name has quotes must pass them already escaped as &quot;.
                  scenario.serverData.replace(scenario.serverData.find(named), named.size(),
                                              L"server=\"" + serverName + L"\"");
              });
        return Build(DriverWindow);
    }

    // A copy of job-window.ppd in the artifacts folder with the manufacturer given and,
    // unless asked, without its PC file name.
    static std::wstring DeviceOf(const std::string& manufacturer, bool withFileName)
    {
        std::ifstream in(wxString(UIFixture("job-window.ppd")).utf8_string());
        const std::string path = ArtifactsDir() + "/about-" + manufacturer + ".ppd";
        std::ofstream out(path);
        for (std::string line; std::getline(in, line);) {
            // A match at position 0 means the line begins with the keyword. The manufacturer line
            // is rewritten in place, the file name line is dropped on request, and the other lines
            // are copied unchanged.
            if (line.rfind("*Manufacturer:", 0) == 0)
                line = "*Manufacturer: \"" + manufacturer + "\"";
            else if (line.rfind("*PCFileName:", 0) == 0 && !withFileName)
                continue;
            out << line << "\n";
        }
        // Both streams close when the function returns, so the copy is completely written before
        // the caller opens a window on it.
        return wxString::FromUTF8(path).ToStdWstring();
    }

    static void ClickUpdate(JPPrinterPanel& panel)
    {
        for (wxWindow* child : panel.GetHeader()->GetChildren()) {
            // GetLabelText strips the mnemonic, so the button labelled "&Update" compares equal to
            // "Update". Events are pumped after the click so that the panel has handled it before
            // the caller looks at the cells.
            if (auto* button = dynamic_cast<wxButton*>(child);
                button && button->GetLabelText() == "Update") {
                ClickButton(*panel.GetHeader(), button->GetId());
                PumpEvents();
                return;
            }
        }
        ADD_FAILURE() << "no \"&Update\" button";
    }
};

TEST_F(StatusPanels, TraysAndTonersShowTheirLevelsAndFollowAnUpdate)
{
    // Each tray stands for one way of showing a level: an ordinary percentage, the negative value
    // -2 shown as "Unknown", an empty tray that still counts as ready, an empty one that does not,
    // a nearly full one, and one whose capacity of 0 allows no percentage and leaves the text
    // blank.
    JPFrame& frame =
        Open({{L"Tray 1", L"A4", 25, 100, false},
              {L"Tray 2", L"Letter", -2, 100, false},
              {L"Bypass", L"Plain", 0, 100, true},
              {L"Tray 4", L"A3", 0, 100, false},
              {L"Tray 5", L"A5", 76, 100, false},
              {L"Tray 6", L"Tabloid", 40, 0, false}},
             {{L"toner6", 100, 100}, {L"toner7", 30, 0}, {L"toner8", 1, 100}, {L"toner9", 0, 100}});
    JPPrinterPanel* panel = FindPanel<JPPrinterPanel>(frame);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetShowOverview());
    auto& controls = dynamic_cast<JPPrinterControls&>(*panel->GetControlContainer());
    wxFlexGridSizer* trays = controls.GetTrayGrid();
    // Six trays take four cells each: name, paper, picture and level. Tray i therefore starts at
    // cell 4 * i, and its level is cell 4 * i + 3, for example 15 for the fourth tray.
    ASSERT_EQ(trays->GetItemCount(), 24u);

    const struct
    {
        const char* name;
        const char* paper;
        const char* level;
        int sheets;
        bool red;
    } expected[] = {
        {"Tray 1, ", "A4", "25%", 2, false},      {"Tray 2, ", "Letter", "Unknown", 0, false},
        {"Bypass, ", "Plain", "Ready", 3, false}, {"Tray 4, ", "A3", "0%", 0, true},
        {"Tray 5, ", "A5", "76%", 4, false},      {"Tray 6, ", "Tabloid", "", 2, false}};
    for (int i = 0; i < 6; ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(Text(trays, 4 * i), e.name);
        EXPECT_EQ(Text(trays, 4 * i + 1), e.paper) << e.name;
        EXPECT_EQ(Text(trays, 4 * i + 3), e.level) << e.name;
        EXPECT_EQ(SheetsDrawn(Picture(trays, 4 * i + 2)), e.sheets) << e.name;
        EXPECT_EQ(Cell(trays, 4 * i + 3)->GetForegroundColour() == *wxRED, e.red) << e.name;
    }

    EXPECT_EQ(controls.GetTonerCount(), 3) << "the toner not available has no column";
    wxFlexGridSizer* toners = controls.GetTonerGrid();
    // Three columns give six cells, with the three pictures first and their labels after them, so
    // cell 3 is the label that belongs to the picture in cell 0.
    ASSERT_EQ(toners->GetItemCount(), 6u);
    EXPECT_EQ(FillTop(Picture(toners, 0), wxColour(0, 255, 255)), 24);
    EXPECT_EQ(FillTop(Picture(toners, 1), wxColour(255, 255, 0)), 77) << "yellow keeps column 1";
    EXPECT_EQ(FillTop(Picture(toners, 2), *wxBLACK), -1);
    EXPECT_TRUE(Text(toners, 3).StartsWith("100%"));
    ShowPanel(frame, *panel);
    EXPECT_TRUE(SaveScreenshot(frame, "printer-status-panel"));

    // This changes what the host will answer next, not what the panel shows. The grid pointers
    // taken earlier are used again after the click, so the update has to rewrite the existing
    // cells rather than build new grids.
    Host().SetTraysAndToners({{L"Tray 1", L"A4", 25, 100, false},
                              {L"Tray 2", L"Letter", 10, 100, false},
                              {L"Bypass", L"Plain", 0, 100, false},
                              {L"Tray 4", L"A3", 50, 100, false}},
                             {{L"toner6", 5, 100}, {L"toner7", 80, 0}, {L"toner8", 60, 100}});
    ClickUpdate(*panel);
    EXPECT_EQ(Text(trays, 7), "10%");
    EXPECT_EQ(Text(trays, 11), "0%");
    // The bypass tray had level 0 before as well, but its ready flag made it read "Ready". With
    // the flag gone, the same level becomes a red "0%".
    EXPECT_TRUE(Cell(trays, 11)->GetForegroundColour() == *wxRED) << "empty and no longer ready";
    EXPECT_EQ(Text(trays, 15), "50%");
    // The fourth tray was red at 0%, so this catches an update that sets the warning colour but
    // does not take it back.
    EXPECT_FALSE(Cell(trays, 15)->GetForegroundColour() == *wxRED) << "a refilled tray";
    EXPECT_EQ(SheetsDrawn(Picture(trays, 14)), 3);
    EXPECT_EQ(Text(trays, 19), "76%") << "a tray the server no longer lists keeps its row";

    EXPECT_EQ(FillTop(Picture(toners, 0), wxColour(0, 255, 255)), 75);
    EXPECT_EQ(FillTop(Picture(toners, 1), wxColour(255, 255, 0)), 45)
        << "the later toner keeps its column";
    EXPECT_EQ(FillTop(Picture(toners, 2), *wxBLACK), -1) << "not listed: left as it was";
    const wxString padded = Text(toners, 3);
    EXPECT_TRUE(padded.StartsWith("5%")) << padded;
    // Text width depends on the font, so the measuring context gets the label's own. The three
    // checks together say that the label holds as many blanks as fit: wider than "5%", no wider
    // than "100%", and too wide with one blank more.
    wxClientDC dc(Cell(toners, 3));
    dc.SetFont(Cell(toners, 3)->GetFont());
    EXPECT_GT(dc.GetTextExtent(padded).x, dc.GetTextExtent("5%").x) << "padded with blanks";
    EXPECT_LE(dc.GetTextExtent(padded).x, dc.GetTextExtent("100%").x);
    EXPECT_GT(dc.GetTextExtent(padded + " ").x, dc.GetTextExtent("100%").x);
    EXPECT_TRUE(SaveScreenshot(frame, "printer-status-panel-updated"));
}

// Empty lists from the host stand for the failed read. Each grid then consists of a single "n/a"
// cell, and an update has no tray or toner cells to fill, even when the host has real levels by
// then.
TEST_F(StatusPanels, AFailedReadShowsNotAvailableAndAnUpdateKeepsIt)
{
    JPFrame& frame = Open({}, {});
    JPPrinterPanel* panel = FindPanel<JPPrinterPanel>(frame);
    ASSERT_NE(panel, nullptr);
    auto& controls = dynamic_cast<JPPrinterControls&>(*panel->GetControlContainer());
    ASSERT_EQ(controls.GetTrayGrid()->GetItemCount(), 1u);
    ASSERT_EQ(controls.GetTonerGrid()->GetItemCount(), 1u);
    EXPECT_EQ(Text(controls.GetTrayGrid(), 0), "n/a");
    EXPECT_EQ(Text(controls.GetTonerGrid(), 0), "n/a");
    Host().SetTraysAndToners({{L"Tray 1", L"A4", 25, 100, false}}, {{L"toner6", 100, 100}});
    ClickUpdate(*panel);
    EXPECT_EQ(Text(controls.GetTrayGrid(), 0), "n/a") << "no cells are added";
    EXPECT_EQ(controls.GetTonerGrid()->GetItemCount(), 1u);
}

TEST_F(StatusPanels, AboutPageWithANamedServerShowsItsFactsAndTheLinkOpensItsPage)
{
    // This is the name after decoding, which the link has to carry. The scenario gets the same
    // name with &quot; for its quotes, because it is placed inside a quoted attribute.
    const std::wstring name = L"print \"hall\"; b 2";
    JPFrame& frame = Open({}, {}, UIFixture("job-window.ppd"),
                          {{0, L"Calder One"},
                           {1, L"7.2"},
                           {5, L"10737418240"},
                           {6, L"1073741824"},
                           {7, L"536870912"},
                           {11, L"Calder"},
                           {12, L"Linux"},
                           {13, L"YES"},
                           {14, L"no"},
                           {16, L"1"}},
                          L"print &quot;hall&quot;; b 2");
    JPAboutPanel* panel = FindPanel<JPAboutPanel>(frame);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetShowOverview());
    auto& controls = dynamic_cast<JPAboutControls&>(*panel->GetControlContainer());
    std::vector<wxString> texts;
    JPHyperTextCtrl* link = nullptr;
    // Children come in the order they were created, so the collected texts also check the order of
    // the rows. The link is kept out of them and compared on its own, while the bold check below
    // covers it too if it is a static text.
    for (wxWindow* child : controls.GetChildren()) {
        if (auto* found = dynamic_cast<JPHyperTextCtrl*>(child))
            link = found;
        else if (auto* label = dynamic_cast<wxStaticText*>(child))
            texts.push_back(label->GetLabel());
        if (auto* label = dynamic_cast<wxStaticText*>(child)) {
            const bool serverRow =
                label->GetLabel() == "Server" || label->GetLabel() == "Calder One";
            EXPECT_EQ(label->GetFont().GetWeight() == wxFONTWEIGHT_BOLD, serverRow)
                << label->GetLabel();
        }
    }
    // The disk figures are divided by 1048576: 1073741824 gives 1024, while 10737418240 shows as
    // 2047, which is what 2147483647, the largest signed 32-bit number, gives. Memory is divided
    // by 1024, so 536870912 becomes 524288. "YES" is accepted in capitals, but "1" does not count
    // as yes.
    const std::vector<wxString> expected = {
        "Version: 1.1.0.132",
        "Files: JOBWIN.PPD",
        "Server",
        "Calder One",
        "Server Version",
        "7.2",
        "Product Family",
        "Calder",
        "Server OS",
        "Linux",
        "PCL Support",
        "Yes",
        "PS Support",
        "No",
        "Tintwell",
        "No",
        "Disk Space",
        "2047 / 1024 GB",
        "Memory",
        "524288 MB",
        "Check Calder Status, Download or upgrade useful tools."};
    EXPECT_EQ(texts, expected);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetLabel(), "Click here to access Calder Utilities");
    EXPECT_TRUE(link->GetFont().GetUnderlined());
    EXPECT_FALSE(controls.GetPicture()->GetBitmap().IsOk()) << "no about.png in the library";
    ShowPanel(frame, *panel);
    EXPECT_TRUE(SaveScreenshot(frame, "about-panel"));

    // The link's address reaches the opener as one argument, as it is.
    const std::string folder = ArtifactsDir();
    const std::string script = folder + "/record-link.sh";
    const std::string record = folder + "/link-arguments.txt";
    // A record left by an earlier run would end the wait below at once and be compared in place of
    // the new one.
    std::remove(record.c_str());
    {
        std::ofstream out(script);
        // The script writes the number of its arguments and then each argument, with a bar after
        // each. It writes to a .part file and renames it, so the wait cannot see a half-written
        // record.
        out << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << record << ".part'\n"
            << "mv '" << record << ".part' '" << record << "'\n";
    }
    ASSERT_EQ(std::system(("chmod +x '" + script + "'").c_str()), 0);
    // The variable is set just around the event, so the opener has to be chosen while the click is
    // handled. Removing it straight away keeps the script out of later tests.
    setenv("DECK_OPENER", script.c_str(), 1);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetEventObject(link);
    link->GetEventHandler()->ProcessEvent(up);
    unsetenv("DECK_OPENER");
    ASSERT_TRUE(PumpUntil([&] { return std::ifstream(record).good(); }, std::chrono::seconds(10)));
    // A count of 1 shows that the blanks, quotes and semicolon in the name did not split the
    // address on its way to the script.
    EXPECT_EQ(FileContents(record), "1|http://" + wxString(name).utf8_string() + "|");
}

TEST_F(StatusPanels, AboutPageWithoutANamedServerShowsOnlyLogoVersionAndFile)
{
    // The host still offers a server fact here, so the missing rows come from the empty server
    // name and not from missing data. The device copy has no PC file name, which leaves "Files: "
    // with nothing after it.
    JPFrame& frame = Open({}, {}, DeviceOf("Orvan", false), {{0, L"Calder One"}}, L"");
    JPAboutPanel* panel = FindPanel<JPAboutPanel>(frame);
    ASSERT_NE(panel, nullptr);
    auto& controls = dynamic_cast<JPAboutControls&>(*panel->GetControlContainer());
    std::vector<wxString> texts;
    for (wxWindow* child : controls.GetChildren()) {
        EXPECT_EQ(dynamic_cast<JPHyperTextCtrl*>(child), nullptr) << "no link";
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            texts.push_back(label->GetLabel());
    }
    EXPECT_EQ(texts, (std::vector<wxString>{"Version: 1.1.0.132", "Files: "}));
    EXPECT_EQ(FindPanel<JPPrinterPanel>(frame), nullptr) << "no printer page either";
    ShowPanel(frame, *panel);
    EXPECT_TRUE(SaveScreenshot(frame, "about-panel-without-server"));
}

TEST_F(StatusPanels, OnlyOrvanExactlyGetsItsOwnLogo)
{
    const wxImage orvan = GetGlobalData()->GetCommonBitmap(45).ConvertToImage();
    const wxImage other = GetGlobalData()->GetCommonBitmap(44).ConvertToImage();
    ASSERT_TRUE(orvan.IsOk() && other.IsOk());
    // If both stored logos were the same picture, the comparisons of the pages below could not
    // tell them apart. The sizes are compared first because std::equal would otherwise read past
    // the end of the smaller image, at three bytes a pixel.
    ASSERT_FALSE(orvan.GetSize() == other.GetSize() &&
                 std::equal(orvan.GetData(),
                            orvan.GetData() + orvan.GetWidth() * orvan.GetHeight() * 3,
                            other.GetData()))
        << "the two logos must differ for this test";
    std::map<std::string, wxImage> logos;
    for (const char* manufacturer : {"Orvan", "orvan", "ORVAN", "Orvan Inc", "Quarn"}) {
        JPFrame& frame = Open({}, {}, DeviceOf(manufacturer, true));
        auto& controls =
            dynamic_cast<JPAboutControls&>(*FindPanel<JPAboutPanel>(frame)->GetControlContainer());
        logos[manufacturer] = controls.GetLogo()->GetBitmap().ConvertToImage();
        // Called by hand so that the next round starts without the previous window. The test
        // framework calls it once more after the test, so it has to tolerate a second call. The
        // logos are kept as images, which do not depend on the closed window.
        TearDown();
    }
    const auto same = [](const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
    };
    EXPECT_FALSE(same(logos["Orvan"], logos["Quarn"]));
    for (const char* spelling : {"orvan", "ORVAN", "Orvan Inc"})
        EXPECT_TRUE(same(logos[spelling], logos["Quarn"])) << spelling;
}

TEST_F(StatusPanels, AnEmptyOrBrokenAboutPictureGivesAnEmptyBitmapWithoutAMessage)
{
    const std::string path = GetGlobalData()->GetLibraryFolder() + "/about.png";
    // The test writes into the real library folder and deletes the file at the end, so it stops
    // here rather than destroy a picture that was already there.
    ASSERT_FALSE(std::ifstream(path).good()) << "the library folder has its own about.png";
    for (const char* content : {"", "\x89PNG\r\n\x1a\nbroken"}) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the window reads it. One round leaves it empty, the other has a PNG signature with no
        // valid image after it.
        std::ofstream(path) << content;
        JPFrame& frame = Open({}, {});
        auto& controls =
            dynamic_cast<JPAboutControls&>(*FindPanel<JPAboutPanel>(frame)->GetControlContainer());
        EXPECT_FALSE(controls.GetPicture()->GetBitmap().IsOk());
        EXPECT_NE(controls.GetLogo(), nullptr) << "the page is built all the same";
        TearDown();
    }
    // The test of the named server expects no about.png in this folder, so a file left behind
    // would make it fail.
    std::remove(path.c_str());
}

} // namespace
