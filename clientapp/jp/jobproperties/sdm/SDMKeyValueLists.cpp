/*
 * Copies texts and key/value pairs into flat blocks that C callers can hold, from either the
 * tagged or the general heap. CopyText does the copying for both, while AllocTaggedList and
 * NewPlainList build the list around the texts. Each builder keeps its list in a releasable state
 * while filling it, so one release call undoes a partly built list. Tagged lists are released with
 * SDMFree and plain ones with FreeKeyValueList.
 */
#include "SDMKeyValueLists.h"

#include "SDMHeap.h"
#include "SDMResultCodes.h"

#include <cwchar>
#include <memory>
#include <new>
#include <string_view>

namespace {

// A copy of `text` with its terminator in a block from `allocate` (a size in characters); null
// when the block cannot be had.
template <typename Allocate> wchar_t* CopyText(std::wstring_view text, Allocate allocate)
{
    // The extra character holds the terminator, so even an empty text gets a block and a null
    // result can only mean failure.
    wchar_t* copy = allocate(text.size() + 1);
    if (copy == nullptr)
        return nullptr;
    std::wmemcpy(copy, text.data(), text.size());
    copy[text.size()] = L'\0';
    return copy;
}

wchar_t* TaggedText(std::wstring_view text)
{
    return CopyText(text, [](std::size_t length) {
        // CopyText counts in characters but SDMAlloc in bytes, hence the multiplication.
        return static_cast<wchar_t*>(SDMAlloc(length * sizeof(wchar_t), sdmMemPlain));
    });
}

wchar_t* PlainText(std::wstring_view text)
{
    return CopyText(text, [](std::size_t length) { return new (std::nothrow) wchar_t[length]; });
}

// A tagged list with one pair per item, each filled by `fill` (false when a text cannot be
// made), stored in `*place`; as SDMAllocKeyValueListFromKeyValueSet answers.
template <typename Item, typename Fill>
int32_t AllocTaggedList(const std::vector<Item>& items, SDMKeyValueList** place, Fill fill)
{
    if (place == nullptr)
        return kSDMNullParameter;
    *place = nullptr;
    auto* list =
        static_cast<SDMKeyValueList*>(SDMAlloc(sizeof(SDMKeyValueList), sdmMemKeyValueList));
    if (list == nullptr)
        return kSDMOutOfMemory;
    // Stays 0 until pairs are prepared, so the count never covers entries with undefined pointers.
    list->nCount = 0;
    list->pKeyValues =
        static_cast<SDMKeyValue*>(SDMAlloc(items.size() * sizeof(SDMKeyValue), sdmMemPlain));
    if (list->pKeyValues == nullptr) {
        SDMFree(list);
        return kSDMOutOfMemory;
    }
    // Counted as filled before its texts are made, so that a failure releases what was made.
    for (const Item& item : items) {
        // If the third item fails, nCount is already 3, so a key made for that item is released
        // with the two complete pairs.
        SDMKeyValue& entry = list->pKeyValues[list->nCount++];
        // Nulls both texts first, so a pair whose fill stops halfway holds no stray pointer when
        // the list is released.
        entry = SDMKeyValue{};
        if (!fill(item, entry)) {
            SDMFree(list);
            return kSDMOutOfMemory;
        }
    }
    *place = list;
    return kSDMOk;
}

// A plain list of `count` pairs, every text null; null when memory runs out.
SDMKeyValueList* NewPlainList(std::size_t count)
{
    // The unique_ptr frees the list header if the pair array cannot be allocated; release() gives
    // up ownership only on success.
    std::unique_ptr<SDMKeyValueList> list(new (std::nothrow) SDMKeyValueList{nullptr, 0});
    if (list == nullptr)
        return nullptr;
    // The trailing parentheses zero every pair. FreeKeyValueList depends on this, since nCount
    // covers the whole array before any text is made.
    list->pKeyValues = new (std::nothrow) SDMKeyValue[count]();
    if (list->pKeyValues == nullptr)
        return nullptr;
    list->nCount = static_cast<int32_t>(count);
    return list.release();
}

} // namespace

bool SDMAllocWFromString(const CStdStr<wchar_t>& text, wchar_t** place)
{
    *place = TaggedText(text);
    return *place != nullptr;
}

bool SDMAllocWFromwxString(const wxString& text, wchar_t** place)
{
    *place = TaggedText(text.ToStdWstring());
    return *place != nullptr;
}

int32_t SDMAllocKeyValueListFromKeyValueSet(const std::vector<KeyValue>& pairs,
                                            SDMKeyValueList** place)
{
    return AllocTaggedList(pairs, place, [](const KeyValue& pair, SDMKeyValue& entry) {
        entry.szKey = TaggedText(pair.key);
        // The value is tried only once the key exists, so checking the value alone covers both
        // texts.
        entry.szValue = entry.szKey == nullptr ? nullptr : TaggedText(pair.value);
        return entry.szValue != nullptr;
    });
}

int32_t SDMAllocKeyListFromStrings(const std::vector<CStdStr<wchar_t>>& keys,
                                   SDMKeyValueList** place)
{
    return AllocTaggedList(keys, place, [](const CStdStr<wchar_t>& key, SDMKeyValue& entry) {
        entry.szKey = TaggedText(key);
        // Null is the intended value here, so success is judged by the key alone.
        entry.szValue = nullptr;
        return entry.szKey != nullptr;
    });
}

SDMKeyValueList* AllocKeyValueListFromKeyValueSet(const std::vector<KeyValue>& pairs)
{
    SDMKeyValueList* list = NewPlainList(pairs.size());
    // The list test covers a failed NewPlainList: the loop is skipped and null is returned.
    for (std::size_t i = 0; list != nullptr && i < pairs.size(); ++i) {
        SDMKeyValue& entry = list->pKeyValues[i];
        entry.szKey = PlainText(pairs[i].key);
        entry.szValue = PlainText(pairs[i].value);
        // Both texts are attempted before the check. If only one was made, FreeKeyValueList frees
        // it and skips the null one.
        if (entry.szKey == nullptr || entry.szValue == nullptr) {
            FreeKeyValueList(&list);
            return nullptr;
        }
    }
    return list;
}

SDMKeyValueList* AllocKeyValueListFromStringVector(const std::vector<CStdStr<wchar_t>>& strings)
{
    SDMKeyValueList* list = NewPlainList(strings.size());
    for (std::size_t i = 0; list != nullptr && i < strings.size(); ++i) {
        list->pKeyValues[i].szKey = PlainText(strings[i]);
        if (list->pKeyValues[i].szKey == nullptr) {
            FreeKeyValueList(&list);
            return nullptr;
        }
    }
    return list;
}

void FreeKeyValueList(SDMKeyValueList** place)
{
    if (place == nullptr || *place == nullptr)
        return;
    SDMKeyValueList* list = *place;
    for (int32_t i = 0; list->pKeyValues != nullptr && i < list->nCount; ++i) {
        delete[] list->pKeyValues[i].szKey;
        delete[] list->pKeyValues[i].szValue;
    }
    delete[] list->pKeyValues;
    delete list;
}
