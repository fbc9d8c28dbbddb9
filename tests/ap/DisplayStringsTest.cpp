// Display texts of server keys from the localization sessions of a simulated print server: the
// blocking lookups and the "ReadDisplayStringFromDataSrc" request.
#include "ServerCommFixture.h"

#include <memory>

namespace {

using namespace servercomm;

// Looks up display texts of server keys for two devices of a simulated server, by direct calls and
// by the gateway request. Connect opens the main connection and one localization session per
// device, which the lookups then use. The texts are chosen so that context, device and byte
// encoding each change the result. Output strings start with a known value to show that a failure
// leaves them alone, and the request tests also follow the connection's time-out.
printsim::Scenario StringsScenario()
{
    printsim::Scenario scenario = AdminScenario();
    scenario.AddDevice("Printer_2", "Back printer");
    // Taken after the last device is added, so that adding cannot invalidate the reference. It is
    // indexed by context, then key; "" is the default context.
    auto& first = scenario.devices[0].strings["en"];
    first[""]["Duplex"] = "Two-sided \xC3\xA4";
    first[""]["Tray"] = "Bac \xE9";
    // The bytes EF BB BF between A and B, in octal because a hex escape would take the B as
    // another digit. The lookup is expected to show them as hex digits: A, EFBBBF, B.
    first[""]["Marked"] = "A\357\273\277B";
    first["Media"]["Tray"] = "Media tray";
    scenario.devices[1].strings["en"][""]["Tray"] = "Second device's tray";
    return scenario;
}

class DisplayStrings : public ServerCommTest
{
protected:
    DisplayStrings() : ServerCommTest(StringsScenario()) {}

    // The main connection and a localization session for each device, in English.
    void Connect()
    {
        AddTicket();
        MainConnection();
        CServerTicket* ticket = m_comm->GetSrvTicket(Server);
        for (int32_t device = 0; device < 2; ++device) {
            // Added in device order, so the position in the vector is the device number. Each
            // handle has its own allocation, so its address holds while the vector grows.
            ticket->m_vLOCLSessions.push_back(std::make_unique<ConcordSessionHandle>());
            ASSERT_EQ(LOCL_openSession(Handle(), device, "en", "UTF8",
                                       ticket->m_vLOCLSessions.back().get(), nullptr),
                      0);
        }
    }

    ConcordServerHandle* Handle() { return m_comm->GetSrvHandle(Server); }

    int32_t Timeout()
    {
        // Starts at -1 so that a failed read is not taken for a real time-out.
        int32_t seconds = -1;
        EXPECT_EQ(INIT_getTimeout(Handle(), &seconds, nullptr), 0);
        return seconds;
    }
};

TEST_F(DisplayStrings, FastLookupsAskTheDevicesSessionAndKeepTheOutputOnFailure)
{
    CStdStr<wchar_t> text = L"old";
    EXPECT_EQ(m_comm->GetDisplayStringFast(Server, L"Duplex", text), kApDataSourceNotFound);
    Connect();
    m_comm->SetServerEncoding(Server, L"ISO8859_1");

    EXPECT_EQ(m_comm->GetDisplayStringFast(Server, L"Duplex", text), kApOk);
    EXPECT_EQ(text, L"Two-sided \u00E4") << "the plain lookup decodes UTF-8";
    EXPECT_EQ(m_comm->GetDisplayStringFast(Server, L"Missing", text), -33);
    EXPECT_EQ(text, L"Two-sided \u00E4");

    struct Case
    {
        uint32_t device;
        const wchar_t* context;
        const wchar_t* key;
        int32_t result;
        const wchar_t* text;
    };
    // The second try without context helps only if the default context has the key: "Tray" under
    // "Finishing" is found, "Missing" is not. Device 2 has no session.
    const Case cases[] = {
        {0, L"Media", L"Tray", kApOk, L"Media tray"},
        {0, L"Finishing", L"Tray", kApOk, L"Bac \u00E9"}, // unknown there: asked again without
        {0, L"", L"Tray", kApOk, L"Bac \u00E9"},          // in the server's encoding
        {0, L"", L"Marked", kApOk, L"AEFBBBFB"},
        {1, L"", L"Tray", kApOk, L"Second device's tray"},
        {0, L"Media", L"Missing", -33, L"old"},
        {2, L"", L"Tray", kApDataSourceNotFound, L"old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << " " << c.key);
        CStdStr<wchar_t> found = L"old";
        EXPECT_EQ(
            m_comm->GetDisplayStringWithContextFastEx(Server, c.device, c.context, c.key, found),
            c.result);
        EXPECT_EQ(found, c.text);
    }
}

TEST_F(DisplayStrings, TheRequestPutsTheEarlierTimeOutBack)
{
    Connect();
    // 17 is a value the request would not set itself, so finding it afterwards proves that it was
    // put back, after failed lookups as well.
    ASSERT_EQ(INIT_setTimeout(Handle(), 17, nullptr), 0);
    struct Case
    {
        const wchar_t* key;
        const wchar_t* context;
        int32_t result;
        const wchar_t* text;
    };
    const Case cases[] = {
        {L"Duplex", L"", kApOk, L"Two-sided \u00E4"},
        {L"Tray", L"Media", kApOk, L"Media tray"},
        {L"Tray", L"Finishing", -33, L"old"}, // no second try in a request
        {L"Missing", L"", -33, L"old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)));
        CStdStr<wchar_t> text = L"old";
        EXPECT_EQ(m_gateway.ReadDisplayStringFromDataSrc(Server, c.key, c.context, text), c.result);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(Timeout(), 17);
    }
}

TEST_F(DisplayStrings, AnEmptyKeyFailsTheRequestWithTheShortTimeOutLeft)
{
    Connect();
    ASSERT_EQ(INIT_setTimeout(Handle(), 17, nullptr), 0);
    CStdStr<wchar_t> text = L"old";
    EXPECT_EQ(m_gateway.ReadDisplayStringFromDataSrc(Server, L"", L"", text), kApNullParameter);
    EXPECT_EQ(text, L"old");
    // The 6 is the request's own time-out, so the empty key is refused only after that has been
    // set.
    EXPECT_EQ(Timeout(), 6);
}

TEST_F(DisplayStrings, ARequestWithoutConnectionFindsNoDataSource)
{
    // Connect is not called here, so there is neither a ticket nor a session.
    CStdStr<wchar_t> text = L"old";
    EXPECT_EQ(m_gateway.ReadDisplayStringFromDataSrc(Server, L"Duplex", L"", text),
              kApDataSourceNotFound);
}

} // namespace
