#pragma once

#include "CFString.h"
#include "CString.h"
#include "PPDStream.h"
#include "TokenDelimiters.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class FileRef;
class PPDFile;
class Settings;
class PPDFileStream;
class PPDXErrorObj;
class PPDXErrors;
class TextConverter;

// Token delimiter sets: each a string of single characters.
constexpr char kMainKeywordDelimiters[] = " \t:";
constexpr char kOptionKeywordDelimiters[] = "/:";
constexpr char kTranslationStringDelimiters[] = ":";
constexpr char kFlagKeywordDelimiters[] = "|:\"";
constexpr char kConstraintDelimiters[] = " \t";
constexpr char kEndofLineDelimiters[] = "\n\r";
constexpr char kRangeStringDelimiters[] = ";(;)";
constexpr char kFloatRangeStringDelimiters[] = ";(;)";
constexpr char kSpecialOptionKeywordDelimiter[] = ":";

// The same sets as tables, which the parser passes.
namespace Delimiters {
inline constexpr TokenDelimiters MainKeyword{kMainKeywordDelimiters};
inline constexpr TokenDelimiters OptionKeyword{kOptionKeywordDelimiters};
inline constexpr TokenDelimiters TranslationString{kTranslationStringDelimiters};
inline constexpr TokenDelimiters FlagKeyword{kFlagKeywordDelimiters};
inline constexpr TokenDelimiters Constraint{kConstraintDelimiters};
inline constexpr TokenDelimiters EndofLine{kEndofLineDelimiters};
inline constexpr TokenDelimiters RangeString{kRangeStringDelimiters};
inline constexpr TokenDelimiters SpecialOptionKeyword{kSpecialOptionKeywordDelimiter};
} // namespace Delimiters

// Buffer of PostScript values.
constexpr std::size_t kQuotesStringSizeLimit = 4096;

// Items of the model in the settings store, all under tagPPD.
constexpr uint32_t tagPPD = 1000;
constexpr int32_t kMemAlloc = 1001; // 4-byte 1024: the store holds a model
constexpr int32_t kFSRef = 1002;    // the PPD file's reference (FileRef::Flatten)
constexpr int32_t kFormatVersionStr = 1003;
constexpr int32_t kFileVersionStr = 1004;
constexpr int32_t kPCFileNameStr = 1005;
constexpr int32_t kLanguageVersionStr = 1006;
constexpr int32_t kLanguageEncodingStr = 1007;
constexpr int32_t kModelNameStr = 1008;
constexpr int32_t kQnVersionStr = 1009;

// The abstract base of a parsed PPD: it owns the PPD file, the error list and the text
// converter, keeps the standard header keywords, offers the tokenizer and the quoted-value
// readers of the parser, and checks a file's *PCFileName against the names the print dialog
// accepts. Reference counted: a new object has count 0, and the Release that brings the count
// to 0 or below deletes it (so it must live on the heap). Main thread only.
class PPDX
{
public:
    PPDX(); // no file
    // The PPD file at a URL (a path here) or reference. With accepted names, the file's
    // *PCFileName is checked against them (IsValidPrinterName).
    PPDX(const std::filesystem::path& url, const std::vector<CFString>* acceptedNames);
    PPDX(const FileRef& reference, const std::vector<CFString>* acceptedNames);
    // The header a model's Save wrote to the store; the file is the stored one while it still
    // exists, else the one at the URL.
    PPDX(Settings& store, const std::filesystem::path& url,
         const std::vector<CFString>* acceptedNames);
    PPDX(const PPDX&) = delete;
    PPDX& operator=(const PPDX&) = delete;
    virtual ~PPDX();

    virtual void Retain() { ++m_referenceCount; }
    virtual bool Release();
    virtual void Parse() = 0;
    // The header keywords of the table in PPDX.cpp; other keywords are ignored. Never an error.
    virtual std::unique_ptr<PPDXErrorObj> ParsePSKeywords(PPDStream& line, const char* keyword);

