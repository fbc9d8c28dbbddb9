// What option items build for their controls: drop-down widths, the integer spin field, radio
// rows, settings tooltips (masked passwords among them), range tips, arrow images and the page
// outline with its clipping.
#include "Canvas.h"
#include "OptionItems.h"

#include "CNBitmapButton.h"
#include "CNSpinCtrl.h"
#include "JPCtrlData.h"
#include "JPResourceManager.h"

#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/spinbutt.h>

namespace {

// The tests build one item on a session and inspect the controls, sizers or strings it returns.
// Static helpers of JPUIBase, such as GetRangeTip and DrawDuplexBorder, are called without an
// item.
class OptionBuilders : public OptionItemTest
{
protected:
    JPUIBase* Item(long session)
    {
        // The item is a child of Frame(), and wxWidgets deletes child windows along with their
        // parent, so the tests never delete it themselves.
        return new JPUIBase(session, &Frame(), L"*MediaType", L"Media", JPStyleNoName);
    }
};

} // namespace

TEST_F(OptionBuilders, SizesDropDownsBetween60And180Pixels)
{
    JPUIBase* item = Item(Open(1));
    const wxString shortText = "A4";
    // The expected width is measured at run time because text and scroll bar widths depend on the
    // font and theme: widest text, plus the scroll bar, plus 30 pixels.
    const int measured = UIBase::GetStringsMaxWidth(wxArrayString(1, &shortText), item) +
                         wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) + 30;
    struct Case
    {
        wxArrayString texts;
        wxSize size;
        bool changed;
        wxSize result;
    };
    // A given width of 120 is kept and the call answers false. A width of -1 asks for a computed
    // one: no texts give the lower limit 60, 200 letters W the upper limit 180, and "A4" its
    // measured width held between the two. A computed width also replaces the height 33 with -1.
    const Case cases[] = {
        {wxArrayString(1, &shortText), wxSize(120, 33), false, wxSize(120, 33)},
        {wxArrayString(), wxSize(-1, 33), true, wxSize(60, -1)},
        {wxArrayString(1, wxString(200, 'W')), wxSize(-1, 33), true, wxSize(180, -1)},
        {wxArrayString(1, &shortText), wxSize(-1, 33), true,
         wxSize(std::max(60, std::min(180, measured)), -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.texts.size() << " texts, width " << c.size.x);
        // SetComboBoxWidth changes its argument in place, so each case works on a copy.
        wxSize size = c.size;
        EXPECT_EQ(item->SetComboBoxWidth(c.texts, size), c.changed);
        EXPECT_EQ(size, c.result);
    }
}

TEST_F(OptionBuilders, MeasuresASpinFieldByItsLongestNumberAndTwoNines)
{
    JPUIBase* item = Item(Open(1));
    CNSpinCtrl* spin = item->CreateSpinControl(-5, 250, 5, 0);
    EXPECT_EQ(spin->GetId(), item->GetUIId());
    EXPECT_EQ(spin->m_nMaxLength, 4);
    EXPECT_EQ(spin->m_nStep, 5);
    EXPECT_EQ(spin->GetMin(), -5);
    EXPECT_EQ(spin->GetMax(), 250);
    // The control's width includes its arrow buttons. Subtracting them leaves the text part, which
    // is what the sample "250-99" plus 20 pixels must match.
    const int textWidth = spin->GetSize().x - spin->GetSpinButton()->GetSize().x;
    EXPECT_EQ(textWidth, UIBase::GetStringSize("250-99", item).x + 20);
}

TEST_F(OptionBuilders, NumbersRadioButtonsFromTheFirstIdOrAutomatically)
{
    JPUIBase* item = Item(Open(1));
    const std::vector<CStdStr<wchar_t>> labels = {L"Off", L"Long & Short", L"On"};
    const int before = item->GetUIIdCount();
    wxBoxSizer* row = item->CreateRadios(10020, labels, wxHORIZONTAL, 6, true);
    item->AddSizer(row, 0, 0); // the caller places it
    EXPECT_EQ(item->GetUIId(), 10020);
    // The item's own id already counts as the first button's, so three buttons raise the count by
    // two only.
    EXPECT_EQ(item->GetUIIdCount(), before + 2);
    for (int n = 0; n < 3; ++n) {
        auto* button = dynamic_cast<wxRadioButton*>(row->GetItem(n)->GetWindow());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetId(), 10020 + n);
        // The gap of 6 belongs to the second and third buttons; the first starts flush with the
        // row.
        EXPECT_EQ(row->GetItem(n)->GetBorder(), n == 0 ? 0 : 6);
    }
    // A single ampersand in a wxWidgets label marks the keyboard shortcut letter, so it has to be
    // doubled to appear as text.
    EXPECT_EQ(static_cast<wxRadioButton*>(row->GetItem(1)->GetWindow())->GetLabel(),
              "Long && Short");

    wxBoxSizer* automatic = item->CreateRadios(wxID_ANY, labels, wxVERTICAL, 4, true);
    item->AddSizer(automatic, 0, 0);
    std::vector<int> ids;
    for (int n = 0; n < 3; ++n)
        ids.push_back(automatic->GetItem(n)->GetWindow()->GetId());
    // With wxID_ANY the ids come from wxWidgets, which generates negative ones. They therefore
    // cannot collide with positive ids such as 10020 above.
    EXPECT_LT(ids[0], 0);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
}

