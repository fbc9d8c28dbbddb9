// The changed-settings document of a bridge session: WriteChanges over 100 jobs with 500 settings
// each, against libxml2 building the same tree from the same texts (held in UTF-8) and saving
// it with indentation into memory.
#include "CJPXMLWriter.h"

#include "StrFmt.h"

#include <benchmark/benchmark.h>
#include <libxml/tree.h>

#include <string>
#include <vector>

namespace {

constexpr int Jobs = 100;
constexpr int Pairs = 500;

// Every job gets the same keys, and values that name the job: job 3 has "Value 3 & 7" for *Key7.
// The ampersand makes both writers escape each value, as XML requires.
std::vector<KeyValue> JobSettings(int job)
{
    std::vector<KeyValue> pairs;
    for (int i = 0; i < Pairs; ++i)
        pairs.emplace_back(L"*Key" + std::to_wstring(i),
                           L"Value " + std::to_wstring(job) + L" & " + std::to_wstring(i));
    return pairs;
}

// Holds a job's texts already converted, so that the libxml2 loop doesn't pay for the conversion
// from wide strings.
struct Utf8Job
{
    std::string jobId;
    std::vector<std::pair<std::string, std::string>> pairs;
};

// Only casts, without copying: the pointer is good as long as the string is. The libxml2 calls
// here copy the names and values they are given.
const xmlChar* X(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

// Takes literals directly; without it each one would build a temporary std::string inside the
// timed loop.
const xmlChar* X(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

} // namespace

static void BM_WriteChanges(benchmark::State& state)
{
    // The jobs are added once, before the loop, so only the writing is timed.
    CJPXMLWriter writer;
    for (int job = 0; job < Jobs; ++job)
        writer.AddJobKeyValues(std::to_wstring(job), JobSettings(job));
    CStdStr<wchar_t> text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(writer.WriteChanges(text));
        benchmark::DoNotOptimize(text.data());
    }
    // 100 jobs of 500 settings make 50,000 items an iteration, in both benchmarks, so their item
    // rates compare directly.
    state.SetItemsProcessed(state.iterations() * Jobs * Pairs);
    state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(BM_WriteChanges)->Unit(benchmark::kMillisecond);

static void BM_LibXml2TreeAndDump(benchmark::State& state)
{
    std::vector<Utf8Job> jobs(Jobs);
    for (int job = 0; job < Jobs; ++job) {
        jobs[job].jobId = std::to_string(job);
        for (const KeyValue& pair : JobSettings(job))
            jobs[job].pairs.emplace_back(StrFmt::String2string(pair.key, false),
                                         StrFmt::String2string(pair.value, false));
    }
    int size = 0;
    for (auto _ : state) {
        xmlDocPtr document = xmlNewDoc(X("1.0"));
        xmlNodePtr root = xmlNewNode(nullptr, X("JPData"));
        // The document owns the tree from here on, so the one xmlFreeDoc below releases every node
        // and attribute.
        xmlDocSetRootElement(document, root);
        xmlNodePtr list = xmlNewChild(root, nullptr, X("ListOfJobs"), nullptr);
        for (const Utf8Job& job : jobs) {
            xmlNodePtr element = xmlNewChild(list, nullptr, X("JobProperties"), nullptr);
            xmlNewProp(element, X("JobID"), X(job.jobId));
            for (const auto& [key, value] : job.pairs) {
                xmlNodePtr pair = xmlNewChild(element, nullptr, X("KeyValue"), nullptr);
                // xmlNewProp takes the raw text and the ampersand is escaped when the document is
                // saved, so the values must not be escaped beforehand.
                xmlNewProp(pair, X("key"), X(key));
                xmlNewProp(pair, X("value"), X(value));
            }
        }
        xmlChar* text = nullptr;
        // The buffer is allocated by libxml2 apart from the document, so it needs its own xmlFree.
        // The 1 asks for indentation, and size receives the length in bytes.
        xmlDocDumpFormatMemoryEnc(document, &text, &size, "UTF-8", 1);
        benchmark::DoNotOptimize(text);
        xmlFree(text);
        xmlFreeDoc(document);
    }
    state.SetItemsProcessed(state.iterations() * Jobs * Pairs);
    state.counters["bytes"] = size;
}
BENCHMARK(BM_LibXml2TreeAndDump)->Unit(benchmark::kMillisecond);
