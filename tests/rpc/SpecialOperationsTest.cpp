// The SPECIAL interface's local operations against the simulated print server: page geometry
// from the device's description-file values (also under a comma-decimal locale), the server's
// debug level, and the names of ConcordJobWaitType.
#include "C10Connection.h"
#include "ScopedLocale.h"
#include "cquarn.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

namespace {

using printsim::Attribute;
using printsim::KeyValue;

// One printer whose page sizes carry different amounts of data: "Letter" is complete, "Short" has
// three numbers where an imageable area needs four, and "custom" keeps each margin in an attribute
// of its own. With customWithThreeMargins true, BottomHWMargin is left out. The fractions matter:
// a parser that follows a comma-decimal locale would stop at the dot and read "12.5" as 12.
printsim::Scenario GeometryServer(bool customWithThreeMargins)
{
    std::vector<Attribute> custom = {{"LeftHWMargin", "12.5", {}},
                                     {"RightHWMargin", "14", {}},
                                     {"TopHWMargin", "16", {}},
                                     {"MaxMediaWidth", "612.5", {}},
                                     {"MaxMediaHeight", "1008", {}}};
    if (!customWithThreeMargins)
        custom.push_back({"BottomHWMargin", "18.25", {}});
    printsim::Scenario scenario;
    scenario.AddDevice("Printer", "Front printer")
        .WithKeyValues("ImageableArea", {KeyValue{"Letter", {{"command", "\"12 24 600 780\"", {}}}},
                                         KeyValue{"Short", {{"command", "\"1 2 3\"", {}}}}})
        .WithKeyValues("PaperDimension", {KeyValue{"Letter", {{"command", "\"612.5 792\"", {}}}}})
        .WithKeyValues("PageSize", {KeyValue{"Letter", {}}, KeyValue{"custom", custom}});
    return scenario;
}

// Runs each case under the C locale and under a comma-decimal one.
class Locales : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        // The locale is set before the server and the connection exist, so the whole test body
        // runs under it. A skip in SetUp also keeps the body from running, so a machine without
        // the German locale reports a skip and not a false pass.
        m_locale.emplace(LC_ALL, GetParam());
        if (!m_locale->IsSet())
            GTEST_SKIP() << GetParam() << " is not installed";
    }
    // Destroys the ScopedLocale at the end of each test, not later with the fixture object.
    void TearDown() override { m_locale.reset(); }

private:
    std::optional<ScopedLocale> m_locale;
};

TEST_P(Locales, HardwareMarginsOfANamedOrCustomSize)
{
    struct Case
    {
        const char* pageSize;
        bool threeMargins;
        int32_t result;
        float values[4];
    };
    // The expected values stand in the order left, right, top, bottom, while an imageable area
    // lists left, top, right, bottom: "12 24 600 780" comes back as 12, 600, 24, 780. Incomplete
    // data gives -18 but still delivers what was found: "1 2 3" gives left 1, right 3, top 2 and a
    // bottom of 0. An unknown size gives four zeros.
    const Case cases[] = {
        {"Letter", false, 0, {12, 600, 24, 780}},
        {"custom", false, 0, {12.5f, 14, 16, 18.25f}},
        {"custom", true, -18, {12.5f, 14, 16, 0}},
        {"Short", false, -18, {1, 3, 2, 0}},
        {"Tabloid", false, -18, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pageSize) + (c.threeMargins ? " (three margins)" : ""));
        // Each row gets its own server because the scenario depends on threeMargins.
        printsim::PrintSim sim(GeometryServer(c.threeMargins));
        C10Connection connection(sim.Port());
        // Starting from -1 shows that an expected 0 was written by the call and not just left
        // there.
        float values[4] = {-1, -1, -1, -1};
        EXPECT_EQ(SPECIAL_getHWMargins(connection.handle, c.pageSize, &values[0], &values[1],
                                       &values[2], &values[3], nullptr),
                  c.result);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(values[i], c.values[i]) << "value " << i;
    }
}

TEST_P(Locales, PageDimensionsOfANamedOrCustomSize)
{
    struct Case
    {
        const char* pageSize;
        int32_t result;
        float width;
        float height;
    };
    // A named size takes its dimensions from PaperDimension, "custom" takes them from
    // MaxMediaWidth and MaxMediaHeight. A size found in neither way gives -18 and overwrites both
    // outputs with 0.
    const Case cases[] = {
        {"Letter", 0, 612.5f, 792},
        {"custom", 0, 612.5f, 1008},
        {"Tabloid", -18, 0, 0},
    };
    printsim::PrintSim sim(GeometryServer(false));
    C10Connection connection(sim.Port());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageSize);
        float width = -1;
        float height = -1;
        EXPECT_EQ(SPECIAL_getPageDimensions(connection.handle, c.pageSize, &width, &height,
                                            nullptr),
                  c.result);
        EXPECT_FLOAT_EQ(width, c.width);
        EXPECT_FLOAT_EQ(height, c.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Geometry, Locales, testing::Values("C", "de_DE.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the dot and hyphen of "de_DE.UTF-8" cannot be used. Every
                             // locale but "C" becomes "German"; a third one needs a name of its
                             // own, since names must be unique.
                             return std::string(info.param) == "C" ? "C" : "German";
                         });

