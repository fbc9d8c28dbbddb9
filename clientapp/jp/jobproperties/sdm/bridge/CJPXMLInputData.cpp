/*
 * Reads a flag number without overflow and builds up a record's jobs, where each setting goes to
 * the job added last.
 */
#include "CJPXMLInputData.h"

#include <limits>

std::optional<int32_t> ReadFlagsNumber(const CStdStr<wchar_t>& text)
{
    const auto isBlank = [](wchar_t c) {
        return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
    };
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    const bool isNegative = at < text.size() && text[at] == L'-';
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        ++at;
    // Counted towards the negative end, which holds one more than the positive.
    constexpr int64_t Lowest = std::numeric_limits<int32_t>::min();
    int64_t negated = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        negated = negated * 10 - (text[at] - L'0');
        // Checked at every digit, so the 64-bit count cannot overflow. "2147483648" passes here as
        // -2147483648 and is refused below, while "-2147483648" is returned.
        if (negated < Lowest)
            return std::nullopt;
    }
    if (isNegative)
        return static_cast<int32_t>(negated);
    if (-negated > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(-negated);
}

void CJPXMLInputData::AddCurrentJobProp(const KeyValue& pair)
{
    if (m_pCurrentJob != nullptr)
        m_pCurrentJob->m_vecProperties.push_back(pair);
}

void CJPXMLInputData::AddJob(std::unique_ptr<stJPjobInfo> job)
{
    // Taken before the move empties `job`. It stays valid as the vector grows, since only the
    // owning pointers move.
    m_pCurrentJob = job.get();
    m_vecJobs.push_back(std::move(job));
}
