#pragma once

#include "CStdString.h"

#include <cstdint>

namespace quarn_ap_internal_framework {

class CDataSourceUserInfo;

// Bits of the page-description languages a server accepts (GetSupportedPDLTypes).
constexpr int32_t kPDLTypeAlways = 0x0001;
constexpr int32_t kPDLTypePostScript = 0x0002;
constexpr int32_t kPDLTypePDF = 0x0020;
constexpr int32_t kPDLTypePCL = 0x0040;
constexpr int32_t kPDLTypeTIFF = 0x0080;
constexpr int32_t kPDLTypePPML = 0x0200;
constexpr int32_t kPDLTypeVPS = 0x0400;
constexpr int32_t kPDLTypeVIPP = 0x0800;
constexpr int32_t kPDLTypeVPC = 0x1000;

// A read-only view of the feature values of one data-source record, which must outlive it.
// Keys and values compare exactly, except where IsEnabled says otherwise.
class CServerFeatures
{
public:
    explicit CServerFeatures(const CDataSourceUserInfo& record) : m_pRecord(&record) {}

    bool HasFeatureKey(const CStdStr<wchar_t>& key) const;
    // The value, or the empty text for an absent key.
    CStdStr<wchar_t> GetFeatureValue(const CStdStr<wchar_t>& key) const;
    // "yes" in any case, or exactly "1".
    bool IsEnabled(const CStdStr<wchar_t>& key) const;
    static bool IsEnabledValue(const CStdStr<wchar_t>& value);
    // The value's leading decimal number; 0 for an absent key or a value without one.
    int32_t GetFeatureValueInt(const CStdStr<wchar_t>& key) const;
    // The kPDLType bits: always kPDLTypeAlways; the four variable-data bits with "VDPImpose" at
    // 1 or more; each other bit when its feature is enabled. The PostScript feature's key is
    // "postcript support".
    int32_t GetSupportedPDLTypes() const;

private:
    const CDataSourceUserInfo* m_pRecord;
};

} // namespace quarn_ap_internal_framework
