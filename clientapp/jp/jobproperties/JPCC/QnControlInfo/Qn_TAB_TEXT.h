#pragma once

#include "CStdString.h"
#include "QUARN_TEXT_ATTRIBUTES.h"

#include <cstdint>

// One row of a tab-text table: the text printed on one tab and where the tab goes. A value type.
struct Qn_TAB_TEXT
{
    // Sets the text and the attributes' font, size, rotation and alignment codes; colour and
    // colour space stay.
    void SetAttributes(const CStdStr<wchar_t>& tabText, const CStdStr<wchar_t>& font,
                       const CStdStr<wchar_t>& size, int32_t rotation, int32_t alignment);

    int32_t number = 0;
    CStdStr<wchar_t> text;
    CStdStr<wchar_t> page; // the page or sheet the tab is inserted at
    bool before = false;   // the tab goes before that page
    // The row carries attributes of its own; when all tabs share one set only the first does.
    bool ownAttributes = false;
    QUARN_TEXT_ATTRIBUTES attributes;
};
