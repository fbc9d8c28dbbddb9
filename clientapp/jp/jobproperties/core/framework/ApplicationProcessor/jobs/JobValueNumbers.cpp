/*
 * Reads numbers from job values with wcstoll; the 32-bit reader narrows the 64-bit result, so both
 * treat blanks, signs and trailing text alike.
 */
#include "jobs/JobValueNumbers.h"

#include <algorithm>
#include <cwchar>
#include <limits>

namespace quarn_ap_internal_framework {

std::optional<int64_t> ReadLeadingInt64(const std::wstring& value)
{
    const wchar_t* start = value.c_str();
    wchar_t* end = nullptr;
    const long long number = std::wcstoll(start, &end, 10);  // clamps to its limits
    // No digits were read. This keeps "abc", which gives nothing, apart from "0", which gives 0.
    if (end == start)
        return std::nullopt;
    return static_cast<int64_t>(number);
}

std::optional<int32_t> ReadLeadingInt32(const std::wstring& value)
{
    const std::optional<int64_t> number = ReadLeadingInt64(value);
    if (!number)
        return std::nullopt;
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    // 3000000000 becomes 2147483647 instead of wrapping to a negative number.
    return static_cast<int32_t>(std::clamp(*number, lowest, highest));
}

} // namespace quarn_ap_internal_framework
