/*
 * Builds C scan records over strings and vectors held elsewhere, and turns received attribute
 * lists back into optional pairs. The list builders collect entries through Add, and Record then
 * points the C record at what was collected. The records hold pointers into the builder's vectors
 * and the source strings, so both must outlive the record's use.
 */
#include "printsim/scan/ScanWire.h"

#include <algorithm>
#include <cstring>

namespace printsim::scan {

namespace {

// The encoder only reads what it is given; the records name the state's own strings.
char* Text(const std::optional<std::string>& text)
{
    return text ? const_cast<char*>(text->c_str()) : nullptr;
}

void CopyText(char (&field)[32], const std::string& text)
{
    // At most 31 characters fit beside the terminator: a text of 40 is cut to its first 31.
    const std::size_t length = std::min(text.size(), sizeof field - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

} // namespace

WireScanAttributes::WireScanAttributes(const std::vector<ScanPair>& pairs)
{
    for (const ScanPair& pair : pairs) {
        m_keys.push_back(Text(pair.key));
        m_values.push_back(Text(pair.value));
    }
    // Taken after the loop, because push_back may move the arrays while they grow.
    m_record.keys = m_keys.data();
    m_record.values = m_values.data();
    m_record.count = static_cast<int32_t>(pairs.size());
}

void WireScanJobList::Add(const ScanJobEntry& job)
{
    m_attributes.push_back(std::make_unique<WireScanAttributes>(job.attributes));
    ScanJob record{};
    record.number = job.number;
    CopyText(record.text1, job.text1);
    CopyText(record.text2, job.text2);
    CopyText(record.text3, job.text3);
    record.number2 = job.number2;
    // The copied record shares its key and value arrays with the builder in m_attributes, which
    // keeps them alive.
    record.attributes[0] = *m_attributes.back()->Record();
    m_jobs.push_back(record);
}

ScanJobList* WireScanJobList::Record()
{
    // Refreshed on each call, since an Add in between may have moved the jobs.
    m_record.jobs = m_jobs.data();
    m_record.count = static_cast<int32_t>(m_jobs.size());
    return &m_record;
}

void WireMailboxList::Add(const std::string& name)
{
    m_names.push_back(const_cast<char*>(name.c_str()));
}

ScanMailboxList_t* WireMailboxList::Record()
{
    m_record.names = m_names.data();
    m_record.count = static_cast<int32_t>(m_names.size());
    return &m_record;
}

std::vector<ScanPair> PairsOf(const ScanAttributes* attributes)
{
    std::vector<ScanPair> pairs;
    if (attributes == nullptr)
        return pairs;
    for (int32_t i = 0; i < attributes->count; ++i) {
        pairs.push_back({TextOf(attributes->keys != nullptr ? attributes->keys[i] : nullptr),
                         TextOf(attributes->values != nullptr ? attributes->values[i] : nullptr)});
    }
    return pairs;
}

std::optional<std::string> TextOf(const char* text)
{
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

} // namespace printsim::scan
