// cpcat against the simulated print server: the reads whose count the caller presets never
// deliver more values than it, whatever the server sends.
#include "C10Connection.h"
#include "cpcat.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fixture puts one medium with id 4, three PPD values and a two-column row into the simulated
// server's catalog before each test. The tests preset a count, call a PCAT read and pass what it
// hands out to Take, which copies the texts and frees the originals. Switching ignoresValueBound
// on makes the server send more than was asked, so the client's own check is what gets tested.
class PaperCatalogClient : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(connection.result, 0);
        sim.State().With([](printsim::ServerData& data) {
            printsim::CatalogMedium medium;
            medium.id = 4;
            medium.ppdValues = {"A4", "Plain", "White"};
            medium.row = {{"Weight", "80"}, {"Color", "White"}};
            data.paperCatalog.media.push_back(medium);
        });
    }

    void IgnoreBound()
    {
        sim.State().With([](printsim::ServerData& data) {
            data.paperCatalog.ignoresValueBound = true;
        });
    }

    // The values handed out, released; empty for none.
    static std::vector<std::string> Take(char** values, int32_t count)
    {
        std::vector<std::string> texts;
        // After a refused call count still holds the preset while values is null, for example 2
        // and null, so the pointer has to be checked as well as the count.
        for (int32_t i = 0; values != nullptr && i < count; ++i) {
            texts.push_back(values[i] != nullptr ? values[i] : "<null>");
            // Each text is an allocation of its own and goes before the list that holds its
            // pointer.
            concord_free(values[i]);
        }
        concord_free(values);
        return texts;
    }

    // The server comes first because the connection needs its port, and so it also outlives the
    // connection.
    printsim::PrintSim sim{printsim::Scenario{}};
    C10Connection connection{sim.Port()};
    ConcordServerHandle* const& handle = connection.handle;
};

TEST_F(PaperCatalogClient, PPDValuesStayWithinThePresetCount)
{
    struct Case
    {
        int32_t preset;
        bool serverIgnoresBound;
        int32_t result;
        std::vector<std::string> values;
    };
    // The medium has three values. A preset of 2 gets the first two from a server that keeps to
    // the bound; if all three arrive, the call fails with -10 instead of cutting them off. A
    // negative preset gives -1.
    const Case cases[] = {
        {3, false, 0, {"A4", "Plain", "White"}},
        {2, false, 0, {"A4", "Plain"}},
        {2, true, -10, {}},
        {0, true, -10, {}},
        {-1, false, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.preset << (c.serverIgnoresBound ? " ignored" : ""));
        sim.State().With([&c](printsim::ServerData& data) {
            data.paperCatalog.ignoresValueBound = c.serverIgnoresBound;
        });
        char** values = nullptr;
        int32_t count = c.preset;
        EXPECT_EQ(PCAT_getPPDValues(handle, 4, &values, &count, nullptr), c.result);
        // On success count becomes the number delivered; on failure it keeps the preset, even -1.
        EXPECT_EQ(count, c.result == 0 ? static_cast<int32_t>(c.values.size()) : c.preset);
        EXPECT_EQ(Take(values, count), c.values);
    }
}

TEST_F(PaperCatalogClient, RowValuesFollowTheColumnsAskedWithinTheirCount)
{
    // Asked in another order than the row stores them and with one column it lacks: the answer
    // follows this order and gives an empty text for the missing one.
    const char* columns[] = {"Color", "Missing", "Weight"};
    char** values = nullptr;
    int32_t count = 3;
    ASSERT_EQ(PCAT_getRowForMID(handle, 4, "en", columns, &values, &count, nullptr), 0);
    EXPECT_EQ(Take(values, count), (std::vector<std::string>{"White", "", "80"}));

    // Take has freed the old list, so the pointer is cleared before it is used again.
    values = nullptr;
    count = 0;
    ASSERT_EQ(PCAT_getRowForMID(handle, 4, "en", nullptr, &values, &count, nullptr), 0);
    EXPECT_TRUE(Take(values, count).empty());

    // Without columns only a count of 0 is accepted, so 1 gives -1. The next call names a medium
    // that is not in the catalog and gives -15.
    count = 1;
    EXPECT_EQ(PCAT_getRowForMID(handle, 4, "en", nullptr, &values, &count, nullptr), -1);
    EXPECT_EQ(PCAT_getRowForMID(handle, 5, "en", columns, &values, &count, nullptr), -15);
}

} // namespace
