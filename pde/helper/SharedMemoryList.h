#pragma once

#include "support/PDEKeyValue.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The block the pane shares with the helper application: offsets and sizes of its fields. All
// text is 8-bit and zero-terminated within its field (a key of 64 bytes has none); numbers are
// decimal text.
namespace SharedBlock {
constexpr std::size_t TotalBytes = 156650;
constexpr std::size_t MaxPairs = 200;
constexpr std::size_t KeyBytes = 64;
constexpr std::size_t ValueBytes = 700;
constexpr std::size_t MaxWatermarks = 20;
constexpr std::size_t WatermarkBytes = 128;

constexpr std::size_t KeysOffset = 0;
constexpr std::size_t ValuesOffset = 12800;
constexpr std::size_t PairCountOffset = 152800, PairCountBytes = 5;
constexpr std::size_t WatermarkIndexOffset = 152805, WatermarkIndexBytes = 3;
constexpr std::size_t WatermarksOffset = 152865;
constexpr std::size_t WatermarkCountOffset = 155425, WatermarkCountBytes = 3;
constexpr std::size_t StatusOffset = 155428, StatusBytes = 4;
constexpr std::size_t TwoWayOffset = 155432, TwoWayBytes = 2;
constexpr std::size_t PPDPathOffset = 155434, PPDPathBytes = 512;
constexpr std::size_t AddressOffset = 155946, AddressBytes = 128;
constexpr std::size_t InstallableOffset = 156074, InstallableBytes = 64;
constexpr std::size_t OverflowCountOffset = 156138, OverflowCountBytes = 5;
constexpr std::size_t OverflowIdOffset = 156143, OverflowIdBytes = 32;
constexpr std::size_t FolderOffset = 156175, FolderBytes = 16;
constexpr std::size_t VersionOffset = 156191, VersionBytes = 15;
} // namespace SharedBlock

// What the system tells of a System V segment.
struct SegmentStatus
{
    uid_t owner = 0;
    uid_t creator = 0;
    mode_t mode = 0;
    std::size_t bytes = 0;
};

// The System V calls the block makes on segments it did not create: the overflow segment the
// helper application hands back. Tests replace them to play another user's segment.
class SegmentAccess
{
public:
    virtual ~SegmentAccess() = default;
    virtual std::optional<SegmentStatus> Status(int id) const;
    // The segment's first bytes; nothing when it cannot be attached.
    virtual std::optional<std::string> Copy(int id, std::size_t bytes) const;
};

// Why a block read back was refused; the log says it, nothing is applied.
enum class BlockReadError
{
    None,
    PairCount,
    OverflowCount,
    OverflowSegment,      // missing, not ours, or open to others
    OverflowPastSegment,  // the count asks for more strings than the segment holds
    WatermarkCount,
    Status,
};
const char* Describe(BlockReadError error);

// The owner of the shared block (a private System V segment, owner read and write only) and
// of the overflow segment that carries pairs past the 200th. Both are marked for removal as soon
// as they are made and stay attached for their life, so the system removes them once this
// process and the helper have detached, also when this process is killed. The
// helper application writes into the block while a window is open; everything it leaves there
// is outside input. Main thread only.
class SharedMemoryList
{
public:
    // A block, or nothing when the system gives none.
    static std::unique_ptr<SharedMemoryList> Create();
    ~SharedMemoryList();
    SharedMemoryList(const SharedMemoryList&) = delete;
    SharedMemoryList& operator=(const SharedMemoryList&) = delete;

    int Id() const { return m_id; }
    // The overflow segment this block made last; -1 when there is none.
    int OverflowId() const { return m_overflowId; }
    char* Bytes() { return m_bytes; }
    const char* Bytes() const { return m_bytes; }

    // The text of a field up to its first zero byte or its end.
    std::string Field(std::size_t offset, std::size_t bytes) const;
    // Writes the text (cut at a UTF-8 character boundary to fit with its terminator, or to the
    // whole field when noTerminator) and zeros the rest of the field.
    void SetField(std::size_t offset, std::size_t bytes, const std::string& text,
                  bool noTerminator = false);

    // Writes a list: the first 200 pairs into the slots, the rest into a new overflow segment
    // that replaces this block's previous one. False when the overflow segment could not be made
    // (only the first 200 pairs are then handed over).
    bool WriteList(const std::vector<PDEKeyValue>& pairs);
    // Reads the list the helper application left; nothing, with the reason in error, when the
    // counts or the overflow segment do not hold up.
    std::optional<std::vector<PDEKeyValue>> ReadList(BlockReadError& error,
                                                     const SegmentAccess& access) const;
    std::optional<std::vector<PDEKeyValue>> ReadList(BlockReadError& error) const
    {
        return ReadList(error, SegmentAccess());
    }

    // Writes the first 20 watermark strings (each cut to fit) with their indexes and count;
    // returns how many were written.
    std::size_t WriteWatermarks(const std::vector<std::string>& definitions);
    // The watermark strings the helper application left; nothing when the count is no number
    // from 0 to 20.
    std::optional<std::vector<std::string>> ReadWatermarks(BlockReadError& error) const;

    // The status field as a number; nothing when it is no number.
    std::optional<int32_t> Status() const;
    void SetStatus(int32_t status);
    // "1" and the address, or "0" and no address when two-way is off or the address does not
    // fit (it is never cut).
    void SetPrinterAddress(bool twoWay, const std::string& address);

private:
    SharedMemoryList(int id, char* bytes) : m_id(id), m_bytes(bytes) {}
    void RemoveOverflow();
    bool WriteOverflow(const std::vector<PDEKeyValue>& pairs);

    int m_id = -1;
    char* m_bytes = nullptr; // attached for the object's life
    int m_overflowId = -1;
    char* m_overflowBytes = nullptr; // attached until the next list replaces it
};
