// The manager interface's marshalling self-tests. Each handler reads its request with the same
// record tables as the client, keeps what arrived (DiagnosticsScenario::received) and answers:
// data sent both ways one step on (StepOn), data asked for from a sample of the scenario's seed,
// data only sent with the result alone.
#include "printsim/quarnm/QuarnmServices.h"
#include "printsim/quarnm/SelfTestSamples.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace printsim::quarnm {

namespace {

constexpr int32_t DefaultAllocatedCount = 3;
// The most entries an answer into the caller's room holds, whatever room the request names.
constexpr int32_t MaxRoomEntries = 16;

// The scenario's side of the self-tests; copied into each handler (the state outlives them).
class SelfTestState
{
public:
    explicit SelfTestState(ServerState& state) : m_state(&state) {}

    void Keep(const loopback::ServerCall& call, std::string text) const
    {
        m_state->With([&](ServerData& data) {
            data.scenario.manager.diagnostics.received[call.Name()] = std::move(text);
        });
    }
    int32_t Seed() const
    {
        return m_state->With(
            [](ServerData& data) { return data.scenario.manager.diagnostics.selfTestSeed; });
    }
    // The entries to answer: the scenario's count, else `asked` (negative: none).
    int32_t AnswerCount(int64_t asked) const
    {
        return std::max<int32_t>(0, SetCount().value_or(static_cast<int32_t>(asked)));
    }
    bool HasAnswerCount() const { return SetCount().has_value(); }

private:
    std::optional<int32_t> SetCount() const
    {
        return m_state->With(
            [](ServerData& data) { return data.scenario.manager.diagnostics.answerCount; });
    }

