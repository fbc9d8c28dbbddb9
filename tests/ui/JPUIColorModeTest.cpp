// The colour-mode control: its box with icons, radio buttons and the expert button for two and
// three modes; the printer-default mode resetting the expert options; the expert options'
// constraints off while a mode is written; a refused mode cancelled in the constraint dialog;
// the switch to CMYK when the expert dialog opens, and the dialog's OK and Cancel.
#include "ChoiceControls.h"

#include "JPUIColorMode.h"
#include "ExpertDialogAnswer.h"

#include "JPResourceManager.h"
#include "QnModelResult.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>

namespace {

class ColorModeControl : public ChoiceControlTest
{
protected:
    // The control; with `printerDefault` the printer-default mode is offered as well.
    JPUIColorMode* AddColorMode(long session, bool printerDefault)
    {
        // The option has to be enabled before the control is built, because the constructor is
        // what turns the offered modes into radio buttons.
        if (printerDefault)
            Model().SetControlOptionEnabled(L"*QnColorMode", L"QnColorModeDEF", true);
        return Add(new JPUIColorMode(session, Container(), L"*QnColorMode"));
    }
    // Walks the control's id range in order, so index i in the result is the i-th mode offered.
    // Ids without a window, or belonging to another kind of window, give null in the cast and are
    // left out.
    static std::vector<wxRadioButton*> Radios(const JPUIColorMode& control)
    {
        std::vector<wxRadioButton*> radios;
        for (int i = 0; i < control.GetUIIdCount(); ++i) {
            if (auto* radio =
                    dynamic_cast<wxRadioButton*>(control.FindWindow(control.GetUIId() + i)))
                radios.push_back(radio);
        }
        return radios;
    }
    // The icons are found among the children by type and not by id. They come in child order,
    // which the layout test pairs with the radio buttons by index.
    static std::vector<wxStaticBitmap*> Icons(const JPUIColorMode& control)
    {
        std::vector<wxStaticBitmap*> icons;
        for (wxWindow* child : control.GetChildren()) {
            if (auto* icon = dynamic_cast<wxStaticBitmap*>(child))
                icons.push_back(icon);
        }
        return icons;
    }
    static wxButton& ExpertButton(const JPUIColorMode& control)
    {
        return *static_cast<wxButton*>(control.FindWindow(control.GetButtonId()));
    }
    // Controls of different heights are compared by their middles. The integer division can lose
    // half a pixel, one reason the tests allow a small tolerance.
    static int MiddleY(const wxWindow& window)
    {
        const wxRect rect = window.GetRect();
        return rect.y + rect.height / 2;
    }
};

} // namespace

