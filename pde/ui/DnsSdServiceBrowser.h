#pragma once

#include "printers/ServiceBrowser.h"
#include "support/BackgroundCall.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <memory>
#include <map>
#include <string>

struct _DNSServiceRef_t;

// Turns a host name into its first IPv4 address in dotted form; nothing when it has none. May
// block while the name service answers.
using HostLookup = std::function<std::optional<std::string>(const std::string& host)>;

// DNS service discovery through the platform's DNS-SD library (avahi's compatibility library
// here), served from the toolkit's event loop: a timer reads the library's sockets without
// waiting and runs its callbacks, so every answer reaches the delegate on the GUI thread. A
// resolved host name becomes its first IPv4 address through the look-up (the system's resolver
// by default), which runs on a thread of its own; the same timer takes its answer. A look-up
// that outlasts its resolution's time-out is dropped. Without the service daemon nothing is
// found. Main thread only.
class DnsSdServiceBrowser : public ServiceBrowser, public wxEvtHandler
{
public:
    explicit DnsSdServiceBrowser(HostLookup lookup = {});
    ~DnsSdServiceBrowser() override;

    void SetDelegate(ServiceBrowserDelegate* delegate) override { m_delegate = delegate; }
    void Search(const std::string& type) override;
    void Stop() override;
    void Resolve(const std::string& name, std::chrono::milliseconds timeout) override;
    void StopResolving() override;

    // The library's callbacks. A resolved host (null: the resolution failed) starts its look-up.
    void OnBrowseReply(uint32_t flags, uint32_t interfaceIndex, const char* name,
                       const char* type, const char* domain);
    void OnResolveReply(const char* hostTarget);

private:
    struct Found
    {
        uint32_t interfaceIndex = 0;
        std::string type;
        std::string domain;
    };
    void OnPoll(wxTimerEvent& event);
    void Deliver(const std::string& name, const std::optional<std::string>& ipv4);

    HostLookup m_lookup;
    ServiceBrowserDelegate* m_delegate = nullptr; // not owned
    _DNSServiceRef_t* m_browse = nullptr;
    _DNSServiceRef_t* m_resolve = nullptr;
    std::string m_resolving;
    std::unique_ptr<BackgroundCall<std::optional<std::string>>> m_lookingUp; // the resolved host's
    bool m_answered = false;             // the resolution has its answer
    std::optional<std::string> m_answer; // its address
    std::chrono::steady_clock::time_point m_deadline;
    std::map<std::string, Found> m_found;
    wxTimer m_poll;
};
