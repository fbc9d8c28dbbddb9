#pragma once

namespace quarn_ap_internal_framework {

// The caller's record of the global-resources request. The request reads the server's global
// objects and the sub-path titles of the first one but hands nothing back: no reader of the
// record exists to say what it should hold.
class CDataGlobalResources
{
};

} // namespace quarn_ap_internal_framework
