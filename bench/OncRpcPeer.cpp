/*
 * Runs a small RPC server on a loopback TCP port in a detached thread and calls it through a
 * client in the same process. The constructor starts the server, learns its port and connects; a
 * failure on the way leaves the client null, which IsReady reports, and calls need a ready peer.
 * Requests arrive in Dispatch, which answers a ping, doubles an integer or echoes an attribute
 * list. XdrList is the one codec for lists, shared by server, client and the two memory-buffer
 * functions, so all of them use the same layout.
 */
#include "OncRpcPeer.h"

#include <rpc/rpc.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace {

constexpr rpcprog_t BenchProgram = 0x20000101;
constexpr rpcvers_t BenchVersion = 1;
constexpr rpcproc_t EchoProcedure = 1;
constexpr rpcproc_t EchoAttributesProcedure = 2;

bool XdrList(XDR* xdr, OncAttributes& list)
{
    // When encoding, the count comes from names alone, so values and flags must hold at least as
    // many entries. When decoding, this start value is overwritten by the count from the stream.
    u_int count = static_cast<u_int>(list.names.size());
    if (!xdr_u_int(xdr, &count))
        return false;
    if (xdr->x_op == XDR_DECODE) {
        // The count is checked before the vectors grow, so a corrupt one cannot force a huge
        // allocation. 1,048,576 entries pass, one more fails.
        if (count > 1u << 20)
            return false;
        list.names.resize(count);
        list.values.resize(count);
        list.flags.resize(count);
    }
    for (u_int i = 0; i < count; ++i) {
        for (std::string* text : {&list.names[i], &list.values[i]}) {
            // Encoding lends xdr_string the string's own buffer, which it just reads. A null
            // pointer when decoding makes it allocate one.
            char* raw = xdr->x_op == XDR_ENCODE ? const_cast<char*>(text->c_str()) : nullptr;
            if (!xdr_string(xdr, &raw, 4096))
                return false;
            if (xdr->x_op == XDR_DECODE) {
                text->assign(raw);
                // The text has been copied, so the buffer xdr_string allocated is released here;
                // otherwise each decoded string would leak.
                xdr_free(reinterpret_cast<xdrproc_t>(xdr_string), reinterpret_cast<char*>(&raw));
            }
        }
        if (!xdr_u_char(xdr, &list.flags[i]))
            return false;
    }
    return true;
}

// Adapts XdrList to the untyped callback the RPC library calls, which reports success as bool_t.
bool_t XdrAttributes(XDR* xdr, void* list, ...)
{
    return XdrList(xdr, *static_cast<OncAttributes*>(list)) ? TRUE : FALSE;
}

xdrproc_t AttributesCodec()
{
    return reinterpret_cast<xdrproc_t>(XdrAttributes);
}

void EchoAttributes(SVCXPRT* transport)
{
    // The decoded data lives in this local's own containers, so leaving the function releases it
    // without a svc_freeargs call.
    OncAttributes list;
    if (!svc_getargs(transport, AttributesCodec(), reinterpret_cast<char*>(&list))) {
        svcerr_decode(transport);
        return;
    }
    svc_sendreply(transport, AttributesCodec(), reinterpret_cast<char*>(&list));
}

// Each path sends one answer, a reply or an error, so the client does not have to wait for its
// timeout.
void Dispatch(svc_req* request, SVCXPRT* transport)
{
    if (request->rq_proc == NULLPROC) {
        svc_sendreply(transport, reinterpret_cast<xdrproc_t>(reinterpret_cast<void*>(xdr_void)), nullptr);
        return;
    }
    if (request->rq_proc == EchoAttributesProcedure) {
        EchoAttributes(transport);
        return;
    }
    int value = 0;
    if (request->rq_proc != EchoProcedure ||
        !svc_getargs(transport, reinterpret_cast<xdrproc_t>(xdr_int), reinterpret_cast<char*>(&value))) {
        svcerr_noproc(transport);
        return;
    }
    int doubled = value * 2;
    svc_sendreply(transport, reinterpret_cast<xdrproc_t>(xdr_int), reinterpret_cast<char*>(&doubled));
}

