// The manager interface's server control and diagnostic operations. The server only keeps what
// each call carried, in the order the items travelled, and its call mode
// (DiagnosticsScenario::items, callModes); the probes answer from the scenario. The operations
// without a result get no reply.
#include "printsim/quarnm/QuarnmServices.h"

#include <algorithm>
#include <string>
#include <vector>

namespace printsim::quarnm {

namespace {

// An absent string still takes a place in the items, so the positions of those after it do not
// shift.
std::string Item(const char* text)
{
    return text != nullptr ? text : "(null)";
}

// A null array or a count of zero or less adds nothing. std::to_string promotes an int8_t to int,
// so the byte 65 is kept as "65" and not as a letter.
template <typename T> void AddValues(std::vector<std::string>& items, const T* values, int64_t count)
{
    for (int64_t i = 0; values != nullptr && i < count; ++i)
        items.push_back(std::to_string(values[i]));
}

// Items and call mode are stored in one With, so a reader sees both from the same call. Each call
// replaces what the previous call of that operation left, so a test has to look before it repeats
// one.
void Keep(ServerState& state, const loopback::ServerCall& call, std::vector<std::string> items)
{
    state.With([&](ServerData& data) {
        DiagnosticsScenario& diagnostics = data.scenario.manager.diagnostics;
        diagnostics.items[call.Name()] = std::move(items);
        diagnostics.callModes[call.Name()] = call.callMode;
    });
}

// An operation that sends `texts` strings (or nothing), answered with the result 0 or, without
// `replies`, not at all.
void ServeTexts(ServiceRegistry& registry, const char* operation, int texts, bool replies)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, texts, replies](loopback::ServerCall& call) {
        // Five slots are the most an operation can use, so `texts` must not exceed 5. Starting
        // them as null gives Item a defined value to test.
        char* read[5] = {};
        // The format is one "%08s" per string: for texts = 2 it is "%08s%08s".
        const std::string format = [texts] {
            std::string text;
            for (int i = 0; i < texts; ++i)
                text += "%08s";
            return text;
        }();
        // All five addresses are passed whatever `texts` is, and the format decides how many are
        // filled. With texts = 0 there is no Read at all.
        if (texts > 0 && call.Read(format.c_str(), &read[0], &read[1], &read[2], &read[3],
                                   &read[4]) != 0)
            return ProtocolError;
        std::vector<std::string> items;
        for (int i = 0; i < texts; ++i)
            items.push_back(Item(read[i]));
        Keep(state, call, items);
        // Without a reply the handler still returns 0, and the call has been kept by then, so a
        // test can see that it arrived.
        if (replies)
            call.Reply("%n", 0);
        return 0;
    });
}

// An operation that sends one or two int32 values.
void ServeNumbers(ServiceRegistry& registry, const char* operation, int numbers)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, numbers](loopback::ServerCall& call) {
        int32_t read[2] = {};
        // The format must ask for exactly as many values as AddValues stores below, and `read` has
        // room for two. Any number other than 2 is read as one value.
        const int32_t status = numbers == 2 ? call.Read("%n%n", &read[0], &read[1])
                                            : call.Read("%n", &read[0]);
        if (status != 0)
            return ProtocolError;
        std::vector<std::string> items;
        AddValues(items, read, numbers);
        Keep(state, call, items);
        call.Reply("%n", 0);
        return 0;
    });
}

void ServeNoResult(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("QUARNM_signalSomething", [&state](loopback::ServerCall& call) {
        int32_t value = 0;
        char* text = nullptr;
        if (call.Read("%n%08s", &value, &text) != 0)
            return ProtocolError;
        // The call is kept and the handler ends with no Reply, as the operation has no result.
        Keep(state, call, {std::to_string(value), Item(text)});
        return 0;
    });
    ServeTexts(registry, "QUARNM_trpcDebugInit", 0, /*replies=*/false);
    ServeTexts(registry, "QUARNM_trpcDebugFinish", 0, /*replies=*/false);
}

// A byte buffer after its length and, for the video command, before a value.
void ServeBuffer(ServiceRegistry& registry, const char* operation, bool hasValue)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, hasValue](loopback::ServerCall& call) {
        int32_t length = 0;
        int8_t* buffer = nullptr;
        int32_t count = 0;
        int32_t value = 0;
        // Without a value the format ends before the last %n, so &value is an extra argument that
        // is not consumed and value stays 0.
        if (call.Read(hasValue ? "%n%0n@8i%n" : "%n%0n@8i", &length, &buffer, 1, &count,
                      &value) != 0)
            return ProtocolError;
        std::vector<std::string> items{std::to_string(length)};
        // The loop runs over the array's own count, not the length sent ahead of it, so a length
        // that disagrees cannot lead past the buffer. Length 3 with the bytes 1 and -1 is kept as
        // "3", "1", "-1", followed by the value if there is one.
        AddValues(items, buffer, count);
        if (hasValue)
            items.push_back(std::to_string(value));
        Keep(state, call, items);
        call.Reply("%n", 0);
        return 0;
    });
}

