/*
 * Gathers job records and writes them as one XML text. Both kinds of flat list are first turned
 * into pairs by PairsOf, so the overloads share one path, and WriteChanges only reads the records.
 * Locked keys sit on the first record, which FirstRecord creates when needed.
 */
#include "CJPXMLWriter.h"

#include "gateway/ApResultCodes.h"
#include "XMLTextWriter.h"

using quarn_ap_internal_framework::kApEncodingNotSupported;
using quarn_ap_internal_framework::kApNullParameter;

namespace {

// The pairs of a flat list that have a key; a null value reads as empty.
std::vector<KeyValue> PairsOf(const SDMKeyValueList& list)
{
    std::vector<KeyValue> pairs;
    if (list.pKeyValues == nullptr)
        return pairs;
    for (int32_t i = 0; i < list.nCount; ++i) {
        const SDMKeyValue& pair = list.pKeyValues[i];
        if (pair.szKey == nullptr)
            continue;
        // An empty key is kept; only a null one is skipped.
        pairs.emplace_back(pair.szKey, pair.szValue == nullptr ? L"" : pair.szValue);
    }
    return pairs;
}

void WriteLockedKeys(XMLTextWriter& xml, const CJPXMLOutputData& record)
{
    xml.Open(L"ListOfLockedVPkeys");
    for (const CStdStr<wchar_t>& key : record.m_lockedKeys) {
        xml.Open(L"KeyValue");
        xml.Attribute(L"value", key);
        xml.Close();
    }
    xml.Close();
}

void WriteJob(XMLTextWriter& xml, const CJPXMLOutputData& record)
{
    xml.Open(L"JobProperties");
    xml.Attribute(L"JobID", record.m_jobId);
    for (const KeyValue& pair : record.m_keyValues) {
        xml.Open(L"KeyValue");
        xml.Attribute(L"key", pair.key);
        xml.Attribute(L"value", pair.value);
        xml.Close();
    }
    xml.Close();
}

} // namespace

int32_t CJPXMLWriter::AddJobKeyValues(const CStdStr<wchar_t>& jobId, const SDMKeyValueList* list)
{
    if (list == nullptr)
        return kApNullParameter;
    return AddJobKeyValues(jobId, PairsOf(*list));
}

// Does not look for an existing record: adding the same job id twice gives two "JobProperties"
// elements.
int32_t CJPXMLWriter::AddJobKeyValues(const CStdStr<wchar_t>& jobId,
                                      const std::vector<KeyValue>& pairs)
{
    auto record = std::make_unique<CJPXMLOutputData>(jobId);
    record->m_keyValues = pairs;
    m_records.push_back(std::move(record));
    return 0;
}

int32_t CJPXMLWriter::AddLockedKeyValues(const SDMKeyValueList* list)
{
    if (list == nullptr)
        return kApNullParameter;
    return AddLockedKeyValues(PairsOf(*list));
}

// Creates the first record even for an empty `pairs`, so a later job becomes the second record and
// the writer no longer counts as holding a single one.
int32_t CJPXMLWriter::AddLockedKeyValues(const std::vector<KeyValue>& pairs)
{
    std::vector<CStdStr<wchar_t>>& lockedKeys = FirstRecord().m_lockedKeys;
    for (const KeyValue& pair : pairs)
        lockedKeys.push_back(pair.key);
    return 0;
}

int32_t CJPXMLWriter::WriteChanges(CStdStr<wchar_t>& text) const
{
    const bool isSingle = m_records.size() == 1;
    XMLTextWriter xml(/*referenceBreaksInValues=*/true);
    xml.Open(L"JPData");
    xml.Open(L"ListOfJobs");
    for (const auto& record : m_records) {
        // With locked keys added first and then one job, there are two records: the one without an
        // id is skipped here, and its keys are not written either.
        if (record->m_jobId.empty() && !isSingle)
            continue;
        WriteJob(xml, *record);
    }
    xml.Close();
    if (isSingle && !m_records.front()->m_lockedKeys.empty())
        WriteLockedKeys(xml, *m_records.front());
    xml.Close();
    // Tested before `text` is assigned, so a refused document leaves the caller's text intact.
    if (xml.HasUnwritableCharacter())
        return kApEncodingNotSupported;
    text = xml.Take();
    return 0;
}

CJPXMLOutputData& CJPXMLWriter::FirstRecord()
{
    if (m_records.empty())
        m_records.push_back(std::make_unique<CJPXMLOutputData>(CStdStr<wchar_t>()));
    // The records are held by pointer, so this reference survives later additions to the vector.
    return *m_records.front();
}
