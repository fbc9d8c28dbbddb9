// The server's fonts with the sizes the job-properties session offers.
#include "CSDMToAP.h"

#include "SDMKeyValueLists.h"
#include "SDMGateway.h"
#include "SDMResultCodes.h"

#include "gateway/CApplicationProcessor.h"
#include "SDMHeap.h"
#include "gateway/SingletonHolderMod.h"
#include "StrFmt.h"

using namespace quarn_ap_internal_framework;

namespace {

// Has the gateway read a server's fonts and hands them out as an allocated array of names, each
// with its own list of fixed sizes. SDMGetFontList requests the read and notes success in
// m_bFontsRead; SDMGetFonts requests it itself while that flag is unset, then copies the first
// list the gateway gives. The caller's pointer is set as soon as the outer block exists, so a
// later kSDMOutOfMemory leaves a partly filled array behind it.
constexpr int32_t FirstFontFormat = 1;

// Every font offers these sizes, as keys with null values.
std::vector<CStdStr<wchar_t>> FontSizes()
{
    return {L"6", L"7", L"8", L"9", L"10", L"11", L"12"};
}

// A tagged list of the sizes, or null.
SDMKeyValueList* AllocSizeList()
{
    SDMKeyValueList* list = nullptr;
    // The call's result is not used: `list` starts as null and FillFontRecords tests the pointer.
    SDMAllocKeyListFromStrings(FontSizes(), &list);
    return list;
}

// Fills the records of `fonts` (their array allocated and zeroed) in order; false when a block
// cannot be allocated.
bool FillFontRecords(const std::vector<stFontInfo>& source, SDMFontInfoArray& fonts)
{
    for (std::size_t i = 0; i < source.size(); ++i) {
        SDMFontInfo& record = fonts.pFonts[i];
        if (!SDMAllocWFromString(StrFmt::string2String(source[i].m_sName), &record.szFontName))
            return false;
        record.pSizeList = AllocSizeList();
        if (record.pSizeList == nullptr)
            return false;
    }
    return true;
}

} // namespace

// Lets 0 and the single flags up to 16 through. A combination such as 3 (1 + 2), or a larger flag
// such as 32, becomes -1.
int32_t CSDMToAP::MapFlagFontFormat(int32_t format)
{
    switch (format) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
        return format;
    default:
        return -1;
    }
}

int32_t CSDMToAP::SDMGetFontList(int32_t format)
{
    const int32_t code = HandleConnecting();
    if (code != kSDMOk)
        return code;
    const int32_t result = Gateway().GetFontList(
        m_strServer, static_cast<enumFlagFontFormat>(MapFlagFontFormat(format)), true);
    if (result == 0)
        m_bFontsRead = true;
    return ConvertResult(result);
}

int32_t CSDMToAP::SDMGetFonts(SDMFontInfoArray** fonts)
{
    const int32_t code = HandleConnecting();
    if (code != kSDMOk)
        return code;
    if (fonts == nullptr)
        return kSDMNullParameter;
    // A failed read does not end the call; the flag stays unset, so the next call requests the
    // fonts again.
    if (!m_bFontsRead)
        SDMGetFontList(FirstFontFormat);
    std::vector<std::vector<stFontInfo>> lists;
    Gateway().GetFonts(m_strServer, lists);
    auto* list = static_cast<SDMFontInfoArray*>(SDMAlloc(sizeof(SDMFontInfoArray), sdmMemFontList));
    if (list == nullptr)
        return kSDMOutOfMemory;
    *list = SDMFontInfoArray{};
    *fonts = list;
    // Having no fonts is a success, with the empty array already handed to the caller.
    if (lists.empty() || lists.front().empty())
        return kSDMOk;
    const std::vector<stFontInfo>& first = lists.front();
    list->pFonts = static_cast<SDMFontInfo*>(
        SDMAlloc(first.size() * sizeof(SDMFontInfo), sdmMemFontList));
    if (list->pFonts == nullptr)
        return kSDMOutOfMemory;
    list->nCount = static_cast<int32_t>(first.size());
    // Every record is reset before the first is filled, so if filling stops at the second of five
    // fonts, the others hold no stray pointers.
    for (std::size_t i = 0; i < first.size(); ++i)
        list->pFonts[i] = SDMFontInfo{};
    return FillFontRecords(first, *list) ? kSDMOk : kSDMOutOfMemory;
}
