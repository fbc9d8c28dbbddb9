/*
 * Feeds the delegate from two library references, one for the running browse and one for a single
 * resolution, both read by one shared timer. Browse replies fill m_found, and Resolve takes
 * interface, type and domain from there, so a name can be resolved only while it is listed. A
 * resolution then goes through OnResolveReply, a background look-up and OnPoll, which delivers its
 * outcome.
 */
#include "DnsSdServiceBrowser.h"

#include <arpa/inet.h>
#include <dns_sd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

// A reply may wait about this long before it is read.
constexpr int PollIntervalMs = 50;

void DNSSD_API BrowseReply(DNSServiceRef, DNSServiceFlags flags, uint32_t interfaceIndex,
                           DNSServiceErrorType error, const char* name, const char* type,
                           const char* domain, void* context)
{
    // A failed browse reply ends here, and the delegate hears nothing of it.
    if (error == kDNSServiceErr_NoError)
        static_cast<DnsSdServiceBrowser*>(context)->OnBrowseReply(flags, interfaceIndex, name,
                                                                  type, domain);
}

void DNSSD_API ResolveReply(DNSServiceRef, DNSServiceFlags, uint32_t, DNSServiceErrorType error,
                            const char*, const char* hostTarget, uint16_t, uint16_t,
                            const unsigned char*, void* context)
{
    // A failure is passed on as null, not dropped, so the resolution can end before its deadline.
    static_cast<DnsSdServiceBrowser*>(context)->OnResolveReply(
        error == kDNSServiceErr_NoError ? hostTarget : nullptr);
}

// Whether the reference's socket has something to read, without waiting.
bool IsReadable(DNSServiceRef reference)
{
    pollfd descriptor{DNSServiceRefSockFD(reference), POLLIN, 0};
    return descriptor.fd >= 0 && poll(&descriptor, 1, 0) > 0;
}

std::optional<std::string> FirstIPv4(const std::string& host)
{
    addrinfo hints{};
    // Restricting the results to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return std::nullopt;
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    // The address points into the found list, so its text is made before the list is freed.
    const bool converted = inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
    freeaddrinfo(found);
    return converted ? std::optional<std::string>(text) : std::nullopt;
}

} // namespace

DnsSdServiceBrowser::DnsSdServiceBrowser(HostLookup lookup)
    : m_lookup(lookup ? std::move(lookup) : HostLookup(FirstIPv4)), m_poll(this)
{
    Bind(wxEVT_TIMER, &DnsSdServiceBrowser::OnPoll, this);
}

DnsSdServiceBrowser::~DnsSdServiceBrowser()
{
    // Both references carry this object as their callback context, so they are released before it
    // goes.
    m_poll.Stop();
    StopResolving();
    Stop();
}

void DnsSdServiceBrowser::Search(const std::string& type)
{
    // One browse at a time: the earlier one and its found services go, without didRemoveService
    // calls.
    Stop();
    if (DNSServiceBrowse(&m_browse, 0, 0, type.c_str(), nullptr, BrowseReply, this) !=
        kDNSServiceErr_NoError)
        m_browse = nullptr;
    if (m_browse != nullptr && !m_poll.IsRunning())
        m_poll.Start(PollIntervalMs);
}

void DnsSdServiceBrowser::Stop()
{
    // The timer runs on, because a resolution in progress has its own reference and still needs
    // the poll for its answer and deadline.
    if (m_browse != nullptr)
        DNSServiceRefDeallocate(m_browse);
    m_browse = nullptr;
    m_found.clear();
}

void DnsSdServiceBrowser::Resolve(const std::string& name, std::chrono::milliseconds timeout)
{
    // A new resolution replaces the one in progress, whose outcome is then not delivered.
    StopResolving();
    m_resolving = name;
    m_deadline = std::chrono::steady_clock::now() + timeout;
    const auto found = m_found.find(name);
    if (found == m_found.end() ||
        DNSServiceResolve(&m_resolve, 0, found->second.interfaceIndex, name.c_str(),
                          found->second.type.c_str(), found->second.domain.c_str(), ResolveReply,
                          this) != kDNSServiceErr_NoError)
        m_resolve = nullptr; // answered as a time-out by the next poll
    if (!m_poll.IsRunning())
        m_poll.Start(PollIntervalMs);
}

void DnsSdServiceBrowser::StopResolving()
{
    if (m_resolve != nullptr)
        DNSServiceRefDeallocate(m_resolve);
    m_resolve = nullptr;
    // An empty name means that no resolution is running; OnPoll and OnResolveReply test for it.
    m_resolving.clear();
    m_lookingUp.reset(); // a look-up still running is dropped when it ends
    m_answered = false;
    m_answer.reset();
}

void DnsSdServiceBrowser::OnBrowseReply(uint32_t flags, uint32_t interfaceIndex, const char* name,
                                        const char* type, const char* domain)
{
    const bool moreComing = (flags & kDNSServiceFlagsMoreComing) != 0;
    if ((flags & kDNSServiceFlagsAdd) != 0) {
        // Stored before the delegate is told, so that didFindService can already call Resolve for
        // this name.
        m_found[name] = {interfaceIndex, type, domain};
        if (m_delegate != nullptr)
            m_delegate->didFindService(name, moreComing);
        return;
    }
    m_found.erase(name);
    if (m_delegate != nullptr)
        m_delegate->didRemoveService(name, moreComing);
}

void DnsSdServiceBrowser::OnResolveReply(const char* hostTarget)
{
    if (m_resolving.empty() || m_answered || m_lookingUp)
        return; // the first reply of the resolution counts
    if (hostTarget == nullptr) {
        // m_answer stays empty, so the poll delivers the name without an address.
        m_answered = true;
        return;
    }
    // The name service may take seconds: the look-up runs off the GUI thread and the poll
    // takes its answer.
    m_lookingUp = std::make_unique<BackgroundCall<std::optional<std::string>>>(
        [lookup = m_lookup, host = std::string(hostTarget)] { return lookup(host); });
}

void DnsSdServiceBrowser::Deliver(const std::string& name, const std::optional<std::string>& ipv4)
{
    if (m_delegate != nullptr)
        m_delegate->didResolveAddress(name, ipv4);
}

void DnsSdServiceBrowser::OnPoll(wxTimerEvent&)
{
    // DNSServiceProcessResult blocks when there is nothing to read, which would freeze the GUI
    // thread.
    if (m_browse != nullptr && IsReadable(m_browse))
        DNSServiceProcessResult(m_browse);
    if (m_resolving.empty())
        return;
    if (m_resolve != nullptr && !m_lookingUp && !m_answered && IsReadable(m_resolve))
        DNSServiceProcessResult(m_resolve); // the reference is released only after this returns
    if (m_lookingUp) {
        // The outer optional is empty until the look-up has ended; the inner one is empty when it
        // found no address.
        if (std::optional<std::optional<std::string>> address = m_lookingUp->Result()) {
            m_answered = true;
            m_answer = *address;
        }
    }
    // An unanswered resolution ends with an empty address at the first poll past its deadline:
    // with a time-out of 120 ms and polls at 50, 100 and 150 ms, that is the third.
    if (m_answered || std::chrono::steady_clock::now() >= m_deadline) {
        // Name and answer are copied and the state is cleared before delivery, so a Resolve called
        // from didResolveAddress is not undone here.
        const std::string name = m_resolving;
        const std::optional<std::string> answer = m_answered ? m_answer : std::nullopt;
        StopResolving();
        Deliver(name, answer);
    }
}
