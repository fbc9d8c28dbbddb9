// The harness itself: a dialog really runs and is acted on from inside, a message box is
// answered, an unexpected dialog fails the test instead of waiting, toolkit assertions fail the
// test, screenshots are written, and UI sessions open in the module's control data.
#include "Canvas.h"
#include "EventPump.h"
#include "GuiTest.h"
#include "ModalTesting.h"
#include "ModuleUISession.h"
#include "Screenshot.h"
#include "UserInput.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"

#include <gtest/gtest-spi.h>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include <filesystem>

namespace {

// Checks the helpers that the other UI tests build on, each by the result a test would see.
// Dialogs and message boxes are run, answered from inside and compared by return code. Where a
// helper is meant to fail a test, the failure is caught by EXPECT_NONFATAL_FAILURE, so that this
// test passes only if it was reported with the expected text. The picture and canvas tests read
// single pixels back, and the last test follows a UI session from opening to its end.
class Harness : public GuiTest
{
};

} // namespace

TEST_F(Harness, RunsAModalDialogAndClicksItsButton)
{
    wxDialog dialog(&Frame(), wxID_ANY, "Harness");
    auto* ok = new wxButton(&dialog, wxID_OK, "OK");
    dialog.SetSizerAndFit(new wxBoxSizer(wxVERTICAL));
    dialog.GetSizer()->Add(ok, wxSizerFlags().Border(wxALL, 20));
    // The sizer was still empty when SetSizerAndFit ran, so the dialog is fitted again now that
    // the button is in it.
    dialog.Fit();
    bool wasModal = false;
    // The callback runs while the dialog is modal. The button's wxID_OK closes the dialog and
    // comes back as the result.
    const int result = RunModal(dialog, [&] {
        wasModal = dialog.IsModal();
        ClickOn(*ok);
    });
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(result, wxID_OK);
}

TEST_F(Harness, EndsADialogNobodyCloses)
{
    wxDialog dialog(&Frame(), wxID_ANY, "Never closed");
    int result = 0;
    // The empty callback leaves the dialog open, so the limit of 200 ms ends it. The assignment
    // stands inside the macro because the result must be kept from the same call that reports the
    // failure.
    EXPECT_NONFATAL_FAILURE(result = RunModal(
                                dialog, [] {}, std::chrono::milliseconds(200)),
                            "still open");
    EXPECT_EQ(result, wxID_ABORT);
}

TEST_F(Harness, AnswersAndRecordsAMessageBox)
{
    ShownMessage shown;
    int answer = 0;
    // The dialog is answered with the button id wxID_NO, but wxMessageBox returns the flag wxNO.
    wxTEST_DIALOG(answer = wxMessageBox("Really?", "Question", wxYES_NO, &Frame()),
                  ExpectMessage(shown, wxID_NO));
    EXPECT_EQ(answer, wxNO);
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.message, "Really?");
    EXPECT_EQ(shown.caption, "Question");
    EXPECT_TRUE(shown.style & wxYES_NO);
    EXPECT_EQ(shown.parent, &Frame());
}

TEST_F(Harness, FailsAndCancelsADialogNobodyExpected)
{
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(
        wxTEST_DIALOG(answer = wxMessageBox("Surprise", "Surprise", wxOK | wxCANCEL, &Frame()),
                      wxExpectModal<wxFileDialog>("expected.txt")),
        "shown unexpectedly");
    EXPECT_EQ(answer, wxCANCEL);
}

TEST_F(Harness, ReportsToolkitAssertionsAsFailures)
{
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("broken invariant"), "broken invariant");
}

TEST_F(Harness, WritesAScreenshotOfAWindow)
{
    auto* panel = new wxPanel(&Frame(), wxID_ANY, wxPoint(0, 0), wxSize(120, 80));
    panel->SetBackgroundColour(*wxRED);
    Frame().SetClientSize(120, 80);
    PumpEvents();
    const std::string path = ArtifactPath("harness-red-panel");
    // A picture left by an earlier run must not satisfy the load below.
    std::filesystem::remove(path);

    ASSERT_TRUE(SaveScreenshot(*panel, "harness-red-panel"));
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(path, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(picture.GetSize(), wxSize(120, 80));
    // (60, 40) is the middle of the 120 x 80 panel, away from its edges.
    EXPECT_EQ(wxColour(picture.GetRed(60, 40), picture.GetGreen(60, 40), picture.GetBlue(60, 40)),
              *wxRED);
}

TEST_F(Harness, CanvasReadsBackWhatWasDrawn)
{
    Canvas canvas(8, 6);
    canvas.DC().SetPen(*wxTRANSPARENT_PEN);
    canvas.DC().SetBrush(*wxBLUE_BRUSH);
    canvas.DC().DrawRectangle(2, 1, 3, 2);
    // Without a pen the rectangle covers exactly 3 x 2 pixels: x 2 to 4 and y 1 to 2, listed row
    // by row.
    EXPECT_EQ(canvas.PixelsOf(*wxBLUE),
              (std::vector<wxPoint>{{2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2}, {4, 2}}));
    EXPECT_EQ(canvas.At(0, 0), *wxWHITE);
}

TEST(HarnessSessions, OpenInTheModulesControlData)
{
    struct Case
    {
        const char* what;
        std::wstring device;
        const wchar_t* key;
        const wchar_t* name;
    };
    const Case cases[] = {
        {"a test device", Device(L"lx6000"), L"*QnPriority", L"Priority"},
        {"a description file on disk", UIFixture("two-options.ppd"), L"*Duplex", L"Two-Sided"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the block, since the id is looked up once more after the session is
        // destroyed.
        int32_t id = -1;
        {
            ModuleUISession session({c.device});
            id = session.Id();
            ASSERT_NE(id, -1);
            ASSERT_EQ(GetControlData(id), &session.Session());
            CStdStr<wchar_t> name;
            EXPECT_GE(session.Session().KeyToDisplayString(c.key, name), 0);
            EXPECT_EQ(name, c.name);
        }
        EXPECT_EQ(GetControlData(id), nullptr) << "the session ends with the object";
    }
}
