/*
 * Turns variadic arguments into a byte payload as a format string directs, and a payload back into
 * the caller's variables. Encoder and Decoder both walk the format with a FormatCursor and take
 * arguments from the va_list in step with it, so an argument read too many or too few shifts all
 * that follow. Records go field by field through a RecordPlan, or in bulk when the plan is fixed.
 * Decoding first tries one pass that holds its results back; if an item fills the caller's own
 * memory, a checking pass and then a writing pass run instead. The first error sticks in m_status
 * and ends the walk.
 */
#include "wire/Marshaller.h"

#include "wire/ByteBuffer.h"
#include "wire/FormatItem.h"
#include "wire/PerThread.h"
#include "wire/RecordPlan.h"

#include <cstdlib>
#include <cstring>

namespace ccore {

namespace {

// Stands in the length's place for a null string or array, which keeps null apart from empty
// (length 0). Real lengths must therefore stay below it.
constexpr uint32_t NullLength = 0xFFFFFFFFu;

// A record item's tables follow it among the arguments; false when they are missing.
bool ReadTables(const FormatItem& item, va_list* args, RecordTables& tables)
{
    if (item.letter != Letter::Record)
        return true;
    tables.format = va_arg(*args, const char*);
    tables.offsets = va_arg(*args, const ConcordOffset*);
    return tables.format != nullptr && tables.offsets != nullptr;
}

// A pointer field is preceded by a presence byte even when it is not marked nullable, since it may
// be null in memory. At the top level only nullable items have one. Encoder and Decoder both ask
// here for fields, so the two sides agree.
bool HasPresence(const FormatItem& item, bool isField)
{
    return item.outer.nullable || (isField && item.outer.pointerDepth > 0);
}

// Strings sit in an array as char pointers and records may do so too; then the array's slots are
// pointers and the data lies elsewhere.
bool ElementIsPointer(const FormatItem& item)
{
    return item.letter == Letter::String ||
           (item.letter == Letter::Record && item.element.pointerDepth > 0);
}

// The distance between elements in memory, not on the wire. The plan is touched only for records
// stored inline, so it may be null for other letters.
std::size_t ElementStride(const FormatItem& item, const RecordPlan* plan)
{
    if (ElementIsPointer(item))
        return sizeof(void*);
    if (item.letter == Letter::Record)
        return plan->tables.Size();
    return ScalarSize(item.letter);
}

// A fixed record's fields in format order, from memory to the wire (a little-endian host:
// numbers are stored as the wire has them); `out` has room for them all.
void WriteFixed(const RecordPlan& plan, const uint8_t* base, uint8_t*& out)
{
    // Copying field by field leaves the padding between fields off the wire. One copy of
    // scalarBytes covers a whole fixed array of scalars.
    for (const FieldPlan& field : plan.fields) {
        const uint8_t* at = base + field.layout.offset;
        if (field.item.letter == Letter::Record) {
            const RecordPlan& nested = *field.layout.nestedPlan;
            for (std::size_t e = 0; e < field.layout.extent; ++e)
                WriteFixed(nested, at + e * nested.tables.Size(), out);
            continue;
        }
        std::memcpy(out, at, field.scalarBytes);
        out += field.scalarBytes;
    }
}

// The reverse of WriteFixed; a bool byte above 1 reads as 1.
void ReadFixed(const RecordPlan& plan, uint8_t* base, const uint8_t*& in)
{
    for (const FieldPlan& field : plan.fields) {
        uint8_t* at = base + field.layout.offset;
        if (field.item.letter == Letter::Record) {
            const RecordPlan& nested = *field.layout.nestedPlan;
            for (std::size_t e = 0; e < field.layout.extent; ++e)
                ReadFixed(nested, at + e * nested.tables.Size(), in);
            continue;
        }
        std::memcpy(at, in, field.scalarBytes);
        in += field.scalarBytes;
        // Each byte of a bool field is one element, so a fixed array of bools is normalised
        // element by element: 0, 1, 7 becomes 0, 1, 1.
        if (field.item.letter == Letter::Bool)
            for (std::size_t e = 0; e < field.scalarBytes; ++e)
                at[e] = at[e] > 1 ? 1 : at[e];
    }
}

// A negative count reads as 0, so an int16 field holding -3 means an empty array. The copies
// through memcpy work at any alignment.
uint64_t ReadCountField(const void* at, char countLetter)
{
    switch (countLetter) {
    case 'r': { int16_t v; std::memcpy(&v, at, 2); return v < 0 ? 0 : static_cast<uint64_t>(v); }
    case 'i': { int8_t v; std::memcpy(&v, at, 1); return v < 0 ? 0 : static_cast<uint64_t>(v); }
    case 'l': { int64_t v; std::memcpy(&v, at, 8); return v < 0 ? 0 : static_cast<uint64_t>(v); }
    case 'n': { int32_t v; std::memcpy(&v, at, 4); return v < 0 ? 0 : static_cast<uint64_t>(v); }
    default: { uint32_t v; std::memcpy(&v, at, 4); return v; }
    }
}

void WriteCountField(void* at, char countLetter, uint64_t count)
{
    switch (countLetter) {
    case 'r': { int16_t v = static_cast<int16_t>(count); std::memcpy(at, &v, 2); break; }
    case 'i': { int8_t v = static_cast<int8_t>(count); std::memcpy(at, &v, 1); break; }
    case 'l': { int64_t v = static_cast<int64_t>(count); std::memcpy(at, &v, 8); break; }
    // The letter 'n' comes here as well: a signed count below 2^31 has the same four bytes as an
    // unsigned one.
    default: { uint32_t v = static_cast<uint32_t>(count); std::memcpy(at, &v, 4); break; }
    }
}

// ---- Encoding ------------------------------------------------------------------------------

class Encoder
{
public:
    explicit Encoder(ByteWriter& out) : m_out(out) {}
    int32_t TopLevel(const char* format, va_list* args);

private:
    // Keeps the first error, so a later one met on the way out cannot hide the cause. It returns
    // false so that calls can be chained as `Put(...) || Fail(...)`.
    bool Fail(int32_t code)
    {
        if (m_status == MarshalOk)
            m_status = code;
        return false;
    }
    bool ScalarFromMemory(Letter letter, const void* at);
    bool ScalarFromArgs(Letter letter, va_list* args);
    bool String(const char* text);
    bool Record(const void* base, const RecordPlan* plan, int depth);
    bool FixedRecords(const RecordPlan& plan, const uint8_t* records, std::size_t count);
    bool Elements(const FormatItem& item, const void* array, std::size_t count,
                  const RecordPlan* plan, int depth);
    bool Field(const FormatItem& item, const FieldLayout& layout, const uint8_t* base, int depth);

