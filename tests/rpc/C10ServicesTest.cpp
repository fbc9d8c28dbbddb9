// c10's services against the simulated print server: authentication, device lists, attribute
// defaults and description-file values, features, and the job manager's list, previews,
// preflight and lock; with the failure answers the client libraries depend on.
#include "C10Connection.h"
#include "TraceLog.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using printsim::Attribute;
using printsim::KeyValue;

// Order of the calls matters: WithDefault and WithKeyValues follow the device they belong to, and
// the order of the AddDevice calls gives the indexes the tests use. Printer_2 is device 0 and has
// the default and the key values, Back is device 1 and has neither.
printsim::Scenario ServerWithTwoDevices()
{
    printsim::Scenario scenario;
    scenario.AddUser("admin", "s3cret-admin")
        .AddUser("operator", "")
        .AddDevice("Printer_2", "Front printer")
        .WithDefault("LOCL_ENGLISHSWAP", "YES")
        .WithKeyValues("PageSize", {KeyValue{"custom",
                                             {{"LeftHWMargin", "12", {}},
                                              {"RightHWMargin", "13", {}},
                                              {"TopHWMargin", "14", {}},
                                              {"BottomHWMargin", "15", {}}}},
                                    KeyValue{"A4", {}}})
        .WithKeyValues("ImageableArea", {KeyValue{"A4", {{"command", "\"12 12 583 830\"", {}}}}})
        .WithKeyValues("PaperDimension", {KeyValue{"A4", {{"command", "\"595 842\"", {}}}}})
        .AddDevice("Back", "Back printer")
        .AddFeature("UTF8_VERSION", "2")
        .AddFeature("SCAN", "1");
    return scenario;
}

class C10Services : public testing::Test
{
protected:
    // The default argument serves the tests that need users and devices; a derived fixture passes
    // a scenario of its own.
    explicit C10Services(printsim::Scenario scenario = ServerWithTwoDevices())
        : sim(std::move(scenario)), connection(sim.Port())
    {}

    // Members are built in the order of declaration, so the server must stand before the
    // connection, which needs its port. They go in reverse, so the connection ends while the
    // server still runs.
    printsim::PrintSim sim;
    C10Connection connection;
    // A reference to the connection's own pointer, so it has to be declared after connection.
    ConcordServerHandle* const& handle = connection.handle;
};

