#pragma once

#include "PPDStream.h"

#include <cstddef>
#include <memory>

class PPDFile;

// Reads a PPD file into memory in blocks of 1,000,000 bytes (a smaller file in one block of its
// size) and delivers it line by line. The unread rest of a block moves to the front before the
// next block is read behind it, so that a line crossing a block boundary comes whole and the
// next line is always in memory (a copy of the stream can look at it). The stream opens the
// file's data fork when it is not open and closes what it opened. A copy of its PPDStream part
// reads the current block and is good until the file stream reads its next line. Not copyable;
// not thread-safe.
class PPDFileStream : public PPDStream
{
public:
    static constexpr std::size_t BlockBytes = 1000000;

    // A null file, a file that cannot be opened or read, or an empty file make the stream bad.
    explicit PPDFileStream(PPDFile* file);
    PPDFileStream(const PPDFileStream&) = delete;
    PPDFileStream& operator=(const PPDFileStream&) = delete;
    ~PPDFileStream() override;

    bool GetLine(char (&line)[kLineSizeLimit]) override;

private:
    // Reads the first block.
    void Setup();
    // Moves the unread bytes to the front and reads more behind them when fewer than a whole
    // line and its line end remain.
    void KeepNextLineInMemory();
    // Reads up to the block's free room behind `kept` bytes; false on a read error.
    bool ReadBehind(std::size_t kept, std::size_t& got);

    std::unique_ptr<char[]> m_block;
    std::size_t m_blockBytes = 0;
    PPDFile* m_file = nullptr;  // not owned
    bool m_openedFork = false;
    bool m_fileExhausted = false;
};
