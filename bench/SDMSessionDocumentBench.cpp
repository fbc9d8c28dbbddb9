// The session's server-data document as a push makes it: UpdateXML writes the whole document of
// a set (3 devices with 200 server defaults each, a catalog of 500 media with 20 columns), then
// the fresh text is compared with the one handed out last. The reference writes the same
// elements and attributes with libxml2's xmlTextWriter into memory and compares the bytes with
// its previous output.
#include "CSDMToAP.h"
#include "SDMTestAccess.h"

#include "StrFmt.h"
#include "XMLParser.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Both benchmarks start from the same set: BenchSet fills a CSDMData, a CSDMToAP session receives
// it and UpdateXML turns it into text. The first benchmark repeats that last step and compares
// each text with the one made before its loop. The second parses one such text, copies the tags
// into a tree of UTF-8 Element nodes and has libxml2 write that tree in each round, so parsing and
// conversion stay outside its timed loop.
constexpr int Devices = 3;
constexpr int Defaults = 200;
constexpr int Media = 500;
constexpr int Columns = 20;

std::unique_ptr<CSDMData> BenchSet()
{
    auto set = std::make_unique<CSDMData>();
    set->m_server = L"printserver";
    set->m_userName = L"operator";
    set->m_encoding = L"UTF8";
    // Comes before the loop, which indexes m_ppdLocations and m_devices from 0 to Devices - 1.
    set->InitDeviceData(Devices);
    for (int device = 0; device < Devices; ++device) {
        set->m_ppdLocations[device] = L"/tmp/SDMTmp" + std::to_wstring(device) + L".ppd";
        SDMDeviceData& record = set->m_devices[device];
        record.m_deviceName = L"Press " + std::to_wstring(device);
        for (int i = 0; i < Defaults; ++i)
            record.m_serverDefaults.emplace_back(L"*Key" + std::to_wstring(i),
                                                 L"Value " + std::to_wstring(i));
        record.m_installedOptions = {{L"*Finisher", L"Booklet"}, {L"*Inserter", L"True"}};
    }
    for (int column = 0; column < Columns; ++column)
        set->m_columns.emplace_back(L"column" + std::to_wstring(column),
                                    L"Column " + std::to_wstring(column));
    for (int medium = 0; medium < Media; ++medium) {
        auto record = std::make_unique<CPCData>();
        record->m_name = L"Medium " + std::to_wstring(medium);
        record->m_ppdKeyValues = {{L"*MediaType", L"Plain"}, {L"*PageSize", L"A4"}};
        // Needs m_columns filled first. Each medium gets one value per column key, 500 * 20 =
        // 10,000 in all; medium 7 holds "value 7" in all its columns.
        for (const KeyValue& column : set->m_columns)
            record->m_columnValues.Add(column.key, L"value " + std::to_wstring(medium));
        set->m_media[L"pc-" + std::to_wstring(medium)] = std::move(record);
    }
    set->m_pcChecksum = 17;
    return set;
}

// The document's tree in UTF-8, as the reference writer is handed it.
struct Element
{
    // The strings are owned copies, so the tree does not depend on the parser's tags.
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Element> children;
};

std::string Utf8(std::wstring_view text)
{
    return StrFmt::String2string(text, /*keepByteOrderMark=*/false);
}

// Recurses once per nesting level and walks the children along their sibling chain. Siblings of
// the tag passed in are not followed.
Element TreeOf(const XMLTag& tag)
{
    Element element{Utf8(tag.Name()), {}, {}};
    for (const XMLAttribute& attribute : tag.Attributes())
        element.attributes.emplace_back(Utf8(attribute.Name()), Utf8(attribute.Value()));
    for (const XMLTag* child = tag.Child(); child != nullptr; child = child->Sibling())
        element.children.push_back(TreeOf(*child));
    return element;
}

