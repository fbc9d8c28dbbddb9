// Random server-data sets written with every combination of section bits and several device
// filters, read back and compared field by field with what the document can carry. The losses
// the document format has by design:
//   - the checksum reads back as -1, the catalog version and the outside-PPD options not at all;
//   - columns and installed options lacking a key or a value, and column values lacking a key,
//     are dropped; dynamic keywords with an empty list are not written;
//   - the current PDL file is derived from the locations written, not carried;
//   - sections 4 and 8 each write the selected devices, so both together read back twice.
#include "CSDMData.h"
#include "CSDMDataXMLReader.h"
#include "CSDMDataXMLWriter.h"
#include "SDMDataSections.h"
#include "SDMDocumentResults.h"

#include "KeyValueTesting.h"
#include "WxText.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

// POSIX leaves it to the program to declare this variable; posix_spawnp below passes it on to
// xmllint.
extern char** environ;

namespace {

using Strings = std::vector<CStdStr<wchar_t>>;

// Builds a data set from a seed, drawing every choice from one generator. The order of the draws
// is therefore part of the result: adding or moving a draw changes every field filled after it.
class RandomSetMaker
{
public:
    explicit RandomSetMaker(unsigned seed) : m_random(seed) {}

    CSDMData Make()
    {
        CSDMData data;
        data.m_sessionID = Text();
        data.m_locale = Text();
        data.m_encoding = Text();
        data.m_server = Text();
        data.m_userName = Text();
        data.m_password = Text();
        data.m_controlScope = Text();
        data.m_pcVersion = Text();
        // Takes all 32 bits, so negative checksums occur as well; the reader must answer -1
        // whatever was set here.
        data.m_pcChecksum = static_cast<int32_t>(m_random());
        const int devices = Count(3);
        // The three lists grow together, so a device's index also finds its two locations.
        for (int i = 0; i < devices; ++i) {
            data.m_ppdLocations.push_back(Text());
            data.m_pddLocations.push_back(Text());
            data.m_devices.push_back(Device());
        }
        // The texts used as keys can repeat, and a repeated one replaces the earlier record, so
        // the map may hold fewer media than were drawn.
        for (int i = Count(4); i > 0; --i)
            data.m_media[Text()] = Medium();
        data.m_columns = Pairs();
        for (int i = Count(3); i > 0; --i)
            data.m_masters[Text()] = {Text(), Text(), Text()};
        return data;
    }

private:
    // The upper bound is included: Count(3) gives 0, 1, 2 or 3.
    int Count(int most) { return static_cast<int>(m_random() % (most + 1)); }

    // Mostly short texts over characters that need care in XML, sometimes empty, sometimes one
    // of a few keys so that lists hold repeated keys.
    CStdStr<wchar_t> Text()
    {
        // The carriage return is a demanding one: XML parsers turn a raw one into a line feed, so
        // it survives only if it is written as a character reference.
        static const wchar_t Characters[] = L"aZ09 -\t\n\r<>&\"';=\u00e9\u20ac\U0001F5A8";
        // The key &amp; looks like finished markup but is plain text: it has to come back as the
        // same five characters, not as a single ampersand.
        static const wchar_t* const Keys[] = {L"*Duplex", L"&amp;", L"*PageSize"};
        // One draw in eight gives the empty text and one a fixed key, on average; the other six go
        // on to a text of one to nine characters.
        switch (m_random() % 8) {
        case 0:
            return L"";
        case 1:
            return Keys[m_random() % 3];
        default:
            break;
        }
        CStdStr<wchar_t> text;
        // The array's size includes the literal's terminator, and subtracting one keeps it from
        // being drawn.
        for (int i = Count(8) + 1; i > 0; --i)
            text += Characters[m_random() % (std::size(Characters) - 1)];
        return text;
    }

    // Keys and values may be empty and keys may repeat. The lists must therefore be compared in
    // order, and the expected ones filtered where the document drops incomplete pairs.
    std::vector<KeyValue> Pairs()
    {
        std::vector<KeyValue> pairs;
        for (int i = Count(5); i > 0; --i)
            pairs.emplace_back(Text(), Text());
        return pairs;
    }

