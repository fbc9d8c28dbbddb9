// The changed-settings document: its shapes against golden files, what a standard XML reader and
// the toolkit make of it, and the lists a bridge may hand in.
#include "CJPXMLWriter.h"

#include "FileContents.h"
#include "gateway/ApResultCodes.h"
#include "JPWHelpers.h"
#include "StrFmt.h"
#include "TestPaths.h"
#include "XmlLint.h"

using quarn_ap_internal_framework::kApEncodingNotSupported;
using quarn_ap_internal_framework::kApNullParameter;

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::vector<KeyValue> FirstJob = {{L"*Duplex", L"DuplexNoTumble"}, {L"*Copies", L"2"}};
const std::vector<KeyValue> SecondJob = {{L"*Copies", L"5"}};
// The writer puts just the keys of locked pairs into the document, so the text "ignored" must not
// turn up in the output.
const std::vector<KeyValue> LockedKeys = {{L"*Duplex", L"ignored"}, {L"*Collate", L""}};

// Widens the file's text so that it can be compared directly with what the writer returns.
CStdStr<wchar_t> Golden(const std::string& name)
{
    return StrFmt::string2String(FileContents(FixturesDir() + "/sdm/changes/" + name));
}

// A flat list whose texts point into `pairs`, as the module hands one over.
struct FlatList
{
    explicit FlatList(std::vector<SDMKeyValue> pairs) : entries(std::move(pairs))
    {
        // Taken from the member after the move, since the parameter no longer holds the array. The
        // list borrows this array, so the FlatList must outlive its use and its entries must not
        // be resized.
        list.pKeyValues = entries.data();
        list.nCount = static_cast<int32_t>(entries.size());
    }
    std::vector<SDMKeyValue> entries;
    SDMKeyValueList list{};
};

