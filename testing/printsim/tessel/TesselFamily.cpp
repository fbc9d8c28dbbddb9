// The copier-integration family: cquarn's TESSEL interface. The newer component query answers
// the scenario's eight components (-100 while TesselScenario::offersNewerQuery is false); the
// older query arrives under the name "TESSEL_getComponents", keeps the version pair it came
// with and answers the first four. The logs, job lists and counters answer the scenario's rows
// (TesselRowNumber, TesselRowText); the driving calls are kept in order. A request that does
// not read as its format is refused with -10 as the call's status (also a request where the
// operation takes none).
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"

#include "cquarn.h"
#include "cquarn_fingerprints.h"

#include <deque>
#include <string>
#include <vector>

namespace printsim {

namespace {

// Handlers return these codes without calling Reply, so a refused call carries no results; after a
// reply they return 0.
constexpr int32_t ProtocolError = -10;
constexpr int32_t NotAvailable = -100;

// The texts of one reply's records, kept until the reply is written.
class RowTexts
{
public:
    // Returns a pointer into a string kept here. A deque is needed because a growing vector would
    // move its strings, and the characters of a short string can lie inside the string object
    // itself. The pointers end with this object, so it has to live until Reply has returned.
    char* Of(const TesselRow& row, int32_t field)
    {
        m_texts.push_back(TesselRowText(row, field));
        return m_texts.back().data();
    }

private:
    std::deque<std::string> m_texts;
};

// The cast cuts the number to the field's width: number 300 and field 4 make 304, which an int8_t
// field keeps as 48. Expected values in a test must be cut the same way.
template <typename T> T Number(const TesselRow& row, int32_t field)
{
    return static_cast<T>(TesselRowNumber(row, field));
}

// Each field passes its own number to the row functions, so every field of a record gets a value
// that tells it apart: with the text "a", field2 is "a/2" and field3 is "a/3". A swapped or
// shifted field therefore shows up in the client's record.
TesselStorageLogEntry StorageEntry(const TesselRow& row, RowTexts& texts)
{
    TesselStorageLogEntry entry{};
    entry.field1 = Number<int16_t>(row, 1);
    entry.field2 = texts.Of(row, 2);
    entry.field3 = texts.Of(row, 3);
    entry.field4 = Number<int8_t>(row, 4);
    entry.field5 = Number<int8_t>(row, 5);
    entry.field6 = Number<int8_t>(row, 6);
    entry.field7 = Number<int8_t>(row, 7);
    entry.field8 = Number<int8_t>(row, 8);
    entry.field9 = Number<int16_t>(row, 9);
    entry.field10 = Number<int16_t>(row, 10);
    entry.field11 = texts.Of(row, 11);
    entry.field12 = texts.Of(row, 12);
    entry.field13 = texts.Of(row, 13);
    entry.field14 = texts.Of(row, 14);
    entry.field15 = Number<int8_t>(row, 15);
    return entry;
}

// Serves the print log and both job lists, whose records share one type. The entry only borrows
// its strings from texts.
TesselPrintLogEntry PrintEntry(const TesselRow& row, RowTexts& texts)
{
    TesselPrintLogEntry entry{};
    entry.field1 = Number<int16_t>(row, 1);
    entry.field2 = texts.Of(row, 2);
    entry.field3 = texts.Of(row, 3);
    entry.field4 = texts.Of(row, 4);
    entry.field5 = Number<int8_t>(row, 5);
    entry.field6 = Number<int8_t>(row, 6);
    entry.field7 = Number<int8_t>(row, 7);
    entry.field8 = Number<int8_t>(row, 8);
    entry.field9 = Number<int8_t>(row, 9);
    entry.field10 = Number<int16_t>(row, 10);
    entry.field11 = Number<int16_t>(row, 11);
    entry.field12 = Number<int8_t>(row, 12);
    entry.field13 = Number<int8_t>(row, 13);
    entry.field14 = texts.Of(row, 14);
    return entry;
}

TesselPrintingCounters CounterEntry(const TesselRow& row, RowTexts& texts)
{
    return TesselPrintingCounters{texts.Of(row, 1), texts.Of(row, 2), Number<int32_t>(row, 3),
                                  Number<int32_t>(row, 4), Number<int32_t>(row, 5)};
}

// Marks a null string visibly, since building a std::string from null is not allowed. An empty
// string stays empty.
std::string Shown(const char* text) { return text != nullptr ? text : "<null>"; }

// Appends under the state's lock. Handlers call it once their arguments have been read and before
// they reply, so a refused request leaves no line and a client that has its answer can find the
// call already listed.
void KeepDriverCall(ServerState& state, std::string call)
{
    state.With([&](ServerData& data) { data.scenario.tessel.driverCalls.push_back(std::move(call)); });
}

void ServeComponents(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("TESSEL_new_getComponents", [&state](loopback::ServerCall& call) {
        // Takes a copy under the lock, so that the reply is built without holding it and a test
        // changing the scenario meanwhile cannot alter it halfway.
        const auto scenario = state.With([](ServerData& data) { return data.scenario.tessel; });
        if (!scenario.offersNewerQuery)
            return NotAvailable;
        const auto& c = scenario.components;
        // The status 0 goes first and the components follow from last to first: {1, 2, 3, 4, 5, 6,
        // 7, 8} is sent as 0, 8, 7, 6, 5, 4, 3, 2, 1. The pointers lead into the local copy, which
        // lives until the handler returns.
        call.Reply("%n%0n%0n%0n%0n%0n%0n%0n%0n", 0, &c[7], &c[6], &c[5], &c[4], &c[3], &c[2],
                   &c[1], &c[0]);
        return 0;
    });
    registry.Serve("TESSEL_getComponents", [&state](loopback::ServerCall& call) {
        const auto components = state.With([&](ServerData& data) {
            // The version pair is recorded in the same locked step that reads the components, once
            // for each arrival, so repeated queries add repeated pairs.
            data.scenario.tessel.olderQueryVersions.emplace_back(call.major, call.minor);
            return data.scenario.tessel.components;
        });
        const auto& c = components;
        // Same reversed order as the newer query, but starting from c[3]; the last four components
        // are not sent.
        call.Reply("%n%0n%0n%0n%0n", 0, &c[3], &c[2], &c[1], &c[0]);
        return 0;
    });
}

using RowList = std::vector<TesselRow> TesselScenario::*;

// Registers one list operation. The member pointer picks the scenario's rows, make turns a row
// into a record, and format with offsets describes that record for the reply. The handler keeps
// the pointers themselves, so the name tables passed in must last as long as the registration.
template <typename Entry>
void ServeRowList(ServiceRegistry& registry, const char* operation, RowList rows,
                  Entry (*make)(const TesselRow&, RowTexts&), const char* format,
                  const ConcordOffset* offsets)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, rows, make, format, offsets](loopback::ServerCall& call) {
        char* text = nullptr;
        // Only the string is taken from the request; the four null arguments belong to the two %O
        // items. A nonzero result means the request did not match the format.
        if (call.Read("%08s%O%O", &text, nullptr, nullptr, nullptr, nullptr) != 0)
            return ProtocolError;
        // Stores the argument and copies the rows in one locked step. A null string resets
        // lastListArgument to empty, so text from an earlier query does not linger.
        const auto kept = state.With([&](ServerData& data) {
            data.scenario.tessel.lastListArgument =
                text != nullptr ? std::optional<std::string>(text) : std::nullopt;
            return data.scenario.tessel.*rows;
        });
        // The entries hold pointers into these texts, so both must stay alive until Reply is done.
        RowTexts texts;
        std::vector<Entry> entries;
        for (const TesselRow& row : kept)
            entries.push_back(make(row, texts));
        const auto count = static_cast<int32_t>(entries.size());
        // The count is given twice, by address as a result of its own and by value as the length
        // of the array. With no rows both are 0 and the reply still succeeds.
        call.Reply("%n%0n%0n@8{", 0, &count, entries.data(), 1, count, format, offsets);
        return 0;
    });
}

