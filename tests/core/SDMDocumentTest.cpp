/*
 * Checks what CSDMDataXMLWriter puts into XML for a CSDMData set and what CSDMDataXMLReader makes
 * of such text, odd and broken input included. Sets built in memory are written under a section
 * mask and a device argument; the result is then either parsed again and compared as a tree
 * description, or read into a second set and compared field by field. Reader tests start from
 * literal documents, often with a field seeded as "kept", so that a field left alone differs from
 * one set to empty. The tests share the helpers below but no state, so they do not depend on their
 * order.
 */
#include "CSDMData.h"
#include "CSDMDataXMLReader.h"
#include "CSDMDataXMLWriter.h"
#include "SDMDataSections.h"
#include "SDMDocumentResults.h"
#include "StrFmt.h"
#include "XMLParser.h"

#include "KeyValueTesting.h"
#include "XmlTreeText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The check inside does not stop the caller: EXPECT_EQ records a failure and still returns the
// text, which a function with a return value needs, since ASSERT_EQ would require void.
CStdStr<wchar_t> Write(const CSDMData& data, uint32_t sections, int device)
{
    CStdStr<wchar_t> text;
    EXPECT_EQ(CSDMDataXMLWriter(&data).WriteXMLChanges(text, sections, device), kSDMDocumentOk);
    return text;
}

// Parses the written text again, so that expectations name elements and attributes instead of raw
// markup. In the expected strings square brackets hold an element's attributes and round brackets
// enclose each child.
std::wstring WrittenTree(const CSDMData& data, uint32_t sections, int device)
{
    XMLParser parser;
    EXPECT_EQ(parser.Translate(Write(data, sections, device).c_str(), true), kXMLParseOk);
    return Describe(*parser.GetRoot());
}

// A failed ASSERT_EQ leaves this helper but not the test that called it. Tests that index into a
// container afterwards therefore check its size first or use at().
void Read(const wchar_t* text, CSDMData& data)
{
    ASSERT_EQ(CSDMDataXMLReader(&data).ReadXML(text), kSDMDocumentOk);
}

// The one server default gives PPDDefaults a child to write, and gives the tests a list whose loss
// or clearing shows.
SDMDeviceData Device(int32_t id, const wchar_t* name)
{
    SDMDeviceData device;
    device.m_deviceID = id;
    device.m_deviceName = name;
    device.m_serverDefaults = {{L"*Duplex", L"None"}};
    return device;
}

} // namespace

TEST(SDMDocumentWriter, WritesOnlyTheConfigurationWithoutSections)
{
    CSDMData data;
    // The device and the master are there to be left out: with a section mask of 0 the tree must
    // hold Configuration alone, with its locale and encoding.
    data.m_devices = {Device(1, L"Press")};
    data.m_masters[L"j1"] = {};
    EXPECT_EQ(WrittenTree(data, 0, kSDMAllDevices),
              L"SDMData(Configuration[locale=\"en\" encoding=\"\"])");
}

TEST(SDMDocumentWriter, WritesANewSetInFull)
{
    const CSDMData data;
    const CStdStr<wchar_t> text = Write(data, kSDMFullDocument, kSDMAllDevices);
    // Looked for in the raw text because the tree starts at the root element. Position 0 matters:
    // XML allows nothing in front of the declaration.
    EXPECT_EQ(text.find(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), 0u);
    // An empty set still gets its LooseleafMasters and PaperCatalog elements, the latter with the
    // checksum -1 of a new set, while no Device element appears.
    EXPECT_EQ(WrittenTree(data, kSDMFullDocument, kSDMAllDevices),
              L"SDMData(Configuration[locale=\"en\" encoding=\"\" server=\"\" username=\"\" "
              L"password=\"\" appSessionID=\"default\" ControlScope=\"KRD\"])"
              L"(LooseleafMasters)(PaperCatalog[Checksum=\"-1\"])");
}