    // Not owned; MarshalInto's caller keeps the writer and whatever was written to it.
    ByteWriter& m_out;
    // Must be declared before m_plans, which is initialised from it: members are initialised in
    // declaration order. The lease lasts as long as the encoder, and so do the plans it uses.
    PerThread<RecordPlans>::Lease m_plansLease;
    RecordPlans& m_plans = *m_plansLease;
    int32_t m_status = MarshalOk;
};

bool Encoder::ScalarFromMemory(Letter letter, const void* at)
{
    // A little-endian host stores numbers as the wire has them.
    return m_out.Put(at, ScalarSize(letter)) || Fail(MarshalNoMemory);
}

bool Encoder::ScalarFromArgs(Letter letter, va_list* args)
{
    // Variadic arguments arrive promoted, small integers and bool as int and float as double, so
    // va_arg has to name the promoted type and the value is narrowed afterwards. A bool is sent as
    // exactly 0 or 1.
    switch (letter) {
    case Letter::Int32: { int32_t v = va_arg(*args, int); return ScalarFromMemory(letter, &v); }
    case Letter::Int16: { int16_t v = static_cast<int16_t>(va_arg(*args, int)); return ScalarFromMemory(letter, &v); }
    case Letter::Int8: { int8_t v = static_cast<int8_t>(va_arg(*args, int)); return ScalarFromMemory(letter, &v); }
    case Letter::Bool: { uint8_t v = va_arg(*args, int) != 0; return ScalarFromMemory(letter, &v); }
    case Letter::Int64: { int64_t v = va_arg(*args, int64_t); return ScalarFromMemory(letter, &v); }
    case Letter::Float: { float v = static_cast<float>(va_arg(*args, double)); return ScalarFromMemory(letter, &v); }
    case Letter::Double: { double v = va_arg(*args, double); return ScalarFromMemory(letter, &v); }
    case Letter::Pointer: { void* v = va_arg(*args, void*); return ScalarFromMemory(letter, &v); }
    default: return Fail(MarshalBadFormat);
    }
}

bool Encoder::String(const char* text)
{
    if (text == nullptr)
        return m_out.PutU32(NullLength) || Fail(MarshalNoMemory);
    // The terminator is not sent: "abc" becomes the length 3 and three bytes, seven in all, and an
    // empty string just the length 0.
    const std::size_t length = std::strlen(text);
    if (length >= NullLength)
        return Fail(MarshalBadFormat);
    return (m_out.PutU32(static_cast<uint32_t>(length)) && m_out.Put(text, length)) ||
           Fail(MarshalNoMemory);
}

bool Encoder::FixedRecords(const RecordPlan& plan, const uint8_t* records, std::size_t count)
{
    // Dividing the limit avoids an overflow in count times size. The added 1 keeps a record
    // without wire bytes from dividing by zero, at the price of a slightly tighter bound.
    if (count > MaxPayloadBytes / (plan.fixedWireBytes + 1))
        return Fail(MarshalBadFormat);
    // Room for all the records is taken at once, which is what lets WriteFixed store without
    // checking bounds.
    uint8_t* out = m_out.Extend(count * plan.fixedWireBytes);
    if (out == nullptr)
        return Fail(MarshalNoMemory);
    for (std::size_t i = 0; i < count; ++i)
        WriteFixed(plan, records + i * plan.tables.Size(), out);
    return true;
}

// Writes `count` elements with no length in front; the caller has written one where the wire needs
// it. Scalars and inline fixed records go in bulk, the rest one by one. `depth` is that of the
// enclosing record, or 0 at the top level.
bool Encoder::Elements(const FormatItem& item, const void* array, std::size_t count,
                       const RecordPlan* plan, int depth)
{
    const auto* bytes = static_cast<const uint8_t*>(array);
    const std::size_t stride = ElementStride(item, plan);
    // Scalars are stored as the wire has them (a little-endian host): arrays of them copy whole.
    if (IsScalar(item.letter))
        return m_out.Put(bytes, count * stride) || Fail(MarshalNoMemory);
    // At the depth limit the bulk path is left aside, so that the loop below reaches Record with
    // depth + 1 and is refused there like any other record nested too deep.
    if (item.letter == Letter::Record && !ElementIsPointer(item) && plan->isFixed &&
        depth < MaxRecordDepth)
        return FixedRecords(*plan, bytes, count);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* at = bytes + i * stride;
        bool ok = true;
        if (item.letter == Letter::String) {
            ok = String(*reinterpret_cast<const char* const*>(at));
        } else if (item.letter == Letter::Record) {
            const void* record = at;
            if (ElementIsPointer(item)) {
                record = *reinterpret_cast<const void* const*>(at);
                // Each pointer slot sends its own presence byte; a null record is that byte alone.
                if (!m_out.PutU8(record != nullptr))
                    return Fail(MarshalNoMemory);
            }
            ok = record == nullptr || Record(record, plan, depth + 1);
        } else {
            ok = ScalarFromMemory(item.letter, at);
        }
        if (!ok)
            return false;
    }
    return true;
}

bool Encoder::Field(const FormatItem& item, const FieldLayout& layout, const uint8_t* base,
                    int depth)
{
    const uint8_t* at = base + layout.offset;
    if (item.shape == Shape::Counted) {
        const void* array = *reinterpret_cast<const void* const*>(at);
        // The pointer and its count are separate fields of the record. The count field is read
        // here for the length, whatever the format says about sending that field itself.
        const uint64_t count = ReadCountField(base + layout.countOffset, item.countLetter);
        // A null array is sent as null even if its count field is not zero.
        if (array == nullptr)
            return m_out.PutU32(NullLength) || Fail(MarshalNoMemory);
        if (count * layout.extent >= NullLength)
            return Fail(MarshalBadFormat);
        // The length on the wire counts entries, not elements: a count of 3 with an extent of 2
        // sends 3 and then 6 elements.
        return (m_out.PutU32(static_cast<uint32_t>(count)) || Fail(MarshalNoMemory)) &&
               Elements(item, array, count * layout.extent, layout.nestedPlan, depth);
    }
    // No length is sent, because the decoder takes the same extent from its own format and tables.
    if (item.shape == Shape::Fixed)
        return Elements(item, at, layout.extent, layout.nestedPlan, depth);
    if (item.letter == Letter::String)
        return String(*reinterpret_cast<const char* const*>(at));
    const bool isPointer = item.outer.pointerDepth > 0;
    const void* value = isPointer ? *reinterpret_cast<const void* const*>(at) : at;
    // A nullable field stored inline has an address that is not null, so its byte is 1; only a
    // pointer field can send 0.
    if (HasPresence(item, /*isField=*/true) && !m_out.PutU8(value != nullptr))
        return Fail(MarshalNoMemory);
    if (value == nullptr)
        return true;
    if (item.letter == Letter::Record)
        return Record(value, layout.nestedPlan, depth + 1);
    return ScalarFromMemory(item.letter, value);
}

bool Encoder::Record(const void* base, const RecordPlan* plan, int depth)
{
    // The limit also ends the recursion when records point back at each other in a ring. An
    // invalid plan is refused before any of its fields is used.
    if (depth > MaxRecordDepth || !plan->isValid)
        return Fail(MarshalBadFormat);
    if (plan->isFixed)
        return FixedRecords(*plan, static_cast<const uint8_t*>(base), 1);
    for (const FieldPlan& field : plan->fields)
        if (!Field(field.item, field.layout, static_cast<const uint8_t*>(base), depth))
            return false;
    return true;
}

int32_t Encoder::TopLevel(const char* format, va_list* args)
{
    // Comes before the first plan is looked up. On the decoding side UnmarshalPayload does this
    // once for all its passes.
    m_plans.StartCall();
    FormatCursor cursor(format);
    FormatItem item;
    while (m_status == MarshalOk && cursor.Next(item)) {
        // Nothing is sent for an out slot, but its argument is taken so that the next item finds
        // its own.
        if (item.letter == Letter::OutSlot) {
            (void)va_arg(*args, void*);
            continue;
        }
        if (item.shape == Shape::Single) {
            if (item.letter == Letter::String) {
                const char* text = va_arg(*args, const char*);
                if (item.capacityIsArgument)
                    (void)va_arg(*args, int); // a buffer's size: nothing to send
                // With a pointer depth the argument is the address of the caller's char pointer,
                // so the text is one step further. A null address is sent as a null string.
                if (item.outer.pointerDepth > 0 && text != nullptr)
                    text = *reinterpret_cast<const char* const*>(text);
                String(text);
                continue;
            }
            if (item.letter == Letter::Record) {
                // "%0**{" is handed the address of the caller's pointer to the record.
                const void* record = va_arg(*args, const void*);
                // Depth 1 is already the record's address and takes no step; depth 2 takes one. A
                // null met on the way counts as a null record.
                for (int depth = item.outer.pointerDepth; depth > 1 && record != nullptr; --depth)
                    record = *static_cast<const void* const*>(record);
                RecordTables tables;
                if (!ReadTables(item, args, tables))
                    return MarshalBadFormat;
                if (item.outer.nullable)
                    m_out.PutU8(record != nullptr);
                else if (record == nullptr)
                    return MarshalBadFormat;
                if (record != nullptr)
                    Record(record, m_plans.For(tables), 1);
                continue;
            }
            // A plain scalar is passed by value. A nullable one, or one with a pointer depth, is
            // passed by address and handled below.
            if (!item.outer.nullable && item.outer.pointerDepth == 0) {
                ScalarFromArgs(item.letter, args);
                continue;
            }
            const void* value = va_arg(*args, const void*);
            if (item.outer.nullable)
                m_out.PutU8(value != nullptr);
            if (value != nullptr) {
                ScalarFromMemory(item.letter, value);
            } else if (!item.outer.nullable) {
                // A null pointer to a scalar that is not nullable is sent as zero, because the
                // receiver expects the value's bytes. Eight zero bytes are enough for any scalar
                // size.
                const uint64_t zero = 0;
                ScalarFromMemory(item.letter, &zero);
            }
            continue;
        }
        // An array's arguments come in a fixed order: address, number of dimensions, count for a
        // counted array, extents, then a record's tables.
        const void* array = va_arg(*args, const void*);
        const int dims = va_arg(*args, int);
        if (dims < 1 || dims > 8)
            return MarshalBadFormat;
        std::size_t count = 1; // elements
        std::size_t rows = 0;  // a counted array's entries, each of `extent` elements
        if (item.shape == Shape::Counted) {
            int64_t signedCount = 0;
            // The letter gives the width at which the count was passed: 64 bits for 'l', unsigned
            // for none, and int for the others, as promotion makes narrower types int. An unsigned
            // count above 2^31 therefore stays positive in the 64-bit variable.
            switch (item.countLetter) {
            case 'l': signedCount = va_arg(*args, int64_t); break;
            case 0: signedCount = va_arg(*args, unsigned int); break;
            default: signedCount = va_arg(*args, int); break;
            }
            if (signedCount < 0)
                return MarshalNegativeCount;
            rows = static_cast<std::size_t>(signedCount);
            count = rows;
            // Four rows with an extent of 3 give a count of 12: the wire carries 4 as the length
            // and then 12 elements.
            if (dims == 2) {
                const int extent = va_arg(*args, int);
                if (extent < 0)
                    return MarshalBadFormat;
                count *= static_cast<std::size_t>(extent);
            } else if (dims != 1) {
                return MarshalBadFormat;
            }
        } else {
            for (int d = 0; d < dims; ++d) {
                const int extent = va_arg(*args, int);
                if (extent < 0)
                    return MarshalBadFormat;
                count *= static_cast<std::size_t>(extent);
            }
            if (count > MaxFixedElements)
                return MarshalBadFormat;
        }
        RecordTables tables;
        // Read before the array is tested for null, so that a null array still uses up its tables
        // and the next item starts at the right argument.
        if (!ReadTables(item, args, tables))
            return MarshalBadFormat;
        if (item.shape == Shape::Counted) {
            if (array == nullptr) {
                m_out.PutU32(NullLength);
                continue;
            }
            if (count >= NullLength)
                return MarshalBadFormat;
            m_out.PutU32(static_cast<uint32_t>(rows));
        } else if (item.outer.nullable) {
            // A nullable fixed array has a presence byte where a counted one has its length; the
            // extents are not sent.
            m_out.PutU8(array != nullptr);
            if (array == nullptr)
                continue;
        } else if (array == nullptr) {
            return MarshalBadFormat;
        }
        // Depth 0 makes the records in the array depth 1, the same as a single record at the top
        // level.
        Elements(item, array, count, item.letter == Letter::Record ? m_plans.For(tables) : nullptr,
                 0);
    }
    // The cursor also stops at an item it cannot read, which by itself looks like the end of the
    // format.
    if (cursor.IsBad())
        return MarshalBadFormat;
    return m_status;
}

// ---- Decoding ------------------------------------------------------------------------------

// The capacities of the caller's buffers in the order the format names them, as the checking
// pass found them: the writing pass may already have written a count that one of them reads.
using Capacities = std::vector<uint64_t>;

// A count field or variable to set once its arrays are read. Arrays sharing one count must
// agree on their length, or the record would lie about some of them.
struct CountFix
{
    uintptr_t key; // the count's offset in its record, or its address at the top level
    void* at;      // where to write it; null while checking
    char countLetter;
    uint64_t count;
};

// What a one-pass decode holds back until the whole buffer has checked out: the values for the
// caller's variables (numbers, pointers to new blocks) and the new blocks, freed if it does not.
struct HeldWrites
{
    struct Value
    {
        void* at;
        std::size_t size;
        // Room for the widest thing delivered: a 64-bit number, a double, a pointer or a count.
        uint8_t bytes[8];
    };
    std::vector<Value> values;
    std::vector<void*> blocks;
};

// A one-pass decode met an item that fills the caller's own buffers or records: the buffer is
// checked whole before anything is written there. Never returned to a caller.
constexpr int32_t NeedsTwoPasses = INT32_MIN;

// The working lists of a decode, one set per thread (PerThread) that keeps its memory from call
// to call, so that a small reply costs no allocation beyond the blocks it hands out. A decode
// never starts another on its thread, so one set serves its passes in turn.
struct DecodeScratch
{
    // Filled by the checking pass alone; UnmarshalPayload empties it before that pass starts.
    Capacities capacities;
    std::vector<CountFix> fixes;
    HeldWrites held;
};

// One pass over a buffer. The checking pass writes nothing and allocates nothing; the writing
// pass runs only after the checking pass accepted the whole buffer. With `held`, a writing pass
// runs alone: it holds back what it would give the caller, and stops with NeedsTwoPasses at an
// item that fills the caller's memory in place.
class Decoder
{
public:
    // `fixes` is emptied first; `capacities` carries the checking pass's findings to the
    // writing pass.
    Decoder(const uint8_t* data, std::size_t size, bool write, AllocationList* list,
            Capacities& capacities, std::vector<CountFix>& fixes, HeldWrites* held = nullptr)
        : m_in(data, size), m_write(write), m_list(list), m_capacities(capacities),
          m_fixes(fixes), m_held(held)
    {
        m_fixes.clear();
    }
    int32_t TopLevel(const char* format, va_list* args);
    // Has to be asked after each allocation: null alone does not mean failure, since Allocate also
    // returns it while checking and for data with nowhere to go.
    bool Failed() const { return m_status != MarshalOk; }

private:
    bool Fail(int32_t code = MarshalMalformed)
    {
        if (m_status == MarshalOk)
            m_status = code;
        return false;
    }
    // A zeroed block for decoded data, counted against the reply's budget; none when the data
    // has nowhere to go (kept false: a null destination), so nothing is left unowned.
    void* Allocate(std::size_t bytes, bool kept = true) { return Block(bytes, kept, true); }
    // The same for a block the caller fills whole.
    void* AllocateUnfilled(std::size_t bytes) { return Block(bytes, true, false); }
    void* Block(std::size_t bytes, bool kept, bool zeroed);
    // Gives a value of at most 8 bytes to a variable of the caller's (none when null).
    void Deliver(void* at, const void* value, std::size_t size);
    // False (NeedsTwoPasses) in a one-pass decode, which cannot take back what it wrote there.
    bool MayFillCallersMemory() { return m_held == nullptr || Fail(NeedsTwoPasses); }
    // On success `present` holds the flag; a byte other than 0 or 1 is malformed.
    bool Presence(bool& present);
    bool Scalar(Letter letter, void* at);
    bool String(char** slot);
    bool StringIntoBuffer(char* buffer, uint32_t capacity);
    bool Record(uint8_t* base, const RecordPlan* plan, int depth);
    bool FixedRecords(const RecordPlan& plan, uint8_t* records, std::size_t count);
    bool Elements(const FormatItem& item, uint8_t* array, std::size_t count,
                  const RecordPlan* plan, int depth);
    // A record's count fixes sit on m_fixes from `firstFix` on, so that no record allocates
    // for them.
    bool Field(const FormatItem& item, const FieldLayout& layout, uint8_t* base, int depth,
               std::size_t firstFix);
    bool ArrayLength(uint32_t& length, std::size_t elementsPerEntry);
    bool TopSingle(const FormatItem& item, va_list* args);
    bool TopArray(const FormatItem& item, va_list* args);
    // The capacity of a caller's buffer: read while checking, recalled while writing.
    uint64_t CallerCapacity(void* countAt, char countLetter);
    bool AddFix(std::size_t firstFix, const CountFix& fix);
    void ApplyFixes(std::size_t firstFix) const;
    // The top level's counts, given to the caller's variables after the values read for them:
    // an array's own length wins over a count read beside it.
    void DeliverCounts();

