/*
 * Builds nested test structures from a seed, steps their values on in place, writes them as text
 * and frees them. A sample owns the memory its records point into, so it must outlive any use of
 * those records. The StepOn functions change values but neither counts nor pointers, so a record
 * keeps its shape, and the dumps turn two records into texts that can be compared. The release
 * functions use std::free and are meant for records whose parts were allocated one by one with
 * malloc, never for a sample's records.
 */
#include "printsim/quarnm/SelfTestSamples.h"

#include <cstdlib>
#include <sstream>

namespace printsim::quarnm {

namespace {

// The remainder of a negative number is negative or zero in C++, so 26 is added before the second
// remainder: -1 gives 25 and thus 'z', and 27 gives 'b'.
char Letter(int64_t value)
{
    return static_cast<char>('a' + ((value % 26) + 26) % 26);
}

// Works in place and keeps the length, since 'z' wraps to 'a': "xyz" becomes "yza". Null and empty
// texts are left alone.
void StepText(char* text)
{
    for (; text != nullptr && *text != '\0'; ++text)
        *text = *text == 'z' ? 'a' : static_cast<char>(*text + 1);
}

// A null pointer or a count of 0 does nothing. Narrow types are added as int and cast back, so an
// int8_t of 127 wraps to -128.
template <typename T> void StepValues(T* values, int64_t count)
{
    for (int64_t i = 0; values != nullptr && i < count; ++i)
        values[i] = static_cast<T>(values[i] + 1);
}

void StepOn(QuarnmSubStruct& sub)
{
    ++sub.intValue;
    StepText(sub.textValue);
    StepValues(sub.bytes, sub.byteCount);
    StepValues(sub.bytes32, 32);
}

// Writes everything into one stream, so nested parts appear where they are reached. A missing part
// reads "null" and an empty list "[0]()", which keeps the two apart in a comparison.
class Dumper
{
public:
    std::string Text() const { return m_out.str(); }

    void Record(const QuarnmStruct* record)
    {
        if (record == nullptr) {
            m_out << "null";
            return;
        }
        // The cast to int makes the byte print as a number; an int8_t would be streamed as a
        // character.
        m_out << "{int " << record->intValue << " byte " << int(record->byteValue) << " text ";
        String(record->textValue);
        m_out << " bool " << record->boolValue << " listCount " << record->listCount << " texts ";
        // listCount is the length of texts, subs and subPointers alike.
        Strings(record->texts, record->listCount);
        m_out << " subs ";
        Subs(record->subs, record->listCount);
        m_out << " subPointers ";
        SubPointers(record->subPointers, record->listCount);
        m_out << " nested ";
        // Recurses until a record without a nested one, so the chain must end in null.
        Record(record->nested);
        m_out << " bytes32 ";
        Numbers(record->bytes32, 32);
        m_out << " subPair ";
        Subs(record->subPair, 2);
        m_out << " floatCount " << record->floatCount << " floats ";
        Numbers(record->floats, record->floatCount);
        m_out << " bytes10 ";
        Numbers(record->bytes10, 10);
        m_out << " shorts10 ";
        Numbers(record->shorts10, 10);
        m_out << "}";
    }

    void Record(const SizeStruct* record)
    {
        if (record == nullptr) {
            m_out << "null";
            return;
        }
        m_out << "{int " << record->intValue << " list8 ";
        Numbers(record->list8, record->count8);
        m_out << " list16 ";
        Numbers(record->list16, record->count16);
        m_out << " list32 ";
        Numbers(record->list32, record->count32);
        m_out << " list64 ";
        Numbers(record->list64, record->count64);
        m_out << "}";
    }

