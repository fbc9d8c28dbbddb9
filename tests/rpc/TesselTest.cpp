// cquarn's copier-integration client (TESSEL) against the simulated print server: the component
// query with its fallback to the older operation (versions, names, in-process and bridged
// calls, refused outputs), the record arrays of the logs, job lists and counters, the calls that
// drive the copier, the enumerations and the versions.
#include "C10Connection.h"
#include "TraceLog.h"
#include "cquarn.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

// Found by name over the process: the test executable exports it.
// NEW_BRIDGE_TESSEL_old_getComponents and trpc_actual_TESSEL_new_getComponents stay missing.
extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_TESSEL_getComponents(ConcordServerHandle*, int32_t* c1, int32_t* c2, int32_t* c3,
                                int32_t* c4, int32_t* c5, int32_t* c6, int32_t* c7, int32_t* c8,
                                ConcordNBTicket*)
{
    // 70 differs from both the simulator's components and the 99 that outputs start with, so it
    // identifies the bridge as the writer.
    for (int32_t* component : {c1, c2, c3, c4, c5, c6, c7, c8})
        *component = 70;
    return 5;
}

namespace {

using Components = std::array<int32_t, 8>;
using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// Three of the last four are not 0, so an answer by the older query, which fills the first four
// and leaves zeros after them, can be told from the newer one's.
constexpr Components Installed = {3, 1, 2, 4, 1, 1, 0, 1};

// The flag decides which query the simulated copier knows. The components are the same either way,
// so differences in the output come from the query used.
printsim::Scenario Copier(bool offersNewerQuery)
{
    printsim::Scenario scenario;
    scenario.tessel.offersNewerQuery = offersNewerQuery;
    scenario.tessel.components = Installed;
    return scenario;
}

// Keeps a simulator and a connection to it together for one test. The connection is declared after
// the simulator because it needs the port, and so it is also destroyed first.
class Tessel
{
public:
    explicit Tessel(printsim::Scenario scenario) : sim(std::move(scenario)) {}

    // TESSEL_getComponents into outputs that start at 99.
    ConcordResult GetComponents()
    {
        // Refilled on each call, so that an output left alone (99) can be told from one set to 0
        // and from an earlier call's answer.
        components.fill(99);
        auto& c = components;
        return TESSEL_getComponents(Handle(), &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6],
                                    &c[7], nullptr);
    }

    ConcordServerHandle* Handle() { return connection.handle; }
    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }
    // Returns a copy taken at this moment; later calls to the copier don't show in it.
    printsim::TesselScenario State()
    {
        return sim.State().With([](printsim::ServerData& data) { return data.scenario.tessel; });
    }

    printsim::PrintSim sim;
    C10Connection connection{sim.Port()};
    Components components{};
};

TEST(TesselComponents, AServerWithTheNewerQueryFillsAllEight)
{
    Tessel copier(Copier(true));
    ASSERT_EQ(copier.connection.result, 0);
    EXPECT_EQ(copier.GetComponents(), 0);
    EXPECT_EQ(copier.components, Installed);
    EXPECT_EQ(copier.Calls("TESSEL_new_getComponents"), 1);
    // The client's public function has the same name as the older query on the wire. A count of 0
    // here therefore means that no fallback was sent, not that the function wasn't called.
    EXPECT_EQ(copier.Calls("TESSEL_getComponents"), 0) << "the older query's wire name";
    EXPECT_STREQ(copier.Handle()->lastCall, "TESSEL_new_getComponents");
}

