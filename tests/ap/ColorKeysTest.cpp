// A device's Tintwell colour keys, its dynamic key options and the colour defaults of the
// defaults read, through the gateway against a simulated print server.
#include "BlockCallsFixture.h"
#include "comm/requests/devicekeys/CDataDeviceKeys.h"

#include <optional>
#include <string>
#include <vector>

namespace servercomm {
namespace {

// Adds colour keys to the connected gateway of the base fixture. The tests change this seed on the
// simulated server, call the gateway, and then check that no colour session is left open.
class ColorKeysTest : public BlockCallsTest
{
protected:
    void SetUp() override
    {
        BlockCallsTest::SetUp();
        // The three keys cover a name with a leading star, a plain name with a single choice, and
        // a name with no choices at all. They are filed under the device's name, so a test that
        // renames the device has to move them too.
        WithServer([](printsim::ServerData& data) {
            data.color.keys["Printer_0"] = {
                {"*QnColorMode", "CMYK", {"CMYK", "RGB"}},
                {"QnRendering", "Perceptual", {"Perceptual"}},
                {"USEMIXEDMEDIA", "True", {}},
            };
            // Only CMYK gets a display text, and its context is the key name with the star. RGB
            // has none, which is why it shows up as +++RGB+++.
            data.scenario.devices[0].strings["en"]["*QnColorMode"]["CMYK"] = "Four colour";
        });
    }

    // Keeps the order of the choices and drops their display texts, so a test can compare the raw
    // values alone.
    static std::vector<CStdStr<wchar_t>> Values(const std::vector<KeyValue>& choices)
    {
        std::vector<CStdStr<wchar_t>> values;
        for (const KeyValue& choice : choices)
            values.push_back(choice.key);
        return values;
    }

