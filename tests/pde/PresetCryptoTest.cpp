/*
 * Tests the chain that turns a text into an encrypted value string and back: key derivation,
 * AES-128-CBC with padding, Base64, and the two calls that join them. The lower steps are compared
 * with published vectors first, so a fault there shows up at its own step and not only as a wrong
 * value string. The later tests run the whole chain with one shared pass phrase and also pin what
 * a failure writes to stderr.
 */
#include "QnCFCrypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fixed value strings further down were made with exactly this text, so changing one character
// makes those comparisons fail.
const CFString PassPhrase(L"7A2D4E91-3C5B-4F18-9E6A-B1D27C84F359");

// Takes two digits at a time and drops an odd last digit, because the loop needs at + 1 to be
// inside the string: "abc" gives only 0xAB. An empty string gives no bytes.
std::vector<uint8_t> Hex(const std::string& digits)
{
    std::vector<uint8_t> bytes;
    for (std::size_t at = 0; at + 1 < digits.size(); at += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(at, 2), nullptr, 16)));
    return bytes;
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

// RFC 6070.
TEST(PresetCipher, DeriveKeyMatchesThePbkdf2HmacSha1Vectors)
{
    struct Case
    {
        const char* password;
        const char* salt;
        int iterations;
        const char* key;
    };
    const Case cases[] = {
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::vector<uint8_t> expected = Hex(c.key);
        // The expected value also sets the key length to ask for: 40 digits make 20 bytes, the
        // last case's 50 digits make 25. That is more than one 20-byte SHA-1 output, so the last
        // case needs a second PBKDF2 block.
        EXPECT_EQ(PresetCipher::DeriveKey(c.password, c.salt, c.iterations, expected.size()),
                  expected);
    }
}

// NIST SP 800-38A, F.2.1 and F.2.2; the padding adds one whole block.
TEST(PresetCipher, Aes128CbcMatchesTheNistVectors)
{
    const std::vector<uint8_t> key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
    const std::vector<uint8_t> iv = Hex("000102030405060708090a0b0c0d0e0f");
    const std::vector<uint8_t> plain = Hex("6bc1bee22e409f96e93d7e117393172a"
                                           "ae2d8a571e03ac9c9eb76fac45af8e51"
                                           "30c81c46a35ce411e5fbc1191a0a52ef"
                                           "f69f2445df4f9b17ad2b417be66c3710");
    const std::vector<uint8_t> cipher = Hex("7649abac8119b246cee98e9b12e9197d"
                                            "5086cb9b507219ee95db113a917678b2"
                                            "73bed6b8e3c1743b7116e69e22229516"
                                            "3ff1caa1681fac09120eca307586e1a7");
    const std::optional<std::vector<uint8_t>> encrypted =
        PresetCipher::Aes128Cbc(true, key, iv, plain);
    ASSERT_TRUE(encrypted);
    ASSERT_EQ(encrypted->size(), plain.size() + 16);
    // The published vectors carry no padding, so only the first 64 of the 80 bytes can be compared
    // with them.
    EXPECT_EQ(std::vector<uint8_t>(encrypted->begin(), encrypted->begin() + 64), cipher);
    EXPECT_EQ(PresetCipher::Aes128Cbc(false, key, iv, *encrypted), plain);

    std::vector<uint8_t> damaged = *encrypted;
    // In CBC a single changed bit garbles the whole plaintext block it belongs to, here the one
    // made of padding only, so the padding no longer checks out.
    damaged.back() ^= 0x01;
    EXPECT_FALSE(PresetCipher::Aes128Cbc(false, key, iv, damaged));
    EXPECT_FALSE(PresetCipher::Aes128Cbc(true, Hex("00"), iv, plain));
}

