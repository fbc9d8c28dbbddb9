// The data-source record: copies, the update after a connect, server, RIP, device and
// job-summary events, fonts; the connect and font payloads and the discovered-server record.
#include "data/CDataSourceUserInfo.h"
#include "comm/requests/fonts/CDataTransFonts.h"
#include "DataModelRecords.h"

#include "ScopedLocale.h"
#include "gateway/ApResultCodes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace quarn_ap_internal_framework;

// Everything a copy or an update may change, as text.
std::string Describe(const CDataSourceUserInfo& record)
{
    // Tests compare this text before and after a call, so one string comparison covers many fields
    // and a failure prints both states. The display name, the credentials and the job summary are
    // not in it and need checks of their own.
    std::ostringstream text;
    text << "state " << record.GetState() << " name " << record.m_ServerInfo.GetName()
         << " words";
    for (uint32_t word : record.m_ServerInfo.m_nWords)
        text << ' ' << word;
    text << " rips";
    for (const stRipInfo& rip : record.m_vRips)
        text << ' ' << rip.m_sName << '/' << rip.m_nKind << '/' << rip.m_sStatus;
    text << " devices";
    // Fonts enter by count alone; a renamed font would leave the text unchanged.
    for (const stDevInfo& device : record.m_vDevices)
        text << ' ' << device.m_sName << '/' << device.m_vFonts.size();
    text << " features " << record.m_mapFeatures.size() << " options " << record.m_vOptions.size()
         << " installable " << record.m_vInstallableOptions.size() << " drives";
    // Reads through the owned pointer, so two records with separate copies of a drive still give
    // the same text.
    for (const auto& drive : record.m_vDrives)
        text << ' ' << drive->m_nKind;
    text << " outputs " << record.m_vOutputCounters.size();
    return text.str();
}

// Starting point for the event tests: RIP-A of kind 1, the devices Engine-1 and Engine-2, and no
// job summary. The payload dies on return, so the record may keep nothing that points into it.
CDataSourceUserInfo ConnectedRecord()
{
    CDataTransConnect payload;
    FillConnectPayload(payload);
    CDataSourceUserInfo record;
    // The payload filled above carries no id, so it is set by hand; the event updates answer with
    // it.
    record.m_strID = L"srv";
    // EXPECT and not ASSERT, since a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_EQ(record.UpdateInfoAfterConnect(&payload), kApOk);
    return record;
}

// Assignment replaces the connect data with deep copies, while the discovery entry and the output
// counters stay those of the target.
TEST(DataSourceRecord, AssignmentKeepsTheTargetsDiscoveryAndOutputTexts)
{
    CDataSourceUserInfo source = ConnectedRecord();
    source.m_pJobSummary = std::make_unique<CDataJobSummary>();
    TestSummary summary(1);
    source.m_pJobSummary->SetData(&summary.event);
    source.m_vOutputCounters = {{"12 pages"}};

    CDataSourceUserInfo target;
    // Marks the two members that must survive, with values the source does not have.
    target.m_Discovered.m_sID = "found";
    target.m_vOutputCounters = {{"mine"}};
    target = source;
    // The second assignment shows that lists are replaced: if they were appended to, the sizes
    // checked below would be 2.
    target = source;

    EXPECT_EQ(target.m_vInstallableOptions.size(), 1u);
    EXPECT_EQ(target.m_vDrives.size(), 1u);
    EXPECT_EQ(target.m_vRips.size(), 1u);
    // Different addresses prove that the drive was cloned; the same holds for the job summary
    // below.
    EXPECT_NE(target.m_vDrives[0].get(), source.m_vDrives[0].get());
    EXPECT_EQ(target.m_Discovered.m_sID, "found");
    ASSERT_EQ(target.m_vOutputCounters.size(), 1u);
    EXPECT_EQ(target.m_vOutputCounters[0].m_sText, "mine");
    ASSERT_TRUE(target.m_pJobSummary);
    EXPECT_NE(target.m_pJobSummary.get(), source.m_pJobSummary.get());
    EXPECT_EQ(target.m_pJobSummary->m_vRipping.size(), 1u);

    // A source without summary leaves the target's; a record assigned to itself stays.
    CDataSourceUserInfo withoutSummary;
    // The target got its summary from `source`; the one spooling job must still be there after a
    // source without a summary is assigned.
    target = withoutSummary;
    ASSERT_TRUE(target.m_pJobSummary);
    EXPECT_EQ(target.m_pJobSummary->m_vSpooling.size(), 1u);
    const std::string before = Describe(source);
    CDataSourceUserInfo& alias = source;
    // Both sides are the same object here. An assignment that emptied its lists before copying
    // them would lose the drive and the RIP.
    source = alias;
    EXPECT_EQ(Describe(source), before);
    EXPECT_EQ(source.m_vDrives.size(), 1u);
}