// The older query travels as "TESSEL_getComponents" at 1.6 and is known to the client, its
// last call and its traces as TESSEL_old_getComponents.
TEST(TesselComponents, AServerWithoutItIsAskedTheOlderQueryAtItsOwnVersion)
{
    Tessel copier(Copier(false));
    EXPECT_EQ(copier.GetComponents(), 0);
    // The older query has four outputs, so the fallback supplies the remaining four as 0 and none
    // of them keeps its 99.
    EXPECT_EQ(copier.components, (Components{3, 1, 2, 4, 0, 0, 0, 0}));
    // A single pair of major 1 and minor 6 shows that the older query went out once, under its own
    // version.
    EXPECT_EQ(copier.State().olderQueryVersions, (Pairs{{1, 6}}));
    EXPECT_STREQ(copier.Handle()->lastCall, "TESSEL_old_getComponents");

    TraceLog trace;
    cshx* extension = concord_get_cshx(copier.Handle());
    // Makes the next call fail its check of the handle's extension, which yields the -12 and the
    // trace line compared below. It has to go back to 0 afterwards, or further calls on this
    // handle would be refused too.
    extension->copyInputs = 2;
    int32_t c[4] = {};
    // Called directly, without the newer query before it, so that the traced name can come only
    // from this function.
    EXPECT_EQ(trpc_physical_TESSEL_old_getComponents(copier.Handle(), &c[0], &c[1], &c[2], &c[3],
                                                     nullptr), -12);
    extension->copyInputs = 0;
    EXPECT_EQ(trace.Text(),
              "ERROR: uninitialized field in cshx, when calling TESSEL_old_getComponents\n");
    // Still the one call from the fallback at the top: the refused call ended in the client.
    EXPECT_EQ(copier.Calls("TESSEL_getComponents"), 1);
}

TEST(TesselComponents, OtherFailuresOfTheNewerQueryLeaveEveryOutputZero)
{
    Tessel copier(Copier(true));
    // None of these is the -100 that means the server lacks the query, so no older query may
    // follow.
    for (const ConcordResult status : {-9, -15, -99}) {
        SCOPED_TRACE(status);
        copier.sim.SetSwitch("TESSEL_new_getComponents", status);
        EXPECT_EQ(copier.GetComponents(), status);
        // The outputs began at 99, so the zeros were written by the failing call. A caller that
        // overlooks the status reads 0 and not old contents.
        EXPECT_EQ(copier.components, Components{});
    }
    EXPECT_EQ(copier.Calls("TESSEL_getComponents"), 0);
}

TEST(TesselComponents, ANullOutputIsRefusedBeforeAnythingIsWrittenOrSent)
{
    Tessel copier(Copier(true));
    // Leaves out each of the eight outputs in turn. The other seven point at 99s, which would show
    // a write made before the check had reached the missing one.
    for (std::size_t missing = 0; missing < 8; ++missing) {
        SCOPED_TRACE(missing);
        Components c;
        c.fill(99);
        std::array<int32_t*, 8> out{};
        for (std::size_t i = 0; i < 8; ++i)
            out[i] = i == missing ? nullptr : &c[i];
        EXPECT_EQ(TESSEL_getComponents(copier.Handle(), out[0], out[1], out[2], out[3], out[4],
                                       out[5], out[6], out[7], nullptr), -1);
        // The blocking form is checked by itself, since callers can reach it without going through
        // TESSEL_getComponents.
        EXPECT_EQ(trpc_blocking_TESSEL_getComponents(copier.Handle(), out[0], out[1], out[2],
                                                     out[3], out[4], out[5], out[6], out[7],
                                                     nullptr), -1);
        Components untouched;
        untouched.fill(99);
        EXPECT_EQ(c, untouched);
    }
    EXPECT_EQ(copier.Calls("TESSEL_new_getComponents"), 0);
    EXPECT_EQ(copier.Calls("TESSEL_getComponents"), 0);
}

// In-process the newer query finds no function of its own (-100); the older one has no
// in-process form and goes to the server.
TEST(TesselComponents, InProcessTheOlderQueryStillGoesToTheServer)
{
    Tessel copier(Copier(true));
    // Switches the handle to in-process calls. It is set back before the counts are read, so that
    // later use of the handle goes to the server as usual.
    copier.Handle()->lpc = 1;
    EXPECT_EQ(copier.GetComponents(), 0);
    copier.Handle()->lpc = 0;
    // The server does offer the newer query, yet the last four are 0: the answer came by the older
    // one, as the counts below confirm.
    EXPECT_EQ(copier.components, (Components{3, 1, 2, 4, 0, 0, 0, 0}));
    EXPECT_EQ(copier.Calls("TESSEL_new_getComponents"), 0);
    EXPECT_EQ(copier.Calls("TESSEL_getComponents"), 1);
}

