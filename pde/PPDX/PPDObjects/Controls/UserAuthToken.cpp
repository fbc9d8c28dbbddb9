/*
 * Packs credentials into an enciphered text token and unpacks such a token again. On the way out
 * PackData1 lays out the fields; UAL_PackAndEncrypt adds length, digest and padding, enciphers
 * that block with a new session key, puts the key in front and enciphers the whole with the master
 * key before EncodePrintable makes it text. UAL_UnpackAndDecrypt takes these steps backwards and
 * checks the lengths it finds in a layer before it relies on them. Both directions need the same
 * master key, which UserAuthMasterKey reads anew on each call. SecretBytes wipes the working
 * buffers on every return path.
 */
#include "UserAuthToken.h"

#include "GcryptStart.h"
#include "PrintableEncoding.h"
#include "UserAuthGUID.h"

#include <gcrypt.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t TokenVersion = 1;
constexpr char MasterKeySetting[] = "CALDER_USER_AUTH_MASTER_KEY";
constexpr char DefaultMasterKey[] =
    "5C3A91E07B2D48F6A1E9047C3B8D25F0E6174A9C0D3B58E2F49A16C7B03D8E52";
constexpr std::size_t MaxCredentialBytes = 255;
constexpr std::size_t PackedHeaderBytes = 36;
constexpr std::size_t DigestBytes = SHA_DIGEST_LENGTH;
// Version and inner length, 4 bytes each, then the 32 bytes of the session key.
constexpr std::size_t OuterHeaderBytes = 40;
constexpr std::size_t OuterTrailerBytes = 8;
constexpr std::size_t CipherBlockBytes = 16;

