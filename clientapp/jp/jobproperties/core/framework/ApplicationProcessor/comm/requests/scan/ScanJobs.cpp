/*
 * Turns the scan service's C records into the caller's own job and attribute objects, and tells
 * whether a job belongs to a user's mailbox. Texts pass through the Wide helpers, which turn null
 * into an empty string, so incomplete records can still be copied. CopyJob relies on
 * AppendScanAttributes for a job's attributes.
 */
#include "comm/requests/scan/ScanJobs.h"

#include "comm/requests/scan/ScanTexts.h"

#include <cctype>
#include <cstring>

namespace quarn_ap_internal_framework {

namespace {

bool EqualIgnoringCase(const char* text, const char* other)
{
    // The cast keeps negative char values away from tolower, which is undefined for them.
    for (; *text != '\0' && *other != '\0'; ++text, ++other)
        if (std::tolower(static_cast<unsigned char>(*text)) !=
            std::tolower(static_cast<unsigned char>(*other)))
            return false;
    // One text has ended here; they are equal only if both have.
    return *text == *other;
}

CStdStr<wchar_t> Wide(const char* text, std::size_t size)
{
    return text != nullptr ? CStdStr<wchar_t>(std::string(text, strnlen(text, size)).c_str())
                           : CStdStr<wchar_t>();
}

CStdStr<wchar_t> Wide(const char* text)
{
    return text != nullptr ? CStdStr<wchar_t>(text) : CStdStr<wchar_t>();
}

} // namespace

bool IsJobValidForUser(const char* user, const ScanAttributes* attributes)
{
    if (attributes == nullptr || attributes->count <= 0 || attributes->keys == nullptr ||
        attributes->values == nullptr)
        return false;
    for (int32_t i = 0; i < attributes->count; ++i) {
        const char* key = attributes->keys[i];
        const char* value = attributes->values[i];
        // A null user counts as the empty name. The value, unlike the key, must match in case.
        if (key != nullptr && value != nullptr && EqualIgnoringCase(key, MAILBOX_NAME_KEY) &&
            std::strcmp(value, user != nullptr ? user : "") == 0)
            return true;
    }
    return false;
}

void AppendScanAttributes(const ScanAttributes* list, std::vector<KeyValue>& pairs)
{
    for (int32_t i = 0; list != nullptr && i < list->count; ++i)
        pairs.emplace_back(Wide(list->keys != nullptr ? list->keys[i] : nullptr),
                           Wide(list->values != nullptr ? list->values[i] : nullptr));
}

void CopyJob(CScanJob& job, const ScanJob& record)
{
    job.m_nId = record.number;
    // The size bounds the read when a text fills its field without a terminator.
    job.m_strText1 = Wide(record.text1, sizeof record.text1);
    job.m_strText2 = Wide(record.text2, sizeof record.text2);
    job.m_strText3 = Wide(record.text3, sizeof record.text3);
    job.m_nNumber = record.number2;
    AppendScanAttributes(record.attributes, job.m_vAttributes);
}

} // namespace quarn_ap_internal_framework
