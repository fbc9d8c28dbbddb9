// The print-dialog extension's ciphers against the libraries they rest on, and the quick-access
// tree of a large PPD.
#include "QuickAccessPPD.h"
#include "StandInPrintHost.h"
#include "UserAuthToken.h"
#include "jobnotes/AES256CBC.h"
#include "panel/PDEData.h"
#include "panel/UI_Panel.h"

#include "QuarnPPD.h"

#include <benchmark/benchmark.h>
#include <gcrypt.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A multiple of the 16-byte block of both ciphers: 65,536 whole blocks, so the benchmarks need no
// padding.
constexpr std::size_t MegaByte = 1 << 20;
const uint8_t Key[32] = {0x60, 0x3d, 0xeb, 0x10, 0x15, 0xca, 0x71, 0xbe, 0x2b, 0x73, 0xae,
                         0xf0, 0x85, 0x7d, 0x77, 0x81, 0x1f, 0x35, 0x2c, 0x07, 0x3b, 0x61,
                         0x08, 0xd7, 0x2d, 0x98, 0x10, 0xa3, 0x09, 0x14, 0xdf, 0xf4};
const uint8_t Vector[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

void BM_AES256CBC_Encrypt(benchmark::State& state)
{
    std::vector<uint8_t> data(MegaByte, 0x5A);
    AES256CBC cipher;
    // The key is set up once outside the timed loop, so the figure covers encryption alone. Each
    // pass encrypts the output of the one before in place.
    cipher.MakeKey(Key, Vector, 32, 16);
    for (auto _ : state) {
        cipher.Encrypt(data.data(), data.data(), data.size());
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_AES256CBC_Encrypt);

void BM_OpenSSL_EVP_AES256CBC(benchmark::State& state)
{
    std::vector<uint8_t> data(MegaByte, 0x5A);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, Key, Vector);
    // Without padding the output is as long as the input, so it fits back into the same buffer,
    // and no final call is needed to flush a last block.
    EVP_CIPHER_CTX_set_padding(context, 0);
    for (auto _ : state) {
        int written = 0;
        // Null cipher and key arguments keep the expanded key and reset just the chaining vector,
        // so each pass starts a new chain without paying for key setup.
        EVP_EncryptInit_ex(context, nullptr, nullptr, nullptr, Vector);
        EVP_EncryptUpdate(context, data.data(), &written, data.data(),
                          static_cast<int>(data.size()));
        benchmark::DoNotOptimize(data.data());
    }
    EVP_CIPHER_CTX_free(context);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_OpenSSL_EVP_AES256CBC);

void BM_RunCipher(benchmark::State& state)
{
    std::vector<uint8_t> data(MegaByte, 0x5A);
    // These words differ from the Key that the libgcrypt baseline uses, so the two runs compare in
    // speed, not in output.
    const TwofishKeyWords words = {1, 2, 3, 4, 5, 6, 7, 8};
    for (auto _ : state) {
        RunCipher(0, words, data.data(), data.size(), data.data());
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_RunCipher);

void BM_Gcrypt_Twofish(benchmark::State& state)
{
    std::vector<uint8_t> data(MegaByte, 0x5A);
    gcry_cipher_hd_t cipher = nullptr;
    // In ECB mode each block is enciphered on its own, so no vector has to be set or reset between
    // passes.
    gcry_cipher_open(&cipher, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_ECB, 0);
    gcry_cipher_setkey(cipher, Key, sizeof Key);
    for (auto _ : state) {
        // A null input of length 0 tells libgcrypt to encrypt the buffer in place.
        gcry_cipher_encrypt(cipher, data.data(), data.size(), nullptr, 0);
        benchmark::DoNotOptimize(data.data());
    }
    gcry_cipher_close(cipher);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Gcrypt_Twofish);

// A PPD of state.range(0) groups of 40 popups with 99 shortcuts, in a private folder with the
// per-printer file beside it.
void BM_PopulatePPDTreeStructure(benchmark::State& state)
{
    const int groups = static_cast<int>(state.range(0));
    // mkdtemp replaces the six X characters inside the string itself, so folder holds the real
    // path afterwards.
    std::string folder = (std::filesystem::temp_directory_path() / "deck-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // Set before the objects below are built, so that a configuration lookup during their
    // construction already finds the private folder. The variable stays set after the benchmark.
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const std::filesystem::path path = std::filesystem::path(folder) / "quick.ppd";
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before QuarnPPD opens it.
    std::ofstream(path) << MakeQuickAccessPPD(groups, 40, 99);
    {
        // The inner scope destroys the panel, data, host and PPD, in that order, before their
        // folder is removed.
        QuarnPPD ppd(path, kParseOrphans | kParseHidden, nullptr);
        StandInPrintHost host;
        PDEData data(ppd, "Bench", host);
        UI_Panel panel(data);
        for (auto _ : state) {
            panel.PopulatePPDTreeStructure();
            benchmark::DoNotOptimize(panel.Tree().Groups().data());
        }
    }
    std::filesystem::remove_all(folder);
    // Counts popups: 10 groups give 400 items per pass, 25 groups give 1,000.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * groups * 40);
}
BENCHMARK(BM_PopulatePPDTreeStructure)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);

} // namespace
