/*
 * Reads and updates a job's attributes by scanning the list from the front. GetValue matches
 * decoded keys and ignores the context, while UpdateAttribute needs the same pooled context and
 * key pointers. GetJobStatus builds on GetValue and gives the single bit that view filtering and
 * sorting work with. Keys are matched as UTF-8, but values are read through the default locale.
 */
#include "jobs/CJobInfo.h"

#include "data/CDictionary.h"
#include "jobs/JobModelTexts.h"
#include "jobs/JobValueNumbers.h"
#include "gateway/SingletonHolderMod.h"
#include "StrFmt.h"

#include <algorithm>

namespace quarn_ap_internal_framework {

namespace {

struct StatusText
{
    const wchar_t* text;
    uint32_t code;
};

// Compared in this order; the first equal text decides.
constexpr StatusText StatusTexts[] = {
    {L"spooling", kJobStatusSpooling},
    {L"done spooling", kJobStatusDoneSpooling},
    {L"waiting to rip", kJobStatusWaitingToRip},
    {L"ripping", kJobStatusRipping},
    {L"done ripping", kJobStatusDoneRipping},
    {L"waiting to print", kJobStatusWaitingToPrint},
    {L"printing", kJobStatusPrinting},
    {L"done printing", kJobStatusDonePrinting},
    {L"printing suspended", kJobStatusPrintingSuspended},
    {L"scanning", kJobStatusScanning},
    {L"done scanning", kJobStatusDoneScanning},
    {L"archived", kJobStatusArchived},
    {L"looseleaf master", kJobStatusLooseleafMaster},
};

// Whether a stored key decodes from UTF-8 to the requested key. The encoder writes the one
// shortest form and the decoder refuses every other, so for a non-empty key whose characters
// fit 31 bits comparing bytes gives the same answer as decoding each stored key.
class KeyMatcher
{
public:
    explicit KeyMatcher(const std::wstring& key)
        : m_key(key), m_comparesBytes(!key.empty() && std::all_of(key.begin(), key.end(), Fits31))
    {
        // Encoded once per lookup, so the scan need not decode every stored key.
        if (m_comparesBytes)
            m_bytes = StrFmt::String2string(key, /*keepByteOrderMark=*/false);
    }

    bool Matches(const std::string* stored) const
    {
        // A null key counts as the empty text.
        if (stored == nullptr)
            return m_key.empty();
        if (m_comparesBytes)
            return *stored == m_bytes;
        // Reached for an empty key or one with characters beyond 31 bits. An empty key has to take
        // this path because a malformed stored key also decodes to the empty text, which a byte
        // comparison would miss.
        return StrFmt::string2String(*stored) == m_key;
    }

private:
    // Where wchar_t is signed, the cast turns a negative character into a large number, which then
    // fails the test.
    static bool Fits31(wchar_t c) { return static_cast<uint32_t>(c) <= 0x7FFFFFFF; }

    // A reference, so the key must outlive the matcher.
    const std::wstring& m_key;
    const bool m_comparesBytes;
    std::string m_bytes;
};

// Narrow text through the default locale, as the wide-string type converts it.
CStdStr<wchar_t> LocalWide(const std::string* text)
{
    return text ? CStdStr<wchar_t>(text->c_str()) : CStdStr<wchar_t>();
}

bool IsYes(const CStdStr<wchar_t>& value)
{
    return value.size() == 3 && value.CompareNoCase(L"yes") == 0;
}

} // namespace

void CJobInfo::SetDataSourceID(const CStdStr<wchar_t>& dataSource)
{
    SingletonHolderMod<CDictionary>::GetInstance()->AddWord(
        StrFmt::String2string(dataSource, /*keepByteOrderMark=*/false), m_pDataSourceID);
}

std::string CJobInfo::GetDataSourceID() const
{
    return m_pDataSourceID ? *m_pDataSourceID : std::string();
}

bool CJobInfo::IsThisDataSourceJob(const CStdStr<wchar_t>& dataSource) const
{
    // Compares the texts, not the pointers, so the name asked for need not be pooled.
    return m_pDataSourceID != nullptr &&
           *m_pDataSourceID == StrFmt::String2string(dataSource, /*keepByteOrderMark=*/false);
}

CStdStr<wchar_t> CJobInfo::GetValue(const CStdStr<wchar_t>& key) const
{
    const KeyMatcher matcher(key);
    for (const CJobAttribute& attribute : m_vecAttributes) {
        if (matcher.Matches(attribute.KeyText()))
            return LocalWide(attribute.ValueText());
    }
    return EMPTYSTRING;
}

void CJobInfo::GetProperties(std::vector<KeyValue>& properties, int32_t& deviceIndex,
                             std::string& pdl) const
{
    for (const CJobAttribute& attribute : m_vecAttributes) {
        KeyValue pair(LocalWide(attribute.KeyText()), LocalWide(attribute.ValueText()));
        if (pair.key == L"device index") {
            // Without a leading number the caller's index stays as it was. If several attributes
            // have this key, the last readable one decides, whereas GetValue takes the first.
            if (const auto index = ReadLeadingInt32(pair.value))
                deviceIndex = *index;
        } else if (pair.key == L"pdl") {
            pdl = StrFmt::String2string(pair.value, /*keepByteOrderMark=*/false);
        }
        // Moved only here, because the branches above still read the pair.
        properties.push_back(std::move(pair));
    }
}

uint32_t CJobInfo::GetJobStatus() const
{
    const CStdStr<wchar_t> status = GetValue(kSTATIC_ATTR_STATUS);
    for (const StatusText& row : StatusTexts) {
        if (status == row.text)
            return row.code;
    }
    // Reached when the status text is missing or not in the table. The order matters: a job with
    // both flags set counts as looseleaf master (4096), not as archived (2048).
    if (IsYes(GetValue(L"is looseleaf master?")))
        return kJobStatusLooseleafMaster;
    if (IsYes(GetValue(L"is archived?")))
        return kJobStatusArchived;
    return kJobStatusNone;
}

void CJobInfo::UpdateAttribute(const CJobAttribute& attribute)
{
    for (CJobAttribute& mine : m_vecAttributes) {
        // Stops at the first match, so a duplicate further down the list keeps its value.
        if (mine.UpdateValue(attribute))
            return;
    }
}

void CJobInfo::Update(const CJobInfo& other)
{
    // If `other` holds the same context and key twice, both values go to the same attribute here
    // and the later one remains.
    for (const CJobAttribute& attribute : other.m_vecAttributes)
        UpdateAttribute(attribute);
}

} // namespace quarn_ap_internal_framework
