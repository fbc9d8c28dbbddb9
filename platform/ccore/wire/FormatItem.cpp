/*
 * Parses format strings into items, one per Next call, in a single left-to-right scan: '%',
 * modifiers, an optional array mark with element modifiers, the value letter, an optional buffer
 * size. The cursor moves only past a complete item; the first malformed one sets m_bad, and later
 * calls then return false.
 */
#include "wire/FormatItem.h"

namespace ccore {

namespace {

// Must accept exactly the values of Letter, since Next casts the character without another check.
bool IsLetter(char c)
{
    switch (c) {
    case 'n': case 'r': case 'i': case 'l': case 'b': case 'f': case 'd': case 's': case 'v':
    case '{': case 'O':
        return true;
    default:
        return false;
    }
}

bool IsCountLetter(char c) { return c == 'n' || c == 'r' || c == 'i' || c == 'l'; }

const char* ReadModifiers(const char* p, Modifiers& modifiers)
{
    for (;; ++p) {
        switch (*p) {
        case '0': modifiers.nullable = true; break;
        case '#': modifiers.marked = true; break;
        case '8': modifiers.allocates = true; break;
        case '*': ++modifiers.pointerDepth; break;
        default: return p;
        }
    }
}

} // namespace

bool FormatCursor::Next(FormatItem& item)
{
    item = FormatItem{};
    if (m_bad || m_next == nullptr || *m_next == '\0')
        return false;
    const char* p = m_next;
    if (*p++ != '%') {
        m_bad = true;
        return false;
    }
    p = ReadModifiers(p, item.outer);
    if (*p == '&') {
        item.shape = Shape::Fixed;
        p = ReadModifiers(p + 1, item.element);
    } else if (*p == '@' || (IsCountLetter(*p) && p[1] == '@')) {
        // The look ahead at '@' separates a count letter from a value: "%i@s" counts strings in
        // one byte, "%i" is a single Int8.
        item.shape = Shape::Counted;
        if (*p != '@')
            item.countLetter = *p++;
        p = ReadModifiers(p + 1, item.element);
    } else {
        item.element = item.outer;
    }
    // The terminator is no letter, so a format that ends early fails here; an OutSlot may only
    // stand alone.
    if (!IsLetter(*p) || (item.shape != Shape::Single && *p == 'O')) {
        m_bad = true;
        return false;
    }
    item.letter = static_cast<Letter>(*p++);
    if (p[0] == '[' && p[1] == '*' && p[2] == ']') {
        if (item.letter != Letter::String) {
            m_bad = true;
            return false;
        }
        item.capacityIsArgument = true;
        p += 3;
    } else if (*p == '[') {
        uint32_t capacity = 0;
        for (++p; *p >= '0' && *p <= '9'; ++p) {
            capacity = capacity * 10 + static_cast<uint32_t>(*p - '0');
            if (capacity > (1u << 30)) {
                m_bad = true;
                return false;
            }
        }
        // "%s[64]" gives 64; "%s[]" leaves 0 and is refused.
        if (*p++ != ']' || item.letter != Letter::String || capacity == 0) {
            m_bad = true;
            return false;
        }
        item.capacity = capacity;
    }
    m_next = p;
    return true;
}

std::size_t CountSize(char countLetter)
{
    switch (countLetter) {
    case 'r': return 2;
    case 'i': return 1;
    case 'l': return 8;
    default: return 4;
    }
}

} // namespace ccore
