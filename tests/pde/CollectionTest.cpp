/*
 * Exercises a store of byte items addressed by a tag and an id together: adding, replacing,
 * locking and removing them, then flattening the store to bytes and reading it back. The tests
 * check the returned status and then the contents, so that a refused operation is also seen to
 * leave the items alone.
 */
#include "Collection.h"

#include "MacStatus.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Missing items give "<missing>", which keeps them apart from items whose data is empty.
std::string DataOf(const Collection& collection, uint32_t tag, int32_t id)
{
    const Collection::Item* item = collection.Find(tag, id);
    return item ? std::string(item->data.begin(), item->data.end()) : "<missing>";
}

} // namespace

TEST(Collection, AddReplacesInPlaceAndLockingProtectsItems)
{
    Collection collection;
    collection.Add(1, 10, "a", 1);
    collection.Add(2, 20, "b", 1);
    // Adding an existing tag and id overwrites the data and keeps the position: the count stays 2
    // and the item is still At(1), the first position.
    EXPECT_EQ(collection.Add(1, 10, "aa", 2), MacStatus::NoErr);
    EXPECT_EQ(collection.Count(), 2u);
    EXPECT_EQ(collection.At(1)->tag, 1u);
    EXPECT_EQ(DataOf(collection, 1, 10), "aa");
    EXPECT_EQ(collection.Replace(3, 30, "c", 1), MacStatus::CollectionItemNotFoundErr);

    collection.ChangeAttributes(2, 20, Collection::LockAttribute, true);
    EXPECT_EQ(collection.Add(2, 20, "x", 1), MacStatus::CollectionItemLockedErr);
    EXPECT_EQ(collection.Remove(2, 20), MacStatus::CollectionItemLockedErr);
    // Attributes can be changed on a locked item, which is how the lock is lifted again.
    collection.ChangeAttributes(2, 20, Collection::LockAttribute, false);
    EXPECT_EQ(collection.Remove(1, 10), MacStatus::NoErr);
    // Removing the first item moves the next one up, so id 20 is now at position 1.
    EXPECT_EQ(collection.At(1)->id, 20);
    EXPECT_EQ(collection.Find(1, 10), nullptr);
}

TEST(Collection, FlattenedFormRoundTrips)
{
    Collection collection;
    collection.Add(0x4B795764, -5, "keyword", 7);
    collection.Add(3000, 3002, "", 0);
    collection.ChangeAttributes(3000, 3002, 0x80000001, true);
    const std::vector<uint8_t> flat = collection.Flatten();

    Collection restored;
    // Unflatten adds to what is already there: one kept item and two restored ones make 3.
    restored.Add(7, 7, "kept", 4);
    ASSERT_EQ(restored.Unflatten(flat.data(), flat.size()), MacStatus::NoErr);
    EXPECT_EQ(restored.Count(), 3u);
    EXPECT_EQ(DataOf(restored, 0x4B795764, -5), "keyword");
    EXPECT_EQ(restored.Find(3000, 3002)->attributes, 0x80000001u);
    EXPECT_EQ(DataOf(restored, 7, 7), "kept");
}

TEST(Collection, BrokenFlattenedFormsChangeNothing)
{
    Collection source;
    source.Add(1, 1, "abcdef", 6);
    const std::vector<uint8_t> flat = source.Flatten();
    std::vector<uint8_t> badMagic = flat;
    badMagic[0] = 'X';
    std::vector<uint8_t> hugeSize = flat;
    // With this byte at FF the declared size is at least 255, far beyond the six bytes of data
    // that follow.
    hugeSize[12 + 12] = 0xFF;  // the item's size field
    std::vector<uint8_t> trailing = flat;
    trailing.push_back(0);
    // One extra byte is refused just as one missing byte is, so the input must end exactly where
    // the last item does.
    const std::vector<uint8_t> cases[] = {
        badMagic, hugeSize, trailing, std::vector<uint8_t>(flat.begin(), flat.end() - 1),
        std::vector<uint8_t>(flat.begin(), flat.begin() + 5)};
    for (const std::vector<uint8_t>& bytes : cases) {
        Collection collection;
        collection.Add(9, 9, "x", 1);
        EXPECT_EQ(collection.Unflatten(bytes.data(), bytes.size()), MacStatus::CollectionFormatErr);
        EXPECT_EQ(collection.Count(), 1u);
    }
}
