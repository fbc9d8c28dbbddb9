#pragma once

#include "CStdString.h"

#include <cstdint>

namespace quarn_ap_internal_framework {

class CJobInfo;

// The values of one job that a sort compares, read from the record once (SortJobs::MakeKey)
// instead of at every comparison. Only the fields the sort's column needs are filled.
struct JobSortKey
{
    const CJobInfo* job = nullptr;  // not owned; null for an absent job
    CStdStr<wchar_t> value;         // the column's value ("theWindow" for that column)
    int32_t number = 0;             // the value as an integer, for an integer sort
    int64_t time = 0;
    int64_t size = 0;
    uint32_t status = 0;            // JobStatusCode
    CStdStr<wchar_t> queueIndex;
    CStdStr<wchar_t> calder;
};

} // namespace quarn_ap_internal_framework
