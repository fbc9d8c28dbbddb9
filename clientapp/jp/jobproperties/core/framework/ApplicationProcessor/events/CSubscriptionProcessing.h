#pragma once

namespace quarn_ap_internal_framework {

// The process's subscription to job processing, reached through
// SingletonHolderMod<CSubscriptionProcessing>. Nothing subscribes through it yet, so it holds
// nothing; the gateway's destructor ends it after the data manager, so a later user gets a new
// one.
class CSubscriptionProcessing
{
};

} // namespace quarn_ap_internal_framework
