// "SFTPValidate", "GetAddressBook" and "GetUserList" on the data source's second connection
// against a simulated print server.
#include "comm/requests/directory/CDataActionAddressBook.h"
#include "comm/requests/directory/CDataActionSFTPValidation.h"
#include "comm/requests/directory/CDataActionUserList.h"
#include "comm/requests/directory/CDataDirectoryRequests.h"
#include "gateway/RequestNames.h"
#include "ServerCommFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace servercomm;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Runs the SFTP validation, address book and user list requests by name against a simulated print
// server, and checks both what the server received and what came back. Each test passes a record
// from its own stack, which carries the input and receives the result. States that are hard to get
// from the server are set up by hand, and the finalizing step or the list conversion is then
// called directly. The user list tests have their own fixture, because the number of users must be
// fixed before the server starts.
class DirectoryRequests : public ServerCommTest
{
protected:
    void SetUp() override
    {
        ServerCommTest::SetUp();
        AddTicket();
    }

    // Returns a copy of the destinations the server has recorded, so the caller can read it after
    // With has returned.
    std::vector<printsim::SftpDestination> Validated()
    {
        return m_sim.State().With(
            [](printsim::ServerData& data) { return data.sendToServer.validated; });
    }
};

// An absent list and an empty one both give no pairs, so callers that care must also test
// has_value(). A missing value becomes "<absent>" to tell it from an empty text.
Pairs PairsOf(const std::optional<std::vector<printsim::Attribute>>& list)
{
    Pairs pairs;
    for (const printsim::Attribute& attribute : list.value_or(std::vector<printsim::Attribute>{}))
        pairs.emplace_back(attribute.name, attribute.value.value_or("<absent>"));
    return pairs;
}