TEST_F(C10Services, PasswordsOfKnownUsersAndMinus15ForOthers)
{
    ASSERT_EQ(connection.result, 0);
    struct Case
    {
        const char* user;
        ConcordResult result;
        const char* password;
    };
    // An empty password is a success with an empty string, while an unknown user gives -15 and
    // leaves the pointer null. Callers can therefore tell the two apart by the pointer as well as
    // by the result.
    const Case cases[] = {
        {"admin", 0, "s3cret-admin"}, {"operator", 0, ""}, {"nobody", -15, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        char* password = nullptr;
        EXPECT_EQ(AUTH_getPassword(handle, c.user, &password, nullptr), c.result);
        if (c.password == nullptr)
            EXPECT_EQ(password, nullptr) << "a refused call writes no output";
        else
            EXPECT_STREQ(password, c.password);
        concord_free(password);
    }
}

TEST_F(C10Services, APasswordNeverReachesTheTrace)
{
    // The log has to exist before the first call. The test then takes three ways through the call:
    // a success that returns the password, a failure set at the server, and a refusal for a bad
    // extension record.
    TraceLog trace;
    char* password = nullptr;
    ASSERT_EQ(AUTH_getPassword(handle, "admin", &password, nullptr), 0);
    concord_free(password);
    sim.SetSwitch("AUTH_getPassword", -3);
    EXPECT_EQ(AUTH_getPassword(handle, "admin", &password, nullptr), -3);
    cshx* extension = concord_get_cshx(handle);
    extension->copyInputs = 7; // an uninitialised record is traced
    EXPECT_EQ(AUTH_getPassword(handle, "admin", &password, nullptr), -12);
    // Put back to zero so that the handle is usable again before the fixture closes the
    // connection.
    extension->copyInputs = 0;
    // Without this check the next one would also pass on an empty trace. The next one searches for
    // only the first part of the password, so a shortened copy would be found too.
    EXPECT_NE(trace.Text().find("AUTH_getPassword"), std::string::npos);
    EXPECT_EQ(trace.Text().find("s3cret"), std::string::npos);
}

TEST_F(C10Services, DeviceListsComeInIndexOrderAndGoBackThroughFreeStringList)
{
    struct Case
    {
        // Both list calls have the same signature, so one loop checks them through a function
        // pointer.
        ConcordResult (*list)(ConcordServerHandle*, char***, int32_t*, ConcordNBTicket*);
        std::vector<std::string> names;
    };
    const Case cases[] = {{DEV_getDeviceNameList, {"Printer_2", "Back"}},
                          {DEV_getPrettyDeviceNameList, {"Front printer", "Back printer"}}};
    for (const Case& c : cases) {
        char** names = nullptr;
        int32_t count = 0;
        ASSERT_EQ(c.list(handle, &names, &count, nullptr), 0);
        ASSERT_EQ(count, 2);
        EXPECT_EQ(std::vector<std::string>(names, names + count), c.names);
        // The strings and the array go back in one call, which needs the count that came with the
        // list.
        freeStringList(names, count);
    }
    sim.SetSwitch("DEV_getPrettyDeviceNameList", -3);
    char** names = nullptr;
    // 7 is a count this server would not give, as it has two devices; finding it afterwards shows
    // that the failed call wrote nothing.
    int32_t count = 7;
    EXPECT_EQ(DEV_getPrettyDeviceNameList(handle, &names, &count, nullptr), -3);
    EXPECT_EQ(names, nullptr);
    EXPECT_EQ(count, 7);
}

TEST_F(C10Services, DefaultsOfADevice)
{
    ConcordSessionHandle* session = connection.Attributes();
    ASSERT_NE(session, nullptr);
    struct Case
    {
        int32_t device;
        const char* key;
        ConcordResult result;
        const char* value;
    };
    // The result tells a missing key from a missing device. Device 1 exists but has no such
    // default, which gives -18; index 2 is one past the last and -1 is below the first, and both
    // give -16.
    const Case cases[] = {{0, "LOCL_ENGLISHSWAP", 0, "YES"},
                          {1, "LOCL_ENGLISHSWAP", -18, nullptr},
                          {2, "LOCL_ENGLISHSWAP", -16, nullptr},
                          {-1, "LOCL_ENGLISHSWAP", -16, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        char* value = nullptr;
        EXPECT_EQ(ATTR_getDefault(session, c.device, c.key, &value, nullptr), c.result);
        if (c.value != nullptr)
            EXPECT_STREQ(value, c.value);
        else
            EXPECT_EQ(value, nullptr);
        concord_free(value);
    }
}

TEST_F(C10Services, DescriptionFileValuesCarryTheirSubAttributes)
{
    ConcordSessionHandle* session = connection.Attributes();
    ASSERT_NE(session, nullptr);
    ConcordAttributeValue** values = nullptr;
    int32_t count = 0;
    ASSERT_EQ(ATTR_getAttributeValuesEx(session, 0, "PageSize", &values, 0, &count, nullptr), 0);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(values[0]->name, "custom");
    // Sub-attributes are parallel arrays in the order the scenario lists them, so index 3 is the
    // last of the four margins, BottomHWMargin with 15.
    ASSERT_NE(values[0]->subAttributes, nullptr);
    ASSERT_EQ(values[0]->subAttributes->count, 4);
    EXPECT_STREQ(values[0]->subAttributes->names[3], "BottomHWMargin");
    EXPECT_STREQ(values[0]->subAttributes->values[3], "15");
    EXPECT_STREQ(values[1]->name, "A4");
    // A value without sub-attributes has a null pointer here, not a record with count 0, so code
    // that reads them must test the pointer first.
    EXPECT_EQ(values[1]->subAttributes, nullptr);
    for (int32_t i = 0; i < count; ++i)
        EXPECT_EQ(ATTR_freeValue(handle, values[i], nullptr), 0);
    // The array is freed separately and last, because the loop above still reads the value
    // pointers from it.
    concord_free(values);

    for (const char* key : {"ImageableArea", "PaperDimension"}) {
        SCOPED_TRACE(key);
        ASSERT_EQ(ATTR_getAttributeValuesEx(session, 0, key, &values, 0, &count, nullptr), 0);
        ASSERT_EQ(count, 1);
        EXPECT_STREQ(values[0]->subAttributes->names[0], "command");
        ATTR_freeValue(handle, values[0], nullptr);
        concord_free(values);
    }
    // The pointer still holds the address freed in the loop, so it must be cleared for the null
    // check after the failed call to mean anything.
    values = nullptr;
    EXPECT_EQ(ATTR_getAttributeValuesEx(session, 0, "Resolution", &values, 0, &count, nullptr),
              -18);
    EXPECT_EQ(values, nullptr);
}

TEST_F(C10Services, SessionCallsNeedAnOpenSessionOfTheirService)
{
    ConcordSessionHandle* files = connection.FileTransfer();
    ASSERT_NE(files, nullptr);
    char* value = nullptr;
    // The session is open, but it belongs to file transfer, so the attribute call refuses it with
    // the same -12 as a closed or an empty one.
    EXPECT_EQ(ATTR_getDefault(files, 0, "LOCL_ENGLISHSWAP", &value, nullptr), -12);
    // This handle is a local variable, so it can still be passed after the close; both a further
    // call and a second close then give -12.
    ConcordSessionHandle closed{};
    ASSERT_EQ(ATTR_openSession(handle, &closed, nullptr), 0);
    EXPECT_EQ(closed.server, handle);
    ASSERT_EQ(ATTR_closeSession(&closed, nullptr), 0);
    EXPECT_EQ(ATTR_getDefault(&closed, 0, "LOCL_ENGLISHSWAP", &value, nullptr), -12);
    EXPECT_EQ(ATTR_closeSession(&closed, nullptr), -12);
    ConcordSessionHandle noServer{};
    EXPECT_EQ(ATTR_getDefault(&noServer, 0, "LOCL_ENGLISHSWAP", &value, nullptr), -12);
}

TEST_F(C10Services, FeaturesComeAsParallelLists)
{
    char** names = nullptr;
    char** values = nullptr;
    int32_t count = 0;
    // One count covers both lists: names[i] belongs to values[i]. They are separate allocations,
    // and each is freed with that same count.
    ASSERT_EQ(FEAT_getFeatureList(handle, &names, &values, &count, nullptr), 0);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(names[0], "UTF8_VERSION");
    EXPECT_STREQ(values[0], "2");
    EXPECT_STREQ(names[1], "SCAN");
    freeStringList(names, count);
    freeStringList(values, count);
}

// ---- Job manager -----------------------------------------------------------------------------

printsim::Scenario ServerWithJobs()
{
    printsim::Scenario scenario;
    // The preview and the preflight result belong to the job added just before them, 1001. Jobs
    // 1002 and 1003 have neither, and 1003 also lacks "num pages"; the tests below rely on these
    // gaps.
    scenario.SetJobManagerVersion(3, 13)
        .AddJob("1001",
                {{"title", "Report", {}}, {"is ripping?", "yes", {}}, {"num pages", "4", {}}})
        .WithPreview(1, "/previews/1001/1.jpg", "JPEG one")
        .WithPreflightResult("/preflight/1001.pdf")
        .AddJob("1002", {{"title", "Letter", {}}, {"num pages", "1", {}}})
        .AddJob("1003", {{"title", "Invoice", {}}});
    return scenario;
}

// Runs the same server and connection set-up with the job scenario in place of the devices, so the
// inherited members work unchanged.
class C10JobManager : public C10Services
{
protected:
    C10JobManager() : C10Services(ServerWithJobs()) {}
};

TEST_F(C10JobManager, TheServersVersionAndAFailedQueryThatLeavesTheValues)
{
    int32_t major = 0;
    int32_t minor = 0;
    JOBM_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 13);
    sim.SetSwitch("JOBM_query_api_version", -100);
    // Cleared because the first query left 3 and 13 here. The test judges the failed query by
    // these outputs alone, so old values would look like a success.
    major = 0;
    minor = 0;
    JOBM_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 0);
    EXPECT_EQ(minor, 0);
}

