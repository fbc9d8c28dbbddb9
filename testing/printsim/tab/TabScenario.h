#pragma once
// What the simulated tab-template service holds: the templates (in the order they were added,
// each known by its first string) and the tabs of jobs by key, in the extended form: an old
// record's eight values are the extended one's value list. A test builds it through
// Scenario::tab and may take the extended operations away; the calls change it under the
// state's lock.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace printsim {

struct TabTemplateEntry
{
    std::optional<std::string> string1; // the template's key
    std::optional<std::string> string2;
    std::array<int32_t, 12> values{};   // value1..value12
    std::vector<int32_t> valueList;     // the old form's value13..value20 (eight at most)
};

struct TabSettingEntry
{
    std::optional<std::string> string1;
    std::optional<std::string> string2;
    int32_t value1 = 0;
    std::vector<int32_t> valueList;     // the old form's value2..value9 (eight at most)
};

struct TabJobEntry
{
    std::optional<std::string> string1;
    std::optional<std::string> string2;
    std::array<int32_t, 5> values{};    // value1..value5
    std::vector<TabSettingEntry> settings;
};

struct TabScenario
{
    // False: the five extended operations answer -100, as for a server without them.
    bool offersExtended = true;
    std::vector<TabTemplateEntry> templates;
    std::map<std::string, TabJobEntry> tabs; // by the tabs key
};

} // namespace printsim
