// The mailbox requests through the request thread against a simulated print server: the user's
// mailbox objects listed, read, deleted, renamed, shared and joined.
#include "comm/requests/mailbox/CDataActionMailBox.h"
#include "comm/requests/mailbox/CDataMailBox.h"
#include "gateway/RequestNames.h"
#include "ScanFixture.h"

#include <string>
#include <vector>

namespace {

using namespace servercomm;

// Sends mailbox requests through Run and checks both the record that comes back and the items the
// server received. The scenario gives alice four objects with fixed ids, and the tests refer to
// them by those numbers. LastRequest shows what was sent, or that nothing was sent when it has not
// changed, while Object reads the server's state after the call. MailboxObjectCopy needs no
// server, as it converts a hand-built server structure directly.
constexpr int32_t NameError = -11;

printsim::Scenario MailboxScenario()
{
    printsim::Scenario scenario = AdminScenario();
    scenario.scan.AddMailbox("alice", "wonder");
    // Ids follow the order of adding: 100 is job b, 101 the folder, 102 the imported job and 103
    // job a. COLOR belongs to job b, the object added just before it.
    scenario.scan.contents.AddObject("alice", printsim::JobKind, "job b")
        .WithAttribute("COLOR", "grey")
        .AddObject("alice", printsim::FolderKind, "folder")
        .AddObject("alice", printsim::ImportedJobKind, "imported")
        .AddObject("alice", printsim::JobKind, "job a");
    return scenario; // ids 100 to 103
}

class MailboxRequests : public ScanSessionTest
{
protected:
    MailboxRequests() : ScanSessionTest(MailboxScenario()) {}

    // The items of the last mailbox call the server read, in the order they travel.
    std::vector<std::string> LastRequest()
    {
        return m_sim.State().With(
            [](printsim::ServerData& data) { return data.scenario.scan.contents.lastRequest; });
    }

    // Returns a copy. An id that is not found gives an entry with id 0, which the delete test uses
    // to see that an object is gone.
    printsim::MailboxObjectEntry Object(int32_t id)
    {
        return m_sim.State().With([id](printsim::ServerData& data) {
            const printsim::MailboxObjectEntry* object =
                data.scenario.scan.contents.FindObject("alice", id);
            return object != nullptr ? *object : printsim::MailboxObjectEntry{};
        });
    }
};

TEST_F(MailboxRequests, ListsJobsOnlyAndMapsKindsAndSortOrders)
{
    // Sort orders 6 and 7 travel as 4 and 5, and kind 4 travels as 5; the other values here are
    // sent unchanged. Order 0 puts job a (103) before job b (100). Kinds other than 2 give an
    // empty list although the mailbox also holds a folder and an imported job.
    const struct
    {
        int32_t kind;
        int32_t order;
        const char* kindSent;
        const char* orderSent;
        std::vector<int32_t> ids;
    } cases[] = {
        {2, 0, "2", "0", {103, 100}}, {2, 1, "2", "1", {100, 103}}, {2, 6, "2", "4", {100, 103}},
        {2, 7, "2", "5", {100, 103}}, {2, 9, "2", "9", {100, 103}}, {0, 0, "0", "0", {}},
        {1, 0, "1", "0", {}},         {3, 0, "3", "0", {}},         {4, 0, "5", "0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", order " << c.order);
        CDataMailBoxObjectList record;
        record.m_nKind = c.kind;
        record.m_nSortOrder = c.order;
        // An otherwise unused number, so that it can be recognised as item 6 of the request.
        record.m_nFirst = 11;
        record.m_bSecondFlag = true;
        ASSERT_EQ(Run(FUNC_NAME_GetMailBoxObjectList, &record), kApOk);
        const std::vector<std::string> sent = LastRequest();
        // Stops here on a shorter request, because the checks below index into it.
        ASSERT_EQ(sent.size(), 10u);
        EXPECT_EQ(sent[0], "true");
        EXPECT_EQ(sent[2], c.orderSent);
        EXPECT_EQ(sent[3], c.kindSent);
        EXPECT_EQ(sent[6], "11");
        EXPECT_EQ(sent[7], "wonder");
        EXPECT_EQ(sent[8], "alice");
        std::vector<int32_t> ids;
        for (const CMailBoxObject& object : record.m_vObjects) {
            ids.push_back(object.m_nId);
            EXPECT_EQ(object.m_nKind, 2);
        }
        EXPECT_EQ(ids, c.ids);
    }
}

TEST(MailboxObjectCopy, TakesTheServersKindExceptTheImportedJobKind)
{
    // The server's kind 5 becomes 4 in the record, the reverse of the mapping used when listing.
    // Its kind 4 becomes 2, the same as an ordinary job.
    const struct
    {
        int32_t serverKind;
        int32_t recordKind;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 4}};
    // The server structure takes plain char pointers, so the literals lose their const here. They
    // may only be read, since writing to a string literal is undefined.
    char* keys[] = {const_cast<char*>("NAME"), const_cast<char*>("PAGES")};
    char* values[] = {const_cast<char*>("scan"), nullptr};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverKind);
        // The braces zero the whole structure, so the attribute slots after the first stay empty
        // and add nothing to the copy.
        MailboxObject server{};
        server.objectId = 7;
        server.objectType = c.serverKind;
        server.attributes[0] = MBObjAttributes{keys, values, 2};
        CMailBoxObject object;
        CopyMailBoxObject(object, server);
        EXPECT_EQ(object.m_nId, 7);
        EXPECT_EQ(object.m_nKind, c.recordKind);
        ASSERT_EQ(object.m_vAttributes.size(), 2u);
        EXPECT_EQ(object.m_vAttributes[1].key, L"PAGES");
        EXPECT_EQ(object.m_vAttributes[1].value, L"") << "a missing value becomes empty";
    }
}

