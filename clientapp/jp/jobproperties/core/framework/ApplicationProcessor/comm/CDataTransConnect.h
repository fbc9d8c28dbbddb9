#pragma once

#include "processing/CDataTransaction.h"
#include "data/DataSourceRecordTypes.h"
#include "data/stServerInfo.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// The payload of a connect request: the credentials the caller gave and what the connect steps
// collect of the server and its devices; the data manager copies it into the data-source record
// at the end (CDataSourceUserInfo::UpdateInfoAfterConnect). Owns its server information and
// drive records. Belongs to its request; filled on the request thread.
class CDataTransConnect : public CDataTransaction
{
public:
    CDataTransConnect() : m_pServerInfo(std::make_unique<stServerInfo>()) {}
    ~CDataTransConnect() override = default;

    // Stores the UTF-8 forms of both texts, replacing earlier ones.
    void SetUserPswd(const CStdStr<wchar_t>& user, const CStdStr<wchar_t>& password);
    // Zero-terminated UTF-8, valid until the payload changes or ends.
    const char* GetUser() const { return m_sUser.c_str(); }
    const char* GetPswd() const { return m_sPswd.c_str(); }

    std::vector<std::unique_ptr<CCalderDriveInfo>> m_vDrives;
    std::unique_ptr<stServerInfo> m_pServerInfo;
    CDataList<stRipInfo> m_vRips;
    CDataList<stDevInfo> m_vDevices;
    std::map<CStdStr<wchar_t>, CStdStr<wchar_t>> m_mapFeatures;
    CDataList<stOptionsInfo> m_vOptions;
    std::vector<std::map<std::string, std::string>> m_vInstallableOptions;
    std::vector<CDeviceOutputCounters> m_vOutputCounters;
    std::string m_sUser;  // UTF-8
    std::string m_sPswd;  // UTF-8
};

} // namespace quarn_ap_internal_framework