TEST_F(DirectoryRequests, ValidationSendsTheDestinationWithItsExtraAttributes)
{
    const Pairs proxy = {{"proxy_type", "HTTP_PROXY"},
                         {"address", "proxy.example"},
                         {"proxy_port", "8080"},
                         {"username", "pu"},
                         {"password", "pp"}};
    // The port comes after the five proxy attributes; the comparison is by position, so this order
    // is part of the expectation.
    Pairs proxyAndPort = proxy;
    proxyAndPort.emplace_back("ftp_port", "2121");
    // A port is sent only when it is neither empty nor 21. The proxy depends on its address alone:
    // the loop fills in proxy port, user and password in all cases, but with an empty address none
    // of them is sent. Proxy and port 2121 together give six attributes.
    const struct
    {
        const char* name;
        const wchar_t* port;
        const wchar_t* proxyAddress;
        bool sent;
        Pairs extra;
    } cases[] = {
        {"port 21", L"21", L"", false, {}},
        {"no port", L"", L"", false, {}},
        {"another port", L"2121", L"", true, {{"ftp_port", "2121"}}},
        {"proxy and port 21", L"21", L"proxy.example", true, proxy},
        {"proxy without port", L"", L"proxy.example", true, proxy},
        {"proxy and another port", L"2121", L"proxy.example", true, proxyAndPort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDataSFTPValidation record;
        record.m_strServer = L"files.example";
        record.m_strPort = c.port;
        record.m_strUser = L"ann";
        record.m_strPassword = L"pw";
        record.m_strRemoteFolder = L"/in";
        record.m_strProxyAddress = c.proxyAddress;
        record.m_strProxyPort = L"8080";
        record.m_strProxyUser = L"pu";
        record.m_strProxyPassword = L"pp";
        ASSERT_EQ(Run(FUNC_NAME_SFTPValidate, &record), kApOk);
        EXPECT_EQ(record.m_strResult, L"destination reachable");
        // The server's list grows with each pass, so the last element belongs to this case.
        const printsim::SftpDestination sent = Validated().back();
        EXPECT_FALSE(sent.string1.has_value());
        EXPECT_EQ(sent.string2, "files.example");
        EXPECT_EQ(sent.userName, "ann");
        EXPECT_EQ(sent.string4, "pw");
        EXPECT_EQ(sent.string5, "/in");
        // This name and the 1 below come from the request itself; no field of the record supplies
        // them.
        EXPECT_EQ(sent.remoteFile, "sftp_validate");
        EXPECT_EQ(sent.integer1, 1);
        // Without extra attributes the list is absent, not merely empty, which PairsOf alone could
        // not show.
        EXPECT_EQ(sent.extraParams.has_value(), c.sent);
        EXPECT_EQ(PairsOf(sent.extraParams), c.extra);
    }
}

TEST_F(DirectoryRequests, AnEmptyUserIsAnonymousAndNoAnswerKeepsTheMessage)
{
    m_sim.State().With(
        [](printsim::ServerData& data) { data.sendToServer.validationAnswer = std::nullopt; });
    // The user is left unset, which the server must see as "anonymous". The preset result shows
    // that success without a message does not clear the field.
    CDataSFTPValidation record;
    record.m_strResult = L"unchanged";
    ASSERT_EQ(Run(FUNC_NAME_SFTPValidate, &record), kApOk);
    EXPECT_EQ(Validated().back().userName, "anonymous");
    EXPECT_EQ(record.m_strResult, L"unchanged");
}

TEST_F(DirectoryRequests, ReadsAWholeBookTenEntriesAtATime)
{
    // Neither size is a multiple of ten, so the last read is a partial one: 23 entries take reads
    // of 10, 10 and 3, and 12 take 10 and 2.
    const struct
    {
        int32_t kind;
        std::size_t entries;
        const wchar_t* first;
        const wchar_t* second;
    } cases[] = {
        {0, 23, L"user01@example.com", L"+1 555 0101"},
        {1, 12, L"Staff 01", L"staff01@corp.example"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CDataAddressBook record;
        record.m_nKind = c.kind;
        ASSERT_EQ(Run(FUNC_NAME_GetAddressBook, &record), kApOk);
        ASSERT_EQ(record.m_vEntries.size(), c.entries);
        EXPECT_EQ(record.m_vEntries[0].m_strFirst, c.first);
        EXPECT_EQ(record.m_vEntries[0].m_strSecond, c.second);
    }
    CDataAddressBook unknown;
    unknown.m_nKind = 2;
    EXPECT_EQ(Run(FUNC_NAME_GetAddressBook, &unknown), -110) << "no such book";
}

// Attributes are paired by position within one entry, not by name and not across entries. Three
// attributes make two results, a single one without a value makes one with an empty first text,
// and an entry without attributes makes none: 2 + 1 + 0 = 3.
TEST(AddressEntries, EveryTwoAttributesMakeOneEntry)
{
    // The C structures hold plain char pointers, hence the casts; nothing may write through them,
    // since they point at literals.
    ConcordAddressVal a{1, const_cast<char*>("a")};
    ConcordAddressVal b{1, const_cast<char*>("b")};
    ConcordAddressVal c{1, const_cast<char*>("c")};
    ConcordAddressAttr three[] = {{const_cast<char*>("x"), &a, 1},
                                  {const_cast<char*>("y"), &b, 1},
                                  {const_cast<char*>("z"), &c, 1}};
    ConcordAddressAttr noValue[] = {{const_cast<char*>("x"), nullptr, 0}};
    ConcordAddressEntry first{const_cast<char*>("first"), three, 3};
    ConcordAddressEntry second{const_cast<char*>("second"), noValue, 1};
    ConcordAddressEntry empty{const_cast<char*>("empty"), nullptr, 0};
    ConcordAddressEntry* entries[] = {&first, &second, &empty};
    const ConcordAddressList list{entries, 3};

    std::vector<CAddresseBookEntry> added;
    AppendAddressEntries(list, added);
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0].m_strFirst, L"a");
    EXPECT_EQ(added[0].m_strSecond, L"b");
    EXPECT_EQ(added[1].m_strFirst, L"c");
    EXPECT_EQ(added[1].m_strSecond, L"") << "the third attribute has no partner";
    EXPECT_EQ(added[2].m_strFirst, L"");
}

