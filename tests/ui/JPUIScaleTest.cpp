// The scale control on the value-controls device: the fit button writing 100 and greying the
// field, validation only while scaling, an unknown fit value, one control for both keys, their
// names, the fit lock icon only beside a lock indicator, and a typed scale reaching the model.
#include "ValueControls.h"

#include "JPUIScale.h"

#include "CNBitmapButton.h"
#include "ModalTesting.h"
#include "QnUnknownSetting.h"

#include <wx/radiobut.h>

namespace {

const wchar_t* const Fit = L"*QnFitToPrint";
const wchar_t* const Scale = L"*QnScale"; // 25 to 400

class ScaleControl : public ValueControlTest
{
protected:
    // The fit key goes first and the scale key second. Both are wide strings of the same type, so
    // swapping them would still compile.
    JPUIScale* AddScale() { return Add<JPUIScale>(CStdStr<wchar_t>(Fit), CStdStr<wchar_t>(Scale)); }
    // The user clicks the radio button at the position.
    static void Choose(JPUIScale* control, int position)
    {
        wxRadioButton* button = control->GetRadioButton(position);
        // SetValue changes the button without sending an event, so the event of a real click is
        // built here and processed at once. The handlers have run when Choose returns.
        button->SetValue(true);
        wxCommandEvent clicked(wxEVT_RADIOBUTTON, button->GetId());
        clicked.SetEventObject(button);
        clicked.SetInt(1);
        button->GetEventHandler()->ProcessEvent(clicked);
    }
};

} // namespace

TEST_F(ScaleControl, FitWritesAFullScaleAndGreysTheFieldUntilScalingIsChosenAgain)
{
    Open();
    // The scale is set before the control is added, so that the 50 in the field below shows that
    // the control takes its first value from the model.
    ASSERT_EQ(Model().SetControlSetting(Scale, L"50"), kModelResultOk);
    JPUIScale* control = AddScale();
    // Position 0 is scaling and position 1 is fitting to the page.
    EXPECT_EQ(control->GetRadioUISelection(), 0);
    EXPECT_EQ(control->GetSpin()->GetTextValue(), "50");

    Choose(control, 1);
    EXPECT_EQ(Current(Fit), L"True");
    // Choosing fit overwrites the 50 in the model, and the field follows.
    EXPECT_EQ(Current(Scale), L"100");
    EXPECT_EQ(control->GetSpin()->GetTextValue(), "100");
    EXPECT_FALSE(control->GetSpin()->IsEnabled());
    EXPECT_EQ(control->GetKey(), Scale) << "the scale key is current at rest";

    Choose(control, 0);
    EXPECT_EQ(Current(Fit), L"False");
    // Going back to scaling does not bring the earlier 50 back: the 100 written by fit stays and
    // becomes editable again.
    EXPECT_EQ(Current(Scale), L"100");
    EXPECT_TRUE(control->GetSpin()->IsEnabled());
    EXPECT_EQ(control->GetSpin()->GetTextValue(), "100");
}

TEST_F(ScaleControl, OnlyAScaleIsValidatedAndATypedOneReachesTheModel)
{
    Open();
    JPUIScale* control = AddScale();
    Type(control->GetSpin(), "75");
    EXPECT_EQ(Current(Scale), L"75");
    // 5 lies below the minimum of 25, so the field now holds a value that validation would refuse.
    Type(control->GetSpin(), "5");
    // With fit chosen the field's content does not matter, so the same bad value has to pass
    // without a message.
    control->SetRadioUISelection(1);
    {
        // The hook lives in its own block because the next check expects a dialog and must run
        // after the hook is gone.
        GTestModalHook noDialog;
        EXPECT_TRUE(control->ValidateSetting(nullptr));
    }
    control->SetRadioUISelection(0);
    ShownMessage shown;
    // Starting from true makes sure that the false checked below was returned by ValidateSetting.
    bool valid = true;
    wxTEST_DIALOG(valid = control->ValidateSetting(nullptr), ExpectMessage(shown));
    EXPECT_FALSE(valid);
    EXPECT_EQ(shown.message, "Numeric value must be between 25 and 400.");
    EXPECT_EQ(shown.caption, "Error: Scale");
    // After the message the model holds the lower limit of the range in place of the refused 5.
    EXPECT_EQ(Current(Scale), L"25");
}

