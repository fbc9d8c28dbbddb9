/*
 * Checks the AES-256 cipher against published vectors and against OpenSSL, from single blocks
 * through chained CBC to the static calls that pad and encipher a whole text. An object has to be
 * keyed with MakeKey before it enciphers, and it then carries its chain value from one Encrypt or
 * Decrypt call to the next. The static calls take key and vector directly and use one length
 * argument both for the buffer's capacity and for the result. Buffers prefilled with 0xEE show
 * whether a refused call wrote something.
 */
#include "jobnotes/AES256CBC.h"

#include "HexBytes.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::vector<uint8_t> Sp800Key =
    HexBytes("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const std::vector<uint8_t> Sp800Vector = HexBytes("000102030405060708090a0b0c0d0e0f");
const std::vector<uint8_t> Sp800Plain =
    HexBytes("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
             "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
// In capitals because it is compared with the text from HexText, which writes capital digits.
const std::string Sp800Cipher = "F58C4C04D6E5F1BA779EABFB5F7BFBD69CFC4E967EDB808D679F777BC6702C7D"
                                "39F23369A9D9BACFA530E26304231461B2EB05E2C39BE9FCDA6C19078C6A9D1B";

// The reference: OpenSSL's own AES-256-CBC without padding.
std::vector<uint8_t> ReferenceCbc(const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv,
                                  const std::vector<uint8_t>& plain)
{
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key.data(), iv.data());
    // Without padding EncryptUpdate delivers all the cipher text when the input is a multiple of
    // 16 bytes, so no final call is needed. Callers must pass whole blocks.
    EVP_CIPHER_CTX_set_padding(context, 0);
    std::vector<uint8_t> cipher(plain.size());
    int written = 0;
    EVP_EncryptUpdate(context, cipher.data(), &written, plain.data(),
                      static_cast<int>(plain.size()));
    EVP_CIPHER_CTX_free(context);
    return cipher;
}

} // namespace

TEST(AES256CBC, BlocksMatchFips197AppendixC3)
{
    const std::vector<uint8_t> key =
        HexBytes("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const std::vector<uint8_t> plain = HexBytes("00112233445566778899aabbccddeeff");
    AES256CBC cipher;
    // No vector is given: single blocks don't need one, and the cipher has to be ready without it.
    cipher.MakeKey(key.data(), nullptr, 32, 16);
    ASSERT_TRUE(cipher.IsReady());
    uint8_t block[16];
    cipher.EncryptBlock(plain.data(), block);
    EXPECT_EQ(HexText(block, 16), "8EA2B7CA516745BFEAFC49904B496089");
    uint8_t back[16];
    cipher.DecryptBlock(block, back);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 16), plain);
}

TEST(AES256CBC, ChainsAsSp800_38aF25AndF26)
{
    AES256CBC encryption;
    encryption.MakeKey(Sp800Key.data(), Sp800Vector.data(), 32, 16);
    std::vector<uint8_t> cipher(Sp800Plain.size());
    encryption.Encrypt(Sp800Plain.data(), cipher.data(), cipher.size());
    EXPECT_EQ(HexText(cipher), Sp800Cipher);

    // Block by block, the chain carries over from one call to the next.
    AES256CBC stepwise;
    stepwise.MakeKey(Sp800Key.data(), Sp800Vector.data(), 32, 16);
    // The copy starts as the plain text and is enciphered in place, so this also covers input and
    // output at the same address.
    std::vector<uint8_t> steps(Sp800Plain);
    for (std::size_t at = 0; at < steps.size(); at += 16)
        stepwise.Encrypt(steps.data() + at, steps.data() + at, 16);
    EXPECT_EQ(HexText(steps), Sp800Cipher);

    AES256CBC decryption;
    decryption.MakeKey(Sp800Key.data(), Sp800Vector.data(), 32, 16);
    std::vector<uint8_t> plain(cipher.size());
    // Decrypting in two halves tests the chain in this direction: the third block needs the cipher
    // block before it, bytes 16 to 31, which belongs to the first call.
    decryption.Decrypt(cipher.data(), plain.data(), 32);
    decryption.Decrypt(cipher.data() + 32, plain.data() + 32, 32);
    EXPECT_EQ(plain, Sp800Plain);
}

