// The releases of the server's and devices' records that c10 hands out; each accepts null.
#include "c10.h"

// Takes the records c10 hands out apart from the inside out: first the strings a record points to,
// then the arrays that held them, then the record itself, since a freed block can no longer be
// read for its pointers. The connection and ticket parameters are unnamed and unused, so a release
// needs no live connection and its result is 0 in every case.
CONCORD_EXPORT ConcordResult trpc_blocking_SERVER_freeInfo(ConcordServerHandle*,
                                                           ConcordServerInfo* info,
                                                           ConcordNBTicket*)
{
    if (info == nullptr)
        return 0;
    // The braces copy the five pointers out of the record before the loop frees them; a string
    // field added to the record needs an entry here.
    for (char* text : {info->name, info->version, info->model, info->serialNumber, info->location})
        concord_core_free(text);
    concord_core_free(info);
    return 0;
}

CONCORD_EXPORT ConcordResult trpc_blocking_SERVER_freeRipInfo(ConcordServerHandle*,
                                                              ConcordRipInfo* rip, ConcordNBTicket*)
{
    if (rip == nullptr)
        return 0;
    concord_core_free(rip->name);
    concord_core_free(rip->status);
    concord_core_free(rip);
    return 0;
}

CONCORD_EXPORT ConcordResult trpc_blocking_DEV_freeInfo(ConcordServerHandle*,
                                                        ConcordDeviceInfo* info, ConcordNBTicket*)
{
    if (info == nullptr)
        return 0;
    for (char* text : {info->model, info->name, info->prettyName})
        concord_core_free(text);
    concord_core_free(info);
    return 0;
}

CONCORD_EXPORT ConcordResult trpc_blocking_FT_freeDirList(ConcordServerHandle*,
                                                          ConcordDirList* list, ConcordNBTicket*)
{
    if (list == nullptr)
        return 0;
    // A null array ends the loop at once whatever entryCount says. The entries lie inside one
    // block, so only their names are freed singly.
    for (int32_t i = 0; list->entries != nullptr && i < list->entryCount; ++i)
        concord_core_free(list->entries[i].name);
    concord_core_free(list->entries);
    concord_core_free(list);
    return 0;
}

CONCORD_EXPORT ConcordResult trpc_blocking_ATTR_freeKey(ConcordServerHandle*,
                                                        ConcordAttributeKey* record,
                                                        ConcordNBTicket*)
{
    if (record == nullptr)
        return 0;
    concord_core_free(record->name);
    // Both lists share itemCount, yet either may be missing: with itemCount 2 and no itemNames,
    // two nulls and two values are released.
    for (int32_t i = 0; i < record->itemCount; ++i) {
        concord_core_free(record->itemNames != nullptr ? record->itemNames[i] : nullptr);
        concord_core_free(record->itemValues != nullptr ? record->itemValues[i] : nullptr);
    }
    concord_core_free(record->itemNames);
    concord_core_free(record->itemValues);
    for (int32_t i = 0; record->values != nullptr && i < record->valueCount; ++i) {
        ConcordAttributeKeyValue& value = record->values[i];
        concord_core_free(value.text);
        // Bounded by this value's own itemCount, not the record's.
        for (int32_t j = 0; value.itemNames != nullptr && j < value.itemCount; ++j)
            concord_core_free(value.itemNames[j]);
        concord_core_free(value.itemNames);
    }
    concord_core_free(record->values);
    concord_core_free(record->valueFlags);
    concord_core_free(record);
    return 0;
}