const xmlChar* Chars(const std::string& text)
{
    // The pointer is good only while the string lives unchanged.
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

void WriteElement(xmlTextWriterPtr writer, const Element& element)
{
    xmlTextWriterStartElement(writer, Chars(element.name));
    // Attributes have to follow the start of the element directly: once a child is written, the
    // start tag is closed and takes no more.
    for (const auto& [name, value] : element.attributes)
        xmlTextWriterWriteAttribute(writer, Chars(name), Chars(value));
    for (const Element& child : element.children)
        WriteElement(writer, child);
    xmlTextWriterEndElement(writer);
}

struct BufferFree
{
    void operator()(xmlBufferPtr buffer) const { xmlBufferFree(buffer); }
};
using Buffer = std::unique_ptr<xmlBuffer, BufferFree>;

Buffer WriteWithLibxml(const Element& root)
{
    Buffer buffer(xmlBufferCreate());
    xmlTextWriterPtr writer = xmlNewTextWriterMemory(buffer.get(), 0);
    xmlTextWriterSetIndent(writer, 1);
    xmlTextWriterSetIndentString(writer, Chars("  "));
    xmlTextWriterStartDocument(writer, "1.0", "UTF-8", nullptr);
    WriteElement(writer, root);
    xmlTextWriterEndDocument(writer);
    // The writer does not own the buffer, so freeing it leaves the buffer valid. Output still
    // pending is flushed here at the latest, hence before the buffer is returned.
    xmlFreeTextWriter(writer);
    return buffer;
}

bool SameBytes(const xmlBuffer* first, const xmlBuffer* second)
{
    // The lengths are compared first, so memcmp never reads past the shorter buffer.
    return xmlBufferLength(first) == xmlBufferLength(second) &&
           std::memcmp(xmlBufferContent(first), xmlBufferContent(second),
                       static_cast<std::size_t>(xmlBufferLength(first))) == 0;
}

void BM_UpdateXMLAndCompare(benchmark::State& state)
{
    CSDMToAP session("printserver");
    session.SetSDMData(BenchSet());
    CStdStr<wchar_t> handedOut;
    session.UpdateXML(handedOut);
    for (auto _ : state) {
        // The set stays the same between rounds, so this call is what marks the text as out of
        // date before UpdateXML.
        CSDMToAPTestAccess::MarkTextDirty(session);
        CStdStr<wchar_t> fresh;
        session.UpdateXML(fresh);
        // Equal texts have to be compared to their last character, and DoNotOptimize keeps the
        // unused result from being dropped.
        benchmark::DoNotOptimize(fresh == handedOut);
    }
    // Counts the UTF-8 size of the wide text, the same unit as the libxml2 rate. The conversion
    // runs after the timed loop.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Utf8(handedOut).size()));
    state.counters["chars"] = static_cast<double>(handedOut.size());
}
BENCHMARK(BM_UpdateXMLAndCompare)->Unit(benchmark::kMillisecond);

void BM_LibxmlTextWriterAndCompare(benchmark::State& state)
{
    CSDMToAP session("printserver");
    session.SetSDMData(BenchSet());
    CStdStr<wchar_t> document;
    session.UpdateXML(document);
    XMLParser parser;
    // Entities must be decoded here because the writer escapes attribute values again: an "&amp;"
    // left as it is would come out as "&amp;amp;".
    if (parser.Translate(document.c_str(), /*decodeAttributeEntities=*/true) != kXMLParseOk) {
        state.SkipWithError("the session's document does not parse");
        return;
    }
    const Element root = TreeOf(*parser.GetRoot());
    const Buffer handedOut = WriteWithLibxml(root);
    for (auto _ : state) {
        const Buffer fresh = WriteWithLibxml(root);
        benchmark::DoNotOptimize(SameBytes(fresh.get(), handedOut.get()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            xmlBufferLength(handedOut.get()));
}
BENCHMARK(BM_LibxmlTextWriterAndCompare)->Unit(benchmark::kMillisecond);

} // namespace
