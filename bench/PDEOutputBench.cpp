// The print-dialog extension's exchange and output: 2,000 pairs through the shared block and
// its overflow segment against a memcpy of the same bytes, and a Sync: with 20 job notes, 10 of
// them encrypted, against enciphering the same texts with the libraries directly.
#include "PPDXControls.h"
#include "PPDXJobNote.h"
#include "ParsedModel.h"
#include "PrintSettings.h"
#include "StandInPrintHost.h"
#include "helper/SharedMemoryList.h"
#include "jobnotes/JobNoteKeys.h"
#include "output/QuarnJobTicket.h"
#include "panel/PDEData.h"

#include <benchmark/benchmark.h>
#include <gcrypt.h>
#include <openssl/evp.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Keys are distinct because each carries its index: pair 7 is Key7 with "Value of setting 7".
std::vector<PDEKeyValue> Pairs(int count)
{
    std::vector<PDEKeyValue> pairs;
    for (int i = 0; i < count; ++i)
        pairs.push_back({L"Key" + std::to_wstring(i), L"Value of setting " + std::to_wstring(i)});
    return pairs;
}

void BM_SharedBlock_WriteAndRead(benchmark::State& state)
{
    const std::vector<PDEKeyValue> pairs = Pairs(static_cast<int>(state.range(0)));
    // One block is created ahead of the loop and reused, so the timing leaves out creating the
    // shared memory.
    std::unique_ptr<SharedMemoryList> block = SharedMemoryList::Create();
    if (!block) {
        state.SkipWithError("no shared memory");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(block->WriteList(pairs));
        BlockReadError error;
        benchmark::DoNotOptimize(block->ReadList(error));
    }
    // A pair counts once per pass, although it is both written and read.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pairs.size()));
}
BENCHMARK(BM_SharedBlock_WriteAndRead)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SharedBlock_MemcpyBaseline(benchmark::State& state)
{
    // The whole fixed block plus 40 bytes for each pair: 2,000 pairs add 80,000 bytes.
    const std::size_t bytes = SharedBlock::TotalBytes + static_cast<std::size_t>(state.range(0)) * 40;
    std::vector<char> from(bytes, 'x');
    std::vector<char> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        // The copy back stands for the read that follows the write in the benchmark above, hence
        // the factor 2 in the byte count.
        std::memcpy(from.data(), to.data(), bytes);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes * 2));
}
BENCHMARK(BM_SharedBlock_MemcpyBaseline)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

std::string NotesPPD()
{
    std::string text = std::string(TestHeader) +
                       "*%QuarnPropPage: FPMain/Main: True\n"
                       "*%QuarnGroupName: FPMainPane/Main Pane: True\n"
                       "*%QuarnGroupName: FPQnNotes/Notes: True\n"
                       "*%QuarnParent: FPMainPane/FPMain: True|Scrollpane\n"
                       "*%QuarnParent: FPQnNotes/FPMainPane: True|Rolldown\n";
    // Even notes get Encrypt, and those divisible by four also get AESEncrypt. Of 20 notes, 10
    // stay plain, 5 (2, 6, 10, 14, 18) have Encrypt alone and 5 (0, 4, 8, 12, 16) have both. The
    // loop of 5 in BM_Sync_CiphersDirectly relies on this split, so change the two together.
    for (int i = 0; i < 20; ++i) {
        const std::string keyword = "*QnNote" + std::to_string(i);
        text += "*%QuarnFlags " + keyword + "\n*%QuarnGroup " + keyword + ": FPQnNotes/\n" +
                "*%QuarnJobNote " + keyword + "/Note: 127" + (i % 2 == 0 ? "|Encrypt" : "") +
                (i % 4 == 0 ? "|AESEncrypt" : "") + "\n";
    }
    return text;
}

// 39 bytes long, one short of a multiple of 8 and not a multiple of 16, so both ciphers have to
// pad it.
const std::string NoteText = "Account 4711, cost centre 0815, floor 3";

void BM_Sync_TwentyNotes(benchmark::State& state)
{
    ParsedModel model(NotesPPD());
    StandInPrintHost host;
    host.SetSettings(PrintSettings());
    PDEData data(*model, "Calder", host);
    PPDXControls& controls = *model->GetControls();
    // The position of the walk is kept in controls, not in the loop, so nothing inside may start
    // another walk over the job notes.
    for (PPDXJobNote* note = controls.FirstJobNote(); note != nullptr; note = controls.NextJobNote())
        note->SetNotes(NoteText.c_str());
    for (auto _ : state) {
        // A new ticket for each pass keeps entries from piling up across iterations; building it
        // is part of the measured time.
        QuarnJobTicket ticket(*host.Settings(), "key");
        data.OutPostscriptData(ticket);
        benchmark::DoNotOptimize(ticket.Entries().data());
    }
}
BENCHMARK(BM_Sync_TwentyNotes)->Unit(benchmark::kMillisecond);

void BM_Sync_CiphersDirectly(benchmark::State& state)
{
    const JobNoteKeySet keys = JobNoteKeys(nullptr);
    // libgcrypt expects this call before its other functions, as it initialises the library.
    gcry_check_version(nullptr);
    std::vector<uint8_t> padded(NoteText.begin(), NoteText.end());
    // Each added byte holds the number of bytes added. 39 % 8 is 7, so one byte of value 1 brings
    // the text to 40; a text already a multiple of 8 would get a full block of eight.
    padded.insert(padded.end(), 8 - padded.size() % 8, static_cast<uint8_t>(8 - padded.size() % 8));
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            // The cipher handle is opened, keyed and closed for each text, so key setup counts in
            // the result, as it does for the AES context below.
            gcry_cipher_hd_t des = nullptr;
            gcry_cipher_open(&des, GCRY_CIPHER_DES, GCRY_CIPHER_MODE_ECB, 0);
            gcry_cipher_setkey(des, keys.key.data(), 8);
            std::vector<uint8_t> out(padded.size());
            gcry_cipher_encrypt(des, out.data(), out.size(), padded.data(), padded.size());
            gcry_cipher_close(des);
            benchmark::DoNotOptimize(out.data());

            EVP_CIPHER_CTX* aes = EVP_CIPHER_CTX_new();
            // AES-256 reads 32 bytes of key and 16 of vector, while the DES call above takes the
            // first 8 bytes of the same key.
            EVP_EncryptInit_ex(aes, EVP_aes_256_cbc(), nullptr, keys.key.data(), keys.vector.data());
            unsigned char cipher[64];
            int length = 0;
            EVP_EncryptUpdate(aes, cipher, &length, reinterpret_cast<const unsigned char*>(NoteText.data()),
                              static_cast<int>(NoteText.size()));
            // The update wrote the 32 bytes of whole blocks, and this call appends the padded last
            // 16 behind them. The total of 48 fits the 64-byte buffer; a NoteText of 64 bytes or
            // more would not. Afterwards length holds just the final part.
            EVP_EncryptFinal_ex(aes, cipher + length, &length);
            EVP_CIPHER_CTX_free(aes);
            benchmark::DoNotOptimize(cipher);
        }
    }
}
BENCHMARK(BM_Sync_CiphersDirectly)->Unit(benchmark::kMillisecond);

} // namespace
