// cclick against the simulated print server, connected through c10: sessions and the
// credentials they send, the input and output counter tables as rows the caller releases, the
// version answers, and the names and descriptions of the counters' 19 enumerations.
#include "C10Connection.h"
#include "HandleCredentials.h"
#include "cclick.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Builds a scenario with one user, operator with password secret. It is returned by value so that
// it can start the simulator from a member initialiser in the fixture.
printsim::Scenario WithOperator()
{
    printsim::Scenario scenario;
    scenario.AddUser("operator", "secret");
    return scenario;
}

// The members depend on their order of declaration: the simulator starts first, the connection
// needs its port, and the handle refers into the connection. Destruction runs the other way, so
// the connection goes while the simulator still exists. GoogleTest builds a new fixture for each
// test, so session numbers and call counts start afresh.
class Click : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp before credentials are put on the handle, and GoogleTest
        // then skips the test body.
        ASSERT_EQ(connection.result, 0);
        GiveCredentials(handle, "operator", "secret");
    }

    // Counts what reached the simulator, not what the client attempted. A call refused on the
    // client's side therefore leaves the count as it was, which is how the tests prove that
    // nothing was sent.
    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    // The rows of a table read as their values, each row released, then the array.
    template <typename Row>
    static std::vector<std::vector<int32_t>> TakeRows(Row** rows, int32_t count)
    {
        std::vector<std::vector<int32_t>> values;
        for (int32_t i = 0; i < count; ++i) {
            // Treats a row as a plain run of int32_t fields in declaration order, so Row must hold
            // nothing else. An input row gives 13 values and an output row 18; vector comparison
            // also checks the length, so a field added to either struct makes the table test fail.
            std::vector<int32_t> row(sizeof(Row) / sizeof(int32_t));
            std::memcpy(row.data(), rows[i], sizeof(Row));
            values.push_back(row);
            // The values are already copied, so the row can go. The array must outlive this loop
            // because the row pointers are read from it; with a count of 0 only the array is
            // passed to concord_free.
            concord_free(rows[i]);
        }
        concord_free(rows);
        return values;
    }

    printsim::PrintSim sim{WithOperator()};
    C10Connection connection{sim.Port()};
    // A reference to the connection's own pointer rather than a second copy of it, which is why it
    // has to be declared after connection.
    ConcordServerHandle* const& handle = connection.handle;
};

TEST_F(Click, VersionsOfTheClientAndOfTheServer)
{
    // Neither expected number is -1, so a value that was never stored shows up. Starting from 0
    // would hide a missing minor, because 0 is the right answer for it.
    int32_t major = -1;
    int32_t minor = -1;
    CLICK_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);

    // The query is expected to give the same 1 and 0 as the client version, so the earlier results
    // must be wiped or they would satisfy the checks by themselves.
    major = minor = -1;
    CLICK_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);

    ConcordServerHandle unconnected{};
    // The record points to itself so that the query does not meet a null self; the transport of -1
    // is what marks it as unconnected.
    unconnected.self = &unconnected;
    unconnected.transport = -1;
    major = minor = -1;
    CLICK_query_api_version(&unconnected, &major, &minor, nullptr);
    EXPECT_EQ(major, -1);
    EXPECT_EQ(minor, -1);
    // The one call is that of the connected handle. The unconnected query left both numbers at -1
    // and added nothing here.
    EXPECT_EQ(Calls("CLICK_query_api_version"), 1);
}

