#pragma once
// Compile-time check that a hand-written record agrees with its format: the struct's fields,
// given in the order the format names them (last field first), must have the sizes the items
// describe and lie where C places them, one after the other, with nothing missing or left over.
// Records the generator emits agree by construction; this is for records several libraries
// share. It covers scalars, strings, pointers and counted arrays; a record with fixed arrays or
// nested records by value belongs in a table.
//
//     static_assert(concord::records::FieldsFollowFormat(
//         g_T_fmt, {CONCORD_FIELD(T, count), CONCORD_FIELD(T, names)}, sizeof(T)));

#include <cstddef>
#include <initializer_list>

#define CONCORD_FIELD(Record, field)                                                               \
    concord::records::Field                                                                        \
    {                                                                                              \
        offsetof(Record, field), sizeof(Record::field)                                             \
    }

namespace concord::records {

struct Field
{
    std::size_t offset;
    std::size_t size;
};

constexpr bool IsModifier(char c)
{
    return c == '0' || c == '#' || c == '8' || c == '*';
}

constexpr std::size_t ScalarBytes(char letter)
{
    switch (letter) {
    case 'n':
    case 'f':
        return 4;
    case 'r':
        return 2;
    case 'i':
    case 'b':
        return 1;
    case 'l':
    case 'd':
        return 8;
    default:
        return 0;
    }
}

// Bytes of the field one item describes, from format[at]; moves `at` past the item. 0 for an
// item this check does not cover or a malformed one.
constexpr std::size_t ItemBytes(const char* format, std::size_t& at)
{
    if (format[at] != '%')
        return 0;
    ++at;
    bool throughPointer = false;
    while (IsModifier(format[at]))
        throughPointer = throughPointer || format[at++] == '*';
    if (format[at] == '&')
        return 0;
    std::size_t next = at;
    if (format[next] == 'n' || format[next] == 'r' || format[next] == 'i' || format[next] == 'l')
        ++next;
    const bool counted = format[next] == '@';
    if (counted) {
        at = next + 1;
        while (IsModifier(format[at]))
            ++at;
    }
    const char letter = format[at++];
    if (letter == '\0' || letter == 'O' || letter == '[' || format[at] == '[')
        return 0;
    if (counted || throughPointer || letter == 's' || letter == 'v')
        return sizeof(void*);
    return ScalarBytes(letter);
}

constexpr std::size_t AlignUp(std::size_t value, std::size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

constexpr bool FieldsFollowFormat(const char* format, std::initializer_list<Field> fields,
                                  std::size_t recordSize)
{
    std::size_t sizes[64] = {};
    std::size_t items = 0;
    for (std::size_t at = 0; format[at] != '\0'; ++items) {
        if (items == 64 || (sizes[items] = ItemBytes(format, at)) == 0)
            return false;
    }
    if (items != fields.size())
        return false;
    // Declaration order is the reverse of the items.
    std::size_t end = 0;
    std::size_t widest = 1;
    for (std::size_t i = items; i-- > 0;) {
        const Field& field = fields.begin()[i];
        if (field.size != sizes[i] || field.offset != AlignUp(end, sizes[i]))
            return false;
        end = field.offset + field.size;
        widest = sizes[i] > widest ? sizes[i] : widest;
    }
    return recordSize == AlignUp(end, widest);
}

} // namespace concord::records
