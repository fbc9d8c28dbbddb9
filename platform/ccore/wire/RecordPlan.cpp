/*
 * Turns a record's format string and offsets table into a plan and finds that plan again on later
 * calls. For is the entry: it looks a plan up by the tables' addresses, compares the tables'
 * contents with the copy taken when the plan was made, and has Make read them when no plan fits.
 * Make walks format items and offset words in step and recurses into nested records, so plans
 * point at one another. Because of those links, a stale plan is never removed alone: Clear drops
 * them all.
 */
#include "wire/RecordPlan.h"

#include <cstring>

namespace ccore {

namespace {

// Deeper nesting is refused by the marshaller anyway; a table that names itself inline ends here.
constexpr int MaxPlanDepth = 33;

// Advances the caller's cursor past exactly the words this item owns, so the next item starts at
// the right word. For a fixed array, the words 8, 2, 3, 4 give offset 8, two dimensions and extent
// 3 * 4 = 12.
bool ReadFieldLayout(const FormatItem& item, const ConcordOffset*& cursor, FieldLayout& layout)
{
    layout = FieldLayout{};
    layout.offset = static_cast<std::size_t>(*cursor++);
    if (item.shape == Shape::Fixed) {
        const ConcordOffset dims = *cursor++;
        if (dims < 1 || dims > 8)
            return false;
        for (ConcordOffset d = 0; d < dims; ++d)
            layout.extent *= static_cast<std::size_t>(*cursor++);
    } else if (item.shape == Shape::Counted) {
        const ConcordOffset dims = *cursor++;
        layout.countOffset = static_cast<std::size_t>(*cursor++);
        if (dims == 2)
            layout.extent = static_cast<std::size_t>(*cursor++);
        else if (dims != 1)
            return false;
    }
    // A record item's two table addresses follow its shape words, so they must be read last.
    if (item.letter == Letter::Record) {
        layout.nested.format = reinterpret_cast<const char*>(*cursor++);
        layout.nested.offsets = reinterpret_cast<const ConcordOffset*>(*cursor++);
        if (layout.nested.format == nullptr || layout.nested.offsets == nullptr)
            return false;
    }
    return true;
}

// The wire bytes of a field of a fixed record, or false when the field makes the record
// variable: strings, pointers, counted arrays, presence bytes.
bool FixedFieldBytes(const FieldPlan& field, std::size_t& bytes)
{
    const FormatItem& item = field.item;
    if (item.shape == Shape::Counted || item.letter == Letter::String ||
        item.letter == Letter::Pointer || item.outer.pointerDepth > 0 ||
        item.element.pointerDepth > 0)
        return false;
    if (item.shape == Shape::Single && item.outer.nullable)
        return false;
    std::size_t element = 0;
    if (item.letter == Letter::Record) {
        const RecordPlan* nested = field.layout.nestedPlan;
        if (nested == nullptr || !nested->isFixed)
            return false;
        element = nested->fixedWireBytes;
    } else {
        element = ScalarSize(item.letter);
    }
    // A nested record of 12 wire bytes in a fixed array of extent 6 adds 72; a single item has
    // extent 1.
    bytes = element * field.layout.extent;
    return true;
}

} // namespace

RecordPlan* RecordPlans::Find(const RecordTables& tables) const
{
    const auto known = m_byOffsets.find(tables.offsets);
    if (known == m_byOffsets.end() || known->second->tables.format != tables.format)
        return nullptr;
    return known->second;
}

bool RecordPlans::StillMatches(const RecordPlan& plan) const
{
    if (plan.checkedIn == m_check)
        return true;
    // Marked before comparing, so records that nest each other end the recursion here.
    plan.checkedIn = m_check;
    // Make returned early for these plans and copied no words to compare.
    if (plan.offsetWords.empty()) // never read: no tables, or nested too deep
        return true;
    if (plan.formatText != plan.tables.format ||
        std::memcmp(plan.offsetWords.data(), plan.tables.offsets,
                    plan.offsetWords.size() * sizeof(ConcordOffset)) != 0)
        return false;
    for (const FieldPlan& field : plan.fields)
        if (field.layout.nestedPlan != nullptr &&
            !StillMatches(*field.layout.nestedPlan))
            return false;
    return true;
}

void RecordPlans::Clear()
{
    m_byOffsets.clear();
    m_plans.clear();
}

const RecordPlan* RecordPlans::For(const RecordTables& tables)
{
    RecordPlan* known = Find(tables);
    if (known != nullptr && StillMatches(*known))
        return known;
    // Other plans may hold pointers to the stale one, so all go.
    if (known != nullptr)
        Clear();
    // Only the tables these name are read: those of earlier calls may be gone (a caller's
    // stack, an unloaded library). A known plan they nest that no longer matches drops them all.
    bool reusedStale = false;
    RecordPlan* plan = Make(tables, 0, reusedStale);
    if (reusedStale) {
        Clear();
        plan = Make(tables, 0, reusedStale);
    }
    return plan;
}

RecordPlan* RecordPlans::Make(const RecordTables& tables, int depth, bool& reusedStale)
{
    RecordPlan& plan = m_plans.emplace_back();
    plan.tables = tables;
    plan.checkedIn = m_check;
    if (tables.format == nullptr || tables.offsets == nullptr || depth > MaxPlanDepth)
        return &plan;
    // Registered before its fields are read: a record that nests itself finds this unfinished
    // plan, whose isFixed is still false, and so counts as variable.
    m_byOffsets[tables.offsets] = &plan;
    plan.formatText = tables.format;
    FormatCursor cursor(tables.format);
    // Word 0 is the record's size; the field words start after it.
    const ConcordOffset* layoutCursor = tables.offsets + 1;
    FieldPlan field;
    bool fixed = true;
    std::size_t fixedBytes = 0;
    bool parsed = true;
    while (cursor.Next(field.item)) {
        if (field.item.letter == Letter::OutSlot ||
            !ReadFieldLayout(field.item, layoutCursor, field.layout)) {
            parsed = false;
            break;
        }
        if (field.item.letter == Letter::Record) {
            const RecordPlan* nested = Find(field.layout.nested);
            if (nested != nullptr && !StillMatches(*nested))
                reusedStale = true;
            if (nested == nullptr)
                nested = Make(field.layout.nested, depth + 1, reusedStale);
            field.layout.nestedPlan = nested;
        }
        if (IsScalar(field.item.letter))
            field.scalarBytes = ScalarSize(field.item.letter) * field.layout.extent;
        std::size_t bytes = 0;
        fixed = fixed && FixedFieldBytes(field, bytes);
        fixedBytes += bytes;
        plan.fields.push_back(field);
    }
    // Keeps the size word and the words read, even after a failed parse, so an invalid plan is
    // also reused until its tables change.
    plan.offsetWords.assign(tables.offsets, layoutCursor);
    // An invalid nested plan leaves this one valid but keeps it from being fixed.
    plan.isValid = parsed && !cursor.IsBad();
    plan.isFixed = plan.isValid && fixed;
    plan.fixedWireBytes = plan.isFixed ? fixedBytes : 0;
    return &plan;
}

} // namespace ccore
