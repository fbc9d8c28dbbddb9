/*
 * Checks how a CSDMData set starts, is cleared, sized, searched and assigned. Two helpers build
 * sets in which the cleared and copied members hold something other than their starting value, so
 * a member that an operation misses shows up. The tests pin down that clearing is not a return to
 * the starting state, and that assignment merges into the target instead of replacing it. Each
 * test builds its own sets, so their order does not matter.
 */
#include "CSDMData.h"

#include "KeyValueTesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Puts an entry into each of the four option collections, so that a clear or a copy that skips one
// of them is noticed.
SDMDeviceData DeviceWithOptions(int32_t id, const wchar_t* name)
{
    SDMDeviceData device;
    device.m_deviceID = id;
    device.m_deviceName = name;
    device.m_serverDefaults = {{L"*Duplex", L"None"}, {L"*Resolution", L"600dpi"}};
    device.m_installedOptions = {{L"*OptFinisher", L"Stapler"}};
    device.m_dynamicKeywords[L"*QnTintwellProfile"] = {{L"Gloss", L"Gloss coated"}};
    device.m_outsidePPDOptions[L"*QnOutside"] = {{L"On", L"1"}};
    return device;
}

// Chooses values unlike those of a new set, such as "de" against "en" and 4711 against -1, so a
// copied value cannot be mistaken for a default.
void FillSet(CSDMData& data)
{
    data.m_sessionID = L"session-7";
    data.m_locale = L"de";
    data.m_encoding = L"UTF-8";
    data.m_server = L"deckhost";
    data.m_userName = L"operator";
    data.m_password = L"secret";
    data.m_ppdLocations = {L"/ppd/a.ppd"};
    data.m_pddLocations = {L"/pdd/a.pdd"};
    data.m_controlScope = L"Driver";
    data.m_currentPDLFile = L"/ppd/a.ppd";
    data.m_pcVersion = L"3.1";
    data.m_pcChecksum = 4711;
    auto medium = std::make_unique<CPCData>();
    medium->m_name = L"Plain A4";
    medium->m_columnValues.Add(L"weight", L"80");
    medium->m_ppdKeyValues = {{L"*MediaType", L"Plain"}};
    medium->m_trayGiven = true;
    // The map owns its media through unique pointers, so medium is null after this move and has to
    // be filled before it.
    data.m_media[L"m1"] = std::move(medium);
    data.m_columns = {{L"weight", L"Weight"}};
    data.m_devices = {DeviceWithOptions(10, L"Press 1"), DeviceWithOptions(20, L"Press 2")};
    data.m_masters[L"j1"] = {L"Letterhead", L"1", L"Company letterhead"};
}

} // namespace

TEST(CSDMData, StartsWithTheValuesOfANewSet)
{
    const CSDMData data;
    EXPECT_EQ(data.m_sessionID, L"default");
    EXPECT_EQ(data.m_locale, L"en");
    EXPECT_EQ(data.m_controlScope, L"KRD");
    EXPECT_EQ(data.m_pcChecksum, -1);
    EXPECT_TRUE(data.m_encoding.empty() && data.m_server.empty() && data.m_password.empty());
    EXPECT_TRUE(data.m_ppdLocations.empty() && data.m_pddLocations.empty());
    EXPECT_TRUE(data.m_media.empty() && data.m_columns.empty());
    EXPECT_TRUE(data.m_devices.empty() && data.m_masters.empty());
}

