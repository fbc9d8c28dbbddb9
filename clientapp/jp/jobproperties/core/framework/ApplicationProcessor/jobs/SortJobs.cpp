/*
 * Orders jobs by a view's sort column. The constructor maps the column name to a kind, MakeKey
 * reads what that kind compares, and operator() takes a signed result from CompareColumn and
 * applies the direction. Unless an empty value has already decided, jobs equal in the column fall
 * back to the time, larger first in either direction. Keys must be made with the same column and
 * sort type as the object that compares them, since fields left unfilled look equal.
 */
#include "jobs/SortJobs.h"

#include "jobs/CJobInfo.h"
#include "jobs/JobModelTexts.h"
#include "jobs/JobValueNumbers.h"

#include <exception>

namespace quarn_ap_internal_framework {

namespace {

template <typename Number> int Sign(Number a, Number b)
{
    // Compares instead of subtracting: a difference could overflow, and for the unsigned status it
    // could not be negative.
    return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareNoCase(const CStdStr<wchar_t>& a, const CStdStr<wchar_t>& b)
{
    return a.CompareNoCase(b.c_str());
}

int CompareText(const CStdStr<wchar_t>& a, const CStdStr<wchar_t>& b)
{
    return a.compare(b);
}

int CompareTime(const JobSortKey& a, const JobSortKey& b)
{
    return Sign(a.time, b.time);
}

int CompareStatus(const JobSortKey& a, const JobSortKey& b)
{
    // Codes compare as numbers, so waiting to print (32) comes before printing (64).
    if (const int r = Sign(a.status, b.status))
        return r;
    if (const int r = CompareText(a.queueIndex, b.queueIndex))
        return r;
    return CompareTime(a, b);
}

int CompareQueueIndex(const JobSortKey& a, const JobSortKey& b)
{
    if (const int r = CompareNoCase(a.calder, b.calder))
        return r;
    // The operands are swapped to put the higher status first: with a printing (64) and b waiting
    // to print (32), Sign(32, 64) is -1 and a leads.
    if (const int r = Sign(b.status, a.status))
        return r;
    if (const int r = CompareText(a.queueIndex, b.queueIndex))
        return r;
    return CompareTime(a, b);
}

int64_t ReadInt64(const CJobInfo& job, const wchar_t* key)
{
    // A missing or unreadable number counts as 0.
    return ReadLeadingInt64(job.GetValue(key)).value_or(0);
}

} // namespace

SortJobs::SortJobs(const CStdStr<wchar_t>& column, enumSortType sortType, bool ascending)
    : m_strColumn(column), m_eSortType(sortType), m_bAscending(ascending),
      m_eKind(KindOf(column))
{}

SortJobs::ColumnKind SortJobs::KindOf(const CStdStr<wchar_t>& column)
{
    if (column == kSTATIC_ATTR_STATUS)
        return ColumnKind::Status;
    if (column == L"queue index")
        return ColumnKind::QueueIndex;
    if (column == kSTATIC_ATTR_TIME)
        return ColumnKind::Time;
    if (column == L"date")
        return ColumnKind::Date;
    if (column == kSTATIC_ATTR_SIZE)
        return ColumnKind::Size;
    if (column.size() == 9 && column.CompareNoCase(L"theWindow") == 0)
        return ColumnKind::Window;
    return ColumnKind::Other;
}

JobSortKey SortJobs::MakeKey(const CJobInfo* job) const
{
    JobSortKey key;
    key.job = job;
    if (job == nullptr)
        return key;
    // Read for every kind, since the time also breaks ties in other columns.
    key.time = ReadInt64(*job, kSTATIC_ATTR_TIME);
    switch (m_eKind) {
    case ColumnKind::QueueIndex:
        key.calder = job->GetValue(L"calder");
        // The queue-index order compares the status and queue index too.
        [[fallthrough]];
    case ColumnKind::Status:
        key.status = job->GetJobStatus();
        key.queueIndex = job->GetValue(L"queue index");
        break;
    case ColumnKind::Size:
        key.size = ReadInt64(*job, kSTATIC_ATTR_SIZE);
        break;
    case ColumnKind::Window:
        // Read under this fixed spelling, because the column name may have matched in another
        // letter case.
        key.value = job->GetValue(L"theWindow");
        key.status = job->GetJobStatus();
        key.queueIndex = job->GetValue(L"queue index");
        break;
    case ColumnKind::Other:
        key.value = job->GetValue(m_strColumn);
        if (m_eSortType == kSortTypeInteger)
            key.number = ReadLeadingInt32(key.value).value_or(0);
        break;
    case ColumnKind::Time:
    case ColumnKind::Date:
        break;
    }
    return key;
}

JobSortKey SortJobs::FullKey(const CJobInfo* job)
{
    // The queue-index order reads every value the three comparisons use.
    return SortJobs(L"queue index", kSortTypeText, /*ascending=*/true).MakeKey(job);
}

bool SortJobs::operator()(const CJobInfo* a, const CJobInfo* b) const
{
    return (*this)(MakeKey(a), MakeKey(b));
}

bool SortJobs::operator()(const JobSortKey& a, const JobSortKey& b) const
{
    if (a.job == nullptr || b.job == nullptr)
        return false;
    if (m_strColumn.empty())
        throw std::exception();
    bool decided = false;
    bool answer = false;
    const int r = CompareColumn(a, b, decided, answer);
    if (decided)
        return answer;
    // Sizes 5 and 9 give r = -1: a goes first when ascending, and b when descending.
    if (r < 0)
        return m_bAscending;
    if (r > 0)
        return !m_bAscending;
    // Equal times were the column itself, so nothing is left to break the tie.
    if (m_eKind == ColumnKind::Time)
        return false;
    // Not turned by the direction. Equal times give false both ways round, which leaves the two
    // jobs equivalent.
    return CompareTime(a, b) > 0;
}

// Gives the column's order as a negative, zero or positive number, before any direction. When a
// text or integer column has an empty value, it sets `decided` and puts the final result,
// direction included, in `answer`; the number returned then has no meaning.
int SortJobs::CompareColumn(const JobSortKey& a, const JobSortKey& b, bool& decided,
                            bool& answer) const
{
    switch (m_eKind) {
    case ColumnKind::Status:
        return CompareStatus(a, b);
    case ColumnKind::QueueIndex:
        return CompareQueueIndex(a, b);
    case ColumnKind::Time:
    case ColumnKind::Date:
        return CompareTime(a, b);
    case ColumnKind::Size:
        return Sign(a.size, b.size);
    case ColumnKind::Window:
        // Jobs with the same window text are ordered by status, then queue index, then time.
        if (const int r = CompareNoCase(a.value, b.value))
            return r;
        return CompareStatus(a, b);
    case ColumnKind::Other:
        break;
    }
    // Empty values go first when ascending and last when descending. With a empty and b "x", the
    // answer is true only when ascending.
    if (a.value.empty() || b.value.empty()) {
        decided = true;
        // Both empty: equivalent, so neither goes first.
        answer = a.value.empty() != b.value.empty() && (a.value.empty() == m_bAscending);
        return 0;
    }
    if (m_eSortType == kSortTypeInteger)
        return Sign(a.number, b.number);
    return CompareNoCase(a.value, b.value);
}

// This and the two comparisons below ignore column and direction. A null job gives a key of zeros
// and empty texts, so it compares like a job without these values.
int SortJobs::CompareByTime(const CJobInfo* a, const CJobInfo* b)
{
    return CompareTime(FullKey(a), FullKey(b));
}

int SortJobs::CompareByStatus(const CJobInfo* a, const CJobInfo* b)
{
    return CompareStatus(FullKey(a), FullKey(b));
}

int SortJobs::CompareByQueueIndex(const CJobInfo* a, const CJobInfo* b)
{
    return CompareQueueIndex(FullKey(a), FullKey(b));
}

} // namespace quarn_ap_internal_framework
