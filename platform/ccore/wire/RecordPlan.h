#pragma once

#include "wire/FormatItem.h"

#include <ccore/ccore.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace ccore {

// A record's two tables, as the marshalling calls receive them.
struct RecordTables
{
    const char* format = nullptr;
    const ConcordOffset* offsets = nullptr;
    std::size_t Size() const { return static_cast<std::size_t>(offsets[0]); }
};

struct RecordPlan;

// One item of a record's format with the layout words its offsets table gives for it.
struct FieldLayout
{
    std::size_t offset = 0;
    std::size_t extent = 1;      // product of a fixed array's extents, or a counted array's 2nd
    std::size_t countOffset = 0; // counted arrays
    RecordTables nested;
    const RecordPlan* nestedPlan = nullptr; // record items
};

struct FieldPlan
{
    FormatItem item;
    FieldLayout layout;
    std::size_t scalarBytes = 0; // wire and memory bytes of a number or bool field, all elements
};

// A record type read once from its tables: its fields in format order. A fixed record holds
// only numbers, bools and records and fixed arrays of them, so its wire form has one length
// and no marker bytes, and is written and read in one stretch.
struct RecordPlan
{
    RecordTables tables;
    std::vector<FieldPlan> fields;
    bool isValid = false;   // the format parsed and the offsets table kept step with it
    bool isFixed = false;
    std::size_t fixedWireBytes = 0;
    // What the tables held when the plan was made, to see that they still do.
    std::string formatText;
    std::vector<ConcordOffset> offsetWords;
    mutable uint64_t checkedIn = 0; // the marshalling call that last compared the tables
};

// The plans of the record types a thread marshals, each made the first time its tables
// appear and used again while the tables (nested ones included) still read as they did; a
// table that changed drops them all. Only the tables a call names are read: a plan whose
// tables are gone is kept unread. A plan found for one record item stays valid while that
// item is marshalled. One per thread (PerThread), so no lock.
class RecordPlans
{
public:

    // Starts a marshalling call: the tables it names are compared with their plans once in
    // the call, however often it looks them up (a decode looks them up in both passes).
    void StartCall() { ++m_check; }
    // Never null; a plan that is not valid stands for tables the marshaller cannot use.
    const RecordPlan* For(const RecordTables& tables);

private:
    // Sets reusedStale when the tables nest a known plan that no longer matches its tables.
    RecordPlan* Make(const RecordTables& tables, int depth, bool& reusedStale);
    RecordPlan* Find(const RecordTables& tables) const;
    bool StillMatches(const RecordPlan& plan) const;
    void Clear();

    std::deque<RecordPlan> m_plans; // stable addresses
    std::unordered_map<const ConcordOffset*, RecordPlan*> m_byOffsets;
    uint64_t m_check = 0; // the marshalling call under way
};

} // namespace ccore