TEST_F(DirectoryRequests, AReadThatDeliversNothingEndsTheReading)
{
    // Reading goes back to step 2 only when the read succeeded and delivered something. A failed
    // read ends at step 6 even if it reports 10 entries, and a successful read of 0 ends there
    // too, which stops the loop at the end of a book.
    const struct
    {
        int32_t readResult;
        int32_t delivered;
        int32_t nextStep;
    } cases[] = {{0, 10, 2}, {0, 0, 6}, {1, 10, 6}, {1, 0, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.readResult << ", " << c.delivered);
        CDataAddressBook record;
        CUserRequest request;
        request.m_nStep = 5;
        auto book = std::make_unique<CDataActionAddressBook>(record);
        // Both fields must be set before the move below, which leaves `book` null.
        book->m_nReadResult = c.readResult;
        book->m_nLastRead = c.delivered;
        request.m_pActionData = std::move(book);
        EXPECT_EQ(m_comm->FreeAddressBookFinalize(request), kApOk);
        EXPECT_EQ(request.m_nStep, c.nextStep);
    }
}

// Numbering from 1000 keeps all names equally long, so their alphabetical order is also the order
// of adding. UserList logs in as user1000, so it needs at least one user.
printsim::Scenario UsersScenario(int users)
{
    printsim::Scenario scenario;
    scenario.AddDevice("Printer_1", "Front printer");
    for (int i = 0; i < users; ++i)
        scenario.AddUser("user" + std::to_string(1000 + i), "pw");
    return scenario;
}

// The test framework creates fixtures without arguments, so the derived classes below pass the
// number of users.
class UserList : public ServerCommTest
{
protected:
    explicit UserList(int users) : ServerCommTest(UsersScenario(users)) {}
    void SetUp() override
    {
        ServerCommTest::SetUp();
        ASSERT_EQ(m_comm->AddTicket(Server, "127.0.0.1", "user1000", "pw", "trpc", 5), 1);
        m_comm->GetSrvHandleEx(Server);
    }

    // The record starts with one user, which shows that the request appends rather than replaces.
    // It also checks that no authentication session stays open. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    std::vector<CStdStr<wchar_t>> Users()
    {
        CDataUserList record;
        record.m_vUsers = {L"kept"};
        EXPECT_EQ(Run(FUNC_NAME_GetUserList, &record), kApOk);
        EXPECT_EQ(OpenSessions(printsim::Service::Authentication), 0) << "closed";
        return record.m_vUsers;
    }
};

class ThreeUsers : public UserList
{
protected:
    ThreeUsers() : UserList(3) {}
};

class ManyUsers : public UserList
{
protected:
    ManyUsers() : UserList(200) {}
};

TEST_F(ThreeUsers, AreAppendedInTheServersOrder)
{
    EXPECT_EQ(Users(),
              (std::vector<CStdStr<wchar_t>>{L"kept", L"user1000", L"user1001", L"user1002"}));
}

TEST_F(ManyUsers, AtMost128AreRead)
{
    // The kept entry and 128 of the 200 users make 129; counting from user1000, the 128th is
    // user1127.
    const std::vector<CStdStr<wchar_t>> users = Users();
    ASSERT_EQ(users.size(), 129u);
    EXPECT_EQ(users.back(), L"user1127");
}

// A server needs a user to log in, so an empty list is given to the collecting step directly.
TEST_F(DirectoryRequests, AnEmptyUserListAppendsNothingAndGoesOnToTheClose)
{
    CDataUserList record;
    CUserRequest request;
    // The payload refers to the record by plain pointer, so the record must live as long as the
    // request uses it.
    auto payload = std::make_unique<CDataTransGeneric>();
    payload->m_pData = &record;
    request.m_pTransData = std::move(payload);
    request.m_nStep = 3;
    auto users = std::make_unique<CDataActionUserList>();
    users->m_nCount = 0;
    request.m_pActionData = std::move(users);
    EXPECT_EQ(m_comm->GetUserListFinalize(request), kApOk);
    EXPECT_TRUE(record.m_vUsers.empty());
    EXPECT_EQ(request.m_nStep, 4);
}

TEST_F(DirectoryRequests, WithoutASecondConnectionNothingIsAsked)
{
    // Takes back the ticket that SetUp added, so all three requests must fail in the same way.
    m_comm->RemoveTicket(Server);
    CDataUserList users;
    EXPECT_EQ(Run(FUNC_NAME_GetUserList, &users), kApDataSourceNotFound);
    CDataAddressBook book;
    EXPECT_EQ(Run(FUNC_NAME_GetAddressBook, &book), kApDataSourceNotFound);
    CDataSFTPValidation validation;
    EXPECT_EQ(Run(FUNC_NAME_SFTPValidate, &validation), kApDataSourceNotFound);
}

} // namespace
