#pragma once

#include "KeyValue.h"

// A framed box of controls inside a group: (sub-group key, display name) and the box flags the
// panel reads to draw the frame. It keeps no control list: its controls are the group's controls
// whose sub-group keyword equals its key.
struct QnSubGroup : KeyValue
{
    QnSubGroup(const KeyValue& keyAndName, const CStdStr<wchar_t>& boxFlags)
        : KeyValue(keyAndName), boxFlags(boxFlags)
    {}

    CStdStr<wchar_t> boxFlags;
};
