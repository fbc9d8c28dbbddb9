#pragma once

#include "CFString.h"
#include "TextEncodings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CString;
class IconvConverter;
class PPDX;

// Turns PPD translation strings (bytes in the encoding the PPD's *LanguageEncoding names, with
// hexadecimal substrings in angle brackets) into display names, display names back into the
// system encoding, and PPD strings in place into the output encoding. One per model; not
// thread-safe.
class TextConverter
{
public:
    // Source: the PPD's *LanguageEncoding; output: the system encoding (or the given one).
    explicit TextConverter(const PPDX& ppd);
    TextConverter(const PPDX& ppd, TextEncoding output);
    TextConverter(TextEncoding source, TextEncoding output);
    ~TextConverter();
    TextConverter(const TextConverter&) = delete;
    TextConverter& operator=(const TextConverter&) = delete;

    void Initialize();
    // Makes the source-to-output converter from the stored encodings; true on success.
    bool Create();
    bool ValidConverter() const { return m_valid; }
    TextEncoding GetOutputEncoding() const { return m_outputEncoding; }
    TextEncoding GetSourceEncoding() const { return m_sourceEncoding; }

    // A display name from a PPD string (hex substrings decoded); the empty string for null text.
    // Text in an encoding without converter is read as UTF-8.
    CFString ConvertToCFString(const char* text, std::size_t length);

    // Converts a NUL-terminated PPD string in place (hex substrings decoded) into the output
    // encoding, cut to size - 1 bytes. Returns 0, ParamErr, MemFullErr, TextConversionNoInput or
    // TextUnmappableErr; without a valid converter it does nothing and returns the last status.
    int32_t Convert(char* buffer, std::size_t size);

    // The string in the system encoding into buffer; when it does not fit (or cannot be
    // converted), "Translation Error" cut to fit. False in that case.
    static bool CFStringToCstring(const CFString& string, char* buffer, std::size_t size);

    // The Mac text encoding a *LanguageEncoding value names; Unknown for any other text.
    static TextEncoding LanguageStringToEncoding(const char* name);
    // True for the languages whose PPD strings are trusted to be in their declared encoding.
    static bool IsException(const char* language);

    // Copies text into output with its well-formed hex substrings ('<', pairs of hex digits with
    // white space anywhere between, '>') decoded into their bytes; any other '<' stays. Returns
    // the bytes written, including the final NUL. Output needs room for strlen(text) + 1 bytes.
    static std::size_t DehexBufferFill(const char* text, char* output);

private:
    void MakeFromPPD(const PPDX& ppd, TextEncoding output);
    int32_t ConvertText(const std::string& input, std::string& output);

    TextEncoding m_sourceEncoding = TextEncodings::Unknown;
    TextEncoding m_outputEncoding = TextEncodings::Unknown;
    std::unique_ptr<IconvConverter> m_converter;  // source to output
    int32_t m_lastStatus = 0;
    bool m_valid = false;
    std::unique_ptr<IconvConverter> m_toUnicode;  // made on first need
    TextEncoding m_toUnicodeEncoding = TextEncodings::Unknown;
    std::string m_languageVersion;
};

// A new CString of the string in the system encoding ("Translation Error" when it cannot be
// converted).
std::unique_ptr<CString> CFStringToCString(const CFString& string);
