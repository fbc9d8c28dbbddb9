#pragma once

#include "CStdString.h"

#include <cstdint>

namespace quarn_ap_internal_framework {

// The application processor's road to the print server. The application processor owns one and
// deletes it through this base.
class CComm
{
public:
    CComm() = default;
    virtual ~CComm() = default;
    CComm(const CComm&) = delete;
    CComm& operator=(const CComm&) = delete;

    // The display text of a server word from the data source's localisation session; 0, or
    // kApDataSourceNotFound when the data source has no such session.
    virtual int32_t GetDisplayStringFast(const CStdStr<wchar_t>& dataSource,
                                         const CStdStr<wchar_t>& key,
                                         CStdStr<wchar_t>& text) = 0;
    virtual int32_t GetDisplayStringWithContextFast(const CStdStr<wchar_t>& dataSource,
                                                    const CStdStr<wchar_t>& context,
                                                    const CStdStr<wchar_t>& word,
                                                    CStdStr<wchar_t>& text) = 0;
    virtual int32_t GetDisplayStringWithContextFastEx(const CStdStr<wchar_t>& dataSource,
                                                      uint32_t number,
                                                      const CStdStr<wchar_t>& context,
                                                      const CStdStr<wchar_t>& word,
                                                      CStdStr<wchar_t>& text) = 0;
};

} // namespace quarn_ap_internal_framework
