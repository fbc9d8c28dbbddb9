// Host session and job documents read by LoadXMLBuffer into CJPXMLInputData.
#include "CJPXMLInputData.h"
#include "JPWHelpers.h"

#include "StrFmt.h"
#include "XMLParser.h"
#include "XmlElementLines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Owns the record through a unique_ptr, so a test that stops at a failed assertion still frees it.
struct Loaded
{
    int32_t result = 0;
    std::unique_ptr<CJPXMLInputData> data;
};

// Starts with an empty place, so LoadXMLBuffer has to create the record. Ownership is taken over
// whatever the result is, because a record is also handed out when the document is refused.
Loaded Load(const std::wstring& text)
{
    CJPXMLInputData* data = nullptr;
    Loaded loaded;
    loaded.result = LoadXMLBuffer(text.c_str(), &data, false);
    loaded.data.reset(data);
    return loaded;
}

// UTF-8 bytes handed in one per wide character, as some hosts do.
std::wstring Widened(const std::string& bytes)
{
    std::wstring text;
    // The unsigned type matters: with a signed char the byte 0xC3 would be negative and widen to a
    // huge or negative value, not to U+00C3.
    for (unsigned char byte : bytes)
        text += static_cast<wchar_t>(byte);
    return text;
}

const char SessionDocument[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<JPServerData version=\"1.1\">\n"
    "  <Configuration ServerIPAddress=\"10.0.0.7\" UserID=\"operator\" Pswd=\"s&amp;cret\"\n"
    "                 Locale=\"en_US\" Encoding=\"UTF8\" TemporaryPath=\"/tmp/jp\"/>\n"
    "</JPServerData>\n";

// The first job has four settings, two of them without a usable key. The second has one setting
// nested in another, and the locked list holds one entry with a value and two without.
const char JobDocument[] =
    "<JPData version=\"1.1\">\n"
    "  <JobConfiguration Flags=\"4100\" WindowCaption=\"Jobs\" MainWindowLabel=\"Main\"\n"
    "                    PropertiesReadFromServer=\"TRUE\" PropertiesWriteToServer=\"yes\"/>\n"
    "  <ListOfJobs>\n"
    "    <JobProperties JobID=\"12\" title=\"First\" Flags=\"12abc\">\n"
    "      <KeyValue key=\"*Duplex\" value=\"DuplexNoTumble\"/>\n"
    "      <KeyValue key=\"\" value=\"dropped\"/>\n"
    "      <KeyValue value=\"dropped too\"/>\n"
    "      <KeyValue key=\"*Copies\"/>\n"
    "    </JobProperties>\n"
    "    <JobProperties JobID=\"3\" PPDFileName=\"press.ppd\">\n"
    "      <KeyValue key=\"*Collate\" value=\"True\"><KeyValue key=\"*Deep\" "
    "value=\"x\"/></KeyValue>\n"
    "    </JobProperties>\n"
    "  </ListOfJobs>\n"
    "  <ListOfLockedVPkeys>\n"
    "    <KeyValue value=\"*Duplex\"/>\n"
    "    <KeyValue key=\"*Ignored\" value=\"\"/>\n"
    "    <KeyValue key=\"*Ignored\"/>\n"
    "  </ListOfLockedVPkeys>\n"
    "</JPData>\n";

} // namespace

// Compares the module's parser with expat on the element level, before a record is involved. A
// failure here points to the parser, while a failure in the tests below alone points to the step
// that fills the record.
TEST(SessionXML, TheHostDocumentsReadAsExpatReadsThem)
{
    for (const char* document : {SessionDocument, JobDocument}) {
        XMLParser parser;
        ASSERT_EQ(parser.Translate(StrFmt::string2String(document).c_str(), true), kXMLParseOk);
        ElementLines lines;
        CollectElements(*parser.GetRoot(), lines);
        EXPECT_EQ(lines, ExpatElements(document));
    }
}