TEST(DataSourceRecord, UpdateAfterConnectIsIdempotentAndRefusesNoPayload)
{
    CDataTransConnect payload;
    FillConnectPayload(payload);
    CDataSourceUserInfo once;
    CDataSourceUserInfo twice;
    // One payload serves three updates, so an update has to copy from it. Had the first one moved
    // the drive out, `twice` would have none and the descriptions would differ.
    ASSERT_EQ(once.UpdateInfoAfterConnect(&payload), kApOk);
    ASSERT_EQ(twice.UpdateInfoAfterConnect(&payload), kApOk);
    ASSERT_EQ(twice.UpdateInfoAfterConnect(&payload), kApOk);
    EXPECT_EQ(Describe(twice), Describe(once));
    // The display name is taken from the server's name text and widened.
    EXPECT_EQ(once.m_strDisplayName, L"Calder");
    EXPECT_EQ(once.m_vOutputCounters.size(), 2u);

    const std::string before = Describe(once);
    // A null payload is refused with its own code before anything in the record is touched.
    EXPECT_EQ(once.UpdateInfoAfterConnect(nullptr), kApNullParameter);
    EXPECT_EQ(Describe(once), before);
}

TEST(DataSourceRecord, OwnsDrivesReleasedWithThePayload)
{
    CDataSourceUserInfo record;
    {
        // The inner scope destroys the payload before the checks, so a drive that was merely
        // referenced would be gone by then.
        CDataTransConnect payload;
        FillConnectPayload(payload);
        ASSERT_EQ(record.UpdateInfoAfterConnect(&payload), kApOk);
    }
    ASSERT_EQ(record.m_vDrives.size(), 1u);
    EXPECT_EQ(record.m_vDrives[0]->m_strName, L"C:");
    EXPECT_EQ(record.m_vDrives[0]->m_nKind, 3);
}

TEST(DataSourceRecord, TakesCredentialsAsUtf8WhateverTheLocale)
{
    // In the C locale a conversion that depends on the locale cannot represent these letters, so
    // the expected bytes only come out if the conversion ignores it.
    const ScopedLocale ascii(LC_CTYPE, "C");
    CDataTransConnect payload;
    FillConnectPayload(payload, L"J\u00fcrgen \u5370", L"p\u00e4ss");
    // U+00FC becomes the two bytes C3 BC, and U+5370 the three bytes E5 8D B0.
    EXPECT_STREQ(payload.GetUser(), "J\xC3\xBCrgen \xE5\x8D\xB0");
    EXPECT_STREQ(payload.GetPswd(), "p\xC3\xA4ss");
    // A second call replaces the credentials instead of adding to them.
    payload.SetUserPswd(L"second", L"");
    EXPECT_STREQ(payload.GetUser(), "second");
    EXPECT_STREQ(payload.GetPswd(), "");
    payload.SetUserPswd(L"J\u00fcrgen \u5370", L"p\u00e4ss");

    CDataSourceUserInfo record;
    ASSERT_EQ(record.UpdateInfoAfterConnect(&payload), kApOk);
    // The record turns the payload's UTF-8 back into wide text, so the round trip must restore the
    // original letters.
    EXPECT_EQ(record.GetUser(), L"J\u00fcrgen \u5370");
    EXPECT_EQ(record.GetPassword(), L"p\u00e4ss");
}

