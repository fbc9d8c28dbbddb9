// The manager interface's marshalling self-tests against the simulated print server: every shape
// goes out, comes back one step on (or as asked for) and is compared field by field through
// its dump; counts are judged before anything is sent, and a reply longer than the caller's
// room is refused without a write.
#include "QuarnmDiagnostics.h"
#include "printsim/quarnm/SelfTestSamples.h"
#include "support/ResultCodes.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using printsim::quarnm::Dump;
using printsim::quarnm::DumpArray;
using printsim::quarnm::QuarnmSample;
using printsim::quarnm::QuarnmShape;
using printsim::quarnm::ReleaseContents;
using printsim::quarnm::SizeSample;

// Adds nothing to its base; it gives these tests a suite name of their own. The tests take handle,
// Received, Calls and SetAnswerCount as they come, without declaring them here.
class QuarnmSelfTests : public QuarnmDiagnostics
{
};

// The arrays a reply wrote into the caller's records are the caller's to release.
void ReleaseAll(QuarnmStruct* records, int32_t count)
{
    // Releases what hangs from each record and leaves the array itself alone, so the same helper
    // serves arrays on the stack and lists from the heap; for the latter the caller still has to
    // free the block afterwards. A count of 0 or less releases nothing.
    for (int32_t i = 0; i < count; ++i)
        ReleaseContents(records[i]);
}

// The same for size records. The count is 32 bits wide, so a 64-bit count has to be checked
// against a known value before it is handed on.
void ReleaseAll(SizeStruct* records, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        ReleaseContents(records[i]);
}

// The expected reply is built, not written out: the server answers a record of seed 5 with one
// that dumps like a sample of seed 6, so one string comparison covers the whole record.
TEST_F(QuarnmSelfTests, ARecordTravelsBothWaysWithEveryField)
{
    QuarnmSample sent(5, 1);
    // Taken before the call, because the reply is written into the same record and the values sent
    // are gone afterwards.
    const std::string before = Dump(&sent.Record());
    // Makes sure the dump reaches into the nested record; otherwise the comparisons below could
    // match without having looked at it.
    EXPECT_NE(before.find("nested {"), std::string::npos);
    ASSERT_EQ(QUARNM_s_io(handle, &sent.Record(), nullptr), 0);
    EXPECT_EQ(Received("QUARNM_s_io"), before) << "every field arrived";
    QuarnmSample stepped(6, 1);
    EXPECT_EQ(Dump(&sent.Record()), Dump(&stepped.Record())) << "and came back one step on";
    // The arrays that came with the reply now hang from the sample's record and are released here.
    // The stepped sample was never handed to a call, so it holds nothing from a reply.
    ReleaseContents(sent.Record());

    SizeSample sizes(5, 1);
    const std::string sizesBefore = Dump(&sizes.Record());
    ASSERT_EQ(QUARNM_sizestruct_io(handle, &sizes.Record(), nullptr), 0);
    EXPECT_EQ(Received("QUARNM_sizestruct_io"), sizesBefore);
    SizeSample sizesStepped(6, 1);
    EXPECT_EQ(Dump(&sizes.Record()), Dump(&sizesStepped.Record()));
    ReleaseContents(sizes.Record());

    // NULL is a valid argument here, not a bad one: the call succeeds and the server's dump of
    // what it received reads "null".
    EXPECT_EQ(QUARNM_s_io(handle, nullptr, nullptr), 0) << "an absent record is sent as absent";
    EXPECT_EQ(Received("QUARNM_s_io"), "null");
}

