#include "QnFile.h"

#include "Charset.h"
#include "CodePage.h"
#include "LocalText.h"
#include "QnModelResult.h"
#include "StrFmt.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <langinfo.h>
#include <new>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view LanguageEncodingKeyword = "*LanguageEncoding";
constexpr std::string_view Utf8Name = "utf-8";
// The "utf-8" that declares a UTF-8 file begins at most this many bytes after the keyword's '*'.
constexpr std::size_t Utf8NameLastOffset = 21;

struct LanguageEncoding
{
    std::string_view name; // as the statement writes it
    const char* charset;   // iconv's name
};

// CP932 rather than Shift_JIS: it keeps 0x5C a backslash, as PostScript code needs.
constexpr LanguageEncoding LanguageEncodings[] = {
    {"ISOLatin1", "ISO-8859-1"},
    {"JIS83-RKSJ", "CP932"},
    {"WindowsANSI", "CP1252"},
    {"MacStandard", "MACINTOSH"},
};
// Decodes any byte, so a file of an unknown encoding still reads.
constexpr const char* FallbackCharset = "ISO-8859-1";

int AccessModeFlags(Qn_ACCESSMODE mode)
{
    switch (mode) {
    case QnAccessRead:
        return O_RDONLY;
    case QnAccessWrite:
        return O_WRONLY | O_CREAT | O_TRUNC;
    case QnAccessUpdate:
        return O_RDWR;
    }
    return -1;
}

const char* AccessModeString(Qn_ACCESSMODE mode)
{
    switch (mode) {
    case QnAccessRead:
        return "r";
    case QnAccessWrite:
        return "w";
    case QnAccessUpdate:
        return "r+";
    }
    return nullptr;
}

