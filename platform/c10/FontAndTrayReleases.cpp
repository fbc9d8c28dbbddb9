// The releases of the font lists and tray records that c10 hands out; each accepts null.
#include "c10.h"

// Releases each entry's name and text2 before the entry itself, because both pointers are read
// from it, and the array last. The count has to match the array, since it alone bounds the loop;
// with a count of zero only the array is released.
CONCORD_EXPORT ConcordResult trpc_blocking_FONT_freeFontList(ConcordServerHandle*,
                                                             ConcordFontInfo** list,
                                                             int32_t count, ConcordNBTicket*)
{
    if (list == nullptr)
        return 0;
    for (int32_t i = 0; i < count; ++i) {
        if (list[i] == nullptr)
            continue;
        concord_core_free(list[i]->name);
        concord_core_free(list[i]->text2);
        concord_core_free(list[i]);
    }
    concord_core_free(list);
    return 0;
}

// entryCount bounds both list1 and list2, and either list may be null without affecting the other.
// With two entries, list1[0], list2[0], list1[1] and list2[1] go first, then the five blocks, then
// the record.
CONCORD_EXPORT ConcordResult trpc_blocking_DEV_freeTrayInfo(ConcordServerHandle*,
                                                            ConcordTrayInfo* tray,
                                                            ConcordNBTicket*)
{
    if (tray == nullptr)
        return 0;
    for (int32_t i = 0; i < tray->entryCount; ++i) {
        if (tray->list1 != nullptr)
            concord_core_free(tray->list1[i]);
        if (tray->list2 != nullptr)
            concord_core_free(tray->list2[i]);
    }
    for (void* block : {static_cast<void*>(tray->list1), static_cast<void*>(tray->list2),
                        static_cast<void*>(tray->list3), static_cast<void*>(tray->text1),
                        static_cast<void*>(tray->text2)})
        concord_core_free(block);
    concord_core_free(tray);
    return 0;
}
