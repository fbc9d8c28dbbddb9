// The reader of the block the helper application writes back: the input's first bytes are the
// block's fields from the pair count on, the next ones its key slots, the rest the overflow
// segment (reported as ours).
#include "helper/SharedMemoryList.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t TailBytes = SharedBlock::TotalBytes - SharedBlock::PairCountOffset;
constexpr std::size_t SlotBytes = SharedBlock::ValuesOffset;

class InputSegment : public SegmentAccess
{
public:
    explicit InputSegment(std::string bytes) : m_bytes(std::move(bytes)) {}
    std::optional<SegmentStatus> Status(int) const override
    {
        return SegmentStatus{geteuid(), geteuid(), 0600, m_bytes.size()};
    }
    std::optional<std::string> Copy(int, std::size_t bytes) const override
    {
        return m_bytes.substr(0, bytes);
    }

private:
    std::string m_bytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static std::unique_ptr<SharedMemoryList> block = SharedMemoryList::Create();
    if (!block)
        return 0;
    std::memset(block->Bytes(), 0, SharedBlock::TotalBytes);
    const std::size_t tail = std::min(size, TailBytes);
    std::memcpy(block->Bytes() + SharedBlock::PairCountOffset, data, tail);
    const std::size_t slots = std::min(size - tail, SlotBytes);
    std::memcpy(block->Bytes(), data + tail, slots);
    const char* rest = reinterpret_cast<const char*>(data) + tail + slots;
    const InputSegment overflow(std::string(rest, size - tail - slots));
    BlockReadError error;
    (void)block->ReadList(error, overflow);
    (void)block->ReadWatermarks(error);
    (void)block->Status();
    return 0;
}
