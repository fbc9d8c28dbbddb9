// The tray-alignment requests against a simulated server: the trays and default page sizes of
// every device, and the five alignment calls.
#include "comm/requests/trays/CDataTrayAlignment.h"
#include "FamilyRequestFixture.h"

namespace {

using namespace servercomm;
using printsim::DeviceServiceCall;
using printsim::TrayEntry;

// Gives the simulated server two devices with known trays and default page sizes, then sends
// requests through the gateway. The read tests compare the record that comes back with this data,
// and the alignment test compares the calls the server logged. Each test picks its own device
// count in Connect, so it can match the server's two, be zero, or be one too many.
class TrayAlignmentRequests : public FamilyRequestTest
{
protected:
    TrayAlignmentRequests() : FamilyRequestTest(2) {}

    void SetUp() override
    {
        FamilyRequestTest::SetUp();
        WithServer([](printsim::ServerData& data) {
            TrayEntry upper{std::string("Tray 1"), std::string("upper"), 1, 2,
                            {"A4", "A3"}, {"plain", "coated"}, {80, 120},
                            {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
            // The missing second text and the empty lists cover the values a tray may lack.
            TrayEntry empty{std::string("Bypass"), std::nullopt, 0, 0, {}, {}, {}, {}};
            // The outer list runs over devices and the inner one over trays, so device 0 has two
            // trays and device 1 has none.
            data.deviceServices.trays = {{upper, empty}, {}};
            data.scenario.devices[0].defaults["PageSize"] = "A4";
            data.scenario.devices[1].defaults["PageSize"] = "";
        });
    }
};

TEST_F(TrayAlignmentRequests, ReadTheTraysAndPageSizeOfEveryDevice)
{
    Connect(2);
    CDataTrayAlignment record;
    ASSERT_EQ(m_gateway.GetDataTrayAlignment(Server, &record, true), kApOk);
    ASSERT_EQ(record.m_vTrays.size(), 2u);
    ASSERT_EQ(record.m_vTrays[0].size(), 2u);
    EXPECT_TRUE(record.m_vTrays[1].empty()); // a device without trays
    // The empty page size of device 1 still takes a place, which keeps the index equal to the
    // device number.
    EXPECT_EQ(record.m_vDefaultPageSizes, (std::vector<std::string>{"A4", ""}));

    const _stTrayInfo& upper = record.m_vTrays[0][0];
    EXPECT_EQ(upper.m_sText1, "Tray 1");
    EXPECT_EQ(upper.m_sText2, "upper");
    EXPECT_EQ(upper.m_vList1, (std::vector<std::string>{"A4", "A3"}));
    EXPECT_EQ(upper.m_vList2, (std::vector<std::string>{"plain", "coated"}));
    EXPECT_EQ(upper.m_vList3, (std::vector<int32_t>{80, 120}));
    EXPECT_EQ(upper.m_nInteger1, 1);
    EXPECT_EQ(upper.m_nInteger2, 2);
    EXPECT_EQ(upper.m_nList1Count, 2);
    // The ten integers arrive rotated: server position i lands at (i + 4) % 10. So 3, first on the
    // server, is found at index 4, and 9, seventh there, at index 0.
    EXPECT_EQ(upper.m_nIntegers, (std::array<int32_t, 10>{9, 10, 11, 12, 3, 4, 5, 6, 7, 8}));

    // A tray whose lists are empty has only its own (none) and a missing text is empty.
    const _stTrayInfo& bypass = record.m_vTrays[0][1];
    EXPECT_TRUE(bypass.m_vList1.empty() && bypass.m_vList2.empty() && bypass.m_vList3.empty());
    EXPECT_EQ(bypass.m_nList1Count, 0);
    EXPECT_EQ(bypass.m_sText2, "");
    // One call per device, including the device that turns out to have no trays.
    EXPECT_EQ(Calls("DEV_getTrayInfo").size(), 2u);
}

TEST_F(TrayAlignmentRequests, ADataSourceWithoutDevicesAsksNothing)
{
    Connect(0);
    CDataTrayAlignment record;
    EXPECT_EQ(m_gateway.GetDataTrayAlignment(Server, &record, true), kApOk);
    EXPECT_TRUE(record.m_vTrays.empty());
    EXPECT_TRUE(record.m_vDefaultPageSizes.empty());
    EXPECT_TRUE(Calls("DEV_getTrayInfo").empty());
    EXPECT_TRUE(Calls("ATTR_getDefault").empty());
}

TEST_F(TrayAlignmentRequests, AFailureKeepsTheDevicesDoneSoFar)
{
    Connect(3); // the server has two: device 2 is refused with -16
    CDataTrayAlignment record;
    EXPECT_EQ(m_gateway.GetDataTrayAlignment(Server, &record, true), -16);
    // Devices 0 and 1 were read in full before device 2 failed, so both lists hold two entries and
    // stay the same length.
    EXPECT_EQ(record.m_vTrays.size(), 2u);
    EXPECT_EQ(record.m_vDefaultPageSizes.size(), 2u);

    SingletonHolderMod<CDataMgr>::GetInstance()->RemoveDataSource(L"server");
    EXPECT_EQ(m_gateway.GetDataTrayAlignment(Server, &record, true), kApDataSourceNotFound);
}

TEST_F(TrayAlignmentRequests, EachAlignmentRequestPassesTheRecordsValuesOn)
{
    Connect(2);
    CDataTrayAlignment record;
    // All the numbers differ, so a swapped or dropped argument shows up in the comparison.
    record.m_nDevice = 1;
    record.m_nPrintValueA = 21;
    record.m_nPrintValueB = 22;
    record.m_nSetValue0 = 23;
    record.m_nPageSize = 24;
    record.m_nAlignmentValues = {31, 32, 33, 34, 35, 36};
    // The device goes first and the page size last. The simplex call takes only the first three
    // alignment values, the duplex call all six, and the print calls take print values A and B
    // instead.
    const struct
    {
        const char* name;
        DeviceServiceCall sent;
    } cases[] = {
        {"SetAlignmentValues",
         {"DEV_setAlignmentValuesWithPageSize", {1, 23, 31, 32, 33, 24}, std::nullopt}},
        {"SetAlignmentValuesDuplex",
         {"DEV_setDuplexAlignmentValuesWithPageSize",
          {1, 23, 31, 32, 33, 34, 35, 36, 24},
          std::nullopt}},
        {"PrintAlignmentPage", {"DEV_printAlignmentPage", {1, 21, 22, 24}, std::nullopt}},
        // The duplex page is asked for exactly as the simplex one.
        {"PrintAlignmentPageDuplex", {"DEV_printAlignmentPage", {1, 21, 22, 24}, std::nullopt}},
        {"PrintAlignmentConfirmPage",
         {"DEV_printAlignmentConfirmationPage", {1, 21, 22, 24}, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows with each call, so it is emptied to let the size check below count this
        // case alone.
        WithServer([](printsim::ServerData& data) { data.deviceServices.calls.clear(); });
        EXPECT_EQ(Run(c.name, &record), kApOk);
        const auto calls = DeviceCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].operation, c.sent.operation);
        EXPECT_EQ(calls[0].numbers, c.sent.numbers);
        EXPECT_EQ(Run(c.name, nullptr), kApNullParameter);
    }
    // Device 5 does not exist on the server, whose refusal comes back unchanged as the request's
    // result.
    record.m_nDevice = 5;
    EXPECT_EQ(Run("PrintAlignmentPage", &record), -16);
}

} // namespace