    ByteReader m_in;
    const bool m_write;
    AllocationList* m_list;
    Capacities& m_capacities;
    std::size_t m_nextCapacity = 0; // the writing pass's place in m_capacities
    std::vector<CountFix>& m_fixes; // the top level's, then each record's being read
    HeldWrites* const m_held;
    PerThread<RecordPlans>::Lease m_plansLease;
    RecordPlans& m_plans = *m_plansLease;
    std::size_t m_allocated = 0;
    int32_t m_status = MarshalOk;
};

// glibc's calloc passes by the per-thread cache of small blocks, and a decoded reply is mostly
// small blocks: those are taken with malloc and cleared here. The empty asm keeps the compiler
// from merging the two back into calloc.
void* NewBlock(std::size_t bytes, bool zeroed)
{
    constexpr std::size_t LargestCachedBlock = 1024;
    // Large blocks go to calloc, which can leave out the clearing for memory that the system hands
    // over zeroed.
    if (zeroed && bytes > LargestCachedBlock)
        return std::calloc(1, bytes);
    void* block = std::malloc(bytes);
    if (!zeroed || block == nullptr)
        return block;
    asm volatile("" : : "r"(block) : "memory");
    return std::memset(block, 0, bytes);
}

void* Decoder::Block(std::size_t bytes, bool kept, bool zeroed)
{
    // Comparing with what is left of the budget cannot overflow, as bytes + m_allocated could, and
    // m_allocated never passes the limit.
    if (bytes > MaxDecodeAllocationBytes - m_allocated) {
        Fail();
        return nullptr;
    }
    // Charged before the test below, so the budget also binds the checking pass, which allocates
    // nothing.
    m_allocated += bytes;
    if (!m_write || !kept)
        return nullptr;
    // A request for no bytes still gets a block of one, so an empty array is a pointer that is not
    // null and differs from a null array.
    void* block = NewBlock(bytes == 0 ? 1 : bytes, zeroed);
    if (block == nullptr) {
        Fail(MarshalNoMemory);
        return nullptr;
    }
    // A one-pass decode keeps the block with its held writes until the outcome is known; otherwise
    // it goes straight onto the caller's list.
    if (m_held != nullptr)
        m_held->blocks.push_back(block);
    else if (m_list != nullptr)
        m_list->blocks.push_back(block);
    return block;
}

void Decoder::Deliver(void* at, const void* value, std::size_t size)
{
    if (!m_write || at == nullptr)
        return;
    if (m_held == nullptr) {
        std::memcpy(at, value, size);
        return;
    }
    // The bytes are copied now because `value` often points at a local variable, gone by the time
    // DecodeInOnePass stores what was held.
    HeldWrites::Value& held = m_held->values.emplace_back();
    held.at = at;
    held.size = size;
    std::memcpy(held.bytes, value, size);
}

bool Decoder::Presence(bool& present)
{
    uint8_t flag = 0;
    if (!m_in.GetU8(flag) || flag > 1)
        return Fail();
    present = flag == 1;
    return true;
}

bool Decoder::Scalar(Letter letter, void* at)
{
    const std::size_t size = ScalarSize(letter);
    // Read into a local first, so a buffer that ends too soon leaves the destination as it was.
    // With a null destination the bytes are still consumed, which keeps the reader in step.
    uint8_t bytes[8];
    if (!m_in.Get(bytes, size))
        return Fail();
    if (letter == Letter::Bool && bytes[0] > 1)
        bytes[0] = 1;
    if (m_write && at != nullptr)
        std::memcpy(at, bytes, size);
    return true;
}

bool Decoder::String(char** slot)
{
    uint32_t length = 0;
    if (!m_in.GetU32(length))
        return Fail();
    if (length == NullLength) {
        if (m_write && slot != nullptr)
            *slot = nullptr;
        return true;
    }
    // Checked before any allocation, so a short buffer cannot ask for a huge string by its length
    // alone.
    if (length > m_in.Remaining())
        return Fail();
    const uint8_t* text = m_in.Here();
    m_in.Skip(length);
    // Nowhere to put the text: it has been stepped over and no block is made for it.
    if (slot == nullptr)
        return true;
    char* copy = static_cast<char*>(AllocateUnfilled(std::size_t(length) + 1));
    // While checking, `copy` is null without an error, so the status decides and not the pointer.
    if (Failed())
        return false;
    if (m_write) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
        *slot = copy;
    }
    return true;
}

