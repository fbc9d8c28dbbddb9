// The SFTP family: csftp's (and cquarn's) send-to-server interface. The service keeps what it is
// sent (state.sendToServer): transfer sessions and the files put in them, destinations sent and
// validated, log requests, the default proxy settings and address books of attribute lists. A
// validation answers the state's text. A request that does not read with the operation's
// format is refused with -10 as the call's status, a closed or unknown session with -12; a book
// or entry the server lacks is the reply's result (-120, -121).
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"
#include "printsim/WireAttributes.h"

#include "csftp_fingerprints.h"
#include "sftp_stubs.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace printsim {

namespace {

constexpr int32_t ProtocolError = -10;
constexpr int32_t InvalidHandle = -12;
constexpr int32_t BookNotFound = -120;  // CONCORD_RESULT_SFTP_ADDRBOOK_ERROR
constexpr int32_t EntryNotFound = -121; // CONCORD_RESULT_SFTP_ADDR_NOT_FOUND

// Keeps a null text apart from an empty one: null becomes nullopt.
std::optional<std::string> TextOf(const char* text)
{
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// A null list becomes nullopt, while a list without attributes is still a value, so what is kept
// shows whether the client sent one.
std::optional<std::vector<Attribute>> ListOf(const ConcordAttributes* list)
{
    return list != nullptr ? std::optional<std::vector<Attribute>>(AttributesOf(*list))
                           : std::nullopt;
}

// The initialisers are matched to SftpDestination by position, so they must follow its declaration
// order. The six texts share one type, and a swapped pair would compile unnoticed.
SftpDestination DestinationOf(const sftp_struct& record)
{
    return {TextOf(record.string1),    TextOf(record.string2), TextOf(record.userName),
            TextOf(record.string4),    TextOf(record.string5), TextOf(record.remoteFile),
            record.integer1,           record.integer2,        record.integer3,
            ListOf(record.extraParams)};
}

// The three handlers work on one set of open ids: opening inserts, putting looks up, closing
// erases. Each returns ProtocolError before touching the state when its request does not read.
void ServeSessions(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("SFTP_OpenSession", [&state](loopback::ServerCall& call) {
        ConcordAttributes* options = nullptr;
        int32_t number = 0;
        char* texts[3] = {};
        // The texts are read into the array from its end: the first string of the request lands in
        // texts[2] and the last in texts[0]. Options, number and texts are read to satisfy the
        // format but are not kept.
        if (call.Read("%O%08*{%n%08s%08s%08s", nullptr, nullptr, &options, g_ConcordAttributes_fmt,
                      g_ConcordAttributes_offsets, &number, &texts[2], &texts[1], &texts[0]) != 0)
            return ProtocolError;
        int32_t id = 0;
        const int32_t result = state.With([&](ServerData& data) {
            SendToServerData& sftp = data.sendToServer;
            // The id is assigned inside the insert, so the first session gets 1 and the counter
            // moves to 2. With a nonzero openResult neither the set nor the counter changes and id
            // stays 0.
            if (sftp.openResult == 0)
                sftp.sessions.insert(id = sftp.nextSessionId++);
            return sftp.openResult;
        });
        // The configured result travels inside the reply, while the call's own status is 0 even
        // for a refused opening.
        call.Reply("%n%0n", result, &id);
        return 0;
    });
    registry.Serve("SFTP_CloseSession", [&state](loopback::ServerCall& call) {
        int32_t* id = nullptr;
        if (call.Read("%08n", &id) != 0)
            return ProtocolError;
        const bool closed = state.With([&](ServerData& data) {
            // The null check must come before the dereference. Erase returns 1 just for an id that
            // was open, so closing session 1 twice answers 0 and then InvalidHandle.
            return id != nullptr && data.sendToServer.sessions.erase(*id) == 1;
        });
        if (!closed)
            return InvalidHandle;
        call.Reply("%n", 0);
        return 0;
    });
    registry.Serve("SFTP_PutFile", [&state](loopback::ServerCall& call) {
        int32_t* id = nullptr;
        ConcordAttributes* options = nullptr;
        int32_t number = 0;
        char* texts[3] = {};
        if (call.Read("%08n%08*{%n%08s%08s%08s", &id, &options, g_ConcordAttributes_fmt,
                      g_ConcordAttributes_offsets, &number, &texts[2], &texts[1], &texts[0]) != 0)
            return ProtocolError;
        // The session check and the push share one With, so a close handled at the same time
        // cannot fall between them.
        const bool open = state.With([&](ServerData& data) {
            SendToServerData& sftp = data.sendToServer;
            if (id == nullptr || sftp.sessions.count(*id) == 0)
                return false;
            // Because the texts were read backwards, `first` is the last string of the request and
            // `third` is the first one.
            sftp.puts.push_back({*id, TextOf(texts[0]), TextOf(texts[1]), TextOf(texts[2]), number,
                                 ListOf(options)});
            return true;
        });
        if (!open)
            return InvalidHandle;
        call.Reply("%n", 0);
        return 0;
    });
}

void ServeDestinations(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("SFTP_SendFile", [&state](loopback::ServerCall& call) {
        sftp_struct* destination = nullptr;
        if (call.Read("%08*{", &destination, g_sftp_struct_fmt, g_sftp_struct_offsets) != 0)
            return ProtocolError;
        // A null destination is still answered with 0; it just leaves no record.
        if (destination != nullptr)
            state.With([&](ServerData& data) {
                data.sendToServer.sent.push_back(DestinationOf(*destination));
            });
        call.Reply("%n", 0);
        return 0;
    });
    registry.Serve("SFTP_Validate", [&state](loopback::ServerCall& call) {
        sftp_struct* destination = nullptr;
        if (call.Read("%O%08*{", nullptr, nullptr, &destination, g_sftp_struct_fmt,
                      g_sftp_struct_offsets) != 0)
            return ProtocolError;
        // The answer is returned by value, so the pointer given to Reply belongs to this local
        // copy and stays valid after With has ended. A null destination is not recorded but gets
        // the same answer.
        const auto answer = state.With([&](ServerData& data) {
            if (destination != nullptr)
                data.sendToServer.validated.push_back(DestinationOf(*destination));
            return data.sendToServer.validationAnswer;
        });
        call.Reply("%n%08s", 0, answer ? answer->c_str() : nullptr);
        return 0;
    });
    registry.Serve("SFTP_GetLog", [&state](loopback::ServerCall& call) {
        char* text = nullptr;
        if (call.Read("%08s", &text) != 0)
            return ProtocolError;
        // A null text is logged as nullopt, so each request that reads leaves one entry and the
        // log's size counts them.
        state.With([&](ServerData& data) { data.sendToServer.logs.push_back(TextOf(text)); });
        call.Reply("%n", 0);
        return 0;
    });
}

void ServeProxySettings(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("SFTP_getDefaultProxySettings", [&state](loopback::ServerCall& call) {
        // The settings are copied out within With, so the reply is built and sent without touching
        // the shared state.
        const std::vector<Attribute> settings =
            state.With([](ServerData& data) { return data.sendToServer.proxySettings; });
        WireAttributes wire(settings);
        call.Reply("%n%08*{", 0, wire.Get(), g_ConcordAttributes_fmt, g_ConcordAttributes_offsets);
        return 0;
    });
    // A null list clears the settings.
    registry.Serve("SFTP_setDefaultProxySettings", [&state](loopback::ServerCall& call) {
        ConcordAttributes* settings = nullptr;
        if (call.Read("%08*{", &settings, g_ConcordAttributes_fmt, g_ConcordAttributes_offsets) !=
            0)
            return ProtocolError;
        // The new list replaces the old one as a whole; attributes missing from it are dropped
        // rather than merged.
        state.With([&](ServerData& data) {
            data.sendToServer.proxySettings =
                settings != nullptr ? AttributesOf(*settings) : std::vector<Attribute>{};
        });
        call.Reply("%n", 0);
        return 0;
    });
}

// Runs `body` on the book an id names; BookNotFound for a missing id or an unknown book.
template <typename Body> int32_t WithBook(ServerState& state, const int32_t* bookId, Body&& body)
{
    // The body runs inside With and gets the book by reference, so its changes land in the state;
    // it must not keep that reference once it returns. Its return value becomes the reply's
    // result, and it is not run when the book is missing, so variables it would set keep their
    // initial values.
    return state.With([&](ServerData& data) {
        auto& books = data.sendToServer.addressBooks;
        const auto book = bookId != nullptr ? books.find(*bookId) : books.end();
        return book != books.end() ? body(book->second) : BookNotFound;
    });
}

// Book ids count up from 1 and are not handed out again after a close, so an old id cannot reach a
// newer book. The name is not looked up: opening the same name twice makes two separate books.
void ServeBookLifetime(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("SFTP_openAddressBook", [&state](loopback::ServerCall& call) {
        char* name = nullptr;
        if (call.Read("%08s%O", &name, nullptr, nullptr) != 0)
            return ProtocolError;
        const int32_t id = state.With([&](ServerData& data) {
            SendToServerData& sftp = data.sendToServer;
            const int32_t bookId = sftp.nextBookId++;
            // The subscript creates the book, with no entries and its own entry counter at 1.
            sftp.addressBooks[bookId].name = TextOf(name);
            return bookId;
        });
        call.Reply("%n%0n", 0, &id);
        return 0;
    });
    registry.Serve("SFTP_closeAddressBook", [&state](loopback::ServerCall& call) {
        int32_t* bookId = nullptr;
        if (call.Read("%08n", &bookId) != 0)
            return ProtocolError;
        const int32_t result = state.With([&](ServerData& data) {
            // Erasing the book drops its entries with it. A second close of the same id finds
            // nothing and answers BookNotFound.
            return bookId != nullptr && data.sendToServer.addressBooks.erase(*bookId) == 1
                       ? 0
                       : BookNotFound;
        });
        call.Reply("%n", result);
        return 0;
    });
    registry.Serve("SFTP_clearAll", [&state](loopback::ServerCall& call) {
        int32_t* bookId = nullptr;
        if (call.Read("%08n", &bookId) != 0)
            return ProtocolError;
        // Clearing leaves nextEntryId alone: after entries 1 and 2 are cleared, the next one added
        // gets id 3.
        call.Reply("%n", WithBook(state, bookId, [](SftpAddressBook& book) {
                       book.entries.clear();
                       return 0;
                   }));
        return 0;
    });
}

void ServeBookEntries(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("SFTP_addAddress", [&state](loopback::ServerCall& call) {
        ConcordAttributes* entry = nullptr;
        int32_t* bookId = nullptr;
        if (call.Read("%08*{%O%08n", &entry, g_ConcordAttributes_fmt, g_ConcordAttributes_offsets,
                      nullptr, nullptr, &bookId) != 0)
            return ProtocolError;
        // Stays 0 when the book is missing, so the reply then carries BookNotFound with entry id
        // 0.
        int32_t entryId = 0;
        const int32_t result = WithBook(state, bookId, [&](SftpAddressBook& book) {
            // A null entry takes an id too and is kept as an empty list, which a later update can
            // fill.
            entryId = book.nextEntryId++;
            book.entries[entryId] =
                entry != nullptr ? AttributesOf(*entry) : std::vector<Attribute>{};
            return 0;
        });
        call.Reply("%n%0n", result, &entryId);
        return 0;
    });
    registry.Serve("SFTP_getAddress", [&state](loopback::ServerCall& call) {
        int32_t entryId = 0;
        int32_t* bookId = nullptr;
        if (call.Read("%O%n%08n", nullptr, nullptr, &entryId, &bookId) != 0)
            return ProtocolError;
        // Filled only when both book and entry exist; after either error it is still nullopt and
        // the reply carries a null list.
        std::optional<std::vector<Attribute>> found;
        const int32_t result = WithBook(state, bookId, [&](SftpAddressBook& book) {
            const auto entry = book.entries.find(entryId);
            if (entry == book.entries.end())
                return EntryNotFound;
            // Copied here because the entry may be changed or removed by another call once With
            // has ended.
            found = entry->second;
            return 0;
        });
        // Declared outside the condition so that the record lives until Reply has used its
        // pointer.
        std::optional<WireAttributes> wire;
        if (found)
            wire.emplace(*found);
        call.Reply("%n%08*{", result, wire ? wire->Get() : nullptr, g_ConcordAttributes_fmt,
                   g_ConcordAttributes_offsets);
        return 0;
    });
    registry.Serve("SFTP_updateAddress", [&state](loopback::ServerCall& call) {
        ConcordAttributes* entry = nullptr;
        int32_t entryId = 0;
        int32_t* bookId = nullptr;
        if (call.Read("%08*{%n%08n", &entry, g_ConcordAttributes_fmt, g_ConcordAttributes_offsets,
                      &entryId, &bookId) != 0)
            return ProtocolError;
        // The whole list is replaced under the same id. A null entry empties the list but keeps
        // the id, unlike SFTP_deleteAddress, and an unknown id is refused instead of being added.
        call.Reply("%n", WithBook(state, bookId, [&](SftpAddressBook& book) {
                       const auto kept = book.entries.find(entryId);
                       if (kept == book.entries.end())
                           return EntryNotFound;
                       kept->second =
                           entry != nullptr ? AttributesOf(*entry) : std::vector<Attribute>{};
                       return 0;
                   }));
        return 0;
    });
    registry.Serve("SFTP_deleteAddress", [&state](loopback::ServerCall& call) {
        int32_t entryId = 0;
        int32_t* bookId = nullptr;
        if (call.Read("%n%08n", &entryId, &bookId) != 0)
            return ProtocolError;
        call.Reply("%n", WithBook(state, bookId, [&](SftpAddressBook& book) {
                       // Deleting does not free the id for reuse: with entries 1 to 3 added and 2
                       // deleted, the next one gets 4.
                       return book.entries.erase(entryId) == 1 ? 0 : EntryNotFound;
                   }));
        return 0;
    });
    // The entries in id order: the count, then the array of list pointers it counts.
    registry.Serve("SFTP_getAddressBook", [&state](loopback::ServerCall& call) {
        int32_t* bookId = nullptr;
        if (call.Read("%O%O%08n", nullptr, nullptr, nullptr, nullptr, &bookId) != 0)
            return ProtocolError;
        std::vector<std::vector<Attribute>> entries;
        const int32_t result = WithBook(state, bookId, [&](SftpAddressBook& book) {
            // A std::map iterates by ascending key, which gives the order of the reply. The ids
            // themselves are not sent.
            for (const auto& [id, entry] : book.entries)
                entries.push_back(entry);
            return 0;
        });
        // Each wrapper sits behind a unique_ptr, so growing the vector does not move it and the
        // pointers gathered in lists stay valid. Both vectors have to live until Reply returns.
        std::vector<std::unique_ptr<WireAttributes>> wires;
        std::vector<ConcordAttributes*> lists;
        for (const std::vector<Attribute>& entry : entries) {
            wires.push_back(std::make_unique<WireAttributes>(entry));
            lists.push_back(wires.back()->Get());
        }
        // With a missing book the entries stay empty, so the count is 0 beside the BookNotFound
        // result; an empty book gives the same count with result 0.
        const int32_t count = static_cast<int32_t>(lists.size());
        call.Reply("%n%0n%0n@08**{", result, &count, lists.data(), 1, count,
                   g_ConcordAttributes_fmt, g_ConcordAttributes_offsets);
        return 0;
    });
}

} // namespace

// The handlers registered here capture the registry's state by reference, so that state must
// outlive them.
void RegisterSftpFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_csftp_fingerprints);
    ServeSessions(registry);
    ServeDestinations(registry);
    ServeProxySettings(registry);
    ServeBookLifetime(registry);
    ServeBookEntries(registry);
    ServeVersionQuery(registry, "SFTP_query_api_version", 3, 5);
}

} // namespace printsim
