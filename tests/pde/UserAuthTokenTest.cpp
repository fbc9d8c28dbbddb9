/*
 * Checks that login tokens can be packed and unpacked, and that damaged tokens or tokens made with
 * another key are refused. Packing puts the credentials, domain type and GUID into a data block,
 * adds its length and SHA-1 digest, enciphers that with a session key, wraps it with the session
 * key under the master key and encodes the result as Base64. Unpacking goes the opposite way. The
 * helpers at the top expose the outer block and turn the C-style outputs into owned strings, and
 * the later tests check the hash, cipher, Base64 and GUID parts by themselves.
 */
#include "UserAuthToken.h"

#include "EnvironmentVariable.h"
#include "HexBytes.h"
#include "PrintableEncoding.h"
#include "UserAuthGUID.h"

#include <openssl/sha.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Fixed, so that packed data can be compared byte for byte. It has the shape CreateGUID produces:
// six machine bytes, a four-byte stamp and six zeros.
const uint8_t Guid[GuidBytes] = {0x00, 0x1B, 0x63, 0x84, 0x45, 0xE6, 0x10, 0x20,
                                 0x30, 0x04, 0,    0,    0,    0,    0,    0};

// Reads the key bytes as little-endian words: 01 23 45 67 becomes 0x67452301. The key must hold
// four bytes for each word, and the words start at zero because the bytes are merged in with OR.
TwofishKeyWords WordsOf(const std::vector<uint8_t>& key)
{
    TwofishKeyWords words{};
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t b = 0; b < 4; ++b)
            words[i] |= static_cast<uint32_t>(key[4 * i + b]) << (8 * b);
    return words;
}

// Reads four bytes with the highest first, so 00 00 00 26 gives 38. The casts come before the
// shifts because a byte of 0x80 or more, shifted by 24 as a signed int, would not fit. The caller
// makes sure that at + 3 is inside the vector.
uint32_t BigEndian(const std::vector<uint8_t>& bytes, std::size_t at)
{
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The outer block of a token, deciphered with the master key.
std::vector<uint8_t> OuterBlock(const std::string& token)
{
    std::vector<uint8_t> bytes;
    DecodePrintable(token.c_str(), bytes);
    // Mode 1 deciphers and mode 0 enciphers. The block is deciphered in place, with one buffer as
    // both input and output.
    RunCipher(1, *UserAuthMasterKey(), bytes.data(), bytes.size(), bytes.data());
    return bytes;
}

struct Unpacked
{
    int32_t result = -1;
    std::string user, password, domain;
    bool outputsNull = false;
    UAL_DomainType type = 0;
    std::vector<uint8_t> guid;
};

// Unpacks a token into owned copies, so the C buffers can be released before returning. The
// pointers start at a non-null dummy value: finding them null after a refusal proves that the call
// itself cleared them. The call must therefore set all three, since AUTH_freeBuffer receives them
// in either case.
Unpacked Unpack(const std::string& token)
{
    Unpacked unpacked;
    char* user = reinterpret_cast<char*>(1);
    char* password = reinterpret_cast<char*>(1);
    char* domain = reinterpret_cast<char*>(1);
    uint8_t guid[GuidBytes] = {};
    unpacked.result =
        UAL_UnpackAndDecrypt(token.c_str(), &user, &password, &domain, &unpacked.type, guid);
    unpacked.outputsNull = user == nullptr && password == nullptr && domain == nullptr;
    // The strings are read on success alone, because a std::string cannot be built from the null
    // pointers a refusal leaves.
    if (unpacked.result == 0) {
        unpacked.user = user;
        unpacked.password = password;
        unpacked.domain = domain;
        unpacked.guid.assign(guid, guid + GuidBytes);
    }
    AUTH_freeBuffer(&user);
    AUTH_freeBuffer(&password);
    AUTH_freeBuffer(&domain);
    return unpacked;
}

// Packs with the fixed GUID and the directory domain. The text is copied before the buffer is
// freed, and AUTH_freeBuffer must also reset the caller's pointer to null.
std::string Pack(const char* user, const char* password, const char* domain)
{
    char* token = nullptr;
    EXPECT_EQ(UAL_PackAndEncrypt(user, password, domain, UAL_DomainDirectory, Guid, &token), 0);
    const std::string text = token != nullptr ? token : "";
    AUTH_freeBuffer(&token);
    EXPECT_EQ(token, nullptr);
    return text;
}

} // namespace