// Lets a unique_ptr own a libxml2 document, so it is also freed when a failed ASSERT leaves the
// test early.
struct XmlDocFree
{
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

std::string AttributeOf(xmlNode* element, const char* name)
{
    // xmlGetProp returns a copy that the caller must free, hence the std::string made before
    // xmlFree. An absent attribute gives "<missing>", which keeps it apart from one that is
    // present but empty.
    xmlChar* value = xmlGetProp(element, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "<missing>";
    xmlFree(value);
    return text;
}

// Skips the text nodes that the document's line breaks and indentation become in the tree, so the
// sizes and indexes used by the tests count elements alone.
std::vector<xmlNode*> ElementsOf(xmlNode* parent)
{
    std::vector<xmlNode*> elements;
    for (xmlNode* child = parent->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            elements.push_back(child);
    return elements;
}

} // namespace

TEST(ChangesWriter, WritesEachShapeAsItsGoldenFileAndTheSameTextTwice)
{
    struct Case
    {
        const char* golden;
        // An ASSERT that fails in here returns from the lambda alone; the test is marked failed,
        // but its loop goes on.
        std::function<void(CJPXMLWriter&)> fill;
    };
    const Case cases[] = {
        {"one-job-with-locked-keys.xml",
         [](CJPXMLWriter& writer) {
             ASSERT_EQ(writer.AddJobKeyValues(L"17", FirstJob), 0);
             ASSERT_EQ(writer.AddLockedKeyValues(LockedKeys), 0);
         }},
        {"two-jobs-drop-locked-keys.xml",
         [](CJPXMLWriter& writer) {
             ASSERT_EQ(writer.AddJobKeyValues(L"17", FirstJob), 0);
             ASSERT_EQ(writer.AddJobKeyValues(L"18", SecondJob), 0);
             ASSERT_EQ(writer.AddLockedKeyValues(LockedKeys), 0);
         }},
        {"locked-keys-before-jobs.xml",
         [](CJPXMLWriter& writer) {
             ASSERT_EQ(writer.AddLockedKeyValues(LockedKeys), 0);
             ASSERT_EQ(writer.AddJobKeyValues(L"18", SecondJob), 0);
             ASSERT_EQ(writer.AddJobKeyValues(L"19", std::vector<KeyValue>()), 0);
         }},
        {"locked-keys-only.xml",
         [](CJPXMLWriter& writer) { ASSERT_EQ(writer.AddLockedKeyValues(LockedKeys), 0); }},
        {"no-records.xml", [](CJPXMLWriter&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        CJPXMLWriter writer;
        c.fill(writer);
        // Starts non-empty to show that WriteChanges replaces the text. The second call starts
        // from an empty string and must give the same result, so writing neither uses up nor
        // alters the records.
        CStdStr<wchar_t> first = L"previous text";
        CStdStr<wchar_t> second;
        EXPECT_EQ(writer.WriteChanges(first), 0);
        EXPECT_EQ(writer.WriteChanges(second), 0);
        EXPECT_EQ(first, Golden(c.golden));
        EXPECT_EQ(second, first);
        EXPECT_TRUE(XmlLintAccepts(first));
    }
}

TEST(ChangesWriter, ValuesReadBackThroughAStandardReader)
{
    // Holds the characters that need escaping in an attribute, some outside ASCII and one beyond
    // U+FFFF. The tab and line ends matter most: an XML reader turns them into spaces when they
    // stand raw in an attribute, so they read back unchanged only if written as character
    // references.
    const std::vector<KeyValue> pairs = {
        {L"*Note", L"Tom & Jerry <draft> say \"hi\" 'ok'"},
        {L"*Title", L"\u65E5\u672C\u8A9E \u20AC \u0416 \U0001F5A8"},
        {L"*Lines", L"first\tsecond\nthird\r"},
        {L"*Empty", L""},
    };
    CJPXMLWriter writer;
    ASSERT_EQ(writer.AddJobKeyValues(L"\u00E9t\u00E9 & \u4E00", pairs), 0);
    CStdStr<wchar_t> text;
    ASSERT_EQ(writer.WriteChanges(text), 0);
    ASSERT_TRUE(XmlLintAccepts(text));

    const std::string bytes = StrFmt::String2string(text, false);
    std::unique_ptr<xmlDoc, XmlDocFree> document(
        xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "changes.xml", nullptr, 0));
    ASSERT_NE(document, nullptr);
    const std::vector<xmlNode*> lists = ElementsOf(xmlDocGetRootElement(document.get()));
    // One list, because no locked keys were added: an absent list is left out and not written
    // empty.
    ASSERT_EQ(lists.size(), 1u);
    const std::vector<xmlNode*> jobs = ElementsOf(lists[0]);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(AttributeOf(jobs[0], "JobID"),
              StrFmt::String2string(L"\u00E9t\u00E9 & \u4E00", false));
    const std::vector<xmlNode*> read = ElementsOf(jobs[0]);
    ASSERT_EQ(read.size(), pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(AttributeOf(read[i], "key"), StrFmt::String2string(pairs[i].key, false));
        EXPECT_EQ(AttributeOf(read[i], "value"), StrFmt::String2string(pairs[i].value, false));
    }
}

TEST(ChangesWriter, MatchesTheToolkitsSerialisationOfTheSameTree)
{
    const std::vector<KeyValue> pairs = {{L"*Note", L"a&b <c> \"d\"\te\nf\r"},
                                         {L"*Title", L"\u65E5\u672C \u00E9"}};
    CJPXMLWriter writer;
    ASSERT_EQ(writer.AddJobKeyValues(L"7", pairs), 0);
    ASSERT_EQ(writer.AddLockedKeyValues(pairs), 0);
    CStdStr<wchar_t> ours;
    ASSERT_EQ(writer.WriteChanges(ours), 0);

    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "JPData");
    // Created before the jobs yet saved after them, since a new child goes to the front of its
    // parent. This gives the order the writer uses, ListOfJobs and then ListOfLockedVPkeys.
    auto* locked = new wxXmlNode(root, wxXML_ELEMENT_NODE, "ListOfLockedVPkeys");
    auto* jobs = new wxXmlNode(root, wxXML_ELEMENT_NODE, "ListOfJobs");
    auto* job = new wxXmlNode(jobs, wxXML_ELEMENT_NODE, "JobProperties");
    job->AddAttribute("JobID", "7");
    // wxXmlNode's parent constructor puts each new child first: add in reverse order.
    for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair) {
        auto* keyElement = new wxXmlNode(locked, wxXML_ELEMENT_NODE, "KeyValue");
        // A locked key stands in the "value" attribute, with no "key" attribute and without the
        // pair's own value.
        keyElement->AddAttribute("value", wxString(pair->key.c_str()));
        auto* pairElement = new wxXmlNode(job, wxXML_ELEMENT_NODE, "KeyValue");
        pairElement->AddAttribute("key", wxString(pair->key.c_str()));
        pairElement->AddAttribute("value", wxString(pair->value.c_str()));
    }
    wxXmlDocument document;
    // The document takes ownership of the root and with it the whole tree, so none of the nodes
    // made with new is deleted here.
    document.SetRoot(root);
    wxString saved;
    wxStringOutputStream stream(&saved, wxConvUTF8);
    ASSERT_TRUE(document.Save(stream));
    // Compares the full text, so indentation, line ends, attribute order and the form of each
    // escape must match the toolkit's, not just the meaning.
    EXPECT_EQ(ours, CStdStr<wchar_t>(saved.wc_str()));
}

TEST(ChangesWriter, NullListsAreRefusedAndLeaveTheRecordsAsTheyWere)
{
    CJPXMLWriter writer;
    // The cast picks the overload for flat lists; the other one takes a vector.
    EXPECT_EQ(writer.AddJobKeyValues(L"1", static_cast<const SDMKeyValueList*>(nullptr)),
              kApNullParameter);
    EXPECT_EQ(writer.AddLockedKeyValues(static_cast<const SDMKeyValueList*>(nullptr)),
              kApNullParameter);
    CStdStr<wchar_t> text;
    ASSERT_EQ(writer.WriteChanges(text), 0);
    // The same text as from a writer that was given nothing: the refused call did not leave an
    // empty job "1" behind.
    EXPECT_EQ(text, Golden("no-records.xml"));
}

TEST(ChangesWriter, FlatListsWithNullOrMissingTextsGiveWhatTheyHold)
{
    wchar_t key[] = L"*Copies";
    wchar_t value[] = L"3";
    wchar_t lockedKey[] = L"*Duplex";
    // A null key drops its pair, a null value reads as empty.
    FlatList pairs({SDMKeyValue{key, value}, {nullptr, value}, {key, nullptr}});
    FlatList locked({SDMKeyValue{lockedKey, nullptr}, {nullptr, value}});
    FlatList noArray(std::vector<SDMKeyValue>{});
    // Claims three entries over an empty array. The job is still recorded, but without pairs.
    noArray.list.nCount = 3;
    FlatList negative({SDMKeyValue{key, value}});
    // A negative count reads as zero, although one valid entry is there.
    negative.list.nCount = -1;

    CJPXMLWriter writer;
    ASSERT_EQ(writer.AddJobKeyValues(L"1", &pairs.list), 0);
    ASSERT_EQ(writer.AddJobKeyValues(L"2", &noArray.list), 0);
    ASSERT_EQ(writer.AddJobKeyValues(L"3", &negative.list), 0);
    ASSERT_EQ(writer.AddLockedKeyValues(&locked.list), 0);
    CStdStr<wchar_t> text;
    ASSERT_EQ(writer.WriteChanges(text), 0);
    // Two of the three pairs of job 1 remain, and jobs 2 and 3 are empty elements. The locked keys
    // were accepted but are absent, because the document leaves them out when it holds more than
    // one job.
    EXPECT_EQ(text, L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    L"<JPData>\n"
                    L"  <ListOfJobs>\n"
                    L"    <JobProperties JobID=\"1\">\n"
                    L"      <KeyValue key=\"*Copies\" value=\"3\"/>\n"
                    L"      <KeyValue key=\"*Copies\" value=\"\"/>\n"
                    L"    </JobProperties>\n"
                    L"    <JobProperties JobID=\"2\"/>\n"
                    L"    <JobProperties JobID=\"3\"/>\n"
                    L"  </ListOfJobs>\n"
                    L"</JPData>\n");

    // A writer without jobs keeps its locked keys, which makes the null entries visible. The
    // closing tag straight after *Duplex shows that the null key was dropped, while the null value
    // beside *Duplex did no harm.
    CJPXMLWriter single;
    ASSERT_EQ(single.AddLockedKeyValues(&locked.list), 0);
    ASSERT_EQ(single.WriteChanges(text), 0);
    EXPECT_NE(text.find(L"<KeyValue value=\"*Duplex\"/>\n  </ListOfLockedVPkeys>"),
              CStdStr<wchar_t>::npos);
}

namespace {

// Keeps the result code with the text, so a refusal can be checked for both its code and the text
// it left alone.
struct Written
{
    int32_t result;
    CStdStr<wchar_t> text;
};

// The value written under the key "*Note" by one of the two writers of host documents.
using HostWriter = std::function<Written(const std::wstring& value)>;

Written WithChangesWriter(const std::wstring& value)
{
    CJPXMLWriter writer;
    // Adding succeeds even for a forbidden character; the refusal comes from WriteChanges.
    EXPECT_EQ(writer.AddJobKeyValues(L"1", {{L"*Note", value}}), 0);
    Written written{0, L"previous text"};
    written.result = writer.WriteChanges(written.text);
    return written;
}

Written WithKeyValueListWriter(const std::wstring& value)
{
    std::wstring key = L"*Note";
    // The pair takes pointers to writable text, so the constant value is copied. Key and copy must
    // live until the write returns, as the pair merely points into them.
    std::wstring held = value;
    SDMKeyValue pair{key.data(), held.data()};
    const SDMKeyValueList list{&pair, 1};
    Written written{0, L"previous text"};
    written.result = WriteKeyValueChangesToXML(&list, written.text);
    return written;
}

// The "value" attribute of the first element that has one, as libxml2 reads it.
std::string StandardReadValue(const CStdStr<wchar_t>& text)
{
    const std::string bytes = StrFmt::String2string(text, false);
    std::unique_ptr<xmlDoc, XmlDocFree> document(
        xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "host.xml", nullptr, 0));
    if (document == nullptr)
        return "<malformed>";
    // Searches level by level because the two documents nest differently: the pairs are on the
    // third level in the key/value list and on the fourth in the changes document, below
    // JobProperties.
    std::vector<xmlNode*> level = {xmlDocGetRootElement(document.get())};
    while (!level.empty()) {
        std::vector<xmlNode*> next;
        for (xmlNode* element : level) {
            if (xmlHasProp(element, reinterpret_cast<const xmlChar*>("value")) != nullptr)
                return AttributeOf(element, "value");
            const std::vector<xmlNode*> children = ElementsOf(element);
            next.insert(next.end(), children.begin(), children.end());
        }
        level = next;
    }
    return "<missing>";
}

} // namespace

