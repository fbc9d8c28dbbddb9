#pragma once
// The data of scan events turned into what the subscribers receive: attribute lists from the
// NUL-separated texts of an event, and the copy of an alert's message. Every read stays inside
// the data's length: a text without a NUL ends at the data's end. Texts and arrays come from the
// system allocator (malloc) and go back with free_attrs or free.

#include <concord/ConcordAttributes.h>

#include <cstdint>

namespace cscan {

// Clears the list and gives it n entries (names and values null, flag bytes 0), without
// nested lists. -1 without a list or when memory runs out (the list then holds nothing); n
// below 1 leaves the list untouched and answers 0.
int32_t alloc_attrs(ConcordAttributes* list, int32_t n);

// Releases every name, value and nested list and the arrays; the list then holds no entries.
void free_attrs(ConcordAttributes* list);

// One attribute per name, its value the next text of the data. Each value's NUL must lie
// inside the length: a last value cut by the length fails. 0, or -1 with the list emptied.
int32_t value_buf2attrs(const char* data, int32_t length, const char* const* names, int32_t n,
                        ConcordAttributes* list);

// One attribute per "name=value" text of the data, up to the first empty text; a text without
// "=" or a last text cut by the length fails. The data are not changed. 0 (also for data that
// hold no text), or -1 with the list emptied.
int32_t keyvalue_buf2attrs(const char* data, int32_t length, ConcordAttributes* list);

// The alert's message: length + 1 bytes holding the data's text up to its first NUL, zeros
// after it. Null without data or memory.
char* copy_alert_message(const char* data, int32_t length);

} // namespace cscan