TEST(DataSourceRecord, ServerEventsReplaceTheInformationAndSplitWideNumbersLowWordFirst)
{
    CDataSourceUserInfo record = ConnectedRecord();
    // Fields not set below stay null or zero, and they overwrite as well: the minor numbers of the
    // old words do not survive.
    ConcordServerInfo info{};
    info.name = const_cast<char*>("Calder II");
    info.version = const_cast<char*>("3.0");
    info.majorVersion = 3;
    info.deviceCount = 4;
    // Splits into low word 2 and high word 1, stored as words 4 and 5.
    info.capabilities = 0x100000002;
    // As a signed 64-bit number -1 has all bits set, so words 6 and 7 both become 0xFFFFFFFF.
    info.uptimeSeconds = -1;
    ConcordServerEvent event{};
    event.code = 0;
    event.info = &info;

    EXPECT_EQ(record.UpdateServerInfo(&event), L"srv");
    EXPECT_EQ(record.m_strDisplayName, L"Calder II");
    EXPECT_EQ(record.m_ServerInfo.m_sTexts[1], "3.0");
    EXPECT_EQ(record.m_ServerInfo.m_sTexts[2], "");
    const std::array<uint32_t, 8> words = {3, 0, 0, 4, 2, 1, 0xFFFFFFFF, 0xFFFFFFFF};
    EXPECT_EQ(record.m_ServerInfo.m_nWords, words);
    // Joining goes the other way from the index of the low word: 1 * 2^32 + 2.
    EXPECT_EQ(record.m_ServerInfo.JoinWords(stServerInfo::CapabilitiesWord), 0x100000002u);

    // Without the record its code needs, or with another code, nothing changes.
    const std::string before = Describe(record);
    // Code 0 lacks its server information, 1 and 3 lack their RIP, and 7 is not handled. The id is
    // answered in each case, so it does not tell whether anything changed.
    for (int32_t code : {0, 1, 3, 7}) {
        ConcordServerEvent bare{};
        bare.code = code;
        EXPECT_EQ(record.UpdateServerInfo(&bare), L"srv");
    }
    EXPECT_EQ(Describe(record), before);
}

// Code 3 adds a RIP or updates the one of the same name; codes 1 and 2 remove it.
TEST(DataSourceRecord, RipEventsAddUpdateAndRemoveByName)
{
    CDataSourceUserInfo record = ConnectedRecord();
    struct Step
    {
        int32_t code;
        const char* name;
        int32_t kind;
        // The whole list expected after the step, with a blank before each entry.
        const char* rips;
    };
    // The steps build on each other: each starts from the list the previous one left, so their
    // order matters.
    const Step steps[] = {
        {3, "RIP-B", 2, " RIP-A/1/idle RIP-B/2/s"},   // added
        {3, "RIP-B", 7, " RIP-A/1/idle RIP-B/2/s"},   // a kind outside 0-2 is not taken
        {3, "RIP-A", 0, " RIP-A/0/s RIP-B/2/s"},      // updated in place
        {1, "RIP-B", 0, " RIP-A/0/s"},                // removed
        {1, "RIP-C", 0, " RIP-A/0/s"},                // unknown: nothing
        {2, "RIP-A", 0, ""},                          // removed
        {3, nullptr, 0, ""},                          // no name: ignored
    };
    for (const Step& step : steps) {
        // The status is \"s\" in each step, which tells an updated RIP from the connect's
        // \"idle\": the third step turns RIP-A/1/idle into RIP-A/0/s.
        TestRip rip(step.code, step.name, step.kind, "s");
        record.UpdateServerInfo(&rip.event);
        std::string rips;
        for (const stRipInfo& entry : record.m_vRips)
            rips += " " + entry.m_sName + "/" + std::to_string(entry.m_nKind) + "/" +
                    entry.m_sStatus;
        // A null name must not be streamed as a C string, hence the replacement text.
        EXPECT_EQ(rips, step.rips) << step.code << " " << (step.name ? step.name : "(null)");
    }
}

