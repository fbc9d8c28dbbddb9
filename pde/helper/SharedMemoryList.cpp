/*
 * Lays out settings, watermarks, printer address and status as text fields in a System V segment,
 * and reads the helper application's answer back from those fields. Field and SetField do the byte
 * work, ParseNumber turns number fields into values, and keys and values change between wide text
 * and UTF-8 on the way. Pairs that find no slot travel in a second segment, which the block names
 * by identifier and count. The reading side checks the counts before using them and gives back
 * either a whole list or nothing with a reason.
 */
#include "helper/SharedMemoryList.h"

#include "CFString.h"
#include "support/Utf8Text.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Owner read and write: the block carries every setting, password notes among them.
constexpr int SegmentMode = 0600;

// Accepts an optional minus sign and decimal digits only, so "-1" gives -1 while "", "-", "+5" and
// " 5" give nothing. With at most 18 characters the value fits a 64-bit long, so std::stol has no
// cause to throw.
std::optional<long> ParseNumber(const std::string& text)
{
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::size_t digits = text[0] == '-' ? 1 : 0;
    if (digits == text.size())
        return std::nullopt;
    for (std::size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    return std::stol(text);
}

std::string Utf8(const std::wstring& text)
{
    return CFString(text).ToUtf8();
}

std::wstring Wide(const std::string& text)
{
    return CFString::FromUtf8(text).Text();
}

// The key or value bytes of a pair as the block holds them: the multibyte text cut to fit.
std::string SlotKey(const PDEKeyValue& pair)
{
    return CutUtf8(Utf8(pair.szKey), SharedBlock::KeyBytes);
}

// One byte less than the slot, because a value keeps its terminator: at most 699 bytes of text,
// where a key may fill all 64. Overflow pairs pass through the same cuts, so a pair reads the same
// wherever it travels.
std::string SlotValue(const PDEKeyValue& pair)
{
    return CutUtf8(Utf8(pair.szValue), SharedBlock::ValueBytes - 1);
}

// Zero-terminated strings from the bytes in turn; nothing when one does not end inside them.
std::optional<std::vector<std::string>> Strings(const std::string& bytes, std::size_t count)
{
    std::vector<std::string> strings;
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t end = bytes.find('\0', at);
        if (end == std::string::npos)
            return std::nullopt;
        strings.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    return strings;
}

} // namespace

const char* Describe(BlockReadError error)
{
    switch (error) {
    case BlockReadError::None:
        return "no error";
    case BlockReadError::PairCount:
        return "the pair count is no number from 0 to 200";
    case BlockReadError::OverflowCount:
        return "the overflow count or identifier is no number";
    case BlockReadError::OverflowSegment:
        return "the overflow segment is missing, not ours or open to others";
    case BlockReadError::OverflowPastSegment:
        return "the overflow count asks for more strings than the segment holds";
    case BlockReadError::WatermarkCount:
        return "the watermark count is no number from 0 to 20";
    case BlockReadError::Status:
        return "the status is no number";
    }
    return "unknown error";
}

std::optional<SegmentStatus> SegmentAccess::Status(int id) const
{
    shmid_ds status{};
    if (shmctl(id, IPC_STAT, &status) != 0)
        return std::nullopt;
    // The mask keeps the permission bits and drops the state flags that Linux reports in the same
    // word, such as the mark for removal.
    return SegmentStatus{status.shm_perm.uid, status.shm_perm.cuid,
                         static_cast<mode_t>(status.shm_perm.mode & 0777), status.shm_segsz};
}

// The caller must pass no more bytes than the segment has; ReadList passes the size that Status
// reported.
std::optional<std::string> SegmentAccess::Copy(int id, std::size_t bytes) const
{
    void* address = shmat(id, nullptr, SHM_RDONLY);
    // shmat reports failure as the pointer value -1, so a test for null would miss it.
    if (address == reinterpret_cast<void*>(-1))
        return std::nullopt;
    std::string copy(static_cast<const char*>(address), bytes);
    shmdt(address);
    return copy;
}

namespace {

// A new private segment, attached and at once marked for removal: Linux keeps a marked segment
// usable, attachable by its id, until its last process detaches or ends, so whatever way this
// process ends nothing is left behind. Nothing when the system gives none.
char* CreateSegment(std::size_t bytes, int& id)
{
    id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | SegmentMode);
    if (id < 0)
        return nullptr;
    // Attach first, then mark: a segment marked while nobody is attached is destroyed at once. The
    // mark is also set when attaching failed, so that segment goes away too.
    void* address = shmat(id, nullptr, 0);
    shmctl(id, IPC_RMID, nullptr);
    if (address == reinterpret_cast<void*>(-1))
        return nullptr;
    return static_cast<char*>(address);
}

} // namespace

