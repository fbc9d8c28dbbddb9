#pragma once

#include "propdeck.h"

#include "CJPXMLOutputData.h"
#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <memory>
#include <vector>

// Collects the settings of a host-bridge session's jobs and writes them as the changed-settings
// document: "JPData" with "ListOfJobs" (a "JobProperties" with "JobID" per record, a "KeyValue"
// with "key" and "value" per pair) and, when the writer holds exactly one record with locked
// keys, "ListOfLockedVPkeys" (a "KeyValue" with "value" per key). A record with an empty job id
// is written only when it is the only one. Owns its records; one thread uses a writer.
class CJPXMLWriter
{
public:
    virtual ~CJPXMLWriter() = default;

    // Appends a record for `jobId` with copies of the list's pairs in list order. A pair with a
    // null key is left out, a null value is written empty; a count below 1 or no pair array gives
    // a record without pairs. 0; kApNullParameter for a null list (nothing is appended).
    int32_t AddJobKeyValues(const CStdStr<wchar_t>& jobId, const SDMKeyValueList* list);
    int32_t AddJobKeyValues(const CStdStr<wchar_t>& jobId, const std::vector<KeyValue>& pairs);

    // Appends the keys of the list's pairs (values ignored, null keys left out) to the first
    // record's locked keys, first appending a record with an empty job id when there is none.
    // 0; kApNullParameter for a null list (nothing changes).
    int32_t AddLockedKeyValues(const SDMKeyValueList* list);
    int32_t AddLockedKeyValues(const std::vector<KeyValue>& pairs);

    // Replaces `text` with the document of the records held (they stay for the next call).
    // 0; kApEncodingNotSupported when a job id, key or value holds a character XML 1.0 forbids
    // (XMLTextWriter::CanCarry): no document is written and `text` is left as it was, since the
    // host must not receive a value other than the one set.
    [[nodiscard]] int32_t WriteChanges(CStdStr<wchar_t>& text) const;

private:
    CJPXMLOutputData& FirstRecord();

    std::vector<std::unique_ptr<CJPXMLOutputData>> m_records;
};