TEST_F(C10JobManager, JobListWithTheSelectedAttributes)
{
    ConcordSessionHandle* session = connection.JobManager();
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(JOBM_lockJobList(session, nullptr), 0);
    int32_t jobs = 0;
    ASSERT_EQ(JOBM_getNumJobs(session, &jobs, nullptr), 0);
    ASSERT_EQ(jobs, 3);

    // The selection is given by names, with null values. It leaves out "is ripping?", which job
    // 1001 has, so a selection that was ignored would show in the loop below.
    char* selectionNames[] = {const_cast<char*>("num pages"), const_cast<char*>("title")};
    char* selectionValues[] = {nullptr, nullptr};
    uint8_t flags[] = {0, 0};
    ConcordAttributes* nested[] = {nullptr, nullptr};
    ConcordAttributes selection{selectionNames, selectionValues, flags, nested, 2};

    struct Case
    {
        int32_t first;
        int32_t maxJobs;
        int32_t capacity;
        std::vector<std::string> ids;
    };
    // A maxJobs of 0 sets no limit, so 0, 0 with room for 131 gives all three jobs. With room for
    // two the list is cut to the first two and still succeeds, and a start of 5, past the end,
    // gives an empty list and no error.
    const Case cases[] = {{0, 0, 3 + 128, {"1001", "1002", "1003"}},
                          {1, 0, 10, {"1002", "1003"}},
                          {0, 1, 10, {"1001"}},
                          {0, 0, 2, {"1001", "1002"}},
                          {5, 0, 10, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first * 100 + c.maxJobs);
        std::vector<ConcordJobId> ids(static_cast<std::size_t>(c.capacity));
        ConcordAttributes** lists = nullptr;
        // The count goes in as the room in ids and comes back as the number of jobs written.
        int32_t count = c.capacity;
        ASSERT_EQ(JOBM_getJobListWithSelectedAttributes(session, c.first, c.maxJobs, ids.data(),
                                                        &selection, &lists, &count, nullptr),
                  0);
        ASSERT_EQ(count, static_cast<int32_t>(c.ids.size()));
        for (int32_t i = 0; i < count; ++i) {
            EXPECT_EQ(ids[static_cast<std::size_t>(i)], c.ids[static_cast<std::size_t>(i)]);
            // Checks that nothing unselected comes, not that both names do, since job 1003 has
            // only a title.
            for (int32_t a = 0; a < lists[i]->count; ++a)
                EXPECT_TRUE(std::string(lists[i]->names[a]) == "title" ||
                            std::string(lists[i]->names[a]) == "num pages");
            freeConcordAttributes(lists[i]);
        }
        concord_free(lists);
    }
    ConcordAttributes** lists = nullptr;
    ConcordJobId one[1];
    int32_t count = 1;
    ASSERT_EQ(
        JOBM_getJobListWithSelectedAttributes(session, 0, 0, one, nullptr, &lists, &count, nullptr),
        0);
    EXPECT_EQ(lists[0]->count, 3) << "without a selection every attribute comes";
    freeConcordAttributes(lists[0]);
    concord_free(lists);
    EXPECT_EQ(JOBM_unlockJobList(session, nullptr), 0);
}

