// The manager interface's job identifiers, file mappings and job data against the simulated
// print server: what each operation sends and leaves to its caller, the bound of the outline
// buffer and a connection that is down.
#include "C10Connection.h"
#include "cquarn.h"
#include "printsim/PrintSim.h"
#include "support/ResultCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The result of a file mapping lookup whose name the scenario does not contain.
constexpr int32_t ItemNotFound = -15;
// The result for a job the server does not know, whether it was asked for by id or by number.
constexpr int32_t JobNotFound = -50;

// Supplies the keys the tests look up; a key left out here, such as the mapping "other" or the
// number 8, serves as the failing case. "A" must remain the first job and have no preparse
// results, since one test reads the attributes of jobs.front() and another expects an empty list
// for it.
printsim::Scenario JobsScenario()
{
    printsim::Scenario scenario;
    scenario.AddJob("A", {});
    scenario.AddJob("1007", {});
    // Belongs to "1007" because that job was added last. The second result has no value, which
    // lets a test see how a missing one reaches the caller.
    scenario.jobs.back().preparseResults = {{"*PageSize", "A4", {}, 0},
                                            {"*Duplex", std::nullopt, {}, 0}};
    printsim::ManagerScenario& manager = scenario.manager;
    manager.fileMappings["report"] = "/spool/report";
    manager.pqmIds["queue"] = 5;
    manager.jobIdsByNumber[7] = "1007";
    manager.jobIdsByKeelId[42] = "1042";
    // With its terminating null this text fills the caller's buffer exactly. The next one has one
    // character more and would need one byte beyond the buffer.
    manager.outlines[{"fits", 1}] = std::string(QUARNM_OUTLINE_DATA_BYTES - 1, 'o');
    manager.outlines[{"too long", 1}] = std::string(QUARNM_OUTLINE_DATA_BYTES, 'o');
    return scenario;
}

// Keeps a simulated server and a handle connected to it. The server is declared first because the
// connection needs its port, and so it also outlives the connection. Tests call an operation
// through handle and then compare the caller's outputs with the server's data.
class QuarnmJobData : public testing::Test
{
protected:
    // Ends a test before its body when the connect failed, as there would be no usable handle.
    void SetUp() override { ASSERT_EQ(connection.result, 0); }

    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    // Runs the body on the manager's part of the server's data, which it may also change. The
    // result is returned by value, so it stays usable after With has ended.
    template <typename Body> auto Manager(Body&& body)
    {
        return sim.State().With([&body](printsim::ServerData& data) { return body(data.scenario.manager); });
    }

    printsim::PrintSim sim{JobsScenario()};
    C10Connection connection{sim.Port()};
    // A reference to the connection's own pointer, so it needs connection to be declared before
    // it.
    ConcordServerHandle* const& handle = connection.handle;
};

TEST_F(QuarnmJobData, AJobAttributeTravelsValueAttributeJobAndReachesTheJob)
{
    // The three letters are job, attribute and value in that order. The checks below find "B" as
    // the name and "C" as the value on job "A", so a mix-up on the way would show.
    ASSERT_EQ(QUARNM_setJobAttribute(handle, "A", "B", "C", nullptr), 0);
    const auto attributes = sim.State().With(
        [](printsim::ServerData& data) { return data.scenario.jobs.front().attributes; });
    ASSERT_EQ(attributes.size(), 1u);
    EXPECT_EQ(attributes[0].name, "B");
    EXPECT_EQ(attributes[0].value, std::optional<std::string>("C"));

    EXPECT_EQ(QUARNM_setJobAttribute(handle, "missing", "B", "C", nullptr), JobNotFound);
    EXPECT_EQ(QUARNM_setJobAttribute(handle, nullptr, "B", "C", nullptr), -1)
        << "a null job goes to the server, which refuses it";
}

