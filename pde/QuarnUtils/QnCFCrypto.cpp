/*
 * Turns preset text into an encrypted base64 string and back. Both directions run through
 * CSSMCreateCryptoString, which takes the key from PresetKey and hands the bytes to Aes128Cbc.
 * Encrypting goes from UTF-8 bytes through the cipher to base64, and decrypting takes the same
 * steps in reverse. A failed step ends the call with a null string. The key cache is the only
 * state kept between calls, and a mutex guards it.
 */
#include "QnCFCrypto.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace {

// A character's position is its 6-bit value; Base64Value is the inverse and must change with it.
constexpr char Base64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Lets the smart pointer release the OpenSSL context on every return path, including the early
// ones.
struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Names the failed step only: the pass phrase and the text stay out of every log.
void ReportFailure(const char* step)
{
    std::fprintf(stderr, "CSSMCreateCryptoString: %s failed\n", step);
}

// A key costs a thousand HMAC rounds and every preset value needs one, nearly always with the
// same pass phrase: the key of the last pass phrase is kept.
std::optional<std::vector<uint8_t>> PresetKey(const std::string& passPhrase)
{
    static std::mutex guard;
    static std::string lastPassPhrase;
    static std::vector<uint8_t> lastKey;
    // The lock is held during derivation as well, so threads asking for the same new pass phrase
    // derive its key once and the others find it cached.
    const std::lock_guard<std::mutex> lock(guard);
    // The test for an empty key matters on first use: an empty pass phrase equals the initial
    // lastPassPhrase although no key exists yet.
    if (lastKey.empty() || passPhrase != lastPassPhrase) {
        std::optional<std::vector<uint8_t>> key = PresetCipher::DeriveKey(
            passPhrase, PresetCipher::Salt, PresetCipher::Iterations, PresetCipher::KeyBytes);
        // A failed derivation leaves the former key and pass phrase in place as a matching pair.
        if (!key)
            return std::nullopt;
        lastKey = std::move(*key);
        lastPassPhrase = passPhrase;
    }
    return lastKey;
}

uint32_t Base64Value(wchar_t c)
{
    if (c >= L'A' && c <= L'Z')
        return static_cast<uint32_t>(c - L'A');
    if (c >= L'a' && c <= L'z')
        return static_cast<uint32_t>(c - L'a' + 26);
    if (c >= L'0' && c <= L'9')
        return static_cast<uint32_t>(c - L'0' + 52);
    if (c == L'+')
        return 62;
    if (c == L'/')
        return 63;
    return 0;
}

} // namespace

std::optional<std::vector<uint8_t>> PresetCipher::DeriveKey(std::string_view passPhrase,
                                                            std::string_view salt, int iterations,
                                                            std::size_t keyBytes)
{
    std::vector<uint8_t> key(keyBytes);
    // OpenSSL returns 1 on success and fills exactly the length passed, so the vector must have
    // its full size beforehand.
    if (PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()),
                               reinterpret_cast<const unsigned char*>(salt.data()),
                               static_cast<int>(salt.size()), iterations,
                               static_cast<int>(key.size()), key.data()) != 1)
        return std::nullopt;
    return key;
}

std::optional<std::vector<uint8_t>> PresetCipher::Aes128Cbc(bool encrypt,
                                                            const std::vector<uint8_t>& key,
                                                            const std::vector<uint8_t>& iv,
                                                            const std::vector<uint8_t>& input)
{
    // OpenSSL gets bare pointers without lengths and reads 16 bytes from each, so shorter vectors
    // would be read past their end.
    if (key.size() != KeyBytes || iv.size() != BlockBytes)
        return std::nullopt;
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(),
                                      iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes, so one extra block is enough: 5 bytes become 16, and 16 bytes
    // become 32.
    std::vector<uint8_t> output(input.size() + BlockBytes);
    int written = 0;
    int finalBytes = 0;
    // Update handles whole blocks and Final the rest, appended after what Update wrote. When
    // decrypting, Final also checks the padding, which is where a wrong key normally shows.
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + written, &finalBytes) != 1)
        return std::nullopt;
    // Cuts the spare room off; after decryption the padding is gone too, so the result is shorter
    // than the input.
    output.resize(static_cast<std::size_t>(written + finalBytes));
    return output;
}

