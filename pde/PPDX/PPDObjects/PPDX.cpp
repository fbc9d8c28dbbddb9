/*
 * Gives a PPD model its file, its header strings and the reading tools of its parser. A model is
 * built from a path or file reference, or restored from the settings store that Save filled;
 * either way accepted names, if given, are checked against the start of the file. Tokens and
 * values are read from the stream passed in, but a value that does not close there continues on
 * m_currentStream, which must be set before such a value is parsed. The text converter depends on
 * the two language strings and is made anew once both are present.
 */
#include "PPDX.h"

#include "BoyerMoore.h"
#include "ByteWords.h"
#include "FileRef.h"
#include "MacStatus.h"
#include "PPDFile.h"
#include "PPDFileStream.h"
#include "PPDXErrors.h"
#include "Settings.h"
#include "TextConverter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

constexpr char PCFileNameKeyword[] = "*PCFileName";
constexpr std::size_t PCFileNameSearchBytes = 4096; // the name must lie in the file's first 4 KB
constexpr std::size_t PCFileNameValueBytes = 32;    // the window a name is looked for in
constexpr std::size_t ShortValueBytes = kLineSizeLimit;

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Removes leading, then trailing blanks and tabs from a token of length bytes; returns the
// length left.
std::size_t Trim(char* text, std::size_t length)
{
    // Counts the leading blanks first so that the text moves only once. For "  ab " with length 5,
    // 2 blanks leave length 3, 4 bytes move (the NUL included), and the trailing loop ends at 2.
    // text[length] must be a NUL on entry.
    std::size_t blanks = 0;
    while (blanks < length && IsBlank(text[blanks]))
        ++blanks;
    length -= blanks;
    if (blanks > 0)
        std::memmove(text, text + blanks, length + 1);
    while (length > 0 && IsBlank(text[length - 1]))
        text[--length] = '\0';
    return length;
}

// The first double quote or line end from `from` on, or end. PostScript values run for dozens
// of bytes: eight are looked at at once.
const char* QuoteOrLineEnd(const char* from, const char* end)
{
    // A word is loaded only while a whole one is left, so no load reaches past end. The plain loop
    // below handles the remainder, and everything where word scanning is not available.
    for (; ByteWords::Scans && static_cast<std::size_t>(end - from) >= ByteWords::Size;
         from += ByteWords::Size) {
        const uint64_t word = ByteWords::Load(from);
        // The three results are combined before the first flag is looked up, so the earliest of
        // the three characters wins, whichever it is.
        if (const uint64_t found = ByteWords::Equal(word, '"') | ByteWords::Equal(word, '\n') |
                                   ByteWords::Equal(word, '\r'))
            return from + ByteWords::FirstFlagged(found);
    }
    while (from < end && *from != '"' && !IsLineEnd(*from))
        ++from;
    return from;
}

// Moves the stream past the byte a GetChar loop stopping at `at` took last, with the status that
// loop leaves: past `at`, or at the end of the bytes when `at` is there.
void MovePast(PPDStream& stream, const char* at)
{
    if (at == stream.End())
        stream.Advance(at, /*ranOut=*/true);
    else
        stream.Advance(at + 1, /*ranOut=*/false);
}

// Consumes the current line of a stream up to and including its first double quote; false when
// the line (or the stream) ends first.
bool SkipToOpeningQuote(PPDStream& stream)
{
    const char* const at = QuoteOrLineEnd(stream.Position(), stream.End());
    MovePast(stream, at);
    // The end test comes first because there is no byte to read at End().
    return at != stream.End() && *at == '"';
}

} // namespace

PPDX::PPDX() = default;

// The list of names is only borrowed: Build drops the pointer before the constructor returns, so
// the caller may free the list afterwards.
PPDX::PPDX(const std::filesystem::path& url, const std::vector<CFString>* acceptedNames)
    : m_acceptedNames(acceptedNames)
{
    Build(FileRef::FromPath(url));
}

PPDX::PPDX(const FileRef& reference, const std::vector<CFString>* acceptedNames)
    : m_acceptedNames(acceptedNames)
{
    Build(reference);
}

PPDX::PPDX(Settings& store, const std::filesystem::path& url,
           const std::vector<CFString>* acceptedNames)
    : m_acceptedNames(acceptedNames)
{
    BuildFromSettings(store, url);
    // Cleared here rather than in BuildFromSettings, which has several early returns; no path may
    // leave the borrowed pointer behind.
    m_acceptedNames = nullptr;
}