    ServerState* m_state;
};

// Counts as their item: an array of `count` int32 values under a count of type Count.
template <typename Count> std::string DumpValues(Count count, const int32_t* values, int64_t length)
{
    std::string text = "count " + std::to_string(int64_t{count}) + " values ";
    if (values == nullptr)
        return text + "null";
    text += "[" + std::to_string(length) + "](";
    for (int64_t i = 0; i < length; ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(values[i]);
    return text + ")";
}

void ServeRecords(ServiceRegistry& registry)
{
    const SelfTestState st(registry.State());
    registry.Serve("QUARNM_s_io", [st](loopback::ServerCall& call) {
        QuarnmStruct* record = nullptr;
        if (call.Read("%08*{", &record, g_QuarnmStruct_fmt, g_QuarnmStruct_offsets) != 0)
            return ProtocolError;
        st.Keep(call, Dump(record));
        if (record != nullptr)
            StepOn(*record);
        call.Reply("%n%0{", 0, record, g_QuarnmStruct_fmt, g_QuarnmStruct_offsets);
        return 0;
    });
    registry.Serve("QUARNM_s_om", [st](loopback::ServerCall& call) {
        QuarnmSample sample(st.Seed(), 1);
        call.Reply("%n%08*{", 0, &sample.Record(), g_QuarnmStruct_fmt, g_QuarnmStruct_offsets);
        return 0;
    });
}

// The entries of a sample an array of Element holds: records, or pointers to them.
QuarnmStruct* Entries(QuarnmSample& sample, QuarnmStruct*) { return sample.Records(); }
QuarnmStruct** Entries(QuarnmSample& sample, QuarnmStruct**) { return sample.Pointers(); }
SizeStruct* Entries(SizeSample& sample, SizeStruct*) { return sample.Records(); }

template <typename Record> void StepOnEach(Record* list, int32_t length)
{
    for (int32_t i = 0; list != nullptr && i < length; ++i)
        StepOn(list[i]);
}

template <typename Record> void StepOnEach(Record** list, int32_t length)
{
    for (int32_t i = 0; list != nullptr && i < length; ++i)
        if (list[i] != nullptr)
            StepOn(*list[i]);
}

// A record's two tables, as the marshalling calls take them.
struct Tables
{
    const char* format;
    const ConcordOffset* offsets;
};

// A counted array of Element only sent, under a count of type Count: kept, answered with the
// result alone.
template <typename Element, typename Count>
void ServeSentOnly(ServiceRegistry& registry, const char* operation, const char* request,
                   Tables tables)
{
    const SelfTestState st(registry.State());
    registry.Serve(operation, [st, request, tables](loopback::ServerCall& call) {
        Count count = 0;
        Element* list = nullptr;
        Count length = 0;
        if (call.Read(request, &count, &list, 1, &length, tables.format, tables.offsets) != 0)
            return ProtocolError;
        st.Keep(call, "count " + std::to_string(int64_t{count}) + " " + DumpArray(list, length));
        call.Reply("%n", 0);
        return 0;
    });
}

// A counted array of Element asked for into the caller's room (of type Count): the sample of
// the scenario's seed, as many entries as the room, at most MaxRoomEntries.
template <typename Element, typename Sample, typename Count>
void ServeAskedFor(ServiceRegistry& registry, const char* operation, const char* request,
                   const char* reply, Tables tables)
{
    const SelfTestState st(registry.State());
    registry.Serve(operation, [st, request, reply, tables](loopback::ServerCall& call) {
        Count* room = nullptr;
        if (call.Read(request, &room, nullptr, nullptr) != 0)
            return ProtocolError;
        const int64_t asked = room != nullptr ? std::min<int64_t>(*room, MaxRoomEntries) : 0;
        const auto count = static_cast<Count>(st.AnswerCount(asked));
        Sample sample(st.Seed(), count);
        call.Reply(reply, 0, &count, Entries(sample, static_cast<Element*>(nullptr)), 1, count,
                   tables.format, tables.offsets);
        return 0;
    });
}

// A counted array of Element sent both ways: kept and answered one step on, or with the sample
// of the scenario's answer count.
template <typename Element, typename Sample>
void ServeBothWays(ServiceRegistry& registry, const char* operation, const char* request,
                   const char* reply, Tables tables)
{
    const SelfTestState st(registry.State());
    registry.Serve(operation, [st, request, reply, tables](loopback::ServerCall& call) {
        int32_t* room = nullptr;
        Element* list = nullptr;
        int32_t length = 0;
        if (call.Read(request, &room, &list, 1, &length, tables.format, tables.offsets) != 0)
            return ProtocolError;
        st.Keep(call, DumpArray(list, length));
        StepOnEach(list, length);
        Sample more(st.Seed(), st.AnswerCount(length));
        const bool isMore = st.HasAnswerCount();
        const int32_t count = isMore ? more.Count() : length;
        call.Reply(reply, 0, &count, isMore ? Entries(more, list) : list, 1, count,
                   tables.format, tables.offsets);
        return 0;
    });
}

// A counted array of Element allocated for the caller, under a count of type Count.
template <typename Element, typename Sample, typename Count>
void ServeAllocated(ServiceRegistry& registry, const char* operation, const char* reply,
                    Tables tables)
{
    const SelfTestState st(registry.State());
    registry.Serve(operation, [st, reply, tables](loopback::ServerCall& call) {
        const Count count = st.AnswerCount(DefaultAllocatedCount);
        Sample sample(st.Seed(), static_cast<int32_t>(count));
        call.Reply(reply, 0, &count, Entries(sample, static_cast<Element*>(nullptr)), 1, count,
                   tables.format, tables.offsets);
        return 0;
    });
}

void ServeRecordArrays(ServiceRegistry& registry)
{
    const Tables quarnm{g_QuarnmStruct_fmt, g_QuarnmStruct_offsets};
    ServeSentOnly<QuarnmStruct, int32_t>(registry, "QUARNM_as_i", "%n%0n@8{", quarnm);
    ServeAskedFor<QuarnmStruct, QuarnmSample, int32_t>(registry, "QUARNM_as_o", "%08n%O",
                                                       "%n%0n%0n@{", quarnm);
    ServeBothWays<QuarnmStruct, QuarnmSample>(registry, "QUARNM_as_io", "%08n%0n@8{",
                                              "%n%0n%0n@{", quarnm);
    ServeAllocated<QuarnmStruct, QuarnmSample, int32_t>(registry, "QUARNM_as_om", "%n%0n%0n@8{",
                                                        quarnm);
    ServeSentOnly<QuarnmStruct*, int32_t>(registry, "QUARNM_aps_i", "%n%0n@08*{", quarnm);
    ServeAskedFor<QuarnmStruct*, QuarnmSample, int32_t>(registry, "QUARNM_aps_o", "%08n%O",
                                                        "%n%0n%0n@0*{", quarnm);
    ServeBothWays<QuarnmStruct*, QuarnmSample>(registry, "QUARNM_aps_io", "%08n%0n@08*{",
                                               "%n%0n%0n@0*{", quarnm);
    ServeAllocated<QuarnmStruct*, QuarnmSample, int32_t>(registry, "QUARNM_aps_om",
                                                         "%n%0n%0n@08**{", quarnm);
    const Tables sizes{g_SizeStruct_fmt, g_SizeStruct_offsets};
    ServeSentOnly<SizeStruct, int8_t>(registry, "QUARNM_asizestruct8_i", "%i%0i@8{", sizes);
    ServeAskedFor<SizeStruct, SizeSample, int16_t>(registry, "QUARNM_asizestruct16_o", "%08r%O",
                                                   "%n%0r%0r@{", sizes);
    ServeBothWays<SizeStruct, SizeSample>(registry, "QUARNM_asizestruct32_io", "%08n%0n@8{",
                                          "%n%0n%0n@{", sizes);
    ServeAllocated<SizeStruct, SizeSample, int64_t>(registry, "QUARNM_asizestruct64_om",
                                                    "%n%0l%0l@8{", sizes);
}

// A fixed array of `Extents` values of T sent both ways, each value one up on the way back.
template <typename T>
void ServeFixed(ServiceRegistry& registry, const char* operation, const char* request,
                const char* reply, int dimensions, int rows, int columns, SelfTestState st)
{
    registry.Serve(operation, [=](loopback::ServerCall& call) {
        T values[16] = {};
        const int read = dimensions == 2 ? call.Read(request, values, 2, rows, columns)
                                         : call.Read(request, values, 1, rows);
        if (read != 0)
            return ProtocolError;
        std::string text = "values";
        for (int i = 0; i < rows * columns; ++i) {
            text += " " + std::to_string(values[i]);
            values[i] = static_cast<T>(values[i] + 1);
        }
        st.Keep(call, text);
        if (dimensions == 2)
            call.Reply(reply, 0, values, 2, rows, columns);
        else
            call.Reply(reply, 0, values, 1, rows);
        return 0;
    });
}

void ServeFixedArrays(ServiceRegistry& registry)
{
    const SelfTestState st(registry.State());
    ServeFixed<int32_t>(registry, "QUARNM_aai_io", "%&n", "%n%&n", 2, 2, 3, st);
    ServeFixed<int32_t>(registry, "QUARNM_ai_io", "%&n", "%n%&n", 1, 10, 1, st);
    ServeFixed<float>(registry, "QUARNM_af_io", "%&f", "%n%&f", 1, 10, 1, st);
}

// An int32 array counted by a count of type Count (letter `countLetter`), taken and answered
// with the result alone.
template <typename Count>
void ServeCountedValues(ServiceRegistry& registry, const char* operation, const char* request,
                        SelfTestState st)
{
    registry.Serve(operation, [=](loopback::ServerCall& call) {
        Count count = 0;
        int32_t* values = nullptr;
        Count length = 0;
        if (call.Read(request, &count, &values, 1, &length) != 0)
            return ProtocolError;
        st.Keep(call, DumpValues(count, values, static_cast<int64_t>(length)));
        call.Reply("%n", 0);
        return 0;
    });
}

void ServeCountedArrays(ServiceRegistry& registry)
{
    const SelfTestState st(registry.State());
    ServeCountedValues<int8_t>(registry, "QUARNM_ai8_io", "%i%0i@8n", st);
    ServeCountedValues<int16_t>(registry, "QUARNM_ai16_io", "%r%0r@8n", st);
    ServeCountedValues<int32_t>(registry, "QUARNM_ai32_io", "%n%0n@8n", st);
    ServeCountedValues<int64_t>(registry, "QUARNM_ai64_io", "%l%0l@8n", st);
    // The floats asked for: as many as the room, at most MaxRoomEntries.
    registry.Serve("QUARNM_afu_o", [st](loopback::ServerCall& call) {
        uint32_t* room = nullptr;
        if (call.Read("%08n%O", &room, nullptr, nullptr) != 0)
            return ProtocolError;
        st.Keep(call, "room " + (room != nullptr ? std::to_string(*room) : std::string("null")));
        const uint32_t asked = room != nullptr ? std::min<uint32_t>(*room, MaxRoomEntries) : 0;
        const auto count = static_cast<uint32_t>(st.AnswerCount(asked));
        std::vector<float> floats(count);
        for (uint32_t i = 0; i < count; ++i)
            floats[i] = static_cast<float>(st.Seed()) + static_cast<float>(i) + 0.5f;
        call.Reply("%n%0n%0@f", 0, &count, floats.data(), 1, count);
        return 0;
    });
    registry.Serve("QUARNM_asu_i", [st](loopback::ServerCall& call) {
        uint32_t count = 0;
        char** strings = nullptr;
        uint32_t length = 0;
        if (call.Read("%n%0@08s", &count, &strings, 1, &length) != 0)
            return ProtocolError;
        std::string text = "count " + std::to_string(count) + " strings";
        for (uint32_t i = 0; strings != nullptr && i < length; ++i)
            text += std::string(" ") + (strings[i] != nullptr ? strings[i] : "null");
        st.Keep(call, strings == nullptr ? text + " null" : text);
        call.Reply("%n", 0);
        return 0;
    });
}

void ServeSizeRecords(ServiceRegistry& registry)
{
    const SelfTestState st(registry.State());
    registry.Serve("QUARNM_sizestruct_io", [st](loopback::ServerCall& call) {
        SizeStruct* record = nullptr;
        if (call.Read("%08*{", &record, g_SizeStruct_fmt, g_SizeStruct_offsets) != 0)
            return ProtocolError;
        st.Keep(call, Dump(record));
        if (record != nullptr)
            StepOn(*record);
        call.Reply("%n%0{", 0, record, g_SizeStruct_fmt, g_SizeStruct_offsets);
        return 0;
    });
    registry.Serve("QUARNM_sizestruct_om", [st](loopback::ServerCall& call) {
        SizeSample sample(st.Seed(), 1);
        call.Reply("%n%08*{", 0, &sample.Record(), g_SizeStruct_fmt, g_SizeStruct_offsets);
        return 0;
    });
}

} // namespace

void RegisterSelfTests(ServiceRegistry& registry)
{
    ServeRecords(registry);
    ServeRecordArrays(registry);
    ServeFixedArrays(registry);
    ServeCountedArrays(registry);
    ServeSizeRecords(registry);
}

} // namespace printsim::quarnm
