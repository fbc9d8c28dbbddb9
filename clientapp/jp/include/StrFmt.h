#pragma once

#include "CStdString.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

// Number formatting and reading, and the module's own UTF-8 form of wide text.
class StrFmt
{
public:
    StrFmt() = delete;

    // Decimal text: a minus sign for negative numbers, no grouping, no padding.
    static CStdStr<wchar_t> GetTxt(int number);
    static CStdStr<wchar_t> GetTxt(long number);

    // Reads a decimal number written with the current locale's decimal separator (LC_NUMERIC).
    // Leading white space is skipped and reading stops at the first character that cannot continue
    // the number; without a number at the start, `number` keeps its value.
    static void GetNumber(const CStdStr<wchar_t>& text, double& number);
    static void GetNumber(const CStdStr<wchar_t>& text, float& number);
    // The current locale's decimal separator, the one GetNumber reads as a point.
    static wchar_t GetDecimalPoint();
    // Host form of a decimal text: every occurrence of the current locale's decimal separator
    // becomes '.'.
    static void UseDotDecimalPoint(CStdStr<wchar_t>& text);

    // UTF-8 in the form of RFC 2279: each character, its top bit cleared, in one to six bytes;
    // surrogates and values beyond U+10FFFF are encoded like all others. With
    // `keepByteOrderMark`, a text of at least four characters that starts with the characters
    // 0xEF 0xBB 0xBF keeps them as those three bytes.
    static std::string String2string(std::wstring_view text, bool keepByteOrderMark);

    // What one pass over wide text tells before it is encoded: the bytes of its String2string
    // form without a kept mark, and which characters occur in it.
    struct Utf8Scan
    {
        std::size_t bytes = 0;
        bool hasNul = false;
        bool hasSurrogate = false; // U+D800..U+DFFF
        bool hasNegative = false;  // a value with the top bit set, which is encoded without it
        bool hasProbe = false;     // the character the scan was asked for
    };
    static Utf8Scan ScanString2string(std::wstring_view text, wchar_t probe);
    // Appends String2string(text, false) to `bytes`; reserving the scan's bytes first keeps it
    // to one allocation.
    static void AppendString2string(std::wstring_view text, std::string& bytes);

    // Decodes the UTF-8 of String2string. A sequence whose value is no Unicode character (a
    // surrogate, or beyond U+10FFFF: every five- and six-byte form among them) decodes to U+FFFD.
    // A stray or missing continuation byte, an overlong form or a byte 0xFF makes the whole
    // result empty.
    static CStdStr<wchar_t> string2String(std::string_view bytes);
    // Whether every byte is below 0x80 (true for the empty text).
    static bool IsAscii(std::string_view bytes);
    // Whether string2String decodes `bytes` (the empty text included) without a fault.
    static bool IsUtf8(std::string_view bytes);
    // Decodes well-formed `bytes` as string2String does into `out`, which has room for one
    // character per byte; returns the number of characters written.
    static std::size_t DecodeUtf8(std::string_view bytes, wchar_t* out);
    // The character of the sequence that starts at byte `at` of `bytes` (which must be inside
    // them) and the bytes it takes, as string2String decodes it; a malformed sequence gives its
    // lead byte and 1.
    static std::pair<wchar_t, std::size_t> DecodeUtf8At(std::string_view bytes, std::size_t at);
};
