#pragma once

#include "printers/ServiceBrowser.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The printers the address window lists: the services of type "_printer._tcp." a browser finds,
// resolved one at a time into name and dotted IPv4 address pairs. A service that does not
// resolve within its second, or has no IPv4 address, is left out of the pass, so names and
// addresses stay paired. The list shows its rows only once a pass has gone through every
// service. Main thread only.
class BonjourServiceList : public ServiceBrowserDelegate
{
public:
    static constexpr char ServiceType[] = "_printer._tcp.";
    static constexpr std::chrono::milliseconds ResolveTimeout{1000};

    struct Row
    {
        std::string name;
        std::string address;
    };
    enum class Column
    {
        Name,
        Address,
    };

    // The browser is not owned and outlives the list; the list becomes its delegate.
    explicit BonjourServiceList(ServiceBrowser& browser);
    ~BonjourServiceList() override;
    BonjourServiceList(const BonjourServiceList&) = delete;
    BonjourServiceList& operator=(const BonjourServiceList&) = delete;

    // Forgets every service and row and searches again.
    void Restart();
    // Called after every change of the rows shown.
    void SetOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

    // The rows to show: none until a pass has completed.
    const std::vector<Row>& Rows() const;
    bool IsPassRunning() const { return m_passRunning; }
    const std::vector<std::string>& Services() const { return m_services; }

    // Sorts the rows by the column's text, case-insensitively (addresses as text, not as
    // numbers), pairs moving together; ascending the first time, then alternating. Answers
    // whether the sort was ascending.
    bool SortBy(Column column);
    // The name paired with the address; empty when no row has it.
    std::string NameForAddress(const std::string& address) const;

    void didFindService(const std::string& name, bool moreComing) override;
    void didRemoveService(const std::string& name, bool moreComing) override;
    void didResolveAddress(const std::string& name,
                           const std::optional<std::string>& ipv4) override;

private:
    void StartPass();
    void ResolveCurrent();
    void EndPass();
    void Changed();

    ServiceBrowser& m_browser;
    std::vector<std::string> m_services;  // in the order found
    std::vector<Row> m_rows;              // of the pass running or last completed
    std::size_t m_current = 0;            // index in m_services of the service resolving
    bool m_passRunning = false;
    bool m_complete = false;
    bool m_ascending = true;
    std::function<void()> m_onChanged;
};