TEST_F(QuarnmSelfTests, ArraysOfRecordsTravelBothWays)
{
    QuarnmSample records(5, 3);
    // The count goes both ways: the entries sent on the way out, the entries received on the way
    // back. It is still 3 when the pointer call below reuses it.
    int32_t count = 3;
    ASSERT_EQ(QUARNM_as_io(handle, records.Records(), &count, nullptr), 0);
    EXPECT_EQ(count, 3);
    QuarnmSample stepped(6, 3);
    EXPECT_EQ(DumpArray(records.Records(), 3), DumpArray(stepped.Records(), 3));
    ReleaseAll(records.Records(), 3);

    // Entry 1 of the pointers is NULL: it travels as absent and the caller's stays NULL.
    QuarnmSample pointed(5, 3);
    // Dumped before the call for the same reason as a single record. The search that follows
    // proves that the middle entry really is absent in the text being compared.
    const std::string sentPointers = DumpArray(pointed.Pointers(), 3);
    EXPECT_NE(sentPointers.find(", null, "), std::string::npos);
    ASSERT_EQ(QUARNM_aps_io(handle, pointed.Pointers(), &count, nullptr), 0);
    EXPECT_EQ(Received("QUARNM_aps_io"), sentPointers);
    EXPECT_EQ(DumpArray(pointed.Pointers(), 3), DumpArray(stepped.Pointers(), 3));
    EXPECT_EQ(pointed.Pointers()[0], &pointed.Records()[0]) << "written through, not replaced";
    // Records 0 and 2 were reached through their pointers and now hold arrays from the reply.
    // Record 1 had no pointer leading to it, so the reply put nothing there to release.
    ReleaseContents(pointed.Records()[0]);
    ReleaseContents(pointed.Records()[2]);

    SizeSample sizes(5, 2);
    // Set again, since the variable still holds 3 from the calls above while this sample has just
    // two records.
    count = 2;
    ASSERT_EQ(QUARNM_asizestruct32_io(handle, sizes.Records(), &count, nullptr), 0);
    SizeSample sizesStepped(6, 2);
    EXPECT_EQ(DumpArray(sizes.Records(), 2), DumpArray(sizesStepped.Records(), 2));
    ReleaseAll(sizes.Records(), 2);
}

