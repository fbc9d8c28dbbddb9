// The real toolkit started where there is no display, as a host without one starts the module
// at every server session: each failed start used to leave the toolkit's drawing lists behind
// (152 bytes a start, which the leak check of the sanitizer build reports at exit), and a
// language other than English, whose catalog the toolkit cannot look for without an
// application, crashed the module.
#include "JPToolkit.h"

#include <gtest/gtest.h>
#include <wx/brush.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>
#include <wx/pen.h>

#include <cstdlib>

TEST(HeadlessStart, AFailedStartLeavesNoDrawingListsBehind)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    JPToolkit& toolkit = GetJPToolkit();
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        ASSERT_FALSE(toolkit.StartEntry());
        EXPECT_FALSE(toolkit.HasApp());
        EXPECT_EQ(wxTheBrushList, nullptr);
        EXPECT_EQ(wxThePenList, nullptr);
        EXPECT_EQ(wxTheFontList, nullptr);
        EXPECT_EQ(wxTheColourDatabase, nullptr);
    }
}

TEST(HeadlessStart, ALanguageWithoutTheApplicationLoadsNoCatalogAndDoesNotCrash)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    JPToolkit& toolkit = GetJPToolkit();
    ASSERT_FALSE(toolkit.StartEntry());
    toolkit.InitLocale();
    toolkit.AddCatalog(DECK_BUILD_LIBRARY_DIR "/lib", "jp", "de");
    ASSERT_NE(wxGetLocale(), nullptr);
    EXPECT_FALSE(wxGetLocale()->IsLoaded("jp"));
    toolkit.DeleteLocale();
}
