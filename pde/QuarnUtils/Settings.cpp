/*
 * Keeps settings as items addressed by tag and id in a Collection, and moves the whole store to
 * and from a flat byte form for streams. The collection pointer can be null, for instance after a
 * failed unflatten, and the item calls then answer SettingsNoCollection. First and Next share
 * m_iterationIndex, so a store carries one iteration at a time. The free functions at the end
 * build on Get and Add; those that fetch data ask for the size first and copy in a second call.
 */
#include "Settings.h"

#include "CFString.h"
#include "Collection.h"
#include "MacStatus.h"
#include "PPDXResultCodes.h"
#include "SettingsStream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The property-page count marks the byte order a store was written in.
constexpr uint32_t ByteOrderMarkerTag = 3000;
constexpr int32_t ByteOrderMarkerId = 3002;
// A small count read in the wrong byte order becomes a huge number, so a value above this limit
// marks a store from the other byte order.
constexpr int64_t LargestPlausibleCount = 10000;

// A stored file reference: 2-byte volume, 4-byte directory, 64-byte name.
constexpr std::size_t FileRefBytes = 70;

void Reverse(uint8_t* bytes, std::size_t length)
{
    std::reverse(bytes, bytes + length);
}

bool IsKnownNumberSize(std::size_t size)
{
    return size == 2 || size == 4 || size == 8 || size == FileRefBytes;
}

// Turns an item written in the other byte order into host order, as far as its size tells
// what it holds. 8-byte numbers were always written in one order and stay as they are.
void SwapToHostOrder(uint8_t* bytes, std::size_t size)
{
    if (size == 2 || size == 4) {
        Reverse(bytes, size);
    } else if (size == FileRefBytes) {
        // Only the volume in bytes 0 to 1 and the directory in bytes 2 to 5 are numbers; the name
        // from byte 6 on has no byte order.
        Reverse(bytes, 2);
        Reverse(bytes + 2, 4);
    }
}

} // namespace

Settings::Settings() : m_collection(std::make_unique<Collection>())
{
}

Settings::Settings(std::unique_ptr<Collection> collection) : m_collection(std::move(collection))
{
}

// The bytes are unflattened into a local collection that is moved in only on success, so a damaged
// input leaves a store without a collection rather than a half-filled one.
Settings::Settings(const std::vector<uint8_t>* flattened)
{
    if (flattened == nullptr) {
        Result(MacStatus::ParamErr);
        return;
    }
    auto collection = std::make_unique<Collection>();
    if (Result(collection->Unflatten(flattened->data(), flattened->size())) == 0)
        m_collection = std::move(collection);
}

// The copy gets a collection of its own, so later changes to one store do not show in the other; a
// store without a collection stays without one.
Settings::Settings(const Settings& other) : m_lastError(other.m_lastError)
{
    if (other.m_collection)
        m_collection = std::make_unique<Collection>(*other.m_collection);
}

Settings& Settings::operator=(const Settings& other)
{
    if (this == &other)
        return *this;
    if (!other.m_collection)
        m_collection.reset();
    else if (m_collection)
        *m_collection = *other.m_collection;
    else
        m_collection = std::make_unique<Collection>(*other.m_collection);
    return *this;
}

Settings::~Settings() = default;

int32_t Settings::Add(uint32_t tag, int32_t id, const void* data, std::size_t size)
{
    if (!m_collection)
        return Result(SettingsNoCollection);
    return Result(m_collection->Add(tag, id, data, size));
}

int32_t Settings::Set(uint32_t tag, int32_t id, const void* data, std::size_t size)
{
    if (!m_collection)
        return Result(SettingsNoCollection);
    return Result(m_collection->Replace(tag, id, data, size));
}

int32_t Settings::Remove(uint32_t tag, int32_t id)
{
    if (!m_collection)
        return Result(SettingsNoCollection);
    return Result(m_collection->Remove(tag, id));
}