// Rows of 4 bytes in, rows of 3 shorts out: each the sum of two neighbours of its row.
void ServeTwoLevelArrays(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("QUARNM_testTRPCPIA", [&state](loopback::ServerCall& call) {
        int32_t* rows = nullptr;
        int8_t* input = nullptr;
        int32_t inputRows = 0;
        // The array has two dimensions: the number of rows is read into inputRows and the row
        // width is fixed at 4. The data arrives as one flat block, so row r starts at input[r *
        // 4].
        if (call.Read("%08n%O%0n@8i", &rows, nullptr, nullptr, &input, 2, &inputRows, 4) != 0)
            return ProtocolError;
        std::vector<std::string> items{rows != nullptr ? std::to_string(*rows) : "(null)"};
        // The product is computed in 64 bits because a large row count times 4 could overflow an
        // int32.
        AddValues(items, input, int64_t{inputRows} * 4);
        Keep(state, call, items);
        const auto answer = state.With([](ServerData& data) {
            return data.scenario.manager.diagnostics.answerCount;
        });
        // The scenario's answerCount replaces the number of rows sent, and a negative one becomes
        // 0 so that the vector size below stays valid.
        const int32_t count = std::max(0, answer.value_or(inputRows));
        // The vector starts as zeros, so answer rows without an input row stay 0.
        std::vector<int16_t> output(static_cast<std::size_t>(count) * 3);
        // The smaller of the two counts keeps reads inside the input and writes inside the output.
        // The row 1, 2, 3, 4 gives 3, 5, 7. The sums are formed as int, and two bytes, at most 127
        // + 127 = 254, fit in an int16_t. With one row sent and answerCount 3, two rows of zeros
        // follow.
        for (int32_t r = 0; r < std::min(count, inputRows); ++r)
            for (int c = 0; c < 3; ++c)
                output[static_cast<std::size_t>(r * 3 + c)] =
                    static_cast<int16_t>(input[r * 4 + c] + input[r * 4 + c + 1]);
        // The 2 announces two dimensions, and the sizes follow as count rows of 3.
        call.Reply("%n%0n%0n@r", 0, &count, output.data(), 2, count, 3);
        return 0;
    });
}

// Every pointer present is answered: numbers one up, float and double doubled.
void ServeFloats(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("QUARNM_testFloats", [&state](loopback::ServerCall& call) {
        int32_t* number2 = nullptr;
        double* doubleValue = nullptr;
        float* floatValue = nullptr;
        int32_t* number1 = nullptr;
        if (call.Read("%08n%08d%08f%08n", &number2, &doubleValue, &floatValue, &number1) != 0)
            return ProtocolError;
        // std::to_string writes floating values with six decimals, so 1.5 is kept as "1.500000".
        auto text = [](auto* value) { return value != nullptr ? std::to_string(*value) : "(null)"; };
        // The values must be kept before the changes below, which overwrite them in place;
        // afterwards the items would show the answer and not the request.
        Keep(state, call, {text(number2), text(doubleValue), text(floatValue), text(number1)});
        if (number2 != nullptr)
            ++*number2;
        if (doubleValue != nullptr)
            *doubleValue *= 2;
        if (floatValue != nullptr)
            *floatValue *= 2;
        if (number1 != nullptr)
            ++*number1;
        // The same pointers go back out, so a null one is answered as absent. The values 4 and 1.5
        // return as 5 and 3.
        call.Reply("%n%0n%0d%0f%0n", 0, number2, doubleValue, floatValue, number1);
        return 0;
    });
}

