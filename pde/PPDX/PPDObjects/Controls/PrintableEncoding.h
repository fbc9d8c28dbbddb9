#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Base64 (RFC 4648, standard alphabet, '=' padding) as the user-authentication token carries it.

class Base64Encoder
{
public:
    // Appends the encoding of the bytes to output; with lineBreaks a newline goes between lines
    // of 64 characters. Returns the characters appended.
    std::size_t Encode(const uint8_t* input, std::size_t length, std::string& output,
                       bool lineBreaks) const;
};

// Decodes in one pass that may span several calls: characters outside the alphabet are passed
// over, and the first '=' ends the decoding for good (later calls decode nothing).
class Base64Decoder
{
public:
    // Appends the decoded bytes to output; returns how many.
    std::size_t Decode(const char* input, std::size_t length, std::vector<uint8_t>& output);

private:
    uint32_t m_bits = 0;
    int m_bitCount = 0;
    bool m_ended = false;
};

// The bytes as one line of base64; 0, or -1 without bytes.
int32_t EncodePrintable(const uint8_t* bytes, std::size_t length, std::string& text);
// The bytes of a base64 text (blanks and line breaks ignored); 0, or -1 without text.
int32_t DecodePrintable(const char* text, std::vector<uint8_t>& bytes);
