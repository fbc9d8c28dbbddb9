#pragma once

#include "CStdString.h"

#include <cstdint>
#include <set>

namespace quarn_ap_internal_framework {

// The client-side data model of the application processor, one per process through
// SingletonHolderMod<CDataMgr>; the gateway's destructor ends it after the dictionary. So far it
// holds the pool of interned wide strings that device records point into.
// Threads: the pool takes no lock; it is filled on the request thread.
class CDataMgr
{
public:
    // The pooled copy of a non-empty text (equal texts share one); null for the empty text, which
    // is not pooled. 0. The copy stays in place until the data manager ends; never freed by users.
    int32_t AddStringToDictionary(const CStdStr<wchar_t>& text, const CStdStr<wchar_t>*& pooled);

private:
    std::set<CStdStr<wchar_t>> m_setStrings;
};

} // namespace quarn_ap_internal_framework