// The values of the counters the scenario knows among the names, in their order; with an
// answer count, that many values 1, 2, 3...
template <typename Value>
void ServeCounters(ServiceRegistry& registry, const char* operation, const char* reply)
{
    ServerState& state = registry.State();
    // `reply` is captured as a bare pointer, so the text must outlive the handler, as the string
    // literals passed in RegisterControl do.
    registry.Serve(operation, [&state, reply](loopback::ServerCall& call) {
        int32_t* asked = nullptr;
        char** names = nullptr;
        int32_t count = 0;
        if (call.Read("%08n%O%0n@08s", &asked, nullptr, nullptr, &names, 1, &count) != 0)
            return ProtocolError;
        std::vector<std::string> items{asked != nullptr ? std::to_string(*asked) : "(null)"};
        for (int32_t i = 0; names != nullptr && i < count; ++i)
            items.push_back(Item(names[i]));
        Keep(state, call, items);
        // The names are used while the request is still being handled, and the result is a
        // separate vector, so nothing points into the scenario once With returns.
        std::vector<Value> values = state.With([&](ServerData& data) {
            const DiagnosticsScenario& diagnostics = data.scenario.manager.diagnostics;
            std::vector<Value> known;
            // This tests whether a count is set, not whether it is non-zero: a count of 0 answers
            // no values. The names play no part here.
            if (diagnostics.answerCount) {
                for (int32_t i = 0; i < *diagnostics.answerCount; ++i)
                    known.push_back(static_cast<Value>(i + 1));
                return known;
            }
            for (int32_t i = 0; names != nullptr && i < count; ++i) {
                // A null name is sent straight to end(), since find would have to build a
                // std::string key from it.
                const auto found = names[i] != nullptr ? diagnostics.resourceCounters.find(names[i])
                                                       : diagnostics.resourceCounters.end();
                // A skipped name leaves no gap, so positions may differ from the request. With a =
                // 1.9 and b = 4, asking "a", "x", "b" in the int32 form answers 1, 4.
                if (found != diagnostics.resourceCounters.end())
                    known.push_back(static_cast<Value>(found->second));
            }
            return known;
        });
        // The count comes from the values found and not from the names asked, and it is sent both
        // as a value and as the array's size.
        const auto answered = static_cast<int32_t>(values.size());
        call.Reply(reply, 0, &answered, values.data(), 1, answered);
        return 0;
    });
}

// The session's flag: the session must be an open file-transfer session.
void ServeDriveNames(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("QUARNM_enableRealFTDriveNames", [&state](loopback::ServerCall& call) {
        bool flag = false;
        int32_t sessionId = 0;
        if (call.Read("%b%n", &flag, &sessionId) != 0)
            return ProtocolError;
        // The call is kept before the session is checked, so a refused one is recorded too. The
        // flag is kept as "1" or "0".
        Keep(state, call, {std::to_string(flag), std::to_string(sessionId)});
        // An id open for another service is refused like an unknown one.
        if (!state.IsOpen(sessionId, Service::FileTransfer))
            return InvalidHandle;
        call.Reply("%n", 0);
        return 0;
    });
}

} // namespace

void RegisterControl(ServiceRegistry& registry)
{
    ServeNoResult(registry);
    ServeBuffer(registry, "QUARNM_ignoreBuffer", /*hasValue=*/false);
    ServeBuffer(registry, "QUARNM_externalVideoCommand", /*hasValue=*/true);
    ServeTwoLevelArrays(registry);
    ServeFloats(registry);
    // The template type and the array's format letter must agree, float with @f and int32_t with
    // @n, because Reply gets only a raw pointer to the values.
    ServeCounters<float>(registry, "QUARNM_getResourceCountersF32", "%n%0n%0n@f");
    ServeCounters<int32_t>(registry, "QUARNM_getResourceCountersI32", "%n%0n%0n@n");
    ServeDriveNames(registry);
    ServeTexts(registry, "QUARNM_concordShutdown", 0, /*replies=*/true);
    ServeTexts(registry, "QUARNM_doQDM", 1, /*replies=*/true);
    ServeTexts(registry, "QUARNM_smbValidate", 5, /*replies=*/true);
    ServeNumbers(registry, "QUARNM_unhideATTRKeys", 1);
    ServeNumbers(registry, "QUARNM_serverSleep", 1);
    ServeNumbers(registry, "QUARNM_allowExternalConnections", 1);
    ServeNumbers(registry, "QUARNM_forcePrint_finishing", 2);
    ServerState& state = registry.State();
    // Strings and numbers are mixed here, which neither ServeTexts nor ServeNumbers can read, so
    // the handler is written out. The items keep the order of the format: three texts, then two
    // numbers.
    registry.Serve("QUARNM_forcePrint_media", [&state](loopback::ServerCall& call) {
        char* texts[3] = {};
        int32_t numbers[2] = {};
        if (call.Read("%08s%08s%08s%n%n", &texts[0], &texts[1], &texts[2], &numbers[0],
                      &numbers[1]) != 0)
            return ProtocolError;
        std::vector<std::string> items{Item(texts[0]), Item(texts[1]), Item(texts[2])};
        AddValues(items, numbers, 2);
        Keep(state, call, items);
        call.Reply("%n", 0);
        return 0;
    });
}

} // namespace printsim::quarnm
