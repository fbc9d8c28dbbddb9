#include "ScanEventData.h"

#include <cstdlib>
#include <cstring>

namespace cscan {

namespace {

// The length of the text at `at`: up to its NUL, or to the data's end.
std::size_t TextLength(const char* data, std::size_t length, std::size_t at)
{
    return at < length ? strnlen(data + at, length - at) : 0;
}

char* CopyText(const char* text, std::size_t length)
{
    auto* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// Past a text of `textLength` bytes at `at` and its NUL; false when the text reaches the end.
bool StepPast(std::size_t length, std::size_t& at, std::size_t textLength)
{
    at += textLength;
    if (at >= length)
        return false;
    if (at + 1 < length)
        ++at;
    return true;
}

int32_t Fail(ConcordAttributes* list)
{
    free_attrs(list);
    return -1;
}

// The entries keyvalue_buf2attrs reads: the texts before the first empty one.
int32_t CountTexts(const char* data, std::size_t length)
{
    int32_t count = 0;
    std::size_t at = 0;
    while (at < length && data[at] != '\0') {
        ++count;
        at += TextLength(data, length, at);
        if (at + 1 < length)
            ++at;
    }
    return count;
}

} // namespace

int32_t alloc_attrs(ConcordAttributes* list, int32_t n)
{
    if (list == nullptr)
        return -1;
    if (n < 1)
        return 0;
    *list = ConcordAttributes{};
    const auto entries = static_cast<std::size_t>(n);
    list->names = static_cast<char**>(std::calloc(entries, sizeof(char*)));
    list->values = static_cast<char**>(std::calloc(entries, sizeof(char*)));
    list->flags = static_cast<uint8_t*>(std::calloc(entries, 1));
    if (list->names == nullptr || list->values == nullptr || list->flags == nullptr) {
        std::free(list->names);
        std::free(list->values);
        std::free(list->flags);
        *list = ConcordAttributes{};
        return -1;
    }
    list->count = n;
    return 0;
}

void free_attrs(ConcordAttributes* list)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < list->count; ++i) {
        if (list->names != nullptr)
            std::free(list->names[i]);
        if (list->values != nullptr)
            std::free(list->values[i]);
        if (list->subAttributes != nullptr && list->subAttributes[i] != nullptr) {
            free_attrs(list->subAttributes[i]);
            std::free(list->subAttributes[i]);
        }
    }
    std::free(list->names);
    std::free(list->values);
    std::free(list->flags);
    std::free(list->subAttributes);
    *list = ConcordAttributes{};
}

int32_t value_buf2attrs(const char* data, int32_t length, const char* const* names, int32_t n,
                        ConcordAttributes* list)
{
    if (list == nullptr || data == nullptr || names == nullptr || n < 1 || length < 0)
        return -1;
    if (alloc_attrs(list, n) != 0)
        return -1;
    const auto size = static_cast<std::size_t>(length);
    std::size_t at = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (names[i] == nullptr)
            return Fail(list);
        const std::size_t textLength = TextLength(data, size, at);
        list->names[i] = CopyText(names[i], std::strlen(names[i]));
        list->values[i] = CopyText(data + at, textLength);
        if (list->names[i] == nullptr || list->values[i] == nullptr)
            return Fail(list);
        if (!StepPast(size, at, textLength))
            return Fail(list);
    }
    return 0;
}

int32_t keyvalue_buf2attrs(const char* data, int32_t length, ConcordAttributes* list)
{
    if (list == nullptr || data == nullptr || length < 1)
        return -1;
    const auto size = static_cast<std::size_t>(length);
    const int32_t count = CountTexts(data, size);
    if (alloc_attrs(list, count) != 0)
        return -1;
    std::size_t at = 0;
    for (int32_t i = 0; i < count; ++i) {
        const std::size_t textLength = TextLength(data, size, at);
        const char* text = data + at;
        const auto* equals = static_cast<const char*>(std::memchr(text, '=', textLength));
        if (equals == nullptr)
            return Fail(list);
        const auto nameLength = static_cast<std::size_t>(equals - text);
        list->names[i] = CopyText(text, nameLength);
        list->values[i] = CopyText(equals + 1, textLength - nameLength - 1);
        if (list->names[i] == nullptr || list->values[i] == nullptr)
            return Fail(list);
        if (!StepPast(size, at, textLength))
            return Fail(list);
    }
    return 0;
}

char* copy_alert_message(const char* data, int32_t length)
{
    if (data == nullptr || length < 1)
        return nullptr;
    const auto size = static_cast<std::size_t>(length);
    auto* message = static_cast<char*>(std::calloc(size + 1, 1));
    if (message != nullptr)
        std::memcpy(message, data, strnlen(data, size));
    return message;
}

} // namespace cscan
