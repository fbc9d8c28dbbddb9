#pragma once
// The scan records as the simulated server sends and reads them: records over the state's
// strings (valid while the state they were built from is unchanged) and attribute lists read
// from a request.

#include "printsim/scan/ScanScenario.h"

#include "scan_stubs.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace printsim::scan {

// A ScanAttributes record over a list of pairs.
class WireScanAttributes
{
public:
    explicit WireScanAttributes(const std::vector<ScanPair>& pairs);
    WireScanAttributes(const WireScanAttributes&) = delete;
    WireScanAttributes& operator=(const WireScanAttributes&) = delete;
    ScanAttributes* Record() { return &m_record; }

private:
    std::vector<char*> m_keys;
    std::vector<char*> m_values;
    ScanAttributes m_record{};
};

// A ScanJobList record over jobs of the state (or engine boxes shown as jobs).
class WireScanJobList
{
public:
    WireScanJobList() = default;
    WireScanJobList(const WireScanJobList&) = delete;
    WireScanJobList& operator=(const WireScanJobList&) = delete;
    void Add(const ScanJobEntry& job);
    ScanJobList* Record();

private:
    std::vector<ScanJob> m_jobs;
    std::vector<std::unique_ptr<WireScanAttributes>> m_attributes;
    ScanJobList m_record{};
};

// A ScanMailboxList_t record over names of the state.
class WireMailboxList
{
public:
    void Add(const std::string& name);
    ScanMailboxList_t* Record();

private:
    std::vector<char*> m_names;
    ScanMailboxList_t m_record{};
};

// The pairs of an attribute list a request carried (null: none).
std::vector<ScanPair> PairsOf(const ScanAttributes* attributes);
std::optional<std::string> TextOf(const char* text);

} // namespace printsim::scan
