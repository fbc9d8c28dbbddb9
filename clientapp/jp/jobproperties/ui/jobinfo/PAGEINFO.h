#pragma once

#include "SizeInfo.h"

#include "CStdString.h"

#include <cstdint>

// How a page view draws the pages of a job, or one page of its mixed media: what
// JPJobPageInfo answers. A default-constructed record has empty texts, 0 x 0 sizes and zero
// values; JPJobPageInfo::ResetPageInfo gives it the values of a plain letter page.
struct PAGEINFO
{
    // Equal when everything a view shows is: the icon ids follow from the option values, and the
    // smallest and largest page are not compared.
    bool operator==(const PAGEINFO& other) const;
    bool operator!=(const PAGEINFO& other) const { return !(*this == other); }

    int32_t mixedMediaKind = 0; // enumMMSettingType of the mixed-media setting shown; 0 for a job
    bool portrait = false;
    int32_t duplex = 0; // 0 one-sided, 1 two-sided, 2 two-sided top to bottom
    bool rotate180 = false;
    CStdStr<wchar_t> rangeText;
    SizeInfo pageSize;             // hundredths of a point
    CStdStr<wchar_t> pageSizeName; // the option key, or the custom size string
    CStdStr<wchar_t> stapler;      // option key
    int32_t staplerIcon = 0;       // icon id of the stapler option, -1 for none
    CStdStr<wchar_t> punch;        // option key of the punch edge
    int32_t punchIcon = 0;         // icon id of the punch option, -1 for none
    int32_t punchHoles = 0;        // 0, 2, 3 or 4
    int32_t frontImageShift = 0;   // direction code 0-8 (JPJobPageInfo::GetImageShiftValue)
    int32_t backImageShift = 0;
    int32_t mediaKind = 0; // 0 plain, 1 transparency, 2 special or gloss, 3 colour, 4 tab
    SizeInfo smallestPage; // the printer's paper range, same unit as the page size
    SizeInfo largestPage;
};
