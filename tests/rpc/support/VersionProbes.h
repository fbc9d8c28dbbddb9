#pragma once
// What the version check of a client library calls: stubgen.py --probes generates the two lists
// for the library's tables (<library>_probes.cpp).

#include <ccore/ccore.h>

#include <algorithm>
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
            const std::size_t bytes = std::max(BlockBytes, PointeeBytes<T>());
            const std::size_t words = (bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
            m_blocks.emplace_back(new std::max_align_t[words]);
            void* block = m_blocks.back().get();
            std::memset(block, 0, words * sizeof(std::max_align_t));
            return static_cast<T>(block);
        } else {
            return T{};
        }
    }

private:
    template <typename U, typename = void> struct IsComplete : std::false_type {};
    template <typename U>
    struct IsComplete<U, std::void_t<decltype(sizeof(U))>> : std::true_type {};

    // A record argument larger than a block gets a block of its size.
    template <typename T> static constexpr std::size_t PointeeBytes()
    {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (!std::is_void_v<Pointee> && IsComplete<Pointee>::value)
            return sizeof(Pointee);
        else
            return 0;
    }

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
