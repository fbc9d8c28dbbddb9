// The report list: titles shortened with dots, column geometry, cell texts, Return and the
// painting notice.
#include "EventPump.h"
#include "GuiTest.h"
#include "Screenshot.h"
#include "UserInput.h"

#include "CNListCtrl.h"
#include "UIBase.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <vector>

namespace {

// Records, for every paint, whether it changed a title and whether it sent the notice.
class RecordingList : public CNListCtrl
{
public:
    using CNListCtrl::CNListCtrl;

    struct Paint
    {
        bool changedTitle;
        bool notified;
    };

    void OnPaint(wxPaintEvent& event) override
    {
        // Title and count are read on both sides of the base's painting, so a notice is credited
        // to this paint only if its handler has run by the time the base returns.
        const wxString before = GetColumnText(0);
        const int noticesBefore = notices;
        CNListCtrl::OnPaint(event);
        paints.push_back({GetColumnText(0) != before, notices > noticesBefore});
    }

    // Raised by the handler a test binds to the parent, not by this class; without such a handler
    // it stays 0.
    int notices = 0;
    std::vector<Paint> paints;
};

class ReportLists : public GuiTest
{
protected:
    // A list of two columns (50 and 70 pixels) and two rows, in a panel filling the frame.
    template <typename List = CNListCtrl> List* MakeList(const char* firstTitle = "Name")
    {
        m_panel = new wxPanel(&Frame());
        auto* list = new List(m_panel, wxID_ANY, wxPoint(10, 10), wxSize(400, 200), wxLC_REPORT);
        list->CreateListCtrlHeaders(Strings({firstTitle, "Value"}), Ints({50, 70}), -1);
        list->InsertItem(0, "Media");
        list->SetItem(0, 1, "Plain");
        list->InsertItem(1, "Copies");
        list->SetItem(1, 1, "2");
        // The size event makes the frame stretch the panel over its client area; without it the
        // list could lie outside a panel that is still small.
        Frame().SendSizeEvent();
        PumpEvents();
        return list;
    }

    static wxArrayString Strings(std::initializer_list<const char*> texts)
    {
        wxArrayString strings;
        for (const char* text : texts)
            strings.push_back(text);
        return strings;
    }

    static wxArrayInt Ints(std::initializer_list<int> values)
    {
        wxArrayInt ints;
        for (int value : values)
            ints.push_back(value);
        return ints;
    }

    wxPanel* m_panel = nullptr;
};

} // namespace

TEST_F(ReportLists, HeadersTakeTheirWidthsOrTheDefaultOrTheToolkits)
{
    // The toolkit's own column width differs between platforms, so it is measured on a bare list.
    auto* plain =
        new wxListCtrl(&Frame(), wxID_ANY, wxDefaultPosition, wxSize(300, 100), wxLC_REPORT);
    plain->InsertColumn(0, "A");
    const int toolkitWidth = plain->GetColumnWidth(0);
    struct Case
    {
        int defaultWidth;
        std::vector<int> expected;
    };
    // The widths given are 120 and 0 for three titles. The zero and the missing third entry are
    // treated alike: both take the default, and a default of -1 leaves the toolkit's width.
    for (const Case& c : {Case{-1, {120, toolkitWidth, toolkitWidth}}, Case{60, {120, 60, 60}}}) {
        SCOPED_TRACE(c.defaultWidth);
        auto* list =
            new CNListCtrl(&Frame(), wxID_ANY, wxDefaultPosition, wxSize(300, 100), wxLC_REPORT);
        list->CreateListCtrlHeaders(Strings({"One", "Two", "Three"}), Ints({120, 0}),
                                    c.defaultWidth);
        ASSERT_EQ(list->GetColumnCount(), 3);
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(list->GetColumnWidth(column), c.expected[column]) << "column " << column;
        wxListItem item;
        // GetColumn fills in only what the mask names, so the alignment has to be asked for.
        item.SetMask(wxLIST_MASK_FORMAT);
        list->GetColumn(2, item);
        EXPECT_EQ(item.GetAlign(), wxLIST_FORMAT_LEFT);
    }
}

TEST_F(ReportLists, ANarrowColumnShowsItsTitleWithDotsAndKeepsTheFullTitle)
{
    const wxString full = "Paper catalog name";
    CNListCtrl* list = MakeList(full);
    list->SetColumnWidth(0, 60);
    // The title is fitted while painting, not when the width is set, so the test asks for a paint
    // and waits for its result.
    list->Refresh();
    ASSERT_TRUE(PumpUntil([&] { return list->GetColumnText(0).EndsWith("..."); }));
    EXPECT_EQ(list->GetOriginalColumnText(0), full);
    {
        wxClientDC dc(list);
        UIBase::GetDC(dc, list);
        // 5 pixels of margin on each side of a 60 pixel column leave 50 for the text.
        EXPECT_LT(dc.GetTextExtent(list->GetColumnText(0)).GetWidth(), 60 - 2 * 5)
            << "within the header's margins";
    }
    EXPECT_TRUE(SaveScreenshot(*list, "report-list-shortened-title"));

    list->SetColumnWidth(0, 250);
    list->Refresh();
    EXPECT_TRUE(PumpUntil([&] { return list->GetColumnText(0) == full; }))
        << "widened again, the full title comes back";

    // The order matters: column 0 is wide again and shows its full title at this point, so that is
    // what the list picks up when the deletion makes it read the titles anew.
    list->DeleteColumn(1);
    EXPECT_EQ(list->GetOriginalColumnText(0), full) << "taken again from the shown title";
}