bool Decoder::StringIntoBuffer(char* buffer, uint32_t capacity)
{
    uint32_t length = 0;
    if (!m_in.GetU32(length))
        return Fail();
    // A null string leaves the caller's buffer as it is.
    if (length == NullLength)
        return true;
    // The terminator needs a byte too, so a buffer of 8 takes at most 7 characters. A longer text
    // is refused, not cut.
    if (length > m_in.Remaining() || length >= capacity)
        return Fail();
    const uint8_t* text = m_in.Here();
    m_in.Skip(length);
    if (m_write && buffer != nullptr) {
        std::memcpy(buffer, text, length);
        buffer[length] = '\0';
    }
    return true;
}

// Leaves NullLength in `length` for a null array, which callers must tell apart from 0. With 4
// elements per entry, a length of 5 needs at least 20 bytes still unread.
bool Decoder::ArrayLength(uint32_t& length, std::size_t elementsPerEntry)
{
    if (!m_in.GetU32(length))
        return Fail();
    if (length == NullLength)
        return true;
    // Every element takes at least one byte, so a count beyond the buffer is a lie.
    if (std::size_t(length) * elementsPerEntry > m_in.Remaining())
        return Fail();
    return true;
}

// Fixed records are checked by their length alone; nothing in them can be malformed.
bool Decoder::FixedRecords(const RecordPlan& plan, uint8_t* records, std::size_t count)
{
    // Dividing avoids an overflow in count times size; a record without wire bytes has nothing to
    // check and would divide by zero.
    if (plan.fixedWireBytes != 0 && count > m_in.Remaining() / plan.fixedWireBytes)
        return Fail();
    if (m_write && records != nullptr) {
        // ReadFixed moves this copy of the position and not the reader, so the Skip below advances
        // by the same amount whether or not anything was written.
        const uint8_t* in = m_in.Here();
        for (std::size_t i = 0; i < count; ++i)
            ReadFixed(plan, records + i * plan.tables.Size(), in);
    }
    return m_in.Skip(count * plan.fixedWireBytes) || Fail();
}

