#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <string>

#include "TestPaths.h"

class wxWindow;

// PNG files of what the screen shows, for people to look at (window issues list them in their
// closing notes). A test saves into its own folder of the build tree,
// test-artifacts/<test executable>/<name>.png:
//
//   EXPECT_TRUE(SaveScreenshot(dialog, "sample-dialog"));
//
// The window is brought up to date first; what lies over it on the screen (a tooltip, a
// drop-down) is in the picture too.

// What the area of the screen shows now (after pending events are delivered); an empty image
// when it cannot be read.
wxImage CaptureScreen(const wxRect& screenArea);
// Writes the area of the screen; false when it cannot be read or written.
bool WritePng(const wxRect& screenArea, const std::string& path);
// Writes the window's area of the screen.
bool WritePng(wxWindow& window, const std::string& path);
// Writes a picture drawn off the screen (into a bitmap).
bool WritePng(const wxImage& picture, const std::string& path);

// The test's artifact file for `name`.
inline std::string ArtifactPath(const std::string& name)
{
    return ArtifactsDir() + "/" + name + ".png";
}

inline bool SaveScreenshot(wxWindow& window, const std::string& name)
{
    return WritePng(window, ArtifactPath(name));
}

inline bool SaveScreenshot(const wxRect& screenArea, const std::string& name)
{
    return WritePng(screenArea, ArtifactPath(name));
}

inline bool SaveScreenshot(const wxImage& picture, const std::string& name)
{
    return WritePng(picture, ArtifactPath(name));
}
