#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quarn_ap_internal_framework {

// The decimal number at the start of a job value, read as a wide input stream reads one:
// leading blanks skipped, an optional sign, digits; anything after them ignored. A number beyond
// the type's range gives its limit. Nothing when the value does not start with a number.
std::optional<int64_t> ReadLeadingInt64(const std::wstring& value);
std::optional<int32_t> ReadLeadingInt32(const std::wstring& value);

} // namespace quarn_ap_internal_framework