TEST_F(C10JobManager, OneSessionHoldsTheJobListsLock)
{
    ConcordSessionHandle* first = connection.JobManager();
    ConcordSessionHandle* second = connection.JobManager();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(JOBM_lockJobList(first, nullptr), 0);
    EXPECT_EQ(JOBM_lockJobList(second, nullptr), -6);
    // The session that does not hold the lock cannot release it. The first session's successful
    // unlock on the next line shows that this attempt left the lock in place.
    EXPECT_EQ(JOBM_unlockJobList(second, nullptr), -1);
    EXPECT_EQ(JOBM_unlockJobList(first, nullptr), 0);
    EXPECT_EQ(JOBM_lockJobList(second, nullptr), 0);
}

TEST_F(C10JobManager, PreviewFilesByNameAndContents)
{
    ConcordSessionHandle* session = connection.JobManager();
    struct Case
    {
        const char* job;
        int32_t thumbnail;
        ConcordResult result;
        const char* path;
    };
    // A known job without that thumbnail gives -15 and an unknown job -50. Both leave the caller's
    // buffer as it was.
    const Case cases[] = {
        {"1001", 1, 0, "/previews/1001/1.jpg"}, {"1001", 2, -15, "kept"}, {"9999", 1, -50, "kept"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thumbnail);
        char path[256] = "kept";
        EXPECT_EQ(
            JOBM_getPreviewFilename(session, c.job, c.thumbnail, 0, 0.0, 0, 0, 1, path, nullptr),
            c.result);
        EXPECT_STREQ(path, c.path);
    }

    char path[256] = {};
    ASSERT_EQ(JOBM_getPreviewFilename(session, "1001", 1, 0, 0.0, 0, 0, 1, path, nullptr), 0);
    ConcordSessionHandle* files = connection.FileTransfer();
    std::vector<uint8_t> thumbnail(262144);
    // Goes in as the size of the buffer and comes back as the number of bytes read, here 8. The
    // string below is built from that length because file contents carry no terminator.
    int32_t length = static_cast<int32_t>(thumbnail.size());
    ASSERT_EQ(FT_read(files, path, thumbnail.data(), 0, &length, nullptr), 0);
    EXPECT_EQ(std::string(thumbnail.begin(), thumbnail.begin() + length), "JPEG one");
}

