#pragma once

#include "JPPanelHeader.h"

// The header of a collapsible sub-group of option controls: its picture is an icon in front of
// the title, and a light grey rule runs from the title to the right edge. GUI thread only.
class JPJobSubHeader : public JPPanelHeader
{
public:
    using JPPanelHeader::JPPanelHeader;

    bool HasStatusline() const override; // true
};
