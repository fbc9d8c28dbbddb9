/*
 * Defines the request-name constants by expanding the included list once, one definition per
 * entry.
 */
#include "gateway/RequestNames.h"

namespace quarn_ap_internal_framework {

#define AP_REQUEST_NAME(constant, text, transaction) const char* const FUNC_NAME_##constant = text;
#include "gateway/RequestNames.def"
#undef AP_REQUEST_NAME

} // namespace quarn_ap_internal_framework