TEST_F(C10JobManager, JobIdentifiersThatOverfillTheirBuffersAreRefused)
{
    // 63 characters and the terminator just fill a 64-byte identifier; 64 characters would need
    // one byte more and are refused with -10.
    const std::string fits(63, 'a');
    sim.State().With([&](printsim::ServerData& data) {
        data.scenario.jobs = {{fits, {}, {}, {}},
                              {std::string(64, 'b'), {}, {}, {}},
                              {std::string(200, 'c'), {}, {}, {}}};
    });
    ConcordSessionHandle* session = connection.JobManager();
    struct Case
    {
        int32_t job;
        ConcordResult result;
    };
    const Case cases[] = {{0, 0}, {1, -10}, {2, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        ConcordJobId ids[2] = {"kept", "kept"};
        ConcordAttributes** lists = nullptr;
        int32_t count = 2;
        // A maxJobs of 1 from index c.job picks out a single job, so each length is tested alone
        // although there is room for two.
        EXPECT_EQ(JOBM_getJobListWithSelectedAttributes(session, c.job, 1, ids, nullptr, &lists,
                                                        &count, nullptr),
                  c.result);
        EXPECT_STREQ(ids[0], c.result == 0 ? fits.c_str() : "kept");
        EXPECT_STREQ(ids[1], "kept");
        EXPECT_EQ(count, c.result == 0 ? 1 : 2);
        EXPECT_EQ(lists == nullptr, c.result != 0);
        // The result is tested first because after a refusal the count is still 2 while lists is
        // null, and the loop would read through it.
        for (int32_t i = 0; c.result == 0 && i < count; ++i)
            freeConcordAttributes(lists[i]);
        concord_free(lists);
    }
}

TEST_F(C10JobManager, MoreJobsThanTheCountSaidAreRefused)
{
    // This handler answers in place of the simulation and sends three rows whatever room the
    // caller has. The client itself must then refuse them, with -10 and no partial copy, unlike
    // the earlier case where two of three jobs are a success.
    sim.Server().Handle("JOBM_getJobListWithSelectedAttributes", [](loopback::ServerCall& call) {
        ConcordJobId rows[3] = {"1", "2", "3"};
        ConcordAttributes* lists[3] = {nullptr, nullptr, nullptr};
        call.Reply("%n%O%0n@8*{%0n@i", 0, nullptr, lists, 1, 3, g_ConcordAttributes_fmt,
                   g_ConcordAttributes_offsets, rows, 2, 3, 64);
        return 0;
    });
    ConcordSessionHandle* session = connection.JobManager();
    ConcordJobId ids[2] = {"kept", "kept"};
    ConcordAttributes** lists = nullptr;
    int32_t count = 2;
    EXPECT_EQ(
        JOBM_getJobListWithSelectedAttributes(session, 0, 0, ids, nullptr, &lists, &count, nullptr),
        -10);
    EXPECT_STREQ(ids[0], "kept");
    EXPECT_EQ(lists, nullptr);
    EXPECT_EQ(count, 2);
}

TEST_F(C10JobManager, PreviewPathsThatOverfillTheBufferAreRefused)
{
    ConcordSessionHandle* session = connection.JobManager();
    struct Case
    {
        std::size_t length;
        ConcordResult result;
    };
    // The path buffer counts as 256 bytes: 255 characters and the terminator fit, 256 characters
    // do not.
    const Case cases[] = {{255, 0}, {256, -10}, {1000, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string path(c.length, 'p');
        sim.State().With(
            [&](printsim::ServerData& data) { data.scenario.jobs[0].previewPaths[1] = path; });
        // One byte longer than the call may use, with a terminator at the end, so the untouched
        // buffer reads as exactly 256 k's. A refused path that was copied even in part would
        // change that string.
        char buffer[257];
        std::memset(buffer, 'k', sizeof buffer);
        buffer[256] = '\0';
        EXPECT_EQ(JOBM_getPreviewFilename(session, "1001", 1, 0, 0.0, 0, 0, 1, buffer, nullptr),
                  c.result);
        EXPECT_EQ(std::string(buffer), c.result == 0 ? path : std::string(256, 'k'));
    }
}

TEST_F(C10JobManager, PreflightResultsAndActions)
{
    ConcordSessionHandle* session = connection.JobManager();
    char* resultFile = nullptr;
    ASSERT_EQ(trpc_physical_JOBM_getPreflightResultFile(session, 1, "1001", &resultFile, nullptr),
              0);
    EXPECT_STREQ(resultFile, "/preflight/1001.pdf");
    concord_free(resultFile);
    // Cleared after the free, so that the null check after the two failures tests those calls and
    // not the old pointer.
    resultFile = nullptr;
    // Job 1002 exists without a preflight result, which gives -15; 9999 is no job at all, which
    // gives -50.
    EXPECT_EQ(JOBM_getPreflightResultFile(session, 0, "1002", &resultFile, nullptr), -15);
    EXPECT_EQ(JOBM_getPreflightResultFile(session, 0, "9999", &resultFile, nullptr), -50);
    EXPECT_EQ(resultFile, nullptr);

    // Cancel, then delete: the job is gone after the second.
    EXPECT_EQ(trpc_physical_JOBM_performPreflightAction(session, "1001", 0, nullptr), 0);
    EXPECT_EQ(JOBM_performPreflightAction(session, "1001", 1, nullptr), 0);
    EXPECT_EQ(JOBM_performPreflightAction(session, "9999", 0, nullptr), -50);
    EXPECT_EQ(trpc_physical_JOBM_sendThumbnailEvents(session, nullptr), 0);
    // Reads the server's own record, copied out of With. One action was sent under the
    // trpc_physical_ name and one under the plain name, so 0 then 1 shows that both reach the
    // server, in order.
    const std::vector<int32_t> actions =
        sim.State().With([](printsim::ServerData& data) { return data.preflightActions["1001"]; });
    EXPECT_EQ(actions, (std::vector<int32_t>{0, 1}));
}

} // namespace