// The counterpart of Encoder::Elements. A null `array` means that the elements are checked and
// consumed but not stored, as in a checking pass or for a destination the caller left null.
bool Decoder::Elements(const FormatItem& item, uint8_t* array, std::size_t count,
                       const RecordPlan* plan, int depth)
{
    const std::size_t stride = ElementStride(item, plan);
    // Bools are left out of the bulk copy because each one has to be normalised; they go through
    // Scalar one at a time.
    if (IsScalar(item.letter) && item.letter != Letter::Bool) {
        if (count > m_in.Remaining() / stride)
            return Fail();
        return m_in.Get(m_write ? array : nullptr, count * stride) || Fail();
    }
    if (item.letter == Letter::Record && !ElementIsPointer(item) && plan->isFixed &&
        depth < MaxRecordDepth)
        return FixedRecords(*plan, array, count);
    for (std::size_t i = 0; i < count; ++i) {
        // A null array gives a null slot for every element, with no offset added to a null
        // pointer.
        uint8_t* at = array == nullptr ? nullptr : array + i * stride;
        if (item.letter == Letter::String) {
            if (!String(reinterpret_cast<char**>(at)))
                return false;
        } else if (item.letter == Letter::Record) {
            if (!ElementIsPointer(item)) {
                if (!Record(at, plan, depth + 1))
                    return false;
                continue;
            }
            bool present = false;
            if (!Presence(present))
                return false;
            // The slot is not written: in a new array it is null from the zeroed block, and in a
            // caller's array it keeps its pointer.
            if (!present)
                continue;
            // A slot of a caller's array that designates a record has the reply's record
            // written into it; a null slot (every slot of an array decoded here) gets one.
            auto* record = at != nullptr ? *reinterpret_cast<uint8_t**>(at) : nullptr;
            if (record == nullptr) {
                record = static_cast<uint8_t*>(Allocate(plan->tables.Size(), at != nullptr));
                if (Failed())
                    return false;
                if (m_write && at != nullptr)
                    *reinterpret_cast<void**>(at) = record;
            }
            // While checking, the record is passed as null even if the caller's slot designates
            // one, so its bytes are checked without touching it.
            if (!Record(m_write ? record : nullptr, plan, depth + 1))
                return false;
        } else if (!Scalar(item.letter, at)) {
            return false;
        }
    }
    return true;
}

