// The block calls' guards, a device's option keys with their localized choices and the
// server's defaults against a simulated print server.
#include "BlockCallsFixture.h"
#include "comm/requests/devicekeys/CDataDeviceKeys.h"

#include "cktsetup.h"

#include <algorithm>
#include <functional>

namespace servercomm {
namespace {

using DeviceKeysTest = BlockCallsTest;

// Every member with the connection guard, called on `source`.
std::vector<std::pair<const char*, std::function<int32_t(const CStdStr<wchar_t>&)>>>
ConnectionGuarded(CApplicationProcessor& gateway)
{
    // Static, because the lambdas are called after this function has returned. They use these
    // objects directly, and the objects are shared by the whole table, so a call that did get
    // through would leave its results for the next one.
    static std::vector<CStdStr<wchar_t>> values;
    static std::vector<int> flags;
    static std::vector<KeyValue> pairs;
    static CStdStr<wchar_t> text;
    static long count = 0;
    static int rotation = 0;
    static CDataDeviceKeys keys;
    static CDataDeviceKeysDefaultValues defaults;
    static ConcordServerHandle* handle = nullptr;
    static LooseleafMasters masters;
    static CDataSourceUserInfo record;
    static std::vector<std::vector<stFontInfo>> fonts;
    // The lambdas capture by value, and capturing the reference itself would copy the gateway.
    // With the pointer they call the caller's gateway, which must outlive the table.
    CApplicationProcessor* g = &gateway;
    return {
        {"BlockGetAttributeValuesEx", [=](auto& s) { return g->BlockGetAttributeValuesEx(s, 0, L"k", values, flags); }},
        {"BlockGetAttributeValues", [=](auto& s) { return g->BlockGetAttributeValues(s, 0, L"k", values); }},
        {"BlockGetServerMessages", [=](auto& s) { return g->BlockGetServerMessages(s, 0, text, text); }},
        {"BlockGetDynamicKeysOptions", [=](auto& s) { return g->BlockGetDynamicKeysOptions(s, &keys, &defaults); }},
        {"BlockGetTintwellKeys", [=](auto& s) { return g->BlockGetTintwellKeys(s, &keys, &defaults); }},
        {"BlockGetKeysOptionsDynamic", [=](auto& s) { return g->BlockGetKeysOptionsDynamic(s, &keys, values); }},
        {"BlockRemoveMixedMediaAttributes", [=](auto& s) { return g->BlockRemoveMixedMediaAttributes(s, L"1"); }},
        {"BlockSetJobAttributes", [=](auto& s) { return g->BlockSetJobAttributes(s, L"1", pairs); }},
        {"BlockGetJobAttributes", [=](auto& s) { return g->BlockGetJobAttributes(s, L"1", pairs); }},
        {"BlockUnarchiveJob", [=](auto& s) { return g->BlockUnarchiveJob(s, L"1", text); }},
        {"BlockGetKeysDefaultValues", [=](auto& s) { return g->BlockGetKeysDefaultValues(s, &defaults); }},
        {"BlockGetKeysOptionsOutsidePPD", [=](auto& s) { return g->BlockGetKeysOptionsOutsidePPD(s, &keys, true); }},
        {"BlockDoesPreviewPageThumbnailPNGExist", [=](auto& s) { return g->BlockDoesPreviewPageThumbnailPNGExist(s, L"1", 0); }},
        {"BlockGetJobAttribute", [=](auto& s) { return g->BlockGetJobAttribute(s, L"1", L"k", text); }},
        {"BlockGetPreviewPagesCountEx", [=](auto& s) { return g->BlockGetPreviewPagesCountEx(s, L"1", count); }},
        {"BlockGetPreviewPagesCount", [=](auto& s) { return g->BlockGetPreviewPagesCount(s, L"1", count); }},
        {"BlockGetJobList", [=](auto& s) { return g->BlockGetJobList(s, values); }},
        {"BlockGetLooseleafNames", [=](auto& s) { return g->BlockGetLooseleafNames(s, masters); }},
        {"BlockRegisterForServerEvents", [=](auto& s) { return g->BlockRegisterForServerEvents(s, nullptr, nullptr); }},
        {"BlockStartLooseleafEvent", [=](auto& s) { return g->BlockStartLooseleafEvent(s, nullptr, nullptr); }},
        {"AddConnectionCount", [=](auto& s) { return g->AddConnectionCount(s); }},
        {"GetConcordServerHandle", [=](auto& s) { return g->GetConcordServerHandle(s, &handle); }},
        {"BlockGetPreviewPageThumbnailPNG", [=](auto& s) { CStdStr<wchar_t> path; return g->BlockGetPreviewPageThumbnailPNG(s, L"1", 0, path, rotation); }},
        {"GetDataSourceInfo", [=](auto& s) { return g->GetDataSourceInfo(s, record); }},
        {"GetFonts", [=](auto& s) { return g->GetFonts(s, fonts); }},
        {"RemoveDataSource", [=](auto& s) { return g->RemoveDataSource(s); }},
    };
}

TEST_F(DeviceKeysTest, ConnectionGuardRefusesEveryStateButConnectedAndUnknownNames)
{
    // The same instance the gateway asks for the connection state, so setting a state here is
    // enough to trip the guard.
    CDataMgr& manager = *SingletonHolderMod<CDataMgr>::GetInstance();
    // The simulator logs the calls it receives. An unchanged number at the end proves that the
    // refused calls were stopped before they reached the server.
    const std::size_t callsBefore = m_sim.State().Calls().size();
    for (enumDataSourceConnectionState state : {kDataSourceConnecting, kDataSourceDisconnected}) {
        manager.SetDataSurceConnectionState(Server, state);
        for (const auto& [name, call] : ConnectionGuarded(m_gateway)) {
            // The expectations below are shared by the whole table, so the trace is what names the
            // failing member.
            SCOPED_TRACE(std::string(name) + " in state " + std::to_string(state));
            // A known server in the wrong state gets the same answer as an unknown name; callers
            // cannot tell the two apart by the code.
            EXPECT_EQ(call(Server), kApDataSourceNotFound);
            EXPECT_EQ(call(L""), kApDataSourceNotFound);
            EXPECT_EQ(call(L"unknown"), kApDataSourceNotFound);
        }
        EXPECT_FALSE(m_gateway.IsConnected(Server));
    }
    EXPECT_EQ(m_sim.State().Calls().size(), callsBefore);
    enumDataSourceConnectionState state = kDataSourceNotConnected;
    // RemoveDataSource is in the table too. Had its guard let the call through, the record would
    // be missing here.
    EXPECT_EQ(manager.GetDataSurceConnectionState(Server, state), kApOk) << "record removed";
}

// These members need at most a known record, not a connection, so they must work on a disconnected
// server.
TEST_F(DeviceKeysTest, UnguardedAccessorsAnswerWhateverTheConnection)
{
    CDataMgr& manager = *SingletonHolderMod<CDataMgr>::GetInstance();
    manager.SetDataSurceConnectionState(Server, kDataSourceDisconnected);
    CStdStr<wchar_t> text;
    // Even an unknown server is no error here: the word comes back untranslated.
    EXPECT_EQ(m_gateway.GetDisplayString(L"unknown", L"context", L"Word", text), 0);
    EXPECT_EQ(text, L"Word");
    EXPECT_EQ(m_gateway.GetDataSurceDisplayName(Server, text), 0);
    // The display name is read from the record, so the name must be known although the state does
    // not matter.
    EXPECT_EQ(m_gateway.GetDataSurceDisplayName(L"unknown", text), kApDataSourceNotFound);
    std::vector<CDataSourceUserInfo> records;
    EXPECT_EQ(m_gateway.GetDataSourcesInfo(records), 0);
    // Looks for the one record by id and state, because the list may hold others as well.
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const CDataSourceUserInfo& r) {
        return r.m_strID == Server && r.m_eState == kDataSourceDisconnected;
    }));

    // Despite its name it also acts on a disconnected server: the state goes to not connected, and
    // the record stays.
    EXPECT_EQ(m_gateway.RemoveConnectingState(Server), 0);
    // Starts with a value that is not expected, so a lookup that wrote nothing would be noticed.
    enumDataSourceConnectionState state = kDataSourceConnected;
    ASSERT_EQ(manager.GetDataSurceConnectionState(Server, state), kApOk);
    EXPECT_EQ(state, kDataSourceNotConnected);
    EXPECT_EQ(m_gateway.RemoveConnectingState(L"unknown"), kApDataSourceNotFound);

    // RemoveDataSource does have the connection guard, so the server must count as connected again
    // before it can be removed.
    manager.SetDataSurceConnectionState(Server, kDataSourceConnected);
    EXPECT_EQ(m_gateway.RemoveDataSource(Server), 0);
    EXPECT_EQ(manager.GetDataSurceConnectionState(Server, state), kApDataSourceNotFound);
}

