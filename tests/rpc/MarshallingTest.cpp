// Marshalling by format strings: what trpc_client_trpc_sprintf writes, the sscanf family reads
// back into the same values, and a buffer that does not match is refused without a write.
#include "cbasic.h"
#include "support/RawBuffer.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

// Checks variadic marshalling by writing values with a format, reading the bytes back with a
// matching one, and comparing values, counts and ownership. Round trips pack into a Buffer, which
// releases the message when its scope ends; tests that need exact or damaged bytes hand them to
// RawBuffer instead. Sample and its two tables drive the record tests, while PairTables supplies
// tables that change or disappear between calls. What a successful read allocates belongs to the
// test, which releases it with FreeSample, concord_core_free or a list function. Refusal tests
// preset their destinations so that a stray write would show.
struct Buffer
{
    // Set by trpc_client_trpc_sprintf through its address and owned here. A Buffer must not be
    // copied, since both destructors would free the same block.
    char* data = nullptr;
    // The whole message's length, with four bytes ahead of the items: two 32-bit integers give 4 +
    // 8 = 12.
    int32_t length = 0;
    ~Buffer() { concord_core_free(data); }
};

// A small record with every kind of field, last field first in its format.
struct Sample
{
    int16_t shortValue;
    // Allocated when a record is decoded, and then released by FreeSample. Records built by hand
    // point it at string literals instead, so those must not be given to FreeSample.
    char* label;
    int32_t count;
    int32_t* values;     // count entries
    double grid[2][3];
    Sample* next;        // same type: a self-referential record
};

extern "C" const char g_Sample_fmt[];
extern "C" const ConcordOffset g_Sample_offsets[];
// Names next, grid, values, count, label and shortValue in that order. The nested record therefore
// travels ahead of the rest of its parent, which is why SampleChain puts all its presence bytes
// first.
const char g_Sample_fmt[] = "%0*{%&d%0n@n%n%0s%r";
// The record's size comes first, then the entries each conversion takes, in the order of the
// format. An array gives its offset, its number of dimensions and the dimensions: grid is 2, then
// 2 and 3. For values the one dimension is the offset of count, so its length is looked up in the
// record. The nested record names its tables by address, here these same two. A change to the
// format needs the matching change here.
const ConcordOffset g_Sample_offsets[] = {
    sizeof(Sample),
    offsetof(Sample, next), reinterpret_cast<ConcordOffset>(g_Sample_fmt),
    reinterpret_cast<ConcordOffset>(g_Sample_offsets),
    offsetof(Sample, grid), 2, 2, 3,
    offsetof(Sample, values), 1, offsetof(Sample, count),
    offsetof(Sample, count),
    offsetof(Sample, label),
    offsetof(Sample, shortValue),
};

// Releases a decoded chain from the head on, with each record's label and values. A null sample
// does nothing, so callers may pass a result that was not filled. The records must come from the
// decoder; for a local record, free its members and pass only its next.
void FreeSample(Sample* sample)
{
    while (sample != nullptr) {
        // Read before the record is freed, because next lives inside it.
        Sample* next = sample->next;
        concord_core_free(sample->label);
        concord_core_free(sample->values);
        concord_core_free(sample);
        sample = next;
    }
}

// Leaves the allocator's small blocks dirty, so that a decoded block that is not cleared shows.
void DirtyTheSmallBlocks()
{
    // Holds all the blocks until the loops are done. Freeing each one at once could hand the same
    // block back again and leave the others untouched.
    std::vector<void*> blocks;
    // Sizes run 1, 9, 17 up to 505, eight blocks of each, so that many small size classes are
    // covered.
    for (std::size_t size = 1; size <= 512; size += 8) {
        for (int i = 0; i < 8; ++i) {
            blocks.push_back(std::malloc(size));
            std::memset(blocks.back(), 0xA5, size);
        }
    }
    for (void* block : blocks)
        std::free(block);
}

TEST(Marshalling, EveryScalarLetterRoundTrips)
{
    Buffer buffer;
    int marker = 0;
    // A variadic call converts nothing to suit the format, so each argument must already have the
    // type its letter takes. The shift is done on int64_t to keep bit 40, the smaller integers go
    // as int, and 2.5 goes as double even for %f. Both fractions are exact in binary, which lets
    // the checks below compare with plain equality.
    buffer.length = trpc_client_trpc_sprintf(0, 0, nullptr, &buffer.data, "%n%r%i%l%b%f%d%v", -7,
                                             -300, -5, int64_t{1} << 40, 1, 2.5, -0.125,
                                             static_cast<void*>(&marker));
    ASSERT_GT(buffer.length, 0);
    int32_t n = 0;
    int16_t r = 0;
    int8_t i = 0;
    int64_t l = 0;
    uint8_t b = 0;
    float f = 0;
    double d = 0;
    void* v = nullptr;
    // Reading takes the address of a variable of the exact width for each letter: %r fills 16
    // bits, %i and %b fill 8, %l fills 64.
    ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, buffer.data, "%n%r%i%l%b%f%d%v", &n, &r, &i,
                                      &l, &b, &f, &d, &v),
              0);
    EXPECT_EQ(n, -7);
    EXPECT_EQ(r, -300);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(l, int64_t{1} << 40);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(d, -0.125);
    EXPECT_EQ(v, &marker);
}

