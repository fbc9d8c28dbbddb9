// The trays, toners and message texts of a device, read from single device attributes.
#include "CSDMToAP.h"

#include "SDMKeyValueLists.h"
#include "SDMLevelRules.h"
#include "SDMGateway.h"
#include "SDMResultCodes.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "SDMHeap.h"
#include "gateway/SingletonHolderMod.h"

#include <algorithm>
#include <string>

using quarn_ap_internal_framework::CApplicationProcessor;
using quarn_ap_internal_framework::SingletonHolderMod;

namespace {

// Builds the tray and toner lists of a device and fetches its two message texts. Trays and toners
// have no list on the server side here: each field is a single attribute whose key contains the
// entry's number, counted from 1. A list is one tagged block pointing to a block of records,
// filled entry by entry and handed to the caller only when complete. Unreadable attributes leave
// empty or zero fields, whereas a failed text allocation gives up the whole list.
constexpr int32_t FullCapacity = 100; // levels are handed out in per cent
constexpr int32_t LevelSomeLeft = -3;

// "<prefix><number><field>", as in "vidInput2Name".
CStdStr<wchar_t> NumberedKey(const wchar_t* prefix, int32_t number, const wchar_t* field)
{
    return CStdStr<wchar_t>(prefix) + std::to_wstring(number) + field;
}

CStdStr<wchar_t> TrayKey(int32_t tray, const wchar_t* field)
{
    return NumberedKey(L"vidInput", tray, field);
}

// The trays the server names, counted until the first name it cannot give.
int32_t CountTrays(const CSDMToAP& session, uint32_t device)
{
    int32_t count = 0;
    CStdStr<wchar_t> name;
    // If names 1 and 2 can be read and 3 cannot, the count is 2, even if a tray 4 exists. The
    // limit ends the loop for a server that answers every number.
    while (count < CSDMToAP::kMaxListEntries &&
           session.GetAttributeSingleAsString(TrayKey(count + 1, L"Name"), device, name) == 0)
        ++count;
    return count;
}

// The number of a tray or toner attribute; 0 when it cannot be read.
int32_t NumberOf(const CSDMToAP& session, const CStdStr<wchar_t>& key, uint32_t device)
{
    int32_t number = 0;
    session.GetAttributeSingleAsInt(key, device, number);
    return number;
}

// A tagged list block of `count` cleared records, or null (nothing left allocated).
template <typename List, typename Record>
List* AllocList(sdmMemType type, int32_t count, Record* List::*records)
{
    auto* list = static_cast<List*>(SDMAlloc(sizeof(List), type));
    if (list == nullptr)
        return nullptr;
    *list = List{};
    const auto size = static_cast<std::size_t>(count);
    list->*records = static_cast<Record*>(SDMAlloc(size * sizeof(Record), sdmMemPlain));
    if (list->*records == nullptr) {
        // The records could not be allocated, so the list block must be given back here.
        SDMFree(list);
        return nullptr;
    }
    // Cleared records have null texts, so a list that is given up halfway holds no stray pointers
    // when it is freed.
    std::fill_n(list->*records, size, Record{});
    list->nCount = count;
    return list;
}

// Fills the cleared record of tray number `tray`; an attribute that cannot be read leaves its
// field empty or 0. False when a text cannot be allocated.
bool FillTray(const CSDMToAP& session, uint32_t device, int32_t tray, SDMTrayInfo& record)
{
    CStdStr<wchar_t> nameKey = TrayKey(tray, L"Name");
    CStdStr<wchar_t> name;
    session.GetAttributeSingleAsString(nameKey, device, name);
    // Preset with the raw name, which remains if the translation writes nothing.
    CStdStr<wchar_t> displayName = name;
    session.GetTranslationString(name, nameKey, displayName, device);

    CStdStr<wchar_t> mediaKey = TrayKey(tray, L"MediaName");
    CStdStr<wchar_t> mediaName;
    session.GetAttributeSingleAsString(mediaKey, device, mediaName);
    if (mediaName.empty()) {
        // The tray's name stands in for a missing media name. The key changes with it, so that the
        // translation below is looked up under the key the text came from.
        mediaKey = nameKey;
        session.GetAttributeSingleAsString(mediaKey, device, mediaName);
    }
    CStdStr<wchar_t> mediaDisplayName = mediaName;
    session.GetTranslationString(mediaName, mediaKey, mediaDisplayName, device);

    CStdStr<wchar_t> mediaType;
    session.GetAttributeSingleAsString(TrayKey(tray, L"Mediatype"), device, mediaType);

    const int32_t capacity = NumberOf(session, TrayKey(tray, L"MaxCapacity"), device);
    const int32_t level = NumberOf(session, TrayKey(tray, L"CurrentLevel"), device);
    // Tests the raw level, before GetTrayLevel turns it into the level handed out. A bypass tray
    // with any level other than -3 is not flagged.
    record.bBypass = IsBypassTray(name) && level == LevelSomeLeft ? 1 : 0;
    record.nLevel = GetTrayLevel(level, capacity);
    record.nMaximum = FullCapacity;
    // Stops at the first text that cannot be allocated; the caller then frees the list with the
    // texts made so far.
    return SDMAllocWFromString(name, &record.szTrayName) &&
           SDMAllocWFromString(displayName, &record.szTrayDisplayName) &&
           SDMAllocWFromString(mediaName, &record.szMediaName) &&
           SDMAllocWFromString(mediaDisplayName, &record.szMediaDisplayName) &&
           SDMAllocWFromString(mediaType, &record.szMediaType);
}

} // namespace