// The filter is a position in m_devices, not a device ID: 1 selects the second entry, whose ID is
// 20. The location at the same position goes with it and keeps its number, ppdLocation1.
TEST(SDMDocumentWriter, DeviceFilterSelectsOneDeviceAndItsLocations)
{
    CSDMData data;
    data.m_devices = {Device(10, L"Press 1"), Device(20, L"Press 2")};
    data.m_ppdLocations = {L"/ppd/1.ppd", L"/ppd/2.ppd"};
    const uint32_t sections = kSDMSectionLocations | kSDMSectionDevices;
    EXPECT_EQ(WrittenTree(data, sections, 1),
              L"SDMData(Configuration[locale=\"en\" encoding=\"\" ppdLocation1=\"/ppd/2.ppd\"])"
              L"(Device[deviceName=\"Press 2\" deviceID=\"20\"]"
              L"(PPDDefaults(DefaultKeyValue[key=\"*Duplex\" value=\"None\"]))"
              L"(TintwellDynamic)(InstallableOptions))");

    CSDMData back;
    Read(Write(data, sections, 1).c_str(), back);
    // The number in the attribute name restores the position, so slot 0 comes back as an empty
    // string instead of the list closing up to one entry.
    EXPECT_EQ(back.m_ppdLocations, (std::vector<CStdStr<wchar_t>>{L"", L"/ppd/2.ppd"}));
    ASSERT_EQ(back.m_devices.size(), 1u);
    EXPECT_EQ(back.m_devices[0].m_deviceID, 20);
    // Nothing wrote this field directly; the reader takes it from the first location that is not
    // empty.
    EXPECT_EQ(back.m_currentPDLFile, L"/ppd/2.ppd");
}

TEST(SDMDocumentWriter, TintwellSectionWritesDefaultsAndDynamicKeywordsOnly)
{
    CSDMData data;
    data.InitDeviceData(2);
    data.m_devices[1].m_dynamicKeywords[L"*QnTintwellProfile"] = {{L"Gloss", L"Gloss coated"}};
    // A keyword without values is left out of the output, so the expected tree has a single
    // PPDKeyword.
    data.m_devices[1].m_dynamicKeywords[L"*QnEmpty"] = {};
    // Installed options lie outside this section: the tree has no InstallableOptions element,
    // whereas PPDDefaults is written even though it is empty.
    data.m_devices[1].m_installedOptions = {{L"*OptFinisher", L"Stapler"}};
    EXPECT_EQ(WrittenTree(data, kSDMSectionTintwell, 1),
              L"SDMData(Configuration[locale=\"en\" encoding=\"\"])"
              L"(Device[deviceName=\"\" deviceID=\"1\"](PPDDefaults)"
              L"(TintwellDynamic(PPDKeyword[key=\"*QnTintwellProfile\"]"
              L"(PPDKeyValue[key=\"Gloss\" value=\"Gloss coated\"]))))");
}

TEST(SDMDocumentWriter, WithoutASetLeavesTheTextAlone)
{
    // Text that is already there shows that the writer returns before it clears or fills its
    // output.
    CStdStr<wchar_t> text = L"untouched";
    EXPECT_EQ(CSDMDataXMLWriter(nullptr).WriteXMLChanges(text, kSDMFullDocument, -1),
              kSDMDocumentNoSet);
    EXPECT_EQ(text, L"untouched");
    EXPECT_EQ(CSDMDataXMLReader(nullptr).ReadXML(L"<SDMData/>"), kSDMDocumentNoSet);
}