PPDX::~PPDX() = default;

std::unique_ptr<PPDFile> PPDX::MakeFile(const FileRef& reference)
{
    // A reference without a parent folder gets folder number 0.
    const std::optional<FileRef> folder = reference.Parent();
    return std::make_unique<PPDFile>(reference.Volume(), folder ? folder->NodeId() : 0,
                                     reference.Name().c_str(), reference);
}

void PPDX::Build(const std::optional<FileRef>& reference)
{
    m_errors = std::make_unique<PPDXErrors>();
    // Without a reference the model still gets an empty PPDFile, so the dereference below has an
    // object to work on.
    m_file = reference ? MakeFile(*reference) : std::make_unique<PPDFile>();
    if (m_acceptedNames != nullptr)
        m_validPrinterName = ValidateAgainstPCFilename(*m_acceptedNames, *m_file);
    m_acceptedNames = nullptr;
}

// The marker is looked for first, and without it m_file and m_errors stay null. True means that a
// stored model was found, not that its printer name was accepted.
bool PPDX::BuildFromSettings(Settings& store, const std::filesystem::path& url)
{
    int32_t marker = 0;
    if (!GetSettingsNumber(store, tagPPD, kMemAlloc, marker))
        return false;
    m_errors = std::make_unique<PPDXErrors>();
    const std::vector<char> stored = GetSettingsBytes(store, tagPPD, kFSRef);
    const std::optional<FileRef> reference =
        FileRef::Unflatten(reinterpret_cast<const uint8_t*>(stored.data()), stored.size());
    if (reference && reference->Exists())
        m_file = MakeFile(*reference);
    else
        m_file = PPDFile::FromURL(url);

    if (std::unique_ptr<CString> name = GetSettingsString(store, tagPPD, kPCFileNameStr))
        m_pcFileName = *name;
    if (m_acceptedNames != nullptr)
        m_validPrinterName = ValidateAgainstPCFilename(*m_acceptedNames, *m_file);
    // For a name that is not accepted the remaining headers stay unset; only the file, the error
    // list and the *PCFileName are restored.
    if (!m_validPrinterName)
        return true;
    const std::pair<int32_t, CString PPDX::*> headers[] = {
        {kFormatVersionStr, &PPDX::m_formatVersion},
        {kFileVersionStr, &PPDX::m_fileVersion},
        {kLanguageVersionStr, &PPDX::m_languageVersion},
        {kLanguageEncodingStr, &PPDX::m_languageEncoding},
        {kModelNameStr, &PPDX::m_modelName},
        {kQnVersionStr, &PPDX::m_version}};
    for (const auto& [id, member] : headers) {
        if (std::unique_ptr<CString> value = GetSettingsString(store, tagPPD, id))
            this->*member = *value;
    }
    // Runs after the loop because the converter is built from this object and needs both language
    // strings in place.
    ReplaceTextConverter();
    return true;
}

// Writes the marker first, then the file reference and the headers under the ids BuildFromSettings
// reads. A failure stops at that item, and this method takes back nothing it has already added.
bool PPDX::Save(Settings& store) const
{
    if (AddSettingsNumber<int32_t>(store, tagPPD, kMemAlloc, 1024) != 0)
        return false;
    if (m_file && m_file->getFileInfo()) {
        const std::vector<uint8_t> reference = m_file->getFileInfo()->Flatten();
        if (store.Add(tagPPD, kFSRef, reference.data(), reference.size()) != 0)
            return false;
    }
    const std::pair<int32_t, const CString*> headers[] = {
        {kFormatVersionStr, &m_formatVersion},
        {kFileVersionStr, &m_fileVersion},
        {kPCFileNameStr, &m_pcFileName},
        {kLanguageVersionStr, &m_languageVersion},
        {kLanguageEncodingStr, &m_languageEncoding},
        {kModelNameStr, &m_modelName},
        {kQnVersionStr, &m_version}};
    for (const auto& [id, value] : headers) {
        // An empty header is not written, so a restore finds no item for it and leaves that member
        // unset.
        if (!value->Empty() &&
            store.Add(tagPPD, id, static_cast<const char*>(*value), value->Size()) != 0)
            return false;
    }
    return true;
}

bool PPDX::Release()
{
    // A new object starts at 0, so a single Release without any Retain deletes it; after two
    // Retains the first Release returns false and the second deletes. After true the pointer must
    // not be used again.
    if (--m_referenceCount > 0)
        return false;
    delete this;
    return true;
}

