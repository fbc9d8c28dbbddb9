#pragma once

#include <functional>

namespace quarn_ap_internal_framework {

// Base of the action data a transaction step leaves in its request (the step's ticket, result
// and arguments live in the derived classes). A request owns its action data.
class CDataAction
{
public:
    virtual ~CDataAction() = default;

    // The step's running call as a function that a thread waiting for the request may run: it
    // runs the call's body on that thread unless a ticket thread has taken it, and returns once
    // the call has ended. Empty when the step has no such call. Asked under the request queue's
    // lock; the function is run without it and uses nothing of this object, which may be gone
    // by then.
    virtual std::function<void()> CallToRunHere() const { return {}; }
};

} // namespace quarn_ap_internal_framework
