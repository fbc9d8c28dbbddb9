#pragma once

#include "printers/ServiceBrowser.h"

#include <string>
#include <vector>

// A browser the test answers for: it records what it is asked, and the test calls the
// delegate as the network would.
class FakeServiceBrowser : public ServiceBrowser
{
public:
    void SetDelegate(ServiceBrowserDelegate* delegate) override { m_delegate = delegate; }
    void Search(const std::string& type) override { searches.push_back(type); }
    void Stop() override { ++stops; }
    void Resolve(const std::string& name, std::chrono::milliseconds) override
    {
        resolving = name;
        resolved.push_back(name);
    }
    void StopResolving() override { resolving.clear(); }

    // Finds the services, the last one with "no more coming".
    void Find(const std::vector<std::string>& names)
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            m_delegate->didFindService(names[i], i + 1 < names.size());
    }
    // Answers the resolution running; nothing is an unresolvable or IPv6-only service.
    void Answer(const std::optional<std::string>& ipv4)
    {
        const std::string name = resolving;
        m_delegate->didResolveAddress(name, ipv4);
    }
    ServiceBrowserDelegate* Delegate() const { return m_delegate; }

    std::vector<std::string> searches;
    std::vector<std::string> resolved;
    std::string resolving;
    int stops = 0;

private:
    ServiceBrowserDelegate* m_delegate = nullptr;
};
