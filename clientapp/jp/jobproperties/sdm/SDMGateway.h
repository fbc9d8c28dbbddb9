// The process's application processor, which every server-data session asks.
#pragma once

#include "gateway/CApplicationProcessor.h"
#include "gateway/SingletonHolderMod.h"

inline quarn_ap_internal_framework::CApplicationProcessor& Gateway()
{
    using quarn_ap_internal_framework::CApplicationProcessor;
    return *quarn_ap_internal_framework::SingletonHolderMod<CApplicationProcessor>::GetInstance();
}
