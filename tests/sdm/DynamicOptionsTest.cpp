// The dynamic and Tintwell option keywords of a set's devices, slot 24's document of one device
// and slot 18's refresh of the current set, against a simulated server with three devices.
#include "JPConnectedSessionFixture.h"

#include "KeyValueTesting.h"
#include "XmlLint.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace sdmtest;

// A finished looseleaf master as the server lists it. The id also goes into the attributes, and
// slot 18's test finds it again as jobID in the pushed text.
printsim::Job Master(const std::string& id)
{
    printsim::Job job;
    job.id = id;
    job.attributes = {{"is looseleaf master?", "yes", {}, 0},
                      {"ID", id, {}, 0},
                      {"looseleaf master name", "Master " + id, {}, 0}};
    return job;
}

// Every device has the copier's dynamic keyword CTPColorMode; colour keys come for the first
// and the third device only.
printsim::Scenario ThreeDevices()
{
    printsim::Scenario scenario = AdminServer();
    AddDevice(scenario, "Back_2");
    AddDevice(scenario, "Side_3");
    // Runs after both devices are added, so that they get the keyword too.
    for (printsim::Device& device : scenario.devices) {
        device.keyGroups["dynamic"] = {"CTPColorMode"};
        device.attributeKeys["CTPColorMode"] = {{}, {{"Server"}}};
    }
    scenario.AddFeature("PRODUCTION1_PAPER_CATALOG", "yes");
    scenario.jobs = {Master("12")};
    return scenario;
}

// Each test starts with the session's function table filled and the server's colour keys in place.
// The tests call the slots through m_table and the update methods directly on the session.
class DynamicOptions : public JPConnectedSession
{
protected:
    DynamicOptions() : JPConnectedSession(ThreeDevices()) {}

    void SetUp() override
    {
        JPConnectedSession::SetUp();
        Sim([](printsim::ServerData& data) {
            // The server's *KeyA turns up in the device data as KeyA, without the asterisk.
            // KeyEmpty has a value but no options, which is where the refresh and the initial load
            // differ. Back_2 gets no colour keys.
            data.color.keys["Front_1"] = {{"*KeyA", "2", {"a1"}},
                                          {"KeyB", "3", {"b1", "b2"}},
                                          {"KeyEmpty", "e", {}}};
            data.color.keys["Side_3"] = {{"KeyC", "c1", {"c1", "c2"}}};
            // Slot 18's test gives its set the same checksum, so that the refresh finds the paper
            // catalog unchanged.
            data.paperCatalog.checksum = 17;
            return 0;
        });
        ASSERT_EQ(m_session.SDMFillFuncList(&m_table), kSDMOk);
    }

    // A set whose first device holds *KeyA with 1 among its defaults and a keyword of its own.
    std::unique_ptr<CSDMData> LoadedSet() const
    {
        std::unique_ptr<CSDMData> set = NewSet();
        // Other stands before KeyA, so a default that was removed and appended again would show up
        // as a changed order.
        set->m_devices[0].m_serverDefaults = {{L"Other", L"o"}, {L"KeyA", L"1"}};
        set->m_devices[0].m_dynamicKeywords[L"Kept"] = {{L"k", L"K"}};
        return set;
    }

