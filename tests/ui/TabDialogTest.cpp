// The tab dialog, its tab-text table and its presets over the mixed-media fixture job.
#include "MixedMediaDialogs.h"
#include "Presets.h"

#include "JPDlgMMTab.h"
#include "JPTabPresets.h"
#include "JPUITabText.h"
#include "TabTextGeometry.h"
#include "UITabText.h"

#include "CNListCtrl.h"
#include "CNTextCtrl.h"
#include "JPDlgPopup.h"
#include "JPMMListCtrl.h"
#include "JPResourceManager.h"
#include "JPUIMixedMediaListCtl.h"
#include "JPUIPopup.h"
#include "UIScroll.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>

namespace {

// One tab insert as read back from the settings after the dialog has closed: its page range,
// whether it goes before that page, and its property pairs.
struct Tab
{
    CStdStr<wchar_t> range;
    bool before = false;
    Pairs properties;
};

// Opens the fixture job with known configuration values, drives the dialog through its controls
// and reads the result back from the settings, so a test can compare what the user entered with
// what was written.
class TabDialog : public MixedMediaDialogsTest
{
protected:
    JPFrame& OpenTabs(int jobs = 1)
    {
        JPFrame& frame = Open(jobs);
        JPUIConfig& config = *GetJPUIConfig(m_id);
        // Sets the stored position and column widths to fixed values, so that a test does not
        // depend on what an earlier dialog left. The -1 for the attribute column leaves its width
        // to be computed.
        config.m_nMMTabDlgX = config.m_nMMTabDlgY = -1;
        config.m_nMMTabPageWidth = 70;
        config.m_nMMTabTextWidth = 160;
        config.m_nMMTabTextAttrWidth = -1;
        // A file left by an earlier test would add entries to the preset choice and shift the
        // entry numbers the tests select by.
        if (wxFileExists(PresetsFile()))
            wxRemoveFile(PresetsFile());
        return frame;
    }
    wxString PresetsFile() const
    {
        return wxString(Session().GetResources().GetTabPresetsFileName());
    }
    std::unique_ptr<JPDlgMMTab> Dialog(bool withPresets = true)
    {
        // An empty path means a dialog without presets, which then has no cut count control
        // either.
        return std::make_unique<JPDlgMMTab>(
            m_id, &Frame(), &Owner(),
            withPresets ? PresetsFile().ToStdWstring() : std::wstring());
    }
    // The tab inserts of the current settings, in setting order.
    std::vector<Tab> Tabs() const
    {
        std::vector<Tab> tabs;
        for (int i = 0; i < static_cast<int>(Current().GetSettingList().size()); ++i) {
            // The index runs over settings of every kind, so page ranges and other entries are
            // passed over while i stays valid for the lookup below.
            if (Current().GetSettingType(i) != MMSettingTab)
                continue;
            Tab tab;
            Feature().GetTabPageSetting(i, tab.properties, tab.range, tab.before, -1);
            tabs.push_back(tab);
        }
        return tabs;
    }
    // Takes the default tab properties and replaces the text. The returned index is that of the
    // last setting, so it relies on the new tab being appended.
    int AddTab(const wchar_t* page, const wchar_t* text)
    {
        Pairs properties;
        Settings().GetTabPageSetting(properties);
        for (KeyValue& pair : properties) {
            if (pair.key == L"*Text")
                pair.value = text;
        }
        // The loop above can only change a text pair that exists; this adds one if the defaults
        // came without it.
        if (Value(properties, L"*Text").empty())
            properties.emplace_back(L"*Text", text);
        EXPECT_GE(Feature().AddPageSetting(MMSettingTab, properties, page, true), 0);
        return static_cast<int>(Current().GetSettingList().size()) - 1;
    }
    // The user sets the spin control of the key and the dialog hears of it.
    static void SetSpin(JPDlgMMTab& dialog, const wchar_t* key, long value)
    {
        UIBase* spin = dialog.GetUIBaseFromKeyword(key, 0);
        ASSERT_NE(spin, nullptr) << wxString(key);
        spin->SetUISelection(value);
        dialog.OnUIEvents(spin->GetUIId());
    }
    // Sets the number of rows to add and presses Insert, as two separate steps like the user's.
    // Rows from earlier calls stay in the table.
    static void Insert(JPDlgMMTab& dialog, long count)
    {
        SetSpin(dialog, L"TabNumInsert", count);
        ClickButton(dialog, dialog.GetInsertButtonId());
    }
    static void ToggleSame(JPDlgMMTab& dialog, bool on)
    {
        UIBase* box = dialog.GetUIBaseFromUIId(dialog.GetSameAttributesId());
        ASSERT_NE(box, nullptr);
        box->SetUISelection(on ? 1L : 0L);
        dialog.OnUIEvents(box->GetUIId());
    }
    // Reads the panels, which are a small pool reused while scrolling. Hidden ones are left out,
    // so the result covers the rows in view.
    static std::vector<int> ShownNumbers(JPUITabText& table)
    {
        std::vector<int> numbers;
        for (UITabText* panel : table.GetPanels()) {
            if (panel->IsShown())
                numbers.push_back(panel->GetTabNumber());
        }
        return numbers;
    }
    // Reads the records, of which there is one for each tab whether it is in view or not.
    static std::vector<int> RecordNumbers(const JPUITabText& table)
    {
        std::vector<int> numbers;
        for (int i = 0; i < table.GetCount(); ++i)
            numbers.push_back(table.GetRecords().At(i).number);
        return numbers;
    }
    // The number counts panels, not records. The two agree only while the table is scrolled to its
    // top.
    static CNTextCtrl* PageField(JPUITabText& table, int panel)
    {
        return table.GetPanels().at(static_cast<std::size_t>(panel))->GetPageField();
    }
};

} // namespace

