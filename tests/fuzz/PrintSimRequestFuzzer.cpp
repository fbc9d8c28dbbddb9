// libFuzzer target: every handler of the simulated print server against a hostile client. The
// input is a run of calls, each: u16 operation (an index into the served operations, in name
// order, taken modulo their number), u8 interface major, u8 interface minor, u16 request length,
// then that many request bytes (fewer at the end of the input). One server over the sample
// scenario serves every input and starts again from the scenario before each (PrintSim::Reset),
// so no input depends on another. A crash, a leak, an overflow, an exception out of a handler, a
// hang or an allocation past the fuzzer's bound is a finding.
#include "loopback/ServerCall.h"
#include "printsim/PrintSim.h"
#include "printsim/ScenarioFile.h"
#include "wire/ByteBuffer.h"
#include "wire/Marshaller.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t MaxInputBytes = 64 * 1024;

const printsim::Scenario& SampleScenario()
{
    static const printsim::Scenario scenario = [] {
        printsim::ScenarioFileResult loaded = printsim::LoadScenarioFile(PRINTSIM_FUZZ_SCENARIO);
        if (!loaded.scenario) {
            std::fprintf(stderr, "%s\n", loaded.message.c_str());
            std::abort();
        }
        return std::move(*loaded.scenario);
    }();
    return scenario;
}

struct Operation
{
    std::string name;
    loopback::Handler handler;
};

struct CallInput
{
    std::size_t operation = 0;
    int32_t major = 0;
    int32_t minor = 0;
    const uint8_t* request = nullptr;
    std::size_t requestSize = 0;
};

// The calls of an input, in order.
class CallReader
{
public:
    CallReader(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::optional<CallInput> Next(std::size_t operationCount)
    {
        constexpr std::size_t HeaderBytes = 6;
        if (m_size - m_offset < HeaderBytes || operationCount == 0)
            return std::nullopt;
        const uint8_t* header = m_data + m_offset;
        m_offset += HeaderBytes;
        CallInput call;
        call.operation = (header[0] | header[1] << 8) % operationCount;
        call.major = header[2];
        call.minor = header[3];
        call.request = m_data + m_offset;
        call.requestSize = std::min<std::size_t>(header[4] | header[5] << 8, m_size - m_offset);
        m_offset += call.requestSize;
        return call;
    }

private:
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > MaxInputBytes)
        return 0;
    // Made once: a server's socket, threads and store cost far more than an input's calls. Its
    // handlers stay for its life (a reset keeps them), so they are looked up once as well.
    static printsim::PrintSim sim(SampleScenario());
    static const std::vector<Operation> operations = [] {
        std::vector<Operation> served;
        for (std::string& name : sim.Server().Operations()) {
            loopback::Handler handler = sim.Server().HandlerOf(name);
            served.push_back({std::move(name), std::move(handler)});
        }
        return served;
    }();
    sim.Reset();
    ccore::ByteWriter reply;
    ccore::AllocationList requestBlocks;
    CallReader reader(data, size);
    while (const std::optional<CallInput> next = reader.Next(operations.size())) {
        const Operation& operation = operations[next->operation];
        // The server hands a call without request bytes no payload at all.
        loopback::ServerCall call(operation.name, 1,
                                  next->requestSize != 0 ? next->request : nullptr,
                                  next->requestSize, reply, requestBlocks);
        call.major = next->major;
        call.minor = next->minor;
        (void)operation.handler(call);
    }
    return 0;
}