    SDMDeviceData Device()
    {
        SDMDeviceData device;
        device.m_deviceID = static_cast<int32_t>(m_random());
        device.m_deviceName = Text();
        device.m_serverDefaults = Pairs();
        device.m_installedOptions = Pairs();
        for (int i = Count(3); i > 0; --i)
            device.m_dynamicKeywords[Text()] = Pairs();
        // Filled only so that there is something to lose: ExpectSameDevice checks that nothing of
        // it comes back.
        device.m_outsidePPDOptions[Text()] = Pairs();
        return device;
    }

    std::unique_ptr<CPCData> Medium()
    {
        auto medium = std::make_unique<CPCData>();
        medium->m_name = Text();
        medium->m_trayGiven = m_random() % 2 == 0;
        medium->m_ppdKeyValues = Pairs();
        for (const KeyValue& pair : Pairs())
            medium->m_columnValues.Add(pair.key, pair.value);
        return medium;
    }

    std::mt19937 m_random;
};

// Keeps the order and any repeated keys, since the reader is expected to do the same.
std::vector<KeyValue> WithKeyAndValue(const std::vector<KeyValue>& pairs)
{
    std::vector<KeyValue> kept;
    for (const KeyValue& pair : pairs) {
        if (!pair.key.empty() && !pair.value.empty())
            kept.push_back(pair);
    }
    return kept;
}

// The locations a document written with `device` carries: all, or one at its own index.
Strings Selected(const Strings& locations, int device)
{
    if (device == kSDMAllDevices)
        return locations;
    // An index past the end selects nothing, not even blank entries.
    if (static_cast<std::size_t>(device) >= locations.size())
        return {};
    // The blanks in front keep the location at its own index: device 2 of three gives two empty
    // entries and then its location. With device 0 the result is that one entry.
    Strings selected(static_cast<std::size_t>(device) + 1);
    selected.back() = locations[static_cast<std::size_t>(device)];
    return selected;
}

CStdStr<wchar_t> FirstNonEmpty(const Strings& first, const Strings& second)
{
    // The whole first list is searched before the second, so a location late in the first wins
    // over an earlier one in the second.
    for (const Strings* list : {&first, &second}) {
        for (const CStdStr<wchar_t>& location : *list) {
            if (!location.empty())
                return location;
        }
    }
    return L"";
}

// Starts from an empty device and copies only what the document carries, so the outside-PPD
// options stay empty. Server defaults are taken whole, including pairs without a key or value,
// while installed options are filtered.
SDMDeviceData ExpectedDevice(const SDMDeviceData& source, bool withInstalledOptions)
{
    SDMDeviceData device;
    device.m_deviceID = source.m_deviceID;
    device.m_deviceName = source.m_deviceName;
    device.m_serverDefaults = source.m_serverDefaults;
    for (const auto& [keyword, values] : source.m_dynamicKeywords) {
        if (!values.empty())
            device.m_dynamicKeywords[keyword] = values;
    }
    if (withInstalledOptions)
        device.m_installedOptions = WithKeyAndValue(source.m_installedOptions);
    return device;
}

void ExpectSameDevice(const SDMDeviceData& actual, const SDMDeviceData& expected)
{
    EXPECT_EQ(actual.m_deviceID, expected.m_deviceID);
    EXPECT_EQ(actual.m_deviceName, expected.m_deviceName);
    EXPECT_EQ(actual.m_serverDefaults, expected.m_serverDefaults);
    EXPECT_EQ(actual.m_dynamicKeywords, expected.m_dynamicKeywords);
    EXPECT_EQ(actual.m_installedOptions, expected.m_installedOptions);
    EXPECT_TRUE(actual.m_outsidePPDOptions.empty());
}

void ExpectSameMedia(const CSDMData& actual, const CSDMData& source)
{
    // Equal sizes, together with finding every source ID below, prove that both maps hold the same
    // IDs. An ID that was not read back makes at() throw and so fails the test.
    ASSERT_EQ(actual.m_media.size(), source.m_media.size());
    for (const auto& [mediaID, record] : source.m_media) {
        SCOPED_TRACE(testing::PrintToString(mediaID));
        // The records can be followed without a null check because RandomSetMaker gives every ID a
        // medium.
        const CPCData& medium = *actual.m_media.at(mediaID);
        EXPECT_EQ(medium.m_name, record->m_name);
        EXPECT_EQ(medium.m_trayGiven, record->m_trayGiven);
        EXPECT_EQ(medium.m_ppdKeyValues, record->m_ppdKeyValues);
        // The views point into the two records, which both outlive the comparison. Collecting the
        // pairs in lists makes their order count too.
        std::vector<std::pair<std::wstring_view, std::wstring_view>> read;
        for (const auto& [column, value] : medium.m_columnValues)
            read.emplace_back(column, value);
        std::vector<std::pair<std::wstring_view, std::wstring_view>> written;
        for (const auto& [column, value] : record->m_columnValues) {
            if (!column.empty()) // a column value without a column is not read back
                written.emplace_back(column, value);
        }
        EXPECT_EQ(read, written);
    }
}

// Works out from the source, the section bits and the device filter what the reader should hold,
// then compares it. Each section's fields are checked in both states: filled when its bit is set,
// at their defaults when it is not.
void ExpectReadBack(const CSDMData& actual, const CSDMData& source, uint32_t sections, int device)
{
    EXPECT_EQ(actual.m_locale, source.m_locale);
    EXPECT_EQ(actual.m_encoding, source.m_encoding);

    const bool locations = sections & kSDMSectionLocations;
    // The same selected lists serve twice: for the locations themselves and for the current PDL
    // file derived from them.
    const Strings ppd = locations ? Selected(source.m_ppdLocations, device) : Strings();
    const Strings pdd = locations ? Selected(source.m_pddLocations, device) : Strings();
    EXPECT_EQ(actual.m_ppdLocations, ppd);
    EXPECT_EQ(actual.m_pddLocations, pdd);
    EXPECT_EQ(actual.m_currentPDLFile, FirstNonEmpty(ppd, pdd));

    const bool connection = sections & kSDMSectionConnection;
    EXPECT_EQ(actual.m_server, connection ? source.m_server : L"");
    EXPECT_EQ(actual.m_userName, connection ? source.m_userName : L"");
    EXPECT_EQ(actual.m_password, connection ? source.m_password : L"");
    EXPECT_EQ(actual.m_sessionID, connection ? source.m_sessionID : L"");
    // Unlike the other connection fields, the control scope has a default that is not empty: KRD.
    EXPECT_EQ(actual.m_controlScope, connection ? source.m_controlScope : L"KRD");

    std::vector<SDMDeviceData> devices;
    // Follows the order of the document: first all devices with their installed options, then all
    // again without them. With both bits set and two devices, four are expected, in the order 0,
    // 1, 0, 1.
    for (bool withInstalled : {true, false}) {
        if (!(sections & (withInstalled ? kSDMSectionDevices : kSDMSectionTintwell)))
            continue;
        for (std::size_t i = 0; i < source.m_devices.size(); ++i) {
            if (device == kSDMAllDevices || static_cast<std::size_t>(device) == i)
                devices.push_back(ExpectedDevice(source.m_devices[i], withInstalled));
        }
    }
    // Must stop the test when the counts differ, because the loop below indexes both lists.
    ASSERT_EQ(actual.m_devices.size(), devices.size());
    for (std::size_t i = 0; i < devices.size(); ++i)
        ExpectSameDevice(actual.m_devices[i], devices[i]);

    EXPECT_EQ(actual.m_masters.size(),
              sections & kSDMSectionMasters ? source.m_masters.size() : 0u);
    // Goes through the masters that were read, so it does nothing when the section is missing.
    // With equal counts, looking up each job ID in the source covers every master.
    for (const auto& [jobID, master] : actual.m_masters) {
        EXPECT_EQ(master.m_name, source.m_masters.at(jobID).m_name);
        EXPECT_EQ(master.m_number, source.m_masters.at(jobID).m_number);
        EXPECT_EQ(master.m_title, source.m_masters.at(jobID).m_title);
    }

    EXPECT_EQ(actual.m_pcChecksum, -1);
    EXPECT_TRUE(actual.m_pcVersion.empty());
    if (sections & kSDMSectionPaperCatalog) {
        EXPECT_EQ(actual.m_columns, WithKeyAndValue(source.m_columns));
        ExpectSameMedia(actual, source);
    } else {
        EXPECT_TRUE(actual.m_columns.empty() && actual.m_media.empty());
    }
}

// xmllint's verdict on the text, saved as UTF-8.
bool IsWellFormed(const CStdStr<wchar_t>& text)
{
    char path[] = "/tmp/sdmdocument-XXXXXX";
    // mkstemp fills in the name and creates the file, so no other process can take the name. The
    // descriptor is not needed afterwards, because the stream opens the file by its name.
    const int file = mkstemp(path);
    if (file < 0)
        return false;
    close(file);
    // The temporary stream is closed at the end of this statement, so xmllint finds the complete
    // text.
    std::ofstream(path, std::ios::binary) << ToWxString(text).utf8_string();
    const char* const arguments[] = {"xmllint", "--noout", path, nullptr};
    pid_t child = 0;
    // The starting value counts as a failure, so the answer is false when xmllint cannot be
    // started.
    int status = -1;
    // The cast only meets the function's old signature, which takes the argument strings without
    // const.
    if (posix_spawnp(&child, "xmllint", nullptr, nullptr, const_cast<char* const*>(arguments),
                     environ) == 0)
        waitpid(child, &status, 0);
    unlink(path);
    // A wait status of 0 means a normal exit with code 0; an error code or an end by a signal
    // gives another value.
    return status == 0;
}

} // namespace

