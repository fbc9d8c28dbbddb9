#pragma once

#include <wx/colour.h>
#include <wx/colourdata.h>

// What every kind of UI state holds: the text colour of constrained values in option lists and
// the colour dialog's state of the session. GUI thread only.
class UIConfig
{
public:
    virtual ~UIConfig() = default;

    wxColour m_constraintColour{140, 140, 140};
    wxColourData m_colourData; // the watermark dialog's colour picker starts from it
};
