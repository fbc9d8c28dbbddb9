#include "PPDStream.h"

#include <cstring>

namespace {

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// The first line end among length bytes, or the byte after them.
const char* LineEnd(const char* text, std::size_t length)
{
    if (length == 0)
        return text;
    const auto* feed = static_cast<const char*>(std::memchr(text, '\n', length));
    const std::size_t beforeFeed = feed != nullptr ? static_cast<std::size_t>(feed - text) : length;
    const auto* carriageReturn = static_cast<const char*>(std::memchr(text, '\r', beforeFeed));
    if (carriageReturn != nullptr)
        return carriageReturn;
    return text + beforeFeed;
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
    line[0] = '\0';
    m_lastLineCut = false;
    m_lastLineLength = 0;
    if (m_status == StatusBad)
        return false;
    const std::size_t available = static_cast<std::size_t>(m_end - m_current);
    const std::size_t length = available < kLineSizeLimit - 1 ? available : kLineSizeLimit - 1;
    const char* at = LineEnd(m_current, length);
    const std::size_t stored = static_cast<std::size_t>(at - m_current);
    if (stored > 0) {
        std::memcpy(line, m_current, stored);
        // Measured in the source bytes: the copy was just written.
        const auto* nul = static_cast<const char*>(std::memchr(m_current, '\0', stored));
        m_lastLineLength = nul != nullptr ? static_cast<std::size_t>(nul - m_current) : stored;
    }
    line[stored] = '\0';
    m_current = at;

    if (m_current == m_end) {
        m_status = StatusEndOfData;
        return stored > 0;
    }
    // The line end, or for a cut line one that directly follows the 255th byte.
    m_lastLineCut = !IsLineEnd(*m_current);
    if (!m_lastLineCut) {
        const bool carriageReturn = *m_current++ == '\r';
        if (carriageReturn && m_current < m_end && *m_current == '\n')
            ++m_current;
    }
    m_status = StatusGood;
    return true;
}
