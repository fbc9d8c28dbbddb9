// The installed options of a set's devices, from the data-source record of a server connected
// the job-properties way.
#include "JPConnectedSessionFixture.h"

#include "KeyValueTesting.h"

#include <vector>

namespace {

using namespace sdmtest;

// Two devices; only the first has installable options, so the record holds one option map.
printsim::Scenario OneDeviceWithOptions()
{
    printsim::Scenario scenario = AdminServer();
    printsim::Device& front = scenario.devices.front();
    front.keyGroups["fpinstallableoptions"] = {"Tray", "ab", "Finisher", "B"};
    front.defaults = {{"Tray", "True"}, {"ab", "x"}, {"Finisher", "Caf\xc3\xa9"}, {"B", "y"}};
    AddDevice(scenario, "Back_2");
    return scenario;
}

// Character codes set the order: B (0x42), Finisher (0x46), Tray (0x54), then ab (0x61). A sort
// that ignored case would put ab first.
const std::vector<KeyValue> ConnectOptions = {
    {L"B", L"y"}, {L"Finisher", L"Caf\u00e9"}, {L"Tray", L"True"}, {L"ab", L"x"}};

class InstalledOptions : public JPConnectedSession
{
protected:
    InstalledOptions() : JPConnectedSession(OneDeviceWithOptions()) {}
};

TEST_F(InstalledOptions, EachDeviceGetsItsMapInByteOrderAndADeviceWithoutOneNothing)
{
    ASSERT_EQ(m_deviceCount, 2);
    std::unique_ptr<CSDMData> set = NewSet();
    // The leftover entry sits on the device that has no map in the record, so the update has to
    // empty it rather than skip the device.
    set->m_devices[1].m_installedOptions = {{L"Stale", L"1"}};
    ASSERT_EQ(m_session.UpdateInstallableOptions(set.get(), /*refresh=*/false), kSDMOk);
    EXPECT_EQ(set->m_devices[0].m_installedOptions, ConnectOptions);
    EXPECT_TRUE(set->m_devices[1].m_installedOptions.empty());
}

TEST_F(InstalledOptions, RefreshTakesTheServersCurrentDefaults)
{
    // The server changes after the connect, so the record still says True for Tray while the
    // server now says False.
    Sim([](printsim::ServerData& data) {
        data.scenario.devices[0].defaults["Tray"] = "False";
        return 0;
    });
    std::unique_ptr<CSDMData> set = NewSet();
    ASSERT_EQ(m_session.UpdateInstallableOptions(set.get(), /*refresh=*/false), kSDMOk);
    EXPECT_EQ(set->m_devices[0].m_installedOptions, ConnectOptions) << "the record's values";

    ASSERT_EQ(m_session.UpdateInstallableOptions(set.get(), /*refresh=*/true), kSDMOk);
    std::vector<KeyValue> refreshed = ConnectOptions;
    // Index 2 is Tray in the sorted list.
    refreshed[2].value = L"False";
    EXPECT_EQ(set->m_devices[0].m_installedOptions, refreshed);
}

TEST_F(InstalledOptions, AFailedRefreshGivesItsCodeUnconvertedAndChangesNoDevice)
{
    for (int32_t code : {-9, -102, -5}) {
        SCOPED_TRACE(code);
        m_sim.SetSwitch("ATTR_getDefault", code);
        std::unique_ptr<CSDMData> set = NewSet();
        // Each device gets its own old value, so clearing one or copying one over the other would
        // show.
        set->m_devices[0].m_installedOptions = {{L"Old", L"0"}};
        set->m_devices[1].m_installedOptions = {{L"Old", L"1"}};
        EXPECT_EQ(m_session.UpdateInstallableOptions(set.get(), /*refresh=*/true), code);
        EXPECT_EQ(set->m_devices[0].m_installedOptions, (std::vector<KeyValue>{{L"Old", L"0"}}));
        EXPECT_EQ(set->m_devices[1].m_installedOptions, (std::vector<KeyValue>{{L"Old", L"1"}}));
    }
}

TEST_F(InstalledOptions, ANullSetOrAnUnknownServerChangesNothing)
{
    EXPECT_EQ(m_session.UpdateInstallableOptions(nullptr, /*refresh=*/true), kSDMNullParameter);
    std::unique_ptr<CSDMData> set = NewSet();
    set->m_server = L"elsewhere";
    set->m_devices[0].m_installedOptions = {{L"Old", L"0"}};
    // Without a refresh the processor's code comes back through ConvertResult, unlike the codes of
    // a failed refresh.
    EXPECT_EQ(m_session.UpdateInstallableOptions(set.get(), /*refresh=*/false),
              CSDMToAP::ConvertResult(kApDataSourceNotFound));
    EXPECT_EQ(set->m_devices[0].m_installedOptions, (std::vector<KeyValue>{{L"Old", L"0"}}));
}

} // namespace
