// Server dictionaries: string keys and values by dictionary name. Loads, saves and encryptions
// are only kept as asked. Each handler keeps the items of its request in the order they
// travelled (ManagerScenario::lastItems).
#include "printsim/quarnm/QuarnmServices.h"

#include "quarnm_stubs.h"

#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace printsim::quarnm {

namespace {

using Dictionaries = std::map<std::string, std::map<std::string, std::string>>;

// Stands in for null because building a std::string from a null pointer is undefined; a text that
// really reads "(null)" cannot be told apart afterwards.
std::string ItemText(const char* text)
{
    return text != nullptr ? text : "(null)";
}

// Replaces the whole list instead of appending, so it describes the latest request alone.
void KeepItems(ServerState& state, std::vector<std::string> items)
{
    state.With([&items](ServerData& data) { data.scenario.manager.lastItems = std::move(items); });
}

// An operation of one to three strings that answers its result alone; `apply` gets them in the
// parameters' order (dictionary first) and answers the result.
using Apply = std::function<int32_t(ManagerScenario&, const std::vector<std::string>&)>;

// `strings` must be 1 to 3: it picks the format and bounds both loops over `text`. `apply` is
// captured by value because the handler outlives this call, while the state is held by reference
// and must outlive the handler.
void ServeStrings(ServiceRegistry& registry, const std::string& operation, int strings, Apply apply)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, strings, apply](loopback::ServerCall& call) {
        char* text[3] = {nullptr, nullptr, nullptr}; // as they travel: last parameter first
        const char* formats[] = {"%0#8s", "%0#8s%0#8s", "%0#8s%0#8s%0#8s"};
        // Three pointers are passed whatever the operation; a shorter format fills just the first
        // ones, and the loops below stop at `strings`.
        if (call.Read(formats[strings - 1], &text[0], &text[1], &text[2]) != 0)
            return ProtocolError;
        std::vector<std::string> items;
        for (int index = 0; index < strings; ++index)
            items.push_back(ItemText(text[index]));
        // Kept before the null check, so a request refused with BadParam still leaves its items
        // for a test to look at.
        KeepItems(state, std::move(items));
        std::vector<std::string> params;
        // Turns the travelling order round: a write arrives as value, key, dictionary and reaches
        // `apply` as dictionary, key, value.
        for (int index = strings - 1; index >= 0; --index) {
            if (text[index] == nullptr)
                return BadParam;
            params.emplace_back(text[index]);
        }
        // The result goes into the reply and the call's own status stays 0, even for ItemNotFound.
        // The reads below differ: they return that code as the status.
        const int32_t result =
            state.With([&](ServerData& data) { return apply(data.scenario.manager, params); });
        call.Reply("%n", result);
        return 0;
    });
}

