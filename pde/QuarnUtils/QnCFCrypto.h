#pragma once

#include "CFString.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Encryption of preset values: PBKDF2-HMAC-SHA1 (1000 iterations, salt "plumTree") turns the
// pass phrase into an AES-128 key; the text's UTF-8 bytes are enciphered with AES-128-CBC (zero
// IV, PKCS #7 padding) and written in base64, so that the same text and pass phrase always give
// the same value string. Failures give the null string and one line on standard error naming
// the failed step; neither the pass phrase nor the text is ever written anywhere.

// The encrypted value string of a text (a null text counts as empty); null on failure.
CFString QnCFCreateEncryptedString(const CFString& text, const CFString& passPhrase);
// The text of a value string; null when it does not decrypt (a wrong pass phrase or a damaged
// string, in nearly every case).
CFString QnCFCreateDecryptedString(const CFString& value, const CFString& passPhrase);
CFString CSSMCreateCryptoString(const CFString& string, const CFString& passPhrase, bool encrypt);

// Standard base64 with "=" padding and no line breaks; empty data gives the empty string.
CFString QnCFBase64CreateEncodedString(const std::vector<uint8_t>& data);
// Fewer than 4 characters give no bytes; up to two trailing "=" are dropped; characters outside
// the alphabet count as 0.
std::vector<uint8_t> QnCFBase64CreateDecodedData(const CFString& text);

// The building blocks, on the platform's crypto library.
namespace PresetCipher {
constexpr std::string_view Salt = "plumTree";
constexpr int Iterations = 1000;
constexpr std::size_t KeyBytes = 16;
constexpr std::size_t BlockBytes = 16;

// PBKDF2 with HMAC-SHA1; nothing on failure.
std::optional<std::vector<uint8_t>> DeriveKey(std::string_view passPhrase, std::string_view salt,
                                              int iterations, std::size_t keyBytes);
// AES-128-CBC with PKCS #7 padding; nothing on failure (a wrong padding when decrypting).
std::optional<std::vector<uint8_t>> Aes128Cbc(bool encrypt, const std::vector<uint8_t>& key,
                                              const std::vector<uint8_t>& iv,
                                              const std::vector<uint8_t>& input);
} // namespace PresetCipher
