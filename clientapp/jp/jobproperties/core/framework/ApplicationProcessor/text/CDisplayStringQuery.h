#pragma once

#include <string>

namespace quarn_ap_internal_framework {

// The record of "ReadDisplayStringFromDataSrc": a key and its context, and the display text the
// request answers with; all UTF-8.
struct CDisplayStringQuery
{
    std::string m_sKey;
    std::string m_sContext;
    std::string m_sResult;
};

} // namespace quarn_ap_internal_framework