bool Decoder::Field(const FormatItem& item, const FieldLayout& layout, uint8_t* base, int depth,
                    std::size_t firstFix)
{
    uint8_t* at = base == nullptr ? nullptr : base + layout.offset;
    if (item.shape == Shape::Counted) {
        uint32_t length = 0;
        if (!ArrayLength(length, layout.extent))
            return false;
        // Null and empty both report a count of 0, but only an empty array gets a block; for a
        // null one the pointer field is set to null.
        const std::size_t count = length == NullLength ? 0 : length;
        uint8_t* array = nullptr;
        if (length != NullLength) {
            array = static_cast<uint8_t*>(
                Allocate(count * layout.extent * ElementStride(item, layout.nestedPlan),
                         base != nullptr));
            if (Failed() || !Elements(item, array, count * layout.extent, layout.nestedPlan, depth))
                return false;
        }
        if (m_write && base != nullptr)
            *reinterpret_cast<void**>(at) = array;
        void* countAt = base != nullptr ? base + layout.countOffset : nullptr;
        // The count is queued and not written here, because its own field may come later in the
        // record and would overwrite it. Record applies the queue after the last field.
        return AddFix(firstFix, {layout.countOffset, countAt, item.countLetter, count});
    }
    if (item.shape == Shape::Fixed) {
        // The extent comes from the format and tables, not from the buffer, so this is a bad
        // format and not malformed data.
        if (layout.extent > MaxFixedElements)
            return Fail(MarshalBadFormat);
        return Elements(item, at, layout.extent, layout.nestedPlan, depth);
    }
    if (item.letter == Letter::String)
        return String(reinterpret_cast<char**>(at));
    bool present = true;
    if (HasPresence(item, /*isField=*/true) && !Presence(present))
        return false;
    const bool isPointer = item.outer.pointerDepth > 0;
    // An absent pointer field is set to null. An absent field stored inline keeps what the memory
    // held.
    if (!present) {
        if (m_write && isPointer && at != nullptr)
            *reinterpret_cast<void**>(at) = nullptr;
        return true;
    }
    uint8_t* target = at;
    if (isPointer) {
        const std::size_t size =
            item.letter == Letter::Record ? layout.nestedPlan->tables.Size() : ScalarSize(item.letter);
        // A pointer field that is present always gets a new block, whatever it pointed to before.
        // Pointer slots in an array differ: there Elements reuses a record that is already
        // designated.
        target = static_cast<uint8_t*>(Allocate(size, at != nullptr));
        if (Failed())
            return false;
        if (m_write && at != nullptr)
            *reinterpret_cast<void**>(at) = target;
    }
    if (item.letter == Letter::Record)
        return Record(target, layout.nestedPlan, depth + 1);
    return Scalar(item.letter, target);
}

uint64_t Decoder::CallerCapacity(void* countAt, char countLetter)
{
    // Both passes meet the arrays in format order, so the nth capacity recalled is the nth one
    // found. Running past the end gives 0, which refuses any array that is not empty.
    if (m_write)
        return m_nextCapacity < m_capacities.size() ? m_capacities[m_nextCapacity++] : 0;
    m_capacities.push_back(countAt == nullptr ? 0 : ReadCountField(countAt, countLetter));
    return m_capacities.back();
}

// Only fixes from `firstFix` on are compared, so equal offsets in an enclosing record do not
// clash. Two arrays of 3 and 4 entries sharing one count are malformed, and so are a null array,
// counted as 0, and one of 3.
bool Decoder::AddFix(std::size_t firstFix, const CountFix& fix)
{
    for (std::size_t i = firstFix; i < m_fixes.size(); ++i)
        if (m_fixes[i].key == fix.key && m_fixes[i].count != fix.count)
            return Fail();
    m_fixes.push_back(fix);
    return true;
}

void Decoder::ApplyFixes(std::size_t firstFix) const
{
    if (!m_write)
        return;
    for (std::size_t i = firstFix; i < m_fixes.size(); ++i)
        if (m_fixes[i].at != nullptr)
            WriteCountField(m_fixes[i].at, m_fixes[i].countLetter, m_fixes[i].count);
}

void Decoder::DeliverCounts()
{
    for (const CountFix& fix : m_fixes) {
        uint8_t count[8];
        WriteCountField(count, fix.countLetter, fix.count);
        // Going through Deliver puts the counts behind the held values in a one-pass decode, so
        // they are stored last there as well.
        Deliver(fix.at, count, CountSize(fix.countLetter));
    }
}

