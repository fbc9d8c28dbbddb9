#pragma once
// The scalars and strings of a record type, read from its format string and offsets table by
// the tests' own walk (apart from the runtime's): each slot's format letter and its offset
// from the record's start, nested records and every element of fixed arrays included. With
// them a test fills a record with distinct values, compares two records field by field and
// releases the strings a reply put into one.

#include <ccore/ccore.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct RecordSlot
{
    char letter; // 'n', 'r', 'i', 'l', 'b' or 's'
    std::size_t offset;
};

namespace record_slots {

inline std::size_t ScalarBytes(char letter)
{
    switch (letter) {
    case 'n': return 4;
    case 'r': return 2;
    case 'l': return 8;
    case 's': return sizeof(char*);
    default: return 1;
    }
}

inline void Collect(const char* format, const ConcordOffset* offsets, std::size_t base,
                    std::vector<RecordSlot>& slots)
{
    const ConcordOffset* layout = offsets + 1;
    for (const char* p = format; *p == '%';) {
        ++p;
        p += std::strspn(p, "0#8*");
        const bool fixed = *p == '&';
        if (fixed) {
            ++p;
            p += std::strspn(p, "0#8*");
        }
        const char letter = *p++;
        const std::size_t offset = base + static_cast<std::size_t>(*layout++);
        std::size_t count = 1;
        if (fixed) {
            const ConcordOffset dims = *layout++;
            for (ConcordOffset d = 0; d < dims; ++d)
                count *= static_cast<std::size_t>(*layout++);
        }
        if (letter == '{') {
            const auto* nestedFormat = reinterpret_cast<const char*>(*layout++);
            const auto* nestedOffsets = reinterpret_cast<const ConcordOffset*>(*layout++);
            for (std::size_t e = 0; e < count; ++e)
                Collect(nestedFormat, nestedOffsets,
                        offset + e * static_cast<std::size_t>(nestedOffsets[0]), slots);
            continue;
        }
        for (std::size_t e = 0; e < count; ++e)
            slots.push_back({letter, offset + e * ScalarBytes(letter)});
    }
}

} // namespace record_slots

inline std::vector<RecordSlot> RecordSlots(const char* format, const ConcordOffset* offsets)
{
    std::vector<RecordSlot> slots;
    record_slots::Collect(format, offsets, 0, slots);
    return slots;
}

// Fills every slot with a value of its own: numbers count up from `seed` (int64 values above
// 2^32, bytes and 16-bit numbers wrapping), bools alternate, every third string is null and the
// others are texts the caller owns in `texts` (kept alive while the record is used).
inline void FillRecord(void* record, const std::vector<RecordSlot>& slots, int32_t seed,
                       std::vector<std::string>& texts)
{
    texts.reserve(texts.size() + slots.size());
    auto* bytes = static_cast<uint8_t*>(record);
    int64_t next = seed;
    for (const RecordSlot& slot : slots) {
        uint8_t* at = bytes + slot.offset;
        const int64_t value = next++;
        switch (slot.letter) {
        case 'n': { const auto v = static_cast<int32_t>(value * 65599); std::memcpy(at, &v, 4); break; }
        case 'r': { const auto v = static_cast<int16_t>(value * 31); std::memcpy(at, &v, 2); break; }
        case 'l': { const int64_t v = (int64_t{1} << 33) + value * 4294967311LL; std::memcpy(at, &v, 8); break; }
        case 'b': *at = static_cast<uint8_t>(value & 1); break;
        case 's': {
            const char* text = nullptr;
            if (value % 3 != 0) {
                texts.push_back("text-" + std::to_string(value));
                text = texts.back().c_str();
            }
            std::memcpy(at, &text, sizeof text);
            break;
        }
        default: *at = static_cast<uint8_t>(value * 7); break;
        }
    }
}

// The first slot in which the two records differ (strings by their text, null apart from
// ""), as "slot N"; empty when they agree everywhere.
inline std::string FirstDifference(const void* left, const void* right,
                                   const std::vector<RecordSlot>& slots)
{
    const auto* a = static_cast<const uint8_t*>(left);
    const auto* b = static_cast<const uint8_t*>(right);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const RecordSlot& slot = slots[i];
        bool same = false;
        if (slot.letter == 's') {
            const char* x = nullptr;
            const char* y = nullptr;
            std::memcpy(&x, a + slot.offset, sizeof x);
            std::memcpy(&y, b + slot.offset, sizeof y);
            same = (x == nullptr || y == nullptr) ? x == y : std::strcmp(x, y) == 0;
        } else {
            same = std::memcmp(a + slot.offset, b + slot.offset,
                               record_slots::ScalarBytes(slot.letter)) == 0;
        }
        if (!same)
            return "slot " + std::to_string(i) + " ('" + slot.letter + "' at byte " +
                   std::to_string(slot.offset) + ")";
    }
    return {};
}

// Releases the strings a reply allocated into the record and nulls them.
inline void ReleaseStrings(void* record, const std::vector<RecordSlot>& slots)
{
    auto* bytes = static_cast<uint8_t*>(record);
    for (const RecordSlot& slot : slots) {
        if (slot.letter != 's')
            continue;
        char* text = nullptr;
        std::memcpy(&text, bytes + slot.offset, sizeof text);
        concord_core_free(text);
        text = nullptr;
        std::memcpy(bytes + slot.offset, &text, sizeof text);
    }
}
