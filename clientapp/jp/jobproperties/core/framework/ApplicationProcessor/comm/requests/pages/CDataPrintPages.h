#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// One page the server can print of its own.
struct _stPrintPage
{
    std::string m_sName;     // localized; empty when the server had no text for it
    int32_t m_nPageID = 0;   // the server's id
    bool m_bSelected = false; // set by the caller to have the page printed
    int32_t m_nCopies = 0;    // set by the caller
};

// One print call: the page and the call's second argument.
struct stPageToPrint
{
    int32_t m_nPageID = 0;
    int32_t m_nPrintArg = 0;
};

// The caller's record of the server-page requests: the listing appends to it, the printing
// prints its selected pages. The caller leaves it alone until the request has finished.
class CDataPrintPages
{
public:
    std::vector<_stPrintPage> m_vPages;
};

} // namespace quarn_ap_internal_framework
