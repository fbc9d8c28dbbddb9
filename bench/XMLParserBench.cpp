// The module's XML parser against expat on the same documents: a server-data document with a
// paper catalog of 2000 media with 20 columns, and shared-mime-info's 2 MB database (its
// comments removed, since the module's parser refuses the comment before its root). Throughput
// counts the document's UTF-8 bytes for every parser; the module's parser reads the wide text
// the module is handed, decoded outside the timed loop.
#include "CSDMData.h"
#include "CSDMDataXMLReader.h"
#include "CSDMDataXMLWriter.h"
#include "SDMDataSections.h"
#include "StrFmt.h"
#include "XMLParser.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Document
{
    std::string bytes;     // UTF-8, as expat reads it
    CStdStr<wchar_t> text; // wide, as the module reads it
};

Document PaperCatalogDocument()
{
    constexpr int Media = 2000;
    constexpr int Columns = 20;
    CSDMData data;
    for (int column = 0; column < Columns; ++column) {
        const std::wstring key = L"column" + std::to_wstring(column);
        data.m_columns.emplace_back(key, L"Column " + std::to_wstring(column));
    }
    for (int medium = 0; medium < Media; ++medium) {
        auto record = std::make_unique<CPCData>();
        record->m_name = L"Medium " + std::to_wstring(medium);
        record->m_ppdKeyValues = {{L"*MediaType", L"Plain"}, {L"*PageSize", L"A4"}};
        for (const KeyValue& column : data.m_columns)
            record->m_columnValues[column.key] = {column.key, L"value " + std::to_wstring(medium)};
        data.m_media[L"pc-" + std::to_wstring(medium)] = std::move(record);
    }
    Document document;
    CSDMDataXMLWriter(&data).WriteXMLChanges(document.text, kSDMFullDocument, kSDMAllDevices);
    document.bytes = StrFmt::String2string(document.text, /*keepByteOrderMark=*/false);
    return document;
}

Document MimeDatabaseDocument()
{
    std::ifstream file("/usr/share/mime/packages/freedesktop.org.xml", std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    const std::string raw = contents.str();
    Document document;
    std::size_t from = 0;
    for (std::size_t start; (start = raw.find("<!--", from)) != std::string::npos;) {
        document.bytes.append(raw, from, start - from);
        from = raw.find("-->", start + 4) + 3;
    }
    document.bytes.append(raw, from, std::string::npos);
    document.text = StrFmt::string2String(document.bytes);
    return document;
}

const Document& DocumentFor(int64_t which)
{
    static const Document catalog = PaperCatalogDocument();
    static const Document mime = MimeDatabaseDocument();
    return which == 0 ? catalog : mime;
}

void Label(benchmark::State& state, const Document& document)
{
    state.SetLabel(state.range(0) == 0 ? "paper catalog 2000x20" : "freedesktop.org.xml");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.bytes.size()));
}

void BM_XMLParser(benchmark::State& state)
{
    const Document& document = DocumentFor(state.range(0));
    for (auto _ : state) {
        XMLParser parser;
        if (parser.Translate(document.text.c_str(), true) != kXMLParseOk)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(parser.GetRoot());
    }
    Label(state, document);
}
BENCHMARK(BM_XMLParser)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void OnStartElement(void* userData, const XML_Char*, const XML_Char** attributes)
{
    auto& count = *static_cast<std::size_t*>(userData);
    for (; *attributes != nullptr; attributes += 2)
        ++count;
}

void BM_Expat(benchmark::State& state)
{
    const Document& document = DocumentFor(state.range(0));
    for (auto _ : state) {
        std::size_t attributes = 0;
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &attributes);
        XML_SetStartElementHandler(parser, OnStartElement);
        if (XML_Parse(parser, document.bytes.data(), static_cast<int>(document.bytes.size()), 1) !=
            XML_STATUS_OK)
            state.SkipWithError("expat failed");
        XML_ParserFree(parser);
        benchmark::DoNotOptimize(attributes);
    }
    Label(state, document);
}
BENCHMARK(BM_Expat)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole road of a server-data document: parse and fill a set.
void BM_SDMDataReader(benchmark::State& state)
{
    const Document& document = DocumentFor(0);
    for (auto _ : state) {
        CSDMData data;
        CSDMDataXMLReader(&data).ReadXML(document.text);
        benchmark::DoNotOptimize(data.m_media.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.bytes.size()));
}
BENCHMARK(BM_SDMDataReader)->Unit(benchmark::kMillisecond);

} // namespace