    template <typename T> void Records(const T* records, int64_t count)
    {
        // Passing the address lets the element type choose between the two Record overloads.
        List(records, count, [this](const T& record) { Record(&record); });
    }
    void RecordPointers(const QuarnmStruct* const* records, int64_t count)
    {
        List(records, count, [this](const QuarnmStruct* record) { Record(record); });
    }

private:
    // The values 1, 2, 3 come out as "[3](1, 2, 3)". For a null list the count is not written,
    // whatever it is.
    template <typename T, typename Each> void List(const T* items, int64_t count, Each each)
    {
        if (items == nullptr) {
            m_out << "null";
            return;
        }
        m_out << "[" << count << "](";
        for (int64_t i = 0; i < count; ++i) {
            m_out << (i == 0 ? "" : ", ");
            each(items[i]);
        }
        m_out << ")";
    }

    // The quotes keep an empty text, and a text reading "null", apart from a missing one.
    void String(const char* text)
    {
        if (text == nullptr)
            m_out << "null";
        else
            m_out << '"' << text << '"';
    }
    void Strings(char* const* texts, int64_t count)
    {
        List(texts, count, [this](const char* text) { String(text); });
    }
    template <typename T> void Numbers(const T* values, int64_t count)
    {
        // The unary plus promotes int8_t to int, so that it prints as a number and not as a
        // character.
        List(values, count, [this](T value) { m_out << +value; });
    }
    void Sub(const QuarnmSubStruct* sub)
    {
        if (sub == nullptr) {
            m_out << "null";
            return;
        }
        m_out << "{int " << sub->intValue << " text ";
        String(sub->textValue);
        m_out << " bytes ";
        Numbers(sub->bytes, sub->byteCount);
        m_out << " bytes32 ";
        Numbers(sub->bytes32, 32);
        m_out << "}";
    }
    void Subs(const QuarnmSubStruct* subs, int64_t count)
    {
        List(subs, count, [this](const QuarnmSubStruct& sub) { Sub(&sub); });
    }
    void SubPointers(QuarnmSubStruct* const* subs, int64_t count)
    {
        List(subs, count, [this](const QuarnmSubStruct* sub) { Sub(sub); });
    }

