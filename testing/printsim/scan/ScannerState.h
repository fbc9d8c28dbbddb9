#pragma once
// The scan service's scanner: the alerts standing on its document feeder and disk, each with
// its message, and how many pages of scan jobs its disk holds. Changes of it make the scanner
// alerts (ScannerChanges.h).

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace printsim {

// A condition the scanner reports, by the server event code of its alert.
enum class ScannerCondition : int32_t
{
    DiskFull = 68851,
    AdfError = 68853,
    ReloadOriginals = 68854,
    AdfJam = 68855,
    AdfOpen = 68856,
    FeederEmpty = 68857,
};

// The alert that every condition has cleared; its data are the clearing's message.
constexpr int32_t ScannerAlertsClearedEvent = 68852;

// "diskFull", "adfError", "reloadOriginals", "adfJam", "adfOpen", "feederEmpty"; nullopt for
// any other text.
std::optional<ScannerCondition> ScannerConditionNamed(const std::string& name);
// The condition as its alert's description says it ("ADF jam").
const char* ScannerConditionMeaning(ScannerCondition condition);

struct ScannerState
{
    std::map<ScannerCondition, std::string> alerts; // standing, with their messages
    int32_t diskPages = 0;                          // pages of scan jobs the disk holds; 0: any
};

} // namespace printsim
