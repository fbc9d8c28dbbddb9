/*
 * Converts between bytes and hexadecimal text at two digits a byte; the vector form of HexText
 * hands its data to the pointer form.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Bytes from hexadecimal text ("00ff..."), and back in upper case.
inline std::vector<uint8_t> HexBytes(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    // An odd last digit is ignored: "0a1" gives the single byte 0x0A. Text without a leading
    // hexadecimal digit makes stoul throw.
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(at, 2), nullptr, 16)));
    return bytes;
}

inline std::string HexText(const uint8_t* bytes, std::size_t length)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

inline std::string HexText(const std::vector<uint8_t>& bytes)
{
    return HexText(bytes.data(), bytes.size());
}
