// The release of the directory's and the address book's entry lists, built here with the
// libraries' own release sources over an allocator that records each release and keeps the
// block until the test ends: what was released, in which order, and what the records hold
// afterwards.
#include "AddressEntryLists.h"
#include "CorpEntryLists.h"
#include "RecordedReleases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// A malloc block holding the text and its terminator, so even an empty text has an address that
// can be found in the release record.
void* Block(const std::string& text)
{
    void* block = std::malloc(text.size() + 1);
    std::memcpy(block, text.c_str(), text.size() + 1);
    return block;
}

// A zeroed array whose pointers start as null. A count of 0 still gives one element, so an empty
// array is a real block whose release can be expected.
template <typename T> T* Blocks(std::size_t count)
{
    return static_cast<T*>(std::calloc(count == 0 ? 1 : count, sizeof(T)));
}

} // namespace

namespace {

// One family of entry lists with its release functions.
template <typename L, typename E, typename A, typename V> struct Family
{
    using List = L;
    using Entry = E;
    using Attribute = A;
    using Value = V;
};

// Gives the typed tests one set of names for this family's records and release functions. The
// families differ in their record types, in the functions called and in the field that holds a
// value's data.
struct CorpPlain : Family<ConcordCorpList, ConcordCorpEntry, ConcordCorpAttr, ConcordCorpVal>
{
    static void FreeList(List* list) { freeCorpList(list); }
    static void FreeEntry(Entry* entry) { freeCorpEntry(entry); }
    static void FreeAttribute(Attribute* attribute) { freeCorpAttrContent(attribute); }
    static void FreeValue(Value* value) { freeCorpValContent(value); }
    static ConcordResult FreeOnTicket(List* list)
    {
        // The first and last arguments are null: the release has to work from the list alone.
        return trpc_blocking_CORP_FreeEntryList(nullptr, list, nullptr);
    }
    // Returns the pointer field itself by reference, so a test can store a block in it and later
    // see that it was set to null. The cast hides the field's differing pointer types.
    static void*& Data(Value& value) { return reinterpret_cast<void*&>(value.value); }
};

// Here a value's data is in bytes, not in value.
struct CorpEx : Family<ConcordCorpListEx, ConcordCorpEntryEx, ConcordCorpAttrEx, ConcordCorpValEx>
{
    static void FreeList(List* list) { freeCorpListEx(list); }
    static void FreeEntry(Entry* entry) { freeCorpEntryEx(entry); }
    static void FreeAttribute(Attribute* attribute) { freeCorpAttrContentEx(attribute); }
    static void FreeValue(Value* value) { freeCorpValContentEx(value); }
    static ConcordResult FreeOnTicket(List* list)
    {
        return trpc_blocking_CORP_FreeEntryListEx(nullptr, list, nullptr);
    }
    static void*& Data(Value& value) { return reinterpret_cast<void*&>(value.bytes); }
};

// The plain address list is released by the function whose name ends in Ex; the list of the Ex
// records belongs to the one ending in Ex1. Swapping them would pass the wrong record type.
struct AddressPlain
    : Family<ConcordAddressList, ConcordAddressEntry, ConcordAddressAttr, ConcordAddressVal>
{
    static void FreeList(List* list) { freeAddressList(list); }
    static void FreeEntry(Entry* entry) { freeAddressEntry(entry); }
    static void FreeAttribute(Attribute* attribute) { freeAddressAttrContent(attribute); }
    static void FreeValue(Value* value) { freeAddressValContent(value); }
    static ConcordResult FreeOnTicket(List* list)
    {
        return trpc_blocking_ADDRESS_FreeBookEntriesEx(nullptr, list, nullptr);
    }
    static void*& Data(Value& value) { return reinterpret_cast<void*&>(value.value); }
};

struct AddressEx : Family<ConcordAddressListEx, ConcordAddressEntryEx, ConcordAddressAttrEx,
                          ConcordAddressValEx>
{
    static void FreeList(List* list) { freeAddressListEx(list); }
    static void FreeEntry(Entry* entry) { freeAddressEntryEx(entry); }
    static void FreeAttribute(Attribute* attribute) { freeAddressAttrContentEx(attribute); }
    static void FreeValue(Value* value) { freeAddressValContentEx(value); }
    static ConcordResult FreeOnTicket(List* list)
    {
        return trpc_blocking_ADDRESS_FreeBookEntriesEx1(nullptr, list, nullptr);
    }
    static void*& Data(Value& value) { return reinterpret_cast<void*&>(value.bytes); }
};

// An entry: its attributes, each the texts of its values.
using EntryShape = std::vector<std::vector<std::string>>;

// The builders make a record and, in the same pass, append its blocks to a list in the order they
// must be released. A test then compares that list with g_released as a whole, which catches a
// missing, repeated or misplaced release in one check.
template <typename F> class EntryListRelease : public testing::Test
{
protected:
    using List = typename F::List;
    using Entry = typename F::Entry;
    using Attribute = typename F::Attribute;
    using Value = typename F::Value;

    // Tests read records after their release, so the memory is given back only here. Several tests
    // begin by expecting g_released to be empty, so nothing recorded may carry over from one to
    // the next.
    void TearDown() override { FreeGraveyard(); }

    // An attribute with its values, their blocks appended to `order` as they must be released.
    void FillAttribute(Attribute& attribute, const std::vector<std::string>& texts,
                       std::vector<void*>& order)
    {
        attribute.name = static_cast<char*>(Block("attribute"));
        attribute.valCount = static_cast<int32_t>(texts.size());
        attribute.vals = Blocks<Value>(texts.size());
        for (std::size_t v = 0; v < texts.size(); ++v) {
            F::Data(attribute.vals[v]) = Block(texts[v]);
            attribute.vals[v].len = static_cast<int32_t>(texts[v].size());
            order.push_back(F::Data(attribute.vals[v]));
        }
        // The array follows its values' data because the data pointers are read from it. For the
        // texts "a" and "b" the order is a, b, the array, the name. The attribute itself is not
        // listed, being an element of the entry's array.
        order.push_back(attribute.vals);
        order.push_back(attribute.name);
    }

    Entry* MakeEntry(const EntryShape& shape, std::vector<void*>& order)
    {
        auto* entry = Blocks<Entry>(1);
        entry->name = static_cast<char*>(Block("entry"));
        entry->attrCount = static_cast<int32_t>(shape.size());
        entry->attrs = Blocks<Attribute>(shape.size());
        for (std::size_t a = 0; a < shape.size(); ++a)
            FillAttribute(entry->attrs[a], shape[a], order);
        // The entry's own blocks come after those of all its attributes, and the entry last, since
        // the other two addresses are stored in it.
        order.insert(order.end(), {entry->attrs, entry->name, entry});
        return entry;
    }

    // A list over entries (nullopt: a null slot); `order` receives the blocks in release order.
    List* MakeList(const std::vector<std::optional<EntryShape>>& shapes, std::vector<void*>& order)
    {
        auto* list = Blocks<List>(1);
        list->count = static_cast<int32_t>(shapes.size());
        list->entries = Blocks<Entry*>(shapes.size());
        // A null slot counts towards the list's length but adds no block to the expected order.
        for (std::size_t e = 0; e < shapes.size(); ++e)
            list->entries[e] = shapes[e] ? MakeEntry(*shapes[e], order) : nullptr;
        order.insert(order.end(), {list->entries, list});
        return list;
    }
};

using Families = testing::Types<CorpPlain, CorpEx, AddressPlain, AddressEx>;
// Every typed test below runs once for each of the four families.
TYPED_TEST_SUITE(EntryListRelease, Families);

TYPED_TEST(EntryListRelease, EveryBlockGoesBackOnceFromTheInsideOut)
{
    std::vector<void*> order;
    // The first entry has an attribute with two values and one with none, the second slot is null,
    // and the third entry has one value. That makes 9 + 6 blocks, and with the entries array and
    // the list 17 releases.
    auto* list = this->MakeList({EntryShape{{"a", "b"}, {}}, std::nullopt, EntryShape{{"c"}}}, order);
    auto* const entries = list->entries;
    TypeParam::FreeList(list);
    EXPECT_EQ(g_released, order);
    // The list's blocks stay readable until the test ends.
    EXPECT_EQ(list->count, 3) << "count and entries keep their values";
    // The pointer is compared with the copy taken before the release. The slots behind it are set
    // to null, but the list's own fields are not touched.
    EXPECT_EQ(list->entries, entries);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(entries[i], nullptr) << "slot " << i;
}

TYPED_TEST(EntryListRelease, TheTicketsBlockingHalfReleasesTheCallersList)
{
    EXPECT_EQ(TypeParam::FreeOnTicket(nullptr), 0);
    EXPECT_TRUE(g_released.empty());
    std::vector<void*> order;
    // The order is filled while the argument is built, so it is complete before the release
    // starts.
    EXPECT_EQ(TypeParam::FreeOnTicket(this->MakeList({EntryShape{{"a"}}}, order)), 0);
    EXPECT_EQ(g_released, order);
}

// Counts are signed: 0 or below releases no element, but the array and the record still go.
TYPED_TEST(EntryListRelease, CountsAtOrBelowZeroReleaseNoElement)
{
    // INT32_MIN would turn into a huge count if it were ever treated as unsigned.
    for (int32_t count : {0, -1, INT32_MIN}) {
        SCOPED_TRACE(count);
        // Each step starts with an empty record. The test peels the list from the outside: a count
        // of 0 or below leaves the inner record unreleased, and the next step releases that one.
        g_released.clear();
        std::vector<void*> order;
        auto* list = this->MakeList({EntryShape{{"a"}}}, order);
        auto* entry = list->entries[0];
        list->count = count;
        TypeParam::FreeList(list);
        EXPECT_EQ(g_released, (std::vector<void*>{list->entries, list}));
        EXPECT_EQ(list->entries[0], entry) << "the slot was not reached";

        g_released.clear();
        // These addresses are saved first, because they are needed for the comparison after the
        // entry's release.
        auto* attributes = entry->attrs;
        char* const attributeName = attributes[0].name;
        char* const entryName = entry->name;
        entry->attrCount = count;
        TypeParam::FreeEntry(entry);
        EXPECT_EQ(g_released, (std::vector<void*>{attributes, entryName, entry}));
        EXPECT_EQ(attributes[0].name, attributeName) << "the attribute was not reached";

        g_released.clear();
        auto* values = attributes[0].vals;
        void* const text = TypeParam::Data(values[0]);
        attributes[0].valCount = count;
        // The attribute lies in the array released in the step before. It can still be used
        // because the recording allocator keeps that block.
        TypeParam::FreeAttribute(&attributes[0]);
        EXPECT_EQ(g_released, (std::vector<void*>{values, attributeName}));
        EXPECT_EQ(TypeParam::Data(values[0]), text) << "the value was not reached";
        // This text never went through a recorded release, so nothing else would free it.
        std::free(text);
    }
}

// A caller-built record may count elements it has no array for: nothing is read through it.
TYPED_TEST(EntryListRelease, AMissingArrayIsNotWalked)
{
    auto* list = Blocks<typename TypeParam::List>(1);
    list->count = 4;
    TypeParam::FreeList(list);
    auto* entry = Blocks<typename TypeParam::Entry>(1);
    entry->attrCount = 2;
    TypeParam::FreeEntry(entry);
    typename TypeParam::Attribute attribute{};
    attribute.valCount = 3;
    TypeParam::FreeAttribute(&attribute);
    // The null arrays leave no entry in the record, and the attribute, a local variable, adds
    // nothing either.
    EXPECT_EQ(g_released, (std::vector<void*>{list, entry}));
}

TYPED_TEST(EntryListRelease, AnAttributeIsEmptiedInPlace)
{
    std::vector<void*> order;
    // A local variable: a release that also freed the record would be handing back stack memory.
    typename TypeParam::Attribute attribute{};
    this->FillAttribute(attribute, {"x", "y"}, order);
    TypeParam::FreeAttribute(&attribute);
    EXPECT_EQ(g_released, order) << "the record itself is not released";
    EXPECT_EQ(attribute.name, nullptr);
    EXPECT_EQ(attribute.vals, nullptr);
    EXPECT_EQ(attribute.valCount, 0);
}

TYPED_TEST(EntryListRelease, AValueWithoutDataKeepsItsLength)
{
    typename TypeParam::Value empty{};
    // A length without data is not a state the builders make. The release leaves it as it is, and
    // resets the length only when there is data to free.
    empty.len = 5;
    TypeParam::FreeValue(&empty);
    EXPECT_EQ(empty.len, 5);
    EXPECT_TRUE(g_released.empty());

    typename TypeParam::Value full{};
    void* const data = Block("abc");
    TypeParam::Data(full) = data;
    full.len = 3;
    TypeParam::FreeValue(&full);
    EXPECT_EQ(TypeParam::Data(full), nullptr);
    EXPECT_EQ(full.len, 0);
    EXPECT_EQ(g_released, std::vector<void*>{data});
}

TYPED_TEST(EntryListRelease, NullRecordsAreLeftAlone)
{
    TypeParam::FreeList(nullptr);
    TypeParam::FreeEntry(nullptr);
    TypeParam::FreeAttribute(nullptr);
    TypeParam::FreeValue(nullptr);
    EXPECT_TRUE(g_released.empty());
}

class AddressBookRelease : public testing::Test
{
protected:
    void TearDown() override { FreeGraveyard(); }
};

TEST_F(AddressBookRelease, ReleasesTheStringsTheArrayAndTheRecordButNotTheCallersPointer)
{
    EXPECT_EQ(trpc_blocking_ADDRESS_sFreeAddrBook(nullptr, nullptr, nullptr), 0);
    // Both forms of nothing are accepted: no pointer to the book, and a pointer that holds null.
    sAddressBook* none = nullptr;
    EXPECT_EQ(trpc_blocking_ADDRESS_sFreeAddrBook(nullptr, &none, nullptr), 0);
    EXPECT_TRUE(g_released.empty());

    auto* book = Blocks<sAddressBook>(1);
    book->count = 3;
    // Slot 1 stays null, so the expected order below has two strings although the count is 3.
    book->strings = Blocks<char*>(3);
    book->strings[0] = static_cast<char*>(Block("a=b"));
    book->strings[2] = static_cast<char*>(Block("c=d"));
    // Taken before the release, which sets the slots and the book's array pointer to null.
    const std::vector<void*> order{book->strings[0], book->strings[2], book->strings, book};
    char** const strings = book->strings;
    sAddressBook* pointer = book;
    EXPECT_EQ(trpc_blocking_ADDRESS_sFreeAddrBook(nullptr, &pointer, nullptr), 0);
    EXPECT_EQ(g_released, order);
    // The book is passed by address, yet the caller's pointer is not cleared. A caller must not
    // use it afterwards; the reads below work only because this allocator keeps released blocks.
    EXPECT_EQ(pointer, book) << "the caller's pointer keeps the released address";
    EXPECT_EQ(book->strings, nullptr);
    EXPECT_EQ(strings[0], nullptr);
    EXPECT_EQ(strings[2], nullptr);
}

} // namespace
