/*
 * Checks a dialog for entering a paper width and height by building it over a live model, acting
 * on its controls and comparing what they show with what the model holds. Each test calls Open()
 * before Make(), and the helpers find the controls by keys taken from that model. Building the
 * dialog already writes its starting size to the model and typing updates it at once, so Cancel
 * has to put the earlier size back. The size stays in points whichever unit is displayed.
 */
#include "JobDialogs.h"

#include "CNFloatSpinCtrl.h"
#include "JPUIRadioButton.h"
#include "JPUIUnitSize.h"

#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace {

class CustomPageSizeDialog : public JobDialogTest
{
protected:
    std::unique_ptr<JPDlgCustomPageSize> Make(const wchar_t* setting, bool feedEdge = false,
                                              const wchar_t* widthLabel = L"Width",
                                              const wchar_t* heightLabel = L"Height")
    {
        return std::make_unique<JPDlgCustomPageSize>(
            Id(), &Frame(), L"Custom Paper Size", setting,
            KeyValue(Model().GetCustomPageSizeWidthKey(), widthLabel),
            KeyValue(Model().GetCustomPageSizeHeightKey(), heightLabel), feedEdge);
    }
    JPUIUnitSize& Length(JPDlgCustomPageSize& dialog, const CStdStr<wchar_t>& key)
    {
        auto* length = dynamic_cast<JPUIUnitSize*>(dialog.GetUIBaseFromKeyword(key, 0));
        EXPECT_NE(length, nullptr);
        return *length;
    }
    JPUIUnitSize& Width(JPDlgCustomPageSize& d) { return Length(d, Model().GetCustomPageSizeWidthKey()); }
    JPUIUnitSize& Height(JPDlgCustomPageSize& d) { return Length(d, Model().GetCustomPageSizeHeightKey()); }
    // The user picks the unit's radio button.
    void ChooseUnit(JPDlgCustomPageSize& dialog, const wchar_t* unit)
    {
        // A failed ASSERT leaves only this helper, so the calling test would carry on with the old
        // unit.
        auto* units = dynamic_cast<JPUIRadioButton*>(
            dialog.GetUIBaseFromKeyword(Model().GetCustomPageSizeUnitKey(), 0));
        ASSERT_NE(units, nullptr);
        CStdStr<wchar_t> text;
        // The buttons are selected by their displayed text, so the unit key is translated first.
        // The event is then built by hand, with the button group as its source, to run the
        // dialog's handling within this call.
        units->OptionKeyToDisplayString(unit, text);
        units->SetUISelection(wxString(text));
        wxCommandEvent event(wxEVT_RADIOBUTTON, units->GetUIId());
        event.SetEventObject(units->GetUIHandle());
        dialog.GetEventHandler()->ProcessEvent(event);
    }
    static wxString Shown(const JPUIUnitSize& length)
    {
        wxString text;
        length.GetUISelection(text);
        return text;
    }
    // The field's text replaced as a paste would replace it: the field's own events run.
    static void Type(CNFloatSpinCtrl* spin, const wxString& text) { spin->GetText()->SetValue(text); }
    // Screen coordinates keep the two fields comparable, since GetPosition counts from each
    // window's own parent.
    static int FieldX(const JPUIUnitSize& length) { return length.GetSpin()->GetScreenPosition().x; }
};

} // namespace

TEST_F(CustomPageSizeDialog, LinesUpTheNumberFieldsWhateverTheLabels)
{
    Open();
    auto equal = Make(L"612 792", false, L"Length", L"Length");
    EXPECT_EQ(Width(*equal).GetPosition().x, Height(*equal).GetPosition().x)
        << "equal labels: both at the box's border of 10";
    auto differing = Make(L"612 792", false, L"W", L"Height of the sheet");
    differing->Show();
    PumpEvents();
    EXPECT_EQ(FieldX(Width(*differing)), FieldX(Height(*differing)));
    // The number fields share one x, so the control with the short label W has to start further
    // right than the one with the long label.
    EXPECT_GT(Width(*differing).GetPosition().x, Height(*differing).GetPosition().x);
    EXPECT_EQ(Width(*differing).GetSpin()->GetSize().x, Height(*differing).GetSpin()->GetSize().x);
}

