/*
 * Draws a header group's open state as an arrow on its button and counts its shown rows;
 * ShowArrowOfState must be called again after m_open changes.
 */
#include "CNHeader.h"

#include "CNBitmapButton.h"

CNHeader::CNHeader(const KeyValue& header, CNBitmapButton* button, bool open)
    : m_header(header), m_button(button), m_open(open)
{
    ShowArrowOfState();
}

void CNHeader::ShowArrowOfState()
{
    if (m_button != nullptr)
        m_button->SetArrowBitmaps(m_open ? ArrowDown : ArrowRight, wxSize(ArrowSidePx, ArrowSidePx),
                                  ArrowLength, wxColour(ArrowGrey, ArrowGrey, ArrowGrey));
}

int CNHeader::VisibleSubHeaderCount() const
{
    return m_open ? SubHeaderCount() : 0;
}