TEST(SDMDocumentRoundTrip, ReadsBackEverySectionAndDeviceFilter)
{
    // Six section bits are all set in 63, so counting from 0 to 63 visits every combination once.
    // With twelve seeds and five device filters that makes 3840 documents.
    constexpr uint32_t AllSections = 63;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const CSDMData source = RandomSetMaker(seed).Make();
        for (uint32_t sections = 0; sections <= AllSections; ++sections) {
            // A set has at most three devices, so 7 is always out of range, while 0, 1 and 2 are
            // so only in the smaller sets. Such a filter must still give a readable document.
            for (int device : {kSDMAllDevices, 0, 1, 2, 7}) {
                // Seed, sections and device are enough to repeat a failing case by itself.
                SCOPED_TRACE(testing::Message() << "seed " << seed << ", sections " << sections
                                                << ", device " << device);
                CStdStr<wchar_t> text;
                ASSERT_EQ(CSDMDataXMLWriter(&source).WriteXMLChanges(text, sections, device),
                          kSDMDocumentOk);
                CSDMData back;
                ASSERT_EQ(CSDMDataXMLReader(&back).ReadXML(text), kSDMDocumentOk);
                ExpectReadBack(back, source, sections, device);
            }
        }
    }
}

TEST(SDMDocumentRoundTrip, WritesWellFormedXML)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const CSDMData source = RandomSetMaker(seed).Make();
        CStdStr<wchar_t> text;
        // Sets every bit, also those above the six that are in use, so the writer is asked for
        // bits that name no section as well.
        ASSERT_EQ(CSDMDataXMLWriter(&source).WriteXMLChanges(text, ~0u, kSDMAllDevices),
                  kSDMDocumentOk);
        EXPECT_TRUE(IsWellFormed(text));
    }
}

