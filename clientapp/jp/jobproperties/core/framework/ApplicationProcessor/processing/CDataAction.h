#pragma once

namespace quarn_ap_internal_framework {

// Base of the action data a transaction step leaves in its request (the step's ticket, result
// and arguments live in the derived classes). A request owns its action data.
class CDataAction
{
public:
    virtual ~CDataAction() = default;
};

} // namespace quarn_ap_internal_framework