// Byte-order rule: a store written in the other byte order has 2- and 4-byte items and the
// number fields of 70-byte file records reversed on the way out; items of other sizes than
// 2, 4, 8 and 70 bytes are delivered as stored with SettingsNoCollection.
int32_t Settings::Get(uint32_t tag, int32_t id, void* buffer, std::size_t& size, bool byteOrder)
{
    if (!m_collection)
        return Result(SettingsNoCollection);
    const Collection::Item* item = m_collection->Find(tag, id);
    if (item == nullptr)
        return Result(MacStatus::CollectionItemNotFoundErr);
    // A null buffer makes the call a size query: size receives the stored length and nothing is
    // copied.
    if (buffer == nullptr) {
        size = item->data.size();
        return Result(MacStatus::NoErr);
    }
    // On entry size is the room in the buffer, on return the bytes copied. A 70-byte record read
    // into 8 bytes gives its first 8 bytes, size 8 and NoErr.
    const std::size_t copied = std::min(size, item->data.size());
    if (copied > 0)
        std::memcpy(buffer, item->data.data(), copied);
    size = copied;
    if (!byteOrder)
        return Result(MacStatus::NoErr);
    // The stored size decides here, not the copied one, and the bytes are already in the buffer
    // when this status is returned.
    if (!IsKnownNumberSize(item->data.size()))
        return Result(SettingsNoCollection);
    // Only a complete item is swapped; reversing the first 2 bytes of a 4-byte number would not
    // give any part of its value in host order.
    if (copied == item->data.size() && IsOtherByteOrder())
        SwapToHostOrder(static_cast<uint8_t*>(buffer), copied);
    return Result(MacStatus::NoErr);
}

// Dereferences m_collection without a check, so callers must have made sure that there is one. A
// missing marker, or one that is not 8 bytes long, counts as host order.
bool Settings::IsOtherByteOrder() const
{
    const Collection::Item* marker = m_collection->Find(ByteOrderMarkerTag, ByteOrderMarkerId);
    if (marker == nullptr || marker->data.size() != sizeof(int64_t))
        return false;
    int64_t count;
    // The item is a plain byte buffer, so the number is copied out rather than read through a cast
    // pointer that might be misaligned.
    std::memcpy(&count, marker->data.data(), sizeof count);
    // A count of 2 with its bytes reversed reads as 144115188075855872, far above the limit.
    return count > LargestPlausibleCount;
}

// Positions start at 1. The index moves only when an item is found, so a Next that fails at the
// end fails the same way when repeated, and the output arguments stay untouched.
int32_t Settings::ItemAt(std::size_t index, uint32_t& tag, int32_t& id, std::size_t& size,
                         uint32_t& attributes, int32_t pastEnd)
{
    if (!m_collection)
        return Result(SettingsNoCollection);
    const Collection::Item* item = m_collection->At(index);
    if (item == nullptr)
        return Result(pastEnd);
    m_iterationIndex = index;
    tag = item->tag;
    id = item->id;
    size = item->data.size();
    attributes = item->attributes;
    return Result(MacStatus::NoErr);
}

int32_t Settings::First(uint32_t& tag, int32_t& id, std::size_t& size, uint32_t& attributes)
{
    // With the index back at 0, a First that fails on an empty store leaves Next to try position
    // 1, which finds an item added in the meantime.
    m_iterationIndex = 0;
    return ItemAt(1, tag, id, size, attributes, SettingsNoFirstItem);
}

int32_t Settings::Next(uint32_t& tag, int32_t& id, std::size_t& size, uint32_t& attributes)
{
    return ItemAt(m_iterationIndex + 1, tag, id, size, attributes, SettingsNoNextItem);
}

uint32_t Settings::Count() const
{
    return m_collection ? static_cast<uint32_t>(m_collection->Count()) : 0;
}

int32_t Settings::SetAttribute(uint32_t tag, int32_t id, uint32_t bits, bool set)
{
    if (!m_collection)
        return Result(SettingsNoCollection);
    return Result(m_collection->ChangeAttributes(tag, id, bits, set));
}

int32_t Settings::Save(SettingsStream* stream)
{
    if (stream == nullptr || !stream->IsReady())
        return Result(SettingsNoStream);
    std::vector<uint8_t> flattened;
    // GetSettingsHandle has already passed its status through Result, so it is returned as it is,
    // and nothing reaches the stream.
    if (int32_t status = GetSettingsHandle(flattened); status != 0)
        return status;
    return Result(stream->Write(flattened.data(), flattened.size()) ? MacStatus::NoErr
                                                                    : MacStatus::IoErr);
}

