#pragma once

#include "comm/CDataActionConcord.h"
#include "comm/requests/fonts/FontRecords.h"

#include "c10.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// The action data of a font request, from the step that opens its FONT session to the one that
// closes it: the session, the devices whose font lists are read (one list cell and one count
// cell each, written by their list call), the font operations still to perform, and the
// arguments of the current call.
class CDataActionConcordFontInfo : public CDataActionConcord
{
public:
    CDataActionConcordFontInfo() : CDataActionConcord(false) {}
    // Ends a call still running, then returns the font lists no step took.
    ~CDataActionConcordFontInfo() override;

    // Appends a cell pair for the next device; its index.
    int32_t AddDevice();
    // Returns a device's list to the framework and empties its cells.
    void FreeFontList(std::size_t device);

    std::unique_ptr<ConcordSessionHandle> m_pFONTSession = std::make_unique<ConcordSessionHandle>();
    int32_t m_nDeviceCount = 0;
    int32_t m_nCurrentDevice = 0;
    std::vector<std::unique_ptr<ConcordFontInfo**>> m_vListCells; // released with FONT_freeFontList
    std::vector<std::unique_ptr<int32_t>> m_vCountCells;
    std::vector<stManageFontInfo> m_vManageFonts;
    bool m_bManageFontsTaken = false; // the payload's operations were copied
    int32_t m_nFormat = -1;
    int32_t m_nFontParam = 0;
    std::string m_pszFontName; // text of the current font operation, alive while its call runs
};

} // namespace quarn_ap_internal_framework
