#pragma once

#include <sstream>

namespace quarn_ap_internal_framework {

// Debug output of the framework; writes nothing.
inline void DbgOut_Dump(std::ostringstream& /*text*/) {}
inline void WDbgOut_Dump(std::wostringstream& /*text*/) {}

} // namespace quarn_ap_internal_framework