TEST_F(OptionBuilders, ReservesTheIdsOfItsRadioButtons)
{
    JPUIBase* item = Item(Open(1));
    JPResourceManager& ids = Session().GetResources();
    // This takes one id from the manager, and the buttons use it and the two after it. Without the
    // reservation the manager's next answer would be first + 1, already the id of the second
    // button.
    const int first = ids.GetNewId();
    item->AddSizer(item->CreateRadioButtons(first, {L"Off", L"Long Edge", L"Short Edge"},
                                            JPStyleVerticalRadio, 4, true),
                   0, 0);
    EXPECT_EQ(ids.GetNewId(), first + 3) << "the buttons' ids are not handed out again";
}

TEST_F(OptionBuilders, MakesArrowItemsThatRepeatWhileHeld)
{
    const long session = Open(1);
    auto* arrow = new JPUIBase(session, &Frame(), 4);
    auto* button = dynamic_cast<CNBitmapButton*>(arrow->GetUIHandle());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->m_bAutoRepeat);
    // IsSameAs compares the shared bitmap data, not the pixels, so it holds only if the button and
    // GetArrowBitmap refer to the same underlying bitmap. State 1 is the hover picture and state 2
    // the pressed one.
    EXPECT_TRUE(button->m_bmpHover.IsSameAs(JPUIBase::GetArrowBitmap(4, 1)));
    EXPECT_TRUE(button->m_bmpPressed.IsSameAs(JPUIBase::GetArrowBitmap(4, 2)));
}

TEST_F(OptionBuilders, EndsAHorizontalRowWithAnEmptyLastLabelInASpacer)
{
    JPUIBase* item = Item(Open(1));
    const std::vector<CStdStr<wchar_t>> labels = {L"Off", L""};
    wxBoxSizer* row = item->CreateRadios(wxID_ANY, labels, wxHORIZONTAL, 9, false);
    item->AddSizer(row, 0, 0);
    // The two labels take two entries, and the empty last label adds a spacer as wide as the gap,
    // 9 pixels. The column below gets no such spacer and stays at two.
    ASSERT_EQ(row->GetItemCount(), 3u);
    EXPECT_TRUE(row->GetItem(2)->IsSpacer());
    EXPECT_EQ(row->GetItem(2)->GetSize(), wxSize(9, 0));

    wxBoxSizer* column = item->CreateRadios(wxID_ANY, labels, wxVERTICAL, 9, false);
    item->AddSizer(column, 0, 0);
    EXPECT_EQ(column->GetItemCount(), 2u);
}

TEST_F(OptionBuilders, SplitsLongTipValuesAndMasksPasswords)
{
    JPUIBase* item = Item(Open(1));
    // The quotation marks count towards the split: 118 letters and two quotes make 120 characters,
    // shown as rows of 50, 50 and 20. Continuation rows have an empty name so that both arrays
    // keep the same length.
    const std::wstring note(118, L'n');
    wxArrayString names;
    wxArrayString values;
    item->GetSettingsTips({{L"*QnNotes1", note},
                           {L"*NoSuchOption", L"x"},
                           {L"*QnJobPassword", L"hunter2"},
                           {L"*Duplex", L"None"}},
                          names, values);
    ASSERT_EQ(names.size(), values.size());
    // Three rows for the notes and one each for the password and the duplex setting make five; the
    // option that does not exist yields no row.
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], "Notes: ");
    EXPECT_EQ(names[1], "");
    EXPECT_EQ(names[2], "");
    EXPECT_EQ(values[0].length(), 50u);
    EXPECT_EQ(values[1].length(), 50u);
    EXPECT_EQ(values[2].length(), 20u);
    EXPECT_TRUE(values[0].StartsWith("\""));
    EXPECT_TRUE(values[2].EndsWith("\""));
    EXPECT_EQ(names[3], "Job Password: ");
    // The mask is eight asterisks although the password has seven characters, so it does not
    // mirror the length.
    EXPECT_EQ(values[3], "\"********\"");
    EXPECT_EQ(names[4], "Two-Sided: ");
    EXPECT_EQ(values[4], "None");
    for (const wxString& value : values)
        EXPECT_FALSE(value.Contains("hunter2"));
}

