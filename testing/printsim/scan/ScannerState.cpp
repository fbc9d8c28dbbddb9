/*
 * Translates scanner conditions to and from text through one table, searched row by row in both
 * directions. Names match exactly, case included. A condition without a row still gets a meaning,
 * the general word "alert".
 */
#include "printsim/scan/ScannerState.h"

namespace printsim {

namespace {

struct ConditionName
{
    ScannerCondition condition;
    const char* name;
    const char* meaning;
};
// A new enumerator needs its own row, or its name gives nullopt when looked up.
constexpr ConditionName Conditions[] = {
    {ScannerCondition::DiskFull, "diskFull", "disk full"},
    {ScannerCondition::AdfError, "adfError", "ADF error"},
    {ScannerCondition::ReloadOriginals, "reloadOriginals", "reload originals"},
    {ScannerCondition::AdfJam, "adfJam", "ADF jam"},
    {ScannerCondition::AdfOpen, "adfOpen", "ADF open"},
    {ScannerCondition::FeederEmpty, "feederEmpty", "feeder empty"},
};

} // namespace

std::optional<ScannerCondition> ScannerConditionNamed(const std::string& name)
{
    for (const ConditionName& row : Conditions)
        if (name == row.name)
            return row.condition;
    return std::nullopt;
}

const char* ScannerConditionMeaning(ScannerCondition condition)
{
    for (const ConditionName& row : Conditions)
        if (row.condition == condition)
            return row.meaning;
    return "alert";
}

} // namespace printsim