// --- Insert mode and OK ---

TEST_F(TabDialog, InsertingFiveTabsWithFourCutsWritesFiveNumberedTabs)
{
    OpenTabs();
    auto dialog = Dialog();
    EXPECT_EQ(dialog->GetTitle(), "Insert Tab");
    JPUITabText& table = *dialog->GetTabText();
    // The steps run while the dialog is modal, so they must end with a button that closes it, or
    // RunModal would not return.
    RunModal(*dialog, [&] {
        SetSpin(*dialog, L"TotalCuts", 4);
        Insert(*dialog, 5);
        // Numbers start again after the last cut: with four cuts the fifth record, index 4, gets 4
        // % 4 + 1 = 1.
        EXPECT_EQ(RecordNumbers(table), (std::vector<int>{1, 2, 3, 4, 1}));
        const std::vector<int> shown = ShownNumbers(table);
        ASSERT_FALSE(shown.empty());
        const std::vector<int> all = RecordNumbers(table);
        // The view may have room for fewer than five rows, so only as many records are compared as
        // there are panels shown.
        EXPECT_EQ(shown, std::vector<int>(all.begin(), all.begin() + static_cast<long>(shown.size())))
            << "the panels show the first records";
        // A new cut count renumbers the rows already in the table, not just those inserted later.
        SetSpin(*dialog, L"TotalCuts", 3);
        EXPECT_EQ(RecordNumbers(table), (std::vector<int>{1, 2, 3, 1, 2}));
        SetSpin(*dialog, L"TotalCuts", 4);
        // ChangeValue sends no text event, so the dialog has to read these fields itself when OK
        // is pressed.
        PageField(table, 1)->ChangeValue("7");
        table.GetPanels()[1]->GetTextField()->ChangeValue("Chapter 2");
        table.GetPanels()[1]->GetBeforeBox()->SetValue(false);
        ClickButton(*dialog, wxID_OK);
    });
    const std::vector<Tab> tabs = Tabs();
    ASSERT_EQ(tabs.size(), 5u);
    EXPECT_EQ(Settings().GetTabNumCuts(-1), 4);
    // A row's page defaults to its position. The typed 7 stays in second place, which shows that
    // tabs are written in row order and not sorted by page.
    const std::wstring ranges[] = {L"1", L"7", L"3", L"4", L"5"};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tabs[i].range, ranges[i]);
        // Rows are inserted before their page by default; only the second had its box cleared.
        EXPECT_EQ(tabs[i].before, i != 1);
        EXPECT_FALSE(Value(tabs[i].properties, L"*TabNum").empty());
        EXPECT_EQ(Value(tabs[i].properties, L"*Font"), L"Helvetica");
        EXPECT_EQ(Value(tabs[i].properties, L"*Rotation"), L"270");
        EXPECT_EQ(Value(tabs[i].properties, L"*Align"), L"center");
    }
    EXPECT_EQ(Value(tabs[1].properties, L"*Text"), L"Chapter 2");
}