    // Counts the recorded server calls that begin with the prefix: rfind from position 0 can match
    // only at the start of the name.
    std::size_t Calls(const std::string& prefix)
    {
        const std::vector<std::string> calls = m_sim.State().Calls();
        return static_cast<std::size_t>(std::count_if(
            calls.begin(), calls.end(),
            [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
    }

    SDMFuncList m_table{};
};

// Gives the value of the first default with this key, or null if there is none. The pointer goes
// into the device's own vector, so it must not be used after the defaults change.
const CStdStr<wchar_t>* DefaultOf(const SDMDeviceData& device, const wchar_t* key)
{
    for (const KeyValue& pair : device.m_serverDefaults)
        if (pair.key == key)
            return &pair.value;
    return nullptr;
}

TEST_F(DynamicOptions, TintwellRefreshMergesDefaultsInPlaceAndKeepsUnreportedKeywords)
{
    std::unique_ptr<CSDMData> set = LoadedSet();
    ASSERT_EQ(m_session.UpdateTintwellOptions(set.get()), kSDMOk);
    const SDMDeviceData& device = set->m_devices[0];
    ASSERT_GE(device.m_serverDefaults.size(), 3u);
    EXPECT_EQ(device.m_serverDefaults[0], KeyValue(L"Other", L"o"));
    EXPECT_EQ(device.m_serverDefaults[1], KeyValue(L"KeyA", L"2")) << "replaced in its place";
    EXPECT_EQ(device.m_serverDefaults[2], KeyValue(L"KeyB", L"3")) << "appended";
    EXPECT_EQ(device.m_dynamicKeywords.count(L"Kept"), 1u);
    ASSERT_EQ(device.m_dynamicKeywords.count(L"KeyEmpty"), 1u) << "an empty list is stored";
    EXPECT_TRUE(device.m_dynamicKeywords.at(L"KeyEmpty").empty());
    EXPECT_EQ(device.m_dynamicKeywords.at(L"KeyB").size(), 2u);
    // Index 2 is Side_3: the refresh goes on past Back_2, which has no colour keys.
    EXPECT_EQ(set->m_devices[2].m_dynamicKeywords.count(L"KeyC"), 1u);

    EXPECT_EQ(m_session.UpdateTintwellOptions(nullptr), kSDMNullParameter);
    // A set that was never filled is refused with the same code as no set at all.
    CSDMData empty;
    EXPECT_EQ(m_session.UpdateTintwellOptions(&empty), kSDMNullParameter);
    // The server is looked up by the name in the set, so an unknown name there fails even though
    // the session itself is connected.
    set->m_server = L"elsewhere";
    EXPECT_EQ(m_session.UpdateTintwellOptions(set.get()), kApDataSourceNotFound);
}

TEST_F(DynamicOptions, InitialLoadKeepsOnlyReportedKeywordsWithOptions)
{
    std::unique_ptr<CSDMData> set = LoadedSet();
    ASSERT_EQ(m_session.UpdateDynamicOptions(set.get()), kSDMOk);
    const SDMDeviceData& device = set->m_devices[0];
    // Unlike the refresh, the load drops Kept, which the server didn't report, and KeyEmpty, which
    // has no options. The defaults are still merged: Other stays first.
    EXPECT_EQ(device.m_dynamicKeywords.count(L"Kept"), 0u);
    EXPECT_EQ(device.m_dynamicKeywords.count(L"KeyEmpty"), 0u);
    EXPECT_EQ(device.m_dynamicKeywords.at(L"KeyA").size(), 1u);
    EXPECT_EQ(device.m_dynamicKeywords.at(L"CTPColorMode").size(), 3u);
    ASSERT_NE(DefaultOf(device, L"KeyA"), nullptr);
    EXPECT_EQ(*DefaultOf(device, L"KeyA"), L"2");
    EXPECT_EQ(device.m_serverDefaults[0], KeyValue(L"Other", L"o"));

    EXPECT_EQ(m_session.UpdateDynamicOptions(nullptr), kSDMNullParameter);
    // The server's failure code comes back unchanged, and the set keeps the keywords of its
    // earlier load. The switch stays on, so this part comes last.
    m_sim.SetSwitch("ATTR_getAttributeKeysEx", -9);
    std::unique_ptr<CSDMData> failing = LoadedSet();
    EXPECT_EQ(m_session.UpdateDynamicOptions(failing.get()), -9);
    EXPECT_EQ(failing->m_devices[0].m_dynamicKeywords.count(L"Kept"), 1u);
}

TEST_F(DynamicOptions, Slot24HandsOutOneDevicesTintwellKeywords)
{
    wchar_t* text = nullptr;
    // Device indexes count from 0, so 2 is Side_3, the only device with KeyC.
    ASSERT_EQ(m_table.smdFuncPtrUpdateTintwellOptions(&m_session, 2, &text), kSDMOk);
    ASSERT_NE(text, nullptr);
    // Copied first, because the free that follows releases the block the checks would otherwise
    // read.
    const CStdStr<wchar_t> document(text);
    m_table.sdmFuncPtrFree(reinterpret_cast<void**>(&text));
    EXPECT_EQ(document.rfind(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", 0), 0u);
    const std::size_t first = document.find(L"<Device ");
    ASSERT_NE(first, CStdStr<wchar_t>::npos) << StrFmt::String2string(document, false);
    // Searching on from one past the first match finds any second device element.
    EXPECT_EQ(document.find(L"<Device ", first + 1), CStdStr<wchar_t>::npos) << "one device";
    EXPECT_NE(document.find(L"key=\"KeyC\""), CStdStr<wchar_t>::npos) << "the third device's";
    EXPECT_EQ(document.find(L"KeyA"), CStdStr<wchar_t>::npos);
    EXPECT_EQ(document.find(L"<LooseleafMasters"), CStdStr<wchar_t>::npos);
    EXPECT_TRUE(XmlLintAccepts(document));
    CStdStr<wchar_t> current;
    // Slot 24 only hands its result out as text; what it fetched for the device is not stored in
    // the session's set.
    m_session.UpdateXML(current);
    EXPECT_EQ(current.find(L"KeyC"), CStdStr<wchar_t>::npos) << "the current set is unchanged";
}

TEST_F(DynamicOptions, Slot24RefusesWithoutTextOrDeviceAndAsksNothing)
{
    // Taken before the refused calls and compared after them, so calls made during set-up don't
    // count.
    const std::size_t before = Calls("CLDF_");
    wchar_t* text = nullptr;
    EXPECT_EQ(m_table.smdFuncPtrUpdateTintwellOptions(&m_session, 2, nullptr), kSDMNullParameter);
    EXPECT_EQ(m_table.smdFuncPtrUpdateTintwellOptions(nullptr, 2, &text), kSDMNullParameter);
    // With three devices the valid indexes are 0 to 2: one below, the first one past the end, and
    // one far beyond it.
    for (int32_t device : {-1, 3, 1 << 30})
        EXPECT_EQ(m_table.smdFuncPtrUpdateTintwellOptions(&m_session, device, &text),
                  kSDMBadDeviceIndex);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(Calls("CLDF_"), before);
}

// Takes the user pointer given at registration as the vector to append to, which must therefore
// outlive the refreshes. The text is copied, so the record doesn't depend on the caller's buffer.
int32_t RecordPush(void* user, const wchar_t* text)
{
    static_cast<std::vector<std::wstring>*>(user)->emplace_back(text);
    return 0;
}

TEST_F(DynamicOptions, Slot18RefreshesMastersAndTintwellAndCallsBackOnlyOnAChangedText)
{
    std::unique_ptr<CSDMData> current = NewSet();
    // Equal to the server's checksum, so the refresh keeps the set's media. The medium "old" is
    // put in by hand, and finding it in the pushed text shows that nothing replaced it.
    current->m_pcChecksum = 17;
    current->m_media.emplace(L"old", std::make_unique<CPCData>());
    m_session.SetSDMData(std::move(current));
    std::vector<std::wstring> pushed;
    ASSERT_EQ(m_table.sdmFuncPtrRegisterServerDataCallback(&m_session, &RecordPush, &pushed), 0);

    ASSERT_EQ(m_table.sdmFuncPtrUpdateOpenUIData(&m_session), kSDMOk);
    EXPECT_EQ(Calls("PCAT_getMIDs"), 0u) << "an unchanged checksum: no reload";
    ASSERT_EQ(pushed.size(), 1u);
    // One push carries all three parts: the looseleaf master, the Tintwell keywords and the media
    // kept from before.
    EXPECT_NE(pushed[0].find(L"jobID=\"12\""), std::wstring::npos);
    EXPECT_NE(pushed[0].find(L"key=\"KeyB\""), std::wstring::npos);
    EXPECT_NE(pushed[0].find(L"mid=\"old\""), std::wstring::npos);

    ASSERT_EQ(m_table.sdmFuncPtrUpdateOpenUIData(&m_session), kSDMOk);
    EXPECT_EQ(pushed.size(), 1u) << "the same text is not pushed again";

    // A new master is the only change at the server, and it is enough to make the next text differ
    // and be pushed.
    Sim([](printsim::ServerData& data) {
        data.scenario.jobs.push_back(Master("3"));
        return 0;
    });
    ASSERT_EQ(m_table.sdmFuncPtrUpdateOpenUIData(&m_session), kSDMOk);
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_NE(pushed[1].find(L"jobID=\"3\""), std::wstring::npos);
}

TEST_F(DynamicOptions, Slot18ReportsALostConnectionAndRefusesWithoutASet)
{
    // Slot 18 turns the server's -9 into its own code for a lost connection, whereas
    // UpdateDynamicOptions passes such a code on.
    m_sim.SetSwitch("PCAT_getChecksum", -9);
    EXPECT_EQ(m_table.sdmFuncPtrUpdateOpenUIData(&m_session), kSDMConnectFailed);
    EXPECT_EQ(m_table.sdmFuncPtrUpdateOpenUIData(nullptr), kSDMNullParameter);
    // Without a current set there is nothing to refresh, and the session is refused just like a
    // null one.
    m_session.SetSDMData(nullptr);
    EXPECT_EQ(m_table.sdmFuncPtrUpdateOpenUIData(&m_session), kSDMNullParameter);
}

} // namespace