TEST(BlockCallGuards, InitialisationGuardAnswersBeforeInitialize)
{
    // A gateway of its own, on which Initialize is not called. The three members below are not in
    // the connection-guard table; they answer with a code of their own.
    CApplicationProcessor gateway;
    long level = 0;
    int count = 0;
    std::map<std::string, std::string> options;
    EXPECT_EQ(gateway.BlockGetDeviceMMSupportLevel(Server, 0, level), kApNotInitialized);
    EXPECT_EQ(gateway.BlockUpdateDefaultOptions(Server, 0, options), kApNotInitialized);
    EXPECT_EQ(gateway.BlockGetDeviceCount(Server, count), kApNotInitialized);
}

TEST_F(DeviceKeysTest, OutsidePpdKeysShowUntranslatedValuesBetweenPlusSigns)
{
    // The group names two keys with three choices in total, and only \"On\" gets a translated
    // text.
    WithServer([](printsim::ServerData& data) {
        auto& device = data.scenario.devices[0];
        device.keyGroups["extra"] = {"QnStaple", "QnPunch"};
        device.attributeKeys["QnStaple"] = {{}, {{"On"}, {"Off"}}};
        device.attributeKeys["QnPunch"] = {{}, {{"2Hole"}}};
        device.strings["en"]["QnStaple"]["On"] = "Staple on";
    });
    CDataDeviceKeys keys;
    keys.m_strGroup = "extra";
    // The first key is also in the group and the second is not, which separates replaced choices
    // from kept ones.
    keys.m_mapKeys[L"QnPunch"] = {{L"old", L"Old"}};
    keys.m_mapKeys[L"QnListedOnly"] = {{L"kept", L"Kept"}};

    // Copied before the first read, so that both reads start from the same record.
    CDataDeviceKeys restricted = keys;
    // With true, only keys already in the map are filled: QnPunch is read, and QnStaple is skipped
    // although the group has it.
    ASSERT_EQ(m_gateway.BlockGetKeysOptionsOutsidePPD(Server, &restricted, true), 0);
    // Asked with count, since operator[] would itself insert the missing key.
    EXPECT_EQ(restricted.m_mapKeys.count(L"QnStaple"), 0u);
    // One choice, not two: the list read from the server replaces the old one.
    ASSERT_EQ(restricted.m_mapKeys[L"QnPunch"].size(), 1u);
    // No text exists for 2Hole, so the raw value is shown between plus signs to make the gap
    // visible.
    EXPECT_EQ(restricted.m_mapKeys[L"QnPunch"][0].value, L"+++2Hole+++");
    // A listed key that the group does not contain keeps its choices.
    EXPECT_EQ(restricted.m_mapKeys[L"QnListedOnly"][0].key, L"kept");

    // With false, the keys of the group are added even if the record did not list them.
    ASSERT_EQ(m_gateway.BlockGetKeysOptionsOutsidePPD(Server, &keys, false), 0);
    const std::vector<KeyValue>& staple = keys.m_mapKeys[L"QnStaple"];
    ASSERT_EQ(staple.size(), 2u);
    EXPECT_EQ(staple[0].key, L"On");
    // The key stays the server's value, to be sent back, while the value is the text to show;
    // choices keep the server's order.
    EXPECT_EQ(staple[0].value, L"Staple on");
    EXPECT_EQ(staple[1].value, L"+++Off+++");
}