// Clearing differs from constructing anew: the session ID and locale become empty rather than
// "default" and "en", and only the checksum goes back to its starting value of -1.
TEST(CSDMData, ClearKeepsScopeFileVersionDeviceRecordsAndMasters)
{
    CSDMData data;
    FillSet(data);
    data.Clear();
    EXPECT_TRUE(data.m_sessionID.empty());
    EXPECT_TRUE(data.m_locale.empty());
    EXPECT_TRUE(data.m_encoding.empty() && data.m_server.empty());
    EXPECT_TRUE(data.m_userName.empty() && data.m_password.empty());
    EXPECT_TRUE(data.m_ppdLocations.empty() && data.m_pddLocations.empty());
    EXPECT_TRUE(data.m_media.empty() && data.m_columns.empty());
    EXPECT_EQ(data.m_pcChecksum, -1);

    EXPECT_EQ(data.m_controlScope, L"Driver");
    EXPECT_EQ(data.m_currentPDLFile, L"/ppd/a.ppd");
    EXPECT_EQ(data.m_pcVersion, L"3.1");
    EXPECT_EQ(data.m_masters.size(), 1u);
    ASSERT_EQ(data.m_devices.size(), 2u);
    EXPECT_EQ(data.m_devices[1].m_deviceID, 20);
    EXPECT_EQ(data.m_devices[1].m_deviceName, L"Press 2");
    // The device records stay in place with ID and name, but the options held in each are emptied.
    for (const SDMDeviceData& device : data.m_devices) {
        EXPECT_TRUE(device.m_serverDefaults.empty() && device.m_installedOptions.empty());
        EXPECT_TRUE(device.m_dynamicKeywords.empty() && device.m_outsidePPDOptions.empty());
    }
}

// No media are present, so the checksum must be reset even when there is nothing to delete.
TEST(CSDMData, ClearPCDataResetsTheChecksumOfAnEmptyCatalog)
{
    CSDMData data;
    data.m_pcChecksum = 12;
    data.ClearPCData();
    EXPECT_EQ(data.m_pcChecksum, -1);
}

TEST(CSDMData, InitDeviceDataOnlyGrowsTheDeviceList)
{
    CSDMData data;
    data.m_devices.resize(5);
    data.m_devices[4].m_deviceName = L"kept";
    data.m_ppdLocations = {L"a", L"b", L"c", L"d", L"e", L"f"};
    // The device list holds five records, more than the three asked for, so it keeps its size and
    // its contents. The location lists do follow the count and shrink from six entries to three.
    data.InitDeviceData(3);
    EXPECT_EQ(data.m_devices.size(), 5u);
    EXPECT_EQ(data.m_devices[4].m_deviceName, L"kept");
    // Three empty strings are expected, so the old "a", "b" and "c" have to be blanked and not
    // merely the surplus entries cut off.
    EXPECT_EQ(data.m_ppdLocations, std::vector<CStdStr<wchar_t>>(3));
    EXPECT_EQ(data.m_pddLocations, std::vector<CStdStr<wchar_t>>(3));

    // A count of zero empties both location lists and still leaves the five devices alone.
    data.InitDeviceData(0);
    EXPECT_TRUE(data.m_ppdLocations.empty() && data.m_pddLocations.empty());
    EXPECT_EQ(data.m_devices.size(), 5u);

    CSDMData fresh;
    fresh.InitDeviceData(2);
    ASSERT_EQ(fresh.m_devices.size(), 2u);
    // Devices added by the call get their index as ID, here 0 and 1.
    EXPECT_EQ(fresh.m_devices[0].m_deviceID, 0);
    EXPECT_EQ(fresh.m_devices[1].m_deviceID, 1);
}

TEST(CSDMData, GetDeviceDataFindsTheFirstDeviceWithTheId)
{
    CSDMData data;
    EXPECT_EQ(data.GetDeviceData(10), nullptr);
    data.m_devices = {DeviceWithOptions(10, L"first"), DeviceWithOptions(10, L"second")};
    data.m_devices[1].m_serverDefaults.clear();
    // The result is the address of the server defaults inside the device record, not a copy, so a
    // change to the size of m_devices can leave it dangling. Comparing addresses shows that the
    // first of the two records with ID 10 was chosen. An unknown ID gives null.
    EXPECT_EQ(data.GetDeviceData(10), &data.m_devices[0].m_serverDefaults);
    EXPECT_EQ(data.GetDeviceData(99), nullptr);
}