int32_t CSDMToAP::SDMGetTrayInfo(uint32_t device, SDMTrayInfoArray** trays)
{
    const int32_t code = HandleConnecting();
    if (code != kSDMOk)
        return code;
    if (trays == nullptr)
        return kSDMNullParameter;
    *trays = nullptr;
    const int32_t count = CountTrays(*this, device);
    if (count == 0)
        return kSDMNoEntries;
    SDMTrayInfoArray* list =
        AllocList<SDMTrayInfoArray>(sdmMemTrayList, count, &SDMTrayInfoArray::pTrays);
    if (list == nullptr)
        return kSDMOutOfMemory;
    for (int32_t i = 0; i < count; ++i) {
        // Records count from 0 and tray keys from 1, so record 0 holds the attributes of
        // "vidInput1".
        if (!FillTray(*this, device, i + 1, list->pTrays[i])) {
            // The caller's pointer is still null at this point and is set only after the last
            // tray.
            SDMFree(list);
            return kSDMOutOfMemory;
        }
    }
    *trays = list;
    return kSDMOk;
}

int32_t CSDMToAP::SDMGetTonerInfo(uint32_t device, SDMTonerInfoArray** toners)
{
    const int32_t code = HandleConnecting();
    if (code != kSDMOk)
        return code;
    if (toners == nullptr)
        return kSDMNullParameter;
    *toners = nullptr;
    // Unlike trays, toners are counted by the device itself. An unreadable count is 0 and ends as
    // "no entries".
    const int32_t count = NumberOf(*this, L"vidMarkerColorantNumOfColorants", device);
    if (count < 1)
        return kSDMNoEntries;
    // A count above the limit is cut to it, and the loop below runs over the reduced nCount.
    SDMTonerInfoArray* list = AllocList<SDMTonerInfoArray>(
        sdmMemTonerList, std::min(count, kMaxListEntries), &SDMTonerInfoArray::pToners);
    if (list == nullptr)
        return kSDMOutOfMemory;
    for (int32_t i = 0; i < list->nCount; ++i) {
        SDMTonerInfo& record = list->pToners[i];
        CStdStr<wchar_t> colorant;
        GetAttributeSingleAsString(NumberedKey(L"vidMarkerColorant", i + 1, L"Value"), device,
                                   colorant);
        // Colorant and supply are paired by number: the first record combines
        // "vidMarkerColorant1Value" with the level and capacity of "vidMarkerSupply1".
        const int32_t maximum =
            NumberOf(*this, NumberedKey(L"vidMarkerSupply", i + 1, L"MaxCapacity"), device);
        const int32_t level =
            NumberOf(*this, NumberedKey(L"vidMarkerSupply", i + 1, L"Level"), device);
        record.nLevel = GetTonerLevel(level, maximum);
        record.nMaximum = FullCapacity;
        if (!SDMAllocWFromString(colorant, &record.szColorant)) {
            SDMFree(list);
            return kSDMOutOfMemory;
        }
    }
    *toners = list;
    return kSDMOk;
}

int32_t CSDMToAP::SDMGetServerMessages(uint32_t device, wchar_t** first, wchar_t** second)
{
    const int32_t code = HandleConnecting();
    if (code != kSDMOk)
        return code;
    if (first == nullptr || second == nullptr)
        return quarn_ap_internal_framework::kApNullParameter;
    CStdStr<wchar_t> firstText;
    CStdStr<wchar_t> secondText;
    const int32_t result = Gateway().BlockGetServerMessages(m_strServer, device, firstText,
                                                            secondText);
    // The processor's code is returned as it is, without ConvertResult.
    if (result != 0)
        return result;
    // An empty message leaves the caller's pointer unchanged, so the caller has to preset it to
    // recognise that case.
    if (!firstText.empty() && !SDMAllocWFromString(firstText, first))
        return kSDMOutOfMemory;
    if (!secondText.empty() && !SDMAllocWFromString(secondText, second))
        return kSDMOutOfMemory;
    return kSDMOk;
}
