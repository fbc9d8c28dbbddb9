// Device-link colour profiles through the gateway against a simulated print server: the
// display name of a profile found, a pair without one, refused sessions and lookups, and the
// colour session each device keeps until its ticket goes.
#include "CatalogFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace servercomm;

// The description, not the key, is what the server's profile table is searched for, while the
// source key serves as the context of the display text.
const KeyValue Source(L"SourceKey", L"Source description");
const KeyValue Destination(L"DestinationKey", L"Destination description");

// Adds two profiles, one link between them and a localization session to the two-device catalog
// fixture. "Source description" gives src.icc, "Destination description" gives dst.icc, the pair
// gives LinkProfile, and LinkProfile in the context SourceKey gives "Linked display".
class ColorProfiles : public CatalogTest
{
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        WithServer([](printsim::ServerData& data) {
            data.scenario.devices[0].strings["en"]["SourceKey"]["LinkProfile"] = "Linked display";
            data.color.profiles = {{"Source description", "src.icc"},
                                   {"Destination description", "dst.icc"}};
            data.color.deviceLinks[{"src.icc", "dst.icc"}] = "LinkProfile";
        });
        CServerTicket* ticket = m_comm->GetSrvTicket(Server);
        // The base fixture opens no localization session on the ticket, and the display name is
        // looked up through one. The handle is added to the ticket first because the open call
        // fills it in place.
        ticket->m_vLOCLSessions.push_back(std::make_unique<ConcordSessionHandle>());
        ASSERT_EQ(LOCL_openSession(ticket->m_pServerHandle.get(), 0, "en", "UTF8",
                                   ticket->m_vLOCLSessions.back().get(), nullptr),
                  0);
    }

    int32_t OpenColorSessions()
    {
        return Color([](printsim::ColorData& color) {
            return static_cast<int32_t>(color.sessions.size());
        });
    }
};

TEST_F(ColorProfiles, FoundProfileGivesItsDisplayName)
{
    CStdStr<wchar_t> profile = L"unchanged";
    EXPECT_EQ(m_gateway.BlockGetDeviceLinkProfile(Server, 0, Source, Destination, profile), kApOk);
    EXPECT_EQ(profile, L"Linked display");
}

TEST_F(ColorProfiles, PairWithoutDeviceLinkLeavesTheResult)
{
    // Both descriptions are still known and only the link between them is gone. That counts as
    // success, so a caller can tell it from a hit only by the unchanged text.
    Color([](printsim::ColorData& color) { color.deviceLinks.clear(); });
    CStdStr<wchar_t> profile = L"unchanged";
    EXPECT_EQ(m_gateway.BlockGetDeviceLinkProfile(Server, 1, Source, Destination, profile), kApOk);
    EXPECT_EQ(profile, L"unchanged");
}

TEST_F(ColorProfiles, RefusalsGiveTheConvertedStatus)
{
    struct Case
    {
        const char* label;
        std::string serverPassword;
        std::string clientPassword;
        KeyValue source;
        int32_t expected;
    };
    // The refused password has to come first, because device 0 keeps its session once one has been
    // opened. In the last case the passwords agree, so the call gets as far as the description and
    // fails there with a different status.
    const Case cases[] = {
        {"default password refused", "Secret", "GUEST", Source, -3208},
        {"password from the setting", "Secret", "Secret", Source, kApOk},
        {"unknown description", "GUEST", "GUEST", KeyValue(L"k", L"unknown"), -3212},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Color([&](printsim::ColorData& color) { color.password = c.serverPassword; });
        m_comm->SetColorPassword(c.clientPassword);
        CStdStr<wchar_t> profile = L"unchanged";
        EXPECT_EQ(m_gateway.BlockGetDeviceLinkProfile(Server, 0, c.source, Destination, profile),
                  c.expected);
        if (c.expected != kApOk) {
            EXPECT_EQ(profile, L"unchanged");
        }
    }
}

TEST_F(ColorProfiles, OneSessionPerDeviceClosedWithTheTicket)
{
    CStdStr<wchar_t> profile;
    // Each device is asked twice in a row, so the second call must find the session of the first.
    // Four calls then open two sessions.
    for (uint32_t device : {0u, 0u, 1u, 1u})
        ASSERT_EQ(m_gateway.BlockGetDeviceLinkProfile(Server, device, Source, Destination, profile),
                  kApOk);
    // The running total shows that no session was opened again, and the number still open shows
    // that none was closed between calls.
    EXPECT_EQ(Color([](printsim::ColorData& color) { return color.colorSessionsOpened; }), 2);
    EXPECT_EQ(OpenColorSessions(), 2);
    m_comm->RemoveTicket(Server);
    // The sessions may close only after RemoveTicket has returned, so the count is polled and not
    // read once.
    EXPECT_TRUE(WaitUntil([this] { return OpenColorSessions() == 0; }));
}

TEST_F(ColorProfiles, GuardsComeBeforeAnySession)
{
    CStdStr<wchar_t> profile;
    // Two devices make 0 and 1 the valid indexes, so 2 is the first one refused.
    EXPECT_EQ(m_gateway.BlockGetDeviceLinkProfile(Server, 2, Source, Destination, profile),
              kApNoDevices)
        << "an index equal to the device count";
    {
        // The block gives the lock back before the gateway is called again. The record pointer is
        // used only while the lock is held.
        CDataMgr& manager = *SingletonHolderMod<CDataMgr>::GetInstance();
        auto lock = manager.GetLock();
        CDataSourceUserInfo* record = nullptr;
        ASSERT_EQ(manager.GetDataSourceUserInfo(Server, record), kApOk);
        record->m_vDevices[1].m_sName = std::string(256, 'n');
    }
    EXPECT_EQ(m_gateway.BlockGetDeviceLinkProfile(Server, 1, Source, Destination, profile),
              kApNoDevices)
        << "a name past 255 bytes counts as missing";
    // The state changes after the device checks, since a data source that is not connected is
    // refused even for the valid device 0.
    SetState(kDataSourceConnecting, WithCatalog);
    EXPECT_EQ(m_gateway.BlockGetDeviceLinkProfile(Server, 0, Source, Destination, profile),
              kApDataSourceNotFound);
    CApplicationProcessor uninitialised;
    EXPECT_EQ(uninitialised.BlockGetDeviceLinkProfile(Server, 0, Source, Destination, profile),
              kApNotInitialized);
    // None of the refusals above may have opened a colour session on the server.
    EXPECT_EQ(OpenColorSessions(), 0);
}

} // namespace
