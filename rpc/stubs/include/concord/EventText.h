#pragma once
// The text an event's data carry, read inside the data's length.

#include <cstdint>

namespace concord::events {

// A copy (malloc) of the data up to their first NUL, or of all of them when they hold none,
// with a NUL added; null without data or memory.
char* CopyEventText(const void* data, int32_t length);

} // namespace concord::events