// RFC 4648, section 10.
TEST(Base64, EncodesTheRfcVectors)
{
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"", L""},
        {"f", L"Zg=="},
        {"fo", L"Zm8="},
        {"foo", L"Zm9v"},
        {"foob", L"Zm9vYg=="},
        {"fooba", L"Zm9vYmE="},
        {"foobar", L"Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(QnCFBase64CreateEncodedString(Bytes(plain)), CFString(encoded));
        // Decoding is compared from two bytes on; DecodingRules has the one-byte case, QQ==.
        if (std::string(plain).size() >= 2) {
            EXPECT_EQ(QnCFBase64CreateDecodedData(CFString(encoded)), Bytes(plain));
        }
    }
    // 256 bytes are 85 groups of three and one byte left over, so this also covers an ending with
    // two padding signs.
    const std::vector<uint8_t> every = [] {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 256; ++i)
            bytes.push_back(static_cast<uint8_t>(i));
        return bytes;
    }();
    EXPECT_EQ(QnCFBase64CreateDecodedData(QnCFBase64CreateEncodedString(every)), every);
}

TEST(Base64, DecodingRules)
{
    struct Case
    {
        const wchar_t* text;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {L"QQ", {}}, // fewer than 4 characters
        {L"QQ==", {0x41}},
        {L"QUI=", {0x41, 0x42}},
        {L"QUJD", {0x41, 0x42, 0x43}},
        {L"QUJDRA", {0x41, 0x42, 0x43, 0x44}}, // unpadded
        {L"!!!!", {0, 0, 0}},                  // characters outside the alphabet count as 0
        {L"Q\u00e9I=", {0x40, 0x02}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QnCFBase64CreateDecodedData(CFString(c.text)), c.bytes)
            << testing::PrintToString(std::wstring(c.text));
}

// Value strings made independently (PBKDF2 by Python's hashlib, AES by the openssl tool).
TEST(PresetEncryption, MatchesIndependentlyMadeValueStrings)
{
    const std::pair<CFString, CFString> cases[] = {
        {CFString(L"abc"), CFString(L"I6aVBvtifz42uPGSBSyrbK==")},
        {CFString(L""), CFString(L"+0nwfMn+e82FW/8/iMX8RQ==")},
        {CFString(), CFString(L"+0nwfMn+e82FW/8/iMX8RQ==")},
        {CFString(L"Caf\u00e9 \u20ac"), CFString(L"dDBuJ/10ZmhdsBBI8bAUrQ==")},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(testing::PrintToString(text.Text()));
        EXPECT_EQ(QnCFCreateEncryptedString(text, PassPhrase), value);
        // A null string encrypts to the same value as an empty one, so decryption cannot tell them
        // apart and gives an empty, non-null string for both.
        EXPECT_EQ(QnCFCreateDecryptedString(value, PassPhrase),
                  text.IsNull() ? CFString(L"") : text);
    }
}

TEST(PresetEncryption, RoundTripsAnyTextAndRefusesAnotherPassPhrase)
{
    const CFString texts[] = {CFString(L"x"), CFString(std::wstring(16, L'y')),
                              CFString(L"\u65e5\u672c\u8a9e \U0001F600")};
    for (const CFString& text : texts) {
        const CFString value = QnCFCreateEncryptedString(text, PassPhrase);
        // The value depends on text and pass phrase alone. A random salt or IV would break this
        // line and the fixed strings above.
        EXPECT_EQ(value, QnCFCreateEncryptedString(text, PassPhrase));
        EXPECT_EQ(QnCFCreateDecryptedString(value, PassPhrase), text);
        EXPECT_TRUE(QnCFCreateDecryptedString(value, CFString(L"another")).IsNull());
    }
    // An empty text still becomes one 16-byte block of padding, and 16 bytes need six Base64
    // groups of 4 characters.
    EXPECT_EQ(QnCFCreateEncryptedString(CFString(L""), PassPhrase).Length(), 24u);
}

TEST(PresetEncryption, FailuresNameTheStepAndNothingElse)
{
    testing::internal::CaptureStderr();
    EXPECT_TRUE(
        QnCFCreateDecryptedString(CFString(L"I6aVBvtifz42uPGSBSyrbK=="), CFString(L"secret phrase"))
            .IsNull());
    EXPECT_TRUE(QnCFCreateDecryptedString(CFString(L"QQ"), PassPhrase).IsNull());
    const std::string log = testing::internal::GetCapturedStderr();
    // Comparing the whole log shows that neither text nor pass phrase gets into it. QQ decodes to
    // no bytes, so it fails at the same step as the wrong phrase.
    EXPECT_EQ(log, "CSSMCreateCryptoString: cdsaDecrypt failed\n"
                   "CSSMCreateCryptoString: cdsaDecrypt failed\n");
}
