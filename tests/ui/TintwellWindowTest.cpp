// The window of UI type 6: it loads the jobs and is nothing but the expert colour dialog.
#include "ExpertDialogAnswer.h"
#include "JobWindow.h"

#include "JPRuntimeTypes.h"

TEST_F(JobWindowTest, TheExpertColourWindowRunsTheExpertDialogOverTheLoadedJobs)
{
    Begin({{L"1", L"Brochure", {}}}, L"KRD", UIFixture("tintwell-expert.ppd"));
    // Counts the runs of the answer below. The checks inside the lambda would vanish silently if
    // the dialog did not come up, and the count would stay 0.
    int shown = 0;
    JPFrame* window = nullptr;
    // The dialog is modal, so the answer runs while Build is still working. That is the moment to
    // check the dialog's parent and the job selection, before wxID_OK lets Build finish and hand
    // back the frame.
    wxTEST_DIALOG(window = &Build(1,
                                  [](JPUISession& session) {
                                      session.SetUIType(JPUITypeTintwell);
                                  }),
                  AnswerExpertDialog(wxID_OK, [&](TintwellExpertDlg& dialog) {
                      ++shown;
                      EXPECT_NE(dynamic_cast<JPFrame*>(dialog.GetParent()), nullptr);
                      std::vector<int32_t> selected;
                      Model().GetJobSelected(selected);
                      EXPECT_EQ(selected.size(), 1u) << "the jobs are loaded first";
                  }));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(window->GetGroupContainer(), nullptr) << "no pages of its own";
}
