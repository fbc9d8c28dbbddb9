// The server-data document byte for byte: its declaration, indentation, empty-element form,
// attribute order and escaping are what the readers of the stored documents have always met.
#include "CSDMData.h"
#include "CSDMDataXMLReader.h"
#include "CSDMDataXMLWriter.h"
#include "FileContents.h"
#include "SDMDataSections.h"
#include "SDMDocumentResults.h"

#include "StrFmt.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Markup, the three control characters a value may keep, one the document cannot carry
// (dropped), the controls from U+007F to U+009F, which it carries, and text beyond the Basic
// Multilingual Plane.
const wchar_t* const kTricky = L"a\tb\nc\r\nd <&> \"q\" 'a' \x01\x7F\x85\x9F\u00A0\u00e9\U0001F5A8";

// Gives each device one awkward value, one keyword with a list and one keyword whose list is
// empty, so a single device covers several forms of the document.
SDMDeviceData DeviceWithTrickyValues(int32_t id, const wchar_t* name)
{
    SDMDeviceData device;
    device.m_deviceID = id;
    device.m_deviceName = name;
    device.m_serverDefaults = {{L"*Duplex", L"None"}, {L"*PageSize", kTricky}};
    device.m_dynamicKeywords[L"*QnTintwellProfile"] = {{L"Gloss", L"Gloss coated"}};
    device.m_dynamicKeywords[L"*QnEmpty"] = {};
    device.m_installedOptions = {{L"*OptFinisher", L"Stapler"}};
    return device;
}

CSDMData EverySection()
{
    CSDMData data;
    data.m_encoding = L"UTF-8";
    data.m_server = L"deckhost";
    data.m_userName = L"operator";
    data.m_password = kTricky;
    // Each list has one entry per device, and the blanks sit at opposite indexes, so either kind
    // of location is missing once.
    data.m_ppdLocations = {L"/ppd/1.ppd", L""};
    data.m_pddLocations = {L"", L"/pdd/2.pdd"};
    data.m_devices = {DeviceWithTrickyValues(10, L"Press 1"), DeviceWithTrickyValues(-20, kTricky)};
    // The second device keeps its name and keywords but has no server defaults, which brings an
    // empty list into the stored text.
    data.m_devices[1].m_serverDefaults.clear();
    data.m_masters[L"j1"] = {L"Master", L"3", kTricky};
    data.m_pcChecksum = 4711;
    data.m_columns = {{L"weight", L"Weight"}, {L"colour", kTricky}};
    auto coated = std::make_unique<CPCData>();
    coated->m_name = L"Coated <120>";
    coated->m_trayGiven = true;
    coated->m_ppdKeyValues = {{L"*MediaType", L"Coated"}};
    coated->m_columnValues.Add(L"weight", L"120");
    data.m_media[L"m1"] = std::move(coated);
    // An ID without a record: the writer has to cope with a null medium.
    data.m_media[L"m2"] = nullptr;
    return data;
}

// The file name serves twice: it finds the expected text among the fixtures and names the saved
// output when the texts differ. The sections are a set of bits, and the device is an index or
// kSDMAllDevices.
struct StoredDocument
{
    const char* file;
    uint32_t sections;
    int device;
};

class SDMDocumentLayout : public testing::TestWithParam<StoredDocument>
{
};

} // namespace

TEST_P(SDMDocumentLayout, WritesTheStoredBytes)
{
    const StoredDocument& stored = GetParam();
    const CSDMData data = EverySection();
    CStdStr<wchar_t> text;
    ASSERT_EQ(CSDMDataXMLWriter(&data).WriteXMLChanges(text, stored.sections, stored.device),
              kSDMDocumentOk);
    const std::string written = StrFmt::String2string(text, false);
    const std::string expected = FileContents(fs::path(FixturesDir()) / "sdm" / stored.file);
    // The written text is saved under the stored document's name, so the two can be compared with
    // ordinary tools.
    if (written != expected) {
        fs::create_directories(ArtifactsDir());
        std::ofstream(fs::path(ArtifactsDir()) / stored.file, std::ios::binary) << written;
    }
    EXPECT_EQ(written, expected) << "written text saved in " << ArtifactsDir();
}

// Read from its UTF-8 bytes, a stored document fills the set its decoded text fills.
TEST_P(SDMDocumentLayout, ReadsTheStoredBytesAsTheirDecodedText)
{
    const std::string bytes = FileContents(fs::path(FixturesDir()) / "sdm" / GetParam().file);
    CSDMData fromBytes;
    ASSERT_EQ(CSDMDataXMLReader(&fromBytes).ReadXMLFromUtf8(bytes), kSDMDocumentOk);
    CSDMData fromText;
    ASSERT_EQ(CSDMDataXMLReader(&fromText).ReadXML(StrFmt::string2String(bytes)), kSDMDocumentOk);
    // Both sets are written out in full, whatever the stored document held, so that one text
    // comparison covers every field the writer carries.
    CStdStr<wchar_t> writtenFromBytes;
    CStdStr<wchar_t> writtenFromText;
    ASSERT_EQ(CSDMDataXMLWriter(&fromBytes)
                  .WriteXMLChanges(writtenFromBytes, kSDMFullDocument, kSDMAllDevices),
              kSDMDocumentOk);
    ASSERT_EQ(CSDMDataXMLWriter(&fromText).WriteXMLChanges(writtenFromText, kSDMFullDocument,
                                                           kSDMAllDevices),
              kSDMDocumentOk);
    EXPECT_EQ(writtenFromBytes, writtenFromText);
    // The password is also compared directly, so a difference in it shows up by itself and not
    // only inside two long documents.
    EXPECT_EQ(fromBytes.m_password, fromText.m_password);
}

// In the second document, device 1 is an index and not an ID: it picks the device whose ID is -20.
// The third passes no section bits at all, so it fixes what the writer puts out even when no
// section is asked for.
INSTANTIATE_TEST_SUITE_P(
    Documents, SDMDocumentLayout,
    testing::Values(StoredDocument{"every-section.xml", kSDMFullDocument, kSDMAllDevices},
                    StoredDocument{"tintwell-second-device.xml",
                                   kSDMSectionTintwell | kSDMSectionLocations, 1},
                    StoredDocument{"configuration-only.xml", 0, kSDMAllDevices}));
