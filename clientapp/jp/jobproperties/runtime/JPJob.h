#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <vector>

// One job of a server session: the host's attributes and settings, the flags that decide which
// features the window offers for it (set once by JobInfo::CreateJob), its locked keys and its
// watermark settings strings. The server session owns its jobs; a UI session's job manager
// borrows them while the session lasts. GUI thread only.
class JPJob
{
public:
    JPJob(int32_t number, const CStdStr<wchar_t>& id, const CStdStr<wchar_t>& title,
          const CStdStr<wchar_t>& pdl, int32_t deviceIndex);
    virtual ~JPJob() = default;

    // Clears every flag; the job is then printable and nothing else.
    void Init();
    // Whether the control of an option key is disabled for this job, given whether the
    // control's flags hold "Impose" and "Admin".
    bool IsControlDisabled(const CStdStr<wchar_t>& key, bool hasImposeFlag,
                           bool hasAdminFlag) const;
    // The copies controls, which a read-only PCL job leaves enabled: besides the two flags, the
    // only thing of a control IsControlDisabled looks at.
    static bool IsCopiesKey(const CStdStr<wchar_t>& key);
    // Replaces the value of the first setting with the pair's key, or appends the pair.
    void SetSetting(const KeyValue& setting);
    // The size text when it is not empty, else the value of the first setting with `key`.
    void SetDocumentSize(const CStdStr<wchar_t>& size, const CStdStr<wchar_t>& key);

    int32_t m_nUISessionID;   // the number the server session gave the job; not interpreted
    CStdStr<wchar_t> m_strTitle;
    CStdStr<wchar_t> m_strID; // the job's id towards the host and the server
    CStdStr<wchar_t> m_strPDL;
    int32_t m_nDeviceIndex;
    bool m_bReadOnly = false;
    bool m_bProcessed = false; // has raster data on the server
    bool m_bOperator = false;  // the server session's user is "operator"
    bool m_bGuest = false;     // the server session's user is "guest"
    bool m_bPCL = false;
    bool m_bMaster = false;    // a Looseleaf master, or creates one
    bool m_bImposed = false;
    bool m_bVDP = false;
    bool m_bSplitToRecord = false;
    bool m_bArchived = false;
    bool m_bPreview = false;
    bool m_bPCLOwnerEdit = false; // a read-only PCL job may still change every setting
    bool m_bLooseleaf2 = false;
    bool m_bNoMixedMedia = false;
    bool m_bNoSchedule = false;
    bool m_bPrintable = false;
    std::vector<KeyValue> m_settings;
    std::vector<CStdStr<wchar_t>> m_lockedKeys;
    std::vector<CStdStr<wchar_t>> m_watermarks; // watermark settings strings
    CStdStr<wchar_t> m_strDocumentSize;
    bool m_bUsesMaster = false;
    bool m_bVDPJobType = false; // the PDL is a variable-data language
};
