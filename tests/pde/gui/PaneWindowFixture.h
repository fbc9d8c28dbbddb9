#pragma once

#include "../FakeServiceBrowser.h"
#include "../PaneFixture.h"

#include "CalderFeaturesPDEView.h"
#include "EventPump.h"

#include <wx/frame.h>

#include <gtest/gtest.h>

#include <cstdlib>

// A pane of the sample printer with its view in a shown frame, the address module on a fake
// service browser. Skipped without a display.
class PaneWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DECK_PDE_GUI_SKIP") != nullptr)
            GTEST_SKIP() << "no display";
        Open(PanePrinter::SamplePPD());
    }
    void TearDown() override
    {
        pane.reset(); // the view ends with the pane
        if (frame != nullptr)
            frame->Destroy();
        PumpEvents();
    }

    void Open(const std::string& ppdText)
    {
        // The printer before goes first: its environment variables end before the new ones
        // begin, so each restores what it found.
        printer.reset();
        printer = std::make_unique<PanePrinter>(ppdText);
        pane = MakePane(printer->host);
        ASSERT_NE(pane, nullptr);
        frame = new wxFrame(nullptr, wxID_ANY, "Pane", wxPoint(0, 0));
        auto browserOwned = std::make_unique<FakeServiceBrowser>();
        browser = browserOwned.get();
        view = new CalderFeaturesPDEView(frame, *pane, std::move(browserOwned));
        frame->SetClientSize(view->GetBestSize());
        frame->Show();
        pane->willShow();
        PumpEvents();
    }

    std::unique_ptr<PanePrinter> printer;
    PaneHandle pane;
    wxFrame* frame = nullptr;
    CalderFeaturesPDEView* view = nullptr; // owned by the frame
    FakeServiceBrowser* browser = nullptr; // owned by the view's address module
};