TEST_F(TabDialog, NinetyNineTabsLeaveNothingToInsertAndScrollWithASmallPool)
{
    OpenTabs();
    auto dialog = Dialog();
    JPUITabText& table = *dialog->GetTabText();
    UIBase* count = dialog->GetUIBaseFromKeyword(L"TabNumInsert", 0);
    UIBase* insert = dialog->GetUIBaseFromUIId(dialog->GetInsertButtonId());
    RunModal(*dialog, [&] {
        // Fills the table to its limit of 99, so the number that may still be inserted drops to 0
        // and the button has nothing left to do.
        Insert(*dialog, 99);
        long min = -1;
        long max = -1;
        count->GetRange(min, max);
        EXPECT_EQ(min, 0);
        EXPECT_EQ(max, 0);
        EXPECT_EQ(count->GetUISelection(), 0);
        EXPECT_FALSE(insert->IsThisEnabled());
        ASSERT_EQ(table.GetCount(), 99);
        const int rowHeight = table.GetTabTextUIHeight();
        ASSERT_GT(rowHeight, 0);
        // Whole rows that fit plus one that is partly visible. A height of 250 with rows of 60
        // allows 250 / 60 + 1 = 5 panels for all 99 records.
        EXPECT_LE(static_cast<int>(table.GetPanels().size()),
                  table.GetSize().y / rowHeight + 1)
            << "only the rows in view have panels";
        EXPECT_TRUE(table.m_pScroll->IsShown());
        // Covers the top, one pixel past a row's edge, an exact edge, and a place far down in the
        // middle of a row.
        for (int pixels : {0, rowHeight + 1, 2 * rowHeight, 50 * rowHeight + 7}) {
            SCOPED_TRACE(pixels);
            table.PositionUIs(pixels);
            const TabTextGeometry::ViewStart start =
                TabTextGeometry::FirstShown(pixels, rowHeight);
            EXPECT_EQ(table.GetFirstShown(), start.record);
            EXPECT_EQ(table.GetPanels()[0]->GetPosition().y, start.top);
            EXPECT_EQ(table.GetPanels()[1]->GetPosition().y, start.top + rowHeight);
            // The number must come from the record a panel now shows; otherwise a reused panel
            // would keep the number of its former row.
            EXPECT_EQ(table.GetPanels()[0]->GetTabNumber(),
                      TabTextGeometry::TabNumber(start.record, table.GetNumCuts()));
        }
        ClickButton(*dialog, wxID_CANCEL);
    });
    EXPECT_TRUE(Tabs().empty()) << "Cancel writes nothing";
}

TEST_F(TabDialog, TextTypedIntoAShownRowSurvivesScrollingAndACutCountChange)
{
    OpenTabs();
    auto dialog = Dialog();
    JPUITabText& table = *dialog->GetTabText();
    RunModal(*dialog, [&] {
        Insert(*dialog, 30);
        table.SetUIStart(0);
        table.GetPanels()[0]->GetTextField()->ChangeValue("Typed");
        // Renumbering refills the panels from the records, so a typed text is lost unless it is
        // stored first.
        SetSpin(*dialog, L"TotalCuts", 2);
        EXPECT_EQ(table.GetPanels()[0]->GetTextField()->GetValue(), "Typed");
        table.GetPanels()[1]->GetTextField()->ChangeValue("Second");
        // Scrolling away gives the panels to other records and scrolling back refills them. The
        // text can return only if it was saved to its record before the reuse.
        table.SetUIStart(25);
        table.SetUIStart(0);
        EXPECT_EQ(table.GetPanels()[1]->GetTextField()->GetValue(), "Second");
        EXPECT_EQ(table.GetRecords().At(0).text, L"Typed");
        ClickButton(*dialog, wxID_CANCEL);
    });
}

TEST_F(TabDialog, APageThatReadsAsNoNumberIsRefusedAndNothingIsWritten)
{
    OpenTabs();
    auto dialog = Dialog();
    JPUITabText& table = *dialog->GetTabText();
    ShownMessage shown;
    RunModal(*dialog, [&] {
        Insert(*dialog, 3);
        // The third row gets a page that cannot be used while the first two are fine, so the
        // refusal must come before any row is written.
        PageField(table, 2)->ChangeValue("0");
        // The message box is answered by the expectation, which also records its text; a real box
        // would block the test.
        wxTEST_DIALOG(ClickButton(*dialog, wxID_OK), ExpectMessage(shown));
        EXPECT_EQ(shown.message, "Invalid Page Number.");
        EXPECT_EQ(shown.caption, "Error");
        EXPECT_TRUE(dialog->IsModal()) << "the dialog stays open";
        // The focus goes to the field at fault, so the user can correct it at once.
        EXPECT_EQ(wxWindow::FindFocus(), PageField(table, 2));
        PageField(table, 2)->ChangeValue("12");
        ClickButton(*dialog, wxID_OK);
    });
    // Exactly three tabs: had the refused attempt written the two good rows, there would be more.
    EXPECT_EQ(Tabs().size(), 3u);
}

TEST_F(TabDialog, ARowInsideAPageRangeGetsTheRangeMessageItsFieldAndNothingIsWritten)
{
    OpenTabs();
    AddRange(L"20-30");
    // Counted after the range was added, so the comparison at the end sees only what the dialog
    // wrote.
    const std::size_t before = Current().GetSettingList().size();
    auto dialog = Dialog();
    JPUITabText& table = *dialog->GetTabText();
    ShownMessage shown;
    RunModal(*dialog, [&] {
        Insert(*dialog, 40);
        // The first row must be in panel 0 before its page is changed, since PageField counts
        // panels.
        table.SetUIStart(0);
        PageField(table, 0)->ChangeValue("25");
        wxTEST_DIALOG(ClickButton(*dialog, wxID_OK), ExpectMessage(shown));
        EXPECT_EQ(shown.caption, "Error");
        EXPECT_FALSE(shown.message.empty());
        EXPECT_EQ(table.GetFirstShown(), 0);
        EXPECT_EQ(wxWindow::FindFocus(), PageField(table, 0));
        EXPECT_TRUE(dialog->IsModal());
        ClickButton(*dialog, wxID_CANCEL);
    });
    // One message although OK was refused for a table of 40 rows: the check reports a single row
    // and does not go on through the rest.
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(Current().GetSettingList().size(), before) << "no tab was written";
}