TEST(Marshalling, NullablePointersTravelAsAbsentOrPresent)
{
    const int32_t present = 42;
    Buffer buffer;
    buffer.length = trpc_client_trpc_sprintf(0, 0, nullptr, &buffer.data, "%0n%0*n%0s%0#s",
                                             &present, static_cast<int32_t*>(nullptr), "text",
                                             static_cast<const char*>(nullptr));
    ASSERT_GT(buffer.length, 0);
    int32_t* allocated = nullptr;
    // A marker value: the second item is sent as null, and %0n without an 8 has no pointer to set
    // to null, so 99 must survive.
    int32_t untouched = 99;
    char* text = nullptr;
    // Starts non-null so that the null seen afterwards must have been written. With an 8, an
    // absent item sets the caller's pointer to null, unlike the %0n case above.
    char* secret = reinterpret_cast<char*>(1);
    ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, buffer.data, "%08n%0n%08s%0#8s", &allocated,
                                      &untouched, &text, &secret),
              0);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(*allocated, 42);
    EXPECT_EQ(untouched, 99) << "an absent value leaves the destination alone";
    EXPECT_STREQ(text, "text");
    EXPECT_EQ(secret, nullptr);
    concord_core_free(allocated);
    concord_core_free(text);
}

TEST(Marshalling, CountedArraysAllocatedOrIntoTheCallersBuffer)
{
    const uint8_t bytes[] = {1, 2, 3};
    const char* names[] = {"a", nullptr, "c"};
    Buffer buffer;
    // Each counted array is passed as its address, its number of dimensions and then the count:
    // bytes, 1, 3. The names include a null, which has to stay distinct from an empty string.
    buffer.length = trpc_client_trpc_sprintf(0, 0, nullptr, &buffer.data, "%n%0n@i%0n@0s", 3,
                                             bytes, 1, 3, names, 1, 3);
    ASSERT_GT(buffer.length, 0);

    int32_t count = 0;
    uint8_t* allocatedBytes = nullptr;
    int32_t byteCount = 0;
    char** allocatedNames = nullptr;
    int32_t nameCount = 0;
    // The 8 behind the @ asks for the array itself to be allocated, so the caller passes the
    // address of a null pointer. The count variable is filled from the array's length.
    ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, buffer.data, "%n%0n@8i%0n@08*s", &count,
                                      &allocatedBytes, 1, &byteCount, &allocatedNames, 1,
                                      &nameCount),
              0);
    EXPECT_EQ(byteCount, 3);
    EXPECT_EQ(allocatedBytes[2], 3);
    ASSERT_EQ(nameCount, 3);
    EXPECT_STREQ(allocatedNames[0], "a");
    EXPECT_EQ(allocatedNames[1], nullptr);
    concord_core_free(allocatedBytes);
    // Releases the strings and the list together, so it needs the count that came back with this
    // list.
    freeStringList(allocatedNames, nameCount);

    uint8_t callerBytes[4] = {9, 9, 9, 9};
    // The format expects the address of a pointer in both modes. Without the 8 that pointer must
    // already designate the caller's storage, so the array cannot be passed directly.
    uint8_t* callerArray = callerBytes;
    // Goes in as the room available and comes back as the entries received: 4 becomes 3, and the
    // fourth byte keeps its 9.
    int32_t capacity = 4;
    char** ignoredNames = nullptr;
    int32_t ignoredCount = 0;
    // Reads the same buffer a second time; decoding leaves the message unchanged.
    ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, buffer.data, "%n%0n@i%0n@08s", &count,
                                      &callerArray, 1, &capacity, &ignoredNames, 1, &ignoredCount),
              0);
    EXPECT_EQ(capacity, 3) << "the count becomes the number of entries received";
    EXPECT_EQ(callerBytes[0], 1);
    EXPECT_EQ(callerBytes[3], 9) << "nothing is written past the entries received";
    freeStringList(ignoredNames, ignoredCount);
}

// A count read earlier in the same reply does not change the capacity: it is the caller's, and
// the array's own length then becomes the count.
TEST(Marshalling, ACallersCapacityIsTheCountBeforeTheReply)
{
    const int32_t stated = 1;
    const uint8_t bytes[] = {1, 2, 3};
    Buffer reply;
    reply.length = trpc_client_trpc_sprintf(0, 0, nullptr, &reply.data, "%0n%0n@i", &stated,
                                            bytes, 1, 3);
    uint8_t room[4] = {9, 9, 9, 9};
    uint8_t* roomPointer = room;
    // Passed twice below, for the stated count and for the array. The reply states 1 but carries 3
    // entries: taking 1 as the capacity would refuse them, while the original 4 admits them. The
    // array is settled last, so count ends as 3.
    int32_t count = 4;
    ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, reply.data, "%0n%0n@i", &count, &roomPointer,
                                      1, &count),
              0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(room[2], 3);
    EXPECT_EQ(room[3], 9);
}