TEST_F(OptionBuilders, WritesRangeTips)
{
    EXPECT_EQ(JPUIBase::GetRangeTip(0, 100), L"(0-100)");
    // The dash between the limits is written as is after a negative or before a positive number,
    // so -10 and 10 give "(-10-10)".
    EXPECT_EQ(JPUIBase::GetRangeTip(-10, 10), L"(-10-10)");
}

TEST_F(OptionBuilders, PicksTheArrowOfEachDirectionAndState)
{
    Open(1);
    struct Case
    {
        int direction;
        int state;
        int32_t entry; // of the common bitmaps
    };
    // Directions 0 and 3 share entry 20. A state other than 0 picks the neighbouring entry:
    // direction 4 goes from 22 to 23 in state 1, direction 1 from 24 to 25 in state 2.
    const Case cases[] = {
        {4, 0, 22}, {4, 1, 23}, {0, 0, 20}, {3, 0, 20}, {1, 0, 24}, {1, 2, 25}, {2, 1, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << "/" << c.state);
        const wxBitmap arrow = JPUIBase::GetArrowBitmap(c.direction, c.state);
        EXPECT_TRUE(arrow.IsSameAs(GetGlobalData()->GetCommonBitmap(c.entry)));
    }
}

TEST_F(OptionBuilders, DrawsAFoldedPageAndClipsLaterDrawingToIt)
{
    // Page (10, 10) to (69, 89) with a fold of 10 at the top left.
    struct Case
    {
        bool shortClip;
        wxColour insideFold; // the triangle the fold line cuts off the page
    };
    for (const Case& c : {Case{true, *wxBLUE}, Case{false, *wxWHITE}}) {
        SCOPED_TRACE(c.shortClip);
        Canvas canvas(100, 100);
        wxMemoryDC& dc = canvas.DC();
        dc.SetBrush(*wxWHITE_BRUSH);
        JPUIBase::DrawDuplexBorder(dc, wxRect(10, 10, 60, 80), 10, true, c.shortClip, *wxBLACK);
        dc.SetBrush(*wxBLUE_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
        // The rectangle covers the whole canvas, so a pixel that stays white must lie outside the
        // clipping region that DrawDuplexBorder left on the device context.
        dc.DrawRectangle(0, 0, 100, 100);

        EXPECT_EQ(canvas.At(40, 50), *wxBLUE) << "on the page";
        EXPECT_EQ(canvas.At(5, 50), *wxWHITE) << "left of the page";
        EXPECT_EQ(canvas.At(11, 11), *wxWHITE) << "the corner cut off";
        // The fold line runs from (20, 10) to (10, 20), where x + y is 30. The point (11, 11) sums
        // to 22 and is cut off in both cases; (17, 17) sums to 34 and lies in the folded triangle,
        // which only the short clip leaves open to drawing.
        EXPECT_EQ(canvas.At(17, 17), c.insideFold);
    }
}

TEST_F(OptionBuilders, OutlinesThePageWithTheFold)
{
    Canvas canvas(100, 100);
    wxMemoryDC& dc = canvas.DC();
    dc.SetBrush(*wxWHITE_BRUSH);
    JPUIBase::DrawDuplexBorder(dc, wxRect(10, 10, 60, 80), 10, false, true, *wxRED);
    // Right corner folded: (69, 20), (69, 89), (10, 89), (10, 10), (59, 10), (59, 20).
    for (const wxPoint& edge : {wxPoint(69, 50), wxPoint(40, 89), wxPoint(10, 50), wxPoint(30, 10),
                                wxPoint(59, 15), wxPoint(64, 20)}) {
        SCOPED_TRACE(testing::Message() << edge.x << "," << edge.y);
        // Four points lie on the sides of the page, while (59, 15) and (64, 20) lie on the two
        // inner edges of the folded corner.
        EXPECT_EQ(canvas.At(edge.x, edge.y), *wxRED);
    }
    // GTK smooths the slanted fold: its pixels are red-tinged, not pure red.
    EXPECT_NE(canvas.At(64, 15), *wxWHITE) << "the fold from (69, 20) to (59, 10)";
    // On the fold x - y is 49. Here it is 55, which puts the point beyond the fold, where nothing
    // may be drawn.
    EXPECT_EQ(canvas.At(67, 12), *wxWHITE) << "outside the folded corner";
}
