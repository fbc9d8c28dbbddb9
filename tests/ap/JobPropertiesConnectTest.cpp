// The job-properties connects on the caller's thread and the disconnect of a data source,
// against a simulated print server.
#include "ConnectFixture.h"

#include "text/ServerEncodings.h"
#include "StrFmt.h"

#include <algorithm>
#include <map>
#include <set>

namespace connecttest {

namespace {

using OptionMaps = std::vector<std::map<std::string, std::string>>;

// Three devices, each with its own display text and installable options.
printsim::Scenario ThreeDeviceServer()
{
    printsim::Scenario scenario = Server(3);
    // Each device gets texts and option names that carry its index, so a value stored under the
    // wrong device is noticed. "Tray" is shared on purpose to cover a key that several devices
    // have.
    for (std::size_t i = 0; i < scenario.devices.size(); ++i) {
        printsim::Device& device = scenario.devices[i];
        device.strings["en"]["ctx"]["key"] = "text " + std::to_string(i);
        // The key group lists the option names, and the defaults below supply a value for each of
        // them. A connect has to combine both to get a device's options.
        device.keyGroups["fpinstallableoptions"] = {"Finisher" + std::to_string(i), "Tray"};
        device.defaults = {{"Finisher" + std::to_string(i), "Booklet"}, {"Tray", "True"}};
    }
    scenario.AddFeature("BOOKLET", "1");
    // These options belong to the server as a whole and are kept apart from the devices'
    // installable ones.
    scenario.installedOptions = {{"Finisher", "Installed"}};
    return scenario;
}

// The position in this list is the device index, so the comparison also checks the order of the
// devices.
const OptionMaps ThreeDeviceOptions = {
    {{"Finisher0", "Booklet"}, {"Tray", "True"}},
    {{"Finisher1", "Booklet"}, {"Tray", "True"}},
    {{"Finisher2", "Booklet"}, {"Tray", "True"}},
};

// Connects a data source in the full or the light form and then compares the client's view with
// the server's. The client side is read from the ticket, the data source record and the display
// texts, the server side from its open sessions and its call log. Tests that connect repeatedly
// call Forget between rounds, since a ticket left behind would influence the next connect.
class JobPropertiesConnect : public ConnectTest
{
protected:
    // The scenario can be replaced so that a derived fixture can run against a server without
    // devices.
    explicit JobPropertiesConnect(printsim::Scenario scenario = ThreeDeviceServer())
        : ConnectTest(std::move(scenario))
    {}

    void SetUp() override { Start(JobPropertiesFlags); }

    int32_t ConnectJP(const std::wstring& user = L"admin", const std::wstring& password = L"secret",
                      const std::wstring& locale = L"en")
    {
        // The server name and device count are results, written to the fixture's members for the
        // test to check.
        return m_gateway.BlockConnectJP(Host, user, password, m_serverName, m_deviceCount, locale);
    }

    int32_t ConnectJPLight(const std::wstring& user = L"admin")
    {
        return m_gateway.BlockConnectJPLight(Host, user, L"secret", 30);
    }

    int32_t Disconnect()
    {
        // Calls the communication layer directly rather than queueing a request, so the result is
        // that of the disconnect itself.
        CUserRequest request;
        request.m_strDataSrcName = Host;
        return m_comm->DisconnectDataSource(request);
    }

    // Forgets the data source and its connection, as if it had never been connected.
    void Forget()
    {
        m_comm->RemoveTicket(Host);
        DataMgr().RemoveDataSource(Host);
    }

    long CallCount(const std::string& operation)
    {
        // The log holds the calls of the whole test, so tests compare the counts before and after
        // a step instead of expecting absolute numbers.
        const std::vector<std::string> calls = m_sim.State().Calls();
        return std::count(calls.begin(), calls.end(), operation);
    }

    std::vector<printsim::Session> OpenSessions(printsim::Service service)
    {
        // The sessions are copied out under With, so the caller can examine them after the access
        // to the server's data has ended.
        return m_sim.State().With([service](printsim::ServerData& data) {
            std::vector<printsim::Session> open;
            for (const auto& [id, session] : data.sessions)
                if (session.service == service)
                    open.push_back(session);
            return open;
        });
    }

