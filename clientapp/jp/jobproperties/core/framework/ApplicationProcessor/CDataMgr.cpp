/*
 * Interns strings in a std::set, whose elements never move, so earlier pointers survive later
 * insertions.
 */
#include "CDataMgr.h"

#include "ApResultCodes.h"

namespace quarn_ap_internal_framework {

int32_t CDataMgr::AddStringToDictionary(const CStdStr<wchar_t>& text,
                                        const CStdStr<wchar_t>*& pooled)
{
    pooled = text.empty() ? nullptr : &*m_setStrings.insert(text).first;
    return kApOk;
}

} // namespace quarn_ap_internal_framework