// Lists with repeated keys are thinned out while they are copied. "weight" comes twice in the
// source, so "Weight" stays, "Grammage" is dropped and "size" follows in its old order.
TEST(CSDMData, CopyKeepsTheFirstOfEqualKeys)
{
    CSDMData source;
    FillSet(source);
    source.m_columns = {{L"weight", L"Weight"}, {L"weight", L"Grammage"}, {L"size", L"Size"}};
    source.m_devices[0].m_serverDefaults = {{L"*Duplex", L"None"}, {L"*Duplex", L"Long"}};
    source.m_devices[0].m_installedOptions = {{L"*Opt", L"A"}, {L"*Opt", L"B"}};

    CSDMData copy;
    // The target is declared first so that this line runs the assignment operator; an
    // initialisation would call the copy constructor instead.
    copy = source;
    EXPECT_EQ(copy.m_columns, (std::vector<KeyValue>{{L"weight", L"Weight"}, {L"size", L"Size"}}));
    EXPECT_EQ(copy.m_devices[0].m_serverDefaults, (std::vector<KeyValue>{{L"*Duplex", L"None"}}));
    EXPECT_EQ(copy.m_devices[0].m_installedOptions, (std::vector<KeyValue>{{L"*Opt", L"A"}}));
}

TEST(CSDMData, CopyAppendsDevicesAndKeepsTheTargetsOwnState)
{
    CSDMData source;
    FillSet(source);
    CSDMData target;
    target.m_devices = {DeviceWithOptions(1, L"old 1"), DeviceWithOptions(2, L"old 2")};
    target.m_masters[L"j1"] = {L"Target's", L"9", L"Kept"};
    target.m_currentPDLFile = L"/ppd/target.ppd";

    target = source;
    // Two devices of the target plus two of the source make four, with the target's own at indexes
    // 0 and 1 and the copies at 2 and 3.
    ASSERT_EQ(target.m_devices.size(), 4u);
    EXPECT_EQ(target.m_devices[0].m_deviceName, L"old 1");
    // The target's earlier devices keep their names but lose their server defaults in the
    // assignment.
    EXPECT_TRUE(target.m_devices[0].m_serverDefaults.empty());
    EXPECT_EQ(target.m_devices[2].m_deviceID, 10);
    EXPECT_EQ(target.m_devices[3].m_deviceName, L"Press 2");
    EXPECT_EQ(target.m_devices[3].m_dynamicKeywords, source.m_devices[1].m_dynamicKeywords);
    EXPECT_EQ(target.m_devices[3].m_outsidePPDOptions, source.m_devices[1].m_outsidePPDOptions);
    // Both sets have a master under "j1" and the target's survives. The current PDL file also
    // stays the target's, while the password, scope, checksum and locations below come from the
    // source.
    EXPECT_EQ(target.m_masters.at(L"j1").m_name, L"Target's");
    EXPECT_EQ(target.m_currentPDLFile, L"/ppd/target.ppd");
    EXPECT_EQ(target.m_password, L"secret");
    EXPECT_EQ(target.m_controlScope, L"Driver");
    EXPECT_EQ(target.m_pcChecksum, 4711);
    EXPECT_EQ(target.m_ppdLocations, source.m_ppdLocations);
}

TEST(CSDMData, CopiedMediaAreRecordsOfTheirOwn)
{
    auto source = std::make_unique<CSDMData>();
    FillSet(*source);
    // A null entry in the source must not break the copy; it arrives as a record with an empty
    // name.
    source->m_media[L"m0"] = nullptr;
    CSDMData copy;
    copy = *source;
    EXPECT_NE(copy.m_media.at(L"m1").get(), source->m_media.at(L"m1").get());
    // The source is destroyed before the copy is read, so a medium that was still shared would not
    // be left for the lines below. That is why it lives on the heap.
    source.reset();
    EXPECT_EQ(copy.m_media.at(L"m1")->m_name, L"Plain A4");
    EXPECT_EQ(copy.m_media.at(L"m1")->m_columnValues.Find(L"weight"), L"80");
    ASSERT_NE(copy.m_media.at(L"m0"), nullptr);
    EXPECT_TRUE(copy.m_media.at(L"m0")->m_name.empty());
}
