/*
 * Turns a job's key/value attributes into the flat, fixed-size record that hosts read.
 * SDM_FillOutConcordData clears the record and passes each attribute to Apply, which picks a field
 * by exact key and copies a text, reads a number or changes flag bits. Flag bits build on those
 * left by earlier attributes, so both the clearing and the list order shape the result. Attributes
 * with other keys are ignored.
 */
#include "SDMJobData.h"

#include "jobs/JobValueNumbers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

// Hosts rely on this layout (see propdeck.h).
static_assert(sizeof(wchar_t) != 4 ||
                  (sizeof(_SDMJobData) == 3216 && offsetof(_SDMJobData, szUserName) == 512 &&
                   offsetof(_SDMJobData, nDocumentFlags) == 3200 &&
                   offsetof(_SDMJobData, nPQMID) == 3212),
              "job record layout");

namespace {

template <std::size_t N> void CopyCut(const CStdStr<wchar_t>& text, wchar_t (&field)[N])
{
    // One place is kept for the terminator: a field of 4 characters takes "Title" as "Tit".
    const std::size_t length = std::min(text.size(), N - 1);
    std::copy_n(text.c_str(), length, field);
    field[length] = L'\0';
}

int32_t LeadingNumber(const CStdStr<wchar_t>& value)
{
    // A value without a leading number counts as 0, the same as a cleared field.
    return quarn_ap_internal_framework::ReadLeadingInt32(value).value_or(0);
}

uint32_t DocumentFlag(const CStdStr<wchar_t>& pdl)
{
    static const struct
    {
        const wchar_t* pdl;
        uint32_t flag;
    } Flags[] = {
        {L"pdf", SDMDocumentPDF},        {L"postscript", SDMDocumentPostScript},
        {L"pcl", SDMDocumentPCL},        {L"tiff", SDMDocumentTIFF},
        {L"vdp", SDMDocumentOtherPDL},   {L"ppml", SDMDocumentOtherPDL},
        {L"unknown", SDMDocumentOtherPDL}, {L"text", SDMDocumentOtherPDL},
    };
    // The comparison is exact and case-sensitive, so "PDF" matches no entry and adds no flag.
    for (const auto& entry : Flags) {
        if (pdl == entry.pdl)
            return entry.flag;
    }
    return 0;
}

uint32_t StatusFlag(const CStdStr<wchar_t>& status)
{
    if (status == L"done printing")
        return SDMStatusDonePrinting;
    if (status == L"done ripping")
        return SDMStatusDoneRipping;
    // This is the status text "held?" and its own bit; the separate "held" attribute sets
    // SDMStatusRasterOrHeld in Apply.
    return status == L"held?" ? SDMStatusHeld : 0;
}

void Apply(const KeyValue& attribute, _SDMJobData& record)
{
    const CStdStr<wchar_t>& key = attribute.key;
    const CStdStr<wchar_t>& value = attribute.value;
    if (key == L"title")
        CopyCut(value, record.szTitle);
    else if (key == L"username")
        CopyCut(value, record.szUserName);
    else if (key == L"calder")
        CopyCut(value, record.szServerName);
    else if (key == L"time")
        CopyCut(value, record.szTime);
    else if (key == L"date")
        CopyCut(value, record.szDate);
    else if (key == L"ID")
        CopyCut(value, record.szJobID);
    else if (key == L"pdl")
        record.nDocumentFlags |= DocumentFlag(value);
    else if (key == L"QnImpLayout")
        record.nDocumentFlags |= SDMDocumentImposed;
    else if (key == L"status")
        record.nStatusFlags |= StatusFlag(value);
    else if (key == L"has disk raster" || key == L"held") {
        // Both keys share one bit, and any value but "no" sets it, an empty one included. With
        // "has disk raster" as "yes" followed by "held" as "no", the bit ends up clear.
        if (value == L"no")
            record.nStatusFlags &= ~SDMStatusRasterOrHeld;
        else
            record.nStatusFlags |= SDMStatusRasterOrHeld;
    } else if (key == L"size")
        record.nSize = LeadingNumber(value);
    else if (key == L"PQM ID")
        record.nPQMID = LeadingNumber(value);
}

} // namespace

void SDM_FillOutConcordData(const std::vector<KeyValue>& attributes,
                            const CStdStr<wchar_t>& jobId, _SDMJobData* record)
{
    if (record == nullptr)
        return;
    std::memset(static_cast<void*>(record), 0, sizeof *record);
    // Set before the attributes are applied, so an "ID" attribute in the list replaces it.
    CopyCut(jobId, record->szJobID);
    for (const KeyValue& attribute : attributes)
        Apply(attribute, *record);
}
