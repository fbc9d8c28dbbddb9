// The SFTP interface against the simulated print server, connected through c10: the module's
// validation, transfer sessions and the session put last, destinations and log requests, proxy
// settings, the address book and the versions. Built twice: against csftp and against cquarn's
// copy of the same table.
#include "C10Connection.h"
#include "TicketResult.h"
#include "TraceLog.h"
#include "printsim/PrintSim.h"
#include "sftp_stubs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The second fingerprint of SFTP_query_api_version in sftp.ops.
const std::string QuerySecondFingerprint = "806c7425c420c5370d70d6a2722e4ea5";

// A flat attribute list over strings it holds.
class AttributeList
{
public:
    // The pairs are moved into the member first and the pointers taken from there. From then on
    // the pairs must not be changed, because growing a string or the vector could leave those
    // pointers dangling.
    explicit AttributeList(Pairs pairs) : m_pairs(std::move(pairs))
    {
        // The loop binds by reference: pointers taken from a copied pair would end with each turn.
        for (auto& [name, value] : m_pairs) {
            m_names.push_back(name.data());
            m_values.push_back(value.data());
        }
        // Flags and nested lists get one entry per pair, zero and null, so all four arrays have
        // the length that the list's count states.
        m_flags.assign(m_pairs.size(), 0);
        m_nested.assign(m_pairs.size(), nullptr);
        m_list = {m_names.data(), m_values.data(), m_flags.data(), m_nested.data(),
                  static_cast<int32_t>(m_pairs.size())};
    }
    // A copied object's list would still point into the arrays of the one it came from, so copying
    // is ruled out.
    AttributeList(const AttributeList&) = delete;
    AttributeList& operator=(const AttributeList&) = delete;

    ConcordAttributes* Get() { return &m_list; }

private:
    Pairs m_pairs;
    std::vector<char*> m_names;
    std::vector<char*> m_values;
    std::vector<uint8_t> m_flags;
    std::vector<ConcordAttributes*> m_nested;
    ConcordAttributes m_list{};
};

// Null names and values become "<null>", as a std::string cannot be built from null. Flags and
// nested lists are left out of the comparison.
Pairs PairsOf(const ConcordAttributes& list)
{
    Pairs pairs;
    for (int32_t i = 0; i < list.count; ++i)
        pairs.emplace_back(list.names[i] != nullptr ? list.names[i] : "<null>",
                           list.values[i] != nullptr ? list.values[i] : "<null>");
    return pairs;
}

// Brings the simulator's attributes into the same form, with a missing value as "<null>", so lists
// from either side compare directly, order included.
Pairs PairsOf(const std::vector<printsim::Attribute>& attributes)
{
    Pairs pairs;
    for (const printsim::Attribute& attribute : attributes)
        pairs.emplace_back(attribute.name, attribute.value.value_or("<null>"));
    return pairs;
}

const Pairs ProxyExtras = {{"proxy_type", "HTTP_PROXY"}, {"address", "proxy.example"},
                           {"proxy_port", "3128"},       {"username", "proxy-user"},
                           {"password", "pr0xy-s3cret"}, {"ftp_port", "21"}};

// The destination the module validates: "anonymous" when its host names no user, the remote
// file "sftp_validate", the first integer 1, the proxy settings as extra parameters.
struct ModuleDestination
{
    // The body runs after all members are initialised, so the record can point at buffers and
    // extras declared before it. Those pointers lead into this same object, which therefore has to
    // stay in place while the record is used.
    explicit ModuleDestination(bool withProxy)
    {
        record.userName = user;
        record.remoteFile = remoteFile;
        record.integer1 = 1;
        record.extraParams = withProxy ? extras.Get() : nullptr;
    }

    // Nine characters and the terminator make 10 bytes here, thirteen and the terminator 14 in the
    // next array.
    char user[10] = "anonymous";
    char remoteFile[14] = "sftp_validate";
    AttributeList extras{ProxyExtras};
    sftp_struct record{};
};

