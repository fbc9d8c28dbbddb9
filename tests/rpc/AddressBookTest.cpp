// The ADDRESS interface against the simulated print server, connected through c10: the module's
// road through a book (open, pages of ten entries until the end flag, each page released,
// close), the book handle an open fills, the release operations through the stub layers, the
// plain alias operations, the enumeration's texts and the versions. Built twice: against
// caddress and against cquarn's copy of the same sources.
#include "AddressEntryLists.h"
#include "C10Connection.h"
#include "EntryListText.h"
#include "address_stubs.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The default scenario is enough here: where a test needs a failure or a special reply it sets a
// switch or a handler on the running server.
printsim::Scenario Empty()
{
    return printsim::Scenario();
}

// Folds the two results of a ticketed call into one. A call that could not be spawned returns its
// own code at once, without a wait. Otherwise the wait destroys the ticket, so each call needs a
// new one. A failed wait gives -1, which cannot pass for the 0 the tests expect.
ConcordResult Await(ConcordNBTicket& ticket, ConcordResult spawned)
{
    if (spawned != 0)
        return spawned;
    ConcordResult result = -1;
    if (nb_wait_check_progress_and_destroy(&ticket, nullptr, nullptr, &result) != 0)
        return -1;
    return result;
}

std::string UserLine(int number)
{
    const std::string n = TwoDigits(number);
    return "user-" + n + ": mail=user" + n + "@example.com; phone=+1 555 01" + n + ",+1 555 02" + n;
}

std::string StaffLine(int number)
{
    const std::string n = TwoDigits(number);
    return "cn=Staff " + n + ",ou=people: cn=Staff " + n + "; mail=staff" + n + "@corp.example";
}

// The description the module sends: the local book "user" and the LDAP book number 21, neither
// with credentials nor advanced settings.
struct ModuleDescription
{
    // The members below point at this array and at each other, so they must stay in this order and
    // the struct should not be copied: a copy's pointers would still lead into the original.
    char user[5] = "user";
    slocalAddrBook local{user, nullptr};
    sldapAddrBook ldap{nullptr, 21, nullptr, nullptr};
    sAddrBookInfo info{&local, &ldap};
};

// Builds a list on the client's side, with one flag for each slot: {false, true} puts an entry
// named "made" at index 1. The caller owns it and must give it to a release that succeeds or to
// freeAddressList.
ConcordAddressList* MakeList(const std::vector<bool>& slots)
{
    return MakeEntryList<ConcordAddressList, ConcordAddressEntry, ConcordAddressAttr,
                         ConcordAddressVal>(slots, "made", "made@example.com");
}

// Gives each test a simulated server and a connection of its own, so aliases, switches and call
// counts do not carry over from one test to the next.
class AddressBook : public testing::Test
{
protected:
    // The connection was already attempted when the members were built; this only checks it. A
    // fatal failure here keeps the test body from running on a bad handle.
    void SetUp() override
    {
        ASSERT_EQ(connection.result, 0);
        extension = concord_get_cshx(handle);
        ASSERT_NE(extension, nullptr);
    }

    // Counts what reached the server, which tells a call refused on the client's side from one the
    // server answered.
    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    // Opens without a ticket, so the call is over before the local description goes out of scope.
    // A failed assertion leaves only this helper, not the test that called it.
    void OpenLocalBook(ConcordSessionHandle& book)
    {
        ModuleDescription description;
        ASSERT_EQ(ADDRESS_OpenBookEx(handle, &book, LocalBook, &description.info, 0,
                                     nullptr),
                  0);
    }

    // These are the enumeration's values for ADDRESSBOOK_LOCAL and ADDRESSBOOK_LDAP, checked by
    // name in TheBookTypesNamesAndDescriptions.
    static constexpr int32_t LocalBook = 1;
    static constexpr int32_t LdapBook = 16;

    // The order matters: the connection needs the server's port, and handle refers into the
    // connection. Destruction runs the other way, so the connection goes before the server.
    printsim::PrintSim sim{Empty()};
    C10Connection connection{sim.Port()};
    ConcordServerHandle* const& handle = connection.handle;
    cshx* extension = nullptr;
};