// Code 51 writes the first message and 52 the second. The flag follows the second alone: \"Toner
// low\" raises it to 1, and \"Jam\" in the first leaves it there.
TEST(DataSourceRecord, DeviceMessagesSetTheFlagFromTheSecondMessage)
{
    CDataSourceUserInfo record = ConnectedRecord();
    struct Step
    {
        int32_t code;
        const char* device;
        const char* message;
        const char* first;
        const char* second;
        int32_t flag;
    };
    // The messages carry over from row to row. A null message replaces the stored one, as \"Door
    // open\" shows, while an unknown device or another code leaves both as they were.
    const Step steps[] = {
        {52, "Engine-2", "Toner low", "", "Toner low", 1},
        {51, "Engine-2", "Jam", "Jam", "Toner low", 1},
        {52, "Engine-2", "", "Jam", "", 0},
        {51, "Engine-2", "Door open", "Door open", "", 0},
        {52, "Engine-2", nullptr, "Door open", "", 0},
        {51, "Engine-2", nullptr, "", "", 0},
        {52, "Engine-9", "elsewhere", "", "", 0},
        {50, "Engine-2", "other code", "", "", 0},
    };
    for (const Step& step : steps) {
        TestDeviceEvent event(step.code, step.device, step.message);
        // The id comes back even for Engine-9 and for code 50, where no device is changed.
        EXPECT_EQ(record.UpdateDeviceInfo(&event.event), L"srv");
        const stDevInfo& device = record.m_vDevices[1];
        EXPECT_EQ(device.m_sMessage1, step.first) << step.code;
        EXPECT_EQ(device.m_sMessage2, step.second) << step.code;
        EXPECT_EQ(device.m_nMessageFlag, step.flag) << step.code;
    }
    // No step names Engine-1, so a message here would mean that the device was not matched by
    // name.
    EXPECT_EQ(record.m_vDevices[0].m_sMessage1, "");
}

TEST(DataSourceRecord, FontListsGoToTheDevicesOfTheirIndex)
{
    CDataSourceUserInfo record = ConnectedRecord();
    CDataTransFonts payload;
    // Three lists for two devices: the first is empty, and the third has no device at its index.
    payload.m_vDeviceFonts = {{}, {}, {}};
    for (const char* font : {"Helvetica", "Times"}) {
        stFontInfo info;
        info.m_sName = font;
        payload.m_vDeviceFonts[1].push_back(info);
        payload.m_vDeviceFonts[2].push_back(info);
    }
    EXPECT_EQ(record.UpdateFonts(&payload), kApOk);
    // The surplus list is dropped; no device is created for it.
    ASSERT_EQ(record.m_vDevices.size(), 2u);
    // An empty list counts as an answer and clears the fonts known from the connect.
    EXPECT_TRUE(record.m_vDevices[0].m_vFonts.empty());  // "Courier" is gone
    ASSERT_EQ(record.m_vDevices[1].m_vFonts.size(), 2u);
    EXPECT_EQ(record.m_vDevices[1].m_vFonts[1].m_sName, "Times");
}

TEST(DataSourceRecord, JobSummaryEventsNeedASummary)
{
    CDataSourceUserInfo record = ConnectedRecord();
    TestSummary summary(1);
    // Without a summary object the event is dropped and the id is not answered; the call does not
    // create one.
    EXPECT_EQ(record.SetDataJobSummary(&summary.event), L"");
    EXPECT_FALSE(record.m_pJobSummary);

    // Whoever wants job summaries has to install the object first; after that the same event is
    // taken.
    record.m_pJobSummary = std::make_unique<CDataJobSummary>();
    EXPECT_EQ(record.SetDataJobSummary(&summary.event), L"srv");
    EXPECT_EQ(record.m_pJobSummary->m_vPrinting.size(), 1u);
}

