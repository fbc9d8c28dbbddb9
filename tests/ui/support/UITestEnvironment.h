#pragma once

#include <gtest/gtest.h>

#include <string>

// What every GUI test process of the UI layer runs in (UITestMain.cpp installs it):
// - the toolkit, started through the module's own start (InitDLL) when there is a display and
//   ended through CleanDLL; without a display nothing is started and GuiTest skips;
// - the builders of the feature panels' mixed-media and watermark sub-groups, installed once as
//   the module installs them;
// - the module's data folder (XDG_CONFIG_HOME) in a folder of its own, removed at the end, so
//   that UI sessions of every test write there;
// - the UI font: DejaVu Sans at 10 points (the set-up installs fonts-dejavu-core);
// - toolkit assertions reported as test failures and toolkit log messages on stderr, so that
//   neither opens a window.
class UITestEnvironment : public testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::string m_dataFolder;
};

// Whether the toolkit runs (a display was found).
bool ToolkitRuns();