// Tabs, line breaks, markup characters and text beyond ASCII come back as they were.
TEST(SDMDocumentRoundTrip, KeepsControlAndSpecialCharactersInValues)
{
    // An XML parser turns a raw tab or line break in an attribute into a space, so these must be
    // written as character references. The literal "&amp;" and "&#x9;" test the opposite danger:
    // their ampersand has to be escaped, or they would come back as "&" and a tab.
    const CStdStr<wchar_t> tricky =
        L"a\tb\nc\r\nd <&> \"q\" 'a' &amp; &#x9; \u00e9\u20ac\U0001F5A8";
    CSDMData data;
    data.m_server = tricky;
    data.m_password = tricky;
    data.m_ppdLocations = {tricky};
    data.m_devices = {Device(1, tricky.c_str())};
    // The text serves as key and as value, since both are written as attributes and need the same
    // escaping.
    data.m_devices[0].m_serverDefaults = {{tricky, tricky}};
    data.m_columns = {{tricky, tricky}};
    data.m_masters[tricky] = {tricky, tricky, tricky};

    CSDMData back;
    Read(Write(data, kSDMFullDocument, kSDMAllDevices).c_str(), back);
    EXPECT_EQ(back.m_server, tricky);
    EXPECT_EQ(back.m_password, tricky);
    EXPECT_EQ(back.m_ppdLocations, data.m_ppdLocations);
    EXPECT_EQ(back.m_devices.at(0).m_deviceName, tricky);
    EXPECT_EQ(back.m_devices[0].m_serverDefaults, data.m_devices[0].m_serverDefaults);
    EXPECT_EQ(back.m_columns, data.m_columns);
    // The lookup by at() also checks the key: had the master's name changed on the way, it would
    // throw.
    EXPECT_EQ(back.m_masters.at(tricky).m_title, tricky);
}

// A value holding what no XML document carries loses those characters, not the document.
TEST(SDMDocumentRoundTrip, DropsCharactersTheDocumentCannotCarry)
{
    CSDMData data;
    // Dropped are the control character 1, the lone surrogate 0xD800 and the two values beyond
    // 0x10FFFF, the end of Unicode. The characters 0x85 and U+10FFFF are legal in XML and stay.
    // The values above 0xFFFF need a wchar_t of 32 bits.
    data.m_server = std::wstring(L"a\x01") + wchar_t(0xD800) + L"b\x85" + wchar_t(0x110000) +
                    wchar_t(-1) + L"c\U0010FFFF";
    data.m_userName = L"operator";

    CSDMData back;
    Read(Write(data, kSDMSectionConnection, kSDMAllDevices).c_str(), back);
    // The literal is split because a hex escape takes in every hex digit after it: "\x85c" would
    // be read as one character.
    EXPECT_EQ(back.m_server, L"ab\x85"
                             L"c\U0010FFFF");
    // The next attribute arriving intact shows that the document stayed well formed around the
    // dropped characters.
    EXPECT_EQ(back.m_userName, L"operator");
}

TEST(SDMDocumentReader, RefusesABrokenDocumentAndKeepsTheSet)
{
    CSDMData data;
    data.m_server = L"deckhost";
    data.m_devices = {Device(1, L"Press")};
    const CStdStr<wchar_t> complete = Write(data, kSDMFullDocument, kSDMAllDevices);
    // One text is cut in half, one has "--" inside a comment, which XML forbids, and one is empty.
    // In the second the error follows a complete Configuration, so storing values while still
    // parsing would leave "other" in the set.
    const CStdStr<wchar_t> broken[] = {
        complete.substr(0, complete.size() / 2),
        L"<SDMData><Configuration server=\"other\"/><!-- x -- y --></SDMData>",
        L"",
    };
    for (const CStdStr<wchar_t>& text : broken) {
        SCOPED_TRACE(testing::PrintToString(text));
        CSDMData target;
        target = data;
        EXPECT_EQ(CSDMDataXMLReader(&target).ReadXML(text), kSDMDocumentParseError);
        EXPECT_EQ(target.m_server, L"deckhost");
        // A successful read empties the defaults of devices the set already holds, so this checks
        // that the clearing does not happen before the document has proved sound.
        EXPECT_EQ(target.m_devices.at(0).m_serverDefaults, data.m_devices[0].m_serverDefaults);
    }
}