// Every step runs on a ticket of its own, awaited before the next, as the module runs them.
TEST_F(AddressBook, TheModulesRoadReadsABookTenEntriesAtATime)
{
    struct Case
    {
        const char* what;
        int32_t type;
        int pages;
        std::vector<std::string> firstAndLast;
        std::size_t entries;
    };
    // The page counts follow from ten entries a page: 23 entries come as 10, 10 and 3, and 12
    // entries as 10 and 2.
    const Case cases[] = {
        {"the local book", LocalBook, 3, {UserLine(1), UserLine(23)}, 23},
        {"the directory book", LdapBook, 2, {StaffLine(1), StaffLine(12)}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModuleDescription description;
        ConcordSessionHandle book{};
        ConcordNBTicket opening{};
        ASSERT_EQ(Await(opening, ADDRESS_OpenBookEx(handle, &book, c.type, &description.info, 0,
                                                    &opening)),
                  0);
        EXPECT_EQ(book.server, handle);
        std::vector<std::string> lines;
        int32_t endFlag = 0;
        int pages = 0;
        // The cap of ten pages ends the loop even if the end flag is never set; the page count
        // below then fails.
        while (endFlag == 0 && pages < 10) {
            ConcordAddressList* list = nullptr;
            ConcordNBTicket reading{};
            ASSERT_EQ(Await(reading,
                            ADDRESS_ReadBookEntriesEx(&book, 10, &list, &endFlag, &reading)),
                      0);
            ASSERT_NE(list, nullptr);
            EXPECT_LE(list->count, 10);
            // The lines are strings of their own, so they stay valid after the page is released
            // below.
            AppendEntryLines(*list, lines);
            ConcordNBTicket releasing{};
            EXPECT_EQ(Await(releasing, ADDRESS_FreeBookEntriesEx(&book, list, &releasing)), 0);
            ++pages;
        }
        EXPECT_EQ(pages, c.pages);
        ASSERT_EQ(lines.size(), c.entries);
        EXPECT_EQ(lines.front(), c.firstAndLast.front());
        EXPECT_EQ(lines.back(), c.firstAndLast.back());
        ConcordNBTicket closing{};
        EXPECT_EQ(Await(closing, ADDRESS_CloseBookEx(&book, &closing)), 0);
        EXPECT_EQ(book.server, handle) << "a close leaves the book handle";
    }
}

TEST_F(AddressBook, ByteValuesComeInTheExRecords)
{
    ConcordSessionHandle book{};
    OpenLocalBook(book);
    ConcordAddressListEx* list = nullptr;
    // Starting at -1 shows that the call writes the flag. It must be 0, since two entries do not
    // reach the end of the book's 23.
    int32_t endFlag = -1;
    ASSERT_EQ(ADDRESS_ReadBookEntriesEx1(&book, 2, &list, &endFlag, nullptr), 0);
    EXPECT_EQ(endFlag, 0);
    std::vector<std::string> lines;
    AppendEntryLines(*list, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{UserLine(1), UserLine(2)}));
    EXPECT_EQ(ADDRESS_FreeBookEntriesEx1(&book, list, nullptr), 0);
    // A null list on a good book counts as released, while a null book is refused with -12 in
    // BookOperationsRefuseAMissingBookOrServer.
    EXPECT_EQ(ADDRESS_FreeBookEntriesEx1(&book, nullptr, nullptr), 0);
    freeAddressListEx(nullptr);
    EXPECT_EQ(ADDRESS_CloseBookEx(&book, nullptr), 0);
}