TEST_F(Click, SessionsOpenWithTheHandlesCredentials)
{
    ConcordSessionHandle session{};
    // A missing server is answered with -12 on the client's side, as the count of 0 after it
    // shows.
    EXPECT_EQ(CLICK_openSession(nullptr, &session, nullptr), -12);
    EXPECT_EQ(Calls("CLICK_openSession"), 0);

    // The session record is optional: without one the call still reaches the server and succeeds,
    // but the caller gets no session number to close it with.
    EXPECT_EQ(CLICK_openSession(handle, nullptr, nullptr), 0) << "the server's session opens";
    EXPECT_EQ(Calls("CLICK_openSession"), 1);

    ConcordNBTicket ticket{};
    // With a ticket the outcome is collected by the wait, which writes it over the value returned
    // here. Only after the wait are result and session checked, and the wait also disposes of the
    // ticket.
    ConcordResult result = CLICK_openSession(handle, &session, &ticket);
    ASSERT_EQ(nb_wait_check_progress_and_destroy(&ticket, nullptr, nullptr, &result), 0);
    EXPECT_EQ(result, 0);
    // The session opened without a record took the first number, so this one is 2. Adding or
    // removing an earlier successful open in this test changes the number.
    EXPECT_EQ(session.sessionId, 2);
    EXPECT_EQ(session.server, handle);
    EXPECT_EQ(CLICK_closeSession(&session, nullptr), 0);
    EXPECT_EQ(session.server, handle) << "closing leaves the record";

    // Replaces the credentials on the same live handle. The next open is refused with -15 without
    // a new connection, so the credentials in force are those on the handle at the time of the
    // open.
    GiveCredentials(handle, "operator", "wrong");
    // Filled with a number the server has not given out here, so the checks can tell an untouched
    // record from one that was cleared or partly written.
    ConcordSessionHandle refused{7, nullptr};
    EXPECT_EQ(CLICK_openSession(handle, &refused, nullptr), -15);
    EXPECT_EQ(refused.sessionId, 7);
    EXPECT_EQ(refused.server, nullptr);
}

TEST_F(Click, SessionOperationsRefuseAMissingServerWithoutSending)
{
    // Two ways of having no server are covered: a record whose server is null, and no record at
    // all. Both give -12, and the number 3 plays no part in it.
    ConcordSessionHandle serverless{3, nullptr};
    ConcordClickInputCounterTable** rows = nullptr;
    int32_t count = -1;
    EXPECT_EQ(CLICK_closeSession(&serverless, nullptr), -12);
    EXPECT_EQ(CLICK_closeSession(nullptr, nullptr), -12);
    EXPECT_EQ(CLICK_getClickInputCounterTable(&serverless, 0, &rows, &count, nullptr), -12);
    EXPECT_EQ(CLICK_getClickInputCounterTable(nullptr, 0, &rows, &count, nullptr), -12);
    EXPECT_EQ(rows, nullptr);
    EXPECT_EQ(count, -1);
    // Neither count can be negative, so a sum of 0 means that both operations stayed on the
    // client's side.
    EXPECT_EQ(Calls("CLICK_closeSession") + Calls("CLICK_getClickInputCounterTable"), 0);
}