    std::vector<int32_t> LocalizedDevices()
    {
        std::vector<int32_t> devices;
        for (const printsim::Session& session : OpenSessions(printsim::Service::Localization))
            devices.push_back(session.deviceIndex);
        // The sessions come in the order of their ids, so the device indexes are sorted to make
        // the comparison independent of the order of opening.
        std::sort(devices.begin(), devices.end());
        return devices;
    }

    CStdStr<wchar_t> DisplayText(uint32_t device)
    {
        CStdStr<wchar_t> text;
        // The return code is not examined; a device without a localization session shows up as
        // empty text.
        m_comm->GetDisplayStringWithContextFastEx(Host, device, L"ctx", L"key", text);
        return text;
    }

    int32_t ConnectionCount()
    {
        const CServerTicket* ticket = m_comm->GetSrvTicket(Host);
        // -1 stands for no ticket and stays distinct from 0, which a light connect leaves in an
        // existing ticket.
        return ticket != nullptr ? ticket->m_nConnectionCount : -1;
    }

    OptionMaps InstallableOptions()
    {
        const CDataSourceUserInfo record = Record();
        return OptionMaps(record.m_vInstallableOptions.begin(),
                          record.m_vInstallableOptions.end());
    }

    CStdStr<wchar_t> m_serverName;
    int32_t m_deviceCount = -1;
};

TEST_F(JobPropertiesConnect, BothFormsLogTheUserInOrUseTheJobManagementConnect)
{
    struct Case
    {
        bool light;
        const wchar_t* user;
        long logIns;
        std::vector<int32_t> localized;
        int32_t connections;
    };
    // An empty user name leads to a connect without a trpc_authenticate_user call. The light form
    // localizes device 0 alone and leaves the connection count at 0, while the full form localizes
    // each device and counts itself as one holder.
    const Case cases[] = {
        {false, L"admin", 1, {0, 1, 2}, 1},
        {false, L"", 0, {0, 1, 2}, 1},
        {true, L"admin", 1, {0}, 0},
        {true, L"", 0, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.light ? "light, user " : "full, user ")
                                        << StrFmt::String2string(c.user, false));
        const long logInsBefore = CallCount("trpc_authenticate_user");
        EXPECT_EQ(c.light ? ConnectJPLight(c.user) : ConnectJP(c.user), kApOk);
        EXPECT_EQ(CallCount("trpc_authenticate_user") - logInsBefore, c.logIns);
        EXPECT_EQ(State(), kDataSourceConnected);
        EXPECT_EQ(LocalizedDevices(), c.localized);
        EXPECT_EQ(OpenSessions(printsim::Service::Attributes).size(), 1u);
        EXPECT_EQ(ConnectionCount(), c.connections);
        EXPECT_EQ(DisplayText(0), L"text 0");
        // The light form does not return a name or a device count, so the members may still hold
        // values from an earlier full row.
        if (!c.light) {
            EXPECT_EQ(m_deviceCount, 3);
            EXPECT_EQ(m_serverName, L"printsim");
            EXPECT_EQ(OpenSessions(printsim::Service::JobManager).size(), 1u);
            EXPECT_EQ(Record().m_vOptions.size(), 1u);
            EXPECT_EQ(Record().m_mapFeatures.at(L"BOOKLET"), L"1");
        }
        // A light connect is disconnected the same way and succeeds even though its count is 0.
        EXPECT_EQ(Disconnect(), kApOk);
        Forget();
    }
}

TEST_F(JobPropertiesConnect, ALocaleTheServerRefusesIsAskedAgainAsEnglish)
{
    // The scenario has texts in "en" alone, so "de" is refused and the connect has to succeed
    // through the second attempt.
    ASSERT_EQ(ConnectJP(L"admin", L"secret", L"de"), kApOk);
    for (const printsim::Session& session : OpenSessions(printsim::Service::Localization))
        EXPECT_EQ(session.locale, "en");
    EXPECT_EQ(LocalizedDevices(), (std::vector<int32_t>{0, 1, 2}));
    // The client must report the locale in use, not the one it asked for.
    EXPECT_EQ(m_gateway.GetLocale(Host), L"en");
}

TEST_F(JobPropertiesConnect, TheServersEncodingBecomesTheTicketsAndAFailedAnswerIsIgnored)
{
    struct Case
    {
        const char* reported;
        std::optional<int32_t> failure;
        const wchar_t* encoding;
        const char* charset;
    };
    // The name is kept as reported even when it has no charset of its own: "Big5" stays "Big5" and
    // maps to MACINTOSH. In the last row the call fails with -5, so "GBK" must not be taken over;
    // the name stays empty, which also maps to MACINTOSH, and the connect still succeeds.
    const Case cases[] = {
        {"GBK", std::nullopt, L"GBK", "CP936"},
        {"Big5", std::nullopt, L"Big5", "MACINTOSH"},
        {"UTF8", std::nullopt, L"UTF8", "UTF-8"},
        {"GBK", -5, L"", "MACINTOSH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        m_sim.State().With([&](printsim::ServerData& data) {
            data.scenario.serverEncoding = c.reported;
        });
        // An empty optional removes the failure, so a row does not inherit one from the row
        // before.
        m_sim.SetSwitch("LOCL_getDefaultEncoding", c.failure);
        ASSERT_EQ(ConnectJP(), kApOk);
        const CStdStr<wchar_t> encoding = m_gateway.GetServerEncoding(Host);
        EXPECT_EQ(encoding, c.encoding);
        EXPECT_STREQ(ServerEncodingCharset(StrFmt::String2string(encoding, false)), c.charset);
        EXPECT_EQ(Disconnect(), kApOk);
        Forget();
    }
}