bool Decoder::Record(uint8_t* base, const RecordPlan* plan, int depth)
{
    // How deep the data nests is up to the buffer, so passing the limit counts as malformed here,
    // while the encoder calls it a bad format.
    if (depth > MaxRecordDepth)
        return Fail();
    if (!plan->isValid)
        return Fail(MarshalBadFormat);
    if (plan->isFixed)
        return FixedRecords(*plan, base, 1);
    // m_fixes works as a stack. If the enclosing record has one fix waiting, this record's start
    // at index 1, and the resize below cuts the list back to 1, leaving the outer one in place.
    const std::size_t firstFix = m_fixes.size();
    for (const FieldPlan& field : plan->fields)
        if (!Field(field.item, field.layout, base, depth, firstFix))
            return false;
    // The array's own length wins over a count field decoded beside it.
    ApplyFixes(firstFix);
    m_fixes.resize(firstFix);
    return true;
}

bool Decoder::TopSingle(const FormatItem& item, va_list* args)
{
    if (item.letter == Letter::String) {
        char** slot = va_arg(*args, char**);
        // A capacity passed as an argument is taken even when the string is allocated, to keep the
        // arguments in step.
        const int capacity =
            item.capacityIsArgument ? va_arg(*args, int) : static_cast<int>(item.capacity);
        if (item.outer.allocates || slot == nullptr) {
            char* text = nullptr;
            // A null slot is passed on as null, so the text is stepped over without an allocation,
            // and Deliver then has nothing to store.
            if (!String(slot != nullptr ? &text : nullptr))
                return false;
            Deliver(slot, &text, sizeof text);
            return true;
        }
        // A caller's buffer is filled only within the bound it declared.
        if (capacity <= 0)
            return Fail(MarshalBadFormat);
        return MayFillCallersMemory() && StringIntoBuffer(*slot, static_cast<uint32_t>(capacity));
    }
    void* destination = va_arg(*args, void*);
    RecordTables tables;
    if (!ReadTables(item, args, tables))
        return Fail(MarshalBadFormat);
    bool present = true;
    if (item.outer.nullable && !Presence(present))
        return false;
    if (item.outer.allocates) {
        void* block = nullptr;
        if (present) {
            const std::size_t size =
                item.letter == Letter::Record ? tables.Size() : ScalarSize(item.letter);
            // Without a destination the size is charged but no block is made, and the value is
            // decoded to nowhere.
            block = Allocate(size, destination != nullptr);
            if (Failed())
                return false;
            const bool ok = item.letter == Letter::Record
                                ? Record(static_cast<uint8_t*>(block), m_plans.For(tables), 1)
                                : Scalar(item.letter, block);
            if (!ok)
                return false;
        }
        // An absent value delivers a null pointer, so the caller's variable does not keep an old
        // address.
        Deliver(destination, &block, sizeof block);
        return true;
    }
    // Absent and not allocated: the caller's variable keeps its value.
    if (!present)
        return true;
    if (item.letter == Letter::Record)
        return (destination == nullptr || MayFillCallersMemory()) &&
               Record(static_cast<uint8_t*>(destination), m_plans.For(tables), 1);
    // Decoded into a local so that Deliver can hold it back; writing straight to the destination
    // could not be undone if a later item fails.
    uint8_t value[8] = {};
    if (!Scalar(item.letter, value))
        return false;
    Deliver(destination, value, ScalarSize(item.letter));
    return true;
}

// Takes its arguments in this order: variable, number of dimensions, address of the count for a
// counted array, extents, then a record's tables. All are taken before the buffer is read.
bool Decoder::TopArray(const FormatItem& item, va_list* args)
{
    void* variable = va_arg(*args, void*);
    const int dims = va_arg(*args, int);
    if (dims < 1 || dims > 8)
        return Fail(MarshalBadFormat);
    void* countAt = nullptr;
    std::size_t extent = 1;
    if (item.shape == Shape::Counted) {
        countAt = va_arg(*args, void*);
        if (dims == 2)
            extent = static_cast<std::size_t>(va_arg(*args, int));
        else if (dims != 1)
            return Fail(MarshalBadFormat);
    } else {
        for (int d = 0; d < dims; ++d) {
            const int e = va_arg(*args, int);
            if (e < 0)
                return Fail(MarshalBadFormat);
            extent *= static_cast<std::size_t>(e);
        }
    }
    // This also catches a negative extent from the two-dimensional case above: -1 cast to size_t
    // is the largest value there is.
    if (extent > MaxFixedElements)
        return Fail(MarshalBadFormat);
    RecordTables tables;
    if (!ReadTables(item, args, tables))
        return Fail(MarshalBadFormat);
    const RecordPlan* plan = item.letter == Letter::Record ? m_plans.For(tables) : nullptr;
    const std::size_t stride = ElementStride(item, plan);
    const bool allocates = item.element.allocates;
    if (item.shape == Shape::Fixed) {
        bool present = true;
        if (item.outer.nullable && !Presence(present))
            return false;
        if (!present || variable == nullptr)
            return !present || Elements(item, nullptr, extent, plan, 0);
        if (!allocates)
            return MayFillCallersMemory() &&
                   Elements(item, static_cast<uint8_t*>(variable), extent, plan, 0);
        auto* array = static_cast<uint8_t*>(Allocate(extent * stride));
        if (Failed() || !Elements(item, array, extent, plan, 0))
            return false;
        Deliver(variable, &array, sizeof array);
        return true;
    }
    uint32_t length = 0;
    if (!ArrayLength(length, extent))
        return false;
    const std::size_t count = length == NullLength ? 0 : length;
    uint8_t* array = nullptr;
    // A null array leaves `array` null: an allocated variable then receives null, while a caller's
    // own buffer is left alone and only its count becomes 0.
    if (length != NullLength && variable != nullptr) {
        if (allocates) {
            array = static_cast<uint8_t*>(Allocate(count * extent * stride));
            if (Failed())
                return false;
        } else {
            if (!MayFillCallersMemory())
                return false;
            // The caller's buffer holds as many entries as its count said before the call.
            array = *static_cast<uint8_t**>(variable);
            // The comparison is between entries and not elements. Without a count variable the
            // capacity is 0, so only an empty array passes.
            if (array == nullptr || count > CallerCapacity(countAt, item.countLetter))
                return Fail();
        }
    }
    // While checking, `array` may be the caller's real buffer; the tests of m_write further down
    // are what keep it unwritten.
    if (!Elements(item, array, count * extent, plan, 0))
        return false;
    if (allocates)
        Deliver(variable, &array, sizeof array);
    if (countAt == nullptr)
        return true;
    // At the top level the address of the count is the key, so two arrays given the same variable
    // must agree. Starting from 0 is right because each record has removed its own fixes by now.
    return AddFix(0, {reinterpret_cast<uintptr_t>(countAt), countAt, item.countLetter, count});
}

