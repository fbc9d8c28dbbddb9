#pragma once

#include "jobs/CDataJobSummary.h"
#include "comm/requests/discovery/CDiscoveredDataSrcInfo.h"
#include "CStdString.h"
#include "data/DataSourceRecordTypes.h"
#include "data/stServerInfo.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct ConcordDeviceEvent;
struct ConcordJobSummaryEvent;
struct ConcordRipInfo;
struct ConcordServerEvent;

namespace quarn_ap_internal_framework {

class CDataTransConnect;
class CDataTransFonts;

// The client's record of one print server (data source): identity, credentials and connection
// state, and what the server reported: server information, RIPs, devices (with media types,
// columns, fonts and messages), features, installed and installable options, drives, one output
// text per device, the job summary, what discovery found and the local path of its logo.
// Owns its drive records and its job summary; copies are independent records.
//
// Threads: none of its own. The data manager keeps the records and guards them with its lock;
// a copy handed out belongs to its holder.
class CDataSourceUserInfo
{
public:
    using InstallableOptions = std::vector<std::map<std::string, std::string>>;

    CDataSourceUserInfo() = default;
    CDataSourceUserInfo(const CDataSourceUserInfo& other);
    // Copies everything but the discovered-server record and the output texts, which the target
    // keeps; a source without job summary leaves the target's summary as it was.
    CDataSourceUserInfo& operator=(const CDataSourceUserInfo& other);
    virtual ~CDataSourceUserInfo() = default;

    const CStdStr<wchar_t>& GetUser() const { return m_strUser; }
    const CStdStr<wchar_t>& GetID() const { return m_strID; }
    const CStdStr<wchar_t>& GetPassword() const { return m_strPassword; }
    enumDataSourceConnectionState GetState() const { return m_eState; }

    // Takes what a connect collected; the payload's user and password are UTF-8. 0, or
    // kApNullParameter for a null payload (nothing changes).
    int32_t UpdateInfoAfterConnect(const CDataTransConnect* payload);
    // Device i's fonts become the payload's list i; lists past the last device are ignored and
    // devices without a list end without fonts. 0.
    int32_t UpdateFonts(const CDataTransFonts* payload);
    void UpdateDeviceInstallabeOptions(const InstallableOptions& options);

    // Event updates. Each answers the data-source name (SetDataJobSummary the empty text when
    // the record has no job summary); an event the record cannot apply changes nothing.
    const CStdStr<wchar_t>& UpdateServerInfo(const ConcordServerEvent* event);
    const CStdStr<wchar_t>& UpdateDeviceInfo(const ConcordDeviceEvent* event);
    const CStdStr<wchar_t>& SetDataJobSummary(const ConcordJobSummaryEvent* event);
    // Removes, updates or adds the RIP of the record's name; a record without name is ignored.
    void UpdateRipInfo(const ConcordRipInfo* rip, bool remove);
    void DBG_OUT_DUMP() const;

    std::vector<std::unique_ptr<CCalderDriveInfo>> m_vDrives;
    stServerInfo m_ServerInfo;
    CDataList<stRipInfo> m_vRips;
    CDataList<stDevInfo> m_vDevices;
    std::map<CStdStr<wchar_t>, CStdStr<wchar_t>> m_mapFeatures;
    CDataList<stOptionsInfo> m_vOptions;
    InstallableOptions m_vInstallableOptions;
    std::vector<CDeviceOutputCounters> m_vOutputCounters;
    std::unique_ptr<CDataJobSummary> m_pJobSummary;
    enumDataSourceConnectionState m_eState = kDataSourceNotConnected;
    CStdStr<wchar_t> m_strID;
    CStdStr<wchar_t> m_strDisplayName;
    CStdStr<wchar_t> m_strUser;
    CStdStr<wchar_t> m_strPassword;
    CDiscoveredDataSrcInfo m_Discovered;
    CStdStr<wchar_t> m_strLogoPath;

private:
    void CopyDrives(const std::vector<std::unique_ptr<CCalderDriveInfo>>& drives);
};

} // namespace quarn_ap_internal_framework
