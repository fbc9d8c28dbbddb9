#pragma once
// What the simulated copier-integration (Tessel) service holds: the copier's components, paper
// sources and date format, the rows of its logs, job lists and counters (each record's fields
// are made from its row by TesselRowNumber and TesselRowText), its counter values and copier
// information, and what the calls that drive the copier sent. A test builds it through
// Scenario::tessel and may take the newer component query away; the calls change it under the
// state's lock.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace printsim {

// One record of a log, job list or counter array: field n of the record holds
// TesselRowNumber(row, n) (cut to the field's width) or TesselRowText(row, n).
struct TesselRow
{
    int32_t number = 0;
    std::string text;
};

inline int32_t TesselRowNumber(const TesselRow& row, int32_t field) { return row.number + field; }
inline std::string TesselRowText(const TesselRow& row, int32_t field)
{
    return row.text + "/" + std::to_string(field);
}

struct TesselScenario
{
    // False: TESSEL_new_getComponents answers -100, as for a server without it.
    bool offersNewerQuery = true;
    std::array<int32_t, 8> components{}; // the older query answers the first four
    std::vector<std::pair<int32_t, int32_t>> olderQueryVersions; // the pairs it arrived with
    std::array<std::optional<std::string>, 3> paperSources;
    int32_t dateFormat = 0;
    std::vector<TesselRow> storageLog;
    std::vector<TesselRow> printLog;
    std::vector<TesselRow> activeJobs;
    std::vector<TesselRow> privateJobs;
    std::optional<std::string> lastListArgument; // the text of the last log or list query
    std::vector<TesselRow> printingCounters;
    std::array<int32_t, 7> counterValues{};
    std::array<int32_t, 8> inputCounters{};
    std::vector<int8_t> copierInfoFirst;
    std::vector<int8_t> copierInfoSecond;
    // The driving calls in the order they arrived, each as its name and its arguments
    // ("TESSEL_deleteJob 7"; an absent string as "<null>").
    std::vector<std::string> driverCalls;
};

} // namespace printsim