TEST(FontPayload, CopiesListsAndOperationsButNeverThePath)
{
    CDataTransFonts source;
    source.m_strDataSrc = L"srv";
    source.m_sDataSrc = "srv";
    source.m_nFontFormat = 2;
    // One list of three fonts and one empty list, so the copy must keep both the contents and the
    // positions.
    source.m_vDeviceFonts = {std::vector<stFontInfo>(3), {}};
    source.m_vDeviceFonts[0][2].m_sName = "Last";
    source.m_vManageFonts.push_back({});
    source.m_vManageFonts[0].m_nAction = stManageFontInfo::ActionAdd;
    source.m_sPath = "/backup";
    source.m_bBackupOption = true;

    const CDataTransFonts copy(source);
    EXPECT_EQ(copy.m_strDataSrc, L"srv");
    EXPECT_EQ(copy.m_sDataSrc, "srv");
    EXPECT_EQ(copy.m_nFontFormat, 2);
    ASSERT_EQ(copy.m_vDeviceFonts.size(), 2u);
    EXPECT_EQ(copy.m_vDeviceFonts[0].size(), 3u);
    EXPECT_EQ(copy.m_vDeviceFonts[0][2].m_sName, "Last");
    EXPECT_TRUE(copy.m_vDeviceFonts[1].empty());
    ASSERT_EQ(copy.m_vManageFonts.size(), 1u);
    // Nothing set the font number, so -1 is the default of a new entry and survives the copy.
    EXPECT_EQ(copy.m_vManageFonts[0].m_nFontNumber, -1);
    // Neither \"/backup\" nor the backup option is carried over by the copy constructor.
    EXPECT_EQ(copy.m_sPath, "");
    EXPECT_FALSE(copy.m_bBackupOption);

    CDataTransFonts target;
    target.m_sPath = "/mine";
    target.m_vDeviceFonts = {std::vector<stFontInfo>(5)};
    // Assigning a fresh payload resets the format to its default of -1 and empties the lists, but
    // the target's own path stays.
    target = CDataTransFonts();
    EXPECT_EQ(target.m_nFontFormat, -1);
    EXPECT_TRUE(target.m_vDeviceFonts.empty());
    EXPECT_TRUE(target.m_vManageFonts.empty());
    EXPECT_EQ(target.m_sPath, "/mine");
}

TEST(DiscoveredServer, CopiesKeepEveryLevelOfTheAttributeTree)
{
    const CDiscoveredDataSrcInfo empty;
    EXPECT_TRUE(empty.m_sID.empty() && empty.m_sDisplayName.empty());
    EXPECT_TRUE(empty.m_vNamePairs.empty() && empty.m_vAttributes.empty());

    CDiscoveredDataSrcInfo source;
    source.m_sID = "10.1.2.3";
    source.m_vNamePairs = {{"model", "C-1"}};
    // The pointer walks down the tree while it is built. It stays valid because the list it points
    // into is not resized afterwards; only the children below it are.
    CDataSrcAttribute* level = &source.m_vAttributes.emplace_back();
    for (int depth = 0; depth < 6; ++depth) {
        level->m_sKey = "k" + std::to_string(depth);
        level->m_bFlag = depth % 2 == 1;
        // Level 0 gets one child, level 5 six. The next key goes to the last child, so a copy that
        // loses or reorders children is noticed.
        level->m_vChildren.resize(depth + 1);
        level = &level->m_vChildren.back();
    }

    CDiscoveredDataSrcInfo copy(source);
    // Cutting the source after the copy shows that the copy has children of its own.
    source.m_vAttributes[0].m_vChildren.clear();
    const CDataSrcAttribute* copied = &copy.m_vAttributes.at(0);
    for (int depth = 0; depth < 6; ++depth) {
        EXPECT_EQ(copied->m_sKey, "k" + std::to_string(depth));
        EXPECT_EQ(copied->m_bFlag, depth % 2 == 1);
        // Must be fatal: the next line takes the last child, which is undefined on an empty list.
        ASSERT_EQ(copied->m_vChildren.size(), static_cast<std::size_t>(depth + 1));
        copied = &copied->m_vChildren.back();
    }
    EXPECT_EQ(copy.m_vNamePairs, source.m_vNamePairs);
}

} // namespace
