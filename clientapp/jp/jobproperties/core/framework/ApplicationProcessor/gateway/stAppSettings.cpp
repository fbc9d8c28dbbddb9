/*
 * Gives the settings their starting values; the temporary path stays default-constructed.
 */
#include "gateway/stAppSettings.h"

stAppSettings::stAppSettings()
    : m_nFlags(1), m_dUpdateInterval(0.2), m_strLocale(L"en"), m_strEncoding(L"ISO8859_1"),
      m_strServerEncoding(L"ISO8859_1"), m_nTimeout(30),
      m_strColorPassword("GUEST")
{}
