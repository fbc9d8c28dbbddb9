/*
 * Exercises the helpers that search, change, load and save wxWidgets XML documents. Most tests
 * parse a short text or write a file into a TempFolder, call a helper and compare the attributes
 * left behind as ordered name=value strings. LogCapture takes over the active log target so that
 * error messages can be checked, and ElementCatcher records the node that CXmlFile::ReadConfig
 * passes to its visitor.
 */
#include "CXmlDocumentHelper.h"
#include "CXmlFile.h"
#include "CXmlFileToString.h"
#include "CXmlFileVisitor.h"
#include "CXmlNodeHelper.h"
#include "CXmlPropertyHelper.h"
#include "XmlResults.h"
#include "wxXmlDocumentWrapper.h"

#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Collects what the toolkit's error log receives while it lives.
class LogCapture : public wxLog
{
public:
    // SetActiveTarget returns the target it replaces, which the destructor must put back, or wxLog
    // would go on using a destroyed object. Captures therefore have to end in the reverse order of
    // their start.
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<wxString> messages;

protected:
    // Overriding at this level stores the bare message, before wxLog puts a time or level in
    // front, so tests can compare whole strings.
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        messages.push_back(message);
    }

private:
    wxLog* m_previous;
};

bool Contains(const std::vector<wxString>& messages, const wxString& wanted)
{
    // Matches a whole message, not a part of one.
    return std::find(messages.begin(), messages.end(), wanted) != messages.end();
}

// A private folder for the files of one test, removed with it.
class TempFolder
{
public:
    TempFolder()
    {
        // A writable array is needed because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/xmlhelper-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }

    // The path of a file in the folder, written with `contents` unless they are empty.
    CStdStr<wchar_t> File(const std::string& name, const std::string& contents = "") const
    {
        const std::string path = m_path + "/" + name;
        // The temporary stream closes at the end of this statement, so the contents are written
        // out before the path is returned. With empty contents no file is created, which is how
        // tests get the path of a missing file.
        if (!contents.empty())
            std::ofstream(path) << contents;
        return CStdStr<wchar_t>(path.c_str());
    }

private:
    std::string m_path;
};

// name=value pairs of the node's properties, in order.
std::vector<wxString> Properties(const wxXmlNode* node)
{
    std::vector<wxString> properties;
    for (const wxXmlAttribute* a = node->GetAttributes(); a != nullptr; a = a->GetNext())
        properties.push_back(a->GetName() + "=" + a->GetValue());
    return properties;
}

// The caller must keep the returned document while it uses nodes from it, since the document owns
// them.
std::unique_ptr<wxXmlDocument> Document(const char* text)
{
    auto document = std::make_unique<wxXmlDocument>();
    wxStringInputStream input(text);
    EXPECT_TRUE(document->Load(input));
    return document;
}

// Two fields are needed because ReadConfig calls the visitor with null when it finds no element:
// visited tells that call apart from no call at all.
class ElementCatcher : public CXmlFileVisitor
{
public:
    void Visit(wxXmlNode* node) override
    {
        visited = true;
        found = node;
    }
    bool visited = false;
    wxXmlNode* found = nullptr;
};

} // namespace

TEST(CXmlNodeHelper, UpdateRewritesKeepsNoStrangersAndAddsTheRest)
{
    // The attributes missing from the map stand first and last here, and side by side at the end
    // in the second document, so unlinking is tried at the head, at the tail and twice in a row.
    const auto document = Document("<r c=\"1\" a=\"old\" d=\"2\"/>");
    wxXmlNode* node = document->GetRoot();
    EXPECT_TRUE(CXmlNodeHelper::Update(node, wxPropertyMap{{"a", "new"}, {"b", "added"}}));
    EXPECT_EQ(Properties(node), (std::vector<wxString>{"a=new", "b=added"}));

    const auto wide = Document("<r a=\"old\" c=\"1\" d=\"2\"/>");
    EXPECT_TRUE(CXmlNodeHelper::Update(wide->GetRoot(), WidePropertyMap{{L"a", L"\u00e9"}}));
    EXPECT_EQ(Properties(wide->GetRoot()), (std::vector<wxString>{L"a=\u00e9"}));
}

