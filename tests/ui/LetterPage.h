#pragma once

// A page record for the page-picture tests: letter paper, 45 x 58 pixels at base 58.

#include "JPJobPageInfo.h"
#include "PAGEINFO.h"

inline PAGEINFO LetterPage(int kind, int duplex, int media = 0)
{
    PAGEINFO page;
    JPJobPageInfo::ResetPageInfo(page);
    page.smallestPage = page.largestPage = SizeInfo(61200, 79200);
    page.mixedMediaKind = kind;
    page.duplex = duplex;
    page.mediaKind = media;
    return page;
}