// Each character XML 1.0 allows is written and reads back as set; one it forbids makes both
// writers of host documents refuse the document and leave the text as it was, where they used to
// drop it silently (or, through the toolkit, break the attribute). Both writers escape through one
// function, so they agree on every character.
TEST(HostDocumentCharacters, BothWritersWriteEveryAllowedCharacterAndRefuseTheRest)
{
    struct Case
    {
        wchar_t c;
        bool isAllowed;
    };
    // Takes both sides of the limits of the allowed ranges: 0xD7FF and 0xE000 pass while the
    // surrogates 0xD800 and 0xDFFF between them do not, 0xFFFD passes and 0xFFFE does not,
    // 0x10FFFF passes and 0x110000 does not. The values above 0xFFFF need a 32-bit wchar_t, as on
    // Linux, and -1 tries one that is negative where wchar_t is signed.
    const Case cases[] = {
        {L'\t', true},       {L'\n', true},
        {L'\r', true},       {0x7F, true},
        {0x85, true},        {0x9F, true},
        {0xD7FF, true},      {0xE000, true},
        {0xFFFD, true},      {0x10000, true},
        {0x10FFFF, true},    {L'&', true},
        {0x01, false},       {0x1B, false},
        {0x1F, false},       {0xD800, false},
        {0xDFFF, false},     {0xFFFE, false},
        {0xFFFF, false},     {0x110000, false},
        {0x7FFFFFFF, false}, {static_cast<wchar_t>(-1), false},
    };
    const std::pair<const char*, HostWriter> writers[] = {
        {"changes", WithChangesWriter},
        {"key/value list", WithKeyValueListWriter},
    };
    for (const auto& [name, write] : writers) {
        for (const Case& c : cases) {
            // The cast prints the code as a hexadecimal number, so that -1 shows as ffffffff.
            SCOPED_TRACE(testing::Message()
                         << name << ": U+" << std::hex << static_cast<uint32_t>(c.c));
            // The letters on both sides reveal a character that is silently dropped ("ab") or that
            // cuts the value short ("a").
            const std::wstring value = std::wstring(L"a") + c.c + L"b";
            const Written written = write(value);
            if (!c.isAllowed) {
                EXPECT_EQ(written.result, kApEncodingNotSupported);
                EXPECT_EQ(StrFmt::String2string(written.text, false), "previous text");
                continue;
            }
            ASSERT_EQ(written.result, 0);
            EXPECT_EQ(StandardReadValue(written.text), StrFmt::String2string(value, false));
        }
    }
}
