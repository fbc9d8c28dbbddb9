#pragma once
// A scenario read from a file (README.md, "Scenario files"): an XML document in UTF-8 whose
// root element is <printserver>. A file that does not read, parse or follow the format is
// refused with a message that names the fault; nothing of it is kept.

#include "printsim/Scenario.h"

#include <optional>
#include <string>

namespace printsim {

struct ScenarioFileResult
{
    std::optional<Scenario> scenario;
    std::string message; // why the file was refused; empty on success
};

// Files an element names with source="..." are read relative to the scenario file's folder and
// must stay below it.
ScenarioFileResult LoadScenarioFile(const std::string& path);
// The same for a document in memory; sources are read below `folder`.
ScenarioFileResult ParseScenario(const std::string& document, const std::string& folder);

} // namespace printsim