TEST_F(QuarnmJobData, StringLookupsHandTheCallerAnAllocatedString)
{
    using Lookup = std::function<ConcordResult(char**)>;
    struct Case
    {
        const char* name;
        Lookup lookup;
        ConcordResult result;
        const char* text; // null: the output stays as it was
    };
    // The two failing lookups have null as their text. Keel id 42 gives "1042" although no job of
    // that name was added: the lookup only reads the mapping.
    const Case cases[] = {
        {"mapping", [this](char** out) { return QUARNM_getFileMapping(handle, "report", out, nullptr); }, 0, "/spool/report"},
        {"no mapping", [this](char** out) { return QUARNM_getFileMapping(handle, "other", out, nullptr); }, ItemNotFound, nullptr},
        {"new mapping", [this](char** out) { return QUARNM_createFileMapping(handle, "new", out, nullptr); }, 0, "/mapped/new"},
        {"job by number", [this](char** out) { return QUARNM_getJobId(handle, 7, out, nullptr); }, 0, "1007"},
        {"no job by number", [this](char** out) { return QUARNM_getJobId(handle, 8, out, nullptr); }, JobNotFound, nullptr},
        {"job by Keel id", [this](char** out) { return QUARNM_getJobIdByKeelId(handle, 42, out, nullptr); }, 0, "1042"},
    };
    char untouched[] = "untouched";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The later check compares the pointer itself, so even a failed lookup that stored null or
        // an empty string would be noticed.
        char* text = untouched;
        EXPECT_EQ(c.lookup(&text), c.result);
        // Must leave before concord_free, because text then still points to the local array and
        // not to an allocated string.
        if (c.text == nullptr) {
            EXPECT_EQ(text, untouched);
            continue;
        }
        EXPECT_STREQ(text, c.text);
        // The string belongs to the caller, who releases it with concord_free.
        concord_free(text);
    }
    // Creating a mapping also stores it on the server, so it is more than a name handed back.
    EXPECT_EQ(Manager([](printsim::ManagerScenario& m) { return m.fileMappings["new"]; }),
              "/mapped/new");
}

TEST_F(QuarnmJobData, APqmIdCallIsSentWithoutAnOutput)
{
    int32_t id = -7;
    EXPECT_EQ(QUARNM_getPQMId(handle, "queue", &id, nullptr), 0);
    EXPECT_EQ(id, 5);
    // The output may be null: the call succeeds and is still sent, which the count of 2 confirms.
    EXPECT_EQ(QUARNM_getPQMId(handle, "queue", nullptr, nullptr), 0);
    EXPECT_EQ(Calls("QUARNM_getPQMId"), 2);
}

TEST_F(QuarnmJobData, PreparseResultsComeAsParallelListsOfTheirCount)
{
    char** names = nullptr;
    char** values = nullptr;
    int32_t count = -1;
    ASSERT_EQ(QUARNM_getJobPreparse(handle, "1007", &names, &values, &count, nullptr), 0);
    // ASSERT, since the lines below index both lists up to 1.
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(names[0], "*PageSize");
    EXPECT_STREQ(values[0], "A4");
    EXPECT_STREQ(names[1], "*Duplex");
    // A result without a value leaves a null entry, so names[i] and values[i] continue to belong
    // together. Callers have to test a value before using it.
    EXPECT_EQ(values[1], nullptr);
    // The two lists are separate allocations, each released with the shared count.
    freeStringList(names, count);
    freeStringList(values, count);

    // No results: the lists hold nothing, and their release takes the arrays alone.
    names = values = nullptr;
    ASSERT_EQ(QUARNM_getJobPreparse(handle, "A", &names, &values, &count, nullptr), 0);
    EXPECT_EQ(count, 0);
    freeStringList(names, count);
    freeStringList(values, count);
    // A null list with count 0 is accepted, so a caller can release lists that were never filled.
    freeStringList(nullptr, 0);

    EXPECT_EQ(QUARNM_getJobPreparse(handle, "missing", &names, &values, &count, nullptr),
              JobNotFound);
}

TEST_F(QuarnmJobData, AnOutlineFillsTheCallersBufferWithinItsBound)
{
    struct Case
    {
        const char* name;
        ConcordResult result;
    };
    const Case cases[] = {{"fits", 0}, {"too long", ProtocolError}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with '#' so that any byte written by the refused call would be visible.
        std::vector<char> outline(QUARNM_OUTLINE_DATA_BYTES, '#');
        EXPECT_EQ(QUARNM_getOutlineData(handle, c.name, 1, outline.data(), nullptr), c.result);
        if (c.result == 0) {
            // Reads up to the terminating null, which must be in the buffer's last byte for a text
            // of this length.
            EXPECT_EQ(std::string(outline.data()), std::string(QUARNM_OUTLINE_DATA_BYTES - 1, 'o'));
        } else {
            // Compares the whole buffer by its range, not as a string, because after a refusal it
            // contains no terminating null.
            EXPECT_EQ(std::string(outline.begin(), outline.end()),
                      std::string(QUARNM_OUTLINE_DATA_BYTES, '#'))
                << "nothing written";
        }
    }
}