TEST(CXmlNodeHelper, EmptyMapsChangeNothing)
{
    const auto document = Document("<r a=\"1\"/>");
    wxXmlNode* node = document->GetRoot();
    EXPECT_FALSE(CXmlNodeHelper::Update(node, wxPropertyMap()));
    EXPECT_FALSE(CXmlNodeHelper::Insert(node, WidePropertyMap()));
    EXPECT_EQ(Properties(node), (std::vector<wxString>{"a=1"}));
    // Insert does not look for an existing name: a=1 stays and a second a=3 follows it. The new
    // attributes arrive in name order, not in the order written here.
    EXPECT_TRUE(CXmlNodeHelper::Insert(node, wxPropertyMap{{"b", "2"}, {"a", "3"}}));
    EXPECT_EQ(Properties(node), (std::vector<wxString>{"a=1", "a=3", "b=2"}));
}

TEST(CXmlNodeHelper, FindLooksAtDirectChildrenBeforeAnySubtree)
{
    const auto document = Document("<r><x><y><t n=\"deep in x\"/></y></x>"
                                   "<z><t n=\"in z\"/></z><t n=\"direct\"/></r>");
    wxXmlNode* root = document->GetRoot();
    EXPECT_EQ(CXmlNodeHelper::Find(root, "t", true)->GetAttribute("n"), "direct");
    wxXmlNode* direct = root->GetChildren()->GetNext()->GetNext();
    // RemoveChild only detaches the node, so it has to be deleted by hand.
    root->RemoveChild(direct);
    delete direct;
    // The search goes down one child's subtree before the next: the match under x wins although
    // the one under z is less deep.
    EXPECT_EQ(CXmlNodeHelper::Find(root, "t", true)->GetAttribute("n"), "deep in x");
    EXPECT_EQ(CXmlNodeHelper::Find(root, "t", false), nullptr);
    wxXmlNode* x = CXmlNodeHelper::Find(root, "x", false);
    EXPECT_EQ(CXmlNodeHelper::FindNext(x, "z")->GetName(), "z");
    // The search starts after the given node, so x does not find itself.
    EXPECT_EQ(CXmlNodeHelper::FindNext(x, "x"), nullptr);
}

TEST(CXmlNodeHelper, SubNodesCarryPropertiesAsValues)
{
    const auto document = Document("<r/>");
    wxXmlNode* root = document->GetRoot();
    // The children come out in name order, and the empty value of "a" gives a child without any
    // attribute.
    CXmlNodeHelper::SetPropertyAsSubNode(root, WidePropertyMap{{L"b", L"2"}, {L"a", L""}});
    wxXmlNode* a = root->GetChildren();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetName(), "a");
    EXPECT_EQ(a->GetAttributes(), nullptr);
    EXPECT_EQ(Properties(a->GetNext()), (std::vector<wxString>{"value=2"}));

    // Reading back fills gaps only: "b" keeps the value already in the map instead of taking 2,
    // and "a", which has no value attribute, reads as empty.
    wxPropertyMap read{{"b", "kept"}};
    CXmlNodeHelper::GetSubNodesAsProperty(root, read);
    EXPECT_EQ(read, (wxPropertyMap{{"a", ""}, {"b", "kept"}}));

    EXPECT_EQ(CXmlNodeHelper::RemoveChildren(root), root);
    EXPECT_EQ(root->GetChildren(), nullptr);
}

