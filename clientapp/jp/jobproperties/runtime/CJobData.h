#pragma once

// The server features that decide what jobs of a server session may offer. All false until the
// server session's loader has asked the server.
struct CJobData
{
    bool m_bImpose = false;              // "VARNOVERSION" above 25
    bool m_bVDPRange = false;            // "VDPImpose" above 20
    bool m_bNoVDPImposeUIForLL1 = false; // has "NoVDPImposeUI_ForLL1"
    bool m_bTrapping = false;            // has "KT1_TRAPPING"
    bool m_bHueguard = false;            // has "KT1_HUEGUARD"
    bool m_bNoTabs = false;              // lacks "PRODUCTION1_TABS"
    bool m_bMMPreviews = false;          // has "PRODUCTION1_MM_PREVIEWS"
    bool m_bNoPrintSchedule = false;     // lacks "PrintSchedule"
    bool m_bPCLOwnerInfo = false;        // has "PCLOwnerInfoEnable"
};
