#pragma once

#include <cstddef>

// Line buffers of the engine hold 255 bytes and a NUL.
constexpr std::size_t kLineSizeLimit = 256;

// A read cursor over a block of bytes that it does not own. Copies share the block and carry
// the position, so a copy can look ahead without consuming. Not thread-safe.
class PPDStream
{
public:
    enum StreamStatus : int
    {
        StatusGood = 0,
        StatusBad = 1,
        StatusEndOfData = 2
    };

    PPDStream() = default; // empty and good
    PPDStream(const char* data, std::size_t length);
    PPDStream(const PPDStream&) = default;
    PPDStream& operator=(const PPDStream&) = default;
    virtual ~PPDStream() = default;

    // Re-targets the stream; a null pointer or a zero length makes it bad.
    void Setup(const char* data, std::size_t length);

    // The next byte; at the end stores 0xFF, sets end of data and returns false.
    bool GetChar(char& c)
    {
        if (m_current >= m_end) {
            c = static_cast<char>(0xFF);
            m_status = StatusEndOfData;
            return false;
        }
        c = *m_current++;
        m_status = StatusGood;
        return true;
    }
    // The next byte (0-255) without consuming it, or -1 at the end.
    int PeekChar() const { return m_current < m_end ? static_cast<unsigned char>(*m_current) : -1; }
    void SkipWhiteSpace()
    {
        while (m_current < m_end && (*m_current == ' ' || *m_current == '\t'))
            ++m_current;
    }

    // The unread bytes, for scanners that take many at once; Advance moves past what they took.
    const char* Position() const { return m_current; }
    const char* End() const { return m_end; }
    // Moves to a position within the unread bytes and sets the status a GetChar loop that
    // stopped there would leave: end of data when it ran out of bytes, else good.
    void Advance(const char* position, bool ranOut)
    {
        m_current = position;
        m_status = ranOut ? StatusEndOfData : StatusGood;
    }

    int Status() const { return m_status; }
    bool EndOfFile() const { return m_status == StatusEndOfData; }
    bool Good() const { return m_status == StatusGood; }
    bool Bad() const { return m_status == StatusBad; }

    // The next line, without its line end (LF, CR or CR LF), NUL-terminated. A line longer than
    // 255 bytes comes in pieces of 255 bytes, each delivered as a line; the last line is
    // delivered whether or not a line end follows it. False at the end of the data (status end
    // of data) or on a bad stream.
    virtual bool GetLine(char (&line)[kLineSizeLimit]);
    // Whether the last line GetLine delivered was cut after 255 bytes: the next line continues
    // the same line of the file.
    bool LastLineWasCut() const { return m_lastLineCut; }
    // What strlen gives on the last line GetLine delivered: its length up to a NUL it holds.
    std::size_t LastLineLength() const { return m_lastLineLength; }

protected:
    const char* m_begin = nullptr;
    const char* m_end = nullptr;
    const char* m_current = nullptr;
    int m_status = StatusGood;
    bool m_lastLineCut = false;
    std::size_t m_lastLineLength = 0;
};
