#pragma once

#include <string>
#include <string_view>

namespace quarn_ap_internal_framework {

// Hands out a new[] block of text.size() + 1 zero bytes holding the bytes of `text` before its
// first NUL: the narrow copies that the RPC records we build hold. Freed with delete[].
void AllocateStringCopy(char*& copy, const std::string& text);

// The same for the UTF-8 encoding of a wide text.
void AllocateUtf8Copy(char*& copy, std::wstring_view text);

} // namespace quarn_ap_internal_framework
