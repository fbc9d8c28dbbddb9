/*
 * Keeps one server's record up to date from two directions: a finished connect replaces the
 * reported data wholesale, and later events change single parts of it. RIPs and devices are found
 * by name in events, but fonts are matched to devices by position, so the device order matters.
 * The event methods answer the record's ID, which the data manager uses as the source of its
 * update event. Nothing here locks; callers must serialize access to a shared record.
 */
#include "data/CDataSourceUserInfo.h"

#include "gateway/ApResultCodes.h"
#include "comm/CDataTransConnect.h"
#include "comm/requests/fonts/CDataTransFonts.h"
#include "StrFmt.h"

#include <c10.h>

#include <algorithm>

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t ServerInfoChanged = 0;
// Gone and stopped are handled alike: both remove the RIP from the list.
constexpr int32_t RipGone = 1;
constexpr int32_t RipStopped = 2;
constexpr int32_t RipChanged = 3;
constexpr int32_t DeviceMessage1Changed = 51;
constexpr int32_t DeviceMessage2Changed = 52;

// Constructing a std::string from a null pointer is undefined, so null server texts become empty
// ones here.
std::string TextOf(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// The display name follows the locale's conversion, as every text shown of the server does.
CStdStr<wchar_t> DisplayText(const std::string& text)
{
    return CStdStr<wchar_t>(text.c_str());
}

void AssignRip(const ConcordRipInfo& record, stRipInfo& rip)
{
    rip.m_nIndex = record.index;
    rip.m_sName = TextOf(record.name);
    rip.m_sStatus = TextOf(record.status);
    rip.m_nState = record.state;
    // A kind outside 0 to 2 is not taken over: an existing entry keeps its former kind, and a new
    // one keeps its initial value.
    if (record.kind >= 0 && record.kind <= 2)
        rip.m_nKind = record.kind;
}

} // namespace

// The members are default-initialized before the assignment runs, so the parts that assignment
// skips start out empty or at their defaults in the copy.
CDataSourceUserInfo::CDataSourceUserInfo(const CDataSourceUserInfo& other)
{
    *this = other;
}

CDataSourceUserInfo& CDataSourceUserInfo::operator=(const CDataSourceUserInfo& other)
{
    // Needed for correctness, not just speed: CopyDrives clears the target's list before reading
    // the source, so self-assignment would lose the drives.
    if (this == &other)
        return *this;
    CopyDrives(other.m_vDrives);
    m_strLogoPath = other.m_strLogoPath;
    m_eState = other.m_eState;
    m_strID = other.m_strID;
    m_strDisplayName = other.m_strDisplayName;
    m_strUser = other.m_strUser;
    m_strPassword = other.m_strPassword;
    m_ServerInfo = other.m_ServerInfo;
    m_vRips = other.m_vRips;
    m_vDevices = other.m_vDevices;
    m_mapFeatures = other.m_mapFeatures;
    m_vOptions = other.m_vOptions;
    UpdateDeviceInstallabeOptions(other.m_vInstallableOptions);
    // The summary is copied by value, so the two records never share one; an existing target
    // object is overwritten in place.
    if (other.m_pJobSummary) {
        if (!m_pJobSummary)
            m_pJobSummary = std::make_unique<CDataJobSummary>();
        *m_pJobSummary = *other.m_pJobSummary;
    }
    return *this;
}

// Clones each drive, since the list owns its entries through unique_ptr. The entries must not be
// null, and the argument must not be this record's own list.
void CDataSourceUserInfo::CopyDrives(const std::vector<std::unique_ptr<CCalderDriveInfo>>& drives)
{
    m_vDrives.clear();
    for (const auto& drive : drives)
        m_vDrives.push_back(std::make_unique<CCalderDriveInfo>(*drive));
}

int32_t CDataSourceUserInfo::UpdateInfoAfterConnect(const CDataTransConnect* payload)
{
    if (payload == nullptr)
        return kApNullParameter;
    // Only the payload pointer is checked above; its server information must be present. The ID
    // and the connection state are not touched here.
    m_strDisplayName = DisplayText(payload->m_pServerInfo->GetName());
    m_strUser = StrFmt::string2String(payload->m_sUser);
    m_strPassword = StrFmt::string2String(payload->m_sPswd);
    m_ServerInfo = *payload->m_pServerInfo;
    m_vRips = payload->m_vRips;
    m_vDevices = payload->m_vDevices;
    m_mapFeatures = payload->m_mapFeatures;
    m_vOptions = payload->m_vOptions;
    CopyDrives(payload->m_vDrives);
    UpdateDeviceInstallabeOptions(payload->m_vInstallableOptions);
    m_vOutputCounters = payload->m_vOutputCounters;
    DBG_OUT_DUMP();
    return kApOk;
}