TEST(Marshalling, CallersBuffersAreNeverFilledPastTheirCapacity)
{
    const int32_t values[] = {1, 2, 3};
    Buffer arrays;
    arrays.length = trpc_client_trpc_sprintf(0, 0, nullptr, &arrays.data, "%0n@n", values, 1, 3);
    int32_t room[2] = {0, 0};
    int32_t* roomPointer = room;
    // Three entries are sent and there is room for two. The whole array is refused rather than cut
    // to fit, and capacity keeps its value of 2.
    int32_t capacity = 2;
    EXPECT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, arrays.data, "%0n@n", &roomPointer, 1,
                                      &capacity),
              -10);
    EXPECT_EQ(room[0], 0);
    EXPECT_EQ(capacity, 2);

    Buffer text;
    // The string has 17 characters, so with its terminator it needs 18 bytes and cannot fit the 8
    // of name. The integer 5 ahead of it is valid by itself, which shows whether items are stored
    // before the whole reply has been checked.
    text.length = trpc_client_trpc_sprintf(0, 0, nullptr, &text.data, "%n%0s", 5, "longer than eight");
    int32_t result = 0;
    char name[8] = "keep";
    char* namePointer = name;
    // The bound can stand in the format, as [8] here, or come as an int argument behind the buffer
    // for [*], as in the next call. Both must refuse alike.
    EXPECT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, text.data, "%n%0s[8]", &result, &namePointer), -10);
    EXPECT_EQ(result, 0) << "a refused reply writes no item at all";
    EXPECT_STREQ(name, "keep");
    EXPECT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, text.data, "%n%0s[*]", &result, &namePointer,
                                      static_cast<int>(sizeof name)),
              -10);
    EXPECT_STREQ(name, "keep");
}

// A caller's array of record pointers: a slot that designates a record has the reply's record
// written into it, a null slot gets a record allocated for the caller, an absent element leaves
// its slot; more elements than the caller's count are refused with nothing written.
TEST(Marshalling, RecordPointersFillTheCallersRecordsOrNewOnes)
{
    // The label and the short value differ between the records, so a record stored in the wrong
    // slot would show. The middle element is null and travels as absent.
    Sample first{1, const_cast<char*>("one"), 0, nullptr, {}, nullptr};
    Sample third{3, const_cast<char*>("three"), 0, nullptr, {}, nullptr};
    Sample* sent[] = {&first, nullptr, &third};
    Buffer reply;
    const int32_t three = 3;
    reply.length = trpc_client_trpc_sprintf(0, 0, nullptr, &reply.data, "%0n%0@0*{", &three, sent, 1, 3,
                                            g_Sample_fmt, g_Sample_offsets);
    ASSERT_GT(reply.length, 0);

    Sample mine{7, nullptr, 0, nullptr, {}, nullptr};
    // One slot of each kind: slot 0 points at a local record, slot 1 is null and gets an absent
    // element, slot 2 is null and gets a present one.
    Sample* slots[] = {&mine, nullptr, nullptr};
    Sample** slotsPointer = slots;
    // Serves as the stated count and as the array's capacity. Its value before the call, 3, is the
    // limit on the elements accepted.
    int32_t count = 3;
    ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, reply.data, "%0n%0@0*{", &count, &slotsPointer,
                                      1, &count, g_Sample_fmt, g_Sample_offsets),
              0);
    EXPECT_EQ(slots[0], &mine) << "the caller's record is filled in place";
    EXPECT_EQ(mine.shortValue, 1);
    EXPECT_STREQ(mine.label, "one");
    EXPECT_EQ(slots[1], nullptr) << "an absent element leaves its slot";
    ASSERT_NE(slots[2], nullptr);
    EXPECT_EQ(slots[2]->shortValue, 3);
    EXPECT_STREQ(slots[2]->label, "three");
    // Only the label was allocated for this record, which is itself a local. The record in slot 2
    // was allocated whole, so it goes to FreeSample.
    concord_core_free(mine.label);
    FreeSample(slots[2]);

    Sample keep{9, nullptr, 0, nullptr, {}, nullptr};
    Sample* small[] = {&keep, nullptr};
    Sample** smallPointer = small;
    // The reply states 3 and holds 3 elements, against room for 2. Even the stated count must not
    // be stored, so capacity is still 2 after the refusal.
    int32_t capacity = 2;
    EXPECT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, reply.data, "%0n%0@0*{", &capacity,
                                      &smallPointer, 1, &capacity, g_Sample_fmt, g_Sample_offsets),
              -10);
    EXPECT_EQ(keep.shortValue, 9);
    EXPECT_EQ(small[1], nullptr);
    EXPECT_EQ(capacity, 2);
}

// A string into a caller's buffer whose bound is missing or not positive is refused before
// anything is written; a long enough bound given as an argument takes the string.
TEST(Marshalling, ACallersStringBufferNeedsABound)
{
    Buffer text;
    // The text is 16 characters long, so 17 is the smallest bound that takes it with its
    // terminator.
    text.length = trpc_client_trpc_sprintf(0, 0, nullptr, &text.data, "%n%0s", 5, "sixteen bytes...");
    struct Case
    {
        const char* format;
        int bound; // passed behind the buffer for "[*]"
        int32_t status;
    };
    // A missing or non-positive bound gives -1, a different status from the -10 for a string too
    // long for its bound. The first format has no [*], so the bound passed behind the buffer is
    // simply not read.
    const Case cases[] = {
        {"%n%0s", 0, -1}, {"%n%0s[*]", 0, -1}, {"%n%0s[*]", -5, -1}, {"%n%0s[*]", 17, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.bound));
        int32_t result = 0;
        char name[32] = "keep";
        char* namePointer = name;
        EXPECT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, text.data, c.format, &result, &namePointer,
                                          c.bound),
                  c.status);
        EXPECT_STREQ(name, c.status == 0 ? "sixteen bytes..." : "keep");
    }
}