// The server runs for the rest of the process: svc_run has no clean stop.
uint16_t StartServer(pthread_t& serverThread)
{
    // The port stays 0 in the bind, which lets the kernel pick a free one; getsockname then reads
    // it back into address. That frees 0 to serve as the failure result.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    SVCXPRT* transport = svctcp_create(fd, 0, 0);
    // Protocol 0 keeps the service out of the port mapper, so a client has to be given the port.
    if (transport == nullptr || !svc_register(transport, BenchProgram, BenchVersion, Dispatch, 0))
        return 0;
    std::thread server([] { svc_run(); });
    // The handle must be taken before detach, after which the thread object no longer refers to
    // the thread.
    serverThread = server.native_handle();
    server.detach();
    return ntohs(address.sin_port);
}

} // namespace

OncRpcPeer::OncRpcPeer()
{
    const uint16_t port = StartServer(m_serverThread);
    if (port == 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // RPC_ANYSOCK makes the library open and connect a socket of its own, which clnt_destroy
    // closes again. As the port is already set, no port mapper is asked.
    int socket = RPC_ANYSOCK;
    m_client = clnttcp_create(&address, BenchProgram, BenchVersion, &socket, 0, 0);
}

OncRpcPeer::~OncRpcPeer()
{
    if (m_client != nullptr)
        clnt_destroy(static_cast<CLIENT*>(m_client));
}

// Echo(21) returns 42. A call that gets no answer within five seconds leaves out at 0.
int32_t OncRpcPeer::Echo(int32_t value)
{
    int in = value;
    int out = 0;
    timeval timeout{5, 0};
    clnt_call(static_cast<CLIENT*>(m_client), EchoProcedure, reinterpret_cast<xdrproc_t>(xdr_int),
              reinterpret_cast<char*>(&in), reinterpret_cast<xdrproc_t>(xdr_int),
              reinterpret_cast<char*>(&out), timeout);
    return out;
}

void OncRpcPeer::PlaceServer(const cpu_set_t& processors)
{
    if (IsReady())
        pthread_setaffinity_np(m_serverThread, sizeof processors, &processors);
}

bool OncRpcPeer::EchoAttributes(const OncAttributes& list, OncAttributes& echoed)
{
    // The const_cast below is sound because encoding just reads the list. The old contents of
    // echoed are replaced as its vectors are resized to the received count.
    timeval timeout{60, 0};
    return clnt_call(static_cast<CLIENT*>(m_client), EchoAttributesProcedure, AttributesCodec(),
                     reinterpret_cast<char*>(const_cast<OncAttributes*>(&list)),
                     AttributesCodec(), reinterpret_cast<char*>(&echoed), timeout) == RPC_SUCCESS;
}

// The buffer's current size is the room available; it is not grown, and a list that does not fit
// gives 0. An empty list still takes four bytes for its count, so 0 cannot mean success. One entry
// with name "ab", value "c" and a flag takes 4 + 8 + 8 + 4 = 24 bytes.
std::size_t EncodeOncAttributes(const OncAttributes& list, std::vector<char>& buffer)
{
    XDR xdr;
    xdrmem_create(&xdr, buffer.data(), static_cast<u_int>(buffer.size()), XDR_ENCODE);
    OncAttributes& writable = const_cast<OncAttributes&>(list);
    const std::size_t size = XdrList(&xdr, writable) ? xdr_getpos(&xdr) : 0;
    xdr_destroy(&xdr);
    return size;
}

// size is the length EncodeOncAttributes returned, not the buffer's capacity, and must not exceed
// the buffer. After a false result the list may be partly filled.
bool DecodeOncAttributes(const std::vector<char>& buffer, std::size_t size, OncAttributes& list)
{
    XDR xdr;
    xdrmem_create(&xdr, const_cast<char*>(buffer.data()), static_cast<u_int>(size), XDR_DECODE);
    const bool ok = XdrList(&xdr, list);
    xdr_destroy(&xdr);
    return ok;
}