CFString QnCFCreateEncryptedString(const CFString& text, const CFString& passPhrase)
{
    return CSSMCreateCryptoString(text, passPhrase, /*encrypt=*/true);
}

CFString QnCFCreateDecryptedString(const CFString& value, const CFString& passPhrase)
{
    return CSSMCreateCryptoString(value, passPhrase, /*encrypt=*/false);
}

CFString CSSMCreateCryptoString(const CFString& string, const CFString& passPhrase, bool encrypt)
{
    std::vector<uint8_t> input;
    if (encrypt) {
        const std::string bytes = string.ToUtf8();
        input.assign(bytes.begin(), bytes.end());
    } else {
        input = QnCFBase64CreateDecodedData(string);
    }
    const std::optional<std::vector<uint8_t>> key = PresetKey(passPhrase.ToUtf8());
    if (!key) {
        ReportFailure("DeriveKey");
        return CFString();
    }
    const std::vector<uint8_t> zeroIv(PresetCipher::BlockBytes, 0);
    const std::optional<std::vector<uint8_t>> output =
        PresetCipher::Aes128Cbc(encrypt, *key, zeroIv, input);
    if (!output) {
        ReportFailure(encrypt ? "cdsaEncrypt" : "cdsaDecrypt");
        return CFString();
    }
    if (encrypt)
        return QnCFBase64CreateEncodedString(*output);
    return CFString::FromUtf8(
        std::string_view(reinterpret_cast<const char*>(output->data()), output->size()));
}

CFString QnCFBase64CreateEncodedString(const std::vector<uint8_t>& data)
{
    std::wstring text;
    // Every started group of 3 bytes takes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    text.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < data.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, data.size() - at);
        uint32_t group = static_cast<uint32_t>(data[at]) << 16;
        if (count > 1)
            group |= static_cast<uint32_t>(data[at + 1]) << 8;
        if (count > 2)
            group |= data[at + 2];
        // A group of count bytes yields count + 1 characters, and "=" fills the rest. The single
        // byte 0x4D gives the group 0x4D0000, whose first two 6-bit values are 19 and 16, so the
        // text is "TQ==".
        for (std::size_t i = 0; i < 4; ++i)
            text += i <= count
                        ? static_cast<wchar_t>(Base64Alphabet[(group >> (18 - 6 * i)) & 0x3F])
                        : L'=';
    }
    return CFString(std::move(text));
}

std::vector<uint8_t> QnCFBase64CreateDecodedData(const CFString& text)
{
    std::wstring characters = text.Text();
    if (characters.size() < 4)
        return {};
    // Without the padding, the length of the last group tells how many bytes it holds.
    for (int i = 0; i < 2 && !characters.empty() && characters.back() == L'='; ++i)
        characters.pop_back();

    std::vector<uint8_t> bytes;
    bytes.reserve(characters.size() * 3 / 4);
    for (std::size_t at = 0; at < characters.size(); at += 4) {
        const std::size_t count = std::min<std::size_t>(4, characters.size() - at);
        uint32_t group = 0;
        // Absent characters count as 0 so that the group is always 24 bits wide and the shifts
        // below fit a short group too.
        for (std::size_t i = 0; i < 4; ++i)
            group = (group << 6) | (i < count ? Base64Value(characters[at + i]) : 0);
        // A group of count characters holds count - 1 bytes: "TQ" gives 0x4D0000 and from it the
        // one byte 0x4D. A single leftover character gives none.
        for (std::size_t i = 0; i + 1 < count; ++i)
            bytes.push_back(static_cast<uint8_t>(group >> (16 - 8 * i)));
    }
    return bytes;
}