TEST(SpecialOperations, AnAttributeSessionThatFailsGivesItsCodeAndZeros)
{
    printsim::PrintSim sim(GeometryServer(false));
    C10Connection connection(sim.Port());
    // Set after connecting, so that the connection is good and only the attribute session fails.
    // Its -16 must reach the caller unchanged.
    sim.SetSwitch("ATTR_openSession", -16);
    float values[4] = {-1, -1, -1, -1};
    EXPECT_EQ(SPECIAL_getHWMargins(connection.handle, "Letter", &values[0], &values[1],
                                   &values[2], &values[3], nullptr),
              -16);
    for (float value : values)
        EXPECT_EQ(value, 0.0f);
}

// The level travels in the control call's name; the answer carries the level the server set.
TEST(SpecialOperations, TheDebugLevelComesBackFromTheAnswer)
{
    struct Case
    {
        int32_t level;
        int32_t answer; // the control call's status
        int32_t result;
        int32_t levelAfter;
    };
    // The level is -6900 minus the status: -6903 gives 3 and -6900 gives 0. A status above -6900,
    // such as -6899 or 0, carries no level; the result is then -100 and the caller's level stays
    // as it was.
    const Case cases[] = {
        {3, -6903, 0, 3},
        {0, -6900, 0, 0},
        {5, -6899, -100, 5},
        {7, 0, -100, 7},
    };
    printsim::PrintSim sim(printsim::Scenario{});
    C10Connection connection(sim.Port());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Every row has a different level and so a different call name, which is why each count
        // below is exactly 1.
        const std::string name = "trpc_set_server_debug_" + std::to_string(c.level);
        sim.Server().Handle(name, [&](loopback::ServerCall&) { return c.answer; });
        int32_t level = c.level;
        EXPECT_EQ(concord_server_debug(connection.handle, &level, nullptr), c.result);
        EXPECT_EQ(level, c.levelAfter);
        EXPECT_EQ(sim.Server().CallCount(name), 1);
    }
}

// A stale or closed handle, a failed bridge and a bridge without the function all answer 0.
TEST(SpecialOperations, TheDebugLevelOfAnUnusableHandleIsZeroWithoutACall)
{
    printsim::PrintSim sim(printsim::Scenario{});
    // This answer stands for level 9, so a call that did get through would change the caller's 3.
    sim.Server().Handle("trpc_set_server_debug_3", [](loopback::ServerCall&) { return -6909; });
    C10Connection connection(sim.Port());
    struct Case
    {
        const char* what;
        void (*spoil)(ConcordServerHandle& handle);
    };
    // The last row turns the bridge and its lookup on, so that the only thing lacking is the
    // function itself.
    const Case cases[] = {
        {"stale", [](ConcordServerHandle& h) { h.self = nullptr; }},
        {"closed", [](ConcordServerHandle& h) { h.transport = -1; }},
        {"failed bridge", [](ConcordServerHandle& h) { h.bridge = -1; }},
        {"bridge without the function", [](ConcordServerHandle& h) {
             h.bridge = 1;
             h.bridgeLookup = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConcordServerHandle handle = *connection.handle;
        // A plain copy still has the original's address in self and would count as stale. Pointing
        // it at the copy leaves the row's own change as the only defect.
        handle.self = &handle;
        c.spoil(handle);
        int32_t level = 3;
        EXPECT_EQ(concord_server_debug(&handle, &level, nullptr), 0);
        EXPECT_EQ(level, 3);
    }
    int32_t level = 3;
    EXPECT_EQ(concord_server_debug(nullptr, &level, nullptr), 0);
    EXPECT_EQ(sim.Server().CallCount("trpc_set_server_debug_3"), 0);
    // The untouched handle still reaches the server and gets 9, so the zeros above came from the
    // handle checks and not from a dead connection.
    EXPECT_EQ(concord_server_debug(connection.handle, &level, nullptr), 0);
    EXPECT_EQ(level, 9);
}

TEST(SpecialOperations, WaitTypesHaveNamesAndPlaceholderDescriptions)
{
    EXPECT_STREQ(trpc_enum_ConcordJobWaitType_get_name(2), "CONCORD_WAITING_TO_FAX");
    EXPECT_STREQ(trpc_enum_ConcordJobWaitType_get_description(2),
                 "<no description for CONCORD_WAITING_TO_FAX>");
    // Values without a name give null from both functions, not a placeholder text.
    EXPECT_EQ(trpc_enum_ConcordJobWaitType_get_name(3), nullptr);
    EXPECT_EQ(trpc_enum_ConcordJobWaitType_get_description(-1), nullptr);
}

TEST(SpecialOperations, TheClientVersionIsTwoThree)
{
    // The call takes no handle, so no server is started. The zeros make sure that both numbers are
    // written by the call.
    int32_t major = 0;
    int32_t minor = 0;
    SPECIAL_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 3);
}

} // namespace
