// The font requests against a simulated server: the lists of every device into the data-source
// record, font operations last first, backup and restore, and the download of font files alone.
#include "comm/requests/fonts/CDataTransFonts.h"
#include "FamilyRequestFixture.h"

namespace {

using namespace servercomm;
using printsim::DeviceServiceCall;
using printsim::FontEntry;

// Gives the simulated server a known set of fonts and offers helpers to build payloads and to read
// back both sides: the calls the server saw and the lists the data-source record holds.
class FontRequests : public FamilyRequestTest
{
protected:
    void SetUp() override
    {
        FamilyRequestTest::SetUp();
        WithServer([](printsim::ServerData& data) {
            // One inner list per device, matching the fixture's three devices: two fonts, one font
            // and none. The third value of an entry holds the flags, and the last one may be
            // missing.
            data.deviceServices.fonts = {
                {FontEntry{"Courier", 3, 0x1, 12, 100, 200, std::string("001.006")},
                 FontEntry{"Helvetica", 4, 0x2, 13, 101, 201, std::nullopt}},
                {FontEntry{"Times", 5, 0x3, 14, 102, 202, std::string("2.0")}},
                {}};
        });
    }

    // The server saw exactly these device-service calls, in this order.
    void ExpectDeviceCalls(const std::vector<DeviceServiceCall>& expected)
    {
        const auto calls = DeviceCalls();
        // The sizes have to match before the loop, which indexes both lists. Opening and closing a
        // session does not show up among these calls; Calls() is the helper that sees them.
        ASSERT_EQ(calls.size(), expected.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(calls[i].operation, expected[i].operation);
            EXPECT_EQ(calls[i].numbers, expected[i].numbers);
            EXPECT_EQ(calls[i].text, expected[i].text);
        }
    }

    std::vector<std::vector<stFontInfo>> RecordFonts()
    {
        std::vector<std::vector<stFontInfo>> fonts;
        // EXPECT is used because ASSERT can't return from a function with a result. On failure the
        // caller goes on with whatever is in the list.
        EXPECT_EQ(SingletonHolderMod<CDataMgr>::GetInstance()->GetFonts(Server, fonts), kApOk);
        return fonts;
    }

    static std::vector<std::string> Names(const std::vector<stFontInfo>& fonts)
    {
        std::vector<std::string> names;
        for (const stFontInfo& font : fonts)
            names.push_back(font.m_sName);
        return names;
    }

    // Keeps the order given. The requests work through the list from its end, so the last
    // operation passed here is the first the server sees.
    static std::unique_ptr<CDataTransFonts> Operations(std::vector<stManageFontInfo> operations)
    {
        auto payload = std::make_unique<CDataTransFonts>();
        payload->m_vManageFonts = std::move(operations);
        return payload;
    }