TEST(Marshalling, NegativeSignedCountIsRefusedBeforeAnythingIsWritten)
{
    // A plain pointer rather than a Buffer, since the refusal must leave it null and there is
    // nothing to release.
    char* buffer = nullptr;
    EXPECT_EQ(trpc_client_trpc_sprintf(0, 0, nullptr, &buffer, "%n%0n@i", -1, "x", 1, -1),
              CONCORD_CORE_NEGATIVE_COUNT);
    EXPECT_EQ(buffer, nullptr);
    // The marshaller's own code for a negative count must reach callers as -1, also when no place
    // for a message is given.
    EXPECT_EQ(concord_client_trpc_map_return_codes(CONCORD_CORE_NEGATIVE_COUNT, nullptr, "X"), -1);
}

TEST(Marshalling, FixedArraysKeepTheirShape)
{
    const int32_t grid[2][3] = {{1, 2, 3}, {4, 5, 6}};
    const char* words[2] = {"left", nullptr};
    Buffer buffer;
    // A fixed array passes its shape in the call: grid has 2 dimensions, 2 and 3, and words has 1
    // dimension of 2.
    buffer.length = trpc_client_trpc_sprintf(0, 0, nullptr, &buffer.data, "%&n%0&0s", grid, 2, 2,
                                             3, words, 1, 2);
    ASSERT_GT(buffer.length, 0);
    int32_t copy[2][3] = {};
    char* copiedWords[2] = {};
    // The arrays are passed directly, not through a pointer, because their storage is part of the
    // destination. The string slots start null, so the decoder allocates the present string; only
    // slot 0 then has something to free.
    ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, buffer.data, "%&n%0&0s", copy, 2, 2, 3,
                                      copiedWords, 1, 2),
              0);
    EXPECT_EQ(copy[1][2], 6);
    EXPECT_STREQ(copiedWords[0], "left");
    EXPECT_EQ(copiedWords[1], nullptr);
    concord_core_free(copiedWords[0]);
}

TEST(Marshalling, CountedArraysOfFixedRowsCountRows)
{
    const char rows[2][4] = {{'a', 'b', 'c', 0}, {'d', 'e', 0, 0}};
    Buffer buffer;
    // Two dimensions, 2 rows of 4 bytes. The first is the variable count and the second is fixed,
    // so on reading only the first is passed by address.
    buffer.length = trpc_client_trpc_sprintf(0, 0, nullptr, &buffer.data, "%0n@i", rows, 2, 2, 4);
    ASSERT_GT(buffer.length, 0);

    struct Case
    {
        // Counted in rows, not bytes. Three rows or two hold the 8 bytes received and the count
        // becomes 2; one row has only 4 bytes, so the read is refused and the count stays 1.
        int32_t capacityRows;
        int32_t result;
        int32_t countAfter;
    };
    const Case cases[] = {{3, 0, 2}, {2, 0, 2}, {1, -10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacityRows);
        char copy[3][4] = {{'x', 'x', 'x', 'x'}, {'x', 'x', 'x', 'x'}, {'x', 'x', 'x', 'x'}};
        char* array = &copy[0][0];
        int32_t count = c.capacityRows;
        EXPECT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, buffer.data, "%0n@i", &array, 2, &count, 4),
                  c.result);
        EXPECT_EQ(count, c.countAfter);
        const std::string written(&copy[0][0], sizeof copy);
        // The length 12 is given because the expected bytes contain zeros, where a plain literal
        // would end. The first 8 bytes are the two rows and the last 4 belong to the third row,
        // which must keep its x's.
        EXPECT_EQ(written, c.result == 0 ? std::string("abc\0de\0\0xxxx", 12)
                                         : std::string(12, 'x'))
            << "a refused reply writes nothing";
    }
}

