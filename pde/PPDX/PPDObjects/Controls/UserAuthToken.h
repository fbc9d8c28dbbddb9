#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The user-authentication token a job carries after "%%QuarnUATag: " when the PPD asks for
// authentication against a directory. The packed user name, password, domain, domain type and
// GUID are protected by their SHA-1 digest and enciphered with Twofish-256 (ECB) under a fresh
// session key; the session key and that cipher text are enciphered under the master key shared
// with the print server, and the result is written in base64. Layouts (numbers 32-bit
// big-endian):
//   packed (L = 36 + U + P + D): version 1, U, P, D, domain type, GUID (16), user, password,
//     domain;
//   inner (N = the smallest multiple of 16 above L + 24): L, packed, SHA-1 (20), zeros;
//   outer (T = N + 48): version 1, N, session key words (8 × 4), inner enciphered, 8 zeros.
// The functions return 0 or -1. Texts they hand out come from malloc and are freed with
// AUTH_freeBuffer. Secrets never reach a log.

using UAL_DomainType = int32_t;
// The directory domain, the one kind the print dialog sends.
constexpr UAL_DomainType UAL_DomainDirectory = 2;

// Twofish keys as the cipher's eight 32-bit little-endian key words.
using TwofishKeyWords = std::array<uint32_t, 8>;

// The master key: the setting CALDER_USER_AUTH_MASTER_KEY (64 hexadecimal digits, the eight
// words most significant first), else the built-in key; nothing when the setting is malformed.
std::optional<TwofishKeyWords> UserAuthMasterKey();

// A token of the user name and password (each cut to 255 bytes) for domain type 2 with an
// empty domain; for any other domain type, or without user name or password, both are empty.
// The flags are not used.
int32_t AUTH_packAndEncrypt(const char* userName, const char* password, const char* domain,
                            UAL_DomainType domainType, uint32_t flags, char** token);
// Frees a text handed out here and clears the pointer.
void AUTH_freeBuffer(char** buffer);

int32_t UAL_PackAndEncrypt(const char* userName, const char* password, const char* domain,
                           UAL_DomainType domainType, const uint8_t* guid, char** token);
// Reverses UAL_PackAndEncrypt (blanks and line breaks in the token are ignored). On any
// mismatch -1, with every output freed and cleared.
int32_t UAL_UnpackAndDecrypt(const char* token, char** userName, char** password, char** domain,
                             UAL_DomainType* domainType, uint8_t* guid);

// The packed layout; -1 without user name or password.
int32_t PackData1(const char* userName, const char* password, const char* domain,
                  UAL_DomainType domainType, const uint8_t* guid, std::vector<uint8_t>& data);

// Twofish-256 ECB over length bytes: direction 0 enciphers, 1 deciphers. -1 when the length is
// no multiple of 16 or the cipher fails.
int32_t RunCipher(int32_t direction, const TwofishKeyWords& keyWords, const uint8_t* input,
                  std::size_t length, uint8_t* output);
// A session key from the system's random source; nothing when it has none to give.
std::optional<TwofishKeyWords> userauth_GenerateKey();