int32_t Decoder::TopLevel(const char* format, va_list* args)
{
    FormatCursor cursor(format);
    FormatItem item;
    while (m_status == MarshalOk && cursor.Next(item)) {
        // An out slot takes two arguments here, against one when encoding, and reads nothing from
        // the buffer.
        if (item.letter == Letter::OutSlot) {
            (void)va_arg(*args, void*);
            (void)va_arg(*args, void*);
            continue;
        }
        // The results are not looked at: a failure is kept in m_status, which ends the loop.
        if (item.shape == Shape::Single)
            TopSingle(item, args);
        else
            TopArray(item, args);
    }
    if (cursor.IsBad())
        Fail(MarshalBadFormat);
    // Bytes left over mean that the buffer was not written for this format, even though each item
    // could be read.
    if (m_status == MarshalOk && m_in.Remaining() != 0)
        Fail();
    if (m_status == MarshalOk)
        DeliverCounts();
    return m_status;
}

} // namespace

// Frees blocks that came from malloc or calloc. Pointers handed to the caller's variables and
// records dangle afterwards; the emptied list can be used again.
void AllocationList::Release()
{
    for (void* block : blocks)
        std::free(block);
    blocks.clear();
}

// Returns the size that Release reports, or a status on failure. `*buffer` is set to null before
// encoding, so it stays null if encoding fails; on success the buffer passes to the caller.
int32_t Marshal(const char* format, va_list* args, char** buffer)
{
    if (buffer == nullptr || format == nullptr)
        return MarshalBadFormat;
    *buffer = nullptr;
    ByteWriter out;
    const int32_t status = MarshalInto(format, args, out);
    if (status != MarshalOk)
        return status;
    std::size_t total = 0;
    *buffer = out.Release(&total);
    if (*buffer == nullptr)
        return MarshalNoMemory;
    return static_cast<int32_t>(total);
}

int32_t MarshalInto(const char* format, va_list* args, ByteWriter& out)
{
    if (format == nullptr)
        return MarshalBadFormat;
    // Starts from an empty writer, so one writer can serve call after call. After a failure it may
    // hold part of a payload.
    out.Clear();
    Encoder encoder(out);
    return encoder.TopLevel(format, args);
}

// Decoded values and strings are copied out, so nothing handed to the caller points into `buffer`,
// which is neither kept nor freed here.
int32_t Unmarshal(const char* buffer, const char* format, va_list args, AllocationList* list)
{
    const uint8_t* payload = nullptr;
    std::size_t size = 0;
    if (!PayloadOf(buffer, &payload, &size))
        return MarshalMalformed;
    return UnmarshalPayload(payload, size, format, args, list);
}

namespace {

// Most replies fill only new blocks and the caller's variables, so one pass does: what it would
// give the caller waits until the whole buffer has checked out.
int32_t DecodeInOnePass(const uint8_t* payload, std::size_t size, const char* format,
                        va_list args, AllocationList* list, DecodeScratch& scratch)
{
    HeldWrites& held = scratch.held;
    held.values.clear();
    held.blocks.clear();
    va_list heldArgs;
    // Walks a copy, because `args` may be needed again from its start by the two passes that
    // follow.
    va_copy(heldArgs, args);
    Decoder decoder(payload, size, /*write=*/true, list, scratch.capacities, scratch.fixes, &held);
    const int32_t status = decoder.TopLevel(format, &heldArgs);
    va_end(heldArgs);
    // The blocks are freed and the held values dropped, so the caller's variables are as they
    // were. NeedsTwoPasses leaves by this way too.
    if (status != MarshalOk) {
        for (void* block : held.blocks)
            std::free(block);
        return status;
    }
    // Stored in the order delivered: the items in format order, then the counts.
    for (const HeldWrites::Value& value : held.values)
        std::memcpy(value.at, value.bytes, value.size);
    // From here on the list owns the blocks. Without a list, the caller has only the pointers that
    // were delivered.
    if (list != nullptr)
        list->blocks.insert(list->blocks.end(), held.blocks.begin(), held.blocks.end());
    return MarshalOk;
}

} // namespace

int32_t UnmarshalPayload(const uint8_t* payload, std::size_t size, const char* format,
                         va_list args, AllocationList* list)
{
    if (format == nullptr || size > MaxPayloadBytes)
        return MarshalMalformed;
    PerThread<RecordPlans>::Lease plans;
    plans->StartCall();
    PerThread<DecodeScratch>::Lease scratchLease;
    DecodeScratch& scratch = *scratchLease;
    const int32_t oneStatus = DecodeInOnePass(payload, size, format, args, list, scratch);
    // Success and real errors both end here; only an item that fills the caller's memory goes on
    // to the two passes.
    if (oneStatus != NeedsTwoPasses)
        return oneStatus;
    scratch.capacities.clear();
    va_list checkArgs;
    va_copy(checkArgs, args);
    // Gets no list, since it makes no blocks. It reads the caller's counts and notes them as
    // capacities before the writing pass can change them.
    Decoder check(payload, size, /*write=*/false, nullptr, scratch.capacities, scratch.fixes);
    const int32_t status = check.TopLevel(format, &checkArgs);
    va_end(checkArgs);
    // Nothing of the caller's has been written yet, so a malformed buffer leaves no trace.
    if (status != MarshalOk)
        return status;
    va_list writeArgs;
    va_copy(writeArgs, args);
    // Uses the capacities just found and stores directly. Memory can still run out here; with a
    // list, the blocks made until then are already on it for Release.
    Decoder write(payload, size, /*write=*/true, list, scratch.capacities, scratch.fixes);
    const int32_t written = write.TopLevel(format, &writeArgs);
    va_end(writeArgs);
    return written;
}

} // namespace ccore
