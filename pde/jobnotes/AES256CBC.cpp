/*
 * Runs AES-256-CBC over whole blocks through two OpenSSL contexts, one for each direction. MakeKey
 * has to succeed first: it keys both contexts and sets m_chain. The data calls then go through
 * Run, which loads a chaining value into the context before it processes anything. Encrypt and
 * Decrypt advance the same m_chain, so one object should serve one stream in one direction. The
 * static functions build a fresh object for each text.
 */
#include "jobnotes/AES256CBC.h"

#include <openssl/evp.h>

#include <cstring>

namespace {

const uint8_t ZeroBlock[AES256CBC::BlockBytes] = {};
// OpenSSL takes an int length: longer input goes in parts of whole blocks.
constexpr std::size_t MaxUpdateBytes = std::size_t{1} << 30;

// Padding has to be off: with it on, OpenSSL holds back the last block when deciphering, and Run
// would count fewer bytes than it passed in.
bool KeyContext(EVP_CIPHER_CTX* context, const uint8_t* key, bool encrypt)
{
    return EVP_CipherInit_ex(context, EVP_aes_256_cbc(), nullptr, key, ZeroBlock,
                             encrypt ? 1 : 0) == 1 &&
           EVP_CIPHER_CTX_set_padding(context, 0) == 1;
}

std::size_t PaddedLength(std::size_t plainLength)
{
    // A full block still gets another one, so there is at least one byte of padding: 6 gives 16,
    // 16 gives 32.
    return plainLength + (AES256CBC::BlockBytes - plainLength % AES256CBC::BlockBytes);
}

} // namespace

void AES256CBC::ContextFree::operator()(evp_cipher_ctx_st* context) const
{
    EVP_CIPHER_CTX_free(context);
}

AES256CBC::AES256CBC() : m_encryption(EVP_CIPHER_CTX_new()), m_decryption(EVP_CIPHER_CTX_new()) {}

AES256CBC::~AES256CBC() = default;

void AES256CBC::MakeKey(const uint8_t* key, const uint8_t* vector, int32_t keyLength,
                        int32_t blockSize)
{
    // Cleared first, so a failed call cannot leave the object ready with an earlier key.
    m_ready = false;
    if (key == nullptr || keyLength != KeyBytes || blockSize != BlockBytes || !m_encryption ||
        !m_decryption)
        return;
    if (!KeyContext(m_encryption.get(), key, /*encrypt=*/true) ||
        !KeyContext(m_decryption.get(), key, /*encrypt=*/false))
        return;
    std::memcpy(m_chain, vector != nullptr ? vector : ZeroBlock, BlockBytes);
    m_ready = true;
}

bool AES256CBC::Run(EVP_CIPHER_CTX* context, const uint8_t* chain, const uint8_t* input,
                    uint8_t* output, std::size_t length)
{
    // The null cipher and key and the -1 keep the key and direction from MakeKey; only the vector
    // is replaced.
    if (EVP_CipherInit_ex(context, nullptr, nullptr, nullptr, chain, -1) != 1)
        return false;
    while (length > 0) {
        // A full part is 2^30 bytes, a multiple of 16, so parts end on block boundaries and the
        // context carries the chain from one to the next.
        const int part =
            length > MaxUpdateBytes ? static_cast<int>(MaxUpdateBytes) : static_cast<int>(length);
        int written = 0;
        if (EVP_CipherUpdate(context, output, &written, input, part) != 1 || written != part)
            return false;
        input += part;
        output += part;
        length -= static_cast<std::size_t>(part);
    }
    return true;
}

void AES256CBC::Encrypt(const uint8_t* input, uint8_t* output, std::size_t length)
{
    if (!m_ready || length == 0 || length % BlockBytes != 0 || input == nullptr ||
        output == nullptr)
        return;
    // The last cipher block chains into the next call; after a failure the chain stays as it was.
    if (Run(m_encryption.get(), m_chain, input, output, length))
        std::memcpy(m_chain, output + length - BlockBytes, BlockBytes);
}

void AES256CBC::Decrypt(const uint8_t* input, uint8_t* output, std::size_t length)
{
    if (!m_ready || length == 0 || length % BlockBytes != 0 || input == nullptr ||
        output == nullptr)
        return;
    uint8_t nextChain[BlockBytes];
    // Saved before Run, because deciphering in place overwrites the last cipher block.
    std::memcpy(nextChain, input + length - BlockBytes, BlockBytes);
    if (Run(m_decryption.get(), m_chain, input, output, length))
        std::memcpy(m_chain, nextChain, BlockBytes);
}

void AES256CBC::EncryptBlock(const uint8_t* input, uint8_t* output)
{
    DefEncryptBlock(input, output);
}

void AES256CBC::DecryptBlock(const uint8_t* input, uint8_t* output)
{
    DefDecryptBlock(input, output);
}

bool AES256CBC::DefEncryptBlock(const uint8_t* input, uint8_t* output)
{
    // CBC XORs the block with the vector first; zeros change nothing, which leaves the bare AES
    // block operation. m_chain is neither read nor written.
    return m_ready && input != nullptr && output != nullptr &&
           Run(m_encryption.get(), ZeroBlock, input, output, BlockBytes);
}

bool AES256CBC::DefDecryptBlock(const uint8_t* input, uint8_t* output)
{
    return m_ready && input != nullptr && output != nullptr &&
           Run(m_decryption.get(), ZeroBlock, input, output, BlockBytes);
}

bool AES256CBC::DoAES256Encrypt(const uint8_t* key, const uint8_t* vector, const char* text,
                                uint8_t* output, std::size_t* length)
{
    if (key == nullptr || vector == nullptr || text == nullptr || output == nullptr ||
        length == nullptr)
        return false;
    const std::size_t plainLength = std::strlen(text) + 1;
    const std::size_t paddedLength = PaddedLength(plainLength);
    if (*length < paddedLength) {
        *length = paddedLength;
        return false;
    }
    // memmove allows the text to lie in the output buffer, where it is then enciphered in place.
    std::memmove(output, text, plainLength);
    const auto padding = static_cast<uint8_t>(paddedLength - plainLength);
    // For "HELLO", 5 + 1 = 6 bytes pad to 16, so 10 bytes of value 9 follow the terminator.
    std::memset(output + plainLength, padding - 1, padding);
    std::memset(output + paddedLength, 0, *length - paddedLength);
    *length = paddedLength;
    AES256CBC cipher;
    cipher.MakeKey(key, vector, KeyBytes, BlockBytes);
    cipher.Encrypt(output, output, paddedLength);
    return cipher.IsReady();
}

bool AES256CBC::DoAES256Decrypt(const uint8_t* key, const uint8_t* vector, const uint8_t* input,
                                std::size_t inputLength, uint8_t* output, std::size_t* length)
{
    if (key == nullptr || vector == nullptr || input == nullptr || output == nullptr ||
        length == nullptr || inputLength % BlockBytes != 0)
        return false;
    if (*length < inputLength) {
        *length = inputLength;
        return false;
    }
    std::memset(output + inputLength, 0, *length - inputLength);
    AES256CBC cipher;
    cipher.MakeKey(key, vector, KeyBytes, BlockBytes);
    // The padding stays in the output and counts in length; the terminator before it ends the text
    // for a C reader.
    cipher.Decrypt(input, output, inputLength);
    *length = inputLength;
    return cipher.IsReady();
}
