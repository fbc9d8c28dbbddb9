// The host session reader over the toolkit's XML classes (CJPXMLInputDataVisitor): it stores
// every document as the reader over the module's own parser does, reads its two connection
// flags, and stores nothing from a document the toolkit could not read.
#include "CJPQuarnXMLInputVisitor.h"
#include "CJPXMLInputData.h"
#include "CJPXMLInputDataVisitor.h"

#include "StrFmt.h"
#include "XMLParser.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

namespace {

// Every field of the record, one a line, so two records compare with a readable difference.
std::wstring RecordText(const CJPXMLInputData& data)
{
    // `m_bUseConnection` and `m_bGetOutsidePPDSettings` are not part of this text. The two readers
    // treat them differently, so including them would make records differ for a reason the
    // comparison is not about; ReadsTheTwoConnectionFlags checks them directly.
    const std::pair<const wchar_t*, const CStdStr<wchar_t>*> texts[] = {
        {L"version", &data.m_strVersion},         {L"flags", &data.m_strFlags},
        {L"copies", &data.m_strMaxNumCopies},     {L"caption", &data.m_strWindowCaption},
        {L"server", &data.m_strServerIPAddress},  {L"session", &data.m_strAppSessionID},
        {L"label", &data.m_strMainWindowLabel},   {L"user", &data.m_strUserID},
        {L"password", &data.m_strPswd},           {L"device", &data.m_strDeviceName},
        {L"locale", &data.m_strLocale},           {L"encoding", &data.m_strEncoding},
        {L"temporary", &data.m_strTemporaryPath},
    };
    std::wostringstream text;
    for (const auto& [name, value] : texts)
        text << name << L'=' << *value << L'\n';
    text << L"read=" << data.m_bPropertiesReadFromServer << L"\nwrite="
         << data.m_bPropertiesWriteToServer << L'\n';
    // Jobs, their settings and the locked keys are written in stored order, so two records with
    // the same entries in a different order do not compare equal.
    for (const auto& job : data.m_vecJobs) {
        text << L"job " << job->m_strJobID << L" title=" << job->m_strTitle << L" ppd="
             << job->m_strPPDFileName << L" flags=" << job->m_nFlags << L"\n";
        for (const KeyValue& pair : job->m_vecProperties)
            text << L"  " << pair.key << L"=" << pair.value << L"\n";
    }
    for (const CStdStr<wchar_t>& key : data.m_vecLockedKeys)
        text << L"locked " << key << L"\n";
    return text.str();
}

CJPXMLInputData ReadWithModuleParser(const std::string& document)
{
    CJPXMLInputData data;
    XMLParser parser;
    // Entities have to be decoded here: the toolkit decodes them while loading, so `s&amp;cret`
    // would otherwise stay as written on this side and come out as `s&cret` on the other.
    parser.Translate(StrFmt::string2String(document).c_str(), /*decodeAttributeEntities=*/true);
    CJPQuarnXMLInputVisitor(data).ParseXMLData(&parser);
    return data;
}

// Holds the record by value, so it outlives the toolkit's document, which is gone once the read
// returns.
struct ToolkitRead
{
    bool isHandled = false;
    CJPXMLInputData data;
};

ToolkitRead ReadWithToolkit(const std::string& document)
{
    const wxLogNull quiet; // the toolkit reports a broken document on its own
    // The stream reads straight from the string's memory without copying it, so `document` must
    // live until the load is done. The explicit size avoids depending on a terminating null.
    wxMemoryInputStream input(document.data(), document.size());
    wxXmlDocument parsed;
    ToolkitRead read;
    // The result of the load is not looked at: after a failure the document has no root, and
    // HandleConfig is expected to refuse that. `isHandled` therefore covers both steps.
    parsed.Load(input, "UTF-8");
    read.isHandled = CJPXMLInputDataVisitor(read.data).HandleConfig(parsed.GetRoot());
    return read;
}

// The expected side is the other reader's record, not fixed values, so this test proves agreement
// between the two. A case added here needs no expected output, but a mistake shared by both
// readers would pass.
TEST(ToolkitSessionReader, StoresEachDocumentAsTheModuleParsersReaderDoes)
{
    struct Case
    {
        const char* name;
        std::string document;
    };
    // The documents aim at places where two readers easily part: a key that is empty or missing, a
    // value that is missing, numbers with trailing letters or leading blanks, elements at
    // unexpected depths, and text or comments between elements. Two of them have unusual structure
    // but are well formed, so they too must count as handled.
    const Case cases[] = {
        {"session document",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<JPServerData version=\"1.1\">\n"
         "  <Configuration ServerIPAddress=\"10.0.0.7\" UserID=\"operator\" Pswd=\"s&amp;cret\"\n"
         "                 Locale=\"en_US\" Encoding=\"UTF8\" TemporaryPath=\"/tmp/jp\"\n"
         "                 AppSessionID=\"s1\" DeviceName=\"Front\" MaxNumCopies=\"9\"/>\n"
         "</JPServerData>\n"},
        {"job document with settings, dropped settings and locked keys",
         "<JPData version=\"1.1\">\n"
         "  <JobConfiguration Flags=\"4100\" WindowCaption=\"Jobs\" MainWindowLabel=\"Main\"\n"
         "                    PropertiesReadFromServer=\"TRUE\" PropertiesWriteToServer=\"yes\"/>\n"
         "  <ListOfJobs>\n"
         "    <JobProperties JobID=\"12\" title=\"Caf\xC3\xA9\" Flags=\"12abc\">\n"
         "      <KeyValue key=\"*Duplex\" value=\"DuplexNoTumble\"/>\n"
         "      <KeyValue key=\"\" value=\"dropped\"/>\n"
         "      <KeyValue value=\"dropped too\"/>\n"
         "      <KeyValue key=\"*Copies\"/>\n"
         "    </JobProperties>\n"
         "    <JobProperties JobID=\"3\" PPDFileName=\"press.ppd\" Flags=\"  -7\">\n"
         "      <KeyValue key=\"*Collate\" value=\"True\"><KeyValue key=\"*Deep\"/></KeyValue>\n"
         "    </JobProperties>\n"
         "  </ListOfJobs>\n"
         "  <ListOfLockedVPkeys>\n"
         "    <KeyValue value=\"*Duplex\"/><KeyValue key=\"*Ignored\" value=\"\"/>\n"
         "  </ListOfLockedVPkeys>\n"
         "</JPData>\n"},
        {"a second configuration changes only what it carries",
         "<JPData><Configuration UserID=\"first\" Locale=\"de_DE\" "
         "PropertiesReadFromServer=\"true\"/>"
         "<Configuration UserID=\"second\" PropertiesReadFromServer=\"false\"/></JPData>"},
        {"unknown root and places",
         "<Other version=\"9\"><Configuration UserID=\"read\"/>"
         "<Wrapper><Configuration UserID=\"too deep\"/><JobProperties JobID=\"5\"/></Wrapper>"
         "<KeyValue value=\"*NotLocked\"/></Other>"},
        {"text, comments and character data between the elements",
         "<JPData>text<!-- a comment --><ListOfJobs><![CDATA[data]]>"
         "<JobProperties JobID=\"1\">more text<KeyValue key=\"*A\" value=\"b\"/>"
         "</JobProperties></ListOfJobs></JPData>"},
        {"settings before any job",
         "<JPData><X><Y><KeyValue key=\"*A\" value=\"b\"/></Y></X>"
         "<ListOfJobs><JobProperties JobID=\"1\"/></ListOfJobs></JPData>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolkitRead read = ReadWithToolkit(c.document);
        EXPECT_TRUE(read.isHandled);
        EXPECT_EQ(RecordText(read.data), RecordText(ReadWithModuleParser(c.document)));
    }
}

// A missing attribute leaves its flag at the default, which is true. One that is present sets the
// flag to true just for the word "true" in any case: "yes", an empty value and "true " with its
// trailing blank all give false.
TEST(ToolkitSessionReader, ReadsTheTwoConnectionFlags)
{
    struct Case
    {
        const char* attributes;
        bool useConnection;
        bool getOutsideSettings;
    };
    const Case cases[] = {
        {"", true, true},
        {"UseConnection=\"TRUE\" GetOutsidePPDSettings=\"true\"", true, true},
        {"UseConnection=\"false\"", false, true},
        {"GetOutsidePPDSettings=\"yes\"", true, false},
        {"UseConnection=\"\" GetOutsidePPDSettings=\"true \"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const std::string document =
            std::string("<JPData><Configuration ") + c.attributes + "/></JPData>";
        const ToolkitRead read = ReadWithToolkit(document);
        EXPECT_EQ(read.data.m_bUseConnection, c.useConnection);
        EXPECT_EQ(read.data.m_bGetOutsidePPDSettings, c.getOutsideSettings);
        // The module parser's reader leaves both flags at their default of true even where the
        // document says "false".
        const CJPXMLInputData parsed = ReadWithModuleParser(document);
        EXPECT_TRUE(parsed.m_bUseConnection && parsed.m_bGetOutsidePPDSettings)
            << "only the toolkit's reader reads them";
    }
}

// The toolkit builds its whole tree before the visitor sees a node, so a late error leaves nothing
// behind: in the third document the complete Configuration comes before the break, yet its user is
// not stored. The others cover empty input, plain text, a repeated attribute, a wrong end tag, a
// second root and a cut-off UTF-8 sequence.
TEST(ToolkitSessionReader, ADocumentTheToolkitCannotReadStoresNothing)
{
    const std::string documents[] = {
        "",
        "not a document",
        "<JPData version=\"1.1\"><Configuration UserID=\"operator\"/><ListOfJobs>",
        "<JPData version=\"1.1\"><Configuration UserID=\"a\" UserID=\"b\"/></JPData>",
        "<JPData version=\"1.1\"></Other>",
        "<JPData version=\"1.1\"/><JPData version=\"2\"/>",
        "<JPData version=\"\xC3\"/>",
    };
    // The reference is a freshly built record, so the test keeps working when the defaults change.
    const std::wstring empty = RecordText(CJPXMLInputData());
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        const ToolkitRead read = ReadWithToolkit(document);
        EXPECT_FALSE(read.isHandled);
        EXPECT_EQ(RecordText(read.data), empty);
    }
}

// An element with an unknown name is accepted as root, as the `Other` document above shows, so it
// is the node's type that gets this one refused, not its name.
TEST(ToolkitSessionReader, ANodeThatIsNoElementIsNoRoot)
{
    wxXmlNode text(wxXML_TEXT_NODE, "text", "JPData");
    CJPXMLInputData data;
    EXPECT_FALSE(CJPXMLInputDataVisitor(data).HandleConfig(&text));
    EXPECT_EQ(RecordText(data), RecordText(CJPXMLInputData()));
}

// Far below the settings nothing is stored, and nothing there is walked either.
TEST(ToolkitSessionReader, DeepNestingBelowTheSettingsIsPassedOver)
{
    // The nesting is 20000 levels deep so that a reader calling itself once for each level would
    // use a great deal of stack.
    constexpr int Depth = 20000;
    std::string document = "<JPData><ListOfJobs><JobProperties JobID=\"1\">"
                           "<KeyValue key=\"*A\" value=\"b\">";
    for (int level = 0; level < Depth; ++level)
        document += "<KeyValue key=\"*Deep\" value=\"x\">";
    // Each opened element must be closed again, or the toolkit would reject the document and the
    // depth would not be tested at all.
    for (int level = 0; level < Depth; ++level)
        document += "</KeyValue>";
    document += "</KeyValue></JobProperties></ListOfJobs></JPData>";
    const ToolkitRead read = ReadWithToolkit(document);
    ASSERT_TRUE(read.isHandled);
    // The sizes are asserted, not just expected, because the lines below index into the vectors.
    // One setting out of 20001 is stored: the outer `*A`.
    ASSERT_EQ(read.data.m_vecJobs.size(), 1u);
    ASSERT_EQ(read.data.m_vecJobs[0]->m_vecProperties.size(), 1u);
    EXPECT_EQ(read.data.m_vecJobs[0]->m_vecProperties[0].key, L"*A");
}

} // namespace
