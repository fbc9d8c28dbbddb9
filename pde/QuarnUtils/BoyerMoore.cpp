/*
 * Searches a block of bytes for a short pattern by comparing from the pattern's end and, on a
 * mismatch, jumping ahead by a table of shifts. The pattern setters and the case switch rebuild
 * that table, so that Search reads one that agrees with the pattern. The data is held by pointer
 * and must outlive the searches. A start offset passed to Search stays stored until another
 * replaces it or SetSearchData sets it to 0.
 */
#include "BoyerMoore.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

namespace {

uint8_t Lower(uint8_t byte)
{
    return static_cast<uint8_t>(std::tolower(byte));
}

} // namespace

BoyerMoore::BoyerMoore(const char* pattern, uint16_t patternLength, const void* data,
                       uint64_t dataLength)
{
    SetSearchString(pattern, patternLength);
    SetSearchData(data, dataLength);
}

void BoyerMoore::SetSearchString(const char* pattern, uint16_t length)
{
    if (pattern == nullptr || length > MaxPatternBytes)
        length = 0;
    if (length > 0)
        std::memcpy(m_pattern, pattern, length);
    m_patternLength = length;
    BuildSkipTable();
}

void BoyerMoore::SetSearchString(const unsigned char* pascalPattern)
{
    if (pascalPattern == nullptr) {
        SetSearchString(nullptr, 0);
        return;
    }
    // The first byte holds the length, at most 255, so the limit check cannot refuse it.
    SetSearchString(reinterpret_cast<const char*>(pascalPattern + 1), pascalPattern[0]);
}

void BoyerMoore::GetSearchString(char* buffer, std::size_t size) const
{
    if (buffer == nullptr || size == 0)
        return;
    const std::size_t length = std::min<std::size_t>(m_patternLength, size - 1);
    std::memcpy(buffer, m_pattern, length);
    buffer[length] = '\0';
}

void BoyerMoore::SetSearchData(const void* data, uint64_t length)
{
    m_data = static_cast<const uint8_t*>(data);
    m_dataLength = data ? length : 0;
    m_startOffset = 0;
}

void BoyerMoore::SetCaseSensitve(bool caseSensitive)
{
    m_caseSensitive = caseSensitive;
    BuildSkipTable();
}

void BoyerMoore::PrepareSearchData()
{
    m_searchBase = m_data + m_startOffset;
}

// Every byte shifts by the pattern length unless the pattern holds it; a pattern byte k shifts by
// its distance from the end. Without case, both cases of a pattern byte get its shift, so no
// occurrence that differs in case is passed over.
void BoyerMoore::BuildSkipTable()
{
    const uint16_t m = m_patternLength;
    std::fill(std::begin(m_skip), std::end(m_skip), static_cast<uint8_t>(std::min<uint16_t>(m, 255)));
    // Later positions overwrite earlier ones, so a repeated byte keeps its smallest shift: in
    // "abca", a gets 3, then 0.
    for (uint16_t k = 0; k < m; ++k) {
        const uint8_t shift = static_cast<uint8_t>(m - k - 1);
        m_skip[m_pattern[k]] = shift;
        if (!m_caseSensitive) {
            m_skip[std::tolower(m_pattern[k])] = shift;
            m_skip[std::toupper(m_pattern[k])] = shift;
        }
    }
}

int64_t BoyerMoore::Search()
{
    const int64_t m = m_patternLength;
    // An offset equal to the data length passes and gives n = 0; a larger one would wrap the
    // subtraction below.
    if (m == 0 || m_data == nullptr || m_startOffset > m_dataLength)
        return -1;
    PrepareSearchData();
    const int64_t n = static_cast<int64_t>(m_dataLength - m_startOffset);
    auto same = [this](uint8_t a, uint8_t b) { return m_caseSensitive ? a == b : Lower(a) == Lower(b); };

    int64_t i = m - 1;
    int64_t j = m - 1;
    // "abc" in "xxabc": i = 2 meets a, whose shift 2 leads to i = 4, and three matches going back
    // return 2. The lower bound m - j keeps the window advancing after partial matches: "baa" on
    // "aaaa" fails at i = 0 with shift 0, and 3 - 0 puts i at 3.
    while (i < n) {
        if (same(m_pattern[j], m_searchBase[i])) {
            if (j == 0) {
                CleanupSearchData();
                return i;
            }
            --i;
            --j;
            continue;
        }
        // (A 256-byte pattern shifts an absent byte by 255, one short: slower, never wrong.)
        i += std::max<int64_t>(m_skip[m_searchBase[i]], m - j);
        j = m - 1;
    }
    return -1;
}

int64_t BoyerMoore::Search(uint64_t startOffset, const char* pattern, uint16_t length)
{
    // A null pattern repeats the search with the stored one.
    if (pattern != nullptr)
        SetSearchString(pattern, length);
    m_startOffset = startOffset;
    return Search();
}

int64_t BoyerMoore::Search(uint64_t startOffset, const unsigned char* pascalPattern)
{
    if (pascalPattern != nullptr)
        SetSearchString(pascalPattern);
    m_startOffset = startOffset;
    return Search();
}