TEST(Marshalling, NestedSelfReferentialRecordsRoundTrip)
{
    int32_t firstValues[] = {10, 20};
    // Has null pointers and a count of 0, so the copy must show absent members as null inside a
    // nested record too.
    Sample second{-2, nullptr, 0, nullptr, {{0.5}}, nullptr};
    Sample first{7, const_cast<char*>("head"), 2, firstValues, {{1, 2, 3}, {4, 5, 6}}, &second};
    Buffer buffer;
    buffer.length = trpc_client_trpc_sprintf(0, 0, nullptr, &buffer.data, "%n%0*{", 1, &first,
                                             g_Sample_fmt, g_Sample_offsets);
    ASSERT_GT(buffer.length, 0);

    int32_t result = 0;
    Sample* copy = nullptr;
    ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, buffer.data, "%n%08*{", &result, &copy,
                                      g_Sample_fmt, g_Sample_offsets),
              0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shortValue, 7);
    EXPECT_STREQ(copy->label, "head");
    // Fatal, because values[1] may only be read if two entries arrived.
    ASSERT_EQ(copy->count, 2);
    EXPECT_EQ(copy->values[1], 20);
    EXPECT_EQ(copy->grid[1][2], 6.0);
    ASSERT_NE(copy->next, nullptr);
    EXPECT_EQ(copy->next->shortValue, -2);
    EXPECT_EQ(copy->next->label, nullptr);
    EXPECT_EQ(copy->next->values, nullptr);
    EXPECT_EQ(copy->next->next, nullptr);
    FreeSample(copy);

    // Here the record is the caller's own, so only its members are allocated. It starts zeroed,
    // and afterwards its next goes to FreeSample while label and values are freed one by one.
    Sample inPlace{};
    ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, buffer.data, "%n%0{", &result, &inPlace,
                                      g_Sample_fmt, g_Sample_offsets),
              0);
    EXPECT_STREQ(inPlace.label, "head");
    FreeSample(inPlace.next);
    concord_core_free(inPlace.label);
    concord_core_free(inPlace.values);
}

// Round-trips a nested record: it goes through the per-thread record plans and decode lists.
bool SampleRoundTrips()
{
    Sample second{-2, nullptr, 0, nullptr, {{0.5}}, nullptr};
    Sample first{7, const_cast<char*>("tail"), 0, nullptr, {{1}}, &second};
    Buffer buffer;
    buffer.length = trpc_client_trpc_sprintf(0, 0, nullptr, &buffer.data, "%0*{", &first,
                                             g_Sample_fmt, g_Sample_offsets);
    Sample* copy = nullptr;
    // The order of the conditions matters: copy and its label are looked at only after the read
    // has returned 0 and copy is known not to be null.
    const bool same = buffer.length > 0 &&
        trpc_client_trpc_sscanf(0, 0, nullptr, buffer.data, "%08*{", &copy, g_Sample_fmt,
                                g_Sample_offsets) == 0 &&
        copy != nullptr && std::strcmp(copy->label, "tail") == 0 && copy->next != nullptr &&
        copy->next->shortValue == -2;
    FreeSample(copy);
    return same;
}

// A thread_local made before the marshaller's per-thread sets ends after them; its destructor
// (as a static's at exit) still marshals, and must not use the ended sets.
TEST(Marshalling, ADestructorAfterTheThreadsOwnEndsStillMarshals)
{
    struct MarshalsAtItsEnd
    {
        std::atomic<int>* result = nullptr;
        // Runs while the thread is ending and stores 1 for a good round trip or 0 for a failed
        // one.
        ~MarshalsAtItsEnd()
        {
            if (result != nullptr)
                *result = SampleRoundTrips() ? 1 : 0;
        }
    };
    // Starts at -1, so a destructor that did not run differs from one that ran and failed. It
    // outlives the thread because join returns only after the thread's destructors are done.
    std::atomic<int> late{-1};
    std::thread([&late] {
        // Must be constructed before the first round trip on this thread. Thread-local objects are
        // destroyed in reverse order of construction, so this one ends after the sets that the
        // round trip below creates.
        thread_local MarshalsAtItsEnd atEnd;
        atEnd.result = &late;
        EXPECT_TRUE(SampleRoundTrips());
    }).join();
    EXPECT_EQ(late, 1);
}

// "%0**{" is handed the address of the caller's pointer: the record it points at travels, and a
// null address or a null pointer travels as absent.
TEST(Marshalling, ARecordThroughAPointerToItsPointerSendsTheRecord)
{
    Sample record{3, const_cast<char*>("kept"), 0, nullptr, {{0}}, nullptr};
    Sample* pointer = &record;
    Sample* nullPointer = nullptr;
    struct Case
    {
        const char* what;
        Sample** address;
        bool present;
    };
    const Case cases[] = {
        {"a record", &pointer, true},
        {"a null pointer", &nullPointer, false},
        {"a null address", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer buffer;
        buffer.length = trpc_client_trpc_sprintf(0, 0, nullptr, &buffer.data, "%0**{", c.address,
                                                 g_Sample_fmt, g_Sample_offsets);
        ASSERT_GT(buffer.length, 0);
        // Starts at a non-null address: for the absent cases the decoder must write null over it,
        // and for the present one it must replace it with a new record.
        Sample* copy = reinterpret_cast<Sample*>(&record);
        ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, buffer.data, "%08**{", &copy,
                                          g_Sample_fmt, g_Sample_offsets),
                  0);
        if (!c.present) {
            EXPECT_EQ(copy, nullptr);
            continue;
        }
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, &record);
        EXPECT_EQ(copy->shortValue, 3);
        EXPECT_STREQ(copy->label, "kept");
        FreeSample(copy);
    }
}