// The password is written as `s&amp;cret` and must arrive as `s&cret`, so entities in attributes
// are decoded on the way into the record.
TEST(SessionXML, ReadsTheConnectionOfASessionDocument)
{
    const Loaded loaded = Load(StrFmt::string2String(SessionDocument));
    ASSERT_EQ(loaded.result, 0);
    const CJPXMLInputData& data = *loaded.data;
    EXPECT_EQ(data.m_strVersion, L"1.1");
    EXPECT_EQ(data.m_strServerIPAddress, L"10.0.0.7");
    EXPECT_EQ(data.m_strUserID, L"operator");
    EXPECT_EQ(data.m_strPswd, L"s&cret");
    EXPECT_EQ(data.m_strLocale, L"en_US");
    EXPECT_EQ(data.m_strEncoding, L"UTF8");
    EXPECT_EQ(data.m_strTemporaryPath, L"/tmp/jp");
    EXPECT_TRUE(data.m_vecJobs.empty());
}

// The expected values follow from JobDocument: "TRUE" sets its flag and "yes" does not, and
// "12abc" gives the number 12. Sizes are asserted before the vectors are indexed.
TEST(SessionXML, ReadsJobsInOrderWithTheirOwnSettingsAndTheLockedKeys)
{
    const Loaded loaded = Load(StrFmt::string2String(JobDocument));
    ASSERT_EQ(loaded.result, 0);
    const CJPXMLInputData& data = *loaded.data;
    EXPECT_EQ(data.m_strFlags, L"4100");
    EXPECT_EQ(data.m_strWindowCaption, L"Jobs");
    EXPECT_TRUE(data.m_bPropertiesReadFromServer);
    EXPECT_FALSE(data.m_bPropertiesWriteToServer);
    ASSERT_EQ(data.m_vecJobs.size(), 2u);
    const stJPjobInfo& first = *data.m_vecJobs[0];
    EXPECT_EQ(first.m_strJobID, L"12");
    EXPECT_EQ(first.m_strTitle, L"First");
    EXPECT_EQ(first.m_nFlags, 12);
    // Two of the four settings remain: those with an empty or a missing key are dropped, while
    // `*Copies`, which has a key but no value, is kept with an empty value.
    ASSERT_EQ(first.m_vecProperties.size(), 2u);
    EXPECT_EQ(first.m_vecProperties[0].key, L"*Duplex");
    EXPECT_EQ(first.m_vecProperties[1].key, L"*Copies");
    EXPECT_EQ(first.m_vecProperties[1].value, L"");
    const stJPjobInfo& second = *data.m_vecJobs[1];
    EXPECT_EQ(second.m_strJobID, L"3");
    EXPECT_EQ(second.m_strPPDFileName, L"press.ppd");
    // This job carries no Flags attribute, and the field then reads 0.
    EXPECT_EQ(second.m_nFlags, 0);
    ASSERT_EQ(second.m_vecProperties.size(), 1u) << "nothing deeper than a job's settings";
    EXPECT_EQ(second.m_vecProperties[0].key, L"*Collate");
    // A locked key is taken from the `value` attribute, not from `key`; entries whose value is
    // empty or missing add nothing.
    EXPECT_EQ(data.m_vecLockedKeys, std::vector<CStdStr<wchar_t>>{L"*Duplex"});
}

// The whole value must equal "true" with case ignored. Nothing is trimmed, so a blank on either
// side makes it false, and so does the number 1.
TEST(SessionXML, FlagsAreTrueOnlyForTrueInAnyCase)
{
    const struct
    {
        const wchar_t* value;
        bool set;
    } cases[] = {{L"TRUE", true},   {L"true", true}, {L"tRuE", true},
                 {L"yes", false},   {L"1", false},   {L"true ", false},
                 {L" true", false}, {L"", false},    {L"truex", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value));
        const Loaded loaded =
            Load(std::wstring(L"<JPData><JobConfiguration PropertiesWriteToServer=\"") + c.value +
                 L"\"/></JPData>");
        ASSERT_EQ(loaded.result, 0);
        EXPECT_EQ(loaded.data->m_bPropertiesWriteToServer, c.set);
    }
}