TEST_F(ScaleControl, TheScaleRowCentresItsButtonFieldAndPercentSign)
{
    Open();
    JPUIScale* control = AddScale();
    // The row is reached through the sizer that holds the scale button, and the count of three
    // makes sure that button, field and percent sign are all in it.
    wxSizer* row = control->GetRadioButton(0)->GetContainingSizer();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetItemCount(), 3u);
    for (wxSizerItem* item : row->GetChildren())
        EXPECT_NE(item->GetFlag() & wxALIGN_CENTER_VERTICAL, 0) << "level with the others";
}

TEST_F(ScaleControl, AnUnknownFitValueUnchecksBothButtons)
{
    Open();
    JPUIScale* control = AddScale();
    // The value goes into the model behind the control's back, so SetUIFromControl has to be
    // called for the buttons to follow.
    ASSERT_GE(Model().SetControlCurrentSetting(Fit, GetUnknownSetting()), 0);
    control->SetUIFromControl();
    // The unknown value is neither True nor False, so no position matches. The field is greyed as
    // well, because it is enabled for position 0 only.
    EXPECT_EQ(control->GetRadioUISelection(), -1);
    EXPECT_FALSE(control->GetRadioButton(0)->GetValue());
    EXPECT_FALSE(control->GetRadioButton(1)->GetValue());
    EXPECT_FALSE(control->GetSpin()->IsEnabled());
    EXPECT_TRUE(control->IsSettingUnknown());
}

TEST_F(ScaleControl, OneControlAnswersForBothKeysAndNamesOnlyTheScale)
{
    Open();
    JPUIScale* control = AddScale();
    EXPECT_EQ(Container()->GetUIBaseFromKeyword(CStdStr<wchar_t>(Fit)), control);
    EXPECT_EQ(Container()->GetUIBaseFromKeyword(CStdStr<wchar_t>(Scale)), control);
    wxArrayString keys;
    control->GetKeys(keys);
    // The scale key is listed first although the constructor takes the fit key first. The
    // temporary vector lives until the end of the full expression, long enough for the array to
    // copy both strings.
    EXPECT_EQ(keys, wxArrayString(2, std::vector<wxString>{Scale, Fit}.data()));
    EXPECT_EQ(control->GetUIName(Scale), "Scale");
    EXPECT_EQ(control->GetUIName(Fit), "");
    EXPECT_EQ(control->GetRadioButton(1)->GetLabel(), "Fit to Page");
    EXPECT_EQ(control->GetUIType(), 22);
    EXPECT_TRUE(control->HasRadioControl());
    // The control's own id and the two button ids after it make up the three ids counted below.
    EXPECT_EQ(control->GetRadioButton(0)->GetId(), control->GetUIId() + 1);
    EXPECT_EQ(control->GetRadioButton(1)->GetId(), control->GetUIId() + 2);
    EXPECT_EQ(control->GetUIIdCount(), 3);
    EXPECT_FALSE(control->m_validateOnKillFocus) << "the row-only constructor leaves it off";
}

TEST_F(ScaleControl, TheFitLockIconComesOnlyWithALockIndicator)
{
    struct Case
    {
        JPUIScope scope;
        bool lock;
    };
    for (const Case& c : {Case{1, false}, Case{5, true}}) {
        SCOPED_TRACE(c.scope);
        Open(1, c.scope);
        JPUIScale* control = AddScale();
        EXPECT_EQ(control->GetLockButton() != nullptr, c.lock);
        EXPECT_EQ(control->GetFitLockIcon() != nullptr, c.lock);
        // Without a lock indicator both pointers are null, so there is nothing to ask the lock
        // questions about.
        if (!c.lock)
            continue;
        EXPECT_NE(control->GetFitLockIcon(), control->GetLockButton());
        // Asking about a lock icon also switches the control's current key to the one the icon
        // belongs to. Each GetKey check must therefore directly follow its own IsLockedUI call.
        EXPECT_TRUE(control->IsLockedUI(control->GetFitLockIcon()));
        EXPECT_EQ(control->GetKey(), Fit) << "current for the caller's lock change";
        EXPECT_TRUE(control->IsLockedUI(control->GetLockButton()));
        EXPECT_EQ(control->GetKey(), Scale);
    }
}