// A value with a control character the toolkit cannot write used to take the bytes around it
// with it, leaving a document the reader refuses.
TEST(SDMDocumentRoundTrip, DropsOnlyTheCharactersXMLCannotCarry)
{
    CSDMData source;
    // XML 1.0 allows only the tab, line feed and carriage return below U+0020. So \x01 here and
    // \x1F in the last value must disappear, while \x90 and \x7F are allowed and must stay.
    source.m_server = L"print\x01server";
    source.m_devices.emplace_back();
    source.m_devices.back().m_serverDefaults = {{L"*Dupl\x90x", L"Duplex\x7FNoTumble"},
                                                {L"*PageSize", L"A4\tLetter\x1F"}};
    CStdStr<wchar_t> text;
    ASSERT_EQ(CSDMDataXMLWriter(&source).WriteXMLChanges(text, kSDMFullDocument, kSDMAllDevices),
              kSDMDocumentOk);
    CSDMData back;
    // Stops here with the document printed if it cannot be read, since the checks below would mean
    // nothing.
    ASSERT_EQ(CSDMDataXMLReader(&back).ReadXML(text), kSDMDocumentOk) << text;
    EXPECT_EQ(back.m_server, L"printserver");
    ASSERT_EQ(back.m_devices.size(), 1u);
    // The tab inside A4\tLetter has to survive as a tab although it stands next to a control
    // character that is dropped.
    const std::vector<KeyValue> expected = {{L"*Dupl\x90x", L"Duplex\x7FNoTumble"},
                                            {L"*PageSize", L"A4\tLetter"}};
    EXPECT_EQ(back.m_devices.back().m_serverDefaults, expected);
}