// The last three operations differ only in the row list they read.
void ServeLogs(ServiceRegistry& registry)
{
    ServeRowList(registry, "TESSEL_getStorageLog", &TesselScenario::storageLog, StorageEntry,
                 g_TesselStorageLogEntry_fmt, g_TesselStorageLogEntry_offsets);
    ServeRowList(registry, "TESSEL_getPrintLog", &TesselScenario::printLog, PrintEntry,
                 g_TesselPrintLogEntry_fmt, g_TesselPrintLogEntry_offsets);
    ServeRowList(registry, "TESSEL_getActiveJobList", &TesselScenario::activeJobs, PrintEntry,
                 g_TesselPrintLogEntry_fmt, g_TesselPrintLogEntry_offsets);
    ServeRowList(registry, "TESSEL_getPrivateJobList", &TesselScenario::privateJobs, PrintEntry,
                 g_TesselPrintLogEntry_fmt, g_TesselPrintLogEntry_offsets);
}

void ServeCounters(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("TESSEL_getCounters", [&state](loopback::ServerCall& call) {
        // The operation takes no arguments, so any request body is refused before the state is
        // read.
        if (call.HasRequest())
            return ProtocolError;
        const auto scenario = state.With([](ServerData& data) { return data.scenario.tessel; });
        RowTexts texts;
        std::vector<TesselPrintingCounters> records;
        for (const TesselRow& row : scenario.printingCounters)
            records.push_back(CounterEntry(row, texts));
        // Collected in a second pass, after records has reached its final size; taking addresses
        // while it still grows would leave pointers to moved elements.
        std::vector<TesselPrintingCounters*> pointers;
        for (TesselPrintingCounters& record : records)
            pointers.push_back(&record);
        const auto count = static_cast<int32_t>(pointers.size());
        const auto& in = scenario.inputCounters;
        // The input counters go into their record in the scenario's order, whereas the seven
        // counter values below are passed from v[6] down to v[0].
        TesselInputCounters input{in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7]};
        const auto& v = scenario.counterValues;
        // The reply holds the status, the input record, seven numbers, the count and then the
        // counter records, which are passed as an array of pointers rather than as one block like
        // the logs.
        call.Reply("%n%0{%0n%0n%0n%0n%0n%0n%0n%0n%0n@08**{", 0, &input, g_TesselInputCounters_fmt,
                   g_TesselInputCounters_offsets, &v[6], &v[5], &v[4], &v[3], &v[2], &v[1], &v[0],
                   &count, pointers.data(), 1, count, g_TesselPrintingCounters_fmt,
                   g_TesselPrintingCounters_offsets);
        return 0;
    });
}