// --- Edit mode ---

TEST_F(TabDialog, EditModeLoadsOneRowPerEditedTabAndUpdatesThemOnOK)
{
    OpenTabs();
    AddTab(L"3", L"Intro");
    const int second = AddTab(L"9", L"Index");
    // The tabs were added directly to the settings, so the owner has to take them over before one
    // can be edited through it.
    Owner().SetUISettings();
    // Serves only to show that the dialog was opened. It is compared with null later and not
    // followed, since the dialog is gone by then.
    JPDlgMMTab* seen = nullptr;
    // Must exist before EditSetting is called, because that call returns only after the dialog has
    // been closed from in here.
    MixedMediaDialogsTest::WhenShown<JPDlgMMTab> act([&](JPDlgMMTab& dialog) {
        seen = &dialog;
        EXPECT_EQ(dialog.GetTitle(), "Edit Tab");
        EXPECT_EQ(dialog.GetUIBaseFromKeyword(L"TabNumInsert", 0), nullptr);
        JPUITabText& table = *dialog.GetTabText();
        // The job has two tabs, but just the edited one is loaded, so OK cannot touch the other.
        EXPECT_EQ(table.GetCount(), 1);
        EXPECT_EQ(table.GetRecords().At(0).page, L"9");
        EXPECT_EQ(table.GetRecords().At(0).text, L"Index");
        table.GetPanels()[0]->GetTextField()->ChangeValue("Appendix");
        ClickButton(dialog, wxID_OK);
    });
    EXPECT_TRUE(Owner().EditSetting(second, &Frame()));
    EXPECT_NE(seen, nullptr);
    const std::vector<Tab> tabs = Tabs();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(Value(tabs[0].properties, L"*Text"), L"Intro");
    EXPECT_EQ(Value(tabs[1].properties, L"*Text"), L"Appendix");
}

TEST_F(TabDialog, EditModeWithoutTabRowsAndAnEmptyTableResizeDoNotDivideByZero)
{
    OpenTabs();
    Owner().SetEditing(true); // nothing to edit: the table starts empty in edit mode
    auto dialog = Dialog();
    // The editing state is needed only while the dialog is built; it is switched back so that it
    // does not affect anything later.
    Owner().SetEditing(false);
    JPUITabText& table = *dialog->GetTabText();
    EXPECT_EQ(table.GetCount(), 0);
    table.SetUIStart(0);
    table.GetHeader()->SetColumnWidth(2, 4000); // the horizontal bar comes
    // The painting event is sent by hand so that the table reacts to the changed header width
    // without waiting for a real repaint.
    wxCommandEvent painted(wxEVT_COMMAND_LISTCTRL_PAINTING);
    table.GetEventHandler()->ProcessEvent(painted);
    // Scrolling by 500 pixels in a table without rows must leave the first shown record at 0 and
    // create no panels.
    table.PositionUIs(500);
    EXPECT_EQ(table.GetFirstShown(), 0);
    EXPECT_TRUE(table.GetPanels().empty());
}

// --- Same attributes ---

TEST_F(TabDialog, AFontChosenForTheFirstRowWithSameTickedGoesToEveryRecord)
{
    OpenTabs();
    auto dialog = Dialog();
    JPUITabText& table = *dialog->GetTabText();
    // Later calls pick fonts by index, with 0 for Helvetica and 1 for Times. That holds as long as
    // the table's list was empty before these two were added.
    table.m_fontNames.Add("Helvetica");
    table.m_fontNames.Add("Times");
    RunModal(*dialog, [&] {
        Insert(*dialog, 4);
        // Switching off and then on makes sure the dialog handles a real change whatever state the
        // box began in.
        ToggleSame(*dialog, false);
        ToggleSame(*dialog, true);
        EXPECT_TRUE(table.GetRecords().At(0).ownAttributes);
        EXPECT_FALSE(table.GetRecords().At(3).ownAttributes);
        // Only the first row shows attributes, but the choice is copied to the records of all
        // four. Index 1 is Times.
        table.SetTextAttrSelection(table.GetPanels()[0], JPUITabText::FontAttr, 1);
        for (int i = 0; i < table.GetCount(); ++i) {
            EXPECT_EQ(table.GetRecords().At(i).attributes.font, L"Times");
            EXPECT_TRUE(table.GetRecords().At(i).attributes.color.empty());
        }
        EXPECT_EQ(table.GetTextAttrSelection(table.GetPanels()[0], JPUITabText::FontAttr), 1);
        ClickButton(*dialog, wxID_OK);
    });
    EXPECT_TRUE(Feature().GetTabTextAttributeSame());
    // Rows that do not show attributes of their own must still write them, so each tab is checked
    // and not just the first.
    for (const Tab& tab : Tabs())
        EXPECT_EQ(Value(tab.properties, L"*Font"), L"Times");
}