TEST_F(AddressBook, TheBookTypesNamesAndDescriptions)
{
    struct Case
    {
        int32_t value;
        const char* name;
        const char* description;
    };
    // The values 0, 2 and 17 lie beside the two valid ones and must give null for both texts;
    // EXPECT_STREQ takes two null pointers as equal.
    const Case cases[] = {
        {1, "ADDRESSBOOK_LOCAL", "<no description for ADDRESSBOOK_LOCAL>"},
        {16, "ADDRESSBOOK_LDAP", "<no description for ADDRESSBOOK_LDAP>"},
        {0, nullptr, nullptr},
        {2, nullptr, nullptr},
        {17, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_STREQ(trpc_enum_eAddrBookType_get_name(c.value), c.name);
        EXPECT_STREQ(trpc_enum_eAddrBookType_get_description(c.value), c.description);
    }
}

TEST_F(AddressBook, VersionsAreOneSixAndAQueryOnAnUnusableHandleTouchesNothing)
{
    // Neither version is -1, so a value left over from here or from a reset below shows that a
    // query wrote nothing.
    int32_t major = -1;
    int32_t minor = -1;
    ADDRESS_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 6);
    major = minor = -1;
    ADDRESS_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 6);

    ConcordServerHandle unconnected{};
    unconnected.self = &unconnected;
    unconnected.transport = CONCORD_CORE_TRANSPORT_CLOSED;
    // The cast gives both list elements one type; with a bare nullptr the list's type could not be
    // deduced.
    for (ConcordServerHandle* target : {&unconnected, static_cast<ConcordServerHandle*>(nullptr)}) {
        major = minor = -1;
        ADDRESS_query_api_version(target, &major, &minor, nullptr);
        EXPECT_EQ(major, -1);
        EXPECT_EQ(minor, -1);
    }
    // The one counted call is the query on the connected handle; the two unusable targets added
    // none.
    EXPECT_EQ(Calls("ADDRESS_query_api_version"), 1);
}

// Book operations on a book handle of each unusable kind: nothing is sent, nothing released.
TEST_F(AddressBook, BookOperationsRefuseAMissingBookOrServer)
{
    // A real entry is needed here, so that the name can be read after the loop to show that the
    // refused release left the list whole.
    ConcordAddressList* kept = MakeList({true});
    ConcordAddressList* list = nullptr;
    int32_t endFlag = 0;
    // Each name is both the trace text and the key for the server's call count, so it must match
    // the operation its lambda calls.
    const std::vector<std::pair<const char*, std::function<ConcordResult(ConcordSessionHandle*)>>>
        operations = {
            {"ADDRESS_CloseBookEx", [](auto* b) { return ADDRESS_CloseBookEx(b, nullptr); }},
            {"ADDRESS_ReadBookEntriesEx",
             [&](auto* b) { return ADDRESS_ReadBookEntriesEx(b, 10, &list, &endFlag, nullptr); }},
            {"ADDRESS_FreeBookEntriesEx",
             [&](auto* b) { return ADDRESS_FreeBookEntriesEx(b, kept, nullptr); }},
            {"ADDRESS_FreeBookEntriesEx1",
             [](auto* b) { return ADDRESS_FreeBookEntriesEx1(b, nullptr, nullptr); }},
        };
    // The session id is set and only the server is missing, so the refusal cannot come from an
    // empty id.
    ConcordSessionHandle withoutServer{3, nullptr};
    for (const auto& [name, call] : operations) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(nullptr), -12);
        EXPECT_EQ(call(&withoutServer), -12);
        EXPECT_EQ(Calls(name), 0);
    }
    EXPECT_EQ(list, nullptr);
    EXPECT_STREQ(kept->entries[0]->name, "made") << "a refused release releases nothing";
    // The refused calls left the list with the test, which has to free it.
    freeAddressList(kept);
}

