#include "PPDFileStream.h"

#include "MacStatus.h"
#include "PPDFile.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// A line of 255 bytes and a CR LF end.
constexpr std::size_t LineLookaheadBytes = kLineSizeLimit + 1;

// A file smaller than a whole block gets a block that holds it with a byte to spare, so one read
// reaches its end; never less than two lines, the least room the stream works with.
std::size_t BlockBytesFor(const PPDFile& file)
{
    constexpr std::size_t least = 2 * LineLookaheadBytes;
    const int64_t size = file.dataForkSize();
    if (size >= static_cast<int64_t>(PPDFileStream::BlockBytes))
        return PPDFileStream::BlockBytes;
    return std::max(static_cast<std::size_t>(size) + 1, least);
}

} // namespace

PPDFileStream::PPDFileStream(PPDFile* file) : m_file(file)
{
    if (m_file == nullptr) {
        m_status = StatusBad;
        return;
    }
    Setup();
}

PPDFileStream::~PPDFileStream()
{
    if (m_openedFork)
        m_file->closeDataFork();
}

void PPDFileStream::Setup()
{
    m_status = StatusBad;
    if (!m_file->dataForkOpen()) {
        if (m_file->openDataFork(ForkReadPermission) != MacStatus::NoErr)
            return;
        m_openedFork = true;
    }
    m_blockBytes = BlockBytesFor(*m_file);
    m_block.reset(new (std::nothrow) char[m_blockBytes]);
    if (!m_block)
        return;
    std::size_t got = 0;
    if (!ReadBehind(0, got) || got == 0)
        return;
    PPDStream::Setup(m_block.get(), got);
}

bool PPDFileStream::ReadBehind(std::size_t kept, std::size_t& got)
{
    got = m_blockBytes - kept;
    const int16_t status = m_file->dataForkRead(m_block.get() + kept, got);
    if (status == MacStatus::EndOfFileErr)
        m_fileExhausted = true;
    return status == MacStatus::NoErr || status == MacStatus::EndOfFileErr;
}

void PPDFileStream::KeepNextLineInMemory()
{
    const std::size_t unread = static_cast<std::size_t>(m_end - m_current);
    if (m_fileExhausted || unread >= LineLookaheadBytes || m_status == StatusBad)
        return;
    std::memmove(m_block.get(), m_current, unread);
    std::size_t got = 0;
    if (!ReadBehind(unread, got)) {
        m_status = StatusBad;
        return;
    }
    m_begin = m_current = m_block.get();
    m_end = m_block.get() + unread + got;
    if (m_current < m_end && m_status == StatusEndOfData)
        m_status = StatusGood;
}

bool PPDFileStream::GetLine(char (&line)[kLineSizeLimit])
{
    KeepNextLineInMemory();
    const bool delivered = PPDStream::GetLine(line);
    KeepNextLineInMemory();
    return delivered;
}
