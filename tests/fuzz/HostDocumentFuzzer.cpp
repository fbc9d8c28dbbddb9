// libFuzzer target: a host's job document, read into settings, written by both writers of host
// documents (the changed-settings document and the key/value list) and read back by the module's
// parser. The input is read as UTF-8 (and, when it is not, byte for byte as Latin-1). A writer
// refuses a document exactly when a text it holds has a character XML 1.0 forbids; any document
// it writes must read back into the same job ids, keys and values. A crash, leak, hang, wrong
// refusal or changed value is a finding.
#include "FuzzInputText.h"

#include "gateway/ApResultCodes.h"
#include "CJPXMLInputData.h"
#include "CJPXMLWriter.h"
#include "JPWHelpers.h"
#include "XMLParser.h"
#include "XMLTextWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using quarn_ap_internal_framework::kApEncodingNotSupported;

struct Job
{
    CStdStr<wchar_t> id;
    std::vector<KeyValue> pairs;
};

std::vector<Job> JobsOf(const CStdStr<wchar_t>& document)
{
    CJPXMLInputData* record = nullptr;
    (void)LoadXMLBuffer(document.c_str(), &record, false);
    const std::unique_ptr<CJPXMLInputData> owned(record);
    std::vector<Job> jobs;
    for (const auto& job : owned->m_vecJobs)
        jobs.push_back({job->m_strJobID, job->m_vecProperties});
    return jobs;
}

bool IsWritable(const std::wstring& text)
{
    return std::all_of(text.begin(), text.end(), XMLTextWriter::CanCarry);
}

bool AreWritable(const std::vector<KeyValue>& pairs)
{
    return std::all_of(pairs.begin(), pairs.end(), [](const KeyValue& pair) {
        return IsWritable(pair.key) && IsWritable(pair.value);
    });
}

// A value as the module's parser reads it back: the writers reference tabs and line breaks,
// and the parser decodes the five predefined entities only.
std::wstring AsReadBack(const std::wstring& value)
{
    std::wstring text;
    for (const wchar_t c : value) {
        if (c == L'\t')
            text += L"&#x9;";
        else if (c == L'\n')
            text += L"&#xA;";
        else if (c == L'\r')
            text += L"&#xD;";
        else
            text += c;
    }
    return text;
}

std::wstring AttributeOf(const XMLTag& tag, const wchar_t* name)
{
    CStdStr<wchar_t> value;
    if (!tag.GetAttributeValue(name, value))
        std::abort();
    return value;
}

// Checks the "KeyValue" children of `parent` against `pairs`, in order.
void ExpectPairs(const XMLTag& parent, const std::vector<KeyValue>& pairs)
{
    const XMLTag* element = parent.Child();
    for (const KeyValue& pair : pairs) {
        if (element == nullptr || AttributeOf(*element, L"key") != AsReadBack(pair.key) ||
            AttributeOf(*element, L"value") != AsReadBack(pair.value))
            std::abort();
        element = element->Sibling();
    }
    if (element != nullptr)
        std::abort();
}

const XMLTag& ParsedRoot(XMLParser& parser, const CStdStr<wchar_t>& text)
{
    if (parser.Translate(text.c_str(), /*decodeAttributeEntities=*/true) != kXMLParseOk)
        std::abort();
    return *parser.GetRoot();
}

// A record with an empty job id is written only when it is the only one.
std::vector<Job> WrittenJobs(const std::vector<Job>& jobs)
{
    if (jobs.size() == 1)
        return jobs;
    std::vector<Job> written;
    std::copy_if(jobs.begin(), jobs.end(), std::back_inserter(written),
                 [](const Job& job) { return !job.id.empty(); });
    return written;
}

void CheckChangesWriter(const std::vector<Job>& jobs)
{
    CJPXMLWriter writer;
    for (const Job& job : jobs)
        (void)writer.AddJobKeyValues(job.id, job.pairs);
    const std::vector<Job> written = WrittenJobs(jobs);
    const bool isWritable = std::all_of(written.begin(), written.end(), [](const Job& job) {
        return IsWritable(job.id) && AreWritable(job.pairs);
    });
    CStdStr<wchar_t> text = L"unchanged";
    const int32_t result = writer.WriteChanges(text);
    if (!isWritable) {
        if (result != kApEncodingNotSupported || text != L"unchanged")
            std::abort();
        return;
    }
    if (result != 0)
        std::abort();
    XMLParser parser;
    const XMLTag* job = ParsedRoot(parser, text).Child()->Child();
    for (const Job& expected : written) {
        if (job == nullptr || AttributeOf(*job, L"JobID") != AsReadBack(expected.id))
            std::abort();
        ExpectPairs(*job, expected.pairs);
        job = job->Sibling();
    }
    if (job != nullptr)
        std::abort();
}

void CheckKeyValueListWriter(const std::vector<KeyValue>& pairs)
{
    std::vector<SDMKeyValue> flat;
    for (const KeyValue& pair : pairs)
        flat.push_back(
            {const_cast<wchar_t*>(pair.key.c_str()), const_cast<wchar_t*>(pair.value.c_str())});
    const SDMKeyValueList list{flat.data(), static_cast<int32_t>(flat.size())};
    CStdStr<wchar_t> text = L"unchanged";
    const int32_t result = WriteKeyValueChangesToXML(&list, text);
    if (!AreWritable(pairs)) {
        if (result != kApEncodingNotSupported || text != L"unchanged")
            std::abort();
        return;
    }
    if (result != 0)
        std::abort();
    XMLParser parser;
    ExpectPairs(*ParsedRoot(parser, text).Child(), pairs);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const std::vector<Job> jobs = JobsOf(WideText(data, size));
    CheckChangesWriter(jobs);
    for (const Job& job : jobs)
        CheckKeyValueListWriter(job.pairs);
    return 0;
}