TEST_F(AddressBook, ADownConnectionKeepsThePage)
{
    ConcordSessionHandle book{};
    OpenLocalBook(book);
    ConcordAddressList* list = MakeList({false, true});
    // Only the handle's field is changed, so putting the saved value back makes the same
    // connection usable for the second release.
    const int32_t transport = handle->transport;
    handle->transport = CONCORD_CORE_TRANSPORT_CLOSED;
    // On -9 the list still belongs to the caller. The entry is read afterwards to show this, and
    // the same list is then released for good.
    EXPECT_EQ(ADDRESS_FreeBookEntriesEx(&book, list, nullptr), -9);
    handle->transport = transport;
    ASSERT_NE(list->entries[1], nullptr);
    EXPECT_STREQ(list->entries[1]->attrs[0].vals[0].value, "made@example.com");
    EXPECT_EQ(ADDRESS_FreeBookEntriesEx(&book, list, nullptr), 0);
    EXPECT_EQ(ADDRESS_FreeBookEntriesEx(&book, nullptr, nullptr), 0);
    EXPECT_EQ(ADDRESS_CloseBookEx(&book, nullptr), 0);
}

// With copies asked for, the inputs are copied and read back on the ticket's thread, but the
// release works on the caller's own list and book (a copy released in their place would leave
// them leaking; the sanitizer build shows it).
TEST_F(AddressBook, ACopyingHandleStillReleasesTheCallersOwn)
{
    ConcordSessionHandle book{};
    OpenLocalBook(book);
    // Set after the open and cleared before the close, so only the calls in the loop run with
    // copies.
    extension->copyInputs = 1;
    for (bool withTicket : {false, true}) {
        SCOPED_TRACE(withTicket ? "caller's ticket" : "no ticket");
        // Each release on a fresh ticket of the caller's, awaited, or on none.
        auto release = [&](const std::function<ConcordResult(ConcordNBTicket*)>& call) {
            ConcordNBTicket ticket{};
            return withTicket ? Await(ticket, call(&ticket)) : call(nullptr);
        };
        // Both origins of a list are released: a page the server sent and, below, one built by the
        // test.
        ConcordAddressList* list = nullptr;
        int32_t endFlag = 0;
        ASSERT_EQ(ADDRESS_ReadBookEntriesEx(&book, 3, &list, &endFlag, nullptr), 0);
        EXPECT_EQ(release([&](auto* t) { return ADDRESS_FreeBookEntriesEx(&book, list, t); }), 0);
        ConcordAddressList* made = MakeList({true, false});
        EXPECT_EQ(release([&](auto* t) { return ADDRESS_FreeBookEntriesEx(&book, made, t); }), 0);

        // The alias differs between the two passes, because adding one that exists is answered
        // with -113.
        ASSERT_EQ(ADDRESS_sAddAlias(handle, withTicket ? "b" : "a", "x@example.com", nullptr), 0);
        sAddressBook* strings = nullptr;
        ASSERT_EQ(ADDRESS_sGetAddrBook(handle, "aliases", &strings, nullptr), 0);
        EXPECT_EQ(release([&](auto* t) { return ADDRESS_sFreeAddrBook(handle, &strings, t); }), 0);
    }
    extension->copyInputs = 0;
    EXPECT_EQ(ADDRESS_CloseBookEx(&book, nullptr), 0);
}

TEST_F(AddressBook, AnOpenStoresTheHandleOnceTheCallIsAnswered)
{
    ModuleDescription description;
    // The 77 is a marker that shows whether the call wrote to the handle. The null book name set
    // next makes the server answer with a failure.
    ConcordSessionHandle book{77, nullptr};
    description.local.name = nullptr;
    EXPECT_EQ(ADDRESS_OpenBookEx(handle, &book, LocalBook, &description.info, 0,
                                 nullptr),
              -110);
    EXPECT_EQ(book.server, handle) << "a server's failure still stores the handle";
    EXPECT_EQ(book.sessionId, 0) << "and the reply's id";

    // With this switch the call ends with -9 and the handle keeps its 77 and null server, unlike
    // the answered failure above.
    sim.SetSwitch("ADDRESS_OpenBookEx", -9);
    ConcordSessionHandle untouched{77, nullptr};
    EXPECT_EQ(ADDRESS_OpenBookEx(handle, &untouched, LdapBook, &description.info, 0,
                                 nullptr),
              -9);
    EXPECT_EQ(untouched.sessionId, 77);
    EXPECT_EQ(untouched.server, nullptr);
    // Removes the switch again, so that the last open gets the handler's reply and not -9.
    sim.SetSwitch("ADDRESS_OpenBookEx", std::nullopt);

    // Starts as true, so the false expected below also proves that the handler ran. The handler
    // holds it by reference.
    bool present = true;
    sim.Server().Handle("ADDRESS_OpenBookEx", [&](loopback::ServerCall& call) {
        int32_t number = 0;
        sAddrBookInfo* info = nullptr;
        int32_t type = 0;
        if (call.Read("%n%0#8*{%n%O", &number, &info, g_sAddrBookInfo_fmt,
                      g_sAddrBookInfo_offsets, &type, nullptr, nullptr) != 0)
            return -10;
        // The description is an optional argument: reading succeeds without it and leaves the
        // pointer null.
        present = info != nullptr;
        const int32_t id = 5;
        // The 0 becomes the call's result and the id goes into the book handle, where the test
        // finds 5.
        call.Reply("%n%0n", 0, &id);
        return 0;
    });
    ConcordSessionHandle opened{};
    EXPECT_EQ(ADDRESS_OpenBookEx(handle, &opened, LocalBook, nullptr, 0, nullptr), 0);
    EXPECT_FALSE(present) << "a null description travels absent";
    EXPECT_EQ(opened.sessionId, 5);
}

