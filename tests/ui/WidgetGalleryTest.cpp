// One of each owner-drawn widget, enabled and disabled, in one panel: a picture for people to
// look at (test-artifacts/WidgetsTest/widget-gallery.png).
#include "EventPump.h"
#include "GuiTest.h"
#include "Screenshot.h"

#include "CNArrowBitmap.h"
#include "CNBitmapButton.h"
#include "CNChoice.h"
#include "CNComboBox.h"
#include "CNFloatSpinCtrl.h"
#include "CNListBox.h"
#include "CNSpinCtrl.h"
#include "CNTextArrow.h"
#include "CNTextCtrl.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// The widgets of one column, each created as its owner creates it, in a panel that is enabled
// or disabled from the start (an arrow button draws its arrow grey when created disabled).
wxPanel* MakeColumn(wxWindow* owner, bool enabled)
{
    auto* column = new wxPanel(owner);
    column->Enable(enabled);
    // One column, so each Add starts a new row and the order of the calls is the order from top to
    // bottom.
    auto* grid = new wxFlexGridSizer(1);
    grid->Add(new wxStaticText(column, wxID_ANY, enabled ? "Enabled" : "Disabled"),
              wxSizerFlags().Border(wxALL, 4));
    wxWindow* const parent = column;
    // Takes single windows only; a row of several widgets is a sizer and goes to the grid
    // directly, with the same border.
    auto add = [&](wxWindow* window) { grid->Add(window, wxSizerFlags().Border(wxALL, 4)); };

    auto* arrows = new wxBoxSizer(wxHORIZONTAL);
    for (int direction : {ArrowLeft, ArrowRight, ArrowUp, ArrowDown}) {
        auto* arrow = new CNBitmapButton(parent, wxID_ANY, direction, wxSize(10, 10), 5,
                                         wxColour(100, 100, 100), wxNullColour);
        arrows->Add(arrow, wxSizerFlags().Border(wxRIGHT, 6).Center());
    }
    const wxBitmap picture =
        CNArrowBitmap(ArrowDown, true, wxSize(16, 16), 8, *wxBLUE, *wxWHITE).m_bitmap;
    // The arrow picture is first composed onto a 38 by 38 ground, and the button then takes the
    // size of the result, so nothing is scaled.
    const wxBitmap icon = CNBitmapButton::GetBitmapWithRect(wxSize(38, 38), *wxWHITE, picture,
                                                            wxNullBitmap, RECT_ROUND);
    auto* iconButton = new CNBitmapButton(parent, wxID_ANY, icon, icon.GetSize());
    arrows->Add(iconButton);
    grid->Add(arrows, wxSizerFlags().Border(wxALL, 4));

    auto* list = new CNListBox(parent, wxID_ANY, wxDefaultPosition, wxSize(140, -1));
    // The ampersand lets the picture show whether the list draws it as text or swallows it as a
    // mnemonic.
    for (const char* text : {"Letter", "A4", "Tabloid & Ledger"})
        list->AppendItem(text);
    list->SetStrings(1);
    wxPoint dropPosition(0, 0);
    // Only the width is given; GetBestSize fills in the height for the rows, and the list takes
    // the result as its initial size.
    wxSize dropSize(140, 0);
    list->GetBestSize(dropPosition, dropSize, 0); // sized as it drops down
    list->SetInitialSize(dropSize);
    add(list);

    auto* combo = new CNComboBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    combo->Append("Plain & Simple", true);
    combo->Append("Heavy", true);
    combo->SetSelection(0);
    add(combo);

    auto* choice = new CNChoice(parent, wxID_ANY);
    choice->Append("-Draft preset");
    choice->SetSelection(0);
    add(choice);

    auto* spin = new CNSpinCtrl;
    spin->Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(80, -1), 0, 0, 100, 0,
                 "wxSpinCtrl");
    // The range is widened before the value is set, so that the value is judged by the final
    // limits.
    spin->SetRange(1, 999);
    spin->SetValue("25");
    add(spin);

    auto* floatRow = new wxBoxSizer(wxHORIZONTAL);
    auto* floatSpin = new CNFloatSpinCtrl(parent, wxID_ANY, -500, 500, "%0.2f", wxDefaultPosition,
                                          wxDefaultSize, 8);
    floatSpin->SetRangeFormat("(%s-%s)");
    floatSpin->SetRange(-500, 500);
    floatSpin->SetValue(125);
    floatRow->Add(floatSpin, wxSizerFlags().Border(wxRIGHT, 2));
    // The range label is a window of its own, so the row has to place it; adding the field alone
    // would leave it outside the layout.
    floatRow->Add(floatSpin->m_rangeLabel, wxSizerFlags().Center().Border(wxRIGHT, 4));
    grid->Add(floatRow, wxSizerFlags().Border(wxALL, 4));

    auto* text = new CNTextCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(140, -1), 0);
    text->SetValue("1,4,5-20");
    add(text);

    auto* dateText = new CNTextArrow(parent, wxID_ANY, wxDefaultPosition, wxSize(130, -1), 0);
    dateText->SetValue("12/24/25 Wed");
    add(dateText);

    column->SetSizerAndFit(grid);
    return column;
}

} // namespace

class WidgetGallery : public GuiTest
{
};

// The one check is that the picture could be written. How the widgets look is left to whoever
// opens it, so a drawing mistake does not fail this test.
TEST_F(WidgetGallery, ShowsEachWidgetEnabledAndDisabled)
{
    auto* panel = new wxPanel(&Frame());
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    for (const bool enabled : {true, false})
        columns->Add(MakeColumn(panel, enabled), wxSizerFlags().Border(wxALL, 8));
    // Sized from the inside out: the columns fit their widgets, the panel fits the columns, and
    // the frame then takes the panel's size, so that no widget is cut off in the picture.
    panel->SetSizerAndFit(columns);
    Frame().SetClientSize(panel->GetSize());
    // Gives the widgets time to be laid out and painted before the panel is captured.
    PumpEvents(std::chrono::milliseconds(200));
    EXPECT_TRUE(SaveScreenshot(*panel, "widget-gallery"));
}