TEST_F(JobPropertiesConnect, InstallableDefaultsComeInOneCallOrOneKeyAtATimeForEachDevice)
{
    struct Case
    {
        std::optional<int32_t> bulkAnswer;
        long keyReads;
    };
    // With three devices of two keys each, the fallback reads 3 * 2 = 6 single defaults. Both
    // error codes lead to it, so the fallback does not depend on one particular answer.
    for (const Case& c : {Case{std::nullopt, 0}, Case{-100, 6}, Case{-5, 6}}) {
        SCOPED_TRACE(c.bulkAnswer.value_or(0));
        m_sim.SetSwitch("ATTR_getMultipleDefaults", c.bulkAnswer);
        const long bulkBefore = CallCount("ATTR_getMultipleDefaults");
        const long keysBefore = CallCount("ATTR_getDefault");
        ASSERT_EQ(ConnectJP(), kApOk);
        // The bulk call is tried once for each device, even after it has failed for an earlier
        // one.
        EXPECT_EQ(CallCount("ATTR_getMultipleDefaults") - bulkBefore, 3);
        EXPECT_EQ(CallCount("ATTR_getDefault") - keysBefore, c.keyReads);
        EXPECT_EQ(InstallableOptions(), ThreeDeviceOptions);
        EXPECT_EQ(Disconnect(), kApOk);
        Forget();
    }
}

// Only the last device's failure fails the connect; any other failed device leaves empty slots
// and every later device keeps its own session, record and options.
TEST_F(JobPropertiesConnect, AFailedDeviceLeavesEmptySlotsAndLaterDevicesTheirOwn)
{
    struct Case
    {
        int failing;
        int32_t result;
    };
    for (const Case& c : {Case{1, kApOk}, Case{0, kApOk}, Case{2, -34}}) {
        SCOPED_TRACE(c.failing);
        // Restores the texts of each device first, because the previous row removed those of
        // another one. Without texts, the chosen device cannot be localized.
        m_sim.State().With([&](printsim::ServerData& data) {
            for (std::size_t i = 0; i < data.scenario.devices.size(); ++i)
                data.scenario.devices[i].strings["en"]["ctx"]["key"] = "text " + std::to_string(i);
            data.scenario.devices[c.failing].strings.clear();
        });
        ASSERT_EQ(ConnectJP(), c.result);
        std::vector<int32_t> localized = {0, 1, 2};
        // With device 1 failing, the expected sessions are those of devices 0 and 2.
        localized.erase(localized.begin() + c.failing);
        EXPECT_EQ(LocalizedDevices(), localized);
        for (uint32_t device = 0; device < 3; ++device) {
            SCOPED_TRACE(device);
            const bool failed = static_cast<int>(device) == c.failing;
            // The handle must be null exactly for the failed device. If later devices moved up
            // into the gap, device 2 would answer for device 1.
            EXPECT_EQ(m_comm->GetLOCLSessionHandle(device, Host) == nullptr, failed);
            EXPECT_EQ(DisplayText(device), failed ? L"" : L"text " + std::to_wstring(device));
        }
        if (c.result == kApOk) {
            const CDataSourceUserInfo record = Record();
            ASSERT_EQ(record.m_vDevices.size(), 3u);
            // The failed device keeps a nameless record in its place, so the names still match
            // their indexes: with device 1 failing they are "Printer_1", "" and "Printer_3".
            for (int device = 0; device < 3; ++device)
                EXPECT_EQ(record.m_vDevices[device].m_sName,
                          device == c.failing ? "" : "Printer_" + std::to_string(device + 1));
            // The installable options are complete even for the device whose localization failed.
            EXPECT_EQ(InstallableOptions(), ThreeDeviceOptions);
            EXPECT_EQ(Disconnect(), kApOk);
        } else {
            // This connect did not succeed, so the branch skips the disconnect and relies on
            // Forget to clear what is left.
            EXPECT_NE(State(), kDataSourceConnected);
        }
        Forget();
    }
}