TEST_F(CustomPageSizeDialog, ShowsTheModelsSizesInTheChosenUnitWithoutChangingThem)
{
    Open();
    auto dialog = Make(L"612 792");
    const CStdStr<wchar_t> widthKey = Model().GetCustomPageSizeWidthKey();
    const CStdStr<wchar_t> stored = Current(widthKey);
    EXPECT_EQ(Shown(Width(*dialog)), "612.00");
    struct Case
    {
        const wchar_t* unit;
        const char* width;
        const char* height;
    };
    // At 72 points to the inch, 612 / 72 = 8.50 inches and 8.50 * 25.4 = 215.90 mm. Going back to
    // Point last shows that passing through rounded units lost nothing.
    const Case cases[] = {{L"Inch", "8.50", "11.00"}, {L"MM", "215.90", "279.40"},
                          {L"Point", "612.00", "792.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.unit).ToStdString());
        ChooseUnit(*dialog, c.unit);
        EXPECT_EQ(Shown(Width(*dialog)), c.width);
        EXPECT_EQ(Shown(Height(*dialog)), c.height);
        EXPECT_EQ(Current(widthKey), stored);
        EXPECT_EQ(Current(Model().GetCustomPageSizeUnitKey()),
                  Model().GetCustomPageSizeDefaultUnit())
            << "the unit choice is not written";
    }
}

TEST_F(CustomPageSizeDialog, CancelPutsTheSizeFromBeforeTheDialogBack)
{
    Open();
    // This differs from the size given to Make, so the final check can tell the model's earlier
    // size from the dialog's starting size.
    Model().SetCustomPageSizeSetting(L"300 400");
    auto dialog = Make(L"612 792");
    EXPECT_EQ(Model().GetCustomPageSizeSetting(-1), L"612.00 792.00");
    const int result = RunModal(*dialog, [&] {
        Type(Width(*dialog).GetSpin(), "500");
        EXPECT_EQ(Model().GetCustomPageSizeSetting(-1), L"500.00 792.00") << "written as typed";
        ChooseUnit(*dialog, L"MM");
        Click(*dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(Model().GetCustomPageSizeSetting(-1), L"300.00 400.00");
    EXPECT_EQ(Current(Model().GetCustomPageSizeUnitKey()), Model().GetCustomPageSizeDefaultUnit());
}

TEST_F(CustomPageSizeDialog, AWidthOutOfRangeKeepsTheDialogOpen)
{
    Open();
    auto dialog = Make(L"612 792");
    ShownMessage error;
    const int result = RunModal(*dialog, [&] {
        // 2000 is above the upper limit of 1224, so OK must report the error and leave the modal
        // loop running. 700 lies within 72 to 1224 and lets the second OK through.
        Type(Width(*dialog).GetSpin(), "2000");
        wxTEST_DIALOG(Click(*dialog, wxID_OK), ExpectMessage(error));
        EXPECT_TRUE(dialog->IsModal());
        Type(Width(*dialog).GetSpin(), "700");
        Click(*dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(error.message, "Numeric value must be between 72.00 and 1224.00.");
    EXPECT_EQ(Model().GetCustomPageSizeSetting(-1), L"700.00 792.00");
    EXPECT_EQ(Current(Model().GetCustomPageSizeUnitKey()), Model().GetCustomPageSizeDefaultUnit());
}

TEST_F(CustomPageSizeDialog, ShowsTheFeedEdgeNoteOnlyWhenAsked)
{
    Open();
    // The line break belongs to the label's text, so the comparison needs it in the same place.
    const wxString note = "*Feed edge is the side of the paper that goes into the printer and "
                          "must be\nplaced in the tray correctly for the desired output.";
    auto plain = Make(L"612 792");
    EXPECT_FALSE(HasLabel(*plain, note));
    auto withNote = Make(L"612 792", /*feedEdge=*/true);
    EXPECT_TRUE(HasLabel(*withNote, note));
    EXPECT_GT(withNote->GetSize().y, plain->GetSize().y);
    RunModal(*withNote, [&] {
        EXPECT_TRUE(SaveScreenshot(*withNote, "custom-page-size-feed-edge"));
        Click(*withNote, wxID_CANCEL);
    });
}
