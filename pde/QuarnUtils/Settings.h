#pragma once

#include "CString.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CFString;
class Collection;
class SettingsStream;

// Makes a four-character tag such as "KyWd".
constexpr uint32_t FourCharTag(const char (&code)[5])
{
    return (static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}

// A store of tagged byte items (tag, id) in which a PPD model can be saved and rebuilt. Every
// operation records its result as the last error and returns it: 0, a code of
// PPDXResultCodes.h, or a status of MacStatus.h (CollectionItemNotFoundErr for a missing item).
// A store without collection answers SettingsNoCollection to every item operation.
class Settings
{
public:
    static constexpr uint32_t LockAttribute = 0x80000000;

    Settings();  // a new, empty collection
    explicit Settings(std::unique_ptr<Collection> collection);  // valid when not null
    // Unflattens a flattened form into a new collection; ParamErr for a null handle.
    explicit Settings(const std::vector<uint8_t>* flattened);
    Settings(const Settings& other);
    Settings& operator=(const Settings& other);  // copies the other collection into this one
    ~Settings();

    int32_t Add(uint32_t tag, int32_t id, const void* data, std::size_t size);
    int32_t Set(uint32_t tag, int32_t id, const void* data, std::size_t size);  // existing items only
    int32_t Remove(uint32_t tag, int32_t id);
    // With a null buffer, size receives the item's size. With a buffer of size bytes, receives
    // the item (size becomes the number of bytes copied); with byteOrder, the byte-order rule
    // applies (see Settings.cpp).
    int32_t Get(uint32_t tag, int32_t id, void* buffer, std::size_t& size, bool byteOrder);

    // The items by index from 1: SettingsNoFirstItem for an empty store, SettingsNoNextItem
    // after the last item.
    int32_t First(uint32_t& tag, int32_t& id, std::size_t& size, uint32_t& attributes);
    int32_t Next(uint32_t& tag, int32_t& id, std::size_t& size, uint32_t& attributes);
    uint32_t Count() const;
    bool Empty() const { return Count() == 0; }

    int32_t SetAttribute(uint32_t tag, int32_t id, uint32_t bits, bool set);
    int32_t Lock(uint32_t tag, int32_t id) { return SetAttribute(tag, id, LockAttribute, true); }
    int32_t Unlock(uint32_t tag, int32_t id) { return SetAttribute(tag, id, LockAttribute, false); }

    bool Valid() const { return m_collection != nullptr; }
    int32_t LastError() const { return m_lastError; }

    // Writes the flattened form in one write.
    int32_t Save(SettingsStream* stream);
    // Reads size bytes (0: the stream's whole size) and unflattens them into the collection.
    int32_t Read(SettingsStream* stream, std::size_t size);
    // The flattened form; empty on failure.
    int32_t GetSettingsHandle(std::vector<uint8_t>& handle);

private:
    int32_t Result(int32_t status) { return m_lastError = status; }
    int32_t ItemAt(std::size_t index, uint32_t& tag, int32_t& id, std::size_t& size,
                   uint32_t& attributes, int32_t pastEnd);
    bool IsOtherByteOrder() const;

    int32_t m_lastError = 0;
    std::unique_ptr<Collection> m_collection;
    std::size_t m_iterationIndex = 0;  // 1-based index of the item First/Next returned last
};

// Reads a number item into value when it is stored with exactly the value's width, applying the
// byte-order rule; otherwise value keeps what it held. True when it was read.
template <typename Number>
bool GetSettingsNumber(Settings& store, uint32_t tag, int32_t id, Number& value)
{
    std::size_t size = 0;
    if (store.Get(tag, id, nullptr, size, /*byteOrder=*/false) != 0 || size != sizeof value)
        return false;
    Number read;
    if (store.Get(tag, id, &read, size, /*byteOrder=*/true) != 0)
        return false;
    value = read;
    return true;
}

template <typename Number>
int32_t AddSettingsNumber(Settings& store, uint32_t tag, int32_t id, Number value)
{
    return store.Add(tag, id, &value, sizeof value);
}

// Writes number items under id in order; the first failing status, else 0.
template <typename Number>
int32_t AddSettingsNumbers(Settings& store, int32_t id,
                           std::initializer_list<std::pair<uint32_t, Number>> items)
{
    for (const auto& [tag, value] : items) {
        if (const int32_t status = AddSettingsNumber(store, tag, id, value); status != 0)
            return status;
    }
    return 0;
}

// A one-byte item whose presence marks what an element is.
int32_t AddSettingsMarker(Settings& store, uint32_t tag, int32_t id);
// The first of the kind markers the store holds under id; nothing when it holds none of them or
// when asking fails otherwise than with a missing item.
std::optional<uint32_t> FirstSettingsMarker(Settings& store, int32_t id,
                                            std::initializer_list<uint32_t> markers);
// Reads a number item with the byte-order rule; the store's status (value set only on success).
template <typename Number>
int32_t ReadSettingsNumber(Settings& store, uint32_t tag, int32_t id, Number& value)
{
    Number read{};
    std::size_t size = sizeof read;
    const int32_t status = store.Get(tag, id, &read, size, /*byteOrder=*/true);
    if (status == 0)
        value = read;
    return status;
}
// Whether the store holds the item.
bool HasSettingsItem(Settings& store, uint32_t tag, int32_t id);
// The bytes of an item; empty when it is missing.
std::vector<char> GetSettingsBytes(Settings& store, uint32_t tag, int32_t id);

// A text item as a new string (its bytes and a NUL); null when missing or empty.
std::unique_ptr<CString> GetSettingsString(Settings& store, uint32_t tag, int32_t id);
// A Unicode text item (external representation); the null string when missing or empty.
CFString GetSettingsCFString(Settings& store, uint32_t tag, int32_t id);
// The string's UTF-16 external representation, and back (null string for null bytes).
std::vector<uint8_t> CFStringToExternal(const CFString& string);
CFString ExtenalToCFString(const uint8_t* bytes, std::size_t length);