TEST_F(TabDialog, AFontPickedInTheFirstRowsPopupResetsColoursAndClearsThePreset)
{
    OpenTabs();
    // Sets the session's own presets aside while the file is prepared; RestoreTemplateInfo brings
    // them back. The file must be saved in between and exist before the dialog is built, which
    // reads it for its choice.
    Model().InitTemplateInfo();
    Model().CreateJobTemplate(L"Red", L"1", {{L"*Font", L"Helvetica"}, {L"*Color", L"Red"},
                                             {L"*CSpace", L"RGB"}},
                              TemplatePreset);
    ASSERT_EQ(Model().SaveJobTemplates(PresetsFile().ToStdWstring()), kModelResultOk);
    Model().RestoreTemplateInfo();
    auto dialog = Dialog();
    JPUITabText& table = *dialog->GetTabText();
    table.m_fontNames.Add("Helvetica");
    table.m_fontNames.Add("Times");
    wxChoice* choice = dialog->GetPresets()->m_choice;
    // A value that is neither a valid index nor -1, so the check on the popup's starting font
    // fails if the popup did not open.
    int current = -2;
    RunModal(*dialog, [&] {
        Insert(*dialog, 3);
        ToggleSame(*dialog, true);
        // The choice has two fixed entries, so the first saved preset is entry 2. Selecting from
        // code sends no event, hence the direct call of the handler.
        choice->SetSelection(2);
        dialog->OnPresetsSel(2);
        ASSERT_EQ(table.GetRecords().At(2).attributes.color, L"Red");
        ASSERT_EQ(choice->GetSelection(), 2);
        table.SetUIStart(0);
        UITabText* row = table.GetPanels()[0];
        wxArrayInt widths;
        table.GetColumnWidth(widths);
        const int lineHeight = UIBase::GetUICharHeight(&table);
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        // Skips the page and text columns and the label in front of the font, then goes 10 pixels
        // further, at half the height of the first line. With widths 70 and 160 and a label of 50,
        // x is 290.
        click.SetPosition(wxPoint(widths[0] + widths[1] + table.GetLabelWidth() + 10,
                                  4 + lineHeight / 2));
        click.SetEventObject(row);
        // Has to be in place before the click is processed, because the popup runs modally inside
        // that call.
        MixedMediaDialogsTest::WhenShown<JPDlgPopup> pick([&](JPDlgPopup& popup) {
            current = static_cast<int>(popup.GetPopup()->GetUISelection());
            popup.GetPopup()->SetUISelection(1L);
            popup.EndModal(wxID_OK);
        });
        row->GetEventHandler()->ProcessEvent(click);
        ClickButton(*dialog, wxID_CANCEL);
    });
    EXPECT_EQ(current, 0) << "the popup opened on the row's font";
    // The preset had coloured the records red. Picking another font must clear the colour and its
    // colour space in each record, including those whose row shows no attributes.
    for (int i = 0; i < table.GetCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table.GetRecords().At(i).attributes.font, L"Times");
        EXPECT_TRUE(table.GetRecords().At(i).attributes.color.empty());
        EXPECT_TRUE(table.GetRecords().At(i).attributes.colorSpace.empty());
    }
    EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND) << "the shown preset is cleared";
}

TEST_F(TabDialog, RowsInsertedWithSameTickedShowOnlyTheFirstRowsAttributes)
{
    OpenTabs();
    auto dialog = Dialog();
    JPUITabText& table = *dialog->GetTabText();
    RunModal(*dialog, [&] {
        ToggleSame(*dialog, true);
        Insert(*dialog, 2);
        EXPECT_TRUE(table.GetRecords().At(0).ownAttributes);
        EXPECT_FALSE(table.GetRecords().At(1).ownAttributes);
        // The new rows follow rows 0 and 1. Their first one, index 2, must not be taken for the
        // table's first row and get attributes of its own.
        Insert(*dialog, 2);
        EXPECT_FALSE(table.GetRecords().At(2).ownAttributes);
        EXPECT_FALSE(table.GetRecords().At(3).ownAttributes);
        EXPECT_TRUE(table.HaveSameTextAttr());
        ClickButton(*dialog, wxID_CANCEL);
    });
}

// --- Painting ---

