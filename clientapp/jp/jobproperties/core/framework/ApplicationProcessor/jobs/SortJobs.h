#pragma once

#include "CStdString.h"
#include "jobs/JobSortKey.h"

#include <cstdint>

namespace quarn_ap_internal_framework {

class CJobInfo;

enum enumSortType : int32_t
{
    kSortTypeText = 0,     // values compared ignoring letter case
    kSortTypeInteger = 1,  // values compared as 32-bit integers
};

// The order of a job view: by one column in one direction, ties broken by the later time first
// (except on the "time" column, where equal times stay equal). Empty values of a plain column go
// first ascending and last descending; two empty values are equivalent, so the order is a strict
// weak ordering and may drive std::stable_sort. An empty column cannot order two jobs: comparing
// throws std::exception. Copied into each sort; holds no job.
class SortJobs
{
public:
    SortJobs(const CStdStr<wchar_t>& column, enumSortType sortType, bool ascending);

    // Whether `a` goes before `b`; false when either is absent.
    bool operator()(const CJobInfo* a, const CJobInfo* b) const;
    bool operator()(const JobSortKey& a, const JobSortKey& b) const;

    // The values of `job` that this order reads.
    JobSortKey MakeKey(const CJobInfo* job) const;

    // Negative, 0 or positive: by "time"; by status code, then "queue index" as text, then time;
    // by "calder" ignoring case, then the reverse status order, "queue index" and time.
    static int CompareByTime(const CJobInfo* a, const CJobInfo* b);
    static int CompareByStatus(const CJobInfo* a, const CJobInfo* b);
    static int CompareByQueueIndex(const CJobInfo* a, const CJobInfo* b);

private:
    enum class ColumnKind
    {
        Status,
        QueueIndex,
        Time,
        Date,
        Size,
        Window,
        Other,
    };

    static ColumnKind KindOf(const CStdStr<wchar_t>& column);
    static JobSortKey FullKey(const CJobInfo* job);
    // The key comparison r of the column; for a plain column with an empty value, the answer
    // instead (`decided`).
    int CompareColumn(const JobSortKey& a, const JobSortKey& b, bool& decided,
                      bool& answer) const;

    CStdStr<wchar_t> m_strColumn;
    enumSortType m_eSortType;
    bool m_bAscending;
    ColumnKind m_eKind;
};

} // namespace quarn_ap_internal_framework