    const char* PCFileName() const { return m_pcFileName; }
    const char* LanguageVersion() const { return m_languageVersion; }
    const char* LanguageEncoding() const { return m_languageEncoding; }
    const char* ModelName() const { return m_modelName; }
    const char* FormatVersion() const { return m_formatVersion; }
    const char* FileVersion() const { return m_fileVersion; }
    const char* QnVersion() const { return m_version; }
    const char* PathToPDE() const { return m_dialogExtensionPath; }
    PPDXErrors* GetErrors() const { return m_errors.get(); }
    PPDFile* GetFile() const { return m_file.get(); }
    TextConverter* GetTextConverter() const { return m_textConverter.get(); }
    bool IsValidPrinterName() const { return m_validPrinterName; }
    uint32_t GetStringTextEncoding() const;
    bool AllErrorsFatal(bool allFatal) { return m_allErrorsFatal = allFatal; }
    bool IsValidPPD() const;

    // Writes the marker of a stored model, the file's reference and the header strings; false
    // at the first item that cannot be written.
    bool Save(Settings& store) const;

    // True without names; otherwise whether the file at the URL (or the given file) names one
    // of them in its *PCFileName.
    static bool ValidateFileName(const std::filesystem::path& url,
                                 const std::vector<CFString>* acceptedNames,
                                 PPDFile* file = nullptr);
    // Whether one of the names occurs within the 32 bytes after "*PCFileName" and its blanks
    // in the first 4096 bytes of the file.
    static bool ValidateAgainstPCFilename(const std::vector<CFString>& names, PPDFile& file);

    // The next token up to a delimiter or the end of the line (at most 255 bytes), optionally
    // trimmed of blanks and tabs. False for an empty token (a delimiter at the current
    // position), true even when trimming leaves nothing.
    static bool NextToken(PPDStream& stream, char (&token)[kLineSizeLimit], const char* delimiters,
                          bool trim);
    static bool NextToken(PPDStream& stream, char (&token)[kLineSizeLimit],
                          const TokenDelimiters& delimiters, bool trim);
    // The same, with the length of the token's text (up to a NUL it holds) in length.
    static bool NextToken(PPDStream& stream, char (&token)[kLineSizeLimit],
                          const TokenDelimiters& delimiters, bool trim, std::size_t& length);
    // A quoted value of at most size - 1 bytes, continued on the following lines of the current
    // file stream when it does not close on its line (a NUL goes before each further line).
    // 0 for an empty or missing value; count + 1 when the closing quote was found; the count
    // when the value was cut or ended at a line beginning with '*'.
    std::size_t GetQuotedString(PPDStream& stream, char* buffer, std::size_t size);
    // A PostScript value: its lines joined by line feeds and ended with one, not NUL-terminated,
    // at most size bytes. Returns the length; 0 for an empty or missing value.
    std::size_t GetPostscriptString(PPDStream& stream, char* buffer, std::size_t size);
    // What follows the first '/' of text; empty without one.
    static void ParseMainKeyword(const char* text, char (&output)[kLineSizeLimit]);

protected:
    // Makes the error list and the file; checks the accepted names and forgets them.
    void Build(const std::optional<FileRef>& reference);
    // The same from a store; false (nothing built, not even the error list) when the store
    // holds no model.
    bool BuildFromSettings(Settings& store, const std::filesystem::path& url);
    void SetCurrentStream(PPDFileStream* stream) { m_currentStream = stream; }
    PPDFileStream* CurrentStream() const { return m_currentStream; }

    bool m_validPPD = false;
    bool m_validPrinterName = true;
    std::unique_ptr<PPDFile> m_file;
    std::unique_ptr<PPDXErrors> m_errors;
    bool m_allErrorsFatal = false;
    CString m_formatVersion;
    CString m_fileVersion;
    CString m_pcFileName;
    CString m_languageVersion;
    CString m_languageEncoding;
    CString m_modelName;
    CString m_version; // filled only by a restore from settings
    CString m_dialogExtensionPath;
    std::unique_ptr<TextConverter> m_textConverter;

private:
    void ReplaceTextConverter();
    static std::unique_ptr<PPDFile> MakeFile(const FileRef& reference);

    PPDFileStream* m_currentStream = nullptr;               // during a parse; not owned
    const std::vector<CFString>* m_acceptedNames = nullptr; // during construction only
    int32_t m_referenceCount = 0;
};