TEST_F(DeviceKeysTest, OutsidePpdReadWithoutLocalizationSessionLeavesTheRecord)
{
    WithServer([](printsim::ServerData& data) {
        data.scenario.devices[0].keyGroups["extra"] = {"QnStaple"};
    });
    CDataDeviceKeys keys;
    keys.m_strGroup = "extra";
    keys.m_nDevice = 1; // no localization session of that index
    // Called below the gateway, where the missing session shows as -16.
    ASSERT_EQ(m_comm->BlockGetKeysOptionsOutsidePPD(Server, &keys, false), -16);
    keys.m_nDevice = 0;
    // Now device 0 has no session either. The call through the gateway answers 0 and the map stays
    // empty, so 0 alone does not prove that keys were read.
    m_comm->GetSrvTicket(Server)->m_vLOCLSessions.clear();
    ASSERT_EQ(m_gateway.BlockGetKeysOptionsOutsidePPD(Server, &keys, false), 0);
    EXPECT_TRUE(keys.m_mapKeys.empty());
}

TEST_F(DeviceKeysTest, OutsidePpdRequestStoresPlainValuesOfListedKeys)
{
    WithServer([](printsim::ServerData& data) {
        auto& device = data.scenario.devices[0];
        device.keyGroups["extra"] = {"QnStaple", "QnPunch"};
        device.attributeKeys["QnStaple"] = {{}, {{"On"}}};
    });
    CDataDeviceKeys keys;
    keys.m_strGroup = "extra";
    // The bare operator[] inserts the key with no choices, which is what makes it a listed key for
    // the request.
    keys.m_mapKeys[L"QnStaple"];
    // Runs the request by its name instead of the block call, and so shows its result without the
    // block call's translation step.
    ASSERT_EQ(Run("GetKeysOptionsOutsidePPD", &keys), 0);
    // QnPunch is in the group but was not listed, so the request does not add it.
    ASSERT_EQ(keys.m_mapKeys.size(), 1u);
    ASSERT_EQ(keys.m_mapKeys[L"QnStaple"].size(), 1u);
    EXPECT_EQ(keys.m_mapKeys[L"QnStaple"][0].key, L"On");
    // The choice is stored in the key alone; the plus signs of the block call are not applied at
    // this level.
    EXPECT_EQ(keys.m_mapKeys[L"QnStaple"][0].value, L"");
    keys.m_strGroup = "missing";
    // Here an unknown group is an error, -18.
    EXPECT_EQ(Run("GetKeysOptionsOutsidePPD", &keys), -18);
}