uint32_t PPDX::GetStringTextEncoding() const
{
    return m_textConverter ? m_textConverter->GetOutputEncoding() : 0;
}

// m_validPPD starts out false, so an object is invalid until that flag is set. Then an object
// without an error list passes, and otherwise either every error counts or just the fatal ones,
// depending on AllErrorsFatal.
bool PPDX::IsValidPPD() const
{
    if (!m_validPPD)
        return false;
    if (!m_errors)
        return true;
    if (m_allErrorsFatal)
        return m_errors->Empty();
    return !m_errors->HasFatal();
}

bool PPDX::ValidateFileName(const std::filesystem::path& url,
                            const std::vector<CFString>* acceptedNames, PPDFile* file)
{
    if (acceptedNames == nullptr)
        return true;
    // A file passed in is used instead of the URL, which then plays no part.
    if (file != nullptr)
        return ValidateAgainstPCFilename(*acceptedNames, *file);
    std::unique_ptr<PPDFile> own = PPDFile::FromURL(url);
    return ValidateAgainstPCFilename(*acceptedNames, *own);
}

bool PPDX::ValidateAgainstPCFilename(const std::vector<CFString>& names, PPDFile& file)
{
    if (file.openDataFork(ForkReadPermission) != MacStatus::NoErr)
        return false;
    // Zero-filled because the searches below always run over the whole block: behind the text of a
    // shorter file they meet NULs, not leftover stack bytes.
    char block[PCFileNameSearchBytes] = {};
    std::size_t got = sizeof block;
    file.dataForkRead(block, got);
    file.closeDataFork();

    BoyerMoore searcher(PCFileNameKeyword, sizeof PCFileNameKeyword - 1, block, sizeof block);
    const int64_t hit = searcher.Search();
    if (hit < 0)
        return false;
    // sizeof counts the keyword's NUL, so this steps over its 11 characters and the one after
    // them, normally the colon. For *PCFileName: "ACME.PPD" found at 100, value becomes 112, and
    // skipping the blank makes it 113, the opening quote.
    std::size_t value = static_cast<std::size_t>(hit) + sizeof PCFileNameKeyword; // and one more
    while (value < sizeof block && IsBlank(block[value]))
        ++value;
    // A keyword at the very end of the block can put value at or past its end; the subtraction
    // below would then leave no window or wrap around.
    if (value >= sizeof block)
        return false;

    // Near the end of the block the window shrinks: from 4080 on, 16 bytes are left.
    const std::size_t window = std::min(PCFileNameValueBytes, sizeof block - value);
    for (const CFString& name : names) {
        const std::optional<std::string> bytes = name.ToBytes(TextEncodings::System);
        // A name that the system encoding cannot express, or that is empty or over 255 bytes, is
        // passed over; the other names still get their turn.
        if (!bytes || bytes->empty() || bytes->size() > 255)
            continue;
        // The name may lie anywhere in the window, so the opening quote does no harm and part of
        // the file name is enough: "ACME" is found in "ACME1.PPD".
        BoyerMoore inValue(bytes->data(), static_cast<uint16_t>(bytes->size()), block + value,
                           window);
        if (inValue.Search() >= 0)
            return true;
    }
    return false;
}

std::unique_ptr<PPDXErrorObj> PPDX::ParsePSKeywords(PPDStream& line, const char* keyword)
{
    enum class Form
    {
        Quoted,
        RestOfLine
    };
    struct HeaderKeyword
    {
        std::string_view keyword;
        Form form;
        CString PPDX::*member;
    };
    static const HeaderKeyword headerKeywords[] = {
        {"*PCFileName", Form::Quoted, &PPDX::m_pcFileName},
        {"*FormatVersion", Form::Quoted, &PPDX::m_formatVersion},
        {"*FileVersion", Form::Quoted, &PPDX::m_fileVersion},
        {"*LanguageVersion", Form::RestOfLine, &PPDX::m_languageVersion},
        {"*LanguageEncoding", Form::RestOfLine, &PPDX::m_languageEncoding},
        {"*ModelName", Form::Quoted, &PPDX::m_modelName},
        {"*APDialogExtension", Form::Quoted, &PPDX::m_dialogExtensionPath},
    };
    if (keyword == nullptr)
        return nullptr;
    const std::string_view name(keyword);
    // The comparison is exact, including case and the leading asterisk.
    const auto* entry =
        std::find_if(std::begin(headerKeywords), std::end(headerKeywords),
                     [name](const HeaderKeyword& header) { return header.keyword == name; });
    if (entry == std::end(headerKeywords))
        return nullptr;

    if (entry->form == Form::Quoted) {
        char value[ShortValueBytes];
        // With an empty or missing value the member keeps what it had.
        if (GetQuotedString(line, value, sizeof value) > 0)
            this->*entry->member = value;
        return nullptr;
    }
    char value[kLineSizeLimit];
    // Takes the line from the stream's current position, so the keyword and its colon must have
    // been consumed already. An empty rest keeps the old value and the old converter.
    if (!NextToken(line, value, Delimiters::EndofLine, /*trim=*/true))
        return nullptr;
    this->*entry->member = value;
    ReplaceTextConverter();
    return nullptr;
}

