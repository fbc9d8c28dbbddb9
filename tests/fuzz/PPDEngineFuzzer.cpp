// libFuzzer target: the print-dialog PPD engine's parser and its settings store. The input is
// parsed as a PPD; the model is saved to a store and flattened, a model rebuilt from it is
// saved again, and from then on rebuilding must flatten the same; the values are restored into
// the parsed model. The same bytes are read as a flattened store and a model is built from it. A
// crash, leak, overflow, hang or broken round trip is a finding.
//
// The parser reads a file: one file on a memory file system is written per input (never a new
// temporary file), and everything that lasts a whole run is set up once.
#include "QuarnPPD.h"
#include "Settings.h"

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path& InputPath()
{
    static fs::path path;
    return path;
}

void RemoveInputFolder()
{
    std::error_code ignored;
    fs::remove_all(InputPath().parent_path(), ignored);
}

// Holds a reference for its lifetime, as the print dialog does.
class Model
{
public:
    explicit Model(QuarnPPD* ppd) : m_ppd(ppd) { m_ppd->Retain(); }
    ~Model() { m_ppd->Release(); }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    QuarnPPD* operator->() const { return m_ppd; }

private:
    QuarnPPD* m_ppd;
};

std::vector<uint8_t> Flattened(QuarnPPD& ppd)
{
    Settings store;
    std::vector<uint8_t> flattened;
    if (!ppd.Save(store) || store.GetSettingsHandle(flattened) != 0)
        return {};
    return flattened;
}

std::vector<uint8_t> Rebuilt(const std::vector<uint8_t>& flattened)
{
    Settings store(&flattened);
    Model rebuilt(new QuarnPPD(store, InputPath(), nullptr));
    return Flattened(*rebuilt.operator->());
}

// A parsed model's store keeps what its controls record, not the constraints: the first
// rebuild may drop those, and from then on a store must read back as itself.
void RoundTrip(const Model& parsed)
{
    const std::vector<uint8_t> saved = Flattened(*parsed.operator->());
    if (saved.empty())
        return;
    const std::vector<uint8_t> once = Rebuilt(saved);
    if (once.empty() || Rebuilt(once) != once)
        std::abort();
    Settings store(&saved);
    parsed->Restore(store);
}

void BuildFromStore(const uint8_t* data, std::size_t size)
{
    const std::vector<uint8_t> flattened(data, data + size);
    Settings store(&flattened);
    if (!store.Valid())
        return;
    Model model(new QuarnPPD(store, InputPath(), nullptr));
    (void)Flattened(*model.operator->());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    const char* base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string folder = std::string(base) + "/ppd-engine-fuzz-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr)
        std::abort();
    InputPath() = fs::path(folder) / "input.ppd";
    std::atexit(RemoveInputFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    {
        std::ofstream file(InputPath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        Model parsed(new QuarnPPD(InputPath(), kParseOrphans | kParseHidden, nullptr));
        parsed->SetAllValues(parsed->CopyAllValues());
        RoundTrip(parsed);
    }
    BuildFromStore(data, size);
    return 0;
}