// A caller's array of record pointers (no '8' on the element) is written through: each record
// of the reply goes into the record its entry points to.
TEST(Marshalling, ACallersArrayOfRecordPointersIsWrittenThrough)
{
    Sample first{1, const_cast<char*>("one"), 0, nullptr, {{1}}, nullptr};
    Sample third{3, nullptr, 0, nullptr, {{3}}, nullptr};
    Sample* sent[] = {&first, nullptr, &third};
    Buffer reply;
    reply.length = trpc_client_trpc_sprintf(0, 0, nullptr, &reply.data, "%n%0n@0*{", 0, sent, 1,
                                            3, g_Sample_fmt, g_Sample_offsets);
    ASSERT_GT(reply.length, 0);

    Sample mine[3] = {};
    // The second element sent is null. The 22 shows whether an absent record clears or skips the
    // record its entry points to.
    mine[1].shortValue = 22;
    Sample* room[] = {&mine[0], &mine[1], &mine[2]};
    Sample** roomPointer = room;
    int32_t count = 3;
    int32_t result = -1;
    ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, reply.data, "%n%0n@0*{", &result, &roomPointer,
                                      1, &count, g_Sample_fmt, g_Sample_offsets),
              0);
    EXPECT_EQ(room[0], &mine[0]) << "the caller's entries stay where they were";
    EXPECT_EQ(room[2], &mine[2]);
    EXPECT_EQ(mine[0].shortValue, 1);
    EXPECT_STREQ(mine[0].label, "one");
    EXPECT_EQ(mine[1].shortValue, 22) << "an absent record leaves the caller's as it was";
    EXPECT_EQ(mine[2].shortValue, 3);
    EXPECT_EQ(mine[2].grid[0][0], 3.0);
    // The only member allocated in the three local records, since third was sent without a label
    // and none of them carries values or a next.
    concord_core_free(mine[0].label);
}

TEST(Marshalling, ConcordAttributesWithNestedListsRoundTrip)
{
    ConcordAttributes* list = nullptr;
    // Duplicating a null list must leave a null result, not an empty list.
    duplicateConcordAttributes(&list, nullptr);
    ASSERT_EQ(list, nullptr);
    ConcordAttributes outer{};
    concord_update_attribute(&outer, "color", "cyan", 1);
    concord_update_attribute(&outer, "size", nullptr, 0);
    ConcordAttributes* inner = nullptr;
    ConcordAttributes innerSource{};
    concord_update_attribute(&innerSource, "depth", "2", 0);
    // The duplicate holds its own strings and arrays, so it and innerSource are each released
    // separately below. Once stored in outer, it is freed through outer's second entry.
    duplicateConcordAttributes(&inner, &innerSource);
    outer.subAttributes[1] = inner;

    Buffer buffer;
    buffer.length = trpc_client_trpc_sprintf(0, 0, nullptr, &buffer.data, "%n%0*{", 0, &outer,
                                             g_ConcordAttributes_fmt, g_ConcordAttributes_offsets);
    ASSERT_GT(buffer.length, 0);
    int32_t result = -1;
    ConcordAttributes* copy = nullptr;
    DirtyTheSmallBlocks(); // the absent nested list must still read as null
    ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, buffer.data, "%n%08*{", &result, &copy,
                                      g_ConcordAttributes_fmt, g_ConcordAttributes_offsets),
              0);
    ASSERT_EQ(copy->count, 2);
    EXPECT_STREQ(copy->names[0], "color");
    EXPECT_STREQ(copy->values[0], "cyan");
    EXPECT_EQ(copy->flags[0], 1);
    EXPECT_EQ(copy->values[1], nullptr);
    EXPECT_EQ(copy->subAttributes[0], nullptr);
    ASSERT_NE(copy->subAttributes[1], nullptr);
    EXPECT_STREQ(copy->subAttributes[1]->values[0], "2");
    freeConcordAttributes(copy);

    // outer and innerSource are local objects, so their members are released by hand. Only the
    // duplicated nested list goes to freeConcordAttributes as a whole.
    for (int32_t i = 0; i < outer.count; ++i) {
        // Entries go before the arrays that hold them, since the loop still reads the pointers
        // from those arrays.
        concord_free(outer.names[i]);
        concord_free(outer.values[i]);
        freeConcordAttributes(outer.subAttributes[i]);
    }
    concord_free(outer.names);
    concord_free(outer.values);
    concord_free(outer.flags);
    concord_free(outer.subAttributes);
    concord_free(innerSource.names[0]);
    concord_free(innerSource.values[0]);
    concord_free(innerSource.names);
    concord_free(innerSource.values);
    concord_free(innerSource.flags);
    concord_free(innerSource.subAttributes);
}

TEST(Marshalling, CopyReadBackLivesInTheAllocationList)
{
    const int32_t inOut = 5;
    Buffer buffer;
    int32_t* outSlot = nullptr;
    buffer.length = trpc_client_trpc_sprintf(15, 0, nullptr, &buffer.data, "%O%0*n%0s%n", &outSlot,
                                             &inOut, "copy me", 3);
    ASSERT_GT(buffer.length, 0);
    void* allocations = nullptr;
    void* unusedPointer = nullptr;
    int32_t unusedInt = 0;
    int32_t* copiedInOut = nullptr;
    char* copiedText = nullptr;
    int32_t* copiedValue = nullptr;
    // %O takes two arguments here, a pointer and an integer, though it took one when writing. The
    // three conversions with an 8 each give a new block, the non-nullable %8n too.
    ASSERT_EQ(trpc_client_trpc_sscanf_with_alloc_tail(&allocations, 15, 0, nullptr, buffer.data,
                                                      "%O%08n%08s%8n", &unusedPointer, &unusedInt,
                                                      &copiedInOut, &copiedText, &copiedValue),
              0);
    EXPECT_EQ(*copiedInOut, 5);
    EXPECT_STREQ(copiedText, "copy me");
    EXPECT_EQ(*copiedValue, 3);
    // Releases the three copies at once through the list, so none of them may be freed separately
    // or used after this.
    trpc_client_trpc_sscanf_free_allocs(allocations); // the sanitizer build sees leaks here
}

