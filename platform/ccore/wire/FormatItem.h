#pragma once

#include <cstddef>
#include <cstdint>

namespace ccore {

// What one value of a format item is: the letters of the format strings.
enum class Letter : char
{
    Int32 = 'n',
    Int16 = 'r',
    Int8 = 'i',
    Int64 = 'l',
    Bool = 'b',
    Float = 'f',
    Double = 'd',
    String = 's',
    Pointer = 'v',
    Record = '{',
    OutSlot = 'O',
};

enum class Shape : uint8_t
{
    Single,
    Counted, // [count letter]@element
    Fixed,   // &element
};

struct Modifiers
{
    bool nullable = false;  // '0'
    bool marked = false;    // '#': sensitive value (user names, passwords); never traced
    bool allocates = false; // '8': the receiving side allocates the storage
    uint8_t pointerDepth = 0; // number of '*'
};

// One parsed item: "%0n@08*s" is a nullable counted array (int32 count) of strings that the
// receiver allocates.
struct FormatItem
{
    Shape shape = Shape::Single;
    Modifiers outer;            // the item's (for arrays: the array's) modifiers
    Modifiers element;          // element modifiers; equal to outer for single items
    Letter letter = Letter::Int32;
    char countLetter = 0;       // 'n', 'r', 'i', 'l', or 0 for an unsigned 32-bit count
    uint32_t capacity = 0;      // "[N]" after a string item: bytes of the caller's buffer
    bool capacityIsArgument = false; // "[*]": the buffer's size follows its address (an int)
};

// Reads items one by one. A format is trusted program data, but a bad one still only gives
// an error, never a crash.
class FormatCursor
{
public:
    explicit FormatCursor(const char* format) : m_next(format) {}
    // False at the end; sets m_bad on a malformed item.
    bool Next(FormatItem& item);
    bool IsBad() const { return m_bad; }
    const char* Position() const { return m_next; }

private:
    const char* m_next;
    bool m_bad = false;
};

// Byte size of a scalar letter on the wire and in memory.
inline std::size_t ScalarSize(Letter letter)
{
    switch (letter) {
    case Letter::Int32: case Letter::Float: return 4;
    case Letter::Int16: return 2;
    case Letter::Int8: case Letter::Bool: return 1;
    case Letter::Int64: case Letter::Double: return 8;
    case Letter::Pointer: return sizeof(void*);
    default: return 0;
    }
}
inline bool IsScalar(Letter letter) { return ScalarSize(letter) != 0; }

std::size_t CountSize(char countLetter);

} // namespace ccore