    int32_t OpenColorSessions()
    {
        return WithServer([](printsim::ServerData& data) {
            return static_cast<int32_t>(data.color.sessions.size());
        });
    }
};

TEST_F(ColorKeysTest, TintwellKeysLoseALeadingStarAndKeepListedDefaults)
{
    CDataDeviceKeys keys;
    // QnRendering starts with an old choice to show that the read replaces the choices of a key
    // and does not append to them.
    keys.m_mapKeys[L"QnRendering"] = {{L"old", L"Old"}};
    CDataDeviceKeysDefaultValues defaults;
    // Both defaults are listed beforehand, but they end differently: the colour walk keeps a
    // listed value, so QnColorMode stays "listed", while the later read of QnControlBar overwrites
    // it with "True".
    defaults.m_mapDefaults = {{L"QnColorMode", L"listed"}, {L"QnControlBar", L"listed"}};
    ASSERT_EQ(m_gateway.BlockGetTintwellKeys(Server, &keys, &defaults), 0);

    EXPECT_EQ(keys.m_mapKeys.count(L"*QnColorMode"), 0u);
    const std::vector<KeyValue>& mode = keys.m_mapKeys[L"QnColorMode"];
    ASSERT_EQ(mode.size(), 2u);
    EXPECT_EQ(mode[0].key, L"CMYK");
    EXPECT_EQ(mode[0].value, L"Four colour") << "the context keeps the star";
    EXPECT_EQ(mode[1].value, L"+++RGB+++");
    EXPECT_EQ(Values(keys.m_mapKeys[L"QnRendering"]),
              (std::vector<CStdStr<wchar_t>>{L"Perceptual"}));
    EXPECT_TRUE(keys.m_mapKeys[L"USEMIXEDMEDIA"].empty());

    EXPECT_EQ(defaults.m_mapDefaults[L"QnColorMode"], L"listed");
    EXPECT_EQ(defaults.m_mapDefaults[L"QnRendering"], L"Perceptual");
    EXPECT_EQ(defaults.m_mapDefaults[L"USEMIXEDMEDIA"], L"True");
    EXPECT_EQ(defaults.m_mapDefaults[L"QnControlBar"], L"True") << "the KT read overwrites";
    EXPECT_EQ(defaults.m_mapDefaults[L"QnTrapping"], L"False");
    EXPECT_EQ(OpenColorSessions(), 0);
}

TEST_F(ColorKeysTest, TintwellWithoutLocalizationSessionReadsOnlyTheMixedMediaDefault)
{
    // Without a localization session the colour walk adds neither keys nor its own defaults, yet
    // the call still returns 0.
    m_comm->GetSrvTicket(Server)->m_vLOCLSessions.clear();
    CDataDeviceKeys keys;
    CDataDeviceKeysDefaultValues defaults;
    ASSERT_EQ(m_gateway.BlockGetTintwellKeys(Server, &keys, &defaults), 0);
    EXPECT_TRUE(keys.m_mapKeys.empty());
    // The whole map is compared, so a stray QnColorMode or QnRendering default would fail the test
    // as well as a missing entry.
    EXPECT_EQ(defaults.m_mapDefaults,
              (std::map<CStdStr<wchar_t>, CStdStr<wchar_t>>{{L"QnControlBar", L"True"},
                                                            {L"QnTrapping", L"False"},
                                                            {L"USEMIXEDMEDIA", L"True"}}));
    // The key list is mandatory and null is refused. The defaults may be null, as the test of the
    // overlong key name relies on.
    EXPECT_EQ(m_gateway.BlockGetTintwellKeys(Server, nullptr, &defaults), kApNullParameter);
}

// This read cuts one character from each name whether or not it is a star: "*QnColorMode" becomes
// "QnColorMode", but "QnRendering" becomes "nRendering" and "USEMIXEDMEDIA" becomes
// "SEMIXEDMEDIA". Only names already in the map receive a value.
TEST_F(ColorKeysTest, DefaultsReadDropsTheFirstCharacterOfEveryColourKey)
{
    // The second pass makes the joint defaults call answer -15. The colour defaults must come out
    // the same either way.
    for (std::optional<int32_t> jointRead : {std::optional<int32_t>(), std::optional(-15)}) {
        SCOPED_TRACE(jointRead.value_or(0));
        m_sim.SetSwitch("ATTR_getAvailableDefaults", jointRead);
        CDataDeviceKeysDefaultValues defaults;
        defaults.m_mapDefaults = {{L"QnColorMode", L"a"}, {L"QnRendering", L"b"},
                                  {L"nRendering", L"c"}};
        ASSERT_EQ(m_gateway.BlockGetKeysDefaultValues(Server, &defaults), 0);
        EXPECT_EQ(defaults.m_mapDefaults[L"QnColorMode"], L"CMYK");
        // The server's QnRendering arrives as "nRendering", so the entry with the full name keeps
        // its "b" and the shortened one takes "Perceptual".
        EXPECT_EQ(defaults.m_mapDefaults[L"QnRendering"], L"b");
        EXPECT_EQ(defaults.m_mapDefaults[L"nRendering"], L"Perceptual");
        // count() is used because operator[] would insert the very key whose absence is checked.
        EXPECT_EQ(defaults.m_mapDefaults.count(L"SEMIXEDMEDIA"), 0u) << "unlisted keys stay out";
        EXPECT_EQ(defaults.m_mapDefaults[L"QnControlBar"], L"True");
        EXPECT_EQ(OpenColorSessions(), 0);
    }
}

// Skipped colour entries are not an error: both reads return 0 in all four cases and only the
// contents of the maps tell them apart.
TEST_F(ColorKeysTest, ColourEntriesStayUnreadWithoutAUsableDeviceNameOrVersion)
{
    struct Case
    {
        const char* label;
        std::size_t nameBytes;
        int32_t device;
        std::optional<int32_t> versionQuery;
        bool isRead;
    };
    // A name of 255 bytes is the longest accepted. The fixture has a single device, so index 1 is
    // the first one past the end.
    const Case cases[] = {
        {"name of 255 bytes", 255, 0, std::nullopt, true},
        {"name of 256 bytes", 256, 0, std::nullopt, false},
        {"index past the devices", 9, 1, std::nullopt, false},
        {"version query unanswered", 9, 0, -100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string name(c.nameBytes, 'n');
        WithServer([&](printsim::ServerData& data) {
            // The keys are copied out before the map is replaced, and taken from its first entry
            // because the previous case has already changed the name they are filed under. Device
            // and keys get the same new name, so only its length can decide whether they are
            // found.
            auto walk = data.color.keys.begin()->second;
            data.color.keys = {{name, walk}};
            data.scenario.devices[0].name = name;
        });
        // Set on every pass, so that a case does not inherit the answer of the one before it.
        m_sim.SetSwitch("CLDF_query_api_version", c.versionQuery);
        CDataDeviceKeys keys;
        keys.m_nDevice = c.device;
        CDataDeviceKeysDefaultValues tintwell;
        EXPECT_EQ(m_gateway.BlockGetTintwellKeys(Server, &keys, &tintwell), 0);
        CDataDeviceKeysDefaultValues defaults;
        defaults.m_nDevice = c.device;
        defaults.m_mapDefaults = {{L"QnColorMode", L"a"}};
        EXPECT_EQ(m_gateway.BlockGetKeysDefaultValues(Server, &defaults), 0);
        EXPECT_EQ(keys.m_mapKeys.count(L"QnColorMode"), c.isRead ? 1u : 0u);
        EXPECT_EQ(tintwell.m_mapDefaults.count(L"QnRendering"), c.isRead ? 1u : 0u);
        // A skipped read leaves the listed "a" in place, while a successful one replaces it with
        // the server's "CMYK".
        EXPECT_EQ(defaults.m_mapDefaults[L"QnColorMode"], c.isRead ? L"CMYK" : L"a");
        EXPECT_EQ(OpenColorSessions(), 0);
    }
}

TEST_F(ColorKeysTest, KeyNameTooLongForTheBufferEndsTheWalk)
{
    WithServer([](printsim::ServerData& data) {
        auto& walk = data.color.keys["Printer_0"];
        // The 32-character name goes in second place, between QnColorMode and QnRendering. The
        // walk stops there, so one key is kept and the two behind it are never reached, although
        // they are valid. The call still returns 0 and closes its session.
        walk.insert(walk.begin() + 1, {std::string(32, 'K'), "x", {"x"}});
    });
    CDataDeviceKeys keys;
    ASSERT_EQ(m_gateway.BlockGetTintwellKeys(Server, &keys, nullptr), 0);
    EXPECT_EQ(keys.m_mapKeys.size(), 1u);
    EXPECT_EQ(keys.m_mapKeys.count(L"QnColorMode"), 1u);
    EXPECT_EQ(OpenColorSessions(), 0);
}

TEST_F(ColorKeysTest, DynamicOptionsJoinTheDynamicGroupCopierOptionsAndColourKeys)
{
    WithServer([](printsim::ServerData& data) {
        auto& device = data.scenario.devices[0];
        // The device lists CTPColorMode with the single choice "Server", but the result holds
        // Auto, CMYK and Gray, so the copier options take the place of the device's own choices.
        device.keyGroups["dynamic"] = {"CTPColorMode"};
        device.attributeKeys["CTPColorMode"] = {{}, {{"Server"}}};
    });
    CDataDeviceKeys keys;
    // The caller's group is overwritten with "dynamic", so whatever it held before has no
    // influence on the read.
    keys.m_strGroup = "other";
    CDataDeviceKeysDefaultValues defaults;
    ASSERT_EQ(m_gateway.BlockGetDynamicKeysOptions(Server, &keys, &defaults), 0);
    EXPECT_EQ(keys.m_strGroup, "dynamic");
    EXPECT_EQ(Values(keys.m_mapKeys[L"CTPColorMode"]),
              (std::vector<CStdStr<wchar_t>>{L"Auto", L"CMYK", L"Gray"}));
    EXPECT_EQ(keys.m_mapKeys[L"CTPColorMode"][1].value, L"+++CMYK+++");
    EXPECT_EQ(keys.m_mapKeys[L"QnColorMode"].size(), 2u);
    EXPECT_EQ(defaults.m_mapDefaults[L"QnRendering"], L"Perceptual");

    WithServer([](printsim::ServerData& data) { data.scenario.devices[0].keyGroups.clear(); });
    // The call log also holds the first, successful read, so its sizes are noted here and must not
    // grow. With the group gone the read fails with -18 before it turns to the colour or copier
    // calls.
    const std::size_t colourCalls = Calls("CLDF_").size();
    const std::size_t copierCalls = Calls("CTP_").size();
    EXPECT_EQ(m_gateway.BlockGetDynamicKeysOptions(Server, &keys, &defaults), -18);
    EXPECT_EQ(Calls("CLDF_").size(), colourCalls);
    EXPECT_EQ(Calls("CTP_").size(), copierCalls);
}

} // namespace
} // namespace servercomm
