#pragma once

#include "propdeck.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

// Flat texts and key/value lists for the module's exported functions and callback table. Two
// owners, never mixed: what the module hands out comes from the tagged heap and goes back
// through SDMFree (slot 17, SDMFreeMemory, JP1_1Free); the lists the host bridge builds for the
// job-properties API come from the general heap and go back through FreeKeyValueList only. Any
// thread may call these.

// A tagged text holding a copy of `text`, stored in `*place`. True, or false with null stored
// when the block cannot be allocated.
bool SDMAllocWFromString(const CStdStr<wchar_t>& text, wchar_t** place);
bool SDMAllocWFromwxString(const wxString& text, wchar_t** place);

// A tagged list of copies of `pairs`, in order, stored in `*place`. 0; kSDMNullParameter for a
// null place; kSDMOutOfMemory when a block cannot be allocated (nothing is left allocated and
// null is stored).
int32_t SDMAllocKeyValueListFromKeyValueSet(const std::vector<KeyValue>& pairs,
                                            SDMKeyValueList** place);

// A tagged list of one pair per key, every value null; as above.
int32_t SDMAllocKeyListFromStrings(const std::vector<CStdStr<wchar_t>>& keys,
                                   SDMKeyValueList** place);

// Plain lists for FreeKeyValueList: copies of the pairs, or one pair per string with the string
// as key and a null value. Null when memory runs out (nothing is left allocated).
SDMKeyValueList* AllocKeyValueListFromKeyValueSet(const std::vector<KeyValue>& pairs);
SDMKeyValueList* AllocKeyValueListFromStringVector(const std::vector<CStdStr<wchar_t>>& strings);

// Releases a plain list: each pair's texts (null ones skipped), the pair array, the list. A null
// place or list is ignored; the place keeps its stale value.
void FreeKeyValueList(SDMKeyValueList** place);
