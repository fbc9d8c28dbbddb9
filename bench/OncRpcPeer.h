#pragma once
// The ONC RPC side of the comparison: a libtirpc server on 127.0.0.1 in a thread of this
// process and a client of it, with an echo procedure and an attribute-list procedure.

#include <pthread.h>
#include <sched.h>

#include <cstdint>
#include <string>
#include <vector>

struct OncAttributes
{
    std::vector<std::string> names;
    std::vector<std::string> values;
    std::vector<uint8_t> flags;
};

class OncRpcPeer
{
public:
    OncRpcPeer();
    ~OncRpcPeer();
    bool IsReady() const { return m_client != nullptr; }
    // One clnt_call round trip: the server doubles the value.
    int32_t Echo(int32_t value);
    // One clnt_call round trip: the server sends the list back.
    bool EchoAttributes(const OncAttributes& list, OncAttributes& echoed);
    // Moves the server's thread onto the given processors.
    void PlaceServer(const cpu_set_t& processors);

private:
    void* m_client = nullptr;   // CLIENT*
    pthread_t m_serverThread{}; // runs svc_run for the rest of the process
};

// XDR encoding and decoding of an attribute list into and out of a memory buffer.
std::size_t EncodeOncAttributes(const OncAttributes& list, std::vector<char>& buffer);
bool DecodeOncAttributes(const std::vector<char>& buffer, std::size_t size, OncAttributes& list);
