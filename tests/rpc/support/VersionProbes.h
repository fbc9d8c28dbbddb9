#pragma once
// What the version check of a client library calls: stubgen.py --probes generates the two lists
// for the library's tables (<library>_probes.cpp).

#include <ccore/ccore.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace concord::checks {

// Arguments of one probe call: zero for every value, and for every pointer a zeroed block of
// its own, which reads as an empty string, a zero number, a record of zeros or an array that
// counts nothing. Outputs land in the blocks; the server of the check sends no reply.
class BlankArguments
{
public:
    template <typename T> T Value()
    {
        if constexpr (std::is_pointer_v<T> && !std::is_function_v<std::remove_pointer_t<T>>) {
            m_blocks.emplace_back(new std::max_align_t[BlockBytes / sizeof(std::max_align_t)]);
            void* block = m_blocks.back().get();
            std::memset(block, 0, BlockBytes);
            return static_cast<T>(block);
        } else {
            return T{};
        }
    }

private:
    static constexpr std::size_t BlockBytes = 4096;
    std::vector<std::unique_ptr<std::max_align_t[]>> m_blocks;
};

struct InterfaceProbe
{
    const char* name;
    int32_t major; // the table's pair
    int32_t minor;
    void (*clientVersion)(int32_t* major, int32_t* minor); // X_client_api_version, or null
};

struct OperationProbe
{
    const char* interfaceName;
    const char* name;     // symbol name
    const char* wireName; // what the server sees
    bool hasOwnVersion;   // a per-operation pair: major and minor hold it
    int32_t major;
    int32_t minor;
    void (*call)(ConcordServerHandle* handle); // one blocking call with blank arguments
};

const std::vector<InterfaceProbe>& InterfaceProbes();
const std::vector<OperationProbe>& OperationProbes();

} // namespace concord::checks