TEST_F(TabDialog, TheTotalIsPaintedPaddedBesideItsLabel)
{
    OpenTabs();
    auto dialog = Dialog();
    RunModal(*dialog, [&] {
        Insert(*dialog, 3);
        dialog->Refresh();
        // Refresh merely marks the window for painting; Update paints at once, so the painted
        // total read next is the current one.
        dialog->Update();
        EXPECT_EQ(dialog->GetPaintedTotal(), "3         ");
        UIBase* label = dialog->GetUIBaseFromKeyword(L"TabNum", 0);
        ASSERT_NE(label, nullptr);
        const wxRect area = label->GetRect();
        // GetRight is the last pixel inside the label, so one more is the first outside it, and 4
        // pixels of gap follow. A label from x 10 with width 50 ends at 59 and puts the total at
        // 64.
        EXPECT_EQ(dialog->GetPaintedTotalPlace().x, area.GetRight() + 1 + 4);
        // The total stands on the label's lower edge: its top plus the character height equals the
        // first pixel below the label.
        EXPECT_EQ(dialog->GetPaintedTotalPlace().y + dialog->GetCharHeight(),
                  area.GetBottom() + 1);
        Insert(*dialog, 2);
        JPUITabText& table = *dialog->GetTabText();
        table.SetUIStart(0);
        // Texts of different length, one with two lines, together with the mixed rotations and
        // alignments below, give the screenshot a varied table.
        const wxString texts[] = {"Introduction", "Chapter 1\nMethods", "Appendix"};
        for (int i = 0; i < 3; ++i)
            table.GetPanels()[static_cast<std::size_t>(i)]->GetTextField()->ChangeValue(texts[i]);
        table.SetTextAttrSelection(table.GetPanels()[1], JPUITabText::RotationAttr, 2);
        table.SetTextAttrSelection(table.GetPanels()[2], JPUITabText::AlignmentAttr, 0);
        table.SetTextAttrSelection(table.GetPanels()[2], JPUITabText::RotationAttr, 1);
        dialog->Refresh();
        dialog->Update();
        EXPECT_TRUE(SaveScreenshot(*dialog, "TabDialog"));
        ClickButton(*dialog, wxID_CANCEL);
    });
}

// --- Presets ---

TEST_F(TabDialog, ASavedPresetAppliedInALaterDialogGivesTheSameSettings)
{
    OpenTabs();
    // Declared outside the block so that the values outlive the first dialog, which is destroyed
    // before the second one is built.
    std::vector<KeyValue> saved;
    {
        auto dialog = Dialog();
        ASSERT_NE(dialog->GetPresets(), nullptr);
        RunModal(*dialog, [&] {
            SetSpin(*dialog, L"TotalCuts", 7);
            Insert(*dialog, 1);
            dialog->GetTabText()->SetTextAttrSelection(dialog->GetTabText()->GetPanels()[0],
                                                       JPUITabText::AlignmentAttr, 2);
            // Taken from the dialog before saving, so the later comparison covers the whole way
            // through the file and back.
            dialog->GetTabPreset(saved);
            wxTEST_DIALOG(dialog->OnPresetsSel(JPPresetBase::SaveEntry),
                          ExpectPresetName("Seven", wxID_OK));
            // The dialog is cancelled, yet the preset stays: saving a preset is not undone by
            // leaving the dialog.
            ClickButton(*dialog, wxID_CANCEL);
        });
    }
    EXPECT_EQ(Value(saved, L"TotalCuts"), L"7");
    EXPECT_EQ(Value(saved, L"*Align"), L"right");
    ASSERT_TRUE(wxFileExists(PresetsFile()));
    EXPECT_FALSE(Model().IsJobTemplate(L"Seven")) << "the session's own presets came back";

    auto dialog = Dialog();
    RunModal(*dialog, [&] {
        wxChoice* choice = dialog->GetPresets()->m_choice;
        // Two fixed entries and the one just saved.
        ASSERT_EQ(choice->GetCount(), 3u);
        EXPECT_EQ(choice->GetString(2), "Seven");
        Insert(*dialog, 2);
        dialog->GetTabText()->SetUIStart(0);
        dialog->GetTabText()->GetPanels()[1]->GetTextField()->ChangeValue("Kept");
        choice->SetSelection(2);
        dialog->OnPresetsSel(2);
        EXPECT_EQ(dialog->GetTabText()->GetPanels()[1]->GetTextField()->GetValue(), "Kept")
            << "a text typed before the preset is applied stays";
        EXPECT_EQ(dialog->GetNumCuts(), 7);
        EXPECT_EQ(dialog->GetTabText()->GetNumCuts(), 7);
        std::vector<KeyValue> applied;
        dialog->GetTabPreset(applied);
        EXPECT_EQ(Text(applied), Text(saved));
        EXPECT_EQ(dialog->GetTabText()->GetPanels()[1]->GetAlignment(), 2);
        EXPECT_EQ(dialog->GetPresets()->GetSelectName(), "Seven");
        // Any value other than 7 will do: the dialog then no longer matches the preset, so its
        // name may not stay selected.
        SetSpin(*dialog, L"TotalCuts", 5);
        EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND) << "a change clears the shown preset";
        ClickButton(*dialog, wxID_CANCEL);
    });
}