// Leading blanks are skipped, a sign is accepted and digits are read up to the first other
// character: "  -7" gives -7 and "12abc" gives 12. Without a digit the result is 0 and the
// document is still accepted. Both ends of the 32-bit range are valid.
TEST(SessionXML, JobFlagsAreTheLeadingNumber)
{
    const struct
    {
        const wchar_t* element;
        int32_t flags;
    } cases[] = {
        {L"<JobProperties JobID=\"1\"/>", 0},           {L"<JobProperties Flags=\"12abc\"/>", 12},
        {L"<JobProperties Flags=\"  -7\"/>", -7},       {L"<JobProperties Flags=\"abc\"/>", 0},
        {L"<JobProperties Flags=\"8192\"/>", 8192},     {L"<JobProperties Flags=\"\"/>", 0},
        {L"<JobProperties Flags=\"+5\"/>", 5},          {L"<JobProperties Flags=\"-\"/>", 0},
        {L"<JobProperties Flags=\"2147483647\"/>", 2147483647},
        {L"<JobProperties Flags=\"-2147483648\"/>", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.element));
        const Loaded loaded =
            Load(std::wstring(L"<JPData><ListOfJobs>") + c.element + L"</ListOfJobs></JPData>");
        EXPECT_EQ(loaded.result, 0);
        ASSERT_EQ(loaded.data->m_vecJobs.size(), 1u);
        EXPECT_EQ(loaded.data->m_vecJobs[0]->m_nFlags, c.flags);
    }
}

// A flag word that does not fit its 32 bits is refused as a malformed document is, rather than
// read as some other number; what was read stays in the record.
TEST(SessionXML, FlagsBeyondTheirFieldAreRefused)
{
    // The first two lie one beyond either end of the range and the third does not fit 64 bits
    // either. The last is 2 to the power of 32 behind a blank, a sign and zeros: cut down to 32
    // bits it would be 0 and look like an ordinary value.
    const wchar_t* const numbers[] = {L"2147483648", L"-2147483649", L"99999999999999999999",
                                      L" +00000000004294967296abc"};
    for (const wchar_t* number : numbers) {
        const std::wstring flags = std::wstring(L"Flags=\"") + number + L"\"";
        // The same number is tried in both places that carry flags. The configuration keeps its
        // flags as text, yet the range applies there too.
        for (const std::wstring& document :
             {L"<JPData><JobConfiguration " + flags + L" WindowCaption=\"Jobs\"/></JPData>",
              L"<JPData><ListOfJobs><JobProperties JobID=\"1\" " + flags +
                  L"/></ListOfJobs></JPData>"}) {
            SCOPED_TRACE(testing::PrintToString(document));
            const Loaded loaded = Load(document);
            EXPECT_EQ(loaded.result, -3055);
            // A refusal still hands out a record, so a caller must look at the result or at
            // IsValid() and not take a non-null pointer for success.
            ASSERT_NE(loaded.data, nullptr);
            EXPECT_FALSE(loaded.data->IsValid());
        }
    }
    // The lowest number that fits is accepted, which pins the limit from the inner side.
    const Loaded fits = Load(L"<JPData><JobConfiguration Flags=\"-2147483648\"/></JPData>");
    EXPECT_EQ(fits.result, 0);
    EXPECT_TRUE(fits.data->IsValid());
}

// Attributes missing from the second element leave the earlier values alone, so Locale stays
// "de_DE" while UserID becomes "second". Flags can be switched on but not off: the later "false"
// has no effect.
TEST(SessionXML, ASecondConfigurationChangesOnlyWhatItCarries)
{
    const Loaded loaded =
        Load(L"<JPData><Configuration UserID=\"first\" Locale=\"de_DE\" "
             L"PropertiesReadFromServer=\"true\"/>"
             L"<Configuration UserID=\"second\" PropertiesReadFromServer=\"false\"/></JPData>");
    EXPECT_EQ(loaded.data->m_strUserID, L"second");
    EXPECT_EQ(loaded.data->m_strLocale, L"de_DE");
    EXPECT_TRUE(loaded.data->m_bPropertiesReadFromServer) << "a flag is never cleared";
}

// The places are checked unevenly. Under an unknown root the version is ignored but a
// Configuration directly below is read; the one inside Wrapper is not, while the job beside it is.
// A KeyValue outside the locked list locks nothing.
TEST(SessionXML, OnlyTheKnownRootsAndPlacesAreRead)
{
    const Loaded loaded =
        Load(L"<Other version=\"9\"><Configuration UserID=\"read\"/>"
             L"<Wrapper><Configuration UserID=\"too deep\"/><JobProperties JobID=\"5\"/></Wrapper>"
             L"<KeyValue value=\"*NotLocked\"/></Other>");
    EXPECT_EQ(loaded.data->m_strVersion, L"");
    EXPECT_EQ(loaded.data->m_strUserID, L"read");
    ASSERT_EQ(loaded.data->m_vecJobs.size(), 1u) << "a job's parent is not compared";
    EXPECT_TRUE(loaded.data->m_vecLockedKeys.empty());
}

