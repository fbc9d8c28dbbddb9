#pragma once

#include <gtest/gtest.h>

class wxFrame;

// The base of tests that need a display; they are skipped without one. Each test gets a shown
// frame at the screen's top left (600 x 400) as the parent of what it builds; every top-level
// window still open at its end is destroyed, and the toolkit finishes deleting them before the
// next test starts.
class GuiTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    wxFrame& Frame() { return *m_frame; }

private:
    wxFrame* m_frame = nullptr;
};