void ServeReads(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("QUARNM_dictEnumerateDicts", [&state](loopback::ServerCall& call) {
        // The names are copied out under the lock, so the reply can point at them after the lock
        // is released. The map yields them sorted.
        std::vector<std::string> names = state.With([](ServerData& data) {
            std::vector<std::string> all;
            for (const auto& [name, entries] : data.scenario.manager.dictionaries)
                all.push_back(name);
            return all;
        });
        std::vector<char*> texts;
        // These pointers lead into `names`, which must stay unchanged until the reply has been
        // made.
        for (std::string& name : names)
            texts.push_back(name.data());
        QUARNMDictList list{texts.data(), static_cast<int32_t>(texts.size())};
        call.Reply("%n%0#8*{", 0, &list, g_QUARNMDictList_fmt, g_QUARNMDictList_offsets);
        return 0;
    });
    registry.Serve("QUARNM_dictEnumerate", [&state](loopback::ServerCall& call) {
        const std::string text = state.With([](ServerData& data) {
            std::string all;
            // Each name ends with a newline, the last one too: dictionaries a and b give "a\nb\n",
            // and no dictionaries give an empty text.
            for (const auto& [name, entries] : data.scenario.manager.dictionaries)
                all += name + "\n";
            return all;
        });
        call.Reply("%n%0#8s", 0, text.c_str());
        return 0;
    });
    registry.Serve("QUARNM_dictRead", [&state](loopback::ServerCall& call) {
        char* key = nullptr;
        char* dictName = nullptr;
        if (call.Read("%O%0#8s%0#8s", nullptr, nullptr, &key, &dictName) != 0)
            return ProtocolError;
        // Kept before the lookup, so a read that finds nothing is recorded as well.
        KeepItems(state, {ItemText(key), ItemText(dictName)});
        std::string value;
        const bool isFound = state.With([&](ServerData& data) {
            Dictionaries& all = data.scenario.manager.dictionaries;
            auto dictionary = all.find(ItemText(dictName));
            // The key is checked first because operator[] below would otherwise insert an empty
            // value for a missing one.
            if (dictionary == all.end() || dictionary->second.count(ItemText(key)) == 0)
                return false;
            value = dictionary->second[ItemText(key)];
            return true;
        });
        if (!isFound)
            return ItemNotFound;
        call.Reply("%n%0#8s", 0, value.c_str());
        return 0;
    });
    registry.Serve("QUARNM_dictReadIndex", [&state](loopback::ServerCall& call) {
        int32_t index = 0;
        char* dictName = nullptr;
        if (call.Read("%O%O%#n%0#8s", nullptr, nullptr, nullptr, nullptr, &index, &dictName) != 0)
            return ProtocolError;
        std::string key;
        std::string value;
        const bool isFound = state.With([&](ServerData& data) {
            Dictionaries& all = data.scenario.manager.dictionaries;
            auto dictionary = all.find(ItemText(dictName));
            if (dictionary == all.end() || index < 0 ||
                static_cast<std::size_t>(index) >= dictionary->second.size())
                return false;
            // The index counts entries in key order, not in the order they were written. With keys
            // a and b, index 1 is b; writing a key that sorts before b moves b to index 2.
            auto entry = std::next(dictionary->second.begin(), index);
            key = entry->first;
            value = entry->second;
            return true;
        });
        if (!isFound)
            return ItemNotFound;
        // The value goes out before the key.
        call.Reply("%n%0#8s%0#8s", 0, value.c_str(), key.c_str());
        return 0;
    });
}

// 0, or -15 for a dictionary the server does not hold.
int32_t Known(ManagerScenario& manager, const std::string& dictName)
{
    return manager.dictionaries.count(dictName) != 0 ? 0 : ItemNotFound;
}

} // namespace

void RegisterDictionaries(ServiceRegistry& registry)
{
    ServeReads(registry);
    // Creates the dictionary if it is missing and overwrites an existing value, so a write with
    // three non-null strings answers 0.
    ServeStrings(registry, "QUARNM_dictWrite", 3, [](ManagerScenario& m, const auto& p) {
        m.dictionaries[p[0]][p[1]] = p[2];
        return 0;
    });
    ServeStrings(registry, "QUARNM_dictDeleteKey", 2, [](ManagerScenario& m, const auto& p) {
        const int32_t known = Known(m, p[0]);
        // Known comes first since operator[] would create the missing dictionary. Deleting the
        // last key leaves an empty dictionary that is still enumerated.
        if (known != 0 || m.dictionaries[p[0]].erase(p[1]) == 0)
            return ItemNotFound;
        return 0;
    });
    ServeStrings(registry, "QUARNM_dictDelete", 1, [](ManagerScenario& m, const auto& p) {
        return m.dictionaries.erase(p[0]) != 0 ? 0 : ItemNotFound;
    });
    for (const char* operation : {"QUARNM_dictLoad", "QUARNM_dictSave"}) {
        // Both operations append the same kind of pair, without the operation's name and without
        // checking that the dictionary exists.
        ServeStrings(registry, operation, 2, [](ManagerScenario& m, const auto& p) {
            m.dictionaryRequests.emplace_back(p[0], p[1]);
            return 0;
        });
    }
    ServeStrings(registry, "QUARNM_dictEncrypt", 1, [](ManagerScenario& m, const auto& p) {
        const int32_t known = Known(m, p[0]);
        // Only a dictionary that is held gets recorded, with the fixed word "encrypt" as the
        // second string.
        if (known == 0)
            m.dictionaryRequests.emplace_back(p[0], "encrypt");
        return known;
    });
}

} // namespace printsim::quarnm
