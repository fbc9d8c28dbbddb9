/*
 * Checks the settings store: items found by tag and id, walked in order, locked, copied, and
 * carried through a stream or a byte vector. The helpers build items with known bytes, and
 * MemoryStream plays the caller's stream. Several tests rest on one special item, the count
 * written by PutCount, from which the store tells whether its numbers need their bytes turned.
 * Failures are checked by status code, and also by what the store still holds afterwards.
 */
#include "Settings.h"

#include "CFString.h"
#include "Collection.h"
#include "MacStatus.h"
#include "PPDXResultCodes.h"
#include "SettingsStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t Tag = FourCharTag("Test");

// A stream over a byte vector, as a caller of the store would provide.
class MemoryStream : public SettingsStream
{
public:
    bool IsReady() const override { return m_ready; }
    bool Write(const void* bytes, std::size_t length) override
    {
        ++m_writes;
        const auto* at = static_cast<const uint8_t*>(bytes);
        m_bytes.insert(m_bytes.end(), at, at + length);
        return true;
    }
    bool Read(void* buffer, std::size_t length) override
    {
        // A read that asks for more than is left fails whole: neither the buffer nor the position
        // changes.
        if (m_readAt + length > m_bytes.size())
            return false;
        std::memcpy(buffer, m_bytes.data() + m_readAt, length);
        m_readAt += length;
        return true;
    }
    std::size_t Size() const override { return m_bytes.size(); }

    std::vector<uint8_t> m_bytes;
    // Writing appends and does not move this position, so a stream just saved to can be read from
    // its start without rewinding.
    std::size_t m_readAt = 0;
    int m_writes = 0;
    bool m_ready = true;
};

// Stores the 8-byte number under tag 3000, id 3002. A plain 5 marks the store as written in host
// order, a 5 with its bytes reversed as written in the other order.
void PutCount(Settings& store, int64_t count)
{
    store.Add(3000, 3002, &count, sizeof count);
}

// Bytes 1, 2, 3 up to n, all different for the sizes used here, so any turned or moved byte shows.
std::vector<uint8_t> Counted(int n)
{
    std::vector<uint8_t> bytes(n);
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(i + 1);
    return bytes;
}

// Gets an item with byte turning asked for. The buffer is returned whatever the status, because
// one case below checks the bytes of a call that reports an error.
std::vector<uint8_t> Read(Settings& store, int32_t id, std::size_t size, int32_t* status)
{
    std::vector<uint8_t> bytes(size);
    *status = store.Get(Tag, id, bytes.data(), size, /*byteOrder=*/true);
    return bytes;
}

} // namespace

TEST(Settings, GetGivesSizeThenBytesAndMissingItemsAreReported)
{
    Settings store;
    ASSERT_TRUE(store.Valid());
    EXPECT_EQ(store.Add(Tag, 1, "abc", 3), 0);
    std::size_t size = 0;
    // With a null buffer, Get only reports the item's size.
    EXPECT_EQ(store.Get(Tag, 1, nullptr, size, false), 0);
    EXPECT_EQ(size, 3u);
    char bytes[8] = {};
    // On the way in the size is the room in the buffer, on the way out the item's length, so it
    // goes from 8 to 3. The item has no terminator; the zeroed buffer supplies it for the string
    // comparison.
    size = sizeof bytes;
    EXPECT_EQ(store.Get(Tag, 1, bytes, size, false), 0);
    EXPECT_EQ(size, 3u);
    EXPECT_STREQ(bytes, "abc");
    EXPECT_EQ(store.Get(Tag, 2, nullptr, size, false), MacStatus::CollectionItemNotFoundErr);
    EXPECT_EQ(store.LastError(), MacStatus::CollectionItemNotFoundErr);
    // Set changes existing items only; it does not create one as Add does.
    EXPECT_EQ(store.Set(Tag, 2, "x", 1), MacStatus::CollectionItemNotFoundErr);
}

