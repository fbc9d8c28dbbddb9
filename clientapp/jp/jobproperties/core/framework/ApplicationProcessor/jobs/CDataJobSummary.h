#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ConcordJobSummaryEvent;

namespace quarn_ap_internal_framework {

// The job summary of one print server: the jobs spooling, waiting, ripping and printing, as the
// server's last job-summary event reported them. Texts are the server's bytes. A value: copies
// are deep (thumbnails included). One thread at a time: the data manager's lock guards the
// summary of a record, copies belong to their holders.
class CDataJobSummary
{
public:
    struct CInfoJob
    {
        std::string m_sJobID;
        std::string m_sTitle;
        std::string m_sPDLError;
    };
    struct CInfoJobWaiting : CInfoJob
    {
        int32_t m_nValue = 0;
    };
    struct CInfoJobRipping : CInfoJob
    {
        int32_t m_nRipIndex = 0;
        std::string m_sRipName;
        int32_t m_nBytesRipped = 0;
        int32_t m_nSize = 0;
        int32_t m_nPageRipping = 0;
        int32_t m_nNumPages = 0;
        int32_t m_nThumbnailNumber = 0;
        std::vector<uint8_t> m_vThumbnail;  // empty: no thumbnail
    };
    struct CInfoJobPrinting : CInfoJob
    {
        int32_t m_nDeviceIndex = 0;
        std::string m_sDeviceName;
        int32_t m_nPagePrinted = 0;
        int32_t m_nNumPages = 0;
        int32_t m_nCopyPrinting = 0;
        int32_t m_nNumCopies = 0;
    };

    // Replaces the four lists by the event's entries, in order. A count of 0 or below, or an
    // absent array, gives an empty list; an absent text an empty one; a thumbnail is copied only
    // with a data pointer and a length above 0.
    void SetData(const ConcordJobSummaryEvent* event);

    std::vector<CInfoJob> m_vSpooling;
    std::vector<CInfoJobWaiting> m_vWaiting;
    std::vector<CInfoJobRipping> m_vRipping;
    std::vector<CInfoJobPrinting> m_vPrinting;
};

} // namespace quarn_ap_internal_framework