// Once both language keywords are known, every new value of either makes a new converter.
void PPDX::ReplaceTextConverter()
{
    // Null here means that the string has not been set yet; both are needed because the converter
    // is built from this object.
    if (static_cast<const char*>(m_languageVersion) != nullptr &&
        static_cast<const char*>(m_languageEncoding) != nullptr)
        m_textConverter = std::make_unique<TextConverter>(*this);
}

bool PPDX::NextToken(PPDStream& stream, char (&token)[kLineSizeLimit], const char* delimiters,
                     bool trim)
{
    // Builds the delimiter table anew on each call; for repeated use pass one of the ready tables
    // in Delimiters.
    return NextToken(stream, token, TokenDelimiters(delimiters), trim);
}

bool PPDX::NextToken(PPDStream& stream, char (&token)[kLineSizeLimit],
                     const TokenDelimiters& delimiters, bool trim)
{
    std::size_t length = 0;
    return NextToken(stream, token, delimiters, trim, length);
}

bool PPDX::NextToken(PPDStream& stream, char (&token)[kLineSizeLimit],
                     const TokenDelimiters& delimiters, bool trim, std::size_t& length)
{
    // One byte of the buffer is kept for the NUL, which leaves 255 for the token.
    constexpr std::size_t capacity = kLineSizeLimit - 1;
    const char* at = stream.Position();
    const char* const end = stream.End();
    std::size_t stored = 0;
    std::size_t firstNul = kLineSizeLimit; // the token's text ends at a NUL character it holds
    bool ranOut = false;
    while (stored < capacity) {
        // Bytes that need no closer look go over as they are scanned: tokens are short, too
        // short for a call to copy them.
        const char* const plainEnd =
            at + std::min(static_cast<std::size_t>(end - at), capacity - stored);
        while (at < plainEnd && !delimiters.Stops(*at))
            token[stored++] = *at++;
        // A full token stops without taking the next byte, so the rest of an overlong token is
        // there for the next call.
        if (stored == capacity)
            break;
        if (at == end) {
            ranOut = true;
            break;
        }
        const char c = *at++;
        if (c == '\n') {
            // Of a CR LF pair the CR was stored in the round before, unless it is itself a
            // delimiter; it comes off here, so "ab" CR LF gives "ab".
            if (stored > 0 && token[stored - 1] == '\r')
                --stored;
            break;
        }
        // A CR on its own ends the line. The check for end comes first so that the look ahead
        // stays within the bytes.
        if (c == '\r' && (at == end || *at != '\n'))
            break;
        // A NUL is stored like other bytes and does not end the scan, but the reported length
        // stops there: a, b, NUL, c, d before a colon store 5 bytes with length 2.
        if (c == '\0')
            firstNul = std::min(firstNul, stored);
        else if (delimiters.Contains(c))
            break;
        token[stored++] = c;
    }
    // The delimiter or line end that stopped the scan has been taken too, so even a call that
    // returns false for an empty token moves the stream on.
    stream.Advance(at, ranOut);
    token[stored] = '\0';
    length = std::min(firstNul, stored);
    if (stored == 0)
        return false;
    if (trim)
        length = Trim(token, length);
    return true;
}

