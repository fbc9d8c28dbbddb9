#pragma once

#include "ServiceBrowser.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <chrono>
#include <map>
#include <string>

struct _DNSServiceRef_t;

// DNS service discovery through the platform's DNS-SD library (avahi's compatibility library
// here), served from the toolkit's event loop: a timer reads the library's sockets without
// waiting and runs its callbacks, so every answer reaches the delegate on the GUI thread. A
// resolved host name becomes its first IPv4 address through the system's resolver. Without the
// service daemon nothing is found. Main thread only.
class DnsSdServiceBrowser : public ServiceBrowser, public wxEvtHandler
{
public:
    DnsSdServiceBrowser();
    ~DnsSdServiceBrowser() override;

    void SetDelegate(ServiceBrowserDelegate* delegate) override { m_delegate = delegate; }
    void Search(const std::string& type) override;
    void Stop() override;
    void Resolve(const std::string& name, std::chrono::milliseconds timeout) override;
    void StopResolving() override;

    // The library's callbacks.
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

    ServiceBrowserDelegate* m_delegate = nullptr; // not owned
    _DNSServiceRef_t* m_browse = nullptr;
    _DNSServiceRef_t* m_resolve = nullptr;
    std::string m_resolving;
    bool m_answered = false;             // set by the resolve callback during one poll
    std::optional<std::string> m_answer; // its address
    std::chrono::steady_clock::time_point m_deadline;
    std::map<std::string, Found> m_found;
    wxTimer m_poll;
};
