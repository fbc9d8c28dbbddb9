// The choice control and the check boxes: values chosen and clicked with the action simulator
// reach the model; values the list lacks, nothing selected, explicit lists, and the check
// box's value keys.
#include "ChoiceControls.h"

#include "JPUICheckBox.h"
#include "JPUIChoice.h"

#include <wx/checkbox.h>
#include <wx/choice.h>

namespace {

class ChoiceControl : public ChoiceControlTest
{
};

class CheckBoxControl : public ChoiceControlTest
{
};

// The cast is unchecked, so the item must be a control whose handle is a wxChoice, as JPUIChoice's
// is.
wxChoice& ChoiceOf(const JPUIBase& item)
{
    return *static_cast<wxChoice*>(item.GetUIHandle());
}

} // namespace

TEST_F(ChoiceControl, WritesTheChosenValueAndKeepsItForAValueTheListLacks)
{
    const long session = Open();
    auto* choice = Add(new JPUIChoice(session, Container(), L"*MediaType", 0));
    EXPECT_EQ(choice->GetUIType(), 2);
    EXPECT_EQ(ChoiceOf(*choice).GetCount(), 5u) << "no Preserve Document Setting";
    ASSERT_TRUE(ChooseItem(ChoiceOf(*choice), "Heavyweight"));
    EXPECT_EQ(Current(L"*MediaType"), L"Heavyweight");

    // Neither the unknown value nor a made-up one is in the list. The control keeps showing
    // Heavyweight instead of clearing its selection.
    for (const CStdStr<wchar_t>& value : {GetUnknownSetting(), CStdStr<wchar_t>(L"Bogus")}) {
        choice->SetUISetting(value);
        EXPECT_EQ(ChoiceOf(*choice).GetStringSelection(), "Heavyweight");
    }
}

TEST_F(ChoiceControl, NothingSelectedReadsAsTheUnknownValue)
{
    const long session = Open();
    auto* choice = Add(new JPUIChoice(session, Container(), L"*MediaType", 0));
    // Position -1 clears the selection. The three reads below must agree on that: an empty text,
    // position -1, and a failed read that still fills in the unknown value.
    choice->SetUISelection(-1L);
    wxString text = "untouched";
    choice->GetUISelection(text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(choice->GetUISelection(), -1);
    wxString value;
    EXPECT_FALSE(choice->GetUISetting(value));
    EXPECT_TRUE(IsUnknownSetting(value.ToStdWstring()));
}

// An explicit list may hold texts that are no value of the option. Such a text can be selected,
// but it converts to the unknown value and must not reach the model.
TEST_F(ChoiceControl, ListsExplicitTextsAndConvertsThemWithTheOptionsNames)
{
    const long session = Open();
    struct Case
    {
        std::vector<CStdStr<wchar_t>> texts;
        const char* chosen;
        bool names;               // the chosen text names a value of the option
        const wchar_t* afterward; // the model's media type
    };
    // Gloss and Labels name media types and are written. Shiny names none, so GetUISetting returns
    // false and the model stays at Plain.
    const Case cases[] = {
        {{L"Gloss", L"Shiny"}, "Gloss", true, L"Gloss"},
        {{L"Gloss", L"Shiny"}, "Shiny", false, L"Plain"},
        {{L"Labels"}, "Labels", true, L"Labels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // The cases share one session, so the media type is put back first; otherwise Gloss from
        // the first case would still be there when Shiny is tried.
        Set(L"*MediaType", L"Plain");
        auto* choice =
            Add(new JPUIChoice(session, Container(), L"*MediaType", L"Paper", c.texts, 0));
        // The qualified call asks the base class directly for the name given to the constructor,
        // passing by any override.
        EXPECT_EQ(choice->UIBase::GetUIName(), "Paper");
        ASSERT_EQ(ChoiceOf(*choice).GetCount(), c.texts.size());
        choice->SetUISelection(wxString(c.chosen));
        wxString value;
        EXPECT_EQ(choice->GetUISetting(value), c.names);
        EXPECT_EQ(IsUnknownSetting(value.ToStdWstring()), !c.names);
        // Selecting by code does not stand in for a user's choice here, so the write to the model
        // is asked for explicitly.
        Container()->SetControlFromUI(choice);
        EXPECT_EQ(Current(L"*MediaType"), c.afterward);
    }
}

TEST_F(ChoiceControl, AnEmptyListGivesTheNarrowestChoice)
{
    const long session = Open();
    // With no text to measure, the control still gets a width, 60, rather than shrinking to
    // nothing.
    auto* empty = Add(new JPUIChoice(session, Container(), L"*MediaType", L"Paper", {}, 0));
    EXPECT_EQ(ChoiceOf(*empty).GetCount(), 0u);
    EXPECT_EQ(ChoiceOf(*empty).GetSize().GetWidth(), 60);
    auto* one = Add(new JPUIChoice(session, Container(), L"*MediaType", L"Paper", {L"Gloss"}, 0));
    EXPECT_EQ(ChoiceOf(*one).GetCount(), 1u);
}

TEST_F(CheckBoxControl, WritesTheOptionsOwnCheckedAndUncheckedKeys)
{
    struct Case
    {
        const wchar_t* key;
        const wchar_t* on;
        const wchar_t* off;
    };
    // The checked and unchecked keys differ from option to option, so the control has to look them
    // up. For the last option it finds none in the model and falls back to Yes and No.
    const Case cases[] = {
        {L"*QnStaple", L"on", L"off"},
        {L"*QnCollate", L"True", L"False"},
        {L"*QnOutputOrder", L"Yes", L"No"}, // keys the model lacks: it answers for itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.key));
        const long session = Open();
        auto* box =
            Add(new WriteRecording<JPUICheckBox>(session, Container(), c.key, JPStyleNoName));
        EXPECT_EQ(box->GetUIType(), 5);
        EXPECT_EQ(box->GetOnKey(), c.on);
        EXPECT_EQ(box->GetOffKey(), c.off);
        auto& check = *static_cast<wxCheckBox*>(box->GetUIHandle());
        EXPECT_EQ(check.GetLabel(), box->UIBase::GetUIName());

        // The first click checks the box and the second clears it, so the writes are the checked
        // key and then the unchecked one, and the model ends on the latter.
        ClickOn(check);
        ClickOn(check);
        ASSERT_EQ(box->m_written.size(), 2u);
        EXPECT_EQ(box->m_written[0], c.on);
        EXPECT_EQ(box->m_written[1], c.off);
        EXPECT_EQ(Current(c.key), c.off);
    }
}

TEST_F(CheckBoxControl, ChecksOnlyForTheCheckedKey)
{
    const long session = Open();
    auto* box = Add(new JPUICheckBox(session, Container(), L"*QnStaple", JPStyleNoName));
    struct Case
    {
        CStdStr<wchar_t> value;
        long checked;
    };
    // The comparison is exact: ON differs from on only in case and still leaves the box unchecked,
    // as does the unknown value.
    const Case cases[] = {{L"on", 1}, {L"off", 0}, {GetUnknownSetting(), 0}, {L"ON", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.value));
        // Checks the box first, so a 0 afterwards shows that the value really cleared it.
        box->SetUISelection(1L);
        box->SetUISetting(c.value);
        EXPECT_EQ(box->GetUISelection(), c.checked);
    }
    // The last case left the box unchecked, so the 1 read back comes from this call: a number
    // other than 0 or 1 also checks the box, and reads back as 1.
    box->SetUISelection(2L);
    EXPECT_EQ(box->GetUISelection(), 1);
    wxString text;
    box->GetUISelection(text);
    EXPECT_EQ(text, "On");
}
