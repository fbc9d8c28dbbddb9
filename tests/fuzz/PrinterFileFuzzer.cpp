// libFuzzer target: the per-printer settings file's records and the watermark definitions. The
// input is read as a property list; an array of records is walked for every name it holds, then
// a record is written and must read back. The same bytes are read as a watermark definition and
// made into a resource. A crash, leak, overflow, hang or broken round trip is a finding.
#include "output/QuarnWatermark.h"
#include "output/WatermarkResource.h"
#include "printers/PrinterRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t MaxNamesTried = 16;

std::vector<std::string> Names(plist_t array)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < plist_array_get_size(array) && names.size() < MaxNamesTried; ++i) {
        if (std::optional<std::string> name = PropertyListString(plist_array_get_item(array, i)))
            names.push_back(*name);
    }
    return names;
}

void FuzzRecords(const uint8_t* data, std::size_t size)
{
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &root);
    PropertyList owned(root);
    if (plist_get_node_type(root) != PLIST_ARRAY)
        return;
    PrinterRecords records(root);
    const std::vector<std::string> names = Names(root);
    for (const std::string& name : names) {
        std::vector<std::string> items;
        records.Find(name);
        records.GetIPEnabled(name);
        records.GetDataBlob(name, 0, items);
        records.GetDataBlob(name, 1, items);
    }
    const std::string name = names.empty() ? std::string("Fuzz") : names.front();
    const std::vector<std::string> written = {"*PageSize", "0:7", "*QnDuplex"};
    bool changed = false;
    records.Add(name, "192.0.2.1", true, changed);
    records.AddDataBlob(name, 0, written, changed);
    std::vector<std::string> read;
    if (!records.GetDataBlob(name, 0, read) || read != written || !records.GetIPEnabled(name) ||
        records.Find(name) != "192.0.2.1")
        std::abort();
}

void FuzzDefinition(const uint8_t* data, std::size_t size)
{
    QuarnWatermark watermark(std::string(reinterpret_cast<const char*>(data), size));
    for (const char* language : {"English", "Japanese"}) {
        QuarnWatermark copy = watermark;
        const std::optional<std::string> resource = MakeWatermarkResource(copy, 2, language);
        if (resource && (!copy.HasPostScriptFontName() || resource->size() >= 5120))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    FuzzRecords(data, size);
    FuzzDefinition(data, size);
    return 0;
}
