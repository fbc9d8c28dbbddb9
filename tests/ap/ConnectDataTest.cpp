// What a connect reads of the server and its devices into the data-source record.
#include "ConnectFixture.h"

#include "comm/CDataActionConcordDevInfo.h"
#include "comm/CDataActionConcordFTInfo.h"
#include "comm/ConnectSteps.h"

#include <cstring>

namespace connecttest {

namespace {

// The values are separate bits, so a test joins them with OR: RipInfo | Features |
// InstalledOptions gives 0x304, which Start() puts into the gateway's settings before anything
// connects.
constexpr uint64_t DeviceData = 0x2;
constexpr uint64_t RipInfo = 0x4;
constexpr uint64_t MixedMedia = 0x8;
constexpr uint64_t MediaTypes = 0x10;
constexpr uint64_t Features = 0x100;
constexpr uint64_t InstalledOptions = 0x200;
constexpr uint64_t JobStatus = 0x2000;

// The expectations of the ConnectData tests are tied to this data. The devices differ on purpose,
// so that a value stored under the wrong device shows up, and adding a device or a RIP also
// changes the expected step count.
printsim::Scenario ServerWithData()
{
    printsim::Scenario scenario = Server(3);
    scenario.devices[0].firstMessage = "Ready";
    scenario.devices[0].defaults["support_contact_phone"] = "555-0100";
    // Makes the message read of the middle device fail, so a test can tell whether the device
    // after it still gets its own name, index and text.
    scenario.devices[1].messagesStatus = -16;
    scenario.devices[2].secondMessage = "Toner low";
    scenario.rips = {{"RIP_A", 1, 0, "idle"}, {"RIP_B", 2, 1, "busy"}, {"RIP_C", 0, 0, ""}};
    // The same feature is added twice with different values. The record is expected to hold "yes",
    // so the first value wins and the later "no" must not overwrite it.
    scenario.AddFeature("PRODUCTION1_PAPER_CATALOG", "yes")
        .AddFeature("PRODUCTION1_PAPER_CATALOG", "no")
        .AddFeature("BOOKLET", "1");
    scenario.installedOptions = {{"Finisher", "Installed"}, {"Tray3", "None"}};
    // The two files also create the top-level names "not-scsi0" and "Fonts", which the file
    // transfer test expects as drives.
    scenario.AddFile("/not-scsi0/KRD/bitmaps/oemlogo2.bmp", "BM");
    scenario.AddFile("/Fonts/readme", "x");
    return scenario;
}

class ConnectData : public ConnectTest
{
protected:
    // The base class builds the simulated server from this scenario, so all the data is in place
    // before Start() initializes the gateway.
    ConnectData() : ConnectTest(ServerWithData()) {}
};

TEST_F(ConnectData, DevicesKeepTheirOrderAndAFailedMessageReadLosesNoDevice)
{
    Start(DeviceData);
    const ConnectRun run = Drive();
    ASSERT_EQ(run.result, kApOk);
    const CDataSourceUserInfo record = Record();
    ASSERT_EQ(record.m_vDevices.size(), 3u);
    EXPECT_EQ(record.m_vDevices[0].m_sMessage1, "Ready");
    EXPECT_EQ(record.m_vDevices[0].m_sSupportPhone, "555-0100");
    EXPECT_EQ(record.m_vDevices[1].m_sName, "Printer_2");
    EXPECT_EQ(record.m_vDevices[1].m_sMessage1, "");
    EXPECT_EQ(record.m_vDevices[2].m_sName, "Printer_3");
    // Indexes count from 0, so "Printer_3" has index 2. A device dropped after the failed read
    // would have moved it to 1.
    EXPECT_EQ(record.m_vDevices[2].m_nIndex, 2);
    EXPECT_EQ(record.m_vDevices[2].m_sMessage2, "Toner low");
}

TEST_F(ConnectData, RipsFeaturesAndInstalledOptionsAreReadInServerOrder)
{
    Start(RipInfo | Features | InstalledOptions);
    const ConnectRun run = Drive();
    ASSERT_EQ(run.result, kApOk);
    // The step runs once for each RIP, so it appears three times in the recorded steps, even for
    // RIP_C with its empty last text.
    EXPECT_EQ(std::count(run.steps.begin(), run.steps.end(), kStepGetRipInfo), 3);
    // The sum is 63 + 28 + 4 = 95. It depends on the size of the scenario and on the steps spent
    // per device and per RIP, so a change to either has to be carried over here.
    EXPECT_EQ(run.request->m_nStepCount, 63 + 2 * 14 + 2 * 2); // three devices, three RIPs
    const CDataSourceUserInfo record = Record();
    ASSERT_EQ(record.m_vRips.size(), 3u);
    EXPECT_EQ(record.m_vRips[1].m_sName, "RIP_B");
    EXPECT_EQ(record.m_vRips[1].m_nIndex, 1);
    EXPECT_EQ(record.m_vRips[1].m_nKind, 2);
    EXPECT_EQ(record.m_mapFeatures.at(L"PRODUCTION1_PAPER_CATALOG"), L"yes");
    EXPECT_EQ(record.m_mapFeatures.at(L"BOOKLET"), L"1");
    ASSERT_EQ(record.m_vOptions.size(), 2u);
    EXPECT_EQ(record.m_vOptions[1].m_sName, "Tray3");
    EXPECT_EQ(record.m_vOptions[1].m_sValue, "None");
}

TEST_F(ConnectData, AServerWithoutInstalledOptionsStillConnects)
{
    // Forces the call to return -100, which the connect accepts as "no options" and goes on. The
    // next test forces -5 through the same switch and gets the opposite outcome.
    m_sim.SetSwitch("FEAT_getFeatureOptions", -100);
    Start(InstalledOptions);
    ASSERT_EQ(Drive().result, kApOk);
    EXPECT_TRUE(Record().m_vOptions.empty());
    EXPECT_EQ(State(), kDataSourceConnected);
}

TEST_F(ConnectData, AFailedInstalledOptionsReadRemovesTheSource)
{
    m_sim.SetSwitch("FEAT_getFeatureOptions", -5);
    Start(InstalledOptions);
    EXPECT_EQ(Drive().result, -5);
    // The state is looked up directly because State() drops the return code, and here that code is
    // the proof that the source is gone.
    enumDataSourceConnectionState state{};
    EXPECT_EQ(DataMgr().GetDataSurceConnectionState(Host, state), kApDataSourceNotFound);
}

TEST_F(ConnectData, TheFileTransferRootGivesTheDrivesAndTheLogoIsFetched)
{
    Start(JobStatus);
    ASSERT_EQ(Drive().result, kApOk);
    const CDataSourceUserInfo record = Record();
    // The names are collected and then searched, so the test depends neither on the order of the
    // drives nor on further entries in the root.
    std::vector<std::wstring> names;
    for (const auto& drive : record.m_vDrives)
        names.push_back(drive->m_strName.c_str());
    EXPECT_NE(std::find(names.begin(), names.end(), L"Fonts"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), L"not-scsi0"), names.end());
    EXPECT_FALSE(record.m_strLogoPath.empty());
}

TEST_F(ConnectData, AMissingLogoLeavesTheLogoAsItWas)
{
    // The logo is optional: a read that fails with -5 leaves the path empty and the connect
    // succeeds, whereas -5 from the installed options read ends it.
    m_sim.SetSwitch("FT_read", -5);
    Start(JobStatus);
    ASSERT_EQ(Drive().result, kApOk);
    EXPECT_TRUE(Record().m_strLogoPath.empty());
    EXPECT_EQ(State(), kDataSourceConnected);
}

// Copies the text with its terminator, so "ten" takes 4 bytes. The memory comes from the library's
// allocator, like the list and entries it is put into, and the test itself doesn't free it once
// the list is handed to the request.
char* LibraryText(const char* text)
{
    auto* copy = static_cast<char*>(concord_malloc(static_cast<int64_t>(std::strlen(text) + 1)));
    std::strcpy(copy, text);
    return copy;
}

// Needs no server: the directory list is built by hand and the finalize step is called directly,
// reading the list from the request's action data and writing the drives to its transaction data.
TEST(ConnectDrives, TheFirstMatchingAttributeBitGivesTheKindAndHiddenEntriesAreLeftOut)
{
    struct Entry
    {
        const char* name;
        int32_t attributes;
    };
    // "both" carries 0x88 and must give kind 2, although 0x80 alone gives 5, so 0x08 is tested
    // first. "hidden" carries 0x108 and is dropped despite its 0x08. "plain" carries 0x05, matches
    // none of the kind bits and falls through to 7.
    const Entry entries[] = {{"both", 0x08 | 0x80}, {"hidden", 0x100 | 0x08}, {"ten", 0x10},
                             {"twenty", 0x20},      {"forty", 0x40},          {"eighty", 0x80},
                             {"plain", 0x1 | 0x4}};
    auto* list = static_cast<ConcordDirList*>(concord_calloc(1, sizeof(ConcordDirList)));
    // Set before the entries are allocated, since the count gives the size of that allocation and
    // the bound of the loop that fills it.
    list->entryCount = static_cast<int32_t>(std::size(entries));
    list->entries =
        static_cast<ConcordDirEntry*>(concord_calloc(list->entryCount, sizeof(ConcordDirEntry)));
    for (int32_t i = 0; i < list->entryCount; ++i) {
        list->entries[i].name = LibraryText(entries[i].name);
        list->entries[i].flags = entries[i].attributes;
    }
    CComm_Concord comm;
    CUserRequest request;
    auto info = std::make_unique<CDataActionConcordFTInfo>();
    info->m_pDirList = list;
    // The list is already attached to the action data at this point; after the move `info` is null
    // and the request owns the object.
    request.m_pActionData = std::move(info);
    request.m_pTransData = std::make_unique<CDataTransConnect>();
    EXPECT_EQ(comm.CheckIfMediaServerFinalize(request), kApOk);
    std::vector<std::pair<std::wstring, int32_t>> drives;
    for (const auto& drive : static_cast<CDataTransConnect&>(*request.m_pTransData).m_vDrives)
        drives.emplace_back(drive->m_strName.c_str(), drive->m_nKind);
    // Compares names and kinds in list order, so it also fails if an entry is reordered. Six of
    // the seven entries remain.
    EXPECT_EQ(drives, (std::vector<std::pair<std::wstring, int32_t>>{{L"both", 2},
                                                                     {L"ten", 3},
                                                                     {L"twenty", 4},
                                                                     {L"forty", 6},
                                                                     {L"eighty", 5},
                                                                     {L"plain", 7}}));
}

// Attribute keys of the device's description.
printsim::AttributeKey Version(const char* version)
{
    return {{{"type", "mm"}, {"version", version}}};
}

// Carries no version: for these attributes the presence of the key is what the tests vary.
printsim::AttributeKey Present()
{
    return {{{"type", "flag"}}};
}

// Gives each device a different path through the mixed-media steps: version "9", version "13" with
// the enabling keys, and a third device left without any of these attributes.
printsim::Scenario MixedMediaServer()
{
    printsim::Scenario scenario = Server(3);
    scenario.devices[0].attributeKeys = {{"QnMixedMedia", Version("9")},
                                         {"QnChapterSep", Present()}};
    scenario.devices[1].attributeKeys = {
        {"QnMixedMedia", Version("13")},        {"QnEnableChapter", Present()},
        {"QnEnableSubsetFinishing", Present()}, {"QnEnableMixedMediaInsertion", Present()},
        {"QnEnableMixedMediaTabs", Present()},  {"QnChapterSep", Present()}};
    // Four values of which two should survive. "0x" also carries 0x01, so it would compete for the
    // default if it were not skipped; "Heavy" is the remaining value with 0x01 and becomes the
    // default, although "Plain" comes first.
    scenario.devices[0].attributeKeys["QnTabMedia"] = {
        {},
        {{"0x", 0x01, {}},
         {"descriptor", 0, {"type", "editable", "polymorphic"}},
         {"Plain", 0x02, {}},
         {"Heavy", 0x01, {}}}};
    // Neither value carries 0x01, which covers the case without a marked default; the test then
    // expects the later one, "B".
    scenario.devices[1].attributeKeys["QnTabMedia"] = {{}, {{"A", 0x02, {}}, {"B", 0x02, {}}}};
    return scenario;
}

class ConnectDeviceAttributes : public ConnectTest
{
protected:
    ConnectDeviceAttributes() : ConnectTest(MixedMediaServer()) {}
};

TEST_F(ConnectDeviceAttributes, MixedMediaStepsFollowTheVersionAttribute)
{
    Start(MixedMedia);
    std::vector<int32_t> flags;
    // The flags are copied out just before the finalize step runs, while the request still holds
    // the device action data. The cast is to a reference, so action data of another type throws
    // instead of giving a null pointer.
    const ConnectRun run = Drive(L"admin", L"secret", [&](CUserRequest& request) {
        if (request.m_nStep == kStepSetDeviceDataFinalize)
            flags = dynamic_cast<CDataActionConcordDevInfo&>(*request.m_pActionData)
                        .m_vMixedMediaFlags;
    });
    ASSERT_EQ(run.result, kApOk);
    EXPECT_EQ(flags, (std::vector<int32_t>{0x0F, 0x6E, 0}));
    // Device 1: no version 12/13, only chapter separation; device 2: every attribute;
    // device 3: no mixed-media attribute at all, straight to the support telephone.
    std::vector<int32_t> afterVersion;
    // Writing the bound as i + 1 < size() keeps the read of the next step inside the vector and
    // also holds for an empty one, where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < run.steps.size(); ++i)
        if (run.steps[i] == kStepGetDeviceMixedMediaVersionFinalize)
            afterVersion.push_back(run.steps[i + 1]);
    EXPECT_EQ(afterVersion,
              (std::vector<int32_t>{kStepGetDeviceChapterSeparation, kStepGetDeviceEnableChapter,
                                    kStepGetDeviceSupportPhone}));
}

TEST_F(ConnectDeviceAttributes, TabMediaTypesSkipZeroTextsAndTheDescriptorAndPickTheDefault)
{
    Start(MediaTypes);
    ASSERT_EQ(Drive().result, kApOk);
    const CDataSourceUserInfo record = Record();
    ASSERT_EQ(record.m_vDevices.size(), 3u);
    const CMediaTypeInfo& first = record.m_vDevices[0].m_MediaType;
    ASSERT_EQ(first.GetNumValues(), 2u);
    EXPECT_EQ(first.GetDisplayValue(0), L"Plain");
    EXPECT_EQ(first.GetValue(L"Heavy"), L"Heavy");
    EXPECT_EQ(first.GetDefaultVal(), L"Heavy");
    const CMediaTypeInfo& second = record.m_vDevices[1].m_MediaType;
    EXPECT_EQ(second.GetNumValues(), 2u);
    EXPECT_EQ(second.GetDefaultVal(), L"B");
    // The third device has no "QnTabMedia" key, so its list stays empty and the connect still
    // succeeds.
    EXPECT_EQ(record.m_vDevices[2].m_MediaType.GetNumValues(), 0u);
}

printsim::Scenario InstallableServer()
{
    printsim::Scenario scenario = Server(3);
    // "Missing" is listed as an option but gets no default below, so both ways of reading defaults
    // must cope with it.
    scenario.devices[0].keyGroups["fpinstallableoptions"] = {"Finisher", "Tray3", "Missing"};
    scenario.devices[0].defaults = {{"Finisher", "Booklet"}, {"Tray3", "True"}};
    scenario.devices[1].keyGroups["fpinstallableoptions"] = {"Punch"};
    scenario.devices[1].defaults = {{"Punch", "2Hole"}};
    // The group exists but has no keys, which must still yield an empty map so that the result
    // keeps one map per device.
    scenario.devices[2].keyGroups["fpinstallableoptions"] = {};
    return scenario;
}

class ConnectInstallableOptions : public ConnectTest
{
protected:
    ConnectInstallableOptions() : ConnectTest(InstallableServer()) {}