// The defaults are first read jointly. If that fails with -100, they are read key by key; another
// failure such as -15 ends the reading, and Copies stays \"old\".
TEST_F(DeviceKeysTest, DefaultsFallBackKeyByKeyOnlyWhenTheJointReadIsMissing)
{
    WithServer([](printsim::ServerData& data) {
        data.scenario.devices[0].defaults = {{"Copies", "1"}, {"Duplex", "None"}};
    });
    struct Case
    {
        // The result forced on the joint read; without a value none is set, and the trace below
        // shows 0 for it.
        std::optional<int32_t> jointRead;
        const wchar_t* copies;
    };
    const Case cases[] = {{std::nullopt, L"1"}, {-100, L"1"}, {-15, L"old"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jointRead.value_or(0));
        m_sim.SetSwitch("ATTR_getAvailableDefaults", c.jointRead);
        CDataDeviceKeysDefaultValues defaults;
        // One key the server knows, one it does not, and one whose value is worked out apart from
        // the defaults.
        defaults.m_mapDefaults = {{L"Copies", L"old"}, {L"Missing", L"kept"},
                                  {L"QnControlBar", L"x"}};
        // The answer is 0 even when the joint read failed with -15, so a caller cannot see from it
        // that old values were kept.
        ASSERT_EQ(m_gateway.BlockGetKeysDefaultValues(Server, &defaults), 0);
        EXPECT_EQ(defaults.m_mapDefaults[L"Copies"], c.copies);
        EXPECT_EQ(defaults.m_mapDefaults[L"Missing"], L"kept");
        // The two switches are set in all three cases, so they do not depend on the joint read.
        // QnTrapping was not in the map and is added.
        EXPECT_EQ(defaults.m_mapDefaults[L"QnControlBar"], L"True");
        EXPECT_EQ(defaults.m_mapDefaults[L"QnTrapping"], L"False");
    }
}

TEST_F(DeviceKeysTest, OnlyAnExactYesSwitchesControlBarOn)
{
    // A session of the test's own, used to change the feature on the server before the gateway's
    // side reads it.
    ConcordSessionHandle kt{};
    ASSERT_EQ(KT_openSession(m_comm->GetSrvHandle(Server), &kt, nullptr), 0);
    // Another case or a trailing blank is enough to miss: none of these answers counts as yes.
    for (const char* answer : {"Yes", "YES ", "yes"}) {
        SCOPED_TRACE(answer);
        ASSERT_EQ(KT_setFeatureClass(&kt, "CONTROLBAR", "ENABLED", answer, nullptr), 0);
        // A new record for each answer, so a value from the previous round cannot pass the check.
        CDataDeviceKeysDefaultValues defaults;
        EXPECT_EQ(m_comm->GetSetControlBarAndTrapping(Server, &defaults), 0);
        EXPECT_EQ(defaults.m_mapDefaults[L"QnControlBar"], L"False");
    }
    KT_closeSession(&kt, nullptr);
}