TEST(TesselComponents, BridgedTheBridgeFunctionsTakeTheCalls)
{
    Tessel copier(Copier(false));
    // Both fields are needed for a bridge function to be found; further down the test clears only
    // the second to show the difference.
    copier.Handle()->bridge = 1;
    copier.Handle()->bridgeLookup = 1;
    // 5 is the exported bridge function's own result and reaches the caller unchanged.
    EXPECT_EQ(copier.GetComponents(), 5);
    Components bridged;
    bridged.fill(70);
    EXPECT_EQ(copier.components, bridged);
    int32_t c[4] = {};
    // No function of that name is exported, so the lookup fails with -100 although the bridge
    // function for the combined query exists.
    EXPECT_EQ(trpc_physical_TESSEL_old_getComponents(copier.Handle(), &c[0], &c[1], &c[2], &c[3],
                                                     nullptr), -100)
        << "looked up as NEW_BRIDGE_TESSEL_old_getComponents";
    // The handle stays bridged but may no longer look functions up, so even the one that is
    // exported isn't found.
    copier.Handle()->bridgeLookup = 0;
    EXPECT_EQ(copier.GetComponents(), -100) << "no bridge function found, and no fallback";
    Components untouched;
    untouched.fill(99);
    // Unlike a failure reported by the server, which sets the outputs to 0, a bridge function that
    // isn't found leaves them as they were.
    EXPECT_EQ(copier.components, untouched);
    // Put back before the connection is torn down, so that its last calls don't go to the bridge.
    copier.Handle()->bridge = 0;
    EXPECT_EQ(copier.Calls("TESSEL_new_getComponents"), 0);
    EXPECT_EQ(copier.Calls("TESSEL_getComponents"), 0);
}

// ---- Record arrays -----------------------------------------------------------------------

const std::vector<printsim::TesselRow> Rows = {{10, "a"}, {40, "b"}, {70, "c"}};

// Lets a null string be compared as text; building a std::string from a null pointer would be
// undefined behaviour.
std::string TextOrNull(const char* text) { return text != nullptr ? text : "<null>"; }

// The expected values are computed from the row and the field's number, so no table of them is
// kept here. A field decoded in another's place is then compared with the value for the wrong
// number.
void ExpectRow(const TesselStorageLogEntry& e, const printsim::TesselRow& row)
{
    auto n = [&](int32_t field) { return printsim::TesselRowNumber(row, field); };
    auto t = [&](int32_t field) { return printsim::TesselRowText(row, field); };
    EXPECT_EQ(e.field1, n(1));
    EXPECT_EQ(TextOrNull(e.field2), t(2));
    EXPECT_EQ(TextOrNull(e.field3), t(3));
    // Comparing the neighbours as one list shows all five in a failure message, which makes a
    // shift by one field easy to see.
    EXPECT_EQ((std::vector<int32_t>{e.field4, e.field5, e.field6, e.field7, e.field8}),
              (std::vector<int32_t>{n(4), n(5), n(6), n(7), n(8)}));
    EXPECT_EQ(e.field9, n(9));
    EXPECT_EQ(e.field10, n(10));
    EXPECT_EQ((std::vector<std::string>{TextOrNull(e.field11), TextOrNull(e.field12), TextOrNull(e.field13), TextOrNull(e.field14)}),
              (std::vector<std::string>{t(11), t(12), t(13), t(14)}));
    EXPECT_EQ(e.field15, n(15));
}

// Overloaded on the record type, so the tests call both by one name. The layout differs from the
// storage log's: here fields 2 to 4 and 14 are text, and 11 to 13 are numbers.
void ExpectRow(const TesselPrintLogEntry& e, const printsim::TesselRow& row)
{
    auto n = [&](int32_t field) { return printsim::TesselRowNumber(row, field); };
    auto t = [&](int32_t field) { return printsim::TesselRowText(row, field); };
    EXPECT_EQ(e.field1, n(1));
    EXPECT_EQ((std::vector<std::string>{TextOrNull(e.field2), TextOrNull(e.field3), TextOrNull(e.field4)}),
              (std::vector<std::string>{t(2), t(3), t(4)}));
    EXPECT_EQ((std::vector<int32_t>{e.field5, e.field6, e.field7, e.field8, e.field9}),
              (std::vector<int32_t>{n(5), n(6), n(7), n(8), n(9)}));
    EXPECT_EQ(e.field10, n(10));
    EXPECT_EQ(e.field11, n(11));
    EXPECT_EQ(e.field12, n(12));
    EXPECT_EQ(e.field13, n(13));
    EXPECT_EQ(TextOrNull(e.field14), t(14));
}

