// The dynamic option keywords of a server's devices: the initial load of every dynamic keyword,
// the Tintwell refresh, and one device's Tintwell keywords handed out through slot 24.
#include "CSDMToAP.h"

#include "SDMDocumentHandOut.h"
#include "SDMDynamicKeywords.h"
#include "SDMGateway.h"
#include "SDMResultCodes.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "comm/requests/devicekeys/CDataDeviceKeys.h"
#include "SDMDataSections.h"
#include "SDMMutex.h"
#include "gateway/SingletonHolderMod.h"

#include <mutex>

using namespace quarn_ap_internal_framework;

namespace {

// The query records of one device: its keywords with their options, and their defaults.
struct DeviceKeys
{
    explicit DeviceKeys(int32_t device)
    {
        // Both records need the same index, since one gateway call takes the two together.
        keys.m_nDevice = device;
        defaults.m_nDevice = device;
    }

    CDataDeviceKeys keys;
    CDataDeviceKeysDefaultValues defaults;
};

bool HasDevice(const CSDMData& set, int32_t device)
{
    return device >= 0 && static_cast<std::size_t>(device) < set.m_devices.size();
}

} // namespace

// The record is touched only after the gateway call succeeded, so a failed read leaves the device
// as it was. No lock is taken here: UpdateTintwellOptions calls it with the mutex held,
// SDMUpdateTintwellOptions with a local set that no other thread sees.
int32_t CSDMToAP::UpdateDeviceTintwellOptions(CSDMData* set, int32_t device) const
{
    if (set == nullptr)
        return kSDMNullParameter;
    if (!HasDevice(*set, device))
        return kSDMBadDeviceIndex;
    DeviceKeys read(device);
    const int32_t code = Gateway().BlockGetTintwellKeys(set->m_server, &read.keys, &read.defaults);
    if (code != kApOk)
        return code;
    SDMDeviceData& record = set->m_devices[static_cast<std::size_t>(device)];
    MergeTintwellKeywords(record, read.keys.m_mapKeys);
    MergeDynamicDefaults(record, read.defaults.m_mapDefaults);
    return kSDMOk;
}

// A failing device does not stop the ones after it, and the first failure is the result: if device
// 0 succeeds, 1 fails with A and 2 fails with B, A is returned and device 0 has its new keywords.
int32_t CSDMToAP::UpdateTintwellOptions(CSDMData* set) const
{
    std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
    if (set == nullptr || set->m_devices.empty())
        return kSDMNullParameter;
    int32_t firstFailure = kSDMOk;
    for (std::size_t device = 0; device < set->m_devices.size(); ++device) {
        const int32_t code = UpdateDeviceTintwellOptions(set, static_cast<int32_t>(device));
        if (firstFailure == kSDMOk)
            firstFailure = code;
    }
    return firstFailure;
}

// Stops at the first device that fails, unlike UpdateTintwellOptions; the devices before it keep
// what was just loaded.
int32_t CSDMToAP::UpdateDynamicOptions(CSDMData* set)
{
    if (set == nullptr || set->m_devices.empty())
        return kSDMNullParameter;
    for (std::size_t device = 0; device < set->m_devices.size(); ++device) {
        DeviceKeys read(static_cast<int32_t>(device));
        const int32_t code =
            Gateway().BlockGetDynamicKeysOptions(set->m_server, &read.keys, &read.defaults);
        if (code != kApOk)
            return ConvertResult(code);
        SDMDeviceData& record = set->m_devices[device];
        MergeDynamicDefaults(record, read.defaults.m_mapDefaults);
        ReplaceDynamicKeywords(record, read.keys.m_mapKeys);
    }
    return kSDMOk;
}

// Reads into a set of its own, so the session's records stay unchanged and the result leaves only
// as text. The mutex covers the checks and the copy of the server name and is released before the
// gateway is asked.
int32_t CSDMToAP::SDMUpdateTintwellOptions(int32_t device, wchar_t** text)
{
    CSDMData fresh;
    {
        std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
        if (text == nullptr || m_pSDMData == nullptr)
            return kSDMNullParameter;
        // Bounds the fresh set, which holds a record for every index up to `device`.
        if (!HasDevice(*m_pSDMData, device))
            return kSDMBadDeviceIndex;
        fresh.m_server = m_pSDMData->m_server;
    }
    // Index `device` exists only with device + 1 records: device 2 needs the records 0, 1 and 2.
    // The check above keeps this number between 1 and the session's own record count.
    fresh.InitDeviceData(device + 1);
    const int32_t code = UpdateDeviceTintwellOptions(&fresh, device);
    if (code != kSDMOk)
        return code;
    return HandOutDocument(fresh, kSDMSectionTintwell, device, text);
}