TEST_F(AddressBook, AliasesAreAddedResolvedListedAndDeleted)
{
    EXPECT_EQ(ADDRESS_sAddAlias(handle, "desk", "desk@example.com", nullptr), 0);
    // A second address for the same alias is refused; the resolve below still gives the first one.
    EXPECT_EQ(ADDRESS_sAddAlias(handle, "desk", "other@example.com", nullptr), -113);
    EXPECT_EQ(ADDRESS_sAddAlias(handle, "lab", "lab@example.com", nullptr), 0);

    char* resolved = nullptr;
    ASSERT_EQ(ADDRESS_sResolveAlias(handle, "desk", nullptr, &resolved, nullptr), 0);
    EXPECT_STREQ(resolved, "desk@example.com");
    // The resolved string belongs to the caller, who frees it with the library's own function.
    concord_core_free(resolved);

    sAddressBook* book = nullptr;
    ASSERT_EQ(ADDRESS_sGetAddrBook(handle, "aliases", &book, nullptr), 0);
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->count, 2);
    EXPECT_STREQ(book->strings[0], "desk=desk@example.com");
    EXPECT_STREQ(book->strings[1], "lab=lab@example.com");
    // Keeps the address only to compare it after the release; the memory behind it must not be
    // read then.
    sAddressBook* const address = book;
    EXPECT_EQ(ADDRESS_sFreeAddrBook(handle, &book, nullptr), 0);
    EXPECT_EQ(book, address) << "the caller's pointer keeps the released address";
    sAddressBook* none = nullptr;
    EXPECT_EQ(ADDRESS_sFreeAddrBook(handle, &none, nullptr), 0);
    EXPECT_EQ(ADDRESS_sFreeAddrBook(handle, nullptr, nullptr), 0);
    EXPECT_EQ(ADDRESS_sFreeAddrBook(nullptr, nullptr, nullptr), 0) << "no handle is needed";

    EXPECT_EQ(ADDRESS_sDeleteAlias(handle, "desk", "desk@example.com", nullptr), 0);
    // Clears the pointer freed above, so that null afterwards shows that the failed resolve stored
    // nothing.
    resolved = nullptr;
    EXPECT_EQ(ADDRESS_sResolveAlias(handle, "desk", nullptr, &resolved, nullptr), -117);
    EXPECT_EQ(resolved, nullptr);
    EXPECT_EQ(ADDRESS_sGetAddrBook(handle, "unknown", &book, nullptr), -110);
    EXPECT_EQ(ADDRESS_clearAddrBook(handle, "aliases", nullptr), 0);
    // The -117 shows that the clear removed "lab" too, as it was not deleted by name before.
    EXPECT_EQ(ADDRESS_sDeleteAlias(handle, "lab", nullptr, nullptr), -117);
}

} // namespace
