#pragma once

#include "comm/CDataActionConcord.h"

#include <cstdint>
#include <string>

namespace quarn_ap_internal_framework {

// The action data of a display-text lookup on a device's localization session: the key and its
// context as sent (UTF-8), the text the server answers, and the handle's time-out from before the
// lookup, which the request puts back at its end.
class CDataActionConcordLocalString : public CDataActionConcord
{
public:
    CDataActionConcordLocalString(uint32_t device, std::string context, std::string key);
    // Ends a call still running, then releases a text no step took.
    ~CDataActionConcordLocalString() override;

    // Null for the empty context, which asks the default context.
    const char* Context() const { return m_sContext.empty() ? nullptr : m_sContext.c_str(); }
    const char* Key() const { return m_sKey.c_str(); }
    // Hands the server's text over and forgets it; the caller releases it with concord_free.
    char* TakeResult();

    uint32_t m_nDevice = 0;
    std::string m_sContext;
    std::string m_sKey;
    char* m_pszResult = nullptr; // written by the call; released with concord_free
    int32_t m_nSavedTimeout = 0; // seconds; 0 means none
};

} // namespace quarn_ap_internal_framework
