// The device-link colour profile between two colour settings.
#include "CSDMToAP.h"

#include "SDMKeyValueLists.h"
#include "SDMGateway.h"
#include "SDMResultCodes.h"

#include "gateway/CApplicationProcessor.h"
#include "gateway/SingletonHolderMod.h"

using namespace quarn_ap_internal_framework;

namespace {

// Asks the gateway for the profile that links a source and a destination colour setting, and hands
// its name out as newly allocated text. Each setting is a key/value pair, and both must have a key
// and a value before the server is asked.
bool IsComplete(const SDMKeyValue* pair)
{
    return pair != nullptr && pair->szKey != nullptr && pair->szValue != nullptr;
}

} // namespace

int32_t CSDMToAP::SDMGetDeviceLinkProfile(uint32_t device, const SDMKeyValue* source,
                                          const SDMKeyValue* destination, wchar_t** profile)
{
    int32_t code = HandleConnecting();
    if (code != kSDMOk)
        return code;
    if (!IsComplete(source) || !IsComplete(destination) || profile == nullptr)
        return kSDMNullParameter;
    if (!IsConnectFinished(code))
        return code;
    CStdStr<wchar_t> name;
    const int32_t found = Gateway().BlockGetDeviceLinkProfile(
        m_strServer, device, KeyValue(source->szKey, source->szValue),
        KeyValue(destination->szKey, destination->szValue), name);
    if (found != 0)
        return ConvertResult(found);
    // The caller's pointer is passed on only here, so every earlier return leaves *profile as it
    // was.
    return SDMAllocWFromString(name, profile) ? kSDMOk : kSDMOutOfMemory;
}