void ServeCopierData(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("TESSEL_getPaperSources", [&state](loopback::ServerCall& call) {
        const auto sources = state.With([](ServerData& data) { return data.scenario.tessel.paperSources; });
        // Takes the source by reference so that the returned characters belong to the local copy
        // of the sources, which outlives the reply. An absent source is sent as null.
        auto text = [](const std::optional<std::string>& source) {
            return source ? source->c_str() : nullptr;
        };
        // The sources are sent last to first, so sources[0] is the final string.
        call.Reply("%n%08s%08s%08s", 0, text(sources[2]), text(sources[1]), text(sources[0]));
        return 0;
    });
    registry.Serve("TESSEL_getDateFormat", [&state](loopback::ServerCall& call) {
        const int32_t format = state.With([](ServerData& data) { return data.scenario.tessel.dateFormat; });
        call.Reply("%n%0n", 0, &format);
        return 0;
    });
    registry.Serve("TESSEL_CopierInfo", [&state](loopback::ServerCall& call) {
        int16_t selector = 0;
        // Just the int16 at the end is read; the eight nulls belong to the four %O items before
        // it.
        if (call.Read("%O%O%O%O%r", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, &selector) != 0)
            return ProtocolError;
        KeepDriverCall(state, "TESSEL_CopierInfo " + std::to_string(selector));
        const auto scenario = state.With([](ServerData& data) { return data.scenario.tessel; });
        const auto firstCount = static_cast<int32_t>(scenario.copierInfoFirst.size());
        const auto secondCount = static_cast<int32_t>(scenario.copierInfoSecond.size());
        // The second list comes before the first, in the counts as in the data: with three values
        // in the first and two in the second, the reply carries 2, 3, then the two values, then
        // the three.
        call.Reply("%n%0n%0n%0n@8i%0n@8i", 0, &secondCount, &firstCount,
                   scenario.copierInfoSecond.data(), 1, secondCount,
                   scenario.copierInfoFirst.data(), 1, firstCount);
        return 0;
    });
}