TEST(Settings, ItemsOfAHostOrderStoreComeBackAsWritten)
{
    Settings store;
    PutCount(store, 5);
    const std::vector<uint8_t> four = Counted(4);
    store.Add(Tag, 4, four.data(), four.size());
    int32_t status = -1;
    EXPECT_EQ(Read(store, 4, 4, &status), four);
    EXPECT_EQ(status, 0);
}

TEST(Settings, ItemsOfAStoreWrittenInTheOtherByteOrderAreTurned)
{
    Settings store;
    int64_t five = 5;
    // Turned round, 5 reads as 5 times 2 to the 56th on either kind of machine.
    std::reverse(reinterpret_cast<uint8_t*>(&five), reinterpret_cast<uint8_t*>(&five) + 8);
    PutCount(store, five);  // read in host order this is far above 10000
    // One item for each way of turning: 2 and 4 bytes as single numbers, 70 as a record with
    // fields, 8 left alone, and 3 for a size that has no rule.
    for (int size : {2, 3, 4, 8, 70})
        store.Add(Tag, size, Counted(size).data(), static_cast<std::size_t>(size));

    int32_t status = -1;
    EXPECT_EQ(Read(store, 4, 4, &status), (std::vector<uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Read(store, 2, 2, &status), (std::vector<uint8_t>{2, 1}));
    EXPECT_EQ(Read(store, 8, 8, &status), Counted(8));  // 8-byte numbers are never turned
    EXPECT_EQ(status, 0);
    std::vector<uint8_t> record = Counted(70);
    // In the 70-byte record the first two bytes are one number and the next four another: 1 2 | 3
    // 4 5 6 becomes 2 1 | 6 5 4 3, and the bytes from 7 on stay.
    std::reverse(record.begin(), record.begin() + 2);
    std::reverse(record.begin() + 2, record.begin() + 6);
    EXPECT_EQ(Read(store, 70, 70, &status), record);
    // A size without a rule still delivers the bytes as stored, but the status reports an error.
    EXPECT_EQ(Read(store, 3, 3, &status), Counted(3));
    EXPECT_EQ(status, SettingsNoCollection);

    std::size_t size = 4;
    std::vector<uint8_t> plain(4);
    // Without the flag the bytes come back as stored, even from a store in the other order.
    EXPECT_EQ(store.Get(Tag, 4, plain.data(), size, /*byteOrder=*/false), 0);
    EXPECT_EQ(plain, Counted(4));
}

TEST(Settings, FirstAndNextWalkTheItemsInOrder)
{
    Settings store;
    uint32_t tag = 0, attributes = 0;
    int32_t id = 0;
    std::size_t size = 0;
    EXPECT_EQ(store.First(tag, id, size, attributes), SettingsNoFirstItem);

    // Id 7 is added before id 3, so the walk shows the order of adding and not that of the ids.
    store.Add(Tag, 7, "ab", 2);
    store.Add(Tag, 3, "c", 1);
    store.Lock(Tag, 3);
    ASSERT_EQ(store.First(tag, id, size, attributes), 0);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(size, 2u);
    ASSERT_EQ(store.Next(tag, id, size, attributes), 0);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(attributes, Settings::LockAttribute);
    EXPECT_EQ(store.Next(tag, id, size, attributes), SettingsNoNextItem);
    EXPECT_EQ(store.Count(), 2u);

    // A locked item refuses removal and stays in place, so the same call succeeds once it is
    // unlocked.
    EXPECT_EQ(store.Remove(Tag, 3), MacStatus::CollectionItemLockedErr);
    store.Unlock(Tag, 3);
    EXPECT_EQ(store.Remove(Tag, 3), 0);
}

TEST(Settings, AStoreWithoutCollectionAnswersEveryItemOperation)
{
    Settings store{std::unique_ptr<Collection>()};
    EXPECT_FALSE(store.Valid());
    std::size_t size = 0;
    uint32_t tag, attributes;
    int32_t id;
    EXPECT_EQ(store.Add(Tag, 1, "a", 1), SettingsNoCollection);
    EXPECT_EQ(store.Get(Tag, 1, nullptr, size, false), SettingsNoCollection);
    EXPECT_EQ(store.First(tag, id, size, attributes), SettingsNoCollection);
    EXPECT_EQ(store.Lock(Tag, 1), SettingsNoCollection);
    // Count has no status to return, so a store without collection simply counts as empty.
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_TRUE(store.Empty());
}

TEST(Settings, SaveAndReadRoundTripThroughAStream)
{
    Settings store;
    store.Add(Tag, 1, "one", 3);
    store.Add(FourCharTag("KyWd"), 5001, "*Duplex", 7);
    MemoryStream stream;
    ASSERT_EQ(store.Save(&stream), 0);
    // The whole collection goes out in a single write, however many items it has.
    EXPECT_EQ(stream.m_writes, 1);

    Settings restored;
    ASSERT_EQ(restored.Read(&stream, 0), 0);
    EXPECT_EQ(restored.Count(), 2u);
    EXPECT_EQ(std::string(*GetSettingsString(restored, FourCharTag("KyWd"), 5001)), "*Duplex");

    std::vector<uint8_t> handle;
    ASSERT_EQ(store.GetSettingsHandle(handle), 0);
    // The same contents also travel as a byte vector, from which a second store can be built
    // directly.
    Settings fromHandle(&handle);
    EXPECT_TRUE(fromHandle.Valid());
    EXPECT_EQ(fromHandle.Count(), 2u);
}

TEST(Settings, StreamsThatCannotServeChangeNothing)
{
    Settings store;
    store.Add(Tag, 1, "one", 3);
    MemoryStream unready;
    unready.m_ready = false;
    EXPECT_EQ(store.Save(nullptr), SettingsNoStream);
    EXPECT_EQ(store.Save(&unready), SettingsNoStream);
    EXPECT_EQ(store.Read(&unready, 0), SettingsNoStream);
    EXPECT_TRUE(unready.m_bytes.empty());

    MemoryStream garbage;
    garbage.m_bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    EXPECT_EQ(store.Read(&garbage, 0), MacStatus::CollectionFormatErr);
    MemoryStream empty;
    // A stream with no bytes is no error, unlike one with unreadable bytes, and it does not clear
    // the store.
    EXPECT_EQ(store.Read(&empty, 0), 0);
    // The item added at the start is still there after all three reads.
    EXPECT_EQ(store.Count(), 1u);

    Settings fromNull(static_cast<const std::vector<uint8_t>*>(nullptr));
    EXPECT_FALSE(fromNull.Valid());
    EXPECT_EQ(fromNull.LastError(), MacStatus::ParamErr);
}

TEST(Settings, CopiesOwnTheirCollection)
{
    Settings store;
    store.Add(Tag, 1, "a", 1);
    Settings copy(store);
    Settings assigned;
    assigned = store;
    // Added after both copies were made; had either shared the collection, it would count 2.
    store.Add(Tag, 2, "b", 1);
    EXPECT_EQ(copy.Count(), 1u);
    EXPECT_EQ(assigned.Count(), 1u);
}

TEST(Settings, TextItemsReadBackAsStrings)
{
    Settings store;
    store.Add(Tag, 1, "Duplex", 6);
    store.Add(Tag, 2, "", 0);
    const std::vector<uint8_t> name = CFStringToExternal(CFString(L"Recto verso \u00e9"));
    store.Add(Tag, 3, name.data(), name.size());

    EXPECT_STREQ(*GetSettingsString(store, Tag, 1), "Duplex");
    // An empty item and a missing one give the same null result, so callers cannot tell them apart
    // this way.
    EXPECT_EQ(GetSettingsString(store, Tag, 2), nullptr);
    EXPECT_EQ(GetSettingsString(store, Tag, 9), nullptr);
    EXPECT_EQ(GetSettingsCFString(store, Tag, 3).Text(), L"Recto verso \u00e9");
    EXPECT_TRUE(GetSettingsCFString(store, Tag, 2).IsNull());
    EXPECT_TRUE(ExtenalToCFString(nullptr, 0).IsNull());
}