TEST_F(Click, CounterTablesArriveAsRowsTheCallerReleases)
{
    ConcordSessionHandle session{};
    ASSERT_EQ(CLICK_openSession(handle, &session, nullptr), 0);
    // The expected rows list the fields in the order of the struct's declaration, as TakeRows
    // copies them. They must match the rows that the simulator serves, field for field.
    const std::vector<int32_t> scanPowerOn = {1, 1, 1, 61, 2, 210, 297, 1, 1, 8, 2, 0, 1200};
    const std::vector<int32_t> scanLifetime = {2, 1, 2, 3, 1, 85, 110, 2, 1, 7, 1, 1, 17};
    const std::vector<int32_t> printPowerOn = {1, 0, 1, 1, 61, 2, 210, 297,  1,
                                               1, 1, 1, 7, 1,  2, 0,   5400, 80};
    const std::vector<int32_t> copyLifetime = {2, 0, 1, 3, 56, 2, 297, 420, 2,
                                               1, 2, 2, 8, 2,  2, 0,   310, 160};
    const std::vector<int32_t> totalLifetime = {3,  1,  2,  -2, 200, -2, 0, 0,  2,
                                                -2, -2, -2, 11, 7,   1,  2, -1, 0};
    struct Case
    {
        int32_t selector;
        std::vector<std::vector<int32_t>> input;
        std::vector<std::vector<int32_t>> output;
    };
    // Selector 0 returns every row, 2 leaves out the two power-on rows, and 9 matches none. No
    // match is a success with a count of 0, not an error.
    const Case cases[] = {
        {0, {scanPowerOn, scanLifetime}, {printPowerOn, copyLifetime, totalLifetime}},
        {2, {scanLifetime}, {copyLifetime, totalLifetime}},
        {9, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        ConcordClickInputCounterTable** input = nullptr;
        int32_t count = -1;
        // Fatal on failure, because TakeRows would otherwise follow row pointers that the call
        // never supplied.
        ASSERT_EQ(CLICK_getClickInputCounterTable(&session, c.selector, &input, &count, nullptr),
                  0);
        EXPECT_EQ(count, static_cast<int32_t>(c.input.size()));
        // TakeRows releases the table as well as reading it, so input must not be used after this.
        EXPECT_EQ(TakeRows(input, count), c.input);

        ConcordClickOutputCounterTable** output = nullptr;
        // Reset so that the output call has to store its own count. For selector 9 both tables
        // have 0 rows, and a count left from the input table would pass unnoticed.
        count = -1;
        ASSERT_EQ(CLICK_getClickOutputCounterTable(&session, c.selector, &output, &count, nullptr),
                  0);
        EXPECT_EQ(count, static_cast<int32_t>(c.output.size()));
        EXPECT_EQ(TakeRows(output, count), c.output);
    }
    EXPECT_EQ(CLICK_closeSession(&session, nullptr), 0);
}

using EnumText = const char* (*)(int32_t);

// Ties an enumeration's type name to its two lookup functions and to the facts expected of them.
// Find searches by type, and the vocabulary tests reach the functions through these pointers.
struct Enumeration
{
    const char* type;
    EnumText name;
    EnumText description;
    const char* prefix; // of every enumerator
    int32_t declared;   // values that have a name
    bool unspecified;   // -2 is one of them
};

// Enumerators are spelled as the type and an underscore, or as `prefix`.
// clang-format off
#define CLICK_ENUMERATION_SPELLED(T, prefix, declared, unspecified) \
    Enumeration{#T, trpc_enum_##T##_get_name, trpc_enum_##T##_get_description, prefix, declared, \
                unspecified}
// Adjacent string literals join, so CONCORD_CLICK_INPUT_COUNTER_UNIT gets the prefix
// "CONCORD_CLICK_INPUT_COUNTER_UNIT_". A type whose enumerators drop underscores from its name
// needs the spelled form instead. The function names are pasted from the type, so a mistyped one
// fails to compile.
#define CLICK_ENUMERATION(T, declared, unspecified) \
    CLICK_ENUMERATION_SPELLED(T, #T "_", declared, unspecified)
// clang-format on

const Enumeration g_enumerations[] = {
    CLICK_ENUMERATION(CONCORD_CLICK_OUTPUT_COUNTS_SUPPORTED, 2, false),
    CLICK_ENUMERATION(CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_TYPE, 10, true),
    CLICK_ENUMERATION(CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE, 111, true),
    CLICK_ENUMERATION(CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_DIM_UNIT, 4, true),
    CLICK_ENUMERATION(CONCORD_CLICK_OUTPUT_COUNTER_POWERON_LIFETIME, 2, false),
    CLICK_ENUMERATION(CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_COLOR, 19, true),
    CLICK_ENUMERATION(CONCORD_CLICK_OUTPUT_COUNTER_COLOR, 11, true),
    CLICK_ENUMERATION(CONCORD_CLICK_OUTPUT_COUNTER_DUPLEX_SIMPLEX, 3, true),
    CLICK_ENUMERATION(CONCORD_CLICK_OUTPUT_COUNTER_UNIT, 10, false),
    CLICK_ENUMERATION(CONCORD_CLICK_OUTPUT_COUNTER_SOURCE, 8, true),
    CLICK_ENUMERATION_SPELLED(CONCORD_CLICK_OUTPUT_COUNTER_CALCULATED_BY_CALDER,
                              "CONCORD_CLICK_OUTPUT_COUNTER_CALCULATEDBYCALDER_", 2, false),
    CLICK_ENUMERATION(CONCORD_CLICK_INPUT_COUNTS_SUPPORTED, 2, false),
    CLICK_ENUMERATION(CONCORD_CLICK_INPUT_COUNTER_POWERON_LIFETIME, 2, false),
    CLICK_ENUMERATION(CONCORD_CLICK_INPUT_COUNTER_MEDIA_SIZE, 111, true),
    CLICK_ENUMERATION(CONCORD_CLICK_INPUT_COUNTER_MEDIA_DIM_UNIT, 4, true),
    CLICK_ENUMERATION(CONCORD_CLICK_INPUT_COUNTER_DUPLEX_SIMPLEX, 3, true),
    CLICK_ENUMERATION(CONCORD_CLICK_INPUT_COUNTER_SOURCE, 2, true),
    CLICK_ENUMERATION(CONCORD_CLICK_INPUT_COUNTER_UNIT, 10, false),
    CLICK_ENUMERATION_SPELLED(CONCORD_CLICK_INPUT_COUNTER_CALCULATED_BY_CALDER,
                              "CONCORD_CLICK_INPUT_COUNTER_CALCULATEDBYCALDER_", 2, false),
};

// Compares the text, not the pointers, since the test cases carry string literals of their own.
// The reference stays valid because the table lives as long as the program. An unknown type throws
// with its name, which GoogleTest reports as a failure of the running test.
const Enumeration& Find(const char* type)
{
    for (const Enumeration& enumeration : g_enumerations)
        if (std::strcmp(enumeration.type, type) == 0)
            return enumeration;
    throw std::invalid_argument(type);
}

// Over a range wider than any enumeration: how many values are named, each under the prefix
// with the description made from its name, and -2 only where it is declared.
TEST(ClickVocabulary, EveryEnumerationNamesItsValuesOnly)
{
    for (const Enumeration& e : g_enumerations) {
        SCOPED_TRACE(e.type);
        int32_t named = 0;
        // The range takes in -2 and 200, the outlying values in use, with room on both sides so
        // that an unexpected neighbour would be counted too.
        for (int32_t value = -5; value <= 300; ++value) {
            const char* name = e.name(value);
            const char* description = e.description(value);
            // A value without a name must have no description either. Skipping the rest also keeps
            // the null pointer away from the std::string constructor.
            if (name == nullptr) {
                EXPECT_EQ(description, nullptr) << value;
                continue;
            }
            ++named;
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for a leading prefix; a prefix found further in gives a different result.
            EXPECT_EQ(std::string(name).rfind(e.prefix, 0), 0U) << name;
            EXPECT_EQ(std::string(description), std::string("<no description for ") + name + ">");
        }
        // An exact count catches both missing and surplus values. For the media sizes, 111 is made
        // up of 1 to 109, then 200, and -2.
        EXPECT_EQ(named, e.declared);
        EXPECT_EQ(e.name(-2) != nullptr, e.unspecified);
    }
}

TEST(ClickVocabulary, ValuesThatSetTheListsApart)
{
    struct Case
    {
        const char* type;
        int32_t value;
        const char* name;
    };
    // These cases pin gaps, limits and spellings that a count cannot see. Unit 10 is unnamed
    // though 3 and 11 have names, and media sizes jump from 109 to 200. Spellings are compared
    // exactly and are not uniform: size 103 ends in KAKUGATAU2 for output but KAKUGATA2 for input,
    // and 30x42 has a small x where 30X24 has a capital. CALCULATED_BY_CALDER uses 1 for TRUE and
    // 2 for FALSE, so it cannot be treated as a C boolean.
    const Case cases[] = {
        {"CONCORD_CLICK_OUTPUT_COUNTER_UNIT", 10, nullptr},
        {"CONCORD_CLICK_OUTPUT_COUNTER_UNIT", 11, "CONCORD_CLICK_OUTPUT_COUNTER_UNIT_HOURS"},
        {"CONCORD_CLICK_INPUT_COUNTER_UNIT", 3,
         "CONCORD_CLICK_INPUT_COUNTER_UNIT_TENTHOUSANDTHSOFINCHES"},
        {"CONCORD_CLICK_INPUT_COUNTER_UNIT", 17, "CONCORD_CLICK_INPUT_COUNTER_UNIT_METERS"},
        {"CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE", 0, nullptr},
        {"CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE", 110, nullptr},
        {"CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE", 199, nullptr},
        {"CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE", 200,
         "CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE_OTHER"},
        {"CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE", 1,
         "CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE_LARGE"},
        {"CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE", 25,
         "CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE_12POINT6x18"},
        {"CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE", 32,
         "CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE_30X24"},
        {"CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE", 38,
         "CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE_44X36"},
        {"CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE", 61,
         "CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE_A4"},
        {"CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE", 103,
         "CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE_KAKUGATAU2"},
        {"CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE", 109,
         "CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_SIZE_YOUKEI4"},
        {"CONCORD_CLICK_INPUT_COUNTER_MEDIA_SIZE", 103,
         "CONCORD_CLICK_INPUT_COUNTER_MEDIA_SIZE_KAKUGATA2"},
        {"CONCORD_CLICK_INPUT_COUNTER_MEDIA_SIZE", 32,
         "CONCORD_CLICK_INPUT_COUNTER_MEDIA_SIZE_30X24"},
        {"CONCORD_CLICK_INPUT_COUNTER_MEDIA_SIZE", 38,
         "CONCORD_CLICK_INPUT_COUNTER_MEDIA_SIZE_44X36"},
        {"CONCORD_CLICK_INPUT_COUNTER_MEDIA_SIZE", 33,
         "CONCORD_CLICK_INPUT_COUNTER_MEDIA_SIZE_30x42"},
        {"CONCORD_CLICK_INPUT_COUNTER_SOURCE", -2,
         "CONCORD_CLICK_INPUT_COUNTER_SOURCE_UNSPECIFIED"},
        {"CONCORD_CLICK_INPUT_COUNTER_SOURCE", 1, "CONCORD_CLICK_INPUT_COUNTER_SOURCE_SCAN"},
        {"CONCORD_CLICK_INPUT_COUNTER_SOURCE", 2, nullptr},
        {"CONCORD_CLICK_OUTPUT_COUNTER_SOURCE", 7, "CONCORD_CLICK_OUTPUT_COUNTER_SOURCE_TOTAL"},
        {"CONCORD_CLICK_OUTPUT_COUNTS_SUPPORTED", -2, nullptr},
        {"CONCORD_CLICK_OUTPUT_COUNTS_SUPPORTED", 0, nullptr},
        {"CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_COLOR", 18,
         "CONCORD_CLICK_OUTPUT_COUNTER_MEDIA_COLOR_OTHER2"},
        {"CONCORD_CLICK_OUTPUT_COUNTER_COLOR", 10, "CONCORD_CLICK_OUTPUT_COUNTER_COLOR_BROWN"},
        {"CONCORD_CLICK_OUTPUT_COUNTER_CALCULATED_BY_CALDER", 1,
         "CONCORD_CLICK_OUTPUT_COUNTER_CALCULATEDBYCALDER_TRUE"},
        {"CONCORD_CLICK_INPUT_COUNTER_CALCULATED_BY_CALDER", 2,
         "CONCORD_CLICK_INPUT_COUNTER_CALCULATEDBYCALDER_FALSE"},
        {"CONCORD_CLICK_INPUT_COUNTER_CALCULATED_BY_CALDER", -2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.value));
        const char* name = Find(c.type).name(c.value);
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr);
        } else {
            EXPECT_STREQ(name, c.name);
        }
    }
    // The description is built from the enumerator's spelling, so it says CALCULATEDBYCALDER
    // although the type and the function are written with underscores.
    EXPECT_STREQ(trpc_enum_CONCORD_CLICK_INPUT_COUNTER_CALCULATED_BY_CALDER_get_description(2),
                 "<no description for CONCORD_CLICK_INPUT_COUNTER_CALCULATEDBYCALDER_FALSE>");
}

} // namespace
