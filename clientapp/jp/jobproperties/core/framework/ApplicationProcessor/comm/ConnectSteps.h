#pragma once

#include <cstdint>

namespace quarn_ap_internal_framework {

// The step numbers of the connect transaction (ConnectSteps.def).
enum enumConnectStep : int32_t
{
#define AP_CONNECT_STEP(number, name) name = (number),
#include "comm/ConnectSteps.def"
#undef AP_CONNECT_STEP
};

} // namespace quarn_ap_internal_framework