TEST_F(ColorModeControl, LaysTheButtonLevelWithTheFirstOrSecondMode)
{
    struct Case
    {
        bool printerDefault;
        std::vector<std::string> labels;
        std::size_t buttonRow; // the radio button the expert button stands level with
    };
    // The expert button stands level with CMYK in both layouts: that is row 0 with two modes, and
    // row 1 once the printer-default mode is put above it.
    const Case cases[] = {
        {false, {"CMYK", "Grayscale"}, 0},
        {true, {"Standard Color", "CMYK", "Grayscale"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels.size());
        const long session = Open();
        JPUIColorMode* control = AddColorMode(session, c.printerDefault);
        EXPECT_EQ(control->GetUIType(), 18);
        const std::vector<wxRadioButton*> radios = Radios(*control);
        const std::vector<wxStaticBitmap*> icons = Icons(*control);
        ASSERT_EQ(radios.size(), c.labels.size());
        ASSERT_EQ(icons.size(), c.labels.size());
        for (std::size_t i = 0; i < radios.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(radios[i]->GetLabel(), c.labels[i]);
            EXPECT_TRUE(icons[i]->GetBitmap().IsOk());
            // Icon and radio button differ in height, so a few pixels of difference are accepted.
            EXPECT_NEAR(MiddleY(*radios[i]), MiddleY(*icons[i]), 3) << "level with its icon";
            EXPECT_GT(radios[i]->GetRect().x, icons[i]->GetRect().GetRight());
        }
        const wxButton& button = ExpertButton(*control);
        EXPECT_EQ(button.GetLabel(), "Expert Settings...");
        EXPECT_NEAR(MiddleY(button), MiddleY(*radios[c.buttonRow]), 1);
        // The button must begin to the right of the first radio button, so the two do not overlap.
        EXPECT_GT(button.GetRect().x, radios[0]->GetRect().GetRight());
    }
}

TEST_F(ColorModeControl, ThePrinterDefaultModeResetsTheExpertOptions)
{
    struct Case
    {
        std::size_t radio;
        const wchar_t* mode;
        const wchar_t* simulation; // the expert options afterwards
        const wchar_t* pureBlack;
    };
    // The positions count with the printer-default mode offered, so 0 is that mode and 2 is
    // Grayscale. Only the first row ends on None and ON; Grayscale leaves Euroscale and OFF as
    // they were set.
    const Case cases[] = {
        {0, L"QnColorModeDEF", L"None", L"ON"},
        {2, L"Grayscale", L"Euroscale", L"OFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.mode));
        const long session = Open();
        JPUIColorMode* control = AddColorMode(session, /*printerDefault=*/true);
        // Both options start away from their reset values, so a reset cannot be confused with a
        // value that was never changed.
        Set(L"*QnSimulation", L"Euroscale");
        Set(L"*QnPureBlack", L"OFF");
        ClickOn(*Radios(*control)[c.radio]);
        EXPECT_EQ(Current(L"*QnColorMode"), c.mode);
        EXPECT_EQ(Current(L"*QnSimulation"), c.simulation);
        EXPECT_EQ(Current(L"*QnPureBlack"), c.pureBlack);
    }
}

// Writing a mode from the control goes through where the same write on the model is refused,
// because the control turns the expert options' constraints off for the length of the write and
// then on again.
TEST_F(ColorModeControl, AcceptsAModeAnExpertOptionWouldForbid)
{
    const long session = Open();
    JPUIColorMode* control = AddColorMode(session, false);
    // SWOP is the simulation that forbids Grayscale, as the refused write at the end of the test
    // confirms.
    Set(L"*QnSimulation", L"SWOP");
    ClickOn(*Radios(*control)[1]);
    EXPECT_EQ(Current(L"*QnColorMode"), L"Grayscale");
    EXPECT_TRUE(m_dialogs.m_opened.empty());
    EXPECT_TRUE(Model().GetControlConstraintEnabled(L"*QnSimulation")) << "switched back on";
    EXPECT_TRUE(Model().GetControlConstraintEnabled(L"*QnPureBlack"));
    Calls().clear();
    // Takes the control and then the model back to CMYK, so that the last write is a real change
    // of mode and is judged by the constraints.
    control->SetUISetting(L"CMYK");
    EXPECT_EQ(Model().SetControlSetting(L"*QnColorMode", L"CMYK"), 0);
    EXPECT_EQ(Model().SetControlSetting(L"*QnColorMode", L"Grayscale"), kModelResultConstrained)
        << "the model itself still forbids it";
}

// Labels on the media type conflict with Grayscale, and media is no expert option, so its
// constraint stays on during the write and the dialog has to settle it.
TEST_F(ColorModeControl, ResolvesARefusedModeInTheConstraintDialog)
{
    struct Case
    {
        ScriptedConstraintDialogs::Answer answer;
        long status;
        const wchar_t* mode;
        const wchar_t* media;
    };
    // Cancelling leaves mode and media as they were and reports failure. OK takes over both values
    // of the resolution, Grayscale and Plain, and reports success.
    const Case cases[] = {
        {ScriptedConstraintDialogs::Cancel, kModelResultFailed, L"CMYK", L"Labels"},
        {ScriptedConstraintDialogs::OK, kModelResultOk, L"Grayscale", L"Plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const long session = Open();
        Set(L"*MediaType", L"Labels");
        JPUIColorMode* control = AddColorMode(session, false);
        // Drops dialogs recorded during the set-up, so the count below is that of the click alone.
        m_dialogs.m_opened.clear();
        const std::vector<KeyValue> resolution{{L"*QnColorMode", L"Grayscale"},
                                               {L"*MediaType", L"Plain"}};
        // Two answers are scripted: one for the click, which also checks that the control reports
        // an open dialog meanwhile, and one for the direct SetControlSetting call further down.
        m_dialogs.Then(c.answer, resolution, [&] { EXPECT_TRUE(control->GetDialogOn()); });
        m_dialogs.Then(c.answer, resolution);

        ClickOn(*Radios(*control)[1]);
        EXPECT_EQ(m_dialogs.m_opened.size(), 1u);
        EXPECT_EQ(Current(L"*QnColorMode"), c.mode);
        EXPECT_EQ(Current(L"*MediaType"), c.media);
        // After Cancel the clicked radio button must not stay selected, although the click itself
        // had selected it.
        EXPECT_EQ(Radios(*control)[1]->GetValue(), c.status == kModelResultOk)
            << "the shown mode is the model's";
        EXPECT_FALSE(control->GetDialogOn());

        // The OK case has changed both values, so the conflict is set up again before the direct
        // call.
        Set(L"*QnColorMode", L"CMYK");
        Set(L"*MediaType", L"Labels");
        EXPECT_EQ(control->SetControlSetting(L"Grayscale"), c.status);
        // Removes any answer not used up, so the next case starts with its own script only.
        m_dialogs.m_steps.clear();
    }
}

TEST_F(ColorModeControl, OpeningTheExpertDialogSwitchesToCMYKForGood)
{
    struct Case
    {
        const wchar_t* mode;
        bool switched;
        int answer;
    };
    // The three cases separate the two effects: the switch depends on the mode found, while
    // keeping or dropping the changes made in the dialog depends on the answer.
    for (const Case& c :
         {Case{L"Grayscale", true, wxID_CANCEL}, Case{L"CMYK", false, wxID_CANCEL},
          Case{L"Grayscale", true, wxID_OK}}) {
        SCOPED_TRACE(std::wstring(c.mode) + L" " + std::to_wstring(c.answer));
        const long session = Open();
        Set(L"*QnSimulation", L"Euroscale");
        Set(L"*QnColorMode", c.mode);
        JPUIColorMode* control = AddColorMode(session, false);
        // Forgets the calls made while setting up, so the updates looked for below can only come
        // from opening the dialog.
        Calls().clear();
        int shown = 0;
        bool expertOptionsShown = false; // refreshed by the switch, before the dialog opened
        // The dialog is modal and would block the test, so the macro answers it. The callback runs
        // while the dialog is up, which makes its checks prove what happened before the opening.
        wxTEST_DIALOG(ClickOn(ExpertButton(*control)),
                      AnswerExpertDialog(c.answer, [&](TintwellExpertDlg& dialog) {
                          ++shown;
                          EXPECT_EQ(dialog.GetParent(), control);
                          EXPECT_EQ(Current(L"*QnColorMode"), L"CMYK") << "switched first";
                          expertOptionsShown = Called("Update *QnSimulation everywhere");
                          EXPECT_EQ(dialog.GetUIId(0), JPResourceManager::DialogIdBase)
                              << "the dialog's ids start again";
                          // Stands for a change the user makes in the dialog. OK keeps SWOP;
                          // Cancel must bring back Euroscale, without undoing the switch to CMYK.
                          ASSERT_GE(Model().SetControlSetting(L"*QnSimulation", L"SWOP"), 0);
                      }));
        // Makes sure the callback ran, as its checks would otherwise be skipped unnoticed.
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(Current(L"*QnSimulation"), c.answer == wxID_OK ? L"SWOP" : L"Euroscale");
        EXPECT_EQ(Current(L"*QnColorMode"), L"CMYK") << "kept whatever the dialog's answer";
        EXPECT_TRUE(Radios(*control)[0]->GetValue());
        // When the mode was already CMYK nothing is switched, so neither the controls nor the
        // overview are refreshed.
        EXPECT_EQ(Called("Update *QnColorMode everywhere"), c.switched);
        EXPECT_EQ(expertOptionsShown, c.switched);
        EXPECT_EQ(Called("Overview *QnColorMode=CMYK"), c.switched);
        int result = 0;
        // The static function can be called without a click and hands the dialog's answer back to
        // its caller.
        wxTEST_DIALOG(result = JPUIColorMode::OpenClrExpertDialog(session, control),
                      AnswerExpertDialog(c.answer));
        EXPECT_EQ(result, c.answer);
    }
    // Without expert colour settings no dialog opens (an unexpected one would fail the test).
    const long session = Open(1, "option-items.ppd");
    // The caller gets the same result as for a cancelled dialog, so it needs no separate case.
    EXPECT_EQ(JPUIColorMode::OpenClrExpertDialog(session, &Frame()), wxID_CANCEL);
}