    std::ostringstream m_out;
};

// Frees what the sub points to but not the sub itself, which may lie inside an array or a record.
void ReleaseContents(QuarnmSubStruct& sub)
{
    std::free(sub.textValue);
    std::free(sub.bytes);
}

} // namespace

QuarnmSample::QuarnmSample(int32_t seed, int32_t count, const QuarnmShape& shape)
    : m_records(static_cast<std::size_t>(count))
{
    for (int32_t i = 0; i < count; ++i) {
        Fill(m_records[static_cast<std::size_t>(i)], seed + i, 0, shape);
        // From three records on, the second pointer is null although its record is filled: three
        // records give first, null, third. The records are all created up front, so these
        // addresses hold while the loop runs.
        m_pointers.push_back(count > 2 && i == 1 ? nullptr : &m_records[static_cast<std::size_t>(i)]);
    }
}

template <typename T> T* QuarnmSample::Array(std::size_t count)
{
    // The extra element keeps the storage from being empty for a count of 0, so an empty list
    // still has a non-null pointer.
    return reinterpret_cast<T*>(m_arrays.emplace_back(count * sizeof(T) + 1).data());
}

// Letters run on from `value` and wrap: value 24 with length 4 gives "yzab". Short strings may
// hold their characters inside the string object, so m_texts must not move its elements when it
// grows.
char* QuarnmSample::Text(int32_t value, std::size_t length)
{
    std::string& text = m_texts.emplace_back(length, 'a');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = Letter(value + static_cast<int64_t>(i));
    return text.data();
}

// `index` decides what is missing: odd ones have no text, and index 2 has a null `bytes` with
// count 0. Index 0 has both.
void QuarnmSample::FillSub(QuarnmSubStruct& sub, int32_t value, int32_t index)
{
    sub.intValue = value;
    sub.textValue = index % 2 == 1 ? nullptr : Text(value, 2);
    sub.byteCount = index == 2 ? 0 : 3; // the third sub of a list has no bytes
    sub.bytes = sub.byteCount == 0 ? nullptr : Array<int8_t>(3);
    for (int32_t i = 0; i < sub.byteCount; ++i)
        sub.bytes[i] = static_cast<int8_t>(value + i);
    for (int32_t i = 0; i < 32; ++i)
        sub.bytes32[i] = static_cast<int8_t>(value + 40 + i);
}

void QuarnmSample::Fill(QuarnmStruct& record, int32_t value, int32_t level,
                        const QuarnmShape& shape)
{
    const auto count = static_cast<std::size_t>(shape.listCount);
    // Levels count from 0, so depth 3 gives three records in a chain with values v, v + 10 and v +
    // 20. The last has neither text nor nested record; a depth below 1 acts like 1.
    const bool isLast = level + 1 >= shape.depth;
    record.intValue = value;
    record.byteValue = static_cast<int8_t>(value);
    record.textValue = isLast ? nullptr : Text(value, 4);
    record.boolValue = value % 2 != 0;
    record.listCount = shape.listCount;
    record.texts = Array<char*>(count);
    record.subs = Array<QuarnmSubStruct>(count);
    record.subPointers = Array<QuarnmSubStruct*>(count);
    for (int32_t i = 0; i < shape.listCount; ++i) {
        record.texts[i] = i == 1 ? nullptr : Text(value + i, 3);
        FillSub(record.subs[i], value + i, i);
        // The second entry is null, as in `texts`. Addresses of earlier elements stay in use while
        // more are added, so m_subs must not move them.
        record.subPointers[i] = i == 1 ? nullptr : &m_subs.emplace_back();
        if (record.subPointers[i] != nullptr)
            FillSub(*record.subPointers[i], value + 20 + i, i);
    }
    record.nested = isLast ? nullptr : &m_nested.emplace_back();
    // The recursion may add to m_nested while `record` itself refers to an element of it, so that
    // container must keep its elements in place too.
    if (record.nested != nullptr)
        Fill(*record.nested, value + 10, level + 1, shape);
    for (int32_t i = 0; i < 32; ++i)
        record.bytes32[i] = static_cast<int8_t>(value + i);
    for (int32_t i = 0; i < 2; ++i)
        FillSub(record.subPair[i], value + 30 + i, i);
    record.floatCount = shape.floatCount;
    record.floats = Array<float>(shape.floatCount);
    // Halves are exact in a float, so moderate values print without rounding: value 7 gives 7.5,
    // 8.5 and so on.
    for (uint32_t i = 0; i < shape.floatCount; ++i)
        record.floats[i] = static_cast<float>(value) + static_cast<float>(i) + 0.5f;
    for (int32_t i = 0; i < 10; ++i) {
        record.bytes10[i] = static_cast<int8_t>(value + i);
        record.shorts10[i] = static_cast<int16_t>(value + 100 + i);
    }
}

SizeSample::SizeSample(int32_t seed, int32_t count) : m_records(static_cast<std::size_t>(count))
{
    for (int32_t r = 0; r < count; ++r) {
        SizeStruct& record = m_records[static_cast<std::size_t>(r)];
        const int32_t value = seed + r;
        record.intValue = value;
        int32_t* lists[4] = {};
        for (int32_t l = 0; l < 4; ++l) {
            std::vector<int32_t>& list = m_lists.emplace_back();
            // List l gets l + 2 numbers starting at value + 100 * l. Value 5 gives {5, 6}, {105,
            // 106, 107}, then four from 205 and five from 305.
            for (int32_t i = 0; i < l + 2; ++i)
                list.push_back(value + 100 * l + i);
            // Taken after the last push_back, because growing the list could move its numbers.
            lists[l] = list.data();
        }
        // The counts written out here must match the l + 2 of the loop above.
        record.list8 = lists[0];
        record.count8 = 2;
        record.list16 = lists[1];
        record.count16 = 3;
        record.list32 = lists[2];
        record.count32 = 4;
        record.list64 = lists[3];
        record.count64 = 5;
    }
}

void StepOn(QuarnmStruct& record)
{
    ++record.intValue;
    record.byteValue = static_cast<int8_t>(record.byteValue + 1);
    StepText(record.textValue);
    // The flag flips, so two steps bring it back while the numbers move on by two.
    record.boolValue = !record.boolValue;
    // The three arrays share the count, but any of them may be null on its own, hence the separate
    // checks.
    for (int32_t i = 0; i < record.listCount; ++i) {
        if (record.texts != nullptr)
            StepText(record.texts[i]);
        if (record.subs != nullptr)
            StepOn(record.subs[i]);
        if (record.subPointers != nullptr && record.subPointers[i] != nullptr)
            StepOn(*record.subPointers[i]);
    }
    if (record.nested != nullptr)
        StepOn(*record.nested);
    StepValues(record.bytes32, 32);
    StepOn(record.subPair[0]);
    StepOn(record.subPair[1]);
    for (uint32_t i = 0; record.floats != nullptr && i < record.floatCount; ++i)
        record.floats[i] += 1.0f;
    StepValues(record.bytes10, 10);
    StepValues(record.shorts10, 10);
}

void StepOn(SizeStruct& record)
{
    ++record.intValue;
    StepValues(record.list8, record.count8);
    StepValues(record.list16, record.count16);
    StepValues(record.list32, record.count32);
    StepValues(record.list64, record.count64);
}

std::string Dump(const QuarnmStruct* record)
{
    Dumper dumper;
    dumper.Record(record);
    return dumper.Text();
}

std::string Dump(const SizeStruct* record)
{
    Dumper dumper;
    dumper.Record(record);
    return dumper.Text();
}

std::string DumpArray(const QuarnmStruct* records, int64_t count)
{
    Dumper dumper;
    dumper.Records(records, count);
    return dumper.Text();
}

std::string DumpArray(const QuarnmStruct* const* records, int64_t count)
{
    Dumper dumper;
    dumper.RecordPointers(records, count);
    return dumper.Text();
}

std::string DumpArray(const SizeStruct* records, int64_t count)
{
    Dumper dumper;
    dumper.Records(records, count);
    return dumper.Text();
}

// Leaves the record itself to the caller and does not reset its pointers, so it must not be
// released again or read through them. Null members need no check, as std::free ignores null.
void ReleaseContents(QuarnmStruct& record)
{
    std::free(record.textValue);
    for (int32_t i = 0; i < record.listCount; ++i) {
        if (record.texts != nullptr)
            std::free(record.texts[i]);
        // The subs lie in one block: their contents are freed one by one here and the block once
        // after the loop. The subs behind subPointers are separate allocations, each freed on its
        // own.
        if (record.subs != nullptr)
            ReleaseContents(record.subs[i]);
        if (record.subPointers != nullptr && record.subPointers[i] != nullptr) {
            ReleaseContents(*record.subPointers[i]);
            std::free(record.subPointers[i]);
        }
    }
    // The arrays go after the loop, which still reads their elements.
    std::free(record.texts);
    std::free(record.subs);
    std::free(record.subPointers);
    Release(record.nested);
    ReleaseContents(record.subPair[0]);
    ReleaseContents(record.subPair[1]);
    std::free(record.floats);
}

void ReleaseContents(SizeStruct& record)
{
    std::free(record.list8);
    std::free(record.list16);
    std::free(record.list32);
    std::free(record.list64);
}

// Also frees the record, which must therefore come from malloc itself. The null check ends the
// recursion through `nested`.
void Release(QuarnmStruct* record)
{
    if (record == nullptr)
        return;
    ReleaseContents(*record);
    std::free(record);
}

} // namespace printsim::quarnm
