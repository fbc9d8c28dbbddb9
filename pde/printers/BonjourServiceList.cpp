/*
 * Turns the browser's callbacks into a table of resolved printers. When a batch of found services
 * ends, a pass walks the service list one entry at a time: each accepted answer moves the current
 * index on and asks for the next, until the end of the list publishes the rows. Removals during a
 * pass must keep that index pointing at the service being resolved. Rows stay hidden while a pass
 * runs, so listeners see complete results.
 */
#include "printers/BonjourServiceList.h"

#include <strings.h>

#include <algorithm>

namespace {

// Rows() returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<BonjourServiceList::Row> NoRows;

} // namespace

BonjourServiceList::BonjourServiceList(ServiceBrowser& browser) : m_browser(browser)
{
    m_browser.SetDelegate(this);
}

BonjourServiceList::~BonjourServiceList()
{
    // The browser outlives this object, so it is stopped and its delegate cleared before the
    // members go away.
    m_browser.StopResolving();
    m_browser.Stop();
    m_browser.SetDelegate(nullptr);
}

void BonjourServiceList::Restart()
{
    // The old search ends before its results are cleared. The sort direction is not reset here, so
    // it carries over to the new search.
    m_browser.StopResolving();
    m_browser.Stop();
    m_services.clear();
    m_rows.clear();
    m_current = 0;
    m_passRunning = false;
    m_complete = false;
    m_browser.Search(ServiceType);
    Changed();
}

const std::vector<BonjourServiceList::Row>& BonjourServiceList::Rows() const
{
    return m_complete ? m_rows : NoRows;
}

void BonjourServiceList::didFindService(const std::string& name, bool moreComing)
{
    m_services.push_back(name);
    if (!moreComing)
        StartPass();
}

void BonjourServiceList::didRemoveService(const std::string& name, bool moreComing)
{
    const auto found = std::find(m_services.begin(), m_services.end(), name);
    if (found == m_services.end())
        return;
    const auto index = static_cast<std::size_t>(found - m_services.begin());
    m_services.erase(found);
    const auto row = std::find_if(m_rows.begin(), m_rows.end(),
                                  [&name](const Row& r) { return r.name == name; });
    if (row != m_rows.end())
        m_rows.erase(row);
    // Erasing an earlier service shifts the current one down: with index 2 resolving, removing
    // index 0 makes it index 1.
    if (m_passRunning && index < m_current) {
        --m_current;
    } else if (m_passRunning && index == m_current) {
        // The next service has moved into the erased slot, so the index stays and resolving starts
        // again there; if the last one went, this ends the pass.
        m_browser.StopResolving();
        ResolveCurrent();
        return;
    }
    if (!moreComing)
        Changed();
}

void BonjourServiceList::StartPass()
{
    // A batch can end while an earlier pass still runs; that pass is abandoned and all services
    // are resolved again.
    m_browser.StopResolving();
    m_rows.clear();
    m_current = 0;
    m_complete = false;
    if (m_services.empty()) {
        EndPass();
        return;
    }
    m_passRunning = true;
    ResolveCurrent();
}

void BonjourServiceList::ResolveCurrent()
{
    if (m_current >= m_services.size()) {
        EndPass();
        return;
    }
    m_browser.Resolve(m_services[m_current], ResolveTimeout);
}

void BonjourServiceList::didResolveAddress(const std::string& name,
                                           const std::optional<std::string>& ipv4)
{
    if (!m_passRunning || m_current >= m_services.size() || m_services[m_current] != name)
        return; // an answer for a service no longer asked about
    // A service without an address adds no row but still advances the pass, otherwise the list
    // would never complete.
    if (ipv4)
        m_rows.push_back({name, *ipv4});
    ++m_current;
    ResolveCurrent();
}

void BonjourServiceList::EndPass()
{
    m_passRunning = false;
    m_complete = true;
    Changed();
}

bool BonjourServiceList::SortBy(Column column)
{
    const auto key = [column](const Row& row) -> const std::string& {
        return column == Column::Name ? row.name : row.address;
    };
    std::stable_sort(m_rows.begin(), m_rows.end(), [&key](const Row& a, const Row& b) {
        return strcasecmp(key(a).c_str(), key(b).c_str()) < 0;
    });
    const bool ascending = m_ascending;
    // Reversing the ascending order also reverses rows whose keys compare equal.
    if (!ascending)
        std::reverse(m_rows.begin(), m_rows.end());
    m_ascending = !m_ascending;
    Changed();
    return ascending;
}

std::string BonjourServiceList::NameForAddress(const std::string& address) const
{
    for (const Row& row : Rows())
        if (row.address == address)
            return row.name;
    return std::string();
}

void BonjourServiceList::Changed()
{
    if (m_onChanged)
        m_onChanged();
}