TEST(Marshalling, MalformedBuffersGiveAnErrorAndWriteNothing)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> payload;
    };
    // The last four payloads start with a complete integer 7, so the fault is met only after a
    // first item has been decoded. result staying at 1234 proves that this item was held back.
    const Case cases[] = {
        {"empty", {}},
        {"truncated integer", {1, 0}},
        {"presence byte neither 0 nor 1", {7, 0, 0, 0, 2}},
        {"string longer than the buffer", {7, 0, 0, 0, 1, 0xff, 0xff, 0, 0, 'x'}},
        {"array count beyond the buffer", {7, 0, 0, 0, 1, 0xf0, 0xff, 0xff, 0x0f}},
        {"bytes left over", {7, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<char> buffer = RawBuffer(c.payload);
        int32_t result = 1234;
        char* text = nullptr;
        EXPECT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, buffer.data(), "%n%08s", &result, &text),
                  -10);
        EXPECT_EQ(result, 1234);
        EXPECT_EQ(text, nullptr);
    }
}

TEST(Marshalling, AnArraysLengthWinsOverACountReadBesideIt)
{
    // A count of 5, then an array of two numbers counted by the same variable.
    const std::vector<char> buffer =
        RawBuffer({1, 5, 0, 0, 0, 2, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0});
    int32_t count = 0;
    int32_t* values = nullptr;
    ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, buffer.data(), "%0n%0n@8n", &count, &values,
                                      1, &count),
              0);
    EXPECT_EQ(count, 2);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values[1], 20);
    concord_core_free(values);
}

TEST(Marshalling, ArraysSharingACountMustAgreeOnTheirLength)
{
    // An attribute list with one value but two names: the count would lie about one array.
    const std::vector<uint8_t> payload = {
        1,                                  // the list is present
        2, 0, 0, 0,                         // count
        0xff, 0xff, 0xff, 0xff,             // nested lists: null
        0xff, 0xff, 0xff, 0xff,             // flags: null
        1, 0, 0, 0, 1, 0, 0, 0, 'v',        // values: one
        2, 0, 0, 0, 1, 0, 0, 0, 'a', 1, 0, 0, 0, 'b', // names: two
    };
    ConcordAttributes* list = nullptr;
    EXPECT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, RawBuffer(payload).data(), "%08*{", &list,
                                      g_ConcordAttributes_fmt, g_ConcordAttributes_offsets),
              -10);
    EXPECT_EQ(list, nullptr);
}

// Two string arrays sharing one count variable, of `first` and `second` one-letter strings.
std::vector<char> TwoNameArrays(int first, int second)
{
    // Each array is a four-byte length followed by its strings, each again a four-byte length of 1
    // and one letter. TwoNameArrays(1, 2) makes 9 + 14 = 23 bytes of items.
    std::vector<uint8_t> payload;
    for (const int entries : {first, second}) {
        payload.insert(payload.end(), {static_cast<uint8_t>(entries), 0, 0, 0});
        for (int i = 0; i < entries; ++i)
            payload.insert(payload.end(), {1, 0, 0, 0, static_cast<uint8_t>('a' + i)});
    }
    return RawBuffer(payload);
}

// The decoder keeps its working lists from call to call on a thread: what a refused buffer
// left in them must not reach the next decode.
TEST(Marshalling, ARefusedBufferLeavesNothingForTheNextDecode)
{
    int32_t count = 0;
    char** first = nullptr;
    char** second = nullptr;
    // The lengths 1 and 2 disagree on the shared count, but only once the first array has been
    // decoded, so the decoder has work in progress to drop. The temporary vector lives until the
    // call returns.
    EXPECT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, TwoNameArrays(1, 2).data(), "%0n@08s%0n@08s",
                                      &first, 1, &count, &second, 1, &count),
              -10);
    EXPECT_EQ(first, nullptr);
    ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, TwoNameArrays(2, 2).data(), "%0n@08s%0n@08s",
                                      &first, 1, &count, &second, 1, &count),
              0);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(first[1], "b");
    EXPECT_STREQ(second[1], "b");
    for (char** names : {first, second}) {
        for (int32_t i = 0; i < count; ++i)
            concord_core_free(names[i]);
        concord_core_free(names);
    }
}

// A chain of `depth` nested Sample records, well formed.
std::vector<char> SampleChain(int depth)
{
    // The outer record's presence, then each "next" but the last one present.
    std::vector<uint8_t> payload(static_cast<std::size_t>(depth), 1);
    // The innermost record's next is absent and ends the chain. For depth 20 that makes 20 ones
    // and a zero, followed by 20 times 62 bytes of remaining fields.
    payload.push_back(0);
    // These fields come innermost record first, as each record's own fields follow its next. All
    // levels hold the same bytes, so the order does not show.
    for (int level = 0; level < depth; ++level) {
        payload.insert(payload.end(), 6 * sizeof(double), 0);    // grid
        payload.insert(payload.end(), {0xff, 0xff, 0xff, 0xff}); // values: null
        payload.insert(payload.end(), 4, 0);                      // count
        payload.insert(payload.end(), {0xff, 0xff, 0xff, 0xff}); // label: null
        payload.insert(payload.end(), 2, 0);                      // shortValue
    }
    return RawBuffer(payload);
}

