// The hand-written blocking half of TESSEL_getComponents: the newer eight-value query, and only
// when the server does not offer it (-100) the older four-value one, each on a local ticket of
// its own; the caller's ticket reaches neither. Components no reply sets stay 0.
#include "cquarn.h"

CONCORD_EXPORT ConcordResult trpc_blocking_TESSEL_getComponents(
    ConcordServerHandle* handle, int32_t* component1, int32_t* component2, int32_t* component3,
    int32_t* component4, int32_t* component5, int32_t* component6, int32_t* component7,
    int32_t* component8, ConcordNBTicket*)
{
    constexpr ConcordResult BadParam = -1;
    constexpr ConcordResult NotAvailable = -100;
    int32_t* const components[] = {component1, component2, component3, component4,
                                   component5, component6, component7, component8};
    for (int32_t* component : components) {
        if (component == nullptr)
            return BadParam;
    }
    for (int32_t* component : components)
        *component = 0;
    const ConcordResult result =
        TESSEL_new_getComponents(handle, component1, component2, component3, component4,
                                 component5, component6, component7, component8, nullptr);
    if (result != NotAvailable)
        return result;
    return trpc_physical_TESSEL_old_getComponents(handle, component1, component2, component3,
                                                  component4, nullptr);
}