class SendToServer : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(connection.result, 0); }

    // Runs the body on the simulator's data inside With. The plain auto return type yields a
    // value, so callers get a copy to examine after With has returned and no reference into the
    // data.
    template <typename Body> auto Kept(Body&& body)
    {
        return sim.State().With(
            [&](printsim::ServerData& data) { return body(data.sendToServer); });
    }

    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    ConcordSessionHandle OpenSession()
    {
        ConcordSessionHandle session{};
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function has to return the session.
        EXPECT_EQ(SFTP_OpenSession(handle, "host", nullptr, "dir", 2, nullptr, &session, nullptr),
                  0);
        return session;
    }

    // The order of the members matters: the connection needs the simulator's port, so the
    // simulator is built before it and destroyed after it.
    printsim::PrintSim sim{printsim::Scenario()};
    C10Connection connection{sim.Port()};
    // Refers to the connection's own pointer instead of copying it, so it shows whatever that
    // pointer currently holds.
    ConcordServerHandle* const& handle = connection.handle;
};

// The module passes a null string pointer and a ticket of its own, and takes the string once the
// ticket's call ended; a reply without a string leaves the pointer null.
TEST_F(SendToServer, TheModulesValidationSendsItsDestinationAndTakesTheAnswer)
{
    struct Case
    {
        const char* what;
        bool withProxy;
        std::optional<std::string> answer;
    };
    const Case cases[] = {{"through a proxy", true, "destination reachable"},
                          {"without proxy, no answer", false, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer is set before the call; nullopt makes the simulator reply without a string.
        Kept([&](printsim::SendToServerData& kept) { kept.validationAnswer = c.answer; });
        ModuleDestination destination(c.withProxy);
        char* answer = nullptr;
        ConcordNBTicket ticket{};
        ASSERT_EQ(SFTP_Validate(handle, &destination.record, &answer, &ticket), 0);
        // The return value above only tells that the ticket's call was started. The answer is
        // looked at after the ticket's own result was taken.
        EXPECT_EQ(ResultOf(ticket), 0);
        if (c.answer) {
            EXPECT_STREQ(answer, c.answer->c_str());
        } else {
            EXPECT_EQ(answer, nullptr);
        }
        concord_free(answer);

        // The latest entry belongs to this case, since each case makes a single validation.
        const printsim::SftpDestination got =
            Kept([](printsim::SendToServerData& kept) { return kept.validated.back(); });
        EXPECT_EQ(got.userName, "anonymous");
        EXPECT_EQ(got.remoteFile, "sftp_validate");
        EXPECT_EQ(got.integer1, 1);
        EXPECT_EQ(got.integer2, 0);
        EXPECT_FALSE(got.string1 || got.string2 || got.string4 || got.string5);
        // Fatal on a mismatch, because the value is dereferenced right below when a proxy is
        // expected.
        ASSERT_EQ(got.extraParams.has_value(), c.withProxy);
        if (c.withProxy) {
            EXPECT_EQ(PairsOf(*got.extraParams), ProxyExtras);
        }
    }
}

TEST_F(SendToServer, NoAttributeValueReachesTheTrace)
{
    TraceLog trace;
    ModuleDestination destination(/*withProxy=*/true);
    cshx* extension = concord_get_cshx(handle);
    ASSERT_NE(extension, nullptr);
    // With copying on, the entry's copy of the destination and its attributes is made while the
    // trace is being recorded.
    extension->copyInputs = 1;
    char* answer = nullptr;
    EXPECT_EQ(SFTP_Validate(handle, &destination.record, &answer, nullptr), 0);
    concord_free(answer);
    EXPECT_EQ(SFTP_setDefaultProxySettings(handle, destination.extras.Get(), nullptr), 0);
    extension->copyInputs = 7; // an uninitialised record is traced
    EXPECT_EQ(SFTP_setDefaultProxySettings(handle, destination.extras.Get(), nullptr), -12);
    extension->copyInputs = 0;
    // A failing call is included because failures may be traced on another path than successes.
    sim.SetSwitch("SFTP_Validate", -3);
    EXPECT_EQ(SFTP_Validate(handle, &destination.record, &answer, nullptr), -3);
    // Shows that the trace did record something: with an empty trace the search for the value
    // below would pass without proving anything.
    EXPECT_NE(trace.Text().find("SFTP_setDefaultProxySettings"), std::string::npos);
    EXPECT_EQ(trace.Text().find("pr0xy-s3cret"), std::string::npos);
}

// The server handle is stored once the call is answered, whatever the reply's result; a call
// that fails in the transport leaves the record as it was.
TEST_F(SendToServer, AnOpenKeepsTheHandleOnceTheCallIsAnswered)
{
    ConcordSessionHandle session = OpenSession();
    EXPECT_EQ(session.server, handle);
    EXPECT_GT(session.sessionId, 0);
    EXPECT_EQ(SFTP_CloseSession(&session, nullptr), 0);
    EXPECT_EQ(session.server, handle) << "a close leaves the record";

    // The call itself is answered, only with a refusal. The record then gets the server handle,
    // and the 77 it started with gives way to session id 0.
    Kept([](printsim::SendToServerData& kept) { kept.openResult = -3; });
    ConcordSessionHandle refused{77, nullptr};
    EXPECT_EQ(SFTP_OpenSession(handle, nullptr, nullptr, nullptr, 0, nullptr, &refused, nullptr),
              -3);
    EXPECT_EQ(refused.server, handle);
    EXPECT_EQ(refused.sessionId, 0);

    // This time the failure lies in the transport, so the record keeps both its null server and
    // its 77. Only a nonzero result is required, not a particular code.
    sim.SetSwitch("SFTP_OpenSession", -9);
    ConcordSessionHandle failed{77, nullptr};
    EXPECT_NE(SFTP_OpenSession(handle, nullptr, nullptr, nullptr, 0, nullptr, &failed, nullptr), 0);
    EXPECT_EQ(failed.server, nullptr);
    EXPECT_EQ(failed.sessionId, 77);
}

// The session comes last among the arguments and its id first in the request, copied or not.
TEST_F(SendToServer, PutFileSendsTheSessionIdFirst)
{
    ConcordSessionHandle session = OpenSession();
    AttributeList options(Pairs{{"mode", "binary"}});
    cshx* extension = concord_get_cshx(handle);
    ASSERT_NE(extension, nullptr);
    // The number sent is 4096 in the first round and 4097 in the second, so the last recorded put
    // cannot be mistaken for the one before it.
    for (int32_t copyInputs : {0, 1}) {
        SCOPED_TRACE(copyInputs);
        extension->copyInputs = copyInputs;
        ConcordNBTicket ticket{};
        ASSERT_EQ(SFTP_PutFile("local.pdf", nullptr, "remote.pdf", 4096 + copyInputs, options.Get(),
                               &session, &ticket),
                  0);
        // The handle is not among this operation's arguments; the ticket must have received it
        // from the session.
        EXPECT_EQ(ticket.serverHandle, handle);
        EXPECT_EQ(ResultOf(ticket), 0);
        const printsim::SftpPut put =
            Kept([](printsim::SendToServerData& kept) { return kept.puts.back(); });
        EXPECT_EQ(put.sessionId, session.sessionId);
        EXPECT_EQ(put.first, "local.pdf");
        // The null second string has to arrive as absent, not as an empty text.
        EXPECT_EQ(put.second, std::nullopt);
        EXPECT_EQ(put.third, "remote.pdf");
        EXPECT_EQ(put.number, 4096 + copyInputs);
        ASSERT_TRUE(put.options.has_value());
        EXPECT_EQ(PairsOf(*put.options), (Pairs{{"mode", "binary"}}));
    }
    extension->copyInputs = 0;
    EXPECT_EQ(SFTP_CloseSession(&session, nullptr), 0);
    // The closed record still names its server, so the call is sent and -12 comes back as a reply.
    // In the next test the same code arises without any call.
    EXPECT_EQ(SFTP_PutFile(nullptr, nullptr, nullptr, 0, nullptr, &session, nullptr), -12)
        << "a closed session is the server's refusal";
}

TEST_F(SendToServer, SessionsWithoutAServerAreRefusedWithoutACall)
{
    ConcordSessionHandle noServer{3, nullptr};
    for (ConcordSessionHandle* session : {&noServer, static_cast<ConcordSessionHandle*>(nullptr)}) {
        SCOPED_TRACE(session == nullptr ? "null session" : "session without server");
        // Marker values in the handle and the ticket: if they are unchanged after the calls, the
        // refusal came before either was touched.
        handle->lastCall = "before";
        ConcordNBTicket ticket{0, handle};
        EXPECT_EQ(SFTP_CloseSession(session, &ticket), -12);
        EXPECT_EQ(SFTP_PutFile("a", "b", "c", 1, nullptr, session, &ticket), -12);
        EXPECT_STREQ(handle->lastCall, "before");
        EXPECT_EQ(ticket.core, 0);
        EXPECT_EQ(ticket.serverHandle, handle);
    }
    // Call counts cannot be negative, so a sum of zero means that neither operation reached the
    // server.
    EXPECT_EQ(Calls("SFTP_CloseSession") + Calls("SFTP_PutFile"), 0);
}

TEST_F(SendToServer, DestinationsAndLogRequestsReachTheServer)
{
    ModuleDestination destination(/*withProxy=*/false);
    char second[] = "second";
    destination.record.string2 = second;
    destination.record.integer3 = -5;
    EXPECT_EQ(SFTP_SendFile(handle, &destination.record, nullptr), 0);
    // The call succeeds with a null record, yet the server keeps only the first destination, as
    // the size check below shows.
    EXPECT_EQ(SFTP_SendFile(handle, nullptr, nullptr), 0);
    EXPECT_EQ(SFTP_GetLog(handle, "today", nullptr), 0);
    EXPECT_EQ(SFTP_GetLog(handle, nullptr, nullptr), 0);
    Kept([](printsim::SendToServerData& kept) {
        // A fatal failure leaves only this lambda, which is enough to keep the lines below from
        // indexing an empty list.
        ASSERT_EQ(kept.sent.size(), 1u) << "a null record travels absent";
        EXPECT_EQ(kept.sent[0].string2, "second");
        EXPECT_EQ(kept.sent[0].userName, "anonymous");
        EXPECT_EQ(kept.sent[0].integer3, -5);
        EXPECT_EQ(kept.logs, (std::vector<std::optional<std::string>>{"today", std::nullopt}));
    });
}

TEST_F(SendToServer, ProxySettingsComeBackAsTheyWereSet)
{
    AttributeList settings(Pairs{{"proxy_type", "HTTP_PROXY"}, {"password", "secret"}});
    ASSERT_EQ(SFTP_setDefaultProxySettings(handle, settings.Get(), nullptr), 0);
    ConcordAttributes* got = nullptr;
    ASSERT_EQ(SFTP_getDefaultProxySettings(handle, &got, nullptr), 0);
    ASSERT_NE(got, nullptr);
    // Compares names, values and their order between the list that was set and the one received.
    EXPECT_EQ(PairsOf(*got), PairsOf(*settings.Get()));
    freeConcordAttributes(got);
}

// Entries are added, read, changed and deleted by the ids the server gives; the whole book
// comes as its count and then the array it counts.
TEST_F(SendToServer, AddressBookEntriesAreKeptByTheServersIds)
{
    // Filled in by the open call and then passed by address to every later operation on the book.
    int32_t book = 0;
    ASSERT_EQ(SFTP_openAddressBook(handle, &book, "destinations", nullptr), 0);
    ConcordAttributes** entries = nullptr;
    int32_t count = -1;
    ASSERT_EQ(SFTP_getAddressBook(handle, &book, &entries, &count, nullptr), 0);
    EXPECT_EQ(count, 0);
    // An empty book brings no array at all, so there is nothing to release before the next fetch
    // reuses the pointer.
    EXPECT_EQ(entries, nullptr);

    AttributeList first(Pairs{{"name", "Archive"}, {"password", "a"}});
    AttributeList second(Pairs{{"name", "Scans"}});
    int32_t firstId = 0;
    int32_t secondId = 0;
    ASSERT_EQ(SFTP_addAddress(handle, &book, &firstId, first.Get(), nullptr), 0);
    ASSERT_EQ(SFTP_addAddress(handle, &book, &secondId, second.Get(), nullptr), 0);
    EXPECT_NE(firstId, secondId);
    AttributeList renamed(Pairs{{"name", "Old scans"}});
    // Only the second entry is changed. The fetch below expects the entries in the order they were
    // added, with the new name at index 1 and the first entry as it was.
    EXPECT_EQ(SFTP_updateAddress(handle, &book, secondId, renamed.Get(), nullptr), 0);

    ASSERT_EQ(SFTP_getAddressBook(handle, &book, &entries, &count, nullptr), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(PairsOf(*entries[0]), PairsOf(*first.Get()));
    EXPECT_EQ(PairsOf(*entries[1]), PairsOf(*renamed.Get()));
    // The caller owns each list as well as the array of pointers; the lists go first, while the
    // array can still be read.
    for (int32_t i = 0; i < count; ++i)
        freeConcordAttributes(entries[i]);
    concord_free(entries);

    EXPECT_EQ(SFTP_deleteAddress(handle, &book, firstId, nullptr), 0);
    ConcordAttributes* entry = nullptr;
    // A deleted id answers -121 and leaves the output null, while a closed or missing book answers
    // -120 further down.
    EXPECT_EQ(SFTP_getAddress(handle, &book, firstId, &entry, nullptr), -121);
    EXPECT_EQ(entry, nullptr);
    // The second id still finds its entry after the first was deleted, so ids are not positions
    // that move up.
    ASSERT_EQ(SFTP_getAddress(handle, &book, secondId, &entry, nullptr), 0);
    EXPECT_EQ(PairsOf(*entry), PairsOf(*renamed.Get()));
    freeConcordAttributes(entry);

    // Clearing empties the book but leaves it open: the fetch after it succeeds with count 0, and
    // so does the close.
    EXPECT_EQ(SFTP_clearAll(handle, &book, nullptr), 0);
    ASSERT_EQ(SFTP_getAddressBook(handle, &book, &entries, &count, nullptr), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(SFTP_closeAddressBook(handle, &book, nullptr), 0);
    EXPECT_EQ(SFTP_clearAll(handle, &book, nullptr), -120) << "a closed book";
    EXPECT_EQ(SFTP_closeAddressBook(handle, nullptr, nullptr), -120) << "no book id";
}

TEST_F(SendToServer, ClientVersionIsThreeFiveWithOrWithoutTicket)
{
    int32_t major = 0;
    int32_t minor = 0;
    SFTP_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 5);
    // Zeroed so that the second call, on a ticket, has to write both numbers anew.
    major = minor = 0;
    ConcordNBTicket ticket{};
    SFTP_client_api_version(&major, &minor, &ticket);
    // Taken for its effect: the ticket's call has to be over before the outputs are read.
    ResultOf(ticket);
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 5);
}

// The query never asks for the server's fingerprints: it sends the second one every time, and a
// closed connection leaves both outputs as they were without a call.
TEST_F(SendToServer, VersionQuerySendsTheSecondFingerprintOrNothing)
{
    // Counts over both rounds, because `sent` keeps only the fingerprint of the latest call.
    std::atomic<int32_t> sentMatch{0};
    std::string sent;
    sim.Server().Handle("SFTP_query_api_version", [&](loopback::ServerCall& call) {
        sent = call.fingerprint;
        sentMatch += call.fingerprint == "match";
        const int32_t minor = 5;
        const int32_t major = 3;
        // The minor number goes first, since outputs travel from the last argument to the first.
        call.Reply("%0n%0n", &minor, &major);
        return 0;
    });
    // A second round is needed to see a kept answer: an operation that asks for the server's
    // fingerprints would send "match" by then.
    for (int round = 0; round < 2; ++round) {
        int32_t major = 0;
        int32_t minor = 0;
        SFTP_query_api_version(handle, &major, &minor, nullptr);
        EXPECT_EQ(major, 3);
        EXPECT_EQ(minor, 5);
    }
    EXPECT_EQ(sent, QuerySecondFingerprint);
    EXPECT_EQ(sentMatch, 0);

    // Both of the server's fingerprints are replaced by values that differ from the client's. The
    // call is still counted, but the outputs keep their starting values.
    sim.Server().SetFingerprints("SFTP_query_api_version", std::string(32, 'a'),
                                 std::string(32, 'b'));
    const int32_t before = Calls("SFTP_query_api_version");
    // Two different starting values, so that an exchange of the outputs would be noticed as well.
    int32_t major = -1;
    int32_t minor = -2;
    SFTP_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(Calls("SFTP_query_api_version"), before + 1) << "differing fingerprints still call";
    EXPECT_EQ(major, -1);
    EXPECT_EQ(minor, -2);

    // The real transport is put back right after the query, because the connection's teardown
    // still needs the handle as it was.
    const int32_t transport = handle->transport;
    handle->transport = CONCORD_CORE_TRANSPORT_CLOSED;
    SFTP_query_api_version(handle, &major, &minor, nullptr);
    handle->transport = transport;
    // The count has not moved since the previous query, so the closed transport was noticed before
    // anything was sent.
    EXPECT_EQ(Calls("SFTP_query_api_version"), before + 1);
    EXPECT_EQ(major, -1);
    EXPECT_EQ(minor, -2);
}

} // namespace
