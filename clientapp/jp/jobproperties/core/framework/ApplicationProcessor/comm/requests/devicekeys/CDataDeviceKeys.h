#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// A caller's record of a device's option keys: the group to list (sent as it is), each key's
// choices in server order as (option value, display name), and the device index.
class CDataDeviceKeys
{
public:
    std::string m_strGroup;
    std::map<CStdStr<wchar_t>, std::vector<KeyValue>> m_mapKeys;
    int32_t m_nDevice = 0;
};

// A caller's record of default values: the caller lists the keys, the reads fill their values.
class CDataDeviceKeysDefaultValues
{
public:
    std::map<CStdStr<wchar_t>, CStdStr<wchar_t>> m_mapDefaults;
    int32_t m_nDevice = 0;
};

} // namespace quarn_ap_internal_framework