    // The text becomes the file for an add and the font name for any other action, so Operation(0,
    // "/fonts/A.otf") leaves the file empty. Without a number the font number is -1, and the
    // request then uses the Ex variants of the server calls, which name no number.
    static stManageFontInfo Operation(int32_t action, std::string text, int32_t number = -1,
                                      uint16_t value2 = stManageFontInfo::NoValue)
    {
        stManageFontInfo font;
        font.m_nAction = action;
        (action == stManageFontInfo::ActionAdd ? font.m_sFile : font.m_sFontName) = std::move(text);
        font.m_nFontNumber = number;
        font.m_nValue2 = value2;
        return font;
    }
};

TEST_F(FontRequests, ReadsTheListOfEveryDeviceWithinOneSession)
{
    // The record's device count decides how many lists are read, not the server's, which stays at
    // three.
    const struct
    {
        int32_t recordDevices;
        std::vector<std::vector<int32_t>> listCalls; // device, format, parameter
        std::vector<std::vector<std::string>> recordFonts;
    } cases[] = {
        {3, {{0, 4, 0}, {1, 4, 0}, {2, 4, 0}}, {{"Courier", "Helvetica"}, {"Times"}, {}}},
        // A record without devices still reads device 0, and keeps no list.
        {0, {{0, 4, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recordDevices);
        Connect(c.recordDevices);
        // The server's state lives through all cases, so the calls of the case before have to go.
        WithServer([](printsim::ServerData& data) { data.deviceServices.calls.clear(); });
        // The format 4 has to come back as the second number of each list call.
        EXPECT_EQ(m_gateway.GetFontList(Server, enumFlagFontFormat(4), true), kApOk);
        std::vector<std::vector<int32_t>> listCalls;
        for (const DeviceServiceCall& call : DeviceCalls())
            listCalls.push_back(call.numbers);
        EXPECT_EQ(listCalls, c.listCalls);
        std::vector<std::vector<std::string>> recordFonts;
        for (const auto& device : RecordFonts())
            recordFonts.push_back(Names(device));
        EXPECT_EQ(recordFonts, c.recordFonts);
        EXPECT_EQ(OpenSessions(printsim::Service::Fonts), 0);
        // The next case connects the same server name with another number of devices, so the
        // ticket and the record of this one have to go first.
        m_comm->RemoveTicket(Server);
        SingletonHolderMod<CDataMgr>::GetInstance()->RemoveDataSource(Server);
    }
}

TEST_F(FontRequests, EachFontKeepsItsOwnFlagsAndValues)
{
    // Two devices in the record against three on the server: the lists of the first two are kept
    // and the third device is left out.
    Connect(2);
    ASSERT_EQ(m_gateway.GetFontList(Server, enumFlagFontFormat(0), true), kApOk);
    const auto fonts = RecordFonts();
    ASSERT_EQ(fonts.size(), 2u);
    // The rows below hold references into these lists, so the sizes have to be certain before they
    // are built.
    ASSERT_EQ(fonts[0].size(), 2u);
    const struct
    {
        const stFontInfo& font;
        std::string text3;
        bool flag2, flag3;
        uint16_t value1, value2;
        int32_t number1, number2;
    } cases[] = {
        {fonts[0][0], "001.006", true, false, 3, 12, 100, 200},
        {fonts[0][1], "???", false, true, 4, 13, 101, 201},
        {fonts[1][0], "2.0", true, true, 5, 14, 102, 202},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font.m_sName);
        EXPECT_EQ(c.font.m_sText2, c.font.m_sName);
        EXPECT_EQ(c.font.m_sText3, c.text3);
        EXPECT_FALSE(c.font.m_bFlag1);
        EXPECT_EQ(c.font.m_bFlag2 != 0, c.flag2);
        EXPECT_EQ(c.font.m_bFlag3 != 0, c.flag3);
        EXPECT_EQ(c.font.m_nValue1, c.value1);
        EXPECT_EQ(c.font.m_nValue2, c.value2);
        EXPECT_EQ(c.font.m_nNumber1, c.number1);
        EXPECT_EQ(c.font.m_nNumber2, c.number2);
    }
}

TEST_F(FontRequests, OperationsRunLastFirstThenTheListsAreReadAgain)
{
    Connect(1);
    // Three operations cover both ways to name a font: Courier goes by name alone, while the other
    // two carry a font number and a second value.
    ASSERT_EQ(Queue("ManageFonts",
                    Operations({Operation(stManageFontInfo::ActionDelete, "Courier"),
                                Operation(stManageFontInfo::ActionDelete, "Times", 7, 0x8001),
                                Operation(stManageFontInfo::ActionAdd, "/fonts/Optima.otf", 9,
                                          2)})),
              kApOk);
    // The calls come in reverse order of the payload, followed by one list call for the single
    // device. The numbers of the first two are the font number, 1 and the second value. The latter
    // is sent as a signed 16-bit number: 0x8001 is 32769, and 32769 - 65536 = -32767.
    const std::vector<DeviceServiceCall> expected = {
        {"FONT_download", {9, 1, 2}, std::string("/fonts/Optima.otf")},
        {"FONT_delete", {7, 1, -32767}, std::string("Times")},
        {"FONT_deleteEx", {}, std::string("Courier")},
        {"FONT_getFontList", {0, 1, -32767}, std::nullopt},
    };
    ExpectDeviceCalls(expected);
    EXPECT_EQ(RecordFonts().size(), 1u);
    EXPECT_EQ(OpenSessions(printsim::Service::Fonts), 0);
}

TEST_F(FontRequests, EntryPointsSendTheirOperationWithoutAFontNumber)
{
    Connect(1);
    // Backup is the one row without a list call afterwards. The add uses a path with a non-ASCII
    // letter to show that it reaches the server as UTF-8: U+00C4 becomes the bytes C3 84.
    const struct
    {
        const char* what;
        std::function<int32_t()> request;
        std::vector<std::string> operations;
        std::optional<std::string> text;
    } cases[] = {
        {"add", [this] { return m_gateway.AddFont(Server, L"/fonts/Ä.otf", true); },
         {"FONT_downloadEx", "FONT_getFontList"}, std::string("/fonts/\xC3\x84.otf")},
        {"delete", [this] { return m_gateway.DeleteFont(Server, L"Courier", true); },
         {"FONT_deleteEx", "FONT_getFontList"}, std::string("Courier")},
        {"backup", [this] { return m_gateway.BackupFonts(Server, true, L"/backup", true); },
         {"FONT_backup"}, std::string("/backup")},
        {"restore", [this] { return m_gateway.RestoreFonts(Server, true, L"/backup", true); },
         {"FONT_restore", "FONT_getFontList"}, std::string("/backup")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WithServer([](printsim::ServerData& data) { data.deviceServices.calls.clear(); });
        EXPECT_EQ(c.request(), kApOk);
        const auto calls = DeviceCalls();
        std::vector<std::string> operations;
        for (const DeviceServiceCall& call : calls)
            operations.push_back(call.operation);
        EXPECT_EQ(operations, c.operations);
        // The checks below read the first call, so an empty list must end the test here.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].text, c.text);
        // FONT_deleteEx carries no numbers at all. The 1 put in for an empty list lets that row
        // pass the same check.
        EXPECT_EQ(calls[0].numbers.empty() ? 1 : calls[0].numbers.back(), 1); // the option word
    }
}

TEST_F(FontRequests, AFailureEndsTheRequestWithItsCode)
{
    const struct
    {
        const char* what;
        bool connected;
        const char* failing;
        int32_t status;
        int32_t result;
    } cases[] = {
        {"no ticket", false, "", 0, kApDataSourceNotFound},
        {"failing delete", true, "FONT_deleteEx", -15, -15},
        {"failing list", true, "FONT_getFontList", -16, -16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case skips this, so there is neither a ticket nor a record and the request
        // ends before any server call.
        if (c.connected)
            Connect(2);
        m_sim.State().SetSwitch(c.failing, c.status);
        EXPECT_EQ(m_gateway.DeleteFont(Server, L"Courier", true), c.result);
        // Resetting the switch keeps this failure from reaching the next case.
        m_sim.State().SetSwitch(c.failing, std::nullopt);
        m_comm->RemoveTicket(Server);
        SingletonHolderMod<CDataMgr>::GetInstance()->RemoveDataSource(Server);
    }
    // Counted over all cases, as nothing clears the calls here. The failing delete stops before
    // any list is read, and the failing list stops at device 0 and never asks for device 1, which
    // leaves one call.
    EXPECT_EQ(Calls("FONT_getFontList").size(), 1u);
}

// The download transaction under a request name of the test's own.
class FontDownloads : public FontRequests
{
protected:
    void SetUp() override
    {
        // The base has to run first, because the name is bound in its gateway and Connect needs
        // its communication object.
        FontRequests::SetUp();
        Bind(L"DownloadFonts", &CComm_Concord::DownloadFontsTransaction);
        Connect(2);
    }
};

TEST_F(FontDownloads, EachFileIsDownloadedLastFirstWithinOneSession)
{
    ASSERT_EQ(Queue("DownloadFonts",
                    Operations({Operation(stManageFontInfo::ActionAdd, "/fonts/A.otf"),
                                // A font number changes nothing: the download names none.
                                Operation(stManageFontInfo::ActionAdd, "/fonts/B.otf", 7, 3)})),
              kApOk);
    // Both files go through one session. Although two devices are connected there is one download
    // per file, and unlike ManageFonts no list is read afterwards.
    EXPECT_EQ(Calls("FONT_"), (std::vector<std::string>{"FONT_openSession", "FONT_downloadEx",
                                                        "FONT_downloadEx", "FONT_closeSession"}));
    const std::vector<DeviceServiceCall> expected = {
        {"FONT_downloadEx", {1}, std::string("/fonts/B.otf")},
        {"FONT_downloadEx", {1}, std::string("/fonts/A.otf")},
    };
    ExpectDeviceCalls(expected);
    EXPECT_EQ(OpenSessions(printsim::Service::Fonts), 0);
}

TEST_F(FontDownloads, APayloadWithoutFilesOnlyIsRefusedBeforeAnythingIsAsked)
{
    // One unsuitable operation is enough to refuse the whole payload: in the third case the valid
    // add is not carried out either. The unknown action fails with a path given, since Operation()
    // stores that path as a font name.
    const struct
    {
        const char* what;
        std::vector<stManageFontInfo> operations;
    } cases[] = {
        {"no operation", {}},
        {"a delete", {Operation(stManageFontInfo::ActionDelete, "Courier")}},
        {"an add and a delete",
         {Operation(stManageFontInfo::ActionAdd, "/fonts/A.otf"),
          Operation(stManageFontInfo::ActionDelete, "Courier")}},
        {"an add without file", {Operation(stManageFontInfo::ActionAdd, "")}},
        {"an unknown action", {Operation(0, "/fonts/A.otf")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Queue("DownloadFonts", Operations(c.operations)), kApNullParameter);
    }
    // Not even a session was opened, so the payload is checked before the server is contacted.
    EXPECT_TRUE(Calls("FONT_").empty());
    // A generic payload has no font list to look at, and it is refused with the same code.
    EXPECT_EQ(Queue("DownloadFonts", std::make_unique<CDataTransGeneric>()), kApNullParameter)
        << "a payload of another kind";
}

TEST_F(FontDownloads, AFailedDownloadEndsTheRequestWithItsCode)
{
    // The switch makes every download fail. B.otf is tried first, being the last in the payload,
    // and its failure keeps A.otf from being sent, hence the single download call below.
    m_sim.State().SetSwitch("FONT_downloadEx", -15);
    EXPECT_EQ(Queue("DownloadFonts",
                    Operations({Operation(stManageFontInfo::ActionAdd, "/fonts/A.otf"),
                                Operation(stManageFontInfo::ActionAdd, "/fonts/B.otf")})),
              -15);
    EXPECT_EQ(Calls("FONT_"), (std::vector<std::string>{"FONT_openSession", "FONT_downloadEx"}));
}

} // namespace
