/*
 * Copies a font payload through one member list: the copy constructor starts from defaults and
 * then assigns, so a new member to be copied belongs in the assignment.
 */
#include "comm/requests/fonts/CDataTransFonts.h"

namespace quarn_ap_internal_framework {

CDataTransFonts::CDataTransFonts(const CDataTransFonts& other) : CDataTransaction()
{
    *this = other;
}

CDataTransFonts& CDataTransFonts::operator=(const CDataTransFonts& other)
{
    m_nFontFormat = other.m_nFontFormat;
    m_sDataSrc = other.m_sDataSrc;
    m_strDataSrc = other.m_strDataSrc;
    m_vDeviceFonts = other.m_vDeviceFonts;
    m_vManageFonts = other.m_vManageFonts;
    return *this;
}

} // namespace quarn_ap_internal_framework