TEST_F(QuarnmJobData, RequestsTheServerOnlyTakesReachIt)
{
    EXPECT_EQ(QUARNM_mapBookletToImpositon(handle, "booklet-1", nullptr), 0);
    EXPECT_EQ(QUARNM_importIPPPaperCatalog(handle, "catalog.xml", nullptr), 0);
    EXPECT_EQ(QUARNM_addReferenceLine(handle, "ruler", "0 0 10 10", nullptr), 0);
    // Takes one copy of the manager's data after all three calls, and the checks below work on
    // that copy.
    const printsim::ManagerScenario manager = Manager([](printsim::ManagerScenario& m) { return m; });
    EXPECT_EQ(manager.mappedBooklets, std::vector<std::string>{"booklet-1"});
    EXPECT_EQ(manager.importedCatalogs, std::vector<std::string>{"catalog.xml"});
    ASSERT_EQ(manager.referenceLines.size(), 1u);
    EXPECT_EQ(manager.referenceLines[0].first, "ruler");
    EXPECT_EQ(manager.referenceLines[0].second, "0 0 10 10");
}

TEST_F(QuarnmJobData, ADownConnectionSendsNothingAndLeavesTheOutputs)
{
    char untouchedText[] = "untouched";
    char* text = untouchedText;
    // Both list outputs start at the address of text, a value no call would produce, so the checks
    // at the end can tell that neither was replaced.
    char** names = &text;
    char** values = &text;
    int32_t count = -7;
    int32_t id = -7;
    std::vector<char> outline(QUARNM_OUTLINE_DATA_BYTES, '#');
    struct Case
    {
        const char* operation;
        std::function<ConcordResult()> call;
    };
    // All calls have arguments that would succeed or at least be sent on a working connection, so
    // the down state is what stops them.
    const Case cases[] = {
        {"QUARNM_getFileMapping", [&] { return QUARNM_getFileMapping(handle, "report", &text, nullptr); }},
        {"QUARNM_createFileMapping", [&] { return QUARNM_createFileMapping(handle, "x", &text, nullptr); }},
        {"QUARNM_getPQMId", [&] { return QUARNM_getPQMId(handle, "queue", &id, nullptr); }},
        {"QUARNM_getJobId", [&] { return QUARNM_getJobId(handle, 7, &text, nullptr); }},
        {"QUARNM_getJobIdByKeelId", [&] { return QUARNM_getJobIdByKeelId(handle, 42, &text, nullptr); }},
        {"QUARNM_setJobAttribute", [&] { return QUARNM_setJobAttribute(handle, "A", "B", "C", nullptr); }},
        {"QUARNM_getJobPreparse", [&] { return QUARNM_getJobPreparse(handle, "1007", &names, &values, &count, nullptr); }},
        {"QUARNM_getOutlineData", [&] { return QUARNM_getOutlineData(handle, "fits", 1, outline.data(), nullptr); }},
        {"QUARNM_mapBookletToImpositon", [&] { return QUARNM_mapBookletToImpositon(handle, "b", nullptr); }},
        {"QUARNM_importIPPPaperCatalog", [&] { return QUARNM_importIPPPaperCatalog(handle, "c", nullptr); }},
        {"QUARNM_addReferenceLine", [&] { return QUARNM_addReferenceLine(handle, "n", "l", nullptr); }},
    };
    cshx* extension = concord_get_cshx(handle);
    ASSERT_NE(extension, nullptr);
    extension->state = 3333; // closed
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(c.call(), ConnectionFailed);
        EXPECT_EQ(Calls(c.operation), 0);
    }
    // Restored before the checks and the end of the fixture, so the connection is no longer taken
    // for a closed one when it is released.
    extension->state = 0;
    EXPECT_EQ(text, untouchedText);
    EXPECT_EQ(names, &text);
    EXPECT_EQ(values, &text);
    EXPECT_EQ(count, -7);
    EXPECT_EQ(id, -7);
    EXPECT_EQ(outline, std::vector<char>(QUARNM_OUTLINE_DATA_BYTES, '#'));
}

} // namespace
