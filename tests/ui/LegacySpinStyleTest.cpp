// Spin style words in the old numbering become the toolkit's flags, and a word already in the
// toolkit's numbering passes unchanged.
#include "LegacySpinStyle.h"

#include <wx/defs.h>

#include <gtest/gtest.h>

TEST(LegacySpinStyle, MovesTheArrowKeyAndWrapBitsAndKeepsTheRest)
{
    struct Case
    {
        int legacyStyle;
        int toolkitStyle;
    };
    const Case cases[] = {
        {0, 0},
        {0x1008, wxSP_ARROW_KEYS | wxSP_VERTICAL},
        {0x3008, wxSP_ARROW_KEYS | wxSP_WRAP | wxSP_VERTICAL},
        {0x2000, wxSP_WRAP},
        {4, wxSP_HORIZONTAL},
        {0x1004 | wxTAB_TRAVERSAL, wxSP_ARROW_KEYS | wxSP_HORIZONTAL | wxTAB_TRAVERSAL},
        {wxSP_ARROW_KEYS | wxSP_WRAP | wxSP_VERTICAL, wxSP_ARROW_KEYS | wxSP_WRAP | wxSP_VERTICAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.legacyStyle);
        EXPECT_EQ(ToolkitSpinStyle(c.legacyStyle), c.toolkitStyle);
    }
}
