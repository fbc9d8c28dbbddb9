// The mixed-media windows of the job-properties API: the job's mixed-media control filling the
// window (UI type 5) and the job-wide page-range dialog alone (UI type 4).
#include "MixedMediaDialogs.h"

#include "JPMixedMediaJob.h"

#include <wx/weakref.h>

namespace {

// Drives the exported mixed-media call the way a host does. The call returns only once the window
// or dialog has closed, so a test arms a WhenShown action before OpenMixedMedia and reads stored
// values through HostValue afterwards.
class MixedMediaJobWindow : public MixedMediaDialogsTest
{
protected:
    // The host opens the mixed-media window; its return code (0 accepted, 1 not).
    JPRETURN_CODE OpenMixedMedia(bool jobWide)
    {
        // Value-initialised, so every field except the caption reaches the call as zero.
        JPUIInfo info{};
        std::strcpy(info.szCaption, "Mixed Media");
        // Starts at a value neither outcome uses, so a call that leaves it unwritten fails the
        // later comparison with 0 or 1.
        JPRETURN_CODE code = -1;
        // The call's own result says that it ran and stays 0 even when the user cancels; how the
        // user left it comes back only through `code`.
        EXPECT_EQ(JP1_1OpenMixedMediaUI(Handle(), &info, 1, jobWide, nullptr, &code), 0u);
        return code;
    }
    // The value of the key the host reads back for the first job; empty when there is none.
    std::wstring HostValue(const std::wstring& key) const
    {
        for (const auto& [name, value] : HostValues(0)) {
            if (name == key)
                return value;
        }
        // A missing key and a key stored with an empty value look the same to the caller.
        return {};
    }
};

} // namespace

TEST_F(MixedMediaJobWindow, TypeFiveFillsTheWindowWithTheControlAndASecondJobReplacesTheFirst)
{
    Connect();
    bool acted = false;
    // The checks sit in the action because the frame is up only while the call below is blocked;
    // `acted` shows afterwards that they ran at all.
    WhenShown<JPFrame> act([&](JPFrame& frame) {
        acted = true;
        PumpEvents();
        JPUIMixedMedia* first = frame.GetMixedMediaUI();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(frame.GetGroupContainer(), nullptr) << "no feature panels";
        EXPECT_EQ(first->GetParent(), &frame);
        // Leaves 10 pixels of margin on either side and one for rounding: a client area 400 wide
        // needs a control of at least 379.
        EXPECT_GE(first->GetSize().x, frame.GetClientSize().x - 2 * 10 - 1) << "it fills the width";
        EXPECT_GT(first->GetSize().y, frame.GetClientSize().y / 2);
        const int deleteId = first->GetButtonId(-1);
        wxWindow* lastButton = first->GetButtonPanel()->FindWindow(deleteId);
        ASSERT_NE(lastButton, nullptr);
        // Compared in screen coordinates, since the button's own position is relative to the
        // button panel and not to the control.
        EXPECT_LE(lastButton->GetScreenRect().GetRight(), first->GetScreenRect().GetRight())
            << "the button row is not cut off";
        EXPECT_TRUE(SaveScreenshot(frame, "mixed-media-job-window"));

        // A weak reference turns null when its window is destroyed, so the control's survival can
        // be tested without touching a dangling pointer.
        wxWeakRef<wxWindow> kept(first);
        // Without the job-wide flag no dialog runs, and the result stays wxID_CANCEL although
        // nobody cancelled anything.
        EXPECT_EQ(frame.CreateMixedMediaJob(&frame, false), wxID_CANCEL);
        JPUIMixedMedia* second = frame.GetMixedMediaUI();
        EXPECT_NE(second, first) << "the frame answers the new job's control";
        ASSERT_TRUE(kept) << "the first control stays with its window";
        EXPECT_EQ(kept->GetParent(), &frame);
        // Ends the modal loop that holds the call below; the host sees this cancel as code 1.
        frame.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(OpenMixedMedia(false), 1);
    EXPECT_TRUE(acted);
}

TEST_F(MixedMediaJobWindow, TypeFourRunsOnlyTheJobWideDialogAndAnswersItsCode)
{
    Connect();
    enum Close
    {
        ByOK,
        ByCancel,
        ByCloseBox,
    };
    struct Case
    {
        Close close;
        JPRETURN_CODE code;
    };
    // OK comes last because it is the case that stores something: the value read after the loop is
    // the one it left.
    for (const Case c : {Case{ByCancel, 1}, Case{ByCloseBox, 1}, Case{ByOK, 0}}) {
        SCOPED_TRACE(c.close);
        // Starts as true so that a dialog that never appears fails the check after the call.
        bool windowShown = true;
        WhenShown<JPDlgMMPageRange> act([&](JPDlgMMPageRange& dialog) {
            windowShown = OpenFrame() != nullptr;
            EXPECT_TRUE(dialog.IsJobWide());
            EXPECT_EQ(dialog.GetTitle(), "Sheet/Sheet Range Media") << "types 4 and 5 count sheets";
            if (c.close == ByOK)
                ClickButton(dialog, dialog.GetActionButtonId());
            else if (c.close == ByCancel)
                ClickButton(dialog, wxID_CANCEL);
            else
                dialog.Close();
        });
        EXPECT_EQ(OpenMixedMedia(true), c.code);
        EXPECT_FALSE(windowShown) << "no job-properties window";
    }
    EXPECT_EQ(HostValue(L"RangeNum0"), L"1-") << "all pages, as the server writes them";
}

TEST_F(MixedMediaJobWindow, TheJobRunsTheDialogOnlyJobWideAndLeavesTheEditingFlagSet)
{
    Open();
    // Runs before any action is armed, as the job is expected to open no dialog that would need
    // closing.
    JPMixedMediaJob plain(m_id, &Frame(), false);
    EXPECT_EQ(plain.GetResultCode(), wxID_CANCEL);
    EXPECT_FALSE(plain.GetMixedMediaUI()->IsEditing());

    WhenShown<JPDlgMMPageRange> act(
        [](JPDlgMMPageRange& dialog) { ClickButton(dialog, dialog.GetActionButtonId()); });
    // The constructor itself runs the dialog to its end, so the result code is ready on the next
    // line.
    JPMixedMediaJob jobWide(m_id, &Frame(), true);
    EXPECT_EQ(jobWide.GetResultCode(), wxID_OK);
    EXPECT_TRUE(jobWide.GetMixedMediaUI()->IsEditing());
    EXPECT_EQ(At(0).range, JPDlgMMPageRange::AllPages);
}

TEST_F(MixedMediaJobWindow, ADeviceWithoutMixedMediaGetsNoControlAndNoDialog)
{
    Begin({{L"501", L"Job", {}}}); // job-window.ppd has no mixed media
    Build(1).Hide();
    ASSERT_EQ(Model().GetMixedMediaInfo(), nullptr);
    // No action is armed for either mode: the job-wide one too must return without opening a
    // dialog, as there would be nothing to close it.
    for (const bool jobWide : {true, false}) {
        JPMixedMediaJob job(m_id, &Frame(), jobWide);
        EXPECT_EQ(job.GetResultCode(), wxID_CANCEL);
        EXPECT_EQ(job.GetMixedMediaUI(), nullptr);
    }
}
