#pragma once

#include <cstdint>
#include <string>

namespace quarn_ap_internal_framework {

// A font format of the font-list request, as the host passes it (0, 1, 2, 4, 8 or 16).
enum enumFlagFontFormat : int32_t
{
};

// One font of a device's font list, as the font-list request fills it.
struct stFontInfo
{
    std::string m_sName;
    std::string m_sText2;
    std::string m_sText3;
    uint8_t m_bFlag1 = 0;
    uint8_t m_bFlag2 = 0;
    uint8_t m_bFlag3 = 0;
    uint16_t m_nValue1 = 0;
    uint16_t m_nValue2 = 0;
    int32_t m_nNumber1 = 0;
    int32_t m_nNumber2 = 0;
};

// One font operation of the add and delete requests.
struct stManageFontInfo
{
    static constexpr uint16_t NoValue = 65535;
    static constexpr int32_t ActionDelete = 1;
    static constexpr int32_t ActionAdd = 2;

    std::string m_sFile;       // UTF-8: the file to add
    std::string m_sFontName;   // UTF-8: the font to delete
    uint16_t m_nValue1 = NoValue;
    uint16_t m_nValue2 = NoValue;  // handed to the server when a font number is given
    int32_t m_nFontNumber = -1;    // -1: none
    int32_t m_nAction = 0;         // ActionAdd or ActionDelete
};

} // namespace quarn_ap_internal_framework
