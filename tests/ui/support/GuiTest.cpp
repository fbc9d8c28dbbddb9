/*
 * Opens a frame before each test and afterwards destroys the top-level windows that remain,
 * pumping events until the toolkit's list is empty.
 */
#include "GuiTest.h"

#include "EventPump.h"
#include "UITestEnvironment.h"

#include <wx/frame.h>
#include <wx/toplevel.h>

#include <vector>

void GuiTest::SetUp()
{
    if (!ToolkitRuns())
        GTEST_SKIP() << "needs a display";
    m_frame = new wxFrame(nullptr, wxID_ANY, "UI test", wxPoint(0, 0), wxSize(600, 400));
    m_frame->Show();
    PumpEvents();
}

void GuiTest::TearDown()
{
    if (!ToolkitRuns())
        return;
    // Copied first, since destroying a window can change the toolkit's list during the loop.
    const std::vector<wxWindow*> open(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* window : open)
        window->Destroy();
    EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }))
        << "top-level windows were not deleted";
}
