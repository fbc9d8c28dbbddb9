#pragma once

#include <chrono>
#include <optional>
#include <string>

// What a DNS service browser tells its delegate, on the GUI thread.
class ServiceBrowserDelegate
{
public:
    virtual ~ServiceBrowserDelegate() = default;
    virtual void didFindService(const std::string& name, bool moreComing) = 0;
    virtual void didRemoveService(const std::string& name, bool moreComing) = 0;
    // The first IPv4 address of the service in dotted form; nothing when the service did not
    // resolve within its time-out or has no IPv4 address.
    virtual void didResolveAddress(const std::string& name,
                                   const std::optional<std::string>& ipv4) = 0;
};

// Browsing for services of a type in the default domains, and resolving one service at a time.
// The answers reach the delegate on the GUI thread, never inside the call that asked. Main
// thread only.
class ServiceBrowser
{
public:
    virtual ~ServiceBrowser() = default;
    // Not owned; null stops the answers.
    virtual void SetDelegate(ServiceBrowserDelegate* delegate) = 0;
    // Forgets what was found and searches anew.
    virtual void Search(const std::string& type) = 0;
    virtual void Stop() = 0;
    // Resolves the service; a resolution already running is stopped first.
    virtual void Resolve(const std::string& name, std::chrono::milliseconds timeout) = 0;
    virtual void StopResolving() = 0;
};
