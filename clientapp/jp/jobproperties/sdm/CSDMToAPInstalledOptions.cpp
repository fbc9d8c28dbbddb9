// The installed options of a server's devices, as the data-source record holds them.
#include "CSDMToAP.h"

#include "SDMGateway.h"
#include "SDMResultCodes.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "data/CDataSourceUserInfo.h"
#include "gateway/SingletonHolderMod.h"
#include "StrFmt.h"

using quarn_ap_internal_framework::CApplicationProcessor;
using quarn_ap_internal_framework::CDataSourceUserInfo;
using quarn_ap_internal_framework::SingletonHolderMod;

namespace {

// The server's current default of every option, device by device: 0, or the first failure.
int32_t RefreshDefaults(const CStdStr<wchar_t>& server,
                        CDataSourceUserInfo::InstallableOptions& options)
{
    // Stops at the first failing device; the options of the devices before it have already been
    // through their update.
    for (std::size_t device = 0; device < options.size(); ++device) {
        const int32_t code =
            Gateway().BlockUpdateDefaultOptions(server, static_cast<int>(device), options[device]);
        if (code != quarn_ap_internal_framework::kApOk)
            return code;
    }
    return quarn_ap_internal_framework::kApOk;
}

} // namespace

// Rebuilds each device's installed options from the gateway's data-source record. With `refresh`
// the record's defaults are first brought up to date from the server; without it the record is
// used as read. The set is not changed until these steps have succeeded.
int32_t CSDMToAP::UpdateInstallableOptions(CSDMData* set, bool refresh)
{
    if (set == nullptr)
        return kSDMNullParameter;
    CDataSourceUserInfo record;
    const int32_t read = Gateway().GetDataSourceInfo(set->m_server, record);
    if (read != quarn_ap_internal_framework::kApOk)
        return ConvertResult(read);
    if (refresh) {
        // Works on the local record, so a failure partway leaves the options in the set as they
        // were.
        const int32_t refreshed = RefreshDefaults(set->m_server, record.m_vInstallableOptions);
        if (refreshed != quarn_ap_internal_framework::kApOk)
            return refreshed;
    }
    const CDataSourceUserInfo::InstallableOptions& options = record.m_vInstallableOptions;
    for (std::size_t device = 0; device < set->m_devices.size(); ++device) {
        std::vector<KeyValue>& installed = set->m_devices[device].m_installedOptions;
        // Cleared before the range test, so a device the record does not cover ends up with no
        // options instead of old ones: with three devices in the set and two in the record, device
        // 2 becomes empty.
        installed.clear();
        if (device >= options.size())
            continue;
        // A std::map of std::string keeps its keys in ascending byte order.
        for (const auto& [key, value] : options[device])
            installed.emplace_back(StrFmt::string2String(key), StrFmt::string2String(value));
    }
    return kSDMOk;
}
