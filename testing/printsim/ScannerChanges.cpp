/*
 * Changes which alerts stand on the scenario's scanner and puts the matching events and log lines
 * in the data's outbox. A raise adds one condition to the alert map and a clear empties it. The
 * disk check adds up the pages of the scan jobs, compares them with the scanner's limit and goes
 * through the raise or the clear, so it has to run after the jobs or the limit change.
 */
#include "printsim/ScannerChanges.h"

#include "printsim/StateChanges.h"

#include <numeric>

namespace printsim {

namespace {

void QueueAlert(ServerData& data, int32_t code, const std::string& message)
{
    // An empty message gives an event with no data, not a lone NUL: "ab" becomes 3 bytes, ""
    // becomes 0.
    std::vector<uint8_t> payload(message.begin(), message.end());
    if (!message.empty())
        payload.push_back(0);
    data.outbox.events.push_back(OutgoingEvent{code, 0, std::move(payload)});
}

std::string Quoted(const std::string& message)
{
    return message.empty() ? "no message" : "\"" + message + "\"";
}

int32_t PagesHeld(const ScanScenario& scan)
{
    return std::accumulate(scan.jobs.begin(), scan.jobs.end(), 0,
                           [](int32_t sum, const ScanJobEntry& job) { return sum + job.pages; });
}

} // namespace

bool RaiseScannerAlert(ServerData& data, ScannerCondition condition, const std::string& message)
{
    ScannerState& scanner = data.scenario.scan.scanner;
    const char* meaning = ScannerConditionMeaning(condition);
    // emplace leaves an existing entry untouched, so a second raise keeps the first message.
    if (!scanner.alerts.emplace(condition, message).second) {
        Log(data, std::string("scanner: ") + meaning + " stands already");
        return false;
    }
    const auto code = static_cast<int32_t>(condition);
    QueueAlert(data, code, message);
    Log(data, "scan alert " + std::to_string(code) + " (" + meaning + "): " + Quoted(message));
    return true;
}

bool ClearScannerAlerts(ServerData& data, const std::string& message)
{
    ScannerState& scanner = data.scenario.scan.scanner;
    if (scanner.alerts.empty()) {
        Log(data, "scanner: no alert stands to clear");
        return false;
    }
    scanner.alerts.clear();
    QueueAlert(data, ScannerAlertsClearedEvent, message);
    Log(data, "scan alert " + std::to_string(ScannerAlertsClearedEvent) +
                  " (all alerts cleared): " + Quoted(message));
    return true;
}

void CheckScannerDisk(ServerData& data)
{
    ScannerState& scanner = data.scenario.scan.scanner;
    if (scanner.diskPages <= 0)
        return;
    const int32_t held = PagesHeld(data.scenario.scan);
    // Exactly at the limit still fits: with diskPages 100, 100 held pages are not full and 101
    // are.
    const bool full = held > scanner.diskPages;
    const bool standing = scanner.alerts.count(ScannerCondition::DiskFull) != 0;
    if (full && !standing) {
        RaiseScannerAlert(data, ScannerCondition::DiskFull,
                          "Scan disk full: " + std::to_string(held) + " of " +
                              std::to_string(scanner.diskPages) + " pages");
    } else if (!full && standing) {
        // The cleared alert speaks for all conditions, so it may go out only when disk full is the
        // last one standing.
        if (scanner.alerts.size() == 1) {
            ClearScannerAlerts(data, "Scan disk has room again");
            return;
        }
        scanner.alerts.erase(ScannerCondition::DiskFull);
        Log(data, "scanner: disk full ends; " + std::to_string(scanner.alerts.size()) +
                      " other alerts stand");
    }
}

} // namespace printsim