// The records lie in one block, so each record's strings are released one by one and the block
// once at the end. Releasing a single record would hand the runtime a pointer it never gave out.
template <typename Entry> void ReleaseEntries(Entry* entries, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        // Has to be decided at compile time: the print log's fields 11 to 13 are numbers, so the
        // storage log's list of strings would not compile for that type. A new text field in
        // either record must be added to its branch, or it leaks.
        if constexpr (std::is_same_v<Entry, TesselStorageLogEntry>) {
            for (char* text : {entries[i].field2, entries[i].field3, entries[i].field11,
                               entries[i].field12, entries[i].field13, entries[i].field14})
                concord_core_free(text);
        } else {
            for (char* text : {entries[i].field2, entries[i].field3, entries[i].field4,
                               entries[i].field14})
                concord_core_free(text);
        }
    }
    concord_core_free(entries);
}

TEST(TesselLists, LogsAndJobListsArriveAsContiguousRecords)
{
    printsim::Scenario scenario;
    scenario.tessel.storageLog = Rows;
    // The lists get different contents: three rows, one row, and none for the private jobs, which
    // are left unset. A call that fetched the wrong list would then show in the count or the
    // fields.
    scenario.tessel.printLog = {Rows[2]};
    scenario.tessel.activeJobs = Rows;
    Tessel copier(std::move(scenario));

    TesselStorageLogEntry* stored = nullptr;
    int32_t count = -1;
    ASSERT_EQ(TESSEL_getStorageLog(copier.Handle(), &stored, &count, "today", nullptr), 0);
    ASSERT_EQ(count, 3);
    for (int32_t i = 0; i < count; ++i)
        ExpectRow(stored[i], Rows[static_cast<std::size_t>(i)]);
    ReleaseEntries(stored, count);
    // The argument is stored by the simulator with each list call. The loop below passes null and
    // expects nullopt, so this "today" has to be replaced and not kept.
    EXPECT_EQ(copier.State().lastListArgument, std::optional<std::string>("today"));

    using ListCall = ConcordResult (*)(ConcordServerHandle*, TesselPrintLogEntry**, int32_t*,
                                       const char*, ConcordNBTicket*);
    struct Case
    {
        const char* name;
        ListCall call;
        std::vector<printsim::TesselRow> rows;
    };
    // The three calls share a signature and a record type, so one loop checks them all; the
    // storage log has a record of its own and is checked above.
    const Case cases[] = {
        {"print log", TESSEL_getPrintLog, {Rows[2]}},
        {"active jobs", TESSEL_getActiveJobList, Rows},
        {"private jobs", TESSEL_getPrivateJobList, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TesselPrintLogEntry* entries = nullptr;
        // Set back to -1 for each case, so that the private jobs' 0 has to be written by the call
        // and can't be left over.
        count = -1;
        ASSERT_EQ(c.call(copier.Handle(), &entries, &count, nullptr, nullptr), 0);
        ASSERT_EQ(count, static_cast<int32_t>(c.rows.size()));
        for (int32_t i = 0; i < count; ++i)
            ExpectRow(entries[i], c.rows[static_cast<std::size_t>(i)]);
        ReleaseEntries(entries, count);
        EXPECT_EQ(copier.State().lastListArgument, std::nullopt);
    }
}

TEST(TesselLists, CountersFillTheCallersRecordAndAPointerArray)
{
    printsim::Scenario scenario;
    // The seven values and the eight input counters are all different numbers, so two outputs in
    // exchanged places would be noticed.
    scenario.tessel.printingCounters = {Rows[0], Rows[1]};
    scenario.tessel.counterValues = {1, 2, 3, 4, 5, 6, 7};
    scenario.tessel.inputCounters = {11, 12, 13, 14, 15, 16, 17, 18};
    Tessel copier(std::move(scenario));

    // A list of pointers, unlike the contiguous records of the logs: each counter record is a
    // block of its own.
    TesselPrintingCounters** counters = nullptr;
    int32_t count = -1;
    std::array<int32_t, 7> v{};
    TesselInputCounters input{};
    ASSERT_EQ(TESSEL_getCounters(copier.Handle(), &counters, &count, &v[0], &v[1], &v[2], &v[3],
                                 &v[4], &v[5], &v[6], &input, nullptr), 0);
    EXPECT_EQ(v, (std::array<int32_t, 7>{1, 2, 3, 4, 5, 6, 7}));
    // Samples the first two and the last two of the eight fields; a shift anywhere between them
    // would move the last ones.
    EXPECT_EQ((std::vector<int32_t>{input.field1, input.field2, input.field7, input.field8}),
              (std::vector<int32_t>{11, 12, 17, 18}));
    ASSERT_EQ(count, 2);
    for (int32_t i = 0; i < count; ++i) {
        const printsim::TesselRow& row = Rows[static_cast<std::size_t>(i)];
        TesselPrintingCounters* record = counters[i];
        EXPECT_EQ(TextOrNull(record->field1), printsim::TesselRowText(row, 1));
        EXPECT_EQ(TextOrNull(record->field2), printsim::TesselRowText(row, 2));
        EXPECT_EQ(record->field3, printsim::TesselRowNumber(row, 3));
        EXPECT_EQ(record->field5, printsim::TesselRowNumber(row, 5));
        // The strings are released before the record that holds their pointers, and the array of
        // pointers after the loop, once nothing needs it.
        concord_core_free(record->field1);
        concord_core_free(record->field2);
        concord_core_free(record);
    }
    concord_core_free(counters);
}

// ---- Driving the copier ------------------------------------------------------------------

TEST(TesselDrivers, ArgumentsArriveInTheirOrderAndEmptyRequestsCarryNoItem)
{
    printsim::Scenario scenario;
    // The missing name is in the middle, so a client that skipped it would move "bypass" into the
    // second output.
    scenario.tessel.paperSources = {std::string("tray 1"), std::nullopt, std::string("bypass")};
    scenario.tessel.dateFormat = 2;
    scenario.tessel.copierInfoFirst = {1, -2, 3};
    Tessel copier(std::move(scenario));
    ConcordServerHandle* const handle = copier.Handle();

    EXPECT_EQ(TESSEL_updateLCD(handle, nullptr), 0);
    EXPECT_EQ(TESSEL_eAddrUpdate(handle, nullptr), 0);
    // The fourth argument is null between two others, and the simulator records it as <null>, so
    // it keeps its place and isn't dropped.
    EXPECT_EQ(TESSEL_printJob(handle, 7, "owner", 3, nullptr, "e", "f", nullptr), 0);
    // The structure's text field isn't const although the call takes it as input. The cast is
    // sound only while nobody writes to the literal.
    TesselDeptCodeStruct dept{1, 2, 3, 4, const_cast<char*>("sales")};
    EXPECT_EQ(TESSEL_DeptDataUpdate(handle, 8, &dept, nullptr), 0);
    // Without a structure the request carries no item: the simulator records "16 <null>" where the
    // call before it recorded four numbers and a text.
    EXPECT_EQ(TESSEL_DeptDataUpdate(handle, 16, nullptr, nullptr), 0);
    EXPECT_EQ(TESSEL_deleteJob(handle, 12, nullptr), 0);
    EXPECT_EQ(TESSEL_Function(handle, 3, nullptr), 0);
    EXPECT_EQ(TESSEL_printCounters(handle, -4, nullptr), 0);
    EXPECT_EQ(TESSEL_resetATTR(handle, true, nullptr), 0);
    int8_t* first = nullptr;
    int8_t* second = nullptr;
    int32_t firstCount = -1;
    int32_t secondCount = -1;
    // -300 is negative and needs more than one byte, so a lost sign or a narrowed argument would
    // change the recorded text. The second array is never given contents, so its count has to come
    // back as 0.
    EXPECT_EQ(TESSEL_CopierInfo(handle, -300, &first, &second, &firstCount, &secondCount, nullptr), 0);
    ASSERT_EQ(firstCount, 3);
    // The -2 checks that the bytes are taken as signed; as an unsigned byte it would read 254.
    EXPECT_EQ((std::vector<int8_t>(first, first + 3)), (std::vector<int8_t>{1, -2, 3}));
    EXPECT_EQ(secondCount, 0);
    concord_core_free(first);
    concord_core_free(second);

    // Comparing the whole list checks the order of the calls and that none was sent twice, as well
    // as the arguments. The flag of resetATTR, true in the call, is recorded as 1.
    EXPECT_EQ(copier.State().driverCalls,
              (std::vector<std::string>{"TESSEL_updateLCD", "TESSEL_eAddrUpdate",
                                        "TESSEL_printJob 7 owner 3 <null> e f",
                                        "TESSEL_DeptDataUpdate 8 1 2 3 4 sales",
                                        "TESSEL_DeptDataUpdate 16 <null>", "TESSEL_deleteJob 12",
                                        "TESSEL_Function 3", "TESSEL_printCounters -4",
                                        "TESSEL_resetATTR 1", "TESSEL_CopierInfo -300"}));

    char* sources[3] = {};
    EXPECT_EQ(TESSEL_getPaperSources(handle, &sources[0], &sources[1], &sources[2], nullptr), 0);
    EXPECT_EQ(TextOrNull(sources[0]), "tray 1");
    EXPECT_EQ(sources[1], nullptr);
    EXPECT_EQ(TextOrNull(sources[2]), "bypass");
    // The second entry is null here, and it is released like the others.
    for (char* source : sources)
        concord_core_free(source);
    int32_t format = -1;
    EXPECT_EQ(TESSEL_getDateFormat(handle, &format, nullptr), 0);
    EXPECT_EQ(format, 2);
}

// ---- Enumerations and versions -----------------------------------------------------------

TEST(TesselTypes, NamesAndDescriptionsCoverOnlyTheirValues)
{
    using Lookup = const char* (*)(int32_t);
    struct Case
    {
        Lookup lookup;
        int32_t value;
        const char* text;
    };
    // The access type's values are not consecutive: 1 and 16 have names, while 3, which lies
    // between them, gives null. A lookup must therefore match single values and not test a range.
    // The other rows take values at or just past the ends, such as 3 and 4 for the finisher.
    const Case cases[] = {
        {trpc_enum_TesselDeptCodeAccessType_get_name, 1, "TESSEL_DEPTCODE_REGISTER"},
        {trpc_enum_TesselDeptCodeAccessType_get_name, 16, "TESSEL_OTHER_COUNTER_CLEAR"},
        {trpc_enum_TesselDeptCodeAccessType_get_name, 3, nullptr},
        {trpc_enum_TesselDeptCodeAccessType_get_name, 0, nullptr},
        {trpc_enum_TesselMachineType_get_name, 0, "TESSEL_MACHINE_TANDEM_LCF"},
        {trpc_enum_TesselFinisherType_get_description, 3, "<no description for TESSEL_FT_SADDLE>"},
        {trpc_enum_TesselFinisherType_get_name, 4, nullptr},
        {trpc_enum_TesselFinisherType_get_description, 4, nullptr},
        {trpc_enum_TesselPedestalType_get_name, 3, "TESSEL_PEDESTAL_LCF"},
        {trpc_enum_TesselHolePunchType_get_name, 4, "TESSEL_PUNCH_4_HOLES_S"},
        {trpc_enum_TesselDateFormat_get_name, 2, "TESSEL_MDY"},
        {trpc_enum_TesselADFType_get_description, 1, "<no description for TESSEL_ADF_ADF>"},
        {trpc_enum_TesselInserterType_get_name, 1, "TESSEL_INSERTER_INSTALLED"},
        {trpc_enum_TesselOptionLCFType_get_name, 0, "TESSEL_OPTION_LCF_NONE"},
        {trpc_enum_TesselThistleType_get_name, 1, "TESSEL_THISTLE_INSTALLED"},
        {trpc_enum_TesselFuncCode_get_name, 3, "TESSEL_CLEARSCAN"},
        {trpc_enum_TesselFuncCode_get_name, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const char* text = c.lookup(c.value);
        // Null gets its own check because a value without a name must give a null pointer, not an
        // empty or placeholder text. A named value without a description does give a text, as the
        // saddle finisher shows.
        if (c.text == nullptr)
            EXPECT_EQ(text, nullptr);
        else
            EXPECT_STREQ(text, c.text);
    }
}

TEST(TesselTypes, TheClientsVersionNeedsNoServerAndTheServersIsAsked)
{
    int32_t major = -1;
    int32_t minor = -1;
    TESSEL_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(std::make_pair(major, minor), std::make_pair(3, 0));

    // The default scenario is enough, since the version query depends on none of the copier's
    // settings made in the other tests.
    Tessel copier{printsim::Scenario{}};
    // Both queries expect 3 and 0, so without this reset the client's answer from above could pass
    // for the server's. Neither function's result is looked at, which leaves the outputs as the
    // evidence.
    major = minor = -1;
    TESSEL_query_api_version(copier.Handle(), &major, &minor, nullptr);
    EXPECT_EQ(std::make_pair(major, minor), std::make_pair(3, 0));
}

} // namespace
