// The paper catalog dialog: the table built from the catalog and the stored columns, row
// colours and legend, OK's state, what Cancel and OK store, UI indexes with a filtered entry,
// the hidden sorting dialog and the stored state's way through uiconfig.xml.
#include "PaperCatalogs.h"

#include "UserInput.h"

#include <wx/filename.h>
#include <wx/timer.h>

#include <algorithm>
#include <filesystem>

namespace {

using paper_catalogs::ChooseMenu;
using paper_catalogs::ClickHeading;

// Gives each test an open catalog and a filled m_catalog. Tests that change the constraints or
// need an untouched catalog for each case fill a local one instead.
class PaperCatalogDialog : public PaperCatalogTest
{
protected:
    void SetUp() override
    {
        PaperCatalogTest::SetUp();
        OpenCatalog();
        Fill(m_catalog);
    }
    // The stored (key, width, shown, sorted) entries in stored order.
    struct Stored
    {
        std::wstring key;
        int32_t width;
        bool shown;
        bool sorted;
        bool operator==(const Stored& other) const
        {
            return key == other.key && width == other.width && shown == other.shown &&
                   sorted == other.sorted;
        }
    };
    // Reads the stored keys first and then looks up each one, so the result keeps the stored
    // column order and comparisons check that order too.
    std::vector<Stored> StoredColumns() const
    {
        std::vector<CStdStr<wchar_t>> keys;
        Config().GetPCHeaderKeys(keys);
        std::vector<Stored> stored;
        for (const CStdStr<wchar_t>& key : keys) {
            // The width starts at -1, which no expected entry has, so a lookup that fills in
            // nothing shows up as a mismatch.
            Stored entry{key, -1, false, false};
            Config().GetPCHeaderInfo(key, entry.width, entry.shown, entry.sorted);
            stored.push_back(entry);
        }
        return stored;
    }
    // Runs the optional step while the dialog is modal, then clicks the button and returns the
    // modal result. An empty function counts as false and is skipped.
    static int Close(JPDlgPaperCatalog& dialog, int button,
                     const std::function<void()>& before = nullptr)
    {
        return RunModal(dialog, [&] {
            if (before)
                before();
            Click(dialog, button);
        });
    }
    // The row showing the entry's name in the first column.
    static long RowOf(const JPPCListCtrl& list, const wxString& name)
    {
        // Works only while the name column stands first. Once another column is inserted before
        // it, column 0 holds other texts and the result is -1 or a wrong row.
        for (long row = 0; row < list.GetItemCount(); ++row) {
            if (list.GetItemText(row, 0) == name)
                return row;
        }
        return -1;
    }
    static void Select(JPPCListCtrl& list, long row, bool on)
    {
        // The last argument is the mask: only the selected bit changes and the focus stays where
        // it was. The matching event is then delivered by hand, so that the handlers for the
        // selection run before this returns.
        list.SetItemState(row, on ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        wxListEvent event(on ? wxEVT_LIST_ITEM_SELECTED : wxEVT_LIST_ITEM_DESELECTED,
                          list.GetId());
        event.SetEventObject(&list);
        event.m_itemIndex = row;
        list.GetEventHandler()->ProcessEvent(event);
    }

    // The dialogs get a pointer to this catalog. As a fixture member it outlives the dialogs that
    // are local to a test body.
    JPPaperCatalog m_catalog;
};

// The five entries by ascending name, which is also their row order under the default sort: Letter
// Plain is in row 2, Tabloid Gloss in row 3.
const std::vector<wxString> ByName{"A4 Heavy", "Letter Heavy", "Letter Plain", "Tabloid Gloss",
                                   "Wide Letter"};

} // namespace

TEST_F(PaperCatalogDialog, FirstUseShowsEveryColumnAtLeast100WideSortedByTheFirst)
{
    JPDlgPaperCatalog dialog(Id(), &Frame(), &m_catalog, L"pc-0");
    JPPCListCtrl& list = *dialog.m_list;
    EXPECT_EQ(dialog.GetTitle(), "Paper Catalog");
    EXPECT_EQ(dialog.GetSize(), wxSize(700, 460));
    EXPECT_EQ(Headings(list), (std::vector<wxString>{"Name", "Tray", "Weight", "Size"}));
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(list.GetColumnWidth(column), 100) << column << " holds its texts at 100";
    // The generic list draws a cell's text 8 pixels narrower than its column.
    EXPECT_GE(list.GetColumnWidth(3), list.GetTextExtent("842.00 x 1191.00 Point").GetWidth() + 8)
        << "the size column shows its longest text whole";
    EXPECT_TRUE(list.m_menuEnabled);
    EXPECT_EQ(list.m_sortColumn, 0);
    // The list counts 1 as ascending, while the stored m_nPCSortOrder uses 0 for ascending and 1
    // for descending. Mixing the two up would reverse the sort.
    EXPECT_EQ(list.GetSortOrder(), 1);
    EXPECT_EQ(ColumnTexts(list, 0), ByName);
    EXPECT_EQ(dialog.GetUISelection(), RowOf(list, "Letter Plain")) << "the current entry";
    EXPECT_TRUE(IsEnabled(dialog, wxID_OK));
    // No sorted column was stored when the dialog opened, so there is no earlier sort key to
    // remember, although the table itself is sorted by the first column.
    EXPECT_TRUE(dialog.m_sortKey.empty());
}

TEST_F(PaperCatalogDialog, ColoursRowsByTrayAndConflictAndExplainsThemBelowTheTable)
{
    // SetUp filled m_catalog before this constraint was in force, so the test fills a fresh
    // catalog afterwards.
    ConstrainHeavyPaper();
    JPPaperCatalog catalog;
    Fill(catalog);
    JPDlgPaperCatalog dialog(Id(), &Frame(), &catalog, L"pc-1");
    JPPCListCtrl& list = *dialog.m_list;
    struct Case
    {
        const char* name;
        wxColour colour;
        const char* tray;
    };
    // Green is an entry in a tray without a conflict and yellow one in a tray with a conflict.
    // Entries outside the trays are white, or the constraint colour when they conflict.
    const Case cases[] = {
        {"Letter Plain", *wxGREEN, "3*"},
        {"Tabloid Gloss", *wxWHITE, ""},
        {"A4 Heavy", wxColour(255, 255, 3), "1*"},
        {"Letter Heavy", Config().m_constraintColour, ""},
        {"Wide Letter", *wxWHITE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long row = RowOf(list, c.name);
        ASSERT_GE(row, 0);
        EXPECT_EQ(list.GetItemBackgroundColour(row), c.colour);
        EXPECT_EQ(list.GetItemText(row, 1), c.tray);
        // The low bit of the row data is 1 for an entry without a conflict, hence for green and
        // white rows. The bits above it hold the entry's UI index.
        EXPECT_EQ(list.GetRowData(row) & 1, c.colour == *wxGREEN || c.colour == *wxWHITE ? 1 : 0);
    }

    // The legend is read from the screen, so the dialog has to be shown and painted before the
    // capture.
    dialog.Show();
    PumpEvents();
    const wxRect table = list.GetScreenRect();
    const wxImage legend =
        CaptureScreen(wxRect(table.GetLeft(), table.GetBottom() + 10, table.GetWidth(), 30));
    ASSERT_TRUE(legend.IsOk());
    // Three boxes from the left: green, the conflict colour, yellow; each 16 wider than its text.
    std::vector<wxColour> fills;
    // Walks along one pixel line of the strip and notes a legend colour only when it differs from
    // the last one noted. Text or gaps inside a box therefore do not count it twice: green, black,
    // green gives one green.
    for (int x = 0; x < legend.GetWidth() && fills.size() < 3; ++x) {
        const wxColour pixel(legend.GetRed(x, 10), legend.GetGreen(x, 10), legend.GetBlue(x, 10));
        if ((pixel == *wxGREEN || pixel == Config().m_constraintColour ||
             pixel == wxColour(255, 255, 3)) &&
            (fills.empty() || fills.back() != pixel))
            fills.push_back(pixel);
    }
    EXPECT_EQ(fills, (std::vector<wxColour>{*wxGREEN, Config().m_constraintColour,
                                            wxColour(255, 255, 3)}));
    EXPECT_TRUE(SaveScreenshot(dialog, "paper-catalog-dialog"));
}

TEST_F(PaperCatalogDialog, OKNeedsASelectedRowThatMayBeChosen)
{
    ConstrainHeavyPaper();
    struct Case
    {
        const char* name;
        const wchar_t* current;
        bool mixedMedia;
        bool enabled;
    };
    const Case cases[] = {
        {"a free entry", L"pc-0", false, true},
        {"a constrained entry", L"pc-2", false, false},
        {"a constrained entry in mixed media", L"pc-2", true, true},
        {"no current entry", L"-1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JPPaperCatalog catalog;
        Fill(catalog);
        // Has to be set before the dialog is built, because the check looks at OK's state straight
        // after construction.
        catalog.m_mixedMedia = c.mixedMedia;
        JPDlgPaperCatalog dialog(Id(), &Frame(), &catalog, c.current);
        EXPECT_EQ(IsEnabled(dialog, wxID_OK), c.enabled);
    }
}

TEST_F(PaperCatalogDialog, DeselectingEveryRowDisablesOK)
{
    JPDlgPaperCatalog dialog(Id(), &Frame(), &m_catalog, L"pc-0");
    JPPCListCtrl& list = *dialog.m_list;
    ASSERT_TRUE(IsEnabled(dialog, wxID_OK));
    Select(list, dialog.GetUISelection(), false);
    EXPECT_EQ(dialog.GetUISelection(), -1);
    EXPECT_FALSE(IsEnabled(dialog, wxID_OK));
    Select(list, RowOf(list, "Wide Letter"), true);
    EXPECT_TRUE(IsEnabled(dialog, wxID_OK));
}

TEST_F(PaperCatalogDialog, SortingKeepsTheSelectedEntrySelected)
{
    JPDlgPaperCatalog dialog(Id(), &Frame(), &m_catalog, L"pc-1");
    JPPCListCtrl& list = *dialog.m_list;
    // Tabloid Gloss moves to row 1 (names descending), 0 (weights), 4 (sizes).
    for (int column : {0, 2, 3}) {
        SCOPED_TRACE(column);
        // Column 0 is already the sort column, so its click reverses the order, while columns 2
        // and 3 start ascending. Weights compare as text, which puts "10" before "120", "80" and
        // "9" and Tabloid Gloss in row 0.
        ClickHeading(list, column);
        const int row = dialog.GetUISelection();
        ASSERT_GE(row, 0);
        EXPECT_EQ(list.GetItemText(row, 0), "Tabloid Gloss");
        EXPECT_EQ(list.GetSelectedItemCount(), 1);
        // The focus has to move along with the selection, or the keyboard would continue from the
        // row's old place.
        EXPECT_EQ(list.GetItemState(row, wxLIST_STATE_FOCUSED), wxLIST_STATE_FOCUSED);
        EXPECT_TRUE(IsEnabled(dialog, wxID_OK));
    }
    EXPECT_EQ(Close(dialog, wxID_OK), wxID_OK);
    EXPECT_EQ(dialog.m_selectedKey, L"pc-1");
}

TEST_F(PaperCatalogDialog, WithAnEntryFilteredTheRowsCountOnlyTheListedEntries)
{
    // The flags go by catalog index, so this hides Tabloid Gloss and leaves four listed entries.
    m_catalog.m_filtered[1] = true;
    JPDlgPaperCatalog dialog(Id(), &Frame(), &m_catalog, L"pc-3");
    // A UI index counts only listed entries: catalog index 3 has the hidden entry 1 before it and
    // becomes 2. In the other direction UI index 1 skips the hidden entry and gives 2.
    EXPECT_EQ(dialog.ConvertToUIIndex(3), 2);
    EXPECT_EQ(dialog.ConvertToUIIndex(1), 1);
    EXPECT_EQ(dialog.ConvertFromUIIndex(2), 3);
    EXPECT_EQ(dialog.ConvertFromUIIndex(1), 2);
    // The four listed entries have UI indexes 0 to 3, so 4 runs past them and gives 5, the number
    // of catalog entries.
    EXPECT_EQ(dialog.ConvertFromUIIndex(4), 5) << "no such entry";
    EXPECT_EQ(dialog.m_list->GetItemCount(), 4);
    const int row = dialog.GetUISelection();
    ASSERT_GE(row, 0);
    // Halving the row data drops the low flag bit and leaves the UI index, 2 for catalog entry 3.
    EXPECT_EQ(dialog.m_list->GetRowData(row) / 2, 2);
    EXPECT_EQ(dialog.m_list->GetItemText(row, 0), "Letter Heavy");

    EXPECT_EQ(Close(dialog, wxID_OK), wxID_OK);
    EXPECT_EQ(dialog.m_selectedKey, L"pc-3");
}

TEST_F(PaperCatalogDialog, StoresItsColumnsAndSortOrderOnEitherButton)
{
    struct Case
    {
        const char* name;
        std::function<void()> store; // what is stored before the dialog opens
        std::function<void(JPPCListCtrl&)> act;
        std::vector<Stored> stored;
        int32_t sortOrder;
    };
    const std::wstring name = L"DescriptiveName";
    // Without stored widths the size column is widened to its texts.
    const int32_t sizeWidth = [this] {
        // The widened size column depends on the font, so its width is measured on a throwaway
        // dialog rather than written down. The stored columns are cleared first because a stored
        // width would be used instead.
        Config().m_vecPCHeaders.clear();
        JPDlgPaperCatalog dialog(Id(), &Frame(), &m_catalog, L"pc-0");
        return static_cast<int32_t>(dialog.m_list->GetColumnWidth(3));
    }();
    // At 100 or less the column would not have been widened, and the cases below could not tell
    // its width from the default.
    ASSERT_GT(sizeWidth, 100);
    const Case cases[] = {
        {"first use",
         [] {},
         [](JPPCListCtrl&) {},
         {{name, 100, true, true}, {L"TrayNo", 100, true, false}, {L"Weight", 100, true, false},
          {L"Dimension", sizeWidth, true, false}},
         0},
        {"the sort column hidden",
         [] {},
         [](JPPCListCtrl& list) { ChooseMenu(list, 0, JPPCListCtrl::MenuDelete); },
         {{L"TrayNo", 100, true, false}, {L"Weight", 100, true, false},
          {L"Dimension", sizeWidth, true, false}, {name, 100, false, false}},
         0},
        {"descending by weight, a column widened",
         [] {},
         [](JPPCListCtrl& list) {
             // The first click sorts by weight ascending and the second reverses it, which is
             // stored as order 1.
             ClickHeading(list, 2);
             ClickHeading(list, 2);
             list.SetColumnWidth(3, 150);
         },
         {{name, 100, true, false}, {L"TrayNo", 100, true, false}, {L"Weight", 100, true, true},
          {L"Dimension", 150, true, false}},
         1},
        {"an unknown key dropped, a new column stored hidden",
         [this, name] {
             // Gone is stored as the sorted column but the catalog has no such column, so the sort
             // falls to Weight, the first one shown. TrayNo goes in hidden at 60 and is stored
             // back at 100. Dimension has no stored entry and is added last, hidden.
             Config().AddPCHeaderInfo(L"Weight", 80, true, false);
             Config().AddPCHeaderInfo(L"Gone", 90, true, true);
             Config().AddPCHeaderInfo(name, 120, true, false);
             Config().AddPCHeaderInfo(L"TrayNo", 60, false, false);
         },
         [](JPPCListCtrl& list) {
             EXPECT_EQ(Headings(list), (std::vector<wxString>{"Weight", "Name"}));
             // The hidden list offers only columns that were stored as hidden. Dimension is
             // missing from it here, even though closing the dialog stores it as hidden.
             EXPECT_EQ(list.m_hiddenColumns, wxArrayString(1, "Tray")) << "not the new column";
         },
         {{L"Weight", 80, true, true}, {name, 120, true, false}, {L"TrayNo", 100, false, false},
          {L"Dimension", 100, false, false}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config().m_vecPCHeaders.clear();
        Config().m_nPCSortOrder = 0;
        c.store();
        for (int button : {wxID_CANCEL, wxID_OK}) {
            SCOPED_TRACE(button == wxID_OK ? "OK" : "Cancel");
            std::vector<Stored> before;
            // Closing the dialog rewrites the stored columns. They are kept here and put back
            // below, so that OK starts from the same state as Cancel did.
            const std::vector<CStdStr<wchar_t>> keep = Config().m_vecPCHeaders;
            JPPaperCatalog catalog;
            Fill(catalog);
            JPDlgPaperCatalog dialog(Id(), &Frame(), &catalog, L"pc-0");
            c.act(*dialog.m_list);
            Close(dialog, button);
            EXPECT_EQ(StoredColumns(), c.stored);
            EXPECT_EQ(Config().m_nPCSortOrder, c.sortOrder);
            Config().m_vecPCHeaders = keep;
            // Without this reset the descending case would leave order 1 behind, and its OK pass
            // would open already sorted descending.
            Config().m_nPCSortOrder = 0;
        }
    }
}

TEST_F(PaperCatalogDialog, ANewSortReordersTheWindowsCatalogOptionsEvenOnCancel)
{
    {
        // Leaves a stored sort by name behind, so that the next dialog opens with a sort key and
        // closes with an unchanged sort.
        JPDlgPaperCatalog first(Id(), &Frame(), &m_catalog, L"pc-0");
        Close(first, wxID_CANCEL);
    }
    // Drops the calls recorded so far, so that the counts below cover only the later dialogs.
    Calls().clear();
    {
        JPDlgPaperCatalog same(Id(), &Frame(), &m_catalog, L"pc-0");
        EXPECT_EQ(same.m_sortKey, L"DescriptiveName");
        Close(same, wxID_OK);
    }
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "SortPaperCatalogItems"), 0)
        << "the same sort again";

    JPDlgPaperCatalog dialog(Id(), &Frame(), &m_catalog, L"pc-0");
    Close(dialog, wxID_CANCEL, [&] {
        // The two clicks sort the table twice, yet the count below expects a single call: the
        // window's options are reordered once for the final order, not on every click.
        ClickHeading(*dialog.m_list, 2);
        ClickHeading(*dialog.m_list, 2);
    });
    EXPECT_EQ(Config().GetPCSortHeaderKey(), L"Weight");
    EXPECT_EQ(Config().m_nPCSortOrder, 1);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "SortPaperCatalogItems"), 1);
    EXPECT_TRUE(Model().IsPaperCatalogSorted());
    std::vector<CStdStr<wchar_t>> options;
    Model().GetControlOptionKeys(L"*QnPCMID", options);
    // The five catalog entries plus the "-1" option, which stays in front whatever the sort order.
    ASSERT_EQ(options.size(), 6u);
    // Weights descending by character codes: 9, 80, 80, 120, 10.
    EXPECT_EQ(options[0], L"-1");
    // Options 2 and 3 are left out because both have weight 80 and may come in either order.
    EXPECT_EQ(options[1], L"pc-2");
    EXPECT_EQ(options[4], L"pc-3");
    EXPECT_EQ(options[5], L"pc-1");
}

TEST_F(PaperCatalogDialog, TheSortingDialogListsEveryEntryInTheStoredOrder)
{
    struct Case
    {
        const char* name;
        const wchar_t* sortKey;
        int32_t order;
        std::vector<int> map;
    };
    // Each map lists catalog indexes in sorted order: 2, 3, 0, 1, 4 starts with A4 Heavy, entry 2.
    // With a missing key the stored direction still applies, so order 1 gives the names
    // descending, from Wide Letter (4) to A4 Heavy (2).
    const Case cases[] = {
        {"nothing stored: the first column ascending", nullptr, 0, {2, 3, 0, 1, 4}},
        {"by tray, descending", L"TrayNo", 1, {0, 2, 1, 3, 4}},
        {"a key the catalog lacks: the first column", L"Gone", 1, {4, 1, 0, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config().m_vecPCHeaders.clear();
        if (c.sortKey != nullptr)
            Config().AddPCHeaderInfo(c.sortKey, 100, true, true);
        Config().m_nPCSortOrder = c.order;
        JPPaperCatalog catalog;
        Fill(catalog);
        // A filter that was set beforehand must not shorten the map. The sorting dialog lists all
        // five entries and leaves every flag cleared.
        catalog.m_filtered[1] = true;
        std::vector<int> map;
        {
            // This constructor fills the map itself without the dialog being shown, so the result
            // can be read after the sorter is gone.
            JPDlgPaperCatalog sorter(Id(), &Frame(), &catalog, map);
            EXPECT_FALSE(sorter.IsShown());
            EXPECT_FALSE(sorter.m_list->m_menuEnabled);
        }
        // Only the tray case expects entry 0 first. Trays "3*" and "1*" put entries 0 and 2 in
        // front, and the other three have no tray to tell them apart.
        if (c.map[0] == 0) {
            // Ties (the empty trays) keep no particular order: only the trays' part is fixed.
            ASSERT_EQ(map.size(), 5u);
            EXPECT_EQ(map[0], 0);
            EXPECT_EQ(map[1], 2);
        } else {
            EXPECT_EQ(map, c.map);
        }
        EXPECT_EQ(catalog.m_filtered, std::vector<bool>(5, false));
    }
}

TEST_F(PaperCatalogDialog, ShowingAHiddenColumnFillsItFromTheCatalog)
{
    Config().AddPCHeaderInfo(L"DescriptiveName", 120, true, true);
    Config().AddPCHeaderInfo(L"Weight", 90, true, false);
    Config().AddPCHeaderInfo(L"TrayNo", 70, false, false);
    Config().AddPCHeaderInfo(L"Dimension", 100, false, false);
    JPDlgPaperCatalog dialog(Id(), &Frame(), &m_catalog, L"pc-0");
    JPPCListCtrl& list = *dialog.m_list;
    ASSERT_EQ(Headings(list), (std::vector<wxString>{"Name", "Weight"}));
    EXPECT_EQ(std::vector<wxString>(list.m_hiddenColumns.begin(), list.m_hiddenColumns.end()),
              (std::vector<wxString>{"Tray", "Size"}));

    // Inserts the first hidden column, Tray, before column 0. The name column moves to 1, and the
    // sort column index has to move with it.
    ChooseMenu(list, 0, JPPCListCtrl::MenuShowFirst);
    EXPECT_EQ(Headings(list), (std::vector<wxString>{"Tray", "Name", "Weight"}));
    EXPECT_EQ(list.GetColumnWidth(0), 70) << "its stored width";
    EXPECT_EQ(list.m_sortColumn, 1);
    EXPECT_EQ(ColumnTexts(list, 1), ByName) << "the shifted column refilled";
    EXPECT_EQ(ColumnTexts(list, 0), (std::vector<wxString>{"1*", "", "3*", "", ""}));

    // Column 3 is one past the last heading, so the new column is appended. Tray has left the
    // hidden list by now, which makes Size the first one in it.
    ChooseMenu(list, 3, JPPCListCtrl::MenuShowFirst);
    EXPECT_EQ(Headings(list), (std::vector<wxString>{"Tray", "Name", "Weight", "Size"}));
    EXPECT_EQ(list.GetItemText(3, 3), "842.00 x 1191.00 Point") << "Tabloid Gloss";

    // The column menu as the user sees it, right of the last heading with a column hidden.
    ChooseMenu(list, 3, JPPCListCtrl::MenuDelete);
    dialog.Show();
    PumpEvents();
    bool shot = false;
    wxTimer timer;
    // PopupMenu blocks until the menu closes, so the picture is taken from a timer that fires
    // meanwhile. The timer has to start before the popup, and Escape then ends the menu and lets
    // the test go on.
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        shot = SaveScreenshot(dialog.GetScreenRect(), "paper-catalog-column-menu");
        PressKey(WXK_ESCAPE);
    });
    timer.StartOnce(500);
    list.m_menuColumn = list.GetColumnCount();
    // PopupMenu does not take ownership, so the menu is held here until the test ends.
    std::unique_ptr<wxMenu> menu(list.CreateColumnMenu());
    const wxRect heading = list.GetRect();
    // The three shown columns take 70 + 120 + 90 = 280 pixels, so an offset of 330 lies to the
    // right of the last heading.
    dialog.PopupMenu(menu.get(), heading.GetLeft() + 330, heading.GetTop() + 10);
    EXPECT_TRUE(shot);
}

TEST_F(PaperCatalogDialog, ItsStateRoundTripsThroughTheUIConfigurationFile)
{
    // Weight is stored before the name, unlike the catalog's own column order, so the check on the
    // keys also proves that the file keeps the order.
    Config().AddPCHeaderInfo(L"Weight", 80, true, true);
    Config().AddPCHeaderInfo(L"DescriptiveName", 120, false, false);
    Config().m_nPCSortOrder = 1;
    Config().m_nPCDlgX = 30;
    Config().m_nPCDlgY = 40;
    Config().m_nPCDlgWidth = 640;
    Config().m_nPCDlgHeight = 420;
    const std::wstring file = wxFileName::CreateTempFileName("uiconfig").ToStdWstring();
    Config().SaveUIConfig(Id(), file);

    // A separate object makes sure the values come from the file and not from the configuration
    // that wrote it.
    JPUIConfig read;
    read.LoadUIConfig(Id(), file);
    // Removed before the checks, so a failing one leaves no temporary file behind.
    std::filesystem::remove(file);
    std::vector<CStdStr<wchar_t>> keys;
    read.GetPCHeaderKeys(keys);
    EXPECT_EQ(keys, (std::vector<CStdStr<wchar_t>>{L"Weight", L"DescriptiveName"}));
    // Width and shown start with values other than the expected ones, so a lookup that leaves them
    // untouched fails the test.
    int32_t width = 0;
    bool shown = true;
    bool sorted = false;
    read.GetPCHeaderInfo(L"DescriptiveName", width, shown, sorted);
    EXPECT_EQ(width, 120);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(sorted);
    EXPECT_EQ(read.GetPCSortHeaderKey(), L"Weight");
    EXPECT_EQ(read.m_nPCSortOrder, 1);
    EXPECT_EQ(wxRect(read.m_nPCDlgX, read.m_nPCDlgY, read.m_nPCDlgWidth, read.m_nPCDlgHeight),
              wxRect(30, 40, 640, 420));
}
