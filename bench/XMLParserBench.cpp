// The module's XML parser against expat on the same documents: a server-data document with a
// paper catalog of 2000 media with 20 columns, and shared-mime-info's 2 MB database (its
// comments removed). Throughput counts the document's UTF-8 bytes for every parser; the
// module's parser reads the UTF-8 bytes, or the wide text a host hands over (decoded outside the
// timed loop). The first-parse benchmarks time one parse in a forked child whose free heap has
// been handed back to the system, as in a fresh process, and count the page faults it takes:
// the module's parser reads the UTF-8 bytes (or decodes them first, as a caller that holds only
// the wide entry must), expat parses the bytes.
#include "CSDMData.h"
#include "CSDMDataXMLReader.h"
#include "CSDMDataXMLWriter.h"
#include "SDMDataSections.h"
#include "StrFmt.h"
#include "XMLParser.h"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Document
{
    std::string bytes;     // UTF-8, as expat reads it
    CStdStr<wchar_t> text; // wide, as the module reads it
};

// A set of 2000 media with 20 columns.
const CSDMData& PaperCatalogData()
{
    constexpr int Media = 2000;
    constexpr int Columns = 20;
    static CSDMData data;
    if (!data.m_media.empty())
        return data;
    for (int column = 0; column < Columns; ++column) {
        const std::wstring key = L"column" + std::to_wstring(column);
        data.m_columns.emplace_back(key, L"Column " + std::to_wstring(column));
    }
    for (int medium = 0; medium < Media; ++medium) {
        auto record = std::make_unique<CPCData>();
        record->m_name = L"Medium " + std::to_wstring(medium);
        record->m_ppdKeyValues = {{L"*MediaType", L"Plain"}, {L"*PageSize", L"A4"}};
        for (const KeyValue& column : data.m_columns)
            record->m_columnValues.Add(column.key, L"value " + std::to_wstring(medium));
        data.m_media[L"pc-" + std::to_wstring(medium)] = std::move(record);
    }
    return data;
}

Document PaperCatalogDocument()
{
    Document document;
    CSDMDataXMLWriter(&PaperCatalogData())
        .WriteXMLChanges(document.text, kSDMFullDocument, kSDMAllDevices);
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

struct ChildRun
{
    double seconds = -1; // negative when the child failed
    long pageFaults = 0;
};

long MinorPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// One call of `parse` in a forked child that starts without free heap: its time and the page
// faults it took.
template <typename Parse> ChildRun RunInFreshChild(Parse&& parse)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        malloc_trim(0);
        const long faultsBefore = MinorPageFaults();
        const auto start = std::chrono::steady_clock::now();
        parse();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const ChildRun run{elapsed.count(), MinorPageFaults() - faultsBefore};
        _exit(write(pipeEnds[1], &run, sizeof run) == sizeof run ? 0 : 1);
    }
    close(pipeEnds[1]);
    ChildRun run;
    if (child < 0 || read(pipeEnds[0], &run, sizeof run) != sizeof run)
        run = {};
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return run;
}

bool ExpatParses(const std::string& bytes)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    const bool parsed =
        XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return parsed;
}

template <typename Parse> void TimeFirstParses(benchmark::State& state, Parse&& parse)
{
    const Document& document = DocumentFor(state.range(0));
    long pageFaults = 0;
    for (auto _ : state) {
        const ChildRun run = RunInFreshChild([&] { parse(document); });
        if (run.seconds < 0)
            state.SkipWithError("the child failed");
        state.SetIterationTime(run.seconds);
        pageFaults += run.pageFaults;
    }
    state.counters["pageFaults"] =
        benchmark::Counter(static_cast<double>(pageFaults), benchmark::Counter::kAvgIterations);
    Label(state, document);
}

void BM_XMLParserFirstParse(benchmark::State& state)
{
    TimeFirstParses(state, [](const Document& document) {
        XMLParser parser;
        if (parser.Translate(document.bytes, true) != kXMLParseOk)
            _exit(2);
    });
}
BENCHMARK(BM_XMLParserFirstParse)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_XMLParserFirstParseDecodedFirst(benchmark::State& state)
{
    TimeFirstParses(state, [](const Document& document) {
        XMLParser parser;
        if (parser.Translate(StrFmt::string2String(document.bytes).c_str(), true) != kXMLParseOk)
            _exit(2);
    });
}
BENCHMARK(BM_XMLParserFirstParseDecodedFirst)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ExpatFirstParse(benchmark::State& state)
{
    TimeFirstParses(state, [](const Document& document) {
        if (!ExpatParses(document.bytes))
            _exit(2);
    });
}
BENCHMARK(BM_ExpatFirstParse)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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

void BM_XMLParserUtf8(benchmark::State& state)
{
    const Document& document = DocumentFor(state.range(0));
    for (auto _ : state) {
        XMLParser parser;
        if (parser.Translate(document.bytes, true) != kXMLParseOk)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(parser.GetRoot());
    }
    Label(state, document);
}
BENCHMARK(BM_XMLParserUtf8)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void OnStartElement(void* userData, const XML_Char*, const XML_Char** attributes)
{
    auto& count = *static_cast<std::size_t*>(userData);
    for (; *attributes != nullptr; attributes += 2)
        ++count;
}

// Expat's parse with a handler that counts the attributes; false when expat fails.
bool ExpatCountsAttributes(const std::string& bytes)
{
    std::size_t attributes = 0;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &attributes);
    XML_SetStartElementHandler(parser, OnStartElement);
    const bool parsed =
        XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(attributes);
    return parsed;
}

void BM_Expat(benchmark::State& state)
{
    const Document& document = DocumentFor(state.range(0));
    for (auto _ : state) {
        if (!ExpatCountsAttributes(document.bytes))
            state.SkipWithError("expat failed");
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

// The reader's road and expat's parse taken in turn, so that both see the same state of the
// machine: the iteration time is the reader's, "ratio" its sum over expat's.
void BM_SDMDataReaderBesideExpat(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const Document& document = DocumentFor(0);
    Clock::duration readerTotal{};
    Clock::duration expatTotal{};
    for (auto _ : state) {
        const auto expatStart = Clock::now();
        if (!ExpatCountsAttributes(document.bytes))
            state.SkipWithError("expat failed");
        const auto readerStart = Clock::now();
        {
            CSDMData data;
            CSDMDataXMLReader(&data).ReadXML(document.text);
            benchmark::DoNotOptimize(data.m_media.size());
        }
        const auto readerEnd = Clock::now();
        expatTotal += readerStart - expatStart;
        readerTotal += readerEnd - readerStart;
        state.SetIterationTime(std::chrono::duration<double>(readerEnd - readerStart).count());
    }
    const double expatMs = std::chrono::duration<double, std::milli>(expatTotal).count();
    state.counters["expatMs"] = benchmark::Counter(expatMs, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] =
        expatMs > 0 ? std::chrono::duration<double, std::milli>(readerTotal).count() / expatMs : 0;
}
BENCHMARK(BM_SDMDataReaderBesideExpat)->UseManualTime()->Unit(benchmark::kMillisecond);

// Writing the same set: the document's UTF-8 bytes count as throughput.
void BM_SDMDataWriter(benchmark::State& state)
{
    const Document& document = DocumentFor(0);
    const CSDMDataXMLWriter writer(&PaperCatalogData());
    for (auto _ : state) {
        CStdStr<wchar_t> text;
        writer.WriteXMLChanges(text, kSDMFullDocument, kSDMAllDevices);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.bytes.size()));
}
BENCHMARK(BM_SDMDataWriter)->Unit(benchmark::kMillisecond);

} // namespace
