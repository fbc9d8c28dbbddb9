#pragma once
// The data of the manager interface's marshalling self-tests, shared by the simulated server and
// the tests that call it. A sample is built from a seed: every number, letter and float in it is
// the seed plus a constant, so the server's answer to an _io call (StepOn: each value one step
// on) turns the sample of seed k into the sample of seed k + 1, field by field. Dump renders a
// record with every field, so two records compare as their dumps.

#include "quarnm_selftest_stubs.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace printsim::quarnm {

// The shape of a QuarnmStruct sample: the same for every seed.
struct QuarnmShape
{
    int32_t listCount = 3;  // texts, subs and subPointers; entry 1 of texts and subPointers NULL
    int32_t depth = 3;      // records in the nested chain, the last one's nested NULL
    uint32_t floatCount = 4;
};

// QuarnmStruct records built from a seed; the sample owns everything the records point to, so
// a reply that writes new pointers into them leaves its storage alone. Record i of an array is
// built from seed + i.
class QuarnmSample
{
public:
    QuarnmSample(int32_t seed, int32_t count, const QuarnmShape& shape = {});
    QuarnmStruct* Records() { return m_records.data(); }
    QuarnmStruct& Record() { return m_records.front(); }
    // Pointers to the records, entry 1 NULL when there are more than two.
    QuarnmStruct** Pointers() { return m_pointers.data(); }
    int32_t Count() const { return static_cast<int32_t>(m_records.size()); }

private:
    void Fill(QuarnmStruct& record, int32_t value, int32_t level, const QuarnmShape& shape);
    void FillSub(QuarnmSubStruct& sub, int32_t value, int32_t index);
    char* Text(int32_t value, std::size_t length);
    template <typename T> T* Array(std::size_t count);

    std::vector<QuarnmStruct> m_records;
    std::vector<QuarnmStruct*> m_pointers;
    std::deque<QuarnmStruct> m_nested;
    std::deque<QuarnmSubStruct> m_subs;
    std::deque<std::string> m_texts;
    std::deque<std::vector<unsigned char>> m_arrays;
};

// SizeStruct records from a seed: lists of 2, 3, 4 and 5 values under the four count widths.
class SizeSample
{
public:
    SizeSample(int32_t seed, int32_t count);
    SizeStruct* Records() { return m_records.data(); }
    SizeStruct& Record() { return m_records.front(); }
    int32_t Count() const { return static_cast<int32_t>(m_records.size()); }

private:
    std::vector<SizeStruct> m_records;
    std::deque<std::vector<int32_t>> m_lists;
};

// The server's answer to data sent both ways: every number and float one up, every letter the
// next one (z to a), every bool turned, in every record the data reaches.
void StepOn(QuarnmStruct& record);
void StepOn(SizeStruct& record);

// Every field, arrays and nested records included; NULL pointers as "null".
std::string Dump(const QuarnmStruct* record);
std::string Dump(const SizeStruct* record);
std::string DumpArray(const QuarnmStruct* records, int64_t count);
std::string DumpArray(const QuarnmStruct* const* records, int64_t count);
std::string DumpArray(const SizeStruct* records, int64_t count);

// Releases what a reply allocated inside a record (strings, arrays, nested records), leaving
// the record itself; Release also frees the record. The runtime's blocks are C heap blocks.
void ReleaseContents(QuarnmStruct& record);
void ReleaseContents(SizeStruct& record);
void Release(QuarnmStruct* record);

} // namespace printsim::quarnm
