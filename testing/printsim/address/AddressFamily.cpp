// The ADDRESS family: caddress's (and cquarn's) address books. A book opens as the local book
// "user" (type 1) or the LDAP book number 21 (type 16) and is read page by page, its end flag 1
// with the last page; any other description opens nothing and answers -110 with id 0. The
// plain operations keep one table of aliases, read as the book "aliases" of "alias=address"
// strings. A refused call (unknown book id, request that does not read) answers with its code
// as the call's status; the service's own failures come as the reply's result.
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"
#include "printsim/entries/PageService.h"
#include "printsim/entries/StoredEntries.h"

#include "caddress_fingerprints.h"
#include "caddress_stubs.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace printsim {

namespace {

using entries::EntryPages;
using entries::StoredEntry;

constexpr int32_t BadParam = -1;
constexpr int32_t ProtocolError = -10;
constexpr int32_t InvalidHandle = -12;
constexpr int32_t OpenError = -110;       // CONCORD_RESULT_ADDRESS_DATABASE_OPEN_ERROR
constexpr int32_t DuplicateEntry = -113;  // CONCORD_RESULT_ADDRESS_DUPLICATE_ENTRY
constexpr int32_t NotPresent = -117;      // CONCORD_RESULT_ADDRESS_NOT_PRESENT
constexpr int32_t LocalBook = 1;          // ADDRESSBOOK_LOCAL
constexpr int32_t LdapBook = 16;          // ADDRESSBOOK_LDAP
constexpr int32_t DirectoryNumber = 21;
constexpr const char* AliasBook = "aliases";

struct AddressData
{
    // One mutex covers the books, the id counter and the aliases, and the handlers hold it only
    // for the map work or a short reply.
    std::mutex mutex;
    std::map<int32_t, EntryPages> books; // open books by id, guarded by mutex
    // Starting at 1 keeps 0 free as the id sent back when nothing was opened.
    int32_t nextId = 1;                  // guarded by mutex
    std::map<std::string, std::string> aliases; // guarded by mutex
};

using Data = std::shared_ptr<AddressData>;

// The entries a description names, or nothing.
const std::vector<StoredEntry>* BookOf(int32_t type, const sAddrBookInfo* info)
{
    if (info == nullptr)
        return nullptr;
    // The pointers are tested from the outside in before strcmp reads the name, so a record
    // without a local part or a name falls through to the final nullptr.
    if (type == LocalBook && info->local != nullptr && info->local->name != nullptr &&
        std::strcmp(info->local->name, "user") == 0)
        return &entries::LocalUserBook();
    if (type == LdapBook && info->ldap != nullptr && info->ldap->number == DirectoryNumber)
        return &entries::DirectoryEntries();
    return nullptr;
}

void ServeBooks(ServiceRegistry& registry, const Data& data)
{
    registry.Serve("ADDRESS_OpenBookEx", [data](loopback::ServerCall& call) {
        int32_t number = 0;
        sAddrBookInfo* info = nullptr;
        int32_t type = 0;
        if (call.Read("%n%0#8*{%n%O", &number, &info, g_sAddrBookInfo_fmt,
                      g_sAddrBookInfo_offsets, &type, nullptr, nullptr) != 0)
            return ProtocolError;
        const std::vector<StoredEntry>* book = BookOf(type, info);
        int32_t id = 0;
        // The counter moves only for a book that exists. If the first open succeeds, the second
        // names an unknown book and the third succeeds, they answer ids 1, 0 and 2.
        if (book != nullptr) {
            std::lock_guard<std::mutex> lock(data->mutex);
            id = data->nextId++;
            // Each open gets its own EntryPages, so two ids opened on the same book are paged
            // separately.
            data->books[id] = EntryPages(*book);
        }
        call.Reply("%n%0n", book != nullptr ? 0 : OpenError, &id);
        return 0;
    });
    registry.Serve("ADDRESS_CloseBookEx", [data](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%n", &id) != 0)
            return ProtocolError;
        std::lock_guard<std::mutex> lock(data->mutex);
        // erase returns how many entries it removed, so closing an id twice answers InvalidHandle
        // the second time. A closed id is not handed out again until a reset restarts the counter.
        if (data->books.erase(id) == 0)
            return InvalidHandle;
        call.Reply("%n", 0);
        return 0;
    });
}

// The next page of an open book.
entries::PageSource BookPages(const Data& data)
{
    // The returned function holds its own shared_ptr to the data. It returns false for an id that
    // is not open and leaves page and endFlag untouched in that case.
    return [data](int32_t id, int32_t number, std::vector<StoredEntry>& page, int32_t& endFlag) {
        std::lock_guard<std::mutex> lock(data->mutex);
        const auto found = data->books.find(id);
        if (found == data->books.end())
            return false;
        // The lock is still held here, so a close on another thread cannot erase the book while
        // its page is being taken.
        found->second.TakePage(number, page, endFlag);
        return true;
    };
}

// The alias table as the strings of one book.
std::vector<std::string> AliasStrings(AddressData& data)
{
    // The strings are copies, so the caller can build its reply after the lock is gone.
    std::lock_guard<std::mutex> lock(data.mutex);
    std::vector<std::string> strings;
    // The map yields the aliases in sorted order whatever order they were added in: "b" for "y"
    // and then "a" for "x" come out as "a=x", "b=y".
    for (const auto& [alias, address] : data.aliases)
        strings.push_back(alias + "=" + address);
    return strings;
}

// A request without a book name means the alias table too, so null must be tested before strcmp
// sees it.
bool IsAliasBook(const char* name)
{
    return name == nullptr || std::strcmp(name, AliasBook) == 0;
}

void ServeBookStrings(ServiceRegistry& registry, const Data& data)
{
    registry.Serve("ADDRESS_sGetAddrBook", [data](loopback::ServerCall& call) {
        char* name = nullptr;
        if (call.Read("%O%08s", nullptr, nullptr, &name) != 0)
            return ProtocolError;
        if (!IsAliasBook(name)) {
            // The refusal still needs an argument for the record in the reply format, so a null
            // record goes with the error result.
            call.Reply("%n%08*{", OpenError, nullptr, g_sAddressBook_fmt, g_sAddressBook_offsets);
            return 0;
        }
        std::vector<std::string> strings = AliasStrings(*data);
        // These pointers lead into strings, which must neither change nor go out of scope before
        // Reply has run.
        std::vector<char*> texts;
        for (std::string& text : strings)
            texts.push_back(text.data());
        // An empty alias table is a success with a count of 0, not an error.
        sAddressBook book{texts.data(), static_cast<int32_t>(texts.size())};
        call.Reply("%n%08*{", 0, &book, g_sAddressBook_fmt, g_sAddressBook_offsets);
        return 0;
    });
    registry.Serve("ADDRESS_clearAddrBook", [data](loopback::ServerCall& call) {
        char* name = nullptr;
        if (call.Read("%08s", &name) != 0)
            return ProtocolError;
        if (IsAliasBook(name)) {
            // The lock covers the clearing alone and is released at the end of this block, before
            // the reply is made.
            std::lock_guard<std::mutex> lock(data->mutex);
            data->aliases.clear();
        }
        call.Reply("%n", IsAliasBook(name) ? 0 : OpenError);
        return 0;
    });
}

void ServeAliases(ServiceRegistry& registry, const Data& data)
{
    registry.Serve("ADDRESS_sAddAlias", [data](loopback::ServerCall& call) {
        char* address = nullptr;
        char* alias = nullptr;
        if (call.Read("%08s%08s", &address, &alias) != 0)
            return ProtocolError;
        // The address comes first in the request although the table is keyed by alias. Both are
        // needed, since std::string cannot be built from a null pointer.
        if (alias == nullptr || address == nullptr)
            return BadParam;
        std::lock_guard<std::mutex> lock(data->mutex);
        // emplace leaves an existing entry as it is. Adding "a" for "x" and then "a" for "y"
        // answers -113 the second time, and "a" still stands for "x".
        const bool added = data->aliases.emplace(alias, address).second;
        call.Reply("%n", added ? 0 : DuplicateEntry);
        return 0;
    });
    registry.Serve("ADDRESS_sDeleteAlias", [data](loopback::ServerCall& call) {
        char* address = nullptr;
        char* alias = nullptr;
        if (call.Read("%08s%08s", &address, &alias) != 0)
            return ProtocolError;
        if (alias == nullptr)
            return BadParam;
        std::lock_guard<std::mutex> lock(data->mutex);
        const auto found = data->aliases.find(alias);
        // The end test must come first, because the right side reads the found entry. A null
        // address deletes the alias whatever it stands for; a given address must equal the stored
        // one, otherwise the entry stays and the answer is NotPresent.
        const bool matches = found != data->aliases.end() &&
                             (address == nullptr || found->second == address);
        if (matches)
            data->aliases.erase(found);
        call.Reply("%n", matches ? 0 : NotPresent);
        return 0;
    });
    // The second string names the book; only the alias table is kept.
    registry.Serve("ADDRESS_sResolveAlias", [data](loopback::ServerCall& call) {
        char* name = nullptr;
        char* alias = nullptr;
        if (call.Read("%O%08s%08s", nullptr, nullptr, &name, &alias) != 0)
            return ProtocolError;
        if (alias == nullptr)
            return BadParam;
        // The address is copied out under the lock and stays empty unless the alias is found and
        // the name means the alias table. The reply can then be made without the lock.
        std::string address;
        {
            std::lock_guard<std::mutex> lock(data->mutex);
            const auto found = data->aliases.find(alias);
            if (found != data->aliases.end() && IsAliasBook(name))
                address = found->second;
        }
        if (address.empty())
            call.Reply("%n%08s", NotPresent, static_cast<const char*>(nullptr));
        else
            call.Reply("%n%08s", 0, address.c_str());
        return 0;
    });
}

} // namespace

void RegisterAddressFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_caddress_fingerprints);
    // Every handler and the reset hook copy this shared_ptr, so the data lives as long as any of
    // them does, well past the end of this function.
    const Data data = std::make_shared<AddressData>();
    // A reset drops the open books and aliases and restarts the ids, so the first book opened
    // afterwards has id 1 again. An id kept from before the reset is unknown until that number is
    // handed out anew.
    registry.OnReset([data] {
        std::lock_guard<std::mutex> lock(data->mutex);
        data->books.clear();
        data->nextId = 1;
        data->aliases.clear();
    });
    ServeBooks(registry, data);
    // Both read operations draw on the same map of open books, so an id from ADDRESS_OpenBookEx
    // works with either. They differ in the record types and format tables the entries are written
    // with.
    entries::ServePages<ConcordAddressList, ConcordAddressEntry, ConcordAddressAttr,
                        ConcordAddressVal>(registry, "ADDRESS_ReadBookEntriesEx",
                                           g_ConcordAddressList_fmt, g_ConcordAddressList_offsets,
                                           BookPages(data));
    entries::ServePages<ConcordAddressListEx, ConcordAddressEntryEx, ConcordAddressAttrEx,
                        ConcordAddressValEx>(registry, "ADDRESS_ReadBookEntriesEx1",
                                             g_ConcordAddressListEx_fmt,
                                             g_ConcordAddressListEx_offsets, BookPages(data));
    ServeBookStrings(registry, data);
    ServeAliases(registry, data);
    ServeVersionQuery(registry, "ADDRESS_query_api_version", 1, 6);
}

} // namespace printsim
