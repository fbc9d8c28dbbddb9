// The booklet maker's simplex check box: what it starts with from the job's duplex value, what
// unchecking and checking write to "*QnDuplex" when the booklet maker applies it, and the answers
// for a device without "*QnDuplex" and for a value the model refuses.
#include "ChoiceControls.h"

#include "JPUIChoice.h"
#include "JPUISimplexCheckBox.h"

#include <wx/checkbox.h>
#include <wx/choice.h>

namespace {

class SimplexCheckBox : public ChoiceControlTest
{
protected:
    JPUISimplexCheckBox* AddBox(long session)
    {
        return Add(new JPUISimplexCheckBox(session, Container(), JPStyleNoName));
    }
    static wxCheckBox& Check(const JPUISimplexCheckBox& box)
    {
        return *static_cast<wxCheckBox*>(box.GetUIHandle());
    }
};

} // namespace

TEST_F(SimplexCheckBox, AOneSidedJobStartsCheckedAndUncheckingWritesTheFirstAllowedBinding)
{
    struct Case
    {
        const wchar_t* media;
        const wchar_t* written; // "*QnDuplex" after unchecking and applying
    };
    // The bindings are tried in an order that starts with the left one, and the first that the
    // media allows is written. When none is left the job stays one-sided.
    const Case cases[] = {
        {L"Plain", L"LeftBinding"},
        {L"Gloss", L"TopBinding"},   // Gloss forbids the left binding
        {L"Transparency", L"False"}, // every binding forbidden
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.media));
        const long session = Open();
        Set(L"*MediaType", c.media);
        JPUISimplexCheckBox* box = AddBox(session);
        EXPECT_EQ(box->GetUIType(), 5);
        // The box keeps its state in a dummy option of its own: "ON" stands for one-sided and a
        // checked box.
        EXPECT_EQ(Current(L"*DummySimplexKey"), L"ON");
        EXPECT_TRUE(Check(*box).GetValue());

        ClickOn(Check(*box));
        EXPECT_EQ(Current(L"*DummySimplexKey"), L"OFF");
        EXPECT_EQ(Current(L"*QnDuplex"), L"False") << "a click changes the dummy option only";
        // The click and the applying are separate steps. The record is emptied between them so
        // that the refresh found below belongs to UpdateDuplex.
        Calls().clear();
        EXPECT_TRUE(box->UpdateDuplex());
        // For Transparency the value written equals the one already there, and UpdateDuplex still
        // answers true and refreshes the controls.
        EXPECT_EQ(Current(L"*QnDuplex"), c.written);
        EXPECT_TRUE(Called("Update *QnDuplex everywhere"));
    }
}

TEST_F(SimplexCheckBox, ATwoSidedJobGoesOneSidedAndBack)
{
    const long session = Open();
    // The duplex value must be set before the box is added, because the box takes its starting
    // state from it.
    Set(L"*QnDuplex", L"TopBinding");
    JPUISimplexCheckBox* box = AddBox(session);
    EXPECT_EQ(Current(L"*DummySimplexKey"), L"OFF");
    EXPECT_FALSE(Check(*box).GetValue());

    ClickOn(Check(*box));
    EXPECT_TRUE(box->UpdateDuplex());
    EXPECT_EQ(Current(L"*QnDuplex"), L"False");
    ClickOn(Check(*box));
    EXPECT_TRUE(box->UpdateDuplex());
    // Unchecking brings back the binding the job started with. A job that starts one-sided has
    // none to return to and gets the first allowed one.
    EXPECT_EQ(Current(L"*QnDuplex"), L"TopBinding");
}

TEST_F(SimplexCheckBox, ReadsTheDuplexValueTheWindowShows)
{
    const long session = Open();
    auto* duplex = Add(new JPUIChoice(session, Container(), L"*QnDuplex", 0));
    // SetStringSelection sends no event, so the choice shows "Right Binding" without the model
    // having been told. The box can learn of it only from the window.
    static_cast<wxChoice*>(duplex->GetUIHandle())->SetStringSelection("Right Binding");
    JPUISimplexCheckBox* box = AddBox(session);
    EXPECT_FALSE(Check(*box).GetValue());
    EXPECT_EQ(box->GetDuplexKey(), "RightBinding");
}

TEST_F(SimplexCheckBox, AnswersFalseWhenNothingOrARefusedValueIsWritten)
{
    {
        SCOPED_TRACE("no *QnDuplex");
        // This device has no duplex option, so the box starts unchecked and the first click checks
        // it.
        const long session = Open(1, "option-items.ppd");
        JPUISimplexCheckBox* box = AddBox(session);
        ClickOn(Check(*box));
        EXPECT_TRUE(Check(*box).GetValue()) << "the box still toggles";
        EXPECT_FALSE(box->UpdateDuplex());
        ClickOn(Check(*box));
        // The answer is false in both directions, since there is no option to write to whether the
        // box is checked or not.
        EXPECT_FALSE(box->UpdateDuplex());
        EXPECT_FALSE(box->SetDuplexControl(L"False"));
    }
    {
        SCOPED_TRACE("a constrained value");
        const long session = Open();
        // Transparency forbids every binding, so the model refuses the left one set below and
        // keeps its old value.
        Set(L"*MediaType", L"Transparency");
        JPUISimplexCheckBox* box = AddBox(session);
        Calls().clear();
        EXPECT_FALSE(box->SetDuplexControl(L"LeftBinding"));
        EXPECT_EQ(Current(L"*QnDuplex"), L"False");
        EXPECT_TRUE(Called("Update *QnDuplex everywhere")) << "refreshed all the same";
        // False is allowed for this media, so the call succeeds even though the value does not
        // change.
        EXPECT_TRUE(box->SetDuplexControl(L"False"));
    }
}
