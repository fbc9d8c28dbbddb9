#pragma once
// A storing operation and the read that answers what it stored, for a record type known by its
// tables: the record is filled with distinct values (RecordSlots.h), stored, read back and
// compared slot by slot.

#include "RecordSlots.h"

#include <ccore/ccore.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Zeroed storage for one record of a type known by its tables.
class RecordBuffer
{
public:
    explicit RecordBuffer(const ConcordOffset* offsets)
        : m_words((static_cast<std::size_t>(offsets[0]) + sizeof(std::max_align_t) - 1) /
                  sizeof(std::max_align_t))
    {}
    void* Get() { return m_words.data(); }

private:
    std::vector<std::max_align_t> m_words;
};

struct RoundTrip
{
    const char* what;
    const char* format;
    const ConcordOffset* offsets;
    int32_t (*set)(ConcordServerHandle* handle, const void* record);
    int32_t (*get)(ConcordServerHandle* handle, void* record);
};

template <typename Record> const Record* As(const void* record)
{
    return static_cast<const Record*>(record);
}

template <typename Record> Record* As(void* record)
{
    return static_cast<Record*>(record);
}

// Two seeds: every string null in one record is a text in the other.
inline void ExpectRoundTrip(ConcordServerHandle* handle, const RoundTrip& trip)
{
    SCOPED_TRACE(trip.what);
    const std::vector<RecordSlot> slots = RecordSlots(trip.format, trip.offsets);
    for (int32_t seed : {1, 2}) {
        std::vector<std::string> texts;
        RecordBuffer sent(trip.offsets);
        RecordBuffer read(trip.offsets);
        FillRecord(sent.Get(), slots, seed, texts);
        ASSERT_EQ(trip.set(handle, sent.Get()), 0);
        ASSERT_EQ(trip.get(handle, read.Get()), 0);
        EXPECT_EQ(FirstDifference(sent.Get(), read.Get(), slots), "");
        ReleaseStrings(read.Get(), slots);
    }
}
