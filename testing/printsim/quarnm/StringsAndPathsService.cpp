// Localized-string entries the server takes, and FSP path lists by scope. The localized-string
// handlers keep the items of their request in the order they travelled
// (ManagerScenario::lastItems).
#include "printsim/quarnm/QuarnmServices.h"

#include "quarnm_stubs.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace printsim::quarnm {

namespace {

// The most entries one call adds when it sends no array to bound them.
constexpr int32_t MaxEntriesWithoutArrays = 1024;

// Keeps a NULL string apart from an empty one: NULL becomes nullopt, "" an empty std::string. The
// result owns its characters, so it can be stored after the request's buffers are gone.
std::optional<std::string> Text(const char* text)
{
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// Renders a string for lastItems, which holds plain strings and so needs a visible marker for
// NULL.
std::string ItemText(const char* text)
{
    return text != nullptr ? text : "(null)";
}

// The reverse of Text, without a copy: the pointer is borrowed from the optional and holds only
// while that optional lives unchanged.
const char* TextOf(const std::optional<std::string>& text)
{
    return text ? text->c_str() : nullptr;
}

// The handlers capture the server state by reference, so it must outlive the registry's use of
// them.
void ServeLocalizedStrings(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("QUARNM_locl_addString", [&state](loopback::ServerCall& call) {
        char* string4 = nullptr;
        int32_t number2 = 0;
        int32_t number1 = 0;
        char* string3 = nullptr;
        char* string2 = nullptr;
        char* string1 = nullptr;
        // The arguments travel in reverse, string4 first and string1 last; the targets must follow
        // the format string's order.
        if (call.Read("%08s%n%n%08s%08s%08s", &string4, &number2, &number1, &string3, &string2,
                      &string1) != 0)
            return ProtocolError;
        state.With([&](ServerData& data) {
            ManagerScenario& manager = data.scenario.manager;
            // Kept in travel order, while the stored entry below runs from string1 to string4.
            // Both lists have to change together with the format.
            manager.lastItems = {ItemText(string4),       std::to_string(number2),
                                 std::to_string(number1), ItemText(string3),
                                 ItemText(string2),       ItemText(string1)};
            manager.localizedStrings.push_back(
                {Text(string1), Text(string2), Text(string3), number1, number2, Text(string4)});
        });
        call.Reply("%n", 0);
        return 0;
    });
    registry.Serve("QUARNM_locl_addStrings", [&state](loopback::ServerCall& call) {
        int32_t count = 0;
        char** strings[4] = {};   // strings4, strings3, strings2, strings1 as they travel
        int32_t* numbers[2] = {}; // numbers2, numbers1
        // One length per array, in travel order: 0 strings4, 1 numbers2, 2 numbers1, 3 strings3, 4
        // strings2, 5 strings1.
        int32_t counts[6] = {};
        if (call.Read("%n%0n@08s%0n@8n%0n@8n%0n@08s%0n@08s%0n@08s", &count, &strings[0], 1,
                      &counts[0], &numbers[0], 1, &counts[1], &numbers[1], 1, &counts[2],
                      &strings[1], 1, &counts[3], &strings[2], 1, &counts[4], &strings[3], 1,
                      &counts[5]) != 0)
            return ProtocolError;
        // Must list the arrays in the order of counts, since the check below pairs them by index.
        const void* arrays[6] = {strings[0], numbers[0], numbers[1],
                                 strings[1], strings[2], strings[3]};
        // An array may be NULL, but one that is sent must have exactly count entries. With count 3
        // and a strings1 of length 2 the call ends in BadParam before anything is stored. This is
        // what keeps array[index] in range further down.
        for (int index = 0; index < 6; ++index) {
            if (arrays[index] != nullptr && counts[index] != count)
                return BadParam;
        }
        const bool sendsAnArray = std::any_of(std::begin(arrays), std::end(arrays),
                                              [](const void* array) { return array != nullptr; });
        // With all six arrays NULL no length confirms count, so it is capped: 1024 adds that many
        // blank entries, 1025 is refused.
        if (!sendsAnArray && count > MaxEntriesWithoutArrays)
            return BadParam;
        state.With([&](ServerData& data) {
            ManagerScenario& manager = data.scenario.manager;
            manager.lastItems = {std::to_string(count)};
            for (int32_t index = 0; index < count; ++index) {
                // Reads one entry of either array type. A NULL array yields a value-initialized
                // element: 0 for numbers, a null pointer for strings, which Text then stores as
                // nullopt.
                const auto at = [index](auto* array) {
                    using Element = std::remove_reference_t<decltype(array[index])>;
                    return array != nullptr ? array[index] : Element{};
                };
                manager.localizedStrings.push_back({Text(at(strings[3])), Text(at(strings[2])),
                                                    Text(at(strings[1])), at(numbers[1]),
                                                    at(numbers[0]), Text(at(strings[0]))});
            }
        });
        call.Reply("%n", 0);
        return 0;
    });
}

// The C records of a scope's paths over the strings they were made from.
class WirePaths
{
public:
    // The records point into the strings of paths, so that vector must outlive this object and
    // stay unchanged. The casts only fit the C record's non-const fields.
    WirePaths(int32_t scope, const std::vector<FspPath>& paths)
    {
        for (const FspPath& path : paths) {
            ConcordFSP_Path record{};
            record.path = const_cast<char*>(TextOf(path.path));
            record.creds.credential1 = const_cast<char*>(TextOf(path.credential1));
            record.creds.credential2 = const_cast<char*>(TextOf(path.credential2));
            record.creds.credential3 = const_cast<char*>(TextOf(path.credential3));
            m_records.push_back(record);
        }
        m_list.scope = scope;
        // Taken after the loop because push_back may move the records. An empty scope is sent as
        // NULL with count 0.
        m_list.paths = m_records.empty() ? nullptr : m_records.data();
        m_list.count = static_cast<int32_t>(m_records.size());
    }

    ConcordFSP_List* Get() { return &m_list; }

private:
    std::vector<ConcordFSP_Path> m_records;
    ConcordFSP_List m_list{};
};

void ServePathLists(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("QUARNM_FSP_get", [&state](loopback::ServerCall& call) {
        int32_t scope = 0;
        if (call.Read("%O%n", nullptr, nullptr, &scope) != 0)
            return ProtocolError;
        // A local copy, so the pointers WirePaths takes refer to strings that live until the reply
        // has been made.
        const std::vector<FspPath> paths =
            state.With([scope](ServerData& data) { return data.scenario.manager.fspPaths[scope]; });
        WirePaths wire(scope, paths);
        call.Reply("%n%08*{", 0, wire.Get(), g_ConcordFSP_List_fmt, g_ConcordFSP_List_offsets);
        return 0;
    });
    registry.Serve("QUARNM_FSP_set", [&state](loopback::ServerCall& call) {
        ConcordFSP_List* list = nullptr;
        if (call.Read("%08*{", &list, g_ConcordFSP_List_fmt, g_ConcordFSP_List_offsets) != 0)
            return ProtocolError;
        if (list == nullptr)
            return BadParam;
        std::vector<FspPath> paths;
        // A NULL paths pointer gives an empty list whatever count says.
        for (int32_t index = 0; list->paths != nullptr && index < list->count; ++index) {
            const ConcordFSP_Path& path = list->paths[index];
            paths.push_back({Text(path.path), Text(path.creds.credential1),
                             Text(path.creds.credential2), Text(path.creds.credential3)});
        }
        // Replaces the scope's whole list rather than adding to it, so an empty list clears the
        // scope.
        state.With([&](ServerData& data) { data.scenario.manager.fspPaths[list->scope] = paths; });
        call.Reply("%n", 0);
        return 0;
    });
}

} // namespace

void RegisterStringsAndPaths(ServiceRegistry& registry)
{
    ServeLocalizedStrings(registry);
    ServePathLists(registry);
}

} // namespace printsim::quarnm
