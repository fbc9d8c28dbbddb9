#pragma once

namespace quarn_ap_internal_framework {

// The process's subscription to job spooling, reached through
// SingletonHolderMod<CSubscriptionSpooling>. Nothing subscribes through it yet, so it holds
// nothing; the gateway's destructor ends it last of the framework's singletons, so a later user
// gets a new one.
class CSubscriptionSpooling
{
};

} // namespace quarn_ap_internal_framework