// Bytes are joined back into characters just when the declaration itself names the encoding in
// lower case: the pair C3 A9 then becomes U+00E9. With "UTF-8" in capitals, or with "utf-8"
// further down in the document, it stays two characters.
TEST(SessionXML, WidenedUtf8IsDecodedOnlyWhenTheDeclarationSaysSo)
{
    const std::string declared = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    const std::string body = "<JPData><Configuration UserID=\"Ren\xC3\xA9\"/></JPData>";
    struct Case
    {
        const char* name;
        std::wstring text;
        std::wstring user;
    };
    // The last two cases carry the lower-case declaration and still must stay as they are: one
    // holds characters above 0xFF, which cannot be single bytes, and in the other a lone E9 is not
    // valid UTF-8. Neither is an error, so the result is 0 for them as well.
    const Case cases[] = {
        {"lower-case utf-8", Widened(declared + body), L"Ren\u00E9"},
        {"upper-case UTF-8", Widened("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body),
         L"Ren\u00C3\u00A9"},
        {"utf-8 past the declaration",
         Widened("<?xml version=\"1.0\"?><JPData><Configuration Encoding=\"utf-8\" "
                 "UserID=\"Ren\xC3\xA9\"/></JPData>"),
         L"Ren\u00C3\u00A9"},
        {"real wide text",
         StrFmt::string2String(declared) + L"<JPData><Configuration UserID=\"Ren\u00C3\u00A9\" "
                                           L"Locale=\"\u65E5\u672C\"/></JPData>",
         L"Ren\u00C3\u00A9"},
        {"not UTF-8 bytes",
         Widened(declared + "<JPData><Configuration UserID=\"Ren\xE9\"/></JPData>"), L"Ren\u00E9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = Load(c.text);
        ASSERT_EQ(loaded.result, 0);
        EXPECT_EQ(loaded.data->m_strUserID, c.user);
    }
}

// The caller passes the address of its pointer and owns whatever is there afterwards. The test
// allows the record to be reused or replaced, but nothing of its old content may remain.
TEST(SessionXML, LoadingReplacesTheRecordInThePlace)
{
    CJPXMLInputData* data = new CJPXMLInputData;
    data->m_strUserID = L"old";
    // Used for comparing addresses and not read through, since the load may have freed the record
    // it points to.
    const CJPXMLInputData* const old = data;
    ASSERT_EQ(LoadXMLBuffer(L"<JPData version=\"2\"/>", &data, true), 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_strVersion, L"2");
    EXPECT_EQ(data->m_strUserID, L"") << (data == old ? "same record" : "new record");

    // Empty text is refused with -3004 but still leaves an empty record in the place, so version
    // "2" is gone. Null text gives the same code and leaves the pointer as it was.
    EXPECT_EQ(LoadXMLBuffer(L"", &data, false), -3004);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_strVersion, L"") << "an empty record is in place";
    const CJPXMLInputData* const empty = data;
    EXPECT_EQ(LoadXMLBuffer(nullptr, &data, false), -3004);
    EXPECT_EQ(data, empty);
    EXPECT_EQ(LoadXMLBuffer(L"<JPData/>", nullptr, false), -3004);
    delete data;
}

// The text breaks off with three elements open. What came before the break stays in the record, so
// just the result -3055 tells a partial record from a complete one.
TEST(SessionXML, AnUnreadableDocumentKeepsWhatWasReadAndSaysSo)
{
    const Loaded loaded =
        Load(L"<JPData version=\"1.1\"><Configuration UserID=\"operator\"/><ListOfJobs>"
             L"<JobProperties JobID=\"7\"><KeyValue key=\"*Duplex\" value=\"None\"/>");
    EXPECT_EQ(loaded.result, -3055);
    ASSERT_NE(loaded.data, nullptr);
    EXPECT_EQ(loaded.data->m_strVersion, L"1.1");
    EXPECT_EQ(loaded.data->m_strUserID, L"operator");

    // Text without any markup gives the same code, and the record exists here too, merely without
    // jobs.
    const Loaded garbage = Load(L"not a document");
    EXPECT_EQ(garbage.result, -3055);
    EXPECT_TRUE(garbage.data->m_vecJobs.empty());
}