TEST(CXmlNodeHelper, ReadKeepsTheFirstValueOfAName)
{
    const auto document = Document("<r a=\"1\" b=\"2\"/>");
    // The map's own entry for "a" wins over the 1 in the document, while "b" is added.
    WidePropertyMap properties{{L"a", L"first"}};
    CXmlNodeHelper::Read(document->GetRoot(), properties);
    EXPECT_EQ(properties, (WidePropertyMap{{L"a", L"first"}, {L"b", L"2"}}));
}

TEST(CXmlPropertyHelper, CountsAndFindsInTheChain)
{
    const auto document = Document("<r a=\"1\" b=\"2\" c=\"3\"/>");
    wxXmlAttribute* first = document->GetRoot()->GetAttributes();
    EXPECT_EQ(CXmlPropertyHelper::Count(first), 3);
    EXPECT_EQ(CXmlPropertyHelper::Find(first, L"b")->GetValue(), "2");
    // Names are compared with case, and an empty chain, given as null, simply has no match.
    EXPECT_EQ(CXmlPropertyHelper::Find(first, L"B"), nullptr);
    EXPECT_EQ(CXmlPropertyHelper::Find(nullptr, L"a"), nullptr);
}

TEST(CXmlFile, LoadsOnceAndReportsBrokenFiles)
{
    const TempFolder folder;
    const CStdStr<wchar_t> good = folder.File("good.xml", "<r><c n=\"1\"/></r>");
    const CStdStr<wchar_t> bad = folder.File("bad.xml", "<r><c></r>");

    CXmlFile file;
    EXPECT_EQ(file.Load(good), kXmlOk);
    // Once a document is loaded, a further Load reports success without needing its file, while
    // LoadFromBuffer refuses. The lookup of "c" afterwards shows that the first document is still
    // in place.
    EXPECT_EQ(file.Load(folder.File("missing.xml")), kXmlOk);
    EXPECT_EQ(file.LoadFromBuffer(L"<r/>"), kXmlBufferNotLoaded);
    ElementCatcher catcher;
    file.ReadConfig(L"c", &catcher);
    ASSERT_NE(catcher.found, nullptr);
    EXPECT_EQ(catcher.found->GetAttribute("n"), "1");

    LogCapture log;
    CXmlFile broken;
    EXPECT_EQ(broken.Load(bad), kXmlParseError);
    EXPECT_TRUE(Contains(log.messages, "Cannot load resources from file '" + wxString(bad) + "'."));
    ElementCatcher nothing;
    // Even after a failed load the visitor is called once the lookup ends, with null.
    broken.ReadConfig(L"c", &nothing);
    EXPECT_TRUE(nothing.visited);
    EXPECT_EQ(nothing.found, nullptr);
}

TEST(CXmlFile, LoadFromBufferTakesLowerCaseUtf8AsBytes)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* value; // of the root's attribute "v"
    };
    // The spelling of the declared encoding decides the route. With "utf-8" each character stands
    // for one byte, so C3 A9 becomes U+00E9; with "UTF-8" or no declaration the text counts as
    // already decoded, and U+00E9 stays as it is.
    const Case cases[] = {
        // U+00E9 as its two UTF-8 bytes 0xC3 0xA9, one per character.
        {L"<?xml version=\"1.0\" encoding=\"utf-8\"?><r v=\"\u00c3\u00a9\"/>", L"\u00e9"},
        {L"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r v=\"\u00e9\"/>", L"\u00e9"},
        {L"<r v=\"\u00e9\"/>", L"\u00e9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        CXmlFile file;
        ASSERT_EQ(file.LoadFromBuffer(c.text), kXmlOk);
        ElementCatcher root;
        file.ReadConfig(L"r", &root);
        ASSERT_NE(root.found, nullptr);
        EXPECT_EQ(root.found->GetAttribute("v"), c.value);
    }
    // Silences the parse error that the broken text is expected to log.
    wxLogNull quiet;
    CXmlFile broken;
    EXPECT_EQ(broken.LoadFromBuffer(L"<r>"), kXmlBufferNotLoaded);
}

