/*
 * Builds a scenario from two environment variables: the single failure is applied first, then the
 * file is read line by line, split at tabs and matched by its first field. File entries only add
 * failures, so none can cancel the one from the environment.
 */
#include "WorkflowScenario.h"

#include <cstdlib>
#include <fstream>

namespace {

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        // Neighbouring tabs give an empty field, and even an empty line gives one, so fields[0]
        // exists.
        fields.push_back(line.substr(from, tab == std::string::npos ? tab : tab - from));
        if (tab == std::string::npos)
            return fields;
        from = tab + 1;
    }
}

void ReadLine(const std::vector<std::string>& fields, WorkflowScenario& scenario)
{
    // Most kinds need their exact field count; a stray tab makes the line ignored.
    const std::string& kind = fields[0];
    if (kind == "workflow" && fields.size() == 5) {
        scenario.records.push_back(
            {static_cast<uint32_t>(std::strtoul(fields[1].c_str(), nullptr, 10)), fields[2],
             fields[3], fields[4]});
    } else if (kind == "login" && fields.size() == 2 && fields[1] == "refused") {
        scenario.loginRefused = true;
    } else if (kind == "fail" && fields.size() == 2) {
        scenario.failingCalls.insert(fields[1]);
    } else if (kind == "create-id" || kind == "duplicate-id") {
        // "create-id" becomes "create", the name WriteId looks up. A later entry replaces an
        // earlier one.
        const std::string call = kind.substr(0, kind.find('-'));
        scenario.ids[call] =
            fields.size() >= 2 ? std::optional<std::string>(fields[1]) : std::nullopt;
    } else if (kind == "data" && fields.size() == 2) {
        scenario.data.push_back(fields[1]);
    }
}

} // namespace

WorkflowScenario WorkflowScenario::Load()
{
    WorkflowScenario scenario;
    if (const char* failing = std::getenv("MR2CLIENT_FAIL")) {
        if (std::string(failing) == "open")
            scenario.loginRefused = true;
        else
            scenario.failingCalls.insert(failing);
    }
    const char* path = std::getenv("MR2CLIENT_SCENARIO");
    if (path == nullptr)
        return scenario;
    // A file that can't be opened yields no lines, leaving the defaults.
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line[0] != '#')
            ReadLine(Fields(line), scenario);
    }
    return scenario;
}
