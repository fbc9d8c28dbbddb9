// The paper-catalog family: cpcat's PCAT interface over ServerData::paperCatalog. A value read
// answers at most the bound the client sent unless the catalog ignores it; a row answers the
// medium's value of each column asked (empty for a column it lacks). Codes, as the call's
// status: -10 a request that does not decode; as the result: -15 an unknown medium or internal
// value.
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"

#include "cpcat_fingerprints.h"

#include <algorithm>
#include <string>
#include <vector>

namespace printsim {

namespace {

// The handlers here return these codes without calling Reply, so a failed call carries no values.
constexpr int32_t ProtocolError = -10;
constexpr int32_t NotFound = -15;

// The texts of a reply's string array.
class TextArray
{
public:
    // The pointers refer to the strings of m_texts, not to the caller's, so the argument may go
    // away after construction. They hold only while this object lives, and m_texts must not change
    // once they are taken. A copy of the object would still point into the strings of the
    // original.
    explicit TextArray(const std::vector<std::string>& texts) : m_texts(texts)
    {
        for (const std::string& text : m_texts)
            m_pointers.push_back(text.c_str());
    }
    const char** Get() { return m_pointers.data(); }
    int32_t Count() const { return static_cast<int32_t>(m_pointers.size()); }

private:
    std::vector<std::string> m_texts;
    std::vector<const char*> m_pointers;
};

// The result points into catalog.media, so it may be used only while the catalog cannot change.
// The callers use it inside State().With and copy out what they need. When two media share an id,
// the first one in the list is found.
const CatalogMedium* FindMedium(const PaperCatalogData& catalog, uint32_t id)
{
    auto found = std::find_if(catalog.media.begin(), catalog.media.end(),
                              [id](const CatalogMedium& medium) { return medium.id == id; });
    return found == catalog.media.end() ? nullptr : &*found;
}

// Cuts from the end: five texts with a bound of 3 answer the first three, and with ignoresBound
// all five. The texts are taken by value because the cut changes them.
int32_t ReplyTexts(loopback::ServerCall& call, std::vector<std::string> texts, int32_t bound,
                   bool ignoresBound)
{
    // A negative bound is raised to 0 before the cast, since casting -1 to std::size_t would ask
    // for an enormous vector. With a bound of -1 the answer is an empty array.
    if (!ignoresBound && static_cast<int32_t>(texts.size()) > bound)
        texts.resize(static_cast<std::size_t>(std::max(bound, 0)));
    TextArray array(texts);
    // The arguments must follow the format one for one: the result, one null for %O, then the
    // array with its number of dimensions (1) and its size. The count is taken after the cut, so
    // it matches what is sent.
    call.Reply("%n%O%0n@08*s", 0, nullptr, array.Get(), 1, array.Count());
    return 0;
}

void ServeHeader(ServiceRegistry& registry)
{
    // The handlers capture this reference and not a copy, so the state must outlive every handler
    // registered here.
    ServerState& state = registry.State();
    registry.Serve("PCAT_getChecksum", [&state](loopback::ServerCall& call) {
        const int32_t checksum =
            state.With([](ServerData& data) { return data.paperCatalog.checksum; });
        // %n takes the result by value while %0n takes an address, hence the named local.
        call.Reply("%n%0n", 0, &checksum);
        return 0;
    });
    registry.Serve("PCAT_getVersionString", [&state](loopback::ServerCall& call) {
        // The lambda returns a copy of the string, so c_str() below stays valid after With has
        // returned.
        const std::string version =
            state.With([](ServerData& data) { return data.paperCatalog.version; });
        call.Reply("%n%08s", 0, version.c_str());
        return 0;
    });
    registry.Serve("PCAT_getVisibleColumnNames", [&state](loopback::ServerCall& call) {
        char* locale = nullptr;
        // In Read a %O takes two arguments, where in Reply it takes one. The three here account
        // for the six nulls, and the locale is the only value kept.
        if (call.Read("%O%O%O%08s", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      &locale) != 0)
            return ProtocolError;
        std::vector<std::string> ids;
        std::vector<std::string> names;
        state.With([&](ServerData& data) {
            // An absent locale is logged as an empty string, so a test reading the log cannot tell
            // the two apart.
            data.paperCatalog.localesAsked.push_back(locale != nullptr ? locale : "");
            for (const auto& [id, name] : data.paperCatalog.visibleColumns) {
                ids.push_back(id);
                names.push_back(name);
            }
        });
        // Both arrays are filled by the same loop, so index i is the same column in each and one
        // count serves for both. The names travel before the ids, the reverse of the order in
        // visibleColumns.
        TextArray idArray(ids);
        TextArray nameArray(names);
        const int32_t count = idArray.Count();
        call.Reply("%n%O%0n@08*s%0n@08*s", 0, nullptr, nameArray.Get(), 1, count, idArray.Get(),
                   1, count);
        return 0;
    });
}

void ServeMedia(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("PCAT_getMIDs", [&state](loopback::ServerCall& call) {
        std::vector<uint32_t> ids;
        std::vector<std::string> names;
        // Ids and names are copied out in one pass under With, so they stay parallel and come from
        // the same state of the catalog.
        state.With([&](ServerData& data) {
            for (const CatalogMedium& medium : data.paperCatalog.media) {
                ids.push_back(medium.id);
                names.push_back(medium.name);
            }
        });
        TextArray nameArray(names);
        const int32_t count = nameArray.Count();
        call.Reply("%n%O%0n@08*s%0n@8n", 0, nullptr, nameArray.Get(), 1, count, ids.data(), 1,
                   count);
        return 0;
    });
    registry.Serve("PCAT_getPPDKeys", [&state](loopback::ServerCall& call) {
        const std::vector<std::string> keys =
            state.With([](ServerData& data) { return data.paperCatalog.ppdKeys; });
        // No bound is read from the request. Passing the list's own size makes the cut in
        // ReplyTexts do nothing.
        return ReplyTexts(call, keys, static_cast<int32_t>(keys.size()), false);
    });
    registry.Serve("PCAT_fetchPPDValues", [&state](loopback::ServerCall& call) {
        int32_t bound = 0;
        uint32_t id = 0;
        if (call.Read("%O%O%n%n", nullptr, nullptr, nullptr, nullptr, &bound, &id) != 0)
            return ProtocolError;
        bool ignoresBound = false;
        std::vector<std::string> values;
        // The values are copied inside With because the medium pointer must not be used after it.
        // Whether the medium exists is returned separately, so a known medium without values
        // answers an empty array and not NotFound.
        const bool known = state.With([&](ServerData& data) {
            ignoresBound = data.paperCatalog.ignoresValueBound;
            const CatalogMedium* medium = FindMedium(data.paperCatalog, id);
            if (medium != nullptr)
                values = medium->ppdValues;
            return medium != nullptr;
        });
        return known ? ReplyTexts(call, values, bound, ignoresBound) : NotFound;
    });
    registry.Serve("PCAT_getInternalValueForMID", [&state](loopback::ServerCall& call) {
        char* name = nullptr;
        uint32_t id = 0;
        if (call.Read("%O%08s%n", nullptr, nullptr, &name, &id) != 0)
            return ProtocolError;
        std::string value;
        // An unknown medium, an absent name and a name without an entry all end in NotFound. The
        // null test must come before find, which would otherwise build a std::string from a null
        // pointer.
        const bool found = state.With([&](ServerData& data) {
            const CatalogMedium* medium = FindMedium(data.paperCatalog, id);
            if (medium == nullptr || name == nullptr)
                return false;
            auto entry = medium->internalValues.find(name);
            if (entry == medium->internalValues.end())
                return false;
            value = entry->second;
            return true;
        });
        if (!found)
            return NotFound;
        call.Reply("%n%08s", 0, value.c_str());
        return 0;
    });
}

void ServeRows(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("PCAT_fetchRowForMID", [&state](loopback::ServerCall& call) {
        int32_t bound = 0;
        char** columns = nullptr;
        int32_t columnCount = 0;
        char* locale = nullptr;
        uint32_t id = 0;
        // The column array takes three arguments: the pointer, its number of dimensions and the
        // address of its count. The bound comes ahead of it and is independent of columnCount.
        if (call.Read("%O%O%n%0@08s%08s%n", nullptr, nullptr, nullptr, nullptr, &bound, &columns,
                      1, &columnCount, &locale, &id) != 0)
            return ProtocolError;
        bool ignoresBound = false;
        std::vector<std::string> values;
        const bool known = state.With([&](ServerData& data) {
            // The locale is logged before the medium is looked up, so a read of an unknown id is
            // logged too.
            data.paperCatalog.localesAsked.push_back(locale != nullptr ? locale : "");
            ignoresBound = data.paperCatalog.ignoresValueBound;
            const CatalogMedium* medium = FindMedium(data.paperCatalog, id);
            // One value is added per column asked, so positions match the request: columns "a",
            // null, "z" on a row holding only a=1 give "1", "", "". An absent column array gives
            // an empty row.
            for (int32_t i = 0; medium != nullptr && columns != nullptr && i < columnCount; ++i) {
                auto value = columns[i] != nullptr ? medium->row.find(columns[i])
                                                   : medium->row.end();
                values.push_back(value != medium->row.end() ? value->second : std::string());
            }
            return medium != nullptr;
        });
        // The bound applies to the finished row, so three columns asked with a bound of 2 answer
        // the values of the first two.
        return known ? ReplyTexts(call, values, bound, ignoresBound) : NotFound;
    });
}

} // namespace

void RegisterPcatFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cpcat_fingerprints);
    ServeHeader(registry);
    ServeMedia(registry);
    ServeRows(registry);
    ServeVersionQuery(registry, "PCAT_query_api_version", 1, 0);
}

} // namespace printsim