    std::vector<std::map<std::string, std::string>> Defaults()
    {
        // Record() returns a fresh copy on each call, so it is kept in a local: both iterators
        // must come from the same copy.
        const CDataSourceUserInfo record = Record();
        return std::vector<std::map<std::string, std::string>>(record.m_vInstallableOptions.begin(),
                                                               record.m_vInstallableOptions.end());
    }
};

using OptionMaps = std::vector<std::map<std::string, std::string>>;

TEST_F(ConnectInstallableOptions, AllDefaultsInOneCall)
{
    Start(DeviceData);
    ASSERT_EQ(Drive().result, kApOk);
    EXPECT_EQ(Defaults(), (OptionMaps{{{"Finisher", "Booklet"}, {"Tray3", "True"}, {"Missing", ""}},
                                      {{"Punch", "2Hole"}},
                                      {}}));
}

TEST_F(ConnectInstallableOptions, OneKeyAtATimeSkipsAKeyWithoutDefault)
{
    // With -100 from the combined call, the connect falls back to asking for one key per step, and
    // the result must equal that of the combined call, including the empty text for "Missing".
    m_sim.SetSwitch("ATTR_getMultipleDefaults", -100);
    Start(DeviceData);
    const ConnectRun run = Drive();
    ASSERT_EQ(run.result, kApOk);
    // Three keys of the first device, one of the second and none of the third make 4 steps; the
    // key without a default still costs one.
    EXPECT_EQ(std::count(run.steps.begin(), run.steps.end(),
                         kStepGetDeviceInstallableOptionsDefaultValue),
              4);
    EXPECT_EQ(Defaults(), (OptionMaps{{{"Finisher", "Booklet"}, {"Tray3", "True"}, {"Missing", ""}},
                                      {{"Punch", "2Hole"}},
                                      {}}));
}

TEST_F(ConnectInstallableOptions, AnyOtherFailureOfTheDefaultsFailsTheConnect)
{
    // Unlike -100, this code does not lead to the fallback: it comes back as the result of the
    // connect.
    m_sim.SetSwitch("ATTR_getMultipleDefaults", -5);
    Start(DeviceData);
    EXPECT_EQ(Drive().result, -5);
    EXPECT_EQ(State(), kDataSourceNotConnected);
}

} // namespace

} // namespace connecttest