// The padded text is the text, a zero byte, p bytes of value p and a last byte that holds the
// count p, so the tail is p + 1 bytes of value p. For the 17 characters of "Room 4.12, tray 3" the
// terminator makes 18, and 14 bytes of 13 fill up to 32. With 15 characters the terminator already
// completes a block, yet the count still has to be stored, so a whole block of 15s follows.
TEST(AES256CBC, PadsTheTextItsTerminatorAndTheCount)
{
    struct Case
    {
        std::string text;
        std::size_t length;
        std::vector<uint8_t> tail; // what follows the text's terminator
    };
    const Case cases[] = {
        {"", 16, std::vector<uint8_t>(15, 14)},
        {std::string(15, 'a'), 32, std::vector<uint8_t>(16, 15)},
        {std::string(16, 'b'), 32, std::vector<uint8_t>(15, 14)},
        {"Room 4.12, tray 3", 32, std::vector<uint8_t>(14, 13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The fill must differ from zero, or the check that the bytes after the cipher text are
        // cleared would pass without any clearing.
        std::vector<uint8_t> output(282, 0xEE);
        // Goes in as the buffer's capacity and comes back as the length of the cipher text.
        std::size_t length = output.size();
        ASSERT_TRUE(AES256CBC::DoAES256Encrypt(Sp800Key.data(), Sp800Vector.data(), c.text.c_str(),
                                               output.data(), &length));
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(std::vector<uint8_t>(output.begin() + length, output.end()),
                  std::vector<uint8_t>(output.size() - length, 0))
            << "the rest of the buffer is cleared";

        // Builds the expected padded text by hand and has OpenSSL encipher it, so the padding is
        // tested apart from the cipher's own code.
        std::vector<uint8_t> padded(c.text.begin(), c.text.end());
        padded.push_back(0);
        padded.insert(padded.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(std::vector<uint8_t>(output.begin(), output.begin() + length),
                  ReferenceCbc(Sp800Key, Sp800Vector, padded));

        std::vector<uint8_t> plain(64, 0xEE);
        std::size_t plainLength = plain.size();
        ASSERT_TRUE(AES256CBC::DoAES256Decrypt(Sp800Key.data(), Sp800Vector.data(), output.data(),
                                               length, plain.data(), &plainLength));
        // Decryption leaves the padding in place and reports the full block length. The text ends
        // at its own terminator, which is why it can be read as a C string.
        EXPECT_EQ(plainLength, length);
        EXPECT_EQ(std::vector<uint8_t>(plain.begin(), plain.begin() + length), padded);
        EXPECT_STREQ(reinterpret_cast<const char*>(plain.data()), c.text.c_str());
    }
}

TEST(AES256CBC, RefusesOtherKeysAndBlockSizes)
{
    struct Case
    {
        const char* name;
        bool key;
        int32_t keyLength;
        int32_t blockSize;
    };
    // Each row breaks one condition and keeps the others valid: a key of 32 bytes, a block of 16,
    // a key that is present.
    const Case cases[] = {
        {"key length 16", true, 16, 16},
        {"block size 32", true, 32, 32},
        {"no key", false, 32, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AES256CBC cipher;
        cipher.MakeKey(c.key ? Sp800Key.data() : nullptr, Sp800Vector.data(), c.keyLength,
                       c.blockSize);
        EXPECT_FALSE(cipher.IsReady());
        std::vector<uint8_t> output(64, 0xEE);
        // On a cipher that is not ready both calls return without touching the output, so a caller
        // who skips IsReady gets no sign of the failure from the buffer.
        cipher.Encrypt(Sp800Plain.data(), output.data(), 64);
        cipher.EncryptBlock(Sp800Plain.data(), output.data());
        EXPECT_EQ(output, std::vector<uint8_t>(64, 0xEE)) << "nothing enciphered";
    }

    AES256CBC ready;
    ready.MakeKey(Sp800Key.data(), Sp800Vector.data(), 32, 16);
    std::vector<uint8_t> output(32, 0xEE);
    // 20 is not a multiple of 16, and the whole call is refused: not even the first complete block
    // is written.
    ready.Encrypt(Sp800Plain.data(), output.data(), 20);
    EXPECT_EQ(output, std::vector<uint8_t>(32, 0xEE)) << "a length of 20";
}

TEST(AES256CBC, AShortBufferGetsNothingAndLearnsTheSizeNeeded)
{
    const std::string text(16, 'c');
    std::vector<uint8_t> output(40, 0xEE);
    // One byte too few: 16 characters and the terminator make 17 bytes, which pad to 32.
    std::size_t length = 31;
    EXPECT_FALSE(AES256CBC::DoAES256Encrypt(Sp800Key.data(), Sp800Vector.data(), text.c_str(),
                                            output.data(), &length));
    EXPECT_EQ(length, 32u);
    EXPECT_EQ(output, std::vector<uint8_t>(40, 0xEE));

    // Set again because the refused call replaced the capacity with the size needed. Decryption
    // needs room for all 32 bytes, padding included.
    length = 31;
    EXPECT_FALSE(AES256CBC::DoAES256Decrypt(Sp800Key.data(), Sp800Vector.data(), Sp800Plain.data(),
                                            32, output.data(), &length));
    EXPECT_EQ(length, 32u);
    EXPECT_EQ(output, std::vector<uint8_t>(40, 0xEE));

    // A capacity of 40 is enough for 32 bytes, so the missing vector is what makes the next call
    // fail.
    length = 40;
    EXPECT_FALSE(
        AES256CBC::DoAES256Encrypt(Sp800Key.data(), nullptr, text.c_str(), output.data(), &length))
        << "no vector";
    EXPECT_FALSE(AES256CBC::DoAES256Decrypt(Sp800Key.data(), Sp800Vector.data(), Sp800Plain.data(),
                                            20, output.data(), &length))
        << "no whole block";
}

// One block each way by the AES-256 vectors of FIPS-197 (appendix C.3) and SP 800-38A (F.1.5,
// ECB), enciphered apart and in place.
TEST(AES256CBC, DefBlocksMatchTheKnownVectors)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> key;
        std::string plain;
        std::string cipher;
    };
    const std::vector<uint8_t> fipsKey =
        HexBytes("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const Case cases[] = {
        {"FIPS-197 C.3", fipsKey, "00112233445566778899AABBCCDDEEFF",
         "8EA2B7CA516745BFEAFC49904B496089"},
        {"F.1.5 block 1", Sp800Key, "6BC1BEE22E409F96E93D7E117393172A",
         "F3EED1BDB5D2A03C064B5A7E3DB181F8"},
        {"F.1.5 block 2", Sp800Key, "AE2D8A571E03AC9C9EB76FAC45AF8E51",
         "591CCB10D410ED26DC5BA74A31362870"},
        {"F.1.5 block 3", Sp800Key, "30C81C46A35CE411E5FBC1191A0A52EF",
         "B6ED21B99CA6F4F9F153E7B1BEAFED1D"},
        {"F.1.5 block 4", Sp800Key, "F69F2445DF4F9B17AD2B417BE66C3710",
         "23304B7A39F9F3FF067D8D8F9E24ECC7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AES256CBC cipher;
        // A vector is set, yet the expected blocks are plain ECB results, so the test fails if the
        // vector gets mixed into a single block.
        cipher.MakeKey(c.key.data(), Sp800Vector.data(), 32, 16);
        const std::vector<uint8_t> plain = HexBytes(c.plain);
        uint8_t block[16];
        ASSERT_TRUE(cipher.DefEncryptBlock(plain.data(), block));
        EXPECT_EQ(HexText(block, 16), c.cipher);
        uint8_t back[16];
        ASSERT_TRUE(cipher.DefDecryptBlock(block, back));
        EXPECT_EQ(HexText(back, 16), c.plain);

        // Input and output are the same block here, so a result written before the input is fully
        // read would show up as a wrong value.
        std::vector<uint8_t> inPlace = plain;
        ASSERT_TRUE(cipher.DefEncryptBlock(inPlace.data(), inPlace.data()));
        EXPECT_EQ(HexText(inPlace), c.cipher);
        ASSERT_TRUE(cipher.DefDecryptBlock(inPlace.data(), inPlace.data()));
        EXPECT_EQ(inPlace, plain);
    }
}

// A single block neither uses nor moves the chain: CBC around it goes on as without it.
TEST(AES256CBC, DefBlocksLeaveTheChainAlone)
{
    AES256CBC cipher;
    cipher.MakeKey(Sp800Key.data(), Sp800Vector.data(), 32, 16);
    std::vector<uint8_t> chained(Sp800Plain.size());
    // Enciphers the first two blocks and leaves the second cipher block as the chain value for the
    // third.
    cipher.Encrypt(Sp800Plain.data(), chained.data(), 32);
    uint8_t block[16];
    ASSERT_TRUE(cipher.DefEncryptBlock(Sp800Plain.data(), block));
    EXPECT_EQ(HexText(block, 16), "F3EED1BDB5D2A03C064B5A7E3DB181F8");
    ASSERT_TRUE(cipher.DefDecryptBlock(block, block));
    // Had the single blocks in between changed the chain value, the last two blocks would differ
    // from the published cipher text.
    cipher.Encrypt(Sp800Plain.data() + 32, chained.data() + 32, 32);
    EXPECT_EQ(HexText(chained), Sp800Cipher);
}

TEST(AES256CBC, DefBlocksRefuseAnUnkeyedCipherAndMissingBlocks)
{
    struct Case
    {
        const char* name;
        int32_t keyLength; // 0: MakeKey is not called
        bool hasInput;
        bool hasOutput;
    };
    const Case cases[] = {
        {"never keyed", 0, true, true},
        {"key refused", 16, true, true},
        {"no input", 32, false, true},
        {"no output", 32, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AES256CBC cipher;
        // MakeKey with a length of 16 refuses the key, which must leave the cipher as unusable as
        // one that was never keyed.
        if (c.keyLength != 0)
            cipher.MakeKey(Sp800Key.data(), Sp800Vector.data(), c.keyLength, 16);
        std::vector<uint8_t> output(16, 0xEE);
        const uint8_t* input = c.hasInput ? Sp800Plain.data() : nullptr;
        // In the row without output the vector is not passed at all, so there the two return
        // values carry the test.
        uint8_t* out = c.hasOutput ? output.data() : nullptr;
        EXPECT_FALSE(cipher.DefEncryptBlock(input, out));
        EXPECT_FALSE(cipher.DefDecryptBlock(input, out));
        EXPECT_EQ(output, std::vector<uint8_t>(16, 0xEE)) << "nothing written";
    }
}