TEST(CXmlFileToString, GivesTheSavedTextOfAFile)
{
    const TempFolder folder;
    CXmlFileToString converter;
    CStdStr<wchar_t> text = L"untouched";
    wxLogNull quiet;
    EXPECT_FALSE(converter.GetXMLStringFromFile(folder.File("missing.xml"), text));
    EXPECT_EQ(text, L"untouched");
    EXPECT_TRUE(converter.GetXMLStringFromFile(folder.File("a.xml", "<r a='\xc3\xa9'/>"), text));
    // The file has single quotes and the result double ones, because the text is written anew from
    // the parsed document rather than copied. A search is used since the saved text can hold more
    // than the root element.
    EXPECT_NE(text.find(L"<r a=\"\u00e9\"/>"), std::wstring::npos);
}

TEST(CXmlDocumentHelper, LoadsExistingFilesOnly)
{
    const TempFolder folder;
    EXPECT_EQ(CXmlDocumentHelper::Load(folder.File("missing.xml"), L"UTF-8"), nullptr);
    const auto document = CXmlDocumentHelper::Load(folder.File("a.xml", "<r/>"), L"UTF-8");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetRoot()->GetName(), "r");

    LogCapture log;
    const CStdStr<wchar_t> bad = folder.File("bad.xml", "<r>");
    // A file that exists but does not parse also gives null, with an error that names it.
    EXPECT_EQ(CXmlDocumentHelper::Load(bad, L"UTF-8"), nullptr);
    EXPECT_TRUE(Contains(log.messages, "Cannot load Strings from file '" + wxString(bad) + "'."));
}

TEST(wxXmlDocumentWrapper, KeepsPropertiesPerElementThroughAFile)
{
    const TempFolder folder;
    const CStdStr<wchar_t> path = folder.File("settings.xml");
    {
        wxXmlDocumentWrapper wrapper;
        EXPECT_FALSE(wrapper.Save());
        ASSERT_TRUE(wrapper.Create(CStdStr<wchar_t>(L"unused.xml"), CStdStr<wchar_t>(L"Root")));
        // A wrapper that already holds a document refuses to create another.
        EXPECT_FALSE(wrapper.Create(wxString("again.xml"), wxString("Root")));
        EXPECT_TRUE(wrapper.SetProperties(wxString("Window"), wxPropertyMap{{"x", "1"}}));
        // Replaces the whole set of the element rather than adding to it: x=1 goes, and only y=2
        // is read back below.
        EXPECT_TRUE(
            wrapper.SetProperties(CStdStr<wchar_t>(L"Window"), WidePropertyMap{{L"y", L"2"}}));
        EXPECT_TRUE(wrapper.SetProperties(wxString("Gone"), wxPropertyMap{{"z", "3"}}));
        EXPECT_TRUE(wrapper.RemoveNode(CStdStr<wchar_t>(L"Gone")));
        EXPECT_FALSE(wrapper.RemoveNode(wxString("Gone")));
        EXPECT_TRUE(wrapper.SaveAs(wxString(path)));
    }
    // The first wrapper is gone by now, so whatever this one returns has come through the saved
    // file.
    wxXmlDocumentWrapper wrapper;
    // A failed Load leaves the wrapper unbound, so the next Load can still succeed.
    EXPECT_FALSE(wrapper.Load(wxString(folder.File("missing.xml"))));
    EXPECT_FALSE(wrapper.IsBound());
    ASSERT_TRUE(wrapper.Load(path));
    WidePropertyMap properties;
    EXPECT_TRUE(wrapper.GetProperties(CStdStr<wchar_t>(L"Window"), properties));
    EXPECT_EQ(properties, (WidePropertyMap{{L"y", L"2"}}));
    wxPropertyMap none;
    EXPECT_FALSE(wrapper.GetProperties(wxString("Gone"), none));
    EXPECT_TRUE(wrapper.Clean());
    EXPECT_FALSE(wrapper.IsBound());
}