TEST_F(MailboxRequests, ReadsTheAttributesOfJobsOnly)
{
    CDataObjectAttributes job;
    job.m_nObjectId = 100;
    ASSERT_EQ(Run(FUNC_NAME_GetMailBoxObjectAttributes, &job), kApOk);
    // NAME comes first and COLOR second, in the order the scenario added them.
    ASSERT_EQ(job.m_vAttributes.size(), 2u);
    EXPECT_EQ(job.m_vAttributes[1].key, L"COLOR");
    EXPECT_EQ(job.m_vAttributes[1].value, L"grey");

    // An existing object that is no job is no error: the call succeeds and the list stays empty.
    // Only the unknown id below gives -15.
    CDataObjectAttributes folder;
    folder.m_nObjectId = 101;
    EXPECT_EQ(Run(FUNC_NAME_GetMailBoxObjectAttributes, &folder), kApOk);
    EXPECT_TRUE(folder.m_vAttributes.empty());

    CDataObjectAttributes unknown;
    unknown.m_nObjectId = 999;
    EXPECT_EQ(Run(FUNC_NAME_GetMailBoxObjectAttributes, &unknown), -15);
}

TEST_F(MailboxRequests, RenamesOnlyWithANameThatFitsItsField)
{
    // The limit counts UTF-8 bytes, not characters: 300 accented letters of two bytes each make
    // 600 and are refused. 511 bytes pass and 512 do not, which leaves room for a terminating zero
    // in a 512-byte field. The refused rows come first because they expect the original name,
    // which the accepted rows replace.
    const struct
    {
        const char* name;
        CStdStr<wchar_t> newName;
        int32_t result;
        std::string nameAfterwards;
    } cases[] = {
        {"empty", L"", NameError, "job b"},
        {"600 bytes", CStdStr<wchar_t>(std::wstring(300, L'\u00e9').c_str()), NameError, "job b"},
        {"512 bytes", CStdStr<wchar_t>(std::wstring(512, L'x').c_str()), NameError, "job b"},
        {"511 bytes", CStdStr<wchar_t>(std::wstring(511, L'x').c_str()), kApOk,
         std::string(511, 'x')},
        {"UTF-8", L"Neu \u00e9", kApOk, "Neu \xc3\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the call, so that an unchanged last request proves a refused name never
        // reached the server.
        const std::vector<std::string> before = LastRequest();
        CDataRenameObject record;
        record.m_nObjectId = 100;
        record.m_strNewName = c.newName;
        EXPECT_EQ(Run(FUNC_NAME_RenameMailBoxObject, &record), c.result);
        EXPECT_EQ(printsim::AttributeOf(Object(100), "NAME"), c.nameAfterwards);
        if (c.result != kApOk) {
            EXPECT_EQ(LastRequest(), before) << "no call";
        }
    }
}

TEST_F(MailboxRequests, SharesWithTheNamesGivenEvenNone)
{
    // The user list is left empty; the request is still sent, with a count of 0.
    CDataShareUnShareObject record;
    record.m_nObjectId = 100;
    ASSERT_EQ(Run(FUNC_NAME_ShareMailBoxObject, &record), kApOk);
    EXPECT_EQ(LastRequest()[0], "0") << "zero names";

    record.m_vUsers = {L"bob", L"carol"};
    ASSERT_EQ(Run(FUNC_NAME_ShareMailBoxObject, &record), kApOk);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Object(100).sharedWith, (std::vector<std::string>{"bob", "carol"}));

    // Unsharing removes only the names listed, so carol keeps her access.
    record.m_vUsers = {L"bob"};
    ASSERT_EQ(Run(FUNC_NAME_UnShareMailBoxObject, &record), kApOk);
    EXPECT_EQ(Object(100).sharedWith, std::vector<std::string>{"carol"});
}

