// Blocking halves of MISC's hexadecimal text.
#include "cbasic.h"

#include <cctype>
#include <cstdio>
#include <cstring>

CONCORD_EXPORT void trpc_blocking_concord_hexify(char** text, const uint8_t* bytes, int32_t length)
{
    if (text == nullptr)
        return;
    char* hex = nullptr;
    if (bytes != nullptr && length > 0) {
        hex = static_cast<char*>(concord_core_calloc(int64_t(length) * 2 + 1, 1));
        for (int32_t i = 0; hex != nullptr && i < length; ++i)
            std::snprintf(hex + 2 * i, 3, "%02X", bytes[i]);
    }
    *text = hex;
}

// Two characters make one byte; a pair that does not begin with a hexadecimal digit spoils
// the whole text, and a last odd character is ignored.
CONCORD_EXPORT void trpc_blocking_concord_unhexify(uint8_t** bytes, int32_t* count,
                                                   const char* text)
{
    if (bytes == nullptr)
        return;
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    int32_t byteCount = static_cast<int32_t>(length / 2);
    uint8_t* result = nullptr;
    if (byteCount > 0) {
        result = static_cast<uint8_t*>(concord_core_calloc(byteCount, 1));
        for (int32_t i = 0; result != nullptr && i < byteCount; ++i) {
            const char pair[3] = {text[2 * i], text[2 * i + 1], '\0'};
            unsigned int value = 0;
            if (!std::isxdigit(static_cast<unsigned char>(pair[0])) ||
                std::sscanf(pair, "%X", &value) != 1) {
                concord_core_free(result);
                result = nullptr;
                byteCount = 0;
                break;
            }
            result[i] = static_cast<uint8_t>(value);
        }
    }
    if (result == nullptr)
        byteCount = 0;
    *bytes = result;
    if (count != nullptr)
        *count = byteCount;
}
