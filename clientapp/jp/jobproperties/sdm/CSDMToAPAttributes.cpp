// Single device attributes read from the server as text or number.
#include "CSDMToAP.h"

#include "SDMGateway.h"
#include "SDMResultCodes.h"

#include "gateway/CApplicationProcessor.h"
#include "gateway/SingletonHolderMod.h"

#include <cstdlib>
#include <limits>
#include <vector>

using quarn_ap_internal_framework::CApplicationProcessor;
using quarn_ap_internal_framework::SingletonHolderMod;

namespace {

// Only this bit is tested, so a flag of 3 counts as flagged while 2 does not.
constexpr int FlaggedValueBit = 0x1;

// The first flagged value, else the first value; the empty text without values.
CStdStr<wchar_t> ChosenValue(const std::vector<CStdStr<wchar_t>>& values,
                             const std::vector<int>& flags)
{
    // Values and flags are paired by index, and the loop stops at the shorter list, so a value
    // without a flag is never read as flagged. With values A, B, C and flags 0, 1, 1 the result is
    // B; with flags 0, 2 it falls through to A.
    for (std::size_t i = 0; i < values.size() && i < flags.size(); ++i) {
        if ((flags[i] & FlaggedValueBit) != 0)
            return values[i];
    }
    return values.empty() ? CStdStr<wchar_t>() : values.front();
}

// The text's leading decimal number (after blanks, with its sign), clamped to 32 bits; 0 when
// it has none.
int32_t LeadingNumber(const CStdStr<wchar_t>& text)
{
    // wcstoll saturates at the 64-bit limits instead of wrapping, so even an overlong number
    // reaches the clamps below with the right sign. "12 pt" gives 12, "abc" gives 0 and
    // "3000000000" gives 2147483647.
    const long long number = std::wcstoll(text.c_str(), nullptr, 10);
    if (number > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (number < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(number);
}

} // namespace

// Clearing the text first means a failed query leaves it empty rather than holding an earlier
// answer. An attribute without values also gives empty text, but with kSDMOk, so only the result
// tells the two apart.
int32_t CSDMToAP::GetAttributeSingleAsString(const CStdStr<wchar_t>& server,
                                             const CStdStr<wchar_t>& key, uint32_t device,
                                             CStdStr<wchar_t>& text) const
{
    text.clear();
    std::vector<CStdStr<wchar_t>> values;
    std::vector<int> flags;
    const int32_t result = Gateway().BlockGetAttributeValuesEx(server, device, key, values, flags);
    if (result != 0)
        return ConvertResult(result);
    text = ChosenValue(values, flags);
    return kSDMOk;
}

int32_t CSDMToAP::GetAttributeSingleAsString(const CStdStr<wchar_t>& key, uint32_t device,
                                             CStdStr<wchar_t>& text) const
{
    return GetAttributeSingleAsString(m_strServer, key, device, text);
}

// The number is written only when the query succeeds and the text is not empty; otherwise the
// caller's value stays. A caller can therefore preset a default, but kSDMOk alone does not prove
// that it was replaced. Text without leading digits does overwrite it, with 0.
int32_t CSDMToAP::GetAttributeSingleAsInt(const CStdStr<wchar_t>& server,
                                          const CStdStr<wchar_t>& key, uint32_t device,
                                          int32_t& number) const
{
    CStdStr<wchar_t> text;
    const int32_t result = GetAttributeSingleAsString(server, key, device, text);
    if (result == kSDMOk && !text.empty())
        number = LeadingNumber(text);
    return result;
}

int32_t CSDMToAP::GetAttributeSingleAsInt(const CStdStr<wchar_t>& key, uint32_t device,
                                          int32_t& number) const
{
    return GetAttributeSingleAsInt(m_strServer, key, device, number);
}
