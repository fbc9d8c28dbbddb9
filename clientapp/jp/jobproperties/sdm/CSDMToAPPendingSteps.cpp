// Stand-ins for run steps that land with their own parts.
#include "CSDMToAP.h"

#include "CApplicationProcessor.h"
#include "SDMMutex.h"
#include "SingletonHolderMod.h"

#include <mutex>

using quarn_ap_internal_framework::CApplicationProcessor;
using quarn_ap_internal_framework::SingletonHolderMod;

int32_t CSDMToAP::UpdateInstallableOptions(CSDMData* /*set*/, bool /*refresh*/)
{
    return 0;
}

int32_t CSDMToAP::UpdateDynamicOptions(CSDMData* /*set*/)
{
    return 0;
}

int32_t CSDMToAP::UpdateLooseleafMasters(const CStdStr<wchar_t>& server,
                                         std::map<CStdStr<wchar_t>, LLMasterInfo>& masters)
{
    quarn_ap_internal_framework::LooseleafMasters found;
    const int32_t code =
        SingletonHolderMod<CApplicationProcessor>::GetInstance()->BlockGetLooseleafNames(server,
                                                                                         found);
    if (code != 0)
        return code;
    std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
    masters.swap(found);
    return 0;
}

int32_t CSDMToAP::GetAttributeSingleAsString(const CStdStr<wchar_t>& /*key*/, uint32_t /*device*/,
                                             CStdStr<wchar_t>& text) const
{
    text.clear();
    return 0;
}
