#pragma once
// The release of an entry list, which the directory and address-book interfaces share in shape:
// a list of entry pointers, each entry an array of attribute records held in place, each
// attribute an array of value records held in place. Lists do not nest, so every level is a
// loop. Each level empties its record from the inside out; counts at or below 0 release no
// element; every block goes back through concord_core_free.

#include <ccore/ccore.h>

#include <cstdint>

namespace concord::entries {

// A value's data (a string or a byte array): released and set to null with its length 0, only
// when it is there; a value without data keeps its length.
template <typename Value, typename Data> void ReleaseValueContent(Value* value, Data* Value::*data)
{
    if (value == nullptr || value->*data == nullptr)
        return;
    concord_core_free(value->*data);
    value->*data = nullptr;
    value->len = 0;
}

// An attribute's values in place, then its value array and its name; the record itself stays.
template <typename Attribute, typename ReleaseValue>
void ReleaseAttributeContent(Attribute* attribute, ReleaseValue releaseValue)
{
    if (attribute == nullptr)
        return;
    for (int32_t i = 0; attribute->vals != nullptr && i < attribute->valCount; ++i)
        releaseValue(&attribute->vals[i]);
    concord_core_free(attribute->vals);
    attribute->vals = nullptr;
    concord_core_free(attribute->name);
    attribute->name = nullptr;
    attribute->valCount = 0;
}

// An entry's attributes in place, its attribute array, its name, then the entry record.
template <typename Entry, typename ReleaseAttribute>
void ReleaseEntry(Entry* entry, ReleaseAttribute releaseAttribute)
{
    if (entry == nullptr)
        return;
    for (int32_t i = 0; entry->attrs != nullptr && i < entry->attrCount; ++i)
        releaseAttribute(&entry->attrs[i]);
    concord_core_free(entry->attrs);
    entry->attrs = nullptr;
    concord_core_free(entry->name);
    entry->name = nullptr;
    entry->attrCount = 0;
    concord_core_free(entry);
}

// Every entry a slot holds (the slot then null), the pointer array, then the list record;
// `count` and `entries` keep their values.
template <typename List, typename ReleaseEntryOf> void ReleaseList(List* list, ReleaseEntryOf releaseEntry)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; list->entries != nullptr && i < list->count; ++i) {
        if (list->entries[i] != nullptr) {
            releaseEntry(list->entries[i]);
            list->entries[i] = nullptr;
        }
    }
    concord_core_free(list->entries);
    concord_core_free(list);
}

} // namespace concord::entries
