// The release of one value that ATTR_getAttributeValuesEx handed out.
#include "c10.h"

CONCORD_EXPORT ConcordResult trpc_blocking_ATTR_freeValue(ConcordServerHandle*,
                                                          ConcordAttributeValue* value,
                                                          ConcordNBTicket*)
{
    if (value == nullptr)
        return 0;
    // The name and the nested attributes are reached through the value, so its own block goes
    // last. A null value counts as released.
    concord_core_free(value->name);
    trpc_blocking_freeConcordAttributes(value->subAttributes);
    concord_core_free(value);
    return 0;
}