int32_t CDataSourceUserInfo::UpdateFonts(const CDataTransFonts* payload)
{
    // Cleared first, so that a null payload or a short one leaves no old fonts behind.
    for (stDevInfo& device : m_vDevices)
        device.m_vFonts.clear();
    if (payload == nullptr)
        return kApOk;
    // With three devices and two lists, devices 0 and 1 get fonts and device 2 stays empty; with
    // two devices and four lists, the last two lists are ignored.
    const std::size_t count = std::min(payload->m_vDeviceFonts.size(), m_vDevices.size());
    for (std::size_t i = 0; i < count; ++i)
        m_vDevices[i].m_vFonts = payload->m_vDeviceFonts[i];
    return kApOk;
}

void CDataSourceUserInfo::UpdateDeviceInstallabeOptions(const InstallableOptions& options)
{
    m_vInstallableOptions = options;
}

const CStdStr<wchar_t>& CDataSourceUserInfo::UpdateServerInfo(const ConcordServerEvent* event)
{
    if (event == nullptr)
        return m_strID;
    if (event->code == ServerInfoChanged && event->info != nullptr) {
        m_ServerInfo.Assign(*event->info);
        // The display name is derived from the server information, so it must be refreshed after
        // Assign.
        m_strDisplayName = DisplayText(m_ServerInfo.GetName());
    } else if ((event->code == RipGone || event->code == RipStopped) && event->rip != nullptr) {
        UpdateRipInfo(event->rip, /*remove=*/true);
    } else if (event->code == RipChanged && event->rip != nullptr) {
        UpdateRipInfo(event->rip, /*remove=*/false);
    }
    return m_strID;
}

void CDataSourceUserInfo::UpdateRipInfo(const ConcordRipInfo* rip, bool remove)
{
    if (rip == nullptr || rip->name == nullptr)
        return;
    // The name is the only key: index and state play no part in the match, so a RIP reported under
    // a new name counts as a new entry.
    const auto found = std::find_if(m_vRips.begin(), m_vRips.end(), [&](const stRipInfo& entry) {
        return entry.m_sName == rip->name;
    });
    if (found != m_vRips.end()) {
        if (remove)
            m_vRips.erase(found);
        else
            AssignRip(*rip, *found);
    } else if (!remove) {
        // Reached only for a RIP not yet listed; removing an unknown one does nothing.
        m_vRips.emplace_back();
        AssignRip(*rip, m_vRips.back());
    }
}

const CStdStr<wchar_t>& CDataSourceUserInfo::UpdateDeviceInfo(const ConcordDeviceEvent* event)
{
    if (event == nullptr || event->device == nullptr || event->device->name == nullptr)
        return m_strID;
    const std::string name = event->device->name;
    const auto device = std::find_if(m_vDevices.begin(), m_vDevices.end(),
                                     [&](const stDevInfo& entry) { return entry.m_sName == name; });
    // An event for an unknown device adds none, yet the ID is still answered, so the manager
    // announces an update all the same.
    if (device == m_vDevices.end())
        return m_strID;
    if (event->code == DeviceMessage1Changed) {
        device->m_sMessage1 = TextOf(event->message);
        // The flag follows the second message alone, even when the first one changed: with the
        // second empty it is 0, whatever the first says.
        device->m_nMessageFlag = device->m_sMessage2.empty() ? 0 : 1;
    } else if (event->code == DeviceMessage2Changed) {
        device->m_sMessage2 = TextOf(event->message);
        device->m_nMessageFlag = device->m_sMessage2.empty() ? 0 : 1;
    }
    return m_strID;
}

const CStdStr<wchar_t>& CDataSourceUserInfo::SetDataJobSummary(const ConcordJobSummaryEvent* event)
{
    // Static because the method returns a reference, which must stay valid after the call.
    static const CStdStr<wchar_t> NoName;
    if (!m_pJobSummary)
        return NoName;
    m_pJobSummary->SetData(event);
    return m_strID;
}

void CDataSourceUserInfo::DBG_OUT_DUMP() const
{
    for (const stDevInfo& device : m_vDevices) {
        device.m_MediaType.DBG_OUT_DUMP();
        device.m_Columns.DBG_OUT_DUMP();
    }
}

} // namespace quarn_ap_internal_framework