TEST_F(TabDialog, APresetWithoutAUsableCutCountKeepsTheDialogsAndAppliesTheRest)
{
    OpenTabs();
    // A missing count, zero, a text that is no number, and one that is too large. Each must be
    // ignored without losing the font and rotation stored beside it.
    const wchar_t* const cutCounts[] = {nullptr, L"0", L"x", L"40"};
    Model().InitTemplateInfo();
    for (const wchar_t* cuts : cutCounts) {
        Pairs settings;
        if (cuts != nullptr)
            settings.emplace_back(L"TotalCuts", cuts);
        settings.emplace_back(L"*Font", L"Courier");
        settings.emplace_back(L"*Rotation", L"0");
        // Each preset needs a name of its own, so that all four appear in the choice.
        const std::wstring name = cuts == nullptr ? L"none" : std::wstring(L"cuts ") + cuts;
        Model().CreateJobTemplate(name, L"1", settings, TemplatePreset);
    }
    ASSERT_EQ(Model().SaveJobTemplates(PresetsFile().ToStdWstring()), kModelResultOk);
    Model().RestoreTemplateInfo();
    // Entries 2 to 5 are the four presets after the two fixed ones. Their order does not matter,
    // since the same result is expected from each.
    for (int entry = 2; entry < 6; ++entry) {
        SCOPED_TRACE(entry);
        auto dialog = Dialog();
        RunModal(*dialog, [&] {
            Insert(*dialog, 1);
            // Six appears in none of the presets, so finding it afterwards means that the dialog's
            // own count was kept.
            SetSpin(*dialog, L"TotalCuts", 6);
            dialog->GetPresets()->m_choice->SetSelection(entry);
            dialog->OnPresetsSel(entry);
            EXPECT_EQ(dialog->GetNumCuts(), 6);
            EXPECT_EQ(dialog->GetTabText()->GetNumCuts(), 6);
            const Qn_TAB_TEXT& row = dialog->GetTabText()->GetRecords().At(0);
            EXPECT_EQ(row.attributes.font, L"Courier");
            // The attribute is an index and not the angle: the stored rotation "0" becomes 2.
            EXPECT_EQ(row.attributes.rotation, 2);
            EXPECT_EQ(row.attributes.size, L"12") << "a missing key gives the default";
            ClickButton(*dialog, wxID_CANCEL);
        });
    }
}

// --- The cut count without a presets file, and the tab set ---

TEST_F(TabDialog, WithoutAPresetsFileOKLeavesTheCutCountAndTheTabSet)
{
    OpenTabs();
    // The dialog has no control for the cut count here, so it must take the number from the
    // settings.
    Settings().SetTabNumCuts(8, -1);
    Pairs tabSet;
    Feature().GetTabSetting(tabSet, -1);
    auto dialog = Dialog(/*withPresets=*/false);
    EXPECT_EQ(dialog->GetPresets(), nullptr);
    EXPECT_EQ(dialog->GetCutCountId(), -1);
    RunModal(*dialog, [&] {
        Insert(*dialog, 9);
        // The ninth record, index 8, starts the second round: 8 % 8 + 1 = 1.
        EXPECT_EQ(dialog->GetTabText()->GetRecords().At(8).number, 1)
            << "numbered by the model's eight cuts";
        ClickButton(*dialog, wxID_OK);
    });
    EXPECT_EQ(Settings().GetTabNumCuts(-1), 8);
    Pairs after;
    Feature().GetTabSetting(after, -1);
    // Compared as text, pair by pair, so any key added, removed or changed in the tab set would
    // show.
    EXPECT_EQ(Text(after), Text(tabSet));
    EXPECT_EQ(Tabs().size(), 9u);
}

TEST_F(TabDialog, TheOwnerOpensTheTabDialogForTabsAndTabSets)
{
    OpenTabs();
    int opened = 0;
    for (int kind : {static_cast<int>(MMSettingTab), static_cast<int>(MMSettingTabSet)}) {
        SCOPED_TRACE(kind);
        // Made anew in each round and before HandleButtons, which returns only after the dialog
        // has been cancelled from in here.
        MixedMediaDialogsTest::WhenShown<JPDlgMMTab> act([&](JPDlgMMTab& dialog) {
            ++opened;
            // Presets belong to inserting tabs; the same dialog opened for a tab set comes without
            // them.
            EXPECT_EQ(dialog.GetPresets() != nullptr, kind == MMSettingTab);
            ClickButton(dialog, wxID_CANCEL);
        });
        // The result is true although the dialog was cancelled, so it does not say that anything
        // was written.
        EXPECT_TRUE(Owner().HandleButtons(static_cast<enumMMSettingType>(kind), &Frame()));
    }
    EXPECT_EQ(opened, 2);
    const JPUIConfig& config = *GetJPUIConfig(m_id);
    EXPECT_GT(config.m_nMMTabTextAttrWidth, 0) << "computed once, then kept";
    EXPECT_GE(config.m_nMMTabPageWidth, 70);
    EXPECT_EQ(config.m_nMMTabTextWidth, 160);
}

