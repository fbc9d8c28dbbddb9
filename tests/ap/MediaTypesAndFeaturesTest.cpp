// The media-type option of a device over the data manager's string pool, and the server's
// feature values with the mask of the description languages it accepts.
#include "data/CDataSourceUserInfo.h"
#include "data/CMediaTypeInfo.h"
#include "data/CServerFeatures.h"

#include <gtest/gtest.h>

namespace {

using namespace quarn_ap_internal_framework;

// Checks two small data classes without a server. CMediaTypeInfo keeps an ordered list of display
// texts with their values plus a default, and equal texts are stored once in a shared pool.
// CServerFeatures reads a record's feature map and answers whether a feature is on and which
// description languages are accepted, as a bit mask. ThreeTrays and WithFeatures build the
// starting data for the tests.
CMediaTypeInfo ThreeTrays()
{
    CMediaTypeInfo media;
    media.SetName(L"MediaType");
    media.AddValue(L"A", L"1");
    media.AddValue(L"B", L"2");
    media.AddValue(L"C", L"5");
    return media;
}

TEST(MediaType, AddsOnlyCompletePairsAndSharesPooledTexts)
{
    CMediaTypeInfo media = ThreeTrays();
    // A pair with either half empty is dropped, so the count stays at three.
    media.AddValue(L"", L"9");
    media.AddValue(L"D", L"");
    EXPECT_EQ(media.GetNumValues(), 3u);

    CMediaTypeInfo other;
    other.AddValue(L"B", L"2");
    // Compares addresses, not contents: a separate object that adds the same text gets the same
    // pooled string. The copy below shares it too.
    EXPECT_EQ(&other.GetDisplayValue(0), &media.GetDisplayValue(1));
    const CMediaTypeInfo copy = media;
    EXPECT_EQ(&copy.GetDisplayValue(2), &media.GetDisplayValue(2));
    EXPECT_EQ(copy.GetName(), L"MediaType");
}

TEST(MediaType, AnswersPositionsAndDefaults)
{
    CMediaTypeInfo media = ThreeTrays();
    // These two become indexes 3 and 4. The lookup reads a leading number, so " -3pt" gives -3,
    // while "x7" starts with none and gives -1.
    media.AddValue(L"X", L"x7");
    media.AddValue(L"N", L" -3pt");
    EXPECT_EQ(media.GetMediaPositon(2), 5);
    EXPECT_EQ(media.GetMediaPositon(3), -1);  // "x7"
    EXPECT_EQ(media.GetMediaPositon(4), -3);
    EXPECT_EQ(media.GetMediaPositon(5), -1);  // past the end
    // Searches by value rather than index: C has the value 5, and nothing has the value 4.
    EXPECT_EQ(media.GetDisplayValFromMediaPositon(5), L"C");
    EXPECT_EQ(media.GetDisplayValFromMediaPositon(4), L"");
    EXPECT_EQ(media.GetValue(L"B"), L"2");
    EXPECT_EQ(media.GetValue(L"Z"), L"");
    EXPECT_EQ(media.GetDisplayValue(9), L"");
    EXPECT_EQ(media.GetDefaultValuePos(), 0u);  // no default

    // Here 2 selects B, whereas index 2 in GetMediaPositon above means C.
    media.SetDefaultValue(2);
    EXPECT_EQ(media.GetDefaultDisplayValue(), L"B");
    EXPECT_EQ(media.GetDefaultVal(), L"2");
    EXPECT_EQ(media.GetDefaultValuePos(), 2u);
    media.SetDefaultValue(8);  // no such position: nothing changes
    EXPECT_EQ(media.GetDefaultVal(), L"2");

    // Given as text, the default value is stored even if it is not in the list, and only a listed
    // value also changes the display text.
    media.SetDefaultValue(CStdStr<wchar_t>(L"4"));  // not listed: the display stays
    EXPECT_EQ(media.GetDefaultVal(), L"4");
    EXPECT_EQ(media.GetDefaultDisplayValue(), L"B");
    media.SetDefaultValue(CStdStr<wchar_t>(L"x7"));
    EXPECT_EQ(media.GetDefaultDisplayValue(), L"X");
    // Zero does not only mean that no default is set: X is listed, but its value "x7" is not a
    // number.
    EXPECT_EQ(media.GetDefaultValuePos(), 0u);

    // An empty pair clears the default again.
    media.SetDefaultValue(L"", L"");
    EXPECT_EQ(media.GetDefaultDisplayValue(), L"");
    EXPECT_EQ(media.GetDefaultValuePos(), 0u);
}

CDataSourceUserInfo WithFeatures(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>>
                                     features)
{
    CDataSourceUserInfo record;
    for (const auto& [key, value] : features)
        record.m_mapFeatures[key] = value;
    return record;
}

TEST(ServerFeatures, EnabledMeansYesInAnyCaseOrExactlyOne)
{
    // Values are compared whole, without trimming or reading them as numbers, so "yes " and "01"
    // do not count.
    const CDataSourceUserInfo record =
        WithFeatures({{L"a", L"YES"}, {L"b", L"Yes"}, {L"c", L"1"}, {L"d", L"true"},
                      {L"e", L"01"}, {L"f", L"yes "}, {L"g", L""}});
    const CServerFeatures features(record);
    const struct
    {
        const wchar_t* key;
        bool enabled;
    } cases[] = {{L"a", true},  {L"b", true},  {L"c", true},  {L"d", false},
                 {L"e", false}, {L"f", false}, {L"g", false}, {L"absent", false}};
    for (const auto& c : cases)
        EXPECT_EQ(features.IsEnabled(c.key), c.enabled) << std::wstring(c.key).size();
    // A key with an empty value is present though not enabled. Keys, unlike the word yes, are
    // matched in exact case.
    EXPECT_TRUE(features.HasFeatureKey(L"g"));
    EXPECT_FALSE(features.HasFeatureKey(L"A"));
    EXPECT_EQ(features.GetFeatureValue(L"a"), L"YES");
    EXPECT_EQ(features.GetFeatureValue(L"absent"), L"");
}

TEST(ServerFeatures, MaskOfAcceptedLanguages)
{
    // Bit 1 is set in every row, even without features. The key that adds bit 2 is spelled
    // "postcript support", giving 3; with "postscript support" the mask stays 1. The four features
    // in the fifth row add four bits, 0x1640. 7713 is 0x1E21.
    const struct
    {
        std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> features;
        int32_t mask;
    } cases[] = {
        {{{L"VDPImpose", L"2"}, {L"pdf support", L"yes"}}, 7713},
        {{{L"VDPImpose", L"0"}, {L"postcript support", L"1"}}, 3},
        {{{L"VDPImpose", L"0"}, {L"postscript support", L"1"}}, 1},
        {{{L"VDPImpose", L"none"}, {L"vipp support", L"yes"}, {L"tiff support", L"YES"}},
         0x801 | 0x80},
        {{{L"pcl support", L"1"}, {L"ppml support", L"yes"}, {L"vps support", L"yes"},
          {L"vpc support", L"1"}},
         0x1641},
        {{}, 1},
    };
    for (const auto& c : cases) {
        const CDataSourceUserInfo record = WithFeatures(c.features);
        EXPECT_EQ(CServerFeatures(record).GetSupportedPDLTypes(), c.mask) << c.mask;
    }
}

} // namespace