TEST_F(DeviceKeysTest, DefaultsRequestReadsKeyByKeyAndFailsOnTheLastKeyAlone)
{
    WithServer([](printsim::ServerData& data) {
        data.scenario.devices[0].defaults = {{"Copies", "3"}};
    });
    CDataDeviceKeysDefaultValues empty;
    // With no keys to read there is nothing to fail, and the result is 0.
    EXPECT_EQ(Run("GetKeysDefaultValues", &empty), 0);
    CDataDeviceKeysDefaultValues defaults;
    // Absent is not on the server, but Copies is read after it and succeeds. The result is that of
    // the last key, hence 0.
    defaults.m_mapDefaults = {{L"Absent", L"a"}, {L"Copies", L""}};
    EXPECT_EQ(Run("GetKeysDefaultValues", &defaults), 0);
    EXPECT_EQ(defaults.m_mapDefaults[L"Copies"], L"3");
    defaults.m_mapDefaults[L"Zlast"] = L"z";
    // Zlast sorts behind Copies, so now the failing key is the last one and its -18 becomes the
    // result.
    EXPECT_EQ(Run("GetKeysDefaultValues", &defaults), -18);
    // A key that could not be read keeps the value it had.
    EXPECT_EQ(defaults.m_mapDefaults[L"Zlast"], L"z");
}

TEST_F(DeviceKeysTest, UpdatingDefaultsStopsAtATimeOutOrLostConnection)
{
    WithServer([](printsim::ServerData& data) {
        data.scenario.devices[0].defaults = {{"A", "1"}, {"B", "2"}};
    });
    std::map<std::string, std::string> empty;
    EXPECT_EQ(m_gateway.BlockUpdateDefaultOptions(Server, 0, empty), 0);
    // The map is read in key order: A, Absent, B. The missing key in the middle keeps \"x\" and
    // does not stop the read, since B is still filled.
    std::map<std::string, std::string> options{{"A", ""}, {"Absent", "x"}, {"B", ""}};
    EXPECT_EQ(m_gateway.BlockUpdateDefaultOptions(Server, 0, options), 0);
    EXPECT_EQ(options["A"], "1");
    EXPECT_EQ(options["Absent"], "x");
    EXPECT_EQ(options["B"], "2");
    // Unlike a missing key, these two failures end the loop and are handed to the caller.
    for (int32_t failure : {-102, -9}) {
        SCOPED_TRACE(failure);
        m_sim.SetSwitch("ATTR_getDefault", failure);
        std::map<std::string, std::string> stopped{{"A", ""}, {"B", ""}};
        // The simulator's log also holds the calls made above, so only the difference counts.
        const std::size_t before = Calls("ATTR_getDefault").size();
        EXPECT_EQ(m_gateway.BlockUpdateDefaultOptions(Server, 0, stopped), failure);
        // Exactly one more call: A failed, and B was not asked for.
        EXPECT_EQ(Calls("ATTR_getDefault").size(), before + 1);
    }
}

TEST_F(DeviceKeysTest, AttributeValuesComeWithTheirFlags)
{
    WithServer([](printsim::ServerData& data) {
        // Keyed by the device index and the attribute name; each value comes with its flag.
        data.jobRequests.attributeValues[{0, "Media"}] = {{"Plain", 1}, {"Glossy", 0}};
    });
    // Both lists start with an entry of their own, to show what the call does with earlier
    // contents.
    std::vector<CStdStr<wchar_t>> values{L"old"};
    std::vector<int> flags{9};
    ASSERT_EQ(m_gateway.BlockGetAttributeValuesEx(Server, 0, L"Media", values, flags), 0);
    EXPECT_EQ(values, (std::vector<CStdStr<wchar_t>>{L"Plain", L"Glossy"}));
    // The values are replaced but the flags are appended: 9 stays in front, and Plain, value 0,
    // has its flag at index 1. Only a flag list that starts empty lines up with the values.
    EXPECT_EQ(flags, (std::vector<int>{9, 1, 0}));
}

} // namespace
} // namespace servercomm