std::unique_ptr<SharedMemoryList> SharedMemoryList::Create()
{
    int id = -1;
    char* bytes = CreateSegment(SharedBlock::TotalBytes, id);
    if (bytes == nullptr)
        return nullptr;
    // A zeroed field reads as empty text. A list read before WriteList is therefore refused, since
    // an empty pair count is no number.
    std::memset(bytes, 0, SharedBlock::TotalBytes);
    return std::unique_ptr<SharedMemoryList>(new SharedMemoryList(id, bytes));
}

SharedMemoryList::~SharedMemoryList()
{
    // Must come before the block is detached, because it also writes to the overflow fields in the
    // block.
    RemoveOverflow();
    shmdt(m_bytes);
}

std::string SharedMemoryList::Field(std::size_t offset, std::size_t bytes) const
{
    const char* field = m_bytes + offset;
    // The length is bounded by the field, so a 64-byte key without a terminator does not run on
    // into the next slot.
    return std::string(field, strnlen(field, bytes));
}

void SharedMemoryList::SetField(std::size_t offset, std::size_t bytes, const std::string& text,
                                bool noTerminator)
{
    const std::string fitted = CutUtf8(text, noTerminator ? bytes : bytes - 1);
    // Clearing the whole field first removes the tail of a longer old text: "12" written over
    // "200" would otherwise read as "120".
    std::memset(m_bytes + offset, 0, bytes);
    std::memcpy(m_bytes + offset, fitted.data(), fitted.size());
}

bool SharedMemoryList::WriteList(const std::vector<PDEKeyValue>& pairs)
{
    using namespace SharedBlock;
    // Slots past the new count keep their old text; only the count tells a reader where the list
    // ends. The last slot, 199, has its value at 12800 + 199 * 700 = 152100 and ends at 152800,
    // where the pair count begins.
    const std::size_t inSlots = std::min(pairs.size(), MaxPairs);
    SetField(PairCountOffset, PairCountBytes, std::to_string(inSlots));
    for (std::size_t i = 0; i < inSlots; ++i) {
        SetField(KeysOffset + i * KeyBytes, KeyBytes, SlotKey(pairs[i]), /*noTerminator=*/true);
        SetField(ValuesOffset + i * ValueBytes, ValueBytes, SlotValue(pairs[i]));
    }
    // Done for a short list too, so an overflow from an earlier list cannot be read as part of
    // this one. If WriteOverflow then fails, the count stays "0" and the block still holds a
    // consistent list of 200 pairs.
    RemoveOverflow();
    if (pairs.size() <= MaxPairs)
        return true;
    return WriteOverflow(pairs);
}

// Called only with more than MaxPairs pairs, so the segment never has size zero. Pairs "A"="1" and
// "BC"="" take 2 + 2 + 3 + 1 = 8 bytes.
bool SharedMemoryList::WriteOverflow(const std::vector<PDEKeyValue>& pairs)
{
    using namespace SharedBlock;
    std::string strings;
    for (std::size_t i = MaxPairs; i < pairs.size(); ++i) {
        strings += SlotKey(pairs[i]);
        strings += '\0';
        strings += SlotValue(pairs[i]);
        strings += '\0';
    }
    int id = -1;
    char* address = CreateSegment(strings.size(), id);
    if (address == nullptr)
        return false;
    // The strings are in place before the block names the segment, and the identifier is written
    // before the count, because a reader ignores the identifier while the count is 0.
    std::memcpy(address, strings.data(), strings.size());
    m_overflowId = id;
    m_overflowBytes = address;
    SetField(OverflowIdOffset, OverflowIdBytes, std::to_string(id));
    SetField(OverflowCountOffset, OverflowCountBytes, std::to_string(pairs.size() - MaxPairs));
    return true;
}

void SharedMemoryList::RemoveOverflow()
{
    if (m_overflowBytes != nullptr)
        shmdt(m_overflowBytes);
    m_overflowBytes = nullptr;
    m_overflowId = -1;
    // The fields are reset even when this object has no overflow segment, which also clears an
    // identifier and count that the helper application left there.
    SetField(SharedBlock::OverflowIdOffset, SharedBlock::OverflowIdBytes, "0");
    SetField(SharedBlock::OverflowCountOffset, SharedBlock::OverflowCountBytes, "0");
}

