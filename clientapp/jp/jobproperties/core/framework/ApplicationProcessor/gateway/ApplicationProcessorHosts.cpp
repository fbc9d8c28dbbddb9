// Host and address questions.
#include "gateway/CApplicationProcessor.h"

#include "gateway/ApResultCodes.h"
#include "StrFmt.h"
#include "c10.h"

#include <algorithm>
#include <cwchar>
#include <limits>

namespace quarn_ap_internal_framework {

namespace {

constexpr int DottedNumbers = 4;

// Reads "a.b.c.d" as the scan format "%d.%d.%d.%d" does (blanks and a sign before each number,
// anything after the fourth ignored) and answers how many numbers it read. A number beyond the
// range of long reads as its lowest or highest value, never as a wrapped small one.
int ReadDottedNumbers(const wchar_t* text, long (&numbers)[DottedNumbers])
{
    for (int i = 0; i < DottedNumbers; ++i) {
        if (i > 0) {
            if (*text != L'.')
                return i;
            ++text;
        }
        wchar_t* end = nullptr;
        numbers[i] = std::wcstol(text, &end, 10);
        if (end == text)
            return i;
        text = end;
    }
    return DottedNumbers;
}

bool IsInRange(long value, long lowest, long highest)
{
    return value >= lowest && value <= highest;
}

int32_t ClampToInt32(long long value)
{
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

} // namespace

bool CApplicationProcessor::IsLocalHost(const CStdStr<wchar_t>& host) const
{
    const std::string name = StrFmt::String2string(host, /*keepByteOrderMark=*/false);
    int32_t isLocal = 0;  // stays "not local" when the framework fails without answering
    DISCOV_isHostLocal(name.c_str(), &isLocal, nullptr);
    return isLocal != 0;
}

bool CApplicationProcessor::IsIP(const CStdStr<wchar_t>& text)
{
    long numbers[DottedNumbers] = {};
    if (ReadDottedNumbers(text.c_str(), numbers) != DottedNumbers)
        return false;
    return IsInRange(numbers[0], 1, 223) && IsInRange(numbers[1], 0, 255) &&
           IsInRange(numbers[2], 0, 255) && IsInRange(numbers[3], 0, 255);
}

int32_t CApplicationProcessor::CompareIP(const CStdStr<wchar_t>& first,
                                         const CStdStr<wchar_t>& second)
{
    // Numbers a text does not hold count as 0.
    long firstNumbers[DottedNumbers] = {};
    long secondNumbers[DottedNumbers] = {};
    ReadDottedNumbers(first.c_str(), firstNumbers);
    ReadDottedNumbers(second.c_str(), secondNumbers);
    for (int i = 0; i < DottedNumbers; ++i) {
        if (firstNumbers[i] != secondNumbers[i])
            return ClampToInt32(static_cast<long long>(ClampToInt32(firstNumbers[i])) -
                                ClampToInt32(secondNumbers[i]));
    }
    return 0;
}

int32_t CApplicationProcessor::GetIPFromName(const CStdStr<wchar_t>& name,
                                             std::string& address) const
{
    if (!IsIP(name))
        return kApNotImplemented;
    address = StrFmt::String2string(name, /*keepByteOrderMark=*/false);
    return kApOk;
}

} // namespace quarn_ap_internal_framework
