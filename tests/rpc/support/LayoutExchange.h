#pragma once
// A connection through c10 to the simulated server's layout services (nesting, job templates,
// PostScript setup, tiling), whose answers a test scripts and whose requests it reads back as
// they were sent.

#include "C10Connection.h"
#include "cquarn.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// One request payload as a marshalled buffer, read with the sscanf family; what a read
// allocates lives as long as the object (or until the next read).
class SentRequest
{
public:
    explicit SentRequest(const std::string& payload) : m_buffer(4 + payload.size())
    {
        const uint32_t size = static_cast<uint32_t>(payload.size());
        std::memcpy(m_buffer.data(), &size, 4);
        std::memcpy(m_buffer.data() + 4, payload.data(), payload.size());
    }
    ~SentRequest() { trpc_client_trpc_sscanf_free_allocs(m_allocations); }
    SentRequest(const SentRequest&) = delete;
    SentRequest& operator=(const SentRequest&) = delete;

    // 0, or the marshaller's code when the payload does not read with the format exactly.
    template <typename... Addresses> int32_t Read(const char* format, Addresses... addresses)
    {
        trpc_client_trpc_sscanf_free_allocs(m_allocations);
        m_allocations = nullptr;
        return trpc_client_trpc_sscanf_with_alloc_tail(&m_allocations, 16, 0, nullptr,
                                                       m_buffer.data(), format, addresses...);
    }

private:
    std::vector<char> m_buffer;
    void* m_allocations = nullptr;
};

class LayoutExchange
{
protected:
    // Every later call of the operation answers with these values of `format`.
    template <typename... Values>
    void Answer(const std::string& operation, const char* format, Values... values)
    {
        char* block = nullptr;
        const int32_t length = trpc_client_trpc_sprintf(16, 0, nullptr, &block, format, values...);
        ASSERT_GE(length, 4) << operation;
        uint32_t payloadBytes = 0;
        std::memcpy(&payloadBytes, block, 4);
        const std::string payload(block + 4, payloadBytes);
        concord_core_free(block);
        sim.State().With([&](printsim::ServerData& data) { data.layout.replies[operation] = payload; });
    }

    std::vector<std::string> Sent(const std::string& operation)
    {
        return sim.State().With(
            [&](printsim::ServerData& data) { return data.layout.requests[operation]; });
    }

    // The last request of the operation; an empty payload when none came.
    std::string LastSent(const std::string& operation)
    {
        const std::vector<std::string> sent = Sent(operation);
        return sent.empty() ? std::string() : sent.back();
    }

    std::vector<std::string> Fingerprints(const std::string& operation)
    {
        return sim.State().With(
            [&](printsim::ServerData& data) { return data.layout.fingerprints[operation]; });
    }

    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    cshx* Extension() { return concord_get_cshx(handle); }

    printsim::PrintSim sim{printsim::Scenario{}};
    C10Connection connection{sim.Port()};
    ConcordServerHandle* const& handle = connection.handle;
};
