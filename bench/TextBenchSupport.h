#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>
#include <string_view>

// Settings texts as a print server's users write them, in several scripts: whole sentences in
// turn, padded with blanks to exactly `sizeBytes` of UTF-8.
std::string MakeMixedText(std::size_t sizeBytes);

// One glibc iconv descriptor, the reference the module's converters are measured against.
class Iconv
{
public:
    Iconv(const char* to, const char* from);
    ~Iconv();
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts all of `input` into `output`; returns the bytes written.
    std::size_t Convert(const void* input, std::size_t inputBytes, void* output,
                        std::size_t outputBytes);
    // Converts wide text into a string made for the call, as a function returning its result
    // does: room for the longest encoding (four bytes a character), cut to what was written.
    std::string ConvertToNewString(std::wstring_view text);

private:
    iconv_t m_converter;
};
