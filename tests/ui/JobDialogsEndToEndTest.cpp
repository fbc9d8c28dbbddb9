/*
 * Checks what happens when a setting conflicts with the job's media: the constraint dialog opens,
 * and the scripted answer decides which values stand. One fixture picks an entry in a choice
 * control and reads the model; the other asks through IsKeyValueConstrained and reads back the
 * host's value lists. In both, Heavyweight refuses DuplexTumble, OK applies the proposal that
 * changes the media to Plain, and Cancel keeps the earlier values.
 */
#include "JobDialogs.h"
#include "JobWindow.h"

#include "JPUIChoice.h"

namespace {

using ConstraintDialogInAWindow = JobDialogTest;

// The host's session on the job dialogs' device, with the module's constraint dialog.
class ConstraintQuestionFromTheHost : public JobWindowTest
{
protected:
    void SetUp() override
    {
        JobWindowTest::SetUp();
        Begin({{L"101", L"Heavy report", {{L"MediaType", L"Heavyweight"}}}}, L"KRD",
              UIFixture("job-dialogs.ppd"));
    }
    // The pair points into the two local strings, which therefore have to live until the call
    // returns.
    uint32_t Ask(const wchar_t* key, const wchar_t* value)
    {
        std::wstring keyText = key;
        std::wstring valueText = value;
        const SDMKeyValue pair{keyText.data(), valueText.data()};
        return IsKeyValueConstrained(Handle(), nullptr, 1, &pair, 0, /*showWindow=*/true);
    }
    // Looks in the first job's list, where keys carry no star. A key that is not listed gives an
    // empty text.
    std::wstring HostValue(const std::wstring& key) const
    {
        for (const auto& [name, value] : HostValues(0)) {
            if (name == key)
                return value;
        }
        return L"";
    }

    JPDlgConstraintFactory m_constraintDialogs;
};

} // namespace

TEST_F(ConstraintDialogInAWindow, AConstrainedChoiceOpensTheDialogWhoseAnswerStands)
{
    struct Case
    {
        int answer;
        const wchar_t* duplex;
        const wchar_t* media;
        const char* shown;
    };
    const Case cases[] = {{wxID_OK, L"DuplexTumble", L"Plain", "Short Edge"},
                          {wxID_CANCEL, L"None", L"Heavyweight", "Off"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == wxID_OK ? "OK" : "Cancel");
        const long id = Open();
        ASSERT_EQ(Model().SetControlSetting(L"*MediaType", L"Heavyweight"), 0);
        RecordingContainer* container = AddContainer(id);
        auto* choice = new JPUIChoice(id, container, L"*Duplex", 0);
        container->AddUIBase(choice, /*inDialog=*/false);
        choice->SetUIFromControl();

        int opened = 0;
        // The selection is set first and the event then sent by hand, as a user's pick would send
        // it, because the handler reads the control.
        choice->SetUISelection(wxString("Short Edge"));
        wxCommandEvent event(wxEVT_CHOICE, choice->GetUIId());
        event.SetEventObject(choice->GetUIHandle());
        wxTEST_DIALOG(choice->GetUIHandle()->GetEventHandler()->ProcessEvent(event),
                      AnswerConstraintDialog(c.answer, &opened));
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(Current(L"*Duplex"), c.duplex);
        EXPECT_EQ(Current(L"*MediaType"), c.media);
        wxString shown;
        choice->GetUISelection(shown);
        EXPECT_EQ(shown, c.shown);
        container->Destroy();
    }
}

TEST_F(ConstraintQuestionFromTheHost, AnswersWithTheDialogsResult)
{
    int opened = 0;
    // Neither of the two results, so an answer that was not assigned is noticed.
    uint32_t answer = 9;
    wxTEST_DIALOG(answer = Ask(L"Duplex", L"DuplexTumble"),
                  AnswerConstraintDialog(wxID_CANCEL, &opened));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(answer, 0u);
    EXPECT_EQ(HostValue(L"MediaType"), L"Heavyweight") << "the host's lists unchanged";
    EXPECT_NE(HostValue(L"Duplex"), L"DuplexTumble");

    wxTEST_DIALOG(answer = Ask(L"Duplex", L"DuplexTumble"),
                  AnswerConstraintDialog(wxID_OK, &opened));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(answer, 1u);
    EXPECT_EQ(HostValue(L"Duplex"), L"DuplexTumble");
    EXPECT_EQ(HostValue(L"MediaType"), L"Plain");

    // The expectation is optional because no dialog should open, and the count staying at 2 proves
    // it. The job now holds DuplexTumble and Plain from the answer above, and Gloss goes with that
    // duplex setting.
    wxTEST_DIALOG(answer = Ask(L"MediaType", L"Gloss"),
                  AnswerConstraintDialog(wxID_OK, &opened).Optional());
    EXPECT_EQ(opened, 2) << "nothing refuses it: no dialog";
    EXPECT_EQ(answer, 1u);
    EXPECT_EQ(HostValue(L"MediaType"), L"Gloss");
}
