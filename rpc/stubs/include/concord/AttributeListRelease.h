#pragma once
// The release of an attribute list the runtime allocated, for the libraries that carry their
// own release function under a name of theirs.

#include <concord/ConcordAttributes.h>

namespace concord {

// Per entry the name, the value and the nested list (each where its array is set), then the
// name, value, flag and nested-list arrays and the record, every block through
// concord_core_free. A null list is left alone. The recursion follows the nesting, which the
// runtime's decoder bounds for lists it built.
inline void ReleaseAttributeList(ConcordAttributes* list)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < list->count; ++i) {
        if (list->names != nullptr)
            concord_core_free(list->names[i]);
        if (list->values != nullptr)
            concord_core_free(list->values[i]);
        if (list->subAttributes != nullptr)
            ReleaseAttributeList(list->subAttributes[i]);
    }
    concord_core_free(list->names);
    concord_core_free(list->values);
    concord_core_free(list->flags);
    concord_core_free(list->subAttributes);
    concord_core_free(list);
}

} // namespace concord