TEST_F(TabDialog, OKWithTheTabStockUnchangedLeavesTheTabSetAndListsTheNewTabs)
{
    OpenTabs();
    {
        auto first = Dialog();
        RunModal(*first, [&] {
            // Stores the dialog's tab stock as the job's tab set. The Cancel that follows does not
            // take it back, so the next dialog begins with the stock already stored.
            EXPECT_TRUE(first->SaveProperties(m_id)) << "the job had no tab set yet";
            ClickButton(*first, wxID_CANCEL);
        });
    }
    Pairs tabSet;
    Feature().GetTabSetting(tabSet, -1);
    ASSERT_FALSE(tabSet.empty());
    const std::size_t before = Current().GetSettingList().size();
    auto dialog = Dialog();
    RunModal(*dialog, [&] {
        Insert(*dialog, 2);
        // The same call now returns false, because the stock equals what the first dialog stored.
        EXPECT_FALSE(dialog->SaveProperties(m_id)) << "nothing changed: the owner is told so";
        ClickButton(*dialog, wxID_OK);
    });
    Pairs after;
    Feature().GetTabSetting(after, -1);
    EXPECT_EQ(Text(after), Text(tabSet));
    // Just the two inserted tabs are added; a tab set written a second time would show as another
    // setting or as a change in the pairs above.
    EXPECT_EQ(Current().GetSettingList().size(), before + 2);
    EXPECT_EQ(Owner().GetList()->GetListCtrl()->GetItemCount(), 2) << "the new tabs are listed";
}

TEST_F(TabDialog, TheTableLoadsItsAlignmentAndPreviewPicturesAtTheirSizes)
{
    OpenTabs();
    auto dialog = Dialog();
    JPUITabText& table = *dialog->GetTabText();
    for (int alignment = 0; alignment < 3; ++alignment) {
        SCOPED_TRACE(alignment);
        EXPECT_EQ(table.GetTextAlignmentBitmap(alignment).GetSize(), wxSize(14, 11));
    }
    // Only 0 to 2 name an alignment. Anything beyond gives an invalid bitmap that the caller can
    // test with IsOk.
    EXPECT_FALSE(table.GetTextAlignmentBitmap(3).IsOk());
    // A row on the stack with the table's panel as its parent. It is declared after the dialog and
    // so destroyed before it, which keeps the parent from deleting it as well.
    UITabText row(table.GetRowsPanel());
    for (int rotation = 0; rotation < 3; ++rotation) {
        for (int alignment = 0; alignment < 3; ++alignment) {
            // Gives each of the nine combinations its own number; rotation 2 with alignment 1 is
            // traced as 7.
            SCOPED_TRACE(rotation * 3 + alignment);
            row.SetTextAttr(L"Helvetica", L"12", rotation, alignment);
            EXPECT_EQ(table.GetPreviewBitmap(&row).GetSize(), wxSize(52, 101));
        }
    }
}

TEST_F(TabDialog, ARowWithoutItsOwnAttributesReportsNone)
{
    OpenTabs();
    auto dialog = Dialog();
    UITabText row(dialog->GetTabText()->GetRowsPanel());
    row.SetSettings(3, L"4", true, L"Text", L"Times", L"14", 1, 2);
    row.SetShowAttributes(false);
    // With the attributes hidden, the number, page, side and text are taken over while font, size,
    // rotation and alignment are ignored.
    row.SetSettings(5, L"6", false, L"Other", L"Courier", L"8", 0, 0);
    int number = 0;
    CStdStr<wchar_t> page;
    bool before = true;
    CStdStr<wchar_t> text;
    // These starting values show whether GetSettings writes to an attribute at all: for a row that
    // hides them, they must come back unchanged.
    CStdStr<wchar_t> font = L"unset";
    CStdStr<wchar_t> size = L"unset";
    int rotation = -1;
    int alignment = -1;
    row.GetSettings(number, page, before, text, font, size, rotation, alignment);
    EXPECT_EQ(number, 5);
    EXPECT_EQ(page, L"6");
    EXPECT_FALSE(before);
    EXPECT_EQ(text, L"Other");
    EXPECT_EQ(font, L"unset");
    EXPECT_EQ(rotation, -1);
    EXPECT_EQ(row.GetFontName(), "Times") << "the hidden attributes stay as they were";
    wxArrayInt widths;
    widths.Add(40);
    widths.Add(160);
    widths.Add(200);
    row.ReSize(widths);
    // The page field is six pixels narrower than its column: 40 - 6 = 34.
    EXPECT_EQ(row.GetPageField()->GetSize().x, 34);
    widths[0] = 70;
    row.ReSize(widths);
    // The same rule would give 64 for a column of 70, but the field stops growing at 60.
    EXPECT_EQ(row.GetPageField()->GetSize().x, 60);
    // The row is as wide as its three columns together, 70 + 160 + 200 = 430, and its height
    // follows from the line height.
    EXPECT_EQ(row.GetSize(), wxSize(430, TabTextGeometry::RowHeight(row.GetLineHeight())));
}
