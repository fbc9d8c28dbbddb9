// cquarn_color against the simulated print server: the colour-defaults key walk with its
// 32-byte key buffer, and colour sessions refused for a wrong password or an unknown device.
#include "C10Connection.h"
#include "cquarn_color.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Only Printer_1 exists, which leaves Printer_9 free to serve as the unknown device.
printsim::Scenario OneDevice()
{
    printsim::Scenario scenario;
    scenario.AddDevice("Printer_1", "Front printer");
    return scenario;
}

// Each test starts with a defaults session open on Printer_1 and no key current yet. The simulator
// is declared before the connection that needs its port.
class ColorClient : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(connection.result, 0);
        // The keys are in place before the session opens. The names of 31 and 32 characters lie on
        // either side of the limit: 31 and a terminator fill the 32 bytes exactly, while 32 would
        // need 33.
        sim.State().With([](printsim::ServerData& data) {
            data.color.keys["Printer_1"] = {
                {"*Rendering", "Perceptual", {"Perceptual", "Saturation"}},
                {std::string(31, 'k'), std::nullopt, {}},
                {std::string(32, 'l'), std::nullopt, {}},
            };
        });
        ASSERT_EQ(CLDF_openSession(handle, "Printer_1", 0, 0, 0, 0, 2, &session, nullptr), 0);
    }

    // GoogleTest runs this even when SetUp failed, so the session may still be all zeros; the
    // result is ignored.
    void TearDown() override { CLDF_closeSession(&session, nullptr); }

    // The next value's answer and text ("<none>" without one).
    std::pair<int32_t, std::string> NextValue()
    {
        char* value = nullptr;
        const int32_t result = CLDF_getNextValue(&session, &value, nullptr);
        // Copies the text before the value is released, and turns a missing value into a visible
        // marker.
        std::string text = value != nullptr ? value : "<none>";
        concord_free(value);
        return {result, text};
    }

    printsim::PrintSim sim{OneDevice()};
    C10Connection connection{sim.Port()};
    ConcordServerHandle* const& handle = connection.handle;
    ConcordSessionHandle session{};
};

TEST_F(ColorClient, WalksKeysDefaultsAndValues)
{
    char key[32] = {};
    EXPECT_EQ(CLDF_getCurrentKey(&session, key, nullptr), COLR_OBJECTERR) << "before the first";
    ASSERT_EQ(CLDF_setNextKey(&session, nullptr), 0);
    ASSERT_EQ(CLDF_getCurrentKey(&session, key, nullptr), 0);
    EXPECT_STREQ(key, "*Rendering");
    char* value = nullptr;
    ASSERT_EQ(CLDF_getDefaultValue(&session, &value, nullptr), 0);
    EXPECT_STREQ(value, "Perceptual");
    concord_free(value);
    EXPECT_EQ(NextValue(), std::make_pair(0, std::string("Perceptual")));
    // The end is announced together with the last value, not after it. With two values the answers
    // are 0 and then CLDF_LAST_VALUE, and one more request fails.
    EXPECT_EQ(NextValue(), std::make_pair(static_cast<int32_t>(CLDF_LAST_VALUE),
                                          std::string("Saturation")));
    EXPECT_EQ(NextValue().first, COLR_OBJECTERR);

    EXPECT_EQ(CLDF_setCurrentKey(&session, "unknown", nullptr), COLR_INVALID_ID);
    ASSERT_EQ(CLDF_setCurrentKey(&session, "*Rendering", nullptr), 0);
    EXPECT_EQ(NextValue().second, "Perceptual") << "a key made current starts its values anew";
}

TEST_F(ColorClient, KeyNamesFitTheBufferWithTheirTerminator)
{
    ASSERT_EQ(CLDF_setNextKey(&session, nullptr), 0);
    ASSERT_EQ(CLDF_setNextKey(&session, nullptr), 0);
    char key[33];
    // The filler makes a missing terminator visible: x would follow the 31 letters k.
    std::memset(key, 'x', sizeof key);
    ASSERT_EQ(CLDF_getCurrentKey(&session, key, nullptr), 0);
    EXPECT_EQ(std::string(key), std::string(31, 'k'));

    ASSERT_EQ(CLDF_setNextKey(&session, nullptr), 0);
    std::memset(key, 'x', sizeof key);
    // The byte beyond the 32 that the call may use ends the string, so an untouched buffer reads
    // as 32 times x.
    key[32] = '\0';
    EXPECT_EQ(CLDF_getCurrentKey(&session, key, nullptr), -10);
    EXPECT_EQ(std::string(key), std::string(32, 'x')) << "the buffer stays as it was";
    EXPECT_EQ(CLDF_setNextKey(&session, nullptr), COLR_OBJECTERR) << "past the last key";
}

TEST_F(ColorClient, ColorSessionsNeedThePasswordAndADevice)
{
    struct Case
    {
        const char* device;
        const char* password;
        int32_t result;
    };
    // The password is case-sensitive. The unknown device is tried with the right password, so its
    // error can only concern the device.
    const Case cases[] = {
        {"Printer_1", "GUEST", 0},
        {"Printer_1", "guest", COLR_PASSWORDERR},
        {"Printer_9", "GUEST", COLR_DEV_NOT_CONFIGURED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << " " << c.password);
        ConcordSessionHandle colour{};
        EXPECT_EQ(COLR_openSession(handle, c.device, "CSET", c.password, "en", "RidOzazad", "",
                                   &colour, nullptr),
                  c.result);
        // The record starts zeroed, so a server in it is proof that the open filled it in.
        EXPECT_EQ(colour.server != nullptr, c.result == 0) << "a refused session stays closed";
        if (c.result == 0) {
            EXPECT_EQ(COLR_closeSession(&colour, nullptr), 0);
        }
    }
}

} // namespace
