/*
 * Splits a block of bytes into lines. GetLine hands at most 255 unread bytes to LineEnd, which
 * finds the line end and the first NUL in one pass, then copies the piece, moves the cursor past
 * the line end and records status, length and whether the line was cut.
 */
#include "PPDStream.h"

#include "ByteWords.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// The first line end among length bytes, or the byte after them; nul gets the first NUL before
// it, or null. Lines are short: one pass over them, sixteen or eight bytes at a time, beats a
// call per kind of byte.
const char* LineEnd(const char* text, std::size_t length, const char*& nul)
{
    const char* const end = text + length;
    const char* at = text;
    nul = nullptr;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    // Runs only while sixteen whole bytes remain, so a load never reads past end; the narrower
    // loops take the rest.
    while (static_cast<std::size_t>(end - at) >= sizeof(__m128i)) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i ends =
            _mm_or_si128(_mm_cmpeq_epi8(bytes, feed), _mm_cmpeq_epi8(bytes, carriageReturn));
        const int found = _mm_movemask_epi8(_mm_or_si128(ends, _mm_cmpeq_epi8(bytes, zero)));
        if (found == 0) {
            at += sizeof(__m128i);
            continue;
        }
        // The lowest set bit is the first match: for "ab" and a line feed, bit 2 is set and at
        // moves by 2.
        at += __builtin_ctz(static_cast<unsigned>(found));
        if (IsLineEnd(*at))
            return at;
        // Only the first NUL is kept. The scan then steps over it and loads again from the next
        // byte, as a NUL does not end a line.
        if (nul == nullptr)
            nul = at;
        ++at;
    }
#endif
    while (ByteWords::Scans && static_cast<std::size_t>(end - at) >= ByteWords::Size) {
        const uint64_t word = ByteWords::Load(at);
        const uint64_t ends = ByteWords::Equal(word, '\n') | ByteWords::Equal(word, '\r');
        // Joining the flags is sound because a false flag can only lie above a true one, so the
        // lowest flag of the union is a real match.
        const uint64_t found = ends | ByteWords::Below(word, 1);
        if (found == 0) {
            at += ByteWords::Size;
            continue;
        }
        at += ByteWords::FirstFlagged(found);
        if (IsLineEnd(*at))
            return at;
        if (nul == nullptr)
            nul = at;
        ++at;
    }
    for (; at < end && !IsLineEnd(*at); ++at) {
        if (*at == '\0' && nul == nullptr)
            nul = at;
    }
    return at;
}

} // namespace

PPDStream::PPDStream(const char* data, std::size_t length)
{
    Setup(data, length);
}

void PPDStream::Setup(const char* data, std::size_t length)
{
    if (data == nullptr || length == 0) {
        m_status = StatusBad;
        return;
    }
    m_begin = m_current = data;
    m_end = data + length;
    m_status = StatusGood;
}

bool PPDStream::GetLine(char (&line)[kLineSizeLimit])
{
    // Cleared before the status test, so a failed call leaves an empty line and length 0 instead
    // of the previous line's values.
    line[0] = '\0';
    m_lastLineCut = false;
    m_lastLineLength = 0;
    if (m_status == StatusBad)
        return false;
    const std::size_t available = static_cast<std::size_t>(m_end - m_current);
    // One byte of the buffer is kept for the NUL: a line of 300 bytes comes as 255 and then 45.
    const std::size_t length = available < kLineSizeLimit - 1 ? available : kLineSizeLimit - 1;
    const char* nul = nullptr;
    const char* at = LineEnd(m_current, length, nul);
    const std::size_t stored = static_cast<std::size_t>(at - m_current);
    if (stored > 0) {
        std::memcpy(line, m_current, stored);
        // For the bytes "ab", NUL, "cd", five are stored but the length is 2.
        m_lastLineLength = nul != nullptr ? static_cast<std::size_t>(nul - m_current) : stored;
    }
    line[stored] = '\0';
    m_current = at;

    // A last line without a line end is delivered with the status already at end of data, so
    // callers must go by the return value; the next call returns false.
    if (m_current == m_end) {
        m_status = StatusEndOfData;
        return stored > 0;
    }
    // The line end, or for a cut line one that directly follows the 255th byte.
    m_lastLineCut = !IsLineEnd(*m_current);
    if (!m_lastLineCut) {
        const bool carriageReturn = *m_current++ == '\r';
        // CR LF counts as one line end. The bound matters when the CR is the last byte of the
        // block.
        if (carriageReturn && m_current < m_end && *m_current == '\n')
            ++m_current;
    }
    m_status = StatusGood;
    return true;
}