int32_t Settings::Read(SettingsStream* stream, std::size_t size)
{
    if (stream == nullptr || !stream->IsReady())
        return Result(SettingsNoStream);
    if (!m_collection)
        return Result(SettingsNoCollection);
    // Size 0 asks for as many bytes as the stream reports; if that is 0 too, the call succeeds and
    // leaves the collection as it was.
    if (size == 0)
        size = stream->Size();
    if (size == 0)
        return Result(MacStatus::NoErr);
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return Result(MacStatus::MemFullErr);
    }
    // The bytes are gathered in a buffer first, so a failed stream read does not touch the
    // collection.
    if (!stream->Read(bytes.data(), bytes.size()))
        return Result(MacStatus::IoErr);
    return Result(m_collection->Unflatten(bytes.data(), bytes.size()));
}

int32_t Settings::GetSettingsHandle(std::vector<uint8_t>& handle)
{
    // Clearing first means that a caller who ignores the status finds no stale bytes after a
    // failure.
    handle.clear();
    if (!m_collection)
        return Result(SettingsNoCollection);
    try {
        handle = m_collection->Flatten();
    } catch (const std::bad_alloc&) {
        return Result(MacStatus::MemFullErr);
    }
    return Result(MacStatus::NoErr);
}

// Tries the markers in the order given and returns the first whose item exists, whatever its
// content, so the order sets the priority when several are stored.
std::optional<uint32_t> FirstSettingsMarker(Settings& store, int32_t id,
                                            std::initializer_list<uint32_t> markers)
{
    for (uint32_t marker : markers) {
        std::size_t size = 0;
        const int32_t status = store.Get(marker, id, nullptr, size, /*byteOrder=*/false);
        if (status == MacStatus::NoErr)
            return marker;
        // Only "not found" moves on to the next marker; another status, such as a missing
        // collection, ends the search.
        if (status != MacStatus::CollectionItemNotFoundErr)
            return std::nullopt;
    }
    return std::nullopt;
}

// A marker is an item of one byte, and its presence is what counts. One byte is no known number
// size, so a Get with byteOrder set would answer SettingsNoCollection for it.
int32_t AddSettingsMarker(Settings& store, uint32_t tag, int32_t id)
{
    const char marker = 1;
    return store.Add(tag, id, &marker, sizeof marker);
}

// True for an item of zero length too, which GetSettingsBytes cannot tell from a missing one.
bool HasSettingsItem(Settings& store, uint32_t tag, int32_t id)
{
    std::size_t size = 0;
    return store.Get(tag, id, nullptr, size, /*byteOrder=*/false) == 0;
}

std::vector<char> GetSettingsBytes(Settings& store, uint32_t tag, int32_t id)
{
    std::size_t size = 0;
    if (store.Get(tag, id, nullptr, size, /*byteOrder=*/false) != 0 || size == 0)
        return {};
    std::vector<char> bytes(size);
    if (store.Get(tag, id, bytes.data(), size, /*byteOrder=*/false) != 0)
        return {};
    // The second Get has set size to the bytes actually delivered.
    bytes.resize(size);
    return bytes;
}

// Null means a missing or zero-length item; an item that starts with a NUL gives an empty string
// instead.
std::unique_ptr<CString> GetSettingsString(Settings& store, uint32_t tag, int32_t id)
{
    std::size_t size = 0;
    if (store.Get(tag, id, nullptr, size, /*byteOrder=*/false) != 0 || size == 0)
        return nullptr;
    std::string text(size, '\0');
    if (store.Get(tag, id, text.data(), size, /*byteOrder=*/false) != 0)
        return nullptr;
    // std::string keeps a terminator after its last character, so the scan ends there at the
    // latest; the 5 bytes a, b, NUL, c, d give "ab".
    text.resize(std::strlen(text.c_str()));  // an embedded NUL ends the text
    return std::make_unique<CString>(text.c_str());
}

// A missing item, a zero-length one and a failed read all give the default CFString, so callers
// who must tell them apart need HasSettingsItem or Get.
CFString GetSettingsCFString(Settings& store, uint32_t tag, int32_t id)
{
    std::size_t size = 0;
    if (store.Get(tag, id, nullptr, size, /*byteOrder=*/false) != 0 || size == 0)
        return CFString();
    std::vector<uint8_t> bytes(size);
    if (store.Get(tag, id, bytes.data(), size, /*byteOrder=*/false) != 0)
        return CFString();
    return ExtenalToCFString(bytes.data(), size);
}

std::vector<uint8_t> CFStringToExternal(const CFString& string)
{
    return string.ExternalRepresentation();
}

CFString ExtenalToCFString(const uint8_t* bytes, std::size_t length)
{
    return CFString::FromExternalRepresentation(bytes, length);
}
