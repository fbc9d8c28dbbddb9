#pragma once

#include "CStdString.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// How QnFile::OpenFile opens its file.
enum Qn_ACCESSMODE : int32_t
{
    QnAccessRead = 0,   // "r"
    QnAccessWrite = 1,  // "w": create or truncate
    QnAccessUpdate = 2, // "r+": read and write an existing file
};

// The option model's file. Reads a description file (PPD, PDD) or one of the model's XML files
// whole into one wide text, choosing the bytes' encoding from the file's own "*LanguageEncoding"
// statement, and writes the model's XML files in the local multibyte encoding. Results are 0 or
// kModelResultFailed. Used by one thread at a time.
class QnFile
{
public:
    explicit QnFile(const CStdStr<wchar_t>& path);
    // Closes the file; removes a replacement that was not committed.
    virtual ~QnFile();
    QnFile(const QnFile&) = delete;
    QnFile& operator=(const QnFile&) = delete;

    // Encodes the path as the byte path the system opens (UTF-8); none for an empty path.
    void CreateFileName();
    void DeleteFileName();

    // Opens regular files only: a FIFO, a device or a folder is refused at once, never waited on.
    int32_t OpenFile(Qn_ACCESSMODE mode);
    // kModelResultFailed also when the data written could not all be stored.
    int32_t CloseFile();
    // Opens the file for writing, creating or truncating it.
    int32_t CreateFile();
    int32_t DeleteFile();

    // The number of wide characters a buffer needs for the file's text and its terminator: one and
    // a half per byte, at least one more than the bytes. Opens the file for reading when it is not
    // open; fails for a file past MaxFileBytes.
    int32_t GetFileSize(int32_t& capacity);
    // Reads the open file into `buffer`, which has room for `count` characters, as one
    // NUL-terminated text; at most `count` - 1 bytes are read, and `count` becomes the number of
    // bytes read. Fails when nothing can be read.
    int32_t ReadFromFile(wchar_t* buffer, int32_t& count);
    // Opens, sizes and reads the whole file into a new buffer; `bytesRead` counts bytes, not
    // characters. The file stays open.
    int32_t ReadFileIntoBuffer(std::unique_ptr<wchar_t[]>& buffer, int32_t& bytesRead);
    // Decodes a file's bytes (up to the first NUL byte) into `buffer`, which has room for
    // `capacity` characters (one per byte and the terminator are always enough), as ReadFromFile
    // does; returns the iconv name of the charset used.
    static std::string DecodeText(const std::string& bytes, wchar_t* buffer, std::size_t capacity);
    // The iconv name of the charset the last read decoded the file's bytes with; empty before.
    const std::string& GetTextCharset() const { return m_textCharset; }

    // Replacing the file whole, so that a failed write leaves the old file as it was:
    // OpenReplacement opens, for writing, a new file with a unique name in the same folder;
    // CommitReplacement closes it and renames it over the path (the old file's permissions kept),
    // or removes it when a write, the close or the rename failed. A replacement neither committed
    // nor closed is removed when the object goes.
    int32_t OpenReplacement();
    int32_t CommitReplacement();

    // Write to the open file, in the local multibyte encoding, without a terminator.
    int32_t WriteString(const CStdStr<wchar_t>& text);
    int32_t WriteQuotedString(const CStdStr<wchar_t>& text);
    int32_t WriteNumber(int32_t number);

    // Larger files are refused, so that a stray path cannot make the reader allocate without bound.
    static constexpr long MaxFileBytes = 64L * 1024 * 1024;

private:
    struct FileCloser
    {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };

    bool HasBytePath() const { return !m_bytePath.empty(); }

    void DiscardReplacement();

    CStdStr<wchar_t> m_path;
    std::string m_bytePath;        // UTF-8 form of m_path; empty while the path is
    std::string m_replacementPath; // the open replacement's own path; empty when none is open
    std::string m_textCharset;
    std::unique_ptr<std::FILE, FileCloser> m_stream;
};