TEST_F(JobPropertiesConnect, AFailingStepEndsTheConnectWithItsCode)
{
    // A refused login leaves no ticket behind, which is why the next connect can follow without
    // Forget.
    EXPECT_NE(ConnectJP(L"admin", L"wrong"), kApOk);
    EXPECT_EQ(State(), kDataSourceNotConnected);
    EXPECT_EQ(m_comm->GetSrvTicket(Host), nullptr);

    m_sim.SetSwitch("ATTR_openSession", -5);
    // The code -5 from opening the attribute session is turned into kApDataSourceNotFound, whereas
    // the same code from SERVER_getInfo below comes back unchanged.
    EXPECT_EQ(ConnectJP(), kApDataSourceNotFound);
    EXPECT_NE(State(), kDataSourceConnected);
    Forget();
    EXPECT_EQ(ConnectJPLight(), kApDataSourceNotFound);
    Forget();
    // Removes the first failure; otherwise the connect would stop there again and not reach
    // SERVER_getInfo.
    m_sim.SetSwitch("ATTR_openSession", std::nullopt);

    m_sim.SetSwitch("SERVER_getInfo", -5);
    EXPECT_EQ(ConnectJP(), -5);
    EXPECT_NE(State(), kDataSourceConnected);
}

// A server lost while connected leaves its state at 4 with the ticket in place; a new connect
// must not reuse the ticket, whose sessions hold the old connection's handle.
TEST_F(JobPropertiesConnect, AReconnectAfterTheConnectionWasLostStartsOnANewTicket)
{
    ASSERT_EQ(ConnectJP(), kApOk);
    // Only the client's state changes here. The simulated server still holds the sessions of the
    // first connect, so the test can see whether they get closed.
    DataMgr().SetDataSrcConnectionState(Host, kDataSourceDisconnected);
    ASSERT_EQ(ConnectJP(), kApOk);
    EXPECT_EQ(OpenSessions(printsim::Service::Attributes).size(), 1u) << "the old one closed";
    // A connect on top of a live connection would have raised the count to 2; 1 shows that the
    // ticket is new.
    EXPECT_EQ(ConnectionCount(), 1);
    EXPECT_EQ(DisplayText(2), L"text 2");
}

class JobPropertiesConnectWithoutDevices : public JobPropertiesConnect
{
protected:
    JobPropertiesConnectWithoutDevices()
        : JobPropertiesConnect([] {
              // The lambda is called at once, so the finished scenario is available before the
              // base fixture is constructed.
              printsim::Scenario scenario = Server(0);
              scenario.AddFeature("BOOKLET", "1");
              scenario.installedOptions = {{"Finisher", "Installed"}};
              return scenario;
          }())
    {}
};

TEST_F(JobPropertiesConnectWithoutDevices, StillReadsServerInformationFeaturesAndOptions)
{
    ASSERT_EQ(ConnectJP(), kApOk);
    // The member starts at -1, so 0 proves that the connect wrote the count.
    EXPECT_EQ(m_deviceCount, 0);
    EXPECT_EQ(m_serverName, L"printsim");
    const CDataSourceUserInfo record = Record();
    EXPECT_TRUE(record.m_vDevices.empty());
    EXPECT_EQ(record.m_mapFeatures.at(L"BOOKLET"), L"1");
    ASSERT_EQ(record.m_vOptions.size(), 1u);
    EXPECT_EQ(record.m_vOptions[0].m_sName, "Finisher");
    EXPECT_EQ(State(), kDataSourceConnected);

    // Drops the full connection's ticket and data source so that the light form starts from the
    // beginning.
    Forget();
    EXPECT_EQ(ConnectJPLight(), kApOk);
    // Without devices there is nothing to localize, and the light form must not fail for lack of
    // device 0.
    EXPECT_TRUE(LocalizedDevices().empty());
    EXPECT_EQ(State(), kDataSourceConnected);
}

