/*
 * Derives a row's height: bitmap 110, space 10 and one 15-pixel title give 143.
 */
#include "UIInfo.h"

void UIInfo::UpdateRowHeight(int vspace, int titleHeight)
{
    m_iTextHeight = (m_bTitles ? titleHeight : 0) + (m_bMediaNames ? titleHeight : 0);
    m_iRowHeight = m_iBitmapHeight + vspace + m_iTextHeight + 8;
}