// Bytes that are no UTF-8, wherever they stand, are no document: the set stays as it was.
TEST(SDMDocumentReader, ReadsUtf8BytesAndRefusesMalformedOnes)
{
    struct Case
    {
        std::string bytes;
        int result;
        const wchar_t* server;
    };
    // The bytes C3 B4 decode to U+00F4 and F0 9F 96 A8 to U+1F5A8. A lone C3 lacks its second
    // byte, and FF occurs nowhere in UTF-8; it stands after the closing root tag, so the bytes
    // past the last element have to be checked too.
    const Case cases[] = {
        {"<SDMData><Configuration server=\"h\xC3\xB4te &amp; \xF0\x9F\x96\xA8\"/></SDMData>",
         kSDMDocumentOk, L"h\u00f4te & \U0001F5A8"},
        {"<SDMData><Configuration server=\"\xC3\"/></SDMData>", kSDMDocumentParseError, L"kept"},
        {"<SDMData><Configuration server=\"a\"/></SDMData>\xFF", kSDMDocumentParseError, L"kept"},
        {"", kSDMDocumentParseError, L"kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        CSDMData data;
        data.m_server = L"kept";
        EXPECT_EQ(CSDMDataXMLReader(&data).ReadXMLFromUtf8(c.bytes), c.result);
        EXPECT_EQ(data.m_server, c.server);
    }
    EXPECT_EQ(CSDMDataXMLReader(nullptr).ReadXMLFromUtf8("<SDMData/>"), kSDMDocumentNoSet);
}

TEST(SDMDocumentReader, StoresLocationsByTheirIndex)
{
    struct Case
    {
        const wchar_t* attribute;
        std::vector<CStdStr<wchar_t>> ppdLocations;
    };
    // Indexes 0 to 99 are the accepted ends of the range, and gaps below an index are filled with
    // empty strings. Nothing is stored for a leading zero, for 100, for a missing or non-numeric
    // index, or for a name in other letter case.
    const Case cases[] = {
        {L"ppdLocation0", {L"x"}},
        {L"ppdLocation3", {L"", L"", L"", L"x"}},
        {L"ppdLocation99", std::vector<CStdStr<wchar_t>>(99)},
        {L"ppdLocation07", {}},
        {L"ppdLocation100", {}},
        {L"ppdLocationX", {}},
        {L"ppdLocation", {}},
        {L"PPDLocation0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.attribute)));
        CSDMData data;
        Read((L"<SDMData><Configuration " + std::wstring(c.attribute) + L"=\"x\"/></SDMData>")
                 .c_str(),
             data);
        std::vector<CStdStr<wchar_t>> expected = c.ppdLocations;
        // The table holds just the 99 empty slots of this case; the value itself belongs at index
        // 99 and makes the list 100 long.
        if (std::wstring(c.attribute) == L"ppdLocation99")
            expected.push_back(L"x");
        EXPECT_EQ(data.m_ppdLocations, expected);
    }
}

TEST(SDMDocumentReader, CurrentPDLFileIsTheFirstNonEmptyLocation)
{
    struct Case
    {
        const wchar_t* attributes;
        const wchar_t* currentPDLFile;
    };
    // Attributes count in document order, whichever of the two prefixes they have: the empty
    // ppdLocation0 is passed over and pddLocation0 wins over the later ppdLocation1. If all are
    // empty the field becomes empty, and without any location it keeps its value. ppdLocationX
    // counts here although its index is unusable for the location list.
    const Case cases[] = {
        {L"ppdLocation0=\"\" pddLocation0=\"/pdd/0.pdd\" ppdLocation1=\"/ppd/1.ppd\"",
         L"/pdd/0.pdd"},
        {L"ppdLocation0=\"\" pddLocation0=\"\"", L""},
        {L"ppdLocationX=\"/not/stored\" ppdLocation0=\"/ppd/0.ppd\"", L"/not/stored"},
        {L"locale=\"en\"", L"kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.attributes)));
        CSDMData data;
        data.m_currentPDLFile = L"kept";
        Read((L"<SDMData><Configuration " + std::wstring(c.attributes) + L"/></SDMData>").c_str(),
             data);
        EXPECT_EQ(data.m_currentPDLFile, c.currentPDLFile);
    }
}

TEST(SDMDocumentReader, FirstMediumOfAnIdStaysAndCollectsLaterChildren)
{
    CSDMData data;
    Read(L"<SDMData><PaperCatalog>"
         L"<PCMedia mid=\"m1\" name=\"First\" TrayNo=\"1\"><ColumnValue key=\"a\" value=\"1\"/>"
         L"</PCMedia>"
         L"<PCMedia mid=\"m1\" name=\"Second\" TrayNo=\"\">"
         L"<ColumnValue key=\"a\" value=\"2\"/><ColumnValue key=\"b\" value=\"3\"/>"
         L"<ColumnValue key=\"\" value=\"lost\"/><PCPPDKeyValue key=\"*MediaType\" value=\"\"/>"
         L"</PCMedia>"
         L"<PCMedia mid=\"m2\" mid=\"m3\"/><PCMedia name=\"no id\"/>"
         L"</PaperCatalog></SDMData>",
         data);
    // The second "m1" adds no entry, and the medium without an id is not filed, which leaves m1
    // and m2.
    ASSERT_EQ(data.m_media.size(), 2u);
    const CPCData& first = *data.m_media.at(L"m1");
    // Attributes of the repeated medium are ignored: neither its name nor its empty TrayNo
    // replaces what the first one gave.
    EXPECT_EQ(first.m_name, L"First");
    EXPECT_TRUE(first.m_trayGiven);
    // Key "a" keeps its first value, "b" is added from the second element, and the value with an
    // empty key is dropped.
    EXPECT_EQ(first.m_columnValues.size(), 2u);
    EXPECT_EQ(first.m_columnValues.Find(L"a"), L"1");
    EXPECT_EQ(first.m_columnValues.Find(L"b"), L"3");
    EXPECT_EQ(first.m_ppdKeyValues, (std::vector<KeyValue>{{L"*MediaType", L""}}));
    // With the mid attribute given twice, the first one counts.
    EXPECT_EQ(data.m_media.count(L"m2"), 1u);
    EXPECT_EQ(data.m_pcChecksum, -1);
}

// Depth decides, counted from the root as 0: a Device is taken at 1, a DefaultKeyValue at 3. So
// "*Deep" is read although its parent is Wrapper, and "*Shallow" at depth 2 is passed over
// although it stands directly in the device.
TEST(SDMDocumentReader, ReadsElementsByDepthWhateverTheirParent)
{
    CSDMData data;
    Read(L"<Anything>"
         L"<Other><DefaultKeyValue key=\"*Early\" value=\"1\"/></Other>"
         L"<Device deviceID=\"12abc\" deviceName=\"Press\">"
         L"<DefaultKeyValue key=\"*Shallow\" value=\"1\"/>"
         L"<Wrapper><DefaultKeyValue key=\"*Deep\" value=\"\"/>"
         L"<InstalledOptions key=\"*Opt\" value=\"\"/><InstalledOptions key=\"*Opt\" value=\"A\"/>"
         L"</Wrapper>"
         L"<TintwellDynamic><PPDKeyword key=\"*Profile\"><PPDKeyValue key=\"G\" value=\"\"/>"
         L"</PPDKeyword><PPDKeyword key=\"*Bare\"/></TintwellDynamic>"
         L"</Device>"
         L"<Device/><Device deviceID=\"x\"/><Device deviceID=\"99999999999\"/>"
         L"</Anything>",
         data);
    ASSERT_EQ(data.m_devices.size(), 4u);
    const SDMDeviceData& device = data.m_devices[0];
    EXPECT_EQ(device.m_deviceID, 12);
    EXPECT_EQ(device.m_serverDefaults, (std::vector<KeyValue>{{L"*Deep", L""}}));
    // An installed option with an empty value is skipped and does not block the later one of the
    // same key, unlike a server default or a keyword value, where an empty value is stored.
    EXPECT_EQ(device.m_installedOptions, (std::vector<KeyValue>{{L"*Opt", L"A"}}));
    EXPECT_EQ(device.m_dynamicKeywords.at(L"*Profile"), (std::vector<KeyValue>{{L"G", L""}}));
    EXPECT_TRUE(device.m_dynamicKeywords.at(L"*Bare").empty());
    // A missing ID, text without digits and a number too large are three different results: the
    // NoDeviceID mark, 0, and the largest 32-bit value. Trailing letters are cut off, so "12abc"
    // gives 12.
    EXPECT_EQ(data.m_devices[1].m_deviceID, SDMDeviceData::NoDeviceID);
    EXPECT_EQ(data.m_devices[2].m_deviceID, 0);
    EXPECT_EQ(data.m_devices[3].m_deviceID, 2147483647);
}

TEST(SDMDocumentReader, AppendsDevicesAfterThoseTheSetHolds)
{
    CSDMData data;
    data.m_devices = {Device(1, L"old 1"), Device(2, L"old 2")};
    Read(L"<SDMData><Device deviceID=\"3\" deviceName=\"new\"><PPDDefaults>"
         L"<DefaultKeyValue key=\"*Duplex\" value=\"Long\"/></PPDDefaults></Device></SDMData>",
         data);
    ASSERT_EQ(data.m_devices.size(), 3u);
    EXPECT_EQ(data.m_devices[0].m_deviceName, L"old 1");
    // The old devices stay with their names but lose their defaults. The new defaults must land at
    // index 2, the device's place in the set, and not at 0, its place in the document.
    EXPECT_TRUE(data.m_devices[0].m_serverDefaults.empty());
    EXPECT_EQ(data.m_devices[2].m_serverDefaults, (std::vector<KeyValue>{{L"*Duplex", L"Long"}}));
}

TEST(SDMDocumentReader, DecodesEntityReferencesInValues)
{
    CSDMData data;
    Read(L"<SDMData><Configuration server=\"a&amp;b&lt;c&gt;&quot;&apos;\" "
         L"username=\"&amp;lt;\"/></SDMData>",
         data);
    EXPECT_EQ(data.m_server, L"a&b<c>\"'");
    // References are decoded once: "&amp;lt;" gives "&lt;", and a second pass would wrongly turn
    // that into "<".
    EXPECT_EQ(data.m_userName, L"&lt;");
}

// The medium-level elements add to the medium filed last: those of a medium without an id go
// to the one before it, those before any medium are dropped, and a second document read by the
// same reader starts without a current medium.
TEST(SDMDocumentReader, MediumLevelElementsAddToTheLastFiledMedium)
{
    const wchar_t* const text =
        L"<SDMData><PaperCatalog>"
        L"<Early><ColumnValue key=\"a\" value=\"early\"/><PCPPDKeyValue key=\"*E\" value=\"1\"/>"
        L"</Early>"
        L"<PCMedia mid=\"m1\"><ColumnValue key=\"a\" value=\"1\"/></PCMedia>"
        L"<PCMedia name=\"no id\"><ColumnValue key=\"b\" value=\"\"/>"
        L"<ColumnValue key=\"b\" value=\"later\"/><ColumnValue value=\"no key\"/>"
        L"<PCPPDKeyValue key=\"*PageSize\" value=\"A4\"/></PCMedia>"
        L"</PaperCatalog></SDMData>";
    CSDMData data;
    CSDMDataXMLReader reader(&data);
    // The second pass meets a set that already holds m1. Had the reader kept its current medium,
    // the pair "*E" in Early would now be added to m1 and show up in m_ppdKeyValues.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(reader.ReadXML(text), kSDMDocumentOk);
        ASSERT_EQ(data.m_media.size(), 1u);
        const CPCData& medium = *data.m_media.at(L"m1");
        EXPECT_EQ(medium.m_columnValues.size(), 2u);
        EXPECT_EQ(medium.m_columnValues.Find(L"a"), L"1");
        EXPECT_EQ(medium.m_columnValues.Find(L"b"), L"") << "the first value of a key stays";
        // Still one entry after the second pass, so reading the same pair again adds no duplicate.
        EXPECT_EQ(medium.m_ppdKeyValues, (std::vector<KeyValue>{{L"*PageSize", L"A4"}}));
    }
}

// The UTF-8 entry fills the set the decoded text fills, on documents at the edges: bytes that
// are no UTF-8, references, empty and missing columns, media without ids, names and values
// outside ASCII, character data beside the elements.
TEST(SDMDocumentReader, ReadsEdgeDocumentsFromUtf8AsFromTheirDecodedText)
{
    // The malformed bytes stand once inside a value, as a lone C3, and once after the root, as ED
    // A0 80, the encoding of a surrogate. The last document leaves PCMedia unclosed, an error that
    // has nothing to do with its bytes.
    const std::string documents[] = {
        "<SDMData><PaperCatalog><PCColumn value=\"\" displayvalue=\"x\"/>"
        "<PCColumn value=\"c\" displayvalue=\"\"/><PCColumn value=\"d\" displayvalue=\"D\"/>"
        "<PCMedia mid=\"m\"><ColumnValue key=\"\" value=\"\"/><ColumnValue key=\"d\"/>"
        "<ColumnValue key=\"c\" value=\"&lt;&amp;&gt;\"/></PCMedia></PaperCatalog></SDMData>",
        "<SDMData><PaperCatalog><PCMedia mid=\"m\xC3\xA9\" name=\"\xE2\x82\xAC &quot;x&quot;\">"
        "<ColumnValue k\xC3\xA9y=\"a\" key=\"\xF0\x9F\x96\xA8\" value=\"&amp;amp;\"/></PCMedia>"
        "<PCMedia name=\"bare\"><ColumnValue key=\"late\" value=\"1\"/></PCMedia>"
        "</PaperCatalog></SDMData>",
        "<SDMData> text <Configuration server=\"s\"/>\"quoted\" tail <![CDATA[<x>]]>"
        "<Device deviceID=\"7\"><PPDDefaults>x=y<DefaultKeyValue key=\"*D\" value=\"&apos;\"/>"
        "</PPDDefaults></Device></SDMData>",
        "<SDMData><PaperCatalog><PCMedia mid=\"m\"><ColumnValue key=\"a\" value=\"\xC3\"/>"
        "</PCMedia></PaperCatalog></SDMData>",
        "<SDMData><PaperCatalog><PCMedia mid=\"m\"/></PaperCatalog></SDMData>\xED\xA0\x80",
        "<SDMData><PaperCatalog><PCMedia mid=\"m\"></PaperCatalog>",
    };
    for (const std::string& bytes : documents) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        CSDMData fromBytes;
        fromBytes.m_server = L"kept";
        CSDMData fromText;
        fromText.m_server = L"kept";
        // The two results are compared with each other and not with a fixed code, so documents
        // that are refused must be refused in the same way by both entries.
        EXPECT_EQ(CSDMDataXMLReader(&fromBytes).ReadXMLFromUtf8(bytes),
                  CSDMDataXMLReader(&fromText).ReadXML(StrFmt::string2String(bytes)));
        // Writing both sets in full compares them across all sections at once, and the seeded
        // server name shows whether a refused read changed either set.
        EXPECT_EQ(Write(fromBytes, kSDMFullDocument, kSDMAllDevices),
                  Write(fromText, kSDMFullDocument, kSDMAllDevices));
    }
}