bool EqualsNoCase(std::string_view text, std::string_view lowerCase)
{
    return std::equal(
        text.begin(), text.end(), lowerCase.begin(), lowerCase.end(),
        [](char c, char lower) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

// Whether "utf-8", in any case, begins close enough after the keyword at `keyword`.
bool IsDeclaredUtf8(std::string_view text, std::size_t keyword)
{
    const std::string_view window = text.substr(keyword, Utf8NameLastOffset + Utf8Name.size());
    for (std::size_t at = 0; at + Utf8Name.size() <= window.size(); ++at) {
        if (EqualsNoCase(window.substr(at, Utf8Name.size()), Utf8Name))
            return true;
    }
    return false;
}

// The first word after the statement's colon, without quotes; empty when the line has none.
std::string_view LanguageEncodingValue(std::string_view text, std::size_t keyword)
{
    std::string_view line = text.substr(keyword + LanguageEncodingKeyword.size());
    line = line.substr(0, line.find_first_of("\r\n"));
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return {};
    const std::size_t start = line.find_first_not_of(" \t\"", colon + 1);
    if (start == std::string_view::npos)
        return {};
    const std::string_view value = line.substr(start);
    return value.substr(0, value.find_first_of(" \t\""));
}

// A declaration whose value names UTF-8 declares it wherever the value stands on its line.
bool NamesUtf8(std::string_view languageEncoding)
{
    return EqualsNoCase(languageEncoding, Utf8Name) || EqualsNoCase(languageEncoding, "utf8");
}

const char* CharsetOf(std::string_view languageEncoding)
{
    for (const LanguageEncoding& known : LanguageEncodings) {
        if (known.name == languageEncoding)
            return known.charset;
    }
    return FallbackCharset;
}

// Decodes a file's bytes (up to the first NUL byte) into `buffer`, which has room for the text
// and its terminator: as UTF-8 when the file declares it, in the local multibyte encoding when
// the file declares nothing (as the model writes its XML files) and the bytes fit it, and
// otherwise in the charset the declaration names. Returns the iconv name of the charset used.
std::string DecodeFileText(const std::string& bytes, wchar_t* buffer, std::size_t capacity)
{
    const std::string_view text(bytes.c_str());
    const std::size_t keyword = text.find(LanguageEncodingKeyword);
    const auto length = static_cast<int32_t>(text.size());
    const auto size = static_cast<int32_t>(capacity);
    const bool isDeclared = keyword != std::string_view::npos;
    const std::string_view declared =
        isDeclared ? LanguageEncodingValue(text, keyword) : std::string_view();
    if (isDeclared && (IsDeclaredUtf8(text, keyword) || NamesUtf8(declared))) {
        myMultiByteToWideChar(CodePageUtf8, 0, bytes.c_str(), length, buffer, size);
        return "UTF-8";
    }
    if (!isDeclared && IsLocalText(text)) {
        myMultiByteToWideChar(CodePageLocal, 0, bytes.c_str(), length, buffer, size);
        return nl_langinfo(CODESET);
    }
    const char* charset = isDeclared ? CharsetOf(declared) : FallbackCharset;
    buffer[DecodeCharset(charset, text, buffer, capacity - 1)] = L'\0';
    return charset;
}

} // namespace

QnFile::QnFile(const CStdStr<wchar_t>& path) : m_path(path)
{
    CreateFileName();
}

QnFile::~QnFile()
{
    DiscardReplacement();
}

void QnFile::CreateFileName()
{
    DeleteFileName();
    if (!m_path.empty())
        m_bytePath = StrFmt::String2string(m_path, /*keepByteOrderMark=*/false);
}

void QnFile::DeleteFileName()
{
    m_bytePath.clear();
}

// Opening without O_NONBLOCK would wait for ever on a FIFO without a writer; the descriptor is
// made blocking again once it is known to be a regular file.
int32_t QnFile::OpenFile(Qn_ACCESSMODE mode)
{
    const char* modeString = AccessModeString(mode);
    if (!HasBytePath() || modeString == nullptr)
        return kModelResultFailed;
    m_stream.reset();
    const int fd = open(m_bytePath.c_str(), AccessModeFlags(mode) | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return kModelResultFailed;
    struct stat status;
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return kModelResultFailed;
    }
    m_stream.reset(fdopen(fd, modeString));
    if (!m_stream) {
        close(fd);
        return kModelResultFailed;
    }
    return 0;
}

int32_t QnFile::CloseFile()
{
    if (!m_stream)
        return kModelResultFailed;
    const bool failed = std::ferror(m_stream.get()) != 0;
    return std::fclose(m_stream.release()) == 0 && !failed ? 0 : kModelResultFailed;
}

int32_t QnFile::OpenReplacement()
{
    if (!HasBytePath() || m_stream)
        return kModelResultFailed;
    std::string temporary = m_bytePath + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return kModelResultFailed;
    // mkstemp makes the file owner-only; a file that is replaced keeps its permissions.
    struct stat previous;
    if (stat(m_bytePath.c_str(), &previous) == 0)
        (void)fchmod(fd, previous.st_mode & 07777);
    m_stream.reset(fdopen(fd, "w"));
    if (!m_stream) {
        close(fd);
        unlink(temporary.c_str());
        return kModelResultFailed;
    }
    m_replacementPath = std::move(temporary);
    return 0;
}

int32_t QnFile::CommitReplacement()
{
    if (m_replacementPath.empty() || !m_stream)
        return kModelResultFailed;
    const bool stored = std::fflush(m_stream.get()) == 0 && fsync(fileno(m_stream.get())) == 0;
    if (CloseFile() != 0 || !stored || rename(m_replacementPath.c_str(), m_bytePath.c_str()) != 0) {
        DiscardReplacement();
        return kModelResultFailed;
    }
    m_replacementPath.clear();
    return 0;
}

void QnFile::DiscardReplacement()
{
    m_stream.reset();
    if (m_replacementPath.empty())
        return;
    unlink(m_replacementPath.c_str());
    m_replacementPath.clear();
}

int32_t QnFile::CreateFile()
{
    return OpenFile(QnAccessWrite);
}

int32_t QnFile::DeleteFile()
{
    if (!HasBytePath() || std::remove(m_bytePath.c_str()) != 0)
        return kModelResultFailed;
    return 0;
}

int32_t QnFile::GetFileSize(int32_t& capacity)
{
    if (!m_stream && OpenFile(QnAccessRead) != 0)
        return kModelResultFailed;
    if (std::fseek(m_stream.get(), 0, SEEK_END) != 0)
        return kModelResultFailed;
    const long lengthBytes = std::ftell(m_stream.get());
    std::rewind(m_stream.get());
    if (lengthBytes < 0 || lengthBytes > MaxFileBytes)
        return kModelResultFailed;
    capacity = static_cast<int32_t>(std::max(lengthBytes * 3 / 2, lengthBytes + 1));
    return 0;
}

int32_t QnFile::ReadFromFile(wchar_t* buffer, int32_t& count)
{
    if (!m_stream || buffer == nullptr || count < 1)
        return kModelResultFailed;
    std::string bytes(static_cast<std::size_t>(count) - 1, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), m_stream.get()));
    if (bytes.empty())
        return kModelResultFailed;
    m_textCharset = DecodeText(bytes, buffer, static_cast<std::size_t>(count));
    count = static_cast<int32_t>(bytes.size());
    return 0;
}

std::string QnFile::DecodeText(const std::string& bytes, wchar_t* buffer, std::size_t capacity)
{
    return DecodeFileText(bytes, buffer, capacity);
}

int32_t QnFile::ReadFileIntoBuffer(std::unique_ptr<wchar_t[]>& buffer, int32_t& bytesRead)
{
    int32_t capacity = 0;
    if (OpenFile(QnAccessRead) != 0 || GetFileSize(capacity) != 0 || capacity < 1)
        return kModelResultFailed;
    buffer.reset(new (std::nothrow) wchar_t[static_cast<std::size_t>(capacity)]);
    int32_t count = capacity;
    if (!buffer || ReadFromFile(buffer.get(), count) != 0) {
        CloseFile();
        return kModelResultFailed;
    }
    bytesRead = count;
    return 0;
}

int32_t QnFile::WriteString(const CStdStr<wchar_t>& text)
{
    if (text.empty())
        return 0;
    if (!m_stream)
        return kModelResultFailed;
    const std::string bytes = WideToLocal(text.c_str()); // up to the first NUL character
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_stream.get()) != bytes.size())
        return kModelResultFailed;
    return 0;
}

int32_t QnFile::WriteQuotedString(const CStdStr<wchar_t>& text)
{
    return WriteString(L"\"" + text + L"\"");
}

int32_t QnFile::WriteNumber(int32_t number)
{
    if (!m_stream || std::fprintf(m_stream.get(), "%d", number) < 0)
        return kModelResultFailed;
    return 0;
}