TEST_F(ReportLists, FindsTheColumnUnderAnX)
{
    CNListCtrl* list = MakeList();
    struct Case
    {
        int x;
        int column;
    };
    // The columns are 50 and 70 wide, so the first covers 0 to 49 and the second 50 to 119. An x
    // left of the list counts as column 0. From 120 on the answer is 2, the number of columns,
    // which is no valid index; a list without columns answers 0 in the same way.
    for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{49, 0}, Case{50, 1}, Case{119, 1},
                          Case{120, 2}, Case{200, 2}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(list->GetColumnFromXPos(c.x), c.column);
    }
    auto* empty =
        new CNListCtrl(&Frame(), wxID_ANY, wxDefaultPosition, wxSize(100, 100), wxLC_REPORT);
    EXPECT_EQ(empty->GetColumnFromXPos(10), 0);
}

TEST_F(ReportLists, ReadsCellTextsAndPositionsWithEmptyAnswersOutside)
{
    CNListCtrl* list = MakeList();
    struct Case
    {
        long item;
        int column;
        const char* text;
    };
    // The last three cases step past the rows, past the columns and below zero.
    for (const Case& c : {Case{0, 0, "Media"}, Case{0, 1, "Plain"}, Case{1, 1, "2"}, Case{2, 0, ""},
                          Case{0, 2, ""}, Case{-1, 0, ""}}) {
        SCOPED_TRACE(testing::Message() << c.item << "," << c.column);
        EXPECT_EQ(list->GetColumnItemText(c.item, c.column), c.text);
    }
    EXPECT_EQ(list->GetColumnText(5), "");

    wxPoint row;
    list->GetItemPosition(1, row);
    wxPoint cell;
    list->GetCellPos(1, 1, cell);
    // The second cell starts where the first column's 50 pixels end, counted from the row's own x,
    // and shares the row's y.
    EXPECT_EQ(cell, wxPoint(row.x + 50, row.y));
}

TEST_F(ReportLists, ReturnPressesTheDialogsEnabledDefaultButton)
{
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        auto* dialog = new wxDialog(&Frame(), wxID_ANY, "List");
        auto* list =
            new CNListCtrl(dialog, wxID_ANY, wxDefaultPosition, wxSize(200, 100), wxLC_REPORT);
        list->InsertColumn(0, "Name");
        list->InsertItem(0, "Media");
        auto* ok = new wxButton(dialog, wxID_OK, "OK");
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(list, wxSizerFlags().Expand().Border());
        column->Add(ok, wxSizerFlags().Border());
        dialog->SetSizerAndFit(column);
        ok->SetDefault();
        ok->Enable(enabled);
        int clicks = 0;
        // The handler does not skip the event, so it goes no further and the dialog stays up until
        // it is destroyed below.
        ok->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
        dialog->Show();
        PumpEvents();
        // The rows live in an inner window of the list, and that is the one that receives the
        // keys.
        list->GetMainWindow()->SetFocus();
        PumpEvents();
        PressKey(WXK_RETURN);
        PumpEvents();
        EXPECT_EQ(clicks, enabled ? 1 : 0);
        dialog->Destroy();
        // A dialog is really deleted only when pending work is done, so the events run before the
        // next round opens another.
        PumpEvents();
    }
}

TEST_F(ReportLists, NotifiesTheParentAfterEachPaintThatNeededNoTitleFitting)
{
    RecordingList* list = MakeList<RecordingList>();
    wxObject* noticeObject = nullptr;
    int noticeId = 0;
    // The notice is a command event caught at the list's parent. Its sender and id are kept for
    // the checks after the waiting is over.
    m_panel->Bind(wxEVT_COMMAND_LISTCTRL_PAINTING, [&](wxCommandEvent& event) {
        ++list->notices;
        noticeObject = event.GetEventObject();
        noticeId = event.GetId();
    });

    list->m_notifyPaint = true;
    // Paints from building the list are dropped, so the record begins with the narrowed column.
    list->paints.clear();
    list->SetColumnWidth(0, 30);
    list->Refresh();
    // The first paint at 30 pixels shortens the title and sends nothing; the notice comes with a
    // later paint that finds the title fitting. Pumping once more lets further paints in, which
    // would reveal a second fitting.
    ASSERT_TRUE(PumpUntil([&] { return list->notices > 0; }));
    PumpEvents();
    int fitting = 0;
    for (const RecordingList::Paint& paint : list->paints) {
        EXPECT_NE(paint.changedTitle, paint.notified) << "one or the other, every paint";
        fitting += paint.changedTitle ? 1 : 0;
    }
    // Once shortened, the title must be left alone. A list that changed it at every paint would
    // never reach one that sends the notice.
    EXPECT_EQ(fitting, 1);
    // The id is -1, so a receiver has to tell lists apart by the event object.
    EXPECT_EQ(noticeObject, list);
    EXPECT_EQ(noticeId, -1);

    list->m_notifyPaint = false;
    list->notices = 0;
    list->paints.clear();
    list->Refresh();
    // With the notice switched off there is none to wait for, so the recorded paint itself shows
    // that painting took place.
    ASSERT_TRUE(PumpUntil([&] { return !list->paints.empty(); }));
    EXPECT_EQ(list->notices, 0);
}