std::optional<std::vector<PDEKeyValue>> SharedMemoryList::ReadList(
    BlockReadError& error, const SegmentAccess& access) const
{
    using namespace SharedBlock;
    error = BlockReadError::None;
    const std::optional<long> count = ParseNumber(Field(PairCountOffset, PairCountBytes));
    if (!count || *count < 0 || *count > static_cast<long>(MaxPairs)) {
        error = BlockReadError::PairCount;
        return std::nullopt;
    }
    std::vector<PDEKeyValue> pairs;
    for (long i = 0; i < *count; ++i)
        pairs.push_back({Wide(Field(KeysOffset + i * KeyBytes, KeyBytes)),
                         Wide(Field(ValuesOffset + i * ValueBytes, ValueBytes))});
    const std::string overflowText = Field(OverflowCountOffset, OverflowCountBytes);
    // An empty overflow count means no overflow, whereas an empty pair count above is an error.
    const std::optional<long> overflow = overflowText.empty() ? 0L : ParseNumber(overflowText);
    if (!overflow || *overflow < 0) {
        error = BlockReadError::OverflowCount;
        return std::nullopt;
    }
    if (*overflow == 0)
        return pairs;
    const std::optional<long> id = ParseNumber(Field(OverflowIdOffset, OverflowIdBytes));
    // The upper bound keeps the cast to int below from changing the identifier.
    if (!id || *id <= 0 || *id > INT32_MAX) {
        error = BlockReadError::OverflowCount;
        return std::nullopt;
    }
    const std::optional<SegmentStatus> status = access.Status(static_cast<int>(*id));
    const uid_t self = geteuid();
    // Owner and creator must both be this user, and no group or other permission may be set: 0600
    // & 077 is 0 and passes, 0640 & 077 is 040 and is refused.
    if (!status || status->owner != self || status->creator != self || (status->mode & 077) != 0) {
        error = BlockReadError::OverflowSegment;
        return std::nullopt;
    }
    // Two strings a pair, each at least its terminator.
    if (static_cast<unsigned long>(*overflow) > status->bytes / 2) {
        error = BlockReadError::OverflowPastSegment;
        return std::nullopt;
    }
    // Parsing works on a private copy, so a process still attached to the segment cannot change
    // the strings between the check and their use.
    const std::optional<std::string> bytes = access.Copy(static_cast<int>(*id), status->bytes);
    const std::optional<std::vector<std::string>> strings =
        bytes ? Strings(*bytes, 2 * static_cast<std::size_t>(*overflow)) : std::nullopt;
    if (!strings) {
        error = bytes ? BlockReadError::OverflowPastSegment : BlockReadError::OverflowSegment;
        return std::nullopt;
    }
    for (std::size_t i = 0; i + 1 < strings->size(); i += 2)
        pairs.push_back({Wide((*strings)[i]), Wide((*strings)[i + 1])});
    return pairs;
}

std::size_t SharedMemoryList::WriteWatermarks(const std::vector<std::string>& definitions)
{
    using namespace SharedBlock;
    const std::size_t count = std::min(definitions.size(), MaxWatermarks);
    // All 20 slots are written, the unused ones as empty text, so no definition from an earlier
    // call remains. An index such as "19" just fits its 3 bytes with the terminator.
    for (std::size_t i = 0; i < MaxWatermarks; ++i) {
        const bool used = i < count;
        SetField(WatermarkIndexOffset + i * WatermarkIndexBytes, WatermarkIndexBytes,
                 used ? std::to_string(i) : std::string());
        SetField(WatermarksOffset + i * WatermarkBytes, WatermarkBytes,
                 used ? definitions[i] : std::string());
    }
    SetField(WatermarkCountOffset, WatermarkCountBytes, std::to_string(count));
    return count;
}

std::optional<std::vector<std::string>> SharedMemoryList::ReadWatermarks(
    BlockReadError& error) const
{
    using namespace SharedBlock;
    error = BlockReadError::None;
    const std::optional<long> count = ParseNumber(Field(WatermarkCountOffset, WatermarkCountBytes));
    if (!count || *count < 0 || *count > static_cast<long>(MaxWatermarks)) {
        error = BlockReadError::WatermarkCount;
        return std::nullopt;
    }
    std::vector<std::string> definitions;
    // The count alone decides how many slots are read; the index fields are not consulted.
    // Definitions stay UTF-8 and are not widened as the pairs are.
    for (long i = 0; i < *count; ++i)
        definitions.push_back(Field(WatermarksOffset + i * WatermarkBytes, WatermarkBytes));
    return definitions;
}

std::optional<int32_t> SharedMemoryList::Status() const
{
    const std::optional<long> status =
        ParseNumber(Field(SharedBlock::StatusOffset, SharedBlock::StatusBytes));
    if (!status)
        return std::nullopt;
    // The field has 4 bytes, so the number has at most four characters and the cast loses nothing.
    return static_cast<int32_t>(*status);
}

void SharedMemoryList::SetStatus(int32_t status)
{
    SetField(SharedBlock::StatusOffset, SharedBlock::StatusBytes, std::to_string(status));
}

void SharedMemoryList::SetPrinterAddress(bool twoWay, const std::string& address)
{
    // Strictly less leaves room for the terminator: 127 bytes fit, 128 do not. An address that is
    // too long turns the two-way flag off as well, so the flag is never "1" with a cut address.
    const bool fits = address.size() < SharedBlock::AddressBytes;
    const bool sent = twoWay && fits;
    SetField(SharedBlock::TwoWayOffset, SharedBlock::TwoWayBytes, sent ? "1" : "0");
    SetField(SharedBlock::AddressOffset, SharedBlock::AddressBytes, sent ? address : "");
}
