#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct evp_cipher_ctx_st;

// AES with a 256-bit key (FIPS-197) in CBC mode (SP 800-38A), for job notes the print server
// deciphers. The blocks come from OpenSSL without padding; the chaining value lives here, so
// Encrypt and Decrypt continue one chain across calls. DoAES256Encrypt adds the padding the
// server expects: the text, its terminating zero, and p bytes of value p - 1 (p from 1 to 16).
// One object per thread.
class AES256CBC
{
public:
    static constexpr int32_t KeyBytes = 32;
    static constexpr int32_t BlockBytes = 16;

    AES256CBC();
    ~AES256CBC();
    AES256CBC(const AES256CBC&) = delete;
    AES256CBC& operator=(const AES256CBC&) = delete;

    // Accepts only a key, key length 32 and block size 16; then keys the cipher, takes 16 bytes
    // of the vector (zeros without one) as the chain and becomes ready. Anything else leaves the
    // object not ready.
    void MakeKey(const uint8_t* key, const uint8_t* vector, int32_t keyLength, int32_t blockSize);
    bool IsReady() const { return m_ready; }

    // CBC over whole blocks; nothing when not ready or when the length is no multiple of 16.
    // Input and output may be the same buffer.
    void Encrypt(const uint8_t* input, uint8_t* output, std::size_t length);
    void Decrypt(const uint8_t* input, uint8_t* output, std::size_t length);
    // One AES block, without chaining; nothing when not ready.
    void EncryptBlock(const uint8_t* input, uint8_t* output);
    void DecryptBlock(const uint8_t* input, uint8_t* output);
    // One block of the keyed block size, the form for ciphers of the Rijndael family whose block
    // may be longer than AES's. MakeKey keys only 16-byte blocks, so these encipher exactly what
    // EncryptBlock and DecryptBlock do. Without chaining: the chain is left alone. False, with
    // nothing written, when not ready or a block is missing.
    bool DefEncryptBlock(const uint8_t* input, uint8_t* output);
    bool DefDecryptBlock(const uint8_t* input, uint8_t* output);

    // Pads and enciphers a zero-terminated text under the key (32 bytes) and vector (16 bytes).
    // length gives the output's size and returns the bytes the cipher text takes (the text's
    // length + 1, rounded up past the next multiple of 16). False, with nothing written and
    // length set to the size needed, when an argument is missing or the output is shorter.
    static bool DoAES256Encrypt(const uint8_t* key, const uint8_t* vector, const char* text,
                                uint8_t* output, std::size_t* length);
    // Deciphers a padded text: the output holds the text, its terminator and the padding;
    // length gives the output's size and returns the input length. False, with nothing
    // written, when an argument is missing, the input is no whole number of blocks or the
    // output is shorter than the input (length then gives the size needed).
    static bool DoAES256Decrypt(const uint8_t* key, const uint8_t* vector, const uint8_t* input,
                                std::size_t inputLength, uint8_t* output, std::size_t* length);

private:
    struct ContextFree
    {
        void operator()(evp_cipher_ctx_st* context) const;
    };
    using Context = std::unique_ptr<evp_cipher_ctx_st, ContextFree>;

    bool Run(evp_cipher_ctx_st* context, const uint8_t* chain, const uint8_t* input,
             uint8_t* output, std::size_t length);

    bool m_ready = false;
    Context m_encryption; // CBC, padding off; its vector is set from m_chain before each call
    Context m_decryption;
    uint8_t m_chain[BlockBytes] = {}; // starts as the vector
};