// Adds nothing to the fixture; it gives the disconnect tests a suite name of their own.
class DisconnectDataSource : public JobPropertiesConnect
{};

TEST_F(DisconnectDataSource, TheLastHolderClosesEverythingEarlierOnesOnlyLowerTheCount)
{
    CUserRequest unknown;
    unknown.m_strDataSrcName = L"unknown";
    EXPECT_EQ(m_comm->DisconnectDataSource(unknown), kApDataSourceNotFound);

    ASSERT_EQ(ConnectJP(), kApOk);
    // A second connect while the first is alive shares its ticket and raises the count, so two
    // disconnects are needed to end the connection.
    ASSERT_EQ(ConnectJP(), kApOk);
    ASSERT_EQ(ConnectionCount(), 2);
    const long closesBefore = CallCount("ATTR_closeSession");
    EXPECT_EQ(Disconnect(), kApOk);
    EXPECT_EQ(ConnectionCount(), 1);
    EXPECT_EQ(State(), kDataSourceConnected);
    // No session may be closed while a holder remains, and the display text below has to stay
    // readable for it.
    EXPECT_EQ(CallCount("ATTR_closeSession"), closesBefore);
    EXPECT_EQ(DisplayText(1), L"text 1");

    EXPECT_EQ(Disconnect(), kApOk);
    EXPECT_EQ(State(), kDataSourceDisconnected);
    EXPECT_EQ(m_comm->GetSrvTicket(Host), nullptr);
    // The last disconnect closes the sessions of every service, not just the attribute session
    // counted above.
    EXPECT_TRUE(m_sim.State().With([](printsim::ServerData& data) { return data.sessions.empty(); }));
    // The ticket is gone, so a further disconnect finds no connection and must not lower a count
    // again.
    EXPECT_EQ(Disconnect(), kApDataSourceNotFound);
}

TEST_F(DisconnectDataSource, ALostServersSessionsAreOnlyForgotten)
{
    struct Case
    {
        int32_t lastError;
        long closes;
    };
    // With -9 or -102 as the last error, the disconnect makes no close calls but still succeeds
    // and drops the ticket. With kApOk the sessions are closed on the server as usual.
    for (const Case& c : {Case{-9, 0}, Case{-102, 0}, Case{kApOk, 1}}) {
        SCOPED_TRACE(c.lastError);
        ASSERT_EQ(ConnectJP(), kApOk);
        // The error is set after the connect, because the disconnect decides by the last error
        // stored for the host.
        m_comm->SetLastError(Host, c.lastError);
        const std::vector<std::string> before = m_sim.State().Calls();
        EXPECT_EQ(Disconnect(), kApOk);
        const std::vector<std::string> calls = m_sim.State().Calls();
        // Skips the calls logged before the disconnect, so the counts cover that step alone.
        const std::multiset<std::string> made(calls.begin() + before.size(), calls.end());
        EXPECT_EQ(made.count("ATTR_closeSession"), static_cast<std::size_t>(c.closes));
        EXPECT_EQ(made.count("JOBM_closeSession"), static_cast<std::size_t>(c.closes));
        // There is one localization session per device, hence three closes against one for
        // attributes and one for the job manager.
        EXPECT_EQ(made.count("LOCL_closeSession"), static_cast<std::size_t>(3 * c.closes));
        EXPECT_EQ(State(), kDataSourceDisconnected);
        EXPECT_EQ(m_comm->GetSrvTicket(Host), nullptr);
        Forget();
    }
}

TEST_F(DisconnectDataSource, TheDisconnectRequestEndsTheConnection)
{
    ASSERT_EQ(ConnectJP(), kApOk);
    // This goes through the gateway's request instead of the direct call in the fixture's
    // Disconnect, and has to give the same results.
    EXPECT_EQ(m_gateway.Disconnect(Host, /*block=*/true), kApOk);
    EXPECT_EQ(State(), kDataSourceDisconnected);
    EXPECT_EQ(m_comm->GetSrvTicket(Host), nullptr);
    EXPECT_EQ(m_gateway.Disconnect(Host, /*block=*/true), kApDataSourceNotFound);
}

} // namespace

} // namespace connecttest