// The driving calls that carry one int32.
void ServeNumberDrivers(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    // The handlers capture the name pointer by value. It points to a string literal, so it remains
    // valid after the loop ends; capturing the loop variable by reference would not.
    for (const char* operation : {"TESSEL_printCounters", "TESSEL_deleteJob", "TESSEL_Function"}) {
        registry.Serve(operation, [&state, operation](loopback::ServerCall& call) {
            int32_t value = 0;
            if (call.Read("%n", &value) != 0)
                return ProtocolError;
            KeepDriverCall(state, std::string(operation) + " " + std::to_string(value));
            call.Reply("%n", 0);
            return 0;
        });
    }
    registry.Serve("TESSEL_resetATTR", [&state](loopback::ServerCall& call) {
        bool flag = false;
        if (call.Read("%b", &flag) != 0)
            return ProtocolError;
        // The flag is kept as a digit, so true gives "TESSEL_resetATTR 1".
        KeepDriverCall(state, std::string("TESSEL_resetATTR ") + (flag ? "1" : "0"));
        call.Reply("%n", 0);
        return 0;
    });
    for (const char* operation : {"TESSEL_updateLCD", "TESSEL_eAddrUpdate"}) {
        registry.Serve(operation, [&state, operation](loopback::ServerCall& call) {
            if (call.HasRequest())
                return ProtocolError;
            // Without arguments the kept line is the bare name, with no trailing space.
            KeepDriverCall(state, operation);
            call.Reply("%n", 0);
            return 0;
        });
    }
}

void ServeRecordDrivers(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("TESSEL_printJob", [&state](loopback::ServerCall& call) {
        // The variables are named after their place in the kept line, which is the reverse of the
        // order in which the request delivers them.
        char* sixth = nullptr;
        char* fifth = nullptr;
        char* fourth = nullptr;
        int32_t third = 0;
        char* second = nullptr;
        int32_t first = 0;
        if (call.Read("%08s%08s%08s%n%08s%n", &sixth, &fifth, &fourth, &third, &second, &first) != 0)
            return ProtocolError;
        // Written from first to sixth: 1, "a", 2, null, "b", "c" gives "TESSEL_printJob 1 a 2
        // <null> b c".
        KeepDriverCall(state, "TESSEL_printJob " + std::to_string(first) + " " + Shown(second) +
                                  " " + std::to_string(third) + " " + Shown(fourth) + " " +
                                  Shown(fifth) + " " + Shown(sixth));
        call.Reply("%n", 0);
        return 0;
    });
    registry.Serve("TESSEL_DeptDataUpdate", [&state](loopback::ServerCall& call) {
        TesselDeptCodeStruct* data = nullptr;
        int32_t accessType = 0;
        // The record arrives ahead of the number, but the kept line starts with the number. The
        // record may be null.
        if (call.Read("%08*{%n", &data, g_TesselDeptCodeStruct_fmt, g_TesselDeptCodeStruct_offsets,
                      &accessType) != 0)
            return ProtocolError;
        std::string text = "TESSEL_DeptDataUpdate " + std::to_string(accessType);
        // A null record is kept as one "<null>" in place of its five fields: access type 2 gives
        // "TESSEL_DeptDataUpdate 2 <null>".
        if (data == nullptr)
            text += " <null>";
        else
            text += " " + std::to_string(data->field1) + " " + std::to_string(data->field2) + " " +
                    std::to_string(data->field3) + " " + std::to_string(data->field4) + " " +
                    Shown(data->field5);
        KeepDriverCall(state, text);
        call.Reply("%n", 0);
        return 0;
    });
}

} // namespace

// The handlers set up here hold a reference to the registry's state, which must therefore outlive
// them.
void RegisterTesselFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cquarn_fingerprints);
    ServeComponents(registry);
    ServeLogs(registry);
    ServeCounters(registry);
    ServeCopierData(registry);
    ServeNumberDrivers(registry);
    ServeRecordDrivers(registry);
    ServeVersionQuery(registry, "TESSEL_query_api_version", 3, 0);
}

} // namespace printsim