TEST(UserAuthToken, LayoutsReadBack)
{
    // The sizes follow from one another. L is 36 fixed bytes plus the three strings: 36 + 1 + 1 =
    // 38 for the first case. N adds 4 bytes of length and 20 of digest, 62, and pads to the next
    // multiple of 16, 64. The outer block adds 40 bytes in front and 8 behind, 112, and Base64
    // turns 112 bytes into 38 groups of 4, 152 characters.
    struct Case
    {
        const char* user;
        const char* password;
        const char* domain;
        uint32_t packed; // L
        uint32_t inner;  // N
        std::size_t outer;
        std::size_t tokenLength;
    };
    const Case cases[] = {
        {"u", "p", "", 38, 64, 112, 152},
        {"uuu", "p", "", 40, 80, 128, 172}, // L + 24 a multiple of 16: a block of padding
        {"j.doe", "s3cret!", "CORP", 52, 80, 128, 172},
        {"", "", "", 36, 64, 112, 152},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        const std::string token = Pack(c.user, c.password, c.domain);
        EXPECT_EQ(token.size(), c.tokenLength);
        EXPECT_EQ(token.find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        const std::vector<uint8_t> outer = OuterBlock(token);
        ASSERT_EQ(outer.size(), c.outer);
        EXPECT_EQ(BigEndian(outer, 0), 1u) << "version";
        EXPECT_EQ(BigEndian(outer, 4), c.inner);
        EXPECT_EQ(std::vector<uint8_t>(outer.end() - 8, outer.end()), std::vector<uint8_t>(8, 0));

        // The session key lies in bytes 8 to 39, after the version and N. Its words are stored
        // big-endian, unlike the little-endian words WordsOf reads from a key.
        TwofishKeyWords session{};
        for (std::size_t i = 0; i < session.size(); ++i)
            session[i] = BigEndian(outer, 8 + 4 * i);
        std::vector<uint8_t> inner(c.inner);
        ASSERT_EQ(RunCipher(1, session, outer.data() + 40, c.inner, inner.data()), 0);
        EXPECT_EQ(BigEndian(inner, 0), c.packed);
        uint8_t digest[SHA_DIGEST_LENGTH];
        // The digest covers the L data bytes, but neither the length word before them nor the
        // padding after the digest.
        SHA1(inner.data() + 4, c.packed, digest);
        EXPECT_EQ(std::memcmp(digest, inner.data() + 4 + c.packed, sizeof digest), 0);

        const Unpacked unpacked = Unpack(token);
        ASSERT_EQ(unpacked.result, 0);
        EXPECT_EQ(unpacked.user, c.user);
        EXPECT_EQ(unpacked.password, c.password);
        EXPECT_EQ(unpacked.domain, c.domain);
        EXPECT_EQ(unpacked.type, UAL_DomainDirectory);
        EXPECT_EQ(unpacked.guid, std::vector<uint8_t>(Guid, Guid + GuidBytes));
    }
}

TEST(UserAuthToken, TwoTokensInOneSecondDiffer)
{
    char* first = nullptr;
    char* second = nullptr;
    // Unlike UAL_PackAndEncrypt, this call takes no GUID from the caller. Two calls with equal
    // arguments must still give different tokens, while the first six GUID bytes stay the same.
    ASSERT_EQ(AUTH_packAndEncrypt("jdoe", "pw", "ignored", UAL_DomainDirectory, 0, &first), 0);
    ASSERT_EQ(AUTH_packAndEncrypt("jdoe", "pw", "ignored", UAL_DomainDirectory, 0, &second), 0);
    EXPECT_STRNE(first, second);
    const Unpacked a = Unpack(first);
    const Unpacked b = Unpack(second);
    EXPECT_EQ(a.user, "jdoe");
    EXPECT_EQ(a.domain, "") << "the caller's domain is not sent";
    EXPECT_EQ(std::vector<uint8_t>(a.guid.begin(), a.guid.begin() + 6),
              std::vector<uint8_t>(b.guid.begin(), b.guid.begin() + 6))
        << "one machine";
    AUTH_freeBuffer(&first);
    AUTH_freeBuffer(&second);
}

TEST(UserAuthToken, CredentialsTravelOnlyForTheDirectoryDomain)
{
    // A user and password are sent together or not at all: another domain type, an empty or null
    // user, or a null password empties both. Packing still succeeds in these cases, and the token
    // carries the directory type even when 3 was passed. A user name of 300 characters is cut to
    // 255.
    struct Case
    {
        const char* user;
        const char* password;
        UAL_DomainType type;
        std::string sentUser;
        std::string sentPassword;
    };
    const std::string longName(300, 'n');
    const Case cases[] = {
        {"jdoe", "pw", UAL_DomainDirectory, "jdoe", "pw"},
        {"jdoe", "pw", 3, "", ""},
        {"", "pw", UAL_DomainDirectory, "", ""},
        {nullptr, "pw", UAL_DomainDirectory, "", ""},
        {"jdoe", nullptr, UAL_DomainDirectory, "", ""},
        {longName.c_str(), "pw", UAL_DomainDirectory, std::string(255, 'n'), "pw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        char* token = nullptr;
        ASSERT_EQ(AUTH_packAndEncrypt(c.user, c.password, nullptr, c.type, 0, &token), 0);
        const Unpacked unpacked = Unpack(token);
        AUTH_freeBuffer(&token);
        EXPECT_EQ(unpacked.user, c.sentUser);
        EXPECT_EQ(unpacked.password, c.sentPassword);
        EXPECT_EQ(unpacked.type, UAL_DomainDirectory);
    }
    // Without a place to put the token the call fails.
    EXPECT_EQ(AUTH_packAndEncrypt("jdoe", "pw", "", UAL_DomainDirectory, 0, nullptr), -1);
}

TEST(UserAuthToken, BlanksAndLineBreaksInATokenAreIgnored)
{
    const std::string token = Pack("jdoe", "pw", "CORP");
    std::string spaced;
    // Puts a separator after each 20 characters, a blank with a tab and a line break in turn:
    // after index 19 comes the blank with the tab, after index 39 the line break. The breaks fall
    // inside Base64 groups too, as 4 does not divide every position between two characters evenly
    // once separators count.
    for (std::size_t i = 0; i < token.size(); ++i) {
        spaced += token[i];
        if (i % 20 == 19)
            spaced += i % 40 == 39 ? "\r\n" : " \t";
    }
    const Unpacked unpacked = Unpack(spaced);
    EXPECT_EQ(unpacked.result, 0);
    EXPECT_EQ(unpacked.password, "pw");
}

TEST(UserAuthToken, EveryAlteredByteIsRefusedWithTheOutputsFreed)
{
    const std::string token = Pack("jdoe", "pw", "");
    std::vector<uint8_t> bytes;
    DecodePrintable(token.c_str(), bytes);
    // Flips the lowest bit of one byte at a time, across the header, session key, inner block and
    // trailing zeros. The bytes are encoded again, so the text stays valid Base64 and the refusal
    // has to come from the checks on the content.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        SCOPED_TRACE(at);
        std::vector<uint8_t> altered = bytes;
        altered[at] ^= 0x01;
        std::string text;
        EncodePrintable(altered.data(), altered.size(), text);
        const Unpacked unpacked = Unpack(text);
        EXPECT_EQ(unpacked.result, -1);
        EXPECT_TRUE(unpacked.outputsNull);
    }
    struct Case
    {
        const char* name;
        std::string token;
    };
    // These fail at different stages. The first 100 characters are whole Base64 groups, but give
    // 75 bytes, which is no multiple of the 16-byte cipher block. The last one is a whole block of
    // 16 bytes, yet shorter than the 40 bytes that precede the inner block.
    const Case cases[] = {
        {"empty", ""},
        {"cut short", token.substr(0, 100)},
        {"not base64", "%%%%"},
        {"one block", "AAAAAAAAAAAAAAAAAAAAAA=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Unpacked unpacked = Unpack(c.token);
        EXPECT_EQ(unpacked.result, -1);
        EXPECT_TRUE(unpacked.outputsNull);
    }
}

TEST(UserAuthToken, MasterKeyIsASetting)
{
    const std::string defaultKeyToken = Pack("jdoe", "pw", "");
    {
        // The value is 64 hex digits for 32 bytes, with lower and upper case both accepted. The
        // key must be read at each call: one kept from the Pack above would still open the first
        // token.
        EnvironmentVariable other("CALDER_USER_AUTH_MASTER_KEY",
                                  std::string("00112233445566778899aabbccddeeff"
                                              "00112233445566778899AABBCCDDEEFF"));
        EXPECT_EQ(Unpack(defaultKeyToken).result, -1) << "another server's key";
        const std::string otherToken = Pack("jdoe", "pw", "");
        EXPECT_EQ(Unpack(otherToken).user, "jdoe");
    }
    // A value that cannot be parsed makes packing fail; it does not fall back to the default key.
    EnvironmentVariable malformed("CALDER_USER_AUTH_MASTER_KEY", std::string("not a key"));
    char* token = nullptr;
    EXPECT_EQ(UAL_PackAndEncrypt("jdoe", "pw", "", UAL_DomainDirectory, Guid, &token), -1);
    EXPECT_EQ(token, nullptr);
}

TEST(UserAuthToken, PackingNeedsUserAndPassword)
{
    std::vector<uint8_t> data;
    EXPECT_EQ(PackData1(nullptr, "pw", "", UAL_DomainDirectory, Guid, data), -1);
    EXPECT_EQ(PackData1("jdoe", nullptr, "", UAL_DomainDirectory, Guid, data), -1);
    char* token = nullptr;
    EXPECT_EQ(UAL_PackAndEncrypt("jdoe", nullptr, "", UAL_DomainDirectory, Guid, &token), -1);
    // The expected bytes are five big-endian words, the GUID and then the strings without
    // terminators. After the leading 1 come the lengths 2, 1 and 2 of user, password and domain,
    // then the domain type 7. With the GUID that makes 20 + 16 + 5 = 41 bytes.
    ASSERT_EQ(PackData1("ab", "c", "de", 7, Guid, data), 0);
    EXPECT_EQ(HexText(data), "00000001000000020000000100000002"
                             "00000007" +
                                 HexText(Guid, 16) +
                                 "616263"
                                 "6465");
}

TEST(UserAuthKnownAnswers, Sha1)
{
    struct Case
    {
        std::string text;
        const char* digest;
    };
    // The second text has 56 bytes, so the padding and length no longer fit into the first 64-byte
    // block and a second one is hashed.
    const Case cases[] = {
        {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
    };
    for (const Case& c : cases) {
        uint8_t digest[SHA_DIGEST_LENGTH];
        SHA1(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size(), digest);
        EXPECT_EQ(HexText(digest, sizeof digest), c.digest);
    }
}

TEST(UserAuthKnownAnswers, TwofishWithTheSpecificationsKeyWords)
{
    struct Case
    {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"0000000000000000000000000000000000000000000000000000000000000000",
         "00000000000000000000000000000000", "57FF739D4DC92C1BD7FC01700CC8216F"},
        {"0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF",
         "00000000000000000000000000000000", "37527BE0052334B89F0CFCCAE87CFA20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const TwofishKeyWords words = WordsOf(HexBytes(c.key));
        const std::vector<uint8_t> plain = HexBytes(c.plain);
        std::vector<uint8_t> cipher(16);
        ASSERT_EQ(RunCipher(0, words, plain.data(), 16, cipher.data()), 0);
        EXPECT_EQ(HexText(cipher), c.cipher);
        std::vector<uint8_t> back(16);
        ASSERT_EQ(RunCipher(1, words, cipher.data(), 16, back.data()), 0);
        EXPECT_EQ(back, plain);
    }
    // The length must be a multiple of 16, so 20 bytes are refused instead of being padded.
    std::vector<uint8_t> buffer(20);
    EXPECT_EQ(RunCipher(0, TwofishKeyWords{}, buffer.data(), 20, buffer.data()), -1);
}

TEST(UserAuthKnownAnswers, Base64OfRfc4648Section10)
{
    struct Case
    {
        std::string bytes;
        std::string text;
    };
    // The lengths 0 to 6 cover each remainder modulo 3, and so no pad, one pad and two pads.
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string text;
        ASSERT_EQ(
            EncodePrintable(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), text),
            0);
        EXPECT_EQ(text, c.text);
        std::vector<uint8_t> bytes;
        ASSERT_EQ(DecodePrintable(c.text.c_str(), bytes), 0);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
    }
}

TEST(PrintableEncoding, DecodingStopsForGoodAtTheFirstPad)
{
    Base64Decoder decoder;
    std::vector<uint8_t> bytes;
    // Blanks and line breaks are skipped, also inside a group, and the returned count is of bytes:
    // three from the first group and one from the padded group. The characters after the pads add
    // nothing.
    EXPECT_EQ(decoder.Decode("Zm 9v\nYg==Zm9v", 13, bytes), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "foob");
    EXPECT_EQ(decoder.Decode("Zm9v", 4, bytes), 0u) << "the same decoder decodes nothing more";
    EXPECT_EQ(DecodePrintable(nullptr, bytes), -1);
}

TEST(PrintableEncoding, LineBreaksSplitLinesOf64Characters)
{
    const std::vector<uint8_t> bytes(100, 0xFF);
    std::string text;
    // 100 bytes make 34 groups, or 136 characters, in lines of 64, 64 and 8. Two breaks bring the
    // total to 138, at index 64 and, after another 64 characters, at 129. The last line gets no
    // break after it.
    EXPECT_EQ(Base64Encoder().Encode(bytes.data(), bytes.size(), text, /*lineBreaks=*/true), 138u);
    EXPECT_EQ(text.find('\n'), 64u);
    EXPECT_EQ(text.rfind('\n'), 129u);
    EXPECT_EQ(text.substr(130), "/////w==");
}

TEST(UserAuthGUID, TimesIncreaseStrictly)
{
    // Calls in a tight loop can read the same clock value, so the time has to step forward by
    // itself. The microseconds must stay below a million, which means carrying into the seconds.
    GuidTime last = GetSeconds();
    for (int i = 0; i < 10000; ++i) {
        const GuidTime now = GetSeconds();
        ASSERT_TRUE(now.seconds > last.seconds ||
                    (now.seconds == last.seconds && now.microseconds > last.microseconds))
            << "call " << i;
        ASSERT_LT(now.microseconds, 1000000u);
        last = now;
    }
}

TEST(UserAuthGUID, CarriesTheMachineAndTheTime)
{
    uint8_t mac[MacAddressBytes];
    EXPECT_EQ(goGetMACAddress(mac), 0);
    uint8_t guid[GuidBytes];
    const GuidTime before = GetSeconds();
    ASSERT_TRUE(CreateGUID(guid));
    EXPECT_EQ(std::memcmp(guid, mac, MacAddressBytes), 0);
    EXPECT_EQ(std::vector<uint8_t>(guid + 10, guid + 16), std::vector<uint8_t>(6, 0));
    // Bytes 6 to 9 hold the stamp with the lowest byte first.
    uint32_t stamp = 0;
    for (int i = 0; i < 4; ++i)
        stamp |= static_cast<uint32_t>(guid[6 + i]) << (8 * i);
    // Multiplying by 16 puts the seconds at bit 4 and up, so 1 second is 0x10. The mask removes
    // bits 0 to 3 and 24 to 27 from both sides, as those bits of the stamp are not compared with
    // the seconds.
    EXPECT_EQ(stamp & ~0x0F00000Fu, (before.seconds * 16) & ~0x0F00000Fu)
        << "seconds × 16, bits 24-27 from the microseconds";
    EXPECT_FALSE(CreateGUID(nullptr));
}
