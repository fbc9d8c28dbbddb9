// How a device's dynamic keywords and server defaults take what the server reports.
#include "SDMDynamicKeywords.h"

#include <gtest/gtest.h>

namespace {

// Pairs each key with its own text, in the order given: Options({L"One"}) holds the single pair
// "One" and "One text".
std::vector<KeyValue> Options(std::initializer_list<const wchar_t*> keys)
{
    std::vector<KeyValue> options;
    for (const wchar_t* key : keys)
        options.emplace_back(key, CStdStr<wchar_t>(key) + L" text");
    return options;
}

// Holds one keyword list the tests report again (*Swatch) and one they don't (*Kept), so a merge
// can be told from a replacement.
SDMDeviceData DeviceWithEarlierLoad()
{
    SDMDeviceData device;
    device.m_serverDefaults = {{L"*Resolution", L"600"}, {L"*KeyA", L"1"}};
    device.m_dynamicKeywords[L"*Kept"] = Options({L"One"});
    device.m_dynamicKeywords[L"*Swatch"] = Options({L"Old"});
    return device;
}

} // namespace

TEST(DynamicKeywords, DefaultsReplaceInPlaceOrAppend)
{
    SDMDeviceData device = DeviceWithEarlierLoad();
    // *KeyA is found at index 1 and only its value changes, from 1 to 2. *KeyB has no entry yet
    // and goes to the end, so two defaults become three.
    MergeDynamicDefaults(device, {{L"*KeyA", L"2"}, {L"*KeyB", L"3"}});
    ASSERT_EQ(device.m_serverDefaults.size(), 3u);
    EXPECT_EQ(device.m_serverDefaults[0].key, L"*Resolution");
    EXPECT_EQ(device.m_serverDefaults[1].key, L"*KeyA");
    EXPECT_EQ(device.m_serverDefaults[1].value, L"2");
    EXPECT_EQ(device.m_serverDefaults[2].key, L"*KeyB");
    EXPECT_EQ(device.m_serverDefaults[2].value, L"3");
}

TEST(DynamicKeywords, TheRefreshKeepsAndStoresEmptyListsWhereTheLoadDropsThem)
{
    const DynamicKeywordOptions reported = {{L"*Empty", {}}, {L"*Swatch", Options({L"New"})}};

    SDMDeviceData refreshed = DeviceWithEarlierLoad();
    MergeTintwellKeywords(refreshed, reported);
    // *Kept and *Swatch were there before and *Empty is new, which makes three. The old *Swatch
    // list is replaced, not extended.
    ASSERT_EQ(refreshed.m_dynamicKeywords.size(), 3u);
    EXPECT_TRUE(refreshed.m_dynamicKeywords.at(L"*Empty").empty());
    EXPECT_EQ(refreshed.m_dynamicKeywords.at(L"*Swatch")[0].key, L"New");
    EXPECT_EQ(refreshed.m_dynamicKeywords.at(L"*Kept")[0].key, L"One");

    SDMDeviceData loaded = DeviceWithEarlierLoad();
    ReplaceDynamicKeywords(loaded, reported);
    // The load starts from nothing: *Kept goes because it wasn't reported, *Empty because it has
    // no options.
    ASSERT_EQ(loaded.m_dynamicKeywords.size(), 1u);
    EXPECT_EQ(loaded.m_dynamicKeywords.at(L"*Swatch")[0].key, L"New");
}