// A buffer that may hold secrets: wiped when it goes.
class SecretBytes
{
public:
    explicit SecretBytes(std::size_t size = 0) : m_bytes(size, 0) {}
    ~SecretBytes() { Wipe(); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    std::vector<uint8_t>& Bytes() { return m_bytes; }
    uint8_t* Data() { return m_bytes.data(); }
    std::size_t Size() const { return m_bytes.size(); }
    // Reaches only the vector's present allocation, so give the buffer its full size before
    // secrets go in: growth would leave the old block unwiped.
    void Wipe()
    {
        if (!m_bytes.empty())
            OPENSSL_cleanse(m_bytes.data(), m_bytes.size());
    }

private:
    std::vector<uint8_t> m_bytes;
};

void PutBigEndian(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

uint32_t GetBigEndian(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
           static_cast<uint32_t>(at[2]) << 8 | static_cast<uint32_t>(at[3]);
}

std::size_t InnerLength(std::size_t packedLength)
{
    // Makes room for the length (4) and the digest (20) and always leaves at least one byte of
    // zeros: 47 packed bytes give 16 × 4 + 16 = 80, and 40, where 64 would just fit, give 80 too.
    return CipherBlockBytes * ((packedLength + 24) / CipherBlockBytes) + CipherBlockBytes;
}

// Allocates with malloc because AUTH_freeBuffer calls free. A length of zero gives an empty text,
// so null means only that memory ran out.
char* CopyText(const uint8_t* bytes, std::size_t length)
{
    auto* text = static_cast<char*>(std::malloc(length + 1));
    if (text == nullptr)
        return nullptr;
    if (length > 0)
        std::memcpy(text, bytes, length);
    text[length] = '\0';
    return text;
}

void FreeSecret(char** text)
{
    if (text != nullptr && *text != nullptr)
        OPENSSL_cleanse(*text, std::strlen(*text));
    AUTH_freeBuffer(text);
}

std::string Credential(const char* text)
{
    std::string value = text != nullptr ? text : "";
    if (value.size() > MaxCredentialBytes)
        value.resize(MaxCredentialBytes);
    return value;
}

bool AllZero(const uint8_t* bytes, std::size_t length)
{
    uint8_t any = 0;
    for (std::size_t i = 0; i < length; ++i)
        any |= bytes[i];
    return any == 0;
}

bool SameDigest(const uint8_t* data, std::size_t length, const uint8_t* digest)
{
    uint8_t computed[DigestBytes];
    SHA1(data, length, computed);
    return CRYPTO_memcmp(computed, digest, DigestBytes) == 0;
}

// The packed layout's texts; false when its version or lengths do not add up to length.
struct UnpackedTexts
{
    std::size_t user = 0;
    std::size_t password = 0;
    std::size_t domain = 0;
};

bool ReadPackedLengths(const uint8_t* packed, std::size_t length, UnpackedTexts& texts)
{
    // The length test comes first so that the header reads, here and later in
    // UAL_UnpackAndDecrypt, stay inside the buffer.
    if (length < PackedHeaderBytes || GetBigEndian(packed) != TokenVersion)
        return false;
    texts.user = GetBigEndian(packed + 4);
    texts.password = GetBigEndian(packed + 8);
    texts.domain = GetBigEndian(packed + 12);
    // The sum must match exactly, so neither cut-off texts nor extra bytes pass: texts of 5, 6 and
    // 0 bytes need a length of 47.
    return PackedHeaderBytes + texts.user + texts.password + texts.domain == length;
}

} // namespace

std::optional<TwofishKeyWords> UserAuthMasterKey()
{
    const char* configured = std::getenv(MasterKeySetting);
    // An empty setting counts as unset.
    const std::string hex =
        configured != nullptr && *configured != '\0' ? configured : DefaultMasterKey;
    // Checked beforehand because std::stoul throws when it finds no digits and would otherwise
    // accept signs or stop at a stray character.
    if (hex.size() != 64 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        std::fprintf(stderr, "%s is not 64 hexadecimal digits\n", MasterKeySetting);
        return std::nullopt;
    }
    TwofishKeyWords words{};
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint32_t>(std::stoul(hex.substr(i * 8, 8), nullptr, 16));
    return words;
}

int32_t AUTH_packAndEncrypt(const char* userName, const char* password, const char* /*domain*/,
                            UAL_DomainType domainType, uint32_t /*flags*/, char** token)
{
    if (token == nullptr)
        return -1;
    uint8_t guid[GuidBytes] = {};
    CreateGUID(guid);
    // Unless all four conditions hold, both texts are sent empty; the token is still made, with
    // type UAL_DomainDirectory whatever the caller passed. An empty password is let through.
    const bool sendCredentials = domainType == UAL_DomainDirectory && userName != nullptr &&
                                 *userName != '\0' && password != nullptr;
    const std::string user = sendCredentials ? Credential(userName) : std::string();
    std::string secret = sendCredentials ? Credential(password) : std::string();
    const int32_t result =
        UAL_PackAndEncrypt(user.c_str(), secret.c_str(), "", UAL_DomainDirectory, guid, token);
    OPENSSL_cleanse(secret.data(), secret.size());
    return result;
}

void AUTH_freeBuffer(char** buffer)
{
    if (buffer == nullptr)
        return;
    std::free(*buffer);
    *buffer = nullptr;
}

int32_t PackData1(const char* userName, const char* password, const char* domain,
                  UAL_DomainType domainType, const uint8_t* guid, std::vector<uint8_t>& data)
{
    if (userName == nullptr || password == nullptr)
        return -1;
    const std::size_t userLength = std::strlen(userName);
    const std::size_t passwordLength = std::strlen(password);
    const std::size_t domainLength = domain != nullptr ? std::strlen(domain) : 0;
    // Zero filling also settles the GUID field: it stays zero when guid is null.
    data.assign(PackedHeaderBytes + userLength + passwordLength + domainLength, 0);
    PutBigEndian(&data[0], TokenVersion);
    PutBigEndian(&data[4], static_cast<uint32_t>(userLength));
    PutBigEndian(&data[8], static_cast<uint32_t>(passwordLength));
    PutBigEndian(&data[12], static_cast<uint32_t>(domainLength));
    PutBigEndian(&data[16], static_cast<uint32_t>(domainType));
    if (guid != nullptr)
        std::memcpy(&data[20], guid, GuidBytes);
    uint8_t* text = data.data() + PackedHeaderBytes;
    std::memcpy(text, userName, userLength);
    std::memcpy(text + userLength, password, passwordLength);
    if (domainLength > 0)
        std::memcpy(text + userLength + passwordLength, domain, domainLength);
    return 0;
}

int32_t RunCipher(int32_t direction, const TwofishKeyWords& keyWords, const uint8_t* input,
                  std::size_t length, uint8_t* output)
{
    if (length % CipherBlockBytes != 0 || (length > 0 && (input == nullptr || output == nullptr)) ||
        (direction != 0 && direction != 1))
        return -1;
    StartGcrypt();
    uint8_t key[32];
    // Lowest byte first: the word 0x04030201 becomes the key bytes 01 02 03 04.
    for (std::size_t i = 0; i < keyWords.size(); ++i)
        for (std::size_t b = 0; b < 4; ++b)
            key[4 * i + b] = static_cast<uint8_t>(keyWords[i] >> (8 * b));
    gcry_cipher_hd_t cipher = nullptr;
    gcry_error_t error = gcry_cipher_open(&cipher, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_ECB, 0);
    if (error == 0)
        error = gcry_cipher_setkey(cipher, key, sizeof key);
    OPENSSL_cleanse(key, sizeof key);
    // A zero length skips the cipher call and succeeds, which is why null buffers are accepted for
    // it.
    if (error == 0 && length > 0)
        error = direction == 0 ? gcry_cipher_encrypt(cipher, output, length, input, length)
                               : gcry_cipher_decrypt(cipher, output, length, input, length);
    // Reached on failure too; a null handle from a failed open is ignored.
    gcry_cipher_close(cipher);
    return error == 0 ? 0 : -1;
}

std::optional<TwofishKeyWords> userauth_GenerateKey()
{
    uint8_t bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return std::nullopt;
    TwofishKeyWords words{};
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = GetBigEndian(bytes + 4 * i);
    OPENSSL_cleanse(bytes, sizeof bytes);
    return words;
}

int32_t UAL_PackAndEncrypt(const char* userName, const char* password, const char* domain,
                           UAL_DomainType domainType, const uint8_t* guid, char** token)
{
    if (token == nullptr)
        return -1;
    *token = nullptr;
    SecretBytes packed;
    const int32_t packing = PackData1(userName, password, domain, domainType, guid, packed.Bytes());
    if (packing != 0)
        return packing;
    const std::optional<TwofishKeyWords> master = UserAuthMasterKey();
    std::optional<TwofishKeyWords> session = userauth_GenerateKey();
    if (!master || !session)
        return -1;
    // With a 5-byte user name, a 6-byte password and no domain the packed size is 47, the inner
    // block 80, the outer one 128 and the base64 text 172 characters.
    const std::size_t innerLength = InnerLength(packed.Size());
    SecretBytes inner(innerLength);
    PutBigEndian(inner.Data(), static_cast<uint32_t>(packed.Size()));
    std::memcpy(inner.Data() + 4, packed.Data(), packed.Size());
    SHA1(packed.Data(), packed.Size(), inner.Data() + 4 + packed.Size());
    // Header and trailer together make 48 bytes, so the outer size stays a multiple of the cipher
    // block. The trailer keeps its zeros until the master key pass; the unpacking side checks for
    // them.
    SecretBytes outer(innerLength + OuterHeaderBytes + OuterTrailerBytes);
    PutBigEndian(outer.Data(), TokenVersion);
    PutBigEndian(outer.Data() + 4, static_cast<uint32_t>(innerLength));
    for (std::size_t i = 0; i < session->size(); ++i)
        PutBigEndian(outer.Data() + 8 + 4 * i, (*session)[i]);
    // The order matters: the session cipher text has to be in place behind the header before the
    // master key pass enciphers the whole buffer over itself, session key included.
    const bool enciphered =
        RunCipher(0, *session, inner.Data(), innerLength, outer.Data() + OuterHeaderBytes) == 0 &&
        RunCipher(0, *master, outer.Data(), outer.Size(), outer.Data()) == 0;
    // Comes before the result is looked at, so that the key is wiped on failure as well.
    OPENSSL_cleanse(session->data(), sizeof(*session));
    std::string text;
    if (!enciphered || EncodePrintable(outer.Data(), outer.Size(), text) != 0)
        return -1;
    *token = CopyText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return *token != nullptr ? 0 : -1;
}

int32_t UAL_UnpackAndDecrypt(const char* token, char** userName, char** password, char** domain,
                             UAL_DomainType* domainType, uint8_t* guid)
{
    if (userName == nullptr || password == nullptr || domain == nullptr)
        return -1;
    *userName = *password = *domain = nullptr;
    SecretBytes outer;
    const std::optional<TwofishKeyWords> master = UserAuthMasterKey();
    // The tests rely on their order: RunCipher turns down a size that is no multiple of 16, and
    // the version can be read only after deciphering. A wrong master key normally shows up here as
    // a wrong version.
    if (DecodePrintable(token, outer.Bytes()) != 0 || !master ||
        outer.Size() < OuterHeaderBytes + OuterTrailerBytes ||
        RunCipher(1, *master, outer.Data(), outer.Size(), outer.Data()) != 0 ||
        GetBigEndian(outer.Data()) != TokenVersion)
        return -1;
    const std::size_t innerLength = GetBigEndian(outer.Data() + 4);
    // The size test above keeps the subtraction from wrapping, and the minimum of 24 does the same
    // for the bound on packedLength below.
    if (innerLength != outer.Size() - OuterHeaderBytes - OuterTrailerBytes ||
        innerLength < DigestBytes + 4 ||
        !AllZero(outer.Data() + OuterHeaderBytes + innerLength, OuterTrailerBytes))
        return -1;
    TwofishKeyWords session{};
    for (std::size_t i = 0; i < session.size(); ++i)
        session[i] = GetBigEndian(outer.Data() + 8 + 4 * i);
    SecretBytes inner(innerLength);
    const int32_t deciphered =
        RunCipher(1, session, outer.Data() + OuterHeaderBytes, innerLength, inner.Data());
    OPENSSL_cleanse(session.data(), sizeof session);
    if (deciphered != 0)
        return -1;
    const std::size_t packedLength = GetBigEndian(inner.Data());
    const uint8_t* packed = inner.Data() + 4;
    UnpackedTexts texts;
    const std::size_t usedLength = 4 + packedLength + DigestBytes;
    // The bound goes first, because the digest and the zero test reach as far as packedLength
    // says. With 47 packed bytes in a block of 80, usedLength is 71 and the last 9 bytes must be
    // zero.
    if (packedLength > innerLength - 4 - DigestBytes ||
        !SameDigest(packed, packedLength, packed + packedLength) ||
        !AllZero(inner.Data() + usedLength, innerLength - usedLength) ||
        !ReadPackedLengths(packed, packedLength, texts))
        return -1;
    const uint8_t* text = packed + PackedHeaderBytes;
    *userName = CopyText(text, texts.user);
    *password = CopyText(text + texts.user, texts.password);
    *domain = CopyText(text + texts.user + texts.password, texts.domain);
    // One failed copy discards all three, so the caller gets either every text or none.
    if (*userName == nullptr || *password == nullptr || *domain == nullptr) {
        FreeSecret(userName);
        FreeSecret(password);
        FreeSecret(domain);
        return -1;
    }
    // Optional outputs, written only once nothing can fail any more.
    if (domainType != nullptr)
        *domainType = static_cast<UAL_DomainType>(GetBigEndian(packed + 16));
    if (guid != nullptr)
        std::memcpy(guid, packed + 20, GuidBytes);
    return 0;
}
