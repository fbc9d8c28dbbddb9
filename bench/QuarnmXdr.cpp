/*
 * Converts the two self-test records to XDR and back with one set of filters, where the stream's
 * own operation decides the direction. Each record filter is a chain of field filters joined by
 * &&, so the order of the chain is the order on the wire and the first failure ends it. Lists go
 * through one array helper that writes a presence flag first, and nested records lead back into
 * the same filter through a pointer. Records to decode into must start zeroed, since null pointers
 * are what makes XDR allocate.
 */
#include "QuarnmXdr.h"

#include "XdrText.h"

#include <cstdlib>

namespace {

constexpr u_int MaxText = 4096;
// xdr_array refuses a count above this, 1,048,576, in both directions.
constexpr u_int MaxEntries = 1u << 20;

bool_t SignedByte(XDR* xdr, int8_t* value)
{
    return xdr_char(xdr, reinterpret_cast<char*>(value));
}

// Fixes the length limit, so that the filter has the two-argument form xdr_array calls for each
// entry.
bool_t Text(XDR* xdr, char** text)
{
    return XdrNullableText(xdr, text, MaxText);
}

// A counted array with a presence flag: `count` entries of `size` bytes, each by `filter`.
template <typename T, typename Count>
bool Array(XDR* xdr, T** array, Count* count, xdrproc_t filter)
{
    // Encoding takes the flag from the pointer; decoding overwrites it from the stream. Three
    // signed bytes take 4 + 4 + 3 * 4 = 20 bytes, a null array 4 + 4 = 8.
    bool_t present = *array != nullptr;
    if (!xdr_bool(xdr, &present))
        return false;
    u_int length = present ? static_cast<u_int>(*count) : 0;
    // An absent array still carries a zero count, and the caller's count becomes 0 in either
    // direction.
    if (!present) {
        *array = nullptr;
        if (!xdr_u_int(xdr, &length))
            return false;
        *count = 0;
        return true;
    }
    if (!xdr_array(xdr, reinterpret_cast<char**>(array), &length, MaxEntries, sizeof(T), filter))
        return false;
    *count = static_cast<Count>(length);
    return true;
}

bool_t Sub(XDR* xdr, QuarnmSubStruct* sub)
{
    return xdr_int32_t(xdr, &sub->intValue) && Text(xdr, &sub->textValue) &&
           Array(xdr, &sub->bytes, &sub->byteCount, reinterpret_cast<xdrproc_t>(SignedByte)) &&
           xdr_opaque(xdr, reinterpret_cast<char*>(sub->bytes32), sizeof sub->bytes32);
}

// xdr_pointer writes its own presence flag, so single entries of a pointer list may be null.
bool_t SubPointer(XDR* xdr, QuarnmSubStruct** sub)
{
    return xdr_pointer(xdr, reinterpret_cast<char**>(sub), sizeof(QuarnmSubStruct),
                       reinterpret_cast<xdrproc_t>(Sub));
}

// xdr_bool writes a whole bool_t, which is wider than a bool, so the value passes through a local.
bool Bool(XDR* xdr, bool* value)
{
    bool_t wide = *value;
    if (!xdr_bool(xdr, &wide))
        return false;
    *value = wide != 0;
    return true;
}

} // namespace

bool_t XdrQuarnmStruct(XDR* xdr, QuarnmStruct* record)
{
    // Array sets its count to 0 for a null list, so each list gets its own copy. With one shared
    // count of 100, a null texts would make subs encode no entries. The record's own counts travel
    // as separate fields.
    int32_t listCount = record->listCount;
    int32_t subCount = listCount;
    int32_t pointerCount = listCount;
    uint32_t floatCount = record->floatCount;
    return
        xdr_int32_t(xdr, &record->intValue) && SignedByte(xdr, &record->byteValue) &&
        Text(xdr, &record->textValue) && Bool(xdr, &record->boolValue) &&
        Array(xdr, &record->texts, &listCount, reinterpret_cast<xdrproc_t>(Text)) &&
        Array(xdr, &record->subs, &subCount, reinterpret_cast<xdrproc_t>(Sub)) &&
        Array(xdr, &record->subPointers, &pointerCount, reinterpret_cast<xdrproc_t>(SubPointer)) &&
        xdr_int32_t(xdr, &record->listCount) &&
        xdr_pointer(xdr, reinterpret_cast<char**>(&record->nested), sizeof(QuarnmStruct),
                    reinterpret_cast<xdrproc_t>(XdrQuarnmStruct)) &&
        xdr_opaque(xdr, reinterpret_cast<char*>(record->bytes32), sizeof record->bytes32) &&
        Sub(xdr, &record->subPair[0]) && Sub(xdr, &record->subPair[1]) &&
        Array(xdr, &record->floats, &floatCount, reinterpret_cast<xdrproc_t>(xdr_float)) &&
        xdr_uint32_t(xdr, &record->floatCount) &&
        xdr_opaque(xdr, reinterpret_cast<char*>(record->bytes10), sizeof record->bytes10) &&
        xdr_vector(xdr, reinterpret_cast<char*>(record->shorts10), 10, sizeof(int16_t),
                   reinterpret_cast<xdrproc_t>(xdr_int16_t));
}

bool_t XdrSizeStruct(XDR* xdr, SizeStruct* record)
{
    const auto intFilter = reinterpret_cast<xdrproc_t>(xdr_int32_t);
    // The array's count is only a u_int on the wire, so a copy serves the list and the full 64-bit
    // field follows by itself.
    int64_t count64 = record->count64;
    return xdr_int32_t(xdr, &record->intValue) &&
           Array(xdr, &record->list8, &record->count8, intFilter) &&
           Array(xdr, &record->list16, &record->count16, intFilter) &&
           Array(xdr, &record->list32, &record->count32, intFilter) &&
           Array(xdr, &record->list64, &count64, intFilter) && xdr_int64_t(xdr, &record->count64);
}