// Operations that only send: the server got every value; the caller's data is never written.
TEST_F(QuarnmSelfTests, DataSentOnlyArrivesWhole)
{
    QuarnmSample records(7, 2);
    ASSERT_EQ(QUARNM_as_i(handle, records.Records(), 2, nullptr), 0);
    // The dump is taken after the call, which is sound just because the call leaves the records
    // alone. A write to them would make the two texts differ, so this line checks arrival and
    // non-interference at once.
    EXPECT_EQ(Received("QUARNM_as_i"), "count 2 " + DumpArray(records.Records(), 2));
    QuarnmSample pointed(7, 3);
    ASSERT_EQ(QUARNM_aps_i(handle, pointed.Pointers(), 3, nullptr), 0);
    EXPECT_EQ(Received("QUARNM_aps_i"), "count 3 " + DumpArray(pointed.Pointers(), 3));
    SizeSample sizes(7, 2);
    ASSERT_EQ(QUARNM_asizestruct8_i(handle, sizes.Records(), 2, nullptr), 0);
    EXPECT_EQ(Received("QUARNM_asizestruct8_i"), "count 2 " + DumpArray(sizes.Records(), 2));
    // The gap in the middle shows that a NULL string keeps its place: it arrives as null between
    // its neighbours and still counts towards the 3.
    const char* strings[] = {"one", nullptr, "three"};
    ASSERT_EQ(QUARNM_asu_i(handle, strings, 3, nullptr), 0);
    EXPECT_EQ(Received("QUARNM_asu_i"), "count 3 strings one null three");

    // The operation name serves as the trace label and as the key for looking up what the server
    // received, so it must match the function the lambda calls.
    struct Case
    {
        const char* operation;
        std::function<ConcordResult(const int32_t*)> call;
    };
    // The array holds int32_t values in all four calls, so one set of values and one expected text
    // do for every row.
    const Case cases[] = {
        {"QUARNM_ai8_io", [&](const int32_t* v) { return QUARNM_ai8_io(handle, v, 3, nullptr); }},
        {"QUARNM_ai16_io", [&](const int32_t* v) { return QUARNM_ai16_io(handle, v, 3, nullptr); }},
        {"QUARNM_ai32_io", [&](const int32_t* v) { return QUARNM_ai32_io(handle, v, 3, nullptr); }},
        {"QUARNM_ai64_io", [&](const int32_t* v) { return QUARNM_ai64_io(handle, v, 3, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // A negative number, zero and the largest int32_t, so that a lost sign or a cut-off high
        // byte would show in the received text.
        const int32_t values[] = {-4, 0, 2147483647};
        ASSERT_EQ(c.call(values), 0);
        EXPECT_EQ(Received(c.operation), "count 3 values [3](-4, 0, 2147483647)");
        EXPECT_EQ(values[0], -4);
        EXPECT_EQ(values[2], 2147483647) << "the caller's array is never written";
    }
}

// Records asked for fill the caller's storage: the room goes out as the count.
TEST_F(QuarnmSelfTests, DataAskedForFillsTheCallersStorage)
{
    QuarnmSample expected(1, 3); // the scenario's seed
    // Starts zeroed, so whatever matches the expected dump was put there by the reply.
    QuarnmStruct room[3] = {};
    int32_t count = 3;
    ASSERT_EQ(QUARNM_as_o(handle, room, &count, nullptr), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(DumpArray(room, 3), DumpArray(expected.Records(), 3));
    ReleaseAll(room, 3);

    QuarnmStruct mine[3] = {};
    QuarnmStruct* pointers[] = {&mine[0], &mine[1], &mine[2]};
    ASSERT_EQ(QUARNM_aps_o(handle, pointers, &count, nullptr), 0);
    EXPECT_EQ(pointers[1], &mine[1]) << "an absent record leaves the caller's entry";
    // The dump of pointers itself would show mine[1], an untouched record, where the expected
    // sample has NULL. This copy puts NULL in that place so the two texts can be compared.
    QuarnmStruct* written[] = {&mine[0], nullptr, &mine[2]};
    EXPECT_EQ(DumpArray(written, 3), DumpArray(expected.Pointers(), 3));
    ReleaseContents(mine[0]);
    ReleaseContents(mine[2]);

    float floats[16] = {};
    // The room is 3 although the array has 16 places. floats[2] is the last entry that may be
    // written, and floats[3] staying 0 shows that the reply stopped there.
    uint32_t floatCount = 3;
    ASSERT_EQ(QUARNM_afu_o(handle, floats, &floatCount, nullptr), 0);
    EXPECT_EQ(floatCount, 3u);
    EXPECT_EQ(floats[2], 3.5f);
    EXPECT_EQ(floats[3], 0.0f);
    floatCount = 0xFFFFFFFFu; // unsigned: any room is sent
    // The array must hold what the server may answer, not the room claimed: the reply brings 16
    // entries and floats has exactly 16. A longer reply would still fit the claimed room and run
    // past the array.
    ASSERT_EQ(QUARNM_afu_o(handle, floats, &floatCount, nullptr), 0);
    EXPECT_EQ(Received("QUARNM_afu_o"), "room 4294967295");
    EXPECT_EQ(floatCount, 16u);

    SizeSample expectedSizes(1, 2);
    SizeStruct sizes[2] = {};
    // This operation keeps its count in 16 bits, so it needs a variable of that type; the int32_t
    // count above cannot be passed by address.
    int16_t sizeCount = 2;
    ASSERT_EQ(QUARNM_asizestruct16_o(handle, sizes, &sizeCount, nullptr), 0);
    EXPECT_EQ(sizeCount, 2);
    EXPECT_EQ(DumpArray(sizes, 2), DumpArray(expectedSizes.Records(), 2));
    ReleaseAll(sizes, 2);
}

// The room a request names never sizes the server's answer: a room of 2^31-1 records is
// answered with the server's most, 16, and the server lives on.
TEST_F(QuarnmSelfTests, AHugeRoomIsAnsweredWithTheServersMostEntries)
{
    // Sizes every array in this test. It has to be at least the server's limit, because the room
    // claimed below no longer protects the storage.
    constexpr int32_t MostEntries = 16;
    QuarnmSample expected(1, MostEntries);
    QuarnmStruct records[MostEntries] = {};
    int32_t count = INT32_MAX;
    ASSERT_EQ(QUARNM_as_o(handle, records, &count, nullptr), 0);
    // Fatal on purpose of the lines that follow: they use count as the length of a 16-entry array,
    // and a count left at INT32_MAX would send them far past its end.
    ASSERT_EQ(count, MostEntries);
    EXPECT_EQ(DumpArray(records, count), DumpArray(expected.Records(), MostEntries));
    ReleaseAll(records, count);

    QuarnmStruct pointed[MostEntries] = {};
    QuarnmStruct* pointers[MostEntries] = {};
    // Entries are written through the caller's pointers, so each one needs a record behind it
    // before the call.
    for (int32_t i = 0; i < MostEntries; ++i)
        pointers[i] = &pointed[i];
    count = INT32_MAX;
    ASSERT_EQ(QUARNM_aps_o(handle, pointers, &count, nullptr), 0);
    ASSERT_EQ(count, MostEntries);
    // Goes over all 16 records, including any whose entry came back absent. Those are still zeroed
    // from their initialiser, so there is nothing in them to release.
    ReleaseAll(pointed, count);

    SizeStruct sizes[MostEntries] = {};
    // 32767, the largest room a 16-bit count can name.
    int16_t sizeCount = INT16_MAX;
    ASSERT_EQ(QUARNM_asizestruct16_o(handle, sizes, &sizeCount, nullptr), 0);
    ASSERT_EQ(sizeCount, MostEntries);
    ReleaseAll(sizes, sizeCount);
}

// What an _om reply allocates belongs to the caller; no count is judged, none refused.
TEST_F(QuarnmSelfTests, AllocatedRepliesBelongToTheCaller)
{
    QuarnmSample expected(1, 3);
    QuarnmStruct* record = nullptr;
    ASSERT_EQ(QUARNM_s_om(handle, &record, nullptr), 0);
    EXPECT_EQ(Dump(record), Dump(&expected.Record()));
    // One call does for a single record. A list, as below, takes two steps: first the contents of
    // every entry, then the block that holds them.
    printsim::quarnm::Release(record);

    QuarnmStruct* list = nullptr;
    // A value no reply gives, so a call that returned 0 without setting the count would fail the
    // assertion below.
    int32_t count = -1;
    ASSERT_EQ(QUARNM_as_om(handle, &list, &count, nullptr), 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(DumpArray(list, count), DumpArray(expected.Records(), 3));
    ReleaseAll(list, count);
    // Must come after ReleaseAll, which still reads the entries in this block to find their
    // arrays.
    std::free(list);

    QuarnmStruct** pointers = nullptr;
    count = -1;
    ASSERT_EQ(QUARNM_aps_om(handle, &pointers, &count, nullptr), 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(DumpArray(pointers, count), DumpArray(expected.Pointers(), 3));
    // Each record was allocated separately and is released through its pointer; then the pointer
    // array goes. Entry 1 is NULL, as in the expected sample, and is passed to Release like the
    // others.
    for (int32_t i = 0; i < count; ++i)
        printsim::quarnm::Release(pointers[i]);
    std::free(pointers);

    SizeSample expectedSizes(1, 3);
    SizeStruct* size = nullptr;
    ASSERT_EQ(QUARNM_sizestruct_om(handle, &size, nullptr), 0);
    EXPECT_EQ(Dump(size), Dump(&expectedSizes.Record()));
    // A single size record is handled as a list of one: contents first, then the record's own
    // block.
    ReleaseAll(size, 1);
    std::free(size);
    SizeStruct* sizes = nullptr;
    int64_t sizeCount = -1;
    ASSERT_EQ(QUARNM_asizestruct64_om(handle, &sizes, &sizeCount, nullptr), 0);
    ASSERT_EQ(sizeCount, 3);
    EXPECT_EQ(DumpArray(sizes, sizeCount), DumpArray(expectedSizes.Records(), 3));
    // The literal stands in for sizeCount, which is 64 bits wide and was just asserted to be 3.
    ReleaseAll(sizes, 3);
    std::free(sizes);
}

// These operations take no count: the caller must pass arrays of the full size, here 2 by 3 and
// 10. Every element checked comes back one higher.
TEST_F(QuarnmSelfTests, FixedArraysTravelWhole)
{
    int32_t grid[2][3] = {{1, 2, 3}, {4, 5, 6}};
    // The rows lie one after another in memory, so a pointer to the first element covers all six.
    // They arrive row by row, 1 2 3 and then 4 5 6.
    ASSERT_EQ(QUARNM_aai_io(handle, &grid[0][0], nullptr), 0);
    EXPECT_EQ(Received("QUARNM_aai_io"), "values 1 2 3 4 5 6");
    EXPECT_EQ(grid[1][2], 7);
    EXPECT_EQ(grid[0][0], 2);
    int32_t ten[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_EQ(QUARNM_ai_io(handle, ten, nullptr), 0);
    EXPECT_EQ(ten[9], 10);
    // The initialiser sets floats[0] and leaves the rest 0. With floats[9] set as well, both ends
    // are checked: 0.5 becomes 1.5 and -1.5 becomes -0.5, values a float holds exactly, so plain
    // equality is enough.
    float floats[10] = {0.5f};
    floats[9] = -1.5f;
    ASSERT_EQ(QUARNM_af_io(handle, floats, nullptr), 0);
    EXPECT_EQ(floats[0], 1.5f);
    EXPECT_EQ(floats[9], -0.5f);
}

// A negative count in its own width is not sent; 0 is; a value negative only in a narrower
// width is sent.
TEST_F(QuarnmSelfTests, CountsAreJudgedInTheirOwnWidthBeforeSending)
{
    QuarnmSample records(3, 1);
    SizeSample sizes(3, 1);
    // Long enough for the rows that really send 200 entries; the rows with a negative count never
    // get as far as reading it.
    std::vector<int32_t> values(200, 9);
    struct Case
    {
        const char* operation;
        std::function<ConcordResult()> call;
        ConcordResult result;
        bool isSent;
    };
    // The number 200 shows the rule about widths. Cut down to 8 bits it is 200 - 256 = -56, which
    // the 8-bit call refuses; in 16 or 64 bits it stays 200 and is sent.
    const Case cases[] = {
        {"QUARNM_as_i", [&] { return QUARNM_as_i(handle, records.Records(), -1, nullptr); }, BadParam, false},
        {"QUARNM_as_i", [&] { return QUARNM_as_i(handle, records.Records(), 0, nullptr); }, 0, true},
        {"QUARNM_aps_i", [&] { return QUARNM_aps_i(handle, records.Pointers(), -1, nullptr); }, BadParam, false},
        {"QUARNM_asizestruct8_i", [&] { return QUARNM_asizestruct8_i(handle, sizes.Records(), -1, nullptr); }, BadParam, false},
        {"QUARNM_ai8_io", [&] { return QUARNM_ai8_io(handle, values.data(), static_cast<int8_t>(-56), nullptr); }, BadParam, false},
        {"QUARNM_ai16_io", [&] { return QUARNM_ai16_io(handle, values.data(), -1, nullptr); }, BadParam, false},
        {"QUARNM_ai16_io", [&] { return QUARNM_ai16_io(handle, values.data(), 200, nullptr); }, 0, true},
        {"QUARNM_ai32_io", [&] { return QUARNM_ai32_io(handle, values.data(), -1, nullptr); }, BadParam, false},
        {"QUARNM_ai64_io", [&] { return QUARNM_ai64_io(handle, values.data(), -1, nullptr); }, BadParam, false},
        {"QUARNM_ai64_io", [&] { return QUARNM_ai64_io(handle, values.data(), 200, nullptr); }, 0, true},
        {"QUARNM_ai64_io", [&] { return QUARNM_ai64_io(handle, values.data(), 0, nullptr); }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Several operations appear in more than one row, so the calls are compared as a
        // difference; the total would include earlier rows.
        const int32_t before = Calls(c.operation);
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(Calls(c.operation) - before, c.isSent ? 1 : 0);
    }
    // Refused calls never reach the server, so this is the row with count 0. The order of the
    // QUARNM_ai64_io rows matters for the next line: the row with 0 comes after the one with 200,
    // and its text is the one looked up.
    EXPECT_EQ(Received("QUARNM_as_i"), "count 0 [0]()") << "an empty array was sent";
    EXPECT_EQ(Received("QUARNM_ai64_io"), "count 0 values [0]()");
}

// The count pointers of the _o and _io calls are read before anything is sent: NULL is refused
// and a negative room is not sent; either way the caller's count and storage stay.
TEST_F(QuarnmSelfTests, CountPointersAreReadBeforeSending)
{
    QuarnmSample records(3, 2);
    SizeSample sizes(3, 2);
    float floats[2] = {};
    struct Case
    {
        const char* operation;
        std::function<ConcordResult(int32_t*)> call; // given the count pointer
    };
    // Only the operations with a 32-bit signed count fit this table. The unsigned and the 16-bit
    // one are checked after the loop.
    const Case cases[] = {
        {"QUARNM_as_o", [&](int32_t* n) { return QUARNM_as_o(handle, records.Records(), n, nullptr); }},
        {"QUARNM_as_io", [&](int32_t* n) { return QUARNM_as_io(handle, records.Records(), n, nullptr); }},
        {"QUARNM_aps_o", [&](int32_t* n) { return QUARNM_aps_o(handle, records.Pointers(), n, nullptr); }},
        {"QUARNM_aps_io", [&](int32_t* n) { return QUARNM_aps_io(handle, records.Pointers(), n, nullptr); }},
        {"QUARNM_asizestruct32_io", [&](int32_t* n) { return QUARNM_asizestruct32_io(handle, sizes.Records(), n, nullptr); }},
    };
    const std::string recordsBefore = DumpArray(records.Records(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(c.call(nullptr), BadParam);
        int32_t negative = -1;
        EXPECT_EQ(c.call(&negative), BadParam);
        EXPECT_EQ(negative, -1);
        // Covers both refusals above. The total can be compared with 0 directly because each
        // operation has one row.
        EXPECT_EQ(Calls(c.operation), 0);
    }
    // One comparison at the end is enough: a write by any of the calls above would still be
    // visible in the records.
    EXPECT_EQ(DumpArray(records.Records(), 2), recordsBefore);
    // An unsigned count has no negative value to refuse, so NULL is the one bad pointer to try
    // here.
    EXPECT_EQ(QUARNM_afu_o(handle, floats, nullptr, nullptr), BadParam);
    EXPECT_EQ(QUARNM_asizestruct16_o(handle, sizes.Records(), nullptr, nullptr), BadParam);
    int16_t negative16 = -1;
    EXPECT_EQ(QUARNM_asizestruct16_o(handle, sizes.Records(), &negative16, nullptr), BadParam);
    EXPECT_EQ(negative16, -1);
    EXPECT_EQ(Calls("QUARNM_afu_o") + Calls("QUARNM_asizestruct16_o"), 0);
}

// A reply of more entries than the room the caller sent is refused: nothing is written and the
// count stays as sent.
TEST_F(QuarnmSelfTests, RepliesLongerThanTheRoomAreRefused)
{
    // Makes the server answer with 3 entries whatever room is named. Every case below offers room
    // for 2, so each reply is one entry too long.
    SetAnswerCount(3);
    QuarnmSample records(3, 2);
    SizeSample sizes(3, 2);
    // Known values in place of zeros, so that a partial write before the refusal would show.
    float floats[2] = {7.0f, 7.0f};
    struct Case
    {
        const char* operation;
        std::function<ConcordResult(int32_t*)> call;
    };
    const Case cases[] = {
        {"QUARNM_as_o", [&](int32_t* n) { return QUARNM_as_o(handle, records.Records(), n, nullptr); }},
        {"QUARNM_as_io", [&](int32_t* n) { return QUARNM_as_io(handle, records.Records(), n, nullptr); }},
        {"QUARNM_aps_o", [&](int32_t* n) { return QUARNM_aps_o(handle, records.Pointers(), n, nullptr); }},
        {"QUARNM_aps_io", [&](int32_t* n) { return QUARNM_aps_io(handle, records.Pointers(), n, nullptr); }},
        {"QUARNM_asizestruct32_io", [&](int32_t* n) { return QUARNM_asizestruct32_io(handle, sizes.Records(), n, nullptr); }},
        {"QUARNM_asizestruct16_o", [&](int32_t* n) {
             // The table passes an int32_t pointer, so the room is copied into the type this
             // operation takes and copied back afterwards. The loop can then check that the call
             // left it at 2.
             int16_t room = static_cast<int16_t>(*n);
             const ConcordResult result = QUARNM_asizestruct16_o(handle, sizes.Records(), &room, nullptr);
             *n = room;
             return result;
         }},
        {"QUARNM_afu_o", [&](int32_t* n) {
             // The same detour for the unsigned count.
             uint32_t room = static_cast<uint32_t>(*n);
             const ConcordResult result = QUARNM_afu_o(handle, floats, &room, nullptr);
             *n = static_cast<int32_t>(room);
             return result;
         }},
    };
    const std::string recordsBefore = DumpArray(records.Records(), 2);
    const std::string sizesBefore = DumpArray(sizes.Records(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        int32_t room = 2;
        // Unlike a bad count, this is noticed only when the reply is in: the request went out,
        // hence the one call counted below.
        EXPECT_EQ(c.call(&room), ProtocolError);
        EXPECT_EQ(room, 2);
        EXPECT_EQ(Calls(c.operation), 1);
    }
    // Nothing needs releasing in this test, since a refused reply leaves no arrays in the caller's
    // records. The dumps confirm it for all rows together.
    EXPECT_EQ(DumpArray(records.Records(), 2), recordsBefore);
    EXPECT_EQ(DumpArray(sizes.Records(), 2), sizesBefore);
    EXPECT_EQ(floats[1], 7.0f);
}

// A chain of five records, each with lists of a hundred entries.
TEST_F(QuarnmSelfTests, LargeRecordsRoundTrip)
{
    // Both samples must be built with the same shape, or their dumps would differ in length
    // whatever the call did. Seed 2 goes out and seed 3 is expected back.
    QuarnmShape shape;
    shape.listCount = 100;
    shape.depth = 5;
    QuarnmSample sent(2, 1, shape);
    ASSERT_EQ(QUARNM_s_io(handle, &sent.Record(), nullptr), 0);
    QuarnmSample stepped(3, 1, shape);
    EXPECT_EQ(Dump(&sent.Record()), Dump(&stepped.Record()));
    ReleaseContents(sent.Record());
}

} // namespace