TEST_F(MailboxRequests, DeletesWithItsFlags)
{
    CDataDeleteObject record;
    record.m_nObjectId = 101;
    // This flag arrives as the second item of the request; the one sent ahead of it stays false.
    record.m_bFirstFlag = true;
    ASSERT_EQ(Run(FUNC_NAME_DeleteMailBoxObject, &record), kApOk);
    EXPECT_EQ(LastRequest()[0], "false");
    EXPECT_EQ(LastRequest()[1], "true");
    EXPECT_EQ(Object(101).id, 0) << "gone";
    // The same record again: the object no longer exists, so the server answers as for an unknown
    // id.
    EXPECT_EQ(Run(FUNC_NAME_DeleteMailBoxObject, &record), -15);
}

TEST_F(MailboxRequests, JoinsJobsUnderTheirNameOrAZeroField)
{
    const int32_t first[] = {100};
    const int32_t second[] = {103};
    CDataConcatenateJobs unnamed;
    // The record holds bare pointers and counts, so both arrays must outlive the request. The
    // copies made below point to the same arrays.
    unnamed.m_pFirstJobs = first;
    unnamed.m_nFirstCount = 1;
    unnamed.m_pSecondJobs = second;
    unnamed.m_nSecondCount = 1;
    ASSERT_EQ(Run(FUNC_NAME_ConcatenateJobs, &unnamed), kApOk);
    // The scenario uses ids 100 to 103, so the joined job is the next one.
    EXPECT_EQ(unnamed.m_nResult, 104);
    // Without a name the whole 512-byte field is sent, filled with zeros.
    EXPECT_EQ(LastRequest()[0], std::string(512, '\0'));

    CDataConcatenateJobs named = unnamed;
    named.m_strName = L"both";
    ASSERT_EQ(Run(FUNC_NAME_ConcatenateJobs, &named), kApOk);
    EXPECT_EQ(printsim::AttributeOf(Object(named.m_nResult), "NAME"), "both");

    CDataConcatenateJobs tooLong = unnamed;
    tooLong.m_strName = CStdStr<wchar_t>(std::wstring(600, L'n').c_str());
    // A value no call here returns, to show whether the result was written.
    tooLong.m_nResult = 5;
    EXPECT_EQ(Run(FUNC_NAME_ConcatenateJobs, &tooLong), NameError);
    EXPECT_EQ(tooLong.m_nResult, 5) << "refused before any call";

    // No job lists are set. Unlike the overlong name, this request does reach the server, so the 5
    // is replaced by the server's -1.
    CDataConcatenateJobs empty;
    empty.m_nResult = 5;
    EXPECT_EQ(Run(FUNC_NAME_ConcatenateJobs, &empty), -1) << "the server refuses empty lists";
    EXPECT_EQ(empty.m_nResult, -1) << "the action's result also after a failed call";
}

} // namespace
