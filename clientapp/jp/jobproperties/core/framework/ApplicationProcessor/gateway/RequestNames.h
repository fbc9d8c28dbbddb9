#pragma once

namespace quarn_ap_internal_framework {

// The names requests are queued and looked up under (RequestNames.def), as narrow texts.
#define AP_REQUEST_NAME(constant, text, transaction) extern const char* const FUNC_NAME_##constant;
#include "gateway/RequestNames.def"
#undef AP_REQUEST_NAME

} // namespace quarn_ap_internal_framework
