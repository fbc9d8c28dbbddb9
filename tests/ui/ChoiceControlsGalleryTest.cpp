// One of each choice-type control in a panel, as the factory's styles build them: a picture for
// people to look at (test-artifacts/ChoiceControlsTest/choice-controls.png).
#include "ChoiceControls.h"

#include "JPUIBitmapButtons.h"
#include "JPUICheckBox.h"
#include "JPUIChoice.h"
#include "JPUIColorMode.h"
#include "JPUIComboBox.h"
#include "JPUIListBox.h"
#include "JPUIRadioButton.h"
#include "JPUISimplexCheckBox.h"

#include "JPCtrlData.h"
#include "Screenshot.h"

#include <wx/dcmemory.h>

namespace {

// Builds the controls into two columns of the container that Open makes, first the left column,
// then the right. The settings are written to the model before the controls are created, and one
// loop later makes each control read its value and draw its icons. The page-order pictures are
// drawn here, while the fold pictures come from the shared control data. Apart from the setup
// checks in Set, the test fails only if the picture cannot be saved, so the look of the controls
// is left to the viewer.
constexpr int FactoryStyle = 257;  // icon and lock
constexpr int CheckBoxStyle = 771; // icon, lock, centred, no name
constexpr int ListBoxStyle = 1281; // icon, lock, no lock in the column

class ChoiceControlsGallery : public ChoiceControlTest
{
};

// A page-order picture: two numbered pages side by side or one above the other.
wxBitmap PageOrderPicture(bool across, bool reversed)
{
    wxBitmap picture(28, 28);
    {
        // The inner block ends the life of the device context, which releases the bitmap from it
        // before the bitmap is returned and used elsewhere.
        wxMemoryDC dc(picture);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(wxFontInfo(7));
        // Both layouts leave two clear pixels between the pages: across, the first covers x 2 to
        // 12 and the second starts at 15; stacked, the first covers y 1 to 12 and the second
        // starts at 15.
        const wxRect first = across ? wxRect(2, 6, 11, 16) : wxRect(7, 1, 14, 12);
        const wxRect second = across ? wxRect(15, 6, 11, 16) : wxRect(7, 15, 14, 12);
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawRectangle(first);
        dc.DrawRectangle(second);
        dc.DrawLabel(reversed ? "2" : "1", first, wxALIGN_CENTER);
        dc.DrawLabel(reversed ? "1" : "2", second, wxALIGN_CENTER);
    }
    return picture;
}

} // namespace

TEST_F(ChoiceControlsGallery, ShowsOneOfEachControl)
{
    const long session = Open();
    Set(L"*MediaType", L"Gloss");
    Set(L"*QnCollate", L"True");
    // Two controls in the right column share this key, the radio buttons with pictures and the
    // ones in the factory style, so both show the same setting.
    Set(L"*QnFold", L"Half");
    Model().SetControlOptionEnabled(L"*QnColorMode", L"QnColorModeDEF", true);
    Frame().SetClientSize(760, 560);
    Container()->SetSize(Frame().GetClientSize());
    Container()->SetBackgroundColour(*wxWHITE);

    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(left, 0, wxALL, 8);
    columns->Add(right, 0, wxALL, 8);
    Container()->GetSizer()->Add(columns);
    std::vector<JPUIBase*> items;
    // Registers the control with the container and also places it in a column; the list kept in
    // items lets the loop below refresh them all once the last one exists.
    const auto add = [&](wxBoxSizer* column, JPUIBase* item) {
        Container()->AddUIBase(item, /*inDialog=*/false);
        column->Add(item, 0, wxBOTTOM, 10);
        items.push_back(item);
    };

    add(left, new JPUIChoice(session, Container(), L"*QnOutputOrder", FactoryStyle));
    add(left, new JPUIComboBox(session, Container(), L"*MediaType", FactoryStyle));
    add(left, new JPUICheckBox(session, Container(), L"*QnCollate", CheckBoxStyle));
    add(left, new JPUISimplexCheckBox(session, Container(), CheckBoxStyle));
    add(left, new JPUIListBox(session, Container(), L"*QnDuplex", ListBoxStyle));

    auto* pictures =
        new JPUIRadioButton(session, Container(), L"*QnFold", L"Fold", {L"", L"", L""}, 0, 40 + 6);
    JPCtrlData& control = *GetGlobalData();
    pictures->m_bitmaps = {JPCtrlData::LoadJPBitmap(3050), control.GetCommonBitmap(31),
                           control.GetCommonBitmap(32)};
    add(right, pictures);
    add(right, new JPUIRadioButton(session, Container(), L"*QnFold", FactoryStyle, 0));
    auto* order = new JPUIBitmapButtons(session, Container(), L"PageOrder", L"Page Order:", 0);
    // Names, pictures and tooltips are matched by position: the third, RightHorizontal, gets the
    // picture drawn across and reversed, with 2 on the left and 1 on the right.
    order->CreateButtons({L"LeftHorizontal", L"LeftVertical", L"RightHorizontal"},
                         {PageOrderPicture(true, false), PageOrderPicture(false, false),
                          PageOrderPicture(true, true)});
    order->SetButtonsToolTip({L"Left Horizontal", L"Left Vertical", L"Right Horizontal"});
    add(right, order);
    add(right, new JPUIColorMode(session, Container(), L"*QnColorMode"));

    for (JPUIBase* item : items) {
        item->SetUIFromControl();
        item->DisplayIcons();
    }
    // Selected after the loop, so that reading the controls from the model cannot replace the
    // choice.
    order->SetUISelection(1L);
    Container()->Layout();
    PumpEvents(std::chrono::milliseconds(300));
    EXPECT_TRUE(SaveScreenshot(*Container(), "choice-controls"));
}