// A value "ab on its own line and cd" on the next give a, b, NUL, c, d in the buffer and the
// result 6, the 5 bytes plus 1 for the closing quote.
std::size_t PPDX::GetQuotedString(PPDStream& stream, char* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    buffer[0] = '\0';
    if (size == 1)
        return 0;
    const std::size_t limit = size - 1;
    std::size_t count = 0;
    char c;
    if (SkipToOpeningQuote(stream)) {
        while (stream.GetChar(c) && !IsLineEnd(c)) {
            if (c == '"') {
                buffer[count] = '\0';
                return count == 0 ? 0 : count + 1;
            }
            buffer[count++] = c;
            // Checked before the next byte is read, so a value that just fits counts as cut: with
            // size 4, abc returns 3 and its closing quote stays in the stream.
            if (count == limit) {
                buffer[limit] = '\0';
                return count;
            }
        }
    }

    // The value goes on, or is looked for, on the following lines of the file.
    char line[kLineSizeLimit];
    while (m_currentStream != nullptr && m_currentStream->GetLine(line)) {
        if (line[0] == '\0')
            continue;
        // Separates the lines; this NUL is included in the count returned for a line beginning
        // with an asterisk.
        buffer[count++] = '\0';
        if (count == limit || line[0] == '*') {
            buffer[count] = '\0';
            return count;
        }
        for (const char* at = line; *at != '\0'; ++at) {
            if (*at == '"') {
                buffer[count] = '\0';
                return count + 1;
            }
            buffer[count++] = *at;
            if (count == limit) {
                buffer[limit] = '\0';
                return count;
            }
        }
    }
    buffer[count] = '\0';
    // The file ended before a closing quote. The buffer holds what was read, but the result says
    // there is no value.
    return 0;
}

// A value "{a followed by the line b}" gives {a, line feed, b}, line feed and the result 6.
// Callers must go by that length, as no NUL is written.
std::size_t PPDX::GetPostscriptString(PPDStream& stream, char* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0 || !SkipToOpeningQuote(stream))
        return 0;
    const char* const from = stream.Position();
    const char* const stop = QuoteOrLineEnd(from, stream.End());
    std::size_t count = static_cast<std::size_t>(stop - from);
    // Keeps one byte for the closing line feed: with size 4, abcdef becomes abc and a line feed,
    // and the stream stands before d.
    if (count > 0 && count >= size - 1) {
        // Full on the value's own line: the rest of the line is left.
        std::memcpy(buffer, from, size - 1);
        stream.Advance(from + size - 1, /*ranOut=*/false);
        buffer[size - 1] = '\n';
        return size;
    }
    if (count > 0)
        std::memcpy(buffer, from, count);
    const bool closed = stop != stream.End() && *stop == '"';
    MovePast(stream, stop);
    if (closed) {
        // Only a closed empty value counts as missing; an open one with nothing behind its quote
        // starts on the next line.
        if (count == 0)
            return 0;
        buffer[count++] = '\n';
        return count;
    }

    // Further lines; once the buffer is full the rest of the value is read and dropped. A line
    // of the file longer than the line buffer comes in pieces, which are joined as they were.
    auto put = [&](char byte) {
        if (count < size)
            buffer[count++] = byte;
    };
    char line[kLineSizeLimit];
    bool continuesLine = m_currentStream != nullptr && m_currentStream->LastLineWasCut();
    while (m_currentStream != nullptr && m_currentStream->GetLine(line)) {
        const char* at = line;
        // A piece that continues a cut line is not a new line: it gets no line feed, and an
        // asterisk at its start does not end the value.
        if (!continuesLine) {
            if (line[0] == '\0')
                continue;
            put('\n');
            // A line starting with *% stays part of the value without those two characters; any
            // other asterisk at the start of a line ends the value although no quote closed it.
            if (at[0] == '*' && at[1] == '%') {
                at += 2;
            } else if (at[0] == '*') {
                put('\n');
                return count;
            }
        }
        // Set only after the tests above, which need to know about the previous piece, and before
        // the next GetLine changes the answer.
        continuesLine = m_currentStream->LastLineWasCut();
        for (; *at != '\0'; ++at) {
            if (*at == '"') {
                put('\n');
                return count;
            }
            put(*at);
        }
    }
    // At the end of the file the text collected so far is still returned, whereas GetQuotedString
    // reports 0.
    put('\n');
    return count;
}

// Only the first slash separates, so "A/B/C" gives "B/C". The output is emptied first, which
// covers null text and text without a slash; longer text is cut to 255 bytes.
void PPDX::ParseMainKeyword(const char* text, char (&output)[kLineSizeLimit])
{
    output[0] = '\0';
    const char* slash = text ? std::strchr(text, '/') : nullptr;
    if (slash == nullptr)
        return;
    const std::size_t length = std::min(std::strlen(slash + 1), kLineSizeLimit - 1);
    std::memcpy(output, slash + 1, length);
    output[length] = '\0';
}
