/*
 * Copies an event's text, up to its first NUL or the data's end, into a malloc'd string that the
 * caller frees; null without data or memory.
 */
#include "concord/EventText.h"

#include <cstdlib>
#include <cstring>

namespace concord::events {

char* CopyEventText(const void* data, int32_t length)
{
    if (data == nullptr || length < 1)
        return nullptr;
    const std::size_t textLength = strnlen(static_cast<const char*>(data),
                                           static_cast<std::size_t>(length));
    auto* copy = static_cast<char*>(std::malloc(textLength + 1));
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, data, textLength);
    copy[textLength] = '\0';
    return copy;
}

} // namespace concord::events