TEST(Marshalling, NestingDeeperThanTheLimitIsRefused)
{
    Sample* copy = nullptr;
    ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, SampleChain(20).data(), "%08*{", &copy,
                                      g_Sample_fmt, g_Sample_offsets),
              0);
    FreeSample(copy);
    copy = nullptr;
    // Both chains are well formed and differ only in depth, so the refusal at 40 can come only
    // from the nesting limit, which lies somewhere from 20 up to 39.
    EXPECT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, SampleChain(40).data(), "%08*{", &copy,
                                      g_Sample_fmt, g_Sample_offsets),
              -10);
    EXPECT_EQ(copy, nullptr);
}

struct Pair
{
    int32_t first;
    int32_t second;
};

// Tables of a Pair that name its second field first, for changing in place.
struct PairTables
{
    char format[5] = "%n%n";
    // The size, then one offset for each %n in format. The two arrays must change together, as
    // NameTheFirstAlone does.
    ConcordOffset offsets[3] = {sizeof(Pair), offsetof(Pair, second), offsetof(Pair, first)};

    // The same tables, now naming the first field alone.
    void NameTheFirstAlone()
    {
        std::strcpy(format, "%n");
        offsets[1] = offsetof(Pair, first);
    }
};

// The marshaller keeps what it read of a record's tables: tables changed in place must be read
// again, not marshalled by their old layout.
TEST(Marshalling, RecordTablesChangedInPlaceAreReadAgain)
{
    PairTables tables;
    const Pair pair{7, 9};
    Buffer both;
    both.length = trpc_client_trpc_sprintf(0, 0, nullptr, &both.data, "%{", &pair, tables.format,
                                           tables.offsets);
    EXPECT_EQ(both.length, 4 + 8);

    tables.NameTheFirstAlone();
    Buffer one;
    one.length = trpc_client_trpc_sprintf(0, 0, nullptr, &one.data, "%{", &pair, tables.format,
                                          tables.offsets);
    ASSERT_EQ(one.length, 4 + 4);
    int32_t value = 0;
    // Skips the four bytes ahead of the items. The old layout would have put second, the 9, in
    // this place.
    std::memcpy(&value, one.data + 4, 4);
    EXPECT_EQ(value, 7);
}

// The same when reading: a plan made for the tables in one call is checked against them in
// the next.
TEST(Marshalling, RecordTablesChangedInPlaceAreReadAgainWhenDecoding)
{
    PairTables tables;
    Pair pair{0, 0};
    // The second field comes first on the wire.
    EXPECT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, RawBuffer({9, 0, 0, 0, 7, 0, 0, 0}).data(),
                                      "%{", &pair, tables.format, tables.offsets),
              0);
    EXPECT_EQ(pair.first, 7);
    EXPECT_EQ(pair.second, 9);

    tables.NameTheFirstAlone();
    pair = Pair{0, 0};
    // Four bytes of items satisfy the new single %n, whereas a plan kept from the first call would
    // look for eight and store the 5 in second.
    ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, RawBuffer({5, 0, 0, 0}).data(), "%{", &pair,
                                      tables.format, tables.offsets),
              0);
    EXPECT_EQ(pair.first, 5);
    EXPECT_EQ(pair.second, 0);
}

// Tables a thread marshalled once may be gone by its next call (a caller's stack, an unloaded
// library): a call reads only the tables it names. Here the first tables' page is unmapped.
TEST(Marshalling, TablesOfEarlierCallsAreNotReadAgain)
{
    const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* page = mmap(nullptr, pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    // Built in a page of its own so that the tables can be unmapped alone. PairTables has a
    // trivial destructor, so the page may go without destroying it, and gone must not be used
    // after that.
    const auto* gone = new (page) PairTables;
    const Pair pair{7, 9};
    Buffer both;
    both.length = trpc_client_trpc_sprintf(0, 0, nullptr, &both.data, "%{", &pair, gone->format,
                                           gone->offsets);
    EXPECT_EQ(both.length, 4 + 8);
    // From here on, a read of the first tables would fault instead of quietly finding old bytes.
    // The write and the read that follow each have to manage with the new tables alone.
    ASSERT_EQ(munmap(page, pageSize), 0);

    PairTables tables;
    tables.NameTheFirstAlone();
    Buffer one;
    one.length = trpc_client_trpc_sprintf(0, 0, nullptr, &one.data, "%{", &pair, tables.format,
                                          tables.offsets);
    EXPECT_EQ(one.length, 4 + 4);
    Pair read{0, 0};
    EXPECT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, RawBuffer({5, 0, 0, 0}).data(), "%{", &read,
                                      tables.format, tables.offsets),
              0);
    EXPECT_EQ(read.first, 5);
}

} // namespace
